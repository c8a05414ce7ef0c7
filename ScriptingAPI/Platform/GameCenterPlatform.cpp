/*
 * Passes Game Center requests from scripts to native functions and turns the native replies into
 * script objects and callback calls. Loading and reporting requests first check that the local
 * user is authenticated; a refused one logs a line and answers its callback at once with false or
 * an empty array. Friends, users and achievement descriptions are received in steps: an array is
 * sized, its entries and images are set by index, and a trigger call then hands it over.
 * Achievements and scores come as one array of native records and are converted in a single call.
 * The arrays, the local user and the pending callbacks are static, shared by every platform
 * object, and set up once before use.
 */
#include "ScriptingAPI/Platform/GameCenterPlatform.h"

#include <mutex>

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine::SocialPlatforms::GameCenter
{
namespace
{
using scriptrt::Array;
using scriptrt::ManagedObject;
using scriptrt::String;

// Adjacent string literals are joined, so "Internal_UserID()" is looked up under the full class
// name. The parameter list is part of that name: the types in the text and those in the template
// must agree, as with System.Int64 and int64_t.
#define VANTO_GAME_CENTER(member) "VantoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::" member
const Binding::InternalCall<void()> s_GcAuthenticate(VANTO_GAME_CENTER("Internal_Authenticate()"));
const Binding::InternalCall<bool()> s_GcAuthenticated(VANTO_GAME_CENTER("Internal_Authenticated()"));
const Binding::InternalCall<String*()> s_GcUserName(VANTO_GAME_CENTER("Internal_UserName()"));
const Binding::InternalCall<String*()> s_GcUserID(VANTO_GAME_CENTER("Internal_UserID()"));
const Binding::InternalCall<bool()> s_GcUnderage(VANTO_GAME_CENTER("Internal_Underage()"));
const Binding::InternalCall<Texture2D*()> s_GcUserImage(VANTO_GAME_CENTER("Internal_UserImage()"));
// Callbacks cross as plain objects. They come back the same way in the wrapper methods below,
// where GameCenterCallback restores the delegate type.
const Binding::InternalCall<void(ManagedObject*)>
    s_GcLoadFriends(VANTO_GAME_CENTER("Internal_LoadFriends(System.Object)"));
const Binding::InternalCall<void(ManagedObject*)>
    s_GcLoadAchievementDescriptions(VANTO_GAME_CENTER("Internal_LoadAchievementDescriptions(System.Object)"));
const Binding::InternalCall<void(ManagedObject*)>
    s_GcLoadAchievements(VANTO_GAME_CENTER("Internal_LoadAchievements(System.Object)"));
const Binding::InternalCall<void(String*, double, ManagedObject*)>
    s_GcReportProgress(VANTO_GAME_CENTER("Internal_ReportProgress(System.String,System.Double,System.Object)"));
const Binding::InternalCall<void(int64_t, String*, ManagedObject*)>
    s_GcReportScore(VANTO_GAME_CENTER("Internal_ReportScore(System.Int64,System.String,System.Object)"));
const Binding::InternalCall<void(String*, ManagedObject*)>
    s_GcLoadScores(VANTO_GAME_CENTER("Internal_LoadScores(System.String,System.Object)"));
const Binding::InternalCall<void()> s_GcShowAchievementsUI(VANTO_GAME_CENTER("Internal_ShowAchievementsUI()"));
const Binding::InternalCall<void()> s_GcShowLeaderboardUI(VANTO_GAME_CENTER("Internal_ShowLeaderboardUI()"));
const Binding::InternalCall<void(scriptrt::TypedArray<String*>*, ManagedObject*)>
    s_GcLoadUsers(VANTO_GAME_CENTER("Internal_LoadUsers(System.String[],System.Object)"));
const Binding::InternalCall<void()> s_GcResetAllAchievements(VANTO_GAME_CENTER("Internal_ResetAllAchievements()"));
const Binding::InternalCall<void(bool)>
    s_GcShowDefaultAchievementBanner(VANTO_GAME_CENTER("Internal_ShowDefaultAchievementBanner(System.Boolean)"));
const Binding::InternalCall<void(String*, int32_t)>
    s_GcShowSpecificLeaderboardUI(VANTO_GAME_CENTER("Internal_ShowSpecificLeaderboardUI(System.String,System.Int32)"));
#undef VANTO_GAME_CENTER

// The class initialiser's work, done once before the first use of the static state.
std::once_flag s_GameCenterStaticsOnce;
// Concurrent first callers wait until the state is ready. ResetStaticState must not call this
// function itself, because entering the same once flag again from inside its own initialiser would
// deadlock.
void EnsureGameCenterStatics()
{
    std::call_once(s_GameCenterStaticsOnce, [] { GameCenterPlatform::ResetStaticState(); });
}

void GameCenterLog(const char* text)
{
    Debug::Log(scriptrt::StringNew(text));
}

// The script's callback as its delegate type; the native side hands back what it was given.
template <class D> D* GameCenterCallback(ManagedObject* callback)
{
    return CheckedCast<D>(callback);
}

// A null callback means nobody waits for the answer. Refused requests and native replies both go
// through here.
void CallBool(BoolCallback* callback, bool value)
{
    if (callback != nullptr)
        scriptrt::DelegateCall(callback, value);
}

// The array is passed as the untyped base, so one delegate type serves users, descriptions,
// achievements and scores.
void CallResults(ResultsCallback* callback, Array* results)
{
    if (callback != nullptr)
        scriptrt::DelegateCall(callback, results);
}

// Forwards a one-argument authentication callback: the success flag, without the error text.
class GameCenterAuthenticateForward final : public ManagedObject
{
    // Registered like any script class because Authenticate makes it with ObjectNew and uses it as
    // the target of a delegate.
    SCRIPTRT_MANAGED_CLASS(GameCenterAuthenticateForward)
public:
    BoolCallback* callback = nullptr;
    // Static with an explicit self, so the delegate can bind the forwarding object as the first
    // argument and leave success and error text as the two the native reply supplies.
    static void Forward(GameCenterAuthenticateForward* self, bool success, String*)
    {
        scriptrt::DelegateCall(self->callback, success);
    }
};
SCRIPTRT_CLASS(GameCenterAuthenticateForward, "VantoEngine.dll", "VantoEngine.SocialPlatforms.GameCenter",
               "GameCenterAuthenticateForward", scriptrt::ManagedObject)
{
    c.Sealed();
    c.AddField("callback", &GameCenterAuthenticateForward::callback, scriptrt::kFieldPrivate);
}

// A size from the native side: a failed allocation raises instead of leaving the array null.
Array* GameCenterArray(scriptrt::Class* elementClass, int32_t size)
{
    // Callers must rule out a negative size first; the cast would turn -1 into an enormous length.
    Array* array = scriptrt::ArrayNew(elementClass, static_cast<size_t>(size));
    if (array == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a Game Center result array.");
    return array;
}

// Boards arrive as plain objects, so the cast to the concrete type is kept in one place for
// LoadScores and GetLoading.
Leaderboard* AsLeaderboard(ManagedObject* board)
{
    return CheckedCast<Leaderboard>(board);
}
} // namespace

// These stay null until ResetStaticState runs, so script objects are not created during C++ static
// initialisation.
BoolStringCallback* GameCenterPlatform::s_AuthenticateCallback = nullptr;
Array* GameCenterPlatform::s_AchievementDescriptions = nullptr;
Array* GameCenterPlatform::s_Friends = nullptr;
Array* GameCenterPlatform::s_Users = nullptr;
BoolCallback* GameCenterPlatform::s_ResetAchievementsCallback = nullptr;
LocalUser* GameCenterPlatform::s_LocalUser = nullptr;
scriptrt::List<GcLeaderboard*>* GameCenterPlatform::s_Leaderboards = nullptr;

// The arrays start empty rather than null, so a trigger that comes before any load still has an
// array to deliver. The local user stays null until get_localUser makes it. Running this again
// forgets pending callbacks and tracked leaderboard requests.
void GameCenterPlatform::ResetStaticState()
{
    s_AuthenticateCallback = nullptr;
    s_AchievementDescriptions = scriptrt::ArrayNew(AchievementDescription::StaticClass(), 0);
    s_Friends = scriptrt::ArrayNew(UserProfile::StaticClass(), 0);
    s_Users = scriptrt::ArrayNew(UserProfile::StaticClass(), 0);
    s_ResetAchievementsCallback = nullptr;
    s_LocalUser = nullptr;
    s_Leaderboards = scriptrt::List<GcLeaderboard*>::New();
}

GameCenterPlatform* GameCenterPlatform::New()
{
    // Covers the class initialiser for code that starts by creating an instance; static entry
    // points and native replies call it for themselves.
    EnsureGameCenterStatics();
    auto* made = static_cast<GameCenterPlatform*>(scriptrt::ObjectNew(StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making the Game Center platform.");
    return made;
}

// ---- Requests ----------------------------------------------------------------------------------------------

LocalUser* GameCenterPlatform::get_localUser()
{
    EnsureGameCenterStatics();
    if (s_LocalUser == nullptr)
        s_LocalUser = LocalUser::New();
    // The native data is copied only while the cached user still has the placeholder ID, that is,
    // before it was first filled. Later calls return the same object without reading the native
    // side again. PopulateLocalUser needs the user created just above.
    if (s_GcAuthenticated() && scriptrt::StringEquals(s_LocalUser->get_id(), scriptrt::StringNew(kPlaceholderUserID)))
        PopulateLocalUser();
    return s_LocalUser;
}

bool GameCenterPlatform::VerifyAuthentication()
{
    // Going through get_localUser also sets up the static state, so requests that begin with this
    // check can use s_Leaderboards without ensuring it themselves.
    if (get_localUser()->get_authenticated())
        return true;
    GameCenterLog("Not authenticated to Game Center: the request is refused.");
    return false;
}

void GameCenterPlatform::Authenticate(LocalUser* user, BoolCallback* callback)
{
    // Wraps the one-argument callback so that both overloads share a single stored callback type
    // and one reply path.
    auto* forward =
        static_cast<GameCenterAuthenticateForward*>(scriptrt::ObjectNew(GameCenterAuthenticateForward::StaticClass()));
    forward->callback = callback;
    // The delegate is created with BoolStringCallback's class, which is what makes the cast of the
    // general result valid.
    Authenticate(
        user, static_cast<BoolStringCallback*>(scriptrt::DelegateFromFunction<&GameCenterAuthenticateForward::Forward>(
                  BoolStringCallback::StaticClass(), forward)));
}

void GameCenterPlatform::Authenticate(LocalUser*, BoolStringCallback* callback)
{
    EnsureGameCenterStatics();
    // Stored before the native call, so a reply that arrives during the call already finds it.
    // There is one slot: a second request before the reply replaces the first callback. The user
    // argument is not used.
    s_AuthenticateCallback = callback;
    s_GcAuthenticate();
}

void GameCenterPlatform::LoadFriends(LocalUser*, BoolCallback* callback)
{
    // When accepted, the callback travels with the native request and is answered by
    // TriggerFriendsCallbackWrapper. When refused, it is called with false before this method
    // returns.
    if (VerifyAuthentication())
        s_GcLoadFriends(callback);
    else
        CallBool(callback, false);
}

void GameCenterPlatform::LoadUsers(scriptrt::TypedArray<String*>* userIDs, ResultsCallback* callback)
{
    // A refusal delivers an empty array of the expected element type, not null, so the callback
    // can walk the result without a special case.
    if (VerifyAuthentication())
        s_GcLoadUsers(userIDs, callback);
    else
        CallResults(callback, scriptrt::ArrayNew(UserProfile::StaticClass(), 0));
}

void GameCenterPlatform::LoadAchievementDescriptions(ResultsCallback* callback)
{
    // Accepted requests are answered through the shared s_AchievementDescriptions array, whereas a
    // refusal gets an array of its own and leaves the shared one untouched.
    if (VerifyAuthentication())
        s_GcLoadAchievementDescriptions(callback);
    else
        CallResults(callback, scriptrt::ArrayNew(AchievementDescription::StaticClass(), 0));
}

void GameCenterPlatform::LoadAchievements(ResultsCallback* callback)
{
    // The accepted reply is converted in AchievementCallbackWrapper, which makes a new array for
    // each call.
    if (VerifyAuthentication())
        s_GcLoadAchievements(callback);
    else
        CallResults(callback, scriptrt::ArrayNew(Achievement::StaticClass(), 0));
}

void GameCenterPlatform::ReportProgress(String* id, double progress, BoolCallback* callback)
{
    // The native result comes back through ProgressCallbackWrapper as a plain success flag, the
    // same form a refusal uses.
    if (VerifyAuthentication())
        s_GcReportProgress(id, progress, callback);
    else
        CallBool(callback, false);
}

void GameCenterPlatform::ReportScore(int64_t score, String* board, BoolCallback* callback)
{
    if (VerifyAuthentication())
        s_GcReportScore(score, board, callback);
    else
        CallBool(callback, false);
}

void GameCenterPlatform::LoadScores(String* category, ResultsCallback* callback)
{
    // This overload delivers the scores themselves to the callback; the one below takes a board
    // object and reports just success or failure.
    if (VerifyAuthentication())
        s_GcLoadScores(category, callback);
    else
        CallResults(callback, scriptrt::ArrayNew(Score::StaticClass(), 0));
}

void GameCenterPlatform::LoadScores(ManagedObject* board, BoolCallback* callback)
{
    if (!VerifyAuthentication())
    {
        CallBool(callback, false);
        return;
    }
    Leaderboard* leaderboard = AsLeaderboard(board);
    GcLeaderboard* request = GcLeaderboard::New(leaderboard);
    // Recorded before the native load starts, so GetLoading can already find the request for this
    // board while the load is running.
    s_Leaderboards->Add(request);
    if (leaderboard == nullptr)
        RaiseNullReference();
    scriptrt::TypedArray<String*>* filter = leaderboard->GetUserFilter();
    if (filter == nullptr)
        RaiseNullReference();
    // An empty filter is passed on as null, so the native side receives either null or an array
    // with at least one ID.
    if (filter->Length() == 0)
        filter = nullptr;
    // The range is split into its start and count, and both scopes are sent as 32-bit integers, so
    // the native call receives plain values instead of script structures.
    const Range range = leaderboard->get_range();
    request->Internal_LoadScores(leaderboard->get_id(), range.from, range.count, filter,
                                 static_cast<int32_t>(leaderboard->get_userScope()),
                                 static_cast<int32_t>(leaderboard->get_timeScope()), callback);
}

bool GameCenterPlatform::GetLoading(ManagedObject* board)
{
    // Without authentication the answer is false, as it is for a board that has no recorded
    // request.
    if (!VerifyAuthentication())
        return false;
    // The list's own walk: no enumerator to dispose here.
    for (int32_t i = 0; i < s_Leaderboards->Count(); ++i)
    {
        GcLeaderboard* entry = (*s_Leaderboards)[i];
        // Each request knows the board it was made for; the loading state comes from the request
        // and not from the board.
        if (entry->Contains(AsLeaderboard(board)))
            return entry->Loading();
    }
    return false;
}

void GameCenterPlatform::ShowAchievementsUI()
{
    // There is no callback to answer here, so a refusal shows up just as the log line from
    // VerifyAuthentication.
    if (VerifyAuthentication())
        s_GcShowAchievementsUI();
}

void GameCenterPlatform::ShowLeaderboardUI()
{
    if (VerifyAuthentication())
        s_GcShowLeaderboardUI();
}

void GameCenterPlatform::ShowLeaderboardUI(String* leaderboardID, TimeScope timeScope)
{
    // This overload is static and needs no platform object. The time scope crosses as an int
    // because the binding declares System.Int32.
    s_GcShowSpecificLeaderboardUI(leaderboardID, static_cast<int32_t>(timeScope));
}

void GameCenterPlatform::ShowDefaultAchievementBanner(bool value)
{
    // Touches none of the static state, so it needs no initialisation first.
    s_GcShowDefaultAchievementBanner(value);
}

void GameCenterPlatform::ResetAllAchievements(BoolCallback* callback)
{
    EnsureGameCenterStatics();
    // The native function takes no callback argument, so the callback waits in a static slot until
    // TriggerResetAchievementCallback. Another reset before the reply replaces it.
    s_ResetAchievementsCallback = callback;
    s_GcResetAllAchievements();
}

Leaderboard* GameCenterPlatform::CreateLeaderboard()
{
    // Makes a local object without asking the native side, so it works before authentication;
    // CreateAchievement does the same.
    return Leaderboard::New();
}

Achievement* GameCenterPlatform::CreateAchievement()
{
    return Achievement::New();
}

// ---- Called by the native side -------------------------------------------------------------------------------

void GameCenterPlatform::AuthenticateCallbackWrapper(int32_t result, String* error)
{
    // The local user is refreshed first, so the callback already sees the new name, ID and
    // authentication state. A result of 1 is reported as success, any other value as failure.
    PopulateLocalUser();
    // Cleared before the call: a callback that authenticates again stores the callback of its retry.
    if (BoolStringCallback* callback = s_AuthenticateCallback)
    {
        s_AuthenticateCallback = nullptr;
        scriptrt::DelegateCall(callback, result == 1, error);
    }
}

void GameCenterPlatform::PopulateLocalUser()
{
    EnsureGameCenterStatics();
    // Fills an existing user and does not make one; get_localUser is where it is created.
    if (s_LocalUser == nullptr)
        RaiseNullReference();
    // These are copies taken at this moment. Later native changes show up after the next call.
    s_LocalUser->m_Authenticated = s_GcAuthenticated();
    s_LocalUser->m_UserName = s_GcUserName();
    s_LocalUser->m_ID = s_GcUserID();
    s_LocalUser->m_Underage = s_GcUnderage();
    s_LocalUser->m_Image = s_GcUserImage();
}

void GameCenterPlatform::ClearAchievementDescriptions(int32_t size)
{
    EnsureGameCenterStatics();
    // An array of the right length is kept together with its old entries, which stay until they
    // are overwritten. With length 3, a size of 3 keeps it and a size of 5 makes a new one. A size
    // of -1 cast to size_t matches no real length, so it reaches the overflow check below.
    if (s_AchievementDescriptions == nullptr || s_AchievementDescriptions->Length() != static_cast<size_t>(size))
    {
        if (size < 0)
            scriptrt::RaiseCoreException("OverflowException", "Arithmetic operation resulted in an overflow.");
        s_AchievementDescriptions = GameCenterArray(AchievementDescription::StaticClass(), size);
    }
}

void GameCenterPlatform::SetAchievementDescription(GcAchievementDescriptionData data, int32_t index)
{
    EnsureGameCenterStatics();
    if (s_AchievementDescriptions == nullptr)
        RaiseNullReference();
    // The sign is tested before the cast, which would otherwise hide a negative index in a huge
    // value. A bad index raises here, while the image setter below just logs it.
    if (index < 0 || static_cast<size_t>(index) >= s_AchievementDescriptions->Length())
        scriptrt::RaiseCoreException("IndexOutOfRangeException", "Index was outside the bounds of the array.");
    // At gives a reference to the slot, so the converted description is stored in place.
    s_AchievementDescriptions->At<AchievementDescription*>(static_cast<size_t>(index)) =
        data.ToAchievementDescription();
}

void GameCenterPlatform::SetAchievementDescriptionImage(Texture2D* texture, int32_t index)
{
    EnsureGameCenterStatics();
    if (s_AchievementDescriptions == nullptr)
        RaiseNullReference();
    if (index < 0 || static_cast<size_t>(index) >= s_AchievementDescriptions->Length())
    {
        GameCenterLog("Achievement description image given for an index outside the descriptions; ignored.");
        return;
    }
    // Images arrive apart from the descriptions, so the description at this index must have been
    // set already; an empty slot raises.
    AchievementDescription* description =
        s_AchievementDescriptions->At<AchievementDescription*>(static_cast<size_t>(index));
    if (description == nullptr)
        RaiseNullReference();
    description->m_Image = texture;
}

void GameCenterPlatform::TriggerAchievementDescriptionCallback(ManagedObject* callback)
{
    EnsureGameCenterStatics();
    auto* results = GameCenterCallback<ResultsCallback>(callback);
    // Without a callback there is nothing to deliver, and the array stays as it is.
    if (results == nullptr || s_AchievementDescriptions == nullptr)
        return;
    // An empty result is logged but still delivered, so the requester hears that the load has
    // ended.
    if (s_AchievementDescriptions->Length() == 0)
        GameCenterLog("No achievement descriptions returned.");
    scriptrt::DelegateCall(results, s_AchievementDescriptions);
}

void GameCenterPlatform::SafeClearArray(Array** array, int32_t size)
{
    // Works through the address of the static, so friends and users share one routine. As with the
    // descriptions, a matching length keeps the old array and its entries, and a negative size
    // never matches and goes on to the overflow check.
    if (*array != nullptr && (*array)->Length() == static_cast<size_t>(size))
        return;
    if (size < 0)
        scriptrt::RaiseCoreException("OverflowException", "Arithmetic operation resulted in an overflow.");
    *array = GameCenterArray(UserProfile::StaticClass(), size);
}

void GameCenterPlatform::ClearFriends(int32_t size)
{
    EnsureGameCenterStatics();
    SafeClearArray(&s_Friends, size);
}

void GameCenterPlatform::SetFriends(GcUserProfileData data, int32_t index)
{
    EnsureGameCenterStatics();
    // The address of the static array is passed, not the array, the same way SetUser passes
    // s_Users.
    data.AddToArray(&s_Friends, index);
}

void GameCenterPlatform::SetFriendImage(Texture2D* texture, int32_t index)
{
    EnsureGameCenterStatics();
    SafeSetUserImage(&s_Friends, texture, index);
}

void GameCenterPlatform::TriggerFriendsCallbackWrapper(ManagedObject* callback, int32_t result)
{
    EnsureGameCenterStatics();
    // The friends are attached to the local user before the callback runs, so it can read them
    // from there. This happens whatever the result says; just the flag passed to the callback
    // depends on it.
    if (s_Friends != nullptr)
    {
        if (s_LocalUser == nullptr)
            RaiseNullReference();
        s_LocalUser->m_Friends = s_Friends;
    }
    if (auto* done = GameCenterCallback<BoolCallback>(callback))
        scriptrt::DelegateCall(done, result == 1);
}

void GameCenterPlatform::ClearUsers(int32_t size)
{
    EnsureGameCenterStatics();
    // Starts a user reply: size first, then SetUser and SetUserImage by index, then the trigger
    // that delivers the array.
    SafeClearArray(&s_Users, size);
}

void GameCenterPlatform::SetUser(GcUserProfileData data, int32_t index)
{
    EnsureGameCenterStatics();
    data.AddToArray(&s_Users, index);
}

void GameCenterPlatform::SetUserImage(Texture2D* texture, int32_t index)
{
    EnsureGameCenterStatics();
    SafeSetUserImage(&s_Users, texture, index);
}

void GameCenterPlatform::TriggerUsersCallbackWrapper(ManagedObject* callback)
{
    EnsureGameCenterStatics();
    // Users go straight to the callback, unlike friends, which are reached through the local user.
    // The shared array itself is passed, not a copy.
    CallResults(GameCenterCallback<ResultsCallback>(callback), s_Users);
}

void GameCenterPlatform::AchievementCallbackWrapper(ManagedObject* callback,
                                                    scriptrt::TypedArray<GcAchievementData>* result)
{
    auto* done = GameCenterCallback<ResultsCallback>(callback);
    // Tested before the result, so a request without a callback skips the conversion and does not
    // raise for a null result.
    if (done == nullptr)
        return;
    if (result == nullptr)
        RaiseNullReference();
    if (result->Length() == 0)
        GameCenterLog("No achievements returned.");
    // A new array for every reply, in the order of the native records: three records give three
    // achievements at the same indexes.
    auto* achievements = scriptrt::NewArray<Achievement*>(result->Length());
    for (size_t i = 0; i < result->Length(); ++i)
        (*achievements)[i] = (*result)[i].ToAchievement();
    scriptrt::DelegateCall(done, static_cast<Array*>(achievements));
}

void GameCenterPlatform::ProgressCallbackWrapper(ManagedObject* callback, bool success)
{
    // The success flag is passed through unchanged. The score and leaderboard wrappers below work
    // the same way.
    CallBool(GameCenterCallback<BoolCallback>(callback), success);
}

void GameCenterPlatform::ScoreCallbackWrapper(ManagedObject* callback, bool success)
{
    CallBool(GameCenterCallback<BoolCallback>(callback), success);
}

void GameCenterPlatform::LeaderboardCallbackWrapper(ManagedObject* callback, bool success)
{
    CallBool(GameCenterCallback<BoolCallback>(callback), success);
}

void GameCenterPlatform::ScoreLoaderCallbackWrapper(ManagedObject* callback, scriptrt::TypedArray<GcScoreData>* result)
{
    auto* done = GameCenterCallback<ResultsCallback>(callback);
    // Same order of checks as for achievements: no callback ends the call before the result is
    // looked at. An empty result is delivered as an empty array, here without a log line.
    if (done == nullptr)
        return;
    if (result == nullptr)
        RaiseNullReference();
    auto* scores = scriptrt::NewArray<Score*>(result->Length());
    for (size_t i = 0; i < result->Length(); ++i)
        (*scores)[i] = (*result)[i].ToScore();
    scriptrt::DelegateCall(done, static_cast<Array*>(scores));
}

void GameCenterPlatform::TriggerResetAchievementCallback(bool result)
{
    EnsureGameCenterStatics();
    // The native side brings just the result, so the callback comes from the slot that
    // ResetAllAchievements filled.
    CallBool(s_ResetAchievementsCallback, result);
}

void GameCenterPlatform::SafeSetUserImage(Array** array, Texture2D* texture, int32_t index)
{
    if (*array == nullptr)
        RaiseNullReference();
    // An image for an index outside the array is logged and dropped, so one stray image does not
    // interrupt the rest of the reply. An empty slot inside the array raises instead, so the
    // profile has to be set before its image.
    if (index < 0 || static_cast<size_t>(index) >= (*array)->Length())
    {
        GameCenterLog("Invalid texture when setting user image");
        GameCenterLog("Invalid user index when setting user image");
        return;
    }
    UserProfile* profile = (*array)->At<UserProfile*>(static_cast<size_t>(index));
    if (profile == nullptr)
        RaiseNullReference();
    profile->m_Image = texture;
}

// ---- Registration ------------------------------------------------------------------------------------------

namespace
{
// SafeSetUserImage takes the array by reference: its first argument is the address of the reference.
ManagedObject* InvokeSafeSetUserImage(const scriptrt::Method*, void*, void** args)
{
    // Arguments come in two forms: an object is passed as its own pointer, as with the texture,
    // while a value type is passed as a pointer to the value, hence the extra dereference for the
    // index.
    GameCenterPlatform::SafeSetUserImage(static_cast<Array**>(args[0]), static_cast<Texture2D*>(args[1]),
                                         *static_cast<int32_t*>(args[2]));
    // The method returns nothing, and null stands for that.
    return nullptr;
}
} // namespace

SCRIPTRT_CLASS(GameCenterPlatform, "VantoEngine.dll", "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform",
               scriptrt::ManagedObject)
{
    using Self = GameCenterPlatform;
    using scriptrt::kFieldPrivate;
    c.Interface(ISocialPlatform::StaticClass());
    // The field type is set by hand to the exact delegate class, as is done below for the reset
    // callback and the local user.
    c.AddStaticField("s_AuthenticateCallback", &Self::s_AuthenticateCallback, kFieldPrivate).type =
        &BoolStringCallback::StaticClass()->byValue;
    c.AddStaticField("s_AchievementDescriptions", &Self::s_AchievementDescriptions, kFieldPrivate);
    c.AddStaticField("s_Friends", &Self::s_Friends, kFieldPrivate);
    c.AddStaticField("s_Users", &Self::s_Users, kFieldPrivate);
    c.AddStaticField("s_ResetAchievementsCallback", &Self::s_ResetAchievementsCallback, kFieldPrivate).type =
        &BoolCallback::StaticClass()->byValue;
    c.AddStaticField("s_LocalUser", &Self::s_LocalUser, kFieldPrivate).type = &LocalUser::StaticClass()->byValue;
    c.AddStaticField("s_Leaderboards", &Self::s_Leaderboards, kFieldPrivate);

    c.AddMethod<&Self::get_localUser>("get_localUser");
    // The cast picks one C++ overload. Both are registered under the same name, so the runtime
    // tells them apart by their parameter types.
    c.AddMethod<static_cast<void (Self::*)(LocalUser*, BoolCallback*)>(&Self::Authenticate)>("Authenticate");
    c.AddMethod<static_cast<void (Self::*)(LocalUser*, BoolStringCallback*)>(&Self::Authenticate)>("Authenticate");
    c.AddMethod<&Self::LoadFriends>("LoadFriends");
    c.AddMethod<&Self::LoadUsers>("LoadUsers");
    c.AddMethod<&Self::LoadAchievementDescriptions>("LoadAchievementDescriptions");
    c.AddMethod<&Self::LoadAchievements>("LoadAchievements");
    c.AddMethod<&Self::ReportProgress>("ReportProgress");
    c.AddMethod<&Self::ReportScore>("ReportScore");
    c.AddMethod<static_cast<void (Self::*)(String*, ResultsCallback*)>(&Self::LoadScores)>("LoadScores");
    c.AddMethod<static_cast<void (Self::*)(ManagedObject*, BoolCallback*)>(&Self::LoadScores)>("LoadScores");
    c.AddMethod<&Self::GetLoading>("GetLoading");
    c.AddMethod<&Self::ShowAchievementsUI>("ShowAchievementsUI");
    c.AddMethod<static_cast<void (Self::*)()>(&Self::ShowLeaderboardUI)>("ShowLeaderboardUI");
    // A plain function pointer type, since this overload is static while the one above is an
    // instance method.
    c.AddMethod<static_cast<void (*)(String*, TimeScope)>(&Self::ShowLeaderboardUI)>("ShowLeaderboardUI");
    c.AddMethod<&Self::ShowDefaultAchievementBanner>("ShowDefaultAchievementBanner");
    c.AddMethod<&Self::ResetAllAchievements>("ResetAllAchievements");
    c.AddMethod<&Self::CreateLeaderboard>("CreateLeaderboard");
    c.AddMethod<&Self::CreateAchievement>("CreateAchievement");

    // The reply methods are registered under their own names as well, so each can be looked up
    // through the runtime; a changed string would break such a lookup.
    c.AddMethod<&Self::AuthenticateCallbackWrapper>("AuthenticateCallbackWrapper");
    c.AddMethod<&Self::PopulateLocalUser>("PopulateLocalUser");
    c.AddMethod<&Self::ClearAchievementDescriptions>("ClearAchievementDescriptions");
    c.AddMethod<&Self::SetAchievementDescription>("SetAchievementDescription");
    c.AddMethod<&Self::SetAchievementDescriptionImage>("SetAchievementDescriptionImage");
    c.AddMethod<&Self::TriggerAchievementDescriptionCallback>("TriggerAchievementDescriptionCallback");
    c.AddMethod<&Self::ClearFriends>("ClearFriends");
    c.AddMethod<&Self::SetFriends>("SetFriends");
    c.AddMethod<&Self::SetFriendImage>("SetFriendImage");
    c.AddMethod<&Self::TriggerFriendsCallbackWrapper>("TriggerFriendsCallbackWrapper");
    c.AddMethod<&Self::ClearUsers>("ClearUsers");
    c.AddMethod<&Self::SetUser>("SetUser");
    c.AddMethod<&Self::SetUserImage>("SetUserImage");
    c.AddMethod<&Self::TriggerUsersCallbackWrapper>("TriggerUsersCallbackWrapper");
    c.AddMethod<&Self::AchievementCallbackWrapper>("AchievementCallbackWrapper");
    c.AddMethod<&Self::ProgressCallbackWrapper>("ProgressCallbackWrapper");
    c.AddMethod<&Self::ScoreCallbackWrapper>("ScoreCallbackWrapper");
    c.AddMethod<&Self::LeaderboardCallbackWrapper>("LeaderboardCallbackWrapper");
    c.AddMethod<&Self::ScoreLoaderCallbackWrapper>("ScoreLoaderCallbackWrapper");
    c.AddMethod<&Self::TriggerResetAchievementCallback>("TriggerResetAchievementCallback");
    // Registered with a hand-written invoker because of the by-reference array. That invoker
    // carries no typed signature, so the parameters and return type are listed by hand below.
    scriptrt::Method& safeSet =
        c.AddMethod("SafeSetUserImage", &InvokeSafeSetUserImage, scriptrt::kMethodPublic | scriptrt::kMethodStatic);
    // The order must match the argument indexes in InvokeSafeSetUserImage: array 0, texture 1,
    // index 2.
    safeSet.parameters.push_back(&scriptrt::GetArrayClass(UserProfile::StaticClass(), 1)->byValue);
    safeSet.parameters.push_back(&Texture2D::StaticClass()->byValue);
    safeSet.parameters.push_back(&scriptrt::ClassFor<int32_t>()->byValue);
    safeSet.returnType = &scriptrt::ClassFor<void>()->byValue;
}
} // namespace VantoEngine::SocialPlatforms::GameCenter

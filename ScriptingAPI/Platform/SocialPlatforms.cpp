/*
 * Builds the managed objects for user profiles, achievements, scores and leaderboards, and
 * registers their types with the script runtime. Each New allocates an object through the runtime
 * and then runs Construct to fill its fields; the shorter Construct overloads supply defaults.
 * Platform results come in as plain Gc data structs whose To methods convert them into those
 * objects, and GcLeaderboard stores converted results in the Leaderboard it holds while passing
 * loading and disposal on to native calls. The registration blocks at the end describe the same
 * members to the runtime, so a renamed or retyped member has to change there too.
 */
#include "ScriptingAPI/Platform/SocialPlatforms.h"

#include <string>

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace VantoEngine::SocialPlatforms
{
namespace
{
using scriptrt::String;

constexpr const char16_t* kSocialSeparator = u" - ";

// Allocates a T from its registered class and raises OutOfMemoryException if the runtime gives
// back null. It does not fill the fields, so each New must call Construct before handing the
// object out.
template <class T> T* SocialNew()
{
    auto* made = static_cast<T*>(scriptrt::ObjectNew(T::StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a social-platform result.");
    return made;
}

// Pieces joined as the runtime's string concatenation joins them: null adds nothing, values their text.
class SocialText
{
public:
    // Takes C++ literals and needs a real pointer: unlike the String overload below, it has no
    // null check, and appending a null character pointer to a std::u16string is undefined.
    SocialText& Text(const char16_t* text)
    {
        m_Text += text;
        return *this;
    }
    // Appends by explicit length, so characters after an embedded zero are kept. A null string is
    // skipped, which lets the ToString methods run on objects whose text fields were never given.
    SocialText& Text(String* text)
    {
        if (text != nullptr)
            m_Text.append(text->Chars(), static_cast<size_t>(text->Length()));
        return *this;
    }
    // Boxes the value under the runtime class registered for T, so the formatter works from that
    // class and not from the C++ type. T therefore has to be a type the runtime knows, which is
    // why the array lengths in Leaderboard::ToString are cast to int32_t first.
    template <class T> SocialText& Value(T value)
    {
        scriptrt::AppendFormattedValue(m_Text, scriptrt::BoxValue(scriptrt::ClassFor<T>(), &value), u"");
        return *this;
    }
    // Ends a chain by making one managed string from the collected text. The intermediate pieces
    // stay in a C++ buffer, so joining them creates no managed string for each step.
    String* Make() const { return scriptrt::StringNewUTF16(m_Text.data(), m_Text.size()); }

private:
    std::u16string m_Text;
};

// Takes the element class at run time and returns the untyped Array, for fields that are not
// declared as a TypedArray. Code that reads the length can then rely on an empty array instead of
// null.
scriptrt::Array* EmptyArrayOf(scriptrt::Class* elementClass)
{
    return scriptrt::ArrayNew(elementClass, 0);
}
} // namespace

// ---- UserProfile, LocalUser ---------------------------------------------------------------------------------

UserProfile* UserProfile::New()
{
    auto* made = SocialNew<UserProfile>();
    made->Construct();
    return made;
}

UserProfile* UserProfile::New(String* name, String* id, bool isFriend, UserState state, Texture2D* image)
{
    auto* made = SocialNew<UserProfile>();
    made->Construct(name, id, isFriend, state, image);
    return made;
}

// Gives a profile built without arguments the placeholder name and ID, the Offline state and a new
// 32 by 32 texture. Each call makes its own texture, so two default profiles never share an image.
void UserProfile::Construct()
{
    m_UserName = scriptrt::StringNew(kPlaceholderUserName);
    m_ID = scriptrt::StringNew(kPlaceholderUserID);
    m_IsFriend = false;
    m_State = UserState::Offline;
    m_Image = Texture2D::New(32, 32);
}

// Stores the references as passed, without copying or checking them. Null is accepted for the
// name, ID and image; ToString prints null text as nothing.
void UserProfile::Construct(String* name, String* id, bool isFriend, UserState state, Texture2D* image)
{
    m_UserName = name;
    m_ID = id;
    m_IsFriend = isFriend;
    m_State = state;
    m_Image = image;
}

// Joins ID, name, friend flag and state in that order, leaving out the image. The separators are
// added even around null text, so a profile with a null ID gives text that starts with " - ".
String* UserProfile::ToString()
{
    return SocialText()
        .Text(m_ID)
        .Text(kSocialSeparator)
        .Text(m_UserName)
        .Text(kSocialSeparator)
        .Value(m_IsFriend)
        .Text(kSocialSeparator)
        .Value(m_State)
        .Make();
}

LocalUser* LocalUser::New()
{
    auto* made = SocialNew<LocalUser>();
    made->Construct();
    return made;
}

// Runs the UserProfile defaults first, since the inherited name, ID, state and image are set
// nowhere else on this path. The user then starts with an empty friends array, not authenticated
// and not underage.
void LocalUser::Construct()
{
    UserProfile::Construct();
    m_Friends = EmptyArrayOf(UserProfile::StaticClass());
    m_Authenticated = false;
    m_Underage = false;
}

// ---- Achievement, AchievementDescription --------------------------------------------------------------------

Achievement* Achievement::New()
{
    auto* made = SocialNew<Achievement>();
    made->Construct();
    return made;
}
Achievement* Achievement::New(String* id, double percent)
{
    auto* made = SocialNew<Achievement>();
    made->Construct(id, percent);
    return made;
}
Achievement* Achievement::New(String* id, double percent, bool completed, bool hidden, scriptrt::DateTime date)
{
    auto* made = SocialNew<Achievement>();
    made->Construct(id, percent, completed, hidden, date);
    return made;
}
// The three overloads form a chain: this one supplies the placeholder ID and 0.0 percent, the next
// adds the flags and date, and only the last writes fields. A new field needs its assignment there
// and a default in the overload above it.
void Achievement::Construct()
{
    Construct(scriptrt::StringNew(kPlaceholderAchievementID), 0.0);
}
// Completion is not worked out from the percentage: an achievement built here with 100.0 still has
// its completed flag false. The date is a default DateTime and not the current time, unlike the
// short Score constructor.
void Achievement::Construct(String* id, double percent)
{
    Construct(id, percent, false, false, scriptrt::DateTime{});
}
void Achievement::Construct(String* id, double percent, bool completed, bool hidden, scriptrt::DateTime date)
{
    m_ID = id;
    m_PercentCompleted = percent;
    m_Completed = completed;
    m_Hidden = hidden;
    m_LastReportedDate = date;
}

// Writes ID, percentage, completed, hidden and last reported date, separated by " - ". The order
// is that of the longest Construct.
String* Achievement::ToString()
{
    return SocialText()
        .Text(m_ID)
        .Text(kSocialSeparator)
        .Value(m_PercentCompleted)
        .Text(kSocialSeparator)
        .Value(m_Completed)
        .Text(kSocialSeparator)
        .Value(m_Hidden)
        .Text(kSocialSeparator)
        .Value(m_LastReportedDate)
        .Make();
}

AchievementDescription* AchievementDescription::New(String* id, String* title, Texture2D* image, String* achieved,
                                                    String* unachieved, bool hidden, int32_t points)
{
    auto* made = SocialNew<AchievementDescription>();
    made->Construct(id, title, image, achieved, unachieved, hidden, points);
    return made;
}

// The only way to build a description, so no placeholders apply and each argument is stored as
// given. Both the achieved and unachieved texts are kept; choosing between them is left to the
// reader of the object.
void AchievementDescription::Construct(String* id, String* title, Texture2D* image, String* achieved,
                                       String* unachieved, bool hidden, int32_t points)
{
    m_ID = id;
    m_Title = title;
    m_Image = image;
    m_AchievedDescription = achieved;
    m_UnachievedDescription = unachieved;
    m_Hidden = hidden;
    m_Points = points;
}

// Points come before the hidden flag here, the reverse of the constructor's argument order, and
// the image is left out.
String* AchievementDescription::ToString()
{
    return SocialText()
        .Text(m_ID)
        .Text(kSocialSeparator)
        .Text(m_Title)
        .Text(kSocialSeparator)
        .Text(m_AchievedDescription)
        .Text(kSocialSeparator)
        .Text(m_UnachievedDescription)
        .Text(kSocialSeparator)
        .Value(m_Points)
        .Text(kSocialSeparator)
        .Value(m_Hidden)
        .Make();
}

// ---- Score, Leaderboard -------------------------------------------------------------------------------------

Score* Score::New(String* leaderboardID, int64_t value)
{
    auto* made = SocialNew<Score>();
    made->Construct(leaderboardID, value);
    return made;
}
Score* Score::New(String* leaderboardID, int64_t value, String* userID, scriptrt::DateTime date, String* formattedValue,
                  int32_t rank)
{
    auto* made = SocialNew<Score>();
    made->Construct(leaderboardID, value, userID, date, formattedValue, rank);
    return made;
}
// A score given only a board and a value belongs to the placeholder user, is dated at the moment
// of construction and has rank -1. Because the clock is read here, two scores built one after the
// other can carry different dates.
void Score::Construct(String* leaderboardID, int64_t value)
{
    Construct(leaderboardID, value, scriptrt::StringNew(kPlaceholderUserID), scriptrt::DateTimeNow(),
              scriptrt::StringNew(""), -1);
}
void Score::Construct(String* leaderboardID, int64_t value, String* userID, scriptrt::DateTime date,
                      String* formattedValue, int32_t rank)
{
    m_LeaderboardID = leaderboardID;
    m_Value = value;
    m_UserID = userID;
    m_Date = date;
    m_FormattedValue = formattedValue;
    m_Rank = rank;
}

// Prints the raw m_Value and not m_FormattedValue. With rank 1, value 500 and board "b" the text
// begins "Rank: '1' Value: '500' Category: 'b'"; a null ID leaves an empty pair of quotes.
String* Score::ToString()
{
    return SocialText()
        .Text(u"Rank: '")
        .Value(m_Rank)
        .Text(u"' Value: '")
        .Value(m_Value)
        .Text(u"' Category: '")
        .Text(m_LeaderboardID)
        .Text(u"' PlayerID: '")
        .Text(m_UserID)
        .Text(u"' Date: '")
        .Value(m_Date)
        .Text(u"'")
        .Make();
}

Leaderboard* Leaderboard::New()
{
    auto* made = SocialNew<Leaderboard>();
    made->Construct();
    return made;
}

// Fills each field so that a new board can be printed and queried before any load has run. Both
// arrays start empty and not null, which ToString depends on.
void Leaderboard::Construct()
{
    m_ID = scriptrt::StringNew(kPlaceholderLeaderboardID);
    m_Range = Range::Make(1, 10);
    m_UserScope = UserScope::Global;
    m_TimeScope = TimeScope::AllTime;
    m_Loading = false;
    // Made with the short Score constructor, so until a real score replaces it the local score has
    // value 0, rank -1 and the placeholder user. Its board ID is the same placeholder text as
    // m_ID.
    m_LocalUserScore = Score::New(scriptrt::StringNew(kPlaceholderLeaderboardID), 0);
    m_MaxRange = 0;
    m_Scores = EmptyArrayOf(Score::StaticClass());
    m_Title = scriptrt::StringNew(kPlaceholderLeaderboardID);
    m_UserIDs = scriptrt::NewArray<String*>(0);
}

// Prints the number of scores and of filtered user IDs, not their contents. In "Range:
// [from,count]" the second number is a count and not an end: a range with from 5 and count 10
// prints as [5,10].
String* Leaderboard::ToString()
{
    // Both arrays are checked before any text is built because their lengths are read in the
    // middle of the chain below. The text fields need no such check, since SocialText skips null
    // strings.
    if (m_Scores == nullptr || m_UserIDs == nullptr)
        RaiseNullReference();
    return SocialText()
        .Text(u"ID: '")
        .Text(m_ID)
        .Text(u"' Title: '")
        .Text(m_Title)
        .Text(u"' Loading: '")
        .Value(m_Loading)
        .Text(u"' Range: [")
        .Value(m_Range.from)
        .Text(u",")
        .Value(m_Range.count)
        .Text(u"] MaxRange: '")
        .Value(m_MaxRange)
        .Text(u"' Scores: '")
        .Value(static_cast<int32_t>(m_Scores->Length()))
        .Text(u"' UserScope: '")
        .Value(m_UserScope)
        .Text(u"' TimeScope: '")
        .Value(m_TimeScope)
        .Text(u"' UserFilter: '")
        .Value(static_cast<int32_t>(m_UserIDs->Length()))
        .Text(u"'")
        .Make();
}
} // namespace VantoEngine::SocialPlatforms

namespace VantoEngine::SocialPlatforms::GameCenter
{
namespace
{
// The text names the native method by its full managed signature, while the C++ type adds the
// GcLeaderboard pointer in front as the instance. Changing a parameter means changing both this
// type and the text, in the same order.
const Binding::InternalCall<void(GcLeaderboard*, scriptrt::String*, int32_t, int32_t,
                                 scriptrt::TypedArray<scriptrt::String*>*, int32_t, int32_t, scriptrt::ManagedObject*)>
    s_GcLeaderboardInternalLoadScores(
        "VantoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores(System.String,System.Int32,"
        "System.Int32,System.String[],System.Int32,System.Int32,System.Object)");
// Takes only the instance, so the signature text has an empty parameter list; the same holds for
// the dispose call below.
const Binding::InternalCall<bool(GcLeaderboard*)>
    s_GcLeaderboardLoading("VantoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading()");
const Binding::InternalCall<void(GcLeaderboard*)>
    s_GcLeaderboardDispose("VantoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose()");
} // namespace

// Turns seconds since the start of 1970 into a DateTime at 10,000,000 ticks a second: 86400
// becomes 864,000,000,000 ticks, the start of 2 January 1970. Negative seconds give earlier dates,
// and the signed 32-bit input ends in January 2038. The product is exact in a double for every
// int32_t, so the cast back loses nothing. The result's kind is Unspecified, so the value does not
// itself say that it is UTC.
scriptrt::DateTime GcEpochPlusSeconds(int32_t seconds)
{
    // Whole seconds added through a double, as the date type's AddSeconds does.
    const double ticks = static_cast<double>(seconds) * 10000000.0;
    return scriptrt::DateTime::Make(scriptrt::kDateTimeUnixEpochTicks + static_cast<int64_t>(ticks),
                                    scriptrt::DateTimeKind::Unspecified);
}

// Only the exact value 1 counts as a friend, so 2 gives false, whereas the achievement converters
// below take any non-zero flag as true. The struct registers no state field, so the profile is
// always made Offline.
UserProfile* GcUserProfileData::ToUserProfile() const
{
    return UserProfile::New(userName, userID, isFriend == 1, UserState::Offline, image);
}

// Converts this profile and writes it into one slot of an existing array. A null array raises,
// while a bad index is only logged and leaves the array untouched. The array itself is never
// replaced or grown, so it must already have its final length.
void GcUserProfileData::AddToArray(scriptrt::Array** array, int32_t index) const
{
    if (*array == nullptr)
        RaiseNullReference();
    // With length 3, indexes 0 to 2 pass, and 3 or -1 is logged and dropped. The sign is tested
    // before the cast because a negative index would turn into a huge size_t.
    if (index < 0 || static_cast<size_t>(index) >= (*array)->Length())
    {
        Debug::Log(scriptrt::StringNew("Array index out of bounds when adding a user profile."));
        return;
    }
    UserProfile* profile = ToUserProfile();
    // At writes through a type chosen by the caller, so the element class has to be checked by
    // hand first. A UserProfile fits an array of its own class or of a base class, but not a
    // LocalUser array, since a plain profile is not a LocalUser.
    if (!scriptrt::ClassIsSubclassOf(UserProfile::StaticClass(), scriptrt::ObjectGetClass(*array)->elementClass, true))
        scriptrt::RaiseCoreException("ArrayTypeMismatchException",
                                     "Attempted to access an element as a type incompatible with the array.");
    (*array)->At<UserProfile*>(static_cast<size_t>(index)) = profile;
}

// The hidden flag arrives as a number, and anything other than 0 means hidden. The remaining
// fields pass straight through, with the argument order doing the matching: achieved text before
// unachieved.
AchievementDescription* GcAchievementDescriptionData::ToAchievementDescription() const
{
    return AchievementDescription::New(m_Identifier, m_Title, m_Image, m_AchievedDescription, m_UnachievedDescription,
                                       m_Hidden != 0, m_Points);
}

// Uses the full constructor, so the completed flag comes from the platform data and need not agree
// with the percentage. The date is converted from seconds since 1970.
Achievement* GcAchievementData::ToAchievement() const
{
    return Achievement::New(m_Identifier, m_PercentCompleted, m_Completed != 0, m_Hidden != 0,
                            GcEpochPlusSeconds(m_LastReportedDate));
}

// The category becomes the leaderboard ID and the player ID becomes the user ID. Going through the
// full constructor keeps the platform's date and rank in place of the current time and -1 that the
// short one would set.
Score* GcScoreData::ToScore() const
{
    return Score::New(m_Category, m_Value, m_PlayerID, GcEpochPlusSeconds(m_Date), m_FormattedValue, m_Rank);
}

// Allocation and construction are separate steps, as in SocialNew, with an error message of its
// own for a failed request object.
GcLeaderboard* GcLeaderboard::New(Leaderboard* board)
{
    auto* made = static_cast<GcLeaderboard*>(scriptrt::ObjectNew(StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a leaderboard request.");
    made->Construct(board);
    return made;
}

// Disposes the native side when the object is collected. The base finalizer has to run whether or
// not Dispose throws, so it is called once on each path, and the exception is rethrown only after
// it.
void GcLeaderboard::Finalize()
{
    try
    {
        Dispose();
    }
    catch (...)
    {
        ManagedObject::Finalize();
        throw;
    }
    ManagedObject::Finalize();
}

// Converts a whole batch of platform scores and swaps it into the held board. Without a board it
// returns before looking at its argument, so a null array raises only when a board is present.
void GcLeaderboard::SetScores(scriptrt::TypedArray<GcScoreData>* scoreDatas)
{
    if (m_GenericLeaderboard == nullptr)
        return;
    if (scoreDatas == nullptr)
        RaiseNullReference();
    // The new array has the same length and order as the input, so an empty batch stores an empty
    // array and not null, keeping Leaderboard::ToString usable.
    auto* scores = scriptrt::NewArray<Score*>(scoreDatas->Length());
    for (size_t i = 0; i < scoreDatas->Length(); ++i)
        (*scores)[i] = (*scoreDatas)[i].ToScore();
    // Assigned only after the loop has converted each entry. If a conversion raises part way, the
    // board keeps its earlier scores instead of a half-filled array.
    m_GenericLeaderboard->m_Scores = scores;
}

// Replaces the default local score made by Leaderboard::Construct. With no board held, nothing is
// converted or allocated.
void GcLeaderboard::SetLocalScore(GcScoreData scoreData)
{
    if (m_GenericLeaderboard != nullptr)
        m_GenericLeaderboard->m_LocalUserScore = scoreData.ToScore();
}

// Overwrites the 0 that a new Leaderboard starts with. The value is unsigned and is stored without
// being compared with the board's range or number of scores.
void GcLeaderboard::SetMaxRange(uint32_t maxRange)
{
    if (m_GenericLeaderboard != nullptr)
        m_GenericLeaderboard->m_MaxRange = maxRange;
}

// Stores the reference as given, including null, which Leaderboard::ToString prints as an empty
// title.
void GcLeaderboard::SetTitle(scriptrt::String* title)
{
    if (m_GenericLeaderboard != nullptr)
        m_GenericLeaderboard->m_Title = title;
}

// Hands the request to the native call with this object as the instance. The scopes travel as
// plain integers and the callback as a general object, so nothing at this level checks the scope
// values or the callback's type.
void GcLeaderboard::Internal_LoadScores(scriptrt::String* category, int32_t from, int32_t count,
                                        scriptrt::TypedArray<scriptrt::String*>* userIDs, int32_t playerScope,
                                        int32_t timeScope, scriptrt::ManagedObject* callback)
{
    s_GcLeaderboardInternalLoadScores(this, category, from, count, userIDs, playerScope, timeScope, callback);
}

// Asks the native side on each call. It neither reads nor updates the m_Loading field of the
// Leaderboard, so the two answers are separate.
bool GcLeaderboard::Loading()
{
    return s_GcLeaderboardLoading(this);
}

// Reached in two ways: directly, through the registered method, and from Finalize when the object
// is collected.
void GcLeaderboard::Dispose()
{
    s_GcLeaderboardDispose(this);
}
} // namespace VantoEngine::SocialPlatforms::GameCenter

// ---- Registration ------------------------------------------------------------------------------------------

SCRIPTRT_ENUM(VantoEngine::SocialPlatforms::UserState, SocialUserState, "VantoEngine.dll",
              "VantoEngine.SocialPlatforms", "UserState")
{
    // The numbers must agree with the C++ UserState enumerators, because a boxed state is matched
    // to its name by number. Offline, which UserProfile::Construct stores, is 3 and not the zero
    // value.
    c.EnumValue("Online", 0);
    c.EnumValue("OnlineAndAway", 1);
    c.EnumValue("OnlineAndBusy", 2);
    c.EnumValue("Offline", 3);
    c.EnumValue("Playing", 4);
}
SCRIPTRT_ENUM(VantoEngine::SocialPlatforms::UserScope, SocialUserScope, "VantoEngine.dll",
              "VantoEngine.SocialPlatforms", "UserScope")
{
    // Global is the zero value here and also the scope that Leaderboard::Construct chooses.
    c.EnumValue("Global", 0);
    c.EnumValue("FriendsOnly", 1);
}
SCRIPTRT_ENUM(VantoEngine::SocialPlatforms::TimeScope, SocialTimeScope, "VantoEngine.dll",
              "VantoEngine.SocialPlatforms", "TimeScope")
{
    // The default of a new Leaderboard is AllTime, which is 2, so a zeroed field would mean Today
    // instead.
    c.EnumValue("Today", 0);
    c.EnumValue("Week", 1);
    c.EnumValue("AllTime", 2);
}

namespace VantoEngine::SocialPlatforms
{
namespace
{
// Adds each name as a public method with no function behind it. All of them get the general
// managed object as return type, so the interface metadata does not tell the real type of each
// getter.
void AddSocialGetters(scriptrt::ClassBuilder& c, std::initializer_list<const char*> names)
{
    // Declared only: the implementing class's own getters answer.
    for (const char* name : names)
        c.AddMethod(name, nullptr, scriptrt::kMethodPublic).returnType =
            &scriptrt::ClassFor<scriptrt::ManagedObject*>()->byValue;
}
} // namespace

SCRIPTRT_INTERFACE(IUserProfile, "VantoEngine.dll", "VantoEngine.SocialPlatforms", "IUserProfile")
{
    // These names must match the getters registered by UserProfile, letter for letter, since the
    // text is all that links the two lists here.
    AddSocialGetters(c, {"get_userName", "get_id", "get_isFriend", "get_state", "get_image"});
}
SCRIPTRT_INTERFACE(ILocalUser, "VantoEngine.dll", "VantoEngine.SocialPlatforms", "ILocalUser")
{
    // Extends IUserProfile, so only the three getters that a local user adds are listed.
    c.Interface(IUserProfile::StaticClass());
    AddSocialGetters(c, {"get_friends", "get_authenticated", "get_underage"});
}
SCRIPTRT_INTERFACE(IAchievement, "VantoEngine.dll", "VantoEngine.SocialPlatforms", "IAchievement")
{
    // Covers reading only; set_percentCompleted is registered on the Achievement class and is not
    // part of this interface.
    AddSocialGetters(c, {"get_id", "get_percentCompleted", "get_completed", "get_hidden", "get_lastReportedDate"});
}
SCRIPTRT_INTERFACE(IAchievementDescription, "VantoEngine.dll", "VantoEngine.SocialPlatforms", "IAchievementDescription")
{
    AddSocialGetters(c, {"get_id", "get_title", "get_image", "get_achievedDescription", "get_unachievedDescription",
                         "get_hidden", "get_points"});
}
SCRIPTRT_INTERFACE(IScore, "VantoEngine.dll", "VantoEngine.SocialPlatforms", "IScore")
{
    AddSocialGetters(c, {"get_leaderboardID", "get_value", "get_date", "get_formattedValue", "get_userID", "get_rank"});
}
SCRIPTRT_INTERFACE(ILeaderboard, "VantoEngine.dll", "VantoEngine.SocialPlatforms", "ILeaderboard")
{
    // Lists getters only. The setters and the user filter methods are registered on Leaderboard
    // itself, so code holding just the interface cannot change the query.
    AddSocialGetters(c, {"get_loading", "get_id", "get_userScope", "get_range", "get_timeScope", "get_localUserScore",
                         "get_maxRange", "get_scores", "get_title"});
}
SCRIPTRT_INTERFACE(ISocialPlatform, "VantoEngine.dll", "VantoEngine.SocialPlatforms", "ISocialPlatform")
{
    AddSocialGetters(c, {"get_localUser"});
}

SCRIPTRT_CLASS(BoolCallback, "VantoEngine.dll", "VantoEngine.SocialPlatforms", "BoolCallback", scriptrt::Delegate)
{
    c.Sealed();
    // The C++ function type supplies the delegate's parameters and return type, so it must match
    // what callers pass: here one bool and no result.
    scriptrt::DelegateSignature<void(bool)>::Add(c);
}
SCRIPTRT_CLASS(BoolStringCallback, "VantoEngine.dll", "VantoEngine.SocialPlatforms", "BoolStringCallback",
               scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<void(bool, scriptrt::String*)>::Add(c);
}
SCRIPTRT_CLASS(ResultsCallback, "VantoEngine.dll", "VantoEngine.SocialPlatforms", "ResultsCallback", scriptrt::Delegate)
{
    c.Sealed();
    // Takes the untyped Array, so the same delegate class can receive profiles, achievements,
    // descriptions or scores. The receiver has to know which kind it asked for.
    scriptrt::DelegateSignature<void(scriptrt::Array*)>::Add(c);
}

SCRIPTRT_VALUE_TYPE(Range, "VantoEngine.dll", "VantoEngine.SocialPlatforms", "Range")
{
    // The registered names are those of the C++ members that Leaderboard::ToString prints as its
    // range.
    c.AddField("from", &Range::from);
    c.AddField("count", &Range::count);
}

SCRIPTRT_CLASS(UserProfile, "VantoEngine.dll", "VantoEngine.SocialPlatforms", "UserProfile", scriptrt::ManagedObject)
{
    using Self = UserProfile;
    c.Interface(IUserProfile::StaticClass());
    c.AddField("m_UserName", &Self::m_UserName, scriptrt::kFieldPrivate);
    c.AddField("m_ID", &Self::m_ID, scriptrt::kFieldPrivate);
    c.AddField("m_IsFriend", &Self::m_IsFriend, scriptrt::kFieldPrivate);
    c.AddField("m_State", &Self::m_State, scriptrt::kFieldPrivate);
    c.AddField("m_Image", &Self::m_Image, scriptrt::kFieldPrivate);
    // Construct is overloaded, so a cast is needed to pick each version. Both are registered under
    // the runtime's constructor name and differ only in their parameter lists.
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(String*, String*, bool, UserState, Texture2D*)>(&Self::Construct)>(".ctor");
    // Marked virtual so that a call through the base object type reaches this version. LocalUser
    // registers no ToString of its own and so prints as a plain profile, without its friends or
    // its two flags.
    c.AddMethod<&Self::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::get_userName>("get_userName");
    c.AddMethod<&Self::get_id>("get_id");
    c.AddMethod<&Self::get_isFriend>("get_isFriend");
    c.AddMethod<&Self::get_state>("get_state");
    c.AddMethod<&Self::get_image>("get_image");
}

SCRIPTRT_CLASS(LocalUser, "VantoEngine.dll", "VantoEngine.SocialPlatforms", "LocalUser", UserProfile)
{
    using Self = LocalUser;
    // The class is registered with UserProfile as its parent, so the inherited fields and getters
    // are not repeated; only what LocalUser adds follows.
    c.Interface(ILocalUser::StaticClass());
    c.AddField("m_Friends", &Self::m_Friends, scriptrt::kFieldPrivate);
    c.AddField("m_Authenticated", &Self::m_Authenticated, scriptrt::kFieldPrivate);
    c.AddField("m_Underage", &Self::m_Underage, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_friends>("get_friends");
    c.AddMethod<&Self::get_authenticated>("get_authenticated");
    c.AddMethod<&Self::get_underage>("get_underage");
}

SCRIPTRT_CLASS(Achievement, "VantoEngine.dll", "VantoEngine.SocialPlatforms", "Achievement", scriptrt::ManagedObject)
{
    using Self = Achievement;
    c.Interface(IAchievement::StaticClass());
    c.AddField("m_Completed", &Self::m_Completed, scriptrt::kFieldPrivate);
    c.AddField("m_Hidden", &Self::m_Hidden, scriptrt::kFieldPrivate);
    c.AddField("m_LastReportedDate", &Self::m_LastReportedDate, scriptrt::kFieldPrivate);
    c.AddField("m_ID", &Self::m_ID, scriptrt::kFieldPrivate);
    c.AddField("m_PercentCompleted", &Self::m_PercentCompleted, scriptrt::kFieldPrivate);
    // The three constructors registered here match the chain of Construct overloads, so whichever
    // is used, the fields are written by the longest one.
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(String*, double)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(String*, double, bool, bool, scriptrt::DateTime)>(&Self::Construct)>(
        ".ctor");
    c.AddMethod<&Self::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::get_completed>("get_completed");
    c.AddMethod<&Self::get_hidden>("get_hidden");
    c.AddMethod<&Self::get_lastReportedDate>("get_lastReportedDate");
    c.AddMethod<&Self::get_id>("get_id");
    c.AddMethod<&Self::get_percentCompleted>("get_percentCompleted");
    // The only setter this class registers; the ID, flags and date have getters alone, so through
    // these methods they stay as constructed.
    c.AddMethod<&Self::set_percentCompleted>("set_percentCompleted");
}

SCRIPTRT_CLASS(AchievementDescription, "VantoEngine.dll", "VantoEngine.SocialPlatforms", "AchievementDescription",
               scriptrt::ManagedObject)
{
    using Self = AchievementDescription;
    c.Interface(IAchievementDescription::StaticClass());
    c.AddField("m_Title", &Self::m_Title, scriptrt::kFieldPrivate);
    c.AddField("m_Image", &Self::m_Image, scriptrt::kFieldPrivate);
    c.AddField("m_AchievedDescription", &Self::m_AchievedDescription, scriptrt::kFieldPrivate);
    c.AddField("m_UnachievedDescription", &Self::m_UnachievedDescription, scriptrt::kFieldPrivate);
    c.AddField("m_Hidden", &Self::m_Hidden, scriptrt::kFieldPrivate);
    c.AddField("m_Points", &Self::m_Points, scriptrt::kFieldPrivate);
    c.AddField("m_ID", &Self::m_ID, scriptrt::kFieldPrivate);
    // Construct has a single version here, so no cast is needed. There is no constructor without
    // arguments, unlike UserProfile and Achievement.
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::get_title>("get_title");
    c.AddMethod<&Self::get_image>("get_image");
    c.AddMethod<&Self::get_achievedDescription>("get_achievedDescription");
    c.AddMethod<&Self::get_unachievedDescription>("get_unachievedDescription");
    c.AddMethod<&Self::get_hidden>("get_hidden");
    c.AddMethod<&Self::get_points>("get_points");
    c.AddMethod<&Self::get_id>("get_id");
}

SCRIPTRT_CLASS(Score, "VantoEngine.dll", "VantoEngine.SocialPlatforms", "Score", scriptrt::ManagedObject)
{
    using Self = Score;
    c.Interface(IScore::StaticClass());
    c.AddField("m_Date", &Self::m_Date, scriptrt::kFieldPrivate);
    c.AddField("m_FormattedValue", &Self::m_FormattedValue, scriptrt::kFieldPrivate);
    c.AddField("m_UserID", &Self::m_UserID, scriptrt::kFieldPrivate);
    c.AddField("m_Rank", &Self::m_Rank, scriptrt::kFieldPrivate);
    c.AddField("m_LeaderboardID", &Self::m_LeaderboardID, scriptrt::kFieldPrivate);
    c.AddField("m_Value", &Self::m_Value, scriptrt::kFieldPrivate);
    // Scripts can build a score from a board and value alone or from all six values. No setters
    // are registered, so a changed result is delivered as a new Score, as SetLocalScore does.
    c.AddMethod<static_cast<void (Self::*)(String*, int64_t)>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(String*, int64_t, String*, scriptrt::DateTime, String*, int32_t)>(
        &Self::Construct)>(".ctor");
    c.AddMethod<&Self::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::get_date>("get_date");
    c.AddMethod<&Self::get_formattedValue>("get_formattedValue");
    c.AddMethod<&Self::get_userID>("get_userID");
    c.AddMethod<&Self::get_rank>("get_rank");
    c.AddMethod<&Self::get_leaderboardID>("get_leaderboardID");
    c.AddMethod<&Self::get_value>("get_value");
}

SCRIPTRT_CLASS(Leaderboard, "VantoEngine.dll", "VantoEngine.SocialPlatforms", "Leaderboard", scriptrt::ManagedObject)
{
    using Self = Leaderboard;
    c.Interface(ILeaderboard::StaticClass());
    c.AddField("m_Loading", &Self::m_Loading, scriptrt::kFieldPrivate);
    c.AddField("m_LocalUserScore", &Self::m_LocalUserScore, scriptrt::kFieldPrivate);
    c.AddField("m_MaxRange", &Self::m_MaxRange, scriptrt::kFieldPrivate);
    c.AddField("m_Scores", &Self::m_Scores, scriptrt::kFieldPrivate);
    c.AddField("m_Title", &Self::m_Title, scriptrt::kFieldPrivate);
    c.AddField("m_UserIDs", &Self::m_UserIDs, scriptrt::kFieldPrivate);
    c.AddField("m_ID", &Self::m_ID, scriptrt::kFieldPrivate);
    c.AddField("m_UserScope", &Self::m_UserScope, scriptrt::kFieldPrivate);
    c.AddField("m_Range", &Self::m_Range, scriptrt::kFieldPrivate);
    c.AddField("m_TimeScope", &Self::m_TimeScope, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    // Loading, local score, largest range, scores and title have getters only, because they are
    // results. The ID, scopes, range and user filter describe the query and can also be set.
    // GcLeaderboard writes four of the results straight into the fields.
    c.AddMethod<&Self::get_loading>("get_loading");
    c.AddMethod<&Self::get_localUserScore>("get_localUserScore");
    c.AddMethod<&Self::get_maxRange>("get_maxRange");
    c.AddMethod<&Self::get_scores>("get_scores");
    c.AddMethod<&Self::get_title>("get_title");
    c.AddMethod<&Self::GetUserFilter>("GetUserFilter");
    c.AddMethod<&Self::SetUserFilter>("SetUserFilter");
    c.AddMethod<&Self::get_id>("get_id");
    c.AddMethod<&Self::set_id>("set_id");
    c.AddMethod<&Self::get_userScope>("get_userScope");
    c.AddMethod<&Self::set_userScope>("set_userScope");
    c.AddMethod<&Self::get_range>("get_range");
    c.AddMethod<&Self::set_range>("set_range");
    c.AddMethod<&Self::get_timeScope>("get_timeScope");
    c.AddMethod<&Self::set_timeScope>("set_timeScope");
}
} // namespace VantoEngine::SocialPlatforms

namespace VantoEngine::SocialPlatforms::GameCenter
{
SCRIPTRT_VALUE_TYPE(GcUserProfileData, "VantoEngine.dll", "VantoEngine.SocialPlatforms.GameCenter", "GcUserProfileData")
{
    using Self = GcUserProfileData;
    // The struct carries no state, which is why ToUserProfile has to supply one.
    c.AddField("userName", &Self::userName);
    c.AddField("userID", &Self::userID);
    c.AddField("isFriend", &Self::isFriend);
    c.AddField("image", &Self::image);
    c.AddMethod<&Self::ToUserProfile>("ToUserProfile");
}

SCRIPTRT_VALUE_TYPE(GcAchievementDescriptionData, "VantoEngine.dll", "VantoEngine.SocialPlatforms.GameCenter",
                    "GcAchievementDescriptionData")
{
    using Self = GcAchievementDescriptionData;
    // Each field feeds one argument of ToAchievementDescription, so a field added here also needs
    // a place in that call.
    c.AddField("m_Identifier", &Self::m_Identifier);
    c.AddField("m_Title", &Self::m_Title);
    c.AddField("m_Image", &Self::m_Image);
    c.AddField("m_AchievedDescription", &Self::m_AchievedDescription);
    c.AddField("m_UnachievedDescription", &Self::m_UnachievedDescription);
    c.AddField("m_Hidden", &Self::m_Hidden);
    c.AddField("m_Points", &Self::m_Points);
    c.AddMethod<&Self::ToAchievementDescription>("ToAchievementDescription");
}

SCRIPTRT_VALUE_TYPE(GcAchievementData, "VantoEngine.dll", "VantoEngine.SocialPlatforms.GameCenter", "GcAchievementData")
{
    using Self = GcAchievementData;
    c.AddField("m_Identifier", &Self::m_Identifier);
    c.AddField("m_PercentCompleted", &Self::m_PercentCompleted);
    c.AddField("m_Completed", &Self::m_Completed);
    c.AddField("m_Hidden", &Self::m_Hidden);
    // Holds whole seconds since 1970 and not a DateTime; ToAchievement does the conversion.
    c.AddField("m_LastReportedDate", &Self::m_LastReportedDate);
    c.AddMethod<&Self::ToAchievement>("ToAchievement");
}

SCRIPTRT_VALUE_TYPE(GcScoreData, "VantoEngine.dll", "VantoEngine.SocialPlatforms.GameCenter", "GcScoreData")
{
    using Self = GcScoreData;
    c.AddField("m_Category", &Self::m_Category);
    c.AddField("m_Value", &Self::m_Value);
    // Also seconds since 1970, while Score holds a DateTime, so the two date fields cannot be
    // copied across directly.
    c.AddField("m_Date", &Self::m_Date);
    c.AddField("m_FormattedValue", &Self::m_FormattedValue);
    c.AddField("m_PlayerID", &Self::m_PlayerID);
    c.AddField("m_Rank", &Self::m_Rank);
    c.AddMethod<&Self::ToScore>("ToScore");
}

SCRIPTRT_CLASS(GcLeaderboard, "VantoEngine.dll", "VantoEngine.SocialPlatforms.GameCenter", "GcLeaderboard",
               scriptrt::ManagedObject)
{
    using Self = GcLeaderboard;
    c.Sealed();
    // Registers the class as having a finalizer, so that Finalize can release the native side of a
    // request nobody disposed.
    c.Finalizer();
    c.AddField("m_InternalLeaderboard", &Self::m_InternalLeaderboard, scriptrt::kFieldPrivate);
    c.AddField("m_GenericLeaderboard", &Self::m_GenericLeaderboard, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::Contains>("Contains");
    // The four setters that follow are how results reach the held Leaderboard; each does nothing
    // when no board is held.
    c.AddMethod<&Self::SetScores>("SetScores");
    c.AddMethod<&Self::SetLocalScore>("SetLocalScore");
    c.AddMethod<&Self::SetMaxRange>("SetMaxRange");
    c.AddMethod<&Self::SetTitle>("SetTitle");
    // This method, Loading and Dispose only forward to the native calls, and their registered
    // names match the method names inside the signature texts above.
    c.AddMethod<&Self::Internal_LoadScores>("Internal_LoadScores");
    c.AddMethod<&Self::Loading>("Loading");
    c.AddMethod<&Self::Dispose>("Dispose");
}
} // namespace VantoEngine::SocialPlatforms::GameCenter

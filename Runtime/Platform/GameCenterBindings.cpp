// The natives of the scripting API's Game Center social platform: GameCenterPlatform (static) and
// GcLeaderboard, whose pointer field holds its LeaderboardHolder. Each converts its arguments and
// forwards to the Game Center glue, which answers through the managed callbacks.
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Platform/GameCenter.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
void Internal_Authenticate()
{
    // The first native to ask for the context creates it, which also looks up the kit and stores
    // the scripting domain; later calls get the same object.
    GameCenterAuthenticate(GetGameCenterContext());
}

bool Internal_Authenticated()
{
    return GameCenterIsAuthenticated(GetGameCenterContext());
}

ScriptingString* Internal_UserName()
{
    // The glue returns the name by value, and the managed string is made from that temporary
    // before it is destroyed.
    return ScriptingStringNew(GameCenterGetUserName(GetGameCenterContext()));
}

ScriptingString* Internal_UserID()
{
    return ScriptingStringNew(GameCenterGetUserID(GetGameCenterContext()));
}

bool Internal_Underage()
{
    return GameCenterIsUnderage(GetGameCenterContext());
}

ScriptingObject* Internal_UserImage()
{
    return GameCenterGetUserImage(GetGameCenterContext());
}

void Internal_LoadFriends(ScriptingObject* callback)
{
    // The result is queued, so this returns before the callback has run.
    GameCenterLoadFriends(callback);
}

void Internal_LoadAchievementDescriptions(ScriptingObject* callback)
{
    AchievementWrapperLoadDescriptions(callback);
}

void Internal_LoadAchievements(ScriptingObject* callback)
{
    // Here the result is delivered immediately, so the callback runs before control returns to the
    // script.
    AchievementWrapperLoadAchievements(callback);
}

void Internal_ReportProgress(ICallString identifier, double progress, ScriptingObject* callback)
{
    // The temporary UTF-8 string lives until the end of this statement, so the pointer is valid
    // only during the call. Glue code that needs the identifier later has to copy it.
    AchievementWrapperReportProgress(identifier.ToUTF8().c_str(), progress, callback);
}

void Internal_ReportScore(int64_t score, ICallString leaderboard, ScriptingObject* callback)
{
    GameCenterReportScore(score, leaderboard.ToUTF8().c_str(), callback);
}

void Internal_LoadScores(ICallString leaderboard, ScriptingObject* callback)
{
    GameCenterLoadScores(leaderboard.ToUTF8().c_str(), callback);
}

void Internal_ShowAchievementsUI()
{
    AchievementWrapperShowUI();
}

void Internal_ShowLeaderboardUI()
{
    LeaderboardWrapperShowUI();
}

void Internal_LoadUsers(ScriptingArray* userIdentifiers, ScriptingObject* callback)
{
    GameCenterLoadUsers(userIdentifiers, callback);
}

void Internal_ResetAllAchievements()
{
    // The script passes no callback here; the outcome goes to a fixed method of the platform class
    // through the queue.
    GameCenterResetAllAchievements();
}

void Internal_ShowDefaultAchievementBanner(bool show)
{
    SetShowDefaultAchievementBanner(show);
}

void Internal_ShowSpecificLeaderboardUI(ICallString leaderboard, int32_t timeScope)
{
    LeaderboardWrapperShowUIWithTimeScope(leaderboard.ToUTF8().c_str(), timeScope);
}

// Pairs the names the scripts use with their functions. The casts drop the signatures, so the
// compiler cannot notice a function whose parameters differ from the managed declaration; change
// both together.
const InternalCallEntry kGameCenterPlatformCalls[] = {
    {"Internal_Authenticate", reinterpret_cast<const void*>(&Internal_Authenticate)},
    {"Internal_Authenticated", reinterpret_cast<const void*>(&Internal_Authenticated)},
    {"Internal_UserName", reinterpret_cast<const void*>(&Internal_UserName)},
    {"Internal_UserID", reinterpret_cast<const void*>(&Internal_UserID)},
    {"Internal_Underage", reinterpret_cast<const void*>(&Internal_Underage)},
    {"Internal_UserImage", reinterpret_cast<const void*>(&Internal_UserImage)},
    {"Internal_LoadFriends", reinterpret_cast<const void*>(&Internal_LoadFriends)},
    {"Internal_LoadAchievementDescriptions", reinterpret_cast<const void*>(&Internal_LoadAchievementDescriptions)},
    {"Internal_LoadAchievements", reinterpret_cast<const void*>(&Internal_LoadAchievements)},
    {"Internal_ReportProgress", reinterpret_cast<const void*>(&Internal_ReportProgress)},
    {"Internal_ReportScore", reinterpret_cast<const void*>(&Internal_ReportScore)},
    {"Internal_LoadScores", reinterpret_cast<const void*>(&Internal_LoadScores)},
    {"Internal_ShowAchievementsUI", reinterpret_cast<const void*>(&Internal_ShowAchievementsUI)},
    {"Internal_ShowLeaderboardUI", reinterpret_cast<const void*>(&Internal_ShowLeaderboardUI)},
    {"Internal_LoadUsers", reinterpret_cast<const void*>(&Internal_LoadUsers)},
    {"Internal_ResetAllAchievements", reinterpret_cast<const void*>(&Internal_ResetAllAchievements)},
    {"Internal_ShowDefaultAchievementBanner", reinterpret_cast<const void*>(&Internal_ShowDefaultAchievementBanner)},
    {"Internal_ShowSpecificLeaderboardUI", reinterpret_cast<const void*>(&Internal_ShowSpecificLeaderboardUI)},
};
// A constant at namespace scope, so its constructor runs during static initialisation and no
// explicit registration call is needed here.
const InternalCallRegistrar s_GameCenterPlatformCalls("VantoEngine.SocialPlatforms.GameCenter.GameCenterPlatform",
                                                      kGameCenterPlatformCalls);

// ---- GcLeaderboard ---------------------------------------------------------------------------------------

LeaderboardHolder* HolderOf(ScriptingObject* self)
{
    // Gives null both for a null object and for one whose pointer field is empty, so callers need
    // a single test.
    return self != nullptr ? static_cast<LeaderboardHolder*>(GetScriptingWrapperPointer(self)) : nullptr;
}

// Can be called repeatedly: the pointer field is emptied after the delete, so a second call finds
// no holder and returns at once.
void FreeHolder(ScriptingObject* self)
{
    LeaderboardHolder* holder = HolderOf(self);
    if (holder == nullptr)
        return;
    // The platform side is released while the holder still exists, because the delete ends its
    // lifetime.
    LeaderboardHolderRelease(*holder);
    VantoDelete(holder, kMemDefault);
    // Without this the object would keep pointing at freed memory, and the next Loading or Dispose
    // would use it.
    SetScriptingWrapperPointer(self, nullptr);
}

void Leaderboard_Internal_LoadScores(ScriptingObject* self, ICallString category, int32_t from, int32_t count,
                                     ScriptingArray* userIdentifiers, int32_t playerScope, int32_t timeScope,
                                     ScriptingObject* callback)
{
    // Comes first because the lines below write to the object's pointer field.
    RaiseIfNull(self);
    // A second load replaces the holder; the previous one is freed rather than left behind.
    FreeHolder(self);
    auto* holder = VANTO_NEW(LeaderboardHolder, kMemDefault)();
    // Must precede SetManaged, since Clear sets the owner back to null.
    holder->Clear();
    // Stored before the load begins, so from here on Loading and Dispose can find the holder, and
    // the object is responsible for freeing it.
    SetScriptingWrapperPointer(self, holder);
    // The owner decides how the result is delivered: with it set, LeaderboardLoadScores queues the
    // leaderboard callback; with null it would take the plain-load branch and deliver a score
    // array at once.
    holder->SetManaged(self);
    LeaderboardLoadScores(*holder, userIdentifiers, category.ToUTF8().c_str(), from, count, playerScope, timeScope,
                          callback);
}

bool Leaderboard_Loading(ScriptingObject* self)
{
    // Without a holder nothing is loading.
    LeaderboardHolder* holder = HolderOf(self);
    // The null test has to stay on the left, as it keeps the holder from being dereferenced before
    // the first load or after Dispose.
    return holder != nullptr && LeaderboardHolderIsLoading(*holder);
}

void Leaderboard_Dispose(ScriptingObject* self)
{
    // Does nothing for an object that loaded no scores or was disposed before.
    FreeHolder(self);
}

// The names on the left are the managed ones and need not match the C++ names: "Loading" leads to
// Leaderboard_Loading.
const InternalCallEntry kGcLeaderboardCalls[] = {
    {"Internal_LoadScores", reinterpret_cast<const void*>(&Leaderboard_Internal_LoadScores)},
    {"Loading", reinterpret_cast<const void*>(&Leaderboard_Loading)},
    {"Dispose", reinterpret_cast<const void*>(&Leaderboard_Dispose)},
};
// "Internal_LoadScores" appears in both tables with different signatures; the class name given
// here tells the two apart.
const InternalCallRegistrar s_GcLeaderboardCalls("VantoEngine.SocialPlatforms.GameCenter.GcLeaderboard",
                                                 kGcLeaderboardCalls);
} // namespace

#pragma once

// VantoEngine.SocialPlatforms.GameCenter.GameCenterPlatform: the scripting side of Game Center. Requests
// go to the native glue with the script's callback as an opaque object; the glue answers asynchronously
// by calling the static methods below by name, possibly from a platform thread it attached. All state is
// static and unlocked: two loads of one kind in flight at once share the same array.

#include <cstdint>

#include "ScriptingAPI/Platform/SocialPlatforms.h"

namespace VantoEngine::SocialPlatforms::GameCenter
{
class GameCenterPlatform final : public scriptrt::ManagedObject, public ISocialPlatform
{
    SCRIPTRT_MANAGED_CLASS(GameCenterPlatform)
public:
    static GameCenterPlatform* New();

    // ---- Requests --------------------------------------------------------------------------------------
    // The one local user, made on first read; filled in when the player authenticated elsewhere.
    LocalUser* get_localUser();
    void Authenticate(LocalUser* user, BoolCallback* callback);
    void Authenticate(LocalUser* user, BoolStringCallback* callback);
    void LoadFriends(LocalUser* user, BoolCallback* callback);
    void LoadUsers(scriptrt::TypedArray<scriptrt::String*>* userIDs, ResultsCallback* callback);
    void LoadAchievementDescriptions(ResultsCallback* callback);
    void LoadAchievements(ResultsCallback* callback);
    void ReportProgress(scriptrt::String* id, double progress, BoolCallback* callback);
    void ReportScore(int64_t score, scriptrt::String* board, BoolCallback* callback);
    void LoadScores(scriptrt::String* category, ResultsCallback* callback);
    // The board must be a Leaderboard (InvalidCastException otherwise); every call adds a request.
    void LoadScores(scriptrt::ManagedObject* board, BoolCallback* callback);
    // The state of the oldest request made for the board.
    bool GetLoading(scriptrt::ManagedObject* board);
    void ShowAchievementsUI();
    void ShowLeaderboardUI();
    static void ShowLeaderboardUI(scriptrt::String* leaderboardID, TimeScope timeScope);
    static void ShowDefaultAchievementBanner(bool value);
    static void ResetAllAchievements(BoolCallback* callback);
    Leaderboard* CreateLeaderboard();
    Achievement* CreateAchievement();

    // ---- Called by the native side by name ---------------------------------------------------------------
    static void AuthenticateCallbackWrapper(int32_t result, scriptrt::String* error);
    static void PopulateLocalUser();
    static void ClearAchievementDescriptions(int32_t size);
    static void SetAchievementDescription(GcAchievementDescriptionData data, int32_t index);
    static void SetAchievementDescriptionImage(Texture2D* texture, int32_t index);
    static void TriggerAchievementDescriptionCallback(scriptrt::ManagedObject* callback);
    static void ClearFriends(int32_t size);
    static void SetFriends(GcUserProfileData data, int32_t index);
    static void SetFriendImage(Texture2D* texture, int32_t index);
    static void TriggerFriendsCallbackWrapper(scriptrt::ManagedObject* callback, int32_t result);
    static void ClearUsers(int32_t size);
    static void SetUser(GcUserProfileData data, int32_t index);
    static void SetUserImage(Texture2D* texture, int32_t index);
    static void TriggerUsersCallbackWrapper(scriptrt::ManagedObject* callback);
    static void AchievementCallbackWrapper(scriptrt::ManagedObject* callback,
                                           scriptrt::TypedArray<GcAchievementData>* result);
    static void ProgressCallbackWrapper(scriptrt::ManagedObject* callback, bool success);
    static void ScoreCallbackWrapper(scriptrt::ManagedObject* callback, bool success);
    static void LeaderboardCallbackWrapper(scriptrt::ManagedObject* callback, bool success);
    static void ScoreLoaderCallbackWrapper(scriptrt::ManagedObject* callback,
                                           scriptrt::TypedArray<GcScoreData>* result);
    static void TriggerResetAchievementCallback(bool result);
    // `array` is the address of the array reference; an index outside it logs twice and stores nothing.
    static void SafeSetUserImage(scriptrt::Array** array, Texture2D* texture, int32_t index);
    static void SafeClearArray(scriptrt::Array** array, int32_t size);

    // Static fields, in order.
    static BoolStringCallback* s_AuthenticateCallback;
    static scriptrt::Array* s_AchievementDescriptions; // of AchievementDescription
    static scriptrt::Array* s_Friends;                 // of UserProfile
    static scriptrt::Array* s_Users;                   // of UserProfile
    static BoolCallback* s_ResetAchievementsCallback;
    static LocalUser* s_LocalUser;
    static scriptrt::List<GcLeaderboard*>* s_Leaderboards;

    // Tests: the state the class initialiser leaves.
    static void ResetStaticState();

private:
    bool VerifyAuthentication();
};
} // namespace VantoEngine::SocialPlatforms::GameCenter

#pragma once

// The glue between the scripting API's Game Center platform (the managed GameCenterPlatform and
// its GcLeaderboard) and the platform's game-services kit. Results go back to the managed side by
// calling GameCenterPlatform's static methods by name: at once ("now") or through a queue that the
// player loop drains one entry per frame on the main thread.
//
// The kit is looked up at run time (Shims/OS/GameKit.h). Where it is missing, as on this system,
// authentication answers "GameCenter is not supported", the queries answer empty values and every
// loader delivers an empty result through the same callbacks.

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Scripting/ScriptingObject.h"

struct GameCenterContext
{
    bool available = false; // the kit's local-player class exists
    ScriptingGCHandle userImage = kScriptingGCHandleNone;
};

// Made on first use, lives for the process.
GameCenterContext& GetGameCenterContext();

void GameCenterAuthenticate(GameCenterContext& context);
bool GameCenterIsAuthenticated(const GameCenterContext& context);
EngineString GameCenterGetUserName(const GameCenterContext& context);
EngineString GameCenterGetUserID(const GameCenterContext& context);
bool GameCenterIsUnderage(const GameCenterContext& context);
// The cached image while authenticated, else a new default image that becomes the cached one. Null
// while the engine has no texture class to make one with.
ScriptingObject* GameCenterGetUserImage(GameCenterContext& context);

// Loaders: `callback` is the managed callback object, held by a strong GC handle until its result
// has been delivered.
void GameCenterLoadFriends(ScriptingObject* callback);
void GameCenterLoadUsers(ScriptingArray* playerIdentifiers, ScriptingObject* callback);
void AchievementWrapperLoadDescriptions(ScriptingObject* callback);
void AchievementWrapperLoadAchievements(ScriptingObject* callback);
void AchievementWrapperReportProgress(const char* identifier, double progress, ScriptingObject* callback);
void AchievementWrapperShowUI();
void GameCenterResetAllAchievements();
void SetShowDefaultAchievementBanner(bool show);
bool GetShowDefaultAchievementBanner();
void GameCenterReportScore(int64_t score, const char* leaderboardIdentifier, ScriptingObject* callback);
void GameCenterLoadScores(const char* leaderboardIdentifier, ScriptingObject* callback);
void LeaderboardWrapperShowUI();
void LeaderboardWrapperShowUIWithTimeScope(const char* leaderboardIdentifier, int32_t timeScope);

// One per managed GcLeaderboard that loaded scores; owned by that object (its pointer field).
struct LeaderboardHolder
{
    bool hasPlatformLeaderboard = false; // never true without the kit
    bool platformLeaderboardLoading = false;
    // The owner itself: the holder lives no longer than its managed object, so no handle (a strong
    // one would keep the owner alive through its own field).
    ScriptingObject* managed = nullptr;

    void Clear();
    void SetManaged(ScriptingObject* leaderboard) { managed = leaderboard; }
};
void LeaderboardLoadScores(LeaderboardHolder& holder, ScriptingArray* playerIdentifiers, const char* identifier,
                           int32_t from, int32_t count, int32_t playerScope, int32_t timeScope,
                           ScriptingObject* callback);
bool LeaderboardHolderIsLoading(const LeaderboardHolder& holder);
void LeaderboardHolderRelease(LeaderboardHolder& holder);

// ---- Delivery ---------------------------------------------------------------------------------------
// The arguments of one managed call: 32-bit integers and managed objects, at most 12.
class GameCenterCallbackArguments
{
public:
    static constexpr size_t kMaxArguments = 12;

    GameCenterCallbackArguments() = default;
    GameCenterCallbackArguments(const GameCenterCallbackArguments&) = delete;
    GameCenterCallbackArguments& operator=(const GameCenterCallbackArguments&) = delete;
    GameCenterCallbackArguments(GameCenterCallbackArguments&& other) noexcept;
    GameCenterCallbackArguments& operator=(GameCenterCallbackArguments&& other) noexcept;
    // Frees the handles of the object arguments.
    ~GameCenterCallbackArguments();

    GameCenterCallbackArguments& AddInt(int32_t value);
    // Held by a strong GC handle while the arguments wait in engine memory.
    GameCenterCallbackArguments& AddObject(ScriptingObject* object);

    size_t Count() const { return m_Count; }
    // Pointers as the runtime's invoke takes them: to the integer, or the object itself.
    void Fill(void** arguments);

private:
    struct Argument
    {
        bool isObject = false;
        int32_t value = 0;
        ScriptingGCHandle handle = kScriptingGCHandleNone;
    };
    Argument m_Arguments[kMaxArguments];
    size_t m_Count = 0;
};

// Calls the named static method of GameCenterPlatform now, attaching a thread that is not the main
// thread to the scripting runtime for the call, then frees `handleToFree`.
void InvokeGameCenterCallback(const char* methodName, GameCenterCallbackArguments& arguments,
                              ScriptingGCHandle handleToFree);
// Appends the call to the queue (any thread).
void QueueGameCenterCallback(const char* methodName, GameCenterCallbackArguments arguments,
                             ScriptingGCHandle handleToFree);
// The player loop's late slot: delivers the oldest queued call, at most one per frame. The entry is
// taken off under the queue's lock and called after it is released, so a callback may queue again.
void DrainGameCenterCallbackQueue();
size_t GetGameCenterCallbackQueueLength();
// Drops every queued call and frees its handles (tests).
void ClearGameCenterCallbackQueue();

// Counts the completions of one load request (the photos of one player list, the images of one set
// of achievement descriptions). Each request has its own, so two loads running at once never share
// a count.
class GameCenterLoadCounter
{
public:
    explicit GameCenterLoadCounter(int32_t total) : m_Remaining(total) {}
    // True for exactly the completion that finishes the request.
    bool CompleteOne() { return m_Remaining.fetch_sub(1, std::memory_order_acq_rel) == 1; }

private:
    std::atomic<int32_t> m_Remaining;
};

/*
 * Answers the game-services calls and carries their results to static methods of the managed
 * GameCenterPlatform. A call collects its arguments in a GameCenterCallbackArguments, which keeps
 * objects behind GC handles, then either invokes the method before returning or appends it to the
 * queue shared through State(). DrainGameCenterCallbackQueue takes entries from the front and
 * passes them to the same InvokeGameCenterCallback that immediate deliveries use. A loader's
 * callback object is held twice on the way: by the argument list, which frees its handle on
 * destruction, and by a separate handle that the invocation or a queue clear has to free.
 */
#include "Runtime/Platform/GameCenter.h"

#include <deque>
#include <mutex>
#include <utility>

#include "Runtime/Core/Threads/ThreadId.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingThreads.h"
#include "Shims/OS/GameKit.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
constexpr const char* kEngineAssembly = "VantoEngine.dll";
constexpr const char* kGameCenterNamespace = "VantoEngine.SocialPlatforms.GameCenter";

// The kit's classes, looked up once.
struct GameKitClasses
{
    bool loaded = false;
    bool localPlayer = false;
    bool achievement = false;
    bool achievementDescription = false;
    bool score = false;
    bool leaderboard = false;
};

// The static's initialiser runs once, even when several threads arrive together, so the bundle is
// loaded at most once and later callers read the same flags.
const GameKitClasses& LoadGameKit()
{
    static const GameKitClasses s_Classes = []
    {
        GameKitClasses classes;
        classes.loaded = osshim::LoadFrameworkBundle(osshim::kGameKitBundlePath);
        // The class lookups are made only after the bundle has loaded; otherwise the flags keep
        // their false defaults.
        if (classes.loaded)
        {
            classes.localPlayer = osshim::FrameworkClassExists("GKLocalPlayer");
            classes.achievement = osshim::FrameworkClassExists("GKAchievement");
            classes.achievementDescription = osshim::FrameworkClassExists("GKAchievementDescription");
            classes.score = osshim::FrameworkClassExists("GKScore");
            classes.leaderboard = osshim::FrameworkClassExists("GKLeaderboard");
        }
        return classes;
    }();
    return s_Classes;
}

// One waiting call. The arguments free their own handles when destroyed, but handleToFree is a
// plain value without a destructor, so whoever removes an entry must free it explicitly.
struct QueuedCallback
{
    // Only the pointer is kept, so the name must stay valid until the entry is delivered or
    // dropped. The callers here pass string literals.
    const char* methodName;
    GameCenterCallbackArguments arguments;
    ScriptingGCHandle handleToFree;
};

struct GameCenterState
{
    // Guards the queue alone; the two atomics below are read and written without it.
    std::mutex queueMutex;
    std::deque<QueuedCallback> queue;
    std::atomic<bool> showCompletionBanner{false};
    // Filled in when the context is first made, and read when a thread other than the main one has
    // to attach for a delivery.
    std::atomic<scriptrt::Domain*> domain{nullptr};
};

// A function-local static is built on first use, so the state is ready even for a caller that runs
// during static initialisation.
GameCenterState& State()
{
    static GameCenterState s_State;
    return s_State;
}

ScriptingClass* GameCenterClass(const char* name)
{
    return FindScriptingClass(kEngineAssembly, kGameCenterNamespace, name);
}

// An empty managed array of one of the record classes; null when the class is missing.
ScriptingArray* EmptyRecordArray(const char* recordClass)
{
    ScriptingClass* klass = GameCenterClass(recordClass);
    if (klass == nullptr)
        return nullptr;
    // The element size comes from the class itself, so the array has the right layout for its
    // record type even with length 0.
    return CreateScriptingArray(klass, ScriptingClassArrayElementSize(klass), 0);
}

// Delivers `methodName` (callback[, extra]) now and releases the callback's handle.
void DeliverNow(const char* methodName, ScriptingObject* callback, GameCenterCallbackArguments arguments)
{
    // InvokeGameCenterCallback frees this new handle on every path, so nothing is left to release
    // here. The argument list goes out of scope after the call and frees its own handles.
    InvokeGameCenterCallback(methodName, arguments, ScriptingGCHandleNew(callback));
}

void QueueWithCallback(const char* methodName, ScriptingObject* callback, GameCenterCallbackArguments arguments)
{
    // This second handle travels with the queue entry and keeps the callback alive until the entry
    // is delivered or cleared, independently of the argument list's handle.
    QueueGameCenterCallback(methodName, std::move(arguments), ScriptingGCHandleNew(callback));
}
} // namespace

// ---- Arguments ---------------------------------------------------------------------------------------------

GameCenterCallbackArguments::GameCenterCallbackArguments(GameCenterCallbackArguments&& other) noexcept
{
    *this = std::move(other);
}

GameCenterCallbackArguments& GameCenterCallbackArguments::operator=(GameCenterCallbackArguments&& other) noexcept
{
    // Without this test a self-assignment would free the handles in the loop below and then keep
    // the freed values.
    if (this == &other)
        return *this;
    // The old arguments are owned by this object, so their handles must go before the slots are
    // overwritten.
    for (size_t i = 0; i < m_Count; ++i)
        ScriptingGCHandleFree(m_Arguments[i].handle);
    m_Count = other.m_Count;
    for (size_t i = 0; i < m_Count; ++i)
    {
        m_Arguments[i] = other.m_Arguments[i];
        // Ownership moves with the handle. Clearing it here and zeroing the count below keeps the
        // source's destructor from freeing a handle that now belongs to this object.
        other.m_Arguments[i].handle = kScriptingGCHandleNone;
    }
    other.m_Count = 0;
    return *this;
}

GameCenterCallbackArguments::~GameCenterCallbackArguments()
{
    for (size_t i = 0; i < m_Count; ++i)
        ScriptingGCHandleFree(m_Arguments[i].handle);
}

GameCenterCallbackArguments& GameCenterCallbackArguments::AddInt(int32_t value)
{
    // With 12 arguments stored, a further one is not added and the count stays at 12, so the fixed
    // array is not overrun.
    if (m_Count < kMaxArguments)
    {
        m_Arguments[m_Count] = Argument{false, value, kScriptingGCHandleNone};
        ++m_Count;
    }
    return *this;
}

GameCenterCallbackArguments& GameCenterCallbackArguments::AddObject(ScriptingObject* object)
{
    if (m_Count < kMaxArguments)
    {
        // The object is stored as a handle and not as a raw pointer, because a queued entry waits
        // in memory that the garbage collector is not told about.
        m_Arguments[m_Count] = Argument{true, 0, ScriptingGCHandleNew(object)};
        ++m_Count;
    }
    return *this;
}

// The array needs room for Count() pointers. Integer entries point into this object's own storage,
// so it must neither move nor be destroyed before the invoke has finished. Objects are resolved
// from their handles here, just before the call.
void GameCenterCallbackArguments::Fill(void** arguments)
{
    for (size_t i = 0; i < m_Count; ++i)
        arguments[i] = m_Arguments[i].isObject ? static_cast<void*>(ScriptingGCHandleGetTarget(m_Arguments[i].handle))
                                               : static_cast<void*>(&m_Arguments[i].value);
}

// ---- Delivery ------------------------------------------------------------------------------------------------

void InvokeGameCenterCallback(const char* methodName, GameCenterCallbackArguments& arguments,
                              ScriptingGCHandle handleToFree)
{
    // The main thread is taken to be attached already, so it is neither attached nor, further
    // down, detached.
    const bool attach = !CurrentThread::IsMainThread();
    scriptrt::Domain* domain = State().domain.load();
    // The stored domain is null until GetGameCenterContext has run once; a delivery made before
    // that asks for the domain directly.
    if (attach && domain == nullptr)
        domain = ScriptingDomainGet();
    if (!attach || AttachCurrentThreadToScripting(domain) != nullptr)
    {
        ScriptingClass* platform = GameCenterClass("GameCenterPlatform");
        // The lookup uses the name and the argument count together. With a callback and one
        // integer added, Count() is 2 and only a method with two parameters matches. Adding or
        // removing an argument therefore changes which method is found, and without a match the
        // call is skipped.
        ScriptingMethod method =
            platform != nullptr
                ? ScriptingClassGetMethodByName(platform, methodName, static_cast<int>(arguments.Count()))
                : ScriptingMethod();
        if (!method.IsNull())
        {
            // Sized for the maximum, so Fill cannot write past the end whatever the count is.
            void* values[GameCenterCallbackArguments::kMaxArguments] = {};
            arguments.Fill(values);
            // The managed wrappers catch what the game's callbacks raise; anything left is dropped so
            // that one failing callback does not stop the others.
            ScriptingObject* exception = nullptr;
            scriptrt::RuntimeInvoke(method.method, nullptr, values, &exception);
        }
        // Reached only after a successful attach, so attach and detach stay paired.
        if (attach)
            DetachCurrentThreadFromScripting();
    }
    // Placed outside the branches so that the handle is freed even when the attach fails or the
    // class or method is not found. The argument handles are not touched; they go with the
    // caller's argument object.
    ScriptingGCHandleFree(handleToFree);
}

// Taking the arguments by value passes their handles to the queue, so the caller's moved-from list
// frees nothing when it is destroyed.
void QueueGameCenterCallback(const char* methodName, GameCenterCallbackArguments arguments,
                             ScriptingGCHandle handleToFree)
{
    GameCenterState& state = State();
    std::lock_guard<std::mutex> lock(state.queueMutex);
    state.queue.push_back(QueuedCallback{methodName, std::move(arguments), handleToFree});
}

void DrainGameCenterCallbackQueue()
{
    GameCenterState& state = State();
    // Declared outside the locked block so that the entry outlives the lock.
    QueuedCallback entry{nullptr, {}, kScriptingGCHandleNone};
    {
        std::lock_guard<std::mutex> lock(state.queueMutex);
        if (state.queue.empty())
            return;
        // Moving leaves the front entry with an argument count of 0, so pop_front destroys it
        // without freeing the handles now held by `entry`.
        entry = std::move(state.queue.front());
        state.queue.pop_front();
    }
    // Only one entry is delivered per call: with three waiting, the third goes out on the third
    // drain, and anything this callback queues goes behind them.
    InvokeGameCenterCallback(entry.methodName, entry.arguments, entry.handleToFree);
}

size_t GetGameCenterCallbackQueueLength()
{
    GameCenterState& state = State();
    std::lock_guard<std::mutex> lock(state.queueMutex);
    return state.queue.size();
}

void ClearGameCenterCallbackQueue()
{
    std::deque<QueuedCallback> dropped;
    {
        GameCenterState& state = State();
        std::lock_guard<std::mutex> lock(state.queueMutex);
        // The swap empties the shared queue in one step, so the handles are freed after the lock
        // is released. The loop frees the separate handles; the argument handles go when `dropped`
        // is destroyed.
        dropped.swap(state.queue);
    }
    for (QueuedCallback& entry : dropped)
        ScriptingGCHandleFree(entry.handleToFree);
}

// ---- Context and local player --------------------------------------------------------------------------------

GameCenterContext& GetGameCenterContext()
{
    static GameCenterContext s_Context = []
    {
        GameCenterContext context;
        context.available = LoadGameKit().localPlayer;
        // Remembered together with the context, so that later deliveries from other threads have a
        // domain to attach to.
        State().domain.store(ScriptingDomainGet());
        return context;
    }();
    return s_Context;
}

void GameCenterAuthenticate(GameCenterContext& context)
{
    if (!context.available)
    {
        GameCenterCallbackArguments arguments;
        // The method is looked up with two parameters, an integer and the message. No callback
        // object is involved, so there is no extra handle to free, and the answer has arrived
        // before this function returns.
        arguments.AddInt(0).AddObject(CreateScriptingStringFromCString("GameCenter is not supported"));
        InvokeGameCenterCallback("AuthenticateCallbackWrapper", arguments, kScriptingGCHandleNone);
        return;
    }
    // With the kit present the local player's sign-in would run here; no such kit exists on this system.
}

bool GameCenterIsAuthenticated(const GameCenterContext&)
{
    return false;
}

EngineString GameCenterGetUserName(const GameCenterContext&)
{
    return EngineString();
}

EngineString GameCenterGetUserID(const GameCenterContext&)
{
    return EngineString();
}

bool GameCenterIsUnderage(const GameCenterContext&)
{
    return false;
}

ScriptingObject* GameCenterGetUserImage(GameCenterContext& context)
{
    if (GameCenterIsAuthenticated(context) && context.userImage != kScriptingGCHandleNone)
        return ScriptingGCHandleGetTarget(context.userImage);
    // A new default image (76 by 76) would be made and cached here; there is no texture class yet.
    return nullptr;
}

// ---- Players ----------------------------------------------------------------------------------------------------

void GameCenterLoadFriends(ScriptingObject* callback)
{
    // No players to process: the user block runs at once and queues the trigger.
    GameCenterCallbackArguments arguments;
    arguments.AddObject(callback).AddInt(1);
    // AddObject made its own handle for the callback, so QueueWithCallback adds a second one; both
    // last until the entry has been handled.
    QueueWithCallback("TriggerFriendsCallbackWrapper", callback, std::move(arguments));
}

void GameCenterLoadUsers(ScriptingArray*, ScriptingObject* callback)
{
    GameCenterCallbackArguments arguments;
    arguments.AddObject(callback);
    // The identifiers are not read. The callback is the sole argument, so a method with one
    // parameter is looked up.
    QueueWithCallback("TriggerUsersCallbackWrapper", callback, std::move(arguments));
}

// ---- Achievements -------------------------------------------------------------------------------------------------

void AchievementWrapperLoadDescriptions(ScriptingObject* callback)
{
    // Zero descriptions: the list is cleared now and the trigger queued at once.
    GameCenterCallbackArguments clear;
    clear.AddInt(0);
    // Invoked directly and not queued, so the clearing is over before the trigger enters the queue
    // and cannot be overtaken by it.
    InvokeGameCenterCallback("ClearAchievementDescriptions", clear, kScriptingGCHandleNone);
    GameCenterCallbackArguments arguments;
    arguments.AddObject(callback);
    QueueWithCallback("TriggerAchievementDescriptionCallback", callback, std::move(arguments));
}

void AchievementWrapperLoadAchievements(ScriptingObject* callback)
{
    GameCenterCallbackArguments arguments;
    arguments.AddObject(callback).AddObject(EmptyRecordArray("GcAchievementData"));
    // The managed wrapper runs inside this call, so the callback may fire before the script's load
    // request has returned.
    DeliverNow("AchievementCallbackWrapper", callback, std::move(arguments));
}

void AchievementWrapperReportProgress(const char*, double, ScriptingObject* callback)
{
    // The achievements cannot be loaded to build the cache, so the report fails.
    GameCenterCallbackArguments arguments;
    arguments.AddObject(callback).AddInt(0);
    QueueWithCallback("ProgressCallbackWrapper", callback, std::move(arguments));
}

void AchievementWrapperShowUI()
{
    // No achievements screen exists without the kit.
}

void GameCenterResetAllAchievements()
{
    GameCenterCallbackArguments arguments;
    arguments.AddInt(0);
    // There is no callback object to hold, and the single argument is an integer, so this entry
    // owns no handles.
    QueueGameCenterCallback("TriggerResetAchievementCallback", std::move(arguments), kScriptingGCHandleNone);
}

void SetShowDefaultAchievementBanner(bool show)
{
    // Atomic, so setting and reading the flag need no lock.
    State().showCompletionBanner.store(show);
}

bool GetShowDefaultAchievementBanner()
{
    return State().showCompletionBanner.load();
}

// ---- Scores and leaderboards ---------------------------------------------------------------------------------------

void GameCenterReportScore(int64_t, const char*, ScriptingObject* callback)
{
    GameCenterCallbackArguments arguments;
    arguments.AddObject(callback).AddInt(0);
    // Score and leaderboard do not affect the result; the failure arrives with a later drain, not
    // during this call.
    QueueWithCallback("ScoreCallbackWrapper", callback, std::move(arguments));
}

void GameCenterLoadScores(const char*, ScriptingObject* callback)
{
    GameCenterCallbackArguments arguments;
    arguments.AddObject(callback).AddObject(EmptyRecordArray("GcScoreData"));
    DeliverNow("ScoreLoaderCallbackWrapper", callback, std::move(arguments));
}

void LeaderboardWrapperShowUI()
{
    // No leaderboard screen exists without the kit.
}

void LeaderboardWrapperShowUIWithTimeScope(const char*, int32_t) {}

// Resets the owner as well as the flags, so SetManaged has to come after it.
void LeaderboardHolder::Clear()
{
    hasPlatformLeaderboard = false;
    platformLeaderboardLoading = false;
    managed = nullptr;
}

// Of the parameters only the holder's owner and the callback are used. The loading flags stay as
// they are, so a holder that was just cleared does not report itself as loading afterwards.
void LeaderboardLoadScores(LeaderboardHolder& holder, ScriptingArray*, const char*, int32_t, int32_t, int32_t, int32_t,
                           ScriptingObject* callback)
{
    // The load fails at once: for a GcLeaderboard the failure is queued, for a plain load the empty
    // score array goes back now.
    if (holder.managed != nullptr)
    {
        GameCenterCallbackArguments arguments;
        arguments.AddObject(callback).AddInt(0);
        QueueWithCallback("LeaderboardCallbackWrapper", callback, std::move(arguments));
        return;
    }
    GameCenterCallbackArguments arguments;
    arguments.AddObject(callback).AddObject(EmptyRecordArray("GcScoreData"));
    // Unlike the queued branch above, this one calls back before returning, and through a
    // different managed method.
    DeliverNow("ScoreLoaderCallbackWrapper", callback, std::move(arguments));
}

bool LeaderboardHolderIsLoading(const LeaderboardHolder& holder)
{
    // Both flags must be set; a loading flag without a platform leaderboard does not count.
    return holder.hasPlatformLeaderboard && holder.platformLeaderboardLoading;
}

// Leaves `managed` as it is, unlike Clear, because it only ends the platform side.
void LeaderboardHolderRelease(LeaderboardHolder& holder)
{
    holder.hasPlatformLeaderboard = false;
    holder.platformLeaderboardLoading = false;
}

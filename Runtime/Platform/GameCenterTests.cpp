#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Threads/ThreadId.h"
#include "Runtime/Platform/GameCenter.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingThreads.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace gamecentertests
{
// What the managed Game Center platform heard, in order, and whether every call came on the main thread.
std::vector<std::string> g_GameCenterCalls;
bool g_GameCenterCallsOffMainThread = false;

std::string GameCenterObjectText(scriptrt::ManagedObject* object)
{
    if (object == nullptr)
        return "null";
    const scriptrt::Class* klass = scriptrt::ObjectGetClass(object);
    if (klass == scriptrt::ClassFor<scriptrt::String*>())
        return scriptrt::StringToUTF8(static_cast<scriptrt::String*>(object));
    if (klass->elementClass != nullptr)
        return klass->elementClass->name + "[" + std::to_string(static_cast<scriptrt::Array*>(object)->Length()) + "]";
    return klass->name;
}

void RecordGameCenterCall(std::string call)
{
    if (!CurrentThread::IsMainThread())
        g_GameCenterCallsOffMainThread = true;
    g_GameCenterCalls.push_back(std::move(call));
}

using Object = scriptrt::ManagedObject*;

// The scripting API's GameCenterPlatform: the static methods the glue calls back, and its natives.
class GameCenterPlatform : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GameCenterPlatform)
public:
    static void AuthenticateCallbackWrapper(int32_t result, scriptrt::String* error)
    {
        RecordGameCenterCall("AuthenticateCallbackWrapper(" + std::to_string(result) + ", " +
                             GameCenterObjectText(error) + ")");
    }
    static void TriggerFriendsCallbackWrapper(Object callback, int32_t result)
    {
        RecordGameCenterCall("TriggerFriendsCallbackWrapper(" + GameCenterObjectText(callback) + ", " +
                             std::to_string(result) + ")");
    }
    static void TriggerUsersCallbackWrapper(Object callback)
    {
        RecordGameCenterCall("TriggerUsersCallbackWrapper(" + GameCenterObjectText(callback) + ")");
    }
    static void ClearAchievementDescriptions(int32_t count)
    {
        RecordGameCenterCall("ClearAchievementDescriptions(" + std::to_string(count) + ")");
    }
    static void TriggerAchievementDescriptionCallback(Object callback)
    {
        RecordGameCenterCall("TriggerAchievementDescriptionCallback(" + GameCenterObjectText(callback) + ")");
    }
    static void AchievementCallbackWrapper(Object callback, Object achievements)
    {
        RecordGameCenterCall("AchievementCallbackWrapper(" + GameCenterObjectText(callback) + ", " +
                             GameCenterObjectText(achievements) + ")");
    }
    static void ProgressCallbackWrapper(Object callback, int32_t success)
    {
        RecordGameCenterCall("ProgressCallbackWrapper(" + GameCenterObjectText(callback) + ", " +
                             std::to_string(success) + ")");
    }
    static void TriggerResetAchievementCallback(int32_t success)
    {
        // 7 asks to queue another result from inside the delivery.
        if (success == 7)
        {
            GameCenterCallbackArguments arguments;
            arguments.AddInt(8);
            QueueGameCenterCallback("TriggerResetAchievementCallback", std::move(arguments), kScriptingGCHandleNone);
        }
        RecordGameCenterCall("TriggerResetAchievementCallback(" + std::to_string(success) + ")");
    }
    static void ScoreCallbackWrapper(Object callback, int32_t success)
    {
        RecordGameCenterCall("ScoreCallbackWrapper(" + GameCenterObjectText(callback) + ", " + std::to_string(success) +
                             ")");
    }
    static void ScoreLoaderCallbackWrapper(Object callback, Object scores)
    {
        RecordGameCenterCall("ScoreLoaderCallbackWrapper(" + GameCenterObjectText(callback) + ", " +
                             GameCenterObjectText(scores) + ")");
    }
    static void LeaderboardCallbackWrapper(Object callback, int32_t success)
    {
        RecordGameCenterCall("LeaderboardCallbackWrapper(" + GameCenterObjectText(callback) + ", " +
                             std::to_string(success) + ")");
    }
};

class GcLeaderboard : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GcLeaderboard)
public:
    void* internalLeaderboard = nullptr;
};
class GcAchievementData : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GcAchievementData)
};
class GcScoreData : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GcScoreData)
};
} // namespace gamecentertests
using gamecentertests::GameCenterPlatform;
using gamecentertests::GcAchievementData;
using gamecentertests::GcLeaderboard;
using gamecentertests::GcScoreData;

#define GAMECENTER_NATIVE(name) "VantoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::" name
SCRIPTRT_CLASS(GameCenterPlatform, "VantoEngine.dll", "VantoEngine.SocialPlatforms.GameCenter", "GameCenterPlatform",
               ManagedObject)
{
    using gamecentertests::Object;
    constexpr uint32_t kStatic = scriptrt::kMethodPublic | scriptrt::kMethodStatic;
    c.AddMethod<&GameCenterPlatform::AuthenticateCallbackWrapper>("AuthenticateCallbackWrapper");
    c.AddMethod<&GameCenterPlatform::TriggerFriendsCallbackWrapper>("TriggerFriendsCallbackWrapper");
    c.AddMethod<&GameCenterPlatform::TriggerUsersCallbackWrapper>("TriggerUsersCallbackWrapper");
    c.AddMethod<&GameCenterPlatform::ClearAchievementDescriptions>("ClearAchievementDescriptions");
    c.AddMethod<&GameCenterPlatform::TriggerAchievementDescriptionCallback>("TriggerAchievementDescriptionCallback");
    c.AddMethod<&GameCenterPlatform::AchievementCallbackWrapper>("AchievementCallbackWrapper");
    c.AddMethod<&GameCenterPlatform::ProgressCallbackWrapper>("ProgressCallbackWrapper");
    c.AddMethod<&GameCenterPlatform::TriggerResetAchievementCallback>("TriggerResetAchievementCallback");
    c.AddMethod<&GameCenterPlatform::ScoreCallbackWrapper>("ScoreCallbackWrapper");
    c.AddMethod<&GameCenterPlatform::ScoreLoaderCallbackWrapper>("ScoreLoaderCallbackWrapper");
    c.AddMethod<&GameCenterPlatform::LeaderboardCallbackWrapper>("LeaderboardCallbackWrapper");

    c.AddInternalCall<void (*)()>("Internal_Authenticate", GAMECENTER_NATIVE("Internal_Authenticate()"), kStatic);
    c.AddInternalCall<bool (*)()>("Internal_Authenticated", GAMECENTER_NATIVE("Internal_Authenticated()"), kStatic);
    c.AddInternalCall<bool (*)()>("Internal_Underage", GAMECENTER_NATIVE("Internal_Underage()"), kStatic);
    c.AddInternalCall<scriptrt::String* (*)()>("Internal_UserName", GAMECENTER_NATIVE("Internal_UserName()"), kStatic);
    c.AddInternalCall<Object (*)()>("Internal_UserImage", GAMECENTER_NATIVE("Internal_UserImage()"), kStatic);
    c.AddInternalCall<void (*)(Object)>("Internal_LoadFriends", GAMECENTER_NATIVE("Internal_LoadFriends(object)"),
                                        kStatic);
    c.AddInternalCall<void (*)(scriptrt::TypedArray<scriptrt::String*>*, Object)>(
        "Internal_LoadUsers", GAMECENTER_NATIVE("Internal_LoadUsers(string[],object)"), kStatic);
    c.AddInternalCall<void (*)(Object)>("Internal_LoadAchievementDescriptions",
                                        GAMECENTER_NATIVE("Internal_LoadAchievementDescriptions(object)"), kStatic);
    c.AddInternalCall<void (*)(Object)>("Internal_LoadAchievements",
                                        GAMECENTER_NATIVE("Internal_LoadAchievements(object)"), kStatic);
    c.AddInternalCall<void (*)(ICallString, double, Object)>(
        "Internal_ReportProgress", GAMECENTER_NATIVE("Internal_ReportProgress(string,double,object)"), kStatic);
    c.AddInternalCall<void (*)(int64_t, ICallString, Object)>(
        "Internal_ReportScore", GAMECENTER_NATIVE("Internal_ReportScore(long,string,object)"), kStatic);
    c.AddInternalCall<void (*)(ICallString, Object)>("Internal_LoadScores",
                                                     GAMECENTER_NATIVE("Internal_LoadScores(string,object)"), kStatic);
    c.AddInternalCall<void (*)()>("Internal_ResetAllAchievements", GAMECENTER_NATIVE("Internal_ResetAllAchievements()"),
                                  kStatic);
}
#undef GAMECENTER_NATIVE

SCRIPTRT_CLASS(GcLeaderboard, "VantoEngine.dll", "VantoEngine.SocialPlatforms.GameCenter", "GcLeaderboard",
               ManagedObject)
{
    using gamecentertests::Object;
    c.AddField("internalLeaderboard", &GcLeaderboard::internalLeaderboard, scriptrt::kFieldPrivate);
    c.AddInternalCall<void (*)(Object, ICallString, int32_t, int32_t, scriptrt::TypedArray<scriptrt::String*>*, int32_t,
                               int32_t, Object)>(
        "Internal_LoadScores",
        "VantoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Internal_LoadScores(string,int,int,string[],int,int,"
        "object)");
    c.AddInternalCall<bool (*)(Object)>("Loading", "VantoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Loading()");
    c.AddInternalCall<void (*)(Object)>("Dispose", "VantoEngine.SocialPlatforms.GameCenter.GcLeaderboard::Dispose()");
}

SCRIPTRT_CLASS(GcAchievementData, "VantoEngine.dll", "VantoEngine.SocialPlatforms.GameCenter", "GcAchievementData",
               ManagedObject)
{
}
SCRIPTRT_CLASS(GcScoreData, "VantoEngine.dll", "VantoEngine.SocialPlatforms.GameCenter", "GcScoreData", ManagedObject)
{
}

namespace
{
using gamecentertests::g_GameCenterCalls;
using Calls = std::vector<std::string>;

class GameCenter : public testing::Test
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        RegisterAllInternalCalls();
        ScriptingImage* image = scriptrt::OpenAssembly("VantoEngine.dll");
        ASSERT_NE(image, nullptr);
        SetLoadedScriptingImages(&image, 1);
        ClearGameCenterCallbackQueue();
        g_GameCenterCalls.clear();
        gamecentertests::g_GameCenterCallsOffMainThread = false;
    }
    void TearDown() override
    {
        ClearGameCenterCallbackQueue();
        ClearLoadedScriptingAssemblies();
    }

    static scriptrt::ManagedObject* Call(scriptrt::Class* klass, const char* name, std::vector<void*> args = {})
    {
        const scriptrt::Method* method = scriptrt::ClassGetMethodFromName(klass, name, -1);
        EXPECT_NE(method, nullptr) << name;
        scriptrt::ManagedObject* exception = nullptr;
        scriptrt::ManagedObject* result = scriptrt::RuntimeInvoke(method, nullptr, args.data(), &exception);
        EXPECT_EQ(exception, nullptr) << name;
        return result;
    }
    static scriptrt::ManagedObject* CallPlatform(const char* name, std::vector<void*> args = {})
    {
        return Call(GameCenterPlatform::StaticClass(), name, std::move(args));
    }
    static bool CallForBool(const char* name) { return *static_cast<bool*>(scriptrt::ObjectUnbox(CallPlatform(name))); }
    static Calls DrainAll()
    {
        while (GetGameCenterCallbackQueueLength() > 0)
            DrainGameCenterCallbackQueue();
        return g_GameCenterCalls;
    }
};

TEST_F(GameCenter, AuthenticationIsNotSupported)
{
    EXPECT_FALSE(GetGameCenterContext().available);
    CallPlatform("Internal_Authenticate");
    CallPlatform("Internal_Authenticate");
    EXPECT_EQ(g_GameCenterCalls, Calls({"AuthenticateCallbackWrapper(0, GameCenter is not supported)",
                                        "AuthenticateCallbackWrapper(0, GameCenter is not supported)"}));
    EXPECT_EQ(GetGameCenterCallbackQueueLength(), 0u);
    EXPECT_FALSE(CallForBool("Internal_Authenticated"));
    EXPECT_FALSE(CallForBool("Internal_Underage"));
    EXPECT_EQ(scriptrt::StringToUTF8(static_cast<scriptrt::String*>(CallPlatform("Internal_UserName"))), "");
    EXPECT_EQ(CallPlatform("Internal_UserImage"), nullptr);
}

TEST_F(GameCenter, LoadersDeliverEmptyResults)
{
    struct Case
    {
        const char* name;
        std::function<void(scriptrt::ManagedObject* callback)> call;
        Calls now;
        Calls afterDrain;
    };
    const Case cases[] = {
        {"friends",
         [](auto* cb) { CallPlatform("Internal_LoadFriends", {cb}); },
         {},
         {"TriggerFriendsCallbackWrapper(cb, 1)"}},
        {"users, empty identifiers",
         [](auto* cb) {
             CallPlatform("Internal_LoadUsers", {scriptrt::NewArray<scriptrt::String*>(0), cb});
         },
         {},
         {"TriggerUsersCallbackWrapper(cb)"}},
        {"users, two identifiers",
         [](auto* cb)
         {
             auto* identifiers = scriptrt::NewArray<scriptrt::String*>(2);
             (*identifiers)[0] = scriptrt::StringNew("G:1");
             (*identifiers)[1] = scriptrt::StringNew("G:2");
             CallPlatform("Internal_LoadUsers", {identifiers, cb});
         },
         {},
         {"TriggerUsersCallbackWrapper(cb)"}},
        {"achievement descriptions",
         [](auto* cb) { CallPlatform("Internal_LoadAchievementDescriptions", {cb}); },
         {"ClearAchievementDescriptions(0)"},
         {"ClearAchievementDescriptions(0)", "TriggerAchievementDescriptionCallback(cb)"}},
        {"achievements",
         [](auto* cb) { CallPlatform("Internal_LoadAchievements", {cb}); },
         {"AchievementCallbackWrapper(cb, GcAchievementData[0])"},
         {"AchievementCallbackWrapper(cb, GcAchievementData[0])"}},
        {"progress",
         [](auto* cb)
         {
             double progress = 50.0;
             CallPlatform("Internal_ReportProgress", {scriptrt::StringNew("first_win"), &progress, cb});
         },
         {},
         {"ProgressCallbackWrapper(cb, 0)"}},
        {"score",
         [](auto* cb)
         {
             int64_t score = 1200;
             CallPlatform("Internal_ReportScore", {&score, scriptrt::StringNew("board"), cb});
         },
         {},
         {"ScoreCallbackWrapper(cb, 0)"}},
        {"scores",
         [](auto* cb) {
             CallPlatform("Internal_LoadScores", {scriptrt::StringNew("board"), cb});
         },
         {"ScoreLoaderCallbackWrapper(cb, GcScoreData[0])"},
         {"ScoreLoaderCallbackWrapper(cb, GcScoreData[0])"}},
        {"reset",
         [](auto*) { CallPlatform("Internal_ResetAllAchievements"); },
         {},
         {"TriggerResetAchievementCallback(0)"}},
    };
    for (const Case& c : cases)
    {
        g_GameCenterCalls.clear();
        c.call(scriptrt::StringNew("cb"));
        EXPECT_EQ(g_GameCenterCalls, c.now) << c.name;
        EXPECT_EQ(DrainAll(), c.afterDrain) << c.name;
    }
    EXPECT_FALSE(gamecentertests::g_GameCenterCallsOffMainThread);
}

TEST_F(GameCenter, OneQueuedResultPerFrameInOrder)
{
    // The player loop's late slot drains the queue.
    RegisterCorePlayerLoopSlots();
    PlayerLoopFunction drain = GetPlayerLoopSlots().frame[kDeliverGameCenterCallback];
    ASSERT_EQ(drain, &DrainGameCenterCallbackQueue);

    CallPlatform("Internal_LoadFriends", {scriptrt::StringNew("a")});
    CallPlatform("Internal_ResetAllAchievements");
    CallPlatform("Internal_LoadUsers", {scriptrt::NewArray<scriptrt::String*>(0), scriptrt::StringNew("b")});
    EXPECT_TRUE(g_GameCenterCalls.empty());
    drain();
    EXPECT_EQ(g_GameCenterCalls, Calls({"TriggerFriendsCallbackWrapper(a, 1)"}));
    drain();
    drain();
    drain(); // nothing left
    EXPECT_EQ(g_GameCenterCalls, Calls({"TriggerFriendsCallbackWrapper(a, 1)", "TriggerResetAchievementCallback(0)",
                                        "TriggerUsersCallbackWrapper(b)"}));
}

TEST_F(GameCenter, ACallbackMayQueueWhileItIsDelivered)
{
    GameCenterCallbackArguments arguments;
    arguments.AddInt(7);
    QueueGameCenterCallback("TriggerResetAchievementCallback", std::move(arguments), kScriptingGCHandleNone);
    DrainGameCenterCallbackQueue(); // delivering while holding the queue's lock would deadlock here
    EXPECT_EQ(GetGameCenterCallbackQueueLength(), 1u);
    EXPECT_EQ(DrainAll(), Calls({"TriggerResetAchievementCallback(7)", "TriggerResetAchievementCallback(8)"}));
}

TEST_F(GameCenter, ResultsQueuedFromOtherThreadsArriveOnTheMainThread)
{
    for (int threadCount : {1, 4})
    {
        g_GameCenterCalls.clear();
        constexpr int kPerThread = 50;
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t)
            threads.emplace_back(
                []
                {
                    for (int i = 0; i < kPerThread; ++i)
                    {
                        GameCenterCallbackArguments arguments;
                        arguments.AddInt(1);
                        QueueGameCenterCallback("TriggerResetAchievementCallback", std::move(arguments),
                                                kScriptingGCHandleNone);
                    }
                });
        // The main thread drains frame by frame while the others queue.
        size_t frames = 0;
        while (g_GameCenterCalls.size() < static_cast<size_t>(threadCount * kPerThread) && frames < 100000)
        {
            DrainGameCenterCallbackQueue();
            ++frames;
            if (frames % 64 == 0)
                std::this_thread::yield();
        }
        for (std::thread& thread : threads)
            thread.join();
        DrainAll();
        EXPECT_EQ(g_GameCenterCalls.size(), static_cast<size_t>(threadCount * kPerThread)) << threadCount;
        EXPECT_FALSE(gamecentertests::g_GameCenterCallsOffMainThread);
    }
}

TEST_F(GameCenter, ImmediateDeliveriesFromAnotherThreadAttachIt)
{
    GetGameCenterContext(); // records the scripting domain
    bool attachedAfter = true;
    std::thread other(
        [&attachedAfter]
        {
            GameCenterCallbackArguments arguments;
            arguments.AddInt(5);
            InvokeGameCenterCallback("TriggerResetAchievementCallback", arguments, kScriptingGCHandleNone);
            attachedAfter = ScriptingThreadCurrent() != nullptr;
        });
    other.join();
    EXPECT_EQ(g_GameCenterCalls, Calls({"TriggerResetAchievementCallback(5)"}));
    EXPECT_TRUE(gamecentertests::g_GameCenterCallsOffMainThread);
    EXPECT_FALSE(attachedAfter); // detached again after the call
}

TEST_F(GameCenter, LeaderboardLoadsFailAndDisposeIsSafe)
{
    auto* leaderboard = static_cast<GcLeaderboard*>(scriptrt::ObjectNew(GcLeaderboard::StaticClass()));
    Call(GcLeaderboard::StaticClass(), "Dispose", {leaderboard}); // before any load: nothing
    int32_t from = 1, count = 10, playerScope = 0, timeScope = 2;
    for (int load = 0; load < 2; ++load)
        Call(GcLeaderboard::StaticClass(), "Internal_LoadScores",
             {leaderboard, scriptrt::StringNew("board"), &from, &count, nullptr, &playerScope, &timeScope,
              scriptrt::StringNew("cb")});
    EXPECT_NE(leaderboard->internalLeaderboard, nullptr);
    EXPECT_FALSE(
        *static_cast<bool*>(scriptrt::ObjectUnbox(Call(GcLeaderboard::StaticClass(), "Loading", {leaderboard}))));
    EXPECT_EQ(DrainAll(), Calls({"LeaderboardCallbackWrapper(cb, 0)", "LeaderboardCallbackWrapper(cb, 0)"}));
    Call(GcLeaderboard::StaticClass(), "Dispose", {leaderboard});
    EXPECT_EQ(leaderboard->internalLeaderboard, nullptr);
    Call(GcLeaderboard::StaticClass(), "Dispose", {leaderboard});
}

TEST_F(GameCenter, EachLoadRequestCountsItsOwnCompletions)
{
    for (int threadCount : {1, 8})
    {
        GameCenterLoadCounter first(threadCount * 10);
        GameCenterLoadCounter second(threadCount * 10);
        std::atomic<int> finished{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t)
            threads.emplace_back(
                [&]
                {
                    for (int i = 0; i < 10; ++i)
                    {
                        finished += first.CompleteOne() ? 1 : 0;
                        finished += second.CompleteOne() ? 1 : 0;
                    }
                });
        for (std::thread& thread : threads)
            thread.join();
        // Two requests running at once each finish exactly once.
        EXPECT_EQ(finished.load(), 2) << threadCount;
    }
}
} // namespace

/*
 * Checks the pause, focus, quit and frame-rate functions by the order of the side effects they
 * cause. Fakes for audio, VR device and screen, a pause callback and a listening component all
 * append short strings to one shared log, which the tests compare with an expected sequence. The
 * fixture installs these fakes and the managers in global slots before each test and takes them
 * out afterwards. A test usually clears the log after its own preparation, so that only the call
 * under test is recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Interfaces/IAudio.h"
#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/Loading/PreloadManagerOperation.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Platform/ApplicationEvents.h"
#include "Runtime/Platform/FrameRateNotification.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Player/EngineEntryPoints.h"
#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"

namespace
{
using Log = std::vector<std::string>;
// At namespace scope because PauseChanged and the static message handlers have no fixture instance
// to write to. Entries read "source:event", and their order is part of what the tests check.
Log s_PlayerPauseLog;

struct FakeAudio final : IAudio
{
    void SetPause(bool paused) override { s_PlayerPauseLog.push_back(paused ? "audio:pause" : "audio:resume"); }
    void Quit() override { s_PlayerPauseLog.push_back("audio:quit"); }
};

struct FakeVRDevice final : IVRDevice
{
    // With these defaults the device goes along with each change and claims nothing, so it alters
    // only the log until a test flips a flag.
    bool acceptPause = true;
    bool claimRunInBackground = false;
    bool AcceptPlayerPause(int newState) override
    {
        // The offered state goes in as its number, so an offer of the background reads "vr:offer2"
        // and one of running "vr:offer0".
        s_PlayerPauseLog.push_back("vr:offer" + std::to_string(newState));
        return acceptPause;
    }
    void PlayerPauseChanged(bool inBackground) override
    {
        s_PlayerPauseLog.push_back(inBackground ? "vr:background" : "vr:back");
    }
    bool ClaimRunInBackground(bool) override { return claimRunInBackground; }
};

struct RecordingScreen final : ShellScreenManager
{
    void SetCursorInsideWindow(bool inside) override
    {
        // The base class still does its work, so the fake stays a working screen manager.
        // SetAllowCursorLock is not recorded, which is why the quit test asks the screen for that
        // value instead.
        ShellScreenManager::SetCursorInsideWindow(inside);
        s_PlayerPauseLog.push_back(inside ? "cursor:inside" : "cursor:outside");
    }
};

void PauseChanged(bool inBackground)
{
    s_PlayerPauseLog.push_back(inBackground ? "callback:background" : "callback:running");
}

// Receives the application messages; poses as a component class no other test here registers.
class ApplicationListener final : public Vanto::Component
{
public:
    explicit ApplicationListener(MemLabelIdentifier label) : Component(label) {}
    // The message callbacks below are registered for this same type; the two must agree for
    // messages to find the listener.
    const TypeRecord* GetType() const override { return &TypeOf::NetworkView; }

    static void RegisterCallbacks(MessageHandler& handler)
    {
        handler.RegisterMessageCallback(&TypeOf::NetworkView, kOnApplicationFocus, &OnFocus, &TypeOf::Bool);
        // Quit carries no data, hence the null parameter type, matching the empty MessageData that
        // NotifyApplicationQuit sends. Focus and pause carry a bool.
        handler.RegisterMessageCallback(&TypeOf::NetworkView, kOnApplicationQuit, &OnQuit, nullptr);
        handler.RegisterMessageCallback(&TypeOf::NetworkView, kOnApplicationPause, &OnPause, &TypeOf::Bool);
    }

private:
    static void OnFocus(Object* receiver, int, const MessageData& data)
    {
        s_PlayerPauseLog.push_back(std::string(static_cast<Component*>(receiver)->GetName()) +
                                   (data.GetData<bool>() ? ":focus" : ":unfocus"));
    }
    static void OnPause(Object* receiver, int, const MessageData& data)
    {
        s_PlayerPauseLog.push_back(std::string(static_cast<Component*>(receiver)->GetName()) +
                                   (data.GetData<bool>() ? ":pause" : ":resume"));
    }
    static void OnQuit(Object* receiver, int, const MessageData&)
    {
        s_PlayerPauseLog.push_back(std::string(static_cast<Component*>(receiver)->GetName()) + ":quit");
    }
};

class PlayerPauseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        MessageHandler& handler = GetMessageHandler();
        // The listener's callbacks are registered after Initialize and before ResolveCallbacks, so
        // the resolved tables include them.
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        ApplicationListener::RegisterCallbacks(handler);
        handler.ResolveCallbacks();

        SetManagerByIndex(ManagerContext::kBuildSettings, &buildSettings);
        SetManagerByIndex(ManagerContext::kPlayerSettings, &playerSettings);
        SetManagerByIndex(ManagerContext::kInputManager, &input);
        SetManagerByIndex(ManagerContext::kTimeManager, &time);
        SetIAudio(&audio);
        SetScreenManager(&screen);
        GetEngineCallbacks().playerPauseChanged.Register(&PauseChanged);
        // The state outlives a test, so it is reset here without side effects; ApplyPlayerPause
        // would log entries and could be refused.
        SetPlayerPause(kPlayerRunning);
        s_PlayerPauseLog.clear();
    }

    void TearDown() override
    {
        for (GameObject* gameObject : created)
            DestroyGameObjectHierarchy(*gameObject);
        GetEngineCallbacks().playerPauseChanged.Unregister(&PauseChanged);
        // Some tests install a device that lives on their own stack, so the global pointer must
        // not carry over into the next test.
        SetIVRDevice(nullptr);
        SetIAudio(nullptr);
        SetScreenManager(nullptr);
        // The managers are members of the fixture and die with it, so their slots are emptied
        // first.
        for (int slot : {ManagerContext::kBuildSettings, ManagerContext::kPlayerSettings, ManagerContext::kInputManager,
                         ManagerContext::kTimeManager})
            SetManagerByIndex(slot, nullptr);
        SetPlayerPause(kPlayerRunning);
    }

    // Creates a game object with a listener attached and records it for TearDown to destroy. The
    // name becomes the prefix of the log entries, as in "A:quit".
    void Listener(const char* name, bool active = true)
    {
        GameObject& gameObject = CreateGameObject(name, {});
        ApplicationListener* listener = VANTO_NEW(ApplicationListener, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(listener);
        gameObject.AttachComponent(*listener);
        gameObject.SetActive(active, kNormalDeactivate);
        created.push_back(&gameObject);
    }

    // A plain manager is enough here, since the pause code only checks that the build settings
    // slot is not null.
    GlobalGameManager buildSettings{kMemTest};
    PlayerSettings playerSettings{kMemTest};
    InputManager input{kMemTest};
    TimeManager time{kMemTest};
    FakeAudio audio;
    RecordingScreen screen;
    std::vector<GameObject*> created;
};

struct Transition
{
    int from;
    int to;
    bool notify;
    int expectedState;
    Log expectedLog;
};

TEST_F(PlayerPauseTest, TransitionTable)
{
    // Each row gives from, to, notify, the resulting state and the log. 0 -> 1 pauses audio but
    // calls no callback; 1 -> 2 pauses audio again and adds the cursor and the callback; 2 -> 1 is
    // dropped and leaves both state and log untouched.
    const Transition transitions[] = {
        {0, 0, true, 0, {}},
        {0, 1, true, 1, {"audio:pause"}},
        {0, 2, true, 2, {"audio:pause", "cursor:outside", "callback:background"}},
        {0, 2, false, 2, {"audio:pause", "cursor:outside"}},
        {1, 2, true, 2, {"audio:pause", "cursor:outside", "callback:background"}},
        {1, 0, true, 0, {"audio:resume", "callback:running"}},
        {2, 0, true, 0, {"audio:resume", "callback:running"}},
        {2, 1, true, 2, {}},
    };
    for (const Transition& test : transitions)
    {
        SCOPED_TRACE(std::to_string(test.from) + "->" + std::to_string(test.to));
        // Sets the starting state directly, so that reaching it needs no earlier transition to
        // work.
        SetPlayerPause(test.from);
        s_PlayerPauseLog.clear();
        ApplyPlayerPause(test.to, test.notify);
        EXPECT_EQ(test.expectedState, GetPlayerPause());
        EXPECT_EQ(test.expectedLog, s_PlayerPauseLog);
    }
}

// The state is not a counter: a repeated pause changes nothing, and one resume runs again.
TEST_F(PlayerPauseTest, RepeatedPausesAreUndoneByOneResume)
{
    struct Case
    {
        int pause;
        Log expectedLog;
    };
    // Each log covers all three calls together: the first pause, the repeat that adds nothing, and
    // the single resume.
    const Case cases[] = {
        {kPlayerPaused, {"audio:pause", "audio:resume", "callback:running"}},
        {kPlayerPausedInBackground,
         {"audio:pause", "cursor:outside", "callback:background", "audio:resume", "callback:running"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.pause);
        SetPlayerPause(kPlayerRunning);
        s_PlayerPauseLog.clear();
        ApplyPlayerPause(test.pause, true);
        ApplyPlayerPause(test.pause, true);
        EXPECT_EQ(test.pause, GetPlayerPause());
        ApplyPlayerPause(kPlayerRunning, true);
        EXPECT_EQ(kPlayerRunning, GetPlayerPause());
        EXPECT_EQ(test.expectedLog, s_PlayerPauseLog);
    }
}

// The clean-up enters the background before it tells the game of the quit: a pause the shell asks for
// while the quit is under way finds the player there already and changes nothing.
TEST_F(PlayerPauseTest, APauseDuringTheQuitChangesNothing)
{
    Listener("A");
    SetPlayerPause(kPlayerPausedInBackground);
    ASSERT_TRUE(NotifyApplicationQuit());
    s_PlayerPauseLog.clear();
    // The two values stop at different checks: the background equals the current state, while the
    // inactive pause would weaken it.
    for (int pause : {kPlayerPausedInBackground, kPlayerPaused})
    {
        ApplyPlayerPause(pause, true);
        EXPECT_EQ(kPlayerPausedInBackground, GetPlayerPause());
    }
    EXPECT_TRUE(s_PlayerPauseLog.empty());
}

TEST_F(PlayerPauseTest, PauseChangeRestartsTheClockWithTheNominalStep)
{
    // The reset and two updates get the clock going before the pause, so the update after the
    // resume is not simply its first one.
    time.ResetTime(true);
    time.Update();
    time.Update();
    const double before = time.GetCurTime();
    ApplyPlayerPause(kPlayerPausedInBackground, true);
    ApplyPlayerPause(kPlayerRunning, true);
    time.Update();
    // The step has to be 0.02 whatever real time went by, because each transition marks the next
    // frame as the first after a pause.
    EXPECT_NEAR(before + 0.02, time.GetCurTime(), 1e-6);
}

TEST_F(PlayerPauseTest, VRDeviceMayRefuseAndIsToldOfTheBackground)
{
    FakeVRDevice vr;
    SetIVRDevice(&vr);
    vr.acceptPause = false;
    ApplyPlayerPause(kPlayerPausedInBackground, true);
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    // The offer is the only entry: a refused change must not reach audio, cursor or callback.
    EXPECT_EQ((Log{"vr:offer2"}), s_PlayerPauseLog);

    vr.acceptPause = true;
    s_PlayerPauseLog.clear();
    // With notify off there is no "callback:background", yet the device still hears of the
    // background.
    ApplyPlayerPause(kPlayerPausedInBackground, false);
    EXPECT_EQ((Log{"vr:offer2", "audio:pause", "cursor:outside", "vr:background"}), s_PlayerPauseLog);
    s_PlayerPauseLog.clear();
    ApplyPlayerPause(kPlayerRunning, true);
    // On the way back the engine callback comes before the device.
    EXPECT_EQ((Log{"vr:offer0", "audio:resume", "callback:running", "vr:back"}), s_PlayerPauseLog);
}

TEST_F(PlayerPauseTest, NothingHappensBeforeTheBuildSettingsAreLoaded)
{
    Listener("A");
    // The listener is active and would log a focus message, so the empty log shows that
    // SendApplicationFocus stopped at the missing build settings.
    SetManagerByIndex(ManagerContext::kBuildSettings, nullptr);
    ApplyPlayerPause(kPlayerPausedInBackground, true);
    SendApplicationFocus(true);
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    EXPECT_TRUE(s_PlayerPauseLog.empty());
}

TEST_F(PlayerPauseTest, FocusReachesOnlyActiveGameObjects)
{
    Listener("A");
    Listener("Inactive", false);
    Listener("B");
    s_PlayerPauseLog.clear();
    SendApplicationFocus(false);
    // Sorted because the order in which the objects receive the message is not what is tested.
    std::sort(s_PlayerPauseLog.begin(), s_PlayerPauseLog.end());
    EXPECT_EQ((Log{"A:unfocus", "B:unfocus"}), s_PlayerPauseLog);
}

TEST_F(PlayerPauseTest, QuitTellsTheGameAndTheModulesAndUnloadsScenes)
{
    Listener("A");
    // Gives the quit something to unload; otherwise the count of 0 at the end could hold without
    // it.
    GetRuntimeSceneManager().CreateScene("Assets/First.scene");
    s_PlayerPauseLog.clear();
    EXPECT_TRUE(NotifyApplicationQuit());
    EXPECT_EQ((Log{"A:quit", "audio:quit", "cursor:outside"}), s_PlayerPauseLog);
    EXPECT_TRUE(input.GetQuitRequested());
    EXPECT_TRUE(input.GetUnloadRequested());
    EXPECT_FALSE(screen.GetAllowCursorLock());
    EXPECT_EQ(0u, GetRuntimeSceneManager().GetSceneCount());
}

// An operation that only waits: its loading-thread part does nothing.
class WaitingOperation final : public PreloadManagerOperation
{
public:
    explicit WaitingOperation(MemLabelIdentifier label) : PreloadManagerOperation(label) {}
    void Perform() override {}
};

TEST_F(PlayerPauseTest, QuitStopsThePreloadManager)
{
    // Lets operations left in the queue finish first, so the pending one checked below can only be
    // this test's own.
    GetPreloadManager().WaitForAllOperations();
    GetPreloadManager().Stop(); // no loading thread: nothing queued now ever runs
    WaitingOperation* operation = VANTO_NEW(WaitingOperation, kMemTest)(kMemTest);
    GetPreloadManager().QueueOperation(*operation);
    ASSERT_TRUE(GetPreloadManager().HasPendingOperations());
    EXPECT_TRUE(NotifyApplicationQuit());
    EXPECT_FALSE(GetPreloadManager().HasPendingOperations());
    // Not done shows that the quit dropped the operation instead of running it. The count of 1 is
    // the test's own reference, given up by the Release below.
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(1, operation->GetRefCount());
    operation->Release();
}

TEST_F(PlayerPauseTest, QuitWithoutPlayerSettingsDoesNothing)
{
    Listener("A");
    SetManagerByIndex(ManagerContext::kPlayerSettings, nullptr);
    s_PlayerPauseLog.clear();
    // The result is true even when nothing was done, so it does not tell a caller whether the quit
    // messages went out.
    EXPECT_TRUE(NotifyApplicationQuit());
    EXPECT_TRUE(s_PlayerPauseLog.empty());
    EXPECT_FALSE(input.GetQuitRequested());
}

TEST_F(PlayerPauseTest, RunInBackgroundResumesAnInactivePause)
{
    ApplyPlayerPause(kPlayerPaused, true);
    ASSERT_EQ(kPlayerPaused, GetPlayerPause());
    // Turning the setting on goes through ApplyPlayerPause, which ends the inactive pause without
    // a separate resume.
    SetRunInBackground(true);
    EXPECT_TRUE(GetRunInBackground());
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());

    FakeVRDevice vr;
    vr.claimRunInBackground = true;
    SetIVRDevice(&vr);
    // The device claims this change, so the setting keeps the true stored above.
    SetRunInBackground(false);
    EXPECT_TRUE(GetRunInBackground());
}

// At namespace scope so that the handler lambda can write to it without a capture.
int s_NotifiedRate = 0;

TEST_F(PlayerPauseTest, TargetFrameRateIsStoredAndHandedToTheShell)
{
    SetFrameRateChangeHandler([](int rate) { s_NotifiedRate = rate; });
    SetTargetFrameRate(45);
    EXPECT_EQ(45, GetTargetFrameRate());
    EXPECT_EQ(45, s_NotifiedRate);
    SetFrameRateChangeHandler(nullptr);
    // Puts back the initial -1, since the rate is process-wide; the handler is removed first and
    // does not see this call.
    SetTargetFrameRate(-1);
}
} // namespace

namespace
{
// Drives pausing through SetEnginePaused, where the pause message to game objects is separate from
// the state change. After a deferral the state changes at once, but the message stays behind as a
// pending application event.
TEST_F(PlayerPauseTest, DeferredPauseMessageWaitsForTheNextFrameAndIsNotSentTwice)
{
    Listener("a");
    s_PlayerPauseLog.clear();
    // The shell's resignation: the message is deferred to the last frame, then the engine pauses.
    DeferPauseMessage();
    SetEnginePaused(1);
    EXPECT_EQ(kPlayerPausedInBackground, GetPlayerPause());
    // Counts just this entry, because the state change also logs audio, cursor and callback.
    EXPECT_EQ(std::count(s_PlayerPauseLog.begin(), s_PlayerPauseLog.end(), "a:pause"), 0);
    // Taking the event shows that the deferral was still pending, and clears it so that the next
    // pause is not held back.
    EXPECT_TRUE(ConsumeApplicationEvent(kApplicationWillResignActive));

    // Without a deferral the message goes out at once.
    s_PlayerPauseLog.clear();
    // The player is still in the background from the first call, so this message does not depend
    // on a change of state.
    SetEnginePaused(1);
    EXPECT_EQ(std::count(s_PlayerPauseLog.begin(), s_PlayerPauseLog.end(), "a:pause"), 1);
    s_PlayerPauseLog.clear();
    DeferResumeMessage();
    // The resume mirrors the pause: the player runs again immediately while "a:resume" waits in
    // the pending event.
    SetEnginePaused(0);
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    EXPECT_EQ(std::count(s_PlayerPauseLog.begin(), s_PlayerPauseLog.end(), "a:resume"), 0);
    EXPECT_TRUE(ConsumeApplicationEvent(kApplicationDidBecomeActive));
}
} // namespace

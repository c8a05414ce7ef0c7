/*
 * Runs the controller through launch, activation, frames, resign, quit, unload and notifications,
 * and checks what it asks of the engine and in which order. RecordingEngine takes the engine's
 * place and logs the calls it gets, while HeadlessFrontEnd plays the system and fires frames when
 * a test steps it, which makes whole call sequences comparable. Tests that need a running engine
 * begin with StartRunning, which empties the call log and the trace, so that their expectations
 * cover only what follows. Received notifications live outside the controller, so the tests that
 * use them clear them before and after.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Classes/EngineBridge.h"
#include "Classes/HeadlessFrontEnd.h"
#include "Classes/MainThreadQueue.h"
#include "Classes/UI/VantoView.h"
#include "Classes/VantoAppController.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Platform/NotificationGlue.h"
#include "Runtime/Player/GLESContextGlue.h"
#include "Shims/OS/NotificationCenter.h"
#include "Shims/OS/Views.h"

// The controller against a recording engine, fed by the headless front end in manual frames.
namespace
{
// Commands are logged, while state queries such as IsEnginePaused answer from the public fields
// without an entry, which keeps polling out of the expected lists. IsAutorotating and
// FinishGraphicsWork are not overridden, so they leave no entry either.
class RecordingEngine final : public EngineBridge
{
public:
    std::vector<std::string> calls;
    // In order of preference, as SelectRenderingAPI tries them.
    std::vector<int> apis = {2};
    bool paused = false;
    int backgroundBehavior = 0;
    int displayLinkRate = 60;
    bool orientationPending = false;
    int requestedOrientation = 0;
    // Needed before a frame that presents, quits or unloads, since RunEngineFrame calls back
    // through it. An engine that runs no frames may leave it null.
    VantoAppController* controller = nullptr;
    bool quitInNextFrame = false;
    bool unloadInNextFrame = false;
    // Each frame ends by presenting, as the engine's frame does.
    bool presentFrames = false;

    void StartEngineNoGraphics(const char*) override { calls.push_back("StartEngineNoGraphics"); }
    int GetPreferredRenderingApis(int maxCount, int* out) override
    {
        calls.push_back("GetPreferredRenderingApis");
        int n = 0;
        // Entries past maxCount are dropped, and the return value counts what was written, not
        // what was available.
        for (int api : apis)
            if (n < maxCount)
                out[n++] = api;
        return n;
    }
    void StartEngineGraphics() override { calls.push_back("StartEngineGraphics"); }
    void SendDisplayListToScripts() override { calls.push_back("SendDisplayListToScripts"); }
    void LoadFirstScene() override { calls.push_back("LoadFirstScene"); }
    void SendApplicationFocus(bool focused) override { calls.push_back(focused ? "Focus(true)" : "Focus(false)"); }
    void ShowPendingKeyboardEntry() override { calls.push_back("ShowPendingKeyboard"); }
    bool IsEnginePaused() override { return paused; }
    void ProcessFrameInput() override { calls.push_back("ProcessFrameInput"); }
    void RunEngineFrame() override
    {
        calls.push_back("RunEngineFrame");
        // Called inside the frame, while RunExtraFrame still has its flag set; presenting after
        // the frame returned would not show that extra frames are held back.
        if (presentFrames)
            controller->CallbackPresent(VantoFrameStats{});
        if (quitInNextFrame)
        {
            // Cleared before the callback, so one request ends one frame. The shutdown entry is
            // written by hand, because here the engine itself starts the quit and the controller
            // is told afterwards.
            quitInNextFrame = false;
            calls.push_back("ShutdownEngine");
            controller->QuitApplication();
        }
        if (unloadInNextFrame)
        {
            unloadInNextFrame = false;
            calls.push_back("ShutdownEngine");
            controller->UnloadVantoView();
        }
    }
    void DeferPauseMessage() override { calls.push_back("DeferPauseMessage"); }
    void DeferResumeMessage() override { calls.push_back("DeferResumeMessage"); }
    void SetEnginePaused(bool pause) override
    {
        calls.push_back(pause ? "SetEnginePaused(1)" : "SetEnginePaused(0)");
        // Stored so that the next IsEnginePaused sees it: after SetEnginePaused(1), Repaint stops
        // before the frame.
        paused = pause;
    }
    int GetBackgroundBehavior() override { return backgroundBehavior; }
    int GetDisplayLinkFrameRate() override { return displayLinkRate; }
    bool HasPendingOrientationRequest() override { return orientationPending; }
    int RequestedOrientation() override { return requestedOrientation; }
    void ClearOrientationRequest() override
    {
        calls.push_back("ClearOrientationRequest");
        // Without this reset each Repaint would find the request pending and handle it again.
        orientationPending = false;
    }
    // Hands the orientation back unchanged, so ReportScreenSize stores exactly what it was given.
    int UpdateScreenOrientationAndSize(int, int, int orientation) override { return orientation; }
    void ShutdownEngine() override { calls.push_back("ShutdownEngine"); }
    void StopSensors() override { calls.push_back("StopSensors"); }
};

class VantoAppControllerTest : public testing::Test
{
protected:
    // The order of these members matters: the controller is built on the engine and the queue, and
    // the front end on the controller, so each must exist before its user and is destroyed after
    // it.
    RecordingEngine m_Engine;
    MainThreadQueue m_Queue;
    VantoAppController m_Controller{m_Engine, m_Queue};
    HeadlessFrontEnd m_FrontEnd{m_Controller, m_Queue};
    std::vector<std::string> m_Trace;

    void SetUp() override
    {
        m_Engine.controller = &m_Controller;
        m_Controller.SetTracePrinter([this](const char* line) { m_Trace.emplace_back(line); });
        // A fixed count makes ProcessTouchesInFrame independent of the machine the tests run on.
        m_Controller.SetProcessorCountForTesting(2);
    }

    // Launched, activated and started: the engine is ready and the display link runs.
    void StartRunning()
    {
        m_FrontEnd.Launch("/bundle");
        // Launch leaves the graphics start queued; this step runs it.
        m_FrontEnd.Step();
        ASSERT_TRUE(m_Controller.IsEngineReady());
        m_Engine.calls.clear();
        m_Trace.clear();
    }
};

TEST_F(VantoAppControllerTest, LaunchStartsWithoutGraphicsThenTheFirstActivationSchedulesTheStartOnce)
{
    m_FrontEnd.Launch("/bundle");
    // Launch already includes the first activation, yet nothing of the graphics start may have run
    // at this point.
    EXPECT_EQ((std::vector<std::string>{"StartEngineNoGraphics", "GetPreferredRenderingApis"}), m_Engine.calls);
    EXPECT_EQ((std::vector<std::string>{"-> applicationDidFinishLaunching()", "-> applicationDidBecomeActive()"}),
              m_Trace);
    EXPECT_EQ(2, m_Controller.GetRenderingAPI());
    // The start runs from the loop, after the activation callback returned.
    EXPECT_TRUE(m_Controller.IsStartScheduled());
    EXPECT_FALSE(m_Controller.IsEngineReady());
    // A second activation while the start is still queued must not queue another.
    m_FrontEnd.InjectBecomeActive();
    m_Engine.calls.clear();

    m_FrontEnd.Step();
    // The first input and frame pair is the extra frame of ShowGameUI, which skips the keyboard
    // step. ShowPendingKeyboard opens the Repaint that follows it, and focus is sent only after
    // both frames. The count of 2 below shows that this step added no frame of its own.
    EXPECT_EQ((std::vector<std::string>{"StartEngineGraphics", "SendDisplayListToScripts", "LoadFirstScene",
                                        "ProcessFrameInput", "RunEngineFrame", "ShowPendingKeyboard",
                                        "ProcessFrameInput", "RunEngineFrame", "Focus(true)"}),
              m_Engine.calls);
    EXPECT_TRUE(m_Controller.IsEngineReady());
    ASSERT_NE(nullptr, m_Controller.GetDisplayLink());
    EXPECT_EQ(2, m_Controller.GetFramesRun());

    // The second activation queued nothing: the next step is an ordinary frame.
    m_Engine.calls.clear();
    m_FrontEnd.Step();
    EXPECT_EQ((std::vector<std::string>{"ShowPendingKeyboard", "ProcessFrameInput", "RunEngineFrame"}), m_Engine.calls);
}

// The shell's own frame after the game view comes up is not presented: the first frame on the screen is the
// one after it, which the presented-frame handler hears of (the player's first-frame report hangs on it).
TEST_F(VantoAppControllerTest, TheFramePresentedHandlerHearsOfPresentedFramesOnly)
{
    m_Engine.presentFrames = true;
    std::vector<long> heard;
    // RunOneFrame raises its count before the engine frame, so the handler, called within the
    // second frame, already reads 2.
    m_Controller.SetFramePresentedHandler([this, &heard] { heard.push_back(m_Controller.GetFramesRun()); });
    const StartupStages::Clock::time_point before = StartupStages::Clock::now();
    m_FrontEnd.Launch("/bundle");
    m_FrontEnd.Step();
    ASSERT_EQ(2, m_Controller.GetFramesRun());
    EXPECT_EQ((std::vector<long>{2}), heard) << "the first frame run was the shell's own";
    m_FrontEnd.RunFrames(2);
    EXPECT_EQ((std::vector<long>{2, 3, 4}), heard);
    // Four frames ran and one was the extra frame, which leaves three.
    EXPECT_EQ(3, m_Controller.GetFramesPresented());

    const StartupStages& stages = m_Controller.GetStartupStages();
    // The stages are compared with "less or equal" because two of them may fall on the same clock
    // tick.
    EXPECT_LE(before, stages.engineStarted);
    EXPECT_LE(stages.engineStarted, stages.graphicsStarted);
    EXPECT_LE(stages.graphicsStarted, stages.firstSceneLoaded);
}

TEST_F(VantoAppControllerTest, ResignDeliversThePauseInOneLastFrameThenPausesAndActivationResumes)
{
    StartRunning();
    m_FrontEnd.InjectResignActive();
    // The deferred pause message needs one more frame to be delivered, so that frame runs before
    // SetEnginePaused(1). In the other order Repaint would see a paused engine and return without
    // running it.
    EXPECT_EQ((std::vector<std::string>{"Focus(false)", "DeferPauseMessage", "ShowPendingKeyboard", "ProcessFrameInput",
                                        "RunEngineFrame", "SetEnginePaused(1)"}),
              m_Engine.calls);
    EXPECT_TRUE(m_Controller.IsAppInactive());

    // Inactive: firings run nothing.
    m_Engine.calls.clear();
    // The display link still fires, but RepaintDisplayLink skips Repaint while the application is
    // inactive, so even the keyboard step is missing.
    m_FrontEnd.RunFrames(3);
    EXPECT_TRUE(m_Engine.calls.empty());

    m_FrontEnd.InjectBecomeActive();
    EXPECT_EQ((std::vector<std::string>{"DeferResumeMessage", "SetEnginePaused(0)", "Focus(true)"}), m_Engine.calls);
    EXPECT_FALSE(m_Controller.IsAppInactive());
}

TEST_F(VantoAppControllerTest, ActivationAfterAGameSetPauseKeepsItPaused)
{
    StartRunning();
    m_Engine.paused = true; // the game paused itself
    m_FrontEnd.InjectResignActive();
    // The engine was paused already, so there is no pause message, no last frame and no second
    // SetEnginePaused.
    EXPECT_EQ((std::vector<std::string>{"Focus(false)"}), m_Engine.calls);
    m_Engine.calls.clear();
    m_FrontEnd.InjectBecomeActive();
    // The controller resumes only a pause it made itself; a resume here would override the game's
    // choice.
    EXPECT_EQ((std::vector<std::string>{"Focus(true)"}), m_Engine.calls);
    EXPECT_TRUE(m_Engine.paused);

    // Paused: firings still check orientation and the keyboard, but run no frame.
    m_Engine.calls.clear();
    m_Engine.orientationPending = true;
    m_Engine.requestedOrientation = 3;
    m_FrontEnd.Step();
    // The orientation request is handled and cleared first, then the keyboard, in the order of
    // Repaint. The missing frame entries show that the pause check came after both.
    EXPECT_EQ((std::vector<std::string>{"ClearOrientationRequest", "ShowPendingKeyboard"}), m_Engine.calls);
    EXPECT_EQ(3, m_Controller.GetInterfaceOrientation());
}

TEST_F(VantoAppControllerTest, ResignSendsNoPauseWhenTheGameRunsInTheBackgroundOrBeforeTheStart)
{
    m_FrontEnd.Launch("/bundle");
    m_Engine.calls.clear();
    m_FrontEnd.InjectResignActive();
    // Before the engine is ready even the focus message is held back, though the inactive state is
    // recorded.
    EXPECT_TRUE(m_Engine.calls.empty());
    EXPECT_TRUE(m_Controller.IsAppInactive());

    m_FrontEnd.InjectBecomeActive();
    m_FrontEnd.Step();
    m_Engine.calls.clear();
    // With this value a resign stops after the focus message: no pause message is deferred and no
    // last frame runs.
    m_Engine.backgroundBehavior = 2;
    m_FrontEnd.InjectResignActive();
    EXPECT_EQ((std::vector<std::string>{"Focus(false)"}), m_Engine.calls);
}

TEST_F(VantoAppControllerTest, QuitWithAHandlerCallsItAndStopsFrames)
{
    StartRunning();
    int handled = 0;
    m_Controller.SetQuitHandler([&handled] { ++handled; });
    // The quit arrives from inside the engine frame, so the controller has to survive returning
    // through RunOneFrame and RepaintDisplayLink afterwards.
    m_Engine.quitInNextFrame = true;
    m_FrontEnd.Step();
    EXPECT_EQ(1, handled);
    // Quitting marks the application inactive, which is what keeps the later firings from running
    // frames.
    EXPECT_TRUE(m_Controller.IsAppInactive());
    m_Engine.calls.clear();
    m_FrontEnd.RunFrames(2);
    EXPECT_TRUE(m_Engine.calls.empty());
}

TEST_F(VantoAppControllerTest, QuitWithoutAHandlerEndsTheProcessWithCodeZero)
{
    StartRunning();
    m_Engine.quitInNextFrame = true;
    // EXPECT_EXIT runs the step in a child process, so the exit is observed without ending the
    // test program.
    EXPECT_EXIT(m_FrontEnd.Step(), testing::ExitedWithCode(0), "");
}

TEST_F(VantoAppControllerTest, UnloadReleasesTheRootControllerAndViewAndStopsTheDisplayLinkOnce)
{
    StartRunning();
    m_Engine.unloadInNextFrame = true;
    // ShowGameUI put the view into the window; checking it first gives the null superview below
    // its meaning.
    ASSERT_NE(nullptr, m_Controller.GetVantoView()->GetSuperview());
    m_FrontEnd.Step();
    EXPECT_FALSE(m_Controller.IsEngineReady());
    EXPECT_EQ(nullptr, m_Controller.GetWindow()->GetRootViewController());
    EXPECT_EQ(nullptr, m_Controller.GetVantoView()->GetSuperview());
    // A second unload must do no harm. The log is cleared after it, so the check below is about
    // the frames alone.
    m_Controller.UnloadVantoView();
    m_Engine.calls.clear();
    m_FrontEnd.RunFrames(2);
    EXPECT_TRUE(m_Engine.calls.empty());
}

TEST_F(VantoAppControllerTest, FrameIntervalFollowsTheTargetFrameRate)
{
    struct Case
    {
        int rate;
        int interval;
    };
    // Rates that do not divide 60 get the shorter interval: 45 gives 1, and 25 gives 2, which is
    // 30 frames a second rather than 20. Rates above 60 and below 1 give 1, so the interval never
    // becomes 0.
    const Case cases[] = {{60, 1}, {45, 1}, {120, 1}, {30, 2}, {25, 2}, {20, 3}, {15, 4}, {1, 60}, {0, 1}, {-1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.interval, FrameIntervalForRate(c.rate)) << c.rate;

    // At start the display-link rate clamps a target below 1 to 30 frames a second.
    m_Engine.displayLinkRate = 30;
    // The rate has to be set before this call, because CreateDisplayLink reads it during the
    // start.
    StartRunning();
    EXPECT_EQ(2, m_Controller.GetDisplayLink()->GetFrameInterval());
    // Two processors are not enough here, because touches are processed in the frame only at
    // interval 1.
    EXPECT_FALSE(m_Controller.ProcessTouchesInFrame());
    // At run time the raw target arrives: below 1 means every refresh.
    m_Controller.CallbackFramerateChange(-1);
    EXPECT_EQ(1, m_Controller.GetDisplayLink()->GetFrameInterval());
    EXPECT_TRUE(m_Controller.ProcessTouchesInFrame());
    m_Controller.SetProcessorCountForTesting(1);
    // The processor count is read when the rate changes, so the callback has to run again before
    // the new count shows. The interval is 1, which leaves the single processor as the reason for
    // the false.
    m_Controller.CallbackFramerateChange(60);
    EXPECT_FALSE(m_Controller.ProcessTouchesInFrame());
}

TEST_F(VantoAppControllerTest, DisplayLinkFiresEveryIntervalthRefresh)
{
    int fired = 0;
    DisplayLink link([&fired] { ++fired; });
    // Nine refreshes at interval 3 make three calls.
    link.SetFrameInterval(3);
    for (int i = 0; i < 9; ++i)
        link.Refresh();
    EXPECT_EQ(3, fired);
    link.SetPaused(true);
    link.Fire();
    EXPECT_EQ(3, fired);
    // Unpaused before Invalidate, so that the last Fire is stopped by the invalidation and not by
    // a leftover pause.
    link.SetPaused(false);
    link.Invalidate();
    link.Fire();
    EXPECT_EQ(3, fired);
}

TEST_F(VantoAppControllerTest, RenderingApiChoiceSkipsTheUnavailableGpuApi)
{
    m_Engine.apis = {4, 3, 2};
    // 4 is refused for want of a GPU device and 3 is taken, so 2 is not tried. The method is
    // called directly, without a launch, because a launch selects an API itself and a second call
    // would abort.
    EXPECT_EQ(3, m_Controller.SelectRenderingAPI());

    // A fresh controller is needed, since the first has already made its choice. With no usable
    // entry the result stays 0.
    RecordingEngine metalOnly;
    metalOnly.apis = {4};
    VantoAppController controller(metalOnly, m_Queue);
    EXPECT_EQ(0, controller.SelectRenderingAPI());
}

TEST_F(VantoAppControllerTest, PauseRequestsOffTheMainThreadRunOnTheMainThread)
{
    StartRunning();
    std::thread other([this] { m_Controller.SetPaused(true); });
    // After the join the request has surely been made, so the empty log shows that it was put off
    // and not merely late.
    other.join();
    EXPECT_TRUE(m_Engine.calls.empty());
    EXPECT_FALSE(m_Engine.paused);
    // Runs the queued request on this thread, which is the main thread of the test.
    m_Queue.Drain();
    EXPECT_EQ((std::vector<std::string>{"SetEnginePaused(1)"}), m_Engine.calls);
    EXPECT_TRUE(m_Engine.paused);
}

TEST_F(VantoAppControllerTest, OpenedUrlPostsItsDictionaryWithNullForMissingValues)
{
    m_FrontEnd.InjectOpenURL("vanto://open", nullptr, nullptr);
    ASSERT_EQ(1u, m_Controller.GetPostedNotifications().size());
    const AppNotification& posted = m_Controller.GetPostedNotifications()[0];
    EXPECT_EQ("kVantoOnOpenURL", posted.name);
    // Missing values keep their keys and arrive as the text "<null>", so an observer finds the
    // same three entries for each URL.
    EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{
                  {"url", "vanto://open"}, {"sourceApplication", "<null>"}, {"annotation", "<null>"}}),
              posted.userInfo);
    // One bit for each orientation from 1 to 4: 2 + 4 + 8 + 16 = 30.
    EXPECT_EQ(30, VantoAppController::SupportedInterfaceOrientations());
}

TEST_F(VantoAppControllerTest, ReceivedNotificationsArePostedWithThePlatformObjects)
{
    ClearReceivedNotifications();
    // The payload is turned into text inside the callback, so nothing depends on the userInfo
    // pointer once the post is over.
    struct Observed
    {
        std::string name;
        const void* object;
        std::string detail;
    };
    std::vector<Observed> observed;
    osshim::NotificationCenter& center = osshim::GetDefaultNotificationCenter();
    const auto observe = [&](const char* name, std::function<std::string(const void*)> describe)
    {
        // The address of the list serves as the observer's identity, so one RemoveObserver call
        // drops all four. That must happen before the list goes out of scope, because the
        // callbacks hold a reference to it.
        center.AddObserver(&observed, name,
                           [&observed, describe](const osshim::Notification& n) {
                               observed.push_back({n.name, n.object, describe(n.userInfo)});
                           });
    };
    // Each notification name has its own userInfo type behind the void pointer, so each cast must
    // match the name it is registered with.
    observe("kVantoDidReceiveLocalNotification",
            [](const void* info) { return *static_cast<const osshim::LocalNotification*>(info)->alertBody; });
    observe("kVantoDidReceiveRemoteNotification",
            [](const void* info) { return static_cast<const osshim::PlistValue*>(info)->Find("alert")->text; });
    observe("kVantoDidRegisterForRemoteNotificationsWithDeviceToken",
            [](const void* info) { return std::to_string(static_cast<const std::vector<uint8_t>*>(info)->size()); });
    observe("kVantoDidFailToRegisterForRemoteNotificationsWithError",
            [](const void* info) { return std::string(static_cast<const char*>(info)); });

    osshim::LocalNotification local;
    local.alertBody = "Harvest ready";
    m_FrontEnd.InjectLocalNotification(local);
    osshim::PlistValue remote = osshim::PlistValue::Dictionary();
    remote.Set("alert", osshim::PlistValue::String("Attack!"));
    m_FrontEnd.InjectRemoteNotification(remote);
    m_Controller.DidRegisterForRemoteNotifications({1, 2, 3});
    m_Controller.DidFailToRegisterForRemoteNotifications("no network");
    center.RemoveObserver(&observed);
    ClearReceivedNotifications();

    // Observers receive the controller itself as the object of the notification.
    const void* const delegate = &m_Controller;
    ASSERT_EQ(4u, observed.size());
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"kVantoDidReceiveLocalNotification", "Harvest ready"},
        {"kVantoDidReceiveRemoteNotification", "Attack!"},
        {"kVantoDidRegisterForRemoteNotificationsWithDeviceToken", "3"},
        {"kVantoDidFailToRegisterForRemoteNotificationsWithError", "no network"}};
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(expected[i].first, observed[i].name);
        EXPECT_EQ(delegate, observed[i].object);
        EXPECT_EQ(expected[i].second, observed[i].detail);
    }
}

TEST_F(VantoAppControllerTest, LifecycleEventsAreTraced)
{
    StartRunning();
    m_FrontEnd.InjectEnterBackground();
    m_FrontEnd.InjectEnterForeground();
    m_FrontEnd.InjectMemoryWarning();
    m_FrontEnd.InjectTerminate();
    EXPECT_EQ(
        (std::vector<std::string>{"-> applicationDidEnterBackground()", "-> applicationWillEnterForeground()",
                                  "WARNING -> applicationDidReceiveMemoryWarning()", "-> applicationWillTerminate()"}),
        m_Trace);
    // Termination cleans the engine up, then stops the motion sensors.
    EXPECT_EQ((std::vector<std::string>{"ShutdownEngine", "StopSensors"}), m_Engine.calls);
}

TEST_F(VantoAppControllerTest, ReceivedNotificationsAreKeptForTheScripts)
{
    ClearReceivedNotifications();
    osshim::LocalNotification local;
    local.alertBody = "Harvest ready";
    m_FrontEnd.InjectLocalNotification(local);
    osshim::PlistValue aps = osshim::PlistValue::Dictionary();
    // The alert sits inside "aps" here, the place of the standard remote payload, and that is
    // where alertBody is read from.
    aps.Set("alert", osshim::PlistValue::String("Attack!"));
    osshim::PlistValue remote = osshim::PlistValue::Dictionary();
    remote.Set("aps", aps);
    m_FrontEnd.InjectRemoteNotification(remote);
    m_Controller.DidRegisterForRemoteNotifications({1, 2});
    // A null error is accepted and kept as the text "unknown error".
    m_Controller.DidFailToRegisterForRemoteNotifications(nullptr);

    EXPECT_EQ(1, GetLocalNotificationCount());
    LocalNotificationWrapper* copy = GetLocalNotificationAt(0);
    EXPECT_EQ("Harvest ready", *copy->notification->alertBody);
    // The local notification comes back as a copy that the caller owns and must free; the remote
    // one below is read in place.
    VantoDelete(copy, kMemDefault);
    ASSERT_EQ(1u, GetRemoteNotificationCount());
    EXPECT_EQ("Attack!", GetRemoteNotificationAt(0)->alertBody);
    EXPECT_EQ((std::vector<uint8_t>{1, 2}), GetDeviceToken());
    EXPECT_EQ("unknown error", GetRemoteRegistrationError());
    // The notifications are only stored; the engine gets no call for them.
    EXPECT_TRUE(m_Engine.calls.empty());
    ClearReceivedNotifications();
}
} // namespace

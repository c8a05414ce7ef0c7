/*
 * Drives a real VantoAppController through launch, game view start-up, orientation turns, the
 * splash, the keyboard, render plug-ins and the inactive snapshot, then checks the resulting view
 * hierarchy and the calls made on the engine. The fixture sets up a fake screen, bundle folder and
 * system version, and hands the controller an engine whose answers are plain fields a test may
 * change at any moment. Calls flow both ways: the controller asks the engine about orientation and
 * runs frames on it, and the engine calls back when its graphics start. View state, status bar
 * cache, keyboard and assert handler are process-wide, so the fixture resets them around each
 * test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Classes/EngineBridgeTestSupport.h"
#include "Classes/HeadlessFrontEnd.h"
#include "Classes/MainThreadQueue.h"
#include "Classes/RenderingSurface.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/RenderPluginDelegate.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/SystemVersion.h"
#include "Classes/UI/VantoView.h"
#include "Classes/UI/VantoViewControllerBase.h"
#include "Classes/UI/ViewControllerListener.h"
#include "Classes/VantoAppController.h"
#include "Runtime/Core/Assert.h"
#include "Runtime/Player/GLESContextGlue.h"
#include "Shims/OS/Bundle.h"
#include "Shims/OS/NotificationCenter.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

// The controller's view hierarchy, root view controllers and orientation turns against an engine
// that answers orientation questions from its fields.
namespace
{
// Stands in for the engine on both sides: it answers the controller's questions from its fields
// and logs the calls whose order the tests compare. Its graphics start calls straight back into
// the controller, so that path runs synchronously inside StartVanto.
class ViewHandlingEngine final : public IdleEngineBridge
{
public:
    // One log for engine calls and, in the surface test, for the plug-in's events too, so a single
    // comparison proves how they interleave.
    std::vector<std::string> calls;
    bool autorotating = false;
    int allowedMask = 0xF; // bit n-1 for orientation n
    bool pending = false;
    int requested = 1;

    // Not owned. It may be null: the graphics callback is then skipped and frames are recorded as
    // ordinary ones. It has to be cleared before the controller it points to is destroyed.
    VantoAppController* app = nullptr;
    // For each frame, whether the controller ran it as one of its own.
    std::vector<bool> extraFrames;

    // The real engine calls back once its graphics device exists.
    void StartEngineGraphics() override
    {
        if (app != nullptr)
            app->CallbackGfxInited();
    }
    void RunEngineFrame() override
    {
        calls.push_back("RunEngineFrame");
        // Sampled while the frame runs, because the controller's flag is down again once the frame
        // has returned. The entries line up one for one with the RunEngineFrame entries as long as
        // both lists are cleared together.
        extraFrames.push_back(app != nullptr && app->IsExtraFrameInProgress());
    }
    bool HasPendingOrientationRequest() override { return pending; }
    int RequestedOrientation() override { return requested; }
    void ClearOrientationRequest() override
    {
        calls.push_back("ClearOrientationRequest");
        // Ending the request here is what lets a later check see no pending request; the requested
        // orientation itself is left as it was.
        pending = false;
    }
    bool IsAutorotating() override { return autorotating; }
    // Orientations count from 1 and bits from 0. With a mask of 0b0101, orientation 3 tests 1 << 2
    // = 4 and is allowed, while orientation 4 tests 8 and is not. An orientation of 0 would shift
    // by a negative count, so callers must pass 1 or more.
    bool IsOrientationAllowed(int orientation) override { return (allowedMask & (1 << (orientation - 1))) != 0; }
    void FinishGraphicsWork() override { calls.push_back("FinishGraphicsWork"); }
};

// Thrown by the fixture's assert handler, so a failed engine assertion unwinds to the test instead
// of running on past the check. Its text is "file: message", which lets a test tell which
// assertion fired.
struct ViewHandlingAssertRefused : std::runtime_error
{
    explicit ViewHandlingAssertRefused(const char* message, const char* file)
        : std::runtime_error(std::string(file) + ": " + message)
    {
    }
};

// Records the view-controller events it hears.
class ViewHandlingListener final : public ViewControllerListener
{
public:
    // Answers for just two events, which lets a test show that others, such as the did-appear and
    // did-rotate ones, are filtered out before delivery.
    bool RespondsTo(ViewControllerEvent event) const override
    {
        return event == ViewControllerEvent::kWillAppear ||
               event == ViewControllerEvent::kInterfaceWillChangeOrientation;
    }
    void OnViewControllerEvent(ViewControllerEvent event, const osshim::Notification& notification) override
    {
        heard.emplace_back(ViewControllerEventName(event));
        // Kept as a bare address for identity checks only; it is never dereferenced, so it does
        // not matter how long the object lives.
        objects.push_back(notification.object);
    }
    std::vector<std::string> heard;
    std::vector<const void*> objects;
};

// Owns the controller and what it is built on, and puts the process-wide state back before and
// after each test. Tests choose how far to go: Launch stops at the splash, Start goes on to the
// game view, and Request plays one orientation request.
class ViewHandlingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("vanto-view-handling"));
        osshim::SetMainBundlePath(m_Folder.GetPath());
        osshim::ResetViewEnvironment();
        // 320x568 points at scale 2 give the 640x1136 pixels that the surface test expects.
        osshim::SetMainScreen({{0.0, 0.0, 320.0, 568.0}, 2.0});
        SetSystemVersionFlags(SystemVersionFlags());
        VantoViewControllerBase::ResetStatusBarCache();
        KeyboardDelegate::Destroy();
        // The old handler is kept for TearDown. The replacement throws, so an assertion nobody
        // catches fails the test through gtest's exception handling.
        m_PreviousAssert = SetAssertHandler([](const char* message, const char* file, int)
                                            { throw ViewHandlingAssertRefused(message, file); });
    }
    void TearDown() override
    {
        // Restored before the controller goes, so an assertion during its destruction reaches the
        // usual handler rather than throwing out of a destructor.
        SetAssertHandler(m_PreviousAssert);
        // The engine outlives the controller, so its pointer is dropped first; anything the engine
        // is asked during destruction then finds null instead of a half-destroyed object.
        m_Engine.app = nullptr;
        m_Controller.reset();
        KeyboardDelegate::Destroy();
        osshim::SetMainBundlePath("");
        osshim::ResetViewEnvironment();
        SetSystemVersionFlags(SystemVersionFlags());
        VantoViewControllerBase::ResetStatusBarCache();
    }

    void WriteInfo(const std::string& json)
    {
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before the bundle path is set again.
        std::ofstream(m_Folder.GetPath() + "/Info.json", std::ios::trunc) << json;
        osshim::SetMainBundlePath(m_Folder.GetPath());
    }

    VantoAppController& Launch()
    {
        // The new controller is built before the assignment frees an old one, so a test that
        // launches repeatedly must reset the old one first or two would briefly coexist.
        m_Controller = std::make_unique<VantoAppController>(m_Engine, m_Queue);
        m_Controller->SetTracePrinter([](const char*) {});
        // Set before the launch call so that the controller can be reached by any engine callback
        // from here on.
        m_Engine.app = m_Controller.get();
        m_Controller->DidFinishLaunching(m_Folder.GetPath());
        return *m_Controller;
    }

    // Launched and started: the game view is up.
    VantoAppController& Start()
    {
        VantoAppController& app = Launch();
        app.StartVanto();
        // Drops the start-up frames from the log, so later comparisons see only what the test
        // itself causes. The extraFrames list is not cleared here.
        m_Engine.calls.clear();
        return app;
    }

    // Plays one engine orientation request from start to end. The controller must already exist,
    // since the check runs on it directly and synchronously.
    void Request(int orientation)
    {
        m_Engine.pending = true;
        // Value 5 asks for automatic rotation and others for a fixed orientation, so Request(3)
        // after Request(5) also switches autorotation off again.
        m_Engine.autorotating = orientation == 5;
        m_Engine.requested = orientation;
        m_Engine.calls.clear();
        m_Controller->CheckOrientationRequest();
    }

    TemporaryFolder m_Folder;
    ViewHandlingEngine m_Engine;
    MainThreadQueue m_Queue;
    // Declared after the engine and the queue it was given, so even without TearDown it would be
    // destroyed before them.
    std::unique_ptr<VantoAppController> m_Controller;
    AssertHandler m_PreviousAssert = nullptr;
};

TEST_F(ViewHandlingTest, TheRootControllerFollowsTheEnginesWishAtLaunch)
{
    struct Case
    {
        bool autorotating;
        int requested;
        int index;       // in the controller table
        int mask;        // its supported orientations
        int orientation; // the interface orientation once the game view is up
    };
    // A fixed orientation n supports the mask 1 << n, so 3 gives 8 and 4 gives 16. Request 7 falls
    // back to the portrait entry at index 1. Autorotation takes index 0, whose mask is 2 + 4 + 8 +
    // 16 = 30 with all four orientations allowed.
    const Case cases[] = {
        {false, 1, 1, 2, 1},  {false, 2, 2, 4, 2}, {false, 3, 3, 8, 3},
        {false, 4, 4, 16, 4}, {false, 7, 1, 2, 1}, {true, 5, 0, 30, 1},
    };
    for (const Case& c : cases)
    {
        m_Engine.autorotating = c.autorotating;
        m_Engine.requested = c.requested;
        VantoAppController& app = Start();
        ASSERT_NE(app.GetRootViewController(), nullptr);
        EXPECT_EQ(app.GetRootViewController(), app.GetViewControllerForOrientation(c.index)) << c.requested;
        EXPECT_EQ(app.GetRootViewController()->SupportedInterfaceOrientations(), c.mask) << c.requested;
        EXPECT_EQ(app.GetInterfaceOrientation(), c.orientation) << c.requested;
        EXPECT_EQ(app.GetRootViewController()->GetView(), app.GetRootView());
        EXPECT_EQ(app.GetRootView(), app.GetVantoView());
        EXPECT_TRUE(app.GetWindow()->IsKeyAndVisible());
        // Repeats the order of TearDown inside the loop, so the next case launches with no
        // controller or keyboard left over from this one.
        m_Engine.app = nullptr;
        m_Controller.reset();
        KeyboardDelegate::Destroy();
    }
}

TEST_F(ViewHandlingTest, TheDefaultControllerAnswersTheAllowedMaskAndReportsUseWithoutAutorotation)
{
    m_Engine.autorotating = true;
    VantoAppController& app = Launch();
    osshim::ViewController* automatic = app.GetViewControllerForOrientation(0);
    ASSERT_NE(automatic, nullptr);
    LogCapture log;
    EXPECT_EQ(automatic->SupportedInterfaceOrientations(), 30);
    // Bits 0 and 2 stand for orientations 1 and 3, which become 1 << 1 and 1 << 3 in the
    // platform's mask, hence 2 + 8. Changing the field between two calls also shows that the
    // answer is not cached.
    m_Engine.allowedMask = 0b0101; // portrait and landscape right
    EXPECT_EQ(automatic->SupportedInterfaceOrientations(), 2 + 8);
    EXPECT_EQ(log.Count(), 0u);

    m_Engine.autorotating = false;
    // Without autorotation the mask is still answered; the misuse is only logged, once for this
    // one call.
    EXPECT_EQ(automatic->SupportedInterfaceOrientations(), 2 + 8);
    EXPECT_EQ(log.CountOf("VantoDefaultViewController should be used only if vanto is set to autorotate"), 1u);
}

TEST_F(ViewHandlingTest, ControllerFactoriesRefuseOrientationsTheyCannotServe)
{
    VantoAppController& app = Launch();
    try
    {
        // The throwing assert handler leaves this call early, so FAIL is reached only if the bad
        // orientation was accepted.
        app.CreateRootViewControllerForOrientation(0);
        FAIL() << "no assertion";
    }
    catch (const ViewHandlingAssertRefused& refused)
    {
        EXPECT_STREQ(refused.what(), "Classes/UI/VantoAppController+ViewHandling: Bad UIInterfaceOrientation provided");
    }
    try
    {
        app.CreateVantoViewControllerForOrientation(5);
        FAIL() << "no assertion";
    }
    catch (const ViewHandlingAssertRefused& refused)
    {
        // Apart from the capital letter this is the text expected above, so the exact comparison
        // shows that the second factory made its own check.
        EXPECT_STREQ(refused.what(), "Classes/UI/VantoAppController+ViewHandling: bad UIInterfaceOrientation provided");
    }
    // Made on first use, then kept.
    osshim::ViewController* right = app.CreateRootViewControllerForOrientation(3);
    EXPECT_EQ(app.CreateRootViewControllerForOrientation(3), right);
}

TEST_F(ViewHandlingTest, OrientationRequestsTurnTheInterfaceOnlyWhenSomethingChanges)
{
    // The engine's fields still hold their defaults here, so the interface starts in fixed
    // portrait, orientation 1.
    VantoAppController& app = Start();
    osshim::ViewController* portrait = app.GetRootViewController();

    // Same orientation, fixed controller in place: only the request ends.
    Request(1);
    EXPECT_EQ((std::vector<std::string>{"ClearOrientationRequest"}), m_Engine.calls);
    EXPECT_EQ(app.GetRootViewController(), portrait);

    // A fixed turn waits for the graphics device, then swaps the controller.
    Request(3);
    // The order matters: the device's work is finished before the turn, and the request ends last.
    EXPECT_EQ((std::vector<std::string>{"FinishGraphicsWork", "ClearOrientationRequest"}), m_Engine.calls);
    EXPECT_EQ(app.GetRootViewController(), app.GetViewControllerForOrientation(3));
    EXPECT_EQ(app.GetWindow()->GetRootViewController(), app.GetRootViewController());
    EXPECT_EQ(app.GetInterfaceOrientation(), 3);
    EXPECT_EQ(app.GetVantoView()->GetOrientation(), 3);
    EXPECT_EQ(osshim::GetStatusBarOrientation(), 3);
    // Depth 0 shows that the turn closed each animation transaction it opened; one left open would
    // swallow later view changes.
    EXPECT_EQ(osshim::GetAnimationTransactionDepth(), 0);
    // The game view belongs to one controller at a time, so the outgoing one has to let go of it.
    EXPECT_EQ(portrait->GetView(), nullptr);

    // Automatic rotation makes the autorotating controller root; asking again only ends the request.
    Request(5);
    EXPECT_EQ(app.GetRootViewController(), app.GetViewControllerForOrientation(0));
    Request(5);
    // Request clears the log each time, so this list comes from the second request for 5 alone.
    EXPECT_EQ((std::vector<std::string>{"ClearOrientationRequest"}), m_Engine.calls);

    // A fixed request for the orientation the interface already has still replaces the autorotating one.
    Request(3);
    EXPECT_EQ(app.GetRootViewController(), app.GetViewControllerForOrientation(3));
    EXPECT_EQ((std::vector<std::string>{"FinishGraphicsWork", "ClearOrientationRequest"}), m_Engine.calls);
}

TEST_F(ViewHandlingTest, FixedControllersSetTheOrientationWhenTheyAppearAndListenersHearIt)
{
    VantoAppController& app = Start();
    ViewHandlingListener listener;
    RegisterViewControllerListener(&listener);
    osshim::ViewController* left = app.CreateRootViewControllerForOrientation(4);
    left->ViewWillAppear(false);
    left->ViewDidAppear(false); // not one the listener answers
    EXPECT_EQ(app.GetInterfaceOrientation(), 4);
    EXPECT_EQ((std::vector<std::string>{"kVantoViewWillAppear"}), listener.heard);
    ASSERT_EQ(listener.objects.size(), 1u);
    EXPECT_EQ(listener.objects[0], app.GetRootViewController());

    UnregisterViewControllerListener(&listener);
    left->ViewWillAppear(false);
    // The count stays at 1 from before, which shows that the second appearance was not delivered
    // after unregistering.
    EXPECT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(osshim::GetDefaultNotificationCenter().CountObservations(&listener), 0u);
}

TEST_F(ViewHandlingTest, SizeTransitionsReachTheControllerBeforeAndAfterWhenSupported)
{
    m_Engine.autorotating = true;
    m_Engine.allowedMask = 0b0101; // portrait, landscape right
    VantoAppController& app = Start();
    osshim::ViewController* automatic = app.GetRootViewController();
    ASSERT_EQ(automatic, app.GetViewControllerForOrientation(0));
    ViewHandlingListener listener;
    RegisterViewControllerListener(&listener);

    // To landscape left (a -90 degree turn from portrait): not supported, nothing happens.
    osshim::TransitionCoordinator toLeft(OrientationRotation(4));
    automatic->ViewWillTransitionToSize({568.0, 320.0}, &toLeft);
    toLeft.Complete();
    EXPECT_EQ(app.GetInterfaceOrientation(), 1);
    // The refused turn must leave the view's count alone, otherwise the surface would be resized
    // for an orientation the interface never took.
    EXPECT_EQ(app.GetVantoView()->GetRotationCount(), 1); // the launch's

    osshim::TransitionCoordinator toRight(OrientationRotation(3));
    // The transition has two halves: the interface orientation changes within this call, while the
    // view's own rotation is counted only when the coordinator completes. That is why the count is
    // still 1 below and 2 after Complete.
    automatic->ViewWillTransitionToSize({568.0, 320.0}, &toRight);
    EXPECT_EQ(app.GetInterfaceOrientation(), 3);
    EXPECT_EQ(app.GetVantoView()->GetRotationCount(), 1);
    toRight.Complete();
    EXPECT_EQ(app.GetVantoView()->GetRotationCount(), 2);
    EXPECT_TRUE(osshim::AreViewAnimationsEnabled());
    EXPECT_TRUE(listener.heard.empty()); // this path posts no orientation events
    UnregisterViewControllerListener(&listener);
}

TEST_F(ViewHandlingTest, OlderSystemsRotateThroughTheWillAndDidCallbacks)
{
    // Set before Start so that the whole launch already runs as on the older system.
    SetSystemVersionFlags(SystemVersionFlagsFor("7.1"));
    m_Engine.autorotating = true;
    VantoAppController& app = Start();
    ViewHandlingListener listener;
    RegisterViewControllerListener(&listener);
    osshim::ViewController* automatic = app.GetRootViewController();
    automatic->WillRotateToInterfaceOrientation(2, 0.3);
    EXPECT_EQ(app.GetInterfaceOrientation(), 2);
    automatic->DidRotateFromInterfaceOrientation(1);
    // The did-rotate callback adds nothing to the list, because the listener does not answer for
    // that event.
    EXPECT_EQ((std::vector<std::string>{"kVantoInterfaceWillChangeOrientation"}), listener.heard);
    // The size transition is the platform's own there.
    osshim::TransitionCoordinator toRight(OrientationRotation(3));
    automatic->ViewWillTransitionToSize({}, &toRight);
    EXPECT_EQ(app.GetInterfaceOrientation(), 2);
    UnregisterViewControllerListener(&listener);
    EXPECT_EQ(app.CreateSnapshotView(), nullptr);
}

TEST_F(ViewHandlingTest, StatusBarAppearanceComesFromThePropertyList)
{
    struct Case
    {
        const char* info;
        bool hidden;
        int style;
    };
    // A missing hidden key counts as hidden. Both black styles map to 1, and the light content
    // name, like a missing style, gives 0.
    const Case cases[] = {
        {"{}", true, 0},
        {R"({"UIStatusBarHidden": false, "UIStatusBarStyle": "UIStatusBarStyleBlackOpaque"})", false, 1},
        {R"({"UIStatusBarHidden": true, "UIStatusBarStyle": "UIStatusBarStyleBlackTranslucent"})", true, 1},
        {R"({"UIStatusBarStyle": "UIStatusBarStyleLightContent"})", true, 0},
    };
    VantoAppController& app = Launch();
    for (const Case& c : cases)
    {
        WriteInfo(c.info);
        // The answers are cached across controllers, so without this reset the second case would
        // still see the first one's property list.
        VantoViewControllerBase::ResetStatusBarCache();
        VantoPortraitOnlyViewController controller(app);
        EXPECT_EQ(controller.PrefersStatusBarHidden(), c.hidden) << c.info;
        EXPECT_EQ(controller.PreferredStatusBarStyle(), c.style) << c.info;
        EXPECT_TRUE(controller.PrefersHomeIndicatorAutoHidden());
    }
}

TEST_F(ViewHandlingTest, TheSplashAndIndicatorLiveFromLaunchUntilTheGameViewComesUp)
{
    // Written before the launch, because the indicator is created along with the splash.
    WriteInfo(R"({"Vanto_LoadingActivityIndicatorStyle": 2})");
    VantoAppController& app = Launch();
    ASSERT_NE(SplashScreen::Instance(), nullptr);
    EXPECT_EQ(app.GetWindow()->GetRootViewController(), SplashScreenController::Instance());
    ASSERT_NE(GetActivityIndicator(), nullptr);
    EXPECT_EQ(GetActivityIndicator()->GetStyle(), 2);
    EXPECT_TRUE(GetActivityIndicator()->IsAnimating());
    EXPECT_FALSE(osshim::AreViewAnimationsEnabled());

    app.StartVanto();
    EXPECT_EQ(SplashScreen::Instance(), nullptr);
    EXPECT_EQ(GetActivityIndicator(), nullptr);
    EXPECT_EQ(app.GetWindow()->GetRootViewController(), app.GetRootViewController());
    EXPECT_EQ(app.GetRootView()->GetSuperview(), app.GetWindow());
    // The last subview is drawn on top, so this checks that the game view covers whatever else is
    // in the window.
    EXPECT_EQ(app.GetWindow()->GetSubviews().back(), app.GetRootView());
    // Built when the graphics are ready, and again as the game view comes up.
    EXPECT_EQ(app.GetVantoView()->GetSurfaceRecreationCount(), 2);
    EXPECT_TRUE(app.IsEngineReady());
    EXPECT_TRUE(osshim::AreViewAnimationsEnabled());
    EXPECT_EQ((std::vector<std::string>{"RunEngineFrame", "RunEngineFrame"}), m_Engine.calls);
    // The first frame fills the new surface unseen; the repaint's is presented.
    EXPECT_EQ((std::vector<bool>{true, false}), m_Engine.extraFrames);
    EXPECT_FALSE(app.IsExtraFrameInProgress());
}

TEST_F(ViewHandlingTest, WithoutTheIndicatorKeyNoIndicatorIsShown)
{
    Launch();
    EXPECT_NE(SplashScreen::Instance(), nullptr);
    EXPECT_EQ(GetActivityIndicator(), nullptr);
}

TEST_F(ViewHandlingTest, TheTopMostControllerIsTheLastOnePresented)
{
    VantoAppController& app = Start();
    EXPECT_EQ(app.TopMostController(), app.GetRootViewController());
    osshim::ViewController first;
    osshim::ViewController second;
    app.GetRootViewController()->SetPresentedViewController(&first);
    first.SetPresentedViewController(&second);
    EXPECT_EQ(app.TopMostController(), &second);
    // The presented controllers are locals of this test; unhooking them keeps the root, which
    // lives until TearDown, from holding a dangling pointer.
    app.GetRootViewController()->SetPresentedViewController(nullptr);
}
} // namespace

namespace
{
// A plug-in that hears the activation and counts frames.
class ViewHandlingPlugin final : public RenderPluginDelegate
{
public:
    // Answers for the display event as well, since the plug-in registers for lifecycle events when
    // the graphics start.
    bool RespondsTo(RenderDelegateEvent event) const override
    {
        return event == RenderDelegateEvent::kMainDisplayInited || event == RenderDelegateEvent::kFrameResolved ||
               event == RenderDelegateEvent::kDidBecomeActive;
    }
    void OnFrameResolved() override { ++frames; }
    void OnLifecycleEvent(RenderDelegateEvent event, const osshim::Notification&) override
    {
        if (event == RenderDelegateEvent::kDidBecomeActive)
            ++activations;
    }
    int frames = 0;
    int activations = 0;
};

TEST_F(ViewHandlingTest, TheRenderDelegateHearsTheDisplayFramesAndLifecycle)
{
    auto plugin = std::make_shared<ViewHandlingPlugin>();
    VantoAppController& app = Launch();
    // Installed before StartVanto, or the plug-in would miss the graphics start at which it
    // registers.
    app.SetRenderDelegate(plugin);
    app.StartVanto();
    // Frames are resolved while they are presented: the engine's present reaches every display.
    EXPECT_EQ(plugin->frames, 0);
    VantoFrameStats stats{};
    app.CallbackPresent(stats);
    app.CallbackPresent(stats);
    EXPECT_EQ(plugin->frames, 2);
    app.DidBecomeActive();
    app.WillResignActive();
    EXPECT_EQ(plugin->activations, 1);
    app.SetRenderDelegate(nullptr);
}

TEST_F(ViewHandlingTest, ARenderDelegateFreedAfterItsDisplayWasReadyHearsNoMoreLifecycle)
{
    auto plugin = std::make_shared<ViewHandlingPlugin>();
    // Watches the plug-in's lifetime without extending it, so expiry shows that the controller
    // held the last reference.
    const std::weak_ptr<ViewHandlingPlugin> seen = plugin;
    VantoAppController& app = Launch();
    app.SetRenderDelegate(std::move(plugin));
    app.StartVanto();             // graphics start: the plug-in registers for the lifecycle
    EXPECT_FALSE(seen.expired()); // installed, the controller keeps it
    app.SetRenderDelegate(nullptr);
    EXPECT_TRUE(seen.expired());
    // Under AddressSanitizer a call into the freed plug-in fails here.
    app.WillResignActive();
    app.DidBecomeActive();
}

// Hears the main surface being rebuilt and asks for a smaller one.
class ViewHandlingSurfacePlugin final : public RenderPluginDelegate
{
public:
    explicit ViewHandlingSurfacePlugin(ViewHandlingEngine& engine) : m_Engine(engine) {}
    bool RespondsTo(RenderDelegateEvent event) const override
    {
        return event == RenderDelegateEvent::kMainDisplayInited ||
               event == RenderDelegateEvent::kBeforeMainDisplaySurfaceRecreate ||
               event == RenderDelegateEvent::kAfterMainDisplaySurfaceRecreate;
    }
    void OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override
    {
        m_Engine.calls.push_back("before " + std::to_string(params->renderWidth) + "x" +
                                 std::to_string(params->renderHeight));
        // Halved after logging, from 640 to 320. The next rebuild logs 640 again, so the
        // parameters start afresh each time rather than shrinking from the previous result.
        params->renderWidth /= 2;
    }
    void OnAfterMainDisplaySurfaceRecreate() override { m_Engine.calls.emplace_back("after"); }

private:
    ViewHandlingEngine& m_Engine;
};

TEST_F(ViewHandlingTest, RebuildingTheMainSurfaceTellsTheRenderDelegateBeforeAndAfter)
{
    VantoAppController& app = Launch();
    app.SetRenderDelegate(std::make_shared<ViewHandlingSurfacePlugin>(m_Engine));
    // Before the engine's graphics exist nothing is rebuilt and nobody hears of it.
    app.GetVantoView()->RecreateGLESSurface();
    EXPECT_EQ(app.GetVantoView()->GetSurfaceRecreationCount(), 0);
    EXPECT_TRUE(m_Engine.calls.empty());

    // The graphics becoming ready builds it, and showing the game view rebuilds it before the engine is
    // ready: no frame of their own. The plug-in's smaller size differs from what the engine wants, so the
    // repaint rebuilds it once more, now with a frame that fills the new buffers.
    app.StartVanto();
    EXPECT_EQ((std::vector<std::string>{"before 640x1136", "after", "before 640x1136", "after", "RunEngineFrame",
                                        "before 640x1136", "after", "RunEngineFrame", "RunEngineFrame"}),
              m_Engine.calls);

    // A rebuild of a running engine fills the new buffers with a frame that is not presented.
    m_Engine.calls.clear();
    // Cleared together with the call log, so the single true entry below belongs to this rebuild's
    // frame.
    m_Engine.extraFrames.clear();
    app.GetVantoView()->RecreateGLESSurface();
    EXPECT_EQ((std::vector<std::string>{"before 640x1136", "after", "RunEngineFrame"}), m_Engine.calls);
    EXPECT_EQ((std::vector<bool>{true}), m_Engine.extraFrames);
    // Three rebuilds during StartVanto plus the explicit one; the early call before the graphics
    // existed was not counted.
    EXPECT_EQ(app.GetVantoView()->GetSurfaceRecreationCount(), 4);
    app.SetRenderDelegate(nullptr);
}

TEST_F(ViewHandlingTest, HeadlessTypingReachesTheOnScreenKeyboard)
{
    HeadlessFrontEnd headless(Launch(), m_Queue);
    // Refused because no keyboard is up yet, so injected text is not stored for later.
    EXPECT_FALSE(headless.InjectKeyboardText("nowhere"));
    SetKeyboardParams(0, 1, 0, 0, 0, "", "");
    ShowKeyboard();
    EXPECT_TRUE(headless.InjectKeyboardText("name"));
    // The refused character must leave the text untouched, which the final comparison with "name"
    // confirms.
    EXPECT_FALSE(headless.InjectKeyboardText("\xE2\x9D\xA4")); // U+2764
    headless.InjectKeyboardReturn();
    EXPECT_TRUE(IsKeyboardDone());
    EXPECT_EQ(GetKeyboardText(), "name");

    // Dismissing the multi-line editor's keyboard leaves the input unfinished.
    SetKeyboardParams(0, 1, 1, 0, 0, "", "");
    ShowKeyboard();
    headless.InjectKeyboardDismiss();
    EXPECT_FALSE(IsKeyboardActive());
    EXPECT_FALSE(IsKeyboardDone());
}
} // namespace

namespace
{
TEST_F(ViewHandlingTest, TheSnapshotCoversTheGameViewWhileInactiveAndGoesOnActivation)
{
    VantoAppController& app = Start();
    app.WillResignActive();
    EXPECT_EQ(app.GetSnapshotView(), nullptr); // the snapshot step runs later on the main queue
    m_Queue.Drain();
    // The pointer is valid only until the activation step removes the snapshot, so it is not used
    // after that.
    const osshim::View* snapshot = app.GetSnapshotView();
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->GetSuperview(), app.GetRootView());
    EXPECT_EQ(app.GetRootView()->GetSubviews().back(), snapshot);
    EXPECT_NE(dynamic_cast<const osshim::SnapshotView*>(snapshot), nullptr);

    app.DidBecomeActive();
    m_Queue.Drain();
    EXPECT_EQ(app.GetSnapshotView(), nullptr);
    // Walks the subviews as well, because a cleared getter alone would not show that the view had
    // left the hierarchy.
    for (const osshim::View* view : app.GetRootView()->GetSubviews())
        EXPECT_EQ(dynamic_cast<const osshim::SnapshotView*>(view), nullptr);
}

TEST_F(ViewHandlingTest, AnActivationBeforeTheSnapshotStepLeavesNoSnapshot)
{
    VantoAppController& app = Start();
    app.WillResignActive();
    app.DidBecomeActive();
    // Both changes are made before the queue runs, so the delayed snapshot step finds the
    // application active again and must add nothing.
    m_Queue.Drain();
    EXPECT_EQ(app.GetSnapshotView(), nullptr);

    // Below system 8.0 there is no snapshot view to show.
    SetSystemVersionFlags(SystemVersionFlagsFor("7.1"));
    app.WillResignActive();
    m_Queue.Drain();
    EXPECT_EQ(app.GetSnapshotView(), nullptr);
}
} // namespace

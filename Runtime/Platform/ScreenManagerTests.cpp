/*
 * Drives a screen manager through its public calls and checks the state it reports back: size,
 * orientation, full-screen flag, autorotation mask, sleep timeout and display modes. The tests
 * build their managers on the stack, so requests and reports from one test don't reach the next.
 * The sleep timer and its hook, the keyboard handler, the application events and the main screen's
 * modes live outside the manager, so the tests that touch them have to leave them usable for
 * whatever runs afterwards. Order matters within a test, since a report or request is judged
 * against the ones before it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Platform/ApplicationEvents.h"
#include "Runtime/Platform/PlatformQueries.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Shims/OS/Views.h"

namespace
{
// The size decides between portrait and landscape, and a reported orientation that contradicts it
// is exchanged for a fixed partner: portrait with landscape right, upside down with landscape
// left. So 1024x768 reported as portrait becomes landscape right, while 768x1024 reported as
// portrait stays. A square contradicts neither kind, so 800x800 keeps whatever was reported.
TEST(ScreenManagerTest, ReportedOrientationIsCorrectedToTheSize)
{
    struct Case
    {
        int width, height, reported, expected;
    };
    const Case cases[] = {
        {1024, 768, kPortrait, kLandscapeRight}, {1024, 768, kPortraitUpsideDown, kLandscapeLeft},
        {768, 1024, kLandscapeLeft, kPortrait},  {768, 1024, kLandscapeRight, kPortraitUpsideDown},
        {768, 1024, kPortrait, kPortrait},       {1024, 768, kLandscapeLeft, kLandscapeLeft},
        {800, 800, kPortrait, kPortrait},        {800, 800, kLandscapeLeft, kLandscapeLeft},
        {-1, 768, kPortrait, kLandscapeRight}, // compared unsigned: a width of -1 is the larger
    };
    for (const Case& c : cases)
    {
        // A new manager for each case, so that no earlier orientation or size can influence the
        // correction.
        ScreenManager screen;
        EXPECT_EQ(c.expected, screen.UpdateScreenOrientationAndSize(c.width, c.height, c.reported))
            << c.width << "x" << c.height << " " << c.reported;
        EXPECT_EQ(c.expected, screen.GetScreenOrientation());
        // Without an autorotation request, the requested orientation follows the corrected one,
        // not the reported one.
        EXPECT_EQ(c.expected, screen.GetRequestedOrientation());
        EXPECT_EQ(c.width, screen.GetWidth());
        EXPECT_EQ(c.height, screen.GetHeight());
    }
}

// A report with an unknown orientation returns unknown and leaves the visible size alone: after
// 1024x768, a report of 640x480 still reads back as 1024x768.
TEST(ScreenManagerTest, UnknownOrientationOnlyRecordsTheReportedSize)
{
    ScreenManager screen;
    screen.UpdateScreenOrientationAndSize(1024, 768, kLandscapeLeft);
    EXPECT_EQ(kOrientationUnknown, screen.UpdateScreenOrientationAndSize(640, 480, kOrientationUnknown));
    EXPECT_EQ(1024, screen.GetWidth());
    EXPECT_EQ(768, screen.GetHeight());
}

TEST(ScreenManagerTest, RequestedResolutionFollowsTheOrientationAndReplacesTheSize)
{
    ScreenManager screen;
    screen.UpdateScreenOrientationAndSize(768, 1024, kPortrait);
    // The request is landscape while the screen is portrait, so its sides are exchanged on entry:
    // 1024x768 is held as 768x1024.
    screen.RequestResolution(1024, 768, true, 30);
    EXPECT_EQ(768, screen.GetRequestedWidth());
    EXPECT_EQ(1024, screen.GetRequestedHeight());

    // The device turns: the request turns with it and is what the game sees.
    screen.UpdateScreenOrientationAndSize(2048, 1536, kLandscapeLeft);
    // The visible size is the request's, turned back to 1024x768, and not the 2048x1536 just
    // reported.
    EXPECT_EQ(1024, screen.GetWidth());
    EXPECT_EQ(768, screen.GetHeight());
    // The 30 asked for above doesn't show here; the current refresh rate still reads 60.
    EXPECT_EQ(60, screen.GetCurrentResolution().refreshRate);

    // The first call finds the request and consumes it, so the second has nothing pending and
    // returns false.
    EXPECT_TRUE(screen.ApplyRequestedResolution());
    EXPECT_FALSE(screen.ApplyRequestedResolution());

    // A request with a zero dimension is never swapped.
    ScreenManager partial;
    // Width and height fall back separately. The requested width 1024 wins over the reported 768,
    // while the requested height 0 gives way to the reported 1024. Had the sides been exchanged,
    // the width would read 768.
    partial.UpdateScreenOrientationAndSize(768, 1024, kPortrait);
    partial.RequestResolution(1024, 0, false, 60);
    EXPECT_EQ(1024, partial.GetRequestedWidth());
    EXPECT_EQ(0, partial.GetRequestedHeight());
    partial.UpdateScreenOrientationAndSize(768, 1024, kPortrait);
    EXPECT_EQ(1024, partial.GetWidth());
    EXPECT_EQ(1024, partial.GetHeight());
}

// The full-screen state reads back as the last request applied; a request the screen could not carry out leaves the
// state it had.
TEST(ScreenManagerTest, AnAppliedRequestSetsTheFullScreenState)
{
    // Replaces only the step that changes the screen, so the base class's own handling of the
    // pending request is what gets tested, with an outcome the test can choose.
    class RefusingScreen final : public ScreenManager
    {
    public:
        bool SetResolutionImmediate(int32_t, int32_t, bool, int32_t) override { return accept; }
        bool accept = true;
    };
    RefusingScreen screen;
    EXPECT_FALSE(screen.IsFullScreen());
    screen.RequestResolution(1280, 800, true, 60);
    EXPECT_FALSE(screen.IsFullScreen()) << "nothing changes before the request is applied";
    EXPECT_TRUE(screen.ApplyRequestedResolution());
    EXPECT_TRUE(screen.IsFullScreen());
    screen.RequestResolution(1024, 768, false, 60);
    screen.accept = false;
    // True means that a request was pending, not that the screen accepted it. Callers have to read
    // the state back to learn the outcome.
    EXPECT_TRUE(screen.ApplyRequestedResolution());
    EXPECT_TRUE(screen.IsFullScreen()) << "refused by the screen";
    screen.accept = true;
    // Carries no size or refresh rate; those are filled in from the current state when the request
    // is applied.
    screen.RequestSetFullscreen(false);
    EXPECT_TRUE(screen.ApplyRequestedResolution());
    EXPECT_FALSE(screen.IsFullScreen());
}

// Being pending and being the requested orientation are separate states. Clearing the request
// drops only the pending mark, so automatic rotation remains in force and later reports don't
// overwrite it. A fixed orientation has no such protection: after portrait is requested, a
// landscape report replaces it with landscape right.
TEST(ScreenManagerTest, AutorotationRequestSurvivesLaterReports)
{
    ScreenManager screen;
    screen.SetRequestedOrientation(kAutoRotation);
    EXPECT_TRUE(screen.IsAutorotating());
    EXPECT_TRUE(screen.HasPendingOrientationRequest());
    screen.ClearOrientationRequest();
    EXPECT_FALSE(screen.HasPendingOrientationRequest());
    screen.UpdateScreenOrientationAndSize(1024, 768, kLandscapeRight);
    EXPECT_EQ(kAutoRotation, screen.GetRequestedOrientation());

    screen.SetRequestedOrientation(kPortrait);
    EXPECT_FALSE(screen.IsAutorotating());
    screen.UpdateScreenOrientationAndSize(1024, 768, kLandscapeRight);
    EXPECT_EQ(kLandscapeRight, screen.GetRequestedOrientation());
}

TEST(ScreenManagerTest, AllowedAutorotationMaskAndSleepTimeout)
{
    ScreenManager screen;
    screen.SetAllowedAutorotation(kPortrait, true);
    screen.SetAllowedAutorotation(kLandscapeLeft, true);
    screen.SetAllowedAutorotation(kPortrait, false);
    // Orientation n sits in bit n - 1, so landscape left (4) gives 0b1000. Withdrawing portrait
    // (1) clears bit 0 and leaves the other bit as it was.
    EXPECT_EQ(0b1000, screen.GetAllowedAutorotationMask());
    EXPECT_TRUE(screen.IsOrientationAllowed(kLandscapeLeft));
    EXPECT_FALSE(screen.IsOrientationAllowed(kPortrait));
    EXPECT_FALSE(screen.IsOrientationAllowed(kAutoRotation));

    EXPECT_EQ(15, screen.GetSleepTimeout());
    screen.SetSleepTimeout(-1);
    EXPECT_EQ(-1, screen.GetSleepTimeout());
    // The length of a positive timeout isn't kept: 30 reads back as 15, whereas -1 reads back
    // unchanged.
    screen.SetSleepTimeout(30);
    EXPECT_EQ(15, screen.GetSleepTimeout());
}

// At namespace scope because the hook below captures nothing and so can't reach a local variable.
std::vector<bool> s_ScreenManagerSleepHookCalls;

TEST(ScreenManagerTest, SleepTimeoutDrivesThePlatformIdleTimerAndItsHook)
{
    // Emptied first so that a repeated run in the same process starts from no calls. The three
    // expected entries are the installation (true), the timeout of -1 (false) and the timeout of
    // 15 (true); the changes made after the hook is removed add nothing.
    s_ScreenManagerSleepHookCalls.clear();
    SetScreenSleepHook([](bool enabled) { s_ScreenManagerSleepHookCalls.push_back(enabled); });
    ScreenManager screen;
    screen.SetSleepTimeout(-1);
    EXPECT_FALSE(IsScreenSleepEnabled());
    screen.SetSleepTimeout(15);
    EXPECT_TRUE(IsScreenSleepEnabled());
    SetScreenSleepHook(nullptr);
    screen.SetSleepTimeout(-1); // no hook: only the timer's state changes
    EXPECT_FALSE(IsScreenSleepEnabled());
    // Also leaves the idle timer enabled. Its state outlives this manager, and the first expected
    // hook call relies on finding it enabled.
    screen.SetSleepTimeout(15);
    // Installing the hook tells it the state at once.
    EXPECT_EQ((std::vector<bool>{true, false, true}), s_ScreenManagerSleepHookCalls);
}

TEST(ScreenManagerTest, PlatformEventsWaitForTheNextFrame)
{
    int shown = 0;
    // Static so that the handler, which captures nothing, can use it. It is assigned separately on
    // the next line because a static's initializer runs only once, while the counter is a new
    // local in every run.
    static int* s_Shown = nullptr;
    s_Shown = &shown;
    SetShowKeyboardHandler([] { ++*s_Shown; });
    MarkKeyboardShowPending();
    EXPECT_EQ(0, shown);
    ShowPendingKeyboard();
    // The second call finds nothing pending, so the handler has run once, not twice.
    ShowPendingKeyboard();
    EXPECT_EQ(1, shown);
    // The handler writes through a pointer to a local counter, so it must be gone before the test
    // returns.
    SetShowKeyboardHandler(nullptr);

    MarkWillResignActive();
    MarkDidBecomeActive();
    MarkDisplayListChanged();
    EXPECT_TRUE(ConsumeApplicationEvent(kApplicationWillResignActive));
    EXPECT_TRUE(ConsumeApplicationEvent(kApplicationDidBecomeActive));
    EXPECT_TRUE(ConsumeApplicationEvent(kApplicationDisplaysChanged));
    // Consuming an event clears it, so asking again for the one already taken answers false.
    EXPECT_FALSE(ConsumeApplicationEvent(kApplicationWillResignActive));
}
// The display's modes as the shell reports them on the main screen, in its order; without any (headless)
// the one virtual mode of the current size.
TEST(ScreenManagerTest, TheResolutionsAreTheDisplaysModesOrTheOneVirtualModeOfTheCurrentSize)
{
    // The mode list belongs to the shim and is shared by the whole process, so it is kept here to
    // be put back.
    const std::vector<osshim::DisplayMode> saved = osshim::GetMainScreenModes();
    osshim::SetMainScreenModes({});
    ScreenManager manager;
    manager.SetScreenSize(1280, 720);
    std::vector<ScreenResolution> modes = manager.GetResolutions();
    ASSERT_EQ(1u, modes.size());
    EXPECT_EQ(1280, modes[0].width);
    EXPECT_EQ(720, modes[0].height);
    // Compared with the manager's own current rate, so the virtual mode has to agree with it
    // whatever the rate is.
    EXPECT_EQ(manager.GetCurrentResolution().refreshRate, modes[0].refreshRate);

    osshim::SetMainScreenModes({{2560, 1440, 144}, {1920, 1080, 60}});
    modes = manager.GetResolutions();
    // The manager's answer is already a copy, so the shim's list can go back before the size
    // check, which would leave the test at once on failure.
    osshim::SetMainScreenModes(saved);
    ASSERT_EQ(2u, modes.size());
    EXPECT_EQ(2560, modes[0].width);
    EXPECT_EQ(144, modes[0].refreshRate);
    EXPECT_EQ(1080, modes[1].height);
}

} // namespace

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Platform/ApplicationEvents.h"
#include "Runtime/Platform/PlatformQueries.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Shims/OS/Views.h"

namespace
{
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
        ShellScreenManager screen;
        EXPECT_EQ(c.expected, screen.UpdateScreenOrientationAndSize(c.width, c.height, c.reported))
            << c.width << "x" << c.height << " " << c.reported;
        EXPECT_EQ(c.expected, screen.GetScreenOrientation());
        EXPECT_EQ(c.expected, screen.GetRequestedOrientation());
        EXPECT_EQ(c.width, screen.GetWidth());
        EXPECT_EQ(c.height, screen.GetHeight());
    }
}

TEST(ScreenManagerTest, UnknownOrientationOnlyRecordsTheReportedSize)
{
    ShellScreenManager screen;
    screen.UpdateScreenOrientationAndSize(1024, 768, kLandscapeLeft);
    EXPECT_EQ(kOrientationUnknown, screen.UpdateScreenOrientationAndSize(640, 480, kOrientationUnknown));
    EXPECT_EQ(1024, screen.GetWidth());
    EXPECT_EQ(768, screen.GetHeight());
}

TEST(ScreenManagerTest, RequestedResolutionFollowsTheOrientationAndReplacesTheSize)
{
    ShellScreenManager screen;
    screen.UpdateScreenOrientationAndSize(768, 1024, kPortrait);
    screen.RequestResolution(1024, 768, true, 30);
    EXPECT_EQ(768, screen.GetRequestedWidth());
    EXPECT_EQ(1024, screen.GetRequestedHeight());

    // The device turns: the request turns with it and is what the game sees.
    screen.UpdateScreenOrientationAndSize(2048, 1536, kLandscapeLeft);
    EXPECT_EQ(1024, screen.GetWidth());
    EXPECT_EQ(768, screen.GetHeight());
    EXPECT_EQ(60, screen.GetCurrentResolution().refreshRate);

    EXPECT_TRUE(screen.ApplyRequestedResolution());
    EXPECT_FALSE(screen.ApplyRequestedResolution());

    // A request with a zero dimension is never swapped.
    ShellScreenManager partial;
    partial.UpdateScreenOrientationAndSize(768, 1024, kPortrait);
    partial.RequestResolution(1024, 0, false, 60);
    EXPECT_EQ(1024, partial.GetRequestedWidth());
    EXPECT_EQ(0, partial.GetRequestedHeight());
    partial.UpdateScreenOrientationAndSize(768, 1024, kPortrait);
    EXPECT_EQ(1024, partial.GetWidth());
    EXPECT_EQ(1024, partial.GetHeight());
}

// Headless the shell fixes the size once; in a window it reports the drawable size. Either way an
// applied request leaves the full-screen state it asked for, so asking for that state again is no request.
TEST(ScreenManagerTest, AnAppliedRequestRecordsItsFullScreenState)
{
    struct Case
    {
        const char* name;
        bool headless;
    };
    for (const Case c : {Case{"headless", true}, Case{"window", false}})
    {
        SCOPED_TRACE(c.name);
        ShellScreenManager screen;
        if (c.headless)
            screen.SetScreenSize(1024, 768);
        else
            screen.UpdateScreenOrientationAndSize(1024, 768, kLandscapeLeft);
        ASSERT_FALSE(screen.IsFullScreen());

        screen.RequestResolution(1024, 768, true, 0);
        EXPECT_TRUE(screen.ApplyRequestedResolution());
        EXPECT_TRUE(screen.IsFullScreen());
        screen.SetFullScreenIfChanged(true);
        EXPECT_EQ(-1, screen.GetRequestedFullScreen());
        EXPECT_FALSE(screen.ApplyRequestedResolution());

        // Full screen alone, back to a window, and the way back again.
        screen.SetFullScreenIfChanged(false);
        EXPECT_EQ(0, screen.GetRequestedFullScreen());
        EXPECT_TRUE(screen.ApplyRequestedResolution());
        EXPECT_FALSE(screen.IsFullScreen());
        EXPECT_EQ(1024, screen.GetWidth());
        EXPECT_EQ(768, screen.GetHeight());
        screen.SetFullScreenIfChanged(false);
        EXPECT_FALSE(screen.ApplyRequestedResolution());
    }
}

TEST(ScreenManagerTest, AutorotationRequestSurvivesLaterReports)
{
    ShellScreenManager screen;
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
    ShellScreenManager screen;
    screen.SetAllowedAutorotation(kPortrait, true);
    screen.SetAllowedAutorotation(kLandscapeLeft, true);
    screen.SetAllowedAutorotation(kPortrait, false);
    EXPECT_EQ(0b1000, screen.GetAllowedAutorotationMask());
    EXPECT_TRUE(screen.IsOrientationAllowed(kLandscapeLeft));
    EXPECT_FALSE(screen.IsOrientationAllowed(kPortrait));
    EXPECT_FALSE(screen.IsOrientationAllowed(kAutoRotation));

    EXPECT_EQ(15, screen.GetSleepTimeout());
    screen.SetSleepTimeout(-1);
    EXPECT_EQ(-1, screen.GetSleepTimeout());
    screen.SetSleepTimeout(30);
    EXPECT_EQ(15, screen.GetSleepTimeout());
}

std::vector<bool> s_ScreenManagerSleepHookCalls;

TEST(ScreenManagerTest, SleepTimeoutDrivesThePlatformIdleTimerAndItsHook)
{
    s_ScreenManagerSleepHookCalls.clear();
    SetScreenSleepHook([](bool enabled) { s_ScreenManagerSleepHookCalls.push_back(enabled); });
    ShellScreenManager screen;
    screen.SetSleepTimeout(-1);
    EXPECT_FALSE(IsScreenSleepEnabled());
    screen.SetSleepTimeout(15);
    EXPECT_TRUE(IsScreenSleepEnabled());
    SetScreenSleepHook(nullptr);
    screen.SetSleepTimeout(-1); // no hook: only the timer's state changes
    EXPECT_FALSE(IsScreenSleepEnabled());
    screen.SetSleepTimeout(15);
    // Installing the hook tells it the state at once.
    EXPECT_EQ((std::vector<bool>{true, false, true}), s_ScreenManagerSleepHookCalls);
}

TEST(ScreenManagerTest, PlatformEventsWaitForTheNextFrame)
{
    int shown = 0;
    static int* s_Shown = nullptr;
    s_Shown = &shown;
    SetShowKeyboardHandler([] { ++*s_Shown; });
    MarkKeyboardShowPending();
    EXPECT_EQ(0, shown);
    ShowPendingKeyboard();
    ShowPendingKeyboard();
    EXPECT_EQ(1, shown);
    SetShowKeyboardHandler(nullptr);

    MarkWillResignActive();
    MarkDidBecomeActive();
    MarkDisplayListChanged();
    EXPECT_TRUE(ConsumeApplicationEvent(kApplicationWillResignActive));
    EXPECT_TRUE(ConsumeApplicationEvent(kApplicationDidBecomeActive));
    EXPECT_TRUE(ConsumeApplicationEvent(kApplicationDisplaysChanged));
    EXPECT_FALSE(ConsumeApplicationEvent(kApplicationWillResignActive));
}
// The display's modes as the shell reports them on the main screen, in its order; without any (headless)
// the one virtual mode of the current size.
TEST(ScreenManagerTest, TheResolutionsAreTheDisplaysModesOrTheOneVirtualModeOfTheCurrentSize)
{
    const std::vector<osshim::DisplayMode> saved = osshim::GetMainScreenModes();
    osshim::SetMainScreenModes({});
    ShellScreenManager manager;
    manager.SetScreenSize(1280, 720);
    std::vector<ScreenResolution> modes = manager.GetResolutions();
    ASSERT_EQ(1u, modes.size());
    EXPECT_EQ(1280, modes[0].width);
    EXPECT_EQ(720, modes[0].height);
    EXPECT_EQ(manager.GetCurrentResolution().refreshRate, modes[0].refreshRate);

    osshim::SetMainScreenModes({{2560, 1440, 144}, {1920, 1080, 60}});
    modes = manager.GetResolutions();
    osshim::SetMainScreenModes(saved);
    ASSERT_EQ(2u, modes.size());
    EXPECT_EQ(2560, modes[0].width);
    EXPECT_EQ(144, modes[0].refreshRate);
    EXPECT_EQ(1080, modes[1].height);
}

} // namespace

namespace
{
// The least a platform adds to the base: a fixed size. Records what reaches the platform.
class FixedSizeScreen final : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 1024; }
    int32_t GetHeight() const override { return 768; }
    bool SetResolutionImmediate(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate) override
    {
        applied.push_back({width, height, fullScreen, refreshRate});
        return ScreenManager::SetResolutionImmediate(width, height, fullScreen, refreshRate);
    }
    int32_t GetCursorLockState() const override { return lockState; }
    void SetLockCursor(int32_t mode) override
    {
        lockState = mode;
        lockCalls.push_back(mode);
    }
    void SetShowCursor(bool show) override
    {
        shown.push_back(show);
        m_ShowCursor = show;
    }
    void MakeFullScreen() { m_FullScreen = true; }

    struct Applied
    {
        int32_t width, height;
        bool fullScreen;
        int32_t refreshRate;
        bool operator==(const Applied&) const = default;
    };
    std::vector<Applied> applied;
    int32_t lockState = 0;
    std::vector<int32_t> lockCalls;
    std::vector<bool> shown;
};

TEST(ScreenManagerBaseTest, TheBaseAnswersWhatNoPlatformKnows)
{
    FixedSizeScreen screen;
    EXPECT_TRUE(screen.ScreenManager::GetResolutions().empty());
    EXPECT_EQ(0.0f, screen.GetDPI());
    EXPECT_EQ(-1, screen.GetSleepTimeout());
    screen.SetSleepTimeout(30);
    EXPECT_EQ(-1, screen.GetSleepTimeout());
    const ScreenResolution current = screen.GetCurrentResolution();
    EXPECT_EQ(1024, current.width);
    EXPECT_EQ(768, current.height);
    EXPECT_EQ(0, current.refreshRate);
    EXPECT_FALSE(screen.IsFullScreen());
    EXPECT_FALSE(screen.IsStereoscopic());
    EXPECT_TRUE(screen.ScreenManager::GetShowCursor());
    EXPECT_EQ(0, screen.ScreenManager::GetCursorLockState());
    EXPECT_FALSE(screen.GetCursorInsideWindow());
    EXPECT_TRUE(screen.GetAllowCursorLock());
    EXPECT_EQ(kPortrait, screen.GetScreenOrientation());
    EXPECT_EQ(kOrientationUnknown, screen.GetLastRequestedOrientation());
    EXPECT_EQ(-1, screen.GetRequestedFullScreen());
    EXPECT_FALSE(screen.ApplyRequestedResolution());
    EXPECT_TRUE(screen.applied.empty());
}

TEST(ScreenManagerBaseTest, ARequestAppliesOnceCompletedFromTheCurrentState)
{
    FixedSizeScreen screen;
    screen.RequestResolution(800, 600, true, 0);
    EXPECT_TRUE(screen.ApplyRequestedResolution());
    EXPECT_FALSE(screen.ApplyRequestedResolution());
    EXPECT_EQ((std::vector<FixedSizeScreen::Applied>{{800, 600, true, 0}}), screen.applied);

    // Full screen alone: the current size and refresh rate.
    screen.applied.clear();
    screen.RequestSetFullscreen(true);
    EXPECT_TRUE(screen.ApplyRequestedResolution());
    EXPECT_EQ((std::vector<FixedSizeScreen::Applied>{{1024, 768, true, 0}}), screen.applied);

    // Asking again for the pending request clears nothing and keeps what was asked.
    screen.applied.clear();
    screen.RequestResolution(640, -1, false, -1);
    screen.RefreshRequestedResolution();
    EXPECT_TRUE(screen.ApplyRequestedResolution());
    EXPECT_EQ((std::vector<FixedSizeScreen::Applied>{{640, 768, false, 0}}), screen.applied);
}

TEST(ScreenManagerBaseTest, TheScriptsFullScreenSetterRequestsOnlyAChange)
{
    struct Case
    {
        bool current;
        int32_t pendingBefore; // -1 none
        bool value;
        int32_t pendingAfter;
    };
    const Case cases[] = {
        {false, -1, false, -1}, {true, -1, true, -1}, {false, -1, true, 1},
        {true, -1, false, 0},   {false, 1, true, 1},  {false, 1, false, 0},
    };
    for (const Case& c : cases)
    {
        FixedSizeScreen screen;
        if (c.current)
            screen.MakeFullScreen();
        if (c.pendingBefore != -1)
            screen.RequestSetFullscreen(c.pendingBefore == 1);
        screen.SetFullScreenIfChanged(c.value);
        EXPECT_EQ(c.pendingAfter, screen.GetRequestedFullScreen()) << c.current << c.pendingBefore << c.value;
        EXPECT_EQ(c.pendingAfter != -1, screen.ApplyRequestedResolution());
    }
}

TEST(ScreenManagerBaseTest, WithdrawingCursorLockUnlocksAndGrantingItLocksNothing)
{
    FixedSizeScreen screen;
    screen.lockState = 1;
    screen.SetAllowCursorLock(false);
    EXPECT_FALSE(screen.GetAllowCursorLock());
    EXPECT_EQ(0, screen.lockState);
    screen.SetAllowCursorLock(true);
    EXPECT_TRUE(screen.GetAllowCursorLock());
    EXPECT_EQ((std::vector<int32_t>{0}), screen.lockCalls);
}

TEST(ScreenManagerBaseTest, ThePointerShowsTheCursorUnlessLockedAndLeavesTheSettingAlone)
{
    FixedSizeScreen screen;
    screen.SetCursorInsideWindow(true);
    EXPECT_TRUE(screen.GetCursorInsideWindow());
    screen.lockState = 1;
    screen.SetCursorInsideWindow(false);
    EXPECT_FALSE(screen.GetCursorInsideWindow());
    EXPECT_EQ((std::vector<bool>{true, false}), screen.shown);
    EXPECT_TRUE(screen.GetShowCursorSetting()) << "hiding a locked cursor is no change of the setting";
}

TEST(ScreenManagerBaseTest, ThePlayerSettingsOrientationsMapToTheShells)
{
    struct Case
    {
        int32_t stored, requested;
    };
    // The settings' landscape-right is the shell's orientation 4.
    const Case cases[] = {{0, kPortrait},       {1, kPortraitUpsideDown}, {2, kLandscapeLeft},
                          {3, kLandscapeRight}, {4, kOrientationUnknown}, {-1, kOrientationUnknown}};
    for (const Case& c : cases)
    {
        FixedSizeScreen screen;
        screen.SetOrientationFromPlayerSettings(c.stored);
        EXPECT_EQ(c.requested, screen.GetLastRequestedOrientation()) << c.stored;
    }

    PlayerSettings settings(kMemTest);
    settings.allowedAutorotateToPortrait = true;
    settings.allowedAutorotateToPortraitUpsideDown = false;
    settings.allowedAutorotateToLandscapeRight = true;
    settings.allowedAutorotateToLandscapeLeft = false;
    Object* previous = GetManagerByIndex(ManagerContext::kPlayerSettings);
    SetManagerByIndex(ManagerContext::kPlayerSettings, &settings);
    FixedSizeScreen screen;
    screen.InitAllowedOrientationsFromPlayerSettings();
    SetManagerByIndex(ManagerContext::kPlayerSettings, previous);
    EXPECT_EQ(0b1001, screen.GetAllowedAutorotationMask());
}

// The process's own manager is the shell's, made once and gone at clean-up; a test's stays untouched.
TEST(ScreenManagerBaseTest, InitMakesTheShellsScreenOnceAndCleanupRemovesIt)
{
    ScreenManager* saved = GetScreenManagerPtr();
    SetScreenManager(nullptr);
    InitScreenManager();
    ScreenManager* made = GetScreenManagerPtr();
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(made, GetShellScreenManagerPtr());
    EXPECT_EQ(made, &GetScreenManager());
    InitScreenManager();
    EXPECT_EQ(made, GetScreenManagerPtr());
    CleanupScreenManager();
    EXPECT_EQ(nullptr, GetScreenManagerPtr());

    FixedSizeScreen own;
    InitScreenManager();
    SetScreenManager(&own);
    CleanupScreenManager();
    EXPECT_EQ(&own, GetScreenManagerPtr());
    EXPECT_EQ(nullptr, GetShellScreenManagerPtr());
    SetScreenManager(saved);
}
} // namespace

// The desktop screen modes: which reported modes are offered and once each, the largest mode, the saved
// mode applied at start (and clamped when damaged), the options' switches storing and applying, the
// engine's mode list (the display's modes, the one virtual mode headless), and the inset layout of a
// screen 2436 pixels wide.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/ScreenModeSettings.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Foundation/ScreenInsetLayout.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/OS/Views.h"

namespace screenmodesettingstests
{
using Game::ScreenModeSettings;
using VantoEngine::Resolution;

// The default rate of 60 keeps modes equal in rate wherever a test is about sizes only.
Resolution Mode(int32_t width, int32_t height, int32_t rate = 60)
{
    Resolution mode;
    mode.m_Width = width;
    mode.m_Height = height;
    mode.m_RefreshRate = rate;
    return mode;
}

// Gives forms such as "1920x1080@60", so a failed comparison prints modes that can be read.
std::string Text(const Resolution& mode)
{
    return std::to_string(mode.m_Width) + "x" + std::to_string(mode.m_Height) + "@" +
           std::to_string(mode.m_RefreshRate);
}

std::vector<std::string> Texts(const std::vector<Resolution>& modes)
{
    std::vector<std::string> texts;
    for (const Resolution& mode : modes)
        texts.push_back(Text(mode));
    return texts;
}

// A screen that records what the game asks of it.
class RecordingScreen final : public ShellScreenManager
{
public:
    void RequestResolution(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate) override
    {
        // Recorded before the base class takes the request, so the list shows what was asked for
        // even if it is never applied. A plain full-screen switch does not come through here;
        // tests read that from GetRequestedFullScreen.
        requests.push_back(std::to_string(width) + "x" + std::to_string(height) + (fullScreen ? " full" : " window"));
        ScreenManager::RequestResolution(width, height, fullScreen, refreshRate);
    }
    // The player applies requests at each frame's end; this display's full screen is its native 2560 x 1440.
    bool SetResolutionImmediate(int32_t width, int32_t height, bool fullScreen, int32_t) override
    {
        applied.push_back(std::to_string(width) + "x" + std::to_string(height) + (fullScreen ? " full" : " window"));
        // In full screen the size asked for is not the size the screen ends up with: after
        // "1600x900 full" the screen reads 2560 × 1440. That lets a test tell a size read again
        // later from one remembered earlier.
        SetScreenSize(fullScreen ? 2560 : width, fullScreen ? 1440 : height);
        return true;
    }
    // Tests clear this list between steps, while applied keeps growing over the whole test.
    std::vector<std::string> requests;
    std::vector<std::string> applied;
};

// Puts the recording screen in place of the base fixture's and starts each test at 1600 × 900 with
// no saved screen preference. The display's modes and the screen manager are process-wide, so
// TearDown puts both back.
class ScreenModeSettingsTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_Recording.SetScreenSize(1600, 900);
        SetScreenManager(&m_Recording);
        // Kept before a test reports modes of its own, so that TearDown can restore them.
        m_SavedModes = osshim::GetMainScreenModes();
        Forget();
    }
    void TearDown() override
    {
        Forget();
        osshim::SetMainScreenModes(m_SavedModes);
        // The shared instance outlives the test, so it is left with an empty list and a largest
        // mode of 0 × 0.
        ScreenModeSettings::GetInstance().SetResolutions({});
        // m_Recording is destroyed with the fixture, so the manager must stop pointing at it
        // before that.
        SetScreenManager(&m_Screen);
        ScreenTest::TearDown();
    }
    static void Forget()
    {
        for (const char* key : {Game::Keys::kScreenWidthPreference, Game::Keys::kScreenHeightPreference,
                                Game::Keys::kScreenFullScreenPreference})
            VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(key));
    }
    static void StoreInt(const char* key, int32_t value)
    {
        VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(key), value);
    }
    // The fallback of -1 tells a missing preference from a stored 0.
    static int32_t StoredInt(const char* key) { return VantoEngine::PlayerPrefs::GetInt(scriptrt::StringNew(key), -1); }
    static void ReportModes(const std::vector<Resolution>& modes)
    {
        std::vector<osshim::DisplayMode> reported;
        for (const Resolution& mode : modes)
            reported.push_back({mode.m_Width, mode.m_Height, mode.m_RefreshRate});
        osshim::SetMainScreenModes(std::move(reported));
    }

    RecordingScreen m_Recording;
    std::vector<osshim::DisplayMode> m_SavedModes;
};

TEST_F(ScreenModeSettingsTest, TheOfferedModesLeaveOutSmallAndExcludedSizesAndRepeatsAndKeepTheLargestInBothSides)
{
    ScreenModeSettings settings;
    // Ten modes go in and four come out: 1280 × 720 and 1024 × 768 are too small, 1280 × 800, 1280
    // × 960 and 1280 × 768 are in the excluded table, and the second 1366 × 768 is a repeat.
    settings.SetResolutions({Mode(1280, 720), Mode(1024, 768), Mode(1280, 800), Mode(1366, 768), Mode(1366, 768),
                             Mode(1920, 1080, 60), Mode(1920, 1080, 50), Mode(1280, 960), Mode(1600, 1200),
                             Mode(1280, 768)});
    EXPECT_EQ((std::vector<std::string>{"1366x768@60", "1920x1080@60", "1920x1080@50", "1600x1200@60"}),
              Texts(settings.GetResolutions()));
    // 1920 × 1080 at 50 has the same sides as the one at 60, so it does not replace it either.
    EXPECT_EQ("1920x1080@60", Text(settings.GetLargest())) << "1600 x 1200 is taller but not wider";
    EXPECT_NEAR(16.0f / 9.0f, settings.GetLargestAspect(), 1e-6f);
    EXPECT_TRUE(settings.HasLargestAspect(Mode(1366, 768)));
    EXPECT_FALSE(settings.HasLargestAspect(Mode(1600, 1200)));
    // A height of 0 is refused before the division.
    EXPECT_FALSE(settings.HasLargestAspect(Mode(0, 0)));
}

TEST_F(ScreenModeSettingsTest, TheListIsTheDisplaysModesBuiltOnFirstRequestAndHeadlessTheOneVirtualMode)
{
    // With no display modes reported, the engine's list is expected to hold one mode of the
    // current screen size.
    ReportModes({});
    ScreenModeSettings headless;
    const std::vector<Resolution> virtualMode = headless.GetResolutions();
    EXPECT_EQ((std::vector<std::string>{"1600x900@60"}), Texts(virtualMode)) << "the current screen";

    // 800 × 600 is below the minimum, which leaves two of the three modes.
    ReportModes({Mode(2560, 1440, 144), Mode(1920, 1080, 60), Mode(800, 600, 60)});
    ScreenModeSettings desktop;
    EXPECT_EQ((std::vector<std::string>{"2560x1440@144", "1920x1080@60"}), Texts(desktop.GetResolutions()));
    // The display now reports a single mode, yet both instances keep the lists they built earlier.
    ReportModes({Mode(1920, 1080, 60)});
    EXPECT_EQ(2u, desktop.GetResolutions().size()) << "built once";
    EXPECT_EQ((std::vector<std::string>{"1600x900@60"}), Texts(headless.GetResolutions()));
}

TEST_F(ScreenModeSettingsTest, WithoutSavedPreferencesTheFirstStartAppliesTheCurrentSizeFullScreen)
{
    // The screen is in a window at this point, so "full" can only come from the fallback for a
    // missing preference.
    ScreenModeSettings::ApplySavedScreen();
    EXPECT_EQ((std::vector<std::string>{"1600x900 full"}), m_Recording.requests);
}

TEST_F(ScreenModeSettingsTest, TheSavedModeAppliesAtStartAndADamagedSideIsClampedWhenRead)
{
    struct Case
    {
        int32_t width;
        int32_t height;
        int32_t fullScreen; // -1: not saved
        const char* applied;
    };
    // A stored 5 is not 0 and so means full screen, and the row with -1 stores no state and gets
    // the full-screen fallback. In the last row -40 is raised to 320 and 99999 lowered to 16384.
    // No modes are reported for these sizes, since applying a saved size does not look it up in
    // the display's list.
    for (const Case& c : {Case{1920, 1080, 0, "1920x1080 window"}, Case{1366, 768, 5, "1366x768 full"},
                          Case{1280, 1024, -1, "1280x1024 full"}, Case{-40, 99999, 0, "320x16384 window"}})
    {
        // Without this the row with -1 would read the full-screen value stored by the row before
        // it.
        Forget();
        m_Recording.requests.clear();
        StoreInt(Game::Keys::kScreenWidthPreference, c.width);
        StoreInt(Game::Keys::kScreenHeightPreference, c.height);
        if (c.fullScreen >= 0)
            StoreInt(Game::Keys::kScreenFullScreenPreference, c.fullScreen);
        ScreenModeSettings::ApplySavedScreen();
        EXPECT_EQ(std::vector<std::string>{c.applied}, m_Recording.requests) << c.width << " x " << c.height;
    }
    Forget();
    m_Recording.requests.clear();
    // With the height missing, the stored 1920 is not used at all and the current 1600 × 900 is
    // asked for.
    StoreInt(Game::Keys::kScreenWidthPreference, 1920);
    ScreenModeSettings::ApplySavedScreen();
    EXPECT_EQ((std::vector<std::string>{"1600x900 full"}), m_Recording.requests) << "half a size is no size";
}

TEST_F(ScreenModeSettingsTest, TheSavedResolutionIsTheReportedModeOfThatSizeElseTheCurrentOne)
{
    // The rate of 75 comes first on purpose: the preferences hold no refresh rate, so the order of
    // the reported modes decides which one is returned.
    ReportModes({Mode(1920, 1080, 75), Mode(1920, 1080, 60)});
    EXPECT_EQ("1600x900@60", Text(ScreenModeSettings::GetSavedResolution())) << "nothing saved: the current";
    StoreInt(Game::Keys::kScreenWidthPreference, 1920);
    StoreInt(Game::Keys::kScreenHeightPreference, 1080);
    EXPECT_EQ("1920x1080@75", Text(ScreenModeSettings::GetSavedResolution())) << "the first of that size";
    // The height of 1080 is still stored, so the size looked for is now 1280 × 1080.
    StoreInt(Game::Keys::kScreenWidthPreference, 1280);
    EXPECT_EQ("1600x900@60", Text(ScreenModeSettings::GetSavedResolution())) << "no mode of that size";
}

TEST_F(ScreenModeSettingsTest, ChoosingAModeOrTheFullScreenStateStoresItAndAppliesIt)
{
    ScreenModeSettings::ApplyResolution(Mode(1920, 1080));
    EXPECT_EQ(1920, StoredInt(Game::Keys::kScreenWidthPreference));
    EXPECT_EQ(1080, StoredInt(Game::Keys::kScreenHeightPreference));
    EXPECT_EQ((std::vector<std::string>{"1920x1080 window"}), m_Recording.requests) << "the present state";
    // Choosing a mode stores the full-screen state along with the size, here 0 for the window.
    EXPECT_EQ(0, StoredInt(Game::Keys::kScreenFullScreenPreference));

    ScreenModeSettings::SetFullScreen(false);
    EXPECT_EQ(0, m_Recording.GetRequestedFullScreen()) << "the same state: no switch asked";
    // This state differs from the screen's, so the call goes on to switch the screen after storing
    // 1.
    ScreenModeSettings::SetFullScreen(true);
    EXPECT_EQ(1, StoredInt(Game::Keys::kScreenFullScreenPreference));
    EXPECT_EQ(1, m_Recording.GetRequestedFullScreen());
}

// The switch asks for the state at once, then nothing until two frames on, when it asks for the screen's size as it
// is by then (the display's own after the mode change) in the new state.
TEST_F(ScreenModeSettingsTest, SwitchingFullScreenAsksForTheScreensSizeAgainTwoFramesLater)
{
    VantoEngine::GameObject* host = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Switch")));
    // Serves only as a behaviour to run the coroutine on; its layout plays no part here.
    auto* behaviour = host->AddComponent<Game::ScreenInsetLayout>();
    behaviour->StartCoroutine(ScreenModeSettings::SwitchFullScreen(true));
    // The coroutine has already run up to its first yield when StartCoroutine returns.
    EXPECT_EQ(1, m_Recording.GetRequestedFullScreen());
    std::vector<std::vector<std::string>> requests;
    for (int frame = 0; frame < 4; ++frame)
    {
        // The first round looks at the state right after the start, before a frame has passed.
        if (frame > 0)
            Frame();
        requests.push_back(m_Recording.requests);
        m_Recording.requests.clear();
        // Stands for the end of the frame. In round 0 it applies the switch and the screen becomes
        // 2560 × 1440; the coroutine wakes in rounds 1 and 2, and on the second waking it asks for
        // that new size.
        m_Recording.ApplyRequestedResolution();
    }
    EXPECT_EQ((std::vector<std::vector<std::string>>{{}, {}, {"2560x1440 full"}, {}}), requests);
    EXPECT_EQ((std::vector<std::string>{"1600x900 full", "2560x1440 full"}), m_Recording.applied);
}

// Switched to full screen and back a frame later (a double tap on the box): each switch re-asks two frames on with
// the state the screen is in by then, so the first never brings back the full screen the second left.
TEST_F(ScreenModeSettingsTest, ASecondSwitchBeforeTheFirstReasksKeepsTheLaterState)
{
    VantoEngine::GameObject* host = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Switch")));
    auto* behaviour = host->AddComponent<Game::ScreenInsetLayout>();
    behaviour->StartCoroutine(ScreenModeSettings::SwitchFullScreen(true));
    // Applied before the first frame, so the screen is already at 2560 × 1440 when the second
    // switch comes.
    m_Recording.ApplyRequestedResolution();
    ASSERT_TRUE(VantoEngine::Screen::get_fullScreen()) << "an applied request is the screen's state";
    m_Recording.requests.clear();
    std::vector<std::vector<std::string>> requests;
    for (int frame = 1; frame < 5; ++frame)
    {
        Frame();
        // Started after the frame has run, so the second switch is one frame behind the first. The
        // first asks again in frame 2 and the second in frame 3, both for a window, because the
        // state is read at the time of asking and not taken from the coroutine's argument.
        if (frame == 1)
            behaviour->StartCoroutine(ScreenModeSettings::SwitchFullScreen(false));
        requests.push_back(m_Recording.requests);
        m_Recording.requests.clear();
        m_Recording.ApplyRequestedResolution();
    }
    EXPECT_EQ((std::vector<std::vector<std::string>>{{}, {"2560x1440 window"}, {"2560x1440 window"}, {}}), requests);
    EXPECT_FALSE(VantoEngine::Screen::get_fullScreen());
}

// The inset layout on a full-screen rectangle, the screen 2436 (or 1600) pixels wide.
class ScreenInsetLayoutTest : public ScreenModeSettingsTest
{
protected:
    Game::ScreenInsetLayout* Layout(int32_t screenWidth)
    {
        m_Recording.SetScreenSize(screenWidth, 1125);
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Full Screen")));
        // Inactive while the rectangle gets its values, so that the layout wakes on
        // SetActive(true) with 10 × 6 at (1, 2) already in place. Those are the values Restore is
        // expected to bring back.
        holder->SetActive(false);
        m_Rect = holder->AddComponent<VantoEngine::RectTransform>();
        m_Rect->set_sizeDelta({10.0f, 6.0f});
        m_Rect->set_anchoredPosition({1.0f, 2.0f});
        auto* layout = holder->AddComponent<Game::ScreenInsetLayout>();
        holder->SetActive(true);
        return layout;
    }
    void ExpectRect(VantoEngine::Vector2 size, VantoEngine::Vector2 position, const char* what) const
    {
        EXPECT_FLOAT_EQ(size.x, m_Rect->get_sizeDelta().x) << what;
        EXPECT_FLOAT_EQ(size.y, m_Rect->get_sizeDelta().y) << what;
        EXPECT_FLOAT_EQ(position.x, m_Rect->get_anchoredPosition().x) << what;
        EXPECT_FLOAT_EQ(position.y, m_Rect->get_anchoredPosition().y) << what;
    }
    VantoEngine::RectTransform* m_Rect = nullptr;
};

TEST_F(ScreenInsetLayoutTest, OnlyA2436PixelScreenIsInsetAndOnlyWithTouchInputAtStart)
{
    struct Case
    {
        int32_t width;
        bool touch;
        bool insetAtStart;
    };
    for (const Case& c : {Case{2436, true, true}, Case{2436, false, false}, Case{1600, true, false}})
    {
        SCOPED_TRACE(::testing::Message() << c.width << (c.touch ? " touch" : " mouse"));
        // The argument is the opposite of touch: true gives the session mouse input.
        Session(!c.touch);
        Game::ScreenInsetLayout* layout = Layout(c.width);
        layout->Start();
        // The inset values replace the old ones rather than add to them: a width of 10 becomes
        // -88, not -78.
        if (c.insetAtStart)
            ExpectRect({-88.0f, -24.0f}, {0.0f, 12.0f}, "88 narrower, 24 lower, up by 12");
        else
            ExpectRect({10.0f, 6.0f}, {1.0f, 2.0f}, "as it woke");
        // Touch input does not matter for a direct call, so the row with 2436 and a mouse is inset
        // here though Start left it alone. In the first row it is the second inset, and the values
        // stay the same.
        layout->Apply();
        if (c.width == Game::ScreenInsetLayout::kInsetScreenWidth)
            ExpectRect({-88.0f, -24.0f}, {0.0f, 12.0f}, "an explicit Apply insets an inset screen");
        else
            ExpectRect({10.0f, 6.0f}, {1.0f, 2.0f}, "nor does an explicit Apply elsewhere");
        // Also called on the 1600 pixel screen, where nothing was inset and the rectangle must
        // stay as it was.
        layout->Restore();
        ExpectRect({10.0f, 6.0f}, {1.0f, 2.0f}, "restored");
        // Each row builds a holder of its own, so the objects of this one go first.
        DestroyMade();
    }
}
} // namespace screenmodesettingstests

// The display settings on a headless screen: the UI scale and small-screen test from the screen, the
// touch scale and overlay bonus only with touch input, the reference sizes' floor, the tooltips
// option hiding the shown panel, and its preference.

#include <gtest/gtest.h>

#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"

namespace displaysettingstests
{
using Game::DisplaySettings;

class DisplaySettingsTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(DisplaySettings::kShowTooltipsKey));
    }
    void TearDown() override
    {
        VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(DisplaySettings::kShowTooltipsKey));
        ScreenTest::TearDown();
    }

    DisplaySettings* Settings()
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Display")));
        return holder->AddComponent<DisplaySettings>();
    }
};

TEST_F(DisplaySettingsTest, TheScreenGivesTheUiScaleAndTheSmallScreenTest)
{
    struct Case
    {
        int32_t width;
        int32_t height;
        float dpi;
        float scale;
        bool small;
    };
    for (const Case& c : {Case{2048, 1536, 264.0f, 2.56f, false}, Case{1136, 640, 326.0f, 1.42f, true}})
    {
        m_Screen.SetScreenSize(c.width, c.height);
        m_Screen.SetDPI(c.dpi);
        DisplaySettings* settings = Settings();
        EXPECT_FLOAT_EQ(c.scale, settings->GetUiScale()) << c.width << " x " << c.height;
        EXPECT_EQ(c.small, settings->IsSmallScreen()) << c.width << " x " << c.height;
    }
}

TEST_F(DisplaySettingsTest, TheTouchScaleAndOverlayBonusApplyOnlyWithTouchInput)
{
    Game::GameSession* session = Session();
    DisplaySettings* settings = Settings();
    settings->touchScale = 1.5f;
    EXPECT_EQ(1.5f, settings->GetTouchScale());
    EXPECT_FLOAT_EQ(0.4f + 0.25f, settings->GetOverlayAlpha(3)) << "a mode without a factor: the base alpha";
    session->SetMouseInput(true);
    EXPECT_EQ(1.0f, settings->GetTouchScale());
    EXPECT_FLOAT_EQ(0.4f, settings->GetOverlayAlpha(3));
}

TEST_F(DisplaySettingsTest, TheReferenceSizesAreNeverBelowOne)
{
    DisplaySettings* settings = Settings();
    for (float value : {-30.0f, 0.0f, 0.5f})
    {
        settings->referenceWidth = value;
        settings->referenceHeight = value;
        EXPECT_EQ(1.0f, settings->GetReferenceWidth()) << value;
        EXPECT_EQ(1.0f, settings->GetReferenceHeight()) << value;
    }
    settings->referenceWidth = 1024.0f;
    EXPECT_EQ(1024.0f, settings->GetReferenceWidth());
}

TEST_F(DisplaySettingsTest, SwitchingTooltipsOffHidesTheShownPanel)
{
    Session();
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Panels")));
    auto* panels = holder->AddComponent<Game::PanelManager>();
    VantoEngine::GameObject* canvas = ScreenCanvas();
    auto* panel = Game::Authoring::WindowRoot<Game::TooltipPanel>("Tooltip", canvas->get_transform());
    ASSERT_EQ(panel, panels->GetTooltipPanel());
    panel->get_gameObject()->SetActive(true);
    DisplaySettings* settings = Settings();
    settings->SetShowTooltips(true);
    EXPECT_TRUE(panel->IsShown());
    settings->SetShowTooltips(false);
    EXPECT_FALSE(panel->IsShown());
    EXPECT_FALSE(settings->GetShowTooltips());
}

TEST_F(DisplaySettingsTest, TheTooltipsOptionRoundTripsThroughThePreferences)
{
    DisplaySettings* first = Settings();
    EXPECT_TRUE(first->GetShowTooltips()) << "shown without a stored preference";
    for (bool shown : {false, true})
    {
        first->SetShowTooltips(shown);
        first->SaveOptions();
        EXPECT_EQ(shown, Settings()->GetShowTooltips()) << "a new scene's settings read the saved option";
    }
}
} // namespace displaysettingstests

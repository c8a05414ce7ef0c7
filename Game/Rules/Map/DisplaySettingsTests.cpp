// The display settings on a headless screen: the UI scale and small-screen test from the screen, the
// touch scale and overlay bonus only with touch input, the reference sizes' floor, the tooltips
// option hiding the shown panel, and its preference; the plain-map mode switching the map's graphics
// options and the mouse's camera control off and back, storing but not applying what changes meanwhile.

#include <gtest/gtest.h>

#include "Game/Data/Keys.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/Rules/Map/EffectPool.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapViewOptions.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"

namespace displaysettingstests
{
using Game::DisplaySettings;

// Gives each test a headless screen and no stored display options, with helpers that build the
// session's camera, the depth effect and the settings under test.
class DisplaySettingsTest : public screentestsupport::ScreenTest
{
protected:
    static constexpr const char* kKeys[] = {DisplaySettings::kShowTooltipsKey, Game::Keys::kDepthEffectKey,
                                            Game::Keys::kShadowsKey, Game::Keys::kTerrainDetailKey,
                                            Game::Keys::kDecorationsKey};

    void SetUp() override
    {
        // The keys are deleted after the base setup, so that each test starts from the defaults
        // and not from what an earlier run stored.
        ScreenTest::SetUp();
        for (const char* key : kKeys)
            VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(key));
    }
    void TearDown() override
    {
        for (const char* key : kKeys)
            VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(key));
        ScreenTest::TearDown();
    }

    // The default of -1 tells an option that was never stored from one stored as 0 or 1.
    static int32_t Stored(const char* key) { return VantoEngine::PlayerPrefs::GetInt(scriptrt::StringNew(key), -1); }

    // The session's map camera, on an object of its own that is awake only for its enabled flag.
    Game::MapCameraController* MapCamera(Game::GameSession* session)
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Rig")));
        holder->SetActive(false);
        auto* camera = holder->AddComponent<Game::MapCameraController>();
        // The plain-map switch finds the camera through the session, so a camera that is not
        // handed over would keep its enabled flag.
        session->SetMapCamera(camera);
        return camera;
    }

    // The depth effect's object, awake.
    Game::MapViewOptions* ViewOptions()
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Depth")));
        return holder->AddComponent<Game::MapViewOptions>();
    }

    // Adding the component wakes it, and Awake reads the screen and the preferences then: set both
    // before calling this. A second call while the first settings live gives a working object that
    // does not become the instance.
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
    // At 264 dpi, 2048 x 1536 is about 7.8 by 5.8 inches, a diagonal of 9.7 and so not small; both
    // its ratios to 800 x 600 are 2.56. The second screen has unequal ratios and shows that the
    // larger one counts.
    for (const Case& c : {Case{2048, 1536, 264.0f, 2.56f, false}, Case{1136, 640, 326.0f, 1.42f, true}})
    {
        m_Screen.SetScreenSize(c.width, c.height);
        m_Screen.SetDPI(c.dpi);
        // New settings for each screen, since the scale and the small-screen flag are computed
        // only on waking.
        DisplaySettings* settings = Settings();
        EXPECT_FLOAT_EQ(c.scale, settings->GetUiScale()) << c.width << " x " << c.height;
        EXPECT_EQ(c.small, settings->IsSmallScreen()) << c.width << " x " << c.height;
    }
}

// A reloaded title brings a copy of the scene flow with its own settings, which goes at once: the
// living settings stay the instance (a lost one left the title's canvas scaled to a 1 x 1 reference).
TEST_F(DisplaySettingsTest, ACopyThatWakesAndGoesLeavesTheLivingSettingsTheInstance)
{
    DisplaySettings* living = Settings();
    ASSERT_EQ(living, DisplaySettings::GetInstance());
    // Not handed to Keep, because the test destroys this object itself.
    VantoEngine::GameObject* copy = VantoEngine::GameObject::New(scriptrt::StringNew("Display copy"));
    copy->AddComponent<DisplaySettings>();
    // Destroyed at once and not at the end of a frame, so that the checks below see what its going
    // does to the instance.
    VantoEngine::Object::DestroyImmediate(copy);
    ASSERT_TRUE(DisplaySettings::HasInstance());
    EXPECT_EQ(living, DisplaySettings::GetInstance());
}

// The session starts with touch input and is switched to the mouse halfway, with the same settings
// object throughout.
TEST_F(DisplaySettingsTest, TheTouchScaleAndOverlayBonusApplyOnlyWithTouchInput)
{
    Game::GameSession* session = Session();
    DisplaySettings* settings = Settings();
    settings->touchScale = 1.5f;
    EXPECT_EQ(1.5f, settings->GetTouchScale());
    EXPECT_FLOAT_EQ(0.4f + 0.25f, settings->GetOverlayAlpha(3)) << "a mode without a factor: the base alpha";
    session->SetMouseInput(true);
    EXPECT_EQ(1.0f, settings->GetTouchScale());
    // Mode 3 is already cached from the touch call, so this also shows that the bonus is not part
    // of the cached alpha.
    EXPECT_FLOAT_EQ(0.4f, settings->GetOverlayAlpha(3));
}

TEST_F(DisplaySettingsTest, TheReferenceSizesAreNeverBelowOne)
{
    DisplaySettings* settings = Settings();
    // A negative size, zero and a fraction all end at the floor; 1024 below passes unchanged.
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
    // The manager must find this panel, or switching the option off would have nothing to hide.
    ASSERT_EQ(panel, panels->GetTooltipPanel());
    panel->get_gameObject()->SetActive(true);
    DisplaySettings* settings = Settings();
    // Switching the option on must leave a shown panel alone; only switching it off hides one.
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
    // False comes first because true is also the default: reading false back proves that it was
    // saved, and true then has to overwrite the stored 0.
    for (bool shown : {false, true})
    {
        first->SetShowTooltips(shown);
        first->SaveOptions();
        EXPECT_EQ(shown, Settings()->GetShowTooltips()) << "a new scene's settings read the saved option";
    }
}
// Runs once per input: the depth effect goes and comes back with both, the camera's enabled flag
// changes only with the mouse.
TEST_F(DisplaySettingsTest, ThePlainMapModeTakesTheMouseCameraControlAndTheDepthEffectAndGivesThemBack)
{
    for (bool mouse : {true, false})
    {
        SCOPED_TRACE(mouse ? "mouse" : "touch");
        Game::GameSession* session = Session(mouse);
        Game::MapCameraController* camera = MapCamera(session);
        Game::MapViewOptions* options = ViewOptions();
        EXPECT_EQ(1, Stored(Game::Keys::kDepthEffectKey)) << "the first wake stores the option";
        ASSERT_TRUE(options->get_gameObject()->get_activeSelf());
        DisplaySettings* settings = Settings();

        settings->SetPlainMapMode(true);
        EXPECT_TRUE(settings->IsPlainMapMode());
        // The setter was called with 0 before the mode's flag went up, so the object is really
        // switched off.
        EXPECT_FALSE(options->get_gameObject()->get_activeSelf());
        EXPECT_EQ(!mouse, camera->get_enabled()) << "only the mouse loses its camera control";
        EXPECT_EQ(1, Stored(Game::Keys::kDepthEffectKey)) << "switched off without saving";

        settings->TogglePlainMapMode();
        EXPECT_FALSE(settings->IsPlainMapMode());
        // Leaving applies the stored option, still 1 because entering did not save its 0.
        EXPECT_TRUE(options->get_gameObject()->get_activeSelf());
        EXPECT_TRUE(camera->get_enabled());
        // The next pass needs its own objects: settings still alive from this one would stay the
        // instance, and the map's options would ask them about the mode instead of the new ones.
        DestroyMade();
    }
}

// The second argument of the setters is what saves: with true the preference changes even in the
// mode, while the map itself waits until the mode ends.
TEST_F(DisplaySettingsTest, AnOptionChangedInThePlainMapModeIsStoredAndAppliedOnLeaving)
{
    Session(true);
    Game::MapViewOptions* options = ViewOptions();
    DisplaySettings* settings = Settings();
    settings->EnterPlainMapMode();
    // The depth option was already stored as 1 on waking, so what counts here is that asking for
    // it again does not switch the object on.
    Game::MapViewOptions::ApplyDepthSetting(1, true);
    Game::MapViewOptions::ApplyShadowSetting(0, true);
    Game::EffectPool::SetTerrainDetail(0, true);
    Game::EffectPool::SetDecorations(0, true);
    EXPECT_FALSE(options->get_gameObject()->get_activeSelf()) << "the depth effect stays off in the mode";
    // A setter that skipped saving in the mode would leave its old value here, or -1 if nothing
    // had been stored.
    for (const auto& [key, value] :
         {std::pair{Game::Keys::kDepthEffectKey, 1}, std::pair{Game::Keys::kShadowsKey, 0},
          std::pair{Game::Keys::kTerrainDetailKey, 0}, std::pair{Game::Keys::kDecorationsKey, 0}})
        EXPECT_EQ(value, Stored(key)) << key;

    // The effect was on before the mode, so a stored 0 tells applying the saved option from merely
    // restoring the earlier state.
    Game::MapViewOptions::ApplyDepthSetting(0, true);
    settings->LeavePlainMapMode();
    EXPECT_FALSE(options->get_gameObject()->get_activeSelf()) << "leaving applies the depth option stored meanwhile";
    // Outside the mode the same call takes effect at once.
    Game::MapViewOptions::ApplyDepthSetting(1, true);
    EXPECT_TRUE(options->get_gameObject()->get_activeSelf());
}

// With nothing stored, a first read of shadows or terrain detail stores 1 but answers 0 with touch
// input; from the second read on the stored 1 is the answer.
TEST_F(DisplaySettingsTest, TheFirstReadOfEachOptionStoresItAsOnAndTouchInputAnswersOffWhereItDefaultsSo)
{
    struct Case
    {
        bool mouse;
        int32_t shadows;
        int32_t terrainDetail;
    };
    for (const Case& c : {Case{true, 1, 1}, Case{false, 0, 0}})
    {
        SCOPED_TRACE(c.mouse ? "mouse" : "touch");
        // The fixture clears the keys only once per test. Without this the touch pass would find
        // the 1 stored by the mouse pass, and its first read would answer 1 instead of 0.
        for (const char* key : kKeys)
            VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(key));
        Session(c.mouse);
        // These reads must come before the checks of the stored values, since reading is what
        // stores them.
        EXPECT_EQ(c.shadows, Game::MapViewOptions::GetShadowSetting());
        EXPECT_EQ(c.terrainDetail, Game::EffectPool::GetTerrainDetail());
        EXPECT_EQ(1, Stored(Game::Keys::kShadowsKey));
        EXPECT_EQ(1, Stored(Game::Keys::kTerrainDetailKey));
        // Stored now: the next read is the stored value on either input.
        EXPECT_EQ(1, Game::MapViewOptions::GetShadowSetting());
        EXPECT_EQ(1, Game::EffectPool::GetTerrainDetail());
        // This player answers as the phone, whose touch input keeps the depth effect and the decorations.
        EXPECT_EQ(1, Game::MapViewOptions::GetDepthSetting());
        EXPECT_EQ(1, Game::EffectPool::GetDecorations());
        // Ends this pass's session before the next one starts with the other input.
        DestroyMade();
    }
}
} // namespace displaysettingstests

// The game's options window over a played sample game: a language stored for the next start with its
// note, the autosave row's steps round the list, the map's display options and the hints' reset, the
// screen's controls under touch input, and the settings read back after a restart (the preferences file
// read again).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/FloatSettings.h"
#include "Game/Data/Keys.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/EffectPool.h"
#include "Game/Rules/Map/MapViewOptions.h"
#include "Game/Rules/Tutorials/TutorialEntry.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/SaveLoad/SaveLoadTestSupport.h"
#include "Game/UI/Title/OptionsWindow.h"
#include "Game/UI/Title/ResolutionChoice.h"
#include "Packages/WidgetKit/KitControls.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Platform/TouchTable.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "UILibrary/Controls/Dropdown.h"
#include "UILibrary/Controls/Slider.h"

namespace settingswindowtests
{
using saveloadtestsupport::SaveLoadText;

VantoEngine::Resolution SettingsMode(int32_t width, int32_t height, int32_t rate = 60)
{
    VantoEngine::Resolution resolution;
    resolution.m_Width = width;
    resolution.m_Height = height;
    resolution.m_RefreshRate = rate;
    return resolution;
}

class SettingsWindowTest : public saveloadtestsupport::SaveLoadWindowTest
{
protected:
    void SetUp() override
    {
        SaveLoadWindowTest::SetUp();
        // A desktop player with a mouse: the screen's controls are shown and the display options read
        // their stored values.
        m_Session->SetMouseInput(true);
        ::SetMousePresent(true);
        m_Options = dynamic_cast<Game::OptionsWindow*>(m_Hud.panels->GetOptionsWindow());
        ASSERT_NE(nullptr, m_Options);
    }
    void TearDown() override
    {
        for (const char* key : {Game::Keys::kScreenWidthPreference, Game::Keys::kScreenHeightPreference,
                                Game::Keys::kScreenRefreshPreference, Game::Keys::kScreenFullScreenPreference,
                                Game::Keys::kAutosaveIndexKey, Game::Keys::kDepthEffectKey, Game::Keys::kShadowsKey,
                                Game::Keys::kTerrainDetailKey, Game::Keys::kDecorationsKey})
            VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(key));
        ::SetMousePresent(false);
        SaveLoadWindowTest::TearDown();
    }
    void Open()
    {
        m_Options->Show();
        Driver().Frames(2);
        ASSERT_TRUE(m_Options->IsShown());
    }
    VantoEngine::GameObject* InOptions(const char* path) const
    {
        VantoEngine::Transform* found = m_Options->root->get_transform()->Find(scriptrt::StringNew(path));
        return found != nullptr ? found->get_gameObject() : nullptr;
    }

    Game::OptionsWindow* m_Options = nullptr;
};

TEST_F(SettingsWindowTest, InPlayAnotherLanguageWaitsForTheNextStartAndTheLoadedOneHidesTheNote)
{
    Open();
    Game::TextTable* texts = Game::TextTable::GetInstance();
    ASSERT_GE(texts->GetLanguages()->Length(), 2u);
    const int32_t loaded = texts->GetLoadedLanguage();
    EXPECT_FALSE(m_Options->restartNote->get_activeSelf());
    m_Options->languageChoice->set_value(1 - loaded);
    EXPECT_EQ(1 - loaded, texts->GetChosenLanguage());
    EXPECT_EQ(loaded, texts->GetLoadedLanguage()) << "no reload in play";
    EXPECT_TRUE(m_Options->restartNote->get_activeSelf());
    EXPECT_TRUE(m_Session->IsStartUpComplete()) << "the game goes on";
    m_Options->languageChoice->set_value(loaded);
    EXPECT_FALSE(m_Options->restartNote->get_activeSelf()) << "the loaded language again";
    // Reopened, the window shows the choice without making one.
    m_Options->Hide();
    Open();
    EXPECT_EQ(loaded, m_Options->languageChoice->get_value());
    EXPECT_FALSE(m_Options->restartNote->get_activeSelf());
}

TEST_F(SettingsWindowTest, TheAutosaveRowStepsRoundTheListBothWaysAndStoresTheIndex)
{
    auto* options = m_Session->autosaveOptions;
    options->Clear();
    for (int32_t months : {0, 6, 12})
    {
        auto* option = static_cast<Game::AutosaveOption*>(scriptrt::ObjectNew(Game::AutosaveOption::StaticClass()));
        option->intervalMonths = months;
        options->Add(option);
    }
    m_Session->SetAutosaveOptionIndex(0);
    m_Session->SetAutosaveOption((*options)[0]);
    Open();
    ASSERT_TRUE(m_Options->optionObject->get_activeSelf());
    EXPECT_EQ("Autosave: off", SaveLoadText(m_Options->optionLabel));
    Driver().Tap(InOptions("Panel/Autosave/Previous"));
    EXPECT_EQ(2, m_Session->GetAutosaveOptionIndex()) << "before the first: the last";
    EXPECT_EQ("Autosave: every 12 months", SaveLoadText(m_Options->optionLabel));
    EXPECT_EQ(2, VantoEngine::PlayerPrefs::GetInt(scriptrt::StringNew(Game::Keys::kAutosaveIndexKey), -1));
    Driver().Tap(InOptions("Panel/Autosave/Next"));
    EXPECT_EQ(0, m_Session->GetAutosaveOptionIndex()) << "past the last: the first";
    Driver().Tap(InOptions("Panel/Autosave/Next"));
    EXPECT_EQ("Autosave: every 6 months", SaveLoadText(m_Options->optionLabel));

    // A session without a current option hides the row.
    m_Session->SetAutosaveOption(nullptr);
    m_Options->RefreshOption();
    EXPECT_FALSE(m_Options->optionObject->get_activeSelf());
}

// A tap on the full-screen box asks for the new state and the size at once and, two frames on, for the screen's size
// again in that state, even with the window closed meanwhile; nothing in between or after (the player applies
// requests at each frame's end, as done here).
TEST_F(SettingsWindowTest, TheFullScreenBoxAsksForTheSizeAgainTwoFramesLater)
{
    Open();
    m_Screen.ApplyRequestedResolution();
    const bool on = !m_Options->fullScreenToggle->get_value();
    Driver().Tap(m_Options->fullScreenToggle->get_gameObject());
    ASSERT_EQ(on, m_Options->fullScreenToggle->get_value());
    EXPECT_EQ(on ? 1 : 0, m_Screen.GetRequestedFullScreen());
    EXPECT_TRUE(m_Screen.ApplyRequestedResolution()) << "the tap's frame";
    m_Options->Hide();
    std::vector<bool> asked;
    for (int frame = 1; frame <= 3; ++frame)
    {
        Driver().Frame();
        if (frame == 2)
        {
            EXPECT_EQ(on ? 1 : 0, m_Screen.GetRequestedFullScreen());
            EXPECT_EQ(m_Screen.GetWidth(), m_Screen.GetRequestedWidth());
            EXPECT_EQ(m_Screen.GetHeight(), m_Screen.GetRequestedHeight());
        }
        asked.push_back(m_Screen.ApplyRequestedResolution());
    }
    EXPECT_EQ((std::vector<bool>{false, true, false}), asked);
}

TEST_F(SettingsWindowTest, TheSettingsAreReadBackAfterARestart)
{
    TemporaryFolder prefs;
    ASSERT_TRUE(prefs.Create("settingsprefs"));
    const std::string file = prefs.GetPath() + "/prefs";
    PlayerPrefs::SetFilePath(file);
    struct Restore
    {
        ~Restore() { PlayerPrefs::SetFilePath(""); }
    } restore;

    Open();
    ASSERT_EQ(1, m_Options->resolutions->Count()) << "this player reports no modes: the current resolution alone";
    const bool fullScreen = m_Options->fullScreenToggle->get_value();
    Driver().Tap(m_Options->fullScreenToggle->get_gameObject());
    ASSERT_NE(fullScreen, m_Options->fullScreenToggle->get_value());
    m_Options->masterVolumeSlider->set_value(0.25f);
    m_Options->musicVolumeSlider->set_value(0.5f);
    m_Options->languageChoice->set_value(1);
    VantoEngine::PlayerPrefs::Save();

    // The program starts again: its preferences come from the file alone.
    PlayerPrefs::SetFilePath("");
    PlayerPrefs::SetFilePath(file);
    EXPECT_EQ(!fullScreen, Game::ResolutionChoice::ReadStoredFullScreen(fullScreen));
    EXPECT_FLOAT_EQ(
        0.25f, VantoEngine::PlayerPrefs::GetFloat(scriptrt::StringNew(Game::Keys::kMasterVolumePreference), -1.0f));
    EXPECT_FLOAT_EQ(0.5f,
                    VantoEngine::PlayerPrefs::GetFloat(scriptrt::StringNew(Game::Keys::kMusicVolumePreference), -1.0f));
    EXPECT_EQ(1, Game::TextTable::GetInstance()->ReadLanguagePreference());
    m_Options->Hide();
    Open();
    EXPECT_EQ(!fullScreen, m_Options->fullScreenToggle->get_value()) << "the window shows the stored state";
}
// Each display option's check box shows the stored option on opening (storing nothing), and a tap on it
// stores the other value for that option alone.
TEST_F(SettingsWindowTest, EachDisplayOptionShowsItsStoredValueAndATapStoresItAlone)
{
    struct Case
    {
        const char* path;
        const char* key;
        WidgetKit::KitToggle* Game::OptionsWindow::*toggle;
        int32_t (*read)();
    };
    const Case cases[] = {
        {"Panel/DepthEffect", Game::Keys::kDepthEffectKey, &Game::OptionsWindow::depthToggle,
         &Game::MapViewOptions::GetDepthSetting},
        {"Panel/Shadows", Game::Keys::kShadowsKey, &Game::OptionsWindow::shadowsToggle,
         &Game::MapViewOptions::GetShadowSetting},
        {"Panel/TerrainDetail", Game::Keys::kTerrainDetailKey, &Game::OptionsWindow::terrainDetailToggle,
         &Game::EffectPool::GetTerrainDetail},
        {"Panel/Decorations", Game::Keys::kDecorationsKey, &Game::OptionsWindow::decorationsToggle,
         &Game::EffectPool::GetDecorations},
    };
    for (const Case& c : cases)
        VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(c.key), 1);
    VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(Game::Keys::kShadowsKey), 0);
    Open();
    for (const Case& c : cases)
    {
        const bool stored = std::string(c.key) != Game::Keys::kShadowsKey;
        WidgetKit::KitToggle* toggle = m_Options->*c.toggle;
        ASSERT_NE(nullptr, toggle) << c.path;
        EXPECT_EQ(stored, toggle->get_value()) << c.path << ": opening shows the stored option";
        EXPECT_EQ(stored ? 1 : 0, c.read()) << c.path << ": opening stores nothing";
    }
    for (const Case& c : cases)
    {
        const int32_t before = c.read();
        Driver().Tap(InOptions(c.path));
        EXPECT_EQ(1 - before, c.read()) << c.path;
        for (const Case& other : cases)
        {
            if (&other == &c)
                continue;
            EXPECT_EQ((m_Options->*other.toggle)->get_value() ? 1 : 0, other.read())
                << c.path << " changed " << other.path;
        }
    }
    m_Options->Hide();
    Open();
    for (const Case& c : cases)
        EXPECT_EQ(c.read() > 0, (m_Options->*c.toggle)->get_value()) << c.path << ": reopened";
}

// In play the backdrop dims the game behind the window: held once however often the window is shown,
// given back once at a double close, and drawn under the window, whose Close still takes the tap.
TEST_F(SettingsWindowTest, TheBackdropIsHeldOnceWhileTheWindowIsUp)
{
    Game::ModalBackdrop* backdrop = m_Hud.panels->GetModalBackdrop();
    ASSERT_NE(nullptr, backdrop);
    const int32_t before = backdrop->GetOpenCount();
    Open();
    m_Options->Show();
    Driver().Frames(1);
    EXPECT_TRUE(backdrop->IsShown());
    EXPECT_EQ(before + 1, backdrop->GetOpenCount()) << "shown twice, held once";
    Driver().Tap(InOptions("Panel/Close"));
    m_Options->Hide();
    Driver().Frames(1);
    EXPECT_FALSE(m_Options->IsShown()) << "the Close button over the backdrop took the tap";
    EXPECT_EQ(before, backdrop->GetOpenCount()) << "a double close gives the hold back once";
    EXPECT_EQ(before > 0, backdrop->IsShown());
    // Opened again, it holds it again.
    Open();
    EXPECT_EQ(before + 1, backdrop->GetOpenCount());
}

// The reset makes the hints the player has seen come up again; a guide keeps its flag.
TEST_F(SettingsWindowTest, TheHintsResetMakesSeenHintsUnseen)
{
    Game::TutorialManager* manager = Game::TutorialManager::OfSession();
    ASSERT_NE(nullptr, manager);
    auto* hint = static_cast<Game::TutorialEntry*>(scriptrt::ObjectNew(Game::TutorialEntry::StaticClass()));
    hint->id = scriptrt::StringNew("settings.hint");
    hint->seen = true;
    auto* guide = static_cast<Game::TutorialEntry*>(scriptrt::ObjectNew(Game::TutorialEntry::StaticClass()));
    guide->id = scriptrt::StringNew("settings.guide");
    guide->isGuide = true;
    guide->seen = true;
    manager->GetEntries()->Add(hint);
    manager->GetEntries()->Add(guide);
    Open();
    Driver().Tap(InOptions("Panel/ResetHints"));
    EXPECT_FALSE(hint->seen);
    EXPECT_TRUE(guide->seen);
}

// On a touch device (touch input and no pointer seen) the display is the device's: the resolution and
// full-screen controls are hidden. A pointer, or mouse input, shows them.
TEST_F(SettingsWindowTest, TheScreenControlsAreHiddenOnlyOnATouchDevice)
{
    struct Case
    {
        bool touch;
        bool pointer;
        bool shown;
    };
    for (const Case& c : {Case{true, false, false}, Case{true, true, true}, Case{false, false, true}})
    {
        m_Session->SetMouseInput(!c.touch);
        m_Session->touchSimulation = c.touch;
        ::SetMousePresent(c.pointer);
        Open();
        ASSERT_NE(nullptr, m_Options->desktopOnlyObject);
        EXPECT_EQ(c.shown, m_Options->resolutionChoice->get_gameObject()->get_activeInHierarchy())
            << "touch " << c.touch << ", pointer " << c.pointer;
        EXPECT_EQ(c.shown, m_Options->fullScreenToggle->get_gameObject()->get_activeInHierarchy());
        m_Options->Hide();
        Driver().Frames(1);
    }
}

// Every stored value is read back only when it is in range; otherwise it is the default.
TEST_F(SettingsWindowTest, AStoredValueOutOfRangeReadsAsTheDefault)
{
    const VantoEngine::Resolution fallback = SettingsMode(1024, 768, 0);
    EXPECT_EQ(0, Game::ResolutionChoice::Compare(fallback, Game::ResolutionChoice::ReadStored(fallback)))
        << "nothing stored";
    Game::ResolutionChoice::Store(SettingsMode(1920, 1080));
    EXPECT_EQ(0,
              Game::ResolutionChoice::Compare(SettingsMode(1920, 1080), Game::ResolutionChoice::ReadStored(fallback)));
    struct Case
    {
        const char* key;
        int32_t value;
    };
    for (const Case& c : {Case{Game::Keys::kScreenWidthPreference, 0}, Case{Game::Keys::kScreenWidthPreference, -5},
                          Case{Game::Keys::kScreenHeightPreference, 100000}})
    {
        Game::ResolutionChoice::Store(SettingsMode(1920, 1080));
        VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(c.key), c.value);
        EXPECT_EQ(0, Game::ResolutionChoice::Compare(fallback, Game::ResolutionChoice::ReadStored(fallback)))
            << c.key << c.value;
    }
    Game::ResolutionChoice::Store(SettingsMode(1920, 1080));
    VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(Game::Keys::kScreenRefreshPreference), 5000);
    EXPECT_EQ(
        0, Game::ResolutionChoice::Compare(SettingsMode(1920, 1080, 0), Game::ResolutionChoice::ReadStored(fallback)))
        << "a refresh rate out of range is none";

    EXPECT_TRUE(Game::ResolutionChoice::ReadStoredFullScreen(true)) << "nothing stored";
    VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(Game::Keys::kScreenFullScreenPreference), 0);
    EXPECT_FALSE(Game::ResolutionChoice::ReadStoredFullScreen(true));
    VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(Game::Keys::kScreenFullScreenPreference), 7);
    EXPECT_TRUE(Game::ResolutionChoice::ReadStoredFullScreen(true));
}
} // namespace settingswindowtests

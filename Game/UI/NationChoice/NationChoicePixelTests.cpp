// The nation choice over a prepared new game of a generated world, drawn at 1024 x 768 by the engine on
// OpenGL ES (Mesa headless): four nations sit in the grid at the narrow padding and spacing, five at the
// wide ones, each cell at its computed rectangle with what lies under the choice around it. The test skips
// without an OpenGL ES context.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/DisplaySettings.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/NationChoice/BriefingToggle.h"
#include "Game/UI/NationChoice/NationBriefingPanel.h"
#include "Game/UI/NationChoice/NationChoiceTheme.h"
#include "Game/UI/NationChoice/NationChoiceWindow.h"
#include "Game/UI/NationChoice/NationEntry.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Resources/BuiltinResourcesTestSupport.h"
#include "ScriptingAPI/Math/Random.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Tools/DataTool/BundleWriter.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace nationchoicepixeltests
{
namespace Theme = Game::Authoring::Theme;
using uilibrarytests::OpaquePixel;
using uilibrarytests::PixelRGB;

constexpr int kWidth = static_cast<int>(Theme::kReferenceWidth);
constexpr int kHeight = static_cast<int>(Theme::kReferenceHeight);
constexpr double kFrameSeconds = 0.02;

class NationChoicePixelTest : public uilibrarytests::UIPixelTest
{
protected:
    NationChoicePixelTest() : UIPixelTest("Game.dll", kWidth, kHeight, VantoEngine::UI::kUIAssembly) {}

    void SetUp() override
    {
        UIPixelTest::SetUp();
        m_Input = std::make_unique<InputManager>(kMemTest);
        SetManagerByIndex(ManagerContext::kInputManager, m_Input.get());
        m_Driver =
            std::make_unique<Game::Testing::ScreenDriver>([this] { Frame(kFrameSeconds); }, *m_Input, kWidth, kHeight);
        // The tutorial prompt has been shown: nothing stands over the grid.
        VantoEngine::PlayerPrefs::SetInt(TutorialKey(), 0);
    }

    void TearDown() override
    {
        m_Hud.Destroy();
        m_Scene.reset();
        if (Game::DisplaySettings::HasInstance())
            VantoEngine::Object::DestroyImmediate(Game::DisplaySettings::GetInstance()->get_gameObject());
        m_Driver.reset();
        VantoEngine::PlayerPrefs::DeleteKey(TutorialKey());
        UIPixelTest::TearDown();
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
        m_Input.reset();
    }

    static scriptrt::String* TutorialKey() { return scriptrt::StringNew(Game::Keys::kTutorialPromptPreference); }

    // A generated world of that many nations live, its new game prepared, the HUD over it until the
    // nation choice has built its grid.
    Game::NationChoiceWindow* OpenChoice(int32_t nations)
    {
        std::string error;
        const std::string description = livegametestsupport::GeneratedDescription(nations, 3, 7, error);
        EXPECT_EQ("", error);
        VantoEngine::Random::InitState(5);
        BundleWriter writer;
        writer.SetDescriptionFolder(livegametestsupport::SampleFolder());
        m_Scene.emplace();
        if (!writer.ParseDescription(description, error) || !writer.BuildLiveScene(*m_Scene, error))
        {
            ADD_FAILURE() << "the description: " << error;
            return nullptr;
        }
        m_Scene->Activate();
        m_Driver->RunUntil(
            []
            {
                const Game::GameSession* session = Game::GameSession::GetCurrent();
                return session != nullptr && session->IsStartUpComplete();
            },
            livegametestsupport::LiveGame::kStartFrames, "the session's start-up");
        Game::GameSession* session = Game::GameSession::GetCurrent();
        Game::SceneFlow* flow = Game::SceneFlow::GetInstance();
        scriptrt::String* scenario = flow->pendingScenario;
        flow->pendingScenario = nullptr;
        session->PrepareForScene(Game::SceneFlow::kEnterNewGame, nullptr, scenario);
        m_Hud = Game::Authoring::HudBuilder::Build();
        m_Hud.Activate();
        Game::NationChoiceWindow* window = nullptr;
        m_Driver->RunUntil(
            [&]
            {
                window = static_cast<Game::NationChoiceWindow*>(m_Hud.panels->GetNationChoiceWindow());
                return window != nullptr && window->IsShown() && window->GetNationEntryCount() == nations;
            },
            10, "the nation choice builds");
        return window;
    }

    std::unique_ptr<InputManager> m_Input;
    std::unique_ptr<Game::Testing::ScreenDriver> m_Driver;
    std::optional<LiveScene> m_Scene;
    Game::Authoring::HudObjects m_Hud;
};

TEST_F(NationChoicePixelTest, TheRowsStandInOneColumnInTheirPanelAndTheFocusedNationsRowIsMarked)
{
    VANTO_START_UI_PIXEL_DEVICE();
    struct Case
    {
        int32_t nations;
        const int (&padding)[4];
        float spacing;
    };
    for (const Case& c : {Case{4, Theme::kChoiceNarrowPadding, Theme::kChoiceNarrowSpacing},
                          Case{5, Theme::kChoiceWidePadding, Theme::kChoiceWideSpacing}})
    {
        Game::NationChoiceWindow* window = OpenChoice(c.nations);
        ASSERT_NE(nullptr, window);
        Draw();
        const VantoEngine::Rect grid = Theme::ChoiceGridRect();
        const int left = static_cast<int>(grid.get_x()) + c.padding[0];
        const int right = left + static_cast<int>(Theme::kChoiceNationWidth);
        const PixelRGB cell = OpaquePixel(Theme::kButtonColour);
        // Above the rows and beside them the list's panel shows, which hides the map beneath.
        const PixelRGB around = OpaquePixel(Theme::kWindowColour);
        const std::string nations = std::to_string(c.nations) + " nations: ";
        const int firstTop = static_cast<int>(grid.get_yMax()) - c.padding[2];
        ExpectPixel(left + 20, firstTop + 1, around, 2, nations + "the top padding above the rows");
        for (int32_t i = 0; i < c.nations; ++i)
        {
            // One column of rows, each below the last.
            const int top = firstTop - i * static_cast<int>(Theme::kChoiceNationHeight);
            const int bottom = top - static_cast<int>(Theme::kChoiceNationHeight);
            const std::string at = nations + "row " + std::to_string(i);
            ExpectPixel(left + static_cast<int>(Theme::kChoiceChosenMarkWidth) + 2, bottom + 2, cell, 2,
                        at + " at its left edge");
            ExpectPixel(right - 2, bottom + 2, cell, 2, at + " at its right edge");
            ExpectPixel(right - 2, top - 2, cell, 2, at + " at its top");
            ExpectPixel(right + 4, bottom + 2, around, 2, at + ": the list's panel beside it");
            // The focused nation's row, the first, carries the mark; the others none.
            ExpectPixel(left + 2, bottom + 2, i == 0 ? OpaquePixel(Theme::kChoiceChosenColour) : cell, 2,
                        at + (i == 0 ? ": the chosen row's mark" : ": no mark"));
        }
        // A tap on the third row through the event system moves the mark there.
        m_Driver->Tap(window->GetNationEntry(2)->get_gameObject());
        m_Driver->Frames(3);
        Draw();
        for (int32_t i = 0; i < 3; ++i)
        {
            const int bottom = firstTop - (i + 1) * static_cast<int>(Theme::kChoiceNationHeight);
            ExpectPixel(left + 2, bottom + 2, i == 2 ? OpaquePixel(Theme::kChoiceChosenColour) : cell, 2,
                        nations + "after the tap on row 2, row " + std::to_string(i));
        }
        // The HUD's strips stay covered: none of its controls shows before play.
        const PixelRGB strip = OpaquePixel(Theme::kWindowColour);
        ExpectPixel(kWidth / 2, kHeight - 4, strip, 2, nations + "the top strip");
        ExpectPixel(kWidth / 2, 4, strip, 2, nations + "the bottom strip");
        m_Hud.Destroy();
        m_Hud = {};
        m_Scene.reset();
    }
}
// The tutorial prompt over the choice dims it: the window's colour under the backdrop's, where the
// popup does not reach (the back button's row, left of the popup).
TEST_F(NationChoicePixelTest, TheTutorialPromptDimsTheChoiceBehindIt)
{
    VANTO_START_UI_PIXEL_DEVICE();
    VantoEngine::PlayerPrefs::DeleteKey(TutorialKey());
    Game::NationChoiceWindow* window = OpenChoice(4);
    ASSERT_NE(nullptr, window);
    livegametestsupport::MarkFirstScenarioAsTutorial();
    Game::GameWindowBase* popup = m_Hud.panels->GetPopupWindow();
    ASSERT_TRUE(m_Driver->RunUntil([&] { return popup->IsShown(); }, 60, "the tutorial prompt"));
    Draw();
    const VantoEngine::Color backdrop = Theme::kBackdropColour;
    auto dim = [&](VantoEngine::Color under)
    {
        auto mix = [&](float below) { return static_cast<int>(below * 255.0f * (1.0f - backdrop.a) + 0.5f); };
        return PixelRGB{mix(under.r), mix(under.g), mix(under.b)};
    };
    const VantoEngine::Rect back = Theme::ChoiceBackRect();
    ExpectPixel(static_cast<int>(back.get_xMax()) + 20, static_cast<int>(back.get_y()) + 4, dim(Theme::kWindowColour),
                3, "the choice's panel beside Back, dimmed");
    ExpectPixel(static_cast<int>(back.get_x()) + 4, static_cast<int>(back.get_y()) + 4, dim(Theme::kButtonColour), 3,
                "the Back button, dimmed");
}

// A nation's name wraps at its spaces in its entry; a word wider than the entry's label is broken inside
// itself ("Elsanische" over "r Bund"). Every word of every sample nation's name, in both tables, fits.
TEST_F(NationChoicePixelTest, EveryWordOfTheSampleNationsNamesFitsItsEntry)
{
    VANTO_START_UI_PIXEL_DEVICE();
    ScopedBuiltinResourcesFile builtins;
    std::string error;
    ASSERT_TRUE(builtins.Open(error)) << error;
    Game::NationChoiceWindow* window = OpenChoice(4);
    ASSERT_NE(nullptr, window);
    VantoEngine::UI::Text* label = window->GetNationEntry(0)->nameLabel;
    label->AssignDefaultFont();
    const float width = static_cast<VantoEngine::RectTransform*>(label->get_transform())->get_rect().get_width();
    const auto fits = [&](const std::string& word)
    {
        label->set_text(scriptrt::StringNew(word.c_str()));
        return label->get_preferredWidth() <= width;
    };
    ASSERT_FALSE(fits("Constantinopolitanianconstantinopolitanian")) << "the label measures its text";
    std::vector<std::string> broken;
    size_t names = 0;
    for (const char* table : {"English.tsv", "German.tsv"})
        for (const auto& [key, text] : screentestsupport::SampleTableTexts(table))
        {
            // The nations' names: "nation.KEY", without a further part.
            if (key.rfind("nation.", 0) != 0 || key.find('.', 7) != std::string::npos)
                continue;
            ++names;
            std::istringstream words(text);
            for (std::string word; words >> word;)
                if (!fits(word))
                    broken.push_back(std::string(table) + " " + key + ": " + word);
        }
    EXPECT_GE(names, 16u) << "eight nations in two tables";
    EXPECT_TRUE(broken.empty()) << ::testing::PrintToString(broken);
}
// A briefing toggle's title wraps at its spaces onto the label's lines; every sample title (the entries'
// and the scenario's own, in both tables) keeps each word whole and fits the label's height, so none is
// cut at the toggle's edge.
TEST_F(NationChoicePixelTest, EveryBriefingToggleTitleOfTheSampleFitsItsToggle)
{
    VANTO_START_UI_PIXEL_DEVICE();
    ScopedBuiltinResourcesFile builtins;
    std::string error;
    ASSERT_TRUE(builtins.Open(error)) << error;
    Game::NationChoiceWindow* window = OpenChoice(4);
    ASSERT_NE(nullptr, window);
    ASSERT_NE(nullptr, window->briefingPanel);
    ASSERT_NE(nullptr, window->briefingPanel->togglePrefab);
    VantoEngine::UI::Text* label = window->briefingPanel->togglePrefab->label;
    label->AssignDefaultFont();
    const VantoEngine::Rect rect = static_cast<VantoEngine::RectTransform*>(label->get_transform())->get_rect();
    const auto wordsFit = [&](const std::string& word)
    {
        label->set_text(scriptrt::StringNew(word.c_str()));
        return label->get_preferredWidth() <= rect.get_width();
    };
    const auto linesFit = [&](const std::string& title)
    {
        label->set_text(scriptrt::StringNew(title.c_str()));
        return label->get_preferredHeight() <= rect.get_height();
    };
    ASSERT_FALSE(wordsFit("Constantinopolitanian")) << "the label measures its text";
    ASSERT_FALSE(linesFit("One two three four five six seven eight nine ten")) << "the label measures its lines";
    std::vector<std::string> cut;
    size_t titles = 0;
    for (const char* table : {"English.tsv", "German.tsv"})
        for (const auto& [key, text] : screentestsupport::SampleTableTexts(table))
        {
            const bool briefing =
                key.rfind("briefing.", 0) == 0 && key.size() > 6 && key.compare(key.size() - 6, 6, ".title") == 0;
            if (!briefing && key != "ending.standings.title")
                continue;
            ++titles;
            std::istringstream words(text);
            for (std::string word; words >> word;)
                if (!wordsFit(word))
                    cut.push_back(std::string(table) + " " + key + ": " + word);
            if (!linesFit(text))
                cut.push_back(std::string(table) + " " + key + ": " + text);
        }
    EXPECT_GE(titles, 8u) << "the nation's title, two entries and the scenario's, in two tables";
    EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
}
} // namespace nationchoicepixeltests

// The nation record window's choice panels are narrow: with the engine's font (OpenGL ES on Mesa
// headless; the test skips without a context), the window's heading, every box title and every stat name
// a panel lists, in either sample table, has a text (else its key shows) that fits its label on one line
// (else it is cut where the label ends). A row's figure, a weight to two decimals, fits its value label
// on one line too (a wrapped figure shows only its whole part: "+0" for "+0.27").

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Modules/ModuleFormat.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Nation/ModuleEntryPanel.h"
#include "Game/UI/Nation/ModuleEntryRow.h"
#include "Game/UI/Nation/NationRecordWindow.h"
#include "Game/UI/Testing/HudPixelTestSupport.h"
#include "Runtime/Resources/BuiltinResourcesTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Graphics/Text.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace nationrecordwindowpixeltests
{
// Measured in the labels' own font (the session here has no font of its own to put on them).
bool Fits(VantoEngine::UI::Text* label, const std::string& text)
{
    label->AssignDefaultFont();
    label->set_text(scriptrt::StringNew(text.c_str()));
    const float width =
        VantoEngine::CheckedCast<VantoEngine::RectTransform>(label->get_transform())->get_rect().get_width();
    return label->get_preferredWidth() <= width;
}

class NationRecordWindowPixelTest : public Game::Testing::HudPixelTest
{
protected:
    // The player's record window on the built HUD, shown; none when it does not show.
    Game::NationRecordWindow* ShowPlayersRecordWindow()
    {
        Game::Nation* player = StartSessionWithPlayer();
        BuildHud();
        auto* window = VantoEngine::CheckedCast<Game::NationRecordWindow>(m_Hud.panels->GetNationRecordWindow());
        window->ShowNation(player);
        return m_Driver->RunUntil([window] { return window->IsShown(); }, 3, "the nation record window shown")
                   ? window
                   : nullptr;
    }
};

TEST_F(NationRecordWindowPixelTest, EveryTitleAndStatNameOfBothTablesHasATextThatFitsItsLabel)
{
    VANTO_START_UI_PIXEL_DEVICE();
    ScopedBuiltinResourcesFile builtins;
    std::string error;
    ASSERT_TRUE(builtins.Open(error)) << error;
    Game::NationRecordWindow* window = ShowPlayersRecordWindow();
    ASSERT_NE(nullptr, window);
    VantoEngine::GameObject* object =
        Game::Testing::ScreenDriver::Find("MainCanvas(Clone)/NationRecordWindow/Root/Panel/Choice2");
    ASSERT_NE(nullptr, object);
    auto* panel = object->GetComponent<Game::ModuleEntryPanel>();
    panel->AddRow();
    Game::ModuleEntryRow* row = (*panel->rows)[panel->rows->Count() - 1];
    ASSERT_FALSE(Fits(row->nameText, "A name far wider than a choice panel")) << "the labels measure their text";
    VantoEngine::GameObject* heading =
        Game::Testing::ScreenDriver::Find("MainCanvas(Clone)/NationRecordWindow/Root/Panel/Heading");
    ASSERT_NE(nullptr, heading);
    auto* headingText = heading->GetComponent<VantoEngine::UI::Text>();

    std::vector<std::string> keys = {Game::Keys::kChoiceCurrentTitleKey, Game::Keys::kChoiceStepTitleKey,
                                     Game::Keys::kChoiceTargetTitleKey};
    const size_t titles = keys.size();
    for (std::span<const char* const> names : {std::span<const char* const>(Game::Keys::kDriftComponentAStatNames),
                                               std::span<const char* const>(Game::Keys::kDriftComponentBStatNames),
                                               std::span<const char* const>(Game::Keys::kDriftComponentCStatNames)})
        keys.insert(keys.end(), names.begin(), names.end());
    for (const char* table : {"English.tsv", "German.tsv"})
    {
        const std::map<std::string, std::string> texts = screentestsupport::SampleTableTexts(table);
        std::vector<std::string> missing;
        std::vector<std::string> cut;
        for (size_t i = 0; i < keys.size(); ++i)
        {
            const auto text = texts.find(keys[i]);
            if (text == texts.end())
                missing.push_back(keys[i]);
            else if (!Fits(i < titles ? panel->secondTitle : row->nameText, text->second))
                cut.push_back(text->second);
        }
        const auto headingLine = texts.find(Game::Keys::kChoiceHeadingKey);
        if (headingLine == texts.end())
            missing.push_back(Game::Keys::kChoiceHeadingKey);
        else if (!Fits(headingText, headingLine->second))
            cut.push_back(headingLine->second);
        EXPECT_TRUE(missing.empty()) << table << " lacks " << ::testing::PrintToString(missing);
        EXPECT_TRUE(cut.empty()) << table << " cut: " << ::testing::PrintToString(cut);
    }
}

TEST_F(NationRecordWindowPixelTest, EveryRowsTwoDecimalFigureFitsItsValueLabel)
{
    VANTO_START_UI_PIXEL_DEVICE();
    ScopedBuiltinResourcesFile builtins;
    std::string error;
    ASSERT_TRUE(builtins.Open(error)) << error;
    Game::NationRecordWindow* window = ShowPlayersRecordWindow();
    ASSERT_NE(nullptr, window);
    for (const char* name : {"Choice2", "Choice3", "Choice4"})
    {
        VantoEngine::GameObject* object = Game::Testing::ScreenDriver::Find(
            (std::string("MainCanvas(Clone)/NationRecordWindow/Root/Panel/") + name).c_str());
        ASSERT_NE(nullptr, object) << name;
        auto* panel = object->GetComponent<Game::ModuleEntryPanel>();
        panel->AddRow();
        Game::ModuleEntryRow* row = (*panel->rows)[panel->rows->Count() - 1];
        ASSERT_FALSE(Fits(row->valueText, "+0.27 and far more")) << "the labels measure their text";
        std::vector<std::string> cut;
        for (double weight : {0.27, -0.27, 0.0007, 9.99, -9.99})
        {
            const std::string figure = scriptrt::StringToUTF8(Game::FormatLineValueText(0, 2, weight));
            if (!Fits(row->valueText, figure))
                cut.push_back(figure);
        }
        EXPECT_TRUE(cut.empty()) << name << " cut: " << ::testing::PrintToString(cut);
    }
}
} // namespace nationrecordwindowpixeltests

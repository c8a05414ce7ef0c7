// The breakdown tooltip over the shared tooltip panel: its heading's lines and the separator after
// them, its entries written by kind (costs negated, a kind without entry ignored) and shown with zero
// parts hidden but taken from the pool, and the one rule that colours a figure negative only when its
// shown text is.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Game/Data/Text/TextTable.h"
#include "Game/Modules/ValueBreakdown.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Foundation/ValueBreakdownTooltip.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace valuebreakdowntooltiptests
{
using Game::BreakdownEntry;
using Game::TooltipLine;
using Game::TooltipPanel;
using Game::ValueBreakdownTooltip;
using VantoEngine::GameObject;

class ValueBreakdownTooltipTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Session();
        m_Canvas = ScreenCanvas();
        GameObject* tableObject = Keep(GameObject::New(scriptrt::StringNew("Texts")));
        tableObject->SetActive(false); // not woken: it loads no language
        m_Table = tableObject->AddComponent<Game::TextTable>();
        m_Table->texts = Game::TextDictionary::New();
        for (auto [key, text] : {std::pair{"three", "Cash\nIncome\nExpenses"}, std::pair{"one", "Cash"},
                                 std::pair{"income", "income"}, std::pair{"upkeep", "upkeep"}})
            m_Table->texts->Add(scriptrt::StringNew(key), scriptrt::StringNew(text));
        m_PreviousTable = Game::TextTable::GetInstance();
        Game::TextTable::SetInstance(m_Table);
        m_Panel = Panel();
    }
    void TearDown() override
    {
        Game::TextTable::SetInstance(m_PreviousTable);
        ScreenTest::TearDown();
    }

    TooltipPanel* Panel()
    {
        GameObject* prefab = Keep(Game::Authoring::RectObject("LinePrefab", nullptr));
        prefab->SetActive(false);
        auto* line = prefab->AddComponent<TooltipLine>();
        line->SetLabel(Game::Authoring::Label("Text", prefab->get_transform(), {20, 0, 100, 20}, ""));
        GameObject* separator = Keep(Game::Authoring::RectObject("SeparatorPrefab", nullptr));
        separator->SetActive(false);
        GameObject* panelObject = Game::Authoring::RectObject("Tooltip", m_Canvas->get_transform());
        auto* panel = panelObject->AddComponent<TooltipPanel>();
        panel->linePrefab = line;
        panel->headerPrefab = line;
        panel->separatorPrefab = separator;
        return panel;
    }
    // A started tooltip with entries of kinds 0 (income) and 4 (upkeep).
    ValueBreakdownTooltip* Tooltip(const char* headerKey)
    {
        GameObject* holder = Game::Authoring::RectObject("Figure", m_Canvas->get_transform());
        auto* tooltip = holder->AddComponent<ValueBreakdownTooltip>();
        tooltip->headerKey = scriptrt::StringNew(headerKey);
        tooltip->entries = scriptrt::List<BreakdownEntry*>::New();
        tooltip->entries->Add(BreakdownEntry::New(0, "income"));
        tooltip->entries->Add(BreakdownEntry::New(4, "upkeep"));
        tooltip->Start();
        return tooltip;
    }
    // The texts of the panel's active lines, the header first, in sibling order, with "--" for an
    // active separator.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> shown;
        VantoEngine::Transform* own = m_Panel->get_transform();
        for (int32_t i = 0; i < own->get_childCount(); ++i)
        {
            GameObject* child = own->GetChild(i)->get_gameObject();
            if (!child->get_activeSelf())
                continue;
            auto* line = child->GetComponent<TooltipLine>();
            shown.push_back(line != nullptr ? scriptrt::StringToUTF8(line->GetLabel()->get_text()) : "--");
        }
        return shown;
    }

    GameObject* m_Canvas = nullptr;
    Game::TextTable* m_Table = nullptr;
    Game::TextTable* m_PreviousTable = nullptr;
    TooltipPanel* m_Panel = nullptr;
};

TEST_F(ValueBreakdownTooltipTest, AThreeLineHeadingGivesTheHeaderTwoLinesAndASeparatorAfterTheSecond)
{
    ValueBreakdownTooltip* tooltip = Tooltip("three");
    EXPECT_TRUE(tooltip->ShowHeader());
    EXPECT_EQ(2, tooltip->lineCounter);
    EXPECT_EQ((std::vector<std::string>{"Cash", "Income", "Expenses", "--"}), Shown());

    // One line: the separator is placed with no line given, at the pool's next line.
    ValueBreakdownTooltip* single = Tooltip("one");
    single->ShowHeader();
    EXPECT_EQ(0, single->lineCounter);
    EXPECT_EQ(0, m_Panel->GetLineCount());
    const std::vector<std::string> shown = Shown();
    EXPECT_EQ("Cash", shown.front());
    EXPECT_EQ(1, std::count(shown.begin(), shown.end(), "--"));
}

TEST_F(ValueBreakdownTooltipTest, ACostShowsNegatedAndAZeroPartIsTakenFromThePoolButHidden)
{
    ValueBreakdownTooltip* tooltip = Tooltip("one");
    Game::ValueBreakdown breakdown;
    breakdown.SetLine(0, 0.0f, false);
    breakdown.SetLine(4, 12.0f, true);
    breakdown.SetLine(7, 99.0f, false); // no entry of this kind: ignored
    tooltip->TakeIntegers(breakdown);
    EXPECT_FLOAT_EQ(-12.0f, tooltip->FindEntry(4)->value);
    EXPECT_TRUE(tooltip->FindEntry(4)->negated);
    tooltip->ShowHeader();
    tooltip->ShowEntries();
    EXPECT_EQ(2, m_Panel->GetLineCount()) << "the hidden zero line still counts";
    EXPECT_EQ((std::vector<std::string>{"Cash", "--", "-12 upkeep"}), Shown());
}

TEST_F(ValueBreakdownTooltipTest, SettersChangeOnlyTheEntryOfTheirKind)
{
    ValueBreakdownTooltip* tooltip = Tooltip("one");
    tooltip->SetEntryInt(0, 5, false);
    tooltip->SetEntryFloat(3, true, true, scriptrt::StringNew("F2"), 0.5f);
    EXPECT_FLOAT_EQ(5.0f, tooltip->FindEntry(0)->value);
    EXPECT_FLOAT_EQ(0.0f, tooltip->FindEntry(4)->value);
    tooltip->SetEntryFloat(0, false, true, scriptrt::StringNew("F1"), 0.125f);
    tooltip->ShowHeader();
    tooltip->ShowEntries();
    EXPECT_EQ((std::vector<std::string>{"Cash", "--", "12.5% income"}), Shown());
}

TEST_F(ValueBreakdownTooltipTest, AFigureIsColouredNegativeOnlyWhenItsShownTextIs)
{
    struct Case
    {
        float value;
        int32_t decimals;
        bool negative;
    };
    // An economy rate shown as a percentage with two decimals, and a whole budget.
    for (const Case& c : {Case{-0.00004f * 100.0f, 2, false}, Case{-0.00005f * 100.0f, 2, true}, Case{0.0f, 0, false},
                          Case{-1.0f, 0, true}, Case{-0.4f, 0, false}, Case{3.0f, 0, false}})
        EXPECT_EQ(c.negative, ValueBreakdownTooltip::ShowsNegative(c.value, c.decimals))
            << c.value << " at " << c.decimals;
}
} // namespace valuebreakdowntooltiptests

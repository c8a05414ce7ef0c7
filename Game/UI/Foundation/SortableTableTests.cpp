/*
 * Checks how table rows fill their cells and how a click on a column header orders them. The
 * fixture builds an inactive template row with four labels, a table beside a one-column grid, and
 * two headers. A test adds rows, which gives them their views, then calls SortByColumn and reads
 * the texts back through Shown, which goes by where the grid placed the views and not by the
 * table's row list. A second fixture adds row views that make their own cells from a label prefab
 * when texts first arrive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/UI/Foundation/SortableTable.h"
#include "Game/UI/Nation/NationFigureLabels.h"
#include "Game/UI/Nation/NationTableList.h"
#include "Game/UI/Objectives/ObjectivesTestSupport.h"
#include "Packages/WidgetKit/KitGrid.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Graphics/Text.h"

namespace sortabletabletests
{
using Game::RowView;
using Game::SortableTable;
using Game::SortHeader;
using Game::TableRow;
using screentestsupport::Utf8;

constexpr float kCell = 40.0f;

// A kit table of two-cell rows on the played sample (the nation rows read real nations).
class SortableTableTest : public objectivestestsupport::ObjectivesSampleTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first and the sample is started before any widget is made; tests
        // below use Session() and Player() without further preparation.
        ObjectivesSampleTest::SetUp();
        StartSample();
        VantoEngine::GameObject* prefab = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("RowPrefab")));
        // The template itself stays inactive, so the tests that show rows switch each row's object
        // on after AddRow.
        prefab->SetActive(false);
        m_Prefab = prefab->AddComponent<RowView>();
        m_Prefab->cells = scriptrt::List<WidgetKit::KitLabel*>::New();
        // Four cells give valid columns 0 to 3; a test below reads index 9 to be well past the
        // end.
        for (int32_t i = 0; i < 4; ++i)
        {
            VantoEngine::GameObject* cell =
                VantoEngine::GameObject::New(scriptrt::StringNew(("Cell" + std::to_string(i)).c_str()));
            cell->get_transform()->SetParent(prefab->get_transform(), false);
            cell->AddComponent<VantoEngine::UI::Text>();
            m_Prefab->cells->Add(cell->AddComponent<WidgetKit::KitLabel>());
        }
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Table")));
        m_Grid = holder->AddComponent<WidgetKit::KitGrid>();
        // One row per line makes the vertical position alone tell the order, which Shown depends
        // on.
        m_Grid->perLine = 1;
        m_Grid->cellHeight = kCell;
        // The grid is already on the object when the table is added. Nothing here hands it over;
        // the first test expects the table to have found it.
        m_Table = holder->AddComponent<SortableTable>();
        m_Table->rowPrefab = m_Prefab;
        m_Ascending = MakeHeader("A");
        m_Other = MakeHeader("B");
    }

    // Both arrows are components of the header's one object, so only their own enabled flags can
    // tell them apart. Switching the object off would take both away at once.
    SortHeader* MakeHeader(const char* name)
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew(name)));
        auto* header = holder->AddComponent<SortHeader>();
        header->ascendingArrow = holder->AddComponent<WidgetKit::KitLabel>();
        header->descendingArrow = holder->AddComponent<WidgetKit::KitLabel>();
        return header;
    }

    // A row whose view shows the two texts (a row without a subject keeps what its view is given).
    TableRow* AddTextRow(const char* first, const char* second)
    {
        TableRow* row = TableRow::ForProvince(nullptr);
        m_Table->AddRow(row, TableRow::kProvinceRow);
        // The view is reached only after AddRow, which provides it; the texts therefore go in last
        // and replace whatever the row was filled with.
        row->GetView()->get_gameObject()->SetActive(true);
        row->GetView()->SetCellText(0, scriptrt::StringNew(first));
        row->GetView()->SetCellText(1, scriptrt::StringNew(second));
        return row;
    }

    // The rows' first cells top to bottom, as the grid placed them.
    std::vector<std::string> Shown(int32_t column = 0)
    {
        // A frame has to run before positions are read, so that the grid gets its turn to place
        // the rows after a sort.
        m_Driver->Frame();
        std::vector<std::pair<float, std::string>> placed;
        for (int32_t i = 0; i < m_Table->GetRows()->Count(); ++i)
        {
            RowView* view = (*m_Table->GetRows())[i]->GetView();
            // Rows lower down have a smaller y, so the sign is turned: heights 0, -40 and -80
            // become 0, 40 and 80, and an ascending sort reads top to bottom.
            placed.emplace_back(-view->get_transform()->get_localPosition().y, Utf8(view->GetCellText(column)));
        }
        // Pairs compare by position first; the text decides only between rows at the very same
        // height.
        std::sort(placed.begin(), placed.end());
        std::vector<std::string> texts;
        for (auto& [y, text] : placed)
            texts.push_back(text);
        return texts;
    }

    static bool Shows(VantoEngine::Behaviour* arrow) { return arrow->get_enabled(); }

    // A test that needs other cells changes this template before AddRow, since the row's view
    // takes its cell setup from it at that point.
    RowView* m_Prefab = nullptr;
    WidgetKit::KitGrid* m_Grid = nullptr;
    SortableTable* m_Table = nullptr;
    // Used for both directions: the second sort through it descends.
    SortHeader* m_Ascending = nullptr;
    SortHeader* m_Other = nullptr;
};

TEST_F(SortableTableTest, AwakeTakesTheGridAndLeavesTheTableDisabledAndRowsSitUnderTheGrid)
{
    EXPECT_EQ(m_Table->GetGrid(), m_Grid);
    EXPECT_FALSE(m_Table->get_enabled());
    TableRow* row = AddTextRow("x", "1");
    EXPECT_EQ(row->GetView()->get_transform()->get_parent(), m_Grid->get_transform());
    // Attaching an object to a parent can change its local scale, so the row is checked to stand
    // at its natural size.
    EXPECT_EQ(row->GetView()->get_transform()->get_localScale().x, 1.0f);
    EXPECT_EQ(m_Table->GetRows()->Count(), 1);
}

// Numbers compare as numbers, texts in reading order.
TEST_F(SortableTableTest, NumericCellsSortAsNumbersAndTwoClicksReverse)
{
    // Compared character by character, column 0 would read "-2.5", "10", "100", "9". The expected
    // orders below hold only if the cells are compared by value.
    AddTextRow("10", "beta");
    AddTextRow("9", "Alpha");
    AddTextRow("-2.5", "gamma");
    AddTextRow("100", "alpha");
    m_Table->SortByColumn(0, m_Ascending);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"-2.5", "9", "10", "100"}));
    EXPECT_TRUE(Shows(m_Ascending->ascendingArrow));
    EXPECT_FALSE(Shows(m_Ascending->descendingArrow));
    // The same header again turns its flag. No two numbers are equal here, so the result is the
    // exact reverse.
    m_Table->SortByColumn(0, m_Ascending);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"100", "10", "9", "-2.5"}));
    EXPECT_FALSE(Shows(m_Ascending->ascendingArrow));
    EXPECT_TRUE(Shows(m_Ascending->descendingArrow));
    // The two spellings of alpha must end up side by side, the capital one first, ahead of beta.
    m_Table->SortByColumn(1, m_Other);
    EXPECT_EQ(Shown(1), (std::vector<std::string>{"Alpha", "alpha", "beta", "gamma"}));
}

// Another header clears the previous one's arrows and sorts by its own flag: ascending at first.
TEST_F(SortableTableTest, AnotherHeaderHidesThePreviousArrowsAndStartsAscending)
{
    AddTextRow("2", "b");
    AddTextRow("1", "c");
    AddTextRow("3", "a");
    // Two sorts leave the first header descending, so the ascending result for the other header
    // can't be a direction carried over from it.
    m_Table->SortByColumn(0, m_Ascending);
    m_Table->SortByColumn(0, m_Ascending);
    m_Table->SortByColumn(1, m_Other);
    EXPECT_FALSE(Shows(m_Ascending->ascendingArrow));
    EXPECT_FALSE(Shows(m_Ascending->descendingArrow));
    EXPECT_TRUE(Shows(m_Other->ascendingArrow));
    EXPECT_EQ(Shown(1), (std::vector<std::string>{"a", "b", "c"}));
    // The first header kept its own flag: its next sort is ascending again after two clicks.
    m_Table->SortByColumn(0, m_Ascending);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(SortableTableTest, MixedCellsAndMissingCellsStillGiveOneOrder)
{
    // The arguments are the column and the direction, 1 for ascending and -1 for descending.
    const Game::RowComparison* ascending = Game::RowComparison::New(0, 1);
    struct Case
    {
        const char* a;
        const char* b;
        int32_t expected;
    };
    // By value 9 is below 10, and 10 equals 10.0 although the texts differ. A text follows a
    // number, and an empty cell precedes one. "1e3" against "999" gives 1, where comparing
    // characters would give -1.
    const Case cases[] = {{"9", "10", -1}, {"10", "10.0", 0}, {"abc", "9", 1}, {"", "1", -1}, {"1e3", "999", 1}};
    for (const Case& c : cases)
    {
        AddTextRow(c.a, "");
        AddTextRow(c.b, "");
        // Rows pile up over the cases, so the current pair is the last two: rows 0 and 1 in the
        // first case, 2 and 3 in the second. Nothing is sorted here that could move them.
        const int32_t count = m_Table->GetRows()->Count();
        RowView* a = (*m_Table->GetRows())[count - 2]->GetView();
        RowView* b = (*m_Table->GetRows())[count - 1]->GetView();
        EXPECT_EQ(ascending->CompareViews(a, b), c.expected) << c.a << " against " << c.b;
        // Swapping the views must exactly negate the answer; for the equal pair that means 0 both
        // ways.
        EXPECT_EQ(ascending->CompareViews(b, a), -c.expected) << c.b << " against " << c.a;
    }
    // Past the last cell a view reads empty.
    EXPECT_EQ(Utf8((*m_Table->GetRows())[0]->GetView()->GetCellText(9)), "");
}

// A column mixing numbers and texts is still one order: every three cells compare transitively, and the
// grid places empty cells, then numbers by value, then texts ("10" < "5a" < "9" as texts alone).
TEST_F(SortableTableTest, AColumnMixingNumbersAndTextsSortsWithoutACycle)
{
    const std::vector<std::string> cells = {"10", "5a", "9", "", "abc", "-1", "9.0"};
    for (const std::string& cell : cells)
        AddTextRow(cell.c_str(), "");
    // Until the sorts below, row i shows cells[i], which lets the failure message name the right
    // texts by index.
    const int32_t count = m_Table->GetRows()->Count();
    for (int32_t direction : {1, -1})
    {
        const Game::RowComparison* order = Game::RowComparison::New(0, direction);
        auto less = [&](int32_t a, int32_t b)
        { return order->CompareViews((*m_Table->GetRows())[a]->GetView(), (*m_Table->GetRows())[b]->GetView()) < 0; };
        // Seven cells give 343 triples per direction. The indices may coincide on purpose: with c
        // equal to a, two cells that each claim to be less than the other are caught too, because
        // a cell is not less than itself.
        for (int32_t a = 0; a < count; ++a)
            for (int32_t b = 0; b < count; ++b)
                for (int32_t c = 0; c < count; ++c)
                {
                    if (less(a, b) && less(b, c))
                    {
                        EXPECT_TRUE(less(a, c)) << cells[a] << " < " << cells[b] << " < " << cells[c];
                    }
                }
    }
    m_Table->SortByColumn(0, m_Ascending);
    // "9" and "9.0" are equal by value, so they stay in the order they were added.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"", "-1", "9", "9.0", "10", "5a", "abc"}));
    m_Table->SortByColumn(0, m_Ascending);
    // Not the plain reverse of the list above: the direction turns the comparison, and a tie stays
    // a tie, so "9" still precedes "9.0".
    EXPECT_EQ(Shown(), (std::vector<std::string>{"abc", "5a", "10", "9", "9.0", "-1", ""}));
}

// Nation rows fill their cells from the nation; sorted by a figure they follow it.
TEST_F(SortableTableTest, NationRowsShowTheirFiguresAndSortByThem)
{
    const auto& nations = Session()->GetWorldRegistry()->GetNations();
    for (Game::Nation* nation : nations)
    {
        TableRow* row = TableRow::ForNation(nation);
        m_Table->AddRow(row, TableRow::kNationRow);
        row->GetView()->get_gameObject()->SetActive(true);
    }
    // With two rows or fewer the order check below would prove little.
    ASSERT_GT(m_Table->GetRows()->Count(), 2);
    m_Table->SortByColumn(TableRow::kNationEconomyCell, m_Ascending);
    std::vector<std::string> figures = Shown(TableRow::kNationEconomyCell);
    // Nations may share a figure, so neighbours are allowed to be equal. std::stod throws on a
    // cell that holds no number, which also fails the test.
    for (size_t i = 1; i < figures.size(); ++i)
        EXPECT_LE(std::stod(figures[i - 1]), std::stod(figures[i]));
    const Game::Nation* first = nations.front();
    // Row 0 is still expected to be the first nation although the table has just been sorted. This
    // counts on GetRows keeping the order of adding, while the sort shows in where the views are
    // placed.
    const RowView* view = (*m_Table->GetRows())[0]->GetView();
    EXPECT_EQ(Utf8(view->GetCellText(TableRow::kNationNameCell)), Utf8(first->GetDefinition()->displayName));
    EXPECT_EQ(std::stoi(Utf8(view->GetCellText(TableRow::kNationProvincesCell))),
              Game::NationTableList::Figure(const_cast<Game::Nation*>(first), Game::NationTableList::kProvincesColumn));
}

TEST_F(SortableTableTest, ARowOfAnotherKindIsReportedOnceAndLeftEmpty)
{
    for (const int32_t kind : {2, 7})
    {
        // A new capture for each kind keeps the counts apart. The total of one also rules out any
        // other message while the row is added.
        LogCapture log;
        // The row has a real province, so its empty cell comes from the unknown kind and not from
        // a missing subject.
        TableRow* row = TableRow::ForProvince(Player()->GetProvinces().front());
        m_Table->AddRow(row, kind);
        EXPECT_EQ(1u, log.CountOf("A table row of unknown kind " + std::to_string(kind) + " is left empty"));
        EXPECT_EQ(1u, log.Count());
        EXPECT_EQ(Utf8(row->GetText(0)), "");
    }
}

// A row view that makes its cells from a prefab: three cells under a grid of its own.
class StatisticsRowTest : public SortableTableTest
{
protected:
    // The view stands alone, outside any table. No cells are made here; the first SetTexts makes
    // cellCount copies of the prefab under the grid.
    RowView* MadeRow(int32_t cellCount)
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Row")));
        auto* view = holder->AddComponent<RowView>();
        view->cellCount = cellCount;
        view->cellPrefab = (*m_Prefab->cells)[0];
        view->layoutContainer = holder->AddComponent<WidgetKit::KitGrid>();
        return view;
    }
    static Game::GameList<scriptrt::String*> Texts(std::initializer_list<const char*> texts)
    {
        Game::GameList<scriptrt::String*> list;
        for (const char* text : texts)
            list.push_back(scriptrt::StringNew(text));
        return list;
    }
    // Reads the cell list without a null check, so call it only after SetTexts has made the cells.
    static std::vector<std::string> Cells(const RowView* view)
    {
        std::vector<std::string> cells;
        for (int32_t i = 0; i < view->cells->Count(); ++i)
            cells.push_back(Utf8(view->GetCellText(i)));
        return cells;
    }
};

TEST_F(StatisticsRowTest, MoreTextsThanCellsFillTheCellsOnlyAndFewerKeepTheRest)
{
    RowView* view = MadeRow(3);
    // Three cells take a, b and c; d and e are dropped without adding cells.
    view->SetTexts(Texts({"a", "b", "c", "d", "e"}));
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), Cells(view));
    // One text writes cell 0 only. A shorter list does not clear the remaining cells.
    view->SetTexts(Texts({"x"}));
    EXPECT_EQ((std::vector<std::string>{"x", "b", "c"}), Cells(view));
    EXPECT_EQ(Utf8(view->GetCellText(3)), "") << "past the last cell";
}

TEST_F(StatisticsRowTest, ARowShownTwiceReusesItsCellsUnderItsGrid)
{
    RowView* view = MadeRow(3);
    view->SetTexts(Texts({"a"}));
    // The list's address is kept, so that the second call can be shown to reuse the same list and
    // not just one of equal length.
    scriptrt::List<WidgetKit::KitLabel*>* made = view->cells;
    ASSERT_EQ(3, made->Count());
    view->SetTexts(Texts({"b", "c"}));
    EXPECT_EQ(made, view->cells);
    VantoEngine::Transform* grid = view->layoutContainer->get_transform();
    // Cells made anew by the second call would leave six children here.
    EXPECT_EQ(3, grid->get_childCount());
    for (int32_t i = 0; i < made->Count(); ++i)
    {
        EXPECT_EQ(grid, (*made)[i]->get_transform()->get_parent());
        EXPECT_EQ(1.0f, (*made)[i]->get_transform()->get_localScale().x);
    }
    // A row without a prefab makes an empty cell list once and takes no text.
    RowView* bare = MadeRow(3);
    // The prefab is taken away before the first SetTexts, because that call is what makes the
    // cells.
    bare->cellPrefab = nullptr;
    bare->SetTexts(Texts({"a"}));
    ASSERT_NE(nullptr, bare->cells);
    EXPECT_EQ(0, bare->cells->Count());
}

TEST_F(StatisticsRowTest, AProvinceRowShowsItsSevenFiguresInOrder)
{
    Game::Province* province = Player()->GetProvinces().front();
    // 0.333 is 33.3 percent; rounding to the nearest whole would show 33, so 34 proves the
    // rounding up.
    province->SetUnhappiness(0.333f);
    // A hundredth of 123456 is 1234.56, which shows as 1235.
    province->SetSecondValue(123456.0f);
    const Game::GameList<scriptrt::String*> texts = TableRow::ProvinceTexts(*province);
    ASSERT_EQ(7u, texts.size());
    const Game::ProvinceInfo* info = province->GetInfo();
    EXPECT_EQ(Utf8(info->displayName), Utf8(texts[TableRow::kProvinceNameCell]));
    EXPECT_EQ("1235", Utf8(texts[TableRow::kProvincePopulationCell])) << "hundredths, first number format";
    ASSERT_NE(nullptr, info->GetCulture());
    EXPECT_EQ(Utf8(info->GetCulture()->displayName), Utf8(texts[TableRow::kProvinceCultureCell]));
    EXPECT_EQ(std::to_string(info->GetWeight()), Utf8(texts[TableRow::kProvinceWeightCell]));
    EXPECT_EQ("34", Utf8(texts[TableRow::kProvinceUnhappinessCell])) << "percent, rounded up";
    EXPECT_EQ(TableRow::kProvinceEndText, Utf8(texts[TableRow::kProvinceEndCell]));
    // Through the table into a row of seven made cells.
    VantoEngine::GameObject* cell = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("CellPrefab")));
    cell->SetActive(false);
    cell->AddComponent<VantoEngine::UI::Text>();
    m_Prefab->cellPrefab = cell->AddComponent<WidgetKit::KitLabel>();
    // The template's four labels have to go: a view that already has a cell list keeps it, and the
    // row would never get its seven cells.
    m_Prefab->cells = nullptr;
    m_Prefab->cellCount = 7;
    TableRow* row = TableRow::ForProvince(province);
    m_Table->AddRow(row, TableRow::kProvinceRow);
    ASSERT_NE(nullptr, row->GetView()->cells);
    EXPECT_EQ(7, row->GetView()->cells->Count());
    EXPECT_EQ("34", Utf8(row->GetText(TableRow::kProvinceUnhappinessCell)));
}

TEST_F(StatisticsRowTest, ANationRowShowsItsNineFiguresAndARowWithoutItsNationKeepsItsCells)
{
    Game::Nation* nation = Player();
    const Game::GameList<scriptrt::String*> texts = TableRow::NationTexts(*nation);
    ASSERT_EQ(9u, texts.size());
    EXPECT_EQ(Utf8(nation->GetDefinition()->displayName), Utf8(texts[TableRow::kNationNameCell]));
    EXPECT_EQ(std::to_string(nation->GetProvinces().size()), Utf8(texts[TableRow::kNationProvincesCell]));
    const auto whole = [](const Game::NationModule* module) { return Game::ModuleValueLabel::WholeValue(module); };
    EXPECT_EQ(std::to_string(whole(nation->GetModuleOfKind(1))), Utf8(texts[TableRow::kNationKind1Cell]));
    // Each amount is made whole before the subtraction, and the order matters. With fractions
    // dropped, 10.2 and 3.9 give 10 - 3 = 7, whereas their difference of 6.3 would give 6.
    EXPECT_EQ(std::to_string(whole(nation->GetStateSet()->GetTreasury()) - whole(nation->GetStateSet()->GetDebt())),
              Utf8(texts[TableRow::kNationBalanceCell]));
    EXPECT_EQ(std::to_string(whole(nation->GetModuleOfKind(4))), Utf8(texts[TableRow::kNationKind4Cell]));
    // A row that lost its nation is reported once and keeps what it showed.
    Game::Nation* other = Session()->GetWorldRegistry()->GetNations().back();
    ASSERT_NE(other, nation);
    TableRow* row = TableRow::ForNation(other);
    m_Table->AddRow(row, TableRow::kNationRow);
    // Written after AddRow, which fills the cells from the nation and would overwrite it.
    row->GetView()->SetCellText(0, scriptrt::StringNew("kept"));
    row->subject = nullptr;
    // Capturing starts only now, so messages from adding the row don't count and the one expected
    // comes from Refresh.
    LogCapture log;
    row->Refresh();
    EXPECT_EQ(1u, log.CountOf("A nation row without a nation is left as it is"));
    EXPECT_EQ("kept", Utf8(row->GetText(0)));
}
} // namespace sortabletabletests

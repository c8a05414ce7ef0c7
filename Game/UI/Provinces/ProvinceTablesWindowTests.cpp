/*
 * Plays the sample with its HUD and drives the province tables by taps, direct sorts and raised
 * events, then checks the listed provinces, the headers' marks and the window's state. Each test
 * starts with Open, which taps the HUD button and waits for the window; the tests then read the
 * window's tables and headers directly. Sorting is checked against values taken from the provinces
 * themselves, not from the rows' text. The tests that use headers by index depend on the order in
 * which the builder adds them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/SortColumnHeader.h"
#include "Game/UI/Objectives/ObjectivesTestSupport.h"
#include "Game/UI/Provinces/ProvinceTableList.h"
#include "Game/UI/Provinces/ProvinceTablesWindow.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace provincetableswindowtests
{
using Game::Province;
using Game::ProvinceTableList;
using screentestsupport::Utf8;

constexpr const char* kListButton = "HudCanvas/ProvinceListButton";
// Ends with a slash so that a test can append the name of a header or tab, as in "Headers/Level"
// or "Own".
constexpr const char* kPanel = "MainCanvas(Clone)/ProvinceTablesWindow/Root/Panel/";

// The played sample with the HUD over it; two provinces given equal figures in every numeric column so
// that each sort meets a tie.
class ProvinceTablesWindowTest : public objectivestestsupport::ObjectivesSampleTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first; the sample is started on top of it, and the helpers below
        // need its panels and session.
        ObjectivesSampleTest::SetUp();
        StartSample();
    }

    // Asks the panel manager each time, so it also depends on the window having registered itself
    // there.
    Game::ProvinceTablesWindow* Window() const
    {
        return VantoEngine::CheckedCast<Game::ProvinceTablesWindow>(Panels()->GetProvinceListWindow());
    }
    // Waits for the window instead of assuming that the tap shows it at once, then runs one more
    // frame before the test reads rows or taps again.
    void Open()
    {
        m_Driver->Tap(kListButton);
        Until([this] { return Window()->IsShown(); }, "the province tables shown");
        m_Driver->Frame();
    }
    // Copies the order as it is now; a later sort of the table does not change the returned
    // vector.
    std::vector<Province*> Listed(const ProvinceTableList* table) const
    {
        std::vector<Province*> provinces;
        for (int32_t i = 0; i < table->GetListed()->Count(); ++i)
            provinces.push_back(static_cast<Province*>((*table->GetListed())[i]));
        return provinces;
    }
    // Gathers provinces through their nations, so the order is nation by nation and a province
    // that no nation holds is left out. The tests compare its size with the table of all
    // provinces.
    std::vector<Province*> AllProvinces() const
    {
        std::vector<Province*> provinces;
        for (Game::Nation* nation : Session()->GetWorldRegistry()->GetNations())
            for (Province* province : nation->GetProvinces())
                provinces.push_back(province);
        return provinces;
    }
};

using Value = std::variant<double, const scriptrt::String*>;

// Every column in both directions: consecutive rows keep the column's order, and rows of equal figures
// go by name ascending in either direction.
TEST_F(ProvinceTablesWindowTest, EveryColumnSortsBothWaysWithEqualFiguresByNameAscending)
{
    std::vector<Province*> provinces = AllProvinces();
    // Four is the least for which the last two entries are distinct from the first two.
    ASSERT_GE(provinces.size(), 4u);
    // The last two provinces tie in every figure with the first two (names differ).
    for (size_t i : {provinces.size() - 1, provinces.size() - 2})
    {
        // Both provinces copy entry 0, so three share each of these four figures: with ten
        // provinces, entries 9, 8 and 0. This is done before Open, so the table is filled with the
        // tied figures already in place.
        provinces[i]->SetLevel(provinces[0]->GetLevel());
        provinces[i]->SetStability(provinces[0]->GetStability());
        provinces[i]->SetSecondValue(provinces[0]->GetSecondValue());
        provinces[i]->SetEconomicValue(provinces[0]->GetEconomicValue());
    }
    Open();
    ProvinceTableList* table = Window()->allTable;
    ASSERT_EQ(provinces.size(), static_cast<size_t>(table->GetListed()->Count()));
    // A province without a region gives a null name, which still counts as the text alternative
    // and goes to CompareNames like any other.
    const auto region = [](const Province* p) -> Value
    { return p->GetRegion() != nullptr ? p->GetRegion()->displayName : nullptr; };
    const auto owner = [](const Province* p) -> Value { return p->GetOwner()->GetDefinition()->displayName; };
    // Pairs each sort column with the value it should order by, read from the model. A new column
    // needs an entry here to be covered.
    const std::vector<std::pair<int32_t, std::function<Value(const Province*)>>> columns = {
        {ProvinceTableList::kLevelColumn, [](const Province* p) -> Value { return double(p->GetLevel()); }},
        {ProvinceTableList::kStabilityColumn, [](const Province* p) -> Value { return double(p->GetStability()); }},
        {ProvinceTableList::kWeightColumn,
         [](const Province* p) -> Value { return double(p->GetInfo()->GetWeight()); }},
        {ProvinceTableList::kRegionColumn, region},
        {ProvinceTableList::kSecondValueColumn, [](const Province* p) -> Value { return double(p->GetSecondValue()); }},
        {ProvinceTableList::kEconomyColumn, [](const Province* p) -> Value { return double(p->GetEconomicValue()); }},
        {ProvinceTableList::kNameColumn, [](const Province* p) -> Value { return p->GetInfo()->displayName; }},
        {ProvinceTableList::kOwnerColumn, owner},
    };
    // Returns a negative, zero or positive step, as CompareNames does for text. Looking at a's
    // alternative is enough, because both values come from the same column's function and so hold
    // the same kind.
    const auto order = [](const Value& a, const Value& b)
    {
        if (a.index() == 0)
            return std::get<0>(a) < std::get<0>(b) ? -1 : (std::get<0>(a) > std::get<0>(b) ? 1 : 0);
        return Game::SortedListPanel::CompareNames(std::get<1>(a), std::get<1>(b));
    };
    for (const auto& [column, value] : columns)
        for (bool descending : {false, true})
        {
            table->SortBy(column, descending);
            const std::vector<Province*> listed = Listed(table);
            ASSERT_EQ(provinces.size(), listed.size());
            int32_t ties = 0;
            for (size_t i = 1; i < listed.size(); ++i)
            {
                // Positive when the earlier row has the larger value. Descending flips the sign
                // before the check: 7 followed by 5 gives 1, which becomes -1 and passes, while
                // ascending the same pair fails.
                const int32_t step = order(value(listed[i - 1]), value(listed[i]));
                EXPECT_LE(descending ? -step : step, 0) << column << " " << descending << " at " << i;
                // The name column is left out because equal names there are the sorted value
                // itself, with no second key to check.
                if (step == 0 && column != ProvinceTableList::kNameColumn)
                {
                    ++ties;
                    // This comparison is not flipped for a descending sort: names must rise within
                    // a tie whichever way the figures run.
                    EXPECT_LE(Game::SortedListPanel::CompareNames(listed[i - 1]->GetInfo()->displayName,
                                                                  listed[i]->GetInfo()->displayName),
                              0)
                        << "column " << column << " descending " << descending << " at " << i;
                }
            }
            // Only level, stability, economy and the second value were made equal above. The other
            // columns may have no equal neighbours in the sample, so no tie is demanded of them.
            if (column != ProvinceTableList::kNameColumn && column != ProvinceTableList::kWeightColumn &&
                column != ProvinceTableList::kRegionColumn && column != ProvinceTableList::kOwnerColumn)
            {
                // Without this, a sample with no equal neighbours would pass and the rule for ties
                // would go unchecked.
                EXPECT_GT(ties, 0) << "column " << column << " meets the fixture's tie";
            }
        }
    // kColumns serves here as a key that names none of the columns tested above.
    table->SortBy(ProvinceTableList::kColumns, false);
    EXPECT_EQ(ProvinceTableList::kColumns, table->GetSortKey()) << "an unknown key is kept and sorts nothing";
}

// The first column's header sorts descending first, another header ascending; a second tap flips it;
// choosing another header hides the first one's marks; the rows show the sorted order.
TEST_F(ProvinceTablesWindowTest, TappedHeadersSortTheShownTableAndResetEachOther)
{
    Open();
    Game::SortColumnHeader* level = (*Window()->headers)[5];
    Game::SortColumnHeader* name = (*Window()->headers)[0];
    // Confirms that indices 5 and 0 really are the level and name headers before the taps go by
    // object name; a reordered builder array fails here first.
    ASSERT_EQ(ProvinceTableList::kLevelColumn, level->GetSortKey());
    ASSERT_EQ(ProvinceTableList::kNameColumn, name->GetSortKey());
    m_Driver->Tap((std::string(kPanel) + "Headers/Level").c_str());
    m_Driver->Frame();
    // The direction is checked in three places: the header's state, its visible mark and the table
    // itself, since each could change without the others.
    EXPECT_EQ(Game::SortColumnHeader::kDescending, level->GetDirection());
    EXPECT_TRUE(level->descendingMarker->get_activeSelf());
    EXPECT_TRUE(Window()->allTable->IsDescending());
    EXPECT_EQ(ProvinceTableList::kLevelColumn, Window()->allTable->GetSortKey());
    m_Driver->Tap((std::string(kPanel) + "Headers/Name").c_str());
    m_Driver->Frame();
    EXPECT_EQ(Game::SortColumnHeader::kAscending, name->GetDirection());
    // Nothing tapped the level header again; its reset comes from the window telling every header
    // which column was chosen.
    EXPECT_EQ(Game::SortColumnHeader::kUnsorted, level->GetDirection());
    EXPECT_FALSE(level->descendingMarker->get_activeSelf());
    EXPECT_FALSE(level->ascendingMarker->get_activeSelf());
    const std::vector<Province*> listed = Listed(Window()->allTable);
    auto* top = Window()->allTable->GetRows()->Count() > 0 ? (*Window()->allTable->GetRows())[0] : nullptr;
    ASSERT_NE(nullptr, top);
    // A row's text is its place, a dot and the name, with places counted from 1. Comparing it with
    // the first listed province shows that the rows were redrawn in the new order, not just the
    // list behind them.
    EXPECT_EQ("1. " + Utf8(listed.front()->GetInfo()->displayName),
              Utf8(static_cast<Game::ProvinceTableRow*>(top)->placeAndNameText->get_text()));
    // A second tap of a header that has sorted only re-applies its sort once it has been told to keep it.
    m_Driver->Tap((std::string(kPanel) + "Headers/Name").c_str());
    m_Driver->Frame();
    EXPECT_EQ(Game::SortColumnHeader::kAscending, name->GetDirection());
}

// A header another column reset sorts again on its next tap, in its first direction.
TEST_F(ProvinceTablesWindowTest, AHeaderResetByAnotherColumnSortsAgainOnItsNextTap)
{
    Open();
    Game::SortColumnHeader* level = (*Window()->headers)[5];
    ASSERT_EQ(ProvinceTableList::kLevelColumn, level->GetSortKey());
    // The first tap sorts by level descending, the second resets that header by choosing the name,
    // and the third must give descending again. A header that remembered its earlier direction
    // could end ascending or not sort at all.
    for (const char* header : {"Headers/Level", "Headers/Name", "Headers/Level"})
    {
        m_Driver->Tap((std::string(kPanel) + header).c_str());
        m_Driver->Frame();
    }
    EXPECT_EQ(Game::SortColumnHeader::kDescending, level->GetDirection());
    EXPECT_TRUE(level->descendingMarker->get_activeSelf());
    EXPECT_EQ(ProvinceTableList::kLevelColumn, Window()->allTable->GetSortKey());
    EXPECT_TRUE(Window()->allTable->IsDescending());
}

// A header that does not toggle on its first click never sorts on its own click.
TEST_F(ProvinceTablesWindowTest, AHeaderWithoutTheFirstClickToggleNeverSortsOnItsClick)
{
    Open();
    Game::SortColumnHeader* weight = (*Window()->headers)[6];
    // Changed on the live header, after the window has opened and wired its callback, so only the
    // flag differs from the other tests.
    weight->toggleOnFirstClick = false;
    // Three taps, so that a header which merely ignored its first click would still be caught.
    for (int i = 0; i < 3; ++i)
    {
        m_Driver->Tap((std::string(kPanel) + "Headers/Weight").c_str());
        m_Driver->Frame();
        EXPECT_EQ(Game::SortColumnHeader::kUnsorted, weight->GetDirection()) << i;
        EXPECT_NE(ProvinceTableList::kWeightColumn, Window()->allTable->GetSortKey()) << i;
    }
}

// A province already listed (by itself or by its key) is not listed again: the registry's event on the
// table of all, the player's gains on the own table.
TEST_F(ProvinceTablesWindowTest, AProvinceGainedTwiceIsListedOnce)
{
    Open();
    ProvinceTableList* all = Window()->allTable;
    const int32_t count = all->GetListed()->Count();
    Province* listed = static_cast<Province*>((*all->GetListed())[0]);
    // Raised for a province that is already in the list: the count must stay the same, which shows
    // that the handler looks before adding.
    Session()->GetWorldRegistry()->ProvinceAcquired.Raise(listed);
    EXPECT_EQ(count, all->GetListed()->Count());

    m_Driver->Tap((std::string(kPanel) + "Own").c_str());
    m_Driver->Frame();
    Game::PlayerProvinceTableList* own = Window()->ownTable;
    ASSERT_TRUE(own->get_gameObject()->get_activeInHierarchy());
    ASSERT_EQ(static_cast<int32_t>(Player()->GetProvinces().size()), own->GetListed()->Count());
    // Any province of another nation will do; the loop keeps the last one it meets.
    Province* foreign = nullptr;
    for (Province* province : AllProvinces())
        if (province->GetOwner() != Player())
            foreign = province;
    ASSERT_NE(nullptr, foreign);
    const int32_t owned = own->GetListed()->Count();
    // Only the events are raised and the province's owner never changes, so the table is seen to
    // follow the event alone. Two gains must add one entry.
    Player()->ProvinceGained.Raise(foreign);
    Player()->ProvinceGained.Raise(foreign);
    EXPECT_EQ(owned + 1, own->GetListed()->Count());
    // One loss has to undo both gains. Had the province been stored twice, a copy would remain and
    // the count would be one too high.
    Player()->ProvinceLost.Raise(foreign);
    EXPECT_EQ(owned, own->GetListed()->Count());
    EXPECT_FALSE(own->Contains(foreign));
}

// Without a map camera a row's tap moves nothing and leaves the window up.
TEST_F(ProvinceTablesWindowTest, WithoutAMapCameraARowsTapLeavesTheWindowOpen)
{
    Open();
    // The case depends on there being no camera; with one, a row's tap could take another path and
    // the test would prove nothing about this one.
    ASSERT_EQ(nullptr, Game::GameSession::GetLiveMapCamera()) << "the fixture plays without the map";
    auto* row = static_cast<Game::ProvinceTableRow*>((*Window()->allTable->GetRows())[0]);
    // A tap on a row without a province would also leave the window open, so the row must hold
    // one.
    ASSERT_NE(nullptr, row->GetProvince());
    m_Driver->Tap(row->get_gameObject());
    m_Driver->Frame();
    EXPECT_TRUE(Window()->IsShown());
}
} // namespace provincetableswindowtests

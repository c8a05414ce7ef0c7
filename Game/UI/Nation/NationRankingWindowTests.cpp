/*
 * Drives the nation ranking window over a running sample by taps and frames, and checks its table
 * against the model. The fixture opens the window by the HUD button and closes it by the window's
 * own, and it fetches the window afresh from the panels on each use, so no pointer is carried over
 * a reopen. Tests either sort the table directly or tap its headers and rows, then compare the
 * listed nations with the rows' texts, the object names and the model's figures. Each test opens
 * the window before it reads the table.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Foundation/SortColumnHeader.h"
#include "Game/UI/Nation/NationRankingWindow.h"
#include "Game/UI/Nation/NationTableList.h"
#include "Game/UI/Objectives/ObjectivesTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace nationrankingwindowtests
{
using Game::NationTableList;
using screentestsupport::Utf8;

constexpr const char* kRankingButton = "HudCanvas/NationRankingButton";
// Ends in a slash because the tests append a header's object name to it, as in Headers/Warmonger.
constexpr const char* kHeaders = "MainCanvas(Clone)/NationRankingWindow/Root/Panel/Headers/";
constexpr const char* kClose = "MainCanvas(Clone)/NationRankingWindow/Root/Panel/Close";

// The played sample with the HUD over it.
class NationRankingWindowTest : public objectivestestsupport::ObjectivesSampleTest
{
protected:
    // The base fixture is set up before the sample starts, so every test body begins with the
    // sample already running.
    void SetUp() override
    {
        ObjectivesSampleTest::SetUp();
        StartSample();
    }

    Game::NationRankingWindow* Window() const
    {
        return VantoEngine::CheckedCast<Game::NationRankingWindow>(Panels()->GetNationListWindow());
    }
    NationTableList* Table() const { return Window()->table; }
    void Open()
    {
        m_Driver->Tap(kRankingButton);
        // The tap alone does not prove that the window is up, so the helper waits for it to report
        // itself shown; one frame more then passes before a test reads the table.
        Until([this] { return Window()->IsShown(); }, "the nation ranking shown");
        m_Driver->Frame();
    }
    void Close()
    {
        m_Driver->Tap(kClose);
        m_Driver->Frame();
    }
    // A copy of the table's list in its present order. A later SortBy does not reorder a vector
    // already taken, so a test has to call this again after each sort or added nation.
    std::vector<Game::Nation*> Listed() const
    {
        std::vector<Game::Nation*> nations;
        for (int32_t i = 0; i < Table()->GetListed()->Count(); ++i)
            nations.push_back(static_cast<Game::Nation*>((*Table()->GetListed())[i]));
        return nations;
    }
    static const scriptrt::String* Name(const Game::Nation* nation) { return nation->GetDefinition()->displayName; }
    // A nation outside the registry, as a newly made one is announced.
    Game::Nation* NewNation(const char* name)
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew(name)));
        // The holder is switched off before the component goes on, so the nation gets its
        // definition while its object is still inactive. Only the display name is filled in; a
        // test that needs the key or other records must set them itself.
        holder->SetActive(false);
        auto* nation = holder->AddComponent<Game::Nation>();
        Game::NationDefinition* definition = Game::NationDefinition::New();
        definition->displayName = scriptrt::StringNew(name);
        nation->SetDefinition(definition);
        return nation;
    }
};

// Every column in both directions keeps its order between neighbours; nations of equal figures go by
// name ascending in either direction (the sample has nations of equal province counts).
TEST_F(NationRankingWindowTest, EveryColumnSortsBothWaysWithEqualFiguresByNameAscending)
{
    Open();
    const size_t count = Listed().size();
    // Three nations give at least two neighbouring pairs; with one nation the pair loop below
    // would not run and the test would pass without checking a thing.
    ASSERT_GE(count, 3u);
    for (int32_t column = 0; column < NationTableList::kColumns; ++column)
        for (bool descending : {false, true})
        {
            // The direction is given outright here, whereas a header tap takes it from the header.
            Table()->SortBy(column, descending);
            const std::vector<Game::Nation*> listed = Listed();
            ASSERT_EQ(count, listed.size());
            // Neighbours are enough: when each pair is in order, so is the whole list. The loop
            // starts at 1 because each step looks back at i - 1.
            for (size_t i = 1; i < listed.size(); ++i)
            {
                // Negative when the earlier row is the smaller, zero for a tie, positive when it
                // is the larger.
                int32_t step = 0;
                if (column == NationTableList::kNameColumn)
                    step = Game::SortedListPanel::CompareNames(Name(listed[i - 1]), Name(listed[i]));
                else if (column == NationTableList::kStageColumn)
                    step = Game::SortedListPanel::CompareNames(NationTableList::StageText(listed[i - 1]),
                                                               NationTableList::StageText(listed[i]));
                else
                {
                    const int32_t a = NationTableList::Figure(listed[i - 1], column, Table()->GetSpecialUnitType());
                    const int32_t b = NationTableList::Figure(listed[i], column, Table()->GetSpecialUnitType());
                    // Compared rather than subtracted, as a difference of two int32_t figures can
                    // overflow.
                    step = a < b ? -1 : (a > b ? 1 : 0);
                }
                // Turning the sign lets one check serve both directions. Figures 7 then 4 give a
                // step of 1: descending makes it -1, which passes, while ascending keeps 1, which
                // fails. A tie gives 0 and passes here either way, so it needs the check below.
                EXPECT_LE(descending ? -step : step, 0) << column << " " << descending << " at " << i;
                if (step == 0 && column != NationTableList::kNameColumn)
                {
                    // Not turned for descending, since tied nations go by name ascending in both
                    // directions. The strict comparison also fails when the same nation stands in
                    // two neighbouring rows.
                    EXPECT_LT(Game::SortedListPanel::CompareNames(Name(listed[i - 1]), Name(listed[i])), 0)
                        << column << " " << descending << " at " << i;
                }
            }
        }
    // Two nations given the same number of provinces: by name, ascending, both ways.
    const std::vector<Game::Nation*> all = Listed();
    bool tied = false;
    // The loop above would pass even if no two figures were ever equal, so this makes sure the tie
    // rule was really put to use. Sorted by province count, equal counts stand side by side, and
    // looking at neighbours finds them; the vector taken before serves only for its size.
    Table()->SortBy(NationTableList::kProvincesColumn, true);
    for (size_t i = 1; i < all.size() && !tied; ++i)
        tied = NationTableList::Figure(Listed()[i - 1], NationTableList::kProvincesColumn) ==
               NationTableList::Figure(Listed()[i], NationTableList::kProvincesColumn);
    EXPECT_TRUE(tied) << "the sample has nations of equal province counts";
}

// The first column's header sorts descending on its first tap, the name header ascending.
TEST_F(NationRankingWindowTest, TheFirstColumnsHeaderSortsDescendingFirstAndTheNameHeaderAscending)
{
    Open();
    // Tapping the header object leaves the choice of direction to the header, which is what is
    // under test.
    m_Driver->Tap((std::string(kHeaders) + "Warmonger").c_str());
    m_Driver->Frame();
    EXPECT_EQ(NationTableList::kWarmongerColumn, Table()->GetCurrentKey());
    EXPECT_TRUE(Table()->IsDescending());
    m_Driver->Tap((std::string(kHeaders) + "Name").c_str());
    m_Driver->Frame();
    EXPECT_EQ(NationTableList::kNameColumn, Table()->GetCurrentKey());
    EXPECT_FALSE(Table()->IsDescending());
    const std::vector<Game::Nation*> listed = Listed();
    auto* top = static_cast<Game::NationTableRow*>((*Table()->GetRows())[0]);
    // The row's text is its rank, counted from 1, then a point, a space and the name: a nation
    // called Aaaa on top reads "1. Aaaa".
    EXPECT_EQ("1. " + Utf8(Name(listed.front())), Utf8(top->placeNameText->get_text()));
}

// Each row is named by its nation's key whatever the sort, so that a tap on a given nation's row (through
// the event system) reaches that row: it moves the camera to the nation's capital and puts the window away.
TEST_F(NationRankingWindowTest, RowsAreNamedByNationKeyAndATapOnOneMovesTheCameraToItsCapital)
{
    Open();
    for (int32_t column : {NationTableList::kNameColumn, NationTableList::kWarmongerColumn})
    {
        // Name ascending, then the figure descending. The second pass sorts rows that were already
        // named by the first, so a row that kept its old name fails wherever the two orders
        // differ.
        Table()->SortBy(column, column != NationTableList::kNameColumn);
        m_Driver->Frame();
        const std::vector<Game::Nation*> listed = Listed();
        // Stops at the shorter of the two lists, so neither is indexed past its end when their
        // counts differ.
        for (size_t i = 0; i < listed.size() && i < static_cast<size_t>(Table()->GetRows()->Count()); ++i)
            EXPECT_EQ(Utf8(listed[i]->GetDefinition()->key),
                      Utf8((*Table()->GetRows())[static_cast<int32_t>(i)]->get_gameObject()->get_name()))
                << "row " << i << " after sorting by column " << column;
    }
    const std::vector<Game::Nation*> listed = Listed();
    ASSERT_GE(listed.size(), 2u);
    // The second row and not the first: a tap that reached the top row by mistake would send the
    // camera to another nation's capital.
    Game::Nation* chosen = listed[1];
    ASSERT_NE(nullptr, chosen->GetCapitalView());
    // A camera is made only when the session has none. It is then fetched through the session
    // again, which proves that the session knows the new one.
    if (Game::GameSession::GetLiveMapCamera() == nullptr)
        Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Camera Rig")))
            ->AddComponent<Game::MapCameraController>();
    Game::MapCameraController* camera = Game::GameSession::GetLiveMapCamera();
    ASSERT_NE(nullptr, camera);
    // Gives the camera a known destination first, so that one left from earlier cannot satisfy the
    // comparison below.
    camera->SetDestination({0.0f, 0.0f, 0.0f});
    m_Driver->Tap(
        ("MainCanvas(Clone)/NationRankingWindow/Root/Panel/Nations/Rows/" + Utf8(chosen->GetDefinition()->key))
            .c_str());
    m_Driver->Frames(2);
    const VantoEngine::Vector3 anchor = chosen->GetCapitalView()->GetAnchorPosition();
    // Only the ground coordinates x and z are compared; the test asks nothing of the destination's
    // height.
    EXPECT_FLOAT_EQ(anchor.x, camera->GetDestination().x);
    EXPECT_FLOAT_EQ(anchor.z, camera->GetDestination().z);
    EXPECT_FALSE(Window()->IsShown());
}

// A nation announced twice is listed once, at its sorted place; one eliminated stays until the table is
// enabled again.
TEST_F(NationRankingWindowTest, AnAddedNationIsListedOnceAtItsPlaceAndAnEliminatedOneStaysUntilReopened)
{
    Open();
    Table()->SortBy(NationTableList::kNameColumn, false);
    const size_t count = Listed().size();
    // The name is chosen to come before those of the sample, so with the table sorted by name
    // ascending its place is known: the front.
    Game::Nation* added = NewNation("Aaaa");
    Session()->GetWorldRegistry()->NationCreated.Raise(added);
    Session()->GetWorldRegistry()->NationCreated.Raise(added);
    std::vector<Game::Nation*> listed = Listed();
    ASSERT_EQ(count + 1, listed.size());
    EXPECT_EQ(added, listed.front()) << "first by name";
    // The nation is marked as removed without any further event being raised, and a frame then
    // passes to show that the open table does not drop it by itself.
    added->MarkRemoved();
    m_Driver->Frame();
    EXPECT_EQ(count + 1, Listed().size()) << "kept while the table is up";
    Close();
    Open();
    listed = Listed();
    // With 5 nations at the start the list goes from 5 to 6 and back to 5; the search below makes
    // sure that the one gone is the added nation and not another.
    EXPECT_EQ(count, listed.size());
    EXPECT_EQ(std::find(listed.begin(), listed.end(), added), listed.end());
}
// Each row shows the model's figures in its columns: the modules the columns name, the first special
// stock type's units and the first culture's value; a table without a special type leaves the units'
// text as it was.
TEST_F(NationRankingWindowTest, TheRowsShowTheModelsFiguresAndTheUnitsKeepTheirTextWithoutASpecialType)
{
    Open();
    Game::UnitType* special = NationTableList::FindSpecialUnitType();
    ASSERT_NE(nullptr, special) << "the sample has a special stock type";
    EXPECT_TRUE(special->special);
    Game::Nation* player = Player();
    // The first row is borrowed as a view: pointing it at the player saves searching for the
    // player's own row, and the table's order does not matter.
    auto* row = static_cast<Game::NationTableRow*>((*Table()->GetRows())[0]);
    row->SetItem(player);
    row->Refresh();
    auto shown = [row](int32_t column) { return Utf8((*row->figureTexts)[column]->get_text()); };
    auto value = [](Game::NationModule* module)
    {
        Game::IntValueModule* valued = Game::IntValueModule::Of(module);
        // A module that yields no integer value counts as 0, so the row is expected to show "0"
        // there and not an empty text.
        return valued != nullptr ? valued->GetValue() : 0;
    };
    EXPECT_EQ(std::to_string(value(player->GetKind4Module())), shown(NationTableList::kWarmongerColumn));
    EXPECT_EQ(std::to_string(value(player->GetKind3Module())), shown(NationTableList::kPopulationColumn));
    EXPECT_EQ(std::to_string(value(player->GetModuleHost()->GetMainState())), shown(NationTableList::kStockColumn));
    EXPECT_EQ(std::to_string(player->GetModuleHost()->GetTotal(special)), shown(NationTableList::kSpecialUnitsColumn));
    // The list must not be empty for front(), so the sample's player needs at least one trait
    // record.
    const Game::NamedDefinition* culture = player->GetDefinition()->GetSharedTraitList().front();
    EXPECT_EQ(std::to_string(culture->value), shown(NationTableList::kCultureColumn));

    // This changes the definition itself and not a copy, so the flag is put back at the end.
    // EXPECT_EQ does not leave the test when it fails, so the last line is still reached.
    special->special = false;
    (*row->figureTexts)[NationTableList::kSpecialUnitsColumn]->set_text(scriptrt::StringNew("kept"));
    row->specialUnitType = nullptr;
    row->Refresh();
    EXPECT_EQ("kept", shown(NationTableList::kSpecialUnitsColumn));
    special->special = true;
}
} // namespace nationrankingwindowtests

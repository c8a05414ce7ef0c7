// The state the list, peace-offer, save-slot and side-stock panels are born with and their accessors,
// and the side-stock panel's side lookup and start-up over the played sample.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/DescribedGameTestSupport.h"
#include "Game/Diplomacy/Wars/PeaceTerm.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/UI/Foundation/SortColumnHeader.h"
#include "Game/UI/Nation/NationTableList.h"
#include "Game/UI/Peace/PeaceOfferKindTab.h"
#include "Game/UI/Provinces/ProvinceTableList.h"
#include "Game/UI/SaveLoad/SaveSlotItem.h"
#include "Game/UI/War/SideStockPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"

namespace panelstatetests
{
using VantoEngine::GameObject;

// Runs over a started sample game, because the panels look up unit types, nations and peace terms
// in the session. Objects the tests make themselves are tracked apart from the base fixture.
class PanelStateTest : public describedgametestsupport::DescribedGameTest
{
protected:
    void SetUp() override
    {
        DescribedGameTest::SetUp();
        ASSERT_EQ(
            "", StartGame(describedgametestsupport::SampleDescription(), describedgametestsupport::SampleFolder(), 7));
    }

    void TearDown() override
    {
        // Newest first, and before the base class takes the game down, so that no panel outlives
        // the session it was made in. Objects that are already destroyed are skipped.
        for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
            if (VantoEngine::IsAlive(*it))
                VantoEngine::Object::DestroyImmediate(*it);
        DescribedGameTest::TearDown();
    }

    // Made through the API, so the fixture does not know it: it goes with the test.
    GameObject* Made(const char* name)
    {
        m_Made.push_back(GameObject::New(scriptrt::StringNew(name)));
        return m_Made.back();
    }
    // On an inactive object, so that its start-up waits for the test's fields.
    template <class T> T* Asleep(const char* name)
    {
        GameObject* holder = Made(name);
        holder->SetActive(false);
        return holder->AddComponent<T>();
    }

    // In order of creation; the tear-down walks it backwards.
    std::vector<GameObject*> m_Made;

    // Starts a war between the sample's first two nations and gives a front of it, or null when no
    // war came about. Callers must check for null, and the sample must have at least two nations.
    Game::WarFront* Front()
    {
        const auto& nations = m_Session->GetWorldRegistry()->GetNations();
        Game::War* war = m_Session->GetWarManager()->StartWar(nations[0], nations[1], false, true);
        return war != nullptr ? war->CreateLink(0) : nullptr;
    }
};

// All panels here sit on inactive objects, so the values read are those they are constructed with,
// before any start-up code could change them.
TEST_F(PanelStateTest, NewPanelsHaveTheirDefaultsAndEverySetterStoresItsValueOnly)
{
    auto* nations = Asleep<Game::NationTableList>("Nations");
    EXPECT_EQ(nullptr, nations->GetSpecialUnitType());
    // The second type in the list, so the sample has to define at least two.
    Game::UnitType* type = (*m_Session->GetDefinitionDatabase()->unitTypes)[1];
    nations->SetSpecialUnitType(type);
    EXPECT_EQ(type, nations->GetSpecialUnitType());
    EXPECT_NE(nullptr, nations->GetListed());

    // The player's table derives from the general one and must start out with the same defaults.
    // The cast gives both entries one pointer type, which the braced list needs.
    for (Game::ProvinceTableList* table :
         {Asleep<Game::ProvinceTableList>("Provinces"),
          static_cast<Game::ProvinceTableList*>(Asleep<Game::PlayerProvinceTableList>("PlayerProvinces"))})
    {
        EXPECT_TRUE(table->GetFollowPlayerChanges());
        EXPECT_EQ(0, table->GetSortKey());
        table->SetSortKey(5);
        EXPECT_EQ(5, table->GetSortKey());
        EXPECT_EQ(0, table->GetListed()->Count()) << "storing a key sorts nothing";
    }

    auto* header = Asleep<Game::SortColumnHeader>("Header");
    EXPECT_EQ(nullptr, header->GetSortRequested());
    EXPECT_EQ(0, header->GetDirection());

    auto* tab = Asleep<Game::PeaceOfferKindTab>("Tab");
    EXPECT_FALSE(tab->IsSelected());
    EXPECT_EQ(nullptr, tab->GetWindow());

    auto* section = Asleep<Game::PeaceTermSection>("Terms");
    EXPECT_FALSE(section->IsSelected());
    // The row list must exist from the start, empty rather than null, so it can be counted without
    // a check.
    ASSERT_NE(nullptr, section->GetTermRows());
    EXPECT_EQ(0, section->GetTermRows()->Count());
    EXPECT_EQ(0, section->savedMapMode);
    EXPECT_EQ(0, section->GetPickMode());
    EXPECT_EQ(nullptr, section->GetPickTerm());
    auto* terms = m_Session->GetWarManager()->peaceTerms;
    // An assertion rather than an expectation, because the next line takes the first term and
    // would fail on an empty list.
    ASSERT_TRUE(terms != nullptr && terms->Count() > 0);
    Game::PeaceTerm* term = (*terms)[0];
    section->SetPickTerm(term);
    EXPECT_EQ(term, section->GetPickTerm());

    auto* item = Asleep<Game::SaveSlotItem>("Slot");
    EXPECT_EQ(nullptr, item->GetSlot());
    EXPECT_EQ(nullptr, item->GetWindow());

    auto* side = Asleep<Game::SideStockPanel>("Side");
    EXPECT_TRUE(side->showFirstSide);
    EXPECT_EQ(nullptr, side->GetLink());
    EXPECT_EQ(0, side->GetStockItems()->Count());
    EXPECT_EQ(0, side->requirementRows->Count());
}

// The two questions treat negative numbers differently. A pick mode of -1 counts as picking, since
// any value but 0 does, while a count of -1 means no chosen terms, since only values above 0 do.
TEST_F(PanelStateTest, APickRunsForEveryNonZeroModeAndChosenTermsNeedAPositiveCount)
{
    auto* section = Asleep<Game::PeaceTermSection>("Terms");
    for (const auto& [mode, picking] : {std::pair{0, false}, {1, true}, {2, true}, {3, true}, {-1, true}})
    {
        section->SetPickMode(mode);
        EXPECT_EQ(mode, section->GetPickMode());
        EXPECT_EQ(picking, section->IsPicking()) << mode;
    }
    // The smallest 32-bit value guards the comparison with zero: a test written as count - 1 >= 0
    // would overflow there.
    for (const auto& [count, chosen] : {std::pair{0, false}, {1, true}, {7, true}, {-1, false}, {INT32_MIN, false}})
    {
        section->chosenTermCount = count;
        EXPECT_EQ(chosen, section->HasChosenTerms()) << count;
    }
}

// The side is worked out anew on each call from the link and the flag. Flipping showFirstSide is
// therefore enough to change the answer, with no refresh in between.
TEST_F(PanelStateTest, TheSideLookupGivesNoneWithoutAFrontAndTheChosenSidesForces)
{
    auto* panel = Asleep<Game::SideStockPanel>("Side");
    EXPECT_EQ(nullptr, panel->GetSide());
    Game::WarFront* front = Front();
    ASSERT_NE(nullptr, front);
    panel->SetLink(front);
    EXPECT_EQ(front, panel->GetLink());
    ASSERT_NE(nullptr, front->GetFirstSide());
    EXPECT_EQ(front->GetFirstSide()->GetForces(), panel->GetSide());
    panel->showFirstSide = false;
    EXPECT_EQ(front->GetSecondSide()->GetForces(), panel->GetSide());
    // Rules out that both sides share one forces object, in which case the flag would have no
    // visible effect.
    EXPECT_NE(panel->GetSide(), front->GetFirstSide()->GetForces());
}

TEST_F(PanelStateTest, TheStartUpMakesOneItemPerUnitTypeInOrderUnderTheParentBoundToItsType)
{
    auto* itemTemplate = Asleep<Game::SideStockItem>("ItemTemplate");
    GameObject* parent = Made("Items");
    auto* panel = Asleep<Game::SideStockPanel>("Side");
    panel->itemTemplate = itemTemplate;
    panel->itemParent = parent;
    // Activating the object sets off the start-up, so the template and the parent have to be
    // assigned before this line.
    panel->get_gameObject()->SetActive(true);
    auto* types = m_Session->GetDefinitionDatabase()->unitTypes;
    // With a single type the check of the order below would prove nothing.
    ASSERT_GT(types->Count(), 1);
    ASSERT_EQ(types->Count(), panel->GetStockItems()->Count());
    for (int32_t i = 0; i < types->Count(); ++i)
    {
        Game::SideStockItem* item = (*panel->GetStockItems())[i];
        EXPECT_EQ((*types)[i], item->GetUnitType()) << i;
        EXPECT_EQ(panel, item->GetPanel());
        EXPECT_EQ(parent->get_transform(), item->get_transform()->get_parent());
        // Setting a parent can alter the local scale, so each item must end up at exactly one on
        // every axis to keep the template's size.
        const VantoEngine::Vector3 scale = item->get_transform()->get_localScale();
        EXPECT_EQ(1.0f, scale.x);
        EXPECT_EQ(1.0f, scale.y);
        EXPECT_EQ(1.0f, scale.z);
    }
}

// Each half removes one of the two things an item needs. The first panel has a template but no
// types, the second has the types but no template.
TEST_F(PanelStateTest, TheStartUpWithNoUnitTypesOrNoTemplateMakesNoItems)
{
    auto* itemTemplate = Asleep<Game::SideStockItem>("ItemTemplate");
    GameObject* parent = Made("Items");
    Game::DefinitionDatabase* database = m_Session->GetDefinitionDatabase();
    auto* saved = database->unitTypes;
    database->unitTypes = scriptrt::List<Game::UnitType*>::New();
    auto* empty = Asleep<Game::SideStockPanel>("Empty");
    empty->itemTemplate = itemTemplate;
    empty->itemParent = parent;
    empty->get_gameObject()->SetActive(true);
    // Put back straight after the start-up, so that the second panel sees the full list again and
    // only its missing template can explain the empty result.
    database->unitTypes = saved;
    EXPECT_EQ(0, empty->GetStockItems()->Count());

    auto* bare = Asleep<Game::SideStockPanel>("Bare");
    bare->itemParent = parent;
    bare->get_gameObject()->SetActive(true);
    EXPECT_EQ(0, bare->GetStockItems()->Count());
}
} // namespace panelstatetests

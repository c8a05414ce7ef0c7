// The building catalogue's list panel in the built HUD, filled through the catalogue as the start of play
// fills it: one deactivated item per building in order, a second fill replacing the first's items, and
// the kind icon only for an effect kind the catalogue lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/BuildingEffect.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/UI/Provinces/BuildingListPanel.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace buildinglistpaneltests
{
using Game::BuildingDefinition;
using Game::BuildingListItem;
using Game::BuildingListPanel;
using screentestsupport::Utf8;
using VantoEngine::GameObject;

// Starts the built HUD and gives every test its own catalogue holding one effect kind record, so a
// test can choose between a kind that is listed, one that is not and no effect.
class BuildingListPanelTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
        GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Catalogue")));
        m_Catalogue = holder->AddComponent<Game::DefinitionDatabase>();
        m_KindIcon = Game::Authoring::HudBuilder::FlatSprite();
        auto* economy = static_cast<Game::BuildingEffectKindInfo*>(
            scriptrt::ObjectNew(Game::BuildingEffectKindInfo::StaticClass()));
        economy->kind = Game::BuildingEffect::kEconomy;
        economy->icon = m_KindIcon;
        // Only kEconomy gets a record here. The tests rely on kIncome and kCounter having none.
        m_Catalogue->buildingEffectKinds->Add(economy);
    }

    // Adds a building whose key and display name are both the given name. A firstKind of 0 or more
    // becomes its single effect; a negative one leaves the effect list empty. The 5 is the same
    // for every building, as no test here looks at it.
    BuildingDefinition* AddBuilding(const char* name, int32_t firstKind)
    {
        BuildingDefinition* building = BuildingDefinition::Copy(nullptr);
        building->key = scriptrt::StringNew(name);
        building->displayName = scriptrt::StringNew(name);
        if (firstKind >= 0)
            building->effects->Add(Game::BuildingEffect::New(firstKind, 5));
        m_Catalogue->buildings->Add(building);
        return building;
    }

    // Uses EXPECT because the fatal ASSERT macros work only in functions that return void.
    BuildingListPanel* Panel() const
    {
        BuildingListPanel* panel = BuildingListPanel::Find();
        EXPECT_NE(nullptr, panel);
        return panel;
    }

    // A snapshot of the content's children in sibling order, which is the order Build attached
    // them in. A child without the item component would appear as null, so the first test checks
    // each entry before using it.
    std::vector<BuildingListItem*> Items() const
    {
        std::vector<BuildingListItem*> items;
        VantoEngine::Transform* content = Panel()->content;
        for (int32_t i = 0; i < content->get_childCount(); ++i)
            items.push_back(content->GetChild(i)->GetComponent<BuildingListItem>());
        return items;
    }

    Game::DefinitionDatabase* m_Catalogue = nullptr;
    VantoEngine::Sprite* m_KindIcon = nullptr;
};

// The three buildings take different paths through Bind: a listed kind, a kind without a record
// and no effect at all. Each must still produce an item with its name, in its place.
TEST_F(BuildingListPanelTest, TheCatalogueFillsTheBuiltPanelWithOneSleepingItemPerBuildingInOrder)
{
    AddBuilding("Mill", Game::BuildingEffect::kEconomy);
    AddBuilding("Harbour", Game::BuildingEffect::kIncome);
    AddBuilding("Granary", -1);
    m_Catalogue->BuildListPanel();
    const std::vector<BuildingListItem*> items = Items();
    ASSERT_EQ(3u, items.size());
    const char* names[] = {"Mill", "Harbour", "Granary"};
    for (size_t i = 0; i < items.size(); ++i)
    {
        ASSERT_NE(nullptr, items[i]);
        EXPECT_EQ(names[i], Utf8(items[i]->nameText->get_text()));
        // Compares pointers: the item must refer to the catalogue's own building, not to a copy
        // with the same name.
        EXPECT_EQ((*m_Catalogue->buildings)[static_cast<int32_t>(i)], items[i]->GetBuilding());
        // Reads the item's own flag, so a sleeping parent could not make this pass.
        EXPECT_FALSE(items[i]->get_gameObject()->get_activeSelf()) << names[i];
        EXPECT_EQ((VantoEngine::Vector3{1.0f, 1.0f, 1.0f}), items[i]->get_transform()->get_localScale());
    }
}

TEST_F(BuildingListPanelTest, ASecondFillLeavesOneSetOfItems)
{
    AddBuilding("Mill", Game::BuildingEffect::kEconomy);
    AddBuilding("Harbour", Game::BuildingEffect::kEconomy);
    m_Catalogue->BuildListPanel();
    const std::vector<BuildingListItem*> first = Items();
    m_Catalogue->BuildListPanel();
    const std::vector<BuildingListItem*> second = Items();
    ASSERT_EQ(2u, second.size());
    // Checked before any frame has run, while the first items may still await destruction. It
    // passes because Build detaches them from the content at once.
    for (BuildingListItem* item : first)
        EXPECT_EQ(second.end(), std::find(second.begin(), second.end(), item));
    // Destruction takes effect at the end of the frame, so the old items are tested for being gone
    // only after one has passed.
    Driver().Frames(1);
    for (BuildingListItem* item : first)
        EXPECT_FALSE(VantoEngine::IsAlive(item));
    // Counted again after that frame, to show that the delayed destruction took none of the new
    // items.
    EXPECT_EQ(2, Panel()->content->get_childCount());
}

// Each case follows one path to the kind icon: a first effect with a record gives its sprite, a
// first effect without a record gives null, and a building without effects never reaches the
// lookup.
TEST_F(BuildingListPanelTest, TheKindIconShowsOnlyForAKindTheCatalogueLists)
{
    struct Case
    {
        const char* name;
        int32_t firstKind;
        bool shown;
    } cases[] = {{"Listed", Game::BuildingEffect::kEconomy, true},
                 {"Unlisted", Game::BuildingEffect::kCounter, false},
                 {"NoEffect", -1, false}};
    for (const Case& c : cases)
        AddBuilding(c.name, c.firstKind);
    m_Catalogue->BuildListPanel();
    const std::vector<BuildingListItem*> items = Items();
    ASSERT_EQ(3u, items.size());
    for (size_t i = 0; i < items.size(); ++i)
    {
        VantoEngine::UI::Image* icon = items[i]->kindIcon;
        // The items themselves sleep, so the icon's own flag is read; its state in the hierarchy
        // would be inactive in all three cases.
        EXPECT_EQ(cases[i].shown, icon->get_gameObject()->get_activeSelf()) << cases[i].name;
        // A hidden icon must also have lost its sprite, since Bind sets the sprite before it
        // decides on visibility.
        EXPECT_EQ(cases[i].shown ? m_KindIcon : nullptr, icon->get_sprite()) << cases[i].name;
    }
}
} // namespace buildinglistpaneltests

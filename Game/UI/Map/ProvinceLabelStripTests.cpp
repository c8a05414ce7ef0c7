// The province label's war-mode counts over the built map with the HUD, modes switched through the
// HUD's strip: both icon strips show one cell per unit type of the shown nation in modes 2 and 3 and
// hide in the others, spare cells hidden for a nation with fewer types; the war panel's counters show
// the units at hand and those at the fronts, and follow a change at the next relabel.

#include <gtest/gtest.h>

#include <string>

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "Game/UI/Map/ProvinceMarker.h"
#include "Game/UI/Nation/ModuleIconCell.h"
#include "Game/UI/Nation/ModuleIconStrip.h"
#include "Packages/TextMesh/MeshText.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace provincelabelstriptests
{
using Game::MapModeController;
using Game::ModuleIconStrip;
using Game::ProvinceMarker;

class ProvinceLabelStripTest : public mapviewtestsupport::HookedMapViewTest
{
protected:
    // The labelled map; the owner's host over "infantry" and "armour" with 7 and 2 units.
    void BuildLabelledMap()
    {
        // The base map is built first, because the lines after it give a host to m_Owner.
        HookedMapViewTest::BuildLabelledMap();
        m_Infantry = worldtestsupport::NewRecord<Game::UnitType>("infantry");
        m_Armour = worldtestsupport::NewRecord<Game::UnitType>("armour");
        m_Owner->SetModuleHost(HostOver(m_Owner, {m_Infantry, m_Armour}));
        m_Owner->GetModuleHost()->AddStock(m_Infantry, 7, true);
        m_Owner->GetModuleHost()->AddStock(m_Armour, 2, true);
    }

    // Each host gets a database of its own holding just the listed types, so the list decides how
    // many cells a nation needs and in which order its counts appear. The same type record can be
    // listed for several nations.
    static Game::NationModuleHost* HostOver(Game::Nation* nation, std::initializer_list<Game::UnitType*> types)
    {
        Game::DefinitionDatabase* database = worldtestsupport::NewDatabase();
        for (Game::UnitType* type : types)
            database->unitTypes->Add(type);
        return Game::NationModuleHost::New(nation, database, nullptr);
    }

    // Goes through the button in the HUD, found by its path, so the labels react as they would to
    // a player's tap. The mode constant is also the number at the end of the button's name.
    void TapMode(int32_t mode) { m_Driver->Tap(("HudCanvas/MapModes/Mode" + std::to_string(mode)).c_str()); }
    // Shows the label's present province again with the given nation, which makes the label read
    // that nation's stock anew.
    void Relabel(ProvinceMarker* label, Game::Nation* nation)
    {
        label->ShowProvince(label->GetProvinceView()->GetProvince(), nation, nullptr);
    }

    // The counts of the strip's active cells, in order; empty while the strip hides.
    static std::vector<int32_t> Shown(ModuleIconStrip* strip)
    {
        // An empty result has two possible causes, a hidden strip or a visible strip without
        // active cells; a test that must tell them apart also checks the strip's own active flag.
        std::vector<int32_t> counts;
        if (!strip->get_gameObject()->get_activeSelf())
            return counts;
        for (int32_t i = 0; i < strip->GetCells()->Count(); ++i)
            if (Game::ModuleIconCell* cell = (*strip->GetCells())[i]; cell->get_gameObject()->get_activeSelf())
                counts.push_back(cell->GetShownCount());
        return counts;
    }

    static std::string Text(const Packages::TextMesh::MeshText* text)
    {
        return scriptrt::StringToUTF8(text->get_text());
    }

    Game::UnitType* m_Infantry = nullptr;
    Game::UnitType* m_Armour = nullptr;
};

TEST_F(ProvinceLabelStripTest, BothStripsShowACellPerUnitTypeInTheWarModesOnly)
{
    BuildLabelledMap();
    struct Case
    {
        int32_t mode;
        bool shown;
    };
    // Shown and hidden modes alternate, so both directions of the switch are covered, and the
    // second label's round begins by leaving Economy, a hidden mode.
    for (ProvinceMarker* label : {Label(2, 3), Label(0, 0)})
        for (const Case& test : {Case{MapModeController::Political, true}, Case{MapModeController::Culture, false},
                                 Case{MapModeController::Relations, true}, Case{MapModeController::Economy, false}})
        {
            TapMode(test.mode);
            ASSERT_TRUE(VantoEngine::IsAlive(label->GetFirstStrip()));
            const std::vector<int32_t> atHand = test.shown ? std::vector<int32_t>{7, 2} : std::vector<int32_t>{};
            // No unit is at a front, yet the second strip still shows a cell with 0 for each type
            // rather than hiding.
            const std::vector<int32_t> atFronts = test.shown ? std::vector<int32_t>{0, 0} : std::vector<int32_t>{};
            EXPECT_EQ(atHand, Shown(label->GetFirstStrip())) << "mode " << test.mode;
            EXPECT_EQ(atFronts, Shown(label->GetSecondStrip())) << "mode " << test.mode;
            EXPECT_EQ(2, label->GetFirstStrip()->GetCells()->Count()) << "cells are kept while hidden";
        }
}

TEST_F(ProvinceLabelStripTest, ANationWithFewerUnitTypesHidesTheSpareCellsAndNoHostShowsNone)
{
    BuildLabelledMap();
    TapMode(MapModeController::Political);
    // By now the strip has held two cells for the owner's two types, so a nation with a single
    // type leaves one to spare.
    ProvinceMarker* label = Label(1, 1);
    Game::Nation* small = Nation("Small");
    small->SetModuleHost(HostOver(small, {m_Infantry}));
    small->GetModuleHost()->AddStock(m_Infantry, 4, true);
    Relabel(label, small);
    EXPECT_EQ((std::vector<int32_t>{4}), Shown(label->GetFirstStrip()));
    EXPECT_EQ(2, label->GetFirstStrip()->GetCells()->Count()) << "the spare cell hidden, not destroyed";

    // Without a host the strip itself stays active and only its cells are hidden, hence the two
    // separate checks.
    Relabel(label, Nation("Hostless"));
    EXPECT_TRUE(label->GetFirstStrip()->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(Shown(label->GetFirstStrip()).empty());

    // Returning to the owner has to switch the spare cell back on with its own count.
    Relabel(label, m_Owner);
    EXPECT_EQ((std::vector<int32_t>{7, 2}), Shown(label->GetFirstStrip()));
}

TEST_F(ProvinceLabelStripTest, TheWarPanelCountsTheUnitsAtHandAndAtTheFrontsAndFollowsAChange)
{
    BuildLabelledMap();
    Game::War* war = Game::War::New();
    war->SetAttacker(m_Owner);
    war->SetDefender(Nation("Enemy"));
    // The war is in the owner's list before the mode is tapped, so the label refreshed by the tap
    // finds the owner at war and shows its panel.
    m_Owner->GetWars().push_back(war);
    TapMode(MapModeController::Political);
    ProvinceMarker* label = Label(2, 3);
    ASSERT_TRUE(label->GetWarPanel()->get_activeSelf());
    // 7 infantry and 2 armour, all at hand.
    EXPECT_EQ("9", Text(label->firstCountText));
    EXPECT_EQ("0", Text(label->secondCountText)) << "a war without a front holds no units";
    EXPECT_EQ(m_Owner->GetModuleHost()->GetTotalStrength(true), label->GetFirstCount());

    // Armour rises from 2 to 5 and the total from 9 to 12. The texts are read only after the
    // relabel, which is what brings the new stock to the label.
    m_Owner->GetModuleHost()->AddStock(m_Armour, 3, true);
    Relabel(label, m_Owner);
    EXPECT_EQ("12", Text(label->firstCountText));
    EXPECT_EQ((std::vector<int32_t>{7, 5}), Shown(label->GetFirstStrip()));
}
} // namespace provincelabelstriptests

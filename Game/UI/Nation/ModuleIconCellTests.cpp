// A strip cell's count text for a nation: the units at hand are the bloc's when the nation is in one, its
// own otherwise; the units at the fronts add up the nation's side over every war with a front, and a war
// without one adds nothing.

#include <gtest/gtest.h>

#include <string>

#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/UI/Nation/ModuleIconCell.h"
#include "Packages/TextMesh/MeshText.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace wartests
{
class ModuleIconCellTest : public WarTest
{
protected:
    void SetUp() override
    {
        WarTest::SetUp();
        MakeWarWorld(4);
        cell =
            static_cast<Game::ModuleIconCell*>(Make(Game::ModuleIconCell::StaticClass(), true, "Cell").GetInstance());
        cell->countLabel = cell->get_gameObject()->AddComponent<Packages::TextMesh::MeshText>();
    }

    // The host's record of the infantry, as the strips hand it to their cells.
    Game::StockRecord* Infantry(int32_t nation) const
    {
        for (Game::StockRecord* record : N(nation)->GetModuleHost()->GetRecordList())
            if (record != nullptr && record->definition == infantry)
                return record;
        ADD_FAILURE() << "no infantry record";
        return nullptr;
    }

    std::string Shown() const { return scriptrt::StringToUTF8(cell->countLabel->get_text()); }

    Game::ModuleIconCell* cell = nullptr;
};

TEST_F(ModuleIconCellTest, UnitsAtHandAreTheBlocsForAMemberAndTheNationsOwnOutsideABloc)
{
    N(1)->GetModuleHost()->AddStock(infantry, 5, true);
    cell->ShowItemCount(Infantry(1), N(1));
    EXPECT_EQ("25", Shown()) << "outside a bloc: its own";

    MakeBloc({0, 1});
    ASSERT_NE(nullptr, N(1)->GetBloc());
    cell->ShowItemCount(Infantry(1), N(1));
    EXPECT_EQ("45", Shown()) << "a member: the bloc's";
    cell->ShowItemCount(Infantry(0), N(0));
    EXPECT_EQ("45", Shown()) << "the leader: the bloc's too";
    cell->ShowItemCount(Infantry(2), N(2));
    EXPECT_EQ("20", Shown()) << "another nation outside it";
}

TEST_F(ModuleIconCellTest, UnitsAtTheFrontsSumTheNationsSideOverItsWarsWithAFrontOnly)
{
    for (auto [enemy, count] : {std::pair{1, 3}, std::pair{2, 4}})
    {
        Game::War* war = wars->StartWar(N(0), N(enemy), false, true);
        Game::SideForces* forces = war->CreateLink(0)->GetSideOf(N(0))->GetForces();
        forces->ReleaseAll();
        forces->Add(infantry, count, true);
    }
    wars->StartWar(N(0), N(3), false, true); // no front
    ASSERT_EQ(3u, N(0)->GetWars().size());
    cell->ShowWarStackCount(Infantry(0), N(0));
    EXPECT_EQ("7", Shown());
    cell->ShowWarStackCount(Infantry(3), N(3));
    EXPECT_EQ("0", Shown()) << "the enemy without a front";
    cell->ShowWarStackCount(nullptr, N(0));
    EXPECT_EQ("0", Shown()) << "no record: nothing counted";
}
} // namespace wartests

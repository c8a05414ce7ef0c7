// What a nation's labels count in the war map modes: the units at hand (the bloc's together) per unit
// type and summed, and the units held at the fronts of the nation's wars, per type and summed.

#include <gtest/gtest.h>

#include "Game/Diplomacy/Wars/WarTestSupport.h"

namespace wartests
{
class HostStrengthTest : public WarTest
{
protected:
    // Five nations with 20 infantry each; n0 also owns 3 "armour".
    void SetUp() override
    {
        WarTest::SetUp();
        MakeWarWorld(5);
        armour = worldtestsupport::NewRecord<Game::UnitType>("armour");
        database->unitTypes->Add(armour);
        for (Nation* nation : registry->GetNations())
        {
            nation->SetModuleHost(Game::NationModuleHost::New(nation, database, nullptr));
            nation->GetModuleHost()->AddStock(infantry, 20, true);
        }
        N(0)->GetModuleHost()->AddStock(armour, 3, true);
    }

    // A war of n0 against the nation with a front on which n0's side holds the units given.
    War* FrontAgainst(int32_t enemy, int32_t infantryCount, int32_t armourCount)
    {
        War* war = wars->StartWar(N(0), N(enemy), false, true);
        Game::SideForces* forces = war->CreateLink(0)->GetSideOf(N(0))->GetForces();
        forces->ReleaseAll(); // what the front deployed on its own goes back: the side holds just these
        forces->Add(infantry, infantryCount, true);
        forces->Add(armour, armourCount, true);
        return war;
    }

    Game::NationModuleHost* Host() const { return N(0)->GetModuleHost(); }

    Game::UnitType* armour = nullptr;
};

TEST_F(HostStrengthTest, UnitsAtHandAreTheNationsOwnOrItsBlocsTogether)
{
    EXPECT_EQ(20, Host()->GetItemCount(infantry));
    EXPECT_EQ(3, Host()->GetItemCount(armour));
    EXPECT_EQ(23, Host()->GetTotalStrength(true));

    MakeBloc({0, 4});
    ASSERT_NE(nullptr, N(0)->GetBloc());
    EXPECT_EQ(40, Host()->GetItemCount(infantry)) << "both members' infantry";
    EXPECT_EQ(3, Host()->GetItemCount(armour));
    EXPECT_EQ(43, Host()->GetTotalStrength(true));
    EXPECT_EQ(43, N(4)->GetModuleHost()->GetTotalStrength(true)) << "a member counts the bloc's too";
}

TEST_F(HostStrengthTest, UnitsAtTheFrontsSumTheNationsSidesOverItsWarsWithAFront)
{
    FrontAgainst(1, 5, 0);
    FrontAgainst(2, 3, 2);
    wars->StartWar(N(0), N(3), false, true); // no front: nothing held
    ASSERT_EQ(3u, N(0)->GetWars().size());

    EXPECT_EQ(8, Host()->GetWarStackCount(infantry));
    EXPECT_EQ(2, Host()->GetWarStackCount(armour));
    EXPECT_EQ(10, Host()->GetTotalStrength(false));
    EXPECT_EQ(10, Host()->GetWarStrength());
    // The enemy counts its own side only (nothing committed there).
    EXPECT_EQ(0, N(1)->GetModuleHost()->GetWarStrength());
    EXPECT_EQ(0, N(1)->GetModuleHost()->GetTotalStrength(false));
    // Units at hand still count those sent to the fronts: they stay owned.
    EXPECT_EQ(23, Host()->GetTotalStrength(true));
}

TEST_F(HostStrengthTest, AHostWithoutANationOrAnUnknownTypeCountsNothing)
{
    Game::NationModuleHost* empty = Game::NationModuleHost::New();
    FrontAgainst(1, 5, 0);
    EXPECT_EQ(0, empty->GetItemCount(infantry));
    EXPECT_EQ(0, empty->GetWarStackCount(infantry));
    EXPECT_EQ(0, empty->GetTotalStrength(true));
    EXPECT_EQ(0, empty->GetWarStrength());
    EXPECT_EQ(0, Host()->GetItemCount(nullptr));
    EXPECT_EQ(0, Host()->GetWarStackCount(nullptr));
}
} // namespace wartests

// The computer rule that settles won wars, for n0 fighting n2: a won war ends on the rule's days after
// one claimed province changes hands, never against the player and never by a member that does not
// lead its bloc; the claim looked for is the first one the loser's definition lists. The same claim is
// the war goal a front won by n0 carries out.

#include <gtest/gtest.h>

#include "Game/Diplomacy/Wars/PeaceTerm.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Computer/WarRuleTestSupport.h"
#include "Game/Rules/Computer/WarVictoryBehaviour.h"

namespace warvictorybehaviourtests
{
using Game::WarVictoryBehaviour;
using worldtestsupport::Text;

class WarVictoryBehaviourTest : public warruletestsupport::WarRuleTest
{
protected:
    void SetUp() override
    {
        WarRuleTest::SetUp();
        victory = Attach<WarVictoryBehaviour>("Victory");
        victory->takeProvince = true;
        N(0)->GetDefinition()->claimKeys->Add(Game::ProvinceKeyEntry::New(Text("p3")));
        N(0)->SetHasUnheldClaims(true);
    }

    // Days until one whose counter is a multiple of the interval.
    void ToCheckDay()
    {
        NextDay();
        while (warClock->GetDay() % victory->checkInterval != 0)
            NextDay();
    }

    WarVictoryBehaviour* victory = nullptr;
};

TEST_F(WarVictoryBehaviourTest, AWonWarEndsAfterTakingOneClaimedProvince)
{
    ToCheckDay();
    SetScore(100);
    victory->Run();
    EXPECT_FALSE(IsRunning());
    ASSERT_NE(nullptr, N(0)->FindProvince(Text("p3")));
    EXPECT_EQ(N(0), N(0)->FindProvince(Text("p3"))->GetOwner());
}

TEST_F(WarVictoryBehaviourTest, NothingHappensOffTheCheckDaysBelowOneHundredOrAgainstThePlayer)
{
    ToCheckDay();
    NextDay();
    SetScore(100);
    victory->Run();
    EXPECT_TRUE(IsRunning()) << "not a check day";

    ToCheckDay();
    SetScore(99);
    victory->Run();
    EXPECT_TRUE(IsRunning()) << "not won";

    SetScore(100);
    N(2)->SetIsPlayer(true);
    victory->Run();
    EXPECT_TRUE(IsRunning()) << "the player's peace is the player's";
    N(2)->SetIsPlayer(false);
}

TEST_F(WarVictoryBehaviourTest, OnlyTheFirstClaimTheLoserListsIsLookedFor)
{
    Game::NationDefinition* claims = Game::NationDefinition::New();
    claims->claimKeys->Add(Game::ProvinceKeyEntry::New(Text("p9")));
    claims->claimKeys->Add(Game::ProvinceKeyEntry::New(Text("p3")));
    EXPECT_EQ(N(2)->FindProvince(Text("p3")), WarVictoryBehaviour::FindClaimedProvince(N(2), claims));
    // The loser lists p9 as its own without holding it: p3, claimed later, is not taken.
    N(2)->GetDefinition()->homeProvinceKeys->Add(Game::ProvinceKeyEntry::New(Text("p9")));
    EXPECT_EQ(nullptr, WarVictoryBehaviour::FindClaimedProvince(N(2), claims));
}

TEST_F(WarVictoryBehaviourTest, AMemberThatDoesNotLeadItsBlocSettlesNothing)
{
    MakeBloc({1, 0});
    if (!IsRunning())
        FreshWar();
    ToCheckDay();
    SetScore(100);
    victory->Run();
    EXPECT_TRUE(IsRunning());
}

// A front between two computer-led sides with an operation only n0 has the units for: n0 launches it
// from the front's own day, each one won moves the balance its way, and at 100 the front declares n0
// the winner and ends the war, once. The front decides on the day the balance gets there; its close
// carries out n0's war goal, the claimed province its settlement rule demands.
TEST_F(WarVictoryBehaviourTest, AFrontWonByOperationsCarriesOutTheWinnersClaim)
{
    N(0)->SetController(controller);
    wars->peaceTerms->Add(Game::PeaceTerm::New(Game::PeaceTerm::kCession, 0));
    // Each operation counts once when won: four of them take the balance to 100.
    for (const char* key : {"raid0", "raid1", "raid2", "raid3"})
    {
        Game::WarOperationDefinition* raid = Game::WarOperationDefinition::New(key, 25);
        raid->launcherRequirements->Add(Game::OperationRequirement::New("infantry", 4, 1));
        wars->operations->Add(raid);
    }
    front->GetFirstSide()->GetForces()->FindEntry(infantry)->Commit(6);
    std::vector<int32_t> balances;
    for (int32_t day = 0; day < 365 && IsRunning(); ++day)
    {
        NextDay();
        if (front->GetBalance() != (balances.empty() ? 0 : balances.back()))
            balances.push_back(front->GetBalance());
        victory->Run();
    }
    EXPECT_FALSE(IsRunning());
    EXPECT_EQ(1, endedCount);
    EXPECT_EQ((std::vector<int32_t>{25, 50, 75, 100}), balances);
    Game::Province* p3 = N(0)->FindProvince(Text("p3"));
    ASSERT_NE(nullptr, p3) << "the claimed province changed hands";
    EXPECT_EQ(N(0), p3->GetOwner());
}

// The same won front without a cession term among the war manager's terms: the goal asks for nothing
// and every province stays where it was.
TEST_F(WarVictoryBehaviourTest, AWonFrontWithoutACessionTermMovesNoProvince)
{
    N(0)->SetController(controller);
    Game::Province* p3 = N(2)->FindProvince(Text("p3"));
    ASSERT_NE(nullptr, p3);
    front->SetBalance(100);
    front->Conclude(front->GetFirstSide());
    front->SetBalance(100);
    front->Close();
    EXPECT_FALSE(IsRunning());
    EXPECT_EQ(N(2), p3->GetOwner());
}
} // namespace warvictorybehaviourtests

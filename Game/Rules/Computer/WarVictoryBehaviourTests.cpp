// The computer rule that settles won wars, for n0 fighting n2: a won war ends on the rule's days after
// one claimed province changes hands, never against the player and never by a member that does not
// lead its bloc; the claim looked for is the first one the loser's definition lists.

#include <gtest/gtest.h>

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
} // namespace warvictorybehaviourtests

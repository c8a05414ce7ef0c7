// The computer rule that ends wars, for n0 fighting n2: its answers to n2's proposals by the lead each
// side holds and the acceptance score, the white peace of a long war, demands from its plan paid for by
// its lead, the review schedule and the strength term when a side has no strength.

#include <gtest/gtest.h>

#include "Game/Modules/MainStateModule.h"
#include "Game/Rules/Computer/NationRuleState.h"
#include "Game/Rules/Computer/WarConductBehaviour.h"
#include "Game/Rules/Computer/WarDeclarationPlanner.h"
#include "Game/Rules/Computer/WarRuleTestSupport.h"

namespace warconductbehaviourtests
{
using Game::WarConductBehaviour;
using Game::WarSideRecord;
using warruletestsupport::Constant;

class WarConductBehaviourTest : public warruletestsupport::WarRuleTest
{
protected:
    void SetUp() override
    {
        WarRuleTest::SetUp();
        plan = Attach<Game::WarDeclarationPlanner>("Plan");
        conduct = Attach<WarConductBehaviour>("Conduct");
    }

    void SetStrength(int32_t nation, int32_t value) { N(nation)->GetModuleHost()->GetMainState()->SetValue(value); }

    Game::WarDeclarationPlanner* plan = nullptr;
    WarConductBehaviour* conduct = nullptr;
};

TEST_F(WarConductBehaviourTest, AnswersTheOtherSidesProposalByLeadAndAcceptanceScore)
{
    const struct
    {
        const char* what;
        bool whitePeace;
        int32_t score;
        int32_t warAge;
        float acceptance; // the duration curve's constant: the whole acceptance score
        bool accepted;
    } cases[] = {
        {"demands of 30 at -50: the acceptance score reaches 30", false, -50, 10, 30.0f, true},
        {"demands of 30 at -50: the acceptance score falls short", false, -50, 10, 29.0f, false},
        {"demands of 30 at -100: the proposer is decisively ahead", false, -100, 10, 0.0f, true},
        {"demands of 30 at -20: more than the proposer's lead", false, -20, 10, 1000.0f, false},
        {"white peace at -100 is weighed as a demand of 0", true, -100, 10, 0.0f, true},
        {"white peace in a young war", true, -20, 10, 1000.0f, false},
        {"white peace in a long war going badly", true, -20, 200, 0.0f, true},
        {"white peace in a long war going well", true, 20, 200, 0.0f, false},
    };
    conduct->conditionThreshold = 0;
    for (const auto& c : cases)
    {
        FreshWar();
        conduct->durationCurve = Constant(c.acceptance);
        war->SetStartDay(warClock->GetDay() - c.warAge);
        SetScore(c.score);
        if (c.whitePeace)
            ProposeWhitePeace(Theirs());
        else
            ProposeDemand(Theirs());
        conduct->RespondToOffer(war, c.score, Theirs());
        EXPECT_EQ(c.accepted, !IsRunning()) << c.what;
        if (!c.accepted)
        {
            EXPECT_EQ(WarSideRecord::kEditing, Theirs()->GetProposalState()) << c.what << ": rejected";
        }
    }
}

TEST_F(WarConductBehaviourTest, ALongWarGoingBadlyGetsAWhitePeaceProposal)
{
    conduct->conditionThreshold = 0;
    war->SetStartDay(warClock->GetDay() - 200);
    SetScore(10); // ahead, so the nation proposes, but below the low score limit
    Own()->SetNextAvailableDay(0);
    conduct->ConsiderWar(war, 10);
    EXPECT_EQ(WarSideRecord::kProposed, Own()->GetProposalState());
    EXPECT_EQ(WarSideRecord::kNoTerms, Own()->GetState());
}

TEST_F(WarConductBehaviourTest, APlannedDemandIsProposedWhileAheadAndThePlanLapsesPastItsWindow)
{
    plan->SetPlanChosen(true);
    plan->SetPlannedItemId(Game::PeaceTerm::kDisarm);
    Own()->SetNextAvailableDay(0);
    SetScore(0);
    conduct->ConsiderWar(war, 0);
    EXPECT_EQ(WarSideRecord::kEditing, Own()->GetProposalState()) << "no lead: nothing to ask";

    SetScore(30);
    conduct->ConsiderWar(war, 30);
    EXPECT_EQ(WarSideRecord::kProposed, Own()->GetProposalState());
    EXPECT_TRUE(Own()->IsTermChosen(disarm, WarSideRecord::kOpponentGives));
    EXPECT_EQ(30.0f, Own()->GetTotalCost());
    EXPECT_EQ(conduct->demandCountdownReset, conduct->GetDemandCountdown());

    // Past the plan window the plan goes and the plan tables (none here) give no demand.
    Own()->Withdraw();
    Own()->Reset();
    Own()->SetNextAvailableDay(0);
    war->SetStartDay(warClock->GetDay() - conduct->planWindow);
    conduct->ConsiderWar(war, 50);
    EXPECT_FALSE(plan->GetPlanChosen());
    EXPECT_EQ(WarSideRecord::kEditing, Own()->GetProposalState());
}

TEST_F(WarConductBehaviourTest, ReviewBRunsOnTheFirstStepAndANonLeaderNeverCounts)
{
    conduct->reviewPeriodA = 3;
    conduct->reviewPeriodB = 5;
    conduct->Init(controller);
    conduct->DailyStep();
    EXPECT_EQ(4, conduct->GetCountdownB()) << "review B ran and restarted from 5";
    EXPECT_EQ(2, conduct->GetCountdownA());

    MakeBloc({1, 0});
    const int32_t a = conduct->GetCountdownA();
    const int32_t b = conduct->GetCountdownB();
    for (int32_t day = 0; day < 10; ++day)
        conduct->DailyStep();
    EXPECT_EQ(a, conduct->GetCountdownA());
    EXPECT_EQ(b, conduct->GetCountdownB());
}

// An opponent of strength 0 gives no finite ratio: the curve's last key stands in, and two sides of
// strength 0 read the curve at 1. Nothing becomes infinite or not a number.
TEST_F(WarConductBehaviourTest, TheStrengthTermStaysFiniteWhenASideHasNoStrength)
{
    conduct->strengthCurve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 5.0f, 10.0f);
    const struct
    {
        int32_t own;
        int32_t theirs;
        float term;
    } cases[] = {{40, 20, 4.0f}, {40, 0, 10.0f}, {0, 0, 2.0f}, {0, 20, 0.0f}};
    for (const auto& c : cases)
    {
        SetStrength(0, c.own);
        SetStrength(2, c.theirs);
        EXPECT_FLOAT_EQ(c.term, conduct->StrengthTerm(N(0), N(2))) << c.own << " / " << c.theirs;
        EXPECT_TRUE(std::isfinite(conduct->AcceptanceScore(war)));
    }
}

TEST_F(WarConductBehaviourTest, TheCountdownsAreSavedAndACopyKeepsTheSettings)
{
    conduct->lowScoreLimit = 33;
    conduct->DailyStep();
    Game::NationRuleState* state = Game::NationRuleState::New(WarConductBehaviour::kKind);
    conduct->SaveState(*state);
    WarConductBehaviour* copy = conduct->CreateFor(controller);
    EXPECT_EQ(33, copy->lowScoreLimit);
    EXPECT_EQ(conduct->durationCurve, copy->durationCurve) << "shared, not copied";
    copy->RestoreState(*state);
    EXPECT_EQ(conduct->GetCountdownA(), copy->GetCountdownA());
    EXPECT_EQ(conduct->GetCountdownB(), copy->GetCountdownB());
    EXPECT_EQ(conduct->GetDemandCountdown(), copy->GetDemandCountdown());
}

// A front that stands in its stalemate ends in a white peace on its 180th day, whatever the curves say:
// the side accepts the white peace lying there, or proposes its own in place of anything else. The daily
// step takes it on that day, not on the review periods.
TEST_F(WarConductBehaviourTest, AStalemateOf180DaysEndsInAWhitePeaceAndOf179DoesNot)
{
    enum class Lying
    {
        Nothing,
        TheirWhitePeace,
        TheirDemand,
    };
    const struct
    {
        const char* what;
        Lying lying;
        bool daily;               // through the daily step rather than the operation itself
        bool playerLeads = false; // the other side is the player's
    } cases[] = {
        {"their white peace is accepted", Lying::TheirWhitePeace, false},
        {"with nothing lying there the side proposes one", Lying::Nothing, false},
        {"their demand is not answered, a white peace is proposed", Lying::TheirDemand, false},
        {"the daily step accepts their white peace", Lying::TheirWhitePeace, true},
        {"the player's white peace is accepted", Lying::TheirWhitePeace, false, true},
        {"a white peace is proposed to the player", Lying::Nothing, true, true},
        {"a white peace, not an answer to his demand, goes to the player", Lying::TheirDemand, false, true},
    };
    conduct->durationCurve = Constant(-1000.0f); // no review would accept anything
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        FreshWar();
        Theirs()->GetNation()->SetIsPlayer(c.playerLeads);
        Own()->SetNextAvailableDay(0);
        // A balance that never moves: the stalemate begins sixty days after the first fighting day.
        while (front->GetStalemateDays(warClock->GetDay()) < WarConductBehaviour::kStalematePeaceDays - 1)
            NextDay();
        if (c.lying == Lying::TheirWhitePeace)
            ProposeWhitePeace(Theirs());
        else if (c.lying == Lying::TheirDemand)
            ProposeDemand(Theirs());
        const auto act = [&]
        {
            if (c.daily)
                conduct->DailyStep();
            else
                (void)conduct->EndStalemate(war, warClock->GetDay());
        };
        act();
        ASSERT_TRUE(IsRunning()) << "day 179";
        EXPECT_EQ(WarSideRecord::kEditing, Own()->GetProposalState()) << "day 179";
        NextDay();
        ASSERT_EQ(WarConductBehaviour::kStalematePeaceDays, front->GetStalemateDays(warClock->GetDay()));
        act();
        Theirs()->GetNation()->SetIsPlayer(false);
        if (c.lying == Lying::TheirWhitePeace)
        {
            EXPECT_FALSE(IsRunning()) << "day 180";
            continue;
        }
        ASSERT_TRUE(IsRunning());
        EXPECT_EQ(WarSideRecord::kProposed, Own()->GetProposalState());
        EXPECT_EQ(WarSideRecord::kNoTerms, Own()->GetState());
        EXPECT_FALSE(conduct->EndStalemate(war, warClock->GetDay())) << "its own white peace is out already";
    }
}

// A game saved on day 179 of the stalemate and loaded: the loaded war's front keeps the day its stalemate
// began, so the daily step of day 180 proposes the white peace, as the saved game would have.
TEST_F(WarConductBehaviourTest, AGameSavedOnDay179OfAStalemateEndsItOnDay180AfterTheLoad)
{
    conduct->durationCurve = Constant(-1000.0f);
    Own()->SetNextAvailableDay(0);
    while (front->GetStalemateDays(warClock->GetDay()) < WarConductBehaviour::kStalematePeaceDays - 1)
        NextDay();
    const int32_t startDay = front->GetStalemateStartDay();
    ASSERT_FALSE(ReloadWars().empty());
    ASSERT_EQ(1u, wars->GetWars().size());
    war = wars->GetWars().front();
    front = war->GetLink();
    ASSERT_NE(nullptr, front);
    EXPECT_EQ(startDay, front->GetStalemateStartDay());
    conduct->DailyStep();
    EXPECT_EQ(WarSideRecord::kEditing, Own()->GetProposalState()) << "day 179";
    NextDay();
    conduct->DailyStep();
    EXPECT_EQ(WarSideRecord::kProposed, Own()->GetProposalState()) << "day 180";
    EXPECT_EQ(WarSideRecord::kNoTerms, Own()->GetState());
}

} // namespace warconductbehaviourtests

// The computer rule that answers and makes proposals, for n0 fighting n2: a proposal is left alone at the
// balance limit and answered below it, the draw is weighted by what the proposal gives its proposer, the
// nation's own demand follows its cooldown, and a bloc member that does not lead negotiates nothing.

#include <gtest/gtest.h>

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Rules/Computer/NationRuleState.h"
#include "Game/Rules/Computer/PeaceNegotiationBehaviour.h"
#include "Game/Rules/Computer/WarRuleTestSupport.h"

namespace peacenegotiationbehaviourtests
{
using Game::PeaceNegotiationBehaviour;
using Game::WarSideRecord;
using warruletestsupport::Constant;

class PeaceNegotiationBehaviourTest : public warruletestsupport::WarRuleTest
{
protected:
    void SetUp() override
    {
        WarRuleTest::SetUp();
        negotiation = Attach<PeaceNegotiationBehaviour>("Negotiation");
    }

    PeaceNegotiationBehaviour* negotiation = nullptr;
};

// The disarm term gives its proposer no points, so the proposal is worth 0 to it and every draw acts.
TEST_F(PeaceNegotiationBehaviourTest, AProposalAtTheBalanceLimitIsLeftAloneAndBelowItAccepted)
{
    const struct
    {
        int32_t score;
        bool accepted;
    } cases[] = {{80, false}, {95, false}, {79, true}, {-60, true}};
    for (const auto& c : cases)
    {
        FreshWar();
        SetScore(c.score);
        ProposeDemand(Theirs());
        negotiation->ConsiderLink(war);
        EXPECT_EQ(c.accepted, !IsRunning()) << c.score;
    }
}

TEST_F(PeaceNegotiationBehaviourTest, TheDrawIsWeightedByWhatTheProposalGivesItsProposer)
{
    const struct
    {
        int32_t receiverPoints;
        int32_t giverPoints;
        float factor;
        int32_t lowest;
        int32_t highest;
    } cases[] = {
        {0, 0, 1.0f, 200, 200},  // worth nothing to its proposer: always taken back
        {10, 0, 1.0f, 0, 0},     // all to its proposer: kept but for a draw of exactly 0
        {10, 10, 1.0f, 70, 130}, // half: about half the time
        {0, 0, 0.0f, 0, 0},      // no acceptance at all
    };
    for (const auto& c : cases)
    {
        disarm->receiverPoints = c.receiverPoints;
        disarm->giverPoints = c.giverPoints;
        negotiation->acceptanceFactor = c.factor;
        int32_t withdrawn = 0;
        for (int32_t trial = 0; trial < 200; ++trial)
        {
            Own()->Withdraw();
            Own()->SetNextAvailableDay(0);
            ProposeDemand(Own());
            negotiation->ConsiderOffer(Own(), Own(), 0);
            if (Own()->GetProposalState() == WarSideRecord::kEditing)
                ++withdrawn;
        }
        EXPECT_GE(withdrawn, c.lowest) << c.receiverPoints << "/" << c.giverPoints << " x" << c.factor;
        EXPECT_LE(withdrawn, c.highest) << c.receiverPoints << "/" << c.giverPoints << " x" << c.factor;
    }
}

TEST_F(PeaceNegotiationBehaviourTest, TheOwnDemandWaitsForTheCooldownAndAWhitePeaceGoesOutMeanwhile)
{
    negotiation->offerCurve = Constant(1.0f);
    SetScore(50);
    Own()->SetNextAvailableDay(0);
    warClock->AdvanceDay();
    const int32_t start = warClock->GetDay();
    ASSERT_LT(start, negotiation->offerCooldown);
    negotiation->ConsiderLink(war);
    EXPECT_EQ(WarSideRecord::kProposed, Own()->GetProposalState()) << "a white peace while cooling down";
    EXPECT_EQ(WarSideRecord::kNoTerms, Own()->GetState());

    while (warClock->GetDay() < negotiation->offerCooldown)
        NextDay();
    Own()->SetNextAvailableDay(0);
    SetScore(50); // the front's days recount the balance from its operations
    negotiation->ConsiderLink(war);
    EXPECT_EQ(WarSideRecord::kOpponentGives, Own()->GetState()) << "the best demand the lead of 50 covers";
    EXPECT_TRUE(Own()->IsTermChosen(disarm, WarSideRecord::kOpponentGives));
    EXPECT_EQ(warClock->GetDay(), *negotiation->GetLastOfferDays().Find(front));
}

TEST_F(PeaceNegotiationBehaviourTest, ABlocMemberThatDoesNotLeadNegotiatesNothing)
{
    MakeBloc({1, 0});
    if (!IsRunning())
        FreshWar();
    SetScore(-60);
    ProposeDemand(Theirs());
    negotiation->Run();
    EXPECT_EQ(WarSideRecord::kProposed, Theirs()->GetProposalState());
}

// Each front's last-check day goes into the rule's saved state under its war's position among the
// wars, and comes back through the written record: the restored rule, a day after a check, still waits
// out the cooldown and only proposes a white peace, as the saved rule would; a rule that had lost the
// day would check the front at once and propose its demand. An ended war's front is not kept.
TEST_F(PeaceNegotiationBehaviourTest, ASavedRuleKeepsEachFrontsLastCheckDayAndWaitsOutItsCooldown)
{
    negotiation->offerCurve = Constant(1.0f);
    while (warClock->GetDay() < negotiation->offerCooldown)
        NextDay();
    Own()->SetNextAvailableDay(0);
    SetScore(50);
    negotiation->ConsiderLink(war);
    const int32_t checked = warClock->GetDay();
    ASSERT_EQ(WarSideRecord::kOpponentGives, Own()->GetState());

    Game::NationRuleState* state = Game::NationRuleState::New(PeaceNegotiationBehaviour::kKind);
    negotiation->SaveState(*state);
    Game::BinaryWriter writer;
    state->Write(writer);
    Game::BinaryReader reader(writer.Bytes());
    const Game::NationRuleState* read = Game::NationRuleState::Read(reader);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ((Game::GameList<int32_t>{0, checked}), read->numbers);

    const auto answerNextDay = [&](PeaceNegotiationBehaviour* rule)
    {
        Own()->Withdraw();
        Own()->Reset();
        Own()->SetNextAvailableDay(0);
        SetScore(50);
        rule->ConsiderLink(war);
        return Own()->GetState();
    };
    NextDay();
    auto* restored = Attach<PeaceNegotiationBehaviour>("Restored");
    restored->offerCurve = negotiation->offerCurve;
    restored->RestoreState(*read);
    ASSERT_NE(nullptr, restored->GetLastOfferDays().Find(front));
    EXPECT_EQ(checked, *restored->GetLastOfferDays().Find(front));
    EXPECT_EQ(WarSideRecord::kNoTerms, answerNextDay(restored)) << "still cooling down: a white peace";
    auto* forgetful = Attach<PeaceNegotiationBehaviour>("Forgetful");
    forgetful->offerCurve = negotiation->offerCurve;
    EXPECT_EQ(WarSideRecord::kOpponentGives, answerNextDay(forgetful));

    FreshWar();
    Game::NationRuleState* afterEnd = Game::NationRuleState::New(PeaceNegotiationBehaviour::kKind);
    negotiation->SaveState(*afterEnd);
    EXPECT_TRUE(afterEnd->numbers.empty());
}
} // namespace peacenegotiationbehaviourtests

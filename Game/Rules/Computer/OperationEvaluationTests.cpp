// How a front side weighs a war operation: the evaluation's reading of its odds, units and balances,
// the score it comes to, and the choice a computer-led side makes from those scores.

#include <gtest/gtest.h>

#include <limits>

#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Rules/Computer/OperationEvaluation.h"

namespace operationevaluationtests
{
using Game::FrontSide;
using Game::OperationEvaluation;
using Game::OperationRequirement;
using Game::WarOperationDefinition;

// The first side weighs the raid (worth 10, 4 infantry of either side).
class OperationEvaluationTest : public wartests::WarOperationTest
{
protected:
    FrontSide* First() const { return front->GetFirstSide(); }
    FrontSide* Second() const { return front->GetSecondSide(); }

    // Exactly these units at the front, the fixture's and the mobilisation's sent home.
    void Commit(int32_t first, int32_t second)
    {
        First()->GetForces()->ReleaseAll();
        Second()->GetForces()->ReleaseAll();
        First()->GetForces()->FindEntry(infantry)->Commit(first);
        Second()->GetForces()->FindEntry(infantry)->Commit(second);
    }

    // Units of its own held in place, worth nothing on the balance.
    WarOperationDefinition* AddHolding()
    {
        WarOperationDefinition* hold = WarOperationDefinition::New("hold", 0);
        hold->holdsStacks = true;
        hold->launcherRequirements->Add(OperationRequirement::New("infantry", 6, 2));
        wars->operations->Add(hold);
        return hold;
    }
};

// Each nation owns 20 infantry: the first side counts those it has not sent as reserves of its own,
// while of the second it sees only what stands at the front.
TEST_F(OperationEvaluationTest, TheReadingAndItsScoreFollowTheOddsTheUnitsAndTheBalance)
{
    struct Case
    {
        const char* name;
        int32_t firstCommitted;
        int32_t secondCommitted;
        int32_t secondStock;  // infantry added to the second side's nation before it commits
        int32_t firstRemoved; // infantry taken from the first side's nation, sent or not
        bool heldBySecond;    // the second side completed the raid before
        bool holdsStacks;
        int32_t adjustment;
        int32_t preparationDays;
        float chance;
        bool met;
        bool opposed;
        int32_t balance;
        int32_t onWin;
        int32_t onLoss;
        float score;
    };
    const Case cases[] = {
        {"even odds: the gain and the loss weigh the same", 20, 20, 0, 0, false, false, 0, 0, 0.5f, true, true, 0, 10,
         -10, 0.0f},
        {"its reserves count for the side", 5, 20, 0, 0, false, false, 0, 0, 0.5f, true, true, 0, 10, -10, 0.0f},
        {"the enemy's reserves are not seen", 20, 5, 0, 0, false, false, 0, 0, 0.8f, true, true, 0, 10, -10, 6.0f},
        {"the weaker side", 20, 40, 20, 0, false, false, 0, 0, 1.0f / 3.0f, true, true, 0, 10, -10, -10.0f / 3.0f},
        {"nothing at the front to meet it: won when it starts", 20, 0, 0, 0, false, false, 0, 0, 1.0f, true, false, 0,
         10, -10, 10.0f},
        {"no units of its own: handed over when it starts", 0, 20, 0, 20, false, false, 0, 0, 0.0f, false, true, 0, 10,
         -10, -10.0f},
        {"re-taking what the opponent holds risks nothing more", 20, 20, 0, 0, true, false, 0, 0, 0.5f, true, true, -10,
         0, -10, 5.0f},
        {"holding units moves no balance", 20, 10, 0, 0, false, true, 0, 0, 2.0f / 3.0f, true, true, 0, 0, 0, 0.0f},
        {"near the bound a win gains only what is left", 20, 20, 0, 0, false, false, 95, 0, 0.5f, true, true, 95, 100,
         85, -2.5f},
        {"the gain is spread over the preparation days", 20, 0, 0, 0, false, false, 0, 9, 1.0f, true, false, 0, 10, -10,
         1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Game::NationModuleHost* firstHost = First()->GetOwner()->GetModuleHost();
        Game::NationModuleHost* secondHost = Second()->GetOwner()->GetModuleHost();
        Commit(0, 0);
        secondHost->AddStock(infantry, c.secondStock, true);
        firstHost->RemoveStock(infantry, c.firstRemoved);
        Commit(c.firstCommitted, c.secondCommitted);
        if (c.heldBySecond)
            Second()->GetCompletedOperations().push_back(definition);
        front->RecomputeBalance();
        front->SetBalanceAdjustment(c.adjustment);
        definition->holdsStacks = c.holdsStacks;
        definition->preparationDays = c.preparationDays;

        const OperationEvaluation reading = OperationEvaluation::Evaluate(definition, First(), Second(), 0);
        EXPECT_FLOAT_EQ(c.chance, reading.successChance);
        EXPECT_EQ(c.met, reading.requirementsMet);
        EXPECT_EQ(c.opposed, reading.opposed);
        EXPECT_EQ(c.balance, reading.balance);
        EXPECT_EQ(c.onWin, reading.balanceOnWin);
        EXPECT_EQ(c.onLoss, reading.balanceOnLoss);
        EXPECT_NEAR(c.score, OperationEvaluation::ScoreEvaluation(definition, reading), 1e-5f);
        EXPECT_NEAR(c.score, First()->ScoreOperation(definition, 0), 1e-5f) << "the side scores through both";

        // Back to 20 infantry each for the next case.
        Commit(0, 0);
        firstHost->AddStock(infantry, c.firstRemoved, true);
        secondHost->RemoveStock(infantry, c.secondStock);
        Second()->GetCompletedOperations().clear();
        front->SetBalanceAdjustment(0);
        front->RecomputeBalance();
    }
}

TEST_F(OperationEvaluationTest, WithoutAFrontBetweenThemOnlyTheOddsAndUnitsAreRead)
{
    const OperationEvaluation alone = OperationEvaluation::Evaluate(definition, First(), nullptr, 3);
    EXPECT_EQ(3, alone.mode);
    EXPECT_FLOAT_EQ(1.0f, alone.successChance);
    EXPECT_TRUE(alone.requirementsMet);
    EXPECT_FALSE(alone.opposed);
    EXPECT_EQ(0, alone.balanceOnWin);
    EXPECT_FLOAT_EQ(0.0f, OperationEvaluation::ScoreEvaluation(definition, alone)) << "no balance to move";
    const OperationEvaluation none = OperationEvaluation::Evaluate(nullptr, First(), Second(), 0);
    EXPECT_FALSE(none.requirementsMet);
    EXPECT_FLOAT_EQ(0.0f, OperationEvaluation::ScoreEvaluation(nullptr, none));
}

// The stronger side attacks; the weaker, facing more units at the front than it can field, whose
// attacks would more likely hand ground over, holds the line when it can and otherwise launches nothing.
TEST_F(OperationEvaluationTest, AComputerSideAttacksWhenItsOddsAreAtLeastEvenAndTheWeakerHoldsTheLine)
{
    Second()->GetOwner()->GetModuleHost()->AddStock(infantry, 20, true);
    Commit(20, 40);
    float score = 0.0f;
    EXPECT_EQ(nullptr, First()->ChooseBestOperation(score)) << "no operation worth launching, no fallback";
    EXPECT_EQ(std::numeric_limits<float>::max(), score);
    EXPECT_EQ(definition, Second()->ChooseBestOperation(score));
    EXPECT_NEAR(10.0f / 3.0f, score, 1e-5f) << "40 of its own against the 20 it sees";

    WarOperationDefinition* hold = AddHolding();
    EXPECT_EQ(hold, First()->ChooseBestOperation(score));
    EXPECT_FLOAT_EQ(0.0f, score);
    EXPECT_EQ(definition, Second()->ChooseBestOperation(score)) << "an attack it can win beats holding";
    Second()->ConductOperations();
    First()->ConductOperations();
    ASSERT_NE(nullptr, First()->GetActiveOperation());
    EXPECT_EQ(hold, First()->GetActiveOperation()->GetDefinition());
    ASSERT_NE(nullptr, Second()->GetActiveOperation());
    EXPECT_EQ(definition, Second()->GetActiveOperation()->GetDefinition());
}

TEST_F(OperationEvaluationTest, TheWeightScalesAComputerSidesScoresButNotThePlayers)
{
    Second()->GetForces()->ReleaseAll();
    definition->weight = 3.0f;
    float score = 0.0f;
    EXPECT_EQ(definition, First()->ChooseBestOperation(score));
    EXPECT_FLOAT_EQ(30.0f, score);
    First()->GetEffectiveController()->SetIsPlayer(true);
    EXPECT_EQ(definition, First()->ChooseBestOperation(score));
    EXPECT_FLOAT_EQ(10.0f, score);
    First()->GetEffectiveController()->SetIsPlayer(false);
}
// A side asked for no units commits none, and the contest goes to the side whose units are in it: the
// reading's odds follow what the launched operation then does, whatever units stand at the front.
TEST_F(OperationEvaluationTest, AnOperationAskingNoUnitsOfASideGoesToTheOtherSideAsTheScoreForesaw)
{
    constexpr int32_t kNoRequirement = -1;
    struct Case
    {
        const char* name;
        int32_t launcherAmount; // infantry asked of the launcher
        int32_t opponentAmount;
        bool met;
        bool opposed;
        float score;
        bool launcherWins;
    };
    const Case cases[] = {
        {"nothing asked of the launcher: handed over", kNoRequirement, 4, false, true, -10.0f, false},
        {"a requirement of no units is none", 0, 4, false, true, -10.0f, false},
        {"nothing asked of the opponent: won", 4, kNoRequirement, true, false, 10.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        WarOperationDefinition* operation = WarOperationDefinition::New(c.name, 10);
        if (c.launcherAmount != kNoRequirement)
            operation->launcherRequirements->Add(OperationRequirement::New("infantry", c.launcherAmount, 1));
        if (c.opponentAmount != kNoRequirement)
            operation->opponentRequirements->Add(OperationRequirement::New("infantry", c.opponentAmount, 1));
        wars->operations->Add(operation);
        Commit(20, 20);

        const OperationEvaluation reading = OperationEvaluation::Evaluate(operation, First(), Second(), 0);
        EXPECT_EQ(c.met, reading.requirementsMet);
        EXPECT_EQ(c.opposed, reading.opposed);
        EXPECT_FLOAT_EQ(c.score, OperationEvaluation::ScoreEvaluation(operation, reading));

        Game::WarOperation* launched = First()->LaunchOperation(operation);
        ASSERT_NE(nullptr, launched);
        for (int32_t day = 0; day < 10 && !launched->IsFinished(); ++day)
            launched->DailyStep();
        ASSERT_TRUE(launched->IsFinished());
        EXPECT_EQ(c.launcherWins ? First() : Second(), launched->GetWinner());
        front->ClearOperation(launched);
        First()->GetCompletedOperations().clear();
        Second()->GetCompletedOperations().clear();
        front->RecomputeBalance();
    }
}
} // namespace operationevaluationtests

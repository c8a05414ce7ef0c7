// The periodic computer rules on nation "b": the policy rate at its point between the bounds, the
// reserve kept back from the debt's repayment, and the interval test that lets a rule act at most once
// a day (an interval below 1 counts as 1).

#include <gtest/gtest.h>

#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/DebtModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/ModuleWorldTestSupport.h"
#include "Game/Modules/PolicyRateModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Computer/LevelUpBehaviour.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Computer/RateBehaviour.h"
#include "Game/Rules/Computer/ReserveSpendingBehaviour.h"

namespace periodicrulestests
{
class PeriodicRulesTest : public moduleworldtestsupport::ModuleWorldTest
{
protected:
    void SetUp() override
    {
        ModuleWorldTest::SetUp();
        controller = static_cast<Game::NationController*>(
            MakeBehaviour(Game::NationController::StaticClass(), "Controller").GetInstance());
        controller->SetNation(b);
    }

    template <class Rule> Rule* Make(const char* name)
    {
        return static_cast<Rule*>(MakeBehaviour(Rule::StaticClass(), name).GetInstance());
    }

    static Game::IntValueModule* Value(Game::NationModule* module) { return Game::IntValueModule::Of(module); }

    Game::NationController* controller = nullptr;
};

TEST_F(PeriodicRulesTest, TheRateGoesToItsPointBetweenTheBounds)
{
    auto* rate = Game::PolicyRateModule::Of(b->GetStateSet()->GetPolicyRate());
    rate->minOffset += 10.0f - rate->GetMinimum();
    rate->maxOffset += 30.0f - rate->GetMaximum();
    ASSERT_FLOAT_EQ(10.0f, rate->GetMinimum());
    ASSERT_FLOAT_EQ(30.0f, rate->GetMaximum());
    auto* rule = Make<Game::RateBehaviour>("Rate");
    rule->period = 1;
    rule->Init(controller);
    rate->SetLevel(12.0f);
    rule->Execute();
    EXPECT_FLOAT_EQ(20.0f, rate->GetLevel());
    rule->targetFraction = 1.0f;
    rule->Execute();
    EXPECT_FLOAT_EQ(30.0f, rate->GetLevel());
    {
        Game::RateBehaviour* copy = rule->CreateFor(controller);
        EXPECT_EQ(1, copy->period);
        EXPECT_EQ(1.0f, copy->targetFraction);
        EXPECT_EQ(b, copy->GetNation());
    }
}

// Cash above a tenth of the economy pays debt: a fifth of the economy when the month's cash balance is
// not positive, never more than lies above the reserve nor more than the debt.
TEST_F(PeriodicRulesTest, ReserveSpendingKeepsTheReserveBackFromTheDebt)
{
    Game::NationStateSet* set = b->GetStateSet();
    auto* economy = Game::EconomyModule::Of(set->GetEconomyModule());
    auto* cash = Game::TreasuryModule::Of(set->GetTreasury());
    auto* debt = Game::DebtModule::Of(set->GetDebt());
    auto* rule = Make<Game::ReserveSpendingBehaviour>("Reserve");
    rule->intervalDays = 1;
    rule->Init(controller);
    economy->SetValue(1000);
    ASSERT_EQ(1000, economy->GetValue());
    const struct
    {
        int32_t cash;
        int32_t debt;
        int32_t paid;
    } cases[] = {
        {100, 500, 0},   // at the reserve
        {90, 500, 0},    // below it
        {150, 500, 50},  // what lies above the reserve
        {900, 500, 200}, // a fifth of the economy
        {900, 30, 30},   // the debt
        {900, 0, 0},     // no debt: nothing
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.cash) + " cash, " + std::to_string(test.debt) + " debt");
        debt->SetValue(test.debt);
        cash->SetValue(test.cash);
        ASSERT_LE(int64_t{cash->GetIncome(nullptr)} - cash->GetExpenses(nullptr), 0) << "the case assumes no income";
        rule->Execute();
        EXPECT_EQ(test.debt - test.paid, debt->GetValue());
        EXPECT_EQ(test.cash - test.paid, cash->GetValue());
    }
    EXPECT_EQ(0, rule->LimitToReserve(-5));
}

TEST_F(PeriodicRulesTest, ARuleActsAtMostOnceADayWhateverItsInterval)
{
    const struct
    {
        int32_t interval;
        int32_t day;
        bool due;
    } cases[] = {
        {0, 0, true}, {1, 5, true}, {-3, 5, true}, {3, 6, true}, {0, 7, true}, {3, 7, false}, {30, 31, false},
    };
    // In day order: the clock only moves on.
    for (const auto& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.interval) + " on day " + std::to_string(test.day));
        while (clock->GetDay() < test.day)
            clock->AdvanceDay();
        ASSERT_EQ(test.day, clock->GetDay());
        EXPECT_EQ(test.due, Game::NationRule::IsDueEvery(clock, test.interval));
    }
    EXPECT_FALSE(Game::NationRule::IsDueEvery(nullptr, 1));
}

// A nation at its last level (no next level item) starts none.
TEST_F(PeriodicRulesTest, ANationAtItsLastLevelStartsNoLevelItem)
{
    auto* rule = Make<Game::LevelUpBehaviour>("LevelUp");
    rule->intervalDays = 1;
    rule->Init(controller);
    ASSERT_EQ(nullptr, b->GetStateSet()->GetNextLevelItem());
    const int32_t level = b->GetStateSet()->GetLevel();
    rule->Execute();
    EXPECT_EQ(level, b->GetStateSet()->GetLevel());
    EXPECT_EQ(nullptr, rule->GetPlanner()) << "no planner among the controller's rules";
}
} // namespace periodicrulestests

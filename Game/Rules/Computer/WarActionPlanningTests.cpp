// The two computer rules of war actions on a fighting front between n0 and n2: the planner acts per
// category threshold (a category outside 0..2 only below -1), tries the wars in the nation's list order,
// honours the conditions, the weights and the bloc-leaders switch; the points income tops the stock up
// toward its goal and no further.

#include <gtest/gtest.h>

#include "Game/Diplomacy/Wars/Actions/ConditionList.h"
#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/Diplomacy/Wars/Actions/WarActionKinds.h"
#include "Game/Diplomacy/Wars/Actions/WarActionState.h"
#include "Game/Diplomacy/Wars/WarTestSupport.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/ArmySettings.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Computer/WarActionPlanner.h"
#include "Game/Rules/Computer/WarPointsIncome.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Random.h"

namespace waractionplanningtests
{
using Game::ArmyModule;
using Game::ConditionList;
using Game::ConditionToken;
using Game::War;
using Game::WarFront;

// A flat line: both end keys carry the same value, so evaluating it anywhere between minus and
// plus one million gives that value. A test can thus fix a weight without caring about the actual
// amount or front strength.
VantoEngine::AnimationCurve* Constant(float value)
{
    return VantoEngine::AnimationCurve::Linear(-1.0e6f, value, 1.0e6f, value);
}

// A one-leaf list of the category: "(T)" or "(F)".
ConditionList* Holding(int32_t category, bool holds)
{
    ConditionList* list = ConditionList::New(category);
    list->tokens->Add(ConditionToken::New(ConditionToken::kOpen, 0, 0.0f, false, 0));
    // The operand lies so far below any ordinary kind-5 value that the nation's real value does
    // not matter; only the code 3 or 4 decides whether the leaf holds.
    list->tokens->Add(ConditionToken::New(ConditionToken::kKind5Value, holds ? 3 : 4, -1.0e9f, false, 0));
    list->tokens->Add(ConditionToken::New(ConditionToken::kClose, 0, 0.0f, false, 0));
    return list;
}

// A war world of three nations in which the planner under test acts for N(0). All the armies share
// one settings object, so an action or condition list that a test adds applies to each nation, and
// the tests observe the planner only through N(0)'s pending action.
class WarActionPlanningTest : public wartests::WarTest
{
protected:
    void SetUp() override
    {
        WarTest::SetUp();
        MakeWarWorld(3);
        settings = Game::ArmySettings::New();
        action = Game::UnitLossAction::New();
        // One flat curve of 1 for each category, so the action weighs the same whichever category
        // a test selects, until the test replaces a curve.
        action->weightByAmount0 = Constant(1.0f);
        action->weightByAmount1 = Constant(1.0f);
        action->weightByAmount2 = Constant(1.0f);
        settings->warActions->Add(action);
        for (Game::Nation* nation : registry->GetNations())
        {
            Army(nation)->settings = settings;
            Army(nation)->SetActive(true);
        }
        front = FightingFront(war);
        // The nations' categories are their stage records'.
        stages = static_cast<Game::NationStageTable*>(
            MakePrefab(Game::NationStageTable::StaticClass(), "Stages").GetInstance());
        for (int32_t i = 0; i < 3; ++i)
            stages->stages->Add(Game::NationStage::New(Game::NationStage::kAdvanceFirstEvent));
        // This fills the aggregate by position, so the entries must stay in its declared order.
        // Modules find the session's parts through it, which is why it is set before the
        // controller and the planner are made.
        Game::SetSessionlessModuleWorld(
            {stages, nullptr, registry, nullptr, nullptr, relations, blocs, wars, nullptr, 0, nullptr});
        // A fixed seed makes the planner's rolls the same on every run.
        VantoEngine::Random::InitState(11);
        controller = static_cast<Game::NationController*>(
            Make(Game::NationController::StaticClass(), true, "Controller").GetInstance());
        // The nation has to be set before the planner's Init, which takes the clock, the kind-4
        // module and the army from its owner.
        controller->SetNation(N(0));
        planner = static_cast<Game::WarActionPlanner*>(
            Make(Game::WarActionPlanner::StaticClass(), true, "Planner").GetInstance());
        planner->intervalDays = -1; // every day
        planner->Init(controller);
        Army(N(0))->SetUnitCount(50);
        SetKind4(0);
    }

    void TearDown() override
    {
        // The module world still points at this test's registry, wars and blocs, so it is emptied
        // before the base fixture takes its own part down.
        Game::SetSessionlessModuleWorld({});
        WarTest::TearDown();
    }

    static ArmyModule* Army(Game::Nation* nation) { return ArmyModule::Of(nation->GetKind24Module()); }
    void SetKind4(int32_t value) { Game::IntValueModule::Of(N(0)->GetKind4Module())->SetValue(value); }
    Game::WarAction* Pending() { return Army(N(0))->GetPendingAction(); }
    void SetCategory(int32_t category)
    {
        // The category is stored in the stage record and not in the nation, so any other nation
        // that resolves to the same record changes with it. A failing ASSERT here leaves only this
        // helper; the calling test goes on.
        Game::NationStage* stage = N(0)->GetIndexedRecord();
        ASSERT_NE(nullptr, stage);
        stage->category = category;
    }

    Game::NationStageTable* stages = nullptr;
    Game::ArmySettings* settings = nullptr;
    Game::UnitLossAction* action = nullptr;
    War* war = nullptr;
    WarFront* front = nullptr;
    Game::NationController* controller = nullptr;
    Game::WarActionPlanner* planner = nullptr;
};

// The kind-4 value never goes below 0, so a category outside 0..2 (threshold -1) never acts.
TEST_F(WarActionPlanningTest, ThePlannerActsBelowItsCategorysThreshold)
{
    // Three different thresholds, so a mix-up between categories shows. Each is tried on both
    // sides of its edge: the comparison is strict, so with threshold 10 a value of 9 acts and 10
    // does not.
    planner->threshold0 = 10;
    planner->threshold1 = 3;
    planner->threshold2 = 1;
    const struct
    {
        int32_t category;
        int32_t kind4;
        bool acts;
    } cases[] = {{0, 9, true}, {0, 10, false}, {1, 2, true},  {1, 3, false},
                 {2, 0, true}, {2, 1, false},  {7, 0, false}, {-3, 0, false}};
    for (const auto& c : cases)
    {
        SetCategory(c.category);
        SetKind4(c.kind4);
        // Each case starts with no pending action and a refilled stock, so an action started by an
        // earlier case can neither pass for this one's result nor keep the planner from acting.
        Army(N(0))->ClearPendingAction();
        Army(N(0))->SetUnitCount(50);
        planner->OnDay();
        EXPECT_EQ(c.acts, Pending() != nullptr) << c.category << " " << c.kind4;
    }
    EXPECT_EQ(-1, planner->GetThreshold(3));
}

// With the amount curve at 1 and a weight factor of 1 the weight reaches the top of the roll, and
// with the curve at 0 it never beats it. Twenty repeats make a lucky pass unlikely in either half.
TEST_F(WarActionPlanningTest, AWeightOfOneAlwaysPassesTheRollAndZeroNever)
{
    SetCategory(0);
    for (int i = 0; i < 20; ++i)
    {
        Army(N(0))->ClearPendingAction();
        Army(N(0))->SetUnitCount(50);
        planner->OnDay();
        ASSERT_NE(nullptr, Pending()) << i;
    }
    Army(N(0))->ClearPendingAction();
    Game::WarActionState* state = Army(N(0))->GetWarState(war);
    // The curve is replaced on the action taken from the war's state, which is where the planner
    // gets the actions it weighs.
    state->GetActions()[0]->weightByAmount0 = Constant(0.0f);
    for (int i = 0; i < 20; ++i)
        planner->OnDay();
    EXPECT_EQ(nullptr, Pending());
    // The front weight alone can carry it.
    state->GetActions()[0]->weightByFrontStrength = Constant(1.0f);
    planner->OnDay();
    EXPECT_NE(nullptr, Pending());
}

TEST_F(WarActionPlanningTest, TheEarlierWarInTheNationsListIsTriedFirstAndFailingConditionsSkipAWar)
{
    War* second = wars->StartWar(N(0), N(1), false, true);
    WarFront* link = second->CreateLink(0);
    link->Start();
    // The new front must leave mobilisation before the test goes on. The loop has no limit of its
    // own and relies on the passing days to change the state.
    while (link->GetState() == Game::FrontState::Mobilising)
        NextDay();
    // Checked fatally because the code below indexes the second war directly.
    ASSERT_EQ(2u, N(0)->GetWars().size());
    SetCategory(0);
    planner->OnDay();
    ASSERT_NE(nullptr, Pending());
    EXPECT_EQ(N(0)->GetWars()[0], Pending()->GetWar());
    // A condition that fails in the first war (its balance is not even) leaves the other war.
    Army(N(0))->ClearPendingAction();
    Army(N(0))->SetUnitCount(50);
    // The list holds only for a balance of 0. The first war is set to 30 below and fails it, while
    // the second stays at 0 and passes.
    ConditionList* even = ConditionList::New(0);
    even->tokens->Add(ConditionToken::New(ConditionToken::kOpen, 0, 0.0f, false, 0));
    even->tokens->Add(ConditionToken::New(ConditionToken::kWarBalance, 0, 0.0f, false, 0));
    even->tokens->Add(ConditionToken::New(ConditionToken::kClose, 0, 0.0f, false, 0));
    settings->conditionLists->Add(even);
    // The records from the first run were made before the condition list was added. Clearing them
    // makes the planner work from fresh ones that take the list into account.
    Army(N(0))->warRecords.Clear();
    War* first = N(0)->GetWars()[0];
    first->GetLink()->SetBalance(30);
    ASSERT_EQ(0, N(0)->GetWars()[1]->GetLink()->GetBalance());
    planner->OnDay();
    ASSERT_NE(nullptr, Pending());
    EXPECT_EQ(N(0)->GetWars()[1], Pending()->GetWar());
    EXPECT_FALSE(Army(N(0))->GetWarState(first)->ConditionsHold());
}

TEST_F(WarActionPlanningTest, OnlyTheFirstConditionListOfACategoryIsUsed)
{
    SetCategory(1);
    // Two lists for category 1 that disagree, plus a failing one for category 0. If the second
    // list were used, or the two were combined, the state would not hold for category 1.
    settings->conditionLists->Add(Holding(1, true));
    settings->conditionLists->Add(Holding(1, false));
    settings->conditionLists->Add(Holding(0, false));
    Game::WarActionState* state = Army(N(0))->GetWarState(war);
    ASSERT_NE(nullptr, state->GetCurrentList());
    EXPECT_EQ(1, state->GetCurrentList()->category);
    EXPECT_TRUE(state->ConditionsHold());
    SetCategory(0);
    // The category changed under an existing state, so the conditions are evaluated anew here
    // instead of reading the earlier result through ConditionsHold.
    EXPECT_FALSE(state->EvaluateConditions());
    SetCategory(2);
    EXPECT_TRUE(state->EvaluateConditions()) << "no list for the category";
    EXPECT_EQ(nullptr, state->GetCurrentList());
}

TEST_F(WarActionPlanningTest, BlocLeadersOnlyKeepsAMemberFromActing)
{
    SetCategory(0);
    planner->blocLeadersOnly = true;
    planner->OnDay();
    EXPECT_NE(nullptr, Pending()) << "outside every bloc";
    Army(N(0))->ClearPendingAction();
    // The first index is the leader, so N(1) leads and N(0), the planner's nation, is a plain
    // member.
    MakeBloc({1, 0});
    planner->OnDay();
    EXPECT_EQ(nullptr, Pending()) << "a member, not the leader";
    planner->blocLeadersOnly = false;
    planner->OnDay();
    EXPECT_NE(nullptr, Pending());
}

TEST_F(WarActionPlanningTest, CopiesCarryTheDesignerSettingsToTheirOwner)
{
    planner->threshold1 = 4;
    planner->weightFactor = 2.5f;
    planner->blocLeadersOnly = true;
    Game::WarActionPlanner* copy = planner->CreateFor(controller);
    ASSERT_NE(nullptr, copy);
    // The copy must be a separate object, while its nation and kind show that it was also tied to
    // the owner and not merely given the settings.
    EXPECT_NE(planner, copy);
    EXPECT_EQ(4, copy->threshold1);
    EXPECT_FLOAT_EQ(2.5f, copy->weightFactor);
    EXPECT_TRUE(copy->blocLeadersOnly);
    EXPECT_EQ(N(0), copy->GetNation());
    EXPECT_EQ(Game::WarActionPlanner::kKind, copy->GetKind());
    Game::WarPointsIncome income;
    income.flatPoints = 9;
    Game::WarPointsIncome* incomeCopy = income.CreateFor(controller);
    EXPECT_EQ(9, incomeCopy->flatPoints);
    EXPECT_EQ(Game::WarPointsIncome::kKind, incomeCopy->GetKind());
}

TEST_F(WarActionPlanningTest, PointsIncomeTopsUpTowardItsGoalAndNoFurther)
{
    auto* income =
        static_cast<Game::WarPointsIncome*>(Make(Game::WarPointsIncome::StaticClass(), true, "Income").GetInstance());
    // As with the planner, -1 lets the rule act on whatever day the test calls it.
    income->intervalDays = -1;
    income->Init(controller);
    ArmyModule* army = Army(N(0));
    army->unitBudget = 1;
    army->orderDays = 5;
    auto* budget = Game::BudgetModule::Of(N(0)->GetStateSet()->GetBudget());
    budget->fixedAmount = 1000;
    budget->Recalculate();
    Game::EconomyModule::Of(N(0)->GetStateSet()->GetEconomyModule())->SetValue(5000);
    // Goal: round(0.001 x 5000) + 2 = 7.
    const struct
    {
        int32_t points;
        int32_t ordered; // 0: no order
    } cases[] = {{3, 4}, {7, 0}, {9, 0}, {0, 7}};
    // The order is the goal less the stock: 7 - 3 = 4 and 7 - 0 = 7. At 7 or above nothing is
    // missing, so a stock of 9 gives no order and no negative one.
    for (const auto& c : cases)
    {
        // The orders are emptied for each case, so the size check counts only what this call
        // added.
        army->orders.clear();
        army->SetUnitCount(c.points);
        income->OnDay();
        if (c.ordered == 0)
        {
            EXPECT_TRUE(army->orders.empty()) << c.points;
            continue;
        }
        ASSERT_EQ(1u, army->orders.size()) << c.points;
        EXPECT_EQ(c.ordered, army->orders[0]->units) << c.points;
    }
    army->orders.clear();
    // An empty stock would otherwise bring an order of 7, as the last case showed, so the block
    // alone explains the empty list.
    army->SetUnitCount(0);
    army->SetBlocked(true);
    income->OnDay();
    EXPECT_TRUE(army->orders.empty()) << "a blocked army orders nothing";
}
TEST_F(WarActionPlanningTest, GrowthRoundsTheEconomysShareHalfToEvenAndActsOnlyOnTheThirtiethDay)
{
    auto* income =
        static_cast<Game::WarPointsIncome*>(Make(Game::WarPointsIncome::StaticClass(), true, "Growth").GetInstance());
    // The interval keeps its default here, unlike in the test above, so the rule acts only when
    // the clock reports a thirtieth day.
    income->Init(controller);
    ArmyModule* army = Army(N(0));
    army->unitBudget = 1;
    auto* budget = Game::BudgetModule::Of(N(0)->GetStateSet()->GetBudget());
    budget->fixedAmount = 1000;
    budget->Recalculate();
    auto* economy = Game::EconomyModule::Of(N(0)->GetStateSet()->GetEconomyModule());
    while (!warClock->IsEveryNthDay(30))
        NextDay();
    // 2.5 rounds to 2 and 3.5 to 4, each plus the margin of 2.
    for (const auto& [value, goal] : {std::pair{2500, 4}, std::pair{3500, 6}})
    {
        // The first row is the telling one: rounding half up would turn 2.5 into 3 and the goal
        // into 5, whereas 3.5 gives 4 and a goal of 6 under either rule.
        army->orders.clear();
        army->SetUnitCount(0);
        economy->SetValue(value);
        income->OnDay();
        ASSERT_EQ(1u, army->orders.size()) << value;
        EXPECT_EQ(goal, army->orders[0]->units) << value;
    }
    army->orders.clear();
    NextDay();
    income->OnDay();
    EXPECT_TRUE(army->orders.empty()) << "the day after";
    // Moves on to the next thirtieth day, so that the army being inactive, and not the date, is
    // what stops the order.
    while (!warClock->IsEveryNthDay(30))
        NextDay();
    army->SetActive(false);
    income->OnDay();
    EXPECT_TRUE(army->orders.empty()) << "an inactive army is left alone";
}
} // namespace waractionplanningtests

// The item planner of computer nation "b" over three items: a healthy points balance starts the first
// affordable candidate, a poor one gives up the last taken, no income is never a healthy ratio, an item
// too dear ends the walk while a missing one does not, an unfinished predecessor is pulled forward, a
// unique item someone else holds leaves the lists, and the level-up rule picks the pair.

#include <gtest/gtest.h>

#include <cmath>

#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Computer/ItemPlanner.h"
#include "Game/Rules/Computer/LevelUpBehaviour.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Computer/NationRuleState.h"
#include "Game/Rules/Items/ItemTestSupport.h"

namespace itemplannertests
{
using Game::ItemPlanner;
using Game::ItemPlannerCandidate;
using nationtestsupport::Text;

class ItemPlannerTest : public itemtestsupport::ItemWorldTest
{
protected:
    void SetUp() override
    {
        ItemWorldTest::SetUp();
        Game::ItemNode* roads = Node("roads", 30);
        roads->fixedResourceCost = 10;
        Child(roads, Node("railways", 30));
        Game::ItemNode* palace = Node("palace", 30);
        palace->fixedResourceCost = 1000000;
        Game::ItemNode* charter = Node("charter", 30);
        charter->unique = true;
        Category({roads, palace, Node("census", 30), charter});
        Build();
        controller = static_cast<Game::NationController*>(
            MakeBehaviour(Game::NationController::StaticClass(), "Controller").GetInstance());
        controller->SetNation(b);
        planner = static_cast<ItemPlanner*>(MakeBehaviour(ItemPlanner::StaticClass(), "Planner").GetInstance());
        Treasury(b)->SetValue(500);
        Primary(b)->SetValue(500);
        // Cash to spare each month: the items' upkeep stays below it.
        Game::TreasuryModule::Of(b->GetStateSet()->GetTreasury())->upkeepReduction = 1000;
        // The candidates' class flags read the nation's class.
        b->GetIndexedRecord()->category = 1;
    }

    // The primary module's month: the income and expenses the planner compares.
    void SetBalance(int32_t income, int32_t expenses)
    {
        Game::PrimaryModule* primary = Game::PrimaryModule::Of(b->GetPrimaryModule());
        primary->extraIncome = 0;
        primary->extraIncome = income - primary->ComputeIncome(nullptr);
        primary->expenseRelief += primary->ComputeExpenses(nullptr) - expenses;
        ASSERT_EQ(income, primary->ComputeIncome(nullptr));
        ASSERT_EQ(expenses, primary->ComputeExpenses(nullptr));
    }

    void Candidates(std::initializer_list<const char*> keys)
    {
        for (const char* key : keys)
            planner->candidates1->Add(ItemPlannerCandidate::New(Text(key)));
        planner->interval = 1;
        planner->Init(controller);
    }

    std::vector<std::string> Keys(ItemPlanner::CandidateList* list) const
    {
        std::vector<std::string> keys;
        for (int32_t i = 0; i < list->Count(); ++i)
            keys.push_back(nationtestsupport::Utf8((*list)[i]->key));
        return keys;
    }

    // Started: its order is under way (the item runs once the order's preparation ends).
    bool Started(const char* key) { return Item(moduleB, key)->GetOperation() != nullptr; }

    Game::NationController* controller = nullptr;
    ItemPlanner* planner = nullptr;
};

TEST_F(ItemPlannerTest, AGoodRatioStartsTheFirstAffordableCandidate)
{
    SetBalance(100, 50);
    Candidates({"roads", "census"});
    planner->Step();
    EXPECT_EQ(50, planner->GetLastNet());
    EXPECT_FLOAT_EQ(0.5f, planner->GetLastRatio());
    EXPECT_TRUE(Started("roads"));
    EXPECT_FALSE(Started("census")) << "one a step";
    EXPECT_EQ(std::vector<std::string>{"roads"}, Keys(planner->GetCurrentTaken()));
    EXPECT_EQ(490, Treasury(b)->GetValue()) << "its cost paid";
    // The next step passes the taken candidate over.
    planner->Step();
    EXPECT_TRUE(Started("census"));
}

// Ratios at, above and below the good one, and nets at and above the low one.
TEST_F(ItemPlannerTest, TheBalanceDecidesBetweenStartingRevokingAndWaiting)
{
    const struct
    {
        int32_t income;
        int32_t expenses;
        bool starts;
        bool revokes;
    } cases[] = {
        {100, 80, true, false},  // ratio 0.2: good
        {100, 81, false, false}, // ratio 0.19, net 19
        {10, 8, false, true},    // net 2: low
        {10, 7, true, false},    // net 3, ratio 0.3
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.income) + " - " + std::to_string(test.expenses));
        moduleB = Rebuild(b);
        planner = static_cast<ItemPlanner*>(MakeBehaviour(ItemPlanner::StaticClass(), "Planner").GetInstance());
        SetBalance(test.income, test.expenses);
        Candidates({"census", "roads"});
        moduleB->AddEntry(Text("census"));
        planner->CollectTaken();
        ASSERT_EQ(std::vector<std::string>{"census"}, Keys(planner->GetCurrentTaken()));
        planner->Step();
        EXPECT_EQ(test.starts, Started("roads"));
        EXPECT_EQ(test.revokes, planner->GetCurrentTaken()->Count() == 0);
        EXPECT_EQ(test.revokes, Started("census")) << "the revocation's order";
    }
}

// Without income the ratio is 0, never good and never infinite or undefined; the net (at most 2) gives
// up the last taken item.
TEST_F(ItemPlannerTest, NoIncomeGivesARatioOfZeroAndTheLowNetRevokes)
{
    for (int32_t expenses : {0, 5})
    {
        SCOPED_TRACE(expenses);
        moduleB = Rebuild(b);
        planner = static_cast<ItemPlanner*>(MakeBehaviour(ItemPlanner::StaticClass(), "Planner").GetInstance());
        SetBalance(0, expenses);
        Candidates({"census", "roads"});
        moduleB->AddEntry(Text("census"));
        planner->CollectTaken();
        planner->Step();
        EXPECT_EQ(0.0f, planner->GetLastRatio());
        EXPECT_EQ(-expenses, planner->GetLastNet());
        EXPECT_EQ(0, planner->GetCurrentTaken()->Count()) << "revoked";
        EXPECT_FALSE(Started("roads"));
    }
}

TEST_F(ItemPlannerTest, AMissingItemLetsTheWalkGoOnAndADearOneEndsIt)
{
    SetBalance(100, 0);
    Candidates({"nothing", "palace", "census"});
    planner->Step();
    EXPECT_FALSE(Started("palace"));
    EXPECT_FALSE(Started("census")) << "the dear one ends it";
    EXPECT_EQ(0, planner->GetCurrentTaken()->Count());
}

// "railways" waits for "roads": the step that cannot start it pulls "roads" into its place, and the
// next step starts "roads".
TEST_F(ItemPlannerTest, AnUnfinishedPredecessorIsPulledToTheCandidatesPlace)
{
    SetBalance(100, 0);
    Candidates({"census", "railways"});
    (*planner->candidates1)[1]->forClass0 = false;
    (*planner->candidates1)[1]->forClass2 = false;
    moduleB->AddEntry(Text("census"));
    planner->CollectTaken();
    planner->Step();
    EXPECT_EQ((std::vector<std::string>{"census", "roads", "railways"}), Keys(planner->candidates1));
    const ItemPlannerCandidate* inserted = (*planner->candidates1)[1];
    EXPECT_TRUE(inserted->forClass0) << "the class flags are the triggering candidate's second flag";
    EXPECT_TRUE(inserted->forClass2);
    EXPECT_FALSE(Started("roads"));
    planner->Step();
    EXPECT_TRUE(Started("roads"));
}

// "charter" is a unique item "a" holds: the step that finds it taken walks on, and the next step drops it
// from the lists. A save taken between the two holds the lists as that step leaves them, so the planner
// loaded from it steps on as the one that carried on.
TEST_F(ItemPlannerTest, ACandidateFoundTakenLeavesTheListsAtTheNextStepAfterALoadToo)
{
    SetBalance(100, 0);
    Candidates({"charter", "palace"});
    moduleA->AddEntry(Text("charter"));
    ASSERT_FALSE(Item(moduleB, "charter")->IsUniqueFree());
    planner->Step();
    ASSERT_EQ((std::vector<std::string>{"charter", "palace"}), Keys(planner->candidates1)) << "until the next step";
    Game::NationRuleState* saved = Game::NationRuleState::New(ItemPlanner::kKind);
    planner->SaveState(*saved);
    EXPECT_EQ(std::vector<std::string>{"palace"}, Keys(saved->candidateLists[0]));
    ItemPlanner* loaded = planner->CreateFor(controller);
    loaded->RestoreState(*saved);
    planner->Step();
    loaded->Step();
    EXPECT_EQ(std::vector<std::string>{"palace"}, Keys(planner->candidates1));
    EXPECT_EQ(Keys(planner->candidates1), Keys(loaded->candidates1));
    EXPECT_EQ(Keys(planner->taken1), Keys(loaded->taken1));
}

// The copies a template makes have their own lists: one nation's promotions leave the template's alone.
TEST_F(ItemPlannerTest, ACopyOrdersItsOwnCandidateLists)
{
    planner->candidates1->Add(ItemPlannerCandidate::New(Text("railways")));
    planner->interval = 1;
    planner->goodRatio = 0.5f;
    ItemPlanner* copy = planner->CreateFor(controller);
    EXPECT_EQ(1, copy->interval);
    EXPECT_EQ(0.5f, copy->goodRatio);
    EXPECT_NE(planner->candidates1, copy->candidates1);
    EXPECT_EQ((*planner->candidates1)[0], (*copy->candidates1)[0]);
    SetBalance(100, 0);
    copy->Step();
    EXPECT_EQ((std::vector<std::string>{"roads", "railways"}), Keys(copy->candidates1));
    EXPECT_EQ(std::vector<std::string>{"railways"}, Keys(planner->candidates1));
}

// The level-up rule points the planner at the pair that fits the next level's entry; without an entry
// neither is met: the second pair.
TEST_F(ItemPlannerTest, TheLevelUpRuleSelectsThePlannersPair)
{
    controller->GetFirstRules().push_back(planner);
    Candidates({"roads"});
    auto* levelUp = static_cast<Game::LevelUpBehaviour*>(
        MakeBehaviour(Game::LevelUpBehaviour::StaticClass(), "LevelUp").GetInstance());
    levelUp->Init(controller);
    EXPECT_EQ(planner, levelUp->GetPlanner());
    EXPECT_FALSE(levelUp->UpdatePlanner());
    EXPECT_EQ(planner->candidates2, planner->GetCurrentCandidates());
    EXPECT_EQ(planner->taken2, planner->GetCurrentTaken());
}
} // namespace itemplannertests

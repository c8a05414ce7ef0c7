// The points and the budget: the points income and expenses of the month, and the free budget with
// the level it affords.

#include <gtest/gtest.h>

#include <utility>

#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Modules/ValueBreakdown.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"

namespace primarybudgetmoduletests
{
using namespace nationtestsupport;
using Game::BudgetModule;
using Game::Nation;
using Game::PrimaryModule;

// Sets up a small world with a clock and a cycle manager holding one entry, whose rates and cost
// the tests change through the level pointer. SetUp leaves both nations null, so a test must call
// MakeWorld before using a or b. That split lets the clock and the cycle manager exist before any
// nation finishes its set-up. Nation a, with three provinces, serves the cases that need land, and
// b shows the same sums without any.
class PrimaryBudgetModuleTest : public NationWorldTest
{
protected:
    void SetUp() override
    {
        NationWorldTest::SetUp();
        MakeClock(); // the nations' set-up joins its daily group
        cycle = static_cast<Game::WorldCycleManager*>(
            MakeBehaviour(Game::WorldCycleManager::StaticClass(), "Cycle").GetInstance());
        level = Game::KeyedEntry::New("level0", 0);
        cycle->entries->Add(level);
    }

    // "a" owns p1..p3, "b" owns nothing; the world cycle manager's income settings: scale 0.5, fixed 7, the curve
    // 0..10 over 0..1 read at 0.01 x the growth value.
    void MakeWorld()
    {
        BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}});
        MakeNations({{"a", {"p1", "p2", "p3"}, ""}, {"b", {}, ""}});
        a = NationOf("a");
        b = NationOf("b");
        a->FinishSetUp(true);
        b->FinishSetUp(true);
        cycle->incomeScale = 0.5f;
        cycle->fixedIncome = 7;
        cycle->incomeCurveFactor = 0.01f;
        // A straight line makes expected values easy to work out: growth 50 times 0.01 reads the
        // curve at 0.5, which gives 5.
        cycle->incomeCurve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f);
    }

    static PrimaryModule* PrimaryOf(Nation* nation) { return PrimaryModule::Of(nation->GetPrimaryModule()); }
    static BudgetModule* BudgetOf(Nation* nation) { return BudgetModule::Of(nation->GetStateSet()->GetBudget()); }

    Game::WorldCycleManager* cycle = nullptr;
    Game::KeyedEntry* level = nullptr;
    Nation* a = nullptr;
    Nation* b = nullptr;
};

// Follows the income formula from its parts to the total. If the provinces' base economies summed
// to 90, the levels' share would be 0.3 x 90 = 27 and the curve's 5. Half of 122 is 61, and the
// fixed 7 and extra 2 join after scaling, giving 70.
TEST_F(PrimaryBudgetModuleTest, TheIncomeScalesTheProvincesTheLevelsShareAndTheCurvesShare)
{
    MakeWorld();
    PrimaryModule* primary = PrimaryOf(a);
    ASSERT_NE(nullptr, primary) << "kind 2 is the primary module";
    int32_t amounts = 0;
    // The expected sum is taken from the provinces themselves, so the test does not depend on the
    // economy numbers the map builder gives them.
    for (const Game::Province* province : a->GetProvinces())
        amounts += province->GetInfo()->baseEconomy;
    ASSERT_GT(amounts, 0);
    Game::IntValueModule::Of(a->GetKind3Module())->SetValue(50); // the curve at 0.5: 5
    level->incomeRate = 0.1f;
    level->secondIncomeRate = 0.2f;
    primary->extraIncome = 2;

    // The levels' share is rounded on its own before it enters the scaled sum. Rounding just once
    // at the end could differ by 1.
    const int32_t d = VantoEngine::Mathf::RoundToInt(0.3f * static_cast<float>(amounts));
    Game::ValueBreakdown breakdown;
    const int32_t income = primary->ComputeIncome(&breakdown);
    EXPECT_EQ(Nation::RoundHalfUp(0.5f * static_cast<float>(amounts + d + 5)) + 7 + 2, income);
    EXPECT_FLOAT_EQ(0.3f, a->GetIncomeRate()) << "both rates while the level is not afforded and met";
    EXPECT_EQ(7.0f, breakdown.lines[6]);
    EXPECT_EQ(static_cast<float>(Nation::RoundHalfUp(0.5f * 5.0f)), breakdown.lines[2]);
    EXPECT_EQ(2.0f, breakdown.lines[7]);

    a->GetStateSet()->SetAffordsCurrentEntry(true);
    a->GetStateSet()->SetMeetsCurrentEntry(true);
    // The nation's income rate is refreshed by ComputeIncome, so each change of a flag needs
    // another call before the rate is checked. The null breakdown shows that the line-by-line
    // report is optional.
    primary->ComputeIncome(nullptr);
    EXPECT_FLOAT_EQ(0.1f, a->GetIncomeRate()) << "afforded and met: the second rate is skipped";
    a->GetStateSet()->SetMeetsCurrentEntry(false);
    primary->ComputeIncome(nullptr);
    EXPECT_FLOAT_EQ(0.3f, a->GetIncomeRate()) << "one flag alone keeps it";

    Game::IntValueModule::Of(b->GetKind3Module())->SetValue(50);
    EXPECT_EQ(Nation::RoundHalfUp(0.5f * 5.0f) + 7, PrimaryOf(b)->ComputeIncome(nullptr))
        << "without provinces only the curve's share and the fixed income";
}

// Uses b, which has no provinces and no growth value set, so its income is the fixed 7 alone.
// Expenses are 10 units less a relief of 3, also 7, and the value of 100 comes out of the month
// unchanged.
TEST_F(PrimaryBudgetModuleTest, TheMonthAddsTheIncomeLessTheUnitsNotRelieved)
{
    MakeWorld();
    PrimaryModule* primary = PrimaryOf(b);
    b->GetStateSet()->SetSecondaryUnits(10);
    primary->expenseRelief = 3;
    Game::ValueBreakdown breakdown;
    EXPECT_EQ(7, primary->ComputeExpenses(&breakdown));
    // The breakdown shows an expense with its sign turned, while ComputeExpenses returns it as a
    // positive number.
    EXPECT_EQ(-7.0f, breakdown.lines[3]);
    EXPECT_TRUE(breakdown.written[4]);
    EXPECT_TRUE(breakdown.written[5]);

    primary->SetValue(100);
    b->ApplyIncome();
    EXPECT_EQ(100 + 7 - 7, primary->GetValue()) << "fixed income 7 less 7 units";

    // The fixed rate is set to 0.75 in both checks, so the leader rate alone decides the result: 0
    // switches the effective rate off, and 0.5 lets 0.75 through without scaling it.
    primary->leaderRate = 0.0f;
    primary->fixedLeaderRate = 0.75f;
    EXPECT_EQ(0.0f, primary->GetEffectiveFixedRate()) << "a leader rate of 0 saves 0";
    primary->leaderRate = 0.5f;
    EXPECT_EQ(0.75f, primary->GetEffectiveFixedRate());
}

// The numbers run 100 x (1.5 + 0.25) = 175, plus the fixed 5 = 180 in total, less 30 committed =
// 150 free. The later checks build on this state, so their order matters.
TEST_F(PrimaryBudgetModuleTest, TheFreeBudgetIsTheTotalLessEveryCommitmentAndMayBeNegative)
{
    MakeWorld();
    BudgetModule* budget = BudgetOf(a);
    ASSERT_NE(nullptr, budget) << "the state set's kind-9 slot holds the budget";
    budget->SetValue(100);
    budget->rate = 1.5f;
    budget->bonusRate = 0.25f;
    budget->fixedAmount = 5;
    budget->AddActionCommitment(30);
    budget->Recalculate();
    EXPECT_EQ(175.0f, budget->baseIncome);
    EXPECT_EQ(180, budget->GetTotal());
    EXPECT_EQ(30, budget->actionCommitted) << "the actions' commitment";
    EXPECT_EQ(150, budget->GetFree());
    EXPECT_EQ(-30.0f, (*budget->stats)[5]->value) << "a commitment is shown negated";

    budget->memberContributions = 40;
    EXPECT_EQ(180, budget->GetTotal()) << "a member rate of 0 hides the contributions";

    struct Case
    {
        int32_t committed;
        float cost;
        bool affords;
    };
    // Each case holds an extra commitment, a cost and the expected answer. With 150 free, a cost
    // of 150.9 still passes and 151 does not, so the fraction of a cost is ignored. With 0 free a
    // cost of 0 passes, but at -50 even a zero cost fails.
    for (const Case& c : {Case{0, 150.0f, true}, Case{0, 150.9f, true}, Case{0, 151.0f, false}, Case{150, 0.0f, true},
                          Case{200, 0.0f, false}, Case{200, 0.5f, false}})
    {
        // Commitments accumulate, so each step adds the difference that brings the sum to the
        // case's number plus the first 30. Going from 30 to the case with 150 adds 150 and makes
        // it 180.
        budget->AddActionCommitment(c.committed - budget->actionCommitted + 30);
        budget->Recalculate();
        level->cost = c.cost;
        EXPECT_EQ(c.affords, budget->CanAffordOwnEntry()) << "free " << budget->GetFree() << ", cost " << c.cost;
    }
    // Relies on the last case, which leaves 230 committed against a total of 180.
    EXPECT_EQ(-50, budget->GetFree()) << "the free budget can be negative";

    a->GetStateSet()->DailyUpdate();
    EXPECT_FALSE(a->GetStateSet()->GetAffordsCurrentEntry()) << "the state set's daily test";
    // Takes the commitment back from 230 to 30, so 150 is free again against the cost of 0.5 left
    // by the last case. The flag changes with the next daily update.
    budget->AddActionCommitment(-200);
    a->GetStateSet()->DailyUpdate();
    EXPECT_TRUE(a->GetStateSet()->GetAffordsCurrentEntry());
}
// An item copy of the nation with the budget cost and status; its order in the state when given.
static Game::NationItemEntry* ItemWithCost(Nation* nation, float cost, int32_t status)
{
    // The cost belongs to the item's node and the status to the nation's copy. Each call makes its
    // own node, so items in one test share no cost.
    Game::ItemNode* node = Game::ItemNode::New();
    node->budgetCost = cost;
    Game::NationItemEntry* entry = Game::NationItemEntry::NewCopy(nation, Game::NationItemEntry::NewTemplate(node));
    entry->status = status;
    return entry;
}

// The costs are all different, so a wrong sum points to the item that was wrongly counted or
// missed. Completed items give 3 + 11 = 14, preparing and active orders give 13 + 17 = 30, and
// together they make the upkeep of 44.
TEST_F(PrimaryBudgetModuleTest, OnlyCompletedItemsAndPreparingOrRunningOrdersCountAsItemUpkeep)
{
    MakeWorld();
    auto* items = Game::NationItemModule::Of(a->GetItemModule());
    ASSERT_NE(nullptr, items);
    using Game::NationItemEntry;
    for (const auto& [cost, status] :
         {std::pair{3.0f, NationItemEntry::kStatusCompleted}, std::pair{5.0f, NationItemEntry::kStatusRunning},
          std::pair{7.0f, NationItemEntry::kStatusRevoked}, std::pair{10.2f, NationItemEntry::kStatusCompleted}})
        items->entries.push_back(ItemWithCost(a, cost, status));
    for (const auto& [cost, state] :
         {std::pair{13.0f, Game::ItemOrderState::Preparing}, std::pair{17.0f, Game::ItemOrderState::Active},
          std::pair{19.0f, Game::ItemOrderState::CoolingDown}, std::pair{23.0f, Game::ItemOrderState::Idle}})
    {
        // The four orders' items share status 0, so the order's state is the one thing that
        // separates them. These items are not put into entries, which keeps them out of the
        // completed sum.
        Game::ItemOrder* order = Game::ItemOrder::New(ItemWithCost(a, cost, 0), a, nullptr, nullptr);
        order->state = state;
        items->orders.push_back(order);
    }
    BudgetModule* budget = BudgetOf(a);
    EXPECT_EQ(3 + 11, budget->SumActiveItemCosts()) << "10.2 costs 11";
    EXPECT_EQ(13 + 17, budget->SumPendingItemCosts());
    budget->Recalculate();
    EXPECT_EQ(44, budget->itemUpkeep);
    // With the other commitments shown to be 0, the gap between total and free budget can come
    // from item upkeep alone.
    ASSERT_EQ(0, budget->hostCommitted + budget->armyBudgetUse + budget->actionCommitted);
    EXPECT_EQ(budget->GetTotal() - 44, budget->GetFree());
    EXPECT_EQ(-44.0f, (*budget->stats)[4]->value);
    EXPECT_EQ(0, BudgetOf(b)->SumActiveItemCosts()) << "a nation without items";
}

// Growth by 0.25 from level 10 is 2.5, and RoundToInt takes a half to the even neighbour, so 2
// levels are added and not 3. The budget's value rises by the same 2. The blanks and the tab
// around the name check that it is trimmed before the lookup.
TEST_F(PrimaryBudgetModuleTest, TheProvinceGrowthEffectRaisesTheNamedProvincesLevelAndTheBudget)
{
    MakeWorld();
    Game::SessionlessModuleWorld world;
    world.registry = registry;
    // ApplyProvinceGrowth is static and is handed just a name, so the registry reaches it through
    // this shared world. The last line of the test resets it so that later tests do not see this
    // registry.
    Game::SetSessionlessModuleWorld(world);
    Game::Province* province = a->FindProvince(Text("p2"));
    ASSERT_NE(nullptr, province);
    province->SetLevel(10);
    a->RecomputeTotals();
    BudgetModule* budget = BudgetOf(a);
    const int32_t before = budget->GetValue();
    BudgetModule::ApplyProvinceGrowth(Text("  p2 \t"), 0.25f);
    EXPECT_EQ(12, province->GetLevel()) << "10 + RoundToInt(2.5)";
    EXPECT_EQ(before + 2, budget->GetValue());
    EXPECT_EQ(static_cast<float>(before + 2), budget->baseIncome) << "the budget recalculated";
    // An unknown, empty or blank name must change nothing. The rate of 1 would double the level to
    // 24 if a name matched p2 by mistake.
    for (const char* name : {"nowhere", "", "   "})
    {
        BudgetModule::ApplyProvinceGrowth(Text(name), 1.0f);
        EXPECT_EQ(12, province->GetLevel()) << name;
    }
    Game::SetSessionlessModuleWorld({});
}
} // namespace primarybudgetmoduletests

// The bloc-wide sums the war planner and the bloc screens read: strength and effective strength over
// the live members, the members' income share (the leader's own budget never counted) and the item
// amounts of the members' stock records.
#include <gtest/gtest.h>

#include "Game/Diplomacy/DiplomacyTestSupport.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "ScriptingAPI/Core/Object.h"

namespace
{
using diplomacytestsupport::DiplomacyWorldTest;
using nationtestsupport::Text;

// n0 leads n1 and n2; n3 stands outside. Every nation has a stock host; n2's database has no unit type,
// so it lacks the "infantry" record the others have.
class BlocSumsTest : public DiplomacyWorldTest
{
protected:
    // The leader is assigned before the members are added. n3 gets a stock host too, so a sum that
    // took in an outsider would find numbers there to add.
    void SetUp() override
    {
        DiplomacyWorldTest::SetUp();
        MakeWorld(4);
        blocs = MakeBlocManager();
        bloc = Game::Bloc::New(blocs);
        bloc->AssignLeader(N(0));
        bloc->AddMember(N(1), true);
        bloc->AddMember(N(2), true);
        for (int32_t i = 0; i < 4; ++i)
            N(i)->SetModuleHost(
                Game::NationModuleHost::New(N(i), i == 2 ? worldtestsupport::NewDatabase() : database, nullptr));
    }

    // The value and the capacity are independent: n0 takes 5 with a capacity of 2, and still
    // counts as 5 in the strength and 2 in the effective strength.
    void SetStrength(int32_t nation, int32_t value, int32_t capacity)
    {
        Game::MainStateModule* state = N(nation)->GetModuleHost()->GetMainState();
        state->capacityOffset = capacity;
        SetIntValue(state, value);
    }

    // Zeroing the income, the rate and the share leaves the fixed amount as the budget's whole
    // total, so the rounding cases start from exact numbers.
    void SetBudgetTotal(int32_t nation, int32_t total)
    {
        Game::BudgetModule* budget = Game::BudgetModule::Of(N(nation)->GetStateSet()->GetBudget());
        budget->fixedAmount = total;
        budget->baseIncome = 0.0f;
        budget->memberRate = 0.0f;
        budget->leaderShare = 0;
    }

    // A nation without the record, as n2 is here, fails the assertion. That ends this helper but
    // not the calling test, so call it only for nations that have the record.
    void SetInfantry(int32_t nation, int32_t total, int32_t assigned)
    {
        Game::StockRecord* record = N(nation)->GetModuleHost()->FindItem(Text("infantry"));
        ASSERT_NE(nullptr, record);
        record->total = total;
        record->assigned = assigned;
    }

    Game::BlocManager* blocs = nullptr;
    Game::Bloc* bloc = nullptr;
};

TEST_F(BlocSumsTest, StrengthAndEffectiveStrengthSumTheLiveMembersOnly)
{
    SetStrength(0, 5, 2);
    SetStrength(1, 7, 3);
    SetStrength(2, 11, 13);
    SetStrength(3, 100, 100);
    EXPECT_EQ(5 + 7 + 11, bloc->GetStrength()) << "the main states' values; n3 is not a member";
    EXPECT_EQ(2 + 3 + 13, bloc->GetEffectiveStrength()) << "the main states' capacities";
    EXPECT_EQ(7, Game::MainStateModule::StrengthOf(*N(1)));
    EXPECT_EQ(3, Game::MainStateModule::EffectiveStrengthOf(*N(1)));

    Game::Nation* gone = N(2);
    // The destroyed nation keeps its place in the member list, so the sums have to check each
    // entry: n2's 11 and 13 drop out, 23 becoming 12 and 18 becoming 5.
    VantoEngine::Object::DestroyImmediate(gone->get_gameObject());
    ASSERT_EQ(3u, bloc->GetMembers().size()) << "still listed, no longer alive";
    EXPECT_EQ(5 + 7, bloc->GetStrength());
    EXPECT_EQ(2 + 3, bloc->GetEffectiveStrength());
}

TEST_F(BlocSumsTest, MemberIncomeRoundsHalfToEvenAndNeverCountsTheLeader)
{
    SetBudgetTotal(0, 1000);
    struct Case
    {
        int32_t first, second;
        float factor;
        int32_t income;
    };
    // The members' totals are added first and rounded once: 3 and 2 give 2.5, hence 2, where
    // rounding each share would give 2 + 1. The pair 3 and 4 gives 3.5, which goes to the even 4.
    for (const Case& c : {Case{3, 4, 0.5f, 4}, Case{3, 2, 0.5f, 2}, Case{3, 4, 0.0f, 0}, Case{10, 20, 0.1f, 3}})
    {
        SetBudgetTotal(1, c.first);
        SetBudgetTotal(2, c.second);
        EXPECT_EQ(c.income, bloc->GetMemberIncome(c.factor)) << c.first << " and " << c.second << " x " << c.factor;
        blocs->memberIncomeFactor = c.factor;
        EXPECT_EQ(c.income, bloc->GetMemberIncomeShare()) << "the manager's factor";
    }
    Game::Nation* gone = N(2);
    VantoEngine::Object::DestroyImmediate(gone->get_gameObject());
    // The budgets are still those of the last case, 10 and 20, so with n2 gone 10 x 0.1 leaves 1.
    EXPECT_EQ(1, bloc->GetMemberIncome(0.1f)) << "n1's 10 alone";
}

TEST_F(BlocSumsTest, ItemAmountsSumTheMembersRecordsAndSkipTheNationWhenAsked)
{
    SetInfantry(0, 10, 4);
    SetInfantry(1, 6, 1);
    SetInfantry(3, 50, 50);
    ASSERT_EQ(nullptr, N(2)->GetModuleHost()->FindItem(Text("infantry")));
    EXPECT_EQ(16, bloc->GetItemAmount(Text("infantry"))) << "the totals; n2 has no record, n3 is outside";
    EXPECT_EQ(0, bloc->GetItemAmount(Text("cavalry"))) << "an unknown key";
    struct Case
    {
        // With no flag the sum is of the assigned amounts, useAmount takes the totals, and
        // difference takes total less assigned and wins when both are set: n0 gives 10 - 4 = 6 and
        // n1 gives 6 - 1 = 5.
        bool excludeNation, useAmount, difference;
        int32_t sum;
    };
    const Case cases[] = {
        {false, false, false, 4 + 1}, {false, true, false, 10 + 6}, {false, false, true, 6 + 5},
        {false, true, true, 6 + 5},   {true, false, false, 4},      {true, true, false, 10},
        {true, false, true, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.sum, bloc->SumItemAmounts(Text("infantry"), c.excludeNation, N(1), c.useAmount, c.difference))
            << "exclude " << c.excludeNation << ", amount " << c.useAmount << ", difference " << c.difference;
    EXPECT_EQ(0, bloc->SumItemAmounts(Text("cavalry"), false, nullptr, true, false));
}
} // namespace

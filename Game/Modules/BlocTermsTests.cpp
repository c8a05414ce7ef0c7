// What a bloc's leader gains and pays through its modules: the treasury's bloc payments, the points'
// leader cost, the economy's and the capability's shares, the budget's leader share and members'
// contributions; the refresh a membership change runs; and the fields actions may not change.

#include <gtest/gtest.h>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/DiplomacyTestSupport.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"

namespace blocterms
{
using diplomacytestsupport::DiplomacyWorldTest;
using Game::Nation;
using nationtestsupport::Text;

// n0 leads a bloc with n1; n2 stands outside. n1's economy is 1000, n0's 2000.
class BlocTermsTest : public DiplomacyWorldTest
{
protected:
    // The economies are written straight to Value once the bloc stands, so a test that reads a
    // stored share first has to trigger its computation, for example through Recalculate or
    // SetBlocShareFactor.
    void SetUp() override
    {
        DiplomacyWorldTest::SetUp();
        MakeWorld(3);
        blocs = MakeBlocManager();
        bloc = Game::Bloc::New(blocs);
        bloc->AssignLeader(N(0));
        bloc->AddMember(N(1), true);
        Economy(N(0))->Value = 2000;
        Economy(N(1))->Value = 1000;
        Economy(N(2))->Value = 1000;
    }

    static Game::EconomyModule* Economy(Nation* nation)
    {
        return Game::EconomyModule::Of(nation->GetStateSet()->GetEconomyModule());
    }
    static Game::TreasuryModule* Treasury(Nation* nation)
    {
        return Game::TreasuryModule::Of(nation->GetStateSet()->GetTreasury());
    }
    static Game::BudgetModule* Budget(Nation* nation)
    {
        return Game::BudgetModule::Of(nation->GetStateSet()->GetBudget());
    }
    static Game::CapabilityModule* Capability(Nation* nation)
    {
        return Game::CapabilityModule::Of(nation->GetStateSet()->GetCapability());
    }
    // The primary module and the growth value hang on the nation itself, while the four modules
    // above are reached through its state set.
    static Game::PrimaryModule* Primary(Nation* nation) { return Game::PrimaryModule::Of(nation->GetPrimaryModule()); }
    static Game::IntValueModule* Growth(Nation* nation) { return Game::IntValueModule::Of(nation->GetKind3Module()); }

    Game::BlocManager* blocs = nullptr;
    Game::Bloc* bloc = nullptr;
};

// Payments are the base plus RoundToInt(base x paymentRate). With a base of 10, rate 0.25 adds
// 2.5, rounded to 2; 0.35 adds 3.5, rounded to 4; 0.45 adds 4.5, rounded to 4 again, which is why
// the last two cases agree.
TEST_F(BlocTermsTest, OnlyTheLeaderPaysForItsMembersEconomiesWithTheExtraRoundedHalfToEven)
{
    blocs->leaderIncomeFactor = 0.01f; // 10 for n1's 1000
    struct Case
    {
        float paymentRate;
        int32_t payments;
    };
    for (const Case& c : {Case{0.0f, 10}, Case{0.25f, 12}, Case{0.35f, 14}, Case{0.45f, 14}})
    {
        Treasury(N(0))->paymentRate = c.paymentRate;
        EXPECT_EQ(c.payments, Treasury(N(0))->GetBlocPayments()) << c.paymentRate;
    }
    // Taken while the last case's rate of 0.45 is still set, so it contains payments of 14; the
    // later 29 makes the difference of 15.
    const int32_t before = Treasury(N(0))->GetExpenses(nullptr);
    Economy(N(1))->Value = 2000;
    // 20 + RoundToInt(20 x 0.45) = 29.
    EXPECT_EQ(before + 15, Treasury(N(0))->GetExpenses(nullptr)) << "the payments are an expense";
    // A non-zero rate on the member shows that the 0 comes from not leading the bloc rather than
    // from an unset rate.
    Treasury(N(1))->paymentRate = 1.0f;
    EXPECT_EQ(0, Treasury(N(1))->GetBlocPayments()) << "a member";
    EXPECT_EQ(0, Treasury(N(2))->GetBlocPayments()) << "outside any bloc";
}

TEST_F(BlocTermsTest, TheLeaderCostIsTheMembersEconomicWeightRaisedByTheLeaderRate)
{
    blocs->economicWeightFactor = 0.01f; // 10 for n1's 1000
    // The fixed rate is set before the baseline is read, yet it costs nothing while leaderRate is
    // 0; the baseline therefore holds just the plain weight of 10.
    Primary(N(0))->fixedLeaderRate = 1.0f;
    const int32_t plain = Primary(N(0))->ComputeExpenses(nullptr);
    EXPECT_EQ(10, bloc->GetEconomicWeight(false)) << "no leader rate: no fixed share either";
    Primary(N(0))->leaderRate = 0.5f;
    // f = RoundToInt(10 x 1.5) = 15; the fixed rate adds RoundToInt(1.0 x 15).
    EXPECT_EQ(plain - 10 + 30, Primary(N(0))->ComputeExpenses(nullptr));
    EXPECT_EQ(15, bloc->GetEconomicWeight(false));
    // The leader's 2000 weighs 20, so (10 + 20) x 1.5 = 45.
    EXPECT_EQ(45, bloc->GetEconomicWeight(true)) << "with the leader's own 2000";
    const int32_t memberPlain = Primary(N(1))->ComputeExpenses(nullptr);
    Primary(N(1))->leaderRate = 3.0f;
    EXPECT_EQ(memberPlain, Primary(N(1))->ComputeExpenses(nullptr)) << "a member pays no leader cost";
}

// Each member's term is its economy divided by the leader's, times its growthModifier and the
// factor passed in.
TEST_F(BlocTermsTest, TheEconomyShareAddsOnlyPositiveMemberTermsAndNeedsALeaderWithEconomy)
{
    Economy(N(1))->growthModifier = 0.1f;
    // (1000 / 2000) x 0.1 x 2.
    EXPECT_FLOAT_EQ(0.1f, Economy(N(0))->ComputeBlocShare(2.0f));
    Economy(N(1))->growthModifier = -0.1f;
    EXPECT_EQ(0.0f, Economy(N(0))->ComputeBlocShare(2.0f)) << "a shrinking member adds nothing";
    // Growth is made positive again so that the zeros below come from the nation's standing, or
    // from the leader's missing economy, and not from the member's shrinking.
    Economy(N(1))->growthModifier = 0.1f;
    EXPECT_EQ(0.0f, Economy(N(1))->ComputeBlocShare(2.0f)) << "a member";
    EXPECT_EQ(0.0f, Economy(N(2))->ComputeBlocShare(2.0f)) << "outside any bloc";
    // The leader's economy is the divisor, so a value of 0 must give a plain 0 and not an infinite
    // share.
    Economy(N(0))->Value = 0;
    EXPECT_EQ(0.0f, Economy(N(0))->ComputeBlocShare(2.0f)) << "a leader without economy";
}

// A member counts by its growth relative to the leader's and by how far its bonus exceeds the
// leader's. The halves 7.5 and 2.5 go to the even neighbours 8 and 2, which tells this rounding
// from rounding half up.
TEST_F(BlocTermsTest, TheCapabilityShareWeighsEachStrongerMemberByItsGrowthAndRoundsHalfToEven)
{
    Capability(N(0))->bonus = 5;
    Growth(N(0))->Value = 100;
    Capability(N(1))->bonus = 15;
    Growth(N(1))->Value = 50;
    // (50 / 100) x (15 - 5) x 1.5 = 7.5.
    EXPECT_EQ(8, Capability(N(0))->ComputeBlocShare(1.5f));
    EXPECT_EQ(2, Capability(N(0))->ComputeBlocShare(0.5f)) << "2.5 rounds to 2";
    Capability(N(1))->bonus = 5;
    EXPECT_EQ(0, Capability(N(0))->ComputeBlocShare(1.5f)) << "a member at the leader's own total";
    // The gap of 10 is restored, so the next 0 can come only from the leader's growth value, which
    // is the divisor.
    Capability(N(1))->bonus = 15;
    Growth(N(0))->Value = 0;
    EXPECT_EQ(0, Capability(N(0))->ComputeBlocShare(1.5f)) << "a leader without growth value";
    EXPECT_EQ(0, Capability(N(1))->ComputeBlocShare(1.5f)) << "a member";
}

TEST_F(BlocTermsTest, TheBudgetLeaderShareAndContributionsAreTheLeadersAlone)
{
    blocs->memberIncomeFactor = 0.1f;
    // A value of 0 leaves n1 no base income once recalculated, so its total is its fixedAmount
    // alone: 200 x 0.1 = 20.
    Budget(N(1))->SetValue(0);
    Budget(N(1))->fixedAmount = 200;
    Budget(N(0))->Recalculate();
    EXPECT_EQ(20, Budget(N(0))->GetLeaderShare());
    // The field is written directly to show that GetLeaderShare checks for a led bloc before it
    // trusts the stored number.
    Budget(N(1))->leaderShare = 99;
    EXPECT_EQ(0, Budget(N(1))->GetLeaderShare()) << "a member's stored share does not count";
    EXPECT_EQ(0, Budget(N(2))->ComputeLeaderShare());

    Budget(N(1))->fixedAmount = 201;
    EXPECT_EQ(50, Budget(N(0))->SumMemberContributions(0.25f)) << "RoundToInt(50.25)";
    Budget(N(1))->fixedAmount = 202;
    Budget(N(0))->SetMemberRate(0.25f);
    EXPECT_EQ(50, Budget(N(0))->memberContributions) << "RoundToInt(50.5) is 50";
    // Read while memberRate is 0.25, so this total includes the 50 of contributions.
    const int32_t total = Budget(N(0))->GetTotal();
    EXPECT_FLOAT_EQ(50.0f, Budget(N(0))->GetResultingValue(Text("memberContributions"), 0.25f));
    // Written past SetMemberRate on purpose: memberContributions keeps its 50, and GetTotal leaves
    // it out only because the rate is 0.
    Budget(N(0))->memberRate = 0.0f;
    EXPECT_EQ(total - 50, Budget(N(0))->GetTotal()) << "a member rate of 0 hides the contributions";
    EXPECT_EQ(0, Budget(N(2))->SumMemberContributions(1.0f));
}

// The test itself never recalculates the leader's budget after changing n2, so the stored shares
// can be right only if JoinBloc refreshes them.
TEST_F(BlocTermsTest, JoiningTheBlocRefreshesTheLeadersShares)
{
    Economy(N(2))->growthModifier = 0.2f;
    // Computes the share while n2 is still outside, which makes the reading below a baseline
    // without n2's term.
    Economy(N(0))->SetBlocShareFactor(1.0f);
    const float before = Economy(N(0))->GetBlocShare();
    blocs->memberIncomeFactor = 0.5f;
    Budget(N(2))->fixedAmount = 40;
    ASSERT_TRUE(blocs->JoinBloc(N(2), bloc));
    // n2 adds (1000 / 2000) x 0.2.
    EXPECT_FLOAT_EQ(before + 0.1f, Economy(N(0))->GetBlocShare());
    EXPECT_EQ(bloc->GetMemberIncomeShare(), Budget(N(0))->leaderShare);
    // A lower bound, because n1's budget and n2's own base income may add to the share as well.
    EXPECT_GE(Budget(N(0))->leaderShare, 20) << "half of n2's 40 at least";
}

// Each module refuses just the derived field it owns and accepts other names, even a field of
// another module: the budget lets blocShare pass, the economy lets memberContributions pass.
TEST_F(BlocTermsTest, ActionsMayNotChangeTheBlocShareOrTheContributions)
{
    Game::NationActionDefinition* definition = Game::NationActionDefinition::New();
    struct Case
    {
        const char* field;
        bool economy;
        bool capability;
        bool budget;
    };
    for (const Case& c : {Case{"blocShare", false, false, true}, Case{"memberContributions", true, true, false},
                          Case{"Value", true, true, true}})
    {
        // One definition serves all cases, since its key is replaced before the three modules are
        // asked.
        definition->key = Text(c.field);
        EXPECT_EQ(c.economy, Economy(N(0))->IsAvailable(definition)) << c.field;
        EXPECT_EQ(c.capability, Capability(N(0))->IsAvailable(definition)) << c.field;
        EXPECT_EQ(c.budget, Budget(N(0))->IsAvailable(definition)) << c.field;
    }
}
} // namespace blocterms

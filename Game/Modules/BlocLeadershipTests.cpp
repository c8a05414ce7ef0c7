// The strength a bloc's leadership yields and what the treasury and the points read of it: the
// members' contributions by attraction share and economy, the rate, curve and development
// components, the member bonus, the leadership fee; and the module's saved form.

#include <gtest/gtest.h>

#include <limits>
#include <span>
#include <vector>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Diplomacy/DiplomacyTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/BlocIncome.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/DriftComponentA.h"
#include "Game/Modules/DriftComponentB.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Modules/ValueBreakdown.h"
#include "Game/Rules/Modules/NationModuleRegistry.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"

namespace blocleadership
{
using diplomacytestsupport::DiplomacyWorldTest;
using Game::BlocLeadership;
using Game::Nation;

// n0 leads a bloc with n1; n2 stands outside. Economies 2000, 1000, 1000. n0 is drawn only to itself
// (share 1); n1 three parts to n0 and one to n2 (share 0.75). With a contribution factor of 0.5 the
// member strength is 1000 + 375 = 1375.
class BlocLeadershipTest : public DiplomacyWorldTest
{
protected:
    // The bloc and the leadership keep separate member lists, so n1 is added to both. The
    // attractions come last, as they need the leaderships of all three nations.
    void SetUp() override
    {
        DiplomacyWorldTest::SetUp();
        MakeWorld(3);
        cycle = static_cast<Game::WorldCycleManager*>(
            MakeBehaviour(Game::WorldCycleManager::StaticClass(), "Cycle").GetInstance());
        Game::SetSessionlessModuleWorld({nullptr, cycle, registry});
        blocs = MakeBlocManager();
        blocs->contributionFactor = 0.5f;
        NovaBehaviour& native = Make(Game::BlocScoring::StaticClass(), false, "Scoring");
        native.GetGameObject().Activate();
        scoring = static_cast<Game::BlocScoring*>(native.GetInstance());
        // Members are free here, so n0 can take n1 in without being given any points first.
        scoring->candidateCost = 0;
        bloc = Game::Bloc::New(blocs);
        bloc->AssignLeader(N(0));
        bloc->AddMember(N(1), true);
        Leadership(N(0))->BeginLeading(true);
        Leadership(N(0))->AddMember(N(1));
        for (int32_t i = 0; i < 3; ++i)
            Economy(N(i))->Value = i == 0 ? 2000 : 1000;
        Leadership(N(0))->SetAttraction(Leadership(N(0)), 1.0f);
        Leadership(N(1))->SetAttraction(Leadership(N(0)), 3.0f);
        // n2 leads nothing, but the attraction toward it still counts in n1's sum: 3 / (3 + 1) =
        // 0.75 is left for n0.
        Leadership(N(1))->SetAttraction(Leadership(N(2)), 1.0f);
    }

    // The module world is global and points at this test's objects, so it is emptied before the
    // base class tears them down.
    void TearDown() override
    {
        Game::SetSessionlessModuleWorld({});
        DiplomacyWorldTest::TearDown();
    }

    static BlocLeadership* Leadership(Nation* nation) { return BlocLeadership::OfNation(nation); }
    static Game::EconomyModule* Economy(Nation* nation)
    {
        return Game::EconomyModule::Of(nation->GetStateSet()->GetEconomyModule());
    }
    static Game::TreasuryModule* Treasury(Nation* nation)
    {
        return Game::TreasuryModule::Of(nation->GetStateSet()->GetTreasury());
    }
    static Game::PrimaryModule* Primary(Nation* nation) { return Game::PrimaryModule::Of(nation->GetPrimaryModule()); }

    Game::WorldCycleManager* cycle = nullptr;
    Game::BlocManager* blocs = nullptr;
    Game::BlocScoring* scoring = nullptr;
    Game::Bloc* bloc = nullptr;
};

// The module exists for each nation, whether it leads or not. It carries no value of its own; what
// it yields is worked out from its members.
TEST_F(BlocLeadershipTest, KindTwentyThreeIsTheLeadershipOfEveryStateSetAndHasNoValue)
{
    for (int32_t i = 0; i < 3; ++i)
    {
        BlocLeadership* leadership = Leadership(N(i));
        ASSERT_NE(nullptr, leadership) << i;
        EXPECT_EQ(BlocLeadership::kKind, leadership->GetKind());
        EXPECT_EQ(Game::kModuleValueNone, leadership->valueType);
    }
    EXPECT_NE(nullptr, BlocLeadership::Of(Game::NationModuleRegistry::GetPrototype(BlocLeadership::kKind)));
}

// Leading is a state of the module, not a reason for it to exist: n1 and n2 have one too, but it
// is inactive, has no members and yields 0.
TEST_F(BlocLeadershipTest, OnlyTheLeaderIsActiveAndItsMembersAreItsBlocs)
{
    EXPECT_TRUE(Leadership(N(0))->IsActive());
    EXPECT_FALSE(Leadership(N(1))->IsActive());
    EXPECT_FALSE(Leadership(N(2))->IsActive());
    EXPECT_EQ(2u, Leadership(N(0))->GetMembers().size());
    EXPECT_TRUE(Leadership(N(1))->GetMembers().empty());
    EXPECT_EQ(1375, Leadership(N(0))->GetTotal());
    EXPECT_EQ(0, Leadership(N(1))->GetTotal());

    // Leaving takes n1 out of the bloc, and the end of the bloc then also ends n0's leadership, so
    // the total falls from 1375 to 0.
    blocs->LeaveBloc(N(1), bloc, true);
    EXPECT_FALSE(Leadership(N(0))->IsActive()) << "a bloc left with one member is dissolved";
    EXPECT_EQ(0, Leadership(N(0))->GetTotal());
}

TEST_F(BlocLeadershipTest, TheTotalAddsTheRateCurveAndDevelopmentComponentsOfTheMemberStrength)
{
    BlocLeadership* leadership = Leadership(N(0));
    leadership->strengthRate = 0.1f;
    // The bonus is added to the rate before multiplying, 0.1 + 0.02 = 0.12, while the extra rate
    // is floored as a part of its own.
    leadership->strengthBonus = 0.02f;
    leadership->extraStrengthRate = 0.05f;
    // floor(0.12 x 1375) + floor(0.05 x 1375) = 165 + 68.
    EXPECT_EQ(1375 + 233, leadership->GetTotal());
    EXPECT_EQ(233, leadership->GetRateComponent());

    // One curve for both drift components: 0.2 at 2, 0.5 at 5.
    blocs->strengthCurve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 10.0f, 1.0f);
    // The curve at 2 gives 0.2 x 1375 = 275. At 5 it gives 0.5 x 1375 = 687.5, floored to 687.
    Game::DriftComponentA::Of(N(0)->GetKind13Module())->Value = 2;
    Game::DriftComponentB::Of(N(0)->GetKind14Module())->Value = 5;
    // The growth is multiplied by the world share factor, 0.5 x 0.1 = 0.05, and that rate is
    // applied to the member strength.
    cycle->globalGrowth = 0.5f;
    scoring->worldShareFactor = 0.1f;
    const int32_t total = leadership->GetTotal();
    EXPECT_EQ(275, leadership->GetFirstCurveComponent());
    EXPECT_EQ(687, leadership->GetSecondCurveComponent());
    EXPECT_EQ(68, leadership->GetDevelopmentComponent()); // floor(0.05 x 1375)
    EXPECT_EQ(1375 + 233 + 275 + 687 + 68, total);
}

// A contribution is the economy times the share times 0.5. An attraction sum of 0 gives a share of
// 0, and a negative economy is cut off at 0 instead of lowering the total by 2000.
TEST_F(BlocLeadershipTest, ContributionsFollowTheAttractionShareAndAMemberWithoutAttractionGivesNothing)
{
    struct Case
    {
        const char* name;
        float towardLeader;
        float elsewhere;
        int32_t economy;
        int32_t strength;
    };
    // n0 contributes 1000 in every case; n1 by its share of its 1000 (or its economy) x 0.5.
    const Case cases[] = {
        {"three parts of four", 3.0f, 1.0f, 1000, 1375},
        {"all of it", 1.0f, 0.0f, 1000, 1500},
        {"no attraction at all (no 0/0)", 0.0f, 0.0f, 1000, 1000},
        {"drawn only elsewhere", 0.0f, 2.0f, 1000, 1000},
        {"a negative economy gives no negative contribution", 1.0f, 0.0f, -4000, 1000},
    };
    for (const Case& c : cases)
    {
        // Both attractions are set anew in each case, because the share depends on their sum and a
        // value left from the case before would shift it.
        Leadership(N(1))->SetAttraction(Leadership(N(0)), c.towardLeader);
        Leadership(N(1))->SetAttraction(Leadership(N(2)), c.elsewhere);
        Economy(N(1))->Value = c.economy;
        EXPECT_EQ(c.strength, Leadership(N(0))->GetTotal()) << c.name;
        // No rates, curves or growth are set in this test, so the total is the member strength
        // alone.
        EXPECT_EQ(c.strength, Leadership(N(0))->GetMemberStrength()) << c.name;
    }
}

// The member bonus is taken from the total, so it vanishes together with it.
TEST_F(BlocLeadershipTest, ANegativeSumOfComponentsGivesATotalOfZeroAndNoMemberBonus)
{
    BlocLeadership* leadership = Leadership(N(0));
    blocs->memberBonusRate = 0.1f;
    EXPECT_EQ(137, leadership->GetMemberBonus()); // floor(0.1 x 1375)
    // The rate component becomes -3 x 1375 = -4125 and the sum -2750, which the total cuts off at
    // 0.
    leadership->strengthRate = -3.0f;
    EXPECT_EQ(0, leadership->GetTotal());
    EXPECT_EQ(0, leadership->GetMemberBonus());
    EXPECT_EQ(0, Leadership(N(1))->GetMemberBonus()) << "inactive";
}

// The sum of 2.75e9 is above the largest 32-bit integer, 2147483647. It has to be held there,
// since a wrapped value would turn the income negative.
TEST_F(BlocLeadershipTest, HugeContributionsAndRatesStopAtTheIntegerCeilingInsteadOfWrapping)
{
    blocs->contributionFactor = 1.0e6f; // 2e9 + 7.5e8
    BlocLeadership* leadership = Leadership(N(0));
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), leadership->GetTotal());
    // The rates multiply a strength that is already at the ceiling, so the components and their
    // sum have to be limited as well.
    leadership->strengthRate = 1.0e3f;
    leadership->extraStrengthRate = 1.0e3f;
    EXPECT_EQ(std::numeric_limits<int32_t>::max(), leadership->GetTotal());
    EXPECT_GT(Treasury(N(0))->GetIncome(nullptr), 0);
}

// Compares the returned amounts with the lines of the breakdown, so what is shown to the player
// and what is paid cannot drift apart.
TEST_F(BlocLeadershipTest, TreasuryIncomeAndPointsExpensesOfALeaderAMemberAndANationInNoBloc)
{
    blocs->memberBonusRate = 0.1f;
    blocs->leadershipFee = 40;
    struct Case
    {
        int32_t nation;
        float leadershipLine;
        float membersLine;
        float feeLine;
    };
    // The members' line sums the member bonuses of the members' own leaderships, and a bloc member
    // leads none: it is 0 for everyone.
    for (const Case& c : {Case{0, 1375.0f, 0.0f, -40.0f}, Case{1, 0.0f, 0.0f, 0.0f}, Case{2, 0.0f, 0.0f, 0.0f}})
    {
        Nation* nation = N(c.nation);
        Game::ValueBreakdown income;
        const int32_t total = Treasury(nation)->GetIncome(&income);
        // Both lines have to be written even when they are 0, as they are for n1 and n2.
        EXPECT_TRUE(income.written[1] && income.written[2]) << c.nation;
        EXPECT_EQ(c.leadershipLine, income.lines[1]) << c.nation;
        EXPECT_EQ(c.membersLine, income.lines[2]) << c.nation;
        EXPECT_EQ(static_cast<int32_t>(income.lines[0] + income.lines[1] + income.lines[2]), total) << c.nation;

        Game::ValueBreakdown expenses;
        const int32_t spent = Primary(nation)->ComputeExpenses(&expenses);
        EXPECT_EQ(c.feeLine, expenses.lines[4]) << c.nation;
        // The expense lines are negative and the amount returned is positive, hence the changed
        // sign. A fee of 40 stands as -40 in its line.
        EXPECT_EQ(static_cast<int32_t>(-(expenses.lines[3] + expenses.lines[4] + expenses.lines[5])), spent)
            << c.nation;
    }
    // A null breakdown is allowed and yields the same amount. Taking the fee away lowers n0's
    // spending by exactly 40.
    const int32_t withFee = Primary(N(0))->ComputeExpenses(nullptr);
    blocs->leadershipFee = 0;
    EXPECT_EQ(withFee - 40, Primary(N(0))->ComputeExpenses(nullptr));
}

// The bloc income is the leadership's part of the treasury income for the bloc's leader only.
TEST_F(BlocLeadershipTest, TheBlocIncomeIsTheLeadersLeadershipIncomeAndZeroForAMemberAndANationInNoBloc)
{
    // The rate gives n0 a member bonus of 137, yet its own bloc income stays at 1375: the bonus is
    // no part of the leader's own line.
    blocs->memberBonusRate = 0.1f;
    Game::ValueBreakdown income;
    Treasury(N(0))->GetIncome(&income);
    EXPECT_EQ(1375, Game::GetBlocIncomeOf(N(0)));
    EXPECT_EQ(static_cast<int32_t>(income.lines[1] + income.lines[2]), Game::GetBlocIncomeOf(N(0)))
        << "the figure the treasury adds";
    EXPECT_EQ(0, Game::GetBlocIncomeOf(N(1))) << "a member that does not lead";
    EXPECT_EQ(0, Game::GetBlocIncomeOf(N(2))) << "outside any bloc";
    // No nation at all is answered with 0, so a caller need not check first.
    EXPECT_EQ(0, Game::GetBlocIncomeOf(nullptr));
    EXPECT_EQ(1375, Game::GetBlocIncome(N(0), true));
    EXPECT_EQ(1375, Game::GetBlocIncome(N(0), false)) << "no camera: the nation given";
}

// The rates used are exact in binary, so they can be compared without a tolerance after the round
// trip.
TEST_F(BlocLeadershipTest, TheSavedFormRoundTripsAndTheStrengthBonusIsNotSaved)
{
    BlocLeadership* leadership = Leadership(N(0));
    leadership->strengthRate = 0.25f;
    leadership->extraStrengthRate = -0.125f;
    leadership->strengthBonus = 0.5f;
    Game::BinaryWriter writer;
    leadership->WriteBinary(writer);
    const std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());

    // Read into a new module without an owner, so that a value left in the old one cannot pass for
    // a loaded one.
    BlocLeadership* read = BlocLeadership::New(BlocLeadership::kKind, nullptr);
    Game::BinaryReader reader(bytes);
    read->ReadBinary(reader);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(0.25f, read->strengthRate);
    EXPECT_EQ(-0.125f, read->extraStrengthRate);
    EXPECT_EQ(0.0f, read->strengthBonus);
    Game::BinaryWriter again;
    read->WriteBinary(again);
    EXPECT_EQ(bytes, std::vector<uint8_t>(again.Bytes().begin(), again.Bytes().end()));

    // Each saved rate enters both state hashes; the unsaved bonus only the whole state's.
    const auto hashOf = [](const BlocLeadership& module, Game::StateHash hash)
    {
        module.AddToStateHash(hash);
        return hash.Value();
    };
    const uint64_t whole = hashOf(*read, Game::StateHash());
    const uint64_t saved = hashOf(*read, Game::StateHash::OfSavedState());
    // Changes one field at a time by 1 and puts it back, so each difference in a hash belongs to
    // that field alone.
    for (float* field : {&read->strengthRate, &read->extraStrengthRate, &read->strengthBonus})
    {
        const float kept = *field;
        *field += 1.0f;
        EXPECT_NE(whole, hashOf(*read, Game::StateHash()));
        // True on both sides for the bonus, whose change leaves the saved hash as it was, and
        // false on both sides for the two rates.
        EXPECT_EQ(field == &read->strengthBonus, saved == hashOf(*read, Game::StateHash::OfSavedState()));
        *field = kept;
    }
    // Confirms that each field went back to its old value, so no change carried over into the next
    // round.
    EXPECT_EQ(whole, hashOf(*read, Game::StateHash()));
}

// Two kinds of bad input: a form that ends too early, at every possible length, and one of full
// length with an infinite rate.
TEST_F(BlocLeadershipTest, ASavedFormCutShortOrWithARateThatIsNotFiniteFailsTheRead)
{
    Game::BinaryWriter writer;
    Leadership(N(0))->WriteBinary(writer);
    const std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        BlocLeadership* read = BlocLeadership::New(BlocLeadership::kKind, nullptr);
        Game::BinaryReader reader(std::span<const uint8_t>(bytes.data(), cut));
        read->ReadBinary(reader);
        EXPECT_TRUE(reader.Failed()) << cut;
    }
    constexpr float kMarker = 7777.25f;
    // The marker is exact as a float and differs from the other values, so its bytes can be found
    // in the saved form.
    Leadership(N(0))->strengthRate = kMarker;
    Game::BinaryWriter marked;
    Leadership(N(0))->WriteBinary(marked);
    std::vector<uint8_t> infinite(marked.Bytes().begin(), marked.Bytes().end());
    // If the marker were not found, the bytes would still be valid and the check below would say
    // nothing, so the test stops here in that case.
    ASSERT_TRUE(gametestsupport::PoisonSavedFloat(infinite, kMarker, std::numeric_limits<float>::infinity()));
    BlocLeadership* read = BlocLeadership::New(BlocLeadership::kKind, nullptr);
    Game::BinaryReader reader(infinite);
    read->ReadBinary(reader);
    EXPECT_TRUE(reader.Failed());
}
} // namespace blocleadership

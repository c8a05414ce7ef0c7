// The drift components, their total and the policy level they bound.

#include <gtest/gtest.h>

#include "Game/Modules/DriftComponentA.h"
#include "Game/Modules/DriftComponentB.h"
#include "Game/Modules/DriftComponentC.h"
#include "Game/Modules/DriftTotalModule.h"
#include "Game/Modules/ModuleWorldTestSupport.h"
#include "Game/Modules/NationRateModule.h"
#include "Game/Modules/PolicyRateModule.h"
#include "Game/Modules/ProvinceGrowthModule.h"

namespace driftmoduletests
{
using Game::DriftComponent;
using Game::DriftComponentA;
using Game::DriftComponentB;
using Game::DriftComponentC;
using Game::DriftTotalModule;
using nationtestsupport::Text;

// The nations a and b, the settings table and the cycle come from the base fixture. The accessors
// below go through the nation's module slots and the checked cast, so a slot holding another class
// gives null, which the first test asserts against.
class DriftModuleTest : public moduleworldtestsupport::ModuleWorldTest
{
protected:
    DriftComponentA* A(Game::Nation* nation) { return DriftComponentA::Of(nation->GetKind13Module()); }
    DriftComponentB* B(Game::Nation* nation) { return DriftComponentB::Of(nation->GetKind14Module()); }
    DriftComponentC* C(Game::Nation* nation) { return DriftComponentC::Of(nation->GetKind15Module()); }
    static float Stat(Game::NationModule* module, int32_t index) { return (*module->stats)[index]->value; }
};

// The step is the gap from value to target, clamped to the maximum step on both sides: from 2 to
// 18 the gap of 16 becomes 3, so the value ends at 5; from 17 to 18 the gap of 1 is taken whole.
TEST_F(DriftModuleTest, AnAdvanceMovesByAtMostTheMaximumStepAndClosesASmallGapAtOnce)
{
    struct Case
    {
        const char* name;
        int32_t value;
        int32_t target;
        int32_t maximumStep;
        int32_t after;
    };
    const Case cases[] = {
        {"far above: exactly the step", 2, 18, 3, 5},          {"far below: exactly the step", 10, 0, 3, 7},
        {"a gap smaller than the step closes", 17, 18, 3, 18}, {"on target: no move", 9, 9, 3, 9},
        {"a target beyond 20 reads as 20", 19, 45, 3, 20},     {"step 0 holds", 4, 20, 0, 4},
    };
    // The same rows run against all three kinds, because they must share one stepping rule
    // whatever their targets are made of.
    for (DriftComponent* component :
         {static_cast<DriftComponent*>(A(a)), static_cast<DriftComponent*>(B(a)), static_cast<DriftComponent*>(C(a))})
    {
        ASSERT_NE(nullptr, component) << "kinds 13, 14, 15 are the drift components";
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.name);
            // The limit lives in the settings table, not in the component, so it has to be in
            // place before Advance reads it.
            table->maximumStep = c.maximumStep;
            component->SetValue(c.value);
            component->SetTarget(c.target);
            component->Advance();
            EXPECT_EQ(c.after, component->GetValue()) << "kind " << component->GetKind();
        }
    }
}

// Three readings of one value are kept apart here: the raw 25, the current value capped at 20, and
// the curve input, which stays uncapped at 25/20 = 1.25.
TEST_F(DriftModuleTest, ARawValueAboveTheRangeReadsAsTwentyButStepsAndShowsFromItsRawValue)
{
    DriftComponentA* component = A(a);
    component->SetValue(25);
    component->SetTarget(10);
    EXPECT_EQ(25, component->GetValue()) << "an action sets the value exactly";
    EXPECT_EQ(20, component->GetCurrent());
    EXPECT_EQ(-3, component->GetStep()) << "the gap from 20 to 10, clamped to the step";
    // Stepping from the capped 20 would give 17 instead; only the size of the step uses the capped
    // value.
    EXPECT_EQ(22, component->GetNextValue()) << "the step adds to the raw 25";
    EXPECT_EQ(table->EvaluateCurve(1, 25), Stat(component, 0)) << "curve 1 at 25 x 1/20";
    EXPECT_EQ(table->EvaluateCurve(2, 25), component->GetLowerPolicyBound());
    component->Advance();
    // The 22 announced above lies outside the bounds, so the advance stores 20.
    EXPECT_EQ(20, component->GetValue()) << "an advance keeps the value within the component's bounds";
}

// Every row starts from the same sum of 6, so each expected target is 6 plus the one term its row
// switches on. All thresholds are exclusive: a world value or rate equal to its threshold adds
// nothing.
TEST_F(DriftModuleTest, TheFirstComponentsTargetAddsItsBasesTheWorldBandTheStepTableAndWar)
{
    DriftComponentA* component = A(a);
    table->worldUpperThreshold = 0.5f;
    table->worldUpperAddition = 4;
    table->worldLowerThreshold = -0.5f;
    table->worldLowerAddition = -2;
    table->warAdditionA = 1;
    table->tierAdditionA0 = 2;
    // Entries go in by ascending threshold. The last one below the rate wins and replaces the
    // earlier ones: a rate of 2.0 adds 5, not 3 + 5.
    table->firstThresholds->Add(Game::ThresholdEntry::New(0.5f, 3));
    table->firstThresholds->Add(Game::ThresholdEntry::New(1.5f, 5));
    component->SetSecondBase(3);
    component->SetFirstBase(1);
    // No OnDay has run yet, so this also shows that setting a base refreshes the target by itself.
    EXPECT_EQ(1 + 3 + 2, component->target) << "bases and the tier term of category 0";

    struct Case
    {
        const char* name;
        float world;
        float rate;
        bool atWar;
        int32_t target;
    };
    const Case cases[] = {
        {"world above the upper threshold", 1.0f, 0.0f, false, 6 + 4},
        {"world at the upper threshold: no addition", 0.5f, 0.0f, false, 6},
        {"world below the lower threshold", -1.0f, 0.0f, false, 6 - 2},
        {"no table entry below x: 0", 0.0f, 0.5f, false, 6},
        {"the last entry below x", 0.0f, 2.0f, false, 6 + 5},
        {"the first entry below x", 0.0f, 1.0f, false, 6 + 3},
        {"at war", 0.0f, 0.0f, true, 6 + 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        cycle->cycleBase = c.world;
        // The base alone is not what the component reads; the cycle value has to be derived from
        // it first.
        cycle->UpdateCycleValue();
        Game::NationRateModule::Of(a->GetStateSet()->GetKind10Module())->SetValue(c.rate);
        // The enemy list outlives a row, so without the clear a war would leak into the rows after
        // it.
        a->GetEnemies().clear();
        if (c.atWar)
            a->GetEnemies().push_back(b);
        component->OnDay();
        EXPECT_EQ(c.target, component->target);
    }
    // This relies on the war row being the last one: the stat still holds warAdditionA = 1 from
    // that final OnDay. A peaceful row added after it would break the check.
    EXPECT_EQ(1.0f, Stat(component, 9)) << "the war term's stat";
}

// The flags belong to the nation and stay set, so the checks build on each other: the third
// component already finds both flags on and starts at 2 + 1 + 7 = 10.
TEST_F(DriftModuleTest, TheOtherComponentsReadTheSetUpFlagsAndTheGrowthRate)
{
    table->flagAdditionB1 = 2;
    table->flagAdditionB2 = 5;
    table->flagAdditionC1 = 1;
    table->flagAdditionC2 = 7;
    table->secondThresholds->Add(Game::ThresholdEntry::New(0.1f, 4));
    a->SetSetupFlag(true);
    B(a)->SetFirstBase(1);
    EXPECT_EQ(1 + 2, B(a)->target);
    a->SetSecondSetupFlag(true);
    // The second flag changed after the last refresh of the target, so the day's recomputation
    // brings in its 5.
    B(a)->OnDay();
    EXPECT_EQ(1 + 2 + 5, B(a)->target);

    C(a)->SetFirstBase(2);
    EXPECT_EQ(2 + 1 + 7, C(a)->target) << "no step entry below a growth rate of 0";
    // The modifier lifts the growth rate above the 0.1 entry, which adds 4 and brings the target
    // to 14.
    Game::ProvinceGrowthModule::Of(a->GetKind3Module())->rateModifierA = 0.2f;
    C(a)->OnDay();
    EXPECT_EQ(2 + 1 + 7 + 4, C(a)->target) << "the province growth's total rate";
}

// The move is the smaller of the amount's magnitude and the gap: from 4 toward 10, an amount of 3
// gives 7 and an amount of 100 stops at 10.
TEST_F(DriftModuleTest, PullingMovesTheOtherNationTowardTheActorNeverPastIt)
{
    struct Case
    {
        const char* name;
        const char* nationName;
        int32_t own;
        int32_t other;
        int32_t amount;
        int32_t otherAfter;
    };
    const Case cases[] = {
        {"up by the amount", "b", 10, 4, 3, 7},
        {"a negative amount pulls like its magnitude", "b", 10, 4, -3, 7},
        {"never past the actor", "b", 10, 4, 100, 10},
        {"down toward the actor", "b", 10, 15, 2, 13},
        {"the name is trimmed", "  b ", 10, 4, 1, 5},
        {"a name without a nation does nothing", "nobody", 10, 4, 3, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both values are set again for each row, since the pull before it changed the other
        // nation's.
        A(a)->SetValue(c.own);
        A(b)->SetValue(c.other);
        A(a)->PullToward(Text(c.nationName), c.amount);
        EXPECT_EQ(c.otherAfter, A(b)->GetValue());
        // The pull is one-sided: the acting nation keeps its own value.
        EXPECT_EQ(c.own, A(a)->GetValue());
    }
}

// The action finds its nation by trimmed name and adds signed amounts: 3 - 1 leaves 2, while the
// 50 for an unknown name lands nowhere, nation a included.
TEST_F(DriftModuleTest, TheBonusCountActionReachesTheNamedNationsThirdComponent)
{
    DriftComponentC::AddToBonusCount(Text(" b "), 3);
    DriftComponentC::AddToBonusCount(Text("b"), -1);
    DriftComponentC::AddToBonusCount(Text("nobody"), 50);
    EXPECT_EQ(2, C(b)->bonusCount);
    EXPECT_EQ(0, C(a)->bonusCount);
    // A plain signed addition of 5 here would overflow, which C++ leaves undefined, so the count
    // has to stop at the limit.
    C(b)->bonusCount = INT32_MAX;
    DriftComponentC::AddToBonusCount(Text("b"), 5);
    EXPECT_EQ(INT32_MAX, C(b)->bonusCount) << "saturates";
}

TEST_F(DriftModuleTest, TheTotalClampsIntoItsRangeAndSelectsTheStageRecord)
{
    DriftTotalModule* total = DriftTotalModule::Of(a->GetKind16Module());
    ASSERT_NE(nullptr, total);
    total->SetValue(75);
    EXPECT_EQ(60, total->GetValue());
    total->SetValue(-5);
    EXPECT_EQ(0, total->GetValue());
    total->SetValue(30);
    // The pointer is kept, not the characters, so the later comparison can tell a reused string
    // from a new one with equal text.
    scriptrt::String* text = total->valueText;
    EXPECT_EQ(21.0f, (*total->stats)[0]->value) << "stage 1's first term";
    total->SetValue(30);
    EXPECT_EQ(text, total->valueText) << "the same value formats nothing again";

    // Each component is capped before the sum, not the sum alone: 25 counts as 20, and the targets
    // 30 and -2 count as 20 and 0. The total is 35 and the target sum 24.
    A(a)->SetValue(12);
    B(a)->SetValue(25);
    C(a)->SetValue(3);
    A(a)->SetTarget(4);
    B(a)->SetTarget(30);
    C(a)->SetTarget(-2);
    a->RecomputeTier();
    EXPECT_EQ(12 + 20 + 3, total->GetValue()) << "current values, each within 0..20";
    EXPECT_EQ(4 + 20 + 0, total->GetTargetSum()) << "targets, each within 0..20";
    EXPECT_EQ(1, a->GetTierIndex());
    EXPECT_EQ(table->GetStage(1), a->GetIndexedRecord());
    // Raising this component from 3 to 8 takes the total from 35 to exactly 40, so the lower edge
    // of stage 2 is inclusive.
    C(a)->SetValue(8);
    a->RecomputeTier();
    EXPECT_EQ(table->GetStage(2), a->GetIndexedRecord()) << "a total of 40 reaches stage 2";
}

// Equality separates the two forms: at a total of 30, an x of 30 fails the strict form and meets
// the other. The unknown name is tried with x = 0, which a total of 0 would meet, so a missing
// nation must not be read as a total of 0.
TEST_F(DriftModuleTest, TheThresholdConditionComparesTheNamedNationsTotal)
{
    DriftTotalModule::Of(b->GetKind16Module())->SetValue(30);
    struct Case
    {
        const char* name;
        bool strict;
        float x;
        bool expected;
    };
    const Case cases[] = {
        {"b", true, 30.0f, false},  {"b", false, 30.0f, true},      {"b", true, 29.5f, true},
        {"b", false, 30.5f, false}, {"nobody", false, 0.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, DriftTotalModule::MeetsThreshold(Text(c.name), c.strict, c.x))
            << c.name << " " << c.strict << " " << c.x;
}

// The bounds follow the component's value over 20: 10 gives 0.5 and the range 10..15, while 4
// gives 0.2 and the range 4..6.
TEST_F(DriftModuleTest, ThePolicyLevelStaysWithinTheFirstComponentsBoundsAndItsYieldUsesRatePlusBonus)
{
    Game::PolicyRateModule* policy = Game::PolicyRateModule::Of(a->GetStateSet()->GetPolicyRate());
    ASSERT_NE(nullptr, policy) << "kind 11 is the policy rate";
    A(a)->SetValue(10); // bounds: curve 2 and 3 at 0.5 = 10 and 15
    EXPECT_EQ(10.0f, policy->GetMinimum());
    EXPECT_EQ(15.0f, policy->GetMaximum());
    policy->SetLevel(100.0f);
    EXPECT_EQ(15.0f, policy->level);
    policy->SetLevel(-3.0f);
    EXPECT_EQ(10.0f, policy->level);
    policy->SetLevel(12.0f);
    A(a)->SetValue(4); // bounds 4 .. 6: the component's change clamps the level
    EXPECT_EQ(6.0f, policy->level);
    // The offsets narrow the range from both ends, 4 + 1 and 6 - 1, so 5 is the only level left.
    // They are plain fields, so the clamp has to be called by hand.
    policy->minOffset = 1.0f;
    policy->maxOffset = -1.0f;
    policy->ClampLevel();
    EXPECT_EQ(5.0f, policy->level);

    // A level saved outside the bounds is clamped when a nation's module reads it.
    Game::PolicyRateModule* saved = Game::PolicyRateModule::New(Game::PolicyRateModule::kKind, nullptr);
    saved->SetLevel(100.0f);
    EXPECT_EQ(100.0f, saved->level) << "without a nation nothing clamps";
    const std::vector<uint8_t> bytes = Bytes(*saved);
    Game::BinaryReader reader({bytes.data(), bytes.size()});
    // Reading also replaces the offsets with the saved zeros, which reopens the range to 4..6. Had
    // the old offsets survived, the level would be 5.
    policy->ReadBinary(reader);
    ASSERT_FALSE(reader.Failed());
    EXPECT_EQ(6.0f, policy->level) << "the saved offsets 0 and the component at 4";

    // A fresh module yields with rate + bonus = 2: curve 0.5 x economy 10 x 2.
    Game::PolicyRateModule* fresh = Game::PolicyRateModule::New(Game::PolicyRateModule::kKind, a);
    Game::IntValueModule::Of(a->GetStateSet()->GetEconomyModule())->SetValue(10);
    // Written to the field directly, because SetLevel would raise 0.5 to the lower bound of this
    // nation's range.
    fresh->level = 0.5f;
    EXPECT_EQ(0, fresh->GetYield()) << "the tier settings have no level curve";
    // The straight line from (0, 0) to (1, 1) returns its input, so the level's 0.5 enters the
    // product unchanged.
    cycle->curve1 = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(10, fresh->GetYield());
    // The empty second entry takes the place of the cycle. This comes last because it replaces the
    // world for everything that follows.
    Game::SetSessionlessModuleWorld({table, nullptr, registry, a});
    EXPECT_EQ(0, fresh->GetYield()) << "no tier settings, no yield";
}
} // namespace driftmoduletests

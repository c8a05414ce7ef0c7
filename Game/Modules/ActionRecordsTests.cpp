// The small records beside the action definitions and the curve chance condition on a nation's drift.

#include <gtest/gtest.h>

#include <vector>

#include "Game/Modules/ActionRecords.h"
#include "Game/Modules/CurveChanceCondition.h"
#include "Game/Modules/ModuleWorldTestSupport.h"
#include "Game/Modules/NationModuleHost.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Random.h"

namespace actionrecordstests
{
using nationtestsupport::Text;
using nationtestsupport::Utf8;

// Adds to the module world a way to count random draws: the generator's state is compared with the
// state that a known number of draws would leave.
class ActionRecordsTest : public moduleworldtestsupport::ModuleWorldTest
{
protected:
    // The four words are returned as a vector so that two states can be compared whole by
    // EXPECT_EQ.
    static std::vector<int32_t> GeneratorState()
    {
        const VantoEngine::Random::State state = VantoEngine::Random::get_state();
        return {state.s0, state.s1, state.s2, state.s3};
    }

    // The generator's state after `draws` float draws from now; the generator is left as it was.
    static std::vector<int32_t> StateAfterDraws(int32_t draws)
    {
        // The state is put back after counting, so the code under test starts from the same point
        // as the prediction.
        const VantoEngine::Random::State saved = VantoEngine::Random::get_state();
        for (int32_t i = 0; i < draws; ++i)
            VantoEngine::Random::Range(0.0f, 1.0f);
        const std::vector<int32_t> after = GeneratorState();
        VantoEngine::Random::set_state(saved);
        return after;
    }

    // Builds the condition as a behaviour on an object and ties it to nation a.
    Game::CurveChanceCondition* MakeCondition(float firstValue, float secondValue)
    {
        auto* condition = static_cast<Game::CurveChanceCondition*>(
            MakeBehaviour(Game::CurveChanceCondition::StaticClass(), "Chance").GetInstance());
        // Both ends of each curve carry the same value, so the outcome does not depend on where
        // between 0 and 60 the curve is read.
        condition->firstCurve = VantoEngine::AnimationCurve::Linear(0.0f, firstValue, 60.0f, firstValue);
        condition->secondCurve = VantoEngine::AnimationCurve::Linear(0.0f, secondValue, 60.0f, secondValue);
        condition->Initialise(a);
        return condition;
    }
};

TEST_F(ActionRecordsTest, AnEventPartyTellsItsTextByMode)
{
    // The cast picks the nation overload; the party is in nation mode with no nation, and its text
    // is null.
    EXPECT_EQ(nullptr, Game::EventParty::New(static_cast<Game::Nation*>(nullptr))->GetText());
    EXPECT_EQ("a", Utf8(Game::EventParty::New(a)->GetText()));
    Game::DefinitionRecord* record = worldtestsupport::NewRecord<Game::DefinitionRecord>("r");
    record->displayName = Text("River");
    Game::EventParty* party = Game::EventParty::New(record);
    EXPECT_EQ(Game::EventParty::kObjectMode, party->GetMode());
    EXPECT_EQ("River", Utf8(party->GetText()));
    // A mode that is neither nation nor object gives no text, even though the record is still set.
    party->mode = 7;
    EXPECT_EQ(nullptr, party->GetText());
}

TEST_F(ActionRecordsTest, ABonusAdjustmentReportsWhetherItsKeyNamesAStockDefinition)
{
    // Nation a has no module host yet, so these calls fail for want of a host, whatever the key.
    EXPECT_FALSE(Game::BonusAdjustment::New(Text("cavalry"), 3)->Apply(a));
    EXPECT_FALSE(Game::BonusAdjustment::New(Text("cavalry"), 3)->Revert(a));
    EXPECT_FALSE(Game::BonusAdjustment::New(Text("infantry"), 3)->Apply(nullptr));
    a->SetModuleHost(Game::NationModuleHost::New(a, database, nullptr));
    // Now the host exists, and the refusal comes from the key instead.
    EXPECT_FALSE(Game::BonusAdjustment::New(Text("cavalry"), 3)->Apply(a)) << "the host has no such stock";
}

TEST_F(ActionRecordsTest, AScaledValueIsFixedOrScaledAndItsStepSpreadsATotal)
{
    Game::ScaledValue* value = Game::ScaledValue::New();
    value->fixed = 4.0f;
    value->base = 3.0f;
    // The base of 3 is ignored while scaled is off.
    EXPECT_FLOAT_EQ(4.0f, value->GetValue());
    value->scaled = true;
    EXPECT_FLOAT_EQ(3.0f, value->GetValue()) << "the multiplier starts at 1";
    value->multiplier = 2.5f;
    EXPECT_FLOAT_EQ(7.5f, value->GetValue());
    value->SetStep(5, 8.0f);
    // Five steps have four gaps: -(8 / 4) = -2.
    EXPECT_FLOAT_EQ(-2.0f, value->step);
    // One step has no gap to spread over (it divided by zero).
    for (int32_t count : {1, 0, -3})
    {
        value->SetStep(count, 8.0f);
        EXPECT_EQ(0.0f, value->step) << count;
    }
}

TEST_F(ActionRecordsTest, WeightedChoicesSortByWeightAscending)
{
    EXPECT_LT(Game::WeightedChoice::Compare(Game::WeightedChoice::New(1.0f, 4), Game::WeightedChoice::New(2.0f, 2)), 0);
    EXPECT_GT(Game::WeightedChoice::Compare(Game::WeightedChoice::New(3.0f, 4), Game::WeightedChoice::New(2.0f, 2)), 0);
    // The codes differ but the weights do not, so the entries compare as equal.
    EXPECT_EQ(0, Game::WeightedChoice::Compare(Game::WeightedChoice::New(2.0f, 4), Game::WeightedChoice::New(2.0f, 2)));
}

TEST_F(ActionRecordsTest, ACurveChanceConditionDrawsOnlyWhileTheResolutionIsPending)
{
    a->SetTierIndex(0); // stage of advance kind 1
    // Curves at -1 lie below any draw from 0 to 1, so every draw fails. The same condition serves
    // the pending and the non-pending case.
    Game::CurveChanceCondition* never = MakeCondition(-1.0f, -1.0f);
    EXPECT_EQ(Game::CurveChanceCondition::kKind, never->GetKind());
    EXPECT_EQ(a, never->GetNation());

    // Not pending: nothing drawn.
    a->SetTierPeriodStarted(false);
    // An unchanged state shows that no draw was made; an unchanged result alone would not.
    std::vector<int32_t> before = GeneratorState();
    never->Evaluate();
    EXPECT_EQ(before, GeneratorState());

    // All three draws fail: three draws, and the nation resolves with 0 (no longer pending).
    a->SetTierPeriodStarted(true);
    // The prediction has to be taken before Evaluate, as it starts from the generator's current
    // state.
    std::vector<int32_t> expected = StateAfterDraws(3);
    never->Evaluate();
    EXPECT_EQ(expected, GeneratorState());
    EXPECT_FALSE(a->IsTierPeriodStarted());

    // The first draw succeeds: one draw.
    a->SetTierPeriodStarted(true);
    expected = StateAfterDraws(1);
    // A first curve at 2 lies above any draw, so the first one succeeds and the curve at -1 is not
    // drawn against.
    MakeCondition(2.0f, -1.0f)->Evaluate();
    EXPECT_EQ(expected, GeneratorState());
    EXPECT_FALSE(a->IsTierPeriodStarted());

    // An instance carries the curves to a new object.
    Game::CurveChanceCondition* copy = never->CreateInstance(b);
    ASSERT_NE(nullptr, copy);
    // The same curve object is shared by both conditions, while the nation is the one passed to
    // CreateInstance.
    EXPECT_EQ(never->firstCurve, copy->firstCurve);
    EXPECT_EQ(b, copy->GetNation());
    VantoEngine::Object::Destroy(copy->get_gameObject());
}
} // namespace actionrecordstests

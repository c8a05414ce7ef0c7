// An action's effect line: the daily decay that brings its value back to zero without passing it, the
// value texts of each display mode, and the target's index.

#include <gtest/gtest.h>

#include <string>

#include "Game/GameTestSupport.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ActionEffectLine.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"

namespace actioneffectlinetests
{
using Game::ActionEffectLine;
using Game::NationActionDefinition;
using Game::NationModule;

// The lines under test are built by ActionEffectLine::New from a real module and a real action, so
// the texts and steps depend on what New copies out of both.
class ActionEffectLineTest : public gametestsupport::GameEngineTest
{
protected:
    // The module's display mode and decimals must be set before New runs, because the line takes
    // them at creation. The line has no target, which the decay and the texts do not need.
    ActionEffectLine* LineOf(float value, int32_t displayMode = Game::kDisplaySigned, int32_t decimals = 0)
    {
        NationModule* module = NationModule::NewDefault();
        module->displayMode = displayMode;
        module->decimals = decimals;
        NationActionDefinition* action = NationActionDefinition::New();
        action->key = scriptrt::StringNew("boost");
        action->value = value;
        return ActionEffectLine::New(module, action, nullptr);
    }
};

TEST_F(ActionEffectLineTest, TheDecayBringsTheValueToZeroInTheDaysGivenAndNeverPastIt)
{
    struct Case
    {
        int32_t days;
        float value;
        float step;
        // How many daily decays bring the value to 0; a value that starts at 0 needs none.
        int32_t decaysToZero;
    };
    // 10 over 4 days steps by -2.5 and runs 7.5, 5, 2.5, 0. A negative value steps upward, so -1
    // over 3 days gets +1/3.
    for (const Case& c : {Case{4, 10.0f, -2.5f, 4}, Case{3, -1.0f, 1.0f / 3.0f, 3}, Case{2, 0.0f, 0.0f, 0}})
    {
        SCOPED_TRACE(c.days);
        ActionEffectLine* line = LineOf(c.value);
        line->SetDecay(c.days, c.value);
        EXPECT_FLOAT_EQ(c.step, line->dailyStep);
        // Two days beyond the end are played as well, to catch a step that is still applied once
        // the value is at 0.
        for (int32_t day = 1; day <= c.decaysToZero + 2; ++day)
        {
            line->DailyDecay();
            // For a negative start the value is mirrored, so one comparison catches a value that
            // has crossed zero from either side.
            EXPECT_GE(line->GetValue() * (c.value < 0.0f ? -1.0f : 1.0f), 0.0f) << "day " << day;
            if (day >= c.decaysToZero)
            {
                // Adding 1/3 three times in float need not land on exactly 0, hence the tolerance
                // here and the exact check only after the extra days.
                EXPECT_NEAR(0.0f, line->GetValue(), 1e-6f) << "day " << day;
            }
        }
        EXPECT_EQ(0.0f, line->GetValue()) << "a decay past the end keeps exactly 0";
    }
}

TEST_F(ActionEffectLineTest, NoDaysGiveNoStep)
{
    ActionEffectLine* line = LineOf(5.0f);
    // With 0 days there is nothing to divide by: the step stays 0 and the decay leaves 5 as it
    // was.
    line->SetDecay(0, 5.0f);
    line->DailyDecay();
    EXPECT_EQ(5.0f, line->GetValue());
}

TEST_F(ActionEffectLineTest, TheValueTextCarriesThePositiveSignInEveryModeAndIsKept)
{
    struct Case
    {
        float value;
        int32_t mode;
        int32_t decimals;
        const char* text;
    };
    // Percent mode multiplies by 100, so -0.5 with one decimal reads -50.0%. In the one-part mode
    // the plus stands before the x, while a minus stays with the number: +x2 but x-2.
    for (const Case& c : {Case{4.0f, Game::kDisplaySigned, 0, "+4"}, Case{0.0f, Game::kDisplaySigned, 1, "+0.0"},
                          Case{-1.5f, Game::kDisplaySigned, 1, "-1.5"}, Case{-0.5f, Game::kDisplayPercent, 1, "-50.0%"},
                          Case{0.25f, Game::kDisplayPercent, 0, "+25%"}, Case{2.0f, Game::kDisplayOnePart, 0, "+x2"},
                          Case{-2.0f, Game::kDisplayOnePart, 0, "x-2"}})
    {
        ActionEffectLine* line = LineOf(c.value, c.mode, c.decimals);
        EXPECT_EQ(c.text, gametestsupport::Utf8(line->FormatValue())) << c.value << " mode " << c.mode;
        EXPECT_EQ(c.text, gametestsupport::Utf8(line->valueText));
    }
}

TEST_F(ActionEffectLineTest, TheLineTakesTheActionsIdentifierAndOwnerAndATargetGoneHasNoIndex)
{
    Game::Nation* owner = MakeNation("Owner");
    Game::Nation* target = MakeNation("Target");
    // The owner reaches the line through its module, as New has no argument for it.
    NationModule* module = NationModule::New(1, owner);
    NationActionDefinition* action = NationActionDefinition::New();
    action->key = scriptrt::StringNew("boost");
    action->endDay = 40;
    ActionEffectLine* line = ActionEffectLine::New(module, action, target);
    EXPECT_EQ(owner, line->owner);
    EXPECT_EQ("boost", gametestsupport::Utf8(line->actionId));
    EXPECT_EQ(40, line->GetEndDay());
    EXPECT_EQ(target->GetIndex(), line->GetTargetIndex());
    EXPECT_EQ(-1, ActionEffectLine::New(module, action, nullptr)->GetTargetIndex());
}
} // namespace actioneffectlinetests

// The integer and float value modules: clamping, display texts, hooks, actions and their saved form.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleKind.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace valuemoduletests
{
using Game::FloatValueModule;
using Game::IntValueModule;

// Reads the stored text without rebuilding it, so the tests can tell a stale text from a fresh
// one.
std::string ValueModuleText(const Game::NationModule& module)
{
    return scriptrt::StringToUTF8(module.valueText);
}

// Counts the hooks the value setters call.
class CountingIntModule : public IntValueModule
{
    SCRIPTRT_MANAGED_CLASS(CountingIntModule)
public:
    // Counts calls, not changes: setting the value already held adds one too.
    int32_t valueChanges = 0;
    void OnValueChanged() override { ++valueChanges; }

    // Has its own factory because IntValueModule::New would create the base class, whose hook
    // counts nothing. The kind is 1 and there is no owner.
    static CountingIntModule* New()
    {
        auto* module = static_cast<CountingIntModule*>(scriptrt::ObjectNew(StaticClass()));
        module->ConstructInt(1, nullptr);
        return module;
    }
};

// Logs the hooks in one string together with the text shown at that moment, so a single comparison
// checks both their order and when the text is rebuilt.
class CountingFloatModule : public FloatValueModule
{
    SCRIPTRT_MANAGED_CLASS(CountingFloatModule)
public:
    std::string calls;
    void OnValueChanged() override { calls += "value(" + ValueModuleText(*this) + ") "; }
    void OnTextChanged() override { calls += "text(" + ValueModuleText(*this) + ") "; }

    // Mirrors the integer factory with ConstructFloat and kind 5.
    static CountingFloatModule* New()
    {
        auto* module = static_cast<CountingFloatModule*>(scriptrt::ObjectNew(StaticClass()));
        module->ConstructFloat(5, nullptr);
        return module;
    }
};

// Defines the runtime classes that the SCRIPTRT_MANAGED_CLASS lines declare and that StaticClass
// gives to ObjectNew. The bodies are empty because the test classes register no fields.
SCRIPTRT_CLASS(CountingIntModule, "GameTests.dll", "GameTests", "CountingIntModule", IntValueModule) {}
SCRIPTRT_CLASS(CountingFloatModule, "GameTests.dll", "GameTests", "CountingFloatModule", FloatValueModule) {}

TEST(IntValueModule, SetValueClampsToTheRangeAndTheBoundsCutTowardZero)
{
    struct Case
    {
        const char* name;
        // A bound counts only while its flag is set; the numbers beside a false flag are ignored.
        bool hasMinimum;
        float minimum;
        bool hasMaximum;
        float maximum;
        int32_t set;
        int32_t stored;
    };
    // Bounds are cut, not rounded: 7.9 acts as 7 and 2.7 as 2. They can narrow the range
    // 0..1,000,000,000 but not widen it, so -5 still becomes 0 under a minimum of -10. A maximum
    // of 3e9 does not fit in int32 and must leave the normal ceiling in force instead of wrapping
    // to a wrong bound.
    const Case cases[] = {
        {"below the range", false, 0, false, 0, -5, 0},
        {"above the range", false, 0, false, 0, 2000000000, 1000000000},
        {"at the top", false, 0, false, 0, 1000000000, 1000000000},
        {"maximum 7.9 caps at 7", false, 0, true, 7.9f, 9, 7},
        {"maximum 7.9 keeps 7", false, 0, true, 7.9f, 7, 7},
        {"minimum 2.7 lifts to 2", true, 2.7f, false, 0, 1, 2},
        {"a negative minimum does not widen the range", true, -10.0f, false, 0, -5, 0},
        {"a maximum above the range", false, 0, true, 3e9f, 2000000000, 1000000000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new module for each case keeps one case's bounds and value out of the next.
        IntValueModule* module = IntValueModule::New(1, nullptr);
        module->hasMinimum = c.hasMinimum;
        module->minimum = c.minimum;
        module->hasMaximum = c.hasMaximum;
        module->maximum = c.maximum;
        // The bounds are assigned first because they take effect when a value is set.
        module->SetValue(c.set);
        EXPECT_EQ(c.stored, module->GetValue());
        EXPECT_EQ(std::to_string(c.stored), ValueModuleText(*module)) << "the text shows the value now held";
    }
}

TEST(IntValueModule, TextFollowsTheStoredValueAndSettingItAgainRunsOnlyTheHook)
{
    CountingIntModule* module = CountingIntModule::New();
    EXPECT_EQ(Game::kModuleValueInt, module->valueType);
    module->SetValue(12);
    EXPECT_EQ("12", ValueModuleText(*module));
    module->SetValue(13);
    EXPECT_EQ("13", ValueModuleText(*module));
    EXPECT_EQ(2, module->valueChanges);

    // A text that formatting would never produce makes a rebuild visible: if setting 13 again
    // formatted the value, the marker would be gone.
    module->valueText = scriptrt::StringNew("marker");
    module->SetValue(13);
    EXPECT_EQ("marker", ValueModuleText(*module)) << "the same value set again rebuilds no text";
    EXPECT_EQ(3, module->valueChanges) << "but the hook runs";
}

TEST(IntValueModule, TheSameValueCutByANewBoundRebuildsTheText)
{
    IntValueModule* module = IntValueModule::New(1, nullptr);
    module->SetValue(9);
    ASSERT_EQ("9", ValueModuleText(*module));
    module->hasMaximum = true;
    module->maximum = 7.9f;
    // The argument equals the value held, but the new bound turns it into 7. The check for an
    // unchanged value must therefore look at the value after clamping, or both the 9 and its text
    // would stay.
    module->SetValue(9);
    EXPECT_EQ(7, module->GetValue());
    EXPECT_EQ("7", ValueModuleText(*module)) << "the text shows the value the bound left";
}

TEST(IntValueModule, DisplayModesFormatWithTheModulesDecimals)
{
    struct Case
    {
        int32_t mode;
        int32_t decimals;
        const char* text;
    };
    // Mode 0 shows the plain number, mode 1 multiplies by 100 and adds a percent sign, and mode 2
    // puts an x in front. The decimals apply to the number shown, so 3 with one decimal is 300.0%.
    const Case cases[] = {{0, 0, "3"}, {0, 2, "3.00"}, {1, 0, "300%"}, {1, 1, "300.0%"}, {2, 0, "x3"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        IntValueModule* module = IntValueModule::New(1, nullptr);
        // Mode and decimals are set before the value because the text is built while the value is
        // being set.
        module->displayMode = c.mode;
        module->decimals = c.decimals;
        module->SetValue(3);
        EXPECT_EQ(c.text, ValueModuleText(*module));
    }
}

TEST(ValueModules, ActionsAndModifiersByOperation)
{
    struct Case
    {
        const char* name;
        int32_t operation;
        // The same amount goes to the integer and the float module, and each has its own expected
        // result.
        float amount;
        int32_t intBefore;
        int32_t intAfter;
        float floatBefore;
        float floatAfter;
    };
    // An integer module cuts the amount before adding, so 2.9 adds 2 and -2.9 takes away 2.
    // Multiplying keeps the full factor and rounds the product: 10 x 2.9 is 29, where a factor cut
    // to 2 would give 20. Halves go to the even neighbour, so 10.5 gives 10 and 3.5 gives 4. Float
    // modules without bounds keep the exact result, even 1e20.
    const Case cases[] = {
        {"add 2.9 adds 2", Game::kModifierAdd, 2.9f, 10, 12, 10.0f, 12.9f},
        {"add -2.9 adds -2", Game::kModifierAdd, -2.9f, 10, 8, 10.0f, 7.1f},
        {"multiply by 2.9 multiplies in float", Game::kModifierMultiply, 2.9f, 10, 29, 10.0f, 29.0f},
        {"multiply 7 by 1.5 rounds 10.5 to the even 10", Game::kModifierMultiply, 1.5f, 7, 10, 7.0f, 10.5f},
        {"multiply 7 by 0.5 rounds 3.5 to the even 4", Game::kModifierMultiply, 0.5f, 7, 4, 7.0f, 3.5f},
        {"multiply by 0", Game::kModifierMultiply, 0.0f, 10, 0, 10.0f, 0.0f},
        {"set 7.4", Game::kModifierSet, 7.4f, 10, 7, 10.0f, 7.4f},
        {"unknown operation does nothing", 9, 7.4f, 10, 10, 10.0f, 10.0f},
        {"a huge amount saturates and clamps", Game::kModifierSet, 1e20f, 10, 1000000000, 10.0f, 1e20f},
        {"adding past the limit stays at the limit", Game::kModifierAdd, 2e9f, 1000000000, 1000000000, 1e9f, 3e9f},
        {"multiplying past the limit stays at the limit", Game::kModifierMultiply, 3.0f, 1000000000, 1000000000, 1e9f,
         3e9f},
        {"NaN adds nothing", Game::kModifierAdd, std::numeric_limits<float>::quiet_NaN(), 10, 10, 10.0f, 10.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        IntValueModule* whole = IntValueModule::New(1, nullptr);
        whole->SetValue(c.intBefore);
        // No result may pass the integer range: adding 2e9 to 1,000,000,000 would overflow int32
        // if it were summed there, yet it must end at the ceiling.
        whole->ApplyAction(c.operation, c.amount);
        EXPECT_EQ(c.intAfter, whole->GetValue());

        // Through the named-field entry, an integer module changes its value the same way.
        IntValueModule* named = IntValueModule::New(1, nullptr);
        named->SetValue(c.intBefore);
        // The field name is arbitrary on purpose: an integer module has one value, so the result
        // must not depend on it.
        named->ApplyModifier(c.operation, scriptrt::StringNew("anything"), nullptr, nullptr, c.amount);
        EXPECT_EQ(c.intAfter, named->GetValue());

        FloatValueModule* fraction = FloatValueModule::New(5, nullptr);
        fraction->SetValue(c.floatBefore);
        fraction->ApplyAction(c.operation, c.amount);
        // NaN compares unequal to itself, so it needs its own check, and floatAfter is not used
        // for that case. The float module takes the NaN on, while the integer module above treats
        // it as adding 0.
        if (std::isnan(c.amount))
        {
            EXPECT_TRUE(std::isnan(fraction->GetValue()));
        }
        else
        {
            EXPECT_FLOAT_EQ(c.floatAfter, fraction->GetValue());
        }
    }
}

TEST(FloatValueModule, ClampsOnlyToItsBoundsAndRawValuesBypassThem)
{
    FloatValueModule* free = FloatValueModule::New(5, nullptr);
    EXPECT_EQ(Game::kModuleValueFloat, free->valueType);
    // Without bounds a float module accepts negative values, unlike the integer module with its
    // floor of 0.
    free->SetValue(-12.5f);
    EXPECT_EQ(-12.5f, free->GetValue());

    FloatValueModule* share = FloatValueModule::New(5, nullptr);
    // The minimum itself is not assigned; the expected 0 further down relies on its default.
    share->hasMinimum = true;
    share->hasMaximum = true;
    share->maximum = 1.0f;
    share->SetValue(1.5f);
    EXPECT_EQ(1.0f, share->GetValue());
    EXPECT_EQ("1", ValueModuleText(*share));
    share->displayMode = Game::kDisplayPercent;
    share->SetValue(-0.5f);
    EXPECT_EQ(0.0f, share->GetValue());
    // The value is capped at 1 before formatting, so the percent text is 100% and not 150%.
    share->SetValue(1.5f);
    EXPECT_EQ("100%", ValueModuleText(*share));
    // Multiplying by 0 goes through the normal path and leaves the text at 0%, which the raw store
    // below must not change.
    share->ApplyAction(Game::kModifierMultiply, 0.0f);
    EXPECT_EQ(0.0f, share->GetValue());

    // 7 is above the maximum of 1 and is kept, because a raw store skips the bounds as well as the
    // text.
    share->SetRawValue(7.0f);
    EXPECT_EQ(7.0f, share->GetValue());
    EXPECT_EQ("0%", ValueModuleText(*share)) << "a raw store builds no text";
}

TEST(FloatValueModule, HooksRunAroundTheTextInOrder)
{
    CountingFloatModule* module = CountingFloatModule::New();
    module->SetValue(2.0f);
    // The value hook runs before the text is rebuilt, so it still sees the empty text of a new
    // module; the text hook runs after and sees 2.
    EXPECT_EQ("value() text(2) ", module->calls);
    module->calls.clear();
    module->SetValue(2.0f);
    // Both hooks now see 2, since the first call left that text behind.
    EXPECT_EQ("value(2) text(2) ", module->calls) << "the same value runs both hooks";
}

TEST(ValueModules, OperatorsReadTheValue)
{
    IntValueModule* a = IntValueModule::New(1, nullptr);
    IntValueModule* b = IntValueModule::New(1, nullptr);
    a->SetValue(7);
    b->SetValue(3);
    // Arithmetic gives plain numbers and leaves the modules unchanged, so a stays 7 through the
    // lines below.
    EXPECT_EQ(10, *a + *b);
    EXPECT_EQ(4, *a - *b);
    EXPECT_EQ(9, *a + 2);
    EXPECT_EQ(9, 2 + *a);
    EXPECT_EQ(5, *a - 2);
    // The number on the left must stay on the left: 10 - 7 is 3, and swapped operands would give
    // -3.
    EXPECT_EQ(3, 10 - *a);
    // Comparing with 7 itself separates the strict operators from those that allow equality; the
    // next line repeats the check with the module on the right.
    EXPECT_TRUE(*a < 8 && *a <= 7 && *a >= 7 && !(*a < 7));
    EXPECT_TRUE(6 < *a && 7 <= *a && 8 > *a && 7 >= *a);

    FloatValueModule* f = FloatValueModule::New(5, nullptr);
    FloatValueModule* g = FloatValueModule::New(5, nullptr);
    // 1.5 and 0.25 are exact in binary, so the sums and differences can be compared with
    // EXPECT_EQ.
    f->SetValue(1.5f);
    g->SetValue(0.25f);
    EXPECT_EQ(1.75f, *f + *g);
    EXPECT_EQ(1.25f, *f - *g);
    EXPECT_EQ(2.0f, *f + 0.5f);
    EXPECT_EQ(2.0f, 0.5f + *f);
    EXPECT_EQ(1.0f, *f - 0.5f);
    EXPECT_EQ(-1.0f, 0.5f - *f);
    EXPECT_TRUE(*f < 2.0f && *f > 1.0f && *f <= 1.5f && *f >= 1.5f);
    // The conversion is spelled out with a cast, and it reads the same value as GetValue.
    EXPECT_EQ(1.5f, static_cast<float>(*f));
}
} // namespace valuemoduletests

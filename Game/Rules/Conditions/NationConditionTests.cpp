// Nation conditions: the kinds that can be measured now, relative baselines, dates, the truth rule,
// keys that name nothing, and the connector.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/KindTwentyOneModule.h"
#include "Game/Modules/NationRateModule.h"
#include "Game/Modules/ProvinceGrowthModule.h"
#include "Game/Rules/Conditions/NationCondition.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace nationconditiontests
{
using Game::NationCondition;
using nationtestsupport::Text;
using nationtestsupport::Utf8;

// World shared by these tests: nation a holds p1 and p2, nation b holds p3. There is no clock
// until a test calls MakeClockOn, so the date kinds have nothing to read before that. gtest builds
// a new fixture for each test, so values set in one do not reach the next.
class NationConditionTest : public nationtestsupport::NationWorldTest
{
protected:
    void SetUp() override
    {
        NationWorldTest::SetUp();
        BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}});
        MakeNations({{"a", {"p1", "p2"}, ""}, {"b", {"p3"}, ""}});
        // The map and the nations both have to exist before this loop. It fills each nation's own
        // province list, which the tests index directly, as in b->GetProvinces()[0].
        for (Game::Nation* nation : registry->GetNations())
            nation->RebuildProvincesFromMap();
        a = NationOf("a");
        b = NationOf("b");
    }

    // Builds a running clock whose today is the given date. The component is made on an inactive
    // object so that its speeds and group list are in place before Activate.
    Game::GameClock* MakeClockOn(Game::CalendarDate date)
    {
        NovaBehaviour& native = Make(Game::GameClock::StaticClass(), false, "Clock");
        auto* clock = static_cast<Game::GameClock*>(native.GetInstance());
        clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
        clock->speeds->Add(Game::SpeedEntry::New("pause", 1.0f));
        clock->speeds->Add(Game::SpeedEntry::New("normal", 0.5f));
        clock->groupPrefabs = scriptrt::List<Game::TimeGroup*>::New();
        native.GetGameObject().Activate();
        // The date goes in through the save path. Starting from the clock's own record and
        // overwriting three fields leaves the rest of its state as it was.
        Game::ClockSaveRecord record = clock->CreateSaveRecord();
        record.year = date.year;
        record.month = date.month;
        record.dayOfMonth = date.dayOfMonth;
        clock->ApplySaveRecord(&record);
        return clock;
    }

    // Leaves all other fields at New's defaults, so a test that sets no threshold compares with 0.
    static NationCondition* Condition(int32_t kind, int32_t comparison)
    {
        NationCondition* condition = NationCondition::New();
        condition->kind = kind;
        condition->comparison = comparison;
        return condition;
    }

    Game::Nation* a = nullptr;
    Game::Nation* b = nullptr;
};

TEST_F(NationConditionTest, KindsThatCanBeMeasuredNow)
{
    SetIntValue(a->GetModuleOfKind(6), 12);
    Game::FloatValueModule::Of(a->GetModuleOfKind(20))->SetValue(2.5f);
    SetIntValue(a->GetModuleOfKind(7), 7);
    SetIntValue(a->GetModuleOfKind(8), 2);
    // After this claim kind 29 answers true for p3 while kind 33 still answers false, as two rows
    // below check: a claim does not make a the holder.
    a->ClaimProvince(b->GetProvinces()[0]);
    struct Case
    {
        const char* name;
        int32_t kind;
        int32_t comparison;
        int32_t intThreshold;
        float floatThreshold;
        const char* text;
        const char* key;
        bool expected;
    };
    // The fallback for an odd comparison depends on the family. Comparison 9 on numeric kind 4
    // still tests 12 == 12 and passes, while comparison 2 on true/false kind 23 is false. In the
    // kind-3 row the quotient is cut before it meets the float threshold, so 3.0 matches and 3.5
    // would not.
    const Case cases[] = {
        {"definition name equal", 1, 0, 0, 0.0f, "a", "", true},
        {"definition name not equal", 1, 1, 0, 0.0f, "a", "", false},
        {"kind-20 value greater", 2, 2, 0, 2.0f, "", "", true},
        {"kind 7 over kind 8 as integers: 7 / 2 = 3", 3, 0, 0, 3.0f, "", "", true},
        {"kind-6 value less", 4, 3, 13, 0.0f, "", "", true},
        {"kind-6 value equal", 4, 0, 12, 0.0f, "", "", true},
        {"an unknown comparison compares for equality", 4, 9, 12, 0.0f, "", "", true},
        {"no rebel nation is-false", 23, 1, 0, 0.0f, "", "", true},
        {"comparison 2 on a true/false kind", 23, 2, 0, 0.0f, "", "", false},
        {"not at war", 21, 1, 0, 0.0f, "", "", true},
        {"is at war: false", 21, 0, 0, 0.0f, "", "", false},
        {"no bloc", 26, 0, 0, 0.0f, "", "", false},
        {"holds province p2", 33, 0, 0, 0.0f, "", "p2", true},
        {"does not hold p3", 33, 0, 0, 0.0f, "", "p3", false},
        {"the definition lists the world key p3", 29, 0, 0, 0.0f, "", "p3", true},
        {"the definition does not list p2", 29, 0, 0, 0.0f, "", "p2", false},
        {"a province worth more than -1", 40, 2, -1, 0.0f, "", "", true},
        {"kinds that measure nothing", 24, 0, 0, 0.0f, "", "", false},
        {"above 44", 45, 0, 0, 0.0f, "", "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new condition for each row keeps a foundName or threshold of one row out of the next.
        NationCondition* condition = Condition(c.kind, c.comparison);
        condition->intThreshold = c.intThreshold;
        condition->floatThreshold = c.floatThreshold;
        condition->textValue = Text(c.text);
        condition->key = Text(c.key);
        EXPECT_EQ(c.expected, condition->Evaluate(a));
    }
    // Kind 3 with an economy of 0 measures 0.
    SetIntValue(a->GetModuleOfKind(8), 0);
    // Kind 7 still holds 7, so a plain integer division would be 7 / 0, which is undefined in C++.
    // The untouched floatThreshold of 0 is met only if the kind answers 0 instead of dividing.
    NationCondition* share = Condition(3, 0);
    EXPECT_TRUE(share->Evaluate(a));
}

TEST_F(NationConditionTest, ARelativeConditionComparesWithItsCapturedBaseline)
{
    SetIntValue(a->GetModuleOfKind(6), 7);
    NationCondition* condition = Condition(4, 2);
    condition->relative = true;
    condition->factor = 1.5f;
    // Without capture this would be 7 > 0 and true, so the false answer shows that the call stored
    // the baseline and did not compare. The baseline is 7 x 1.5 = 10.5, kept with its fraction.
    EXPECT_FALSE(condition->CaptureBaseline(a));
    EXPECT_EQ(10.5f, condition->baseline);
    SetIntValue(a->GetModuleOfKind(6), 11);
    EXPECT_TRUE(condition->Evaluate(a)) << "11 > 10";
    // 10 fails and 11 passes whether the baseline counts as 10.5 or as its whole part 10. The
    // intThreshold of 0 plays no part, or 10 would pass too.
    SetIntValue(a->GetModuleOfKind(6), 10);
    EXPECT_FALSE(condition->Evaluate(a));

    // Capture mode on a condition that is not relative evaluates as usual.
    NationCondition* plain = Condition(4, 0);
    // The kind-6 value is still 10 from the step above, so this is 10 == 10.
    plain->intThreshold = 10;
    EXPECT_TRUE(plain->CaptureBaseline(a));
}

TEST_F(NationConditionTest, DatesAndMonthsFollowTheClock)
{
    // The same condition is evaluated before and after the clock appears, so the clock has to be
    // looked up at each evaluation and not remembered from the first.
    NationCondition* month = Condition(38, 0);
    month->intThreshold = 3;
    EXPECT_FALSE(month->Evaluate(a)) << "no clock";
    MakeClockOn({2001, 3, 15});
    EXPECT_TRUE(month->Evaluate(a));
    struct Case
    {
        const char* text;
        int32_t comparison;
        bool expected;
    };
    // Today is the left side and the text, as day-month-year, the right. Comparison 2 also accepts
    // the same day: 15-3-2001 passes and 16-3-2001 does not. The year outweighs the month, so
    // 1-4-2000 is earlier than today. A text needs exactly three numeric parts, and comparison 4
    // is false even on equal dates, unlike the numeric kinds.
    const Case cases[] = {
        {"15-3-2001", 0, true},  {"15-3-2001", 1, false}, {"16-3-2001", 2, false}, {"15-3-2001", 2, true},
        {"14-3-2001", 3, false}, {"1-4-2000", 2, true},   {"3-2001", 0, false},    {"15-3-2001-1", 0, false},
        {"x-3-2001", 0, false},  {"31-2-2001", 3, false}, {"", 0, false},          {"15-3-2001", 4, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.comparison));
        NationCondition* date = Condition(39, c.comparison);
        date->textValue = Text(c.text);
        EXPECT_EQ(c.expected, date->Evaluate(a));
    }
}

TEST_F(NationConditionTest, PairsKeysThatNameNothingAndTheConnector)
{
    // Kind 40 measures the other nation when one is given and names the province found.
    b->GetProvinces()[0]->SetEconomicValue(9.7f);
    // The value 9.7 equals the threshold 9 because its fraction is cut; rounding would give 10 and
    // fail.
    NationCondition* rich = Condition(40, 0);
    rich->intThreshold = 9;
    EXPECT_FALSE(rich->Evaluate(a));
    EXPECT_TRUE(rich->EvaluatePair(a, b));
    EXPECT_EQ(Utf8(b->GetProvinces()[0]->GetName()), Utf8(rich->foundName));

    LogCapture log;
    NationCondition* relation = Condition(28, 0);
    // The floatThreshold is still 0, the value a known nation without relations measures, so false
    // here comes from the key and not from the comparison.
    relation->key = Text("nobody");
    EXPECT_FALSE(relation->Evaluate(a));
    EXPECT_EQ(1u, log.CountOf(std::string(Game::Keys::kConditionUnknownKey) + "28, key \"nobody\""));
    NationCondition* worldKey = Condition(29, 0);
    worldKey->key = Text("p99");
    EXPECT_FALSE(worldKey->Evaluate(a));
    EXPECT_EQ(1u, log.CountOf(std::string(Game::Keys::kConditionUnknownKey) + "29, key \"p99\""));

    // Kind 24 always answers false, so each result below depends on the connector and the
    // accumulator alone: true OR false is true, true AND false is false.
    NationCondition* never = Condition(24, 0);
    never->connector = 2;
    EXPECT_TRUE(never->Combine(false, a)) << "connector 2 gives true whatever the accumulator";
    never->connector = 1;
    EXPECT_TRUE(never->Combine(true, a));
    never->connector = 0;
    EXPECT_FALSE(never->Combine(true, a));

    // The two answers are independent: kind 33 takes a true/false value and also the key of the
    // province to look for.
    EXPECT_EQ(3, NationCondition::GetParameterShape(33).shape);
    EXPECT_TRUE(NationCondition::GetParameterShape(33).needsKey);
    EXPECT_EQ(0, NationCondition::GetParameterShape(31).shape);
}

// The war, kind-21 flag and total-rate kinds.
TEST_F(NationConditionTest, WarTheKindTwentyOneFlagAndTheTotalRates)
{
    NationCondition* atWar = Condition(21, 0);
    EXPECT_FALSE(atWar->Evaluate(a));
    // Only a's own enemy list is filled, and that is enough for kind 21; b's list stays as it was.
    a->GetEnemies().push_back(b);
    EXPECT_TRUE(atWar->Evaluate(a));
    a->GetEnemies().clear();

    Game::KindTwentyOneModule* flags = Game::KindTwentyOneModule::Of(a->GetStateSet()->GetKind21Module());
    ASSERT_NE(flags, nullptr);
    NationCondition* flagged = Condition(30, 0);
    flagged->key = Text("b");
    EXPECT_FALSE(flagged->Evaluate(a));
    flags->SetFlagFor(b, true);
    EXPECT_TRUE(flagged->Evaluate(a));
    flagged->comparison = 1;
    EXPECT_FALSE(flagged->Evaluate(a)) << "is-false";
    LogCapture log;
    flagged->key = Text("nobody");
    // The comparison is still 1, is-false. An unknown nation is therefore not treated as one whose
    // flag is unset, which would answer true.
    EXPECT_FALSE(flagged->Evaluate(a));
    EXPECT_EQ(1u, log.CountOf(std::string(Game::Keys::kConditionUnknownKey) + "30, key \"nobody\""));

    Game::ProvinceGrowthModule* growth = Game::ProvinceGrowthModule::Of(a->GetKind3Module());
    ASSERT_NE(growth, nullptr);
    // 0.25 + 0.5 + 0.25 = 1. These fractions are exact in binary, so testing floats for equality
    // works here and in the 2 + 1 + 0.5 = 3.5 sum below.
    growth->rate = 0.25f;
    growth->rateModifierA = 0.5f;
    growth->rateModifierB = 0.25f;
    NationCondition* growthTotal = Condition(7, 0);
    growthTotal->floatThreshold = 1.0f;
    EXPECT_TRUE(growthTotal->Evaluate(a)) << "rate and both modifiers";
    Game::NationRateModule* rates = Game::NationRateModule::Of(a->GetStateSet()->GetKind10Module());
    ASSERT_NE(rates, nullptr);
    rates->component1 = 2.0f;
    rates->rate2 = 1.0f;
    rates->rate3 = 0.5f;
    NationCondition* rateTotal = Condition(11, 0);
    rateTotal->floatThreshold = 3.5f;
    EXPECT_TRUE(rateTotal->Evaluate(a));
}
} // namespace nationconditiontests

// The economy, its tier and the capability: the month's growth per province, the output ratio, the
// growth terms, the tier from the rounded ratio, the capability total; and the saved form of every
// module of the economy.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Modules/DebtModule.h"
#include "Game/Modules/EconomicTierModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/ModuleRecords.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Modules/ValueBreakdown.h"
#include "Game/Rules/Ranking/RankingTestInputs.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Math/Color.h"

namespace economymoduletests
{
using namespace nationtestsupport;
using Game::CapabilityModule;
using Game::EconomicTierModule;
using Game::EconomyModule;
using Game::Nation;

// Gives each test a map-based world with a clock and a cycle manager. The cycle starts without
// tier records from this fixture; a test that needs them calls SetTiers, and whether it does so
// before or after building the nation decides which tier the nation's set-up finds.
class EconomyModuleTest : public NationWorldTest
{
protected:
    void SetUp() override
    {
        NationWorldTest::SetUp();
        MakeClock(); // the nations' set-up joins its daily group
        // A raw pointer to a behaviour made in the test world. The tests write their growth terms,
        // minimum and tier records straight into it.
        cycle = static_cast<Game::WorldCycleManager*>(
            MakeBehaviour(Game::WorldCycleManager::StaticClass(), "Cycle").GetInstance());
    }

    void TearDown() override
    {
        // Some tests register the cycle or the registry in this global world. It is emptied before
        // the base tear-down so that no later test sees pointers into this one's objects.
        Game::SetSessionlessModuleWorld({});
        NationWorldTest::TearDown();
    }

    // Nation "a" owning p1..p3, each province's economic value 10.
    Nation* NationOfThreeProvinces()
    {
        // Three provinces are enough to tell a sum of whole parts from a rounded sum of fractions:
        // at 10.9 each the two differ by 2.
        BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}});
        MakeNations({{"a", {"p1", "p2", "p3"}, ""}});
        Nation* nation = NationOf("a");
        nation->FinishSetUp(true);
        // Done after the set-up so that the tests start from known figures whatever the set-up
        // left in the provinces.
        for (Game::Province* province : nation->GetProvinces())
            province->SetEconomicValue(10.0f);
        return nation;
    }

    // This and the two helpers below follow the state set without a null test, so they fit only
    // nations that already have one.
    static EconomyModule* EconomyOf(Nation* nation)
    {
        return EconomyModule::Of(nation->GetStateSet()->GetEconomyModule());
    }
    static EconomicTierModule* TierOf(Nation* nation)
    {
        return EconomicTierModule::Of(nation->GetStateSet()->GetEconomicTier());
    }
    static CapabilityModule* CapabilityOf(Nation* nation)
    {
        return CapabilityModule::Of(nation->GetStateSet()->GetCapability());
    }

    // Replaces the whole list with three records that differ in growth (0.03, 0.06, 0.09) and in
    // capability base (1, 4, 7), so a test can tell from either number which record was used.
    // Record 0 gets a huge threshold on purpose: if the tier rule read it, ordinary ratios would
    // fail to reach it and the cases below would show that.
    void SetTiers(float threshold1, float threshold2)
    {
        cycle->tierRecords = scriptrt::List<Game::EconomicTierRecord*>::New();
        cycle->tierRecords->Add(Game::EconomicTierRecord::New(1.0e9f, 0.03f, 1));
        cycle->tierRecords->Add(Game::EconomicTierRecord::New(threshold1, 0.06f, 4));
        cycle->tierRecords->Add(Game::EconomicTierRecord::New(threshold2, 0.09f, 7));
    }

    Game::WorldCycleManager* cycle = nullptr;
};

// Sets the rate's parts directly instead of going through OnDay, so the expected factor is exactly
// 1 + growthModifier. It then follows the province values through both ends of their range.
TEST_F(EconomyModuleTest, TheMonthsGrowthSumsTheWholePartsOfTheGrownProvinces)
{
    Nation* a = NationOfThreeProvinces();
    EconomyModule* economy = EconomyOf(a);
    ASSERT_NE(nullptr, economy) << "the state set's kind-8 slot holds the economy";
    economy->computedGrowth = 0.0f;
    economy->growthModifier = 0.09f;
    // The clock has not moved to a new month, so the unforced call returns before touching a
    // province.
    economy->ApplyMonthlyGrowth(false);
    EXPECT_EQ(10.0f, a->GetProvinces()[0]->GetEconomicValue()) << "not a new month: nothing grows";

    economy->ApplyMonthlyGrowth(true);
    for (const Game::Province* province : a->GetProvinces())
        EXPECT_FLOAT_EQ(10.9f, province->GetEconomicValue());
    // Three provinces at 10.9 give 10 + 10 + 10. Summing first and cutting afterwards would give
    // 32.
    EXPECT_EQ(30, economy->GetValue()) << "the fractions never reach the total";
    EXPECT_FLOAT_EQ(0.09f, economy->GetTotalGrowth());

    a->GetProvinces()[0]->SetEconomicValue(1000000.0f);
    // 1,000,000 x 1.09 lies above the province's range, so its setter keeps it at 1,000,000.
    economy->ApplyMonthlyGrowth(true);
    EXPECT_EQ(1000000.0f, a->GetProvinces()[0]->GetEconomicValue()) << "the top of the range stays";

    Game::SessionlessModuleWorld world;
    // With the cycle registered as the tier settings, the provinces' lower limit follows its
    // economicMinimum, set to 5 below.
    world.tierSettings = cycle;
    Game::SetSessionlessModuleWorld(world);
    cycle->economicMinimum = 5;
    // The factor becomes -2.5 + 1 = -1.5, so each product is negative and ends at the minimum of
    // 5, including the province that stood at 1,000,000. The total is then 3 x 5 = 15.
    economy->growthModifier = -2.5f;
    economy->ApplyMonthlyGrowth(true);
    for (const Game::Province* province : a->GetProvinces())
        EXPECT_EQ(5.0f, province->GetEconomicValue()) << "a rate below -1 sends provinces to the minimum";
    EXPECT_EQ(15, economy->GetValue());
}

// Drives the economy through the clock instead of calling it, so it also checks that the nation's
// daily update reaches OnDay and that the unforced step acts on month changes alone.
TEST_F(EconomyModuleTest, TheNationsDayGrowsTheProvincesOnTheFirstDayOfEachMonthOnly)
{
    Nation* a = NationOfThreeProvinces();
    // The range from 0.05 to 1.5 is wide enough for the ratio to stay inside it while both economy
    // and divisor grow, so tier 1 is expected at each month start.
    SetTiers(0.05f, 1.5f);
    cycle->baseGrowth = 0.1f;
    EconomyModule* economy = EconomyOf(a);
    Game::IntValueModule* growth = Game::IntValueModule::Of(a->GetKind3Module());
    Game::GameClock* clock = Game::TimeGroup::GetClock();
    ASSERT_NE(nullptr, clock);
    float before = a->GetProvinces()[0]->GetEconomicValue();
    int32_t months = 0;
    // Seventy days hold at least two month starts wherever the clock begins, since no month is
    // longer than 31 days. A second start shows that the growth repeats.
    for (int32_t day = 0; day < 70; ++day)
    {
        clock->AdvanceDay();
        const float now = a->GetProvinces()[0]->GetEconomicValue();
        if (clock->HasMonthChanged())
        {
            ++months;
            EXPECT_GT(now, before) << "day " << clock->GetDay();
            // The ratio's divisor must be positive here. Otherwise the module stores 0 and the
            // comparison below would divide by 0.
            ASSERT_GT(growth->GetValue(), 0) << "the nation's month grew the second values first";
            EXPECT_FLOAT_EQ(static_cast<float>(economy->GetValue()) / static_cast<float>(growth->GetValue()),
                            economy->GetOutputRatio());
            EXPECT_EQ(1, TierOf(a)->GetTier()) << "the ratio after the growth moves the tier";
        }
        else
            EXPECT_EQ(before, now) << "day " << clock->GetDay();
        // Moves the reference forward each day, so a change on an ordinary day is caught on that
        // day and not at the next month start.
        before = now;
    }
    EXPECT_GE(months, 2);
    // The tier moved to 1 at a month start, after that day's rate had been computed; the days that
    // followed picked up its 0.06. The policy, drift, global and level terms are 0 in this world.
    EXPECT_FLOAT_EQ(0.1f + 0.06f, economy->computedGrowth) << "base and tier 1's growth";
}

// Covers the ratio's three situations: an ordinary divisor, a divisor of 0 under a positive
// economy, and a nation where both sides are 0.
TEST_F(EconomyModuleTest, TheOutputRatioDividesByTheGrowthValueAndIsZeroWithoutOne)
{
    Nation* a = NationOfThreeProvinces();
    EconomyModule* economy = EconomyOf(a);
    Game::IntValueModule* growth = Game::IntValueModule::Of(a->GetKind3Module());
    // Set by hand so that the divisor differs from the economy of 30. No growth applies, so the
    // forced step keeps the provinces at 10 and only sums them again.
    growth->SetValue(20);
    economy->ApplyMonthlyGrowth(true);
    EXPECT_FLOAT_EQ(1.5f, economy->GetOutputRatio()) << "30 / 20";

    growth->SetValue(0);
    economy->ApplyMonthlyGrowth(true);
    EXPECT_EQ(0.0f, economy->GetOutputRatio()) << "a growth value of 0 gives 0, not infinity";

    Nation* bare = MakeNation("Bare");
    EconomyModule* bareEconomy = EconomyOf(bare);
    // The 50 is there to be overwritten: the forced step sums an empty province list and stores 0,
    // so a total kept from before would show up.
    bareEconomy->SetValue(50);
    bareEconomy->ApplyMonthlyGrowth(true);
    EXPECT_EQ(0, bareEconomy->GetValue()) << "no provinces: no output";
    EXPECT_EQ(0.0f, bareEconomy->GetOutputRatio()) << "0 / 0 gives 0, not NaN";
    EXPECT_EQ(0, TierOf(bare)->GetTier());
}

// The terms have different sizes, so a value that lands in the wrong line or is left out of the
// sum changes an expected number.
TEST_F(EconomyModuleTest, TheGrowthSumsTheWorldsTheTiersAndTheLevelsTermsIntoTheirLines)
{
    Nation* a = NationOfThreeProvinces();
    // The records arrive after the nation's set-up and no monthly step runs in this test, so the
    // tier stays 0 and the tier term is record 0's 0.03.
    SetTiers(1.0f, 2.0f);
    cycle->baseGrowth = 0.01f;
    cycle->globalGrowth = 0.02f;
    Game::KeyedEntry* level = Game::KeyedEntry::New("level0", 0);
    level->growth = 0.04f;
    level->secondGrowth = 0.05f;
    cycle->entries->Add(level);
    EconomyModule* economy = EconomyOf(a);
    // Large beside the other terms, so the sum of 0.15 would become 0.65 if ComputeGrowth added
    // it.
    economy->secondModifier = 0.5f;

    Game::ValueBreakdown breakdown;
    EXPECT_FLOAT_EQ(0.01f + 0.02f + 0.03f + 0.04f + 0.05f, economy->ComputeGrowth(&breakdown));
    EXPECT_FLOAT_EQ(0.01f, breakdown.lines[0]);
    EXPECT_FLOAT_EQ(0.02f, breakdown.lines[2]);
    EXPECT_FLOAT_EQ(0.03f, breakdown.lines[5]) << "tier 0's growth";
    EXPECT_FLOAT_EQ(0.09f, breakdown.lines[6]) << "the level's growth with its second growth";
    EXPECT_FALSE(breakdown.written[7]);
    EXPECT_FLOAT_EQ(0.5f, breakdown.lines[8]) << "the second modifier is shown, not summed";
    EXPECT_FLOAT_EQ(0.09f, (*economy->stats)[4]->value);
    EXPECT_FLOAT_EQ(0.03f, (*economy->stats)[6]->value);

    // Both flags are needed. Until now the nation did not have both, which is why the second
    // growth of 0.05 was in the first sum.
    a->GetStateSet()->SetAffordsCurrentEntry(true);
    a->GetStateSet()->SetMeetsCurrentEntry(true);
    EXPECT_FLOAT_EQ(0.01f + 0.02f + 0.03f + 0.04f, economy->ComputeGrowth(nullptr))
        << "a level afforded and met drops its second growth";

    // ComputeGrowth only returns its result, so OnDay is needed to store 0.10 in computedGrowth
    // before the total adds the second modifier's 0.5.
    economy->OnDay();
    EXPECT_FLOAT_EQ(0.10f + 0.5f, economy->GetTotalGrowth());
}

// Sets outputRatio directly and recalculates the tier, so each case tests the rounding and the
// threshold comparison without any province arithmetic in between.
TEST_F(EconomyModuleTest, TheTierComesFromTheRatioRoundedHalfToEvenAgainstRecordsOneAndTwo)
{
    Nation* a = NationOfThreeProvinces();
    EconomyModule* economy = EconomyOf(a);
    EconomicTierModule* tier = TierOf(a);
    ASSERT_NE(nullptr, tier) << "the state set's kind-26 slot holds the economic tier";
    struct Case
    {
        const char* name;
        float threshold1;
        float threshold2;
        float ratio;
        int32_t tier;
    };
    // The ratio is rounded to two decimals before it is compared, and a ratio equal to a threshold
    // reaches it. A ratio of 0.025 against a threshold of 0.025 therefore gives tier 0, because it
    // has become 0.02 by then. With thresholds 2.0 and 1.0, a ratio of 1.5 reaches record 2
    // although it misses record 1, so the higher tier does not depend on the lower one.
    const Case cases[] = {
        {"exactly the tier-2 threshold", 1.5f, 3.0f, 3.0f, 2},
        {"1.495 rounds to 1.50", 1.5f, 3.0f, 1.495f, 1},
        {"1.4949 rounds to 1.49", 1.5f, 3.0f, 1.4949f, 0},
        {"0.125 rounds to 0.12 (half to even)", 0.13f, 3.0f, 0.125f, 0},
        {"0.135 rounds to 0.14", 0.13f, 3.0f, 0.135f, 1},
        {"0.025 rounds to 0.02", 0.025f, 3.0f, 0.025f, 0},
        {"0.035 rounds to 0.04", 0.04f, 3.0f, 0.035f, 1},
        {"thresholds not increasing", 2.0f, 1.0f, 1.5f, 2},
        {"record 0's threshold is never read", 0.4f, 3.0f, 0.5f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Builds a new list for each case, so no threshold carries over from the case before.
        SetTiers(c.threshold1, c.threshold2);
        economy->outputRatio = c.ratio;
        tier->RecalculateTier();
        EXPECT_EQ(c.tier, tier->GetTier());
        // Looked up through the expected tier, giving 1, 4 or 7. The recalculation must pass this
        // number to the capability module and also show it in the tier's stat 2.
        const int32_t base = (*cycle->tierRecords)[c.tier]->capabilityBase;
        EXPECT_EQ(base, CapabilityOf(a)->base) << "the tier's capability base is handed on";
        EXPECT_EQ(static_cast<float>(base), (*tier->stats)[2]->value);
    }

    // Only record 0 is left, so a ratio of 100 finds nothing higher to reach. The tier falls back
    // to 0 and the capability takes that record's base of 3.
    cycle->tierRecords = scriptrt::List<Game::EconomicTierRecord*>::New();
    cycle->tierRecords->Add(Game::EconomicTierRecord::New(0.0f, 0.0f, 3));
    economy->outputRatio = 100.0f;
    tier->RecalculateTier();
    EXPECT_EQ(0, tier->GetTier()) << "a missing record's threshold is never reached";
    EXPECT_EQ(3, CapabilityOf(a)->base);
}

// No recalculation is called here: the nation's set-up alone has to produce the ratio and the
// tier.
TEST_F(EconomyModuleTest, SettingUpANationGivesItTheTierOfItsProvincesRatio)
{
    // Must come before the nation is built, unlike in the tests above, so that the set-up finds
    // the records. The ratio of 1 then lies between 0.5 and 3.0 and selects tier 1 with its base
    // of 4.
    SetTiers(0.5f, 3.0f);
    Nation* a = NationOfThreeProvinces(); // economic and second values 10 each: ratio 1
    EXPECT_FLOAT_EQ(1.0f, EconomyOf(a)->GetOutputRatio());
    EXPECT_EQ(1, TierOf(a)->GetTier());
    EXPECT_EQ(4, CapabilityOf(a)->base);
}

// Two scalings in a row, one up and one down, since the factor is a relative change and may be
// negative.
TEST_F(EconomyModuleTest, ScalingTheProvincesFloorsEachScaledValue)
{
    Nation* a = NationOfThreeProvinces();
    EconomyOf(a)->ScaleProvinceValues(0.55f);
    for (const Game::Province* province : a->GetProvinces())
        EXPECT_EQ(15.0f, province->GetEconomicValue()) << "floor(15.5)";
    // Starts from the stored 15: 0.6 x 15 is 9, a whole number. A float product just below 9 would
    // be floored to 8, so the case also checks that the arithmetic lands on 9.
    EconomyOf(a)->ScaleProvinceValues(-0.4f);
    for (const Game::Province* province : a->GetProvinces())
        EXPECT_EQ(9.0f, province->GetEconomicValue()) << "floor(9.0)";
}

// Five nations with evenly spaced economies put the ends, the middle and both quarter points of
// the scale on real nations.
TEST_F(EconomyModuleTest, TheScalePositionPlacesTheNationBetweenTheIgnoredEndsOfTheRanking)
{
    BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}, {"p4", 3.0f}, {"p5", 4.0f}});
    MakeNations({{"a", {"p1"}, ""}, {"b", {"p2"}, ""}, {"c", {"p3"}, ""}, {"d", {"p4"}, ""}, {"e", {"p5"}, ""}});
    gametestsupport::RankingTestInputs inputs;
    const char* const keys[] = {"a", "b", "c", "d", "e"};
    for (int32_t i = 0; i < 5; ++i)
    {
        Nation* nation = NationOf(keys[i]);
        // Writes 500, 400, 300, 200 and 100 straight into the field, which skips SetValue and its
        // change handling. The same numbers go into the ranking inputs, so rank order and economy
        // agree.
        EconomyOf(nation)->Value = 500 - 100 * i;
        gametestsupport::RankingTestInputs::Add(nation, static_cast<float>(EconomyOf(nation)->Value));
    }
    cycle->RebuildRanking(true);
    Game::SessionlessModuleWorld world;
    world.tierSettings = cycle;
    // GetScalePosition finds the ranking through these settings, so the rebuilt ranking is not
    // visible to it until they are registered.
    Game::SetSessionlessModuleWorld(world);
    struct Case
    {
        const char* nation;
        int32_t topIgnored;
        float position;
        VantoEngine::Color colour;
    };
    const VantoEngine::Color yellow = VantoEngine::Color::get_yellow();
    // With nothing ignored the band runs from 500 to 100 around 300, so "b" at 400 gets 0.5 + 0.5
    // x 0.5 = 0.75 and "d" at 200 gets 0.25. Ignoring one place makes 400 the top, and "a" at 500
    // is held at 1. Ignoring three leaves the places of 200 and 100, whose middle is the upper
    // one; the upper half then has no span, and "b", lying above it, gets the full 1.
    const Case cases[] = {
        {"a", 0, 1.0f, VantoEngine::Color::get_green()},
        {"b", 0, 0.75f, VantoEngine::Color::Lerp(yellow, VantoEngine::Color::get_green(), 0.5f)},
        {"c", 0, 0.5f, yellow},
        {"d", 0, 0.25f, VantoEngine::Color::Lerp(VantoEngine::Color::get_red(), yellow, 0.5f)},
        {"e", 0, 0.0f, VantoEngine::Color::get_red()},
        {"a", 1, 1.0f, VantoEngine::Color::get_green()}, // above the band's top
        {"b", 3, 1.0f, VantoEngine::Color::get_green()}, // the band has collapsed to one place
    };
    for (const Case& c : cases)
    {
        // Starts as an empty colour, so the checks below see what the call wrote.
        VantoEngine::Color colour{};
        EXPECT_FLOAT_EQ(c.position, EconomyOf(NationOf(c.nation))->GetScalePosition(colour, 0, c.topIgnored))
            << c.nation << " " << c.topIgnored;
        // Green and red are enough to tell the scale's colours apart: red to yellow changes only
        // green, and yellow to green mainly red.
        EXPECT_FLOAT_EQ(c.colour.g, colour.g) << c.nation << " " << c.topIgnored;
        EXPECT_FLOAT_EQ(c.colour.r, colour.r) << c.nation << " " << c.topIgnored;
    }
    // The ranking is not rebuilt, and need not be: positions read each nation's present economy
    // through the ranked list. Top and bottom are now both 500, which returns 1 before any
    // division by the band's width.
    for (int32_t i = 1; i < 5; ++i)
        EconomyOf(NationOf(keys[i]))->Value = 500;
    VantoEngine::Color colour{};
    EXPECT_EQ(1.0f, EconomyOf(NationOf("c"))->GetScalePosition(colour, 0, 0)) << "every economy equal";
    // Without the settings there is no ranked list, so the count is 0 and even the nation that was
    // last gets 1.
    Game::SetSessionlessModuleWorld({});
    EXPECT_EQ(1.0f, EconomyOf(NationOf("e"))->GetScalePosition(colour, 0, 0)) << "no ranking";
}

// Sets Value directly throughout, since only the number matters to the ratio and the comparison.
TEST_F(EconomyModuleTest, TheDebtChargeRatioIsAnIntegerQuotientAndComparisonsByNameFavourUnknownNations)
{
    BuildMap({{"p1", 0.0f}, {"p2", 1.0f}});
    MakeNations({{"a", {"p1"}, ""}, {"b", {"p2"}, ""}});
    Nation* a = NationOf("a");
    Nation* b = NationOf("b");
    Game::SessionlessModuleWorld world;
    // IsAbove finds the other nation by name, and the registry supplies the nations to search.
    world.registry = registry;
    Game::SetSessionlessModuleWorld(world);
    auto* debt = Game::DebtModule::Of(a->GetStateSet()->GetDebt());
    ASSERT_NE(nullptr, debt);
    debt->SetValue(250); // a monthly charge of 250 at rate 1
    EconomyOf(a)->Value = 100;
    EXPECT_EQ(2.0f, EconomyOf(a)->GetDebtChargeRatio()) << "250 / 100 cut to 2";
    // A value of 0 must return 0 before the integer division is reached.
    EconomyOf(a)->Value = 0;
    EXPECT_EQ(0.0f, EconomyOf(a)->GetDebtChargeRatio());
    EconomyOf(a)->Value = 100;
    // Equal economies come first because the comparison is strict; lowering "b" by 1 is then
    // enough to put "a" above it.
    EconomyOf(b)->Value = 100;
    EXPECT_FALSE(EconomyOf(a)->IsAbove(Text("b"))) << "equal economies";
    EconomyOf(b)->Value = 99;
    EXPECT_TRUE(EconomyOf(a)->IsAbove(Text(" b ")));
    // An unknown name gives no economy to compare with, and that counts as being above it.
    EXPECT_TRUE(EconomyOf(a)->IsAbove(Text("nobody")));
    Game::SetSessionlessModuleWorld({});
}

// Follows the capability from its total, through the entry's requirement and the state set's daily
// flag, to the base taken from the tier record.
TEST_F(EconomyModuleTest, TheCapabilityTotalNeverGoesBelowZeroAndARequirementEqualToItIsMet)
{
    Nation* a = NationOfThreeProvinces();
    CapabilityModule* capability = CapabilityOf(a);
    ASSERT_NE(nullptr, capability) << "the state set's kind-12 slot holds the capability";
    capability->SetBase(4);
    // 4 - 9 would be -5, and the total stops at 0.
    capability->bonus = -9;
    EXPECT_EQ(0, capability->GetTotal()) << "a negative bonus larger than the base";
    capability->bonus = 2;
    EXPECT_EQ(6, capability->GetTotal());
    // The bloc factor is still 0, so the share of 5 is ignored and the total stays 4 + 2 = 6.
    capability->blocShare = 5;
    EXPECT_EQ(6, capability->GetTotal()) << "the share counts only with a factor";

    EXPECT_FALSE(capability->MeetsOwnEntry()) << "no level entries: nothing to meet";
    Game::KeyedEntry* level = Game::KeyedEntry::New("level0", 0);
    level->requirement = 6;
    cycle->entries->Add(level);
    EXPECT_TRUE(capability->MeetsOwnEntry()) << "a requirement equal to the total";
    // MeetsOwnEntry only answers; the daily update is what stores the answer in the state set.
    // That is the flag ComputeGrowth uses when it decides on the level's second growth.
    a->GetStateSet()->DailyUpdate();
    EXPECT_TRUE(a->GetStateSet()->GetMeetsCurrentEntry()) << "the state set's daily test";
    // One more than the total of 6, the smallest requirement that is not met.
    level->requirement = 7;
    a->GetStateSet()->DailyUpdate();
    EXPECT_FALSE(a->GetStateSet()->GetMeetsCurrentEntry());

    SetTiers(1.0f, 2.0f);
    // The nation is still in tier 0, so the day replaces the base of 4 set by hand with record 0's
    // base of 1.
    capability->OnDay();
    EXPECT_EQ(1, capability->base) << "the day takes the base from the tier record";
}

// Every module of the economy, filled with numbers no default holds: written, read into a fresh module
// and written again gives the same bytes; every shorter stream fails the reader.
TEST_F(EconomyModuleTest, EachModuleOfTheEconomyRoundTripsItsBinaryForm)
{
    struct Case
    {
        const char* name;
        // Called for the original, for the copy and again for each cut stream, so no read starts
        // from a module that already holds the filled numbers.
        std::function<Game::NationModule*()> make; // a fresh unowned module of the class
        std::function<void(Game::NationModule*)> fill;
    };
    // Each filled number differs from its default, so a field that is written but not restored
    // changes the second stream. The economy needs a share factor other than 0, because its share
    // is saved as 0 without one, and it leaves the second modifier out because that is not saved.
    const Case cases[] = {
        {"primary", [] { return Game::PrimaryModule::New(Game::PrimaryModule::kKind, nullptr); },
         [](Game::NationModule* m)
         {
             auto* p = Game::PrimaryModule::Of(m);
             p->SetValue(41);
             p->leaderRate = 0.5f;
             p->fixedLeaderRate = 0.25f;
             p->expenseRelief = 3;
         }},
        {"treasury", [] { return Game::TreasuryModule::New(Game::TreasuryModule::kKind, nullptr); },
         [](Game::NationModule* m)
         {
             auto* t = Game::TreasuryModule::Of(m);
             t->SetValue(900);
             t->blocFactor = 0.1f;
             t->combinedRate = 0.3f;
             t->upkeepReduction = 8;
             t->storedInteger = 2;
         }},
        {"economy", [] { return EconomyModule::New(EconomyModule::kKind, nullptr); },
         [](Game::NationModule* m)
         {
             auto* e = EconomyModule::Of(m);
             e->SetValue(1234);
             e->computedGrowth = 0.01f;
             e->growthModifier = 0.02f;
             e->blocShareFactor = 0.5f;
             e->blocShare = 0.125f;
             e->storedFloat = 9.5f;
         }},
        {"budget", [] { return Game::BudgetModule::New(Game::BudgetModule::kKind, nullptr); },
         [](Game::NationModule* m)
         {
             auto* b = Game::BudgetModule::Of(m);
             b->SetValue(70);
             b->rate = 1.5f;
             b->hostCommitted = 4;
             b->itemUpkeep = 5;
             b->armyBudgetUse = 6;
             b->actionCommitted = 7;
             b->memberRate = 0.2f;
             b->memberContributions = 11;
             b->baseIncome = 105.0f;
         }},
        {"capability", [] { return CapabilityModule::New(CapabilityModule::kKind, nullptr); },
         [](Game::NationModule* m)
         {
             auto* c = CapabilityModule::Of(m);
             c->SetBase(3);
             c->bonus = -1;
             c->blocFactor = 0.5f;
             c->blocShare = 2;
         }},
        {"economic tier", [] { return EconomicTierModule::New(EconomicTierModule::kKind, nullptr); },
         [](Game::NationModule* m) { EconomicTierModule::Of(m)->tier = 2; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Game::NationModule* original = c.make();
        c.fill(original);
        Game::BinaryWriter writer;
        original->WriteBinary(writer);
        Game::NationModule* copy = c.make();
        Game::BinaryReader reader(writer.Bytes());
        copy->ReadBinary(reader);
        ASSERT_FALSE(reader.Failed());
        // Reading must use up exactly what was written; a leftover byte would shift whatever
        // follows the module in a larger save.
        EXPECT_EQ(0u, reader.Remaining());
        Game::BinaryWriter again;
        // Comparing the two streams avoids a separate field comparison for each class.
        copy->WriteBinary(again);
        const std::vector<uint8_t> first(writer.Bytes().begin(), writer.Bytes().end());
        const std::vector<uint8_t> second(again.Bytes().begin(), again.Bytes().end());
        EXPECT_EQ(first, second);
        // Starts at 0, so an empty stream is tried too, and stops one byte short of the full form.
        // A cut inside the last field has to be noticed as well.
        for (size_t length = 0; length < first.size(); ++length)
        {
            Game::BinaryReader cut(std::span<const uint8_t>(first.data(), length));
            c.make()->ReadBinary(cut);
            EXPECT_TRUE(cut.Failed()) << "cut at " << length;
        }
    }
}
// Covers NaN and both infinities over several modules. The stored float of the economy is included
// although no growth rule uses it: a non-finite number is refused in any of the tried fields.
TEST_F(EconomyModuleTest, ASavedRateThatIsNotANumberFailsTheReadInsteadOfSpreading)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // The saved float holds this marker, turned into the value in the saved bytes.
    constexpr float kMarker = 7777.25f;
    struct Case
    {
        const char* name;
        std::function<Game::NationModule*()> marked; // an unowned module with one saved float at the marker
        float value;
    };
    // The last test below uses the first entry by position, so the NaN growth modifier has to stay
    // at index 0.
    const Case cases[] = {
        {"economy growth modifier",
         []
         {
             auto* e = EconomyModule::New(EconomyModule::kKind, nullptr);
             e->growthModifier = kMarker;
             return e;
         },
         kNaN},
        {"economy stored float",
         []
         {
             auto* e = EconomyModule::New(EconomyModule::kKind, nullptr);
             e->storedFloat = kMarker;
             return e;
         },
         -kInfinity},
        {"treasury bloc factor",
         []
         {
             auto* t = Game::TreasuryModule::New(Game::TreasuryModule::kKind, nullptr);
             t->blocFactor = kMarker;
             return t;
         },
         kInfinity},
        {"budget rate",
         []
         {
             auto* b = Game::BudgetModule::New(Game::BudgetModule::kKind, nullptr);
             b->rate = kMarker;
             return b;
         },
         kNaN},
        {"points leader rate",
         []
         {
             auto* p = Game::PrimaryModule::New(Game::PrimaryModule::kKind, nullptr);
             p->leaderRate = kMarker;
             return p;
         },
         kNaN},
        {"capability bloc factor",
         []
         {
             auto* c = CapabilityModule::New(CapabilityModule::kKind, nullptr);
             c->blocFactor = kMarker;
             return c;
         },
         kNaN},
    };
    // Writes a marked module normally and replaces the marker only in the bytes, so the stream
    // keeps its length and layout and the value is the one thing wrong with it. The inner check
    // fails the test if the marker was not found, as the read would then prove nothing.
    const auto poisonedBytes = [](const Case& c)
    {
        Game::BinaryWriter writer;
        c.marked()->WriteBinary(writer);
        std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
        EXPECT_TRUE(gametestsupport::PoisonSavedFloat(bytes, kMarker, c.value));
        return bytes;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = poisonedBytes(c);
        Game::BinaryReader reader(bytes);
        c.marked()->ReadBinary(reader);
        EXPECT_TRUE(reader.Failed());
    }

    // Read into a live nation, a NaN growth modifier sent every province to the economic minimum a month later.
    Nation* a = NationOfThreeProvinces();
    // The growth modifier is part of the monthly factor, where a NaN would turn the whole factor
    // into NaN and reach each province.
    const std::vector<uint8_t> bytes = poisonedBytes(cases[0]);
    Game::BinaryReader reader(bytes);
    EconomyOf(a)->ReadBinary(reader);
    ASSERT_TRUE(reader.Failed());
    // The monthly step is forced even though the read failed. The provinces stay at 10, so the
    // failed read must have left terms that add up to no growth.
    EconomyOf(a)->ApplyMonthlyGrowth(true);
    for (const Game::Province* province : a->GetProvinces())
        EXPECT_EQ(10.0f, province->GetEconomicValue());
}
} // namespace economymoduletests

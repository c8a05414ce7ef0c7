/*
 * Checks how a nation's figures change, in some tests as the clock advances day by day and in
 * others through direct calls. Each test starts from the same nation of four provinces, reads
 * figures through its modules or getters, takes a step and compares. The fixture builds the clock
 * first, then the map and the nation, and finishes the nation's set-up last, so a test can call
 * AdvanceDay straight away.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Rules/Stages/NationStageTable.h"

namespace nationdaytests
{
using namespace nationtestsupport;
using Game::Nation;

class NationDayTest : public NationWorldTest
{
protected:
    // Nation "a" owning p1..p4, set up on a running clock (it is a member of the daily group).
    Nation* NationOfFourProvinces()
    {
        clock = MakeClock();
        BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}, {"p4", 3.0f}});
        MakeNations({{"a", {"p1", "p2", "p3", "p4"}, ""}});
        Nation* nation = NationOf("a");
        nation->FinishSetUp(true);
        return nation;
    }

    // Stages 1 and 2 reached at component totals 20 and 40.
    Game::NationStageTable* MakeStageTable()
    {
        auto* table = static_cast<Game::NationStageTable*>(
            MakePrefab(Game::NationStageTable::StaticClass(), "Stages").GetInstance());
        // The list starts with a stage at 0 so that a position in it equals a tier. The tests
        // expect 19 to give 0, 20 and 39 to give 1, and 40 to give 2.
        for (float threshold : {0.0f, 20.0f, 40.0f})
        {
            Game::NationStage* stage = Game::NationStage::New(Game::NationStage::kAdvanceFirstEvent);
            stage->threshold = threshold;
            table->stages->Add(stage);
        }
        return table;
    }

    Game::GameClock* clock = nullptr;
};

TEST_F(NationDayTest, TheMonthlyScoreIsAddedOnTheFirstDayOfEachMonthOnlyAndItsLinesSumToIt)
{
    Nation* a = NationOfFourProvinces();
    registry->SetProgressFactor(1.0f);
    Game::MonthlyScoreBreakdown breakdown;
    // The score is computed once and compared on each later month start, so the test also relies
    // on the provinces' figures staying the same over the whole run.
    const int32_t score = a->ComputeMonthlyScore(&breakdown);
    ASSERT_GT(score, 0) << "the provinces' figures count";
    EXPECT_EQ(score, std::accumulate(std::begin(breakdown.lines), std::end(breakdown.lines), 0));
    EXPECT_EQ(score, a->ComputeMonthlyScore(nullptr)) << "a breakdown changes nothing";

    int32_t before = IntValue(a->GetKind1Module());
    int32_t months = 0;
    // Seventy days in a row hold at least two month starts for months of up to 35 days, which is
    // what the last check needs.
    for (int32_t day = 0; day < 70; ++day)
    {
        clock->AdvanceDay();
        const int32_t now = IntValue(a->GetKind1Module());
        if (clock->HasMonthChanged())
        {
            ++months;
            EXPECT_EQ(before + score, now) << "day " << clock->GetDay();
            EXPECT_TRUE(registry->IsRankingDirty()) << "the score changed: the registry ranks again";
        }
        else
            EXPECT_EQ(before, now) << "day " << clock->GetDay();
        before = now;
    }
    EXPECT_GE(months, 2);
}

TEST_F(NationDayTest, TheTierFollowsTheComponentTotalWithEachComponentCappedAtTwenty)
{
    Nation* a = NationOfFourProvinces();
    Game::NationStageTable* table = MakeStageTable();
    struct Row
    {
        int32_t a, b, c, total, tier;
    };
    // Rows sit on the edges of the rules: 25 in each component counts as 20, giving 60; three
    // times 13 is 39, one short of the second stage; 20 and 20 reach 40 exactly.
    for (const Row& row : {Row{25, 25, 25, 60, 2}, Row{0, 0, 19, 19, 0}, Row{10, 10, 0, 20, 1}, Row{13, 13, 13, 39, 1},
                           Row{20, 20, 0, 40, 2}})
    {
        SetIntValue(a->GetKind13Module(), row.a);
        SetIntValue(a->GetKind14Module(), row.b);
        SetIntValue(a->GetKind15Module(), row.c);
        a->RecomputeTier();
        EXPECT_EQ(row.total, IntValue(a->GetKind16Module())) << row.a << " " << row.b << " " << row.c;
        EXPECT_EQ(row.tier, Nation::GetTierForValue(table, row.total)) << row.total;
    }
    EXPECT_EQ(0, Nation::GetTierForValue(nullptr, 60)) << "without a stage table";

    // The last row left a total of 40. With the first component cut from 20 to 1, an unlocked
    // nation would come to 1 + 20 + 0 = 21.
    a->SetTierLocked(true);
    SetIntValue(a->GetKind13Module(), 1);
    a->RecomputeTier();
    EXPECT_EQ(40, IntValue(a->GetKind16Module())) << "a locked tier changes nothing";
}

TEST_F(NationDayTest, TheRebellionCooldownCountsDownToZeroAndStays)
{
    Nation* a = NationOfFourProvinces();
    // Starting from 2, the third day finds the counter already at 0 and must leave it there, not
    // take it to -1.
    a->SetRebellionCooldown(2);
    std::vector<int32_t> seen;
    for (int32_t day = 0; day < 3; ++day)
    {
        clock->AdvanceDay();
        seen.push_back(a->GetRebellionCooldown());
    }
    EXPECT_EQ((std::vector<int32_t>{1, 0, 0}), seen);
}

TEST_F(NationDayTest, AnAmountIsSpreadEvenlyOverTheProvincesAndItsWholePartAddedToTheTotal)
{
    Nation* a = NationOfFourProvinces();
    ASSERT_EQ(4u, a->GetProvinces().size());
    std::vector<float> second, economic;
    for (const Game::Province* province : a->GetProvinces())
    {
        second.push_back(province->GetSecondValue());
        economic.push_back(province->GetEconomicValue());
    }
    const int32_t growth = IntValue(a->GetKind3Module());
    const int32_t economy = IntValue(a->GetStateSet()->GetEconomyModule());
    // Four provinces get 10 / 4 = 2.5 and 6 / 4 = 1.5 each. A binary float holds both shares
    // exactly.
    a->AddToSecondTotal(10);
    a->AddToEconomicTotal(6);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(second[i] + 2.5f, a->GetProvinces()[i]->GetSecondValue());
        EXPECT_EQ(economic[i] + 1.5f, a->GetProvinces()[i]->GetEconomicValue());
    }
    EXPECT_EQ(growth + 10, IntValue(a->GetKind3Module()));
    EXPECT_EQ(economy + 6, IntValue(a->GetStateSet()->GetEconomyModule()));

    // With no province there is nothing to divide by, so the call has to leave the total alone.
    MakeNations({{"empty", {}, ""}});
    Nation* empty = NationOf("empty");
    const int32_t emptyGrowth = IntValue(empty->GetKind3Module());
    empty->AddToSecondTotal(10);
    EXPECT_EQ(emptyGrowth, IntValue(empty->GetKind3Module())) << "no provinces, nothing changes";
}

// The day takes back a province that lost its owner or view, drops enemies that left play and starts
// the next stage period in the month it ends.
TEST_F(NationDayTest, TheDayRepairsProvincesDropsVanishedEnemiesAndRenewsTheStagePeriod)
{
    Nation* a = NationOfFourProvinces();
    Game::Province* p2 = a->GetProvinces()[1];
    // Only the province's own links are cut. It stays in the nation's list, which is how the day
    // can still find it and set them again.
    p2->SetOwner(nullptr);
    p2->SetView(nullptr);
    Nation* gone = MakeNation("Gone");
    Nation* kept = MakeNation("Kept");
    a->GetEnemies().push_back(gone);
    a->GetEnemies().push_back(kept);
    // The enemy list still holds the destroyed nation's pointer, next to a live one that must
    // survive the clearing.
    VantoEngine::Object::DestroyImmediate(gone->get_gameObject());
    // The period is made to end in the current month, and both flags are set to the opposite of
    // what the day should leave, so the checks cannot pass on untouched values.
    a->SetTierPeriodEndMonth(clock->GetMonthCount());
    a->SetTierPeriodStarted(false);
    a->SetPeriodEventFired(true);

    clock->AdvanceDay();
    EXPECT_EQ(a, p2->GetOwner());
    EXPECT_EQ(View("p2"), p2->GetView());
    ASSERT_EQ(1u, a->GetEnemies().size());
    EXPECT_EQ(kept, a->GetEnemies()[0]);
    EXPECT_TRUE(a->IsTierPeriodStarted());
    EXPECT_FALSE(a->IsPeriodEventFired());
    EXPECT_EQ(clock->GetMonthCount() + 1, a->GetTierPeriodEndMonth()) << "one month without a stage table";

    a->ResetComponents(0);
    EXPECT_FALSE(a->IsTierPeriodStarted()) << "a reset ends the period's start";
}
} // namespace nationdaytests

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Modules/NationModule.h"

namespace
{
using namespace nationtestsupport;
using Game::Nation;
using Game::NationStateSet;

class NationStateSetTest : public NationWorldTest
{
protected:
    void TearDown() override
    {
        NationStateSet::SetSettings({});
        NationWorldTest::TearDown();
    }

    // A nation owning p1, its ratio threshold at 1.
    Nation* OwnerWithAProvince()
    {
        BuildMap({{"p1", 0.0f}});
        MakeNations({{"a", {"p1"}, ""}});
        Nation* owner = NationOf("a");
        owner->RebuildProvincesFromMap();
        NationStateSet::SetSettings({1.0f});
        return owner;
    }
};

TEST_F(NationStateSetTest, AnOwnerlessSetHoldsADefaultModuleInEverySlot)
{
    NationStateSet* set = NationStateSet::New();
    EXPECT_EQ(nullptr, set->GetOwner());
    EXPECT_EQ(0, set->GetLevel());
    for (int32_t kind : NationStateSet::kSlotKinds)
    {
        ASSERT_NE(nullptr, set->GetSlot(kind)) << kind;
        EXPECT_EQ(kind, set->GetSlot(kind)->GetKind());
        EXPECT_EQ(nullptr, set->GetSlot(kind)->GetNation());
    }
    EXPECT_EQ(nullptr, set->GetSlot(13)) << "kind 13 is the nation's";
    set->Clear();
    for (int32_t kind : NationStateSet::kSlotKinds)
        EXPECT_EQ(nullptr, set->GetSlot(kind));
}

TEST_F(NationStateSetTest, UnitCountsNeverGoBelowZero)
{
    NationStateSet* set = NationStateSet::New();
    set->SetUpkeepUnits(-5);
    set->SetSecondaryUnits(-1);
    EXPECT_EQ(0, set->GetUpkeepUnits());
    EXPECT_EQ(0, set->GetSecondaryUnits());
    set->SetUpkeepUnits(3);
    EXPECT_EQ(3, set->GetUpkeepUnits());
}

TEST_F(NationStateSetTest, FundsMoveTreasuryAndDebtTogether)
{
    Nation* owner = OwnerWithAProvince();
    NationStateSet* set = owner->GetStateSet();
    SetIntValue(set->GetTreasury(), 100);
    SetIntValue(set->GetDebt(), 50);
    const struct
    {
        int32_t amount;
        int32_t treasury;
        int32_t debt;
    } rows[] = {{0, 100, 50}, {-10, 90, 40}, {25, 115, 65}, {-1000, 0, 0}};
    for (const auto& row : rows)
    {
        set->AddFunds(row.amount);
        EXPECT_EQ(row.treasury, IntValue(set->GetTreasury())) << row.amount;
        EXPECT_EQ(row.debt, IntValue(set->GetDebt())) << row.amount;
    }
}

TEST_F(NationStateSetTest, TheRatioEventIsDueOnTheDayTheRatioCrossesAboveTheThreshold)
{
    Nation* owner = OwnerWithAProvince();
    NationStateSet* set = owner->GetStateSet();
    const float infinity = std::numeric_limits<float>::infinity();
    const struct
    {
        int32_t debt;
        int32_t economy;
        float ratio;
        bool due;
        const char* why;
    } days[] = {
        {10, 10, 1.0f, false, "equal to the threshold starts nothing"},
        {20, 10, 2.0f, true, "crossing above"},
        {30, 10, 3.0f, false, "staying above starts nothing again"},
        {5, 10, 0.5f, false, "below"},
        {0, 0, 0.0f, false, "no debt over no economy is no ratio"},
        {5, 0, infinity, true, "a debt over no economy crosses"},
        {6, 0, infinity, false, "and stays above"},
        {0, 0, 0.0f, false, "back to nothing"},
        {15, 10, 1.5f, true, "a second crossing starts it again"},
    };
    for (const auto& day : days)
    {
        SetIntValue(set->GetDebt(), day.debt);
        SetIntValue(set->GetEconomyModule(), day.economy);
        EXPECT_EQ(day.due, set->CheckRatio()) << day.why;
        EXPECT_EQ(day.ratio, set->GetLastRatio()) << day.why;
        EXPECT_FALSE(std::isnan(set->GetLastRatio())) << day.why;
    }

    owner->MarkRemoved();
    SetIntValue(set->GetDebt(), 100);
    SetIntValue(set->GetEconomyModule(), 1);
    EXPECT_FALSE(set->CheckRatio()) << "a nation removed from play is not checked";
    EXPECT_EQ(1.5f, set->GetLastRatio());
}

TEST_F(NationStateSetTest, ANationWithoutProvincesHasNoRatio)
{
    Nation* owner = MakeNation();
    NationStateSet::SetSettings({1.0f});
    SetIntValue(owner->GetStateSet()->GetDebt(), 100);
    EXPECT_FALSE(owner->GetStateSet()->CheckRatio());
    EXPECT_EQ(0.0f, owner->GetStateSet()->GetLastRatio());
}

TEST_F(NationStateSetTest, TheDailyStepOfTheNationChecksTheRatio)
{
    MakeClock();
    Nation* owner = OwnerWithAProvince();
    SetIntValue(owner->GetStateSet()->GetDebt(), 30);
    SetIntValue(owner->GetStateSet()->GetEconomyModule(), 10);
    owner->Tick();
    EXPECT_EQ(3.0f, owner->GetStateSet()->GetLastRatio());
}
} // namespace

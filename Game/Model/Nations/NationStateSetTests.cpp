/*
 * Exercises the state set on its own and through its nation: slots, unit counts, funds, the debt
 * ratio, upkeep and the binary form. Most tests put integer values straight into the slot modules,
 * call one operation of the set and read the modules back. Several tables run on one set without a
 * reset, so their rows depend on the order. The ratio check in particular compares each day with
 * the ratio stored by the day before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Modules/DebtModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/NationModule.h"
#include "Game/Modules/NationScriptModule.h"
#include "Game/Modules/PolicyRateModule.h"
#include "Game/Modules/TreasuryModule.h"

namespace
{
using namespace nationtestsupport;
using Game::Nation;
using Game::NationStateSet;

class NationStateSetTest : public NationWorldTest
{
protected:
    // A nation owning p1; without a world cycle manager its ratio threshold is 1.
    Nation* OwnerWithAProvince()
    {
        BuildMap({{"p1", 0.0f}});
        MakeNations({{"a", {"p1"}, ""}});
        Nation* owner = NationOf("a");
        // The ratio check does nothing for an owner without provinces, so the nation must take up
        // its province from the map before a test can use it.
        owner->RebuildProvincesFromMap();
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
    // Clear leaves the slots null and puts no default modules back, so a caller must expect null
    // from GetSlot afterwards.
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
    // The amounts add up from row to row: 100 and 50 become 90 and 40, then 115 and 65. The last
    // row would take both below zero, and each stops at 0.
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
    // The largest float, which a save keeps, not an infinity, which no save reader takes back.
    const float highest = std::numeric_limits<float>::max();
    // Consecutive days against a threshold of 1. An event is due only when yesterday's ratio was
    // at or below 1 and today's is above it, so 2.0 after 1.0 is due, 3.0 after 2.0 is not, and
    // the ratio must fall back before 1.5 can be due.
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
        {5, 0, highest, true, "a debt over no economy crosses"},
        {6, 0, highest, false, "and stays above"},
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
    // The false above would also follow from yesterday's 1.5 being over the threshold already. The
    // unchanged ratio is the proof that the check was skipped, since 100 over 1 would have stored
    // 100.
    EXPECT_EQ(1.5f, set->GetLastRatio());
}

TEST_F(NationStateSetTest, ANationWithoutProvincesHasNoRatio)
{
    Nation* owner = MakeNation();
    SetIntValue(owner->GetStateSet()->GetDebt(), 100);
    EXPECT_FALSE(owner->GetStateSet()->CheckRatio());
    // The skipped check stores nothing, so the ratio keeps its initial 0 despite the debt.
    EXPECT_EQ(0.0f, owner->GetStateSet()->GetLastRatio());
}

TEST_F(NationStateSetTest, TheDailyStepOfTheNationChecksTheRatio)
{
    // The daily step asks whether a month begins, so the clock is made before the nation is
    // ticked.
    MakeClock();
    Nation* owner = OwnerWithAProvince();
    SetIntValue(owner->GetStateSet()->GetDebt(), 30);
    SetIntValue(owner->GetStateSet()->GetEconomyModule(), 10);
    // Goes through the nation instead of calling CheckRatio, which shows that the nation's own
    // step reaches the set's daily step; 30 over 10 gives the 3 below.
    owner->Tick();
    EXPECT_EQ(3.0f, owner->GetStateSet()->GetLastRatio());
}

TEST_F(NationStateSetTest, UpkeepIsBothRatesTimesTheUnitsTruncated)
{
    Nation* owner = MakeNation();
    // The rates belong to the owner's kind-22 module, which is not one of the set's slots.
    Game::NationScriptModule* rates = Game::NationScriptModule::Of(owner->GetKind22Module());
    ASSERT_NE(nullptr, rates) << "kind 22 is the script module";
    NationStateSet* set = owner->GetStateSet();
    const struct
    {
        float rateA;
        float rateB;
        int32_t units;
        int32_t upkeep;
    } rows[] = {{0.25f, 0.5f, 3, 2}, {1.0f, 1.0f, 4, 8}, {-2.0f, 0.5f, 3, 0}, {0.25f, 0.5f, -5, 0}};
    for (const auto& row : rows)
    {
        rates->SetRateA(row.rateA);
        rates->SetRateB(row.rateB);
        set->SetUpkeepUnits(row.units);
        EXPECT_EQ(row.upkeep, set->GetUpkeep()) << row.rateA << " + " << row.rateB << " x " << row.units;
    }
}

TEST_F(NationStateSetTest, TheTreasuryPaysTheUpkeepEveryMonth)
{
    Nation* owner = MakeNation();
    NationStateSet* set = owner->GetStateSet();
    Game::TreasuryModule* treasury = Game::TreasuryModule::Of(set->GetTreasury());
    ASSERT_NE(nullptr, treasury);
    // Taken before the units are set, so the test measures only the rise, (1 + 1) x 4 = 8,
    // whatever else the treasury pays.
    const int32_t without = treasury->GetExpenses(nullptr);
    set->SetUpkeepUnits(4); // the script module's rates are 1 and 1
    EXPECT_EQ(without + 8, treasury->GetExpenses(nullptr));
}

TEST_F(NationStateSetTest, TheBinaryFormReadsBackAndAnOwnerlessReadChangesNoLiveNation)
{
    Nation* owner = MakeNation();
    NationStateSet* set = owner->GetStateSet();
    SetIntValue(set->GetTreasury(), 120);
    SetIntValue(set->GetDebt(), 30);
    Game::DebtModule::Of(set->GetDebt())->chargeRate = 0.75f;
    SetIntValue(set->GetEconomyModule(), 400);
    Game::EconomyModule::Of(set->GetEconomyModule())->outputRatio = 1.25f;
    Game::PolicyRateModule::Of(set->GetPolicyRate())->rate = 0.5f;
    Game::CapabilityModule::Of(set->GetCapability())->bonus = 7;
    Game::NationScriptModule::Of(owner->GetKind22Module())->SetRateA(0.25f);
    set->SetUpkeepUnits(9);
    set->SetSecondaryUnits(4);
    set->SetLevelForced(2);

    Game::BinaryWriter writer;
    set->WriteTo(writer);
    const std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
    // 24 items of 4 bytes make 96. A field added to or dropped from the saved form changes this
    // count and the layout that existing saves are read by.
    EXPECT_EQ(24u * 4u, bytes.size()) << "twenty-three 32-bit items and the count of ties (none)";

    NationStateSet* read = NationStateSet::New();
    // Moves the live rate away from the saved 0.25, so a read that wrongly reached the nation
    // would show as 0.25 below.
    Game::NationScriptModule::Of(owner->GetKind22Module())->SetRateA(3.0f);
    Game::BinaryReader reader(bytes);
    read->ReadFrom(reader);
    ASSERT_FALSE(reader.Failed());
    // The rate is read past, not left out: an ownerless set must still consume its bytes, or every
    // later item would be read from the wrong place.
    EXPECT_EQ(0u, reader.Remaining());
    EXPECT_EQ(3.0f, Game::NationScriptModule::Of(owner->GetKind22Module())->GetRateA())
        << "reading a saved block touches no live nation";
    EXPECT_EQ(120, IntValue(read->GetTreasury()));
    EXPECT_EQ(400, IntValue(read->GetEconomyModule()));
    EXPECT_EQ(1.25f, Game::EconomyModule::Of(read->GetEconomyModule())->outputRatio);
    EXPECT_EQ(9, read->GetUpkeepUnits());
    EXPECT_EQ(4, read->GetSecondaryUnits());
    EXPECT_EQ(2, read->GetLevel());

    // Read into the owner's own set, the owner's first upkeep rate comes back; written again, the bytes
    // are the same.
    Game::BinaryReader again(bytes);
    set->ReadFrom(again);
    EXPECT_EQ(0.25f, Game::NationScriptModule::Of(owner->GetKind22Module())->GetRateA());
    Game::BinaryWriter rewritten;
    set->WriteTo(rewritten);
    EXPECT_EQ(bytes, std::vector<uint8_t>(rewritten.Bytes().begin(), rewritten.Bytes().end()));

    // The cuts leave nothing at all, one whole item and three bytes of the second, and a last item
    // short of one byte. Each must mark the reader as failed.
    for (size_t cut : {size_t{0}, size_t{7}, bytes.size() - 1})
    {
        Game::BinaryReader shortReader(std::span<const uint8_t>(bytes.data(), cut));
        NationStateSet::New()->ReadFrom(shortReader);
        EXPECT_TRUE(shortReader.Failed()) << "cut at " << cut;
    }
}
} // namespace

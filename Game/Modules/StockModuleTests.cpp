// The stock's two modules: the main state module's capacity and its daily step, the price module's
// prices and upkeep, and both saved forms.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/PriceModule.h"
#include "Game/Modules/StockRules.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace stockmoduletests
{
using Game::MainStateModule;
using Game::PriceModule;
using Game::UnitType;

// Saves the module through its own WriteBinary and copies the bytes out, so the result outlives
// the local writer and two saves can be compared byte by byte.
std::vector<uint8_t> StockModuleBytes(Game::NationModule& module)
{
    Game::BinaryWriter writer;
    module.WriteBinary(writer);
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

TEST(MainStateModule, CapacityIsTheScaledBaseWithOffsetsNeverBelowZero)
{
    // The inputs are the module's own fields, in the order the loop assigns them, and the last
    // member is the capacity expected from them.
    struct Case
    {
        const char* name;
        int32_t base;
        float factor;
        float extra;
        int32_t offset;
        int32_t temporary;
        float share;
        int32_t bonus;
        int32_t capacity;
    };
    // Halves go to the even neighbour: 5 x 0.5 = 2.5 gives 2 and 7 x 0.5 = 3.5 gives 4, so cutting
    // off or rounding halves up would fail one of the two rows. The offsets are added to the
    // scaled base, 10 - 3 - 2 = 5, and a sum such as 10 - 30 = -20 is raised to 0.
    const Case cases[] = {
        {"plain", 10, 1.0f, 0.0f, 0, 0, 0.0f, 0, 10},
        {"both factors", 10, 1.0f, 0.5f, 0, 0, 0.0f, 0, 15},
        {"half to even down", 5, 0.5f, 0.0f, 0, 0, 0.0f, 0, 2},
        {"half to even up", 7, 0.5f, 0.0f, 0, 0, 0.0f, 0, 4},
        {"offsets", 10, 1.0f, 0.0f, -3, -2, 0.0f, 0, 5},
        {"a negative sum gives 0", 10, 1.0f, 0.0f, -30, 0, 0.0f, 0, 0},
        {"a stored bonus without a share counts nothing", 10, 1.0f, 0.0f, 0, 0, 0.0f, 7, 10},
        {"a bonus with a share counts", 10, 1.0f, 0.0f, 0, 0, 0.5f, 7, 17},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh module for each row keeps fields of the row before from leaking in. It has no
        // owner, so the capacity must come from its fields alone.
        MainStateModule* module = MainStateModule::New(17, nullptr);
        module->baseCount = c.base;
        module->capacityFactor = c.factor;
        module->extraCapacityFactor = c.extra;
        module->capacityOffset = c.offset;
        module->temporaryOffset = c.temporary;
        module->leaderShare = c.share;
        module->leaderBonus = c.bonus;
        EXPECT_EQ(c.capacity, module->GetCapacity());
    }
}

// A capacity action's change in units, against the effective base (a bonus counts only with a share):
// gains signed, nothing at a value of 0, the reverse the other way round; other actions give no text.
TEST(MainStateModule, ACapacityActionsDeltaTextIsItsChangeOfTheEffectiveBase)
{
    struct Case
    {
        const char* key;
        float value;
        bool reverse;
        const char* text; // null: no text
    };
    // The effective base is 10 + 2 = 12, since the share set below is not 0. So 0.5 gives 12 x 0.5
    // = +6 and -0.25 gives -3, and reverse flips either sign. A change of 0 is written without a
    // sign.
    const Case cases[] = {
        {Game::Keys::kCapacityActionKeys[0], 0.5f, false, "+6"},
        {Game::Keys::kCapacityActionKeys[0], 0.5f, true, "-6"},
        {Game::Keys::kCapacityActionKeys[1], -0.25f, false, "-3"},
        {Game::Keys::kCapacityActionKeys[1], -0.25f, true, "+3"},
        {Game::Keys::kCapacityActionKeys[0], 0.0f, false, "0"},
        {"army.raise", 0.5f, false, nullptr},
    };
    MainStateModule* module = MainStateModule::New(17, nullptr);
    module->baseCount = 10;
    module->leaderBonus = 2;
    module->leaderShare = 0.5f;
    for (const Case& c : cases)
    {
        Game::NationActionDefinition* action = Game::NationActionDefinition::New();
        action->key = scriptrt::StringNew(c.key);
        action->value = c.value;
        scriptrt::String* text = module->GetCapacityDeltaText(action, c.reverse);
        // A null text is a valid answer, distinct from "0". Where a text is expected, "(none)"
        // replaces a null one, so the check fails with a readable mismatch and no null is
        // converted.
        if (c.text == nullptr)
            EXPECT_EQ(nullptr, text) << c.key;
        else
            EXPECT_EQ(c.text, text != nullptr ? scriptrt::StringToUTF8(text) : "(none)")
                << c.key << " " << c.value << (c.reverse ? " reversed" : "");
    }
    // Without a share the stored bonus of 2 drops out of the base, so the same action now gives 10
    // x 0.5 = +5 where it gave +6 above.
    module->leaderShare = 0.0f;
    Game::NationActionDefinition* raise = Game::NationActionDefinition::New();
    raise->key = scriptrt::StringNew(Game::Keys::kCapacityActionKeys[0]);
    raise->value = 0.5f;
    EXPECT_EQ("+5", scriptrt::StringToUTF8(module->GetCapacityDeltaText(raise, false))) << "no share, no bonus";
    // A null action is answered with a null text and does not raise.
    EXPECT_EQ(nullptr, module->GetCapacityDeltaText(nullptr, false));
}

TEST(MainStateModule, UsageRatioIsZeroWithoutCapacity)
{
    MainStateModule* module = MainStateModule::New(17, nullptr);
    module->SetValue(3);
    // The new module has a capacity of 0 until baseCount is set, so a plain division would be 3 /
    // 0.
    EXPECT_EQ(0.0f, module->GetUsageRatio()) << "not infinity";
    module->baseCount = 4;
    // The value is divided by the capacity: 3 / 4 = 0.75.
    EXPECT_FLOAT_EQ(0.75f, module->GetUsageRatio());
    // With both at 0 the division would be 0 / 0. NaN equals nothing, itself included, so the
    // comparison below would catch it.
    module->SetValue(0);
    module->baseCount = 0;
    EXPECT_EQ(0.0f, module->GetUsageRatio()) << "not NaN";
    // Reading the ratio by its name has to give the same 0 as the getter.
    EXPECT_EQ(0.0f, module->GetFieldValue(scriptrt::StringNew("UsageRatio")).floatValue);
}

TEST(MainStateModule, TheBinaryFormRoundTripsAndSavesTheEffectiveLeaderBonus)
{
    MainStateModule* module = MainStateModule::New(17, nullptr);
    module->SetValue(12);
    module->ignoreCapacity = true;
    module->baseCount = 30;
    module->capacityFactor = 1.25f;
    module->capacityOffset = -4;
    module->leaderBonus = 9; // without a share it is not the effective bonus
    module->temporaryOffset = -5;
    module->temporaryOffsetEndDay = 100;
    module->extraCapacityFactor = 2.0f; // not saved
    const std::vector<uint8_t> bytes = StockModuleBytes(*module);

    MainStateModule* copy = MainStateModule::New(17, nullptr);
    Game::BinaryReader reader(bytes);
    copy->ReadBinary(reader);
    ASSERT_FALSE(reader.Failed());
    // Nothing may be left over: the reader has to consume exactly what the writer wrote, or
    // whatever follows the module in a stream would be read from the wrong place.
    EXPECT_EQ(0u, reader.Remaining());
    EXPECT_EQ(12, copy->GetValue());
    EXPECT_TRUE(copy->ignoreCapacity);
    EXPECT_EQ(30, copy->baseCount);
    EXPECT_FLOAT_EQ(1.25f, copy->capacityFactor);
    EXPECT_EQ(-4, copy->capacityOffset);
    EXPECT_EQ(0, copy->leaderBonus) << "the effective bonus was saved";
    EXPECT_EQ(-5, copy->temporaryOffset);
    EXPECT_EQ(100, copy->temporaryOffsetEndDay);
    // The copy keeps the default of a new module, because this factor is not among the bytes.
    EXPECT_EQ(0.0f, copy->extraCapacityFactor);
    // Both fields are put back to what the first module held. Neither may alter the saved bytes:
    // the extra factor is not written, and a bonus of 9 without a share is saved as 0.
    copy->extraCapacityFactor = 2.0f;
    copy->leaderBonus = 9;
    EXPECT_EQ(bytes, StockModuleBytes(*copy));

    // Cuts the saved form at each length short of the whole, the empty one included. The reader
    // must report failure for each, so a truncated save cannot pass for a complete one.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        Game::BinaryReader cut(std::span<const uint8_t>(bytes.data(), length));
        MainStateModule::New(17, nullptr)->ReadBinary(cut);
        EXPECT_TRUE(cut.Failed()) << length;
    }
}

TEST(MainStateModule, NamedMembersChangeTheirFieldAndNotTheValue)
{
    MainStateModule* module = MainStateModule::New(17, nullptr);
    module->SetValue(5);
    // The name picks the member: the offset goes from 0 to 3 while the value stays 5. Only the
    // name "Value" reaches the value itself, 5 + 2 = 7 below.
    module->ApplyModifier(Game::kModifierAdd, scriptrt::StringNew("capacityOffset"), nullptr, nullptr, 3.0f);
    EXPECT_EQ(3, module->capacityOffset);
    EXPECT_EQ(5, module->GetValue());
    module->ApplyModifier(Game::kModifierAdd, scriptrt::StringNew("Value"), nullptr, nullptr, 2.0f);
    EXPECT_EQ(7, module->GetValue());
    // The trim action without an owner host does nothing and reads as 0.
    module->ApplyModifier(Game::kModifierSet, scriptrt::StringNew("TrimStock"), nullptr, nullptr, 1.0f);
    EXPECT_EQ(7, module->GetValue());
    EXPECT_EQ(0, module->GetFieldValue(scriptrt::StringNew("TrimStock")).intValue);
}

class MainStateDayTest : public worldtestsupport::WorldEngineTest
{
protected:
    // Makes a clock with two speeds and no time groups. The lists are filled in before the object
    // is activated, so nothing that activation starts in the clock can meet a null list.
    Game::GameClock* MakeClock()
    {
        NovaBehaviour& native = Make(Game::GameClock::StaticClass(), false, "Clock");
        auto* clock = static_cast<Game::GameClock*>(native.GetInstance());
        clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
        clock->speeds->Add(Game::SpeedEntry::New("pause", 1.0f));
        clock->speeds->Add(Game::SpeedEntry::New("normal", 0.5f));
        // Empty, but not null: the clock has no groups to step.
        clock->groupPrefabs = scriptrt::List<Game::TimeGroup*>::New();
        native.GetGameObject().Activate();
        return clock;
    }
};

TEST_F(MainStateDayTest, ANegativeTemporaryOffsetLastsUntilTheStepOfItsEndDay)
{
    Game::GameClock* clock = MakeClock();
    MainStateModule* module = MainStateModule::New(17, nullptr);
    module->temporaryOffset = -5;
    module->temporaryOffsetEndDay = 100;
    // Stops one day short of the end day, so the next two steps fall on either side of the limit.
    while (clock->GetDay() < 99)
        clock->AdvanceDay();
    module->OnDay();
    EXPECT_EQ(-5, module->temporaryOffset) << "day 99";
    clock->AdvanceDay();
    // The offset ends on the step of day 100 itself, not on the one after.
    module->OnDay();
    EXPECT_EQ(0, module->temporaryOffset) << "day 100";

    // The day is still 100, so here it is the sign that keeps the offset.
    module->temporaryOffset = 5;
    module->OnDay();
    EXPECT_EQ(5, module->temporaryOffset) << "a positive offset does not expire";
}

TEST_F(MainStateDayTest, TheDailyStepTakesTheBaseCapacityAndTheEconomyShare)
{
    Game::StockRules& rules = Game::StockRules::Current();
    // Current() returns a reference to rules shared by the whole process, so they are copied here
    // and put back at the end; otherwise later tests would run with these numbers. The EXPECT
    // checks between do not leave the test early, while a failing ASSERT would skip the restore.
    const Game::StockRules saved = rules;
    rules.baseCapacity = 20;
    rules.economyDivisor = 10;
    rules.economyShareLimit = 4;
    Game::Nation* nation = MakeNation();
    MainStateModule* module = MainStateModule::New(17, nation);
    module->OnDay();
    EXPECT_EQ(20, module->baseCount) << "no economy";
    // The kind-3 module's value serves as the economy: 25 / 10 = 2.5 is rounded up to 3, and 20 +
    // 3 = 23.
    Game::IntValueModule::Of(nation->GetKind3Module())->SetValue(25);
    module->OnDay();
    EXPECT_EQ(23, module->baseCount) << "ceiling(25 / 10)";
    // 1000 / 10 = 100 is cut to the limit of 4, so the base is 20 + 4 = 24. The base is computed
    // anew on each step and does not build on the 23 before.
    Game::IntValueModule::Of(nation->GetKind3Module())->SetValue(1000);
    module->OnDay();
    EXPECT_EQ(24, module->baseCount) << "the share stops at its limit";
    rules = saved;
}

TEST(PriceModule, PricesStayWithinZeroAndTheLargestInteger)
{
    UnitType* type = worldtestsupport::NewRecord<UnitType>("infantry");
    type->basePrice = 10;
    PriceModule* module = PriceModule::New(18, nullptr);
    EXPECT_EQ(10, module->GetPrice(*type)) << "no adjustment";
    // 10 - 15 = -5 is raised to 0, so a price is never negative.
    module->SetAdjustment(type, -15);
    EXPECT_EQ(0, module->GetPrice(*type));
    // 10 + INT_MAX does not fit in 32 bits; the price has to stop at the largest integer and not
    // wrap round to a negative one.
    module->SetAdjustment(type, INT_MAX);
    EXPECT_EQ(INT_MAX, module->GetPrice(*type));
}

TEST(PriceModule, UpkeepCostIsTheFlooredScaledUpkeepAndNothingWithoutAnOwner)
{
    PriceModule* module = PriceModule::New(18, nullptr);
    module->SetValue(10.6f);
    module->SetUpkeepRate(1.5f);
    // Value and rate are both above 0, so the 0 can come only from the missing owner.
    EXPECT_EQ(0, module->ComputeUpkeepCost()) << "no owner: factor 0";
    // A negative rate reads back as 0, and the extra rate below follows the same rule.
    module->SetUpkeepRate(-2.0f);
    EXPECT_EQ(0.0f, module->GetUpkeepRate());
    module->SetExtraUpkeepRate(-1.0f);
    EXPECT_EQ(0.0f, module->GetExtraUpkeepRate());
}

// Adds nothing to its base; it gives price tests the engine set-up that MakeNation needs, for a
// module with an owner.
class PriceModuleEngineTest : public worldtestsupport::WorldEngineTest
{
};

TEST_F(PriceModuleEngineTest, UpkeepCostOfAnOwnerWithoutWars)
{
    PriceModule* module = PriceModule::New(18, MakeNation());
    module->SetValue(10.6f);
    module->SetUpkeepRate(1.0f);
    module->SetExtraUpkeepRate(0.5f);
    // The two rates add up to 1.5, and 10.6 x 1.5 = 15.9 is floored to 15; rounding to the nearest
    // would give 16.
    EXPECT_EQ(15, module->ComputeUpkeepCost()) << "floor(10.6 x 1.5) without a stage table";
}

TEST(PriceModule, TheBinaryFormRoundTripsReadsANegativeRateAsZeroAndDropsUnknownKeys)
{
    UnitType* infantry = worldtestsupport::NewRecord<UnitType>("infantry");
    UnitType* armour = worldtestsupport::NewRecord<UnitType>("armour");
    PriceModule* module = PriceModule::New(18, nullptr);
    module->SetValue(2.5f);
    // Set on the field directly, past SetUpkeepRate, so that a negative rate goes into the save
    // and load path.
    module->upkeepRate = -3.0f; // as a foreign file could hold it
    module->SetAdjustment(infantry, 4);
    module->SetAdjustment(armour, -2);
    const std::vector<uint8_t> bytes = StockModuleBytes(*module);

    // The reader knows infantry only; armour no longer resolves.
    PriceModule* copy = PriceModule::New(18, nullptr);
    // The entry of 0 makes infantry known to the copy before it reads. The saved 4 then replaces
    // the 0, while armour has no entry to match, which leaves a count of 1.
    copy->SetAdjustment(infantry, 0);
    Game::BinaryReader reader(bytes);
    copy->ReadBinary(reader);
    ASSERT_FALSE(reader.Failed());
    // The dropped armour entry still has to be read past, or its bytes would be left over here.
    EXPECT_EQ(0u, reader.Remaining());
    EXPECT_FLOAT_EQ(2.5f, copy->GetValue());
    EXPECT_EQ(0.0f, copy->GetUpkeepRate());
    EXPECT_EQ(4, copy->GetAdjustment(infantry));
    EXPECT_EQ(1, copy->GetPriceAdjustments().Count());

    // The same cut at each shorter length as for the main state module, here with a list of
    // adjustments in the saved form.
    for (size_t length = 0; length < bytes.size(); ++length)
    {
        Game::BinaryReader cut(std::span<const uint8_t>(bytes.data(), length));
        PriceModule::New(18, nullptr)->ReadBinary(cut);
        EXPECT_TRUE(cut.Failed()) << length;
    }
}
} // namespace stockmoduletests

// Nation action definitions: apply and end take out exactly what was written, tracking files and
// removes records, kind 19 mirrors, target checks and the stream form.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationActionRecord.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace nationactiontests
{
using Game::NationActionDefinition;
using Game::NationActionRecord;
using nationtestsupport::Text;

// Kinds 5 and 7 let the tests reach a module through GetModuleOfKind without adding one first. A
// kind that the nation lacks gives a null record instead, as kind 0 does further down.
constexpr int32_t kActionIntKind = 7;   // an integer value module (the debt) on every nation
constexpr int32_t kActionFloatKind = 5; // a float value module on every nation

// Gives each test a small world of two nations: a with provinces p1 and p2, b with p3. Some
// expectations rest on these counts: scaling by provinces needs a's two, and the province target
// text needs b to have a single one.
class NationActionTest : public nationtestsupport::NationWorldTest
{
protected:
    void SetUp() override
    {
        // The base world has to exist before the map and the nations are built on it. The nations
        // name provinces of the map, so the map comes first, and the lookups of a and b come last.
        NationWorldTest::SetUp();
        BuildMap({{"p1", 0.0f}, {"p2", 1.0f}, {"p3", 2.0f}});
        MakeNations({{"a", {"p1", "p2"}, ""}, {"b", {"p3"}, ""}});
        // Each nation takes its province list from the map here. ComputeValue later multiplies 1.5
        // by a's province count and expects 3, so that list must be filled before a test starts.
        for (Game::Nation* nation : registry->GetNations())
            nation->RebuildProvincesFromMap();
        a = NationOf("a");
        b = NationOf("b");
    }

    // Makes a definition with the five inputs that most tests vary and leaves the other fields as
    // New sets them. The key names the module member to change: "Value" for the number modules,
    // "decimals" in the tests of the mirrored kind. No record exists yet; CreateActionShort or
    // CreateAction has to run before Apply has one to file.
    static NationActionDefinition* Definition(int32_t kind, int32_t operation, float amount, int32_t tracking,
                                              const char* key = "Value")
    {
        NationActionDefinition* definition = NationActionDefinition::New();
        definition->kind = kind;
        definition->operation = operation;
        definition->amount = amount;
        definition->tracking = tracking;
        definition->key = Text(key);
        return definition;
    }

    // Counts filings, not distinct records: an action applied three times counts as 3. The cast
    // gives a signed number, so it compares with plain integer literals without a sign mismatch.
    static int32_t RecordCount(Game::NationModule* module)
    {
        return static_cast<int32_t>(module->GetActionRecords().size());
    }

    // Null until SetUp has run. The nations belong to the test world, and the tests only borrow
    // them; one test destroys b on purpose.
    Game::Nation* a = nullptr;
    Game::Nation* b = nullptr;
};

// End must take out the change that was really written, not the amount asked for. With start 8,
// amount 5 and maximum 10, Apply writes 10 and the change is 2, so End gives 8; subtracting the
// full 5 would give 5.
TEST_F(NationActionTest, ApplyThenEndRestoresTheValueExactly)
{
    struct Case
    {
        const char* name;
        bool integer;
        int32_t operation;
        float amount;
        float start;
        float maximum; // 0: no maximum
        float applied;
    };
    // The integer products fix the rounding: 7 x 1.5 = 10.5 becomes 10 and 7 x 0.5 = 3.5 becomes
    // 4, so a half goes to the even neighbour. The x0 rows rule out ending by division, since
    // nothing can be divided back from 0; the recorded change of -7 brings the 7 back.
    const Case cases[] = {
        {"int add", true, Game::kModifierAdd, 3.0f, 5.0f, 0.0f, 8.0f},
        {"int add clipped by the maximum", true, Game::kModifierAdd, 5.0f, 8.0f, 10.0f, 10.0f},
        {"int subtract clipped at 0", true, Game::kModifierAdd, -5.0f, 2.0f, 0.0f, 0.0f},
        {"int at the top of the range", true, Game::kModifierAdd, 5.0f, 1e9f, 0.0f, 1e9f},
        {"int x1.5", true, Game::kModifierMultiply, 1.5f, 7.0f, 0.0f, 10.0f},
        {"int x0.5", true, Game::kModifierMultiply, 0.5f, 7.0f, 0.0f, 4.0f},
        {"int x0", true, Game::kModifierMultiply, 0.0f, 7.0f, 0.0f, 0.0f},
        {"int x3 clipped by the maximum", true, Game::kModifierMultiply, 3.0f, 7.0f, 12.0f, 12.0f},
        {"int set", true, Game::kModifierSet, 3.0f, 7.0f, 0.0f, 3.0f},
        {"float add 0.1 to 0.2", false, Game::kModifierAdd, 0.1f, 0.2f, 0.0f, 0.2f + 0.1f},
        {"float add clipped by the maximum", false, Game::kModifierAdd, 5.0f, 8.0f, 10.0f, 10.0f},
        {"float x1.5", false, Game::kModifierMultiply, 1.5f, 7.0f, 0.0f, 10.5f},
        {"float x0", false, Game::kModifierMultiply, 0.0f, 7.0f, 0.0f, 0.0f},
        {"float x0.3 of a third", false, Game::kModifierMultiply, 0.3f, 1.0f / 3.0f, 0.0f, (1.0f / 3.0f) * 0.3f},
        {"float set", false, Game::kModifierSet, 3.25f, 7.0f, 0.0f, 3.25f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int32_t kind = c.integer ? kActionIntKind : kActionFloatKind;
        Game::NationModule* module = a->GetModuleOfKind(kind);
        // The same two modules serve all rows, so the maximum of an earlier row has to be replaced
        // before the next start value is set. A 0 in the table switches the limit off.
        module->hasMaximum = c.maximum != 0.0f;
        module->maximum = c.maximum;
        // Integer values are read as floats too, so one comparison serves both module types.
        auto read = [&]
        {
            return c.integer ? static_cast<float>(Game::IntValueModule::Of(module)->GetValue())
                             : Game::FloatValueModule::Of(module)->GetValue();
        };
        if (c.integer)
            Game::IntValueModule::Of(module)->SetValue(static_cast<int32_t>(c.start));
        else
            Game::FloatValueModule::Of(module)->SetValue(c.start);

        NationActionDefinition* definition = Definition(kind, c.operation, c.amount, 1);
        // Creation makes the record that Apply files and End later reads the change from, so it
        // has to come first. The null result it gives for a missing module would make the rest of
        // the row meaningless, hence the assert.
        ASSERT_NE(nullptr, definition->CreateActionShort(a, nullptr, nullptr, nullptr));
        definition->Apply(a, nullptr, nullptr, true);
        // An exact comparison on purpose, for floats as well: a tolerance would hide the small
        // drift that repeated apply and end would add up.
        EXPECT_EQ(c.applied, read());
        definition->End(a, nullptr);
        EXPECT_EQ(c.start, read()) << "bit for bit";
        EXPECT_EQ(0, RecordCount(module));
    }
}

// Two actions overlap on one value and end in the order they began. The boost recorded +3 and the
// bonus +5, so ending the boost gives 15 - 3 = 12, while dividing by 1.5 would give 10 and eat
// into the bonus. The bonus then leaves 12 - 5 = 7.
TEST_F(NationActionTest, EndTakesOutOnlyItsOwnChangeWhenOthersChangedTheValueMeanwhile)
{
    Game::IntValueModule* module = Game::IntValueModule::Of(a->GetModuleOfKind(kActionIntKind));
    module->SetValue(7);
    NationActionDefinition* boost = Definition(kActionIntKind, Game::kModifierMultiply, 1.5f, 1);
    NationActionDefinition* bonus = Definition(kActionIntKind, Game::kModifierAdd, 5.0f, 1);
    boost->CreateActionShort(a, nullptr, nullptr, nullptr);
    bonus->CreateActionShort(a, nullptr, nullptr, nullptr);
    boost->Apply(a, nullptr, nullptr, true); // 7 -> 10
    bonus->Apply(a, nullptr, nullptr, true); // 10 -> 15
    boost->End(a, nullptr);
    EXPECT_EQ(12, module->GetValue()) << "the 3 the boost added comes out";
    bonus->End(a, nullptr);
    EXPECT_EQ(7, module->GetValue()) << "in any order, both ended leave no drift";
}

TEST_F(NationActionTest, TrackingDecidesRecordsAndReversal)
{
    struct Case
    {
        int32_t tracking;
        int32_t recordsWhileRunning;
        int32_t valueAfterEnd;
    };
    // Tracking 0 files no record and keeps the change, 1 files a record and reverses the change at
    // the end, 2 files a record but leaves the changed value. Starting from 5 with +3, only
    // tracking 1 returns to 5; the other two stay at 8.
    const Case cases[] = {{0, 0, 8}, {1, 1, 5}, {2, 1, 8}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("tracking " + std::to_string(c.tracking));
        Game::IntValueModule* module = Game::IntValueModule::Of(a->GetModuleOfKind(kActionIntKind));
        module->SetValue(5);
        NationActionDefinition* definition = Definition(kActionIntKind, Game::kModifierAdd, 3.0f, c.tracking);
        definition->CreateActionShort(a, nullptr, nullptr, nullptr);
        definition->Apply(a, nullptr, nullptr, true);
        EXPECT_EQ(8, module->GetValue());
        EXPECT_EQ(c.recordsWhileRunning, RecordCount(module));
        definition->End(a, nullptr);
        EXPECT_EQ(c.valueAfterEnd, module->GetValue());
        EXPECT_EQ(0, RecordCount(module));
    }
}

// A second Apply while the action runs adds its change again but does not extend the action. The
// value goes 5, 8, 11 with two filings, and a single End takes out the sum of 6.
TEST_F(NationActionTest, ApplyingTwiceKeepsTheFirstEndDayWritesTwiceAndEndTakesBothOut)
{
    Game::IntValueModule* module = Game::IntValueModule::Of(a->GetModuleOfKind(kActionIntKind));
    module->SetValue(5);
    NationActionDefinition* definition = Definition(kActionIntKind, Game::kModifierAdd, 3.0f, 1);
    Game::ActionCreation creation;
    creation.duration = 30;
    definition->CreateAction(a, nullptr, creation);
    definition->Apply(a, nullptr, nullptr, true);
    EXPECT_EQ(30, definition->endDay) << "no clock: day 0 + 30";
    // The longer duration makes the next check meaningful: if Apply computed the end day again, it
    // would be 90 instead of 30.
    definition->duration = 90;
    definition->Apply(a, nullptr, nullptr, true);
    EXPECT_EQ(30, definition->endDay);
    EXPECT_EQ(11, module->GetValue());
    EXPECT_EQ(2, RecordCount(module));
    definition->End(a, nullptr);
    EXPECT_EQ(5, module->GetValue());
    EXPECT_EQ(0, RecordCount(module));
}

// End has an effect only between an Apply and the first End after it. Without that rule the add
// case would fall from 5 to 3 on the early End, and again on the second End after a proper one.
TEST_F(NationActionTest, OnlyARunningActionIsReversed)
{
    Game::IntValueModule* module = Game::IntValueModule::Of(a->GetModuleOfKind(kActionIntKind));
    module->SetValue(5);
    for (int32_t operation : {Game::kModifierAdd, Game::kModifierMultiply})
    {
        SCOPED_TRACE(operation);
        NationActionDefinition* definition = Definition(kActionIntKind, operation, 2.0f, 1);
        definition->CreateActionShort(a, nullptr, nullptr, nullptr);
        // Created but not applied, so there is no change to take out. This early End must also
        // leave the definition usable, because the same one is applied next.
        definition->End(a, nullptr);
        EXPECT_EQ(5, module->GetValue()) << "ended before it was applied";
        definition->Apply(a, nullptr, nullptr, true);
        definition->End(a, nullptr);
        definition->End(a, nullptr);
        EXPECT_EQ(5, module->GetValue()) << "ended twice";
    }
}

// The three Apply calls file the record three times in the same list. Removal that stopped at the
// first match would leave two entries behind for an action that has ended.
TEST_F(NationActionTest, EndRemovesEveryFilingOfAnActionAppliedManyTimes)
{
    Game::IntValueModule* module = Game::IntValueModule::Of(a->GetModuleOfKind(kActionIntKind));
    module->SetValue(5);
    NationActionDefinition* definition = Definition(kActionIntKind, Game::kModifierAdd, 3.0f, 1);
    definition->CreateActionShort(a, nullptr, nullptr, nullptr);
    for (int32_t time = 0; time < 3; ++time)
        definition->Apply(a, nullptr, nullptr, true);
    EXPECT_EQ(14, module->GetValue());
    EXPECT_EQ(3, RecordCount(module));
    definition->End(a, nullptr);
    EXPECT_EQ(5, module->GetValue());
    EXPECT_EQ(0, RecordCount(module)) << "no ended record stays filed";

    NationActionDefinition* mirrored =
        Definition(NationActionDefinition::kMirroredKind, Game::kModifierAdd, 1.0f, 1, "decimals");
    mirrored->CreateActionShort(a, b, nullptr, nullptr);
    for (int32_t time = 0; time < 3; ++time)
        mirrored->Apply(a, b, nullptr, true);
    // Both lists hold three filings at this point, the record in a's module and its mirror in b's,
    // and one End has to empty both.
    mirrored->End(a, b);
    EXPECT_EQ(0, RecordCount(a->GetModuleOfKind(NationActionDefinition::kMirroredKind)));
    EXPECT_EQ(0, RecordCount(b->GetModuleOfKind(NationActionDefinition::kMirroredKind)));
}

// With false as the last argument, Apply files the record and leaves the module value alone. A
// restored game needs this, because the loaded value already contains the change and writing it
// again would count it twice.
TEST_F(NationActionTest, ApplyWithoutWritingFilesTheRecordsOnly)
{
    Game::IntValueModule* module = Game::IntValueModule::Of(a->GetModuleOfKind(kActionIntKind));
    module->SetValue(5);
    NationActionDefinition* definition = Definition(kActionIntKind, Game::kModifierAdd, 3.0f, 1);
    NationActionRecord* record = definition->CreateActionShort(a, nullptr, nullptr, nullptr);
    definition->Apply(a, nullptr, nullptr, false);
    EXPECT_EQ(5, module->GetValue());
    ASSERT_EQ(1, RecordCount(module));
    // The filed entry is the very record that creation returned, not a copy, so what is later read
    // into that record is what End uses.
    EXPECT_EQ(record, module->GetActionRecords()[0]);
}

// Multiplying 7 by 1.5 gives 10, a recorded change of +3. That 3 has to be saved with the record,
// because it cannot be worked out again from 10 and 1.5: the division gives 6.67.
TEST_F(NationActionTest, TheAppliedChangeOfASavedRecordSurvivesTheRoundTrip)
{
    Game::IntValueModule* module = Game::IntValueModule::Of(a->GetModuleOfKind(kActionIntKind));
    module->SetValue(7);
    NationActionDefinition* definition = Definition(kActionIntKind, Game::kModifierMultiply, 1.5f, 1);
    definition->CreateActionShort(a, nullptr, nullptr, nullptr);
    definition->Apply(a, nullptr, nullptr, true);
    Game::BinaryWriter writer;
    definition->Write(writer);
    // The record's change is a separate piece of the stream and follows the definition. The reader
    // below has to take the two in the same order.
    definition->record->WriteApplied(writer);

    // A restored game: the definition and the record's change read back, the records filed again.
    module->SetValue(10);
    Game::BinaryReader reader(writer.Bytes());
    NationActionDefinition* restored = NationActionDefinition::New();
    restored->Read(reader);
    // The definition's stream does not bring a record with it, so one is created first and the
    // saved change is then read into it. Reading before creation would have no record to fill.
    restored->CreateActionShort(a, nullptr, nullptr, nullptr);
    restored->record->ReadApplied(reader);
    ASSERT_FALSE(reader.Failed());
    // This makes the restored action a running one without touching the 10. End would otherwise
    // leave the value alone, as for an action that was not applied.
    restored->Apply(a, nullptr, nullptr, false);
    EXPECT_EQ(10, module->GetValue());
    restored->End(a, nullptr);
    EXPECT_EQ(7, module->GetValue()) << "not 10 x 1/1.5 cut to an integer";

    // Outside bytes: a change of no number type, a NaN change, or one no difference of two values of
    // its type can make fails the reader.
    const auto intType = static_cast<int32_t>(Game::MemberType::Int);
    const auto floatType = static_cast<int32_t>(Game::MemberType::Float);
    // Limits behind these rows: two 32-bit integers differ by at most 4294967295, so 5e9 is too
    // large, and 0.5 is not a whole number. Two finite floats differ by at most about 6.8e38, far
    // below 1e300.
    for (const auto& [type, change] : {std::pair{4, 0.0}, std::pair{intType, std::nan("")}, std::pair{floatType, 1e300},
                                       std::pair{intType, 0.5}, std::pair{intType, 5e9}})
    {
        Game::BinaryWriter bad;
        // The change travels as the 64 bits of a double, split into two 32-bit halves with the low
        // half first, after the type number. Going through unsigned keeps each half's bits as they
        // are.
        const auto bits = std::bit_cast<uint64_t>(change);
        bad.WriteInt32(type);
        bad.WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(bits)));
        bad.WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)));
        Game::BinaryReader badReader(bad.Bytes());
        NationActionRecord::New(nullptr, nullptr, nullptr)->ReadApplied(badReader);
        EXPECT_TRUE(badReader.Failed()) << type << " " << change;
    }
}

// Taking out a change of -1e38 means adding 1e38: 3e38 + 1e38 = 4e38, above the largest float of
// about 3.4e38, so End has to store that largest float.
TEST_F(NationActionTest, AFloatTakenOutPastItsRangeStopsAtTheLargestFloat)
{
    // A saved change is restored against whatever value the module holds now: the result can leave
    // the float range, and must not become infinity.
    Game::FloatValueModule* module = Game::FloatValueModule::Of(a->GetModuleOfKind(kActionFloatKind));
    module->SetValue(3e38f);
    NationActionDefinition* definition = Definition(kActionFloatKind, Game::kModifierAdd, 1.0f, 1);
    definition->CreateActionShort(a, nullptr, nullptr, nullptr);
    Game::BinaryWriter saved;
    // Hand-made stream in the layout that ReadApplied expects: type, low half, high half. It
    // plants a change that this definition's own amount of 1 could not have produced.
    const auto bits = std::bit_cast<uint64_t>(-1e38);
    saved.WriteInt32(static_cast<int32_t>(Game::MemberType::Float));
    saved.WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(bits)));
    saved.WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)));
    Game::BinaryReader reader(saved.Bytes());
    definition->record->ReadApplied(reader);
    ASSERT_FALSE(reader.Failed());
    // Filing without writing keeps the module at 3e38 and the planted change in the record, and it
    // marks the action as running so that End acts.
    definition->Apply(a, nullptr, nullptr, false);
    definition->End(a, nullptr);
    EXPECT_EQ(std::numeric_limits<float>::max(), module->GetValue());
}

// The record and its mirror are made together at creation and point at each other, but they reach
// the modules only in Apply. Only the real record carries a change; the mirror just shows the
// action on the other nation.
TEST_F(NationActionTest, KindNineteenFilesAMirrorWithTheCounterpartAndEndRemovesBoth)
{
    constexpr int32_t kind = NationActionDefinition::kMirroredKind;
    NationActionDefinition* definition = Definition(kind, Game::kModifierAdd, 2.0f, 1, "decimals");
    NationActionRecord* record = definition->CreateActionShort(a, b, nullptr, nullptr);
    ASSERT_NE(nullptr, record);
    ASSERT_NE(nullptr, definition->mirrorRecord);
    EXPECT_EQ(definition->mirrorRecord, record->partner);
    EXPECT_EQ(record, definition->mirrorRecord->partner);
    EXPECT_TRUE(definition->mirrorRecord->mirrored);

    definition->Apply(a, b, nullptr, true);
    Game::NationModule* own = a->GetModuleOfKind(kind);
    Game::NationModule* other = b->GetModuleOfKind(kind);
    ASSERT_EQ(1, RecordCount(own));
    ASSERT_EQ(1, RecordCount(other));
    // Each side names the opposite nation: the record in a's module names b, and the mirror in b's
    // module names a.
    EXPECT_EQ(b, record->otherNation);
    EXPECT_EQ(a, definition->mirrorRecord->otherNation);
    EXPECT_EQ(2, own->decimals);
    EXPECT_EQ(0, other->decimals) << "the mirror changes nothing";
    definition->End(a, b);
    EXPECT_EQ(0, RecordCount(own));
    EXPECT_EQ(0, RecordCount(other));
    EXPECT_EQ(0, own->decimals);

    // Acting on the target: the record goes to the target's module, the mirror to the actor's.
    NationActionDefinition* onTarget = Definition(kind, Game::kModifierAdd, 2.0f, 1, "decimals");
    // With this flag the roles of the modules swap. The value changes on b, and End has to look
    // for the mirror on a, so the removal must follow the same choice of subject as the filing.
    onTarget->actsOnTarget = true;
    onTarget->CreateActionShort(a, b, nullptr, nullptr);
    onTarget->Apply(a, b, nullptr, true);
    EXPECT_EQ(1, RecordCount(own));
    EXPECT_EQ(1, RecordCount(other));
    EXPECT_EQ(2, other->decimals);
    onTarget->End(a, b);
    EXPECT_EQ(0, RecordCount(own)) << "the mirror leaves the actor's module it was filed with";
    EXPECT_EQ(0, RecordCount(other));
    EXPECT_EQ(0, other->decimals);

    // Acting on itself both records would go to one module: the mirror is not filed.
    NationActionDefinition* self = Definition(kind, Game::kModifierAdd, 2.0f, 1, "decimals");
    // Actor and target are the same nation, so the count of 1 below shows that the mirror was left
    // out; filing both would give 2.
    self->CreateActionShort(a, a, nullptr, nullptr);
    self->Apply(a, a, nullptr, true);
    EXPECT_EQ(1, RecordCount(own));
    self->End(a, a);
    EXPECT_EQ(0, RecordCount(own));
}

// Several small rules about which module an action works on and when it tracks. The steps share
// nation a's integer module, so the first part ends its action before the next begins.
TEST_F(NationActionTest, SubjectTrackingOverrideAndMissingModules)
{
    // Acting on the target without a target falls back to the actor.
    NationActionDefinition* onTarget = Definition(kActionIntKind, Game::kModifierAdd, 1.0f, 1);
    onTarget->actsOnTarget = true;
    EXPECT_EQ(a, onTarget->GetSubjectNation(a, nullptr));
    EXPECT_EQ(b, onTarget->GetSubjectNation(a, b));
    ASSERT_NE(nullptr, onTarget->CreateActionShort(a, nullptr, nullptr, nullptr)) << "created on the actor";
    onTarget->Apply(a, nullptr, nullptr, true);
    EXPECT_EQ(1, RecordCount(a->GetModuleOfKind(kActionIntKind)));
    onTarget->End(a, nullptr);

    // A field info whose override is 2 makes a tracked definition untracked at creation.
    Game::NationModule* module = a->GetModuleOfKind(kActionIntKind);
    // The field info carries the same name as the definition's key, "Value". Creation finds it on
    // the module and lowers the definition's own tracking from 1 to 0.
    Game::ModuleFieldInfo* info = Game::ModuleFieldInfo::New(Text("Value"));
    info->parameterA = 2;
    module->fieldInfos->Add(info);
    NationActionDefinition* overridden = Definition(kActionIntKind, Game::kModifierAdd, 1.0f, 1);
    overridden->CreateActionShort(a, nullptr, nullptr, nullptr);
    EXPECT_EQ(0, overridden->tracking);

    // No module of the kind: no record and one warning; Apply and End do nothing.
    LogCapture log;
    NationActionDefinition* none = Definition(0, Game::kModifierAdd, 1.0f, 1);
    EXPECT_EQ(nullptr, none->CreateActionShort(a, nullptr, nullptr, nullptr));
    // The warning text ends with the kind that was asked for, here 0.
    EXPECT_EQ(1u, log.CountOf(std::string(Game::Keys::kActionNoModuleWarning) + "0"));
    none->Apply(a, nullptr, nullptr, true);
    none->End(a, nullptr);
    // Without an actor there is no record either, even though a target is given, because this
    // definition acts on the actor.
    EXPECT_EQ(nullptr, Definition(0, 0, 1.0f, 1)->CreateActionShort(nullptr, b, nullptr, nullptr));

    // Scaling by the number of provinces.
    NationActionDefinition* scaledByProvinces = Definition(kActionIntKind, Game::kModifierAdd, 1.5f, 0);
    // Scaling source 1 multiplies the amount by the nation's province count: 1.5 x 2 = 3 for a.
    // Without a nation there is nothing to count, and the plain 1.5 comes back.
    scaledByProvinces->scalingSource = 1;
    EXPECT_EQ(3.0f, scaledByProvinces->ComputeValue(a));
    EXPECT_EQ(1.5f, scaledByProvinces->ComputeValue(nullptr));
}

// The record sits with the actor a, while its text names the target b, so a reader of a's module
// can tell whom the action concerns.
TEST_F(NationActionTest, AComputerNationActingOnATargetShowsTheTargetsName)
{
    NationActionDefinition* definition = Definition(kActionIntKind, Game::kModifierAdd, 1.0f, 1);
    NationActionRecord* record = definition->CreateActionShort(a, b, nullptr, nullptr);
    definition->Apply(a, b, nullptr, true);
    EXPECT_EQ("b", nationtestsupport::Utf8(record->text));
    // A named target text finds its nation when no target is given.
    NationActionDefinition* named = Definition(kActionIntKind, Game::kModifierAdd, 1.0f, 0);
    named->targetText = Text("b");
    EXPECT_EQ(b, named->FindTargetNation(a));
    // Source 1 makes the target text empty, so there is no name left to look up and the result is
    // null although targetText still holds "b".
    named->targetTextSource = 1;
    EXPECT_EQ(nullptr, named->FindTargetNation(a));
}

// The counterpart vanishes while its module still holds the mirror. End gets the pointer of the
// destroyed nation and must still do a's half of the work: remove the record and take the 2 out of
// decimals.
TEST_F(NationActionTest, EndingAfterTheCounterpartWasDestroyedIsSafe)
{
    NationActionDefinition* definition =
        Definition(NationActionDefinition::kMirroredKind, Game::kModifierAdd, 2.0f, 1, "decimals");
    definition->CreateActionShort(a, b, nullptr, nullptr);
    definition->Apply(a, b, nullptr, true);
    VantoEngine::Object::DestroyImmediate(b);
    definition->End(a, b);
    EXPECT_EQ(0, RecordCount(a->GetModuleOfKind(NationActionDefinition::kMirroredKind)));
    EXPECT_EQ(0, a->GetModuleOfKind(NationActionDefinition::kMirroredKind)->decimals);
}

TEST_F(NationActionTest, TargetTextsBySource)
{
    NationActionDefinition* definition = Definition(kActionIntKind, Game::kModifierAdd, 1.0f, 0);
    definition->targetText = Text("t");
    // Indexed by source: 0, 2 and 3 give the stored text, and 1 gives an empty one. Source 4 names
    // a province of the target instead, and 5 lies past the known sources and gives an empty text.
    const char* expected[] = {"t", "", "t", "t"};
    for (int32_t source = 0; source < 4; ++source)
    {
        definition->targetTextSource = source;
        EXPECT_EQ(expected[source], nationtestsupport::Utf8(definition->GetTargetText(a, b))) << source;
    }
    definition->targetTextSource = 4;
    EXPECT_EQ("def.p3", nationtestsupport::Utf8(definition->GetTargetText(a, b))) << "b's only province";
    // Without a target the actor's provinces are used. Nation a has two, and the test accepts
    // either, so it does not depend on which one is picked.
    const std::string own = nationtestsupport::Utf8(definition->GetTargetText(a, nullptr));
    EXPECT_TRUE(own == "def.p1" || own == "def.p2") << own;
    definition->targetTextSource = 5;
    EXPECT_EQ("", nationtestsupport::Utf8(definition->GetTargetText(a, b)));
}

TEST_F(NationActionTest, CheckTargetReportsKeysThatNameNothing)
{
    struct Case
    {
        int32_t type;
        const char* key;
        bool found;
        const char* label;
    };
    // Type 1 looks up a nation, 2 a province and 12 a list of provinces split at semicolons, where
    // one unknown entry fails the whole list. An empty key passes, and so does a type that has no
    // lookup, such as 99.
    const Case cases[] = {
        {1, "b", true, ""},      {1, "zz", false, "nation"},         {2, "p3", true, ""}, {2, "p99", false, "province"},
        {12, "p1;p2", true, ""}, {12, "p1;p99", false, "provinces"}, {1, "", true, ""},   {99, "anything", true, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.key);
        LogCapture log;
        EXPECT_EQ(c.found, NationActionDefinition::CheckTarget(c.type, Text("targetText"), Text("event e"), Text(c.key),
                                                               registry));
        EXPECT_EQ(c.found ? 0u : 1u, log.Count());
        if (!c.found)
        {
            // The warning quotes the complete key, so for the list it shows "p1;p99" and not just
            // the entry that failed. The last word is the label of what was looked for.
            EXPECT_EQ(1u, log.CountOf(std::string("targetText: \"event e\": \"") + c.key + "\" " +
                                      Game::Keys::kActionUnknownTarget + " " + c.label));
        }
    }
}

// Fills the fields with distinct values before writing, so that two fields read in swapped order
// would tend to show up as a difference.
TEST_F(NationActionTest, TheStreamFormRoundTripsAndCloneResetsTheScaledBase)
{
    NationActionDefinition* definition = Definition(kActionIntKind, Game::kModifierMultiply, 1.25f, 2, "decimals");
    definition->order = 4;
    definition->scalingSource = 3;
    definition->value = 2.5f;
    definition->name = Text("n");
    definition->skipOnReapply = true;
    definition->targetText = Text("t");
    definition->actsOnTarget = true;
    definition->usesTarget = true;
    definition->targetTextSource = 4;
    definition->scaled = true;
    definition->scaledBase = 3.0f;
    definition->scaledMultiplier = 0.5f;
    definition->endDay = 77;
    Game::BinaryWriter writer;
    definition->Write(writer);
    Game::BinaryReader reader(writer.Bytes());
    NationActionDefinition* read = NationActionDefinition::New();
    read->Read(reader);
    ASSERT_FALSE(reader.Failed());
    Game::BinaryWriter again;
    read->Write(again);
    // Writing the read definition again and comparing bytes checks what the stream carries without
    // listing the fields here.
    EXPECT_EQ(std::vector<uint8_t>(writer.Bytes().begin(), writer.Bytes().end()),
              std::vector<uint8_t>(again.Bytes().begin(), again.Bytes().end()));

    NationActionDefinition* copy = definition->Clone();
    // The clone starts its scaled base at 0 again, while the multiplier of 0.5 and the end day of
    // 77 are carried over.
    EXPECT_EQ(0.0f, copy->scaledBase);
    EXPECT_EQ(0.5f, copy->scaledMultiplier);
    EXPECT_EQ(77, copy->endDay);
    EXPECT_EQ(nullptr, copy->record);

    // Cuts the stream at each length from 0 to one byte short of the whole. Each cut must fail the
    // reader, so no field at the end may be treated as optional.
    for (size_t cut = 0; cut < writer.Bytes().size(); ++cut)
    {
        Game::BinaryReader shortReader(writer.Bytes().first(cut));
        NationActionDefinition::New()->Read(shortReader);
        EXPECT_TRUE(shortReader.Failed()) << cut;
    }
    // Tracking has the values 0 to 2. Write puts out the 3 unchecked, and Read is the place that
    // refuses it.
    definition->tracking = 3;
    Game::BinaryWriter badTracking;
    definition->Write(badTracking);
    Game::BinaryReader badReader(badTracking.Bytes());
    NationActionDefinition::New()->Read(badReader);
    EXPECT_TRUE(badReader.Failed());
}
// Only the two fixed-name kinds match: 23 by the counter name alone, 22 by a name of the fixed list; a
// matching name under another kind, a near name or no key never does.
TEST_F(NationActionTest, TheParameterTextCheckMatchesTheFixedNamesOfItsTwoKindsOnly)
{
    // "Upkeep" appears under three kinds and the counter name under two, which shows that the kind
    // picks the names to compare with and that the two kinds do not share them.
    const struct
    {
        int32_t kind;
        const char* key;
        bool matches;
    } rows[] = {
        {NationActionDefinition::kCounterKind, Game::Keys::kSecondaryCounterName, true},
        {NationActionDefinition::kCounterKind, "Upkeep", false},
        {NationActionDefinition::kCounterKind, "counter", false},
        {NationActionDefinition::kListedKind, "Upkeep", true},
        {NationActionDefinition::kListedKind, "Hidden", true},
        {NationActionDefinition::kListedKind, Game::Keys::kSecondaryCounterName, false},
        {NationActionDefinition::kListedKind, nullptr, false},
        {9, "Upkeep", false},
    };
    for (const auto& row : rows)
    {
        NationActionDefinition* copy = NationActionDefinition::New();
        copy->kind = row.kind;
        // Null is kept as null here instead of going through Text, so that the row tests a missing
        // key.
        copy->key = row.key != nullptr ? Text(row.key) : nullptr;
        EXPECT_EQ(row.matches, NationActionDefinition::CheckParameterText(copy))
            << row.kind << " " << (row.key != nullptr ? row.key : "(none)");
    }
    EXPECT_FALSE(NationActionDefinition::CheckParameterText(nullptr));
}
} // namespace nationactiontests

// The module base: construction and registration, copying a template, named members, effect texts,
// stat lines and the binary form of every kind's class.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Modules/NationModuleRegistry.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace nationmoduletests
{
using Game::MemberType;
using Game::MemberValue;
using Game::NationModule;
using scriptrt::StringNew;

// Turns a script string into a std::string, so that expectations compare the characters and print
// them on failure. Comparing two String pointers would test identity instead, which the stat test
// does on purpose for a kept text.
std::string NationModuleText(const scriptrt::String* text)
{
    return scriptrt::StringToUTF8(text);
}

// A module class with stat lines and an OnCreated that fails.
class FailingStatsModule : public NationModule
{
    SCRIPTRT_MANAGED_CLASS(FailingStatsModule)
public:
    static FailingStatsModule* New()
    {
        // Allocation and construction are separate steps: ObjectNew makes the object from its
        // class, then Construct gives it kind 3 and no owner. The kind matters to the Initialize
        // test, which looks for "Module of kind 3" in the log.
        auto* module = static_cast<FailingStatsModule*>(scriptrt::ObjectNew(StaticClass()));
        module->Construct(3, nullptr);
        return module;
    }
    // Initialize builds one stat line per name returned here, in this order, so "StatUpkeep"
    // becomes the line with index 1.
    std::span<const char* const> GetStatNamesType() const override
    {
        // The array is static because the returned span only points at it; a local array would be
        // gone before the caller reads the names.
        static const char* const kNames[] = {"StatIncome", "StatUpkeep"};
        return kNames;
    }
    // Raises on every call, so Initialize has to survive the exception. The text "no settings"
    // comes back as the end of the expected log message.
    void OnCreated() override { scriptrt::RaiseCoreException("InvalidOperationException", "no settings"); }
};
SCRIPTRT_CLASS(FailingStatsModule, "GameTests.dll", "GameTests", "FailingStatsModule", NationModule) {}

TEST(NationModule, ConstructorsStartWithEmptyTextsAndLists)
{
    // Both ways of construction go through the same checks, so the defaults may not depend on
    // which one was used.
    for (NationModule* module : {NationModule::NewDefault(), NationModule::New(24, nullptr)})
    {
        for (const scriptrt::String* text :
             {module->displayName, module->nameKey, module->valueText, module->auxiliaryText})
        {
            // Asserted rather than expected, because the next line dereferences the text and would
            // crash on null.
            ASSERT_NE(nullptr, text);
            EXPECT_EQ(0, text->Length());
        }
        EXPECT_EQ(0, module->fieldInfos->Count());
        EXPECT_EQ(0, module->keyedValues->Count());
        EXPECT_EQ(0, module->stats->Count());
        EXPECT_EQ(nullptr, module->GetNation());
    }
    EXPECT_EQ(24, NationModule::New(24, nullptr)->GetKind());
}

// Drives ApplyModifier through a table: each row stores a start value by member name, applies one
// operation with a float amount and reads the result back by the same name.
TEST(NationModule, ApplyModifierChangesNamedMembersByOperation)
{
    struct Case
    {
        const char* name;
        const char* field;
        int32_t operation;
        float amount;
        MemberValue before;
        MemberValue after;
    };
    // Operation 0 adds, 1 multiplies and 2 sets; the row with 5 shows that a code beyond these
    // sets as well. Integer members are computed in float and then rounded with halves going to
    // the even neighbour. The row setting 4.5 pins this down: it gives 4, where rounding halves up
    // would give 5, while 5.5 to 6 and 1.5 to 2 fit both rules. Bool members ignore the operation
    // and become true for a non-zero amount, even a negative one.
    const Case cases[] = {
        {"int add 2.5 on 3 rounds 5.5 to 6", "decimals", 0, 2.5f, MemberValue::Int(3), MemberValue::Int(6)},
        {"int multiply 0.5 on 3 rounds 1.5 to 2", "decimals", 1, 0.5f, MemberValue::Int(3), MemberValue::Int(2)},
        {"int set 7.4", "decimals", 2, 7.4f, MemberValue::Int(3), MemberValue::Int(7)},
        {"int set 4.5 rounds to even", "decimals", 5, 4.5f, MemberValue::Int(3), MemberValue::Int(4)},
        {"bool amount 0 is false", "hasMinimum", 0, 0.0f, MemberValue::Bool(true), MemberValue::Bool(false)},
        {"bool any amount is true", "hasMinimum", 1, -0.5f, MemberValue::Bool(false), MemberValue::Bool(true)},
        {"float add", "minimum", 0, 0.25f, MemberValue::Float(1.0f), MemberValue::Float(1.25f)},
        {"float multiply", "minimum", 1, 3.0f, MemberValue::Float(1.5f), MemberValue::Float(4.5f)},
        {"float set", "minimum", 2, -2.0f, MemberValue::Float(1.5f), MemberValue::Float(-2.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new module for each row keeps one row's result from becoming the next row's start.
        NationModule* module = NationModule::New(11, nullptr);
        module->SetFieldValue(c.before, StringNew(c.field));
        module->ApplyModifier(c.operation, StringNew(c.field), nullptr, nullptr, c.amount);
        const MemberValue now = module->GetFieldValue(StringNew(c.field));
        // The type is asserted first, since the payloads mean little if it differs. All three
        // payloads are then compared whatever the type, so the unused ones have to match too.
        ASSERT_EQ(c.after.type, now.type);
        EXPECT_EQ(c.after.intValue, now.intValue);
        EXPECT_EQ(c.after.boolValue, now.boolValue);
        EXPECT_EQ(c.after.floatValue, now.floatValue);
    }
}

// Covers the quiet paths of access by name: a text member without a text, an unknown name, a null
// name and a value of the wrong type all leave the module as it was, without an exception.
TEST(NationModule, TextMembersTakeTheGivenTextAndUnknownNamesDoNothing)
{
    NationModule* module = NationModule::New(11, nullptr);
    // A text member takes the third argument; the amount of 0 plays no part in the result.
    module->ApplyModifier(2, StringNew("auxiliaryText"), StringNew("Reform"), nullptr, 0.0f);
    EXPECT_EQ("Reform", NationModuleText(module->auxiliaryText));
    module->ApplyModifier(2, StringNew("auxiliaryText"), nullptr, nullptr, 0.0f);
    EXPECT_EQ("Reform", NationModuleText(module->auxiliaryText)) << "no text given: nothing";

    module->ApplyModifier(0, StringNew("noSuchField"), StringNew("x"), nullptr, 5.0f);
    module->SetFieldValue(MemberValue::Int(5), StringNew("noSuchField"));
    module->ApplyModifier(0, nullptr, nullptr, nullptr, 5.0f);
    // MemberType::None is the answer for an unknown name, both as the type of the value read and
    // as the member's type, so callers can test for it instead of catching an error.
    EXPECT_EQ(MemberType::None, module->GetFieldValue(StringNew("noSuchField")).type);
    EXPECT_EQ(MemberType::None, module->GetFieldType(StringNew("noSuchField")));
    EXPECT_EQ(MemberType::Float, module->GetFieldType(StringNew("maximum")));
    // A value of the wrong type is not stored.
    module->SetFieldValue(MemberValue::Text(StringNew("7")), StringNew("decimals"));
    // Still the initial 0, which also shows that the earlier amounts of 5 for unknown names did
    // not land in this member.
    EXPECT_EQ(0, module->decimals);
    // The integer module's own member is found through its table, the base's members too.
    Game::IntValueModule* whole = Game::IntValueModule::New(1, nullptr);
    whole->SetFieldValue(MemberValue::Int(40), StringNew("Value"));
    EXPECT_EQ(40, whole->GetValue());
    EXPECT_EQ(MemberType::Bool, whole->GetFieldType(StringNew("hasMaximum")));
}

// Checks that a module and a field info with the same settings format an effect to the same text,
// so a change to one formatter has to be made in the other's result too.
TEST(NationModule, EffectTextsBySignModeAndOperation)
{
    struct Case
    {
        int32_t mode;
        int32_t decimals;
        int32_t operation;
        bool negate;
        float amount;
        const char* text;
    };
    // Mode 0 prints the number with a plus sign when positive, mode 1 multiplies by 100 and adds a
    // percent sign, and mode 2 leaves the plus out. Operation 2 drops the plus as well, because it
    // states a value and not a change, and zero has no sign. For example, mode 1 with one decimal,
    // negate and 0.25 gives -0.25, then -25.0, then "-25.0%".
    const Case cases[] = {
        {0, 0, 0, false, 5.0f, "+5"},    {0, 0, 0, true, 5.0f, "-5"},     {0, 0, 2, false, 5.0f, "5"},
        {0, 1, 1, false, -2.5f, "-2.5"}, {1, 0, 0, false, 0.25f, "+25%"}, {1, 1, 0, true, 0.25f, "-25.0%"},
        {2, 0, 0, false, 5.0f, "5"},     {0, 0, 0, false, 0.0f, "0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        NationModule* module = NationModule::New(11, nullptr);
        module->displayMode = c.mode;
        module->decimals = c.decimals;
        EXPECT_EQ(c.text, NationModuleText(module->FormatEffect(c.operation, c.negate, c.amount)));
        Game::ModuleFieldInfo* info = Game::ModuleFieldInfo::New(StringNew("k"));
        info->displayMode = c.mode;
        info->decimals = c.decimals;
        EXPECT_EQ(c.text, NationModuleText(info->FormatEffect(c.operation, c.negate, c.amount)));
    }
    NationModule* module = NationModule::New(11, nullptr);
    module->decimals = 3;
    // The number format is the letter F followed by the count of decimals.
    EXPECT_EQ("F3", NationModuleText(module->GetNumberFormat()));
}

TEST(NationModule, CombineAndTrackHelpers)
{
    EXPECT_EQ(7, NationModule::CombineInt(3, 0, 4));
    EXPECT_EQ(12, NationModule::CombineInt(3, 1, 4));
    EXPECT_EQ(4, NationModule::CombineInt(3, 2, 4));
    // An operation code of -1 replaces the value just as 2 does, so an unlisted code yields the
    // amount: 4 here, not the old 3.
    EXPECT_EQ(4, NationModule::CombineInt(3, -1, 4));
    EXPECT_EQ(4.5f, NationModule::CombineFloat(1.5f, 1, 3.0f));
    // The Track helpers hand back the number they are given, and a null stat is allowed: the
    // number passes through and nothing is recorded.
    EXPECT_EQ(2.5f, NationModule::TrackFloat(nullptr, 2.5f));
    Game::ModuleStat* stat = Game::ModuleStat::New(0, nullptr);
    stat->decimals = 1;
    // The integer is returned unchanged while the stat stores it as a float and formats it with
    // its own decimals, giving "+4.0" for one decimal.
    EXPECT_EQ(4, NationModule::TrackInt(stat, 4));
    EXPECT_EQ(4.0f, stat->value);
    EXPECT_EQ("+4.0", NationModuleText(stat->valueText));

    // The same number keeps its text; new display settings or a text set by hand are formatted again.
    scriptrt::String* kept = stat->valueText;
    stat->Store(4.0f);
    // Compares pointers, not characters: storing an equal number under equal settings must not
    // even make a new string.
    EXPECT_EQ(kept, stat->valueText);
    stat->decimals = 0;
    stat->Store(4.0f);
    EXPECT_EQ("+4", NationModuleText(stat->valueText));
    // The value is still 4 and the decimals are still 0, so a check on these alone would skip the
    // formatting and leave "by hand" in place.
    stat->valueText = StringNew("by hand");
    stat->Store(4.0f);
    EXPECT_EQ("+4", NationModuleText(stat->valueText));
}

TEST(NationModule, LookupsByKeyGiveTheFirstMatchOrNone)
{
    NationModule* module = NationModule::New(11, nullptr);
    Game::ModuleFieldInfo* first = Game::ModuleFieldInfo::New(StringNew("rate"));
    module->fieldInfos->Add(first);
    // A second entry with the same key: duplicates are accepted in the list, and the lookup must
    // return the one added earlier.
    module->fieldInfos->Add(Game::ModuleFieldInfo::New(StringNew("rate")));
    module->keyedValues->Add(Game::ModuleKeyedValue::New(StringNew("bonus")));
    EXPECT_EQ(first, module->FindFieldInfo(StringNew("rate")));
    // Keys are compared with case, so "Rate" does not find "rate".
    EXPECT_EQ(nullptr, module->FindFieldInfo(StringNew("Rate")));
    EXPECT_NE(nullptr, module->FindKeyedValue(StringNew("bonus")));
    EXPECT_EQ(nullptr, module->FindKeyedValue(StringNew("malus")));
}

// Fills a template of kind 11 with values that differ from the defaults, copies it into a module
// of kind 12 and checks both what arrives and what must stay behind.
TEST(NationModule, CopyFromTakesDisplayDataNotKindOwnerOrTexts)
{
    NationModule* from = NationModule::New(11, nullptr);
    from->displayName = StringNew("Policy rate");
    from->nameKey = StringNew("module.rate");
    from->decimals = 2;
    from->displayMode = 1;
    from->valueType = 2;
    from->hasMinimum = true;
    from->minimum = -1.0f;
    from->hasMaximum = true;
    from->maximum = 4.0f;
    from->displayOrder = 9;
    from->debugOnly = true;
    from->auxiliaryText = StringNew("template text");
    Game::ModuleFieldInfo* info = Game::ModuleFieldInfo::New(StringNew("rate"));
    from->fieldInfos->Add(info);
    from->keyedValues->Add(Game::ModuleKeyedValue::New(StringNew("bonus")));

    NationModule* to = NationModule::New(12, nullptr);
    to->CopyFrom(nullptr);
    EXPECT_EQ(0, to->decimals) << "no template: nothing changes";
    to->CopyFrom(from);
    EXPECT_EQ("Policy rate", NationModuleText(to->displayName));
    EXPECT_EQ(2, to->decimals);
    EXPECT_EQ(1, to->displayMode);
    EXPECT_EQ(2, to->valueType);
    EXPECT_TRUE(to->hasMinimum && to->hasMaximum);
    EXPECT_EQ(-1.0f, to->minimum);
    EXPECT_EQ(4.0f, to->maximum);
    EXPECT_EQ(12, to->GetKind());
    EXPECT_EQ("", NationModuleText(to->nameKey));
    EXPECT_EQ(0, to->displayOrder);
    EXPECT_FALSE(to->debugOnly);
    EXPECT_EQ("", NationModuleText(to->auxiliaryText));
    ASSERT_EQ(1, to->fieldInfos->Count());
    // The lists hold the same objects, not copies, so changing a field info through one module
    // shows in the other as well.
    EXPECT_EQ(info, (*to->fieldInfos)[0]) << "field infos are shared with the template";
    EXPECT_EQ((*from->keyedValues)[0], (*to->keyedValues)[0]);

    // A template from data without a name leaves the empty text, never null.
    from->displayName = nullptr;
    to->CopyFrom(from);
    ASSERT_NE(nullptr, to->displayName);
    EXPECT_EQ(0, to->displayName->Length());

    // The count is taken before the self-copy. Clearing the target's lists before reading the
    // source would empty them here, and appending would double them.
    const auto keyedValues = to->keyedValues->Count();
    to->CopyFrom(to);
    EXPECT_EQ(keyedValues, to->keyedValues->Count()) << "a module copied onto itself stays as it is";
}

// Writes a module of every kind's class with the ten base values (texts empty and not), reads it into
// a fresh module of the same class and compares every value and what the class adds.
TEST(NationModule, BinaryFormRoundTripsTheTenBaseValuesForEveryKind)
{
    for (const char* text : {"", "12.5%"})
    {
        for (int32_t kind = 0; kind < Game::kModuleKindCount; ++kind)
        {
            SCOPED_TRACE("kind " + std::to_string(kind) + " text \"" + text + "\"");
            NationModule* written = Game::NationModuleRegistry::CreateModule(kind, nullptr, 0);
            written->hasMinimum = true;
            written->minimum = -2.5f;
            // Alternates by kind, so the flag is written and read both as true and as false over
            // the loop.
            written->hasMaximum = kind % 2 == 0;
            written->maximum = 1e9f;
            written->displayMode = 2;
            written->decimals = 3;
            // Kinds whose class holds an integer get kind + 1, which is never 0, so a value lost
            // on the way cannot pass for the fresh module's default.
            if (auto* whole = dynamic_cast<Game::IntValueModule*>(written))
                whole->SetValue(kind + 1);
            written->valueText = StringNew(text);
            written->auxiliaryText = StringNew(text);
            Game::BinaryWriter writer;
            written->WriteBinary(writer);

            NationModule* read = Game::NationModuleRegistry::CreateModule(kind, nullptr, 0);
            Game::BinaryReader reader(writer.Bytes());
            read->ReadBinary(reader);
            EXPECT_FALSE(reader.Failed());
            // The reader must use up exactly what the writer produced. Bytes left over would mean
            // that the two sides disagree on the layout even if the values happen to match.
            EXPECT_EQ(0u, reader.Remaining());
            EXPECT_EQ(kind, read->GetKind());
            EXPECT_TRUE(read->hasMinimum);
            EXPECT_EQ(-2.5f, read->minimum);
            EXPECT_EQ(kind % 2 == 0, read->hasMaximum);
            EXPECT_EQ(1e9f, read->maximum);
            EXPECT_EQ(2, read->displayMode);
            EXPECT_EQ(3, read->decimals);
            // The test does not set the value type; it is whatever the registry gave the module,
            // and reading must not disturb it.
            EXPECT_EQ(written->valueType, read->valueType);
            EXPECT_EQ(text, NationModuleText(read->auxiliaryText));
            const MemberValue before = written->GetValueObject();
            const MemberValue after = read->GetValueObject();
            EXPECT_EQ(before.type, after.type);
            EXPECT_EQ(before.intValue, after.intValue);
            EXPECT_EQ(before.floatValue, after.floatValue);
            if (before.type == MemberType::None)
            {
                EXPECT_EQ(text, NationModuleText(read->valueText)) << "a module without a value keeps its text";
            }
        }
    }
}

// A module keeps the kind it was made with: its holder files it under that kind, so a record of any
// other kind (one out of range, or a valid kind of another module) is refused.
TEST(NationModule, BinaryFormRefusesAnotherKindAndInputCutShort)
{
    for (const int32_t storedKind : {-1, 29, 0, 10, 12, 24})
    {
        Game::BinaryWriter writer;
        NationModule* written = NationModule::New(11, nullptr);
        written->WriteBinary(writer);
        // Copied into a vector of its own so that the stored kind can be overwritten before
        // reading.
        std::vector<uint8_t> bytes(writer.Bytes().begin(), writer.Bytes().end());
        // The kind is the first four bytes of the record, lowest byte first. Kind 12 becomes 12,
        // 0, 0, 0, and -1 becomes four bytes of 255. The cast to unsigned comes before the shift
        // so that negative kinds split into plain bytes.
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(storedKind) >> (8 * i));
        NationModule* read = NationModule::New(11, nullptr);
        Game::BinaryReader reader(bytes);
        read->ReadBinary(reader);
        EXPECT_TRUE(reader.Failed()) << storedKind;
        // A refused record must not change the kind, or the module would no longer match the place
        // its holder files it under.
        EXPECT_EQ(11, read->GetKind());
    }
    Game::BinaryWriter writer;
    Game::IntValueModule* whole = Game::IntValueModule::New(1, nullptr);
    whole->SetValue(9);
    whole->WriteBinary(writer);
    // Drops just the last byte, so all that comes before is valid and only the missing end can
    // make the read fail.
    const std::vector<uint8_t> cut(writer.Bytes().begin(), writer.Bytes().end() - 1);
    Game::BinaryReader reader(cut);
    Game::IntValueModule::New(1, nullptr)->ReadBinary(reader);
    EXPECT_TRUE(reader.Failed());
}

// Fixture for the tests that need engine objects, such as the nations made by MakeNation; the
// tests above work on modules without an owner.
class NationModuleEngineTest : public gametestsupport::GameEngineTest
{
};

// Passing a nation to the constructor files the module in that nation under its kind. The steps
// cover a live owner, a second module of the same kind, no owner and a destroyed owner.
TEST_F(NationModuleEngineTest, ConstructedWithAnOwnerRegistersUnlessNullOrDestroyed)
{
    Game::Nation* nation = MakeNation();
    NationModule* first = NationModule::New(13, nation);
    EXPECT_EQ(nation, first->GetNation());
    EXPECT_EQ(first, nation->GetModuleOfKind(13));
    NationModule* second = Game::IntValueModule::New(13, nation);
    EXPECT_EQ(second, nation->GetModuleOfKind(13)) << "a second module of a kind replaces the first";

    // Kind 0 is nobody's: a nation's wake makes none of it.
    NationModule* ownerless = NationModule::New(0, nullptr);
    EXPECT_EQ(nullptr, ownerless->GetNation());
    EXPECT_EQ(nullptr, nation->GetModuleOfKind(0));

    Game::Nation* gone = MakeNation("Gone");
    VantoEngine::Object::DestroyImmediate(gone);
    NationModule* orphan = NationModule::New(0, gone);
    // The nation is still reachable through its pointer after being destroyed, so the lookup can
    // be made and shows that the module was not filed.
    EXPECT_EQ(nullptr, gone->GetModuleOfKind(0)) << "a destroyed nation counts as null";
    // The module keeps the pointer it was given even though registration was skipped, so a
    // non-null GetNation does not prove that the nation is alive.
    EXPECT_EQ(gone, orphan->GetNation());

    // Setting the nation later does not register.
    ownerless->SetNation(nation);
    EXPECT_EQ(nullptr, nation->GetModuleOfKind(0));
}

TEST_F(NationModuleEngineTest, InitializeBuildsStatLinesAndLogsAFailingOnCreated)
{
    // Has to exist before Initialize runs, or the logged failure would be missed.
    LogCapture log;
    FailingStatsModule* module = FailingStatsModule::New();
    module->Initialize();
    // The stat lines are there although OnCreated raised, and Initialize itself returned normally.
    ASSERT_EQ(2, module->stats->Count());
    EXPECT_EQ(1, (*module->stats)[1]->index);
    EXPECT_EQ(module, (*module->stats)[1]->module);
    EXPECT_EQ("StatUpkeep", NationModuleText((*module->stats)[1]->nameKey));
    const std::vector<LogCapture::Message> messages = log.Messages();
    ASSERT_EQ(1u, messages.size());
    // Finding the text at position 0 checks only how the message begins, so details may follow the
    // exception's text.
    EXPECT_EQ(0u, messages[0].text.find("Module of kind 3 failed in OnCreated: no settings")) << messages[0].text;

    // The stat display settings pass from a template line by line.
    FailingStatsModule* from = FailingStatsModule::New();
    {
        // This module's OnCreated raises too; its message is expected and not checked.
        LogCapture ignored;
        from->Initialize();
    }
    (*from->stats)[1]->decimals = 3;
    (*from->stats)[1]->displayName = StringNew("Upkeep");
    module->CopyFrom(from);
    EXPECT_EQ(3, (*module->stats)[1]->decimals);
    EXPECT_EQ("Upkeep", NationModuleText((*module->stats)[1]->displayName));

    // A kind without stat names builds no lines but answers one default name.
    NationModule* plain = NationModule::New(11, nullptr);
    plain->Initialize();
    EXPECT_EQ(0, plain->stats->Count());
    // The count of names can differ from the count of lines, 1 against 0 here, so neither should
    // be used as the size of the other.
    EXPECT_EQ(1, plain->GetStatNames()->Count());
}

} // namespace nationmoduletests

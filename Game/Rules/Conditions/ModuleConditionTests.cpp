// Module conditions: value members by comparison code, flags, texts, captured references, query
// members of the three forms, the targeted sources and the folding of a list.

#include <tuple>

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Nations/NationTestSupport.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace moduleconditiontests
{
using Game::ModuleCondition;
using Game::TargetedModuleCondition;
using nationtestsupport::Text;
using nationtestsupport::Utf8;

// The module's Construct call and the conditions' moduleKind share this value; a condition finds
// its module on the nation by kind, so the two have to agree.
constexpr int32_t kConditionQueryKind = 22;

// A module that answers queries of the three forms with what they were given.
class QueryingModule : public Game::NationModule
{
    SCRIPTRT_MANAGED_CLASS(QueryingModule)
public:
    // Several tests drop the returned pointer: Construct receives the owner, and conditions then
    // reach the module through that nation by its kind.
    static QueryingModule* New(Game::Nation* owner)
    {
        auto* module = static_cast<QueryingModule*>(scriptrt::ObjectNew(StaticClass()));
        module->Construct(kConditionQueryKind, owner);
        return module;
    }
    // Null means the member "title" has no value, which sends a condition on to the query of the
    // same name.
    scriptrt::String* title = nullptr;

    const Game::ModuleMemberTable& GetMemberTable() const override;
};

// The cast is unchecked. It holds because this reader is listed only in the table that
// QueryingModule itself returns.
Game::MemberValue QueryingModuleTitle(Game::NationModule& module)
{
    return Game::MemberValue::Text(static_cast<QueryingModule&>(module).title);
}
// First form: the number given plus one.
Game::MemberValue QueryingModuleNext(Game::NationModule&, const Game::QueryArguments& arguments)
{
    // The number is the condition's threshold: a threshold of 2 gives the answer 3.
    return Game::MemberValue::Int(static_cast<int32_t>(arguments.number) + 1);
}
// Second form: whether a text was passed.
Game::MemberValue QueryingModuleHasText(Game::NationModule&, const Game::QueryArguments& arguments)
{
    // The number has to be zero as well, so conditions on this query keep their threshold at 0 and
    // only the text decides the answer.
    return Game::MemberValue::Bool(arguments.text != nullptr && arguments.number == 0.0f);
}
// Third form: the second argument as a text.
Game::MemberValue QueryingModuleSecond(Game::NationModule&, const Game::QueryArguments& arguments)
{
    // Another unchecked cast: a condition on this query may carry only a text or null as its
    // second argument.
    return Game::MemberValue::Text(static_cast<scriptrt::String*>(arguments.secondArgument));
}
// Declares an integer but answers a float.
Game::MemberValue QueryingModuleWrongWidth(Game::NationModule&, const Game::QueryArguments&)
{
    // The table entry declares a 64-bit integer, and this mismatch is what makes Evaluate raise
    // InvalidCastException.
    return Game::MemberValue::Float(1.0f);
}

const Game::ModuleMember kQueryingModuleMembers[] = {
    {"title", Game::MemberType::Text, &QueryingModuleTitle, nullptr, Game::kMemberPlain},
};
// The last entry repeats the name of the text member on purpose. It answers a flag where the
// member answers a text, so the recorded valueType shows which of the two was used.
const Game::ModuleQuery kQueryingModuleQueries[] = {
    {"next", Game::QueryForm::First, Game::kQueryResultInt32, &QueryingModuleNext},
    {"hasText", Game::QueryForm::Second, Game::kQueryResultBool, &QueryingModuleHasText},
    {"second", Game::QueryForm::Third, Game::kQueryResultText, &QueryingModuleSecond},
    {"wrongWidth", Game::QueryForm::First, Game::kQueryResultInt64, &QueryingModuleWrongWidth},
    {"title", Game::QueryForm::First, Game::kQueryResultBool, &QueryingModuleHasText},
};
// Linking the base module's table keeps the inherited members reachable by name beside the ones
// added here.
const Game::ModuleMemberTable kQueryingModuleTable{kQueryingModuleMembers, &Game::NationModule::MemberTable(),
                                                   kQueryingModuleQueries};

const Game::ModuleMemberTable& QueryingModule::GetMemberTable() const
{
    return kQueryingModuleTable;
}
// No field is registered for title; conditions read it through the member table alone.
SCRIPTRT_CLASS(QueryingModule, "GameTests.dll", "GameTests", "QueryingModule", Game::NationModule) {}

class ModuleConditionTest : public nationtestsupport::NationWorldTest
{
protected:
    void SetUp() override
    {
        NationWorldTest::SetUp();
        // The base SetUp has to run first, since the two nations are made on top of what it
        // prepares. Most tests examine a, and b serves as the other nation.
        std::tie(a, b) = MakeTwoNationWorld();
    }

    // Settings that are not parameters keep the defaults of New: no tracking, connector 0 (AND),
    // null arguments and valueType 0, so a non-zero valueType later proves that a value was read.
    static ModuleCondition* Condition(int32_t kind, const char* member, int32_t comparison, float threshold)
    {
        ModuleCondition* condition = ModuleCondition::New();
        condition->moduleKind = kind;
        condition->memberName = Text(member);
        condition->comparison = comparison;
        condition->threshold = threshold;
        return condition;
    }

    Game::Nation* a = nullptr;
    Game::Nation* b = nullptr;
};

TEST_F(ModuleConditionTest, ComparisonCodesOnAFloatMemberOfFiveAgainstFive)
{
    Game::FloatValueModule::Of(a->GetModuleOfKind(5))->SetValue(5.0f);
    // Indexed by comparison code. With both sides at 5 only equal (0), greater or equal (3) and
    // less or equal (5) hold; 6 is an unknown code and never holds.
    const bool holds[] = {true, false, false, true, false, true, false};
    for (int32_t code = 0; code <= 6; ++code)
    {
        SCOPED_TRACE(code);
        ModuleCondition* condition = Condition(5, "Value", code, 5.0f);
        EXPECT_EQ(holds[code], condition->Evaluate(a));
        // The type is recorded even when the comparison fails, as with code 1 here.
        EXPECT_EQ(ModuleCondition::kValueTypeNumber, condition->valueType);
    }
}

TEST_F(ModuleConditionTest, FlagsTextsAndMissingModulesOrMembers)
{
    Game::NationModule* module = a->GetModuleOfKind(6);
    module->hasMaximum = true;
    // Value and expected flag are both true, so equal holds and differs fails; code 2 fails too,
    // as flags have no order.
    for (int32_t code : {0, 1, 2})
    {
        ModuleCondition* flag = Condition(6, "hasMaximum", code, 0.0f);
        flag->booleanValue = true;
        EXPECT_EQ(code == 0, flag->Evaluate(a)) << code;
        EXPECT_EQ(ModuleCondition::kValueTypeFlag, flag->valueType);
    }

    QueryingModule* querying = QueryingModule::New(a);
    querying->title = Text("Dawn");
    ModuleCondition* text = Condition(kConditionQueryKind, "title", 0, 0.0f);
    text->argument = Text("Dawn");
    scriptrt::String* output = nullptr;
    EXPECT_TRUE(text->Evaluate(a, output));
    EXPECT_EQ("Dawn", Utf8(output));
    text->argument = Text("Dusk");
    // The same output variable still holds "Dawn" from the call before, so the check below proves
    // that a failed comparison overwrites it with the empty text.
    EXPECT_FALSE(text->Evaluate(a, output));
    EXPECT_EQ("", Utf8(output));
    // A text member without a value is looked up as a query of that name.
    querying->title = nullptr;
    // The recorded Bool type proves that the query answered, because the member would have
    // recorded a text.
    EXPECT_FALSE(text->Evaluate(a, output));
    EXPECT_EQ(Game::kQueryResultBool, text->valueType);

    // An absent member, module or nation gives false and raises nothing, even where the comparison
    // is "equal" with a threshold of 0.
    EXPECT_FALSE(Condition(6, "noSuchMember", 0, 0.0f)->Evaluate(a));
    EXPECT_FALSE(Condition(0, "Value", 0, 0.0f)->Evaluate(a)) << "no module of kind 0";
    EXPECT_FALSE(Condition(6, "Value", 0, 0.0f)->Evaluate(nullptr));
}

TEST_F(ModuleConditionTest, TrackedConditionsCompareWithTheCapturedReference)
{
    Game::IntValueModule::Of(a->GetModuleOfKind(6))->SetValue(7);
    // The threshold of 100 is a decoy: 7 > 100 would fail, so a true result shows that the tracked
    // reference is used instead.
    ModuleCondition* condition = Condition(6, "Value", 2, 100.0f);
    condition->tracksProgress = true;
    EXPECT_TRUE(condition->Evaluate(a)) << "never captured: 7 > 0, not 7 > 100";

    condition->multiplier = 1.5f;
    condition->CaptureReference(a);
    EXPECT_EQ(11.0f, condition->progressValue) << "10.5 rounded up";
    // Code 2 now asks whether 7 > 11.
    EXPECT_FALSE(condition->Evaluate(a));

    // The kind-20 default member keeps the exact product.
    Game::FloatValueModule::Of(a->GetModuleOfKind(20))->SetValue(7.0f);
    // 7 x 1.5 gives 10.5 here as well, but without the rounding up that kind 6 received above.
    ModuleCondition* exact = Condition(20, "Value", 2, 0.0f);
    exact->multiplier = 1.5f;
    exact->CaptureReference(a);
    EXPECT_EQ(10.5f, exact->progressValue);

    // A query is captured with the first form and not rounded; a module without the member changes nothing.
    QueryingModule::New(a);
    // The threshold 2 goes in as the number, the query answers 3, and 3 x 0.5 is stored as 1.5.
    ModuleCondition* query = Condition(kConditionQueryKind, "next", 0, 2.0f);
    query->multiplier = 0.5f;
    query->CaptureReference(a);
    EXPECT_EQ(1.5f, query->progressValue);
    ModuleCondition* nothing = Condition(kConditionQueryKind, "noSuchMember", 0, 2.0f);
    // Starting from 4 instead of 0 makes an unwanted write of zero visible.
    nothing->progressValue = 4.0f;
    nothing->CaptureReference(a);
    EXPECT_EQ(4.0f, nothing->progressValue);
}

TEST_F(ModuleConditionTest, QueriesGetTheArgumentsOfTheirForm)
{
    QueryingModule::New(a);
    ModuleCondition* first = Condition(kConditionQueryKind, "next", 0, 2.0f);
    first->comparison = 0;
    // The threshold is already used up as the query's argument, so the value to compare with has
    // to come from progressValue.
    first->tracksProgress = true;
    first->progressValue = 3.0f;
    EXPECT_TRUE(first->Evaluate(a)) << "2 + 1 compared with the reference 3";
    EXPECT_EQ(Game::kQueryResultInt32, first->valueType);

    ModuleCondition* second = Condition(kConditionQueryKind, "hasText", 0, 0.0f);
    EXPECT_FALSE(second->Evaluate(a));
    // At code 0 a flag query's own answer is the result: this turns true although booleanValue is
    // still false, and the call above was false although both flags were false.
    second->recordKey = Text("program");
    EXPECT_TRUE(second->Evaluate(a)) << "the record key is the fourth argument";

    ModuleCondition* third = Condition(kConditionQueryKind, "second", 0, 0.0f);
    // The two arguments have separate roles: secondArgument is what the query hands back, and
    // argument is the text that answer is compared with.
    third->argument = Text("x");
    third->secondArgument = Text("x");
    scriptrt::String* output = nullptr;
    EXPECT_TRUE(third->Evaluate(a, output));
    EXPECT_EQ("x", Utf8(output));

    ModuleCondition* wrong = Condition(kConditionQueryKind, "wrongWidth", 0, 1.0f);
    // Only the start is compared, so the wording that follows the exception's name may change
    // freely.
    EXPECT_EQ(
        "InvalidCastException",
        nationtestsupport::RaisedBy([&] { wrong->Evaluate(a); }).substr(0, std::string("InvalidCastException").size()));
}

TEST_F(ModuleConditionTest, ProgramConditionsWithoutAProgramAreFalse)
{
    // The capture has to exist before Evaluate runs, or the error would not be counted.
    LogCapture log;
    ModuleCondition* program = Condition(Game::kProgramStateModuleKind, "progress", 0, 0.0f);
    EXPECT_FALSE(program->Evaluate(a));
    EXPECT_EQ(1u, log.CountOf(Game::Keys::kConditionNoProgramKey));
    // The prototype's own member reads the shared prototype.
    ModuleCondition* prototype = Condition(Game::kProgramStateModuleKind, "Value", 0, 0.0f);
    EXPECT_TRUE(prototype->Evaluate(a));
}

TEST_F(ModuleConditionTest, TargetedConditionsTakeTheirArgumentFromTheSource)
{
    // The equal values sit in modules of different kinds, 6 on a and 7 on b, so reading the wrong
    // module or nation does not pass by accident.
    Game::IntValueModule::Of(a->GetModuleOfKind(6))->SetValue(4);
    Game::IntValueModule::Of(b->GetModuleOfKind(7))->SetValue(4);
    TargetedModuleCondition* byProvince = TargetedModuleCondition::New();
    byProvince->moduleKind = 6;
    byProvince->argumentSource = TargetedModuleCondition::kSourceProvince;
    EXPECT_FALSE(byProvince->Evaluate(a, b, nullptr)) << "source 3 without a province";
    byProvince->BindTarget(b, nullptr);
    EXPECT_EQ(nullptr, byProvince->argument) << "binding without a province changes nothing";

    TargetedModuleCondition* byMember = TargetedModuleCondition::New();
    byMember->moduleKind = 6;
    byMember->argumentSource = TargetedModuleCondition::kSourceOtherMember;
    byMember->sourceModuleKind = 7;
    // A threshold of 99 would make the test fail; Evaluate replaces it with b's value and leaves 4
    // stored in the condition afterwards.
    byMember->threshold = 99.0f;
    EXPECT_TRUE(byMember->Evaluate(a, b, nullptr)) << "4 equals the other's 4";
    EXPECT_EQ(4.0f, byMember->threshold);

    TargetedModuleCondition* byName = TargetedModuleCondition::New();
    byName->argumentSource = TargetedModuleCondition::kSourceOtherName;
    // The name comes from b, yet a province is still passed, because BindTarget does nothing
    // without one.
    byName->BindTarget(b, b->GetProvinces()[0]);
    EXPECT_EQ("b", Utf8(static_cast<scriptrt::String*>(byName->argument)));

    TargetedModuleCondition* other = TargetedModuleCondition::Copy(*byMember);
    // The subject is now b, whose kind-7 value is 4. Only b was given that value in this test, so
    // reading a instead would be noticed.
    other->subjectIsOther = 1;
    other->threshold = 4.0f;
    other->moduleKind = 7;
    EXPECT_TRUE(other->Evaluate(a, b, nullptr));
    EXPECT_EQ(4.0f, TargetedModuleCondition::Copy(*other)->threshold);
}

TEST_F(ModuleConditionTest, CheckingTheReferenceReportsAnArgumentThatNamesNothing)
{
    Game::ModuleFieldInfo* info = Game::ModuleFieldInfo::New(Text("Value"));
    info->parameterB = 1; // names a nation
    a->GetModuleOfKind(6)->fieldInfos->Add(info);
    ModuleCondition* condition = Condition(6, "Value", 0, 0.0f);
    LogCapture log;
    condition->argument = Text("b");
    condition->CheckReference(a, Text("objective"), Text("o1"));
    EXPECT_EQ(0u, log.Count());
    condition->argument = Text("nobody");
    condition->CheckReference(a, Text("objective"), Text("o1"));
    EXPECT_EQ(
        1u, log.CountOf(std::string("objective: \"o1\": \"nobody\" ") + Game::Keys::kActionUnknownTarget + " nation"));
    // The count stays at 1 although the argument "nobody" is unchanged.
    condition->moduleKind = 7; // no field info for the member: nothing to check
    condition->CheckReference(a, Text("objective"), Text("o1"));
    EXPECT_EQ(1u, log.Count());
}

TEST_F(ModuleConditionTest, AListFoldsLeftToRightWithoutShortCut)
{
    Game::IntValueModule::Of(a->GetModuleOfKind(6))->SetValue(1);
    auto make = [&](bool holds, int32_t connector)
    {
        // The module's value is 1 and so is the threshold: code 0 therefore holds and code 1
        // fails, which gives a condition of either outcome.
        ModuleCondition* condition = Condition(6, "Value", holds ? 0 : 1, 1.0f);
        condition->connector = connector;
        return condition;
    };
    struct Case
    {
        bool first, second, third;
        bool expected;
    };
    // A (or) B (and) C is (A or B) and C.
    const Case cases[] = {
        {true, false, false, false}, {true, false, true, true}, {false, true, true, true}, {false, false, true, false}};
    // The first case decides the grouping: (true or false) and false is false, while true or
    // (false and false) would be true.
    for (const Case& c : cases)
    {
        auto* list = scriptrt::List<ModuleCondition*>::New();
        list->Add(make(c.first, 1));
        list->Add(make(c.second, 0));
        // The last connector has no next condition to join, so its value does not matter.
        list->Add(make(c.third, 0));
        EXPECT_EQ(c.expected, ModuleCondition::EvaluateAll(list, a));
        // Every condition ran: each recorded the type it read.
        for (int32_t i = 0; i < list->Count(); ++i)
            EXPECT_EQ(ModuleCondition::kValueTypeNumber, (*list)[i]->valueType);
    }
    EXPECT_FALSE(ModuleCondition::EvaluateAll(scriptrt::List<ModuleCondition*>::New(), a));
}

TEST(NumberFormatSetting, PlainAndPercent)
{
    // ObjectNew leaves the defaults of no decimals and no percent sign, so the test sets just what
    // it needs.
    auto* setting =
        static_cast<Game::NumberFormatSetting*>(scriptrt::ObjectNew(Game::NumberFormatSetting::StaticClass()));
    setting->decimals = 1;
    EXPECT_EQ("0.5", Utf8(setting->Format(0.5f)));
    setting->asPercent = true;
    // The percentage multiplies by 100 and still applies the one decimal, so 0.5 becomes "50.0%".
    EXPECT_EQ("50.0%", Utf8(setting->Format(0.5f)));
}
} // namespace moduleconditiontests

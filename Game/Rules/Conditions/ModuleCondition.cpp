/*
 * Tests one named value of a nation's module against settings stored in the condition. Evaluate
 * chooses the module and EvaluateOnModule reads the name, first as a member and then as a query,
 * before a Compare method decides. CaptureReference stores a scaled reading in progressValue,
 * which replaces threshold as the reference when tracksProgress is set. The targeted variant first
 * writes data of another nation or a province into the same fields and then runs the ordinary
 * evaluation. Evaluating therefore changes the condition: valueType, and in some paths argument,
 * threshold, booleanValue or recordKey, keep what the last run wrote.
 */
#include "Game/Rules/Conditions/ModuleCondition.h"

#include <cmath>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/ModuleFormat.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Modules/NationModuleRegistry.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramStateModule.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Captured references of these members keep the exact product; every other value member's reference
// is rounded up to a whole number.
struct ConditionExactCapture
{
    int32_t kind;
    const char* member;
};
const ConditionExactCapture kConditionExactCaptures[] = {
    {20, Keys::kConditionDefaultMember},
};

// One text is created on the first call and shared by later ones, so callers get the same object
// each time.
scriptrt::String* ConditionEmptyText()
{
    static scriptrt::String* const empty = scriptrt::StringNew("");
    return empty;
}

// The match is exact, including case, and a null text matches no name.
bool ConditionNameIs(const scriptrt::String* text, const char* name)
{
    return text != nullptr && scriptrt::StringToUTF8(text) == name;
}

// Kind and member must both match an entry; the same member name on another kind is still rounded.
bool ConditionKeepsExactCapture(int32_t kind, const scriptrt::String* member)
{
    for (const ConditionExactCapture& exact : kConditionExactCaptures)
    {
        if (exact.kind == kind && ConditionNameIs(member, exact.member))
            return true;
    }
    return false;
}

bool ConditionIsIntegerCode(int32_t code)
{
    return code == kQueryResultInt16 || code == kQueryResultInt32 || code == kQueryResultInt64;
}

// Null when the nation or its definition is missing; TakeFromOther stores that null as the
// argument.
scriptrt::String* ConditionNameKeyOf(const Nation* nation)
{
    if (nation == nullptr || nation->GetDefinition() == nullptr)
        return nullptr;
    return nation->GetDefinition()->GetNameTextKey();
}

// The province must not be null: both callers test it first. The province's own name stands in
// when its info has no name key.
scriptrt::String* ConditionProvinceNameKey(const Province* province)
{
    if (province->GetInfo() != nullptr && province->GetInfo()->nameKey != nullptr)
        return province->GetInfo()->nameKey;
    return province->GetName();
}

// A value member whose value is there: a number, a flag, or a text or object that is not null.
bool ConditionValuePresent(const MemberValue& value)
{
    switch (value.type)
    {
    // Zero and false count as present, so a member holding them is compared and does not fall
    // through to a query of the same name.
    case MemberType::Bool:
    case MemberType::Int:
    case MemberType::Float:
        return true;
    case MemberType::Text:
        return value.text != nullptr;
    case MemberType::Object:
        return value.object != nullptr;
    default:
        return false;
    }
}
} // namespace

ModuleCondition* ModuleCondition::New()
{
    auto* condition = static_cast<ModuleCondition*>(scriptrt::ObjectNew(StaticClass()));
    condition->InitialiseCondition();
    return condition;
}

void ModuleCondition::InitialiseCondition()
{
    memberName = scriptrt::StringNew(Keys::kConditionDefaultMember);
}

// The captured progressValue and the last valueType are copied too, so a copy made in mid-progress
// keeps measuring against the same reference. Text and argument objects are shared with the
// source, not duplicated. A new field has to be added here or copies lose it.
void ModuleCondition::CopyConditionFrom(const ModuleCondition& from)
{
    moduleKind = from.moduleKind;
    memberName = from.memberName;
    comparison = from.comparison;
    tracksProgress = from.tracksProgress;
    multiplier = from.multiplier;
    connector = from.connector;
    threshold = from.threshold;
    argument = from.argument;
    secondArgument = from.secondArgument;
    spareSetting = from.spareSetting;
    booleanValue = from.booleanValue;
    recordKey = from.recordKey;
    progressValue = from.progressValue;
    valueType = from.valueType;
}

// The argument may hold any object. Whatever is not exactly a string gives null, and the text
// comparison then runs against null.
scriptrt::String* ModuleCondition::ArgumentText() const
{
    if (argument == nullptr || scriptrt::ObjectGetClass(argument) != scriptrt::ClassFor<scriptrt::String*>())
        return nullptr;
    return static_cast<scriptrt::String*>(argument);
}

bool ModuleCondition::Evaluate(Nation* nation)
{
    scriptrt::String* output = nullptr;
    return Evaluate(nation, output);
}

// The output is reset before anything can fail, so it is set on every return. It changes again
// only when a text value passes its comparison; numbers and flags leave the reset text in place.
bool ModuleCondition::Evaluate(Nation* nation, scriptrt::String*& output)
{
    output = ConditionEmptyText();
    if (nation == nullptr)
        return false;
    NationModule* module = nullptr;
    // For this kind the module comes from a prototype or a named program, not from the nation,
    // which still has to be non-null to get here.
    if (moduleKind == kProgramStateModuleKind)
    {
        if (ConditionNameIs(memberName, Keys::kConditionProgramPrototypeMember))
        {
            module = NationModuleRegistry::GetPrototype(kProgramStateModuleKind);
            if (module == nullptr)
            {
                GameLog::Error(Keys::kConditionNoProgramPrototype);
                return false;
            }
        }
        else
        {
            // A missing key is logged but does not end the evaluation; the lookup below still
            // decides.
            if (recordKey == nullptr || recordKey->Length() == 0)
                GameLog::Error(Keys::kConditionNoProgramKey);
            const NationalProgram* program = ProgramStateModule::FindByName(recordKey);
            module = program != nullptr ? program->GetStateModule() : nullptr;
            if (module == nullptr)
                return false;
        }
    }
    else
    {
        module = NationModuleRegistry::FindModuleOfKind(nation, moduleKind);
        // A missing module fails the condition whatever the comparison, so even "not equal" is
        // false here.
        if (module == nullptr)
            return false;
    }
    return EvaluateOnModule(*module, output);
}

// Evaluates against a given program instead of looking one up by key. Any other module kind raises
// an exception, even when the program is null.
bool ModuleCondition::EvaluateOnRecord(NationalProgram* program)
{
    if (moduleKind != kProgramStateModuleKind)
        scriptrt::RaiseCoreException("InvalidOperationException", "%s", Keys::kConditionProgramKindOnly);
    if (program == nullptr)
        return false;
    // The name stays in the condition: a later Evaluate looks up this program, and queries of the
    // second form receive it as their text.
    recordKey = program->name;
    NationModule* module = program->GetStateModule();
    if (module == nullptr)
        return false;
    scriptrt::String* output = nullptr;
    return EvaluateOnModule(*module, output);
}

bool ModuleCondition::EvaluateOnModule(NationModule& module, scriptrt::String*& output)
{
    // For example, with a threshold of 10 and a captured progressValue of 8, the value is held
    // against 8 while tracksProgress is set and against 10 otherwise.
    const float reference = tracksProgress ? progressValue : threshold;
    const ModuleMember* member = module.GetMemberTable().Find(memberName);
    const MemberValue value = member != nullptr ? member->get(module) : MemberValue{};
    // A member whose text or object is null is treated like an absent one: its name is looked up
    // among the queries next.
    if (ConditionValuePresent(value))
    {
        switch (value.type)
        {
        case MemberType::Text:
            valueType = kValueTypeText;
            if (!CompareTexts(value.text, ArgumentText()))
                return false;
            output = value.text;
            return true;
        case MemberType::Float:
            valueType = kValueTypeNumber;
            return CompareNumbers(value.floatValue, reference);
        case MemberType::Int:
            valueType = kValueTypeNumber;
            return CompareWholeNumber(value.intValue, reference);
        case MemberType::Bool:
            valueType = kValueTypeFlag;
            return CompareFlags(value.boolValue, booleanValue);
        // A member holding an object ends here and fails, since there is no comparison for
        // objects.
        default:
            return false;
        }
    }
    const ModuleQuery* query = module.GetMemberTable().FindQuery(memberName);
    if (query == nullptr)
        return false;
    // The first form passes argument, threshold and flag. The threshold goes in as stored even
    // when progress is tracked, so one number can be both a query argument and the reference. The
    // second form adds the record key as text; the third passes just the two argument objects and
    // clears the number and the flag.
    QueryArguments arguments{argument, threshold, booleanValue, nullptr, nullptr};
    if (query->form == QueryForm::Second)
        arguments.text = recordKey;
    else if (query->form == QueryForm::Third)
        arguments = {argument, 0.0f, false, nullptr, secondArgument};
    const MemberValue result = query->call(module, arguments);
    // Unlike the member path, which writes one of the value type constants, this stores the
    // query's own result code.
    valueType = query->resultCode;
    // The 16-bit and 64-bit codes are held to the same rule: the answer has to arrive as an Int
    // value, or an exception is raised.
    if (ConditionIsIntegerCode(query->resultCode) && result.type != MemberType::Int)
        scriptrt::RaiseCoreException("InvalidCastException", "query \"%s\" answered no 32-bit integer", query->name);
    switch (result.type)
    {
    case MemberType::Bool:
        // A flag answer is the result itself. Neither comparison nor booleanValue is applied to
        // it; the latter has already gone in as an argument.
        return result.boolValue;
    case MemberType::Int:
        return CompareWholeNumber(result.intValue, reference);
    case MemberType::Float:
        return CompareNumbers(result.floatValue, reference);
    case MemberType::Text:
        if (!CompareTexts(result.text, ArgumentText()))
            return false;
        output = result.text;
        return true;
    default:
        return false;
    }
}

// Stores multiplier times the current value as the reference for progress. A member worth 5 with
// multiplier 1.5 gives 7.5, rounded up to 8 unless the pair is listed as exact. Without a module,
// or with a name that is neither member nor query, the earlier reference stays.
void ModuleCondition::CaptureReference(Nation* nation)
{
    NationModule* module = NationModuleRegistry::FindModuleOfKind(nation, moduleKind);
    if (module == nullptr)
        return;
    const ModuleMember* member = module->GetMemberTable().Find(memberName);
    if (member != nullptr)
    {
        // A member that is not a number also leaves the earlier reference, and the queries are not
        // tried for it.
        const MemberValue value = member->get(*module);
        if (value.type == MemberType::Float)
            progressValue = multiplier * value.floatValue;
        else if (value.type == MemberType::Int)
            progressValue = multiplier * static_cast<float>(value.intValue);
        else
            return;
        if (!ConditionKeepsExactCapture(moduleKind, memberName))
            progressValue = std::ceil(progressValue);
        return;
    }
    const ModuleQuery* query = module->GetMemberTable().FindQuery(memberName);
    if (query == nullptr)
        return;
    // The second form's queries are hooks that act (claim, scale, convert) and answer a flag: capturing a
    // reference must not run them, and their flag would capture as -1 anyway.
    if (query->form == QueryForm::Second)
    {
        progressValue = -multiplier;
        return;
    }
    const MemberValue result = query->call(*module, {argument, threshold, booleanValue, nullptr, nullptr});
    // An answer that is not a number counts as -1, so with multiplier 2 the reference becomes -2.
    // Query results are not rounded: 3 times 1.5 stays 4.5.
    float captured = -1.0f;
    if (result.type == MemberType::Int)
        captured = static_cast<float>(result.intValue);
    else if (result.type == MemberType::Float)
        captured = result.floatValue;
    progressValue = captured * multiplier;
}

// Passes the member's declared parameter and the text argument on to the action target check. It
// ends quietly when the nation has no such module or the module has no field info for the name.
void ModuleCondition::CheckReference(Nation* nation, scriptrt::String* pattern, scriptrt::String* context)
{
    NationModule* module = NationModuleRegistry::FindModuleOfKind(nation, moduleKind);
    const ModuleFieldInfo* info = module != nullptr ? module->FindFieldInfo(memberName) : nullptr;
    if (info == nullptr)
        return;
    NationActionDefinition::CheckTarget(info->parameterB, pattern, context, ArgumentText(),
                                        nation != nullptr ? nation->GetWorldRegistry() : nullptr);
}

// Equality is exact, without a tolerance, so a reference of 7.5 does not equal a value of 7.51. An
// unknown comparison code fails for every pair of numbers.
bool ModuleCondition::CompareNumbers(float value, float reference) const
{
    switch (comparison)
    {
    case 0:
        return value == reference;
    case 1:
        return value != reference;
    case 2:
        return value > reference;
    case 3:
        return value >= reference;
    case 4:
        return value < reference;
    case 5:
        return value <= reference;
    default:
        return false;
    }
}

// Whole numbers are compared as floats, which hold them exactly up to 16777216; above that,
// neighbouring values can compare as equal.
bool ModuleCondition::CompareWholeNumber(int32_t value, float reference) const
{
    return CompareNumbers(static_cast<float>(value), reference);
}

// Flags have no order: codes 0 and 1 work, and the ordering codes 2 to 5 give false.
bool ModuleCondition::CompareFlags(bool value, bool expected) const
{
    if (comparison == 0)
        return value == expected;
    return comparison == 1 && value != expected;
}

// Texts follow the same rule as flags, with equality and inequality the only codes that can
// succeed.
bool ModuleCondition::CompareTexts(const scriptrt::String* value, const scriptrt::String* expected) const
{
    if (comparison == 0)
        return scriptrt::StringEquals(value, expected);
    return comparison == 1 && !scriptrt::StringEquals(value, expected);
}

bool ModuleCondition::EvaluateAll(scriptrt::List<ModuleCondition*>* conditions, Nation* nation)
{
    scriptrt::String* output = nullptr;
    return EvaluateAll(conditions, nation, output);
}

bool ModuleCondition::EvaluateAll(scriptrt::List<ModuleCondition*>* conditions, Nation* nation,
                                  scriptrt::String*& output)
{
    // Covers a list in which no condition runs. Each condition that does run resets the output
    // again, so the caller sees what the last one evaluated left, not the last text that matched.
    output = ConditionEmptyText();
    return JoinInOrder(conditions,
                       [nation, &output](ModuleCondition& condition) { return condition.Evaluate(nation, output); });
}

TargetedModuleCondition* TargetedModuleCondition::New()
{
    auto* condition = static_cast<TargetedModuleCondition*>(scriptrt::ObjectNew(StaticClass()));
    condition->InitialiseCondition();
    condition->sourceMemberName = scriptrt::StringNew(Keys::kConditionDefaultMember);
    return condition;
}

// Starts from New and then overwrites the defaults, the shared fields through CopyConditionFrom
// and the targeted ones here.
TargetedModuleCondition* TargetedModuleCondition::Copy(const TargetedModuleCondition& from)
{
    TargetedModuleCondition* copy = New();
    copy->CopyConditionFrom(from);
    copy->argumentSource = from.argumentSource;
    copy->sourceModuleKind = from.sourceModuleKind;
    copy->sourceMemberName = from.sourceMemberName;
    copy->subjectIsOther = from.subjectIsOther;
    return copy;
}

// Overwrites this condition's own comparison fields with data of the other nation. When the
// nation, module or member is missing, the values from the previous call stay and are used by the
// evaluation that follows.
void TargetedModuleCondition::TakeFromOther(Nation* other)
{
    if (other == nullptr)
        return;
    if (argumentSource == kSourceOtherName)
    {
        argument = ConditionNameKeyOf(other);
        return;
    }
    if (argumentSource != kSourceOtherMember)
        return;
    NationModule* module = NationModuleRegistry::FindModuleOfKind(other, sourceModuleKind);
    const ModuleMember* member = module != nullptr ? module->GetMemberTable().Find(sourceMemberName) : nullptr;
    if (member == nullptr)
        return;
    const MemberValue value = member->get(*module);
    switch (value.type)
    {
    case MemberType::Float:
        // If the other nation's value is 12, the threshold becomes 12, and comparison code 2 then
        // asks whether the subject has more than 12. With tracksProgress set, progressValue
        // remains the reference and this threshold does not replace it.
        threshold = value.floatValue;
        valueType = kValueTypeNumber;
        break;
    case MemberType::Int:
        threshold = static_cast<float>(value.intValue);
        valueType = kValueTypeNumber;
        break;
    case MemberType::Bool:
        booleanValue = value.boolValue;
        valueType = kValueTypeFlag;
        break;
    case MemberType::Text:
        argument = value.text;
        valueType = kValueTypeText;
        break;
    default:
        break;
    }
}

bool TargetedModuleCondition::Evaluate(Nation* nation, Nation* other, Province* province)
{
    // With the other nation as subject, the stored settings are used as they are: the argument
    // source and the province are ignored, and a null nation gives false.
    if (subjectIsOther != 0)
        return ModuleCondition::Evaluate(other);
    if (argumentSource == kSourceProvince)
    {
        // Only this source needs the province; the others evaluate without one.
        if (province == nullptr)
            return false;
        argument = ConditionProvinceNameKey(province);
    }
    else
        TakeFromOther(other);
    return ModuleCondition::Evaluate(nation);
}

// Makes the same substitutions as the targeted Evaluate but tests nothing, so a later plain
// Evaluate uses the bound values. A province is required even when the source is the other nation;
// without one nothing is bound.
void TargetedModuleCondition::BindTarget(Nation* other, Province* province)
{
    if (province == nullptr || subjectIsOther != 0)
        return;
    if (argumentSource == kSourceProvince)
        argument = ConditionProvinceNameKey(province);
    else
        TakeFromOther(other);
}

scriptrt::String* NumberFormatSetting::Format(float x) const
{
    if (!asPercent)
        return FormatNumber(x, decimals);
    std::string text = Keys::kNumberPercentPattern;
    // A share of 0.25 is formatted as 25 and put in place of the marker. The pattern has to
    // contain "{0}", since replace throws when find has no position to give it.
    text.replace(text.find("{0}"), 3, scriptrt::StringToUTF8(FormatNumber(100.0 * x, decimals)));
    return scriptrt::StringNew(text.c_str());
}

SCRIPTRT_CLASS(ModuleCondition, "Game.dll", "Game", "ModuleCondition", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("moduleKind", &ModuleCondition::moduleKind);
    c.AddField("memberName", &ModuleCondition::memberName);
    c.AddField("comparison", &ModuleCondition::comparison);
    c.AddField("tracksProgress", &ModuleCondition::tracksProgress);
    c.AddField("multiplier", &ModuleCondition::multiplier);
    c.AddField("connector", &ModuleCondition::connector);
    c.AddField("threshold", &ModuleCondition::threshold);
    c.AddField("argument", &ModuleCondition::argument);
    c.AddField("secondArgument", &ModuleCondition::secondArgument);
    c.AddField("spareSetting", &ModuleCondition::spareSetting);
    c.AddField("booleanValue", &ModuleCondition::booleanValue);
    c.AddField("recordKey", &ModuleCondition::recordKey);
    c.AddField("progressValue", &ModuleCondition::progressValue);
    c.AddField("valueType", &ModuleCondition::valueType);
}

// The inherited fields are registered with ModuleCondition, named here as the base, so just the
// targeted ones are added.
SCRIPTRT_CLASS(TargetedModuleCondition, "Game.dll", "Game", "TargetedModuleCondition", ModuleCondition)
{
    c.Serializable();
    c.AddField("argumentSource", &TargetedModuleCondition::argumentSource);
    c.AddField("sourceModuleKind", &TargetedModuleCondition::sourceModuleKind);
    c.AddField("sourceMemberName", &TargetedModuleCondition::sourceMemberName);
    c.AddField("subjectIsOther", &TargetedModuleCondition::subjectIsOther);
}

SCRIPTRT_CLASS(NumberFormatSetting, "Game.dll", "Game", "NumberFormatSetting", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("asPercent", &NumberFormatSetting::asPercent);
    c.AddField("decimals", &NumberFormatSetting::decimals);
}
} // namespace Game

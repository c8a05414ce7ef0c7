#pragma once

// Designer tests on a nation's state: one named member of one of the nation's modules (a value
// member, or a query member called with the condition's arguments) compared with a threshold, a
// captured reference, a flag or a text. Scenario events, relations, objectives and programs hold
// lists of them and combine them in list order (EvaluateAll). A targeted condition takes its argument
// (or its subject) from a second nation or a province. Main thread only.
// also called EventCondition

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Nation;
class NationalProgram;
class NationModule;
class Province;

class ModuleCondition : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ModuleCondition)
public:
    // Value types recorded in `valueType`.
    static constexpr int32_t kValueTypeFlag = 3;
    static constexpr int32_t kValueTypeNumber = 13;
    static constexpr int32_t kValueTypeText = 18;

    // memberName: the default member; everything else zero, false or null.
    static ModuleCondition* New();

    int32_t moduleKind = 0;
    scriptrt::String* memberName = nullptr;
    // 0 equal, 1 differs, 2 greater, 3 greater or equal, 4 less, 5 less or equal; others never hold.
    int32_t comparison = 0;
    bool tracksProgress = false;
    float multiplier = 0.0f;
    int32_t connector = 0; // 0: AND with the next condition, non-zero: OR
    float threshold = 0.0f;
    scriptrt::ManagedObject* argument = nullptr;
    scriptrt::ManagedObject* secondArgument = nullptr;
    int32_t spareSetting = 0;
    bool booleanValue = false;
    scriptrt::String* recordKey = nullptr;
    float progressValue = 0.0f;
    int32_t valueType = 0;

    bool Evaluate(Nation* nation);
    // `output`: the matched text of a text comparison, else the empty text.
    bool Evaluate(Nation* nation, scriptrt::String*& output);
    // A kind-28 condition read on the program's own state module (recordKey becomes its name); any other
    // kind is a usage error (raised).
    bool EvaluateOnRecord(NationalProgram* program);
    bool JoinsWithOr() const { return connector != 0; }
    // Stores the reference that tracked conditions compare with: multiplier x the member's value.
    void CaptureReference(Nation* nation);
    // Load-time check of `argument` against the reference type the module's field info gives the
    // member; logs one error when it names nothing.
    void CheckReference(Nation* nation, scriptrt::String* pattern, scriptrt::String* context);

    bool CompareNumbers(float value, float reference) const;
    bool CompareWholeNumber(int32_t value, float reference) const;
    bool CompareFlags(bool value, bool expected) const;
    bool CompareTexts(const scriptrt::String* value, const scriptrt::String* expected) const;

    // A list in order: the first result, then each next one joined by OR when the condition before it
    // joins with OR, else by AND. Every condition is evaluated (no short cut); null entries are false.
    // `output` holds the last condition's output. An empty or null list is false.
    static bool EvaluateAll(scriptrt::List<ModuleCondition*>* conditions, Nation* nation);
    static bool EvaluateAll(scriptrt::List<ModuleCondition*>* conditions, Nation* nation, scriptrt::String*& output);
    // The same walk over any test of one condition (a null entry is false); false for an empty list.
    template <class Test> static bool JoinInOrder(scriptrt::List<ModuleCondition*>* conditions, Test&& test)
    {
        bool result = false;
        bool joinsWithOr = false;
        for (int32_t i = 0; conditions != nullptr && i < conditions->Count(); ++i)
        {
            ModuleCondition* condition = (*conditions)[i];
            const bool holds = condition != nullptr && test(*condition);
            result = i == 0 ? holds : joinsWithOr ? (result || holds) : (result && holds);
            joinsWithOr = condition != nullptr && condition->JoinsWithOr();
        }
        return result;
    }
    // The argument when it is a text, else null.
    scriptrt::String* ArgumentText() const;

protected:
    void InitialiseCondition();
    // Every setting of the source and its computed float value. (also called EventCondition::CopyFrom)
    void CopyConditionFrom(const ModuleCondition& from);
    bool EvaluateOnModule(NationModule& module, scriptrt::String*& output);
};

class TargetedModuleCondition : public ModuleCondition
{
    SCRIPTRT_MANAGED_CLASS(TargetedModuleCondition)
public:
    static constexpr int32_t kSourceNone = 0;
    static constexpr int32_t kSourceOtherMember = 1;
    static constexpr int32_t kSourceOtherName = 2;
    static constexpr int32_t kSourceProvince = 3;

    static TargetedModuleCondition* New();
    // Every field of both levels.
    static TargetedModuleCondition* Copy(const TargetedModuleCondition& from);

    int32_t argumentSource = kSourceNone;
    int32_t sourceModuleKind = 0;
    scriptrt::String* sourceMemberName = nullptr;
    int32_t subjectIsOther = 0;

    bool Evaluate(Nation* nation, Nation* other, Province* province);
    // Takes the argument from its source before a reference is captured; nothing without a province.
    void BindTarget(Nation* other, Province* province);

private:
    // Sources 1 and 2 from the other nation; a missing module or member of source 1 takes nothing.
    void TakeFromOther(Nation* other);
};

// How a number is shown: with a number of decimals, as a percentage or not.
class NumberFormatSetting : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NumberFormatSetting)
public:
    bool asPercent = false;
    int32_t decimals = 0;

    scriptrt::String* Format(float x) const;
};
} // namespace Game

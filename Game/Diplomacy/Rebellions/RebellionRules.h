#pragma once

// What the rebellion manager hands to the outcome of a rebel war: the event template each of the five
// outcomes is built from, and the value rules that size the actions of the reinforced rebels' outcome
// from the owner's economy. Designer data; main thread only.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class EventStage;
class Nation;
class NationActionDefinition;

class RebellionEventTemplate : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RebellionEventTemplate)
public:
    // Empty keys, no display values, an empty action list.
    static RebellionEventTemplate* New();

    scriptrt::String* titleKey = nullptr;
    scriptrt::String* descriptionKey = nullptr;
    scriptrt::String* optionKey = nullptr;
    int32_t optionFlag = 0;
    scriptrt::ManagedObject* displayValue1 = nullptr;
    scriptrt::ManagedObject* displayValue2 = nullptr;
    scriptrt::List<NationActionDefinition*>* actions = nullptr;

    // Each key becomes its text when the text table has a non-empty one; otherwise the key stays.
    void LoadTexts();
};

class RebellionActionRule : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RebellionActionRule)
public:
    static RebellionActionRule* New(int32_t kind, const char* name, bool zero, float multiplier);

    int32_t actionKind = 0;
    scriptrt::String* actionName = nullptr; // empty by default
    bool zero = false;
    float multiplier = 1.0f;

    bool Matches(const NationActionDefinition& action) const;
    scriptrt::String* GetDisplayText() const;
};

class RebellionActionRules : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RebellionActionRules)
public:
    static RebellionActionRules* New();

    scriptrt::List<RebellionActionRule*>* rules = nullptr;

    // Each action of the option takes the first matching rule's amount: 0 or the nation's economic size,
    // times the rule's multiplier. Nothing for a missing nation or option.
    void Apply(Nation* nation, EventStage* option) const;
};
} // namespace Game

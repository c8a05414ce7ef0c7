#pragma once

// What a nation action is doing to a module for a while, as the module's panels show it: the action's
// value, formatted with the module's display settings, and a daily step that brings that value back to
// zero. The line only displays and decays; undoing the action exactly is its NationActionRecord's job.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Nation;
class NationActionDefinition;
class NationModule;

class ActionEffectLine : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ActionEffectLine)
public:
    // Takes the module's number display (mode and decimals) and the action's identifier.
    static ActionEffectLine* New(NationModule* module, NationActionDefinition* action, Nation* target);

    // The action's value.
    float GetValue() const;
    void SetValue(float value);
    // The value reaches 0 after `days` daily decays; 0 days sets no step.
    void SetDecay(int32_t days, float value);
    // One step toward 0, never past it.
    void DailyDecay();
    // -1 without a live target.
    int32_t GetTargetIndex() const;
    int32_t GetEndDay() const;
    // The value with the positive sign before 0 or more (percent mode shows it x 100); also kept in
    // valueText.
    scriptrt::String* FormatValue();

    NationModule* module = nullptr;
    Nation* owner = nullptr;
    Nation* target = nullptr;
    NationActionDefinition* action = nullptr;
    float dailyStep = 0.0f;
    scriptrt::String* actionId = nullptr;
    scriptrt::String* title = nullptr;
    int32_t valueKind = 0; // ValueDisplayMode
    int32_t decimals = 0;
    bool decaysFromPositive = true;
    scriptrt::String* valueText = nullptr;
};
} // namespace Game

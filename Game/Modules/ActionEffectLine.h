#pragma once

// What a nation action is doing to a module for a while, as the module's panels show it: the action's
// value, formatted with the module's display settings, and a daily step that brings that value back to
// zero. The line only displays and decays; undoing the action exactly is its NationActionRecord's job.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Object;
}

namespace Game
{
struct DetailTooltipEntry;
class Province;
class Nation;
class NationActionDefinition;
class NationModule;

class ActionEffectLine : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ActionEffectLine)
public:
    // The bloc leadership's share: its title carries the amount converted by the owner's leadership
    // (BlocLeadership::ConvertAmount of the action's amount), signed, and its value column stays empty.
    static constexpr const char* kBlocActionId = "BlocShare";
    // The text after the remaining days.
    static constexpr const char* kDaysTextKey = "effect.days";
    static constexpr const char* kPositiveSign = "+";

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
    // The line as a tooltip entry for the nation and province (false, the entry untouched, when the
    // module does not show it there): one value row of the title and the value, the days the action
    // still runs after the value when above 0.
    bool FillTooltipLine(DetailTooltipEntry& entry, Nation* nation, Province* province);

    NationModule* module = nullptr;
    Nation* owner = nullptr;
    Nation* target = nullptr;
    NationActionDefinition* action = nullptr;
    float dailyStep = 0.0f;
    scriptrt::String* actionId = nullptr;
    scriptrt::String* title = nullptr;
    scriptrt::String* iconName = nullptr; // the sprite of the line's icon row
    VantoEngine::Object* icon = nullptr;
    VantoEngine::Object* secondIcon = nullptr;
    bool flag = false;
    int32_t valueKind = 0; // ValueDisplayMode
    int32_t decimals = 0;
    bool decaysFromPositive = true;
    scriptrt::String* valueText = nullptr;
    scriptrt::String* daysText = nullptr; // looked up once per line
};
} // namespace Game

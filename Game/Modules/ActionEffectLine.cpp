#include "Game/Modules/ActionEffectLine.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ModuleFormat.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ActionEffectLine* ActionEffectLine::New(NationModule* holder, NationActionDefinition* fromAction, Nation* aimedAt)
{
    auto* line = static_cast<ActionEffectLine*>(scriptrt::ObjectNew(StaticClass()));
    line->module = holder;
    line->action = fromAction;
    line->target = aimedAt;
    line->owner = holder != nullptr ? holder->GetNation() : nullptr;
    line->actionId = fromAction != nullptr ? fromAction->key : nullptr;
    if (holder != nullptr)
    {
        line->valueKind = holder->displayMode;
        line->decimals = holder->decimals;
    }
    return line;
}

float ActionEffectLine::GetValue() const
{
    return action != nullptr ? action->value : 0.0f;
}

void ActionEffectLine::SetValue(float value)
{
    if (action != nullptr)
        action->value = value;
}

void ActionEffectLine::SetDecay(int32_t days, float value)
{
    dailyStep = days != 0 ? -(value / static_cast<float>(days)) : 0.0f;
    decaysFromPositive = value >= 0.0f;
}

void ActionEffectLine::DailyDecay()
{
    const float next = GetValue() + dailyStep;
    SetValue((decaysFromPositive && next < 0.0f) || (!decaysFromPositive && next > 0.0f) ? 0.0f : next);
}

int32_t ActionEffectLine::GetTargetIndex() const
{
    return Nation::IsAlive(target) ? target->GetIndex() : -1;
}

int32_t ActionEffectLine::GetEndDay() const
{
    return action != nullptr ? action->endDay : 0;
}

scriptrt::String* ActionEffectLine::FormatValue()
{
    valueText = FormatActionLineValueText(valueKind, decimals, GetValue());
    return valueText;
}

SCRIPTRT_CLASS(ActionEffectLine, "Game.dll", "Game", "ActionEffectLine", scriptrt::ManagedObject) {}
} // namespace Game

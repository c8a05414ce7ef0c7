/*
 * Keeps one effect of a nation action as a tooltip line whose value can fade day by day. The
 * number itself lives in the action: GetValue and SetValue go through to it, so a decay step
 * changes what every other holder of that action reads. SetDecay fixes the daily step and the side
 * of zero it starts from, and must come before DailyDecay for the value to move as intended.
 * FillTooltipLine turns the current value and the days left into a heading and a column.
 */
#include "Game/Modules/ActionEffectLine.h"

#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/DetailTooltipEntry.h"
#include "Game/Modules/ModuleFormat.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
// The title, the two icons and the decay are not set here. Without a holder the value kind and
// decimals also stay as the new object has them.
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
    line->daysText = TextTable::LookUp(kDaysTextKey);
    return line;
}

float ActionEffectLine::GetValue() const
{
    return action != nullptr ? action->value : 0.0f;
}

// Without an action the value is dropped, and GetValue keeps returning 0.
void ActionEffectLine::SetValue(float value)
{
    if (action != nullptr)
        action->value = value;
}

// Stores the step only and leaves the action's value alone: 10 over 4 days gives -2.5 a day, -6
// over 3 days gives +2. Zero days means no decay and avoids the division.
void ActionEffectLine::SetDecay(int32_t days, float value)
{
    dailyStep = days != 0 ? -(value / static_cast<float>(days)) : 0.0f;
    decaysFromPositive = value >= 0.0f;
}

void ActionEffectLine::DailyDecay()
{
    // A step past zero stops at zero: 1 with a step of -2.5 would be -1.5 and becomes 0. Later
    // calls land there again, because the side comes from SetDecay and not from the current value.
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

bool ActionEffectLine::FillTooltipLine(DetailTooltipEntry& entry, Nation* nation, Province* province)
{
    // On false the entry has not been touched.
    if (module == nullptr || !module->ShowsEffect(this, nation, province))
        return false;
    entry.icon = icon;
    entry.secondIcon = secondIcon;
    const std::string value = scriptrt::StringToUTF8(FormatValue());
    std::string heading = scriptrt::StringToUTF8(title);
    std::string column = value;
    if (actionId != nullptr && scriptrt::StringToUTF8(actionId) == kBlocActionId)
    {
        // For this action the heading carries the converted amount and the column loses the value.
        // A negative number brings its own minus from to_string, and zero gets no sign.
        const int32_t converted = BlocLeadership::ConvertAmount(action != nullptr ? action->amount : 0.0f);
        // Appended piece by piece: GCC 12 at -O2 reports an impossible overlap in the inlined prefixing insert.
        heading += ' ';
        if (converted > 0)
            heading += kPositiveSign;
        heading += std::to_string(converted);
        column.clear();
    }
    const GameSession* session = GameSession::GetCurrent();
    GameClock* clock = session != nullptr ? session->GetClock() : nullptr;
    // End day 40 on day 28 leaves 12, which is appended to the column. Without a live clock, or
    // once the end day is reached, no days are shown.
    const int32_t remaining = VantoEngine::IsAlive(clock) ? GetEndDay() - clock->GetCurrentDay() : 0;
    if (remaining > 0)
    {
        if (!column.empty())
            column += ' ';
        column += std::to_string(remaining);
        column += ' ';
        column += scriptrt::StringToUTF8(daysText);
    }
    entry.Clear();
    entry.AddValueRow(std::move(heading), std::move(column));
    // This is the formatted value alone, even where the column was emptied or had the days added.
    entry.SetValueText(value);
    return true;
}

SCRIPTRT_CLASS(ActionEffectLine, "Game.dll", "Game", "ActionEffectLine", scriptrt::ManagedObject) {}
} // namespace Game

/*
 * Builds the designer objects behind a rebel war's outcome and carries out their two pieces of
 * logic: swapping text keys for texts, and sizing an option's actions from a nation's economy.
 * RebellionActionRules holds an ordered list of rules, and Apply tries them in turn until one
 * accepts the action, so the list order decides between overlapping rules. The New functions
 * create the objects with their lists empty, and the registrations at the end name the fields for
 * the script runtime.
 */
#include "Game/Diplomacy/Rebellions/RebellionRules.h"

#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The text of a key when the table has a non-empty one; the key otherwise (and without a table).
scriptrt::String* RebellionText(scriptrt::String* key)
{
    TextTable* table = TextTable::GetInstance();
    if (key == nullptr || table == nullptr)
        return key;
    scriptrt::String* text = table->Get(key);
    return text != nullptr && text->Length() > 0 ? text : key;
}
} // namespace

RebellionEventTemplate* RebellionEventTemplate::New()
{
    RebellionEventTemplate* result = static_cast<RebellionEventTemplate*>(scriptrt::ObjectNew(StaticClass()));
    result->actions = scriptrt::List<NationActionDefinition*>::New();
    return result;
}

void RebellionEventTemplate::LoadTexts()
{
    // The text overwrites the key in the same field, so a second call looks the text up as if it
    // were a key and keeps it unless the table has an entry of that name.
    titleKey = RebellionText(titleKey);
    descriptionKey = RebellionText(descriptionKey);
    optionKey = RebellionText(optionKey);
}

RebellionActionRule* RebellionActionRule::New(int32_t kind, const char* name, bool zero, float multiplier)
{
    RebellionActionRule* rule = static_cast<RebellionActionRule*>(scriptrt::ObjectNew(StaticClass()));
    rule->actionKind = kind;
    rule->actionName = scriptrt::StringNew(name != nullptr ? name : "");
    rule->zero = zero;
    rule->multiplier = multiplier;
    return rule;
}

bool RebellionActionRule::Matches(const NationActionDefinition& action) const
{
    if (action.kind != actionKind)
        return false;
    // A missing name and the empty text are the same name.
    const bool ruleEmpty = actionName == nullptr || actionName->Length() == 0;
    const bool actionEmpty = action.name == nullptr || action.name->Length() == 0;
    // Two empty names match, an empty name against a filled one does not, and two filled names are
    // compared as strings. An empty rule name is therefore no wildcard for its kind.
    return ruleEmpty || actionEmpty ? ruleEmpty == actionEmpty : scriptrt::StringEquals(actionName, action.name);
}

scriptrt::String* RebellionActionRule::GetDisplayText() const
{
    const std::string name = actionName != nullptr ? scriptrt::StringToUTF8(actionName) : std::string();
    // Kind 3 with the name "tax" gives "3 tax"; a null name gives "3 " with the space kept.
    return scriptrt::StringNew((std::to_string(actionKind) + " " + name).c_str());
}

RebellionActionRules* RebellionActionRules::New()
{
    RebellionActionRules* result = static_cast<RebellionActionRules*>(scriptrt::ObjectNew(StaticClass()));
    result->rules = scriptrt::List<RebellionActionRule*>::New();
    return result;
}

void RebellionActionRules::Apply(Nation* nation, EventStage* option) const
{
    if (!Nation::IsAlive(nation) || option == nullptr || option->actions == nullptr || rules == nullptr)
        return;
    const NationStateSet* set = nation->GetStateSet();
    NationModule* economy = set != nullptr ? set->GetEconomyModule() : nullptr;
    for (int32_t i = 0; i < option->actions->Count(); ++i)
    {
        NationActionDefinition* action = (*option->actions)[i];
        if (action == nullptr)
            continue;
        for (int32_t j = 0; j < rules->Count(); ++j)
        {
            const RebellionActionRule* rule = (*rules)[j];
            if (rule == nullptr || !rule->Matches(*action))
                continue;
            // A rule with zero set and a nation without an economy module both give size 0. With
            // an economic value of 200 and a multiplier of 0.5 the amount becomes 100.
            const float size =
                rule->zero || economy == nullptr ? 0.0f : static_cast<float>(Nation::GetEconomicValue(economy));
            // The amount is replaced, not added to, and the break leaves later matching rules
            // unused. An action that no rule matches keeps the amount it came with.
            action->amount = size * rule->multiplier;
            break;
        }
    }
}

SCRIPTRT_CLASS(RebellionEventTemplate, "Game.dll", "Game", "RebellionEventTemplate", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("titleKey", &RebellionEventTemplate::titleKey);
    c.AddField("descriptionKey", &RebellionEventTemplate::descriptionKey);
    c.AddField("optionKey", &RebellionEventTemplate::optionKey);
    c.AddField("optionFlag", &RebellionEventTemplate::optionFlag);
    c.AddField("actions", &RebellionEventTemplate::actions);
}

SCRIPTRT_CLASS(RebellionActionRule, "Game.dll", "Game", "RebellionActionRule", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("actionKind", &RebellionActionRule::actionKind);
    c.AddField("actionName", &RebellionActionRule::actionName);
    c.AddField("zero", &RebellionActionRule::zero);
    c.AddField("multiplier", &RebellionActionRule::multiplier);
}

SCRIPTRT_CLASS(RebellionActionRules, "Game.dll", "Game", "RebellionActionRules", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("rules", &RebellionActionRules::rules);
}
} // namespace Game

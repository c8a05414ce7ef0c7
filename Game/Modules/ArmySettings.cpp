/*
 * Creates, checks and registers the army settings of a scenario, and keeps the list of nations
 * they serve. New supplies the empty lists that loading or a caller then fills, and Validate
 * reports bad values as text without changing them. Armies ask IsPrerequisite whether an item
 * concerns them, and enter or leave the nation list through AddNation and RemoveNation. That list
 * is not among the registered fields, so it exists at run time only.
 */
#include "Game/Modules/ArmySettings.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Wars/Actions/ConditionList.h"
#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/Model/Nations/Nation.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ArmySettings* ArmySettings::New()
{
    auto* settings = static_cast<ArmySettings*>(scriptrt::ObjectNew(StaticClass()));
    // The members start as null, so settings made here get real empty lists that can be added to
    // at once.
    settings->prerequisiteKeys = scriptrt::List<scriptrt::String*>::New();
    settings->conditionLists = scriptrt::List<ConditionList*>::New();
    settings->conditionTexts = ConditionTexts::New();
    settings->warActions = scriptrt::List<WarAction*>::New();
    return settings;
}

void ArmySettings::Validate(const std::string& where, std::vector<std::string>& problems) const
{
    // The order of this table is the order in which problems are reported, and the names are the
    // ones the designer sees. A new cost or duration needs a row here to be checked.
    const std::pair<const char*, int32_t> fields[] = {
        {"unitPrice", unitPrice}, {"unitMaintenance", unitMaintenance}, {"unitBudget", unitBudget},
        {"orderDays", orderDays}, {"cooldownDays", cooldownDays},       {"capacity", capacity}};
    for (const auto& [name, value] : fields)
        if (value < 0)
            problems.push_back(where + "armySettings: " + name + " is " + std::to_string(value) +
                               "; it must not be negative");
    // The run-time walk skips what does not pair; the designer learns of it here.
    for (int32_t i = 0; conditionLists != nullptr && i < conditionLists->Count(); ++i)
    {
        const ConditionList* list = (*conditionLists)[i];
        // A null list yields no problem text, which also keeps list->category below from being
        // read through a null pointer.
        const std::string problem = list != nullptr ? list->CheckBrackets() : std::string();
        if (!problem.empty())
            problems.push_back(where + "armySettings: conditionLists[" + std::to_string(i) + "] (category " +
                               std::to_string(list->category) + "): " + Keys::kConditionListBracketsText + problem);
    }
}

bool ArmySettings::IsPrerequisite(const scriptrt::String* key) const
{
    // A null key or a missing key list ends the loop before its first pass, so the answer is
    // false.
    for (int32_t i = 0; key != nullptr && prerequisiteKeys != nullptr && i < prerequisiteKeys->Count(); ++i)
        if (scriptrt::StringEquals((*prerequisiteKeys)[i], key))
            return true;
    return false;
}

void ArmySettings::AddNation(Nation* nation)
{
    // An army may be activated repeatedly, so a nation already present is skipped, as is null.
    if (nation != nullptr && std::find(nations.begin(), nations.end(), nation) == nations.end())
        nations.push_back(nation);
}

void ArmySettings::RemoveNation(const Nation* nation)
{
    // Does nothing when the nation is not listed.
    nations.erase(std::remove(nations.begin(), nations.end(), nation), nations.end());
}

void ArmySettings::Refresh()
{
    // Dead nations go only when this runs, because AddNation does not look at the entries already
    // there.
    nations.erase(std::remove_if(nations.begin(), nations.end(), [](Nation* n) { return !Nation::IsAlive(n); }),
                  nations.end());
}

SCRIPTRT_CLASS(ArmySettings, "Game.dll", "Game", "ArmySettings", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("unitPrice", &ArmySettings::unitPrice);
    c.AddField("unitMaintenance", &ArmySettings::unitMaintenance);
    c.AddField("unitBudget", &ArmySettings::unitBudget);
    c.AddField("orderDays", &ArmySettings::orderDays);
    c.AddField("cooldownDays", &ArmySettings::cooldownDays);
    c.AddField("capacity", &ArmySettings::capacity);
    c.AddField("prerequisiteKeys", &ArmySettings::prerequisiteKeys);
    c.AddField("worldMeterFactor", &ArmySettings::worldMeterFactor);
    c.AddField("worldMeterCap", &ArmySettings::worldMeterCap);
    c.AddField("conditionLists", &ArmySettings::conditionLists);
    c.AddField("conditionTexts", &ArmySettings::conditionTexts);
    c.AddField("warActions", &ArmySettings::warActions);
}
} // namespace Game

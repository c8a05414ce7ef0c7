#include "Game/Modules/ArmySettings.h"

#include <algorithm>

#include "Game/Model/Nations/Nation.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ArmySettings* ArmySettings::New()
{
    auto* settings = static_cast<ArmySettings*>(scriptrt::ObjectNew(StaticClass()));
    settings->prerequisiteKeys = scriptrt::List<scriptrt::String*>::New();
    return settings;
}

void ArmySettings::Validate(const std::string& where, std::vector<std::string>& problems) const
{
    const std::pair<const char*, int32_t> fields[] = {{"unitPrice", unitPrice},
                                                      {"unitMaintenance", unitMaintenance},
                                                      {"unitBudget", unitBudget},
                                                      {"orderDays", orderDays},
                                                      {"cooldownDays", cooldownDays}};
    for (const auto& [name, value] : fields)
        if (value < 0)
            problems.push_back(where + "armySettings: " + name + " is " + std::to_string(value) +
                               "; it must not be negative");
}

bool ArmySettings::IsPrerequisite(const scriptrt::String* key) const
{
    for (int32_t i = 0; key != nullptr && prerequisiteKeys != nullptr && i < prerequisiteKeys->Count(); ++i)
        if (scriptrt::StringEquals((*prerequisiteKeys)[i], key))
            return true;
    return false;
}

void ArmySettings::AddNation(Nation* nation)
{
    if (nation != nullptr && std::find(nations.begin(), nations.end(), nation) == nations.end())
        nations.push_back(nation);
}

void ArmySettings::Refresh()
{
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
    c.AddField("prerequisiteKeys", &ArmySettings::prerequisiteKeys);
}
} // namespace Game

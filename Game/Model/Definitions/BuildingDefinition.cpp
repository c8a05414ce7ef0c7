#include "Game/Model/Definitions/BuildingDefinition.h"

#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void BuildingDefinition::Build(Province* province) const
{
    if (province == nullptr)
        return;
    province->AddBuilding(key);
    Nation* owner = province->GetOwner();
    for (int32_t i = 0; owner != nullptr && effects != nullptr && i < effects->Count(); ++i)
        if (NationActionDefinition* effect = (*effects)[i])
        {
            ActionCreation creation;
            creation.sourceName = displayName != nullptr ? displayName : key;
            effect->CreateAction(owner, nullptr, creation);
            effect->Apply(owner, nullptr, effect->targetText, true);
        }
}

BuildingDefinition* BuildingDefinition::Find(const scriptrt::List<BuildingDefinition*>* catalogue,
                                             const scriptrt::String* key)
{
    for (int32_t i = 0; catalogue != nullptr && key != nullptr && i < catalogue->Count(); ++i)
        if (BuildingDefinition* definition = (*const_cast<scriptrt::List<BuildingDefinition*>*>(catalogue))[i];
            definition != nullptr && scriptrt::StringEquals(definition->key, key))
            return definition;
    return nullptr;
}

SCRIPTRT_CLASS(BuildingDefinition, "Game.dll", "Game", "BuildingDefinition", DefinitionRecord)
{
    c.Serializable();
    c.AddField("price", &BuildingDefinition::price);
    c.AddField("primaryCost", &BuildingDefinition::primaryCost);
    c.AddField("buildDays", &BuildingDefinition::buildDays);
    c.AddField("budgetRequirement", &BuildingDefinition::budgetRequirement);
    c.AddField("effects", &BuildingDefinition::effects);
}
} // namespace Game

#include "Game/Model/Definitions/BuildingDefinition.h"

#include "Game/Model/Provinces/Province.h"

namespace Game
{
void BuildingDefinition::Build(Province* province) const
{
    if (province != nullptr)
        province->AddBuilding(key);
}

SCRIPTRT_CLASS(BuildingDefinition, "Game.dll", "Game", "BuildingDefinition", DefinitionRecord)
{
    c.Serializable();
    c.AddField("price", &BuildingDefinition::price);
    c.AddField("primaryCost", &BuildingDefinition::primaryCost);
    c.AddField("buildDays", &BuildingDefinition::buildDays);
    c.AddField("budgetRequirement", &BuildingDefinition::budgetRequirement);
}
} // namespace Game

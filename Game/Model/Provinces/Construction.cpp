#include "Game/Model/Provinces/Construction.h"

#include "Game/Model/Definitions/BuildingDefinition.h"

namespace Game
{
Construction* Construction::New(const BuildingDefinition& definition, Province* province)
{
    auto* construction = static_cast<Construction*>(scriptrt::ObjectNew(StaticClass()));
    auto* copy = static_cast<BuildingDefinition*>(scriptrt::ObjectNew(BuildingDefinition::StaticClass()));
    copy->key = definition.key;
    copy->nameKey = definition.nameKey;
    copy->displayName = definition.displayName;
    copy->price = definition.price;
    copy->primaryCost = definition.primaryCost;
    copy->buildDays = definition.buildDays;
    copy->budgetRequirement = definition.budgetRequirement;
    copy->effects = definition.effects;
    construction->definition = copy;
    construction->daysLeft = definition.buildDays;
    construction->province = province;
    return construction;
}

bool Construction::Tick()
{
    const int32_t days = daysLeft;
    daysLeft = days - 1;
    if (days < 2)
        return true;
    progress = 1.0f - static_cast<float>(days - 1) / static_cast<float>(definition->buildDays);
    return false;
}

void Construction::Restore(int32_t days)
{
    daysLeft = days;
    // A building of no days is finished on its next day (its progress would be 0 / 0).
    progress =
        definition->buildDays > 0 ? 1.0f - static_cast<float>(days) / static_cast<float>(definition->buildDays) : 1.0f;
}

void Construction::Complete()
{
    if (province != nullptr)
        definition->Build(province);
}

SCRIPTRT_CLASS(Construction, "Game.dll", "Game", "Construction", scriptrt::ManagedObject)
{
    c.AddField("definition", &Construction::definition);
    c.AddField("daysLeft", &Construction::daysLeft);
    c.AddField("progress", &Construction::progress);
    c.AddField("province", &Construction::province);
}
} // namespace Game

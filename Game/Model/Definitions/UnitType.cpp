#include "Game/Model/Definitions/UnitType.h"

namespace Game
{
UnitCount* UnitCount::New(scriptrt::String* key, int32_t count)
{
    auto* entry = static_cast<UnitCount*>(scriptrt::ObjectNew(StaticClass()));
    entry->key = key;
    entry->count = count;
    return entry;
}

SCRIPTRT_CLASS(UnitCount, "Game.dll", "Game", "UnitCount", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &UnitCount::key);
    c.AddField("count", &UnitCount::count);
}

SCRIPTRT_CLASS(UnitType, "Game.dll", "Game", "UnitType", DefinitionRecord)
{
    c.Serializable();
    c.AddField("iconName", &UnitType::iconName);
    c.AddField("kind", &UnitType::kind);
    c.AddField("weight", &UnitType::weight);
    c.AddField("core", &UnitType::core);
    c.AddField("primaryCost", &UnitType::primaryCost);
    c.AddField("basePrice", &UnitType::basePrice);
    c.AddField("baseBuildDays", &UnitType::baseBuildDays);
    c.AddField("upkeep", &UnitType::upkeep);
    c.AddField("budgetRequirement", &UnitType::budgetRequirement);
    c.AddField("special", &UnitType::special);
    c.AddField("components", &UnitType::components);
    c.AddField("itemNeeded", &UnitType::itemNeeded);
    c.AddField("itemKey", &UnitType::itemKey);
}
} // namespace Game

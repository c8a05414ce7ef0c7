#include "Game/Model/Provinces/Construction.h"

#include <algorithm>

#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Provinces/Province.h"

namespace Game
{
Construction* Construction::New(const BuildingDefinition& definition, Province* province)
{
    auto* construction = static_cast<Construction*>(scriptrt::ObjectNew(StaticClass()));
    BuildingDefinition* copy = BuildingDefinition::Copy(&definition);
    construction->definition = copy;
    construction->daysLeft = std::max(definition.buildDays, 0);
    construction->province = province;
    return construction;
}

bool Construction::Tick()
{
    const int32_t days = daysLeft;
    daysLeft = days - 1;
    if (days < 2)
        return true;
    UpdateProgress();
    return false;
}

void Construction::UpdateProgress()
{
    // The catalogue may have shortened the building since a save kept its days, or given it none.
    const int32_t buildDays = definition->buildDays;
    progress = buildDays > 0
                   ? std::clamp(1.0f - static_cast<float>(daysLeft) / static_cast<float>(buildDays), 0.0f, 1.0f)
                   : 1.0f;
}

void Construction::Restore(int32_t days)
{
    // A running construction never has fewer than 0 days left: a save claiming so is finished next day.
    daysLeft = std::max(days, 0);
    UpdateProgress();
}

void Construction::Complete()
{
    if (province != nullptr)
        definition->Complete(province);
}

SCRIPTRT_CLASS(Construction, "Game.dll", "Game", "Construction", scriptrt::ManagedObject)
{
    c.AddField("definition", &Construction::definition);
    c.AddField("daysLeft", &Construction::daysLeft);
    c.AddField("progress", &Construction::progress);
    c.AddField("province", &Construction::province);
}
} // namespace Game

#include "Game/Rules/Separatism/ProvinceSeparatism.h"

#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Separatism/CultureConversion.h"
#include "Game/Rules/Separatism/SeparatismLevel.h"
#include "Game/Rules/Separatism/SeparatismManager.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ProvinceSeparatism* ProvinceSeparatism::New(Province* province, SeparatismLevel* level, SeparatismManager* manager)
{
    auto* record = static_cast<ProvinceSeparatism*>(scriptrt::ObjectNew(StaticClass()));
    record->province = province;
    record->level = level;
    record->daysLeft = level != nullptr ? level->daysToNextLevel : 0;
    record->manager = manager;
    record->conversion = CultureConversion::New(record);
    if (province != nullptr)
        province->SetSeparatism(record);
    return record;
}

float ProvinceSeparatism::GetLevelModifier() const
{
    return level != nullptr ? level->provinceModifier : 0.0f;
}

float ProvinceSeparatism::GetConversionModifier() const
{
    const bool running = conversion != nullptr && conversion->IsRunning();
    return running && VantoEngine::IsAlive(manager) ? manager->GetConversionModifier() : 0.0f;
}

void ProvinceSeparatism::ResetToFirstLevel()
{
    if (level == nullptr)
        return;
    level = level->GetFirstOfChain();
    daysLeft = level->daysToNextLevel;
}

SCRIPTRT_CLASS(ProvinceSeparatism, "Game.dll", "Game", "ProvinceSeparatism", scriptrt::ManagedObject) {}
} // namespace Game

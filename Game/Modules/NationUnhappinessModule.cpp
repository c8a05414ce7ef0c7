/*
 * Works out a nation's overall unhappiness at each call from the provinces it holds at that
 * moment, so nothing has to tell it when one changes. What the module keeps itself is the pair of
 * modifiers, and these are what it adds to the state hash.
 */
#include "Game/Modules/NationUnhappinessModule.h"

#include <algorithm>

#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"

namespace Game
{
NationUnhappinessModule* NationUnhappinessModule::New(const Nation* nation)
{
    auto* module = static_cast<NationUnhappinessModule*>(scriptrt::ObjectNew(StaticClass()));
    module->nation = nation;
    return module;
}

float NationUnhappinessModule::GetProvinceAverage() const
{
    if (nation == nullptr || nation->GetProvinces().empty())
        return 0.0f;
    const GameList<Province*>& provinces = nation->GetProvinces();
    // The divisor is the full list size, so a null entry lowers the mean: 0.2 and a null give 0.1.
    double sum = 0.0;
    for (const Province* province : provinces)
        if (province != nullptr)
            sum += province->GetUnhappiness();
    return static_cast<float>(sum / static_cast<double>(provinces.size()));
}

float NationUnhappinessModule::GetValue() const
{
    // The modifier comes after the weight, so it still counts when the average is 0.
    return std::max(0.0f, GetProvinceAverage() * (1.0f + weightModifier) + modifier);
}

void NationUnhappinessModule::AddToStateHash(StateHash& hash) const
{
    hash.AddFloat(modifier);
    hash.AddFloat(weightModifier);
}

SCRIPTRT_CLASS(NationUnhappinessModule, "Game.dll", "Game", "NationUnhappinessModule", scriptrt::ManagedObject) {}
} // namespace Game

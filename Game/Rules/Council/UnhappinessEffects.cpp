/*
 * Two managed effects add a float to the unhappiness module of each live nation in a list, one to
 * its modifier and the other to its weight modifier. Applying passes the value and reverting its
 * negation to the same static AddToNations, which gives one shared walk the module call to make.
 * No record is kept of what was added, so a revert cancels an apply only if value and list are
 * unchanged.
 */
#include "Game/Rules/Council/UnhappinessEffects.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/NationUnhappinessModule.h"

namespace Game
{
namespace
{
template <class Add> void AddToEachNation(const GameList<Nation*>& nations, Add add)
{
    // The index is tested before it is lowered, so three nations give 2, 1, 0 and an empty list
    // gives no pass despite the unsigned type.
    for (size_t i = nations.size(); i-- > 0;)
    {
        Nation* nation = nations[i];
        if (!Nation::IsAlive(nation))
            continue;
        if (NationUnhappinessModule* module = nation->GetUnhappinessModule())
            add(*module);
        // Runs after the add, and also for a nation without a module.
        nation->RefreshProvinces();
    }
}
} // namespace

UnhappinessModifierEffect* UnhappinessModifierEffect::New()
{
    auto* effect = static_cast<UnhappinessModifierEffect*>(scriptrt::ObjectNew(StaticClass()));
    effect->InitEffect(kKind);
    return effect;
}

void UnhappinessModifierEffect::ApplyTo(GameList<Nation*>& nations)
{
    AddToNations(nations, value);
}

void UnhappinessModifierEffect::RevertFrom(GameList<Nation*>& nations)
{
    AddToNations(nations, -value);
}

void UnhappinessModifierEffect::AddToNations(const GameList<Nation*>& nations, float amount)
{
    AddToEachNation(nations, [amount](NationUnhappinessModule& module) { module.AddToModifier(amount); });
}

UnhappinessWeightEffect* UnhappinessWeightEffect::New()
{
    auto* effect = static_cast<UnhappinessWeightEffect*>(scriptrt::ObjectNew(StaticClass()));
    effect->InitEffect(kKind);
    return effect;
}

void UnhappinessWeightEffect::ApplyTo(GameList<Nation*>& nations)
{
    AddToNations(nations, value);
}

void UnhappinessWeightEffect::RevertFrom(GameList<Nation*>& nations)
{
    AddToNations(nations, -value);
}

void UnhappinessWeightEffect::AddToNations(const GameList<Nation*>& nations, float amount)
{
    AddToEachNation(nations, [amount](NationUnhappinessModule& module) { module.AddToWeightModifier(amount); });
}

SCRIPTRT_CLASS(UnhappinessModifierEffect, "Game.dll", "Game", "UnhappinessModifierEffect", ResolutionEffect)
{
    c.AddField("value", &UnhappinessModifierEffect::value);
}
SCRIPTRT_CLASS(UnhappinessWeightEffect, "Game.dll", "Game", "UnhappinessWeightEffect", ResolutionEffect)
{
    c.AddField("value", &UnhappinessWeightEffect::value);
}
} // namespace Game

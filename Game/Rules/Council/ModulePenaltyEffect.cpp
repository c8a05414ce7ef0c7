/*
 * Applies and lifts the capacity cut by handing each affected nation's module host one call. The
 * effect itself remembers nothing about the nations it has cut.
 */
#include "Game/Rules/Council/ModulePenaltyEffect.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/NationModuleHost.h"

namespace Game
{
namespace
{
// Null stands for both a missing nation and a missing host, so one test in each loop skips either.
NationModuleHost* PenaltyHostOf(const Nation* nation)
{
    return Nation::IsAlive(nation) ? nation->GetModuleHost() : nullptr;
}
} // namespace

ModulePenaltyEffect* ModulePenaltyEffect::New()
{
    auto* effect = static_cast<ModulePenaltyEffect*>(scriptrt::ObjectNew(StaticClass()));
    effect->InitEffect(kKind);
    return effect;
}

void ModulePenaltyEffect::ApplyTo(GameList<Nation*>& nations)
{
    for (Nation* nation : nations)
        if (NationModuleHost* host = PenaltyHostOf(nation))
            host->ReduceCapacity(false, fraction);
}

void ModulePenaltyEffect::RevertFrom(GameList<Nation*>& nations)
{
    // The fraction plays no part here, so changing it after ApplyTo cannot leave a remainder.
    for (Nation* nation : nations)
        if (NationModuleHost* host = PenaltyHostOf(nation))
            host->ResetCapacityOffset();
}

SCRIPTRT_CLASS(ModulePenaltyEffect, "Game.dll", "Game", "ModulePenaltyEffect", ResolutionEffect)
{
    c.AddField("fraction", &ModulePenaltyEffect::fraction);
}
} // namespace Game

/*
 * Creates and registers the two effect kinds that carry a setting but no behaviour of their own.
 */
#include "Game/Rules/Council/ReservedResolutionEffects.h"

namespace Game
{
ResolutionEffectKind6* ResolutionEffectKind6::New()
{
    auto* effect = static_cast<ResolutionEffectKind6*>(scriptrt::ObjectNew(StaticClass()));
    // The kind has to be set on the new object, because resolutions look effects up by EffectKind
    // and not by class.
    effect->InitEffect(kKind);
    return effect;
}

ResolutionEffectKind7* ResolutionEffectKind7::New()
{
    auto* effect = static_cast<ResolutionEffectKind7*>(scriptrt::ObjectNew(StaticClass()));
    effect->InitEffect(kKind);
    return effect;
}

SCRIPTRT_CLASS(ResolutionEffectKind6, "Game.dll", "Game", "ResolutionEffectKind6", ResolutionEffect)
{
    c.AddField("reference", &ResolutionEffectKind6::reference);
}
SCRIPTRT_CLASS(ResolutionEffectKind7, "Game.dll", "Game", "ResolutionEffectKind7", ResolutionEffect)
{
    c.AddField("flag", &ResolutionEffectKind7::flag);
}
} // namespace Game

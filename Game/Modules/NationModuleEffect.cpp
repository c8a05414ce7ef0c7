/*
 * Creates one effect line of a module, tells whether its number is too small to show at its own
 * precision, and registers its fields with the script runtime.
 */
#include "Game/Modules/NationModuleEffect.h"

#include <cmath>

#include "Game/Model/Nations/Nation.h"

namespace Game
{
NationModuleEffect* NationModuleEffect::New(scriptrt::String* key, scriptrt::String* identifier)
{
    // Only the two texts are set here; the caller fills in the number and its formatting before
    // asking IsNegligible.
    auto* effect = static_cast<NationModuleEffect*>(scriptrt::ObjectNew(StaticClass()));
    effect->key = key;
    effect->identifier = identifier;
    return effect;
}

bool NationModuleEffect::IsNegligible() const
{
    // A percentage shows the fraction times 100, so two more digits count: with decimals 1 the
    // scale is 1000, and 0.0004 gives 0.4 (negligible) but 0.0006 gives 0.6 (not).
    const int32_t digits = format == kPercentFormat ? decimals + 2 : decimals;
    const double scale = digits > 0 ? std::pow(10.0, digits) : 1.0;
    // The sign is ignored, and NaN compares false, so it counts as not negligible.
    return std::fabs(scale * static_cast<double>(value)) < 0.5;
}

SCRIPTRT_CLASS(NationModuleEffect, "Game.dll", "Game", "NationModuleEffect", scriptrt::ManagedObject)
{
    c.AddField("key", &NationModuleEffect::key);
    c.AddField("identifier", &NationModuleEffect::identifier);
    c.AddField("hidden", &NationModuleEffect::hidden);
    c.AddField("nation", &NationModuleEffect::nation);
    c.AddField("text", &NationModuleEffect::text);
    c.AddField("value", &NationModuleEffect::value);
    c.AddField("decimals", &NationModuleEffect::decimals);
    c.AddField("format", &NationModuleEffect::format);
}
} // namespace Game

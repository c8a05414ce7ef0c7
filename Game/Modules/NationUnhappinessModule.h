#pragma once

// How unhappy a nation is as a whole: the average unhappiness of its provinces, recomputed whenever it
// is asked for, scaled by a weight and shifted by a modifier that council resolutions add to. It is no
// module kind of the registry: the nation holds it beside them. The two modifiers are not saved; the
// council applies its resolutions in force again when a save loads.

#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
class Nation;
class StateHash;

class NationUnhappinessModule final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationUnhappinessModule)
public:
    static NationUnhappinessModule* New(const Nation* nation);

    // average × (1 + weight modifier) + modifier, never below 0; the average is 0 without provinces.
    float GetValue() const;
    // The mean of the provinces' own unhappiness (missing entries count as 0).
    float GetProvinceAverage() const;

    // The first modifier, added to the scaled average.
    float GetModifier() const { return modifier; }
    void AddToModifier(float amount) { modifier += amount; }
    // The second modifier: a share by which the average grows (negative shrinks it).
    float GetWeightModifier() const { return weightModifier; }
    void AddToWeightModifier(float amount) { weightModifier += amount; }
    void AddToStateHash(StateHash& hash) const;

private:
    const Nation* nation = nullptr;
    float modifier = 0.0f;
    float weightModifier = 0.0f;
};
} // namespace Game

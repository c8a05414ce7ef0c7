#pragma once

// The council effects of kinds 3 and 4: every affected nation's unhappiness grows by the effect's value,
// as a modifier added to it (kind 3) or as a weight on its provinces' average (kind 4). Reverting takes
// away the value the effect has at that moment. Neither is saved with the nations: a loaded resolution
// in force applies them again.

#include <cstdint>

#include "Game/Rules/Council/ResolutionEffects.h"

namespace Game
{
class UnhappinessModifierEffect final : public ResolutionEffect
{
    SCRIPTRT_MANAGED_CLASS(UnhappinessModifierEffect)
public:
    static constexpr int32_t kKind = 3;

    static UnhappinessModifierEffect* New();

    float GetValue() const { return value; }
    void SetValue(float amount) { value = amount; }

    void ApplyTo(GameList<Nation*>& nations) override;
    void RevertFrom(GameList<Nation*>& nations) override;
    bool ReappliesOnLoad() const override { return true; }
    // Adds the amount to each live nation's modifier, from the last nation to the first, and refreshes
    // its provinces.
    static void AddToNations(const GameList<Nation*>& nations, float amount);

    float value = 0.1f;
};

class UnhappinessWeightEffect final : public ResolutionEffect
{
    SCRIPTRT_MANAGED_CLASS(UnhappinessWeightEffect)
public:
    static constexpr int32_t kKind = 4;

    static UnhappinessWeightEffect* New();

    float GetValue() const { return value; }
    void SetValue(float amount) { value = amount; }

    void ApplyTo(GameList<Nation*>& nations) override;
    void RevertFrom(GameList<Nation*>& nations) override;
    bool ReappliesOnLoad() const override { return true; }
    // The same walk onto the weight modifier.
    static void AddToNations(const GameList<Nation*>& nations, float amount);

    float value = 0.1f;
};
} // namespace Game

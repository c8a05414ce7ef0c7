#pragma once

// The council effect of kind 1: each affected nation's forces are capped below their size by a share
// of it (an untimed cut of the main state's capacity, units removed down to it); reverting lifts the
// cut. The cut is set, not added, so a second apply leaves the same cap.

#include <cstdint>

#include "Game/Rules/Council/ResolutionEffects.h"

namespace Game
{
class ModulePenaltyEffect final : public ResolutionEffect
{
    SCRIPTRT_MANAGED_CLASS(ModulePenaltyEffect)
public:
    static constexpr int32_t kKind = 1;

    static ModulePenaltyEffect* New();

    // Missing nations, and nations without a module host, are skipped.
    void ApplyTo(GameList<Nation*>& nations) override;
    void RevertFrom(GameList<Nation*>& nations) override;

    float GetFraction() const { return fraction; }
    void SetFraction(float value) { fraction = value; }

    float fraction = 0.2f;
};
} // namespace Game

#pragma once

// The first drift component (kind 13): its target adds the bases, the world value's band, the
// economic tier, the first step table at the kind-10 module's value and war; its curves 1 to 5 are
// the growth term the economy reads and the policy level's bounds. A change of value keeps the policy
// level within the new bounds.

#include "Game/Modules/DriftComponent.h"

namespace Game
{
class DriftComponentA : public DriftComponent
{
    SCRIPTRT_MANAGED_CLASS(DriftComponentA)
public:
    static constexpr int32_t kKind = 13;

    static DriftComponentA* New(int32_t kind, Nation* owner);
    static DriftComponentA* Of(NationModule* module) { return NationModule::As<DriftComponentA>(module); }

    // Curves 2 and 3 at the raw value: the bounds of the policy level.
    float GetLowerPolicyBound() const;
    float GetUpperPolicyBound() const;

    std::span<const char* const> GetStatNamesType() const override;

protected:
    int32_t ComputeTarget(const NationStageTable* settings) override;
    void UpdateCurveStats(const NationStageTable& settings) override;
    void AfterValueSet(bool changed) override;
};
} // namespace Game

#pragma once

// The second drift component (kind 14): its target adds the bases, the economic tier, the nation's
// two set-up flags and war; curve 6 is its one curve stat.

#include "Game/Modules/DriftComponent.h"

namespace Game
{
class DriftComponentB : public DriftComponent
{
    SCRIPTRT_MANAGED_CLASS(DriftComponentB)
public:
    static constexpr int32_t kKind = 14;

    static DriftComponentB* New(int32_t kind, Nation* owner);
    static DriftComponentB* Of(NationModule* module) { return NationModule::As<DriftComponentB>(module); }

    std::span<const char* const> GetStatNamesType() const override;

protected:
    int32_t ComputeTarget(const NationStageTable* settings) override;
    void UpdateCurveStats(const NationStageTable& settings) override;
};
} // namespace Game

#pragma once

// The nation's drift total (kind 16): the sum of its three components' current values, within
// 0..60, which selects the nation's stage record; beside it the sum of their targets. Its stat lines
// show the selected stage's three terms.

#include "Game/Modules/IntValueModule.h"

namespace Game
{
class DriftTotalModule : public IntValueModule
{
    SCRIPTRT_MANAGED_CLASS(DriftTotalModule)
public:
    static constexpr int32_t kKind = 16;
    static constexpr int32_t kMinimum = 0;
    static constexpr int32_t kMaximum = 60;

    static DriftTotalModule* New(int32_t kind, Nation* owner);
    static DriftTotalModule* Of(NationModule* module) { return NationModule::As<DriftTotalModule>(module); }

    int32_t targetSum = 0; // not saved

    int32_t GetTargetSum() const { return targetSum; }
    void SetTargetSum(int32_t value) { targetSum = value; }
    int32_t GetSecondaryValue() override { return targetSum; }

    // Nothing for the value it holds; otherwise clamped into 0..60, then the stats and the text.
    void SetValue(int32_t x) override;
    void OnValueChanged() override;
    std::span<const char* const> GetStatNamesType() const override;

    // Whether the named nation's total is above x (strict) or at least x; false for a name without
    // a nation.
    static bool MeetsThreshold(const scriptrt::String* nationName, bool strict, float x);
    // MeetsThreshold as the scenario condition "MeetsThreshold".
    const ModuleMemberTable& GetMemberTable() const override;
};
} // namespace Game

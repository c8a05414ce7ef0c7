#pragma once

// A nation's province aggregate (kind 20): a float value, the average and the largest stability of
// its provinces (and which province holds it), the sum of the amounts its running actions applied,
// and two totals.

#include "Game/Modules/FloatValueModule.h"

namespace Game
{
class Province;

class ProvinceAggregateModule : public FloatValueModule
{
    SCRIPTRT_MANAGED_CLASS(ProvinceAggregateModule)
public:
    static constexpr int32_t kKind = 20;

    static ProvinceAggregateModule* New(int32_t kind, Nation* owner);
    static ProvinceAggregateModule* Of(NationModule* module);

    float provinceAverage = 0.0f;
    float actionSum = 0.0f;
    float provinceMaximum = 0.0f;
    Province* maxProvince = nullptr;
    float totalA = 0.0f;
    float totalB = 0.0f;

    // The running actions' amounts: a timed action's own value, any other its definition's value.
    float GetActionSum();
    float GetProvinceAverage() const { return provinceAverage; }
    float GetProvinceMaximum() const { return provinceMaximum; }
    Province* GetMaxProvince() const { return maxProvince; }
    // Average and largest stability over the nation's provinces (a province without owner is given
    // the nation); the average of no provinces is 0, and the province of the maximum stays when no
    // stability is above 0.
    void ComputeProvinceStats();
    void AddToProvinces(float x);
    void ClearProvinces();
    void AddToTotalA(float x) { totalA += x; }
    void AddToTotalB(float x) { totalB += x; }

    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;

private:
    void RecomputeActionSum();
};
} // namespace Game

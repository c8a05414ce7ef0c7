#pragma once

// The rate module of a nation's state set (kind 10): a float that accumulates, every month, its
// three growth parts. The first part follows the nation's economy against its stage, through the
// tier settings' rate curve within the rate limit; the other two are set by actions. The province
// growth adds the parts' total to its rate, and the first drift component reads the value.

#include "Game/Modules/FloatValueModule.h"

namespace Game
{
class NationRateModule : public FloatValueModule
{
    SCRIPTRT_MANAGED_CLASS(NationRateModule)
public:
    static constexpr int32_t kKind = 10;

    static NationRateModule* New(int32_t kind, Nation* owner);
    static NationRateModule* Of(NationModule* module) { return NationModule::As<NationRateModule>(module); }

    float component1 = 0.0f;
    float rate2 = 0.0f;
    float rate3 = 0.0f; // not saved

    float GetTotalRate() const { return component1 + rate2 + rate3; }
    // The rate curve at (economic value - the stage's threshold), within [-|limit|, |limit|]; 0
    // without the session's tier settings or their curve.
    float ComputeComponent1() const;
    // With a nation: component 1 recomputed and shown.
    void RefreshComponent1();
    // Component 1 refreshed, then the value grows by the three parts.
    void Update();

    void OnMonth() override { Update(); }
    void Refresh() override { RefreshComponent1(); }
    float GetRate() override { return GetTotalRate(); }

    std::span<const char* const> GetStatNamesType() const override;
    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
};
} // namespace Game

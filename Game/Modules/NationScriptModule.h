#pragma once

// A nation's script module (kind 22): the two per-unit upkeep rates the nation's state set multiplies
// its upkeep units by. Only the first is saved.

#include "Game/Modules/NationModule.h"

namespace Game
{
class NationScriptModule : public NationModule
{
    SCRIPTRT_MANAGED_CLASS(NationScriptModule)
public:
    static constexpr int32_t kKind = 22;

    static NationScriptModule* New(int32_t kind, Nation* owner);
    static NationScriptModule* Of(NationModule* module);

    float rateA = 1.0f; // saved
    float rateB = 1.0f;

    float GetRateA() const { return rateA; }
    void SetRateA(float value) { rateA = value; }
    float GetRateB() const { return rateB; }
    void SetRateB(float value) { rateB = value; }

    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
};
} // namespace Game

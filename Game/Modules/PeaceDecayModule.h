#pragma once

// A nation's peace decay module (kind 5): a float that the monthly step lowers toward 0 while the
// nation is at peace, by the war manager's peace rate plus two bonuses.

#include "Game/Modules/FloatValueModule.h"

namespace Game
{
class PeaceDecayModule : public FloatValueModule
{
    SCRIPTRT_MANAGED_CLASS(PeaceDecayModule)
public:
    static constexpr int32_t kKind = 5;

    static PeaceDecayModule* New(int32_t kind, Nation* owner);
    static PeaceDecayModule* Of(NationModule* module) { return NationModule::As<PeaceDecayModule>(module); }

    float bonus1 = 0.0f; // saved
    float bonus2 = 0.0f;

    // 0 without a nation or while it is at war; else max(0, peace rate + both bonuses).
    float GetDecrement() const;
    // A value above 0 loses the decrement; 0 or below stays.
    void Update();
    void OnMonth() override { Update(); }

    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
};
} // namespace Game

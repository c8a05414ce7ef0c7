#pragma once

// The nation's province growth (kind 3): its value is the sum of the provinces' second values, and it
// keeps the rate at which those values grow each month: the economic tier's growth, the kind-10
// module's rate, a bloc leader's bonus and a penalty per war the nation is losing, plus two modifiers.

#include "Game/Modules/IntValueModule.h"

namespace Game
{
class ProvinceGrowthModule : public IntValueModule
{
    SCRIPTRT_MANAGED_CLASS(ProvinceGrowthModule)
public:
    static constexpr int32_t kKind = 3;

    static ProvinceGrowthModule* New(int32_t kind, Nation* owner);
    static ProvinceGrowthModule* Of(NationModule* module) { return NationModule::As<ProvinceGrowthModule>(module); }

    float rate = 0.0f;
    float rateModifierA = 0.0f; // saved
    float rateModifierB = 0.0f; // not saved
    float blocFactor = 0.0f;    // 0: no bonus
    float blocBonus = 0.0f;

    // rate + both modifiers.
    float GetTotalRate() const { return rate + rateModifierA + rateModifierB; }
    void SetBlocFactor(float x);
    void RecalculateBlocBonus();
    // blocBonus while blocFactor is not 0, else 0.
    float GetBlocBonus() const { return blocFactor != 0.0f ? blocBonus : 0.0f; }
    // The bonus a bloc leader draws from its members at factor x; 0 for a nation that leads none.
    float ComputeBlocBonus(float x) const;
    void RecomputeRate();
    // The amount spread over the owner's provinces' second values.
    void AddAmount(int32_t amount);

    // The nation's day and month read and refresh the rate through these.
    void UpdateRate() override { RecomputeRate(); }
    float GetRate() override { return GetTotalRate(); }

    std::span<const char* const> GetStatNamesType() const override;
    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
    const ModuleMemberTable& GetMemberTable() const override;
};
} // namespace Game

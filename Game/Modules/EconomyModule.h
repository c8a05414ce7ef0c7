#pragma once

// The kind-8 module of a nation's state set: its value is the nation's economic output, the whole
// units of its provinces' economic values. Every day it computes the growth rate from the world's,
// the tier's and the level's terms; on the first day of a month every province's economic value grows
// by that rate, the total is summed again and the nation's economic tier follows the output ratio.

#include "Game/Modules/IntValueModule.h"

namespace VantoEngine
{
struct Color;
}

namespace Game
{
struct ValueBreakdown;

class EconomyModule : public IntValueModule
{
    SCRIPTRT_MANAGED_CLASS(EconomyModule)
public:
    static constexpr int32_t kKind = 8;

    static EconomyModule* New(int32_t kind, Nation* owner);
    // The module as this class; null for null and for a module of another class.
    static EconomyModule* Of(NationModule* module) { return NationModule::As<EconomyModule>(module); }

    float computedGrowth = 0.0f;  // the last ComputeGrowth
    float growthModifier = 0.0f;  // saved; actions change it
    float secondModifier = 0.0f;  // neither saved nor copied
    float blocShareFactor = 0.0f; // the bloc leader's share factor; 0: no share
    float blocShare = 0.0f;
    float outputRatio = 0.0f; // value / the kind-3 module's value (0 when that is 0)
    float storedFloat = 0.0f; // saved; no rule reads it

    // Clamped to 0..1,000,000,000 (the module's optional bounds do not apply), then OnValueChanged.
    void SetValue(int32_t x) override;
    // The growth terms summed (base, policy, global, drift, tier, level), each shown in its stat and,
    // when a breakdown is given, in its line (0-6, the second modifier in 8).
    float ComputeGrowth(ValueBreakdown* breakdown);
    // On the first day of a month (or when forced): every province's economic value times 1 + the
    // total growth, the value summed again from their whole parts, the output ratio and the tier.
    void ApplyMonthlyGrowth(bool force);
    // 0 until blocs exist: no nation leads a bloc.
    // For the bloc's leader: the members' positive (economy / own economy) x total growth x factor; 0
    // for any other nation and for a leader without economy.
    float ComputeBlocShare(float factor) const;
    void RecalculateBlocShare();
    void SetBlocShareFactor(float factor);
    // Every province's economic value becomes floor((factor + 1) x value); then the day's step.
    void ScaleProvinceValues(float factor);
    // The nation's place on the world's economies between the two ignored ends: 0.5..1 from the middle
    // up (yellow to green), 0..0.5 below it (red to yellow); green and 1 with fewer than two nations.
    float GetScalePosition(VantoEngine::Color& colour, int32_t bottomIgnored, int32_t topIgnored) const;
    float GetBlocShare() const { return blocShareFactor != 0.0f ? blocShare : 0.0f; }
    // computed growth + growth modifier + bloc share + second modifier.
    float GetTotalGrowth() const;
    float GetOutputRatio() const { return outputRatio; }
    // A saved game's ratio, restored as it was.
    void SetOutputRatio(float value) { outputRatio = value; }

    // Computes the growth, then the monthly step; nothing without an owner.
    void OnDay() override;
    float GetRate() override { return GetTotalGrowth(); }
    float GetResultingValue(const scriptrt::String* fieldName, float amount) override;
    bool IsAvailable(const NationActionDefinition* definition) override;
    // The owner spreads the amount over its provinces.
    void AddEconomicValue(int32_t amount);
    // The debt's monthly charge divided by the value (integer quotient); 0 when the value is 0.
    float GetDebtChargeRatio() const;
    // True when no nation has the name, else when that nation's economy is below this one.
    bool IsAbove(const scriptrt::String* nationName) const;
    std::span<const char* const> GetStatNamesType() const override;
    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
    const ModuleMemberTable& GetMemberTable() const override;
};
} // namespace Game

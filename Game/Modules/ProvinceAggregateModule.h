#pragma once

// A nation's province aggregate (kind 20): a float value, the average and the largest stability of
// its provinces (and which province holds it), the sum of the amounts its running actions applied,
// two totals, and the breakdown of the stability terms of the nation and province the map shows.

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
    // Inline: the rules ask it millions of times over a game's years.
    static ProvinceAggregateModule* Of(NationModule* module)
    {
        return NationModule::As<ProvinceAggregateModule>(module);
    }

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
    // What the nation's provinces read: total A is charged for a culture, total B for a civilisation
    // the nation's definition does not hold; the running actions' sum joins every province's
    // stability target.
    float GetCulturePenalty() const { return totalA; }
    float GetCivilisationPenalty() const { return totalB; }
    float GetStabilityTerm() const { return actionSum; }

    // The value changes by x; then the module refreshes and its text follows.
    void ApplyChange(float x);
    // The change x on the module of the nation of that (trimmed) name; nothing for no such nation.
    static void ApplyToNamedNation(const scriptrt::String* nationName, float x);
    // The record is another action than the named-province one, or one of that province.
    static bool IsOtherAction(const NationActionRecord* record, const Province* province);
    // The stat lines show the stability modifier's parts of the nation the map camera focuses (the
    // owner when none is focused), then the selected province's own parts: its mismatch penalties, its
    // third term, and its separatism level and conversion terms (0 each without a selected province).
    // Display only; nothing without an owner.
    void UpdateBreakdown();
    // The action sum again, the provinces' stability terms recomputed, the statistics and the breakdown
    // again: after an action of this kind starts or ends.
    void Refresh() override;
    std::span<const char* const> GetStatNamesType() const override;
    // ApplyToNamedNation as the scenario action "ApplyToNamedNation" (key text, float amount).
    const ModuleMemberTable& GetMemberTable() const override;

    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;

private:
    void RecomputeActionSum();
};
} // namespace Game

#pragma once

// The kind-17 module a nation's module host owns: its value is the number of stock units in service,
// and it holds the capacity that limits them — a base recomputed daily from the war-wide numbers and
// the nation's economy, scaled by two factors, raised by a bloc leader's share, shifted by a
// permanent and a temporary offset.

#include "Game/Modules/IntValueModule.h"

namespace Game
{
class NationActionDefinition;
class NationModuleHost;

class MainStateModule : public IntValueModule
{
    SCRIPTRT_MANAGED_CLASS(MainStateModule)
public:
    static constexpr int32_t kKind = 17;

    static MainStateModule* New(int32_t kind, Nation* owner);
    // The module as this class; null for null and for a module of another class.
    static MainStateModule* Of(NationModule* module) { return NationModule::As<MainStateModule>(module); }

    bool ignoreCapacity = false;
    int32_t baseCount = 0;
    float capacityFactor = 1.0f;
    float extraCapacityFactor = 0.0f; // not saved
    int32_t capacityOffset = 0;
    float leaderShare = 0.0f;
    int32_t leaderBonus = 0; // counts only while leaderShare is not 0
    int32_t temporaryOffset = 0;
    int32_t temporaryOffsetEndDay = 0; // a negative temporary offset ends on the first step on or after it
    int32_t specialCount = 0;          // not saved

    // A nation's strength: its host's main state value (0 without one). The bloc sums, the membership
    // score and the war planner all read strength through this one rule.
    static int32_t StrengthOf(const Nation& nation);
    // The strength a nation brings at least (the main state's effective value): its capacity, never
    // below 0; 0 without a main state.
    static int32_t EffectiveStrengthOf(const Nation& nation);

    // max(0, offsets + round-half-even((factors) x (baseCount + effective leader bonus))).
    int32_t GetCapacity() const;
    // What one of the two capacity actions would change the effective base by: (value + 1) x base,
    // rounded, against the base (the other way round when reversing), "+" before a gain; null for any
    // other action.
    scriptrt::String* GetCapacityDeltaText(const NationActionDefinition* action, bool reverse) const;
    // value / capacity; 0 when the capacity is 0.
    float GetUsageRatio() const;
    int32_t GetEffectiveLeaderBonus() const { return leaderShare != 0.0f ? leaderBonus : 0; }
    int32_t GetEffectiveBase() const { return baseCount + GetEffectiveLeaderBonus(); }
    int32_t GetTotalOffset() const { return capacityOffset + temporaryOffset; }
    void SetLeaderShare(float share);
    // The bonus a share would give the owner as its bloc's leader: each other member's daily capacity step
    // runs first, then the share of its capacity counts; 0 without a bloc to lead.
    int32_t ComputeLeaderBonus(float share) const;
    void RecomputeLeaderBonus() { leaderBonus = ComputeLeaderBonus(leaderShare); }

    // The owner's host removes stock until the value fits the capacity.
    void TrimStock();
    // Every record of the owner's host: assigned = total.
    void AssignAllStock();
    // The host's total of the unit type under the key; 0 for an unregistered key.
    int32_t GetStockTotal(scriptrt::String* key) const;
    // specialCount = the totals of the owner host's special records.
    void RecountSpecial();
    // Takes value, capacity settings and offsets of the template's main module, runs the daily step
    // and becomes the host's main module.
    void CopyFromTemplate(MainStateModule& from, NationModuleHost& host);

    // Daily: ends an expired negative temporary offset, recomputes the base count.
    void OnDay() override;
    // The base count from the war-wide numbers, the nation's economy and its growth curve (the daily
    // step's, which the start of a new game also runs, so that day 0 shows the capacity).
    void RecomputeBase();
    void OnValueChanged() override;
    // The host's daily refresh: OnDay, then OnValueChanged, with the economy's share read once (nothing
    // in between changes it).
    void RefreshDay();
    float GetResultingValue(const scriptrt::String* fieldName, float amount) override;
    std::span<const char* const> GetStatNamesType() const override;
    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
    const ModuleMemberTable& GetMemberTable() const override;

private:
    NationModuleHost* GetOwnerHost() const;
    // The economy's share of the capacity: the kind-3 value over the divisor, within 0..limit.
    float GetEconomyShare() const;
    // Ends a negative temporary offset whose end day has come: both day steps do so first.
    void EndExpiredTemporaryOffset();
    // The two steps over the rounded-up share.
    void RecomputeBase(int32_t economyShare);
    void ShowLines(int32_t economyShare);
};
} // namespace Game

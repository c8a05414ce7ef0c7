#pragma once

// The shared mechanism of the nation's three drift components (kinds 13, 14, 15): an integer that
// moves toward a target by at most the stage table's maximum step per advance. The target is the sum
// of terms read from the nation's situation; each class chooses its terms, its curve stats and what
// follows a change of its value. Current value and target read within 0..20; the raw value may lie
// outside (actions set it exactly), and the curve stats are computed from the raw value.

#include "Game/Modules/IntValueModule.h"

namespace Game
{
class NationStageTable;

class DriftComponent : public IntValueModule
{
    SCRIPTRT_MANAGED_CLASS(DriftComponent)
public:
    static constexpr int32_t kMinimum = 0;
    static constexpr int32_t kMaximum = 20;
    // The step of an advance without a session stage table.
    static constexpr int32_t kDefaultMaximumStep = 1;

    // The module as a drift component; null for null and for a module of another class.
    static DriftComponent* Of(NationModule* module) { return NationModule::As<DriftComponent>(module); }

    int32_t target = 0;     // the last computed target, raw
    int32_t firstBase = 0;  // saved
    int32_t secondBase = 0; // set by actions, not saved (component C has only the first base)

    int32_t GetCurrent() const;
    int32_t GetTarget() const;
    int32_t GetGap() const { return GetTarget() - GetCurrent(); }
    // The gap clamped to the maximum step either way.
    int32_t GetStep() const;
    // The raw value plus the step.
    int32_t GetNextValue() const;
    // One step toward the target, kept within the component's bounds.
    void Advance();

    void SetTarget(int32_t value) { target = value; }
    void SetFirstBase(int32_t value);
    void SetSecondBase(int32_t value);

    // The value becomes exactly x (no clamp), then the curve stats and the class's follow-up.
    void SetValue(int32_t x) override;
    // The target from the nation's situation; nothing without an owner.
    void OnDay() override;
    // The nation's component refresh recomputes the target; its reset step is one advance.
    void Refresh() override { OnDay(); }
    void ResetComponent() override { Advance(); }
    // The nation's total of targets reads this.
    int32_t GetSecondaryValue() override { return GetTarget(); }
    void OnValueChanged() override;

    // The named nation's same component moves toward this one's current value by at most |amount|,
    // never past it; nothing for a name without a nation.
    void PullToward(const scriptrt::String* nationName, int32_t amount);
    // PullToward as the scenario action "PullToward" (an int-form parameter naming the nation).
    const ModuleMemberTable& GetMemberTable() const override;
    static const ModuleMemberTable& MemberTable();

    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;

    // The session's stage table (the component settings), or null.
    static NationStageTable* GetSettings();

protected:
    void ConstructComponent(int32_t moduleKind, Nation* moduleOwner);
    // The terms of the class, each tracked into its stat, summed.
    virtual int32_t ComputeTarget(const NationStageTable*) { return 0; }
    // The stats of the class from the raw value.
    virtual void UpdateCurveStats(const NationStageTable&) {}
    // What the class does after its value was set.
    virtual void AfterValueSet(bool) {}

    ModuleStat* StatAt(int32_t index) const;
    // Curve `number` at the raw value x 1/20; 0 for a missing curve.
    float CurveAtValue(const NationStageTable& settings, int32_t number) const;
    // The addition of the owner's economic tier category: 0, 1 or any other.
    int32_t TierTerm(int32_t addition0, int32_t addition1, int32_t addition2) const;
    int32_t WarTerm(int32_t addition) const;
};
} // namespace Game

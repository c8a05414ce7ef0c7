#pragma once

// The kind-2 module of a nation: its value is the nation's points, from which stock orders,
// constructions and items are paid. The nation's month adds the points income less the points
// expenses computed here.

#include "Game/Modules/IntValueModule.h"

namespace Game
{
struct ValueBreakdown;

class PrimaryModule : public IntValueModule
{
    SCRIPTRT_MANAGED_CLASS(PrimaryModule)
public:
    static constexpr int32_t kKind = 2;

    static PrimaryModule* New(int32_t kind, Nation* owner);
    // The module as this class; null for null and for a module of another class.
    static PrimaryModule* Of(NationModule* module) { return NationModule::As<PrimaryModule>(module); }

    float leaderRate = 0.0f;      // rate of the bloc leader's costs
    int32_t expenseRelief = 0;    // subtracted from the state set's secondary units
    float fixedLeaderRate = 0.0f; // leaderRate at the last bloc change
    int32_t extraIncome = 0;      // added to the income; not saved

    // fixedLeaderRate while leaderRate is not 0, else 0.
    float GetEffectiveFixedRate() const { return leaderRate != 0.0f ? fixedLeaderRate : 0.0f; }
    // The leader rate kept as it is now; the bloc manager's refresh after a bloc change.
    void FixLeaderRate() { fixedLeaderRate = leaderRate; }
    // RoundHalfUp(scale x (p + d + c)) + fixed income + extraIncome, with p the provinces' base
    // amounts, d the level's income rate share of p and c the income curve's share; the fixed income
    // holds the bloc scoring's primary bonus while the nation's leadership is active. Sets the
    // nation's income rate. Lines 0, 1, 2, 6 (fixed), 7 of the breakdown when one is given.
    int32_t ComputeIncome(ValueBreakdown* breakdown);
    // The state set's secondary units less the relief, the bloc manager's leadership fee while the
    // bloc leadership is active, and the leader's cost of its bloc. Lines 3, 4, 5 of the breakdown, as
    // costs.
    int32_t ComputeExpenses(ValueBreakdown* breakdown);

    int32_t GetMonthlyIncome() override { return ComputeIncome(nullptr); }
    int32_t GetMonthlyExpense() override { return ComputeExpenses(nullptr); }
    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
    const ModuleMemberTable& GetMemberTable() const override;
};
} // namespace Game

#pragma once

// The kind-9 module of a nation's state set: its value turned into a budget income, less what the
// module host, the items, the army and actions have committed against it. What remains is the free
// budget, which may be negative; a level's cost is afforded when the free budget covers it.
// also called AllocationModule (its four allocations are the commitments, its free amount the free budget)

#include "Game/Model/Base/Conversions.h"
#include "Game/Modules/IntValueModule.h"

namespace Game
{
class KeyedEntry;
class NationItemModule;

class BudgetModule : public IntValueModule
{
    SCRIPTRT_MANAGED_CLASS(BudgetModule)
public:
    static constexpr int32_t kKind = 9;

    static BudgetModule* New(int32_t kind, Nation* owner);
    // The module as this class; null for null and for a module of another class.
    static BudgetModule* Of(NationModule* module) { return NationModule::As<BudgetModule>(module); }
    // The free budget of the nation's state set's budget; 0 without a nation, a state set or a budget.
    static int32_t FreeOf(const Nation* nation);

    float rate = 1.0f;
    float bonusRate = 0.0f;
    int32_t fixedAmount = 0;
    int32_t hostCommitted = 0;
    int32_t itemUpkeep = 0;
    int32_t armyBudgetUse = 0;
    int32_t actionCommitted = 0;
    int32_t leaderShare = 0;
    float memberRate = 0.0f;
    int32_t memberContributions = 0;
    float baseIncome = 0.0f;

    // fixedAmount + floor(baseIncome) + leader share + contributions (while memberRate is not 0).
    // (also called GetIncome) Inline, as the free budget: the planners and the daily checks read it for
    // every nation every day.
    int32_t GetTotal() const
    {
        return ClampToInt32(static_cast<int64_t>(fixedAmount) + FloorToInt32(static_cast<double>(baseIncome)) +
                            GetLeaderShare() + GetMemberContributions());
    }
    // GetTotal less the four commitments; may be negative.
    int32_t GetFree() const { return ClampToInt32(static_cast<int64_t>(GetTotal()) - GetCommitted()); }
    // The stored share for the bloc's leader, 0 for any other nation.
    int32_t GetLeaderShare() const { return GetLedBloc() != nullptr ? leaderShare : 0; }
    // The bloc's share for its leader (Bloc::GetMemberIncomeShare), 0 for any other nation.
    int32_t ComputeLeaderShare() const;
    // For the bloc's leader: each other member's budget recalculated, then RoundToInt(its total x rate)
    // summed; 0 for any other nation.
    int32_t SumMemberContributions(float rate) const;
    void UpdateMemberContributions() { memberContributions = SumMemberContributions(memberRate); }
    void SetMemberRate(float value);
    int32_t GetMemberContributions() const { return memberRate != 0.0f ? memberContributions : 0; }
    // The budget costs of the completed items, and of the items whose orders prepare or run.
    int32_t SumActiveItemCosts() const;
    int32_t SumPendingItemCosts() const;
    // The province-growth effect: the province of the name (trimmed) grows its level by
    // RoundToInt(factor x level), its nation recomputes its totals and budget; nothing for an unknown name.
    static void ApplyProvinceGrowth(const scriptrt::String* provinceName, float factor);
    // The commitments, each shown negated on its stat line.
    void AddHostCommitment(int64_t amount);
    void SetHostCommitted(int32_t committed);
    void AddActionCommitment(int64_t amount);
    void SetArmyBudgetUse(int32_t use);
    int32_t GetCommitted() const
    {
        return ClampToInt32(static_cast<int64_t>(hostCommitted) + itemUpkeep + armyBudgetUse + actionCommitted);
    }
    // floor(free) >= floor(the entry's cost); false without an entry.
    bool CanAfford(const KeyedEntry* entry) const;
    bool CanAffordOwnEntry() const;
    // The four lines a recalculation rebuilds.
    struct RecalculatedLines
    {
        float baseIncome = 0.0f;
        int32_t itemUpkeep = 0;
        int32_t leaderShare = 0;
        int32_t armyBudgetUse = 0;
    };
    // The lines as the module's nation stands now (the value through its virtual getter), the module
    // itself unchanged. A leader's share reads its members' totals as they stand, or with
    // fromRecalculatedMembers as their own recalculation would give them.
    RecalculatedLines ComputeRecalculatedLines(bool fromRecalculatedMembers = false);
    // GetTotal with the lines a recalculation would give.
    int32_t GetRecalculatedTotal();
    // The base income from the value, the item upkeep, the leader share and the army's budget use; the
    // stats. Nothing without an owner.
    void Recalculate();

    void Refresh() override { Recalculate(); }
    // The state set's daily test: the current level's cost is afforded.
    bool IsSatisfied() override { return CanAffordOwnEntry(); }
    float GetResultingValue(const scriptrt::String* fieldName, float amount) override;
    bool IsAvailable(const NationActionDefinition* definition) override;
    std::span<const char* const> GetStatNamesType() const override;
    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
    const ModuleMemberTable& GetMemberTable() const override;

private:
    void ShowCommitments();
    const NationItemModule* GetItems() const;
    int32_t SumActiveItemCosts(const NationItemModule* items) const;
    int32_t SumPendingItemCosts(const NationItemModule* items) const;
};
} // namespace Game

#pragma once

// The kind-6 module of a nation's state set: its value is the nation's cash. Lowering the cash below
// what it holds is a payment: when the cash does not cover it, the state set first adds funds (which
// raise the debt too) in whole units of its standard funds amount. The module also gives the month's
// income and expenses that the state set's monthly balance applies. (also called the bloc income module)

#include "Game/Modules/IntValueModule.h"

namespace Game
{
class NationStateSet;
struct ValueBreakdown;

class TreasuryModule : public IntValueModule
{
    SCRIPTRT_MANAGED_CLASS(TreasuryModule)
public:
    static constexpr int32_t kKind = 6;

    static TreasuryModule* New(int32_t kind, Nation* owner);
    // The module as this class; null for null and for a module of another class.
    static TreasuryModule* Of(NationModule* module) { return NationModule::As<TreasuryModule>(module); }

    float blocFactor = 0.0f;     // extra rate of the bloc payments while not 0
    float paymentRate = 0.0f;    // base rate of the bloc payments (not saved)
    float combinedRate = 0.0f;   // blocFactor + paymentRate
    int32_t upkeepReduction = 0; // subtracted from the state set's upkeep
    int32_t storedInteger = 0;   // saved; no rule reads it
    int32_t balance = 0;         // last income minus expenses (not saved)

    // A lower value pays the difference (Spend); a higher one is stored clamped to 0..1,000,000,000.
    // The module's optional bounds do not apply and OnValueChanged does not follow.
    void SetValue(int32_t x) override;
    // Pays the amount: when the cash is short, funds of whole standard units are added first (or
    // exactly the shortfall when the unit is not above 0); then the cash is lowered by the amount.
    void Spend(int64_t amount);
    // Policy yield + the bloc leadership's total + the member bonuses of the leaderships of its
    // members (other than itself); lines 0-2 of the breakdown when one is given.
    int32_t GetIncome(ValueBreakdown* breakdown);
    // What the nation's bloc leadership brings into the income: its total and the members' bonuses
    // (lines 1 and 2 of GetIncome), clamped like the income.
    int32_t GetLeadershipIncome() const;
    // Debt charge + bloc payments + upkeep less the reduction + the stock prices' upkeep + the army's
    // upkeep (0 until the army exists); 0 without an owner. May be negative. Lines 4-8 of the breakdown,
    // as costs.
    int32_t GetExpenses(ValueBreakdown* breakdown);
    int32_t UpdateBalance();
    // What the bloc's leader pays for the members' economies: 0 for a nation that does not lead a bloc.
    int32_t GetBlocPayments() const;
    float GetBlocBonus() const { return blocFactor != 0.0f ? combinedRate : 0.0f; }
    void RecalculateCombinedRate() { combinedRate = blocFactor + paymentRate; }

    int32_t GetMonthlyIncome() override { return GetIncome(nullptr); }
    int32_t GetMonthlyExpense() override { return GetExpenses(nullptr); }
    float GetResultingValue(const scriptrt::String* fieldName, float amount) override;
    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
    const ModuleMemberTable& GetMemberTable() const override;

private:
    NationStateSet* GetStateSet() const;
    void GetLeadershipLines(int64_t& leadership, int64_t& members) const;
};
} // namespace Game

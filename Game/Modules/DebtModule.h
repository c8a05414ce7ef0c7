#pragma once

// The kind-7 module of a nation's state set: its value is the nation's debt, which rises with the
// funds the state set adds, costs a monthly charge the treasury pays, and is paid back from the
// treasury.

#include "Game/Modules/IntValueModule.h"

namespace Game
{
class DebtModule : public IntValueModule
{
    SCRIPTRT_MANAGED_CLASS(DebtModule)
public:
    static constexpr int32_t kKind = 7;

    static DebtModule* New(int32_t kind, Nation* owner);
    // The module as this class; null for null and for a module of another class.
    static DebtModule* Of(NationModule* module) { return NationModule::As<DebtModule>(module); }
    // The nation's debt slot: the screens' stock, spent together with the treasury. Needs a nation with
    // its state set and debt (a null-reference failure otherwise).
    static DebtModule& OfNation(const Nation& nation);

    float chargeRate = 1.0f;
    float secondRate = 1.0f; // saved and copied; no rule reads it

    // min(cash, debt).
    int32_t GetRepayable() const;
    // ceiling(charge factor x rate x component curve x debt): 0 for no debt, at least 1 for any debt
    // when the factors are positive.
    int32_t GetMonthlyCharge() const;
    // Pays the amount from the treasury; nothing when it is not above 0 or either cannot cover it.
    void Repay(int32_t amount);

    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;
    const ModuleMemberTable& GetMemberTable() const override;

private:
    IntValueModule* GetTreasury() const;
};
} // namespace Game

/*
 * Routes a lowering of the cash from SetValue into Spend, which may ask the state set for funds
 * before it subtracts, so Value can change in the middle of a payment. GetIncome and GetExpenses
 * gather their terms from other modules and the bloc, sum them in 64 bits and clamp to int32;
 * UpdateBalance stores the difference without touching the cash. The bloc rates feed
 * GetBlocPayments, and combinedRate is current only after RecalculateCombinedRate has followed a
 * change to its parts. WriteBinary and ReadBinary share one field order, and loading bypasses the
 * payment path.
 */
#include "Game/Modules/TreasuryModule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/BlocCandidate.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/DebtModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/PriceModule.h"
#include "Game/Modules/ValueBreakdown.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The cast is unchecked, so the module must really be a TreasuryModule; the member table's
// accessors rely on this.
TreasuryModule& TreasuryOf(NationModule& module)
{
    return static_cast<TreasuryModule&>(module);
}

// Sums are built in int64 and pass through here once at the end, so a total past int32 saturates
// instead of wrapping.
int32_t TreasuryClampToInt(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The setters write the bare field. After blocFactor or paymentRate changes this way, combinedRate
// keeps its old sum until RecalculateCombinedRate runs.
const ModuleMember kTreasuryMembers[] = {
    {"blocFactor", MemberType::Float, [](NationModule& m) { return MemberValue::Float(TreasuryOf(m).blocFactor); },
     [](NationModule& m, const MemberValue& v) { TreasuryOf(m).blocFactor = v.floatValue; }, kMemberPlain},
    {"paymentRate", MemberType::Float, [](NationModule& m) { return MemberValue::Float(TreasuryOf(m).paymentRate); },
     [](NationModule& m, const MemberValue& v) { TreasuryOf(m).paymentRate = v.floatValue; }, kMemberPlain},
    {"upkeepReduction", MemberType::Int,
     [](NationModule& m) { return MemberValue::Int(TreasuryOf(m).upkeepReduction); },
     [](NationModule& m, const MemberValue& v) { TreasuryOf(m).upkeepReduction = v.intValue; }, kMemberPlain},
};
// Chained to the integer module's table, which keeps the inherited members reachable beside these
// three.
const ModuleMemberTable kTreasuryMemberTable{kTreasuryMembers, &IntValueModule::MemberTable()};
} // namespace

TreasuryModule* TreasuryModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    // The runtime allocates the object and ConstructInt then gives it its kind and owner. The
    // owner may be null; GetStateSet then returns null and the methods fall back to zero terms.
    auto* module = static_cast<TreasuryModule*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructInt(moduleKind, moduleOwner);
    return module;
}

NationStateSet* TreasuryModule::GetStateSet() const
{
    return owner != nullptr ? owner->GetStateSet() : nullptr;
}

void TreasuryModule::SetValue(int32_t x)
{
    // An unchanged value returns before the text is rebuilt.
    if (x == Value)
        return;
    // The difference in 64 bits: a full treasury set to a large negative value pays more than int32 holds.
    if (x < Value)
        Spend(static_cast<int64_t>(Value) - x);
    else
        Value = std::clamp(x, 0, kMaximumValue);
    // Spend writes Value directly, so the display text is rebuilt here for both branches.
    FormatText();
}

void TreasuryModule::Spend(int64_t amount)
{
    // A payment of nothing or less would raise the cash past its bounds.
    if (amount <= 0)
        return;
    // With 100 in cash, a payment of 250 and a unit of 60, the shortfall is 150, which takes
    // ceiling(2.5) = 3 units. 180 is added, the cash stands at 280, and 30 is left after the
    // payment.
    if (Value < amount)
    {
        const int64_t shortfall = amount - Value;
        NationStateSet* set = GetStateSet();
        const int32_t unit = set != nullptr ? set->GetStandardFundsAmount() : 0;
        // A unit of 0 (no economy, no manager) would make the number of units infinite: the shortfall
        // itself is added then.
        const int64_t funds =
            unit > 0 ? static_cast<int64_t>(unit) *
                           static_cast<int64_t>(std::ceil(static_cast<double>(shortfall) / static_cast<double>(unit)))
                     : shortfall;
        // AddFunds is expected to raise this module's cash as well as the debt, which is why Value
        // is read again for the subtraction below. Without a state set there is no debt to raise
        // and the cash is topped up here.
        if (set != nullptr)
            set->AddFunds(TreasuryClampToInt(funds));
        else
            Value = std::clamp<int64_t>(Value + funds, 0, kMaximumValue);
    }
    // Lowered directly; the floor only matters when the funds could not all be added (the cash ceiling).
    Value = static_cast<int32_t>(std::max<int64_t>(0, Value - amount));
}

void TreasuryModule::GetLeadershipLines(int64_t& leadership, int64_t& members) const
{
    NationStateSet* set = GetStateSet();
    BlocLeadership* own = set != nullptr ? BlocLeadership::Of(set->GetBlocLeadership()) : nullptr;
    // Both results are written before the early return, so callers get zeros for a nation without
    // a leadership.
    leadership = own != nullptr ? own->GetTotal() : 0;
    members = 0;
    if (own == nullptr)
        return;
    for (const BlocCandidate* member : own->GetMembers())
    {
        BlocLeadership* theirs = member != nullptr ? BlocLeadership::OfNation(member->GetNation()) : nullptr;
        // Skipping the nation's own leadership keeps it from counting its bonus on top of its
        // total.
        if (theirs != nullptr && theirs != own)
            members += theirs->GetMemberBonus();
    }
}

int32_t TreasuryModule::GetLeadershipIncome() const
{
    int64_t leadership = 0;
    int64_t members = 0;
    GetLeadershipLines(leadership, members);
    return TreasuryClampToInt(leadership + members);
}

int32_t TreasuryModule::GetIncome(ValueBreakdown* breakdown)
{
    NationStateSet* set = GetStateSet();
    NationModule* policy = set != nullptr ? set->GetPolicyRate() : nullptr;
    // A missing policy module yields 0 rather than stopping the sum, so the leadership terms still
    // count.
    const int32_t yield = policy != nullptr ? policy->GetMonthlyIncome() : 0;
    int64_t leadership = 0;
    int64_t members = 0;
    GetLeadershipLines(leadership, members);
    if (breakdown != nullptr)
    {
        breakdown->SetLine(0, static_cast<float>(yield), false);
        breakdown->SetLine(1, static_cast<float>(leadership), false);
        breakdown->SetLine(2, static_cast<float>(members), false);
    }
    // leadership is an int64 and comes first, so the whole addition runs in 64 bits before the
    // clamp.
    return TreasuryClampToInt(leadership + yield + members);
}

int32_t TreasuryModule::GetExpenses(ValueBreakdown* breakdown)
{
    NationStateSet* set = GetStateSet();
    // Returns before the breakdown is touched, so its lines stay unwritten. A state set also
    // implies an owner, which is why owner is used below without a check of its own.
    if (set == nullptr)
        return 0;
    const DebtModule* debt = DebtModule::Of(set->GetDebt());
    const int64_t charge = debt != nullptr ? debt->GetMonthlyCharge() : 0;
    // The reduction is not limited to the upkeep: an upkeep of 0 with a reduction of 30 gives -30,
    // which lowers the total and can make it negative.
    const int64_t upkeep = static_cast<int64_t>(set->GetUpkeep()) - upkeepReduction;
    const NationModuleHost* host = owner->GetModuleHost();
    const PriceModule* prices = host != nullptr ? host->GetPriceModule() : nullptr;
    const int64_t hostUpkeep = prices != nullptr ? prices->ComputeUpkeepCost() : 0;
    const ArmyModule* forces = ArmyModule::Of(owner->GetKind24Module());
    const int64_t army = forces != nullptr ? forces->GetUpkeepCost() : 0;
    const int64_t bloc = GetBlocPayments();
    if (breakdown != nullptr)
    {
        const int64_t lines[] = {charge, bloc, upkeep, hostUpkeep, army};
        for (int32_t i = 0; i < 5; ++i)
            breakdown->SetLine(4 + i, static_cast<float>(lines[i]), true);
    }
    return TreasuryClampToInt(bloc + charge + upkeep + hostUpkeep + army);
}

int32_t TreasuryModule::GetBlocPayments() const
{
    const Bloc* bloc = GetLedBloc();
    if (bloc == nullptr)
        return 0;
    const BlocManager* manager = bloc->GetManager();
    const float memberRate = manager != nullptr ? manager->leaderIncomeFactor : 0.0f;
    float sum = 0.0f;
    for (const Nation* member : bloc->GetMembers())
    {
        // The leader does not pay for its own economy, and a member without a state set has none
        // to count.
        if (member == nullptr || member == owner || member->GetStateSet() == nullptr)
            continue;
        if (const IntValueModule* economy = IntValueModule::Of(member->GetStateSet()->GetEconomyModule()))
            sum += memberRate * static_cast<float>(economy->Value);
    }
    // The extra is a share of the base sum, rounded to a whole number before it is added. With a
    // leader factor of 0.5, member economies of 100 and 60, no bloc factor and a payment rate of
    // 0.25, the sum is 80, the extra 20 and the result 100.
    const int32_t extra = VantoEngine::Mathf::RoundToInt(sum * (GetBlocBonus() + paymentRate));
    return SaturatingTruncToInt32(sum + static_cast<float>(extra));
}

int32_t TreasuryModule::UpdateBalance()
{
    // Subtracting in 64 bits matters because expenses may be negative, so the difference can
    // exceed either clamped operand.
    balance = TreasuryClampToInt(static_cast<int64_t>(GetIncome(nullptr)) - GetExpenses(nullptr));
    return balance;
}

float TreasuryModule::GetResultingValue(const scriptrt::String*, float amount)
{
    // The amount passes through unchanged whatever the field name.
    return amount;
}

void TreasuryModule::WriteBinary(BinaryWriter& writer)
{
    IntValueModule::WriteBinary(writer);
    writer.WriteFloat(blocFactor);
    // The bonus is written instead of the raw combinedRate, so a module whose blocFactor is 0
    // stores 0 here even if an old sum is still in the field.
    writer.WriteFloat(GetBlocBonus());
    writer.WriteInt32(upkeepReduction);
    writer.WriteInt32(storedInteger);
}

void TreasuryModule::ReadBinary(BinaryReader& reader)
{
    // The saved cash is stored, not paid: a stored value below the cash held (or below 0) must not
    // add funds and debt while a game loads. The integer module's part is one value after the base's.
    NationModule::ReadBinary(reader);
    Value = std::clamp(reader.ReadInt32(), 0, kMaximumValue);
    FormatText();
    // These four reads must follow the order in WriteBinary. paymentRate is not in the stream, so
    // the module keeps the one it had and combinedRate is taken as stored, not recomputed.
    blocFactor = reader.ReadFloat();
    combinedRate = reader.ReadFloat();
    upkeepReduction = reader.ReadInt32();
    storedInteger = reader.ReadInt32();
}

// balance is left out because UpdateBalance derives it from the income and the expenses.
void TreasuryModule::AddToStateHash(StateHash& hash) const
{
    IntValueModule::AddToStateHash(hash);
    hash.AddFloat(blocFactor);
    hash.AddFloat(paymentRate);
    hash.AddFloat(combinedRate);
    hash.AddInt(upkeepReduction);
    hash.AddInt(storedInteger);
}

const ModuleMemberTable& TreasuryModule::GetMemberTable() const
{
    return kTreasuryMemberTable;
}

SCRIPTRT_CLASS(TreasuryModule, "Game.dll", "Game", "TreasuryModule", IntValueModule)
{
    // These names form the class's registered field list, which is wider than the member table: it
    // also holds combinedRate, storedInteger and balance.
    c.Serializable();
    c.AddField("blocFactor", &TreasuryModule::blocFactor);
    c.AddField("paymentRate", &TreasuryModule::paymentRate);
    c.AddField("combinedRate", &TreasuryModule::combinedRate);
    c.AddField("upkeepReduction", &TreasuryModule::upkeepReduction);
    c.AddField("storedInteger", &TreasuryModule::storedInteger);
    c.AddField("balance", &TreasuryModule::balance);
}
} // namespace Game

/*
 * Computes a nation's monthly income and expense from its provinces, state set, bloc and world
 * settings, on top of the integer value kept by IntValueModule. GetMonthlyIncome and
 * GetMonthlyExpense run the two computations without a breakdown; given one, the same pass also
 * fills its display lines. Sums are formed in 64 bits and clamped to the int32 range at the end.
 * The leader's cost depends on a rate frozen by FixLeaderRate, so a new leaderRate normally counts
 * only after that call. The rest exposes the fields to the member table, the save stream, the
 * state hash and the script runtime.
 */
#include "Game/Modules/PrimaryModule.h"

#include <algorithm>
#include <limits>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/ValueBreakdown.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The cast is unchecked, so the accessors below may only be given a PrimaryModule; they are
// reached through the table that GetMemberTable returns for this class.
PrimaryModule& PrimaryOf(NationModule& module)
{
    return static_cast<PrimaryModule&>(module);
}

// The bloc scoring's income bonus of a nation that runs an active leadership; 0 otherwise.
int32_t LeadershipIncomeBonus(const Nation* owner)
{
    // Any missing link, be it the leadership, its active state or the scoring instance, gives 0,
    // so callers can add the result without a check.
    const BlocLeadership* leadership = BlocLeadership::OfNation(owner);
    const BlocScoring* scoring = BlocScoring::GetInstance();
    return leadership != nullptr && leadership->IsActive() && scoring != nullptr ? scoring->primaryBonus : 0;
}

// fixedLeaderRate has no entry: writing leaderRate here leaves the frozen rate as it was, though
// writing 0 switches the effective rate off at once.
const ModuleMember kPrimaryMembers[] = {
    {"leaderRate", MemberType::Float, [](NationModule& m) { return MemberValue::Float(PrimaryOf(m).leaderRate); },
     [](NationModule& m, const MemberValue& v) { PrimaryOf(m).leaderRate = v.floatValue; }, kMemberPlain},
    {"expenseRelief", MemberType::Int, [](NationModule& m) { return MemberValue::Int(PrimaryOf(m).expenseRelief); },
     [](NationModule& m, const MemberValue& v) { PrimaryOf(m).expenseRelief = v.intValue; }, kMemberPlain},
    {"extraIncome", MemberType::Int, [](NationModule& m) { return MemberValue::Int(PrimaryOf(m).extraIncome); },
     [](NationModule& m, const MemberValue& v) { PrimaryOf(m).extraIncome = v.intValue; }, kMemberPlain},
};
const ModuleMemberTable kPrimaryMemberTable{kPrimaryMembers, &IntValueModule::MemberTable()};

// Takes 64 bits so that callers can add int32 parts first and saturate afterwards; 2147483647 + 1
// arrives intact and comes back as 2147483647 instead of wrapping.
int32_t PrimaryClampToInt(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

PrimaryModule* PrimaryModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<PrimaryModule*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructInt(moduleKind, moduleOwner);
    return module;
}

// With a base sum of 100, rate 0.25, curve result 5 and scale 1.5, p is 100, d is 25 and c is 5,
// so the scaled part is 195. A fixed income of 20 and an extraIncome of -15 are added unscaled and
// give 200.
int32_t PrimaryModule::ComputeIncome(ValueBreakdown* breakdown)
{
    using VantoEngine::Mathf;
    // Without an owner there are no provinces or rates to read; the breakdown is left untouched
    // and no income rate is stored.
    if (owner == nullptr)
        return extraIncome;
    const WorldCycleManager* settings = WorldCycleManager::GetCurrent();
    // Without a current world cycle the scale is neutral, and both the settings' fixed income and
    // the curve's share are 0.
    const float scale = settings != nullptr ? settings->incomeScale : 1.0f;
    const int32_t fixed = (settings != nullptr ? settings->fixedIncome : 0) + LeadershipIncomeBonus(owner);
    int64_t amounts = 0;
    for (const Province* province : owner->GetProvinces())
    {
        if (province != nullptr && province->GetInfo() != nullptr)
            amounts += province->GetInfo()->baseEconomy;
    }
    const float p = static_cast<float>(amounts);
    float rate = 0.0f;
    if (const NationStateSet* set = owner->GetStateSet())
    {
        if (const KeyedEntry* entry = set->GetRegistryEntry())
        {
            rate = entry->incomeRate;
            // The second rate joins unless the current entry is both afforded and met; rates of
            // 0.5 and -0.25 give 0.5 when both hold and 0.25 when either fails.
            if (!(set->GetAffordsCurrentEntry() && set->GetMeetsCurrentEntry()))
                rate += entry->secondIncomeRate;
        }
    }
    // Stored on every call with an owner, so even a plain income query through GetMonthlyIncome
    // updates the nation.
    owner->SetIncomeRate(rate);
    const int32_t d = Mathf::RoundToInt(rate * p);
    int32_t c = 0;
    if (settings != nullptr && settings->incomeCurve != nullptr)
    {
        // The curve is evaluated at the kind-3 module's value times the factor: 300 at 0.01 gives
        // x = 3. A missing module counts as value 0, and the curve is still evaluated there.
        const IntValueModule* growth = IntValueModule::Of(owner->GetKind3Module());
        const float x = settings->incomeCurveFactor * static_cast<float>(growth != nullptr ? growth->Value : 0);
        c = Mathf::RoundToInt(settings->incomeCurve->Evaluate(x));
    }
    const int64_t income =
        static_cast<int64_t>(Nation::RoundHalfUp(scale * (p + static_cast<float>(d) + static_cast<float>(c)))) + fixed +
        extraIncome;
    if (breakdown != nullptr)
    {
        // Each line is rounded by itself while the income rounds the sum once, so the lines may
        // not add up to it: the parts 150, 37.5 and 7.5 show as 150, 38 and 8, which is 196
        // against 195.
        breakdown->SetLine(6, static_cast<float>(fixed), false);
        breakdown->SetLine(0, static_cast<float>(Nation::RoundHalfUp(scale * p)), false);
        breakdown->SetLine(1, static_cast<float>(Nation::RoundHalfUp(scale * static_cast<float>(d))), false);
        breakdown->SetLine(2, static_cast<float>(Nation::RoundHalfUp(scale * static_cast<float>(c))), false);
        breakdown->SetLine(7, static_cast<float>(extraIncome), false);
    }
    return PrimaryClampToInt(income);
}

// With 30 units, a relief of 10, a fee of 5 and a led bloc of weight 200 at an effective rate of
// 0.25, the parts are 20, 5 and 250, together 275. Each part is 0 when its source is missing, so a
// module without an owner still yields the negated relief.
int32_t PrimaryModule::ComputeExpenses(ValueBreakdown* breakdown)
{
    const NationStateSet* set = owner != nullptr ? owner->GetStateSet() : nullptr;
    const int32_t units =
        PrimaryClampToInt(static_cast<int64_t>(set != nullptr ? set->GetSecondaryUnits() : 0) - expenseRelief);
    const BlocLeadership* leadership = set != nullptr ? BlocLeadership::Of(set->GetBlocLeadership()) : nullptr;
    const int32_t fee = leadership != nullptr ? leadership->GetUpkeep() : 0;
    int32_t leaderCost = 0;
    if (const Bloc* bloc = GetLedBloc())
    {
        // The leader pays the full weight plus the rate's share of it, so a rate of 0 still costs
        // the whole weight.
        const int32_t cost = bloc->GetEconomicWeight(false);
        leaderCost =
            PrimaryClampToInt(static_cast<int64_t>(cost) +
                              VantoEngine::Mathf::RoundToInt(GetEffectiveFixedRate() * static_cast<float>(cost)));
    }
    if (breakdown != nullptr)
    {
        breakdown->SetLine(3, static_cast<float>(units), true);
        breakdown->SetLine(4, static_cast<float>(fee), true);
        breakdown->SetLine(5, static_cast<float>(leaderCost), true);
    }
    return PrimaryClampToInt(static_cast<int64_t>(units) + fee + leaderCost);
}

void PrimaryModule::WriteBinary(BinaryWriter& writer)
{
    IntValueModule::WriteBinary(writer);
    // The effective rate is written rather than the field, so a frozen rate left over while
    // leaderRate is 0 is saved as 0. ReadBinary must take the values in this same order.
    writer.WriteFloat(GetEffectiveFixedRate());
    writer.WriteFloat(leaderRate);
    writer.WriteInt32(expenseRelief);
}

void PrimaryModule::ReadBinary(BinaryReader& reader)
{
    IntValueModule::ReadBinary(reader);
    fixedLeaderRate = reader.ReadFloat();
    leaderRate = reader.ReadFloat();
    expenseRelief = reader.ReadInt32();
}

void PrimaryModule::AddToStateHash(StateHash& hash) const
{
    IntValueModule::AddToStateHash(hash);
    hash.AddFloat(leaderRate);
    hash.AddInt(expenseRelief);
    hash.AddFloat(fixedLeaderRate);
    hash.AddInt(extraIncome);
}

const ModuleMemberTable& PrimaryModule::GetMemberTable() const
{
    return kPrimaryMemberTable;
}

SCRIPTRT_CLASS(PrimaryModule, "Game.dll", "Game", "PrimaryModule", IntValueModule)
{
    // Fields are listed by hand here, in the stream methods and in the hash; a new one has to be
    // added to each place that should carry it.
    c.Serializable();
    c.AddField("leaderRate", &PrimaryModule::leaderRate);
    c.AddField("expenseRelief", &PrimaryModule::expenseRelief);
    c.AddField("fixedLeaderRate", &PrimaryModule::fixedLeaderRate);
    c.AddField("extraIncome", &PrimaryModule::extraIncome);
}
} // namespace Game

/*
 * Builds a nation's growth rate from its economic tier, its kind-10 module, a bonus for leading a
 * bloc and penalties for wars it is losing. The bloc bonus is cached: SetBlocFactor and
 * RecalculateBlocBonus compute it from the members' modules, and RecomputeRate only reads the
 * cached number. A change in the bloc therefore needs the bonus recalculated first and the rate
 * recomputed after it. Each term is also tracked in a stat line for display.
 */
#include "Game/Modules/ProvinceGrowthModule.h"

#include <cmath>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/EconomicTierModule.h"
#include "Game/Modules/NationRateModule.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Stat lines: 0 the tier term, 1 the bloc bonus, 2 the kind-10 term, 3 the war term.
enum ProvinceGrowthLine : int32_t
{
    // These values index the four-slot array in RecomputeRate; a further line needs a larger array
    // and a higher loop bound there.
    kGrowthLineTier = 0,
    kGrowthLineBloc,
    kGrowthLineRate,
    kGrowthLineWar,
};

// Unchecked cast: the accessors below rely on being given a module of this class.
ProvinceGrowthModule& GrowthOf(NationModule& module)
{
    return static_cast<ProvinceGrowthModule&>(module);
}

// blocFactor is written through SetBlocFactor so that the cached bonus changes with it; the two
// modifiers are plain assignments.
const ModuleMember kProvinceGrowthMembers[] = {
    {"rateModifierA", MemberType::Float, [](NationModule& m) { return MemberValue::Float(GrowthOf(m).rateModifierA); },
     [](NationModule& m, const MemberValue& v) { GrowthOf(m).rateModifierA = v.floatValue; }, kMemberPlain},
    {"rateModifierB", MemberType::Float, [](NationModule& m) { return MemberValue::Float(GrowthOf(m).rateModifierB); },
     [](NationModule& m, const MemberValue& v) { GrowthOf(m).rateModifierB = v.floatValue; }, kMemberPlain},
    {"blocFactor", MemberType::Float, [](NationModule& m) { return MemberValue::Float(GrowthOf(m).blocFactor); },
     [](NationModule& m, const MemberValue& v) { GrowthOf(m).SetBlocFactor(v.floatValue); }, kMemberPlain},
};
const ModuleMemberTable kProvinceGrowthMemberTable{kProvinceGrowthMembers, &IntValueModule::MemberTable()};
} // namespace

ProvinceGrowthModule* ProvinceGrowthModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<ProvinceGrowthModule*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructInt(moduleKind, moduleOwner);
    return module;
}

// Renews the factor and the bonus together, but not the rate, which picks up the new bonus at the
// next RecomputeRate.
void ProvinceGrowthModule::SetBlocFactor(float x)
{
    blocFactor = x;
    blocBonus = ComputeBlocBonus(x);
}

// For use when the bloc, its members or their values have changed while the factor stayed the
// same.
void ProvinceGrowthModule::RecalculateBlocBonus()
{
    blocBonus = ComputeBlocBonus(blocFactor);
}

float ProvinceGrowthModule::ComputeBlocBonus(float x) const
{
    const Bloc* bloc = owner != nullptr ? owner->GetBloc() : nullptr;
    // Only the leader draws the bonus; an ordinary member, a nation without a bloc and a module
    // without an owner get 0.
    if (bloc == nullptr || bloc->GetLeader() != owner)
        return 0.0f;
    // The leader's own value divides every member's: a leader without provinces has no finite share
    // to weigh them by, and draws nothing.
    const float leaderValue = static_cast<float>(Value);
    if (leaderValue == 0.0f)
        return 0.0f;
    float sum = 0.0f;
    for (Nation* member : bloc->GetMembers())
    {
        // The leader is skipped, so its own growth does not feed its bonus; null members and those
        // without this module add nothing.
        ProvinceGrowthModule* growth = member != nullptr && member != owner ? Of(member->GetKind3Module()) : nullptr;
        if (growth == nullptr)
            continue;
        // Refreshes the member's rate and stat lines as a side effect, so that its total rate is
        // current. This cannot recurse, because RecomputeRate reads the member's cached bonus and
        // never calls back into this method.
        growth->RecomputeRate();
        // The cast to float comes before the division; dividing the integers would make the share
        // of any member smaller than the leader 0.
        const float q = static_cast<float>(growth->Value) / leaderValue * growth->GetTotalRate() * x;
        // Members that shrink weigh as much as those that grow.
        if (q != 0.0f && !std::isnan(q))
            sum += std::fabs(q);
    }
    return sum;
}

void ProvinceGrowthModule::RecomputeRate()
{
    // Slots stay null when there are no stats or fewer than four, so the rate is computed in full
    // whether or not there are lines to show it.
    ModuleStat* lines[4] = {};
    for (int32_t i = 0; stats != nullptr && i < 4 && i < stats->Count(); ++i)
        lines[i] = (*stats)[i];
    const NationStateSet* set = owner != nullptr ? owner->GetStateSet() : nullptr;
    const EconomicTierModule* tier = set != nullptr ? EconomicTierModule::Of(set->GetEconomicTier()) : nullptr;
    const EconomicTierRecord* record = tier != nullptr ? tier->GetTierRecord() : nullptr;
    // The first term assigns and the later ones add, so this one must stay first or the previous
    // rate would carry over.
    rate = TrackFloat(lines[kGrowthLineTier], record != nullptr ? record->growth : 0.0f);
    const NationRateModule* kind10 = set != nullptr ? NationRateModule::Of(set->GetKind10Module()) : nullptr;
    rate += TrackFloat(lines[kGrowthLineRate], kind10 != nullptr ? kind10->GetTotalRate() : 0.0f);
    const Bloc* bloc = owner != nullptr ? owner->GetBloc() : nullptr;
    const bool leads = bloc != nullptr && bloc->GetLeader() == owner;
    // The cached bonus counts only while the nation leads its bloc now and the factor is not 0, so
    // a bonus left from a lost leadership is ignored even before it is recalculated.
    rate += TrackFloat(lines[kGrowthLineBloc], leads && blocFactor != 0.0f ? blocBonus : 0.0f);
    // One penalty per war whose front the nation is losing; a war without a front, or one at an even
    // balance, costs nothing.
    float penalty = 0.0f;
    if (owner != nullptr && owner->IsAtWar())
        for (const War* war : owner->GetWars())
        {
            const WarFront* front = war != nullptr ? war->GetLink() : nullptr;
            const FrontSide* side = front != nullptr ? front->GetSideOf(owner) : nullptr;
            const WarManager* manager = war != nullptr ? war->GetManager() : nullptr;
            // A non-null side implies a non-null front, which is why the front needs no check of
            // its own here. Two losing wars at -0.05 each give -0.1.
            if (side != nullptr && manager != nullptr && front->GetBalanceFor(side) < 0)
                penalty += manager->losingWarPenalty;
        }
    // The penalty is added, not subtracted, so the sign of the war manager's setting decides
    // whether it lowers the rate.
    rate += TrackFloat(lines[kGrowthLineWar], penalty);
}

// The amount goes to the nation's second total and not to this module's value; without an owner it
// is dropped.
void ProvinceGrowthModule::AddAmount(int32_t amount)
{
    if (owner != nullptr)
        owner->AddToSecondTotal(amount);
}

std::span<const char* const> ProvinceGrowthModule::GetStatNamesType() const
{
    return Keys::kProvinceGrowthStatNames;
}

void ProvinceGrowthModule::WriteBinary(BinaryWriter& writer)
{
    // The base part comes first and the four floats follow in the order ReadBinary expects;
    // changing one side alone would shift every later value.
    IntValueModule::WriteBinary(writer);
    writer.WriteFloat(rate);
    writer.WriteFloat(rateModifierA);
    writer.WriteFloat(blocFactor);
    writer.WriteFloat(GetBlocBonus());
}

void ProvinceGrowthModule::ReadBinary(BinaryReader& reader)
{
    IntValueModule::ReadBinary(reader);
    rate = reader.ReadFloat();
    rateModifierA = reader.ReadFloat();
    // The factor and the bonus are restored straight into their fields. Going through
    // SetBlocFactor would walk the bloc's members during loading and replace the stored bonus with
    // a newly computed one.
    blocFactor = reader.ReadFloat();
    blocBonus = reader.ReadFloat();
}

void ProvinceGrowthModule::AddToStateHash(StateHash& hash) const
{
    IntValueModule::AddToStateHash(hash);
    // The cached bonus and the rate are hashed along with their inputs, so two states that differ
    // only in when they were last recomputed hash different numbers.
    for (float number : {rate, rateModifierA, rateModifierB, blocFactor, blocBonus})
        hash.AddFloat(number);
}

const ModuleMemberTable& ProvinceGrowthModule::GetMemberTable() const
{
    return kProvinceGrowthMemberTable;
}

SCRIPTRT_CLASS(ProvinceGrowthModule, "Game.dll", "Game", "ProvinceGrowthModule", IntValueModule)
{
    c.Serializable();
    c.AddField("rate", &ProvinceGrowthModule::rate);
    c.AddField("rateModifierA", &ProvinceGrowthModule::rateModifierA);
    c.AddField("blocFactor", &ProvinceGrowthModule::blocFactor);
    c.AddField("blocBonus", &ProvinceGrowthModule::blocBonus);
}
} // namespace Game

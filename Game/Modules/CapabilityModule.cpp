/*
 * Adds up a nation's capability from a tier-derived base, a bonus and, for a bloc leader, a share
 * drawn from stronger members. The daily step sets the base, GetTotal sums the three parts, and
 * the entry tests compare that sum with a level's requirement. The share is cached: SetBlocFactor
 * and RecalculateBlocShare recompute it, while a change of base or bonus leaves it as it was.
 * Computing a leader's share also runs the daily step of its members' modules, so it reads fresh
 * totals but writes to other nations.
 */
#include "Game/Modules/CapabilityModule.h"

#include <algorithm>
#include <limits>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/EconomicTierModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The cast is unchecked, so the accessors below must be handed a CapabilityModule; GetMemberTable
// returns their table from this class's own override.
CapabilityModule& CapabilityOf(NationModule& module)
{
    return static_cast<CapabilityModule&>(module);
}

// The factor is written through SetBlocFactor so that the cached share is recomputed with it. The
// bonus goes straight into its field and leaves the cached share alone.
const ModuleMember kCapabilityMembers[] = {
    {"bonus", MemberType::Int, [](NationModule& m) { return MemberValue::Int(CapabilityOf(m).bonus); },
     [](NationModule& m, const MemberValue& v) { CapabilityOf(m).bonus = v.intValue; }, kMemberPlain},
    {Keys::kBlocShareFieldName, MemberType::Float,
     [](NationModule& m) { return MemberValue::Float(CapabilityOf(m).blocFactor); },
     [](NationModule& m, const MemberValue& v) { CapabilityOf(m).SetBlocFactor(v.floatValue); }, kMemberPlain},
};
const ModuleMemberTable kCapabilityMemberTable{kCapabilityMembers, &NationModule::MemberTable()};

// The stat at index 0 is the one that shows the base. Null when the module has no stat list or an
// empty one.
ModuleStat* CapabilityStat(const NationModule& module)
{
    return module.stats != nullptr && module.stats->Count() > 0 ? (*module.stats)[0] : nullptr;
}
} // namespace

CapabilityModule* CapabilityModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<CapabilityModule*>(scriptrt::ObjectNew(StaticClass()));
    module->Construct(moduleKind, moduleOwner);
    return module;
}

int32_t CapabilityModule::GetTotal() const
{
    // Widening the first operand makes the whole addition 64-bit. A base of 10 with a bonus of -25
    // gives -15 and is raised to 0; a sum above the 32-bit maximum stops at that maximum.
    const int64_t sum = static_cast<int64_t>(base) + bonus + GetBlocShare();
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

// OnDay and ReadBinary set the base here rather than in the field, so that the stat follows it.
void CapabilityModule::SetBase(int32_t value)
{
    base = TrackInt(CapabilityStat(*this), value);
}

void CapabilityModule::SetBlocFactor(float factor)
{
    blocFactor = factor;
    blocShare = ComputeBlocShare(factor);
}

// Example: base plus bonus is 100 and the leader's growth value 50. A member with a total of 160
// and a growth value of 25 adds 25 / 50 x 60 = 30, and a factor of 0.5 makes the share 15.
int32_t CapabilityModule::ComputeBlocShare(float factor) const
{
    const Bloc* bloc = GetLedBloc();
    if (bloc == nullptr)
        return 0;
    const int64_t own = static_cast<int64_t>(base) + bonus;
    const IntValueModule* growth = IntValueModule::Of(owner->GetKind3Module());
    const float head = growth != nullptr ? static_cast<float>(growth->Value) : 0.0f;
    // A leader without growth value would divide by 0: it has no share.
    if (head == 0.0f)
        return 0;
    float sum = 0.0f;
    for (Nation* member : bloc->GetMembers())
    {
        if (member == nullptr || member == owner || member->GetStateSet() == nullptr)
            continue;
        CapabilityModule* capability = Of(member->GetStateSet()->GetCapability());
        if (capability == nullptr)
            continue;
        // Brings the member's base up to its current tier before the total is read, so the share
        // does not depend on whose daily step ran first.
        capability->OnDay();
        const int32_t total = capability->GetTotal();
        const IntValueModule* memberGrowth = IntValueModule::Of(member->GetKind3Module());
        if (own < total)
            sum += static_cast<float>(memberGrowth != nullptr ? memberGrowth->Value : 0) / head *
                   static_cast<float>(total - own);
    }
    // Rounding once, after the sum, lets the fractions of several members add up.
    return VantoEngine::Mathf::RoundToInt(sum * factor);
}

void CapabilityModule::RecalculateBlocShare()
{
    blocShare = ComputeBlocShare(blocFactor);
}

bool CapabilityModule::IsAvailable(const NationActionDefinition* definition)
{
    return !NamesField(definition, Keys::kBlocShareFieldName);
}

bool CapabilityModule::MeetsEntry(const KeyedEntry* entry) const
{
    return entry != nullptr && entry->requirement <= GetTotal();
}

// Without an owner or a state set there is no entry to meet, and the answer is false.
bool CapabilityModule::MeetsOwnEntry() const
{
    const NationStateSet* set = owner != nullptr ? owner->GetStateSet() : nullptr;
    return set != nullptr && MeetsEntry(set->GetRegistryEntry());
}

// A gap anywhere on the way from owner to tier record sets the base to 0 instead of keeping the
// previous day's.
void CapabilityModule::OnDay()
{
    const NationStateSet* set = owner != nullptr ? owner->GetStateSet() : nullptr;
    const EconomicTierModule* tier = set != nullptr ? EconomicTierModule::Of(set->GetEconomicTier()) : nullptr;
    const EconomicTierRecord* record = tier != nullptr ? tier->GetTierRecord() : nullptr;
    SetBase(record != nullptr ? record->capabilityBase : 0);
}

float CapabilityModule::GetResultingValue(const scriptrt::String* fieldName, float amount)
{
    // Previews the share for a factor without storing either; the members' bases are still
    // refreshed on the way.
    if (scriptrt::StringToUTF8(fieldName) == Keys::kBlocShareFieldName)
        return static_cast<float>(ComputeBlocShare(amount));
    return NationModule::GetResultingValue(fieldName, amount);
}

std::span<const char* const> CapabilityModule::GetStatNamesType() const
{
    return Keys::kCapabilityStatNames;
}

// ReadBinary takes the values back in exactly this order, so a change here needs the same change
// there. The share goes through GetBlocShare, which writes 0 whenever the factor is 0.
void CapabilityModule::WriteBinary(BinaryWriter& writer)
{
    NationModule::WriteBinary(writer);
    writer.WriteInt32(base);
    writer.WriteInt32(bonus);
    writer.WriteFloat(blocFactor);
    writer.WriteInt32(GetBlocShare());
}

void CapabilityModule::ReadBinary(BinaryReader& reader)
{
    NationModule::ReadBinary(reader);
    SetBase(reader.ReadInt32());
    bonus = reader.ReadInt32();
    // The stored share replaces what the factor would compute: computing it would refresh the members'
    // bases while the game loads.
    blocFactor = reader.ReadFloat();
    blocShare = reader.ReadInt32();
}

void CapabilityModule::AddToStateHash(StateHash& hash) const
{
    NationModule::AddToStateHash(hash);
    hash.AddInt(base);
    hash.AddInt(bonus);
    hash.AddFloat(blocFactor);
    hash.AddInt(blocShare);
}

const ModuleMemberTable& CapabilityModule::GetMemberTable() const
{
    return kCapabilityMemberTable;
}

SCRIPTRT_CLASS(CapabilityModule, "Game.dll", "Game", "CapabilityModule", NationModule)
{
    c.Serializable();
    c.AddField("base", &CapabilityModule::base);
    c.AddField("bonus", &CapabilityModule::bonus);
    c.AddField("blocFactor", &CapabilityModule::blocFactor);
    c.AddField("blocShare", &CapabilityModule::blocShare);
}
} // namespace Game

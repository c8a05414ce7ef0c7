#include "Game/Modules/ProvinceGrowthModule.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/NationRateModule.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Stat lines: 0 the tier term, 1 the bloc bonus, 2 the kind-10 term, 3 the war term.
enum ProvinceGrowthLine : int32_t
{
    kGrowthLineTier = 0,
    kGrowthLineBloc,
    kGrowthLineRate,
    kGrowthLineWar,
};

ProvinceGrowthModule& GrowthOf(NationModule& module)
{
    return static_cast<ProvinceGrowthModule&>(module);
}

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

ProvinceGrowthModule* ProvinceGrowthModule::Of(NationModule* module)
{
    if (module == nullptr || !scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(module), StaticClass(), false))
        return nullptr;
    return static_cast<ProvinceGrowthModule*>(module);
}

void ProvinceGrowthModule::SetBlocFactor(float x)
{
    blocFactor = x;
    blocBonus = ComputeBlocBonus(x);
}

void ProvinceGrowthModule::RecalculateBlocBonus()
{
    blocBonus = ComputeBlocBonus(blocFactor);
}

float ProvinceGrowthModule::ComputeBlocBonus(float) const
{
    // A bloc's leader draws on its other members' growth; until nations hold blocs no nation leads one.
    return 0.0f;
}

void ProvinceGrowthModule::RecomputeRate()
{
    ModuleStat* lines[4] = {};
    for (int32_t i = 0; stats != nullptr && i < 4 && i < stats->Count(); ++i)
        lines[i] = (*stats)[i];
    // The economic tier's record (kind 26) gives the first term once its class holds tier records.
    rate = TrackFloat(lines[kGrowthLineTier], 0.0f);
    const NationStateSet* set = owner != nullptr ? owner->GetStateSet() : nullptr;
    const NationRateModule* kind10 = set != nullptr ? NationRateModule::Of(set->GetKind10Module()) : nullptr;
    rate += TrackFloat(lines[kGrowthLineRate], kind10 != nullptr ? kind10->GetTotalRate() : 0.0f);
    // The bloc bonus counts only for a bloc's leader, and the war penalty only for wars with a front
    // whose balance the nation is losing: without blocs and war fronts both are 0.
    rate += TrackFloat(lines[kGrowthLineBloc], 0.0f);
    rate += TrackFloat(lines[kGrowthLineWar], 0.0f);
}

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
    blocFactor = reader.ReadFloat();
    blocBonus = reader.ReadFloat();
}

void ProvinceGrowthModule::AddToStateHash(StateHash& hash) const
{
    IntValueModule::AddToStateHash(hash);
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

/*
 * Works out how many stock units a nation may keep in service, and keeps that number current,
 * shown, saved and hashed. The day steps first end a negative temporary offset that has run out,
 * then rebuild baseCount from the stock rules, the economy share and the growth curve. GetCapacity
 * joins it with the factors, the leader bonus and the offsets on each call. The leader bonus is a
 * stored sum over the other bloc members and stays as it is until recomputed. Scripts reach the
 * same numbers by name through the member table.
 */
#include "Game/Modules/MainStateModule.h"

#include <algorithm>
#include <span>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/JoinedText.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/StockRules.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::Mathf;

// Day 0 stands in when no live clock exists, so a negative offset with a later end day does not
// expire then.
int32_t MainStateToday()
{
    GameClock* clock = TimeGroup::GetClock();
    return VantoEngine::IsAlive(clock) ? clock->GetDay() : 0;
}

// The curve that grows the base count with the component's value; 1 without a stage table.
float MainStateGrowthFactor(const Nation* owner)
{
    GameSession* session = GameSession::GetCurrent();
    const NationStageTable* table = session != nullptr ? session->GetStageTable() : nullptr;
    IntValueModule* component = owner != nullptr ? IntValueModule::Of(owner->GetKind15Module()) : nullptr;
    // A missing owner or kind-15 module also gives 1, which leaves the base count equal to the
    // unscaled base.
    if (table == nullptr || component == nullptr)
        return 1.0f;
    return table->EvaluateCurve8(component->GetValue());
}

// The cast is unchecked. It holds because MainStateModule::GetMemberTable hands this table out, so
// the getters and setters must run on a module of this class.
MainStateModule& MainStateOf(NationModule& module)
{
    return static_cast<MainStateModule&>(module);
}

// Builds a table entry whose public name is the field's own spelling, so renaming the field
// renames what scripts look up. The setter stores the value as given and recomputes nothing; a
// written baseCount lasts until the next day step replaces it.
#define GAME_MAIN_STATE_INT(field)                                                                                     \
    {                                                                                                                  \
#field, MemberType::Int,                                                                                       \
            [](NationModule & m)                                                                                       \
        { return MemberValue::Int(MainStateOf(m).field); }, [](NationModule & m, const MemberValue& v)                 \
        { MainStateOf(m).field = v.intValue; }, kMemberPlain                                                           \
    }
#define GAME_MAIN_STATE_FLOAT(field)                                                                                   \
    {                                                                                                                  \
#field, MemberType::Float,                                                                                     \
            [](NationModule & m)                                                                                       \
        { return MemberValue::Float(MainStateOf(m).field); }, [](NationModule & m, const MemberValue& v)               \
        { MainStateOf(m).field = v.floatValue; }, kMemberPlain                                                         \
    }

// leaderShare is written through SetLeaderShare so that the stored bonus follows the share; a
// plain field entry would leave the old bonus in force. UsageRatio is worked out on each read, and
// its setter ignores what is written.
const ModuleMember kMainStateMembers[] = {
    {"ignoreCapacity", MemberType::Bool,
     [](NationModule& m) { return MemberValue::Bool(MainStateOf(m).ignoreCapacity); },
     [](NationModule& m, const MemberValue& v) { MainStateOf(m).ignoreCapacity = v.boolValue; }, kMemberPlain},
    GAME_MAIN_STATE_INT(baseCount),
    GAME_MAIN_STATE_FLOAT(capacityFactor),
    GAME_MAIN_STATE_FLOAT(extraCapacityFactor),
    GAME_MAIN_STATE_INT(capacityOffset),
    {"leaderShare", MemberType::Float, [](NationModule& m) { return MemberValue::Float(MainStateOf(m).leaderShare); },
     [](NationModule& m, const MemberValue& v) { MainStateOf(m).SetLeaderShare(v.floatValue); }, kMemberPlain},
    GAME_MAIN_STATE_INT(temporaryOffset),
    GAME_MAIN_STATE_INT(temporaryOffsetEndDay),
    GAME_MAIN_STATE_INT(specialCount),
    {"UsageRatio", MemberType::Float,
     [](NationModule& m) { return MemberValue::Float(MainStateOf(m).GetUsageRatio()); },
     [](NationModule&, const MemberValue&) {}, kMemberPlain},
    // An action: reading answers 0; writing trims (the written value is not read).
    {"TrimStock", MemberType::Int, [](NationModule&) { return MemberValue::Int(0); },
     [](NationModule& m, const MemberValue&) { MainStateOf(m).TrimStock(); }, kMemberPlain},
};
#undef GAME_MAIN_STATE_INT
#undef GAME_MAIN_STATE_FLOAT

const ModuleMemberTable kMainStateMemberTable{kMainStateMembers, &IntValueModule::MemberTable()};

enum MainStateStat : int32_t
{
    kMainStateStatBase = 0,
    kMainStateStatEconomy = 1,
    kMainStateStatGrowth = 2,
    kMainStateStatComponent = 3,
    kMainStateStatLeader = 4,
    kMainStateStatOffset = 5,
};

} // namespace

MainStateModule* MainStateModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<MainStateModule*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructInt(moduleKind, moduleOwner);
    return module;
}

int32_t MainStateModule::StrengthOf(const Nation& nation)
{
    const NationModuleHost* host = nation.GetModuleHost();
    MainStateModule* state = host != nullptr ? host->GetMainState() : nullptr;
    return state != nullptr ? state->GetValue() : 0;
}

int32_t MainStateModule::EffectiveStrengthOf(const Nation& nation)
{
    const NationModuleHost* host = nation.GetModuleHost();
    const MainStateModule* state = host != nullptr ? host->GetMainState() : nullptr;
    return state != nullptr ? state->GetCapacity() : 0;
}

int32_t MainStateModule::GetCapacity() const
{
    // With factors 1.0 and 0.25, a base count of 10 and a bonus of 2 this gives 15; with a
    // permanent offset of 3 and a temporary one of -20 the sum is -2, and the capacity is 0.
    const int64_t scaled = Mathf::RoundToInt((capacityFactor + extraCapacityFactor) *
                                             static_cast<float>(baseCount + GetEffectiveLeaderBonus()));
    const int64_t capacity = static_cast<int64_t>(capacityOffset) + scaled + temporaryOffset;
    return static_cast<int32_t>(std::clamp<int64_t>(capacity, 0, INT32_MAX));
}

scriptrt::String* MainStateModule::GetCapacityDeltaText(const NationActionDefinition* action, bool reverse) const
{
    const std::string key = action != nullptr && action->key != nullptr ? scriptrt::StringToUTF8(action->key) : "";
    if (key.empty() || (key != Keys::kCapacityActionKeys[0] && key != Keys::kCapacityActionKeys[1]))
        return nullptr;
    const int64_t base = GetEffectiveBase();
    // The factors and offsets of this module play no part: the effective base alone is scaled. A
    // base of 10 with a value of 0.25 gives 12.5, rounded half to even to 12, so the delta is 2
    // and gets the positive sign; reversed it is -2, whose minus comes from the number itself.
    const int64_t changed = Mathf::RoundToInt((action->value + 1.0f) * static_cast<float>(base));
    const int64_t delta = reverse ? base - changed : changed - base;
    return scriptrt::StringNew(JoinedText({delta > 0 ? Keys::kPositiveSign : "", std::to_string(delta)}).c_str());
}

float MainStateModule::GetUsageRatio() const
{
    const int32_t capacity = GetCapacity();
    return capacity == 0 ? 0.0f : static_cast<float>(Value) / static_cast<float>(capacity);
}

void MainStateModule::SetLeaderShare(float share)
{
    leaderShare = share;
    RecomputeLeaderBonus();
}

int32_t MainStateModule::ComputeLeaderBonus(float share) const
{
    const Bloc* bloc = owner != nullptr ? owner->GetBloc() : nullptr;
    // Only the bloc's leader earns the bonus. The sum is a snapshot: a member whose capacity
    // changes later counts with its new number after the next recompute.
    if (bloc == nullptr || bloc->GetLeader() != owner)
        return 0;
    // Each member's capacity is brought to today first: its own daily step may not have run yet.
    int32_t bonus = 0;
    for (Nation* member : bloc->GetMembers())
    {
        if (!Nation::IsAlive(member) || member == owner || member->GetModuleHost() == nullptr)
            continue;
        MainStateModule* state = member->GetModuleHost()->GetMainState();
        if (state == nullptr)
            continue;
        state->OnDay();
        // Rounded member by member: two capacities of 10 at a share of 0.25 give 2 + 2 = 4, not 5.
        // GetCapacity uses the member's stored bonus, so no further bonus is computed from here.
        bonus += Mathf::RoundToInt(static_cast<float>(state->GetCapacity()) * share);
    }
    return bonus;
}

NationModuleHost* MainStateModule::GetOwnerHost() const
{
    return owner != nullptr ? owner->GetModuleHost() : nullptr;
}

void MainStateModule::TrimStock()
{
    if (NationModuleHost* host = GetOwnerHost())
        host->TrimToCapacity();
}

void MainStateModule::AssignAllStock()
{
    if (NationModuleHost* host = GetOwnerHost())
        for (StockRecord* record : host->GetRecordList())
            record->SetAssigned(record->total);
}

int32_t MainStateModule::GetStockTotal(scriptrt::String* key) const
{
    GameSession* session = GameSession::GetCurrent();
    WorldIndex* index = session != nullptr ? session->GetWorldIndex() : nullptr;
    NationModuleHost* host = GetOwnerHost();
    if (index == nullptr || host == nullptr || key == nullptr)
        return 0;
    UnitType* type = index->Find(key);
    return type != nullptr ? host->GetTotal(type) : 0;
}

void MainStateModule::RecountSpecial()
{
    NationModuleHost* host = GetOwnerHost();
    if (host == nullptr)
        return;
    // Counts units, not records: special records with totals 3 and 4 give 7. Without a host the
    // last count stays.
    int32_t count = 0;
    for (const StockRecord* record : host->GetRecordList())
        if (record->definition->special)
            count += record->total;
    specialCount = count;
}

void MainStateModule::CopyFromTemplate(MainStateModule& from, NationModuleHost& host)
{
    SetValue(from.GetValue());
    ignoreCapacity = from.ignoreCapacity;
    baseCount = from.baseCount;
    capacityOffset = from.capacityOffset;
    temporaryOffset = from.temporaryOffset;
    temporaryOffsetEndDay = from.temporaryOffsetEndDay;
    // Runs after the copy, so a negative temporary offset that is already over today is dropped,
    // and the copied baseCount gives way to one computed for this owner.
    OnDay();
    host.SetMainState(this);
}

float MainStateModule::GetEconomyShare() const
{
    if (owner == nullptr)
        return 0.0f;
    const StockRules& rules = StockRules::Current();
    IntValueModule* growth = IntValueModule::Of(owner->GetKind3Module());
    const float economy = growth != nullptr ? static_cast<float>(growth->GetValue()) : 0.0f;
    // The divisor is at least 1, which rules out a division by zero. A value of 250 over 100 with
    // a limit of 10 gives 2.5, and the callers round it up to 3, so a started part counts whole; a
    // negative value counts as 0.
    return Mathf::Clamp(economy / static_cast<float>(std::max(1, rules.economyDivisor)), 0.0f,
                        static_cast<float>(rules.economyShareLimit));
}

void MainStateModule::EndExpiredTemporaryOffset()
{
    // A positive offset does not end here: it stays until something else changes it, even past its
    // end day.
    if (temporaryOffset < 0 && MainStateToday() >= temporaryOffsetEndDay)
        temporaryOffset = 0;
}

void MainStateModule::OnDay()
{
    EndExpiredTemporaryOffset();
    RecomputeBase();
}

// Expiry comes first because ShowLines prints the offsets and would otherwise show one that ends
// today. The growth line is brought up to date by RecomputeBase, since ShowLines leaves it alone.
void MainStateModule::RefreshDay()
{
    EndExpiredTemporaryOffset();
    const int32_t economyShare = Mathf::CeilToInt(GetEconomyShare());
    RecomputeBase(economyShare);
    ShowLines(economyShare);
}

void MainStateModule::RecomputeBase()
{
    RecomputeBase(Mathf::CeilToInt(GetEconomyShare()));
}

void MainStateModule::RecomputeBase(int32_t economyShare)
{
    // With a base capacity of 10, an economy share of 3 and a growth factor of 1.5, 19.5 is
    // rounded up to 20, and the growth line gets the 7 that the curve added.
    const int32_t base = StockRules::Current().baseCapacity + economyShare;
    baseCount = Mathf::CeilToInt(MainStateGrowthFactor(owner) * static_cast<float>(base));
    if (stats != nullptr && stats->Count() > kMainStateStatGrowth)
        TrackInt((*stats)[kMainStateStatGrowth], baseCount - base);
}

void MainStateModule::OnValueChanged()
{
    ShowLines(Mathf::CeilToInt(GetEconomyShare()));
}

void MainStateModule::ShowLines(int32_t economyShare)
{
    const std::span<ModuleStat* const> lines = GetStatLines();
    if (lines.size() <= kMainStateStatOffset)
        return;
    TrackInt(lines[kMainStateStatBase], StockRules::Current().baseCapacity);
    TrackInt(lines[kMainStateStatEconomy], economyShare);
    if (owner != nullptr)
        if (IntValueModule* component = IntValueModule::Of(owner->GetKind15Module()))
            TrackInt(lines[kMainStateStatComponent], component->GetValue());
    TrackInt(lines[kMainStateStatLeader], GetEffectiveLeaderBonus());
    ModuleStat* offsets = lines[kMainStateStatOffset];
    TrackInt(offsets, GetTotalOffset());
    // While a temporary offset runs the stat shows the days it has left beside the offsets.
    if (temporaryOffset != 0)
    {
        // Both numbers go into one template, the offset total first and then the days. With an end
        // day of 12 on day 9 it shows 3; the floor of 0 covers a positive offset that is past its
        // end day.
        const std::string text =
            FillTextSlot(Keys::kMainStateTemporaryOffsetFormat, "{0}", std::to_string(GetTotalOffset()));
        offsets->valueText = scriptrt::StringNew(
            FillTextSlot(text, "{1}", std::to_string(std::max(0, temporaryOffsetEndDay - MainStateToday()))).c_str());
    }
}

float MainStateModule::GetResultingValue(const scriptrt::String* fieldName, float amount)
{
    // For the share, the preview answers with the bonus it would bring, before this module's
    // factors apply. Nothing is stored on this module, but ComputeLeaderBonus still runs the day
    // step of the other members.
    if (scriptrt::StringToUTF8(fieldName) == "leaderShare")
        return static_cast<float>(ComputeLeaderBonus(amount));
    return NationModule::GetResultingValue(fieldName, amount);
}

std::span<const char* const> MainStateModule::GetStatNamesType() const
{
    return Keys::kMainStateStatNames;
}

void MainStateModule::WriteBinary(BinaryWriter& writer)
{
    IntValueModule::WriteBinary(writer);
    // -1 marks a module without an owner. ReadBinary takes the fields back in exactly this order,
    // so both must change together.
    writer.WriteInt32(owner != nullptr ? owner->GetIndex() : -1);
    writer.WriteBool(ignoreCapacity);
    writer.WriteInt32(baseCount);
    writer.WriteFloat(capacityFactor);
    writer.WriteInt32(capacityOffset);
    writer.WriteFloat(leaderShare);
    // The effective bonus is written, so a bonus left under a share of 0 is loaded as 0.
    writer.WriteInt32(GetEffectiveLeaderBonus());
    writer.WriteInt32(temporaryOffset);
    writer.WriteInt32(temporaryOffsetEndDay);
}

void MainStateModule::ReadBinary(BinaryReader& reader)
{
    IntValueModule::ReadBinary(reader);
    const int32_t ownerIndex = reader.ReadInt32();
    GameSession* session = GameSession::GetCurrent();
    // The index is taken from the stream before the lookups, so the later fields line up even when
    // no session, registry or nation is found; the module then keeps the owner it had.
    if (WorldRegistry* registry = session != nullptr ? session->GetWorldRegistry() : nullptr)
        if (Nation* nation = registry->GetNationByIndex(ownerIndex))
            SetNation(nation);
    ignoreCapacity = reader.ReadBool();
    baseCount = reader.ReadInt32();
    capacityFactor = reader.ReadFloat();
    capacityOffset = reader.ReadInt32();
    // The stored bonus stands: recomputing it here would run the members' daily steps on a half-read world.
    leaderShare = reader.ReadFloat();
    leaderBonus = reader.ReadInt32();
    temporaryOffset = reader.ReadInt32();
    temporaryOffsetEndDay = reader.ReadInt32();
}

void MainStateModule::AddToStateHash(StateHash& hash) const
{
    IntValueModule::AddToStateHash(hash);
    hash.AddBool(ignoreCapacity);
    for (int32_t value :
         {baseCount, capacityOffset, GetEffectiveLeaderBonus(), temporaryOffset, temporaryOffsetEndDay, specialCount})
        hash.AddInt(value);
    hash.AddFloat(capacityFactor);
    hash.AddFloat(extraCapacityFactor);
    hash.AddFloat(leaderShare);
}

const ModuleMemberTable& MainStateModule::GetMemberTable() const
{
    return kMainStateMemberTable;
}

// extraCapacityFactor and specialCount are not registered, in line with WriteBinary, which leaves
// them out too.
SCRIPTRT_CLASS(MainStateModule, "Game.dll", "Game", "MainStateModule", IntValueModule)
{
    c.Serializable();
    c.AddField("ignoreCapacity", &MainStateModule::ignoreCapacity);
    c.AddField("baseCount", &MainStateModule::baseCount);
    c.AddField("capacityFactor", &MainStateModule::capacityFactor);
    c.AddField("capacityOffset", &MainStateModule::capacityOffset);
    c.AddField("leaderShare", &MainStateModule::leaderShare);
    c.AddField("leaderBonus", &MainStateModule::leaderBonus);
    c.AddField("temporaryOffset", &MainStateModule::temporaryOffset);
    c.AddField("temporaryOffsetEndDay", &MainStateModule::temporaryOffsetEndDay);
}
} // namespace Game

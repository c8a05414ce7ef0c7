/*
 * Turns a nation's budget value into income, adds what a bloc leader draws from its members, and
 * holds the commitments that reduce it to the free budget. The derived lines are worked out in one
 * place without being stored; a recalculation stores them and updates the stats, while saving and
 * the recalculated total use them and leave the live lines alone. Totals read the stored lines, so
 * a changed value, rate, item or army shows only after Recalculate. Host and action commitments
 * are running amounts that no recalculation rebuilds, and member contributions have their own
 * update. Summing those contributions recalculates the members' budgets too.
 */
#include "Game/Modules/BudgetModule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Positions in the module's stat list, whose names come from Keys::kBudgetStatNames; changing the
// order here without changing it there would put amounts under the wrong names.
enum BudgetStat : int32_t
{
    kBudgetStatIncome = 0,
    kBudgetStatLeaderShare = 1,
    kBudgetStatMembers = 2,
    kBudgetStatHost = 3,
    kBudgetStatItems = 4,
    kBudgetStatActions = 5,
    kBudgetStatArmy = 6,
};

// An unchecked cast, valid because the member table that uses it is handed out by
// BudgetModule::GetMemberTable.
BudgetModule& BudgetOf(NationModule& module)
{
    return static_cast<BudgetModule&>(module);
}

// The setters only write the field. A new fixedAmount counts in GetTotal at once, but a new rate
// or bonusRate has no effect on the total until Recalculate rebuilds baseIncome.
const ModuleMember kBudgetMembers[] = {
    {"rate", MemberType::Float, [](NationModule& m) { return MemberValue::Float(BudgetOf(m).rate); },
     [](NationModule& m, const MemberValue& v) { BudgetOf(m).rate = v.floatValue; }, kMemberPlain},
    {"bonusRate", MemberType::Float, [](NationModule& m) { return MemberValue::Float(BudgetOf(m).bonusRate); },
     [](NationModule& m, const MemberValue& v) { BudgetOf(m).bonusRate = v.floatValue; }, kMemberPlain},
    {"fixedAmount", MemberType::Int, [](NationModule& m) { return MemberValue::Int(BudgetOf(m).fixedAmount); },
     [](NationModule& m, const MemberValue& v) { BudgetOf(m).fixedAmount = v.intValue; }, kMemberPlain},
};
const ModuleMemberTable kBudgetMemberTable{kBudgetMembers, &IntValueModule::MemberTable()};

// Gives null while the module has no stats or too few of them. Only the upper bound is tested, so
// the index has to be one of the non-negative BudgetStat values.
ModuleStat* BudgetStatAt(const NationModule& module, int32_t index)
{
    return module.stats != nullptr && index < module.stats->Count() ? (*module.stats)[index] : nullptr;
}
} // namespace

// A result of 0 can mean either that there is no budget or that the budget is exactly used up.
int32_t BudgetModule::FreeOf(const Nation* nation)
{
    const NationStateSet* set = nation != nullptr ? nation->GetStateSet() : nullptr;
    const BudgetModule* budget = set != nullptr ? Of(set->GetBudget()) : nullptr;
    return budget != nullptr ? budget->GetFree() : 0;
}

BudgetModule* BudgetModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<BudgetModule*>(scriptrt::ObjectNew(StaticClass()));
    module->ConstructInt(moduleKind, moduleOwner);
    return module;
}

// The cost is rounded down, so a free budget of 10 covers a cost of 10.9 but not one of 11. A
// negative free budget fails even for an entry that costs 0.
bool BudgetModule::CanAfford(const KeyedEntry* entry) const
{
    return entry != nullptr && GetFree() >= VantoEngine::Mathf::FloorToInt(entry->GetCost(owner));
}

// Without a registry entry in the state set CanAfford gets null and the answer is false.
bool BudgetModule::CanAffordOwnEntry() const
{
    const NationStateSet* set = owner != nullptr ? owner->GetStateSet() : nullptr;
    return set != nullptr && CanAfford(set->GetRegistryEntry());
}

// Asks the bloc afresh, whereas GetLeaderShare returns the number stored by the last
// recalculation.
int32_t BudgetModule::ComputeLeaderShare() const
{
    const Bloc* bloc = GetLedBloc();
    return bloc != nullptr ? bloc->GetMemberIncomeShare() : 0;
}

// Const for the leader's module only: the members' stored lines and stats are rewritten on the
// way.
int32_t BudgetModule::SumMemberContributions(float memberShare) const
{
    const Bloc* bloc = GetLedBloc();
    if (bloc == nullptr)
        return 0;
    int64_t sum = 0;
    for (const Nation* member : bloc->GetMembers())
    {
        if (member == nullptr || member == owner || member->GetStateSet() == nullptr)
            continue;
        if (BudgetModule* budget = Of(member->GetStateSet()->GetBudget()))
        {
            // GetTotal reads stored lines, so without this step a member whose value has changed
            // would contribute from its old base income.
            budget->Recalculate();
            // Rounded per member, not on the sum: two members with a total of 202 each at a share
            // of 0.25 give 50 + 50 = 100, although a quarter of 404 is 101.
            sum += VantoEngine::Mathf::RoundToInt(static_cast<float>(budget->GetTotal()) * memberShare);
        }
    }
    return ClampToInt32(sum);
}

// The rate has to be stored first, because UpdateMemberContributions sums with the memberRate it
// finds.
void BudgetModule::SetMemberRate(float value)
{
    memberRate = value;
    UpdateMemberContributions();
}

const NationItemModule* BudgetModule::GetItems() const
{
    return owner != nullptr ? NationItemModule::Of(owner->GetItemModule()) : nullptr;
}

int32_t BudgetModule::SumActiveItemCosts() const
{
    return SumActiveItemCosts(GetItems());
}

int32_t BudgetModule::SumPendingItemCosts() const
{
    return SumPendingItemCosts(GetItems());
}

// Counts completed entries only; an item still being ordered is charged through the pending sum.
// The 64-bit sum is clamped at the end, so many large costs saturate instead of wrapping.
int32_t BudgetModule::SumActiveItemCosts(const NationItemModule* items) const
{
    if (items == nullptr)
        return 0;
    int64_t sum = 0;
    for (const NationItemEntry* entry : items->entries)
        if (entry != nullptr && entry->GetStatus() == NationItemEntry::kStatusCompleted)
            sum += entry->GetBudgetCost(owner);
    return ClampToInt32(sum);
}

int32_t BudgetModule::SumPendingItemCosts(const NationItemModule* items) const
{
    if (items == nullptr)
        return 0;
    int64_t sum = 0;
    for (size_t i = items->orders.size(); i-- > 0;)
    {
        const ItemOrder* order = items->orders[i];
        // The IsItemLike test also protects the cast below, which treats the order's entry as a
        // NationItemEntry without a check of its own.
        if (order == nullptr || order->entry == nullptr || !order->entry->IsItemLike() ||
            (order->GetState() != ItemOrderState::Preparing && order->GetState() != ItemOrderState::Active))
            continue;
        sum += static_cast<const NationItemEntry*>(order->entry)->GetBudgetCost(owner);
    }
    return ClampToInt32(sum);
}

// Leaves hostCommitted, actionCommitted and memberContributions as they are. Without an owner it
// returns early, so a saved copy keeps the lines it has read instead of having them replaced by
// zeros.
void BudgetModule::Recalculate()
{
    if (owner == nullptr)
        return;
    const RecalculatedLines lines = ComputeRecalculatedLines();
    baseIncome = lines.baseIncome;
    itemUpkeep = lines.itemUpkeep;
    leaderShare = lines.leaderShare;
    armyBudgetUse = lines.armyBudgetUse;
    ShowCommitments();
}

int32_t BudgetModule::GetRecalculatedTotal()
{
    // The lines go into a local and nothing is stored. The contributions in the sum are still the
    // stored ones, since no recalculation refreshes them.
    const RecalculatedLines lines = ComputeRecalculatedLines();
    return ClampToInt32(static_cast<int64_t>(fixedAmount) + VantoEngine::Mathf::FloorToInt(lines.baseIncome) +
                        lines.leaderShare + GetMemberContributions());
}

BudgetModule::RecalculatedLines BudgetModule::ComputeRecalculatedLines(bool fromRecalculatedMembers)
{
    RecalculatedLines lines;
    // Floored, not rounded: a rate of 1.0 with a bonusRate of 0.25 on a value of 10 gives 12.5,
    // stored as 12.
    lines.baseIncome = std::floor((rate + bonusRate) * static_cast<float>(GetValue()));
    const NationItemModule* items = GetItems();
    // Both sums are already clamped to 32 bits, but adding them can exceed that range again, hence
    // the wider addition and the second clamp.
    lines.itemUpkeep = ClampToInt32(static_cast<int64_t>(SumActiveItemCosts(items)) + SumPendingItemCosts(items));
    const Bloc* bloc = GetLedBloc();
    // The flag picks whether the members' totals are taken as stored or as their own recalculation
    // would give them; both ways give 0 to a nation that leads no bloc.
    lines.leaderShare = !fromRecalculatedMembers ? ComputeLeaderShare()
                        : bloc != nullptr        ? bloc->GetRecalculatedMemberIncomeShare()
                                                 : 0;
    const ArmyModule* army = owner != nullptr ? ArmyModule::Of(owner->GetKind24Module()) : nullptr;
    lines.armyBudgetUse = army != nullptr ? army->GetBudgetUse() : 0;
    return lines;
}

void BudgetModule::ApplyProvinceGrowth(const scriptrt::String* provinceName, float factor)
{
    const std::string text = provinceName != nullptr ? scriptrt::StringToUTF8(provinceName) : std::string();
    constexpr const char* kSpace = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    // A null, empty or blank name ends here, before any lookup.
    if (first == std::string::npos)
        return;
    const size_t last = text.find_last_not_of(kSpace);
    scriptrt::String* name = scriptrt::StringNew(text.substr(first, last - first + 1).c_str());
    const WorldRegistry* registry = GetSessionWorldRegistry();
    Nation* nation = registry != nullptr ? registry->FindProvinceOwner(name) : nullptr;
    Province* province = nation != nullptr ? nation->FindProvince(name) : nullptr;
    if (province == nullptr)
        return;
    // The province's level is its share of the budget's value: the totals and the budget follow.
    const int32_t level = province->GetLevel();
    // Growth is rounded on its own and then added: level 10 with factor 0.25 gains 2.5, rounded to
    // 2, and becomes 12. A level of 1 with the same factor stays at 1.
    province->SetLevel(
        ClampToInt32(static_cast<int64_t>(level) + VantoEngine::Mathf::RoundToInt(factor * static_cast<float>(level))));
    // Has to run before the budget's Recalculate, which would otherwise compute the base income
    // from the value before the growth.
    nation->RecomputeTotals();
    if (BudgetModule* budget = nation->GetStateSet() != nullptr ? Of(nation->GetStateSet()->GetBudget()) : nullptr)
        budget->Recalculate();
}

// A negative amount releases a commitment. The addition is done in 64 bits and clamped before it
// is stored.
void BudgetModule::AddHostCommitment(int64_t amount)
{
    SetHostCommitted(ClampToInt32(hostCommitted + amount));
}

void BudgetModule::SetHostCommitted(int32_t committed)
{
    hostCommitted = committed;
    // Converted to float before the negation, because negating the smallest int32_t as an integer
    // would overflow.
    TrackFloat(BudgetStatAt(*this, kBudgetStatHost), -static_cast<float>(hostCommitted));
}

void BudgetModule::AddActionCommitment(int64_t amount)
{
    actionCommitted = ClampToInt32(actionCommitted + amount);
    TrackFloat(BudgetStatAt(*this, kBudgetStatActions), -static_cast<float>(actionCommitted));
}

// Holds only until the next Recalculate, which takes the army module's own GetBudgetUse again.
void BudgetModule::SetArmyBudgetUse(int32_t use)
{
    armyBudgetUse = use;
    TrackFloat(BudgetStatAt(*this, kBudgetStatArmy), -static_cast<float>(armyBudgetUse));
}

// The leader share and the contributions go through their getters, so the stats show 0 where
// GetTotal counts 0, even if a stored number remains.
void BudgetModule::ShowCommitments()
{
    const std::span<ModuleStat* const> lines = GetStatLines();
    const auto line = [lines](int32_t index)
    { return static_cast<size_t>(index) < lines.size() ? lines[static_cast<size_t>(index)] : nullptr; };
    TrackFloat(line(kBudgetStatIncome), baseIncome);
    TrackFloat(line(kBudgetStatLeaderShare), static_cast<float>(GetLeaderShare()));
    TrackFloat(line(kBudgetStatMembers), static_cast<float>(GetMemberContributions()));
    TrackFloat(line(kBudgetStatItems), -static_cast<float>(itemUpkeep));
    TrackFloat(line(kBudgetStatActions), -static_cast<float>(actionCommitted));
    TrackFloat(line(kBudgetStatArmy), -static_cast<float>(armyBudgetUse));
    TrackFloat(line(kBudgetStatHost), -static_cast<float>(hostCommitted));
}

float BudgetModule::GetResultingValue(const scriptrt::String* fieldName, float amount)
{
    // For this field the amount is a candidate member rate, and the result is what the
    // contributions would be at that rate. memberRate and memberContributions stay unchanged,
    // though the members' budgets are recalculated.
    if (scriptrt::StringToUTF8(fieldName) == Keys::kMemberContributionsFieldName)
        return static_cast<float>(SumMemberContributions(amount));
    return NationModule::GetResultingValue(fieldName, amount);
}

// The contributions are derived from the members, and the next UpdateMemberContributions would
// overwrite a value set by an action.
bool BudgetModule::IsAvailable(const NationActionDefinition* definition)
{
    return !NamesField(definition, Keys::kMemberContributionsFieldName);
}

std::span<const char* const> BudgetModule::GetStatNamesType() const
{
    return Keys::kBudgetStatNames;
}

void BudgetModule::WriteBinary(BinaryWriter& writer)
{
    IntValueModule::WriteBinary(writer);
    // A load recalculates these lines once the nations are back, so a nation's module writes them as that
    // recalculation gives them (a leader's share over its members' lines as written): saving again after
    // a load writes the same bytes, while the live lines keep waiting for the next day. A saved copy has
    // no nation to ask: it passes on what it read.
    const RecalculatedLines lines = owner != nullptr
                                        ? ComputeRecalculatedLines(true)
                                        : RecalculatedLines{baseIncome, itemUpkeep, leaderShare, armyBudgetUse};
    writer.WriteFloat(rate);
    writer.WriteInt32(hostCommitted);
    writer.WriteInt32(lines.itemUpkeep);
    writer.WriteInt32(lines.armyBudgetUse);
    writer.WriteInt32(actionCommitted);
    writer.WriteInt32(lines.leaderShare);
    writer.WriteFloat(memberRate);
    // Written through the getter, so contributions hidden by a memberRate of 0 are saved as 0.
    writer.WriteInt32(GetMemberContributions());
    writer.WriteFloat(lines.baseIncome);
}

// Reads in exactly the order WriteBinary uses, base class first; the values carry no names, so a
// field moved on one side alone would shift those after it.
void BudgetModule::ReadBinary(BinaryReader& reader)
{
    IntValueModule::ReadBinary(reader);
    rate = reader.ReadFloat();
    hostCommitted = reader.ReadInt32();
    itemUpkeep = reader.ReadInt32();
    armyBudgetUse = reader.ReadInt32();
    actionCommitted = reader.ReadInt32();
    leaderShare = reader.ReadInt32();
    memberRate = reader.ReadFloat();
    memberContributions = reader.ReadInt32();
    baseIncome = reader.ReadFloat();
    ShowCommitments();
}

// Hashes the stored fields and not the getters, so two modules with a memberRate of 0 but
// different leftover contributions hash differently although their totals agree.
void BudgetModule::AddToStateHash(StateHash& hash) const
{
    IntValueModule::AddToStateHash(hash);
    hash.AddFloat(rate);
    hash.AddFloat(bonusRate);
    hash.AddInt(fixedAmount);
    hash.AddInt(hostCommitted);
    hash.AddInt(itemUpkeep);
    hash.AddInt(armyBudgetUse);
    hash.AddInt(actionCommitted);
    hash.AddInt(leaderShare);
    hash.AddFloat(memberRate);
    hash.AddInt(memberContributions);
    hash.AddFloat(baseIncome);
}

const ModuleMemberTable& BudgetModule::GetMemberTable() const
{
    return kBudgetMemberTable;
}

// Registers all eleven data fields under their C++ names, including bonusRate and fixedAmount,
// which the member table also exposes.
SCRIPTRT_CLASS(BudgetModule, "Game.dll", "Game", "BudgetModule", IntValueModule)
{
    c.Serializable();
    c.AddField("rate", &BudgetModule::rate);
    c.AddField("bonusRate", &BudgetModule::bonusRate);
    c.AddField("fixedAmount", &BudgetModule::fixedAmount);
    c.AddField("hostCommitted", &BudgetModule::hostCommitted);
    c.AddField("itemUpkeep", &BudgetModule::itemUpkeep);
    c.AddField("armyBudgetUse", &BudgetModule::armyBudgetUse);
    c.AddField("actionCommitted", &BudgetModule::actionCommitted);
    c.AddField("leaderShare", &BudgetModule::leaderShare);
    c.AddField("memberRate", &BudgetModule::memberRate);
    c.AddField("memberContributions", &BudgetModule::memberContributions);
    c.AddField("baseIncome", &BudgetModule::baseIncome);
}
} // namespace Game

/*
 * Turns a planned composition into a list of differences between wanted and held units, and
 * removes what is held above it. The demand walk takes each stock record of the nation, finds the
 * share for its key and compares the share of the target with units owned and on order; derived
 * planners set the target beforehand and then order or disband from the result. Two memos speed
 * this up: key resolutions, tied to the session's index and its build count, and shares per record
 * position, tied to the weights list. Each is checked against its source before use and emptied
 * when that has changed.
 */
#include "Game/Rules/Computer/UnitPlanner.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Each link from nation to host to main state may be missing, and then the capacity is 0. Bloc
// sums rely on this for null members.
int32_t PlannerCapacityOf(const Nation* nation)
{
    const NationModuleHost* host = nation != nullptr ? nation->GetModuleHost() : nullptr;
    const MainStateModule* main = host != nullptr ? host->GetMainState() : nullptr;
    return main != nullptr ? main->GetCapacity() : 0;
}

int32_t PlannerValueOf(IntValueModule* module)
{
    return module != nullptr ? module->GetValue() : 0;
}

// The units of the type on order, summed in placing order as the host's pending map sums them: most
// days no order is pending, and the map would be built for every computer nation every day.
int32_t PlannerPendingOf(const GameList<StockOrder*>& orders, const UnitType* type)
{
    // Types are matched by pointer, not by key text. Orders of 2 and 3 for the type give 5. The
    // list must hold no null orders.
    int32_t sum = 0;
    for (const StockOrder* order : orders)
        if (order->definition == type)
            sum += order->count;
    return sum;
}
} // namespace

UnitShare* UnitShare::New(scriptrt::String* key, float share)
{
    auto* entry = static_cast<UnitShare*>(scriptrt::ObjectNew(StaticClass()));
    entry->key = key;
    entry->share = share;
    return entry;
}

void UnitPlanner::InitLists(const GameList<scriptrt::String*>& keys)
{
    // Read before anything is added. Tested inside the loop, it would turn false after the first
    // key, and the remaining keys would get no reserve entry.
    const bool reservesEmpty = reserveCounts == nullptr || reserveCounts->Count() == 0;
    if (weights == nullptr)
        weights = scriptrt::List<UnitShare*>::New();
    if (counts == nullptr)
        counts = scriptrt::List<UnitCount*>::New();
    if (reserveCounts == nullptr)
        reserveCounts = scriptrt::List<UnitCount*>::New();
    // Generic, so that it serves both the share list and the count lists. Keys are compared by
    // text, and null entries are passed over.
    const auto has = [](auto* list, const scriptrt::String* key)
    {
        for (int32_t i = 0; i < list->Count(); ++i)
            if ((*list)[i] != nullptr && scriptrt::StringEquals((*list)[i]->key, key))
                return true;
        return false;
    };
    for (scriptrt::String* key : keys)
    {
        // Entries already present keep their numbers, so a repeated call or a duplicate key adds
        // nothing.
        if (!has(weights, key))
            weights->Add(UnitShare::New(key, 0.0f));
        if (!has(counts, key))
            counts->Add(UnitCount::New(key, 0));
        if (reservesEmpty && !has(reserveCounts, key))
            reserveCounts->Add(UnitCount::New(key, 0));
    }
}

NationModuleHost* UnitPlanner::GetHost() const
{
    const Nation* nation = GetNation();
    return nation != nullptr ? nation->GetModuleHost() : nullptr;
}

int32_t UnitPlanner::GetClampedCapacity(bool bloc) const
{
    const Nation* nation = GetNation();
    int64_t size = PlannerCapacityOf(nation);
    if (bloc && nation != nullptr && nation->GetBloc() != nullptr)
    {
        // The member sum replaces the nation's own capacity instead of adding to it. It is kept in
        // 64 bits so that many large members cannot overflow before the clamp.
        size = 0;
        for (const Nation* member : nation->GetBloc()->GetMembers())
            size += PlannerCapacityOf(member);
    }
    // The upper bound is raised to at least 0 because std::clamp needs ordered bounds. With
    // maxCapacity 100, a sum of 140 becomes 100; the limit holds for the whole bloc, not for each
    // member.
    return static_cast<int32_t>(std::clamp<int64_t>(size, 0, std::max(maxCapacity, 0)));
}

int32_t UnitPlanner::GetArmyValue(bool bloc) const
{
    const Nation* nation = GetNation();
    if (nation == nullptr)
        return 0;
    // A nation outside a bloc answers with its own strength, even when the bloc was asked for.
    if (!bloc || nation->GetBloc() == nullptr)
        return MainStateModule::StrengthOf(*nation);
    int64_t sum = 0;
    for (const Nation* member : nation->GetBloc()->GetMembers())
        if (member != nullptr)
            sum += MainStateModule::StrengthOf(*member);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
}

int32_t UnitPlanner::GetMoney() const
{
    const Nation* nation = GetNation();
    return nation != nullptr && nation->GetStateSet() != nullptr
               ? PlannerValueOf(IntValueModule::Of(nation->GetStateSet()->GetTreasury()))
               : 0;
}

int32_t UnitPlanner::GetActionPoints() const
{
    const Nation* nation = GetNation();
    return nation != nullptr ? PlannerValueOf(IntValueModule::Of(nation->GetPrimaryModule())) : 0;
}

bool UnitPlanner::CanBuild(const UnitType& type) const
{
    // Types without a needed item pass before the nation is looked at; for the others a missing
    // nation or item module means no.
    if (!type.itemNeeded)
        return true;
    const Nation* nation = GetNation();
    const NationItemModule* items = nation != nullptr ? NationItemModule::Of(nation->GetItemModule()) : nullptr;
    return items != nullptr && items->IsCompleted(type.itemKey);
}

const WorldIndex* UnitPlanner::GetRememberedIndex() const
{
    const GameSession* session = GameSession::GetCurrent();
    const WorldIndex* index = session != nullptr ? session->GetWorldIndex() : nullptr;
    // Both tests are needed: the pointer tells another index apart, and the build count tells when
    // the same index was built again.
    return index != nullptr && index == resolvedIndex && index->GetBuildCount() == resolvedBuild ? index : nullptr;
}

UnitType* UnitPlanner::ResolveType(const NationModuleHost& host, scriptrt::String* key)
{
    return ResolveRemembered(host, key, GetRememberedIndex());
}

// A stored null is an answer too: the key then returns null without asking the host again.
UnitType* UnitPlanner::ResolveRemembered(const NationModuleHost& host, scriptrt::String* key,
                                         const WorldIndex* remembered)
{
    // A key remembered for the index as it stands: asked for each demand entry, every day.
    if (remembered != nullptr && key != nullptr)
        if (UnitType* const* known = resolvedTypes.Find(key))
            return *known;
    return ResolveTypeAfresh(host, key);
}

UnitType* UnitPlanner::ResolveTypeAfresh(const NationModuleHost& host, scriptrt::String* key)
{
    const GameSession* session = GameSession::GetCurrent();
    const WorldIndex* index = session != nullptr ? session->GetWorldIndex() : nullptr;
    // Without an index the host searches its own records, which change with it.
    if (index == nullptr || key == nullptr)
        return host.ResolveKey(key);
    // Emptied before the new answer is stored, so that the memo never mixes results from two
    // builds. With the new pointer and count noted, GetRememberedIndex accepts the memo again.
    if (index != resolvedIndex || index->GetBuildCount() != resolvedBuild)
    {
        resolvedTypes.Clear();
        resolvedIndex = index;
        resolvedBuild = index->GetBuildCount();
    }
    UnitType* type = host.ResolveKey(key);
    resolvedTypes.Set(key, type);
    return type;
}

// Returns the definition held by the host's record, so a key that resolves to a type without a
// record still counts as unknown. The flag covers the whole planner: after one warning, other
// unknown keys stay silent.
UnitType* UnitPlanner::FindType(scriptrt::String* key)
{
    const NationModuleHost* host = GetHost();
    const StockRecord* record = host != nullptr ? host->FindItem(ResolveType(*host, key)) : nullptr;
    if (record != nullptr)
        return record->definition;
    if (!loggedUnknownKey)
    {
        loggedUnknownKey = true;
        GameLog::Warning(std::string(Keys::kPlannerUnknownUnitText) + scriptrt::StringToUTF8(key));
    }
    return nullptr;
}

// If the resolution no longer gives the entry's type, the full search decides. A null `remembered`
// costs only a fresh resolution, not a wrong answer.
UnitType* UnitPlanner::FindType(const NationModuleHost& host, const UnitDemand& entry, const WorldIndex* remembered)
{
    if (entry.type != nullptr && ResolveRemembered(host, entry.key, remembered) == entry.type)
        return entry.type;
    return FindType(entry.key);
}

const UnitShare* UnitPlanner::FindShare(const scriptrt::String* key) const
{
    // The first entry with the key's text wins; later duplicates have no effect.
    for (int32_t i = 0; weights != nullptr && i < weights->Count(); ++i)
        if (const UnitShare* share = (*weights)[i]; share != nullptr && scriptrt::StringEquals(share->key, key))
            return share;
    return nullptr;
}

bool UnitPlanner::WeightsUnchanged() const
{
    // The list object and its length are compared first, so the loop below can index the list by
    // the remembered positions without running past its end.
    if (weights != knownWeightsList || (weights != nullptr ? weights->Count() : 0) != std::ssize(knownWeights))
        return false;
    for (size_t i = 0; i < knownWeights.size(); ++i)
    {
        // Entries and keys are compared by pointer. An edited share number goes unnoticed here
        // without harm, since the memo keeps the entry and AddDemand reads its number afresh.
        const UnitShare* share = (*weights)[static_cast<int32_t>(i)];
        if (share != knownWeights[i].share || (share != nullptr ? share->key : nullptr) != knownWeights[i].key)
            return false;
    }
    return true;
}

const UnitShare* UnitPlanner::FindRecordShare(size_t position, const scriptrt::String* key)
{
    // The key is checked as well as the position, because the record at a position can change. The
    // found flag separates a remembered "no share" from a slot not yet filled.
    if (position < recordShares.size())
        if (const KnownShare& known = recordShares[position]; known.found && known.key == key)
            return known.share;
    return FindRecordShareAfresh(position, key);
}

const UnitShare* UnitPlanner::FindRecordShareAfresh(size_t position, const scriptrt::String* key)
{
    // Slots added below the position keep found false, so they are looked up when their turn
    // comes.
    if (position >= recordShares.size())
        recordShares.resize(position + 1);
    KnownShare& known = recordShares[position];
    known = {true, key, FindShare(key)};
    return known.share;
}

void UnitPlanner::AddDemand(const StockRecord& record, int32_t ordered, const UnitShare* share)
{
    // A type without a share is outside the plan: it gets no entry, and so DisbandSurplus leaves
    // it alone.
    if (share == nullptr)
        return;
    // Rounded down: share 0.25 of a target of 23 is 5.75, so 5 are wanted. With 3 owned and 1 on
    // order the entry says 1 missing; with 5 held in all there is no entry.
    const int32_t wanted = std::max(0, FloorToInt32(static_cast<double>(share->share) * target));
    const int64_t have = static_cast<int64_t>(ordered) + record.total;
    if (have != wanted)
        demand.push_back({record.definition->key,
                          static_cast<int32_t>(std::clamp<int64_t>(wanted - have, INT32_MIN, INT32_MAX)), 0, wanted, 0,
                          record.definition});
}

GameList<UnitDemand>& UnitPlanner::ComputeDemand()
{
    // The returned list is the member itself, refilled by each call, so a caller who needs the old
    // entries must copy them.
    demand.clear();
    const NationModuleHost* host = GetHost();
    if (host == nullptr)
        return demand;
    // Must come before the record walk, which would otherwise take shares remembered for the old
    // weights.
    if (!WeightsUnchanged())
    {
        knownWeightsList = weights;
        knownWeights.clear();
        for (int32_t i = 0; weights != nullptr && i < weights->Count(); ++i)
        {
            const UnitShare* share = (*weights)[i];
            knownWeights.push_back({share, share != nullptr ? share->key : nullptr});
        }
        recordShares.clear();
    }
    const GameList<StockOrder*>& orders = host->GetOrders();
    const GameList<StockRecord*>& records = host->GetRecordList();
    for (size_t i = 0; i < records.size(); ++i)
    {
        const StockRecord* record = records[i];
        if (record == nullptr || record->definition == nullptr)
            continue;
        // The position counts skipped records too, so it stays the record's own place in the
        // host's list, as the share memo needs.
        AddDemand(*record, PlannerPendingOf(orders, record->definition), FindRecordShare(i, record->definition->key));
    }
    // An insertion sort, stable as the library's: the list holds a few unit types, and the library's
    // stable sort allocates a buffer on every call (each computer nation, every day).
    for (size_t i = 1; i < demand.size(); ++i)
    {
        // An entry already after every one before it stays where it is, unmoved and uncopied.
        if (!CompareDemand(demand[i], demand[i - 1]))
            continue;
        // Copied out first, since the shifting below overwrites its slot. Sort values 2, 2, 1
        // become 1, 2, 2; the strict comparison stops at equals and keeps their order.
        const UnitDemand entry = demand[i];
        size_t at = i;
        for (; at > 0 && CompareDemand(entry, demand[at - 1]); --at)
            demand[at] = demand[at - 1];
        demand[at] = entry;
    }
    return demand;
}

void UnitPlanner::DisbandSurplus()
{
    NationModuleHost* host = GetHost();
    if (host == nullptr)
        return;
    // A copy: each disband changes the host's records, not the demand just computed.
    const GameList<UnitDemand> entries = ComputeDemand();
    for (const UnitDemand& entry : entries)
    {
        // The remembered index is read again for each entry, because a removal in the step before
        // may have changed what it depends on.
        UnitType* type = FindType(*host, entry, GetRememberedIndex());
        const int32_t stock = type != nullptr ? host->GetTotal(type) : 0;
        // Only owned units count here, not those on order. With 5 wanted and 8 owned, 3 go; with 3
        // owned and 4 on order the entry shows a surplus of 2, yet nothing is removed.
        if (type != nullptr && entry.wanted < stock)
            host->RemoveStock(type, stock - entry.wanted);
    }
}

SCRIPTRT_CLASS(UnitShare, "Game.dll", "Game", "UnitShare", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &UnitShare::key);
    c.AddField("share", &UnitShare::share);
}
// Only the planner's settings are registered; the target, the demand and the memos are worked out
// while it runs.
SCRIPTRT_CLASS(UnitPlanner, "Game.dll", "Game", "UnitPlanner", NationRule)
{
    c.AddField("maxCapacity", &UnitPlanner::maxCapacity);
    c.AddField("weights", &UnitPlanner::weights);
    c.AddField("counts", &UnitPlanner::counts);
    c.AddField("reserveCounts", &UnitPlanner::reserveCounts);
}
} // namespace Game

/*
 * Keeps a nation's stock of units: a record for each unit type, a queue of orders, and running
 * sums that live in other modules (headcount and capacity in the main module, upkeep in the price
 * module, committed budget in the budget module). An order is checked, paid and queued by
 * PlaceOrder, then turned into stock by ProcessDay on its ready day. Cancelled orders go to
 * finishedOrders and stay in the queue until ProcessDay sweeps them out. AddStock,
 * RemoveFromRecord and LoseStock change a record together with the sums, so code that writes a
 * total directly must have the sums rebuilt afterwards, as loading does through RecountAfterRead.
 */
#include "Game/Modules/NationModuleHost.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Modules/DriftComponentC.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/PriceModule.h"
#include "Game/Modules/StockRules.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Modules/NationModuleRegistry.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::Mathf;

// Bounds the passes in ReduceCapacity: a pass can remove nothing, for instance when the fraction
// is 0 or the stock left is all special, and the excess would then never reach 0.
constexpr int32_t kStockMaxPasses = 100;
// Bounds the one-by-one removals that end TrimToCapacity, where a turn that falls on an empty
// record removes nothing but still counts.
constexpr int32_t kStockMaxSingleRemovals = 100;

// The current day, or 0 when no clock is alive, so orders can be made and measured without a
// running session.
int32_t StockToday()
{
    GameClock* clock = TimeGroup::GetClock();
    return VantoEngine::IsAlive(clock) ? clock->GetDay() : 0;
}

// ceiling(total x fraction) within 0..limit; a fraction that is not a number removes nothing.
int32_t StockShare(int32_t total, float fraction, int32_t limit)
{
    // The product in float, as the rules are written for: 10 x 0.9 is 9 there, not 8.99999976.
    const double share = std::ceil(static_cast<double>(static_cast<float>(total) * fraction));
    // A NaN passes through clamp unchanged, since its comparisons are all false, and converting it
    // to an integer is undefined; it has to be caught first.
    if (std::isnan(share))
        return 0;
    // Clamped while still a double, so that a huge or infinite share is in range before the cast.
    // With a total of 10, a fraction of 0.25 gives 2.5 and so 3; a fraction of 2 gives 20, cut to
    // the limit.
    return static_cast<int32_t>(std::clamp(share, 0.0, static_cast<double>(std::max(0, limit))));
}

IntValueModule* StockTreasury(const Nation* nation)
{
    return nation != nullptr && nation->GetStateSet() != nullptr
               ? IntValueModule::Of(nation->GetStateSet()->GetTreasury())
               : nullptr;
}

BudgetModule* StockBudget(const Nation* nation)
{
    return nation != nullptr && nation->GetStateSet() != nullptr ? BudgetModule::Of(nation->GetStateSet()->GetBudget())
                                                                 : nullptr;
}

IntValueModule* StockPrimary(const Nation* nation)
{
    return nation != nullptr ? IntValueModule::Of(nation->GetPrimaryModule()) : nullptr;
}

// A missing module counts as 0, so a nation without a treasury or primary module can pay for
// nothing that has a cost.
int32_t StockValueOf(IntValueModule* module)
{
    return module != nullptr ? module->GetValue() : 0;
}

// Pays in or, with a negative amount, takes out. The 64-bit amount makes the sum 64-bit too, and
// it saturates at the int range instead of wrapping. An amount of 0 does not call SetValue at all.
void StockAddTo(IntValueModule* module, int64_t amount)
{
    if (module != nullptr && amount != 0)
        module->SetValue(ClampToInt32(module->GetValue() + amount));
}

// Prefers the template's version of the module; without templates the registry builds one of the
// same kind.
NationModule* StockCreateModule(int32_t kind, Nation* nation, const NationModuleTemplates* templates)
{
    return templates != nullptr ? templates->CreateModuleFromTemplate(kind, nation, 0)
                                : NationModuleRegistry::CreateModule(kind, nation, 0);
}

// The player's notice that an order was delivered.
void StockNotifyReady(const UnitType& type, int32_t count)
{
    GameSession* session = GameSession::GetCurrent();
    NotificationManager* notifications = session != nullptr ? session->GetNotifications() : nullptr;
    if (!VantoEngine::IsAlive(notifications))
        return;
    TextTable* texts = TextTable::GetInstance();
    scriptrt::String* key = scriptrt::StringNew(Keys::kStockReadyTextKey);
    // Without a text table the key itself serves as the format, so the notice still has some text.
    scriptrt::String* format = VantoEngine::IsAlive(texts) ? texts->Get(key) : key;
    const std::string text =
        FillTextSlot(FillTextSlot(scriptrt::StringToUTF8(format), "{0}", scriptrt::StringToUTF8(type.displayName)),
                     "{1}", std::to_string(count));
    // Keeps its default value when there is no live clock to take the date from.
    NotificationDate today;
    if (GameClock* clock = session->GetClock(); VantoEngine::IsAlive(clock))
        today = {clock->GetDayOfMonth(), clock->GetMonth(), clock->GetYear()};
    // The title is the filled text: the report's line formats its title with the payloads, and the unit type
    // is no text ("{1} {0}" showed its class name).
    scriptrt::String* filled = scriptrt::StringNew(text.c_str());
    notifications->Post(DatedNotification::New(filled, const_cast<UnitType*>(&type), filled, today));
}

// A read count that the bytes left cannot hold (each entry takes at least `entryBytes`) fails the read.
bool StockCountFits(BinaryReader& reader, int32_t count, size_t entryBytes)
{
    // Dividing the bytes left, instead of multiplying the count, cannot overflow on a huge count.
    // With 30 bytes left and entries of at least 14, a count of 2 passes and 3 fails. The negative
    // test must come first, because the cast would turn a negative count into a very large one.
    if (count < 0 || static_cast<size_t>(count) > reader.Remaining() / entryBytes)
    {
        reader.MarkFailed();
        return false;
    }
    return !reader.Failed();
}

UnitType* StockResolve(const WorldIndex* index, scriptrt::String* key)
{
    return index != nullptr && key != nullptr ? index->Find(key) : nullptr;
}

// Through the index; without one, among the unit types the host has records of.
UnitType* StockResolveFor(const NationModuleHost& host, const WorldIndex* index, scriptrt::String* key)
{
    if (index != nullptr || key == nullptr)
        return StockResolve(index, key);
    // The fallback compares key texts, so it finds a type only if this host already has a record
    // of it.
    for (const auto& [type, record] : host.GetRecords())
        if (scriptrt::StringEquals(type->key, key))
            return type;
    return nullptr;
}
} // namespace

// ---- StockRecord ----

StockRecord* StockRecord::New(NationModuleHost* host, UnitType* definition, const WorldIndex* index)
{
    // The definition must not be null. Components are taken from the definition's list if their
    // count is positive and their key resolves; without an index none resolves, and the record
    // starts with an empty component list.
    auto* record = static_cast<StockRecord*>(scriptrt::ObjectNew(StaticClass()));
    record->host = host;
    record->definition = definition;
    if (definition->components != nullptr)
        for (int32_t i = 0; i < definition->components->Count(); ++i)
            if (const UnitCount* entry = (*definition->components)[i]; entry != nullptr && entry->count > 0)
                if (UnitType* component = StockResolve(index, entry->key))
                    record->components.push_back({component, entry->count});
    return record;
}

void StockRecord::SetAssigned(int32_t count)
{
    assigned = std::max(0, count);
}

// Stores the total, never below 0, and commits the budget for the difference. Going from 3 to 5
// units with a requirement of 2 commits 4 more; going from 5 to 0 releases 10. It does not touch
// the headcount, the upkeep or the assigned count, which the caller has to move.
void StockRecord::SetTotal(int32_t count)
{
    const int32_t stored = std::max(0, count);
    // The old total is needed for the difference, so the commit comes before the new total is
    // stored.
    if (host != nullptr)
        host->CommitBudget((static_cast<int64_t>(stored) - total) * definition->budgetRequirement);
    total = stored;
}

int32_t StockRecord::GetComponentCount(UnitType* component) const
{
    const int32_t* count = componentCounts.Find(component);
    return count != nullptr ? *count : 0;
}

int32_t StockRecord::GetBonusAgainst(UnitType* other) const
{
    const int32_t* bonusValue = other != nullptr ? bonusAgainst.Find(other) : nullptr;
    return bonusValue != nullptr ? *bonusValue : 0;
}

// Adds to the count already noted for the component, starting from 0 when there is none, and
// saturates at the int range. A negative count subtracts and may take the sum below 0.
void StockRecord::AddComponentCount(UnitType* component, int32_t count)
{
    componentCounts.Set(component, ClampToInt32(static_cast<int64_t>(GetComponentCount(component)) + count));
}

// ---- StockOrder ----

StockOrder* StockOrder::New(UnitType* definition, int32_t count, int32_t startDay, int32_t readyDay)
{
    auto* order = static_cast<StockOrder*>(scriptrt::ObjectNew(StaticClass()));
    order->definition = definition;
    order->count = count;
    order->startDay = startDay;
    order->readyDay = readyDay;
    return order;
}

// The share of the build time that has passed: started on day 10 and ready on day 14, an order is
// at 0.5 on day 12. The result is not limited to 0..1; it passes 1 after the ready day.
float StockOrder::GetProgress() const
{
    // An order that starts and is ready on the same day would divide by zero. It reports 0 here,
    // and ProcessDay still delivers it because it compares days and not progress.
    if (startDay == readyDay)
        return 0.0f;
    // In 64 bits: saved days may lie anywhere in the int range.
    return static_cast<float>(static_cast<int64_t>(StockToday()) - startDay) /
           static_cast<float>(static_cast<int64_t>(readyDay) - startDay);
}

// Latches: once progress has reached 1, or CancelOrderAtRatio has set the flag, the order stays
// completed whatever the clock says later. Because asking can change the order, this method is not
// const.
bool StockOrder::IsCompleted()
{
    if (GetProgress() >= 1.0f)
        completed = true;
    return completed;
}

// 0 on the ready day and negative after it.
int32_t StockOrder::GetDaysLeft() const
{
    return readyDay - StockToday();
}

// ---- Construction ----

NationModuleHost* NationModuleHost::New()
{
    return static_cast<NationModuleHost*>(scriptrt::ObjectNew(StaticClass()));
}

// Builds a host with a record for each unit type of the database, and its two modules. Without a
// database it starts with no records, and without a session the records have no components,
// because their keys cannot be resolved.
NationModuleHost* NationModuleHost::New(Nation* nation, const DefinitionDatabase* database,
                                        const NationModuleTemplates* templates)
{
    NationModuleHost* host = New();
    host->nation = nation;
    GameSession* session = GameSession::GetCurrent();
    const WorldIndex* index = session != nullptr ? session->GetWorldIndex() : nullptr;
    if (database != nullptr && database->unitTypes != nullptr)
        for (int32_t i = 0; i < database->unitTypes->Count(); ++i)
            if (UnitType* type = (*database->unitTypes)[i]; type != nullptr && !host->records.Contains(type))
            {
                StockRecord* record = StockRecord::New(host, type, index);
                host->records.Set(type, record);
                host->recordList.push_back(record);
            }
    host->mainModule = MainStateModule::Of(StockCreateModule(MainStateModule::kKind, nation, templates));
    host->priceModule = PriceModule::Of(StockCreateModule(PriceModule::kKind, nation, templates));
    // A template of another class for either kind is refused here, not at the first use.
    host->Main();
    host->Prices();
    return host;
}

// The price the nation pays now. Without a nation, a host or a price module it falls back to the
// type's base price, so screens can show a price for a type nobody stocks.
int32_t NationModuleHost::GetPrice(const UnitType& type, const Nation* nation)
{
    const NationModuleHost* host = nation != nullptr ? nation->GetModuleHost() : nullptr;
    if (host == nullptr || host->priceModule == nullptr)
        return type.basePrice;
    return host->priceModule->GetPrice(type);
}

// ---- Budget ----

void NationModuleHost::CommitBudget(int64_t amount)
{
    if (BudgetModule* budget = StockBudget(nation))
        budget->AddHostCommitment(amount);
}

int32_t NationModuleHost::GetBudgetCommitted() const
{
    const BudgetModule* budget = StockBudget(nation);
    return budget != nullptr ? budget->hostCommitted : 0;
}

// Without a budget module this is 0, so PlaceOrder refuses a type that has a positive requirement.
int32_t NationModuleHost::GetFreeBudget() const
{
    const BudgetModule* budget = StockBudget(nation);
    return budget != nullptr ? budget->GetFree() : 0;
}

// Keeps the main module's count of special units in step with stock changes; a negative count
// removes. The sum is taken in 64 bits and saturated.
void NationModuleHost::AddSpecial(int64_t count)
{
    MainStateModule& main = Main();
    main.specialCount = ClampToInt32(main.specialCount + count);
}

MainStateModule& NationModuleHost::Main() const
{
    return Checked::Ref(mainModule, "the module host's main module (kind 17)");
}

PriceModule& NationModuleHost::Prices() const
{
    return Checked::Ref(priceModule, "the module host's price module (kind 18)");
}

// ---- Queries ----

StockRecord* NationModuleHost::FindItem(UnitType* type) const
{
    StockRecord* const* record = type != nullptr ? records.Find(type) : nullptr;
    return record != nullptr ? *record : nullptr;
}

int32_t NationModuleHost::GetTotal(UnitType* type) const
{
    const StockRecord* record = FindItem(type);
    return record != nullptr ? record->total : 0;
}

int32_t NationModuleHost::GetAssigned(UnitType* type) const
{
    const StockRecord* record = FindItem(type);
    return record != nullptr ? record->assigned : 0;
}

// The record's own bonus plus the count its nation's kind-15 module gives to all types alike. The
// sum is limited to the int range, and without that module the own bonus stands alone.
int32_t StockRecord::GetAvailableBonus() const
{
    const Nation* nation = host != nullptr ? host->GetNation() : nullptr;
    const DriftComponentC* component = nation != nullptr ? DriftComponentC::Of(nation->GetKind15Module()) : nullptr;
    const int64_t sum = static_cast<int64_t>(bonus) + (component != nullptr ? component->bonusCount : 0);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

int32_t NationModuleHost::GetAvailableBonus(UnitType* type) const
{
    const StockRecord* record = FindItem(type);
    return record != nullptr ? record->GetAvailableBonus() : 0;
}

int32_t NationModuleHost::GetComponentCount(UnitType* type, UnitType* component) const
{
    const StockRecord* record = FindItem(type);
    return record != nullptr ? record->GetComponentCount(component) : 0;
}

// Units in all queued orders. Orders already cancelled to 0 are still in the queue but add
// nothing.
int32_t NationModuleHost::GetPendingTotal() const
{
    int64_t pending = 0;
    for (const StockOrder* order : orders)
        pending += order->count;
    return ClampToInt32(pending);
}

// Sums the queued orders by unit type: orders of 3 and 4 of one type give a single entry of 7. A
// type whose orders were all cancelled today still has an entry, with the value 0, until the day's
// step clears them.
OrderedMap<UnitType*, int32_t> NationModuleHost::GetPendingByDefinition() const
{
    OrderedMap<UnitType*, int32_t> pending;
    for (const StockOrder* order : orders)
    {
        const int32_t* sum = pending.Find(order->definition);
        pending.Set(order->definition, (sum != nullptr ? *sum : 0) + order->count);
    }
    return pending;
}

// ---- Changes ----

StockRecord* NationModuleHost::FindItem(scriptrt::String* key) const
{
    return FindItem(ResolveKey(key));
}

// Uses the current session's index and, without one, the host's own records, so lookups by key
// also work on a host outside a session.
UnitType* NationModuleHost::ResolveKey(scriptrt::String* key) const
{
    GameSession* session = GameSession::GetCurrent();
    return StockResolveFor(*this, session != nullptr ? session->GetWorldIndex() : nullptr, key);
}

// Resolves the key through the session's index alone; with no session, an unknown key or no record
// for the type it returns false and changes nothing. The bonus may become negative and saturates
// at the int range.
bool NationModuleHost::AddBonus(scriptrt::String* key, int32_t count)
{
    GameSession* session = GameSession::GetCurrent();
    StockRecord* record = FindItem(StockResolve(session != nullptr ? session->GetWorldIndex() : nullptr, key));
    if (record == nullptr)
        return false;
    record->bonus = ClampToInt32(static_cast<int64_t>(record->bonus) + count);
    return true;
}

// Keeps the assigned count within 0 and the total: with 10 owned and 8 assigned, adding 5 gives 10
// and subtracting 9 gives 0. The total, and with it budget and upkeep, does not change.
void NationModuleHost::AdjustAssigned(UnitType* type, int32_t count)
{
    if (StockRecord* record = FindItem(type))
        record->assigned = ClampToInt32(
            std::clamp<int64_t>(static_cast<int64_t>(record->assigned) + count, 0, std::max(0, record->total)));
}

// Adds units as far as the capacity allows, or all of them when forced. With a capacity of 100 and
// a headcount of 95, adding 10 adds 5; at a headcount of 105 nothing is added.
void NationModuleHost::AddStock(UnitType* type, int32_t count, bool force)
{
    if (count == 0 || type == nullptr)
        return;
    const int32_t capacity = Main().GetCapacity();
    const int32_t value = Main().GetValue();
    if (value == capacity && !force)
        return;
    int32_t added = count;
    // Adding never removes: above the capacity nothing is added.
    if (!force && static_cast<int64_t>(value) + count > capacity)
        added = std::max(0, capacity - value);
    if (added == 0)
        return;
    // These four figures move together: the record's total and assigned count, the upkeep sum and
    // the headcount. SetTotal commits the budget as well. RemoveFromRecord takes the same four
    // back, so a new figure added here needs its counterpart there.
    if (StockRecord* record = FindItem(type))
    {
        record->SetTotal(ClampToInt32(static_cast<int64_t>(record->total) + added));
        record->SetAssigned(ClampToInt32(static_cast<int64_t>(record->assigned) + added));
        Prices().SetValue(Prices().GetValue() + type->upkeep * static_cast<float>(added));
        Main().SetValue(ClampToInt32(static_cast<int64_t>(value) + added));
    }
    if (type->special)
        AddSpecial(added);
}

// Lets the main module's ignoreCapacity flag decide whether the capacity counts. Deliveries and
// the starting stock both come through here.
void NationModuleHost::AddStockAsConfigured(UnitType* type, int32_t count)
{
    AddStock(type, count, Main().ignoreCapacity);
}

// Takes back what AddStock put in, up to what the record owns, and returns the number really
// removed. ReduceCapacity subtracts that number from its excess, so it must not simply echo the
// request. SetTotal releases the budget of the removed units.
int32_t NationModuleHost::RemoveFromRecord(StockRecord& record, int32_t count)
{
    const int32_t removed = std::clamp(count, 0, std::max(0, record.total));
    if (removed <= 0)
        return 0;
    Main().SetValue(Main().GetValue() - removed);
    Prices().SetValue(Prices().GetValue() - record.definition->upkeep * static_cast<float>(removed));
    record.SetTotal(record.total - removed);
    record.SetAssigned(record.assigned - removed);
    if (record.definition->special)
        AddSpecial(-removed);
    return removed;
}

// Removes no more than are assigned: with 10 owned and 6 assigned, a request for 8 removes 6.
// Negative requests remove nothing.
void NationModuleHost::RemoveStock(UnitType* type, int32_t count)
{
    if (StockRecord* record = FindItem(type))
        RemoveFromRecord(
            *record, std::clamp(std::clamp(count, 0, std::max(0, record->total)), 0, std::max(0, record->assigned)));
}

// Removes units lost rather than given up. The request is limited by the total, not by the
// assigned count as in RemoveStock, and the loss is also reported to the nation's kind-5 module as
// a percentage of the capacity. With a capacity of 200 and a loss factor of 1, losing 10 units
// adds 5.
void NationModuleHost::LoseStock(UnitType* type, int32_t count)
{
    StockRecord* record = FindItem(type);
    if (record == nullptr)
        return;
    const int32_t lost = std::clamp(count, 0, std::max(0, record->total));
    const int32_t capacity = Main().GetCapacity();
    Prices().SetValue(Prices().GetValue() - type->upkeep * static_cast<float>(lost));
    Main().SetValue(Main().GetValue() - lost);
    record->SetTotal(record->total - lost);
    // The loss share needs a capacity to be a share of; without one the kind-5 module gains nothing.
    if (capacity > 0 && nation != nullptr)
        if (FloatValueModule* losses = FloatValueModule::Of(nation->GetKind5Module()))
            losses->SetValue(losses->GetValue() + static_cast<float>(Mathf::RoundToInt(
                                                      static_cast<float>(lost) / static_cast<float>(capacity) * 100.0f *
                                                      StockRules::Current().lossFactor)));
    if (type->special)
        AddSpecial(-lost);
}

// The share is rounded up for each type, so any positive fraction costs a type at least one unit
// if it has some: 3 units at 0.1 lose 1. A fraction of 1 or more takes everything.
void NationModuleHost::ApplyLosses(float fraction)
{
    for (const auto& [type, record] : records)
        LoseStock(type, StockShare(record->total, fraction, record->total));
}

// Brings the headcount down to the capacity in two stages: first a proportional share from the
// types that are not special, then single units to cover what rounding left. A capacity of 0 or
// less leaves the stock alone.
void NationModuleHost::TrimToCapacity()
{
    const int32_t capacity = Main().GetCapacity();
    if (capacity <= 0)
        return;
    int64_t excess = static_cast<int64_t>(Main().GetValue()) - capacity;
    // The ratio is fixed before anything is removed, so the order of the records does not change a
    // type's share. With a capacity of 100 and a headcount of 120 it is 0.2, and a type with 50
    // assigned gives up 10.
    const double ratio = static_cast<double>(excess) / capacity;
    for (const auto& [type, record] : records)
    {
        if (excess <= 0)
            break;
        if (Main().GetValue() <= capacity || type->special)
            continue;
        // Rounded down, so the shares may leave some excess for the second stage: an assigned
        // count of 7 at 0.2 gives 1.4 and so 1.
        const double share = std::floor(ratio * record->assigned);
        const int32_t requested = static_cast<int32_t>(std::clamp(share, 0.0, static_cast<double>(excess)));
        RemoveStock(type, requested);
        excess -= requested;
    }
    GameList<StockRecord*> visited;
    for (const auto& [type, record] : records)
        visited.push_back(record);
    if (visited.empty())
        return;
    // Takes one unit at a time from the records in turn, starting over after the last. Special
    // types are included here, unlike in the first stage.
    for (int32_t removal = 0; removal < kStockMaxSingleRemovals && Main().GetValue() > capacity; ++removal)
        RemoveFromRecord(*Checked::At(visited, removal % static_cast<int64_t>(visited.size())), 1);
}

// Sets a temporary or a lasting cut of the capacity and then removes the stock that no longer
// fits. The cut is truncated: a base of 200 and a fraction of 0.25 give an offset of -50. A new
// cut replaces the earlier offset of its kind instead of adding to it. A negative number of days
// means the length set in the rules.
void NationModuleHost::ReduceCapacity(bool temporary, float fraction, int32_t days)
{
    const int32_t cut = SaturatingTruncToInt32(static_cast<float>(Main().GetEffectiveBase()) * fraction);
    if (temporary)
    {
        Main().temporaryOffset = -cut;
        Main().temporaryOffsetEndDay = StockToday() + (days >= 0 ? days : StockRules::Current().temporaryCutDays);
    }
    else
    {
        Main().capacityOffset = -cut;
    }
    // Read after the offset is stored, so the stock is measured against the capacity with the cut
    // in place.
    const int32_t capacity = Main().GetCapacity();
    int32_t excess = std::max(0, Main().GetValue() - capacity);
    for (int32_t pass = 0; pass < kStockMaxPasses && excess > 0; ++pass)
        for (const auto& [type, record] : records)
        {
            if (excess <= 0)
                break;
            if (Main().GetValue() <= capacity || type->special)
                continue;
            // Each type gives up the fraction of what it has, rounded up but never more than the
            // excess. A type with 30 units at 0.25 loses 8 in the first pass and 6 of the
            // remaining 22 in the next, if that much excess is left.
            excess -= RemoveFromRecord(*record, StockShare(record->total, fraction, excess));
        }
}

void NationModuleHost::ResetCapacityOffset()
{
    Main().capacityOffset = 0;
}

// ---- Ordering ----

NationModuleHost::OrderLimits NationModuleHost::GetOrderLimits() const
{
    // The room is raised to 0 before the pending orders are subtracted, so the first limit can be
    // negative: a capacity of 100, 90 owned and 15 pending leave -5. The treasury is not among
    // these limits; GetMaxPayable and PlaceOrder look at it separately.
    return {std::max<int64_t>(0, static_cast<int64_t>(Main().GetCapacity()) - Main().GetValue()) - GetPendingTotal(),
            StockValueOf(StockPrimary(nation)), GetFreeBudget()};
}

int32_t NationModuleHost::GetMaxOrderable(UnitType* type) const
{
    return FindItem(type) != nullptr ? GetOrderLimits().MaxOrderable(*type) : 0;
}

// Narrows GetMaxOrderable by what the treasury can buy, in whole units: 1000 at a price of 300
// pays for 3. A price of 0 or less puts no limit on the number and also must not reach the
// division.
int32_t NationModuleHost::GetMaxPayable(UnitType* type) const
{
    const int32_t orderable = GetMaxOrderable(type);
    const int32_t price = type != nullptr ? Prices().GetPrice(*type) : 0;
    if (orderable <= 0 || price <= 0)
        return std::max(0, orderable);
    return std::min(orderable, StockValueOf(StockTreasury(nation)) / price);
}

// The war manager's curve turns the nation's total capability into the share of the build time
// that is saved. A base of 20 days and a share of 0.25 give 15 days. Without a war manager or a
// capability module the share is 0 and the full time applies. The result is never negative.
int32_t NationModuleHost::GetBuildDays(const UnitType& type) const
{
    const WarManager* wars = WarManager::Current();
    const NationStateSet* set = nation != nullptr ? nation->GetStateSet() : nullptr;
    const CapabilityModule* capability = set != nullptr ? CapabilityModule::Of(set->GetCapability()) : nullptr;
    const float share = wars != nullptr && capability != nullptr
                            ? wars->EvaluateBuildTimeCurve(static_cast<float>(capability->GetTotal()))
                            : 0.0f;
    const int64_t days = static_cast<int64_t>(type.baseBuildDays) -
                         VantoEngine::Mathf::RoundToInt(share * static_cast<float>(type.baseBuildDays));
    return static_cast<int32_t>(std::clamp<int64_t>(days, 0, std::numeric_limits<int32_t>::max()));
}

// Orders up to the count asked for, cut to what GetMaxOrderable allows, and returns null if
// nothing can be ordered or paid. The treasury does not reduce the count: if the whole number is
// too expensive, the order is refused.
StockOrder* NationModuleHost::PlaceOrder(UnitType* type, int32_t count)
{
    // A type without a record can order none (GetMaxOrderable is 0), so n is 0 below.
    const int32_t n = static_cast<int32_t>(StockClampLowFirst(count, 0, GetMaxOrderable(type)));
    if (n <= 0)
        return nullptr;
    // The three costs are computed in 64 bits, since a unit price times a count can exceed the int
    // range.
    const int64_t price = static_cast<int64_t>(Prices().GetPrice(*type)) * n;
    const int64_t points = static_cast<int64_t>(type->primaryCost) * n;
    const int64_t need = static_cast<int64_t>(type->budgetRequirement) * n;
    IntValueModule* treasury = StockTreasury(nation);
    IntValueModule* primary = StockPrimary(nation);
    // Every cost is checked before any is paid.
    if (need != 0 && GetFreeBudget() < need)
        return nullptr;
    if (StockValueOf(primary) < points || StockValueOf(treasury) < price)
        return nullptr;
    const int32_t today = StockToday();
    StockOrder* order =
        StockOrder::New(type, n, today, ClampToInt32(static_cast<int64_t>(today) + GetBuildDays(*type)));
    orders.push_back(order);
    StockAddTo(treasury, -price);
    StockAddTo(primary, -points);
    // This commitment belongs to the order and lasts until it is delivered or cancelled; each of
    // those paths has to release it for the units concerned.
    CommitBudget(need);
    return order;
}

// Takes one unit off the first queued order of this type, compared by key, and releases its
// budget. No money or points are paid back here, unlike in the cancels used by the order screens.
void NationModuleHost::CancelOneOrder(UnitType* type)
{
    if (type == nullptr)
        return;
    for (StockOrder* order : orders)
    {
        // An order already cancelled to 0 waits for the day's end; it has no unit left to release.
        if (order->count <= 0 || !scriptrt::StringEquals(order->definition->key, type->key))
            continue;
        --order->count;
        CommitBudget(-static_cast<int64_t>(order->definition->budgetRequirement));
        // Only marked as finished: the order stays in the queue with a count of 0, and ProcessDay
        // removes it.
        if (order->count <= 0)
            finishedOrders.push_back(order);
        return;
    }
}

// ---- The player's order screens ----

bool NationModuleHost::IsRunning(const StockOrder* order) const
{
    return order != nullptr && order->definition != nullptr && order->count > 0 &&
           std::find(orders.begin(), orders.end(), order) != orders.end() &&
           std::find(finishedOrders.begin(), finishedOrders.end(), order) == finishedOrders.end();
}

// What cancelling the whole order would pay back, at today's price and not the one paid when
// ordering.
NationModuleHost::OrderRefund NationModuleHost::GetRefundAtRatio(const StockOrder* order, float ratio) const
{
    if (!IsRunning(order))
        return {};
    const UnitType& type = *order->definition;
    const int64_t count = order->count;
    // Per unit, truncated toward zero as the refund rules are written; a ratio that is no number gives none.
    const auto share = [ratio](int32_t cost) -> int64_t
    {
        const double part = static_cast<double>(ratio) * cost;
        return std::isnan(part) ? 0 : static_cast<int64_t>(std::trunc(std::clamp(part, -2147483648.0, 2147483647.0)));
    };
    // The share is truncated per unit and multiplied afterwards. At a price of 15, a ratio of 0.5
    // and 3 units this gives 3 x 7 = 21, not 22.
    return {count * share(GetPrice(type, nation)), count * share(type.primaryCost)};
}

NationModuleHost::OrderRefund NationModuleHost::GetOneUnitRefund(const StockOrder* order) const
{
    if (!IsRunning(order))
        return {};
    return {GetPrice(*order->definition, nation), order->definition->primaryCost};
}

bool NationModuleHost::CancelOrderAtRatio(StockOrder* order, float ratio)
{
    if (!IsRunning(order))
        return false;
    // The refund and the budget release below both depend on the order's count, so they must come
    // before it is set to 0. With a count of 0 the order is no longer running and the refund would
    // be empty.
    const OrderRefund refund = GetRefundAtRatio(order, ratio);
    StockAddTo(StockTreasury(nation), refund.money);
    StockAddTo(StockPrimary(nation), refund.points);
    CommitBudget(-static_cast<int64_t>(order->count) * order->definition->budgetRequirement);
    order->count = 0;
    order->completed = true;
    finishedOrders.push_back(order);
    return true;
}

bool NationModuleHost::CancelOneUnitAtFullPrice(StockOrder* order)
{
    if (!IsRunning(order))
        return false;
    // Taken before the count goes down, because for the last unit the order would then no longer
    // be running and nothing would be refunded.
    const OrderRefund refund = GetOneUnitRefund(order);
    StockAddTo(StockTreasury(nation), refund.money);
    StockAddTo(StockPrimary(nation), refund.points);
    CommitBudget(-static_cast<int64_t>(order->definition->budgetRequirement));
    if (--order->count <= 0)
        finishedOrders.push_back(order);
    return true;
}

// Has the same limits as RemoveStock, but tells the caller how many units went. Nothing is paid
// for them.
int32_t NationModuleHost::DisbandUnits(UnitType* type, int32_t count)
{
    StockRecord* record = FindItem(type);
    if (record == nullptr)
        return 0;
    return RemoveFromRecord(
        *record, std::clamp(std::clamp(count, 0, std::max(0, record->total)), 0, std::max(0, record->assigned)));
}

// True while at least one more unit fits beside those owned and those on order: a capacity of 100
// with 90 owned and 10 pending has no room left.
bool NationModuleHost::HasRoomToOrder() const
{
    return static_cast<int64_t>(Main().GetValue()) + GetPendingTotal() < Main().GetCapacity();
}

// Opens the same window as OpenDisbandWindow; the last argument, false here, tells the two uses
// apart. A record of another host, or a screen callback that is not set, makes the call do
// nothing.
void NationModuleHost::OpenOrderWindow(StockRecord* record)
{
    if (record != nullptr && record->host == this && Screens.openOrderWindow != nullptr)
        Screens.openOrderWindow(*this, *record, false);
}

void NationModuleHost::OpenDisbandWindow(StockRecord* record)
{
    if (record != nullptr && record->host == this && Screens.openOrderWindow != nullptr)
        Screens.openOrderWindow(*this, *record, true);
}

void NationModuleHost::OpenUnitDetail(UnitType* type)
{
    if (StockRecord* record = FindItem(type); record != nullptr && Screens.openUnitDetail != nullptr)
        Screens.openUnitDetail(*this, *record);
}

// A type that needs no item is open to every nation. For the others the nation's kind-15 module
// has to report the item as unlocked, so without that module they stay locked.
bool NationModuleHost::IsUnlocked(const UnitType& type) const
{
    const DriftComponentC* component = nation != nullptr ? DriftComponentC::Of(nation->GetKind15Module()) : nullptr;
    return !type.itemNeeded || (component != nullptr && component->IsItemUnlocked(&type));
}

ItemRegistryEntry* NationModuleHost::GetOrderEntry(StockOrder* order) const
{
    if (order == nullptr || order->definition == nullptr)
        return nullptr;
    // The entry is made once and kept on the order, so a screen gets the same object with each
    // call. The icon is set only then; the fields below are refreshed each time.
    if (order->entry == nullptr)
    {
        order->entry = ItemRegistryEntry::New();
        order->entry->iconObject = order->definition->GetIcon();
    }
    // The name and costs follow the unit type and the order's count as they are now.
    ItemRegistryEntry& entry = *order->entry;
    entry.name = order->definition->displayName;
    entry.resourceCostMode = ItemRegistryEntry::kCostFixed;
    entry.primaryCostMode = ItemRegistryEntry::kCostFixed;
    entry.fixedResourceCost = ClampToInt32(static_cast<int64_t>(GetPrice(*order->definition, nation)) * order->count);
    entry.fixedPrimaryCost = ClampToInt32(static_cast<int64_t>(order->definition->primaryCost) * order->count);
    return order->entry;
}

// ---- Daily step, start and templates ----

void NationModuleHost::ProcessDay()
{
    const int32_t today = StockToday();
    const bool forPlayer = nation != nullptr && nation->IsPlayer();
    for (StockOrder* order : orders)
    {
        // Orders cancelled to 0 are already in finishedOrders; letting them through would list
        // them twice. An order whose day was missed is still delivered, since the test is for the
        // ready day or later.
        if (order->count <= 0 || today < order->readyDay)
            continue;
        AddStockAsConfigured(order->definition, order->count);
        if (forPlayer)
            StockNotifyReady(*order->definition, order->count);
        // The delivered units commit their own budget through SetTotal, so the order's commitment
        // must be released here or the same units would count twice.
        CommitBudget(-static_cast<int64_t>(order->count) * order->definition->budgetRequirement);
        finishedOrders.push_back(order);
    }
    if (!finishedOrders.empty())
    {
        // Done after the loop, because erasing from the queue while walking it would invalidate
        // the iteration.
        std::erase_if(orders,
                      [this](const StockOrder* order) {
                          return std::find(finishedOrders.begin(), finishedOrders.end(), order) != finishedOrders.end();
                      });
        finishedOrders.clear();
    }
    RefreshModules();
}

void NationModuleHost::RefreshModules()
{
    Main().RefreshDay();
    Prices().OnValueChanged();
}

// Gives each type the count set in the nation's definition; the first entry with a matching key
// wins, and types without an entry get nothing.
void NationModuleHost::GrantStartingStock()
{
    const NationDefinition* definition = nation != nullptr ? nation->GetDefinition() : nullptr;
    auto* entries = definition != nullptr ? definition->moduleEntries : nullptr;
    for (const auto& [type, record] : records)
    {
        const UnitCount* found = nullptr;
        if (entries != nullptr)
            for (int32_t i = 0; i < entries->Count(); ++i)
            {
                UnitCount* entry = (*entries)[i];
                if (entry != nullptr && scriptrt::StringEquals(entry->key, type->key))
                {
                    found = entry;
                    break;
                }
            }
        // Starting stock may exceed the capacity. The flag goes back to false right after the
        // type, whatever it was before, since deliveries read it too and would otherwise ignore
        // the capacity.
        Main().ignoreCapacity = true;
        if (found != nullptr)
            AddStockAsConfigured(type, found->count);
        Main().ignoreCapacity = false;
    }
}

// Takes over the records and orders of another host. The objects themselves are passed on, not
// copies of them, and the records now report their budget changes to this host. Types of the
// database that the source has no record of get a new one.
void NationModuleHost::CopyFromTemplate(NationModuleHost& from, const DefinitionDatabase* database)
{
    // The source must be another host: clearing comes first and would empty it if it were this
    // one.
    records.Clear();
    recordList.clear();
    orders.clear();
    for (const auto& [type, record] : from.records)
    {
        record->host = this;
        records.Set(type, record);
        recordList.push_back(record);
    }
    for (StockOrder* order : from.orders)
        if (order != nullptr && order->definition != nullptr)
            orders.push_back(order);
    GameSession* session = GameSession::GetCurrent();
    const WorldIndex* index = session != nullptr ? session->GetWorldIndex() : nullptr;
    if (database != nullptr && database->unitTypes != nullptr)
        for (int32_t i = 0; i < database->unitTypes->Count(); ++i)
            if (UnitType* type = (*database->unitTypes)[i]; type != nullptr && !records.Contains(type))
                records.Set(type, StockRecord::New(this, type, index));
}

// ---- Saved forms ----

void NationModuleHost::WriteOrders(BinaryWriter& writer)
{
    writer.WriteInt32(static_cast<int32_t>(orders.size()));
    for (StockOrder* order : orders)
    {
        writer.WriteText(order->definition->key);
        writer.WriteInt32(order->count);
        writer.WriteInt32(order->startDay);
        writer.WriteInt32(order->readyDay);
        writer.WriteBool(order->IsCompleted());
    }
}

// Appends the saved orders to the queue in their saved order. The fields must be read in the
// sequence WriteOrders uses.
void NationModuleHost::ReadOrders(BinaryReader& reader, const WorldIndex* index)
{
    const int32_t count = reader.ReadInt32();
    // Key (at least its count byte), three integers and a boolean.
    if (!StockCountFits(reader, count, 14))
        return;
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        scriptrt::String* key = reader.ReadText();
        const int32_t orderCount = reader.ReadInt32();
        const int32_t startDay = reader.ReadInt32();
        const int32_t readyDay = reader.ReadInt32();
        const bool completed = reader.ReadBool();
        // Resolved after all fields of the entry are read, so an order for an unknown type is
        // skipped without shifting the ones that follow.
        UnitType* type = reader.Failed() ? nullptr : StockResolveFor(*this, index, key);
        if (type == nullptr)
            continue;
        StockOrder* order = StockOrder::New(type, orderCount, startDay, readyDay);
        order->completed = completed;
        orders.push_back(order);
    }
}

// The full form names each type and component by its key, so it can be read into a host whose
// records differ in number or order. WriteCompact does not have this freedom.
void NationModuleHost::WriteFull(BinaryWriter& writer)
{
    writer.WriteInt32(records.Count());
    for (const auto& [type, record] : records)
    {
        writer.WriteText(type->key);
        writer.WriteInt32(record->total);
        writer.WriteInt32(record->assigned);
        writer.WriteInt32(record->bonus);
        writer.WriteInt32(record->componentCounts.Count());
        for (const auto& [component, count] : record->componentCounts)
        {
            writer.WriteText(component->key);
            writer.WriteInt32(count);
        }
    }
    WriteOrders(writer);
}

// Fills the records found by key and adds records for types the host does not have yet. Records
// the save does not mention keep their values.
void NationModuleHost::ReadFull(BinaryReader& reader, const WorldIndex* index)
{
    const int32_t recordCount = reader.ReadInt32();
    // Key, four integers.
    if (!StockCountFits(reader, recordCount, 17))
        return;
    for (int32_t i = 0; i < recordCount && !reader.Failed(); ++i)
    {
        UnitType* type = StockResolveFor(*this, index, reader.ReadText());
        const int32_t total = reader.ReadInt32();
        const int32_t assigned = reader.ReadInt32();
        const int32_t bonus = reader.ReadInt32();
        const int32_t entryCount = reader.ReadInt32();
        if (!StockCountFits(reader, entryCount, 5))
            return;
        StockRecord* record = nullptr;
        if (type != nullptr)
        {
            record = FindItem(type);
            if (record == nullptr)
            {
                record = StockRecord::New(this, type, index);
                records.Set(type, record);
            }
            record->SetTotal(total);
            record->SetAssigned(assigned);
            record->bonus = bonus;
        }
        // The component entries are read even when the type is unknown, because the next record
        // begins after them.
        for (int32_t j = 0; j < entryCount && !reader.Failed(); ++j)
        {
            UnitType* component = StockResolveFor(*this, index, reader.ReadText());
            const int32_t count = reader.ReadInt32();
            if (record != nullptr && component != nullptr && !reader.Failed())
                record->componentCounts.Set(component, count);
        }
    }
    ReadOrders(reader, index);
    RecountAfterRead();
}

// The compact form holds the modules' figures and, for each record, two numbers without a key. It
// can only be read by a host with the same types in the same order. Component counts and assigned
// counts are not in it.
void NationModuleHost::WriteCompact(BinaryWriter& writer)
{
    writer.WriteInt32(Main().capacityOffset);
    writer.WriteInt32(Main().temporaryOffsetEndDay);
    writer.WriteInt32(Main().GetValue());
    writer.WriteInt32(Main().baseCount);
    writer.WriteFloat(Main().capacityFactor);
    writer.WriteFloat(Prices().GetValue());
    writer.WriteFloat(Prices().GetExtraUpkeepRate());
    for (const auto& [type, record] : records)
    {
        writer.WriteInt32(record->total);
        writer.WriteInt32(record->bonus);
    }
    WriteOrders(writer);
}

// Reads the fields in exactly the sequence of WriteCompact; a field added to one must be added at
// the same place in the other.
void NationModuleHost::ReadCompact(BinaryReader& reader, const WorldIndex* index)
{
    Main().capacityOffset = reader.ReadInt32();
    Main().temporaryOffsetEndDay = reader.ReadInt32();
    Main().SetValue(reader.ReadInt32());
    Main().baseCount = reader.ReadInt32();
    Main().capacityFactor = reader.ReadFloat();
    Prices().SetValue(reader.ReadFloat());
    Prices().SetExtraUpkeepRate(reader.ReadFloat());
    for (const auto& [type, record] : records)
    {
        // Stored directly: the budget follows from the owned units when the budget is recomputed.
        record->total = std::max(0, reader.ReadInt32());
        record->bonus = reader.ReadInt32();
    }
    ReadOrders(reader, index);
    RecountAfterRead();
}

// Both forms of reading end here, to rebuild the sums that follow from the stock. The module
// pointer is tested directly because Main() demands a module, while the full form can be read by a
// host that has none.
void NationModuleHost::RecountAfterRead()
{
    RecountBudget();
    // The special units are counted as they come and go, and a save holds only the totals.
    if (mainModule != nullptr)
        mainModule->RecountSpecial();
}

// Computes the commitment afresh and replaces the stored one, including whatever SetTotal added
// while reading. Owned units and those on order both count: 5 owned and 3 on order with a
// requirement of 2 give 16. Orders with a negative count add nothing.
void NationModuleHost::RecountBudget()
{
    int64_t committed = 0;
    for (const auto& [type, record] : records)
        committed += static_cast<int64_t>(record->total) * type->budgetRequirement;
    for (const StockOrder* order : orders)
        committed += static_cast<int64_t>(std::max(0, order->count)) * order->definition->budgetRequirement;
    if (BudgetModule* budget = StockBudget(nation))
        budget->SetHostCommitted(ClampToInt32(committed));
}

// Feeds the records and orders to the hash in their stored order, so two hosts with the same stock
// in a different order need not agree. The completed flag is taken as stored, because IsCompleted
// may change the order and this method must not.
void NationModuleHost::AddToStateHash(StateHash& hash) const
{
    hash.AddInt(records.Count());
    for (const auto& [type, record] : records)
    {
        hash.AddText(type->key);
        for (int32_t value : {record->assigned, record->total, record->bonus})
            hash.AddInt(value);
        for (const auto& [component, count] : record->componentCounts)
        {
            hash.AddText(component->key);
            hash.AddInt(count);
        }
    }
    hash.AddInt(static_cast<int64_t>(orders.size()));
    for (const StockOrder* order : orders)
    {
        hash.AddText(order->definition->key);
        for (int32_t value : {order->count, order->startDay, order->readyDay})
            hash.AddInt(value);
        hash.AddBool(order->completed);
    }
}

SCRIPTRT_CLASS(StockRecord, "Game.dll", "Game", "StockRecord", scriptrt::ManagedObject) {}
// One set of callbacks shared by all hosts. The Open methods test each callback before calling it,
// so the host also works with no screens attached.
StockScreens NationModuleHost::Screens;

SCRIPTRT_CLASS(StockOrder, "Game.dll", "Game", "StockOrder", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(NationModuleHost, "Game.dll", "Game", "NationModuleHost", scriptrt::ManagedObject) {}
} // namespace Game

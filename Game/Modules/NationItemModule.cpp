/*
 * Runs a nation's items and orders: it copies the registry's item templates for the nation,
 * charges for orders, moves them day by day through preparing, active and cooling down, and tells
 * listeners. New orders join one list; UpdateDay walks it and puts ended ones in a second list
 * that it empties after the walk, while cancelling takes an order out of both at once. A slot
 * counter rises when items or level changes start and falls when they finish preparing or are
 * cancelled. For loading, ReadBinary fills a module with saved states and orders, and the two
 * ApplyTemplate methods carry them into the nation's own module.
 */
#include "Game/Modules/NationItemModule.h"

#include <algorithm>
#include <limits>
#include <string>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationActionRecord.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemText.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// Not built here: the log of an item's links (LogLinks).

namespace Game
{
namespace
{
IntValueModule* ItemModuleValueOf(NationModule* module)
{
    return IntValueModule::Of(module);
}

// Null counts as no level change, so callers can pass an order's entry without testing it first.
bool ItemModuleIsLevelKind(const ItemRegistryEntry* entry)
{
    return entry != nullptr && entry->IsLevelChange();
}

// The registry calls back through a plain function and an untyped pointer to the module.
// Unsubscribe must name the same pair to be removed.
void ItemModuleClaimed(ItemNode* data, Nation* taker, void* context)
{
    static_cast<NationItemModule*>(context)->OnEntryTaken(data, taker);
}

// The sum is made in 64 bits and then limited: 2,147,483,000 + 1,000 stops at 2,147,483,647
// instead of wrapping to a negative value. A missing module is skipped.
void ItemModuleAddClamped(IntValueModule* module, int64_t amount)
{
    if (module != nullptr)
        module->SetValue(static_cast<int32_t>(
            std::clamp<int64_t>(static_cast<int64_t>(module->GetValue()) + amount, INT32_MIN, INT32_MAX)));
}

} // namespace

ItemEntryState* ItemEntryState::New(scriptrt::String* key, int32_t status, int32_t amountA, int32_t amountB)
{
    auto* state = static_cast<ItemEntryState*>(scriptrt::ObjectNew(StaticClass()));
    state->key = key;
    state->status = status;
    state->monthlyAmountA = amountA;
    state->monthlyAmountB = amountB;
    state->applied = scriptrt::List<NationActionRecord*>::New();
    return state;
}

// One flag per applied slot says whether a record follows. Empty slots are written too, because
// RestoreEntryStates matches record i to the item's effect i.
void ItemEntryState::Write(BinaryWriter& writer) const
{
    writer.WriteText(key);
    writer.WriteInt32(status);
    writer.WriteInt32(monthlyAmountA);
    writer.WriteInt32(monthlyAmountB);
    writer.WriteInt32(applied->Count());
    for (int32_t i = 0; i < applied->Count(); ++i)
    {
        const NationActionRecord* record = (*applied)[i];
        writer.WriteBool(record != nullptr);
        if (record != nullptr)
            record->WriteApplied(writer);
    }
}

void ItemEntryState::Read(BinaryReader& reader)
{
    key = reader.ReadText();
    status = reader.ReadInt32();
    // A status outside the known range fails the reader, since it would later be copied straight
    // into an item.
    if (status < NationItemEntry::kStatusIdle || status > NationItemEntry::kStatusSaved)
        reader.MarkFailed();
    monthlyAmountA = reader.ReadInt32();
    monthlyAmountB = reader.ReadInt32();
    int32_t count = reader.ReadCount(1);
    if (reader.Failed())
        return;
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        NationActionRecord* record = nullptr;
        if (reader.ReadBool())
        {
            // This record belongs to no module or nation. It carries the applied type and change
            // until RestoreEntryStates copies them to the effect's real record.
            record = NationActionRecord::New(nullptr, nullptr, nullptr);
            record->ReadApplied(reader);
        }
        // Null is added as well, to keep the positions in step with the effects.
        applied->Add(record);
    }
}

NationItemModule* NationItemModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<NationItemModule*>(scriptrt::ObjectNew(StaticClass()));
    module->Construct(moduleKind, moduleOwner);
    // Without a nation there are no entries and no subscription; such a module can still hold what
    // a save read.
    if (moduleOwner != nullptr)
        if (ItemRegistry* registry = ItemRegistry::GetCurrent())
            module->BuildEntries(registry);
    return module;
}

// Fills the module with the nation's own copies of the templates, listed in template order and
// also found by name. Status and availability belong to the copy, so nations do not share
// progress.
void NationItemModule::BuildEntries(ItemRegistry* registry)
{
    registry->AddUniqueClaimedHandler(&ItemModuleClaimed, this);
    baseSlots = registry->GetBaseSlotCount();
    usedSlots = 0;
    scriptrt::List<NationItemEntry*>* templates = registry->GetItemTemplates();
    for (int32_t i = 0; i < templates->Count(); ++i)
    {
        const NationItemEntry* itemTemplate = (*templates)[i];
        // The first template of a name wins; null and repeated ones are passed over, which keeps
        // the list and the map in agreement.
        if (itemTemplate == nullptr || entriesByKey.Contains(itemTemplate->GetName()))
            continue;
        NationItemEntry* copy = NationItemEntry::NewCopy(GetNation(), itemTemplate);
        copy->Localize();
        entries.push_back(copy);
        entriesByKey.Set(copy->GetName(), copy);
    }
    // Locking and linking wait until the copies exist, because an item may refer to one that
    // stands later in the list. They are two loops, so locking is complete before the first
    // relation is linked.
    for (NationItemEntry* copy : entries)
        copy->LockSuccessors(*this);
    for (NationItemEntry* copy : entries)
        copy->LinkRelations(*this);
}

void NationItemModule::OnCreated()
{
    // The two stats are taken as a pair: with fewer than two in the list neither is assigned.
    if (stats != nullptr && stats->Count() > 1)
    {
        statA = (*stats)[0];
        statB = (*stats)[1];
    }
    TrackInt(statB, 0);
}

// Keeps the number and its tracked stat together. A direct write to the field would leave the stat
// at its old value.
void NationItemModule::SetExtraSlotsB(int32_t slots)
{
    extraSlotsB = slots;
    TrackInt(statB, slots);
}

// Gives null for a null or unknown key, and the other key-based queries build on that by treating
// it as not completed or not running.
NationItemEntry* NationItemModule::FindState(const scriptrt::String* key) const
{
    if (key == nullptr)
        return nullptr;
    NationItemEntry* const* found = entriesByKey.Find(const_cast<scriptrt::String*>(key));
    return found != nullptr ? *found : nullptr;
}

// A linear search, as the map knows names but not identifiers.
NationItemEntry* NationItemModule::FindEntryById(int32_t id) const
{
    for (NationItemEntry* entry : entries)
        if (entry != nullptr && entry->GetIdentifier() == id)
            return entry;
    return nullptr;
}

bool NationItemModule::IsCompleted(const scriptrt::String* key) const
{
    const NationItemEntry* entry = FindState(key);
    return entry != nullptr && entry->IsCompleted();
}

bool NationItemModule::IsStatusOne(const scriptrt::String* key) const
{
    const NationItemEntry* entry = FindState(key);
    return entry != nullptr && entry->GetStatus() == NationItemEntry::kStatusRunning;
}

bool NationItemModule::IsEntryCompletedById(int32_t id) const
{
    const NationItemEntry* entry = FindEntryById(id);
    return entry != nullptr && entry->IsCompleted();
}

// Compares the target too, so an order toward one nation does not hide or block the same entry
// toward another. A null target matches orders without one.
ItemOrder* NationItemModule::FindOrderByIdAndTarget(int32_t id, const Nation* target) const
{
    for (ItemOrder* order : orders)
        if (order->entry != nullptr && order->entry->GetIdentifier() == id && order->targetNation == target)
            return order;
    return nullptr;
}

ItemOrder* NationItemModule::FindOrderById(int32_t id) const
{
    for (ItemOrder* order : orders)
        if (order->entry != nullptr && order->entry->GetIdentifier() == id)
            return order;
    return nullptr;
}

// Matches by kind, so two different entries of one kind count as the same when they have the same
// target.
ItemOrder* NationItemModule::FindOrderByKindAndTarget(int32_t kind, const Nation* target) const
{
    for (ItemOrder* order : orders)
        if (order->entry != nullptr && order->entry->GetKind() == kind && order->targetNation == target)
            return order;
    return nullptr;
}

// Days before an order takes effect. Item-like entries are shortened by the nation's capability
// through the registry's curve; other entries keep their plain duration.
int32_t NationItemModule::GetPreparationDays(const ItemRegistryEntry* entry) const
{
    if (entry == nullptr)
        return 0;
    const int32_t days = entry->GetDuration();
    if (!entry->IsItemLike())
        return days;
    ItemRegistry* registry = ItemRegistry::GetCurrent();
    const NationStateSet* set = GetNation() != nullptr ? GetNation()->GetStateSet() : nullptr;
    const CapabilityModule* capability = set != nullptr ? CapabilityModule::Of(set->GetCapability()) : nullptr;
    // Without a registry or capability module the fraction is 0 and the full duration stands.
    const float x = registry != nullptr && capability != nullptr
                        ? registry->GetDurationCurve()->Evaluate(static_cast<float>(capability->GetTotal()))
                        : 0.0f;
    // With 60 days and a fraction of 0.25 the result is 60 - 15 = 45. A fraction of 1.5 would give
    // -30, which the clamp raises to 0.
    const int64_t shortened = static_cast<int64_t>(days) - VantoEngine::Mathf::RoundToInt(x * static_cast<float>(days));
    return static_cast<int32_t>(std::clamp<int64_t>(shortened, 0, std::numeric_limits<int32_t>::max()));
}

// Tests the primary cost alone. The resource cost is looked at when PayCosts is asked to take it,
// so a yes here does not guarantee that StartOrder succeeds.
bool NationItemModule::CanAfford(const ItemRegistryEntry* entry, Nation* target) const
{
    const IntValueModule* primary =
        GetNation() != nullptr ? ItemModuleValueOf(GetNation()->GetPrimaryModule()) : nullptr;
    return entry != nullptr && primary != nullptr &&
           const_cast<IntValueModule*>(primary)->GetValue() >= entry->GetPrimaryCost(GetNation(), target);
}

// The general start test. It does not ask whether the entry is allowed between the two nations,
// which CanStartToward and CanStartSecondary do.
bool NationItemModule::CanStart(Nation* target, const ItemRegistryEntry* entry) const
{
    if (entry == nullptr)
        return false;
    // The pact waits only for the game's pact cooldown: no cost and no duplicate test.
    if (entry->GetKind() == ItemRegistryEntry::kPactKind)
    {
        // With no relations object there is no cooldown to wait for, and the answer is yes.
        const NationRelations* relations = GetSessionRelations();
        return relations == nullptr || relations->CanProposePact();
    }
    if (!CanAfford(entry, target))
        return false;
    const ItemOrder* running = FindOrderByKindAndTarget(entry->GetKind(), target);
    if (entry->GetKind() != ItemRegistryEntry::kStartCooldownKind)
        return running == nullptr;
    // For this kind an existing order blocks only until its cooldown's last date: with an end day
    // of 100, day 99 is refused and day 100 is accepted, even while the old order is still listed.
    return running == nullptr || ItemOrder::Today() >= running->cooldownEndDay;
}

// Any order of the same kind toward the target blocks, with no exception for a cooldown that has
// run out.
bool NationItemModule::CanStartToward(Nation* target, const ItemRegistryEntry* entry) const
{
    return entry != nullptr && entry->IsAllowed(GetNation(), target, entry->GetKind()) &&
           FindOrderByKindAndTarget(entry->GetKind(), target) == nullptr && CanAfford(entry, target);
}

// Differs from CanStartToward in the last test, where the entry itself decides whether the primary
// cost can be met.
bool NationItemModule::CanStartSecondary(Nation* target, const ItemRegistryEntry* entry) const
{
    return entry != nullptr && entry->IsAllowed(GetNation(), target, entry->GetKind()) &&
           FindOrderByKindAndTarget(entry->GetKind(), target) == nullptr &&
           entry->CanAffordPrimaryCost(GetNation(), target);
}

// Takes both costs or neither and says which. A cost of zero or less needs no module to exist.
bool NationItemModule::PayCosts(int32_t resourceCost, int32_t primaryCost)
{
    NationStateSet* set = GetNation() != nullptr ? GetNation()->GetStateSet() : nullptr;
    IntValueModule* treasury = set != nullptr ? ItemModuleValueOf(set->GetTreasury()) : nullptr;
    IntValueModule* primary = GetNation() != nullptr ? ItemModuleValueOf(GetNation()->GetPrimaryModule()) : nullptr;
    // Both checked before either is paid, so a refused order leaves both values as they were.
    if ((resourceCost > 0 && (treasury == nullptr || treasury->GetValue() < resourceCost)) ||
        (primaryCost > 0 && (primary == nullptr || primary->GetValue() < primaryCost)))
        return false;
    // The cost is widened before the minus sign, because the smallest 32-bit integer has no
    // positive counterpart.
    ItemModuleAddClamped(treasury, -static_cast<int64_t>(resourceCost));
    ItemModuleAddClamped(primary, -static_cast<int64_t>(primaryCost));
    return true;
}

int32_t NationItemModule::RefundShare(int32_t cost, float ratio)
{
    // Truncated toward zero: 0.5 of 7 gives 3. The product is the float one the refunds always took.
    // A ratio that is not positive (or not a number) gives nothing back: a cancel never takes more.
    const float share = ratio * static_cast<float>(cost);
    // The second test catches a NaN product, as an infinite ratio times a cost of 0 would give.
    if (!(ratio > 0.0f) || !(share == share))
        return 0;
    // The upper bound is the largest float below 2^31. The int32 maximum itself rounds up to 2^31
    // as a float, and converting that back would be out of range.
    return static_cast<int32_t>(std::clamp<float>(share, -2147483648.0f, 2147483520.0f));
}

// Computes what a cancel gives back but pays nothing. The costs are those of the moment of
// cancelling, not the sums once paid, and without a registry the ratio is 1, a full refund.
NationItemModule::Refunds NationItemModule::GetCancelRefund(const ItemRegistryEntry* entry, Nation* target) const
{
    if (entry == nullptr)
        return {};
    const ItemRegistry* registry = ItemRegistry::GetCurrent();
    if (entry->IsItemLike())
    {
        // Items have their own cost methods, which depend on the owner and not on a target, and
        // their own refund ratio.
        const auto* copy = static_cast<const NationItemEntry*>(entry);
        const float ratio = registry != nullptr ? registry->itemRefundRatio : 1.0f;
        return {RefundShare(copy->GetItemResourceCost(GetNation()), ratio),
                RefundShare(copy->GetItemPrimaryCost(GetNation()), ratio)};
    }
    const float ratio = registry != nullptr ? registry->actionRefundRatio : 1.0f;
    return {RefundShare(entry->GetResourceCost(GetNation(), target), ratio),
            RefundShare(entry->GetPrimaryCost(GetNation(), target), ratio)};
}

// Each half is paid on its own; if the treasury or the primary module is missing, that half is
// dropped.
void NationItemModule::Refund(const Refunds& refunds)
{
    NationStateSet* set = GetNation() != nullptr ? GetNation()->GetStateSet() : nullptr;
    ItemModuleAddClamped(set != nullptr ? ItemModuleValueOf(set->GetTreasury()) : nullptr, refunds.money);
    ItemModuleAddClamped(GetNation() != nullptr ? ItemModuleValueOf(GetNation()->GetPrimaryModule()) : nullptr,
                         refunds.primary);
}

// Starts an order for any entry and returns it, or null when refused. The refusals that cost
// nothing come first and payment comes last, so a refused start leaves the nation's values alone.
ItemOrder* NationItemModule::StartOrder(ItemRegistryEntry* entry, Nation* target, Province* province, bool free,
                                        int32_t durationOverride)
{
    if (entry == nullptr)
        return nullptr;
    if (!entry->AllowsSeveral() && FindOrderByIdAndTarget(entry->GetIdentifier(), target) != nullptr)
        return nullptr;
    // Level changes exclude one another across the module, whatever their targets.
    if (ItemModuleIsLevelKind(entry))
        for (const ItemOrder* order : orders)
            if (ItemModuleIsLevelKind(order->entry))
                return nullptr;
    if (!free && !PayCosts(entry->GetResourceCost(GetNation(), target), entry->GetPrimaryCost(GetNation(), target)))
        return nullptr;
    ItemOrder* order = ItemOrder::New(entry, GetNation(), target, province);
    order->durationOverride = durationOverride;
    order->Start(free);
    // An entry without preparation takes effect in this call and does not wait for the next day
    // step. A free order is left out of this shortcut.
    if (GetPreparationDays(entry) == 0 && !free)
        order->Activate(0, false, 0);
    // Until here the Find methods do not return the new order, so code run by its start or
    // activation cannot look it up in the list.
    orders.push_back(order);
    // The slot is given back by UpdateDay when the preparation ends, or by CancelOrder.
    if (ItemModuleIsLevelKind(entry))
        ++usedSlots;
    if (orderEvent != nullptr)
        orderEvent(entry, handlerContext);
    RaiseJobsChanged(entry);
    return order;
}

void NationItemModule::StartOrderIfAllowed(Nation* target, ItemRegistryEntry* entry)
{
    // Starts a paid order without a province; -1 is passed as the duration override.
    if (entry != nullptr && entry->CanPerform(GetNation(), target))
        StartOrder(entry, target, nullptr, false, -1);
}

// Starts an item by the nation's own copy, found by identifier, so a caller may hand in the
// template or another nation's copy. The result is true when the item was started or is already
// completed.
bool NationItemModule::StartEntry(const ItemRegistryEntry* entry)
{
    NationItemEntry* copy = entry != nullptr ? FindEntryById(entry->GetIdentifier()) : nullptr;
    if (copy == nullptr)
        return false;
    // A level change may start without its predecessor being done.
    const bool prerequisiteMet = copy->IsPredecessorDone() || copy->IsLevelChange();
    // An order still preparing leaves the status at 0: it is started all the same, and a second start
    // would pay again and leave the first order without its item.
    if (copy->GetStatus() != NationItemEntry::kStatusIdle || copy->GetOperation() != nullptr || !prerequisiteMet)
        return copy->IsCompleted();
    // Payment is the last refusal, and the slot is counted after it, so an unaffordable item
    // changes neither.
    if (!PayCosts(copy->GetItemResourceCost(GetNation()), copy->GetItemPrimaryCost(GetNation())))
        return false;
    ItemOrder* order = ItemOrder::New(copy, GetNation(), nullptr, nullptr);
    ++usedSlots;
    // The copy is linked to its order before the start, which closes the way to a second order as
    // long as the link stands.
    copy->SetOperation(order);
    order->Start(false);
    orders.push_back(order);
    RaiseStateChanged(copy);
    return true;
}

// Tells three audiences in a fixed order: the item's own watchers, the single callback and the
// listener list. The entry may be null, which the callback and the listeners then receive.
void NationItemModule::RaiseStateChanged(ItemRegistryEntry* entry)
{
    if (entry != nullptr && entry->IsItemLike())
        static_cast<NationItemEntry*>(entry)->RaiseChanged();
    if (stateChanged != nullptr)
        stateChanged(entry, handlerContext);
    // A copy: a listener may take itself off while it is told.
    const GameList<EntryListener> listeners = entryListeners;
    for (const EntryListener& listener : listeners)
        listener.handler(entry, listener.context);
}

void NationItemModule::AddEntryChangedHandler(EntryHandler handler, void* context)
{
    // Removing first keeps a handler and context pair in the list once, so it is told once. Adding
    // a known pair again moves it to the end.
    RemoveEntryChangedHandler(handler, context);
    entryListeners.push_back({handler, context});
}

void NationItemModule::RemoveEntryChangedHandler(EntryHandler handler, void* context)
{
    std::erase_if(entryListeners, [&](const EntryListener& listener)
                  { return listener.handler == handler && listener.context == context; });
}

void NationItemModule::AddJobsChangedHandler(EntryHandler handler, void* context)
{
    // The same rule of one entry per pair holds for the separate list of job listeners.
    RemoveJobsChangedHandler(handler, context);
    jobListeners.push_back({handler, context});
}

void NationItemModule::RemoveJobsChangedHandler(EntryHandler handler, void* context)
{
    std::erase_if(jobListeners, [&](const EntryListener& listener)
                  { return listener.handler == handler && listener.context == context; });
}

// Item-like entries are reported as a state change and others through the order callback, not
// both. Job listeners hear of either.
void NationItemModule::RaiseOrderEvent(ItemRegistryEntry* entry)
{
    if (entry != nullptr && entry->IsItemLike())
        RaiseStateChanged(entry);
    else if (orderEvent != nullptr)
        orderEvent(entry, handlerContext);
    RaiseJobsChanged(entry);
}

void NationItemModule::RaiseJobsChanged(ItemRegistryEntry* entry)
{
    // A copy: a listener may take itself off while it is told.
    const GameList<EntryListener> listeners = jobListeners;
    for (const EntryListener& listener : listeners)
        listener.handler(entry, listener.context);
}

// Takes an order out of the list and keeps a running day step on course. An order no longer listed
// is ignored, so a second removal does nothing.
void NationItemModule::RemoveOrder(ItemOrder* order)
{
    const auto found = std::find(orders.begin(), orders.end(), order);
    if (found == orders.end())
        return;
    // Erasing an order before the cursor moves the rest down by one. With the cursor at 3 and
    // order 1 removed, the order formerly at 3 now stands at 2, and without the step back it would
    // miss its day.
    if (inDayStep && static_cast<size_t>(found - orders.begin()) < dayStepNext)
        --dayStepNext;
    orders.erase(found);
}

// Ends an order early: it gives back its slot where one is held, refunds a share, takes back
// active effects and removes it. Bloc projects leave by a path of their own.
void NationItemModule::CancelOrder(const ItemRegistryEntry* entry, Nation* target)
{
    if (entry == nullptr)
        return;
    ItemOrder* order = nullptr;
    for (ItemOrder* candidate : orders)
    {
        const ItemRegistryEntry* own = candidate->entry;
        if (own == nullptr)
            continue;
        // A level change is matched by kind and the target is ignored; other entries need the same
        // identifier and target. The first match is the one cancelled.
        const bool match = ItemModuleIsLevelKind(entry)
                               ? own->GetKind() == entry->GetKind()
                               : own->GetIdentifier() == entry->GetIdentifier() && candidate->targetNation == target;
        if (match)
        {
            order = candidate;
            break;
        }
    }
    if (order == nullptr)
        return;
    ItemRegistryEntry* own = order->entry;
    if (own->GetKind() == ItemRegistryEntry::kBlocProjectKind)
    {
        // A bloc project is neither refunded nor removed. It loses its target and stays listed in
        // its cooldown, so UpdateDay takes it out when that has run.
        order->targetNation = nullptr;
        order->state = ItemOrderState::CoolingDown;
        RaiseOrderEvent(own);
        return;
    }
    // Noted before BeginEnding can change the state, because the slot count and the item's reset
    // below depend on how the order stood when the cancel came.
    const bool wasPreparing = order->GetState() == ItemOrderState::Preparing;
    if (own->IsPermanent())
    {
        order->BeginEnding();
        if (ItemModuleIsLevelKind(own) || own->IsItemLike())
            --usedSlots;
    }
    else
    {
        EnqueueFinished(order);
        // An item holds its slot during preparation only. Once active it has given the slot back
        // in UpdateDay, and lowering the count again would free one too many.
        if (ItemModuleIsLevelKind(own) || (own->IsItemLike() && wasPreparing))
            --usedSlots;
    }
    // Uses the order's own entry and target, as a level change matched by kind may differ from
    // what the caller passed.
    Refund(GetCancelRefund(own, order->targetNation));
    if (own->IsItemLike() && wasPreparing)
        static_cast<NationItemEntry*>(own)->OnReset(order);
    // An active order cancelled before its end takes its effects back: finished without the after-phase
    // hook they would stay in the nation's values for good.
    if (order->GetState() == ItemOrderState::Active && !order->failed && !own->IsItemLike())
        own->OnAfterPhase(order);
    order->Finish();
    // Out of the lists before the notice: a handler cancelling the entry again finds nothing to refund.
    RemoveOrder(order);
    // The order may have been queued above. Left there, UpdateDay would handle it a second time,
    // and for a level change that means erasing the first order of its kind, which could by then
    // be a new one.
    std::erase(finishedOrders, order);
    RaiseOrderEvent(own);
}

// Grants an item at once, without an order, a cost or a slot. With checkCompleted false an item
// that is already completed goes through its completion again.
void NationItemModule::AddEntry(const scriptrt::String* key, bool checkCompleted)
{
    ItemRegistry* registry = ItemRegistry::GetCurrent();
    const NationItemEntry* itemTemplate = registry != nullptr ? registry->AddEntry(key) : nullptr;
    // If the registry gives a template, its identifier leads to the nation's copy; otherwise the
    // key is looked up directly.
    NationItemEntry* copy = itemTemplate != nullptr ? FindEntryById(itemTemplate->GetIdentifier()) : FindState(key);
    if (copy == nullptr || (checkCompleted && copy->IsCompleted()))
        return;
    // The status is set before the completion and the effects run, so code they call already sees
    // the item as completed.
    copy->SetStatus(NationItemEntry::kStatusCompleted);
    copy->ApplyCompletion(GetNation());
    copy->RunEffects(GetNation(), true, false);
    // The claim informs the subscribed modules, where OnEntryTaken cancels other nations'
    // preparations of a unique item.
    if (registry != nullptr)
        registry->ClaimUnique(GetNation(), copy);
    RaiseStateChanged(copy);
}

// Withdraws a completed item by giving it an order that begins at its ending. The order joins the
// normal list, so the day step carries it on from there; an item that is not completed is left
// alone.
void NationItemModule::RevokeEntry(const ItemRegistryEntry* entry)
{
    NationItemEntry* copy = entry != nullptr ? FindEntryById(entry->GetIdentifier()) : nullptr;
    if (copy == nullptr || !copy->IsCompleted())
        return;
    ItemOrder* order = ItemOrder::New(copy, GetNation(), nullptr, nullptr);
    copy->SetOperation(order);
    order->BeginEnding();
    orders.push_back(order);
    // Only a requirement lost ends the bloc: a scenario's leader may lead without ever having held them
    // all, and losing another item must not dissolve its bloc.
    if (const BlocScoring* scoring = BlocScoring::GetInstance();
        scoring != nullptr && scoring->RequiresItem(copy->GetName()))
        if (BlocLeadership* leadership = BlocLeadership::OfNation(GetNation()))
            leadership->CheckRequirements();
    RaiseStateChanged(copy);
    // The claim is released only if the registry names this nation as owner, so revoking a copy
    // cannot free an item that another nation holds.
    if (ItemRegistry* registry = ItemRegistry::GetCurrent();
        registry != nullptr && copy->IsUnique() && registry->GetUniqueOwner(copy->GetData()) == GetNation())
        registry->ReleaseUnique(copy->GetData());
}

// Refuses while a dependent item has been started or the item is excluded. RevokeByKey instead
// takes the dependents along.
void NationItemModule::RevokeEntryIfAllowed(const scriptrt::String* key)
{
    NationItemEntry* copy = FindState(key);
    if (copy == nullptr || copy->HasStartedDependent() || copy->IsExcluded())
        return;
    RevokeEntry(copy);
}

void NationItemModule::RevokeByKey(const scriptrt::String* key)
{
    if (const NationItemEntry* copy = FindState(key))
        RevokeChain(copy->GetIdentifier());
}

// Revokes an item together with what builds on it, deepest first: if B needs A and C needs B,
// revoking A revokes C, then B, then A.
void NationItemModule::RevokeChain(int32_t id)
{
    NationItemEntry* copy = FindEntryById(id);
    if (copy == nullptr)
        return;
    // Comes before the completed test because an item still in preparation has an order to cancel
    // but nothing to revoke. The recursion also ends at such an item.
    CancelPreparations(copy);
    if (!copy->IsCompleted())
        return;
    // A copy is walked, so changes made to the item's own list during the recursion cannot disturb
    // the loop.
    const GameList<NationItemEntry*> dependents = copy->dependents;
    for (const NationItemEntry* dependent : dependents)
        RevokeChain(dependent->GetIdentifier());
    RevokeEntry(copy);
}

void NationItemModule::CancelPreparations(const ItemRegistryEntry* entry)
{
    // Runs backwards because CancelOrder removes the order found, which would make a forward walk
    // skip the next one.
    for (size_t i = orders.size(); i-- > 0;)
    {
        // A cancel can set off handlers that remove further orders, so the index may lie past the
        // shortened list.
        if (i >= orders.size())
            continue;
        ItemOrder* order = orders[i];
        if (order->GetState() == ItemOrderState::Preparing && order->entry != nullptr &&
            scriptrt::StringEquals(order->entry->GetName(), entry->GetName()))
            CancelOrder(order->entry, order->targetNation);
    }
}

// Only marks the order as ended. It stays in the main list until UpdateDay empties the queue or
// CancelOrder removes it.
void NationItemModule::EnqueueFinished(ItemOrder* order)
{
    if (order != nullptr)
        finishedOrders.push_back(order);
}

// Advances the orders by one day according to their state, then checks achievements, drops the
// ended orders and runs the monthly work. Nothing queued during the walk is erased by the walk
// itself.
void NationItemModule::UpdateDay()
{
    const int32_t today = ItemOrder::Today();
    AchievementManager* achievements = AchievementManager::GetInstance();
    const bool watch = achievements != nullptr && GetNation() != nullptr && GetNation()->IsPlayer();
    bool activatedAny = false;
    bool uniqueActivated = false;
    inDayStep = true;
    // The cursor is a member, not a local, so that RemoveOrder can correct it when an order
    // vanishes during the walk. The size is read anew on each turn, so orders appended meanwhile
    // get their step on the same day.
    for (dayStepNext = 0; dayStepNext < orders.size();)
    {
        // The cursor moves on before the order is handled. The current order thus lies behind it,
        // and removing that order steps the cursor back correctly.
        ItemOrder* order = orders[dayStepNext++];
        ItemRegistryEntry* entry = order->entry;
        if (entry == nullptr || order->discarded)
            continue;
        const bool levelKind = ItemModuleIsLevelKind(entry);
        switch (order->GetState())
        {
        case ItemOrderState::Preparing:
            // The start day itself still counts as preparation: an order with start day 100
            // activates on day 101.
            if (order->startDay < today)
            {
                order->Activate(0, false, 0);
                if (entry->IsItemLike() || levelKind)
                {
                    // For items and level changes the work is done once they activate, so the slot
                    // is freed and the order queued for removal. Other orders stay listed as
                    // active.
                    --usedSlots;
                    EnqueueFinished(order);
                    RefreshPlayerWindow(entry);
                    RaiseOrderEvent(entry);
                    if (entry->IsItemLike())
                        uniqueActivated |= static_cast<NationItemEntry*>(entry)->IsUnique();
                    activatedAny = true;
                }
            }
            else
                order->OnPreparationDay();
            break;
        case ItemOrderState::Active:
            // These have no end by date and stay active until something else ends them.
            if (entry->IsPermanent() || entry->IsOpenEnded())
                break;
            // The end day is still an active day: with end day 50 the order ends on day 51.
            if (order->endDay < today)
                order->EndActive();
            else
                order->OnActiveDay();
            break;
        case ItemOrderState::CoolingDown:
            // The cooldown is counted differently: with a cooldown end day of 50, day 49 is the
            // last one spent waiting and the reset comes on day 50.
            if (today < order->cooldownEndDay)
                order->OnCooldownDay();
            else
            {
                order->Reset();
                EnqueueFinished(order);
                if (entry->IsItemLike())
                    RaiseOrderEvent(entry);
            }
            break;
        default:
            break;
        }
    }
    inDayStep = false;
    // Checked after the walk and at most once a day, however many items were completed, and for
    // the player's nation alone.
    if (watch && activatedAny)
    {
        achievements->CheckEach(achievements->itemAchievements);
        if (uniqueActivated)
            achievements->CheckEach(achievements->uniqueItemAchievements);
    }
    while (!finishedOrders.empty())
    {
        ItemOrder* order = finishedOrders.front();
        // Taken off the queue before it is handled, so the loop gets shorter on each turn.
        finishedOrders.erase(finishedOrders.begin());
        if (ItemModuleIsLevelKind(order->entry))
        {
            const int32_t kind = order->entry->GetKind();
            // Level changes are removed by kind: the first order of that kind goes, whichever
            // object was queued.
            const auto found = std::find_if(orders.begin(), orders.end(),
                                            [kind](const ItemOrder* other)
                                            { return other->entry != nullptr && other->entry->GetKind() == kind; });
            if (found != orders.end())
                orders.erase(found);
        }
        else
            RemoveOrder(order);
    }
    // Without force this does its work only on a day when the month has changed.
    MonthlyRefresh(false);
}

// Refreshes the leadership window when a finished item is one of the requirements. It does so only
// for a player nation that has a leadership not yet active, and only while the window is shown;
// the screen hooks may be unset.
void NationItemModule::RefreshPlayerWindow(const ItemRegistryEntry* entry) const
{
    // The window lists what the player still needs to found a leadership.
    Nation* nation = GetNation();
    const BlocLeadership* leadership =
        nation != nullptr && nation->IsPlayer() ? BlocLeadership::OfNation(nation) : nullptr;
    const BlocScoring* scoring = BlocScoring::GetInstance();
    const BlocScreens& screens = BlocManager::Screens;
    if (leadership == nullptr || leadership->IsActive() || scoring == nullptr ||
        !scoring->RequiresItem(entry->GetName()) || screens.isLeadershipWindowShown == nullptr ||
        screens.refreshLeadershipWindow == nullptr || !screens.isLeadershipWindowShown())
        return;
    screens.refreshLeadershipWindow();
}

// Scaled effects are brought up to date first and the upkeep after them. Force skips the clock, so
// it also works when there is none.
void NationItemModule::MonthlyRefresh(bool force)
{
    const GameClock* clock = TimeGroup::GetClock();
    if (!force && (clock == nullptr || !clock->HasMonthChanged()))
        return;
    ReapplyScaledEffects();
    for (NationItemEntry* entry : entries)
        entry->RefreshUpkeep();
}

// Some completed items have effects whose size follows the nation's condition. When the computed
// value has moved, the effect is ended and applied again with the new one.
void NationItemModule::ReapplyScaledEffects()
{
    for (NationItemEntry* entry : entries)
    {
        if (!entry->IsCompleted() || !entry->IsRescaled())
            continue;
        for (int32_t i = 0; i < entry->ownEffects->Count(); ++i)
        {
            NationActionDefinition* effect = (*entry->ownEffects)[i];
            const float value = effect->ComputeValue(GetNation());
            // An unchanged value leaves the effect running, which spares an end and a new
            // application that would cancel out.
            if (value == effect->value)
                continue;
            // The old application ends before the new value is stored. Going from 4 to 5, ending
            // takes out what was added for 4 and applying then adds for 5.
            effect->End(GetNation(), nullptr);
            // The record's value is what an application writes.
            effect->value = value;
            if (effect->record != nullptr)
                effect->record->value = value;
            effect->Apply(GetNation(), nullptr, effect->targetText, true);
        }
    }
}

// Called when any nation claims a unique item. This nation loses its own preparation of that item
// with a refund, and if it is the player's, a popup names the taker and the item.
void NationItemModule::OnEntryTaken(ItemNode* data, Nation* taker)
{
    if (taker == GetNation())
        return;
    // Only a preparation is lost to the taker: an order of the item cooling down is this nation's own
    // revocation, which a cancellation would refund and cut short.
    for (ItemOrder* order : orders)
    {
        const ItemRegistryEntry* entry = order->entry;
        if (entry != nullptr && order->GetState() == ItemOrderState::Preparing && entry->IsItemLike() &&
            static_cast<const NationItemEntry*>(entry)->IsUnique() &&
            static_cast<const NationItemEntry*>(entry)->GetData() == data)
        {
            CancelOrder(order->entry, order->targetNation);
            // Leaving the loop is required: CancelOrder erases from the list being walked, so the
            // iterator is no longer valid.
            break;
        }
    }
    if (GetNation() == nullptr || GetNation() != GetSessionPlayerNation() || data == nullptr)
        return;
    // The scenario's texts where it names them (a loaded scenario gives an unnamed key back empty), else
    // the game's own.
    GameSession* session = GameSession::GetCurrent();
    const ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    const ScenarioItemData* texts = scenario != nullptr ? scenario->GetItemData() : nullptr;
    scriptrt::String* titleKey = TextKeyOr(texts != nullptr ? texts->popupTitleKey : nullptr, Keys::kItemTakenTitleKey);
    scriptrt::String* formatKey =
        TextKeyOr(texts != nullptr ? texts->popupMessageKey : nullptr, Keys::kItemTakenFormatKey);
    // A taker that is no longer alive, or has no name key, appears as an empty name and the popup
    // is still shown.
    const NationDefinition* takerDefinition = Nation::IsAlive(taker) ? taker->GetDefinition() : nullptr;
    scriptrt::String* takerName = takerDefinition != nullptr && takerDefinition->nameKey != nullptr
                                      ? LookUpItemText(takerDefinition->nameKey)
                                      : nullptr;
    // An item without a name key is shown by its raw key.
    scriptrt::String* itemName = data->nameKey != nullptr ? LookUpItemText(data->nameKey) : data->key;
    std::string message = FillTextSlot(scriptrt::StringToUTF8(LookUpItemText(formatKey)), "{0}",
                                       takerName != nullptr ? scriptrt::StringToUTF8(takerName) : std::string());
    // In the text {0} is the taker and {1} the item; a scenario's own format has to use the same
    // slots.
    message = FillTextSlot(message, "{1}", itemName != nullptr ? scriptrt::StringToUTF8(itemName) : std::string());
    ItemRegistry::ShowPopup(titleKey, scriptrt::StringNew(message.c_str()), data->iconName, nullptr);
}

// The registry holds this module by plain pointer from BuildEntries on, and this call ends that.
void NationItemModule::Unsubscribe()
{
    if (ItemRegistry* registry = ItemRegistry::GetCurrent())
        registry->RemoveUniqueClaimedHandler(&ItemModuleClaimed, this);
}

void NationItemModule::ClearEntries()
{
    // The list and the map refer to the same copies and are emptied together, or FindState would
    // return items that the list no longer has.
    entries.clear();
    entriesByKey = {};
}

void NationItemModule::ClearOrders()
{
    // Both lists go together, so no ended order waits in the queue for a list that has lost it.
    finishedOrders.clear();
    orders.clear();
}

// Brings a loaded module's data into this one. The order of steps matters: the item states note
// which completed items had an operation, the orders are then replaced, and the stale links can be
// judged only against the new list.
void NationItemModule::ApplyTemplate(NationItemModule& saved)
{
    RestoreEntryStates(saved.savedStates, 0);
    RestoreOrders(saved.orders);
    ReleaseStaleOrders();
    extraSlotsA = saved.extraSlotsA;
    SetExtraSlotsB(saved.extraSlotsB);
    // The count is taken from the save and not worked out again from the restored orders.
    usedSlots = saved.usedSlots;
}

// Handles the items with rescaled effects, which the first pass left out.
void NationItemModule::ApplyTemplateSecondPass(NationItemModule& saved)
{
    RestoreEntryStates(saved.savedStates, 1);
}

// Brings each item to its saved status. Items that became completed get their effects filed, items
// no longer completed have theirs reverted, and other cases just take over the status.
void NationItemModule::RestoreEntryStates(const GameList<ItemEntryState*>& states, int32_t pass)
{
    restoredOrders.clear();
    for (const ItemEntryState* state : states)
    {
        NationItemEntry* copy = FindState(state->key);
        // The flag is compared as 0 or 1, so an item is handled in one of the two passes and not
        // in both. States whose key is unknown here are dropped.
        if (copy == nullptr || static_cast<int32_t>(copy->IsRescaled()) != pass)
            continue;
        const int32_t saved = state->status;
        if (saved == NationItemEntry::kStatusCompleted && !copy->IsCompleted())
        {
            // The saved module values already hold what the effects applied: file them again without
            // writing, with the changes they had made, so a later revocation takes out exactly that.
            copy->SetStatus(NationItemEntry::kStatusCompleted);
            for (int32_t i = 0; i < copy->ownEffects->Count(); ++i)
            {
                NationActionDefinition* effect = (*copy->ownEffects)[i];
                ActionCreation creation;
                effect->CreateAction(GetNation(), nullptr, creation);
                // A saved list shorter than the item's effects, or an empty slot, means that the
                // effect was not running; it is created but not applied.
                const NationActionRecord* applied = i < state->applied->Count() ? (*state->applied)[i] : nullptr;
                if (applied == nullptr)
                    continue;
                effect->Apply(GetNation(), nullptr, effect->targetText, false);
                if (effect->record != nullptr)
                {
                    effect->record->appliedType = applied->appliedType;
                    effect->record->appliedChange = applied->appliedChange;
                }
            }
            // The saved upkeep is noted without being charged, so RemoveAppliedUpkeep later has
            // the amounts that the saved values contain.
            copy->appliedResourceUpkeep = state->monthlyAmountA;
            copy->appliedPrimaryUpkeep = state->monthlyAmountB;
            if (NationItemEntry* predecessor = copy->GetPredecessor(); predecessor != nullptr)
                predecessor->latest = false;
            // Availability is not part of the saved state, so it is opened again from the
            // completed predecessor.
            for (int32_t id : copy->successorIds)
                if (NationItemEntry* successor = FindEntryById(id))
                    successor->available = true;
            RaiseStateChanged(copy);
        }
        else if ((saved == NationItemEntry::kStatusIdle || saved == NationItemEntry::kStatusSaved) &&
                 copy->IsCompleted())
        {
            // The item is completed here but not in the save, so its effects and upkeep are taken
            // out while the status still says completed.
            copy->RevertEffects(GetNation());
            copy->RemoveAppliedUpkeep();
            RaiseStateChanged(copy);
        }
        copy->status = saved;
        // Remembered for ReleaseStaleOrders, because this operation belongs to the order list that
        // is about to be replaced.
        if (copy->IsCompleted() && copy->GetOperation() != nullptr)
            restoredOrders.push_back(copy->GetOperation());
    }
}

// Replaces the order list with the saved orders. The same order objects are taken over and tied to
// this nation, not copied.
void NationItemModule::RestoreOrders(const GameList<ItemOrder*>& saved)
{
    // Old orders are marked before they are dropped, so code that still holds one can tell;
    // UpdateDay passes over marked orders.
    for (size_t i = orders.size(); i-- > 0;)
        orders[i]->discarded = true;
    orders.clear();
    for (ItemOrder* order : saved)
    {
        // An order whose entry cannot be found again is reported by key and left out, and the
        // remaining orders still load.
        if (!order->Relink(GetNation()))
        {
            GameLog::Warning(std::string(Keys::kItemOrderEntryLostWarning) +
                             (order->entryKey != nullptr ? scriptrt::StringToUTF8(order->entryKey) : std::string()));
            continue;
        }
        // The action list starts out fresh, so nothing the order held before is carried over.
        order->actions = scriptrt::List<NationActionDefinition*>::New();
        order->CopyActions();
        order->entry->OnOperationStarted(order, true);
        orders.push_back(order);
        if (order->entry->IsItemLike())
        {
            auto* copy = static_cast<NationItemEntry*>(order->entry);
            // The order's state number is used directly as the item's status, so the values of the
            // two enumerations must stay in step.
            copy->status = static_cast<int32_t>(order->GetState());
            copy->SetOperation(order);
        }
        // Only an active order has effects in force; preparing and cooling orders need nothing put
        // back.
        if (order->GetState() == ItemOrderState::Active)
            order->RestoreActiveEffects();
    }
}

// Clears the link between an item and an operation that found no counterpart among the restored
// orders. It must run after RestoreOrders, as it searches the new list, and it empties the notes
// for the next pass.
void NationItemModule::ReleaseStaleOrders()
{
    for (ItemOrder* order : restoredOrders)
        if (order->entry != nullptr && FindOrderByKindAndTarget(order->entry->GetKind(), GetNation()) == nullptr)
            if (order->entry->IsItemLike())
                static_cast<NationItemEntry*>(order->entry)->SetOperation(nullptr);
    restoredOrders.clear();
}

// The sequence is item states, orders, then three slot numbers, and ReadBinary takes them in the
// same sequence.
void NationItemModule::WriteBinary(BinaryWriter& writer)
{
    NationModule::WriteBinary(writer);
    // A nation's module writes its items' states; a module holding what a save read (no nation) writes
    // the states it read.
    if (GetNation() == nullptr)
    {
        writer.WriteInt32(static_cast<int32_t>(savedStates.size()));
        for (const ItemEntryState* state : savedStates)
            state->Write(writer);
    }
    else
    {
        writer.WriteInt32(static_cast<int32_t>(entries.size()));
        for (const NationItemEntry* entry : entries)
        {
            ItemEntryState* state =
                ItemEntryState::New(entry->GetName(), entry->GetStatus(), entry->GetAppliedResourceUpkeep(),
                                    entry->GetAppliedPrimaryUpkeep());
            // Effects are listed for completed items only; other items write an empty list.
            if (entry->IsCompleted())
                for (int32_t i = 0; i < entry->ownEffects->Count(); ++i)
                {
                    const NationActionDefinition* effect = (*entry->ownEffects)[i];
                    NationActionRecord* record = effect != nullptr ? effect->record : nullptr;
                    // A record that is not running is written as an empty slot. The slot keeps the
                    // place of its effect, and restoring will not file that effect as applied.
                    state->applied->Add(record != nullptr && record->running ? record : nullptr);
                }
            state->Write(writer);
        }
    }
    writer.WriteInt32(static_cast<int32_t>(orders.size()));
    for (const ItemOrder* order : orders)
        order->WriteTo(writer);
    writer.WriteInt32(extraSlotsA);
    writer.WriteInt32(extraSlotsB);
    writer.WriteInt32(usedSlots);
}

// Reads into the saved states and the order list, replacing what they held, and leaves the items
// alone. ApplyTemplate does the actual restoring.
void NationItemModule::ReadBinary(BinaryReader& reader)
{
    NationModule::ReadBinary(reader);
    savedStates.clear();
    orders.clear();
    int32_t count = reader.ReadCount(1);
    if (reader.Failed())
        return;
    // Stops at the first failure, so a broken save does not go on producing empty states up to its
    // stated count.
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        ItemEntryState* state = ItemEntryState::New(nullptr, 0, 0, 0);
        state->Read(reader);
        savedStates.push_back(state);
    }
    count = reader.ReadCount(1);
    if (reader.Failed())
        return;
    // The orders read here are not yet tied to an entry of a nation; RestoreOrders does that
    // through Relink.
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        ItemOrder* order = ItemOrder::New();
        order->ReadFrom(reader);
        orders.push_back(order);
    }
    extraSlotsA = reader.ReadInt32();
    extraSlotsB = reader.ReadInt32();
    usedSlots = reader.ReadInt32();
}

// Adds what must agree between two runs of the same game. Order matters in the hash, so items and
// orders go in by list position.
void NationItemModule::AddToStateHash(StateHash& hash) const
{
    NationModule::AddToStateHash(hash);
    // The count precedes the elements, so lists of different length do not blend into what follows
    // them.
    hash.AddInt(static_cast<int64_t>(entries.size()));
    for (const NationItemEntry* entry : entries)
    {
        hash.AddInt(entry->GetStatus());
        // Availability is hashed although it is not written to a save, where it is derived again
        // from completed items.
        hash.AddBool(entry->IsAvailable());
        hash.AddInt(entry->GetAppliedResourceUpkeep());
        hash.AddInt(entry->GetAppliedPrimaryUpkeep());
    }
    hash.AddInt(static_cast<int64_t>(orders.size()));
    for (const ItemOrder* order : orders)
        order->AddToStateHash(hash);
    hash.AddInt(extraSlotsA);
    hash.AddInt(extraSlotsB);
    hash.AddInt(usedSlots);
}

SCRIPTRT_CLASS(ItemEntryState, "Game.dll", "Game", "ItemEntryState", scriptrt::ManagedObject) {}
SCRIPTRT_CLASS(NationItemModule, "Game.dll", "Game", "NationItemModule", NationModule) {}
} // namespace Game

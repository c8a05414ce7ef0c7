/*
 * Carries one order for a registry entry through Idle, Preparing, Active and CoolingDown, keeping
 * the days on which each phase ends. Nothing here watches the clock: callers move the order on
 * with Start, Activate, EndActive and Reset and make the per-day calls, while the entry does the
 * actual work through its hooks and Resolve. Each order holds its own clones of the entry's
 * effects, so what they applied is recorded per order. A full save goes through WriteTo and
 * ReadFrom, after which Relink must find the entry and nations again before RestoreActiveEffects
 * reapplies the effects; the compact form carries fewer fields and no effects.
 */
#include "Game/Rules/Items/ItemOrder.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationActionRecord.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Items/ItemText.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// Not built here: the named-value persistence form (saves carry the binary forms only) and the kind-32
// refresh of the entry's value from the bloc manager.

namespace Game
{
namespace
{
scriptrt::String* ItemOrderEmptyText()
{
    return scriptrt::StringNew("");
}

NationItemModule* ItemOrderModuleOf(Nation* nation)
{
    return nation != nullptr ? NationItemModule::Of(nation->GetItemModule()) : nullptr;
}

// The share still left, not the share done: 3 days left of 12 give 0.25. A phase of no length
// gives 0 instead of dividing by zero.
float ItemOrderShare(int32_t left, int32_t length)
{
    return length == 0 ? 0.0f : static_cast<float>(left) / static_cast<float>(length);
}
} // namespace

ItemOrder* ItemOrder::New()
{
    auto* order = static_cast<ItemOrder*>(scriptrt::ObjectNew(StaticClass()));
    order->actions = scriptrt::List<NationActionDefinition*>::New();
    // Both texts start as real strings because WriteTo and AddToStateHash pass entryKey on without
    // a null check when there is no entry.
    order->entryKey = ItemOrderEmptyText();
    order->provinceName = ItemOrderEmptyText();
    return order;
}

ItemOrder* ItemOrder::New(ItemRegistryEntry* entry, Nation* nation, Nation* target, Province* province)
{
    ItemOrder* order = New();
    order->entry = entry;
    order->nation = nation;
    order->targetNation = target;
    order->province = province;
    order->entryId = entry != nullptr ? entry->GetIdentifier() : 0;
    order->state = ItemOrderState::Idle;
    // Has to come after the fields above, since the copies are made from the entry and take their
    // target text from the province or the target nation.
    order->CopyActions();
    return order;
}

Nation* ItemOrder::GetPlayerNation()
{
    return GetSessionPlayerNation();
}

int32_t ItemOrder::Today()
{
    const GameClock* clock = TimeGroup::GetClock();
    return clock != nullptr ? clock->GetDay() : 0;
}

// The nation's item module gives the figure when there is one; the entry's plain duration is the
// fallback for a nation without a module, or for no nation.
int32_t ItemOrder::PreparationDaysFor(Nation* moduleNation) const
{
    if (const NationItemModule* module = ItemOrderModuleOf(moduleNation))
        return module->GetPreparationDays(entry);
    return entry != nullptr ? entry->GetDuration() : 0;
}

// Start and EndActive call this last, when the order's state and days are already set. A nation
// without a state set or budget module is passed over.
void ItemOrder::RecalculateBudget() const
{
    if (nation == nullptr || nation->GetStateSet() == nullptr)
        return;
    if (BudgetModule* budget = BudgetModule::Of(nation->GetStateSet()->GetBudget()))
        budget->Refresh();
}

// Requires an entry. With today 100, 5 days of preparation, 30 effect days and 10 days after,
// startDay is 105, endDay 135 and cooldownEndDay 145; started immediately, the same order gives
// 100, 130 and 140.
void ItemOrder::Start(bool immediately)
{
    const int32_t today = Today();
    orderedDay = today;
    startDay = immediately ? today : today + PreparationDaysFor(nation);
    // An open-ended entry gets neither end day here; EndActive sets its cooldown once the order
    // really ends.
    if (!entry->IsOpenEnded())
    {
        // A negative override means none is set, while 0 is a real override and gives an effect of
        // no length.
        const int32_t length = durationOverride >= 0 ? durationOverride : entry->GetEffectDays();
        endDay = startDay + length;
        // For kStartCooldownKind the cooldown runs from the start day and not from the end of the
        // effect: in the example above it would end on day 115, before the effect does on day 135.
        cooldownEndDay =
            startDay + entry->GetAfterDays() + (entry->GetKind() == ItemRegistryEntry::kStartCooldownKind ? 0 : length);
    }
    if (immediately)
    {
        state = ItemOrderState::Active;
        entry->OnOperationStarted(this, false);
        entry->Resolve(this, true, false);
        // Checked after Resolve, which is handed the order and can mark it as failed. A failed
        // order skips its active phase, and the failure delay, counted from the start day,
        // replaces the normal cooldown.
        if (failed)
        {
            cooldownEndDay = startDay + entry->GetFailureDelay();
            state = ItemOrderState::CoolingDown;
        }
    }
    else
    {
        state = ItemOrderState::Preparing;
        entry->OnOperationStarted(this, false);
    }
    RecalculateBudget();
}

// The second half of a start that was not immediate: Start has already set the days and called
// OnOperationStarted, so neither is repeated here. The integers first and second are passed to
// Resolve as plain yes or no values.
void ItemOrder::Activate(int32_t first, bool quiet, int32_t second)
{
    state = ItemOrderState::Active;
    // The return value only picks the wording of the notice; whether the order goes into cooldown
    // is decided by the failed flag.
    const bool success = entry->Resolve(this, first != 0, second != 0);
    if (failed)
    {
        cooldownEndDay = startDay + entry->GetFailureDelay();
        state = ItemOrderState::CoolingDown;
    }
    if (!quiet)
        PostCompletionNotice(success);
}

void ItemOrder::PostCompletionNotice(bool success) const
{
    NotificationManager* notifications = GetSessionNotifications();
    // Only the player's own orders are announced, and of those not the automatic, item-like or
    // level-change ones.
    if (notifications == nullptr || entry->IsAutomatic() || entry->IsItemLike() || entry->IsLevelChange() ||
        nation == nullptr || nation != GetSessionPlayerNation())
        return;
    // Stays at its default value when no living clock is found; the notice is still posted.
    NotificationDate today;
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
        today = {clock->GetDayOfMonth(), clock->GetMonth(), clock->GetYear()};
    scriptrt::String* title =
        LookUpItemText(scriptrt::StringNew(success ? Keys::kItemDoneNoticeKey : Keys::kItemFailedNoticeKey));
    // The target may have died since the order was given, so its name is read only while it is
    // alive.
    scriptrt::String* targetName =
        Nation::IsAlive(targetNation) ? targetNation->GetDisplayName() : scriptrt::StringNew("");
    notifications->Post(DatedNotification::New(title, entry->GetName(), targetName, today));
}

// Also ends an order that is still preparing, which is why the previous state is looked at below.
void ItemOrder::EndActive()
{
    // An open-ended order had no end day to count from, so its cooldown starts today: ended on day
    // 200 with 10 days after, it runs to day 210.
    if (entry->IsOpenEnded())
        cooldownEndDay = Today() + entry->GetAfterDays();
    // Has to be read before the state is overwritten, or the preparation check below could never
    // match.
    const ItemOrderState previous = state;
    state = ItemOrderState::CoolingDown;
    // The after phase is skipped for a failed order and for an item-like one stopped during
    // preparation; other entries stopped during preparation still get it.
    if (!failed && !(previous == ItemOrderState::Preparing && entry->IsItemLike()))
        entry->OnAfterPhase(this);
    RecalculateBudget();
}

void ItemOrder::BeginEnding()
{
    EndActive();
}

// The state is already Idle when the entry's hook runs. The day fields keep their old values.
void ItemOrder::Reset()
{
    state = ItemOrderState::Idle;
    entry->OnReset(this);
}

void ItemOrder::OnPreparationDay()
{
    entry->OnFirstPhaseDay(this);
}

void ItemOrder::OnActiveDay()
{
    // A failed order applies no linked actions, even if a daily call still reaches it.
    if (failed)
        return;
    ItemRegistryEntry::ApplyLinkedActions(this);
}

void ItemOrder::OnCooldownDay()
{
    entry->OnThirdPhaseDay(this);
}

// Counts to the end of the current phase: with startDay 105 and today 100, a preparing order has 5
// days left. The result goes negative once that day has passed, so the text form clamps it to 0.
int32_t ItemOrder::GetDaysLeft() const
{
    const int32_t today = Today();
    switch (state)
    {
    case ItemOrderState::Preparing:
        return startDay - today;
    case ItemOrderState::Active:
        // An open-ended order has no meaningful endDay, so it reports 0.
        return entry != nullptr && entry->IsOpenEnded() ? 0 : endDay - today;
    case ItemOrderState::CoolingDown:
        return cooldownEndDay - today;
    default:
        return 0;
    }
}

// Ignores the state, unlike GetDaysLeft: while the order is active this already counts through to
// the end of the cooldown, and it too can go negative.
int32_t ItemOrder::GetCooldownDaysLeft() const
{
    return cooldownEndDay - Today();
}

// Falls as the phase runs: 5 days left of a 20-day phase give 0.25. Idle, open-ended active orders
// and orders without an entry give 0.
float ItemOrder::GetProgress()
{
    if (entry == nullptr)
        return 0.0f;
    const int32_t left = GetDaysLeft();
    Nation* player = GetPlayerNation();
    const int32_t preparation = PreparationDaysFor(player != nullptr ? player : nation);
    switch (state)
    {
    case ItemOrderState::Preparing:
        return ItemOrderShare(left, preparation);
    case ItemOrderState::CoolingDown:
        return ItemOrderShare(left, entry->GetAfterDays());
    case ItemOrderState::Active:
        return entry->IsOpenEnded() ? 0.0f : ItemOrderShare(left, entry->GetEffectDays());
    default:
        return 0.0f;
    }
}

scriptrt::String* ItemOrder::DaysText(int32_t days)
{
    if (days <= 0)
        return ItemOrderEmptyText();
    // Looked up on first use and then kept for the life of this order.
    if (daysWord == nullptr)
        daysWord = LookUpItemText(scriptrt::StringNew(Keys::kItemDaysWordKey));
    std::string text = Keys::kItemDaysTextPattern;
    // Keys::kItemDaysTextPattern must contain both {0} and {1}: find would otherwise return npos,
    // and replace throws std::out_of_range for that position.
    text.replace(text.find("{0}"), 3, std::to_string(days));
    text.replace(text.find("{1}"), 3, scriptrt::StringToUTF8(daysWord));
    return scriptrt::StringNew(text.c_str());
}

scriptrt::String* ItemOrder::GetDaysLeftText()
{
    return DaysText(std::max(0, GetDaysLeft()));
}

scriptrt::String* ItemOrder::GetCooldownDaysLeftText()
{
    return DaysText(std::max(0, GetCooldownDaysLeft()));
}

void ItemOrder::CopyActions()
{
    scriptrt::List<NationActionDefinition*>* source = entry != nullptr ? entry->GetEffects() : nullptr;
    if (source == nullptr)
        return;
    for (int32_t i = 0; i < source->Count(); ++i)
    {
        const NationActionDefinition* original = (*source)[i];
        if (original == nullptr)
            continue;
        // Cloned because the target text, end day and applied record belong to this order; writing
        // them to the entry's own definition would share them between its orders.
        NationActionDefinition* copy = original->Clone();
        // A province takes precedence over the target nation as the effect's target text; with
        // neither, the clone keeps the text it came with.
        if (province != nullptr && province->GetInfo() != nullptr)
            copy->targetText = province->GetInfo()->nameKey;
        else if (targetNation != nullptr && targetNation->GetDefinition() != nullptr)
            copy->targetText = targetNation->GetDefinition()->nameKey;
        copy->endDay = endDay;
        actions->Add(copy);
    }
}

// The order and width of the fields must match ReadFrom exactly, since nothing in the stream names
// them. The owning nation is not written; Relink is given it.
void ItemOrder::WriteTo(BinaryWriter& writer) const
{
    // An order read but not relinked (no entry) writes its saved copies as they were read.
    const bool linked = entry != nullptr;
    writer.WriteText(linked ? entry->GetName() : entryKey);
    const bool itemLike = linked ? entry->IsItemLike() : nationSpecific;
    writer.WriteBool(itemLike);
    // A registry entry is stored by its identifier: a secondary entry's is its kind plus the offset, so
    // it cannot come back as the action entry of the same kind.
    writer.WriteInt32(!linked ? entryKind : itemLike ? entry->GetKind() : entry->GetIdentifier());
    const bool hasTarget = linked ? targetNation != nullptr : savedHasTarget;
    writer.WriteBool(hasTarget);
    // The index follows only when the flag is true, and ReadFrom skips it on the same condition;
    // the province key below works alike.
    if (hasTarget)
        writer.WriteInt32(linked ? targetNation->GetIndex() : targetIndex);
    const bool hasProvince = linked ? province != nullptr && province->GetInfo() != nullptr : savedHasProvince;
    writer.WriteBool(hasProvince);
    if (hasProvince)
        writer.WriteText(linked ? province->GetInfo()->key : provinceName);
    writer.WriteInt32(startDay);
    writer.WriteInt32(endDay);
    writer.WriteInt32(cooldownEndDay);
    writer.WriteInt32(static_cast<int32_t>(state));
    writer.WriteInt32(durationOverride);
    writer.WriteBool(failed);
    writer.WriteInt32(orderedDay);
    writer.WriteInt32(auxInt);
    // What each running effect copy applied.
    if (!linked)
    {
        const int32_t count = savedApplied != nullptr ? savedApplied->Count() : 0;
        writer.WriteInt32(count);
        for (int32_t i = 0; i < count; ++i)
        {
            const NationActionRecord* applied = (*savedApplied)[i];
            writer.WriteBool(applied != nullptr);
            if (applied != nullptr)
                applied->WriteApplied(writer);
        }
        return;
    }
    // One flag is written per copy, also for null or idle ones, so that a record's position in the
    // save stays its position in actions. RestoreActiveEffects pairs the two by index.
    writer.WriteInt32(actions->Count());
    for (int32_t i = 0; i < actions->Count(); ++i)
    {
        const NationActionDefinition* copy = (*actions)[i];
        const NationActionRecord* record = copy != nullptr ? copy->record : nullptr;
        const bool running = record != nullptr && record->running;
        writer.WriteBool(running);
        if (running)
            record->WriteApplied(writer);
    }
}

// Fills only the saved fields; the entry, nations and province stay unresolved until Relink.
void ItemOrder::ReadFrom(BinaryReader& reader)
{
    entryKey = reader.ReadText();
    nationSpecific = reader.ReadBool();
    entryKind = reader.ReadInt32();
    savedHasTarget = reader.ReadBool();
    targetIndex = savedHasTarget ? reader.ReadInt32() : -1;
    savedHasProvince = reader.ReadBool();
    provinceName = savedHasProvince ? reader.ReadText() : ItemOrderEmptyText();
    startDay = reader.ReadInt32();
    endDay = reader.ReadInt32();
    cooldownEndDay = reader.ReadInt32();
    const int32_t storedState = reader.ReadInt32();
    // An unknown state fails the read, but the value is still clamped so that the enum never holds
    // a number outside its range.
    if (storedState < 0 || storedState > static_cast<int32_t>(ItemOrderState::CoolingDown))
        reader.MarkFailed();
    state = static_cast<ItemOrderState>(std::clamp(storedState, 0, 3));
    durationOverride = reader.ReadInt32();
    failed = reader.ReadBool();
    orderedDay = reader.ReadInt32();
    auxInt = reader.ReadInt32();
    const int32_t count = reader.ReadInt32();
    // Each record takes up at least its flag, so a count larger than the bytes left cannot be
    // genuine. Rejecting it here avoids a long loop on a damaged save.
    if (count < 0 || static_cast<size_t>(count) > reader.Remaining())
    {
        reader.MarkFailed();
        return;
    }
    savedApplied = scriptrt::List<NationActionRecord*>::New();
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        NationActionRecord* applied = nullptr;
        if (reader.ReadBool())
        {
            // Made without its usual links, as a mere holder for the applied values until
            // RestoreActiveEffects copies them over.
            applied = NationActionRecord::New(nullptr, nullptr, nullptr);
            applied->ReadApplied(reader);
        }
        savedApplied->Add(applied);
    }
}

// Fixed in length, with -1 standing for no nation or no target, so ReadCompact reads every field
// without a condition. The failed flag, duration override, province and effects are not part of
// it.
void ItemOrder::WriteCompact(BinaryWriter& writer) const
{
    writer.WriteInt32(entryId);
    writer.WriteInt32(nation != nullptr ? nation->GetIndex() : -1);
    writer.WriteInt32(targetNation != nullptr ? targetNation->GetIndex() : -1);
    writer.WriteInt32(orderedDay);
    writer.WriteInt32(startDay);
    writer.WriteInt32(endDay);
    writer.WriteInt32(cooldownEndDay);
    writer.WriteFloat(auxFloat);
    writer.WriteInt32(auxInt);
    writer.WriteInt32(static_cast<int32_t>(state));
}

void ItemOrder::ReadCompact(BinaryReader& reader)
{
    entryId = reader.ReadInt32();
    // Not used afterwards, but it has to be read to move the reader on to the target index.
    const int32_t nationIndex = reader.ReadInt32();
    const int32_t target = reader.ReadInt32();
    orderedDay = reader.ReadInt32();
    startDay = reader.ReadInt32();
    endDay = reader.ReadInt32();
    cooldownEndDay = reader.ReadInt32();
    auxFloat = reader.ReadFloat();
    auxInt = reader.ReadInt32();
    const int32_t storedState = reader.ReadInt32();
    if (storedState < 0 || storedState > static_cast<int32_t>(ItemOrderState::CoolingDown))
        reader.MarkFailed();
    state = static_cast<ItemOrderState>(std::clamp(storedState, 0, 3));
    ItemRegistry* registry = ItemRegistry::GetCurrent();
    if (registry != nullptr)
    {
        // The template is preferred; a record is created for the id only when the registry has no
        // template for it.
        entry = registry->FindTemplateById(entryId);
        if (entry == nullptr)
            entry = registry->CreateEntryRecord(entryId);
    }
    // The nations are found again by Relink (the owner) and through the target index.
    static_cast<void>(nationIndex);
    targetIndex = target;
}

// Returns false when the entry cannot be found. The entry is then null, so WriteTo falls back to
// the saved fields and the order can be saved again as it was read.
bool ItemOrder::Relink(Nation* owner)
{
    nation = owner;
    entry = nullptr;
    // Item-like orders are looked up by key in the owner's own module, the others by number in the
    // shared registry.
    if (nationSpecific)
    {
        if (NationItemModule* module = ItemOrderModuleOf(owner))
            entry = module->FindState(entryKey);
    }
    else if (ItemRegistry* registry = ItemRegistry::GetCurrent())
    {
        // Undoes the offset of the stored identifier: kSecondaryIdOffset + 26 looks up the
        // secondary entry of kind 26, while a plain 26 looks up the action entry.
        if (entryKind >= ItemRegistry::kSecondaryIdOffset)
            entry = registry->FindSecondaryByKind(entryKind - ItemRegistry::kSecondaryIdOffset);
        else
        {
            entry = registry->FindByKind(entryKind);
            // Older saves stored a secondary entry by its bare kind.
            if (entry == nullptr)
                entry = registry->FindById(entryKind);
        }
    }
    if (entry == nullptr)
        return false;
    entryId = entry->GetIdentifier();
    targetNation = nullptr;
    province = nullptr;
    const WorldRegistry* world = owner != nullptr ? owner->GetWorldRegistry() : nullptr;
    if (world != nullptr && targetIndex >= 0)
        targetNation = world->GetNationByIndex(targetIndex);
    // A target that has died since counts as no target.
    if (!Nation::IsAlive(targetNation))
        targetNation = nullptr;
    if (targetNation != nullptr && world != nullptr && provinceName != nullptr)
        province = world->FindProvince(provinceName);
    return true;
}

// Call after Relink and once the effect copies exist: Apply needs the nations, and with an empty
// actions list nothing is restored although the saved records are still dropped at the end.
void ItemOrder::RestoreActiveEffects()
{
    for (int32_t i = 0; i < actions->Count(); ++i)
    {
        NationActionDefinition* copy = (*actions)[i];
        if (copy == nullptr)
            continue;
        // A null record means the effect was not running when the order was saved, so it is not
        // applied again.
        const NationActionRecord* applied =
            savedApplied != nullptr && i < savedApplied->Count() ? (*savedApplied)[i] : nullptr;
        if (applied == nullptr)
            continue;
        copy->Apply(nation, targetNation, copy->targetText, false);
        if (copy->record != nullptr)
        {
            // The saved values replace those this Apply has just recorded, so the record keeps
            // what was applied before the save even if conditions have changed.
            copy->record->appliedType = applied->appliedType;
            copy->record->appliedChange = applied->appliedChange;
        }
    }
    savedApplied = nullptr;
}

// Uses the same fallback as WriteTo, so an order without an entry is hashed by its saved key, and
// a missing target counts as -1.
void ItemOrder::AddToStateHash(StateHash& hash) const
{
    hash.AddText(entry != nullptr ? entry->GetName() : entryKey);
    hash.AddInt(entryId);
    hash.AddInt(targetNation != nullptr ? targetNation->GetIndex() : -1);
    hash.AddInt(startDay);
    hash.AddInt(endDay);
    hash.AddInt(cooldownEndDay);
    hash.AddInt(static_cast<int32_t>(state));
    hash.AddInt(durationOverride);
    hash.AddBool(failed);
    hash.AddInt(orderedDay);
}

SCRIPTRT_CLASS(ItemOrder, "Game.dll", "Game", "ItemOrder", scriptrt::ManagedObject) {}
} // namespace Game

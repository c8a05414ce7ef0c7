#pragma once

// A nation's items and orders (kind 25): its own copy of every nation item of the session's registry
// (status, links, effects), and the orders that carry items and action entries through preparation,
// active and ending. It pays and refunds their costs, counts the slots preparing orders occupy, steps
// every order once a day, completes and revokes items with their chains, gives way when another nation
// takes a unique item, and saves all of this with the nation.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Modules/NationModule.h"

namespace Game
{
class ItemNode;
class ItemOrder;
class ItemRegistry;
class ItemRegistryEntry;
class NationItemEntry;
class Province;

// The saved form of one item copy.
class ItemEntryState : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ItemEntryState)
public:
    static ItemEntryState* New(scriptrt::String* key, int32_t status, int32_t amountA, int32_t amountB);
    scriptrt::String* key = nullptr;
    int32_t status = 0;
    int32_t monthlyAmountA = 0; // the copy's share of the upkeep units
    int32_t monthlyAmountB = 0; // its share of the secondary units
    // What the completed copy's effects applied, one per effect (null for an effect without a record).
    scriptrt::List<NationActionRecord*>* applied = nullptr;

    void Write(BinaryWriter& writer) const;
    void Read(BinaryReader& reader);
};

class NationItemModule : public NationModule
{
    SCRIPTRT_MANAGED_CLASS(NationItemModule)
public:
    static constexpr int32_t kKind = 25;
    using EntryHandler = void (*)(ItemRegistryEntry* entry, void* context);

    // Bound to the nation: a copy of every item template of the session's registry, linked; nothing
    // more without a registry.
    static NationItemModule* New(int32_t kind, Nation* owner);
    static NationItemModule* Of(NationModule* module) { return NationModule::As<NationItemModule>(module); }

    GameList<ItemOrder*> orders;
    GameList<NationItemEntry*> entries;
    OrderedMap<scriptrt::String*, NationItemEntry*, ManagedStringHash, ManagedStringEqual> entriesByKey;
    GameList<ItemOrder*> finishedOrders; // first in, first out
    int32_t extraSlotsA = 0;
    int32_t extraSlotsB = 0;
    int32_t baseSlots = 0;
    int32_t usedSlots = 0;
    GameList<ItemEntryState*> savedStates;
    ModuleStat* statA = nullptr;
    ModuleStat* statB = nullptr;
    GameList<ItemOrder*> restoredOrders;
    EntryHandler stateChanged = nullptr;
    EntryHandler orderEvent = nullptr;
    void* handlerContext = nullptr;
    // The screens' listeners of entry changes (the item lists, the item tree's pages); adding removes the
    // same first.
    struct EntryListener
    {
        EntryHandler handler = nullptr;
        void* context = nullptr;
    };
    GameList<EntryListener> entryListeners;
    void AddEntryChangedHandler(EntryHandler handler, void* context);
    void RemoveEntryChangedHandler(EntryHandler handler, void* context);
    // Screens' listeners of jobs: told with the entry whenever an order starts or ends, of any entry
    // (the stage cards follow the level orders, which are no items). Adding removes the same first.
    GameList<EntryListener> jobListeners;
    void AddJobsChangedHandler(EntryHandler handler, void* context);
    void RemoveJobsChangedHandler(EntryHandler handler, void* context);

    // ---- Slots ----
    int32_t GetTotalSlots() const { return baseSlots + extraSlotsA + extraSlotsB; }
    int32_t GetFreeSlots() const { return GetTotalSlots() - usedSlots; }
    int32_t GetUsedSlots() const { return usedSlots; }
    void SetExtraSlotsB(int32_t slots);
    void SetTier(int32_t tier) override { SetExtraSlotsB(tier); }

    // ---- Queries ----
    NationItemEntry* FindState(const scriptrt::String* key) const;
    NationItemEntry* FindEntryById(int32_t id) const;
    // The entry of the key exists and is completed (status 2). (also called IsEntryActive)
    bool IsCompleted(const scriptrt::String* key) const;
    bool IsStatusOne(const scriptrt::String* key) const;
    bool IsEntryCompletedById(int32_t id) const;
    ItemOrder* FindOrderByIdAndTarget(int32_t id, const Nation* target) const;
    ItemOrder* FindOrderById(int32_t id) const;
    ItemOrder* FindOrderByKindAndTarget(int32_t kind, const Nation* target) const;
    bool HasOrderByKindAndTarget(int32_t kind, const Nation* target) const
    {
        return FindOrderByKindAndTarget(kind, target) != nullptr;
    }
    int32_t GetPreparationDays(const ItemRegistryEntry* entry) const;
    bool CanAfford(const ItemRegistryEntry* entry, Nation* target) const;
    bool CanAffordSelf(const ItemRegistryEntry* entry) const { return CanAfford(entry, GetNation()); }
    bool CanStart(Nation* target, const ItemRegistryEntry* entry) const;
    bool CanStartToward(Nation* target, const ItemRegistryEntry* entry) const;
    // A secondary entry: allowed, no order of its kind toward the target, the primary cost affordable.
    bool CanStartSecondary(Nation* target, const ItemRegistryEntry* entry) const;

    // What cancelling the entry's order toward the target gives back: the costs scaled by the
    // registry's refund ratio of its family, each truncated toward zero (0.5 of 5 gives 2).
    struct Refunds
    {
        int32_t money = 0;
        int32_t primary = 0;
    };
    Refunds GetCancelRefund(const ItemRegistryEntry* entry, Nation* target) const;
    static int32_t RefundShare(int32_t cost, float ratio);

    // ---- Actions ----
    // The order started (costs paid unless free); null when refused. Costs are checked before any is
    // paid: an order the nation cannot pay for is refused and changes nothing.
    ItemOrder* StartOrder(ItemRegistryEntry* entry, Nation* target, Province* province, bool free,
                          int32_t durationOverride);
    void StartOrderIfAllowed(Nation* target, ItemRegistryEntry* entry);
    // The nation's copy of the item started; false when it does not start and is not completed.
    bool StartEntry(const ItemRegistryEntry* entry);
    void CancelOrder(const ItemRegistryEntry* entry, Nation* target);
    // Grants the item at once (nothing when checkCompleted and it is already completed).
    void AddEntry(const scriptrt::String* key, bool checkCompleted = true);
    void RevokeEntry(const ItemRegistryEntry* entry);
    void RevokeEntryIfAllowed(const scriptrt::String* key);
    void RevokeByKey(const scriptrt::String* key);
    void RevokeChain(int32_t id);
    void CancelPreparations(const ItemRegistryEntry* entry);
    void EnqueueFinished(ItemOrder* order);

    void UpdateDay();
    void OnDay() override { UpdateDay(); }
    void MonthlyRefresh(bool force);
    void ReapplyScaledEffects();
    void OnEntryTaken(ItemNode* data, Nation* taker);
    void Unsubscribe();
    void ClearEntries();
    void ClearOrders();

    // ---- Restore (the module holding what a save read is the template) ----
    void ApplyTemplate(NationItemModule& saved);
    void ApplyTemplateSecondPass(NationItemModule& saved);

    void OnCreated() override;
    void WriteBinary(BinaryWriter& writer) override;
    void ReadBinary(BinaryReader& reader) override;
    void AddToStateHash(StateHash& hash) const override;

private:
    void BuildEntries(ItemRegistry* registry);
    void RaiseStateChanged(ItemRegistryEntry* entry);
    void RaiseOrderEvent(ItemRegistryEntry* entry);
    void RaiseJobsChanged(ItemRegistryEntry* entry);
    // The player's leadership window shown afresh when the entry is a founding requirement the player,
    // leading no bloc, may now meet.
    void RefreshPlayerWindow(const ItemRegistryEntry* entry) const;
    void RemoveOrder(ItemOrder* order);
    void RestoreEntryStates(const GameList<ItemEntryState*>& states, int32_t pass);
    void RestoreOrders(const GameList<ItemOrder*>& saved);
    void ReleaseStaleOrders();
    bool PayCosts(int32_t resourceCost, int32_t primaryCost);
    void Refund(const Refunds& refunds);

    // The next order the day step visits; an order removed before it (a handler cancelling from inside
    // the step) moves it back, so no order loses its day.
    size_t dayStepNext = 0;
    bool inDayStep = false;
};
} // namespace Game

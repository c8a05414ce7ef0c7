#pragma once

// A nation's stock of unit types: one record per unit type of the definition database with the
// nation's counts, pending orders that become stock on their ready day, and the two modules that
// hold the units in service with their capacity (kind 17) and the running upkeep with the nation's
// prices (kind 18). Orders are paid in cash and points and commit budget; losses and capacity cuts
// are spread over the records in the definition list's order. Main thread only.

#include <algorithm>
#include <cstdint>

#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class DefinitionDatabase;
class ItemRegistryEntry;
class MainStateModule;
class Nation;
class NationModuleHost;
class NationModuleTemplates;
class PriceModule;
class StateHash;
class WorldIndex;

// clamp as the ordering rules use it: a value below the lower bound gives the lower bound, even when
// the upper bound is lower still.
inline int64_t StockClampLowFirst(int64_t value, int64_t low, int64_t high)
{
    if (value < low)
        return low;
    return value > high ? high : value;
}

// One component of a unit type, resolved.
struct StockComponent
{
    UnitType* definition = nullptr;
    int32_t count = 0;
};

// A nation's counts of one unit type. (also called HostItemRecord, UnitStock)
class StockRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(StockRecord)
public:
    // Components from the type's list: entries whose key the index resolves and whose count is above 0.
    static StockRecord* New(NationModuleHost* host, UnitType* definition, const WorldIndex* index);

    NationModuleHost* host = nullptr;
    UnitType* definition = nullptr;
    // The two counts the bloc sums read: total is also called HostItemRecord::Amount, assigned
    // HostItemRecord::BaseAmount.
    int32_t assigned = 0; // the part of total in use
    int32_t total = 0;    // units owned
    int32_t bonus = 0;    // extra units granted by actions
    OrderedMap<UnitType*, int32_t> componentCounts;
    GameList<StockComponent> components;
    // Battle bonuses the nation's items give the unit type: on every stack of it, and against stacks of
    // another unit type.
    int32_t battleBonus = 0;
    OrderedMap<UnitType*, int32_t> bonusAgainst;

    void SetAssigned(int32_t count);
    // Commits the budget of the change at the host's nation (when there is a host), then stores.
    void SetTotal(int32_t count);
    // The record's own bonus and the bonus count of the nation's third drift component.
    int32_t GetAvailableBonus() const;
    int32_t GetComponentCount(UnitType* component) const;
    void AddComponentCount(UnitType* component, int32_t count);
    // 0 for a unit type without an entry (or none).
    int32_t GetBonusAgainst(UnitType* other) const;
};

// A pending order of units of one type.
class StockOrder : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(StockOrder)
public:
    static StockOrder* New(UnitType* definition, int32_t count, int32_t startDay, int32_t readyDay);

    UnitType* definition = nullptr;
    int32_t count = 0;
    int32_t startDay = 0;
    int32_t readyDay = 0;
    bool completed = false;
    // What the cancel window shows of the order: made by the host on first use, never saved.
    ItemRegistryEntry* entry = nullptr;

    // 0 when it starts on its ready day; else the share of its days gone, not clamped.
    float GetProgress() const;
    // Marks the order completed once its progress reaches 1.
    bool IsCompleted();
    int32_t GetDaysLeft() const;
};

// What the host asks of the screens: the order window over one of its records, in order or disband mode,
// and the detail window of one. Unset, a request does nothing.
struct StockScreens
{
    void (*openOrderWindow)(NationModuleHost& host, StockRecord& record, bool disband) = nullptr;
    void (*openUnitDetail)(NationModuleHost& host, StockRecord& record) = nullptr;
};

class NationModuleHost : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationModuleHost)
public:
    static StockScreens Screens;

    using Records = OrderedMap<UnitType*, StockRecord*>;

    // Empty: for a template host that a reader fills.
    static NationModuleHost* New();
    // A record per unit type of the database's list (in list order) and the two modules, from the
    // templates when given, else the class defaults.
    static NationModuleHost* New(Nation* nation, const DefinitionDatabase* database,
                                 const NationModuleTemplates* templates);

    MainStateModule* GetMainState() const { return mainModule; }
    void SetMainState(MainStateModule* module) { mainModule = module; }
    PriceModule* GetPriceModule() const { return priceModule; }
    void SetPriceModule(PriceModule* module) { priceModule = module; }
    Nation* GetNation() const { return nation; }
    const Records& GetRecords() const { return records; }
    const GameList<StockRecord*>& GetRecordList() const { return recordList; }
    const GameList<StockOrder*>& GetOrders() const { return orders; }

    // The base price without a nation, else the nation's price.
    static int32_t GetPrice(const UnitType& type, const Nation* nation);

    // ---- Queries (0 / none for a unit type without record) ----
    StockRecord* FindItem(UnitType* type) const;
    // The record of the unit type under the key: through the session's index, without one among the
    // host's records; none for an unknown key.
    StockRecord* FindItem(scriptrt::String* key) const;
    // The unit type under the key as FindItem resolves it (of a duplicated key, the one the index keeps).
    UnitType* ResolveKey(scriptrt::String* key) const;
    int32_t GetTotal(UnitType* type) const;
    int32_t GetAssigned(UnitType* type) const;
    int32_t GetAvailableBonus(UnitType* type) const;
    int32_t GetComponentCount(UnitType* type, UnitType* component) const;
    int32_t GetPendingTotal() const; // also called GetOrderedCount
    OrderedMap<UnitType*, int32_t> GetPendingByDefinition() const;
    bool HasOrders() const { return !orders.empty(); }
    // The budget the host has committed in the nation's budget module: orders pending and units owned
    // (0 without a budget module).
    int32_t GetBudgetCommitted() const;
    // The nation's free budget (0 without a budget module).
    int32_t GetFreeBudget() const;

    // ---- What a nation's province labels show in the war map modes ----
    // The units of the type the nation has at hand: its bloc members' together while it is in a bloc,
    // else its own (0 without a nation). (also called ShownNationInfo::GetItemCount)
    int32_t GetItemCount(UnitType* type) const;
    // The units of the type held at the fronts of the nation's wars, on the side it or its bloc stands on
    // (0 without a nation or type). (also called ShownNationInfo::GetWarStackCount)
    int32_t GetWarStackCount(UnitType* type) const;
    // The sum over the host's records (in list order) of the count a label's icon strip shows for each:
    // GetItemCount with atHand, else GetWarStackCount. The war panel's first counter is this with atHand,
    // so it always equals the sum of the first strip beside it.
    int32_t GetTotalStrength(bool atHand) const;
    // The units the nation's sides hold over all its wars with a front (each side's forces total): what
    // the war panel's second counter shows against the units at hand.
    int32_t GetWarStrength() const;

    // ---- Changes ----
    // False when the key names no unit type with a record here.
    bool AddBonus(scriptrt::String* key, int32_t count);
    // assigned = clamp(assigned + n, 0, total).
    void AdjustAssigned(UnitType* type, int32_t count);
    // Adds up to the room the capacity leaves unless forced; nothing when the value is at capacity.
    void AddStock(UnitType* type, int32_t count, bool force);
    void AddStockAsConfigured(UnitType* type, int32_t count);
    // Removes within total and assigned.
    void RemoveStock(UnitType* type, int32_t count);
    // Removes within total; answers the count removed.
    int32_t RemoveFromRecord(StockRecord& record, int32_t count);
    // Losses in war: within total, assigned left as it is; the kind-5 module gains the loss share.
    void LoseStock(UnitType* type, int32_t count);
    // Each record loses ceiling(total x fraction), in record order.
    void ApplyLosses(float fraction);
    // Removes stock until the value fits the capacity: proportionally, then one unit at a time.
    void TrimToCapacity();
    // Cuts the capacity by the fraction of its base (temporarily or for good) and removes the excess. A
    // temporary cut lasts the given days, or the stock rules' days when that is negative.
    void ReduceCapacity(bool temporary, float fraction, int32_t days = -1);
    void ResetCapacityOffset();

    // What bounds new orders now, for every unit type alike: the free capacity less the pending orders
    // (negative when they exceed it), the action points and the free budget. It holds until the next
    // order or change of the host's nation, so a caller trying several types reads it once.
    struct OrderLimits
    {
        int64_t room = 0;
        int32_t points = 0;
        int32_t freeBudget = 0;
        // The units of the type these limits allow: the room, limited by points and budget. Inline: a
        // planner asks it for every type it wants, every day.
        int32_t MaxOrderable(const UnitType& type) const
        {
            int64_t limit1 = room;
            int64_t limit2 = room;
            if (type.primaryCost > 0)
            {
                limit1 = limit2 = points / type.primaryCost;
                if (type.budgetRequirement != 0)
                    limit2 = StockClampLowFirst(freeBudget / type.budgetRequirement, 0, INT32_MAX);
            }
            return ClampToInt32(std::min(room, StockClampLowFirst(limit1, 0, limit2)));
        }
    };
    OrderLimits GetOrderLimits() const;
    // The units of the type that can be ordered now (the order limits' answer; 0 without a record).
    int32_t GetMaxOrderable(UnitType* type) const; // also called GetMaxOrder
    // As GetMaxOrderable, limited further to what the cash pays for: the most a PlaceOrder of the player's
    // screens can place.
    int32_t GetMaxPayable(UnitType* type) const;
    int32_t GetBuildDays(const UnitType& type) const;
    // Pays cash, points and budget for up to n units; none, with nothing changed, when any cost
    // cannot be paid or nothing can be ordered.
    StockOrder* PlaceOrder(UnitType* type, int32_t count); // also called OrderUnits
    // The first order of the type loses one unit and its budget; nothing is refunded.
    void CancelOneOrder(UnitType* type); // also called CancelOrderedUnit

    // ---- The player's order screens ----
    // Two refund rules for cancelling a running order, each kept where its screen uses it: the canvas
    // queue row takes the whole order out of production and gives back every unit at the ratio (price
    // and points truncated per unit), the widget-kit row takes one unit out at its full price. Repeated
    // single cancels therefore return more than one whole cancel does. Both answer false, with nothing
    // paid or changed, for an order that is no longer running on this host.
    bool CancelOrderAtRatio(StockOrder* order, float ratio);
    bool CancelOneUnitAtFullPrice(StockOrder* order);
    // What each of the two cancels would give back for the order now (nothing for one not running), for
    // the question asked before it.
    struct OrderRefund
    {
        int64_t money = 0;
        int64_t points = 0;
    };
    OrderRefund GetRefundAtRatio(const StockOrder* order, float ratio) const;
    OrderRefund GetOneUnitRefund(const StockOrder* order) const;
    // Removes up to n units of the type, within its total and available counts; answers the count removed.
    int32_t DisbandUnits(UnitType* type, int32_t count);
    // The registry entry the cancel window shows for the order: the unit type's name and icon, and what
    // the order's units cost (the order's count x price and points, as now).
    ItemRegistryEntry* GetOrderEntry(StockOrder* order) const;
    bool IsRunning(const StockOrder* order) const;
    // Capacity is left for one more unit: the units in service and those ordered stay below the capacity.
    bool HasRoomToOrder() const;
    // The order window over the record, through the screens (nothing for a record of another host).
    void OpenOrderWindow(StockRecord* record);
    void OpenDisbandWindow(StockRecord* record);
    // The detail window of the unit type's record here (nothing for a type without one).
    void OpenUnitDetail(UnitType* type);
    // The nation's unlock of the type: none needed, or its item completed.
    bool IsUnlocked(const UnitType& type) const;

    // Daily, after the provinces: delivers ready orders in placing order, drops finished orders,
    // then the main module's daily step and both modules' refresh.
    void ProcessDay();
    // The main module's daily step and both modules' refresh (also after the nation's totals change).
    void RefreshModules();
    // The nation definition's starting stock, past the capacity.
    void GrantStartingStock();
    // Takes the template host's records and orders; unit types it lacks get fresh records.
    void CopyFromTemplate(NationModuleHost& from, const DefinitionDatabase* database);

    // ---- Saved forms (keys resolve through the index, or without one among the host's records;
    // unresolved entries are dropped) ----
    // The records and orders: the host inside a nation template.
    void WriteFull(BinaryWriter& writer);
    void ReadFull(BinaryReader& reader, const WorldIndex* index);
    // The nation's own host in a saved game: module numbers, per record total and bonus (the host
    // must have been built over the same database), then the orders.
    void WriteCompact(BinaryWriter& writer);
    void ReadCompact(BinaryReader& reader, const WorldIndex* index);
    void AddToStateHash(StateHash& hash) const;

private:
    friend class StockRecord;

    // The two modules; a template host without them raises the null-reference error.
    MainStateModule& Main() const;
    PriceModule& Prices() const;
    // The nation's budget module keeps the host's commitment.
    void CommitBudget(int64_t amount);
    void AddSpecial(int64_t count);
    // The commitment of the units owned and ordered, given to the budget module (the host's saved forms
    // do not carry it).
    void RecountBudget();
    // After a read: the budget's commitment and the main module's count of special units.
    void RecountAfterRead();
    void WriteOrders(BinaryWriter& writer);
    void ReadOrders(BinaryReader& reader, const WorldIndex* index);

    MainStateModule* mainModule = nullptr;
    PriceModule* priceModule = nullptr;
    Nation* nation = nullptr;
    Records records;
    GameList<StockRecord*> recordList;
    GameList<StockOrder*> orders;
    GameList<StockOrder*> finishedOrders;
};
} // namespace Game

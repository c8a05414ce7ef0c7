#pragma once

// The base of the computer nations' unit planners: a planned composition (a share of the planned total
// per unit type key), per-type numbers and reserves, and the demand list that compares what the
// composition wants with what the nation owns and has on order. Orders and disbands go through the
// nation's module host, which checks every cost before it pays. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Rules/Computer/NationRule.h"

namespace Game
{
class NationModuleHost;
class StockRecord;
class UnitCount;
class UnitType;
class WorldIndex;

// The share of the planned total one unit type should have.
class UnitShare : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(UnitShare)
public:
    static UnitShare* New(scriptrt::String* key, float share);

    scriptrt::String* key = nullptr;
    float share = 0.0f;
};

// How far the nation's units of one type are from what the composition wants.
struct UnitDemand
{
    scriptrt::String* key = nullptr;
    int32_t missing = 0; // wanted - (owned + on order); negative for a surplus
    int32_t sortValue = 0;
    int32_t wanted = 0;
    int32_t spare = 0;
    UnitType* type = nullptr; // of the record the entry was made for
};

class UnitPlanner : public NationRule
{
    SCRIPTRT_MANAGED_CLASS(UnitPlanner)
public:
    // Designer data.
    int32_t maxCapacity = 100;
    scriptrt::List<UnitShare*>* weights = nullptr;
    scriptrt::List<UnitCount*>* counts = nullptr;
    scriptrt::List<UnitCount*>* reserveCounts = nullptr;

    int32_t target = 0; // the planned total of this tick

    // Missing lists are made with one entry per key: shares and numbers 0 (reserves only when they are
    // empty).
    void InitLists(const GameList<scriptrt::String*>& keys);
    // One entry per stock record of the nation whose type has a share and whose owned and ordered units
    // differ from floor(share x target), in record order (the sort keeps it: every sort value is 0).
    GameList<UnitDemand>& ComputeDemand();
    const GameList<UnitDemand>& GetDemand() const { return demand; }
    // Every type owned above what the demand wants gives the difference up.
    void DisbandSurplus();
    static bool CompareDemand(const UnitDemand& a, const UnitDemand& b) { return a.sortValue < b.sortValue; }

protected:
    NationModuleHost* GetHost() const;
    // The nation's unit capacity within 0..maxCapacity; of a bloc's members summed when asked and in one.
    int32_t GetClampedCapacity(bool bloc) const;
    int32_t GetArmyValue(bool bloc) const;
    int32_t GetMoney() const;
    int32_t GetActionPoints() const;
    // The nation may use the type: no item needed, or its item completed.
    bool CanBuild(const UnitType& type) const;
    // The unit type under a planned key; a key the world lacks is logged once per planner.
    UnitType* FindType(scriptrt::String* key);
    // FindType of the entry's key, without the record search when the key resolves to the entry's own
    // type: a host's record of a type is always found under it. The host is the planner's own, read
    // once by the caller walking the demand; `remembered` is GetRememberedIndex as the walk last read it.
    UnitType* FindType(const NationModuleHost& host, const UnitDemand& entry, const WorldIndex* remembered);
    // The session's index while the key resolutions remembered hold for it as it stands, else null: the
    // same for every entry of a walk over the demand, so read once, and again after the walk changed
    // anything.
    const WorldIndex* GetRememberedIndex() const;
    const UnitShare* FindShare(const scriptrt::String* key) const;

    GameList<UnitDemand> demand;

private:
    // Inlined into the demand's walk, its only caller: it runs for every record of every computer
    // nation, every day.
    [[gnu::always_inline]] inline void AddDemand(const StockRecord& record, int32_t ordered, const UnitShare* share);
    // FindShare's answer for the key of the host's record at the position: the answer depends only on the
    // key's text and on the weights' entries and their keys (texts never change), so it is kept while
    // the weights hold the same entries under the same key objects; every day asks it of every record.
    const UnitShare* FindRecordShare(size_t position, const scriptrt::String* key);
    // FindRecordShare when nothing is kept for the position and key: the share found and kept.
    [[gnu::noinline]] const UnitShare* FindRecordShareAfresh(size_t position, const scriptrt::String* key);
    bool WeightsUnchanged() const;
    // The host's resolution of the key, remembered per key string for the session's index until that is
    // built again: the planned keys are looked up every day.
    UnitType* ResolveType(const NationModuleHost& host, scriptrt::String* key);
    // ResolveType with GetRememberedIndex already read.
    UnitType* ResolveRemembered(const NationModuleHost& host, scriptrt::String* key, const WorldIndex* remembered);
    // ResolveType when no answer is remembered for the key: the host asked, and its answer remembered
    // for the session's index (the memo emptied first when the index is another or was built again).
    [[gnu::noinline]] UnitType* ResolveTypeAfresh(const NationModuleHost& host, scriptrt::String* key);

    bool loggedUnknownKey = false;
    const WorldIndex* resolvedIndex = nullptr;
    uint32_t resolvedBuild = 0;
    OrderedMap<scriptrt::String*, UnitType*> resolvedTypes;
    struct KnownWeight
    {
        const UnitShare* share = nullptr;
        const scriptrt::String* key = nullptr;
    };
    const scriptrt::List<UnitShare*>* knownWeightsList = nullptr;
    GameList<KnownWeight> knownWeights;
    struct KnownShare
    {
        bool found = false;
        const scriptrt::String* key = nullptr;
        const UnitShare* share = nullptr;
    };
    GameList<KnownShare> recordShares;
};
} // namespace Game

#pragma once

// The computer rule of kind 7 (also called LeadingNationBehaviour): a nation among the first places of
// the nation ranking now and then starts an item action against another nation. Here: its designer
// settings with their defaults, the caches its daily step fills and their accessors; the step itself
// comes with the other computer rules.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Rules/Computer/NationRule.h"

namespace Game
{
class GameClock;
class GameSession;
class ItemRegistry;
class WorldCycleManager;
class WorldRegistry;

// One item action the rule may start: its group and the item registry's entry.
class ItemActionDefinition : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ItemActionDefinition)
public:
    int32_t groupKey = 0;
    int32_t itemId = 0;
};

class ItemActionBehaviour : public NationRule
{
    SCRIPTRT_MANAGED_CLASS(ItemActionBehaviour)
public:
    static constexpr int32_t kKind = 7;

    ItemActionBehaviour();

    // The kind of the nation's stage record (its category); -1 without a nation or a record.
    static int32_t GetOwnerKind(const NationRule* rule);

    int32_t GetLeadingPlaces() const { return leadingPlaces; }
    void SetLeadingPlaces(int32_t value) { leadingPlaces = value; }
    int32_t GetPeriod() const { return period; }
    void SetPeriod(int32_t value) { period = value; }
    scriptrt::List<ItemActionDefinition*>* GetEntries() const { return entries; }
    void SetEntries(scriptrt::List<ItemActionDefinition*>* value) { entries = value; }
    const OrderedMap<int32_t, GameList<ItemActionDefinition*>>& GetEntriesByKind() const { return entriesByKind; }
    bool IsFirstRun() const { return firstRun; }
    GameSession* GetSession() const { return session; }
    void SetSession(GameSession* value) { session = value; }
    // The ranking whose leading places the rule reads (also called the index manager).
    WorldCycleManager* GetIndexManager() const { return indexManager; }
    void SetIndexManager(WorldCycleManager* value) { indexManager = value; }
    GameClock* GetClock() const { return clock; }
    void SetClock(GameClock* value) { clock = value; }
    WorldRegistry* GetWorldRegistry() const { return worldRegistry; }
    void SetWorldRegistry(WorldRegistry* value) { worldRegistry = value; }
    ItemRegistry* GetItemRegistry() const { return itemRegistry; }
    void SetItemRegistry(ItemRegistry* value) { itemRegistry = value; }
    int32_t GetCountdown() const { return countdown; }
    void SetCountdown(int32_t value) { countdown = value; }

    // Designer data.
    int32_t leadingPlaces = 5; // the owner must be among this many first places of the ranking
    int32_t period = 10;       // days added to the countdown after each attempt
    scriptrt::List<ItemActionDefinition*>* entries = nullptr;

private:
    OrderedMap<int32_t, GameList<ItemActionDefinition*>> entriesByKind; // by group key, built on the first run
    bool firstRun = true;
    GameSession* session = nullptr;
    WorldCycleManager* indexManager = nullptr;
    GameClock* clock = nullptr;
    WorldRegistry* worldRegistry = nullptr;
    ItemRegistry* itemRegistry = nullptr;
    int32_t countdown = 0; // days until the next attempt
};
} // namespace Game

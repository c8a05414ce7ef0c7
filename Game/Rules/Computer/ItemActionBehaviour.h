#pragma once

// The computer rule of kind 7 (also called LeadingNationBehaviour): a nation among the first places of
// the nation ranking now and then starts an item action against another nation, the action and its
// target chosen by weights. Main thread only; every draw comes from the engine generator.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Rules/Computer/NationRule.h"

namespace VantoEngine
{
class AnimationCurve;
}

namespace Game
{
class GameClock;
class GameSession;
class ItemRegistry;
class Nation;
class Province;
class WorldCycleManager;
class WorldRegistry;

// One item action the rule may start: its group, the item registry's entry, what a target must be, how
// a target is weighed and how long the action rests once used.
class ItemActionDefinition : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ItemActionDefinition)
public:
    static ItemActionDefinition* New(int32_t groupKey, int32_t itemId);

    // The owner's curve at its economic value plus the target's curve at its own; a missing curve adds 0.
    float Weigh(const Nation* owner, const Nation* target) const;
    void MarkUsed(int32_t day) { nextAvailableDay = day + cooldownDays; }

    int32_t groupKey = 0;
    int32_t itemId = 0;
    bool targetLinked = false;     // the target is on the owner's linked-nation list
    bool targetLeadsBloc = false;  // the target's bloc leadership is leading
    bool targetArmyActive = false; // the target's kind-24 module is active
    bool targetHasBloc = false;
    VantoEngine::AnimationCurve* ownerValueCurve = nullptr;
    VantoEngine::AnimationCurve* targetValueCurve = nullptr;
    int32_t cooldownDays = 0;
    float multiplier = 1.0f;
    int32_t nextAvailableDay = 0;
    float randomSpread = 0.0f;
};

class ItemActionBehaviour : public NationRule
{
    SCRIPTRT_MANAGED_CLASS(ItemActionBehaviour)
public:
    static constexpr int32_t kKind = 7;
    // Items with their own target tests.
    static constexpr int32_t kBlocItemId = 15;
    static constexpr int32_t kClaimItemId = 13;

    ItemActionBehaviour();

    // The kind of the nation's stage record (its category); -1 without a nation or a record.
    static int32_t GetOwnerKind(const NationRule* rule);

    void Execute() override { Tick(); }
    // The copy shares the designer list of actions (their cooldowns too).
    ItemActionBehaviour* CreateFor(NationController* owner) const override;
    // The countdown, whether the first day is still to come and each action's next available day.
    void SaveState(NationRuleState& state) const override;
    void RestoreState(const NationRuleState& state) override;

    // Once a day: the first day caches and draws the countdown; an eligible owner tries its group's
    // actions in order until one starts, and the countdown grows by the period either way.
    void Tick();
    bool IsEligible() const;
    bool TryAction(ItemActionDefinition* action, const GameList<Nation*>& nations, int32_t day);
    // Best is the first valid nation with the strictly highest score; null (score -1) with none valid.
    void PickTarget(const GameList<Nation*>& nations, const ItemActionDefinition& action, Nation*& best,
                    float& bestScore) const;
    bool IsValidTarget(const Nation* nation, const ItemActionDefinition& action) const;
    static bool PassesChance(float score);
    bool ApplyAction(ItemActionDefinition* action, Nation* target, int32_t day);
    // A uniformly drawn province of the list; null for an empty list.
    static Province* PickRandomProvince(const GameList<Province*>& provinces);
    void BuildGroups();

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
    void CacheReferences();

    OrderedMap<int32_t, GameList<ItemActionDefinition*>> entriesByKind; // by group key, built on the first run
    bool firstRun = true;
    GameSession* session = nullptr;
    WorldCycleManager* indexManager = nullptr;
    GameClock* clock = nullptr;
    WorldRegistry* worldRegistry = nullptr;
    ItemRegistry* itemRegistry = nullptr;
    int32_t countdown = 0; // days until the next attempt; below 0 while the owner stays out of the top
};
} // namespace Game

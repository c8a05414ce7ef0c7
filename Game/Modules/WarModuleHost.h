#pragma once

// The session's host of the nations' war modules (the armies): it serves the scenario's army settings,
// the item keys the module watches, the rules that say per nation stage whether a war counts, and the
// templates every army clones under its nation for each war it fights. It also keeps the list of nations
// whose war marker (shown while the army is active) must be refreshed, and every 30 days recomputes each
// army's war records before refreshing them. The markers are the map layer's, set through Screens; they
// are not the front-loss markers of WarMarkers. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class ArmySettings;
class ArmyWarRecord;
class GameClock;
class Nation;
class War;

// Whether a war counts for the nations whose stage has the rule's key: by the side they stand on.
class WarRule : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WarRule)
public:
    static WarRule* New(int32_t key, bool countsAttacks, bool countsDefences);

    int32_t key = 0;
    bool countsAttacks = true;
    bool countsDefences = true;

    bool Allows(const Nation* nation, const War* war) const;
};

// A template an army clones for each war; the clone learns its nation, the war and the opponent.
class WarModuleTemplate : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(WarModuleTemplate)
public:
    Nation* nation = nullptr;
    War* war = nullptr;
    Nation* opponent = nullptr;
};

// What the host asks of the screens: the map layer's marker of a nation, wanted or not. Unset, the
// refreshes only empty the pending list.
struct WarModuleHostScreens
{
    void (*setMarker)(Nation* nation, bool wanted) = nullptr;
};

class WarModuleHost : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(WarModuleHost)
public:
    static constexpr int32_t kTimeGroup = 0;
    static WarModuleHostScreens Screens;

    // Designer data.
    float floatSetting1 = 0.0f;
    float floatSetting2 = 0.2f;
    int32_t fullRefreshDays = 30;
    scriptrt::String* titleKey = nullptr; // the fixed default key unless the scene sets one
    scriptrt::List<WarModuleTemplate*>* templatePrefabs = nullptr;
    scriptrt::List<scriptrt::String*>* watchedItemKeys = nullptr;
    scriptrt::List<WarRule*>* rules = nullptr;

    WarModuleHost();

    // The scenario's army settings, whose five numbers every army copies when it is made.
    static ArmySettings* GetSettings();
    scriptrt::String* GetTitle() const { return title; }
    GameClock* GetClock() const { return clock; }
    void SetClock(GameClock* value) { clock = value; }
    const GameList<WarModuleTemplate*>& GetTemplateInstances() const { return templateInstances; }
    const GameList<Nation*>& GetPendingNations() const { return pendingNations; }

    // Joins the session clock's group 0 (once), looks the title up, instantiates the templates under the
    // host (a second call first destroys the instances of the first) and indexes the rules by key, the
    // first rule of a key winning.
    void Init();
    void LeaveClock();
    void OnDestroy() { LeaveClock(); }
    // On days that are a multiple of the full refresh, every army's war records are recomputed (nations
    // from the last to the first); then the pending markers are refreshed.
    void Tick() override;

    // The rule under the key of the nation's stage; none without a stage or a rule of its key.
    WarRule* FindRule(const Nation* nation) const;
    // A running war (fighting front, neither a rebellion's nor a secession's) counts unless the nation's
    // rule refuses it.
    bool WarCounts(const Nation* nation, const War* war) const;
    // A fresh copy of every template instance under the nation's object, in order.
    GameList<WarModuleTemplate*> CloneTemplatesFor(Nation* nation) const;
    // The clones of a new war record, each told the nation, the war and the opponent.
    void BindClones(ArmyWarRecord* record, Nation* nation) const;
    static void DestroyClones(ArmyWarRecord& record);

    // The nation's marker is refreshed at the next flush (a nation is listed once).
    void AddPending(Nation* nation);
    void FlushPending();
    // Every nation of the world's registry, the list kept.
    static void RefreshAllMarkers();

private:
    static void RefreshMarkers(GameList<Nation*>& nations, bool clear);
    void DestroyTemplateInstances();

    scriptrt::String* title = nullptr;
    GameList<WarModuleTemplate*> templateInstances;
    GameList<Nation*> pendingNations;
    GameClock* clock = nullptr;
    OrderedMap<int32_t, WarRule*> rulesByKey;
};
} // namespace Game

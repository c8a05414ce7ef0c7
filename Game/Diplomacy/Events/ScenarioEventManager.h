#pragma once

// The game's scripted events. The manager collects the scenario's event definitions when play starts,
// keeps them by key and in three random pools, and every game day decides which events start (scripted
// starts by key, delayed starts, the random pools, direct chain events, events before elections). A
// started event is shown to the player (it becomes the current event until a stage is chosen) or
// resolved at once for a computer nation; the chosen stage becomes a RunningEvent whose actions take
// effect, run and end on later days. One manager per session, a member of the clock's time group 0.
// Main thread only; the pool B search spans frames as a coroutine but always finishes before the next
// day, so the draws and their order do not depend on the frame rate.

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace Game
{
class BinaryReader;
class BinaryWriter;
class EventHook;
class EventMarkerManager;
class EventTarget;
class Nation;
class PendingEventStart;
class RunningEvent;
class ScenarioEventDefinition;
class ScenarioEventDriver;
class ScenarioEventSaveState;
class ScenarioEventTable;
class StateHash;
class WorldRegistry;

// One pool B search: a copy of pool B walked from its end, one attempt per step.
class PoolBSearch : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(PoolBSearch)
public:
    GameList<ScenarioEventDefinition*> copy;
    int32_t index = -1;   // the next attempt's index; below 0 when the search is over
    bool drawn = false;   // the attempt at `index` has drawn its entry
    bool waiting = false; // and waits for the end of the frame before it tries it
    ScenarioEventDefinition* entry = nullptr;
    bool finished = false;
};

// What the manager asks of the screens: the player's popup for an event shown to the player (a hook
// left unset keeps the headless behaviour: the event waits as the current event), and whether the popup
// still offers that event for an answer (a popup put away unanswered is opened again before the next
// event, which waits behind it).
struct ScenarioEventScreens
{
    void (*showEvent)(ScenarioEventDefinition* definition, Nation* nation) = nullptr;
    bool (*isEventShown)(const ScenarioEventDefinition* definition) = nullptr;
};

class ScenarioEventManager : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(ScenarioEventManager)
public:
    static int32_t TimeGroupId;
    // The hooks the screens fill.
    static ScenarioEventScreens Screens;

    // Settings (a new component's defaults).
    scriptrt::List<ScenarioEventDefinition*>* ownEvents = nullptr;
    scriptrt::List<ScenarioEventManager*>* additionalEventPrefabs = nullptr; // only their own lists are used
    int32_t poolChance = 50;                                                 // percent, pools A and B
    int32_t poolPeriod = 1;                                                  // days; 0 every day; never day 0
    int32_t poolBBatchSize = 10; // the search waits a frame before attempts whose index it divides
    scriptrt::String* sharedTextKey1 = nullptr;
    scriptrt::String* sharedTextKey2 = nullptr;
    ScenarioEventDriver* scenarioDriver = nullptr; // required
    int32_t poolCChance = 50;                      // percent
    int32_t poolCPeriod = 1;                       // days; 0 never rolled
    int32_t daysBeforeElections = 30;
    int32_t beforeElectionsDelayStep = 3;
    int32_t beforeElectionsEventCount = 2;
    ScenarioEventTable* beforeElectionsTable0 = nullptr;
    ScenarioEventTable* beforeElectionsTable1 = nullptr;
    ScenarioEventTable* beforeElectionsTable2 = nullptr;
    bool debugFlag = false;
    EventMarkerManager* markerManager = nullptr; // the event offers; made at wake when the scene gives none

    void Awake();
    void OnDestroy();
    // Out of the clock's groups at once, as OnDestroy leaves them: a manager the session replaces goes
    // on being ticked until its object is destroyed at the end of the frame.
    void LeaveClock();
    void Tick() override { ProcessDay(); }

    // The running session's manager (null when it has none); without a session, the last one awoken
    // that still lives.
    static ScenarioEventManager* GetCurrent();
    // A world and player of its own (tests, benchmarks, tools); without them the session's are used.
    void BindWorld(WorldRegistry* registry, Nation* player);
    WorldRegistry* GetRegistry() const;
    Nation* GetPlayerNation() const;

    // Registers every definition and joins the clock's time group (a missing driver raises the
    // runtime's null-reference error: the session's start check refuses such a scene first).
    void Initialize();
    void RegisterEventPrefabs(scriptrt::List<ScenarioEventManager*>* prefabs);
    // The session's start check: every condition of its own and its prefabs' events that names the
    // script module's date condition must hold a date text of the right form (each problem names the
    // event, the condition's position and the text).
    void CheckDateConditions(std::vector<std::string>& problems) const;
    // Once the scenario's programs and contests are made: every hook of a registered event whose
    // operation, program or contest the game does not have is logged once, with the event's key and the
    // hook's name (scenario data: the game plays on, the hook does nothing). Gives the lines logged.
    std::vector<std::string> ReportHookProblems() const;
    // A content pack's event parameter: the hooks run, once, whenever the event of the definition's key
    // takes effect (after its stage's own hooks), whatever the kind of its stage; not when it is only
    // shown or a load restores it. Cleared with the content lists. Nothing without a definition or hooks.
    void RegisterEventParameter(const ScenarioEventDefinition* definition, scriptrt::List<EventHook*>* hooks);
    void RunEventParameters(const scriptrt::String* eventKey) const;
    // As ReportHookProblems, for the registered parameters' hooks.
    std::vector<std::string> ReportEventParameterProblems() const;
    int32_t RegisterEvents(scriptrt::String* name, scriptrt::List<ScenarioEventDefinition*>* list, int32_t firstId,
                           bool fromPrefab, bool excluded);
    void RegisterTableEvents(ScenarioEventTable* table);
    bool RegisterDefinition(ScenarioEventDefinition* definition);

    // The daily step (the clock calls it through Tick).
    void ProcessDay();

    // Starting paths.
    void TriggerEvent(scriptrt::String* key, scriptrt::String* nationName, int32_t delay, bool showNow);
    void StartEventByKey(scriptrt::String* key, int32_t delay, bool logFailures);
    void QueueEvent(ScenarioEventDefinition* definition, int32_t delay);
    bool StartChainEventForPlayer(ScenarioEventDefinition* definition);
    void StartAutoStartEvents();
    void ApplyAllOptions(scriptrt::String* key, Nation* nation);
    void TriggerBeforeElections(Nation* nation);
    // The end-of-period event of the nation's stage kind: its before-elections roll.
    void RunPeriodEvent(Nation* nation) { TriggerBeforeElections(nation); }

    // Showing and choosing.
    void ShowNextQueued();
    void ShowEvent(ScenarioEventDefinition* definition, Nation* nation);
    // The player's answer to the shown event (nothing for another): the option chosen, then the next
    // event the queue held back for it is shown.
    void AnswerShownEvent(ScenarioEventDefinition* definition, int32_t optionIndex, Nation* nation);
    // The waiting event's popup once more (a loaded game's): nothing without one or without the screens.
    void ShowCurrentAgain();
    // An event waits for the player's answer on the screens (the queue holds the next ones back
    // meanwhile, even while its popup is put away).
    bool IsAwaitingPlayerAnswer() const;
    // `option` is a stage of the definition (null: none, recorded as index -1).
    void ChooseOption(ScenarioEventDefinition* definition, int32_t optionIndex, Nation* nation, bool force);
    // The headless day driver's rule: a player event shown on an earlier day is answered with stage 0,
    // so that a run without a player does not stall. Off while the screens' message or event popup hook
    // is set. Not game behaviour.
    void AnswerStalledEvent(int32_t today);
    // Whether the player answers the events' popups on screen (else the headless stand-in answers them).
    static bool HasAnswerScreens();

    // A nation out of play: its running events end, their effects taken back, and its starts and the
    // event shown for it go (a load, which never makes the nation again, has none of them).
    void ForgetNation(const Nation* nation);

    // Delayed and queued starts, running events.
    void AdvancePendingStarts();
    void ProcessRunningEvents(int32_t day);
    PendingEventStart* FindPendingStart(const ScenarioEventDefinition* definition, const Nation* nation) const;

    // Random pools and chains.
    // Each event with days left loses one. (also called CountDownDelays)
    static void CountDownPool(GameList<ScenarioEventDefinition*>& list);
    // One try of a pool event: its countdown restarts, then it must pass its start test and, when it
    // needs targets, find some. (also called TryStartEvent)
    void TryStartPoolEvent(ScenarioEventDefinition* definition, GameList<ScenarioEventDefinition*>& list,
                           bool& started);
    ScenarioEventDefinition* StartRandomFromPool(GameList<ScenarioEventDefinition*>& list);
    void StartFromPoolA();
    PoolBSearch* CreatePoolBSearch();
    // One step of a search: false once it is over. With `honourYields` a step whose attempt must wait
    // for the end of the frame draws, answers true and leaves `waiting` set.
    bool StepPoolBSearch(PoolBSearch& search, bool honourYields);
    // Every unfinished search runs to its end now.
    void FinishPoolBSearches();
    // The direct chain events, then on the chain registry's period a roll for one allowed random one.
    void RunChainEvents(int32_t day);
    void ProcessChainEvents();
    void AddChainEvent(ScenarioEventDefinition* definition);
    void AddRandomChainEvent(ScenarioEventDefinition* definition);
    void AddChainEvents(scriptrt::List<ScenarioEventDefinition*>* definitions);
    void AddRandomChainEvents(scriptrt::List<ScenarioEventDefinition*>* definitions);
    void ClearChainEvents();
    void ReturnToRandomPool(ScenarioEventDefinition* definition);

    // Lookups and tests.
    ScenarioEventDefinition* FindDefinition(const scriptrt::String* key) const;
    ScenarioEventDefinition* FindChainDefinition(const scriptrt::String* key) const;
    ScenarioEventDefinition* LookupDefinition(const scriptrt::String* key) const;
    bool IsDefinitionUsed(const scriptrt::String* key) const;
    bool CanStartNow(ScenarioEventDefinition* definition);
    static bool CheckDefinitionFor(Nation* nation, ScenarioEventDefinition* definition);
    // Candidates from `registry`, or the session's when null.
    static bool PickTargetNation(ScenarioEventDefinition* definition, const Nation* excluded,
                                 GameList<Nation*>& scratch, const WorldRegistry* registry = nullptr);

    // Saving: the runtime state as record 10 of a save file.
    ScenarioEventSaveState* CaptureSaveState() const;
    void WriteSaveState(BinaryWriter& writer) const;
    static ScenarioEventSaveState* ReadSaveState(BinaryReader& reader);
    void RestoreSaveState(const ScenarioEventSaveState& state);

    // Pools, queues, running events and countdowns.
    void AddToStateHash(StateHash& hash) const;

    // Accessors.
    EventMarkerManager* GetMarkerManager() const { return markerManager; }
    ScenarioEventDefinition* GetCurrentEvent() const { return m_CurrentEvent; }
    Nation* GetCurrentNation() const { return m_CurrentNation; }
    const GameList<ScenarioEventDefinition*>& GetPoolA() const { return m_PoolA; }
    const GameList<ScenarioEventDefinition*>& GetPoolB() const { return m_PoolB; }
    const GameList<ScenarioEventDefinition*>& GetPoolC() const { return m_PoolC; }
    GameList<ScenarioEventDefinition*>& GetPoolA() { return m_PoolA; }
    GameList<ScenarioEventDefinition*>& GetPoolB() { return m_PoolB; }
    GameList<ScenarioEventDefinition*>& GetPoolC() { return m_PoolC; }
    const GameList<ScenarioEventDefinition*>& GetAutoStartList() const { return m_AutoStart; }
    const GameList<ScenarioEventDefinition*>& GetDirectChainEvents() const { return m_DirectChainEvents; }
    const GameList<ScenarioEventDefinition*>& GetRandomChainEvents() const { return m_RandomChainEvents; }
    GameList<ScenarioEventDefinition*>& GetDirectChainEvents() { return m_DirectChainEvents; }
    GameList<ScenarioEventDefinition*>& GetRandomChainEvents() { return m_RandomChainEvents; }
    const GameList<PendingEventStart*>& GetStartQueue() const { return m_StartQueue; }
    const GameList<PendingEventStart*>& GetPendingStarts() const { return m_PendingStarts; }
    const GameList<RunningEvent*>& GetRunningEvents() const { return m_RunningEvents; }
    GameList<RunningEvent*>& GetRunningEvents() { return m_RunningEvents; }
    const GameList<PoolBSearch*>& GetPoolBSearches() const { return m_Searches; }
    int32_t GetNextId() const { return m_NextId; }
    // Popups opened for the player.
    int32_t GetPopupCount() const { return m_PopupCount; }

private:
    scriptrt::Enumerator RunPoolBSearch(PoolBSearch* search);
    // The search joins the unfinished ones, its frames run while the component runs in a scene.
    void ResumePoolBSearch(PoolBSearch* search);
    void Enqueue(PendingEventStart* start) { m_StartQueue.push_back(start); }
    // The unanswered event's popup once more when the screens put it away.
    void ShowCurrentIfPutAway();
    static int32_t Today();
    static void CheckEventAchievements();
    static void RemoveFrom(GameList<ScenarioEventDefinition*>& list, const ScenarioEventDefinition* definition);
    ScenarioEventTable* TableOfKind(int32_t kind) const;

    using KeyTable = OrderedMap<scriptrt::String*, ScenarioEventDefinition*, ManagedStringHash, ManagedStringEqual>;

    ScenarioEventDefinition* m_CurrentEvent = nullptr;
    Nation* m_CurrentNation = nullptr;
    int32_t m_CurrentShownDay = 0;
    KeyTable m_KeyTable;
    GameList<PendingEventStart*> m_StartQueue; // oldest first
    GameList<RunningEvent*> m_RunningEvents;
    GameList<PendingEventStart*> m_PendingStarts;
    GameList<ScenarioEventDefinition*> m_PoolA;
    GameList<ScenarioEventDefinition*> m_PoolB;
    GameList<ScenarioEventDefinition*> m_PoolC;
    GameList<ScenarioEventDefinition*> m_AutoStart;
    GameList<Nation*> m_Scratch;
    GameList<ScenarioEventDefinition*> m_DirectChainEvents;
    GameList<ScenarioEventDefinition*> m_RandomChainEvents;
    // The content pack's event parameters: an event key and its hooks, at the same index.
    GameList<scriptrt::String*> m_ParameterEventKeys;
    GameList<scriptrt::List<EventHook*>*> m_ParameterHooks;
    GameList<PoolBSearch*> m_Searches;
    int32_t m_NextId = 0;
    int32_t m_PopupCount = 0;
    WorldRegistry* m_BoundRegistry = nullptr;
    Nation* m_BoundPlayer = nullptr;
    bool m_Joined = false;

    friend class ScenarioEventSaveState;
};
} // namespace Game

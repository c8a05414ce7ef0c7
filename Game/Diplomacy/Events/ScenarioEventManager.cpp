/*
 * Takes scenario events from registration through start, popup and answer to the end of their
 * effects. Initialize fills the pools and the key table. Every start becomes a PendingEventStart,
 * which waits in m_PendingStarts while its delay runs and then in m_StartQueue. ShowNextQueued
 * takes one start at a time to ShowEvent, and ChooseOption turns the answer into a RunningEvent.
 * ProcessDay moves these lists on once a day, in a fixed order. m_CurrentEvent is the state they
 * share: the one event that still waits for its answer.
 */
#include "Game/Diplomacy/Events/ScenarioEventManager.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Events/EventChainRegistry.h"
#include "Game/Diplomacy/Events/EventHook.h"
#include "Game/Diplomacy/Events/EventMarkerManager.h"
#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventDriver.h"
#include "Game/Diplomacy/Events/ScenarioEventTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/DateCondition.h"
#include "Game/Modules/NationScriptModule.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Notifications/PopupScreens.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
// One id for every manager. Initialize joins the clock with it and LeaveClock leaves with the
// value of that moment, so it must not change in between.
int32_t ScenarioEventManager::TimeGroupId = 0;
// Both callbacks used here, showEvent and isEventShown, may be null and are tested before each
// call. Whether showEvent is set also helps decide, in HasAnswerScreens, if a player is there to
// answer.
ScenarioEventScreens ScenarioEventManager::Screens;

namespace
{
// The fallback of GetCurrent when there is no session. Awake sets it, and OnDestroy clears it.
ScenarioEventManager* s_EventManagerLastAwoken = nullptr;

// Null gives an empty string, so log lines can be built from a missing key without a test at the
// call.
std::string EventManagerUtf8(const scriptrt::String* text)
{
    return text != nullptr ? scriptrt::StringToUTF8(text) : std::string();
}

Nation* EventManagerPlayer()
{
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetPlayerNation() : nullptr;
}

// Null without a session; PickTargetNation then treats the world as having no nations.
WorldRegistry* EventManagerRegistry()
{
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetWorldRegistry() : nullptr;
}

// A day `days` after `day`, held at the last day there is: a designer's longest duration means "for
// good", not a day in the past.
int32_t EventManagerDayAfter(int32_t day, int32_t days)
{
    // The sum is made in 64 bits, since in 32 bits it would overflow before std::min could hold
    // it: day 100 plus 2147483647 days gives 2147483647. Only the upper end is held.
    return static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(day) + days, INT32_MAX));
}

// A null on either side is no match, so two definitions without keys do not count as the same
// event.
bool EventManagerSameKey(const ScenarioEventDefinition* definition, const scriptrt::String* key)
{
    return definition != nullptr && key != nullptr && definition->eventKey != nullptr &&
           scriptrt::StringEquals(definition->eventKey, key);
}
} // namespace

// May run twice, because Initialize calls it when the event list is still missing. The lists, the
// marker manager and its source are therefore filled only where they are null, and what the scene
// set is kept.
void ScenarioEventManager::Awake()
{
    s_EventManagerLastAwoken = this;
    if (ownEvents == nullptr)
        ownEvents = scriptrt::List<ScenarioEventDefinition*>::New();
    if (additionalEventPrefabs == nullptr)
        additionalEventPrefabs = scriptrt::List<ScenarioEventManager*>::New();
    sharedTextKey1 = TextKeyOr(sharedTextKey1, Keys::kEventSharedTextKey1);
    sharedTextKey2 = TextKeyOr(sharedTextKey2, Keys::kEventSharedTextKey2);
    if (markerManager == nullptr)
        markerManager = EventMarkerManager::New();
    // The offers' events are this manager's own unless the scene names another source.
    if (markerManager->source == nullptr)
        markerManager->source = this;
}

void ScenarioEventManager::OnDestroy()
{
    // Another manager may have awoken since; its pointer must survive the end of this one.
    if (s_EventManagerLastAwoken == this)
        s_EventManagerLastAwoken = nullptr;
    LeaveClock();
}

// m_Joined keeps a manager that never joined from being removed from the group, and makes a second
// call do nothing. The clock is tested because it may be destroyed before the manager.
void ScenarioEventManager::LeaveClock()
{
    if (GameClock* clock = TimeGroup::GetClock(); m_Joined && VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, TimeGroupId);
    m_Joined = false;
}

// A session decides alone: if its manager is missing or destroyed the result is null, not the
// manager that awoke last. That one is used only when there is no session at all.
ScenarioEventManager* ScenarioEventManager::GetCurrent()
{
    if (GameSession* session = GameSession::GetCurrent())
    {
        ScenarioEventManager* manager = session->GetEventManager();
        return VantoEngine::IsAlive(manager) ? manager : nullptr;
    }
    return VantoEngine::IsAlive(s_EventManagerLastAwoken) ? s_EventManagerLastAwoken : nullptr;
}

// Puts a given world in place of the session's. The registry is the switch for both values, so a
// null registry turns the binding off even when a player is passed with it.
void ScenarioEventManager::BindWorld(WorldRegistry* registry, Nation* player)
{
    m_BoundRegistry = registry;
    m_BoundPlayer = player;
}

WorldRegistry* ScenarioEventManager::GetRegistry() const
{
    return m_BoundRegistry != nullptr ? m_BoundRegistry : EventManagerRegistry();
}

Nation* ScenarioEventManager::GetPlayerNation() const
{
    // The test is on the registry, not on the player: a bound world without a player gives null
    // here instead of mixing in the session's player.
    return m_BoundRegistry != nullptr ? m_BoundPlayer : EventManagerPlayer();
}

// Day 0 also stands for "no live clock". ProcessDay makes no roll for pools A and B on that day.
int32_t ScenarioEventManager::Today()
{
    GameClock* clock = TimeGroup::GetClock();
    return VantoEngine::IsAlive(clock) ? clock->GetDay() : 0;
}

// Compares pointers, so a clone does not find its original. The first match goes, the others keep
// their order, and a definition that is not in the list changes nothing.
void ScenarioEventManager::RemoveFrom(GameList<ScenarioEventDefinition*>& list,
                                      const ScenarioEventDefinition* definition)
{
    const auto found = std::find(list.begin(), list.end(), definition);
    if (found != list.end())
        list.erase(found);
}

// ---- Registration ----

void ScenarioEventManager::Initialize()
{
    // Registration appends the prefabs' events to ownEvents, so the list must exist even when
    // Awake has not run yet.
    if (ownEvents == nullptr)
        Awake();
    // Ids run on through all the lists: with three own events they get 0 to 2, and the first
    // prefab's events start at 3. Each later call must therefore begin at m_NextId and store what
    // it returns.
    m_NextId = RegisterEvents(get_name(), ownEvents, 0, false, false);
    RegisterEventPrefabs(additionalEventPrefabs);
    // The driver is required, even one without a prefab: the next statement reads through it.
    if (!VantoEngine::IsAlive(scenarioDriver))
        Checked::RaiseNullReference("the scenario event driver");
    // The last argument marks the driver's events as excludedFromRandomPools. They still enter the
    // pool lists, ownEvents and the key table, so a start by key finds them.
    if (ScenarioEventManager* prefab = scenarioDriver->GetEventManagerPrefab(); VantoEngine::IsAlive(prefab))
        m_NextId = RegisterEvents(prefab->get_name(), prefab->ownEvents, m_NextId, true, true);
    for (ScenarioEventTable* table : {beforeElectionsTable0, beforeElectionsTable1, beforeElectionsTable2})
    {
        if (!VantoEngine::IsAlive(table))
            continue;
        // A table's events go into the key table alone. They get no id, no pool and no place in
        // ownEvents, so LookupDefinition finds them there while FindDefinition does not look at
        // that table.
        RegisterTableEvents(table);
        table->LoadTexts();
    }
    // Joining comes after all the registration above. Without a live clock m_Joined stays false,
    // and LeaveClock has nothing to undo.
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
    {
        clock->AddToTimeGroup(this, TimeGroupId);
        m_Joined = true;
    }
}

// Registers the prefabs' definition objects themselves, not copies, in list order. That order
// matters, because the first definition to bring a key keeps it in the key table.
void ScenarioEventManager::RegisterEventPrefabs(scriptrt::List<ScenarioEventManager*>* prefabs)
{
    for (int32_t i = 0; prefabs != nullptr && i < prefabs->Count(); ++i)
    {
        ScenarioEventManager* prefab = (*prefabs)[i];
        if (VantoEngine::IsAlive(prefab))
            m_NextId = RegisterEvents(prefab->get_name(), prefab->ownEvents, m_NextId, true, false);
    }
}

// Changes no event; it adds one line to `problems` for each invalid date, with the event's key and
// the condition's position counted from 0. Entries already in the vector are kept.
void ScenarioEventManager::CheckDateConditions(std::vector<std::string>& problems) const
{
    const auto checkList = [&problems](scriptrt::List<ScenarioEventDefinition*>* list)
    {
        for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
        {
            const ScenarioEventDefinition* definition = (*list)[i];
            scriptrt::List<ModuleCondition*>* conditions = definition != nullptr ? definition->conditions : nullptr;
            for (int32_t k = 0; conditions != nullptr && k < conditions->Count(); ++k)
            {
                const ModuleCondition* condition = (*conditions)[k];
                // Only a script-module condition on the date member has a date as its argument.
                // The kind is tested first, so the name is converted only for conditions of that
                // module.
                if (condition == nullptr || condition->moduleKind != NationScriptModule::kKind ||
                    scriptrt::StringToUTF8(condition->memberName) != Keys::ScriptMember::kDateCondition)
                    continue;
                const scriptrt::String* text = condition->ArgumentText();
                if (!DateCondition::IsValid(text))
                    problems.push_back("event \"" + EventManagerUtf8(definition->eventKey) + "\": condition " +
                                       std::to_string(k) + ": " + Keys::kDateCheckProblem + "\"" +
                                       scriptrt::StringToUTF8(text) + "\"");
            }
        }
    };
    checkList(ownEvents);
    for (int32_t i = 0; additionalEventPrefabs != nullptr && i < additionalEventPrefabs->Count(); ++i)
    {
        ScenarioEventManager* prefab = (*additionalEventPrefabs)[i];
        if (VantoEngine::IsAlive(prefab))
            checkList(prefab->ownEvents);
    }
}

namespace
{
// Each hook of the list the game lacks, logged with the event's key and the hook's name.
void ReportHooksOf(const scriptrt::String* eventKey, scriptrt::List<EventHook*>* hooks, std::vector<std::string>& lines)
{
    for (int32_t h = 0; hooks != nullptr && h < hooks->Count(); ++h)
    {
        const EventHook* hook = (*hooks)[h];
        // A null hook counts as having no problem, so below the empty test `hook` is known not to
        // be null.
        const std::string problem = hook != nullptr ? hook->FindProblem() : std::string();
        if (problem.empty())
            continue;
        lines.push_back(Keys::kEventHookProblem + EventManagerUtf8(eventKey) + "\", hook \"" +
                        EventManagerUtf8(hook->hookName) + "\": " + problem);
        GameLog::Warning(lines.back());
    }
}
} // namespace

// Walks the key table, so it needs Initialize first and covers the tables' events too. A
// definition refused for a duplicate key is not looked at. The lines are both logged and returned,
// so a caller need not log them again.
std::vector<std::string> ScenarioEventManager::ReportHookProblems() const
{
    std::vector<std::string> lines;
    for (const auto& [key, definition] : m_KeyTable)
        for (int32_t s = 0; definition != nullptr && s < definition->GetStageCount(); ++s)
            if (const EventStage* stage = definition->GetStage(s); stage != nullptr && stage->IsHookStage())
                ReportHooksOf(definition->eventKey, stage->hooks, lines);
    return lines;
}

// Keeps two parallel lists: entry i of the keys belongs to entry i of the hooks, so both must
// always grow together. A key may be registered several times, and RunEventParameters then runs
// all its hook lists. The hook list is held by pointer, so hooks added to it later are run as
// well.
void ScenarioEventManager::RegisterEventParameter(const ScenarioEventDefinition* definition,
                                                  scriptrt::List<EventHook*>* hooks)
{
    if (definition == nullptr || definition->eventKey == nullptr || hooks == nullptr || hooks->Count() == 0)
        return;
    m_ParameterEventKeys.push_back(definition->eventKey);
    m_ParameterHooks.push_back(hooks);
}

void ScenarioEventManager::RunEventParameters(const scriptrt::String* eventKey) const
{
    // Over a copy: a hook's call may start an event, or a refresh, that changes the registrations.
    GameList<EventHook*> due;
    // Gathers the hooks in the order of registration, then in the order of each list; that is the
    // order they run in. A null key gathers nothing.
    for (size_t i = 0; eventKey != nullptr && i < m_ParameterEventKeys.size(); ++i)
        if (scriptrt::StringEquals(m_ParameterEventKeys[i], eventKey))
            for (int32_t h = 0; h < m_ParameterHooks[i]->Count(); ++h)
                due.push_back((*m_ParameterHooks[i])[h]);
    for (const EventHook* hook : due)
        if (hook != nullptr)
            hook->Run();
}

// Unlike ReportHookProblems it goes by registration, so a key registered twice is reported once
// for each of its hook lists, whether or not an event with that key exists.
std::vector<std::string> ScenarioEventManager::ReportEventParameterProblems() const
{
    std::vector<std::string> lines;
    for (size_t i = 0; i < m_ParameterEventKeys.size(); ++i)
        ReportHooksOf(m_ParameterEventKeys[i], m_ParameterHooks[i], lines);
    return lines;
}

// Hands out ids from firstId and returns the next free one. Null entries take no id: firstId 5 and
// a list of three with one null give ids 5 and 6 and return 7.
int32_t ScenarioEventManager::RegisterEvents(scriptrt::String* name, scriptrt::List<ScenarioEventDefinition*>* list,
                                             int32_t firstId, bool fromPrefab, bool excluded)
{
    int32_t nextId = firstId;
    // A prefab's list may be this manager's own list: walk the count it had.
    const int32_t count = list != nullptr ? list->Count() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        ScenarioEventDefinition* definition = (*list)[i];
        if (definition == nullptr)
            continue;
        definition->id = nextId;
        definition->used = false;
        // Set but not cleared, so an own event that was already marked as excluded stays so.
        if (excluded)
            definition->excludedFromRandomPools = true;
        definition->nextDay = 0;
        // Each definition lands in exactly one pool. C is tested before B, so one flagged for both
        // goes to C, and one with neither flag goes to A.
        if (definition->poolCMember)
            m_PoolC.push_back(definition);
        else if (definition->poolBMember)
            m_PoolB.push_back(definition);
        else
            m_PoolA.push_back(definition);
        if (fromPrefab)
        {
            // FindDefinition and ApplyAllOptions walk ownEvents; without this line they would not
            // find the prefabs' events.
            ownEvents->Add(definition);
            definition->LoadTexts();
        }
        else if (definition->title == nullptr)
        {
            // An own event whose texts nothing filled takes them from its keys: the popup shows them, and
            // one without a title cannot be shown.
            definition->LoadTexts();
        }
        // A key enters the auto-start list once. StartAutoStartEvents starts by key, so a second
        // entry with the same key would start the first definition twice.
        if (definition->autoStart && std::none_of(m_AutoStart.begin(), m_AutoStart.end(),
                                                  [definition](const ScenarioEventDefinition* other)
                                                  { return EventManagerSameKey(other, definition->eventKey); }))
            m_AutoStart.push_back(definition);
        // The refused definition keeps its id and its place in the pool and in ownEvents; only the
        // lookup through the key table goes to the earlier one.
        if (!RegisterDefinition(definition))
            GameLog::Warning(Keys::kEventDuplicateKeyWarning + EventManagerUtf8(definition->eventKey) +
                             Keys::kEventDuplicateKeyPrefabText + EventManagerUtf8(name) + ")");
        ++nextId;
    }
    return nextId;
}

// An entry whose key is already taken is passed over without a warning, so an event registered
// earlier from the lists wins over the table's.
void ScenarioEventManager::RegisterTableEvents(ScenarioEventTable* table)
{
    for (int32_t i = 0; table->entries != nullptr && i < table->entries->Count(); ++i)
    {
        ScenarioEventTableEntry* entry = (*table->entries)[i];
        if (entry != nullptr && entry->definition != nullptr)
            (void)RegisterDefinition(entry->definition);
    }
}

// The first definition with a key wins. A refused one is left untouched, its used flag included,
// while an accepted one starts as unused.
bool ScenarioEventManager::RegisterDefinition(ScenarioEventDefinition* definition)
{
    if (definition == nullptr || definition->eventKey == nullptr || m_KeyTable.Contains(definition->eventKey))
        return false;
    definition->used = false;
    m_KeyTable.Set(definition->eventKey, definition);
    return true;
}

// ---- Lookups ----

ScenarioEventDefinition* ScenarioEventManager::FindDefinition(const scriptrt::String* key) const
{
    // After Initialize this list also holds the events of the prefabs and of the driver's prefab,
    // behind the manager's own. The first match wins, so an own event comes before a prefab's with
    // the same key, and both come before the chain events.
    for (int32_t i = 0; ownEvents != nullptr && i < ownEvents->Count(); ++i)
    {
        ScenarioEventDefinition* definition = (*ownEvents)[i];
        if (EventManagerSameKey(definition, key))
            return definition;
    }
    return FindChainDefinition(key);
}

// The random chain events are searched before the direct ones, which decides when a key stands in
// both lists.
ScenarioEventDefinition* ScenarioEventManager::FindChainDefinition(const scriptrt::String* key) const
{
    for (const GameList<ScenarioEventDefinition*>* list : {&m_RandomChainEvents, &m_DirectChainEvents})
        for (ScenarioEventDefinition* definition : *list)
            if (EventManagerSameKey(definition, key))
                return definition;
    return nullptr;
}

ScenarioEventDefinition* ScenarioEventManager::LookupDefinition(const scriptrt::String* key) const
{
    if (key == nullptr)
        return nullptr;
    ScenarioEventDefinition* const* found = m_KeyTable.Find(const_cast<scriptrt::String*>(key));
    return found != nullptr ? *found : nullptr;
}

// Reads the flag of the registered definition, not of a clone that was shown; ShowNextQueued sets
// both for this reason. An unknown key counts as unused.
bool ScenarioEventManager::IsDefinitionUsed(const scriptrt::String* key) const
{
    const ScenarioEventDefinition* definition = LookupDefinition(key);
    return definition != nullptr && definition->used;
}

// More than a test: it writes the nation into the definition when the conditions pass and null
// when they fail. The starting paths read definition->nation afterwards.
bool ScenarioEventManager::CheckDefinitionFor(Nation* nation, ScenarioEventDefinition* definition)
{
    const bool passes = definition->CheckConditions(nation);
    definition->nation = passes ? nation : nullptr;
    return passes;
}

// Collects every nation that passes the conditions and then draws one of them. `scratch` is the
// caller's buffer and loses its old content. A null `excluded` leaves nobody out, and a null
// registry means the session's.
bool ScenarioEventManager::PickTargetNation(ScenarioEventDefinition* definition, const Nation* excluded,
                                            GameList<Nation*>& scratch, const WorldRegistry* registry)
{
    scratch.clear();
    if (registry == nullptr)
        registry = EventManagerRegistry();
    if (registry != nullptr)
    {
        // By index: a condition's query could change the list under the walk.
        const GameList<Nation*>& nations = registry->GetNations();
        for (size_t i = 0; i < nations.size(); ++i)
        {
            Nation* candidate = nations[i];
            if (excluded != nullptr && candidate == excluded)
                continue;
            if (CheckDefinitionFor(candidate, definition))
                scratch.push_back(candidate);
        }
    }
    if (scratch.empty())
    {
        // If no nation was checked at all, as with an empty registry, the nation of an earlier
        // check would still stand here.
        definition->nation = nullptr;
        return false;
    }
    // Each check in the loop has overwritten the nation, so the choice must be written last. A
    // single candidate is taken without a draw and leaves the random sequence where it was. With
    // three candidates the draw gives index 0, 1 or 2.
    definition->nation =
        scratch.size() == 1
            ? scratch[0]
            : scratch[static_cast<size_t>(VantoEngine::Random::Range(0, static_cast<int32_t>(scratch.size())))];
    return true;
}

// Besides testing the conditions it chooses the nation and leaves it in definition->nation. For
// the modes that draw, a second call may choose another nation, so call it once for each start and
// use what it left.
bool ScenarioEventManager::CanStartNow(ScenarioEventDefinition* definition)
{
    Nation* player = GetPlayerNation();
    switch (definition->targetMode)
    {
    case ScenarioEventDefinition::kTargetPlayer:
        return CheckDefinitionFor(player, definition);
    case ScenarioEventDefinition::kTargetComputer:
        // The player is the nation left out. Without a player nothing is left out, and this mode
        // acts like the next one.
        return PickTargetNation(definition, player, m_Scratch, GetRegistry());
    case ScenarioEventDefinition::kTargetAny:
        return PickTargetNation(definition, nullptr, m_Scratch, GetRegistry());
    // An unknown mode does not start, and the definition's nation stays as it was.
    default:
        return false;
    }
}

PendingEventStart* ScenarioEventManager::FindPendingStart(const ScenarioEventDefinition* definition,
                                                          const Nation* nation) const
{
    for (PendingEventStart* start : m_PendingStarts)
        if (start != nullptr && start->definition == definition && start->nation == nation)
            return start;
    return nullptr;
}

// ---- Starting paths ----

void ScenarioEventManager::TriggerEvent(scriptrt::String* key, scriptrt::String* nationName, int32_t delay,
                                        bool showNow)
{
    // A missing name, an unknown name and a missing registry all end at the player's nation.
    Nation* nation = nullptr;
    if (nationName != nullptr)
        if (WorldRegistry* registry = GetRegistry())
            nation = registry->FindNationByName(nationName);
    if (nation == nullptr)
        nation = GetPlayerNation();
    ScenarioEventDefinition* definition = FindDefinition(key);
    if (definition == nullptr)
    {
        GameLog::Warning(Keys::kEventUnknownKeyWarning + EventManagerUtf8(key));
        return;
    }
    // This path does not check the event's conditions; having its targets is enough. The nation
    // must be set on the definition before the clone is made, because the clone is what goes into
    // the queue.
    definition->nation = nation;
    definition->FindTargets(nation);
    if (definition->LacksTargets())
    {
        GameLog::Warning(Keys::kEventNoTargetsWarning + EventManagerUtf8(key));
        return;
    }
    PendingEventStart* pending = FindPendingStart(definition, nation);
    // Zero and negative delays both mean now.
    if (delay < 1)
    {
        if (pending != nullptr)
            m_PendingStarts.erase(std::find(m_PendingStarts.begin(), m_PendingStarts.end(), pending));
        definition->chainStartDelay = 0;
        definition->nation = nation;
        ScenarioEventDefinition* clone = definition->Clone();
        Enqueue(PendingEventStart::New(nation, clone, 0, clone->targets));
        // Shows the front of the queue, which may be another event that was already waiting, or
        // nothing new while the player still owes an answer.
        if (showNow)
            ShowNextQueued();
        return;
    }
    if (pending == nullptr)
        m_PendingStarts.push_back(PendingEventStart::New(nation, definition->Clone(), delay, definition->targets));
}

// Conditions, cooldown and targets are handled here only for a start without delay. A delayed one
// is merely recorded, and AdvancePendingStarts checks it on its day. An unknown key gives a
// warning in either case; logFailures adds the info lines.
void ScenarioEventManager::StartEventByKey(scriptrt::String* key, int32_t delay, bool logFailures)
{
    ScenarioEventDefinition* definition = FindDefinition(key);
    if (definition == nullptr)
    {
        if (logFailures)
            GameLog::Info(Keys::kEventUnknownKeyMessage + EventManagerUtf8(key));
        GameLog::Warning(Keys::kEventUnknownKeyWarning + EventManagerUtf8(key));
        return;
    }
    if (delay <= 0)
    {
        if (!CanStartNow(definition))
        {
            if (logFailures)
                GameLog::Info(Keys::kEventCannotStartMessage + EventManagerUtf8(key));
            return;
        }
        definition->AddCooldown();
        // The nation is the one CanStartNow has just chosen, so this must stay behind that call.
        definition->FindTargets(definition->nation);
        if (definition->LacksTargets())
        {
            if (logFailures)
                GameLog::Info(Keys::kEventNoTargetsMessage + EventManagerUtf8(key));
            return;
        }
    }
    // The start gets its own copy, because later checks write another nation into the registered
    // definition.
    ScenarioEventDefinition* clone = definition->Clone();
    // Negative delays, such as the -1 from StartAutoStartEvents, are stored as 0.
    PendingEventStart* start = PendingEventStart::New(clone->nation, clone, std::max(delay, 0), clone->targets);
    if (delay <= 0)
        Enqueue(start);
    else
        m_PendingStarts.push_back(start);
    // Only pool A is touched. The registered definition has to be passed, since the removal
    // compares pointers and the clone is in no pool. It happens when the start is recorded, so a
    // delayed event leaves the pool before its day comes.
    if (definition->oneShot)
        RemoveFrom(m_PoolA, definition);
}

// Queues the given definition itself, without a clone, so later changes to it show in the waiting
// start. The caller must have set its nation and targets. Conditions are not checked here; for a
// delayed start that happens on its day.
void ScenarioEventManager::QueueEvent(ScenarioEventDefinition* definition, int32_t delay)
{
    if (definition == nullptr)
        return;
    PendingEventStart* start = PendingEventStart::New(definition->nation, definition, delay, definition->targets);
    if (delay <= 0)
    {
        Enqueue(start);
        return;
    }
    // A newer delay replaces the older one: with 5 days left, a new call with 10 waits 10. The
    // search must come before the push, or it could find the new start and erase it.
    if (PendingEventStart* pending = FindPendingStart(definition, definition->nation))
        m_PendingStarts.erase(std::find(m_PendingStarts.begin(), m_PendingStarts.end(), pending));
    m_PendingStarts.push_back(start);
}

// Needs a definition that is not null and does not check its conditions. When targets are lacking
// it returns false, but the player's nation has by then been written into the definition.
bool ScenarioEventManager::StartChainEventForPlayer(ScenarioEventDefinition* definition)
{
    Nation* player = GetPlayerNation();
    definition->nation = player;
    definition->FindTargets(player);
    if (definition->LacksTargets())
        return false;
    // A delayed start that holds this same definition for the player is dropped, so the event does
    // not come a second time when that delay runs out.
    if (PendingEventStart* pending = FindPendingStart(definition, player))
        m_PendingStarts.erase(std::find(m_PendingStarts.begin(), m_PendingStarts.end(), pending));
    ScenarioEventDefinition* clone = definition->Clone();
    Enqueue(PendingEventStart::New(player, clone, 0, clone->targets));
    return true;
}

void ScenarioEventManager::StartAutoStartEvents()
{
    // By index over a copy: a start may touch the pools, never this list, but stay safe.
    // One with a start delay is a dated event: it waits with the delayed starts until that day instead of
    // standing in the first day's queue.
    const GameList<ScenarioEventDefinition*> list = m_AutoStart;
    // A chainStartDelay of 30 waits 30 days in m_PendingStarts. A value of 0 becomes -1, which
    // starts the event now if its conditions pass.
    for (ScenarioEventDefinition* definition : list)
        StartEventByKey(definition->eventKey, definition->chainStartDelay >= 1 ? definition->chainStartDelay : -1,
                        false);
}

void ScenarioEventManager::ApplyAllOptions(scriptrt::String* key, Nation* nation)
{
    ScenarioEventDefinition* definition = nullptr;
    // The loop ends at the first match through its own condition. Chain events are not searched
    // here.
    for (int32_t i = 0; ownEvents != nullptr && i < ownEvents->Count() && definition == nullptr; ++i)
        if (EventManagerSameKey((*ownEvents)[i], key))
            definition = (*ownEvents)[i];
    if (definition == nullptr)
        return;
    // The targets are sought from the player's side, while the conditions and options below are
    // applied to the nation passed in.
    Nation* player = GetPlayerNation();
    definition->nation = player;
    definition->FindTargets(player);
    definition->ApplyConditions(nation);
    // Applies every stage in turn, not one chosen option. No RunningEvent is made and no action
    // states are handed over, so ProcessRunningEvents will not end these effects later.
    for (int32_t i = 0; i < definition->GetStageCount(); ++i)
        definition->ApplyOption(i, nation, nullptr, false, 0, true);
}

// ---- Showing and choosing ----

void ScenarioEventManager::AdvancePendingStarts()
{
    // Walks backwards so that erasing entry i does not move entries still to be visited. Starts
    // due on the same day are therefore handed over from last to first.
    for (int32_t i = static_cast<int32_t>(m_PendingStarts.size()) - 1; i >= 0; --i)
    {
        // The checks further down run conditions and could shorten the list, so the index is
        // tested again on each pass.
        if (i >= static_cast<int32_t>(m_PendingStarts.size()))
            continue;
        PendingEventStart* start = m_PendingStarts[static_cast<size_t>(i)];
        const int32_t before = start->delay;
        start->delay = before - 1;
        // A start comes due on the call that finds its delay at 1: a delay of 3 becomes 2, then 1,
        // and the third call starts it.
        if (before > 1)
            continue;
        // Taken out before the checks, so a start whose conditions or targets fail on its day is
        // dropped and not tried again the next day.
        m_PendingStarts.erase(m_PendingStarts.begin() + i);
        ScenarioEventDefinition* definition = start->definition;
        if (definition == nullptr)
            continue;
        definition->nation = start->nation;
        // Chooses the nation afresh by the target mode, so the event may go to another nation than
        // the one recorded in the start.
        if (!CanStartNow(definition))
            continue;
        if (definition->requiresTargets)
        {
            definition->FindTargets(definition->nation);
            if (!definition->HasTargets())
                continue;
        }
        Enqueue(PendingEventStart::New(definition->nation, definition, 0, definition->targets));
    }
}

void ScenarioEventManager::ShowNextQueued()
{
    // The player answers one event at a time: the queue waits while one is unanswered, whose popup comes
    // back when it was put away, or nothing behind it would ever be shown.
    if (m_StartQueue.empty())
        return;
    if (IsAwaitingPlayerAnswer())
    {
        ShowCurrentIfPutAway();
        return;
    }
    PendingEventStart* start = m_StartQueue.front();
    // Removed before it is shown, because ShowEvent may put the same definition back in the queue.
    // A start without a definition or with a dead nation is dropped, and this call then shows
    // nothing.
    m_StartQueue.erase(m_StartQueue.begin());
    if (start == nullptr || start->definition == nullptr || !VantoEngine::IsAlive(start->nation))
        return;
    ScenarioEventDefinition* copy = start->definition;
    // The queued definition is often a clone. IsDefinitionUsed asks the registered one, so both
    // must be marked.
    if (ScenarioEventDefinition* registered = LookupDefinition(copy->eventKey))
        registered->used = true;
    copy->used = true;
    // The targets recorded with the start count, not those the definition holds by now.
    copy->targets = start->targets;
    ShowEvent(copy, start->nation);
}

void ScenarioEventManager::ShowEvent(ScenarioEventDefinition* definition, Nation* nation)
{
    // An event without stages has nothing to choose. It is dropped before the current event is
    // touched, so that one keeps waiting.
    if (definition->GetStageCount() == 0)
    {
        GameLog::Error(Keys::kEventNoStagesError + EventManagerUtf8(definition->eventKey));
        return;
    }
    // Only one event waits for its answer: headless, one still waiting takes the stand-in's answer before
    // another takes its place, or it would never be answered and what waits on it would wait for good.
    // With the screens up the player's event is left alone: an event that needs no popup resolves beside
    // it, and one that needs a popup waits in the queue until the unanswered one is answered (its popup
    // put before the player again when it was put away), so that both are answered in the order they came.
    if (m_CurrentEvent != nullptr && m_CurrentEvent != definition)
    {
        if (!HasAnswerScreens())
        {
            ChooseOption(m_CurrentEvent, 0, m_CurrentNation, true);
        }
        else if (definition->ResolvesWithoutPopup(nation))
        {
            // Forced, because this definition is not the current event and ChooseOption would
            // otherwise refuse it. m_CurrentEvent stays as it is.
            ChooseOption(definition, 0, nation, true);
            CheckEventAchievements();
            return;
        }
        else
        {
            Enqueue(PendingEventStart::New(nation, definition, 0, definition->targets));
            ShowCurrentIfPutAway();
            return;
        }
    }
    // Must be set before the choice below, since ChooseOption without force accepts only the
    // current event; it clears both fields again once the choice is made.
    m_CurrentEvent = definition;
    m_CurrentNation = nation;
    m_CurrentShownDay = Today();
    if (definition->ResolvesWithoutPopup(nation))
    {
        ChooseOption(definition, 0, nation, false);
    }
    else
    {
        if (definition->nation == nullptr)
            definition->nation = nation;
        // The player's choice waits in the current event until the popup answers it.
        ++m_PopupCount;
        // Without the callback the event simply stays current. When no answer screen exists at
        // all, AnswerStalledEvent or the next ShowEvent then answers it.
        if (Screens.showEvent != nullptr)
            Screens.showEvent(definition, nation);
    }
    CheckEventAchievements();
}

void ScenarioEventManager::CheckEventAchievements()
{
    if (AchievementManager* achievements = AchievementManager::GetInstance())
        achievements->CheckEach(achievements->eventAchievements);
}

// Puts the same popup up again without counting it in m_PopupCount or changing the day it was
// first shown.
void ScenarioEventManager::ShowCurrentAgain()
{
    if (m_CurrentEvent != nullptr && Screens.showEvent != nullptr &&
        !m_CurrentEvent->ResolvesWithoutPopup(m_CurrentNation))
        Screens.showEvent(m_CurrentEvent, m_CurrentNation);
}

// Without an isEventShown callback it is not known whether the popup is up, so nothing is done and
// a second popup is avoided.
void ScenarioEventManager::ShowCurrentIfPutAway()
{
    if (m_CurrentEvent != nullptr && Screens.isEventShown != nullptr && !Screens.isEventShown(m_CurrentEvent))
        ShowCurrentAgain();
}

// False whenever there are no answer screens, so the queue then moves on even with an unanswered
// event.
bool ScenarioEventManager::IsAwaitingPlayerAnswer() const
{
    return m_CurrentEvent != nullptr && HasAnswerScreens();
}

// An answer from a popup whose event is no longer current is ignored. After a valid one the next
// event is shown at once instead of waiting for the next day.
void ScenarioEventManager::AnswerShownEvent(ScenarioEventDefinition* definition, int32_t optionIndex, Nation* nation)
{
    if (definition == nullptr || definition != m_CurrentEvent)
        return;
    ChooseOption(definition, optionIndex, nation, false);
    ShowNextQueued();
}

// Applies nothing itself: it records the choice, and ProcessRunningEvents applies it on the effect
// day. Without `force` only the current event can be answered, so a second answer to the same
// event has no effect.
void ScenarioEventManager::ChooseOption(ScenarioEventDefinition* definition, int32_t optionIndex, Nation* nation,
                                        bool force)
{
    if (definition == nullptr || (!force && definition != m_CurrentEvent))
        return;
    const EventStage* stage = definition->GetStage(optionIndex);
    const int32_t today = Today();
    RunningEvent* running = RunningEvent::New();
    running->definition = definition;
    // An index without a stage is recorded as -1. The event still counts as answered and stops
    // blocking the queue.
    running->optionIndex = stage != nullptr ? optionIndex : -1;
    running->nation = nation;
    // Delay and duration count as at least one day each. On day 10 a stage with 0 and 0 takes
    // effect on day 11 and ends on day 12; one with 5 and 30 takes effect on day 15 and ends on
    // day 45.
    running->effectDay = EventManagerDayAfter(today, std::max(1, stage != nullptr ? stage->GetDelayDays() : 0));
    running->endDay =
        EventManagerDayAfter(running->effectDay, std::max(1, stage != nullptr ? stage->GetDurationDays() : 0));
    running->applied = false;
    // The record keeps its own reference, because the definition's targets may be replaced before
    // the effect day. They are put back before the option is applied or ended.
    running->targets = definition->targets;
    if (stage != nullptr)
    {
        running->twoNations = stage->twoSided;
        running->firstNation = stage->firstNation;
        running->secondNation = stage->secondNation;
    }
    m_RunningEvents.push_back(running);
    // Another nation's event resolved at once leaves the one that waits for the player's answer.
    if (definition == m_CurrentEvent)
    {
        m_CurrentEvent = nullptr;
        m_CurrentNation = nullptr;
    }
}

// Either callback is enough to count as having a player who answers; with both null, option 0 is
// taken in the player's place.
bool ScenarioEventManager::HasAnswerScreens()
{
    return PopupScreens::Hooks.showMessage != nullptr || Screens.showEvent != nullptr;
}

void ScenarioEventManager::AnswerStalledEvent(int32_t today)
{
    // With the screens up the player answers the event's popup instead.
    if (HasAnswerScreens())
        return;
    // The event has until the end of the day it was shown: shown on day 10, it is answered with
    // option 0 from day 11 on.
    if (m_CurrentEvent != nullptr && today > m_CurrentShownDay)
        ChooseOption(m_CurrentEvent, 0, m_CurrentNation, true);
}

// Drops what the nation has running, delayed, queued or on screen. Only the record's own nation is
// compared, so events in which it is merely a target or the second nation remain.
void ScenarioEventManager::ForgetNation(const Nation* nation)
{
    if (nation == nullptr)
        return;
    for (size_t i = m_RunningEvents.size(); i-- > 0;)
    {
        RunningEvent* running = m_RunningEvents[i];
        if (running == nullptr || running->nation != nation)
            continue;
        // An option that still waits for its effect day has nothing to end and is simply removed.
        // For an applied one the record's targets are put back first, since several records can
        // share one definition.
        if (running->applied && running->definition != nullptr)
        {
            running->definition->targets = running->targets;
            ScenarioEventDefinition::EndOption(running->actionStates);
        }
        m_RunningEvents.erase(m_RunningEvents.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Null entries are cleared from both lists along the way.
    for (GameList<PendingEventStart*>* starts : {&m_PendingStarts, &m_StartQueue})
        starts->erase(std::remove_if(starts->begin(), starts->end(),
                                     [nation](const PendingEventStart* start)
                                     { return start == nullptr || start->nation == nation; }),
                      starts->end());
    // The event is dropped without an answer, so no RunningEvent comes of it and the queue can
    // move on.
    if (m_CurrentNation == nation)
    {
        m_CurrentEvent = nullptr;
        m_CurrentNation = nullptr;
    }
}

// Each record is applied once, then runs its daily actions, then ends. With effect day 15 and end
// day 45 it is applied on 15, acts daily on 16 to 44 and ends on 45; with days 11 and 12 there are
// no daily actions at all.
void ScenarioEventManager::ProcessRunningEvents(int32_t day)
{
    // The index moves only when the record stays, because an erase brings the next one to the same
    // place. The size is read anew on each pass, so records added by an option are visited in the
    // same call.
    for (size_t i = 0; i < m_RunningEvents.size();)
    {
        RunningEvent* running = m_RunningEvents[i];
        ScenarioEventDefinition* definition = running != nullptr ? running->definition : nullptr;
        if (definition == nullptr)
        {
            m_RunningEvents.erase(m_RunningEvents.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!running->applied)
        {
            // At or after the effect day: a loaded record whose effect day lies before today takes
            // effect now instead of waiting for a day that never comes again.
            if (day >= running->effectDay)
            {
                definition->targets = running->targets;
                definition->ApplyOption(running->optionIndex, running->nation, running->actionStates, false, 0, false);
                running->applied = true;
            }
            // Nothing more happens to a record on the day it is applied. One whose end day has
            // passed as well is applied now and ended on the next call.
            ++i;
            continue;
        }
        // At or after the end day: a record whose end day passed unmet (a loaded one) ends now instead
        // of running its daily actions for ever.
        if (day >= running->endDay)
        {
            definition->targets = running->targets;
            ScenarioEventDefinition::EndOption(running->actionStates);
            m_RunningEvents.erase(m_RunningEvents.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ScenarioEventDefinition::ApplyDailyActions(running->actionStates);
        ++i;
    }
}

// ---- The day ----

void ScenarioEventManager::ProcessDay()
{
    // Comes before all the day's rolls and starts, so the searches for pool B that span frames do
    // not reach into the new day.
    FinishPoolBSearches();
    const int32_t day = Today();
    if (!VantoEngine::IsAlive(scenarioDriver))
        Checked::RaiseNullReference("the scenario event driver");
    scenarioDriver->ProcessDay();
    // Delayed starts come before the queue, so one that is due can still be shown today. The queue
    // comes before the running events, so a choice made today is already recorded, though its
    // effect day is tomorrow at the earliest.
    AdvancePendingStarts();
    ShowNextQueued();
    ProcessRunningEvents(day);
    // Period 0 means no roll, and the test also prevents a division by zero. With period 7 the
    // roll comes on days 0, 7, 14 and so on. The pool is counted down on the other days only, not
    // on a roll day whose chance failed.
    if (poolCPeriod != 0 && day % poolCPeriod == 0)
    {
        // A chance of 25 passes for draws 0 to 24, and a chance of 0 never passes. The number is
        // drawn even when the pool is empty.
        if (VantoEngine::Random::Range(0, 100) < poolCChance)
            StartRandomFromPool(m_PoolC);
    }
    else
    {
        CountDownPool(m_PoolC);
    }
    // The chain events run only under the debug options' chain flag, and not while the registry is
    // suspended.
    if (DebugOptions::HasFlag(DebugOptions::kChainEvents) && !EventChainRegistry::IsSuspended())
        RunChainEvents(day);
    // Here period 0 means every day, unlike pool C, and day 0 is always left out. Pools A and B
    // are counted down only on these days, before the roll: with period 10 on days 10, 20 and so
    // on.
    if (day != 0 && (poolPeriod == 0 || day % poolPeriod == 0))
    {
        CountDownPool(m_PoolA);
        CountDownPool(m_PoolB);
        if (VantoEngine::Random::Range(0, 100) < poolChance)
            StartFromPoolA();
    }
    if (markerManager != nullptr)
        markerManager->OnNewDay();
}

// ---- Before elections ----

ScenarioEventTable* ScenarioEventManager::TableOfKind(int32_t kind) const
{
    // Any other kind, such as the -1 TriggerBeforeElections passes for a nation without a stage,
    // has no table.
    switch (kind)
    {
    case 0:
        return beforeElectionsTable0;
    case 1:
        return beforeElectionsTable1;
    case 2:
        return beforeElectionsTable2;
    default:
        return nullptr;
    }
}

void ScenarioEventManager::TriggerBeforeElections(Nation* nation)
{
    if (nation == nullptr)
        return;
    const NationStage* stage = nation->GetIndexedRecord();
    // The category of the nation's stage selects the table. A nation without a stage, or a
    // category whose table is not set, triggers nothing.
    ScenarioEventTable* table = TableOfKind(stage != nullptr ? stage->category : -1);
    if (VantoEngine::IsAlive(table))
        table->Trigger(*this, nation, beforeElectionsEventCount);
}

// ---- State hash ----

void ScenarioEventManager::AddToStateHash(StateHash& hash) const
{
    // The size goes in before the entries, so an event that moves from the end of one list to the
    // start of the next still changes the input. Entries are read without a null test, which holds
    // for the pools because RegisterEvents skips nulls.
    const auto addDefinitions = [&hash](const GameList<ScenarioEventDefinition*>& list)
    {
        hash.AddInt(static_cast<int64_t>(list.size()));
        for (const ScenarioEventDefinition* definition : list)
        {
            hash.AddText(definition->eventKey);
            hash.AddInt(definition->nextDay);
            hash.AddBool(definition->used);
        }
    };
    // The order of the lists and of their fields is part of the result: two states can be compared
    // only if both were hashed in the same order.
    addDefinitions(m_PoolA);
    addDefinitions(m_PoolB);
    addDefinitions(m_PoolC);
    addDefinitions(m_DirectChainEvents);
    addDefinitions(m_RandomChainEvents);
    if (const EventChainRegistry* chains = EventChainRegistry::GetInstance())
        chains->AddToStateHash(hash);
    const auto addStarts = [&hash](const GameList<PendingEventStart*>& list)
    {
        hash.AddInt(static_cast<int64_t>(list.size()));
        for (const PendingEventStart* start : list)
        {
            hash.AddText(start->definition != nullptr ? start->definition->eventKey : nullptr);
            // The nation's index is used because a pointer differs from run to run; a missing or
            // destroyed nation counts as -1.
            hash.AddInt(VantoEngine::IsAlive(start->nation) ? start->nation->GetIndex() : -1);
            hash.AddInt(start->delay);
        }
    };
    addStarts(m_StartQueue);
    addStarts(m_PendingStarts);
    hash.AddInt(static_cast<int64_t>(m_RunningEvents.size()));
    for (const RunningEvent* running : m_RunningEvents)
    {
        hash.AddText(running->definition != nullptr ? running->definition->eventKey : nullptr);
        hash.AddInt(running->optionIndex);
        hash.AddInt(running->effectDay);
        hash.AddInt(running->endDay);
        hash.AddBool(running->applied);
        hash.AddInt(VantoEngine::IsAlive(running->nation) ? running->nation->GetIndex() : -1);
        // Only the number of action states enters the hash here, not their content.
        hash.AddInt(running->actionStates != nullptr ? running->actionStates->Count() : 0);
    }
    // The searches still spanning frames (a finished one changes nothing more).
    for (const PoolBSearch* search : m_Searches)
    {
        if (search->finished)
            continue;
        hash.AddInt(static_cast<int64_t>(search->copy.size()));
        hash.AddInt(search->index);
        hash.AddBool(search->drawn);
        // The entry counts only once it is drawn; before that a null text stands in its place.
        hash.AddText(search->drawn && search->entry != nullptr ? search->entry->eventKey : nullptr);
    }
    if (markerManager != nullptr)
        markerManager->AddToStateHash(hash);
}

SCRIPTRT_CLASS(PoolBSearch, "Game.dll", "Game", "PoolBSearch", scriptrt::ManagedObject) {}

// The strings are the names the script runtime knows the fields by, so a renamed C++ member must
// keep its string. The pools, the queue and the running events are not listed.
SCRIPTRT_CLASS(ScenarioEventManager, "Game.dll", "Game", "ScenarioEventManager", VantoEngine::NovaBehaviour)
{
    c.AddField("ownEvents", &ScenarioEventManager::ownEvents);
    c.AddField("additionalEventPrefabs", &ScenarioEventManager::additionalEventPrefabs);
    c.AddField("poolChance", &ScenarioEventManager::poolChance);
    c.AddField("poolPeriod", &ScenarioEventManager::poolPeriod);
    c.AddField("poolBBatchSize", &ScenarioEventManager::poolBBatchSize);
    c.AddField("sharedTextKey1", &ScenarioEventManager::sharedTextKey1);
    c.AddField("sharedTextKey2", &ScenarioEventManager::sharedTextKey2);
    c.AddField("scenarioDriver", &ScenarioEventManager::scenarioDriver);
    c.AddField("poolCChance", &ScenarioEventManager::poolCChance);
    c.AddField("poolCPeriod", &ScenarioEventManager::poolCPeriod);
    c.AddField("daysBeforeElections", &ScenarioEventManager::daysBeforeElections);
    c.AddField("beforeElectionsDelayStep", &ScenarioEventManager::beforeElectionsDelayStep);
    c.AddField("beforeElectionsEventCount", &ScenarioEventManager::beforeElectionsEventCount);
    c.AddField("beforeElectionsTable0", &ScenarioEventManager::beforeElectionsTable0);
    c.AddField("beforeElectionsTable1", &ScenarioEventManager::beforeElectionsTable1);
    c.AddField("beforeElectionsTable2", &ScenarioEventManager::beforeElectionsTable2);
    c.AddField("debugFlag", &ScenarioEventManager::debugFlag);
    c.AddField("markerManager", &ScenarioEventManager::markerManager);
    // Only these two methods are registered by name; Initialize and ProcessDay are not.
    c.AddMethod<&ScenarioEventManager::Awake>("Awake");
    c.AddMethod<&ScenarioEventManager::OnDestroy>("OnDestroy");
}
} // namespace Game

// The event manager's random starts: the three pools with their per-definition countdowns, the pool B
// search that spans frames, and the chain events.

#include <algorithm>

#include "Game/Diplomacy/Events/EventChainRegistry.h"
#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Base/Checked.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
// Lowers each running countdown by one and stops at zero, the value at which a definition may be
// tried again. A definition at 2 goes to 1, then 0, and stays there.
void ScenarioEventManager::CountDownPool(GameList<ScenarioEventDefinition*>& list)
{
    for (ScenarioEventDefinition* definition : list)
        if (definition != nullptr && definition->nextDay > 0)
            --definition->nextDay;
}

// Makes one attempt to start a definition. A failed attempt can still change it: the countdown
// restarts before CanStartNow is asked, and AddCooldown has already run when LacksTargets turns
// the event away. A started one-shot is removed from the list passed in, so callers must expect it
// to shrink.
void ScenarioEventManager::TryStartPoolEvent(ScenarioEventDefinition* definition,
                                             GameList<ScenarioEventDefinition*>& list, bool& started)
{
    started = false;
    if (definition == nullptr || definition->excludedFromRandomPools || definition->nextDay > 0)
        return;
    // Every attempt restarts the countdown, also one that then fails.
    definition->nextDay = definition->repeatInterval;
    if (!CanStartNow(definition))
        return;
    definition->AddCooldown();
    definition->FindTargets(definition->nation);
    if (definition->LacksTargets())
        return;
    // The queue gets a clone, so the pool's definition stays behind as the template for later
    // starts.
    ScenarioEventDefinition* clone = definition->Clone();
    Enqueue(PendingEventStart::New(clone->nation, clone, 0, clone->targets));
    if (definition->oneShot)
        RemoveFrom(list, definition);
    started = true;
}

// Makes at most as many tries as the list had entries on entry. The upper bound of the draw falls
// by one each time: with three entries the bounds are 3, 2 and 1, so the last try takes the first
// entry. Returns the list's own definition, not the clone that was queued, or null when nothing
// started.
ScenarioEventDefinition* ScenarioEventManager::StartRandomFromPool(GameList<ScenarioEventDefinition*>& list)
{
    const int32_t n = static_cast<int32_t>(list.size());
    for (int32_t k = 0; k < n && !list.empty(); ++k)
    {
        const int32_t drawn = VantoEngine::Random::Range(0, n - k);
        // A one-shot start shortens the list: a draw past its end tries nothing.
        if (drawn >= static_cast<int32_t>(list.size()))
            continue;
        ScenarioEventDefinition* definition = list[static_cast<size_t>(drawn)];
        bool started = false;
        TryStartPoolEvent(definition, list, started);
        if (started)
            return definition;
    }
    return nullptr;
}

// Tries pool A from its last entry to its first and starts at most one event, so order and not
// chance decides here. Pool B gets a search only when nothing in pool A started.
void ScenarioEventManager::StartFromPoolA()
{
    for (int32_t i = static_cast<int32_t>(m_PoolA.size()) - 1; i >= 0; --i)
    {
        ScenarioEventDefinition* definition = m_PoolA[static_cast<size_t>(i)];
        if (definition == nullptr || definition->excludedFromRandomPools || definition->nextDay > 0)
            continue;
        definition->nextDay = definition->repeatInterval;
        if (!CanStartNow(definition))
            continue;
        definition->AddCooldown();
        definition->FindTargets(definition->nation);
        if (definition->LacksTargets())
            continue;
        ScenarioEventDefinition* clone = definition->Clone();
        Enqueue(PendingEventStart::New(clone->nation, clone, 0, clone->targets));
        if (definition->oneShot)
            m_PoolA.erase(m_PoolA.begin() + i);
        return;
    }
    ResumePoolBSearch(CreatePoolBSearch());
}

void ScenarioEventManager::ResumePoolBSearch(PoolBSearch* search)
{
    // Listed before the coroutine starts, so that FinishPoolBSearches finds the search whether or
    // not a coroutine drives it.
    m_Searches.push_back(search);
    // The frames between the attempts exist only while the component runs in a scene; the next day
    // finishes whatever is left either way.
    if (VantoEngine::IsAlive(this) && get_isActiveAndEnabled())
        StartCoroutine(RunPoolBSearch(search).Get());
}

PoolBSearch* ScenarioEventManager::CreatePoolBSearch()
{
    auto* search = static_cast<PoolBSearch*>(scriptrt::ObjectNew(PoolBSearch::StaticClass()));
    // The copy sets how many attempts the search has and how far its draws reach: with 8 entries
    // the index runs from 7 down to 0. An empty pool gives index -1 and a search that is finished
    // from the start.
    search->copy = m_PoolB;
    search->index = static_cast<int32_t>(search->copy.size()) - 1;
    search->finished = search->index < 0;
    return search;
}

// Moves a search on and returns whether there is more to do. An attempt has two halves, the draw
// and the try, and drawn records which comes next; with honourYields the step may stop between
// them. Without it, each call finishes the search or lowers index by one, so a loop over it ends.
bool ScenarioEventManager::StepPoolBSearch(PoolBSearch& search, bool honourYields)
{
    if (search.finished || search.index < 0)
    {
        search.finished = true;
        return false;
    }
    const int32_t i = search.index;
    if (!search.drawn)
    {
        if (m_PoolB.empty())
        {
            search.index = i - 1;
            search.finished = search.index < 0;
            return !search.finished;
        }
        const int32_t drawn = VantoEngine::Random::Range(0, static_cast<int32_t>(search.copy.size()));
        // Pool B is read afresh: entries may have left it since the search began (a draw past its end
        // tries nothing).
        search.entry = drawn < static_cast<int32_t>(m_PoolB.size()) ? m_PoolB[static_cast<size_t>(drawn)] : nullptr;
        search.drawn = true;
        // Testing for zero first keeps the remainder from dividing by zero and makes each attempt
        // wait. With a batch size of 5 and a start at index 12, the waits fall at 10, 5 and 0.
        if (honourYields && (poolBBatchSize == 0 || i % poolBBatchSize == 0))
        {
            search.waiting = true;
            return true;
        }
    }
    search.drawn = false;
    search.waiting = false;
    bool started = false;
    TryStartPoolEvent(search.entry, m_PoolB, started);
    search.entry = nullptr;
    if (started)
    {
        search.finished = true;
        return false;
    }
    search.copy.erase(search.copy.begin() + i);
    search.index = i - 1;
    search.finished = search.index < 0;
    return !search.finished;
}

// FinishPoolBSearches may end the same search during a wait; the step after the wait then sees
// finished and returns false, which ends the coroutine without another attempt.
scriptrt::Enumerator ScenarioEventManager::RunPoolBSearch(PoolBSearch* search)
{
    // A search drawn and waiting (also one a load resumes) waits for the end of the frame first.
    while (!search->finished)
    {
        if (search->waiting)
            co_yield VantoEngine::WaitForEndOfFrame::New();
        if (!StepPoolBSearch(*search, true))
            break;
    }
}

void ScenarioEventManager::FinishPoolBSearches()
{
    // A search that waits for a frame has its wait behind it: the attempt runs now.
    for (size_t s = 0; s < m_Searches.size(); ++s)
    {
        PoolBSearch* search = m_Searches[s];
        while (StepPoolBSearch(*search, false))
        {
        }
    }
    m_Searches.clear();
}

// Direct chain events are handled on each call, random ones only on multiples of the period: days
// 10, 20 and 30 for a period of 10. With a chance of 30 and a bonus of 10, a roll below 40 passes.
void ScenarioEventManager::RunChainEvents(int32_t day)
{
    ProcessChainEvents();
    EventChainRegistry* registry = EventChainRegistry::GetInstance();
    if (registry == nullptr || registry->period == 0 || day % registry->period != 0)
        return;
    if (VantoEngine::Random::Range(0, 100) < registry->GetChanceFromCurve() + registry->bonus)
    {
        GameList<ScenarioEventDefinition*> allowed;
        for (ScenarioEventDefinition* definition : m_RandomChainEvents)
            if (registry->AllowsRandomEvent(definition))
                allowed.push_back(definition);
        ScenarioEventDefinition* started = StartRandomFromPool(allowed);
        // StartRandomFromPool took a one-shot out of the temporary allowed list only, so it has to
        // leave the lasting list here.
        if (started != nullptr && started->oneShot)
            RemoveFrom(m_RandomChainEvents, started);
        registry->missCounter = 0;
    }
    else
    {
        CountDownPool(m_RandomChainEvents);
        ++registry->missCounter;
    }
}

void ScenarioEventManager::ProcessChainEvents()
{
    EventChainRegistry* registry = EventChainRegistry::GetInstance();
    // Runs backwards, because an erase at i moves only entries already visited. Entries that are
    // skipped or fail to start stay listed and are looked at again on the next call.
    for (int32_t i = static_cast<int32_t>(m_DirectChainEvents.size()) - 1; i >= 0; --i)
    {
        ScenarioEventDefinition* definition = m_DirectChainEvents[static_cast<size_t>(i)];
        if (definition == nullptr || definition->excludedFromRandomPools || !definition->CheckConditions(nullptr))
            continue;
        if (registry != nullptr &&
            EventChainRegistry::GetChainState(registry->FindChain(definition->chainKey)) == EventChainEntry::kPast)
            continue;
        if (definition->chainStartDelay >= 1)
            QueueEvent(definition, definition->chainStartDelay);
        else if (!StartChainEventForPlayer(definition))
            continue;
        if (registry != nullptr)
            registry->missCounter = 0;
        m_DirectChainEvents.erase(m_DirectChainEvents.begin() + i);
    }
}

void ScenarioEventManager::AddChainEvent(ScenarioEventDefinition* definition)
{
    if (definition == nullptr)
        return;
    definition->LoadTexts();
    m_DirectChainEvents.push_back(definition);
    (void)RegisterDefinition(definition);
}

void ScenarioEventManager::AddRandomChainEvent(ScenarioEventDefinition* definition)
{
    if (definition == nullptr)
        return;
    definition->LoadTexts();
    m_RandomChainEvents.push_back(definition);
    (void)RegisterDefinition(definition);
}

void ScenarioEventManager::AddChainEvents(scriptrt::List<ScenarioEventDefinition*>* definitions)
{
    for (int32_t i = 0; definitions != nullptr && i < definitions->Count(); ++i)
        AddChainEvent((*definitions)[i]);
}

void ScenarioEventManager::AddRandomChainEvents(scriptrt::List<ScenarioEventDefinition*>* definitions)
{
    for (int32_t i = 0; definitions != nullptr && i < definitions->Count(); ++i)
        AddRandomChainEvent((*definitions)[i]);
}

void ScenarioEventManager::ClearChainEvents()
{
    m_DirectChainEvents.clear();
    m_RandomChainEvents.clear();
    m_ParameterEventKeys.clear();
    m_ParameterHooks.clear();
}

// Puts a definition back with no countdown left. In pool A it lands at the back, where
// StartFromPoolA looks first; in pool B a search already under way can draw it, as draws read the
// live pool.
void ScenarioEventManager::ReturnToRandomPool(ScenarioEventDefinition* definition)
{
    if (definition == nullptr)
        return;
    definition->nextDay = 0;
    (definition->poolBMember ? m_PoolB : m_PoolA).push_back(definition);
}
} // namespace Game

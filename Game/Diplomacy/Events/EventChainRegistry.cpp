/*
 * Sorts the scenario's event chains into the event manager's direct and random lists, and answers
 * questions about them by key and state. Awake publishes the instance, and Start hands the chains
 * over if a live event manager exists. AllowsRandomEvent finds the chain of a definition and
 * judges by that chain's state, while GetChanceFromCurve turns the miss counter into a chance.
 */
#include "Game/Diplomacy/Events/EventChainRegistry.h"

#include <algorithm>

#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/StateHash.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
EventChainEntry* EventChainEntry::New(const char* key, int32_t state)
{
    auto* entry = static_cast<EventChainEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->key = scriptrt::StringNew(key);
    entry->state = state;
    entry->followUps = scriptrt::List<ScenarioEventDefinition*>::New();
    return entry;
}

bool EventChainEntry::HoldsFollowUp(const ScenarioEventDefinition* definition) const
{
    // Compares by pointer, so another definition object with the same event key does not count. A
    // null list holds nothing.
    for (int32_t i = 0; followUps != nullptr && i < followUps->Count(); ++i)
        if ((*followUps)[i] == definition)
            return true;
    return false;
}

void EventChainRegistry::Awake()
{
    // A list that is already there is kept; an empty one is made just for null.
    if (chains == nullptr)
        chains = scriptrt::List<EventChainEntry*>::New();
    s_Instance = this;
}

void EventChainRegistry::OnDestroy()
{
    // If another registry has woken since and taken the place, it stays the instance.
    if (s_Instance == this)
        s_Instance = nullptr;
}

void EventChainRegistry::Start()
{
    if (ScenarioEventManager* manager = ScenarioEventManager::GetCurrent(); VantoEngine::IsAlive(manager))
        SetUp(*manager);
}

EventChainRegistry* EventChainRegistry::GetInstance()
{
    return VantoEngine::IsAlive(s_Instance) ? s_Instance : nullptr;
}

void EventChainRegistry::SetUp(ScenarioEventManager& manager)
{
    // Clearing first keeps a second SetUp from adding the same events twice.
    manager.ClearChainEvents();
    for (int32_t i = 0; chains != nullptr && i < chains->Count(); ++i)
    {
        const EventChainEntry* entry = (*chains)[i];
        if (entry == nullptr)
            continue;
        if (entry->random)
        {
            manager.AddRandomChainEvent(entry->ownDefinition);
            manager.AddRandomChainEvents(entry->followUps);
        }
        else
        {
            manager.AddChainEvent(entry->ownDefinition);
            manager.AddChainEvents(entry->followUps);
        }
    }
}

EventChainEntry* EventChainRegistry::FindChain(const scriptrt::String* key) const
{
    // With duplicate keys the first entry wins.
    for (int32_t i = 0; chains != nullptr && i < chains->Count(); ++i)
        if (EventChainEntry* entry = (*chains)[i]; entry != nullptr && scriptrt::StringEquals(entry->key, key))
            return entry;
    return nullptr;
}

bool EventChainRegistry::HasActiveChain() const
{
    for (int32_t i = 0; chains != nullptr && i < chains->Count(); ++i)
        if ((*chains)[i] != nullptr && GetChainState((*chains)[i]) == EventChainEntry::kRunning)
            return true;
    return false;
}

int32_t EventChainRegistry::GetChanceFromCurve() const
{
    if (chanceCurve == nullptr)
        return 0;
    // With 3 misses and a curve value of 12.9 there, the result is 12. The bonus is not added
    // here.
    return SaturatingTruncToInt32(chanceCurve->Evaluate(static_cast<float>(missCounter)));
}

bool EventChainRegistry::AllowsRandomEvent(const ScenarioEventDefinition* definition) const
{
    if (definition == nullptr)
        return false;
    const EventChainEntry* chain = FindChain(definition->chainKey);
    if (chain == nullptr)
        return HasActiveChain();
    switch (GetChainState(chain))
    {
    case EventChainEntry::kRunning:
        return true;
    case EventChainEntry::kNotBegun:
        // Matched by event key here, whereas the follow-ups below are matched by object. A chain
        // without an own definition lets nothing start it.
        return chain->ownDefinition != nullptr &&
               scriptrt::StringEquals(chain->ownDefinition->eventKey, definition->eventKey);
    // The chain's own event is refused in this state unless it is also listed as a follow-up.
    case EventChainEntry::kPast:
        return chain->HoldsFollowUp(definition);
    // A state outside 0 to 2, such as 3, lets nothing through.
    default:
        return false;
    }
}

void EventChainRegistry::AddToStateHash(StateHash& hash) const
{
    // Of the registry's fields the miss counter alone enters the hash; the chains and their states
    // do not.
    hash.AddInt(missCounter);
}

SCRIPTRT_CLASS(EventChainEntry, "Game.dll", "Game", "EventChainEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &EventChainEntry::key);
    c.AddField("random", &EventChainEntry::random);
    c.AddField("ownDefinition", &EventChainEntry::ownDefinition);
    c.AddField("followUps", &EventChainEntry::followUps);
    c.AddField("state", &EventChainEntry::state);
}
SCRIPTRT_CLASS(EventChainRegistry, "Game.dll", "Game", "EventChainRegistry", VantoEngine::NovaBehaviour)
{
    c.AddField("period", &EventChainRegistry::period);
    c.AddField("bonus", &EventChainRegistry::bonus);
    c.AddField("chanceCurve", &EventChainRegistry::chanceCurve);
    c.AddField("missCounter", &EventChainRegistry::missCounter);
    c.AddField("chains", &EventChainRegistry::chains);
    c.AddMethod<&EventChainRegistry::Awake>("Awake");
    c.AddMethod<&EventChainRegistry::OnDestroy>("OnDestroy");
    c.AddMethod<&EventChainRegistry::Start>("Start");
}
} // namespace Game

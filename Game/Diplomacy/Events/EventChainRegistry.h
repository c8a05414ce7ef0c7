#pragma once

// The scenario's event chains: designer entries, each a key, a state (0 not begun, 1 running, 2 past
// its start), an own definition and follow-up definitions, and whether its events start by chance or as
// soon as their conditions hold. Set up, it hands the event manager its direct and random chain events;
// the manager's chain step asks it which random chain events are allowed, rolls against its chance
// curve over the misses since the last chain start, and resets the misses on a start. The states are
// designer data that the registry keeps: nothing in the game moves them. One per scene.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class AnimationCurve;
}

namespace Game
{
class ScenarioEventDefinition;
class ScenarioEventManager;
class StateHash;

class EventChainEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EventChainEntry)
public:
    static constexpr int32_t kNotBegun = 0;
    static constexpr int32_t kRunning = 1;
    static constexpr int32_t kPast = 2;

    static EventChainEntry* New(const char* key, int32_t state);

    scriptrt::String* key = nullptr;
    // Its events start by chance on the registry's period; clear, as soon as their conditions hold.
    bool random = false;
    ScenarioEventDefinition* ownDefinition = nullptr;
    scriptrt::List<ScenarioEventDefinition*>* followUps = nullptr;
    int32_t state = kNotBegun;

    bool HoldsFollowUp(const ScenarioEventDefinition* definition) const;
};

class EventChainRegistry : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(EventChainRegistry)
public:
    int32_t period = 0; // days between random chain rolls; 0 never
    int32_t bonus = 0;  // percent added to the curve's chance
    VantoEngine::AnimationCurve* chanceCurve = nullptr;
    int32_t missCounter = 0;
    scriptrt::List<EventChainEntry*>* chains = nullptr;

    void Awake();
    void OnDestroy();
    // Feeds the session's event manager.
    void Start();

    // The registry of the scene (null before one wakes or after it goes).
    static EventChainRegistry* GetInstance();
    // While set, the event manager skips its chain step.
    static bool IsSuspended() { return s_Suspended; }
    static void SetSuspended(bool value) { s_Suspended = value; }

    // The manager's chain lists cleared and filled: each entry's own definition and follow-ups, into the
    // random list for a random entry, else into the direct list.
    void SetUp(ScenarioEventManager& manager);

    EventChainEntry* FindChain(const scriptrt::String* key) const;
    static int32_t GetChainState(const EventChainEntry* entry) { return entry != nullptr ? entry->state : 0; }
    bool HasActiveChain() const;
    // The curve at the miss counter, truncated toward zero (0 without a curve).
    int32_t GetChanceFromCurve() const;
    // A random chain event may start: its chain running, not begun with it as the chain's own event, or
    // past with it among the follow-ups; a definition of no chain only while some chain runs.
    bool AllowsRandomEvent(const ScenarioEventDefinition* definition) const;

    void AddToStateHash(StateHash& hash) const;

private:
    static inline EventChainRegistry* s_Instance = nullptr;
    static inline bool s_Suspended = false;
};
} // namespace Game

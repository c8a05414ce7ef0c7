#pragma once

// The scenario's own part of the event manager: a component that a scenario sets on its manager, with
// an event-manager prefab whose events are registered but kept out of the random pools, and a daily roll
// of its own that the manager runs first every day. The sample scenario's roll does nothing.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class ScenarioEventManager;

class ScenarioEventDriver : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScenarioEventDriver)
public:
    ScenarioEventManager* eventManagerPrefab = nullptr; // optional
    // Days the manager has run the driver's step (read by tests and the state hash).
    int32_t processedDays = 0;

    ScenarioEventManager* GetEventManagerPrefab() const { return eventManagerPrefab; }
    void ProcessDay();
};
} // namespace Game

#pragma once

// The before-elections events of one kind of nation: a list of definitions, each with the chance that
// a roll starts it. The event manager holds three tables (kinds 0, 1, 2 of the nation's stage) and rolls
// one when a nation comes close to its election. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class Nation;
class ScenarioEventDefinition;
class ScenarioEventManager;

class ScenarioEventTableEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScenarioEventTableEntry)
public:
    // A new empty definition, probability 0.
    static ScenarioEventTableEntry* New();

    float probability = 0.0f; // 0 to 1; a draw equal to it passes
    ScenarioEventDefinition* definition = nullptr;

    float GetProbability() const { return probability; }
    void SetProbability(float value) { probability = value; }
    ScenarioEventDefinition* GetDefinition() const { return definition; }
};

class ScenarioEventTable : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScenarioEventTable)
public:
    scriptrt::List<ScenarioEventTableEntry*>* entries = nullptr;

    void Awake();
    // The player's nation gets at most `maximum` events, the n-th (from 0) queued n delay steps later;
    // a computer nation gets every passing event resolved at once with its first stage.
    void Trigger(ScenarioEventManager& manager, Nation* nation, int32_t maximum);
    void LoadTexts();
    static bool IsPlayerNation(const Nation* nation);
};
} // namespace Game

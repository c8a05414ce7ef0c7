#pragma once

// The session's goal manager: at the start of a new game it makes the player's current goal set (the
// player's definition's) under itself and begins it; it holds that set while the game runs. Scenarios
// without goals have no manager, or a manager without a set, and the scenario's ending decides alone.
// The set's state travels in save record 8 after the objectives: a load hands it over before the start
// of play, which restores the set from it. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class ObjectiveState;
class ScenarioGoals;
class WorldRegistry;

class GoalManager : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(GoalManager)
public:
    // The start of play: the player's current goal set instantiated (none for a player whose definition
    // names no set), begun for a new game and restored for a loaded one.
    void StartPlay(bool loaded);
    ScenarioGoals* GetActiveGoals() const;
    // The active set out of the clock's group at once (the session replaces the manager).
    void LeaveClock();
    // Engine message: this manager fills and takes back the set's part of record 8.
    void Awake();
    // The saved set the next StartPlay(true) restores; dropped there.
    void KeepSavedSet(const ObjectiveState* saved) { savedSet = saved; }

    // Record 8's set hooks: the running session's player set, and the loaded one kept for its start.
    static void FillSavedSet(ObjectiveState& state);
    static void KeepLoadedSet(const ObjectiveState& state, const WorldRegistry* registry);

private:
    ScenarioGoals* activeGoals = nullptr;
    const ObjectiveState* savedSet = nullptr;
};
} // namespace Game

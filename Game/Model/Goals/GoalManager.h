#pragma once

// The session's goal manager: at the start of a new game it makes the player's current goal set (the
// player's definition's) under itself and begins it; it holds that set while the game runs. Scenarios
// without goals have no manager, or a manager without a set, and the scenario's ending decides alone.
// Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class ScenarioGoals;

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

private:
    ScenarioGoals* activeGoals = nullptr;
};
} // namespace Game

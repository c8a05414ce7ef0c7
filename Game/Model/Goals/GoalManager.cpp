/*
 * Runs the goal set of the player's nation during a session and carries its state through saving
 * and loading. Saves and loads come in through two static hooks, which find the manager by way of
 * the current session. A loaded state waits in savedSet until StartPlay takes it, copies the set
 * the nation's definition names, and begins or restores the copy. Until then, saving again writes
 * the waiting state back out.
 */
#include "Game/Model/Goals/GoalManager.h"

#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Goals/ScenarioGoals.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Objectives/ObjectiveState.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Gives null without a session and also for a manager that has been destroyed, so callers need
// only a null check.
GoalManager* GoalManagerOfSession()
{
    const GameSession* session = GameSession::GetCurrent();
    GoalManager* manager = session != nullptr ? session->GetGoals() : nullptr;
    return VantoEngine::IsAlive(manager) ? manager : nullptr;
}
} // namespace

void GoalManager::Awake()
{
    ObjectiveSetHooks::Hooks = {&GoalManager::FillSavedSet, &GoalManager::KeepLoadedSet};
}

void GoalManager::FillSavedSet(ObjectiveState& state)
{
    // Cleared first, so that a save with neither active goals nor a waiting state says it has no
    // set.
    state.hasSet = false;
    const GoalManager* manager = GoalManagerOfSession();
    const ScenarioGoals* goals = manager != nullptr ? manager->GetActiveGoals() : nullptr;
    const Nation* player =
        GameSession::GetCurrent() != nullptr ? GameSession::GetCurrent()->GetPlayerNation() : nullptr;
    if (goals != nullptr && Nation::IsAlive(player))
        goals->SaveState(state, player->GetIndex());
    // Loaded, and saved again before its start of play: the loaded goals as they came.
    else if (manager != nullptr && manager->savedSet != nullptr)
    {
        // Only the fields of the goal set are copied; everything else in the state stays as the
        // caller filled it.
        const ObjectiveState& kept = *manager->savedSet;
        state.hasSet = kept.hasSet;
        state.playerNationIndex = kept.playerNationIndex;
        state.setName = kept.setName;
        state.setFlag = kept.setFlag;
        state.setEntriesA = kept.setEntriesA;
        state.setEntriesB = kept.setEntriesB;
    }
}

void GoalManager::KeepLoadedSet(const ObjectiveState& state, const WorldRegistry*)
{
    if (GoalManager* manager = GoalManagerOfSession())
        manager->KeepSavedSet(&state);
}

void GoalManager::StartPlay(bool loaded)
{
    // Taken before savedSet is cleared on the next line. The waiting state serves one start at
    // most, and a new game drops it unused.
    const ObjectiveState* saved = loaded ? savedSet : nullptr;
    savedSet = nullptr;
    if (VantoEngine::IsAlive(activeGoals))
        VantoEngine::Object::Destroy(activeGoals->get_gameObject());
    // Must happen before the early returns below, so that a player without a goal set is left with
    // no active goals.
    activeGoals = nullptr;
    const GameSession* session = GameSession::GetCurrent();
    const Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    NationDefinition* definition = Nation::IsAlive(player) ? player->GetDefinition() : nullptr;
    // A loaded game plays on with the set it was saved with, whichever the definition names now: the
    // choice made before play lives in the definition only, which a new start takes from the scenario.
    if (saved != nullptr && definition != nullptr && saved->playerNationIndex == player->GetIndex() &&
        VantoEngine::IsAlive(definition->FindGoalSet(saved->setName)))
        definition->goalSetKey = saved->setName;
    // Read only after the saved set's name may have been put into the definition, so that the
    // choice made there counts.
    ScenarioGoals* prefab = definition != nullptr ? definition->GetCurrentGoalSet() : nullptr;
    if (!VantoEngine::IsAlive(prefab))
        return;
    // Play goes on in a copy, so progress is not written into the prefab the definition refers to.
    VantoEngine::GameObject* copy = VantoEngine::Object::Instantiate(prefab->get_gameObject());
    copy->get_transform()->SetParent(get_transform(), false);
    activeGoals = copy->GetComponent<ScenarioGoals>();
    if (activeGoals == nullptr)
        return;
    // The player is not null here: a live prefab needs a definition, and that is taken only from a
    // live player. A state saved for nation 2 is refused when the player is nation 3, even if the
    // set names match.
    if (saved != nullptr &&
        (!scriptrt::StringEquals(saved->setName, activeGoals->key) || saved->playerNationIndex != player->GetIndex()))
    {
        // Another set's goals would complete or open by matching keys only.
        GameLog::Warning("goal manager: the saved goals of set \"" + scriptrt::StringToUTF8(saved->setName) +
                         "\" are not the player's set \"" +
                         (activeGoals->key != nullptr ? scriptrt::StringToUTF8(activeGoals->key) : std::string()) +
                         "\"; its goals start again");
        saved = nullptr;
    }
    // A loaded game goes through Restore even when its saved state was missing or refused, and
    // then passes null; Begin is for new games only.
    if (loaded)
        activeGoals->Restore(saved);
    else
        activeGoals->Begin();
}

ScenarioGoals* GoalManager::GetActiveGoals() const
{
    return VantoEngine::IsAlive(activeGoals) ? activeGoals : nullptr;
}

void GoalManager::LeaveClock()
{
    if (VantoEngine::IsAlive(activeGoals))
        activeGoals->LeaveClock();
}

SCRIPTRT_CLASS(GoalManager, "Game.dll", "Game", "GoalManager", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&GoalManager::Awake>("Awake");
}
} // namespace Game

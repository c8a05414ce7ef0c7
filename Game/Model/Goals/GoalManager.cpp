#include "Game/Model/Goals/GoalManager.h"

#include "Game/Model/Goals/ScenarioGoals.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
void GoalManager::StartPlay(bool loaded)
{
    if (VantoEngine::IsAlive(activeGoals))
        VantoEngine::Object::Destroy(activeGoals->get_gameObject());
    activeGoals = nullptr;
    const GameSession* session = GameSession::GetCurrent();
    const Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    const NationDefinition* definition = Nation::IsAlive(player) ? player->GetDefinition() : nullptr;
    ScenarioGoals* prefab = definition != nullptr ? definition->GetCurrentGoalSet() : nullptr;
    if (!VantoEngine::IsAlive(prefab))
        return;
    VantoEngine::GameObject* copy = VantoEngine::Object::Instantiate(prefab->get_gameObject());
    copy->get_transform()->SetParent(get_transform(), false);
    activeGoals = copy->GetComponent<ScenarioGoals>();
    if (activeGoals == nullptr)
        return;
    if (loaded)
        activeGoals->Restore();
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

SCRIPTRT_CLASS(GoalManager, "Game.dll", "Game", "GoalManager", VantoEngine::NovaBehaviour) {}
} // namespace Game

/*
 * Forwards list requests and key starts to the session's event manager. The getters fetch the
 * manager anew and store it in the field, while the two actions work with whatever the field
 * holds. An action therefore does nothing until a getter or SetManager has supplied a live
 * manager.
 */
#include "Game/Diplomacy/Events/ScenarioEventAccess.h"

#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Session/GameSession.h"

namespace Game
{
// Overwrites the field in both cases: a manager that is no longer alive is replaced by null, so
// the later plain null test is enough.
bool ScenarioEventAccess::FetchManager()
{
    const GameSession* session = GameSession::GetCurrent();
    manager = session != nullptr ? session->GetEventManager() : nullptr;
    if (!VantoEngine::IsAlive(manager))
        manager = nullptr;
    return manager != nullptr;
}

// The same member list serves each empty answer, so a reference from an earlier call is emptied by
// the next one.
GameList<ScenarioEventDefinition*>& ScenarioEventAccess::Empty()
{
    // What a caller added to the last empty answer is not handed out again.
    m_Empty.clear();
    return m_Empty;
}

GameList<ScenarioEventDefinition*>& ScenarioEventAccess::GetPoolA()
{
    return FetchManager() ? manager->GetPoolA() : Empty();
}

// A missing list is created inside the manager, so what the caller adds is kept there. Without a
// manager the new list belongs to nobody but the caller, and additions to it reach no event.
scriptrt::List<ScenarioEventDefinition*>* ScenarioEventAccess::GetOwnEvents()
{
    if (!FetchManager())
        return scriptrt::List<ScenarioEventDefinition*>::New();
    if (manager->ownEvents == nullptr)
        manager->ownEvents = scriptrt::List<ScenarioEventDefinition*>::New();
    return manager->ownEvents;
}

GameList<ScenarioEventDefinition*>& ScenarioEventAccess::GetPoolB()
{
    return FetchManager() ? manager->GetPoolB() : Empty();
}

GameList<ScenarioEventDefinition*>& ScenarioEventAccess::GetRandomChainEvents()
{
    return FetchManager() ? manager->GetRandomChainEvents() : Empty();
}

GameList<ScenarioEventDefinition*>& ScenarioEventAccess::GetDirectChainEvents()
{
    return FetchManager() ? manager->GetDirectChainEvents() : Empty();
}

void ScenarioEventAccess::StartByKey(scriptrt::String* key)
{
    // The manager may have died since it was fetched, so it is tested again here.
    if (!VantoEngine::IsAlive(manager))
        return;
    if (startByKey)
        manager->StartEventByKey(key, -1, false);
    else
        manager->TriggerEvent(key, nullptr, -1, false);
}

// Needs both the stored manager and a current session; the player nation is read at the time of
// the call.
void ScenarioEventAccess::ApplyToPlayer(scriptrt::String* key)
{
    const GameSession* session = GameSession::GetCurrent();
    if (!VantoEngine::IsAlive(manager) || session == nullptr)
        return;
    manager->ApplyAllOptions(key, session->GetPlayerNation());
}

SCRIPTRT_CLASS(ScenarioEventAccess, "Game.dll", "Game", "ScenarioEventAccess", VantoEngine::NovaBehaviour)
{
    c.AddField("manager", &ScenarioEventAccess::manager);
    c.AddField("startByKey", &ScenarioEventAccess::startByKey);
}
} // namespace Game

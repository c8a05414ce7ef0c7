#pragma once

// Lets scene objects reach the session's scenario events: the manager's definition lists (the lists
// themselves, so an edit through them is the manager's) and a start or an apply by key. It keeps the
// manager the last list getter fetched; the two actions use that and fetch nothing themselves.

#include "Game/Model/Base/GameList.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class ScenarioEventDefinition;
class ScenarioEventManager;

class ScenarioEventAccess : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScenarioEventAccess)
public:
    ScenarioEventManager* manager = nullptr;
    // Starts by key through the manager's key start; clear, through its trigger for the player.
    bool startByKey = false;

    ScenarioEventManager* GetManager() const { return manager; }
    void SetManager(ScenarioEventManager* value) { manager = value; }
    bool GetStartByKey() const { return startByKey; }
    void SetStartByKey(bool value) { startByKey = value; }

    // Without a session's manager (or a session) each answers a fresh empty list.
    GameList<ScenarioEventDefinition*>& GetPoolA();
    scriptrt::List<ScenarioEventDefinition*>* GetOwnEvents();
    GameList<ScenarioEventDefinition*>& GetPoolB();
    GameList<ScenarioEventDefinition*>& GetRandomChainEvents();
    GameList<ScenarioEventDefinition*>& GetDirectChainEvents();

    void StartByKey(scriptrt::String* key);
    // Every option of the event applied to the session's player nation (nothing without a session).
    void ApplyToPlayer(scriptrt::String* key);

private:
    // The session's manager into the field; false without one.
    bool FetchManager();
    GameList<ScenarioEventDefinition*>& Empty();

    GameList<ScenarioEventDefinition*> m_Empty;
};
} // namespace Game

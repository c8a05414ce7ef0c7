/*
 * Answers the nation modules' lookups from the current GameSession when there is one, and
 * otherwise from a single process-wide SessionlessModuleWorld. The choice is made anew on each
 * call, and a session that lacks an object does not fall back to the sessionless one. Where a
 * lookup tests IsAlive, a destroyed object is reported as null; the player's nation, the world
 * registry and the army settings are returned without that test. Finding a nation by name and
 * reading the focused nation build on these lookups.
 */
#include "Game/Modules/ModuleSession.h"

#include <string>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/WarModuleHost.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Separatism/SeparatismManager.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Its members default to null and 0, so until a world is set the lookups outside a session answer
// null or 0. It holds plain pointers and owns nothing.
SessionlessModuleWorld s_SessionlessModuleWorld;
} // namespace

void SetSessionlessModuleWorld(const SessionlessModuleWorld& world)
{
    // The whole struct is replaced, not merged: members the caller leaves out go back to null or
    // 0, and passing {} clears everything.
    s_SessionlessModuleWorld = world;
}

const SessionlessModuleWorld& GetSessionlessModuleWorld()
{
    return s_SessionlessModuleWorld;
}

Nation* GetSessionPlayerNation()
{
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetPlayerNation() : s_SessionlessModuleWorld.player;
}

ItemRegistry* GetSessionItemRegistry()
{
    GameSession* session = GameSession::GetCurrent();
    ItemRegistry* registry = session != nullptr ? session->GetItemRegistry() : s_SessionlessModuleWorld.itemRegistry;
    // A pointer can outlast the engine object it refers to. Turning a destroyed one into null here
    // means callers need only a null test.
    return VantoEngine::IsAlive(registry) ? registry : nullptr;
}

DefinitionDatabase* GetSessionDefinitionDatabase()
{
    GameSession* session = GameSession::GetCurrent();
    DefinitionDatabase* database =
        session != nullptr ? session->GetDefinitionDatabase() : s_SessionlessModuleWorld.definitions;
    return VantoEngine::IsAlive(database) ? database : nullptr;
}

NationRelations* GetSessionRelations()
{
    GameSession* session = GameSession::GetCurrent();
    NationRelations* relations = session != nullptr ? session->GetRelations() : s_SessionlessModuleWorld.relations;
    return VantoEngine::IsAlive(relations) ? relations : nullptr;
}

BlocManager* GetSessionBlocManager()
{
    GameSession* session = GameSession::GetCurrent();
    BlocManager* blocs = session != nullptr ? session->GetBlocManager() : s_SessionlessModuleWorld.blocs;
    return VantoEngine::IsAlive(blocs) ? blocs : nullptr;
}

SeparatismManager* GetSessionProvinceManager()
{
    GameSession* session = GameSession::GetCurrent();
    // The sessionless world has no member for this manager, so tools and tests without a session
    // get null.
    SeparatismManager* manager = session != nullptr ? session->GetProvinceManager() : nullptr;
    return VantoEngine::IsAlive(manager) ? manager : nullptr;
}

WarManager* GetSessionWarManager()
{
    GameSession* session = GameSession::GetCurrent();
    WarManager* wars = session != nullptr ? session->GetWarManager() : s_SessionlessModuleWorld.wars;
    return VantoEngine::IsAlive(wars) ? wars : nullptr;
}

ArmySettings* GetSessionArmySettings()
{
    GameSession* session = GameSession::GetCurrent();
    const ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    // The test is on the session, not the scenario: a running session without a current scenario
    // answers null instead of the sessionless settings.
    if (session != nullptr)
        return scenario != nullptr ? scenario->armySettings : nullptr;
    return s_SessionlessModuleWorld.armySettings;
}

WarModuleHost* GetSessionWarModuleHost()
{
    GameSession* session = GameSession::GetCurrent();
    WarModuleHost* host = session != nullptr ? session->GetWarModuleHost() : s_SessionlessModuleWorld.warModuleHost;
    return VantoEngine::IsAlive(host) ? host : nullptr;
}

int32_t GetSessionDefaultArmyUnits()
{
    GameSession* session = GameSession::GetCurrent();
    const ScenarioDefinition* scenario = session != nullptr ? session->GetCurrentScenario() : nullptr;
    // As with the army settings, a session without a scenario does not use the sessionless number;
    // it answers 0.
    if (session != nullptr)
        return scenario != nullptr ? scenario->defaultArmyUnits : 0;
    return s_SessionlessModuleWorld.defaultArmyUnits;
}

NotificationManager* GetSessionNotifications()
{
    GameSession* session = GameSession::GetCurrent();
    NotificationManager* notifications =
        session != nullptr ? session->GetNotifications() : s_SessionlessModuleWorld.notifications;
    return VantoEngine::IsAlive(notifications) ? notifications : nullptr;
}

MapCameraController* GetSessionMapCamera()
{
    // With a session the result of GetLiveMapCamera is passed on as it is; the IsAlive test below
    // covers only the sessionless camera.
    if (GameSession::GetCurrent() != nullptr)
        return GameSession::GetLiveMapCamera();
    MapCameraController* camera = s_SessionlessModuleWorld.mapCamera;
    return VantoEngine::IsAlive(camera) ? camera : nullptr;
}

Nation* GetSessionFocusedNation()
{
    const MapCameraController* camera = GetSessionMapCamera();
    return camera != nullptr ? camera->GetFocusedNation() : nullptr;
}

WorldRegistry* GetSessionWorldRegistry()
{
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetWorldRegistry() : s_SessionlessModuleWorld.registry;
}

Nation* FindNationNamed(const scriptrt::String* name)
{
    const WorldRegistry* registry = GetSessionWorldRegistry();
    // Both are tested before the name is converted, so a null name or a world without a registry
    // simply finds no nation.
    if (name == nullptr || registry == nullptr)
        return nullptr;
    const std::string text = scriptrt::StringToUTF8(name);
    constexpr const char* kSpace = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    // An empty or all-blank name ends here, which also guarantees that the search from the end
    // finds a character and the length below is valid.
    if (first == std::string::npos)
        return nullptr;
    const size_t last = text.find_last_not_of(kSpace);
    // Only the outer white space goes: for " New Land " first is 1 and last is 8, so 8 characters
    // remain and the inner space is kept.
    return registry->FindNationByName(scriptrt::StringNew(text.substr(first, last - first + 1).c_str()));
}
} // namespace Game

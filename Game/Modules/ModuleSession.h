#pragma once

// What the nation modules read of the running session: its stage table (the component settings), its
// world cycle manager (the tier settings), its player's nation, its relations, bloc, war and notification
// managers, its map camera, its scenario's army settings and definition database, and a nation found by the
// name a scenario action gives. Without a running session they answer what a world without a session was given
// (tools and tests), else null.

#include <cstdint>

namespace scriptrt
{
class String;
}

namespace Game
{
class ArmySettings;
class BlocManager;
class DefinitionDatabase;
class ItemRegistry;
class MapCameraController;
class Nation;
class NationRelations;
class SeparatismManager;
class NotificationManager;
class NationStageTable;
class WarManager;
class WarModuleHost;
class WorldCycleManager;
class WorldRegistry;

struct SessionlessModuleWorld
{
    NationStageTable* stageTable = nullptr;
    WorldCycleManager* tierSettings = nullptr;
    WorldRegistry* registry = nullptr;
    Nation* player = nullptr;
    ItemRegistry* itemRegistry = nullptr;
    NationRelations* relations = nullptr;
    BlocManager* blocs = nullptr;
    WarManager* wars = nullptr;
    ArmySettings* armySettings = nullptr;
    int32_t defaultArmyUnits = 0;
    NotificationManager* notifications = nullptr;
    DefinitionDatabase* definitions = nullptr;
    MapCameraController* mapCamera = nullptr;
    WarModuleHost* warModuleHost = nullptr;
};
// What the lookups answer while no session runs; the holder keeps the objects alive.
void SetSessionlessModuleWorld(const SessionlessModuleWorld& world);
const SessionlessModuleWorld& GetSessionlessModuleWorld();

// The stage table and the tier settings are read through ModuleSessionTables.h (inline).
Nation* GetSessionPlayerNation();
ItemRegistry* GetSessionItemRegistry();
NationRelations* GetSessionRelations();
BlocManager* GetSessionBlocManager();
WarManager* GetSessionWarManager();
// The current scenario's army settings (null without) and the units an army starts with by default.
ArmySettings* GetSessionArmySettings();
int32_t GetSessionDefaultArmyUnits();
// The session's war module host; null when there is none or it is gone.
WarModuleHost* GetSessionWarModuleHost();
// The session's notification manager; null when there is none or it is gone.
NotificationManager* GetSessionNotifications();
// The session's definition database; null when there is none or it is gone.
DefinitionDatabase* GetSessionDefinitionDatabase();
// The session's separatism manager of the player's provinces; null without a session or when it is gone.
SeparatismManager* GetSessionProvinceManager();
// The session's map camera; null when there is none or it is gone.
MapCameraController* GetSessionMapCamera();
// The nation focused on the map: the owner of the session's map camera's selected province; null
// without a camera or a selection.
Nation* GetSessionFocusedNation();
// The session's world registry (the sessionless world's without a session).
WorldRegistry* GetSessionWorldRegistry();
// The registry's nation whose definition key is the name without its surrounding white space.
Nation* FindNationNamed(const scriptrt::String* name);
} // namespace Game

#pragma once

// What the nation modules read of the running session: its stage table (the component settings), its
// world cycle manager (the tier settings), its player's nation, its relations, bloc and war managers,
// and a nation found by the name a scenario action gives. Without a running session they answer what a world without a
// session was given (tools and tests), else null.

namespace scriptrt
{
class String;
}

namespace Game
{
class BlocManager;
class ItemRegistry;
class Nation;
class NationRelations;
class NationStageTable;
class WarManager;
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
};
// What the lookups answer while no session runs; the holder keeps the objects alive.
void SetSessionlessModuleWorld(const SessionlessModuleWorld& world);

NationStageTable* GetSessionStageTable();
WorldCycleManager* GetSessionTierSettings();
Nation* GetSessionPlayerNation();
ItemRegistry* GetSessionItemRegistry();
NationRelations* GetSessionRelations();
BlocManager* GetSessionBlocManager();
WarManager* GetSessionWarManager();
// The registry's nation whose definition key is the name without its surrounding white space.
Nation* FindNationNamed(const scriptrt::String* name);
} // namespace Game

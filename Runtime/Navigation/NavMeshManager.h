#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Navigation/Mesh/dtNavTypes.h"

class GenericSlowGarbageCollector;
class HeightMeshQuery;
class IObstacleCarver;
class NavMeshAgent;
class NavMeshData;
class NavMeshObstacle;
class OffMeshLink;
struct NavMeshTileEntry;
struct dtCrowdSimulation;
struct dtNavMesh;
struct dtNavMeshQuery;

// Where a loaded tile lies, for the carver: its header's bounds and grid place, and its surface.
struct NavMeshTileBounds
{
    float bmin[3];
    float bmax[3];
    int32_t x;
    int32_t y;
    int32_t surfaceId;
};

// The one object through which the engine runs navigation: it owns the mesh, the engine-side query, the
// height query and the crowd, and loads the baked navigation data of the scenes into the mesh as surfaces.
// Created at the start-up of the scene navigation settings' class and destroyed at its shutdown. Main
// thread only.
class NavMeshManager
{
public:
    NavMeshManager();
    ~NavMeshManager();
    NavMeshManager(const NavMeshManager&) = delete;
    NavMeshManager& operator=(const NavMeshManager&) = delete;

    // A scene uses the data: the first scene to name it loads it. Null does nothing.
    void RegisterSceneData(int32_t sceneHandle, NavMeshData* data);
    // The scene's data that no other scene still names is unloaded.
    void UnloadScene(int32_t sceneHandle);
    // The new surface's identifier, or 0 when the data could not be loaded (reported).
    int32_t LoadData(NavMeshData& data);
    void UnloadSurface(int32_t surfaceId);
    // No mesh until data is loaded again; the crowd and the scene registrations survive.
    void Cleanup();
    // Loaded data is never unused: the mesh points into its blocks.
    void MarkLoadedData(GenericSlowGarbageCollector& collector) const;

    // The agent list: the agent's index is stored in it, -1 once it is out.
    void RegisterAgent(NavMeshAgent& agent, int32_t& index);
    void UnregisterAgent(int32_t& index);
    size_t GetAgentCount() const { return m_Agents.size(); }
    // The obstacle list, likewise; an obstacle that leaves it leaves the crowd and the carver too.
    void RegisterObstacle(NavMeshObstacle& obstacle, int32_t& index);
    void UnregisterObstacle(int32_t& index);
    size_t GetObstacleCount() const { return m_Obstacles.size(); }
    // -1 when the obstacle is not with the crowd (or the carver).
    int32_t GetObstacleCrowdHandle(int32_t index) const { return m_Obstacles[static_cast<size_t>(index)].crowdHandle; }
    int32_t GetObstacleCarveHandle(int32_t index) const { return m_Obstacles[static_cast<size_t>(index)].carveHandle; }
    // The off-mesh link components, likewise.
    void RegisterOffMeshLink(OffMeshLink& link, int32_t& index);
    void UnregisterOffMeshLink(int32_t& index);
    size_t GetOffMeshLinkCount() const { return m_OffMeshLinks.size(); }

    // The frame slot before the scripts' update: the carver's results go into the mesh, the off-mesh link
    // components rebuild their links (agents crossing a rebuilt link follow its new reference), then the
    // crowd moves its agents by the frame's delta time and every agent writes its pose back to its
    // transform, on up to 16 jobs. The update is not re-entrant.
    void Update();
    // As Update, with the delta time given.
    void Update(float dt);
    // As Update, with the delta time given.
    void UpdateAgents(float dt);
    // The frame slot after the scripts' update: every obstacle updates its carving state and goes to the
    // crowd while it moves or does not carve, to the carver while it carves standing still; then the
    // carver starts its jobs.
    void UpdateObstacles();
    // As UpdateObstacles, with the delta time given.
    void UpdateObstacles(float dt);

    // The off-mesh link service; without a mesh each does nothing and gives 0 or false.
    dtNavRef AddOffMeshLink(const float* start, const float* end, int32_t userId, uint32_t direction, uint8_t area);
    void SetOffMeshLinkCostModifier(dtNavRef ref, float cost);
    void SetOffMeshLinkActivated(dtNavRef ref, bool activated);
    void RemoveOffMeshLink(dtNavRef ref);
    bool GetOffMeshLinkEnds(dtNavRef ref, float* outStart, float* outEnd, float* outRadius) const;

    // The tile service of the carver, which reaches the loaded tiles' source data only through it.
    // Appends one record per tile entry with data, surfaces in ascending order, entries in load order.
    void CollectTileBounds(dynamic_array<NavMeshTileBounds>& out) const;
    // The surface's first source entry with data at (x, y), or null. Read by the carving jobs too: the
    // manager applies the carver's results before it changes the loaded surfaces.
    NavMeshTileEntry* FindTileData(int32_t surfaceId, int32_t x, int32_t y) const;
    void RemoveTileAt(int32_t surfaceId, int32_t x, int32_t y);
    // Puts the source data back at (x, y) unless the tile there already uses it.
    void RestoreSourceTile(int32_t surfaceId, int32_t x, int32_t y);
    // The mesh takes the data (allocated with navAlloc); data the mesh refuses is freed at once.
    void AddCarvedTile(uint8_t* data, int32_t size, int32_t surfaceId);

    dtNavMesh* GetMesh() const { return m_Mesh; }
    dtNavMeshQuery* GetQuery() const { return m_Query; }
    dtCrowdSimulation* GetCrowd() const { return m_Crowd; }
    IObstacleCarver* GetCarver() const { return m_Carver; }
    HeightMeshQuery* GetHeightQuery() const { return m_HeightQuery; }
    const dtMeshParams& GetMeshParams() const { return m_MeshParams; }

private:
    struct TileCoord
    {
        int32_t x;
        int32_t y;
    };
    struct LoadedNavMeshData
    {
        NavMeshData* source = nullptr;
        dynamic_array<TileCoord> tiles{kMemDynamicArray};
        dynamic_array<dtNavRef> links{kMemDynamicArray};
    };
    struct ObstacleEntry
    {
        NavMeshObstacle* obstacle;
        int32_t carveHandle;
        int32_t crowdHandle;
    };
    struct SceneRegistration
    {
        int32_t sceneHandle;
        NavMeshData* data;
    };

    // Reports the reason and cleans up on failure.
    bool CreateNavigationState(const NavMeshData& data);
    bool InitializeCrowd(float searchExtentScale);
    int32_t LoadSurface(NavMeshData& data);
    void FailCreation(const char* reason);
    void UpdateOffMeshLinks();

    dtMeshParams m_MeshParams;
    float m_PredictionTime = 2.0f;
    int32_t m_PathIterationBudget = 100;
    dtCrowdSimulation* m_Crowd = nullptr;
    IObstacleCarver* m_Carver = nullptr;
    dtNavMesh* m_Mesh = nullptr;
    dtNavMeshQuery* m_Query = nullptr;
    HeightMeshQuery* m_HeightQuery = nullptr;
    int32_t m_NextSurface = 0;
    std::map<int32_t, LoadedNavMeshData> m_Loaded;
    dynamic_array<SceneRegistration>* m_SceneRegistrations = nullptr;
    dynamic_array<NavMeshAgent*> m_Agents{kMemDynamicArray};
    dynamic_array<ObstacleEntry> m_Obstacles{kMemDynamicArray};
    dynamic_array<OffMeshLink*> m_OffMeshLinks{kMemDynamicArray};
};

// Null before the navigation settings' class starts up and after it shuts down.
NavMeshManager* GetNavMeshManager();
// What the navigation settings' class start-up and shutdown run.
void CreateNavMeshManager();
void DestroyNavMeshManager();

#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Interfaces/ITerrainManager.h"

// The terrain module's manager: the list of active terrains in the order they were enabled, the per-camera
// culling that hands every terrain's renderers their work, and the core's other questions about terrains.
struct CullResults;
struct TerrainCameraRenderers;
class TreeDatabase;

class TerrainManager final : public ITerrainManager
{
public:
    TerrainManager();
    ~TerrainManager() override;

    // The module's start-up and shutdown: the manager is made and published, then unpublished and freed.
    static void RegisterModuleCallbacks();
    static void Initialize();
    static void Cleanup();

    void OffsetLoadedTerrainLightmapIndices(const AwakeFromLoadQueue& objects, int32_t lightmapOffset,
                                            int32_t atlasOffset) override;
    void ShiftTerrainLightmapIndices(int32_t bakedFrom, int32_t bakedDelta, int32_t realtimeFrom,
                                     int32_t realtimeDelta) override;
    void* GetPhysicsHeightfield(Heightmap& heightmap) override;
    Vector3f GetTerrainSize(const Heightmap& heightmap) override;
    bool SampleHeight(Object* terrainData, const Vector3f& position, const Vector3f& world, float& height) override;
    bool CreatePatchMeshes(Object* terrainData, const Vector3f& position, dynamic_array<Mesh*>& meshes) override;
    bool CollectPatchMeshData(Object* terrainData, const Vector3f& position, dynamic_array<SharedMeshData*>& meshes,
                              const AABB& worldBox) override;
    void CullAllTerrains(Camera& camera, const SceneCullingParameters& parameters) override;
    void ResetAllLightmaps() override;
    void AddTerrain(Terrain& terrain) override;
    void RemoveTerrain(Terrain& terrain) override;
    Terrain* GetFirstActiveTerrain() override;
    void UnloadRenderBuffers() override;
    const Material* GetBaseMapMaterial(const Terrain& terrain) override;
    const char* GetMainTexturePropertyName() override;
    AABB GetWorldBounds(const Terrain& terrain) override;
    AABB GetWorldBoundsForLighting(const Terrain& terrain) override;
    TerrainData* GetTerrainData(const Terrain& terrain) override;
    Vector3f GetPosition(const Terrain& terrain) override;
    Mesh* GetQuadMesh(Terrain& terrain) override;
    GameObject* CreateTerrainGameObject(TerrainData* data) override;
    void CollectWindSources(dynamic_array<WindSourceState>& sources) override;
    void AddTreeCullingNodes(Camera& camera, std::vector<RendererSceneEntry>& nodes,
                             std::vector<AABB>& bounds) override;
    void AddTreeLODGroups(const Camera& camera, LODGroupManager** table, int count) override;

    const std::vector<Terrain*>& GetActiveTerrains() const { return m_ActiveTerrains; }

    // Takes the renderers a terrain lets go of while a camera renders: that render may still draw the trees its
    // cull listed. They are freed by a cull of a later frame, when every render of theirs is over.
    void RetireRenderers(std::vector<TerrainCameraRenderers>& renderers);
    size_t GetRetiredRendererCount() const;
    // A terrain data is going away: the kept tree renderers drawing its trees stop reading them.
    void DetachTreeDatabase(const TreeDatabase& database);
    // One byte per tree culling node of the camera culled last: set once the node took its wind for the frame.
    const std::vector<uint8_t>& GetTreeVisibilityFlags() const { return m_TreeVisibility; }

private:
    struct Retired;
    void FreeRetiredRenderers();
    static void PrepareTreesAfterCulling(void* manager, CullResults& results);

    std::vector<Terrain*> m_ActiveTerrains;
    std::vector<Retired> m_Retired;
    std::vector<uint8_t> m_TreeVisibility;
};

// The module's manager while it is the published one; null otherwise.
TerrainManager* GetTerrainManager();

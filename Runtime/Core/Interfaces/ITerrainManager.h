#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"

class AwakeFromLoadQueue;
class Camera;
class GameObject;
class Heightmap;
class LODGroupManager;
class Material;
class Mesh;
class Object;
class SharedMeshData;
class Terrain;
class TerrainData;
struct RendererSceneEntry;
struct SceneCullingParameters;

// One active wind source of the scene as the particles read it: its transform's local-to-world matrix, its mode
// (0 directional, 1 spherical), radius, main strength and pulsing.
struct WindSourceState
{
    Matrix4x4f localToWorld = Matrix4x4f::identity;
    int32_t mode = 0;
    float radius = 0.0f;
    float main = 0.0f;
    float pulseMagnitude = 0.0f;
    float pulseFrequency = 0.0f;
};

// The terrain module, as other modules reach it through GetITerrainManager (null while no terrain module runs).
// Every operation past the lightmap moves has an answer that stands for "no terrain" (nothing done, null, false,
// zero), which is also what a module gives for an operation it does not serve. Main thread only.
// Terrains keep their own lightmap indices, outside the renderers: the lightmap settings have them moved as
// scenes' lightmaps join and leave the active list. Indices 0xFFFE and 0xFFFF mark no lightmap and never move.
class ITerrainManager
{
public:
    virtual ~ITerrainManager() = default;
    // An additive load's lightmaps and atlases were appended behind the current ones: each loaded terrain's baked
    // index moves by `lightmapOffset` and its realtime index by `atlasOffset` (16 bits, wrapping).
    virtual void OffsetLoadedTerrainLightmapIndices(const AwakeFromLoadQueue& objects, int32_t lightmapOffset,
                                                    int32_t atlasOffset) = 0;
    // A scene's lightmaps and atlases were cut out: every terrain's baked index at or above `bakedFrom` moves by
    // `bakedDelta`, its realtime index at or above `realtimeFrom` by `realtimeDelta` (0 or negative).
    virtual void ShiftTerrainLightmapIndices(int32_t bakedFrom, int32_t bakedDelta, int32_t realtimeFrom,
                                             int32_t realtimeDelta) = 0;

    // The heightmap's physics height field, built first when it has none.
    virtual void* GetPhysicsHeightfield(Heightmap& /*heightmap*/) { return nullptr; }
    // The heightmap's local extent.
    virtual Vector3f GetTerrainSize(const Heightmap& /*heightmap*/) { return Vector3f(); }
    // The terrain's height under `world` (x and z) for a terrain of `terrainData` at `position`; false when the
    // object is no terrain data or the point lies outside it.
    virtual bool SampleHeight(Object* /*terrainData*/, const Vector3f& /*position*/, const Vector3f& /*world*/,
                              float& /*height*/)
    {
        return false;
    }
    // One hidden mesh per finest patch of the terrain data's heightmap (local coordinates, patch (x, z) at index
    // x + z * patches a side), named "<data>[x][z]"; false when the object is no terrain data.
    virtual bool CreatePatchMeshes(Object* /*terrainData*/, const Vector3f& /*position*/,
                                   dynamic_array<Mesh*>& /*meshes*/)
    {
        return false;
    }
    // Appends the positions and strip of every finest patch whose world box overlaps `worldBox`, each a new mesh
    // data the caller holds one reference on; false when the object is no terrain data.
    virtual bool CollectPatchMeshData(Object* /*terrainData*/, const Vector3f& /*position*/,
                                      dynamic_array<SharedMeshData*>& /*meshes*/, const AABB& /*worldBox*/)
    {
        return false;
    }
    // Culls and draws every active terrain for the camera, before the scene's renderers are culled.
    virtual void CullAllTerrains(Camera& /*camera*/, const SceneCullingParameters& /*parameters*/) {}
    // Both lightmap indices of every scene terrain back to none, their scales and offsets to (1, 1, 0, 0).
    virtual void ResetAllLightmaps() {}
    virtual void AddTerrain(Terrain& /*terrain*/) {}
    virtual void RemoveTerrain(Terrain& /*terrain*/) {}
    virtual Terrain* GetFirstActiveTerrain() { return nullptr; }
    // Every active terrain's patch renderers give back their device buffers.
    virtual void UnloadRenderBuffers() {}
    // The material the terrain's far patches are drawn with, whose main texture lighting's albedo pass reads.
    virtual const Material* GetBaseMapMaterial(const Terrain& /*terrain*/) { return nullptr; }
    // The name of that texture's shader property; null for none.
    virtual const char* GetMainTexturePropertyName() { return nullptr; }
    virtual AABB GetWorldBounds(const Terrain& /*terrain*/) { return AABB::zero; }
    virtual AABB GetWorldBoundsForLighting(const Terrain& /*terrain*/) { return AABB::zero; }
    virtual TerrainData* GetTerrainData(const Terrain& /*terrain*/) { return nullptr; }
    virtual Vector3f GetPosition(const Terrain& /*terrain*/) { return Vector3f(); }
    // The unit quad that lighting draws a terrain's albedo with.
    virtual Mesh* GetQuadMesh(Terrain& /*terrain*/) { return nullptr; }
    // A game object "Terrain" with a transform and a terrain drawing the data (none for null), and a terrain
    // collider when the terrain-physics module runs; null when it cannot be made.
    virtual GameObject* CreateTerrainGameObject(TerrainData* /*data*/) { return nullptr; }
    // Appends the culling entries and world bounds of the trees every active terrain draws as meshes for the camera
    // (chosen by the terrains' culling pass before).
    virtual void AddTreeCullingNodes(Camera& /*camera*/, std::vector<RendererSceneEntry>& /*nodes*/,
                                     std::vector<AABB>& /*bounds*/)
    {
    }
    // Puts each tree renderer's own level-of-detail manager into `table` (one slot per registered manager) at its
    // registry index.
    virtual void AddTreeLODGroups(const Camera& /*camera*/, LODGroupManager** /*table*/, int /*count*/) {}
    // Appends the scene's active wind sources in the order of its list.
    virtual void CollectWindSources(dynamic_array<WindSourceState>& /*sources*/) {}
};

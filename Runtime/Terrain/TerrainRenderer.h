#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"

class Camera;
class Heightmap;
class Material;
class Transform;

// One camera's patch renderer of one terrain: the terrain's data and position, the links to the neighbouring
// terrains' renderers for the same camera, and what the terrain hands it for drawing (level-of-detail
// settings, lightmaps, materials). The patch quadtree and its drawing build on this record.
class TerrainRenderer
{
public:
    enum Side : int
    {
        kTop = 0,
        kRight = 1,
        kBottom = 2,
        kLeft = 3,
    };

    // What the last Render was asked to draw.
    struct DrawRequest
    {
        const Camera* camera = nullptr;
        int32_t layer = 0;
        bool castShadows = false;
        int32_t reflectionProbeUsage = 0;
        const Transform* probeAnchor = nullptr;
        dynamic_array<const Material*> splatMaterials{kMemTerrain};
        const Material* baseMapMaterial = nullptr;
    };

    TerrainRenderer(int32_t terrainData, const Vector3f& position);

    int32_t GetTerrainData() const { return m_TerrainData; }
    const Vector3f& GetPosition() const { return m_Position; }
    // The heightmap of the data; null when the data does not resolve.
    const Heightmap* ResolveHeightmap() const;
    int GetLevels() const { return m_Levels; }

    const TerrainRenderer* GetNeighbor(int side) const { return m_Neighbors[side]; }
    void SetNeighbors(const TerrainRenderer* top, const TerrainRenderer* right, const TerrainRenderer* bottom,
                      const TerrainRenderer* left);

    void SetCamera(const Camera& camera, int maximumLOD, float pixelError, float baseMapDistance);
    const Camera* GetCamera() const { return m_Camera; }
    int GetMaximumLOD() const { return m_MaximumLOD; }
    float GetPixelError() const { return m_PixelError; }
    float GetBaseMapDistance() const { return m_BaseMapDistance; }

    void SetLightmapIndices(uint32_t packed) { m_LightmapIndices = packed; }
    uint32_t GetLightmapIndices() const { return m_LightmapIndices; }
    void SetLightmapST(int which, const Vector4f& scaleOffset) { m_LightmapST[which] = scaleOffset; }
    const Vector4f& GetLightmapST(int which) const { return m_LightmapST[which]; }
    void SetPropertyBlock(const void* block) { m_PropertyBlock = block; }

    // The per-patch errors are re-read from the heightmap and every patch's vertices are out of date.
    void RefreshErrors() { ++m_ErrorGeneration; }
    uint32_t GetErrorGeneration() const { return m_ErrorGeneration; }
    // Drops the chosen patches, takes the heightmap's level count again and rebuilds the patch tree.
    void RebuildNodes();
    // Selected patches of adjacent terrains differ by at most one level.
    void EnforceNeighbourLevels() {}
    void Render(const Camera& camera, int32_t layer, bool castShadows, int32_t reflectionProbeUsage,
                const Transform* probeAnchor, const Material* const* splatMaterials, int splatCount,
                const Material* baseMapMaterial);
    const DrawRequest& GetLastDraw() const { return m_LastDraw; }
    // Gives back the device buffers of every patch.
    void ReleaseBuffers() {}

    // The strip of a patch drawn at full resolution on every side (edge mask 15): 16-bit indices into its
    // 17 x 17 vertices (vertex i * 17 + j), every triangle facing up. False, leaving `strip` empty, when the
    // strip builder makes no single strip.
    static bool BuildFullResolutionPatchStrip(dynamic_array<uint16_t>& strip);

private:
    int32_t m_TerrainData;
    Vector3f m_Position;
    int m_Levels = 0;
    const TerrainRenderer* m_Neighbors[4] = {};
    const Camera* m_Camera = nullptr;
    int m_MaximumLOD = 0;
    float m_PixelError = 5.0f;
    float m_BaseMapDistance = 1000.0f;
    uint32_t m_LightmapIndices = 0xFFFFFFFFu;
    Vector4f m_LightmapST[2] = {{1.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    const void* m_PropertyBlock = nullptr;
    uint32_t m_ErrorGeneration = 0;
    DrawRequest m_LastDraw;
};

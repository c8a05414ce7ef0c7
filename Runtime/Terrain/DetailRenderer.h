#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"

class Camera;

// One camera's detail renderer of one terrain: the data and position it places details for, and the settings
// the terrain hands it. Placing and drawing the detail patches build on this record.
class DetailRenderer
{
public:
    DetailRenderer(int32_t terrainData, const Vector3f& position) : m_TerrainData(terrainData), m_Position(position) {}

    int32_t GetTerrainData() const { return m_TerrainData; }
    // Every placed patch is thrown away and placed again when next seen.
    void ClearPatches() { ++m_ClearGeneration; }
    uint32_t GetClearGeneration() const { return m_ClearGeneration; }
    // Only the patches whose data changed are thrown away.
    void DropDirtyPatches() { ++m_DropGeneration; }
    uint32_t GetDropGeneration() const { return m_DropGeneration; }
    void SetLightmapIndices(uint32_t packed) { m_LightmapIndices = packed; }
    uint32_t GetLightmapIndices() const { return m_LightmapIndices; }
    void SetLightmapST(int which, const Vector4f& scaleOffset) { m_LightmapST[which] = scaleOffset; }
    const Vector4f& GetLightmapST(int which) const { return m_LightmapST[which]; }
    void Render(const Camera& camera, int32_t layer, int32_t collectionFlags, float distance, float density)
    {
        m_LastCamera = &camera;
        m_LastLayer = layer;
        m_LastFlags = collectionFlags;
        m_LastDistance = distance;
        m_LastDensity = density;
    }
    const Camera* GetLastCamera() const { return m_LastCamera; }
    float GetLastDensity() const { return m_LastDensity; }

private:
    int32_t m_TerrainData;
    Vector3f m_Position;
    uint32_t m_ClearGeneration = 0;
    uint32_t m_DropGeneration = 0;
    uint32_t m_LightmapIndices = 0xFFFFFFFFu;
    Vector4f m_LightmapST[2] = {{1.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    const Camera* m_LastCamera = nullptr;
    int32_t m_LastLayer = 0;
    int32_t m_LastFlags = 0;
    float m_LastDistance = 0.0f;
    float m_LastDensity = 0.0f;
};

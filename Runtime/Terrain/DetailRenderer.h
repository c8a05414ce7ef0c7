#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"

class Camera;
class Material;
class Mesh;
class TerrainData;

// One generated patch mesh of one render mode, kept while the draws keep asking for it.
struct DetailPatchEntry
{
    Mesh* mesh = nullptr;
    bool visible = false;
    // The patch has nothing of this mode at the density it was built for.
    bool empty = false;
    bool built = false;
    int32_t lastUsedFrame = 0;
    int32_t x = 0;
    int32_t z = 0;
};

// One camera's detail renderer of one terrain: builds the patch meshes near the camera from the detail database,
// draws the visible ones through the camera's intermediate renderers with the waving and billboard constants,
// and frees the meshes a draw no longer asked for.
class DetailRenderer
{
public:
    static constexpr int kModeCount = 3;

    DetailRenderer(int32_t terrainData, const Vector3f& position);
    ~DetailRenderer();
    DetailRenderer(const DetailRenderer&) = delete;
    DetailRenderer& operator=(const DetailRenderer&) = delete;

    int32_t GetTerrainData() const { return m_TerrainData; }
    // Every patch mesh is destroyed; the next draws build them again.
    void ClearPatches();
    // Only the patches whose detail data is marked dirty lose their meshes.
    void DropDirtyPatches();
    // Destroys the materials and every mesh; a later request rebuilds the meshes.
    void ReleaseAll();
    void SetLightmapIndices(uint32_t packed)
    {
        m_LightmapIndex = static_cast<uint16_t>(packed & 0xFFFFu);
        m_LightmapIndexDynamic = static_cast<uint16_t>(packed >> 16);
    }
    uint32_t GetLightmapIndices() const
    {
        return m_LightmapIndex | (static_cast<uint32_t>(m_LightmapIndexDynamic) << 16);
    }
    void SetLightmapST(int which, const Vector4f& scaleOffset) { m_LightmapST[which] = scaleOffset; }
    const Vector4f& GetLightmapST(int which) const { return m_LightmapST[which]; }

    // Builds, culls and draws the patches within `distance` of the camera at `density` (clamped to 0 … 1). Bit 0
    // of `collectionFlags` visits only the patches around the camera; any flag frees the meshes not asked for.
    void Render(Camera& camera, int32_t layer, int32_t collectionFlags, float distance, float density);
    // The patch's entry of `mode`, built on the first request and stamped with the current frame.
    DetailPatchEntry& GetPatchEntry(TerrainData& data, int x, int z, int mode, float density);

    const std::map<int, DetailPatchEntry>& GetPatchMap(int mode) const { return m_Patches[mode]; }
    Material* GetMaterial(int mode) const { return m_Materials[mode]; }
    int32_t GetFrame() const { return m_Frame; }
    float GetWavePhase() const { return m_WavePhase; }

private:
    void ErasePatches(bool (*predicate)(const DetailPatchEntry&, const void*), const void* context);

    Material* m_Materials[kModeCount] = {};
    int32_t m_TerrainData;
    Vector3f m_TerrainSize;
    uint16_t m_LightmapIndex = 0xFFFF;
    uint16_t m_LightmapIndexDynamic = 0xFFFF;
    Vector4f m_LightmapST[2] = {{1.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    // Keyed by patch x + patch z × patches a side.
    std::map<int, DetailPatchEntry> m_Patches[kModeCount];
    Vector3f m_Position;
    int32_t m_Frame = 0;
    float m_WavePhase = 0.0f;
};

#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainChangedFlags.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"

class Camera;
class Mesh;
class TerrainData;

// The renderers of one terrain for one camera, and the frame it was last used in.
struct TerrainCameraRenderers
{
    const Camera* camera = nullptr;
    int32_t cameraInstanceID = 0;
    std::unique_ptr<TerrainRenderer> patches;
    std::unique_ptr<TreeRenderer> trees;
    std::unique_ptr<DetailRenderer> details;
    int32_t lastUsedFrame = 0;
};

// The behaviour that puts a terrain data into the scene. While enabled it is one of the terrain manager's
// active terrains; it keeps one set of renderers per camera that looks at it and turns the data's change
// notifications into renderer updates.
class Terrain final : public Behaviour
{
public:
    // Renderers unused for more frames than this are destroyed.
    static constexpr int32_t kUnusedRendererFrames = 100;
    enum RenderFlags : int32_t
    {
        kRenderHeightmap = 1,
        kRenderTrees = 2,
        kRenderDetails = 4,
        kRenderAll = 7,
    };
    enum Neighbor : int
    {
        kLeftNeighbor = 0,
        kRightNeighbor = 1,
        kBottomNeighbor = 2,
        kTopNeighbor = 3,
    };

    explicit Terrain(MemLabelIdentifier label);
    ~Terrain() override;

    const TypeRecord* GetType() const override;
    void CleanupBeforeDestroy() override;
    void Reset() override;
    VANTO_DECLARE_TRANSFERS;

    int32_t GetTerrainDataID() const { return m_TerrainData; }
    TerrainData* GetTerrainData() const;
    void SetTerrainData(int32_t terrainData);
    int32_t GetMaterialTemplate() const { return m_MaterialTemplate; }
    void SetMaterialTemplate(int32_t materialTemplate);
    int32_t GetMaterialType() const { return m_MaterialType; }
    void SetMaterialType(int32_t materialType) { m_MaterialType = materialType; }

    float GetDetailObjectDensity() const { return m_DetailObjectDensity; }
    // Clamped into 0..1; a changed value makes every detail renderer place its patches again.
    void SetDetailObjectDensity(float density);

    // Static index in the low 16 bits, real-time index in the high 16 bits.
    uint32_t GetLightmapIndices() const
    {
        return m_LightmapIndex | (static_cast<uint32_t>(m_LightmapIndexDynamic) << 16);
    }
    uint16_t GetLightmapIndex() const { return m_LightmapIndex; }
    uint16_t GetLightmapIndexDynamic() const { return m_LightmapIndexDynamic; }
    void SetLightmapIndices(uint32_t packed);
    // which: 0 static, 1 real-time.
    void SetLightmapTilingOffset(const Vector4f& scaleOffset, int which);
    Vector4f GetLightmapST(int which) const;
    void SetDynamicUVST(const Vector4f& scaleOffset) { m_DynamicUVST = scaleOffset; }
    // Where one chunk system's coordinates lie in the terrain's realtime lightmap coordinates.
    const Vector4f& GetChunkDynamicUVST() const { return m_ChunkDynamicUVST; }

    // Adjacent terrains for seamless levels, set by scripts; cleared on construction and reset.
    void SetNeighbors(int32_t left, int32_t top, int32_t right, int32_t bottom);
    int32_t GetNeighbor(int which) const { return m_Neighbors[which]; }

    int32_t GetRenderFlags() const { return m_RenderFlags; }
    void SetRenderFlags(int32_t flags) { m_RenderFlags = flags; }
    bool DrawsHeightmap() const { return (m_RenderFlags & kRenderHeightmap) != 0 && m_DrawHeightmap; }
    bool DrawsTrees() const;
    bool DrawsDetails() const;

    // The camera's renderers; created when asked and the data resolves. None for a camera that does not
    // see the terrain's layer.
    TerrainCameraRenderers* GetRenderers(const Camera& camera, bool create);
    // Removes the entries unused for more than 100 frames or whose camera is gone.
    void CollectUnusedRenderers();
    // Applies the changes gathered since the last culling pass.
    void ApplyPendingChanges();
    void FlushRenderers();
    void OnTerrainChanged(TerrainChangedFlags flags);
    TerrainChangedFlags GetPendingChanges() const { return m_PendingChanges; }
    const std::vector<TerrainCameraRenderers>& GetCameraRenderers() const { return m_Renderers; }

    // A unit quad on the xz plane (hidden, not saved) that lighting draws the terrain's albedo with; made on the
    // first call and destroyed with the terrain.
    Mesh* GetQuadMesh();
    // The box of the whole heightmap moved by the transform position.
    AABB GetWorldBounds() const;
    Vector3f GetPosition() const;
    // Where the renderers were built; the terrain manager rebuilds them when the transform moves.
    const Vector3f& GetCachedPosition() const { return m_CachedPosition; }
    void SetCachedPosition(const Vector3f& position) { m_CachedPosition = position; }
    SplatMaterials* GetSplatMaterials() const { return m_SplatMaterials.get(); }

    // Stored settings the terrain manager reads.
    float m_HeightmapPixelError = 5.0f;
    int32_t m_HeightmapMaximumLOD = 0;
    float m_SplatMapDistance = 1000.0f;
    float m_TreeDistance = 5000.0f;
    float m_TreeBillboardDistance = 50.0f;
    float m_TreeCrossFadeLength = 5.0f;
    int32_t m_TreeMaximumFullLODCount = 50;
    float m_DetailObjectDistance = 80.0f;
    bool m_CastShadows = true;
    bool m_DrawHeightmap = true;
    bool m_DrawTreesAndFoliage = true;
    int32_t m_ReflectionProbeUsage = 1;
    bool m_BakeLightProbesForTrees = true;
    int32_t m_DetailCollectionFlags = 1;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    void RestoreDefaults();
    void ApplyLightmapST(int which);
    void DestroyQuadMesh();

    int32_t m_TerrainData = 0;
    float m_DetailObjectDensity = 1.0f;
    int32_t m_MaterialType = 0;
    ColorRGBA32 m_LegacySpecular{127, 127, 127, 255};
    float m_LegacyShininess = 0.078125f;
    int32_t m_MaterialTemplate = 0;
    Vector4f m_LightmapTilingOffset{1.0f, 1.0f, 0.0f, 0.0f};
    Vector4f m_LightmapTilingOffsetDynamic{1.0f, 1.0f, 0.0f, 0.0f};
    uint16_t m_LightmapIndex = 0xFFFF;
    uint16_t m_LightmapIndexDynamic = 0xFFFF;
    Vector4f m_DynamicUVST{1.0f, 1.0f, 0.0f, 0.0f};
    Vector4f m_ChunkDynamicUVST{1.0f, 1.0f, 0.0f, 0.0f};

    Vector3f m_CachedPosition;
    int32_t m_QuadMesh = 0;
    std::unique_ptr<SplatMaterials> m_SplatMaterials;
    float m_TreeLODBias = 1.0f;
    int32_t m_RenderFlags = kRenderAll;
    int32_t m_Neighbors[4] = {};
    TerrainChangedFlags m_PendingChanges = 0;
    bool m_Registered = false;
    std::vector<TerrainCameraRenderers> m_Renderers;
};

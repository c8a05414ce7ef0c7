#include "Runtime/Terrain/TerrainRenderer.h"

#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Terrain/TerrainData.h"

TerrainRenderer::TerrainRenderer(int32_t terrainData, const Vector3f& position)
    : m_TerrainData(terrainData), m_Position(position)
{
    RebuildNodes();
}

const Heightmap* TerrainRenderer::ResolveHeightmap() const
{
    const TerrainData* data = PPtr<TerrainData>(m_TerrainData).Resolve();
    return data != nullptr ? &data->GetHeightmap() : nullptr;
}

void TerrainRenderer::SetNeighbors(const TerrainRenderer* top, const TerrainRenderer* right,
                                   const TerrainRenderer* bottom, const TerrainRenderer* left)
{
    m_Neighbors[kTop] = top;
    m_Neighbors[kRight] = right;
    m_Neighbors[kBottom] = bottom;
    m_Neighbors[kLeft] = left;
}

void TerrainRenderer::SetCamera(const Camera& camera, int maximumLOD, float pixelError, float baseMapDistance)
{
    m_Camera = &camera;
    m_MaximumLOD = maximumLOD;
    m_PixelError = pixelError;
    m_BaseMapDistance = baseMapDistance;
}

void TerrainRenderer::RebuildNodes()
{
    const Heightmap* heightmap = ResolveHeightmap();
    m_Levels = heightmap != nullptr ? heightmap->m_Levels : 0;
}

void TerrainRenderer::Render(const Camera& camera, int32_t layer, bool castShadows, int32_t reflectionProbeUsage,
                             const Transform* probeAnchor, const Material* const* splatMaterials, int splatCount,
                             const Material* baseMapMaterial)
{
    m_LastDraw.camera = &camera;
    m_LastDraw.layer = layer;
    m_LastDraw.castShadows = castShadows;
    m_LastDraw.reflectionProbeUsage = reflectionProbeUsage;
    m_LastDraw.probeAnchor = probeAnchor;
    m_LastDraw.splatMaterials.assign(splatMaterials, splatMaterials + splatCount);
    m_LastDraw.baseMapMaterial = baseMapMaterial;
}

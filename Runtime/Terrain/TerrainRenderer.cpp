#include "Runtime/Terrain/TerrainRenderer.h"

#include "Runtime/Graphics/TriangleStripBuilder.h"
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

bool TerrainRenderer::BuildFullResolutionPatchStrip(dynamic_array<uint16_t>& strip)
{
    strip.clear();
    constexpr uint32_t kSide = 17;
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    triangles.reserve(16 * 16 * 6);
    for (uint32_t j = 0; j < kSide - 1; ++j)
    {
        for (uint32_t i = 0; i < kSide - 1; ++i)
        {
            const uint32_t v00 = i * kSide + j;
            const uint32_t v01 = v00 + 1;
            const uint32_t v10 = v00 + kSide;
            const uint32_t v11 = v10 + 1;
            for (const uint32_t index : {v00, v01, v11, v00, v11, v10})
                triangles.push_back(index);
        }
    }
    TriangleStripBuilder builder;
    StripResult result;
    if (!builder.Init(static_cast<uint32_t>(triangles.size() / 3), triangles.data()) || !builder.Compute(result) ||
        result.stripCount != 1)
        return false;
    strip.resize_uninitialized(result.stripLengths[0]);
    for (uint32_t k = 0; k < result.stripLengths[0]; ++k)
        strip[k] = static_cast<uint16_t>(result.stripIndices[k]);
    return true;
}

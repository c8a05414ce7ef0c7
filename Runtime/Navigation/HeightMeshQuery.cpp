#include "Runtime/Navigation/HeightMeshQuery.h"

#include <algorithm>

void HeightMeshQuery::Init(float verticalProbeOffset, float cellSize)
{
    m_VerticalProbeOffset = verticalProbeOffset;
    m_CellSize = std::max(cellSize, 0.001f);
}

void HeightMeshQuery::AddNavMeshData(int32_t surfaceId, const NavMeshHeightData& data)
{
    if (data.heightMesh.empty() && data.placements.empty())
        return;
    m_Surfaces[surfaceId] = &data;
}

void HeightMeshQuery::RemoveNavMeshData(int32_t surfaceId)
{
    m_Surfaces.erase(surfaceId);
}

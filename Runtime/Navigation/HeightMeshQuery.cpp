#include "Runtime/Navigation/HeightMeshQuery.h"

#include <algorithm>
#include <cmath>

namespace
{
// The triangle's height at (x, z) when (x, z) lies inside its plan, edges included.
bool HeightInTriangle(const HeightMeshTriangle& triangle, float x, float z, float& outHeight)
{
    const float* a = triangle.corners[0];
    const float* b = triangle.corners[1];
    const float* c = triangle.corners[2];
    const float abx = b[0] - a[0], abz = b[2] - a[2];
    const float acx = c[0] - a[0], acz = c[2] - a[2];
    const float denominator = abx * acz - abz * acx;
    if (std::fabs(denominator) < 1e-12f)
        return false;
    const float px = x - a[0], pz = z - a[2];
    const float u = (px * acz - pz * acx) / denominator;
    const float v = (abx * pz - abz * px) / denominator;
    constexpr float kEdge = -1e-5f;
    if (u < kEdge || v < kEdge || u + v > 1.0f - kEdge)
        return false;
    outHeight = a[1] + u * (b[1] - a[1]) + v * (c[1] - a[1]);
    return true;
}

void HighestBelow(const dynamic_array<HeightMeshTriangle>& triangles, float x, float z, float probe, bool& found,
                  float& best)
{
    for (const HeightMeshTriangle& triangle : triangles)
    {
        float height = 0.0f;
        if (HeightInTriangle(triangle, x, z, height) && height <= probe && (!found || height > best))
        {
            best = height;
            found = true;
        }
    }
}
} // namespace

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

bool HeightMeshQuery::AdjustPointHeight(float* point) const
{
    if (m_Surfaces.empty())
        return false;
    const float probe = point[1] + m_VerticalProbeOffset;
    bool foundMesh = false, foundPlacement = false;
    float meshHeight = 0.0f, placementHeight = 0.0f;
    for (const auto& [surfaceId, data] : m_Surfaces)
    {
        HighestBelow(data->heightMesh, point[0], point[2], probe, foundMesh, meshHeight);
        HighestBelow(data->placements, point[0], point[2], probe, foundPlacement, placementHeight);
    }
    if (foundMesh && foundPlacement)
        point[1] = std::fabs(probe - meshHeight) < std::fabs(probe - placementHeight) ? meshHeight : placementHeight;
    else if (foundMesh)
        point[1] = meshHeight;
    else if (foundPlacement)
        point[1] = placementHeight;
    else
        return false;
    return true;
}

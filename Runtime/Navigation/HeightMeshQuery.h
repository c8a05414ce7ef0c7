#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/Containers/dynamic_array.h"

// One triangle of a baked height mesh, corners (x, y, z) in world space.
struct HeightMeshTriangle
{
    float corners[3][3];
};

// The two height sources a navigation data set carries: the height mesh baked under its polygons and the
// one of its placed detail geometry.
struct NavMeshHeightData
{
    dynamic_array<HeightMeshTriangle> heightMesh{kMemAI};
    dynamic_array<HeightMeshTriangle> placements{kMemAI};
};

// The height query over the loaded navigation surfaces: the navigation manager creates it with the mesh and
// registers each surface's height data under the surface's identifier. Main thread only.
class HeightMeshQuery
{
public:
    HeightMeshQuery() = default;
    virtual ~HeightMeshQuery() = default;
    HeightMeshQuery(const HeightMeshQuery&) = delete;
    HeightMeshQuery& operator=(const HeightMeshQuery&) = delete;

    // A cell size not above 0.001 becomes 0.001.
    void Init(float verticalProbeOffset, float cellSize);
    // The data is referenced, not copied: it must outlive its registration. Nothing is recorded when both
    // sources are empty.
    void AddNavMeshData(int32_t surfaceId, const NavMeshHeightData& data);
    void RemoveNavMeshData(int32_t surfaceId);
    bool HasSurfaces() const { return !m_Surfaces.empty(); }
    // Puts the point on the nearer of the two sources' heights under its probe, (x, y + probe offset, z): in
    // each source the highest triangle at (x, z) not above the probe, over all surfaces; the height mesh only
    // when strictly nearer. False, the point unchanged, when neither source has a triangle there. Safe from several
    // threads while no surface is added or removed.
    bool AdjustPointHeight(float* point) const;

    float GetVerticalProbeOffset() const { return m_VerticalProbeOffset; }
    float GetCellSize() const { return m_CellSize; }

private:
    float m_VerticalProbeOffset = 0.0f;
    float m_CellSize = 0.001f;
    std::map<int32_t, const NavMeshHeightData*> m_Surfaces;
};

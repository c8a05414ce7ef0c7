#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Navigation/Carving/DynamicMesh.h"
#include "Runtime/Navigation/Crowd/dtObstacleShapes.h"
#include "Runtime/Navigation/Mesh/dtTileData.h"

// The sections of a tile block, read in place. The block must have passed the magic and version checks.
struct CarveSourceTile
{
    const dtTileHeader* header;
    const float* verts;
    const dtNavPoly* polys;
    // Null for a tile without detail meshes.
    const dtDetailSubMesh* detailMeshes;
    const float* detailVerts;
    const dtDetailTri* detailTris;
};
CarveSourceTile ViewSourceTile(const uint8_t* data);

// The detail meshes of a tile in one flat, tile-local copy. A polygon's local vertex i (its own vertices,
// then its detail vertices) is vertices[vertBase + i], so triangle corners index it directly.
struct DetailPoly
{
    int vertBase;
    int vertCount;
    int triBase;
    int triCount;
    int nodeBase;
    // 0 when the polygon has no tree.
    int nodeCount;
};

struct DetailBVNode
{
    Vector3f min;
    Vector3f max;
    // A leaf's triangle within its polygon, or minus the number of nodes following in the subtree.
    int index;
};

struct DetailMesh
{
    dynamic_array<Vector3f> vertices{kMemTempAlloc};
    dynamic_array<dtDetailTri> triangles{kMemTempAlloc};
    dynamic_array<DetailPoly> polys{kMemTempAlloc};
    dynamic_array<DetailBVNode> nodes{kMemTempAlloc};
};

// Polygons of more than this many triangles get a tree.
constexpr int kDetailTreeMinTriangles = 7;
constexpr int kDetailQueryBatch = 32;

void BuildDetailMesh(const CarveSourceTile& tile, const Vector3f& tileCenter, DetailMesh& out);

class QueryDetailBVTreeCallback
{
public:
    virtual ~QueryDetailBVTreeCallback() = default;
    // At most kDetailQueryBatch triangle indices into the mesh's triangles.
    virtual void ProcessTriangles(const DetailMesh& mesh, const DetailPoly& poly, const int* triangles, int count) = 0;
};

// The polygon's triangles whose boxes meet [min, max] in x and z; all of them for a polygon without a tree.
void QueryDetailBVTree(const DetailMesh& mesh, const DetailPoly& poly, const Vector3f& min, const Vector3f& max,
                       QueryDetailBVTreeCallback& callback);

// -1 entirely inside (out untouched), 1 entirely outside, 0 clipped into out. No tolerance.
int ClipPolygonByPlane(const dynamic_array<Vector3f>& in, const Plane& plane, dynamic_array<Vector3f>& out);
// In place, plane by plane; empty as soon as one plane has it outside.
void ClipPolygonByPlanes(dynamic_array<Vector3f>& polygon, const Plane* planes, int count,
                         dynamic_array<Vector3f>& scratch);

class DetailVertexWelder
{
public:
    // Empties the buckets and makes vertices the list it fills (the list keeps what it holds).
    void Reset(float weldDistance, dynamic_array<Vector3f>* vertices);
    int Weld(const Vector3f& p);

private:
    static constexpr int kBuckets = 64;
    int Cell(float c) const;
    float m_WeldDistance = 0.0f;
    dynamic_array<Vector3f>* m_Vertices = nullptr;
    dynamic_array<int> m_Next{kMemTempAlloc};
    int m_Buckets[kBuckets];
};

// Removes every vertex nearer than tolerance to the segment joining its neighbours; polygons of fewer than 3
// vertices stay, and none is simplified below 2.
void SimplifyPolygon(dtPoint2* points, int& count, float tolerance);

// One vertical prism per group of connected polygons the carve hull touches: over the part of their ground
// that lies inside the hull. All in the tile-local frame.
void BuildDetailHulls(std::vector<DynamicMesh::DetailHull>& hulls, const dynamic_array<Plane>& carveHull,
                      const MinMaxAABB& testBox, const DetailMesh& mesh, const CarveSourceTile& tile);

// The ground height under position on the polygon's detail mesh, or of its nearest edge within 0.1.
float PickDetailPolyHeight(const DetailMesh& mesh, int poly, const Vector3f& position);

struct ClippedDetailMesh
{
    int polygon = -1;
    // World space.
    dynamic_array<Vector3f> vertices{kMemTempAlloc};
    dynamic_array<uint16_t> indices{kMemTempAlloc};
};

// A clipped detail mesh for every cut polygon whose vertex count differs from its source's own-plus-detail
// vertex count; null for the others.
void ClipDetailMeshes(std::vector<std::unique_ptr<ClippedDetailMesh>>& out, const DynamicMesh& dynamicMesh,
                      const DetailMesh& mesh, const Vector3f& tileCenter, float quantum);

// The side planes (normals outwards) of a convex outline in x-z wound as the navigation data winds polygons.
void OutlinePlanes(const dtPoint2* points, int count, dynamic_array<Plane>& out);

#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Vector3f.h"

// An editable polygon soup in which obstacles are cut out of a navigation tile. Every distance is measured
// against the quantum q: vertices nearer than q weld, plane distances below q count as 0 and edges no longer
// than q collapse. Polygons keep the navigation data's winding (clockwise seen from above) and at most 6
// vertices. All memory is temporary.
class DynamicMesh
{
public:
    static constexpr int kMaxVerts = 6;
    static constexpr uint16_t kNone = 0xFFFF;
    // Vertex indices are 16 bits with kNone taken: past this many vertices the mesh no longer names its own
    // vertices, and cutting stops.
    static constexpr int kMaxVertCount = kNone;

    struct Poly
    {
        // 0 none, else the index plus one of the polygon across edge j (vertex j to j + 1).
        uint16_t neis[kMaxVerts];
        uint16_t verts[kMaxVerts];
        uint8_t vertCount;
        // 1 for a piece made by cutting, 0 for a polygon as it was added.
        uint8_t clipped;
    };

    // A convex prism (inside where every plane distance is at most 0) and the tags of the polygons it cuts.
    struct DetailHull
    {
        dynamic_array<Plane> planes{kMemTempAlloc};
        dynamic_array<int> polys{kMemTempAlloc};
    };

    explicit DynamicMesh(float quantum);

    void Reserve(int vertCount, int polyCount);
    int AddVertex(const Vector3f& position);
    // The nearest vertex closer than q, else a new one.
    int FindOrAddVertex(const Vector3f& position);
    void AddPolygon(const uint16_t* verts, int tag, int count);
    void AddPolygonFromPoints(const Vector3f* points, int count, int tag, uint8_t clipped);
    // Returns the vertex count.
    int GetPolygonPoints(int poly, Vector3f* out) const;

    // Cuts every polygon a hull names by that hull, hulls in order; true when any polygon was cut. Stops
    // early once VertCount() passes kMaxVertCount.
    bool ClipPolys(const std::vector<DetailHull>& hulls);
    // Degenerate polygons, repeated and unused vertices removed, neighbours rebuilt.
    void FinalizeMesh();

    int PolyCount() const { return static_cast<int>(m_Polys.size()); }
    int VertCount() const { return static_cast<int>(m_Verts.size()); }
    const Poly& GetPoly(int i) const { return m_Polys[i]; }
    int GetTag(int i) const { return m_Tags[i]; }
    const Vector3f& GetVertex(int i) const { return m_Verts[i]; }
    void SetVertexHeight(int i, float y) { m_Verts[i].y = y; }

private:
    void RemoveDegeneratePolygons();
    void CollapseAndRemovePolygon(int poly);
    void RemovePolygon(int poly);
    void ReplaceVertex(uint16_t from, uint16_t to);
    void RemoveRepeatedVertices();
    void CompactVertices();
    void ConnectPolygons();
    int Cell(float c) const;

    dynamic_array<Poly> m_Polys{kMemTempAlloc};
    dynamic_array<Vector3f> m_Verts{kMemTempAlloc};
    dynamic_array<int> m_Tags{kMemTempAlloc};
    // The weld grid: cells of 10 q hashed into 2048 chains.
    static constexpr int kBuckets = 2048;
    float m_Quantum;
    dynamic_array<int> m_Next{kMemTempAlloc};
    int m_Buckets[kBuckets];
};

// Pieces made by cutting: a convex polygon of at most 6 points.
struct DynamicMeshPiece
{
    Vector3f points[DynamicMesh::kMaxVerts];
    int count = 0;
};

// The part of the polygon inside the hull; tags[i] names the origin of the edge ending at point i: an
// input edge (its end vertex index) or a hull plane (0x80 OR its index). Empty when the polygon lies outside.
void ClipPolygonByHull(const Vector3f* points, int count, const Plane* planes, int planeCount, float quantum,
                       dynamic_array<Vector3f>& outPoints, dynamic_array<uint8_t>& outTags);
// Triangles covering the polygon outside the inside part.
void SubtractHull(const Vector3f* polygon, int count, const dynamic_array<Vector3f>& inside,
                  const dynamic_array<uint8_t>& insideTags, const Plane* planes, float quantum,
                  dynamic_array<DynamicMeshPiece>& outTriangles);
// A and B joined over a shared edge when the result stays convex and within 6 vertices.
bool MergeConvexPair(const DynamicMeshPiece& a, const DynamicMeshPiece& b, DynamicMeshPiece& out);
void MergePieces(dynamic_array<DynamicMeshPiece>& pieces);

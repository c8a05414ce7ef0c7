/*
 * Cuts obstacle footprints out of one navigation tile and writes what is left as a new tile block.
 * CarveTile turns each shape into points, the points into a convex set of planes, and those into
 * hulls that clip a DynamicMesh filled from the source. The work runs in coordinates relative to
 * the tile's centre, which WriteTile adds back. The order matters: clipping, then new heights,
 * then FinalizeMesh, and the detail meshes last, because they are matched to the final polygons by
 * index.
 */
#include "Runtime/Navigation/Carving/TileCarving.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Navigation/Carving/DetailMeshClipping.h"
#include "Runtime/Navigation/Carving/DynamicMesh.h"
#include "Runtime/Navigation/Crowd/dtObstacleShapes.h"
#include "Runtime/Navigation/Mesh/dtNavGeometry.h"
#include "Runtime/Navigation/Mesh/dtNavMemory.h"

namespace
{
constexpr float kQuantumPerTileSize = 6.1035156e-05f;
constexpr int kMaxCarvedPolys = 0x7FFF;

// Gives the zero vector for points within 1e-5 of each other rather than dividing by almost
// nothing; a NaN length fails the comparison too.
dtPoint2 Direction(const dtPoint2& from, const dtPoint2& to)
{
    const float dx = to.x - from.x, dz = to.z - from.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    return length > 1e-5f ? dtPoint2{dx / length, dz / length} : dtPoint2{0.0f, 0.0f};
}

// Bits of the polygon edges (vertex k to k + 1) the point lies on.
uint32_t EdgesUnder(const Vector3f& p, const Vector3f* poly, int count)
{
    // One bit per edge, so count must not pass 32. The limit is a squared distance, 0.01 units,
    // and a corner sets two bits: vertex 1 of a square lies on edges 0 and 1.
    uint32_t edges = 0;
    for (int k = 0; k < count; ++k)
    {
        float t = 0.0f;
        if (segmentDistSqr2D(p.GetPtr(), poly[k].GetPtr(), poly[(k + 1) % count].GetPtr(), t) < 0.0001f)
            edges |= 1u << k;
    }
    return edges;
}

// Gives the portal code of an edge on the tile's bounds, or 0 for an inner edge. Both ends must
// lie within 0.01 of one side and the edge must run the way the winding takes it there. With bmax
// x at 10, the edge from x, z = (10, 4) to (10, 1) is on the first side; reversed it gives 0.
uint16_t BorderPortal(const Vector3f& a, const Vector3f& b, const dtTileHeader& header)
{
    const auto near = [](float c, float bound) { return std::fabs(c - bound) < 0.01f; };
    if (b.z < a.z && near(a.x, header.bmax[0]) && near(b.x, header.bmax[0]))
        return kNavEdgeOnTileBorder | 0;
    if (b.x > a.x && near(a.z, header.bmax[2]) && near(b.z, header.bmax[2]))
        return kNavEdgeOnTileBorder | 2;
    if (b.z > a.z && near(a.x, header.bmin[0]) && near(b.x, header.bmin[0]))
        return kNavEdgeOnTileBorder | 4;
    if (b.x < a.x && near(a.z, header.bmin[2]) && near(b.z, header.bmin[2]))
        return kNavEdgeOnTileBorder | 6;
    return 0;
}

// Runs over the polygons twice, first to size the block and then to fill it. Both passes choose
// between the source's detail, a clipped mesh and a plain fan, and must count alike, or the second
// would write outside its sections.
int WriteTile(uint8_t** outData, int* outSize, const CarveSourceTile& source, const DynamicMesh& mesh,
              const std::vector<std::unique_ptr<ClippedDetailMesh>>& clipped, const Vector3f& tileCenter)
{
    const int V = mesh.VertCount();
    const int P = mesh.PolyCount();
    int DV = 0, DT = 0;
    for (int i = 0; i < P; ++i)
    {
        const DynamicMesh::Poly& poly = mesh.GetPoly(i);
        if (poly.clipped == 0)
        {
            if (source.detailMeshes != nullptr)
            {
                DV += source.detailMeshes[mesh.GetTag(i)].vertCount;
                DT += source.detailMeshes[mesh.GetTag(i)].triCount;
            }
        }
        else if (clipped[i] != nullptr)
        {
            DV += static_cast<int>(clipped[i]->vertices.size());
            DT += static_cast<int>(clipped[i]->indices.size() / 3);
        }
        else
        {
            DT += poly.vertCount - 2;
        }
    }
    const size_t size = sizeof(dtTileHeader) + 12u * V + sizeof(dtNavPoly) * P + sizeof(dtDetailSubMesh) * P +
                        12u * DV + sizeof(dtDetailTri) * DT;
    uint8_t* data = static_cast<uint8_t*>(navAlloc(size));
    if (data == nullptr)
        return kCarveCarved;
    // The fill relies on zeroed memory: edge flags are built up with |=, slots past vertCount are
    // left alone, and padding must be the same on each run for equal inputs to give equal bytes.
    std::memset(data, 0, size);

    dtTileHeader header;
    std::memcpy(&header, source.header, sizeof(header));
    header.polyCount = P;
    header.detailSubMeshCount = P;
    header.vertCount = V;
    header.detailVertCount = DV;
    header.detailTriCount = DT;
    // The size above has no room for bounding volume nodes, and the source's would describe
    // polygons that have since been cut.
    header.bvNodeCount = 0;
    std::memcpy(data, &header, sizeof(header));
    uint8_t* p = data + sizeof(dtTileHeader);
    float* verts = reinterpret_cast<float*>(p);
    p += 12u * V;
    dtNavPoly* polys = reinterpret_cast<dtNavPoly*>(p);
    p += sizeof(dtNavPoly) * P;
    dtDetailSubMesh* subs = reinterpret_cast<dtDetailSubMesh*>(p);
    p += sizeof(dtDetailSubMesh) * P;
    float* detailVerts = reinterpret_cast<float*>(p);
    p += 12u * DV;
    dtDetailTri* tris = reinterpret_cast<dtDetailTri*>(p);

    for (int i = 0; i < V; ++i)
    {
        const Vector3f v = mesh.GetVertex(i) + tileCenter;
        verts[3 * i + 0] = v.x;
        verts[3 * i + 1] = v.y;
        verts[3 * i + 2] = v.z;
    }
    uint32_t dv = 0, dt = 0;
    for (int i = 0; i < P; ++i)
    {
        const DynamicMesh::Poly& poly = mesh.GetPoly(i);
        const int tag = mesh.GetTag(i);
        dtNavPoly& out = polys[i];
        out.vertCount = poly.vertCount;
        out.area = source.polys[tag].area;
        out.flags = 1u << (out.area & 31);
        Vector3f corners[DynamicMesh::kMaxVerts];
        for (int k = 0; k < poly.vertCount; ++k)
        {
            out.verts[k] = poly.verts[k];
            out.neis[k] = poly.neis[k];
            corners[k] = mesh.GetVertex(poly.verts[k]) + tileCenter;
        }
        for (int k = 0; k < poly.vertCount; ++k)
        {
            if (out.neis[k] == 0)
                out.neis[k] = BorderPortal(corners[k], corners[(k + 1) % poly.vertCount], header);
        }

        dtDetailSubMesh& sub = subs[i];
        sub.vertBase = dv;
        sub.triBase = dt;
        if (poly.clipped == 0)
        {
            if (source.detailMeshes == nullptr)
                continue;
            // The copied triangles name corners by local index, so they fit only while an
            // unclipped polygon keeps the source's corners in the source's order.
            const dtDetailSubMesh& from = source.detailMeshes[tag];
            std::memcpy(detailVerts + 3 * dv, source.detailVerts + 3 * from.vertBase, 12u * from.vertCount);
            std::memcpy(tris + dt, source.detailTris + from.triBase, sizeof(dtDetailTri) * from.triCount);
            sub.vertCount = from.vertCount;
            sub.triCount = from.triCount;
        }
        else if (clipped[i] != nullptr)
        {
            const ClippedDetailMesh& c = *clipped[i];
            const int n = static_cast<int>(c.vertices.size());
            // A clipped mesh may hold no vertex at all, and memcpy wants a real source even for 0 bytes.
            if (n > 0)
                std::memcpy(detailVerts + 3 * dv, c.vertices.data(), 12u * n);
            const int triCount = static_cast<int>(c.indices.size() / 3);
            for (int t = 0; t < triCount; ++t)
            {
                dtDetailTri& tri = tris[dt + t];
                uint32_t on[3];
                for (int k = 0; k < 3; ++k)
                {
                    const uint16_t index = c.indices[3 * t + k];
                    // Local indices below vertCount mean the polygon's own corners, and a clipped
                    // mesh uses none of them: its vertex 0 in a five-cornered polygon becomes
                    // index 5.
                    tri.verts[k] = static_cast<uint16_t>(index + poly.vertCount);
                    on[k] = EdgesUnder(c.vertices[index], corners, poly.vertCount);
                }
                for (int e = 0; e < 3; ++e)
                {
                    // A triangle edge is on the outline when both its ends lie on the same polygon
                    // edge. Flags are two bits apart, so edges 0, 1 and 2 set 1, 4 and 16.
                    if ((on[e] & on[(e + 1) % 3]) != 0)
                        tri.edgeFlags |= static_cast<uint16_t>(1u << (2 * e));
                }
            }
            sub.vertCount = static_cast<uint16_t>(n);
            sub.triCount = static_cast<uint16_t>(triCount);
        }
        else
        {
            sub.vertBase = 0;
            const int fan = poly.vertCount - 2;
            for (int k = 0; k < fan; ++k)
            {
                dtDetailTri& tri = tris[dt + k];
                tri.verts[0] = 0;
                tri.verts[1] = static_cast<uint16_t>(k + 1);
                tri.verts[2] = static_cast<uint16_t>(k + 2);
                // The side opposite corner 0 is on the outline in each triangle, the other two
                // just in the first and the last. A quad gives 4 | 1 = 5 and then 4 | 16 = 20, a
                // lone triangle 21.
                tri.edgeFlags = static_cast<uint16_t>(4 | (k == 0 ? 1 : 0) | (k == fan - 1 ? 16 : 0));
            }
            sub.triCount = static_cast<uint16_t>(fan);
        }
        dv += sub.vertCount;
        dt += sub.triCount;
    }
    *outData = data;
    *outSize = static_cast<int>(size);
    return kCarveCarved;
}
} // namespace

// Fills four rings of eight points and two poles. The factor 1.0823922 is 1 / cos(22.5 degrees):
// it moves the octagon's corners out until its sides touch the circle, so the outline encloses the
// round one. For r = 0.5 the corners lie at about 0.541.
void CapsuleCarvePoints(const CarveShape& shape, const Vector3f& tileCenter, Vector3f* outPoints)
{
    const Vector3f c = shape.position - tileCenter;
    const float r = std::max(shape.extents.x, shape.extents.z);
    // Half the length of the straight part: extents.y includes the cap, and one no larger than the
    // radius leaves a ball.
    const float e = std::max(shape.extents.y - r, 0.0f);
    const float r1 = r * 1.0823922f;
    const float r2 = r * 0.70710677f * 1.0823922f;
    const Vector3f& ax = shape.axes[0];
    const Vector3f& ay = shape.axes[1];
    const Vector3f& az = shape.axes[2];
    int n = 0;
    for (int i = 0; i < 8; ++i)
    {
        const float angle = static_cast<float>(i) * 0.125f * 6.2831855f;
        const Vector3f d = std::cos(angle) * ax + std::sin(angle) * az;
        outPoints[n++] = c + r1 * d - e * ay;
        outPoints[n++] = c + r1 * d + e * ay;
        outPoints[n++] = c + r2 * d - (r2 + e) * ay;
        outPoints[n++] = c + r2 * d + (r2 + e) * ay;
    }
    outPoints[n++] = c - (r1 + e) * ay;
    outPoints[n++] = c + (r1 + e) * ay;
}

// Stores the side planes first, then two caps along the shape's up direction, then two horizontal
// planes if it leans. Inside is the negative side of each plane. count must be at least 1, since
// points[0] is read.
bool BuildCarveHull(dynamic_array<Plane>& planes, const CarveShape& shape, const Vector3f& tileCenter,
                    const Vector3f* points, int count, float clearanceHeight, float clearanceRadius)
{
    planes.clear();
    const float r = clearanceRadius;
    dynamic_array<dtPoint2> flat(kMemTempAlloc);
    dynamic_array<dtPoint2> hull(kMemTempAlloc);
    flat.resize_uninitialized(count);
    hull.resize_uninitialized(count + 1);
    for (int i = 0; i < count; ++i)
        flat[i] = dtPoint2{points[i].x, points[i].z};
    int hullCount = ConvexHull2D(flat.data(), count, hull.data());
    SimplifyPolygon(hull.data(), hullCount, r * 0.1f);

    dynamic_array<dtPoint2> offset(kMemTempAlloc);
    for (int i = 0; i < hullCount; ++i)
    {
        const dtPoint2& v = hull[i];
        const dtPoint2 d0 = Direction(hull[(i + hullCount - 1) % hullCount], v);
        const dtPoint2 d1 = Direction(v, hull[(i + 1) % hullCount]);
        const float dot = d0.x * d1.x + d0.z * d1.z;
        // Past a turn of about 90.1 degrees a mitred corner would shoot out, to 2 x r at 120
        // degrees, so two points cut it off instead. f grows from about 0.25 to 1 at a full
        // reversal.
        if (dot < -0.00174542f)
        {
            const float f = std::fabs(dot) * 0.75f + 0.25f;
            const dtPoint2 c{v.x + d0.x * f * r, v.z + d0.z * f * r};
            offset.push_back(dtPoint2{c.x + r * -d0.z, c.z + r * d0.x});
            offset.push_back(dtPoint2{c.x + r * -d1.z, c.z + r * d1.x});
        }
        else
        {
            // Dividing the mean normal by its squared length puts the new corner at distance r
            // from both sides. For normals (1, 0) and (0, 1) the mean is (0.5, 0.5), its squared
            // length 0.5, and the corner moves by (r, r).
            dtPoint2 m{(-d0.z - d1.z) * 0.5f, (d0.x + d1.x) * 0.5f};
            const float lengthSqr = m.x * m.x + m.z * m.z;
            if (lengthSqr > 0.0f)
                m = dtPoint2{m.x / lengthSqr, m.z / lengthSqr};
            offset.push_back(dtPoint2{v.x + m.x * r, v.z + m.z * r});
        }
    }
    // Counts the grown points: a lone hull point gives one and is turned away, while a two-point
    // line reverses at both ends and gives four.
    if (offset.size() < 3)
        return false;
    OutlinePlanes(offset.data(), static_cast<int>(offset.size()), planes);

    const Vector3f& e = shape.extents;
    // Each axis is weighted by the larger extent across it and by its own rise, so up leans
    // towards the broad faces. A cube's equal weights cancel its tilt and give world up; a long
    // rod's do not.
    const float weights[3] = {std::max(e.y, e.z), std::max(e.x, e.z), std::max(e.x, e.y)};
    Vector3f up = Vector3f::zero;
    for (int a = 0; a < 3; ++a)
        up = up + weights[a] * shape.axes[a].y * shape.axes[a];
    const float upLength = Magnitude(up);
    if (upLength > 1e-5f)
        up = up / upLength;
    if (Magnitude(up) < 1e-5f)
        up = Vector3f::yAxis;
    float lo = Dot(up, points[0]), hi = lo;
    for (int i = 1; i < count; ++i)
    {
        lo = std::min(lo, Dot(up, points[i]));
        hi = std::max(hi, Dot(up, points[i]));
    }
    planes.push_back(Plane(-up, lo - clearanceHeight));
    planes.push_back(Plane(up, -hi));
    // The limit is cos(10 degrees). Slanted caps of a shape leaning further can run well above and
    // below it within the grown outline, so horizontal planes taken from its bounds close the hull
    // as well.
    if (std::fabs(up.y) <= 0.9848077f)
    {
        planes.push_back(Plane(Vector3f(0.0f, -1.0f, 0.0f), shape.bounds.m_Min.y - tileCenter.y - clearanceHeight));
        planes.push_back(Plane(Vector3f::yAxis, -(shape.bounds.m_Max.y - tileCenter.y)));
    }
    return true;
}

int CarveTile(uint8_t** outData, int* outSize, const uint8_t* sourceData, int shapeCount, const CarveShape* shapes,
              float clearanceHeight, float clearanceRadius, float tileSize)
{
    *outData = nullptr;
    *outSize = 0;
    if (shapeCount <= 0)
        return kCarveRestoreSource;
    const dtTileHeader* header = reinterpret_cast<const dtTileHeader*>(sourceData);
    if (header->magic != kNavTileMagic || header->version != kNavTileVersion)
        return kCarveFailed;
    const CarveSourceTile source = ViewSourceTile(sourceData);
    const Vector3f tileCenter = (Vector3f(header->bmin) + Vector3f(header->bmax)) * 0.5f;
    DetailMesh detail;
    BuildDetailMesh(source, tileCenter, detail);

    std::vector<DynamicMesh::DetailHull> hulls;
    dynamic_array<Plane> carveHull(kMemTempAlloc);
    Vector3f points[kCapsuleCarvePoints];
    // A right-angle corner of the grown outline moves out by the square root of 2 times the
    // radius, about 1.414, so the test box is widened by slightly more.
    const float widen = clearanceRadius * 1.415f;
    for (int s = 0; s < shapeCount; ++s)
    {
        const CarveShape& shape = shapes[s];
        int pointCount = 0;
        if (shape.kind == CarveShape::kCapsule)
        {
            CapsuleCarvePoints(shape, tileCenter, points);
            pointCount = kCapsuleCarvePoints;
        }
        else if (shape.kind == CarveShape::kBox)
        {
            float corners[24];
            const Vector3f center = shape.position - tileCenter;
            orientedBoxCorners(center.GetPtr(), shape.extents.GetPtr(), shape.axes[0].GetPtr(), shape.axes[1].GetPtr(),
                               shape.axes[2].GetPtr(), corners);
            for (int i = 0; i < 8; ++i)
                points[i] = Vector3f(corners + 3 * i);
            pointCount = 8;
        }
        else
        {
            continue;
        }
        if (!BuildCarveHull(carveHull, shape, tileCenter, points, pointCount, clearanceHeight, clearanceRadius))
            continue;
        MinMaxAABB testBox(shape.bounds.m_Min - tileCenter, shape.bounds.m_Max - tileCenter);
        testBox.m_Min.x -= widen;
        testBox.m_Max.x += widen;
        testBox.m_Min.z -= widen;
        testBox.m_Max.z += widen;
        testBox.m_Min.y -= clearanceHeight * 1.415f;
        BuildDetailHulls(hulls, carveHull, testBox, detail, source);
    }

    const float quantum = tileSize * kQuantumPerTileSize;
    DynamicMesh mesh(quantum);
    mesh.Reserve(header->vertCount, header->polyCount);
    for (int i = 0; i < header->vertCount; ++i)
        mesh.AddVertex(Vector3f(source.verts + 3 * i) - tileCenter);
    // The index i becomes the polygon's tag. Pieces cut from it carry the tag, through which their
    // area, detail mesh and heights are later found in the source.
    for (int i = 0; i < header->polyCount; ++i)
        mesh.AddPolygon(source.polys[i].verts, i, source.polys[i].vertCount);
    if (!mesh.ClipPolys(hulls))
        return kCarveRestoreSource;
    // Past 16-bit vertex indices the pieces no longer name their own vertices: like a block that cannot be
    // allocated, such a cut leaves no tile rather than a wrong one.
    if (mesh.PolyCount() == 0 || mesh.VertCount() > DynamicMesh::kMaxVertCount)
        return kCarveCarved;

    // Holds the source polygon each vertex takes its height from, or -1 to leave the height alone.
    // A vertex shared by several clipped pieces takes the last one's tag.
    dynamic_array<int> heightSource(kMemTempAlloc);
    heightSource.resize_initialized(mesh.VertCount(), -1);
    for (int i = 0; i < mesh.PolyCount(); ++i)
    {
        const DynamicMesh::Poly& poly = mesh.GetPoly(i);
        if (poly.clipped == 0)
            continue;
        for (int k = 0; k < poly.vertCount; ++k)
            heightSource[poly.verts[k]] = mesh.GetTag(i);
    }
    for (int v = 0; v < mesh.VertCount(); ++v)
    {
        if (heightSource[v] != -1)
            mesh.SetVertexHeight(v, PickDetailPolyHeight(detail, heightSource[v], mesh.GetVertex(v)));
    }
    mesh.FinalizeMesh();
    // A neighbour code with the top bit set is a portal, so a block holds at most 0x7FFF polygons.
    if (mesh.PolyCount() == 0 || mesh.PolyCount() > kMaxCarvedPolys)
        return kCarveCarved;

    std::vector<std::unique_ptr<ClippedDetailMesh>> clipped;
    ClipDetailMeshes(clipped, mesh, detail, tileCenter, quantum);
    return WriteTile(outData, outSize, source, mesh, clipped, tileCenter);
}

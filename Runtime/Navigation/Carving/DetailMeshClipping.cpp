/*
 * Cuts the height-detail triangles of a navigation tile to the shapes that carving leaves.
 * ViewSourceTile lays typed pointers over the tile's bytes, and BuildDetailMesh copies them into
 * vertices, triangles and search trees, relative to the tile centre. BuildDetailHulls turns the
 * polygons touched by a carve hull into groups with outline planes; ClipDetailMeshes cuts the
 * source triangles to the clipped polygons of a dynamic mesh. Both, like PickDetailPolyHeight,
 * reach the triangles through QueryDetailBVTree and a callback. Clipping keeps the side where the
 * plane distance is zero or less, and the outline planes rely on that.
 */
#include "Runtime/Navigation/Carving/DetailMeshClipping.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/Navigation/Mesh/dtNavGeometry.h"

// Nothing is copied, so the bytes must outlive the returned view. The arrays follow the header
// back to back in the order read here; 4 vertices, for example, put the polygons 48 bytes after
// the header.
CarveSourceTile ViewSourceTile(const uint8_t* data)
{
    CarveSourceTile tile{};
    tile.header = reinterpret_cast<const dtTileHeader*>(data);
    const dtTileHeader& h = *tile.header;
    const uint8_t* p = data + sizeof(dtTileHeader);
    tile.verts = reinterpret_cast<const float*>(p);
    p += sizeof(float) * 3 * h.vertCount;
    tile.polys = reinterpret_cast<const dtNavPoly*>(p);
    p += sizeof(dtNavPoly) * h.polyCount;
    // Null is what tells BuildDetailMesh that the tile has no detail data.
    tile.detailMeshes = h.detailSubMeshCount > 0 ? reinterpret_cast<const dtDetailSubMesh*>(p) : nullptr;
    p += sizeof(dtDetailSubMesh) * h.detailSubMeshCount;
    tile.detailVerts = reinterpret_cast<const float*>(p);
    p += sizeof(float) * 3 * h.detailVertCount;
    tile.detailTris = reinterpret_cast<const dtDetailTri*>(p);
    return tile;
}

namespace
{
struct TreeItem
{
    Vector3f min;
    Vector3f max;
    int number;
};

// Writes the tree depth first: a node, its left half, its right half. A leaf stores its triangle
// number, zero or more; an inner node stores minus the number of nodes below it. Two triangles
// give three nodes, with -2 in the root. The range must hold at least one item.
void BuildDetailBVTree(TreeItem* items, int first, int end, dynamic_array<DetailBVNode>& nodes)
{
    // An index, as push_back in the recursion may move the array and invalidate a reference.
    const int self = static_cast<int>(nodes.size());
    DetailBVNode node{items[first].min, items[first].max, 0};
    for (int i = first + 1; i < end; ++i)
    {
        node.min = Min(node.min, items[i].min);
        node.max = Max(node.max, items[i].max);
    }
    nodes.push_back(node);
    if (end - first == 1)
    {
        nodes[self].index = items[first].number;
        return;
    }
    const Vector3f extent = node.max - node.min;
    int axis = 0;
    if (extent.y > extent.x)
        axis = 1;
    if (extent.z > extent[axis])
        axis = 2;
    // min + max is twice the centre, which sorts the same without halving.
    std::sort(items + first, items + end,
              [axis](const TreeItem& a, const TreeItem& b)
              { return a.min[axis] + a.max[axis] < b.min[axis] + b.max[axis]; });
    const int split = first + (end - first) / 2;
    BuildDetailBVTree(items, first, split, nodes);
    BuildDetailBVTree(items, split, end, nodes);
    // Known once both halves are written. An inner node has at least two nodes below it, so it
    // cannot be taken for the leaf of triangle 0.
    nodes[self].index = -(static_cast<int>(nodes.size()) - self - 1);
}

Vector3f Corner(const DetailMesh& mesh, const DetailPoly& poly, const dtDetailTri& tri, int k)
{
    return mesh.vertices[poly.vertBase + tri.verts[k]];
}
} // namespace

// Gives each polygon its own run of vertices, outline corners first and detail vertices after
// them. With 4 corners and 2 detail vertices, a triangle's corner numbers 0 to 3 name the outline
// and 4 and 5 the rest. Corners shared by neighbours are stored once per polygon.
void BuildDetailMesh(const CarveSourceTile& tile, const Vector3f& tileCenter, DetailMesh& out)
{
    const dtTileHeader& h = *tile.header;
    out.vertices.clear();
    out.polys.clear();
    out.nodes.clear();
    out.triangles.assign(tile.detailTris, tile.detailTris + (tile.detailMeshes != nullptr ? h.detailTriCount : 0));
    dynamic_array<TreeItem> items(kMemTempAlloc);
    dynamic_array<DetailBVNode> scratch(kMemTempAlloc);
    for (int i = 0; i < h.polyCount; ++i)
    {
        const dtNavPoly& poly = tile.polys[i];
        DetailPoly dp{};
        dp.vertBase = static_cast<int>(out.vertices.size());
        for (int k = 0; k < poly.vertCount; ++k)
            out.vertices.push_back(Vector3f(tile.verts + 3 * poly.verts[k]) - tileCenter);
        dp.vertCount = poly.vertCount;
        if (tile.detailMeshes != nullptr)
        {
            const dtDetailSubMesh& sub = tile.detailMeshes[i];
            for (int k = 0; k < sub.vertCount; ++k)
                out.vertices.push_back(Vector3f(tile.detailVerts + 3 * (sub.vertBase + k)) - tileCenter);
            dp.vertCount += sub.vertCount;
            dp.triBase = static_cast<int>(sub.triBase);
            dp.triCount = sub.triCount;
        }
        dp.nodeBase = static_cast<int>(out.nodes.size());
        // Below the threshold nodeCount stays 0, which makes QueryDetailBVTree go through all of
        // the polygon's triangles.
        if (dp.triCount >= kDetailTreeMinTriangles)
        {
            items.clear();
            for (int t = 0; t < dp.triCount; ++t)
            {
                const dtDetailTri& tri = out.triangles[dp.triBase + t];
                TreeItem item{Corner(out, dp, tri, 0), Corner(out, dp, tri, 0), t};
                for (int k = 1; k < 3; ++k)
                {
                    item.min = Min(item.min, Corner(out, dp, tri, k));
                    item.max = Max(item.max, Corner(out, dp, tri, k));
                }
                items.push_back(item);
            }
            // Nodes hold triangle numbers and counts, not positions in the array, so a tree built
            // from index 0 can be appended anywhere.
            scratch.clear();
            BuildDetailBVTree(items.data(), 0, dp.triCount, scratch);
            for (const DetailBVNode& node : scratch)
                out.nodes.push_back(node);
            dp.nodeCount = static_cast<int>(scratch.size());
        }
        out.polys.push_back(dp);
    }
}

// Passes the callback mesh-wide triangle indices in batches of at most kDetailQueryBatch. The box
// test uses x and z alone and counts touching as overlap. A polygon without a tree yields its
// triangles untested, so a callback must do its own exact check.
void QueryDetailBVTree(const DetailMesh& mesh, const DetailPoly& poly, const Vector3f& min, const Vector3f& max,
                       QueryDetailBVTreeCallback& callback)
{
    int batch[kDetailQueryBatch];
    int count = 0;
    const auto add = [&](int triangle)
    {
        if (count == kDetailQueryBatch)
        {
            callback.ProcessTriangles(mesh, poly, batch, count);
            count = 0;
        }
        batch[count++] = triangle;
    };
    if (poly.nodeCount == 0)
    {
        for (int t = 0; t < poly.triCount; ++t)
            add(poly.triBase + t);
    }
    else
    {
        const int end = poly.nodeBase + poly.nodeCount;
        for (int i = poly.nodeBase; i < end;)
        {
            const DetailBVNode& node = mesh.nodes[i];
            const bool overlap =
                node.min.x <= max.x && node.max.x >= min.x && node.min.z <= max.z && node.max.z >= min.z;
            const bool leaf = node.index >= 0;
            if (leaf && overlap)
                add(poly.triBase + node.index);
            // A hit or a leaf moves to the next node; a missed inner node jumps over its subtree.
            // With index -2 the step is 3, past the node and its two leaves.
            i += overlap || leaf ? 1 : 1 - node.index;
        }
    }
    if (count > 0)
        callback.ProcessTriangles(mesh, poly, batch, count);
}

// Returns -1 if no point is in front of the plane, 1 if all are, and 0 if out holds the part
// behind or on it. Only the last case writes to out, which must be a different array from in. An
// empty polygon gives -1.
int ClipPolygonByPlane(const dynamic_array<Vector3f>& in, const Plane& plane, dynamic_array<Vector3f>& out)
{
    const int n = static_cast<int>(in.size());
    float dists[64];
    dynamic_array<float> many(kMemTempAlloc);
    float* d = dists;
    if (n > 64)
    {
        many.resize_uninitialized(n);
        d = many.data();
    }
    float lo = FLT_MAX, hi = -FLT_MAX;
    for (int i = 0; i < n; ++i)
    {
        d[i] = plane.GetDistanceToPoint(in[i]);
        lo = std::min(lo, d[i]);
        hi = std::max(hi, d[i]);
    }
    // Tested first, so a polygon lying in the plane is kept whole.
    if (hi <= 0.0f)
        return -1;
    if (lo > 0.0f)
        return 1;
    out.clear();
    for (int b = 0, a = n - 1; b < n; a = b++)
    {
        // Strict signs leave points on the plane to the test below, so they are added once, and
        // keep the divisor from being zero. Distances 1 and -3 give 1 / 4, a quarter of the way
        // from a to b.
        if ((d[a] > 0.0f && d[b] < 0.0f) || (d[a] < 0.0f && d[b] > 0.0f))
            out.push_back(in[a] + (in[b] - in[a]) * (d[a] / (d[a] - d[b])));
        if (d[b] <= 0.0f)
            out.push_back(in[b]);
    }
    return 0;
}

// Cuts in place, using scratch as the target of each step. A polygon wholly in front of one plane
// ends up empty.
void ClipPolygonByPlanes(dynamic_array<Vector3f>& polygon, const Plane* planes, int count,
                         dynamic_array<Vector3f>& scratch)
{
    for (int i = 0; i < count; ++i)
    {
        const int side = ClipPolygonByPlane(polygon, planes[i], scratch);
        if (side == 1)
        {
            polygon.clear();
            return;
        }
        if (side == 0)
            polygon.assign(scratch.begin(), scratch.end());
    }
}

// Must run before Weld. The vertex list is borrowed and has to outlive the welding; points already
// in it are not welded to.
void DetailVertexWelder::Reset(float weldDistance, dynamic_array<Vector3f>* vertices)
{
    m_WeldDistance = weldDistance;
    m_Vertices = vertices;
    m_Next.clear();
    for (int& head : m_Buckets)
        head = -1;
}

// Cells are ten weld distances wide: at 0.01, the coordinate 0.25 falls into cell 2 and -0.05 into
// cell -1.
int DetailVertexWelder::Cell(float c) const
{
    // Far-off coordinates (a block may place its vertices anywhere finite) share the outermost cells; so
    // does a NaN from a zero quantum.
    const float cell = std::floor(c / (10.0f * m_WeldDistance));
    // Written with a negation so that NaN, which fails the comparison, lands here. The limit of
    // 2^30 keeps the cast in range and lets the loops in Weld step past the last cell without
    // overflow.
    if (!(cell > -1073741824.0f))
        return -1073741824;
    return cell < 1073741824.0f ? static_cast<int>(cell) : 1073741824;
}

// Returns the index of the nearest chained vertex closer than the weld distance, or appends p and
// returns its new index. With a distance of 0 each point is appended.
int DetailVertexWelder::Weld(const Vector3f& p)
{
    const float w = m_WeldDistance;
    dynamic_array<Vector3f>& verts = *m_Vertices;
    // Vertices the list held before the reset are in no chain.
    m_Next.resize_initialized(verts.size(), -1);
    float best = w * w;
    int found = -1;
    // A partner may lie across a cell border: with distance 0.01, x = 0.095 searches cells 0 and
    // 1.
    for (int z = Cell(p.z - w); z <= Cell(p.z + w); ++z)
    {
        for (int y = Cell(p.y - w); y <= Cell(p.y + w); ++y)
        {
            for (int x = Cell(p.x - w); x <= Cell(p.x + w); ++x)
            {
                // Unsigned arithmetic lets negative cells wrap. Cell (1, 2, 3) gives 98 and so
                // bucket 34. Other cells may share a bucket, which the distance test sorts out.
                const uint32_t bucket =
                    (3u * static_cast<uint32_t>(x) + static_cast<uint32_t>(y) + 31u * static_cast<uint32_t>(z)) & 63u;
                for (int i = m_Buckets[bucket]; i != -1; i = m_Next[i])
                {
                    const float d = SqrMagnitude(verts[i] - p);
                    if (d < best)
                    {
                        best = d;
                        found = i;
                    }
                }
            }
        }
    }
    if (found != -1)
        return found;
    const int index = static_cast<int>(verts.size());
    verts.push_back(p);
    // Must be the same formula as in the search, or the vertex would not be found again. It is
    // filed under its own cell; the search covers the neighbouring ones.
    const uint32_t bucket = (3u * static_cast<uint32_t>(Cell(p.x)) + static_cast<uint32_t>(Cell(p.y)) +
                             31u * static_cast<uint32_t>(Cell(p.z))) &
                            63u;
    m_Next.push_back(m_Buckets[bucket]);
    m_Buckets[bucket] = index;
    return index;
}

// Drops, in place, points closer than tolerance to the segment between their two neighbours.
// Between (0, 0) and (2, 0), the point (1, 0.001) goes at tolerance 0.01. Two points may be all
// that is left, so the caller must check count.
void SimplifyPolygon(dtPoint2* points, int& count, float tolerance)
{
    if (count < 3)
        return;
    const float limit = tolerance * tolerance;
    for (int i = 0; i < count && count > 2;)
    {
        const dtPoint2& prev = points[(i + count - 1) % count];
        const dtPoint2& next = points[(i + 1) % count];
        const float p[3] = {points[i].x, 0.0f, points[i].z};
        const float a[3] = {prev.x, 0.0f, prev.z};
        const float b[3] = {next.x, 0.0f, next.z};
        float t = 0.0f;
        if (segmentDistSqr2D(p, a, b, t) < limit)
        {
            for (int k = i; k + 1 < count; ++k)
                points[k] = points[k + 1];
            --count;
        }
        else
        {
            ++i;
        }
    }
}

// Appends one upright plane per edge. Normals point outwards for points that run like (0, 0), (0,
// 1), (1, 1), (1, 0) in x and z: the first edge gives (-1, 0, 0), so the inside has negative
// distance. The opposite order would turn them inwards.
void OutlinePlanes(const dtPoint2* points, int count, dynamic_array<Plane>& out)
{
    for (int i = 0; i < count; ++i)
    {
        const dtPoint2& a = points[i];
        const dtPoint2& b = points[(i + 1) % count];
        const float dx = b.x - a.x, dz = b.z - a.z;
        const float length = std::sqrt(dx * dx + dz * dz);
        // An edge too short for a direction gets a zero plane, whose distance is 0 everywhere, so
        // clipping ignores it.
        const Vector3f normal = length > 1e-5f ? Vector3f(-dz, 0.0f, dx) / length : Vector3f::zero;
        out.push_back(Plane(normal, -(normal.x * a.x + normal.z * a.z)));
    }
}

namespace
{
// Collects what is left of each triangle inside the carve hull as welded points. The callback sets
// hit but does not clear it, so the caller resets it for each polygon.
class HullClipCallback final : public QueryDetailBVTreeCallback
{
public:
    HullClipCallback(const dynamic_array<Plane>& planes, DetailVertexWelder& welder)
        : m_Planes(planes), m_Welder(welder)
    {
    }
    void ProcessTriangles(const DetailMesh& mesh, const DetailPoly& poly, const int* triangles, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            const dtDetailTri& tri = mesh.triangles[triangles[i]];
            m_Polygon.clear();
            for (int k = 0; k < 3; ++k)
                m_Polygon.push_back(Corner(mesh, poly, tri, k));
            ClipPolygonByPlanes(m_Polygon, m_Planes.data(), static_cast<int>(m_Planes.size()), m_Scratch);
            for (const Vector3f& v : m_Polygon)
                m_Welder.Weld(v);
            if (!m_Polygon.empty())
                hit = true;
        }
    }
    bool hit = false;

private:
    const dynamic_array<Plane>& m_Planes;
    DetailVertexWelder& m_Welder;
    dynamic_array<Vector3f> m_Polygon{kMemTempAlloc};
    dynamic_array<Vector3f> m_Scratch{kMemTempAlloc};
};

// vertCount includes the detail vertices, so the box also covers their heights.
MinMaxAABB PolyBounds(const DetailMesh& mesh, const DetailPoly& poly)
{
    MinMaxAABB box;
    for (int k = 0; k < poly.vertCount; ++k)
        box.Encapsulate(mesh.vertices[poly.vertBase + k]);
    return box;
}
} // namespace

// Marks the polygons whose boxes meet testBox, joins marked neighbours into groups and gives each
// group the outline of its parts inside carveHull. New groups are appended after those already in
// hulls. A group with no area left stays in the list with no polygons.
void BuildDetailHulls(std::vector<DynamicMesh::DetailHull>& hulls, const dynamic_array<Plane>& carveHull,
                      const MinMaxAABB& testBox, const DetailMesh& mesh, const CarveSourceTile& tile)
{
    const int polyCount = tile.header->polyCount;
    dynamic_array<uint8_t> marked(kMemTempAlloc);
    dynamic_array<uint8_t> grouped(kMemTempAlloc);
    marked.resize_initialized(polyCount, 0);
    grouped.resize_initialized(polyCount, 0);
    for (int i = 0; i < polyCount; ++i)
        marked[i] = IntersectMinMaxAABB(PolyBounds(mesh, mesh.polys[i]), testBox) ? 1 : 0;

    const size_t firstNew = hulls.size();
    dynamic_array<int> stack(kMemTempAlloc);
    for (int i = 0; i < polyCount; ++i)
    {
        if (marked[i] == 0 || grouped[i] != 0)
            continue;
        DynamicMesh::DetailHull& group = hulls.emplace_back();
        // Set when pushed, not when popped, so a polygon enters the stack once.
        grouped[i] = 1;
        stack.push_back(i);
        while (!stack.empty())
        {
            const int p = stack.back();
            stack.pop_back();
            group.polys.push_back(p);
            const dtNavPoly& poly = tile.polys[p];
            for (int k = 0; k < poly.vertCount; ++k)
            {
                // Neighbour numbers start at 1, so 5 means polygon 4. Zero, values above 0x7FFF
                // and values past the count are not followed.
                const int nei = poly.neis[k];
                if (nei < 1 || nei > 0x7FFF || nei > polyCount)
                    continue;
                if (marked[nei - 1] != 0 && grouped[nei - 1] == 0)
                {
                    grouped[nei - 1] = 1;
                    stack.push_back(nei - 1);
                }
            }
        }
    }

    DetailVertexWelder welder;
    dynamic_array<Vector3f> welded(kMemTempAlloc);
    dynamic_array<dtPoint2> points(kMemTempAlloc);
    dynamic_array<dtPoint2> hull(kMemTempAlloc);
    for (size_t g = firstNew; g < hulls.size(); ++g)
    {
        DynamicMesh::DetailHull& group = hulls[g];
        welded.clear();
        welder.Reset(0.01f, &welded);
        HullClipCallback callback(carveHull, welder);
        for (size_t k = 0; k < group.polys.size();)
        {
            callback.hit = false;
            QueryDetailBVTree(mesh, mesh.polys[group.polys[k]], testBox.m_Min, testBox.m_Max, callback);
            if (callback.hit)
            {
                ++k;
                continue;
            }
            // The last polygon fills the gap and k stays, so that one is tested next. The order
            // within the group is not kept.
            group.polys[k] = group.polys.back();
            group.polys.pop_back();
        }
        if (welded.empty())
        {
            group.polys.clear();
            continue;
        }
        points.resize_uninitialized(welded.size());
        for (size_t k = 0; k < welded.size(); ++k)
            points[k] = dtPoint2{welded[k].x, welded[k].z};
        hull.resize_uninitialized(welded.size() + 1);
        int count = ConvexHull2D(points.data(), static_cast<int>(points.size()), hull.data());
        SimplifyPolygon(hull.data(), count, 0.01f);
        if (count > 2)
            OutlinePlanes(hull.data(), count, group.planes);
        else
            group.polys.clear();
    }
}

namespace
{
// Finds the height at a position. A triangle that covers it in x and z gives the height directly
// and sets m_Best to 0, after which only another such triangle can replace it; otherwise the
// nearest edge decides. The position's own height is the result if no triangle is offered.
class PickHeightCallback final : public QueryDetailBVTreeCallback
{
public:
    explicit PickHeightCallback(const Vector3f& position) : m_Position(position), height(position.y) {}
    void ProcessTriangles(const DetailMesh& mesh, const DetailPoly& poly, const int* triangles, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            const dtDetailTri& tri = mesh.triangles[triangles[i]];
            const Vector3f c[3] = {Corner(mesh, poly, tri, 0), Corner(mesh, poly, tri, 1), Corner(mesh, poly, tri, 2)};
            float h = 0.0f;
            if (heightOnTriangle(m_Position.GetPtr(), c[0].GetPtr(), c[1].GetPtr(), c[2].GetPtr(), h))
            {
                height = h;
                m_Best = 0.0f;
                continue;
            }
            if (!(m_Best > 0.0f))
                continue;
            float nearest = FLT_MAX;
            float nearestHeight = 0.0f;
            for (int e = 0; e < 3; ++e)
            {
                const Vector3f& a = c[e];
                const Vector3f& b = c[(e + 1) % 3];
                float t = 0.0f;
                const float d = segmentDistSqr2D(m_Position.GetPtr(), a.GetPtr(), b.GetPtr(), t);
                if (d < nearest)
                {
                    nearest = d;
                    nearestHeight = a.y + (b.y - a.y) * t;
                }
            }
            if (nearest < m_Best)
            {
                m_Best = nearest;
                height = nearestHeight;
            }
        }
    }

private:
    Vector3f m_Position;
    float m_Best = FLT_MAX;

public:
    float height;
};

// Cuts each triangle to the outline and adds the rest as a fan around its first point: five points
// give (0, 1, 2), (0, 2, 3) and (0, 3, 4).
class DetailClipCallback final : public QueryDetailBVTreeCallback
{
public:
    DetailClipCallback(ClippedDetailMesh& out, const dynamic_array<Plane>& planes, DetailVertexWelder& welder)
        : m_Out(out), m_Planes(planes), m_Welder(welder)
    {
    }
    void ProcessTriangles(const DetailMesh& mesh, const DetailPoly& poly, const int* triangles, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            const dtDetailTri& tri = mesh.triangles[triangles[i]];
            m_Polygon.clear();
            for (int k = 0; k < 3; ++k)
                m_Polygon.push_back(Corner(mesh, poly, tri, k));
            ClipPolygonByPlanes(m_Polygon, m_Planes.data(), static_cast<int>(m_Planes.size()), m_Scratch);
            if (m_Polygon.size() < 2)
                continue;
            const int first = m_Welder.Weld(m_Polygon[0]);
            int previous = m_Welder.Weld(m_Polygon[1]);
            for (size_t k = 2; k < m_Polygon.size(); ++k)
            {
                const int current = m_Welder.Weld(m_Polygon[k]);
                // Points welded to the same vertex would make a triangle without area.
                if (first != previous && previous != current && first != current)
                {
                    m_Out.indices.push_back(static_cast<uint16_t>(first));
                    m_Out.indices.push_back(static_cast<uint16_t>(previous));
                    m_Out.indices.push_back(static_cast<uint16_t>(current));
                }
                previous = current;
            }
        }
    }

private:
    ClippedDetailMesh& m_Out;
    const dynamic_array<Plane>& m_Planes;
    DetailVertexWelder& m_Welder;
    dynamic_array<Vector3f> m_Polygon{kMemTempAlloc};
    dynamic_array<Vector3f> m_Scratch{kMemTempAlloc};
};
} // namespace

float PickDetailPolyHeight(const DetailMesh& mesh, int poly, const Vector3f& position)
{
    PickHeightCallback callback(position);
    // y needs no reach, as the query ignores height. In a polygon with a tree, triangles whose
    // boxes lie more than 0.1 away in x or z are not considered.
    const Vector3f reach(0.1f, 0.0f, 0.1f);
    QueryDetailBVTree(mesh, mesh.polys[poly], position - reach, position + reach, callback);
    return callback.height;
}

// out gets one entry per dynamic polygon, in the same order; the entry stays null for a polygon
// that is skipped below.
void ClipDetailMeshes(std::vector<std::unique_ptr<ClippedDetailMesh>>& out, const DynamicMesh& dynamicMesh,
                      const DetailMesh& mesh, const Vector3f& tileCenter, float quantum)
{
    out.clear();
    out.resize(dynamicMesh.PolyCount());
    DetailVertexWelder welder;
    dynamic_array<Plane> planes(kMemTempAlloc);
    for (int i = 0; i < dynamicMesh.PolyCount(); ++i)
    {
        const DynamicMesh::Poly& poly = dynamicMesh.GetPoly(i);
        const DetailPoly& source = mesh.polys[dynamicMesh.GetTag(i)];
        if (poly.clipped == 0 || poly.vertCount == source.vertCount)
            continue;
        dtPoint2 outline[DynamicMesh::kMaxVerts];
        Vector3f min(FLT_MAX, 0.0f, FLT_MAX), max(-FLT_MAX, 0.0f, -FLT_MAX);
        for (int k = 0; k < poly.vertCount; ++k)
        {
            const Vector3f& v = dynamicMesh.GetVertex(poly.verts[k]);
            outline[k] = dtPoint2{v.x, v.z};
            min = Min(min, v);
            max = Max(max, v);
        }
        planes.clear();
        OutlinePlanes(outline, poly.vertCount, planes);
        // Two quanta of margin keep triangles at the very edge of the outline from being missed by
        // the box test.
        const Vector3f widen(2.0f * quantum, 0.0f, 2.0f * quantum);
        out[i] = std::make_unique<ClippedDetailMesh>();
        ClippedDetailMesh& clipped = *out[i];
        clipped.polygon = i;
        welder.Reset(quantum, &clipped.vertices);
        DetailClipCallback callback(clipped, planes, welder);
        QueryDetailBVTree(mesh, source, min - widen, max + widen, callback);
        // Done last, as the planes and the welding work relative to the tile centre.
        for (Vector3f& v : clipped.vertices)
            v = v + tileCenter;
    }
}

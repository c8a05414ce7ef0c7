/*
 * Cuts convex hulls out of a mesh of convex polygons and prepares what remains for use as a
 * connected mesh. Points enter through a hash grid that welds those closer than the quantum, and
 * each polygon carries a tag that its pieces inherit. For every polygon a hull lists by tag,
 * ClipPolys finds the part inside, triangulates the rest around it, merges the triangles into
 * larger convex pieces and appends them in place of the original. FinalizeMesh comes after all
 * cutting: it removes slivers and unused vertices, then links polygons across shared edges.
 */
#include "Runtime/Navigation/Carving/DynamicMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The turn at corner c between p and n: positive where a clockwise polygon is convex.
float Turn(const Vector3f& p, const Vector3f& c, const Vector3f& n)
{
    // Twice the signed x-z area of the triangle p, c, n; y plays no part. For (0,0), (0,1), (1,1)
    // in (x,z) it gives 1 * 1 - 0 * 1 = 1. Rotating the three arguments keeps the value, which
    // MergeConvexPair relies on.
    return (c.z - p.z) * (n.x - p.x) - (c.x - p.x) * (n.z - p.z);
}

// Hashes a cell to one of 2048 chains. The unsigned casts make negative cells wrap in a defined
// way. Different cells may share a chain, so a hit proves nothing until the positions are
// compared.
uint32_t BucketOf(int cx, int cy, int cz)
{
    return (static_cast<uint32_t>(cx) * 835u + static_cast<uint32_t>(cy) * 65u + static_cast<uint32_t>(cz) * 799u) &
           2047u;
}

bool HasTag(const dynamic_array<int>& tags, int tag)
{
    for (int t : tags)
    {
        if (t == tag)
            return true;
    }
    return false;
}
} // namespace

DynamicMesh::DynamicMesh(float quantum) : m_Quantum(quantum)
{
    // -1 ends a chain, since 0 is a valid vertex index.
    for (int& head : m_Buckets)
        head = -1;
}

void DynamicMesh::Reserve(int vertCount, int polyCount)
{
    m_Verts.reserve(vertCount);
    m_Next.reserve(vertCount);
    m_Polys.reserve(polyCount);
    m_Tags.reserve(polyCount);
}

int DynamicMesh::Cell(float c) const
{
    // Far-off coordinates (a block may place its vertices anywhere finite) share the outermost cells; so
    // does a NaN from a zero quantum.
    const float cell = std::floor(c / (10.0f * m_Quantum));
    // Written as a negated test so that NaN lands here too. The limits keep the cast within int
    // range and leave room for the loops in FindOrAddVertex to step past their last cell.
    if (!(cell > -1073741824.0f))
        return -1073741824;
    return cell < 1073741824.0f ? static_cast<int>(cell) : 1073741824;
}

// Adds without looking for a twin, so equal positions stay separate vertices. m_Next runs parallel
// to m_Verts, and the new vertex becomes the head of its chain.
int DynamicMesh::AddVertex(const Vector3f& position)
{
    const int index = VertCount();
    m_Verts.push_back(position);
    const uint32_t bucket = BucketOf(Cell(position.x), Cell(position.y), Cell(position.z));
    m_Next.push_back(m_Buckets[bucket]);
    m_Buckets[bucket] = index;
    return index;
}

// Returns the nearest vertex strictly closer than the quantum, or adds the position. With a
// quantum of 0 nothing can be closer, so every call adds a vertex.
int DynamicMesh::FindOrAddVertex(const Vector3f& position)
{
    const float q = m_Quantum;
    float best = q * q;
    int found = -1;
    // Cells are ten quanta wide, so the reach covers at most two per axis. With a quantum of 0.01,
    // x = 0.0996 searches 0.0896 to 0.1096, that is cells 0 and 1, and so finds a twin at 0.1004
    // across the boundary.
    const int x0 = Cell(position.x - q), x1 = Cell(position.x + q);
    const int y0 = Cell(position.y - q), y1 = Cell(position.y + q);
    const int z0 = Cell(position.z - q), z1 = Cell(position.z + q);
    for (int z = z0; z <= z1; ++z)
    {
        for (int y = y0; y <= y1; ++y)
        {
            for (int x = x0; x <= x1; ++x)
            {
                // Two of the cells may hash to the same chain; walking it twice is harmless
                // because only a strictly smaller distance replaces the find.
                for (int i = m_Buckets[BucketOf(x, y, z)]; i != -1; i = m_Next[i])
                {
                    const float d = SqrMagnitude(m_Verts[i] - position);
                    if (d < best)
                    {
                        best = d;
                        found = i;
                    }
                }
            }
        }
    }
    return found != -1 ? found : AddVertex(position);
}

// Takes vertex indices as they are, without welding. Poly{} zeroes the neighbours, which
// ConnectPolygons relies on: 0 means no neighbour.
void DynamicMesh::AddPolygon(const uint16_t* verts, int tag, int count)
{
    Poly poly{};
    for (int i = 0; i < count; ++i)
        poly.verts[i] = verts[i];
    poly.vertCount = static_cast<uint8_t>(count);
    m_Polys.push_back(poly);
    m_Tags.push_back(tag);
}

// Welds each point, so pieces of adjacent polygons come to share vertices along their common
// border. Two points of one polygon may weld to the same index; RemoveRepeatedVertices drops such
// repeats later. The indices are cut to 16 bits, which is why ClipPolys watches the vertex count.
void DynamicMesh::AddPolygonFromPoints(const Vector3f* points, int count, int tag, uint8_t clipped)
{
    Poly poly{};
    for (int i = 0; i < count; ++i)
        poly.verts[i] = static_cast<uint16_t>(FindOrAddVertex(points[i]));
    poly.vertCount = static_cast<uint8_t>(count);
    poly.clipped = clipped;
    m_Polys.push_back(poly);
    m_Tags.push_back(tag);
}

int DynamicMesh::GetPolygonPoints(int poly, Vector3f* out) const
{
    const Poly& p = m_Polys[poly];
    for (int i = 0; i < p.vertCount; ++i)
        out[i] = m_Verts[p.verts[i]];
    return p.vertCount;
}

// Returns whether any polygon was replaced or removed. Hulls are applied in turn, so pieces left
// by one hull are cut again by later ones that list their tag.
bool DynamicMesh::ClipPolys(const std::vector<DetailHull>& hulls)
{
    bool cut = false;
    dynamic_array<Vector3f> inside(kMemTempAlloc);
    dynamic_array<uint8_t> insideTags(kMemTempAlloc);
    dynamic_array<DynamicMeshPiece> pieces(kMemTempAlloc);
    for (const DetailHull& hull : hulls)
    {
        // Fixed before the loop: pieces appended during this turn already lie outside this hull
        // and are not visited again for it.
        const int count = PolyCount();
        int removed = 0;
        for (int i = 0; i < count; ++i)
        {
            // Wrapped indices would cut pieces out of the wrong vertices, and the pieces multiply.
            if (VertCount() > kMaxVertCount)
                break;
            const int tag = m_Tags[i];
            if (!HasTag(hull.polys, tag))
                continue;
            Vector3f points[kMaxVerts];
            const int n = GetPolygonPoints(i, points);
            ClipPolygonByHull(points, n, hull.planes.data(), static_cast<int>(hull.planes.size()), m_Quantum, inside,
                              insideTags);
            // Empty means the polygon is clear of the hull. A polygon that merely touches it gives
            // a point or an edge here and is still split.
            if (inside.empty())
                continue;
            SubtractHull(points, n, inside, insideTags, hull.planes.data(), m_Quantum, pieces);
            MergePieces(pieces);
            // Removed polygons gather in the first slots of this turn and are dropped together afterwards.
            if (removed != i)
            {
                // The kept polygon in the first kept slot moves over the cut one. With A B C D and
                // B cut, the slots become A A C D, and dropping the first leaves A C D. Order is
                // not preserved in general. The cut polygon's points were copied out before, so
                // overwriting it loses nothing.
                m_Polys[i] = m_Polys[removed];
                m_Tags[i] = m_Tags[removed];
            }
            ++removed;
            // No pieces means the hull covers the polygon entirely, which then simply disappears.
            for (const DynamicMeshPiece& piece : pieces)
                AddPolygonFromPoints(piece.points, piece.count, tag, 1);
            cut = true;
        }
        // Runs after an early break as well, so the slots already given up never remain in the
        // mesh.
        if (removed > 0)
        {
            const int total = PolyCount();
            std::memmove(m_Polys.data(), m_Polys.data() + removed, sizeof(Poly) * (total - removed));
            std::memmove(m_Tags.data(), m_Tags.data() + removed, sizeof(int) * (total - removed));
            m_Polys.resize_uninitialized(total - removed);
            m_Tags.resize_uninitialized(total - removed);
        }
    }
    return cut;
}

// The order matters. Collapsing slivers leaves repeated indices in neighbouring polygons, which
// the second step drops; both steps orphan vertices, which the third discards; and links store
// polygon indices, so they come after the last removal. Welding must be finished by now, because
// compaction renumbers the vertices but not the hash chains.
void DynamicMesh::FinalizeMesh()
{
    RemoveDegeneratePolygons();
    RemoveRepeatedVertices();
    CompactVertices();
    ConnectPolygons();
}

// Fills the gap with the last polygon, so a caller looping upwards must look at the same index
// again.
void DynamicMesh::RemovePolygon(int poly)
{
    const int last = PolyCount() - 1;
    m_Polys[poly] = m_Polys[last];
    m_Tags[poly] = m_Tags[last];
    m_Polys.resize_uninitialized(last);
    m_Tags.resize_uninitialized(last);
}

// Removes polygons with fewer than three vertices, with the wrong winding, or too thin for their
// length.
void DynamicMesh::RemoveDegeneratePolygons()
{
    const float limit = 0.01f * m_Quantum;
    for (int i = 0; i < PolyCount();)
    {
        const Poly& p = m_Polys[i];
        bool keep = p.vertCount >= 3;
        if (keep)
        {
            const Vector3f& v0 = m_Verts[p.verts[0]];
            float area = 0.0f;
            float reach = 0.0f;
            for (int k = 1; k < p.vertCount; ++k)
            {
                const Vector3f& vk = m_Verts[p.verts[k]];
                reach = std::max(reach, SqrMagnitude(vk - v0));
                if (k + 1 < p.vertCount)
                    area += Turn(v0, vk, m_Verts[p.verts[k + 1]]);
            }
            // area is twice the x-z area and reach the squared distance to the vertex farthest
            // from v0, so this asks for area / distance > limit without a square root. With a
            // quantum of 0.1 and a farthest vertex 2 away, area must exceed 0.001 * 2 = 0.002.
            // Squaring loses the sign, hence the separate test for a positive area.
            keep = area > 0.0f && area * area > limit * limit * reach;
        }
        if (keep)
            ++i;
        else
            CollapseAndRemovePolygon(i);
    }
}

void DynamicMesh::ReplaceVertex(uint16_t from, uint16_t to)
{
    for (Poly& p : m_Polys)
    {
        for (int k = 0; k < p.vertCount; ++k)
        {
            if (p.verts[k] == from)
                p.verts[k] = to;
        }
    }
}

// Before dropping the polygon, merges the ends of its edges of up to a quantum, shortest first,
// throughout the mesh. Neighbours on both sides of a sliver thus end up on the same vertices and
// can be linked, where plain removal would leave a crack.
void DynamicMesh::CollapseAndRemovePolygon(int poly)
{
    uint16_t verts[kMaxVerts];
    float lengths[kMaxVerts];
    int n = m_Polys[poly].vertCount;
    for (int k = 0; k < n; ++k)
        verts[k] = m_Polys[poly].verts[k];
    for (int k = 0; k < n; ++k)
        lengths[k] = SqrMagnitude(m_Verts[verts[(k + 1) % n]] - m_Verts[verts[k]]);
    const float limit = m_Quantum * m_Quantum;
    while (n > 2)
    {
        int shortest = 0;
        for (int k = 1; k < n; ++k)
        {
            if (lengths[k] < lengths[shortest])
                shortest = k;
        }
        if (lengths[shortest] > limit)
            break;
        const uint16_t a = verts[shortest];
        const uint16_t b = verts[(shortest + 1) % n];
        if (a != b)
            ReplaceVertex(a, b);
        // Takes a out of the local ring, leaving b with its own edge length. The edge that ended
        // at a now ends at b but keeps the length measured at the start. If a is last, b is the
        // first entry and nothing needs to move.
        for (int k = shortest; k + 1 < n; ++k)
        {
            verts[k] = verts[k + 1];
            lengths[k] = lengths[k + 1];
        }
        --n;
    }
    RemovePolygon(poly);
}

// Drops consecutive equal indices, including the last against the first, and then polygons left
// with two vertices or fewer.
void DynamicMesh::RemoveRepeatedVertices()
{
    for (int i = 0; i < PolyCount();)
    {
        Poly& p = m_Polys[i];
        for (int k = 0; k < p.vertCount && p.vertCount > 1;)
        {
            const int next = (k + 1) % p.vertCount;
            if (p.verts[k] != p.verts[next])
            {
                ++k;
                continue;
            }
            for (int m = next; m + 1 < p.vertCount; ++m)
                p.verts[m] = p.verts[m + 1];
            --p.vertCount;
            // Removing entry 0 shifted the whole ring, so the scan restarts: 5 7 9 5 becomes 7 9
            // 5. Otherwise k stays put, so that a run of three equal indices shrinks to one.
            if (next == 0)
                k = 0;
        }
        if (p.vertCount <= 2)
            RemovePolygon(i);
        else
            ++i;
    }
}

// Renumbers vertices in the order polygons first use them and drops the unused: a first polygon 7
// 3 9 becomes 0 1 2. Positions are not compared, so coincident vertices stay apart.
void DynamicMesh::CompactVertices()
{
    dynamic_array<int> remap(kMemTempAlloc);
    remap.resize_initialized(m_Verts.size(), -1);
    dynamic_array<Vector3f> verts(kMemTempAlloc);
    verts.reserve(m_Verts.size());
    for (Poly& p : m_Polys)
    {
        for (int k = 0; k < p.vertCount; ++k)
        {
            int& to = remap[p.verts[k]];
            if (to == -1)
            {
                to = static_cast<int>(verts.size());
                verts.push_back(m_Verts[p.verts[k]]);
            }
            p.verts[k] = static_cast<uint16_t>(to);
        }
    }
    m_Verts.assign(verts.begin(), verts.end());
}

// Links polygons that share an edge. Equally wound neighbours walk it in opposite directions, so
// the first pass records each edge where it runs from the lower to the higher index, and the
// second looks up those running the other way.
void DynamicMesh::ConnectPolygons()
{
    struct Edge
    {
        uint16_t vert[2];
        uint16_t poly[2];
        uint16_t polyEdge[2];
    };
    const int vertCount = VertCount();
    dynamic_array<Edge> edges(kMemTempAlloc);
    dynamic_array<int> first(kMemTempAlloc);
    dynamic_array<int> last(kMemTempAlloc);
    dynamic_array<int> next(kMemTempAlloc);
    first.resize_initialized(vertCount, -1);
    last.resize_initialized(vertCount, -1);
    for (int i = 0; i < PolyCount(); ++i)
    {
        const Poly& p = m_Polys[i];
        for (int j = 0; j < p.vertCount; ++j)
        {
            const uint16_t a = p.verts[j];
            const uint16_t b = p.verts[(j + 1) % p.vertCount];
            if (a >= b)
                continue;
            const int index = static_cast<int>(edges.size());
            edges.push_back(Edge{{a, b}, {static_cast<uint16_t>(i), kNone}, {static_cast<uint16_t>(j), kNone}});
            next.push_back(-1);
            // Edges are chained by their lower vertex and appended at the tail, so a lookup meets
            // them in polygon order and takes the first match.
            if (last[a] == -1)
                first[a] = index;
            else
                next[last[a]] = index;
            last[a] = index;
        }
    }
    for (int i = 0; i < PolyCount(); ++i)
    {
        const Poly& p = m_Polys[i];
        for (int j = 0; j < p.vertCount; ++j)
        {
            const uint16_t a = p.verts[(j + 1) % p.vertCount];
            const uint16_t b = p.verts[j];
            if (a >= b)
                continue;
            for (int e = first[a]; e != -1; e = next[e])
            {
                if (edges[e].vert[1] == b)
                {
                    edges[e].poly[1] = static_cast<uint16_t>(i);
                    edges[e].polyEdge[1] = static_cast<uint16_t>(j);
                    break;
                }
            }
        }
    }
    for (const Edge& e : edges)
    {
        if (e.poly[1] == kNone)
            continue;
        // Stored as index + 1, leaving 0 for a border edge. If polygon 0 shares its edge 1 with
        // edge 2 of polygon 4, neis[1] of polygon 0 becomes 5 and neis[2] of polygon 4 becomes 1.
        m_Polys[e.poly[0]].neis[e.polyEdge[0]] = static_cast<uint16_t>(e.poly[1] + 1);
        m_Polys[e.poly[1]].neis[e.polyEdge[1]] = static_cast<uint16_t>(e.poly[0] + 1);
    }
}

// Clips plane by plane, with normals pointing out of the hull. Each output point's tag names the
// edge arriving at it: i for the polygon edge from vertex i - 1 to i, or 0x80 | plane for an edge
// along a hull plane. SubtractHull depends on this. The seven bits left limit a hull to 128
// planes.
void ClipPolygonByHull(const Vector3f* points, int count, const Plane* planes, int planeCount, float quantum,
                       dynamic_array<Vector3f>& outPoints, dynamic_array<uint8_t>& outTags)
{
    outPoints.assign(points, points + count);
    outTags.resize_uninitialized(count);
    for (int i = 0; i < count; ++i)
        outTags[i] = static_cast<uint8_t>(i);
    dynamic_array<Vector3f> in(kMemTempAlloc);
    dynamic_array<uint8_t> inTags(kMemTempAlloc);
    dynamic_array<float> dists(kMemTempAlloc);
    for (int plane = 0; plane < planeCount; ++plane)
    {
        const int n = static_cast<int>(outPoints.size());
        dists.resize_uninitialized(n);
        float lo = 0.0f, hi = 0.0f;
        for (int i = 0; i < n; ++i)
        {
            float d = planes[plane].GetDistanceToPoint(outPoints[i]);
            // Vertices within a quantum of the plane count as lying on it, so no new point is made
            // right beside an existing one.
            if (std::fabs(d) < quantum)
                d = 0.0f;
            dists[i] = d;
            lo = i == 0 ? d : std::min(lo, d);
            hi = i == 0 ? d : std::max(hi, d);
        }
        if (hi < 0.0f)
            continue;
        if (lo > 0.0f)
        {
            outPoints.clear();
            outTags.clear();
            return;
        }
        if (n == 1)
            continue;
        in.assign(outPoints.begin(), outPoints.end());
        inTags.assign(outTags.begin(), outTags.end());
        outPoints.clear();
        outTags.clear();
        const uint8_t planeTag = static_cast<uint8_t>(0x80 | plane);
        for (int cur = 0, prev = n - 1; cur < n; prev = cur++)
        {
            const float dp = dists[prev];
            const float dc = dists[cur];
            if (dp > 0.0f && dc < 0.0f)
            {
                // s weighs the outside end in both branches: with dp = 3 and dc = -1 it is 0.25,
                // giving a quarter of prev and three quarters of cur. Two polygons that walk a
                // shared edge in opposite directions therefore combine the same terms and get
                // matching cut points.
                const float s = -dc / (dp - dc);
                outPoints.push_back(in[prev] * s + in[cur] * (1.0f - s));
                outTags.push_back(planeTag);
            }
            else if (dp < 0.0f && dc > 0.0f)
            {
                const float s = -dp / (dc - dp);
                outPoints.push_back(in[prev] * (1.0f - s) + in[cur] * s);
                outTags.push_back(inTags[cur]);
            }
            if (dc <= 0.0f)
            {
                outPoints.push_back(in[cur]);
                // A vertex on the plane reached from outside is where the outline comes back from
                // running along the plane, so its arriving edge belongs to the plane.
                outTags.push_back(dp > 0.0f && dc == 0.0f ? planeTag : inTags[cur]);
            }
        }
    }
}

namespace
{
// Drops only triangles of exactly zero area, measured in 3D; thin ones pass and are left to
// RemoveDegeneratePolygons. The result in kept also tells the walks in SubtractHull when to stop.
void KeepTriangle(const Vector3f& a, const Vector3f& b, const Vector3f& c, dynamic_array<DynamicMeshPiece>& out,
                  bool& kept)
{
    kept = SqrMagnitude(Cross(b - a, c - a)) != 0.0f;
    if (!kept)
        return;
    DynamicMeshPiece piece;
    piece.points[0] = a;
    piece.points[1] = b;
    piece.points[2] = c;
    piece.count = 3;
    out.push_back(piece);
}
} // namespace

// Triangulates the polygon minus the inside part in two steps: a triangle from each inside edge on
// a hull plane to the farthest polygon vertex beyond it, then fans around the inside vertices to
// fill the gaps between those apexes. A square with a smaller parallel square in its middle gives
// 4 + 4 = 8 triangles.
void SubtractHull(const Vector3f* polygon, int m, const dynamic_array<Vector3f>& inside,
                  const dynamic_array<uint8_t>& insideTags, const Plane* planes, float quantum,
                  dynamic_array<DynamicMeshPiece>& outTriangles)
{
    outTriangles.clear();
    const int k = static_cast<int>(inside.size());
    bool covered[DynamicMesh::kMaxVerts] = {};
    for (uint8_t tag : insideTags)
    {
        // These polygon edges partly border the inside region. The fans must stop at them, or they
        // would cover ground within the hull.
        if (tag < 0x80 && tag < m)
            covered[tag] = true;
    }
    bool kept = false;
    // The hull touches the polygon at one point, so the whole polygon is fanned around it.
    if (k == 1)
    {
        for (int i = 0; i < m; ++i)
        {
            if (!covered[i])
                KeepTriangle(inside[0], polygon[i], polygon[(i + 1) % m], outTriangles, kept);
        }
        return;
    }
    dynamic_array<int> preceding(kMemTempAlloc);
    dynamic_array<int> following(kMemTempAlloc);
    preceding.resize_initialized(k, -1);
    following.resize_initialized(k, -1);
    for (int i = 0; i < k; ++i)
    {
        if (insideTags[i] < 0x80)
            continue;
        const Plane& plane = planes[insideTags[i] & 0x7F];
        int apex = -1;
        float farthest = quantum;
        for (int v = 0; v < m; ++v)
        {
            const float d = plane.GetDistanceToPoint(polygon[v]);
            if (d > farthest)
            {
                farthest = d;
                apex = v;
            }
        }
        // Nothing of the polygon reaches more than a quantum beyond this plane, so there is
        // nothing to fill on that side.
        if (apex == -1)
            continue;
        const int before = (i + k - 1) % k;
        KeepTriangle(inside[i], inside[before], polygon[apex], outTriangles, kept);
        // The inside edge runs from before to i, so its apex follows the one and precedes the
        // other. The two arrays give the gap each inside vertex has to fan.
        following[before] = apex;
        preceding[i] = apex;
    }
    for (int j = 0; j < k; ++j)
    {
        int b = preceding[j];
        int f = following[j];
        // Walks forward from the apex of the arriving edge towards that of the leaving one. Equal
        // apexes mean no gap; without a leaving apex, the walk runs until a covered edge.
        if (b != -1 && b != f)
        {
            // Each step flags a polygon edge, so a walk ends within m steps.
            for (int step = 0; step < m; ++step)
            {
                const int n = (b + 1) % m;
                if (covered[n])
                    break;
                KeepTriangle(inside[j], polygon[b], polygon[n], outTriangles, kept);
                if (!kept)
                    break;
                covered[n] = true;
                b = n;
                if (b == f)
                    break;
            }
        }
        // Fills backwards from the leaving edge's apex what the forward walk did not reach. b has
        // moved along with that walk, so a closed gap is skipped here.
        if (f != -1 && f != b)
        {
            for (int step = 0; step < m && !covered[f]; ++step)
            {
                const int before = (f + m - 1) % m;
                KeepTriangle(inside[j], polygon[before], polygon[f], outTriangles, kept);
                if (!kept)
                    break;
                covered[f] = true;
                f = before;
                if (f == b)
                    break;
            }
        }
    }
}

// Joins two pieces across a shared edge if the result is convex and fits kMaxVerts; two triangles
// give 3 + 3 - 2 = 4 vertices. out is written only on success.
bool MergeConvexPair(const DynamicMeshPiece& a, const DynamicMeshPiece& b, DynamicMeshPiece& out)
{
    const int na = a.count, nb = b.count;
    if (na < 3 || nb < 3 || na + nb - 2 > DynamicMesh::kMaxVerts)
        return false;
    int ea = -1, eb = -1;
    for (int i = 0; i < na && ea == -1; ++i)
    {
        for (int j = 0; j < nb; ++j)
        {
            // Equally wound pieces run along the shared edge in opposite directions. Plain
            // equality suffices because the pieces hold copies of the same points.
            if (a.points[i] == b.points[(j + 1) % nb] && a.points[(i + 1) % na] == b.points[j])
            {
                ea = i;
                eb = j;
                break;
            }
        }
    }
    if (ea == -1)
        return false;
    const auto A = [&](int i) -> const Vector3f& { return a.points[((ea + i) % na + na) % na]; };
    const auto B = [&](int j) -> const Vector3f& { return b.points[((eb + j) % nb + nb) % nb]; };
    // Only the two ends of the shared edge get new angles, so they are tested first. The second
    // call has its arguments rotated: it measures the turn at A(1) between B(-1) and A(2).
    if (!(Turn(A(-1), A(0), B(2)) > 0.0f) || !(Turn(A(1), A(2), B(-1)) > 0.0f))
        return false;
    // A(i + 1) around to A(i - 1), then B(j + 1) (the same point as A(i)) around to B(j - 1).
    DynamicMeshPiece merged;
    for (int i = 1; i < na; ++i)
        merged.points[merged.count++] = A(i);
    for (int j = 1; j < nb; ++j)
        merged.points[merged.count++] = B(j);
    for (int c = 0; c < merged.count; ++c)
    {
        const Vector3f& p = merged.points[(c + merged.count - 1) % merged.count];
        const Vector3f& n = merged.points[(c + 1) % merged.count];
        // Also rejects nearly straight corners. The bound is an area and does not scale with the
        // quantum, so small pieces stay apart: in a 0.05 by 0.1 rectangle each corner gives only
        // 0.005.
        if (Turn(p, merged.points[c], n) <= 0.01f)
            return false;
    }
    out = merged;
    return true;
}

// Greedy: each piece absorbs whatever later piece it can, growing as it goes. Pieces it has
// already passed over are not tried again after it grows.
void MergePieces(dynamic_array<DynamicMeshPiece>& pieces)
{
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        // Running downwards keeps the indices still to be visited valid when erase closes a gap.
        // The subtraction cannot wrap, since the outer loop does not run on an empty list.
        for (size_t j = pieces.size() - 1; j > i; --j)
        {
            DynamicMeshPiece merged;
            if (MergeConvexPair(pieces[i], pieces[j], merged))
            {
                pieces[i] = merged;
                pieces.erase(pieces.begin() + j);
            }
        }
    }
}

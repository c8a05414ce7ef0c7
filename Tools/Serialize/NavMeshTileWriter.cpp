/*
 * Builds one navigation tile as a binary block from a list of polygons. Corners are merged into a
 * shared vertex list first, because the neighbour search that follows compares vertex indices.
 * Each polygon is then cut into detail triangles and boxed for a bounding-volume tree. The header
 * is completed with the final counts, and everything is appended to the output as raw structures.
 */
#include "Tools/Serialize/NavMeshTileWriter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "Runtime/Navigation/Mesh/dtTileData.h"

static_assert(std::endian::native == std::endian::little, "tile blocks are written as this machine holds them");

namespace
{
// A polygon's box in tile-relative integer units. It carries the polygon's index because building
// the tree reorders the boxes.
struct QuantisedBox
{
    uint16_t bmin[3];
    uint16_t bmax[3];
    int32_t poly;
};

// Lower bounds round down and upper bounds round up, so 2.3 becomes 2 or 3 and the integer box
// does not shrink inside the real one. The clamp comes before the cast because converting an
// out-of-range float is undefined.
uint16_t QuantiseDown(float value)
{
    return static_cast<uint16_t>(std::clamp(std::floor(value), 0.0f, 65535.0f));
}

uint16_t QuantiseUp(float value)
{
    return static_cast<uint16_t>(std::clamp(std::ceil(value), 0.0f, 65535.0f));
}

// Depth first: an inner node spans its whole subtree, split at the median of the longest axis.
void BuildTree(std::vector<QuantisedBox>& boxes, size_t begin, size_t end, std::vector<dtBoundsNode>& nodes)
{
    // The node is kept by index because the recursive calls push into `nodes` and may reallocate
    // it; the reference below is used only before them. The range must hold at least one box.
    const size_t at = nodes.size();
    nodes.push_back({});
    dtBoundsNode& first = nodes[at];
    for (int k = 0; k < 3; ++k)
    {
        // Starts inside out, so the first box replaces both bounds.
        first.bmin[k] = 0xFFFF;
        first.bmax[k] = 0;
    }
    for (size_t b = begin; b < end; ++b)
    {
        for (int k = 0; k < 3; ++k)
        {
            nodes[at].bmin[k] = std::min(nodes[at].bmin[k], boxes[b].bmin[k]);
            nodes[at].bmax[k] = std::max(nodes[at].bmax[k], boxes[b].bmax[k]);
        }
    }
    if (end - begin == 1)
    {
        // A leaf holds a polygon index, zero or more, which sets it apart from the negative value
        // of an inner node.
        nodes[at].i = boxes[begin].poly;
        return;
    }
    int axis = 0;
    // Starting at -1 lets axis 0 win even when all extents are 0; on a tie the lower axis stays.
    int longest = -1;
    for (int k = 0; k < 3; ++k)
    {
        const int extent = nodes[at].bmax[k] - nodes[at].bmin[k];
        if (extent > longest)
        {
            longest = extent;
            axis = k;
        }
    }
    // Min plus max is twice the centre, which orders the boxes the same way without halving. The
    // sum is computed as int, so it does not wrap at 16 bits.
    std::sort(boxes.begin() + static_cast<std::ptrdiff_t>(begin), boxes.begin() + static_cast<std::ptrdiff_t>(end),
              [axis](const QuantisedBox& a, const QuantisedBox& b)
              { return a.bmin[axis] + a.bmax[axis] < b.bmin[axis] + b.bmax[axis]; });
    // With two or more boxes neither half is empty, which ends the recursion: 5 boxes split into 2
    // and 3.
    const size_t middle = begin + (end - begin) / 2;
    BuildTree(boxes, begin, middle, nodes);
    BuildTree(boxes, middle, end, nodes);
    // Known only once both halves are in place. Three boxes make 5 nodes, so the root stores -5,
    // the step that leads past its subtree.
    nodes[at].i = -static_cast<int32_t>(nodes.size() - at);
}

// Copies the items' memory as it is, so T must be trivially copyable. The memcpy is skipped for
// zero items, whose pointer may be null.
template <typename T> void Append(dynamic_array<uint8_t>& out, const T* items, size_t count)
{
    const size_t at = out.size();
    out.resize_uninitialized(at + count * sizeof(T));
    if (count > 0)
        std::memcpy(out.data() + at, items, count * sizeof(T));
}
} // namespace

void WriteNavMeshTile(const NavMeshTileRecord& tile, dynamic_array<uint8_t>& out)
{
    dtTileHeader header{};
    header.magic = kNavTileMagic;
    header.version = kNavTileVersion;
    header.x = tile.x;
    header.y = tile.y;
    header.spare = tile.spare;
    // The x and z bounds come from the grid cell and not from the polygons: x = 2 with a tile size
    // of 10 gives 20 to 30. Only the height range below follows the vertices, and it stays 0 to 0
    // without any.
    header.bmin[0] = static_cast<float>(tile.x) * tile.tileSize;
    header.bmin[2] = static_cast<float>(tile.y) * tile.tileSize;
    header.bmax[0] = header.bmin[0] + tile.tileSize;
    header.bmax[2] = header.bmin[2] + tile.tileSize;
    bool firstVertex = true;
    for (const NavMeshTilePolygon& polygon : tile.polygons)
    {
        for (const std::array<float, 3>& v : polygon.vertices)
        {
            header.bmin[1] = firstVertex ? v[1] : std::min(header.bmin[1], v[1]);
            header.bmax[1] = firstVertex ? v[1] : std::max(header.bmax[1], v[1]);
            firstVertex = false;
        }
    }
    // The small last term keeps the division below from dividing by zero. A longest side of 10
    // gives a factor of 6500, so its far end lands on 65000, within 16 bits.
    const float extent = std::max(
        {header.bmax[0] - header.bmin[0], header.bmax[1] - header.bmin[1], header.bmax[2] - header.bmin[2], 1e-6f});
    header.quantFactor = 65000.0f / extent;

    std::vector<std::array<float, 3>> verts;
    std::vector<dtNavPoly> polys;
    for (const NavMeshTilePolygon& polygon : tile.polygons)
    {
        dtNavPoly poly{};
        // Corners beyond kNavMaxPolyVerts are left out of the polygon, though the height range
        // above has counted them.
        poly.vertCount = static_cast<uint8_t>(std::min<size_t>(polygon.vertices.size(), kNavMaxPolyVerts));
        poly.flags = polygon.flags;
        poly.area = polygon.area;
        for (int j = 0; j < poly.vertCount; ++j)
        {
            // Corners merge only when all three coordinates compare equal, so polygons that should
            // connect need identical values along their common edge. A new corner gets the index
            // it is about to take, read before push_back invalidates `found`.
            const auto found = std::find(verts.begin(), verts.end(), polygon.vertices[j]);
            poly.verts[j] = static_cast<uint16_t>(found - verts.begin());
            if (found == verts.end())
                verts.push_back(polygon.vertices[j]);
        }
        polys.push_back(poly);
    }

    constexpr float kOnSide = 1e-4f;
    for (size_t p = 0; p < polys.size(); ++p)
    {
        dtNavPoly& poly = polys[p];
        for (int j = 0; j < poly.vertCount; ++j)
        {
            const uint16_t a = poly.verts[j];
            const uint16_t b = poly.verts[(j + 1) % poly.vertCount];
            // A neighbour runs along the shared edge in the opposite direction, so both polygons
            // must wind the same way. The first match wins and is stored as its index plus 1,
            // leaving 0 for no neighbour.
            for (size_t q = 0; q < polys.size() && poly.neis[j] == 0; ++q)
            {
                const dtNavPoly& other = polys[q];
                for (int k = 0; k < other.vertCount && q != p; ++k)
                {
                    if (other.verts[k] == b && other.verts[(k + 1) % other.vertCount] == a)
                        poly.neis[j] = static_cast<uint16_t>(q + 1);
                }
            }
            if (poly.neis[j] != 0)
                continue;
            const float* va = verts[a].data();
            const float* vb = verts[b].data();
            // Both ends must lie within the tolerance of the border line; an edge that merely
            // touches it does not count.
            const auto onLine = [&](int axis, float value)
            { return std::fabs(va[axis] - value) < kOnSide && std::fabs(vb[axis] - value) < kOnSide; };
            // The sides are coded 0 for +x, 2 for +z, 4 for -x and 6 for -z, so opposite sides
            // differ by 4. An edge on none of them keeps 0.
            if (onLine(0, header.bmax[0]))
                poly.neis[j] = kNavEdgeOnTileBorder | 0;
            else if (onLine(2, header.bmax[2]))
                poly.neis[j] = kNavEdgeOnTileBorder | 2;
            else if (onLine(0, header.bmin[0]))
                poly.neis[j] = kNavEdgeOnTileBorder | 4;
            else if (onLine(2, header.bmin[2]))
                poly.neis[j] = kNavEdgeOnTileBorder | 6;
        }
    }

    std::vector<dtDetailSubMesh> subMeshes;
    std::vector<dtDetailTri> tris;
    for (const dtNavPoly& poly : polys)
    {
        dtDetailSubMesh sub{};
        sub.triBase = static_cast<uint32_t>(tris.size());
        // A fan around corner 0: four corners give 0, 1, 2 and 0, 2, 3. The outer edge k to k + 1
        // is a border in each triangle, the other two only in the first and last, so the flags
        // here are 5 and 20. Fewer than three corners give no triangles.
        for (int k = 1; k + 1 < poly.vertCount; ++k)
        {
            dtDetailTri tri{};
            tri.verts[0] = 0;
            tri.verts[1] = static_cast<uint16_t>(k);
            tri.verts[2] = static_cast<uint16_t>(k + 1);
            // Bit 2e: triangle edge e lies on the polygon's border.
            tri.edgeFlags = static_cast<uint16_t>((k == 1 ? 1 : 0) | 4 | (k + 2 == poly.vertCount ? 16 : 0));
            tris.push_back(tri);
        }
        sub.triCount = static_cast<uint16_t>(tris.size() - sub.triBase);
        subMeshes.push_back(sub);
    }

    std::vector<dtBoundsNode> nodes;
    // BuildTree cannot take an empty range, so a tile without polygons has no nodes.
    if (!polys.empty())
    {
        std::vector<QuantisedBox> boxes;
        for (size_t p = 0; p < polys.size(); ++p)
        {
            QuantisedBox box{};
            float lo[3], hi[3];
            for (int k = 0; k < 3; ++k)
            {
                lo[k] = hi[k] = verts[polys[p].verts[0]][k];
            }
            for (int j = 1; j < polys[p].vertCount; ++j)
            {
                for (int k = 0; k < 3; ++k)
                {
                    lo[k] = std::min(lo[k], verts[polys[p].verts[j]][k]);
                    hi[k] = std::max(hi[k], verts[polys[p].verts[j]][k]);
                }
            }
            for (int k = 0; k < 3; ++k)
            {
                // Measured from the tile's lower corner, so the clamp pulls any part outside the
                // tile on that side to 0.
                box.bmin[k] = QuantiseDown((lo[k] - header.bmin[k]) * header.quantFactor);
                box.bmax[k] = QuantiseUp((hi[k] - header.bmin[k]) * header.quantFactor);
            }
            box.poly = static_cast<int32_t>(p);
            boxes.push_back(box);
        }
        // Gives 2n - 1 nodes for n polygons. Only the boxes are sorted, so the polygon indices
        // used by the links stay valid.
        BuildTree(boxes, 0, boxes.size(), nodes);
        if (tile.trailingNode)
        {
            // Never visited; an empty inner node spanning itself.
            dtBoundsNode spareNode{};
            spareNode.i = -1;
            nodes.push_back(spareNode);
        }
    }

    header.polyCount = static_cast<int32_t>(polys.size());
    header.vertCount = static_cast<int32_t>(verts.size());
    header.detailSubMeshCount = static_cast<int32_t>(subMeshes.size());
    // Detail triangles use the polygon's own corners, so there are no extra detail vertices to
    // store.
    header.detailVertCount = 0;
    header.detailTriCount = static_cast<int32_t>(tris.size());
    header.bvNodeCount = static_cast<int32_t>(nodes.size());

    // The header goes first but had to wait for the counts above. The sections after it carry no
    // lengths of their own, so their order has to stay as it is.
    Append(out, &header, 1);
    for (const std::array<float, 3>& v : verts)
        Append(out, v.data(), 3);
    Append(out, polys.data(), polys.size());
    Append(out, subMeshes.data(), subMeshes.size());
    Append(out, tris.data(), tris.size());
    Append(out, nodes.data(), nodes.size());
}

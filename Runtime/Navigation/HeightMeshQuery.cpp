/*
 * Finds ground height by clipping triangles to a small square around a position and keeping the
 * highest result below a raised probe point. GetGroundHeight builds the probe, asks
 * HeightMeshHeight and TerrainHeight separately, and picks between their answers. Both searches
 * run over the entries that AddData stored and start from a best of minus infinity, which rises as
 * ground is found. In the height meshes that best also prunes: tiles and tree nodes whose boxes
 * lie wholly below it are passed over.
 */
#include "Runtime/Navigation/HeightMeshQuery.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
constexpr float kMinimumRadius = 0.001f;

struct Square
{
    float minX, maxX, minZ, maxZ;

    bool Overlaps(float lowX, float highX, float lowZ, float highZ) const
    {
        // The comparisons are inclusive, so boxes that only touch count as overlapping, and so do
        // flat boxes with no extent on an axis.
        return lowX <= maxX && highX >= minX && lowZ <= maxZ && highZ >= minZ;
    }
};

// Keeps the part of the polygon on the inner side of one axis-aligned plane: axis 0 x, 2 z; sign +1 keeps
// v >= bound, -1 keeps v <= bound. Returns the new vertex count.
int ClipPolygon(const Vector3f* in, int count, Vector3f* out, int axis, float bound, float sign)
{
    // in and out must be separate arrays, because out is filled while in is still being read, up
    // to the closing edge back to vertex 0.
    int kept = 0;
    for (int i = 0; i < count; ++i)
    {
        const Vector3f& a = in[i];
        const Vector3f& b = in[(i + 1) % count];
        const float da = sign * (a[axis] - bound);
        const float db = sign * (b[axis] - bound);
        if (da >= 0.0f)
            out[kept++] = a;
        // The edge crosses the plane, so one distance is negative and the other is not, and da -
        // db cannot be zero. With bound 1 and sign -1, an edge from x = 0.5 to x = 3 has distances
        // 0.5 and -2, so t = 0.5 / 2.5 = 0.2 and the new vertex lies at x = 1.
        if ((da >= 0.0f) != (db >= 0.0f))
        {
            const float t = da / (da - db);
            out[kept++] = a + (b - a) * t;
        }
    }
    return kept;
}

// The highest y of the triangle's part inside the square, or false when fewer than three vertices remain.
bool ClippedTriangleHeight(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Square& square, float& height)
{
    // Each of the four passes adds at most one vertex.
    Vector3f first[7] = {a, b, c};
    // The passes swap the two buffers, and after the fourth the result is back in first.
    Vector3f second[7];
    int count = 3;
    count = ClipPolygon(first, count, second, 0, square.minX, 1.0f);
    if (count < 3)
        return false;
    count = ClipPolygon(second, count, first, 0, square.maxX, -1.0f);
    if (count < 3)
        return false;
    count = ClipPolygon(first, count, second, 2, square.minZ, 1.0f);
    if (count < 3)
        return false;
    count = ClipPolygon(second, count, first, 2, square.maxZ, -1.0f);
    if (count < 3)
        return false;
    // The clipped part is flat and convex, so its highest point is one of its vertices. On a slope
    // y = x sampled at x = 0 with radius 0.1 this gives 0.1, not the 0 right under the position.
    height = first[0].y;
    for (int i = 1; i < count; ++i)
        height = std::fmax(height, first[i].y);
    return true;
}

// best is both input and output: it carries the highest ground found so far from call to call and
// is only ever raised.
void TestTriangles(const HeightMeshTile& tile, int32_t firstTriangle, int32_t triangleCount, const Square& square,
                   float probeY, float& best)
{
    const size_t vertexCount = tile.vertices.size();
    // 64-bit, so that a stored first triangle and count near the int32 limits cannot overflow.
    for (int64_t t = firstTriangle; t < int64_t(firstTriangle) + triangleCount; ++t)
    {
        const size_t base = size_t(t) * 3;
        // A triangle outside the index array ends the whole run, while a bad vertex index further
        // down skips just that triangle.
        if (t < 0 || base + 3 > tile.indices.size())
            return;
        const int32_t i0 = tile.indices[base];
        const int32_t i1 = tile.indices[base + 1];
        const int32_t i2 = tile.indices[base + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || size_t(i0) >= vertexCount || size_t(i1) >= vertexCount ||
            size_t(i2) >= vertexCount)
            continue;
        float h = 0.0f;
        // h is the top of the clipped part, so a triangle that reaches probeY anywhere inside the
        // square is rejected as a whole, even if it also has lower ground there.
        if (ClippedTriangleHeight(tile.vertices[i0], tile.vertices[i1], tile.vertices[i2], square, h) && h < probeY &&
            h > best)
            best = h;
    }
}
} // namespace

void HeightMeshQuery::Init(float verticalOffset, float radius)
{
    m_VerticalOffset = verticalOffset;
    // The comparison is false for NaN too, so that ends at the minimum like zero and negative
    // radii.
    m_Radius = radius > kMinimumRadius ? radius : kMinimumRadius;
}

void HeightMeshQuery::AddData(int32_t id, const HeightMesh& heightMesh, const HeightMeshTerrains& terrains)
{
    if (heightMesh.empty() && terrains.empty())
        return;
    // Only the addresses are stored, so the containers must stay where they are while registered.
    m_Data[id] = Entry{&heightMesh, &terrains};
}

void HeightMeshQuery::RemoveData(int32_t id)
{
    m_Data.erase(id);
}

bool HeightMeshQuery::GetGroundHeight(Vector3f& position) const
{
    if (m_Data.empty())
        return false;
    const Vector3f probe(position.x, position.y + m_VerticalOffset, position.z);
    float mesh = 0.0f;
    float terrain = 0.0f;
    const bool hasMesh = HeightMeshHeight(probe, mesh);
    const bool hasTerrain = TerrainHeight(probe, terrain);
    // Both heights lie below the probe, so the nearer one is the higher: from a probe at 1, a mesh
    // at 0.5 beats a terrain at -1. On a tie the terrain value is used.
    if (hasMesh && hasTerrain)
        position.y = std::fabs(mesh - probe.y) < std::fabs(terrain - probe.y) ? mesh : terrain;
    else if (hasMesh)
        position.y = mesh;
    else if (hasTerrain)
        position.y = terrain;
    return hasMesh || hasTerrain;
}

bool HeightMeshQuery::HeightMeshHeight(const Vector3f& probe, float& height) const
{
    const Square square{probe.x - m_Radius, probe.x + m_Radius, probe.z - m_Radius, probe.z + m_Radius};
    float best = -std::numeric_limits<float>::infinity();
    for (const auto& [id, entry] : m_Data)
    {
        for (const HeightMeshTile& tile : *entry.heightMesh)
        {
            const Vector3f low = tile.boundsCentre - tile.boundsExtents;
            const Vector3f high = tile.boundsCentre + tile.boundsExtents;
            // A tile that starts above the probe has nothing below it, and one that ends under
            // best cannot improve on it.
            if (!square.Overlaps(low.x, high.x, low.z, high.z) || low.y > probe.y || high.y < best)
                continue;
            if (tile.nodes.empty())
            {
                TestTriangles(tile, 0, int32_t(tile.indices.size() / 3), square, probe.y, best);
                continue;
            }
            const auto nodeCount = int64_t(tile.nodes.size());
            // The walk needs no stack because a subtree's nodes follow their parent. An
            // overlapping inner node steps by 1 into its subtree; one that misses, with index -2,
            // moves on 2 places. A leaf steps by 1 even when it misses, since its index is a
            // triangle number and not an escape.
            for (int64_t n = 0; n < nodeCount;)
            {
                const HeightMeshBVNode& node = tile.nodes[n];
                const bool overlaps = square.Overlaps(node.min[0], node.max[0], node.min[2], node.max[2]) &&
                                      node.min[1] <= probe.y && node.max[1] >= best;
                const bool leaf = node.index >= 0;
                if (leaf && overlaps)
                    TestTriangles(tile, node.index, node.count, square, probe.y, best);
                // A malformed escape of 0 or less would never move on.
                n += overlaps || leaf ? 1 : std::max<int64_t>(1, -int64_t(node.index));
            }
        }
    }
    height = best;
    // Minus infinity doubles as the mark for nothing found; height then holds it too, so callers
    // must check the return value first.
    return best != -std::numeric_limits<float>::infinity();
}

bool HeightMeshQuery::TerrainHeight(const Vector3f& probe, float& height) const
{
    ITerrainManager* terrains = GetITerrainManager();
    if (terrains == nullptr)
        return false;
    float best = -std::numeric_limits<float>::infinity();
    for (const auto& [id, entry] : m_Data)
    {
        for (const HeightMeshTerrain& terrain : *entry.terrains)
        {
            // The crowd asks from its workers while objects may be registered on other threads.
            LockObjectRegistry();
            Object* data = FindObjectInRegistry(terrain.terrainDataInstanceID);
            UnlockObjectRegistry();
            float h = 0.0f;
            // Terrain data that is not in the registry is skipped, and a sample exactly at the
            // probe's height does not count as below it.
            if (data != nullptr && terrains->SampleHeight(data, terrain.position, probe, h) && h < probe.y && h > best)
                best = h;
        }
    }
    height = best;
    return best != -std::numeric_limits<float>::infinity();
}

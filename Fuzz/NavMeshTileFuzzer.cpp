// Inserts the input as a navigation tile beside two written neighbours (east and north of it, so its border
// links are built), then asks what agents ask of a loaded tile: box and nearest-polygon queries, an
// off-mesh link onto it, a path search between its first and last polygons with the straight path,
// raycast, slide, local polygons and walls along it, and erases every tile again. A block the mesh took is
// then carved by a box and a capsule over its middle, and the carved block inserted as the carver would.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Navigation/Carving/TileCarving.h"
#include "Runtime/Navigation/Mesh/dtNavGeometry.h"
#include "Runtime/Navigation/Mesh/dtNavMemory.h"
#include "Runtime/Navigation/Mesh/dtNavMeshQuery.h"
#include "Tools/Serialize/NavMeshTileWriter.h"

namespace
{
constexpr float kTileSize = 10.0f;

dynamic_array<uint8_t> Neighbour(int32_t x, int32_t y)
{
    NavMeshTileRecord tile;
    tile.x = x;
    tile.y = y;
    tile.tileSize = kTileSize;
    const float x0 = static_cast<float>(x) * kTileSize;
    const float z0 = static_cast<float>(y) * kTileSize;
    NavMeshTilePolygon polygon;
    polygon.vertices = {
        {x0, 0, z0}, {x0, 0, z0 + kTileSize}, {x0 + kTileSize, 0, z0 + kTileSize}, {x0 + kTileSize, 0, z0}};
    tile.polygons.push_back(polygon);
    dynamic_array<uint8_t> bytes(kMemAI);
    WriteNavMeshTile(tile, bytes);
    return bytes;
}

void Query(dtNavMesh& mesh, const dtMeshTile& tile, dtNavRef base)
{
    dtNavMeshQuery* query = createQuery(mesh, 128);
    if (query == nullptr)
        return;
    dtQueryFilter filter{};
    for (float& cost : filter.areaCost)
        cost = 1.0f;
    filter.includeMask = 0xFFFFFFFFu;

    const dtTileHeader& header = *tile.header;
    float center[3], extents[3];
    for (int k = 0; k < 3; ++k)
    {
        center[k] = (header.bmin[k] + header.bmax[k]) * 0.5f;
        extents[k] = (header.bmax[k] - header.bmin[k]) * 0.5f + 1.0f;
    }
    float nearest[3];
    (void)findNearestPoly(mesh, center, extents, nearest);
    dtNavRef nearestRef = 0;
    (void)findNearestPoly(*query, center, extents, filter, &nearestRef, nearest);

    dtOffMeshLinkParams link{};
    dtCopy(link.start, center);
    const float* first = header.vertCount > 0 ? tile.verts : center;
    dtCopy(link.end, first);
    link.costModifier = -1.0f;
    link.direction = 1;
    link.flags = 1;
    const dtNavRef linkRef = addOffMeshLink(mesh, link);

    if (header.polyCount > 0)
    {
        const dtNavRef start = base;
        const dtNavRef end = base | static_cast<dtNavRef>(header.polyCount - 1);
        float startPos[3], endPos[3];
        (void)nearestPointInPoly(*query, start, center, startPos);
        (void)nearestPointInPoly(*query, end, first, endPos);
        float height;
        (void)polyHeight(*query, start, startPos, &height);
        dtResult status = beginPathSearch(*query, start, end, startPos, endPos, filter);
        while (dtInProgress(status))
            status = stepPathSearch(*query, 16, nullptr);
        int count = 0;
        dtNavRef path[64];
        if (!dtFailed(finishPathSearch(*query, &count)) && !dtFailed(copyPath(*query, path, &count, 64)))
        {
            float points[16 * 3];
            uint8_t flags[16];
            dtNavRef refs[16];
            int pointCount = 0;
            (void)buildStraightPath(*query, startPos, endPos, path, count, points, flags, refs, &pointCount, 16);
        }
        dtRaycastHit hit;
        int rayCount = 0;
        (void)castRay(*query, start, startPos, endPos, filter, hit, path, &rayCount, 64);
        float slid[3];
        int visited = 0;
        (void)slideAlongSurface(*query, start, startPos, endPos, filter, slid, path, &visited, 64);
        dtNavRef parents[64];
        int local = 0;
        (void)findLocalPolys(*query, start, startPos, filter, path, parents, &local, 64, 5.0f);
        float segments[32 * 6];
        dtNavRef segmentRefs[32];
        int segmentCount = 0;
        (void)polyWallSegments(*query, end, filter, segments, segmentRefs, &segmentCount, 32);
        (void)polyWallSegments(*query, end, filter, segments, nullptr, &segmentCount, 32);
    }
    if (linkRef != 0)
        (void)removeOffMeshLink(mesh, linkRef);
    destroyQuery(query);
}
// The carving reads only blocks the mesh accepted, as the manager's loaded tiles are.
void Carve(dtNavMesh& mesh, const uint8_t* block)
{
    const dtTileHeader& header = *reinterpret_cast<const dtTileHeader*>(block);
    CarveShape shapes[2];
    for (int k = 0; k < 3; ++k)
        shapes[0].position[k] = (header.bmin[k] + header.bmax[k]) * 0.5f;
    shapes[0].kind = CarveShape::kBox;
    shapes[0].extents = Vector3f(1.0f, 1.0f, 1.0f);
    shapes[0].bounds = MinMaxAABB(shapes[0].position - shapes[0].extents, shapes[0].position + shapes[0].extents);
    shapes[1] = shapes[0];
    shapes[1].kind = CarveShape::kCapsule;
    shapes[1].position.x += 1.0f;
    uint8_t* carved = nullptr;
    int size = 0;
    if (CarveTile(&carved, &size, block, 2, shapes, 2.0f, 0.5f, kTileSize) != kCarveCarved || carved == nullptr)
        return;
    dtNavRef ref = 0;
    if (dtFailed(insertTile(mesh, carved, size, kTileFreeData, 1, &ref)))
        navFree(carved);
    else
        (void)eraseTile(mesh, ref, nullptr, nullptr);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The mesh reads the block in place: it gets an aligned copy, as a loaded data set would be.
    dynamic_array<uint8_t> bytes(kMemAI);
    bytes.assign(data, data + size);
    dtNavMesh* mesh = createMesh();
    if (mesh == nullptr)
        return 0;
    dtMeshParams params;
    params.tileSize = kTileSize;
    params.linkRadius = 2.0f;
    params.linkHeight = 2.0f;
    params.linkClimb = 1.0f;
    if (dtFailed(initMesh(*mesh, params)))
    {
        destroyMesh(mesh);
        return 0;
    }
    int32_t x = 0, y = 0;
    if (size >= sizeof(dtTileHeader))
    {
        std::memcpy(&x, data + 8, sizeof(x));
        std::memcpy(&y, data + 12, sizeof(y));
    }
    // Coordinates are any 32-bit value: the neighbours' cells wrap as the mesh's own neighbour lookup does.
    dynamic_array<uint8_t> east = Neighbour(static_cast<int32_t>(static_cast<uint32_t>(x) + 1), y);
    dynamic_array<uint8_t> north = Neighbour(x, static_cast<int32_t>(static_cast<uint32_t>(y) + 1));
    dtNavRef eastRef = 0, northRef = 0, insertedRef = 0;
    (void)insertTile(*mesh, east.data(), static_cast<int32_t>(east.size()), 0, 0, &eastRef);
    const dtResult inserted = insertTile(*mesh, bytes.data(), static_cast<int32_t>(bytes.size()), 0, 0, &insertedRef);
    (void)insertTile(*mesh, north.data(), static_cast<int32_t>(north.size()), 0, 0, &northRef);
    if (!dtFailed(inserted))
    {
        if (const dtMeshTile* tile = tileByRef(*mesh, insertedRef))
            Query(*mesh, *tile, insertedRef);
        (void)eraseTile(*mesh, insertedRef, nullptr, nullptr);
        Carve(*mesh, bytes.data());
    }
    (void)eraseTile(*mesh, eastRef, nullptr, nullptr);
    (void)eraseTile(*mesh, northRef, nullptr, nullptr);
    destroyMesh(mesh);
    return 0;
}

#pragma once

// Hand-made tiles for the navigation tests: a 10 x 10 square of convex polygons around a 4 x 4 hole at
// cell (0, 0), a square island at cell (2, 0) that only an off-mesh link reaches, and a neighbour at
// cell (1, 0) whose polygon covers the lower half of the square's east border.
#include <cstring>
#include <vector>

#include "Runtime/Navigation/Mesh/dtNavGeometry.h"
#include "Runtime/Navigation/Mesh/dtNavMemory.h"
#include "Runtime/Navigation/Mesh/dtNavMesh.h"
#include "Runtime/Navigation/Mesh/dtNavMeshQuery.h"
#include "Tools/Serialize/NavMeshTileWriter.h"

namespace navtest
{
constexpr float kTileSize = 10.0f;

// Clockwise seen from above, as the navigation data winds its polygons.
inline NavMeshTilePolygon Square(float x0, float z0, float x1, float z1, float y = 0.0f)
{
    NavMeshTilePolygon polygon;
    polygon.vertices = {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}};
    return polygon;
}

// The grid lines of the square with the hole: cells (i, j) with i, j in 0..2, all but (1, 1).
constexpr float kHoleLines[4] = {0.0f, 3.0f, 7.0f, 10.0f};

// The index of cell (i, j) among the square's polygons.
inline int HoleCell(int i, int j)
{
    const int index = j * 3 + i;
    return index > 4 ? index - 1 : index;
}

inline NavMeshTileRecord HoleTile(float y = 0.0f)
{
    NavMeshTileRecord tile;
    tile.tileSize = kTileSize;
    for (int j = 0; j < 3; ++j)
    {
        for (int i = 0; i < 3; ++i)
        {
            if (i != 1 || j != 1)
                tile.polygons.push_back(Square(kHoleLines[i], kHoleLines[j], kHoleLines[i + 1], kHoleLines[j + 1], y));
        }
    }
    return tile;
}

inline NavMeshTileRecord IslandTile()
{
    NavMeshTileRecord tile;
    tile.x = 2;
    tile.tileSize = kTileSize;
    tile.polygons.push_back(Square(22.0f, 3.0f, 26.0f, 7.0f));
    return tile;
}

inline NavMeshTileRecord HalfNeighbourTile(float y = 0.0f)
{
    NavMeshTileRecord tile;
    tile.x = 1;
    tile.tileSize = kTileSize;
    tile.polygons.push_back(Square(10.0f, 0.0f, 20.0f, 5.0f, y));
    return tile;
}

inline dynamic_array<uint8_t> TileBytes(const NavMeshTileRecord& tile)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteNavMeshTile(tile, bytes);
    return bytes;
}

inline dtQueryFilter WalkAll()
{
    dtQueryFilter filter{};
    for (float& cost : filter.areaCost)
        cost = 1.0f;
    filter.includeMask = 0xFFFFFFFFu;
    return filter;
}

inline dtMeshParams Params()
{
    dtMeshParams params;
    params.tileSize = kTileSize;
    params.linkRadius = 1.0f;
    params.linkHeight = 1.0f;
    params.linkClimb = 0.5f;
    return params;
}

// A mesh that owns the blocks of the tiles it is given.
class TestMesh
{
public:
    TestMesh() : mesh(createMesh())
    {
        if (mesh != nullptr)
            (void)initMesh(*mesh, Params());
    }
    ~TestMesh() { destroyMesh(mesh); }
    TestMesh(const TestMesh&) = delete;
    TestMesh& operator=(const TestMesh&) = delete;

    dtResult Insert(const NavMeshTileRecord& tile, dtNavRef* outRef = nullptr, uint32_t surface = 0)
    {
        const dynamic_array<uint8_t> bytes = TileBytes(tile);
        uint8_t* block = static_cast<uint8_t*>(navAlloc(bytes.size()));
        std::memcpy(block, bytes.data(), bytes.size());
        const dtResult result =
            insertTile(*mesh, block, static_cast<int32_t>(bytes.size()), kTileFreeData, surface, outRef);
        if (dtFailed(result))
            navFree(block);
        return result;
    }

    dtNavRef Poly(int32_t x, int32_t y, int index, uint32_t surface = 0) const
    {
        const dtMeshTile* tile = tileAt(*mesh, surface, x, y);
        return tile != nullptr ? tileRef(*mesh, *tile) | static_cast<dtNavRef>(index) : 0;
    }
    dtNavRef HolePoly(int i, int j) const { return Poly(0, 0, HoleCell(i, j)); }
    dtNavRef IslandPoly() const { return Poly(2, 0, 0); }

    // The island joined from the square's east-middle cell.
    dtNavRef AddIslandLink(uint32_t direction = 1)
    {
        dtOffMeshLinkParams params{};
        const float start[3] = {9.0f, 0.0f, 5.0f};
        const float end[3] = {23.0f, 0.0f, 5.0f};
        dtCopy(params.start, start);
        dtCopy(params.end, end);
        params.radius = 0.5f;
        params.costModifier = -1.0f;
        params.direction = direction;
        params.flags = 1;
        return addOffMeshLink(*mesh, params);
    }

    dtNavMesh* mesh;
};

inline bool HasLink(const dtNavMesh& mesh, dtNavRef from, dtNavRef to)
{
    for (const dtPolyLink* link = polyLinkHead(mesh, from); link != nullptr; link = nextLink(mesh, *link))
    {
        if (link->ref == to)
            return true;
    }
    return false;
}
} // namespace navtest

#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"

// One convex polygon of a tile, its vertices (x, y, z) in the navigation data's winding: clockwise seen
// from above. At most 6 vertices.
struct NavMeshTilePolygon
{
    std::vector<std::array<float, 3>> vertices;
    uint32_t flags = 1;
    // 0-31.
    uint8_t area = 0;
};

// A tile as tools describe it: its cell and its polygons. Polygons that share an edge (the same two vertex
// positions) are joined; an edge lying on a side of the cell's square is marked as a border edge of that
// side; the detail mesh is each polygon's fan of triangles.
struct NavMeshTileRecord
{
    int32_t x = 0;
    int32_t y = 0;
    float tileSize = 1.0f;
    uint32_t spare = 0;
    std::vector<NavMeshTilePolygon> polygons;
    // The mesh's node walk stops before the last node, so a baked tile carries one node past its tree.
    // Off: the tree alone, as a tile written without that node would be.
    bool trailingNode = true;
};

// Append the tile's data block (header, vertices, polygons, detail meshes, bounding-volume tree) in the
// little-endian layout the navigation mesh inserts.
void WriteNavMeshTile(const NavMeshTileRecord& tile, dynamic_array<uint8_t>& out);

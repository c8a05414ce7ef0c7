#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Navigation/Mesh/dtNavTypes.h"

// The stored tile block: this header, then without padding the vertices, polygons, detail sub-meshes,
// detail vertices, detail triangles and bounding-volume nodes. Little-endian, as this machine reads it.
struct dtTileHeader
{
    uint32_t magic;
    uint32_t version;
    int32_t x;
    // The world z direction.
    int32_t y;
    // Carried and not read.
    uint32_t spare;
    int32_t polyCount;
    int32_t vertCount;
    // One per polygon, or none for a tile without detail meshes.
    int32_t detailSubMeshCount;
    int32_t detailVertCount;
    int32_t detailTriCount;
    int32_t bvNodeCount;
    float bmin[3];
    float bmax[3];
    // World units to the nodes' 16-bit coordinates.
    float quantFactor;
};
static_assert(sizeof(dtTileHeader) == 72);

constexpr uint32_t kNavTileMagic = 0x444E4156u;
constexpr uint32_t kNavTileVersion = 16;
constexpr int kNavMaxPolyVerts = 6;

// Neighbour codes of a polygon edge: 0 a border without neighbour; 1..0x7FFF the index plus one of the
// polygon across it in the tile; kNavEdgeOnTileBorder plus the side 0-7 an edge on the tile's border.
constexpr uint16_t kNavEdgeOnTileBorder = 0x8000;
constexpr uint8_t kNavSideInternal = 0xFF;

struct dtNavPoly
{
    uint16_t verts[kNavMaxPolyVerts];
    uint16_t neis[kNavMaxPolyVerts];
    // Passable for a filter when flags AND its include mask is non-zero.
    uint32_t flags;
    uint8_t vertCount;
    // 0-31: the filter's cost table index.
    uint8_t area;
    uint8_t spare[2];
};
static_assert(sizeof(dtNavPoly) == 32);

struct dtDetailSubMesh
{
    uint32_t vertBase;
    uint32_t triBase;
    uint16_t vertCount;
    uint16_t triCount;
};
static_assert(sizeof(dtDetailSubMesh) == 12);

// An index below the polygon's vertCount names the polygon's own vertex; a larger one i names detail
// vertex vertBase + i - vertCount.
struct dtDetailTri
{
    uint16_t verts[3];
    uint16_t edgeFlags;
};
static_assert(sizeof(dtDetailTri) == 8);

// Quantised tile coordinates; i >= 0 a leaf holding polygon i, i < 0 an inner node whose subtree spans -i
// nodes. Stored depth first.
struct dtBoundsNode
{
    uint16_t bmin[3];
    uint16_t bmax[3];
    int32_t i;
};
static_assert(sizeof(dtBoundsNode) == 16);

constexpr int kNavMaxSides = 8;
// The cell offset each side faces.
constexpr int kNavSideOffsets[kNavMaxSides][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
inline int dtOppositeSide(int side)
{
    return (side + 4) & 7;
}

// The size the header's counts give (negative counts give 0, which no block matches).
uint64_t dtTileDataSize(const dtTileHeader& header);

// Checks a block from outside before the mesh uses it: magic (ResultWrongMagic), version
// (ResultWrongVersion), a size that is not exactly what the counts give (plain ResultFailure, so a block one
// byte too long fails with 0x80000000), then every index the mesh follows (ResultInvalidParam): vertex,
// neighbour and polygon indices, areas, detail ranges, node leaves and skips, finite bounds and positions.
// A block too short for the header, or not 4-byte aligned, fails with ResultInvalidParam.
dtResult dtValidateTileData(const uint8_t* data, size_t size);

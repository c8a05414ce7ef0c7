#pragma once

#include <cstdint>

#include "Runtime/Navigation/Mesh/dtNavTypes.h"
#include "Runtime/Navigation/Mesh/dtTileData.h"

// A link from a polygon or off-mesh link to what it reaches. Links of one owner form a list through next.
struct dtPolyLink
{
    dtNavRef ref;
    int32_t next;
    // The owning polygon's edge; for a link owned by an off-mesh link, or reaching one, the link's end
    // (0 start, 1 end).
    uint8_t edge;
    // kNavSideInternal inside a tile and for off-mesh links, else the tile border side 0-7.
    uint8_t side;
    // The part of the edge, in 1/255 of its length from its first vertex, over which the neighbour is
    // reached; both 0 where side is kNavSideInternal.
    uint8_t bmin;
    uint8_t bmax;
};

// One slot of the tile pool. Pointers into the data are valid while the tile is loaded.
struct dtMeshTile
{
    // The loaded data set the tile belongs to: tiles are keyed by x, y and surface.
    uint32_t surfaceId;
    // 1..65535; changes on each removal so old references stop resolving.
    uint32_t salt;
    // Null while the slot is free.
    const dtTileHeader* header;
    // Per polygon the index of its first link, -1 for none. Owned by the mesh.
    int32_t* linkHeads;
    const dtNavPoly* polys;
    const float* verts;
    const dtDetailSubMesh* detailSubMeshes;
    const float* detailVerts;
    const dtDetailTri* detailTris;
    // Null when the tile has no nodes.
    const dtBoundsNode* bvNodes;
    uint8_t* data;
    int32_t dataSize;
    int32_t flags;
    // The next tile in the hash bucket while in use, the next free slot while free; -1 ends.
    int32_t next;
};

// Tile flags: the mesh owns the data block (from navAlloc) and frees it when the tile goes.
constexpr int32_t kTileFreeData = 1;

struct dtOffMeshLinkEnd
{
    float position[3];
    // Where the end rests on its polygon.
    float snapped[3];
    // 0 while the end is not connected.
    dtNavRef polyRef;
};

struct dtOffMeshLink
{
    dtOffMeshLinkEnd ends[2];
    float radius;
    // -1: the area's cost applies.
    float costModifier;
    // Bit 0: usable from both ends.
    uint32_t direction;
    uint32_t flags;
    uint16_t area;
    uint16_t spare;
    int32_t userId;
    int32_t firstLink;
    uint32_t salt;
    // The next active link or the next free slot; -1 ends.
    int32_t next;
};

// What addOffMeshLink takes.
struct dtOffMeshLinkParams
{
    float start[3];
    float end[3];
    float radius;
    float costModifier;
    uint32_t direction;
    uint32_t flags;
    uint16_t area;
    uint16_t spare;
    int32_t userId;
};

// Fixed-size records with a free list; grows only when the list is empty, by doubling.
template <typename T> struct dtPool
{
    int32_t freeHead = -1;
    int32_t capacity = 0;
    T* records = nullptr;
};

constexpr int32_t kNavTileHashSize = 1024;

// The walkable surface: square tiles of convex polygons joined by links, and the off-mesh links. No lock:
// changes happen on the main thread between readers (the crowd's jobs read it through their own queries).
// A pointer to a tile or link is valid until the next insertion; references stay valid.
struct dtNavMesh
{
    int32_t hashSize;
    int32_t hashMask;
    int32_t* buckets;
    dtPool<dtMeshTile> tiles;
    int32_t tileCount;
    dtPool<dtPolyLink> links;
    dtPool<dtOffMeshLink> offMeshLinks;
    int32_t offMeshActiveHead;
    // Bumped by every change of an off-mesh link, never 0, so a reader can tell it saw the current set.
    uint32_t changeCount;
    // The tile coordinates seen so far; widened on each insertion, never narrowed.
    int32_t minX, minY, maxX, maxY;
    dtMeshParams params;
};

// Receives the polygons of a box query, at most 32 at a time, all of one tile.
class dtQueryCallback
{
public:
    virtual ~dtQueryCallback() = default;
    virtual void processPolys(const dtMeshTile& tile, const dtNavPoly* const* polys, const dtNavRef* refs,
                              int count) = 0;
};

constexpr int kNavQueryBatch = 32;
constexpr int kNavMaxTilesPerCell = 32;

dtNavMesh* createMesh();
[[nodiscard]] dtResult initMesh(dtNavMesh& mesh, const dtMeshParams& params);
void destroyMesh(dtNavMesh* mesh);

// Validates the block (see dtValidateTileData; a tile at the same x, y and surface fails with
// ResultFailure), gives it a slot and links it to its own polygons, the tiles around it of the same surface
// and the off-mesh links still missing an end. The data must outlive the tile unless kTileFreeData hands it
// over; a block that is refused stays the caller's.
[[nodiscard]] dtResult insertTile(dtNavMesh& mesh, uint8_t* data, int32_t dataSize, int32_t flags, uint32_t surfaceId,
                                  dtNavRef* outRef);
// Unlinks and frees the slot; the data comes back unless the mesh owned it (then null and 0).
dtResult eraseTile(dtNavMesh& mesh, dtNavRef tileRef, uint8_t** outData, int32_t* outDataSize);

const dtMeshTile* tileAt(const dtNavMesh& mesh, uint32_t surfaceId, int32_t x, int32_t y);
int tilesAt(const dtNavMesh& mesh, int32_t x, int32_t y, const dtMeshTile** tiles, int capacity);
int neighbourTilesAt(const dtNavMesh& mesh, int32_t x, int32_t y, int side, const dtMeshTile** tiles, int capacity);
dtNavRef tileRefAt(const dtNavMesh& mesh, uint32_t surfaceId, int32_t x, int32_t y);
// The tile's reference, which is also its polygons' base: polygon i is tileRef | i.
dtNavRef tileRef(const dtNavMesh& mesh, const dtMeshTile& tile);
const dtMeshTile* tileByRef(const dtNavMesh& mesh, dtNavRef ref);
dtResult tileAndPolyByRef(const dtNavMesh& mesh, dtNavRef ref, const dtMeshTile** outTile, const dtNavPoly** outPoly);
bool isValidRef(const dtNavMesh& mesh, dtNavRef ref);
const dtPolyLink* polyLinkHead(const dtNavMesh& mesh, dtNavRef ref);
inline const dtPolyLink* nextLink(const dtNavMesh& mesh, const dtPolyLink& link)
{
    return link.next < 0 ? nullptr : &mesh.links.records[link.next];
}
uint32_t polyFlags(const dtNavMesh& mesh, dtNavRef ref);
uint32_t polyArea(const dtNavMesh& mesh, dtNavRef ref);
void polyFlagsAndArea(const dtNavMesh& mesh, dtNavRef ref, uint32_t* outFlags, uint32_t* outArea);
// Copies the vertices (3 floats each) and, per edge, up to slotsPerEdge references of the ground polygons
// linked across it; returns vertCount, 0 for off-mesh or invalid references.
int polyVertsAndNeighbours(const dtNavMesh& mesh, dtNavRef ref, float* outVerts, dtNavRef* outNeighbours,
                           int slotsPerEdge);

dtResult queryPolysInBox(const dtNavMesh& mesh, const float* center, const float* halfExtents,
                         dtQueryCallback& callback);
// The nearest polygon of any filter to center, within the box, by its detail surface; 0 for none.
dtNavRef findNearestPoly(const dtNavMesh& mesh, const float* center, const float* halfExtents, float* outNearest);
// The nearest point of the polygon's detail triangles to p; false for a polygon without them.
bool nearestPointOnDetail(const dtMeshTile& tile, const dtNavPoly& poly, const float* p, float* outNearest);
// The three corners of detail triangle t of polygon index polyIndex.
void detailTriangleVerts(const dtMeshTile& tile, int polyIndex, int t, const float** outCorners);

// Off-mesh links.
dtNavRef addOffMeshLink(dtNavMesh& mesh, const dtOffMeshLinkParams& params);
dtResult removeOffMeshLink(dtNavMesh& mesh, dtNavRef ref);
void connectOffMeshLink(dtNavMesh& mesh, int32_t index);
void disconnectOffMeshLink(dtNavMesh& mesh, int32_t index);
void relinkOffMeshLinks(dtNavMesh& mesh);
void unlinkOffMeshLinksOfTile(dtNavMesh& mesh, const dtMeshTile& tile);
void unlinkRef(dtNavMesh& mesh, dtNavRef owner, dtNavRef target);
const dtOffMeshLink* offMeshLinkByRef(const dtNavMesh& mesh, dtNavRef ref);
dtResult setOffMeshCostModifier(dtNavMesh& mesh, dtNavRef ref, float value);
dtResult setOffMeshFlags(dtNavMesh& mesh, dtNavRef ref, uint32_t flags);
dtResult offMeshUserId(const dtNavMesh& mesh, dtNavRef ref, int32_t* outUserId);
// The given end positions in the order the link is crossed coming from previousRef.
dtResult offMeshEndPoints(const dtNavMesh& mesh, dtNavRef previousRef, dtNavRef linkRef, float* outStart,
                          float* outEnd);

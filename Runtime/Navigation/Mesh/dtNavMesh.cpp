/*
 * Stores baked navigation tiles, finds them by grid cell or by reference, and answers box and
 * nearest-polygon queries over them. Tiles live in a pool of slots; a hash table of slot indices,
 * chained through each tile's next, maps a cell to its tiles. References combine slot index, salt
 * and polygon index, so those to an erased tile can be recognised. createMesh must be followed by
 * initMesh before tiles can be inserted. Inserting a tile also links it to its neighbours, and
 * erasing undoes both the links and the hash entry.
 */
#include "Runtime/Navigation/Mesh/dtNavMesh.h"

#include <cmath>

#include "Runtime/Navigation/Mesh/dtNavGeometry.h"
#include "Runtime/Navigation/Mesh/dtNavMeshInternal.h"

using namespace dtmesh;

namespace
{
// Unsigned arithmetic lets negative coordinates wrap without overflow. The surface id is left out
// on purpose of lookup: tiles of different surfaces in one cell must share a chain, or tilesAt
// would miss some. Masking with hashSize - 1 relies on a power-of-two table size.
int32_t HashBucket(const dtNavMesh& mesh, int32_t x, int32_t y)
{
    const uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u + static_cast<uint32_t>(y) * 0xD8163841u;
    return static_cast<int32_t>(h & static_cast<uint32_t>(mesh.hashMask));
}

// The slot a reference names when its index is in the pool and its salt matches, loaded or not.
const dtMeshTile* SlotByRef(const dtNavMesh& mesh, dtNavRef ref)
{
    const uint32_t index = dtRefTileIndex(ref);
    if (index >= static_cast<uint32_t>(mesh.tiles.capacity))
        return nullptr;
    const dtMeshTile& tile = mesh.tiles.records[index];
    // eraseTile gives the slot its next salt, so a reference to the erased tile no longer matches
    // here.
    return tile.salt == dtRefSalt(ref) ? &tile : nullptr;
}

// Points the tile's sections straight into data without copying, so the block must stay in place
// as long as the tile does. The order of the steps is the storage layout: with 4 vertices, the
// polygons start 48 bytes after the header. The counts are used unchecked, so validation has to
// come first.
void SetSections(dtMeshTile& tile, uint8_t* data)
{
    const dtTileHeader* header = reinterpret_cast<const dtTileHeader*>(data);
    uint8_t* cursor = data + sizeof(dtTileHeader);
    tile.header = header;
    tile.verts = reinterpret_cast<const float*>(cursor);
    cursor += size_t(header->vertCount) * 12;
    tile.polys = reinterpret_cast<const dtNavPoly*>(cursor);
    cursor += size_t(header->polyCount) * sizeof(dtNavPoly);
    tile.detailSubMeshes = reinterpret_cast<const dtDetailSubMesh*>(cursor);
    cursor += size_t(header->detailSubMeshCount) * sizeof(dtDetailSubMesh);
    tile.detailVerts = reinterpret_cast<const float*>(cursor);
    cursor += size_t(header->detailVertCount) * 12;
    tile.detailTris = reinterpret_cast<const dtDetailTri*>(cursor);
    cursor += size_t(header->detailTriCount) * sizeof(dtDetailTri);
    // Null here makes queryPolysInTile scan all polygons instead of walking the tree.
    tile.bvNodes = header->bvNodeCount > 0 ? reinterpret_cast<const dtBoundsNode*>(cursor) : nullptr;
}

// Quantised box coordinate of a world offset; NaN and out-of-range values clamp into 0..65535.
int32_t Quantise(float value)
{
    // Negated because comparisons with NaN are false; a plain value <= 0 test would let NaN
    // through to the integer cast.
    if (!(value > 0.0f))
        return 0;
    return value >= 65535.0f ? 65535 : static_cast<int32_t>(value);
}

// Gathers reported polygons into batches of kNavQueryBatch.
class PolyBatch
{
public:
    // Keeps references to the tile and callback, so both must outlive the batch. There is no flush
    // on destruction: whoever fills it has to call Flush at the end.
    PolyBatch(const dtMeshTile& tile, dtQueryCallback& callback) : m_Tile(tile), m_Callback(callback) {}
    void Add(dtNavRef ref, const dtNavPoly* poly)
    {
        m_Refs[m_Count] = ref;
        m_Polys[m_Count] = poly;
        // Emptying as soon as the arrays are full keeps m_Count a valid index for the next Add.
        if (++m_Count == kNavQueryBatch)
            Flush();
    }
    void Flush()
    {
        if (m_Count > 0)
            m_Callback.processPolys(m_Tile, m_Polys, m_Refs, m_Count);
        m_Count = 0;
    }

private:
    const dtMeshTile& m_Tile;
    dtQueryCallback& m_Callback;
    const dtNavPoly* m_Polys[kNavQueryBatch];
    dtNavRef m_Refs[kNavQueryBatch];
    int m_Count = 0;
};

// Reports the polygons whose bounds meet the query box, through the bounds tree if the tile has
// one and by a linear scan otherwise. Results are candidates by box, not by exact shape.
void queryPolysInTile(const dtNavMesh& mesh, const dtMeshTile& tile, const float* qmin, const float* qmax,
                      dtQueryCallback& callback)
{
    const dtTileHeader& header = *tile.header;
    const dtNavRef base = tileRef(mesh, tile);
    PolyBatch batch(tile, callback);
    if (tile.bvNodes != nullptr)
    {
        uint16_t bmin[3], bmax[3];
        for (int k = 0; k < 3; ++k)
        {
            // Clamping to the tile's bounds keeps the offsets in the quantised range. A box wholly
            // beyond the tile collapses onto its nearest face rather than being dropped here.
            const float lo =
                qmin[k] < header.bmin[k] ? header.bmin[k] : (qmin[k] > header.bmax[k] ? header.bmax[k] : qmin[k]);
            const float hi =
                qmax[k] < header.bmin[k] ? header.bmin[k] : (qmax[k] > header.bmax[k] ? header.bmax[k] : qmax[k]);
            // The low side rounds down to an even value and the high side up to an odd one, so
            // quantising never shrinks the box. A scaled offset of 5.0 gives 4 as the minimum and
            // 7 as the maximum.
            bmin[k] = static_cast<uint16_t>(Quantise((lo - header.bmin[k]) * header.quantFactor) & 0xFFFE);
            bmax[k] = static_cast<uint16_t>(Quantise((hi - header.bmin[k]) * header.quantFactor + 1.0f) | 1);
        }
        // The walk ends before the last node: baked tiles carry one node more than their tree needs.
        const int32_t end = header.bvNodeCount - 1;
        int32_t n = 0;
        while (n < end)
        {
            const dtBoundsNode& node = tile.bvNodes[n];
            const bool overlaps = node.bmin[0] <= bmax[0] && node.bmax[0] >= bmin[0] && node.bmin[1] <= bmax[1] &&
                                  node.bmax[1] >= bmin[1] && node.bmin[2] <= bmax[2] && node.bmax[2] >= bmin[2];
            // A value of zero or more is a leaf's polygon index. A negative one belongs to an
            // inner node and holds the distance to the node after its subtree.
            const bool leaf = node.i >= 0;
            if (leaf && overlaps)
                batch.Add(base | static_cast<dtNavRef>(node.i), &tile.polys[node.i]);
            // Nodes are stored depth first, so one step enters the subtree or passes a leaf. A
            // missed inner node with i = -5 moves n on by 5, skipping its descendants.
            n += (overlaps || leaf) ? 1 : -node.i;
        }
    }
    else
    {
        for (int32_t p = 0; p < header.polyCount; ++p)
        {
            const dtNavPoly& poly = tile.polys[p];
            // Without vertices there is no first corner to start the bounds from.
            if (poly.vertCount == 0)
                continue;
            float pmin[3], pmax[3];
            dtCopy(pmin, &tile.verts[poly.verts[0] * 3]);
            dtCopy(pmax, pmin);
            for (int j = 1; j < poly.vertCount; ++j)
            {
                const float* v = &tile.verts[poly.verts[j] * 3];
                for (int k = 0; k < 3; ++k)
                {
                    pmin[k] = v[k] < pmin[k] ? v[k] : pmin[k];
                    pmax[k] = v[k] > pmax[k] ? v[k] : pmax[k];
                }
            }
            // Inclusive comparisons, so a polygon whose bounds just touch the box is reported.
            if (qmin[0] <= pmax[0] && qmax[0] >= pmin[0] && qmin[1] <= pmax[1] && qmax[1] >= pmin[1] &&
                qmin[2] <= pmax[2] && qmax[2] >= pmin[2])
                batch.Add(base | static_cast<dtNavRef>(p), &poly);
        }
    }
    // Delivers the last, partly filled batch; without it up to kNavQueryBatch - 1 polygons would
    // be lost.
    batch.Flush();
}

int32_t TileCoordinate(float value, float tileSize)
{
    float q = value / tileSize;
    // The limit of 2^24 keeps the cast below within int32 range, infinities included. NaN fails
    // both comparisons and passes through to the next test.
    q = q < -16777216.0f ? -16777216.0f : (q > 16777216.0f ? 16777216.0f : q);
    // NaN (a zero tile size over zero) falls to the lowest cell.
    return q == q ? static_cast<int32_t>(std::floor(q)) : -16777216;
}

// Receives the batches of a box query and offers each polygon's nearest detail point to m_Best. It
// stores the pointer to the centre, so the caller's array must live as long as the query.
class NearestQuery final : public dtQueryCallback
{
public:
    explicit NearestQuery(const float* center) : m_Center(center) {}
    void processPolys(const dtMeshTile& tile, const dtNavPoly* const* polys, const dtNavRef* refs, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            float nearest[3];
            // Polygons without detail triangles have no surface point to offer and are passed
            // over.
            if (!nearestPointOnDetail(tile, *polys[i], m_Center, nearest))
                continue;
            m_Best.Offer(refs[i], nearest, m_Center);
        }
    }

    dtmesh::NearestPoly m_Best;

private:
    const float* m_Center;
};
} // namespace

namespace dtmesh
{
// Returns the address of the head index, so callers can change the list as well as read it. Null
// means the reference names nothing or its tile has no link heads.
int32_t* LinkHeadOf(dtNavMesh& mesh, dtNavRef ref)
{
    // Has to come first: tileAndPolyByRef succeeds for off-mesh references but gives a null tile,
    // which the code below would dereference.
    if (dtIsOffMeshRef(ref))
    {
        dtOffMeshLink* link = OffMeshLinkByRef(mesh, ref);
        return link != nullptr ? &link->firstLink : nullptr;
    }
    const dtMeshTile* tile = nullptr;
    const dtNavPoly* poly = nullptr;
    if (dtFailed(tileAndPolyByRef(mesh, ref, &tile, &poly)) || tile->linkHeads == nullptr)
        return nullptr;
    return &tile->linkHeads[dtRefPolyIndex(ref)];
}
} // namespace dtmesh

dtNavMesh* createMesh()
{
    dtNavMesh* mesh = static_cast<dtNavMesh*>(navAlloc(sizeof(dtNavMesh)));
    if (mesh == nullptr)
        return nullptr;
    std::memset(static_cast<void*>(mesh), 0, sizeof(dtNavMesh));
    mesh->hashSize = kNavTileHashSize;
    mesh->hashMask = kNavTileHashSize - 1;
    // Zero is a valid slot index, so the zeroed memory is not enough and empty lists need -1.
    mesh->tiles.freeHead = -1;
    mesh->links.freeHead = -1;
    mesh->offMeshLinks.freeHead = -1;
    mesh->offMeshActiveHead = -1;
    mesh->changeCount = 1;
    // The bounds start inverted. The first tile then sets all four, and a query on an empty mesh
    // gets a lower limit above the upper one and visits no cell.
    mesh->minX = mesh->minY = 2147483647;
    mesh->maxX = mesh->maxY = -2147483647 - 1;
    return mesh;
}

// May be called again: the parameters are replaced, while existing buckets and their tiles stay.
// After an out-of-memory failure the mesh still has null buckets, which the lookups treat as empty
// and destroyMesh accepts.
dtResult initMesh(dtNavMesh& mesh, const dtMeshParams& params)
{
    mesh.params = params;
    if (mesh.buckets == nullptr)
    {
        mesh.buckets = static_cast<int32_t*>(navAlloc(sizeof(int32_t) * size_t(mesh.hashSize)));
        if (mesh.buckets == nullptr)
            return ResultFailure | ResultOutOfMemory;
        for (int32_t i = 0; i < mesh.hashSize; ++i)
            mesh.buckets[i] = -1;
    }
    return ResultSuccess;
}

void destroyMesh(dtNavMesh* mesh)
{
    if (mesh == nullptr)
        return;
    for (int32_t i = 0; i < mesh->tiles.capacity; ++i)
    {
        dtMeshTile& tile = mesh->tiles.records[i];
        // A null header marks a slot that holds no tile.
        if (tile.header == nullptr)
            continue;
        // Data inserted without this flag still belongs to the caller and is left alone.
        if ((tile.flags & kTileFreeData) != 0)
            navFree(tile.data);
        navFree(tile.linkHeads);
    }
    navFree(mesh->buckets);
    navFree(mesh->tiles.records);
    navFree(mesh->links.records);
    navFree(mesh->offMeshLinks.records);
    navFree(mesh);
}

// Checks the data, takes a slot, enters it in the hash table and links it to its surroundings.
// Each failure returns before the slot is filled, so the caller still owns data then, even with
// kTileFreeData set. On success the tile keeps pointing into data.
dtResult insertTile(dtNavMesh& mesh, uint8_t* data, int32_t dataSize, int32_t flags, uint32_t surfaceId,
                    dtNavRef* outRef)
{
    if (outRef != nullptr)
        *outRef = 0;
    // The size test must precede any read of the header. The block has to be 4-byte aligned
    // because floats and integers are read from it in place.
    if (mesh.buckets == nullptr || data == nullptr || dataSize < static_cast<int32_t>(sizeof(dtTileHeader)) ||
        (reinterpret_cast<uintptr_t>(data) & 3) != 0)
        return ResultFailure | ResultInvalidParam;
    const dtTileHeader* header = reinterpret_cast<const dtTileHeader*>(data);
    if (header->magic != kNavTileMagic)
        return ResultFailure | ResultWrongMagic;
    if (header->version != kNavTileVersion)
        return ResultFailure | ResultWrongVersion;
    // One tile per surface and cell: a duplicate is refused, not replaced, so the old one has to
    // be erased first.
    if (tileAt(mesh, surfaceId, header->x, header->y) != nullptr)
        return ResultFailure;
    // Must pass before SetSections, which derives its pointers from the counts in the header.
    const dtResult valid = dtValidateTileData(data, static_cast<size_t>(dataSize));
    if (dtFailed(valid))
        return valid;

    const int32_t index = TakeFromPool(mesh.tiles, kMaxTileSlots);
    if (index < 0)
        return ResultFailure | ResultOutOfMemory;
    dtMeshTile& tile = mesh.tiles.records[index];
    const int32_t bucket = HashBucket(mesh, header->x, header->y);
    // New tiles go to the front of their chain, so lookups meet the latest one first.
    tile.next = mesh.buckets[bucket];
    mesh.buckets[bucket] = index;
    SetSections(tile, data);
    tile.surfaceId = surfaceId;
    tile.data = data;
    tile.dataSize = dataSize;
    tile.flags = flags;
    tile.linkHeads = nullptr;

    // The linking steps report nothing back, so insertion succeeds even when links could not be
    // made; the polygons then stay unconnected.
    LinkInternal(mesh, tile);
    for (int side = 0; side < kNavMaxSides; ++side)
    {
        const dtMeshTile* neighbours[kNavMaxTilesPerCell];
        const int count = neighbourTilesAt(mesh, header->x, header->y, side, neighbours, kNavMaxTilesPerCell);
        for (int n = 0; n < count; ++n)
        {
            // Linking writes only link heads and the link pool, never the tile slots.
            dtMeshTile& neighbour = mesh.tiles.records[TileIndex(mesh, *neighbours[n])];
            // Links are one-way, so each pair is linked twice: from the new tile across side, and
            // from the neighbour across the opposite side.
            LinkExternal(mesh, tile, neighbour, side);
            LinkExternal(mesh, neighbour, tile, dtOppositeSide(side));
        }
    }
    relinkOffMeshLinks(mesh);

    if (outRef != nullptr)
        *outRef = dtTileBaseRef(static_cast<uint32_t>(index), tile.salt);
    ++mesh.tileCount;
    // The bounds only grow, as eraseTile does not shrink them. Queries may therefore visit empty
    // cells but do not miss a tile.
    mesh.minX = header->x < mesh.minX ? header->x : mesh.minX;
    mesh.minY = header->y < mesh.minY ? header->y : mesh.minY;
    mesh.maxX = header->x > mesh.maxX ? header->x : mesh.maxX;
    mesh.maxY = header->y > mesh.maxY ? header->y : mesh.maxY;
    return ResultSuccess;
}

// Takes the tile out of the hash table and the links, then hands back or frees its data and
// recycles the slot. With kTileFreeData the outputs are null and 0; otherwise they return the
// block to the caller.
dtResult eraseTile(dtNavMesh& mesh, dtNavRef ref, uint8_t** outData, int32_t* outDataSize)
{
    const dtMeshTile* slot = ref != 0 ? SlotByRef(mesh, ref) : nullptr;
    if (slot == nullptr || slot->header == nullptr)
        return ResultFailure | ResultInvalidParam;
    const int32_t index = TileIndex(mesh, *slot);
    dtMeshTile& tile = mesh.tiles.records[index];

    // The header lies inside the tile's data, so this lookup has to happen before the data is
    // freed.
    int32_t* link = &mesh.buckets[HashBucket(mesh, tile.header->x, tile.header->y)];
    // link points at the index that leads to a slot, so the first and later entries are removed
    // alike. In a chain 7, 3, 9, erasing 3 stops at slot 7's next and sets it to 9.
    while (*link != -1 && *link != index)
        link = &mesh.tiles.records[*link].next;
    if (*link == index)
        *link = tile.next;

    UnlinkTile(mesh, tile);
    unlinkOffMeshLinksOfTile(mesh, tile);

    if ((tile.flags & kTileFreeData) != 0)
    {
        navFree(tile.data);
        if (outData != nullptr)
            *outData = nullptr;
        if (outDataSize != nullptr)
            *outDataSize = 0;
    }
    else
    {
        if (outData != nullptr)
            *outData = tile.data;
        if (outDataSize != nullptr)
            *outDataSize = tile.dataSize;
    }
    navFree(tile.linkHeads);
    // Read before the wipe below, which would clear it and let old references match again.
    const uint32_t salt = dtNextSalt(tile.salt);
    // Clearing the header is what marks the slot as empty for tileByRef and destroyMesh.
    std::memset(static_cast<void*>(&tile), 0, sizeof(tile));
    tile.salt = salt;
    ReturnToPool(mesh.tiles, index);
    --mesh.tileCount;
    return ResultSuccess;
}

const dtMeshTile* tileAt(const dtNavMesh& mesh, uint32_t surfaceId, int32_t x, int32_t y)
{
    if (mesh.buckets == nullptr)
        return nullptr;
    for (int32_t i = mesh.buckets[HashBucket(mesh, x, y)]; i != -1; i = mesh.tiles.records[i].next)
    {
        const dtMeshTile& tile = mesh.tiles.records[i];
        // Different cells can fall into the same bucket, so the coordinates are compared as well
        // as the surface.
        if (tile.header->x == x && tile.header->y == y && tile.surfaceId == surfaceId)
            return &tile;
    }
    return nullptr;
}

// Collects the tiles of all surfaces in one cell. It stops without notice at capacity, so further
// tiles in the cell are left out.
int tilesAt(const dtNavMesh& mesh, int32_t x, int32_t y, const dtMeshTile** tiles, int capacity)
{
    if (mesh.buckets == nullptr)
        return 0;
    int count = 0;
    for (int32_t i = mesh.buckets[HashBucket(mesh, x, y)]; i != -1 && count < capacity; i = mesh.tiles.records[i].next)
    {
        const dtMeshTile& tile = mesh.tiles.records[i];
        if (tile.header->x == x && tile.header->y == y)
            tiles[count++] = &tile;
    }
    return count;
}

int neighbourTilesAt(const dtNavMesh& mesh, int32_t x, int32_t y, int side, const dtMeshTile** tiles, int capacity)
{
    // Stored coordinates may be any 32-bit value: the neighbour of the last cell wraps rather than overflows.
    const int32_t nx =
        static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(kNavSideOffsets[side & 7][0]));
    // Masking the side with 7 keeps the index within eight offsets: side 9 reads entry 1.
    const int32_t ny =
        static_cast<int32_t>(static_cast<uint32_t>(y) + static_cast<uint32_t>(kNavSideOffsets[side & 7][1]));
    return tilesAt(mesh, nx, ny, tiles, capacity);
}

dtNavRef tileRef(const dtNavMesh& mesh, const dtMeshTile& tile)
{
    // The polygon part is zero, so a polygon's reference is this value combined with its index by
    // a bitwise or.
    return dtTileBaseRef(static_cast<uint32_t>(TileIndex(mesh, tile)), tile.salt);
}

dtNavRef tileRefAt(const dtNavMesh& mesh, uint32_t surfaceId, int32_t x, int32_t y)
{
    const dtMeshTile* tile = tileAt(mesh, surfaceId, x, y);
    return tile != nullptr ? tileRef(mesh, *tile) : 0;
}

const dtMeshTile* tileByRef(const dtNavMesh& mesh, dtNavRef ref)
{
    const dtMeshTile* tile = SlotByRef(mesh, ref);
    // The salt of an empty slot can match too, so the header decides whether a tile is really
    // there.
    return tile != nullptr && tile->header != nullptr ? tile : nullptr;
}

// An off-mesh reference succeeds with both outputs null, without checking that the link exists, so
// callers must handle that case before using them. On failure the outputs are not written.
dtResult tileAndPolyByRef(const dtNavMesh& mesh, dtNavRef ref, const dtMeshTile** outTile, const dtNavPoly** outPoly)
{
    if (ref == 0)
        return ResultFailure;
    if (dtIsOffMeshRef(ref))
    {
        *outTile = nullptr;
        *outPoly = nullptr;
        return ResultSuccess;
    }
    const dtMeshTile* tile = tileByRef(mesh, ref);
    if (tile == nullptr || dtRefPolyIndex(ref) >= static_cast<uint32_t>(tile->header->polyCount))
        return ResultFailure | ResultInvalidParam;
    *outTile = tile;
    *outPoly = &tile->polys[dtRefPolyIndex(ref)];
    return ResultSuccess;
}

bool isValidRef(const dtNavMesh& mesh, dtNavRef ref)
{
    if (ref == 0)
        return false;
    // Unlike tileAndPolyByRef, this looks the link up, so a stale off-mesh reference is reported
    // as invalid.
    if (dtIsOffMeshRef(ref))
        return offMeshLinkByRef(mesh, ref) != nullptr;
    const dtMeshTile* tile = tileByRef(mesh, ref);
    return tile != nullptr && dtRefPolyIndex(ref) < static_cast<uint32_t>(tile->header->polyCount);
}

const dtPolyLink* polyLinkHead(const dtNavMesh& mesh, dtNavRef ref)
{
    // The cast lets this share LinkHeadOf; the head is just read here. A negative head means an
    // empty list.
    const int32_t* head = LinkHeadOf(const_cast<dtNavMesh&>(mesh), ref);
    return head != nullptr && *head >= 0 ? &mesh.links.records[*head] : nullptr;
}

void polyFlagsAndArea(const dtNavMesh& mesh, dtNavRef ref, uint32_t* outFlags, uint32_t* outArea)
{
    // A reference that resolves to nothing gives 0 for both, the same as a polygon that holds
    // zeros.
    uint32_t flags = 0, area = 0;
    if (dtIsOffMeshRef(ref))
    {
        if (const dtOffMeshLink* link = offMeshLinkByRef(mesh, ref))
        {
            flags = link->flags;
            area = link->area;
        }
    }
    else
    {
        const dtMeshTile* tile = nullptr;
        const dtNavPoly* poly = nullptr;
        if (!dtFailed(tileAndPolyByRef(mesh, ref, &tile, &poly)))
        {
            flags = poly->flags;
            area = poly->area;
        }
    }
    if (outFlags != nullptr)
        *outFlags = flags;
    if (outArea != nullptr)
        *outArea = area;
}

uint32_t polyFlags(const dtNavMesh& mesh, dtNavRef ref)
{
    uint32_t flags = 0;
    polyFlagsAndArea(mesh, ref, &flags, nullptr);
    return flags;
}

uint32_t polyArea(const dtNavMesh& mesh, dtNavRef ref)
{
    uint32_t area = 0;
    polyFlagsAndArea(mesh, ref, nullptr, &area);
    return area;
}

// Copies a polygon's corners and the references linked to each edge, returning the corner count,
// or 0 for off-mesh and invalid references. outVerts needs 3 floats per corner, outNeighbours
// slotsPerEdge entries per edge.
int polyVertsAndNeighbours(const dtNavMesh& mesh, dtNavRef ref, float* outVerts, dtNavRef* outNeighbours,
                           int slotsPerEdge)
{
    const dtMeshTile* tile = nullptr;
    const dtNavPoly* poly = nullptr;
    if (dtIsOffMeshRef(ref) || dtFailed(tileAndPolyByRef(mesh, ref, &tile, &poly)))
        return 0;
    const int count = poly->vertCount;
    if (outVerts != nullptr)
    {
        for (int j = 0; j < count; ++j)
            dtCopy(&outVerts[j * 3], &tile->verts[poly->verts[j] * 3]);
    }
    if (outNeighbours != nullptr)
    {
        // Reference 0 names no polygon, so it can mark a free slot in the loop below.
        for (int i = 0; i < count * slotsPerEdge; ++i)
            outNeighbours[i] = 0;
        for (const dtPolyLink* link = polyLinkHead(mesh, ref); link != nullptr; link = nextLink(mesh, *link))
        {
            // An edge number at or above count would land outside the caller's array.
            if (dtIsOffMeshRef(link->ref) || link->edge >= count)
                continue;
            // Each edge has its own run of slots: with 4 per edge, edge 2 starts at 8. Once a run
            // is full, further links on that edge are dropped.
            dtNavRef* slots = &outNeighbours[link->edge * slotsPerEdge];
            for (int s = 0; s < slotsPerEdge; ++s)
            {
                if (slots[s] == 0)
                {
                    slots[s] = link->ref;
                    break;
                }
            }
        }
    }
    return count;
}

// Turns the box into a range of cells and queries each tile found there. World z maps to the tile
// grid's y. With a tile size of 10, an x range of -0.5 to 12 covers cells -1 to 1.
dtResult queryPolysInBox(const dtNavMesh& mesh, const float* center, const float* halfExtents,
                         dtQueryCallback& callback)
{
    float qmin[3], qmax[3];
    for (int k = 0; k < 3; ++k)
    {
        qmin[k] = center[k] - halfExtents[k];
        qmax[k] = center[k] + halfExtents[k];
    }
    const float tileSize = mesh.params.tileSize;
    int32_t x0 = TileCoordinate(qmin[0], tileSize), x1 = TileCoordinate(qmax[0], tileSize);
    int32_t y0 = TileCoordinate(qmin[2], tileSize), y1 = TileCoordinate(qmax[2], tileSize);
    // Trimming to the cells that have held tiles stops a huge box from looping over millions of
    // empty ones.
    x0 = x0 < mesh.minX ? mesh.minX : x0;
    y0 = y0 < mesh.minY ? mesh.minY : y0;
    x1 = x1 > mesh.maxX ? mesh.maxX : x1;
    y1 = y1 > mesh.maxY ? mesh.maxY : y1;
    for (int32_t y = y0; y <= y1; ++y)
    {
        for (int32_t x = x0; x <= x1; ++x)
        {
            const dtMeshTile* tiles[kNavMaxTilesPerCell];
            const int count = tilesAt(mesh, x, y, tiles, kNavMaxTilesPerCell);
            for (int t = 0; t < count; ++t)
                queryPolysInTile(mesh, *tiles[t], qmin, qmax, callback);
        }
    }
    return ResultSuccess;
}

// t counts within this polygon's own triangles and is not checked against triCount. The corners
// returned point into the tile's data.
void detailTriangleVerts(const dtMeshTile& tile, int polyIndex, int t, const float** outCorners)
{
    const dtNavPoly& poly = tile.polys[polyIndex];
    const dtDetailSubMesh& sub = tile.detailSubMeshes[polyIndex];
    const dtDetailTri& tri = tile.detailTris[sub.triBase + static_cast<uint32_t>(t)];
    for (int k = 0; k < 3; ++k)
    {
        const uint16_t v = tri.verts[k];
        // Indices below the polygon's vertex count mean its own corners, and the rest count on
        // into the detail vertices. With 4 corners, index 6 is detail vertex vertBase + 2.
        outCorners[k] = v < poly.vertCount ? &tile.verts[poly.verts[v] * 3]
                                           : &tile.detailVerts[(sub.vertBase + (v - poly.vertCount)) * 3];
    }
}

bool nearestPointOnDetail(const dtMeshTile& tile, const dtNavPoly& poly, const float* p, float* outNearest)
{
    if (tile.header->detailSubMeshCount == 0)
        return false;
    // The index comes from the pointer's distance, so poly must be an element of this tile's
    // array, not a copy.
    const int polyIndex = static_cast<int>(&poly - tile.polys);
    const int triCount = tile.detailSubMeshes[polyIndex].triCount;
    float best = kNavFloatMax;
    bool found = false;
    for (int t = 0; t < triCount; ++t)
    {
        const float* corners[3];
        detailTriangleVerts(tile, polyIndex, t, corners);
        float nearest[3];
        nearestPointOnTriangle(p, corners[0], corners[1], corners[2], nearest);
        const float d = dtDistSqr(nearest, p);
        // The first triangle is taken whatever its distance. Later ones must be strictly nearer,
        // so a tie keeps the earlier triangle.
        if (!found || d < best)
        {
            best = d;
            dtCopy(outNearest, nearest);
            found = true;
        }
    }
    return found;
}

// The box only selects candidates: the nearest point is measured on the whole polygon and may lie
// outside the box.
dtNavRef findNearestPoly(const dtNavMesh& mesh, const float* center, const float* halfExtents, float* outNearest)
{
    NearestQuery query(center);
    (void)queryPolysInBox(mesh, center, halfExtents, query);
    if (outNearest != nullptr)
        dtCopy(outNearest, query.m_Best.point);
    return query.m_Best.ref;
}

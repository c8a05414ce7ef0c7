#pragma once

// What the mesh's own files share: the pools, the link lists and the tile linking steps.
#include <cstring>

#include "Runtime/Navigation/Mesh/dtNavGeometry.h"
#include "Runtime/Navigation/Mesh/dtNavMemory.h"
#include "Runtime/Navigation/Mesh/dtNavMesh.h"

namespace dtmesh
{
// Indices travel in the reference's bits: 28 for tiles, 16 for off-mesh links.
constexpr int32_t kMaxTileSlots = 1 << 28;
constexpr int32_t kMaxOffMeshSlots = 1 << 16;
constexpr int32_t kMaxLinks = 1 << 30;

// The polygon nearest a center among those offered, with its nearest point; the first of equals stays.
struct NearestPoly
{
    float distance = kNavFloatMax;
    dtNavRef ref = 0;
    float point[3] = {0.0f, 0.0f, 0.0f};

    void Offer(dtNavRef candidate, const float* nearest, const float* center)
    {
        const float d = dtDistSqr(nearest, center);
        if (d < distance)
        {
            distance = d;
            ref = candidate;
            dtCopy(point, nearest);
        }
    }
};

inline void InitPoolRecord(dtMeshTile& tile)
{
    tile.salt = 1;
}
inline void InitPoolRecord(dtOffMeshLink& link)
{
    link.salt = 1;
    link.firstLink = -1;
}
inline void InitPoolRecord(dtPolyLink&) {}

// Doubles the pool (4 when empty) and chains the new records in index order onto the free list. A failed
// reallocation leaves the pool as it was.
template <typename T> bool GrowPool(dtPool<T>& pool, int32_t maxCapacity)
{
    const int32_t oldCapacity = pool.capacity;
    const int32_t newCapacity = oldCapacity == 0 ? 4 : (oldCapacity > maxCapacity / 2 ? maxCapacity : oldCapacity * 2);
    if (newCapacity <= oldCapacity)
        return false;
    T* records = static_cast<T*>(navRealloc(pool.records, size_t(newCapacity) * sizeof(T)));
    if (records == nullptr)
        return false;
    std::memset(static_cast<void*>(records + oldCapacity), 0, size_t(newCapacity - oldCapacity) * sizeof(T));
    for (int32_t i = oldCapacity; i < newCapacity; ++i)
    {
        InitPoolRecord(records[i]);
        records[i].next = i + 1 < newCapacity ? i + 1 : pool.freeHead;
    }
    pool.records = records;
    pool.capacity = newCapacity;
    pool.freeHead = oldCapacity;
    return true;
}

// A free record's index, or -1 when the pool cannot grow.
template <typename T> int32_t TakeFromPool(dtPool<T>& pool, int32_t maxCapacity)
{
    if (pool.freeHead < 0 && !GrowPool(pool, maxCapacity))
        return -1;
    const int32_t index = pool.freeHead;
    pool.freeHead = pool.records[index].next;
    return index;
}

template <typename T> void ReturnToPool(dtPool<T>& pool, int32_t index)
{
    pool.records[index].next = pool.freeHead;
    pool.freeHead = index;
}

// Takes a link and puts it at the head of the list at `head` (a tile's link-head entry or an off-mesh
// link's first link, which growing the link pool does not move); false when none can be taken.
inline bool PushLink(dtNavMesh& mesh, int32_t* head, dtNavRef ref, uint8_t edge, uint8_t side, uint8_t bmin,
                     uint8_t bmax)
{
    const int32_t index = TakeFromPool(mesh.links, kMaxLinks);
    if (index < 0)
        return false;
    dtPolyLink& link = mesh.links.records[index];
    link.ref = ref;
    link.edge = edge;
    link.side = side;
    link.bmin = bmin;
    link.bmax = bmax;
    link.next = *head;
    *head = index;
    return true;
}

inline int32_t TileIndex(const dtNavMesh& mesh, const dtMeshTile& tile)
{
    return static_cast<int32_t>(&tile - mesh.tiles.records);
}

// The head of a valid polygon's or off-mesh link's list, or null.
int32_t* LinkHeadOf(dtNavMesh& mesh, dtNavRef ref);
dtOffMeshLink* OffMeshLinkByRef(dtNavMesh& mesh, dtNavRef ref);

void LinkInternal(dtNavMesh& mesh, dtMeshTile& tile);
void LinkExternal(dtNavMesh& mesh, dtMeshTile& tile, const dtMeshTile& target, int side);
void UnlinkTile(dtNavMesh& mesh, dtMeshTile& tile);
} // namespace dtmesh

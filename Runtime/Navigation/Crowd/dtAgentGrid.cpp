/*
 * Hashes planar bounds into grid cells, so that a search for nearby bodies reads a few bucket
 * chains instead of the whole list. Init sizes a pool of items and a table of buckets; Clear must
 * then set the cell sizes before a round of AddItem calls, and QueryItems reads the result. Items
 * of one bucket are linked by index, and cellBounds tracks the covered cells so that queries can
 * skip empty space.
 */
#include "Runtime/Navigation/Crowd/dtAgentGrid.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Navigation/Mesh/dtNavMemory.h"

namespace
{
// Clamped so a far-off body cannot overflow the conversion; the grid's cells fit 16 bits anyway.
int32_t Cell(float coordinate, float inverse)
{
    // Floor keeps negative coordinates in their own cells: -0.3 lands in cell -1, where a plain
    // cast would merge it into cell 0.
    return static_cast<int32_t>(std::clamp(std::floor(coordinate * inverse), -1.0e9f, 1.0e9f));
}

uint32_t Hash(int32_t x, int32_t z, int32_t bucketCount)
{
    // The mask replaces a modulo and works only because Init makes bucketCount a power of two.
    return ((static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(z) * 19349663u)) &
           static_cast<uint32_t>(bucketCount - 1);
}

void CellRange(const dtAgentGrid& grid, const float* bounds, int32_t* range)
{
    range[0] = Cell(bounds[0], grid.inverseCellX);
    range[1] = Cell(bounds[1], grid.inverseCellZ);
    range[2] = Cell(bounds[2], grid.inverseCellX);
    range[3] = Cell(bounds[3], grid.inverseCellZ);
}

// Appends the ids stored for cell (x, z) that are not yet listed; false once max ids are listed.
bool CollectCell(const dtAgentGrid& grid, int32_t x, int32_t z, uint16_t* ids, int& count, int maxIds, bool unique)
{
    for (uint16_t i = grid.buckets[Hash(x, z, grid.bucketCount)]; i != kGridNone; i = grid.items[i].next)
    {
        const dtAgentGrid::Item& item = grid.items[i];
        // Different cells can share a bucket, so the stored cell decides. Both sides are cut to 16
        // bits the same way.
        if (item.cellX != static_cast<int16_t>(x) || item.cellZ != static_cast<int16_t>(z))
            continue;
        // A body spanning several cells has an item in each of them.
        if (unique && std::find(ids, ids + count, item.id) != ids + count)
            continue;
        if (count >= maxIds)
            return false;
        ids[count++] = item.id;
    }
    // Also false when the last id just filled the array, so the caller stops without visiting
    // another cell.
    return count < maxIds;
}
} // namespace

bool dtAgentGrid::Init(int32_t maxItems)
{
    const int32_t capacity = std::clamp(maxItems, 1, kGridMaxItems);
    int32_t bucketTotal = 1;
    // For 100 items this gives 128 buckets.
    while (bucketTotal < capacity)
        bucketTotal <<= 1;
    auto* newItems = static_cast<Item*>(navRealloc(items, static_cast<size_t>(capacity) * sizeof(Item)));
    if (newItems == nullptr)
        return false;
    items = newItems;
    // Until the buckets are resized too, the capacity may not exceed what either the old or the
    // new item array holds.
    itemCapacity = std::min(itemCapacity, capacity);
    auto* newBuckets = static_cast<uint16_t*>(navRealloc(buckets, static_cast<size_t>(bucketTotal) * sizeof(uint16_t)));
    if (newBuckets == nullptr)
    {
        // Keep the grid consistent with the smaller of the two arrays.
        Clear(1.0f, 1.0f);
        return false;
    }
    buckets = newBuckets;
    itemCapacity = capacity;
    bucketCount = bucketTotal;
    Clear(1.0f, 1.0f);
    return true;
}

void dtAgentGrid::Release()
{
    navFree(items);
    navFree(buckets);
    items = nullptr;
    buckets = nullptr;
    itemCount = 0;
    itemCapacity = 0;
    bucketCount = 0;
}

void dtAgentGrid::Clear(float inverseX, float inverseZ)
{
    inverseCellX = inverseX;
    inverseCellZ = inverseZ;
    std::fill(buckets, buckets + bucketCount, kGridNone);
    itemCount = 0;
    // Inverted bounds: the first AddItem replaces them, and a query on an empty grid clips to an
    // empty range.
    cellBounds[0] = 65535;
    cellBounds[1] = 65535;
    cellBounds[2] = -65535;
    cellBounds[3] = -65535;
}

void dtAgentGrid::AddItem(uint16_t id, const float* bounds)
{
    int32_t range[4];
    CellRange(*this, bounds, range);
    cellBounds[0] = std::min(cellBounds[0], range[0]);
    cellBounds[1] = std::min(cellBounds[1], range[1]);
    cellBounds[2] = std::max(cellBounds[2], range[2]);
    cellBounds[3] = std::max(cellBounds[3], range[3]);
    for (int32_t z = range[1]; z <= range[3]; ++z)
    {
        for (int32_t x = range[0]; x <= range[2]; ++x)
        {
            // A full pool drops the remaining cells silently, so a body may be found from only
            // some of its cells.
            if (itemCount >= itemCapacity)
                return;
            const uint32_t bucket = Hash(x, z, bucketCount);
            Item& item = items[itemCount];
            item.id = id;
            item.cellX = static_cast<int16_t>(x);
            item.cellZ = static_cast<int16_t>(z);
            item.next = buckets[bucket];
            // The index is at most 65534, so it cannot be mistaken for kGridNone.
            buckets[bucket] = static_cast<uint16_t>(itemCount);
            ++itemCount;
        }
    }
}

int dtAgentGrid::QueryItems(const float* bounds, uint16_t* outIds, int maxIds) const
{
    if (maxIds <= 0 || bucketCount == 0)
        return 0;
    int32_t range[4];
    CellRange(*this, bounds, range);
    range[0] = std::max(range[0], cellBounds[0]);
    range[1] = std::max(range[1], cellBounds[1]);
    range[2] = std::min(range[2], cellBounds[2]);
    range[3] = std::min(range[3], cellBounds[3]);
    int count = 0;
    if (range[0] > range[2] || range[1] > range[3])
        return 0;
    if (range[0] == range[2] && range[1] == range[3])
    {
        // Within one cell an id added once appears once, so the duplicate search is skipped.
        CollectCell(*this, range[0], range[1], outIds, count, maxIds, false);
        return count;
    }
    const int32_t centerX = (range[0] + range[2]) / 2;
    const int32_t centerZ = (range[1] + range[3]) / 2;
    // Made odd so that the square has a middle cell. Cells 2 to 5 give center 3 and side 5,
    // covering 1 to 5.
    const int32_t side = std::max(range[2] - range[0] + 1, range[3] - range[1] + 1) | 1;
    const int64_t steps = static_cast<int64_t>(side) * side;
    int32_t dx = 0, dz = 0, stepX = 0, stepZ = -1;
    for (int64_t k = 0; k < steps; ++k)
    {
        const int32_t x = centerX + dx, z = centerZ + dz;
        if (x >= range[0] && x <= range[2] && z >= range[1] && z <= range[3] &&
            !CollectCell(*this, x, z, outIds, count, maxIds, true))
            return count;
        // Turns at the corners of a square spiral: (0,0), (1,0), (1,1), (0,1), (-1,1) and so on
        // outward. When the output fills up, the outer cells are the ones left out.
        if (dx == dz || (dx < 0 && dx == -dz) || (dx > 0 && dx == 1 - dz))
        {
            const int32_t turned = stepX;
            stepX = -stepZ;
            stepZ = turned;
        }
        dx += stepX;
        dz += stepZ;
    }
    return count;
}

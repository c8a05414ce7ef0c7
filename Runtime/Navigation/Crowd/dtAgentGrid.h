#pragma once

#include <cstdint>

// The crowd's spatial hash over the planar swept bounds of its active agents and obstacles, rebuilt every
// update on the main thread and read by the jobs. Ids are positions in the active agent list, then the
// active agent count plus positions in the active obstacle list.
struct dtAgentGrid
{
    struct Item
    {
        uint16_t id;
        // The next item of the same bucket; kGridNone ends.
        uint16_t next;
        int16_t cellX, cellZ;
    };

    float inverseCellX;
    float inverseCellZ;
    Item* items;
    int32_t itemCount;
    int32_t itemCapacity;
    uint16_t* buckets;
    int32_t bucketCount;
    // The covered cells: min x, min z, max x, max z.
    int32_t cellBounds[4];

    // Sizes the arrays for min(maxItems, 65535) items; false when an allocation fails (the old arrays stay).
    bool Init(int32_t maxItems);
    void Release();
    // Empties the grid with the given inverse cell sizes.
    void Clear(float inverseX, float inverseZ);
    // Adds the id to every cell the planar bounds (min x, min z, max x, max z) cover, while items last.
    void AddItem(uint16_t id, const float* bounds);
    // The distinct ids in the cells the bounds cover, nearest cells first, at most maxIds.
    int QueryItems(const float* bounds, uint16_t* outIds, int maxIds) const;
};

constexpr uint16_t kGridNone = 0xFFFF;
constexpr int32_t kGridMaxItems = 65535;

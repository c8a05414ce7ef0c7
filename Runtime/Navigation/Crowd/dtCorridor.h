#pragma once

#include <cstdint>

#include "Runtime/Navigation/Mesh/dtNavMeshQuery.h"

// Corridor flags.
constexpr uint8_t kCorridorValid = 1;
// The path ends at the polygon nearest the target, not the target's own.
constexpr uint8_t kCorridorPartial = 2;

constexpr int kCorridorGrowthStep = 32;

// The polygons from the one an agent stands on to its target's, with the agent's position and the target.
// Kept short as the agent moves: passed polygons drop out, shortcuts are spliced in at the start. The path
// array comes from navAlloc and never shrinks.
struct dtCorridor
{
    float position[3];
    float target[3];
    const dtNavMesh* mesh;
    dtNavRef* path;
    int32_t count;
    int32_t capacity;
    int32_t growthStep;
    uint8_t flags;
    // The mesh's changeCount when the path was set; 0 means unknown.
    uint32_t changeStamp;

    // False when the array cannot be allocated.
    bool Init(const dtNavMesh& navMesh, int32_t initialCapacity);
    void Release();
    void Reset(dtNavRef ref, const float* point);
    // False, with the old path kept, when a longer path needs an array that cannot be had.
    bool SetPath(const float* newTarget, const dtNavRef* newPath, int32_t newCount, bool partial,
                 const dtNavMeshQuery& query);
    void MovePosition(const float* newPosition, dtNavMeshQuery& query, const dtQueryFilter& filter);
    dtResult FindCorners(float* outPoints, uint8_t* outFlags, dtNavRef* outRefs, int* outCount, int maxCorners,
                         const dtNavMeshQuery& query) const;
    void OptimizeVisibility(const float* toward, const dtNavMeshQuery& query, const dtQueryFilter& filter);
    bool OptimizeTopology(dtNavMeshQuery& query, const dtQueryFilter& filter);
    bool MoveOverLink(dtNavRef link, float* outStart, float* outEnd, const dtNavMeshQuery& query);
    bool AdjustTarget(dtNavRef ref, const float* point);

    dtNavRef FirstPoly() const { return count > 0 ? path[0] : 0; }
    dtNavRef LastPoly() const { return count > 0 ? path[count - 1] : 0; }
    bool IsValid() const { return (flags & kCorridorValid) != 0; }
};

// The path after the agent walked over the visited polygons (in visiting order): the visited ones from the
// last back to the last path polygon among them, then the path beyond it. Returns the new count.
int MergeStartMoved(dtNavRef* path, int count, int capacity, const dtNavRef* visited, int visitedCount);
// A shortcut from the path's first polygon (list[0]) to a later one: the list up to where it meets the path,
// then the path from there. Returns the new count.
int MergeStartShortcut(dtNavRef* path, int count, int capacity, const dtNavRef* list, int listCount);

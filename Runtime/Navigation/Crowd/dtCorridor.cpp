/*
 * Keeps an agent's polygon path in step with its movement, its target and changes to the mesh.
 * Init provides the array and Reset places the agent; SetPath then stores a search result, growing
 * the array if needed. Moving and both optimizations collect polygons in a small stack array and
 * splice them into the front of the path, using the two merge functions. FindCorners reads the
 * path to give the next points to steer to, and MoveOverLink cuts it after an off-mesh link.
 */
#include "Runtime/Navigation/Crowd/dtCorridor.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Navigation/Mesh/dtNavGeometry.h"
#include "Runtime/Navigation/Mesh/dtNavMemory.h"

namespace
{
constexpr int kMaxMoveVisited = 16;
constexpr int kMaxVisibilityPolys = 32;
constexpr int kTopologyIterations = 8;
constexpr int kTopologyPath = 8;
// Squared, so it stands for a planar distance of 0.01.
constexpr float kCornerEpsilonSqr = 0.0001f;

// The last path index whose polygon was visited, with the first visited index of that polygon.
bool FindCommon(const dtNavRef* path, int count, const dtNavRef* visited, int visitedCount, int& outPath,
                int& outVisited)
{
    // Searching from the end finds the common polygon furthest along, so a merge drops as much of
    // the old path as it can. With path {1, 2, 3} and visited {1, 4, 2} this gives path index 1
    // and visited index 2.
    for (int i = count - 1; i >= 0; --i)
    {
        for (int j = 0; j < visitedCount; ++j)
        {
            if (path[i] == visited[j])
            {
                outPath = i;
                outVisited = j;
                return true;
            }
        }
    }
    return false;
}
} // namespace

int MergeStartMoved(dtNavRef* path, int count, int capacity, const dtNavRef* visited, int visitedCount)
{
    int common = -1, commonVisited = -1;
    if (!FindCommon(path, count, visited, visitedCount, common, commonVisited))
        return count;
    // Visited polygons come first when space is short and the path's far end is cut, so the result
    // never exceeds the capacity. Path {1, 2, 3} with visited {1, 4} and capacity 3 keeps 2
    // visited and 1 old entry: {4, 1, 2}.
    const int keep = std::min(visitedCount - commonVisited, capacity);
    const int rest = std::min(count - std::min(common + 1, count), capacity - keep);
    // The tail moves before the front is written, or the loop below could overwrite entries still
    // to be moved. Both ranges lie in one array and may overlap, hence memmove.
    if (rest > 0)
        std::memmove(path + keep, path + common + 1, static_cast<size_t>(rest) * sizeof(dtNavRef));
    // Walked backwards because the last visited polygon is the one the agent now stands on, and
    // that must become path[0].
    for (int i = 0; i < keep; ++i)
        path[i] = visited[visitedCount - 1 - i];
    return keep + rest;
}

int MergeStartShortcut(dtNavRef* path, int count, int capacity, const dtNavRef* list, int listCount)
{
    int common = -1, commonList = -1;
    // Meeting at list index 0 means no list entry comes before the common polygon, so there is
    // nothing to splice in.
    if (!FindCommon(path, count, list, listCount, common, commonList) || commonList <= 0)
        return count;
    // The common polygon is taken from the path and not from the list, so it appears once. Path
    // {1, 2, 3, 4} with list {1, 5, 3} keeps {1, 5} and then {3, 4}.
    const int keep = std::min(commonList, capacity);
    const int rest = std::min(count - common, capacity - keep);
    if (rest > 0)
        std::memmove(path + keep, path + common, static_cast<size_t>(rest) * sizeof(dtNavRef));
    std::memcpy(path, list, static_cast<size_t>(keep) * sizeof(dtNavRef));
    return keep + rest;
}

// The old array is freed only once the new one is in hand, so a failed Init changes nothing. That
// reads path, so the struct must be zeroed or already initialised. The position and target stay
// unset until Reset.
bool dtCorridor::Init(const dtNavMesh& navMesh, int32_t initialCapacity)
{
    auto* array = static_cast<dtNavRef*>(navAlloc(static_cast<size_t>(initialCapacity) * sizeof(dtNavRef)));
    if (array == nullptr)
        return false;
    navFree(path);
    path = array;
    mesh = &navMesh;
    growthStep = initialCapacity;
    capacity = initialCapacity;
    count = 0;
    flags = kCorridorValid;
    changeStamp = navMesh.changeCount;
    return true;
}

// The mesh and the growth step stay, but Init must run again before Reset, which writes to
// path[0].
void dtCorridor::Release()
{
    navFree(path);
    path = nullptr;
    count = 0;
    capacity = 0;
}

// Needs a capacity of at least 1. A ref of 0 still takes up one entry, but the corridor is then
// not valid.
void dtCorridor::Reset(dtNavRef ref, const float* point)
{
    path[0] = ref;
    count = 1;
    dtCopy(position, point);
    dtCopy(target, point);
    flags = ref != 0 ? kCorridorValid : 0;
    changeStamp = mesh->changeCount;
}

bool dtCorridor::SetPath(const float* newTarget, const dtNavRef* newPath, int32_t newCount, bool partial,
                         const dtNavMeshQuery& query)
{
    if (newCount > capacity)
    {
        // Rounds up to a multiple of the step: 40 polygons with a step of 32 give (40 + 31) / 32 *
        // 32 = 64.
        const int32_t grown = (newCount + growthStep - 1) / growthStep * growthStep;
        auto* array = static_cast<dtNavRef*>(navRealloc(path, static_cast<size_t>(grown) * sizeof(dtNavRef)));
        if (array == nullptr)
            return false;
        path = array;
        capacity = grown;
    }
    dtCopy(target, newTarget);
    // newPath must not point into the corridor's own array, which may have just moved and which
    // memcpy may not overlap.
    std::memcpy(path, newPath, static_cast<size_t>(newCount) * sizeof(dtNavRef));
    count = newCount;
    flags = static_cast<uint8_t>((newCount != 0 ? kCorridorValid : 0) | (partial ? kCorridorPartial : 0));
    // The target takes the height of the last polygon's surface; where that lookup fails it keeps
    // the height it was given.
    float height = 0.0f;
    if (newCount > 0 && !dtFailed(polyHeight(query, path[newCount - 1], target, &height)))
        target[1] = height;
    return true;
}

void dtCorridor::MovePosition(const float* newPosition, dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    // Only x and z are compared, so a change in height alone does nothing.
    if (dtDistSqr2D(position, newPosition) == 0.0f)
        return;
    float result[3];
    dtNavRef visited[kMaxMoveVisited];
    int visitedCount = 0;
    if (dtFailed(slideAlongSurface(query, FirstPoly(), position, newPosition, filter, result, visited, &visitedCount,
                                   kMaxMoveVisited)))
    {
        flags &= static_cast<uint8_t>(~kCorridorValid);
        return;
    }
    // The merge comes before the height lookup, because path[0] must already be the polygon under
    // the new position.
    count = MergeStartMoved(path, count, capacity, visited, visitedCount);
    float height = position[1], surface = 0.0f;
    if (count > 0 && !dtFailed(polyHeight(query, path[0], result, &surface)))
        height = surface;
    dtCopy(position, result);
    position[1] = height;
}

dtResult dtCorridor::FindCorners(float* outPoints, uint8_t* outFlags, dtNavRef* outRefs, int* outCount, int maxCorners,
                                 const dtNavMeshQuery& query) const
{
    int found = 0;
    const dtResult status =
        buildStraightPath(query, position, target, path, count, outPoints, outFlags, outRefs, &found, maxCorners);
    *outCount = 0;
    if (found == 0)
        return ResultSuccess;
    // Leading corners closer than 0.01 to the agent give no direction to steer in. A link's start
    // is kept even there, since the caller must learn that the link begins.
    int first = 0;
    while (first < found && (outFlags[first] & kStraightPathOffMesh) == 0 &&
           dtDistSqr2D(&outPoints[first * 3], position) < kCornerEpsilonSqr)
        ++first;
    int kept = 0;
    // kept never passes i, so the corners can be moved forward within the same arrays. The list
    // ends with the first link, as later corners lie beyond it.
    for (int i = first; i < found; ++i)
    {
        dtCopy(&outPoints[kept * 3], &outPoints[i * 3]);
        outFlags[kept] = outFlags[i];
        outRefs[kept] = outRefs[i];
        ++kept;
        if ((outFlags[i] & kStraightPathOffMesh) != 0)
            break;
    }
    *outCount = kept;
    return ResultSuccess | (status & ResultPartial);
}

void dtCorridor::OptimizeVisibility(const float* toward, const dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    dtRaycastHit hit{};
    dtNavRef crossed[kMaxVisibilityPolys];
    int crossedCount = 0;
    if (dtFailed(
            castRay(query, FirstPoly(), position, toward, filter, hit, crossed, &crossedCount, kMaxVisibilityPolys)))
        return;
    // The ray must cover over 99 percent of the way and enter a second polygon. A ray stopped by a
    // wall leaves the path alone.
    if (crossedCount > 1 && hit.t > 0.99f)
        count = MergeStartShortcut(path, count, capacity, crossed, crossedCount);
}

bool dtCorridor::OptimizeTopology(dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    // With two polygons or fewer there is nothing in between to shorten.
    if (count <= 2)
        return false;
    if (dtFailed(beginPathSearch(query, path[0], path[count - 1], position, target, filter)))
        return false;
    // A search still in progress after these iterations is not a failure, so its partial result is
    // used. The limit bounds the cost of one call.
    if (dtFailed(stepPathSearch(query, kTopologyIterations, nullptr)))
        return false;
    int reached = 0;
    dtNavRef shortcut[kTopologyPath];
    int shortcutCount = 0;
    if (dtFailed(finishPartialPathSearch(query, &reached, path, count)) ||
        dtFailed(copyPath(query, shortcut, &shortcutCount, kTopologyPath)) || shortcutCount == 0)
        return false;
    count = MergeStartShortcut(path, count, capacity, shortcut, shortcutCount);
    return true;
}

bool dtCorridor::MoveOverLink(dtNavRef link, float* outStart, float* outEnd, const dtNavMeshQuery& query)
{
    dtNavRef previous = 0;
    int index = 0;
    while (index < count && path[index] != link)
        previous = path[index++];
    // Covers an empty path, a link that is not in it, and a link in last place, which has no
    // polygon after it to land on.
    if (index >= count - 1)
        return false;
    if (index > 0)
    {
        // The link goes together with everything before it: {A, link, B} has the link at index 1,
        // drops 2 and leaves {B}.
        const int drop = index + 1;
        std::memmove(path, path + drop, static_cast<size_t>(count - drop) * sizeof(dtNavRef));
        count -= drop;
    }
    if (dtFailed(offMeshEndPoints(*query.mesh, previous, link, outStart, outEnd)))
        return false;
    dtCopy(position, outEnd);
    return true;
}

bool dtCorridor::AdjustTarget(dtNavRef ref, const float* point)
{
    // Without a new search the target may only move inside the polygon the path ends in, and only
    // while the mesh is known to be unchanged since the stamp. Unlike SetPath, this takes the
    // point's height as given.
    if (ref != LastPoly() || changeStamp == 0 || changeStamp != mesh->changeCount)
        return false;
    dtCopy(target, point);
    return true;
}

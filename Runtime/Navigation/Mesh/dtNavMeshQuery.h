#pragma once

#include <cstdint>

#include "Runtime/Navigation/Mesh/dtNavMesh.h"
#include "Runtime/Navigation/Mesh/dtSearchNodes.h"

constexpr int kNavMaxAreas = 32;

// Which polygons and links a query may cross, and what a unit of length costs in each area.
struct dtQueryFilter
{
    float areaCost[kNavMaxAreas];
    uint32_t includeMask;
};

inline bool passable(const dtQueryFilter& filter, uint32_t flags)
{
    return (flags & filter.includeMask) != 0;
}

// Queries over one mesh: nearest polygons and points, portals, the sliced path search and the surface
// queries. One thread at a time; nothing allocates after createQuery.
struct dtNavMeshQuery
{
    const dtNavMesh* mesh;
    // The sliced search.
    dtResult status;
    dtSearchNode* bestNode;
    float bestHeuristic;
    dtSearchNode* pathHead;
    dtNavRef startRef, endRef;
    float startPos[3], endPos[3];
    const dtQueryFilter* filter;
    // 64 nodes for the surface queries' local searches.
    dtSearchNodePool smallPool;
    dtSearchNodePool mainPool;
    dtOpenHeap openHeap;
};

constexpr int32_t kNavSmallPoolNodes = 64;
constexpr int32_t kNavMaxSearchNodes = 65535;

// Null when an allocation fails; maxNodes 0 gives only the small pool (no path search).
dtNavMeshQuery* createQuery(const dtNavMesh& mesh, int32_t maxNodes);
void destroyQuery(dtNavMeshQuery* query);

// Reference 0 and point (0, 0, 0) when no passable polygon lies in the box.
dtResult findNearestPoly(dtNavMeshQuery& query, const float* center, const float* halfExtents,
                         const dtQueryFilter& filter, dtNavRef* outRef, float* outPoint);
dtResult nearestPointInPoly(const dtNavMeshQuery& query, dtNavRef ref, const float* point, float* outPoint);
dtResult nearestPointOnPolyBorder(const dtNavMeshQuery& query, dtNavRef ref, const float* point, float* outPoint);
dtResult polyHeight(const dtNavMeshQuery& query, dtNavRef ref, const float* point, float* outHeight);
dtResult portalPoints(const dtNavMeshQuery& query, dtNavRef from, dtNavRef to, float* outLeft, float* outRight);
float areaCost(const dtNavMesh& mesh, const dtQueryFilter& filter, dtNavRef ref);

// The sliced A*: begin, step until no longer in progress, finish, copy.
dtResult beginPathSearch(dtNavMeshQuery& query, dtNavRef startRef, dtNavRef endRef, const float* startPos,
                         const float* endPos, const dtQueryFilter& filter);
dtResult stepPathSearch(dtNavMeshQuery& query, int maxIterations, int* outIterations);
dtResult finishPathSearch(dtNavMeshQuery& query, int* outCount);
// Keeps the end of an older path: the chain to the last of its references the search reached.
dtResult finishPartialPathSearch(dtNavMeshQuery& query, int* outCount, const dtNavRef* existing, int existingCount);
dtResult copyPath(dtNavMeshQuery& query, dtNavRef* outPath, int* outCount, int maxPath);

// Surface queries.

// Straight-path point flags.
constexpr uint8_t kStraightPathStart = 1;
constexpr uint8_t kStraightPathEnd = 2;
constexpr uint8_t kStraightPathOffMesh = 4;

struct dtRaycastHit
{
    // Where along the segment the ray stopped; 1 when it reached the end.
    float t;
    // The unit 2D normal of the edge that stopped it; 0 otherwise.
    float normalX, normalZ;
    float pathCost;
    dtNavRef lastRef;
    // Beyond the stopping edge: 0 at a wall, the refused polygon when the filter stopped the ray, lastRef
    // when the ray reached its end.
    dtNavRef nextRef;
};

// A tile-border interval of an edge, in 1/255 of its length.
struct dtEdgeInterval
{
    dtNavRef ref;
    int16_t tmin, tmax;
};

dtResult buildStraightPath(const dtNavMeshQuery& query, const float* startPos, const float* endPos,
                           const dtNavRef* corridor, int corridorLength, float* outPoints, uint8_t* outFlags,
                           dtNavRef* outRefs, int* outCount, int maxPoints);
dtResult slideAlongSurface(dtNavMeshQuery& query, dtNavRef startRef, const float* startPos, const float* targetPos,
                           const dtQueryFilter& filter, float* outPos, dtNavRef* outVisited, int* outVisitedCount,
                           int maxVisited);
dtResult castRay(const dtNavMeshQuery& query, dtNavRef startRef, const float* startPos, const float* endPos,
                 const dtQueryFilter& filter, dtRaycastHit& hit, dtNavRef* outPath, int* outPathCount, int maxPath);
dtResult findLocalPolys(dtNavMeshQuery& query, dtNavRef startRef, const float* center, const dtQueryFilter& filter,
                        dtNavRef* outRefs, dtNavRef* outParents, int* outCount, int maxResult, float radius);
dtResult polyWallSegments(const dtNavMeshQuery& query, dtNavRef ref, const dtQueryFilter& filter, float* outSegments,
                          dtNavRef* outSegmentRefs, int* outCount, int maxSegments);

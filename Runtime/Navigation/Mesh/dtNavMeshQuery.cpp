/*
 * Answers questions about a navigation mesh it only reads: the nearest passable polygon, points
 * and heights on a polygon, the portal between two linked ones, and a polygon path found by a
 * search that can be spread over several calls. The path search keeps its state in the query and
 * runs in a fixed order: beginPathSearch, stepPathSearch until it is no longer in progress, one of
 * the two finishes, then copyPath. Stepping records each reached polygon's parent in the main node
 * pool, a finish turns that parent chain round so it reads from the start, and copyPath writes it
 * out and clears the search. The point and portal functions serve outside callers and also give
 * the search its positions, costs and estimates.
 */
#include "Runtime/Navigation/Mesh/dtNavMeshQuery.h"

#include <cstring>
#include <optional>

#include "Runtime/Navigation/Mesh/dtNavGeometry.h"
#include "Runtime/Navigation/Mesh/dtNavMemory.h"
#include "Runtime/Navigation/Mesh/dtNavMeshInternal.h"

namespace
{
// Shrinks the straight-line distance to the goal a little before it serves as the estimate: a
// distance of 100 counts as 99.9.
constexpr float kHeuristicScale = 0.999f;

// The smallest power of two not below maxNodes / 4 in whole numbers, and at least 1: 1000 nodes
// give 250 and so 256 buckets, 7 nodes give 1.
int32_t HashSizeFor(int32_t maxNodes)
{
    int32_t size = 1;
    while (size < maxNodes / 4)
        size <<= 1;
    return size;
}

// A cleared search has nothing to finish or copy: it reads as failed until the next begin.
void ClearSearch(dtNavMeshQuery& query)
{
    // Both references become 0 below and are therefore equal, so code that treats equal references
    // as a finished one-polygon path has to test for this failure first.
    query.status = ResultFailure;
    query.bestNode = nullptr;
    query.bestHeuristic = 0.0f;
    query.pathHead = nullptr;
    query.startRef = query.endRef = 0;
    query.filter = nullptr;
}

// Keeps the nearest polygon that the filter lets through, over all batches of one box query. It
// holds references and the caller's center pointer, so it must not outlive the call that made it.
class NearestPassableQuery final : public dtQueryCallback
{
public:
    NearestPassableQuery(const dtNavMeshQuery& query, const dtQueryFilter& filter, const float* center)
        : m_Query(query), m_Filter(filter), m_Center(center)
    {
    }
    void processPolys(const dtMeshTile&, const dtNavPoly* const* polys, const dtNavRef* refs, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            if (!passable(m_Filter, polys[i]->flags))
                continue;
            float nearest[3];
            // A polygon whose nearest point cannot be found is passed over and does not end the
            // query.
            if (dtFailed(nearestPointInPoly(m_Query, refs[i], m_Center, nearest)))
                continue;
            m_Best.Offer(refs[i], nearest, m_Center);
        }
    }

    dtmesh::NearestPoly m_Best;

private:
    const dtNavMeshQuery& m_Query;
    const dtQueryFilter& m_Filter;
    const float* m_Center;
};

// The snapped end nearer to point: the start only when strictly nearer.
void NearerSnappedEnd(const dtOffMeshLink& link, const float* point, float* out)
{
    const float d0 = dtDistSqr(point, link.ends[0].snapped);
    const float d1 = dtDistSqr(point, link.ends[1].snapped);
    dtCopy(out, d0 < d1 ? link.ends[0].snapped : link.ends[1].snapped);
}

// Reverses the parent chain from `from` back to the start; returns the chain's length and leaves each
// node's parent naming the next node toward `from`.
int ReverseChain(dtNavMeshQuery& query, dtSearchNode* from)
{
    // For a chain start S, then A, then B, called with B: B gets parent 0, A gets B, S gets A,
    // pathHead becomes S and 3 is returned.
    dtSearchNodePool& pool = query.mainPool;
    dtSearchNode* previous = nullptr;
    dtSearchNode* node = from;
    int count = 0;
    while (node != nullptr)
    {
        // The old parent has to be read before setParent overwrites it, or the rest of the chain
        // is lost.
        dtSearchNode* parent = parentOf(pool, *node);
        setParent(*node, previous != nullptr ? nodeIndex(pool, previous) : 0);
        previous = node;
        node = parent;
        ++count;
    }
    query.pathHead = previous;
    return count;
}

// Counts from pathHead, so it gives the path's length only after ReverseChain has run; without a
// head it is 0.
int ChainLength(const dtNavMeshQuery& query)
{
    int count = 0;
    for (const dtSearchNode* node = query.pathHead; node != nullptr; node = parentOf(query.mainPool, *node))
        ++count;
    return count;
}

// Tries one link out of the node just popped: finds or makes the neighbour's node, prices the way
// to it, and opens or reopens it when that way is cheaper than the one it has. Links that are
// empty, lead straight back to the parent or are blocked by the filter are dropped.
bool ExpandNeighbour(dtNavMeshQuery& query, const dtPolyLink& link, dtNavRef parentRef, dtNavRef currentRef,
                     dtSearchNode* current)
{
    const dtNavMesh& mesh = *query.mesh;
    const dtQueryFilter& filter = *query.filter;
    const dtNavRef neighbourRef = link.ref;
    if (neighbourRef == 0 || neighbourRef == parentRef || !passable(filter, polyFlags(mesh, neighbourRef)))
        return true;
    dtSearchNode* neighbour = nodeFor(query.mainPool, neighbourRef);
    if (neighbour == nullptr)
    {
        // A full pool does not stop the search. It goes on with the nodes it has, and the detail
        // bit stays in the status for the caller to see.
        query.status |= ResultOutOfNodes;
        return true;
    }
    const bool wasOpen = (neighbour->parentAndFlags & kNodeOpen) != 0;
    const bool wasClosed = (neighbour->parentAndFlags & kNodeClosed) != 0;
    // The position is chosen on the first visit only. A later approach through another edge is
    // priced to this same point.
    if (!wasOpen && !wasClosed)
    {
        float left[3], right[3];
        if (dtFailed(portalPoints(query, currentRef, neighbourRef, left, right)))
            return true;
        float d[3] = {right[0] - left[0], right[1] - left[1], right[2] - left[2]};
        // This is the squared length, so the threshold below stands for a portal 0.01 long.
        // Off-mesh portals have both points equal and take the copy branch, which avoids dividing
        // by zero.
        const float length = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        if (length > 0.0001f)
        {
            float t = ((current->position[0] - left[0]) * d[0] + (current->position[1] - left[1]) * d[1] +
                       (current->position[2] - left[2]) * d[2]) /
                      length;
            // The portal point nearest to the current position, kept 5% away from either corner.
            // For a portal from x = 0 to x = 10 and a current x of 12, t is 1.2, becomes 0.95 and
            // gives x = 9.5.
            t = t < 0.05f ? 0.05f : (t > 0.95f ? 0.95f : t);
            dtLerp(neighbour->position, left, right, t);
        }
        else
            dtCopy(neighbour->position, left);
    }
    // The stretch up to the portal lies in the current polygon, so that polygon's area sets the
    // price. When the current node is an off-mesh link, the stretch is the crossing from one
    // snapped end to the other.
    float cost = current->cost + dtDist(neighbour->position, current->position) * areaCost(mesh, filter, currentRef);
    float heuristic = 0.0f;
    // For the goal the remaining way is known, so it is added as real cost at the goal's own area
    // cost and the estimate stays 0.
    if (neighbourRef == query.endRef)
        cost += dtDist(query.endPos, neighbour->position) * areaCost(mesh, filter, query.endRef);
    else
    {
        float border[3];
        if (dtFailed(nearestPointOnPolyBorder(query, neighbourRef, query.endPos, border)))
            return true;
        heuristic = kHeuristicScale * dtDist(query.endPos, border);
    }
    // The estimate depends on the polygon and the goal, not on the way there. While the mesh is
    // unchanged, a strictly lower one can thus only come from a first visit, which goes on to
    // receive a parent below.
    if (heuristic < query.bestHeuristic)
    {
        query.bestHeuristic = heuristic;
        query.bestNode = neighbour;
    }
    const float total = cost + heuristic;
    // Only a strictly lower total replaces a known way, so on a tie the earlier parent stays.
    if ((wasOpen || wasClosed) && !(total < neighbour->total))
        return true;
    setParent(*neighbour, nodeIndex(query.mainPool, current));
    // A closed node that has become cheaper is opened again, so that its own neighbours are priced
    // anew. The new total must be stored before the heap calls, which order nodes by it.
    neighbour->parentAndFlags &= ~kNodeClosed;
    neighbour->cost = cost;
    neighbour->total = total;
    if (wasOpen)
        modifyNode(query.openHeap, neighbour);
    else
    {
        neighbour->parentAndFlags |= kNodeOpen;
        pushNode(query.openHeap, neighbour);
    }
    return true;
}
} // namespace

// Returns null for a node count out of range or a failed allocation. With maxNodes 0 only the
// small pool is made, and beginPathSearch then refuses to run. The query keeps a pointer to the
// mesh, which has to outlive it.
dtNavMeshQuery* createQuery(const dtNavMesh& mesh, int32_t maxNodes)
{
    if (maxNodes < 0 || maxNodes > kNavMaxSearchNodes)
        return nullptr;
    dtNavMeshQuery* query = static_cast<dtNavMeshQuery*>(navAlloc(sizeof(dtNavMeshQuery)));
    if (query == nullptr)
        return nullptr;
    // Zeroing comes before the pools are set up because a failure halfway passes the query to
    // destroyQuery, which frees all three parts whether or not they were reached.
    std::memset(static_cast<void*>(query), 0, sizeof(dtNavMeshQuery));
    query->mesh = &mesh;
    ClearSearch(*query);
    bool ok = initNodePool(query->smallPool, kNavSmallPoolNodes, 32);
    if (ok && maxNodes > 0)
        ok = initNodePool(query->mainPool, maxNodes, HashSizeFor(maxNodes)) && initOpenHeap(query->openHeap, maxNodes);
    if (!ok)
    {
        destroyQuery(query);
        return nullptr;
    }
    return query;
}

// Accepts null and a query whose setup stopped partway. The mesh is left alone, since the query
// only refers to it.
void destroyQuery(dtNavMeshQuery* query)
{
    if (query == nullptr)
        return;
    freeNodePool(query->smallPool);
    freeNodePool(query->mainPool);
    freeOpenHeap(query->openHeap);
    navFree(query);
}

// Finding nothing is still ResultSuccess: the reference is then 0 and the point (0, 0, 0), so
// callers have to test the reference. Either output may be null.
dtResult findNearestPoly(dtNavMeshQuery& query, const float* center, const float* halfExtents,
                         const dtQueryFilter& filter, dtNavRef* outRef, float* outPoint)
{
    NearestPassableQuery nearest(query, filter, center);
    (void)queryPolysInBox(*query.mesh, center, halfExtents, nearest);
    if (outRef != nullptr)
        *outRef = nearest.m_Best.ref;
    if (outPoint != nullptr)
        dtCopy(outPoint, nearest.m_Best.point);
    return ResultSuccess;
}

// A point that already lies inside the polygon comes back unchanged, and only an outside point is
// moved to the nearest edge. For an off-mesh link the answer is one of its two snapped ends.
dtResult nearestPointOnPolyBorder(const dtNavMeshQuery& query, dtNavRef ref, const float* point, float* outPoint)
{
    const dtNavMesh& mesh = *query.mesh;
    if (dtIsOffMeshRef(ref))
    {
        const dtOffMeshLink* link = offMeshLinkByRef(mesh, ref);
        if (link == nullptr)
            return ResultFailure;
        NearerSnappedEnd(*link, point, outPoint);
        return ResultSuccess;
    }
    const dtMeshTile* tile = nullptr;
    const dtNavPoly* poly = nullptr;
    if (dtFailed(tileAndPolyByRef(mesh, ref, &tile, &poly)))
        return ResultFailure | ResultInvalidParam;
    const int count = poly->vertCount;
    if (count == 0)
    {
        dtCopy(outPoint, point);
        return ResultSuccess;
    }
    float verts[kNavMaxPolyVerts * 3];
    float edgeDists[kNavMaxPolyVerts];
    float edgeTs[kNavMaxPolyVerts];
    for (int j = 0; j < count; ++j)
        dtCopy(&verts[j * 3], &tile->verts[poly->verts[j] * 3]);
    if (polyContainsAndEdgeDists(point, verts, count, edgeDists, edgeTs))
    {
        dtCopy(outPoint, point);
        return ResultSuccess;
    }
    int nearest = 0;
    for (int j = 1; j < count; ++j)
    {
        if (edgeDists[j] < edgeDists[nearest])
            nearest = j;
    }
    // The modulo closes the outline: with 5 vertices, edge 4 runs from vertex 4 back to vertex 0.
    // The height is interpolated along the edge with the rest.
    dtLerp(outPoint, &verts[nearest * 3], &verts[((nearest + 1) % count) * 3], edgeTs[nearest]);
    return ResultSuccess;
}

// First brings the point onto the polygon, then looks up the height at that moved point, because
// the original may lie outside the detail triangles. Off-mesh links return early, as a snapped end
// has its height already; a failed height lookup keeps the height from the first step.
dtResult nearestPointInPoly(const dtNavMeshQuery& query, dtNavRef ref, const float* point, float* outPoint)
{
    const dtResult result = nearestPointOnPolyBorder(query, ref, point, outPoint);
    if (dtFailed(result) || dtIsOffMeshRef(ref))
        return result;
    float height = 0.0f;
    if (!dtFailed(polyHeight(query, ref, outPoint, &height)))
        outPoint[1] = height;
    return ResultSuccess;
}

// Takes the first detail triangle that covers the point, and the nearest triangle edge when none
// does. ResultSuccess also covers a polygon without detail triangles, whose height comes back as
// kNavFloatMax.
dtResult polyHeight(const dtNavMeshQuery& query, dtNavRef ref, const float* point, float* outHeight)
{
    const dtNavMesh& mesh = *query.mesh;
    if (dtIsOffMeshRef(ref))
    {
        const dtOffMeshLink* link = offMeshLinkByRef(mesh, ref);
        if (link == nullptr)
            return ResultFailure | ResultInvalidParam;
        // The height is shared out by the distances to the two ends: with heights 0 and 4 and
        // distances 1 and 3 it is 0 + 4 * 1/4 = 1. When both distances are 0 the start's height is
        // used, which avoids 0 / 0.
        const float d0 = dtDist(point, link->ends[0].snapped);
        const float d1 = dtDist(point, link->ends[1].snapped);
        const float y0 = link->ends[0].snapped[1];
        const float y1 = link->ends[1].snapped[1];
        *outHeight = d0 + d1 > 0.0f ? y0 + (y1 - y0) * (d0 / (d0 + d1)) : y0;
        return ResultSuccess;
    }
    const dtMeshTile* tile = nullptr;
    const dtNavPoly* poly = nullptr;
    if (dtFailed(tileAndPolyByRef(mesh, ref, &tile, &poly)))
        return ResultFailure | ResultInvalidParam;
    const int polyIndex = static_cast<int>(dtRefPolyIndex(ref));
    // The count is tested first because a tile without detail meshes has no entry to index for
    // this polygon.
    const int triCount = tile->header->detailSubMeshCount > 0 ? tile->detailSubMeshes[polyIndex].triCount : 0;
    if (triCount == 0)
    {
        *outHeight = kNavFloatMax;
        return ResultSuccess;
    }
    for (int t = 0; t < triCount; ++t)
    {
        const float* corners[3];
        detailTriangleVerts(*tile, polyIndex, t, corners);
        float height;
        if (heightOnTriangle(point, corners[0], corners[1], corners[2], height))
        {
            *outHeight = height;
            return ResultSuccess;
        }
    }
    // Off every triangle (a point on the border, by rounding): the nearest triangle edge's height.
    float best = kNavFloatMax;
    float bestHeight = kNavFloatMax;
    for (int t = 0; t < triCount; ++t)
    {
        const float* corners[3];
        detailTriangleVerts(*tile, polyIndex, t, corners);
        const int order[3][2] = {{2, 0}, {0, 1}, {1, 2}};
        for (const auto& edge : order)
        {
            float along;
            // Distance is measured in 2D so that the point's own height has no say in which edge
            // wins. With edge heights 2 and 6 and along 0.25, the result is 3.
            const float d = segmentDistSqr2D(point, corners[edge[0]], corners[edge[1]], along);
            if (d < best)
            {
                best = d;
                bestHeight = corners[edge[0]][1] + (corners[edge[1]][1] - corners[edge[0]][1]) * along;
            }
        }
    }
    *outHeight = bestHeight;
    return ResultSuccess;
}

// Gives the two ends of the opening crossed when going from one polygon to the other, taken from
// the first link in from's list that names to. The outputs are written only on success.
dtResult portalPoints(const dtNavMeshQuery& query, dtNavRef from, dtNavRef to, float* outLeft, float* outRight)
{
    const dtNavMesh& mesh = *query.mesh;
    if (dtIsOffMeshRef(from) || dtIsOffMeshRef(to))
    {
        const dtPolyLink* found = nullptr;
        for (const dtPolyLink* link = polyLinkHead(mesh, from); link != nullptr; link = nextLink(mesh, *link))
        {
            if (link->ref == to)
            {
                found = link;
                break;
            }
        }
        const dtNavRef linkRef = dtIsOffMeshRef(from) ? from : to;
        const dtOffMeshLink* offMesh = offMeshLinkByRef(mesh, linkRef);
        // For an off-mesh link the link record's edge names which end is used, 0 or 1, so anything
        // higher would index past the two ends. Both outputs get that same end, a portal of no
        // width.
        if (found == nullptr || offMesh == nullptr || found->edge > 1)
            return ResultFailure;
        dtCopy(outLeft, offMesh->ends[found->edge].snapped);
        dtCopy(outRight, offMesh->ends[found->edge].snapped);
        return ResultSuccess;
    }
    const dtMeshTile* fromTile = nullptr;
    const dtNavPoly* fromPoly = nullptr;
    const dtMeshTile* toTile = nullptr;
    const dtNavPoly* toPoly = nullptr;
    if (dtFailed(tileAndPolyByRef(mesh, from, &fromTile, &fromPoly)) ||
        dtFailed(tileAndPolyByRef(mesh, to, &toTile, &toPoly)))
        return ResultFailure | ResultInvalidParam;
    const dtPolyLink* found = nullptr;
    for (const dtPolyLink* link = polyLinkHead(mesh, from); link != nullptr; link = nextLink(mesh, *link))
    {
        if (link->ref == to)
        {
            found = link;
            break;
        }
    }
    if (found == nullptr || found->edge >= fromPoly->vertCount)
        return ResultFailure | ResultInvalidParam;
    const float* v0 = &fromTile->verts[fromPoly->verts[found->edge] * 3];
    const float* v1 = &fromTile->verts[fromPoly->verts[(found->edge + 1) % fromPoly->vertCount] * 3];
    dtCopy(outLeft, v0);
    dtCopy(outRight, v1);
    // A border link may cover only part of the edge: bmin 51 and bmax 204 cut an edge of length 10
    // to the stretch from 2 to 8. Internal links store 0 for both, so without the side test their
    // portal would shrink to the first vertex.
    if (found->side != kNavSideInternal && (found->bmin != 0 || found->bmax != 255))
    {
        const float tmin = found->bmin / 255.0f;
        const float tmax = found->bmax / 255.0f;
        dtLerp(outLeft, v0, v1, tmin);
        dtLerp(outRight, v0, v1, tmax);
    }
    return ResultSuccess;
}

// The price per unit of distance. An off-mesh link's own modifier replaces the area cost and is
// not multiplied with it; -1 means it has none. The mask keeps the area index below kNavMaxAreas.
float areaCost(const dtNavMesh& mesh, const dtQueryFilter& filter, dtNavRef ref)
{
    if (dtIsOffMeshRef(ref))
    {
        if (const dtOffMeshLink* link = offMeshLinkByRef(mesh, ref))
        {
            if (link->costModifier != -1.0f)
                return link->costModifier;
            return filter.areaCost[link->area & (kNavMaxAreas - 1)];
        }
        return filter.areaCost[0];
    }
    return filter.areaCost[polyArea(mesh, ref) & (kNavMaxAreas - 1)];
}

// Drops any earlier search and opens the start node. Only a pointer to the filter is kept, so the
// filter must stay alive and unchanged until the search is copied or cleared. The filter is tested
// on the start alone; a goal it blocks is never entered, and the search ends with the nearest
// polygon it reached.
dtResult beginPathSearch(dtNavMeshQuery& query, dtNavRef startRef, dtNavRef endRef, const float* startPos,
                         const float* endPos, const dtQueryFilter& filter)
{
    ClearSearch(query);
    query.status = ResultFailure;
    query.startRef = startRef;
    query.endRef = endRef;
    dtCopy(query.startPos, startPos);
    dtCopy(query.endPos, endPos);
    query.filter = &filter;
    const dtNavMesh& mesh = *query.mesh;
    if (startRef == 0 || endRef == 0 || !isValidRef(mesh, startRef) || !isValidRef(mesh, endRef))
        return ResultFailure | ResultInvalidParam;
    // Without a main pool there is nothing to search with.
    if (query.mainPool.maxNodes == 0)
        return ResultFailure | ResultInvalidParam;
    if (!passable(filter, polyFlags(mesh, startRef)))
        return ResultFailure;
    // No node is made for a start that is the goal. The finishes and copyPath recognise the equal
    // references and answer with a path of one polygon.
    if (startRef == endRef)
    {
        query.status = ResultSuccess;
        return ResultSuccess;
    }
    // The heap still refers to nodes of the previous search, so it has to be emptied together with
    // the pool.
    clearNodePool(query.mainPool);
    query.openHeap.size = 0;
    dtSearchNode* start = nodeFor(query.mainPool, startRef);
    float nearest[3];
    if (dtFailed(nearestPointInPoly(query, startRef, endPos, nearest)))
        dtCopy(nearest, startPos);
    dtCopy(start->position, startPos);
    start->cost = 0.0f;
    start->total = kHeuristicScale * dtDist(endPos, nearest);
    start->parentAndFlags = kNodeOpen;
    pushNode(query.openHeap, start);
    query.status = ResultInProgress;
    query.bestNode = start;
    // The start's own estimate is the mark to beat: a neighbour becomes the best node only when it
    // is strictly closer to the goal.
    query.bestHeuristic = start->total;
    return ResultInProgress;
}

// Expands at most maxIterations nodes, one per popped node, and returns the status, which stays in
// progress while work remains. Once the search has ended, further calls return the same status and
// report 0 iterations.
dtResult stepPathSearch(dtNavMeshQuery& query, int maxIterations, int* outIterations)
{
    int iterations = 0;
    if (outIterations != nullptr)
        *outIterations = 0;
    if (!dtInProgress(query.status))
        return query.status;
    const dtNavMesh& mesh = *query.mesh;
    // The mesh may have changed since the last step, so both ends are checked again, and each
    // popped node and its parent are checked below. A stale reference ends the search as failed.
    if (!isValidRef(mesh, query.startRef) || !isValidRef(mesh, query.endRef))
    {
        query.status = ResultFailure;
        return ResultFailure;
    }
    while (iterations < maxIterations && query.openHeap.size > 0)
    {
        dtSearchNode* current = popNode(query.openHeap);
        current->parentAndFlags = (current->parentAndFlags & ~kNodeOpen) | kNodeClosed;
        ++iterations;
        // The goal counts as reached when it is popped, not when it is first seen, because until
        // then a cheaper way to it may still turn up.
        if (current->ref == query.endRef)
        {
            // Set here because expansion accepts only a strictly lower estimate: another polygon
            // with an estimate of 0 may already hold the place, and the goal's 0 would not replace
            // it.
            query.bestNode = current;
            query.status = dtSuccessKeepingDetails(query.status);
            if (outIterations != nullptr)
                *outIterations = iterations;
            return query.status;
        }
        const dtSearchNode* parent = parentOf(query.mainPool, *current);
        const dtNavRef parentRef = parent != nullptr ? parent->ref : 0;
        if (!isValidRef(mesh, current->ref) || (parentRef != 0 && !isValidRef(mesh, parentRef)))
        {
            query.status = ResultFailure;
            if (outIterations != nullptr)
                *outIterations = iterations;
            return ResultFailure;
        }
        const dtNavRef currentRef = current->ref;
        for (const dtPolyLink* link = polyLinkHead(mesh, currentRef); link != nullptr; link = nextLink(mesh, *link))
            (void)ExpandNeighbour(query, *link, parentRef, currentRef, current);
    }
    // Running out of open nodes without meeting the goal is also a success. The finish then
    // notices that the best node is not the goal and marks the path partial.
    if (query.openHeap.size == 0)
        query.status = dtSuccessKeepingDetails(query.status);
    if (outIterations != nullptr)
        *outIterations = iterations;
    return query.status;
}

namespace
{
// What both finishes answer before choosing a node: a failed search, a start that is the goal, or a chain
// finished already (it is reversed once, so a second finish reports it as it stands).
std::optional<dtResult> SettledFinish(dtNavMeshQuery& query, int* outCount)
{
    // This test must come first, because a cleared query has both references at 0 and would
    // otherwise pass for a start that is the goal.
    if (dtFailed(query.status))
    {
        ClearSearch(query);
        return ResultFailure;
    }
    if (query.startRef == query.endRef)
    {
        *outCount = 1;
        return ResultSuccess;
    }
    if (query.pathHead != nullptr)
    {
        *outCount = ChainLength(query);
        return dtSuccessKeepingDetails(query.status);
    }
    return std::nullopt;
}
} // namespace

// Builds the path to the best node, which is the goal or else the polygon with the lowest
// estimate. It also accepts a search still in progress and then gives the best found so far.
dtResult finishPathSearch(dtNavMeshQuery& query, int* outCount)
{
    *outCount = 0;
    if (const std::optional<dtResult> settled = SettledFinish(query, outCount))
        return *settled;
    if (query.bestNode == nullptr)
        return ResultFailure;
    if (query.bestNode->ref != query.endRef)
        query.status |= ResultPartial;
    *outCount = ReverseChain(query, query.bestNode);
    return dtSuccessKeepingDetails(query.status);
}

// Ends the path at the last polygon of an existing path that this search has a node for. With
// existing A, B, C, D and nodes for A, B and C, the path ends at C. An empty existing path fails
// before the search is looked at.
dtResult finishPartialPathSearch(dtNavMeshQuery& query, int* outCount, const dtNavRef* existing, int existingCount)
{
    *outCount = 0;
    if (existingCount <= 0)
        return ResultFailure;
    if (const std::optional<dtResult> settled = SettledFinish(query, outCount))
        return *settled;
    for (int i = existingCount - 1; i >= 0; --i)
    {
        if (dtSearchNode* node = lookupNode(query.mainPool, existing[i]))
        {
            *outCount = ReverseChain(query, node);
            return dtSuccessKeepingDetails(query.status);
        }
    }
    return ResultFailure;
}

// Writes the finished path from start to end and uses the search up, so a second call fails.
// Called before a finish it fails too, but leaves the search as it is, so it can still be
// finished.
dtResult copyPath(dtNavMeshQuery& query, dtNavRef* outPath, int* outCount, int maxPath)
{
    *outCount = 0;
    if (dtFailed(query.status))
    {
        ClearSearch(query);
        return ResultFailure;
    }
    if (query.startRef == query.endRef)
    {
        if (maxPath > 0)
        {
            outPath[0] = query.startRef;
            *outCount = 1;
        }
        // The result is put together before ClearSearch, which overwrites the status with a
        // failure. A path of one polygon in a buffer of one is not reported as too small, unlike
        // the longer paths below.
        const dtResult result = dtSuccessKeepingDetails(query.status) | (maxPath < 1 ? ResultBufferTooSmall : 0);
        ClearSearch(query);
        return result;
    }
    if (query.pathHead == nullptr)
        return ResultFailure;
    dtResult status = query.status;
    int count = 0;
    // A buffer the path fills exactly is reported too small: the caller cannot tell the path ended there.
    for (const dtSearchNode* node = query.pathHead; node != nullptr; node = parentOf(query.mainPool, *node))
    {
        // True only for a maxPath of 0 or less; in other cases the test after the write ends the
        // loop first. With three nodes and room for two, two are written and the result is marked
        // too small.
        if (count >= maxPath)
        {
            status |= ResultBufferTooSmall;
            break;
        }
        outPath[count++] = node->ref;
        if (count >= maxPath)
        {
            status |= ResultBufferTooSmall;
            break;
        }
    }
    *outCount = count;
    ClearSearch(query);
    return dtSuccessKeepingDetails(status);
}

// The queries on the surface around an agent: corners of a corridor, sliding, raycasts, local polygons and
// walls. They use the query's small node pool or none, and allocate nothing.
#include <cmath>

#include "Runtime/Navigation/Mesh/dtNavGeometry.h"
#include "Runtime/Navigation/Mesh/dtNavMeshQuery.h"

namespace
{
constexpr int kMaxQueued = 48;
constexpr int kNeighboursPerEdge = 4;
constexpr int kMaxEdgeIntervals = 16;
constexpr int kMaxRaySteps = 65536;
// 1/16384 squared: points closer than this are one corner.
constexpr float kSamePointDistanceSqr = 3.7252903e-9f;
constexpr float kPortalSkipDistanceSqr = 1.0000001e-6f;

float TriArea2D(const float* a, const float* b, const float* c)
{
    return (c[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (c[2] - a[2]);
}

bool SamePoint(const float* a, const float* b)
{
    return dtDistSqr(a, b) < kSamePointDistanceSqr;
}

// The straight path being written, with its room.
class StraightPath
{
public:
    StraightPath(float* points, uint8_t* flags, dtNavRef* refs, int maxPoints)
        : m_Points(points), m_Flags(flags), m_Refs(refs), m_Max(maxPoints)
    {
    }
    int Count() const { return m_Count; }
    bool Full() const { return m_Count >= m_Max; }
    bool SameAsLast(const float* p) const { return m_Count > 0 && SamePoint(&m_Points[(m_Count - 1) * 3], p); }
    void Append(const float* p, uint8_t flag, dtNavRef ref)
    {
        dtCopy(&m_Points[m_Count * 3], p);
        Mark(m_Count++, flag, ref);
    }
    void ReplaceLast(uint8_t flag, dtNavRef ref) { Mark(m_Count - 1, flag, ref); }

private:
    void Mark(int index, uint8_t flag, dtNavRef ref)
    {
        if (m_Flags != nullptr)
            m_Flags[index] = flag;
        if (m_Refs != nullptr)
            m_Refs[index] = ref;
    }

    float* m_Points;
    uint8_t* m_Flags;
    dtNavRef* m_Refs;
    int m_Max;
    int m_Count = 0;
};

dtResult StraightPathResult(const StraightPath& path)
{
    return ResultSuccess | (path.Full() ? ResultBufferTooSmall : 0);
}

uint8_t CornerFlag(dtNavRef ref, uint32_t kind)
{
    if (ref == 0)
        return kStraightPathEnd;
    return kind == kNavRefKindOffMesh ? kStraightPathOffMesh : 0;
}

// The corridor polygons' chain from `node` back to the start, written start first.
int WriteChain(const dtSearchNodePool& pool, const dtSearchNode* node, dtNavRef* out, int maxOut, dtResult& status)
{
    const dtSearchNode* chain[kNavSmallPoolNodes];
    int length = 0;
    for (; node != nullptr && length < kNavSmallPoolNodes; node = parentOf(pool, *node))
        chain[length++] = node;
    int count = 0;
    for (int i = length - 1; i >= 0; --i)
    {
        if (count >= maxOut)
        {
            status |= ResultBufferTooSmall;
            break;
        }
        out[count++] = chain[i]->ref;
        if (count >= maxOut)
        {
            status |= ResultBufferTooSmall;
            break;
        }
    }
    return count;
}

bool LinksTo(const dtNavMesh& mesh, dtNavRef owner, dtNavRef target)
{
    for (const dtPolyLink* link = polyLinkHead(mesh, owner); link != nullptr; link = nextLink(mesh, *link))
    {
        if (link->ref == target)
            return true;
    }
    return false;
}

int insertEdgeInterval(dtEdgeInterval* intervals, int count, int16_t tmin, int16_t tmax, dtNavRef ref)
{
    if (count >= kMaxEdgeIntervals)
        return count;
    int at = 0;
    while (at < count && intervals[at].tmin < tmax)
        ++at;
    for (int k = count; k > at; --k)
        intervals[k] = intervals[k - 1];
    intervals[at] = {ref, tmin, tmax};
    return count + 1;
}

// One side of the funnel: its corner point and the polygon, kind and corridor index it came from.
struct FunnelSide
{
    float point[3];
    dtNavRef ref;
    uint32_t kind;
    int index;
};

enum class FunnelStep
{
    Kept,
    Restart,
    Done
};

// Moves `side` onto `portal` when that narrows the funnel; when it would cross `other`, `other`'s corner becomes
// the apex (Restart), or ends the path (Done) at an unreferenced corner or a full buffer. `sign` orients the areas.
FunnelStep NarrowSide(StraightPath& path, float* apex, int& apexIndex, FunnelSide& side, const FunnelSide& other,
                      const float* portal, dtNavRef nextRef, uint32_t kind, int i, float sign)
{
    if (!(sign * TriArea2D(apex, side.point, portal) <= 0.0f))
        return FunnelStep::Kept;
    if (SamePoint(apex, side.point) || sign * TriArea2D(apex, other.point, portal) > 0.0f)
    {
        dtCopy(side.point, portal);
        side.ref = nextRef;
        side.kind = kind;
        side.index = i;
        return FunnelStep::Kept;
    }
    dtCopy(apex, other.point);
    apexIndex = other.index;
    const uint8_t flag = CornerFlag(other.ref, other.kind);
    if (path.SameAsLast(apex))
        path.ReplaceLast(flag, other.ref);
    else
    {
        path.Append(apex, flag, other.ref);
        if (other.ref == 0 || path.Full())
            return FunnelStep::Done;
    }
    return FunnelStep::Restart;
}

// Writes one wall or portal segment when there is room.
class SegmentWriter
{
public:
    SegmentWriter(float* segments, dtNavRef* refs, int maxSegments)
        : m_Segments(segments), m_Refs(refs), m_Max(maxSegments)
    {
    }
    void Write(const float* v0, const float* v1, float tmin, float tmax, dtNavRef ref)
    {
        if (m_Count >= m_Max)
        {
            m_Status |= ResultBufferTooSmall;
            return;
        }
        dtLerp(&m_Segments[m_Count * 6], v0, v1, tmin);
        dtLerp(&m_Segments[m_Count * 6 + 3], v0, v1, tmax);
        if (m_Refs != nullptr)
            m_Refs[m_Count] = ref;
        ++m_Count;
    }
    int Count() const { return m_Count; }
    dtResult Status() const { return m_Status; }

private:
    float* m_Segments;
    dtNavRef* m_Refs;
    int m_Max;
    int m_Count = 0;
    dtResult m_Status = ResultSuccess;
};
} // namespace

dtResult buildStraightPath(const dtNavMeshQuery& query, const float* startPos, const float* endPos,
                           const dtNavRef* corridor, int corridorLength, float* outPoints, uint8_t* outFlags,
                           dtNavRef* outRefs, int* outCount, int maxPoints)
{
    *outCount = 0;
    if (corridorLength < 1 || corridor[0] == 0 || maxPoints < 1)
        return ResultFailure | ResultInvalidParam;
    StraightPath path(outPoints, outFlags, outRefs, maxPoints);
    path.Append(startPos, kStraightPathStart, corridor[0]);

    if (corridorLength >= 2)
    {
        float apex[3];
        dtCopy(apex, startPos);
        int apexIndex = 0;
        FunnelSide left{{startPos[0], startPos[1], startPos[2]}, corridor[0], dtRefKind(corridor[0]), 0};
        FunnelSide right = left;

        for (int i = 0; i < corridorLength; ++i)
        {
            float portalLeft[3], portalRight[3];
            dtNavRef nextRef = 0;
            uint32_t kind = 0;
            if (i + 1 < corridorLength)
            {
                if (dtFailed(portalPoints(query, corridor[i], corridor[i + 1], portalLeft, portalRight)))
                {
                    // The corridor broke: end at the point of the last good polygon nearest the goal.
                    float nearest[3];
                    if (dtFailed(nearestPointOnPolyBorder(query, corridor[i], endPos, nearest)))
                        return ResultFailure | ResultInvalidParam;
                    if (!path.Full())
                        path.Append(nearest, 0, corridor[i]);
                    *outCount = path.Count();
                    return StraightPathResult(path) | ResultPartial;
                }
                nextRef = corridor[i + 1];
                kind = dtRefKind(nextRef);
                if (i == 0)
                {
                    float t;
                    if (segmentDistSqr2D(apex, portalLeft, portalRight, t) < kPortalSkipDistanceSqr)
                    {
                        if (kind == kNavRefKindOffMesh)
                        {
                            if (path.SameAsLast(portalLeft))
                                path.ReplaceLast(kStraightPathOffMesh, nextRef);
                            else if (!path.Full())
                                path.Append(portalLeft, kStraightPathOffMesh, nextRef);
                        }
                        continue;
                    }
                }
            }
            else
            {
                dtCopy(portalLeft, endPos);
                dtCopy(portalRight, endPos);
            }

            // The right side tightens where the portal turns it inward (clockwise), the left where it turns
            // counter-clockwise; the same test with the area's sign flipped.
            FunnelStep step = NarrowSide(path, apex, apexIndex, right, left, portalRight, nextRef, kind, i, 1.0f);
            if (step == FunnelStep::Kept)
                step = NarrowSide(path, apex, apexIndex, left, right, portalLeft, nextRef, kind, i, -1.0f);
            if (step == FunnelStep::Done)
            {
                *outCount = path.Count();
                return StraightPathResult(path);
            }
            if (step == FunnelStep::Restart)
            {
                dtCopy(left.point, apex);
                dtCopy(right.point, apex);
                left.index = right.index = apexIndex;
                i = apexIndex;
            }
        }
    }

    if (path.SameAsLast(endPos))
        path.ReplaceLast(kStraightPathEnd, 0);
    else if (!path.Full())
        path.Append(endPos, kStraightPathEnd, 0);
    *outCount = path.Count();
    return StraightPathResult(path);
}

dtResult slideAlongSurface(dtNavMeshQuery& query, dtNavRef startRef, const float* startPos, const float* targetPos,
                           const dtQueryFilter& filter, float* outPos, dtNavRef* outVisited, int* outVisitedCount,
                           int maxVisited)
{
    const dtNavMesh& mesh = *query.mesh;
    *outVisitedCount = 0;
    if (startRef == 0 || !isValidRef(mesh, startRef))
        return ResultFailure | ResultInvalidParam;
    if (!passable(filter, polyFlags(mesh, startRef)))
        return ResultFailure;

    dtSearchNodePool& pool = query.smallPool;
    clearNodePool(pool);
    dtSearchNode* start = nodeFor(pool, startRef);
    start->parentAndFlags = kNodeClosed;
    dtSearchNode* queue[kMaxQueued];
    int queued = 0, head = 0;
    queue[queued++] = start;

    float center[3];
    dtLerp(center, startPos, targetPos, 0.5f);
    const float radius = 0.5f * dtDist(startPos, targetPos) + 0.001f;
    const float radiusSqr = radius * radius;
    float bestPos[3];
    dtCopy(bestPos, startPos);
    float bestDistance = kNavFloatMax;
    dtSearchNode* bestNode = nullptr;

    while (head < queued)
    {
        dtSearchNode* current = queue[head++];
        float verts[kNavMaxPolyVerts * 3];
        dtNavRef neighbours[kNavMaxPolyVerts * kNeighboursPerEdge];
        const int count = polyVertsAndNeighbours(mesh, current->ref, verts, neighbours, kNeighboursPerEdge);
        if (pointInConvexPoly2D(targetPos, verts, count))
        {
            bestNode = current;
            dtCopy(bestPos, targetPos);
            break;
        }
        for (int i = 0, j = count - 1; i < count; j = i++)
        {
            const float* vj = &verts[j * 3];
            const float* vi = &verts[i * 3];
            // An edge is a wall when nothing passable lies across it; neighbours already reached or outside
            // the circle still make it open.
            int passableNeighbours = 0;
            for (int s = 0; s < kNeighboursPerEdge; ++s)
            {
                const dtNavRef neighbourRef = neighbours[j * kNeighboursPerEdge + s];
                if (neighbourRef == 0 || !passable(filter, polyFlags(mesh, neighbourRef)))
                    continue;
                ++passableNeighbours;
                dtSearchNode* node = nodeFor(pool, neighbourRef);
                if (node == nullptr || (node->parentAndFlags & kNodeClosed) != 0)
                    continue;
                float t;
                if (segmentDistSqr2D(center, vj, vi, t) > radiusSqr)
                    continue;
                node->parentAndFlags = kNodeClosed | nodeIndex(pool, current);
                if (queued < kMaxQueued)
                    queue[queued++] = node;
            }
            if (passableNeighbours == 0)
            {
                float t;
                const float d = segmentDistSqr2D(targetPos, vj, vi, t);
                if (d < bestDistance)
                {
                    dtLerp(bestPos, vj, vi, t);
                    bestDistance = d;
                    bestNode = current;
                }
            }
        }
    }

    dtCopy(outPos, bestPos);
    if (bestNode == nullptr)
        return ResultSuccess;
    dtResult status = ResultSuccess;
    *outVisitedCount = WriteChain(pool, bestNode, outVisited, maxVisited, status);
    return status;
}

dtResult castRay(const dtNavMeshQuery& query, dtNavRef startRef, const float* startPos, const float* endPos,
                 const dtQueryFilter& filter, dtRaycastHit& hit, dtNavRef* outPath, int* outPathCount, int maxPath)
{
    const dtNavMesh& mesh = *query.mesh;
    hit = dtRaycastHit{};
    if (outPathCount != nullptr)
        *outPathCount = 0;
    if (startRef == 0 || !isValidRef(mesh, startRef))
        return ResultFailure | ResultInvalidParam;
    dtResult status = ResultSuccess;
    // An off-mesh link has no vertices: the ray does not leave its start.
    float verts[kNavMaxPolyVerts * 3];
    if (polyVertsAndNeighbours(mesh, startRef, verts, nullptr, 0) == 0)
        return status;

    dtNavRef currentRef = startRef;
    dtNavRef nextRef = 0;
    float t = 0.0f;
    float costSum = 0.0f;
    int pathCount = 0;
    // A ray over sound data crosses each polygon once; links of bad data may lead it round in a circle.
    for (int steps = 0; steps < kMaxRaySteps; ++steps)
    {
        const int count = polyVertsAndNeighbours(mesh, currentRef, verts, nullptr, 0);
        float tmin, tmax;
        int entryEdge, exitEdge;
        const bool crosses = clipSegmentByPoly2D(startPos, endPos, verts, count, tmin, tmax, entryEdge, exitEdge);
        if (!crosses && exitEdge != -1)
            break;
        if (!crosses)
            exitEdge = -1;
        else if (tmax > t)
        {
            costSum += (tmax - t) * filter.areaCost[polyArea(mesh, currentRef) & (kNavMaxAreas - 1)];
            t = tmax;
        }
        if (pathCount < maxPath && outPath != nullptr)
            outPath[pathCount++] = currentRef;
        else
            status |= ResultBufferTooSmall;
        if (exitEdge == -1)
        {
            t = 1.0f;
            nextRef = currentRef;
            break;
        }

        const float* v0 = &verts[exitEdge * 3];
        const float* v1 = &verts[((exitEdge + 1) % count) * 3];
        const dtPolyLink* crossing = nullptr;
        for (const dtPolyLink* link = polyLinkHead(mesh, currentRef); link != nullptr; link = nextLink(mesh, *link))
        {
            if (dtIsOffMeshRef(link->ref) || link->ref == 0 || link->edge != exitEdge)
                continue;
            bool open = link->side == kNavSideInternal || (link->bmin == 0 && link->bmax == 255);
            if (!open)
            {
                const int axis =
                    (link->side == 0 || link->side == 4) ? 2 : ((link->side == 2 || link->side == 6) ? 0 : -1);
                if (axis >= 0)
                {
                    const float s = startPos[axis] + (endPos[axis] - startPos[axis]) * tmax;
                    float lo = v0[axis] + (v1[axis] - v0[axis]) * (link->bmin / 255.0f);
                    float hi = v0[axis] + (v1[axis] - v0[axis]) * (link->bmax / 255.0f);
                    if (lo > hi)
                    {
                        const float swap = lo;
                        lo = hi;
                        hi = swap;
                    }
                    open = s >= lo && s <= hi;
                }
            }
            if (open)
            {
                crossing = link;
                break;
            }
        }
        if (crossing != nullptr && passable(filter, polyFlags(mesh, crossing->ref)))
        {
            currentRef = crossing->ref;
            continue;
        }
        nextRef = crossing != nullptr ? crossing->ref : 0;
        const float edgeX = v1[0] - v0[0];
        const float edgeZ = v1[2] - v0[2];
        const float length = std::sqrt(edgeX * edgeX + edgeZ * edgeZ);
        if (length > 0.0f)
        {
            hit.normalX = edgeZ / length;
            hit.normalZ = -edgeX / length;
        }
        break;
    }
    hit.t = t;
    hit.pathCost = costSum * dtDist(startPos, endPos);
    hit.lastRef = currentRef;
    hit.nextRef = nextRef;
    if (outPathCount != nullptr)
        *outPathCount = pathCount;
    return status;
}

dtResult findLocalPolys(dtNavMeshQuery& query, dtNavRef startRef, const float* center, const dtQueryFilter& filter,
                        dtNavRef* outRefs, dtNavRef* outParents, int* outCount, int maxResult, float radius)
{
    const dtNavMesh& mesh = *query.mesh;
    *outCount = 0;
    if (startRef == 0 || !isValidRef(mesh, startRef))
        return ResultFailure | ResultInvalidParam;
    dtSearchNodePool& pool = query.smallPool;
    clearNodePool(pool);
    dtSearchNode* start = nodeFor(pool, startRef);
    start->parentAndFlags = kNodeClosed;
    dtSearchNode* queue[kMaxQueued];
    int queued = 0, head = 0;
    queue[queued++] = start;

    dtResult status = ResultSuccess;
    int count = 0;
    if (maxResult >= 1)
    {
        outRefs[0] = startRef;
        if (outParents != nullptr)
            outParents[0] = 0;
        count = 1;
    }
    else
        status |= ResultBufferTooSmall;
    const float radiusSqr = radius * radius;

    while (head < queued)
    {
        dtSearchNode* current = queue[head++];
        const dtNavRef currentRef = current->ref;
        for (const dtPolyLink* link = polyLinkHead(mesh, currentRef); link != nullptr; link = nextLink(mesh, *link))
        {
            const dtNavRef neighbourRef = link->ref;
            if (neighbourRef == 0 || dtIsOffMeshRef(neighbourRef))
                continue;
            dtSearchNode* node = nodeFor(pool, neighbourRef);
            if (node == nullptr || (node->parentAndFlags & kNodeClosed) != 0)
                continue;
            if (!passable(filter, polyFlags(mesh, neighbourRef)))
                continue;
            float left[3], right[3];
            if (dtFailed(portalPoints(query, currentRef, neighbourRef, left, right)))
                continue;
            float t;
            if (segmentDistSqr2D(center, left, right, t) > radiusSqr)
                continue;
            node->parentAndFlags = kNodeClosed | nodeIndex(pool, current);

            float verts[kNavMaxPolyVerts * 3];
            const int vertCount = polyVertsAndNeighbours(mesh, neighbourRef, verts, nullptr, 0);
            bool overlaps = false;
            for (int k = 0; k < count && !overlaps; ++k)
            {
                if (LinksTo(mesh, currentRef, outRefs[k]))
                    continue;
                float other[kNavMaxPolyVerts * 3];
                const int otherCount = polyVertsAndNeighbours(mesh, outRefs[k], other, nullptr, 0);
                overlaps = polysOverlap2D(verts, vertCount, other, otherCount);
            }
            if (overlaps)
                continue;
            if (count < maxResult)
            {
                outRefs[count] = neighbourRef;
                if (outParents != nullptr)
                    outParents[count] = currentRef;
                ++count;
            }
            else
                status |= ResultBufferTooSmall;
            if (queued < kMaxQueued)
                queue[queued++] = node;
        }
    }
    *outCount = count;
    return status;
}

dtResult polyWallSegments(const dtNavMeshQuery& query, dtNavRef ref, const dtQueryFilter& filter, float* outSegments,
                          dtNavRef* outSegmentRefs, int* outCount, int maxSegments)
{
    const dtNavMesh& mesh = *query.mesh;
    *outCount = 0;
    const dtMeshTile* tile = nullptr;
    const dtNavPoly* poly = nullptr;
    if (dtIsOffMeshRef(ref) || dtFailed(tileAndPolyByRef(mesh, ref, &tile, &poly)))
        return ResultFailure | ResultInvalidParam;
    const bool wantRefs = outSegmentRefs != nullptr;
    const dtNavRef base = tileRef(mesh, *tile);
    SegmentWriter writer(outSegments, outSegmentRefs, maxSegments);
    const int count = poly->vertCount;
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        const float* vj = &tile->verts[poly->verts[j] * 3];
        const float* vi = &tile->verts[poly->verts[i] * 3];
        const uint16_t code = poly->neis[j];
        if ((code & kNavEdgeOnTileBorder) == 0)
        {
            const dtNavRef neighbourRef = code != 0 ? base | static_cast<dtNavRef>(code - 1) : 0;
            if (wantRefs)
                writer.Write(vj, vi, 0.0f, 1.0f, neighbourRef);
            else if (neighbourRef == 0 || !passable(filter, polyFlags(mesh, neighbourRef)))
                writer.Write(vj, vi, 0.0f, 1.0f, 0);
            continue;
        }
        dtEdgeInterval intervals[kMaxEdgeIntervals];
        int intervalCount = 0;
        for (const dtPolyLink* link = polyLinkHead(mesh, ref); link != nullptr; link = nextLink(mesh, *link))
        {
            if (link->edge != j || link->ref == 0 || dtIsOffMeshRef(link->ref) ||
                !passable(filter, polyFlags(mesh, link->ref)))
                continue;
            intervalCount = insertEdgeInterval(intervals, intervalCount, link->bmin, link->bmax, link->ref);
        }
        intervalCount = insertEdgeInterval(intervals, intervalCount, -1, 0, 0);
        intervalCount = insertEdgeInterval(intervals, intervalCount, 255, 256, 0);
        for (int k = 1; k < intervalCount; ++k)
        {
            if (wantRefs && intervals[k].ref != 0)
                writer.Write(vj, vi, intervals[k].tmin / 255.0f, intervals[k].tmax / 255.0f, intervals[k].ref);
            const int16_t wallMin = intervals[k - 1].tmax;
            const int16_t wallMax = intervals[k].tmin;
            if (wallMin != wallMax)
                writer.Write(vj, vi, wallMin / 255.0f, wallMax / 255.0f, 0);
        }
    }
    *outCount = writer.Count();
    return writer.Status();
}

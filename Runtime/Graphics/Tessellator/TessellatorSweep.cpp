#include "Runtime/Graphics/Tessellator/TessellatorSweep.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <new>

#include "Runtime/Graphics/Tessellator/EventQueue.h"
#include "Runtime/Graphics/Tessellator/HalfEdgeMesh.h"
#include "Runtime/Graphics/Tessellator/TessellatorAllocator.h"
#include "Runtime/Graphics/Tessellator/TessellatorGeometry.h"

namespace
{
// Thrown from anywhere inside a sweep to its entry: allocation failures and input the sweep cannot order.
struct SweepFailure
{
};

// The sweep recurses (an event processed again, intersections that restart the walk); legitimate input
// stays a few levels deep.
constexpr int kMaxSweepDepth = 128;
// Work steps allowed per (vertex + 8)^2: legitimate input, intersections included, needs far fewer, so
// only a sweep that has stopped making progress reaches it.
constexpr int64_t kSweepStepsPerVertexSquared = 256;
constexpr int64_t kMostSweepSteps = int64_t(1) << 40;
// The event queue always has room for this many vertices created during the sweep before it grows.
constexpr int kSmallestExtraVertices = 8;
constexpr int kMostExtraVertices = 1 << 24;

[[noreturn]] void FailSweep()
{
    throw SweepFailure{};
}

template <typename T> T* Require(T* result)
{
    if (result == nullptr)
        FailSweep();
    return result;
}

void Require(bool result)
{
    if (!result)
        FailSweep();
}

void AddWinding(HalfEdge* destination, const HalfEdge* source)
{
    destination->winding += source->winding;
    destination->twin->winding += source->twin->winding;
}

bool EdgeGoesLeftInSweep(const HalfEdge* edge)
{
    return VertexLessEqual(*edge->Destination(), *edge->origin);
}

// Adds to the new vertex's coordinates the end points of one edge it lies on, weighted by closeness.
void AddEdgeWeights(MeshVertex& crossing, const MeshVertex& origin, const MeshVertex& destination)
{
    const float toOrigin = VertexDistanceL1(origin, crossing);
    const float toDestination = VertexDistanceL1(destination, crossing);
    const float sum = toOrigin + toDestination;
    const float originWeight = sum > 0.0f ? 0.5f * toDestination / sum : 0.25f;
    const float destinationWeight = sum > 0.0f ? 0.5f * toOrigin / sum : 0.25f;
    for (int i = 0; i < 3; ++i)
        crossing.coords[i] += originWeight * origin.coords[i] + destinationWeight * destination.coords[i];
}

class Sweep
{
public:
    Sweep(HalfEdgeMesh& mesh, const TessellatorAllocator& hooks, BucketPool& regions, int fillRule)
        : m_Mesh(mesh), m_Hooks(hooks), m_Regions(regions), m_FillRule(fillRule)
    {
    }
    ~Sweep();
    Sweep(const Sweep&) = delete;
    Sweep& operator=(const Sweep&) = delete;

    void Run(const float boundsMin[2], const float boundsMax[2]);

private:
    struct DepthGuard
    {
        explicit DepthGuard(int& depth) : m_Depth(depth)
        {
            if (++m_Depth > kMaxSweepDepth)
                FailSweep();
        }
        ~DepthGuard() { --m_Depth; }
        int& m_Depth;
    };

    static bool RegionLessEqual(void* context, void* a, void* b);
    static SweepRegion* RegionAbove(const SweepRegion* region) { return Key(region->node->next); }
    static SweepRegion* RegionBelow(const SweepRegion* region) { return Key(region->node->previous); }
    static SweepRegion* Key(SweepDictionary::Node* node) { return static_cast<SweepRegion*>(node->key); }
    // The neighbours where the sweep needs one: the dictionary's head has no region.
    static SweepRegion* Above(const SweepRegion* region) { return Require(RegionAbove(region)); }
    static SweepRegion* Below(const SweepRegion* region) { return Require(RegionBelow(region)); }

    void Spend()
    {
        if (--m_StepsLeft < 0)
            FailSweep();
    }
    bool IsInside(int windingNumber) const { return IsInsideByFillRule(m_FillRule, windingNumber); }

    void RemoveDegenerateEdges();
    void InitializeQueue();
    void InitializeDictionary(const float boundsMin[2], const float boundsMax[2]);
    void AddSentinel(float sMin, float sMax, float t);
    void FinishDictionary();
    void RemoveDegenerateFaces();

    void SweepEvent(MeshVertex* event);
    void ConnectLeftVertex(MeshVertex* event);
    void ConnectLeftDegenerate(SweepRegion* regionUp, MeshVertex* event);
    void ConnectRightVertex(SweepRegion* regionUp, HalfEdge* bottomLeft);
    void AddRightEdges(SweepRegion* regionUp, HalfEdge* first, HalfEdge* last, HalfEdge* topLeft, bool cleanUp);
    HalfEdge* FinishLeftRegions(SweepRegion* first, SweepRegion* last);
    void WalkDirtyRegions(SweepRegion* regionUp);
    bool CheckForRightSplice(SweepRegion* regionUp);
    bool CheckForLeftSplice(SweepRegion* regionUp);
    bool CheckForIntersect(SweepRegion* regionUp);

    SweepRegion* AddRegionBelow(SweepRegion* above, HalfEdge* upperEdge);
    void DeleteRegion(SweepRegion* region);
    void FinishRegion(SweepRegion* region);
    void FixUpperEdge(SweepRegion* region, HalfEdge* newEdge);
    SweepRegion* TopLeftRegion(SweepRegion* region);
    SweepRegion* TopRightRegion(SweepRegion* region);
    void ComputeWinding(SweepRegion* region);
    void MergeVertices(HalfEdge* kept, HalfEdge* merged) { Require(m_Mesh.SpliceOrbits(kept, merged)); }

    HalfEdgeMesh& m_Mesh;
    const TessellatorAllocator& m_Hooks;
    BucketPool& m_Regions;
    int m_FillRule;
    SweepDictionary* m_Dictionary = nullptr;
    EventQueue* m_Queue = nullptr;
    MeshVertex* m_Event = nullptr;
    int64_t m_StepsLeft = 0;
    int m_Depth = 0;
};

Sweep::~Sweep()
{
    // After a failure regions are still linked: they go back to the pool the next run draws from.
    if (m_Dictionary != nullptr)
    {
        for (SweepDictionary::Node* node = m_Dictionary->Minimum(); node->key != nullptr; node = node->next)
            m_Regions.Free(node->key);
        SweepDictionary::Destroy(m_Dictionary);
    }
    EventQueue::Destroy(m_Queue);
}

// Regions sort bottom to top by their upper edges where they cross the sweep line at the current event.
bool Sweep::RegionLessEqual(void* context, void* a, void* b)
{
    const MeshVertex& event = *static_cast<Sweep*>(context)->m_Event;
    const HalfEdge* e1 = static_cast<SweepRegion*>(a)->upperEdge;
    const HalfEdge* e2 = static_cast<SweepRegion*>(b)->upperEdge;
    if (e1->Destination() == &event)
    {
        if (e2->Destination() == &event)
        {
            // Both end at the event: by slope.
            if (VertexLessEqual(*e1->origin, *e2->origin))
                return EdgeSide(*e2->Destination(), *e1->origin, *e2->origin) <= 0.0f;
            return EdgeSide(*e1->Destination(), *e2->origin, *e1->origin) >= 0.0f;
        }
        return EdgeSide(*e2->Destination(), event, *e2->origin) <= 0.0f;
    }
    if (e2->Destination() == &event)
        return EdgeSide(*e1->Destination(), event, *e1->origin) >= 0.0f;
    return EdgeHeightAt(*e1->Destination(), event, *e1->origin) >= EdgeHeightAt(*e2->Destination(), event, *e2->origin);
}

SweepRegion* Sweep::AddRegionBelow(SweepRegion* above, HalfEdge* upperEdge)
{
    SweepRegion* region = new (Require(m_Regions.Allocate())) SweepRegion{};
    region->upperEdge = upperEdge;
    region->node = m_Dictionary->InsertBefore(above->node, region);
    if (region->node == nullptr)
    {
        m_Regions.Free(region);
        FailSweep();
    }
    upperEdge->region = region;
    return region;
}

void Sweep::DeleteRegion(SweepRegion* region)
{
    region->upperEdge->region = nullptr;
    m_Dictionary->Delete(region->node);
    m_Regions.Free(region);
}

void Sweep::FinishRegion(SweepRegion* region)
{
    HalfEdge* edge = region->upperEdge;
    MeshFace* face = edge->leftFace;
    face->inside = region->inside;
    face->anEdge = edge;
    DeleteRegion(region);
}

void Sweep::FixUpperEdge(SweepRegion* region, HalfEdge* newEdge)
{
    Require(m_Mesh.RemoveEdge(region->upperEdge));
    region->fixUpperEdge = false;
    region->upperEdge = newEdge;
    newEdge->region = region;
}

void Sweep::ComputeWinding(SweepRegion* region)
{
    region->windingNumber = Above(region)->windingNumber + region->upperEdge->winding;
    region->inside = IsInside(region->windingNumber);
}

// The region above the uppermost edge that starts where the region's upper edge starts; a temporary
// edge there is replaced now.
SweepRegion* Sweep::TopLeftRegion(SweepRegion* region)
{
    const MeshVertex* origin = region->upperEdge->origin;
    do
    {
        region = Above(region);
    } while (region->upperEdge->origin == origin);
    if (region->fixUpperEdge)
    {
        HalfEdge* edge = Require(m_Mesh.ConnectEdges(Below(region)->upperEdge->twin, region->upperEdge->leftNext));
        FixUpperEdge(region, edge);
        region = Above(region);
    }
    return region;
}

SweepRegion* Sweep::TopRightRegion(SweepRegion* region)
{
    const MeshVertex* destination = region->upperEdge->Destination();
    do
    {
        region = Above(region);
    } while (region->upperEdge->Destination() == destination);
    return region;
}

// Closes the regions from `first` down to (not including) `last`, or until the upper edges stop sharing
// their origin: their faces take the regions' inside flags. Returns the lowest left-going edge reached.
HalfEdge* Sweep::FinishLeftRegions(SweepRegion* first, SweepRegion* last)
{
    SweepRegion* previous = first;
    HalfEdge* previousEdge = first->upperEdge;
    while (previous != last)
    {
        Spend();
        previous->fixUpperEdge = false;
        SweepRegion* region = Below(previous);
        HalfEdge* edge = region->upperEdge;
        if (edge->origin != previousEdge->origin)
        {
            if (!region->fixUpperEdge)
            {
                // The last left-going edge. The vertex may have further edges in the mesh, so the face
                // must be finished, not merely its region deleted.
                FinishRegion(previous);
                break;
            }
            // A temporary edge below: replace it now.
            edge = Require(m_Mesh.ConnectEdges(previousEdge->LeftPrevious(), edge->twin));
            FixUpperEdge(region, edge);
        }
        // Keep the mesh's order around the vertex the same as the dictionary's.
        if (previousEdge->originNext != edge)
        {
            Require(m_Mesh.SpliceOrbits(edge->OriginPrevious(), edge));
            Require(m_Mesh.SpliceOrbits(previousEdge, edge));
        }
        FinishRegion(previous);
        previousEdge = region->upperEdge;
        previous = region;
    }
    return previousEdge;
}

// Adds regions below regionUp for the right-going edges first .. last (exclusive, in origin-ring
// order), gives them their winding numbers and merges edges that coincide.
void Sweep::AddRightEdges(SweepRegion* regionUp, HalfEdge* first, HalfEdge* last, HalfEdge* topLeft, bool cleanUp)
{
    HalfEdge* edge = first;
    do
    {
        Spend();
        AddRegionBelow(regionUp, edge->twin);
        edge = edge->originNext;
    } while (edge != last);

    if (topLeft == nullptr)
        topLeft = Below(regionUp)->upperEdge->RightPrevious();
    SweepRegion* previous = regionUp;
    HalfEdge* previousEdge = topLeft;
    bool firstTime = true;
    for (;;)
    {
        Spend();
        SweepRegion* region = Below(previous);
        edge = region->upperEdge->twin;
        if (edge->origin != previousEdge->origin)
            break;
        if (edge->originNext != previousEdge)
        {
            // Relink the edge below the previous one, as the dictionary has them.
            Require(m_Mesh.SpliceOrbits(edge->OriginPrevious(), edge));
            Require(m_Mesh.SpliceOrbits(previousEdge->OriginPrevious(), edge));
        }
        region->windingNumber = previous->windingNumber - edge->winding;
        region->inside = IsInside(region->windingNumber);
        // Edges of the same slope are merged before any intersection test.
        previous->dirty = true;
        if (!firstTime && CheckForRightSplice(previous))
        {
            AddWinding(edge, previousEdge);
            DeleteRegion(previous);
            Require(m_Mesh.RemoveEdge(previousEdge));
        }
        firstTime = false;
        previous = region;
        previousEdge = edge;
    }
    previous->dirty = true;
    if (cleanUp)
        WalkDirtyRegions(previous);
}

// The right ends of the two upper edges are out of dictionary order: splice the one into the other.
bool Sweep::CheckForRightSplice(SweepRegion* regionUp)
{
    SweepRegion* regionLo = Below(regionUp);
    HalfEdge* up = regionUp->upperEdge;
    HalfEdge* lo = regionLo->upperEdge;
    if (VertexLessEqual(*up->origin, *lo->origin))
    {
        if (EdgeSide(*lo->Destination(), *up->origin, *lo->origin) > 0.0f)
            return false;
        // up's origin lies on or below lo.
        if (!VertexEqual(*up->origin, *lo->origin))
        {
            Require(m_Mesh.SplitEdge(lo->twin));
            Require(m_Mesh.SpliceOrbits(up, lo->OriginPrevious()));
            regionUp->dirty = regionLo->dirty = true;
        }
        else if (up->origin != lo->origin)
        {
            // Two vertices at one place: the queue forgets up's.
            m_Queue->Delete(up->origin->queueHandle);
            up->origin->queueHandle = kNoQueueHandle;
            MergeVertices(lo->OriginPrevious(), up);
        }
    }
    else
    {
        if (EdgeSide(*up->Destination(), *lo->origin, *up->origin) < 0.0f)
            return false;
        // lo's origin lies on or above up.
        Above(regionUp)->dirty = regionUp->dirty = true;
        Require(m_Mesh.SplitEdge(up->twin));
        Require(m_Mesh.SpliceOrbits(lo->OriginPrevious(), up));
    }
    return true;
}

// The left ends of the two upper edges are out of dictionary order: splice the one into the other.
bool Sweep::CheckForLeftSplice(SweepRegion* regionUp)
{
    SweepRegion* regionLo = Below(regionUp);
    HalfEdge* up = regionUp->upperEdge;
    HalfEdge* lo = regionLo->upperEdge;
    if (VertexLessEqual(*up->Destination(), *lo->Destination()))
    {
        if (EdgeSide(*up->Destination(), *lo->Destination(), *up->origin) < 0.0f)
            return false;
        // lo's destination lies on or above up.
        Above(regionUp)->dirty = regionUp->dirty = true;
        HalfEdge* piece = Require(m_Mesh.SplitEdge(up));
        Require(m_Mesh.SpliceOrbits(lo->twin, piece));
        piece->leftFace->inside = regionUp->inside;
    }
    else
    {
        if (EdgeSide(*lo->Destination(), *up->Destination(), *lo->origin) > 0.0f)
            return false;
        // up's destination lies on or below lo.
        regionUp->dirty = regionLo->dirty = true;
        HalfEdge* piece = Require(m_Mesh.SplitEdge(lo));
        Require(m_Mesh.SpliceOrbits(up->leftNext, lo->twin));
        piece->RightFace()->inside = regionUp->inside;
    }
    return true;
}

// Splits the two upper edges where they cross. True when that restarted the event's processing (the
// caller's walk is then done).
bool Sweep::CheckForIntersect(SweepRegion* regionUp)
{
    SweepRegion* regionLo = Below(regionUp);
    HalfEdge* up = regionUp->upperEdge;
    HalfEdge* lo = regionLo->upperEdge;
    MeshVertex* originUp = up->origin;
    MeshVertex* originLo = lo->origin;
    MeshVertex* destinationUp = up->Destination();
    MeshVertex* destinationLo = lo->Destination();
    MeshVertex& event = *m_Event;

    if (originUp == originLo)
        return false;
    if (std::min(originUp->t, destinationUp->t) > std::max(originLo->t, destinationLo->t))
        return false;
    if (VertexLessEqual(*originUp, *originLo))
    {
        if (EdgeSide(*destinationLo, *originUp, *originLo) > 0.0f)
            return false;
    }
    else if (EdgeSide(*destinationUp, *originLo, *originUp) < 0.0f)
    {
        return false;
    }

    MeshVertex crossing{};
    EdgeIntersect(*destinationUp, *originUp, *destinationLo, *originLo, crossing);
    // Rounding may put the point left of the sweep line: it then goes to the event. Past the nearer right
    // end it would make degenerate input endlessly slow: it goes to that end.
    if (VertexLessEqual(crossing, event))
    {
        crossing.s = event.s;
        crossing.t = event.t;
    }
    const MeshVertex* originMin = VertexLessEqual(*originUp, *originLo) ? originUp : originLo;
    if (VertexLessEqual(*originMin, crossing))
    {
        crossing.s = originMin->s;
        crossing.t = originMin->t;
    }
    if (VertexEqual(crossing, *originUp) || VertexEqual(crossing, *originLo))
    {
        (void)CheckForRightSplice(regionUp);
        return false;
    }

    if ((!VertexEqual(*destinationUp, event) && EdgeSide(*destinationUp, event, crossing) >= 0.0f) ||
        (!VertexEqual(*destinationLo, event) && EdgeSide(*destinationLo, event, crossing) <= 0.0f))
    {
        // The new pieces would pass on the wrong side of the event, or through it.
        if (destinationLo == &event)
        {
            Require(m_Mesh.SplitEdge(up->twin));
            Require(m_Mesh.SpliceOrbits(lo->twin, up));
            regionUp = TopLeftRegion(regionUp);
            up = Below(regionUp)->upperEdge;
            FinishLeftRegions(Below(regionUp), regionLo);
            AddRightEdges(regionUp, up->OriginPrevious(), up, up, true);
            return true;
        }
        if (destinationUp == &event)
        {
            Require(m_Mesh.SplitEdge(lo->twin));
            Require(m_Mesh.SpliceOrbits(up->leftNext, lo->OriginPrevious()));
            regionLo = regionUp;
            regionUp = TopRightRegion(regionUp);
            HalfEdge* topLeft = Below(regionUp)->upperEdge->RightPrevious();
            regionLo->upperEdge = lo->OriginPrevious();
            lo = FinishLeftRegions(regionLo, nullptr);
            AddRightEdges(regionUp, lo->originNext, up->RightPrevious(), topLeft, true);
            return true;
        }
        // Split whichever edge passes on the wrong side; the right-end step splices it to the event.
        if (EdgeSide(*destinationUp, event, crossing) >= 0.0f)
        {
            Above(regionUp)->dirty = regionUp->dirty = true;
            Require(m_Mesh.SplitEdge(up->twin));
            up->origin->s = event.s;
            up->origin->t = event.t;
        }
        if (EdgeSide(*destinationLo, event, crossing) <= 0.0f)
        {
            regionUp->dirty = regionLo->dirty = true;
            Require(m_Mesh.SplitEdge(lo->twin));
            lo->origin->s = event.s;
            lo->origin->t = event.t;
        }
        return false;
    }

    // The general case: both edges split at one new vertex, which the sweep reaches later.
    Require(m_Mesh.SplitEdge(up->twin));
    Require(m_Mesh.SplitEdge(lo->twin));
    Require(m_Mesh.SpliceOrbits(lo->OriginPrevious(), up));
    MeshVertex* added = up->origin;
    added->s = crossing.s;
    added->t = crossing.t;
    added->queueHandle = m_Queue->Insert(added);
    if (added->queueHandle == kNoQueueHandle)
        FailSweep();
    added->coords[0] = added->coords[1] = added->coords[2] = 0.0f;
    added->inputIndex = -1;
    AddEdgeWeights(*added, *originUp, *destinationUp);
    AddEdgeWeights(*added, *originLo, *destinationLo);
    Above(regionUp)->dirty = regionUp->dirty = regionLo->dirty = true;
    return false;
}

// From the lowest dirty region up: restores the dictionary's order at both ends of neighbouring edges,
// splits crossings and merges coinciding edges, until no region is dirty.
void Sweep::WalkDirtyRegions(SweepRegion* regionUp)
{
    DepthGuard depth(m_Depth);
    SweepRegion* regionLo = Below(regionUp);
    for (;;)
    {
        Spend();
        while (regionLo->dirty)
        {
            SweepRegion* below = RegionBelow(regionLo);
            if (below == nullptr)
            {
                // The bottom frame has nothing below to be checked against.
                regionLo->dirty = false;
                break;
            }
            regionUp = regionLo;
            regionLo = below;
        }
        if (!regionUp->dirty)
        {
            regionLo = regionUp;
            regionUp = RegionAbove(regionUp);
            if (regionUp == nullptr || !regionUp->dirty)
                return;
        }
        regionUp->dirty = false;
        HalfEdge* up = regionUp->upperEdge;
        HalfEdge* lo = regionLo->upperEdge;

        if (up->Destination() != lo->Destination() && CheckForLeftSplice(regionUp))
        {
            // A temporary edge is needed only by a vertex without right-going edges; after a splice it
            // has one.
            if (regionLo->fixUpperEdge)
            {
                DeleteRegion(regionLo);
                Require(m_Mesh.RemoveEdge(lo));
                regionLo = Below(regionUp);
                lo = regionLo->upperEdge;
            }
            else if (regionUp->fixUpperEdge)
            {
                DeleteRegion(regionUp);
                Require(m_Mesh.RemoveEdge(up));
                regionUp = Above(regionLo);
                up = regionUp->upperEdge;
            }
        }
        if (up->origin != lo->origin)
        {
            // The crossing test may fall back on the event's position, which needs the event between the
            // two edges and neither edge temporary.
            if (up->Destination() != lo->Destination() && !regionUp->fixUpperEdge && !regionLo->fixUpperEdge &&
                (up->Destination() == m_Event || lo->Destination() == m_Event))
            {
                if (CheckForIntersect(regionUp))
                    return;
            }
            else
            {
                (void)CheckForRightSplice(regionUp);
            }
        }
        if (up->origin == lo->origin && up->Destination() == lo->Destination())
        {
            // Two edges forming a loop of their own: one is enough.
            AddWinding(lo, up);
            DeleteRegion(regionUp);
            Require(m_Mesh.RemoveEdge(up));
            regionUp = Above(regionLo);
        }
    }
}

void Sweep::ConnectRightVertex(SweepRegion* regionUp, HalfEdge* bottomLeft)
{
    HalfEdge* topLeft = bottomLeft->originNext;
    SweepRegion* regionLo = Below(regionUp);
    HalfEdge* up = regionUp->upperEdge;
    HalfEdge* lo = regionLo->upperEdge;
    bool degenerate = false;

    if (up->Destination() != lo->Destination() && CheckForIntersect(regionUp))
        return;
    // The crossing may have put either edge through the event. The upper edge's pieces then belong
    // between the event's right-going side and its top left edge, the lower edge's after its bottom left.
    if (VertexEqual(*up->origin, *m_Event))
    {
        Require(m_Mesh.SpliceOrbits(topLeft->OriginPrevious(), up));
        regionUp = TopLeftRegion(regionUp);
        topLeft = Below(regionUp)->upperEdge;
        FinishLeftRegions(Below(regionUp), regionLo);
        degenerate = true;
    }
    if (VertexEqual(*lo->origin, *m_Event))
    {
        Require(m_Mesh.SpliceOrbits(bottomLeft, lo->OriginPrevious()));
        bottomLeft = FinishLeftRegions(regionLo, nullptr);
        degenerate = true;
    }
    if (degenerate)
    {
        AddRightEdges(regionUp, bottomLeft->originNext, topLeft, topLeft, true);
        return;
    }
    // A temporary edge to the nearer of the two right ends, replaced once the vertex gets a real one.
    HalfEdge* target = VertexLessEqual(*lo->origin, *up->origin) ? lo->OriginPrevious() : up;
    HalfEdge* added = Require(m_Mesh.ConnectEdges(bottomLeft->LeftPrevious(), target));
    // No clean-up yet: the walk could remove the edge before it is marked temporary.
    AddRightEdges(regionUp, added, added->originNext, added->originNext, false);
    Require(added->twin->region)->fixUpperEdge = true;
    WalkDirtyRegions(regionUp);
}

// The event lies on regionUp's upper edge.
void Sweep::ConnectLeftDegenerate(SweepRegion* regionUp, MeshVertex* event)
{
    HalfEdge* edge = regionUp->upperEdge;
    if (VertexEqual(*edge->origin, *event))
    {
        // An unprocessed vertex at the same place: merged, and swept when it comes out of the queue.
        MergeVertices(edge, event->anEdge);
        return;
    }
    if (!VertexEqual(*edge->Destination(), *event))
    {
        // The edge passes through the event: split it there and process the event again.
        Require(m_Mesh.SplitEdge(edge->twin));
        if (regionUp->fixUpperEdge)
        {
            Require(m_Mesh.RemoveEdge(edge->originNext));
            regionUp->fixUpperEdge = false;
        }
        Require(m_Mesh.SpliceOrbits(event->anEdge, edge));
        SweepEvent(event);
        return;
    }
    // The event is at the edge's left end, already swept: its right-going edges join that vertex's.
    regionUp = TopRightRegion(regionUp);
    SweepRegion* region = Below(regionUp);
    HalfEdge* topRight = region->upperEdge->twin;
    HalfEdge* topLeft = topRight->originNext;
    HalfEdge* last = topLeft;
    if (region->fixUpperEdge)
    {
        // Its only right-going edge was temporary, and real ones arrive now.
        DeleteRegion(region);
        Require(m_Mesh.RemoveEdge(topRight));
        topRight = topLeft->OriginPrevious();
    }
    Require(m_Mesh.SpliceOrbits(event->anEdge, topRight));
    if (!EdgeGoesLeftInSweep(topLeft))
        topLeft = nullptr;
    AddRightEdges(regionUp, topRight->originNext, last, topLeft, true);
}

// The event has no left-going edges: it lies inside some region, which it may split.
void Sweep::ConnectLeftVertex(MeshVertex* event)
{
    SweepRegion probe{};
    probe.upperEdge = event->anEdge->twin;
    SweepRegion* regionUp = Require(Key(m_Dictionary->Search(&probe)));
    SweepRegion* regionLo = RegionBelow(regionUp);
    if (regionLo == nullptr)
        return;
    HalfEdge* up = regionUp->upperEdge;
    HalfEdge* lo = regionLo->upperEdge;

    if (EdgeSide(*up->Destination(), *event, *up->origin) == 0.0f)
    {
        ConnectLeftDegenerate(regionUp, event);
        return;
    }
    // Connect to the later of the two left ends.
    SweepRegion* chosen = VertexLessEqual(*lo->Destination(), *up->Destination()) ? regionUp : regionLo;
    if (regionUp->inside || chosen->fixUpperEdge)
    {
        HalfEdge* added;
        if (chosen == regionUp)
            added = Require(m_Mesh.ConnectEdges(event->anEdge->twin, up->leftNext));
        else
            added = Require(m_Mesh.ConnectEdges(lo->DestinationNext(), event->anEdge))->twin;
        if (chosen->fixUpperEdge)
            FixUpperEdge(chosen, added);
        else
            ComputeWinding(AddRegionBelow(regionUp, added));
        SweepEvent(event);
    }
    else
    {
        // Outside the filled area nothing needs connecting.
        AddRightEdges(regionUp, event->anEdge, event->anEdge, nullptr, true);
    }
}

void Sweep::SweepEvent(MeshVertex* event)
{
    DepthGuard depth(m_Depth);
    Spend();
    m_Event = event;
    // An edge of the dictionary ending here spares the search for the place of the new edges.
    HalfEdge* edge = event->anEdge;
    while (edge->region == nullptr)
    {
        edge = edge->originNext;
        if (edge == event->anEdge)
        {
            ConnectLeftVertex(event);
            return;
        }
    }
    // First close the regions that end here (the left-going edges), then add the right-going edges.
    SweepRegion* regionUp = TopLeftRegion(edge->region);
    SweepRegion* region = Below(regionUp);
    HalfEdge* topLeft = region->upperEdge;
    HalfEdge* bottomLeft = FinishLeftRegions(region, nullptr);
    if (bottomLeft->originNext == topLeft)
        ConnectRightVertex(regionUp, bottomLeft);
    else
        AddRightEdges(regionUp, bottomLeft->originNext, topLeft, topLeft, true);
}

// Zero-length edges of contours of three or more edges are contracted; contours of one or two edges
// (nothing inside them) are removed.
void Sweep::RemoveDegenerateEdges()
{
    HalfEdge* head = m_Mesh.EdgeHead();
    for (HalfEdge* edge = head->next; edge != head;)
    {
        HalfEdge* next = edge->next;
        HalfEdge* leftNext = edge->leftNext;
        if (VertexEqual(*edge->origin, *edge->Destination()) && edge->leftNext->leftNext != edge)
        {
            MergeVertices(leftNext, edge);
            Require(m_Mesh.RemoveEdge(edge));
            edge = leftNext;
            leftNext = edge->leftNext;
        }
        if (leftNext->leftNext == edge)
        {
            if (leftNext != edge)
            {
                if (leftNext == next || leftNext == next->twin)
                    next = next->next;
                Require(m_Mesh.RemoveEdge(leftNext));
            }
            if (edge == next || edge == next->twin)
                next = next->next;
            Require(m_Mesh.RemoveEdge(edge));
        }
        edge = next;
    }
}

void Sweep::InitializeQueue()
{
    MeshVertex* head = m_Mesh.VertexHead();
    int64_t count = 0;
    for (MeshVertex* vertex = head->next; vertex != head; vertex = vertex->next)
        ++count;
    const int extra = std::max(kSmallestExtraVertices, std::min(m_Hooks.extraVertices, kMostExtraVertices));
    if (count > INT_MAX / 4 - extra)
        FailSweep();
    m_StepsLeft = std::min(kMostSweepSteps, kSweepStepsPerVertexSquared * (count + 8) * (count + 8));
    m_Queue = Require(EventQueue::Create(m_Hooks, static_cast<int>(count) + extra));
    for (MeshVertex* vertex = head->next; vertex != head; vertex = vertex->next)
    {
        vertex->queueHandle = m_Queue->Insert(vertex);
        if (vertex->queueHandle == kNoQueueHandle)
            FailSweep();
    }
    Require(m_Queue->Initialize());
}

void Sweep::AddSentinel(float sMin, float sMax, float t)
{
    SweepRegion* region = new (Require(m_Regions.Allocate())) SweepRegion{};
    HalfEdge* edge = m_Mesh.NewLoopEdge();
    if (edge == nullptr)
    {
        m_Regions.Free(region);
        FailSweep();
    }
    edge->origin->s = sMax;
    edge->origin->t = t;
    edge->Destination()->s = sMin;
    edge->Destination()->t = t;
    m_Event = edge->Destination();
    region->upperEdge = edge;
    region->sentinel = true;
    region->node = m_Dictionary->Insert(region);
    if (region->node == nullptr)
    {
        m_Regions.Free(region);
        FailSweep();
    }
    edge->region = region;
}

void Sweep::InitializeDictionary(const float boundsMin[2], const float boundsMax[2])
{
    m_Dictionary = Require(SweepDictionary::Create(m_Hooks, &Sweep::RegionLessEqual, this));
    // Two horizontal edges frame the sweep, a bounding box's width and height beyond the vertices. The
    // margin never shrinks to nothing, nor below what float rounding at the coordinates' magnitude keeps
    // apart, so that the frame cannot touch the input.
    const auto margin = [](float low, float high)
    { return (high - low) + 1.0f + 0.25f * std::max(std::fabs(low), std::fabs(high)); };
    const float w = margin(boundsMin[0], boundsMax[0]);
    const float h = margin(boundsMin[1], boundsMax[1]);
    const float sMin = boundsMin[0] - w;
    const float sMax = boundsMax[0] + w;
    AddSentinel(sMin, sMax, boundsMin[1] - h);
    AddSentinel(sMin, sMax, boundsMax[1] + h);
}

void Sweep::FinishDictionary()
{
    // Left: the two frame edges and at most one temporary edge.
    while (SweepRegion* region = Key(m_Dictionary->Minimum()))
        DeleteRegion(region);
    SweepDictionary::Destroy(m_Dictionary);
    m_Dictionary = nullptr;
    EventQueue::Destroy(m_Queue);
    m_Queue = nullptr;
}

void Sweep::RemoveDegenerateFaces()
{
    MeshFace* head = m_Mesh.FaceHead();
    for (MeshFace* face = head->next; face != head;)
    {
        MeshFace* next = face->next;
        HalfEdge* edge = face->anEdge;
        if (edge->leftNext == edge)
            FailSweep();
        if (edge->leftNext->leftNext == edge)
        {
            // A face of two edges: the edge that stays carries both windings.
            AddWinding(edge->originNext, edge);
            Require(m_Mesh.RemoveEdge(edge));
        }
        face = next;
    }
}

void Sweep::Run(const float boundsMin[2], const float boundsMax[2])
{
    RemoveDegenerateEdges();
    InitializeQueue();
    InitializeDictionary(boundsMin, boundsMax);
    while (MeshVertex* event = m_Queue->ExtractMinimum())
    {
        event->queueHandle = kNoQueueHandle;
        // Every vertex at the same place becomes one.
        for (;;)
        {
            MeshVertex* next = m_Queue->Minimum();
            if (next == nullptr || !VertexEqual(*next, *event))
                break;
            next = m_Queue->ExtractMinimum();
            next->queueHandle = kNoQueueHandle;
            MergeVertices(event->anEdge, next->anEdge);
        }
        SweepEvent(event);
    }
    FinishDictionary();
    RemoveDegenerateFaces();
}
} // namespace

bool IsInsideByFillRule(int fillRule, int windingNumber)
{
    switch (fillRule)
    {
    case 0: // odd
        return (windingNumber & 1) != 0;
    case 1: // non-zero
        return windingNumber != 0;
    case 2: // positive
        return windingNumber > 0;
    case 3: // negative
        return windingNumber < 0;
    case 4: // at least two
        return windingNumber >= 2 || windingNumber <= -2;
    default:
        return false;
    }
}

bool SweepMesh(HalfEdgeMesh& mesh, const TessellatorAllocator& hooks, BucketPool& regionPool, int fillRule,
               const float boundsMin[2], const float boundsMax[2])
{
    try
    {
        Sweep sweep(mesh, hooks, regionPool, fillRule);
        sweep.Run(boundsMin, boundsMax);
        return true;
    }
    catch (const SweepFailure&)
    {
        return false;
    }
}

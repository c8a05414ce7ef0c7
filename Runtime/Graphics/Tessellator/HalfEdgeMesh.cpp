/*
 * Keeps a planar subdivision as paired half-edges, edits it through ring operations, and finally
 * triangulates its inside faces, merges them into convex polygons or strips the mesh to its
 * boundary. Splice rewires the rings, the Make and Kill helpers manage records and list links, and
 * the public edits combine them in an order that keeps origins, left faces and anEdge pointers
 * consistent. Edits that need new records obtain them before changing any ring. The finishing
 * passes pick faces by their inside flag, so the flag must be set before they run.
 */
#include "Runtime/Graphics/Tessellator/HalfEdgeMesh.h"

#include <cstdint>
#include <functional>
#include <new>

#include "Runtime/Graphics/Tessellator/TessellatorAllocator.h"
#include "Runtime/Graphics/Tessellator/TessellatorGeometry.h"

namespace
{
constexpr int kDefaultEdgesPerBucket = 512;
constexpr int kDefaultVerticesPerBucket = 512;
constexpr int kDefaultFacesPerBucket = 256;

// The listed half of a pair is its first record.
bool IsSecondHalf(const HalfEdge* edge)
{
    // Both halves sit in one EdgePair with `edge` before `twin`, so the half at the higher address
    // is the second. KillEdge depends on the same layout, so the members of EdgePair must keep
    // their order.
    return std::less<const HalfEdge*>()(edge->twin, edge);
}

// Exchanges a->originNext and b->originNext, and with them the left rings of their predecessors.
void Splice(HalfEdge* a, HalfEdge* b)
{
    // Both successors are read first because the writes below overwrite the links they come from.
    // The left links must change as well, since OriginPrevious() reads the origin ring backwards
    // through twin->leftNext. Two separate rings become one, and one shared ring falls into two.
    // Origin and leftFace fields are not touched, so callers relabel them.
    HalfEdge* aNext = a->originNext;
    HalfEdge* bNext = b->originNext;
    aNext->twin->leftNext = b;
    bNext->twin->leftNext = a;
    a->originNext = bNext;
    b->originNext = aNext;
}

// Vertices and faces sit in circular lists with dummy heads.
template <class T> void LinkBefore(T* item, T* next)
{
    T* previous = next->previous;
    item->previous = previous;
    previous->next = item;
    item->next = next;
    next->previous = item;
}

// The item keeps its own stale links, so it has to be freed or linked again afterwards.
template <class T> void Unlink(T* item)
{
    item->next->previous = item->previous;
    item->previous->next = item->next;
}

// Gives every edge of a ring (around a vertex, or around a face) the same origin or left face.
template <auto Next, auto Field, class T> void SetAroundRing(HalfEdge* start, T* value)
{
    // The test comes last because a ring of one edge links to itself and must still receive the
    // value.
    HalfEdge* edge = start;
    do
    {
        edge->*Field = value;
        edge = edge->*Next;
    } while (edge != start);
}

int CountFaceVertices(const MeshFace* face)
{
    // No count is stored, so the ring is walked each time: a triangle gives 3, an isolated edge
    // gives 2, one for each half.
    const HalfEdge* edge = face->anEdge;
    int count = 0;
    do
    {
        ++count;
        edge = edge->leftNext;
    } while (edge != face->anEdge);
    return count;
}

// An edge goes left when its destination comes before-or-equal its origin in vertex order.
bool EdgeGoesLeft(const HalfEdge* edge)
{
    // An edge whose two ends are equal in vertex order goes both left and right, so a loop that
    // skips edges by these tests needs a bound of its own.
    return VertexLessEqual(*edge->Destination(), *edge->origin);
}

bool EdgeGoesRight(const HalfEdge* edge)
{
    return VertexLessEqual(*edge->origin, *edge->Destination());
}
} // namespace

HalfEdgeMesh::HalfEdgeMesh(const TessellatorAllocator& hooks) : m_Hooks(hooks)
{
    // An empty list is a head linked to itself, which spares LinkBefore and Unlink any null
    // checks.
    m_VertexHead.next = m_VertexHead.previous = &m_VertexHead;
    m_FaceHead.next = m_FaceHead.previous = &m_FaceHead;
    // The edge head is a full pair because the backward links of the edge list are kept in the
    // twins.
    HalfEdge& edge = m_EdgeHead.edge;
    HalfEdge& twin = m_EdgeHead.twin;
    edge.next = &edge;
    edge.twin = &twin;
    twin.next = &twin;
    twin.twin = &edge;
}

HalfEdgeMesh* HalfEdgeMesh::Create(const TessellatorAllocator& hooks)
{
    // The hooks are passed once to allocate the object and once to its constructor, which keeps
    // only a reference. They must therefore outlive the mesh.
    HalfEdgeMesh* mesh = NewWithHooks<HalfEdgeMesh>(hooks, hooks);
    if (mesh == nullptr)
        return nullptr;
    mesh->m_EdgePool = BucketPool::Create(hooks, "Mesh Edges", sizeof(EdgePair),
                                          ClampBucketCount(hooks.meshEdgeBucketSize, kDefaultEdgesPerBucket));
    mesh->m_VertexPool = BucketPool::Create(hooks, "Mesh Vertices", sizeof(MeshVertex),
                                            ClampBucketCount(hooks.meshVertexBucketSize, kDefaultVerticesPerBucket));
    mesh->m_FacePool = BucketPool::Create(hooks, "Mesh Faces", sizeof(MeshFace),
                                          ClampBucketCount(hooks.meshFaceBucketSize, kDefaultFacesPerBucket));
    if (mesh->m_EdgePool == nullptr || mesh->m_VertexPool == nullptr || mesh->m_FacePool == nullptr)
    {
        Destroy(mesh);
        return nullptr;
    }
    return mesh;
}

void HalfEdgeMesh::Destroy(HalfEdgeMesh* mesh)
{
    if (mesh == nullptr)
        return;
    // This refers to the hooks object outside the mesh, so it remains valid while the mesh itself
    // is released.
    const TessellatorAllocator& hooks = mesh->m_Hooks;
    BucketPool::Destroy(mesh->m_EdgePool);
    BucketPool::Destroy(mesh->m_VertexPool);
    BucketPool::Destroy(mesh->m_FacePool);
    DeleteWithHooks(hooks, mesh);
}

MeshVertex* HalfEdgeMesh::AllocateVertex()
{
    void* memory = m_VertexPool->Allocate();
    if (memory == nullptr)
        return nullptr;
    MeshVertex* vertex = new (memory) MeshVertex{};
    // Zero would not mean "unset" in these fields: 0 is a real output number and a real input
    // index, and kNoQueueHandle is not 0.
    vertex->queueHandle = kNoQueueHandle;
    vertex->outputNumber = -1;
    vertex->inputIndex = -1;
    return vertex;
}

MeshFace* HalfEdgeMesh::AllocateFace()
{
    void* memory = m_FacePool->Allocate();
    if (memory == nullptr)
        return nullptr;
    MeshFace* face = new (memory) MeshFace{};
    face->outputNumber = -1;
    return face;
}

HalfEdge* HalfEdgeMesh::MakeEdge(HalfEdge* next)
{
    void* memory = m_EdgePool->Allocate();
    if (memory == nullptr)
        return nullptr;
    EdgePair* pair = new (memory) EdgePair{};
    // Callers may pass either half, but the insertion below works only from the listed one,
    // because a twin's `next` leads backwards.
    if (IsSecondHalf(next))
        next = next->twin;
    HalfEdge* edge = &pair->edge;
    HalfEdge* twin = &pair->twin;
    // Inserted before `next` in the list; the twins' list runs the other way.
    HalfEdge* previous = next->twin->next;
    // `previous` is the twin of the edge listed before `next`, so previous->twin is that edge
    // itself. When the list holds only the head, both neighbours are the head pair and the new
    // edge becomes first and last.
    twin->next = previous;
    previous->twin->next = edge;
    edge->next = next;
    next->twin->next = twin;

    // The smallest consistent state: each half is alone around its origin, and the halves follow
    // each other around one left ring. Origin, left face and winding stay zero until the caller
    // sets them.
    edge->twin = twin;
    edge->originNext = edge;
    edge->leftNext = twin;
    twin->twin = edge;
    twin->originNext = twin;
    twin->leftNext = edge;
    return edge;
}

void HalfEdgeMesh::KillEdge(HalfEdge* edge)
{
    // The pool gave out the whole EdgePair, whose address is that of its first half, so the edge
    // is normalised before it is freed. Rings, vertices and faces are not updated here; RemoveEdge
    // detaches both ends beforehand.
    if (IsSecondHalf(edge))
        edge = edge->twin;
    HalfEdge* next = edge->next;
    HalfEdge* previous = edge->twin->next;
    next->twin->next = previous;
    previous->twin->next = next;
    m_EdgePool->Free(reinterpret_cast<EdgePair*>(edge));
}

// Gives the new vertex the whole origin ring of `origin`. Linking it before `next` keeps it out of
// a forward walk that has already reached `next`; passing the list head appends it.
void HalfEdgeMesh::MakeVertex(MeshVertex* vertex, HalfEdge* origin, MeshVertex* next)
{
    LinkBefore(vertex, next);
    vertex->anEdge = origin;
    SetAroundRing<&HalfEdge::originNext, &HalfEdge::origin>(origin, vertex);
}

void HalfEdgeMesh::KillVertex(MeshVertex* vertex, MeshVertex* newOrigin)
{
    // The ring is relabelled first, while anEdge still leads into it. A null newOrigin is used
    // when the ring holds nothing but an edge that is itself being removed.
    SetAroundRing<&HalfEdge::originNext, &HalfEdge::origin>(vertex->anEdge, newOrigin);
    Unlink(vertex);
    m_VertexPool->Free(vertex);
}

// The face takes the entire left ring of `boundary`, so the ring must already have its final
// shape.
void HalfEdgeMesh::MakeFace(MeshFace* face, HalfEdge* boundary, MeshFace* next)
{
    LinkBefore(face, next);
    face->anEdge = boundary;
    face->trail = nullptr;
    face->marked = false;
    // A face split in two: both halves keep the old face's side.
    face->inside = next->inside;
    SetAroundRing<&HalfEdge::leftNext, &HalfEdge::leftFace>(boundary, face);
}

void HalfEdgeMesh::KillFace(MeshFace* face, MeshFace* newLeftFace)
{
    // When two faces are joined, callers do this before the splice, while the ring holds only
    // edges of the face being freed, so no others need relabelling.
    SetAroundRing<&HalfEdge::leftNext, &HalfEdge::leftFace>(face->anEdge, newLeftFace);
    Unlink(face);
    m_FacePool->Free(face);
}

HalfEdge* HalfEdgeMesh::NewLoopEdge()
{
    MeshVertex* first = AllocateVertex();
    MeshVertex* second = AllocateVertex();
    MeshFace* face = AllocateFace();
    // The edge is requested last, and nothing is linked until all four records exist, so a failure
    // has no list or ring to undo.
    HalfEdge* edge = (first != nullptr && second != nullptr && face != nullptr) ? MakeEdge(&m_EdgeHead.edge) : nullptr;
    if (edge == nullptr)
    {
        m_VertexPool->Free(first);
        m_VertexPool->Free(second);
        m_FacePool->Free(face);
        return nullptr;
    }
    MakeVertex(first, edge, &m_VertexHead);
    MakeVertex(second, edge->twin, &m_VertexHead);
    // One face is enough, because the left ring of a fresh edge runs through both halves and so
    // covers both sides.
    MakeFace(face, edge, &m_FaceHead);
    return edge;
}

bool HalfEdgeMesh::SpliceOrbits(HalfEdge* a, HalfEdge* b)
{
    if (a == b)
        return true;
    // A splice joins or splits the vertex, and likewise the face; joining frees a record and
    // splitting needs one. For a fresh edge and its twin the origins differ and the face is
    // shared, so one vertex is freed and one face added, which leaves a one-edge loop with a face
    // on each side.
    const bool joiningVertices = b->origin != a->origin;
    const bool joiningFaces = b->leftFace != a->leftFace;
    // Everything is allocated before the mesh changes, so that a refusal leaves it as it was.
    MeshVertex* newVertex = joiningVertices ? nullptr : AllocateVertex();
    MeshFace* newFace = joiningFaces ? nullptr : AllocateFace();
    if ((!joiningVertices && newVertex == nullptr) || (!joiningFaces && newFace == nullptr))
    {
        m_VertexPool->Free(newVertex);
        m_FacePool->Free(newFace);
        return false;
    }
    if (joiningVertices)
        KillVertex(b->origin, a->origin);
    if (joiningFaces)
        KillFace(b->leftFace, a->leftFace);
    Splice(b, a);
    if (!joiningVertices)
    {
        // The shared ring has been split: b's part gets the new vertex and a's part keeps the old
        // one. The old anEdge may lie in b's part, so it is reset to a.
        MakeVertex(newVertex, b, a->origin);
        a->origin->anEdge = a;
    }
    if (!joiningFaces)
    {
        MakeFace(newFace, b, a->leftFace);
        a->leftFace->anEdge = a;
    }
    return true;
}

bool HalfEdgeMesh::RemoveEdge(HalfEdge* edge)
{
    HalfEdge* twin = edge->twin;
    const bool joiningFaces = edge->leftFace != edge->RightFace();
    MeshFace* newFace = nullptr;
    // Removing an edge with the same face on both sides can split that face. Only the origin is
    // tested, so an edge whose destination is free also takes a record; it becomes the face of the
    // isolated pair and is freed in the last branch.
    if (!joiningFaces && edge->originNext != edge)
    {
        newFace = AllocateFace();
        if (newFace == nullptr)
            return false;
    }
    if (joiningFaces)
        KillFace(edge->leftFace, edge->RightFace());
    if (edge->originNext == edge)
    {
        KillVertex(edge->origin, nullptr);
    }
    else
    {
        // The right face and the origin may name this edge as their anEdge, so they are pointed at
        // neighbours that stay in their rings. This must precede the splice, which changes what
        // OriginPrevious() and originNext return.
        edge->RightFace()->anEdge = edge->OriginPrevious();
        edge->origin->anEdge = edge->originNext;
        Splice(edge, edge->OriginPrevious());
        if (!joiningFaces)
            MakeFace(newFace, edge, edge->leftFace);
    }
    // The origin end is detached by now, so a twin alone at its own origin means the pair is
    // isolated, and its last vertex and face go with it.
    if (twin->originNext == twin)
    {
        KillVertex(twin->origin, nullptr);
        KillFace(twin->leftFace, nullptr);
    }
    else
    {
        edge->leftFace->anEdge = twin->OriginPrevious();
        twin->origin->anEdge = twin->originNext;
        Splice(twin, twin->OriginPrevious());
    }
    KillEdge(edge);
    return true;
}

HalfEdge* HalfEdgeMesh::ExtendEdge(HalfEdge* edge)
{
    MeshVertex* vertex = AllocateVertex();
    HalfEdge* added = vertex != nullptr ? MakeEdge(edge) : nullptr;
    if (added == nullptr)
    {
        m_VertexPool->Free(vertex);
        return nullptr;
    }
    HalfEdge* addedTwin = added->twin;
    // The new edge joins the ring at the old destination while its twin stays alone, so only the
    // twin needs a new vertex.
    Splice(added, edge->leftNext);
    added->origin = edge->Destination();
    MakeVertex(vertex, addedTwin, added->origin);
    // Both sides get the same face because the new edge dangles into it; the other edges of the
    // ring already carry that face.
    added->leftFace = addedTwin->leftFace = edge->leftFace;
    return added;
}

HalfEdge* HalfEdgeMesh::SplitEdge(HalfEdge* edge)
{
    HalfEdge* extended = ExtendEdge(edge);
    if (extended == nullptr)
        return nullptr;
    // Splitting A-B at M: `extended` runs B to M, so `second` runs M to B. After the two splices
    // `edge` runs A to M and `second` follows it as edge->leftNext, which AppendContour relies on.
    HalfEdge* second = extended->twin;
    // Disconnect the edge from its destination and connect it to the new vertex.
    Splice(edge->twin, edge->twin->OriginPrevious());
    Splice(edge->twin, second);
    edge->twin->origin = second->origin;
    // The old destination may still name edge->twin as its anEdge, and that half now starts at the
    // new vertex.
    second->Destination()->anEdge = second->twin;
    // ExtendEdge gave both sides of the new edge the left face; the outer side belongs to the
    // right face.
    second->twin->leftFace = edge->RightFace();
    second->winding = edge->winding;
    second->twin->winding = edge->twin->winding;
    return second;
}

HalfEdge* HalfEdgeMesh::ConnectEdges(HalfEdge* a, HalfEdge* b)
{
    const bool joiningFaces = b->leftFace != a->leftFace;
    MeshFace* newFace = joiningFaces ? nullptr : AllocateFace();
    HalfEdge* added = (joiningFaces || newFace != nullptr) ? MakeEdge(a) : nullptr;
    if (added == nullptr)
    {
        m_FacePool->Free(newFace);
        return nullptr;
    }
    HalfEdge* addedTwin = added->twin;
    if (joiningFaces)
        KillFace(b->leftFace, a->leftFace);
    Splice(added, a->leftNext);
    Splice(addedTwin, b);
    added->origin = a->Destination();
    addedTwin->origin = b->origin;
    added->leftFace = addedTwin->leftFace = a->leftFace;
    // The old face keeps the ring through the twin, and MakeFace relabels the ring through
    // `added`. The old anEdge may lie on the part cut off, so it is moved first.
    // TriangulateMonotone continues on the twin for the same reason.
    a->leftFace->anEdge = addedTwin;
    if (!joiningFaces)
        MakeFace(newFace, added, a->leftFace);
    return added;
}

bool HalfEdgeMesh::MergeIntoConvex(int maxVertices)
{
    int64_t edgePairs = 0;
    for (const HalfEdge* edge = m_EdgeHead.edge.next; edge != &m_EdgeHead.edge; edge = edge->next)
        ++edgePairs;
    for (MeshFace* face = m_FaceHead.next; face != &m_FaceHead; face = face->next)
    {
        if (!face->inside)
            continue;
        HalfEdge* current = face->anEdge;
        const MeshVertex* start = current->origin;
        // Each step either moves along the boundary or removes an edge; a damaged boundary must not
        // make the walk endless.
        int64_t steps = 2 * edgePairs + 8;
        for (;;)
        {
            if (--steps < 0)
                return false;
            HalfEdge* next = current->leftNext;
            HalfEdge* twin = current->twin;
            MeshFace* across = twin->leftFace;
            // Joining two faces along an edge counts its two end corners only once, so two
            // triangles give 3 + 3 - 2 = 4 vertices. The orientation tests cover those two
            // corners, the only ones whose angle changes.
            if (across != nullptr && across != face && across->inside &&
                CountFaceVertices(face) + CountFaceVertices(across) - 2 <= maxVertices &&
                VertexCounterClockwise(*current->LeftPrevious()->origin, *current->origin,
                                       *twin->leftNext->leftNext->origin) &&
                VertexCounterClockwise(*twin->LeftPrevious()->origin, *twin->origin,
                                       *current->leftNext->leftNext->origin))
            {
                // The walk resumes at the same corner, now on the neighbour's boundary. RemoveEdge
                // frees the left face of its argument, so passing the twin removes `across` and
                // keeps `face`, which both loops still use.
                next = twin->leftNext;
                if (!RemoveEdge(twin))
                    return false;
                // Null skips the end test below, which would otherwise read the removed edge.
                current = nullptr;
            }
            if (current != nullptr && current->leftNext->origin == start)
                break;
            current = next;
        }
    }
    return true;
}

bool HalfEdgeMesh::TriangulateMonotone(MeshFace* face)
{
    HalfEdge* up = face->anEdge;
    const int edgeCount = CountFaceVertices(face);
    if (edgeCount < 3)
        return false;
    // Every walk below moves around a ring that only shrinks; a face that is not monotone (or has all
    // its vertices at one point) must not make it spin.
    int steps = 4 * edgeCount + 8;
    // Stepping back over left-going edges and then forward over right-going ones leaves `up`
    // starting at the rightmost vertex, with `lo` ending there. From then on `up` advances and
    // `lo` retreats, both towards the leftmost vertex.
    for (int i = 0; i < edgeCount && EdgeGoesLeft(up); ++i)
        up = up->LeftPrevious();
    for (int i = 0; i < edgeCount && EdgeGoesRight(up); ++i)
        up = up->leftNext;
    HalfEdge* lo = up->LeftPrevious();

    while (up->leftNext != lo)
    {
        if (--steps < 0)
            return false;
        if (VertexLessEqual(*up->Destination(), *lo->origin))
        {
            // up's destination is to the left: form triangles from lo's side.
            while (lo->leftNext != up && (EdgeGoesLeft(lo->leftNext) ||
                                          EdgeSide(*lo->origin, *lo->Destination(), *lo->leftNext->Destination()) <= 0))
            {
                // Cuts off the triangle of lo, lo->leftNext and the diagonal. The twin replaces
                // those two edges on the remaining ring, which so loses one edge per cut: 5
                // vertices take 2 cuts and give 3 triangles.
                HalfEdge* diagonal = ConnectEdges(lo->leftNext, lo);
                if (diagonal == nullptr)
                    return false;
                lo = diagonal->twin;
            }
            lo = lo->LeftPrevious();
        }
        else
        {
            // The mirror case: lo's origin is further left, so triangles are cut from `up` and the
            // edge before it.
            while (lo->leftNext != up && (EdgeGoesRight(up->LeftPrevious()) ||
                                          EdgeSide(*up->Destination(), *up->origin, *up->LeftPrevious()->origin) >= 0))
            {
                HalfEdge* diagonal = ConnectEdges(up, up->LeftPrevious());
                if (diagonal == nullptr)
                    return false;
                up = diagonal->twin;
            }
            up = up->leftNext;
        }
    }
    // What remains is a fan around the leftmost vertex.
    while (lo->leftNext->leftNext != up)
    {
        if (--steps < 0)
            return false;
        // The loop ends when lo, lo->leftNext and up are the last triangle, which stays in the
        // original face record.
        HalfEdge* diagonal = ConnectEdges(lo->leftNext, lo);
        if (diagonal == nullptr)
            return false;
        lo = diagonal->twin;
    }
    return true;
}

bool HalfEdgeMesh::TriangulateInside()
{
    for (MeshFace* face = m_FaceHead.next; face != &m_FaceHead;)
    {
        // The triangles a face is cut into are linked before it, so they are not visited again.
        MeshFace* next = face->next;
        if (face->inside && !TriangulateMonotone(face))
            return false;
        face = next;
    }
    return true;
}

// In a region with a hole, removing inner edges ends with one whose two sides are the same face
// while both its ends still hold other edges. RemoveEdge then splits the face, so the outline and
// the hole become separate inside faces, each with one contour.
bool HalfEdgeMesh::KeepBoundaryOnly(int value, bool deleteOthers)
{
    for (HalfEdge* edge = m_EdgeHead.edge.next; edge != &m_EdgeHead.edge;)
    {
        // Read now, because RemoveEdge may free `edge`.
        HalfEdge* next = edge->next;
        if (edge->RightFace()->inside != edge->leftFace->inside)
            edge->winding = edge->leftFace->inside ? value : -value;
        else if (!deleteOthers)
            edge->winding = 0;
        else if (!RemoveEdge(edge))
            return false;
        edge = next;
    }
    return true;
}

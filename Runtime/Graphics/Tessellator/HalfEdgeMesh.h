#pragma once

#include "Runtime/Graphics/Tessellator/BucketPool.h"

struct HalfEdge;
struct SweepRegion;

// The event queue's "no handle": a vertex not in the queue, or an insertion that failed.
constexpr int kNoQueueHandle = 0x0FFFFFFF;

// A vertex of the planar subdivision. Records come zeroed from the mesh.
struct MeshVertex
{
    MeshVertex* next;
    MeshVertex* previous;
    HalfEdge* anEdge; // one half-edge whose origin this is
    float coords[3];
    float s; // sweep coordinates: the projection onto the tessellation plane
    float t;
    int queueHandle;
    int outputNumber; // -1 while unassigned
    int inputIndex;   // insertion number; -1 for vertices made where edges cross
};

struct MeshFace
{
    MeshFace* next;
    MeshFace* previous;
    HalfEdge* anEdge; // one half-edge of its boundary
    MeshFace* trail;
    int outputNumber;
    bool marked;
    bool inside;
};

// One direction of an edge. The twin points the other way; listed edges and their twins form the
// mesh's edge list, each twin linking the list the other way round.
struct HalfEdge
{
    HalfEdge* next;
    HalfEdge* twin;
    HalfEdge* originNext; // counter-clockwise around the origin
    HalfEdge* leftNext;   // counter-clockwise around the left face
    MeshVertex* origin;
    MeshFace* leftFace;
    SweepRegion* region; // the sweep region whose upper edge this is
    int winding;         // change of the winding number from the right face to the left face

    MeshVertex* Destination() const { return twin->origin; }
    MeshFace* RightFace() const { return twin->leftFace; }
    HalfEdge* OriginPrevious() const { return twin->leftNext; }
    HalfEdge* LeftPrevious() const { return originNext->twin; }
    HalfEdge* DestinationNext() const { return twin->originNext->twin; }
    HalfEdge* RightPrevious() const { return twin->originNext; }
};

// The two halves of an edge are allocated together; the listed half is the first.
struct EdgePair
{
    HalfEdge edge;
    HalfEdge twin;
};

// The half-edge subdivision the tessellator sweeps: circular lists of vertices, faces and edges, each
// with a dummy head, and the pools their records come from. Operations that allocate return null or
// false on failure and then leave the mesh as it was, still fit to be destroyed.
class HalfEdgeMesh
{
public:
    [[nodiscard]] static HalfEdgeMesh* Create(const TessellatorAllocator& hooks);
    static void Destroy(HalfEdgeMesh* mesh);

    // An isolated edge loop: a new edge with two new vertices and one new face.
    [[nodiscard]] HalfEdge* NewLoopEdge();
    // Exchanges the origin rings of a and b: joins their vertices when they differ (b's is freed),
    // splits the vertex when they are one; likewise for the left faces.
    [[nodiscard]] bool SpliceOrbits(HalfEdge* a, HalfEdge* b);
    // Removes the edge pair, joining or splitting faces and vertices; frees those left without edges.
    [[nodiscard]] bool RemoveEdge(HalfEdge* edge);
    // A new edge from the edge's destination to a new vertex, following it on its left ring.
    [[nodiscard]] HalfEdge* ExtendEdge(HalfEdge* edge);
    // Splits the edge at a new vertex; both halves keep its windings. Returns the second half.
    [[nodiscard]] HalfEdge* SplitEdge(HalfEdge* edge);
    // A new edge from a's destination to b's origin. When a and b bound one face it is split and the new
    // face lies on the new edge's left; otherwise the two faces are joined.
    [[nodiscard]] HalfEdge* ConnectEdges(HalfEdge* a, HalfEdge* b);

    // Merges inside faces across shared edges while the result stays convex and has at most
    // maxVertices vertices.
    [[nodiscard]] bool MergeIntoConvex(int maxVertices);
    // Triangulates one face that is monotone in s.
    [[nodiscard]] bool TriangulateMonotone(MeshFace* face);
    [[nodiscard]] bool TriangulateInside();
    // Edges between an inside and an outside face get `value` (its negation seen from outside); the
    // others are removed when deleteOthers, else get winding 0.
    [[nodiscard]] bool KeepBoundaryOnly(int value, bool deleteOthers);

    MeshVertex* VertexHead() { return &m_VertexHead; }
    MeshFace* FaceHead() { return &m_FaceHead; }
    HalfEdge* EdgeHead() { return &m_EdgeHead.edge; }
    BucketPool& EdgePool() { return *m_EdgePool; }
    BucketPool& VertexPool() { return *m_VertexPool; }
    BucketPool& FacePool() { return *m_FacePool; }

private:
    template <class T, class... Args> friend T* NewWithHooks(const TessellatorAllocator&, Args&&...);
    template <class T> friend void DeleteWithHooks(const TessellatorAllocator&, T*);
    explicit HalfEdgeMesh(const TessellatorAllocator& hooks);
    ~HalfEdgeMesh() = default;

    HalfEdge* MakeEdge(HalfEdge* next);
    void KillEdge(HalfEdge* edge);
    void MakeVertex(MeshVertex* vertex, HalfEdge* origin, MeshVertex* next);
    void KillVertex(MeshVertex* vertex, MeshVertex* newOrigin);
    void MakeFace(MeshFace* face, HalfEdge* boundary, MeshFace* next);
    void KillFace(MeshFace* face, MeshFace* newLeftFace);
    MeshVertex* AllocateVertex();
    MeshFace* AllocateFace();

    const TessellatorAllocator& m_Hooks;
    MeshVertex m_VertexHead{};
    MeshFace m_FaceHead{};
    EdgePair m_EdgeHead{};
    BucketPool* m_EdgePool = nullptr;
    BucketPool* m_VertexPool = nullptr;
    BucketPool* m_FacePool = nullptr;
};

// The tessellator's pools, half-edge mesh, event queue and predicates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "Runtime/Graphics/Tessellator/BucketPool.h"
#include "Runtime/Graphics/Tessellator/EventQueue.h"
#include "Runtime/Graphics/Tessellator/HalfEdgeMesh.h"
#include "Runtime/Graphics/Tessellator/TessellatorGeometry.h"
#include "Runtime/Graphics/Tessellator/TessellatorTestSupport.h"

namespace
{
// Exercises the tessellator's building blocks one by one, without running a sweep: record pools,
// the half-edge mesh, the event queue with its heap, and the geometric predicates. Tests that
// allocate take their hooks from a counting heap, so growth shows as a rise in its allocation
// count and a leak as a live count other than zero after the matching Destroy. The queue and heap
// tests insert pointers to vertices owned by the test and compare the pointers or coordinates that
// come back. Those vertices therefore have to stay in place until the last extraction.
MeshVertex TessSupportVertex(float s, float t)
{
    // Value-initialised, so the fields that the predicates and the queue are not given here hold
    // no indeterminate values.
    MeshVertex v{};
    v.s = s;
    v.t = t;
    return v;
}

TEST(TessellatorSupport, BucketCountsTakeTheirDefaultThenTheLimits)
{
    // Too small a setting rises to 16 and too large a one drops to 4096, while 100 passes through
    // unchanged. Zero selects the defaults, the one case here where faces differ from edges and
    // vertices: 256 against 512.
    struct Case
    {
        int configured;
        int edges;
        int faces;
    } cases[] = {{3, 16, 16}, {10000, 4096, 4096}, {0, 512, 256}, {100, 100, 100}};
    for (const Case& c : cases)
    {
        // A new heap for each case, so the live count below belongs to that case's mesh alone.
        TessCountingHeap heap;
        TessellatorAllocator hooks = heap.Hooks();
        hooks.meshEdgeBucketSize = hooks.meshVertexBucketSize = hooks.meshFaceBucketSize = c.configured;
        HalfEdgeMesh* mesh = HalfEdgeMesh::Create(hooks);
        ASSERT_NE(nullptr, mesh);
        EXPECT_EQ(c.edges, mesh->EdgePool().GetRecordsPerBucket()) << c.configured;
        EXPECT_EQ(c.edges, mesh->VertexPool().GetRecordsPerBucket()) << c.configured;
        EXPECT_EQ(c.faces, mesh->FacePool().GetRecordsPerBucket()) << c.configured;
        HalfEdgeMesh::Destroy(mesh);
        EXPECT_EQ(0, heap.live);
    }
}

TEST(TessellatorSupport, APoolAddsABucketOnlyWhenItsRecordsRunOut)
{
    TessCountingHeap heap;
    const TessellatorAllocator hooks = heap.Hooks();
    BucketPool* pool = BucketPool::Create(hooks, "Test", 24, 16);
    ASSERT_NE(nullptr, pool);
    EXPECT_EQ(2, heap.allocations) << "the pool and its first bucket";
    std::set<void*> handedOut;
    for (int i = 0; i < 16; ++i)
        handedOut.insert(pool->Allocate());
    EXPECT_EQ(16u, handedOut.size());
    EXPECT_EQ(2, heap.allocations);
    // The first bucket's 16 records are all out, so this call has to fetch a second bucket, the
    // third allocation.
    void* seventeenth = pool->Allocate();
    EXPECT_EQ(3, heap.allocations);
    EXPECT_EQ(0u, handedOut.count(seventeenth));
    // A freed record is handed out again before any new bucket.
    pool->Free(*handedOut.begin());
    EXPECT_EQ(*handedOut.begin(), pool->Allocate());
    // With the budget set to what is already spent, the next request for memory is refused. The
    // second bucket has given out one record, the seventeenth, so 15 allocations still succeed and
    // the one after them needs a bucket it cannot get.
    heap.budget = heap.allocations;
    for (int i = 0; i < 15; ++i)
        EXPECT_NE(nullptr, pool->Allocate());
    EXPECT_EQ(nullptr, pool->Allocate()) << "a refused bucket is a null record";
    BucketPool::Destroy(pool);
    EXPECT_EQ(0, heap.live);
}

// Builds a triangle loop as contours are appended, then cuts it and joins it again.
TEST(TessellatorSupport, MeshOperationsKeepVerticesFacesAndEdgesConsistent)
{
    TessCountingHeap heap;
    const TessellatorAllocator hooks = heap.Hooks();
    HalfEdgeMesh* mesh = HalfEdgeMesh::Create(hooks);
    HalfEdge* edge = mesh->NewLoopEdge();
    // Splicing the edge with its own twin joins its two end points into one vertex and closes it
    // into a loop. Each split below then adds one vertex and one edge: 1 + 3 = 4 of both.
    ASSERT_TRUE(mesh->SpliceOrbits(edge, edge->twin));
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_NE(nullptr, mesh->SplitEdge(edge));
        edge = edge->leftNext;
    }
    // The mesh lists are circular and the head is no element itself, so an empty list counts as 0.
    // Being generic, the lambda serves vertices, faces and edges alike.
    const auto count = [](auto* head)
    {
        int n = 0;
        for (auto* item = head->next; item != head; item = item->next)
            ++n;
        return n;
    };
    EXPECT_EQ(4, count(mesh->VertexHead()));
    EXPECT_EQ(2, count(mesh->FaceHead())) << "inside and outside the loop";
    EXPECT_EQ(4, count(mesh->EdgeHead()));
    // Every edge of the loop has the loop's face on its left and meets the next at its destination.
    for (HalfEdge *e = edge, *start = edge;;)
    {
        EXPECT_EQ(e->Destination(), e->leftNext->origin);
        EXPECT_EQ(edge->leftFace, e->leftFace);
        e = e->leftNext;
        // Tested after the step, because e equals start on entry; each edge of the loop is checked
        // once.
        if (e == start)
            break;
    }
    // A diagonal splits the inside in two; removing it joins them again.
    HalfEdge* diagonal = mesh->ConnectEdges(edge, edge->leftNext->leftNext);
    ASSERT_NE(nullptr, diagonal);
    // The new edge joins existing vertices, so it can only add a face. Euler's formula holds
    // before and after: 4 - 4 + 2 = 2, then 4 - 5 + 3 = 2.
    EXPECT_EQ(3, count(mesh->FaceHead()));
    EXPECT_NE(diagonal->leftFace, diagonal->RightFace());
    ASSERT_TRUE(mesh->RemoveEdge(diagonal));
    EXPECT_EQ(2, count(mesh->FaceHead()));
    EXPECT_EQ(4, count(mesh->EdgeHead()));
    HalfEdgeMesh::Destroy(mesh);
    EXPECT_EQ(0, heap.live);
}

TEST(TessellatorSupport, AQueueDoublesItsKeysWhenAnInsertionReachesItsCapacity)
{
    TessCountingHeap heap;
    const TessellatorAllocator hooks = heap.Hooks(true);
    EventQueue* queue = EventQueue::Create(hooks, 4);
    std::vector<MeshVertex> vertices = {TessSupportVertex(3, 0), TessSupportVertex(1, 0), TessSupportVertex(2, 0),
                                        TessSupportVertex(0, 0), TessSupportVertex(5, 0)};
    // Before Initialize handles are negative and count down from -1 in insertion order.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(-(i + 1), queue->Insert(&vertices[i]));
    EXPECT_EQ(4, queue->GetCapacity());
    EXPECT_EQ(-4, queue->Insert(&vertices[3])) << "the fourth key brings the count to the capacity";
    // Growth comes as the count reaches the capacity, not when it would pass it: the fourth key
    // already turns 4 into 8, and the fifth then fits without growing.
    EXPECT_EQ(8, queue->GetCapacity());
    EXPECT_EQ(-5, queue->Insert(&vertices[4]));
    ASSERT_TRUE(queue->Initialize());
    for (float expected : {0.0f, 1.0f, 2.0f, 3.0f, 5.0f})
        EXPECT_EQ(expected, queue->ExtractMinimum()->s);
    EXPECT_EQ(nullptr, queue->ExtractMinimum());
    EventQueue::Destroy(queue);

    // A separate heap keeps this queue's count apart from the first one's.
    TessCountingHeap fixed;
    const TessellatorAllocator noGrowth = fixed.Hooks(false);
    EventQueue* bounded = EventQueue::Create(noGrowth, 4);
    // Capacity 4 takes only three keys here, since the fourth would trigger the growth that the
    // missing hook rules out.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(kNoQueueHandle, bounded->Insert(&vertices[i]));
    EXPECT_EQ(kNoQueueHandle, bounded->Insert(&vertices[3])) << "no reallocation hook";
    // The refusal value is positive, so it must be recognised by equality: its sign alone looks
    // like that of a heap handle.
    EXPECT_EQ(0x0FFFFFFF, kNoQueueHandle);
    EventQueue::Destroy(bounded);
    EXPECT_EQ(0, heap.live);
    EXPECT_EQ(0, fixed.live);
}

// Unlike the queue's key array, the heap can be filled to its full capacity: both places are used
// before an insertion is refused.
TEST(TessellatorSupport, AFullHeapWithoutAReallocationHookRefusesTheInsertion)
{
    TessCountingHeap fixed;
    const TessellatorAllocator noGrowth = fixed.Hooks(false);
    EventHeap* heap = EventHeap::Create(noGrowth, 2);
    MeshVertex a = TessSupportVertex(1, 0), b = TessSupportVertex(0, 0), c = TessSupportVertex(2, 0);
    // Initialised while empty, so the insertions that follow must keep the order themselves; b
    // goes in second yet comes out first.
    heap->Initialize();
    EXPECT_NE(kNoQueueHandle, heap->Insert(&a));
    EXPECT_NE(kNoQueueHandle, heap->Insert(&b));
    EXPECT_EQ(kNoQueueHandle, heap->Insert(&c));
    EXPECT_EQ(2, heap->GetSize()) << "the refused vertex takes no place";
    EXPECT_EQ(&b, heap->ExtractMinimum());
    EXPECT_EQ(&a, heap->ExtractMinimum());
    EXPECT_TRUE(heap->IsEmpty());
    EventHeap::Destroy(heap);
    EXPECT_EQ(0, fixed.live);
}

TEST(TessellatorSupport, DeletedKeysAreSkippedAndTheHeapServesTheRest)
{
    TessCountingHeap heap;
    const TessellatorAllocator hooks = heap.Hooks();
    EventQueue* queue = EventQueue::Create(hooks, 16);
    std::vector<MeshVertex> sorted = {TessSupportVertex(0, 0), TessSupportVertex(1, 0), TessSupportVertex(2, 0)};
    std::vector<int> handles;
    for (MeshVertex& v : sorted)
        handles.push_back(queue->Insert(&v));
    ASSERT_TRUE(queue->Initialize());
    // 1.5 falls between the array's keys 1 and 2, so the next minimum depends on both the array
    // and the heap.
    MeshVertex late = TessSupportVertex(1.5f, 0);
    const int lateHandle = queue->Insert(&late);
    EXPECT_GE(lateHandle, 0) << "after initialisation vertices go into the heap";

    queue->Delete(handles[0]); // the current minimum
    // Minimum only looks, which is why the extraction after it returns the same vertex.
    EXPECT_EQ(&sorted[1], queue->Minimum());
    EXPECT_EQ(&sorted[1], queue->ExtractMinimum());
    queue->Delete(handles[2]);
    queue->Delete(handles[2]); // twice is harmless
    EXPECT_EQ(&late, queue->ExtractMinimum()) << "every array key deleted: only the heap is left";
    EXPECT_EQ(nullptr, queue->ExtractMinimum());
    queue->Delete(lateHandle); // no longer in the heap: ignored
    EventQueue::Destroy(queue);
    EXPECT_EQ(0, heap.live);
}

// Many keys before and after initialisation, some deleted: extraction gives the rest in vertex order.
TEST(TessellatorSupport, TheQueueExtractsInVertexOrderAcrossItsArrayAndItsHeap)
{
    // A fixed seed and unsigned arithmetic, which wraps by definition, repeat the same number
    // sequence on each run.
    uint32_t state = 99u;
    const auto next = [&state]()
    {
        state = state * 1664525u + 1013904223u;
        // The top 8 bits give 256 values from 0 to 15.9375 in steps of 1/16, so 600 vertices must
        // share some s values and t has to decide.
        return float(state >> 24) / 16.0f; // coarse, so that many keys tie in s
    };
    // Sized once and never resized, because the queue keeps pointers into it.
    std::vector<MeshVertex> vertices(600);
    for (MeshVertex& v : vertices)
        v = TessSupportVertex(next(), next());
    TessCountingHeap heap;
    const TessellatorAllocator hooks = heap.Hooks();
    // Starts far below the 400 keys to come, so the key array has to grow repeatedly.
    EventQueue* queue = EventQueue::Create(hooks, 8);
    std::vector<int> handles;
    for (size_t i = 0; i < 400; ++i)
        handles.push_back(queue->Insert(&vertices[i]));
    ASSERT_TRUE(queue->Initialize());
    for (size_t i = 400; i < 600; ++i)
        handles.push_back(queue->Insert(&vertices[i]));
    std::vector<MeshVertex*> expected;
    for (size_t i = 0; i < 600; ++i)
    {
        // Removes 86 of the 600, with indices 3, 10, 17 up to 598, and so hits both array keys and
        // heap entries.
        if (i % 7 == 3)
            queue->Delete(handles[i]);
        else
            expected.push_back(&vertices[i]);
    }
    std::vector<MeshVertex*> extracted;
    while (MeshVertex* v = queue->ExtractMinimum())
        extracted.push_back(v);
    ASSERT_EQ(expected.size(), extracted.size());
    for (size_t i = 1; i < extracted.size(); ++i)
        EXPECT_TRUE(VertexLessEqual(*extracted[i - 1], *extracted[i])) << i;
    // Equal vertices may come out in either order, so both lists are sorted by address and
    // compared as sets of pointers; the vertex order was checked before this.
    std::sort(expected.begin(), expected.end());
    std::sort(extracted.begin(), extracted.end());
    EXPECT_EQ(expected, extracted);
    EventQueue::Destroy(queue);
    EXPECT_EQ(0, heap.live);
}

TEST(TessellatorSupport, VerticesOfEqualSAreOrderedByTAndEqualOnesBothWays)
{
    const MeshVertex low = TessSupportVertex(1, 2), high = TessSupportVertex(1, 3), same = TessSupportVertex(1, 2);
    EXPECT_TRUE(VertexLessEqual(low, high));
    EXPECT_FALSE(VertexLessEqual(high, low));
    EXPECT_TRUE(VertexLessEqual(low, same));
    EXPECT_TRUE(VertexLessEqual(same, low));
    EXPECT_TRUE(VertexEqual(low, same));
    // The transposed order compares t first.
    const MeshVertex left = TessSupportVertex(0, 5), right = TessSupportVertex(4, 1);
    // By s, left comes first, 0 before 4; by t, right does, 1 before 5. The pair would expose a
    // predicate that used the wrong coordinate first.
    EXPECT_TRUE(VertexLessEqual(left, right));
    EXPECT_TRUE(TransposedLessEqual(right, left));
}

TEST(TessellatorSupport, EdgesTouchingAtAnEndPointIntersectThere)
{
    struct Case
    {
        MeshVertex o1, d1, o2, d2;
        float s, t;
    } cases[] = {
        // Two edges sharing their left end, and a T whose stem ends on the other edge's end.
        {TessSupportVertex(0, 0), TessSupportVertex(4, 4), TessSupportVertex(0, 0), TessSupportVertex(4, -1), 0, 0},
        {TessSupportVertex(0, 0), TessSupportVertex(4, 0), TessSupportVertex(4, 0), TessSupportVertex(6, 3), 4, 0},
        {TessSupportVertex(2, 2), TessSupportVertex(5, 1), TessSupportVertex(-1, -3), TessSupportVertex(2, 2), 2, 2},
        // A proper crossing for comparison.
        {TessSupportVertex(0, 0), TessSupportVertex(2, 2), TessSupportVertex(0, 2), TessSupportVertex(2, 0), 1, 1},
    };
    for (const Case& c : cases)
    {
        MeshVertex out{};
        EdgeIntersect(c.o1, c.d1, c.o2, c.d2, out);
        // Compared exactly, without a tolerance: a shared end point must come back as the very
        // same coordinates.
        EXPECT_EQ(c.s, out.s);
        EXPECT_EQ(c.t, out.t);
    }
}

TEST(TessellatorSupport, EdgeHeightAndSideAgreeInSign)
{
    // The edge from (0, 0) to (4, 2) is at t = 1 where s = 2, hence the expected height t - 1.
    const MeshVertex u = TessSupportVertex(0, 0), w = TessSupportVertex(4, 2);
    for (float t : {-3.0f, 0.5f, 1.0f, 1.5f, 6.0f})
    {
        const MeshVertex v = TessSupportVertex(2, t);
        const float height = EdgeHeightAt(u, v, w);
        EXPECT_FLOAT_EQ(t - 1.0f, height);
        // Together these two checks cover zero as well: for t = 1 both heights tests are false, so
        // the side may be neither positive nor negative.
        EXPECT_EQ(height > 0, EdgeSide(u, v, w) > 0);
        EXPECT_EQ(height < 0, EdgeSide(u, v, w) < 0);
    }
    // All three share s = 1, leaving no width to interpolate over; the height is then defined as 0
    // although b lies 5 above a.
    const MeshVertex a = TessSupportVertex(1, 0), b = TessSupportVertex(1, 5), c = TessSupportVertex(1, 9);
    EXPECT_EQ(0.0f, EdgeHeightAt(a, b, c)) << "a vertical segment";
}
} // namespace

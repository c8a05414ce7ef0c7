/*
 * Feeds small hand-made contours to the tessellator and checks the return code, the counts and the
 * triangles that come out. Most tests create an instance, add contours, run Tessellate and then
 * read the outputs; the summed signed area tells a filled region from a hole. The last tests put a
 * counting heap behind the allocation hooks, to see that a refused request fails the run and that
 * Destroy returns what was taken.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "Runtime/Graphics/Tessellator.h"

namespace
{
struct Point2
{
    float x;
    float y;
};

// Signed area of every emitted triangle, summed; positive for counter-clockwise triangles in (x, y).
double TriangleAreaSum(const Tessellator& t, bool* allCounterClockwise = nullptr)
{
    const int* elements = t.GetElements();
    const float* v = t.GetVertices();
    double sum = 0.0;
    // The flag starts true and can only be cleared, so a result without triangles would pass; the
    // square test checks the element count as well.
    if (allCounterClockwise != nullptr)
        *allCounterClockwise = true;
    for (int i = 0; i < t.GetElementCount(); ++i)
    {
        // Three indices per element and two floats per vertex are assumed, which matches the 3 and
        // 2 passed to Tessellate in these tests. Vertex 5 starts at float 10.
        const float* a = v + elements[i * 3] * 2;
        const float* b = v + elements[i * 3 + 1] * 2;
        const float* c = v + elements[i * 3 + 2] * 2;
        // Half the cross product of the two edges leaving a. For (0, 0), (4, 0), (4, 4) that is
        // 0.5 * (4 * 4 - 0 * 4) = 8, and swapping two corners gives -8.
        const double area = 0.5 * ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]));
        if (allCounterClockwise != nullptr && area <= 0.0)
            *allCounterClockwise = false;
        sum += area;
    }
    return sum;
}

// A counter-clockwise square of area 16. Both inner squares cover the same area of 4 and differ
// only in the direction they run.
const Point2 kOuter[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
const Point2 kInnerReversed[] = {{1, 1}, {1, 3}, {3, 3}, {3, 1}};
const Point2 kInnerSameWay[] = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};

// unique_ptr does not call its deleter on null, so a failed Create needs no check here.
struct TessellatorDeleter
{
    void operator()(Tessellator* t) const { Tessellator::Destroy(t); }
};
using TessellatorPtr = std::unique_ptr<Tessellator, TessellatorDeleter>;

TEST(Tessellator, SquareGivesTwoCounterClockwiseTrianglesOverItsArea)
{
    TessellatorPtr t(Tessellator::Create(nullptr));
    ASSERT_NE(t, nullptr);
    t->AddContour(2, kOuter, sizeof(Point2), 4);
    ASSERT_EQ(t->Tessellate(Tessellator::kWindingNonZero, Tessellator::kElementPolygons, 3, 2, nullptr), 1);
    EXPECT_EQ(t->GetElementCount(), 2);
    EXPECT_EQ(t->GetVertexCount(), 4);
    bool counterClockwise = false;
    EXPECT_DOUBLE_EQ(TriangleAreaSum(*t, &counterClockwise), 16.0);
    EXPECT_TRUE(counterClockwise);
}

struct WindingCase
{
    const char* name;
    const Point2* inner;
    // Passed to Tessellate as a plain number, so the table below depends on the numeric values of
    // the winding rules.
    int rule;
    double area;
};

class TessellatorWinding : public testing::TestWithParam<WindingCase>
{
};

TEST_P(TessellatorWinding, InnerContourIsHoleOrFillByRule)
{
    const WindingCase& c = GetParam();
    TessellatorPtr t(Tessellator::Create(nullptr));
    t->AddContour(2, kOuter, sizeof(Point2), 4);
    t->AddContour(2, c.inner, sizeof(Point2), 4);
    ASSERT_EQ(t->Tessellate(c.rule, Tessellator::kElementPolygons, 3, 2, nullptr), 1);
    EXPECT_DOUBLE_EQ(TriangleAreaSum(*t), c.area);
}

// The ring between the squares has winding 1. Inside the inner square it is 1 - 1 = 0 when
// reversed and 1 + 1 = 2 the same way round. Non-zero therefore gives 16 - 4 = 12 or the full 16,
// odd drops the 2 and gives 12, and at least two keeps just the inner 4.
INSTANTIATE_TEST_SUITE_P(Rules, TessellatorWinding,
                         testing::Values(WindingCase{"NonZeroReversedIsHole", kInnerReversed, 1, 12.0},
                                         WindingCase{"NonZeroSameWayIsFilled", kInnerSameWay, 1, 16.0},
                                         WindingCase{"OddSameWayIsHole", kInnerSameWay, 0, 12.0},
                                         WindingCase{"AbsGeqTwoKeepsOnlyOverlap", kInnerSameWay, 4, 4.0}),
                         [](const testing::TestParamInfo<WindingCase>& info) { return info.param.name; });

TEST(Tessellator, ReadsPointsAtTheGivenStride)
{
    struct Record
    {
        float x, y, unused[6];
    };
    // The value 9 occurs in no real coordinate. A reader stepping by two floats instead of the
    // whole record would take (9, 9) as its second point.
    const Record records[] = {{0, 0, {9, 9, 9, 9, 9, 9}}, {2, 0, {9}}, {2, 3, {9}}, {0, 3, {9}}};
    TessellatorPtr t(Tessellator::Create(nullptr));
    t->AddContour(2, records, sizeof(Record), 4);
    ASSERT_EQ(t->Tessellate(1, 0, 3, 2, nullptr), 1);
    EXPECT_DOUBLE_EQ(TriangleAreaSum(*t), 6.0);
    for (int i = 0; i < t->GetVertexCount() * 2; ++i)
        EXPECT_NE(t->GetVertices()[i], 9.0f);
}

TEST(Tessellator, SelfCrossingContourGetsCrossingVertex)
{
    // A bow tie: the edges cross at (1, 1).
    const Point2 bowTie[] = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    TessellatorPtr t(Tessellator::Create(nullptr));
    t->AddContour(2, bowTie, sizeof(Point2), 4);
    ASSERT_EQ(t->Tessellate(1, 0, 3, 2, nullptr), 1);
    EXPECT_EQ(t->GetElementCount(), 2);
    EXPECT_EQ(t->GetVertexCount(), 5);
    // Each half of the tie has base 2 and height 1, so area 1. Either orientation is accepted, but
    // both halves must share it, or the sum would cancel to 0.
    EXPECT_DOUBLE_EQ(std::abs(TriangleAreaSum(*t)), 2.0);
}

TEST(Tessellator, RunsAgainWithTheSameContours)
{
    const Point2 bowTie[] = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    TessellatorPtr t(Tessellator::Create(nullptr));
    t->AddContour(2, bowTie, sizeof(Point2), 4);
    ASSERT_EQ(t->Tessellate(1, 0, 3, 2, nullptr), 1);
    // The second run must start from the four given points again; contours used up or outputs
    // added to the first run's would change the counts below.
    ASSERT_EQ(t->Tessellate(1, 0, 3, 2, nullptr), 1);
    EXPECT_EQ(t->GetElementCount(), 2);
    EXPECT_EQ(t->GetVertexCount(), 5);
}

// GLU crashes on an infinity or a NaN: such points (or normal) fail the run before GLU sees them, and leave
// the outputs empty.
TEST(Tessellator, NonFiniteInputFailsTheRunWithoutReachingGlu)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float bad : {inf, -inf, nan})
    {
        SCOPED_TRACE(bad);
        const Point2 square[] = {{0, 0}, {4, 0}, {4, bad}, {0, 4}, {1, 2}, {bad, 1}};
        TessellatorPtr t(Tessellator::Create(nullptr));
        t->AddContour(2, square, sizeof(Point2), 6);
        EXPECT_EQ(t->Tessellate(1, 0, 3, 2, nullptr), 0);
        EXPECT_EQ(t->GetElementCount(), 0);
        EXPECT_EQ(t->GetVertexCount(), 0);

        // The contour is finite this time, so the normal alone has to fail the run.
        const float normal[3] = {0.0f, bad, 1.0f};
        TessellatorPtr withNormal(Tessellator::Create(nullptr));
        withNormal->AddContour(2, kOuter, sizeof(Point2), 4);
        EXPECT_EQ(withNormal->Tessellate(1, 0, 3, 2, normal), 0);
        EXPECT_EQ(withNormal->GetElementCount(), 0);
    }
}

TEST(Tessellator, NoContoursGiveNoTriangles)
{
    TessellatorPtr t(Tessellator::Create(nullptr));
    // An empty run counts as a success and returns 1, unlike the failed runs, which also have
    // empty outputs but return 0.
    ASSERT_EQ(t->Tessellate(1, 0, 3, 2, nullptr), 1);
    EXPECT_EQ(t->GetElementCount(), 0);
    EXPECT_EQ(t->GetVertexCount(), 0);
}

// Counts live blocks and refuses every request after `budget` of them.
struct CountingHeap
{
    int live = 0;
    int allocations = 0;
    int budget = 1 << 30;

    static void* Allocate(void* user, size_t size)
    {
        CountingHeap* heap = static_cast<CountingHeap*>(user);
        // Only granted requests are counted, and a free gives nothing back to the budget, so once
        // it is reached every later request is refused too.
        if (heap->allocations == heap->budget)
            return nullptr;
        ++heap->allocations;
        ++heap->live;
        return std::malloc(size);
    }
    static void Free(void* user, void* p)
    {
        --static_cast<CountingHeap*>(user)->live;
        std::free(p);
    }
    // The hooks carry this heap's address, so the heap must stay in place until the tessellator is
    // destroyed.
    TessellatorAllocHooks Hooks() { return {&Allocate, &Free, this}; }
};

TEST(Tessellator, HooksServeEveryBlockAndGetThemAllBack)
{
    CountingHeap heap;
    const TessellatorAllocHooks hooks = heap.Hooks();
    Tessellator* t = Tessellator::Create(&hooks);
    ASSERT_NE(t, nullptr);
    t->AddContour(2, kOuter, sizeof(Point2), 4);
    t->AddContour(2, kInnerReversed, sizeof(Point2), 4);
    ASSERT_EQ(t->Tessellate(1, 0, 3, 2, nullptr), 1);
    // Create alone takes two blocks, so more than two shows that contours or outputs also came
    // from the hooks.
    EXPECT_GT(heap.live, 2);
    Tessellator::Destroy(t);
    EXPECT_EQ(heap.live, 0);
}

TEST(Tessellator, CreateFailsCleanlyWhenHooksRefuse)
{
    // Budget 0 refuses the first block and budget 1 the second; in the latter case the first must
    // be handed back.
    for (int budget = 0; budget < 2; ++budget)
    {
        CountingHeap heap;
        heap.budget = budget;
        const TessellatorAllocHooks hooks = heap.Hooks();
        EXPECT_EQ(Tessellator::Create(&hooks), nullptr);
        EXPECT_EQ(heap.live, 0);
    }
}

TEST(Tessellator, RefusedContourMemoryFailsTheRun)
{
    CountingHeap heap;
    heap.budget = 2; // the instance only
    const TessellatorAllocHooks hooks = heap.Hooks();
    Tessellator* t = Tessellator::Create(&hooks);
    ASSERT_NE(t, nullptr);
    t->AddContour(2, kOuter, sizeof(Point2), 4);
    // The refusal inside AddContour shows up here, as the result of the run.
    EXPECT_EQ(t->Tessellate(1, 0, 3, 2, nullptr), 0);
    EXPECT_EQ(t->GetElementCount(), 0);
    EXPECT_EQ(t->GetVertexCount(), 0);
    Tessellator::Destroy(t);
    EXPECT_EQ(heap.live, 0);
}

TEST(Tessellator, RefusedOutputMemoryFailsTheRunAtEveryPoint)
{
    // Count what a full run needs, then refuse each of those requests in turn.
    CountingHeap probe;
    {
        const TessellatorAllocHooks hooks = probe.Hooks();
        Tessellator* t = Tessellator::Create(&hooks);
        t->AddContour(2, kOuter, sizeof(Point2), 4);
        ASSERT_EQ(t->Tessellate(1, 0, 3, 2, nullptr), 1);
        Tessellator::Destroy(t);
    }
    // Budgets below 2 would already stop Create, and the full count would succeed. If a run took 7
    // blocks, budgets 2 to 6 would refuse the third to the seventh.
    for (int budget = 2; budget < probe.allocations; ++budget)
    {
        CountingHeap heap;
        heap.budget = budget;
        const TessellatorAllocHooks hooks = heap.Hooks();
        Tessellator* t = Tessellator::Create(&hooks);
        ASSERT_NE(t, nullptr);
        t->AddContour(2, kOuter, sizeof(Point2), 4);
        EXPECT_EQ(t->Tessellate(1, 0, 3, 2, nullptr), 0) << "budget " << budget;
        EXPECT_EQ(t->GetElementCount(), 0);
        Tessellator::Destroy(t);
        EXPECT_EQ(heap.live, 0);
    }
}
} // namespace

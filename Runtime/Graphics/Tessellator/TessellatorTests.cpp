/*
 * Checks the tessellator from outside, through Create, AppendContour, Run and the output arrays.
 * The shapes are small enough that triangle counts, vertex counts and areas can be worked out by
 * hand and compared. Run's result is mostly tested with ASSERT before output is read, because a
 * failed run leaves no arrays to look at. The later tests turn to refused input and to memory: a
 * counting heap first measures a successful run, then refuses one request after another while the
 * tests look for leaked blocks.
 */
#include "Runtime/Graphics/Tessellator/Tessellator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "Runtime/Graphics/Tessellator/TessellatorTestSupport.h"

namespace
{
// The outer square turns counter-clockwise and has area 16; the inner ones have area 4. Inside the
// inner square the winding number is 1 - 1 = 0 with the reversed hole and 1 + 1 = 2 with the one
// that turns the same way.
const TessContour kTessSquare = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
const TessContour kTessSquareClockwise = {{0, 0}, {0, 4}, {4, 4}, {4, 0}};
const TessContour kTessHoleReversed = {{1, 1}, {1, 3}, {3, 3}, {3, 1}};
const TessContour kTessHoleSameWay = {{1, 1}, {3, 1}, {3, 3}, {1, 3}};

TEST(Tessellator, ASquareEitherWayRoundGivesTwoTrianglesOverItsFourVertices)
{
    for (const TessContour* square : {&kTessSquare, &kTessSquareClockwise})
    {
        TessellatorPtr t = MakeTessellator({*square});
        ASSERT_EQ(1, t->Run(kFillNonZero, kOutputPolygons, 3, 2, nullptr));
        EXPECT_EQ(2, t->OutputElementCount());
        ASSERT_EQ(4, t->OutputVertexCount());
        std::set<int> inputs(t->OutputVertexIndices(), t->OutputVertexIndices() + 4);
        // With exactly four output vertices, finding all four input indices in the set also proves
        // that none appears twice.
        EXPECT_EQ((std::set<int>{0, 1, 2, 3}), inputs);
        // Counter-clockwise after the projection, whose computed normal makes the area positive.
        bool counterClockwise = false;
        const double area = TessOutputArea(*t, 3, &counterClockwise);
        EXPECT_DOUBLE_EQ(16.0, std::fabs(area));
        // A positive total must come from triangles that each have a positive area; a negative
        // total is accepted as it is.
        EXPECT_TRUE(counterClockwise || area < 0.0);
    }
}

// One row of the fill rule table: the second contour laid over the square, the rule, and the
// signed area that must remain filled.
struct TessWindingCase
{
    // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
    // only letters, digits and underscores.
    const char* name;
    const TessContour* hole;
    int rule;
    double area;
};

class TessellatorFillRules : public testing::TestWithParam<TessWindingCase>
{
};

TEST_P(TessellatorFillRules, TheInnerSquareIsFilledOrLeftOutByItsWindingNumber)
{
    const TessWindingCase& c = GetParam();
    TessellatorPtr t = MakeTessellator({kTessSquare, *c.hole});
    ASSERT_EQ(1, t->Run(c.rule, kOutputPolygons, 3, 2, nullptr));
    // The area is compared with its sign, so the filled polygons must also turn counter-clockwise
    // overall.
    EXPECT_DOUBLE_EQ(c.area, TessOutputArea(*t, 3));
}

// The ring between the squares has winding number 1 and area 16 - 4 = 12. Whether the inner 4 is
// added depends on the rule: the odd rule leaves out both 0 and 2, non-zero leaves out only 0, and
// at-least-two keeps the inner square alone. An unknown rule still gives a successful run, only an
// empty one.
INSTANTIATE_TEST_SUITE_P(
    Rules, TessellatorFillRules,
    testing::Values(TessWindingCase{"NonZeroOppositeIsAHole", &kTessHoleReversed, kFillNonZero, 12.0},
                    TessWindingCase{"NonZeroSameWayIsFilled", &kTessHoleSameWay, kFillNonZero, 16.0},
                    TessWindingCase{"OddSameWayIsAHole", &kTessHoleSameWay, kFillOdd, 12.0},
                    TessWindingCase{"OddOppositeIsAHole", &kTessHoleReversed, kFillOdd, 12.0},
                    TessWindingCase{"PositiveSameWayIsFilled", &kTessHoleSameWay, kFillPositive, 16.0},
                    TessWindingCase{"NegativeFillsNothing", &kTessHoleSameWay, kFillNegative, 0.0},
                    TessWindingCase{"AtLeastTwoKeepsTheOverlap", &kTessHoleSameWay, kFillAtLeastTwo, 4.0},
                    TessWindingCase{"AnUnknownRuleFillsNothing", &kTessHoleSameWay, 9, 0.0}),
    [](const testing::TestParamInfo<TessWindingCase>& info) { return info.param.name; });

TEST(Tessellator, ABowTieGetsItsCrossingVertexWithoutAnInputIndex)
{
    // The sides (0,0)-(2,2) and (2,0)-(0,2) cross at (1,1), which is no input vertex. The two
    // lobes turn opposite ways, with winding numbers 1 and -1, and the non-zero rule fills both.
    TessellatorPtr t = MakeTessellator({{{0, 0}, {2, 2}, {2, 0}, {0, 2}}});
    ASSERT_EQ(1, t->Run(kFillNonZero, kOutputPolygons, 3, 2, nullptr));
    EXPECT_EQ(2, t->OutputElementCount());
    ASSERT_EQ(5, t->OutputVertexCount());
    const int* inputs = t->OutputVertexIndices();
    const int* crossing = std::find(inputs, inputs + 5, -1);
    // Stops the test if no index is -1; the position computed below would otherwise lie past the
    // last vertex.
    ASSERT_NE(inputs + 5, crossing);
    const float* v = t->OutputVertices() + (crossing - inputs) * 2;
    EXPECT_FLOAT_EQ(1.0f, v[0]);
    EXPECT_FLOAT_EQ(1.0f, v[1]);
    // Each lobe is a triangle with base 2 and height 1, so the two add up to 2.
    EXPECT_DOUBLE_EQ(2.0, std::fabs(TessOutputArea(*t, 3)));
}

TEST(Tessellator, ContoursMeetingAtOnePointShareThatOutputVertex)
{
    // Both squares have a corner at (1,1). Of the eight input vertices that pair becomes one,
    // which leaves seven, and each square still gives two triangles.
    TessellatorPtr t = MakeTessellator({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{1, 1}, {2, 1}, {2, 2}, {1, 2}}});
    ASSERT_EQ(1, t->Run(kFillNonZero, kOutputPolygons, 3, 2, nullptr));
    EXPECT_EQ(4, t->OutputElementCount());
    EXPECT_EQ(7, t->OutputVertexCount());
    EXPECT_DOUBLE_EQ(2.0, std::fabs(TessOutputArea(*t, 3)));
}

// Nothing to fill is a successful run with empty output.
TEST(Tessellator, DegenerateContoursGiveNothingAndSucceed)
{
    // None of these leaves an area with a non-zero winding number. In the last case the two
    // triangles cover the same area with 1 and -1, which sum to 0.
    const std::vector<std::vector<TessContour>> cases = {
        {{{1, 1}}},
        {{{1, 1}, {3, 2}}},
        {{{0, 0}, {2, 0}, {2, 0}, {0, 0}}},                   // zero area, back along itself
        {{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {1.5f, 1.5f}}},     // every vertex on one line
        {{{5, 5}, {5, 5}, {5, 5}}},                           // one point
        {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 1}, {1, 0}}}, // a triangle cancelled by its reverse
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        TessellatorPtr t = MakeTessellator(cases[i]);
        // Degenerate contours count as input, so the run returns 1, unlike a run for which nothing
        // was appended.
        EXPECT_EQ(1, t->Run(kFillNonZero, kOutputPolygons, 3, 2, nullptr)) << i;
        EXPECT_EQ(0, t->OutputElementCount()) << i;
        EXPECT_EQ(0, t->OutputVertexCount()) << i;
    }
}

TEST(Tessellator, NothingAppendedFailsTheRun)
{
    TessellatorPtr t(Tessellator::Create(nullptr));
    const TessPoint point = {1, 1};
    // A vertex count of zero or below adds nothing, so the run below has no input and must fail.
    t->AppendContour(2, &point, sizeof(point), 0);
    t->AppendContour(2, &point, sizeof(point), -3);
    EXPECT_EQ(0, t->Run(kFillNonZero, kOutputPolygons, 3, 2, nullptr));
    EXPECT_EQ(0, t->OutputElementCount());
    EXPECT_EQ(nullptr, t->OutputElements());
}

// Takes the cross product of each pair of consecutive sides and rejects a right turn. Corners in
// line give 0 and pass. A clockwise polygon fails even when it is convex, so the caller also
// learns that the output turns counter-clockwise. The output must have vertex size 2.
bool TessPolygonIsConvex(const Tessellator& t, int element, int polygonSize)
{
    const int* corners = t.OutputElements() + static_cast<size_t>(element) * polygonSize;
    int count = 0;
    while (count < polygonSize && corners[count] != -1)
        ++count;
    const float* v = t.OutputVertices();
    for (int i = 0; i < count; ++i)
    {
        const float* a = v + corners[i] * 2;
        const float* b = v + corners[(i + 1) % count] * 2;
        const float* c = v + corners[(i + 2) % count] * 2;
        // For (0,0), (4,0), (4,4) this is 4 * 4 - 0 * 4 = 16, a left turn. Working in double keeps
        // float rounding from changing the sign of a nearly straight corner.
        if ((double(b[0]) - a[0]) * (double(c[1]) - a[1]) - (double(b[1]) - a[1]) * (double(c[0]) - a[0]) < 0.0)
            return false;
    }
    return true;
}

TEST(Tessellator, PolygonSizeSixMergesTrianglesIntoConvexPolygons)
{
    TessContour hexagon;
    // Corners at steps of 60 degrees on a circle of radius 4, counter-clockwise.
    for (int i = 0; i < 6; ++i)
        hexagon.push_back({float(std::cos(i * M_PI / 3.0)) * 4.0f, float(std::sin(i * M_PI / 3.0)) * 4.0f});
    TessellatorPtr convex = MakeTessellator({hexagon});
    ASSERT_EQ(1, convex->Run(kFillNonZero, kOutputPolygons, 6, 2, nullptr));
    ASSERT_EQ(1, convex->OutputElementCount());
    // No padding: all six slots hold a corner, so the triangles were merged into the whole
    // hexagon.
    EXPECT_EQ(0, std::count(convex->OutputElements(), convex->OutputElements() + 6, -1));

    // A comb: four teeth above a bar cannot be one convex polygon.
    const TessContour comb = {{0, 0}, {9, 0}, {9, 3}, {8, 3}, {8, 1}, {7, 1}, {7, 3}, {6, 3}, {6, 1}, {5, 1},
                              {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    TessellatorPtr concave = MakeTessellator({comb});
    ASSERT_EQ(1, concave->Run(kFillNonZero, kOutputPolygons, 6, 2, nullptr));
    EXPECT_GT(concave->OutputElementCount(), 1);
    bool padded = false;
    for (int i = 0; i < concave->OutputElementCount(); ++i)
    {
        EXPECT_TRUE(TessPolygonIsConvex(*concave, i, 6)) << i;
        // Unused slots are filled from the end, so looking at the last of the six is enough to
        // spot a shorter polygon.
        padded |= concave->OutputElements()[i * 6 + 5] == -1;
    }
    EXPECT_TRUE(padded) << "some polygon has fewer than 6 vertices";
    // The bar is 9 by 1 and each of the five teeth 1 by 2, so the whole is 9 + 10 = 19. Merging
    // must neither lose nor double any of it.
    EXPECT_DOUBLE_EQ(9.0 + 5 * 2.0, std::fabs(TessOutputArea(*concave, 6)));
}

TEST(Tessellator, ConnectedPolygonsNameTheirNeighbourAcrossEachSide)
{
    TessellatorPtr t = MakeTessellator({kTessSquare});
    ASSERT_EQ(1, t->Run(kFillNonZero, kOutputConnectedPolygons, 3, 2, nullptr));
    ASSERT_EQ(2, t->OutputElementCount());
    for (int element = 0; element < 2; ++element)
    {
        // A connected element takes twice the polygon size: three corners, then three neighbours.
        // Element 1 therefore starts at 6 and its neighbours at 9.
        const int* neighbours = t->OutputElements() + element * 6 + 3;
        // Two sides on the square's outline, one across the diagonal.
        EXPECT_EQ(2, std::count(neighbours, neighbours + 3, -1)) << element;
        // With two elements, 1 - element is the index of the other one.
        EXPECT_EQ(1, std::count(neighbours, neighbours + 3, 1 - element)) << element;
    }
}

TEST(Tessellator, TheBoundaryOfTwoOverlappingSquaresIsOneContourAroundTheirUnion)
{
    // Corner (2,2) lies inside the second square and (1,1) inside the first, so both drop out. The
    // six corners left and the crossings at (2,1) and (1,2) make eight vertices.
    TessellatorPtr t = MakeTessellator({{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}});
    ASSERT_EQ(1, t->Run(kFillNonZero, kOutputBoundaryContours, 3, 2, nullptr));
    ASSERT_EQ(1, t->OutputElementCount());
    // A boundary element is a pair, the index of its first vertex and its vertex count. As this
    // contour starts at 0, the loop below can walk the vertices in order without an index list.
    EXPECT_EQ(0, t->OutputElements()[0]);
    const int count = t->OutputElements()[1];
    ASSERT_EQ(8, count);
    ASSERT_EQ(8, t->OutputVertexCount());
    double area = 0.0;
    for (int i = 0; i < count; ++i)
    {
        const float* a = t->OutputVertices() + i * 2;
        const float* b = t->OutputVertices() + ((i + 1) % count) * 2;
        area += double(a[0]) * b[1] - double(b[0]) * a[1];
    }
    // Two squares of 4 that share an area of 1 cover 4 + 4 - 1 = 7.
    EXPECT_DOUBLE_EQ(7.0, std::fabs(area / 2.0));
    EXPECT_EQ(2, std::count(t->OutputVertexIndices(), t->OutputVertexIndices() + 8, -1)) << "two crossings";
}

TEST(Tessellator, VertexSizesOutsideTwoToThreeAreClamped)
{
    const float triangle[3][3] = {{0, 0, 7}, {2, 0, 7}, {0, 2, 7}};
    // Each pair holds the size asked for and the size expected in the output: 5 drops to 3, 1
    // rises to 2. The expected size also serves as the stride below, so a wrong clamp shows up as
    // wrong coordinates.
    for (const auto& [asked, used] : {std::pair{5, 3}, std::pair{1, 2}, std::pair{3, 3}, std::pair{2, 2}})
    {
        TessellatorPtr t(Tessellator::Create(nullptr));
        t->AppendContour(3, triangle, sizeof(triangle[0]), 3);
        ASSERT_EQ(1, t->Run(kFillNonZero, kOutputPolygons, 3, asked, nullptr)) << asked;
        ASSERT_EQ(3, t->OutputVertexCount());
        const float* v = t->OutputVertices();
        for (int i = 0; i < 3; ++i)
        {
            // Output vertices may come in another order than the input, so each is compared with
            // the input vertex its index names. The coordinates must match exactly.
            const int input = t->OutputVertexIndices()[i];
            EXPECT_EQ(triangle[input][0], v[i * used]) << asked;
            EXPECT_EQ(triangle[input][1], v[i * used + 1]) << asked;
            if (used == 3)
            {
                EXPECT_EQ(7.0f, v[i * used + 2]) << asked;
            }
        }
    }
}

TEST(Tessellator, ContoursInOtherPlanesProjectAlongTheirNormal)
{
    // The square in the x-z plane, and a given normal for the same square in the x-y plane.
    const float inXZ[4][3] = {{0, 5, 0}, {3, 5, 0}, {3, 5, 3}, {0, 5, 3}};
    TessellatorPtr t(Tessellator::Create(nullptr));
    t->AppendContour(3, inXZ, sizeof(inXZ[0]), 4);
    // Without a given normal the plane is worked out from the contour. The odd rule fills the
    // square whichever way that normal points.
    ASSERT_EQ(1, t->Run(kFillOdd, kOutputPolygons, 3, 3, nullptr));
    EXPECT_EQ(2, t->OutputElementCount());
    // The output keeps the original 3D positions, not projected ones, so y stays 5.
    for (int i = 0; i < t->OutputVertexCount(); ++i)
        EXPECT_EQ(5.0f, t->OutputVertices()[i * 3 + 1]);

    const float down[3] = {0.0f, 0.0f, -1.0f};
    TessellatorPtr given = MakeTessellator({kTessSquare});
    ASSERT_EQ(1, given->Run(kFillNonZero, kOutputPolygons, 3, 2, down));
    // Seen from below the square turns clockwise: its triangles are counter-clockwise from there.
    EXPECT_DOUBLE_EQ(-16.0, TessOutputArea(*given, 3));
    // Its winding number is -1 seen from below: the positive rule fills nothing.
    TessellatorPtr positive = MakeTessellator({kTessSquare});
    ASSERT_EQ(1, positive->Run(kFillPositive, kOutputPolygons, 3, 2, down));
    EXPECT_EQ(0, positive->OutputElementCount());
}

TEST(Tessellator, ReadsVerticesAtTheGivenStrideAndSize)
{
    struct Record
    {
        float x, y, unused[6];
    };
    // The 9s sit right behind x and y. A wrong stride, or a third coordinate read although the
    // size is 2, would carry one into the output.
    const Record records[] = {{0, 0, {9, 9, 9, 9, 9, 9}}, {2, 0, {9}}, {2, 3, {9}}, {0, 3, {9}}};
    TessellatorPtr t(Tessellator::Create(nullptr));
    t->AppendContour(2, records, sizeof(Record), 4);
    ASSERT_EQ(1, t->Run(kFillNonZero, kOutputPolygons, 3, 3, nullptr));
    for (int i = 0; i < t->OutputVertexCount() * 3; ++i)
        EXPECT_NE(9.0f, t->OutputVertices()[i]);
}

// After a run the mesh is gone: new contours start from input index 0, and a run without new contours
// has nothing to do.
TEST(Tessellator, EachRunTakesTheContoursAppendedSinceTheLast)
{
    TessellatorPtr t = MakeTessellator({{{0, 0}, {2, 2}, {2, 0}, {0, 2}}});
    ASSERT_EQ(1, t->Run(kFillNonZero, kOutputPolygons, 3, 2, nullptr));
    // The first run used up the bow tie. This one fails and must also clear the earlier output,
    // not leave it readable.
    EXPECT_EQ(0, t->Run(kFillNonZero, kOutputPolygons, 3, 2, nullptr));
    EXPECT_EQ(0, t->OutputElementCount());

    t->AppendContour(2, kTessSquare.data(), sizeof(TessPoint), 4);
    ASSERT_EQ(1, t->Run(kFillNonZero, kOutputPolygons, 3, 2, nullptr));
    EXPECT_EQ(2, t->OutputElementCount());
    // Had the numbering gone on after the bow tie's four vertices, the highest index would be 7.
    EXPECT_EQ(3, *std::max_element(t->OutputVertexIndices(), t->OutputVertexIndices() + 4));
}

TEST(Tessellator, RefusedInputFailsTheRunWithNoOutput)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = Tessellator::kMaxCoordinate * 2.0f;
    for (float bad : {inf, -inf, nan, huge, -huge})
    {
        SCOPED_TRACE(bad);
        // The bad value stands once as a y and once as an x, so neither is the first vertex or the
        // first coordinate.
        TessellatorPtr t = MakeTessellator({{{0, 0}, {4, 0}, {4, bad}, {0, 4}, {1, 2}, {bad, 1}}});
        EXPECT_EQ(0, t->Run(kFillNonZero, kOutputPolygons, 3, 2, nullptr));
        EXPECT_EQ(0, t->OutputElementCount());
        EXPECT_EQ(0, t->OutputVertexCount());

        const float normal[3] = {0.0f, bad, 1.0f};
        TessellatorPtr withNormal = MakeTessellator({kTessSquare});
        // A normal only has to be finite; the coordinate limit does not apply to it.
        EXPECT_EQ(std::isfinite(bad) ? 1 : 0, withNormal->Run(kFillNonZero, kOutputPolygons, 3, 2, normal));
    }
    TessellatorPtr small = MakeTessellator({kTessSquare});
    EXPECT_EQ(0, small->Run(kFillNonZero, kOutputPolygons, 2, 2, nullptr)) << "no polygon has 2 corners";
    TessellatorPtr unknown = MakeTessellator({kTessSquare});
    // An unknown output kind fails the run, whereas an unknown fill rule succeeds with nothing
    // filled.
    EXPECT_EQ(0, unknown->Run(kFillNonZero, 3, 3, 2, nullptr));
}

TEST(Tessellator, HooksServeEveryBlockAndGetThemAllBack)
{
    TessCountingHeap heap;
    const TessellatorAllocator hooks = heap.Hooks();
    // Held by a plain pointer so that Destroy can be called before the last check of the live
    // count.
    Tessellator* t = Tessellator::Create(&hooks);
    ASSERT_NE(nullptr, t);
    t->AppendContour(2, kTessSquare.data(), sizeof(TessPoint), 4);
    t->AppendContour(2, kTessHoleReversed.data(), sizeof(TessPoint), 4);
    ASSERT_EQ(1, t->Run(kFillNonZero, kOutputPolygons, 3, 2, nullptr));
    // The ring has eight vertices and one hole, which gives 8 + 2 - 2 = 8 triangles.
    EXPECT_EQ(8, t->OutputElementCount());
    EXPECT_EQ(6, heap.live) << "the instance, its region pool and bucket, and the three output arrays";
    Tessellator::Destroy(t);
    EXPECT_EQ(0, heap.live);
}

// Every allocation of a run refused in turn: the run fails with no output and nothing leaks.
TEST(Tessellator, ARefusedAllocationAnywhereFailsTheRunCleanly)
{
    const std::vector<TessContour> contours = {kTessSquare, kTessHoleReversed, {{0, 0}, {2, 2}, {2, 0}, {0, 2}}};
    for (int kind : {kOutputPolygons, kOutputConnectedPolygons, kOutputBoundaryContours})
    {
        // Counts the requests that creation, appending and a successful run make together. Each
        // budget below that number then refuses a different request first, which relies on the
        // same input making the same requests each time.
        TessCountingHeap probe;
        const TessellatorAllocator probeHooks = probe.Hooks();
        {
            TessellatorPtr t = MakeTessellator(contours, &probeHooks);
            ASSERT_EQ(1, t->Run(kFillOdd, kind, 6, 2, nullptr));
        }
        for (int budget = 0; budget < probe.allocations; ++budget)
        {
            TessCountingHeap heap;
            heap.budget = budget;
            const TessellatorAllocator hooks = heap.Hooks();
            Tessellator* t = Tessellator::Create(&hooks);
            if (t != nullptr)
            {
                // A refusal while appending is not looked at here; it has to show in the result of
                // Run.
                for (const TessContour& contour : contours)
                    t->AppendContour(2, contour.data(), sizeof(TessPoint), static_cast<int>(contour.size()));
                EXPECT_EQ(0, t->Run(kFillOdd, kind, 6, 2, nullptr)) << kind << " budget " << budget;
                EXPECT_EQ(0, t->OutputElementCount());
                EXPECT_EQ(nullptr, t->OutputVertices());
                Tessellator::Destroy(t);
            }
            // Checked outside the branch, so it also covers a Create that failed halfway.
            EXPECT_EQ(0, heap.live) << kind << " budget " << budget;
        }
    }
}

TEST(Tessellator, CreateFailsCleanlyWhenTheHooksRefuse)
{
    // Create needs three blocks: the instance, the region pool and its bucket. With a budget of 2
    // the third is refused, and the two already handed out must come back.
    for (int budget = 0; budget < 3; ++budget)
    {
        TessCountingHeap heap;
        heap.budget = budget;
        const TessellatorAllocator hooks = heap.Hooks();
        EXPECT_EQ(nullptr, Tessellator::Create(&hooks)) << budget;
        EXPECT_EQ(0, heap.live);
    }
}
} // namespace

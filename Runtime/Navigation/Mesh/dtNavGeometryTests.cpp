/*
 * Checks the geometry functions against small shapes whose answers can be worked out by hand. Most
 * cases share one unit square in the x-z plane, and the rest build their own triangle, segment or
 * box. Each test calls the functions directly and needs no set-up. Several give the outputs an
 * impossible starting value first, to show whether the call wrote them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Navigation/Mesh/dtNavGeometry.h"

namespace
{
// The unit square, clockwise seen from above.
const float kSquare[] = {0, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0};

TEST(dtNavGeometry, PointsOnTheBorderAreInsideAndPointsBeyondAreNot)
{
    struct Case
    {
        float x, z;
        bool inside;
    };
    const Case cases[] = {{0.5f, 0.5f, true},    {0.0f, 0.0f, true},  {1.0f, 1.0f, true},  {0.5f, 0.0f, true},
                          {0.0f, 0.5f, true},    {1.0f, 0.25f, true}, {0.5f, 1.0f, true},  {-0.001f, 0.5f, false},
                          {0.5f, 1.001f, false}, {1.5f, 0.5f, false}, {0.5f, -0.5f, false}};
    for (const Case& c : cases)
    {
        // The height of 7 is far from the square's plane, which shows that y plays no part.
        const float p[3] = {c.x, 7.0f, c.z};
        EXPECT_EQ(pointInConvexPoly2D(p, kSquare, 4), c.inside) << c.x << ", " << c.z;
    }
    const float p[3] = {5.0f, 0.0f, 5.0f};
    // With no edges to fail, the loop never runs and even a point far from the square is accepted.
    EXPECT_TRUE(pointInConvexPoly2D(p, kSquare, 0));
}

TEST(dtNavGeometry, PolygonsSharingAnEdgeDoNotOverlap)
{
    // The first two shapes touch the square along x = 1 and at the corner (1,1). The third covers
    // half of it, and the last lies wholly within, where no edges cross.
    const float east[] = {1, 0, 0, 1, 0, 1, 2, 0, 1, 2, 0, 0};
    const float cornerOnly[] = {1, 0, 1, 1, 0, 2, 2, 0, 2, 2, 0, 1};
    const float shifted[] = {0.5f, 0, 0, 0.5f, 0, 1, 1.5f, 0, 1, 1.5f, 0, 0};
    const float inner[] = {0.25f, 0, 0.25f, 0.25f, 0, 0.75f, 0.75f, 0, 0.75f, 0.75f, 0, 0.25f};
    EXPECT_FALSE(polysOverlap2D(kSquare, 4, east, 4));
    EXPECT_FALSE(polysOverlap2D(east, 4, kSquare, 4));
    EXPECT_FALSE(polysOverlap2D(kSquare, 4, cornerOnly, 4));
    EXPECT_TRUE(polysOverlap2D(kSquare, 4, shifted, 4));
    EXPECT_TRUE(polysOverlap2D(kSquare, 4, inner, 4));
    EXPECT_TRUE(polysOverlap2D(inner, 4, kSquare, 4));
}

TEST(dtNavGeometry, ClippingASegmentInsideGivesTheWholeSegmentAndNoEdges)
{
    const float p0[3] = {0.2f, 0, 0.3f};
    const float p1[3] = {0.8f, 0, 0.6f};
    // Starting values that a successful call cannot return, so the checks below prove that all
    // four outputs were set.
    float tmin = -1, tmax = -1;
    int entry = 7, exit = 7;
    ASSERT_TRUE(clipSegmentByPoly2D(p0, p1, kSquare, 4, tmin, tmax, entry, exit));
    EXPECT_EQ(tmin, 0.0f);
    EXPECT_EQ(tmax, 1.0f);
    EXPECT_EQ(entry, -1);
    EXPECT_EQ(exit, -1);
}

TEST(dtNavGeometry, ClippingASegmentAcrossNamesTheEdgesItCrosses)
{
    // Enters through the west edge (vertex 0 to 1, x = 0) and leaves through the east edge (2 to 3, x = 1).
    const float p0[3] = {-1, 0, 0.5f};
    const float p1[3] = {3, 0, 0.5f};
    float tmin, tmax;
    int entry, exit;
    ASSERT_TRUE(clipSegmentByPoly2D(p0, p1, kSquare, 4, tmin, tmax, entry, exit));
    // The segment is 4 long in x: it reaches x = 0 after 1 and x = 1 after 2, hence 1/4 and 2/4.
    EXPECT_FLOAT_EQ(tmin, 0.25f);
    EXPECT_FLOAT_EQ(tmax, 0.5f);
    EXPECT_EQ(entry, 0);
    EXPECT_EQ(exit, 2);

    // Starts past the east edge and moves away. That edge gives t = -1, which pulls tmax below
    // tmin and ends the clip.
    const float away0[3] = {2, 0, 0.5f};
    const float away1[3] = {3, 0, 0.5f};
    EXPECT_FALSE(clipSegmentByPoly2D(away0, away1, kSquare, 4, tmin, tmax, entry, exit));
}

TEST(dtNavGeometry, HeightOnTriangleAcceptsPointsJustOutside)
{
    const float a[3] = {0, 1, 0};
    const float b[3] = {0, 3, 1};
    const float c[3] = {1, 2, 0};
    float height = -100.0f;
    const float middle[3] = {0.25f, 0, 0.25f};
    ASSERT_TRUE(heightOnTriangle(middle, a, b, c, height));
    EXPECT_FLOAT_EQ(height, 1.0f + 0.25f * 1.0f + 0.25f * 2.0f);

    // c lies one unit along x from a, so the weight of c equals p's x. -0.00005 is within the
    // slack of 0.0001, while -0.01 below is not.
    const float justOutside[3] = {-0.00005f, 0, 0.5f};
    EXPECT_TRUE(heightOnTriangle(justOutside, a, b, c, height));
    const float outside[3] = {-0.01f, 0, 0.5f};
    // Reset because the previous call wrote a height; the last check needs a value that a rejected
    // point must leave alone.
    height = -100.0f;
    EXPECT_FALSE(heightOnTriangle(outside, a, b, c, height));
    EXPECT_EQ(height, -100.0f);
}

TEST(dtNavGeometry, SegmentDistanceOfADegenerateSegmentIsTheDistanceToItsStart)
{
    const float p[3] = {3, 5, 4};
    const float a[3] = {0, 0, 0};
    float t = -1.0f;
    // In plan 3² + 4² = 25; the 3D distance adds 5² for the height.
    EXPECT_FLOAT_EQ(segmentDistSqr2D(p, a, a, t), 25.0f);
    EXPECT_EQ(t, 0.0f);
    EXPECT_FLOAT_EQ(segmentDistSqr3D(p, a, a, t), 50.0f);
    EXPECT_EQ(t, 0.0f);

    const float b[3] = {10, 0, 0};
    EXPECT_FLOAT_EQ(segmentDistSqr2D(p, a, b, t), 16.0f);
    EXPECT_FLOAT_EQ(t, 0.3f);
    const float beyond[3] = {12, 0, 0};
    // The unclamped parameter would be 1.2. Clamping to 1 measures from the end of the segment, 2
    // units away.
    EXPECT_FLOAT_EQ(segmentDistSqr2D(beyond, a, b, t), 4.0f);
    EXPECT_EQ(t, 1.0f);
}

TEST(dtNavGeometry, NearestPointOnTriangleByRegion)
{
    const float a[3] = {0, 0, 0};
    const float b[3] = {2, 0, 0};
    const float c[3] = {0, 0, 2};
    struct Case
    {
        float p[3];
        float expected[3];
    };
    // One point for each return path of the function, in the order in which it tests the regions.
    const Case cases[] = {
        {{-1, 0, -1}, {0, 0, 0}},           // vertex a
        {{3, 0, -1}, {2, 0, 0}},            // vertex b
        {{1, 0, -1}, {1, 0, 0}},            // edge ab
        {{-1, 0, 3}, {0, 0, 2}},            // vertex c
        {{-1, 0, 1}, {0, 0, 1}},            // edge ac
        {{2, 0, 2}, {1, 0, 1}},             // edge bc
        {{0.5f, 3, 0.5f}, {0.5f, 0, 0.5f}}, // interior, projected onto the plane
    };
    for (const Case& c0 : cases)
    {
        float out[3];
        nearestPointOnTriangle(c0.p, a, b, c, out);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(out[k], c0.expected[k], 1e-6f) << c0.p[0] << ", " << c0.p[1] << ", " << c0.p[2];
    }
}

TEST(dtNavGeometry, ContainmentAndEdgeDistancesPerEdge)
{
    const float p[3] = {0.5f, 0, 0.25f};
    float distances[4], ts[4];
    EXPECT_TRUE(polyContainsAndEdgeDists(p, kSquare, 4, distances, ts));
    // Edge j runs from vertex j to j + 1: west, north, east, south.
    EXPECT_FLOAT_EQ(distances[0], 0.25f);
    // p is 0.75 from the north edge, and 0.75² = 0.5625.
    EXPECT_FLOAT_EQ(distances[1], 0.5625f);
    EXPECT_FLOAT_EQ(distances[2], 0.25f);
    EXPECT_FLOAT_EQ(distances[3], 0.0625f);
    // The south edge runs from vertex 3 at x = 1 back to vertex 0 at x = 0, so p at x = 0.5 is
    // halfway.
    EXPECT_FLOAT_EQ(ts[3], 0.5f);
    const float outside[3] = {1.5f, 0, 0.5f};
    EXPECT_FALSE(polyContainsAndEdgeDists(outside, kSquare, 4, distances, ts));
}

TEST(dtNavGeometry, OrientedBoxCornersFollowTheBitsOfTheirIndex)
{
    const float center[3] = {1, 2, 3};
    const float half[3] = {1, 2, 3};
    // The axes are a permutation of the world axes, so the box's x extent shows up in world z.
    // Mixing up an axis with a component would change the results.
    const float ax[3] = {0, 0, 1};
    const float ay[3] = {1, 0, 0};
    const float az[3] = {0, 1, 0};
    float corners[24];
    orientedBoxCorners(center, half, ax, ay, az, corners);
    // Corner 0: all signs negative; corner 7: all positive.
    EXPECT_FLOAT_EQ(corners[0], 1 - 2);
    EXPECT_FLOAT_EQ(corners[1], 2 - 3);
    EXPECT_FLOAT_EQ(corners[2], 3 - 1);
    // Corner 7 starts at float 7 * 3 = 21.
    EXPECT_FLOAT_EQ(corners[21], 1 + 2);
    EXPECT_FLOAT_EQ(corners[22], 2 + 3);
    EXPECT_FLOAT_EQ(corners[23], 3 + 1);
    // Corner 1 flips only the x axis' sign.
    EXPECT_FLOAT_EQ(corners[3 + 2], 3 + 1);
    EXPECT_FLOAT_EQ(corners[3 + 0], 1 - 2);
}
} // namespace

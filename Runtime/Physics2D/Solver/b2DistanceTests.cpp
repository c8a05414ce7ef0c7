/*
 * Checks the closest-point query, the time-of-impact query and the copying of convex proxies.
 * Small helpers build shapes and sweeps and run one query each, so that a test states only its
 * geometry and the expected result. Expected values are worked out by hand for the simple layouts.
 * The random tests instead compare with a brute-force search, or run the distance query again at
 * the reported time of impact. Tolerances are given in the solver's own slop constants where the
 * result depends on them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "Runtime/Physics2D/Solver/b2CapsuleShape.h"
#include "Runtime/Physics2D/Solver/b2ChainShape.h"
#include "Runtime/Physics2D/Solver/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/b2Distance.h"
#include "Runtime/Physics2D/Solver/b2EdgeShape.h"
#include "Runtime/Physics2D/Solver/b2PolygonShape.h"
#include "Runtime/Physics2D/Solver/b2TimeOfImpact.h"

namespace
{
// Corners run counter-clockwise from the lower left, centred on the origin, so a pose's position
// is the box's centre.
b2PolygonShape DistanceBox(float halfWidth, float halfHeight)
{
    const b2Vector2 points[4] = {
        {-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    b2PolygonShape box;
    box.Set(points, 4);
    return box;
}

b2CircleShape DistanceCircle(float radius)
{
    b2CircleShape circle;
    circle.m_Radius = radius;
    return circle;
}

// Runs one query on child 0 of both shapes. A polygon's proxy points into the shape, so the shapes
// must live until the query returns, as the reference arguments here do.
b2GjkOutput Distance(const b2Shape& a, const b2Pose& xfA, const b2Shape& b, const b2Pose& xfB, bool useRadii,
                     b2GjkCache* cache = nullptr)
{
    b2GjkInput input;
    input.proxyA.Set(&a, 0);
    input.proxyB.Set(&b, 0);
    input.transformA = xfA;
    input.transformB = xfB;
    input.useRadii = useRadii;
    // An empty cache makes the query start cold. A caller that wants a warm start, or wants to
    // look at the final simplex, passes its own.
    b2GjkCache fresh;
    b2GjkOutput output;
    b2ShapeDistance(&output, cache != nullptr ? cache : &fresh, input);
    return output;
}

// Start and end centres are equal, so the shape stays put at every time.
b2MotionSweep Still(const b2Vector2& at)
{
    b2MotionSweep sweep;
    sweep.c0 = at;
    sweep.c = at;
    return sweep;
}

// Straight motion from t = 0 to t = 1. The angles are left alone; a test that wants rotation sets
// a0 and a afterwards.
b2MotionSweep Moving(const b2Vector2& from, const b2Vector2& to)
{
    b2MotionSweep sweep;
    sweep.c0 = from;
    sweep.c = to;
    return sweep;
}

// The result's time is a fraction of the sweeps, and tMax bounds how far along them the query
// looks.
b2TimeOfImpactResult TimeOfImpact(const b2Shape& a, const b2MotionSweep& sweepA, const b2Shape& b,
                                  const b2MotionSweep& sweepB, float tMax = 1.0f)
{
    b2TimeOfImpactQuery query;
    query.proxyA.Set(&a, 0);
    query.proxyB.Set(&b, 0);
    query.sweepA = sweepA;
    query.sweepB = sweepB;
    query.tMax = tMax;
    b2TimeOfImpactResult result;
    b2ComputeTimeOfImpact(&result, query);
    return result;
}
} // namespace

// Centres 3 apart less two radii of 1 leave a gap of 1, with the closest points on the rims at x =
// 1 and x = 2. Without radii the circles are bare points and the distance is the full 3.
TEST(b2ShapeDistance, CirclesThreeApart)
{
    const b2CircleShape circle = DistanceCircle(1.0f);
    const b2Pose xfA({0.0f, 0.0f}, 0.0f);
    const b2Pose xfB({3.0f, 0.0f}, 0.0f);
    const b2GjkOutput withRadii = Distance(circle, xfA, circle, xfB, true);
    EXPECT_FLOAT_EQ(withRadii.distance, 1.0f);
    EXPECT_EQ(withRadii.pointA, b2Vector2(1.0f, 0.0f));
    EXPECT_EQ(withRadii.pointB, b2Vector2(2.0f, 0.0f));
    EXPECT_FLOAT_EQ(Distance(circle, xfA, circle, xfB, false).distance, 3.0f);
}

TEST(b2ShapeDistance, OverlappingCoresEndWithATriangleAtDistanceZero)
{
    // The second box's centre (0.7, 0.3) lies inside the first, so the cores overlap whatever its
    // angle.
    const b2PolygonShape a = DistanceBox(1.0f, 1.0f);
    const b2PolygonShape b = DistanceBox(0.5f, 2.0f);
    b2GjkCache cache;
    const b2GjkOutput output = Distance(a, b2Pose({0.0f, 0.0f}, 0.0f), b, b2Pose({0.7f, 0.3f}, 0.4f), false, &cache);
    EXPECT_EQ(output.distance, 0.0f);
    EXPECT_EQ(cache.count, 3);
    EXPECT_TRUE(b2ShapesOverlap(&a, 0, &b, 0, b2Pose({0.0f, 0.0f}, 0.0f), b2Pose({0.7f, 0.3f}, 0.4f)));
    // At x = 3 the half widths 1 and 0.5 leave the cores 1.5 apart.
    EXPECT_FALSE(b2ShapesOverlap(&a, 0, &b, 0, b2Pose({0.0f, 0.0f}, 0.0f), b2Pose({3.0f, 0.0f}, 0.0f)));
}

TEST(b2ShapeDistance, OverlapCountsTheRadii)
{
    const b2CircleShape circle = DistanceCircle(0.5f);
    b2CapsuleShape capsule;
    capsule.m_Vertex1 = {-1.0f, 0.0f};
    capsule.m_Vertex2 = {1.0f, 0.0f};
    capsule.m_Radius = 0.25f;
    // The cores are 0.74 apart, the radii 0.75.
    EXPECT_TRUE(b2ShapesOverlap(&capsule, 0, &circle, 0, b2Pose(), b2Pose({0.0f, 0.74f}, 0.0f)));
    // At 0.76 a gap of 0.01 remains, far more than the epsilons the overlap test allows.
    EXPECT_FALSE(b2ShapesOverlap(&capsule, 0, &circle, 0, b2Pose(), b2Pose({0.0f, 0.76f}, 0.0f)));
}

TEST(b2ShapeDistance, BoxToBoxAcrossAGapAndAround)
{
    const b2PolygonShape box = DistanceBox(1.0f, 1.0f);
    struct Case
    {
        b2Pose xfB;
        float distance;
    };
    // The gaps by hand: 3 - 1 - 1 = 1 for the faces; corners (1, 1) and (2, 2) are the square root
    // of 2 apart; turned by 45 degrees, a corner hangs 1.4142 below its centre, so the added 0.5
    // is what remains above the face.
    const Case cases[] = {
        {b2Pose({3.0f, 0.5f}, 0.0f), 1.0f},                              // face to face
        {b2Pose({3.0f, 3.0f}, 0.0f), 1.4142135f},                        // corner to corner
        {b2Pose({0.0f, 1.0f + 1.4142135f + 0.5f}, 0.25f * b2_pi), 0.5f}, // corner to face
    };
    for (const Case& c : cases)
    {
        const b2GjkOutput output = Distance(box, b2Pose(), box, c.xfB, false);
        EXPECT_NEAR(output.distance, c.distance, 1e-5f);
        // The two points must agree with the distance reported beside them, not just be plausible
        // each on its own.
        EXPECT_NEAR(b2Distance(output.pointA, output.pointB), output.distance, 1e-5f);
        EXPECT_GT(output.iterations, 0);
    }
}

TEST(b2ShapeDistance, ACachedSimplexWhoseSizeChangedTooMuchIsDropped)
{
    b2EdgeShape segmentA;
    segmentA.m_Vertex1 = {-1.0f, 0.0f};
    segmentA.m_Vertex2 = {1.0f, 0.0f};
    const b2CircleShape point = DistanceCircle(0.0f);

    // Warm the cache on the segment's face: two vertices of A, one of B.
    b2GjkCache cache;
    // The point sits above the middle of the segment, so the closest spot is inside it and both of
    // A's vertices are needed to describe it.
    const b2GjkOutput first = Distance(segmentA, b2Pose(), point, b2Pose({0.0f, 2.0f}, 0.0f), false, &cache);
    EXPECT_FLOAT_EQ(first.distance, 2.0f);
    ASSERT_EQ(cache.count, 2);
    // For two vertices the metric is the simplex's length, here from x = -1 to x = 1.
    EXPECT_FLOAT_EQ(cache.metric, 2.0f);

    // The same simplex, still the same size: the warm start finishes without a single new vertex.
    b2GjkCache warm = cache;
    // The point has moved, but x = 0.3 still projects inside the segment, so the cached pair
    // remains the right answer. The distance changes to 1 while the simplex does not.
    const b2GjkOutput again = Distance(segmentA, b2Pose(), point, b2Pose({0.3f, 1.0f}, 0.0f), false, &warm);
    EXPECT_FLOAT_EQ(again.distance, 1.0f);
    EXPECT_EQ(again.iterations, 1);

    // A segment three times as long: the cached metric no longer fits, so the query starts from vertex 0
    // of each proxy and needs more search.
    b2EdgeShape longer;
    longer.m_Vertex1 = {-3.0f, 0.0f};
    longer.m_Vertex2 = {3.0f, 0.0f};
    // A copy, because the query writes its final simplex back into the cache it is given.
    b2GjkCache stale = cache;
    const b2GjkOutput restarted = Distance(longer, b2Pose(), point, b2Pose({0.0f, 2.0f}, 0.0f), false, &stale);
    EXPECT_FLOAT_EQ(restarted.distance, 2.0f);
    // The cache now describes the longer segment, from x = -3 to x = 3.
    EXPECT_FLOAT_EQ(stale.metric, 6.0f);
    // Kept, the stale simplex would have stopped at once; rebuilt it took the full search from one vertex.
    EXPECT_EQ(restarted.iterations, 2);
}

TEST(b2ShapeDistance, ProxiesOfEveryKind)
{
    b2CapsuleShape capsule;
    capsule.m_Vertex1 = {0.0f, -1.0f};
    capsule.m_Vertex2 = {0.0f, 1.0f};
    capsule.m_Radius = 0.3f;
    b2ConvexProxy proxy;
    proxy.Set(&capsule, 0);
    EXPECT_EQ(proxy.count, 2);
    EXPECT_EQ(proxy.radius, 0.3f);
    // Vertex 1 is the upper end. For a sideways direction both ends score 0 and the lower index
    // wins.
    EXPECT_EQ(proxy.Support({0.0f, 1.0f}), 1);
    EXPECT_EQ(proxy.Support({1.0f, 0.0f}), 0); // first of equals

    const b2Vector2 vertices[3] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    b2ChainShape chain;
    chain.vertices = vertices;
    chain.count = 3;
    chain.radius = 0.01f;
    // Child 2 runs from vertex 2 back to vertex 0, so a chain of three vertices yields three
    // segments.
    proxy.Set(chain, 2); // the closing segment wraps to vertex 0
    EXPECT_EQ(proxy.vertices[0], vertices[2]);
    EXPECT_EQ(proxy.vertices[1], vertices[0]);
    EXPECT_EQ(proxy.radius, 0.01f);
}

TEST(b2TimeOfImpact, AFastCircleStopsBeforeAThinWall)
{
    // A wall 0.02 thick at x = 5, a ball of radius 0.1 crossing from x = 0 to x = 10 in one step.
    const b2PolygonShape wall = DistanceBox(0.01f, 2.0f);
    const b2CircleShape ball = DistanceCircle(0.1f);
    // The ball is clear of the wall at both ends of its motion, so testing only those two poses
    // would miss the crossing.
    const b2TimeOfImpactResult result =
        TimeOfImpact(wall, Still({5.0f, 0.0f}), ball, Moving({0.0f, 0.0f}, {10.0f, 0.0f}));
    ASSERT_EQ(result.state, b2_toiTouching);
    // The cores end within tolerance of the target: radii 0.11 less three slops.
    const float target = 0.11f - b2_threeSlops;
    const float centreX = 10.0f * result.t;
    // The wall's near face is at x = 4.99 and the ball's core is its centre, so this is the
    // distance between the cores without their radii.
    const float coreGap = (5.0f - 0.01f) - centreX;
    EXPECT_NEAR(coreGap, target, b2_quarterSlop);
    EXPECT_LT(centreX + 0.1f, 5.0f); // before the wall, not through it
}

TEST(b2TimeOfImpact, AFastThinBoxAgainstAThinWallStopsBeforeIt)
{
    // Two plates 0.02 thick; the moving one also turns a little.
    const b2PolygonShape plate = DistanceBox(0.01f, 1.0f);
    b2MotionSweep sweepB = Moving({-4.0f, 0.0f}, {4.0f, 0.0f});
    sweepB.a0 = 0.0f;
    sweepB.a = 0.1f;
    const b2TimeOfImpactResult result = TimeOfImpact(plate, Still({0.0f, 0.0f}), plate, sweepB);
    ASSERT_EQ(result.state, b2_toiTouching);
    EXPECT_GT(result.t, 0.0f);
    // At t = 0.5 the moving plate's centre would be at -4 + 8 * 0.5 = 0, in the middle of the
    // wall, so a valid stop comes earlier.
    EXPECT_LT(result.t, 0.5f);

    // Measures the gap independently at the reported time. useRadii stays false, so the distance
    // is between the cores, which is what the target refers to.
    b2GjkInput input;
    input.proxyA.Set(&plate, 0);
    input.proxyB.Set(&plate, 0);
    input.transformA = Still({0.0f, 0.0f}).GetPose(result.t);
    input.transformB = sweepB.GetPose(result.t);
    b2GjkCache cache;
    b2GjkOutput output;
    b2ShapeDistance(&output, &cache, input);
    EXPECT_GT(output.distance, 0.0f);
    EXPECT_NEAR(output.distance, b2_linearSlop, b2_quarterSlop); // the target floor: radii 0.02 < 3 slops
}

TEST(b2TimeOfImpact, StatesAtTheLimits)
{
    const b2CircleShape ball = DistanceCircle(0.5f);
    const b2PolygonShape box = DistanceBox(1.0f, 1.0f);

    // Already within target + tolerance at the start: touching at once.
    const b2TimeOfImpactResult near =
        TimeOfImpact(box, Still({0.0f, 0.0f}), ball, Moving({1.0f + 0.5f + 0.01f - 0.015f, 0.0f}, {5.0f, 0.0f}));
    // The ball's centre starts at x = 1.495, which puts its core 0.495 from the box's face at x =
    // 1.
    EXPECT_EQ(near.state, b2_toiTouching);
    EXPECT_EQ(near.t, 0.0f);

    // Cores overlapping: overlapped at 0.
    const b2TimeOfImpactResult inside = TimeOfImpact(box, Still({0.0f, 0.0f}), ball, Still({0.2f, 0.0f}));
    // The centre at x = 0.2 is inside the box itself, not merely within the radii.
    EXPECT_EQ(inside.state, b2_toiOverlapped);
    EXPECT_EQ(inside.t, 0.0f);

    // Passing far apart: separated at tMax.
    const b2TimeOfImpactResult apart =
        TimeOfImpact(box, Still({0.0f, 0.0f}), ball, Moving({-5.0f, 5.0f}, {5.0f, 5.0f}), 0.8f);
    // The ball's centre stays at y = 5, so its core never comes nearer than 4 to the box's top at
    // y = 1. The time returned is the given limit of 0.8, not the sweep's end.
    EXPECT_EQ(apart.state, b2_toiSeparated);
    EXPECT_EQ(apart.t, 0.8f);
}

TEST(b2TimeOfImpact, ACapsuleStopsWhereItsCoreReachesTheTarget)
{
    b2CapsuleShape capsule;
    capsule.m_Vertex1 = {-0.5f, 0.0f};
    capsule.m_Vertex2 = {0.5f, 0.0f};
    capsule.m_Radius = 0.25f;
    const b2PolygonShape box = DistanceBox(1.0f, 1.0f); // radius 0.01
    const b2TimeOfImpactResult result =
        TimeOfImpact(box, Still({0.0f, 0.0f}), capsule, Moving({0.0f, 6.0f}, {0.0f, -6.0f}));
    ASSERT_EQ(result.state, b2_toiTouching);
    const float target = 0.25f + 0.01f - b2_threeSlops;
    // The capsule lies flat and keeps its angle, so its core is at the height of its centre, 6 -
    // 12t, above the box's top at y = 1.
    const float coreGap = (6.0f - 12.0f * result.t) - 1.0f;
    EXPECT_NEAR(coreGap, target, b2_quarterSlop);
}

TEST(b2ConvexProxy, ACopyOfASegmentProxyOutlivesItsSource)
{
    b2EdgeShape edge;
    edge.m_Vertex1 = {-1.0f, 0.0f};
    edge.m_Vertex2 = {1.0f, 0.0f};
    b2TimeOfImpactQuery copy;
    {
        b2TimeOfImpactQuery source;
        source.proxyA.Set(&edge, 0);
        // Assigning the whole query has to re-aim the proxy's vertex pointer at the copy's own
        // buffer.
        copy = source;
        // Spoils the source before it goes out of scope: a copy still pointing there would no
        // longer read (-1, 0).
        source.proxyA.buffer[0] = {99.0f, 99.0f};
    }
    EXPECT_EQ(copy.proxyA.vertices, copy.proxyA.buffer);
    EXPECT_EQ(copy.proxyA.vertices[0], b2Vector2(-1.0f, 0.0f));

    // A polygon's proxy keeps pointing at the polygon.
    const b2PolygonShape box = DistanceBox(1.0f, 1.0f);
    b2ConvexProxy polygonProxy;
    polygonProxy.Set(&box, 0);
    const b2ConvexProxy polygonCopy = polygonProxy;
    // Only segment vertices are held in the proxy. A polygon's are shared with the shape, which
    // must therefore outlive every proxy made from it.
    EXPECT_EQ(polygonCopy.vertices, box.m_Vertices);
}

TEST(b2TimeOfImpact, SpinningFastStickNeverEndsInsideTheWall)
{
    // A thin stick flung through a thin wall while spinning: wherever the query stops, the cores are apart
    // and, when it reports touching, within tolerance of the target.
    b2PolygonShape stick = DistanceBox(0.6f, 0.02f);
    const b2PolygonShape wall = DistanceBox(0.02f, 3.0f);
    // A fixed seed repeats the same throws from run to run, so a failure can be found again by its
    // index.
    std::mt19937 random(99);
    std::uniform_real_distribution<float> spin(-20.0f, 20.0f);
    std::uniform_real_distribution<float> height(-2.0f, 2.0f);
    int touching = 0;
    for (int i = 0; i < 200; ++i)
    {
        b2MotionSweep sweep = Moving({-6.0f, height(random)}, {6.0f, height(random)});
        sweep.a0 = spin(random);
        // The stick turns by up to 20 radians either way during the step, more than three full
        // turns.
        sweep.a = sweep.a0 + spin(random);
        const b2TimeOfImpactResult result = TimeOfImpact(wall, Still({0.0f, 0.0f}), stick, sweep);
        ASSERT_NE(result.state, b2_toiUnset) << i;
        ASSERT_NE(result.state, b2_toiOverlapped) << i; // it starts far from the wall
        ASSERT_TRUE(result.t >= 0.0f && result.t <= 1.0f) << i;
        // Other outcomes have no touching gap to measure. The count at the end keeps the test from
        // passing with hardly any stops examined.
        if (result.state != b2_toiTouching)
            continue;
        ++touching;
        b2GjkInput input;
        input.proxyA.Set(&wall, 0);
        input.proxyB.Set(&stick, 0);
        input.transformA = Still({0.0f, 0.0f}).GetPose(result.t);
        // The angles may be large, so the pose is taken from a normalised copy of the sweep.
        b2MotionSweep normalised = sweep;
        normalised.Normalize();
        input.transformB = normalised.GetPose(result.t);
        b2GjkCache cache;
        b2GjkOutput output;
        b2ShapeDistance(&output, &cache, input);
        EXPECT_GT(output.distance, 0.0f) << i;
        EXPECT_NEAR(output.distance, b2_linearSlop, 2.0f * b2_quarterSlop) << i;
    }
    EXPECT_GT(touching, 150);
}

TEST(b2ShapeDistance, RandomPolygonsMatchTheClosestVertexToEdgeDistance)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    std::uniform_real_distribution<float> angle(-3.0f, 3.0f);
    // Captures by reference, so each call draws on from the same generator and gives a different
    // polygon. The polygon may keep fewer than the eight points it is given, so the code below
    // goes by m_Count.
    const auto randomPolygon = [&]()
    {
        b2Vector2 points[8];
        for (b2Vector2& p : points)
            p = {coordinate(random), coordinate(random)};
        b2PolygonShape polygon;
        polygon.Set(points, 8);
        return polygon;
    };
    // Between separated convex polygons the closest pair always has a vertex of one on an edge of the other.
    const auto bruteForce = [](const b2Vector2* a, int32_t countA, const b2Vector2* b, int32_t countB)
    {
        float best = b2_maxFloat;
        // Each pass tests the vertices of one polygon against the edges of the other. One pass
        // alone would miss pairs whose vertex belongs to the second polygon.
        for (int pass = 0; pass < 2; ++pass)
        {
            const b2Vector2* points = pass == 0 ? a : b;
            const int32_t pointCount = pass == 0 ? countA : countB;
            const b2Vector2* edges = pass == 0 ? b : a;
            const int32_t edgeCount = pass == 0 ? countB : countA;
            for (int32_t i = 0; i < pointCount; ++i)
            {
                for (int32_t j = 0; j < edgeCount; ++j)
                {
                    // The modulo joins the last vertex to the first, closing the outline.
                    const b2Vector2 closest = b2ClosestPointOnSegment(points[i], edges[j], edges[(j + 1) % edgeCount]);
                    best = std::min(best, b2Distance(points[i], closest));
                }
            }
        }
        return best;
    };

    int separated = 0;
    for (int i = 0; i < 300; ++i)
    {
        const b2PolygonShape a = randomPolygon();
        const b2PolygonShape b = randomPolygon();
        const b2Pose xfA({coordinate(random), coordinate(random)}, angle(random));
        // B is spread 2.5 times as widely as A, which gives separated pairs as well as overlapping
        // ones.
        const b2Pose xfB({2.5f * coordinate(random), 2.5f * coordinate(random)}, angle(random));
        b2Vector2 worldA[8];
        b2Vector2 worldB[8];
        // The brute force has no notion of poses, so it is given world points. Eight slots are
        // enough, since no polygon is built from more than eight.
        for (int32_t k = 0; k < a.m_Count; ++k)
            worldA[k] = b2Transform(xfA, a.m_Vertices[k]);
        for (int32_t k = 0; k < b.m_Count; ++k)
            worldB[k] = b2Transform(xfB, b.m_Vertices[k]);

        const b2GjkOutput output = Distance(a, xfA, b, xfB, false);
        ASSERT_LE(output.iterations, b2_maxDistanceIterations);
        // An exact comparison works because overlapping cores report exactly 0.
        if (output.distance == 0.0f)
            continue; // overlapping: covered by the triangle test
        ++separated;
        EXPECT_NEAR(output.distance, bruteForce(worldA, a.m_Count, worldB, b.m_Count), 1e-4f) << i;
        EXPECT_NEAR(b2Distance(output.pointA, output.pointB), output.distance, 1e-5f) << i;
    }
    // Without enough separated pairs the comparison above would prove little.
    EXPECT_GT(separated, 100);
}

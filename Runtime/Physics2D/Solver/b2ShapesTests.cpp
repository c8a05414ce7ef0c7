/*
 * Checks polygon, circle, edge, capsule and chain geometry with Google Test, comparing hulls,
 * masses, bounds, point tests and ray casts with values worked out by hand. Small helpers build
 * boxes and rays, and kIdentity is the pose used where a shape's own coordinates serve as world
 * ones. One test changes the global tuning and puts it back, since shapes read their skin from it
 * when they are built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "Runtime/Physics2D/Solver/b2CapsuleShape.h"
#include "Runtime/Physics2D/Solver/b2ChainShape.h"
#include "Runtime/Physics2D/Solver/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/b2EdgeShape.h"
#include "Runtime/Physics2D/Solver/b2PolygonShape.h"
#include "Runtime/Physics2D/Solver/b2Tuning.h"

namespace
{
// Expects the fallback square, listed counter-clockwise from its lower left corner. It returns
// void because ASSERT_EQ needs that, and a wrong count ends this helper alone, not the calling
// test.
void ExpectUnitBox(const b2PolygonShape& polygon)
{
    ASSERT_EQ(polygon.m_Count, 4);
    const b2Vector2 vertices[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    const b2Vector2 normals[4] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(polygon.m_Vertices[i], vertices[i]) << i;
        EXPECT_EQ(polygon.m_Normals[i], normals[i]) << i;
    }
    EXPECT_EQ(polygon.m_Centroid, b2Vector2(0.0f, 0.0f));
}

// The corners go through Set, so they are stored in hull order from (halfWidth, -halfHeight), not
// as listed here. The skin stays at the tuned default.
b2PolygonShape MakeBox(float halfWidth, float halfHeight)
{
    const b2Vector2 points[4] = {
        {-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    b2PolygonShape box;
    box.Set(points, 4);
    return box;
}

// p2 gives direction and scale: a hit's fraction is a share of the distance from p1 to p2, so from
// (-3, 0) to (3, 0) a fraction of 1/3 means x = -1.
b2RayInput Ray(b2Vector2 p1, b2Vector2 p2, float maxFraction = 1.0f)
{
    b2RayInput input;
    input.p1 = p1;
    input.p2 = p2;
    input.maxFraction = maxFraction;
    return input;
}

const b2Pose kIdentity;
} // namespace

// Set falls back to a default shape when fewer than three distinct points remain, by count or by
// welding.
TEST(b2PolygonShape, TooFewDistinctPointsGiveTheUnitBox)
{
    const b2Vector2 two[2] = {{0.0f, 0.0f}, {5.0f, 5.0f}};
    // Three points within 0.0025 of each other weld into one.
    const b2Vector2 clustered[3] = {{2.0f, 2.0f}, {2.002f, 2.0f}, {2.0f, 2.0015f}};
    // The deduction for std::pair turns both arrays into pointers, so pairs built from arrays of
    // two and three points share one type and fit one list.
    for (const auto& [points, count] : {std::pair{two, 2}, std::pair{clustered, 3}})
    {
        b2PolygonShape polygon;
        polygon.m_Radius = 0.3f;
        polygon.Set(points, count);
        ExpectUnitBox(polygon);
        EXPECT_EQ(polygon.m_Radius, 0.3f); // Set keeps the radius
    }
}

TEST(b2PolygonShape, OnlyTheFirstEightPointsCount)
{
    // The first eight lie on a small octagon; the last four would widen the hull far beyond it.
    b2Vector2 points[12];
    for (int i = 0; i < 8; ++i)
    {
        const b2Rotation q(static_cast<float>(i) * 0.25f * b2_pi);
        points[i] = {q.c, q.s};
    }
    points[8] = {10.0f, 10.0f};
    points[9] = {-10.0f, 10.0f};
    points[10] = {-10.0f, -10.0f};
    points[11] = {10.0f, -10.0f};
    b2PolygonShape polygon;
    polygon.Set(points, 12);
    ASSERT_EQ(polygon.m_Count, 8);
    // A corner taken from the last four points would have a squared length of 200.
    for (int i = 0; i < 8; ++i)
        EXPECT_LE(polygon.m_Vertices[i].LengthSquared(), 1.0001f) << i;
    EXPECT_NEAR(polygon.m_Centroid.x, 0.0f, 1e-6f);
    EXPECT_NEAR(polygon.m_Centroid.y, 0.0f, 1e-6f);
}

TEST(b2PolygonShape, HullIsCounterClockwiseFromTheRightmostPoint)
{
    // Scrambled square with an interior point and a point in the middle of a side.
    const b2Vector2 points[6] = {{0.0f, 2.0f}, {1.0f, 1.0f}, {2.0f, 0.0f}, {0.0f, 0.0f}, {2.0f, 2.0f}, {2.0f, 1.0f}};
    // Six points go in: the hull drops (1, 1), which lies inside, and (2, 1), which lies on the
    // right side.
    b2PolygonShape polygon;
    polygon.Set(points, 6);
    ASSERT_EQ(polygon.m_Count, 4);
    EXPECT_EQ(polygon.m_Vertices[0], b2Vector2(2.0f, 0.0f)); // the lower of the rightmost points
    EXPECT_EQ(polygon.m_Vertices[1], b2Vector2(2.0f, 2.0f)); // the farther of two collinear candidates
    EXPECT_EQ(polygon.m_Vertices[2], b2Vector2(0.0f, 2.0f));
    EXPECT_EQ(polygon.m_Vertices[3], b2Vector2(0.0f, 0.0f));
    // Normal i belongs to the edge from vertex i to the next: edge 0 climbs from (2, 0) to (2, 2)
    // and faces +x, edge 3 runs back along the bottom and faces -y.
    EXPECT_EQ(polygon.m_Normals[0], b2Vector2(1.0f, 0.0f));
    EXPECT_EQ(polygon.m_Normals[3], b2Vector2(0.0f, -1.0f));
    EXPECT_EQ(polygon.m_Centroid, b2Vector2(1.0f, 1.0f));
}

TEST(b2PolygonShape, CollinearPointsGiveASegmentThroughTheExtremes)
{
    const b2Vector2 points[4] = {{1.0f, 1.0f}, {3.0f, 3.0f}, {0.0f, 0.0f}, {2.0f, 2.0f}};
    b2PolygonShape polygon;
    polygon.Set(points, 4);
    ASSERT_EQ(polygon.m_Count, 2);
    EXPECT_EQ(polygon.m_Vertices[0], b2Vector2(3.0f, 3.0f));
    EXPECT_EQ(polygon.m_Vertices[1], b2Vector2(0.0f, 0.0f));
    // Edge 0 runs from (3, 3) to (0, 0) and edge 1 straight back, so their normals are opposite.
    EXPECT_NEAR(polygon.m_Normals[0].x, -polygon.m_Normals[1].x, 1e-7f);
    // No area: the centre is the vertices' average, not 0 / 0, and the mass is zero but finite.
    EXPECT_EQ(polygon.m_Centroid, b2Vector2(1.5f, 1.5f));
    b2MassProperties mass;
    polygon.ComputeMass(&mass, 2.0f);
    EXPECT_EQ(mass.area, 0.0f);
    EXPECT_EQ(mass.mass, 0.0f);
    EXPECT_EQ(mass.center, b2Vector2(1.5f, 1.5f));
    EXPECT_TRUE(std::isfinite(mass.I));
}

TEST(b2PolygonShape, MassOfAnLShape)
{
    // An L of three unit squares: (0,0)–(2,1) plus (0,1)–(1,2). It is not convex, so the mass is taken of the
    // vertices as given, the way a set-up polygon holds them.
    b2PolygonShape l;
    const b2Vector2 vertices[6] = {{0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 2.0f}, {0.0f, 2.0f}};
    // Filled in directly because Set would build the convex hull, dropping the inner corner (1, 1)
    // and giving an area of 3.5.
    l.m_Count = 6;
    for (int i = 0; i < 6; ++i)
        l.m_Vertices[i] = vertices[i];
    b2MassProperties mass;
    l.ComputeMass(&mass, 2.0f);
    EXPECT_NEAR(mass.area, 3.0f, 1e-5f);
    EXPECT_NEAR(mass.mass, 6.0f, 1e-5f);
    // Mean of the squares' centres: (0.5 + 1.5 + 0.5) / 3 = 5/6, and the same for y.
    EXPECT_NEAR(mass.center.x, 5.0f / 6.0f, 1e-5f);
    EXPECT_NEAR(mass.center.y, 5.0f / 6.0f, 1e-5f);
    // About the origin: each unit square of mass 2 gives 2·(1/6 + |its centre|²).
    const float expectedI = 2.0f * (3.0f / 6.0f + (0.25f + 0.25f) + (2.25f + 0.25f) + (0.25f + 2.25f));
    EXPECT_NEAR(mass.I, expectedI, 1e-4f);
}

TEST(b2PolygonShape, BoxMassFarFromTheOrigin)
{
    const b2Vector2 points[4] = {{1000.0f, 1000.0f}, {1002.0f, 1000.0f}, {1002.0f, 1001.0f}, {1000.0f, 1001.0f}};
    b2PolygonShape box;
    box.Set(points, 4);
    b2MassProperties mass;
    box.ComputeMass(&mass, 1.0f);
    EXPECT_NEAR(mass.area, 2.0f, 1e-4f);
    EXPECT_NEAR(mass.center.x, 1001.0f, 1e-3f);
    EXPECT_NEAR(mass.center.y, 1000.5f, 1e-3f);
    // The box's own inertia survives beside the large parallel-axis term.
    const float own = 2.0f * (4.0f + 1.0f) / 12.0f;
    // Taking the parallel-axis term off leaves about 0.83 out of some 4 006 003. Floats of that
    // size lie 0.25 apart, so a much tighter tolerance would fail on rounding alone.
    EXPECT_NEAR(mass.I - mass.mass * mass.center.LengthSquared(), own, 0.2f);
}

TEST(b2PolygonShape, PointsOnTheBoundaryAreInside)
{
    const b2PolygonShape box = MakeBox(1.0f, 1.0f);
    // A quarter turn maps this square onto itself, so it covers x from 4 to 6 and y from -1 to 1,
    // and (6, 1) is its corner.
    const b2Pose pose({5.0f, 0.0f}, 0.5f * b2_pi);
    EXPECT_TRUE(box.TestPoint(pose, {5.0f, 0.0f}));
    EXPECT_TRUE(box.TestPoint(pose, {6.0f, 1.0f}));
    EXPECT_FALSE(box.TestPoint(pose, {6.01f, 0.0f}));
}

TEST(b2PolygonShape, ThinRayCasts)
{
    const b2PolygonShape box = MakeBox(1.0f, 1.0f);
    // Worked fractions: from the left the face at x = -1 is 2 along a ray of 6, giving 1/3, which
    // also makes a maxFraction of 0.3 fall short; from above the face is 4 along a ray of 10.
    struct Case
    {
        const char* name;
        b2RayInput input;
        bool hit;
        float fraction;
        b2Vector2 normal;
    };
    const Case cases[] = {
        {"from the left", Ray({-3.0f, 0.0f}, {3.0f, 0.0f}), true, 1.0f / 3.0f, {-1.0f, 0.0f}},
        {"from above", Ray({0.5f, 5.0f}, {0.5f, -5.0f}), true, 0.4f, {0.0f, 1.0f}},
        {"short of the box", Ray({-3.0f, 0.0f}, {3.0f, 0.0f}, 0.3f), false, 0.0f, {}},
        {"from inside", Ray({0.0f, 0.0f}, {3.0f, 0.0f}), false, 0.0f, {}},
        {"parallel outside a face", Ray({-3.0f, 1.5f}, {3.0f, 1.5f}), false, 0.0f, {}},
        {"parallel inside the slab", Ray({-3.0f, 0.5f}, {3.0f, 0.5f}), true, 1.0f / 3.0f, {-1.0f, 0.0f}},
        {"pointing away", Ray({-3.0f, 0.0f}, {-6.0f, 0.0f}), false, 0.0f, {}},
    };
    for (const Case& c : cases)
    {
        b2RayHit hit;
        ASSERT_EQ(box.RayCast(&hit, c.input, kIdentity, 0), c.hit) << c.name;
        // For a miss the fraction and normal in the table carry no meaning, so they are not
        // compared.
        if (!c.hit)
            continue;
        EXPECT_NEAR(hit.fraction, c.fraction, 1e-6f) << c.name;
        EXPECT_NEAR(hit.normal.x, c.normal.x, 1e-6f) << c.name;
        EXPECT_NEAR(hit.normal.y, c.normal.y, 1e-6f) << c.name;
    }
}

TEST(b2PolygonShape, RoundedPolygonCastsItsFacesAsCapsules)
{
    b2PolygonShape box = MakeBox(1.0f, 1.0f);
    box.m_Radius = 0.05f; // cast with a radius of 0.04 around each face
    b2RayHit hit;
    ASSERT_TRUE(box.RayCast(&hit, Ray({-3.0f, 0.0f}, {3.0f, 0.0f}), kIdentity, 0));
    // The face moves out to x = -1.04, so 1.96 of the ray's 6 is travelled.
    EXPECT_NEAR(hit.fraction, (3.0f - 1.04f) / 6.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
    // Past a corner the rounding is a circle of 0.04 about it.
    const float d = 1.0f + 0.04f * 0.70710678f;
    ASSERT_TRUE(box.RayCast(&hit, Ray({-3.0f, -3.0f}, {0.0f, 0.0f}), kIdentity, 0));
    // The diagonal ray meets the corner's circle at (-d, -d) with d about 1.028, so the fraction
    // is about 0.657.
    EXPECT_NEAR(hit.fraction, (3.0f - d) / 3.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -0.70710678f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, -0.70710678f, 1e-3f);

    // From inside, the core or its rounding, the far faces' capsules are not hit from within.
    EXPECT_FALSE(box.RayCast(&hit, Ray({0.0f, 0.0f}, {3.0f, 0.0f}), kIdentity, 0));
    // x = 1.03 is beyond the core but within the 0.04 rounding, so this start counts as inside;
    // the start at 1.05 further down is 0.01 outside and hits.
    EXPECT_FALSE(box.RayCast(&hit, Ray({1.03f, 0.2f}, {-3.0f, 0.2f}), kIdentity, 0));
    // (1.02, 1.02) is 0.028 from the corner (1, 1), still under 0.04.
    EXPECT_FALSE(box.RayCast(&hit, Ray({1.02f, 1.02f}, {-3.0f, -3.0f}), kIdentity, 0));
    ASSERT_TRUE(box.RayCast(&hit, Ray({1.05f, 0.2f}, {-3.0f, 0.2f}), kIdentity, 0));
    EXPECT_NEAR(hit.fraction, 0.01f / 4.05f, 1e-5f);
}

TEST(b2CircleShape, RayCastsAndPoints)
{
    b2CircleShape circle;
    circle.m_Radius = 1.0f;
    circle.m_P = {1.0f, 0.0f};
    const b2Pose pose({2.0f, 0.0f}, 0.0f); // centre at (3, 0)

    b2RayHit hit;
    ASSERT_TRUE(circle.RayCast(&hit, Ray({0.0f, 0.0f}, {4.0f, 0.0f}), pose, 0));
    // The circle spans x from 2 to 4, so the ray of length 4 enters halfway.
    EXPECT_NEAR(hit.fraction, 0.5f, 1e-6f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-6f);
    EXPECT_FALSE(circle.RayCast(&hit, Ray({3.0f, 0.0f}, {9.0f, 0.0f}), pose, 0)); // from inside
    EXPECT_FALSE(circle.RayCast(&hit, Ray({0.0f, 0.0f}, {4.0f, 0.0f}, 0.49f), pose, 0));
    EXPECT_FALSE(circle.RayCast(&hit, Ray({0.0f, 0.0f}, {0.0f, 0.0f}), pose, 0)); // zero length
    EXPECT_FALSE(circle.RayCast(&hit, Ray({0.0f, 1.5f}, {6.0f, 1.5f}), pose, 0));

    EXPECT_TRUE(circle.TestPoint(pose, {4.0f, 0.0f}));
    EXPECT_FALSE(circle.TestPoint(pose, {4.001f, 0.0f}));

    b2Bounds box;
    circle.ComputeAABB(&box, pose, 0);
    EXPECT_EQ(box.lowerBound, b2Vector2(2.0f, -1.0f));
    EXPECT_EQ(box.upperBound, b2Vector2(4.0f, 1.0f));

    b2MassProperties mass;
    circle.ComputeMass(&mass, 2.0f);
    EXPECT_FLOAT_EQ(mass.area, b2_pi);
    EXPECT_FLOAT_EQ(mass.mass, 2.0f * b2_pi);
    // About the body origin, not the centre: r²/2 = 0.5 for the disc itself plus 1 for the
    // centre's squared distance, times the mass. The pose plays no part.
    EXPECT_FLOAT_EQ(mass.I, 2.0f * b2_pi * (0.5f + 1.0f));
}

TEST(b2CircleShape, ZeroRadiusCircleIsAPoint)
{
    b2CircleShape point;
    EXPECT_EQ(point.m_Radius, 0.0f);
    b2RayHit hit;
    EXPECT_FALSE(point.RayCast(&hit, Ray({-1.0f, 0.5f}, {1.0f, 0.5f}), kIdentity, 0));
    EXPECT_TRUE(point.TestPoint(kIdentity, {0.0f, 0.0f}));
    b2MassProperties mass;
    point.ComputeMass(&mass, 1.0f);
    EXPECT_EQ(mass.mass, 0.0f);
    EXPECT_EQ(mass.I, 0.0f);
}

TEST(b2EdgeShape, RayHitsFromEitherSideWithTheNormalFacingTheStart)
{
    b2EdgeShape edge;
    edge.m_Vertex1 = {-1.0f, 0.0f};
    edge.m_Vertex2 = {1.0f, 0.0f};
    // Lifts the edge to y = 1, halfway along both vertical rays between 3 and -1.
    const b2Pose pose({0.0f, 1.0f}, 0.0f);
    b2RayHit hit;
    ASSERT_TRUE(edge.RayCast(&hit, Ray({0.0f, 3.0f}, {0.0f, -1.0f}), pose, 0));
    EXPECT_NEAR(hit.fraction, 0.5f, 1e-6f);
    EXPECT_EQ(hit.normal, b2Vector2(0.0f, 1.0f));
    ASSERT_TRUE(edge.RayCast(&hit, Ray({0.5f, -1.0f}, {0.5f, 3.0f}), pose, 0));
    EXPECT_NEAR(hit.fraction, 0.5f, 1e-6f);
    EXPECT_EQ(hit.normal, b2Vector2(0.0f, -1.0f));
    EXPECT_FALSE(edge.RayCast(&hit, Ray({2.0f, 3.0f}, {2.0f, -1.0f}), pose, 0)); // past the end
    EXPECT_FALSE(edge.RayCast(&hit, Ray({-3.0f, 1.0f}, {3.0f, 1.0f}), pose, 0)); // along it

    b2EdgeShape point; // a zero-length edge is never hit
    EXPECT_FALSE(point.RayCast(&hit, Ray({0.0f, 3.0f}, {0.0f, -3.0f}), kIdentity, 0));
    // An edge has no interior, so even a point lying on it is not contained.
    EXPECT_FALSE(edge.TestPoint(pose, {0.0f, 1.0f}));

    b2MassProperties mass;
    edge.ComputeMass(&mass, 5.0f);
    EXPECT_EQ(mass.mass, 0.0f);
    EXPECT_EQ(mass.area, 0.0f);
    EXPECT_EQ(mass.center, b2Vector2(0.0f, 0.0f));
}

TEST(b2CapsuleShape, RayCastFromOutsideAlongItsAxisAndFromInside)
{
    b2CapsuleShape capsule;
    capsule.m_Vertex1 = {-1.0f, 0.0f};
    capsule.m_Vertex2 = {1.0f, 0.0f};
    capsule.m_Radius = 0.5f;
    const b2Pose pose({0.0f, 0.0f}, 0.5f * b2_pi); // the core runs from (0, -1) to (0, 1)
    b2RayHit hit;

    // From the side: the flat face at x = -0.5.
    ASSERT_TRUE(capsule.RayCast(&hit, Ray({-2.0f, 0.3f}, {2.0f, 0.3f}), pose, 0));
    EXPECT_NEAR(hit.fraction, 1.5f / 4.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 0.0f, 1e-5f);

    // Along its axis from above: the nearer cap, at y = 1.5.
    ASSERT_TRUE(capsule.RayCast(&hit, Ray({0.0f, 4.0f}, {0.0f, -4.0f}), pose, 0));
    EXPECT_NEAR(hit.fraction, 2.5f / 8.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, 0.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);

    // Beside the end, missing the flat side: the cap's circle.
    ASSERT_TRUE(capsule.RayCast(&hit, Ray({-2.0f, 1.3f}, {2.0f, 1.3f}), pose, 0));
    // At y = 1.3 the ray passes 0.3 above the cap's centre (0, 1), where the circle's half-width
    // is √(0.25 - 0.09) = 0.4; it enters at x = -0.4.
    EXPECT_NEAR(hit.fraction, (2.0f - 0.4f) / 4.0f, 1e-5f);

    EXPECT_FALSE(capsule.RayCast(&hit, Ray({0.0f, 0.2f}, {4.0f, 0.2f}), pose, 0));  // from inside
    // Starts past the core's end at y = 1 but below the cap's top at 1.5.
    EXPECT_FALSE(capsule.RayCast(&hit, Ray({0.0f, 1.45f}, {0.0f, 4.0f}), pose, 0)); // inside the cap
    // The face is hit at 0.375, beyond this ray's 0.3.
    EXPECT_FALSE(capsule.RayCast(&hit, Ray({-2.0f, 0.3f}, {2.0f, 0.3f}, 0.3f), pose, 0));
    EXPECT_FALSE(capsule.RayCast(&hit, Ray({-2.0f, 3.0f}, {2.0f, 3.0f}), pose, 0));
}

TEST(b2CapsuleShape, MassOfRadiusOneLengthTwo)
{
    b2CapsuleShape capsule;
    capsule.m_Vertex1 = {0.0f, 0.0f};
    capsule.m_Vertex2 = {2.0f, 0.0f};
    capsule.m_Radius = 1.0f;
    b2MassProperties mass;
    capsule.ComputeMass(&mass, 1.0f);
    // A 2 × 2 middle gives 4 and the two half-discs of radius 1 make π.
    EXPECT_FLOAT_EQ(mass.area, 4.0f + b2_pi);
    EXPECT_FLOAT_EQ(mass.mass, 4.0f + b2_pi);
    EXPECT_EQ(mass.center, b2Vector2(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(mass.I, 4.0f * 5.0f / 12.0f + b2_pi * (1.0f + 0.5f) + (4.0f + b2_pi) * 1.0f);

    EXPECT_TRUE(capsule.TestPoint(kIdentity, {3.0f, 0.0f}));
    EXPECT_TRUE(capsule.TestPoint(kIdentity, {1.0f, 1.0f}));
    // √(1 + 0.01) ≈ 1.005 from the cap's centre (2, 0), just over the radius.
    EXPECT_FALSE(capsule.TestPoint(kIdentity, {3.0f, 0.1f}));
}

TEST(b2Shape, NewShapesTakeTheTunedSkinAndCloneWhole)
{
    b2Tuning previous = b2GetTuning();
    b2Tuning tuning = previous;
    tuning.polygonRadius = 0.03f;
    b2SetTuning(tuning);
    b2PolygonShape polygon;
    b2EdgeShape edge;
    b2CapsuleShape capsule;
    b2CircleShape circle;
    // Restored before the checks, so a failing ASSERT further down cannot leave the changed skin
    // to later tests; the four shapes have already read theirs.
    b2SetTuning(previous);
    EXPECT_EQ(polygon.m_Radius, 0.03f);
    EXPECT_EQ(edge.m_Radius, 0.03f);
    EXPECT_EQ(capsule.m_Radius, 0.03f);
    // Circles ignore the skin setting, since their radius is their size.
    EXPECT_EQ(circle.m_Radius, 0.0f);

    b2PoolAllocator pool;
    const b2PolygonShape box = MakeBox(2.0f, 0.5f);
    b2Shape* clone = box.Clone(&pool);
    ASSERT_EQ(clone->m_Type, b2_polygonShape);
    const auto* copy = static_cast<const b2PolygonShape*>(clone);
    EXPECT_EQ(copy->m_Count, 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(copy->m_Vertices[i], box.m_Vertices[i]);
        EXPECT_EQ(copy->m_Normals[i], box.m_Normals[i]);
    }
    EXPECT_EQ(copy->m_Radius, box.m_Radius);
    EXPECT_EQ(copy->GetChildCount(), 1);
    // The clone lives in a pool block, so delete must not be used: the destructor is called by
    // hand and the block returned with the size of its real class, not of b2Shape.
    clone->~b2Shape();
    pool.Free(clone, sizeof(b2PolygonShape));
}

TEST(b2Shape, BoxesOfRotatedShapesGrowByTheRadius)
{
    b2PolygonShape box = MakeBox(1.0f, 0.5f);
    box.m_Radius = 0.1f;
    b2Bounds bounds;
    box.ComputeAABB(&bounds, b2Pose({1.0f, 1.0f}, 0.5f * b2_pi), 0);
    // The quarter turn swaps the half sizes to 0.5 by 1; around (1, 1) with 0.1 of skin, x runs
    // from 0.4 to 1.6 and y from -0.1 to 2.1.
    EXPECT_NEAR(bounds.lowerBound.x, 0.4f, 1e-6f);
    EXPECT_NEAR(bounds.lowerBound.y, -0.1f, 1e-6f);
    EXPECT_NEAR(bounds.upperBound.x, 1.6f, 1e-6f);
    EXPECT_NEAR(bounds.upperBound.y, 2.1f, 1e-6f);
}

TEST(b2ChainShape, ChildEdgesTakeTheirNeighbours)
{
    const b2Vector2 vertices[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 1.0f}, {3.0f, 1.0f}};
    b2ChainShape chain;
    chain.vertices = vertices;
    chain.count = 4;
    chain.radius = 0.02f;
    chain.prevVertex = {-1.0f, -1.0f};
    chain.hasPrevVertex = true;
    chain.nextVertex = {4.0f, 2.0f};
    chain.hasNextVertex = false;

    // Four vertices make three edges, child i joining vertices i and i + 1. The first child has
    // nothing before it in the array, so its outer neighbour is the chain's prevVertex.
    b2EdgeShape first;
    chain.GetChildEdge(&first, 0);
    EXPECT_EQ(first.m_Radius, 0.02f);
    EXPECT_EQ(first.m_Vertex1, vertices[0]);
    EXPECT_EQ(first.m_Vertex2, vertices[1]);
    EXPECT_EQ(first.m_Vertex0, chain.prevVertex);
    EXPECT_TRUE(first.m_HasVertex0);
    EXPECT_EQ(first.m_Vertex3, vertices[2]);
    EXPECT_TRUE(first.m_HasVertex3);

    b2EdgeShape last;
    chain.GetChildEdge(&last, 2);
    EXPECT_EQ(last.m_Vertex0, vertices[1]);
    EXPECT_TRUE(last.m_HasVertex0);
    // The position is copied even though the chain has no next vertex; the flag beside it says
    // whether to use it.
    EXPECT_EQ(last.m_Vertex3, chain.nextVertex);
    EXPECT_FALSE(last.m_HasVertex3);
}

TEST(b2Segment, ClosestPointAndRaySegmentTest)
{
    EXPECT_EQ(b2ClosestPointOnSegment({5.0f, 5.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}), b2Vector2(1.0f, 1.0f));
    // Here t = 1/4, inside the segment; the point on the next line projects to t = -2 and is
    // clamped to the start.
    EXPECT_EQ(b2ClosestPointOnSegment({0.5f, 3.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}), b2Vector2(0.5f, 0.0f));
    EXPECT_EQ(b2ClosestPointOnSegment({-4.0f, 3.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}), b2Vector2(0.0f, 0.0f));

    // Segment (2,0)→(0,0) faces +y: its front normal is ((b − a).y, −(b − a).x) = (0, 2).
    b2RayHit hit;
    ASSERT_TRUE(b2RaySegmentTest(&hit, Ray({1.0f, 2.0f}, {1.0f, -2.0f}), {2.0f, 0.0f}, {0.0f, 0.0f}));
    // The scaled t is 4 and denom is 8, so the fraction is 4/8.
    EXPECT_NEAR(hit.fraction, 0.5f, 1e-6f);
    EXPECT_EQ(hit.normal, b2Vector2(0.0f, 1.0f));
    EXPECT_FALSE(b2RaySegmentTest(&hit, Ray({1.0f, -2.0f}, {1.0f, 2.0f}), {2.0f, 0.0f}, {0.0f, 0.0f})); // back
    // mu comes to -4 against a denom of 8, half a length before the segment's start and far beyond
    // the slack.
    EXPECT_FALSE(b2RaySegmentTest(&hit, Ray({3.0f, 2.0f}, {3.0f, -2.0f}), {2.0f, 0.0f}, {0.0f, 0.0f})); // off end
}

TEST(b2CapsuleShape, AZeroLengthCapsuleIsACircle)
{
    b2CapsuleShape capsule;
    capsule.m_Vertex1 = {1.0f, 1.0f};
    capsule.m_Vertex2 = {1.0f, 1.0f};
    capsule.m_Radius = 0.5f;
    b2RayHit hit;
    ASSERT_TRUE(capsule.RayCast(&hit, Ray({-1.0f, 1.0f}, {3.0f, 1.0f}), kIdentity, 0));
    EXPECT_NEAR(hit.fraction, 1.5f / 4.0f, 1e-6f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-6f);
    EXPECT_TRUE(capsule.TestPoint(kIdentity, {1.5f, 1.0f}));
    b2MassProperties mass;
    capsule.ComputeMass(&mass, 1.0f);
    EXPECT_FLOAT_EQ(mass.area, b2_pi * 0.25f);
    EXPECT_EQ(mass.center, b2Vector2(1.0f, 1.0f));

    b2PolygonShape segment;
    // Unlike with Set, coinciding points do not give the unit box: both vertices are kept.
    segment.SetAsSegment({2.0f, 2.0f}, {2.0f, 2.0f});
    EXPECT_EQ(segment.m_Count, 2);
    EXPECT_EQ(segment.m_Normals[0], b2Vector2(0.0f, 0.0f)); // too short to normalise: left as is
    EXPECT_EQ(segment.m_Centroid, b2Vector2(2.0f, 2.0f));
}

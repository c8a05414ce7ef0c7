/*
 * Runs polygons, circles, edges, the distance and time of impact routines and the bounds tree on
 * flat, pointlike, NaN and infinite input. Small helpers build the recurring polygons and wrap a
 * distance query. Many expected values follow from simple geometry and come in pairs, one just
 * inside the touching limit and one just outside. Where no single answer makes sense, the tests
 * ask just for finite results or a bounded amount of work.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <vector>

#include "Runtime/Physics2D/Solver/b2BoundsTree.h"
#include "Runtime/Physics2D/Solver/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/b2Collision.h"
#include "Runtime/Physics2D/Solver/b2Distance.h"
#include "Runtime/Physics2D/Solver/b2EdgeShape.h"
#include "Runtime/Physics2D/Solver/b2PolygonShape.h"
#include "Runtime/Physics2D/Solver/b2TimeOfImpact.h"
#include "Runtime/Physics2D/Solver/b2Tuning.h"

// Shapes and inputs at the edge of what makes sense: no area, no length, no radius, and values that are
// not numbers at all. None may hang, crash or report a contact that is not there.
namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Takes half extents, so 0.5 and 0.5 give a unit square around the origin. The corners go through
// Set like any other points.
b2PolygonShape DegenerateBox(float halfWidth, float halfHeight)
{
    const b2Vector2 points[4] = {
        {-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    b2PolygonShape box;
    box.Set(points, 4);
    return box;
}

// The four points lie on y = 0 in no sorted order. The hull has to shrink to the two extremes, x =
// −1 and x = 2, and drop 0.5 and −0.25; the tests below count on those ends.
b2PolygonShape CollinearPolygon()
{
    const b2Vector2 points[4] = {{-1.0f, 0.0f}, {0.5f, 0.0f}, {2.0f, 0.0f}, {-0.25f, 0.0f}};
    b2PolygonShape segment;
    segment.Set(points, 4);
    return segment;
}

b2GjkOutput DistanceOf(const b2ConvexProxy& a, const b2Pose& xfA, const b2ConvexProxy& b, const b2Pose& xfB,
                       bool useRadii)
{
    b2GjkInput input;
    input.proxyA = a;
    input.proxyB = b;
    input.transformA = xfA;
    input.transformB = xfB;
    input.useRadii = useRadii;
    // The cache lives for one call, so no case gets a head start from the simplex of another.
    b2GjkCache cache;
    b2GjkOutput output;
    b2ShapeDistance(&output, &cache, input);
    return output;
}

bool IsFinite(const b2Vector2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}
} // namespace

TEST(b2DegenerateInput, DuplicatePointsBeyondTheEighthDoNotCount)
{
    // Eight copies of one point, then a proper triangle that Set must not look at.
    std::vector<b2Vector2> points(8, b2Vector2(3.0f, 4.0f));
    points.push_back({0.0f, 0.0f});
    points.push_back({1.0f, 0.0f});
    points.push_back({0.0f, 1.0f});
    b2PolygonShape polygon;
    polygon.Set(points.data(), static_cast<int32_t>(points.size()));
    // Eleven points go in, but the first eight are all (3, 4) and merge into one, too few for a
    // hull. Set then falls back to the box from (−1, −1) to (1, 1). Had it read the triangle
    // behind them, the count would differ.
    ASSERT_EQ(polygon.m_Count, 4);
    EXPECT_EQ(polygon.m_Vertices[0], b2Vector2(-1.0f, -1.0f));
    EXPECT_EQ(polygon.m_Vertices[2], b2Vector2(1.0f, 1.0f));
}

TEST(b2DegenerateInput, ASegmentPolygonRayCastOnlyHitsTheSegment)
{
    const b2PolygonShape segment = CollinearPolygon();
    ASSERT_EQ(segment.m_Count, 2);
    const b2Pose identity({0.0f, 0.0f}, 0.0f);

    struct Case
    {
        const char* name;
        b2Vector2 p1;
        b2Vector2 p2;
        bool hits;
        float fraction;
    };
    // The vertical hits start as far above or below y = 0 as they end on the other side, hence the
    // fraction 0.5. The misses at x = 5 and x = −3 cross the infinite line outside −1 to 2, which
    // a plain line test would report as hits. The last ray runs parallel, one unit above.
    const Case cases[] = {
        {"down through the middle", {0.5f, 1.0f}, {0.5f, -1.0f}, true, 0.5f},
        {"up through the middle", {0.5f, -2.0f}, {0.5f, 2.0f}, true, 0.5f},
        {"across the line beyond the right end", {5.0f, 1.0f}, {5.0f, -1.0f}, false, 0.0f},
        {"across the line beyond the left end", {-3.0f, -1.0f}, {-3.0f, 1.0f}, false, 0.0f},
        {"along the line toward it", {-5.0f, 1.0f}, {5.0f, 1.0f}, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        b2RayInput input;
        input.p1 = c.p1;
        input.p2 = c.p2;
        input.maxFraction = 1.0f;
        b2RayHit hit;
        const bool hits = segment.RayCast(&hit, input, identity, 0);
        EXPECT_EQ(hits, c.hits) << c.name;
        // The hit is looked at only if one was expected and reported; after a miss its content
        // means nothing.
        if (hits && c.hits)
        {
            EXPECT_NEAR(hit.fraction, c.fraction, 1e-6f) << c.name;
            // The normal faces the ray's start.
            EXPECT_LT(b2Dot(hit.normal, c.p2 - c.p1), 0.0f) << c.name;
        }
    }
}

TEST(b2DegenerateInput, ARoundedSegmentPolygonIsHitAlongItsLine)
{
    // The segment runs from x = −1 to 2 with a rounding of 0.04 beyond the skin.
    b2PolygonShape segment = CollinearPolygon();
    segment.m_Radius = b2GetTuning().polygonRadius + 0.04f;
    const b2Pose identity({0.0f, 0.0f}, 0.0f);
    b2RayInput input;
    input.p1 = {5.0f, 0.0f};
    input.p2 = {-5.0f, 0.0f};
    b2RayHit hit;
    ASSERT_TRUE(segment.RayCast(&hit, input, identity, 0));
    // The cast counts just the part of the radius beyond the skin, so the rounded end lies at x =
    // 2.04. From x = 5 that is 2.96 of the ray's 10 units, a fraction of 0.296.
    EXPECT_NEAR(hit.fraction, (5.0f - 2.04f) / 10.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.x, 1.0f, 1e-5f);
    input.p1 = {0.5f, 0.02f}; // inside the rounding
    EXPECT_FALSE(segment.RayCast(&hit, input, identity, 0));
}

TEST(b2DegenerateInput, ASegmentPolygonMeetsABoxOnlyWhereItReaches)
{
    const b2PolygonShape segment = CollinearPolygon();
    const b2PolygonShape box = DegenerateBox(0.5f, 0.5f);
    const b2Pose identity({0.0f, 0.0f}, 0.0f);

    b2ConvexProxy proxyA;
    proxyA.Set(&segment, 0);
    b2ConvexProxy proxyB;
    proxyB.Set(&box, 0);
    // The box sits 2 past the segment's right end (x = 2), on its line.
    const b2GjkOutput apart = DistanceOf(proxyA, identity, proxyB, b2Pose({4.5f, 0.0f}, 0.0f), false);
    EXPECT_NEAR(apart.distance, 2.0f, 1e-5f);
    // The segment passes through the turned box. A simplex that encloses the origin yields one
    // shared witness point, so the distance can be compared with zero exactly.
    const b2GjkOutput across = DistanceOf(proxyA, identity, proxyB, b2Pose({0.0f, 0.0f}, 0.3f), false);
    EXPECT_EQ(across.distance, 0.0f);

    b2ContactManifold manifold;
    b2PolygonVsPolygon(&manifold, segment, identity, box, b2Pose({4.5f, 0.0f}, 0.0f));
    EXPECT_EQ(manifold.pointCount, 0);
    // The box's bottom lies at 0.49 − 0.5 = −0.01, so the segment reaches 0.01 into it. Contact
    // points must exist and be finite although the segment has no area.
    b2PolygonVsPolygon(&manifold, segment, identity, box, b2Pose({0.0f, 0.49f}, 0.0f));
    ASSERT_GT(manifold.pointCount, 0);
    for (int32_t i = 0; i < manifold.pointCount; ++i)
        EXPECT_TRUE(IsFinite(manifold.points[i].localPoint));

    b2MassProperties mass;
    // No area means no mass, and the centre must not come from a division by that zero area.
    segment.ComputeMass(&mass, 2.0f);
    EXPECT_EQ(mass.area, 0.0f);
    EXPECT_EQ(mass.mass, 0.0f);
    EXPECT_TRUE(IsFinite(mass.center));
    EXPECT_TRUE(std::isfinite(mass.I));
}

TEST(b2DegenerateInput, ZeroRadiusCirclesTouchOnlyWhereTheyMeet)
{
    b2CircleShape a;
    b2CircleShape b;
    ASSERT_EQ(a.m_Radius, 0.0f);
    const b2Pose identity({0.0f, 0.0f}, 0.0f);

    b2ContactManifold manifold;
    // Equal centres are the limit case, a distance of 0 against a radius sum of 0, and still count
    // as touching. A shift of 1e-6 is already apart, so there is no hidden tolerance.
    b2CircleVsCircle(&manifold, a, identity, b, identity);
    EXPECT_EQ(manifold.pointCount, 1);
    b2CircleVsCircle(&manifold, a, identity, b, b2Pose({1e-6f, 0.0f}, 0.0f));
    EXPECT_EQ(manifold.pointCount, 0);

    b2ConvexProxy proxyA;
    proxyA.Set(&a, 0);
    b2ConvexProxy proxyB;
    proxyB.Set(&b, 0);
    // Here the distance is zero with radii in use, so there is no direction to normalise; the
    // finite pointA shows that none was attempted.
    const b2GjkOutput same = DistanceOf(proxyA, identity, proxyB, identity, true);
    EXPECT_EQ(same.distance, 0.0f);
    EXPECT_TRUE(IsFinite(same.pointA));
    // The offset forms a 3-4-5 triangle, and zero radii take nothing off it.
    const b2GjkOutput apart = DistanceOf(proxyA, identity, proxyB, b2Pose({3.0f, 4.0f}, 0.0f), true);
    EXPECT_FLOAT_EQ(apart.distance, 5.0f);

    b2RayInput ray;
    ray.p1 = {-1.0f, 0.5f};
    ray.p2 = {1.0f, 0.5f};
    ray.maxFraction = 1.0f;
    b2RayHit hit;
    // The ray passes 0.5 above the centre, which a circle without radius cannot reach.
    EXPECT_FALSE(a.RayCast(&hit, ray, identity, 0));
}

TEST(b2DegenerateInput, AZeroLengthEdgeActsAsAPoint)
{
    b2EdgeShape edge;
    edge.m_Vertex1 = {1.0f, 1.0f};
    edge.m_Vertex2 = {1.0f, 1.0f};
    const b2Pose identity({0.0f, 0.0f}, 0.0f);

    b2RayInput ray;
    ray.p1 = {1.0f, 3.0f};
    ray.p2 = {1.0f, -3.0f};
    ray.maxFraction = 1.0f;
    b2RayHit hit;
    // The ray goes straight through the point and still misses: an edge without length has no side
    // to hit.
    EXPECT_FALSE(edge.RayCast(&hit, ray, identity, 0));

    b2CircleShape circle;
    circle.m_Radius = 0.5f;
    b2ContactManifold manifold;
    // The circle's centre is 0.4 above the point, less than its radius of 0.5. At 1.6 the gap of
    // 0.6 is more than the radius and the edge's skin together.
    b2EdgeVsCircle(&manifold, edge, identity, circle, b2Pose({1.0f, 1.4f}, 0.0f));
    EXPECT_EQ(manifold.pointCount, 1);
    b2EdgeVsCircle(&manifold, edge, identity, circle, b2Pose({1.0f, 1.6f}, 0.0f));
    EXPECT_EQ(manifold.pointCount, 0);

    const b2PolygonShape box = DegenerateBox(0.5f, 0.5f);
    // The box's bottom lies at 0.9, 1.1 and 2.5, against a point at y = 1: a little inside, a
    // little outside and far away. This loop asks only that whatever is reported be finite.
    for (const float y : {1.4f, 1.6f, 3.0f})
    {
        b2EdgeVsPolygon(&manifold, edge, identity, box, b2Pose({1.0f, y}, 0.0f));
        for (int32_t i = 0; i < manifold.pointCount; ++i)
            EXPECT_TRUE(IsFinite(manifold.points[i].localPoint)) << y;
        EXPECT_TRUE(manifold.pointCount == 0 || IsFinite(manifold.localNormal)) << y;
    }
    b2EdgeVsPolygon(&manifold, edge, identity, box, b2Pose({1.0f, 3.0f}, 0.0f));
    EXPECT_EQ(manifold.pointCount, 0);

    // Inside the box the point is pushed out through the nearest face, the box's bottom at 1.3 − 0.5.
    const b2Pose boxPose({1.0f, 1.3f}, 0.0f);
    b2EdgeVsPolygon(&manifold, edge, identity, box, boxPose);
    ASSERT_EQ(manifold.pointCount, 1);
    b2WorldContactManifold world;
    world.Initialize(manifold, identity, edge.m_Radius, boxPose, box.m_Radius);
    EXPECT_NEAR(world.normal.x, 0.0f, 1e-6f);
    EXPECT_NEAR(world.normal.y, 1.0f, 1e-6f);
    // The point at y = 1 is 0.2 above the bottom at 0.8, and both skins add to that depth.
    EXPECT_NEAR(world.separations[0], -(0.2f + edge.m_Radius + box.m_Radius), 1e-5f);
    // The bottom is now at 1.05, and the gap of 0.05 is wider than the two skins.
    b2EdgeVsPolygon(&manifold, edge, identity, box, b2Pose({1.0f, 1.55f}, 0.0f));
    EXPECT_EQ(manifold.pointCount, 0);

    b2ConvexProxy proxyA;
    proxyA.Set(&edge, 0);
    b2ConvexProxy proxyB;
    proxyB.Set(&box, 0);
    const b2GjkOutput distance = DistanceOf(proxyA, identity, proxyB, b2Pose({1.0f, 3.0f}, 0.0f), false);
    // The bottom at 3 − 0.5 = 2.5 is 1.5 above the point. The two equal edge vertices must not
    // upset the search.
    EXPECT_NEAR(distance.distance, 1.5f, 1e-5f);
}

TEST(b2DegenerateInput, DistanceAndTimeOfImpactEndOnValuesThatAreNotNumbers)
{
    const b2PolygonShape box = DegenerateBox(0.5f, 0.5f);
    b2ConvexProxy proxy;
    proxy.Set(&box, 0);
    const b2Pose identity({0.0f, 0.0f}, 0.0f);

    for (const float bad : {kNaN, kInfinity, -kInfinity})
    {
        // The bad value goes into both position and angle. A NaN search direction makes Support
        // keep index 0, since comparisons with NaN are false; that repeats the starting pair and
        // ends the search as no progress.
        const b2GjkOutput output = DistanceOf(proxy, identity, proxy, b2Pose({bad, 0.0f}, bad), true);
        EXPECT_LE(output.iterations, b2_maxDistanceIterations) << bad;

        b2TimeOfImpactQuery query;
        query.proxyA = proxy;
        query.proxyB = proxy;
        query.sweepB.c0 = {3.0f, 0.0f};
        query.sweepB.c = {bad, 0.0f};
        query.sweepB.a = bad;
        b2TimeOfImpactResult result;
        b2ComputeTimeOfImpact(&result, query);
        // No pass can end on a comparison with such values, so every iteration runs out.
        EXPECT_EQ(result.state, b2_toiFailed) << bad;
        EXPECT_EQ(result.t, 0.0f) << bad;
    }
}

TEST(b2DegenerateInput, TheTreeStillFindsFiniteProxiesBesideBrokenOnes)
{
    b2BoundsTree tree;
    // The fixed seed gives the same boxes on every run, so a failing index can be reproduced.
    std::mt19937 random(17);
    std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
    std::vector<b2Bounds> boxes;
    std::vector<int32_t> finiteIds;
    for (int i = 0; i < 300; ++i)
    {
        b2Bounds box;
        box.lowerBound = {coordinate(random), coordinate(random)};
        box.upperBound = box.lowerBound + b2Vector2(1.0f, 1.0f);
        finiteIds.push_back(tree.CreateProxy(box, nullptr));
        boxes.push_back(box);
    }
    const b2Bounds broken[] = {
        {{kNaN, kNaN}, {kNaN, kNaN}},
        {{-kInfinity, -kInfinity}, {kInfinity, kInfinity}},
        {{kNaN, 0.0f}, {1.0f, kInfinity}},
    };
    std::vector<int32_t> brokenIds;
    for (const b2Bounds& box : broken)
        brokenIds.push_back(tree.CreateProxy(box, nullptr));
    // One round moves the three broken proxies to the same broken box. Five rounds go through the
    // boxes in the order 0, 1, 2, 0, 1, and the displacement is partly NaN as well, so the tree is
    // reshaped around bad bounds several times.
    for (int round = 0; round < 5; ++round)
        for (const int32_t id : brokenIds)
            tree.MoveProxy(id, broken[round % 3], {kNaN, 1.0f});

    const b2Bounds query = {{-10.0f, -10.0f}, {10.0f, 10.0f}};
    std::set<int32_t> found;
    tree.Query(
        [&found](int32_t id)
        {
            found.insert(id);
            // Returning true keeps the query going, so found ends up with all the reported
            // proxies.
            return true;
        },
        query);
    for (size_t i = 0; i < finiteIds.size(); ++i)
    {
        // The tree tests its enlarged boxes, not the ones passed in, so the expectation is
        // computed from those. Comparing both ways catches missing finite proxies as well as
        // surplus ones.
        const b2Bounds& fat = tree.GetFatBounds(finiteIds[i]);
        EXPECT_EQ(found.count(finiteIds[i]) == 1, b2TestOverlap(fat, query)) << i;
    }

    int visits = 0;
    b2RayInput ray;
    ray.p1 = {kNaN, 0.0f};
    ray.p2 = {1.0f, kInfinity};
    ray.maxFraction = 1.0f;
    tree.RayCast(
        [&visits](const b2RayInput&, int32_t)
        {
            ++visits;
            // A negative value leaves the ray unclipped and lets the cast go on, which gives the
            // largest number of visits.
            return -1.0f;
        },
        ray);
    // Which proxies a NaN ray meets is left open. The bound only says that the walk ends and does
    // not visit nodes over and over.
    EXPECT_LE(visits, tree.GetNodeCount());

    for (const int32_t id : brokenIds)
        tree.DestroyProxy(id);
    for (const int32_t id : finiteIds)
        tree.DestroyProxy(id);
    // Removing the broken proxies first and then the finite ones must leave an empty tree, with no
    // node lost on the way.
    EXPECT_EQ(tree.GetRoot(), b2_nullNode);
    EXPECT_EQ(tree.GetNodeCount(), 0);
}

TEST(b2DegenerateInput, ACapsuleOfNoLengthCollidesAsACircle)
{
    // A capsule or chain segment whose two ends coincide: its segment polygon has zero normals.
    b2PolygonShape point;
    point.SetAsSegment({0.25f, 0.0f}, {0.25f, 0.0f});
    point.m_Radius = 0.5f;
    b2PolygonShape stick;
    stick.SetAsSegment({-2.0f, 0.0f}, {2.0f, 0.0f});
    stick.m_Radius = 0.5f;
    b2PolygonShape box = DegenerateBox(1.0f, 1.0f);
    // Without its skin the box has its faces at exactly 1, which keeps the separations below
    // simple.
    box.m_Radius = 0.0f;
    const b2Pose identity({0.0f, 0.0f}, 0.0f);

    struct Case
    {
        const char* name;
        const b2PolygonShape* a;
        const b2PolygonShape* b;
        b2Vector2 offsetB; // B's position; A stays at the origin
        int32_t pointCount;
        b2Vector2 normal; // world normal from A to B
        float separation;
    };
    // The point sits at x = 0.25 in its own space, so an offset of −0.25 puts it at x = 0. Over
    // the stick at 0.9 the separation is 0.9 − 0.5 − 0.5 = −0.1. Inside the box at 0.7 it is 0.7 −
    // 1 − 0.5 = −0.8, taken from the nearest face. Swapping A and B flips the normal and keeps the
    // separation.
    const Case cases[] = {
        {"two points, overlapping", &point, &point, {0.9f, 0.0f}, 1, {1.0f, 0.0f}, -0.1f},
        {"two points, apart", &point, &point, {1.1f, 0.0f}, 0, {}, 0.0f},
        {"two points, far apart", &point, &point, {0.0f, 5.0f}, 0, {}, 0.0f},
        {"a point over the stick's middle", &stick, &point, {-0.25f, 0.9f}, 1, {0.0f, 1.0f}, -0.1f},
        {"a point beside the stick", &stick, &point, {-0.25f, 1.1f}, 0, {}, 0.0f},
        {"the stick over a point", &point, &stick, {-0.25f, -0.9f}, 1, {0.0f, -1.0f}, -0.1f},
        {"a point inside a box", &box, &point, {-0.25f, 0.7f}, 1, {0.0f, 1.0f}, -0.8f},
        {"a point above a box", &box, &point, {-0.25f, 1.6f}, 0, {}, 0.0f},
        {"a box around a point", &point, &box, {0.25f, -0.7f}, 1, {0.0f, -1.0f}, -0.8f},
    };
    for (const Case& c : cases)
    {
        const b2Pose xfB(c.offsetB, 0.0f);
        // Both routines have to agree on every case, the boxes included, so one table serves the
        // two.
        for (const bool capsule : {true, false})
        {
            b2ContactManifold manifold;
            if (capsule)
                b2CapsuleVsCapsule(&manifold, *c.a, identity, *c.b, xfB);
            else
                b2PolygonVsPolygon(&manifold, *c.a, identity, *c.b, xfB);
            ASSERT_EQ(manifold.pointCount, c.pointCount) << c.name << (capsule ? " (capsules)" : " (polygons)");
            if (c.pointCount == 0)
                continue;
            b2WorldContactManifold world;
            // The radii are passed in because the separation is measured between the rounded
            // surfaces, not the cores.
            world.Initialize(manifold, identity, c.a->m_Radius, xfB, c.b->m_Radius);
            EXPECT_NEAR(world.normal.x, c.normal.x, 1e-5f) << c.name;
            EXPECT_NEAR(world.normal.y, c.normal.y, 1e-5f) << c.name;
            EXPECT_NEAR(world.separations[0], c.separation, 1e-5f) << c.name;
        }
    }
}

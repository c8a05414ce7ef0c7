/*
 * Poses pairs of shapes by hand, runs one collide function on them and checks the manifold it
 * writes: point count, type, local normal and point, and feature keys. Where depth or direction
 * matters, the manifold goes through World, which turns it into a world normal, points and
 * separations using the same poses and radii. Most tests reuse one manifold for several calls, so
 * they also rely on each call overwriting the previous result. The two random tests have no
 * hand-worked answers and take b2ShapesOverlap as the judge of whether points must exist.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "Runtime/Physics2D/Solver/b2CircleShape.h"
#include "Runtime/Physics2D/Solver/b2Collision.h"
#include "Runtime/Physics2D/Solver/b2Distance.h"
#include "Runtime/Physics2D/Solver/b2EdgeShape.h"
#include "Runtime/Physics2D/Solver/b2PolygonShape.h"

namespace
{
// The corners run counter-clockwise from the lower left. The radius is assigned after Set, so the
// value passed in is the one the box ends up with.
b2PolygonShape CollisionBox(float halfWidth, float halfHeight, float radius = 0.0f)
{
    const b2Vector2 points[4] = {
        {-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
    b2PolygonShape box;
    box.Set(points, 4);
    box.m_Radius = radius;
    return box;
}

b2CircleShape CollisionCircle(float radius, b2Vector2 centre = {})
{
    b2CircleShape circle;
    circle.m_Radius = radius;
    circle.m_P = centre;
    return circle;
}

// The segment polygon a capsule contact builds.
b2PolygonShape CapsuleSegment(b2Vector2 a, b2Vector2 b, float radius)
{
    b2PolygonShape segment;
    segment.SetAsSegment(a, b);
    segment.m_Radius = radius;
    return segment;
}

// The neighbour flags are left as the shape's constructor set them, and the radius is zero. Tests
// that want neighbours or a skin set those fields on the returned edge.
b2EdgeShape CollisionEdge(b2Vector2 v1, b2Vector2 v2)
{
    b2EdgeShape edge;
    edge.m_Vertex1 = v1;
    edge.m_Vertex2 = v2;
    edge.m_Radius = 0.0f;
    return edge;
}

// Sorting makes the comparison independent of the order in which a collide function lists its
// points. Only the set of features has to agree.
std::vector<uint32_t> Keys(const b2ContactManifold& manifold)
{
    std::vector<uint32_t> keys;
    for (int32_t i = 0; i < manifold.pointCount; ++i)
        keys.push_back(manifold.points[i].id.GetKey());
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The radii are passed by hand, so they must repeat those of the shapes that made the manifold.
// With other values the separations would be off by the difference.
b2WorldContactManifold World(const b2ContactManifold& manifold, const b2Pose& xfA, float rA, const b2Pose& xfB,
                             float rB)
{
    b2WorldContactManifold world;
    world.Initialize(manifold, xfA, rA, xfB, rB);
    return world;
}
} // namespace

TEST(b2FeaturePair, KeyBytesRunFromIndexAUp)
{
    const b2FeaturePair id{1, 2, b2FeaturePair::kFace, b2FeaturePair::kVertex};
    // From the low byte up the key holds indexA 1, indexB 2, typeA kFace (1) and typeB kVertex
    // (0). Swapping exchanges both the indices and the types, which gives the bytes 2, 1, 0, 1.
    EXPECT_EQ(id.GetKey(), 0x00010201u);
    EXPECT_EQ(id.Swapped().GetKey(), 0x01000102u);
}

TEST(b2CircleVsCircle, TouchingAtTheRadiiSumIsOnePointAHairFartherNone)
{
    const b2CircleShape a = CollisionCircle(0.5f);
    const b2CircleShape b = CollisionCircle(0.25f);
    b2ContactManifold manifold;
    // The values 0.5, 0.25 and 0.75 are all exact in binary, so the distance equals the radii sum
    // without rounding and the test really hits the limit case. Touching counts as contact.
    b2CircleVsCircle(&manifold, a, b2Pose({0.0f, 0.0f}, 0.0f), b, b2Pose({0.75f, 0.0f}, 0.0f));
    ASSERT_EQ(manifold.pointCount, 1);
    EXPECT_EQ(manifold.type, b2ContactManifold::kCircles);
    EXPECT_EQ(manifold.points[0].id.GetKey(), 0u);
    const b2WorldContactManifold world = World(manifold, b2Pose(), 0.5f, b2Pose({0.75f, 0.0f}, 0.0f), 0.25f);
    EXPECT_EQ(world.normal, b2Vector2(1.0f, 0.0f));
    EXPECT_NEAR(world.separations[0], 0.0f, 1e-7f);
    // A's surface ends at 0.5 and B's begins at 0.75 - 0.25 = 0.5, so the contact point has to lie
    // there.
    EXPECT_NEAR(world.points[0].x, 0.5f, 1e-7f);

    // Near 0.75 a float can still resolve steps of about 6e-8, so this literal is stored as a
    // slightly larger distance and not rounded back to 0.75.
    b2CircleVsCircle(&manifold, a, b2Pose(), b, b2Pose({0.7500001f, 0.0f}, 0.0f));
    EXPECT_EQ(manifold.pointCount, 0);
}

TEST(b2CircleVsCircle, ConcentricCirclesGetADefaultNormal)
{
    const b2CircleShape a = CollisionCircle(1.0f);
    b2ContactManifold manifold;
    // With equal centres there is no direction to normalize, so a fixed normal must come out
    // instead of a division by zero. The separation is 0 - 1 - 1 = -2.
    b2CircleVsCircle(&manifold, a, b2Pose(), a, b2Pose());
    ASSERT_EQ(manifold.pointCount, 1);
    const b2WorldContactManifold world = World(manifold, b2Pose(), 1.0f, b2Pose(), 1.0f);
    EXPECT_EQ(world.normal, b2Vector2(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(world.separations[0], -2.0f);
}

TEST(b2PolygonVsCircle, ACentreInsideTakesTheLeastPenetratedFace)
{
    const b2PolygonShape box = CollisionBox(2.0f, 1.0f);
    const b2CircleShape circle = CollisionCircle(0.5f);
    b2ContactManifold manifold;
    // Inside, 0.2 below the top face and far from the others.
    b2PolygonVsCircle(&manifold, box, b2Pose(), circle, b2Pose({0.5f, 0.8f}, 0.0f));
    // ASSERT is used for the count wherever the lines after it read points[0] or the world data,
    // which mean nothing without a point. Plain EXPECT lets the test carry on.
    ASSERT_EQ(manifold.pointCount, 1);
    EXPECT_EQ(manifold.type, b2ContactManifold::kFaceA);
    // The centre's separations are 0.8 - 1 = -0.2 from the top face and 0.5 - 2 = -1.5 from the
    // right one, with the other two lower still. The largest, the top, wins, and localPoint is the
    // middle of that face.
    EXPECT_EQ(manifold.localNormal, b2Vector2(0.0f, 1.0f));
    EXPECT_EQ(manifold.localPoint, b2Vector2(0.0f, 1.0f));
    const b2WorldContactManifold world = World(manifold, b2Pose(), 0.0f, b2Pose({0.5f, 0.8f}, 0.0f), 0.5f);
    // The centre lies 0.2 behind the face and the circle reaches another 0.5 past it, hence -0.7.
    EXPECT_NEAR(world.separations[0], -0.7f, 1e-6f);

    // The same near the right face of a turned box: the normal turns with it.
    const b2Pose turned({0.0f, 0.0f}, 0.5f * b2_pi);
    // A quarter turn maps the world point (0, 1.9) to (1.9, 0) in the box's frame, 0.1 behind the
    // right face. The manifold stays in that frame, so the expected normal is (1, 0) although the
    // face points up in the world.
    b2PolygonVsCircle(&manifold, box, turned, circle, b2Pose({0.0f, 1.9f}, 0.0f));
    ASSERT_EQ(manifold.pointCount, 1);
    EXPECT_EQ(manifold.localNormal, b2Vector2(1.0f, 0.0f));
}

TEST(b2PolygonVsCircle, VertexAndFaceRegions)
{
    const b2PolygonShape box = CollisionBox(1.0f, 1.0f);
    const b2CircleShape circle = CollisionCircle(0.5f);
    b2ContactManifold manifold;

    // Beyond a corner, within reach: the normal points from the corner to the centre.
    b2PolygonVsCircle(&manifold, box, b2Pose(), circle, b2Pose({1.3f, 1.3f}, 0.0f));
    ASSERT_EQ(manifold.pointCount, 1);
    EXPECT_EQ(manifold.localPoint, b2Vector2(1.0f, 1.0f));
    EXPECT_NEAR(manifold.localNormal.x, 0.70710678f, 1e-6f);
    // Beyond the corner, out of reach though inside each face's band.
    b2PolygonVsCircle(&manifold, box, b2Pose(), circle, b2Pose({1.4f, 1.4f}, 0.0f));
    EXPECT_EQ(manifold.pointCount, 0);
    // Facing a side.
    b2PolygonVsCircle(&manifold, box, b2Pose(), circle, b2Pose({1.45f, 0.2f}, 0.0f));
    ASSERT_EQ(manifold.pointCount, 1);
    EXPECT_EQ(manifold.localNormal, b2Vector2(1.0f, 0.0f));
    EXPECT_EQ(manifold.localPoint, b2Vector2(1.0f, 0.0f));
    b2PolygonVsCircle(&manifold, box, b2Pose(), circle, b2Pose({1.55f, 0.2f}, 0.0f));
    EXPECT_EQ(manifold.pointCount, 0);
}

TEST(b2EdgeVsCircle, RegionsAndTheNeighbourRule)
{
    b2EdgeShape edge = CollisionEdge({0.0f, 0.0f}, {2.0f, 0.0f});
    const b2CircleShape circle = CollisionCircle(0.5f);
    b2ContactManifold manifold;

    b2EdgeVsCircle(&manifold, edge, b2Pose(), circle, b2Pose({1.0f, 0.4f}, 0.0f));
    ASSERT_EQ(manifold.pointCount, 1);
    EXPECT_EQ(manifold.type, b2ContactManifold::kFaceA);
    EXPECT_EQ(manifold.localNormal, b2Vector2(0.0f, 1.0f));
    // The face region has its own key, different from the zero key of vertex 0 below, so impulses
    // are not carried over when a circle rolls from the edge's inside onto its end.
    EXPECT_EQ(manifold.points[0].id.GetKey(), (b2FeaturePair{0, 0, b2FeaturePair::kFace, 0}).GetKey());
    b2EdgeVsCircle(&manifold, edge, b2Pose(), circle, b2Pose({1.0f, -0.4f}, 0.0f));
    ASSERT_EQ(manifold.pointCount, 1);
    EXPECT_EQ(manifold.localNormal, b2Vector2(0.0f, -1.0f)); // faces the circle's side

    // Vertex regions: keys name the vertex.
    b2EdgeVsCircle(&manifold, edge, b2Pose(), circle, b2Pose({-0.3f, 0.2f}, 0.0f));
    ASSERT_EQ(manifold.pointCount, 1);
    EXPECT_EQ(manifold.type, b2ContactManifold::kCircles);
    EXPECT_EQ(manifold.localPoint, b2Vector2(0.0f, 0.0f));
    EXPECT_EQ(manifold.points[0].id.GetKey(), 0u);
    b2EdgeVsCircle(&manifold, edge, b2Pose(), circle, b2Pose({2.3f, 0.2f}, 0.0f));
    ASSERT_EQ(manifold.pointCount, 1);
    EXPECT_EQ(manifold.localPoint, b2Vector2(2.0f, 0.0f));
    // The second end differs from the first in indexA only, which keeps the contacts at the two
    // ends apart.
    EXPECT_EQ(manifold.points[0].id.indexA, 1);

    // A neighbour before vertex1 continuing the line to the left owns the circle on its side.
    edge.m_Vertex0 = {-2.0f, 0.0f};
    edge.m_HasVertex0 = true;
    // The centre projects onto the neighbour from (-2, 0) to (0, 0), which reports the contact
    // itself. A second point from this edge would make the circle bump at the join.
    b2EdgeVsCircle(&manifold, edge, b2Pose(), circle, b2Pose({-0.3f, 0.2f}, 0.0f));
    EXPECT_EQ(manifold.pointCount, 0);
    // A neighbour turning down leaves the corner region to this edge.
    edge.m_Vertex0 = {-1.0f, -2.0f};
    // Along the neighbour's direction (1, 2) the centre gives -0.3 + 0.4 = 0.1, so it lies past
    // the neighbour's end. The neighbour does not own it, and this edge must keep the corner or
    // the contact would be lost.
    b2EdgeVsCircle(&manifold, edge, b2Pose(), circle, b2Pose({-0.3f, 0.2f}, 0.0f));
    EXPECT_EQ(manifold.pointCount, 1);

    edge.m_Vertex3 = {4.0f, 0.0f};
    edge.m_HasVertex3 = true;
    // The mirrored case at vertex2: the centre projects onto the neighbour from (2, 0) to (4, 0),
    // so this edge leaves the circle to it.
    b2EdgeVsCircle(&manifold, edge, b2Pose(), circle, b2Pose({2.3f, 0.2f}, 0.0f));
    EXPECT_EQ(manifold.pointCount, 0);
}

TEST(b2PolygonVsPolygon, AlignedBoxRestingOnABoxHasTwoPointsOnAsFace)
{
    const b2PolygonShape ground = CollisionBox(5.0f, 0.5f, 0.01f);
    const b2PolygonShape box = CollisionBox(0.5f, 0.5f, 0.01f);
    const b2Pose xfA;
    const b2Pose xfB({1.0f, 1.0f}, 0.0f); // faces exactly aligned, radii overlapping by 0.02
    b2ContactManifold manifold;
    b2PolygonVsPolygon(&manifold, ground, xfA, box, xfB);
    ASSERT_EQ(manifold.pointCount, 2);
    EXPECT_EQ(manifold.type, b2ContactManifold::kFaceA);
    EXPECT_EQ(manifold.localNormal, b2Vector2(0.0f, 1.0f));
    const b2WorldContactManifold world = World(manifold, xfA, 0.01f, xfB, 0.01f);
    EXPECT_NEAR(world.normal.y, 1.0f, 1e-6f);
    for (int i = 0; i < 2; ++i)
    {
        // The faces meet at y = 0.5 with no gap, so the separation is 0 minus the two radii of
        // 0.01. The point lies midway between the swollen surfaces at 0.51 and 0.49.
        EXPECT_NEAR(world.separations[i], -0.02f, 1e-6f);
        EXPECT_NEAR(world.points[i].y, 0.5f, 1e-6f);
    }
    // The incident face is clipped to the box's own span, 1 - 0.5 to 1 + 0.5. Taking min and max
    // avoids relying on the order of the two points.
    EXPECT_NEAR(std::min(world.points[0].x, world.points[1].x), 0.5f, 1e-6f);
    EXPECT_NEAR(std::max(world.points[0].x, world.points[1].x), 1.5f, 1e-6f);

    // Equal boxes: both separations tie, so A stays the reference.
    b2PolygonVsPolygon(&manifold, box, xfA, box, b2Pose({0.3f, 1.0f}, 0.0f));
    ASSERT_EQ(manifold.pointCount, 2);
    EXPECT_EQ(manifold.type, b2ContactManifold::kFaceA);
    // A clearly deeper axis on B makes B the reference.
    b2PolygonVsPolygon(&manifold, box, b2Pose({0.0f, 0.0f}, 0.3f), box, b2Pose({0.0f, 1.05f}, 0.0f));
    ASSERT_GT(manifold.pointCount, 0);
    EXPECT_EQ(manifold.type, b2ContactManifold::kFaceB);
    EXPECT_EQ(manifold.localNormal, b2Vector2(0.0f, -1.0f));

    // The gap of 0.03 is more than the radii sum of 0.02, so no points remain.
    b2PolygonVsPolygon(&manifold, ground, xfA, box, b2Pose({1.0f, 1.03f}, 0.0f));
    EXPECT_EQ(manifold.pointCount, 0);
}

TEST(b2PolygonVsPolygon, KeysStayTheSameAcrossASmallMove)
{
    const b2PolygonShape ground = CollisionBox(5.0f, 0.5f);
    const b2PolygonShape box = CollisionBox(0.5f, 0.5f);
    b2ContactManifold before;
    b2ContactManifold after;
    // b2Contact::Update matches old and new points by these keys. If a move this small changed
    // them, a resting box would lose its stored impulses at every step.
    b2PolygonVsPolygon(&before, ground, b2Pose(), box, b2Pose({1.0f, 0.98f}, 0.02f));
    b2PolygonVsPolygon(&after, ground, b2Pose(), box, b2Pose({1.01f, 0.975f}, 0.025f));
    ASSERT_EQ(before.pointCount, 2);
    EXPECT_EQ(Keys(before), Keys(after));
    EXPECT_EQ(before.type, after.type);

    // Flipped roles give the same features with A and B exchanged.
    b2ContactManifold flipped;
    // The ground's long face is the reference in either order. As it is now shape B, the type
    // becomes kFaceB, and each key has to be swapped before it can be compared with the first run.
    b2PolygonVsPolygon(&flipped, box, b2Pose({1.0f, 0.98f}, 0.02f), ground, b2Pose());
    ASSERT_EQ(flipped.pointCount, 2);
    EXPECT_EQ(flipped.type, b2ContactManifold::kFaceB);
    std::vector<uint32_t> swapped;
    for (int32_t i = 0; i < flipped.pointCount; ++i)
        swapped.push_back(flipped.points[i].id.Swapped().GetKey());
    std::sort(swapped.begin(), swapped.end());
    EXPECT_EQ(swapped, Keys(before));
}

TEST(b2CapsuleVsCapsule, ParallelCapsulesGiveTwoPointsWithinTheReferenceSegment)
{
    const b2PolygonShape a = CapsuleSegment({-1.0f, 0.0f}, {1.0f, 0.0f}, 0.25f);
    const b2PolygonShape b = CapsuleSegment({-1.0f, 0.0f}, {1.0f, 0.0f}, 0.25f);
    // B covers x from 0.2 to 2.2 and A from -1 to 1, so the common stretch is 0.2 to 1.0. The axes
    // are 0.45 apart against a radii sum of 0.5.
    const b2Pose xfB({1.2f, 0.45f}, 0.0f); // overlapping by 0.05, offset along the axis
    b2ContactManifold manifold;
    b2CapsuleVsCapsule(&manifold, a, b2Pose(), b, xfB);
    ASSERT_EQ(manifold.pointCount, 2);
    const b2WorldContactManifold world = World(manifold, b2Pose(), 0.25f, xfB, 0.25f);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_NEAR(world.separations[i], -0.05f, 1e-5f);
        EXPECT_GE(world.points[i].x, 0.2f - 1e-5f); // never past the ends of the overlap
        EXPECT_LE(world.points[i].x, 1.0f + 1e-5f);
    }
    // Only the axis is checked here, so a normal pointing either way along y passes.
    EXPECT_NEAR(std::fabs(world.normal.y), 1.0f, 1e-6f);

    // Polygon clipping widens the side planes by the radii; the capsule clip does not.
    b2ContactManifold widened;
    // B now starts at x = 1.3, beyond A's end at 1.0. Side planes widened by the radii still keep
    // part of B, while the unwidened capsule clip keeps nothing.
    b2PolygonVsPolygon(&widened, a, b2Pose(), b, b2Pose({2.3f, 0.35f}, 0.0f));
    b2CapsuleVsCapsule(&manifold, a, b2Pose(), b, b2Pose({2.3f, 0.35f}, 0.0f));
    EXPECT_GT(widened.pointCount, 0);
    // The ends (1, 0) and (1.3, 0.35) are about 0.46 apart, below the radii sum of 0.5, so the
    // rounded caps do touch. The pair of ends supplies the single point that clipping could not.
    ASSERT_EQ(manifold.pointCount, 1);
    EXPECT_EQ(manifold.type, b2ContactManifold::kCircles);
}

TEST(b2CapsuleVsCapsule, CrossedCapsulesFallBackToTheNearestVertexPair)
{
    const b2PolygonShape a = CapsuleSegment({-1.0f, 0.0f}, {1.0f, 0.0f}, 0.25f);
    const b2PolygonShape b = CapsuleSegment({0.0f, -1.0f}, {0.0f, 1.0f}, 0.25f);
    // B stands upright just right of A's end, its lower end close to A's right end.
    const b2Pose xfB({1.3f, 1.1f}, 0.0f);
    b2ContactManifold manifold;
    b2CapsuleVsCapsule(&manifold, a, b2Pose(), b, xfB);
    ASSERT_EQ(manifold.pointCount, 1);
    EXPECT_EQ(manifold.type, b2ContactManifold::kCircles);
    EXPECT_EQ(manifold.points[0].id.GetKey(), 0u);
    // Each point is in its own shape's frame: A's right end, and B's lower end as (0, -1). In the
    // world the latter is at (1.3, 0.1), which gives the distance sqrt(0.09 + 0.01) used below.
    EXPECT_EQ(manifold.localPoint, b2Vector2(1.0f, 0.0f));
    EXPECT_EQ(manifold.points[0].localPoint, b2Vector2(0.0f, -1.0f));
    const b2WorldContactManifold world = World(manifold, b2Pose(), 0.25f, xfB, 0.25f);
    EXPECT_NEAR(world.separations[0], std::sqrt(0.09f + 0.01f) - 0.5f, 1e-5f);

    // The same ends out of reach: nothing.
    b2CapsuleVsCapsule(&manifold, a, b2Pose(), b, b2Pose({1.4f, 1.4f}, 0.0f));
    EXPECT_EQ(manifold.pointCount, 0);
}

TEST(b2CapsuleVsCapsule, CapsuleOnABoxKeepsItsKeysAcrossASmallMove)
{
    const b2PolygonShape box = CollisionBox(2.0f, 0.5f, 0.01f);
    const b2PolygonShape capsule = CapsuleSegment({-0.5f, 0.0f}, {0.5f, 0.0f}, 0.2f);
    b2ContactManifold before;
    b2ContactManifold after;
    // The tilt of 0.01 over a half length of 0.5 moves the ends by 0.005, to heights of about
    // 0.695 and 0.705. Both stay below 0.5 + 0.21 = 0.71, so both give a point before the move,
    // and the second pose keeps them too.
    b2CapsuleVsCapsule(&before, box, b2Pose(), capsule, b2Pose({0.3f, 0.7f}, 0.01f));
    b2CapsuleVsCapsule(&after, box, b2Pose(), capsule, b2Pose({0.31f, 0.695f}, 0.015f));
    ASSERT_EQ(before.pointCount, 2);
    EXPECT_EQ(before.type, b2ContactManifold::kFaceA);
    EXPECT_EQ(Keys(before), Keys(after));
    const b2WorldContactManifold world = World(before, b2Pose(), 0.01f, b2Pose({0.3f, 0.7f}, 0.01f), 0.2f);
    EXPECT_NEAR(world.normal.y, 1.0f, 1e-6f);
}

TEST(b2EdgeVsPolygon, ABoxOnAnEdgeAndTheNeighbourRule)
{
    const b2PolygonShape box = CollisionBox(0.5f, 0.5f, 0.01f);
    b2EdgeShape edge = CollisionEdge({-2.0f, 0.0f}, {2.0f, 0.0f});
    edge.m_Radius = 0.01f;
    b2ContactManifold manifold;
    b2EdgeVsPolygon(&manifold, edge, b2Pose(), box, b2Pose({0.0f, 0.49f}, 0.0f));
    ASSERT_EQ(manifold.pointCount, 2);
    EXPECT_EQ(manifold.type, b2ContactManifold::kFaceA);
    EXPECT_NEAR(manifold.localNormal.y, 1.0f, 1e-6f);
    const b2WorldContactManifold world = World(manifold, b2Pose(), 0.01f, b2Pose({0.0f, 0.49f}, 0.0f), 0.01f);
    // The box's bottom is at 0.49 - 0.5 = -0.01, and the two radii of 0.01 take off another 0.02.
    EXPECT_NEAR(world.separations[0], -0.03f, 1e-5f);

    // From below, the back side reports the contact with the normal turned.
    b2EdgeVsPolygon(&manifold, edge, b2Pose(), box, b2Pose({0.0f, -0.49f}, 0.0f));
    ASSERT_EQ(manifold.pointCount, 2);
    EXPECT_NEAR(manifold.localNormal.y, -1.0f, 1e-6f);

    // A box sliding along two joined edges over the join: with the neighbours the normal stays the
    // edge's, never the box's side face that would catch on the join.
    b2EdgeShape joined = CollisionEdge({0.0f, 0.0f}, {2.0f, 0.0f});
    joined.m_Vertex0 = {-2.0f, 0.0f};
    joined.m_HasVertex0 = true;
    joined.m_Vertex3 = {4.0f, 0.0f};
    joined.m_HasVertex3 = true;
    // The box covers x from -0.99 to 0.01 and its bottom is at -0.02, so it passes the join by
    // only 0.01 while it is sunk by 0.02.
    const b2Pose overJoin({-0.49f, 0.48f}, 0.0f);
    b2EdgeVsPolygon(&manifold, joined, b2Pose(), box, overJoin);
    ASSERT_GT(manifold.pointCount, 0);
    const b2WorldContactManifold slide = World(manifold, b2Pose(), 0.0f, overJoin, 0.01f);
    EXPECT_NEAR(slide.normal.x, 0.0f, 1e-6f);
    EXPECT_NEAR(slide.normal.y, 1.0f, 1e-6f);
    // Alone, the same edge takes the box's side face as the axis and pushes it back sideways.
    const b2EdgeShape alone = CollisionEdge({0.0f, 0.0f}, {2.0f, 0.0f});
    // Without neighbours the least penetration wins: -0.01 on the box's right face against -0.02
    // on the edge's normal. The resulting normal along -x would stop a box sliding to the right.
    b2EdgeVsPolygon(&manifold, alone, b2Pose(), box, overJoin);
    ASSERT_GT(manifold.pointCount, 0);
    const b2WorldContactManifold snag = World(manifold, b2Pose(), 0.0f, overJoin, 0.01f);
    EXPECT_NEAR(snag.normal.x, -1.0f, 1e-6f);

    // The gap of 0.1 is far above the radii sum of 0.02.
    b2EdgeVsPolygon(&manifold, edge, b2Pose(), box, b2Pose({0.0f, 0.6f}, 0.0f));
    EXPECT_EQ(manifold.pointCount, 0);
}

TEST(b2EdgeVsPolygon, PolygonAxisWhenACornerMeetsTheEdgesEnd)
{
    // A box tilted 45° whose corner dips past the edge's free end: the polygon's face is the better axis.
    const b2PolygonShape box = CollisionBox(0.5f, 0.5f, 0.0f);
    const b2EdgeShape edge = CollisionEdge({-2.0f, 0.0f}, {0.0f, 0.0f});
    const b2Pose xfB({0.36f, 0.0f}, 0.25f * b2_pi);
    b2ContactManifold manifold;
    // Along the edge's normal the box reaches about 0.71 down, while the edge's end is only about
    // 0.25 behind the box's two left faces. Those faces tie by symmetry, so either may be chosen,
    // and the last check looks only at the sign of normal.x.
    b2EdgeVsPolygon(&manifold, edge, b2Pose(), box, xfB);
    ASSERT_GT(manifold.pointCount, 0);
    EXPECT_EQ(manifold.type, b2ContactManifold::kFaceB);
    for (int32_t i = 0; i < manifold.pointCount; ++i)
    {
        EXPECT_EQ(manifold.points[i].id.typeA, b2FeaturePair::kFace);
        EXPECT_EQ(manifold.points[i].id.typeB, b2FeaturePair::kVertex);
    }
    const b2WorldContactManifold world = World(manifold, b2Pose(), 0.0f, xfB, 0.0f);
    EXPECT_LT(world.separations[0], 0.0f);
    EXPECT_GT(world.normal.x, 0.0f); // from the edge's end toward the box
}

TEST(b2ClipSegmentByPlane, KeepsThePartBehindThePlane)
{
    b2ClippedVertex in[2];
    in[0].v = {-1.0f, 0.0f};
    in[0].id = {0, 3, b2FeaturePair::kFace, b2FeaturePair::kVertex};
    in[1].v = {1.0f, 0.0f};
    b2ClippedVertex out[2];
    // The plane keeps x up to 0.5. The ends have distances -1.5 and 0.5, so the segment crosses at
    // 1.5 / 2 = 0.75 of its length, at -1 + 0.75 * 2 = 0.5.
    ASSERT_EQ(b2ClipSegmentByPlane(out, in, {1.0f, 0.0f}, 0.5f, 7), 2);
    EXPECT_EQ(out[0].v, in[0].v);
    EXPECT_EQ(out[1].v, b2Vector2(0.5f, 0.0f));
    // The new point takes the clipping vertex 7 as indexA and the indexB of in[0], which is why
    // in[1] needs no id here. The types become vertex against face, so the key differs from that
    // of an unclipped point.
    EXPECT_EQ(out[1].id.GetKey(), (b2FeaturePair{7, 3, b2FeaturePair::kVertex, b2FeaturePair::kFace}).GetKey());
    // With offset -2 both ends lie in front of the plane and nothing is left. With 2 both lie
    // behind it and pass through.
    EXPECT_EQ(b2ClipSegmentByPlane(out, in, {1.0f, 0.0f}, -2.0f, 0), 0);
    EXPECT_EQ(b2ClipSegmentByPlane(out, in, {1.0f, 0.0f}, 2.0f, 0), 2);
}

TEST(b2PolygonVsPolygon, RandomOverlappingPolygonsAlwaysGetPointsAgreeingWithTheirDepth)
{
    // The fixed seed repeats the same cases on every run of a given build, so the index printed on
    // a failure is enough to find the case again.
    std::mt19937 random(21);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    std::uniform_real_distribution<float> angle(-3.0f, 3.0f);
    const auto randomPolygon = [&]()
    {
        b2Vector2 points[8];
        // The points go to Set as they are drawn, unordered and possibly inside the outline of the
        // others.
        for (b2Vector2& p : points)
            p = {coordinate(random), coordinate(random)};
        b2PolygonShape polygon;
        polygon.Set(points, 8);
        polygon.m_Radius = 0.01f;
        return polygon;
    };
    int overlapping = 0;
    for (int i = 0; i < 500; ++i)
    {
        const b2PolygonShape a = randomPolygon();
        const b2PolygonShape b = randomPolygon();
        const b2Pose xfA({0.0f, 0.0f}, angle(random));
        const b2Pose xfB({1.5f * coordinate(random), 1.5f * coordinate(random)}, angle(random));
        b2ContactManifold manifold;
        b2PolygonVsPolygon(&manifold, a, xfA, b, xfB);
        // Checked before the overlap filter, so the limit of two points is also tested on
        // separated pairs.
        ASSERT_LE(manifold.pointCount, 2);
        if (!b2ShapesOverlap(&a, 0, &b, 0, xfA, xfB))
            continue;
        ++overlapping;
        ASSERT_GT(manifold.pointCount, 0) << i;
        const b2WorldContactManifold world = World(manifold, xfA, a.m_Radius, xfB, b.m_Radius);
        EXPECT_NEAR(world.normal.Length(), 1.0f, 1e-5f) << i;
        // No point is reported farther apart than the radii allow, and one of them is touching or deeper.
        float deepest = b2_maxFloat;
        // The assertion above guarantees at least one pass, so deepest cannot keep its starting
        // value.
        for (int32_t k = 0; k < manifold.pointCount; ++k)
        {
            EXPECT_LE(world.separations[k], 1e-5f) << i;
            deepest = std::min(deepest, world.separations[k]);
        }
        EXPECT_LE(deepest, 1e-5f) << i;
    }
    // Without this floor the test would pass with nothing checked if b2ShapesOverlap returned
    // false for every pair.
    EXPECT_GT(overlapping, 100);
}

TEST(b2CapsuleVsCapsule, RandomOverlappingSegmentsAndEdgesAlwaysGetPoints)
{
    std::mt19937 random(22);
    std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f);
    std::uniform_real_distribution<float> angle(-3.0f, 3.0f);
    std::uniform_real_distribution<float> radius(0.05f, 0.4f);
    // Index 0 counts the capsule pairs and index 1 the edge pairs, so a shortage in one cannot
    // hide behind the other.
    int overlapping[2] = {0, 0};
    for (int i = 0; i < 500; ++i)
    {
        const b2Vector2 a1(coordinate(random), coordinate(random));
        const b2Vector2 a2(coordinate(random), coordinate(random));
        const b2Vector2 points[8] = {
            {coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)},
            {coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)},
            {coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)},
            {coordinate(random), coordinate(random)}, {coordinate(random), coordinate(random)}};
        b2PolygonShape polygon;
        polygon.Set(points, 8);
        polygon.m_Radius = 0.01f;
        const b2PolygonShape segment = CapsuleSegment(a1, a2, radius(random));
        const b2Pose xfA({0.0f, 0.0f}, angle(random));
        const b2Pose xfB({1.5f * coordinate(random), 1.5f * coordinate(random)}, angle(random));

        b2ContactManifold manifold;
        if (b2ShapesOverlap(&segment, 0, &polygon, 0, xfA, xfB))
        {
            ++overlapping[0];
            // The capsule is shape A here, while the contact table passes a polygon as A and a
            // capsule as B, so this covers the other argument order.
            b2CapsuleVsCapsule(&manifold, segment, xfA, polygon, xfB);
            EXPECT_GT(manifold.pointCount, 0) << "capsule " << i;
        }
        // The edge reuses the capsule's end points and poses with a much thinner radius, so its
        // overlap has to be tested anew.
        b2EdgeShape edge = CollisionEdge(a1, a2);
        edge.m_Radius = 0.01f;
        if (b2ShapesOverlap(&edge, 0, &polygon, 0, xfA, xfB))
        {
            ++overlapping[1];
            b2EdgeVsPolygon(&manifold, edge, xfA, polygon, xfB);
            EXPECT_GT(manifold.pointCount, 0) << "edge " << i;
        }
    }
    EXPECT_GT(overlapping[0], 100);
    EXPECT_GT(overlapping[1], 100);
}

/*
 * Compares slices, hulls, extents and penetration depths with values worked out by hand for simple
 * boxes and capsules. Box tests get their eight corners from orientedBoxCorners and pass them to
 * the slicing or penetration functions, while capsule tests pass position, size and axis directly.
 * ShapeHull, ExpectShapeClockwise and ShapeHas check a hull by its size, winding and members, so
 * no test depends on which vertex comes first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Navigation/Crowd/dtObstacleShapes.h"
#include "Runtime/Navigation/Mesh/dtNavGeometry.h"

namespace
{
constexpr float kUp[3] = {0.0f, 1.0f, 0.0f};
constexpr float kRight[3] = {1.0f, 0.0f, 0.0f};
constexpr float kForward[3] = {0.0f, 0.0f, 1.0f};

// Takes the points by value because ConvexHull2D sorts them in place. The buffer has one slot more
// than the input for the closing point and is then cut to the returned count.
std::vector<dtPoint2> ShapeHull(std::vector<dtPoint2> points)
{
    std::vector<dtPoint2> hull(points.size() + 1);
    hull.resize(static_cast<size_t>(ConvexHull2D(points.data(), static_cast<int>(points.size()), hull.data())));
    return hull;
}

// Every hull edge's (-dz, dx) must point away from the hull's mean.
void ExpectShapeClockwise(const std::vector<dtPoint2>& hull)
{
    dtPoint2 mean{0.0f, 0.0f};
    for (const dtPoint2& p : hull)
    {
        mean.x += p.x / static_cast<float>(hull.size());
        mean.z += p.z / static_cast<float>(hull.size());
    }
    for (size_t k = 0; k < hull.size(); ++k)
    {
        const dtPoint2& a = hull[k];
        const dtPoint2& b = hull[(k + 1) % hull.size()];
        // The same direction in which BoxObstacleEdges pushes its edges out; a counterclockwise
        // hull would make the product below negative.
        const float nx = -(b.z - a.z), nz = b.x - a.x;
        EXPECT_GT(nx * ((a.x + b.x) * 0.5f - mean.x) + nz * ((a.z + b.z) * 0.5f - mean.z), 0.0f) << "edge " << k;
    }
}

// Ignores order and allows 1e-4 per coordinate, since crossings come from interpolation.
bool ShapeHas(const std::vector<dtPoint2>& points, float x, float z)
{
    return std::any_of(points.begin(), points.end(),
                       [&](const dtPoint2& p) { return std::fabs(p.x - x) < 1e-4f && std::fabs(p.z - z) < 1e-4f; });
}
} // namespace

TEST(dtObstacleShapes, ABoxBetweenHeightsThatHoldItSlicesToTheOutlineOfAllEightCorners)
{
    const float center[3] = {1.0f, 1.0f, -2.0f};
    const float half[3] = {1.0f, 1.0f, 2.0f};
    float corners[24];
    orientedBoxCorners(center, half, kRight, kUp, kForward, corners);
    dtPoint2 slice[kMaxBoxSlicePoints];
    // The box stands from height 0 to 2, well inside -1 to 5, so no edge crosses a plane and the
    // points are the corners in their own order.
    const int count = SliceOrientedBox(corners, 8, -1.0f, 5.0f, slice);
    ASSERT_EQ(count, 8);
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_EQ(slice[k].x, corners[k * 3]);
        EXPECT_EQ(slice[k].z, corners[k * 3 + 2]);
    }
    const std::vector<dtPoint2> hull = ShapeHull({slice, slice + count});
    // Upper and lower corners coincide in plan, so eight points reduce to four.
    ASSERT_EQ(hull.size(), 4u);
    for (const auto& [x, z] : {std::pair{0.0f, -4.0f}, {0.0f, 0.0f}, {2.0f, 0.0f}, {2.0f, -4.0f}})
        EXPECT_TRUE(ShapeHas(hull, x, z)) << x << ", " << z;
    ExpectShapeClockwise(hull);
    EXPECT_EQ(SliceOrientedBox(corners, 7, -1.0f, 5.0f, slice), 0);
}

TEST(dtObstacleShapes, ABoxCutHalfwayMixesTheCornersInsideWithTheEdgeCrossings)
{
    // A unit cube turned 45 degrees about z: its corners stand at heights -sqrt 2, 0 and sqrt 2.
    const float s = std::sqrt(0.5f);
    const float axisX[3] = {s, s, 0.0f};
    const float axisY[3] = {-s, s, 0.0f};
    const float center[3] = {0.0f, 0.0f, 0.0f};
    const float half[3] = {1.0f, 1.0f, 1.0f};
    float corners[24];
    orientedBoxCorners(center, half, axisX, axisY, kForward, corners);
    dtPoint2 slice[kMaxBoxSlicePoints];
    // Only the bottom plane of the span misses the box; the top one at -0.5 cuts it, so each of
    // the four rising edges adds one crossing.
    const int count = SliceOrientedBox(corners, 8, -5.0f, -0.5f, slice);
    // The two lowest corners, then where the four edges rising from them cross -0.5.
    ASSERT_EQ(count, 6);
    EXPECT_NEAR(slice[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(slice[0].z, -1.0f, 1e-5f);
    EXPECT_NEAR(slice[1].x, 0.0f, 1e-5f);
    EXPECT_NEAR(slice[1].z, 1.0f, 1e-5f);
    // The outline widens by 1 on each side per unit of height above its lowest edge, so at -0.5 it
    // reaches sqrt 2 - 0.5, about 0.914.
    const float crossing = std::sqrt(2.0f) - 0.5f;
    const std::vector<dtPoint2> points(slice, slice + count);
    for (const float z : {-1.0f, 1.0f})
    {
        EXPECT_TRUE(ShapeHas(points, crossing, z));
        EXPECT_TRUE(ShapeHas(points, -crossing, z));
    }
    const std::vector<dtPoint2> hull = ShapeHull(points);
    EXPECT_EQ(hull.size(), 4u) << "the lowest corners lie on the crossings' edges";
    ExpectShapeClockwise(hull);
}

TEST(dtObstacleShapes, TheHullOfASquareAndItsCenterIsTheSquare)
{
    // (1, 1) lies inside and (1, 0) on the lower edge, so the two cover both reasons for dropping
    // a point.
    const std::vector<dtPoint2> hull = ShapeHull({{0, 0}, {2, 2}, {1, 1}, {0, 2}, {2, 0}, {1, 0}});
    ASSERT_EQ(hull.size(), 4u);
    EXPECT_FALSE(ShapeHas(hull, 1.0f, 1.0f));
    EXPECT_FALSE(ShapeHas(hull, 1.0f, 0.0f)) << "collinear points are dropped";
    ExpectShapeClockwise(hull);
    // One point leaves only the closing copy, which is not counted, so the hull is empty.
    EXPECT_TRUE(ShapeHull({{3, 4}}).empty());
    EXPECT_EQ(ShapeHull({{3, 4}, {1, 2}}).size(), 2u);
    EXPECT_TRUE(ShapeHull({}).empty());
}

TEST(dtObstacleShapes, WorldExtentsFollowTheAxes)
{
    const float s = std::sqrt(0.5f);
    const float axisX[3] = {s, 0.0f, s};
    const float axisZ[3] = {-s, 0.0f, s};
    const float size[3] = {1.0f, 2.0f, 3.0f};
    float extents[3];
    BoxExtents(size, axisX, kUp, axisZ, extents);
    // Sizes 1 and 3 each contribute 0.707 of their length to both x and z, while the upright axis
    // keeps its 2.
    EXPECT_NEAR(extents[0], 4.0f * s, 1e-5f);
    EXPECT_NEAR(extents[1], 2.0f, 1e-5f);
    EXPECT_NEAR(extents[2], 4.0f * s, 1e-5f);
    // A capsule of radius 0.5 and half height 2 lying along x.
    const float capsule[3] = {0.5f, 2.0f, 0.25f};
    CapsuleExtents(capsule, kRight, extents);
    // The wider of 0.5 and 0.25 is the radius, so the cap centers sit 1.5 from the middle and the
    // end reaches 1.5 + 0.5.
    EXPECT_FLOAT_EQ(extents[0], 2.0f);
    EXPECT_FLOAT_EQ(extents[1], 0.5f);
    EXPECT_FLOAT_EQ(extents[2], 0.5f);
}

TEST(dtObstacleShapes, AnUprightCapsuleNearTheSpanSlicesToACircleAndBeyondItsRadiusToNothing)
{
    // Radius 0.5, caps 0.5 from the center.
    const float size[3] = {0.5f, 1.0f, 0.5f};
    const float down[3] = {0.0f, -1.0f, 0.0f};
    struct Case
    {
        float centerY;
        float bottom, top;
        const float* axis;
        int points;
        float radius;
    } cases[] = {
        {3.0f, 0.0f, 2.2f, kUp, 1, std::sqrt(0.25f - 0.09f)},   // lower cap 0.3 above the head
        {3.0f, 0.0f, 2.2f, down, 1, std::sqrt(0.25f - 0.09f)},  // the axis is flipped up first
        {3.0f, 0.0f, 1.9f, kUp, 0, 0.0f},                       // 0.6 above: beyond the radius
        {-3.0f, -2.2f, 0.0f, kUp, 1, std::sqrt(0.25f - 0.09f)}, // upper cap 0.3 below the feet
        {-3.0f, -1.9f, 0.0f, kUp, 0, 0.0f},
        {1.0f, 0.0f, 2.0f, kUp, 2, 0.5f}, // reaching into the span: the segment, seen end on
    };
    for (const Case& c : cases)
    {
        const float position[3] = {4.0f, c.centerY, -1.0f};
        dtPoint2 points[2];
        // Starts at a value no slice can give, so a radius that was not written would show.
        float radius = -1.0f;
        const int count = SliceCapsule(points, radius, position, size, c.axis, c.bottom, c.top);
        ASSERT_EQ(count, c.points) << c.centerY << " in [" << c.bottom << ", " << c.top << "]";
        // With no overlap SliceCapsule returns before writing the points or the radius, so there
        // is nothing to compare.
        if (count == 0)
            continue;
        EXPECT_NEAR(radius, c.radius, 1e-5f);
        // The axis is vertical, so one point or two, each must fall on the capsule's own x and z.
        for (int i = 0; i < count; ++i)
        {
            EXPECT_FLOAT_EQ(points[i].x, 4.0f);
            EXPECT_FLOAT_EQ(points[i].z, -1.0f);
        }
    }
}

TEST(dtObstacleShapes, ALyingCapsuleSlicesToItsFullSegment)
{
    const float size[3] = {0.5f, 2.0f, 0.5f};
    const float position[3] = {1.0f, 1.0f, 0.0f};
    dtPoint2 points[2];
    float radius = 0.0f;
    ASSERT_EQ(SliceCapsule(points, radius, position, size, kRight, 0.0f, 2.0f), 2);
    EXPECT_FLOAT_EQ(radius, 0.5f);
    // The cap centers lie 1.5 either side of x = 1; the rounded ends are not in the points but in
    // the radius.
    EXPECT_FLOAT_EQ(points[0].x, -0.5f);
    EXPECT_FLOAT_EQ(points[1].x, 2.5f);
    // Lying 0.3 above the head it is still the whole segment, thinner.
    ASSERT_EQ(SliceCapsule(points, radius, position, size, kRight, 0.0f, 0.7f), 2);
    EXPECT_NEAR(radius, 0.4f, 1e-5f);
    EXPECT_FLOAT_EQ(points[0].x, -0.5f);
    EXPECT_FLOAT_EQ(points[1].x, 2.5f);
}

TEST(dtObstacleShapes, PenetrationDepthsOfBoxesAndCapsules)
{
    const float center[3] = {0.0f, 0.0f, 0.0f};
    const float half[3] = {1.0f, 1.0f, 1.0f};
    float corners[24];
    orientedBoxCorners(center, half, kRight, kUp, kForward, corners);
    struct Case
    {
        float x;
        bool contact;
        float depth;
    } boxCases[] = {
        {0.5f, true, 0.5f + 0.2f}, // inside: out to the nearest edge plus the radius
        {1.1f, true, 0.1f},
        {1.2f, false, 0.0f}, // just touching from outside
        {3.0f, false, 0.0f},
    };
    for (const Case& c : boxCases)
    {
        const float agent[3] = {c.x, 0.0f, 0.0f};
        float depth = -1.0f;
        // The span cuts the box at -0.5 and takes in its top at 1, which still gives the full
        // square outline from -1 to 1.
        EXPECT_EQ(BoxPenetration(depth, corners, agent, 0.2f, -0.5f, 1.5f), c.contact) << c.x;
        // Depth starts at -1, so the misses also prove that it is reset to 0.
        EXPECT_NEAR(depth, c.depth, 1e-5f) << c.x;
    }
    float depth = -1.0f;
    const float agent[3] = {0.5f, 0.0f, 0.0f};
    EXPECT_FALSE(BoxPenetration(depth, corners, agent, 0.2f, 1.5f, 3.0f)) << "the box ends below the agent's feet";

    const float capsule[3] = {0.5f, 1.0f, 0.5f};
    const float near[3] = {0.8f, 0.0f, 0.0f};
    // The distance 0.8 is 0.1 less than the radii 0.5 + 0.4; at 1.0 below, a gap of 0.1 remains.
    ASSERT_TRUE(CapsulePenetration(depth, center, capsule, kUp, near, 0.4f, 0.0f, 2.0f));
    EXPECT_NEAR(depth, 0.1f, 1e-5f);
    const float far[3] = {1.0f, 0.0f, 0.0f};
    EXPECT_FALSE(CapsulePenetration(depth, center, capsule, kUp, far, 0.4f, 0.0f, 2.0f));
}

TEST(dtObstacleShapes, ClosestPointOnASegmentClampsToItsEnds)
{
    const dtPoint2 a{0.0f, 0.0f}, b{4.0f, 0.0f};
    const dtPoint2 mid = ClosestPointOnSegment2D({1.0f, 3.0f}, a, b);
    EXPECT_FLOAT_EQ(mid.x, 1.0f);
    EXPECT_FLOAT_EQ(mid.z, 0.0f);
    EXPECT_FLOAT_EQ(ClosestPointOnSegment2D({-2.0f, 1.0f}, a, b).x, 0.0f);
    EXPECT_FLOAT_EQ(ClosestPointOnSegment2D({9.0f, 1.0f}, a, b).x, 4.0f);
    // Both ends are the same point, so there is no direction to follow and the result must be that
    // point.
    const dtPoint2 point = ClosestPointOnSegment2D({9.0f, 1.0f}, a, a);
    EXPECT_FLOAT_EQ(point.x, 0.0f);
}

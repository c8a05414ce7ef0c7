/*
 * Exercises the one-plane-at-a-time box tests and DistanceBehindPlanes with small hand-computed
 * cases. Most use a box of extent 1 at the origin, so for an axis-aligned unit normal the tested
 * value is simply the plane's distance plus 1.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Plane.h"

namespace
{
TEST(Plane, IntersectAABBPlanes)
{
    const AABB box(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    const Plane planes[] = {
        Plane(Vector3f(1.0f, 0.0f, 0.0f), 5.0f),  // box in front
        Plane(Vector3f(0.0f, 1.0f, 0.0f), -1.0f), // box touches from behind: distance term 0
        Plane(Vector3f(0.0f, 0.0f, 1.0f), -2.0f), // box wholly behind
    };
    // Zero and negative counts examine no plane, so nothing can reject the box.
    EXPECT_TRUE(IntersectAABBPlanes(box, planes, 0));
    EXPECT_TRUE(IntersectAABBPlanes(box, planes, -1));
    // The first two planes give 5 + 1 = 6 and -1 + 1 = 0, neither below zero. The third gives -2 +
    // 1 = -1 and rejects.
    EXPECT_TRUE(IntersectAABBPlanes(box, planes, 2));
    EXPECT_FALSE(IntersectAABBPlanes(box, planes, 3));
}

TEST(Plane, BoxStraddlingAnObliquePlaneIsKept)
{
    const AABB box(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    // The corner (1, 1, 1) is 0.1 in front of the plane, the centre well behind it.
    const float s = 0.57735027f;
    // The box reaches 3 * s along this normal, which cancels the -3 * s and leaves 0.1, or -0.1
    // for the further plane.
    const Plane plane(Vector3f(s, s, s), -3.0f * s + 0.1f);
    EXPECT_TRUE(IntersectAABBPlanes(box, &plane, 1));
    const Plane further(Vector3f(s, s, s), -3.0f * s - 0.1f);
    EXPECT_FALSE(IntersectAABBPlanes(box, &further, 1));
}

TEST(Plane, IntersectAABBFrustumTestsSixPlanes)
{
    const AABB box(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    Plane planes[7];
    for (Plane& plane : planes)
        plane = Plane(Vector3f(1.0f, 0.0f, 0.0f), 10.0f);
    // This seventh plane would reject the box (-10 + 1 = -9), so a pass shows that it was not read
    // as part of the frustum.
    planes[6] = Plane(Vector3f(1.0f, 0.0f, 0.0f), -10.0f);
    EXPECT_TRUE(IntersectAABBFrustum(box, planes));
    // Moving the rejecting plane to index 5 shows that the sixth plane does count.
    planes[5] = planes[6];
    EXPECT_FALSE(IntersectAABBFrustum(box, planes));
}

TEST(Plane, MaskedTestSkipsClearedBits)
{
    const AABB box(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    const Plane rejecting(Vector3f(1.0f, 0.0f, 0.0f), -5.0f);
    const Plane accepting(Vector3f(1.0f, 0.0f, 0.0f), 5.0f);
    const Plane planes[] = {accepting, rejecting, accepting, rejecting};
    // Bits 0 and 2 select the two accepting planes. Setting bit 1 as well, or bit 3 alone, brings
    // in a rejecting one.
    EXPECT_TRUE(IntersectAABBPlanesMasked(box, planes, 0b101));
    EXPECT_FALSE(IntersectAABBPlanesMasked(box, planes, 0b111));
    EXPECT_FALSE(IntersectAABBPlanesMasked(box, planes, 0b1000));
    EXPECT_TRUE(IntersectAABBPlanesMasked(box, planes, 0));
}

TEST(Plane, DistanceBehindPlanes)
{
    const Plane planes[] = {
        Plane(Vector3f(1.0f, 0.0f, 0.0f), -3.0f), // point 3 behind
        Plane(Vector3f(0.0f, 1.0f, 0.0f), -1.0f), // point 1 behind
        Plane(Vector3f(0.0f, 0.0f, 1.0f), 2.0f),  // point in front
    };
    const Vector3f origin(0.0f, 0.0f, 0.0f);
    // The signed distances are -3, -1 and 2; the negative one closest to zero is -1, so the result
    // is 1.
    EXPECT_FLOAT_EQ(DistanceBehindPlanes(origin, planes, 3), 1.0f);
    EXPECT_FLOAT_EQ(DistanceBehindPlanes(origin, planes, 1), 3.0f);
    EXPECT_EQ(DistanceBehindPlanes(origin, planes + 2, 1), 0.0f);
    EXPECT_EQ(DistanceBehindPlanes(origin, planes, 0), 0.0f);
    EXPECT_EQ(DistanceBehindPlanes(Vector3f(3.0f, 1.0f, 0.0f), planes, 3), 0.0f); // on two planes
}
} // namespace

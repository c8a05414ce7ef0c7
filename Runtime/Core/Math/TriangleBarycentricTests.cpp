#include "Runtime/Core/Math/TriangleBarycentric.h"

#include <gtest/gtest.h>

namespace
{
struct BarycentricTriangle
{
    const char* plane; // the plane the weights are worked out in
    Vector3f corners[3];
};

// One triangle for each working plane, and two whose normals tie (the tie goes to x, then to y).
const BarycentricTriangle kBarycentricTriangles[] = {
    {"x", {Vector3f(0.1f, 0, 0), Vector3f(0, 2, 0.2f), Vector3f(0.3f, 0.5f, 3)}},
    {"y", {Vector3f(0, 0.2f, 0), Vector3f(1, 0.1f, 4), Vector3f(-2, 0, 1)}},
    {"z", {Vector3f(1, 1, 0), Vector3f(-1, 2, 0.1f), Vector3f(0, -3, 0.2f)}},
    {"x = y tie", {Vector3f(0, 0, 0), Vector3f(1, -1, 0), Vector3f(0, 0, 1)}},
    {"y = z tie", {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 1)}},
};

float AxisValue(const Vector3f& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}
} // namespace

TEST(TriangleBarycentricTest, CornersGiveUnitWeightsAndTheCentroidThirds)
{
    for (const BarycentricTriangle& c : kBarycentricTriangles)
    {
        const Vector3f expected[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
        for (int i = 0; i < 3; ++i)
        {
            const Vector3f weights = TriangleBarycentric(c.corners, c.corners[i]);
            EXPECT_NEAR(expected[i].x, weights.x, 1e-5f) << c.plane << " corner " << i;
            EXPECT_NEAR(expected[i].y, weights.y, 1e-5f) << c.plane << " corner " << i;
            EXPECT_NEAR(expected[i].z, weights.z, 1e-5f) << c.plane << " corner " << i;
        }
        const Vector3f centroid = (c.corners[0] + c.corners[1] + c.corners[2]) * (1.0f / 3.0f);
        const Vector3f weights = TriangleBarycentric(c.corners, centroid);
        EXPECT_NEAR(1.0f / 3.0f, weights.x, 1e-5f) << c.plane;
        EXPECT_NEAR(1.0f / 3.0f, weights.y, 1e-5f) << c.plane;
        EXPECT_NEAR(1.0f / 3.0f, weights.z, 1e-5f) << c.plane;
    }
}

// A point off the triangle's plane gets the weights of the point moved along the working axis into the plane:
// moving it along that axis changes nothing, and the weights rebuild the point in the other two coordinates.
TEST(TriangleBarycentricTest, APointOffThePlaneWeighsAsItsProjectionAlongTheWorkingAxis)
{
    const int axes[] = {0, 1, 2, 0, 1};
    for (size_t t = 0; t < std::size(kBarycentricTriangles); ++t)
    {
        const BarycentricTriangle& c = kBarycentricTriangles[t];
        const int axis = axes[t];
        const Vector3f offset(axis == 0 ? 5.0f : 0.0f, axis == 1 ? 5.0f : 0.0f, axis == 2 ? 5.0f : 0.0f);
        const Vector3f inPlane = c.corners[0] * 0.2f + c.corners[1] * 0.5f + c.corners[2] * 0.3f;
        const Vector3f weights = TriangleBarycentric(c.corners, inPlane + offset);
        EXPECT_NEAR(0.2f, weights.x, 1e-5f) << c.plane;
        EXPECT_NEAR(0.5f, weights.y, 1e-5f) << c.plane;
        EXPECT_NEAR(0.3f, weights.z, 1e-5f) << c.plane;
        const Vector3f rebuilt = c.corners[0] * weights.x + c.corners[1] * weights.y + c.corners[2] * weights.z;
        for (int other = 0; other < 3; ++other)
        {
            if (other == axis)
                continue;
            EXPECT_NEAR(AxisValue(inPlane, other), AxisValue(rebuilt, other), 1e-5f) << c.plane << " axis " << other;
        }
    }
}

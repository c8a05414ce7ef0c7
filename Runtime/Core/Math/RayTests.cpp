/*
 * Checks the ray and segment intersection functions against planes and triangles whose answers can
 * be worked out by hand. The directions are often not of unit length, which pins down that t
 * counts direction lengths and not distance. The cases lean on boundaries: a start on the plane,
 * an end on the plane, triangle edges and corners, and parallel or degenerate input.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Ray.h"

namespace
{
TEST(Ray, IntersectRayPlane)
{
    const Plane plane(Vector3f(0.0f, 1.0f, 0.0f), -2.0f); // y = 2
    float t = -1.0f;
    // The denominator is 0.5 and the numerator 2, so t = 4: four half-unit steps reach y = 2.
    EXPECT_TRUE(IntersectRayPlane(Ray(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.5f, 0.0f)), plane, t));
    EXPECT_FLOAT_EQ(t, 4.0f);

    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f)), plane, t));
    EXPECT_FLOAT_EQ(t, -2.0f); // written even for a hit behind the origin

    t = 7.0f;
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)), plane, t));
    EXPECT_EQ(t, 7.0f); // parallel: untouched

    // The numerator is -2 + 2 = 0, and the test for a hit is strictly t > 0, so a start on the
    // plane is a miss.
    EXPECT_FALSE(IntersectRayPlane(Ray(Vector3f(3.0f, 2.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f)), plane, t));
    EXPECT_EQ(t, 0.0f); // origin on the plane
}

TEST(Ray, IntersectSegmentPlane)
{
    const Plane plane(Vector3f(1.0f, 0.0f, 0.0f), -1.0f); // x = 1
    Vector3f point;
    // ab = (4, 4, 0) gives t = 1 / 4, and a + ab * 0.25 = (1, 1, 0).
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(4.0f, 4.0f, 0.0f), plane, point));
    EXPECT_EQ(point, Vector3f(1.0f, 1.0f, 0.0f));
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f), plane, point));
    EXPECT_EQ(point, Vector3f(1.0f, 0.0f, 0.0f)); // ends on the plane: t = 1
    // Here t = (-2 + 1) / 1 = -1, before the start of the segment; the next case is parallel to
    // the plane.
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(2.0f, 0.0f, 0.0f), Vector3f(3.0f, 0.0f, 0.0f), plane, point));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 5.0f, 0.0f), plane, point));
}

TEST(Ray, TriangleIsHitFromEitherSide)
{
    const Vector3f a(0.0f, 0.0f, 0.0f);
    const Vector3f b(1.0f, 0.0f, 0.0f);
    const Vector3f c(0.0f, 1.0f, 0.0f);
    float t = 0.0f;
    EXPECT_TRUE(IntersectRayTriangle(Ray(Vector3f(0.25f, 0.25f, 2.0f), Vector3f(0.0f, 0.0f, -1.0f)), a, b, c, t));
    EXPECT_FLOAT_EQ(t, 2.0f);
    // Three units away with a direction of length 2 gives t = 1.5, from the opposite side to the
    // first ray.
    EXPECT_TRUE(IntersectRayTriangle(Ray(Vector3f(0.25f, 0.25f, -3.0f), Vector3f(0.0f, 0.0f, 2.0f)), a, b, c, t));
    EXPECT_FLOAT_EQ(t, 1.5f);
    // Behind the origin, edge-on, and outside.
    EXPECT_FALSE(IntersectRayTriangle(Ray(Vector3f(0.25f, 0.25f, 2.0f), Vector3f(0.0f, 0.0f, 1.0f)), a, b, c));
    EXPECT_FALSE(IntersectRayTriangle(Ray(Vector3f(-1.0f, 0.25f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)), a, b, c));
    EXPECT_FALSE(IntersectRayTriangle(Ray(Vector3f(-0.1f, 0.5f, 1.0f), Vector3f(0.0f, 0.0f, -1.0f)), a, b, c));
}

// u is the weight of b and v of c; the hypotenuse is u + v = 1.
TEST(Ray, TriangleBoundaryAtUPlusV)
{
    const Vector3f a(0.0f, 0.0f, 0.0f);
    const Vector3f b(1.0f, 0.0f, 0.0f);
    const Vector3f c(0.0f, 1.0f, 0.0f);
    const Vector3f down(0.0f, 0.0f, -1.0f);
    struct Case
    {
        float u;
        float v;
        bool hit;
    };
    const Case cases[] = {
        {0.5f, 0.5f, true},                          // on the hypotenuse
        {0.25f, 0.75f, true},                        // on the hypotenuse
        {0.5f, 0.5001f, false},                      // just past it
        {0.5001f, 0.5f, false},  {0.0f, 0.0f, true}, // vertex a
        {1.0f, 0.0f, true},                          // vertex b
        {0.0f, 1.0f, true},                          // vertex c
        {1.0001f, 0.0f, false},                      // u > 1
        {0.5f, -0.0001f, false},                     // v < 0
    };
    for (const Case& k : cases)
    {
        // The legs are unit vectors along x and y, so the ray's x and y are directly u and v, and
        // starting at z = 1 makes t = 1 for every hit.
        const Ray ray(Vector3f(k.u, k.v, 1.0f), down);
        float t = -1.0f;
        EXPECT_EQ(IntersectRayTriangle(ray, a, b, c, t), k.hit) << k.u << ", " << k.v;
        if (k.hit)
        {
            EXPECT_FLOAT_EQ(t, 1.0f);
        }
    }
}

TEST(Ray, DegenerateTriangleIsMissed)
{
    const Vector3f a(0.0f, 0.0f, 0.0f);
    // The two edges are parallel, so det is 0 even though the ray crosses the line they lie on.
    EXPECT_FALSE(IntersectRayTriangle(Ray(Vector3f(0.5f, 0.0f, 1.0f), Vector3f(0.0f, 0.0f, -1.0f)), a,
                                      Vector3f(1.0f, 0.0f, 0.0f), Vector3f(2.0f, 0.0f, 0.0f)));
}
} // namespace

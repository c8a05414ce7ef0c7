/*
 * Checks the box functions against results worked out by hand and against slower references: the
 * eight-corner transform for TransformAABB, and a grid of sampled points for the placed box
 * against a sphere. The touching cases pin down which tests are strict and which are inclusive.
 * Random inputs come from generators with fixed seeds, so a failing case can be run again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Sphere.h"

namespace
{
// Compares by component, so a failure names the axis that is off.
void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Fills the upper three rows and leaves the last row of the identity alone, which keeps the matrix
// affine. The result may skew, mirror and scale unevenly.
Matrix4x4f RandomAffine(std::mt19937& rng)
{
    std::uniform_real_distribution<float> value(-3.0f, 3.0f);
    Matrix4x4f m = Matrix4x4f::identity;
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
            m.Get(row, column) = value(rng);
    }
    return m;
}

TEST(AABB, ZeroIsTheEmptyBox)
{
    EXPECT_EQ(AABB::zero.m_Center, Vector3f::zero);
    EXPECT_EQ(AABB::zero.m_Extent, Vector3f::zero);
}

TEST(AABB, UnsetMinMaxBoxBecomesTheFirstPoint)
{
    MinMaxAABB box;
    EXPECT_TRUE(std::isinf(box.m_Min.x) && box.m_Min.x > 0.0f);
    EXPECT_TRUE(std::isinf(box.m_Max.z) && box.m_Max.z < 0.0f);
    // The minimum of +inf and the point, and the maximum of -inf and the point, are both the point
    // itself.
    box.Encapsulate(Vector3f(1.0f, -2.0f, 3.0f));
    EXPECT_EQ(box.m_Min, Vector3f(1.0f, -2.0f, 3.0f));
    EXPECT_EQ(box.m_Max, Vector3f(1.0f, -2.0f, 3.0f));
}

TEST(AABB, SqrDistancePointAABB)
{
    // Spans x 0..2, y -1..3 and z -2..4.
    const AABB box(Vector3f(1.0f, 1.0f, 1.0f), Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(SqrDistancePointAABB(Vector3f(1.5f, 2.0f, -1.0f), box), 0.0f);
    EXPECT_EQ(SqrDistancePointAABB(Vector3f(2.0f, 3.0f, 4.0f), box), 0.0f); // on the max corner
    // Only x is outside, 3 past the face at 2, hence 9.
    EXPECT_FLOAT_EQ(SqrDistancePointAABB(Vector3f(5.0f, 1.0f, 1.0f), box), 9.0f);
    // Outside on two axes: 2 below x = 0 and 2 below y = -1.
    EXPECT_FLOAT_EQ(SqrDistancePointAABB(Vector3f(-2.0f, -3.0f, 1.0f), box), 4.0f + 4.0f);
}

TEST(AABB, CornerOrder)
{
    // With the centre equal to the extent, the minimum corner is the origin and the maximum is
    // twice the centre.
    const AABB box(Vector3f(1.0f, 2.0f, 3.0f), Vector3f(1.0f, 2.0f, 3.0f));
    Vector3f corners[8];
    GetAABBCorners(box, corners);
    EXPECT_EQ(corners[0], Vector3f(0.0f, 0.0f, 0.0f));
    // Corners 1, 2 and 4 each raise a single axis, which ties each bit to its axis.
    EXPECT_EQ(corners[1], Vector3f(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(corners[2], Vector3f(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(corners[4], Vector3f(0.0f, 0.0f, 6.0f));
    EXPECT_EQ(corners[7], Vector3f(2.0f, 4.0f, 6.0f));
}

TEST(AABB, TransformAABBMatchesCornerReferenceOnRandomMatrices)
{
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> value(-5.0f, 5.0f);
    // Starts at 0, so extents are never negative but may be nearly flat.
    std::uniform_real_distribution<float> size(0.0f, 4.0f);
    for (int i = 0; i < 500; ++i)
    {
        const Matrix4x4f m = RandomAffine(rng);
        const AABB box(Vector3f(value(rng), value(rng), value(rng)), Vector3f(size(rng), size(rng), size(rng)));
        AABB fast;
        AABB slow;
        TransformAABB(box, m, fast);
        TransformAABBSlow(box, m, slow);
        ExpectNear(fast.m_Center, slow.m_Center, 1e-3f);
        ExpectNear(fast.m_Extent, slow.m_Extent, 1e-3f);

        // Sends the same box through the corner-based type, which has to agree with the reference
        // as well.
        MinMaxAABB minMax(box.GetMin(), box.GetMax());
        MinMaxAABB transformed;
        TransformMinMaxAABBCorners(minMax, m, transformed);
        ExpectNear(transformed.m_Min, slow.GetMin(), 1e-3f);
        ExpectNear(transformed.m_Max, slow.GetMax(), 1e-3f);
    }
}

TEST(AABB, TransformAABBRotationSwapsExtents)
{
    // 90 degrees about z: x goes to y.
    const Matrix4x4f rotation(0.0f, -1.0f, 0.0f, 5.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                              1.0f);
    // The centre (1, 0, 0) turns to (0, 1, 0) and then moves by 5 in x. The extents 1 and 2 trade
    // places.
    const AABB box(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(1.0f, 2.0f, 3.0f));
    AABB out;
    TransformAABB(box, rotation, out);
    ExpectNear(out.m_Center, Vector3f(5.0f, 1.0f, 0.0f), 1e-6f);
    ExpectNear(out.m_Extent, Vector3f(2.0f, 1.0f, 3.0f), 1e-6f);

    Matrix4x4f mirror;
    // Negative scales move the centre to x = -2, but the extents must stay positive: |-2 * 1| = 2
    // and |-1 * 3| = 3.
    mirror.SetScale(Vector3f(-2.0f, 1.0f, -1.0f));
    TransformAABB(box, mirror, out);
    ExpectNear(out.m_Center, Vector3f(-2.0f, 0.0f, 0.0f), 1e-6f);
    ExpectNear(out.m_Extent, Vector3f(2.0f, 2.0f, 3.0f), 1e-6f);
}

TEST(AABB, TransformMinMaxAABBCornersInPlace)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    MinMaxAABB box(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    // Input and output are one object. If the output were reset before the corners were read, the
    // input would already be unset.
    TransformMinMaxAABBCorners(box, m, box);
    EXPECT_EQ(box.m_Min, Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(box.m_Max, Vector3f(2.0f, 3.0f, 4.0f));
}

TEST(AABB, BoxOverlapTests)
{
    const AABB a(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    // Its centre is 2 away from a's, exactly the sum of the two extents, so the faces at x = 1
    // coincide.
    const AABB sharingFace(Vector3f(2.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    const AABB overlapping(Vector3f(1.5f, 0.5f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    // Separated on y alone, 3 against an extent sum of 2. One such axis is enough to reject.
    const AABB apart(Vector3f(0.0f, 3.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));

    EXPECT_FALSE(IntersectAABBAABB(a, sharingFace));
    EXPECT_TRUE(IntersectAABBAABBInclusive(a, sharingFace));
    EXPECT_TRUE(IntersectMinMaxAABB(MinMaxAABB(a.GetMin(), a.GetMax()),
                                    MinMaxAABB(sharingFace.GetMin(), sharingFace.GetMax())));

    EXPECT_TRUE(IntersectAABBAABB(a, overlapping));
    EXPECT_FALSE(IntersectAABBAABB(a, apart));
    EXPECT_FALSE(IntersectAABBAABBInclusive(a, apart));
    EXPECT_FALSE(IntersectMinMaxAABB(MinMaxAABB(a.GetMin(), a.GetMax()), MinMaxAABB(apart.GetMin(), apart.GetMax())));
}

TEST(AABB, IntersectionMinMaxAABB)
{
    const MinMaxAABB a(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(2.0f, 2.0f, 2.0f));
    // Overlaps a on x 1..2 and y 0..1, and lies within it on z, so each axis takes its limits from
    // a different mix of the boxes.
    const MinMaxAABB b(Vector3f(1.0f, -1.0f, 0.5f), Vector3f(3.0f, 1.0f, 1.5f));
    MinMaxAABB out;
    // Fatal on failure, since out holds no overlap to check if the call returns false.
    ASSERT_TRUE(IntersectionMinMaxAABB(a, b, out));
    EXPECT_EQ(out.m_Min, Vector3f(1.0f, 0.0f, 0.5f));
    EXPECT_EQ(out.m_Max, Vector3f(2.0f, 1.0f, 1.5f));

    const MinMaxAABB far(Vector3f(5.0f, 5.0f, 5.0f), Vector3f(6.0f, 6.0f, 6.0f));
    // A copy of the earlier result, to show that a miss leaves out as it was.
    const MinMaxAABB before = out;
    EXPECT_FALSE(IntersectionMinMaxAABB(a, far, out));
    EXPECT_EQ(out.m_Min, before.m_Min);
    EXPECT_EQ(out.m_Max, before.m_Max);
}

TEST(AABB, IsAABBInsideAABB)
{
    const AABB outer(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(2.0f, 2.0f, 2.0f));
    // Spans x 0..2 and so shares the outer face at 2, which still counts as inside.
    EXPECT_TRUE(IsAABBInsideAABB(AABB(Vector3f(1.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)), outer));
    EXPECT_TRUE(IsAABBInsideAABB(outer, outer));
    // Spans x 0.5..2.5 and sticks out by 0.5 on one axis.
    EXPECT_FALSE(IsAABBInsideAABB(AABB(Vector3f(1.5f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f)), outer));
}

TEST(AABB, IntersectAABBSphereIsStrict)
{
    const AABB box(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    // The nearest box point is x = 1, at a distance of 1.5 from the centre.
    EXPECT_TRUE(IntersectAABBSphere(box, Sphere(Vector3f(2.5f, 0.0f, 0.0f), 1.6f)));
    EXPECT_FALSE(IntersectAABBSphere(box, Sphere(Vector3f(3.0f, 0.0f, 0.0f), 2.0f))); // touching
    // The centre is inside the box, so the distance is 0 and even a small radius hits.
    EXPECT_TRUE(IntersectAABBSphere(box, Sphere(Vector3f(0.0f, 0.0f, 0.0f), 0.1f)));
}

// Placing the sphere in box space by brute force: the world sphere hits the placed box when
// some sampled box point lies inside the sphere.
bool SampledHit(const AABB& box, const Matrix4x4f& m, const Sphere& sphere)
{
    // Gives 25 samples per axis with both faces included. A hit found here is real, but a thin
    // overlap between samples can go unseen.
    const int steps = 24;
    for (int i = 0; i <= steps; ++i)
    {
        for (int j = 0; j <= steps; ++j)
        {
            for (int k = 0; k <= steps; ++k)
            {
                const Vector3f local = box.m_Center + Vector3f(box.m_Extent.x * (2.0f * i / steps - 1.0f),
                                                               box.m_Extent.y * (2.0f * j / steps - 1.0f),
                                                               box.m_Extent.z * (2.0f * k / steps - 1.0f));
                if (SqrMagnitude(m.MultiplyPoint3(local) - sphere.m_Center) < sphere.m_Radius * sphere.m_Radius)
                    return true;
            }
        }
    }
    return false;
}

TEST(AABB, IntersectTransformedAABBSphereUniformScale)
{
    Matrix4x4f m;
    // The quaternion holds the sine and cosine of 22.5 degrees, which makes a turn of 45 degrees
    // about z.
    m.SetTRS(Vector3f(10.0f, 0.0f, 0.0f), Quaternionf(0.0f, 0.0f, 0.38268343f, 0.92387953f),
             Vector3f(2.0f, 2.0f, 2.0f));
    const AABB box(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    // The box spans 10 +- 2 * sqrt(2) along x after the 45 degree turn.
    EXPECT_TRUE(IntersectTransformedAABBSphere(box, m, 1, Sphere(Vector3f(13.5f, 0.0f, 0.0f), 1.0f)));
    // This sphere begins at x = 13, past the corner at about 12.83. The previous one began at
    // 12.5. Type 1 lacks the non-uniform bit and selects the uniform-scale path.
    EXPECT_FALSE(IntersectTransformedAABBSphere(box, m, 1, Sphere(Vector3f(14.0f, 0.0f, 0.0f), 1.0f)));

    Matrix4x4f unscaled;
    unscaled.SetTranslate(Vector3f(0.0f, 5.0f, 0.0f));
    // The top face is at y = 6, so the centre is 0.5 above it: radius 0.6 reaches the box and 0.4
    // doesn't.
    EXPECT_TRUE(IntersectTransformedAABBSphere(box, unscaled, 0, Sphere(Vector3f(0.0f, 6.5f, 0.0f), 0.6f)));
    EXPECT_FALSE(IntersectTransformedAABBSphere(box, unscaled, 0, Sphere(Vector3f(0.0f, 6.5f, 0.0f), 0.4f)));
}

TEST(AABB, IntersectTransformedAABBSphereNonUniformScale)
{
    // Off centre in x, so the test also depends on the box centre being transformed.
    const AABB box(Vector3f(0.5f, 0.0f, 0.0f), Vector3f(1.0f, 1.0f, 1.0f));
    Matrix4x4f orthogonal;
    orthogonal.SetTRS(Vector3f(1.0f, 2.0f, 3.0f), Quaternionf(0.0f, 0.38268343f, 0.0f, 0.92387953f),
                      Vector3f(3.0f, 1.0f, 0.5f));
    // Skewed: the y axis leans towards x.
    Matrix4x4f skewed = Matrix4x4f::identity;
    // Makes the y column (1, 1, 0). Its cosine with x is 0.707, far above the tolerance, so the
    // face-normal path runs.
    skewed.Get(0, 1) = 1.0f;
    skewed.Get(2, 2) = 2.0f;

    std::mt19937 rng(77);
    std::uniform_real_distribution<float> value(-6.0f, 6.0f);
    for (int i = 0; i < 200; ++i)
    {
        const Sphere sphere(Vector3f(value(rng), value(rng), value(rng)), 1.0f);
        // Exact on orthogonal axes, up to the sampling of the reference.
        if (SampledHit(box, orthogonal, sphere))
        {
            EXPECT_TRUE(IntersectTransformedAABBSphere(box, orthogonal, 2, sphere));
        }
        // The larger radius covers the sampling error. The widest cell here is 6 / 24 = 0.25,
        // which puts any box point within about 0.14 of a sample, so a true hit at radius 1 would
        // show up at 1.2.
        if (!SampledHit(box, orthogonal, Sphere(sphere.m_Center, 1.2f)))
        {
            EXPECT_FALSE(IntersectTransformedAABBSphere(box, orthogonal, 2, sphere));
        }
        // Conservative on skewed axes: never misses a hit.
        if (SampledHit(box, skewed, sphere))
        {
            EXPECT_TRUE(IntersectTransformedAABBSphere(box, skewed, 2, sphere));
        }
    }
    // The box ends at z = 2 and the sphere begins at 19. A test that accepted everything on skewed
    // axes would fail here.
    EXPECT_FALSE(IntersectTransformedAABBSphere(box, skewed, 2, Sphere(Vector3f(0.0f, 0.0f, 20.0f), 1.0f)));
}
} // namespace

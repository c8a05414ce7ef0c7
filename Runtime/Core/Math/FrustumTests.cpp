/*
 * Tests the frustum functions on shapes whose results can be worked out by hand: the clip cube,
 * moved or scaled copies of it, and a 90 degree perspective camera. PerspectiveCorners goes
 * through GetFrustumCorners, so the slice, sphere and clipping tests that use it also depend on
 * the projection code being right. Results free of rounding are compared exactly, the others
 * within a tolerance suited to their size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Core/Math/Matrix4x4f.h"

namespace
{
void ExpectFrustumNear(const Vector3f& actual, const Vector3f& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Listed in the order GetFrustumCorners writes, so it serves both as the expected result for the
// identity matrix and as an input frustum.
const Vector3f kClipCorners[8] = {
    {-1.0f, -1.0f, -1.0f}, {1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, -1.0f}, {-1.0f, 1.0f, -1.0f},
    {-1.0f, -1.0f, 1.0f},  {1.0f, -1.0f, 1.0f},  {1.0f, 1.0f, 1.0f},  {-1.0f, 1.0f, 1.0f},
};

// Frustum corners of a 90 degree square perspective camera at the origin looking down -z.
void PerspectiveCorners(float zNear, float zFar, Vector3f out[8])
{
    // At 90 degrees and aspect 1 the half-extent equals the depth, so the corners at depth d are
    // (±d, ±d, -d).
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, zNear, zFar);
    Matrix4x4f clipToWorld;
    // ASSERT_TRUE needs a function returning void, and a failure ends this helper, not the test
    // that called it.
    ASSERT_TRUE(projection.Invert(clipToWorld));
    GetFrustumCorners(clipToWorld, out);
}

TEST(Frustum, CornersOfIdentityAreTheClipCube)
{
    Vector3f corners[8];
    GetFrustumCorners(Matrix4x4f::identity, corners);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners[i], kClipCorners[i]) << i;
}

TEST(Frustum, CornersOfPerspective)
{
    Vector3f corners[8];
    PerspectiveCorners(1.0f, 10.0f, corners);
    ExpectFrustumNear(corners[0], Vector3f(-1.0f, -1.0f, -1.0f), 1e-4f);
    ExpectFrustumNear(corners[2], Vector3f(1.0f, 1.0f, -1.0f), 1e-4f);
    // The far corners are ten times larger than the near ones, and so is their tolerance.
    ExpectFrustumNear(corners[5], Vector3f(10.0f, -10.0f, -10.0f), 1e-3f);
    ExpectFrustumNear(corners[7], Vector3f(-10.0f, 10.0f, -10.0f), 1e-3f);
}

TEST(Frustum, ProjectionNearZeroWGivesOrigin)
{
    Matrix4x4f m = Matrix4x4f::identity;
    m.Get(3, 3) = 0.0f; // w = 0 for every point
    // Without the guard on w there would be something to divide: the point below becomes (6, 7, 8,
    // 0), so a zero result cannot come from a zero numerator.
    m.SetPosition(Vector3f(5.0f, 5.0f, 5.0f));
    EXPECT_EQ(ProjectPoint(m, Vector3f(1.0f, 2.0f, 3.0f)), Vector3f::zero);
    Vector3f corners[8];
    GetFrustumCorners(m, corners);
    for (const Vector3f& corner : corners)
        EXPECT_EQ(corner, Vector3f::zero);
}

TEST(Frustum, SliceFrustumCorners)
{
    Vector3f corners[8];
    PerspectiveCorners(1.0f, 11.0f, corners);
    Vector3f slice[8];
    // The weights are exactly 1 and 0 here, so the corners come back without rounding.
    SliceFrustumCorners(corners, slice, 0.0f, 1.0f);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(slice[i], corners[i]);

    // With the quads at depths 1 and 11, the slice runs from depth 6 to depth 8.5. Corner 0 checks
    // the a side, corner 6 the b side.
    SliceFrustumCorners(corners, slice, 0.5f, 0.75f);
    ExpectFrustumNear(slice[0], (corners[0] + corners[4]) * 0.5f, 1e-4f);
    ExpectFrustumNear(slice[6], corners[2] * 0.25f + corners[6] * 0.75f, 1e-4f);
}

TEST(Frustum, BoundingSphereTakesTheFarDiagonalForAThinWideSlice)
{
    Vector3f corners[8];
    PerspectiveCorners(0.01f, 100.0f, corners);
    Vector3f slice[8];
    // The slice runs from depth 0.01 to 10.009. The near corners lie about 10 from the far quad's
    // centre, well inside the radius of about 14.2, so the far diagonal alone decides the sphere.
    SliceFrustumCorners(corners, slice, 0.0f, 0.1f);
    Vector3f center;
    float radius = 0.0f;
    CalculateFrustumBoundingSphere(slice, center, radius);
    ExpectFrustumNear(center, (slice[5] + slice[7]) * 0.5f, 1e-3f);
    EXPECT_NEAR(radius, Magnitude(slice[5] - slice[7]) * 0.5f, 1e-3f);
}

TEST(Frustum, BoundingSphereOfACubeIsTheCircumsphere)
{
    Vector3f cube[8];
    // The shift keeps the centre away from the origin, so the radius formula has a real
    // subtraction to do: |c|² is 9, the determinant ratio 6, and r² comes out as 3.
    for (int i = 0; i < 8; ++i)
        cube[i] = kClipCorners[i] + Vector3f(3.0f, 0.0f, 0.0f);
    Vector3f center;
    float radius = 0.0f;
    CalculateFrustumBoundingSphere(cube, center, radius);
    ExpectFrustumNear(center, Vector3f(3.0f, 0.0f, 0.0f), 1e-4f);
    EXPECT_NEAR(radius, std::sqrt(3.0f), 1e-4f);
}

TEST(Frustum, BoundingSphereHoldsEveryCornerOfPerspectiveSlices)
{
    Vector3f corners[8];
    PerspectiveCorners(0.3f, 50.0f, corners);
    const float cuts[] = {0.0f, 0.02f, 0.1f, 0.3f, 0.6f, 1.0f};
    // Six cuts give five neighbouring slices; the 6 has to follow the length of cuts.
    for (int i = 0; i + 1 < 6; ++i)
    {
        Vector3f slice[8];
        SliceFrustumCorners(corners, slice, cuts[i], cuts[i + 1]);
        Vector3f center;
        float radius = 0.0f;
        CalculateFrustumBoundingSphere(slice, center, radius);
        // Checks all eight corners, though the function looks at just four. With this camera a
        // near corner at depth n has squared distance 2n² + (f - n)² from the far quad's centre,
        // which stays within 2f² for n up to f, so these slices take the far-diagonal sphere; the
        // cube test above reaches the circumsphere.
        for (const Vector3f& corner : slice)
            EXPECT_LE(Magnitude(corner - center), radius * 1.0001f + 1e-4f) << "slice " << i;
    }
}

TEST(Frustum, CircumsphereOfFourPoints)
{
    // An irregular tetrahedron without symmetry, so mixed-up axes or signs in the determinants
    // would show as unequal distances.
    const Vector3f points[4] = {{1.0f, 2.0f, 3.0f}, {4.0f, -1.0f, 0.5f}, {-2.0f, 0.0f, 1.0f}, {0.5f, 3.0f, -2.0f}};
    Vector3f center;
    float radius = 0.0f;
    CircumsphereOfFourPoints(points, center, radius);
    for (const Vector3f& point : points)
        EXPECT_NEAR(Magnitude(point - center), radius, 1e-3f);
}

TEST(Frustum, PyramidCorners)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    Vector3f corners[5];
    // The half-size is 4 / 2 = 2 and the base lies at z = 3 + 4 = 7, so its x runs from -1 to 3
    // and its y from 0 to 4.
    GetPyramidCorners(m, corners, 4.0f, 2.0f);
    EXPECT_EQ(corners[0], Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(corners[1], Vector3f(-1.0f, 0.0f, 7.0f));
    EXPECT_EQ(corners[2], Vector3f(3.0f, 0.0f, 7.0f));
    EXPECT_EQ(corners[3], Vector3f(3.0f, 4.0f, 7.0f));
    EXPECT_EQ(corners[4], Vector3f(-1.0f, 4.0f, 7.0f));
}

TEST(Frustum, ExtrudeOutsideTheBoxLeavesOutputUntouched)
{
    Vector3f corners[8];
    // Moves the cube to x from 9 to 11, clear of the box, which ends at x = 1.
    for (int i = 0; i < 8; ++i)
        corners[i] = kClipCorners[i] + Vector3f(10.0f, 0.0f, 0.0f);
    dynamic_array<Vector3f> out(kMemTempAlloc);
    // An entry put in beforehand shows that the function neither clears nor extends the array when
    // nothing is left after clipping.
    out.push_back(Vector3f(7.0f, 7.0f, 7.0f));
    ExtrudeFrustumInBox(corners, Vector3f(0.0f, 0.0f, 1.0f),
                        MinMaxAABB(Vector3f(-1.0f, -1.0f, -1.0f), Vector3f(1.0f, 1.0f, 1.0f)), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], Vector3f(7.0f, 7.0f, 7.0f));
}

TEST(Frustum, ExtrudeAlongAnAxisPushesPointsToTheFarFace)
{
    // A small cube wholly inside the box: no clipping, six faces of four points.
    Vector3f corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = kClipCorners[i] * 0.5f;
    // The extents differ per axis, so an exit taken from the wrong axis would not match.
    const MinMaxAABB box(Vector3f(-2.0f, -3.0f, -4.0f), Vector3f(2.0f, 3.0f, 4.0f));
    dynamic_array<Vector3f> out(kMemTempAlloc);
    ExtrudeFrustumInBox(corners, Vector3f(0.0f, 0.0f, 1.0f), box, out);
    // Six faces of four points make 24, and each is followed by its exit point.
    ASSERT_EQ(out.size(), 48u);
    for (size_t i = 0; i < out.size(); i += 2)
    {
        // Light travels along +z: each point is pushed back to the box's min z face.
        EXPECT_EQ(out[i + 1], Vector3f(out[i].x, out[i].y, -4.0f));
    }
}

TEST(Frustum, ExtrudeClipsToTheBox)
{
    Vector3f corners[8];
    PerspectiveCorners(0.5f, 20.0f, corners);
    // At depth 1 the frustum spans ±1 and fits between the side faces, while from depth 3 on it is
    // wider than ±3, so the sides of the box cut it as well.
    const MinMaxAABB box(Vector3f(-3.0f, -3.0f, -8.0f), Vector3f(3.0f, 3.0f, -1.0f));
    dynamic_array<Vector3f> out(kMemTempAlloc);
    // No component is zero, so the three slabs all take part in finding the exit.
    const Vector3f direction = Normalize(Vector3f(0.3f, -1.0f, 0.2f));
    ExtrudeFrustumInBox(corners, direction, box, out);
    ASSERT_FALSE(out.empty());
    const float tolerance = 1e-3f;
    for (size_t i = 0; i < out.size(); ++i)
    {
        const Vector3f& p = out[i];
        EXPECT_TRUE(p.x >= box.m_Min.x - tolerance && p.x <= box.m_Max.x + tolerance) << i;
        EXPECT_TRUE(p.y >= box.m_Min.y - tolerance && p.y <= box.m_Max.y + tolerance) << i;
        EXPECT_TRUE(p.z >= box.m_Min.z - tolerance && p.z <= box.m_Max.z + tolerance) << i;
    }
    // The frustum's apex side passes the box's near face at z = -1 and its far side the
    // box's far face: clipped points lie on both.
    bool onNearFace = false;
    for (size_t i = 0; i < out.size(); ++i)
        onNearFace |= std::fabs(out[i].z + 1.0f) < tolerance;
    EXPECT_TRUE(onNearFace);
}
} // namespace

// The points bound the frustum and the box's common part: a box inside gives its own corners' bounds, a box
// cutting the frustum the overlap of both, a box apart nothing.
TEST(Frustum, ClipToBoxBoundsTheCommonPart)
{
    struct Case
    {
        const char* name;
        MinMaxAABB box;
        bool empty;
        MinMaxAABB expected;
    };
    // In the first case the points come from cap faces alone; in the third no plane cuts anything.
    // The last case leaves expected at its default, as the loop stops before reading it.
    const Case cases[] = {
        {"box inside", MinMaxAABB(Vector3f(-0.5f, -0.25f, 0.0f), Vector3f(0.5f, 0.25f, 0.5f)), false,
         MinMaxAABB(Vector3f(-0.5f, -0.25f, 0.0f), Vector3f(0.5f, 0.25f, 0.5f))},
        {"box over one side", MinMaxAABB(Vector3f(0.5f, -3.0f, -3.0f), Vector3f(3.0f, 3.0f, 3.0f)), false,
         MinMaxAABB(Vector3f(0.5f, -1.0f, -1.0f), Vector3f(1.0f, 1.0f, 1.0f))},
        {"frustum inside", MinMaxAABB(Vector3f(-5, -5, -5), Vector3f(5, 5, 5)), false,
         MinMaxAABB(Vector3f(-1, -1, -1), Vector3f(1, 1, 1))},
        {"box apart", MinMaxAABB(Vector3f(2, 2, 2), Vector3f(3, 3, 3)), true, MinMaxAABB()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        dynamic_array<Vector3f> points(kMemTempAlloc);
        ClipFrustumToBox(kClipCorners, c.box, points);
        // Checked first, because bounds gathered from no points would have nothing to compare.
        ASSERT_EQ(c.empty, points.empty());
        if (c.empty)
            continue;
        // Comparing bounds keeps the test independent of the order of the points and of their
        // repeats where faces meet.
        MinMaxAABB bounds;
        for (const Vector3f& p : points)
            bounds.Encapsulate(p);
        ExpectFrustumNear(bounds.m_Min, c.expected.m_Min, 1e-5f);
        ExpectFrustumNear(bounds.m_Max, c.expected.m_Max, 1e-5f);
    }
}

/*
 * Tests the quaternion conversions, Euler orders, interpolation and angle against independent
 * routes: hand-made matrices, direct vector rotation and products of single-axis rotations. Random
 * cases cover general input, while fixed ones pick out particular branches. Since q and -q are the
 * same rotation, most comparisons of quaternions go through a check that accepts either sign. The
 * table of axes per order drives the Euler tests, so it must agree with the order of the enum
 * values.
 */
#include "Runtime/Core/Math/QuaternionMath.h"

#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/MathTestUtilities.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Matrix4x4f.h"

namespace
{
constexpr float kDegrees = 3.14159265f / 180.0f;

// The members index the components of an angle vector, with 0 for x, 1 for y and 2 for z.
struct OrderAxes
{
    int first;  // component of the angle applied first
    int middle; // component of the middle angle
    int last;
};
// Which angle each rotation order applies first, second and last.
constexpr OrderAxes kOrderAxes[kRotationOrderCount] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0},
                                                       {1, 0, 2}, {2, 0, 1}, {2, 1, 0}};

// Sets one component and relies on the vector starting at zero, which leaves a unit axis.
Quaternionf AxisRotation(int axis, float angle)
{
    Vector3f v;
    v[axis] = 1.0f;
    return AxisAngleToQuaternion(v, angle);
}
} // namespace

TEST(QuaternionMath, MatrixToQuaternionBranches)
{
    Quaternionf q;
    // The trace is 3, so this takes the positive-trace branch. Its arithmetic is exact here, which
    // allows an exact comparison.
    MatrixToQuaternion(Matrix3x3f::identity, q);
    EXPECT_EQ(q, Quaternionf(0, 0, 0, 1));

    // Half-turns have trace -1 and take the branch of their largest diagonal element.
    struct Case
    {
        Matrix3x3f m;
        Quaternionf expected;
    };
    const Case cases[] = {
        {Matrix3x3f(1, 0, 0, 0, -1, 0, 0, 0, -1), Quaternionf(1, 0, 0, 0)},
        {Matrix3x3f(-1, 0, 0, 0, 1, 0, 0, 0, -1), Quaternionf(0, 1, 0, 0)},
        {Matrix3x3f(-1, 0, 0, 0, -1, 0, 0, 0, 1), Quaternionf(0, 0, 1, 0)},
    };
    for (const Case& c : cases)
    {
        MatrixToQuaternion(c.m, q);
        // The component solved first comes from a square root and is positive, so the sign is
        // fixed and a plain comparison will do.
        EXPECT_TRUE(CompareApproximately(c.expected, q, 1e-6f));
    }
}

TEST(QuaternionMath, MatrixRoundTrip)
{
    MathRandom random;
    for (int i = 0; i < 500; ++i)
    {
        const Quaternionf q = random.Rotation();
        Matrix3x3f m3;
        QuaternionToMatrix3x3(q, m3);
        Matrix4x4f m4 = Matrix4x4f::identity;
        m4.m_Data[12] = 5.0f; // overwritten: the rotation matrix has no translation
        QuaternionToMatrix(q, m4);
        EXPECT_EQ(m4.GetPosition(), Vector3f::zero);
        EXPECT_EQ(m4.GetRow(3), Vector4f(0, 0, 0, 1));

        const Vector3f v = random.InRange(-2.0f, 2.0f);
        // Rotating the vector directly by the quaternion never forms a matrix, so a wrong sign or
        // a transposed element would show up here.
        EXPECT_TRUE(VectorsNear(RotateVectorByQuat(q, v), m3.MultiplyVector3(v), 1e-5f));
        EXPECT_TRUE(VectorsNear(RotateVectorByQuat(q, v), m4.MultiplyVector3(v), 1e-5f));

        Quaternionf back3, back4;
        MatrixToQuaternion(m3, back3);
        Matrix4x4fToQuaternion(m4, back4);
        // The conversion may return -q, for example when q has a negative w and the trace is
        // positive.
        EXPECT_TRUE(SameRotation(q, back3, 1e-5f)) << "case " << i;
        EXPECT_TRUE(SameRotation(q, back4, 1e-5f)) << "case " << i;
        EXPECT_NEAR(Magnitude(back3), 1.0f, 1e-6f);
    }
}

TEST(QuaternionMath, EulerOrdersApplyTheirAxesInOrder)
{
    const Vector3f angles(0.3f, -0.7f, 1.1f);
    for (int order = 0; order < kRotationOrderCount; ++order)
    {
        const OrderAxes& axes = kOrderAxes[order];
        // The product applies its rightmost factor first, so the first axis of the order stands
        // last.
        const Quaternionf expected = AxisRotation(axes.last, angles[axes.last]) *
                                     AxisRotation(axes.middle, angles[axes.middle]) *
                                     AxisRotation(axes.first, angles[axes.first]);
        EXPECT_TRUE(SameRotation(expected, EulerToQuaternion(angles, order), 1e-6f)) << "order " << order;
    }

    Matrix3x3f fromEuler, fromQuaternion;
    // Ties the separate Euler-to-matrix function to order ZXY. Matrices have no sign ambiguity, so
    // the elements can be compared directly.
    EulerToMatrix(angles, fromEuler);
    QuaternionToMatrix3x3(EulerToQuaternion(angles, kOrderZXY), fromQuaternion);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(fromEuler[i], fromQuaternion[i], 1e-6f) << "element " << i;
}

TEST(QuaternionMath, EulerRoundTripAllOrders)
{
    MathRandom random;
    for (int order = 0; order < kRotationOrderCount; ++order)
    {
        const OrderAxes& axes = kOrderAxes[order];
        for (int i = 0; i < 300; ++i)
        {
            // Staying short of +-180 degrees keeps an outer angle from coming back with the
            // opposite sign through rounding.
            Vector3f angles = random.InRange(-179.0f * kDegrees, 179.0f * kDegrees);
            // At 89 degrees s is about 0.49992, still below the gimbal threshold, so the angles
            // have a unique answer. The cosine there is only about 0.017, which magnifies rounding
            // and calls for the looser tolerance below.
            angles[axes.middle] = random.Range(-89.0f, 89.0f) * kDegrees;
            const Quaternionf q = EulerToQuaternion(angles, order);
            const Vector3f back = QuaternionToEuler(q, order);
            EXPECT_TRUE(VectorsNear(angles, back, 2e-4f)) << "order " << order << " case " << i;
        }
    }
}

TEST(QuaternionMath, EulerGimbalLockAllOrders)
{
    // At +-90 degrees about the middle axis, the first and last rotations share an axis: the
    // first angle comes back as 0 and the last carries their combination.
    MathRandom random;
    for (int order = 0; order < kRotationOrderCount; ++order)
    {
        const OrderAxes& axes = kOrderAxes[order];
        // At 89.95 degrees s is about 0.4999998, past the threshold, so the gimbal branch is also
        // tested slightly away from the pole.
        for (float middle : {90.0f, -90.0f, 89.95f, -89.95f})
        {
            for (int i = 0; i < 50; ++i)
            {
                Vector3f angles = random.InRange(-170.0f * kDegrees, 170.0f * kDegrees);
                angles[axes.middle] = middle * kDegrees;
                const Quaternionf q = EulerToQuaternion(angles, order);
                const Vector3f back = QuaternionToEuler(q, order);
                // The branch assigns this zero as a constant, so the comparison can be exact; it
                // also proves that the branch was taken.
                EXPECT_EQ(back[axes.first], 0.0f) << "order " << order << " middle " << middle;
                // The angles differ from the input, so the rotations are compared instead. Folding
                // the first angle into the last is slightly inexact away from the pole, hence the
                // tolerance.
                EXPECT_TRUE(SameRotation(q, EulerToQuaternion(back, order), 2e-3f))
                    << "order " << order << " middle " << middle << " case " << i;

                // With the first angle already 0 the angles themselves come back.
                angles[axes.first] = 0.0f;
                if (std::fabs(middle) == 90.0f)
                {
                    const Vector3f exact = QuaternionToEuler(EulerToQuaternion(angles, order), order);
                    EXPECT_TRUE(VectorsNear(angles, exact, 2e-3f)) << "order " << order << " middle " << middle;
                }
            }
        }
    }
}

TEST(QuaternionMath, InvalidOrders)
{
    // The orders tried are one past the last, a negative one and one far out of range.
    EXPECT_EQ(EulerToQuaternion(Vector3f(1, 2, 3), kRotationOrderCount), Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(EulerToQuaternion(Vector3f(1, 2, 3), -1), Quaternionf(0, 0, 0, 0));
    // This quaternion is a real rotation with nonzero angles in a valid order: XYZ would give x =
    // 90 degrees. The zero vector therefore comes from the order alone.
    EXPECT_EQ(QuaternionToEuler(Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), 100), Vector3f::zero);
}

TEST(QuaternionMath, Slerp)
{
    const Quaternionf identity = Quaternionf::identity();

    // 10 degrees apart: the near-linear branch, still unit length and halfway.
    const Quaternionf small = AxisAngleToQuaternion(Vector3f::yAxis, 10.0f * kDegrees);
    // The dot product is cos(5 degrees), about 0.996, above the 0.95 threshold. At t = 0.5 the
    // chord's midpoint normalises to the exact middle of the arc.
    const Quaternionf halfSmall = QuaternionSlerp(identity, small, 0.5f);
    EXPECT_NEAR(Magnitude(halfSmall), 1.0f, 1e-6f);
    EXPECT_NEAR(QuaternionAngle(identity, halfSmall), 5.0f * kDegrees, 1e-4f);

    // 120 degrees apart: the arc branch.
    const Quaternionf large = AxisAngleToQuaternion(Vector3f::xAxis, 120.0f * kDegrees);
    // The dot product is cos(60 degrees) = 0.5. The quarter step tells the arc from a chord: a
    // normalised lerp would give about 27.8 degrees there instead of 30.
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f})
    {
        const Quaternionf q = QuaternionSlerp(identity, large, t);
        EXPECT_NEAR(Magnitude(q), 1.0f, 1e-5f);
        EXPECT_TRUE(SameRotation(AxisAngleToQuaternion(Vector3f::xAxis, t * 120.0f * kDegrees), q, 1e-5f)) << t;
    }

    // b and -b are one rotation: the shorter arc is taken either way.
    EXPECT_TRUE(SameRotation(QuaternionSlerp(identity, large, 0.5f), QuaternionSlerp(identity, -large, 0.5f), 1e-6f));
    // The dot product with -small is about -0.996, so the sign must be flipped before the
    // threshold test for the chord branch to be chosen.
    EXPECT_TRUE(SameRotation(QuaternionSlerp(identity, small, 0.5f), QuaternionSlerp(identity, -small, 0.5f), 1e-6f));
    // In the chord branch slerp uses the same formula as Nlerp.
    EXPECT_TRUE(SameRotation(Nlerp(identity, small, 0.5f), halfSmall, 1e-6f));
}

TEST(QuaternionMath, Angle)
{
    const Quaternionf q = AxisAngleToQuaternion(Vector3f::zAxis, 0.8f);
    // The dot product is cos(0.4), so the result also checks the doubling of the half angle.
    EXPECT_NEAR(QuaternionAngle(Quaternionf::identity(), q), 0.8f, 1e-5f);
    EXPECT_NEAR(QuaternionAngle(Quaternionf::identity(), -q), 0.8f, 1e-5f);
    // The dot product is about 1.0001, for which an unclamped acos would return NaN.
    EXPECT_EQ(QuaternionAngle(q, q * 1.0001f), 0.0f); // clamped dot
}

TEST(QuaternionMath, LookRotation)
{
    Quaternionf q;
    // The forward vector is not unit length but is perpendicular to up, so up must map exactly
    // onto the y axis.
    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(1, 0, 1), Vector3f::yAxis, q));
    EXPECT_TRUE(VectorsNear(Normalize(Vector3f(1, 0, 1)), RotateVectorByQuat(q, Vector3f::zAxis), 1e-6f));
    EXPECT_TRUE(VectorsNear(Vector3f::yAxis, RotateVectorByQuat(q, Vector3f::yAxis), 1e-6f));

    // Four distinct nonzero values make a write to any component visible.
    const Quaternionf untouched(0.1f, 0.2f, 0.3f, 0.4f);
    // The first vector is parallel to up and the second has no direction.
    for (const Vector3f& forward : {Vector3f(0, 5, 0), Vector3f(0, 0, 0)})
    {
        q = untouched;
        EXPECT_FALSE(LookRotationToQuaternion(forward, Vector3f::yAxis, q));
        EXPECT_EQ(q, untouched);
    }
}

TEST(QuaternionMath, FromToRotation)
{
    MathRandom random;
    for (int i = 0; i < 200; ++i)
    {
        // The two directions are drawn independently, so the pairs cover a wide range of angles.
        const Vector3f from = random.UnitVector();
        const Vector3f to = random.UnitVector();
        EXPECT_TRUE(VectorsNear(to, RotateVectorByQuat(FromToRotationQuaternion(from, to), from), 1e-4f));
        // Opposite directions: any half-turn about a perpendicular axis.
        EXPECT_TRUE(VectorsNear(-from, RotateVectorByQuat(FromToRotationQuaternion(from, -from), from), 1e-5f));
    }
    // Opposite vectors have a zero cross product, so it cannot supply the axis; here they also lie
    // along a coordinate axis.
    EXPECT_TRUE(VectorsNear(
        -Vector3f::xAxis,
        RotateVectorByQuat(FromToRotationQuaternion(Vector3f::xAxis, -Vector3f::xAxis), Vector3f::xAxis), 1e-6f));
    // The zero tolerance requires equal directions to give the identity without rounding error.
    EXPECT_TRUE(
        SameRotation(Quaternionf::identity(), FromToRotationQuaternion(Vector3f::yAxis, Vector3f::yAxis), 0.0f));
}

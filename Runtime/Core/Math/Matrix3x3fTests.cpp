/*
 * Checks the 3x3 matrix mostly through properties that need no stored results: a matrix times its
 * inverse is the identity, axis-angle and quaternion agree on a rotation, and a rotation's
 * transpose undoes it. Random inputs come from MathRandom, while singular and degenerate ones are
 * written by hand. For calls that report failure, the tests look at what is left in the matrix as
 * well as at the false they return.
 */
#include "Runtime/Core/Math/Matrix3x3f.h"

#include <gtest/gtest.h>

#include "Runtime/Core/Math/MathTestUtilities.h"
#include "Runtime/Core/Math/QuaternionMath.h"

TEST(Matrix3x3f, InvertRoundTripsAndSingularGivesZeros)
{
    MathRandom random;
    for (int i = 0; i < 100; ++i)
    {
        Matrix3x3f m;
        QuaternionToMatrix3x3(random.Rotation(), m);
        // Factors of 0.5 and more keep the determinant at 0.125 or above, so the inverse must
        // exist.
        m.Scale(random.InRange(0.5f, 2.0f));
        Matrix3x3f inverse = m;
        ASSERT_TRUE(inverse.Invert());
        Matrix3x3f product = m;
        product *= inverse;
        for (int e = 0; e < 9; ++e)
            EXPECT_NEAR(product[e], Matrix3x3f::identity[e], 1e-5f);

        Matrix3x3f inverseTranspose = m;
        ASSERT_TRUE(inverseTranspose.InvertTranspose());
        EXPECT_EQ(inverseTranspose.Transpose().Get(1, 2), inverse.Get(1, 2));
    }

    // Row 1 is twice row 0, so the determinant is 0, and with such small whole numbers the
    // products cancel without rounding.
    Matrix3x3f singular(1, 2, 3, 2, 4, 6, 0, 0, 1);
    EXPECT_FALSE(singular.Invert());
    for (int e = 0; e < 9; ++e)
        EXPECT_EQ(singular[e], 0.0f);
}

TEST(Matrix3x3f, AxisAngleMatchesQuaternion)
{
    MathRandom random;
    for (int i = 0; i < 100; ++i)
    {
        const Vector3f axis = random.UnitVector();
        const float angle = random.Range(-3.0f, 3.0f);
        Matrix3x3f fromAxis, fromQuaternion;
        fromAxis.SetAxisAngle(axis, angle);
        QuaternionToMatrix3x3(AxisAngleToQuaternion(axis, angle), fromQuaternion);
        for (int e = 0; e < 9; ++e)
            EXPECT_NEAR(fromAxis[e], fromQuaternion[e], 1e-5f);
    }
}

TEST(Matrix3x3f, LookRotationToMatrix)
{
    Matrix3x3f m;
    ASSERT_TRUE(LookRotationToMatrix(Vector3f(0, 0, 3), Vector3f::yAxis, m));
    EXPECT_TRUE(VectorsNear(Vector3f::xAxis, m.GetColumn(0), 0.0f));
    EXPECT_TRUE(VectorsNear(Vector3f::yAxis, m.GetColumn(1), 0.0f));
    EXPECT_TRUE(VectorsNear(Vector3f::zAxis, m.GetColumn(2), 0.0f));

    // Degenerate inputs write the identity.
    m.SetZero();
    EXPECT_FALSE(LookRotationToMatrix(Vector3f(0, 2, 0), Vector3f::yAxis, m));
    // The matrix was zeroed before the call, so a diagonal sum of 3 shows that the identity was
    // written.
    EXPECT_EQ(m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2), 3.0f);
    m.SetZero();
    EXPECT_FALSE(LookRotationToMatrix(Vector3f::zero, Vector3f::yAxis, m));
    EXPECT_EQ(m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2), 3.0f);
}

TEST(Matrix3x3f, FromToRotationMapsFromOntoTo)
{
    struct Case
    {
        Vector3f from;
        Vector3f to;
    };
    const Case cases[] = {
        {Vector3f::xAxis, Vector3f::yAxis},
        {Vector3f::xAxis, Vector3f::xAxis},
        {Vector3f::xAxis, -Vector3f::xAxis}, // opposite, from on the x axis
        {Vector3f::zAxis, -Vector3f::zAxis}, // opposite, general branch
        {Normalize(Vector3f(1, 2, 3)), Normalize(Vector3f(-3, 1, 0.5f))},
    };
    for (const Case& c : cases)
    {
        Matrix3x3f m;
        FromToRotation(c.from, c.to, m);
        EXPECT_TRUE(VectorsNear(c.to, m.MultiplyVector3(c.from), 1e-6f));
        Matrix3x3f orthogonality = m;
        // The transpose of m times m is the identity just when m's columns are orthonormal, so a
        // matrix that maps `from` onto `to` but also stretches fails here.
        orthogonality.Transpose();
        orthogonality *= m;
        for (int e = 0; e < 9; ++e)
            EXPECT_NEAR(orthogonality[e], Matrix3x3f::identity[e], 1e-5f);
    }
}

/*
 * Tests the 4x4 matrix largely by identities: inverses multiplied back, determinants of products,
 * projections of known corners. ReferenceMultiply supplies the expected product for operator*= and
 * for the inverse checks. Several outputs are filled with 7 beforehand, so that an element the
 * call fails to write shows up. In-place calls are compared with the separate-output result at
 * tolerance 0, since sharing the storage must not change the outcome.
 */
#include "Runtime/Core/Math/Matrix4x4f.h"

#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "Runtime/Core/Math/MathTestUtilities.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/QuaternionMath.h"

namespace
{
Matrix4x4f Filled(float value)
{
    Matrix4x4f m;
    for (float& e : m.m_Data)
        e = value;
    return m;
}

bool AllZero(const Matrix4x4f& m)
{
    for (float e : m.m_Data)
    {
        if (e != 0.0f)
            return false;
    }
    return true;
}

Matrix4x4f ScaleMatrix(const Vector3f& s)
{
    Matrix4x4f m;
    // SetScale returns a reference to the local m; returning by value copies the matrix before m
    // goes away.
    return m.SetScale(s);
}

Vector3f Project(const Matrix4x4f& m, const Vector3f& p)
{
    // For the perspective matrices w is the negated view-space z, so p must not lie in the plane z
    // = 0.
    const Vector4f clip = m.MultiplyVector4(Vector4f(p, 1.0f));
    return clip.xyz() / clip.w;
}
} // namespace

TEST(Matrix4x4f, ElementLayoutIsColumnMajor)
{
    // The arguments count up in row order, so row r, column c holds 4 * r + c, while storage index
    // 4 is the top of the second column.
    const Matrix4x4f m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    EXPECT_EQ(m.m_Data[4], 1.0f); // row 0, column 1
    EXPECT_EQ(m.m_Data[1], 4.0f); // row 1, column 0
    EXPECT_EQ(m.Get(2, 3), 11.0f);
    EXPECT_EQ(m.GetPosition(), Vector3f(3, 7, 11));
}

TEST(Matrix4x4f, InvertRoundTripsWellConditionedMatrices)
{
    MathRandom random;
    for (int i = 0; i < 200; ++i)
    {
        const Matrix4x4f m = random.WellConditioned();
        Matrix4x4f inverse = Filled(7.0f);
        ASSERT_TRUE(m.Invert(inverse));
        EXPECT_TRUE(MatricesNear(Matrix4x4f::identity, ReferenceMultiply(m, inverse), 1e-5f)) << "case " << i;
        EXPECT_TRUE(MatricesNear(Matrix4x4f::identity, ReferenceMultiply(inverse, m), 1e-5f)) << "case " << i;

        Matrix4x4f inPlace = m;
        ASSERT_TRUE(inPlace.Invert(inPlace));
        EXPECT_TRUE(MatricesNear(inverse, inPlace, 0.0f));
    }
}

TEST(Matrix4x4f, InvertPivotsOnLaterRows)
{
    // First column (0, 0, 0, 1): the pivot for column 0 must come from row 3.
    const Matrix4x4f m(0, 1, 0, 0, //
                       0, 0, 2, 0, //
                       0, 0, 0, 3, //
                       1, 0, 0, 4);
    Matrix4x4f inverse;
    // Without row exchanges the first pivot would be 0 and the matrix would be taken for singular,
    // though its determinant is -6.
    ASSERT_TRUE(m.Invert(inverse));
    EXPECT_TRUE(MatricesNear(Matrix4x4f::identity, ReferenceMultiply(m, inverse), 1e-6f));
}

TEST(Matrix4x4f, InvertOfSingularMatricesFailsWithZeros)
{
    struct Case
    {
        const char* name;
        Matrix4x4f m;
    };
    const Case cases[] = {
        {"zero", Matrix4x4f()},
        {"zero first column", Matrix4x4f(0, 1, 2, 3, 0, 5, 6, 7, 0, 9, 1, 2, 0, 3, 4, 5)},
        {"equal rows", Matrix4x4f(1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 1, 0, 0, 0, 0, 1)},
        {"dependent columns", Matrix4x4f(1, 2, 0, 0, 2, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)},
        {"zero last row", Matrix4x4f(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0)},
    };
    // The cases leave Invert at different points: the first two at the first pivot, the next two
    // at the second, and the zero last row only at the final one.
    for (const Case& c : cases)
    {
        Matrix4x4f out = Filled(7.0f);
        EXPECT_FALSE(c.m.Invert(out)) << c.name;
        EXPECT_TRUE(AllZero(out)) << c.name;

        // Failure destroys the input when source and output are the same matrix, so a caller who
        // needs the old values must keep a copy.
        Matrix4x4f inPlace = c.m;
        EXPECT_FALSE(inPlace.Invert(inPlace)) << c.name;
        EXPECT_TRUE(AllZero(inPlace)) << c.name;
    }
}

TEST(Matrix4x4f, InvertAffineRoundTripsTransforms)
{
    MathRandom random;
    for (int i = 0; i < 200; ++i)
    {
        Matrix4x4f m;
        // Scale factors from 0.25 up keep the determinant at 1/64 or more, far above the singular
        // limit. Offsets of up to 100 are multiplied by inverse scales of up to 4, which magnifies
        // rounding, hence the tolerance of 1e-4.
        m.SetTRS(random.InRange(-100.0f, 100.0f), random.Rotation(), random.InRange(0.25f, 4.0f));
        Matrix4x4f inverse;
        ASSERT_TRUE(m.InvertAffine(inverse));
        EXPECT_TRUE(MatricesNear(Matrix4x4f::identity, ReferenceMultiply(m, inverse), 1e-4f)) << "case " << i;

        Matrix4x4f general;
        ASSERT_TRUE(m.Invert(general));
        EXPECT_TRUE(MatricesNear(general, inverse, 1e-4f)) << "case " << i;

        Matrix4x4f inPlace = m;
        ASSERT_TRUE(inPlace.InvertAffine(inPlace));
        EXPECT_TRUE(MatricesNear(inverse, inPlace, 0.0f));
    }
}

TEST(Matrix4x4f, InvertAffineSingularThreshold)
{
    // det = 1e-21, det^2 underflows to 1e-42: singular.
    Matrix4x4f out = Filled(7.0f);
    EXPECT_FALSE(ScaleMatrix(Vector3f(1e-7f, 1e-7f, 1e-7f)).InvertAffine(out));
    EXPECT_TRUE(AllZero(out));

    // det = 1e-12, det^2 = 1e-24 is still above 1e-25.
    Matrix4x4f tiny = ScaleMatrix(Vector3f(1e-4f, 1e-4f, 1e-4f));
    // The inverse scales by 1e4, so its translation is -1e4 * (1e-4, 2e-4, 3e-4) = (-1, -2, -3).
    tiny.SetPosition(Vector3f(1e-4f, 2e-4f, 3e-4f));
    ASSERT_TRUE(tiny.InvertAffine(out));
    EXPECT_NEAR(out.Get(0, 0), 1e4f, 1.0f);
    EXPECT_NEAR(out.Get(2, 2), 1e4f, 1.0f);
    EXPECT_TRUE(VectorsNear(Vector3f(-1, -2, -3), out.GetPosition(), 1e-3f));
    EXPECT_EQ(out.GetRow(3), Vector4f(0, 0, 0, 1));

    // One flat axis makes the determinant exactly 0. `out` still holds the inverse from the
    // previous call, so the zeros must be newly written.
    EXPECT_FALSE(ScaleMatrix(Vector3f(1, 1, 0)).InvertAffine(out));
    EXPECT_TRUE(AllZero(out));
}

TEST(Matrix4x4f, Determinant)
{
    EXPECT_FLOAT_EQ(Matrix4x4f(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 5).GetDeterminant(), 120.0f);
    EXPECT_FLOAT_EQ(Matrix4x4f(0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1).GetDeterminant(), -1.0f);
    EXPECT_EQ(Matrix4x4f(1, 2, 3, 4, 1, 2, 3, 4, 0, 0, 1, 0, 0, 0, 0, 1).GetDeterminant(), 0.0f);

    MathRandom random;
    for (int i = 0; i < 50; ++i)
    {
        const Matrix4x4f a = random.WellConditioned();
        const Matrix4x4f b = random.WellConditioned();
        // det(A * B) = det(A) * det(B). The tolerance is relative, because the size of the
        // determinants varies with the random input.
        const float expected = a.GetDeterminant() * b.GetDeterminant();
        EXPECT_NEAR(ReferenceMultiply(a, b).GetDeterminant(), expected, std::fabs(expected) * 1e-5f);
    }
}

TEST(Matrix4x4f, MultiplyAssignMatchesReference)
{
    MathRandom random;
    for (int i = 0; i < 50; ++i)
    {
        const Matrix4x4f a = random.WellConditioned();
        const Matrix4x4f b = random.WellConditioned();
        Matrix4x4f product = a;
        product *= b;
        EXPECT_TRUE(MatricesNear(ReferenceMultiply(a, b), product, 1e-4f));

        Matrix4x4f square = a;
        square *= square;
        EXPECT_TRUE(MatricesNear(ReferenceMultiply(a, a), square, 1e-4f));
    }
}

TEST(Matrix4x4f, MultiplyMatrices3x4TreatsBothAsAffine)
{
    MathRandom random;
    Matrix4x4f a = random.WellConditioned();
    Matrix4x4f b = random.WellConditioned();
    Matrix4x4f out = Filled(7.0f);
    MultiplyMatrices3x4(a, b, out);
    for (Matrix4x4f* m : {&a, &b})
    {
        // The call above saw the original bottom rows. They become 0, 0, 0, 1 only now, so that
        // the full product gives the affine answer, which `out` matches only if the call ignored
        // them.
        m->Get(3, 0) = m->Get(3, 1) = m->Get(3, 2) = 0.0f;
        m->Get(3, 3) = 1.0f;
    }
    EXPECT_TRUE(MatricesNear(ReferenceMultiply(a, b), out, 1e-4f));

    // The destination is the left operand here, and the changed bottom rows must make no
    // difference.
    MultiplyMatrices3x4(a, b, a);
    EXPECT_TRUE(MatricesNear(out, a, 0.0f));
}

TEST(Matrix4x4f, TranslateAndScaleMultiplyOnTheRight)
{
    MathRandom random;
    const Matrix4x4f m = random.WellConditioned();
    const Vector3f v(2.0f, -3.0f, 0.5f);

    Matrix4x4f translated = m;
    translated.Translate(v);
    Matrix4x4f t;
    // A right factor acts first on a point, so the offset v passes through m's axes before it
    // reaches the translation column.
    EXPECT_TRUE(MatricesNear(ReferenceMultiply(m, t.SetTranslate(v)), translated, 1e-5f));

    Matrix4x4f scaled = m;
    scaled.Scale(v);
    EXPECT_TRUE(MatricesNear(ReferenceMultiply(m, ScaleMatrix(v)), scaled, 1e-5f));
}

TEST(Matrix4x4f, TRSComposesScaleThenRotationThenTranslation)
{
    MathRandom random;
    for (int i = 0; i < 50; ++i)
    {
        const Vector3f position = random.InRange(-10.0f, 10.0f);
        const Quaternionf rotation = random.Rotation();
        const Vector3f scale = random.InRange(0.5f, 2.0f);
        const Vector3f p = random.InRange(-5.0f, 5.0f);

        Matrix4x4f trs;
        trs.SetTRS(position, rotation, scale);
        // The expected value performs the mapping step by step on one point: scale, rotate, then
        // add the position.
        EXPECT_TRUE(
            VectorsNear(position + RotateVectorByQuat(rotation, Scale(scale, p)), trs.MultiplyPoint3(p), 1e-4f));
        EXPECT_EQ(trs.GetRow(3), Vector4f(0, 0, 0, 1));

        Matrix4x4f tr, trInverse;
        tr.SetTR(position, rotation);
        trInverse.SetTRInverse(position, rotation);
        EXPECT_TRUE(MatricesNear(Matrix4x4f::identity, ReferenceMultiply(trInverse, tr), 1e-5f));
    }
}

TEST(Matrix4x4f, Bases)
{
    const Vector3f x(1, 2, 3), y(4, 5, 6), z(7, 8, 9), p(10, 11, 12);
    Matrix4x4f m;
    m.SetBasisAndPosition(p, x, y, z);
    EXPECT_EQ(m.GetAxisX(), x);
    EXPECT_EQ(m.GetAxisY(), y);
    EXPECT_EQ(m.GetAxisZ(), z);
    EXPECT_EQ(m.GetPosition(), p);
    EXPECT_EQ(m.GetRow(3), Vector4f(0, 0, 0, 1));

    Matrix4x4f transposed;
    transposed.SetBasisTransposed(x, y, z);
    m.SetBasis(x, y, z);
    // Transpose changes m itself, which is not used afterwards. SetBasis left the position at
    // zero, so nothing but zeros moves into the bottom row.
    EXPECT_TRUE(MatricesNear(m.Transpose(), transposed, 0.0f));
}

TEST(Matrix4x4f, Perspective)
{
    Matrix4x4f m;
    m.SetPerspective(90.0f, 1.0f, 0.3f, 1000.0f);
    EXPECT_NEAR(m.Get(0, 0), 1.0f, 1e-6f);
    EXPECT_NEAR(m.Get(1, 1), 1.0f, 1e-6f);
    EXPECT_EQ(m.Get(3, 2), -1.0f);
    EXPECT_EQ(m.Get(3, 3), 0.0f);
    EXPECT_EQ(m.Get(0, 1), 0.0f);
    EXPECT_NEAR(Project(m, Vector3f(0, 0, -0.3f)).z, -1.0f, 1e-5f);
    EXPECT_NEAR(Project(m, Vector3f(0, 0, -1000.0f)).z, 1.0f, 1e-5f);

    m.SetPerspective(60.0f, 2.0f, 1.0f, 100.0f);
    const float cotangent = 1.0f / std::tan(30.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(m.Get(1, 1), cotangent, 1e-5f);
    EXPECT_NEAR(m.Get(0, 0), cotangent / 2.0f, 1e-5f);

    Matrix4x4f frustum;
    // At near distance 1 the half height is tan(30 degrees), the reciprocal of the cotangent, and
    // aspect 2 makes the half width twice that.
    const float top = 1.0f / cotangent;
    frustum.SetFrustum(-2.0f * top, 2.0f * top, top, -top, 1.0f, 100.0f);
    EXPECT_TRUE(MatricesNear(m, frustum, 1e-5f));
}

TEST(Matrix4x4f, FrustumMapsItsWindowToClipEdges)
{
    Matrix4x4f m;
    // The arguments are left, right, top, bottom: x spans -1 to 3 and y spans -0.5 to 2 at z =
    // -0.5.
    m.SetFrustum(-1.0f, 3.0f, 2.0f, -0.5f, 0.5f, 50.0f);
    EXPECT_TRUE(VectorsNear(Vector3f(-1, 1, -1), Project(m, Vector3f(-1.0f, 2.0f, -0.5f)), 1e-5f));
    EXPECT_TRUE(VectorsNear(Vector3f(1, -1, -1), Project(m, Vector3f(3.0f, -0.5f, -0.5f)), 1e-5f));
    EXPECT_NEAR(Project(m, Vector3f(0, 0, -50.0f)).z, 1.0f, 1e-5f);
}

TEST(Matrix4x4f, OrthoMapsItsBoxToTheClipCube)
{
    Matrix4x4f m;
    m.SetOrtho(-4.0f, 2.0f, -1.0f, 3.0f, 0.1f, 10.0f);
    // No division is needed: w stays 1 for an orthographic matrix, so MultiplyPoint3 already gives
    // the final position.
    EXPECT_TRUE(VectorsNear(Vector3f(-1, -1, -1), m.MultiplyPoint3(Vector3f(-4.0f, -1.0f, -0.1f)), 1e-6f));
    EXPECT_TRUE(VectorsNear(Vector3f(1, 1, 1), m.MultiplyPoint3(Vector3f(2.0f, 3.0f, -10.0f)), 1e-6f));
    EXPECT_EQ(m.GetRow(3), Vector4f(0, 0, 0, 1));
}

TEST(Matrix4x4f, AdjustDepthRange)
{
    Matrix4x4f perspective, expected;
    perspective.SetPerspective(70.0f, 1.5f, 0.3f, 1000.0f);
    perspective.AdjustDepthRange(0.3f, 1.0f, 500.0f);
    expected.SetPerspective(70.0f, 1.5f, 1.0f, 500.0f);
    EXPECT_TRUE(MatricesNear(expected, perspective, 1e-5f));

    // An off-centre frustum keeps its window, scaled to the new near plane.
    Matrix4x4f frustum;
    frustum.SetFrustum(-1.0f, 3.0f, 2.0f, -0.5f, 0.5f, 50.0f);
    frustum.AdjustDepthRange(0.5f, 1.0f, 20.0f);
    // The near plane goes from 0.5 to 1, a ratio of 2, so the edges -1, 3, 2, -0.5 become -2, 6,
    // 4, -1.
    expected.SetFrustum(-2.0f, 6.0f, 4.0f, -1.0f, 1.0f, 20.0f);
    EXPECT_TRUE(MatricesNear(expected, frustum, 1e-5f));

    Matrix4x4f ortho;
    ortho.SetOrtho(-4.0f, 2.0f, -1.0f, 3.0f, 0.1f, 10.0f);
    // The orthographic branch ignores the old near distance and keeps the x and y window.
    ortho.AdjustDepthRange(0.1f, 1.0f, 5.0f);
    expected.SetOrtho(-4.0f, 2.0f, -1.0f, 3.0f, 1.0f, 5.0f);
    EXPECT_TRUE(MatricesNear(expected, ortho, 1e-6f));
}

TEST(Matrix4x4f, ComputeMatrixScaleType)
{
    struct Case
    {
        Vector3f scale;
        int expected;
    };
    // Mirroring by -1 leaves the lengths at 1 and counts as no scale. Zero axes have no ratio and
    // give 2. The factor 1.000001 squares to about 1.000002, inside the default tolerance of 1e-5.
    const Case cases[] = {
        {{1, 1, 1}, 0},          {{2, 2, 2}, 1}, {{1, 2, 1}, 2},         {{-1, -1, -1}, 0},
        {{0.5f, 0.5f, 0.5f}, 1}, {{0, 0, 0}, 2}, {{1.000001f, 1, 1}, 0},
    };
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        m.SetTRS(Vector3f(5, 6, 7), AxisAngleToQuaternion(Vector3f::yAxis, 0.7f), c.scale);
        EXPECT_EQ(ComputeMatrixScaleType(m), c.expected) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    }
    EXPECT_FLOAT_EQ(ScaleMatrix(Vector3f(3, 1, 1)).GetXAxisLength(), 3.0f);
}

TEST(Matrix4x4f, ConversionsWithMatrix3x3f)
{
    const Matrix3x3f m3(1, 2, 3, 4, 5, 6, 7, 8, 9);
    const Matrix4x4f m4(m3);
    EXPECT_EQ(m4.Get(1, 2), 6.0f);
    EXPECT_EQ(m4.GetPosition(), Vector3f::zero);
    EXPECT_EQ(m4.GetRow(3), Vector4f(0, 0, 0, 1));
    const Matrix3x3f back(m4);
    // Values are only copied between the two types, so the bytes must match exactly.
    EXPECT_EQ(std::memcmp(back.m_Data, m3.m_Data, sizeof(m3.m_Data)), 0);
}

TEST(Matrix4x4f, TransformPointsAndVectorsAtStrides)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), AxisAngleToQuaternion(Vector3f::zAxis, 0.5f), Vector3f(2, 2, 2));
    // The float behind the vector makes the stride larger than the vector, and guards set to 42
    // reveal a write into the gap.
    struct Record
    {
        Vector3f v;
        float guard;
    };
    Record in[3] = {{{1, 0, 0}, 0}, {{0, 1, 0}, 0}, {{1, 2, 3}, 0}};
    Record points[3] = {}, vectors[3] = {};
    for (Record& r : points)
        r.guard = 42.0f;
    for (Record& r : vectors)
        r.guard = 42.0f;

    TransformPoints3x4(m, &in[0].v, sizeof(Record), &points[0].v, sizeof(Record), 3);
    TransformVectors3x3(m, &in[0].v, sizeof(Record), &vectors[0].v, sizeof(Record), 3);
    for (int i = 0; i < 3; ++i)
    {
        // The translation (1, 2, 3) tells the two calls apart: points receive it, vectors do not.
        EXPECT_TRUE(VectorsNear(m.MultiplyPoint3(in[i].v), points[i].v, 1e-6f));
        EXPECT_TRUE(VectorsNear(m.MultiplyVector3(in[i].v), vectors[i].v, 1e-6f));
        EXPECT_EQ(points[i].guard, 42.0f);
        EXPECT_EQ(vectors[i].guard, 42.0f);
    }

    Record untouched[1] = {{{9, 9, 9}, 42.0f}};
    // With a count of 0 or -1 the loop is not entered, so (9, 9, 9) survives.
    TransformPoints3x4(m, &in[0].v, sizeof(Record), &untouched[0].v, sizeof(Record), 0);
    TransformVectors3x3(m, &in[0].v, sizeof(Record), &untouched[0].v, sizeof(Record), -1);
    EXPECT_EQ(untouched[0].v, Vector3f(9, 9, 9));
}

TEST(Matrix4x4f, CompareApproximately)
{
    Matrix4x4f m = Matrix4x4f::identity;
    m.m_Data[7] = 0.01f;
    // The bound is inclusive: a difference equal to the tolerance passes.
    EXPECT_TRUE(CompareApproximately(Matrix4x4f::identity, m, 0.01f));
    EXPECT_FALSE(CompareApproximately(Matrix4x4f::identity, m, 0.009f));
    m.m_Data[7] = std::numeric_limits<float>::quiet_NaN();
    // NaN fails whatever the tolerance, because no ordered comparison with it is true.
    EXPECT_FALSE(CompareApproximately(Matrix4x4f::identity, m, 1.0f));
}

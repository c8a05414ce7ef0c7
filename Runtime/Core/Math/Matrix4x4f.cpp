/*
 * Builds, combines and inverts 4x4 transforms and projections stored by column. The setters
 * overwrite the matrix, whereas Translate, Scale and operator*= multiply on the right, so the
 * newest factor acts first on a point. The two inverses share one failure contract, zeros and
 * false: Invert eliminates on the full matrix, InvertAffine reads just the 3x3 block and the
 * translation. Both, like MultiplyMatrices3x4, finish the result in locals before storing it, so
 * the output may be an input.
 */
#include "Runtime/Core/Math/Matrix4x4f.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/MatrixArrayMath.h"
#include "Runtime/Core/Math/QuaternionMath.h"

namespace
{
// Threshold on the squared determinant of the 3x3 block below which an affine matrix counts as singular.
constexpr double kAffineSingularDetSquared = 1e-25;

void SetAllZero(Matrix4x4f& m)
{
    std::memset(m.m_Data, 0, sizeof(m.m_Data));
}
} // namespace

Matrix4x4f::Matrix4x4f(const float* data)
{
    std::memcpy(m_Data, data, sizeof(m_Data));
}

Matrix4x4f::Matrix4x4f(const Matrix3x3f& m)
{
    *this = m;
}

Matrix4x4f& Matrix4x4f::operator=(const Matrix3x3f& m)
{
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
            Get(r, c) = m.Get(r, c);
        Get(3, c) = 0.0f;
        Get(c, 3) = 0.0f;
    }
    m_Data[15] = 1.0f;
    return *this;
}

float Matrix4x4f::GetXAxisLength() const
{
    return Magnitude(GetAxisX());
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& rhs)
{
    // This matrix is left operand and destination at once, and rhs may be the same object too, so
    // MultiplyMatrices4x4 must cope with overlapping arguments.
    MultiplyMatrices4x4(*this, rhs, *this);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    *this = identity;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetZero()
{
    SetAllZero(*this);
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    TransposeMatrix4x4(*this, *this);
    return *this;
}

float Matrix4x4f::GetDeterminant() const
{
    // The 24 terms of the Leibniz formula: column of rows 0..3 and the permutation's sign.
    static constexpr signed char kPermutations[24][5] = {
        {0, 1, 2, 3, 1},  {0, 1, 3, 2, -1}, {0, 2, 1, 3, -1}, {0, 2, 3, 1, 1},  {0, 3, 1, 2, 1},  {0, 3, 2, 1, -1},
        {1, 0, 2, 3, -1}, {1, 0, 3, 2, 1},  {1, 2, 0, 3, 1},  {1, 2, 3, 0, -1}, {1, 3, 0, 2, -1}, {1, 3, 2, 0, 1},
        {2, 0, 1, 3, 1},  {2, 0, 3, 1, -1}, {2, 1, 0, 3, -1}, {2, 1, 3, 0, 1},  {2, 3, 0, 1, 1},  {2, 3, 1, 0, -1},
        {3, 0, 1, 2, -1}, {3, 0, 2, 1, 1},  {3, 1, 0, 2, 1},  {3, 1, 2, 0, -1}, {3, 2, 0, 1, -1}, {3, 2, 1, 0, 1}};
    double sum = 0.0;
    for (const auto& p : kPermutations)
    {
        // The entry {1, 0, 2, 3, -1} contributes -(m01 * m10 * m22 * m33). Working in double loses
        // less when large terms cancel.
        sum += double(p[4]) * double(Get(0, p[0])) * double(Get(1, p[1])) * double(Get(2, p[2])) * double(Get(3, p[3]));
    }
    return float(sum);
}

bool Matrix4x4f::Invert(Matrix4x4f& out) const
{
    // Gauss-Jordan with partial pivoting on [row i of M | row i of I]; rows are swapped by pointer.
    float rows[4][8];
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            rows[i][j] = Get(i, j);
            rows[i][j + 4] = i == j ? 1.0f : 0.0f;
        }
    }
    float* r0 = rows[0];
    float* r1 = rows[1];
    float* r2 = rows[2];
    float* r3 = rows[3];

    const auto pivot = [](float*& lower, float*& upper, int column)
    {
        if (std::fabs(lower[column]) > std::fabs(upper[column]))
            std::swap(lower, upper);
    };
    // Subtracts m * pivotRow from row over the columns after `column`; right-hand terms are skipped
    // where the pivot row holds 0 (a common case: the identity half is sparse).
    const auto eliminate = [](float* row, const float* pivotRow, int column, bool skipZeroRightHand)
    {
        // The entry in `column` itself is not updated: it would become 0 and is not read again.
        const float m = row[column] / pivotRow[column];
        for (int j = column + 1; j < 4; ++j)
            row[j] -= m * pivotRow[j];
        for (int j = 4; j < 8; ++j)
        {
            if (!skipZeroRightHand || pivotRow[j] != 0.0f)
                row[j] -= m * pivotRow[j];
        }
    };

    // Going from the bottom up carries the largest entry of the column to r0. With a first column
    // of (0, 0, 0, 1), three swaps lift row 3 to the top and push the others down one place.
    pivot(r3, r2, 0);
    pivot(r2, r1, 0);
    pivot(r1, r0, 0);
    // The pivot has the largest magnitude in its column, so 0 here means that the whole column is
    // zero. The comparison is exact: nearly singular matrices go on, unlike in InvertAffine.
    if (r0[0] == 0.0f)
    {
        SetAllZero(out);
        return false;
    }
    eliminate(r1, r0, 0, true);
    eliminate(r2, r0, 0, true);
    eliminate(r3, r0, 0, true);

    pivot(r3, r2, 1);
    pivot(r2, r1, 1);
    if (r1[1] == 0.0f)
    {
        SetAllZero(out);
        return false;
    }
    eliminate(r2, r1, 1, true);
    eliminate(r3, r1, 1, true);

    pivot(r3, r2, 2);
    if (r2[2] == 0.0f)
    {
        SetAllZero(out);
        return false;
    }
    eliminate(r3, r2, 2, false);
    if (r3[3] == 0.0f)
    {
        SetAllZero(out);
        return false;
    }

    // Back substitution runs from the last row up, because a row needs the finished rows below it.
    // Just the right half is updated; the left half keeps its old values, which still serve as
    // multipliers.
    const float s3 = 1.0f / r3[3];
    for (int j = 4; j < 8; ++j)
        r3[j] *= s3;

    const float m23 = r2[3];
    const float s2 = 1.0f / r2[2];
    for (int j = 4; j < 8; ++j)
        r2[j] = s2 * (r2[j] - r3[j] * m23);
    const float m13 = r1[3];
    const float m03 = r0[3];
    for (int j = 4; j < 8; ++j)
    {
        r1[j] -= r3[j] * m13;
        r0[j] -= r3[j] * m03;
    }

    const float m12 = r1[2];
    const float s1 = 1.0f / r1[1];
    for (int j = 4; j < 8; ++j)
        r1[j] = s1 * (r1[j] - r2[j] * m12);
    const float m02 = r0[2];
    for (int j = 4; j < 8; ++j)
        r0[j] -= r2[j] * m02;

    const float m01 = r0[1];
    const float s0 = 1.0f / r0[0];
    for (int j = 4; j < 8; ++j)
        r0[j] = s0 * (r0[j] - r1[j] * m01);

    // Written only now: `out` may be this matrix, which was read in full above.
    const float* result[4] = {r0, r1, r2, r3};
    // No swap has to be undone: r0 to r3 are ordered by pivot column, which is the row order of
    // the inverse.
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
            out.Get(i, j) = result[i][j + 4];
    }
    return true;
}

// Divides the adjugate of the 3x3 block by its determinant and derives the translation from that.
// The bottom row is taken to be 0, 0, 0, 1 without being read.
bool Matrix4x4f::InvertAffine(Matrix4x4f& out) const
{
    const float a00 = Get(0, 0), a01 = Get(0, 1), a02 = Get(0, 2);
    const float a10 = Get(1, 0), a11 = Get(1, 1), a12 = Get(1, 2);
    const float a20 = Get(2, 0), a21 = Get(2, 1), a22 = Get(2, 2);

    // Positive and negative products summed apart, which loses less to cancellation.
    const float products[6] = {a00 * a11 * a22,  a10 * a21 * a02,  a20 * a01 * a12,
                               -a20 * a11 * a02, -a10 * a01 * a22, -a00 * a21 * a12};
    float positive = 0.0f;
    float negative = 0.0f;
    for (float t : products)
    {
        if (t >= 0.0f)
            positive += t;
        else
            negative += t;
    }
    const float det = positive + negative;
    // Squaring drops the sign, so mirrored matrices are accepted. The limit corresponds to a
    // determinant of about 3.2e-13, which a uniform scale reaches near 6.8e-5.
    const float detSquared = det * det;
    if (double(detSquared) < kAffineSingularDetSquared)
    {
        SetAllZero(out);
        return false;
    }

    const float invDet = 1.0f / det;
    const float tx = Get(0, 3), ty = Get(1, 3), tz = Get(2, 3);
    Matrix4x4f r;
    r.Get(0, 0) = (a11 * a22 - a21 * a12) * invDet;
    r.Get(0, 1) = -(a01 * a22 - a21 * a02) * invDet;
    r.Get(0, 2) = (a01 * a12 - a11 * a02) * invDet;
    r.Get(1, 0) = -(a10 * a22 - a20 * a12) * invDet;
    r.Get(1, 1) = (a00 * a22 - a20 * a02) * invDet;
    r.Get(1, 2) = -(a00 * a12 - a10 * a02) * invDet;
    r.Get(2, 0) = (a10 * a21 - a20 * a11) * invDet;
    r.Get(2, 1) = -(a00 * a21 - a20 * a01) * invDet;
    r.Get(2, 2) = (a00 * a11 - a10 * a01) * invDet;
    // Solving q = A * p + t for p gives inv(A) * q - inv(A) * t, so the block entries must be
    // ready first. Scale 2 with translation (4, 0, 0) inverts to 0.5 and (-2, 0, 0).
    for (int i = 0; i < 3; ++i)
        r.Get(i, 3) = -(r.Get(i, 0) * tx + r.Get(i, 1) * ty + r.Get(i, 2) * tz);
    r.Get(3, 3) = 1.0f;
    out = r;
    return true;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& t)
{
    *this = identity;
    SetPosition(t);
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& t)
{
    // Adds M * (t, 0) to the last column. Row 3 is included, so a matrix with a perspective row is
    // handled too.
    for (int r = 0; r < 4; ++r)
        m_Data[12 + r] += m_Data[r] * t.x + m_Data[4 + r] * t.y + m_Data[8 + r] * t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& s)
{
    *this = identity;
    m_Data[0] = s.x;
    m_Data[5] = s.y;
    m_Data[10] = s.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& s)
{
    for (int r = 0; r < 4; ++r)
    {
        m_Data[r] *= s.x;
        m_Data[4 + r] *= s.y;
        m_Data[8 + r] *= s.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix(rotation, *this);
    SetPosition(position);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    QuaternionToMatrix(rotation, *this);
    // Scaling the columns gives R * S, so a point is scaled before it is rotated. Three rows
    // suffice, unlike in Scale, because the bottom row of a rotation matrix holds zeros in these
    // columns.
    for (int r = 0; r < 3; ++r)
    {
        m_Data[r] *= scale.x;
        m_Data[4 + r] *= scale.y;
        m_Data[8 + r] *= scale.z;
    }
    SetPosition(position);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    // The inverse of T * R is inv(R) * inv(T). The conjugate equals inv(R) only for a unit
    // quaternion, and Translate then puts the negated offset on the right, where it acts first.
    QuaternionToMatrix(Conjugate(rotation), *this);
    return Translate(-position);
}

Matrix4x4f& Matrix4x4f::SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    return SetBasisAndPosition(Vector3f::zero, x, y, z);
}

Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    *this = identity;
    const Vector3f* rows[3] = {&x, &y, &z};
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            Get(r, c) = (*rows[r])[c];
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasisAndPosition(const Vector3f& position, const Vector3f& x, const Vector3f& y,
                                            const Vector3f& z)
{
    *this = Matrix4x4f(x.x, y.x, z.x, position.x, x.y, y.y, z.y, position.y, x.z, y.z, z.z, position.z, 0.0f, 0.0f,
                       0.0f, 1.0f);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovYDegrees, float aspect, float zNear, float zFar)
{
    // Half the field of view in radians: 90 degrees gives 45 / 360 * 2 = 0.25, and times pi about
    // 0.785.
    const float angle = ((fovYDegrees * 0.5f) / 360.0f * 2.0f) * 3.1415927f;
    const float cotangent = std::cos(angle) / std::sin(angle);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    // Has to follow SetPerspectiveCotan, which writes the cotangent here without the aspect.
    Get(0, 0) = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotanHalfFovY, float zNear, float zFar)
{
    SetAllZero(*this);
    // Negative when zFar exceeds zNear. Planes 1 and 100 give about -1.0202 and -2.0202 in row 2:
    // z = -1 yields depth -1 / 1 = -1, and z = -100 yields 100 / 100 = 1.
    const float depth = zNear - zFar;
    Get(0, 0) = cotanHalfFovY;
    Get(1, 1) = cotanHalfFovY;
    Get(2, 2) = (zNear + zFar) / depth;
    Get(2, 3) = 2.0f * zNear * zFar / depth;
    Get(3, 2) = -1.0f;
    return *this;
}

// `top` comes before `bottom`, the reverse of SetOrtho; exchanging them makes the height negative
// and flips y.
Matrix4x4f& Matrix4x4f::SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar)
{
    SetAllZero(*this);
    const float width = right - left;
    const float height = top - bottom;
    const float depth = zFar - zNear;
    Get(0, 0) = 2.0f * zNear / width;
    Get(0, 2) = (left + right) / width;
    Get(1, 1) = 2.0f * zNear / height;
    Get(1, 2) = (top + bottom) / height;
    Get(2, 2) = -(zNear + zFar) / depth;
    Get(2, 3) = -(2.0f * zFar * zNear) / depth;
    Get(3, 2) = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetAllZero(*this);
    const float width = right - left;
    const float height = top - bottom;
    const float depth = zFar - zNear;
    Get(0, 0) = 2.0f / width;
    Get(1, 1) = 2.0f / height;
    Get(2, 2) = -2.0f / depth;
    // Moves the centre of the box to 0: left -4 and right 2 give scale 1/3 and offset 1/3, so x =
    // -4 lands on -1 and x = 2 on 1.
    Get(0, 3) = -(left + right) / width;
    Get(1, 3) = -(bottom + top) / height;
    Get(2, 3) = -(zNear + zFar) / depth;
    Get(3, 3) = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::AdjustDepthRange(float oldNear, float newNear, float newFar)
{
    const bool orthographic = Get(3, 0) == 0.0f && Get(3, 1) == 0.0f && Get(3, 2) == 0.0f && Get(3, 3) == 1.0f;
    if (orthographic)
    {
        Get(2, 2) = -2.0f / (newFar - newNear);
        Get(2, 3) = -(newNear + newFar) / (newFar - newNear);
        return *this;
    }

    // Recovers the window from the matrix. A frustum with left -1, right 3 and near 0.5 holds 0.25
    // and 0.5 in row 0, giving width 4 and cx 0.75, hence right 3 and left -1.
    const float width = 2.0f * oldNear / Get(0, 0);
    const float height = 2.0f * oldNear / Get(1, 1);
    const float cx = (Get(0, 2) + 1.0f) * 0.5f;
    const float cy = (Get(1, 2) + 1.0f) * 0.5f;
    float right = width * cx;
    float left = width * (cx - 1.0f);
    float top = float(double(height) * double(cy));
    float bottom = float(double(height) * (double(cy) - 1.0));
    // The window grows in proportion to the near distance, which keeps the viewing angles. Going
    // from 0.5 to 1 doubles the four edges.
    const float ratio = newNear / oldNear;
    left *= ratio;
    right *= ratio;
    top *= ratio;
    bottom *= ratio;
    return SetFrustum(left, right, top, bottom, newNear, newFar);
}

void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    Matrix4x4f r;
    for (int c = 0; c < 4; ++c)
    {
        for (int row = 0; row < 3; ++row)
        {
            float sum = a.Get(row, 0) * b.Get(0, c) + a.Get(row, 1) * b.Get(1, c) + a.Get(row, 2) * b.Get(2, c);
            // Column 3 of b counts as a point with an implied 1 below it, so a's translation is
            // added.
            if (c == 3)
                sum += a.Get(row, 3);
            r.Get(row, c) = sum;
        }
    }
    r.Get(3, 3) = 1.0f;
    out = r;
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance)
{
    for (int i = 0; i < 16; ++i)
    {
        // The negated <= makes a NaN difference count as unequal; a plain > would let it through.
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) <= tolerance))
            return false;
    }
    return true;
}

int ComputeMatrixScaleType(const Matrix4x4f& matrix, float tolerance)
{
    const float lengths[3] = {SqrMagnitude(matrix.GetAxisX()), SqrMagnitude(matrix.GetAxisY()),
                              SqrMagnitude(matrix.GetAxisZ())};
    const float minLength = std::fmin(lengths[0], std::fmin(lengths[1], lengths[2]));
    const float maxLength = std::fmax(lengths[0], std::fmax(lengths[1], lengths[2]));
    if (minLength >= 1.0f - tolerance && maxLength <= 1.0f + tolerance)
        return 0;
    // A zero axis would mean dividing by zero and falls through to 2. Axis lengths 2, 2, 2 have
    // ratio 1 and give 1; lengths 1, 2, 1 have ratio 2 and give 2.
    if (minLength != 0.0f && std::sqrt(maxLength) / std::sqrt(minLength) < 1.0f + tolerance)
        return 1;
    return 2;
}

namespace
{
template <bool kWithTranslation>
void TransformStrided(const Matrix4x4f& m, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride,
                      int count)
{
    const auto* src = reinterpret_cast<const unsigned char*>(in);
    auto* dst = reinterpret_cast<unsigned char*>(out);
    for (int i = 0; i < count; ++i, src += inStride, dst += outStride)
    {
        Vector3f v;
        // A byte stride need not keep the vectors aligned for float, so they are copied as bytes.
        // Reading the whole vector before writing also allows in-place use with the same start and
        // stride.
        std::memcpy(&v, src, sizeof(v));
        const Vector3f r = kWithTranslation ? m.MultiplyPoint3(v) : m.MultiplyVector3(v);
        std::memcpy(dst, &r, sizeof(r));
    }
}
} // namespace

void TransformPoints3x4(const Matrix4x4f& matrix, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride,
                        int count)
{
    TransformStrided<true>(matrix, in, inStride, out, outStride, count);
}

void TransformVectors3x3(const Matrix4x4f& matrix, const Vector3f* in, size_t inStride, Vector3f* out, size_t outStride,
                         int count)
{
    TransformStrided<false>(matrix, in, inStride, out, outStride, count);
}

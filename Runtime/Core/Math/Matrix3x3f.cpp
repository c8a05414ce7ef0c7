/*
 * Implements 3x3 matrix arithmetic and builds rotation matrices from an axis and angle, Euler
 * angles, two directions, or a forward and an up vector. Elements are addressed as Get(row,
 * column), and the rotations act on column vectors. The member functions change the matrix in
 * place; the free functions write to out.
 */
#include "Runtime/Core/Math/Matrix3x3f.h"

#include <cmath>
#include <utility>

#include "Runtime/Core/Math/Matrix4x4f.h"

namespace
{
// 1 - 1e-6 formed in double: dot products beyond it count as parallel or opposite.
constexpr double kFromToParallel = 1.0 - 1e-6;
constexpr float kLookRotationEpsilon = 1e-5f;
constexpr float kOrthonormalTolerance = 1e-6f;
} // namespace

Matrix3x3f::Matrix3x3f(const Matrix4x4f& m)
{
    *this = m;
}

Matrix3x3f& Matrix3x3f::operator=(const Matrix4x4f& m)
{
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
            Get(r, c) = m.Get(r, c);
    }
    return *this;
}

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    *this = identity;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero()
{
    *this = zero;
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    std::swap(Get(0, 1), Get(1, 0));
    std::swap(Get(0, 2), Get(2, 0));
    std::swap(Get(1, 2), Get(2, 1));
    return *this;
}

// Multiplies each column by one component, so on a column vector the scaling acts before the
// existing transform.
Matrix3x3f& Matrix3x3f::Scale(const Vector3f& s)
{
    for (int r = 0; r < 3; ++r)
    {
        Get(r, 0) *= s.x;
        Get(r, 1) *= s.y;
        Get(r, 2) *= s.z;
    }
    return *this;
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& rhs)
{
    // Built apart from *this because the old elements are needed to the end; this also lets rhs be
    // the same matrix.
    Matrix3x3f result;
    for (int c = 0; c < 3; ++c)
    {
        for (int r = 0; r < 3; ++r)
            result.Get(r, c) = Get(r, 0) * rhs.Get(0, c) + Get(r, 1) * rhs.Get(1, c) + Get(r, 2) * rhs.Get(2, c);
    }
    *this = result;
    return *this;
}

// The axis must have unit length and the angle is in radians. A quarter turn about z sets (1, 0)
// to 1 and (0, 1) to -1, which takes x to y.
Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& axis, float angle)
{
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    const float t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    Get(0, 0) = t * x * x + c;
    Get(1, 1) = t * y * y + c;
    Get(2, 2) = t * z * z + c;
    Get(1, 0) = t * x * y + s * z;
    Get(0, 1) = t * x * y - s * z;
    Get(0, 2) = t * x * z + s * y;
    Get(2, 0) = t * x * z - s * y;
    Get(2, 1) = t * y * z + s * x;
    Get(1, 2) = t * y * z - s * x;
    return *this;
}

bool Matrix3x3f::Invert()
{
    Matrix4x4f m(*this);
    const bool inverted = m.Invert(m);
    *this = m;
    return inverted;
}

bool Matrix3x3f::InvertTranspose()
{
    const bool inverted = Invert();
    Transpose();
    return inverted;
}

void EulerToMatrix(const Vector3f& angles, Matrix3x3f& out)
{
    const float cx = std::cos(angles.x), sx = std::sin(angles.x);
    const float cy = std::cos(angles.y), sy = std::sin(angles.y);
    const float cz = std::cos(angles.z), sz = std::sin(angles.z);
    // The product Ry * Rx * Rz: a column vector is turned about z first, then x, then y.
    out = Matrix3x3f(cy * cz + sy * sx * sz, sy * sx * cz - cy * sz, sy * cx, //
                     cx * sz, cx * cz, -sx,                                   //
                     cy * sx * sz - sy * cz, sy * sz + cy * sx * cz, cy * cx);
}

void FromToRotation(const Vector3f& from, const Vector3f& to, Matrix3x3f& out)
{
    // Both inputs must have unit length, since their dot product is used as the cosine of the
    // angle.
    const float e = Dot(from, to);
    if (double(e) > kFromToParallel)
    {
        out = Matrix3x3f::identity;
        return;
    }
    if (double(e) < -kFromToParallel)
    {
        // Opposite vectors: a half-turn about any axis perpendicular to `from`.
        Vector3f u(0.0f, from.z, -from.y);
        // The first choice of u vanishes when from lies along x, hence the second.
        if (u.y * u.y + u.z * u.z < 1e-6f)
            u = Vector3f(-from.z, 0.0f, from.x);
        u = Normalize(u);
        const Vector3f w = Cross(u, from);
        for (int r = 0; r < 3; ++r)
        {
            // Keeps w and negates from and u. For from = (1, 0, 0), u is (0, 0, 1) and w is (0, 1,
            // 0), giving the diagonal -1, 1, -1.
            for (int c = 0; c < 3; ++c)
                out.Get(r, c) = w[r] * w[c] - from[r] * from[c] - u[r] * u[c];
        }
        return;
    }
    const Vector3f v = Cross(from, to);
    // For unit vectors Dot(v, v) is 1 - e * e, so h equals 1 / (1 + e); the early returns keep the
    // divisor away from zero.
    const float h = (1.0f - e) / Dot(v, v);
    out.Get(0, 0) = e + h * v.x * v.x;
    out.Get(1, 0) = v.z + h * v.x * v.y;
    out.Get(2, 0) = -v.y + h * v.x * v.z;
    out.Get(0, 1) = -v.z + h * v.x * v.y;
    out.Get(1, 1) = e + h * v.y * v.y;
    out.Get(2, 1) = v.x + h * v.y * v.z;
    out.Get(0, 2) = v.y + h * v.x * v.z;
    out.Get(1, 2) = -v.x + h * v.y * v.z;
    out.Get(2, 2) = e + h * v.z * v.z;
}

bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out)
{
    const float forwardLength = Magnitude(forward);
    if (forwardLength < kLookRotationEpsilon)
    {
        out = Matrix3x3f::identity;
        return false;
    }
    const Vector3f z = forward / forwardLength;
    Vector3f x = Cross(up, z);
    const float xLength = Magnitude(x);
    // The cross product is short when up is nearly parallel to forward, or is itself close to
    // zero, so no sideways axis can be chosen.
    if (xLength < kLookRotationEpsilon)
    {
        out = Matrix3x3f::identity;
        return false;
    }
    x /= xLength;
    const Vector3f y = Cross(z, x);
    // This exit leaves out unwritten, while the two above set it to identity.
    if (std::fabs(SqrMagnitude(y) - 1.0f) > kOrthonormalTolerance)
        return false;
    out.SetColumn(0, x);
    out.SetColumn(1, y);
    out.SetColumn(2, z);
    return true;
}

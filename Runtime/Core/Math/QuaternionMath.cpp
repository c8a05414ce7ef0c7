/*
 * Converts rotations between quaternions, matrices and Euler angles, and builds, blends and
 * measures them. Two templates hold the matrix formulas once for both matrix types; the look and
 * from-to rotations are built as a matrix first and then converted. The two Euler functions switch
 * on the same six orders, so their cases must stay matched. Input quaternions are taken as unit
 * length, and only the conversion from a matrix and the chord branch of slerp normalise their
 * result.
 */
#include "Runtime/Core/Math/QuaternionMath.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Matrix4x4f.h"

namespace
{
// Below this dot product slerp follows the arc; above it the arc is close enough to a chord.
constexpr float kSlerpLinearThreshold = 0.95f;
// |s| at or beyond this is gimbal lock: the middle angle is within about 0.1 degree of +-90.
constexpr float kGimbalThreshold = 0.499999f;

// Writes only the upper-left 3x3 block. For 90 degrees about z, z = w = 0.7071 gives zz = wz = 1,
// so element (0, 0) is 0 and (1, 0) is 1: the x axis turns onto y.
template <typename Matrix> void QuaternionToRotation(const Quaternionf& q, Matrix& out)
{
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    out.Get(0, 0) = 1.0f - (yy + zz);
    out.Get(1, 0) = xy + wz;
    out.Get(2, 0) = xz - wy;
    out.Get(0, 1) = xy - wz;
    out.Get(1, 1) = 1.0f - (xx + zz);
    out.Get(2, 1) = yz + wx;
    out.Get(0, 2) = xz + wy;
    out.Get(1, 2) = yz - wx;
    out.Get(2, 2) = 1.0f - (xx + yy);
}

template <typename Matrix> void RotationToQuaternion(const Matrix& m, Quaternionf& out)
{
    const float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    Quaternionf q;
    // The trace of a rotation is 4w^2 - 1, so here w is above 0.5 and the division by root is well
    // conditioned. The identity has trace 3, root 2 and w = 1.
    if (trace > 0.0f)
    {
        const float root = std::sqrt(trace + 1.0f);
        q.w = 0.5f * root;
        const float f = 0.5f / root;
        q.x = f * (m.Get(2, 1) - m.Get(1, 2));
        q.y = f * (m.Get(0, 2) - m.Get(2, 0));
        q.z = f * (m.Get(1, 0) - m.Get(0, 1));
    }
    else
    {
        // Here w may be zero, so the largest of x, y and z is solved first; it is at least 0.5,
        // which keeps root at 1 or more. Taking i, j, k in cyclic order keeps the signs right. A
        // half-turn about x gives i = 0, root = 2 and x = 1.
        static constexpr int kNext[3] = {1, 2, 0};
        int i = 0;
        if (m.Get(1, 1) > m.Get(0, 0))
            i = 1;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        const int j = kNext[i];
        const int k = kNext[j];
        const float root = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        float* v = q.GetPtr();
        v[i] = 0.5f * root;
        const float f = 0.5f / root;
        q.w = f * (m.Get(k, j) - m.Get(j, k));
        v[j] = f * (m.Get(j, i) + m.Get(i, j));
        v[k] = f * (m.Get(k, i) + m.Get(i, k));
    }
    out = Normalize(q);
}

// Rounding can push a sine just past 1, where asin would return NaN.
float SafeAsin(float value)
{
    return float(std::asin(std::clamp(double(value), -1.0, 1.0)));
}
} // namespace

void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& out)
{
    QuaternionToRotation(q, out);
    // The template leaves these elements alone, so they are set here and out may arrive with any
    // contents.
    out.Get(3, 0) = 0.0f;
    out.Get(3, 1) = 0.0f;
    out.Get(3, 2) = 0.0f;
    out.SetPosition(Vector3f::zero);
    out.Get(3, 3) = 1.0f;
}

void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out)
{
    QuaternionToRotation(q, out);
}

void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& out)
{
    RotationToQuaternion(m, out);
}

void Matrix4x4fToQuaternion(const Matrix4x4f& m, Quaternionf& out)
{
    RotationToQuaternion(m, out);
}

bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf& out)
{
    Matrix3x3f m;
    // The frame is built in a local matrix, so a failure returns before out is written.
    if (!LookRotationToMatrix(forward, up, m))
        return false;
    MatrixToQuaternion(m, out);
    return true;
}

Quaternionf FromToRotationQuaternion(const Vector3f& from, const Vector3f& to)
{
    Matrix3x3f m;
    FromToRotation(from, to, m);
    Quaternionf q;
    MatrixToQuaternion(m, q);
    return q;
}

// The axis is not normalised, so its length carries into the x, y and z of the result.
Quaternionf AxisAngleToQuaternion(const Vector3f& axis, float angle)
{
    const float s = std::sin(angle * 0.5f);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
}

Quaternionf QuaternionSlerp(const Quaternionf& a, const Quaternionf& b, float t)
{
    float d = Dot(a, b);
    Quaternionf target = b;
    // Negating b keeps its rotation but brings it into the same half of the sphere as a, which
    // selects the shorter arc.
    if (d < 0.0f)
    {
        target = -b;
        d = -d;
    }
    if (d < kSlerpLinearThreshold)
    {
        // With d in [0, 0.95) the angle is between about 18 and 90 degrees, so its sine stays
        // above 0.31 and the division is well behaved.
        const float angle = std::acos(d);
        return (a * std::sin((1.0f - t) * angle) + target * std::sin(t * angle)) / std::sin(angle);
    }
    // A point on the chord lies inside the unit sphere, hence the normalisation. A dot product
    // rounded above 1 also lands here and never reaches acos.
    return Normalize(a + (target - a) * t);
}

// The dot product is the cosine of half the angle. Its absolute value makes q and -q equal, so the
// result lies between 0 and pi.
float QuaternionAngle(const Quaternionf& a, const Quaternionf& b)
{
    return 2.0f * std::acos(std::min(std::fabs(Dot(a, b)), 1.0f));
}

Quaternionf EulerToQuaternion(const Vector3f& angles, int order)
{
    const Quaternionf qx(std::sin(angles.x * 0.5f), 0.0f, 0.0f, std::cos(angles.x * 0.5f));
    const Quaternionf qy(0.0f, std::sin(angles.y * 0.5f), 0.0f, std::cos(angles.y * 0.5f));
    const Quaternionf qz(0.0f, 0.0f, std::sin(angles.z * 0.5f), std::cos(angles.z * 0.5f));
    switch (order)
    {
    case kOrderXYZ:
        return qz * qy * qx;
    case kOrderXZY:
        return qy * qz * qx;
    case kOrderYZX:
        return qx * qz * qy;
    case kOrderYXZ:
        return qz * qx * qy;
    case kOrderZXY:
        return qy * qx * qz;
    case kOrderZYX:
        return qx * qy * qz;
    default:
        return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
    }
}

// Each case takes the middle angle from the one matrix element that is its sine, and the outer two
// from pairs that share its cosine as a factor. The middle angle therefore comes back within +-90
// degrees, even if another triple made the rotation.
Vector3f QuaternionToEuler(const Quaternionf& q, int order)
{
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    const float xx = x * x, yy = y * y, zz = z * z, ww = w * w;
    // The six mixed products every order draws its terms from.
    const float xyPlusZw = x * y + z * w, xyMinusZw = x * y - z * w;
    const float xzPlusYw = x * z + y * w, xzMinusYw = x * z - y * w;
    const float yzPlusXw = y * z + x * w, yzMinusXw = y * z - x * w;

    Vector3f e;
    switch (order)
    {
    case kOrderXYZ:
    {
        // This is half of matrix element (2, 0), which is -sin(y). The cyclic orders XYZ, YZX and
        // ZXY negate the arcsine; the other three do not.
        const float s = xzMinusYw;
        e.y = -SafeAsin(2.0f * s);
        if (std::fabs(s) < kGimbalThreshold)
        {
            e.x = std::atan2(2.0f * yzPlusXw, ww + zz - xx - yy);
            e.z = std::atan2(2.0f * xyPlusZw, ww + xx - yy - zz);
        }
        else
        {
            // Near +-90 degrees both arguments of the usual atan2 calls approach zero, so x is
            // fixed at 0 and z takes up the whole turn. Angles (20, 90, 50) in degrees come back
            // as (0, 90, 30). The factor s in both arguments cancels the sign of the middle angle,
            // so one formula serves both poles.
            e.x = 0.0f;
            e.z = std::atan2(s * -yzMinusXw + yzPlusXw * xzPlusYw, -yzMinusXw * yzPlusXw - xzPlusYw * s);
        }
        return e;
    }
    case kOrderXZY:
    {
        const float s = xyPlusZw;
        e.z = SafeAsin(2.0f * s);
        if (std::fabs(s) < kGimbalThreshold)
        {
            e.x = std::atan2(2.0f * -yzMinusXw, ww + yy - xx - zz);
            e.y = std::atan2(2.0f * -xzMinusYw, ww + xx - yy - zz);
        }
        else
        {
            e.x = 0.0f;
            e.y = std::atan2(s * yzPlusXw + -yzMinusXw * xyMinusZw, -yzMinusXw * yzPlusXw - s * xyMinusZw);
        }
        return e;
    }
    case kOrderYZX:
    {
        const float s = xyMinusZw;
        e.z = -SafeAsin(2.0f * s);
        if (std::fabs(s) < kGimbalThreshold)
        {
            e.x = std::atan2(2.0f * yzPlusXw, ww + yy - xx - zz);
            e.y = std::atan2(2.0f * xzPlusYw, ww + xx - yy - zz);
        }
        else
        {
            e.y = 0.0f;
            e.x = std::atan2(s * -xzMinusYw + xzPlusYw * xyPlusZw, xzPlusYw * -xzMinusYw - xyPlusZw * s);
        }
        return e;
    }
    case kOrderYXZ:
    {
        const float s = yzPlusXw;
        e.x = SafeAsin(2.0f * s);
        if (std::fabs(s) < kGimbalThreshold)
        {
            e.y = std::atan2(2.0f * -xzMinusYw, ww + zz - xx - yy);
            e.z = std::atan2(2.0f * -xyMinusZw, ww + yy - xx - zz);
        }
        else
        {
            e.y = 0.0f;
            e.z = std::atan2(s * xzPlusYw + -xzMinusYw * yzMinusXw, xzPlusYw * -xzMinusYw - s * yzMinusXw);
        }
        return e;
    }
    case kOrderZXY:
    {
        const float s = yzMinusXw;
        e.x = -SafeAsin(2.0f * s);
        if (std::fabs(s) < kGimbalThreshold)
        {
            e.y = std::atan2(2.0f * xzPlusYw, ww + zz - xx - yy);
            e.z = std::atan2(2.0f * xyPlusZw, ww + yy - xx - zz);
        }
        else
        {
            e.z = 0.0f;
            e.y =
                std::atan2(xyPlusZw * yzPlusXw + -yzMinusXw * xyMinusZw, -yzMinusXw * yzPlusXw - xyPlusZw * xyMinusZw);
        }
        return e;
    }
    case kOrderZYX:
    {
        const float s = xzPlusYw;
        e.y = SafeAsin(2.0f * s);
        if (std::fabs(s) < kGimbalThreshold)
        {
            e.x = std::atan2(2.0f * -yzMinusXw, ww + zz - xx - yy);
            e.z = std::atan2(2.0f * -xyMinusZw, ww + xx - yy - zz);
        }
        else
        {
            e.z = 0.0f;
            e.x = std::atan2(s * xyPlusZw + -xyMinusZw * xzMinusYw, -xyMinusZw * xyPlusZw - s * xzMinusYw);
        }
        return e;
    }
    default:
        return Vector3f::zero;
    }
}

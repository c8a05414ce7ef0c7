/*
 * Interpolates a body's swept motion and solves small linear systems in closed form. The sweep
 * functions work on the centre of mass and derive the body origin from it. The matrix functions
 * scale cofactors by the value InverseOrZero gives for the determinant, so an exactly singular
 * system yields zeros instead of infinities.
 */
#include "Runtime/Physics2D/Solver/b2Math.h"

namespace
{
float InverseOrZero(float det)
{
    return det != 0.0f ? 1.0f / det : det;
}
} // namespace

b2Pose b2MotionSweep::GetPose(float t) const
{
    const float u = 1.0f - t;
    b2Pose pose;
    pose.p = u * c0 + t * c;
    pose.q.Set(u * a0 + t * a);
    // The sweep tracks the centre of mass, so the rotated local centre comes off to reach the body
    // origin. pose.q must already be set here.
    pose.p -= b2Rotate(pose.q, localCenter);
    return pose;
}

void b2MotionSweep::Normalize()
{
    const float d = b2_twoPi * std::floor(a0 / b2_twoPi);
    a0 -= d;
    a -= d;
}

void b2MotionSweep::Advance(float alpha)
{
    // Rescales alpha to the part of the step still ahead: from t0 = 0.2 to alpha = 0.6, beta is
    // 0.4 / 0.8 = 0.5. A t0 of 1 would divide by zero.
    const float beta = (alpha - t0) / (1.0f - t0);
    c0 += beta * (c - c0);
    a0 += beta * (a - a0);
    t0 = alpha;
}

b2Matrix22 b2Matrix22::GetInverse() const
{
    const float a = ex.x, b = ey.x, c = ex.y, d = ey.y;
    const float det = InverseOrZero(a * d - b * c);
    return {{det * d, -det * c}, {-det * b, det * a}};
}

b2Vector2 b2Matrix33::SolveUpper2(const b2Vector2& rhs) const
{
    const float a11 = ex.x, a12 = ey.x, a21 = ex.y, a22 = ey.y;
    const float det = InverseOrZero(a11 * a22 - a12 * a21);
    return {det * (a22 * rhs.x - a12 * rhs.y), det * (a11 * rhs.y - a21 * rhs.x)};
}

b2Vector3 b2Matrix33::SolveFull3(const b2Vector3& rhs) const
{
    const float det = InverseOrZero(b2Dot(ex, b2Cross(ey, ez)));
    return {det * b2Dot(rhs, b2Cross(ey, ez)), det * b2Dot(ex, b2Cross(rhs, ez)), det * b2Dot(ex, b2Cross(ey, rhs))};
}

b2Matrix33 b2Matrix33::UpperInverse2() const
{
    const float a = ex.x, b = ey.x, c = ex.y, d = ey.y;
    const float det = InverseOrZero(a * d - b * c);
    return {{det * d, -det * c, 0.0f}, {-det * b, det * a, 0.0f}, {0.0f, 0.0f, 0.0f}};
}

b2Matrix33 b2Matrix33::SymmetricInverse3() const
{
    const float det = InverseOrZero(b2Dot(ex, b2Cross(ey, ez)));
    // The cofactors read the upper triangle, but the determinant above reads all nine entries, so
    // both halves must be filled in.
    const float a11 = ex.x, a12 = ey.x, a13 = ez.x;
    const float a22 = ey.y, a23 = ez.y;
    const float a33 = ez.z;

    b2Matrix33 m;
    m.ex.x = det * (a22 * a33 - a23 * a23);
    m.ex.y = det * (a13 * a23 - a12 * a33);
    m.ex.z = det * (a12 * a23 - a13 * a22);
    m.ey.x = m.ex.y;
    m.ey.y = det * (a11 * a33 - a13 * a13);
    m.ey.z = det * (a13 * a12 - a11 * a23);
    m.ez.x = m.ex.z;
    m.ez.y = m.ey.z;
    m.ez.z = det * (a11 * a22 - a12 * a12);
    return m;
}

#include "Runtime/Animation/Kinetra/JointDoF.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Animation/Kinetra/Math.h"

namespace kinetra
{
namespace
{
using namespace math;

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;
// Just under a quarter turn, so that the half-angle tangents stay finite.
constexpr float kMostHalfAngle = 1.5707954f;

// The sign patterns of the Euler product Rz * Ry * Rx from half-angle sines and cosines.
constexpr float4 kEulerPlainSigns{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float4 kEulerCrossSigns{-1.0f, 1.0f, -1.0f, 1.0f};

float Lane(const float4& v, int axis)
{
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

// A normalised value to its angle on one axis: scaled by the limit of its side, wrapped into [-pi, pi]
// (past half a turn it turns the other way), turned by the axis sign.
float AngleOfValue(const SkeletonAxes& axes, int axis, float value)
{
    float angle = value < 0.0f ? value * -Lane(axes.m_LimitMin, axis) : value * Lane(axes.m_LimitMax, axis);
    const float wrapped = std::fmod(std::fabs(angle) + kPi, kTwoPi) - kPi;
    angle = angle < 0.0f ? -wrapped : wrapped;
    return std::signbit(Lane(axes.m_Sgn, axis)) ? -angle : angle;
}

// The inverse: an angle to its value, 0 on a side whose limit is 0.
float ValueOfAngle(const SkeletonAxes& axes, int axis, float angle)
{
    const float limit = angle < 0.0f ? -Lane(axes.m_LimitMin, axis) : Lane(axes.m_LimitMax, axis);
    return limit != 0.0f ? angle / limit : 0.0f;
}

float HalfAngleTangent(float angle)
{
    const float half = std::min(std::max(angle * 0.5f, -kMostHalfAngle), kMostHalfAngle);
    return Sin(half) / Cos(half);
}

float Atan2(float y, float x)
{
    if (x == 0.0f)
        return y > 0.0f ? 0.5f * kPi : y < 0.0f ? -0.5f * kPi : 0.0f;
    const float inner = Atan(y / x);
    if (x > 0.0f)
        return inner;
    return y < 0.0f ? inner - kPi : inner + kPi;
}

// Rz(v.z) * Ry(v.y) * Rx(v.x).
float4 EulerRotation(const float4& v)
{
    const float sx = Sin(0.5f * v.x), cx = Cos(0.5f * v.x);
    const float sy = Sin(0.5f * v.y), cy = Cos(0.5f * v.y);
    const float sz = Sin(0.5f * v.z), cz = Cos(0.5f * v.z);
    const float4 plain{sx * cy * cz, cx * sy * cz, cx * cy * sz, cx * cy * cz};
    const float4 cross{cx * sy * sz, sx * cy * sz, sx * sy * cz, sx * sy * sz};
    return {kEulerPlainSigns.x * plain.x + kEulerCrossSigns.x * cross.x,
            kEulerPlainSigns.y * plain.y + kEulerCrossSigns.y * cross.y,
            kEulerPlainSigns.z * plain.z + kEulerCrossSigns.z * cross.z,
            kEulerPlainSigns.w * plain.w + kEulerCrossSigns.w * cross.w};
}

// The Euler angles of v for z * y * x; at the poles z is 0 and the turn about z folds into x.
float4 EulerAngles(const float4& v)
{
    const float s = 2.0f * (v.w * v.y - v.x * v.z);
    if (s * s < 0.99999595f)
        return {Atan2(2.0f * (v.w * v.x + v.y * v.z), 1.0f - 2.0f * (v.x * v.x + v.y * v.y)), std::asin(s),
                Atan2(2.0f * (v.w * v.z + v.x * v.y), 1.0f - 2.0f * (v.y * v.y + v.z * v.z)), 0.0f};
    // Ry(y) * Rx(x) has a positive w at the poles: read x in that hemisphere so it stays within one turn.
    const float hemisphere = v.w < 0.0f ? -1.0f : 1.0f;
    return {2.0f * Atan2(hemisphere * v.x, hemisphere * v.w), std::asin(std::min(std::max(s, -1.0f), 1.0f)), 0.0f,
            0.0f};
}
} // namespace

const SkeletonAxes* GetSkeletonAxes(const Skeleton& skeleton, int32_t node)
{
    const int32_t axes = skeleton.m_Node[node].m_AxesId;
    return axes >= 0 && uint32_t(axes) < skeleton.m_AxesCount ? &skeleton.m_AxesArray[axes] : nullptr;
}

float4 JointRotationFromDoF(const SkeletonAxes* axes, const float4& values)
{
    if (axes == nullptr)
        return QuatNormalize({values.x, values.y, values.z, 1.0f});
    float4 c;
    if (axes->m_Type == kJointEuler)
        c = EulerRotation(values);
    else
    {
        const float tx = HalfAngleTangent(AngleOfValue(*axes, 0, values.x));
        const float ty = HalfAngleTangent(AngleOfValue(*axes, 1, values.y));
        const float tz = HalfAngleTangent(AngleOfValue(*axes, 2, values.z));
        if (axes->m_Type == kJointTwistThenSwing)
            c = {tx, ty + tx * tz, tz - tx * ty, 1.0f};
        else if (axes->m_Type == kJointSwingThenTwist)
            c = {tx, ty - tx * tz, tz + tx * ty, 1.0f};
        else
            c = {tx, ty, tz, 1.0f};
        c = QuatNormalize(c);
    }
    return QuatNormalize(QuatMul(QuatMul(axes->m_PreQ, c), QuatConj(axes->m_PostQ)));
}

float4 JointDoFFromRotation(const SkeletonAxes* axes, const float4& q)
{
    if (axes == nullptr)
    {
        const float d = NonZeroW(q.w);
        return {q.x / d, q.y / d, q.z / d, 1.0f};
    }
    const float4 v = QuatNormalize(QuatMul(QuatMul(QuatConj(axes->m_PreQ), q), axes->m_PostQ));
    float4 angles;
    if (axes->m_Type == kJointEuler)
        angles = EulerAngles(v);
    else
    {
        const float d = NonZeroW(v.w);
        const float a = v.x / d, b = v.y / d, c = v.z / d;
        float4 t{a, b, c, 0.0f};
        const float twist = 1.0f + a * a;
        if (axes->m_Type == kJointTwistThenSwing)
            t = {a, (b - a * c) / twist, (c + a * b) / twist, 0.0f};
        else if (axes->m_Type == kJointSwingThenTwist)
            t = {a, (b + a * c) / twist, (c - a * b) / twist, 0.0f};
        const auto angle = [&axes](int axis, float tangent)
        {
            const float turned = 2.0f * std::atan(tangent);
            return std::signbit(Lane(axes->m_Sgn, axis)) ? -turned : turned;
        };
        angles = {angle(0, t.x), angle(1, t.y), angle(2, t.z), 0.0f};
    }
    return {ValueOfAngle(*axes, 0, angles.x), ValueOfAngle(*axes, 1, angles.y), ValueOfAngle(*axes, 2, angles.z), 0.0f};
}

void SetJointDoF(const Skeleton& skeleton, SkeletonPose& pose, const float4* values, int32_t node)
{
    pose.m_X[node].q = JointRotationFromDoF(GetSkeletonAxes(skeleton, node), *values);
}

float4 GetJointDoF(const Skeleton& skeleton, const SkeletonPose& pose, int32_t node)
{
    return JointDoFFromRotation(GetSkeletonAxes(skeleton, node), pose.m_X[node].q);
}
} // namespace kinetra

#pragma once

#include <cmath>

#include "Runtime/Animation/Kinetra/Math.h"

// Vector helpers of the solvers and the root-motion steps.
namespace kinetra
{
namespace math
{
inline float Dot(const float3& a, const float3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float Length(const float3& v)
{
    return std::sqrt(Dot(v, v));
}
inline float3 ToFloat3(const float4& v)
{
    return {v.x, v.y, v.z};
}
inline bool IsFinite(const float3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(const float4& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}
// (p x t, p.t + |p||t|), not normalised: the shortest rotation carrying p's direction onto t's. Zero when
// they point opposite ways or either is zero.
inline float4 ShortestRotation(const float3& p, const float3& t)
{
    const float3 c = Cross(p, t);
    return {c.x, c.y, c.z, Dot(p, t) + std::sqrt(Dot(p, p) * Dot(t, t))};
}
} // namespace math
} // namespace kinetra

#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE__) || defined(_M_X64)
#include <xmmintrin.h>
#elif defined(__ARM_NEON)
#include <arm_neon.h>
#endif

#include "Runtime/Animation/Kinetra/Xform.h"

// The arithmetic every evaluation step shares, so that the same input gives the same bits wherever it is
// computed: quaternions (x, y, z, w) with the Hamilton product (in a * b, b acts first), normalisation by a
// refined reciprocal-square-root estimate, blends by normalised lerp after a hemisphere flip, and the
// polynomial sine, cosine and arc tangent. Float arithmetic in a fixed order; no guard against zero-length
// quaternions, which are not valid input.
namespace kinetra
{
namespace math
{
// 1 / sqrt(x): the processor's estimate (a bit-level guess where it has none) and two Newton steps.
inline float RsqrtRefined(float x)
{
    float r;
#if defined(__SSE__) || defined(_M_X64)
    r = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(x)));
#elif defined(__ARM_NEON)
    r = vrsqrtes_f32(x);
#else
    uint32_t bits;
    std::memcpy(&bits, &x, 4);
    bits = 0x5F3759DFu - (bits >> 1);
    std::memcpy(&r, &bits, 4);
#endif
    r = r * (1.5f - 0.5f * x * r * r);
    r = r * (1.5f - 0.5f * x * r * r);
    return r;
}

// 1 / x: the processor's estimate and two Newton steps.
inline float ReciprocalRefined(float x)
{
    float r;
#if defined(__SSE__) || defined(_M_X64)
    r = _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(x)));
#elif defined(__ARM_NEON)
    r = vrecpes_f32(x);
#else
    uint32_t bits;
    std::memcpy(&bits, &x, 4);
    bits = 0x7EF311C7u - bits;
    std::memcpy(&r, &bits, 4);
#endif
    r = r * (2.0f - x * r);
    r = r * (2.0f - x * r);
    return r;
}

inline float4 Add(const float4& a, const float4& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline float4 Sub(const float4& a, const float4& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline float4 Scale(const float4& a, float s)
{
    return {a.x * s, a.y * s, a.z * s, a.w * s};
}
inline float Dot(const float4& a, const float4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline float4 Negate(const float4& a)
{
    return {-a.x, -a.y, -a.z, -a.w};
}

inline float3 Add(const float3& a, const float3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline float3 Sub(const float3& a, const float3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline float3 Scale(const float3& a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
inline float3 Mul(const float3& a, const float3& b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float3 Cross(const float3& a, const float3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// a + w * (b - a) per lane.
inline float3 Lerp(const float3& a, const float3& b, float w)
{
    return Add(a, Scale(Sub(b, a), w));
}
inline float4 Lerp(const float4& a, const float4& b, float w)
{
    return Add(a, Scale(Sub(b, a), w));
}

inline float4 QuatIdentity()
{
    return {0.0f, 0.0f, 0.0f, 1.0f};
}
inline float4 QuatConj(const float4& q)
{
    return {-q.x, -q.y, -q.z, q.w};
}
inline float4 QuatMul(const float4& a, const float4& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
inline float4 QuatNormalize(const float4& q)
{
    return Scale(q, RsqrtRefined(Dot(q, q)));
}
// b, negated when it lies in the other hemisphere from a.
inline float4 QuatAlign(const float4& a, const float4& b)
{
    return Dot(a, b) < 0.0f ? Negate(b) : b;
}
// normalise(a + w * (b' - a)), b' being b in a's hemisphere.
inline float4 QuatLerp(const float4& a, const float4& b, float w)
{
    return QuatNormalize(Lerp(a, QuatAlign(a, b), w));
}
// The rotation weighted by w: its vector part scaled, renormalised.
inline float4 QuatWeight(const float4& q, float w)
{
    return QuatNormalize({q.x * w, q.y * w, q.z * w, q.w});
}
// v + 2w(u x v) + 2u x (u x v), u the vector part.
inline float3 QuatRotate(const float4& q, const float3& v)
{
    const float3 u{q.x, q.y, q.z};
    const float3 uv = Cross(u, v);
    const float3 uuv = Cross(u, uv);
    return Add(v, Add(Scale(uv, 2.0f * q.w), Scale(uuv, 2.0f)));
}

// The rotation mirrored across the x = 0 plane.
inline float4 QuatMirror(const float4& q)
{
    return {q.x, -q.y, -q.z, q.w};
}
// A quaternion's w as a divisor: 1e-6 when smaller than that in magnitude (a tiny w turns positive).
inline float NonZeroW(float w)
{
    return std::fabs(w) < 1e-6f ? 1e-6f : w;
}

// The nearest integer, by adding and removing 2^23 with the argument's sign.
inline float NearestInteger(float x)
{
    const float magic = x < 0.0f ? -8388608.0f : 8388608.0f;
    return (x + magic) - magic;
}
// sin(2 pi f) for f in [-0.25, 0.25].
inline float SinTurnsPolynomial(float f)
{
    const float z = f * f;
    return f * (6.283185f + z * (-41.34166f + z * (81.60182f + z * (-76.56862f + z * 39.657032f))));
}
inline float Sin(float h)
{
    const float u = h * 0.15915494f - 0.25f;
    return SinTurnsPolynomial(0.25f - std::fabs(u - NearestInteger(u)));
}
inline float Cos(float h)
{
    const float x = h * 0.15915494f;
    return SinTurnsPolynomial(0.25f - std::fabs(x - NearestInteger(x)));
}
inline float Atan(float x)
{
    const auto polynomial = [](float v)
    {
        const float t = v * v;
        return v * (0.99999946f +
                    t * (-0.3332646f +
                         t * (0.19881524f +
                              t * (-0.13487266f + t * (0.08387136f + t * (-0.037013143f + t * 0.007862508f))))));
    };
    if (std::fabs(x) <= 1.0f)
        return polynomial(x);
    const float halfPi = 1.5707963f;
    const float outer = halfPi - polynomial(1.0f / std::fabs(x));
    return x < 0.0f ? -outer : outer;
}

inline xform XformIdentity()
{
    return xform{};
}
// parent * child: scale, then rotate, then translate the child.
inline xform XformMul(const xform& parent, const xform& child)
{
    xform result;
    result.t = Add(parent.t, QuatRotate(parent.q, Mul(parent.s, child.t)));
    result.q = QuatMul(parent.q, child.q);
    result.s = Mul(parent.s, child.s);
    return result;
}
// 1 / s per lane, a lane below 1e-9 in magnitude read as 1 so that a collapsed parent does not blow up
// its children.
inline float3 SafeReciprocalScale(const float3& s)
{
    const auto lane = [](float v) { return std::fabs(v) < 1e-9f ? 1.0f : ReciprocalRefined(v); };
    return {lane(s.x), lane(s.y), lane(s.z)};
}
// The child's global transform expressed under the parent's global transform.
inline xform XformLocalFromGlobal(const xform& parent, const xform& child)
{
    const float3 inverseScale = SafeReciprocalScale(parent.s);
    const float4 inverseRotation = QuatConj(parent.q);
    xform result;
    result.t = Mul(QuatRotate(inverseRotation, Sub(child.t, parent.t)), inverseScale);
    result.q = QuatMul(inverseRotation, child.q);
    result.s = Mul(child.s, inverseScale);
    return result;
}
} // namespace math
} // namespace kinetra

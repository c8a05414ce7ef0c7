#pragma once

// What the over-lifetime and by-speed kernels share: the curve evaluation variants chosen once per call,
// the per-particle random triples, the space conversion of module vectors and the speed-range remap.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleStore.h"
#include "Runtime/Particles/ParticleSystemPlayState.h"
#include "Runtime/Particles/ParticleSystemSettings.h"

// How a kernel evaluates a MinMaxCurve for every particle of one call.
enum ParticleCurveVariant
{
    kParticleCurveScalar,         // the scalar
    kParticleCurveFirstKeys,      // the blend of the two curves' first keys, times the scalar
    kParticleCurveTwoPolynomials, // the blend of the two prepared polynomials
    kParticleCurveMaxPolynomial,  // the max polynomial alone
    kParticleCurveKeys,           // key evaluation: the max curve, blended with the min curve in TwoCurves only
};

template <ParticleCurveVariant V>
[[gnu::always_inline]] inline float EvaluateCurveVariant(const MinMaxCurve& curve, float t, float r)
{
    if constexpr (V == kParticleCurveScalar)
        return curve.scalar;
    else if constexpr (V == kParticleCurveFirstKeys)
    {
        const float low = (curve.minCurve.GetKeyCount() > 0 ? curve.minCurve.GetKey(0).value : 0.0f) * curve.scalar;
        const float high = (curve.maxCurve.GetKeyCount() > 0 ? curve.maxCurve.GetKey(0).value : 0.0f) * curve.scalar;
        return low + r * (high - low);
    }
    else if constexpr (V == kParticleCurveTwoPolynomials)
    {
        const float low = curve.polyMin.Evaluate(t);
        return low + r * (curve.polyMax.Evaluate(t) - low);
    }
    else if constexpr (V == kParticleCurveMaxPolynomial)
        return curve.polyMax.Evaluate(t);
    else
    {
        // A cache of the call's own: the curve's shared one would be written by every job reading the curve.
        AnimationCurve::Cache cache;
        const float high = curve.maxCurve.Evaluate(t, &cache) * curve.scalar;
        if (curve.minMaxState != kMinMaxCurveTwoCurves)
            return high;
        AnimationCurve::Cache lowCache;
        const float low = curve.minCurve.Evaluate(t, &lowCache) * curve.scalar;
        return low + r * (high - low);
    }
}

// The longer polynomial forms of a curve on key evaluation, built once per call for the closed form's integrals: the
// max curve, blended with the min curve in TwoCurves only, as EvaluateCurveVariant takes them.
struct ParticleCurveIntegrals
{
    ParticleCurveIntegrals(const MinMaxCurve& curve, ParticleCurveVariant variant)
    {
        if (variant != kParticleCurveKeys)
            return;
        curve.BuildDualPolynomialCurve(high, low);
        // Key evaluation of two constants takes the max curve alone, as EvaluateCurveVariant does.
        if (curve.minMaxState == kMinMaxCurveTwoConstants)
            low = high;
    }
    PolynomialCurve high;
    PolynomialCurve low;
};

// The integral from 0 to t of the curve EvaluateCurveVariant<V> gives, for the closed-form paths.
template <ParticleCurveVariant V>
inline float IntegrateCurveVariant(const MinMaxCurve& curve, const ParticleCurveIntegrals& forms, float t, float r)
{
    if constexpr (V == kParticleCurveScalar || V == kParticleCurveFirstKeys)
        return EvaluateCurveVariant<V>(curve, 0.0f, r) * t;
    else if constexpr (V == kParticleCurveTwoPolynomials)
    {
        const float low = curve.polyMin.EvaluateIntegral(t);
        return low + r * (curve.polyMax.EvaluateIntegral(t) - low);
    }
    else if constexpr (V == kParticleCurveMaxPolynomial)
        return curve.polyMax.EvaluateIntegral(t);
    else
    {
        const float low = forms.low.EvaluateIntegral(t);
        return low + r * (forms.high.EvaluateIntegral(t) - low);
    }
}

// The second integral from 0 to t of the same curve.
template <ParticleCurveVariant V>
inline float DoubleIntegrateCurveVariant(const MinMaxCurve& curve, const ParticleCurveIntegrals& forms, float t,
                                         float r)
{
    if constexpr (V == kParticleCurveTwoPolynomials)
    {
        const float low = curve.polyMin.EvaluateDoubleIntegral(t);
        return low + r * (curve.polyMax.EvaluateDoubleIntegral(t) - low);
    }
    else if constexpr (V == kParticleCurveMaxPolynomial)
        return curve.polyMax.EvaluateDoubleIntegral(t);
    else if constexpr (V == kParticleCurveKeys)
    {
        const float low = forms.low.EvaluateDoubleIntegral(t);
        return low + r * (forms.high.EvaluateDoubleIntegral(t) - low);
    }
    else
        return EvaluateCurveVariant<V>(curve, 0.0f, r) * 0.5f * t * t;
}

// The lowest and highest value over t in [0, 1] of the first integral (or, twice, the second) from 0 to t of what
// EvaluateCurveVariant<V> gives for a variant of the three-curve choice, for the closed form's bounds. A scalar
// variant integrates the scalar; any other takes the curve's own range over both curves it may blend, which holds
// every form a kernel takes of it (a blend lies between its two ends at every t).
inline void FindVariantIntegralRange(const MinMaxCurve& curve, ParticleCurveVariant variant, bool twice, float& lower,
                                     float& upper)
{
    if (variant == kParticleCurveScalar)
    {
        const float end = twice ? 0.5f * curve.scalar : curve.scalar;
        lower = std::min(end, 0.0f);
        upper = std::max(end, 0.0f);
        return;
    }
    twice ? curve.FindMinMaxDoubleIntegrated(lower, upper) : curve.FindMinMaxIntegrated(lower, upper);
}

inline bool IsBlendingCurve(const MinMaxCurve& curve)
{
    return curve.minMaxState == kMinMaxCurveTwoCurves || curve.minMaxState == kMinMaxCurveTwoConstants;
}

// The choice of the rotation, size, inherit-velocity and limit-magnitude kernels: a prepared two-constant curve
// blends its polynomials, an unprepared one takes its max curve alone.
inline ParticleCurveVariant ChooseCurveVariant(const MinMaxCurve& curve)
{
    if (curve.minMaxState == kMinMaxCurveConstant)
        return kParticleCurveScalar;
    if (!curve.isOptimized)
        return kParticleCurveKeys;
    return IsBlendingCurve(curve) ? kParticleCurveTwoPolynomials : kParticleCurveMaxPolynomial;
}

// The general evaluation: a two-constant curve always blends its first keys.
inline ParticleCurveVariant ChooseCurveVariantWithFirstKeys(const MinMaxCurve& curve)
{
    return curve.minMaxState == kMinMaxCurveTwoConstants ? kParticleCurveFirstKeys : ChooseCurveVariant(curve);
}

// One variant for three curves together (velocity and force): all constant, all prepared and blending, all
// prepared, or key evaluation for all.
inline ParticleCurveVariant ChooseCurveVariant(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z)
{
    if (x.minMaxState == kMinMaxCurveConstant && y.minMaxState == kMinMaxCurveConstant &&
        z.minMaxState == kMinMaxCurveConstant)
        return kParticleCurveScalar;
    if (!x.isOptimized || !y.isOptimized || !z.isOptimized)
        return kParticleCurveKeys;
    return IsBlendingCurve(x) && IsBlendingCurve(y) && IsBlendingCurve(z) ? kParticleCurveTwoPolynomials
                                                                          : kParticleCurveMaxPolynomial;
}

// Calls f with the variant as a compile-time constant, so the particle loop holds no test of it.
template <class Function> inline void WithCurveVariant(ParticleCurveVariant variant, Function&& f)
{
    switch (variant)
    {
    case kParticleCurveScalar:
        f(std::integral_constant<ParticleCurveVariant, kParticleCurveScalar>{});
        break;
    case kParticleCurveFirstKeys:
        f(std::integral_constant<ParticleCurveVariant, kParticleCurveFirstKeys>{});
        break;
    case kParticleCurveTwoPolynomials:
        f(std::integral_constant<ParticleCurveVariant, kParticleCurveTwoPolynomials>{});
        break;
    case kParticleCurveMaxPolynomial:
        f(std::integral_constant<ParticleCurveVariant, kParticleCurveMaxPolynomial>{});
        break;
    default:
        f(std::integral_constant<ParticleCurveVariant, kParticleCurveKeys>{});
        break;
    }
}

// The first three values of one purpose of one particle: one for each axis, stable over its life.
inline void ParticleRandom01x3(uint32_t seed, uint32_t salt, float out[3])
{
    Rand state = ParticleRandomState(seed, salt);
    out[0] = state.GetFloat();
    out[1] = state.GetFloat();
    out[2] = state.GetFloat();
}

// The matrix whose 3x3 part carries a module's vectors into simulation space, or null when the module's space is
// the system's.
inline const Matrix4x4f* ParticleSpaceConversion(const ParticleSystemSettings& settings,
                                                 const ParticleSystemPlayState& state, bool moduleInWorldSpace)
{
    const bool systemInWorldSpace = settings.moveWithTransform == kParticleWorldSpace;
    if (systemInWorldSpace == moduleInWorldSpace)
        return nullptr;
    return systemInWorldSpace ? &state.localToWorld : &state.worldToLocal;
}

// The other direction of ParticleSpaceConversion: simulation space into the module's.
inline const Matrix4x4f* ParticleSpaceConversionBack(const ParticleSystemSettings& settings,
                                                     const ParticleSystemPlayState& state, bool moduleInWorldSpace)
{
    const bool systemInWorldSpace = settings.moveWithTransform == kParticleWorldSpace;
    if (systemInWorldSpace == moduleInWorldSpace)
        return nullptr;
    return systemInWorldSpace ? &state.worldToLocal : &state.localToWorld;
}

// A by-speed range read from outside bytes: a non-finite end reads as 0, as stored curve scalars do, before the
// module's own rule spaces the ends.
inline void MakeRangeFinite(float& x, float& y)
{
    x = std::isfinite(x) ? x : 0.0f;
    y = std::isfinite(y) ? y : 0.0f;
}

// The remap of a by-speed range (x, y) onto [0, 1]: time = clamp(speed * scale + offset, 0, 1). A range whose
// ends are equal (only a binding can write one) has no width: false, and every speed maps to time 0.
inline bool ParticleSpeedRemap(float x, float y, float& scale, float& offset)
{
    if (!(y != x))
    {
        scale = 0.0f;
        offset = 0.0f;
        return false;
    }
    scale = 1.0f / (y - x);
    offset = -x * scale;
    return true;
}

// The type-tree flag of a by-speed module's range node.
inline constexpr uint32_t kParticleRangeMetaFlag = 0x200000u;

// The length of particle i's total velocity (its own plus the modules' of this step).
[[gnu::always_inline]] inline float ParticleTotalSpeed(const ParticleStore& store, size_t i)
{
    const float vx = store.velocityX.data()[i] + store.animatedVelocityX.data()[i];
    const float vy = store.velocityY.data()[i] + store.animatedVelocityY.data()[i];
    const float vz = store.velocityZ.data()[i] + store.animatedVelocityZ.data()[i];
    return std::sqrt(vx * vx + vy * vy + vz * vz);
}

inline float ParticleAgeTime(const ParticleStore& store, size_t i)
{
    return store.age.data()[i] * 0.01f;
}

// Particle i's start lifetime, 0 without a lifetime rate.
inline float ParticleStartLifetime(const ParticleStore& store, size_t i)
{
    const float rate = store.lifetimeRate.data()[i];
    return rate > 0.0f ? 1.0f / rate : 0.0f;
}

// The groups of four from first, while below end.
inline size_t ParticleGroupEnd(size_t first, size_t end)
{
    return first + RoundUpToGroup(end > first ? end - first : 0);
}

// A by-speed module's curve time of particle i: its speed remapped through the range, clamped to [0, 1].
struct ParticleSpeedTime
{
    explicit ParticleSpeedTime(float x, float y) { ParticleSpeedRemap(x, y, scale, offset); }
    [[gnu::always_inline]] float operator()(const ParticleStore& store, size_t i) const
    {
        return std::clamp(offset + scale * ParticleTotalSpeed(store, i), 0.0f, 1.0f);
    }
    float scale = 0.0f;
    float offset = 0.0f;
};

// The box (lower, upper) of vectors carried through the matrix's 3x3 part, rebuilt around its eight corners.
inline void CarryBoxThrough(const Matrix4x4f& matrix, Vector3f& lower, Vector3f& upper)
{
    Vector3f boxLower = matrix.MultiplyVector3(lower);
    Vector3f boxUpper = boxLower;
    for (int corner = 1; corner < 8; ++corner)
    {
        const Vector3f point((corner & 1) ? upper.x : lower.x, (corner & 2) ? upper.y : lower.y,
                             (corner & 4) ? upper.z : lower.z);
        const Vector3f carried = matrix.MultiplyVector3(point);
        boxLower = Min(boxLower, carried);
        boxUpper = Max(boxUpper, carried);
    }
    lower = boxLower;
    upper = boxUpper;
}

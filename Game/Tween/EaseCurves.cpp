/*
 * Turns a tween's progress v into a value between a start s and an end e through one of 32
 * formulas, reached through a table of function pointers. EaseCurveOf picks the pointer by kind,
 * and the caller then calls it with (s, e, v). The functions keep no state, so they can be called
 * in any order. They work on the range r = e - s, which may be negative, so a falling tween uses
 * the same formula. In-out curves split at v = 0.5, and both halves must give s + r/2 there or the
 * motion jumps.
 */
#include "Game/Tween/EaseCurves.h"

#include <iterator>

#include "ScriptingAPI/Math/Mathf.h"

namespace Game
{
namespace
{
using VantoEngine::Mathf;

constexpr float kEasePi = 3.1415927f;
constexpr float kEaseHalfPi = 1.5707964f;
constexpr float kEaseTwoPi = 6.2831855f;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutOvershoot = 2.5949094f; // 1.70158 × 1.525
constexpr float kBounceMultiplier = 7.5625f;
constexpr float kElasticPeriod = 0.3f;
constexpr float kElasticShift = 0.075f; // a quarter period

float EasePowerOfTwo(float exponent)
{
    return Mathf::Pow(2.0f, exponent);
}

float EaseLinear(float s, float e, float v)
{
    const float c = Mathf::Clamp01(v);
    return s + (e - s) * c;
}

float EaseSpring(float s, float e, float v)
{
    const float r = e - s;
    // The clamp also protects the power below: past v = 1 the base 1 - c would be negative, and a
    // negative base with exponent 2.2 gives NaN.
    const float c = Mathf::Clamp01(v);
    // At c = 0 the sine and the added c are both 0, so k = 0. At c = 1 the power term is 0 and the
    // last factor is 1, so k = 1. In between, the sine swings faster as c grows while the power
    // damps it.
    const float k = (Mathf::Sin(c * kEasePi * (0.2f + 2.5f * c * c * c)) * Mathf::Pow(1.0f - c, 2.2f) + c) *
                    (1.0f + 1.2f * (1.0f - c));
    return s + r * k;
}

float EaseQuadIn(float s, float e, float v)
{
    return (e - s) * v * v + s;
}

float EaseQuadOut(float s, float e, float v)
{
    // At v = 0.5 this is -r * 0.5 * -1.5 = 0.75 r, so three quarters of the way is covered by half
    // time.
    return -(e - s) * v * (v - 2.0f) + s;
}

float EaseQuadInOut(float s, float e, float v)
{
    const float r = e - s;
    float u = 2.0f * v;
    if (u < 1.0f)
        return r / 2.0f * u * u + s;
    // The second half restarts u at 0. At v = 0.5 it gives -r/2 * (0 - 1) = r/2, where the first
    // half ends; at v = 0.75, u is 0.5 and the result is 0.875 r.
    u = u - 1.0f;
    return -r / 2.0f * (u * (u - 2.0f) - 1.0f) + s;
}

float EaseCubicIn(float s, float e, float v)
{
    return (e - s) * v * v * v + s;
}

float EaseCubicOut(float s, float e, float v)
{
    const float u = v - 1.0f;
    return (e - s) * (u * u * u + 1.0f) + s;
}

float EaseCubicInOut(float s, float e, float v)
{
    const float r = e - s;
    float u = 2.0f * v;
    if (u < 1.0f)
        return r / 2.0f * u * u * u + s;
    // Here the shift is 2, not 1 as in the quadratic curve, so u runs from -1 to 0 and the cube
    // plus 2 from 1 to 2. At v = 0.75, u = -0.5 and the result is 1.875 / 2 = 0.9375 r.
    u = u - 2.0f;
    return r / 2.0f * (u * u * u + 2.0f) + s;
}

float EaseQuartIn(float s, float e, float v)
{
    return (e - s) * v * v * v * v + s;
}

float EaseQuartOut(float s, float e, float v)
{
    const float u = v - 1.0f;
    // An even power loses the sign of u, so the cubic form cannot be reused: the power is lowered
    // by 1 and the whole negated. At v = 0.5, u = -0.5 and -(0.0625 - 1) gives 0.9375 r.
    return -(e - s) * (u * u * u * u - 1.0f) + s;
}

float EaseQuartInOut(float s, float e, float v)
{
    const float r = e - s;
    float u = 2.0f * v;
    if (u < 1.0f)
        return r / 2.0f * u * u * u * u + s;
    u = u - 2.0f;
    return -r / 2.0f * (u * u * u * u - 2.0f) + s;
}

float EaseQuintIn(float s, float e, float v)
{
    return (e - s) * v * v * v * v * v + s;
}

float EaseQuintOut(float s, float e, float v)
{
    const float u = v - 1.0f;
    return (e - s) * (u * u * u * u * u + 1.0f) + s;
}

float EaseQuintInOut(float s, float e, float v)
{
    const float r = e - s;
    float u = 2.0f * v;
    if (u < 1.0f)
        return r / 2.0f * u * u * u * u * u + s;
    u = u - 2.0f;
    return r / 2.0f * (u * u * u * u * u + 2.0f) + s;
}

float EaseSineIn(float s, float e, float v)
{
    const float r = e - s;
    return -r * Mathf::Cos(v * kEaseHalfPi) + r + s;
}

float EaseSineOut(float s, float e, float v)
{
    return (e - s) * Mathf::Sin(v * kEaseHalfPi) + s;
}

float EaseSineInOut(float s, float e, float v)
{
    return -(e - s) / 2.0f * (Mathf::Cos(kEasePi * v) - 1.0f) + s;
}

float EaseExpoIn(float s, float e, float v)
{
    // At v = 0 the power is 2^-10, so the curve starts at s + r/1024 and not at s; at v = 1 it is
    // 2^0 and the end is reached.
    return (e - s) * EasePowerOfTwo(10.0f * (v - 1.0f)) + s;
}

float EaseExpoOut(float s, float e, float v)
{
    return (e - s) * (1.0f - EasePowerOfTwo(-10.0f * v)) + s;
}

float EaseExpoInOut(float s, float e, float v)
{
    const float r = e - s;
    const float u = 2.0f * v;
    if (u < 1.0f)
        return r / 2.0f * EasePowerOfTwo(10.0f * (u - 1.0f)) + s;
    // Halving the range halves the miss as well: the curve starts r/2048 after s and stops r/2048
    // short of e.
    return r / 2.0f * (2.0f - EasePowerOfTwo(-10.0f * (u - 1.0f))) + s;
}

float EaseCircIn(float s, float e, float v)
{
    // The root is real for v from -1 to 1; beyond that its argument is negative and the result is
    // NaN, not an extrapolated value.
    return -(e - s) * (Mathf::Sqrt(1.0f - v * v) - 1.0f) + s;
}

float EaseCircOut(float s, float e, float v)
{
    const float u = v - 1.0f;
    return (e - s) * Mathf::Sqrt(1.0f - u * u) + s;
}

float EaseCircInOut(float s, float e, float v)
{
    const float r = e - s;
    float u = 2.0f * v;
    if (u < 1.0f)
        return -r / 2.0f * (Mathf::Sqrt(1.0f - u * u) - 1.0f) + s;
    u = u - 2.0f;
    return r / 2.0f * (Mathf::Sqrt(1.0f - u * u) + 1.0f) + s;
}

float EaseBounceOut(float s, float e, float v)
{
    const float r = e - s;
    // Four parabolas share the factor 7.5625, which is 2.75 squared, so neighbouring arcs meet at
    // full height. At v = 1/2.75 the first gives 1; the second has u = -0.5/2.75 there and gives
    // 0.25 + 0.75 = 1. Changing a centre, a bound or an added height alone breaks that join.
    if (v < 1.0f / 2.75f)
        return r * (kBounceMultiplier * v * v) + s;
    if (v < 2.0f / 2.75f)
    {
        const float u = v - 1.5f / 2.75f;
        return r * (kBounceMultiplier * u * u + 0.75f) + s;
    }
    // This bound is compared in double precision.
    if (static_cast<double>(v) < 2.5 / 2.75)
    {
        const float u = v - 2.25f / 2.75f;
        return r * (kBounceMultiplier * u * u + 0.9375f) + s;
    }
    const float u = v - 2.625f / 2.75f;
    return r * (kBounceMultiplier * u * u + 0.984375f) + s;
}

float EaseBounceIn(float s, float e, float v)
{
    const float r = e - s;
    // Plays the out-bounce backwards: the curve is run from 0 to r at 1 - v and taken from r, so v
    // = 0 gives r - r + s = s.
    return r - EaseBounceOut(0.0f, r, 1.0f - v) + s;
}

float EaseBounceInOut(float s, float e, float v)
{
    const float r = e - s;
    if (v < 0.5f)
        return EaseBounceIn(0.0f, r, 2.0f * v) * 0.5f + s;
    return EaseBounceOut(0.0f, r, 2.0f * v - 1.0f) * 0.5f + r * 0.5f + s;
}

float EaseBackIn(float s, float e, float v)
{
    const float k = kBackOvershoot;
    // The bracket is negative while v is below k / (k + 1), about 0.63, which takes the value
    // behind the start before it rises.
    return (e - s) * v * v * ((k + 1.0f) * v - k) + s;
}

float EaseBackOut(float s, float e, float v)
{
    const float k = kBackOvershoot;
    const float u = v - 1.0f;
    return (e - s) * (u * u * ((k + 1.0f) * u + k) + 1.0f) + s;
}

float EaseBackInOut(float s, float e, float v)
{
    const float r = e - s;
    const float k = kBackInOutOvershoot;
    float u = 2.0f * v;
    if (u < 1.0f)
        return r / 2.0f * (u * u * ((k + 1.0f) * u - k)) + s;
    u = u - 2.0f;
    return r / 2.0f * (u * u * ((k + 1.0f) * u + k) + 2.0f) + s;
}

// The elastic curves test their ends exactly, so that they land on them whatever the formula gives.
float EaseElasticIn(float s, float e, float v)
{
    const float r = e - s;
    if (v == 0.0f)
        return s;
    if (v == 1.0f)
        return s + r;
    // The power is the envelope and the sine the swing, one wave per 0.3 of progress. At v = 0 the
    // sine is 0.5 and the envelope 1/1024, so without the equality test the curve would start
    // about r/2048 off.
    return s - r * EasePowerOfTwo(10.0f * (v - 1.0f)) *
                   Mathf::Sin((v - 1.0f - kElasticShift) * kEaseTwoPi / kElasticPeriod);
}

float EaseElasticOut(float s, float e, float v)
{
    const float r = e - s;
    if (v == 0.0f)
        return s;
    if (v == 1.0f)
        return s + r;
    return r * EasePowerOfTwo(-10.0f * v) * Mathf::Sin((v - kElasticShift) * kEaseTwoPi / kElasticPeriod) + r + s;
}

float EaseElasticInOut(float s, float e, float v)
{
    const float r = e - s;
    if (v == 0.0f)
        return s;
    const float u = 2.0f * v;
    if (u == 2.0f)
        return s + r;
    const float t = u - 1.0f;
    const float wave = Mathf::Sin((t - kElasticShift) * kEaseTwoPi / kElasticPeriod);
    // At the middle t = 0, the wave is -1 and both powers are 1, so either branch gives s + r/2.
    if (u < 1.0f)
        return s - 0.5f * r * EasePowerOfTwo(10.0f * t) * wave;
    return 0.5f * r * EasePowerOfTwo(-10.0f * t) * wave + r + s;
}

// Indexed by the member numbers of EaseKind.
constexpr EaseFunction kEaseCurves[] = {
    &EaseLinear,     &EaseSpring,       &EaseQuadIn,  &EaseQuadOut,  &EaseQuadInOut,  &EaseCubicIn,
    &EaseCubicOut,   &EaseCubicInOut,   &EaseQuartIn, &EaseQuartOut, &EaseQuartInOut, &EaseQuintIn,
    &EaseQuintOut,   &EaseQuintInOut,   &EaseSineIn,  &EaseSineOut,  &EaseSineInOut,  &EaseExpoIn,
    &EaseExpoOut,    &EaseExpoInOut,    &EaseCircIn,  &EaseCircOut,  &EaseCircInOut,  &EaseBounceIn,
    &EaseBounceOut,  &EaseBounceInOut,  &EaseBackIn,  &EaseBackOut,  &EaseBackInOut,  &EaseElasticIn,
    &EaseElasticOut, &EaseElasticInOut,
};
// This catches a missing or extra entry but not two swapped ones, so a new curve must go in at its
// member's number.
static_assert(std::size(kEaseCurves) == static_cast<size_t>(kEaseCurveCount));
} // namespace

EaseFunction EaseCurveOf(EaseKind kind)
{
    const int32_t index = static_cast<int32_t>(kind);
    // The range is tested before the table is read. The signed index lets a negative kind fail the
    // first test, and callers must be ready for null.
    return index >= 0 && index < kEaseCurveCount ? kEaseCurves[index] : nullptr;
}
} // namespace Game

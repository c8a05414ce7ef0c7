#pragma once

// VantoEngine.Mathf: the single-precision functions game code calls every frame. Their order of
// operations, constants and treatment of ties and NaN are part of the API: Min, Max and the clamps are
// written as comparisons (b when either is NaN), not as std::min/max/clamp; Round ties to even through
// modf in double; conversions to int saturate and give 0 for NaN.

#include <cmath>
#include <cstdint>
#include <limits>

#include "Runtime/Core/Math/SaturatingTrunc.h"
#include "ScriptingAPI/Core/FloatLimits.h"
#include "ScriptingAPI/Math/FloatRules.h"
#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class Mathf final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Mathf)
public:
    // The smallest positive normal float: the runtime reports flush-to-zero as enabled.
    static constexpr float Epsilon = FloatLimits::FlushesDenormals ? FloatLimits::MinNormal : FloatLimits::MinDenormal;

    static float Sin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
    static float Cos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
    static float Tan(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
    static float Asin(float x) { return static_cast<float>(std::asin(static_cast<double>(x))); }
    static float Acos(float x) { return static_cast<float>(std::acos(static_cast<double>(x))); }
    static float Atan(float x) { return static_cast<float>(std::atan(static_cast<double>(x))); }
    static float Atan2(float y, float x)
    {
        return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
    }
    static float Sqrt(float x) { return std::sqrt(x); }

    static float Abs(float x) { return std::fabs(x); }
    // The most negative int stays itself.
    static int32_t Abs(int32_t n) { return n < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(n)) : n; }

    static float Min(float a, float b) { return a < b ? a : b; }
    static int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
    static float Min(scriptrt::TypedArray<float>* values);
    static float Max(float a, float b) { return a > b ? a : b; }
    static int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
    static float Max(scriptrt::TypedArray<float>* values);

    static float Pow(float f, float p)
    {
        return static_cast<float>(std::pow(static_cast<double>(f), static_cast<double>(p)));
    }
    static float Log(float f, float p)
    {
        const double quotient = std::log(static_cast<double>(f)) / std::log(static_cast<double>(p));
        return quotient == 0.0 ? 0.0f : static_cast<float>(quotient);
    }
    static float Log(float f) { return static_cast<float>(std::log(static_cast<double>(f))); }
    static float Log10(float f) { return static_cast<float>(std::log10(static_cast<double>(f))); }

    static float Ceil(float f) { return std::ceil(f); }
    static float Floor(float f) { return std::floor(f); }
    static float Round(float f) { return static_cast<float>(RoundTiesToEven(f)); }
    static int32_t CeilToInt(float f) { return SaturatingTruncToInt32(std::ceil(static_cast<double>(f))); }
    static int32_t FloorToInt(float f) { return SaturatingTruncToInt32(std::floor(static_cast<double>(f))); }
    static int32_t RoundToInt(float f) { return SaturatingTruncToInt32(RoundTiesToEven(f)); }

    // 1 for -0 too; -1 for NaN.
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static float Clamp(float value, float min, float max)
    {
        if (value < min)
            return min;
        if (value > max)
            return max;
        return value;
    }
    static int32_t Clamp(int32_t value, int32_t min, int32_t max)
    {
        if (value < min)
            return min;
        if (value > max)
            return max;
        return value;
    }
    static float Clamp01(float value)
    {
        if (value < 0.0f)
            return 0.0f;
        return value > 1.0f ? 1.0f : value;
    }

    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpAngle(float a, float b, float t)
    {
        float delta = Repeat(b - a, 360.0f);
        if (delta > 180.0f)
            delta -= 360.0f;
        return a + delta * Clamp01(t);
    }
    static float MoveTowards(float current, float target, float maxDelta)
    {
        if (Abs(target - current) <= maxDelta)
            return target;
        const float sign = target - current < 0.0f ? -1.0f : 1.0f;
        return current + sign * maxDelta;
    }
    static float SmoothStep(float from, float to, float t)
    {
        t = Clamp01(t);
        const float u = t * (t * 3.0f) + t * (t * (t * -2.0f));
        return to * u + from * (1.0f - u);
    }
    static bool Approximately(float a, float b)
    {
        return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
    }

    // Critically damped approach; the short forms use the frame's delta time and no speed limit.
    static float SmoothDamp(float current, float target, float* velocity, float smoothTime);
    static float SmoothDamp(float current, float target, float* velocity, float smoothTime, float maxSpeed,
                            float deltaTime)
    {
        smoothTime = Max(0.0001f, smoothTime);
        const float omega = 2.0f / smoothTime;
        const float x = omega * deltaTime;
        const float k = 1.0f / (x + 1.0f + x * (x * 0.48f) + x * (x * (x * 0.235f)));
        float change = current - target;
        const float savedTarget = target;
        const float maxChange = maxSpeed * smoothTime;
        change = Clamp(change, -maxChange, maxChange);
        target = current - change;
        const float temp = (*velocity + omega * change) * deltaTime;
        float output = target + (change + temp) * k;
        float newVelocity = (*velocity - omega * temp) * k;
        if ((savedTarget - current > 0.0f) == (output > savedTarget))
        {
            output = savedTarget;
            newVelocity = (savedTarget - savedTarget) / deltaTime;
        }
        *velocity = newVelocity;
        return output;
    }
    static float SmoothDampAngle(float current, float target, float* velocity, float smoothTime);
    static float SmoothDampAngle(float current, float target, float* velocity, float smoothTime, float maxSpeed,
                                 float deltaTime)
    {
        return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed, deltaTime);
    }

    static float Repeat(float t, float length) { return t - std::floor(t / length) * length; }
    static float PingPong(float t, float length)
    {
        t = Repeat(t, length + length);
        return length - Abs(t - length);
    }
    static float InverseLerp(float a, float b, float value)
    {
        if (a == b)
            return 0.0f;
        const float v = (value - a) / (b - a);
        if (v < 0.0f)
            return 0.0f;
        return v > 1.0f ? 1.0f : v;
    }
    static float DeltaAngle(float current, float target)
    {
        const float delta = Repeat(target - current, 360.0f);
        return delta > 180.0f ? delta - 360.0f : delta;
    }

    static int32_t NextPowerOfTwo(int32_t value); // computed by the engine

private:
    // Ties to even, the steps in double: floor(d + 0.5) or ceil(d - 0.5) except on an exact half.
    // Adding 2^52 to a magnitude below it leaves no fraction bits, so the sum is rounded to the nearest
    // whole number, ties to even, by the default rounding mode; taking 2^52 away again is exact. The sign
    // is put back by hand: -0.0 rounds to +0.0, a negative value above -0.5 to -0.0.
    static double RoundTiesToEven(float f)
    {
        constexpr double kWholeFromHere = 4503599627370496.0; // 2^52
        const double d = f;
        if (!(std::fabs(d) < kWholeFromHere))
            return d; // already whole, infinite or not a number
        return f >= 0.0f ? (d + kWholeFromHere) - kWholeFromHere : -((kWholeFromHere - d) - kWholeFromHere);
    }
};
} // namespace VantoEngine

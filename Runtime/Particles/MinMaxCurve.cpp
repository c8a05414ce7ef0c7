#include "Runtime/Particles/MinMaxCurve.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Particles/ParticleTransfer.h"

namespace
{
void MakeFlatCurve(AnimationCurve& curve, float value)
{
    curve.AddKey(Keyframe(0.0f, value));
    curve.AddKey(Keyframe(1.0f, value));
}

float FirstKeyValue(const AnimationCurve& curve)
{
    return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
}

void GrowByKeys(const AnimationCurve& curve, float scalar, float& lower, float& upper)
{
    for (int i = 0; i < curve.GetKeyCount(); ++i)
    {
        const float value = curve.GetKey(i).value * scalar;
        lower = std::min(lower, value);
        upper = std::max(upper, value);
    }
}
struct PolynomialPiece
{
    float start;
    float c[4];
};

PolynomialPiece ConstantPiece(float start, float value)
{
    return {start, {0.0f, 0.0f, 0.0f, value}};
}

// The Hermite segment between two keys in u = t - from.time.
PolynomialPiece HermitePiece(const Keyframe& from, const Keyframe& to, float scalar)
{
    const float dt = to.time - from.time;
    const float m0 = from.outSlope * scalar;
    const float m1 = to.inSlope * scalar;
    const float gradient = (to.value - from.value) * scalar / dt;
    return {
        from.time,
        {(m0 + m1 - 2.0f * gradient) / (dt * dt), (3.0f * gradient - 2.0f * m0 - m1) / dt, m0, from.value * scalar}};
}
} // namespace

bool OptimizedPolynomialCurve::Build(const AnimationCurve& curve, float scalar)
{
    const int keyCount = curve.GetKeyCount();
    if (keyCount == 0 || keyCount > 3)
        return false;
    const Keyframe& first = curve.GetKey(0);
    const Keyframe& last = curve.GetKey(keyCount - 1);
    if (first.time < 0.0f || (first.time > 0.0f && curve.GetPreInfinity() != kWrapClamp) ||
        (last.time < 1.0f && curve.GetPostInfinity() != kWrapClamp))
        return false;
    PolynomialPiece pieces[5];
    int pieceCount = 0;
    if (first.time > 0.0f || keyCount == 1)
        pieces[pieceCount++] = ConstantPiece(0.0f, first.value * scalar);
    for (int i = 0; i + 1 < keyCount; ++i)
    {
        const Keyframe& from = curve.GetKey(i);
        const Keyframe& to = curve.GetKey(i + 1);
        if (!std::isfinite(from.outSlope) || !std::isfinite(to.inSlope))
            return false;
        if (to.time > from.time && from.time < 1.0f)
            pieces[pieceCount++] = HermitePiece(from, to, scalar);
    }
    if (keyCount > 1 && last.time < 1.0f)
        pieces[pieceCount++] = ConstantPiece(last.time, last.value * scalar);
    if (pieceCount > 2)
        return false;
    // Keys too close together, or a huge scalar, give coefficients no float holds.
    for (int i = 0; i < pieceCount; ++i)
        for (const float c : pieces[i].c)
            if (!std::isfinite(c))
                return false;
    std::copy(pieces[0].c, pieces[0].c + 4, segments[0]);
    if (pieceCount == 2)
    {
        split = pieces[1].start;
        std::copy(pieces[1].c, pieces[1].c + 4, segments[1]);
    }
    else
    {
        // One piece covers [0, 1]: past it the curve holds its value at 1.
        split = 1.0f;
        std::fill(segments[1], segments[1] + 4, 0.0f);
        segments[1][3] = Evaluate(1.0f);
    }
    return true;
}

namespace
{
// The extremes over [0, 1] of value(t) whose derivative is slope(t): at the ends, or at a sign change of the slope,
// each one found among even steps narrowed by halving. value(0) is 0.
template <class Value, class Slope>
void FindRangeFromZero(const Value& value, const Slope& slope, float& lower, float& upper)
{
    constexpr int kSteps = 64;
    lower = upper = 0.0f;
    const auto take = [&](float t)
    {
        lower = std::min(lower, value(t));
        upper = std::max(upper, value(t));
    };
    take(1.0f);
    bool wasNegative = slope(0.0f) < 0.0f;
    for (int k = 1; k <= kSteps; ++k)
    {
        const float end = static_cast<float>(k) / kSteps;
        const bool negative = slope(end) < 0.0f;
        if (negative != wasNegative)
        {
            float a = static_cast<float>(k - 1) / kSteps;
            float b = end;
            for (int halving = 0; halving < 24; ++halving)
            {
                const float middle = 0.5f * (a + b);
                ((slope(middle) < 0.0f) == wasNegative ? a : b) = middle;
            }
            take(0.5f * (a + b));
        }
        wasNegative = negative;
    }
}
} // namespace

void OptimizedPolynomialCurve::FindIntegralRange(float& lower, float& upper) const
{
    FindRangeFromZero([this](float t) { return EvaluateIntegral(t); }, [this](float t) { return Evaluate(t); }, lower,
                      upper);
}

void OptimizedPolynomialCurve::FindDoubleIntegralRange(float& lower, float& upper) const
{
    FindRangeFromZero([this](float t) { return EvaluateDoubleIntegral(t); },
                      [this](float t) { return EvaluateIntegral(t); }, lower, upper);
}

namespace
{
// The first and second integral of segment c from its start to u.
float SegmentIntegral(const float* c, float u)
{
    return u * (c[3] + u * (c[2] * 0.5f + u * (c[1] * (1.0f / 3.0f) + u * c[0] * 0.25f)));
}

float SegmentDoubleIntegral(const float* c, float u)
{
    return u * u * (c[3] * 0.5f + u * (c[2] * (1.0f / 6.0f) + u * (c[1] * (1.0f / 12.0f) + u * c[0] * (1.0f / 20.0f))));
}
} // namespace

bool PolynomialCurve::CanBuild(const AnimationCurve& curve)
{
    const int keyCount = curve.GetKeyCount();
    if (keyCount == 0)
        return true;
    const float first = curve.GetKey(0).time;
    const float last = curve.GetKey(keyCount - 1).time;
    // Keys before 0 would put segments before the integrals' start, and a wrapped part before the first key or
    // after the last would not be the constant the form holds there, so the steps would move particles otherwise.
    if (!(first >= 0.0f) || (first > 0.0f && curve.GetPreInfinity() != kWrapClamp) ||
        (last < 1.0f && curve.GetPostInfinity() != kWrapClamp))
        return false;
    const int pieces = (keyCount - 1) + (first != 0.0f ? 1 : 0) + (last != 1.0f ? 1 : 0);
    return pieces <= kMaxSegments;
}

void PolynomialCurve::Build(const AnimationCurve& curve, float scalar)
{
    *this = PolynomialCurve();
    const int keyCount = curve.GetKeyCount();
    ends[0] = 1.01f;
    // Zero for a curve that does not fit (callers ask CanBuild first).
    if (keyCount == 0 || !CanBuild(curve))
        return;
    if (keyCount == 1)
    {
        segments[0][3] = curve.GetKey(0).value * scalar;
        return;
    }
    count = 0;
    const auto add = [this](float start, float end, const float c[4])
    {
        starts[count] = start;
        ends[count] = end;
        std::copy(c, c + 4, segments[count]);
        ++count;
    };
    const Keyframe& first = curve.GetKey(0);
    const Keyframe& last = curve.GetKey(keyCount - 1);
    if (first.time != 0.0f)
    {
        const float c[4] = {0.0f, 0.0f, 0.0f, first.value * scalar};
        add(0.0f, first.time, c);
    }
    for (int i = 0; i + 1 < keyCount; ++i)
    {
        const Keyframe& from = curve.GetKey(i);
        const Keyframe& to = curve.GetKey(i + 1);
        // A held (infinite) slope is a step: the left value until the next key. Keys closer than 0.0001 are
        // spaced by it, so that the cubic stays finite.
        float c[4] = {0.0f, 0.0f, 0.0f, from.value * scalar};
        if (std::isfinite(from.outSlope) && std::isfinite(to.inSlope))
        {
            Keyframe right = to;
            right.time = std::max(to.time, from.time + 0.0001f);
            const PolynomialPiece piece = HermitePiece(from, right, scalar);
            std::copy(piece.c, piece.c + 4, c);
        }
        add(from.time, to.time, c);
    }
    if (last.time != 1.0f)
    {
        const float c[4] = {0.0f, 0.0f, 0.0f, last.value * scalar};
        add(last.time, 1.01f, c);
    }
    ends[count - 1] = 1.01f;
    // Integrals up to each segment's start, over the segment lengths (none below zero).
    for (int i = 0; i + 1 < count; ++i)
    {
        const float length = std::max(ends[i] - starts[i], 0.0f);
        integralAtStart[i + 1] = integralAtStart[i] + SegmentIntegral(segments[i], length);
        doubleIntegralAtStart[i + 1] =
            doubleIntegralAtStart[i] + integralAtStart[i] * length + SegmentDoubleIntegral(segments[i], length);
    }
}

int PolynomialCurve::FindSegment(float t) const
{
    int i = 0;
    while (i + 1 < count && t > ends[i])
        ++i;
    return i;
}

float PolynomialCurve::Evaluate(float t) const
{
    const int i = FindSegment(t);
    const float* c = segments[i];
    const float u = std::max(t - starts[i], 0.0f);
    return ((c[0] * u + c[1]) * u + c[2]) * u + c[3];
}

void PolynomialCurve::FindIntegralRange(float& lower, float& upper) const
{
    FindRangeFromZero([this](float t) { return EvaluateIntegral(t); }, [this](float t) { return Evaluate(t); }, lower,
                      upper);
}

void PolynomialCurve::FindDoubleIntegralRange(float& lower, float& upper) const
{
    FindRangeFromZero([this](float t) { return EvaluateDoubleIntegral(t); },
                      [this](float t) { return EvaluateIntegral(t); }, lower, upper);
}

float PolynomialCurve::EvaluateIntegral(float t) const
{
    const int i = FindSegment(t);
    const float u = std::max(t - starts[i], 0.0f);
    return integralAtStart[i] + SegmentIntegral(segments[i], u);
}

float PolynomialCurve::EvaluateDoubleIntegral(float t) const
{
    const int i = FindSegment(t);
    const float u = std::max(t - starts[i], 0.0f);
    return doubleIntegralAtStart[i] + integralAtStart[i] * u + SegmentDoubleIntegral(segments[i], u);
}

MinMaxCurve::MinMaxCurve()
{
    MakeFlatCurve(maxCurve, 1.0f);
    MakeFlatCurve(minCurve, 0.0f);
    PrepareCurves();
}

template <class TransferFunction> void MinMaxCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar, "scalar");
    transfer.Transfer(maxCurve, "maxCurve");
    transfer.Transfer(minCurve, "minCurve");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
    // A stored NaN or infinity would reach every evaluation and the capacity estimate: a non-finite scalar reads
    // as 0 and non-finite keys are dropped, as the other curve readers do; a state no evaluation knows reads as a
    // constant. The polynomial forms are not stored: a read curve builds them from what it read.
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (!std::isfinite(scalar))
            scalar = 0.0f;
        maxCurve.RemoveNonFiniteKeys();
        minCurve.RemoveNonFiniteKeys();
        if (minMaxState < kMinMaxCurveConstant || minMaxState > kMinMaxCurveTwoConstants)
            minMaxState = kMinMaxCurveConstant;
        PrepareCurves();
    }
}
VANTO_PARTICLE_TRANSFER_KINDS(MinMaxCurve);

bool MinMaxCurve::PrepareCurves()
{
    const bool blends = minMaxState == kMinMaxCurveTwoCurves || minMaxState == kMinMaxCurveTwoConstants;
    const bool maxBuilt = polyMax.Build(maxCurve, scalar);
    const bool minBuilt = polyMin.Build(blends ? minCurve : maxCurve, scalar);
    isOptimized = maxBuilt && minBuilt;
    return isOptimized;
}

bool MinMaxCurve::CanBuildPolynomialCurves() const
{
    const bool blends = minMaxState == kMinMaxCurveTwoCurves || minMaxState == kMinMaxCurveTwoConstants;
    return PolynomialCurve::CanBuild(maxCurve) && (!blends || PolynomialCurve::CanBuild(minCurve));
}

float MinMaxCurve::Evaluate(float t, float r, EvaluationCache& cache) const
{
    switch (minMaxState)
    {
    case kMinMaxCurveCurve:
        return isOptimized ? polyMax.Evaluate(t) : maxCurve.Evaluate(t, &cache.max) * scalar;
    case kMinMaxCurveTwoCurves:
    {
        if (isOptimized)
        {
            const float low = polyMin.Evaluate(t);
            return low + r * (polyMax.Evaluate(t) - low);
        }
        const float low = minCurve.Evaluate(t, &cache.min) * scalar;
        const float high = maxCurve.Evaluate(t, &cache.max) * scalar;
        return low + r * (high - low);
    }
    case kMinMaxCurveTwoConstants:
    {
        const float low = FirstKeyValue(minCurve) * scalar;
        const float high = FirstKeyValue(maxCurve) * scalar;
        return low + r * (high - low);
    }
    default:
        return scalar;
    }
}

void MinMaxCurve::GetRange(float& lower, float& upper) const
{
    switch (minMaxState)
    {
    case kMinMaxCurveCurve:
        lower = upper = FirstKeyValue(maxCurve) * scalar;
        GrowByKeys(maxCurve, scalar, lower, upper);
        return;
    case kMinMaxCurveTwoCurves:
        lower = upper = FirstKeyValue(maxCurve) * scalar;
        GrowByKeys(maxCurve, scalar, lower, upper);
        GrowByKeys(minCurve, scalar, lower, upper);
        return;
    case kMinMaxCurveTwoConstants:
        lower = std::min(FirstKeyValue(minCurve), FirstKeyValue(maxCurve)) * scalar;
        upper = std::max(FirstKeyValue(minCurve), FirstKeyValue(maxCurve)) * scalar;
        if (lower > upper)
            std::swap(lower, upper);
        return;
    default:
        lower = upper = scalar;
        return;
    }
}

void MinMaxCurve::SetRampCurve()
{
    const Keyframe ramp[2] = {Keyframe(0.0f, 0.0f, 1.0f, 1.0f), Keyframe(1.0f, 1.0f, 1.0f, 1.0f)};
    maxCurve.Assign(ramp, ramp + 2);
    minCurve.Assign(ramp, ramp + 2);
}

void MinMaxCurve::SetConstant(float value)
{
    minMaxState = kMinMaxCurveConstant;
    scalar = value;
    PrepareCurves();
}

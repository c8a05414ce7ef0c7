/*
 * Turns keyed curves into cubic polynomials so that particle settings can be evaluated, bounded
 * and integrated. PrepareCurves tries the two-segment form for both curves; when that succeeds,
 * curve evaluation and the integral ranges use it. Otherwise evaluation goes back to the keys, and
 * the integral ranges build the eight-segment form for the call. Both polynomial forms have the
 * scalar multiplied in, so a change to the scalar, the state or a curve needs PrepareCurves again
 * before the prepared forms are used. FindMinMax reads the keys directly and does not depend on
 * them.
 */
#include "Runtime/Particles/MinMaxCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Particles/ParticleTransfer.h"

namespace
{
void MakeFlatCurve(AnimationCurve& curve, float value)
{
    curve.AddKey(Keyframe(0.0f, value));
    curve.AddKey(Keyframe(1.0f, value));
}

// The key's time plays no part, and a curve without keys counts as 0.
float FirstKeyValue(const AnimationCurve& curve)
{
    return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
}

// One cubic with its coefficients highest power first, in time counted from start.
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
    // Must be above zero, since the slope and both leading coefficients are divided by it; callers
    // skip or space out keys that coincide.
    const float dt = to.time - from.time;
    const float m0 = from.outSlope * scalar;
    const float m1 = to.inSlope * scalar;
    // For keys (0, 0) and (1, 1) with flat slopes the gradient is 1 and the coefficients are -2,
    // 3, 0, 0, which give 0.5 at the middle.
    const float gradient = (to.value - from.value) * scalar / dt;
    return {
        from.time,
        {(m0 + m1 - 2.0f * gradient) / (dt * dt), (3.0f * gradient - 2.0f * m0 - m1) / dt, m0, from.value * scalar}};
}
} // namespace

bool OptimizedPolynomialCurve::BuildOptimizedCurve(const AnimationCurve& curve, float scalar)
{
    const int keyCount = curve.GetKeyCount();
    if (keyCount == 0 || keyCount > 3)
        return false;
    const Keyframe& first = curve.GetKey(0);
    const Keyframe& last = curve.GetKey(keyCount - 1);
    if (first.time < 0.0f || (first.time > 0.0f && curve.GetPreInfinity() != kWrapClamp) ||
        (last.time < 1.0f && curve.GetPostInfinity() != kWrapClamp))
        return false;
    // End keys within 0.0001 of 0 or 1 count as there: curves saved from an editor often miss the ends by rounding,
    // and a held piece for the sliver would cost such a three-key curve its form.
    constexpr float kEndTolerance = 0.0001f;
    // Negative times were turned away above, so one comparison is enough.
    const bool startsAtZero = first.time < kEndTolerance;
    const bool endsAtOne = last.time > 1.0f - kEndTolerance;
    // Three keys give at most two cubics and a held piece at either end, so four entries is the
    // most that can be written.
    PolynomialPiece pieces[5];
    int pieceCount = 0;
    // A single key becomes one constant piece from 0, wherever the key lies.
    if (!startsAtZero || keyCount == 1)
        pieces[pieceCount++] = ConstantPiece(0.0f, first.value * scalar);
    for (int i = 0; i + 1 < keyCount; ++i)
    {
        const Keyframe& from = curve.GetKey(i);
        const Keyframe& to = curve.GetKey(i + 1);
        if (!std::isfinite(from.outSlope) || !std::isfinite(to.inSlope))
            return false;
        // Coincident keys would divide by zero and add no length, and a segment starting at 1 or
        // later is outside the range.
        if (to.time > from.time && from.time < 1.0f)
            pieces[pieceCount++] = HermitePiece(from, to, scalar);
    }
    if (keyCount > 1 && !endsAtOne)
        pieces[pieceCount++] = ConstantPiece(last.time, last.value * scalar);
    // Keys at 0, 0.5 and 1 give two pieces and fit. Keys at 0.2 and 0.8 give held, cubic, held:
    // three pieces, so the form is refused.
    if (pieceCount > 2)
        return false;
    // Keys too close together, or a huge scalar, give coefficients no float holds.
    for (int i = 0; i < pieceCount; ++i)
        for (const float c : pieces[i].c)
            if (!std::isfinite(c))
                return false;
    // Members are written from here on, after the last failure return, so a refused curve leaves
    // the earlier coefficients in place and the return value has to be heeded.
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
        // Needs the split of 1 set above: Evaluate(1) then reads the first segment and not the one
        // just cleared.
        segments[1][3] = Evaluate(1.0f);
    }
    return true;
}

int SolveCubic(float a, float b, float c, float d, float roots[3])
{
    if (std::fabs(a) >= 0.0001f)
    {
        // Cardano on the depressed cubic, the first root in double precision; the quadratic left after dividing it out
        // gives the others.
        const double f = static_cast<double>(b) / (3.0 * a);
        // With x = y - f the cubic becomes y³ + 3g·y + 2q = 0, and the sign of h + q² tells one
        // real root from three.
        const double g = static_cast<double>(c) / (3.0 * a) - f * f;
        const double h = g * g * g;
        const double q = static_cast<double>(d) / (2.0 * a) + f * f * f - (static_cast<double>(c) / a) * f * 0.5;
        double root = 0.0;
        if (h + q * q > 0.0)
        {
            const double s = std::cbrt(std::sqrt(h + q * q) - q);
            root = s - f - g / s;
        }
        else
        {
            // Three real roots: h is not above zero here, so the square root is real. The cosine
            // form gives them, and the largest is kept. For x³ - 6x² + 11x - 6, f is -2, q is 0
            // and the root found is 3.
            const double r = std::sqrt(-h);
            // Rounding can push the quotient slightly past 1 or -1, where acos has no value.
            const double theta = std::acos(std::clamp(-q / r, -1.0, 1.0));
            const double k = std::cbrt(r);
            const double scaled = k - g / k;
            constexpr double kTwoPi = 6.283185307179586;
            root = std::max({scaled * std::cos(theta / 3.0), scaled * std::cos((theta + kTwoPi) / 3.0),
                             scaled * std::cos((theta + 2.0 * kTwoPi) / 3.0)}) -
                   f;
        }
        const float first = static_cast<float>(root);
        roots[0] = first;
        const float qa = a;
        // Synthetic division by the first root. In the example with root 3 the quadratic is x² -
        // 3x + 2, which adds 2 and 1, so the roots come back unsorted.
        const float qb = first * a + b;
        const float qc = first * b + c + first * first * a;
        if (std::fabs(qa) < 0.00001f)
        {
            if (std::fabs(qb) <= 0.00001f)
                return 1;
            roots[1] = -qc / qb;
            return 2;
        }
        // Below zero the other two roots are complex and the first stands alone; at exactly zero
        // the same root is stored twice, so callers have to accept repeats.
        const float discriminant = qb * qb - 4.0f * qa * qc;
        if (discriminant < 0.0f)
            return 1;
        const float w = std::sqrt(discriminant);
        roots[1] = (-qb + w) / (2.0f * qa);
        roots[2] = (-qb - w) / (2.0f * qa);
        return 3;
    }
    if (std::fabs(b) < 0.00001f)
    {
        // With the square term dropped too, a line is left; a nearly flat one reports no root,
        // even where it is zero throughout.
        if (std::fabs(c) <= 0.00001f)
            return 0;
        roots[0] = -d / c;
        return 1;
    }
    const float discriminant = c * c - 4.0f * b * d;
    if (discriminant < 0.0f)
        return 0;
    const float w = std::sqrt(discriminant);
    roots[0] = (-c + w) / (2.0f * b);
    roots[1] = (-c - w) / (2.0f * b);
    return 2;
}

void FindCurveMinMax(const AnimationCurve& curve, float& lower, float& upper)
{
    const int keyCount = curve.GetKeyCount();
    const auto take = [&](float value)
    {
        lower = std::min(lower, value);
        upper = std::max(upper, value);
    };
    // Bounds stay as they came, which FindMinMax relies on to notice that no key was seen.
    if (keyCount == 0)
        return;
    take(curve.GetKey(0).value);
    // Wrapped parts repeat or hold the keyed span, so its extremes are the curve's: the keys, and where a segment's
    // cubic turns between them.
    for (int i = 0; i + 1 < keyCount; ++i)
    {
        const Keyframe& from = curve.GetKey(i);
        const Keyframe& to = curve.GetKey(i + 1);
        take(to.value);
        // A held slope is a step between the two key values, and both are already taken.
        if (!std::isfinite(from.outSlope) || !std::isfinite(to.inSlope))
            continue;
        Keyframe right = to;
        // Keeps the division by the segment length finite for coincident keys.
        right.time = std::max(to.time, from.time + 0.0001f);
        const PolynomialPiece piece = HermitePiece(from, right, 1.0f);
        const float* k = piece.c;
        float roots[2];
        int rootCount = 0;
        // The derivative is 3·k0·u² + 2·k1·u + k2, and the cubic turns at its zeros. Keys of 0 at
        // times 0 and 1 with slopes 1 and -1 give u - u²: the square term vanishes, the root is
        // 0.5 and the peak 0.25, which the keys alone would miss.
        const float qa = 3.0f * k[0];
        const float qb = 2.0f * k[1];
        if (std::fabs(qa) < 0.00001f)
        {
            if (std::fabs(qb) > 0.00001f)
                roots[rootCount++] = -k[2] / qb;
        }
        else if (const float discriminant = qb * qb - 4.0f * qa * k[2]; discriminant >= 0.0f)
        {
            const float w = std::sqrt(discriminant);
            roots[rootCount++] = (-qb + w) / (2.0f * qa);
            roots[rootCount++] = (-qb - w) / (2.0f * qa);
        }
        const float length = right.time - from.time;
        // Roots outside the segment belong to a part of the cubic that the curve never shows.
        for (int r = 0; r < rootCount; ++r)
            if (roots[r] >= 0.0f && roots[r] < length)
                take(((k[0] * roots[r] + k[1]) * roots[r] + k[2]) * roots[r] + k[3]);
    }
}

namespace
{
// The extremes over t in [0, 1] of the first integral F (or, twice, the second G) of a curve of cubic segments, both
// 0 at t = 0. F turns only where a segment's cubic is zero, which SolveCubic finds; between those times F is
// monotonic, so each holds at most one zero of F, where G turns, found by halving.
template <class Form>
void FindIntegratedRange(const Form& form, int segmentCount, bool twice, float& lower, float& upper)
{
    // Both integrals are 0 at t = 0, so the range contains 0 whatever the curve.
    lower = upper = 0.0f;
    const auto first = [&form](float t) { return form.EvaluateIntegral(t); };
    const auto take = [&](float t)
    {
        const float value = twice ? form.EvaluateDoubleIntegral(t) : first(t);
        lower = std::min(lower, value);
        upper = std::max(upper, value);
    };
    take(1.0f);
    for (int i = 0; i < segmentCount; ++i)
    {
        const float start = form.SegmentStart(i);
        // The longer form's last segment ends at 1.01, but the range asked for stops at 1.
        const float end = std::min(form.SegmentEnd(i), 1.0f);
        // Skips segments of no length, such as the second one of a two-segment form whose split is
        // 1.
        if (!(end > start))
            continue;
        const float* c = form.SegmentCoefficients(i);
        float roots[3];
        const int rootCount = SolveCubic(c[0], c[1], c[2], c[3], roots);
        // Room for the start, three roots and the end.
        float points[5] = {start};
        int pointCount = 1;
        // In time order, kept by insertion (at most three roots).
        for (int r = 0; r < rootCount; ++r)
        {
            if (!(roots[r] >= 0.0f && start + roots[r] < end))
                continue;
            // The start stays at index 0 because shifting stops at 1. With start 0 and roots 0.75
            // then 0.25, the points become 0, 0.25, 0.75.
            int at = pointCount++;
            for (; at > 1 && points[at - 1] > start + roots[r]; --at)
                points[at] = points[at - 1];
            points[at] = start + roots[r];
        }
        points[pointCount++] = end;
        if (!twice)
        {
            for (int p = 1; p < pointCount; ++p)
                take(points[p]);
            continue;
        }
        for (int p = 0; p + 1 < pointCount; ++p)
        {
            float a = points[p];
            float b = points[p + 1];
            const bool aNegative = first(a) < 0.0f;
            // Zero counts as not negative in the sign test below, so a turn exactly at this point
            // is taken here.
            if (first(a) == 0.0f)
                take(a);
            // Without a change of sign G does not turn inside. A zero exactly at b is left to the
            // next interval, which starts there, or is t = 1, taken at the outset.
            if ((first(b) < 0.0f) == aNegative || first(b) == 0.0f)
                continue;
            // Keeps the sign change between a and b, and stops early once no float lies between
            // them.
            for (int halving = 0; halving < 32 && b - a > 0.0f; ++halving)
            {
                const float middle = 0.5f * (a + b);
                if (middle <= a || middle >= b)
                    break;
                ((first(middle) < 0.0f) == aNegative ? a : b) = middle;
            }
            // The zero lies between the two, so both sides are taken.
            take(a);
            take(b);
        }
    }
}
} // namespace

float OptimizedPolynomialCurve::SegmentStart(int i) const
{
    return i == 0 ? 0.0f : split;
}

float OptimizedPolynomialCurve::SegmentEnd(int i) const
{
    return i == 0 ? split : 1.0f;
}

void OptimizedPolynomialCurve::FindMinMaxIntegrated(float& lower, float& upper) const
{
    // Two segments are passed even when one piece covers the curve, because the empty second one
    // is skipped.
    FindIntegratedRange(*this, 2, false, lower, upper);
}

void OptimizedPolynomialCurve::FindMinMaxDoubleIntegrated(float& lower, float& upper) const
{
    FindIntegratedRange(*this, 2, true, lower, upper);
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
    // A constant 2 over 0.5 gives 0.25, which is half the value times the length squared.
    return u * u * (c[3] * 0.5f + u * (c[2] * (1.0f / 6.0f) + u * (c[1] * (1.0f / 12.0f) + u * c[0] * (1.0f / 20.0f))));
}
} // namespace

bool PolynomialCurve::IsValidCurve(const AnimationCurve& curve)
{
    const int keyCount = curve.GetKeyCount();
    // No keys is accepted, and BuildCurve then gives a form that is zero throughout.
    if (keyCount == 0)
        return true;
    const float first = curve.GetKey(0).time;
    const float last = curve.GetKey(keyCount - 1).time;
    // Keys before 0 would put segments before the integrals' start, and a wrapped part before the first key or
    // after the last would not be the constant the form holds there, so the steps would move particles otherwise.
    if (!(first >= 0.0f) || (first > 0.0f && curve.GetPreInfinity() != kWrapClamp) ||
        (last < 1.0f && curve.GetPostInfinity() != kWrapClamp))
        return false;
    // Must count pieces by the same tests BuildCurve adds them with, or its fixed arrays could
    // overflow. Nine keys from 0 to 1 make eight pieces and fit; eight keys from 0.1 to 0.9 make
    // seven plus two held ends and do not.
    const int pieces = (keyCount - 1) + (first != 0.0f ? 1 : 0) + (last != 1.0f ? 1 : 0);
    return pieces <= kMaxSegments;
}

void PolynomialCurve::BuildCurve(const AnimationCurve& curve, float scalar)
{
    *this = PolynomialCurve();
    const int keyCount = curve.GetKeyCount();
    // The reset leaves one segment with zero coefficients, so with its end set the early returns
    // below hand back a usable form.
    ends[0] = 1.01f;
    // Zero for a curve that does not fit (callers ask IsValidCurve first).
    if (keyCount == 0 || !IsValidCurve(curve))
        return;
    if (keyCount == 1)
    {
        segments[0][3] = curve.GetKey(0).value * scalar;
        return;
    }
    // The reset counted one segment; adding starts over from none.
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
    // A last key at exactly 1 adds no held piece, so the final cubic is the one that runs on.
    ends[count - 1] = 1.01f;
    // Integrals up to each segment's start, over the segment lengths (none below zero).
    for (int i = 0; i + 1 < count; ++i)
    {
        const float length = std::max(ends[i] - starts[i], 0.0f);
        integralAtStart[i + 1] = integralAtStart[i] + SegmentIntegral(segments[i], length);
        // The earlier first integral goes on adding over the whole segment, hence its product with
        // the length. A value of 2 held to 0.5 and then 0 starts the second segment with integrals
        // 1 and 0.25, and at t = 1 the second integral is 0.25 + 1 · 0.5 = 0.75.
        doubleIntegralAtStart[i + 1] =
            doubleIntegralAtStart[i] + integralAtStart[i] * length + SegmentDoubleIntegral(segments[i], length);
    }
}

int PolynomialCurve::FindSegment(float t) const
{
    int i = 0;
    // A time equal to a segment's end stays in that segment, and times past the last end use the
    // last segment.
    while (i + 1 < count && t > ends[i])
        ++i;
    return i;
}

float PolynomialCurve::Evaluate(float t) const
{
    const int i = FindSegment(t);
    const float* c = segments[i];
    // Times before the first segment read its starting value instead of running the cubic
    // backwards.
    const float u = std::max(t - starts[i], 0.0f);
    return ((c[0] * u + c[1]) * u + c[2]) * u + c[3];
}

void PolynomialCurve::FindMinMaxIntegrated(float& lower, float& upper) const
{
    FindIntegratedRange(*this, count, false, lower, upper);
}

void PolynomialCurve::FindMinMaxDoubleIntegrated(float& lower, float& upper) const
{
    FindIntegratedRange(*this, count, true, lower, upper);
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
    // The state is constant at this point, so both prepared forms come from the max curve.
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
        // Comes last because the forms are built from the scalar, keys and state as cleaned above.
        PrepareCurves();
    }
}
VANTO_PARTICLE_TRANSFER_KINDS(MinMaxCurve);

bool MinMaxCurve::PrepareCurves()
{
    const bool blends = minMaxState == kMinMaxCurveTwoCurves || minMaxState == kMinMaxCurveTwoConstants;
    const bool maxBuilt = polyMax.BuildOptimizedCurve(maxCurve, scalar);
    // Outside the blending states the min curve is unused, so the max curve stands in for it; a
    // min curve that does not fit then cannot cost the setting its prepared form.
    const bool minBuilt = polyMin.BuildOptimizedCurve(blends ? minCurve : maxCurve, scalar);
    isOptimized = maxBuilt && minBuilt;
    return isOptimized;
}

bool MinMaxCurve::CanBuildDualPolynomialCurve() const
{
    const bool blends = minMaxState == kMinMaxCurveTwoCurves || minMaxState == kMinMaxCurveTwoConstants;
    return PolynomialCurve::IsValidCurve(maxCurve) && (!blends || PolynomialCurve::IsValidCurve(minCurve));
}

void MinMaxCurve::BuildDualPolynomialCurve(PolynomialCurve& high, PolynomialCurve& low) const
{
    const bool blends = minMaxState == kMinMaxCurveTwoCurves || minMaxState == kMinMaxCurveTwoConstants;
    // A curve that does not fit gives a zero form with no sign of failure, so
    // CanBuildDualPolynomialCurve is the question to ask first.
    high.BuildCurve(maxCurve, scalar);
    low.BuildCurve(blends ? minCurve : maxCurve, scalar);
}

float MinMaxCurve::Evaluate(float t, float r, EvaluationCache& cache) const
{
    switch (minMaxState)
    {
    case kMinMaxCurveCurve:
        // The prepared form already contains the scalar; the keys do not, so it is multiplied in
        // on that path alone.
        return isOptimized ? polyMax.Evaluate(t) : maxCurve.Evaluate(t, &cache.max) * scalar;
    case kMinMaxCurveTwoCurves:
    {
        if (isOptimized)
        {
            const float low = polyMin.Evaluate(t);
            // The random value 0 gives the min curve and 1 the max curve: between 1 and 3, a value
            // of 0.25 gives 1.5.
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

void MinMaxCurve::FindMinMax(float& lower, float& upper) const
{
    if (minMaxState == kMinMaxCurveConstant)
    {
        lower = upper = scalar;
        return;
    }
    // The constants are the curves' first keys; curves count their overshoot between keys.
    lower = std::numeric_limits<float>::infinity();
    // An inverted range, so that the first value taken sets both bounds.
    upper = -lower;
    const bool blends = minMaxState != kMinMaxCurveCurve;
    for (const AnimationCurve* curve : {&maxCurve, blends ? &minCurve : &maxCurve})
    {
        if (minMaxState == kMinMaxCurveTwoConstants)
        {
            lower = std::min(lower, FirstKeyValue(*curve));
            upper = std::max(upper, FirstKeyValue(*curve));
        }
        else
            FindCurveMinMax(*curve, lower, upper);
    }
    // Still inverted means neither curve had a key. This has to be settled before scaling, since a
    // negative scalar also inverts the range.
    if (lower > upper)
        lower = upper = 0.0f;
    lower *= scalar;
    upper *= scalar;
    // A range of 1 to 3 with scalar -2 becomes -2 and -6, and is swapped to -6 and -2.
    if (lower > upper)
        std::swap(lower, upper);
}

namespace
{
template <class Form> void WidenByIntegrals(const Form& high, const Form& low, bool twice, float& lower, float& upper)
{
    float lowLower = 0.0f;
    float lowUpper = 0.0f;
    if (twice)
    {
        high.FindMinMaxDoubleIntegrated(lower, upper);
        low.FindMinMaxDoubleIntegrated(lowLower, lowUpper);
    }
    else
    {
        high.FindMinMaxIntegrated(lower, upper);
        low.FindMinMaxIntegrated(lowLower, lowUpper);
    }
    // Integration is linear, so the integral of a blend with a fixed random value lies between
    // those of the two curves, and the joined range covers it.
    lower = std::min(lower, lowLower);
    upper = std::max(upper, lowUpper);
}

void FindCurveIntegralRange(const MinMaxCurve& curve, bool twice, float& lower, float& upper)
{
    if (curve.isOptimized)
    {
        WidenByIntegrals(curve.polyMax, curve.polyMin, twice, lower, upper);
        return;
    }
    PolynomialCurve high;
    PolynomialCurve low;
    // A curve too long for this form as well comes back as zero and adds nothing to the range.
    curve.BuildDualPolynomialCurve(high, low);
    WidenByIntegrals(high, low, twice, lower, upper);
}
} // namespace

void MinMaxCurve::FindMinMaxIntegrated(float& lower, float& upper) const
{
    FindCurveIntegralRange(*this, false, lower, upper);
}

void MinMaxCurve::FindMinMaxDoubleIntegrated(float& lower, float& upper) const
{
    FindCurveIntegralRange(*this, true, lower, upper);
}

void MinMaxCurve::SetCurveRamp()
{
    const Keyframe ramp[2] = {Keyframe(0.0f, 0.0f, 1.0f, 1.0f), Keyframe(1.0f, 1.0f, 1.0f, 1.0f)};
    // Slopes of 1 at both keys cancel the cubic and square terms, which leaves a straight line.
    // The prepared forms still describe the earlier curves until PrepareCurves runs.
    maxCurve.Assign(ramp, ramp + 2);
    minCurve.Assign(ramp, ramp + 2);
}

void MinMaxCurve::SetConstant(float value)
{
    minMaxState = kMinMaxCurveConstant;
    scalar = value;
    // Runs after both assignments because it reads the state as well as the scalar.
    PrepareCurves();
}

#pragma once

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Math/AnimationCurve.h"

// How a MinMaxCurve gives its value.
enum MinMaxCurveState : int16_t
{
    kMinMaxCurveConstant = 0,     // the scalar
    kMinMaxCurveCurve = 1,        // the max curve times the scalar
    kMinMaxCurveTwoCurves = 2,    // a random blend between the two curves, times the scalar
    kMinMaxCurveTwoConstants = 3, // a random blend between the curves' first key values, times the scalar
};

// A curve over [0, 1] as two cubic segments with the scalar multiplied in, so that particle loops
// evaluate it without a key search. Coefficients are highest power first; segment 2 runs in t - split.
struct OptimizedPolynomialCurve
{
    float segments[2][4] = {{0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    float split = 1.0f;

    // False (the form unusable) when the curve over [0, 1] needs more than two cubic pieces: more than
    // three keys, a first key before 0, a held (infinite) slope, or a wrapped part other than clamp.
    bool BuildOptimizedCurve(const AnimationCurve& curve, float scalar);
    [[gnu::always_inline]] float Evaluate(float t) const
    {
        const float* c = t <= split ? segments[0] : segments[1];
        const float u = t <= split ? t : t - split;
        return ((c[0] * u + c[1]) * u + c[2]) * u + c[3];
    }
    // The integral from 0 to t: each segment's cubic integrated to a quartic, the first up to min(t, split), the
    // second from the split to t.
    float EvaluateIntegral(float t) const
    {
        const auto integral = [](const float* c, float u)
        { return u * (c[3] + u * (c[2] * 0.5f + u * (c[1] * (1.0f / 3.0f) + u * c[0] * 0.25f))); };
        return integral(segments[0], std::min(t, split)) + integral(segments[1], std::max(t - split, 0.0f));
    }
    // The second integral from 0 to t (the first integral integrated again), for displacements under a force.
    float EvaluateDoubleIntegral(float t) const
    {
        const auto first = [](const float* c, float u)
        { return u * (c[3] + u * (c[2] * 0.5f + u * (c[1] * (1.0f / 3.0f) + u * c[0] * 0.25f))); };
        const auto second = [](const float* c, float u)
        {
            return u * u *
                   (c[3] * 0.5f + u * (c[2] * (1.0f / 6.0f) + u * (c[1] * (1.0f / 12.0f) + u * c[0] * (1.0f / 20.0f))));
        };
        const float head = std::min(t, split);
        const float tail = std::max(t - split, 0.0f);
        return second(segments[0], head) + first(segments[0], head) * tail + second(segments[1], tail);
    }
    // The lowest and highest value of the first (or second) integral from 0 to t over t in [0, 1]: at the ends, or
    // where its derivative is zero.
    void FindMinMaxIntegrated(float& lower, float& upper) const;
    void FindMinMaxDoubleIntegrated(float& lower, float& upper) const;

    // Segment i in t: its start, end and coefficients of t minus its start.
    float SegmentStart(int i) const;
    float SegmentEnd(int i) const;
    const float* SegmentCoefficients(int i) const { return segments[i]; }
};

// A curve of up to eight cubic segments with the scalar multiplied in, for the closed form of curves the two-segment
// form cannot hold: each segment runs in t minus its start, and keeps the first and second integral up to its start.
// The last segment runs on to 1.01; a curve whose keys do not reach 0 or 1 holds its end values there.
struct PolynomialCurve
{
    static constexpr int kMaxSegments = 8;
    // Whether the curve's keys, with the constant pieces before and after them, fit in kMaxSegments.
    static bool IsValidCurve(const AnimationCurve& curve);
    void BuildCurve(const AnimationCurve& curve, float scalar);
    float Evaluate(float t) const;
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;
    // The lowest and highest value of the first (or second) integral from 0 to t over t in [0, 1].
    void FindMinMaxIntegrated(float& lower, float& upper) const;
    void FindMinMaxDoubleIntegrated(float& lower, float& upper) const;
    float SegmentStart(int i) const { return starts[i]; }
    float SegmentEnd(int i) const { return ends[i]; }
    const float* SegmentCoefficients(int i) const { return segments[i]; }

    float segments[kMaxSegments][4] = {};
    float starts[kMaxSegments] = {};
    float ends[kMaxSegments] = {};
    float integralAtStart[kMaxSegments] = {};
    float doubleIntegralAtStart[kMaxSegments] = {};
    int count = 1;

private:
    int FindSegment(float t) const;
};

// The real roots of a·x³ + b·x² + c·x + d into roots, returning their count (0 to 3). Below 0.0001 the cubic term is
// dropped, below 0.00001 the square term, so that nearly flat segments give no far-off roots.
int SolveCubic(float a, float b, float c, float d, float roots[3]);
// Widens [lower, upper] by every value the curve takes: its keys and the turning points of its cubic segments.
void FindCurveMinMax(const AnimationCurve& curve, float& lower, float& upper);

// A particle setting over a normalised time: a constant, a curve or a random blend of two. A new one
// is the constant 1, its max curve two keys of 1 and its min curve two keys of 0, so that every form of
// it equals the scalar.
class MinMaxCurve
{
public:
    MinMaxCurve();

    static const char* GetTypeString() { return "MinMaxCurve"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    // Builds the polynomial forms and stores in isOptimized whether both could be built.
    bool PrepareCurves();
    // Whether the max curve, and in the blending states the min curve, fit a PolynomialCurve.
    bool CanBuildDualPolynomialCurve() const;
    // The longer forms of the max curve and, in the blending states, the min curve (else the max curve again),
    // both with the scalar, for callers that keep their own copies.
    void BuildDualPolynomialCurve(PolynomialCurve& high, PolynomialCurve& low) const;
    // Key-evaluation caches of one caller. A loop over nearby times keeps its segments in its own, since the
    // curves' shared caches would be written by every thread reading the curve (the geometry jobs of several
    // cameras read one system's curves at once).
    struct EvaluationCache
    {
        AnimationCurve::Cache max;
        AnimationCurve::Cache min;
    };
    // The value at time t in [0, 1] with the random value r in [0, 1].
    float Evaluate(float t, float r, EvaluationCache& cache) const;
    float Evaluate(float t, float r) const
    {
        EvaluationCache cache;
        return Evaluate(t, r, cache);
    }
    // The lowest and highest values the curve can give, times the scalar: where a curve overshoots its keys too.
    void FindMinMax(float& lower, float& upper) const;
    // The lowest and highest value over t in [0, 1] of the first (or second) integral from 0 to t, of either curve
    // the state blends between: from the prepared forms, else from the longer forms built for the call.
    void FindMinMaxIntegrated(float& lower, float& upper) const;
    void FindMinMaxDoubleIntegrated(float& lower, float& upper) const;

    // The constant form with the scalar, prepared.
    void SetConstant(float value);
    // Both curves the straight ramp from (0, 0) to (1, 1); the state and scalar stay, nothing is prepared.
    void SetCurveRamp();

    float scalar = 1.0f;
    MinMaxCurveState minMaxState = kMinMaxCurveConstant;
    bool isOptimized = true;
    OptimizedPolynomialCurve polyMax;
    OptimizedPolynomialCurve polyMin;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;
};

// Whether the closed form can integrate three curves evaluated together (velocity, force): all constant, all with
// their two-segment forms, or else (key evaluation) each fitting the longer polynomial form.
inline bool CanIntegrateTogether(const MinMaxCurve& x, const MinMaxCurve& y, const MinMaxCurve& z)
{
    bool constant = true;
    bool optimized = true;
    bool buildable = true;
    for (const MinMaxCurve* curve : {&x, &y, &z})
    {
        constant = constant && curve->minMaxState == kMinMaxCurveConstant;
        optimized = optimized && curve->isOptimized;
        buildable = buildable && curve->CanBuildDualPolynomialCurve();
    }
    return constant || optimized || buildable;
}

// The closed forms of particle curves over 10,000 random six-key curves: the range of the double integral found
// from the curve's zeros, against 1,000 even samples of it per curve; and the polynomial form evaluated at 1,000
// times per curve, against the curve's key evaluation at the same times. Each pair does the same work per curve;
// the counter max_difference is the largest gap between the two answers over all curves.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Runtime/Particles/MinMaxCurve.h"

namespace
{
constexpr int kBenchCurves = 10000;
constexpr int kBenchSamples = 1000;

// Both vectors share one index: forms[c] is built from keys[c] with scale 1, so their answers can
// be compared directly.
struct BenchCurves
{
    std::vector<AnimationCurve> keys;
    std::vector<PolynomialCurve> forms;
};

const BenchCurves& GetBenchCurves()
{
    // Built once, on the first call, and then shared read-only. The benchmarks fetch it before
    // their timed loops, which keeps the construction out of the results.
    static const BenchCurves curves = []
    {
        BenchCurves made;
        uint32_t state = 2024u;
        const auto next = [&state](float low, float high)
        {
            // The unsigned arithmetic wraps modulo 2^32 by definition, so the fixed start value
            // gives the same sequence on every run.
            state = state * 1664525u + 1013904223u;
            // The shift keeps the upper 24 bits, which a float holds exactly; dividing by 2^24
            // gives a fraction from 0 up to but not including 1.
            return low + (high - low) * static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
        };
        made.keys.resize(kBenchCurves);
        made.forms.resize(kBenchCurves);
        for (int c = 0; c < kBenchCurves; ++c)
        {
            // Six keys at 0, 0.2, ... 1 cover the whole range of times evaluated below. The form
            // is built only after all of them are in place.
            for (int k = 0; k < 6; ++k)
                made.keys[c].AddKey(Keyframe(k / 5.0f, next(-2.0f, 2.0f), next(-6.0f, 6.0f), next(-6.0f, 6.0f)));
            made.forms[c].BuildCurve(made.keys[c], 1.0f);
        }
        return made;
    }();
    return curves;
}

void SampledDoubleIntegralRange(const PolynomialCurve& form, float& lower, float& upper)
{
    // The double integral is 0 at time 0, so the range always contains 0 and sampling can start at
    // k = 1; the last sample falls on time 1.
    lower = upper = 0.0f;
    for (int k = 1; k <= kBenchSamples; ++k)
    {
        const float value = form.EvaluateDoubleIntegral(static_cast<float>(k) / kBenchSamples);
        lower = std::min(lower, value);
        upper = std::max(upper, value);
    }
}

// Samples lie 0.001 apart and can miss a peak between two of them, so a small gap is expected even
// when the closed form is exact.
float MaxRangeDifference()
{
    const BenchCurves& curves = GetBenchCurves();
    float difference = 0.0f;
    for (const PolynomialCurve& form : curves.forms)
    {
        float lower = 0.0f;
        float upper = 0.0f;
        float sampledLower = 0.0f;
        float sampledUpper = 0.0f;
        form.FindMinMaxDoubleIntegrated(lower, upper);
        SampledDoubleIntegralRange(form, sampledLower, sampledUpper);
        difference = std::max({difference, std::fabs(lower - sampledLower), std::fabs(upper - sampledUpper)});
    }
    return difference;
}

void BM_CurveDoubleIntegralRangeFromZeros(benchmark::State& state)
{
    const BenchCurves& curves = GetBenchCurves();
    for (auto _ : state)
        for (const PolynomialCurve& form : curves.forms)
        {
            float lower = 0.0f;
            float upper = 0.0f;
            form.FindMinMaxDoubleIntegrated(lower, upper);
            benchmark::DoNotOptimize(lower);
            benchmark::DoNotOptimize(upper);
        }
    state.SetItemsProcessed(state.iterations() * kBenchCurves);
    // Computed after the timed loop, so checking the answers does not add to the measured time.
    state.counters["max_difference"] = MaxRangeDifference();
}
BENCHMARK(BM_CurveDoubleIntegralRangeFromZeros)->Unit(benchmark::kMillisecond);

void BM_CurveDoubleIntegralRangeSampled(benchmark::State& state)
{
    const BenchCurves& curves = GetBenchCurves();
    for (auto _ : state)
        for (const PolynomialCurve& form : curves.forms)
        {
            float lower = 0.0f;
            float upper = 0.0f;
            SampledDoubleIntegralRange(form, lower, upper);
            benchmark::DoNotOptimize(lower);
            benchmark::DoNotOptimize(upper);
        }
    state.SetItemsProcessed(state.iterations() * kBenchCurves);
    state.counters["max_difference"] = MaxRangeDifference();
}
BENCHMARK(BM_CurveDoubleIntegralRangeSampled)->Unit(benchmark::kMillisecond);

float MaxEvaluationDifference()
{
    const BenchCurves& curves = GetBenchCurves();
    float difference = 0.0f;
    for (int c = 0; c < kBenchCurves; ++c)
        for (int k = 0; k < kBenchSamples; ++k)
        {
            // Dividing by 999 makes the samples include both ends: k = 0 gives 0 and k = 999 gives
            // 1.
            const float t = static_cast<float>(k) / (kBenchSamples - 1);
            difference = std::max(difference, std::fabs(curves.forms[c].Evaluate(t) - curves.keys[c].Evaluate(t)));
        }
    return difference;
}

// Takes the evaluation as a template argument, so the compiler can inline it and the loop itself
// is the same for both forms. Summing the results and keeping the sum stops the evaluations from
// being optimised away.
template <class Evaluate> void RunCurveEvaluationBench(benchmark::State& state, const Evaluate& evaluate)
{
    for (auto _ : state)
        for (int c = 0; c < kBenchCurves; ++c)
        {
            float sum = 0.0f;
            for (int k = 0; k < kBenchSamples; ++k)
                sum += evaluate(c, static_cast<float>(k) / (kBenchSamples - 1));
            benchmark::DoNotOptimize(sum);
        }
    // Items are single evaluations here, 10 million per iteration, whereas the range benchmarks
    // count curves.
    state.SetItemsProcessed(state.iterations() * kBenchCurves * kBenchSamples);
    state.counters["max_difference"] = MaxEvaluationDifference();
}

void BM_CurvePolynomialEvaluation(benchmark::State& state)
{
    const BenchCurves& curves = GetBenchCurves();
    RunCurveEvaluationBench(state, [&curves](int c, float t) { return curves.forms[c].Evaluate(t); });
}
BENCHMARK(BM_CurvePolynomialEvaluation)->Unit(benchmark::kMillisecond);

void BM_CurveKeyEvaluation(benchmark::State& state)
{
    const BenchCurves& curves = GetBenchCurves();
    // A cache per curve, as each particle setting keeps its own.
    std::vector<AnimationCurve::Cache> caches(kBenchCurves);
    // The caches live across iterations. Within a curve the times rise steadily from 0 to 1, and
    // the next iteration starts again at 0 with the cache left from the end.
    RunCurveEvaluationBench(state,
                            [&curves, &caches](int c, float t) { return curves.keys[c].Evaluate(t, &caches[c]); });
}
BENCHMARK(BM_CurveKeyEvaluation)->Unit(benchmark::kMillisecond);
} // namespace

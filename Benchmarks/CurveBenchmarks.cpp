#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Runtime/Core/Math/AnimationCurve.h"

namespace
{
constexpr int kKeyCount = 16;
constexpr int kCallsPerIteration = 1024;

AnimationCurve MakeCurve(int32_t wrapMode)
{
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    AnimationCurve curve;
    for (int i = 0; i < kKeyCount; ++i)
        curve.AddKey(Keyframe(static_cast<float>(i), value(rng), value(rng), value(rng)));
    curve.SetPreInfinity(wrapMode);
    curve.SetPostInfinity(wrapMode);
    return curve;
}

// Playback-like times: small steps through the keys, so most calls stay in the cached segment.
std::vector<float> PlaybackTimes(float begin)
{
    std::vector<float> times(kCallsPerIteration);
    for (int i = 0; i < kCallsPerIteration; ++i)
        times[i] = begin + i * (kKeyCount - 1.0f) / kCallsPerIteration;
    return times;
}

void ReportPerCall(benchmark::State& state)
{
    state.counters["per_call"] = benchmark::Counter(kCallsPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                                            benchmark::Counter::kInvert);
}

void BM_CurveEvaluateCached(benchmark::State& state)
{
    const AnimationCurve curve = MakeCurve(kWrapClamp);
    const std::vector<float> times = PlaybackTimes(0.0f);
    AnimationCurve::Cache cache;
    for (auto _ : state)
    {
        for (float time : times)
            benchmark::DoNotOptimize(curve.Evaluate(time, &cache));
    }
    ReportPerCall(state);
}
BENCHMARK(BM_CurveEvaluateCached);

// Repeat keeps the cache per repetition: playback several loops past the end.
void BM_CurveEvaluateCachedRepeat(benchmark::State& state)
{
    const AnimationCurve curve = MakeCurve(kWrapRepeat);
    const std::vector<float> times = PlaybackTimes(3.0f * kKeyCount);
    AnimationCurve::Cache cache;
    for (auto _ : state)
    {
        for (float time : times)
            benchmark::DoNotOptimize(curve.Evaluate(time, &cache));
    }
    ReportPerCall(state);
}
BENCHMARK(BM_CurveEvaluateCachedRepeat);

// Every call misses: segment search without a useful hint and a new cubic.
void BM_CurveEvaluateCacheMiss(benchmark::State& state)
{
    const AnimationCurve curve = MakeCurve(kWrapClamp);
    std::vector<float> times = PlaybackTimes(0.0f);
    std::shuffle(times.begin(), times.end(), std::mt19937(7));
    for (auto _ : state)
    {
        for (float time : times)
        {
            AnimationCurve::Cache cache;
            cache.index = -1;
            benchmark::DoNotOptimize(curve.Evaluate(time, &cache));
        }
    }
    ReportPerCall(state);
}
BENCHMARK(BM_CurveEvaluateCacheMiss);

// Ping-pong past the end takes the uncached Hermite path on every call.
void BM_CurveEvaluateUncached(benchmark::State& state)
{
    const AnimationCurve curve = MakeCurve(kWrapPingPong);
    const std::vector<float> times = PlaybackTimes(kKeyCount);
    AnimationCurve::Cache cache;
    for (auto _ : state)
    {
        for (float time : times)
            benchmark::DoNotOptimize(curve.Evaluate(time, &cache));
    }
    ReportPerCall(state);
}
BENCHMARK(BM_CurveEvaluateUncached);
} // namespace

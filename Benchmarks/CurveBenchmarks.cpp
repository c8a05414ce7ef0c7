// A curve evaluated through the scripting API's stub beside the engine's native curve called directly,
// on the same keys (the game's scoring calls curves as weight functions, many per frame).

#include <benchmark/benchmark.h>

#include "Benchmarks/ScriptingApiBenchEngine.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"

namespace
{
constexpr int kCurveBenchKeys = 8;

void CurveEvaluateThroughApi(benchmark::State& state)
{
    ScriptingApiBoundEngine engine;
    scriptrt::TypedArray<VantoEngine::Keyframe>* keys = scriptrt::NewArray<VantoEngine::Keyframe>(kCurveBenchKeys);
    for (int i = 0; i < kCurveBenchKeys; ++i)
        (*keys)[static_cast<size_t>(i)] = VantoEngine::Keyframe::New(static_cast<float>(i), static_cast<float>(i * i));
    VantoEngine::AnimationCurve* curve = VantoEngine::AnimationCurve::New(keys);
    float t = 0.0f;
    for (auto _ : state)
    {
        t = t > 7.0f ? 0.0f : t + 0.37f;
        benchmark::DoNotOptimize(curve->Evaluate(t));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CurveEvaluateThroughApi);

void CurveEvaluateNative(benchmark::State& state)
{
    ::AnimationCurve curve;
    for (int i = 0; i < kCurveBenchKeys; ++i)
    {
        ::Keyframe key;
        key.time = static_cast<float>(i);
        key.value = static_cast<float>(i * i);
        curve.AddKey(key);
    }
    float t = 0.0f;
    for (auto _ : state)
    {
        t = t > 7.0f ? 0.0f : t + 0.37f;
        benchmark::DoNotOptimize(curve.Evaluate(t));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CurveEvaluateNative);
} // namespace

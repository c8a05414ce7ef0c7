// The tween engine beside the plain code a game would otherwise write. 1,000 and 10,000 move tweens stepping
// together for 600 frames of 1/60 s, each frame as the player loop runs it (every tween's fixed-step,
// update and late-update hooks, the eased step writing its transform), beside one loop lerping the same
// transforms each frame: time per frame, with counters of the managed and engine bytes allocated
// per frame (cumulative, so freed memory counts too), which must be 0 once the tweens run. And a path of
// 16 points evaluated at 10,000 fractions beside a plain cubic loop over the same segments.

#include <benchmark/benchmark.h>
#include <gc/gc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Benchmarks/EngineBytes.h"
#include "Benchmarks/GameSessionBenchEngine.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenRegistry.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
using Game::TweenEngine;
using VantoEngine::Vector3;

constexpr int kTweenBenchFrames = 600;
constexpr double kTweenBenchFrameSeconds = 1.0 / 60.0;
// Longer than the frames measured, so no tween completes while they run.
constexpr float kTweenBenchSeconds = 60.0f;
const Vector3 kTweenBenchOffset{10.0f, 4.0f, -2.0f};

scriptrt::String* TweenBenchKey(const char* key)
{
    return scriptrt::StringNew(key);
}

// The objects, made through the API at spread positions.
std::vector<VantoEngine::GameObject*> TweenBenchObjects(int64_t count)
{
    std::vector<VantoEngine::GameObject*> objects;
    for (int64_t i = 0; i < count; ++i)
    {
        VantoEngine::GameObject* object = VantoEngine::GameObject::New(scriptrt::StringNew("Tweened"));
        object->get_transform()->set_position(Vector3{static_cast<float>(i), 0.0f, 0.0f});
        objects.push_back(object);
    }
    return objects;
}

void ReportTweenBench(benchmark::State& state, uint64_t engineBytes, uint64_t managedBytes)
{
    const double frames = static_cast<double>(state.iterations());
    state.counters["engine_bytes_per_frame"] = static_cast<double>(engineBytes) / frames;
    state.counters["managed_bytes_per_frame"] = static_cast<double>(managedBytes) / frames;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TweenEngineMoves(benchmark::State& state)
{
    GameSessionBenchEngine engine;
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    std::vector<VantoEngine::GameObject*> objects = TweenBenchObjects(state.range(0));
    std::vector<TweenEngine*> tweens;
    for (VantoEngine::GameObject* object : objects)
    {
        auto* table = static_cast<scriptrt::Hashtable*>(scriptrt::ObjectNew(scriptrt::Hashtable::StaticClass()));
        const Vector3 end = object->get_transform()->get_position() + kTweenBenchOffset;
        const float seconds = kTweenBenchSeconds;
        table->AddEntry(TweenBenchKey("id"), TweenEngine::GenerateId(), true);
        table->AddEntry(TweenBenchKey("target"), object, true);
        table->AddEntry(TweenBenchKey("type"), scriptrt::StringNew("move"), true);
        table->AddEntry(TweenBenchKey("method"), scriptrt::StringNew("to"), true);
        table->AddEntry(TweenBenchKey("position"), scriptrt::ValueBox(Vector3::StaticClass(), &end), true);
        table->AddEntry(TweenBenchKey("time"), scriptrt::ValueBox(scriptrt::ClassFor<float>(), &seconds), true);
        // The linear curve is the plain loop's lerp: the same arithmetic on both sides.
        table->AddEntry(TweenBenchKey("ease"), scriptrt::StringNew("linear"), true);
        Game::TweenRegistry::AddNewest(table);
        tweens.push_back(object->AddComponent<TweenEngine>());
    }
    engine.PlayerFrame(kTweenBenchFrameSeconds); // every tween starts and takes its first step
    bool started = true;
    for (TweenEngine* tween : tweens)
        started = started && tween != nullptr && tween->isRunning;
    if (!started)
        state.SkipWithError("a tween did not start");
    const uint64_t engineBefore = EngineBytesAllocated();
    const uint64_t managedBefore = GC_get_total_bytes();
    for (auto _ : state)
        engine.PlayerFrame(kTweenBenchFrameSeconds);
    ReportTweenBench(state, EngineBytesAllocated() - engineBefore, GC_get_total_bytes() - managedBefore);
    if (started && (tweens.front()->percentage <= 0.0f || tweens.front()->percentage >= 1.0f))
        state.SkipWithError("the tweens did not step");

    for (VantoEngine::GameObject* object : objects)
        VantoEngine::Object::DestroyImmediate(object);
    Game::TweenRegistry::Tables().Clear();
}
BENCHMARK(BM_TweenEngineMoves)->Arg(1000)->Arg(10000)->Iterations(kTweenBenchFrames)->Unit(benchmark::kMicrosecond);

// Reference: one loop that lerps the same number of transforms toward their ends every frame.
void BM_PlainLerpLoopReference(benchmark::State& state)
{
    GameSessionBenchEngine engine;
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    std::vector<VantoEngine::GameObject*> objects = TweenBenchObjects(state.range(0));
    std::vector<VantoEngine::Transform*> transforms;
    std::vector<Vector3> starts;
    for (VantoEngine::GameObject* object : objects)
    {
        transforms.push_back(object->get_transform());
        starts.push_back(transforms.back()->get_position());
    }
    int frame = 0;
    const uint64_t engineBefore = EngineBytesAllocated();
    const uint64_t managedBefore = GC_get_total_bytes();
    for (auto _ : state)
    {
        const float t = static_cast<float>(++frame) / static_cast<float>(kTweenBenchFrames);
        for (size_t i = 0; i < transforms.size(); ++i)
            transforms[i]->set_position(Vector3::Lerp(starts[i], starts[i] + kTweenBenchOffset, t));
    }
    ReportTweenBench(state, EngineBytesAllocated() - engineBefore, GC_get_total_bytes() - managedBefore);

    for (VantoEngine::GameObject* object : objects)
        VantoEngine::Object::DestroyImmediate(object);
}
BENCHMARK(BM_PlainLerpLoopReference)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(kTweenBenchFrames)
    ->Unit(benchmark::kMicrosecond);
} // namespace

// A path of 16 points evaluated at 10,000 fractions, beside a plain loop that evaluates the same cubic
// over the same segments (plain floats, no checks). Time per evaluation.
namespace
{
constexpr int kSplineBenchPathPoints = 16;
constexpr int kSplineBenchSamples = 10000;

struct SplineBenchPoint
{
    float x, y, z;
};

scriptrt::TypedArray<Vector3>* SplineBenchControlPoints()
{
    scriptrt::TypedArray<Vector3>* path = scriptrt::NewArray<Vector3>(kSplineBenchPathPoints);
    for (int i = 0; i < kSplineBenchPathPoints; ++i)
        (*path)[static_cast<size_t>(i)] =
            Vector3{static_cast<float>(i) * 2.0f, static_cast<float>(i % 3), static_cast<float>((i * 7) % 5) - 2.0f};
    return TweenEngine::BuildSplinePoints(path);
}

float SplineBenchFraction(int sample)
{
    return static_cast<float>(sample) / static_cast<float>(kSplineBenchSamples - 1);
}

void BM_TweenSplinePoints(benchmark::State& state)
{
    scriptrt::Initialize();
    scriptrt::TypedArray<Vector3>* controlPoints = SplineBenchControlPoints();
    for (auto _ : state)
    {
        Vector3 sum{};
        for (int sample = 0; sample < kSplineBenchSamples; ++sample)
            sum = sum + TweenEngine::SplinePoint(controlPoints, SplineBenchFraction(sample));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSplineBenchSamples);
}
BENCHMARK(BM_TweenSplinePoints)->Unit(benchmark::kMicrosecond);

// Reference: the cubic of each segment in plain floats over a copy of the same control points.
void BM_PlainCubicLoopReference(benchmark::State& state)
{
    scriptrt::Initialize();
    scriptrt::TypedArray<Vector3>* controlPoints = SplineBenchControlPoints();
    std::vector<SplineBenchPoint> c;
    for (size_t i = 0; i < controlPoints->Length(); ++i)
        c.push_back({(*controlPoints)[i].x, (*controlPoints)[i].y, (*controlPoints)[i].z});
    const int sections = static_cast<int>(c.size()) - 3;
    for (auto _ : state)
    {
        SplineBenchPoint sum{0.0f, 0.0f, 0.0f};
        for (int sample = 0; sample < kSplineBenchSamples; ++sample)
        {
            const float t = SplineBenchFraction(sample);
            const int i = std::min(static_cast<int>(std::floor(t * static_cast<float>(sections))), sections - 1);
            const float u = t * static_cast<float>(sections) - static_cast<float>(i);
            const float u2 = u * u;
            const float u3 = u2 * u;
            const auto axis = [&](float a, float b, float d, float e)
            {
                return 0.5f * ((((-a + 3.0f * b) - 3.0f * d) + e) * u3 + (((2.0f * a - 5.0f * b) + 4.0f * d) - e) * u2 +
                               (-a + d) * u + 2.0f * b);
            };
            const SplineBenchPoint& a = c[static_cast<size_t>(i)];
            const SplineBenchPoint& b = c[static_cast<size_t>(i) + 1];
            const SplineBenchPoint& d = c[static_cast<size_t>(i) + 2];
            const SplineBenchPoint& e = c[static_cast<size_t>(i) + 3];
            sum.x += axis(a.x, b.x, d.x, e.x);
            sum.y += axis(a.y, b.y, d.y, e.y);
            sum.z += axis(a.z, b.z, d.z, e.z);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSplineBenchSamples);
}
BENCHMARK(BM_PlainCubicLoopReference)->Unit(benchmark::kMicrosecond);
} // namespace

// 1,000 move tweens stepping together for 600 frames of 1/60 s, each frame as the player loop runs it
// (every tween's fixed-step, update and late-update hooks, the eased step writing its transform), beside
// the plain code a game would otherwise write: one loop lerping the same 1,000 transforms each frame.
// Time is per frame; counters give the managed and engine bytes allocated per frame (cumulative, so
// freed memory counts too), which must be 0 once the tweens run.

#include <benchmark/benchmark.h>
#include <gc/gc.h>

#include <cstdint>
#include <vector>

#include "Benchmarks/EngineBytes.h"
#include "Benchmarks/GameSessionBenchEngine.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenRegistry.h"
#include "Game/Tween/TweenRoutines.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
using Game::TweenEngine;
using VantoEngine::Vector3;

constexpr int kTweenBenchCount = 1000;
constexpr int kTweenBenchFrames = 600;
constexpr double kTweenBenchFrameSeconds = 1.0 / 60.0;
// Longer than the frames measured, so no tween completes while they run.
constexpr float kTweenBenchSeconds = 60.0f;
const Vector3 kTweenBenchOffset{10.0f, 4.0f, -2.0f};

// The move family's routines while its own are not bound: the targets of a move to a point (start,
// end, current) and its step, which eases each axis and writes the position.
bool TweenBenchPrepareMove(TweenEngine& tween)
{
    tween.vectorTargets = scriptrt::NewArray<Vector3>(3);
    (*tween.vectorTargets)[0] = tween.cachedTransform->get_position();
    (*tween.vectorTargets)[1] = (*tween.vectorTargets)[0] + kTweenBenchOffset;
    return true;
}
void TweenBenchStepMove(TweenEngine& tween)
{
    scriptrt::TypedArray<Vector3>& targets = *tween.vectorTargets;
    targets[2] = Vector3{tween.Ease(targets[0].x, targets[1].x), tween.Ease(targets[0].y, targets[1].y),
                         tween.Ease(targets[0].z, targets[1].z)};
    tween.cachedTransform->set_position(targets[2]);
}

scriptrt::String* TweenBenchKey(const char* key)
{
    return scriptrt::StringNew(key);
}

// The objects, made through the API at spread positions.
std::vector<VantoEngine::GameObject*> TweenBenchObjects()
{
    std::vector<VantoEngine::GameObject*> objects;
    for (int i = 0; i < kTweenBenchCount; ++i)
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
    state.SetItemsProcessed(state.iterations() * kTweenBenchCount);
}

void BM_TweenEngineMoves(benchmark::State& state)
{
    GameSessionBenchEngine engine;
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    Game::TweenRoutineTable& routines = Game::TweenRoutines();
    const Game::TweenRoutineTable saved = routines;
    if (routines.preparations[static_cast<size_t>(Game::TweenPreparation::MoveTo)] == nullptr)
    {
        Game::BindTweenPreparation(Game::TweenPreparation::MoveTo, &TweenBenchPrepareMove);
        Game::BindTweenStep(Game::TweenStep::MoveTo, &TweenBenchStepMove);
    }
    std::vector<VantoEngine::GameObject*> objects = TweenBenchObjects();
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
    routines = saved;
}
BENCHMARK(BM_TweenEngineMoves)->Iterations(kTweenBenchFrames)->Unit(benchmark::kMicrosecond);

// Reference: one loop that lerps the same number of transforms toward their ends every frame.
void BM_PlainLerpLoopReference(benchmark::State& state)
{
    GameSessionBenchEngine engine;
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    std::vector<VantoEngine::GameObject*> objects = TweenBenchObjects();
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
BENCHMARK(BM_PlainLerpLoopReference)->Iterations(kTweenBenchFrames)->Unit(benchmark::kMicrosecond);
} // namespace

// What game code pays to reach the engine through the scripting API: a bound slot beside the same
// native through a plain pointer and the engine function called directly; the truth test of an
// engine object beside a raw null test; the generic component lookup beside the lookup by type.

#include <benchmark/benchmark.h>

#include "Benchmarks/ScriptingApiBenchEngine.h"

namespace
{
// The bound engine with one game object on layer 5 and its API handle.
struct ScriptingApiBenchEngine : ScriptingApiBoundEngine
{
    ScriptingApiBenchEngine()
    {
        native = &MakeRoot().GetGameObject();
        native->SetLayer(5);
        holder = static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(native));
    }

    GameObject* native = nullptr;
    VantoEngine::GameObject* holder = nullptr;
};

// ---- One native: bound slot, plain pointer, direct engine call ---------------------------------------------
void BM_LayerThroughBoundSlot(benchmark::State& state)
{
    ScriptingApiBenchEngine engine;
    VantoEngine::GameObject* holder = engine.holder;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(holder);
        benchmark::DoNotOptimize(holder->get_layer());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LayerThroughBoundSlot);

void BM_LayerThroughPlainPointer(benchmark::State& state)
{
    ScriptingApiBenchEngine engine;
    using GetLayer = int32_t (*)(VantoEngine::GameObject*);
    auto* native = reinterpret_cast<GetLayer>(scriptrt::ResolveInternalCall("VantoEngine.GameObject::get_layer()"));
    VantoEngine::GameObject* holder = engine.holder;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(holder);
        benchmark::DoNotOptimize(native(holder));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LayerThroughPlainPointer);

void BM_LayerFromTheEngineDirectly(benchmark::State& state)
{
    ScriptingApiBenchEngine engine;
    GameObject* native = engine.native;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(native);
        benchmark::DoNotOptimize(native->GetLayer());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LayerFromTheEngineDirectly);

// ---- Truth test: IsAlive beside a raw null test, over 1024 handles of which every fourth is dead -----------
constexpr size_t kScriptingApiBenchHandles = 1024;

// A managed array, so the collector sees the handles.
scriptrt::TypedArray<VantoEngine::Object*>* MakeBenchHandles()
{
    static int s_NativeStandIn = 0;
    scriptrt::Initialize();
    auto* handles = scriptrt::NewArray<VantoEngine::Object*>(kScriptingApiBenchHandles);
    for (size_t i = 0; i < kScriptingApiBenchHandles; ++i)
    {
        auto* handle = static_cast<VantoEngine::Object*>(scriptrt::ObjectNew(VantoEngine::Object::StaticClass()));
        handle->m_NativePtr = i % 4 == 3 ? nullptr : &s_NativeStandIn;
        (*handles)[i] = handle;
    }
    return handles;
}

void BM_TruthTestIsAlive(benchmark::State& state)
{
    scriptrt::TypedArray<VantoEngine::Object*>* handles = MakeBenchHandles();
    for (auto _ : state)
    {
        size_t alive = 0;
        for (size_t i = 0; i < kScriptingApiBenchHandles; ++i)
            alive += VantoEngine::IsAlive((*handles)[i]) ? 1 : 0;
        benchmark::DoNotOptimize(alive);
    }
    state.SetItemsProcessed(state.iterations() * kScriptingApiBenchHandles);
}
BENCHMARK(BM_TruthTestIsAlive);

void BM_TruthTestRawNull(benchmark::State& state)
{
    scriptrt::TypedArray<VantoEngine::Object*>* handles = MakeBenchHandles();
    for (auto _ : state)
    {
        size_t present = 0;
        for (size_t i = 0; i < kScriptingApiBenchHandles; ++i)
            present += (*handles)[i] != nullptr ? 1 : 0;
        benchmark::DoNotOptimize(present);
    }
    state.SetItemsProcessed(state.iterations() * kScriptingApiBenchHandles);
}
BENCHMARK(BM_TruthTestRawNull);

// ---- Component lookup: generic (fast path, result written in place) beside by System.Type ------------------
void BM_GetComponentGeneric(benchmark::State& state)
{
    ScriptingApiBenchEngine engine;
    VantoEngine::GameObject* holder = engine.holder;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(holder);
        benchmark::DoNotOptimize(holder->GetComponent<VantoEngine::Transform>());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetComponentGeneric);

void BM_GetComponentByType(benchmark::State& state)
{
    ScriptingApiBenchEngine engine;
    VantoEngine::GameObject* holder = engine.holder;
    scriptrt::ManagedObject* type = VantoEngine::SystemTypeOf<VantoEngine::Transform>();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(holder);
        benchmark::DoNotOptimize(holder->GetComponent(type));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetComponentByType);
} // namespace

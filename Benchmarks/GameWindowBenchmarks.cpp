// A window refreshing its nation-bound components (the window's content, then every registered item's
// refresh and tooltip refresh, as the clock's time group and the screens ask for it) beside the plain
// loop a screen would otherwise write over the same 500 components: time per refresh, with counters
// of the managed and engine bytes allocated per refresh, which must be 0 once warm.

#include <benchmark/benchmark.h>
#include <gc/gc.h>

#include <cstdint>
#include <vector>

#include "Benchmarks/EngineBytes.h"
#include "Benchmarks/GameSessionBenchEngine.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Runtime/Graphics/RectTransform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
constexpr int kWindowBenchItems = 500;
constexpr int kWindowBenchRefreshes = 2000;

// A row that counts its refreshes: the same small work on both sides.
class WindowBenchRow final : public Game::NationComponent
{
    SCRIPTRT_MANAGED_CLASS(WindowBenchRow)
public:
    void Refresh() override { ++refreshes; }
    int64_t refreshes = 0;
};
} // namespace

SCRIPTRT_CLASS(WindowBenchRow, "Game.dll", "GameBenchmarks", "WindowBenchRow", Game::NationComponent) {}

namespace
{
// A window over its rows, and the shared tooltip panel (owned by none of them).
struct WindowBenchScene
{
    WindowBenchScene()
    {
        ::RectTransform::InitializeClass();
        auto* types = scriptrt::NewArray<scriptrt::ManagedObject*>(1);
        (*types)[0] = VantoEngine::SystemTypeOf<VantoEngine::RectTransform>();
        panelObject = VantoEngine::GameObject::New(scriptrt::StringNew("Tooltip"), types);
        panelObject->AddComponent<Game::TooltipPanel>();
        windowObject = VantoEngine::GameObject::New(scriptrt::StringNew("Window"));
        window = windowObject->AddComponent<Game::GameWindowBase>();
        for (int i = 0; i < kWindowBenchItems; ++i)
        {
            VantoEngine::GameObject* row = VantoEngine::GameObject::New(scriptrt::StringNew("Row"));
            row->get_transform()->SetParent(windowObject->get_transform());
            rows.push_back(row->AddComponent<WindowBenchRow>());
        }
    }
    ~WindowBenchScene()
    {
        VantoEngine::Object::DestroyImmediate(windowObject);
        VantoEngine::Object::DestroyImmediate(panelObject);
        ::RectTransform::CleanupClass();
    }
    bool Ready() const { return window->items != nullptr && window->items->Count() == kWindowBenchItems; }

    VantoEngine::GameObject* panelObject = nullptr;
    VantoEngine::GameObject* windowObject = nullptr;
    Game::GameWindowBase* window = nullptr;
    std::vector<WindowBenchRow*> rows;
};

void ReportWindowBench(benchmark::State& state, uint64_t engineBytes, uint64_t managedBytes)
{
    const double refreshes = static_cast<double>(state.iterations());
    state.counters["engine_bytes_per_refresh"] = static_cast<double>(engineBytes) / refreshes;
    state.counters["managed_bytes_per_refresh"] = static_cast<double>(managedBytes) / refreshes;
    state.SetItemsProcessed(state.iterations() * kWindowBenchItems);
}

void BM_WindowRefreshItems(benchmark::State& state)
{
    GameSessionBenchEngine engine;
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    WindowBenchScene scene;
    if (!scene.Ready())
    {
        state.SkipWithError("the rows did not register with their window");
        return;
    }
    scene.window->RefreshItems(); // warm
    const uint64_t engineBefore = EngineBytesAllocated();
    const uint64_t managedBefore = GC_get_total_bytes();
    for (auto _ : state)
        scene.window->RefreshItems();
    ReportWindowBench(state, EngineBytesAllocated() - engineBefore, GC_get_total_bytes() - managedBefore);
    if (scene.rows.back()->refreshes != static_cast<int64_t>(state.iterations()) + 1)
        state.SkipWithError("a row missed a refresh");
}
BENCHMARK(BM_WindowRefreshItems)->Iterations(kWindowBenchRefreshes)->Unit(benchmark::kMicrosecond);

// Reference: the same refreshes over the same rows in a plain loop.
void BM_PlainRefreshLoopReference(benchmark::State& state)
{
    GameSessionBenchEngine engine;
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    WindowBenchScene scene;
    const uint64_t engineBefore = EngineBytesAllocated();
    const uint64_t managedBefore = GC_get_total_bytes();
    for (auto _ : state)
    {
        scene.window->RefreshContent();
        for (WindowBenchRow* row : scene.rows)
        {
            row->Refresh();
            row->RefreshTooltip();
        }
    }
    ReportWindowBench(state, EngineBytesAllocated() - engineBefore, GC_get_total_bytes() - managedBefore);
}
BENCHMARK(BM_PlainRefreshLoopReference)->Iterations(kWindowBenchRefreshes)->Unit(benchmark::kMicrosecond);
} // namespace

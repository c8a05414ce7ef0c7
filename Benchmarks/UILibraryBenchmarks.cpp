// The UI library's per-frame containers. One rebuild frame of the canvas rebuild registry (queue every
// element for layout and graphics, then the engine's will-render-canvases event runs the five phases)
// with 1k and 10k no-op elements, beside a plain loop that makes the same calls on the same elements;
// and the indexed set's removal beside finding and erasing in a vector, at 10k members.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/CanvasRebuildRegistry.h"
#include "UILibrary/Core/IndexedSet.h"

namespace
{
using VantoEngine::UI::CanvasRebuildRegistry;
using VantoEngine::UI::CanvasUpdatePhase;
using VantoEngine::UI::IndexedSet;
using VantoEngine::UI::IRebuildable;

int64_t s_UILibraryBenchCalls = 0;

// A rebuildable element that does nothing but count: no transform, never destroyed. Its members are
// real calls on both sides (never inlined into the plain loop).
class UIBenchElement final : public scriptrt::ManagedObject, public IRebuildable
{
    SCRIPTRT_MANAGED_CLASS(UIBenchElement)
public:
    __attribute__((noinline)) void Rebuild(CanvasUpdatePhase phase)
    {
        s_UILibraryBenchCalls += static_cast<int32_t>(phase);
    }
    __attribute__((noinline)) VantoEngine::Transform* get_transform() { return nullptr; }
    __attribute__((noinline)) void LayoutRebuildComplete() { ++s_UILibraryBenchCalls; }
    __attribute__((noinline)) void GraphicRebuildComplete() { ++s_UILibraryBenchCalls; }
    __attribute__((noinline)) bool IsDestroyed() { return false; }
};
SCRIPTRT_CLASS(UIBenchElement, "UILibraryBenchmarks.dll", "Bench", "UIBenchElement", scriptrt::ManagedObject)
{
    c.Interface(IRebuildable::StaticClass());
    c.AddMethod<&UIBenchElement::Rebuild>("Rebuild");
    c.AddMethod<&UIBenchElement::get_transform>("get_transform");
    c.AddMethod<&UIBenchElement::LayoutRebuildComplete>("LayoutRebuildComplete");
    c.AddMethod<&UIBenchElement::GraphicRebuildComplete>("GraphicRebuildComplete");
    c.AddMethod<&UIBenchElement::IsDestroyed>("IsDestroyed");
}

// Kept in a managed array so the collector sees them.
scriptrt::TypedArray<UIBenchElement*>* UIBenchElements(int64_t count)
{
    scriptrt::Initialize();
    auto* elements = scriptrt::NewArray<UIBenchElement*>(static_cast<size_t>(count));
    for (size_t i = 0; i < elements->Length(); ++i)
        (*elements)[i] = static_cast<UIBenchElement*>(scriptrt::ObjectNew(UIBenchElement::StaticClass()));
    return elements;
}

void BM_CanvasRebuildRegistryFrame(benchmark::State& state)
{
    scriptrt::TypedArray<UIBenchElement*>* elements = UIBenchElements(state.range(0));
    for (auto _ : state)
    {
        for (size_t i = 0; i < elements->Length(); ++i)
        {
            CanvasRebuildRegistry::QueueLayoutRebuild((*elements)[i]);
            CanvasRebuildRegistry::QueueGraphicRebuild((*elements)[i]);
        }
        VantoEngine::Canvas::SendWillRenderCanvases();
    }
    benchmark::DoNotOptimize(s_UILibraryBenchCalls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CanvasRebuildRegistryFrame)->Arg(1000)->Arg(10000);

// The same calls on the same elements, in the registry's order, in plain loops.
void BM_PlainRebuildLoop(benchmark::State& state)
{
    scriptrt::TypedArray<UIBenchElement*>* elements = UIBenchElements(state.range(0));
    const auto phases = [elements](int32_t first, int32_t last)
    {
        for (int32_t phase = first; phase <= last; ++phase)
            for (size_t i = 0; i < elements->Length(); ++i)
                (*elements)[i]->Rebuild(static_cast<CanvasUpdatePhase>(phase));
    };
    for (auto _ : state)
    {
        phases(0, 2);
        for (size_t i = 0; i < elements->Length(); ++i)
            (*elements)[i]->LayoutRebuildComplete();
        phases(3, 4);
        for (size_t i = 0; i < elements->Length(); ++i)
            (*elements)[i]->GraphicRebuildComplete();
    }
    benchmark::DoNotOptimize(s_UILibraryBenchCalls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainRebuildLoop)->Arg(1000)->Arg(10000);

// Members removed (and added back, so the size stays) in a fixed random order.
std::vector<size_t> UIBenchOrder(size_t count)
{
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    return order;
}

void BM_IndexedSetRemove(benchmark::State& state)
{
    scriptrt::TypedArray<UIBenchElement*>* elements = UIBenchElements(state.range(0));
    auto* set = IndexedSet<UIBenchElement>::New();
    for (size_t i = 0; i < elements->Length(); ++i)
        set->Add((*elements)[i]);
    const std::vector<size_t> order = UIBenchOrder(elements->Length());
    size_t next = 0;
    for (auto _ : state)
    {
        UIBenchElement* member = (*elements)[order[next]];
        next = next + 1 == order.size() ? 0 : next + 1;
        benchmark::DoNotOptimize(set->Remove(member));
        set->Add(member);
    }
}
BENCHMARK(BM_IndexedSetRemove)->Arg(10000);

void BM_VectorFindEraseRemove(benchmark::State& state)
{
    scriptrt::TypedArray<UIBenchElement*>* elements = UIBenchElements(state.range(0));
    std::vector<UIBenchElement*> list(&(*elements)[0], &(*elements)[0] + elements->Length());
    const std::vector<size_t> order = UIBenchOrder(elements->Length());
    size_t next = 0;
    for (auto _ : state)
    {
        UIBenchElement* member = (*elements)[order[next]];
        next = next + 1 == order.size() ? 0 : next + 1;
        const auto found = std::find(list.begin(), list.end(), member);
        benchmark::DoNotOptimize(found != list.end());
        list.erase(found);
        list.push_back(member);
    }
}
BENCHMARK(BM_VectorFindEraseRemove)->Arg(10000);
} // namespace

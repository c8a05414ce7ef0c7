// A 10,000-element list scrolled one row a frame: the recycling list (30 pooled items for 10 visible rows
// and a margin of 10, placed and handed their elements as the top row changes) beside the same list made
// of 10,000 instantiated rows, whose frame only moves the content. Time per frame, the managed and engine
// bytes allocated per frame once warm (the recycling list's must be 0), and what each build made: its item
// objects and the build's time in microseconds.

#include <benchmark/benchmark.h>
#include <gc/gc.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "Benchmarks/EngineBytes.h"
#include "Benchmarks/GameSessionBenchEngine.h"
#include "Game/UI/Foundation/RecyclingListView.h"
#include "Runtime/Graphics/RectTransform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
constexpr int32_t kListElements = 10000;
constexpr float kListRow = 20.0f;
constexpr float kListViewHeight = 10.0f * kListRow;

VantoEngine::GameObject* RectNode(const char* name, VantoEngine::Transform* parent, float height)
{
    auto* types = scriptrt::NewArray<scriptrt::ManagedObject*>(1);
    (*types)[0] = VantoEngine::SystemTypeOf<VantoEngine::RectTransform>();
    VantoEngine::GameObject* node = VantoEngine::GameObject::New(scriptrt::StringNew(name), types);
    if (parent != nullptr)
        node->get_transform()->SetParent(parent, false);
    auto* rect = VantoEngine::CheckedCast<VantoEngine::RectTransform>(node->get_transform());
    rect->set_sizeDelta({200.0f, height});
    return node;
}

// A viewport of ten rows, a content under it, the elements and an asleep item prefab.
struct ListBenchScene
{
    ListBenchScene()
    {
        ::RectTransform::InitializeClass();
        root = RectNode("Viewport", nullptr, kListViewHeight);
        VantoEngine::GameObject* prefabObject = RectNode("Item", root->get_transform(), kListRow);
        prefabObject->SetActive(false);
        prefab = prefabObject->AddComponent<Game::RecyclingListItem>();
        content = RectNode("Content", root->get_transform(), 0.0f);
        content->SetActive(false);
        elements = scriptrt::List<scriptrt::ManagedObject*>::New();
        for (int32_t i = 0; i < kListElements; ++i)
            elements->Add(scriptrt::ObjectNew(Game::RecyclingListSource::StaticClass()));
    }
    ~ListBenchScene()
    {
        VantoEngine::Object::DestroyImmediate(root);
        ::RectTransform::CleanupClass();
    }
    void ScrollTo(int32_t row)
    {
        content->get_transform()->set_localPosition({0.0f, static_cast<float>(row) * kListRow, 0.0f});
    }

    VantoEngine::GameObject* root = nullptr;
    VantoEngine::GameObject* content = nullptr;
    Game::RecyclingListItem* prefab = nullptr;
    scriptrt::List<scriptrt::ManagedObject*>* elements = nullptr;
};

double MicrosecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void Report(benchmark::State& state, uint64_t engineBytes, uint64_t managedBytes, int32_t items, double buildMicros)
{
    const double frames = static_cast<double>(state.iterations());
    state.counters["engine_bytes_per_frame"] = static_cast<double>(engineBytes) / frames;
    state.counters["managed_bytes_per_frame"] = static_cast<double>(managedBytes) / frames;
    state.counters["item_objects"] = items;
    state.counters["build_us"] = buildMicros;
}

// The row of the frame: down to the last row and back up, one row a frame.
int32_t RowOfFrame(int64_t frame)
{
    const int64_t period = 2 * (kListElements - 1);
    const int64_t at = frame % period;
    return static_cast<int32_t>(at < kListElements ? at : period - at);
}

void BM_RecyclingListScrollOneRowAFrame(benchmark::State& state)
{
    GameSessionBenchEngine engine(true);
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    ListBenchScene scene;
    const auto buildStart = std::chrono::steady_clock::now();
    auto* list = scene.content->AddComponent<Game::RecyclingListView>();
    list->itemPrefab = scene.prefab;
    list->viewportTransform = VantoEngine::CheckedCast<VantoEngine::RectTransform>(scene.root->get_transform());
    for (int32_t i = 0; i < kListElements; ++i)
        list->data->Add((*scene.elements)[i]);
    scene.content->SetActive(true);
    const double buildMicros = MicrosecondsSince(buildStart);
    if (list->GetItems()->Count() != 30)
    {
        state.SkipWithError("the list did not pool 30 items");
        return;
    }
    // Warm: one pass down and up, so every item took every path once.
    for (int64_t frame = 0; frame < 2 * kListElements; ++frame)
    {
        scene.ScrollTo(RowOfFrame(frame));
        list->UpdateVisibleRange();
    }
    int64_t frame = 0;
    const uint64_t engineBefore = EngineBytesAllocated();
    const uint64_t managedBefore = GC_get_total_bytes();
    for (auto _ : state)
    {
        scene.ScrollTo(RowOfFrame(frame++));
        list->UpdateVisibleRange();
    }
    Report(state, EngineBytesAllocated() - engineBefore, GC_get_total_bytes() - managedBefore,
           list->GetItems()->Count(), buildMicros);
    if (list->GetFirstIndex() != RowOfFrame(frame - 1))
        state.SkipWithError("the list did not follow the scroll");
}
BENCHMARK(BM_RecyclingListScrollOneRowAFrame)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// Reference: a row object per element, each placed and given its element once; a frame moves the content.
void BM_InstantiatedRowsScrollOneRowAFrameReference(benchmark::State& state)
{
    GameSessionBenchEngine engine(true);
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    ListBenchScene scene;
    const auto buildStart = std::chrono::steady_clock::now();
    scene.content->SetActive(true);
    std::vector<Game::RecyclingListItem*> rows;
    rows.reserve(kListElements);
    for (int32_t i = 0; i < kListElements; ++i)
    {
        auto* row = VantoEngine::Object::Instantiate<Game::RecyclingListItem>(scene.prefab);
        VantoEngine::Transform* transform = row->get_transform();
        transform->SetParent(scene.content->get_transform(), false);
        transform->set_localPosition({0.0f, -static_cast<float>(i) * kListRow, 0.0f});
        row->SetIndex(i);
        row->SetData((*scene.elements)[i]);
        row->get_gameObject()->SetActive(true);
        rows.push_back(row);
    }
    const double buildMicros = MicrosecondsSince(buildStart);
    for (int64_t frame = 0; frame < 2 * kListElements; ++frame)
        scene.ScrollTo(RowOfFrame(frame));
    int64_t frame = 0;
    const uint64_t engineBefore = EngineBytesAllocated();
    const uint64_t managedBefore = GC_get_total_bytes();
    for (auto _ : state)
        scene.ScrollTo(RowOfFrame(frame++));
    Report(state, EngineBytesAllocated() - engineBefore, GC_get_total_bytes() - managedBefore,
           static_cast<int32_t>(rows.size()), buildMicros);
}
BENCHMARK(BM_InstantiatedRowsScrollOneRowAFrameReference)->Iterations(20000)->Unit(benchmark::kMicrosecond);
} // namespace

// A layout rebuild after the root is resized, over N = 100, 1k and 10k leaves in nested groups: a
// vertical group of rows, each row a horizontal group of ten grids, each grid ten leaves. The frame's
// rebuild (the resize queues one job, the registry runs its four passes) beside the plain way: the same
// rectangles given the same final positions and sizes, precomputed, in one flat loop over a tree without
// groups. The root alternates between two sizes so every rectangle really moves on both sides. Items
// per second is leaves laid out per second.

#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/CanvasBenchDevice.h"
#include "Benchmarks/UILibraryBenchEngine.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Layout/GridLayoutGroup.h"
#include "UILibrary/Layout/HorizontalLayoutGroup.h"
#include "UILibrary/Layout/VerticalLayoutGroup.h"

namespace
{
constexpr int kUILayoutBenchGridsPerRow = 10;
constexpr int kUILayoutBenchLeavesPerGrid = 10;
const VantoEngine::Vector2 kUILayoutBenchRootSizes[2] = {{1600.0f, 900.0f}, {1200.0f, 700.0f}};

// Where one rectangle ends up for one root size.
struct UILayoutBenchPlacement
{
    VantoEngine::RectTransform* rect;
    VantoEngine::Vector2 anchoredPosition;
    VantoEngine::Vector2 sizeDelta;
};

// The engine with the scripting manager over the API and the UI library, and two trees of the same
// shape: one with the groups, one plain.
struct UILayoutBenchScene
{
    explicit UILayoutBenchScene(int leaves)
    {
        manager = StartUILibraryBenchEngine(device, screen, 1920, 1080);

        const int rows = leaves / (kUILayoutBenchGridsPerRow * kUILayoutBenchLeavesPerGrid);
        grouped = Build(rows, true, nullptr);
        plain = Build(rows, false, &plainRects);
        // The final rectangles for each root size, laid out once by the groups, in the plain tree's order.
        std::vector<VantoEngine::RectTransform*> groupedRects;
        Collect(RootRect(grouped), groupedRects);
        for (int size = 0; size < 2; ++size)
        {
            RootRect(grouped)->set_sizeDelta(kUILayoutBenchRootSizes[size]);
            VantoEngine::Canvas::SendWillRenderCanvases();
            for (size_t i = 0; i < groupedRects.size(); ++i)
                placements[size].push_back(
                    {plainRects[i], groupedRects[i]->get_anchoredPosition(), groupedRects[i]->get_sizeDelta()});
        }
        // The anchors the groups set (the parents' left and top edges) do not change with the root's size.
        for (size_t i = 0; i < groupedRects.size(); ++i)
        {
            plainRects[i]->set_anchorMin(groupedRects[i]->get_anchorMin());
            plainRects[i]->set_anchorMax(groupedRects[i]->get_anchorMax());
        }
    }
    ~UILayoutBenchScene()
    {
        DestroyGameObjectHierarchy(*grouped);
        DestroyGameObjectHierarchy(*plain);
        StopUILibraryBenchEngine(manager);
    }

    static VantoEngine::GameObject* Managed(GameObject& native)
    {
        return static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&native));
    }
    static VantoEngine::RectTransform* RootRect(GameObject* root)
    {
        return static_cast<VantoEngine::RectTransform*>(Managed(*root)->get_transform());
    }
    static GameObject& Child(const char* name, GameObject& parent)
    {
        GameObject& child = CreateGameObject(name, {"RectTransform"});
        static_cast<void>(child.QueryTransform()->SetParent(parent.QueryTransform(), kLocalPositionStays));
        return child;
    }
    // Depth first, parents before children, the root left out.
    static void Collect(VantoEngine::Transform* parent, std::vector<VantoEngine::RectTransform*>& out)
    {
        for (int32_t i = 0; i < parent->get_childCount(); ++i)
        {
            auto* child = static_cast<VantoEngine::RectTransform*>(parent->GetChild(i));
            out.push_back(child);
            Collect(child, out);
        }
    }
    GameObject* Build(int rows, bool groups, std::vector<VantoEngine::RectTransform*>* rects)
    {
        GameObject& root = CreateGameObject("Root", {"RectTransform"});
        RootRect(&root)->set_sizeDelta(kUILayoutBenchRootSizes[1]);
        if (groups)
            Managed(root)->AddComponent<VantoEngine::UI::VerticalLayoutGroup>();
        for (int r = 0; r < rows; ++r)
        {
            GameObject& row = Child("Row", root);
            if (groups)
                Managed(row)->AddComponent<VantoEngine::UI::HorizontalLayoutGroup>();
            for (int g = 0; g < kUILayoutBenchGridsPerRow; ++g)
            {
                GameObject& grid = Child("Grid", row);
                if (groups)
                {
                    auto* layout = Managed(grid)->AddComponent<VantoEngine::UI::GridLayoutGroup>();
                    layout->set_cellSize(VantoEngine::Vector2{12.0f, 8.0f});
                }
                for (int l = 0; l < kUILayoutBenchLeavesPerGrid; ++l)
                    Child("Leaf", grid);
            }
        }
        if (rects != nullptr)
            Collect(RootRect(&root), *rects);
        return &root;
    }

    CanvasBenchDevice device;
    ShellScreenManager screen;
    NovaManager* manager = nullptr;
    GameObject* grouped = nullptr;
    GameObject* plain = nullptr;
    std::vector<VantoEngine::RectTransform*> plainRects;
    std::vector<UILayoutBenchPlacement> placements[2];
};

void BM_UILayoutRebuildAfterResize(benchmark::State& state)
{
    UILayoutBenchScene scene(static_cast<int>(state.range(0)));
    VantoEngine::RectTransform* root = UILayoutBenchScene::RootRect(scene.grouped);
    int64_t round = 0;
    for (auto _ : state)
    {
        root->set_sizeDelta(kUILayoutBenchRootSizes[++round % 2]);
        VantoEngine::Canvas::SendWillRenderCanvases();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UILayoutRebuildAfterResize)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PrecomputedPlacementFlatLoop(benchmark::State& state)
{
    UILayoutBenchScene scene(static_cast<int>(state.range(0)));
    VantoEngine::RectTransform* root = UILayoutBenchScene::RootRect(scene.plain);
    int64_t round = 0;
    for (auto _ : state)
    {
        const int size = static_cast<int>(++round % 2);
        root->set_sizeDelta(kUILayoutBenchRootSizes[size]);
        for (const UILayoutBenchPlacement& placement : scene.placements[size])
        {
            placement.rect->set_anchoredPosition(placement.anchoredPosition);
            placement.rect->set_sizeDelta(placement.sizeDelta);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PrecomputedPlacementFlatLoop)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
} // namespace

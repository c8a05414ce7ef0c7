// How fast a resized root lays out the UI below it: 10,000 rect transforms (a root, 100 panels, 99
// stretched or anchored elements in each) re-laid out after the root's size changes. Items per second
// is rect transforms updated per second. The reference recomputes the same rectangles and pivot
// positions top-down in a flat loop over arrays, with no hierarchy, messages or change tracking.

#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TransformChangeDispatch.h"

namespace
{
// With the root and the panels themselves this makes 1 + 100 * (1 + 99) = 10,001 nodes.
constexpr int kRectBenchPanels = 100;
constexpr int kRectBenchElementsPerPanel = 99;

// The layout inputs of one rect transform. `parent` is an index into the same vector, or -1 for
// the root, and is smaller than the node's own index.
struct RectNode
{
    int parent;
    Vector2f anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot;
};

// Builds the live hierarchy and, in the same order, the flat array the reference reads, so both
// describe one layout.
struct RectBenchScene
{
    RectBenchScene()
    {
        EnsureGameObjectClassesInitialized();
        // Scenes are built repeatedly in one process, so the dispatcher may already exist.
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        MessageHandler& handler = GetMessageHandler();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        // Sits between setting up the handler and resolving its callbacks, so what the class
        // registers is there to be resolved.
        RectTransform::InitializeClass();
        handler.ResolveCallbacks();

        root = &Add(nullptr, -1, Vector2f(0.5f, 0.5f), Vector2f(0.5f, 0.5f), Vector2f(1920.0f, 1080.0f));
        for (int p = 0; p < kRectBenchPanels; ++p)
        {
            // Panels tile the root ten by ten, each 4 units smaller than its cell. Panel 37 gets x
            // 0.7 and y 0.3, and under a 1920 by 1080 root measures 192 - 4 = 188 by 108 - 4 =
            // 104.
            const float x = static_cast<float>(p % 10) * 0.1f;
            const float y = static_cast<float>(p / 10) * 0.1f;
            RectTransform& panel = Add(root, 0, Vector2f(x, y), Vector2f(x + 0.1f, y + 0.1f), Vector2f(-4.0f, -4.0f));
            // Taken before the elements are added, while the panel is still the last node.
            const int panelIndex = static_cast<int>(nodes.size()) - 1;
            for (int e = 0; e < kRectBenchElementsPerPanel; ++e)
            {
                const float f = static_cast<float>(e) / kRectBenchElementsPerPanel;
                // Even elements stretch with the panel, 186 by 10.4 in one of 188 by 104. Odd ones
                // have a point anchor and stay 20 by 10, so a resize only moves them.
                if (e % 2 == 0)
                    Add(&panel, panelIndex, Vector2f(0.0f, f * 0.5f), Vector2f(1.0f, f * 0.5f + 0.1f),
                        Vector2f(-2.0f, 0.0f));
                else
                    Add(&panel, panelIndex, Vector2f(f, 0.5f), Vector2f(f, 0.5f), Vector2f(20.0f, 10.0f));
            }
        }
        // Settles the first layout here, so that it isn't part of the timing.
        root->UpdateRectTransform(true);
    }
    ~RectBenchScene()
    {
        // The objects go before the class and message handler they depend on.
        DestroyGameObjectHierarchy(root->GetGameObject());
        RectTransform::CleanupClass();
        GetMessageHandler().Cleanup();
    }

    // Parents must be added before their children, because the reference loop reads a parent's
    // result by index. The recorded position of 0 and pivot of 0.5 are not set on the component,
    // so the two layouts match only while new rect transforms start with those values.
    RectTransform& Add(RectTransform* parent, int parentIndex, Vector2f anchorMin, Vector2f anchorMax, Vector2f size)
    {
        GameObject& gameObject = CreateGameObject("r", {"RectTransform"});
        auto& rect = static_cast<RectTransform&>(*gameObject.QueryTransform());
        if (parent != nullptr)
            static_cast<void>(rect.SetParent(parent, kLocalPositionStays));
        rect.SetAnchorMin(anchorMin);
        rect.SetAnchorMax(anchorMax);
        rect.SetSizeDelta(size);
        nodes.push_back({parentIndex, anchorMin, anchorMax, Vector2f(0.0f, 0.0f), size, Vector2f(0.5f, 0.5f)});
        return rect;
    }

    RectTransform* root = nullptr;
    std::vector<RectNode> nodes;
};

void BM_RectTransformRootResize(benchmark::State& state)
{
    RectBenchScene scene;
    bool wide = false;
    for (auto _ : state)
    {
        // Alternates between two sizes so that every iteration is a real change.
        wide = !wide;
        scene.root->SetSizeDelta(Vector2f(wide ? 2048.0f : 1920.0f, wide ? 1152.0f : 1080.0f));
        benchmark::DoNotOptimize(scene.root->GetRect());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.nodes.size()));
}
BENCHMARK(BM_RectTransformRootResize)->Unit(benchmark::kMicrosecond);

// The same rectangles and pivot positions from the arrays, parents before children.
void BM_RectTransformFlatReference(benchmark::State& state)
{
    RectBenchScene scene;
    std::vector<Rectf> rects(scene.nodes.size());
    std::vector<Vector2f> positions(scene.nodes.size());
    bool wide = false;
    for (auto _ : state)
    {
        wide = !wide;
        // Node 0 is the root, the first one added.
        scene.nodes[0].sizeDelta = Vector2f(wide ? 2048.0f : 1920.0f, wide ? 1152.0f : 1080.0f);
        for (size_t i = 0; i < scene.nodes.size(); ++i)
        {
            const RectNode& n = scene.nodes[i];
            // The root's two anchors coincide, so its size comes out as its sizeDelta whatever the
            // parent rectangle is.
            const Rectf p = n.parent < 0 ? Rectf() : rects[static_cast<size_t>(n.parent)];
            // For panel 37 under a 1920 wide root, whose x is -960, the anchors fall at 384 and
            // 576. The width is 576 - 384 - 4 = 188.
            const float lowX = p.x + p.width * n.anchorMin.x;
            const float lowY = p.y + p.height * n.anchorMin.y;
            const float width = p.x + p.width * n.anchorMax.x - lowX + n.sizeDelta.x;
            const float height = p.y + p.height * n.anchorMax.y - lowY + n.sizeDelta.y;
            // The pivot's share of sizeDelta is taken off, so -4 with a pivot of 0.5 insets each
            // side by 2: x is 386 for that panel.
            const float x = lowX + n.anchoredPosition.x - n.sizeDelta.x * n.pivot.x;
            const float y = lowY + n.anchoredPosition.y - n.sizeDelta.y * n.pivot.y;
            // The pivot position is in the parent's space, 386 + 94 = 480, while the rectangle is
            // stored relative to the node's own pivot and starts at -94. Children read that form
            // as their `p`.
            positions[i] = Vector2f(x + width * n.pivot.x, y + height * n.pivot.y);
            rects[i] = Rectf(-width * n.pivot.x, -height * n.pivot.y, width, height);
        }
        benchmark::DoNotOptimize(rects.data());
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.nodes.size()));
}
BENCHMARK(BM_RectTransformFlatReference)->Unit(benchmark::kMicrosecond);
} // namespace

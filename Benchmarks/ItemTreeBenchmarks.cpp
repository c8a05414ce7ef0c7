// The item tree window over the played sample: making and binding the page of its largest tree (a copy
// of the built page under the window's content, bound to the player's entries), and a frame of panning
// the shown tree beside the same frame with the window closed: time per page and per frame.

#include <benchmark/benchmark.h>

#include "Benchmarks/SampleHudBench.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Items/ItemTreeBuilder.h"
#include "Game/UI/Items/ItemTreeLayout.h"
#include "Game/UI/Items/ItemTreeWindow.h"
#include "Game/UI/Items/TreeConnector.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace
{
constexpr int kTreeBenchFrames = 2000;
constexpr int kTreeBenchPages = 500;

struct TreeBench : SampleHudBench
{
    TreeBench()
    {
        if (!error.empty())
            return;
        Game::ScenarioDefinition* scenario = session->GetCurrentScenario();
        // The data tool's step for the scenario's scene (the live scene in process has no builders run).
        if (scenario == nullptr || Game::Authoring::BuildItemTreePages(*scenario) == nullptr)
        {
            error = "the sample has no item trees";
            return;
        }
        tree = VantoEngine::TryCast<Game::ItemTreeWindow>(hud.panels->GetItemMapWindow());
        if (tree == nullptr)
        {
            error = "no item tree window";
            return;
        }
        // The largest tree's page.
        scriptrt::List<VantoEngine::GameObject*>* pages = scenario->itemPagePrefabs;
        for (int32_t i = 0; i < pages->Count(); ++i)
        {
            auto* page = (*pages)[i]->GetComponent<Game::ItemTreeLayout>();
            if (largest == nullptr || page->GetNodeCount() > largest->GetNodeCount())
                largest = page;
        }
    }
    // The engine's frame, then what the frame's update pass gives the window and its connectors.
    void Frame()
    {
        engine.Frame();
        tree->Update();
        auto* connectors = VantoEngine::Object::FindObjectsOfType<Game::TreeConnector>();
        for (size_t i = 0; i < connectors->Length(); ++i)
            if ((*connectors)[i]->get_isActiveAndEnabled())
                (*connectors)[i]->Update();
    }
    Game::ItemTreeWindow* tree = nullptr;
    Game::ItemTreeLayout* largest = nullptr;
};

void BM_BuildAndBindTheLargestSampleTree(benchmark::State& state)
{
    TreeBench bench;
    if (!bench.Ready(state))
        return;
    for (auto _ : state)
    {
        auto* page = VantoEngine::Object::Instantiate<Game::ItemTreeLayout>(bench.largest, bench.tree->content);
        page->BindToPlayer(bench.tree);
        state.PauseTiming();
        VantoEngine::Object::DestroyImmediate(page->get_gameObject());
        state.ResumeTiming();
    }
    state.counters["nodes"] = bench.largest->GetNodeCount();
}
BENCHMARK(BM_BuildAndBindTheLargestSampleTree)->Iterations(kTreeBenchPages)->Unit(benchmark::kMicrosecond);

void RunTreeFrames(benchmark::State& state, bool shown)
{
    TreeBench bench;
    if (!bench.Ready(state))
        return;
    if (shown)
    {
        bench.tree->Show();
        if (!bench.tree->IsShown())
        {
            state.SkipWithError("the tree did not open");
            return;
        }
    }
    for (int i = 0; i < 10; ++i)
        bench.Frame();
    float x = 0.0f;
    for (auto _ : state)
    {
        // Panning: the content moves a point a frame, back and forth.
        x = x > 100.0f ? 0.0f : x + 1.0f;
        if (shown)
            bench.tree->content->set_localPosition({-x, 0.0f, 0.0f});
        bench.Frame();
    }
}

void BM_FramePanningTheItemTree(benchmark::State& state)
{
    RunTreeFrames(state, true);
}
BENCHMARK(BM_FramePanningTheItemTree)->Iterations(kTreeBenchFrames)->Unit(benchmark::kMicrosecond);

// Reference: the same frames of the same game with the window closed.
void BM_FrameWithTheItemTreeClosedReference(benchmark::State& state)
{
    RunTreeFrames(state, false);
}
BENCHMARK(BM_FrameWithTheItemTreeClosedReference)->Iterations(kTreeBenchFrames)->Unit(benchmark::kMicrosecond);
} // namespace

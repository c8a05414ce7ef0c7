// A frame of the played sample with the nation ring open over a foreign province and five of its
// buttons testing their conditions (the bloc, war and peace buttons and a second bloc and war button)
// beside the same frame with the ring closed: time per frame.

#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/SampleHudBench.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/ActionRing/MapActionButton.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
constexpr int kRingBenchFrames = 2000;

struct RingBench : SampleHudBench
{
    RingBench()
    {
        if (!error.empty())
            return;
        ring = hud.panels->GetNationRing();
        if (ring == nullptr || ring->buttons == nullptr || ring->buttons->Count() < 3)
        {
            error = "no nation ring";
            return;
        }
        // Two more buttons beside the built three: copies of the bloc and the war button.
        for (int32_t i = 0; i < 2; ++i)
        {
            auto* copy = static_cast<VantoEngine::GameObject*>(
                VantoEngine::Object::Instantiate((*ring->buttons)[i]->get_gameObject()));
            copy->get_transform()->SetParent(ring->get_transform(), false);
        }
        ring->CollectButtons();
        // A camera whose selection is a province of an unaligned nation that is not the player's: the
        // bloc buttons show as well as the war buttons.
        VantoEngine::GameObject* cameraObject = VantoEngine::GameObject::New(scriptrt::StringNew("BenchCamera"));
        owned.push_back(cameraObject);
        cameraObject->SetActive(false);
        camera = cameraObject->AddComponent<Game::MapCameraController>();
        for (Game::Nation* nation : session->GetWorldRegistry()->GetNations())
            if (nation != session->GetPlayerNation() && nation->GetBloc() == nullptr &&
                !nation->GetProvinceViews().empty())
            {
                camera->selectedView = nation->GetProvinceViews()[0];
                camera->focusedNation = nation;
                break;
            }
        if (camera->selectedView == nullptr)
        {
            error = "no foreign province";
            return;
        }
        session->SetMapCamera(camera);
    }
    // The engine's frame, then what the frame's update pass gives the ring and its active buttons.
    void Frame()
    {
        engine.Frame();
        ring->Update();
        for (int32_t i = 0; i < ring->buttons->Count(); ++i)
            if (Game::MapActionButton* button = (*ring->buttons)[i]; button->get_gameObject()->get_activeInHierarchy())
                button->Update();
    }
    Game::MapActionMenu* ring = nullptr;
    Game::MapCameraController* camera = nullptr;
};

void RunRingFrames(benchmark::State& state, bool open)
{
    RingBench bench;
    if (!bench.Ready(state))
        return;
    if (open)
    {
        bench.ring->OpenAt(512.0f, 384.0f, 0.0f);
        if (!bench.ring->IsOpen())
        {
            state.SkipWithError("the ring did not open");
            return;
        }
    }
    for (int i = 0; i < 10; ++i)
        bench.Frame();
    for (auto _ : state)
        bench.Frame();
    int32_t shown = 0;
    for (int32_t i = 0; i < bench.ring->buttons->Count(); ++i)
        shown += (*bench.ring->buttons)[i]->get_gameObject()->get_activeSelf() ? 1 : 0;
    state.counters["buttons_shown"] = shown;
}

void BM_FrameWithTheActionRingOpen(benchmark::State& state)
{
    RunRingFrames(state, true);
}
BENCHMARK(BM_FrameWithTheActionRingOpen)->Iterations(kRingBenchFrames)->Unit(benchmark::kMicrosecond);

// Reference: the same frames of the same game with the ring closed.
void BM_FrameWithTheActionRingClosedReference(benchmark::State& state)
{
    RunRingFrames(state, false);
}
BENCHMARK(BM_FrameWithTheActionRingClosedReference)->Iterations(kRingBenchFrames)->Unit(benchmark::kMicrosecond);
} // namespace

// A steady frame of the game's HUD (the window queue, the time bar and the event system with nothing to
// do, then the canvases' rebuild pass) beside the same frame of the same scene without the HUD: time per
// frame, with counters of the canvas rebuilds queued and the managed and engine bytes allocated per
// frame, all of which must be 0 once warm.

#include <benchmark/benchmark.h>

#include "Benchmarks/UIFrameBench.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Hud/TimeControlBar.h"
#include "UILibrary/EventSystem/EventSystem.h"

namespace
{
constexpr int kHudBenchFrames = 5000;

// The frame's script work the HUD adds.
void HudFrameWork()
{
    if (VantoEngine::UI::EventSystem* events = VantoEngine::UI::EventSystem::get_current())
        events->Update();
    if (Game::PanelManager* panels = Game::PanelManager::GetInstance())
        panels->GetWindowQueue()->Update();
    if (Game::TimeControlBar* bar = Game::TimeControlBar::GetInstance())
        bar->Update();
}

void RunHudFrames(benchmark::State& state, bool withHud)
{
    UIFrameBenchOptions options;
    options.runningClock = true;
    options.hud = withHud;
    RunUIFrames(
        state, options,
        [withHud](UIFrameBenchScene&) { return !withHud || Game::TimeControlBar::GetInstance() != nullptr; },
        "the HUD did not wake", HudFrameWork);
}

void BM_HudSteadyFrame(benchmark::State& state)
{
    RunHudFrames(state, true);
}
BENCHMARK(BM_HudSteadyFrame)->Iterations(kHudBenchFrames)->Unit(benchmark::kMicrosecond);

// Reference: the same frames of the same scene without the HUD.
void BM_SceneFrameWithoutHudReference(benchmark::State& state)
{
    RunHudFrames(state, false);
}
BENCHMARK(BM_SceneFrameWithoutHudReference)->Iterations(kHudBenchFrames)->Unit(benchmark::kMicrosecond);
} // namespace

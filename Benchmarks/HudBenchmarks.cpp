// A steady frame of the game's HUD (the window queue, the time bar and the event system with nothing to
// do, then the canvases' rebuild pass) beside the same frame of the same scene without the HUD: time per
// frame, with counters of the canvas rebuilds queued and the managed and engine bytes allocated per
// frame, all of which must be 0 once warm.

#include <benchmark/benchmark.h>
#include <gc/gc.h>

#include <cstdint>
#include <memory>

#include "Benchmarks/EngineBytes.h"
#include "Benchmarks/GameSessionBenchEngine.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Hud/TimeControlBar.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/CanvasRebuildRegistry.h"
#include "UILibrary/EventSystem/EventSystem.h"

namespace
{
constexpr int kHudBenchFrames = 5000;
constexpr int kHudWarmFrames = 10;

// A session in play over a clock at normal speed, with the HUD or without it; the input manager the
// frame's key tests read.
struct HudBenchScene
{
    explicit HudBenchScene(bool withHud)
    {
        ::RectTransform::InitializeClass();
        input = std::make_unique<InputManager>(kMemDefault);
        SetManagerByIndex(ManagerContext::kInputManager, input.get());
        auto* group = Made("Group")->AddComponent<Game::TimeGroup>();
        group->id = Game::GameWindowBase::kTimeGroupId;
        VantoEngine::GameObject* clockObject = Made("Clock");
        clock = clockObject->AddComponent<Game::GameClock>();
        clock->groupPrefabs = scriptrt::List<Game::TimeGroup*>::New();
        clock->groupPrefabs->Add(group);
        clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
        for (const char* name : {"Paused", "Normal", "Fast"})
            clock->speeds->Add(Game::SpeedEntry::New(name, 1.0f));
        clockObject->SetActive(true);
        clock->SetSpeed(1);
        session = Made("Session")->AddComponent<Game::GameSession>();
        session->clock = clock;
        session->MakeCurrent();
        session->SetGameState(Game::GameSession::kStatePlaying);
        if (withHud)
        {
            hud = Game::Authoring::HudBuilder::Build();
            hud.Activate();
        }
    }
    ~HudBenchScene()
    {
        hud.Destroy();
        for (VantoEngine::GameObject* made : objects)
            VantoEngine::Object::DestroyImmediate(made);
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
        ::RectTransform::CleanupClass();
    }
    VantoEngine::GameObject* Made(const char* name)
    {
        VantoEngine::GameObject* made = VantoEngine::GameObject::New(scriptrt::StringNew(name));
        made->SetActive(false);
        objects.push_back(made);
        return made;
    }

    // The frame's script work the HUD adds, then the canvases' rebuild pass; the rebuilds it had queued.
    int32_t Frame(GameSessionBenchEngine& engine)
    {
        engine.Frame();
        if (VantoEngine::UI::EventSystem* events = VantoEngine::UI::EventSystem::get_current())
            events->Update();
        if (Game::PanelManager* panels = Game::PanelManager::GetInstance())
            panels->GetWindowQueue()->Update();
        if (Game::TimeControlBar* bar = Game::TimeControlBar::GetInstance())
            bar->Update();
        VantoEngine::UI::CanvasRebuildRegistry* registry = VantoEngine::UI::CanvasRebuildRegistry::get_instance();
        const int32_t queued = registry->m_LayoutQueue->get_Count() + registry->m_GraphicQueue->get_Count();
        VantoEngine::Canvas::SendWillRenderCanvases();
        input->ClearFrameState();
        return queued;
    }

    std::unique_ptr<InputManager> input;
    std::vector<VantoEngine::GameObject*> objects;
    Game::GameClock* clock = nullptr;
    Game::GameSession* session = nullptr;
    Game::Authoring::HudObjects hud;
};

void RunHudFrames(benchmark::State& state, bool withHud)
{
    GameSessionBenchEngine engine(/*withScreens*/ true);
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    HudBenchScene scene(withHud);
    for (int i = 0; i < kHudWarmFrames; ++i)
        scene.Frame(engine);
    if (withHud && Game::TimeControlBar::GetInstance() == nullptr)
    {
        state.SkipWithError("the HUD did not wake");
        return;
    }
    int64_t rebuilds = 0;
    const uint64_t engineBefore = EngineBytesAllocated();
    const uint64_t managedBefore = GC_get_total_bytes();
    for (auto _ : state)
        rebuilds += scene.Frame(engine);
    const double frames = static_cast<double>(state.iterations());
    state.counters["canvas_rebuilds_per_frame"] = static_cast<double>(rebuilds) / frames;
    state.counters["engine_bytes_per_frame"] = static_cast<double>(EngineBytesAllocated() - engineBefore) / frames;
    state.counters["managed_bytes_per_frame"] = static_cast<double>(GC_get_total_bytes() - managedBefore) / frames;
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

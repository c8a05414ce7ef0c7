#pragma once

// One steady frame of the game's screens, for the benchmarks of HUD-canvas screens: a session in play
// over a clock, optionally with a notification manager and the built HUD, framed by the engine's own
// frame, the screens' script work the benchmark names, then the canvases' rebuild pass. The runner warms
// the scene, times the frames and gives the counters every such benchmark reports: canvas rebuilds
// queued, engine and managed bytes allocated, each per frame and each 0 once warm.

#include <benchmark/benchmark.h>
#include <gc/gc.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Benchmarks/EngineBytes.h"
#include "Benchmarks/GameSessionBenchEngine.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/CanvasRebuildRegistry.h"

struct UIFrameBenchOptions
{
    // The clock's speeds with speed 1 chosen, so that its time groups tick; else the clock stands.
    bool runningClock = false;
    // A notification manager on the session, swept each frame before the screens' work.
    bool notifications = false;
    bool hud = false;
};

class UIFrameBenchScene
{
public:
    explicit UIFrameBenchScene(const UIFrameBenchOptions& options)
    {
        ::RectTransform::InitializeClass();
        m_Input = std::make_unique<InputManager>(kMemDefault);
        SetManagerByIndex(ManagerContext::kInputManager, m_Input.get());
        auto* group = Made("Group")->AddComponent<Game::TimeGroup>();
        group->id = Game::GameWindowBase::kTimeGroupId;
        VantoEngine::GameObject* clockObject = Made("Clock");
        clock = clockObject->AddComponent<Game::GameClock>();
        clock->groupPrefabs = scriptrt::List<Game::TimeGroup*>::New();
        clock->groupPrefabs->Add(group);
        if (options.runningClock)
        {
            clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
            for (const char* name : {"Paused", "Normal", "Fast"})
                clock->speeds->Add(Game::SpeedEntry::New(name, 1.0f));
        }
        clockObject->SetActive(true);
        if (options.runningClock)
            clock->SetSpeed(1);
        session = Made("Session")->AddComponent<Game::GameSession>();
        session->clock = clock;
        session->MakeCurrent();
        session->SetGameState(Game::GameSession::kStatePlaying);
        if (options.notifications)
        {
            notifications = Made("Notifications")->AddComponent<Game::NotificationManager>();
            session->SetNotifications(notifications);
        }
        if (options.hud)
        {
            m_Hud = Game::Authoring::HudBuilder::Build();
            m_Hud.Activate();
        }
    }
    ~UIFrameBenchScene()
    {
        m_Hud.Destroy();
        for (VantoEngine::GameObject* made : m_Objects)
            VantoEngine::Object::DestroyImmediate(made);
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
        ::RectTransform::CleanupClass();
    }
    UIFrameBenchScene(const UIFrameBenchScene&) = delete;
    UIFrameBenchScene& operator=(const UIFrameBenchScene&) = delete;

    // The engine's frame, the manager's sweep, the screens' work, then the rebuild pass; the rebuilds the
    // frame had queued.
    int32_t Frame(GameSessionBenchEngine& engine, const std::function<void()>& screensWork)
    {
        engine.Frame();
        if (notifications != nullptr)
            notifications->Update();
        if (screensWork)
            screensWork();
        VantoEngine::UI::CanvasRebuildRegistry* registry = VantoEngine::UI::CanvasRebuildRegistry::get_instance();
        const int32_t queued =
            registry != nullptr ? registry->m_LayoutQueue->get_Count() + registry->m_GraphicQueue->get_Count() : 0;
        VantoEngine::Canvas::SendWillRenderCanvases();
        m_Input->ClearFrameState();
        return queued;
    }

    Game::GameClock* clock = nullptr;
    Game::GameSession* session = nullptr;
    Game::NotificationManager* notifications = nullptr;

private:
    VantoEngine::GameObject* Made(const char* name)
    {
        VantoEngine::GameObject* made = VantoEngine::GameObject::New(scriptrt::StringNew(name));
        made->SetActive(false);
        m_Objects.push_back(made);
        return made;
    }

    std::unique_ptr<InputManager> m_Input;
    std::vector<VantoEngine::GameObject*> m_Objects;
    Game::Authoring::HudObjects m_Hud;
};

constexpr int kUIFrameBenchWarmFrames = 10;

// Starts the engine, makes the scene, lets `prepare` fill it (false skips the benchmark with `why`), warms
// it, then times its frames and sets the per-frame counters.
inline void RunUIFrames(benchmark::State& state, const UIFrameBenchOptions& options,
                        const std::function<bool(UIFrameBenchScene&)>& prepare, const char* why,
                        const std::function<void()>& screensWork)
{
    GameSessionBenchEngine engine(/*withScreens*/ true);
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    UIFrameBenchScene scene(options);
    for (int i = 0; i < kUIFrameBenchWarmFrames; ++i)
        scene.Frame(engine, screensWork);
    if (prepare && !prepare(scene))
    {
        state.SkipWithError(why);
        return;
    }
    // The prepared scene settles before it is timed.
    for (int i = 0; i < kUIFrameBenchWarmFrames; ++i)
        scene.Frame(engine, screensWork);
    int64_t rebuilds = 0;
    const uint64_t engineBefore = EngineBytesAllocated();
    const uint64_t managedBefore = GC_get_total_bytes();
    for (auto _ : state)
        rebuilds += scene.Frame(engine, screensWork);
    const double frames = static_cast<double>(state.iterations());
    state.counters["canvas_rebuilds_per_frame"] = static_cast<double>(rebuilds) / frames;
    state.counters["engine_bytes_per_frame"] = static_cast<double>(EngineBytesAllocated() - engineBefore) / frames;
    state.counters["managed_bytes_per_frame"] = static_cast<double>(GC_get_total_bytes() - managedBefore) / frames;
}

// A steady frame of the HUD's notification trays with a full report feed (30 reports) and 20 war alerts
// filed, the war tray open on them (ten shown, the arrows up), beside the same frame of the same filed
// notifications without the screens: the manager's sweep alone. Time per frame, with the canvas
// rebuilds queued and the managed bytes allocated per frame, which must be 0 once warm.

#include <benchmark/benchmark.h>
#include <gc/gc.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/GameSessionBenchEngine.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Notifications/NotificationTray.h"
#include "Game/UI/Notifications/NotificationsTheme.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/CanvasRebuildRegistry.h"

namespace
{
constexpr int kTrayBenchFrames = 5000;
constexpr int kTrayWarmFrames = 10;
constexpr int kTrayBenchReports = 30;
constexpr int kTrayBenchAlerts = 20;

struct TrayBenchScene
{
    explicit TrayBenchScene(bool withScreens)
    {
        ::RectTransform::InitializeClass();
        input = std::make_unique<InputManager>(kMemDefault);
        SetManagerByIndex(ManagerContext::kInputManager, input.get());
        auto* group = Made("Group")->AddComponent<Game::TimeGroup>();
        group->id = Game::GameWindowBase::kTimeGroupId;
        VantoEngine::GameObject* clockObject = Made("Clock");
        auto* clock = clockObject->AddComponent<Game::GameClock>();
        clock->groupPrefabs = scriptrt::List<Game::TimeGroup*>::New();
        clock->groupPrefabs->Add(group);
        clockObject->SetActive(true);
        auto* session = Made("Session")->AddComponent<Game::GameSession>();
        session->clock = clock;
        session->MakeCurrent();
        session->SetGameState(Game::GameSession::kStatePlaying);
        manager = Made("Notifications")->AddComponent<Game::NotificationManager>();
        session->SetNotifications(manager);
        if (withScreens)
        {
            hud = Game::Authoring::HudBuilder::Build();
            hud.Activate();
            for (int32_t channel : Game::Authoring::Theme::kTrayChannels)
            {
                const std::string path = "HudCanvas/NotificationTray" + std::to_string(channel);
                VantoEngine::GameObject* holder = VantoEngine::GameObject::Find(scriptrt::StringNew(path.c_str()));
                if (holder != nullptr)
                    trays.push_back(holder->GetComponent<Game::NotificationTray>());
            }
        }
        for (int i = 0; i < kTrayBenchReports; ++i)
            manager->Post(Game::Notification::New(Game::kNotificationReport, 4, 20));
        for (int i = 0; i < kTrayBenchAlerts; ++i)
            manager->Post(Game::Notification::New(Game::kNotificationAlert, 1, 15));
        for (Game::NotificationTray* tray : trays)
            if (tray->channel == 1)
                tray->Toggle();
    }
    ~TrayBenchScene()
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

    int32_t Frame(GameSessionBenchEngine& engine)
    {
        engine.Frame();
        manager->Update();
        for (Game::NotificationTray* tray : trays)
            tray->Update();
        VantoEngine::UI::CanvasRebuildRegistry* registry = VantoEngine::UI::CanvasRebuildRegistry::get_instance();
        const int32_t queued =
            registry != nullptr ? registry->m_LayoutQueue->get_Count() + registry->m_GraphicQueue->get_Count() : 0;
        VantoEngine::Canvas::SendWillRenderCanvases();
        input->ClearFrameState();
        return queued;
    }

    std::unique_ptr<InputManager> input;
    std::vector<VantoEngine::GameObject*> objects;
    Game::NotificationManager* manager = nullptr;
    std::vector<Game::NotificationTray*> trays;
    Game::Authoring::HudObjects hud;
};

void RunTrayFrames(benchmark::State& state, bool withScreens)
{
    GameSessionBenchEngine engine(/*withScreens*/ true);
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    TrayBenchScene scene(withScreens);
    if (withScreens && scene.trays.size() != std::size(Game::Authoring::Theme::kTrayChannels))
    {
        state.SkipWithError("the trays did not wake");
        return;
    }
    for (int i = 0; i < kTrayWarmFrames; ++i)
        scene.Frame(engine);
    int64_t rebuilds = 0;
    const uint64_t managedBefore = GC_get_total_bytes();
    for (auto _ : state)
        rebuilds += scene.Frame(engine);
    const double frames = static_cast<double>(state.iterations());
    state.counters["canvas_rebuilds_per_frame"] = static_cast<double>(rebuilds) / frames;
    state.counters["managed_bytes_per_frame"] = static_cast<double>(GC_get_total_bytes() - managedBefore) / frames;
}

void BM_NotificationTraysSteadyFrame(benchmark::State& state)
{
    RunTrayFrames(state, true);
}
BENCHMARK(BM_NotificationTraysSteadyFrame)->Iterations(kTrayBenchFrames)->Unit(benchmark::kMicrosecond);

// Reference: the same filed notifications, the manager's sweep alone, no screens.
void BM_NotificationsWithoutScreensReference(benchmark::State& state)
{
    RunTrayFrames(state, false);
}
BENCHMARK(BM_NotificationsWithoutScreensReference)->Iterations(kTrayBenchFrames)->Unit(benchmark::kMicrosecond);
} // namespace

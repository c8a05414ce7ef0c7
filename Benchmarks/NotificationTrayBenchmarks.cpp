// A steady frame of the HUD's notification trays with a full report feed (30 reports) and 20 war alerts
// filed, the war tray open on them (ten shown, the arrows up), beside the same frame of the same filed
// notifications without the screens: the manager's sweep alone. Time per frame, with the canvas
// rebuilds queued and the engine and managed bytes allocated per frame, which must be 0 once warm.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "Benchmarks/UIFrameBench.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Notifications/NotificationTray.h"
#include "Game/UI/Notifications/NotificationsTheme.h"

namespace
{
constexpr int kTrayBenchFrames = 5000;
constexpr int kTrayBenchReports = 30;
constexpr int kTrayBenchAlerts = 20;

void RunTrayFrames(benchmark::State& state, bool withScreens)
{
    std::vector<Game::NotificationTray*> trays;
    UIFrameBenchOptions options;
    options.notifications = true;
    options.hud = withScreens;
    const auto fill = [&trays, withScreens](UIFrameBenchScene& scene)
    {
        if (withScreens)
        {
            for (int32_t channel : Game::Authoring::Theme::kTrayChannels)
            {
                const std::string path = "HudCanvas/NotificationTray" + std::to_string(channel);
                VantoEngine::GameObject* holder = VantoEngine::GameObject::Find(scriptrt::StringNew(path.c_str()));
                if (holder != nullptr)
                    trays.push_back(holder->GetComponent<Game::NotificationTray>());
            }
            if (trays.size() != std::size(Game::Authoring::Theme::kTrayChannels))
                return false;
        }
        for (int i = 0; i < kTrayBenchReports; ++i)
            scene.notifications->Post(Game::Notification::New(Game::kNotificationReport, 4, 20));
        for (int i = 0; i < kTrayBenchAlerts; ++i)
            scene.notifications->Post(Game::Notification::New(Game::kNotificationAlert, 1, 15));
        for (Game::NotificationTray* tray : trays)
            if (tray->channel == 1)
                tray->Toggle();
        return true;
    };
    RunUIFrames(state, options, fill, "the trays did not wake",
                [&trays]
                {
                    for (Game::NotificationTray* tray : trays)
                        tray->Update();
                });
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

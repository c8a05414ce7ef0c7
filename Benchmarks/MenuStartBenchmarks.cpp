// The start of a new game of the sample from the title's New game to its first day with the screens
// (the game scene prepared as its load prepares it, the HUD built, the nation choice built over the new
// game, Play, the warning answered, the game start's frames, the first day) beside the headless start of
// the same scenario (the same preparation, the scenario's nation, the start of play, the first day).
// The figure is the ratio of the two times; the preparation they share dominates both.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "Benchmarks/GameSessionBenchEngine.h"
#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Data/SceneFlow.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/DayDriver.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/NationChoice/NationChoiceWindow.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Title/LoadingScreen.h"
#include "Game/UI/Title/MenuBuilder.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Logging/Logger.h"
#include "ScriptingAPI/Math/Random.h"
#include "Tools/DataTool/BundleWriter.h"

namespace
{
constexpr double kMenuStartFrameSeconds = 0.02;
constexpr int kMenuStartFrameBudget = 60;

struct MenuStartBench
{
    MenuStartBench() : engine(/*withScreens*/ true)
    {
        input = std::make_unique<InputManager>(kMemDefault);
        SetManagerByIndex(ManagerContext::kInputManager, input.get());
        Logger().set_logEnabled(false);
    }
    ~MenuStartBench()
    {
        Stop();
        Logger().set_logEnabled(true);
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
    }
    static VantoEngine::Logger& Logger()
    {
        return *static_cast<VantoEngine::Logger*>(VantoEngine::Debug::get_logger());
    }

    void Frame()
    {
        engine.PlayerFrame(kMenuStartFrameSeconds);
        input->ClearFrameState();
    }

    // The sample's scene live and its new game prepared; false with the reason in `error`.
    bool Prepare()
    {
        VantoEngine::Random::InitState(7);
        BundleWriter writer;
        writer.SetDescriptionFolder(livegametestsupport::SampleFolder());
        scene.emplace();
        if (!writer.ParseDescription(livegametestsupport::SampleDescription(), error) ||
            !writer.BuildLiveScene(*scene, error))
            return false;
        scene->Activate();
        for (int i = 0; i < kMenuStartFrameBudget && !StartedUp(); ++i)
            Frame();
        session = Game::GameSession::GetCurrent();
        if (!StartedUp())
        {
            error = "the session did not start";
            return false;
        }
        Game::SceneFlow* flow = Game::SceneFlow::GetInstance();
        scriptrt::String* scenario = flow->pendingScenario;
        flow->pendingScenario = nullptr;
        session->PrepareForScene(Game::SceneFlow::kEnterNewGame, nullptr, scenario);
        return true;
    }

    // The screens' way into play; false with the step that did not come.
    bool StartThroughScreens()
    {
        hud = Game::Authoring::HudBuilder::Build();
        loading = Game::Authoring::MenuBuilder::BuildLoadingScreen(nullptr)->get_gameObject();
        loading->SetActive(true);
        hud.Activate();
        auto* window = static_cast<Game::NationChoiceWindow*>(hud.panels->GetNationChoiceWindow());
        for (int i = 0; i < kMenuStartFrameBudget && (window == nullptr || window->GetNationEntryCount() == 0); ++i)
        {
            Frame();
            window = static_cast<Game::NationChoiceWindow*>(hud.panels->GetNationChoiceWindow());
        }
        if (window == nullptr || window->GetNationEntryCount() == 0)
            return Fail("the nation choice did not build");
        window->Play();
        for (int i = 0; i < kMenuStartFrameBudget && session->GetGameState() != Game::GameSession::kStatePlaying; ++i)
        {
            if (Game::PopupWindow* popup = hud.panels->GetPopupWindow(); popup->IsShown())
                popup->ChooseFirst();
            Frame();
        }
        return session->GetGameState() == Game::GameSession::kStatePlaying || Fail("the game did not start");
    }

    bool StartHeadless()
    {
        session->StartPlay(false);
        return session->GetGameState() == Game::GameSession::kStatePlaying || Fail("the game did not start");
    }

    bool FirstDay()
    {
        Game::DayDriver days(*session->GetClock());
        days.AdvanceDay();
        return session->GetClock()->GetDay() == 1 || Fail("no first day");
    }

    bool Fail(const char* what)
    {
        error = what;
        return false;
    }

    void Stop()
    {
        hud.Destroy();
        hud = {};
        if (VantoEngine::IsAlive(loading))
            VantoEngine::Object::DestroyImmediate(loading);
        loading = nullptr;
        scene.reset();
        session = nullptr;
    }

    static bool StartedUp()
    {
        const Game::GameSession* current = Game::GameSession::GetCurrent();
        return current != nullptr && current->IsStartUpComplete();
    }

    GameSessionBenchEngine engine;
    std::unique_ptr<InputManager> input;
    std::optional<LiveScene> scene;
    Game::GameSession* session = nullptr;
    Game::Authoring::HudObjects hud;
    VantoEngine::GameObject* loading = nullptr;
    std::string error;
};

void RunMenuStart(benchmark::State& state, bool screens)
{
    MenuStartBench bench;
    if (!bench.engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    for (auto _ : state)
    {
        const bool started =
            bench.Prepare() && (screens ? bench.StartThroughScreens() : bench.StartHeadless()) && bench.FirstDay();
        state.PauseTiming();
        bench.Stop();
        state.ResumeTiming();
        if (!started)
        {
            state.SkipWithError(bench.error.c_str());
            return;
        }
    }
}

void BM_NewGameThroughTheScreensToTheFirstDay(benchmark::State& state)
{
    RunMenuStart(state, true);
}
BENCHMARK(BM_NewGameThroughTheScreensToTheFirstDay)->Unit(benchmark::kMillisecond);

// Reference: the headless start of the same scenario to its first day.
void BM_HeadlessNewGameToTheFirstDayReference(benchmark::State& state)
{
    RunMenuStart(state, false);
}
BENCHMARK(BM_HeadlessNewGameToTheFirstDayReference)->Unit(benchmark::kMillisecond);
} // namespace

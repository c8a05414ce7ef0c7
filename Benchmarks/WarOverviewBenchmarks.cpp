// The war overview's refresh with ten war cards shown (the player at war with ten nations of a
// generated world, each front fighting, the war-effort window open over the built HUD) beside what a
// screen would otherwise do: every card thrown away and made again from its war. Each iteration is
// the refresh, the canvases' rebuild pass and one engine frame (which ends the destroyed cards).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/GameSessionBenchEngine.h"
#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/War/WarEffortWindow.h"
#include "Game/UI/War/WarOverviewPanel.h"
#include "Game/UI/War/WarSideCard.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Logging/Logger.h"
#include "ScriptingAPI/UI/Canvas.h"

namespace
{
constexpr int32_t kWarOverviewBenchWars = 10;
// Days a front may mobilise before it fights.
constexpr int32_t kWarOverviewBenchDayBudget = 60;

struct WarOverviewBench
{
    WarOverviewBench()
    {
        ::RectTransform::InitializeClass();
        input = std::make_unique<InputManager>(kMemDefault);
        SetManagerByIndex(ManagerContext::kInputManager, input.get());
        Logger().set_logEnabled(false);
        // More nations than wars: the war manager refuses some pairs (allies, no shared border).
        const std::string description =
            livegametestsupport::GeneratedDescription(4 * kWarOverviewBenchWars, 5, 7, error);
        if (!error.empty())
            return;
        error = game.Start(description, livegametestsupport::SampleFolder(), 7, [this] { engine.Frame(); });
        if (!error.empty())
            return;
        Game::GameSession* session = game.GetSession();
        session->GetClock()->SetSpeed(0);
        error = StartWars(*session);
        if (!error.empty())
            return;
        hud = Game::Authoring::HudBuilder::Build();
        hud.Activate();
        engine.Frame();
        auto* window = dynamic_cast<Game::WarEffortWindow*>(Game::PanelManager::GetInstance()->GetWarEffortWindow());
        if (window == nullptr || window->panels == nullptr || window->panels->Count() == 0)
        {
            error = "no war-effort window";
            return;
        }
        window->Show();
        engine.Frame();
        overview = dynamic_cast<Game::WarOverviewPanel*>((*window->panels)[0]);
        if (overview == nullptr || overview->GetCardCount() != kWarOverviewBenchWars)
            error = "the overview shows " + std::to_string(overview != nullptr ? overview->GetCardCount() : -1) +
                    " cards, not " + std::to_string(kWarOverviewBenchWars);
        else
            for (Game::WarSideCard* card : overview->cards)
                if (!card->get_gameObject()->get_activeInHierarchy() || card->rows->Count() == 0)
                    error = "a card is hidden or has no action row";
    }
    ~WarOverviewBench()
    {
        hud.Destroy();
        game.Stop();
        Logger().set_logEnabled(true);
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
    }

    // The player's wars on ten nations, days played until every front fights; the player's army with
    // points for every row.
    std::string StartWars(Game::GameSession& session)
    {
        Game::Nation* player = session.GetPlayerNation();
        Game::WarManager* manager = session.GetWarManager();
        if (manager == nullptr)
            return "no war manager";
        for (Game::Nation* nation : session.GetWorldRegistry()->GetNations())
            if (nation != player && wars.size() < static_cast<size_t>(kWarOverviewBenchWars))
                if (Game::War* war = manager->StartWar(player, nation, false, true))
                {
                    war->CreateLink(0)->Start();
                    wars.push_back(war);
                }
        if (wars.size() != static_cast<size_t>(kWarOverviewBenchWars))
            return "only " + std::to_string(wars.size()) + " wars started";
        for (int32_t day = 0; day < kWarOverviewBenchDayBudget && !AllFighting(); ++day)
            game.PlayDays(1);
        if (!AllFighting())
            return "not every front fights";
        if (Game::ArmyModule* army = Game::ArmyModule::Of(player->GetKind24Module()))
            army->SetUnitCount(100);
        return "";
    }
    bool AllFighting() const
    {
        for (const Game::War* war : wars)
            if (war->GetLink() == nullptr || war->GetLink()->GetState() != Game::FrontState::Fighting)
                return false;
        return true;
    }

    static VantoEngine::Logger& Logger()
    {
        return *static_cast<VantoEngine::Logger*>(VantoEngine::Debug::get_logger());
    }
    bool Ready(benchmark::State& state) const
    {
        if (!error.empty())
            state.SkipWithError(error.c_str());
        return error.empty();
    }
    void EndFrame()
    {
        VantoEngine::Canvas::SendWillRenderCanvases();
        engine.Frame();
    }
    bool StillTen(benchmark::State& state) const
    {
        if (overview->GetCardCount() == kWarOverviewBenchWars)
            return true;
        state.SkipWithError("a card was lost");
        return false;
    }

    GameSessionBenchEngine engine{true};
    std::unique_ptr<InputManager> input;
    livegametestsupport::LiveGame game;
    Game::Authoring::HudObjects hud;
    std::vector<Game::War*> wars;
    Game::WarOverviewPanel* overview = nullptr;
    std::string error;
};

void BM_WarOverviewRefresh(benchmark::State& state)
{
    WarOverviewBench bench;
    if (!bench.Ready(state))
        return;
    for (auto _ : state)
    {
        bench.overview->Refresh();
        bench.EndFrame();
    }
    bench.StillTen(state);
}
BENCHMARK(BM_WarOverviewRefresh)->Unit(benchmark::kMicrosecond);

// Reference: the ten cards made again from their wars on every refresh.
void BM_WarOverviewRemadeCards(benchmark::State& state)
{
    WarOverviewBench bench;
    if (!bench.Ready(state))
        return;
    for (auto _ : state)
    {
        for (Game::War* war : bench.wars)
        {
            bench.overview->RemoveWarCard(war);
            bench.overview->AddWarCard(war);
        }
        bench.EndFrame();
    }
    bench.StillTen(state);
}
BENCHMARK(BM_WarOverviewRemadeCards)->Unit(benchmark::kMicrosecond);
} // namespace

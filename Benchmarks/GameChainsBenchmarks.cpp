// One played day of a generated world of N = 250 nations with 50 running wars, with 20 secession chains
// (active, each tracking provinces of the player, which the war source hears of) and 20 event chains
// whose chain step runs every day, beside the same day of the same world without chains: what the chains
// add to a day.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Benchmarks/GameSessionBenchEngine.h"
#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Data/WorldDescriptionWriter.h"
#include "Game/Data/WorldGenerator.h"
#include "Game/Diplomacy/Events/EventChainRegistry.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Wars/SecessionChain.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Logging/Logger.h"

namespace
{
constexpr int32_t kChainBenchNations = 250;
constexpr int32_t kChainBenchProvinces = 5;
constexpr int32_t kChainBenchWars = 50;
constexpr int32_t kChainBenchChains = 20;

// A direct chain event whose conditions never hold: it is tested every day and stays.
bool ChainBenchNever(Game::ScenarioEventDefinition*, Game::Nation*)
{
    return false;
}

// Where the line opening the object whose first field names it `name` starts, whatever the description's
// layout; npos when there is none.
size_t ObjectLineNamed(const std::string& description, const std::string& name)
{
    const size_t at = description.find("\"name\": \"" + name + "\",");
    if (at == std::string::npos)
        return std::string::npos;
    const size_t brace = description.rfind('{', at);
    if (brace == std::string::npos)
        return std::string::npos;
    const size_t lineEnd = description.rfind('\n', brace);
    return lineEnd == std::string::npos ? 0 : lineEnd + 1;
}

// The sample's description with `chains` secession chain prefabs more in its scenario and an event chain
// registry among its game objects, over a generated world.
std::string ChainBenchDescription(int32_t chains, std::string& error)
{
    std::string sample = livegametestsupport::SampleDescription();
    if (chains > 0)
    {
        std::string prefabs;
        std::string references;
        for (int32_t i = 0; i < chains; ++i)
        {
            const std::string name = "Bench Chain " + std::to_string(i);
            prefabs += "    {\"name\": \"" + name +
                       "\", \"components\": [{\"script\": \"Game.SecessionChain\", \"fields\": {\"key\": "
                       "\"bench.chain." +
                       std::to_string(i) + "\", \"mode\": 1, \"unrestChance\": 0, \"progressStep\": 0}}]},\n";
            references += std::string(i == 0 ? "" : ", ") + "{\"gameObject\": \"" + name + "\"}";
        }
        const std::string campaigns = "\"secessionChainPrefabs\": [";
        const size_t atCampaign = ObjectLineNamed(sample, "Coast Campaign");
        const size_t atCampaigns = sample.find(campaigns);
        const std::string objects = "\"gameObjects\": [";
        const size_t atObjects = sample.find(objects);
        if (atCampaign == std::string::npos || atCampaigns == std::string::npos || atObjects == std::string::npos)
        {
            error = "the sample's description changed: no place for the chains";
            return {};
        }
        std::vector<std::pair<size_t, std::string>> inserts = {
            {atObjects + objects.size(), "\n  {\"name\": \"Event Chains\", \"components\": [{\"script\": "
                                         "\"Game.EventChainRegistry\", \"fields\": {\"period\": 1, \"bonus\": 50}}]},"},
            {atCampaign, prefabs},
            {atCampaigns + campaigns.size(), references + ", "}};
        // From the back, so the earlier places stay where they were found.
        std::sort(inserts.begin(), inserts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [at, text] : inserts)
            sample.insert(at, text);
    }
    Game::WorldDescription world;
    std::string description;
    if (!Game::WorldGenerator::Generate(7, kChainBenchNations, kChainBenchProvinces, world))
        error = "the generator refuses the world";
    else if (!Game::WorldDescriptionWriter::Write(sample, world, description, error))
        description.clear();
    return description;
}

// Ten of the registry's chains running with random events, ten not begun with a direct event each.
bool ChainBenchFeedEvents(Game::GameSession& session)
{
    Game::EventChainRegistry* registry = Game::EventChainRegistry::GetInstance();
    Game::ScenarioEventManager* events = session.GetEventManager();
    if (registry == nullptr || events == nullptr)
        return false;
    for (int32_t i = 0; i < kChainBenchChains; ++i)
    {
        const std::string key = "bench.events." + std::to_string(i);
        const bool random = i % 2 == 0;
        Game::EventChainEntry* entry = Game::EventChainEntry::New(key.c_str(), random ? 1 : 0);
        entry->random = random;
        for (int32_t d = 0; d < (random ? 3 : 1); ++d)
        {
            Game::ScenarioEventDefinition* definition = Game::ScenarioEventDefinition::New();
            definition->eventKey = scriptrt::StringNew((key + "." + std::to_string(d)).c_str());
            definition->chainKey = entry->key;
            definition->repeatInterval = 30;
            if (!random)
                definition->conditionOverride = &ChainBenchNever;
            if (d == 0)
                entry->ownDefinition = definition;
            else
                entry->followUps->Add(definition);
        }
        registry->chains->Add(entry);
    }
    registry->SetUp(*events);
    return true;
}

void BM_GameChainsDay(benchmark::State& state)
{
    const int32_t chains = static_cast<int32_t>(state.range(0));
    std::string error;
    GameSessionBenchEngine engine;
    const std::string description = ChainBenchDescription(chains, error);
    auto* logger = static_cast<VantoEngine::Logger*>(VantoEngine::Debug::get_logger());
    logger->set_logEnabled(false);
    livegametestsupport::LiveGame game;
    if (error.empty())
        error = game.Start(description, livegametestsupport::SampleFolder(), 7, [&engine] { engine.Frame(); });
    Game::GameSession* session = error.empty() ? game.GetSession() : nullptr;
    // The sample's own chain besides the bench's.
    if (session != nullptr && static_cast<int32_t>(session->GetSecessionChains().size()) != chains + 1)
        error = "the scenario made " + std::to_string(session->GetSecessionChains().size()) + " chains";
    if (session != nullptr && chains > 0 && error.empty() && !ChainBenchFeedEvents(*session))
        error = "no event chain registry or event manager";
    if (!error.empty())
    {
        logger->set_logEnabled(true);
        state.SkipWithError(error.c_str());
        return;
    }
    Game::Nation* player = session->GetPlayerNation();
    for (Game::SecessionChain* chain : session->GetSecessionChains())
    {
        chain->SetActive(true);
        for (Game::Province* province : player->GetProvinces())
            chain->TrackProvince(province, false);
    }
    // The wars between computer nations, each front fighting from its second day.
    Game::WarManager* wars = session->GetWarManager();
    const Game::GameList<Game::Nation*>& nations = session->GetWorldRegistry()->GetNations();
    for (size_t i = 0; wars != nullptr && static_cast<int32_t>(wars->GetWars().size()) < kChainBenchWars &&
                       2 * i + 1 < nations.size();
         ++i)
    {
        Game::Nation* a = nations[2 * i];
        Game::Nation* b = nations[2 * i + 1];
        if (a == player || b == player || a->GetBloc() != nullptr || b->GetBloc() != nullptr)
            continue;
        if (Game::War* war = wars->StartWar(a, b, false, true))
        {
            war->CreateLink(0)->SetTransferDelay(1);
            war->GetLink()->Start();
        }
    }
    const int32_t savedMask = Game::DebugOptions::GetMask();
    Game::DebugOptions::SetMask(chains > 0 ? Game::DebugOptions::kChainEvents : 0);
    if (wars == nullptr || static_cast<int32_t>(wars->GetWars().size()) != kChainBenchWars)
        state.SkipWithError("not every war started");
    for (auto _ : state)
        game.PlayDays(1);
    Game::DebugOptions::SetMask(savedMask);
    state.counters["wars"] = static_cast<double>(wars != nullptr ? wars->GetWars().size() : 0);
    state.counters["chains"] = static_cast<double>(session->GetSecessionChains().size());
    // The chain step ran: the direct events still wait, the random ones were drawn on.
    if (const Game::ScenarioEventManager* events = session->GetEventManager())
        state.counters["direct_waiting"] = static_cast<double>(events->GetDirectChainEvents().size());
    if (chains > 0 && session->GetSecessionChains()[0]->GetTrackedProvinces().Count() == 0)
        state.SkipWithError("a chain tracks no province");
    game.Stop();
    logger->set_logEnabled(true);
}
BENCHMARK(BM_GameChainsDay)
    ->Arg(0)
    ->Arg(kChainBenchChains)
    ->ArgName("chains")
    ->Iterations(250)
    ->Unit(benchmark::kMicrosecond);
} // namespace

// Ten played years of a generated world of N = 50 nations (5 provinces each, seed 7) with a content pack
// built into the scene (applied at start-up: the event chains' step, the missions and the program task
// cycle switched on, five running programs drawing and completing tasks), beside the same world without
// it: what the pack adds to a day. The figures are days per second on both sides.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "Benchmarks/GameSessionBenchEngine.h"
#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Data/WorldDescriptionWriter.h"
#include "Game/Data/WorldGenerator.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Content/ContentPack.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramObjectiveManager.h"
#include "Game/Rules/Programs/ProgramRegistry.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Logging/Logger.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
constexpr int32_t kPackBenchNations = 50;
constexpr int32_t kPackBenchProvinces = 5;
constexpr int32_t kPackBenchPrograms = 5;
constexpr int32_t kPackBenchTasks = 4;
constexpr int32_t kPackBenchDays = 3650;

// A task that any nation may take and that completes once the player's kind-8 value reaches the
// threshold: the cheap and the dear ones complete at different times.
std::string PackBenchTask(const std::string& id, int32_t threshold)
{
    return "{\"identifier\": \"" + id +
           "\", \"progressReward\": 5, \"progressPenalty\": 5, "
           "\"startConditions\": [{\"moduleKind\": 8, \"memberName\": \"Value\", \"comparison\": 3, \"threshold\": "
           "-1.0}], \"completionConditions\": [{\"moduleKind\": 8, \"memberName\": \"Value\", \"comparison\": 3, "
           "\"threshold\": " +
           std::to_string(threshold) + ".0}]}";
}

// The sample's description, over a generated world, with (when `withPack`) a content object in the scene
// whose built-in manifest makes the pack's singleton.
std::string PackBenchDescription(bool withPack, std::string& error)
{
    std::string sample = livegametestsupport::SampleDescription();
    if (withPack)
    {
        std::string programs;
        for (int32_t p = 0; p < kPackBenchPrograms; ++p)
        {
            const std::string key = "bench.program." + std::to_string(p);
            std::string tasks;
            for (int32_t t = 0; t < kPackBenchTasks; ++t)
                tasks += std::string(t == 0 ? "" : ", ") + PackBenchTask(key + ".task." + std::to_string(t), 100 * t);
            programs += std::string(p == 0 ? "" : ", ") + "{\"name\": \"" + key + "\", \"key\": \"" + key +
                        "\", \"intervalAfterSuccess\": 20, \"intervalAfterFailure\": 40, \"objectiveStages\": "
                        "[{\"objectives\": [" +
                        tasks + "]}]}";
        }
        const std::string prefab = "{\"name\": \"Bench Content Pack\", \"components\": [{\"script\": "
                                   "\"Game.ContentPack\", \"fields\": {\"programs\": [" +
                                   programs + "]}}]},\n";
        const std::string content =
            "{\"name\": \"Bench Content\", \"components\": [{\"script\": \"Game.ContentManifest\", \"fields\": "
            "{\"prefabs\": [{\"gameObject\": \"Bench Content Pack\"}]}}, {\"script\": \"Game.DebugOptions\", "
            "\"fields\": {\"contentBuiltIn\": true, \"manifest\": {\"gameObject\": \"Bench Content\", \"component\": "
            "\"Game.ContentManifest\"}}}]},\n";
        const size_t campaign = sample.find("\"name\": \"Coast Campaign\"");
        const size_t session = sample.find("\"name\": \"Session\"");
        const size_t atPrefab = campaign == std::string::npos ? campaign : sample.rfind('{', campaign);
        const size_t atScene = session == std::string::npos ? session : sample.rfind('{', session);
        if (atPrefab == std::string::npos || atScene == std::string::npos)
        {
            error = "the sample's description changed: no place for the content pack";
            return {};
        }
        // From the back, so the earlier place stays where it was found.
        sample.insert(std::max(atPrefab, atScene), atPrefab > atScene ? prefab : content);
        sample.insert(std::min(atPrefab, atScene), atPrefab > atScene ? content : prefab);
    }
    Game::WorldDescription world;
    std::string description;
    if (!Game::WorldGenerator::Generate(7, kPackBenchNations, kPackBenchProvinces, world))
        error = "the generator refuses the world";
    else if (!Game::WorldDescriptionWriter::Write(sample, world, description, error))
        description.clear();
    return description;
}

void BM_GameContentPackDays(benchmark::State& state)
{
    const bool withPack = state.range(0) != 0;
    std::string error;
    GameSessionBenchEngine engine;
    const std::string description = PackBenchDescription(withPack, error);
    auto* logger = static_cast<VantoEngine::Logger*>(VantoEngine::Debug::get_logger());
    logger->set_logEnabled(false);
    const int32_t savedMask = Game::DebugOptions::GetMask();
    Game::DebugOptions::SetMask(0);
    livegametestsupport::LiveGame game;
    if (error.empty())
        error = game.Start(description, livegametestsupport::SampleFolder(), 7, [&engine] { engine.Frame(); });
    if (error.empty() && withPack && Game::ContentPack::GetInstance() == nullptr)
        error = "the content pack was not applied";
    Game::ProgramRegistry* registry = Game::ProgramRegistry::GetCurrent();
    for (int32_t p = 0; error.empty() && withPack && p < kPackBenchPrograms; ++p)
        if (registry == nullptr ||
            !registry->StartProgram(scriptrt::StringNew(("bench.program." + std::to_string(p)).c_str())))
            error = "a program of the pack does not start";
    if (!error.empty())
    {
        Game::DebugOptions::SetMask(savedMask);
        logger->set_logEnabled(true);
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state)
        game.PlayDays(kPackBenchDays);
    state.counters["days_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kPackBenchDays, benchmark::Counter::kIsRate);
    // The cycle ran: programs wait for or work on a task.
    if (const Game::ProgramObjectiveManager* tasks = Game::ProgramObjectiveManager::GetCurrent(); withPack)
        state.counters["waiting"] = static_cast<double>(tasks != nullptr ? tasks->GetWaiting().size() : 0);
    game.Stop();
    Game::DebugOptions::SetMask(savedMask);
    logger->set_logEnabled(true);
}
BENCHMARK(BM_GameContentPackDays)->Arg(0)->Arg(1)->ArgName("pack")->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

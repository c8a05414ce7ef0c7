// Ten played years of a generated world of N = 50 nations (5 provinces each, seed 7) with a content pack
// built into the scene (applied at start-up: the event chains' step, the missions and the program task
// cycle switched on, five running programs drawing and completing tasks), beside the same world without
// it: what the pack adds to a day. The figures are days per second on both sides.

#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/GameSessionBenchEngine.h"
#include "Game/Data/ContentPacks/SampleContentPack.h"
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

// The sample's description, with the built-in pack when asked, over a generated world.
std::string PackBenchDescription(bool withPack, std::string& error)
{
    std::string sample = livegametestsupport::SampleDescription();
    if (withPack)
        sample = samplecontentpack::WithContentPack(sample, kPackBenchPrograms, kPackBenchTasks, error);
    Game::WorldDescription world;
    std::string description;
    if (!error.empty())
        return {};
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
            !registry->StartProgram(scriptrt::StringNew(samplecontentpack::ProgramKey(p).c_str())))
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

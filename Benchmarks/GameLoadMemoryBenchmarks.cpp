// What a load keeps: the sample played a month, saved, and loaded back a thousand times through the save
// manager's whole road (the scenario set up again, the file applied over it, its play started), a frame
// after each as the player gives one. Resident memory after the first load and after the last, and the
// growth per load; the managed heap's size after a full collection, after the first load and the last.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "Benchmarks/GameSessionBenchEngine.h"
#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Data/Saves/SaveGameFile.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Session/GameSession.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Logging/Logger.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
double LoadMemoryResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    size_t resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

void BM_GameLoadBytesRepeatedly(benchmark::State& state)
{
    GameSessionBenchEngine engine;
    auto* logger = static_cast<VantoEngine::Logger*>(VantoEngine::Debug::get_logger());
    logger->set_logEnabled(false);
    livegametestsupport::LiveGame game;
    std::string error = game.Start(livegametestsupport::SampleDescription(), livegametestsupport::SampleFolder(), 7,
                                   [&engine] { engine.Frame(); });
    std::vector<uint8_t> bytes;
    if (error.empty())
    {
        game.PlayDays(30);
        Game::BinaryWriter writer;
        if (Game::SaveGameFile::Write(*game.GetSession(), Game::SaveDateTime::Now(), writer, error))
            bytes.assign(writer.Bytes().begin(), writer.Bytes().end());
    }
    if (!error.empty() || bytes.empty())
    {
        logger->set_logEnabled(true);
        state.SkipWithError(error.empty() ? "the game saved nothing" : error.c_str());
        return;
    }
    Game::SaveGameManager* saves = game.GetSession()->GetSaveGames();
    const int64_t loads = state.range(0);
    double first = 0.0;
    double last = 0.0;
    // The managed heap after a full collection: what the loads keep reachable, apart from native memory.
    const auto managedHeap = []
    {
        scriptrt::CollectFull();
        return static_cast<double>(scriptrt::GetHeapSize());
    };
    double firstHeap = 0.0;
    double lastHeap = 0.0;
    for (auto _ : state)
    {
        for (int64_t load = 0; load < loads; ++load)
        {
            const Game::SaveResult loaded = saves->LoadBytes(bytes, "bench");
            if (!loaded.ok)
            {
                state.SkipWithError(loaded.message.c_str());
                break;
            }
            engine.Frame();
            if (load == 0 && first == 0.0)
            {
                first = LoadMemoryResidentBytes();
                firstHeap = managedHeap();
            }
        }
        last = LoadMemoryResidentBytes();
        lastHeap = managedHeap();
    }
    logger->set_logEnabled(true);
    state.counters["rss_first_load"] = first;
    state.counters["rss_last_load"] = last;
    state.counters["heap_first_load"] = firstHeap;
    state.counters["heap_last_load"] = lastHeap;
    state.counters["kept_per_load"] = (last - first) / static_cast<double>(loads * state.iterations());
    state.SetItemsProcessed(loads * state.iterations());
}
BENCHMARK(BM_GameLoadBytesRepeatedly)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
} // namespace

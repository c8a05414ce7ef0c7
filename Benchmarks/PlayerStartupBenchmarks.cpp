#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Shaders/Material.h"
#include "Testing/TemporaryFolder.h"

// Start-up is once per process: the player program is started on a folder the data tool wrote (the sample,
// and the game world with its assembly) for every iteration and reports how long after entering main its
// first frame was presented, and when each start-up stage ended; the time from exec to main is not counted.
// No other engine is at hand to run beside it, so there is no reference.
namespace
{
// Runs the program with stdout in `outPath`; the exit code, or -1.
int Run(const char* const* argv, const std::string& outPath)
{
    const pid_t child = fork();
    if (child == 0)
    {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = open("/dev/null", O_WRONLY);
        if (out < 0 || null < 0 || dup2(out, 1) < 0 || dup2(null, 2) < 0)
            _exit(126);
        execv(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The stage figures of the player's first-frame report, in milliseconds since main.
struct FirstFrameReport
{
    double firstFrame, engine, graphics, firstScene;
};

bool ReadFirstFrameReport(const std::string& text, FirstFrameReport& report)
{
    const char* const marker = "vanto: first frame done ";
    const size_t at = text.find(marker);
    return at != std::string::npos &&
           std::sscanf(text.c_str() + at + std::strlen(marker),
                       "%lf ms after start (engine %lf, graphics %lf, first scene %lf ms)", &report.firstFrame,
                       &report.engine, &report.graphics, &report.firstScene) == 4;
}

// Args: the bundle's description and the folder of its game assembly (empty: none). The first run, not
// timed, leaves the driver's shader cache warm for the timed ones.
void StartupToFirstFrame(benchmark::State& state, const char* description, const char* assemblyDir)
{
    TemporaryFolder folder;
    if (!folder.Create("startupbench"))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string bundle = folder.GetPath() + "/bundle";
    const std::string out = folder.GetPath() + "/out";
    std::vector<const char*> writeArgs = {VANTO_DATA_PROGRAM};
    if (assemblyDir[0] != '\0')
        writeArgs.insert(writeArgs.end(), {"--assembly-dir", assemblyDir});
    writeArgs.insert(writeArgs.end(), {description, bundle.c_str(), nullptr});
    if (Run(writeArgs.data(), out) != 0)
    {
        state.SkipWithError("the data tool failed");
        return;
    }
    const char* const playArgs[] = {VANTO_PLAYER_PROGRAM, bundle.c_str(), "--frames", "1", nullptr};
    FirstFrameReport report{};
    if (Run(playArgs, out) != 0 || !ReadFirstFrameReport(ReadFile(out), report))
    {
        state.SkipWithError("the player failed or reported no first frame");
        return;
    }
    FirstFrameReport sum{};
    for (auto _ : state)
    {
        if (Run(playArgs, out) != 0 || !ReadFirstFrameReport(ReadFile(out), report))
        {
            state.SkipWithError("the player failed or reported no first frame");
            return;
        }
        state.SetIterationTime(report.firstFrame / 1000.0);
        sum.engine += report.engine;
        sum.graphics += report.graphics - report.engine;
        sum.firstScene += report.firstScene - report.graphics;
        sum.firstFrame += report.firstFrame - report.firstScene;
    }
    // Each stage's own milliseconds, averaged over the runs.
    const auto average = [](double total) { return benchmark::Counter(total, benchmark::Counter::kAvgIterations); };
    state.counters["engine_ms"] = average(sum.engine);
    state.counters["graphics_ms"] = average(sum.graphics);
    state.counters["first_scene_ms"] = average(sum.firstScene);
    state.counters["to_first_frame_ms"] = average(sum.firstFrame);
}
BENCHMARK_CAPTURE(StartupToFirstFrame, sample, VANTO_SAMPLE_DESCRIPTION, "")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5);
BENCHMARK_CAPTURE(StartupToFirstFrame, game_world, VANTO_GAME_WORLD_DESCRIPTION, VANTO_GAME_ASSEMBLY_DIR)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(5);

// One frame of an engine started without data: the core slots are registered, no manager is loaded
// and no scene exists, so every filled slot finds nothing to do. The cost of the loop itself.
void EmptyPlayerLoopPass(benchmark::State& state)
{
    const PlayerLoopSlots saved = GetPlayerLoopSlots();
    EngineCoreInitialize();
    InitializeEngine();
    for (auto _ : state)
        PlayerLoop();
    CleanupEngine();
    GetPlayerLoopSlots() = saved;
}
BENCHMARK(EmptyPlayerLoopPass)->Unit(benchmark::kMicrosecond);

// The same with materials in the object registry: a frame with nothing to do costs the same however many
// objects are loaded (the shader fix-ups walked every material of the registry in each one).
void EmptyPlayerLoopPassWithMaterials(benchmark::State& state)
{
    const PlayerLoopSlots saved = GetPlayerLoopSlots();
    EngineCoreInitialize();
    InitializeEngine();
    std::vector<Material*> materials;
    for (int64_t i = 0; i < state.range(0); ++i)
        materials.push_back(Material::CreateMaterial(nullptr, 0));
    for (auto _ : state)
        PlayerLoop();
    for (Material* material : materials)
        DestroyAndFreeObject(material);
    CleanupEngine();
    GetPlayerLoopSlots() = saved;
}
BENCHMARK(EmptyPlayerLoopPassWithMaterials)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Every slot empty: the walk over the table alone.
void BarePlayerLoopPass(benchmark::State& state)
{
    const PlayerLoopSlots saved = GetPlayerLoopSlots();
    GetPlayerLoopSlots() = PlayerLoopSlots{};
    for (auto _ : state)
        PlayerLoop();
    GetPlayerLoopSlots() = saved;
}
BENCHMARK(BarePlayerLoopPass)->Unit(benchmark::kMicrosecond);
} // namespace

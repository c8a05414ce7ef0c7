#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Testing/TemporaryFolder.h"

// Start-up is once per process: the player program is started on the data tool's sample folder for
// every iteration and reports how long after entering main its first frame finished; the time from
// exec to main is not counted. No other engine is at hand to run beside it, so there is no reference.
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

void StartupToFirstFrame(benchmark::State& state)
{
    TemporaryFolder folder;
    if (!folder.Create("startupbench"))
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string bundle = folder.GetPath() + "/bundle";
    const std::string out = folder.GetPath() + "/out";
    const char* const writeArgs[] = {VANTO_DATA_PROGRAM, VANTO_SAMPLE_DESCRIPTION, bundle.c_str(), nullptr};
    if (Run(writeArgs, out) != 0)
    {
        state.SkipWithError("the data tool failed");
        return;
    }
    const char* const playArgs[] = {VANTO_PLAYER_PROGRAM, bundle.c_str(), "--frames", "1", nullptr};
    const std::string marker = "vanto: first frame done ";
    for (auto _ : state)
    {
        if (Run(playArgs, out) != 0)
        {
            state.SkipWithError("the player failed");
            return;
        }
        const std::string text = ReadFile(out);
        const size_t at = text.find(marker);
        if (at == std::string::npos)
        {
            state.SkipWithError("the player reported no first frame");
            return;
        }
        const double milliseconds = std::strtod(text.c_str() + at + marker.size(), nullptr);
        state.SetIterationTime(milliseconds / 1000.0);
    }
}
BENCHMARK(StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(5);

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

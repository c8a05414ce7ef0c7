// A headless frame of the sample bundle (Tools/DataTool/SampleBundle.json: a lit ground and tower under a GUI
// badge) in the player, at 160 × 120 and at 1024 × 768: the difference is what the extra fill costs on llvmpipe.
// A frame is one pass of the player's run loop and a glFinish, so the rasterising counts too. Start-up is once
// per process, so each run starts the player in a child process of its own, which plays the frames and reports
// each frame's time, then the draws and GL calls of one more frame counted by the GL call counter (whose error
// checks would slow the timed frames). There is no outside implementation to run beside it: the figures asked
// for are the ratio between the sizes and the calls per frame.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/SampleScenePlay.h"
#include "Testing/TemporaryFolder.h"

namespace
{
constexpr int kWarmUpFrames = 10;
constexpr int kTimedFrames = 200;

// What a child reports: each timed frame's seconds, then the counted frame's draws and GL calls.
struct SampleSceneReport
{
    double seconds[kTimedFrames];
    int draws;
    int calls;
};

// The player's headless start on the bundle at the size, as its program does, then the frames; in the child.
bool PlaySampleScene(const std::string& bundle, int width, int height, SampleSceneReport& report)
{
    SampleScenePlay play;
    if (!play.Start(bundle, width, height, kWarmUpFrames))
        return false;
    const GLESEntryPoints& gl = GetProcessGLESEntryPoints();
    // A pass of the run loop may run no frame; only passes that ran one are timed.
    for (int frame = 0; frame < kTimedFrames;)
    {
        const auto start = std::chrono::steady_clock::now();
        const bool ran = play.Step();
        gl.glFinish();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (ran)
            report.seconds[frame++] = elapsed.count();
    }
    {
        GLESCallCounter counter(play.Device().GetApi());
        if (!play.RunFrame())
            return false;
        report.draws = counter.DrawCalls();
        report.calls = counter.Total();
    }
    play.Stop();
    return true;
}

// Runs the player in a child and reads its report; false when it failed.
bool RunSampleSceneChild(const std::string& bundle, int width, int height, SampleSceneReport& report)
{
    int channel[2];
    if (pipe(channel) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0)
            _exit(126);
        SampleSceneReport played{};
        const bool ok = PlaySampleScene(bundle, width, height, played);
        const bool written = ok && write(channel[1], &played, sizeof played) == static_cast<ssize_t>(sizeof played);
        // The parent has what it needs; the engine's shutdown is not measured.
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    size_t received = 0;
    auto* bytes = reinterpret_cast<char*>(&report);
    while (child > 0 && received < sizeof report)
    {
        const ssize_t got = read(channel[0], bytes + received, sizeof report - received);
        if (got <= 0)
            break;
        received += static_cast<size_t>(got);
    }
    close(channel[0]);
    int status = 0;
    const bool exited = child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status);
    return exited && WEXITSTATUS(status) == 0 && received == sizeof report;
}

// The bundle, written once by the data tool; its folder goes when the program ends.
const std::string* SampleBundle()
{
    static TemporaryFolder s_Folder;
    static const std::string s_Bundle = []
    {
        if (!s_Folder.Create("samplescenebench"))
            return std::string();
        const std::string bundle = s_Folder.GetPath() + "/bundle";
        const std::string command =
            std::string(VANTO_DATA_PROGRAM) + " '" + VANTO_SAMPLE_DESCRIPTION + "' '" + bundle + "' > /dev/null 2>&1";
        return std::system(command.c_str()) == 0 ? bundle : std::string();
    }();
    return s_Bundle.empty() ? nullptr : &s_Bundle;
}

// Args: width, height. Each iteration is one frame the child timed.
void BM_SampleSceneFrame(benchmark::State& state)
{
    const std::string* bundle = SampleBundle();
    if (bundle == nullptr)
    {
        state.SkipWithError("the data tool could not write the sample bundle");
        return;
    }
    SampleSceneReport report{};
    if (!RunSampleSceneChild(*bundle, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), report))
    {
        state.SkipWithError("the player did not run the sample scene");
        return;
    }
    int frame = 0;
    for (auto _ : state)
        state.SetIterationTime(report.seconds[frame++ % kTimedFrames]);
    state.counters["draws"] = report.draws;
    state.counters["gl_calls"] = report.calls;
}
BENCHMARK(BM_SampleSceneFrame)
    ->Args({160, 120})
    ->Args({1024, 768})
    ->Iterations(kTimedFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
} // namespace

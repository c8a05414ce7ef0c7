// A headless frame of the sample bundle (Tools/DataTool/SampleBundle.json: a lit ground and tower under a GUI
// badge) in the player, at 160 × 120 and at 1024 × 768: the difference is what the extra fill costs on llvmpipe.
// A frame is one pass of the player's run loop and a glFinish, so the rasterising counts too. Start-up is once
// per process, so each run starts the player in a child process of its own, which plays the frames and reports
// each frame's time, then the draws and GL calls of one more frame counted by the GL call counter (whose error
// checks would slow the timed frames). There is no outside implementation to run beside it: the figures asked
// for are the ratio between the sizes and the calls per frame. A last case runs 20,000 frames back to back and
// prints the resident memory every 1,000.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

// The frames the benchmark times, then the counted one; in the child.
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

// Runs `play` in a child and reads the report it fills; false when it failed.
template <typename Report, typename Play> bool RunSampleSceneChild(Play play, Report& report)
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
        Report played{};
        const bool ok = play(played);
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

// The resident memory of this process, from the kernel's own count; 0 when it cannot be read.
long SampleSceneResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long kilobytes = 0;
    while (status >> key)
        if (key == "VmRSS:" && status >> kilobytes)
            return kilobytes;
    return 0;
}

// Headless frames back to back, as `vanto --frames` runs them: the resident memory after every
// kRssInterval frames.
constexpr int kRssFrames = 20000;
constexpr int kRssInterval = 1000;
struct SampleSceneRssReport
{
    long kilobytes[kRssFrames / kRssInterval];
};

bool PlaySampleSceneForRss(const std::string& bundle, int width, int height, SampleSceneRssReport& report)
{
    SampleScenePlay play;
    play.Launch(bundle, width, height);
    for (long& kilobytes : report.kilobytes)
    {
        for (int frame = 0; frame < kRssInterval; ++frame)
            if (!play.RunFrame())
                return false;
        kilobytes = SampleSceneResidentKilobytes();
    }
    play.Stop();
    return true;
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

// The bundle, or null with the benchmark skipped.
const std::string* SampleBundleOrSkip(benchmark::State& state)
{
    const std::string* bundle = SampleBundle();
    if (bundle == nullptr)
        state.SkipWithError("the data tool could not write the sample bundle");
    return bundle;
}

// Args: width, height. Each iteration is one frame the child timed.
void BM_SampleSceneFrame(benchmark::State& state)
{
    const std::string* bundle = SampleBundleOrSkip(state);
    if (bundle == nullptr)
        return;
    SampleSceneReport report{};
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    if (!RunSampleSceneChild([&](SampleSceneReport& played) { return PlaySampleScene(*bundle, width, height, played); },
                             report))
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

// Resident memory over 20,000 headless frames at 1024 × 768, printed every 1,000 frames: it stays flat once
// the first frames made what they keep (the frames in flight are bounded as a swap chain bounds them). One
// iteration is the whole run; the counters are the first and last figures and the growth per frame between.
void BM_SampleSceneResidentMemory(benchmark::State& state)
{
    const std::string* bundle = SampleBundleOrSkip(state);
    if (bundle == nullptr)
        return;
    SampleSceneRssReport report{};
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        if (!RunSampleSceneChild([&](SampleSceneRssReport& played)
                                 { return PlaySampleSceneForRss(*bundle, 1024, 768, played); },
                                 report))
        {
            state.SkipWithError("the player did not run the sample scene");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    constexpr int kCount = kRssFrames / kRssInterval;
    for (int i = 0; i < kCount; ++i)
        std::printf("sample scene, %5d frames: %ld KB resident\n", (i + 1) * kRssInterval, report.kilobytes[i]);
    state.counters["rss_first_kb"] = static_cast<double>(report.kilobytes[0]);
    state.counters["rss_last_kb"] = static_cast<double>(report.kilobytes[kCount - 1]);
    state.counters["growth_bytes_per_frame"] =
        1024.0 * static_cast<double>(report.kilobytes[kCount - 1] - report.kilobytes[0]) / (kRssFrames - kRssInterval);
}
BENCHMARK(BM_SampleSceneResidentMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
} // namespace

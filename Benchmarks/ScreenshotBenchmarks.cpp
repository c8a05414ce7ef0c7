// Headless frames of a cleared 1024×768 back buffer, without and with a screenshot served in the frame
// (the read-back on the main thread, the PNG encoding and the file on the writer, waited for so that each
// frame pays for its own file). The ratio of the two is the cost of a capture.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "Benchmarks/GLESBenchDevice.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Player/Screenshot.h"

namespace
{
constexpr int kScreenshotBenchWidth = 1024;
constexpr int kScreenshotBenchHeight = 768;

struct ScreenshotBench
{
    // Declared first, so it is destroyed last, after the destructor body has taken down the device
    // that uses it.
    std::unique_ptr<osshim::GLContext> context;
    GfxDeviceGLES* device = nullptr;
    ShellScreenManager screen;

    bool Start()
    {
        context = glesbench::CreateSoftwareContext(3);
        if (context == nullptr || !osshim::GLContext::SetCurrent(context.get()))
            return false;
        device = static_cast<GfxDeviceGLES*>(glesbench::CreateDevice(context.get()));
        if (device == nullptr)
            return false;
        glesbench::SetupScreenBackBuffer(*device, *context, kScreenshotBenchWidth, kScreenshotBenchHeight);
        screen.SetScreenSize(kScreenshotBenchWidth, kScreenshotBenchHeight);
        // Registers a pointer to a member, so the bench must stay where it is and the destructor
        // has to clear the pointer.
        SetScreenManager(&screen);
        return true;
    }

    void ClearedFrame(float shade)
    {
        const ColorRGBAf color(shade, 0.5f, 0.25f, 1.0f);
        device->BeginFrame();
        device->Clear(1 | 2, &color, 1.0f, 0);
    }

    void EndFrame()
    {
        device->EndFrame();
        device->Finish();
    }

    // Also runs after a Start that failed part-way, hence the null test on device. The device goes
    // while its context is still current; the context itself is released after this body by its
    // unique_ptr.
    ~ScreenshotBench()
    {
        SetScreenManager(nullptr);
        if (device != nullptr)
            DestroyGfxDevice();
        osshim::GLContext::SetCurrent(nullptr);
    }
};

void BM_ClearedFrame(benchmark::State& state)
{
    ScreenshotBench bench;
    if (!bench.Start())
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    float shade = 0.0f;
    for (auto _ : state)
    {
        bench.ClearedFrame(shade);
        bench.EndFrame();
        // Shade climbs by 0.01 and returns to 0 past 0.9, so neighbouring frames differ in colour.
        shade = shade > 0.9f ? 0.0f : shade + 0.01f;
    }
    // A rate counter is divided by the elapsed time: 500 frames in 2 seconds show as 250.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClearedFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ClearedFrameWithCapture(benchmark::State& state)
{
    ScreenshotBench bench;
    if (!bench.Start())
    {
        state.SkipWithError("no OpenGL ES device");
        return;
    }
    const std::string path =
        std::string(std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp") + "/vanto-bench-screenshot.png";
    float shade = 0.0f;
    for (auto _ : state)
    {
        bench.ClearedFrame(shade);
        // The request and the update that serves it sit between the clear and EndFrame, so the
        // read-back finds the cleared image of this frame. The writer is waited for before the
        // next request reuses the same path.
        RequestScreenshot(path.c_str(), 1);
        UpdateCaptureScreenshot();
        bench.EndFrame();
        WaitForScreenshotWriter();
        shade = shade > 0.9f ? 0.0f : shade + 0.01f;
    }
    std::remove(path.c_str());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ClearedFrameWithCapture)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

// vanto-sample-frame-probe BUNDLE FRAMES: plays the bundle headless in the player's own shell at 160 × 120 and
// prints what its frames asked of GL, counted from the device's start: the GL calls, the draws, and how often the
// stencil test was switched on ("stencil-enables N"). The player program counts nothing; tests that check a frame's
// GL work run this instead. Exit code 0 when every frame ran.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Testing/GLES/GLESCallCounter.h"
#include "Testing/SampleScenePlay.h"

namespace
{
RealGfxDeviceFactory s_ProbedGLESFactory = nullptr;
std::unique_ptr<GLESCallCounter> s_ProbeCounter;

// The player's own GLES factory, with the counter put on the device it makes, before its first call.
GfxDevice* MakeProbedGLESDevice(GfxDeviceRenderer kind)
{
    GfxDevice* device = s_ProbedGLESFactory(kind);
    if (device != nullptr)
    {
        s_ProbeCounter = std::make_unique<GLESCallCounter>(static_cast<GfxDeviceGLES*>(device)->GetApi());
        s_ProbeCounter->SetLogging(true);
    }
    return device;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: vanto-sample-frame-probe BUNDLE FRAMES\n");
        return 2;
    }
    const int frames = std::atoi(argv[2]);
    SampleScenePlay play;
    play.Launch(argv[1], 160, 120);
    s_ProbedGLESFactory = SetGLESDeviceFactory(&MakeProbedGLESDevice);
    for (int frame = 0; frame < frames; ++frame)
    {
        if (!play.RunFrame() || s_ProbeCounter == nullptr)
        {
            std::fprintf(stderr, "frame %d did not run on a GLES device\n", frame);
            return 1;
        }
    }
    int stencilEnables = 0;
    const std::string enable = "glEnable(" + std::to_string(GL_STENCIL_TEST) + ")";
    for (const std::string& call : s_ProbeCounter->Log())
        stencilEnables += call == enable ? 1 : 0;
    std::printf("calls %d\ndraws %d\nstencil-enables %d\n", s_ProbeCounter->Total(), s_ProbeCounter->DrawCalls(),
                stencilEnables);
    // The counter puts the device's table back: before the device goes.
    s_ProbeCounter.reset();
    play.Stop();
    return 0;
}

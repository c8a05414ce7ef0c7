/*
 * Drives the player's shell inside the calling process. Launch prepares the environment, screen
 * and callbacks and then hands the bundle to the headless front end; Step and RunFrame turn its
 * loop, judging progress by the controller's frame count. Stop ends the play and also runs from
 * the destructor.
 */
#include "Testing/SampleScenePlay.h"

#include "Classes/EngineBridge.h"
#include "Classes/HeadlessFrontEnd.h"
#include "Classes/MainThreadQueue.h"
#include "Classes/ShellEnvironment.h"
#include "Classes/VantoAppController.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/CameraClearRender.h"
#include "Runtime/Player/EngineEntryPoints.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Shims/OS/Views.h"

namespace
{
// A pass of the run loop may run no frame (the start's own passes); this many without one is a stuck start.
constexpr int kSampleScenePassesPerFrame = 100000;
} // namespace

// Order matters: headless holds on to what is declared above it, so it is built last and destroyed
// first.
struct SampleScenePlay::Shell
{
    MainThreadQueue mainQueue;
    VantoAppController controller{GetEngineEntryBridge(), mainQueue};
    HeadlessFrontEnd headless{controller, mainQueue};
    bool running = true;
};

SampleScenePlay::SampleScenePlay() = default;

SampleScenePlay::~SampleScenePlay()
{
    Stop();
}

void SampleScenePlay::Launch(const std::string& bundle, int width, int height)
{
    InitShellEnvironment();
    char program[] = "vanto";
    char* argv[] = {program, nullptr};
    InitPlatformRuntime(1, argv);
    RegisterGfxDeviceGLES();
    InstallCameraClearRender();
    osshim::Screen screen = osshim::GetMainScreen();
    screen.bounds = {0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    screen.scale = 1.0;
    osshim::SetMainScreen(screen);
    m_Shell = std::make_unique<Shell>();
    // Routed before the launch below, so engine callbacks have a controller to reach from the
    // start.
    RouteEngineCallbacks(&m_Shell->controller);
    m_Shell->headless.Launch(bundle);
}

bool SampleScenePlay::Start(const std::string& bundle, int width, int height, int frames)
{
    Launch(bundle, width, height);
    for (int frame = 0; frame < frames; ++frame)
        if (!RunFrame())
            return false;
    return true;
}

bool SampleScenePlay::Step()
{
    // A pass returns no verdict of its own, so a frame is detected by the count growing, say from
    // 4 to 5.
    const long before = m_Shell->controller.GetFramesRun();
    m_Shell->headless.Step();
    return m_Shell->controller.GetFramesRun() > before;
}

bool SampleScenePlay::RunFrame()
{
    for (int pass = 0; pass < kSampleScenePassesPerFrame; ++pass)
        if (Step())
            return true;
    return false;
}

GfxDeviceGLES& SampleScenePlay::Device() const
{
    return static_cast<GfxDeviceGLES&>(GetGfxDevice());
}

void SampleScenePlay::Stop()
{
    // Makes a second call harmless, such as the destructor's after an explicit Stop, and covers a
    // play never launched.
    if (m_Shell == nullptr || !m_Shell->running)
        return;
    m_Shell->running = false;
    m_Shell->controller.WillTerminate();
    // Unrouted while the controller still exists, since m_Shell outlives this call.
    RouteEngineCallbacks(nullptr);
}

// vanto: starts the engine on a bundle folder, runs frames without a window and shuts down.
//   vanto [BUNDLE_FOLDER] [--frames N]
// Without a folder the executable's own folder is the bundle (its data in "Data" beside it).
// N frames are run (0, the default: until the game asks to quit or the process is interrupted).
// Nothing is drawn yet: the graphics device is the null device.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/Analytics/CommandLine.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Platform/ApplicationFolders.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
std::atomic<bool> s_Interrupted{false};

void OnInterrupt(int)
{
    s_Interrupted.store(true, std::memory_order_relaxed);
}

void PrintUsage()
{
    std::fprintf(stderr, "usage: vanto [BUNDLE_FOLDER] [--frames N]\n");
}

// A failed start ends the process at once: the engine is half built and is not torn down.
[[noreturn]] void QuitAfterFailedStart(const char* step)
{
    std::fprintf(stderr, "vanto: %s failed; quitting.\n", step);
    std::fflush(nullptr);
    std::_Exit(1);
}

bool QuitRequested()
{
    const InputManager* input = GetInputManagerPtr();
    return s_Interrupted.load(std::memory_order_relaxed) || (input != nullptr && input->GetQuitRequested());
}
} // namespace

int main(int argc, char** argv)
{
    const auto started = std::chrono::steady_clock::now();
    const char* bundle = nullptr;
    long frames = 0;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
        {
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || frames < 0)
            {
                PrintUsage();
                return 2;
            }
        }
        else if (argv[i][0] != '-' && bundle == nullptr)
            bundle = argv[i];
        else
        {
            PrintUsage();
            return 2;
        }
    }

    std::signal(SIGINT, &OnInterrupt);
    std::signal(SIGTERM, &OnInterrupt);

    ParseCommandLine(argc, argv);
    EngineCoreInitialize();
    const EngineString bundlePath = bundle != nullptr ? EngineString(bundle) : GetApplicationContentsPath();
    if (!PlayerInitEngineNoGraphics(AppendPathName(bundlePath, "Data"), bundlePath))
        QuitAfterFailedStart("PlayerInitEngineNoGraphics");
    if (!CreateGfxDevice())
        QuitAfterFailedStart("Creating the graphics device");
    if (!PlayerInitEngineGraphics())
        QuitAfterFailedStart("PlayerInitEngineGraphics");
    static_cast<void>(LoadFirstScene(false));
    if (VantoScene* scene = GetRuntimeSceneManager().GetActiveScene())
        std::printf("vanto: loaded %s with %zu root game objects\n", scene->GetPath(), scene->GetRootCount());

    long ran = 0;
    while ((frames == 0 || ran < frames) && !QuitRequested())
    {
        SetRenderingEnabled(true);
        PlayerLoop();
        if (++ran == 1)
        {
            const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - started;
            std::printf("vanto: first frame done %.3f ms after start\n", elapsed.count());
        }
    }
    const TimeManager* time = GetTimeManagerPtr();
    std::printf("vanto: ran %ld frames; the time manager counted %d\n", ran,
                time != nullptr ? static_cast<int>(time->GetFrameCount()) : 0);
    std::fflush(stdout);

    static_cast<void>(PlayerCleanup(true));
    DestroyGfxDevice();
    EngineCoreShutdown();
    return 0;
}

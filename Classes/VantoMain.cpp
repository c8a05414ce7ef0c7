// vanto: the application shell. Starts the engine on a bundle folder and drives its frames, headless
// (the default) or in a window.
//   vanto [BUNDLE_FOLDER] [--frames N] [--window] [--paced] [--step SECONDS] [--seed N] [--job-workers N]
//         [--screenshot FILE] [--screen-size WxH] [--input-script FILE] [-- GAME OPTIONS]
// Without a folder the executable's own folder is the bundle (its data in "Data" beside it).
// N frames are run (0, the default: until the game asks to quit, the window closes or the process is
// interrupted). With --step the engine's clock advances by exactly SECONDS per frame instead of
// following real time, so that a run repeats frame for frame (timers, waits and delayed calls). Headless frames run
// back to back unless --paced; --seed seeds the engine's generator before the first scene, so that a run's draws
// repeat (without it the generator is seeded from the clock); window frames follow the display link. --job-workers
// sets the job system's worker threads (default: one fewer than the processors). The arguments after "--" are the
// game's: the shell passes them by and the game reads them from the runtime's command line. Frames are drawn on
// the OpenGL ES device. --screenshot writes the last frame (the first when N is 0) as a PNG file, waited for
// before the program ends (a file that
// could not be written ends the run with exit code 1); --screen-size sets the headless screen's pixels (default
// 1024x768). --input-script plays a script of taps, drags, keys, waits and screenshots (Classes/InputScript.h)
// and ends the run when it has ended: exit code 0 once its last step is done, 3 (naming the step) when a wait
// runs out, a path names nothing or the player stops first; with it, --screenshot writes the last frame.
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Classes/DisplayManager.h"
#include "Classes/EngineBridge.h"
#include "Classes/GlesHelper.h"
#include "Classes/HeadlessFrontEnd.h"
#include "Classes/InputScript.h"
#include "Classes/MainThreadQueue.h"
#include "Classes/ShellEnvironment.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/VantoAppController.h"
#include "Classes/WindowFrontEnd.h"
#include "Classes/WindowInput.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/Graphics/EngineSplashScreen.h"
#include "Runtime/Loading/Scene.h"
#include "Runtime/Loading/SceneManager.h"
#include "Runtime/Player/CameraClearRender.h"
#include "Runtime/Player/EngineEntryPoints.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Shims/OS/Bundle.h"
#include "Shims/OS/Views.h"

namespace
{
std::atomic<bool> s_Interrupted{false};
// The engine's clock under --step: frames run so far times the step.
double s_SteppedClock = 0.0;

double SteppedClock()
{
    return s_SteppedClock;
}

void OnInterrupt(int)
{
    s_Interrupted.store(true, std::memory_order_relaxed);
}

void PrintUsage()
{
    std::fprintf(stderr, "usage: vanto [BUNDLE_FOLDER] [--frames N] [--window] [--paced] [--step SECONDS] [--seed N] "
                         "[--job-workers N] [--screenshot FILE] [--screen-size WxH] [--input-script FILE] "
                         "[-- GAME OPTIONS]\n");
}

struct Options
{
    const char* bundle = nullptr;
    long frames = 0;
    bool window = false;
    bool paced = false;
    double step = 0.0; // 0: real time
    bool seeded = false;
    uint32_t seed = 0;
    int jobWorkers = -1;    // -1: the job system's default
    std::string screenshot; // absolute: the player leaves its working folder for the data folder
    int screenWidth = 1024;
    int screenHeight = 768;
    std::string inputScript;
};

// The window's size in points, which the input script's events count in.
constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;

// "WxH" with both sides 1..16384, in plain digits (no sign or blank, which strtol would let by).
bool ParseScreenSize(const char* text, int& width, int& height)
{
    char* end = nullptr;
    errno = 0;
    if (std::isdigit(static_cast<unsigned char>(text[0])) == 0)
        return false;
    const long w = std::strtol(text, &end, 10);
    if (end == text || *end != 'x' || errno == ERANGE || w < 1 || w > 16384)
        return false;
    const char* rest = end + 1;
    if (std::isdigit(static_cast<unsigned char>(rest[0])) == 0)
        return false;
    const long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || errno == ERANGE || h < 1 || h > 16384)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc)
        {
            char* end = nullptr;
            errno = 0;
            options.frames = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || errno == ERANGE || options.frames < 0)
                return false;
        }
        else if (std::strcmp(argv[i], "--step") == 0 && i + 1 < argc)
        {
            char* end = nullptr;
            errno = 0;
            options.step = std::strtod(argv[++i], &end);
            if (end == argv[i] || *end != '\0' || errno == ERANGE || !(options.step > 0.0 && options.step <= 1.0))
                return false;
        }
        else if (std::strcmp(argv[i], "--seed") == 0 && i + 1 < argc)
        {
            // Any 32-bit value, written signed or unsigned.
            char* end = nullptr;
            errno = 0;
            const long long seed = std::strtoll(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || errno == ERANGE || seed < INT32_MIN || seed > UINT32_MAX)
                return false;
            options.seeded = true;
            options.seed = static_cast<uint32_t>(seed);
        }
        else if (std::strcmp(argv[i], "--job-workers") == 0 && i + 1 < argc)
        {
            char* end = nullptr;
            errno = 0;
            const long workers = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || errno == ERANGE || workers < 1 || workers > 128)
                return false;
            options.jobWorkers = static_cast<int>(workers);
        }
        else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc && argv[i + 1][0] != '\0')
        {
            std::error_code error;
            options.screenshot = std::filesystem::absolute(argv[++i], error).string();
            if (error)
                return false;
        }
        else if (std::strcmp(argv[i], "--input-script") == 0 && i + 1 < argc && argv[i + 1][0] != '\0')
            options.inputScript = argv[++i];
        else if (std::strcmp(argv[i], "--screen-size") == 0 && i + 1 < argc)
        {
            if (!ParseScreenSize(argv[++i], options.screenWidth, options.screenHeight))
                return false;
        }
        else if (std::strcmp(argv[i], "--") == 0)
            break;
        else if (std::strcmp(argv[i], "--window") == 0)
            options.window = true;
        else if (std::strcmp(argv[i], "--paced") == 0)
            options.paced = true;
        else if (argv[i][0] != '-' && options.bundle == nullptr)
            options.bundle = argv[i];
        else
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    const auto started = std::chrono::steady_clock::now();
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        PrintUsage();
        return 2;
    }
    InputScript script;
    const bool scripted = !options.inputScript.empty();
    if (scripted)
    {
        std::string error;
        if (!InputScript::Load(options.inputScript, script, error))
        {
            std::fprintf(stderr, "vanto: %s\n", error.c_str());
            return 2;
        }
    }
    InitShellEnvironment();
    std::signal(SIGINT, &OnInterrupt);
    std::signal(SIGTERM, &OnInterrupt);
    // A closed socket or pipe is an error to handle where it is written, not a reason to die.
    std::signal(SIGPIPE, SIG_IGN);

    if (options.step > 0.0)
        SetTimeSinceStartupSource(&SteppedClock);
    InitPlatformRuntime(argc, argv);
    // Frames are drawn on the OpenGL ES device. The phone GPU back-end is registered beside it; the API
    // choice picks it only where the system has a device for it, which the stand-in never has.
    RegisterGfxDeviceGLES();
    RegisterGfxDeviceMetal();
    InstallCameraClearRender();
    if (!options.window)
    {
        osshim::Screen screen = osshim::GetMainScreen();
        screen.bounds = {0.0, 0.0, static_cast<double>(options.screenWidth), static_cast<double>(options.screenHeight)};
        screen.scale = 1.0;
        osshim::SetMainScreen(screen);
    }
    // Made before the engine's start-up, which keeps a queue it finds.
    if (options.jobWorkers > 0)
        CreateWorkerJobQueue("Vanto Job System", "Worker Thread", options.jobWorkers);
    LogRegisteredModules();
    if (options.seeded)
    {
        SeedRandom(GetGlobalRandom(), options.seed);
        std::printf("vanto: the generator is seeded with %u\n", options.seed);
    }
    const std::string bundle =
        options.bundle != nullptr ? std::string(options.bundle) : std::string(GetApplicationContentsPath().c_str());
    // The bundle named on the command line is the main bundle: its property list gives the application's
    // identity and version. Made absolute first, as the player later runs in the data folder.
    if (options.bundle != nullptr)
    {
        std::error_code error;
        osshim::SetMainBundlePath(std::filesystem::absolute(bundle, error).string());
    }

    MainThreadQueue mainQueue;
    VantoAppController controller(GetEngineEntryBridge(), mainQueue);
    RouteEngineCallbacks(&controller);
    // Scripts reach the on-screen keyboard in both front ends; the window adds its text input.
    ConnectKeyboardToEngine();
    ConnectFrameInputHooks();
    bool quit = false;
    controller.SetQuitHandler([&quit] { quit = true; });

    // The time manager is gone once the engine shut down, so its count is taken after every frame.
    long counted = 0;
    bool reportedFirstFrame = false;
    bool reportedScene = false;
    bool screenshotRequested = false;
    const auto afterFrame = [&]
    {
        s_SteppedClock += options.step;
        // The request is served when the next frame is presented: the last one asked for.
        // A script's run ends with the script: its last frame is written once it has.
        if (!options.screenshot.empty() && !screenshotRequested && !scripted &&
            (options.frames == 0 || controller.GetFramesRun() >= options.frames - 1))
        {
            screenshotRequested = true;
            RequestScreenshot(options.screenshot.c_str(), 1);
        }
        if (const TimeManager* time = GetTimeManagerPtr())
            counted = static_cast<long>(time->GetFrameCount());
        if (controller.GetFramesRun() == 0)
            return;
        // Behind a splash screen the first scene becomes active some frames after the first; until then
        // the empty start-up scene (no path) is the active one.
        if (!reportedScene)
        {
            VantoScene* scene = GetRuntimeSceneManager().GetActiveScene();
            if (scene != nullptr && scene->GetPath()[0] != '\0')
            {
                reportedScene = true;
                std::printf("vanto: loaded %s with %zu root game objects\n", scene->GetPath(), scene->GetRootCount());
                // Progress lines reach a log file as they happen, for whoever watches it.
                std::fflush(stdout);
            }
        }
    };
    // The first frame on the screen, with the end of each start-up stage, all from the start of main.
    controller.SetFramePresentedHandler(
        [&]
        {
            if (reportedFirstFrame)
                return;
            reportedFirstFrame = true;
            const auto since = [started](std::chrono::steady_clock::time_point at)
            { return std::chrono::duration<double, std::milli>(at - started).count(); };
            const StartupStages& stages = controller.GetStartupStages();
            std::printf(
                "vanto: first frame done %.3f ms after start (engine %.3f, graphics %.3f, first scene %.3f ms)\n",
                since(std::chrono::steady_clock::now()), since(stages.engineStarted), since(stages.graphicsStarted),
                since(stages.firstSceneLoaded));
            std::fflush(stdout);
        });
    bool scriptEnded = false;
    const auto stop = [&]
    {
        afterFrame();
        if (scripted && !options.window)
            InputScript::DeliverHeld();
        // The player drops input until the start-up splash is over: a person's first tap lands after it.
        if (scripted && !scriptEnded && controller.GetFramesRun() > 0 && IsSplashScreenFinished() && !script.Advance())
        {
            scriptEnded = true;
            if (!options.screenshot.empty() && !screenshotRequested)
            {
                screenshotRequested = true;
                RequestScreenshot(options.screenshot.c_str(), 1);
            }
        }
        return scriptEnded || quit || s_Interrupted.load(std::memory_order_relaxed) ||
               (options.frames != 0 && controller.GetFramesRun() >= options.frames) ||
               (controller.GetFramesRun() > 0 && !controller.IsEngineReady()); // unloaded
    };

    // A request placed after the last frame (the window's loop ends on it) is served from that frame,
    // while its context still exists.
    const auto serveLateScreenshot = [&controller]
    {
        if (IsScreenshotRequested() && controller.GetMainDisplay() != nullptr)
            CaptureScreenshotFromLastFrameGLES(controller.GetMainDisplay()->GetSurfaceGLES());
    };
    if (options.window)
    {
        if (scripted)
            script.Start(&InputScript::PushToQueue);
        WindowFrontEnd window(controller, mainQueue);
        std::string error;
        if (!window.Open("Vanto", kWindowWidth, kWindowHeight, error))
        {
            std::fprintf(stderr, "vanto: no window could be opened (%s)\n", error.c_str());
            RouteEngineCallbacks(nullptr);
            EngineCoreShutdown();
            return 1;
        }
        window.Run(bundle, stop);
        afterFrame();
        serveLateScreenshot();
        WaitForScreenshotWriter();
    }
    else
    {
        HeadlessFrontEnd headless(controller, mainQueue);
        if (scripted)
        {
            // Headless, the script's events take the window's own road into the engine.
            ConnectWindowInput(options.screenWidth, options.screenHeight);
            script.Start(&InputScript::HoldForHook);
        }
        headless.Launch(bundle);
        if (options.paced)
            headless.RunPaced(stop);
        else
            while (!stop())
                headless.Step();
        serveLateScreenshot();
    }

    std::printf("vanto: ran %ld frames; the time manager counted %ld\n", controller.GetFramesRun(), counted);
    std::fflush(stdout);
    if (!quit)
        controller.WillTerminate();
    WaitForScreenshotWriter();
    // A run asked for a file must not end as a success without it (unwritable path, failed capture,
    // no frame ever shown).
    int exitCode = 0;
    if (scripted)
    {
        script.EndEarly();
        script.Stop();
        if (script.HasFailed())
        {
            std::fprintf(stderr, "vanto: the input script failed at %s\n", script.GetFailure().c_str());
            exitCode = 3;
        }
        else
            std::printf("vanto: the input script ran to its end\n");
    }
    if (!options.screenshot.empty() && GetStoredScreenshotCount() == 0)
    {
        std::fprintf(stderr, "vanto: the screenshot %s was not written\n", options.screenshot.c_str());
        exitCode = exitCode != 0 ? exitCode : 1;
    }
    RouteEngineCallbacks(nullptr);
    EngineCoreShutdown();
    return exitCode;
}

/*
 * Drives the engine for the application shell, turning start-up, frames, pausing and shutdown into
 * ordered calls on the runtime. InitPlatformRuntime comes first, then StartEngineNoGraphics,
 * StartEngineGraphics and LoadFirstScene; after that, ProcessFrameInput and RunPlayerLoopStep
 * serve the frames. File-level state ties the calls together: a flag carries a deferred pause
 * message to SetEnginePaused, the first scene's operation passes from LoadFirstScene to the frame
 * that activates it, and another flag keeps the teardown from running twice. Questions about the
 * screen go to the screen manager and get a neutral answer when there is none.
 */
#include "Runtime/Player/EngineEntryPoints.h"
#include "Runtime/Player/Screenshot.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Threads/ThreadId.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Files/AssetCatalogFileSystemHandler.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/Graphics/EngineSplashScreen.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/ObjectUtility/ComponentQueries.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Platform/DisplayExtents.h"
#include "Runtime/Platform/DisplayList.h"
#include "Runtime/Platform/MotionSensors.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Platform/ShellPaths.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Platform/TouchTable.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Scripting/AsyncOperation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Shims/OS/Views.h"

namespace
{
ShellCallbacks s_Shell;
bool s_PauseMessageDeferred = false;
bool s_EngineShutDown = false;
// Touches made before the first frame that reads input (during the splash) are dropped once.
bool s_TouchesResetOnce = false;
DisplayRecord s_DisplayRecords[kMaxDisplayRecords];
// Serves "res:" paths from the application's asset catalogue while the engine runs.
std::unique_ptr<AssetCatalogFileSystemHandler> s_ResHandler;
// The first scene loading behind the splash screen; one reference is ours.
AsyncOperation* s_FirstSceneOperation = nullptr;

// Start-up failures leave a half-built engine: nothing is cleaned up.
[[noreturn]] void FailStart(const char* message)
{
    PrintfConsole("   %s\n", message);
    // _Exit skips destructors and exit handlers and may leave buffered output unwritten, so the
    // streams are flushed first to keep the message.
    std::fflush(nullptr);
    std::_Exit(1);
}

void WarnOffMainThread()
{
    if (!CurrentThread::IsMainThread())
        PrintfConsole("Warning: Calling VantoPause functions should be done on the main thread!");
}

// The first scene activates once the logos are over; the splash clock stops while it does, so the
// fade-out holds until the scene is ready.
void ActivateFirstSceneAfterSplash()
{
    // Works over several frames. In the first frame of the fade, the branch at the bottom allows
    // activation, restarts the fade and stops its clock. Frames in which the scene is allowed but
    // not done match neither branch. Once it is done, the upper branch gives our reference back
    // and lets the clock run, and the null pointer ends the work for good.
    if (s_FirstSceneOperation == nullptr || !IsSplashScreenEnabled() || !IsSplashScreenFading())
        return;
    if (s_FirstSceneOperation->IsDone())
    {
        s_FirstSceneOperation->Release();
        s_FirstSceneOperation = nullptr;
        SuspendSplashScreen(false);
    }
    else if (!s_FirstSceneOperation->GetAllowSceneActivation())
    {
        s_FirstSceneOperation->SetAllowSceneActivation(true);
        BeginSplashScreenFade();
        SuspendSplashScreen(true);
    }
}

ShellScreenManager* Screen()
{
    return GetShellScreenManagerPtr();
}
} // namespace

void SetShellCallbacks(const ShellCallbacks& callbacks)
{
    // The structure is copied, so the caller's own may go away. It has to be set before
    // StartEngineGraphics, which already calls gfxInited.
    s_Shell = callbacks;
}

void InitPlatformRuntime(int argc, char** argv)
{
    ParseCommandLine(argc, argv);
    ParseGfxThreadingOptions();
    EngineCoreInitialize();
    // The gyroscope and precise stylus input stay off unless the shell turns them on later.
    InitShellFeatureFlags();
    s_EngineShutDown = false;
    s_TouchesResetOnce = false;
    s_PauseMessageDeferred = false;
}

void StartEngineNoGraphics(const char* bundlePath)
{
    const EngineString bundle(bundlePath);
    const EngineString dataFolder = AppendPathName(bundle, "Data");
    const EngineString managedFolder = AppendPathName(dataFolder, "Managed");
    const CommandLineValues& commandLine = GetCommandLineArguments();
    std::vector<const char*> arguments;
    // The pointers borrow the strings held by `commandLine`, which stay alive until this function
    // returns.
    for (const EngineString& argument : commandLine)
        arguments.push_back(argument.c_str());
    if (!InitializeScriptingRuntime(managedFolder.c_str(), managedFolder.c_str(), static_cast<int>(arguments.size()),
                                    arguments.data()))
        FailStart("scripting intialization failed");
    // Mounted before the engine initialization below, so "res:" paths can already be opened while
    // it runs. The file system is given a plain pointer, so the handler must live until
    // ShutdownEngine unmounts it.
    s_ResHandler = std::make_unique<AssetCatalogFileSystemHandler>("res:");
    static_cast<void>(GetFileSystem().Mount(s_ResHandler.get()));
    if (!PlayerInitEngineNoGraphics(dataFolder, bundle))
        FailStart("engine intialization failed");
    ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
        return;
    screen->InitAllowedOrientationsFromPlayerSettings();
    // The stored setting counts the fixed orientations from 0 and uses 4 for automatic rotation.
    const int32_t stored = GetPlayerSettings().defaultScreenOrientation;
    if (stored == 4)
        screen->SetRequestedOrientation(kAutoRotation);
    else
        screen->SetOrientationFromPlayerSettings(stored);
}

int TranslateRenderingApis(const int32_t* listed, int listedCount, int maxCount, int* apis)
{
    int written = 0;
    // maxCount limits the entries read, not just those written. The list {5, 11, 8} with a
    // maxCount of 2 gives only OpenGL ES 3: 5 is skipped as unknown and 8 is never looked at. Each
    // entry read writes at most one result, so room for maxCount numbers is enough.
    const int considered = std::min(maxCount, listedCount);
    for (int i = 0; i < considered; ++i)
    {
        switch (listed[i])
        {
        case 8:
            apis[written++] = kShellApiOpenGLES2;
            break;
        case 11:
            apis[written++] = kShellApiOpenGLES3;
            break;
        case 16:
            apis[written++] = kShellApiMetal;
            break;
        default:
            break;
        }
    }
    // The fallback also needs room: with a maxCount of 0 nothing is written and the count is 0.
    if (written == 0 && maxCount > 0)
        apis[written++] = kShellApiOpenGLES2;
    return written;
}

int GetPreferredRenderingApis(int maxCount, int* apis)
{
    const auto& listed = GetBuildSettings().m_GraphicsAPIs;
    return TranslateRenderingApis(listed.data(), static_cast<int>(listed.size()), maxCount, apis);
}

void ApplyGraphicsCommandLineOptions()
{
    PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings != nullptr && HasCommandLineArgument("force-gfx-jobs"))
        settings->ApplyGraphicsJobsOption(GetFirstValueForCommandLineArgument("force-gfx-jobs").c_str());
}

void StartEngineGraphics(bool forceDirect)
{
    // The threading mode and the graphics jobs option both have to be settled before
    // CreateGfxDevice, since changing them later would miss the creation.
    if (forceDirect)
        SetRequestedGfxThreadingMode(kGfxThreadingModeDirect);
    ApplyGraphicsCommandLineOptions();
    if (CreateGfxDevice(0) == nullptr)
        FailStart("gfx device intialization failed");
    RenderTexture::InitializeSurfaceMap();
    RenderTexture::SetActive(nullptr);
    // The shell is called between the creation of the device and the start of the engine's
    // graphics, so it can already make surfaces on the device here.
    if (s_Shell.gfxInited != nullptr)
        s_Shell.gfxInited();
    if (ScreenManager* screen = GetScreenManagerPtr())
        static_cast<void>(screen->GetLowerResBlitTexture());
    if (!PlayerInitEngineGraphics())
        FailStart("gfx intialization failed");
    StartSensors();
    ResetTouchTable();
    if (IsSplashScreenEnabled())
        BeginSplashScreen();
}

void LoadFirstScene()
{
    if (IsSplashScreenEnabled())
    {
        // Loaded behind the logos; it becomes the scene once they are over.
        s_FirstSceneOperation = LoadFirstScene(true);
        // Without this the scene could replace the splash as soon as it is loaded.
        // ActivateFirstSceneAfterSplash allows it later; if no operation came back, that function
        // simply returns.
        if (s_FirstSceneOperation != nullptr)
            s_FirstSceneOperation->SetAllowSceneActivation(false);
    }
    else
        static_cast<void>(LoadFirstScene(false));
    GetGfxDevice().BeginFrameStats();
}

void SendDisplayListToScripts(void* const* nativeDisplays, size_t count)
{
    MarkDisplayListChanged();
    RecreateScriptDisplayList(nativeDisplays, count);
}

void ShowPendingKeyboardEntry()
{
    ShowPendingKeyboard();
}

bool IsEnginePaused()
{
    // Only the background pause counts here. ProcessFrameInput is stricter and stops for any state
    // other than running.
    return GetPlayerPause() == kPlayerPausedInBackground;
}

void ProcessFrameInput()
{
    if (GetPlayerPause() != kPlayerRunning)
        return;
    if (!IsSplashScreenFinished())
        return;
    // Reached for the first time in the first running frame after the splash, so touches collected
    // until then do not reach the first scene as input.
    if (!s_TouchesResetOnce)
    {
        ResetTouchTable();
        s_TouchesResetOnce = true;
    }
    UpdateMotionSensors();
    // The snapshot of this frame's touches, then the simulated mouse and the controllers' poll.
    EndTouchFrame();
}

void RunEngineFrame()
{
    RunPlayerLoopStep(false);
}

void RunPlayerLoopStep(bool batchMode)
{
    // Set before the loop runs because hooks inside it ask for these values; the director's render
    // stage, for one, is skipped when rendering is disabled.
    SetBatchMode(batchMode);
    SetRenderingEnabled(!batchMode);
    PlayerLoop();
    ActivateFirstSceneAfterSplash();
    const InputManager* input = GetInputManagerPtr();
    if (input == nullptr)
        return;
    // Tested after the frame, so a request made by a script during the loop is served in the same
    // step. Quit wins if both requests are set. The engine is already shut down when the shell's
    // callback runs, so the callback must not use the graphics device.
    if (input->GetQuitRequested())
    {
        ShutdownEngine();
        if (s_Shell.quit != nullptr)
            s_Shell.quit();
        else
        {
            std::fflush(nullptr);
            std::exit(0);
        }
    }
    else if (input->GetUnloadRequested())
    {
        ShutdownEngine();
        if (s_Shell.unload != nullptr)
            s_Shell.unload();
    }
}

void DeferPauseMessage()
{
    WarnOffMainThread();
    // Pausing and resuming share this flag, which covers just the next SetEnginePaused.
    s_PauseMessageDeferred = true;
    MarkWillResignActive();
}

void DeferResumeMessage()
{
    WarnOffMainThread();
    s_PauseMessageDeferred = true;
    MarkDidBecomeActive();
}

void SetEnginePaused(int pause)
{
    WarnOffMainThread();
    // The message goes out before the pause state changes, so scripts handle it while the player
    // is still in its former state.
    if (!s_PauseMessageDeferred)
        SendMessageToEverything(kOnApplicationPause, MessageData(pause == 1, &TypeOf::Bool));
    // Cleared on every call, so one deferral silences one message and the next pause or resume is
    // announced directly again.
    s_PauseMessageDeferred = false;
    ApplyPlayerPause(pause != 0 ? kPlayerPausedInBackground : kPlayerRunning, true);
    static_cast<void>(PlayerPrefs::Sync());
}

void ShutdownEngine()
{
    if (s_EngineShutDown)
        return;
    // Set before any teardown, so a call that comes back in from a callback or a cleanup step
    // returns at once.
    s_EngineShutDown = true;
    if (s_ResHandler != nullptr)
    {
        // Unmounted before it is destroyed, because the file system would otherwise keep a pointer
        // to a dead handler.
        GetFileSystem().Unmount(s_ResHandler.get());
        s_ResHandler.reset();
    }
    // Still set when the engine stops before the splash has handed over to the first scene; our
    // reference is given back here instead.
    if (s_FirstSceneOperation != nullptr)
    {
        s_FirstSceneOperation->Release();
        s_FirstSceneOperation = nullptr;
    }
    GetEngineSplashScreen() = EngineSplashScreen();
    // A screenshot still being written is finished before anything goes.
    WaitForScreenshotWriter();
    static_cast<void>(PlayerCleanup(true));
    CleanupRenderTexturePool();
    RenderTexture::CleanupSurfaceMap();
    // The shell's surfaces have to go while the device exists: DestroyRenderSurface does nothing
    // without one. That is why DestroyGfxDevice comes last.
    if (s_Shell.destroyDisplayBuffers != nullptr)
        s_Shell.destroyDisplayBuffers();
    DestroyGfxDevice();
}

void GetRequestedRenderingSize(int32_t* width, int32_t* height)
{
    // Width and height fall back separately: a request of 1280x0 on a 1920x1080 screen gives
    // 1280x1080.
    const ShellScreenManager* screen = Screen();
    if (screen == nullptr)
    {
        *width = *height = 0;
        return;
    }
    *width = screen->GetRequestedWidth() > 0 ? screen->GetRequestedWidth() : screen->GetWidth();
    *height = screen->GetRequestedHeight() > 0 ? screen->GetRequestedHeight() : screen->GetHeight();
}

DisplayRecord* GetDisplayRecord(int index)
{
    // The negative test comes first because a negative index cast to size_t would turn into a huge
    // number.
    if (index < 0 || index >= kMaxDisplayRecords || static_cast<size_t>(index) >= osshim::GetScreenCount())
        return nullptr;
    // The record lives in a static array, so the pointer stays valid, but its sizes are only as
    // fresh as the last call for that index.
    DisplayRecord& record = s_DisplayRecords[index];
    DisplayRenderingExtents(osshim::GetScreenAt(static_cast<size_t>(index)), &record.renderingWidth,
                            &record.renderingHeight);
    return &record;
}

int32_t UpdateScreenOrientationAndSizeEntry(int32_t width, int32_t height, int32_t orientation)
{
    ShellScreenManager* screen = Screen();
    if (screen == nullptr)
        return orientation;
    // The orientation returned is the one the screen manager applied, which may differ from the
    // one passed in. Without a screen manager the caller gets its own value back.
    const int32_t applied = screen->UpdateScreenOrientationAndSize(width, height, orientation);
    // Cameras that follow the screen's shape take the new aspect before the next frame renders.
    if (RenderManager* cameras = GetRenderManagerPtr())
        cameras->UpdateCameraAspects();
    return applied;
}

bool IsOrientationAllowed(int32_t orientation)
{
    const ShellScreenManager* screen = Screen();
    return screen != nullptr && screen->IsOrientationAllowed(orientation);
}

bool HasPendingOrientationRequest()
{
    const ShellScreenManager* screen = Screen();
    return screen != nullptr && screen->HasPendingOrientationRequest();
}

int32_t RequestedOrientationEntry()
{
    const ShellScreenManager* screen = Screen();
    return screen != nullptr ? screen->GetRequestedOrientation() : kOrientationUnknown;
}

bool IsAutorotating()
{
    const ShellScreenManager* screen = Screen();
    return screen != nullptr && screen->IsAutorotating();
}

void ClearOrientationRequest()
{
    if (ShellScreenManager* screen = Screen())
        screen->ClearOrientationRequest();
}

int GetDisplayLinkFrameRateFor(int targetFrameRate)
{
    // A target of -1 or 0 gives 30, 45 stays 45, and 120 becomes 60.
    return targetFrameRate <= 0 ? 30 : std::min(targetFrameRate, 60);
}

int GetDisplayLinkFrameRate()
{
    return GetDisplayLinkFrameRateFor(GetTargetFrameRate());
}

bool GetUseOSAutorotation()
{
    // Read by reference without a null test, as in the two functions below, so the player settings
    // must be loaded before the shell asks.
    return GetPlayerSettings().useOSAutorotation;
}

int GetAccelerometerFrequency()
{
    return GetPlayerSettings().accelerometerFrequency;
}

int GetBackgroundBehavior()
{
    return GetPlayerSettings().iosAppInBackgroundBehavior;
}

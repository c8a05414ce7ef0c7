#pragma once

#include <cstddef>
#include <cstdint>

// The engine's side of the boundary with the application shell: start in two phases, frames,
// lifecycle changes, rendering-API preference and screen reports. Main thread only unless noted;
// each function only orders calls into the player runtime, the graphics device and the screen
// manager.

// Rendering APIs as the shell numbers them.
enum ShellRenderingApi : int
{
    kShellApiNone = 0,
    kShellApiOpenGLES2 = 2,
    kShellApiOpenGLES3 = 3,
    kShellApiMetal = 4,
};

// What the engine calls back into the shell. Unset entries do nothing, except quit, which then ends
// the process with exit code 0.
struct ShellCallbacks
{
    void (*gfxInited)() = nullptr;
    void (*quit)() = nullptr;
    void (*unload)() = nullptr;
    // The displays' engine surfaces go before the graphics device does.
    void (*destroyDisplayBuffers)() = nullptr;
};
void SetShellCallbacks(const ShellCallbacks& callbacks);

// Command line, graphics threading options, the main thread's identity; the shell's optional input
// features start switched off. Called once by the program entry.
void InitPlatformRuntime(int argc, char** argv);
// Scripting-free start from the bundle folder (its "Data" beside it). Prints the failure and ends the
// process with exit code 1 when the data cannot run.
void StartEngineNoGraphics(const char* bundlePath);
// The build settings' graphics APIs translated to the shell's numbers, in order, from at most
// maxCount entries; never empty (OpenGL ES 2 when nothing else is listed). Answers the count.
int GetPreferredRenderingApis(int maxCount, int* apis);
// The same translation from a given list of the engine's graphics-API numbers.
int TranslateRenderingApis(const int32_t* listed, int listedCount, int maxCount, int* apis);
// Creates the graphics device, tells the shell, then starts the engine's graphics. Prints the
// failure and ends the process with exit code 1.
void StartEngineGraphics(bool forceDirect);
// The command line's graphics options that the device creation reads: "-force-gfx-jobs VALUE"
// rewrites the player settings' graphics jobs.
void ApplyGraphicsCommandLineOptions();
// Loads the first scene.
void LoadFirstScene();
// The shell's connected displays (native pointers, in its order) for the scripts' display list; its
// subscribers hear of the change in the next frame.
void SendDisplayListToScripts(void* const* nativeDisplays, size_t count);
void ShowPendingKeyboardEntry();
// True while the application paused the player (inactive or in the background).
bool IsEnginePaused();
void ProcessFrameInput();
void RunEngineFrame();
void RunPlayerLoopStep(bool batchMode);
// The next SetEnginePaused sends no immediate "OnApplicationPause"; the next frame delivers it.
void DeferPauseMessage();
void DeferResumeMessage();
// 1 pauses, 0 resumes: tells the scripts (unless deferred), changes the pause state, saves the
// preferences.
void SetEnginePaused(int pause);
// Cleans the engine up; after it only the process exit remains. Runs once.
void ShutdownEngine();
void GetRequestedRenderingSize(int32_t* width, int32_t* height);
// What the engine knows of one of the platform's screens: the rendering size of its display.
struct DisplayRecord
{
    int32_t renderingWidth = 0;
    int32_t renderingHeight = 0;
};
constexpr int kMaxDisplayRecords = 8;
// The record of the platform's screen at `index`, refreshed from its display; null outside
// 0..7 or past the connected screens, where callers take the main screen's size.
DisplayRecord* GetDisplayRecord(int index);
int32_t UpdateScreenOrientationAndSizeEntry(int32_t width, int32_t height, int32_t orientation);
bool IsOrientationAllowed(int32_t orientation);
bool HasPendingOrientationRequest();
int32_t RequestedOrientationEntry();
bool IsAutorotating();
void ClearOrientationRequest();
// The target frame rate for the display link: 30 for 0 or less, at most 60.
int GetDisplayLinkFrameRate();
int GetDisplayLinkFrameRateFor(int targetFrameRate);
bool GetUseOSAutorotation();
int GetAccelerometerFrequency();
int GetBackgroundBehavior();

#pragma once

#include <cstdint>

// The platform side of the OpenGL ES device: the shell owns the GL contexts and the main display's
// surface, the device adopts them through these functions. The shell registers its hooks once before
// the device is made; InstallGLESContextGlue hands the functions to the device.

// The statistics record handed to the shell with each presented frame. The first seven 64-bit values
// and the first 32-bit value describe the frame's timing, the rest are the device's frame statistics.
struct VantoFrameStats
{
    uint64_t frameIndex;           // frames the time manager counted
    uint64_t realtimeMicroseconds; // real time since start-up
    uint64_t deltaMicroseconds;    // the frame's delta time
    uint64_t gpuStartMicroseconds; // the device's frame timing start
    uint64_t gpuFrameMicroseconds; // the device's frame time
    uint64_t workerMicroseconds;   // the device worker's time
    uint64_t renderTextureBytes;   // device memory of the render textures
    uint64_t keptTotal;            // device totals kept across frames
    uint64_t perFrameTotal0;
    int32_t timingActive; // the device's timing was running
    int32_t drawCalls;
    uint64_t perFrameTotal1;
    int32_t drawRanges;
    int32_t primitives;
    int32_t vertices;
    uint64_t dynamicBatchingTicks;
    int32_t setPassCalls;
    int32_t dynamicBatches;
    int32_t dynamicBatchedMeshes;
    int32_t renderTargetChanges;
    int32_t screenWidth;
    int32_t screenHeight;
    int32_t screenSamples;
    int32_t grabCount;
};

// What the glue asks of the shell; each may be null (the answer is then "nothing there").
struct GLESContextShellHooks
{
    // The context the shell made while choosing the rendering API (null when none).
    void* (*getShellContext)() = nullptr;
    // The main display connection builds its surface record (and its context).
    void (*initMainDisplayRendering)() = nullptr;
    // The context of the main display's surface, null when it has none yet.
    void* (*getMainDisplayContext)() = nullptr;
    // Makes a shell context current on the calling thread; null: none.
    bool (*makeCurrent)(void* context) = nullptr;
    // The application controller's present callback.
    void (*present)(const VantoFrameStats& stats) = nullptr;
};
// Answers the hooks it replaces.
GLESContextShellHooks SetGLESContextShellHooks(const GLESContextShellHooks& hooks);

// The record of the main display's default back buffer.
struct DefaultBackBufferGLES
{
    int32_t initialized;
    int32_t sRGB;
};

bool InitBackendGLESContext(int api);
bool MakeMainGLESContextCurrent();
void ClearCurrentGLESContext();
uint64_t GetCurrentGLESContext();
void* GetSharedGLESContext();
bool IsGLESFrameReady();
// The context is never lost on this platform: needsRecreate is set to false.
bool CheckGLESContextLost(bool& needsRecreate);
DefaultBackBufferGLES* InitDefaultBackBuffer();
void DestroyDefaultBackBuffer();
void FillFrameStats(VantoFrameStats& stats);
void PresentGLESFrame();
// Registers the functions above as the OpenGL ES device's shell operations.
void InstallGLESContextGlue();
// Forgets the kept contexts (the shell destroyed them).
void ResetGLESContextGlue();

/*
 * Connects the OpenGL ES device to the shell, which owns the contexts. The device calls in through
 * the operations that InstallGLESContextGlue registers, and these functions call out through the
 * hooks kept in file-level state. InitBackendGLESContext fetches the contexts anew, and later
 * calls reuse the cached main display context until new hooks, another initialisation or a reset
 * clears it. Presenting gathers the time and device statistics into one record and passes it to
 * the shell.
 */
#include "Runtime/Player/GLESContextGlue.h"

#include <cstring>

#include "Runtime/GfxDevice/GLES/GLESShell.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Player/DisplaySurfaceGlue.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Time/TimeManager.h"
#include "Shims/OS/GLContext.h"

namespace
{
// Starts with null hooks, so each use tests its pointer before the call.
GLESContextShellHooks s_GLESShellHooks;
// Borrowed from the shell and never freed here. It is set by InitBackendGLESContext alone and
// decides whether that function succeeds.
void* s_GLESShellContext = nullptr;
void* s_GLESMainDisplayContext = nullptr;
DefaultBackBufferGLES s_GLESDefaultBackBuffer{};

// The main display's context appears once the display built its surface; looked up a second time when
// the first lookup gives none.
void* LookUpMainDisplayContext()
{
    // Only a context that was found is cached. While the result is null, each call asks the shell
    // again, which lets a surface built later be picked up.
    if (s_GLESMainDisplayContext == nullptr && s_GLESShellHooks.getMainDisplayContext != nullptr)
    {
        s_GLESMainDisplayContext = s_GLESShellHooks.getMainDisplayContext();
        if (s_GLESMainDisplayContext == nullptr)
            s_GLESMainDisplayContext = s_GLESShellHooks.getMainDisplayContext();
    }
    return s_GLESMainDisplayContext;
}

// Without a makeCurrent hook the answer is false and the current context stays as it was.
bool MakeGLESShellContextCurrent(void* context)
{
    return s_GLESShellHooks.makeCurrent != nullptr && s_GLESShellHooks.makeCurrent(context);
}

// Zero, negative and NaN input all give 0, since converting a negative double to an unsigned
// integer is undefined. Fractions of a microsecond are cut off: 0.5 seconds becomes 500000.
uint64_t GLESMicroseconds(double seconds)
{
    return seconds > 0.0 ? static_cast<uint64_t>(seconds * 1e6) : 0;
}

void PresentFrameThroughShell()
{
    PresentGLESFrame();
}

bool MakeMainContextCurrentThroughGlue()
{
    return MakeMainGLESContextCurrent();
}

bool IsContextLostThroughGlue(bool& lost)
{
    return CheckGLESContextLost(lost);
}
} // namespace

// The cached main display context came from the old hooks, so it is dropped and the next lookup
// asks the new ones.
GLESContextShellHooks SetGLESContextShellHooks(const GLESContextShellHooks& hooks)
{
    const GLESContextShellHooks previous = s_GLESShellHooks;
    s_GLESShellHooks = hooks;
    s_GLESMainDisplayContext = nullptr;
    return previous;
}

// The argument is ignored. Success depends on the shell context alone: a main display that has no
// context yet does not make the call fail.
bool InitBackendGLESContext(int)
{
    s_GLESShellContext = s_GLESShellHooks.getShellContext != nullptr ? s_GLESShellHooks.getShellContext() : nullptr;
    if (s_GLESShellHooks.initMainDisplayRendering != nullptr)
        s_GLESShellHooks.initMainDisplayRendering();
    // The display may just have built a new surface, so a context cached earlier must not be
    // reused. Clearing it has to come after the display's initialisation and before the lookup.
    s_GLESMainDisplayContext = nullptr;
    if (void* context = LookUpMainDisplayContext())
        MakeGLESShellContextCurrent(context);
    if (RenderManager* renderManager = GetRenderManagerPtr())
        renderManager->UpdateCameraAspects();
    ResetDisplayBlitter();
    s_GLESDefaultBackBuffer = DefaultBackBufferGLES{};
    return s_GLESShellContext != nullptr;
}

// Answers true even when no context was found, so the result does not tell whether one is current.
bool MakeMainGLESContextCurrent()
{
    if (void* context = LookUpMainDisplayContext())
        MakeGLESShellContextCurrent(context);
    return true;
}

// With no hook set, the current context is released directly through the GL layer.
void ClearCurrentGLESContext()
{
    if (s_GLESShellHooks.makeCurrent != nullptr)
        s_GLESShellHooks.makeCurrent(nullptr);
    else
        osshim::GLContext::SetCurrent(nullptr);
}

uint64_t GetCurrentGLESContext()
{
    return osshim::GetCurrentNativeGLContext();
}

void* GetSharedGLESContext()
{
    return s_GLESShellContext;
}

bool IsGLESFrameReady()
{
    return true;
}

bool CheckGLESContextLost(bool& needsRecreate)
{
    needsRecreate = false;
    return true;
}

// Returns the address of static storage, so the caller must not free it; DestroyDefaultBackBuffer
// only zeroes the record. sRGB becomes 1 when the colour space is linear and the hardware supports
// sRGB reads and writes; one without the other gives 0.
DefaultBackBufferGLES* InitDefaultBackBuffer()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    const bool linear = settings != nullptr && settings->GetActiveColorSpace() == 1;
    s_GLESDefaultBackBuffer.initialized = 1;
    s_GLESDefaultBackBuffer.sRGB = linear && GetGraphicsCaps().hasSRGBReadWrite ? 1 : 0;
    return &s_GLESDefaultBackBuffer;
}

void DestroyDefaultBackBuffer()
{
    s_GLESDefaultBackBuffer = DefaultBackBufferGLES{};
}

// Zeroing first means that a missing time manager or device leaves its part of the record at 0
// instead of stack contents. The two sources are independent, so the time values are still filled
// in when there is no device.
void FillFrameStats(VantoFrameStats& stats)
{
    std::memset(&stats, 0, sizeof(stats));
    if (const TimeManager* time = GetTimeManagerPtr())
    {
        stats.frameIndex = static_cast<uint64_t>(time->GetFrameCount());
        stats.realtimeMicroseconds = GLESMicroseconds(time->GetRealtimeSinceStartup());
        stats.deltaMicroseconds = GLESMicroseconds(time->GetDeltaTime());
    }
    const GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return;
    const GfxDeviceStats& gfx = device->GetFrameStats();
    stats.gpuStartMicroseconds = GLESMicroseconds(gfx.timing.start);
    stats.gpuFrameMicroseconds = GLESMicroseconds(gfx.timing.frameTime);
    stats.workerMicroseconds = GLESMicroseconds(gfx.timing.workerTime);
    stats.renderTextureBytes = static_cast<uint64_t>(gfx.renderTextureBytes);
    stats.timingActive = gfx.timing.active ? 1 : 0;
    stats.keptTotal = static_cast<uint64_t>(gfx.totals.kept);
    stats.perFrameTotal0 = static_cast<uint64_t>(gfx.totals.perFrame[0]);
    stats.drawCalls = gfx.draws.calls;
    stats.perFrameTotal1 = static_cast<uint64_t>(gfx.totals.perFrame[1]);
    stats.drawRanges = gfx.draws.ranges;
    stats.primitives = gfx.draws.primitives;
    stats.vertices = gfx.draws.vertices;
    stats.dynamicBatchingTicks = static_cast<uint64_t>(gfx.draws.dynamicBatchingTicks);
    stats.setPassCalls = gfx.draws.setPassCalls;
    stats.dynamicBatches = gfx.draws.dynamicBatches;
    stats.dynamicBatchedMeshes = gfx.draws.dynamicBatchedMeshes;
    stats.renderTargetChanges = gfx.frame.renderTargetChanges;
    stats.screenWidth = gfx.screen.width;
    stats.screenHeight = gfx.screen.height;
    stats.screenSamples = gfx.screen.samples;
    stats.grabCount = gfx.grabCount;
}

// The record lives on this function's stack, so the hook has to copy whatever it needs after it
// returns.
void PresentGLESFrame()
{
    VantoFrameStats stats;
    FillFrameStats(stats);
    if (s_GLESShellHooks.present != nullptr)
        s_GLESShellHooks.present(stats);
}

void InstallGLESContextGlue()
{
    GLESShellOperations operations;
    operations.initRenderingContext = &InitBackendGLESContext;
    operations.makeMainContextCurrent = &MakeMainContextCurrentThroughGlue;
    operations.presentFrame = &PresentFrameThroughShell;
    operations.isContextLost = &IsContextLostThroughGlue;
    operations.releaseBlitter = &ReleaseDisplayBlitter;
    SetGLESShellOperations(operations);
}

// The hooks stay registered, so a later InitBackendGLESContext can fetch new contexts through
// them.
void ResetGLESContextGlue()
{
    s_GLESShellContext = nullptr;
    s_GLESMainDisplayContext = nullptr;
    s_GLESDefaultBackBuffer = DefaultBackBufferGLES{};
}

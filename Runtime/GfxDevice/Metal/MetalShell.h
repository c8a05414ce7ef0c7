#pragma once

#include <cstdint>

class GPUBundle;
class GPUCommandQueue;
class GPUDevice;
struct RenderSurfaceBase;

// What the device hands the shell each present: the frame's device counters.
struct VantoFrameStats
{
    uint32_t frame = 0;
    int32_t drawCalls = 0;
    int32_t renderTargetChanges = 0;
};

// The shell's side of the phone GPU back-end. The shell fills the table when it picked the API (never,
// here: the stand-in reports no device) and tests fill it with a stand-in shell. A missing function
// answers nil, 0 or does nothing.
struct MetalShellServices
{
    GPUDevice* (*GetMetalDevice)() = nullptr;
    GPUCommandQueue* (*GetMetalCommandQueue)() = nullptr;
    GPUBundle* (*GetMetalBundle)() = nullptr;
    void (*InitMainDisplayRendering)() = nullptr;
    // Acquires the next drawable and refreshes the main display's surfaces.
    void (*StartFrameRendering)() = nullptr;
    // Releases the drawable.
    void (*EndFrameRendering)() = nullptr;
    // Presents the drawable on GetCurrentMetalCommandBuffer().
    void (*NotifyFramePresent)(const VantoFrameStats& stats) = nullptr;
    // Makes the main display's surfaces the render target.
    void (*SetMainDisplayRenderTargets)() = nullptr;
    RenderSurfaceBase* (*GetMainDisplayColorSurface)() = nullptr;
    RenderSurfaceBase* (*GetMainDisplayDepthSurface)() = nullptr;
    void (*GetScreenSize)(uint32_t& width, uint32_t& height) = nullptr;
    uint32_t (*GetGraphicsMemorySizeMB)() = nullptr;
};

// The table in use (copied); returns the previous one.
MetalShellServices SetMetalShellServices(const MetalShellServices& services);
const MetalShellServices& GetMetalShellServices();
// The shell's framework device, or null.
GPUDevice* GetMetalShellDevice();

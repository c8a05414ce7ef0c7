#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GPUBundle;
class GPUCommandQueue;
class GPUDevice;
class GPUTexture;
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

// The shell's drawable wrapper: what it knows of a drawable's surface.
struct MetalSurfaceDescription
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t samples = 1;
    bool backBuffer = false;
};
// Registers the texture under the identifier; an identifier of 0 first gets a new one from the real device.
TextureID RegisterTextureForSurface(TextureID texture, GPUTexture* nativeTexture);
// Fills the surface (made on the current device when null) and its real counterpart with the identifier, flags,
// dimension, size, back-buffer mark and sample count (1 to 4).
RenderSurfaceBase* CreateSurfaceForNativeTexture(RenderSurfaceBase* surface, bool color, int dimension,
                                                 TextureID texture, int pixelFormat, uint32_t flags,
                                                 const MetalSurfaceDescription& description);
// A surface no texture is ever made for: one sample, 2D, the description's size and back-buffer mark.
RenderSurfaceBase* CreateStoragelessSurface(bool color, const MetalSurfaceDescription& description);

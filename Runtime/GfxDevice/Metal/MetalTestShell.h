/*
 * Stands in for the shell in tests: it owns a device, a queue, a depth texture and one drawable at
 * a time, and answers the service table from them. Starting a frame swaps in a new drawable and
 * points the colour surface at its texture; ending it drops both. A scoped device is then created
 * over that table, so the shell has to be constructed first and destroyed last.
 */
#pragma once

#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalShell.h"
#include "Shims/GPU/GPUCommands.h"
#include "Shims/GPU/GPUDescriptors.h"
#include "Shims/GPU/GPUDevice.h"
#include "Shims/GPU/GPUResources.h"

// The shell's side for tests: a stand-in device, queue and bundle, and a main display whose drawables
// are textures of a set size, one per frame. One shell at a time (the services are process-wide).
class MetalTestShell
{
public:
    // With `withDevice` false the device and queue stay null and the services report them so,
    // while the depth texture and both surfaces are still set up.
    explicit MetalTestShell(GPUDeviceConfig config = {}, int width = 64, int height = 32, bool withDevice = true)
        : m_Width(width), m_Height(height)
    {
        // The service entries are plain function pointers, so their lambdas can capture nothing
        // and reach the shell through this pointer. It is set before the table is installed.
        s_Current = this;
        device = withDevice ? new GPUDevice(std::move(config)) : nullptr;
        queue = withDevice ? device->newCommandQueue() : nullptr;
        GPUTextureDescriptor depthDescriptor;
        depthDescriptor.pixelFormat = kGPUPixelFormatDepth32Float_Stencil8;
        depthDescriptor.width = width;
        depthDescriptor.height = height;
        m_DepthTexture = new GPUTexture(depthDescriptor);
        color = RenderSurfaceMetal{};
        color.width = width, color.height = height, color.samples = 1, color.dimension = 2, color.isColor = 1;
        depth = RenderSurfaceMetal{};
        depth.width = width, depth.height = height, depth.samples = 1, depth.dimension = 2;
        // One combined depth and stencil texture serves both fields. The surface only borrows it;
        // m_DepthTexture is what the destructor releases.
        depth.texture = depth.stencilTexture = m_DepthTexture;

        MetalShellServices services;
        services.GetMetalDevice = [] { return s_Current->device; };
        services.GetMetalCommandQueue = [] { return s_Current->queue; };
        services.GetMetalBundle = [] { return &s_Current->bundle; };
        services.InitMainDisplayRendering = [] { ++s_Current->initCalls; };
        services.StartFrameRendering = [] { s_Current->AcquireDrawable(); };
        services.EndFrameRendering = [] { s_Current->ReleaseDrawable(); };
        services.NotifyFramePresent = [](const VantoFrameStats& stats)
        {
            // The counters are recorded even when no drawable is held, so a test can count
            // presents apart from drawables.
            s_Current->presented.push_back(stats);
            if (s_Current->drawable != nullptr)
                GetCurrentMetalCommandBuffer()->presentDrawable(s_Current->drawable);
        };
        // Binds the device's back-buffer records rather than this shell's surfaces, and does so on
        // the real device.
        services.SetMainDisplayRenderTargets = []
        {
            RenderTargetSetup setup;
            setup.color[0] = &GfxDeviceMetal::BackBufferColorRecord();
            setup.depth = &GfxDeviceMetal::BackBufferDepthRecord();
            setup.colorCount = 1;
            GetRealGfxDevice().SetRenderTargets(setup);
        };
        services.GetMainDisplayColorSurface = [] { return static_cast<RenderSurfaceBase*>(&s_Current->color); };
        services.GetMainDisplayDepthSurface = [] { return static_cast<RenderSurfaceBase*>(&s_Current->depth); };
        services.GetScreenSize = [](uint32_t& w, uint32_t& h)
        {
            w = static_cast<uint32_t>(s_Current->m_Width);
            h = static_cast<uint32_t>(s_Current->m_Height);
        };
        services.GetGraphicsMemorySizeMB = [] { return 512u; };
        // Installed last, when everything the callbacks hand out exists.
        m_Saved = SetMetalShellServices(services);
    }
    ~MetalTestShell()
    {
        // The previous table goes back before the objects are released, so no service call can
        // reach them through this shell's callbacks.
        SetMetalShellServices(m_Saved);
        ReleaseDrawable();
        GPURelease(m_DepthTexture);
        GPURelease(queue);
        GPURelease(device);
        s_Current = nullptr;
    }
    MetalTestShell(const MetalTestShell&) = delete;
    MetalTestShell& operator=(const MetalTestShell&) = delete;

    GPUDevice* device = nullptr;
    GPUCommandQueue* queue = nullptr;
    GPUBundle bundle;
    RenderSurfaceMetal color{};
    RenderSurfaceMetal depth{};
    GPUDrawable* drawable = nullptr;
    int initCalls = 0;
    int drawablesAcquired = 0;
    std::vector<VantoFrameStats> presented;

private:
    // Each call replaces the drawable held so far, so starting two frames without ending the first
    // leaves one drawable and a count of 2.
    void AcquireDrawable()
    {
        ReleaseDrawable();
        GPUTextureDescriptor descriptor;
        descriptor.pixelFormat = kGPUPixelFormatBGRA8Unorm;
        descriptor.width = m_Width;
        descriptor.height = m_Height;
        GPUTexture* texture = new GPUTexture(descriptor);
        drawable = new GPUDrawable(texture);
        // Gives up the creator's reference and leaves the texture to the drawable, from which the
        // next line reads it back.
        texture->release();
        color.texture = drawable->texture();
        ++drawablesAcquired;
    }
    void ReleaseDrawable()
    {
        // The colour surface merely borrows the drawable's texture, so its pointer is cleared
        // before the drawable goes.
        color.texture = nullptr;
        GPURelease(drawable);
    }

    static inline MetalTestShell* s_Current = nullptr;
    int m_Width, m_Height;
    GPUTexture* m_DepthTexture = nullptr;
    MetalShellServices m_Saved;
};

// A device made through the creation path over a test shell, installed in both device slots and begun
// on the shell's main display, as the shell's surface set-up does.
class ScopedMetalDevice
{
public:
    // Creation reads the installed service table, so the shell must already be alive. The device
    // is installed before its first frame begins, and it is handed the addresses of the shell's
    // surfaces, not copies.
    explicit ScopedMetalDevice(MetalTestShell& shell)
    {
        device = static_cast<GfxDeviceMetal*>(CreateGfxDeviceMetal());
        m_Swap.Install(*device);
        device->BeginMetalFrame(&shell.color, &shell.depth);
    }
    ~ScopedMetalDevice()
    {
        // Frames still held by the test complete before the device goes.
        VantoDelete(device, kMemGfxDevice);
        // Comes after the deletion, so device lookups made during teardown still find the device
        // being destroyed.
        m_Swap.Restore();
    }
    ScopedMetalDevice(const ScopedMetalDevice&) = delete;
    ScopedMetalDevice& operator=(const ScopedMetalDevice&) = delete;

    GfxDeviceMetal* device = nullptr;

private:
    GfxDeviceTestSwap m_Swap;
};

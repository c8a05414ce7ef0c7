/*
 * Offers native plug-ins a table of plain functions that reach the Metal device, its current
 * encoder and the textures behind render surfaces. The table is added to the interface registry by
 * a static registrar. Each call looks up the current device or shell service again, so no function
 * depends on a device existing when the table was registered, and missing pieces come back as
 * null.
 */
#include "Runtime/GfxDevice/Metal/MetalPluginInterface.h"

#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalShell.h"
#include "Runtime/Platform/InterfaceRegistry.h"
#include "Shims/GPU/GPUCommands.h"
#include "Shims/GPU/GPUDescriptors.h"
#include "Shims/GPU/GPUDevice.h"
#include "Shims/GPU/GPUResources.h"

namespace
{
// The renderer is checked before the cast, so a device of another back-end gives null instead of a
// wrongly typed pointer.
GfxDeviceMetal* CurrentMetalDevice()
{
    GfxDevice* device = GetUncheckedRealGfxDevice();
    return device != nullptr && device->GetRenderer() == kGfxRendererMetal ? static_cast<GfxDeviceMetal*>(device)
                                                                           : nullptr;
}

// Plug-ins may hold a surface that stands in for the real one; the device maps it to the record
// that carries the Metal textures.
RenderSurfaceMetal* RealSurface(RenderSurfaceBase* surface)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr || surface == nullptr)
        return nullptr;
    return static_cast<RenderSurfaceMetal*>(device->GetRealRenderSurface(surface));
}

GPUBundle* PluginBundle()
{
    const MetalShellServices& shell = GetMetalShellServices();
    return GPURetainAutorelease(shell.GetMetalBundle != nullptr ? shell.GetMetalBundle() : nullptr);
}

GPUDevice* PluginDevice()
{
    const MetalShellServices& shell = GetMetalShellServices();
    return GPURetainAutorelease(shell.GetMetalDevice != nullptr ? shell.GetMetalDevice() : nullptr);
}

GPUCommandBuffer* PluginCommandBuffer()
{
    return GetCurrentMetalCommandBuffer();
}

GPURenderCommandEncoder* PluginRenderEncoder()
{
    GfxDeviceMetal* device = CurrentMetalDevice();
    return device != nullptr ? GPURetainAutorelease(device->GetCommandState().renderEncoder) : nullptr;
}

void PluginEndPass()
{
    // Goes through the device instead of ending the encoder directly, so mipmaps are generated and
    // the pass is marked closed. The setup then points at the back buffer again.
    if (GfxDeviceMetal* device = CurrentMetalDevice())
        device->EndActiveRenderPass();
}

RenderSurfaceBase* PluginRealSurface(RenderSurfaceBase* surface)
{
    return RealSurface(surface);
}

GPUTexture* PluginSurfaceTexture(RenderSurfaceBase* surface)
{
    RenderSurfaceMetal* real = RealSurface(surface);
    return real != nullptr ? GPURetainAutorelease(real->texture) : nullptr;
}

GPUTexture* PluginResolveTexture(RenderSurfaceBase* surface)
{
    RenderSurfaceMetal* real = RealSurface(surface);
    // The isColor test comes before the field is handed out: depth surfaces give null here, and
    // colour surfaces give null in the stencil function.
    return real != nullptr && real->isColor != 0 ? GPURetainAutorelease(real->resolveTexture) : nullptr;
}

GPUTexture* PluginStencilTexture(RenderSurfaceBase* surface)
{
    RenderSurfaceMetal* real = RealSurface(surface);
    return real != nullptr && real->isColor == 0 ? GPURetainAutorelease(real->stencilTexture) : nullptr;
}

// Filled by position. The last three functions share one signature, so swapping them would compile
// and hand out the wrong textures.
MetalPluginInterface s_Interface = {&PluginBundle,         &PluginDevice,         &PluginCommandBuffer,
                                    &PluginRenderEncoder,  &PluginEndPass,        &PluginRealSurface,
                                    &PluginSurfaceTexture, &PluginResolveTexture, &PluginStencilTexture};

void RegisterMetalInterface(void*)
{
    GetInterfaceRegistry()->AddInterface(&kMetalInterfaceGUID, &s_Interface);
}

// Registered with the registry's creation at engine start, so that plug-ins loaded at any time find it.
const InitCleanupRegistrar s_MetalInterfaceRegistrar(&RegisterMetalInterface, nullptr, 0);
} // namespace

const MetalPluginInterface& GetMetalPluginInterface()
{
    return s_Interface;
}

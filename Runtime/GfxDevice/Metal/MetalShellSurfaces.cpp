/*
 * Builds surface records for textures the shell already has, and registers those textures under
 * identifiers. The usual path registers a drawable's texture first, then passes the identifier on
 * so that the surface and its real counterpart both carry it. Records made here get no texture
 * pointer.
 */
#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/Metal/MetalShell.h"
#include "Runtime/GfxDevice/Metal/RenderSurfaceMetal.h"
#include "Runtime/GfxDevice/Metal/TextureMetal.h"

namespace
{
constexpr uint32_t kStoragelessSurfaceFlag = 1u << 6;
constexpr int kMaxDrawableSamples = 4;
constexpr int kDimension2D = 2;

void FillSurface(RenderSurfaceBase& surface, bool color, int dimension, TextureID texture, uint32_t flags,
                 const MetalSurfaceDescription& description)
{
    surface.textureID = texture;
    surface.flags = flags;
    surface.dimension = dimension;
    surface.width = description.width;
    surface.height = description.height;
    surface.isBackBuffer = description.backBuffer ? 1 : 0;
    surface.isColor = color ? 1 : 0;
    // A description asking for 8 samples is stored as 4, and one asking for 0 as 1.
    surface.samples = std::clamp(description.samples, 1, kMaxDrawableSamples);
}
} // namespace

TextureID RegisterTextureForSurface(TextureID texture, GPUTexture* nativeTexture)
{
    if (texture == 0)
        texture = GetRealGfxDevice().AllocTextureID();
    RegisterMetalTexture(texture, nativeTexture);
    return texture;
}

RenderSurfaceBase* CreateSurfaceForNativeTexture(RenderSurfaceBase* surface, bool color, int dimension,
                                                 TextureID texture, int, uint32_t flags,
                                                 const MetalSurfaceDescription& description)
{
    GfxDevice& device = GetGfxDevice();
    if (surface == nullptr)
    {
        // Allocation on the device is bracketed by thread ownership; filling the record afterwards
        // needs none.
        device.AcquireThreadOwnership();
        surface = device.AllocRenderSurface(color);
        device.ReleaseThreadOwnership();
    }
    FillSurface(*surface, color, dimension, texture, flags, description);
    RenderSurfaceBase* real = device.GetRealRenderSurface(surface);
    // The device may answer with the same record, which is then not filled twice.
    if (real != nullptr && real != surface)
        FillSurface(*real, color, dimension, texture, flags, description);
    return surface;
}

RenderSurfaceBase* CreateStoragelessSurface(bool color, const MetalSurfaceDescription& description)
{
    MetalSurfaceDescription single = description;
    // Works on a copy, so the caller's description keeps its sample count.
    single.samples = 1;
    return CreateSurfaceForNativeTexture(nullptr, color, kDimension2D, 0, 0, kStoragelessSurfaceFlag, single);
}

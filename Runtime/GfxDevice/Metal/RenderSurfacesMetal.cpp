/*
 * Creates, names, aliases and destroys the textures behind render surfaces. A surface's size,
 * dimension, flags and samples are turned into a plain shape, from which the main texture is made
 * and, where needed, single-sample or stencil variants of it. Existing textures are kept, so
 * creation can be repeated on the same surface. The render-to-resolve hint is read while the shape
 * is computed, so it has to be set before creation. Surfaces flagged storageless pass through
 * without getting any texture.
 */
#include <cstdio>
#include <string>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalShell.h"
#include "Runtime/GfxDevice/Metal/TextureMetal.h"
#include "Shims/GPU/GPUCommands.h"
#include "Shims/GPU/GPUDescriptors.h"
#include "Shims/GPU/GPUDevice.h"
#include "Shims/GPU/GPUResources.h"

namespace
{
constexpr uint32_t kSurfaceHasMipmaps = 1u << 1;
constexpr uint32_t kSurfaceSRGB = 1u << 2;
constexpr uint32_t kSurfaceStorageless = 1u << 6;
constexpr int kDepthFormatDepthStencil = 2;
constexpr int kMaxSurfaceSamples = 4;

// A texture labelled "Reflection" gives "Reflection resolved"; a null or unlabelled one gives an
// empty string, not a bare suffix.
std::string ResolvedLabel(const GPUTexture* texture)
{
    return texture != nullptr && !texture->label().empty() ? texture->label() + " resolved" : std::string();
}

// What a surface texture's descriptor is filled from (descriptors themselves are framework objects).
struct TextureShape
{
    int textureType = kGPUTextureType2D;
    int width = 1, height = 1, depth = 1, arrayLength = 1;
    int mipmapLevelCount = 1;
    int sampleCount = 1;
    int pixelFormat = 0;
};

// Returns null when the shell has no device, so callers check the result before labelling or
// registering it. The caller owns the new texture.
GPUTexture* NewTexture(const TextureShape& shape)
{
    GPUDevice* device = GetMetalShellDevice();
    if (device == nullptr)
        return nullptr;
    GPUTextureDescriptor descriptor;
    descriptor.textureType = shape.textureType;
    descriptor.width = shape.width;
    descriptor.height = shape.height;
    descriptor.depth = shape.depth;
    descriptor.arrayLength = shape.arrayLength;
    descriptor.mipmapLevelCount = shape.mipmapLevelCount;
    descriptor.sampleCount = shape.sampleCount;
    descriptor.pixelFormat = shape.pixelFormat;
    return device->newTextureWithDescriptor(&descriptor);
}

// The shape of a surface's main texture, with the samples the surface renders with.
TextureShape SurfaceDescriptor(const RenderSurfaceMetal& surface, int pixelFormat)
{
    // The render-to-resolve hint overrides the surface's own count: with 4 samples and the hint
    // set, the shape has 1. Counts below 1 are raised to 1.
    const int samples = (surface.metalFlags & kMetalSurfaceRendersToResolve) != 0 ? 1 : std::max(surface.samples, 1);
    TextureShape descriptor;
    descriptor.arrayLength = 1;
    descriptor.depth = 1;
    switch (surface.dimension)
    {
    case 3:
        descriptor.textureType = kGPUTextureType3D;
        descriptor.depth = std::max(surface.depth, 1);
        break;
    case 4:
        descriptor.textureType = kGPUTextureTypeCube;
        break;
    case 5:
        descriptor.textureType = kGPUTextureType2DArray;
        // The surface's `depth` is the slice count here, whereas for dimension 3 it is the
        // texture's real depth.
        descriptor.arrayLength = std::max(surface.depth, 1);
        break;
    default:
        // Metal has a separate texture type for multisampled 2D, so type and sample count must
        // agree.
        descriptor.textureType = samples >= 2 ? kGPUTextureType2DMultisample : kGPUTextureType2D;
        break;
    }
    descriptor.width = surface.width;
    descriptor.height = surface.height;
    descriptor.pixelFormat = pixelFormat;
    // A 64x64 surface with the mipmap flag gets 7 levels, from 64 down to 1.
    descriptor.mipmapLevelCount = (surface.flags & kSurfaceHasMipmaps) != 0
                                      ? std::max(CalculateMipMapCount(surface.width, surface.height, 1), 1)
                                      : 1;
    // A surface asking for 8 samples gets a 4-sample texture; the surface's own `samples` field is
    // left as it was.
    descriptor.sampleCount = std::min(samples, kMaxSurfaceSamples);
    return descriptor;
}

// Takes the shape by value, so the multisample original stays usable. The type changes along with
// the count, since a multisample type with one sample would not match.
TextureShape SingleSample(TextureShape descriptor)
{
    descriptor.sampleCount = 1;
    if (descriptor.textureType == kGPUTextureType2DMultisample)
        descriptor.textureType = kGPUTextureType2D;
    return descriptor;
}

// Makes the surface's main texture once and registers it under the surface's identifier.
void CreateSurfaceTexture(RenderSurfaceMetal& surface, const TextureShape& descriptor)
{
    // An existing texture is neither replaced nor registered again, even if the new shape differs.
    if (surface.texture != nullptr)
        return;
    surface.texture = NewTexture(descriptor);
    // Identifier 0 means the surface has none, so its texture is reachable through the surface
    // alone.
    if (surface.texture != nullptr && surface.textureID != 0)
        RegisterMetalTexture(surface.textureID, surface.texture);
}
} // namespace

// Makes the main texture and, for a multisampled surface, the single-sample texture it resolves
// into. A null or storageless surface counts as success because there is nothing to make.
bool GfxDeviceMetal::CreateColorRenderSurfacePlatform(RenderSurfaceBase* base, int colorFormat)
{
    RenderSurfaceMetal* surface = AsMetalSurface(base);
    if (surface == nullptr || (surface->flags & kSurfaceStorageless) != 0)
        return true;
    const TextureShape descriptor = SurfaceDescriptor(
        *surface, MetalPixelFormatForRenderTexture(colorFormat, (surface->flags & kSurfaceSRGB) != 0));
    CreateSurfaceTexture(*surface, descriptor);
    // Tests the shape's count rather than the surface's: a 4-sample surface with the
    // render-to-resolve hint has a shape of 1 and gets no resolve texture.
    if (descriptor.sampleCount >= 2 && surface->resolveTexture == nullptr)
    {
        surface->resolveTexture = NewTexture(SingleSample(descriptor));
        if (surface->resolveTexture != nullptr)
            surface->resolveTexture->setLabel(ResolvedLabel(surface->texture));
    }
    return true;
}

// Depth and stencil live in two separate textures here, each with its own resolve texture if the
// device can resolve them. Without that ability, only surfaces hinted to render to the resolve get
// single-sample textures.
bool GfxDeviceMetal::CreateDepthRenderSurfacePlatform(RenderSurfaceBase* base, int depthFormat)
{
    RenderSurfaceMetal* surface = AsMetalSurface(base);
    if (surface == nullptr)
        return true;
    // Stored before the early return, so a storageless surface still knows its format although it
    // has no textures.
    surface->depthFormat = depthFormat;
    if ((surface->flags & kSurfaceStorageless) != 0 || depthFormat == 0)
        return true;
    const bool resolve = GetGraphicsCaps().hasDepthStencilResolve;
    const TextureShape descriptor = SurfaceDescriptor(*surface, kGPUPixelFormatDepth32Float);
    CreateSurfaceTexture(*surface, descriptor);
    if (descriptor.sampleCount >= 2 && resolve && surface->resolveDepthTexture == nullptr)
        surface->resolveDepthTexture = NewTexture(SingleSample(descriptor));
    if (depthFormat == kDepthFormatDepthStencil && surface->stencilTexture == nullptr)
    {
        // The stencil texture copies the depth shape and changes only the pixel format, which
        // keeps size and sample count equal, as attachments of one pass need.
        TextureShape stencil = descriptor;
        stencil.pixelFormat = kGPUPixelFormatStencil8;
        surface->stencilTexture = NewTexture(stencil);
        if (descriptor.sampleCount >= 2 && resolve && surface->resolveStencilTexture == nullptr)
            surface->resolveStencilTexture = NewTexture(SingleSample(stencil));
    }
    if (!resolve)
        CreateSingleSampleDepthTextures(surface, depthFormat);
    return true;
}

// Fills the resolve slots of a surface that renders straight into single-sample textures and
// leaves other surfaces alone apart from storing the format. Slots already filled are kept.
void GfxDeviceMetal::CreateSingleSampleDepthTextures(RenderSurfaceMetal* surface, int depthFormat)
{
    surface->depthFormat = depthFormat;
    if ((surface->metalFlags & kMetalSurfaceRendersToResolve) == 0)
        return;
    const TextureShape descriptor = SingleSample(SurfaceDescriptor(*surface, kGPUPixelFormatDepth32Float));
    if (surface->resolveDepthTexture == nullptr)
    {
        surface->resolveDepthTexture = NewTexture(descriptor);
        if (surface->resolveDepthTexture != nullptr && surface->texture != nullptr)
            surface->resolveDepthTexture->setLabel(surface->texture->label());
    }
    if (depthFormat == kDepthFormatDepthStencil && surface->resolveStencilTexture == nullptr)
    {
        TextureShape stencil = descriptor;
        stencil.pixelFormat = kGPUPixelFormatStencil8;
        surface->resolveStencilTexture = NewTexture(stencil);
        if (surface->resolveStencilTexture != nullptr && surface->stencilTexture != nullptr)
            surface->resolveStencilTexture->setLabel(surface->stencilTexture->label());
    }
}

void GfxDeviceMetal::DestroyRenderSurfacePlatform(RenderSurfaceBase* base)
{
    RenderSurfaceMetal* surface = AsMetalSurface(base);
    if (surface == nullptr)
        return;
    // The registration goes first, while the surface still holds the texture it names.
    if (surface->textureID != 0)
        DeleteTexture(surface->textureID);
    GPURelease(surface->texture);
    GPURelease(surface->resolveTexture);
    GPURelease(surface->stencilTexture);
    // The depth and stencil resolve slots are filled by the depth path alone, so colour surfaces
    // skip them.
    if (surface->isColor == 0)
    {
        GPURelease(surface->resolveDepthTexture);
        GPURelease(surface->resolveStencilTexture);
    }
}

// Copies the source over the destination through the base class. When both already describe the
// same identifier and size, the destination keeps its own hint flags and depth format, so
// re-aliasing every frame does not wipe them.
void GfxDeviceMetal::AliasRenderSurface(RenderSurfaceBase* destination, const RenderSurfaceBase* source)
{
    if (destination == nullptr || source == nullptr)
        return;
    RenderSurfaceMetal* target = AsMetalSurface(destination);
    // Compared before the copy, since afterwards the two would match in any case.
    const bool same = destination->textureID == source->textureID && destination->width == source->width &&
                      destination->height == source->height;
    const uint32_t keptFlags = target->metalFlags;
    const int32_t keptDepthFormat = target->depthFormat;
    GfxThreadableDevice::AliasRenderSurface(destination, source);
    if (same)
    {
        target->metalFlags = keptFlags;
        target->depthFormat = keptDepthFormat;
    }
}

void GfxDeviceMetal::SetRenderTargetHintPlatform(RenderSurfaceBase* surface, int bits, int mask)
{
    // `mask` selects the old bits that survive and `bits` is then added: flags 0x1 with mask 0x1
    // and bits 0x4 become 0x5, while mask 0 discards every earlier hint.
    if (surface != nullptr)
        AsMetalSurface(surface)->metalFlags =
            (AsMetalSurface(surface)->metalFlags & static_cast<uint32_t>(mask)) | static_cast<uint32_t>(bits);
}

void GfxDeviceMetal::SetRenderSurfaceName(RenderSurfaceBase* base, const char* name)
{
    RenderSurfaceMetal* surface = AsMetalSurface(base);
    if (surface == nullptr || name == nullptr || (surface->flags & kSurfaceStorageless) != 0 ||
        surface->texture == nullptr)
        return;
    // The main texture is labelled first because the resolve labels below are derived from it.
    surface->texture->setLabel(name);
    if (surface->isColor != 0)
    {
        if (surface->resolveTexture != nullptr)
            surface->resolveTexture->setLabel(ResolvedLabel(surface->texture));
        return;
    }
    if (surface->stencilTexture != nullptr)
        surface->stencilTexture->setLabel(name);
    if (surface->resolveDepthTexture != nullptr)
        surface->resolveDepthTexture->setLabel(ResolvedLabel(surface->texture));
    if (surface->resolveStencilTexture != nullptr)
        surface->resolveStencilTexture->setLabel(ResolvedLabel(surface->stencilTexture));
}

// Records the mipmap generation on the current command buffer; with no command buffer, no texture
// or no mipmap flag it does nothing.
void GfxDeviceMetal::GenerateMips(RenderSurfaceBase* base)
{
    RenderSurfaceMetal* surface = AsMetalSurface(base);
    if (surface == nullptr || (surface->flags & kSurfaceHasMipmaps) == 0 || surface->texture == nullptr ||
        m_Commands.commandBuffer == nullptr)
        return;
    // Metal allows one open encoder per command buffer, so the render encoder has to end before
    // the blit encoder starts.
    if (m_PassOpen)
        m_Commands.EndRenderEncoder();
    // Metal's encoders are autoreleased; the pool drops this one on return instead of leaving it
    // to an outer pool.
    GPUAutoreleasePool pool;
    GPUBlitCommandEncoder* blit = m_Commands.commandBuffer->blitCommandEncoder();
    blit->generateMipmapsForTexture(surface->texture);
    blit->endEncoding();
    // Later drawing has to open a new pass, as the previous encoder is gone.
    m_PassOpen = false;
}

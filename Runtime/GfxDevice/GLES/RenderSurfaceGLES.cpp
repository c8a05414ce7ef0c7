/*
 * Creates, shares, resolves, reads back and frees the GL storage behind render surfaces, held
 * either in a texture or in renderbuffers. Surfaces that share a texture also share one
 * heap-allocated count, and the holder that brings it to zero deletes the GL objects. Creation
 * prepares the surface first and then allocates storage, unless the surface's flags say it has
 * none. The readback and grab functions work on the framebuffer currently bound, send multisampled
 * colour through a resolved temporary surface, and put the previous read binding back when done.
 */
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/PixelConversionGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GLES/TextureStorageGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// These two are rows of the same format table that formatIndex points into, so they must change
// whenever that table is reordered.
constexpr int kStencilIndex8Row = 32;
constexpr int kRGBA8Row = 3;
constexpr int kShadowModeUnchanged = 2;

// The count starts at 1 for the surface that asks for it. It is a plain integer on the heap
// because several surfaces point to it, and later changes go through std::atomic_ref.
int32_t* AllocateSharedCount()
{
    int32_t* count = static_cast<int32_t*>(VANTO_MALLOC(kMemGfxDevice, sizeof(int32_t)));
    *count = 1;
    return count;
}

// Runs before storage is allocated and also for surfaces that get none. It gives the surface its
// share count, registers that count with the device, and limits the sample count to what the
// hardware offers: 8 samples with a maximum of 4 become 4, and 0 becomes 1.
void PrepareSurface(GfxDeviceGLES& device, RenderSurfaceGLES& surface, int formatIndex)
{
    surface.formatIndex = formatIndex;
    if (surface.sharedCount == nullptr)
    {
        surface.sharedCount = AllocateSharedCount();
        device.TrackSurfaceStorage(surface.sharedCount);
    }
    surface.samples = std::clamp(surface.samples, 1, std::max(GetGraphicsCaps().maxAntiAliasing, 1));
    // A surface with a texture identifier and no renderbuffer lives in a texture. Asking for the
    // record with a name here is what lets CreateSurfaceStorage find a nonzero name and take its
    // texture path.
    if (surface.textureID != 0 && surface.buffer == 0)
    {
        TextureGLES* texture = GetOrCreateTextureWithNameGLES(device.GetApi(), surface.textureID, surface.dimension);
        if (texture != nullptr)
            texture->formatIndex = formatIndex;
    }
}

// Storage of a prepared surface; answers the texture record when the surface got a texture.
TextureGLES* CreateSurfaceStorage(GfxDeviceGLES& device, RenderSurfaceGLES& surface)
{
    ApiGLES& api = device.GetApi();
    const GraphicsCaps& caps = GetGraphicsCaps();
    GfxTextureBinding binding;
    binding.texture = surface.textureID;
    // Bound on unit 0 because the parameter calls below and in CreateDepthRenderSurface act on
    // whichever texture is bound, not on a name.
    device.SetTextures(0, 1, &binding);
    TextureGLES* texture = QueryTextureGLES(surface.textureID);
    if (texture != nullptr && texture->name != 0)
    {
        // Only a surface of dimension 3 lets its depth count towards the mip chain; for the others
        // the depth is passed as 1.
        const int mips =
            (surface.flags & kSurfaceMipmaps) != 0
                ? CalculateMipMapCount(surface.width, surface.height, surface.dimension == 3 ? surface.depth : 1)
                : 1;
        const int used = AllocateTextureStorage(api, texture->name, surface.dimension, surface.formatIndex, mips,
                                                surface.width, surface.height, surface.depth);
        // The record is filled from the surface, with two exceptions: dimension 4 records a depth
        // of 6 whatever the surface says, and the mip count is the one the allocation returned,
        // not the one requested.
        texture->dimension = surface.dimension;
        texture->width = surface.width;
        texture->height = surface.height;
        texture->depth = surface.dimension == 4 ? 6 : std::max(surface.depth, 1);
        texture->mipCount = used;
        if (surface.dimension == 2)
            SetTextureParameters(api, 2, 1, 1, 0, false, kShadowModeUnchanged, 0.0f, 0);
        return texture;
    }
    // Without a usable texture the surface is backed by renderbuffers. Existing ones are kept, so
    // a second call does not replace them.
    if (surface.buffer == 0)
        surface.buffer = api.CreateRenderbuffer(surface.samples, surface.formatIndex, surface.width, surface.height);
    // A separate stencil renderbuffer is made only when the format includes stencil but the
    // context cannot pack it together with depth. It takes the same size and sample count as the
    // main buffer, since both end up attached to one framebuffer.
    if (surface.stencilBuffer == 0 && api.translate.IsDepthStencilFormat(surface.formatIndex) &&
        !caps.glesHasPackedDepthStencil && !caps.glesNoStencilFromDepthTexture)
        surface.stencilBuffer =
            api.CreateRenderbuffer(surface.samples, kStencilIndex8Row, surface.width, surface.height);
    return nullptr;
}

// A back buffer's format comes from the graphics caps and the surface's sRGB flag, so its own
// formatIndex is ignored. Comparisons between surfaces must use this function instead of reading
// the field.
int SurfaceFormatIndex(const GfxDeviceGLES& device, const RenderSurfaceGLES& surface)
{
    if (surface.isBackBuffer != 0)
        return const_cast<GfxDeviceGLES&>(device).GetApi().translate.GetRenderTextureFormatGLIndex(
            GetGraphicsCaps().glesBackBufferFormat, (surface.flags & kSurfaceSRGB) != 0);
    return surface.formatIndex;
}

// Pixel size of the image formats a readback fills, 0 for the others.
int ReadbackPixelSize(int format)
{
    switch (format)
    {
    case 1:
        return 1;
    case 3:
        return 3;
    case 4:
    case 5:
        return 4;
    case 6:
    case 20:
        return 16;
    case 7:
        return 2;
    case 17:
        return 8;
    default:
        return 0;
    }
}
} // namespace

void CreateColorRenderSurface(GfxDeviceGLES& device, RenderSurfaceGLES& surface, int formatIndex)
{
    PrepareSurface(device, surface, formatIndex);
    if ((surface.flags & kSurfaceNoStorage) == 0)
        CreateSurfaceStorage(device, surface);
}

// Depth kept in a texture needs more set-up than colour: after the storage exists, the sample
// count drops to 1 and the comparison mode is chosen. Depth kept in a renderbuffer returns before
// that and keeps its samples.
void CreateDepthRenderSurface(GfxDeviceGLES& device, RenderSurfaceGLES& surface, int formatIndex)
{
    PrepareSurface(device, surface, formatIndex);
    if ((surface.flags & kSurfaceNoStorage) != 0)
        return;
    TextureGLES* texture = CreateSurfaceStorage(device, surface);
    if (texture == nullptr)
        return;
    surface.samples = 1;
    // The target comes from the record's dimension, which CreateSurfaceStorage has just written.
    // The texture is still bound from that call, so the parameters below reach it.
    const GLenum target = device.GetApi().translate.textureTarget[texture->dimension];
    // Comparison is on only where the depth is sampled through shadow samplers: a plain sampler reading a depth
    // texture with comparison on is undefined on OpenGL ES 3 (Mesa returns the comparison, not the depth). OpenGL
    // ES 2 has no comparison mode without shadow samplers.
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasShadowSamplers)
    {
        if (!caps.glesIsES2)
            device.GetApi().gl.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_NONE);
        return;
    }
    // The flag records on the surface that comparison is on, matching the two texture parameters
    // that follow.
    surface.flags |= kSurfaceDepthCompare;
    device.GetApi().gl.glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    device.GetApi().gl.glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

// Adds one holder to the surface's count, even when no texture is given, so each call must be
// balanced by one DestroyRenderSurfaceStorage. With a texture, its record is copied under the
// surface's own identifier, after which two identifiers lead to the same GL texture.
void ShareSurfaceTexture(RenderSurfaceGLES& surface, TextureID texture)
{
    if (surface.sharedCount != nullptr)
        std::atomic_ref<int32_t>(*surface.sharedCount).fetch_add(1, std::memory_order_seq_cst);
    if (texture == 0)
        return;
    const TextureGLES* source = QueryTextureGLES(texture);
    if (source != nullptr && surface.textureID != 0)
        SetTextureRecordGLES(surface.textureID, *source);
}

// Gives up one hold on the storage. The subtraction returns the old value, hence the extra -1:
// with two holders it returns 2 and leaves 1, so the GL objects stay. A surface without a count is
// treated as the last holder.
void DestroyRenderSurfaceStorage(GfxDeviceGLES& device, RenderSurfaceGLES& surface)
{
    const int32_t remaining =
        surface.sharedCount != nullptr
            ? std::atomic_ref<int32_t>(*surface.sharedCount).fetch_sub(1, std::memory_order_seq_cst) - 1
            : 0;
    if (remaining <= 0)
    {
        // The device is told before the count is freed, while the pointer still identifies the
        // storage. The answer says whether the storage belonged to a lost context.
        const bool lost = device.ForgetSurfaceStorage(surface.sharedCount);
        VANTO_FREE(kMemGfxDevice, surface.sharedCount);
        surface.sharedCount = nullptr;
        if (surface.textureID != 0)
            device.DeleteTexture(surface.textureID);
        // Names of a lost context may already be the new context's renderbuffers.
        if (!lost)
        {
            device.GetApi().DeleteRenderbuffer(surface.buffer);
            device.GetApi().DeleteRenderbuffer(surface.stencilBuffer);
        }
        return;
    }
    // Another holder keeps the GL texture; only this identifier's record goes.
    if (surface.textureID != 0)
        ForgetTextureGLES(surface.textureID);
}

// Resets a surface to describe something the shell provides, with no storage made here. The sample
// count is set to 1 whatever the description says, while the format, texture identifier and
// buffers are left as they were. Flags are added to, not replaced. A count made here is not
// registered with the device.
void InitShellSurface(RenderSurfaceGLES& surface, bool color, const ShellSurfaceDesc& desc)
{
    surface.samples = 1;
    surface.flags |= kSurfaceNoStorage;
    surface.dimension = 2;
    surface.isColor = color ? 1 : 0;
    surface.width = desc.width;
    surface.height = desc.height;
    surface.depth = 1;
    surface.isBackBuffer = desc.backBuffer ? 1 : 0;
    // A refreshed surface starts with the default load and store actions.
    surface.contentsState = 0;
    surface.storeAction = 0;
    if (surface.sharedCount == nullptr)
        surface.sharedCount = AllocateSharedCount();
}

RenderSurfaceGLES* CreateShellSurface(GfxDeviceGLES& device, bool color, const ShellSurfaceDesc& desc)
{
    RenderSurfaceGLES* surface = AsGLES(device.AllocRenderSurface(color));
    InitShellSurface(*surface, color, desc);
    return surface;
}

// Ties a GL texture name from the shell to a texture identifier and returns that identifier. A
// given surface wins over the texture argument. If neither has an identifier, one is allocated and
// stored in the surface, but only for a nonzero name; otherwise the result is 0 and no record is
// made.
TextureID RegisterShellTexture(GfxDeviceGLES& device, RenderSurfaceGLES* surface, TextureID texture, GLuint name)
{
    if (surface != nullptr)
        texture = surface->textureID;
    if (texture == 0 && name != 0)
    {
        texture = device.AllocTextureID();
        if (surface != nullptr)
            surface->textureID = texture;
    }
    if (texture == 0)
        return texture;
    TextureGLES* record = GetOrCreateTextureGLES(texture, 2);
    // Whatever the record knew of another GL texture does not hold for this one.
    if (record->name != name)
        *record = TextureGLES();
    record->name = name;
    record->shellOwned = true;
    // Without a surface there is nothing to take a format or size from, so the record describes a
    // 1 by 1 RGBA8 texture.
    record->formatIndex = surface != nullptr ? surface->formatIndex : kRGBA8Row;
    record->width = surface != nullptr ? surface->width : 1;
    record->height = surface != nullptr ? surface->height : 1;
    record->depth = 1;
    record->mipCount = 1;
    return texture;
}

// Wraps GL objects the shell already made, reusing the given surface or allocating one when it is
// null. With the no-storage flag the result is a plain shell surface, and the texture,
// renderbuffer and format arguments go unused.
RenderSurfaceGLES* CreateShellSurfaceFromGLFormat(GfxDeviceGLES& device, RenderSurfaceGLES* surface, bool color,
                                                  int dimension, TextureID texture, GLuint colorRenderbuffer,
                                                  GLenum internalFormat, uint32_t flags, const ShellSurfaceDesc& desc)
{
    const int formatIndex = device.GetApi().translate.GetFormatIndexForInternalFormat(internalFormat);
    if ((flags & kSurfaceNoStorage) != 0)
    {
        if (surface == nullptr)
            return CreateShellSurface(device, color, desc);
        InitShellSurface(*surface, color, desc);
        return surface;
    }
    if (surface == nullptr)
        surface = AsGLES(device.AllocRenderSurface(color));
    // Its storage is the device's to track, so the count is made here rather than by the shell surface's set-up.
    if (surface->sharedCount == nullptr)
    {
        surface->sharedCount = AllocateSharedCount();
        device.TrackSurfaceStorage(surface->sharedCount);
    }
    InitShellSurface(*surface, color, desc);
    // These assignments have to follow InitShellSurface, which sets the no-storage flag, dimension
    // 2 and one sample. Replacing the flags outright removes the no-storage flag again, because
    // this path is reached only when the caller did not pass it.
    surface->textureID = texture;
    surface->flags = flags;
    surface->dimension = dimension;
    surface->samples = std::clamp(desc.samples, 1, std::max(GetGraphicsCaps().maxAntiAliasing, 1));
    surface->buffer = colorRenderbuffer;
    surface->formatIndex = formatIndex;
    surface->stencilBuffer = 0;
    if (texture != 0)
    {
        // Updates the description of the texture but leaves its GL name alone.
        TextureGLES* record = GetOrCreateTextureGLES(texture, dimension);
        record->formatIndex = formatIndex;
        record->width = surface->width;
        record->height = surface->height;
        record->depth = 1;
        record->mipCount = 1;
    }
    return surface;
}

// Tells whether the source must be resolved before its pixels can be copied. A null destination
// skips the format comparison and leaves only the sample count to decide.
bool NeedsResolve(GfxDeviceGLES& device, const RenderSurfaceGLES& source, const RenderSurfaceGLES* destination)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasMultisampling || caps.glesHasMultisampledRenderToTexture)
        return false;
    const GLTranslationGLES& translate = device.GetApi().translate;
    // Copying between a float and a non-float format needs a conversion, so it counts as a resolve
    // even for a source with a single sample, provided blits are available.
    if (destination != nullptr && caps.glesHasFramebufferBlit &&
        translate.IsFloatFormat(SurfaceFormatIndex(device, source)) !=
            translate.IsFloatFormat(SurfaceFormatIndex(device, *destination)))
        return true;
    // GL_SAMPLES describes the framebuffer bound at this moment, so the answer is right for a back
    // buffer only while it is bound.
    if (source.isBackBuffer != 0)
        return device.GetApi().GetInteger(GL_SAMPLES) > 0;
    return source.samples > 1;
}

// Resolves the whole of the source, without an offset, into the destination. The source must be
// part of the bound setup, as the pixels are read from the framebuffer at binding 0.
void ResolveColor(GfxDeviceGLES& device, FrameBufferGLES& manager, RenderSurfaceGLES& destination,
                  RenderSurfaceGLES& source)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasMultisampling || caps.glesHasMultisampledRenderToTexture)
        return;
    ApiGLES& api = device.GetApi();
    const RenderTargetSetup& bound = manager.BoundSetup();
    int readAttachment = 0;
    // Finds which colour slot holds the source by comparing renderbuffers or textures; zero is
    // excluded so that two surfaces lacking one do not match. If nothing matches, slot 0 is read.
    // A source in slot 2 gives read attachment 3 + 2 = 5.
    for (int i = 0; i < bound.colorCount && i < kMaxSupportedRenderTargets; ++i)
    {
        const RenderSurfaceGLES* color = static_cast<const RenderSurfaceGLES*>(bound.color[i]);
        if (color != nullptr && ((source.buffer != 0 && color->buffer == source.buffer) ||
                                 (source.textureID != 0 && color->textureID == source.textureID)))
        {
            readAttachment = i;
            break;
        }
    }
    // Read attachments count from GL_COLOR_ATTACHMENT0 at 3 in the wrapper's read-buffer table.
    constexpr int kReadAttachmentColor0 = 3;
    const GLESHandle target = manager.GetFramebufferForColor(&destination);
    api.ResolveFramebuffer(api.GetFramebufferBinding(0), kReadAttachmentColor0 + readAttachment, target,
                           destination.width, destination.height, 0);
}

void ResolveDepth(GfxDeviceGLES& device, FrameBufferGLES& manager, RenderSurfaceGLES& destination)
{
    if (!GetGraphicsCaps().glesHasFramebufferBlit)
        return;
    // Must run before the binding is queried below, because whatever framebuffer is then at
    // binding 0 becomes the source of the resolve.
    manager.PrepareForRendering();
    ApiGLES& api = device.GetApi();
    const GLESHandle target = manager.GetFramebufferForDepth(&destination);
    constexpr int kReadAttachmentDepth = 3;
    constexpr int kMaskDepth = 1;
    api.ResolveFramebuffer(api.GetFramebufferBinding(0), kReadAttachmentDepth, target, destination.width,
                           destination.height, kMaskDepth);
    manager.Invalidate();
}

// Returns null when the source can be read as it is. Otherwise it returns a new surface with the
// source's size and the destination's format, and leaves its framebuffer bound for reading. The
// caller has to pass the result to ReleaseTemporary and restore the read binding itself.
RenderSurfaceGLES* ResolveIntoTemporary(GfxDeviceGLES& device, FrameBufferGLES& manager, RenderSurfaceGLES& source,
                                        const RenderSurfaceGLES& destination)
{
    if (!NeedsResolve(device, source, &destination))
        return nullptr;
    RenderSurfaceGLES* temporary = AsGLES(device.AllocRenderSurface(true));
    // A new texture identifier with no renderbuffer sends the creation below down the texture
    // path. The size and dimension must be set first, since the storage is allocated from them.
    temporary->textureID = device.AllocTextureID();
    temporary->width = source.width;
    temporary->height = source.height;
    temporary->depth = 1;
    temporary->dimension = 2;
    CreateColorRenderSurface(device, *temporary, SurfaceFormatIndex(device, destination));
    ResolveColor(device, manager, *temporary, source);
    ApiGLES& api = device.GetApi();
    api.BindFramebuffer(1, manager.GetFramebufferForColor(temporary));
    return temporary;
}

// Accepts null, so callers need not check whether a resolve took place. The manager's framebuffer
// goes back to binding 0 before the surface is destroyed, and the storage is released while the
// surface structure still exists.
void ReleaseTemporary(GfxDeviceGLES& device, FrameBufferGLES& manager, RenderSurfaceGLES* temporary)
{
    if (temporary == nullptr)
        return;
    device.GetApi().BindFramebuffer(0, manager.BoundFramebuffer());
    device.DestroyRenderSurfacePlatform(temporary);
    device.DeallocRenderSurface(temporary);
}

// Copies a rectangle of the bound colour target into the image. It returns false only when the
// image cannot take the pixels: unsupported format, no data, or rows too short. A rectangle that
// misses the image returns true and leaves it unchanged.
bool ReadbackImageGLES(GfxDeviceGLES& device, FrameBufferGLES& manager, ImageReference& image, int x, int y, int width,
                       int height, int destinationX, int destinationY)
{
    ApiGLES& api = device.GetApi();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int format = image.GetFormat();
    const int pixelSize = ReadbackPixelSize(format);
    // Rows shorter than the image's pixels would overlap, the last one running past the image.
    if (pixelSize == 0 || image.GetImageData() == nullptr || image.GetRowBytes() < image.GetWidth() * pixelSize)
        return false;
    const GLESHandle previousRead = api.GetFramebufferBinding(1);
    api.BindFramebuffer(1, api.GetFramebufferBinding(0));
    RenderSurfaceGLES* color = AsGLES(manager.BoundSetup().color[0]);
    if (color != nullptr && color->formatIndex == 0 && color->isBackBuffer == 0)
        color->formatIndex = kRGBA8Row;
    // Multisampled pixels cannot be read: they are resolved into a temporary surface first.
    RenderSurfaceGLES* temporary = color != nullptr ? ResolveIntoTemporary(device, manager, *color, *color) : nullptr;

    GLenum readType = GL_UNSIGNED_BYTE;
    // The two half-float constants have different values in GL, so the API level decides which one
    // is used.
    if (format == 6 || format == 17 || format == 20)
        readType = api.GetLevel() == 1 ? GLenum(GL_HALF_FLOAT_OES) : GLenum(GL_HALF_FLOAT);
    GLenum readFormat = GL_RGBA;
    if (caps.glesHasImplementationReadFormat)
    {
        // The preferred read format depends on the framebuffer bound for reading, so it is queried
        // only after the temporary, if there is one, has been bound.
        readFormat = static_cast<GLenum>(api.GetInteger(GL_IMPLEMENTATION_COLOR_READ_FORMAT));
        readType = static_cast<GLenum>(api.GetInteger(GL_IMPLEMENTATION_COLOR_READ_TYPE));
    }

    // The image takes only what fits from the destination corner on: a rectangle larger than the image
    // must not write past its rows.
    const int columns = std::min(width, image.GetWidth() - destinationX);
    const int rows = std::min(height, image.GetHeight() - destinationY);
    if (destinationX < 0 || destinationY < 0 || columns <= 0 || rows <= 0)
    {
        ReleaseTemporary(device, manager, temporary);
        api.BindFramebuffer(1, previousRead);
        return true;
    }
    uint8_t* destination = image.GetImageData() + static_cast<ptrdiff_t>(image.GetRowBytes()) * destinationY +
                           static_cast<ptrdiff_t>(destinationX) * pixelSize;

    const int imageRow = format == 5 ? 0 : api.translate.GetTextureFormatGLIndex(format, false);
    const GLESFormatDesc& row = api.translate.GetGLFormat(imageRow);
    // Formats 5, 6 and 7 leave this false and have no exception below, so they always go through
    // the scratch buffer.
    bool formatAllows = false;
    if (format == 1)
        formatAllows = readFormat == GL_ALPHA;
    else if (format == 3)
        formatAllows = readFormat == GL_RGB;
    else if (format == 4 || format == 17 || format == 20)
        formatAllows = readFormat == GL_RGBA;
    const bool tightRows = image.GetRowBytes() == image.GetWidth() * pixelSize;
    // Reading straight into the image requires the rectangle to span complete rows without padding
    // and to fit vertically, because glReadPixels writes consecutive rows and knows nothing of the
    // image's bounds.
    const bool direct = destinationX == 0 && width == image.GetWidth() && height <= rows && tightRows &&
                        ((row.type == readType && row.format == readFormat && formatAllows) ||
                         (format == 17 && (readType == GL_HALF_FLOAT || readType == GL_HALF_FLOAT_OES)) ||
                         (format == 20 && readType == GL_FLOAT && api.GetLevel() >= 5));
    if (direct)
    {
        api.gl.glReadPixels(x, y, width, height, readFormat, readType, destination);
    }
    else
    {
        const bool floatRead = readType == GL_FLOAT || readType == GL_HALF_FLOAT || readType == GL_HALF_FLOAT_OES;
        // Float values are kept only if both the framebuffer and the image can hold them; in other
        // cases the read uses 8-bit RGBA. Either scratch pixel is a multiple of four bytes, so its
        // rows need no padding under GL's default pack alignment.
        const int scratchFormat = floatRead && (format == 6 || format == 17 || format == 20) ? 20 : 4;
        const GLESFormatDesc& scratchRow =
            api.translate.GetGLFormat(api.translate.GetTextureFormatGLIndex(scratchFormat, false));
        const int scratchPixel = GetConvertiblePixelSizeGLES(scratchFormat);
        // Only the part that lands in the image is read: a huge rectangle must not size the scratch.
        std::vector<uint8_t> scratch(static_cast<size_t>(columns) * static_cast<size_t>(rows) *
                                     static_cast<size_t>(scratchPixel));
        api.gl.glReadPixels(x, y, columns, rows, scratchRow.format, scratchRow.type, scratch.data());
        ConvertPixelsGLES(scratchFormat, scratch.data(), columns * scratchPixel, format, destination,
                          image.GetRowBytes(), columns, rows);
    }
    ReleaseTemporary(device, manager, temporary);
    api.BindFramebuffer(1, previousRead);
    return true;
}

// Copies a rectangle of the bound colour target to the origin of the destination texture, choosing
// the cheapest route the two formats allow: direct resolve, GL copy, blit, then a round trip
// through the CPU. Without a source, or without a GL texture in the destination, nothing is
// copied.
void GrabIntoRenderTextureGLES(GfxDeviceGLES& device, FrameBufferGLES& manager, RenderSurfaceGLES& destination, int x,
                               int y, int width, int height)
{
    ApiGLES& api = device.GetApi();
    const GLTranslationGLES& translate = api.translate;
    const GLESHandle previousRead = api.GetFramebufferBinding(1);
    api.BindFramebuffer(1, api.GetFramebufferBinding(0));
    RenderSurfaceGLES* source = AsGLES(manager.BoundSetup().color[0]);
    if (source == nullptr)
    {
        api.BindFramebuffer(1, previousRead);
        return;
    }
    const int destinationFormat = SurfaceFormatIndex(device, destination);
    TextureGLES* texture = QueryTextureGLES(destination.textureID);
    if (texture == nullptr || texture->name == 0)
    {
        api.BindFramebuffer(1, previousRead);
        return;
    }
    // ResolveColor takes no rectangle, so this shortcut is limited to grabs of the full source in
    // an identical format. It avoids the temporary altogether.
    if (NeedsResolve(device, *source, &destination) && x == 0 && y == 0 && width == source->width &&
        height == source->height && SurfaceFormatIndex(device, *source) == destinationFormat)
    {
        ResolveColor(device, manager, destination, *source);
        api.BindFramebuffer(1, previousRead);
        return;
    }
    // A multisampled source is copied from a resolved temporary, bound for reading.
    RenderSurfaceGLES* temporary = ResolveIntoTemporary(device, manager, *source, destination);
    if (temporary != nullptr)
        source = temporary;
    const GLESHandle sourceFramebuffer =
        temporary != nullptr ? manager.GetFramebufferForColor(temporary) : api.GetFramebufferBinding(0);
    // Computed after the switch to the temporary, which was created in the destination's format. A
    // resolved source therefore passes the equality test in copyAllowed. Its size equals the
    // original's, so x and y remain valid.
    const int sourceFormat = SurfaceFormatIndex(device, *source);
    GfxTextureBinding binding;
    binding.texture = destination.textureID;
    // The destination is bound only now because creating the temporary binds that surface's
    // texture to the same unit, and glCopyTexSubImage2D writes to whatever is bound.
    device.SetTextures(0, 1, &binding);
    const bool sourceInteger = translate.IsIntegerFormat(sourceFormat);
    const bool destinationInteger = translate.IsIntegerFormat(destinationFormat);
    int sourceColor = 0, sourceAlpha = 0, destinationColor = 0, destinationAlpha = 0;
    const bool counts = translate.GetChannelCounts(sourceFormat, &sourceColor, &sourceAlpha) &&
                        translate.GetChannelCounts(destinationFormat, &destinationColor, &destinationAlpha) &&
                        sourceColor + sourceAlpha > 0 && destinationColor + destinationAlpha > 0;
    // Differing formats may be copied only if both or neither are integer. Outside a desktop
    // context, floats are also ruled out and the source must supply at least the destination's
    // channels: a source with 3 colour and 0 alpha fails against 3 and 1, since 0 is less than 1.
    const bool copyAllowed = sourceFormat == destinationFormat ||
                             (sourceInteger == destinationInteger &&
                              (GetGraphicsCaps().glesDesktopContext ||
                               (!translate.IsFloatFormat(sourceFormat) && !translate.IsFloatFormat(destinationFormat) &&
                                counts && sourceColor >= destinationColor && sourceAlpha >= destinationAlpha)));
    if (copyAllowed)
    {
        api.gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    }
    else if (GetGraphicsCaps().glesHasFramebufferBlit && sourceInteger == destinationInteger)
    {
        constexpr int kReadAttachmentColor = 3;
        api.BlitFramebuffer(sourceFramebuffer, kReadAttachmentColor, manager.GetFramebufferForColor(&destination),
                            {0, kGLESAnyContext}, x, y, width, height, 0, 0, width, height, 0);
    }
    else if (destinationFormat == kRGBA8Row)
    {
        // The last route reads RGBA bytes into memory and uploads them again, which only suits an
        // RGBA8 destination. A 256 by 256 grab needs 262144 bytes.
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
        api.gl.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        UploadTextureLevel(api, texture->name, 2, 0, destinationFormat, 0, width, height, 1, pixels.size(),
                           pixels.data());
    }
    else
    {
        // No route fits: the failure is logged and the destination keeps its contents, while the
        // clean-up below still runs.
        ReportLogMessage(Format("Unsupported render texture format :%d", destinationFormat).c_str(), 0, "", 308,
                         kLogModeError, 0, 0, 0);
    }
    ReleaseTemporary(device, manager, temporary);
    api.BindFramebuffer(1, previousRead);
}

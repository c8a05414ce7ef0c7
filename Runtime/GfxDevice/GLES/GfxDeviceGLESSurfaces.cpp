// The OpenGL ES device's render-surface slots.
#include <algorithm>
#include <limits>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GLES/TextureStorageGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

// Returns false without creating storage when the format is outside the table or translates to an
// index of zero or less. The sRGB flag takes part in the lookup, so it must be set on the surface
// beforehand.
bool GfxDeviceGLES::CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, int colorFormat)
{
    const bool sRGB = (surface->flags & kSurfaceSRGB) != 0;
    const int index = colorFormat >= 0 && colorFormat < kGLESRenderTextureFormatCount
                          ? m_Api.translate.GetRenderTextureFormatGLIndex(colorFormat, sRGB)
                          : -1;
    if (index <= 0)
        return false;
    CreateColorRenderSurface(*this, *AsGLES(surface), index);
    return true;
}

// Unlike the colour version this never refuses: a format outside 0 to 2 falls back to index 0 and
// the call still reports success.
bool GfxDeviceGLES::CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int depthFormat)
{
    const int index = depthFormat >= 0 && depthFormat < 3 ? m_Api.translate.GetDepthFormatGLIndex(depthFormat) : 0;
    CreateDepthRenderSurface(*this, *AsGLES(surface), index);
    return true;
}

// Removes each reference to the surface before its storage goes. Framebuffer objects are not
// shared between GL contexts, so every context's framebuffer has to let go of the surface itself.
void GfxDeviceGLES::DestroyRenderSurfacePlatform(RenderSurfaceBase* base)
{
    RenderSurfaceGLES& surface = *AsGLES(base);
    GraphicsContextGLES* current = m_Contexts->Current();
    m_Contexts->ForEach(
        [&](GraphicsContextGLES& context)
        {
            // The current context is left out here because it takes the separate
            // DestroySurfaceCurrent path below.
            if (&context != current)
                context.framebuffer->DestroySurfaceOther(surface);
        });
    for (size_t i = 0; i < m_PendingMipmaps.size();)
    {
        // After an erase the next entry moves into slot i, so the index advances only when nothing
        // was removed. Repeated entries are all found this way.
        if (m_PendingMipmaps[i] == base)
            m_PendingMipmaps.erase(m_PendingMipmaps.begin() + static_cast<ptrdiff_t>(i));
        else
            ++i;
    }
    GetFrameBuffer().DestroySurfaceCurrent(surface);
    // Last, since the steps above still work with the surface.
    DestroyRenderSurfaceStorage(*this, surface);
}

void GfxDeviceGLES::AliasRenderSurfaceTexture(RenderSurfaceBase* clone, TextureID sourceTexture)
{
    ShareSurfaceTexture(*AsGLES(clone), sourceTexture);
}

// Both surfaces must be colour surfaces, the source must own a buffer and the destination a GL
// texture. These checks come before PrepareForRendering, so a refused resolve logs an error and
// leaves the framebuffer untouched.
void GfxDeviceGLES::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (source == nullptr || destination == nullptr || source->isColor == 0 || destination->isColor == 0)
    {
        ErrorString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    const TextureGLES* texture = QueryTextureGLES(destination->textureID);
    if (texture == nullptr || texture->name == 0 || AsGLES(source)->buffer == 0)
    {
        ErrorString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    FrameBufferGLES& framebuffer = GetFrameBuffer();
    framebuffer.PrepareForRendering();
    ResolveColor(*this, framebuffer, *AsGLES(destination), *AsGLES(source));
}

// The first surface is ignored, and a null depth surface ends the call without an error message.
void GfxDeviceGLES::ResolveDepthIntoTexture(RenderSurfaceBase*, RenderSurfaceBase* depth)
{
    if (depth == nullptr)
        return;
    FrameBufferGLES& framebuffer = GetFrameBuffer();
    framebuffer.PrepareForRendering();
    ResolveDepth(*this, framebuffer, *AsGLES(depth));
}

bool GfxDeviceGLES::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destinationX,
                                  int destinationY)
{
    FrameBufferGLES& framebuffer = GetFrameBuffer();
    framebuffer.PrepareForRendering();
    return ReadbackImageGLES(*this, framebuffer, image, left, bottom, width, height, destinationX, destinationY);
}

// A null or back-buffer target is skipped silently, since the pixels are meant for a render
// texture. The depth surface is not used.
void GfxDeviceGLES::GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase*, int x, int y, int width,
                                          int height)
{
    if (color == nullptr || color->isBackBuffer != 0)
        return;
    FrameBufferGLES& framebuffer = GetFrameBuffer();
    framebuffer.PrepareForRendering();
    GrabIntoRenderTextureGLES(*this, framebuffer, *AsGLES(color), x, y, width, height);
}

// Making render textures and the back buffer the active target.
#include <algorithm>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/CameraProjection.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Platform/ScreenManager.h"

namespace
{
// Repacks request flags into the bits a RenderTargetSetup carries. Bit 8 matters later:
// ApplyRenderTargets reads it to resolve even a target that stays bound.
uint32_t TranslateTargetFlags(uint32_t flags)
{
    uint32_t setup = 0;
    if ((flags & kRTFlagResolveBound) != 0)
        setup |= 8;
    if ((flags & kRTFlagForceColorLoad) != 0)
        setup |= 1;
    if ((flags & kRTFlagForceDepthLoad) != 0)
        setup |= 2;
    // These two flags keep their own bit values, because ApplyRenderTargets tests
    // kRTFlagNoResolvePrevious directly on setup.flags.
    setup |= flags & (kRTFlagPassThrough10 | kRTFlagNoResolvePrevious);
    return setup;
}

RectInt ToRectInt(const Rectf& rect)
{
    // The casts cut toward zero, so 99.9 becomes 99; callers that need rounding do it beforehand.
    return {static_cast<int32_t>(rect.x), static_cast<int32_t>(rect.y), static_cast<int32_t>(rect.width),
            static_cast<int32_t>(rect.height)};
}

// Takes the surface's pending actions into the setup's bytes and clears them on the surface.
void TakeSurfaceActions(RenderSurfaceBase* surface, bool forceLoad, uint8_t& load, uint8_t& store)
{
    // A forced load overrides the recorded contents state. Both fields are reset afterwards, so an
    // action applies to one bind only; a surface listed twice hands zeros to its second slot
    // unless the load is forced.
    load = forceLoad ? 2 : surface->contentsState;
    store = surface->storeAction;
    surface->contentsState = 0;
    surface->storeAction = 0;
}

// Builds a complete setup from loose surfaces. A null color entry or null depth stands for the
// matching back buffer surface, and pending load and store actions are consumed on the way.
bool SetRenderTargetsImpl(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                          RenderTexture* const* textures, int mipLevel, int cubeFace, int depthSlice, uint32_t flags)
{
    GfxDevice& device = GetGfxDevice();
    RenderTargetSetup setup;
    // Bounds the writes into the setup's color arrays; a negative count becomes a setup with no
    // color targets.
    colorCount = std::clamp(colorCount, 0, kMaxSupportedRenderTargets);
    for (int i = 0; i < colorCount; ++i)
    {
        RenderSurfaceBase* surface = colors[i] != nullptr ? colors[i] : device.GetBackBufferColorSurface();
        setup.color[i] = surface;
        // The device may have no back buffer surface to offer, so the substitute can be null as
        // well.
        if (surface != nullptr)
            TakeSurfaceActions(surface, (flags & kRTFlagForceColorLoad) != 0, setup.colorLoadAction[i],
                               setup.colorStoreAction[i]);
    }
    setup.depth = depth != nullptr ? depth : device.GetBackBufferDepthSurface();
    if (setup.depth != nullptr)
        TakeSurfaceActions(setup.depth, (flags & kRTFlagForceDepthLoad) != 0, setup.depthLoadAction,
                           setup.depthStoreAction);
    setup.colorCount = colorCount;

    // The highest mip level comes from the first color surface. A 256 by 256 surface has 9 levels,
    // so a request for level 12 ends up as 8; the back buffer or a missing surface allows level 0
    // only.
    int maxMip = 0;
    const RenderSurfaceBase* first = colorCount > 0 ? setup.color[0] : nullptr;
    if (first != nullptr && first->isBackBuffer == 0)
        maxMip = CalculateMipMapCount(first->width, first->height, 1) - 1;
    setup.mipLevel = std::clamp(mipLevel, 0, std::max(maxMip, 0));
    setup.cubeFace = cubeFace;
    setup.depthSlice = depthSlice;
    setup.flags = TranslateTargetFlags(flags);
    // The untranslated flags go along too, since kRTFlagKeepViewport is not carried over into
    // setup.flags.
    RenderTexture::ApplyRenderTargets(setup, textures, flags);
    return true;
}
} // namespace

// Creates the texture on demand. Null and a failed creation look the same after EnsureCreated, and
// both bind the back buffer.
bool RenderTexture::SetActive(RenderTexture* texture, int mipLevel, int cubeFace, int depthSlice, uint32_t flags)
{
    texture = EnsureCreated(texture);
    GfxDevice& device = GetGfxDevice();
    RenderSurfaceBase* color;
    RenderSurfaceBase* depth;
    if (texture != nullptr)
    {
        color = texture->m_ColorSurface;
        depth = texture->m_DepthSurface;
        // Read after creation, because Create may settle on a single level even when mipmaps were
        // requested.
        mipLevel = texture->GetMipmapCount() > 1 ? mipLevel : 0;
    }
    else
    {
        color = device.GetBackBufferColorSurface();
        depth = device.GetBackBufferDepthSurface();
        mipLevel = 0;
    }
    RenderTexture* const textures[1] = {texture};
    return SetRenderTargetsImpl(1, &color, depth, textures, mipLevel, cubeFace, depthSlice, flags);
}

bool RenderTexture::SetActiveSurfaces(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                      RenderTexture* const* textures, int mipLevel, int cubeFace, int depthSlice,
                                      uint32_t flags)
{
    return SetRenderTargetsImpl(colorCount, colors, depth, textures, mipLevel, cubeFace, depthSlice, flags);
}

// Common end of the bind paths: resolves the outgoing targets, switches the device, then sets
// viewport and projection flip to match the new target.
void RenderTexture::ApplyRenderTargets(const RenderTargetSetup& setup, RenderTexture* const* textures, uint32_t flags)
{
    GfxDevice& device = GetGfxDevice();
    if ((setup.flags & kRTFlagNoResolvePrevious) == 0)
    {
        // Resolving has to come before SetRenderTargets, because the loop asks the device which
        // surfaces are still active.
        const int active = device.GetActiveRenderTargetCount();
        for (int i = 0; i < active; ++i)
        {
            const RenderSurfaceBase* current = device.GetActiveRenderColorSurface(i);
            // A setup passed through SetActiveSetup has an unchecked count, so the search range is
            // limited to 8 entries here.
            RenderSurfaceBase* const* end = setup.color + std::clamp(setup.colorCount, 0, 8);
            const bool staysBound = std::find(setup.color, end, current) != end;
            // A surface that is bound again is still being drawn into, so its resolve waits unless
            // bit 8 demands it now.
            if (staysBound && (setup.flags & 8) == 0)
                continue;
            RenderTexture* previous = GetActive(i);
            if (previous != nullptr && previous->m_AntiAliasing > 1)
                ResolveAntiAliasing(*previous);
        }
    }
    device.SetRenderTargets(setup);

    const RenderSurfaceBase* first = setup.colorCount > 0 ? setup.color[0] : nullptr;
    // A setup without a first color surface takes the back buffer's path for viewport and
    // projection.
    const bool backBuffer = first == nullptr || first->isBackBuffer != 0;
    const RenderTexture* texture = textures != nullptr ? textures[0] : nullptr;
    if ((flags & kRTFlagKeepViewport) == 0)
    {
        const bool eye = texture != nullptr && texture->m_IsEyeTexture;
        // A rendering camera decides the viewport for the back buffer and eye textures. Without
        // one, an eye texture uses its full size and the back buffer the screen size, or zero when
        // there is no screen manager.
        if (backBuffer || eye)
        {
            RenderManager* manager = GetRenderManagerPtr();
            const Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
            if (camera != nullptr && camera->IsRendering())
                device.SetViewport(ToRectInt(camera->GetScreenPixelRect()));
            else if (eye)
                device.SetViewport({0, 0, texture->m_Width, texture->m_Height});
            else
            {
                const ScreenManager* screen = GetScreenManagerPtr();
                const float width = screen != nullptr ? static_cast<float>(screen->GetWidth()) : 0.0f;
                const float height = screen != nullptr ? static_cast<float>(screen->GetHeight()) : 0.0f;
                device.SetViewport(ToRectInt(RoundPixelRect(Rectf(0.0f, 0.0f, width, height))));
            }
        }
        else
        {
            // Setups built by the device layer are not clamped; a shift past the width is undefined.
            const int mip = std::clamp(setup.mipLevel, 0, 31);
            // Halves the size once per level but never below 1: a 1024 by 16 surface at mip 5 gets
            // a viewport of 32 by 1.
            device.SetViewport({0, 0, std::max(first->width >> mip, 1), std::max(first->height >> mip, 1)});
        }
    }
    device.SetInvertProjectionMatrix(backBuffer ? false : NeedsProjectionFlip(texture));
}

// Binds a ready-made setup as it stands. The surfaces' pending actions are not consumed, and the
// zero flags mean the viewport is updated.
void RenderTexture::SetActiveSetup(const RenderTargetSetup& setup, RenderTexture* const* textures)
{
    ApplyRenderTargets(setup, textures, 0);
}

// Maps the device's active surface back to its texture. Returns null without a device, and for
// surfaces that are not in the surface map.
RenderTexture* RenderTexture::GetActive(int index)
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (device == nullptr)
        return nullptr;
    if (const RenderSurfaceBase* color = device->GetActiveRenderColorSurface(index))
        return FindBySurface(color);
    // With no first color surface bound, the depth surface identifies the texture, which covers
    // depth-only rendering.
    if (device->GetActiveRenderTargetCount() == 0 || device->GetActiveRenderColorSurface(0) == nullptr)
        return FindBySurface(device->GetActiveRenderDepthSurface());
    return nullptr;
}

// Does nothing unless Create made a separate resolved surface, which it does only for multisampled
// color on devices that need one.
void RenderTexture::ResolveAntiAliasing(RenderTexture& texture)
{
    if (texture.m_ResolvedColorSurface != nullptr)
        GetGfxDevice().ResolveColorSurface(texture.m_ColorSurface, texture.m_ResolvedColorSurface);
}

bool RenderTexture::NeedsProjectionFlip(const RenderTexture* texture)
{
    return texture != nullptr && texture->m_FlipProjection && !GetGraphicsCaps().renderTargetKeepsRowOrder;
}

// Small routines between the render-texture code and the device: setups from surfaces, the blit quad, and
// the two halves of the scripting render-target setter.
#include <algorithm>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Serialize/PPtr.h"

namespace
{
constexpr int kImmediateQuads = 2;

// Moves the surface's load and store bytes into the caller's setup and zeroes them, so they count
// for one setup only. A surface given twice yields its bytes the first time and 0, 0 the second. A
// null surface leaves the outputs as the setup initialised them.
void TakeActionBytes(RenderSurfaceBase* surface, uint8_t& load, uint8_t& store)
{
    if (surface == nullptr)
        return;
    load = surface->contentsState;
    store = surface->storeAction;
    surface->contentsState = 0;
    surface->storeAction = 0;
}

// A script may still hold a buffer of a texture released since; only surfaces that the device or a render
// texture owns now are read.
bool IsLiveSurface(const RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return false;
    // The device can be null here, so it is tested before its back buffer surfaces are compared.
    // Those are matched by address, without reading the surface.
    if (const GfxDevice* device = GetUncheckedGfxDevice();
        device != nullptr &&
        (surface == device->GetBackBufferColorSurface() || surface == device->GetBackBufferDepthSurface()))
        return true;
    return RenderTexture::FindBySurface(surface) != nullptr;
}

// Reads the surface, so it may be called only after IsLiveSurface has accepted it. A null surface
// counts as not from the screen.
bool IsFromScreen(const RenderBuffer& buffer)
{
    return buffer.surface != nullptr && buffer.surface->isBackBuffer != 0;
}
} // namespace

void SetRenderTargetsFromSurfaces(GfxDevice& device, int colorCount, RenderSurfaceBase* const* colors,
                                  RenderSurfaceBase* depth, int mipLevel, int cubeFace, int depthSlice, uint32_t flags)
{
    RenderTargetSetup setup;
    // A negative count becomes 0, which leaves a setup with depth alone; entries beyond the
    // supported maximum are ignored.
    colorCount = std::clamp(colorCount, 0, kMaxSupportedRenderTargets);
    for (int i = 0; i < colorCount; ++i)
    {
        setup.color[i] = colors[i];
        TakeActionBytes(colors[i], setup.colorLoadAction[i], setup.colorStoreAction[i]);
    }
    setup.depth = depth;
    TakeActionBytes(depth, setup.depthLoadAction, setup.depthStoreAction);
    setup.colorCount = colorCount;
    // Level, face and slice go to the device as given; the caller has to keep them in range.
    setup.mipLevel = mipLevel;
    setup.cubeFace = cubeFace;
    setup.depthSlice = depthSlice;
    setup.flags = flags;
    device.SetRenderTargets(setup);
}

// Draws the unit square with the texture rectangle from (x, y) to (x + width, y + height). It sets
// no matrix, material or texture, so these must be in place before the call.
void DrawBlitQuad(GfxDevice& device, bool flip, float x, float y, float width, float height)
{
    float va = y;
    float vb = y + height;
    // Only the vertical coordinates change places: y 0.25 and height 0.5 give 0.25 to 0.75, or
    // 0.75 to 0.25 when flipped.
    if (flip)
        std::swap(va, vb);
    device.ImmediateBegin(kImmediateQuads, nullptr);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    // Each coordinate is set before the vertex it belongs to. The corners go round the square, so
    // changing their order would twist the quad.
    device.ImmediateTexCoordAll(x, va, 0.0f);
    device.ImmediateVertex(0.0f, 0.0f, 0.1f);
    device.ImmediateTexCoordAll(x, vb, 0.0f);
    device.ImmediateVertex(0.0f, 1.0f, 0.1f);
    device.ImmediateTexCoordAll(x + width, vb, 0.0f);
    device.ImmediateVertex(1.0f, 1.0f, 0.1f);
    device.ImmediateTexCoordAll(x + width, va, 0.0f);
    device.ImmediateVertex(1.0f, 0.0f, 0.1f);
    device.ImmediateEnd();
}

// Answers the message for the first problem found, or an empty string, never null, when the
// arguments pass. Unlike SetRenderTargetBuffers, it leaves the surfaces' load and store bytes
// untouched.
const char* CheckSetRenderTargetArguments(int colorCount, const RenderBuffer* colors, const RenderBuffer* depth)
{
    if (colorCount == 0 || colors == nullptr)
        return "Graphics.SetRenderTarget called with empty (or null) color RenderBuffer array.";
    if (depth == nullptr || !IsLiveSurface(depth->surface))
        return "Graphics.SetRenderTarget called with bad depth RenderBuffer.";
    // The same limit that SetRenderTargetBuffers applies, so entries it would ignore are not
    // checked either.
    const int count = std::min(colorCount, kMaxSupportedRenderTargets);
    for (int i = 0; i < count; ++i)
    {
        const RenderBuffer& color = colors[i];
        // Comes before the screen tests because they read the surface. The first turn also covers
        // colors[0], which the later turns compare against.
        if (!IsLiveSurface(color.surface))
            return "Graphics.SetRenderTarget called with bad color RenderBuffer.";
        // With a texture first and a screen buffer second, the first turn passes and the second
        // stops here. Once this test passes, the colour is of the same sort as colors[0], so a
        // mismatch with the depth buffer already shows on the first turn.
        if (IsFromScreen(color) != IsFromScreen(colors[0]))
            return "Graphics.SetRenderTarget called with the color RenderBuffer array having both from-RT and "
                   "from-Screen RenderBuffers.";
        if (IsFromScreen(color) != IsFromScreen(*depth))
            return IsFromScreen(color) ? "Graphics.SetRenderTarget called with color RenderBuffer from screen and "
                                         "depth RenderBuffer from RenderTexture"
                                       : "Graphics.SetRenderTarget called with depth RenderBuffer from screen and "
                                         "color RenderBuffer from RenderTexture";
    }
    return "";
}

// Reads and resets the surfaces without asking whether they are still live, so the arguments have
// to pass CheckSetRenderTargetArguments first.
void SetRenderTargetBuffers(int colorCount, const RenderBuffer* colors, const RenderBuffer& depth, int mipLevel,
                            int cubeFace, int depthSlice)
{
    const int count = std::clamp(colorCount, 0, kMaxSupportedRenderTargets);
    RenderTargetSetup setup;
    for (int i = 0; i < count; ++i)
    {
        setup.color[i] = colors[i].surface;
        TakeActionBytes(colors[i].surface, setup.colorLoadAction[i], setup.colorStoreAction[i]);
    }
    setup.depth = depth.surface;
    TakeActionBytes(depth.surface, setup.depthLoadAction, setup.depthStoreAction);

    RenderTexture* textures[kMaxSupportedRenderTargets] = {};
    for (int i = 0; i < count; ++i)
    {
        // The texture is looked up by instance ID, separately from the surface. An ID that
        // resolves to nothing or to another type leaves its slot null.
        Object* object = ResolvePPtr(colors[i].instanceID);
        if (object != nullptr && object->IsDerivedFrom(&TypeOf::RenderTexture))
            textures[i] = static_cast<RenderTexture*>(object);
    }
    const RenderSurfaceBase* firstSurface = count > 0 ? colors[0].surface : nullptr;
    // The first colour decides for the whole set. With no colours, an unresolved first texture or
    // a back buffer surface, the setup is dropped and the active texture is set to null instead;
    // the action bytes have been taken by then in either case.
    if (textures[0] != nullptr && firstSurface != nullptr && firstSurface->isBackBuffer == 0)
    {
        setup.colorCount = count;
        // A script's level is kept within the target's chain, as every other target setting does.
        const int maxMip = CalculateMipMapCount(firstSurface->width, firstSurface->height, 1) - 1;
        // With a chain of 9 levels maxMip is 8, so a request for 12 becomes 8 and -3 becomes 0.
        // The inner max keeps the upper bound from falling below 0, for which std::clamp has no
        // defined result.
        setup.mipLevel = std::clamp(mipLevel, 0, std::max(maxMip, 0));
        setup.cubeFace = cubeFace;
        setup.depthSlice = depthSlice;
        RenderTexture::SetActiveSetup(setup, textures);
    }
    else
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
}

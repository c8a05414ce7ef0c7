// The image-filter chain: a camera's picture handed from filter to filter through pooled temporaries.
#include <utility>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Blit.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/ImageFilters.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"

namespace
{
constexpr int kFilterDepthFormat = 2;

// Saved on entry to a run and put back on every way out, so a filter's callback may run chains of its own.
class ChainStateScope
{
public:
    ChainStateScope() : m_Saved(Graphics::GetImageFilterChainState()) {}
    ~ChainStateScope() { Graphics::GetImageFilterChainState() = m_Saved; }
    ChainStateScope(const ChainStateScope&) = delete;
    ChainStateScope& operator=(const ChainStateScope&) = delete;

private:
    Graphics::ImageFilterChainState m_Saved;
};

bool IsBackBufferSurface(const RenderSurfaceBase* surface)
{
    return surface != nullptr && surface->isBackBuffer != 0;
}

// What the filter will overwrite need not be loaded; a depth buffer the filter may test against is kept.
void DiscardFilterDestination(GfxDevice& device, RenderTexture* destination, RenderSurfaceBase* color,
                              RenderSurfaceBase* depth)
{
    const Graphics::ImageFilterChainState& state = Graphics::GetImageFilterChainState();
    // A script-created texture that is the chain's final target keeps its colour, since its
    // earlier contents may still matter to the script that owns it.
    const bool scriptTarget =
        destination != nullptr && destination == state.finalTarget && destination->GetCreatedByScript();
    if (color != nullptr && !IsBackBufferSurface(color) && !scriptTarget)
        device.DiscardContents(color);
    if (depth == nullptr)
        return;
    const RenderSurfaceBase* sourceDepth =
        state.depthSource != nullptr ? state.depthSource->GetDepthSurface() : nullptr;
    // Without a depth source any depth buffer is discarded, even the back buffer's. With one, the
    // buffer is kept if it is the source's own depth or belongs to the back buffer.
    if (state.depthSource == nullptr || (depth != sourceDepth && !IsBackBufferSurface(depth)))
        device.DiscardContents(depth);
    else
        device.RenderTargetHint2(depth);
}

// The colour target bound again with the depth buffer the camera rendered with, so that what draws after the
// chain still tests against the scene's depth.
void RebindSceneDepth(GfxDevice& device, RenderTexture* finalTarget)
{
    const Graphics::ImageFilterChainState& state = Graphics::GetImageFilterChainState();
    RenderSurfaceBase* sceneDepth = state.depthSource != nullptr ? state.depthSource->GetDepthSurface() : nullptr;
    if (sceneDepth == nullptr || finalTarget == nullptr)
        return;
    const RenderSurfaceBase* active = device.GetActiveRenderDepthSurface();
    if (active == sceneDepth)
        return;
    // With no depth bound, the fallback size of 0 by 0 does not match a scene depth that has a
    // size, so nothing is rebound.
    const int samples = active != nullptr ? active->samples : 1;
    const int width = active != nullptr ? active->width : 0;
    const int height = active != nullptr ? active->height : 0;
    // Colour and depth bound together must agree in samples and size; a 4-sample scene depth is
    // not put beside a 1-sample target.
    if (samples != sceneDepth->samples || width != sceneDepth->width || height != sceneDepth->height)
        return;
    // The colour surface stays the one already active; only the depth beside it changes.
    RenderSurfaceBase* color = device.GetActiveRenderColorSurface(0);
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (color != nullptr && color->samples > 1 && caps.hasMultisampleStoreHint && caps.hasMultisampleStoreHint2)
        Camera::HintMultiSampledSurfaces(color, sceneDepth);
    RenderTexture* const textures[1] = {finalTarget};
    RenderTexture::SetActiveSurfaces(1, &color, sceneDepth, textures, 0, -1, 0, 0);
}
} // namespace

RenderTexture* ImageFilterLists::GetFilterTemporary(bool withDepth, bool hdr, int antiAliasing)
{
    RenderTexturePool& pool = GetRenderTexturePool();
    RenderTexture* texture =
        pool.GetTemporary(-1, -1, withDepth ? kFilterDepthFormat : 0, hdr ? kRTFormatDefaultHDR : kRTFormatDefault, 0,
                          0, pool.GetDefaultVRUsage(), antiAliasing);
    if (texture != nullptr)
    {
        texture->SetVerticalTexelSizeSign(true);
        texture->SetName("ImageEffects Temp");
    }
    return texture;
}

void ImageFilterLists::Prepare(bool forceIntermediate, bool hdr, int antiAliasing)
{
    if (IsEmpty() && !forceIntermediate)
        return;
    // Frees what an earlier Prepare left if no end-of-frame run followed it, before the two
    // pointers are overwritten.
    ReleaseTemporaries();
    m_FirstTemporary = GetFilterTemporary(true, hdr, antiAliasing);
    // With hdr set and one after-opaque filter that turns the picture LDR, this texture is LDR
    // from the start, as it receives that list's result.
    m_SecondTemporary = GetFilterTemporary(false, hdr && !AnyAfterOpaqueTransformsToLDR(), antiAliasing);
}

RenderTexture* ImageFilterLists::GetCameraTarget(bool intermediate, bool multiSample) const
{
    // Must agree with the choice of final target in Run. With after-opaque filters present, this
    // condition is the exact opposite of the one there that redirects output to the second
    // temporary. For example, with both lists filled, no intermediate and multisampling, the
    // after-opaque run does not write the second temporary, so the picture is in the first.
    if (m_AfterOpaque.empty() || (m_AfterEverything.empty() && !intermediate) || (!intermediate && multiSample))
        return m_FirstTemporary;
    return m_SecondTemporary;
}

RenderTexture* ImageFilterLists::ReplaceWithLDR(RenderTexture* texture)
{
    if (texture == nullptr)
        return nullptr;
    // Taken while the old texture is still held, so the pool cannot hand that one back.
    RenderTexture* replacement = GetFilterTemporary(false, false, 1);
    // After a swap in Run the spare can be one of the two members. The member then follows the
    // replacement, so it is still released with the others.
    if (texture == m_FirstTemporary)
        m_FirstTemporary = replacement;
    else if (texture == m_SecondTemporary)
        m_SecondTemporary = replacement;
    GetRenderTexturePool().ReleaseTemporary(texture);
    return replacement;
}

void ImageFilterLists::ReleaseTemporary(RenderTexture*& slot)
{
    if (slot == nullptr)
        return;
    // The slot is cleared before the release, so the pointer is copied first. Every member that
    // refers to the texture is cleared too, because the pool may give it to another user.
    RenderTexture* texture = slot;
    if (texture == m_FirstTemporary)
        m_FirstTemporary = nullptr;
    if (texture == m_SecondTemporary)
        m_SecondTemporary = nullptr;
    if (m_LastTarget == texture)
        m_LastTarget = nullptr;
    slot = nullptr;
    // The pool may already be gone when the destructor comes here; then the pointers are only
    // dropped.
    if (RenderTexturePool* pool = GetRenderTexturePoolPtr())
        pool->ReleaseTemporary(texture);
}

ImageFilterLists::~ImageFilterLists()
{
    // The guards are locals of the Run calls still on the stack, so they can be read there after
    // this object has gone.
    for (RunGuard* guard = m_Running; guard != nullptr; guard = guard->outer)
        guard->destroyed = true;
    ReleaseTemporaries();
}

void ImageFilterLists::ReleaseTemporaries()
{
    RenderTexture* first = m_FirstTemporary;
    RenderTexture* second = m_SecondTemporary;
    ReleaseTemporary(first);
    ReleaseTemporary(second);
}

void ImageFilterLists::Run(ShaderPassContext& context, RenderTexture* finalTarget, bool intermediate, bool afterOpaque,
                           bool multiSample, bool hdr)
{
    if (GetGraphicsCaps().npotRTSupport <= 0)
        return;
    // Stands as the result if the run neither filters nor copies.
    m_LastTarget = RenderTexture::GetActive();
    const ChainStateScope savedState;
    RunGuard guard;
    guard.outer = m_Running;
    m_Running = &guard;
    GfxDevice& device = GetGfxDevice();

    RenderTexture* source = nullptr;
    if (afterOpaque)
    {
        // The after-opaque list reads what the camera rendered. Its result goes to the second
        // temporary when an intermediate is used, or when end-of-frame filters follow without
        // multisampling; otherwise it goes to the caller's target.
        source = m_FirstTemporary;
        if (intermediate || (!m_AfterEverything.empty() && !multiSample))
            finalTarget = m_SecondTemporary;
    }
    else
        source = GetCameraTarget(intermediate, multiSample);
    Graphics::ImageFilterChainState& state = Graphics::GetImageFilterChainState();
    // The camera's picture stays the depth source for the whole run, although the local source
    // changes with each swap.
    state = {false, source, finalTarget};

    // A copy: callbacks may add or remove filters.
    const dynamic_array<ImageFilter> filters(afterOpaque ? m_AfterOpaque : m_AfterEverything);
    // With three filters the picture goes from the camera's texture to the spare, back to the
    // camera's texture, then to the final target. One extra texture is enough for a list of any
    // length while the format stays the same.
    RenderTexture* spare = nullptr;
    bool pictureHDR = hdr;
    for (size_t i = 0; i < filters.size(); ++i)
    {
        const ImageFilter& filter = filters[i];
        const bool last = i + 1 == filters.size();
        // True at most once in a run, because pictureHDR stays false afterwards.
        const bool turnsLDR = filter.transformsToLDR != 0 && pictureHDR;
        RenderTexture* destination = finalTarget;
        if (!last)
        {
            // An HDR spare cannot take the LDR result, so it is exchanged. With no spare yet, a
            // new one is made in the format this filter will write. The last filter needs none, as
            // it writes to the final target.
            if (spare != nullptr && turnsLDR)
                spare = ReplaceWithLDR(spare);
            else if (spare == nullptr)
                spare = GetFilterTemporary(false, pictureHDR && !turnsLDR, 1);
            destination = spare;
        }
        if (turnsLDR)
            pictureHDR = false;

        // The owner's temporaries as the filter finds them: the owner gives those back if the filter destroys it.
        const RenderTexture* ownedFirst = m_FirstTemporary;
        const RenderTexture* ownedSecond = m_SecondTemporary;
        state.insideFilter = true;
        RenderSurfaceBase* color = nullptr;
        RenderSurfaceBase* depth = nullptr;
        if (Graphics::GetBlitTargetSurfaces(destination, color, depth))
        {
            if (destination == finalTarget && intermediate && GetGraphicsCaps().hasMultisampleStoreHint)
                Camera::HintMultiSampledSurfaces(color, depth);
            DiscardFilterDestination(device, destination, color, depth);
            if (filter.callback != nullptr)
                filter.callback(filter.behaviour, source, destination);
        }
        state.insideFilter = false;
        // The callback may have destroyed this object. The guard lives in this stack frame, so it
        // must be tested before any member is touched.
        if (guard.destroyed)
        {
            // The owner went with the filter: its temporaries went back then; what only this run held goes now.
            for (RenderTexture* texture : {source, spare})
                if (texture != nullptr && texture != ownedFirst && texture != ownedSecond && texture != finalTarget)
                    if (RenderTexturePool* pool = GetRenderTexturePoolPtr())
                        pool->ReleaseTemporary(texture);
            return;
        }

        // The HDR input has been read for the last time. Releasing it also clears source, so the
        // swap below leaves the spare null and the next filter gets a fresh LDR one.
        if (turnsLDR && hdr && source != nullptr && !pictureHDR)
            ReleaseTemporary(source);
        if (source != nullptr)
            source->SetVerticalTexelSizeSign(true);
        // No swap after the last filter: source is still its input and spare the other texture, as
        // the clean-up below expects.
        if (!last)
            std::swap(source, spare);
    }

    bool copied = false;
    // With no end-of-frame filter, nothing has moved the picture out of the intermediate, so it is
    // copied to the target here.
    if (intermediate && !afterOpaque && filters.empty())
    {
        if (GetGraphicsCaps().hasMultisampleStoreHint)
        {
            RenderSurfaceBase* color = nullptr;
            RenderSurfaceBase* depth = nullptr;
            if (Graphics::GetBlitTargetSurfaces(finalTarget, color, depth))
                Camera::HintMultiSampledSurfaces(color, depth);
        }
        if (finalTarget == nullptr)
        {
            if (RenderSurfaceBase* backDepth = device.GetBackBufferDepthSurface())
                backDepth->contentsState = 1;
        }
        Graphics::BlitTexture(context, source, finalTarget);
        copied = true;
    }
    // Comes after the last filter or copy, since those may change which surfaces are active.
    RebindSceneDepth(device, finalTarget);
    if (!filters.empty() || copied)
        m_LastTarget = finalTarget;

    // Only textures held by this run alone go back here. The owner's two must survive an
    // after-opaque run for the end-of-frame one, and the final target is the caller's.
    if (!IsTemporary(source) && source != finalTarget)
        ReleaseTemporary(source);
    if (!IsTemporary(spare) && spare != finalTarget)
        ReleaseTemporary(spare);
    if (!afterOpaque)
    {
        if (m_LastTarget == m_SecondTemporary)
            m_LastTarget = nullptr;
        ReleaseTemporaries();
    }
    // Takes the guard off the list before it leaves scope; otherwise the destructor would write
    // into a dead stack frame.
    m_Running = guard.outer;
}

/*
 * Keeps the engine's main surface in step with the view's size and orientation and the engine's
 * surface settings. A layout pass reports the pixel size to the controller and marks the surface
 * stale when the size in points has changed. DidRotate and RecreateGLESSurfaceIfNeeded then decide
 * whether to rebuild it through RecreateGLESSurface, which clears the mark.
 */
#include "Classes/UI/VantoView.h"

#include "Classes/DisplayManager.h"
#include "Classes/GlesHelper.h"
#include "Classes/RenderingSurface.h"
#include "Classes/UI/OrientationSupport.h"
#include "Classes/UI/RenderPluginDelegate.h"
#include "Classes/VantoAppController.h"
#include "Runtime/Player/DisplaySurfaceGlue.h"

namespace
{
int ClampViewOrientation(int orientation)
{
    // Zero passes through unchanged, and WillRotateToOrientation depends on that to recognise a
    // missing orientation.
    return orientation > 4 ? 1 : orientation;
}

// What the engine wants of the main surface now.
RenderingSurfaceParams WantedSurfaceParams(const VantoAppController& controller)
{
    RenderingSurfaceParams params;
    if (const DisplayConnection* main = controller.GetMainDisplay())
        main->GetRenderingSize(&params.renderWidth, &params.renderHeight);
    params.msaaSamples = GetMainDisplaySampleCount(0);
    params.srgb = IsMainDisplaySRGB();
    params.noDepthStencil = GetDisableDepthAndStencilBuffers();
    params.useTextureCache = false;
    return params;
}
} // namespace

VantoView::VantoView(const osshim::Rect& frame, VantoAppController& controller)
    : VantoRenderingView(frame), m_Controller(controller)
{
    // Seeded from the frame, so a first layout at that same size does not mark the surface stale.
    m_SurfaceSize = {frame.width, frame.height};
}

void VantoView::OnUpdateSurfaceSize(osshim::Size size)
{
    m_SurfaceSize = size;
    const auto width = static_cast<unsigned>(size.width * contentScaleFactor);
    const auto height = static_cast<unsigned>(size.height * contentScaleFactor);
    // The controller's answer replaces the current orientation and may differ from the one passed
    // in.
    m_CurOrientation = m_Controller.ReportViewSize(static_cast<int>(width), static_cast<int>(height), m_CurOrientation);
}

void VantoView::LayoutSubviews()
{
    // Compared before OnUpdateSurfaceSize overwrites the stored size; in the other order no change
    // would ever be seen.
    if (bounds.width != m_SurfaceSize.width || bounds.height != m_SurfaceSize.height)
        m_RecreateView = true;
    OnUpdateSurfaceSize({bounds.width, bounds.height});
}

void VantoView::WillRotateToOrientation(int orientation, int from)
{
    orientation = ClampViewOrientation(orientation);
    from = ClampViewOrientation(from);
    m_PreviousOrientation = from;
    // With either orientation unknown there is no turn to work out, so the target is taken as it
    // is. Otherwise the turn is applied to the view's own orientation, which need not equal the
    // one passed as from.
    if (from == 0 || m_CurOrientation == 0)
        m_CurOrientation = orientation;
    else
        m_CurOrientation = OrientationAfterTransform(m_CurOrientation, OrientationTransformBetween(from, orientation));
}

void VantoView::DidRotate()
{
    ++m_Rotations;
    // Run before the test below, because this is what notices the turned bounds and sets the mark.
    LayoutSubviews();
    if (!m_RecreateView)
        return;
    RecreateGLESSurface();
    if (m_Controller.IsEngineReady() && !m_Controller.IsPaused())
        m_Controller.RunExtraFrame();
}

void VantoView::RecreateGLESSurfaceIfNeeded()
{
    const DisplayConnection* main = m_Controller.GetMainDisplay();
    const VantoDisplaySurfaceBase* surface = main != nullptr ? main->GetSurface() : nullptr;
    // A missing surface or a stale mark skips the comparison and goes straight to the rebuild.
    if (surface != nullptr && !m_RecreateView)
    {
        const RenderingSurfaceParams wanted = WantedSurfaceParams(m_Controller);
        // The sample count is compared only where multisampling is supported; elsewhere a
        // difference in it must not force a rebuild.
        const bool same = surface->targetWidth == static_cast<uint32_t>(wanted.renderWidth) &&
                          surface->targetHeight == static_cast<uint32_t>(wanted.renderHeight) &&
                          (surface->noDepthStencil != 0) == wanted.noDepthStencil &&
                          (!msaaSupported || surface->msaaSamples == wanted.msaaSamples) &&
                          (surface->srgb != 0) == wanted.srgb;
        if (same)
            return;
    }
    RecreateGLESSurface();
}

void VantoView::RecreateGLESSurface()
{
    if (m_Controller.IsGfxInited())
    {
        // The delegate gets these by pointer, so it can change them before RecreateSurface reads
        // them.
        RenderingSurfaceParams params = WantedSurfaceParams(m_Controller);
        // The delegate may be replaced by its own callbacks: it is held for the call.
        if (const std::shared_ptr<RenderDelegate> delegate = m_Controller.GetRenderDelegate();
            delegate != nullptr && delegate->RespondsTo(RenderDelegateEvent::kBeforeMainDisplaySurfaceRecreate))
            delegate->OnBeforeMainDisplaySurfaceRecreate(&params);
        ++m_SurfaceRecreations;
        if (DisplayConnection* main = m_Controller.GetMainDisplay())
        {
            main->RecreateSurface(params);
            if (const VantoDisplaySurfaceBase* surface = main->GetSurface())
                ApplyMainSurfaceToEngine(surface->renderColorBuffer, surface->renderDepthBuffer);
        }
        // Fetched afresh, because the first callback may have put another delegate in place.
        if (const std::shared_ptr<RenderDelegate> delegate = m_Controller.GetRenderDelegate();
            delegate != nullptr && delegate->RespondsTo(RenderDelegateEvent::kAfterMainDisplaySurfaceRecreate))
            delegate->OnAfterMainDisplaySurfaceRecreate();
        if (m_Controller.IsEngineReady())
            m_Controller.RunExtraFrame();
    }
    m_RecreateView = false;
}

#include "Classes/UI/VantoView.h"

#include "Classes/DisplayManager.h"
#include "Classes/RenderingSurface.h"
#include "Classes/UI/RenderPluginDelegate.h"
#include "Classes/VantoAppController.h"

void VantoView::RecreateGLESSurface()
{
    if (!m_Controller.IsGfxInited())
        return;
    // The engine's sampling, colour-space and depth wishes arrive with its graphics device; until
    // then the surface is asked for the main display's rendering size only.
    RenderingSurfaceParams params;
    if (const DisplayConnection* main = m_Controller.GetMainDisplay())
        main->GetRenderingSize(&params.renderWidth, &params.renderHeight);
    // The delegate may be replaced by its own callbacks: it is held for the call.
    if (const std::shared_ptr<RenderDelegate> delegate = m_Controller.GetRenderDelegate();
        delegate != nullptr && delegate->RespondsTo(RenderDelegateEvent::kBeforeMainDisplaySurfaceRecreate))
        delegate->OnBeforeMainDisplaySurfaceRecreate(&params);
    ++m_SurfaceRecreations;
    if (const std::shared_ptr<RenderDelegate> delegate = m_Controller.GetRenderDelegate();
        delegate != nullptr && delegate->RespondsTo(RenderDelegateEvent::kAfterMainDisplaySurfaceRecreate))
        delegate->OnAfterMainDisplaySurfaceRecreate();
    if (m_Controller.IsEngineReady())
        m_Controller.RunExtraFrame();
}

#include <cstdio>
#include <cstdlib>

#include "Classes/EngineBridge.h"
#include "Classes/UI/RenderPluginDelegate.h"
#include "Classes/VantoAppController.h"
#include "Runtime/Platform/DeviceInfo.h"

namespace
{
constexpr int kApiOpenGLES2 = 2;
constexpr int kApiOpenGLES3 = 3;
constexpr int kApiMetal = 4;

// The phone-only GPU API does not exist here. OpenGL ES contexts are not made yet: the engine's null
// graphics device stands in for them, so an OpenGL ES entry is taken as it comes.
bool TryRenderingAPI(int api)
{
    return api == kApiOpenGLES2 || api == kApiOpenGLES3;
}
} // namespace

int VantoAppController::SelectRenderingAPI()
{
    if (m_RenderingAPI != 0)
    {
        std::fprintf(stderr, "[VantoAppController selectRenderingApi] called twice\n");
        std::abort();
    }
    int apis[3] = {};
    const int count = m_Engine.GetPreferredRenderingApis(3, apis);
    for (int i = 0; i < count && m_RenderingAPI == 0; ++i)
    {
        if (apis[i] != kApiMetal && TryRenderingAPI(apis[i]))
            m_RenderingAPI = apis[i];
    }
    return m_RenderingAPI;
}

void VantoAppController::CallbackGfxInited()
{
    m_GfxInited = true;
    // The shell keeps no display surface record of its own yet.
    if (m_RenderDelegate != nullptr)
        m_RenderDelegate->MainDisplayInited(nullptr);
}

void VantoAppController::CreateDisplayLink()
{
    m_DisplayLink = std::make_unique<DisplayLink>([this] { RepaintDisplayLink(); });
    CallbackFramerateChange(m_Engine.GetDisplayLinkFrameRate());
}

void VantoAppController::DestroyDisplayLink()
{
    if (m_DisplayLink)
        m_DisplayLink->Invalidate();
}

void VantoAppController::CallbackFramerateChange(int framesPerSecond)
{
    const int interval = FrameIntervalForRate(framesPerSecond);
    const int processors = m_ProcessorCount > 0 ? m_ProcessorCount : GetProcessorCount();
    m_ProcessTouchesInFrame = interval == 1 && processors > 1;
    if (m_DisplayLink)
        m_DisplayLink->SetFrameInterval(interval);
}

void VantoAppController::RepaintDisplayLink()
{
    m_DisplayLink->SetPaused(true);
    if (!m_AppInactive)
        Repaint();
    // Quit or unload may have ended the link during the frame.
    if (m_DisplayLink)
        m_DisplayLink->SetPaused(false);
}

void VantoAppController::Repaint()
{
    CheckOrientationRequest();
    m_Engine.ShowPendingKeyboardEntry();
    if (m_Engine.IsEnginePaused())
        return;
    RunOneFrame();
}

void VantoAppController::RunExtraFrame()
{
    m_ExtraFrameInProgress = true;
    if (!m_Engine.IsEnginePaused())
        RunOneFrame();
    m_ExtraFrameInProgress = false;
}

void VantoAppController::RunOneFrame()
{
    ++m_FramesRun;
    m_Engine.ProcessFrameInput();
    m_Engine.RunEngineFrame();
    if (m_RenderDelegate != nullptr && m_RenderDelegate->RespondsTo(RenderDelegateEvent::kFrameResolved))
        m_RenderDelegate->OnFrameResolved();
}

int VantoAppController::ReportScreenSize(int width, int height, int orientation)
{
    m_CurOrientation = m_Engine.UpdateScreenOrientationAndSize(width, height, orientation);
    return m_CurOrientation;
}

int VantoAppController::ReportViewSize(int width, int height, int orientation)
{
    return m_Engine.UpdateScreenOrientationAndSize(width, height, orientation);
}

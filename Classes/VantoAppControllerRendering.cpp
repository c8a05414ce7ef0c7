/*
 * Picks a rendering API from the engine's preference list, finishes the graphics setup and drives
 * frames. A display link firing passes through RepaintDisplayLink and Repaint to RunOneFrame,
 * while RunExtraFrame reaches RunOneFrame directly. The engine calls back into CallbackPresent
 * during its frame, so the flag RunExtraFrame holds up around that frame decides whether it is
 * presented. The frame-resolved hook serves one controller at a time, the last to finish
 * CallbackGfxInited, until ForgetRenderingHooks releases it.
 */
#include <cstdio>
#include <cstdlib>

#include "Classes/DisplayManager.h"
#include "Classes/EngineBridge.h"
#include "Classes/GlesHelper.h"
#include "Classes/UI/RenderPluginDelegate.h"
#include "Classes/UI/VantoView.h"
#include "Classes/VantoAppController.h"
#include "Runtime/Platform/DeviceInfo.h"
#include "Runtime/Player/GLESContextGlue.h"
#include "Shims/GPU/GPUDevice.h"

namespace
{
constexpr int kApiOpenGLES2 = 2;
constexpr int kApiOpenGLES3 = 3;
constexpr int kApiMetal = 4;

// The frame-resolved handler is a plain function with no argument to carry a controller, so the
// one it serves is kept here.
VantoAppController* s_PresentingController = nullptr;

// The phone-only GPU API is usable when the system has a device for it; its stand-in has none, so play
// keeps OpenGL ES. An OpenGL ES version is usable when a context of it can be made; the context is kept,
// and every display's context shares its objects.
bool TryRenderingAPI(int api)
{
    if (api == kApiMetal)
        return GPUCreateSystemDefaultDevice() != nullptr;
    if (api != kApiOpenGLES2 && api != kApiOpenGLES3)
        return false;
    osshim::GLContext* context = CreateSharedEAGLContext(nullptr, api);
    if (context == nullptr)
        return false;
    KeepSelectedEAGLContext(context);
    SetCurrentEAGLContext(context);
    return true;
}

void ControllerFrameResolved()
{
    if (s_PresentingController == nullptr)
        return;
    // The local shared_ptr keeps the delegate alive through the call, even if the controller drops
    // its own meanwhile.
    const std::shared_ptr<RenderDelegate> delegate = s_PresentingController->GetRenderDelegate();
    if (delegate != nullptr && delegate->RespondsTo(RenderDelegateEvent::kFrameResolved))
        delegate->OnFrameResolved();
}
} // namespace

int VantoAppController::SelectRenderingAPI()
{
    // A failed selection leaves the field at 0, so trying again after one is allowed; a call after
    // a success aborts.
    if (m_RenderingAPI != 0)
    {
        std::fprintf(stderr, "[VantoAppController selectRenderingApi] called twice\n");
        std::abort();
    }
    // The first usable entry wins: for {4, 3, 2} without a GPU device, 4 fails, 3 is tried, and 2
    // is reached only if 3 fails too. The result is 0 when none works.
    int apis[3] = {};
    const int count = m_Engine.GetPreferredRenderingApis(3, apis);
    for (int i = 0; i < count && m_RenderingAPI == 0; ++i)
    {
        if (TryRenderingAPI(apis[i]))
            m_RenderingAPI = apis[i];
    }
    return m_RenderingAPI;
}

void VantoAppController::CallbackGfxInited()
{
    if (m_RenderingAPI == kApiOpenGLES2 || m_RenderingAPI == kApiOpenGLES3)
        InitRenderingGLES(m_RenderingAPI);
    m_GfxInited = true;
    s_PresentingController = this;
    SetFrameResolvedHandler(&ControllerFrameResolved);
    VantoDisplaySurfaceBase* surface = m_MainDisplay != nullptr ? m_MainDisplay->GetSurface() : nullptr;
    if (m_RenderDelegate != nullptr)
        m_RenderDelegate->MainDisplayInited(surface);
    if (m_VantoView != nullptr)
        m_VantoView->RecreateGLESSurface();
    if (m_MainDisplay != nullptr && m_MainDisplay->GetSurface() != nullptr)
        m_MainDisplay->GetSurface()->allowScreenshot = 1;
}

void VantoAppController::CallbackPresent(const VantoFrameStats&)
{
    // An extra frame, or one finished while inactive, is neither counted nor reported to the
    // handler.
    if (m_ExtraFrameInProgress || m_AppInactive)
        return;
    if (DisplayManager* displays = DisplayManager::Existing())
        displays->Present();
    ++m_FramesPresented;
    if (m_FramePresentedHandler)
        m_FramePresentedHandler();
}

void VantoAppController::ForgetRenderingHooks()
{
    // A controller that has since been replaced must not remove the hook of its successor.
    if (s_PresentingController != this)
        return;
    s_PresentingController = nullptr;
    SetFrameResolvedHandler(nullptr);
}

void VantoAppController::CreateDisplayLink()
{
    m_DisplayLink = std::make_unique<DisplayLink>([this] { RepaintDisplayLink(); });
    // Comes after the link exists, because the interval is set on an existing link only.
    CallbackFramerateChange(m_Engine.GetDisplayLinkFrameRate());
}

void VantoAppController::DestroyDisplayLink()
{
    // Invalidated but not destroyed here: an unload can come from inside the link's own callback,
    // which must not be freed while it runs.
    if (m_DisplayLink)
        m_DisplayLink->Invalidate();
}

void VantoAppController::CallbackFramerateChange(int framesPerSecond)
{
    const int interval = FrameIntervalForRate(framesPerSecond);
    const int processors = m_ProcessorCount > 0 ? m_ProcessorCount : GetProcessorCount();
    // At 30 frames a second the interval is 2, so this is off whatever the processor count.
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
    // These steps come before the pause check, so a paused game still turns and can still open its
    // keyboard.
    CheckOrientationRequest();
    if (m_VantoView != nullptr)
        m_VantoView->RecreateGLESSurfaceIfNeeded();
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
    // The main display's context is current for the frame; the one found is put back afterwards.
    EAGLContextScope scope(m_MainDisplay != nullptr ? m_MainDisplay->GetSurface() : nullptr);
    m_Engine.ProcessFrameInput();
    m_Engine.RunEngineFrame();
}

int VantoAppController::ReportScreenSize(int width, int height, int orientation)
{
    m_CurOrientation = m_Engine.UpdateScreenOrientationAndSize(width, height, orientation);
    return m_CurOrientation;
}

int VantoAppController::ReportViewSize(int width, int height, int orientation)
{
    // Unlike ReportScreenSize, the answer is not stored in m_CurOrientation.
    return m_Engine.UpdateScreenOrientationAndSize(width, height, orientation);
}

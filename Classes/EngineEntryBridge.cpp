/*
 * Joins the application controller and the engine in both directions. Calls into the engine go
 * through one EngineBridge object that forwards to global entry points; calls back from the engine
 * land in free functions that forward to the controller held in s_Controller. RouteEngineCallbacks
 * sets that pointer and hands the engine its callback tables, so it has to run before the engine
 * starts if the controller is to hear that graphics are ready. Passing null empties the tables
 * again.
 */
#include "Classes/DisplayManager.h"
#include "Classes/EngineBridge.h"
#include "Classes/GlesHelper.h"
#include "Classes/VantoAppController.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/Platform/FrameRateNotification.h"
#include "Runtime/Platform/MotionSensors.h"
#include "Runtime/Player/EngineEntryPoints.h"
#include "Runtime/Player/GLESContextGlue.h"
#include "Runtime/Player/PlayerPause.h"
#include "Shims/OS/GLContext.h"

namespace
{
// Borrowed, not owned. The engine's callbacks carry no user argument, so this is their way to the
// controller; it has to be cleared through RouteEngineCallbacks before the controller dies.
VantoAppController* s_Controller = nullptr;

class EngineEntryBridge final : public EngineBridge
{
public:
    // The leading :: matters here and in the forwarders below: without it the name would find this
    // method itself and recurse without end.
    void StartEngineNoGraphics(const char* bundlePath) override { ::StartEngineNoGraphics(bundlePath); }
    int GetPreferredRenderingApis(int maxCount, int* apis) override
    {
        return ::GetPreferredRenderingApis(maxCount, apis);
    }
    void StartEngineGraphics() override
    {
        // The controller's API choice is passed on before graphics start; with no controller
        // connected the value is 0.
        SetRenderingApiAlias(s_Controller != nullptr ? s_Controller->GetRenderingAPI() : 0);
        ::StartEngineGraphics(false);
    }
    void SendDisplayListToScripts() override { DisplayManager::Instance().UpdateDisplayListInVanto(); }
    void LoadFirstScene() override { ::LoadFirstScene(); }
    void SendApplicationFocus(bool focused) override { ::SendApplicationFocus(focused); }
    void ShowPendingKeyboardEntry() override { ::ShowPendingKeyboardEntry(); }
    bool IsEnginePaused() override { return ::IsEnginePaused(); }
    void ProcessFrameInput() override { ::ProcessFrameInput(); }
    void RunEngineFrame() override { ::RunEngineFrame(); }
    void DeferPauseMessage() override { ::DeferPauseMessage(); }
    void DeferResumeMessage() override { ::DeferResumeMessage(); }
    void SetEnginePaused(bool paused) override { ::SetEnginePaused(paused ? 1 : 0); }
    int GetBackgroundBehavior() override { return ::GetBackgroundBehavior(); }
    int GetDisplayLinkFrameRate() override { return ::GetDisplayLinkFrameRate(); }
    bool HasPendingOrientationRequest() override { return ::HasPendingOrientationRequest(); }
    int RequestedOrientation() override { return ::RequestedOrientationEntry(); }
    void ClearOrientationRequest() override { ::ClearOrientationRequest(); }
    int UpdateScreenOrientationAndSize(int width, int height, int orientation) override
    {
        return ::UpdateScreenOrientationAndSizeEntry(width, height, orientation);
    }
    void ShutdownEngine() override { ::ShutdownEngine(); }
    void StopSensors() override { ::StopSensors(); }
    bool IsAutorotating() override { return ::IsAutorotating(); }
    bool IsOrientationAllowed(int orientation) override { return ::IsOrientationAllowed(orientation); }
    bool GetUseOSAutorotation() override { return ::GetUseOSAutorotation(); }
    void FinishGraphicsWork() override
    {
        // Before a graphics device exists there is no submitted work to wait for, so a null device
        // simply returns.
        if (GfxDevice* device = GetUncheckedGfxDevice())
            device->Finish();
    }
};

void OnGfxInited()
{
    // Null between a disconnect and the replacement of the callback tables, as
    // RouteEngineCallbacks clears the pointer first. The other callbacks test it for the same
    // reason.
    if (s_Controller != nullptr)
        s_Controller->CallbackGfxInited();
}

void OnQuit()
{
    if (s_Controller != nullptr)
        s_Controller->QuitApplication();
}

void OnUnload()
{
    if (s_Controller != nullptr)
        s_Controller->UnloadVantoView();
}

void* ShellSelectedContext()
{
    return GetSelectedEAGLContext();
}

void ShellInitMainDisplayRendering()
{
    if (DisplayConnection* main = DisplayManager::Instance().GetMainDisplay())
        main->InitRendering();
}

void* ShellMainDisplayContext()
{
    return GetMainEAGLContext();
}

bool ShellMakeCurrent(void* context)
{
    // The cast from void* checks nothing, so the hook must be given a pointer that really is an
    // osshim::GLContext.
    return osshim::GLContext::SetCurrent(static_cast<osshim::GLContext*>(context));
}

void ShellPresent(const VantoFrameStats& stats)
{
    if (s_Controller != nullptr)
        s_Controller->CallbackPresent(stats);
}

void OnFrameRateChange(int framesPerSecond)
{
    if (s_Controller != nullptr)
        s_Controller->CallbackFramerateChange(framesPerSecond);
}
} // namespace

EngineBridge& GetEngineEntryBridge()
{
    // Built on the first call and shared by later ones. It has no fields; its only state is
    // s_Controller.
    static EngineEntryBridge bridge;
    return bridge;
}

void RouteEngineCallbacks(VantoAppController* controller)
{
    // Set before the tables are installed, so a callback that fires at once already finds the
    // controller.
    s_Controller = controller;
    ShellCallbacks callbacks;
    if (controller != nullptr)
    {
        callbacks.gfxInited = &OnGfxInited;
        callbacks.quit = &OnQuit;
        callbacks.unload = &OnUnload;
        callbacks.destroyDisplayBuffers = &DestroyEngineBuffersAllDisplays;
    }
    // Called for null as well: a table without the entries above replaces the earlier one, which
    // is what disconnects the callbacks.
    SetShellCallbacks(callbacks);
    // The OpenGL ES device adopts the shell's contexts and presents through the controller.
    GLESContextShellHooks hooks;
    if (controller != nullptr)
    {
        hooks.getShellContext = &ShellSelectedContext;
        hooks.initMainDisplayRendering = &ShellInitMainDisplayRendering;
        hooks.getMainDisplayContext = &ShellMainDisplayContext;
        hooks.makeCurrent = &ShellMakeCurrent;
        hooks.present = &ShellPresent;
        // Runs only when connecting. Disconnecting does not undo it but replaces the hooks with an
        // unfilled set.
        InstallGLESContextGlue();
    }
    SetGLESContextShellHooks(hooks);
    SetFrameRateChangeHandler(controller != nullptr ? &OnFrameRateChange : nullptr);
}

/*
 * Supplies the functions the player loop calls at its numbered steps of a frame and enters them in
 * the shared slot table. Most are thin adapters that fetch a manager or module interface, test
 * that it exists and that the step applies (world playing, rendering enabled, not batch mode), and
 * pass the call on. The larger part is drawing: one step renders cameras, overlays and GUI into
 * the back buffer and a later one ends the frame and presents it. Hooks of optional modules are
 * read from the same table at each call, so they can be set after registration.
 */
#include "Runtime/Camera/SplashScreenDrawing.h"
#include "Runtime/Core/Interfaces/IRenderingFrame.h"
#include "Runtime/Core/Interfaces/IScriptWebRequests.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Loading/BackgroundWorker.h"
#include "Runtime/Loading/PreloadManager.h"
#include "Runtime/ObjectUtility/ComponentQueries.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Platform/ApplicationEvents.h"
#include "Runtime/Platform/DisplayList.h"
#include "Runtime/Platform/GameCenter.h"
#include "Runtime/Platform/PluginMessages.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Player/DirectorLoopSlots.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Runtime/Time/TimeManager.h"

// The slots the player runtime fills itself.
namespace
{
// Hooks belong to optional modules; an empty one means there is nothing to do.
void CallHook(PlayerLoopFunction hook)
{
    if (hook != nullptr)
        hook();
}

// The mask names the point in the frame, so one manager serves the startup, fixed, dynamic and
// end-of-frame steps.
void RunDelayedCalls(int32_t mask)
{
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->Update(mask);
}

// An empty slot is skipped. The cast is unchecked, so the slot must hold a GameManager.
void UpdateManagerOfSlot(int slot)
{
    if (Object* manager = GetManagerByIndex(slot))
        static_cast<GameManager*>(manager)->FrameUpdate();
}

// Temporary render textures unused for this many frames are destroyed.
constexpr int kTemporaryRenderTextureFrames = 15;

// The unchecked getter can give null, so having no device counts as invalid here.
bool IsDeviceValid()
{
    const GfxDevice* device = GetUncheckedGfxDevice();
    return device != nullptr && device->IsDeviceValid();
}

void ReleaseFinishedWebRequests()
{
    if (IScriptWebRequests* requests = GetIScriptWebRequests())
        requests->ReleaseFinishedRequests();
}

// Fills the queue only while rendering is enabled; the matching clear step does not ask, so
// nothing queued is left behind when rendering is switched off in between.
void UpdateRenderNodeQueue()
{
    if (IRenderingFrame* rendering = GetIRenderingFrame(); rendering != nullptr && IsRenderingEnabled())
        rendering->UpdateRenderNodeQueue();
}

// Two owners hold temporary textures, the pool and the rendering module. Both get the same age
// limit, and either may be absent.
void CollectTemporaryRenderTextures()
{
    if (RenderTexturePool* pool = GetRenderTexturePoolPtr())
        pool->GarbageCollect(kTemporaryRenderTextureFrames);
    if (IRenderingFrame* rendering = GetIRenderingFrame())
        rendering->CollectTemporaryRenderTextures(kTemporaryRenderTextureFrames);
    CallHook(GetPlayerLoopSlots().textRenderingFrameHook);
}

void ProceduralMaterialsUpdate()
{
    if (IRenderingFrame* rendering = GetIRenderingFrame())
        rendering->UpdateProceduralMaterials();
}

void UpdateSceneRenderers()
{
    if (IRenderingFrame* rendering = GetIRenderingFrame())
        rendering->UpdateSceneRenderers();
}

// Needs a working device as well as enabled rendering, so the update is left out while the device
// is lost.
void SpriteRendererFrameUpdate()
{
    IRenderingFrame* rendering = GetIRenderingFrame();
    if (rendering != nullptr && IsRenderingEnabled() && IsDeviceValid())
        rendering->UpdateSpriteRenderers();
}

void JobSystemFrameUpdate()
{
    // The main thread runs the jobs reserved for it; the result is dropped on purpose.
    if (HasJobQueue())
        static_cast<void>(ExecuteMainThreadJobs());
}

// The counterpart of RenderFrame, which returns at once in batch mode: a frame goes through at
// most one of the two.
void BatchModeCameraUpdate()
{
    IRenderingFrame* rendering = GetIRenderingFrame();
    if (rendering != nullptr && IsRenderingEnabled() && IsBatchMode())
        rendering->BatchModeCameraUpdate();
}

// Only the Metal device captures here; with OpenGL ES the shell captures before it presents.
void CaptureScreenshots()
{
    IRenderingFrame* rendering = GetIRenderingFrame();
    const GfxDevice* device = GetUncheckedGfxDevice();
    if (rendering != nullptr && IsRenderingEnabled() && device != nullptr && device->GetRenderer() == kGfxRendererMetal)
        rendering->UpdateCaptureScreenshot();
}

void ClearRenderNodeQueue()
{
    if (IRenderingFrame* rendering = GetIRenderingFrame())
        rendering->ClearRenderNodeQueue();
}

// Pending shader fixups are handled even without a rendering module; the reload needs one.
void ShaderFrameEnd()
{
    Shader::ProcessPendingFixups();
    if (IRenderingFrame* rendering = GetIRenderingFrame())
        rendering->ReloadAllShaders();
}

void UpdateFrameTime()
{
    // Last frame's matrices are kept only while some camera draws motion vectors from them.
    RenderManager* renderManager = GetRenderManagerPtr();
    // Object matrices and camera view projections are stored together, because a motion vector
    // needs the previous value of both.
    if (renderManager != nullptr && renderManager->AnyCameraWantsMotionVectors())
    {
        GetRendererScene().UpdatePreviousMatrices();
        renderManager->StorePreviousViewProjections();
    }
    if (TimeManager* time = GetTimeManagerPtr())
        time->Update();
}

void UpdatePreloading()
{
    GetPreloadManager().UpdatePreloading();
}

void AssetBundleMainThreadCallbacks()
{
    if (BackgroundWorker* worker = GetBackgroundWorkerPtr())
        worker->RunMainThreadCallbacks();
}

// A pointer exactly on the right or bottom edge is inside; any negative coordinate is outside.
void UpdateCursorInsideScreen()
{
    ScreenManager* screen = GetScreenManagerPtr();
    const InputManager* input = GetInputManagerPtr();
    // With no window or no input the flag keeps its last value.
    if (IsBatchMode() || screen == nullptr || input == nullptr)
        return;
    const Vector2f position = input->mousePosition;
    screen->SetCursorInsideWindow(position.x >= 0.0f && position.y >= 0.0f &&
                                  position.x <= static_cast<float>(screen->GetWidth()) &&
                                  position.y <= static_cast<float>(screen->GetHeight()));
}

void UpdateInputAxes()
{
    // While the world is not playing, the axes keep the values of the last processed frame.
    if (!IsWorldPlayingThisFrame())
        return;
    if (InputManager* input = GetInputManagerPtr())
        input->ProcessInput();
}

void DispatchApplicationEvents()
{
    // Consuming an event clears it, so each is delivered once. Resigning is handled before
    // becoming active: if both are pending, scripts get pause true, then pause false, and end up
    // running.
    if (ConsumeApplicationEvent(kApplicationDisplaysChanged))
        FireScriptDisplaysUpdated();
    if (ConsumeApplicationEvent(kApplicationWillResignActive))
        SendMessageToEverything(kOnApplicationPause, MessageData(true, &TypeOf::Bool));
    if (ConsumeApplicationEvent(kApplicationDidBecomeActive))
        SendMessageToEverything(kOnApplicationPause, MessageData(false, &TypeOf::Bool));
}

void FixedBehaviourUpdate()
{
    if (IsWorldPlayingThisFrame())
        GetFixedBehaviourManager().Update();
}

void DelayedCallsFixed()
{
    if (IsWorldPlayingThisFrame())
        RunDelayedCalls(kRunFixedFrameRate);
}

void DoSendMouseEvents()
{
    const BuildSettings* build = GetBuildSettingsPtr();
    // A build whose scripts have no mouse handlers skips the managed call altogether.
    if (!IsWorldPlayingThisFrame() || build == nullptr || !build->usesOnMouseEvents)
        return;
    const CommonScriptingClasses* common = GetCommonScriptingClasses();
    // The scripting classes may not be loaded, or may lack this method; there is then nothing to
    // invoke.
    if (common == nullptr || common->sendMouseEventsDoSendMouseEvents.IsNull())
        return;
    ScriptingInvocation invocation(common->sendMouseEventsDoSendMouseEvents);
    invocation.arguments.AddInt(1);
    // Receives an exception thrown by the managed method, so that it comes back here as an object.
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
}

void NetworkManagerUpdate()
{
    if (IsWorldPlayingThisFrame())
        UpdateManagerOfSlot(ManagerContext::kNetworkManager);
}

void MasterServerUpdate()
{
    if (IsWorldPlayingThisFrame())
        UpdateManagerOfSlot(ManagerContext::kMasterServerInterface);
}

void EndOfFrameCalls()
{
    if (!IsRenderingEnabled())
        return;
    // Delayed calls come first, so the VR device's hook sees what they changed.
    RunDelayedCalls(kEndOfFrame);
    CallHook(GetPlayerLoopSlots().vrDeviceEndOfFrame);
}

// The device's sRGB writing is off while the display's immediate-mode GUI draws.
void RenderDisplayGUI(GfxDevice& device, int displayIndex)
{
    // The old setting is kept and put back rather than assuming it was on.
    const bool sRGBWrite = device.GetSRGBWrite();
    device.SetSRGBWrite(false);
    if (PlayerLoopDisplayFunction gui = GetPlayerLoopSlots().imguiRenderDisplay)
        gui(displayIndex);
    // Runs even when no GUI hook is set, so the textures' step is closed on each pass.
    TextureEndOfGUIStep();
    device.SetSRGBWrite(sRGBWrite);
}

// Render-texture cameras leave their target active; the screen's cameras and overlays draw to the
// back buffer.
void ActivateBackBuffer(GfxDevice& device)
{
    RenderTargetSetup setup;
    setup.color[0] = device.GetBackBufferColorSurface();
    setup.depth = device.GetBackBufferDepthSurface();
    setup.colorCount = 1;
    // Without a colour surface the targets stay as they are.
    if (setup.color[0] != nullptr)
        device.SetRenderTargets(setup);
}

// Draws one frame in a fixed order: cameras with a texture target, then on the back buffer the
// screen's cameras, the canvas overlays and the GUI. Later layers cover earlier ones. Presenting
// is left to PresentFrame, so steps between the two can still use the finished image.
void RenderFrame()
{
    GfxDevice* device = GetUncheckedGfxDevice();
    if (!IsRenderingEnabled() || IsBatchMode() || device == nullptr)
        return;
    // A restored device is tested again before use. If restoring fails, the frame is given up
    // before anything is drawn, and the next frame tries again.
    while (!device->IsDeviceValid())
    {
        if (!device->RestoreDevice())
        {
            ReportLogMessage("Skipped rendering frame because GfxDevice is in invalid state (device lost)", 0, __FILE__,
                             __LINE__, kLogModeLog, 0, 0, 0);
            return;
        }
    }
    RendererScene& scene = GetRendererScene();
    RenderManager* renderManager = GetRenderManagerPtr();
    // Texture targets are drawn first so that the screen's cameras can show this frame's contents.
    if (renderManager != nullptr)
        renderManager->RenderTextureTargetCameras();
    ActivateBackBuffer(*device);
    // The frame may be open already, and it must not be begun twice.
    if (!device->IsInsideFrame())
        device->BeginFrame();
    // Only the main display renders on this platform.
    constexpr int kRenderingDisplay = 0;
    device->SetCurrentDisplay(kRenderingDisplay);
    if (renderManager != nullptr)
        renderManager->RenderScreenCameras(kRenderingDisplay);
    if (PlayerLoopDisplayFunction overlays = GetPlayerLoopSlots().canvasRenderOverlays)
        overlays(kRenderingDisplay);
    RenderDisplayGUI(*device, kRenderingDisplay);
    // Renderers no camera saw this frame hear so now; removals deferred while rendering apply after.
    scene.EndFrameVisibility();
    // Ends the render part only; the device's frame itself is ended in PresentFrame.
    EndGfxDeviceRenderFrame(*device);
    // Leaves the back buffer as the active target for the steps that follow.
    ActivateBackBuffer(*device);
}

void PresentFrame()
{
    GfxDevice* device = GetUncheckedGfxDevice();
    // The frame-end callbacks need only a device. They run in batch mode and with rendering
    // disabled too, so whatever waits for the end of a frame is not held up.
    if (device != nullptr)
        RunGfxDeviceFrameEndCallbacks();
    if (!IsRenderingEnabled() || IsBatchMode() || device == nullptr)
        return;
    // The frame is closed before it is shown, and the projection inversion is reset so that it
    // does not carry over into the next frame.
    device->EndFrame();
    device->SetInvertProjectionMatrix(false);
    device->PresentToScreen(nullptr);
}

void ApplyScreenResolution()
{
    // Whether the resolution changed is of no interest here, so the result is dropped.
    if (ScreenManager* screen = GetScreenManagerPtr())
        static_cast<void>(screen->ApplyRequestedResolution());
}

void ResetFrameStats()
{
    if (GfxDevice* device = GetUncheckedGfxDevice())
        device->ResetFrameStats();
}

void VRPostPresent()
{
    if (IsRenderingEnabled())
        CallHook(GetPlayerLoopSlots().vrDevicePostPresent);
}

void ClearInputFrameState()
{
    if (InputManager* input = GetInputManagerPtr())
        input->ClearFrameState();
}

void ReleaseProcessedInputEvents()
{
    if (GUIEventManager* events = GetGUIEventManager())
        events->Clear();
}
} // namespace

// The enumerator picks the entry, so the order of these lines does not set the order in which the
// steps run. A new step needs both its enumerator and a line here.
void RegisterCorePlayerLoopSlots()
{
    PlayerLoopFunction* frame = GetPlayerLoopSlots().frame;
    frame[kUpdateFrameTime] = &UpdateFrameTime;
    frame[kUpdateAsyncUploadSettings] = &UpdateAsyncUploadSettings;
    frame[kAssetBundleMainThreadCallbacks] = &AssetBundleMainThreadCallbacks;
    frame[kUpdateCursorInsideScreen] = &UpdateCursorInsideScreen;
    frame[kReleaseFinishedWebRequests] = &ReleaseFinishedWebRequests;
    frame[kUpdatePreloading] = &UpdatePreloading;
    frame[kUpdateRenderNodeQueue] = &UpdateRenderNodeQueue;
    frame[kCollectTemporaryRenderTextures] = &CollectTemporaryRenderTextures;
    frame[kUpdateInputAxes] = &UpdateInputAxes;
    frame[kDelayedCallsFrameStart] = [] { RunDelayedCalls(kRunStartupFrame); };
    frame[kDispatchApplicationEvents] = &DispatchApplicationEvents;
    frame[kFixedBehaviourUpdate] = &FixedBehaviourUpdate;
    frame[kDelayedCallsFixed] = &DelayedCallsFixed;
    // Unlike the fixed-rate steps, the dynamic and late updates do not test here whether the world
    // is playing.
    frame[kBehaviourUpdate] = [] { GetBehaviourManager().Update(); };
    frame[kDelayedCallsAfterUpdate] = [] { RunDelayedCalls(kRunDynamicFrameRate); };
    frame[kDoSendMouseEvents] = &DoSendMouseEvents;
    frame[kNetworkManagerUpdate] = &NetworkManagerUpdate;
    frame[kMasterServerUpdate] = &MasterServerUpdate;
    frame[kLateBehaviourUpdate] = [] { GetLateBehaviourManager().Update(); };
    frame[kVRLateUpdate] = [] { CallHook(GetPlayerLoopSlots().vrDeviceLateUpdate); };
    // Uses the same mask as the step after Update, so calls at the dynamic rate are looked at at
    // two points of the loop.
    frame[kDelayedCallsAfterLateUpdate] = [] { RunDelayedCalls(kRunDynamicFrameRate); };
    // Both canvas steps have two hooks, and A runs before B.
    frame[kCanvasWillRender] = []
    {
        CallHook(GetPlayerLoopSlots().canvasBeforeRenderA);
        CallHook(GetPlayerLoopSlots().canvasBeforeRenderB);
    };
    frame[kCanvasEmitGeometry] = []
    {
        CallHook(GetPlayerLoopSlots().canvasEmitGeometryA);
        CallHook(GetPlayerLoopSlots().canvasEmitGeometryB);
    };
    frame[kProceduralMaterialsUpdate] = &ProceduralMaterialsUpdate;
    frame[kUpdateSceneRenderers] = &UpdateSceneRenderers;
    frame[kSpriteRendererFrameUpdate] = &SpriteRendererFrameUpdate;
    frame[kDeliverPlatformMessages] = &ProcessQueuedPluginMessages;
    frame[kJobSystemFrameUpdate] = &JobSystemFrameUpdate;
    frame[kRenderFrame] = &RenderFrame;
    frame[kBatchModeCameraUpdate] = &BatchModeCameraUpdate;
    frame[kEndOfFrameCalls] = &EndOfFrameCalls;
    frame[kCaptureScreenshots] = &CaptureScreenshots;
    frame[kPresentFrame] = &PresentFrame;
    frame[kClearRenderNodeQueue] = &ClearRenderNodeQueue;
    frame[kVRPostPresent] = &VRPostPresent;
    frame[kApplyScreenResolution] = &ApplyScreenResolution;
    frame[kClearInputFrameState] = &ClearInputFrameState;
    frame[kReleaseProcessedInputEvents] = &ReleaseProcessedInputEvents;
    frame[kShaderFrameEnd] = &ShaderFrameEnd;
    frame[kDynamicBatchFrameMaintenance] = []
    {
        // The step is fetched at each call rather than at registration, so a device created or
        // replaced later is picked up.
        if (GfxDevicePlayerLoopStep step = GetGfxDevicePlayerLoopStep())
            step();
    };
    frame[kMemoryFrameMaintenance] = []
    {
        // First: what the finalisers release is then part of the allocators' maintenance.
        ScriptingRunPendingFinalizers();
        GetMemoryManager().FrameMaintenance(false);
    };
    frame[kDeliverGameCenterCallback] = &DrainGameCenterCallbackQueue;
    frame[kResetFrameStats] = &ResetFrameStats;
    // Comes after the assignments above, so an entry it sets itself is not overwritten by them.
    InstallDirectorLoopSlots();
}

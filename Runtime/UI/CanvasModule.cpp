// Registration of the canvas module: its classes, the canvas manager, the frame-loop slots and the
// device's release callback.
#include "Runtime/UI/CanvasModule.h"
#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasDrawing.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace UI
{
namespace
{
void UpdateCanvasLayout()
{
    // The slot function asks for the manager on each call and does nothing while there is none.
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->UpdateLayout();
}

void CanvasWillRender()
{
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->WillRenderCanvases();
}

void AddCanvasesToOffscreenCameras()
{
    // Offscreen and onscreen cameras have separate slots, so the player loop can add canvases to
    // each group at its own point in the frame.
    if (RenderManager* cameras = GetRenderManagerPtr())
        AddCanvasesToCameras(cameras->GetOffscreenCameras());
}

void AddCanvasesToOnscreenCameras()
{
    if (RenderManager* cameras = GetRenderManagerPtr())
        AddCanvasesToCameras(cameras->GetOnscreenCameras());
}

// A script renders one camera by hand: the canvas update the frame would run, then that camera's canvases.
void PrepareCanvasesForStandaloneRender(Camera& camera)
{
    CanvasManager* manager = GetCanvasManagerPtr();
    if (manager == nullptr)
        return;
    // Taken before the update, because afterwards the camera may be gone and could not be asked
    // for its ID.
    const int32_t cameraID = camera.GetInstanceID();
    manager->WillRenderCanvases();
    // The managed canvas update may destroy the camera, or unload the module.
    if (FindObjectInRegistry(cameraID) == &camera && GetCanvasManagerPtr() == manager)
        AddCanvasesToCamera(camera);
}

// Every loaded canvas, listed or not.
void ReleaseAllCanvasBatchResources()
{
    dynamic_array<Object*> canvases(kMemTempAlloc);
    // The search goes by type because the manager lists only top canvases, while nested ones hold
    // batch data as well.
    Object::FindObjectsOfType(&TypeOf::Canvas, canvases, false);
    for (Object* canvas : canvases)
        static_cast<Canvas*>(canvas)->ReleaseBatchResources();
}

MinMaxAABB CanvasBatchBounds(const Canvas& canvas)
{
    return canvas.GetBatchData().bounds;
}

void ReleaseCanvasBatchData(Canvas& canvas)
{
    ReleaseBatchData(canvas.GetBatchData());
}

// Plugs the batching code into the canvas through a table of function pointers.
// UnregisterCanvasModule replaces it with an empty table, so the hooks last only as long as the
// registration.
void InstallCanvasGeometryStage()
{
    CanvasGeometryHooks hooks;
    hooks.updateCanvas = &UpdateCanvasElements;
    hooks.releaseElementData = &ReleaseElementData;
    hooks.releaseBatchData = &ReleaseCanvasBatchData;
    hooks.batchBounds = &CanvasBatchBounds;
    SetCanvasGeometryHooks(hooks);
}

void InitializeCanvasModule()
{
    // Canvas's registration is the one with callbacks, so this also initializes the renderer and
    // group classes. All three are set up before the module is hooked into the frame loop.
    Canvas::InitializeClass();
    CanvasRenderer::InitializeClass();
    CanvasGroup::InitializeClass();
    RegisterCanvasModule();
}

void CleanupCanvasModule()
{
    // The module is unhooked first, so the frame loop no longer calls into canvas code when the
    // class is cleaned up.
    UnregisterCanvasModule();
    Canvas::CleanupClass();
}
} // namespace

void RegisterCanvasModule()
{
    // The manager comes first, so each slot function finds one from the moment it is installed.
    CreateCanvasManager();
    InstallCanvasGeometryStage();
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    slots.frame[kUpdateCanvasRectTransforms] = &UpdateCanvasLayout;
    // The same function fills both slots, so the later pass picks up canvas changes made since the
    // earlier one.
    slots.frame[kUpdateCanvasRectTransformsLate] = &UpdateCanvasLayout;
    slots.canvasBeforeRenderA = &CanvasWillRender;
    slots.canvasEmitGeometryA = &AddCanvasesToOffscreenCameras;
    slots.canvasEmitGeometryB = &AddCanvasesToOnscreenCameras;
    slots.canvasRenderOverlays = &RenderOverlays;
    // A second registration of the same callback would run the whole canvas update twice for one
    // hand-rendered camera.
    if (!GetBeforeStandaloneRenderCallbacks().Contains(&PrepareCanvasesForStandaloneRender))
        GetBeforeStandaloneRenderCallbacks().Register(&PrepareCanvasesForStandaloneRender);
    GetGfxDeviceReleaseResourcesCallbacks().Register(&ReleaseAllCanvasBatchResources);
}

void UnregisterCanvasModule()
{
    GetGfxDeviceReleaseResourcesCallbacks().Unregister(&ReleaseAllCanvasBatchResources);
    GetBeforeStandaloneRenderCallbacks().Unregister(&PrepareCanvasesForStandaloneRender);
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    // Each slot is cleared only if it still holds this module's function, so a handler that
    // someone else has put there since is left alone.
    if (slots.frame[kUpdateCanvasRectTransforms] == &UpdateCanvasLayout)
        slots.frame[kUpdateCanvasRectTransforms] = nullptr;
    if (slots.frame[kUpdateCanvasRectTransformsLate] == &UpdateCanvasLayout)
        slots.frame[kUpdateCanvasRectTransformsLate] = nullptr;
    if (slots.canvasBeforeRenderA == &CanvasWillRender)
        slots.canvasBeforeRenderA = nullptr;
    if (slots.canvasEmitGeometryA == &AddCanvasesToOffscreenCameras)
        slots.canvasEmitGeometryA = nullptr;
    if (slots.canvasEmitGeometryB == &AddCanvasesToOnscreenCameras)
        slots.canvasEmitGeometryB = nullptr;
    if (slots.canvasRenderOverlays == &RenderOverlays)
        slots.canvasRenderOverlays = nullptr;
    SetCanvasGeometryHooks({});
    // The manager goes last, once the slots, callbacks and hooks no longer lead to canvas code.
    DestroyCanvasManager();
}

} // namespace UI

// The callbacks hang on Canvas alone; the two classes registered below are initialized through
// them, so they need none of their own.
VANTO_REGISTER_CLASS_WITH_CALLBACKS(Canvas, UI::Canvas, &UI::InitializeCanvasModule, &UI::CleanupCanvasModule);
VANTO_REGISTER_CLASS(CanvasRenderer, UI::CanvasRenderer);
VANTO_REGISTER_CLASS(CanvasGroup, UI::CanvasGroup);

// Registration of the canvas module: its classes, the canvas manager, the frame-loop slots and the
// device's release callback.
#include "Runtime/UI/CanvasModule.h"
#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace UI
{
namespace
{
void UpdateCanvasLayout()
{
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->UpdateLayout();
}

void CanvasWillRender()
{
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->WillRenderCanvases();
}

// Every loaded canvas, listed or not.
void ReleaseAllCanvasBatchResources()
{
    dynamic_array<Object*> canvases(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::Canvas, canvases, false);
    for (Object* canvas : canvases)
        static_cast<Canvas*>(canvas)->ReleaseBatchResources();
}

void InitializeCanvasModule()
{
    Canvas::InitializeClass();
    RegisterCanvasModule();
}

void CleanupCanvasModule()
{
    UnregisterCanvasModule();
    Canvas::CleanupClass();
}
} // namespace

void RegisterCanvasModule()
{
    CreateCanvasManager();
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    slots.frame[kUpdateCanvasRectTransforms] = &UpdateCanvasLayout;
    slots.frame[kUpdateCanvasRectTransformsLate] = &UpdateCanvasLayout;
    slots.canvasBeforeRenderA = &CanvasWillRender;
    GetGfxDeviceReleaseResourcesCallbacks().Register(&ReleaseAllCanvasBatchResources);
}

void UnregisterCanvasModule()
{
    GetGfxDeviceReleaseResourcesCallbacks().Unregister(&ReleaseAllCanvasBatchResources);
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    if (slots.frame[kUpdateCanvasRectTransforms] == &UpdateCanvasLayout)
        slots.frame[kUpdateCanvasRectTransforms] = nullptr;
    if (slots.frame[kUpdateCanvasRectTransformsLate] == &UpdateCanvasLayout)
        slots.frame[kUpdateCanvasRectTransformsLate] = nullptr;
    if (slots.canvasBeforeRenderA == &CanvasWillRender)
        slots.canvasBeforeRenderA = nullptr;
    DestroyCanvasManager();
}

const TypeRecord* CanvasRenderer::GetType() const
{
    return &TypeOf::CanvasRenderer;
}

template <class TransferFunction> void CanvasRenderer::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
}

const TypeRecord* CanvasGroup::GetType() const
{
    return &TypeOf::CanvasGroup;
}

template <class TransferFunction> void CanvasGroup::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(CanvasRenderer);
VANTO_IMPLEMENT_TRANSFERS(CanvasGroup);
} // namespace UI

VANTO_REGISTER_CLASS_WITH_CALLBACKS(Canvas, UI::Canvas, &UI::InitializeCanvasModule, &UI::CleanupCanvasModule);
VANTO_REGISTER_CLASS(CanvasRenderer, UI::CanvasRenderer);
VANTO_REGISTER_CLASS(CanvasGroup, UI::CanvasGroup);

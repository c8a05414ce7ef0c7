#include "ScriptingAPI/UI/Canvas.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Events/AtomicDelegateField.h"

namespace VantoEngine
{
namespace
{
template <class T> using CanvasGetter = Binding::InternalCall<T(Canvas*)>;
template <class T> using CanvasSetter = Binding::InternalCall<void(Canvas*, T)>;

const CanvasGetter<RenderMode> s_CanvasGetRenderMode("VantoEngine.Canvas::get_renderMode()");
const CanvasSetter<RenderMode> s_CanvasSetRenderMode("VantoEngine.Canvas::set_renderMode(VantoEngine.RenderMode)");
const CanvasGetter<bool> s_CanvasGetIsRootCanvas("VantoEngine.Canvas::get_isRootCanvas()");
const CanvasGetter<Camera*> s_CanvasGetWorldCamera("VantoEngine.Canvas::get_worldCamera()");
const CanvasSetter<Camera*> s_CanvasSetWorldCamera("VantoEngine.Canvas::set_worldCamera(VantoEngine.Camera)");
const CanvasGetter<float> s_CanvasGetScaleFactor("VantoEngine.Canvas::get_scaleFactor()");
const CanvasSetter<float> s_CanvasSetScaleFactor("VantoEngine.Canvas::set_scaleFactor(System.Single)");
const CanvasGetter<float> s_CanvasGetReferencePixelsPerUnit("VantoEngine.Canvas::get_referencePixelsPerUnit()");
const CanvasSetter<float>
    s_CanvasSetReferencePixelsPerUnit("VantoEngine.Canvas::set_referencePixelsPerUnit(System.Single)");
const CanvasGetter<bool> s_CanvasGetPixelPerfect("VantoEngine.Canvas::get_pixelPerfect()");
const CanvasSetter<float> s_CanvasSetPlaneDistance("VantoEngine.Canvas::set_planeDistance(System.Single)");
const CanvasGetter<int32_t> s_CanvasGetRenderOrder("VantoEngine.Canvas::get_renderOrder()");
const CanvasGetter<bool> s_CanvasGetOverrideSorting("VantoEngine.Canvas::get_overrideSorting()");
const CanvasSetter<bool> s_CanvasSetOverrideSorting("VantoEngine.Canvas::set_overrideSorting(System.Boolean)");
const CanvasGetter<int32_t> s_CanvasGetSortingOrder("VantoEngine.Canvas::get_sortingOrder()");
const CanvasSetter<int32_t> s_CanvasSetSortingOrder("VantoEngine.Canvas::set_sortingOrder(System.Int32)");
const CanvasGetter<int32_t> s_CanvasGetTargetDisplay("VantoEngine.Canvas::get_targetDisplay()");
const CanvasGetter<int32_t> s_CanvasGetSortingLayerID("VantoEngine.Canvas::get_sortingLayerID()");
const CanvasSetter<int32_t> s_CanvasSetSortingLayerID("VantoEngine.Canvas::set_sortingLayerID(System.Int32)");
const CanvasGetter<Canvas*> s_CanvasGetRootCanvas("VantoEngine.Canvas::get_rootCanvas()");
const Binding::InternalCall<Material*()> s_CanvasGetDefaultMaterial("VantoEngine.Canvas::GetDefaultCanvasMaterial()");
const Binding::InternalCall<Material*()>
    s_CanvasGetETC1Material("VantoEngine.Canvas::GetETC1SupportedCanvasMaterial()");

AtomicDelegateField<Canvas::WillRenderCanvases> s_WillRenderCanvases;
} // namespace

void Canvas::add_willRenderCanvases(WillRenderCanvases* value)
{
    s_WillRenderCanvases.Add(value);
}

void Canvas::remove_willRenderCanvases(WillRenderCanvases* value)
{
    s_WillRenderCanvases.Remove(value);
}

void Canvas::SendWillRenderCanvases()
{
    if (WillRenderCanvases* handlers = s_WillRenderCanvases.Load())
        scriptrt::DelegateCall(handlers);
}

void Canvas::ForceUpdateCanvases()
{
    SendWillRenderCanvases();
}

// clang-format off
RenderMode Canvas::get_renderMode() { return s_CanvasGetRenderMode(this); }
void Canvas::set_renderMode(RenderMode value) { s_CanvasSetRenderMode(this, value); }
bool Canvas::get_isRootCanvas() { return s_CanvasGetIsRootCanvas(this); }
Camera* Canvas::get_worldCamera() { return s_CanvasGetWorldCamera(this); }
void Canvas::set_worldCamera(Camera* value) { s_CanvasSetWorldCamera(this, value); }
float Canvas::get_scaleFactor() { return s_CanvasGetScaleFactor(this); }
void Canvas::set_scaleFactor(float value) { s_CanvasSetScaleFactor(this, value); }
float Canvas::get_referencePixelsPerUnit() { return s_CanvasGetReferencePixelsPerUnit(this); }
void Canvas::set_referencePixelsPerUnit(float value) { s_CanvasSetReferencePixelsPerUnit(this, value); }
bool Canvas::get_pixelPerfect() { return s_CanvasGetPixelPerfect(this); }
void Canvas::set_planeDistance(float value) { s_CanvasSetPlaneDistance(this, value); }
int32_t Canvas::get_renderOrder() { return s_CanvasGetRenderOrder(this); }
bool Canvas::get_overrideSorting() { return s_CanvasGetOverrideSorting(this); }
void Canvas::set_overrideSorting(bool value) { s_CanvasSetOverrideSorting(this, value); }
int32_t Canvas::get_sortingOrder() { return s_CanvasGetSortingOrder(this); }
void Canvas::set_sortingOrder(int32_t value) { s_CanvasSetSortingOrder(this, value); }
int32_t Canvas::get_targetDisplay() { return s_CanvasGetTargetDisplay(this); }
int32_t Canvas::get_sortingLayerID() { return s_CanvasGetSortingLayerID(this); }
void Canvas::set_sortingLayerID(int32_t value) { s_CanvasSetSortingLayerID(this, value); }
Canvas* Canvas::get_rootCanvas() { return s_CanvasGetRootCanvas(this); }
Material* Canvas::GetDefaultCanvasMaterial() { return s_CanvasGetDefaultMaterial(); }
Material* Canvas::GetETC1SupportedCanvasMaterial() { return s_CanvasGetETC1Material(); }
// clang-format on

using CanvasWillRenderCanvases = Canvas::WillRenderCanvases;
// Registered on its own and linked as nested by Canvas: creating it never waits on Canvas.
SCRIPTRT_CLASS(CanvasWillRenderCanvases, "VantoEngine.dll", "", "WillRenderCanvases", scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<void()>::Add(c);
}

SCRIPTRT_CLASS(Canvas, "VantoEngine.dll", "VantoEngine", "Canvas", Behaviour)
{
    using Self = Canvas;
    c.Nested(CanvasWillRenderCanvases::StaticClass());
    c.Sealed();
    c.AddMethod<&Self::add_willRenderCanvases>("add_willRenderCanvases");
    c.AddMethod<&Self::remove_willRenderCanvases>("remove_willRenderCanvases");
    c.AddMethod<&Self::SendWillRenderCanvases>("SendWillRenderCanvases");
    c.AddMethod<&Self::ForceUpdateCanvases>("ForceUpdateCanvases");
    c.AddMethod<&Self::get_renderMode>("get_renderMode");
    c.AddMethod<&Self::set_renderMode>("set_renderMode");
    c.AddMethod<&Self::get_isRootCanvas>("get_isRootCanvas");
    c.AddMethod<&Self::get_worldCamera>("get_worldCamera");
    c.AddMethod<&Self::set_worldCamera>("set_worldCamera");
    c.AddMethod<&Self::get_scaleFactor>("get_scaleFactor");
    c.AddMethod<&Self::set_scaleFactor>("set_scaleFactor");
    c.AddMethod<&Self::get_referencePixelsPerUnit>("get_referencePixelsPerUnit");
    c.AddMethod<&Self::set_referencePixelsPerUnit>("set_referencePixelsPerUnit");
    c.AddMethod<&Self::get_pixelPerfect>("get_pixelPerfect");
    c.AddMethod<&Self::set_planeDistance>("set_planeDistance");
    c.AddMethod<&Self::get_renderOrder>("get_renderOrder");
    c.AddMethod<&Self::get_overrideSorting>("get_overrideSorting");
    c.AddMethod<&Self::set_overrideSorting>("set_overrideSorting");
    c.AddMethod<&Self::get_sortingOrder>("get_sortingOrder");
    c.AddMethod<&Self::set_sortingOrder>("set_sortingOrder");
    c.AddMethod<&Self::get_targetDisplay>("get_targetDisplay");
    c.AddMethod<&Self::get_sortingLayerID>("get_sortingLayerID");
    c.AddMethod<&Self::set_sortingLayerID>("set_sortingLayerID");
    c.AddMethod<&Self::get_rootCanvas>("get_rootCanvas");
    c.AddMethod<&Self::GetDefaultCanvasMaterial>("GetDefaultCanvasMaterial");
    c.AddMethod<&Self::GetETC1SupportedCanvasMaterial>("GetETC1SupportedCanvasMaterial");
}
} // namespace VantoEngine

SCRIPTRT_ENUM(VantoEngine::RenderMode, RenderMode, "VantoEngine.dll", "VantoEngine", "RenderMode") {}

// The natives of VantoEngine.Canvas; each resolves its canvas first.
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasMaterials.h"

namespace
{
using UI::Canvas;

// The natives below that take a self dereference this result without a check, so it has to be a
// live canvas by the time it returns.
Canvas* CanvasSelf(ScriptingObject* self)
{
    return RequireNativeObject<Canvas>(self);
}

int32_t Canvas_get_renderMode(ScriptingObject* self)
{
    // The enum crosses to script as its plain number, which is why the native returns an int32_t.
    return CanvasSelf(self)->GetRenderMode();
}
void Canvas_set_renderMode(ScriptingObject* self, int32_t mode)
{
    // The number is cast to the enum without a range check and goes to the stored mode, while the
    // getter asks GetRenderMode; the two use different accessors.
    CanvasSelf(self)->SetStoredRenderMode(static_cast<UI::RenderMode>(mode));
}
bool Canvas_get_isRootCanvas(ScriptingObject* self)
{
    return CanvasSelf(self)->IsRootCanvas();
}
ScriptingObject* Canvas_get_worldCamera(ScriptingObject* self)
{
    // A canvas without a camera gives null to the script; a wrapper is asked for only when there
    // is a native camera behind it.
    Camera* camera = CanvasSelf(self)->GetWorldCameraPtr();
    return camera != nullptr ? GetOrCreateScriptingWrapper(camera) : nullptr;
}
void Canvas_set_worldCamera(ScriptingObject* self, ScriptingObject* camera)
{
    // The canvas is given the camera's instance ID and not its pointer, so it is GetWorldCameraPtr
    // that later turns the setting back into a camera, or into null.
    CanvasSelf(self)->SetWorldCamera(ScriptingObjectToInstanceID(camera));
}
float Canvas_get_scaleFactor(ScriptingObject* self)
{
    return CanvasSelf(self)->GetScaleFactor();
}
void Canvas_set_scaleFactor(ScriptingObject* self, float value)
{
    CanvasSelf(self)->SetScaleFactor(value);
}
float Canvas_get_referencePixelsPerUnit(ScriptingObject* self)
{
    return CanvasSelf(self)->GetReferencePixelsPerUnit();
}
void Canvas_set_referencePixelsPerUnit(ScriptingObject* self, float value)
{
    CanvasSelf(self)->SetReferencePixelsPerUnit(value);
}
bool Canvas_get_pixelPerfect(ScriptingObject* self)
{
    return CanvasSelf(self)->GetPixelPerfect();
}
void Canvas_set_planeDistance(ScriptingObject* self, float value)
{
    CanvasSelf(self)->SetPlaneDistance(value);
}
int32_t Canvas_get_renderOrder(ScriptingObject* self)
{
    return CanvasSelf(self)->GetRenderOrder();
}
bool Canvas_get_overrideSorting(ScriptingObject* self)
{
    return CanvasSelf(self)->GetOverrideSorting();
}
void Canvas_set_overrideSorting(ScriptingObject* self, bool value)
{
    CanvasSelf(self)->SetOverrideSorting(value);
}
int32_t Canvas_get_sortingOrder(ScriptingObject* self)
{
    // Reads the order of the sorting canvas, the same one CreateBatchRenderer takes its sorting
    // key from. The setter writes to this canvas itself, so when the sorting canvas is another
    // one, a value just set need not be the value read back.
    return CanvasSelf(self)->GetSortingCanvas().GetSortingOrder();
}
void Canvas_set_sortingOrder(ScriptingObject* self, int32_t value)
{
    // The order is narrowed to 16 bits: -32768 to 32767 pass unchanged, while 40000 arrives as
    // 40000 - 65536 = -25536.
    CanvasSelf(self)->SetSortingOrder(static_cast<int16_t>(value));
}
int32_t Canvas_get_targetDisplay(ScriptingObject* self)
{
    // This is the index RenderOverlays compares with the display it is drawing.
    return CanvasSelf(self)->GetTargetDisplay();
}
int32_t Canvas_get_sortingLayerID(ScriptingObject* self)
{
    // Like the sorting order, the layer is read from the sorting canvas but set on this one.
    return CanvasSelf(self)->GetSortingCanvas().GetSortingLayerID();
}
void Canvas_set_sortingLayerID(ScriptingObject* self, int32_t value)
{
    CanvasSelf(self)->SetSortingLayerID(value);
}
ScriptingObject* Canvas_get_rootCanvas(ScriptingObject* self)
{
    // GetRootCanvas returns a reference, so there is a canvas to wrap in each case and no null
    // branch as for the camera.
    return GetOrCreateScriptingWrapper(&CanvasSelf(self)->GetRootCanvas());
}
ScriptingObject* Canvas_GetDefaultCanvasMaterial()
{
    // The two material natives belong to no canvas, so they take no self and skip CanvasSelf.
    return GetOrCreateScriptingWrapper(UI::GetDefaultCanvasMaterial());
}
ScriptingObject* Canvas_GetETC1SupportedCanvasMaterial()
{
    return GetOrCreateScriptingWrapper(UI::GetETC1SupportedCanvasMaterial());
}

// Pairs the name a script method is bound by with its function. The cast to const void* drops the
// signature, so the compiler cannot notice when a parameter or return type differs from the
// script's declaration; change both together. A native that is not listed here is not registered,
// and the names leave out the Canvas_ prefix.
const InternalCallEntry kCanvasCalls[] = {
    {"get_renderMode", reinterpret_cast<const void*>(&Canvas_get_renderMode)},
    {"set_renderMode", reinterpret_cast<const void*>(&Canvas_set_renderMode)},
    {"get_isRootCanvas", reinterpret_cast<const void*>(&Canvas_get_isRootCanvas)},
    {"get_worldCamera", reinterpret_cast<const void*>(&Canvas_get_worldCamera)},
    {"set_worldCamera", reinterpret_cast<const void*>(&Canvas_set_worldCamera)},
    {"get_scaleFactor", reinterpret_cast<const void*>(&Canvas_get_scaleFactor)},
    {"set_scaleFactor", reinterpret_cast<const void*>(&Canvas_set_scaleFactor)},
    {"get_referencePixelsPerUnit", reinterpret_cast<const void*>(&Canvas_get_referencePixelsPerUnit)},
    {"set_referencePixelsPerUnit", reinterpret_cast<const void*>(&Canvas_set_referencePixelsPerUnit)},
    {"get_pixelPerfect", reinterpret_cast<const void*>(&Canvas_get_pixelPerfect)},
    {"set_planeDistance", reinterpret_cast<const void*>(&Canvas_set_planeDistance)},
    {"get_renderOrder", reinterpret_cast<const void*>(&Canvas_get_renderOrder)},
    {"get_overrideSorting", reinterpret_cast<const void*>(&Canvas_get_overrideSorting)},
    {"set_overrideSorting", reinterpret_cast<const void*>(&Canvas_set_overrideSorting)},
    {"get_sortingOrder", reinterpret_cast<const void*>(&Canvas_get_sortingOrder)},
    {"set_sortingOrder", reinterpret_cast<const void*>(&Canvas_set_sortingOrder)},
    {"get_targetDisplay", reinterpret_cast<const void*>(&Canvas_get_targetDisplay)},
    {"get_sortingLayerID", reinterpret_cast<const void*>(&Canvas_get_sortingLayerID)},
    {"set_sortingLayerID", reinterpret_cast<const void*>(&Canvas_set_sortingLayerID)},
    {"get_rootCanvas", reinterpret_cast<const void*>(&Canvas_get_rootCanvas)},
    {"GetDefaultCanvasMaterial", reinterpret_cast<const void*>(&Canvas_GetDefaultCanvasMaterial)},
    {"GetETC1SupportedCanvasMaterial", reinterpret_cast<const void*>(&Canvas_GetETC1SupportedCanvasMaterial)},
};
// Constructed during static initialisation, so no start-up code has to call it. It must stay below
// the table: objects in one source file are initialised in the order they are defined.
const InternalCallRegistrar s_CanvasCalls("VantoEngine.Canvas", kCanvasCalls);
} // namespace

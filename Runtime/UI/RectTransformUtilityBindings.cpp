// The natives of VantoEngine.RectTransformUtility: hit tests and pixel snapping of rectangle transforms, on
// the canvas engine's own.

#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/RectTransformUtility.h"

namespace
{
// The hit test answers by return value, whereas the two pixel adjustments below write their struct
// result through a pointer the caller supplies. Points come in by pointer as well.
bool RectTransformUtility_INTERNAL_CALL_RectangleContainsScreenPoint(ScriptingObject* rect, const Vector2f* point,
                                                                     ScriptingObject* camera)
{
    const Vector2f screenPoint = *point;
    return UI::RectangleContainsScreenPoint(NativeArgumentOfType<RectTransform>(rect, &TypeOf::RectTransform),
                                            screenPoint, NativeArgumentOfType<Camera>(camera, &TypeOf::Camera));
}

void RectTransformUtility_INTERNAL_CALL_PixelAdjustPoint(const Vector2f* point, ScriptingObject* transform,
                                                         ScriptingObject* canvas, Vector2f* adjusted)
{
    // The point is copied before the result is written, so `adjusted` may name the same storage as
    // `point`.
    const Vector2f input = *point;
    *adjusted = UI::PixelAdjustPoint(input, NativeArgumentOfType<Transform>(transform, &TypeOf::Transform),
                                     NativeArgumentOfType<UI::Canvas>(canvas, &TypeOf::Canvas));
}

void RectTransformUtility_INTERNAL_CALL_PixelAdjustRect(ScriptingObject* rect, ScriptingObject* canvas, Rectf* adjusted)
{
    *adjusted = UI::PixelAdjustRect(NativeArgumentOfType<RectTransform>(rect, &TypeOf::RectTransform),
                                    NativeArgumentOfType<UI::Canvas>(canvas, &TypeOf::Canvas));
}

// The casts erase the signatures, so the compiler cannot compare them with the scripting side: a
// parameter changed above has to change in the managed declaration too. The strings are the names
// the calls are bound by, and they are independent of the C++ function names.
const InternalCallEntry kRectTransformUtilityCalls[] = {
    {"INTERNAL_CALL_RectangleContainsScreenPoint",
     reinterpret_cast<const void*>(&RectTransformUtility_INTERNAL_CALL_RectangleContainsScreenPoint)},
    {"INTERNAL_CALL_PixelAdjustPoint",
     reinterpret_cast<const void*>(&RectTransformUtility_INTERNAL_CALL_PixelAdjustPoint)},
    {"INTERNAL_CALL_PixelAdjustRect",
     reinterpret_cast<const void*>(&RectTransformUtility_INTERNAL_CALL_PixelAdjustRect)},
};
// Stands after the table because the objects of one source file are initialised in the order they
// are declared.
const InternalCallRegistrar s_RectTransformUtilityCalls("VantoEngine.RectTransformUtility", kRectTransformUtilityCalls);
} // namespace

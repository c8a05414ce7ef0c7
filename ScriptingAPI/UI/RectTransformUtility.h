#pragma once

// VantoEngine.RectTransformUtility: conversions between screen points and rectangle transforms (a null
// camera means screen space), pixel snapping through a canvas, and mirroring or swapping a layout's axes.

#include <cstdint>

#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace VantoEngine
{
class RectTransformUtility final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RectTransformUtility)
public:
    static bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint);
    static bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* cam);
    static Vector2 PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas);
    static Rect PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas);

    // Where the screen point's ray meets the rectangle's plane; false (and zero) when it misses it in
    // front of the ray's origin.
    static bool ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                   Vector3* worldPoint);
    static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                   Vector2* localPoint);
    // Without a camera: from (x, y, -100) along +z.
    static Ray ScreenPointToRay(Camera* cam, Vector2 screenPos);
    static Vector2 WorldToScreenPoint(Camera* cam, Vector3 worldPoint);

    // Children first when recursive (the children never keep positioning).
    static void MirrorLayoutOnAxis(RectTransform* rect, int32_t axis, bool keepPositioning, bool recursive);
    static void SwapLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive);

private:
    static Vector2 Transposed(Vector2 input) { return {input.y, input.x}; }
};
} // namespace VantoEngine

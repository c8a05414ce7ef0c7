/*
 * Converts between screen points, world points and the local plane of a rectangle transform, and
 * rewrites pivots, anchors and sizes when a layout is flipped or transposed. Containment tests and
 * pixel adjustment go to engine calls reached by name through file-level objects, while the ray,
 * plane and layout arithmetic is done here. A local point is built in stages: screen point to ray,
 * ray to world point on the plane, world point to local space. The two layout methods handle child
 * rectangles before changing the rectangle they were given. No state is kept between calls.
 */
#include "ScriptingAPI/UI/RectTransformUtility.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Math/Plane.h"

namespace VantoEngine
{
namespace
{
// The C++ function type has to agree with the managed signature in the string: the parameters
// marked & there are passed as pointers here, so structs travel by address.
const Binding::InternalCall<bool(RectTransform*, const Vector2*, Camera*)> s_RectTransformUtilityContainsScreenPoint(
    "VantoEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(VantoEngine.RectTransform,"
    "VantoEngine.Vector2&,VantoEngine.Camera)");
const Binding::InternalCall<void(const Vector2*, Transform*, Canvas*, Vector2*)> s_RectTransformUtilityPixelAdjustPoint(
    "VantoEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(VantoEngine.Vector2&,VantoEngine.Transform,"
    "VantoEngine.Canvas,VantoEngine.Vector2&)");
const Binding::InternalCall<void(RectTransform*, Canvas*, Rect*)> s_RectTransformUtilityPixelAdjustRect(
    "VantoEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustRect(VantoEngine.RectTransform,VantoEngine.Canvas,"
    "VantoEngine.Rect&)");

// Without a camera the ray starts this far in front of the screen plane.
constexpr float kRectTransformUtilityRayStartZ = -100.0f;

// The child as a rectangle transform when its class is exactly RectTransform, else null.
RectTransform* RectTransformUtilityChild(RectTransform* rect, int32_t index)
{
    Transform* child = rect->GetChild(index);
    // The static cast relies on the class comparison before it. A child of another class gives
    // null, and since the callers recurse only through this function, everything below that child
    // is left out as well.
    return child != nullptr && child->GetClass() == RectTransform::StaticClass() ? static_cast<RectTransform*>(child)
                                                                                 : nullptr;
}
} // namespace

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint)
{
    return RectangleContainsScreenPoint(rect, screenPoint, nullptr);
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* cam)
{
    // screenPoint is this function's own copy, so its address stays valid for the length of the
    // call.
    return s_RectTransformUtilityContainsScreenPoint(rect, &screenPoint, cam);
}

Vector2 RectTransformUtility::PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas)
{
    // The engine call returns nothing and writes through the last pointer, so the result needs
    // storage here, zeroed beforehand.
    Vector2 result{};
    s_RectTransformUtilityPixelAdjustPoint(&point, elementTransform, canvas, &result);
    return result;
}

Rect RectTransformUtility::PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas)
{
    Rect result{};
    s_RectTransformUtilityPixelAdjustRect(rectTransform, canvas, &result);
    return result;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                              Vector3* worldPoint)
{
    *worldPoint = Vector3::get_zero();
    const Ray ray = ScreenPointToRay(cam, screenPoint);
    // The distance comes from the normal before it is normalised, so a plane of a scaled rotation is
    // not the constructor's plane.
    const Vector3 normal = rect->get_rotation() * Vector3::get_back();
    Plane plane;
    plane.m_Normal = Vector3::Normalize(normal);
    plane.m_Distance = -Vector3::Dot(normal, rect->get_position());
    float enter = 0.0f;
    // enter receives the distance along the ray. On a miss, worldPoint keeps the zero written at
    // the top, so callers have to look at the return value to tell a miss from a real hit at the
    // origin.
    if (!plane.Raycast(ray, &enter))
        return false;
    *worldPoint = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                              Vector2* localPoint)
{
    *localPoint = Vector2::get_zero();
    Vector3 worldPoint;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, &worldPoint))
        return false;
    // The world point already lies on the rectangle's plane, so its local z carries no information
    // and only x and y are handed out.
    const Vector3 local = rect->InverseTransformPoint(worldPoint);
    *localPoint = {local.x, local.y};
    return true;
}

Ray RectTransformUtility::ScreenPointToRay(Camera* cam, Vector2 screenPos)
{
    // The engine's own comparison is used instead of a plain pointer test, so a destroyed camera
    // takes the same path as a null one.
    if (Object::op_Inequality(cam, nullptr))
        return cam->ScreenPointToRay({screenPos.x, screenPos.y, 0.0f});
    // With screen point (30, 40) the ray starts at (30, 40, -100) and runs along +z, which makes x
    // and y world coordinates directly.
    return Ray::New({screenPos.x, screenPos.y, kRectTransformUtilityRayStartZ}, Vector3::get_forward());
}

Vector2 RectTransformUtility::WorldToScreenPoint(Camera* cam, Vector3 worldPoint)
{
    // Without a camera, world and screen units are the same, so (30, 40, 7) becomes (30, 40) and
    // the depth is dropped.
    if (Object::op_Equality(cam, nullptr))
        return {worldPoint.x, worldPoint.y};
    const Vector3 screen = cam->WorldToScreenPoint(worldPoint);
    return {screen.x, screen.y};
}

void RectTransformUtility::MirrorLayoutOnAxis(RectTransform* rect, int32_t axis, bool keepPositioning, bool recursive)
{
    if (Object::op_Equality(rect, nullptr))
        return;
    // Children are always mirrored with their positions, whatever the caller chose for the top
    // rectangle, because keepPositioning is passed on as false.
    if (recursive)
        for (int32_t i = 0; i < rect->get_childCount(); ++i)
            if (RectTransform* child = RectTransformUtilityChild(rect, i); Object::op_Inequality(child, nullptr))
                MirrorLayoutOnAxis(child, axis, false, true);

    // Vector2 is a value, so the component is changed in a local copy and has to be written back.
    // A pivot of 0.25 on the axis becomes 0.75, and the other axis is untouched.
    Vector2 pivot = rect->get_pivot();
    pivot.set_Item(axis, 1.0f - pivot.get_Item(axis));
    rect->set_pivot(pivot);
    // From here on the position within the parent changes; a caller that keeps positioning gets
    // only the pivot flipped.
    if (keepPositioning)
        return;

    Vector2 anchoredPosition = rect->get_anchoredPosition();
    anchoredPosition.set_Item(axis, -anchoredPosition.get_Item(axis));
    rect->set_anchoredPosition(anchoredPosition);

    // Both anchors are read before either is written, since each new value is computed from the
    // opposite old one.
    const Vector2 anchorMin = rect->get_anchorMin();
    const Vector2 anchorMax = rect->get_anchorMax();
    Vector2 mirroredMin = anchorMin;
    // Minimum and maximum trade places as they are mirrored, which keeps them in order: 0.1 and
    // 0.4 become 0.6 and 0.9. Mirroring each in place would give 0.9 and 0.6.
    mirroredMin.set_Item(axis, 1.0f - anchorMax.get_Item(axis));
    rect->set_anchorMin(mirroredMin);
    Vector2 mirroredMax = anchorMax;
    mirroredMax.set_Item(axis, 1.0f - anchorMin.get_Item(axis));
    rect->set_anchorMax(mirroredMax);
}

void RectTransformUtility::SwapLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive)
{
    if (Object::op_Equality(rect, nullptr))
        return;
    if (recursive)
        for (int32_t i = 0; i < rect->get_childCount(); ++i)
            if (RectTransform* child = RectTransformUtilityChild(rect, i); Object::op_Inequality(child, nullptr))
                SwapLayoutAxes(child, false, true);

    // Pivot and size are transposed even when positioning is kept: a size delta of (200, 50)
    // becomes (50, 200).
    rect->set_pivot(Transposed(rect->get_pivot()));
    rect->set_sizeDelta(Transposed(rect->get_sizeDelta()));
    if (keepPositioning)
        return;
    // Each property is read and written on its own with x and y exchanged, so an anchored position
    // of (10, -5) becomes (-5, 10).
    rect->set_anchoredPosition(Transposed(rect->get_anchoredPosition()));
    rect->set_anchorMin(Transposed(rect->get_anchorMin()));
    rect->set_anchorMax(Transposed(rect->get_anchorMax()));
}

SCRIPTRT_CLASS(RectTransformUtility, "VantoEngine.dll", "VantoEngine", "RectTransformUtility", scriptrt::ManagedObject)
{
    using Self = RectTransformUtility;
    c.Sealed();
    // The overloads share one registered name, so the casts are needed to pick each function; the
    // runtime can tell them apart by their parameters.
    c.AddMethod<static_cast<bool (*)(RectTransform*, Vector2)>(&Self::RectangleContainsScreenPoint)>(
        "RectangleContainsScreenPoint");
    c.AddMethod<static_cast<bool (*)(RectTransform*, Vector2, Camera*)>(&Self::RectangleContainsScreenPoint)>(
        "RectangleContainsScreenPoint");
    c.AddMethod<&Self::PixelAdjustPoint>("PixelAdjustPoint");
    c.AddMethod<&Self::PixelAdjustRect>("PixelAdjustRect");
    c.AddMethod<&Self::ScreenPointToRay>("ScreenPointToRay");
    c.AddMethod<&Self::WorldToScreenPoint>("WorldToScreenPoint");
    c.AddMethod<&Self::MirrorLayoutOnAxis>("MirrorLayoutOnAxis");
    c.AddMethod<&Self::SwapLayoutAxes>("SwapLayoutAxes");
}
} // namespace VantoEngine

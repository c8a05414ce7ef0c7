// The natives of VantoEngine.RectTransform. Getters read the stored pairs; setters go through the
// engine's setters, which ignore a value within their tolerance of the stored one and otherwise
// recompute the rectangle and tell the object its dimensions changed.

#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
// The managed class wraps only rect transforms, so the native behind a live self is one.
RectTransform* RectTransformSelf(ScriptingObject* self)
{
    return RequireNativeObject<RectTransform>(self);
}

void RectTransform_INTERNAL_get_rect(ScriptingObject* self, Rectf* out)
{
    *out = RectTransformSelf(self)->GetRect();
}

template <const Vector2f& (RectTransform::*Getter)() const>
void RectTransformGetPair(ScriptingObject* self, Vector2f* out)
{
    *out = (RectTransformSelf(self)->*Getter)();
}

template <void (RectTransform::*Setter)(const Vector2f&)>
void RectTransformSetPair(ScriptingObject* self, const Vector2f* value)
{
    (RectTransformSelf(self)->*Setter)(*value);
}

const InternalCallEntry kRectTransformCalls[] = {
    {"INTERNAL_get_rect", reinterpret_cast<const void*>(&RectTransform_INTERNAL_get_rect)},
    {"INTERNAL_get_anchorMin", reinterpret_cast<const void*>(&RectTransformGetPair<&RectTransform::GetAnchorMin>)},
    {"INTERNAL_set_anchorMin", reinterpret_cast<const void*>(&RectTransformSetPair<&RectTransform::SetAnchorMin>)},
    {"INTERNAL_get_anchorMax", reinterpret_cast<const void*>(&RectTransformGetPair<&RectTransform::GetAnchorMax>)},
    {"INTERNAL_set_anchorMax", reinterpret_cast<const void*>(&RectTransformSetPair<&RectTransform::SetAnchorMax>)},
    {"INTERNAL_get_anchoredPosition",
     reinterpret_cast<const void*>(&RectTransformGetPair<&RectTransform::GetAnchoredPosition>)},
    {"INTERNAL_set_anchoredPosition",
     reinterpret_cast<const void*>(&RectTransformSetPair<&RectTransform::SetAnchoredPosition>)},
    {"INTERNAL_get_sizeDelta", reinterpret_cast<const void*>(&RectTransformGetPair<&RectTransform::GetSizeDelta>)},
    {"INTERNAL_set_sizeDelta", reinterpret_cast<const void*>(&RectTransformSetPair<&RectTransform::SetSizeDelta>)},
    {"INTERNAL_get_pivot", reinterpret_cast<const void*>(&RectTransformGetPair<&RectTransform::GetPivot>)},
    {"INTERNAL_set_pivot", reinterpret_cast<const void*>(&RectTransformSetPair<&RectTransform::SetPivot>)},
};
const InternalCallRegistrar s_RectTransformCalls("VantoEngine.RectTransform", kRectTransformCalls);
} // namespace

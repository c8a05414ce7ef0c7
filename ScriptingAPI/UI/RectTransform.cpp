/*
 * Gives scripts a rectangle transform whose anchors, anchored position, size delta and pivot are
 * read and written through internal calls. The plain accessors carry one value across; the offset,
 * inset, size and corner methods are worked out here on top of them, so one such call makes
 * several separate reads and writes, and their order matters. One delegate field shared by all
 * instances collects handlers, which SendReapplyDrivenProperties calls. The registrations at the
 * end describe the class, its nested delegate and its enums to the script runtime.
 */
#include "ScriptingAPI/UI/RectTransform.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Events/AtomicDelegateField.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
using Vector2Getter = Binding::InternalCall<void(RectTransform*, Vector2*)>;
using Vector2Setter = Binding::InternalCall<void(RectTransform*, const Vector2*)>;

// Calls are named by their full signature text, parameter type included, so this text and the name
// the native is registered under have to change together.
const Binding::InternalCall<void(RectTransform*, Rect*)>
    s_RectTransformGetRect("VantoEngine.RectTransform::INTERNAL_get_rect(VantoEngine.Rect&)");
const Vector2Getter
    s_RectTransformGetAnchorMin("VantoEngine.RectTransform::INTERNAL_get_anchorMin(VantoEngine.Vector2&)");
const Vector2Setter
    s_RectTransformSetAnchorMin("VantoEngine.RectTransform::INTERNAL_set_anchorMin(VantoEngine.Vector2&)");
const Vector2Getter
    s_RectTransformGetAnchorMax("VantoEngine.RectTransform::INTERNAL_get_anchorMax(VantoEngine.Vector2&)");
const Vector2Setter
    s_RectTransformSetAnchorMax("VantoEngine.RectTransform::INTERNAL_set_anchorMax(VantoEngine.Vector2&)");
const Vector2Getter s_RectTransformGetAnchoredPosition(
    "VantoEngine.RectTransform::INTERNAL_get_anchoredPosition(VantoEngine.Vector2&)");
const Vector2Setter s_RectTransformSetAnchoredPosition(
    "VantoEngine.RectTransform::INTERNAL_set_anchoredPosition(VantoEngine.Vector2&)");
const Vector2Getter
    s_RectTransformGetSizeDelta("VantoEngine.RectTransform::INTERNAL_get_sizeDelta(VantoEngine.Vector2&)");
const Vector2Setter
    s_RectTransformSetSizeDelta("VantoEngine.RectTransform::INTERNAL_set_sizeDelta(VantoEngine.Vector2&)");
const Vector2Getter s_RectTransformGetPivot("VantoEngine.RectTransform::INTERNAL_get_pivot(VantoEngine.Vector2&)");
const Vector2Setter s_RectTransformSetPivot("VantoEngine.RectTransform::INTERNAL_set_pivot(VantoEngine.Vector2&)");

// Belongs to the class, not to an instance: a handler added once hears about every transform that
// is sent.
AtomicDelegateField<RectTransform::ReapplyDrivenProperties> s_ReapplyDrivenProperties;

// Shared body of the Vector2 getters. The native writes its answer through the pointer, and the
// local starts at zero so that it is never read uninitialised.
Vector2 RectTransformRead(const Vector2Getter& native, RectTransform* self)
{
    Vector2 value{};
    native(self, &value);
    return value;
}

// Reports a bad array with a logged error instead of raising, so the callers just return and leave
// the array as it was. Longer arrays pass; entries after the fourth are not touched.
bool RectTransformCornersFit(const scriptrt::TypedArray<Vector3>* corners, const char* error)
{
    if (corners != nullptr && corners->Length() >= 4)
        return true;
    Debug::LogError(scriptrt::StringNew(error));
    return false;
}
} // namespace

Rect RectTransform::get_rect()
{
    Rect value{};
    s_RectTransformGetRect(this, &value);
    return value;
}

// clang-format off
Vector2 RectTransform::get_anchorMin() { return RectTransformRead(s_RectTransformGetAnchorMin, this); }
void RectTransform::set_anchorMin(Vector2 value) { s_RectTransformSetAnchorMin(this, &value); }
Vector2 RectTransform::get_anchorMax() { return RectTransformRead(s_RectTransformGetAnchorMax, this); }
void RectTransform::set_anchorMax(Vector2 value) { s_RectTransformSetAnchorMax(this, &value); }
Vector2 RectTransform::get_anchoredPosition() { return RectTransformRead(s_RectTransformGetAnchoredPosition, this); }
void RectTransform::set_anchoredPosition(Vector2 value) { s_RectTransformSetAnchoredPosition(this, &value); }
Vector2 RectTransform::get_sizeDelta() { return RectTransformRead(s_RectTransformGetSizeDelta, this); }
void RectTransform::set_sizeDelta(Vector2 value) { s_RectTransformSetSizeDelta(this, &value); }
Vector2 RectTransform::get_pivot() { return RectTransformRead(s_RectTransformGetPivot, this); }
void RectTransform::set_pivot(Vector2 value) { s_RectTransformSetPivot(this, &value); }
// clang-format on

void RectTransform::SetAnchoredPositionAndDepth(Vector3 value)
{
    set_anchoredPosition({value.x, value.y});
    // Read after the anchored position is set, so that the x and y written back are the current
    // ones and only z changes. Read earlier, it would put back the old x and y.
    const Vector3 local = get_localPosition();
    set_localPosition({local.x, local.y, value.z});
}

void RectTransform::set_offsetMin(Vector2 value)
{
    const Vector2 anchoredPosition = get_anchoredPosition();
    const Vector2 sizeDelta = get_sizeDelta();
    const Vector2 pivot = get_pivot();
    // The lower corner now lies at position - size * pivot. On one axis with size 100, pivot 0.5,
    // position 0 and value -30, it is at -50, so the offset is 20. The size becomes 80 and the
    // position 10: the corner lands on -30 and the upper one stays at 50.
    const Vector2 offset = value - (anchoredPosition - Vector2::Scale(sizeDelta, pivot));
    set_sizeDelta(sizeDelta - offset);
    set_anchoredPosition(get_anchoredPosition() + Vector2::Scale(offset, Vector2::get_one() - pivot));
}

void RectTransform::set_offsetMax(Vector2 value)
{
    const Vector2 anchoredPosition = get_anchoredPosition();
    const Vector2 sizeDelta = get_sizeDelta();
    const Vector2 pivot = get_pivot();
    // Mirror of set_offsetMin: the upper corner lies at position + size * (1 - pivot), and the
    // lower one stays. With size 100, pivot 0.25, position 0 and value 95, the corner moves from
    // 75 by 20; size 120 and position 5 put it at 95 and leave the lower one at -25.
    const Vector2 offset = value - (anchoredPosition + Vector2::Scale(sizeDelta, Vector2::get_one() - pivot));
    set_sizeDelta(sizeDelta + offset);
    set_anchoredPosition(get_anchoredPosition() + Vector2::Scale(offset, pivot));
}

void RectTransform::GetLocalCorners(scriptrt::TypedArray<Vector3>* fourCornersArray)
{
    if (!RectTransformCornersFit(fourCornersArray,
                                 "Calling GetLocalCorners with an array that is null or has fewer than 4 elements."))
        return;
    // The corners go round from (x0, y0) by way of (x0, y1). A rect at (-50, -20) sized 100 by 40
    // gives (-50, -20), (-50, 20), (50, 20), (50, -20).
    const Rect rect = get_rect();
    const float x0 = rect.get_x();
    const float y0 = rect.get_y();
    const float x1 = rect.get_x() + rect.get_width();
    const float y1 = rect.get_y() + rect.get_height();
    (*fourCornersArray)[0] = {x0, y0, 0.0f};
    (*fourCornersArray)[1] = {x0, y1, 0.0f};
    (*fourCornersArray)[2] = {x1, y1, 0.0f};
    (*fourCornersArray)[3] = {x1, y0, 0.0f};
}

void RectTransform::GetWorldCorners(scriptrt::TypedArray<Vector3>* fourCornersArray)
{
    // Tested here although GetLocalCorners tests again: the message names the method that was
    // called, and the loop below must not index an array that failed.
    if (!RectTransformCornersFit(fourCornersArray,
                                 "Calling GetWorldCorners with an array that is null or has fewer than 4 elements."))
        return;
    // The caller's array doubles as the work space: local corners first, then each replaced by its
    // world position in the same order.
    GetLocalCorners(fourCornersArray);
    // A transform is its own transform component: no need to ask the engine for it.
    for (size_t i = 0; i < 4; ++i)
        (*fourCornersArray)[i] = TransformPoint((*fourCornersArray)[i]);
}

void RectTransform::SetInsetAndSizeFromEdge(Edge edge, float inset, float size)
{
    // Axis 1 is y. Each vector below is read whole and changed in this one component, so the other
    // axis keeps its anchors, size and position.
    const int32_t axis = edge == Edge::Top || edge == Edge::Bottom ? 1 : 0;
    const bool maximumSide = edge == Edge::Right || edge == Edge::Top;
    const float end = maximumSide ? 1.0f : 0.0f;

    // Both anchors go to the same end, which leaves no span between them on this axis; the size
    // delta set below is then the size itself.
    Vector2 anchor = get_anchorMin();
    anchor.set_Item(axis, end);
    set_anchorMin(anchor);
    anchor = get_anchorMax();
    anchor.set_Item(axis, end);
    set_anchorMax(anchor);

    Vector2 sizeDelta = get_sizeDelta();
    sizeDelta.set_Item(axis, size);
    set_sizeDelta(sizeDelta);

    Vector2 anchoredPosition = get_anchoredPosition();
    const float pivot = get_pivot().get_Item(axis);
    // For the right edge with inset 10, size 100 and pivot 0.25 this gives -10 - 75 = -85, so the
    // far side lies at -10, inside the edge. For the left edge it gives 10 + 25 = 35, and the near
    // side lies at 10.
    anchoredPosition.set_Item(axis, maximumSide ? -inset - (1.0f - pivot) * size : inset + pivot * size);
    set_anchoredPosition(anchoredPosition);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size)
{
    // The enum values double as component indices: Horizontal 0 is x, Vertical 1 is y.
    const int32_t index = static_cast<int32_t>(axis);
    Vector2 sizeDelta = get_sizeDelta();
    const Vector2 parentSize = GetParentSize();
    const float anchorSpan = get_anchorMax().get_Item(index) - get_anchorMin().get_Item(index);
    // The anchors already contribute their share of the parent's size, and the delta makes up the
    // rest. With a parent 400 wide, anchors at 0.25 and 0.75 and a wanted size of 150, it is 150 -
    // 200 = -50.
    sizeDelta.set_Item(index, size - parentSize.get_Item(index) * anchorSpan);
    set_sizeDelta(sizeDelta);
}

Vector2 RectTransform::GetParentSize()
{
    Transform* parent = get_parent();
    // The class must match exactly, which makes the cast below valid. With no such parent the size
    // counts as zero, and SetSizeWithCurrentAnchors then stores the wanted size as the delta
    // unchanged.
    if (parent == nullptr || parent->GetClass() != StaticClass() || !IsAlive(parent))
        return Vector2::get_zero();
    return static_cast<RectTransform*>(parent)->get_rect().get_size();
}

void RectTransform::add_reapplyDrivenProperties(ReapplyDrivenProperties* value)
{
    s_ReapplyDrivenProperties.Add(value);
}

void RectTransform::remove_reapplyDrivenProperties(ReapplyDrivenProperties* value)
{
    s_ReapplyDrivenProperties.Remove(value);
}

void RectTransform::SendReapplyDrivenProperties(RectTransform* driven)
{
    // Loaded once into a local, so the null test and the call see the same handlers even if the
    // field changes in between. With no handlers, nothing happens.
    if (ReapplyDrivenProperties* handlers = s_ReapplyDrivenProperties.Load())
        scriptrt::DelegateCall(handlers, driven);
}

using RectTransformReapplyDrivenProperties = RectTransform::ReapplyDrivenProperties;
// Registered on its own and linked as nested by RectTransform: creating it never waits on RectTransform.
SCRIPTRT_CLASS(RectTransformReapplyDrivenProperties, "VantoEngine.dll", "", "ReapplyDrivenProperties",
               scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<void(RectTransform*)>::Add(c);
}

SCRIPTRT_CLASS(RectTransform, "VantoEngine.dll", "VantoEngine", "RectTransform", Transform)
{
    using Self = RectTransform;
    // The nested types have registrations of their own; these lines only tie them to
    // RectTransform.
    c.Nested(RectTransformReapplyDrivenProperties::StaticClass());
    c.Nested(scriptrt::ClassFor<Self::Edge>());
    c.Nested(scriptrt::ClassFor<Self::Axis>());
    c.Sealed();
    c.AddMethod<&Self::get_rect>("get_rect");
    c.AddMethod<&Self::get_anchorMin>("get_anchorMin");
    c.AddMethod<&Self::set_anchorMin>("set_anchorMin");
    c.AddMethod<&Self::get_anchorMax>("get_anchorMax");
    c.AddMethod<&Self::set_anchorMax>("set_anchorMax");
    c.AddMethod<&Self::get_anchoredPosition>("get_anchoredPosition");
    c.AddMethod<&Self::set_anchoredPosition>("set_anchoredPosition");
    c.AddMethod<&Self::get_sizeDelta>("get_sizeDelta");
    c.AddMethod<&Self::set_sizeDelta>("set_sizeDelta");
    c.AddMethod<&Self::get_pivot>("get_pivot");
    c.AddMethod<&Self::set_pivot>("set_pivot");
    c.AddMethod<&Self::SetAnchoredPositionAndDepth>("SetAnchoredPositionAndDepth");
    c.AddMethod<&Self::set_offsetMin>("set_offsetMin");
    c.AddMethod<&Self::set_offsetMax>("set_offsetMax");
    c.AddMethod<&Self::GetLocalCorners>("GetLocalCorners");
    c.AddMethod<&Self::GetWorldCorners>("GetWorldCorners");
    c.AddMethod<&Self::SetInsetAndSizeFromEdge>("SetInsetAndSizeFromEdge");
    c.AddMethod<&Self::SetSizeWithCurrentAnchors>("SetSizeWithCurrentAnchors");
    c.AddMethod<&Self::add_reapplyDrivenProperties>("add_reapplyDrivenProperties");
    c.AddMethod<&Self::remove_reapplyDrivenProperties>("remove_reapplyDrivenProperties");
    c.AddMethod<&Self::SendReapplyDrivenProperties>("SendReapplyDrivenProperties");
}
} // namespace VantoEngine

// Registered on their own and linked as nested by RectTransform.
SCRIPTRT_ENUM(VantoEngine::RectTransform::Edge, RectTransformEdge, "VantoEngine.dll", "", "Edge")
{
    // The numbers are written out here, so a change to the C++ enum has to be repeated in this
    // list.
    c.EnumValue("Left", 0);
    c.EnumValue("Right", 1);
    c.EnumValue("Top", 2);
    c.EnumValue("Bottom", 3);
}

SCRIPTRT_ENUM(VantoEngine::RectTransform::Axis, RectTransformAxis, "VantoEngine.dll", "", "Axis")
{
    // SetSizeWithCurrentAnchors uses these values as component indices, so they cannot be
    // renumbered freely.
    c.EnumValue("Horizontal", 0);
    c.EnumValue("Vertical", 1);
}

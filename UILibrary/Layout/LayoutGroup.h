#pragma once

// VantoEngine.UI.LayoutGroup: the base of the components that size and place their children's
// rectangles. It owns the padding, the alignment, the children that take part (collected once per
// rebuild, in the horizontal compute pass: active rectangle children that no exclusion leaves out), the
// totals it reports to its own parent as a layout source of priority 0, and the placing of one child,
// anchored to the group's left or top edge so that positions grow rightwards and downwards.
//
// Any property change, enabling, applied animation or change of the children marks the enclosing layout
// root for rebuild; a mark asked for while the registry runs its layout phases waits one frame (a
// coroutine of the group). Only a root group's own size change marks. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/DrivenPropertyTracker.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "UILibrary/Core/PropertySetter.h"
#include "UILibrary/Core/WidgetBehaviour.h"

namespace VantoEngine::UI
{
// Where children sit when they do not fill the space: column = value % 3 (left, centre, right), row =
// value / 3 (top, middle, bottom).
enum class LayoutAlignment : int32_t
{
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

class LayoutGroup : public WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(LayoutGroup)
public:
    void Construct();

    // ILayoutSource: the totals; the vertical input and both applies belong to the concrete groups.
    virtual void ComputeHorizontalInput() { CollectChildren(); }
    virtual void ComputeVerticalInput() {}
    virtual void ApplyHorizontal() {}
    virtual void ApplyVertical() {}
    float get_minWidth() { return m_TotalMinSize.x; }
    float get_preferredWidth() { return m_TotalPreferredSize.x; }
    float get_flexibleWidth() { return m_TotalFlexibleSize.x; }
    float get_minHeight() { return m_TotalMinSize.y; }
    float get_preferredHeight() { return m_TotalPreferredSize.y; }
    float get_flexibleHeight() { return m_TotalFlexibleSize.y; }
    int32_t get_priority() { return 0; }

    RectOffset* get_padding() { return m_Padding; }
    void set_padding(RectOffset* value) { SetIfChanged(m_Padding, value); }
    LayoutAlignment get_alignment() { return m_Alignment; }
    void set_alignment(LayoutAlignment value) { SetIfChanged(m_Alignment, value); }
    scriptrt::List<RectTransform*>* get_rectChildren() { return m_RectChildren; }
    // The group's own rectangle, looked up again when the cached one is gone.
    RectTransform* get_rectTransform();

    void OnEnable() override;
    void OnDisable() override;
    void OnDidApplyAnimationProperties() override;
    void OnRectTransformDimensionsChange() override;
    virtual void OnTransformChildrenChanged();

    float TotalMinSize(int32_t axis) { return Component(m_TotalMinSize, axis); }
    float TotalPreferredSize(int32_t axis) { return Component(m_TotalPreferredSize, axis); }
    float TotalFlexibleSize(int32_t axis) { return Component(m_TotalFlexibleSize, axis); }
    // Where content of the given size (padding excluded) starts on the axis, after the leading padding
    // and the alignment's share of the surplus, which may be negative.
    float StartOffset(int32_t axis, float requiredSpaceWithoutPadding);
    // 0, 0.5 or 1.
    float AlignmentOnAxis(int32_t axis);
    void SetInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis);
    // Moves and sizes the child on the axis, from the group's left (axis 0) or top edge.
    void PlaceChild(RectTransform* child, int32_t axis, float position, float size);
    // Moves it only, keeping its size.
    void PlaceChild(RectTransform* child, int32_t axis, float position);
    // No parent, or a parent without any group driver (enabled or not).
    bool get_isRootGroup();
    void CollectChildren();
    void MarkDirty();
    // One frame later, marks the rectangle for rebuild; disposed before that, marks nothing.
    static scriptrt::Enumerator DeferredMark(RectTransform* rectTransform);

    RectOffset* m_Padding = nullptr;
    LayoutAlignment m_Alignment = LayoutAlignment::UpperLeft;
    RectTransform* m_Rect = nullptr;
    DrivenPropertyTracker m_Tracker;
    Vector2 m_TotalMinSize;
    Vector2 m_TotalPreferredSize;
    Vector2 m_TotalFlexibleSize;
    scriptrt::List<RectTransform*>* m_RectChildren = nullptr;

protected:
    // Stores a changed value and marks the layout; an equal one does nothing.
    template <class T> void SetIfChanged(T& field, T value)
    {
        if (PropertySetter::SetValueIfChanged(field, value))
            MarkDirty();
    }
    void SetIfChanged(Vector2& field, Vector2 value);
    void SetIfChanged(RectOffset*& field, RectOffset* value);
    static float Component(Vector2 value, int32_t axis) { return axis == 0 ? value.x : value.y; }
    // The padding across the axis (horizontal or vertical) and before it (left or top); none pads nothing.
    float PaddingOn(int32_t axis);
    float LeadingPadding(int32_t axis);
    // A child destroyed while the rebuild runs (by a callback of an earlier one) has no size; it is
    // skipped when placed and leaves the layout in the rebuild its removal queues.
    static float SizeDeltaOn(RectTransform* child, int32_t axis);
};
} // namespace VantoEngine::UI

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::LayoutAlignment)

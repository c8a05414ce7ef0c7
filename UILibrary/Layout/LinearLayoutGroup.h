#pragma once

// VantoEngine.UI.LinearLayoutGroup: the base of the groups that lay their children out in a line, with
// spacing between them. Per axis, controlling a child's size uses its layout sizes and resizes it;
// otherwise its own size is its min and preferred size, it is never flexible, and it is only moved.
// Expanding raises every child's flexible size to at least 1, so all share the surplus. Along the line,
// below the preferred total children shrink from preferred towards min together; above it flexible
// children share the surplus by their flexible sizes, and without any the row is aligned as a block.
// Across the line each child fills the inner size within its own limits and is aligned.

#include "UILibrary/Layout/LayoutGroup.h"

namespace VantoEngine::UI
{
class LinearLayoutGroup : public LayoutGroup
{
    SCRIPTRT_MANAGED_CLASS(LinearLayoutGroup)
public:
    void Construct();

    float get_spacing() { return m_Spacing; }
    void set_spacing(float value) { SetIfChanged(m_Spacing, value); }
    bool get_expandChildrenWidth() { return m_ExpandChildrenWidth; }
    void set_expandChildrenWidth(bool value) { SetIfChanged(m_ExpandChildrenWidth, value); }
    bool get_expandChildrenHeight() { return m_ExpandChildrenHeight; }
    void set_expandChildrenHeight(bool value) { SetIfChanged(m_ExpandChildrenHeight, value); }
    bool get_controlChildrenWidth() { return m_ControlChildrenWidth; }
    void set_controlChildrenWidth(bool value) { SetIfChanged(m_ControlChildrenWidth, value); }
    bool get_controlChildrenHeight() { return m_ControlChildrenHeight; }
    void set_controlChildrenHeight(bool value) { SetIfChanged(m_ControlChildrenHeight, value); }

    // Sets the totals of the axis from the children's sizes.
    void ComputeAlongAxis(int32_t axis, bool isVertical);
    // Places the children on the axis.
    void PlaceAlongAxis(int32_t axis, bool isVertical);

    float m_Spacing = 0.0f;
    bool m_ExpandChildrenWidth = true;
    bool m_ExpandChildrenHeight = true;
    bool m_ControlChildrenWidth = true;
    bool m_ControlChildrenHeight = true;

private:
    struct ChildAxisSizes
    {
        float min;
        float preferred;
        float flexible;
    };
    ChildAxisSizes ChildSizes(RectTransform* child, int32_t axis, bool controlSize, bool forceExpand);
    bool ControlsSize(int32_t axis) const { return axis == 0 ? m_ControlChildrenWidth : m_ControlChildrenHeight; }
    bool ExpandsSize(int32_t axis) const { return axis == 0 ? m_ExpandChildrenWidth : m_ExpandChildrenHeight; }
};
} // namespace VantoEngine::UI

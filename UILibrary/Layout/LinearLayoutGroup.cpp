#include "UILibrary/Layout/LinearLayoutGroup.h"

#include <algorithm>

#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/Layout/LayoutQuery.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
void LinearLayoutGroup::Construct()
{
    LayoutGroup::Construct();
    m_Spacing = 0.0f;
    m_ExpandChildrenWidth = m_ExpandChildrenHeight = true;
    m_ControlChildrenWidth = m_ControlChildrenHeight = true;
}

LinearLayoutGroup::ChildAxisSizes LinearLayoutGroup::ChildSizes(RectTransform* child, int32_t axis, bool controlSize,
                                                                bool forceExpand)
{
    ChildAxisSizes sizes{};
    if (controlSize)
    {
        sizes.min = LayoutQuery::MinSize(child, axis);
        sizes.preferred = LayoutQuery::PreferredSize(child, axis);
        sizes.flexible = LayoutQuery::FlexibleSize(child, axis);
    }
    else
    {
        sizes.min = sizes.preferred = SizeDeltaOn(child, axis);
        sizes.flexible = 0.0f;
    }
    if (forceExpand)
        sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

void LinearLayoutGroup::ComputeAlongAxis(int32_t axis, bool isVertical)
{
    const float padding = PaddingOn(axis);
    const bool controlSize = ControlsSize(axis);
    const bool forceExpand = ExpandsSize(axis);
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0.0f;
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const int32_t count = m_RectChildren->Count();
    for (int32_t i = 0; i < count; ++i)
    {
        const ChildAxisSizes child = ChildSizes((*m_RectChildren)[i], axis, controlSize, forceExpand);
        if (alongOtherAxis)
        {
            totalMin = std::max(child.min + padding, totalMin);
            totalPreferred = std::max(child.preferred + padding, totalPreferred);
            totalFlexible = std::max(child.flexible, totalFlexible);
        }
        else
        {
            totalMin += child.min + m_Spacing;
            totalPreferred += child.preferred + m_Spacing;
            totalFlexible += child.flexible;
        }
    }
    if (!alongOtherAxis && count > 0)
    {
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void LinearLayoutGroup::PlaceAlongAxis(int32_t axis, bool isVertical)
{
    const Rect rect = get_rectTransform()->get_rect();
    const float size = axis == 0 ? rect.m_Width : rect.m_Height;
    const bool controlSize = ControlsSize(axis);
    const bool forceExpand = ExpandsSize(axis);
    const float alignment = AlignmentOnAxis(axis);
    const float padding = PaddingOn(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const int32_t count = m_RectChildren->Count();
    if (alongOtherAxis)
    {
        const float innerSize = size - padding;
        for (int32_t i = 0; i < count; ++i)
        {
            RectTransform* child = (*m_RectChildren)[i];
            const ChildAxisSizes sizes = ChildSizes(child, axis, controlSize, forceExpand);
            const float limit = sizes.flexible > 0.0f ? size : sizes.preferred;
            const float required = Mathf::Clamp(innerSize, sizes.min, limit);
            const float start = StartOffset(axis, required);
            if (controlSize)
                PlaceChild(child, axis, start, required);
            else
                PlaceChild(child, axis, start + (required - SizeDeltaOn(child, axis)) * alignment);
        }
        return;
    }
    float position = LeadingPadding(axis);
    const float totalMin = TotalMinSize(axis);
    const float totalPreferred = TotalPreferredSize(axis);
    const float totalFlexible = TotalFlexibleSize(axis);
    if (totalFlexible == 0.0f && size > totalPreferred)
        position = StartOffset(axis, totalPreferred - padding);
    float interpolation = 0.0f;
    if (totalMin != totalPreferred)
        interpolation = Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    float extraPerFlexible = 0.0f;
    if (size > totalPreferred && totalFlexible > 0.0f)
        extraPerFlexible = (size - totalPreferred) / totalFlexible;
    for (int32_t i = 0; i < count; ++i)
    {
        RectTransform* child = (*m_RectChildren)[i];
        const ChildAxisSizes sizes = ChildSizes(child, axis, controlSize, forceExpand);
        const float childSize =
            sizes.min + (sizes.preferred - sizes.min) * interpolation + extraPerFlexible * sizes.flexible;
        if (controlSize)
            PlaceChild(child, axis, position, childSize);
        else
            PlaceChild(child, axis, position + (childSize - SizeDeltaOn(child, axis)) * alignment);
        position += childSize + m_Spacing;
    }
}

SCRIPTRT_CLASS(LinearLayoutGroup, kUIAssembly, kUINamespace, "LinearLayoutGroup", LayoutGroup)
{
    using Self = LinearLayoutGroup;
    using scriptrt::kFieldPrivate;
    c.Abstract();
    MarkSerialized(c.AddField("m_Spacing", &Self::m_Spacing, kFieldPrivate));
    MarkSerialized(c.AddField("m_ExpandChildrenWidth", &Self::m_ExpandChildrenWidth, kFieldPrivate));
    MarkSerialized(c.AddField("m_ExpandChildrenHeight", &Self::m_ExpandChildrenHeight, kFieldPrivate));
    MarkSerialized(c.AddField("m_ControlChildrenWidth", &Self::m_ControlChildrenWidth, kFieldPrivate));
    MarkSerialized(c.AddField("m_ControlChildrenHeight", &Self::m_ControlChildrenHeight, kFieldPrivate));
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_spacing>("get_spacing");
    c.AddMethod<&Self::set_spacing>("set_spacing");
    c.AddMethod<&Self::get_expandChildrenWidth>("get_expandChildrenWidth");
    c.AddMethod<&Self::set_expandChildrenWidth>("set_expandChildrenWidth");
    c.AddMethod<&Self::get_expandChildrenHeight>("get_expandChildrenHeight");
    c.AddMethod<&Self::set_expandChildrenHeight>("set_expandChildrenHeight");
    c.AddMethod<&Self::get_controlChildrenWidth>("get_controlChildrenWidth");
    c.AddMethod<&Self::set_controlChildrenWidth>("set_controlChildrenWidth");
    c.AddMethod<&Self::get_controlChildrenHeight>("get_controlChildrenHeight");
    c.AddMethod<&Self::set_controlChildrenHeight>("set_controlChildrenHeight");
    c.AddMethod<&Self::ComputeAlongAxis>("ComputeAlongAxis");
    c.AddMethod<&Self::PlaceAlongAxis>("PlaceAlongAxis");
}
} // namespace VantoEngine::UI

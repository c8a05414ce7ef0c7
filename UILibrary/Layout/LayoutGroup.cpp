/*
 * Holds what layout groups share: the list of children that take part, the totals for each axis,
 * the placing of a child and the marking for a rebuild. CollectChildren opens a layout by
 * refilling the list and dropping the old records of driven children. A derived group can then
 * store its totals with SetInputForAxis, find where its content begins with StartOffset and place
 * children with PlaceChild, which records what it drives. Changes go through MarkDirty, which
 * queues the rectangle at once or, during a running layout pass, after a yield.
 */
#include "UILibrary/Layout/LayoutGroup.h"

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "ScriptingAPI/Math/ValueEquality.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/CanvasRebuildRegistry.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/Layout/LayoutComponents.h"
#include "UILibrary/Layout/LayoutInterfaces.h"
#include "UILibrary/Layout/LayoutRebuildJob.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// Both tables are indexed by axis, 0 horizontal and 1 vertical, and tell the tracker which
// properties the group drives. This one serves the PlaceChild that sets the size, the next the one
// that leaves the child its own.
constexpr int32_t kLayoutGroupPlacedWithSize[2] = {0x1F02, 0x2F04};
constexpr int32_t kLayoutGroupPlacedOnly[2] = {0x0F02, 0x0F04};

// Takes part unless it carries exclusions (enabled or not) that all say ignored.
bool LayoutGroupChildTakesPart(RectTransform* child)
{
    const LayoutComponents exclusions = LayoutComponents::Of<ILayoutExclusion>(child);
    if (exclusions.Count() == 0)
        return true;
    // One exclusion that does not say ignored is enough to keep the child in. Disabled ones are
    // not filtered out, so a disabled layout element whose flag is set still counts as saying
    // ignored.
    for (int32_t i = 0; i < exclusions.Count(); ++i)
        if (!ILayoutExclusion::CallIgnored(exclusions[i]))
            return true;
    return false;
}
} // namespace

void LayoutGroup::Construct()
{
    // Keeps a padding or list that is already there and fills in only what is null.
    if (m_Padding == nullptr)
        m_Padding = RectOffset::New();
    if (m_RectChildren == nullptr)
        m_RectChildren = scriptrt::List<RectTransform*>::New();
}

RectTransform* LayoutGroup::get_rectTransform()
{
    // Looked up on first use, and again whenever the cached rectangle is no longer alive.
    if (!IsAlive(m_Rect))
        m_Rect = TryCast<RectTransform>(get_transform());
    return m_Rect;
}

void LayoutGroup::OnEnable()
{
    WidgetBehaviour::OnEnable();
    MarkDirty();
}

void LayoutGroup::OnDisable()
{
    WidgetBehaviour::OnDisable();
    // Releases the children: a disabled group no longer drives their positions or sizes.
    m_Tracker.Clear();
    // Marks directly, because MarkDirty turns back for a group that is not active.
    LayoutRebuildJob::MarkForRebuild(get_rectTransform());
}

void LayoutGroup::OnDidApplyAnimationProperties()
{
    WidgetBehaviour::OnDidApplyAnimationProperties();
    MarkDirty();
}

void LayoutGroup::OnRectTransformDimensionsChange()
{
    WidgetBehaviour::OnRectTransformDimensionsChange();
    // A group directly under another layout group is laid out by that one, so its size changes
    // need no mark of their own.
    if (get_isRootGroup())
        MarkDirty();
}

void LayoutGroup::OnTransformChildrenChanged()
{
    MarkDirty();
}

// Splits the spare room by the alignment. In a width of 300 with padding of 10 on either side,
// content of 100 needs 120 and leaves 180: the start is 10 to the left, 100 centred and 190 to the
// right. When the content does not fit, the spare room is negative and any alignment but left or
// top moves the start back: in a width of 80, centred content starts at 10 - 20 = -10.
float LayoutGroup::StartOffset(int32_t axis, float requiredSpaceWithoutPadding)
{
    const float required = requiredSpaceWithoutPadding + PaddingOn(axis);
    const Rect rect = get_rectTransform()->get_rect();
    const float available = axis == 0 ? rect.m_Width : rect.m_Height;
    return LeadingPadding(axis) + (available - required) * AlignmentOnAxis(axis);
}

float LayoutGroup::PaddingOn(int32_t axis)
{
    // A group without a padding object is laid out as if its padding were zero.
    if (m_Padding == nullptr)
        return 0.0f;
    return static_cast<float>(axis == 0 ? m_Padding->get_horizontal() : m_Padding->get_vertical());
}

float LayoutGroup::LeadingPadding(int32_t axis)
{
    if (m_Padding == nullptr)
        return 0.0f;
    return static_cast<float>(axis == 0 ? m_Padding->get_left() : m_Padding->get_top());
}

float LayoutGroup::SizeDeltaOn(RectTransform* child, int32_t axis)
{
    return IsAlive(child) ? Component(child->get_sizeDelta(), axis) : 0.0f;
}

float LayoutGroup::AlignmentOnAxis(int32_t axis)
{
    // The enum runs row by row through a three by three grid, so the remainder is the column and
    // the quotient the row. LowerCenter is 7: column 1 gives 0.5 across, row 2 gives 1 down.
    const auto value = static_cast<int32_t>(m_Alignment);
    return axis == 0 ? static_cast<float>(value % 3) * 0.5f : static_cast<float>(value / 3) * 0.5f;
}

// Replaces the totals of one axis and leaves the other's, so the horizontal results are still
// there after the vertical input is stored.
void LayoutGroup::SetInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int32_t axis)
{
    (axis == 0 ? m_TotalMinSize.x : m_TotalMinSize.y) = totalMin;
    (axis == 0 ? m_TotalPreferredSize.x : m_TotalPreferredSize.y) = totalPreferred;
    (axis == 0 ? m_TotalFlexibleSize.x : m_TotalFlexibleSize.y) = totalFlexible;
}

void LayoutGroup::PlaceChild(RectTransform* child, int32_t axis, float position, float size)
{
    if (!IsAlive(child))
        return;
    m_Tracker.Add(this, child, static_cast<DrivenProperties>(kLayoutGroupPlacedWithSize[axis == 0 ? 0 : 1]));
    // Measured from the left or top edge, so a larger position lies further right or further down.
    child->SetInsetAndSizeFromEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position, size);
}

void LayoutGroup::PlaceChild(RectTransform* child, int32_t axis, float position)
{
    if (!IsAlive(child))
        return;
    m_Tracker.Add(this, child, static_cast<DrivenProperties>(kLayoutGroupPlacedOnly[axis == 0 ? 0 : 1]));
    // Hands the child's sizeDelta back as its size, so this overload moves the child without
    // choosing a size for it.
    child->SetInsetAndSizeFromEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, position,
                                   SizeDeltaOn(child, axis));
}

// Only the direct parent is asked: a layout group further up, with a plain object between, still
// leaves this one a root. An object with no parent is a root too.
bool LayoutGroup::get_isRootGroup()
{
    Transform* parent = get_transform()->get_parent();
    return !IsAlive(parent) || !IsAlive(parent->GetComponent(SystemTypeOf<ILayoutGroupDriver>()));
}

void LayoutGroup::CollectChildren()
{
    m_RectChildren->Clear();
    RectTransform* rect = get_rectTransform();
    for (int32_t i = 0, count = rect->get_childCount(); i < count; ++i)
    {
        auto* child = TryCast<RectTransform>(rect->GetChild(i));
        // Plain transforms and inactive objects take no cell or space; the rest keep their sibling
        // order.
        if (!IsAlive(child) || !child->get_gameObject()->get_activeInHierarchy())
            continue;
        if (LayoutGroupChildTakesPart(child))
            m_RectChildren->Add(child);
    }
    // Drops the records of the last layout, so a child that has left the list is no longer driven.
    // PlaceChild adds the records again, and so must run after this.
    m_Tracker.Clear();
}

void LayoutGroup::MarkDirty()
{
    if (!IsActive())
        return;
    // While the layout pass runs, the registry is working through its jobs, so the mark is put off
    // with a coroutine.
    if (CanvasRebuildRegistry::IsRunningLayoutPass())
        StartCoroutine(DeferredMark(get_rectTransform()));
    else
        LayoutRebuildJob::MarkForRebuild(get_rectTransform());
}

scriptrt::Enumerator LayoutGroup::DeferredMark(RectTransform* rectTransform)
{
    // Yielding null resumes on a later frame, after the running pass has ended.
    co_yield nullptr;
    LayoutRebuildJob::MarkForRebuild(rectTransform);
}

void LayoutGroup::SetIfChanged(Vector2& field, Vector2 value)
{
    // Both parts must match to skip the mark; a change in x or y alone stores the whole vector.
    if (ValueEquality::FloatEquals(field.x, value.x) && ValueEquality::FloatEquals(field.y, value.y))
        return;
    field = value;
    MarkDirty();
}

void LayoutGroup::SetIfChanged(RectOffset*& field, RectOffset* value)
{
    // Compares the object and not its contents: changing a side within the present padding object
    // does not pass through here.
    if (PropertySetter::SetReferenceIfChanged(field, value))
        MarkDirty();
}

SCRIPTRT_CLASS(LayoutGroup, kUIAssembly, kUINamespace, "LayoutGroup", WidgetBehaviour)
{
    using Self = LayoutGroup;
    using scriptrt::kFieldPrivate;
    using scriptrt::kFieldPrivateNotSerialized;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Abstract();
    c.Interface(ILayoutSource::StaticClass());
    c.Interface(ILayoutDriver::StaticClass());
    c.Interface(ILayoutGroupDriver::StaticClass());
    c.Nested(scriptrt::ClassFor<LayoutAlignment>());
    MarkSerialized(c.AddField("m_Padding", &Self::m_Padding, kFieldPrivate));
    MarkSerialized(c.AddField("m_Alignment", &Self::m_Alignment, kFieldPrivate));
    // From here on the fields are working state, filled again by lookup or by the next layout, so
    // none is serialized.
    c.AddField("m_Rect", &Self::m_Rect, kFieldPrivateNotSerialized);
    c.AddField("m_Tracker", &Self::m_Tracker, kFieldPrivateNotSerialized);
    c.AddField("m_TotalMinSize", &Self::m_TotalMinSize, kFieldPrivateNotSerialized);
    c.AddField("m_TotalPreferredSize", &Self::m_TotalPreferredSize, kFieldPrivateNotSerialized);
    c.AddField("m_TotalFlexibleSize", &Self::m_TotalFlexibleSize, kFieldPrivateNotSerialized);
    c.AddField("m_RectChildren", &Self::m_RectChildren, kFieldPrivateNotSerialized);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::ComputeHorizontalInput>("ComputeHorizontalInput", kVirtual);
    c.AddMethod<&Self::ComputeVerticalInput>("ComputeVerticalInput", kVirtual | scriptrt::kMethodAbstract);
    c.AddMethod<&Self::ApplyHorizontal>("ApplyHorizontal", kVirtual | scriptrt::kMethodAbstract);
    c.AddMethod<&Self::ApplyVertical>("ApplyVertical", kVirtual | scriptrt::kMethodAbstract);
    c.AddMethod<&Self::get_minWidth>("get_minWidth", kVirtual);
    c.AddMethod<&Self::get_preferredWidth>("get_preferredWidth", kVirtual);
    c.AddMethod<&Self::get_flexibleWidth>("get_flexibleWidth", kVirtual);
    c.AddMethod<&Self::get_minHeight>("get_minHeight", kVirtual);
    c.AddMethod<&Self::get_preferredHeight>("get_preferredHeight", kVirtual);
    c.AddMethod<&Self::get_flexibleHeight>("get_flexibleHeight", kVirtual);
    c.AddMethod<&Self::get_priority>("get_priority", kVirtual);
    c.AddMethod<&Self::get_padding>("get_padding");
    c.AddMethod<&Self::set_padding>("set_padding");
    c.AddMethod<&Self::get_alignment>("get_alignment");
    c.AddMethod<&Self::set_alignment>("set_alignment");
    c.AddMethod<&Self::get_rectChildren>("get_rectChildren");
    c.AddMethod<&Self::get_rectTransform>("get_rectTransform");
    c.AddMethod<&Self::OnTransformChildrenChanged>("OnTransformChildrenChanged", kVirtual);
    c.AddMethod<&Self::TotalMinSize>("TotalMinSize");
    c.AddMethod<&Self::TotalPreferredSize>("TotalPreferredSize");
    c.AddMethod<&Self::TotalFlexibleSize>("TotalFlexibleSize");
    c.AddMethod<&Self::StartOffset>("StartOffset");
    c.AddMethod<&Self::AlignmentOnAxis>("AlignmentOnAxis");
    c.AddMethod<&Self::SetInputForAxis>("SetInputForAxis");
    // The casts pick one overload each; scripts see two methods of the same name that differ in
    // the size parameter.
    c.AddMethod<static_cast<void (Self::*)(RectTransform*, int32_t, float, float)>(&Self::PlaceChild)>("PlaceChild");
    c.AddMethod<static_cast<void (Self::*)(RectTransform*, int32_t, float)>(&Self::PlaceChild)>("PlaceChild");
    c.AddMethod<&Self::get_isRootGroup>("get_isRootGroup");
    c.AddMethod<&Self::CollectChildren>("CollectChildren");
    c.AddMethod<&Self::MarkDirty>("MarkDirty");
}
} // namespace VantoEngine::UI

SCRIPTRT_ENUM(VantoEngine::UI::LayoutAlignment, LayoutAlignment, VantoEngine::UI::kUIAssembly, "", "LayoutAlignment")
{
    // The numbers are part of the arithmetic in AlignmentOnAxis: reordering them or putting one
    // between would change columns and rows.
    c.EnumValue("UpperLeft", 0);
    c.EnumValue("UpperCenter", 1);
    c.EnumValue("UpperRight", 2);
    c.EnumValue("MiddleLeft", 3);
    c.EnumValue("MiddleCenter", 4);
    c.EnumValue("MiddleRight", 5);
    c.EnumValue("LowerLeft", 6);
    c.EnumValue("LowerCenter", 7);
    c.EnumValue("LowerRight", 8);
}

/*
 * Sizes the object's own rectangle to its minimum or preferred layout size, separately for each
 * axis. Changed settings, enabling and changed dimensions do not resize anything themselves: they
 * mark the rectangle for a layout rebuild, and the sizes are written in the apply calls.
 * ApplyHorizontal has to run before ApplyVertical, because it clears the tracker that both axes
 * share. The end of the file registers the class and its enum with the script runtime.
 */
#include "UILibrary/Layout/ContentSizeFitter.h"

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/PropertySetter.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/Layout/LayoutInterfaces.h"
#include "UILibrary/Layout/LayoutQuery.h"
#include "UILibrary/Layout/LayoutRebuildJob.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// DrivenProperties flags indexed by axis, 0 horizontal and 1 vertical; FitAlongAxis registers the
// one for the axis it is about to resize.
constexpr int32_t kContentSizeFitterDriven[2] = {0x1000, 0x2000};
} // namespace

void ContentSizeFitter::set_horizontalFit(FitMode value)
{
    // Setting the value it already has requests no rebuild.
    if (PropertySetter::SetValueIfChanged(m_HorizontalFit, value))
        MarkDirty();
}

void ContentSizeFitter::set_verticalFit(FitMode value)
{
    if (PropertySetter::SetValueIfChanged(m_VerticalFit, value))
        MarkDirty();
}

RectTransform* ContentSizeFitter::get_rectTransform()
{
    // The cache starts out null and is filled on first use; a destroyed rectangle is replaced in
    // the same way.
    if (!IsAlive(m_Rect))
        m_Rect = TryCast<RectTransform>(get_transform());
    return m_Rect;
}

void ContentSizeFitter::OnEnable()
{
    WidgetBehaviour::OnEnable();
    MarkDirty();
}

// Gives up the driven properties, then asks for a rebuild directly. MarkDirty would not do here,
// since it drops the request when the component is not active.
void ContentSizeFitter::OnDisable()
{
    WidgetBehaviour::OnDisable();
    m_Tracker.Clear();
    LayoutRebuildJob::MarkForRebuild(get_rectTransform());
}

void ContentSizeFitter::OnRectTransformDimensionsChange()
{
    WidgetBehaviour::OnRectTransformDimensionsChange();
    MarkDirty();
}

// Starts a new round of registrations: the clear drops those of both axes from the last pass.
void ContentSizeFitter::ApplyHorizontal()
{
    m_Tracker.Clear();
    FitAlongAxis(0);
}

// Must not clear the tracker, or the horizontal registration made just before would be lost.
void ContentSizeFitter::ApplyVertical()
{
    FitAlongAxis(1);
}

void ContentSizeFitter::MarkDirty()
{
    if (IsActive())
        LayoutRebuildJob::MarkForRebuild(get_rectTransform());
}

void ContentSizeFitter::FitAlongAxis(int32_t axis)
{
    const FitMode fit = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    RectTransform* rect = get_rectTransform();
    // The rectangle is still registered, with no driven property, and its size on this axis is
    // left as it is.
    if (fit == FitMode::Unconstrained)
    {
        m_Tracker.Add(this, rect, DrivenProperties::None);
        return;
    }
    m_Tracker.Add(this, rect, static_cast<DrivenProperties>(kContentSizeFitterDriven[axis == 0 ? 0 : 1]));
    // Anything other than MinSize gets the preferred size here, as Unconstrained has already
    // returned.
    const float size =
        fit == FitMode::MinSize ? LayoutQuery::MinSize(rect, axis) : LayoutQuery::PreferredSize(rect, axis);
    // Sets the resulting size on this axis and keeps the anchors, so a stretched rectangle is
    // sized correctly too.
    rect->SetSizeWithCurrentAnchors(static_cast<RectTransform::Axis>(axis == 0 ? 0 : 1), size);
}

SCRIPTRT_CLASS(ContentSizeFitter, kUIAssembly, kUINamespace, "ContentSizeFitter", WidgetBehaviour)
{
    using Self = ContentSizeFitter;
    using scriptrt::kFieldPrivate;
    using scriptrt::kFieldPrivateNotSerialized;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Sealed();
    c.Interface(ILayoutSelfDriver::StaticClass());
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("Layout/Content Size Fitter"), 141); });
    c.Nested(scriptrt::ClassFor<FitMode>());
    // Only the two fit modes are serialized. The rectangle and the tracker are runtime state,
    // rebuilt by get_rectTransform and the apply calls.
    MarkSerialized(c.AddField("m_HorizontalFit", &Self::m_HorizontalFit, kFieldPrivate));
    MarkSerialized(c.AddField("m_VerticalFit", &Self::m_VerticalFit, kFieldPrivate));
    c.AddField("m_Rect", &Self::m_Rect, kFieldPrivateNotSerialized);
    c.AddField("m_Tracker", &Self::m_Tracker, kFieldPrivateNotSerialized);
    c.AddMethod<&Self::get_horizontalFit>("get_horizontalFit");
    c.AddMethod<&Self::set_horizontalFit>("set_horizontalFit");
    c.AddMethod<&Self::get_verticalFit>("get_verticalFit");
    c.AddMethod<&Self::set_verticalFit>("set_verticalFit");
    c.AddMethod<&Self::get_rectTransform>("get_rectTransform");
    c.AddMethod<&Self::ApplyHorizontal>("ApplyHorizontal", kVirtual);
    c.AddMethod<&Self::ApplyVertical>("ApplyVertical", kVirtual);
    c.AddMethod<&Self::MarkDirty>("MarkDirty");
}
} // namespace VantoEngine::UI

// Names and numbers repeat the C++ FitMode, so a change to one has to be made in both.
SCRIPTRT_ENUM(VantoEngine::UI::FitMode, FitMode, VantoEngine::UI::kUIAssembly, "", "FitMode")
{
    c.EnumValue("Unconstrained", 0);
    c.EnumValue("MinSize", 1);
    c.EnumValue("PreferredSize", 2);
}

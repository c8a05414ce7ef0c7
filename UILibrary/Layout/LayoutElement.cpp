/*
 * Tells the layout system when an element's sizes or its ignored flag may have changed, and
 * registers the element with the script runtime as a layout source and a layout exclusion. The
 * engine's callbacks run the base class first and then go through MarkDirty, as the setters do
 * when a value really changes. MarkDirty hands the element's own rectangle to the rebuild job,
 * which works out what has to be laid out again.
 */
#include "UILibrary/Layout/LayoutElement.h"

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/Layout/LayoutInterfaces.h"
#include "UILibrary/Layout/LayoutRebuildJob.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
void LayoutElement::Construct()
{
    m_Ignored = false;
    // Minus one means no opinion. Zero would not do as a default, since it is a real size and
    // would override the graphic's own.
    m_MinWidth = m_MinHeight = m_PreferredWidth = m_PreferredHeight = m_FlexibleWidth = m_FlexibleHeight = -1.0f;
}

void LayoutElement::MarkDirty()
{
    // An element that is not active marks nothing, so its setters then only store the value.
    if (!IsActive())
        return;
    LayoutRebuildJob::MarkForRebuild(TryCast<RectTransform>(get_transform()));
}

void LayoutElement::OnEnable()
{
    WidgetBehaviour::OnEnable();
    MarkDirty();
}

void LayoutElement::OnDisable()
{
    WidgetBehaviour::OnDisable();
    MarkDirty();
}

void LayoutElement::OnTransformParentChanged()
{
    WidgetBehaviour::OnTransformParentChanged();
    MarkDirty();
}

// Runs while the element still hangs under its old parent, so that the layout it leaves is marked.
// OnTransformParentChanged marks again under the new parent; with only one of the two, either the
// old or the new layout would keep stale positions.
void LayoutElement::OnBeforeTransformParentChanged()
{
    WidgetBehaviour::OnBeforeTransformParentChanged();
    MarkDirty();
}

void LayoutElement::OnDidApplyAnimationProperties()
{
    WidgetBehaviour::OnDidApplyAnimationProperties();
    // Animation writes the fields without passing through the setters, so nothing has compared old
    // and new values and the mark is made regardless.
    MarkDirty();
}

SCRIPTRT_CLASS(LayoutElement, kUIAssembly, kUINamespace, "LayoutElement", WidgetBehaviour)
{
    using Self = LayoutElement;
    using scriptrt::kFieldPrivate;
    // The accessors and the two input methods are registered as virtual so that they can fill the
    // slots of the two interfaces below.
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Sealed();
    c.Interface(ILayoutSource::StaticClass());
    c.Interface(ILayoutExclusion::StaticClass());
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("Layout/Layout Element"), 140); });
    // Private to scripts, yet marked as serialized, so the settings are stored with the component.
    MarkSerialized(c.AddField("m_Ignored", &Self::m_Ignored, kFieldPrivate));
    MarkSerialized(c.AddField("m_MinWidth", &Self::m_MinWidth, kFieldPrivate));
    MarkSerialized(c.AddField("m_MinHeight", &Self::m_MinHeight, kFieldPrivate));
    MarkSerialized(c.AddField("m_PreferredWidth", &Self::m_PreferredWidth, kFieldPrivate));
    MarkSerialized(c.AddField("m_PreferredHeight", &Self::m_PreferredHeight, kFieldPrivate));
    MarkSerialized(c.AddField("m_FlexibleWidth", &Self::m_FlexibleWidth, kFieldPrivate));
    MarkSerialized(c.AddField("m_FlexibleHeight", &Self::m_FlexibleHeight, kFieldPrivate));
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::ComputeHorizontalInput>("ComputeHorizontalInput", kVirtual);
    c.AddMethod<&Self::ComputeVerticalInput>("ComputeVerticalInput", kVirtual);
    c.AddMethod<&Self::get_ignored>("get_ignored", kVirtual);
    c.AddMethod<&Self::set_ignored>("set_ignored", kVirtual);
    c.AddMethod<&Self::get_minWidth>("get_minWidth", kVirtual);
    c.AddMethod<&Self::set_minWidth>("set_minWidth", kVirtual);
    c.AddMethod<&Self::get_minHeight>("get_minHeight", kVirtual);
    c.AddMethod<&Self::set_minHeight>("set_minHeight", kVirtual);
    c.AddMethod<&Self::get_preferredWidth>("get_preferredWidth", kVirtual);
    c.AddMethod<&Self::set_preferredWidth>("set_preferredWidth", kVirtual);
    c.AddMethod<&Self::get_preferredHeight>("get_preferredHeight", kVirtual);
    c.AddMethod<&Self::set_preferredHeight>("set_preferredHeight", kVirtual);
    c.AddMethod<&Self::get_flexibleWidth>("get_flexibleWidth", kVirtual);
    c.AddMethod<&Self::set_flexibleWidth>("set_flexibleWidth", kVirtual);
    c.AddMethod<&Self::get_flexibleHeight>("get_flexibleHeight", kVirtual);
    c.AddMethod<&Self::set_flexibleHeight>("set_flexibleHeight", kVirtual);
    c.AddMethod<&Self::get_priority>("get_priority", kVirtual);
    c.AddMethod<&Self::MarkDirty>("MarkDirty");
}
} // namespace VantoEngine::UI

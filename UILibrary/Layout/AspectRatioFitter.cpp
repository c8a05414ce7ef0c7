/*
 * Recomputes a rectangle's size from its width, its height or its parent whenever the component is
 * enabled, resized or given a new mode or ratio. All of these paths end in UpdateRect, which drops
 * the claims held in m_Tracker, checks the mode and ratio, claims the properties it is about to
 * drive and then writes them. The parent modes stretch the anchors first, because the size offsets
 * computed afterwards are measured against the anchor span. Disabling drops the claims and asks
 * for a layout rebuild.
 */
#include "UILibrary/Layout/AspectRatioFitter.h"

#include <cmath>

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/PropertySetter.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/Layout/LayoutInterfaces.h"
#include "UILibrary/Layout/LayoutRebuildJob.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// Masks passed to the tracker, one for each kind of mode. A mode that starts to write a further
// property needs its mask widened too.
constexpr int32_t kAspectFitterHeightDriven = 0x2000;
constexpr int32_t kAspectFitterWidthDriven = 0x1000;
// Contains both masks above (0x3F06 & 0x3000 is 0x3000) and more bits, as the parent modes also
// write anchors and position.
constexpr int32_t kAspectFitterParentDriven = 0x3F06;
} // namespace

// With mode None a new fitter leaves its rectangle alone until a mode is chosen.
void AspectRatioFitter::Construct()
{
    m_AspectMode = AspectMode::None;
    m_AspectRatio = 1.0f;
}

// On an inactive fitter the value is only stored, as UpdateRect returns at once; OnEnable applies
// it later.
void AspectRatioFitter::set_aspectMode(AspectMode value)
{
    if (PropertySetter::SetValueIfChanged(m_AspectMode, value))
        UpdateRect();
}

void AspectRatioFitter::set_aspectRatio(float value)
{
    if (PropertySetter::SetValueIfChanged(m_AspectRatio, value))
        UpdateRect();
}

// The result is null when the object's transform is not a rectangle transform, so UpdateRect tests
// it before use.
RectTransform* AspectRatioFitter::get_rectTransform()
{
    if (!IsAlive(m_Rect))
        m_Rect = TryCast<RectTransform>(get_transform());
    return m_Rect;
}

void AspectRatioFitter::OnEnable()
{
    WidgetBehaviour::OnEnable();
    UpdateRect();
}

// Nothing here writes an earlier size back.
void AspectRatioFitter::OnDisable()
{
    WidgetBehaviour::OnDisable();
    m_Tracker.Clear();
    LayoutRebuildJob::MarkForRebuild(get_rectTransform());
}

// UpdateRect's own writes can bring this call about again. That settles, because each mode derives
// its result from values it does not change: the same width, height or parent gives the same size.
void AspectRatioFitter::OnRectTransformDimensionsChange()
{
    WidgetBehaviour::OnRectTransformDimensionsChange();
    UpdateRect();
}

bool AspectRatioFitter::RatioUsable()
{
    // Height from width multiplies by the ratio, so only a non-finite one spoils it; the other modes
    // divide by it.
    const bool usable =
        std::isfinite(m_AspectRatio) && (m_AspectMode == AspectMode::HeightControlsWidth || m_AspectRatio != 0.0f);
    // The flag is not reset in this code, so a second bad ratio on the same fitter passes
    // silently.
    if (!usable && !m_WarnedBadRatio)
    {
        m_WarnedBadRatio = true;
        Debug::LogWarning(scriptrt::StringNew(kAspectRatioFitterBadRatio), this);
    }
    return usable;
}

void AspectRatioFitter::UpdateRect()
{
    if (!IsActive())
        return;
    // Comes before the checks below, so switching to None or to an unusable ratio also gives up
    // the properties driven until now.
    m_Tracker.Clear();
    // On an object without a rectangle transform there is nothing to size.
    RectTransform* rect = get_rectTransform();
    // A mode outside 0 to 4 must stop here, or the switch's default would treat it as a parent
    // mode. RatioUsable comes last because it may log: mode None never warns.
    if (!IsAlive(rect) || m_AspectMode == AspectMode::None || static_cast<int32_t>(m_AspectMode) > 4 ||
        static_cast<int32_t>(m_AspectMode) < 0 || !RatioUsable())
        return;
    switch (m_AspectMode)
    {
    case AspectMode::WidthControlsHeight:
        m_Tracker.Add(this, rect, static_cast<DrivenProperties>(kAspectFitterHeightDriven));
        // A width of 200 at ratio 2 gives a height of 100.
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, rect->get_rect().m_Width / m_AspectRatio);
        break;
    case AspectMode::HeightControlsWidth:
        m_Tracker.Add(this, rect, static_cast<DrivenProperties>(kAspectFitterWidthDriven));
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, rect->get_rect().m_Height * m_AspectRatio);
        break;
    default:
    {
        m_Tracker.Add(this, rect, static_cast<DrivenProperties>(kAspectFitterParentDriven));
        // The anchors must be set before SizeDeltaFor runs, since it reads them back.
        rect->set_anchorMin(Vector2{0.0f, 0.0f});
        rect->set_anchorMax(Vector2{1.0f, 1.0f});
        rect->set_anchoredPosition(Vector2{0.0f, 0.0f});
        Vector2 sizeDelta{0.0f, 0.0f};
        const Vector2 parent = ParentSize();
        // Chooses the axis to adjust; the other keeps the parent's size. For a 400 by 200 parent
        // at ratio 1, 200 < 400 holds: fit sets x to 200 - 400 = -200, giving 200 by 200, while
        // envelope sets y to 400 - 200 = 200, giving 400 by 400.
        if ((parent.y * m_AspectRatio < parent.x) != (m_AspectMode == AspectMode::FitInParent))
            sizeDelta.y = SizeDeltaFor(parent.x / m_AspectRatio, 1);
        else
            sizeDelta.x = SizeDeltaFor(parent.y * m_AspectRatio, 0);
        rect->set_sizeDelta(sizeDelta);
        break;
    }
    }
}

// Without a parent rectangle the size is (0, 0), which leaves both size offsets at 0.
Vector2 AspectRatioFitter::ParentSize()
{
    auto* parent = TryCast<RectTransform>(get_rectTransform()->get_parent());
    if (!IsAlive(parent))
        return Vector2{0.0f, 0.0f};
    const Rect rect = parent->get_rect();
    return Vector2{rect.m_Width, rect.m_Height};
}

// Converts a wanted size into an offset from the anchor span: 200 in a parent of 400 is -200 with
// anchors 0 to 1, but 200 when the anchors coincide.
float AspectRatioFitter::SizeDeltaFor(float size, int32_t axis)
{
    RectTransform* rect = get_rectTransform();
    const Vector2 parent = ParentSize();
    const float anchorSpan = axis == 0 ? rect->get_anchorMax().x - rect->get_anchorMin().x
                                       : rect->get_anchorMax().y - rect->get_anchorMin().y;
    return size - (axis == 0 ? parent.x : parent.y) * anchorSpan;
}

SCRIPTRT_CLASS(AspectRatioFitter, kUIAssembly, kUINamespace, "AspectRatioFitter", WidgetBehaviour)
{
    using Self = AspectRatioFitter;
    using scriptrt::kFieldPrivate;
    using scriptrt::kFieldPrivateNotSerialized;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Sealed();
    c.Interface(ILayoutSelfDriver::StaticClass());
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("Layout/Aspect Ratio Fitter"), 142); });
    c.Nested(scriptrt::ClassFor<AspectMode>());
    MarkSerialized(c.AddField("m_AspectMode", &Self::m_AspectMode, kFieldPrivate));
    MarkSerialized(c.AddField("m_AspectRatio", &Self::m_AspectRatio, kFieldPrivate));
    // The cached transform, the claims and the warning flag are run-time state and are not
    // serialized.
    c.AddField("m_Rect", &Self::m_Rect, kFieldPrivateNotSerialized);
    c.AddField("m_Tracker", &Self::m_Tracker, kFieldPrivateNotSerialized);
    c.AddField("m_WarnedBadRatio", &Self::m_WarnedBadRatio, kFieldPrivateNotSerialized);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_aspectMode>("get_aspectMode");
    c.AddMethod<&Self::set_aspectMode>("set_aspectMode");
    c.AddMethod<&Self::get_aspectRatio>("get_aspectRatio");
    c.AddMethod<&Self::set_aspectRatio>("set_aspectRatio");
    c.AddMethod<&Self::get_rectTransform>("get_rectTransform");
    c.AddMethod<&Self::ApplyHorizontal>("ApplyHorizontal", kVirtual);
    c.AddMethod<&Self::ApplyVertical>("ApplyVertical", kVirtual);
    c.AddMethod<&Self::UpdateRect>("UpdateRect");
}
} // namespace VantoEngine::UI

// The names and numbers repeat the C++ enum and must change with it, as must the 0 to 4 check in
// UpdateRect.
SCRIPTRT_ENUM(VantoEngine::UI::AspectMode, AspectMode, VantoEngine::UI::kUIAssembly, "", "AspectMode")
{
    c.EnumValue("None", 0);
    c.EnumValue("WidthControlsHeight", 1);
    c.EnumValue("HeightControlsWidth", 2);
    c.EnumValue("FitInParent", 3);
    c.EnumValue("EnvelopeParent", 4);
}

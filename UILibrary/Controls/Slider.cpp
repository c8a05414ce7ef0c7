/*
 * Turns pointer drags, moves and property changes into a limited value, and draws that value by
 * moving the anchors of a fill and a handle rect. A drag becomes a fraction of the container's
 * length and then a value; Set limits it, stores it, redraws and reports it, in that order.
 * CacheContainers must run before RefreshVisuals and DragTo, which work from the containers it
 * finds. Animation writes fields past the setters, so a separate hook compares the drawn state
 * with the new value. The blocks at the end register fields, methods and interfaces with the
 * script runtime.
 */
#include "UILibrary/Controls/Slider.h"

#include <cmath>

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"
#include "UILibrary/Controls/AxisControl.h"
#include "UILibrary/Core/PropertySetter.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/EventSystem/EventReceivers.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
void Slider::Construct()
{
    // Set invokes the event without a null check, so one must exist from construction on. An event
    // that is already there is kept, with its listeners.
    if (m_OnValueChanged == nullptr)
        m_OnValueChanged = SliderValueEvent::New();
    Selectable::Construct();
}

// Serves as the item index into anchors, sizes and points: 0 for x, 1 for y.
int32_t Slider::get_axisIndex()
{
    return AxisOfDirection(static_cast<int32_t>(m_Direction));
}

// When true, the value grows from the far end of the axis, so a fraction of 0 is drawn at anchor
// 1.
bool Slider::get_isReversed()
{
    return IsReversedDirection(static_cast<int32_t>(m_Direction));
}

void Slider::set_fill(RectTransform* value)
{
    // Assigning the rect already held does no work, so it does not pick up a new parent of that
    // rect.
    if (!PropertySetter::SetReferenceIfChanged(m_FillRect, value))
        return;
    // Must precede the refresh, which draws through the container and image found here.
    CacheContainers();
    RefreshVisuals();
}

void Slider::set_handle(RectTransform* value)
{
    if (!PropertySetter::SetReferenceIfChanged(m_HandleRect, value))
        return;
    CacheContainers();
    RefreshVisuals();
}

// Changes how the value is drawn and dragged, not the value itself. The rects keep their layout;
// ChangeDirection can rearrange that too.
void Slider::set_direction(SliderDirection value)
{
    if (PropertySetter::SetValueIfChanged(m_Direction, value))
        RefreshVisuals();
}

void Slider::set_minimum(float value)
{
    // Raising the minimum can push the value: 0.2 with a new minimum of 0.5 becomes 0.5, and
    // listeners are told.
    if (PropertySetter::SetValueIfChanged(m_MinValue, value))
        RangeChanged();
}

void Slider::set_maximum(float value)
{
    if (PropertySetter::SetValueIfChanged(m_MaxValue, value))
        RangeChanged();
}

void Slider::set_integersOnly(bool value)
{
    // Switching this on rounds the stored value, so 2.4 becomes 2; switching it off again does not
    // bring the 2.4 back.
    if (PropertySetter::SetValueIfChanged(m_WholeNumbers, value))
        RangeChanged();
}

void Slider::RangeChanged()
{
    Set(m_Value, true);
    // Needed even when Set changes nothing, because the fraction depends on the range: a value of
    // 5 moves from 0.5 to 0.25 when the maximum goes from 10 to 20.
    RefreshVisuals();
}

float Slider::get_value()
{
    // Rounded on reading too, since m_Value can be written directly by serialization or an
    // animation without passing through Limit.
    return m_WholeNumbers ? Mathf::Round(m_Value) : m_Value;
}

float Slider::get_fraction()
{
    // An empty range would divide by zero; it counts as fraction 0.
    if (Mathf::Approximately(m_MinValue, m_MaxValue))
        return 0.0f;
    return Mathf::Clamp01((get_value() - m_MinValue) / (m_MaxValue - m_MinValue));
}

void Slider::set_fraction(float value)
{
    // The input is clamped first, so the result stays between the two bounds: 0.25 in a range of
    // -10 to 10 gives -10 + 20 * 0.25 = -5.
    set_value(m_MinValue + (m_MaxValue - m_MinValue) * Mathf::Clamp01(value));
}

float Slider::Limit(float input)
{
    const float limited = Mathf::Clamp(input, m_MinValue, m_MaxValue);
    // Rounding comes after clamping, so the result is whole even when a bound is not. In 0 to 10
    // with whole numbers, 12.7 gives 10 and 3.4 gives 3.
    return m_WholeNumbers ? Mathf::Round(limited) : limited;
}

void Slider::Set(float input, bool sendCallback)
{
    if (std::isnan(input))
        return; // no value: the stored one stays, and nothing is reported
    const float limited = Limit(input);
    // Compared after limiting, so dragging on past an end that is already reached neither redraws
    // nor reports.
    if (m_Value == limited)
        return;
    m_Value = limited;
    RefreshVisuals();
    // Invoked last, so listeners find the new value stored and drawn. They get the local copy,
    // which stays the same even if a listener sets the value again.
    if (sendCallback)
        m_OnValueChanged->Invoke(limited);
}

void Slider::ChangeDirection(SliderDirection direction, bool includeRectLayouts)
{
    // Saved before the setter overwrites it; the relayout needs both the old and the new
    // direction.
    const SliderDirection old = m_Direction;
    set_direction(direction);
    if (includeRectLayouts)
        RelayoutForDirection(get_transform(), static_cast<int32_t>(old), static_cast<int32_t>(direction));
}

// Keeps the results of the component lookups, since RefreshVisuals runs on each change of value. A
// null container is how the other methods know that there is no usable fill or handle.
void Slider::CacheContainers()
{
    if (IsAlive(m_FillRect))
    {
        m_FillTransform = m_FillRect;
        m_FillImage = m_FillRect->GetComponent<Image>();
        // Without a parent the container found before stays.
        if (Transform* parent = m_FillTransform->get_parent(); IsAlive(parent))
            m_FillContainerRect = parent->GetComponent<RectTransform>();
    }
    else
    {
        m_FillContainerRect = nullptr;
        m_FillImage = nullptr;
    }
    if (IsAlive(m_HandleRect))
    {
        m_HandleTransform = m_HandleRect;
        if (Transform* parent = m_HandleTransform->get_parent(); IsAlive(parent))
            m_HandleContainerRect = parent->GetComponent<RectTransform>();
    }
    else
        m_HandleContainerRect = nullptr;
}

void Slider::RefreshVisuals()
{
    // Releases what was driven before, so a rect that is no longer the fill or the handle does not
    // stay marked as driven.
    m_Tracker.Clear();
    const float fraction = get_fraction();
    const int32_t axis = get_axisIndex();
    const bool reversed = get_isReversed();
    if (IsAlive(m_FillContainerRect))
    {
        m_Tracker.Add(this, m_FillRect, static_cast<DrivenProperties>(kAnchorsDriven));
        Vector2 anchorMin{0.0f, 0.0f};
        Vector2 anchorMax{1.0f, 1.0f};
        // A filled image shows the fraction through its fill amount and keeps full anchors from 0
        // to 1. Otherwise the anchors do it: a fraction of 0.3 spans 0 to 0.3, or 0.7 to 1 when
        // reversed.
        if (IsAlive(m_FillImage) && m_FillImage->get_type() == ImageType::Filled)
            m_FillImage->set_fillAmount(fraction);
        else if (reversed)
            anchorMin.set_Item(axis, 1.0f - fraction);
        else
            anchorMax.set_Item(axis, fraction);
        m_FillRect->set_anchorMin(anchorMin);
        m_FillRect->set_anchorMax(anchorMax);
    }
    if (IsAlive(m_HandleContainerRect))
    {
        m_Tracker.Add(this, m_HandleRect, static_cast<DrivenProperties>(kAnchorsDriven));
        Vector2 anchorMin{0.0f, 0.0f};
        Vector2 anchorMax{1.0f, 1.0f};
        const float at = reversed ? 1.0f - fraction : fraction;
        // Both anchors get the same position, so the handle sits at a point along the axis and
        // still stretches across the other one. A fraction of 0.3 puts it at 0.3, or at 0.7 when
        // reversed.
        anchorMin.set_Item(axis, at);
        anchorMax.set_Item(axis, at);
        m_HandleRect->set_anchorMin(anchorMin);
        m_HandleRect->set_anchorMax(anchorMax);
    }
}

bool Slider::CanDragWith(PointerEventData* eventData)
{
    // The order matters: an inactive or non-interactable slider returns false before the event
    // data is looked at, so null is examined only when the slider could react.
    return IsActive() && CanInteract() && RequireEventData(eventData)->get_button() == PointerButton::Left;
}

// Uses the event data without checking it, so callers go through CanDragWith first.
void Slider::DragTo(PointerEventData* eventData, Camera* camera)
{
    // The handle's container is preferred; a slider without a handle is dragged along its fill
    // container.
    RectTransform* clickRect = IsAlive(m_HandleContainerRect) ? m_HandleContainerRect : m_FillContainerRect;
    if (!IsAlive(clickRect))
        return;
    const int32_t axis = get_axisIndex();
    const Rect area = clickRect->get_rect();
    const float size = area.get_size().get_Item(axis);
    // Written as a negation so that NaN is turned away along with zero and negative sizes, before
    // the division below.
    if (!(size > 0.0f))
        return;
    Vector2 point{};
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, eventData->get_position(), camera, &point))
        return;
    // Moves the origin from the pivot to the rect's lower corner. In a 200 wide rect with a
    // centred pivot, x = -50 becomes 50 and gives 0.25; a grab offset of 10 makes it 0.2, or 0.8
    // when reversed.
    const Vector2 local = point - area.get_position();
    const float along = Mathf::Clamp01((local - m_Offset).get_Item(axis) / size);
    set_fraction(get_isReversed() ? 1.0f - along : along);
}

void Slider::OnPointerDown(PointerEventData* eventData)
{
    if (!CanDragWith(eventData))
        return;
    Selectable::OnPointerDown(eventData);
    // Clears the grab point of an earlier press; otherwise a press on the track would land beside
    // the pointer.
    m_Offset = Vector2{0.0f, 0.0f};
    if (IsAlive(m_HandleContainerRect) && RectTransformUtility::RectangleContainsScreenPoint(
                                              m_HandleRect, eventData->get_position(), eventData->get_hoverCamera()))
    {
        // On the handle: the value stays, and later drags keep the grab point.
        Vector2 local{};
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect, eventData->get_position(),
                                                                     eventData->get_pressCamera(), &local))
            m_Offset = local;
        // Leaves before DragTo, so merely pressing the handle does not move the value.
        return;
    }
    DragTo(eventData, eventData->get_pressCamera());
}

void Slider::OnDrag(PointerEventData* eventData)
{
    if (CanDragWith(eventData))
        DragTo(eventData, eventData->get_pressCamera());
}

void Slider::OnPotentialDrag(PointerEventData* eventData)
{
    // Without the threshold a drag starts at the first movement, so small adjustments are not
    // swallowed. This happens whether or not the slider is interactable.
    RequireEventData(eventData)->set_useDragThreshold(false);
}

void Slider::OnMove(AxisEventData* eventData)
{
    MoveAxisControl(this, eventData);
}

Selectable* Slider::FindNeighbourLeft()
{
    // The last argument is the axis of the move: 0 for left and right, 1 for up and down. A vetoed
    // search gives null, so the selection does not leave the slider in that direction.
    return VetoesNeighbourOnAxis(m_Navigation, get_axisIndex(), 0) ? nullptr : Selectable::FindNeighbourLeft();
}
Selectable* Slider::FindNeighbourRight()
{
    return VetoesNeighbourOnAxis(m_Navigation, get_axisIndex(), 0) ? nullptr : Selectable::FindNeighbourRight();
}
Selectable* Slider::FindNeighbourUp()
{
    return VetoesNeighbourOnAxis(m_Navigation, get_axisIndex(), 1) ? nullptr : Selectable::FindNeighbourUp();
}
Selectable* Slider::FindNeighbourDown()
{
    return VetoesNeighbourOnAxis(m_Navigation, get_axisIndex(), 1) ? nullptr : Selectable::FindNeighbourDown();
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    // Comes before Set, which may already redraw.
    CacheContainers();
    // False keeps listeners quiet, as enabling is no change made by a user. Set returns early when
    // the value was already within limits, hence the separate refresh after it.
    Set(m_Value, false); // a stored value is limited again
    RefreshVisuals();
}

void Slider::OnDisable()
{
    m_Tracker.Clear();
    Selectable::OnDisable();
}

void Slider::OnRectTransformDimensionsChange()
{
    Selectable::OnRectTransformDimensionsChange();
    // While inactive there is nothing to keep up to date; OnEnable finds the containers and
    // redraws.
    if (IsActive())
        RefreshVisuals();
}

void Slider::OnDidApplyAnimationProperties()
{
    // An animation wrote the fields or the visuals: the change is reported once, through the event.
    m_Value = Limit(m_Value);
    // The fallback when there is neither a fill nor a handle: old and new fraction then agree and
    // no event is sent.
    float old = get_fraction();
    const int32_t axis = get_axisIndex();
    const bool reversed = get_isReversed();
    if (IsAlive(m_FillContainerRect))
    {
        // The visuals still show what was last drawn or animated, so the old fraction is read back
        // from them, reversing the mapping in RefreshVisuals. With a fill drawn at 0.3 and m_Value
        // animated to 0.5 in a range of 0 to 1, old is 0.3, the new fraction is 0.5, and the event
        // carries 0.5.
        if (IsAlive(m_FillImage) && m_FillImage->get_type() == ImageType::Filled)
            old = m_FillImage->get_fillAmount();
        else
            old = reversed ? 1.0f - m_FillRect->get_anchorMin().get_Item(axis)
                           : m_FillRect->get_anchorMax().get_Item(axis);
    }
    else if (IsAlive(m_HandleContainerRect))
    {
        const float anchor = m_HandleRect->get_anchorMin().get_Item(axis);
        old = reversed ? 1.0f - anchor : anchor;
    }
    // Must come after reading the old fraction, because it overwrites the anchors and fill amount
    // that were read.
    RefreshVisuals();
    if (old != get_fraction())
        m_OnValueChanged->Invoke(m_Value);
}

SCRIPTRT_CLASS(SliderValueEvent, kUIAssembly, "", "SliderValueEvent", CallbackEvent<float>)
{
    DeclaredCallbackEventBody(c);
}

SCRIPTRT_CLASS(Slider, kUIAssembly, kUINamespace, "Slider", Selectable)
{
    using Self = Slider;
    using scriptrt::kFieldPrivate;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    // For fields worked out at run time, such as the containers that OnEnable looks up again; they
    // are not saved with the slider.
    constexpr uint32_t kState = scriptrt::kFieldPrivateNotSerialized;
    c.Nested(scriptrt::ClassFor<SliderDirection>());
    c.Interface(IDragReceiver::StaticClass());
    c.Interface(IPotentialDragReceiver::StaticClass());
    c.Interface(IRebuildable::StaticClass());
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("UI/Slider"), 33); });
    // Private to scripts but saved with the component, so these names are part of the stored data.
    const auto serialized = [&c](const char* name, auto member)
    { MarkSerialized(c.AddField(name, member, kFieldPrivate)); };
    serialized("m_FillRect", &Self::m_FillRect);
    serialized("m_HandleRect", &Self::m_HandleRect);
    serialized("m_Direction", &Self::m_Direction);
    serialized("m_MinValue", &Self::m_MinValue);
    serialized("m_MaxValue", &Self::m_MaxValue);
    serialized("m_WholeNumbers", &Self::m_WholeNumbers);
    serialized("m_Value", &Self::m_Value);
    serialized("m_OnValueChanged", &Self::m_OnValueChanged);
    c.AddField("m_FillImage", &Self::m_FillImage, kState);
    c.AddField("m_FillTransform", &Self::m_FillTransform, kState);
    c.AddField("m_FillContainerRect", &Self::m_FillContainerRect, kState);
    c.AddField("m_HandleTransform", &Self::m_HandleTransform, kState);
    c.AddField("m_HandleContainerRect", &Self::m_HandleContainerRect, kState);
    c.AddField("m_Offset", &Self::m_Offset, kState);
    c.AddField("m_Tracker", &Self::m_Tracker, kState);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_value>("get_value", kVirtual);
    c.AddMethod<&Self::set_value>("set_value", kVirtual);
    // The casts pick one overload of Set each. Just the one with the callback flag is registered
    // as virtual.
    c.AddMethod<static_cast<void (Self::*)(float, bool)>(&Self::Set)>("Set", kVirtual);
    c.AddMethod<static_cast<void (Self::*)(float)>(&Self::Set)>("Set");
    c.AddMethod<&Self::get_fill>("get_fill");
    c.AddMethod<&Self::set_fill>("set_fill");
    c.AddMethod<&Self::get_handle>("get_handle");
    c.AddMethod<&Self::set_handle>("set_handle");
    c.AddMethod<&Self::get_direction>("get_direction");
    c.AddMethod<&Self::set_direction>("set_direction");
    c.AddMethod<&Self::get_minimum>("get_minimum");
    c.AddMethod<&Self::set_minimum>("set_minimum");
    c.AddMethod<&Self::get_maximum>("get_maximum");
    c.AddMethod<&Self::set_maximum>("set_maximum");
    c.AddMethod<&Self::get_integersOnly>("get_integersOnly");
    c.AddMethod<&Self::set_integersOnly>("set_integersOnly");
    c.AddMethod<&Self::get_fraction>("get_fraction");
    c.AddMethod<&Self::set_fraction>("set_fraction");
    c.AddMethod<&Self::get_valueChanged>("get_valueChanged");
    c.AddMethod<&Self::set_valueChanged>("set_valueChanged");
    c.AddMethod<&Self::get_moveStep>("get_moveStep");
    c.AddMethod<&Self::get_axisIndex>("get_axisIndex");
    c.AddMethod<&Self::get_isReversed>("get_isReversed");
    c.AddMethod<&Self::Limit>("Limit");
    c.AddMethod<&Self::ChangeDirection>("ChangeDirection");
    c.AddMethod<&Self::CacheContainers>("CacheContainers");
    c.AddMethod<&Self::RefreshVisuals>("RefreshVisuals");
    c.AddMethod<&Self::CanDragWith>("CanDragWith");
    c.AddMethod<&Self::OnDrag>("OnDrag", kVirtual);
    c.AddMethod<&Self::OnPotentialDrag>("OnPotentialDrag", kVirtual);
    c.AddMethod<&Self::Rebuild>("Rebuild", kVirtual);
    c.AddMethod<&Self::LayoutRebuildComplete>("LayoutRebuildComplete", kVirtual);
    c.AddMethod<&Self::GraphicRebuildComplete>("GraphicRebuildComplete", kVirtual);
}
} // namespace VantoEngine::UI

SCRIPTRT_ENUM(VantoEngine::UI::SliderDirection, SliderDirection, VantoEngine::UI::kUIAssembly, "", "SliderDirection")
{
    // m_Direction is a saved field, so renumbering these entries would change the meaning of
    // directions already stored.
    c.EnumValue("Rightward", 0);
    c.EnumValue("Leftward", 1);
    c.EnumValue("Upward", 2);
    c.EnumValue("Downward", 3);
}

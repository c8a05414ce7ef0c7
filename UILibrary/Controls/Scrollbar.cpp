/*
 * Turns pointer input into one stored raw value and turns that value back into the handle's
 * anchors. Drags, page repeats and the step setter end in Set, which clamps, redraws through
 * RefreshVisuals and reports through m_OnValueChanged. Drawing and dragging need m_ContainerRect,
 * the handle's parent, so CacheContainers has to run after the handle changes and before the first
 * draw. m_PointerDownNotDragging is the switch shared by presses and drags: a press sets it and
 * starts PageRepeat, while a drag, a release or a disable clears it and lets that coroutine run
 * out.
 */
#include "UILibrary/Controls/Scrollbar.h"

#include <cmath>

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/Coroutine.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/UI/RectTransformUtility.h"
#include "UILibrary/Controls/AxisControl.h"
#include "UILibrary/Core/PropertySetter.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/EventSystem/EventReceivers.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
void Scrollbar::Construct()
{
    // An event that is already there is kept. Set invokes it directly, so one has to exist before
    // the first reported change.
    if (m_OnValueChanged == nullptr)
        m_OnValueChanged = ScrollbarValueEvent::New();
    Selectable::Construct();
}

// Axis 0 is x and axis 1 is y. The result indexes the anchors and the pointer's local position, so
// Upward, on axis 1, moves the handle's y anchors.
int32_t Scrollbar::AxisOf(ScrollbarDirection direction)
{
    return AxisOfDirection(static_cast<int32_t>(direction));
}

// True where the value's zero lies at the far end of the axis: a Leftward bar at 0 has its handle
// at the right end.
bool Scrollbar::get_isReversed()
{
    return IsReversedDirection(static_cast<int32_t>(m_Direction));
}

void Scrollbar::set_handle(RectTransform* value)
{
    if (!PropertySetter::SetReferenceIfChanged(m_HandleRect, value))
        return;
    // The new handle may sit under another parent, so the container is looked up again before the
    // redraw that depends on it.
    CacheContainers();
    RefreshVisuals();
}

// Only the handle is redrawn; the bar's own rectangle keeps its shape. ChangeDirection is the way
// to turn the layout as well.
void Scrollbar::set_direction(ScrollbarDirection value)
{
    if (PropertySetter::SetValueIfChanged(m_Direction, value))
        RefreshVisuals();
}

float Scrollbar::get_value()
{
    // Zero or one step means a continuous value. Leaving here also keeps a single step from
    // dividing by zero intervals below.
    if (m_NumberOfSteps <= 1)
        return m_Value;
    const auto intervals = static_cast<float>(m_NumberOfSteps - 1);
    // Three steps make two intervals: 0.74 gives 1.48, rounds to 1 and reads 0.5. Halves go to the
    // even number, so 0.25 gives 0.5, rounds to 0 and reads 0.
    return Mathf::Round(m_Value * intervals) / intervals;
}

void Scrollbar::set_handleSize(float value)
{
    if (std::isnan(value))
        return; // no size: the handle keeps its own
    if (PropertySetter::SetValueIfChanged(m_Size, Mathf::Clamp01(value)))
        RefreshVisuals();
}

void Scrollbar::set_steps(int32_t value)
{
    if (!PropertySetter::SetValueIfChanged(m_NumberOfSteps, value))
        return;
    // The raw value is unchanged, but what it reads as may not be: a raw 0.74 under three new
    // steps reads 0.5, which Set reports to listeners.
    Set(m_Value, true);
    // Set returns early when the stepped value equals the raw one, so the redraw is asked for here
    // too.
    RefreshVisuals();
}

void Scrollbar::Set(float input, bool sendCallback)
{
    if (std::isnan(input))
        return; // no value: the stored one stays, and nothing is reported
    const float old = m_Value;
    // The raw value is stored even when the steps hide the change and nothing is reported, so
    // small movements add up instead of being lost.
    m_Value = Mathf::Clamp01(input);
    // The raw old value against the stepped new one.
    const float stepped = get_value();
    if (old == stepped)
        return;
    // The handle is redrawn before listeners run, so a listener that looks at its anchors sees
    // them at the new value.
    RefreshVisuals();
    if (sendCallback)
        m_OnValueChanged->Invoke(stepped);
}

void Scrollbar::ChangeDirection(ScrollbarDirection direction, bool includeRectLayouts)
{
    // Read before the setter overwrites it, since the relayout needs both the old and the new
    // direction. Going from Rightward to Upward with layouts turns a 200 x 20 bar into 20 x 200.
    const ScrollbarDirection old = m_Direction;
    set_direction(direction);
    if (includeRectLayouts)
        RelayoutForDirection(get_transform(), static_cast<int32_t>(old), static_cast<int32_t>(direction));
}

void Scrollbar::CacheContainers()
{
    // Cleared first, so that a bar without a live handle or parent ends up with no container,
    // which the drawing and dragging code takes as nothing to do.
    m_ContainerRect = nullptr;
    if (!IsAlive(m_HandleRect))
        return;
    Transform* parent = m_HandleRect->get_parent();
    if (IsAlive(parent))
        m_ContainerRect = parent->GetComponent<RectTransform>();
}

void Scrollbar::RefreshVisuals()
{
    // The old claim on the handle is dropped before the container check, so a bar that has lost
    // its container no longer holds any driven properties.
    m_Tracker.Clear();
    if (!IsAlive(m_ContainerRect))
        return;
    // Registers the handle's anchors as driven by this bar, which is about to write them.
    m_Tracker.Add(this, m_HandleRect, static_cast<DrivenProperties>(kAnchorsDriven));
    // Starting from 0 to 1 on both axes makes the handle fill the track across the bar; only the
    // entry on the bar's own axis is replaced below.
    Vector2 anchorMin{0.0f, 0.0f};
    Vector2 anchorMax{1.0f, 1.0f};
    // The value covers only the track the handle leaves free. With size 0.25, value 1 gives
    // movement 0.75 and anchors 0.75 to 1, so the handle ends flush with the track.
    const float movement = get_value() * (1.0f - m_Size);
    const int32_t axis = get_axisIndex();
    if (get_isReversed())
    {
        // The same span measured from the far end: size 0.25 at value 0 gives 0.75 to 1.
        anchorMin.set_Item(axis, 1.0f - movement - m_Size);
        anchorMax.set_Item(axis, 1.0f - movement);
    }
    else
    {
        anchorMin.set_Item(axis, movement);
        anchorMax.set_Item(axis, movement + m_Size);
    }
    m_HandleRect->set_anchorMin(anchorMin);
    m_HandleRect->set_anchorMax(anchorMax);
}

bool Scrollbar::CanDragWith(PointerEventData* eventData)
{
    return IsActive() && CanInteract() && RequireEventData(eventData)->get_button() == PointerButton::Left;
}

void Scrollbar::OnBeginDrag(PointerEventData* eventData)
{
    // Cleared before any check, so the page repeat started by the press stops even when this drag
    // is turned down.
    m_PointerDownNotDragging = false;
    if (!CanDragWith(eventData) || !IsAlive(m_ContainerRect))
        return;
    // Stays zero when the press was off the handle; the drag then centres the handle on the
    // pointer. A grab on the handle records the distance from its centre, so the handle does not
    // jump.
    m_Offset = Vector2{0.0f, 0.0f};
    Vector2 local{};
    if (RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect, eventData->get_position(),
                                                           eventData->get_hoverCamera()) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect, eventData->get_position(),
                                                                 eventData->get_pressCamera(), &local))
        m_Offset = local - m_HandleRect->get_rect().get_center();
}

void Scrollbar::OnDrag(PointerEventData* eventData)
{
    if (CanDragWith(eventData) && IsAlive(m_ContainerRect))
        DragTo(eventData);
}

// Converts the pointer's place in the container to a value. Take a 200 wide track centred on its
// pivot, a 40 wide handle and a grab 10 right of the handle's centre. A pointer at local x -30
// gives -30 - 10 + 100 = 60 for the centre, 40 for the corner, and 40 / 160 = 0.25.
void Scrollbar::DragTo(PointerEventData* eventData)
{
    if (eventData->get_button() != PointerButton::Left || !IsAlive(m_ContainerRect))
        return;
    Vector2 local{};
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(m_ContainerRect, eventData->get_position(),
                                                                  eventData->get_pressCamera(), &local))
        return;
    const Rect container = m_ContainerRect->get_rect();
    const Vector2 handleCentre = local - m_Offset - container.get_position();
    // Taking sizeDelta off leaves the part of the handle that its anchors span, and half of that
    // leads from the centre to the near corner.
    const Vector2 handleCorner =
        handleCentre - (m_HandleRect->get_rect().get_size() - m_HandleRect->get_sizeDelta()) * 0.5f;
    const int32_t axis = get_axisIndex();
    const float remaining = (axis == 0 ? container.get_width() : container.get_height()) * (1.0f - m_Size);
    // A handle as long as the track leaves nothing to move in, and the division below would be by
    // zero.
    if (remaining <= 0.0f)
        return;
    const float along = handleCorner.get_Item(axis) / remaining;
    Set(get_isReversed() ? 1.0f - along : along, true);
}

// Without the threshold, a drag starts with the first movement instead of after a minimum
// distance.
void Scrollbar::OnPotentialDrag(PointerEventData* eventData)
{
    RequireEventData(eventData)->set_useDragThreshold(false);
}

void Scrollbar::OnPointerDown(PointerEventData* eventData)
{
    if (!CanDragWith(eventData))
        return;
    Selectable::OnPointerDown(eventData);
    // Set before the coroutine starts: its loop tests this flag at once, and the first page
    // happens within this call.
    m_PointerDownNotDragging = true;
    m_PointerDownRepeat = StartCoroutine(PageRepeat(this, eventData));
}

void Scrollbar::OnPointerUp(PointerEventData* eventData)
{
    Selectable::OnPointerUp(eventData);
    m_PointerDownNotDragging = false;
}

// Runs as a coroutine whose loop condition is the only way out, so whatever ends a press must
// clear m_PointerDownNotDragging. One wait object serves every round.
scriptrt::Enumerator Scrollbar::PageRepeat(Scrollbar* scrollbar, PointerEventData* eventData)
{
    WaitForEndOfFrame* endOfFrame = WaitForEndOfFrame::New();
    while (scrollbar->m_PointerDownNotDragging)
    {
        // The live pointer data: the position followed is the pointer's current one.
        Vector2 local{};
        // Nothing moves while the handle covers the pointer, but the loop goes on, so paging
        // resumes if the pointer leaves the handle during the press.
        if (!RectTransformUtility::RectangleContainsScreenPoint(scrollbar->m_HandleRect, eventData->get_position(),
                                                                eventData->get_hoverCamera()) &&
            RectTransformUtility::ScreenPointToLocalPointInRectangle(scrollbar->m_HandleRect, eventData->get_position(),
                                                                     eventData->get_pressCamera(), &local))
        {
            // Towards the pointer's side in the handle's own space, whatever the direction.
            const float side = local.get_Item(scrollbar->get_axisIndex());
            const float page = side < 0.0f ? -scrollbar->m_Size : scrollbar->m_Size;
            scrollbar->Set(scrollbar->get_value() + page, true);
        }
        co_yield endOfFrame;
    }
    // Every page repeat ends at its first step after the press ends; the newest forgets its handle.
    scrollbar->m_PointerDownRepeat = nullptr;
}

void Scrollbar::OnMove(AxisEventData* eventData)
{
    MoveAxisControl(this, eventData);
}

// A veto returns no neighbour without searching. Left and right ask about axis 0, up and down
// about axis 1, so the bar's current direction decides which pair may be held back for changing
// the value.
Selectable* Scrollbar::FindNeighbourLeft()
{
    return VetoesNeighbourOnAxis(m_Navigation, get_axisIndex(), 0) ? nullptr : Selectable::FindNeighbourLeft();
}
Selectable* Scrollbar::FindNeighbourRight()
{
    return VetoesNeighbourOnAxis(m_Navigation, get_axisIndex(), 0) ? nullptr : Selectable::FindNeighbourRight();
}
Selectable* Scrollbar::FindNeighbourUp()
{
    return VetoesNeighbourOnAxis(m_Navigation, get_axisIndex(), 1) ? nullptr : Selectable::FindNeighbourUp();
}
Selectable* Scrollbar::FindNeighbourDown()
{
    return VetoesNeighbourOnAxis(m_Navigation, get_axisIndex(), 1) ? nullptr : Selectable::FindNeighbourDown();
}

void Scrollbar::OnEnable()
{
    Selectable::OnEnable();
    CacheContainers();
    // Brings a stored value into 0 to 1 without telling listeners. It follows CacheContainers
    // because the redraw inside needs the container, and the explicit redraw after it covers a
    // value that did not change.
    Set(m_Value, false);
    RefreshVisuals();
}

void Scrollbar::OnDisable()
{
    // A disabled bar hears no pointer up, and its page repeat would otherwise run on.
    m_PointerDownNotDragging = false;
    m_Tracker.Clear();
    Selectable::OnDisable();
}

void Scrollbar::OnRectTransformDimensionsChange()
{
    Selectable::OnRectTransformDimensionsChange();
    // A resize while inactive must not claim the handle's anchors again after OnDisable has
    // released them.
    if (IsActive())
        RefreshVisuals();
}

SCRIPTRT_CLASS(ScrollbarValueEvent, kUIAssembly, "", "ScrollbarValueEvent", CallbackEvent<float>)
{
    DeclaredCallbackEventBody(c);
}

SCRIPTRT_CLASS(Scrollbar, kUIAssembly, kUINamespace, "Scrollbar", Selectable)
{
    using Self = Scrollbar;
    using scriptrt::kFieldPrivate;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    // Fields added with this flag are working state and are not stored; OnEnable and the next
    // press or drag rebuild what they need.
    constexpr uint32_t kState = scriptrt::kFieldPrivateNotSerialized;
    c.Nested(scriptrt::ClassFor<ScrollbarDirection>());
    c.Interface(IBeginDragReceiver::StaticClass());
    c.Interface(IDragReceiver::StaticClass());
    c.Interface(IPotentialDragReceiver::StaticClass());
    c.Interface(IRebuildable::StaticClass());
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("UI/Scrollbar"), 34); });
    // Adds a private field and marks it serialized in one step, for the settings that must survive
    // saving and copying.
    const auto serialized = [&c](const char* name, auto member)
    { MarkSerialized(c.AddField(name, member, kFieldPrivate)); };
    serialized("m_HandleRect", &Self::m_HandleRect);
    serialized("m_Direction", &Self::m_Direction);
    serialized("m_Value", &Self::m_Value);
    serialized("m_Size", &Self::m_Size);
    serialized("m_NumberOfSteps", &Self::m_NumberOfSteps);
    serialized("m_OnValueChanged", &Self::m_OnValueChanged);
    c.AddField("m_ContainerRect", &Self::m_ContainerRect, kState);
    c.AddField("m_Offset", &Self::m_Offset, kState);
    c.AddField("m_Tracker", &Self::m_Tracker, kState);
    c.AddField("m_PointerDownRepeat", &Self::m_PointerDownRepeat, kState);
    c.AddField("m_PointerDownNotDragging", &Self::m_PointerDownNotDragging, kState);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_handle>("get_handle");
    c.AddMethod<&Self::set_handle>("set_handle");
    c.AddMethod<&Self::get_direction>("get_direction");
    c.AddMethod<&Self::set_direction>("set_direction");
    c.AddMethod<&Self::get_value>("get_value");
    c.AddMethod<&Self::set_value>("set_value");
    c.AddMethod<&Self::get_handleSize>("get_handleSize");
    c.AddMethod<&Self::set_handleSize>("set_handleSize");
    c.AddMethod<&Self::get_steps>("get_steps");
    c.AddMethod<&Self::set_steps>("set_steps");
    c.AddMethod<&Self::get_valueChanged>("get_valueChanged");
    c.AddMethod<&Self::set_valueChanged>("set_valueChanged");
    c.AddMethod<&Self::get_moveStep>("get_moveStep");
    c.AddMethod<&Self::get_axisIndex>("get_axisIndex");
    c.AddMethod<&Self::get_isReversed>("get_isReversed");
    // Set is overloaded, so each cast picks the overload whose address is registered under the
    // shared name.
    c.AddMethod<static_cast<void (Self::*)(float, bool)>(&Self::Set)>("Set");
    c.AddMethod<static_cast<void (Self::*)(float)>(&Self::Set)>("Set");
    c.AddMethod<&Self::ChangeDirection>("ChangeDirection");
    c.AddMethod<&Self::CacheContainers>("CacheContainers");
    c.AddMethod<&Self::RefreshVisuals>("RefreshVisuals");
    c.AddMethod<&Self::CanDragWith>("CanDragWith");
    c.AddMethod<&Self::OnBeginDrag>("OnBeginDrag", kVirtual);
    c.AddMethod<&Self::OnDrag>("OnDrag", kVirtual);
    c.AddMethod<&Self::OnPotentialDrag>("OnPotentialDrag", kVirtual);
    c.AddMethod<&Self::Rebuild>("Rebuild", kVirtual);
    c.AddMethod<&Self::LayoutRebuildComplete>("LayoutRebuildComplete", kVirtual);
    c.AddMethod<&Self::GraphicRebuildComplete>("GraphicRebuildComplete", kVirtual);
}
} // namespace VantoEngine::UI

// Names and numbers repeat the C++ enum by hand, so a new direction has to be added in both places
// with the same number.
SCRIPTRT_ENUM(VantoEngine::UI::ScrollbarDirection, ScrollbarDirection, VantoEngine::UI::kUIAssembly, "",
              "ScrollbarDirection")
{
    c.EnumValue("Rightward", 0);
    c.EnumValue("Leftward", 1);
    c.EnumValue("Upward", 2);
    c.EnumValue("Downward", 3);
}

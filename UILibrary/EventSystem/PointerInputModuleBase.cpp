/*
 * Turns touches and mouse state into per-pointer records and drives hover and drag events from
 * them. Records live in a map keyed by pointer id, so a press, drag or hover carries over from one
 * frame to the next. In a frame the record is prepared first, which sets its position and delta
 * and then raycasts; the move and drag steps afterwards work on that stored result. The lock test
 * is shared by the mouse preparation and both steps, so a lock takes effect in all of them.
 */
#include "UILibrary/EventSystem/PointerInputModuleBase.h"

#include <string>

#include "ScriptingAPI/Core/Display.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/EventSystem/EventDispatch.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/EventSystem/InputSource.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// Compared with the touch's phase after a cast to int32_t, so they have to match the numbers of
// that enum.
constexpr int32_t kPointerTouchBegan = 0;
constexpr int32_t kPointerTouchEnded = 3;
constexpr int32_t kPointerTouchCancelled = 4;
} // namespace

bool PointerInputModuleBase::CursorLocked()
{
    return Cursor::get_lockState() == kCursorLocked;
}

// The map is made on first use, since the field starts as null. The other methods call this and do
// not read the field.
scriptrt::Dictionary<int32_t, PointerEventData*>* PointerInputModuleBase::PointerData()
{
    if (m_PointerData == nullptr)
        m_PointerData = scriptrt::Dictionary<int32_t, PointerEventData*>::New();
    return m_PointerData;
}

// False has two meanings: the data was found, or it is missing and was not to be made. Callers
// that pass create as false tell them apart by testing the data for null.
bool PointerInputModuleBase::FindOrCreatePointerData(int32_t id, PointerEventData** data, bool create)
{
    scriptrt::Dictionary<int32_t, PointerEventData*>* map = PointerData();
    if (void* found = map->FindValue(&id))
    {
        *data = *static_cast<PointerEventData**>(found);
        return false;
    }
    if (!create)
    {
        *data = nullptr;
        return false;
    }
    PointerEventData* made = PointerEventData::New(m_EventSystem);
    // The id is stored in the data as well as used as the key, because ForgetPointerData removes
    // the entry by the data's own id.
    made->set_pointerId(id);
    map->AddEntry(&id, made, false);
    *data = made;
    return true;
}

// Passes create as false, so a query about an unknown pointer adds no entry for it.
PointerEventData* PointerInputModuleBase::LastPointerData(int32_t id)
{
    PointerEventData* data = nullptr;
    FindOrCreatePointerData(id, &data, false);
    return data;
}

// Only drops the map entry. It sends no exit events, so a hover that should end has to be ended
// through UpdateHover first.
void PointerInputModuleBase::ForgetPointerData(PointerEventData* eventData)
{
    const int32_t id = eventData->get_pointerId();
    PointerData()->RemoveEntry(&id);
}

// The position must already be set, as the hits are collected for it. The first hit is copied into
// the data before the cached list is cleared, and the list is left empty for the next pointer.
void PointerInputModuleBase::RaycastInto(PointerEventData* eventData)
{
    RaycastResultList* cache = RaycastResultCache();
    m_EventSystem->CollectRaycastResults(eventData, cache);
    eventData->set_pointerCurrentRaycast(FirstHit(cache));
    cache->Clear();
}

void PointerInputModuleBase::FilterPress(PointerEventData*, GameObject*, int32_t) {}

PointerEventData* PointerInputModuleBase::PrepareTouchPointerData(Touch touch, bool* pressed, bool* released)
{
    PointerEventData* data = nullptr;
    // A finger seen for the first time counts as pressed in any phase, so a touch whose first
    // reported phase is already a move still gets its press.
    const bool created = FindOrCreatePointerData(touch.get_fingerId(), &data, true);
    data->Reset();
    const auto phase = static_cast<int32_t>(touch.get_phase());
    *pressed = created || phase == kPointerTouchBegan;
    *released = phase == kPointerTouchCancelled || phase == kPointerTouchEnded;
    if (created)
        data->set_position(touch.get_position());
    // The delta needs the old position, so it is taken before the next line replaces it. A touch
    // going from (410, 300) to (412, 301) gets (2, 1); a pressed one gets zero.
    data->set_delta(*pressed ? Vector2::get_zero() : touch.get_position() - data->get_position());
    data->set_position(touch.get_position());
    data->set_button(PointerButton::Left);
    RaycastInto(data);
    return data;
}

MouseState* PointerInputModuleBase::PrepareMouseState(int32_t)
{
    InputSource* source = get_input();
    PointerEventData* left = nullptr;
    // New data starts at (0, 0). Taking the mouse position here makes the first delta zero;
    // otherwise a mouse at (400, 300) would appear to have moved by (400, 300).
    if (FindOrCreatePointerData(kMouseLeftPointerId, &left, true))
        left->set_position(source->get_mousePosition());
    left->Reset();
    if (CursorLocked())
    {
        // The raycast below still runs for this parked point. ProcessPointerMove ignores its hit
        // while the cursor is locked.
        left->set_position({-1.0f, -1.0f});
        left->set_delta(Vector2::get_zero());
    }
    else
    {
        const Vector2 position = source->get_mousePosition();
        left->set_delta(position - left->get_position());
        left->set_position(position);
    }
    left->set_scrollDelta(source->get_mouseScrollDelta());
    left->set_button(PointerButton::Left);
    RaycastInto(left);

    // Right and middle take position, delta, scroll and hit from the left data, so they need
    // neither a starting position nor a raycast. The button is not copied and is set on each
    // afterwards.
    PointerEventData* right = nullptr;
    FindOrCreatePointerData(kMouseRightPointerId, &right, true);
    CopyPointerState(left, right);
    right->set_button(PointerButton::Right);
    PointerEventData* middle = nullptr;
    FindOrCreatePointerData(kMouseMiddlePointerId, &middle, true);
    CopyPointerState(left, middle);
    middle->set_button(PointerButton::Middle);

    // One object is reused for every call, so a caller that keeps it sees the next frame's values
    // in it.
    if (m_MouseState == nullptr)
        m_MouseState = MouseState::New();
    m_MouseState->SetButtonState(PointerButton::Left, FramePressOf(0), left);
    m_MouseState->SetButtonState(PointerButton::Right, FramePressOf(1), right);
    m_MouseState->SetButtonState(PointerButton::Middle, FramePressOf(2), middle);
    return m_MouseState;
}

// Press, drag and click fields are not copied, so each mouse button keeps its own press. The hover
// target is copied, but not the list of hovered objects.
void PointerInputModuleBase::CopyPointerState(PointerEventData* from, PointerEventData* to)
{
    to->set_position(from->get_position());
    to->set_delta(from->get_delta());
    to->set_scrollDelta(from->get_scrollDelta());
    to->set_pointerCurrentRaycast(from->get_pointerCurrentRaycast());
    to->set_hoverTarget(from->get_hoverTarget());
}

FramePress PointerInputModuleBase::FramePressOf(int32_t button)
{
    InputSource* source = get_input();
    const bool down = source->GetMouseButtonDown(button);
    const bool up = source->GetMouseButtonUp(button);
    // Tested first: a button that went down and up within one frame would otherwise be reported as
    // pressed and its release lost.
    if (down && up)
        return FramePress::PressedAndReleased;
    if (down)
        return FramePress::Pressed;
    if (up)
        return FramePress::Released;
    return FramePress::NotChanged;
}

bool PointerInputModuleBase::DragThresholdReached(Vector2 pressPosition, Vector2 currentPosition, float threshold,
                                                  bool useDragThreshold)
{
    if (!useDragThreshold)
        return true;
    // Compares squares, which needs no square root, and includes the threshold itself. With a
    // threshold of 5, a move of 4.9 gives 24.01 against 25 and is too short; a move of 5 gives 25
    // and is enough.
    return (pressPosition - currentPosition).get_sqrMagnitude() >= threshold * threshold;
}

void PointerInputModuleBase::ProcessPointerMove(PointerEventData* eventData)
{
    // A null target makes UpdateHover leave everything the pointer was over.
    GameObject* target = CursorLocked() ? nullptr : eventData->get_pointerCurrentRaycast().m_GameObject;
    UpdateHover(eventData, target);
}

void PointerInputModuleBase::ProcessPointerDrag(PointerEventData* eventData)
{
    if (!eventData->IsMoving() || CursorLocked() || !IsAlive(eventData->get_dragTarget()))
        return;
    if (!eventData->get_isDragging())
    {
        if (!DragThresholdReached(eventData->get_pressPosition(), eventData->get_position(),
                                  static_cast<float>(m_EventSystem->get_dragThresholdPixels()),
                                  eventData->get_useDragThreshold()))
            return;
        // The handler runs before the flag is set, so it still sees isDragging as false. The flag
        // then keeps later moves from testing the threshold or sending begin-drag again.
        EventDispatch::Execute(eventData->get_dragTarget(), eventData, EventDispatch::get_beginDragCall());
        eventData->set_isDragging(true);
    }
    if (Object::op_Inequality(eventData->get_pressTarget(), eventData->get_dragTarget()))
    {
        // The release has to go out before the press target is cleared, as it is sent to that
        // target. Clearing it through the setter keeps it as the last press target.
        EventDispatch::Execute(eventData->get_pressTarget(), eventData, EventDispatch::get_pointerUpCall());
        eventData->set_clickEligible(false);
        eventData->set_pressTarget(nullptr);
        eventData->set_rawPressTarget(nullptr);
    }
    EventDispatch::Execute(eventData->get_dragTarget(), eventData, EventDispatch::get_dragCall());
}

bool PointerInputModuleBase::IsPointerOverObject(int32_t pointerId)
{
    PointerEventData* data = LastPointerData(pointerId);
    // Answers from the hover target left by the last UpdateHover and does no raycast. An unknown
    // id gives false.
    return data != nullptr && IsAlive(data->get_hoverTarget());
}

void PointerInputModuleBase::ClearPointersAndSelection()
{
    SystemEventData* systemData = PrepareSystemEventData();
    scriptrt::Dictionary<int32_t, PointerEventData*>* map = PointerData();
    // The exits need the data, so they are sent before the map is cleared. The count and the slots
    // are read again on each pass.
    for (int32_t i = 0; i < map->Count(); ++i)
        UpdateHover(static_cast<PointerEventData**>(map->valueSlots->Data())[i], nullptr);
    map->Clear();
    m_EventSystem->SetSelectedGameObject(nullptr, systemData);
}

void PointerInputModuleBase::DeselectIfPressedElsewhere(GameObject* pressedObject, EventDataBase* eventData)
{
    GameObject* handler = EventDispatch::GetEventHandler<ISelectReceiver>(pressedObject);
    // If the selected object is the one that would handle the selection for the press, it stays
    // selected. Another handler, or none, clears the selection; the new one is not selected here.
    if (Object::op_Inequality(handler, m_EventSystem->get_selectedObject()))
        m_EventSystem->SetSelectedGameObject(nullptr, eventData);
}

scriptrt::String* PointerInputModuleBase::ToString()
{
    // Uses the name of the object's actual class, so a derived module shows its own name.
    std::string text = "module: " + GetClass()->name;
    scriptrt::Dictionary<int32_t, PointerEventData*>* map = PointerData();
    for (int32_t i = 0; i < map->Count(); ++i)
    {
        PointerEventData* data = static_cast<PointerEventData**>(map->valueSlots->Data())[i];
        if (data == nullptr)
            continue;
        text += "\npointer " + std::to_string(data->get_pointerId()) + ":\n";
        text += scriptrt::StringToUTF8(data->ToString());
    }
    return scriptrt::StringNew(text.c_str());
}

SCRIPTRT_CLASS(PointerInputModuleBase, kUIAssembly, kUINamespace, "PointerInputModuleBase", InputModuleBase)
{
    using Self = PointerInputModuleBase;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.Abstract();
    c.Nested(MouseState::StaticClass());
    c.Nested(TrackedButton::StaticClass());
    c.Nested(ButtonFrameData::StaticClass());
    c.AddField("m_PointerData", &Self::m_PointerData, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("m_MouseState", &Self::m_MouseState, scriptrt::kFieldPrivateNotSerialized);
    // The casts choose between the two overloads, which are both registered under one name.
    c.AddMethod<static_cast<MouseState* (Self::*)()>(&Self::PrepareMouseState)>("PrepareMouseState", kVirtual);
    c.AddMethod<static_cast<MouseState* (Self::*)(int32_t)>(&Self::PrepareMouseState)>("PrepareMouseState", kVirtual);
    c.AddMethod<&Self::ProcessPointerMove>("ProcessPointerMove", kVirtual);
    c.AddMethod<&Self::ProcessPointerDrag>("ProcessPointerDrag", kVirtual);
    c.AddMethod<&Self::LastPointerData>("LastPointerData");
    c.AddMethod<&Self::ForgetPointerData>("ForgetPointerData");
    c.AddMethod<&Self::CopyPointerState>("CopyPointerState");
    c.AddMethod<&Self::FramePressOf>("FramePressOf");
    c.AddMethod<&Self::DragThresholdReached>("DragThresholdReached");
    c.AddMethod<&Self::ClearPointersAndSelection>("ClearPointersAndSelection");
    c.AddMethod<&Self::DeselectIfPressedElsewhere>("DeselectIfPressedElsewhere");
}
} // namespace VantoEngine::UI

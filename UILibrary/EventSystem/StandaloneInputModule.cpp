/*
 * Turns polled mouse, touch, axis and button input into events on UI objects. UpdateState samples
 * the mouse, WantsActivation compares the last two samples to notice motion, and Activate makes
 * them equal again. Process runs the navigation side first, where a used event holds back the
 * later navigation steps, and then the pointer side, which runs either way. Press and release
 * handling is handed to PointerPressRelease, while the other events leave through EventDispatch.
 * SendNavigationMove keeps the repeat state of a held direction between frames. The registration
 * at the end exposes fields and methods to the script runtime.
 */
#include "UILibrary/EventSystem/StandaloneInputModule.h"

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/ObsoleteMember.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/EventSystem/EventDispatch.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/EventSystem/InputAxisNames.h"
#include "UILibrary/EventSystem/InputSource.h"
#include "UILibrary/EventSystem/PointerPressRelease.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// Left squared because the caller only asks whether the mouse moved at all: from (0, 0) to (3, 4)
// gives 25, and only identical points give 0.
float StandaloneSqrDistance(Vector2 a, Vector2 b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}
} // namespace

void StandaloneInputModule::Construct()
{
    // Only a null name receives its default, so a name that is already set survives construction.
    if (m_HorizontalAxis == nullptr)
        m_HorizontalAxis = scriptrt::StringNew(kDefaultHorizontalAxis);
    if (m_VerticalAxis == nullptr)
        m_VerticalAxis = scriptrt::StringNew(kDefaultVerticalAxis);
    if (m_SubmitButton == nullptr)
        m_SubmitButton = scriptrt::StringNew(kDefaultSubmitButton);
    if (m_CancelButton == nullptr)
        m_CancelButton = scriptrt::StringNew(kDefaultCancelButton);
}

void StandaloneInputModule::UpdateState()
{
    // The old sample has to be saved before the new one overwrites it; in the other order both
    // would be equal and WantsActivation would never see the mouse move.
    m_LastMousePosition = m_MousePosition;
    m_MousePosition = get_input()->get_mousePosition();
}

bool StandaloneInputModule::IsSupported()
{
    InputSource* source = get_input();
    // Any one of the three is enough, so forcing the module on makes it count as supported even
    // with neither mouse nor touch.
    return m_ForceModuleActive || source->get_mousePresent() || source->get_touchSupported();
}

bool StandaloneInputModule::WantsActivation()
{
    // The base class can refuse first, and forcing the module active does not override that
    // refusal.
    if (!PointerInputModuleBase::WantsActivation())
        return false;
    InputSource* source = get_input();
    // Any single sign of input is enough: a button going down, an axis off zero, mouse motion
    // since the previous sample, a left press or a touch. Buttons count on the frame they go down,
    // whereas an axis counts for as long as it is held.
    return m_ForceModuleActive || source->GetButtonDown(m_SubmitButton) || source->GetButtonDown(m_CancelButton) ||
           !Mathf::Approximately(source->GetAxisRaw(m_HorizontalAxis), 0.0f) ||
           !Mathf::Approximately(source->GetAxisRaw(m_VerticalAxis), 0.0f) ||
           StandaloneSqrDistance(m_MousePosition, m_LastMousePosition) > 0.0f || source->GetMouseButtonDown(0) ||
           source->get_touchCount() > 0;
}

void StandaloneInputModule::Activate()
{
    // Both samples start at the current position, so motion from before activation is not taken
    // for a fresh move.
    m_MousePosition = get_input()->get_mousePosition();
    m_LastMousePosition = m_MousePosition;
    EventSystem* system = get_eventSystem();
    GameObject* selected = system->get_selectedObject();
    if (!IsAlive(selected)) // a destroyed selection is none
        selected = system->get_firstSelectedObject();
    // The selection is set again even when it has not changed; the first selected object stands in
    // only when no live selection exists.
    system->SetSelectedGameObject(selected, PrepareSystemEventData());
}

void StandaloneInputModule::Deactivate()
{
    ClearPointersAndSelection();
}

void StandaloneInputModule::Process()
{
    // The selected object is updated even with navigation events off. If it marks its data used,
    // neither a move nor submit and cancel follows in this frame.
    bool used = SendSelectedUpdate();
    if (get_eventSystem()->get_navigationEventsEnabled())
    {
        if (!used)
            used = SendNavigationMove();
        if (!used)
            SendSubmitAndCancel();
    }
    // The used flag is not consulted here, so pointers are processed even after navigation was
    // consumed. Touches come first, and the mouse runs only if ProcessTouches returned false and a
    // mouse is present.
    if (!ProcessTouches() && get_input()->get_mousePresent())
        ProcessMouse(0);
}

bool StandaloneInputModule::ProcessTouches()
{
    return PointerPressRelease::Touches(this);
}

void StandaloneInputModule::ProcessTouchPressRelease(PointerEventData* data, bool pressed, bool released)
{
    PointerPressRelease::Touch(this, data, pressed, released);
}

void StandaloneInputModule::ProcessMouse(int32_t id)
{
    MouseState* state = PrepareMouseState(id);
    ButtonFrameData* left = state->GetButtonState(PointerButton::Left)->get_frameData();
    // Taken from the left button's raycast before any button is processed, so event handlers that
    // run below already see this frame's object under the mouse.
    m_FocusedObject = left->pointerData->get_pointerCurrentRaycast().m_GameObject;
    ProcessMouseButton(left);
    // Movement is handled once, with the left button's data, while presses and drags are handled
    // for each button with its own data.
    ProcessPointerMove(left->pointerData);
    ProcessPointerDrag(left->pointerData);
    ButtonFrameData* right = state->GetButtonState(PointerButton::Right)->get_frameData();
    ProcessMouseButton(right);
    ProcessPointerDrag(right->pointerData);
    ButtonFrameData* middle = state->GetButtonState(PointerButton::Middle)->get_frameData();
    ProcessMouseButton(middle);
    ProcessPointerDrag(middle->pointerData);
    const Vector2 scroll = left->pointerData->get_scrollDelta();
    // The squared length covers both directions in one test, so a scroll of (0, -1) gives 1 and is
    // sent, and no event goes out while the wheel rests.
    if (!Mathf::Approximately(scroll.x * scroll.x + scroll.y * scroll.y, 0.0f))
    {
        GameObject* handler = EventDispatch::GetEventHandler<IScrollReceiver>(
            left->pointerData->get_pointerCurrentRaycast().m_GameObject);
        EventDispatch::ExecuteHierarchy(handler, left->pointerData, EventDispatch::get_scrollCall());
    }
}

void StandaloneInputModule::ProcessMouseButton(ButtonFrameData* frame)
{
    PointerPressRelease::MouseButton(this, frame);
}

bool StandaloneInputModule::SendSelectedUpdate()
{
    GameObject* selected = get_eventSystem()->get_selectedObject();
    if (!IsAlive(selected))
        return false;
    SystemEventData* data = PrepareSystemEventData();
    EventDispatch::Execute(selected, data, EventDispatch::get_selectedUpdateCall());
    // The used flag is the receiver's answer, and Process relies on it to decide whether
    // navigation may go on.
    return data->get_used();
}

Vector2 StandaloneInputModule::RawMoveVector()
{
    InputSource* source = get_input();
    Vector2 move{source->GetAxisRaw(m_HorizontalAxis), source->GetAxisRaw(m_VerticalAxis)};
    // Snapping gives a press its full strength on the frame it happens, when the axis may still be
    // ramping up: 0.2 becomes 1 and -0.2 becomes -1, while 0 stays 0. On later frames the raw
    // value passes through.
    auto snap = [](float value) { return value < 0.0f ? -1.0f : (value > 0.0f ? 1.0f : value); };
    if (source->GetButtonDown(m_HorizontalAxis))
        move.x = snap(move.x);
    if (source->GetButtonDown(m_VerticalAxis))
        move.y = snap(move.y);
    return move;
}

bool StandaloneInputModule::SendNavigationMove()
{
    const float now = Time::get_unscaledTime();
    const Vector2 move = RawMoveVector();
    if (Mathf::Approximately(move.x, 0.0f) && Mathf::Approximately(move.y, 0.0f))
    {
        // Letting go ends the run of repeats, so the next move in the same direction counts as the
        // first again. The last vector and time are kept.
        m_ConsecutiveMoveCount = 0;
        return false;
    }
    InputSource* source = get_input();
    const bool fresh = source->GetButtonDown(m_HorizontalAxis) || source->GetButtonDown(m_VerticalAxis);
    // The dot product is positive when the directions are less than 90 degrees apart. After (1,
    // 0), a move of (0.8, 0.6) gives 0.8 and is similar; (0, 1) gives 0 and is not.
    const bool similar = move.x * m_LastMoveVector.x + move.y * m_LastMoveVector.y > 0.0f;
    if (!fresh)
    {
        // The long delay applies only between the first and second move of a run. With a delay of
        // 0.5 and a rate of 10, a first move at 2.0 s repeats after 2.5 s, and later ones wait 0.1
        // s each. A turn without a new press also waits only 0.1 s.
        const bool allowed = similar && m_ConsecutiveMoveCount == 1 ? now > m_LastNavigationTime + m_FirstRepeatDelay
                                                                    : now > m_LastNavigationTime + 1.0f / m_RepeatRate;
        if (!allowed)
            return false;
    }
    AxisEventData* data = PrepareAxisEventData(move.x, move.y, 0.6f);
    if (data->get_moveDirection() == MoveDirection::None)
        m_ConsecutiveMoveCount = 0;
    else
    {
        EventDispatch::Execute(get_eventSystem()->get_selectedObject(), data, EventDispatch::get_moveCall());
        // A turn restarts the count at 1, so the new direction gets its own first delay. Count,
        // time and vector change only when a move was sent, so frames that were held back do not
        // postpone the next repeat.
        m_ConsecutiveMoveCount = similar ? m_ConsecutiveMoveCount + 1 : 1;
        m_LastNavigationTime = now;
        m_LastMoveVector = move;
    }
    return data->get_used();
}

bool StandaloneInputModule::SendSubmitAndCancel()
{
    GameObject* selected = get_eventSystem()->get_selectedObject();
    if (!IsAlive(selected))
        return false;
    SystemEventData* data = PrepareSystemEventData();
    InputSource* source = get_input();
    // Submit and cancel are tested separately and share one data object, so both can go out in the
    // same frame and the result covers either.
    if (source->GetButtonDown(m_SubmitButton))
        EventDispatch::Execute(selected, data, EventDispatch::get_submitCall());
    if (source->GetButtonDown(m_CancelButton))
        EventDispatch::Execute(selected, data, EventDispatch::get_cancelCall());
    return data->get_used();
}

SCRIPTRT_CLASS(StandaloneInputModule, kUIAssembly, kUINamespace, "StandaloneInputModule", PointerInputModuleBase)
{
    using Self = StandaloneInputModule;
    using scriptrt::kFieldPrivate;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    // Marks runtime state that is kept out of serialization, unlike the settings below.
    constexpr uint32_t kState = scriptrt::kFieldPrivateNotSerialized;
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("Event/Standalone Input Module"), 0); });
    c.AddField("m_LastNavigationTime", &Self::m_LastNavigationTime, kState);
    c.AddField("m_LastMoveVector", &Self::m_LastMoveVector, kState);
    c.AddField("m_ConsecutiveMoveCount", &Self::m_ConsecutiveMoveCount, kState);
    c.AddField("m_LastMousePosition", &Self::m_LastMousePosition, kState);
    c.AddField("m_MousePosition", &Self::m_MousePosition, kState);
    c.AddField("m_FocusedObject", &Self::m_FocusedObject, kState);
    // The registered names differ from the C++ members, here m_HorizontalAxisName for
    // m_HorizontalAxis. They are separate strings, so renaming a member does not rename what the
    // runtime sees.
    MarkSerialized(c.AddField("m_HorizontalAxisName", &Self::m_HorizontalAxis, kFieldPrivate));
    MarkSerialized(c.AddField("m_VerticalAxisName", &Self::m_VerticalAxis, kFieldPrivate));
    MarkSerialized(c.AddField("m_SubmitButtonName", &Self::m_SubmitButton, kFieldPrivate));
    MarkSerialized(c.AddField("m_CancelButtonName", &Self::m_CancelButton, kFieldPrivate));
    MarkSerialized(c.AddField("m_RepeatRate", &Self::m_RepeatRate, kFieldPrivate));
    MarkSerialized(c.AddField("m_FirstRepeatDelay", &Self::m_FirstRepeatDelay, kFieldPrivate));
    // Both attributes go onto the field just added. The end iterator must belong to that same
    // field, so this depends on AddField appending to the list and running before the arguments
    // are evaluated, an order C++17 guarantees.
    c.AddField("m_ForceModuleActive", &Self::m_ForceModuleActive, kFieldPrivate)
        .attributes.insert(c.Get()->fields.back()->attributes.end(),
                           {SerializeField::StaticClass(),
                            {FormerlySerializedAsAttribute::StaticClass(), []() -> scriptrt::ManagedObject* {
                                 return FormerlySerializedAsAttribute::New(
                                     scriptrt::StringNew("m_AllowActivationOnMobileDevice"));
                             }}});
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::get_focusedObject>("get_focusedObject");
    c.AddMethod<&Self::get_horizontalAxisName>("get_horizontalAxisName");
    c.AddMethod<&Self::set_horizontalAxisName>("set_horizontalAxisName");
    c.AddMethod<&Self::get_verticalAxisName>("get_verticalAxisName");
    c.AddMethod<&Self::set_verticalAxisName>("set_verticalAxisName");
    c.AddMethod<&Self::get_submitButtonName>("get_submitButtonName");
    c.AddMethod<&Self::set_submitButtonName>("set_submitButtonName");
    c.AddMethod<&Self::get_cancelButtonName>("get_cancelButtonName");
    c.AddMethod<&Self::set_cancelButtonName>("set_cancelButtonName");
    c.AddMethod<&Self::get_repeatRate>("get_repeatRate");
    c.AddMethod<&Self::set_repeatRate>("set_repeatRate");
    c.AddMethod<&Self::get_firstRepeatDelay>("get_firstRepeatDelay");
    c.AddMethod<&Self::set_firstRepeatDelay>("set_firstRepeatDelay");
    c.AddMethod<&Self::get_forceModuleActive>("get_forceModuleActive");
    c.AddMethod<&Self::set_forceModuleActive>("set_forceModuleActive");
    // The old property names bind to the same accessors as forceModuleActive, so both names read
    // and write one flag.
    MarkObsolete<kStandaloneAllowActivationObsolete>(
        c.AddMethod<&Self::get_forceModuleActive>("get_allowActivationOnMobileDevice"));
    MarkObsolete<kStandaloneAllowActivationObsolete>(
        c.AddMethod<&Self::set_forceModuleActive>("set_allowActivationOnMobileDevice"));
    MarkObsolete<kStandaloneInputModeObsolete>(c.AddMethod<&Self::get_inputMode>("get_inputMode"));
    MarkObsolete<kStandaloneAutoSelectObsolete>(
        c.AddMethod<&Self::AutoSelectRequested>("AutoSelectRequested", kVirtual));
    c.AddMethod<&Self::ProcessTouches>("ProcessTouches");
    c.AddMethod<&Self::ProcessTouchPressRelease>("ProcessTouchPressRelease");
    // ProcessMouse is overloaded, so the cast is needed to pick the version that takes an id; the
    // bare name would be ambiguous.
    c.AddMethod<static_cast<void (Self::*)(int32_t)>(&Self::ProcessMouse)>("ProcessMouse");
    c.AddMethod<&Self::ProcessMouseButton>("ProcessMouseButton");
    c.AddMethod<&Self::SendSelectedUpdate>("SendSelectedUpdate");
    c.AddMethod<&Self::SendNavigationMove>("SendNavigationMove");
    c.AddMethod<&Self::SendSubmitAndCancel>("SendSubmitAndCancel");
    c.AddMethod<&Self::RawMoveVector>("RawMoveVector");
}
} // namespace VantoEngine::UI

#pragma once

// VantoEngine.UI.EventTrigger: wires UI events to listeners set in data. It receives all seventeen event
// kinds and, for each event, invokes the callbacks of its entries whose id is the kind's, in list order.
// It consumes nothing itself; a listener may use the data. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Events/CallbackEvent.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/EventSystem/EventReceivers.h"

namespace VantoEngine::UI
{
// One id per event kind, in the kinds' order.
enum class EventTriggerId : int32_t
{
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    PotentialDrag = 5,
    BeginDrag = 6,
    Drag = 7,
    EndDrag = 8,
    Drop = 9,
    Scroll = 10,
    SelectedUpdate = 11,
    Select = 12,
    Deselect = 13,
    Move = 14,
    Submit = 15,
    Cancel = 16,
};

inline constexpr char kEventTriggerDelegatesObsolete[] = "Please use triggers instead (VantoUpgradable) -> triggers";

class EventTriggerCallback final : public CallbackEvent<EventDataBase*>
{
    SCRIPTRT_MANAGED_CLASS(EventTriggerCallback)
public:
    static EventTriggerCallback* New() { return NewCallbackEvent<EventTriggerCallback>(); }
};

class EventTriggerEntry final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EventTriggerEntry)
public:
    static EventTriggerEntry* New();
    void Construct() { callback = EventTriggerCallback::New(); }

    EventTriggerId eventId = EventTriggerId::PointerClick;
    EventTriggerCallback* callback = nullptr;
};

class EventTrigger : public NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(EventTrigger)
public:
    // Made empty on the first read when nothing was loaded.
    scriptrt::List<EventTriggerEntry*>* get_triggers();
    void set_triggers(scriptrt::List<EventTriggerEntry*>* value) { m_Delegates = value; }

    void Execute(EventTriggerId id, EventDataBase* eventData);

#define VANTO_EVENT_TRIGGER_RECEIVER(Interface, Member, Data) virtual void Member(Data* eventData);
    VANTO_EVENT_RECEIVER_KINDS(VANTO_EVENT_TRIGGER_RECEIVER)
#undef VANTO_EVENT_TRIGGER_RECEIVER

    scriptrt::List<EventTriggerEntry*>* m_Delegates = nullptr;
};
} // namespace VantoEngine::UI

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::UI::EventTriggerId)

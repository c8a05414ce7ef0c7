/*
 * Passes each UI event that reaches the component on to the listeners stored in its entries, and
 * describes the types involved to the script runtime. The receiver methods do no work of their
 * own: each pairs its event kind with an id and hands the data to Execute, which walks the entry
 * list and invokes the matching callbacks. That list is created on first read, so a component
 * without loaded entries simply finds nothing to call. The registration blocks at the end publish
 * the same methods, fields and id values by name.
 */
#include "UILibrary/EventSystem/EventTrigger.h"

#include "ScriptingAPI/Core/ClassAttributes.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/ObsoleteMember.h"
#include "UILibrary/Core/SerializedFields.h"
#include "UILibrary/EventSystem/AxisEventData.h"
#include "UILibrary/EventSystem/EventDataBase.h"
#include "UILibrary/EventSystem/PointerEventData.h"
#include "UILibrary/UIAssembly.h"

namespace VantoEngine::UI
{
namespace
{
// A named array at namespace scope, because a string literal cannot be passed as a template
// argument to MarkSerialized.
constexpr char kEventTriggerFormerDelegates[] = "delegates";
} // namespace

EventTriggerEntry* EventTriggerEntry::New()
{
    auto* entry = static_cast<EventTriggerEntry*>(scriptrt::ObjectNew(StaticClass()));
    // Construct writes to the entry, so a failed allocation has to raise before that call.
    if (entry == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an event trigger entry.");
    // Gives the entry its own empty callback. Its id stays at the default, PointerClick, until the
    // caller sets another.
    entry->Construct();
    return entry;
}

// Never returns null, even after set_triggers(nullptr). The new list is stored before it is
// returned, so entries a caller adds to it are kept.
scriptrt::List<EventTriggerEntry*>* EventTrigger::get_triggers()
{
    if (m_Delegates == nullptr)
        m_Delegates = scriptrt::List<EventTriggerEntry*>::New();
    return m_Delegates;
}

// Entries that a listener only adds lie beyond the starting count and wait for the next event. If
// there are three entries and the first one's listener removes two, the pass for index 1 finds a
// count of 1 and the walk ends.
void EventTrigger::Execute(EventTriggerId id, EventDataBase* eventData)
{
    // A listener may remove entries: the walk keeps the count it started with but never reads past the
    // list's current end.
    const int32_t count = get_triggers()->Count();
    for (int32_t i = 0; i < count; ++i)
    {
        // Fetched again on each pass because a listener may also replace the whole list through
        // set_triggers.
        scriptrt::List<EventTriggerEntry*>* triggers = get_triggers();
        if (i >= triggers->Count())
            break;
        EventTriggerEntry* entry = (*triggers)[i];
        // Empty slots and entries without a callback are skipped. Several entries may share an id,
        // and each of them is invoked.
        if (entry != nullptr && entry->eventId == id && entry->callback != nullptr)
            entry->callback->Invoke(eventData);
    }
}

// The header declares these receivers from the shared list of kinds, but the bodies are written by
// hand. A kind added to that list needs a body here and an id of its own.
void EventTrigger::OnPointerEnter(PointerEventData* eventData)
{
    Execute(EventTriggerId::PointerEnter, eventData);
}

void EventTrigger::OnPointerExit(PointerEventData* eventData)
{
    Execute(EventTriggerId::PointerExit, eventData);
}

void EventTrigger::OnPointerDown(PointerEventData* eventData)
{
    Execute(EventTriggerId::PointerDown, eventData);
}

void EventTrigger::OnPointerUp(PointerEventData* eventData)
{
    Execute(EventTriggerId::PointerUp, eventData);
}

void EventTrigger::OnPointerClick(PointerEventData* eventData)
{
    Execute(EventTriggerId::PointerClick, eventData);
}

void EventTrigger::OnPotentialDrag(PointerEventData* eventData)
{
    Execute(EventTriggerId::PotentialDrag, eventData);
}

void EventTrigger::OnBeginDrag(PointerEventData* eventData)
{
    Execute(EventTriggerId::BeginDrag, eventData);
}

void EventTrigger::OnDrag(PointerEventData* eventData)
{
    Execute(EventTriggerId::Drag, eventData);
}

void EventTrigger::OnEndDrag(PointerEventData* eventData)
{
    Execute(EventTriggerId::EndDrag, eventData);
}

void EventTrigger::OnDrop(PointerEventData* eventData)
{
    Execute(EventTriggerId::Drop, eventData);
}

void EventTrigger::OnScroll(PointerEventData* eventData)
{
    Execute(EventTriggerId::Scroll, eventData);
}

void EventTrigger::OnSelectedUpdate(EventDataBase* eventData)
{
    Execute(EventTriggerId::SelectedUpdate, eventData);
}

void EventTrigger::OnSelect(EventDataBase* eventData)
{
    Execute(EventTriggerId::Select, eventData);
}

void EventTrigger::OnDeselect(EventDataBase* eventData)
{
    Execute(EventTriggerId::Deselect, eventData);
}

// The axis data travels on as its base type, so a listener that needs the direction has to cast it
// back. The same holds for the pointer events.
void EventTrigger::OnMove(AxisEventData* eventData)
{
    Execute(EventTriggerId::Move, eventData);
}

void EventTrigger::OnSubmit(EventDataBase* eventData)
{
    Execute(EventTriggerId::Submit, eventData);
}

void EventTrigger::OnCancel(EventDataBase* eventData)
{
    Execute(EventTriggerId::Cancel, eventData);
}

SCRIPTRT_CLASS(EventTriggerCallback, kUIAssembly, kUINamespace, "EventTriggerCallback", CallbackEvent<EventDataBase*>)
{
    DeclaredCallbackEventBody(c);
}

SCRIPTRT_CLASS(EventTriggerEntry, kUIAssembly, kUINamespace, "EventTriggerEntry", scriptrt::ManagedObject)
{
    using Self = EventTriggerEntry;
    c.Sealed();
    c.Serializable();
    c.AddField("eventId", &Self::eventId);
    c.AddField("callback", &Self::callback);
    // Registered as the constructor, so an entry constructed through the runtime gets its callback
    // just as one from New does.
    c.AddMethod<&Self::Construct>(".ctor");
}

SCRIPTRT_CLASS(EventTrigger, kUIAssembly, kUINamespace, "EventTrigger", NovaBehaviour)
{
    using Self = EventTrigger;
    constexpr uint32_t kVirtual = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
// One interface per event kind, which makes the trigger count as a receiver of all of them,
// whether or not an entry uses the kind.
#define VANTO_EVENT_TRIGGER_INTERFACE(Kind, Member, Data) c.Interface(Kind::StaticClass());
    VANTO_EVENT_RECEIVER_KINDS(VANTO_EVENT_TRIGGER_INTERFACE)
#undef VANTO_EVENT_TRIGGER_INTERFACE
    c.Attribute(ComponentMenuEntry::StaticClass(),
                []() -> scriptrt::ManagedObject*
                { return ComponentMenuEntry::New(scriptrt::StringNew("Event/Event Trigger")); });
    // Registered as private although the C++ member is public, so scripts go through the
    // accessors. The field's earlier name is passed along with the serialization mark.
    MarkSerialized<kEventTriggerFormerDelegates>(
        c.AddField("m_Delegates", &Self::m_Delegates, scriptrt::kFieldPrivate));
    c.AddMethod<&Self::get_triggers>("get_triggers");
    c.AddMethod<&Self::set_triggers>("set_triggers");
    // The old accessor names are bound to the same two functions, so old and new callers work on
    // one list.
    MarkObsolete<kEventTriggerDelegatesObsolete>(c.AddMethod<&Self::get_triggers>("get_delegates"));
    MarkObsolete<kEventTriggerDelegatesObsolete>(c.AddMethod<&Self::set_triggers>("set_delegates"));
    c.AddMethod<&Self::Execute>("Execute");
// The receivers are registered as virtual, matching their declarations, while Execute above is
// not.
#define VANTO_EVENT_TRIGGER_MEMBER(Interface, Member, Data) c.AddMethod<&Self::Member>(#Member, kVirtual);
    VANTO_EVENT_RECEIVER_KINDS(VANTO_EVENT_TRIGGER_MEMBER)
#undef VANTO_EVENT_TRIGGER_MEMBER
}
} // namespace VantoEngine::UI

// Names and numbers repeat the C++ enum by hand and must stay equal to it. Entries hold the id as
// a serialized value, so renumbering a kind would tie existing entries to a different event.
SCRIPTRT_ENUM(VantoEngine::UI::EventTriggerId, EventTriggerId, VantoEngine::UI::kUIAssembly,
              VantoEngine::UI::kUINamespace, "EventTriggerId")
{
    c.EnumValue("PointerEnter", 0);
    c.EnumValue("PointerExit", 1);
    c.EnumValue("PointerDown", 2);
    c.EnumValue("PointerUp", 3);
    c.EnumValue("PointerClick", 4);
    c.EnumValue("PotentialDrag", 5);
    c.EnumValue("BeginDrag", 6);
    c.EnumValue("Drag", 7);
    c.EnumValue("EndDrag", 8);
    c.EnumValue("Drop", 9);
    c.EnumValue("Scroll", 10);
    c.EnumValue("SelectedUpdate", 11);
    c.EnumValue("Select", 12);
    c.EnumValue("Deselect", 13);
    c.EnumValue("Move", 14);
    c.EnumValue("Submit", 15);
    c.EnumValue("Cancel", 16);
}

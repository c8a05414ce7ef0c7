/*
 * Wraps one native event record, held in m_Ptr, as a managed object whose accessors go straight to
 * the engine through internal calls. The key and mouse tests, hashing, equality and text output
 * are worked out here on top of those accessors. Two statics are shared: a master event made once
 * and reused, and the current event, which is pointed at it before GUI code runs. The registration
 * blocks at the end expose the class and its enums to the script runtime under their managed
 * names.
 */
#include "ScriptingAPI/IMGUI/Event.h"

#include <cstdio>
#include <string>

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/InternalUtilities.h"
#include "ScriptingAPI/Input/Input.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
// The string is the managed signature the call is bound by, so it has to change together with the
// C++ type. An instance method receives its event as an extra first argument that the string does
// not list.
const Binding::InternalCall<void(Event*, int32_t)> s_EventInit("VantoEngine.Event::Init(System.Int32)");
const Binding::InternalCall<void(Event*)> s_EventCleanup("VantoEngine.Event::Cleanup()");
const Binding::InternalCall<void(Event*, Vector2*)>
    s_EventGetMousePosition("VantoEngine.Event::Internal_GetMousePosition(VantoEngine.Vector2&)");
const Binding::InternalCall<void(Event*, int32_t)>
    s_EventSetDisplayIndex("VantoEngine.Event::set_displayIndex(System.Int32)");
// Takes the native record itself and not an Event, because the managed method is static and its
// one parameter is the pointer.
const Binding::InternalCall<void(void*)>
    s_EventSetNativeEvent("VantoEngine.Event::Internal_SetNativeEvent(System.IntPtr)");
const Binding::InternalCall<int32_t(Event*)> s_EventGetType("VantoEngine.Event::get_type()");
const Binding::InternalCall<int32_t(Event*)> s_EventGetRawType("VantoEngine.Event::get_rawType()");
const Binding::InternalCall<int32_t(Event*, int32_t)>
    s_EventGetTypeForControl("VantoEngine.Event::GetTypeForControl(System.Int32)");
const Binding::InternalCall<int32_t(Event*)> s_EventGetKeyCode("VantoEngine.Event::get_keyCode()");
const Binding::InternalCall<int32_t(Event*)> s_EventGetModifiers("VantoEngine.Event::get_modifiers()");
const Binding::InternalCall<char16_t(Event*)> s_EventGetCharacter("VantoEngine.Event::get_character()");
const Binding::InternalCall<scriptrt::String*(Event*)> s_EventGetCommandName("VantoEngine.Event::get_commandName()");
const Binding::InternalCall<void(Event*)> s_EventUse("VantoEngine.Event::Internal_Use()");
const Binding::InternalCall<bool(Event*)> s_EventPopEvent("VantoEngine.Event::PopEvent(VantoEngine.Event)");

// Boxed as the enum `E`, so the runtime's formatting prints the member's name.
template <class E> scriptrt::ManagedObject* BoxEventEnum(int32_t value)
{
    const E member = static_cast<E>(value);
    return scriptrt::ValueBox(scriptrt::ClassFor<E>(), &member);
}
scriptrt::ManagedObject* BoxEventInt(int32_t value)
{
    return scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &value);
}

// Placeholders count from zero in the order of the list, so {1} prints the second value. Every
// value has to be boxed already, since the array holds object references.
scriptrt::String* FormatEvent(const char* format, std::initializer_list<scriptrt::ManagedObject*> values)
{
    ObjectArray* args = scriptrt::NewArray<scriptrt::ManagedObject*>(values.size());
    if (args == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory formatting an event.");
    size_t i = 0;
    for (scriptrt::ManagedObject* value : values)
        (*args)[i++] = value;
    return TextFormatting::Format(scriptrt::StringNew(format), args);
}
} // namespace

// Null until the master event is first made current.
Event* Event::s_Current = nullptr;
Event* Event::s_MasterEvent = nullptr;

Event* Event::New()
{
    return New(0);
}

Event* Event::New(int32_t displayIndex)
{
    // ObjectNew only allocates. The native record comes from Construct, and until that has run the
    // accessors have nothing to read.
    auto* made = static_cast<Event*>(scriptrt::ObjectNew(StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an event.");
    made->Construct(displayIndex);
    return made;
}

void Event::Construct()
{
    Construct(0);
}

void Event::Construct(int32_t displayIndex)
{
    s_EventInit(this, displayIndex);
}

void Event::Finalize()
{
    // Stands in for a finally block: the root finaliser runs on both paths, and a failure in the
    // clean-up is still passed on afterwards.
    try
    {
        s_EventCleanup(this);
    }
    catch (...)
    {
        ManagedObject::Finalize();
        throw;
    }
    ManagedObject::Finalize();
}

void Event::Internal_MakeMasterEventCurrent(int32_t displayIndex)
{
    // Made on the first call only. Later calls reuse the same object, so a reference to the
    // current event shows different contents from one pass to the next.
    if (s_MasterEvent == nullptr)
        s_MasterEvent = New(displayIndex);
    // Must come before the native event is handed over, because the engine installs the record for
    // the display whose index it carries.
    s_MasterEvent->set_displayIndex(displayIndex);
    s_Current = s_MasterEvent;
    Internal_SetNativeEvent(s_MasterEvent->m_Ptr);
}

void Event::Internal_SetNativeEvent(void* nativeEvent)
{
    s_EventSetNativeEvent(nativeEvent);
}

bool Event::PopEvent(Event* outEvent)
{
    // The event passed in needs a live native record to be filled; one that was already finalised
    // raises a null reference.
    return s_EventPopEvent(outEvent);
}

Vector2 Event::get_mousePosition()
{
    Vector2 position{};
    s_EventGetMousePosition(this, &position);
    return position;
}

void Event::set_displayIndex(int32_t value)
{
    s_EventSetDisplayIndex(this, value);
}
int32_t Event::get_type()
{
    // Answers in the context of the event's display, so it raises when the GUI is not running or
    // the index is outside 0 to 7. get_rawType reads the record alone and works in both cases.
    return s_EventGetType(this);
}
int32_t Event::get_rawType()
{
    return s_EventGetRawType(this);
}
int32_t Event::GetTypeForControl(int32_t controlID)
{
    return s_EventGetTypeForControl(this, controlID);
}
int32_t Event::get_keyCode()
{
    return s_EventGetKeyCode(this);
}
int32_t Event::get_modifiers()
{
    return s_EventGetModifiers(this);
}
char16_t Event::get_character()
{
    return s_EventGetCharacter(this);
}
scriptrt::String* Event::get_commandName()
{
    return s_EventGetCommandName(this);
}

bool Event::get_isKey()
{
    const int32_t type = get_type();
    return type == kKeyDown || type == kKeyUp;
}

bool Event::get_isMouse()
{
    const int32_t type = get_type();
    // The range 0 to 3 also takes in MouseMove, which is 2 and has no constant in the class.
    return type >= kMouseDown && type <= kMouseDrag;
}

// Drawing and layout passes are shared by every control; using one is almost always a mistake, but
// the engine still honours it.
void Event::Use()
{
    // Read before the event is used, since using it changes the type to Used (12) and the warning
    // would then name the wrong one.
    const int32_t type = get_type();
    if (type == kRepaint || type == kLayout)
        Debug::LogWarning(
            FormatEvent("Event.Use() should not be called for events of type {0}", {BoxEventEnum<EventType>(type)}));
    s_EventUse(this);
}

int32_t Event::GetHashCode()
{
    // Events that are neither key nor mouse keep this 1, so without modifiers they all hash to 37.
    // The event type itself is not mixed in: pressing and releasing the same key give the same
    // hash, and Equals tells them apart.
    uint32_t hash = 1;
    if (get_isKey())
        hash = static_cast<uint32_t>(get_keyCode()) & 0xFFFFu;
    if (get_isMouse())
        hash = static_cast<uint32_t>(get_mousePosition().GetHashCode());
    // For key code 97 with Control (2), 97 * 37 is 3589, and or-ing in the 2 gives 3591. The
    // arithmetic is unsigned so that a large mouse hash wraps round without undefined behaviour.
    return static_cast<int32_t>((hash * 37u) | static_cast<uint32_t>(get_modifiers()));
}

bool Event::Equals(scriptrt::ManagedObject* other)
{
    if (other == nullptr)
        return false;
    if (other == this)
        return true;
    // An exact class match is what makes the cast below valid.
    if (scriptrt::ObjectGetClass(other) != scriptrt::ObjectGetClass(this))
        return false;
    auto* event = static_cast<Event*>(other);
    if (get_type() != event->get_type())
        return false;
    // The exclusive or leaves the bits that differ, and the mask then drops the ignored one.
    // Modifiers 0x22 and 0x02 differ by 0x20 and count as equal; 0x01 and 0x02 leave 0x03 and do
    // not.
    if (((get_modifiers() ^ event->get_modifiers()) & ~kIgnoredModifier) != 0)
        return false;
    if (get_isKey())
        return get_keyCode() == event->get_keyCode();
    if (get_isMouse())
        return get_mousePosition() == event->get_mousePosition();
    // Two separate events of another type, such as two repaints, are never equal. Only the
    // identity check above can match them.
    return false;
}

scriptrt::String* Event::ToString()
{
    const int32_t type = get_type();
    scriptrt::ManagedObject* typeText = BoxEventEnum<EventType>(type);
    if (get_isKey())
    {
        scriptrt::ManagedObject* modifiers = BoxEventEnum<EventModifiers>(get_modifiers());
        scriptrt::ManagedObject* keyCode = BoxEventEnum<KeyCode>(get_keyCode());
        const char16_t character = get_character();
        // A key event without a character prints a backslash and a zero in its place.
        if (character == 0)
            return FormatEvent("Event:{0}   Character:\\0   Modifiers:{1}   KeyCode:{2}",
                               {typeText, modifiers, keyCode});
        // The character is boxed as an integer, so the letter a shows as 97.
        return FormatEvent("Event:{0}   Character:{1}   Modifiers:{2}   KeyCode:{3}",
                           {typeText, BoxEventInt(character), modifiers, keyCode});
    }
    if (get_isMouse())
    {
        const Vector2 position = get_mousePosition();
        return FormatEvent("Event: {0}   Position: {1} Modifiers: {2}",
                           {typeText, scriptrt::ValueBox(Vector2::StaticClass(), &position),
                            BoxEventEnum<EventModifiers>(get_modifiers())});
    }
    // Only these two types have their command name printed.
    if (type == kValidateCommand || type == kExecuteCommand)
        return FormatEvent("Event: {0}  \"{1}\"", {typeText, get_commandName()});
    return FormatEvent("Event: {0}", {typeText});
}

SCRIPTRT_CLASS(Event, "VantoEngine.dll", "VantoEngine", "Event", scriptrt::ManagedObject)
{
    using Self = Event;
    c.Sealed();
    c.Finalizer();
    c.AddField("m_Ptr", &Self::m_Ptr, scriptrt::kFieldPrivate);
    c.AddStaticField("s_Current", &Self::s_Current, scriptrt::kFieldPrivate);
    c.AddStaticField("s_MasterEvent", &Self::s_MasterEvent, scriptrt::kFieldPrivate);
    // Both constructors share one managed name, and the cast picks the overload, as the bare
    // member name would be ambiguous.
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Construct)>(".ctor");
    c.AddMethod<static_cast<void (Self::*)(int32_t)>(&Self::Construct)>(".ctor");
    c.AddMethod<&Self::get_current>("get_current");
    c.AddMethod<&Self::Internal_MakeMasterEventCurrent>("Internal_MakeMasterEventCurrent");
    c.AddMethod<&Self::PopEvent>("PopEvent");
    c.AddMethod<&Self::get_mousePosition>("get_mousePosition");
    c.AddMethod<&Self::set_displayIndex>("set_displayIndex");
    c.AddMethod<&Self::get_type>("get_type");
    c.AddMethod<&Self::get_rawType>("get_rawType");
    c.AddMethod<&Self::GetTypeForControl>("GetTypeForControl");
    c.AddMethod<&Self::get_keyCode>("get_keyCode");
    c.AddMethod<&Self::get_modifiers>("get_modifiers");
    c.AddMethod<&Self::get_character>("get_character");
    c.AddMethod<&Self::get_commandName>("get_commandName");
    c.AddMethod<&Self::get_isKey>("get_isKey");
    c.AddMethod<&Self::get_isMouse>("get_isMouse");
    c.AddMethod<&Self::Use>("Use");
    c.AddMethod<&Self::GetHashCode>("GetHashCode");
    c.AddMethod<&Self::Equals>("Equals");
    c.AddMethod<&Self::ToString>("ToString");
}
} // namespace VantoEngine

// The numbers have to agree with the constants in Event, which the comparisons use. A change here
// alone would alter the printed names but not the behaviour.
SCRIPTRT_ENUM(VantoEngine::EventType, EventType, "VantoEngine.dll", "VantoEngine", "EventType")
{
    c.EnumValue("MouseDown", 0);
    c.EnumValue("MouseUp", 1);
    c.EnumValue("MouseMove", 2);
    c.EnumValue("MouseDrag", 3);
    c.EnumValue("KeyDown", 4);
    c.EnumValue("KeyUp", 5);
    c.EnumValue("Repaint", 7);
    c.EnumValue("Layout", 8);
    c.EnumValue("Ignore", 11);
    c.EnumValue("Used", 12);
    c.EnumValue("ValidateCommand", 13);
    c.EnumValue("ExecuteCommand", 14);
}
SCRIPTRT_ENUM(VantoEngine::EventModifiers, EventModifiers, "VantoEngine.dll", "VantoEngine", "EventModifiers")
{
    // Marks the values as combinable bits: 3 means Shift and Control together, not a member of its
    // own.
    c.Attribute(scriptrt::FlagsAttribute::StaticClass());
    c.EnumValue("None", 0);
    c.EnumValue("Shift", 1);
    c.EnumValue("Control", 2);
    c.EnumValue("Alt", 4);
    c.EnumValue("Command", 8);
}

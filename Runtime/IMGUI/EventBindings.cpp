// The natives of the scripting API's VantoEngine.Event: a pointer wrapper over a native input event, which
// the managed event owns from Init to Cleanup.

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/IMGUI/GUIBindingSupport.h"
#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
// Natives that read or change a record through its managed event get it here. Init and Cleanup do
// not, as the wrapper may have no record yet or no longer.
InputEvent& EventSelf(ScriptingObject* self)
{
    return *RequireNativeStructure<InputEvent>(self);
}

void Event_Init(ScriptingObject* self, int32_t display)
{
    // Checked before the allocation, so a null self creates no record that nobody owns.
    RaiseIfNull(self);
    SetScriptingWrapperPointer(self, VANTO_NEW(InputEvent, kMemGUI)(display));
}

void Event_Cleanup(ScriptingObject* self)
{
    // A null self or a wrapper without a record is accepted here and ends the call quietly.
    auto* event = self != nullptr ? static_cast<InputEvent*>(GetScriptingWrapperPointer(self)) : nullptr;
    if (event == nullptr)
        return;
    // Cleared first, so that a second Cleanup frees nothing.
    SetScriptingWrapperPointer(self, nullptr);
    // Internal_SetNativeEvent hands a record's address to a display's state, so the GUI is told to
    // forget it while it still exists. The label below must match the one in Init.
    ForgetGUIEvent(event);
    VantoDelete(event, kMemGUI);
}

int32_t Event_get_rawType(ScriptingObject* self)
{
    // The stored type as it is, without the display's filtering that get_type applies.
    return EventSelf(self).type;
}

int32_t Event_get_type(ScriptingObject* self)
{
    const InputEvent& event = EventSelf(self);
    // The event's own display filters it, not the display being processed. An index outside the
    // valid range raises here.
    return RequireGUIDisplayState(event.displayIndex).GetFilteredEventType(event);
}

int32_t Event_GetTypeForControl(ScriptingObject* self, int32_t controlID)
{
    const InputEvent& event = EventSelf(self);
    return RequireGUIDisplayState(event.displayIndex).GetTypeForControl(event, controlID);
}

void Event_Internal_GetMousePosition(ScriptingObject* self, Vector2f* position)
{
    *position = EventSelf(self).mousePosition;
}

int32_t Event_get_modifiers(ScriptingObject* self)
{
    return EventSelf(self).modifiers;
}

char16_t Event_get_character(ScriptingObject* self)
{
    // Scripts receive a single UTF-16 code unit.
    return char16_t(EventSelf(self).character);
}

ScriptingString* Event_get_commandName(ScriptingObject* self)
{
    const char* name = EventSelf(self).commandName;
    // A null name is replaced first, so the string is made from a real C string.
    return CreateScriptingStringFromCString(name != nullptr ? name : "");
}

int32_t Event_get_keyCode(ScriptingObject* self)
{
    return EventSelf(self).keyCode;
}

void Event_Internal_SetNativeEvent(void* address)
{
    // The address comes without a managed wrapper, so it is checked here, before displayIndex is
    // read through it.
    if (address == nullptr)
        RaiseNullException("GetRef");
    auto* event = static_cast<InputEvent*>(address);
    RequireGUIDisplayState(event->displayIndex).SetEvent(event);
}

void Event_set_displayIndex(ScriptingObject* self, int32_t display)
{
    // Stored without a range check; a bad index raises only when a native such as get_type looks
    // up the display's state.
    EventSelf(self).displayIndex = display;
}

void Event_Internal_Use(ScriptingObject* self)
{
    // Overwrites the stored type, so get_rawType reports kUsed from then on as well.
    EventSelf(self).type = InputEvent::kUsed;
}

bool Event_PopEvent(ScriptingObject* target)
{
    // The target is resolved before the queue is touched, so a bad target raises without taking an
    // event. Without a manager the answer is simply false.
    InputEvent& event = EventSelf(target);
    GUIEventManager* queue = GetGUIEventManager();
    return queue != nullptr && queue->PopFront(event);
}

// The casts drop the signatures, so the compiler cannot compare them with the script declarations:
// a changed parameter list must be changed on both sides.
const InternalCallEntry kEventCalls[] = {
    {"Init", reinterpret_cast<const void*>(&Event_Init)},
    {"Cleanup", reinterpret_cast<const void*>(&Event_Cleanup)},
    {"get_rawType", reinterpret_cast<const void*>(&Event_get_rawType)},
    {"get_type", reinterpret_cast<const void*>(&Event_get_type)},
    {"GetTypeForControl", reinterpret_cast<const void*>(&Event_GetTypeForControl)},
    {"Internal_GetMousePosition", reinterpret_cast<const void*>(&Event_Internal_GetMousePosition)},
    {"get_modifiers", reinterpret_cast<const void*>(&Event_get_modifiers)},
    {"get_character", reinterpret_cast<const void*>(&Event_get_character)},
    {"get_commandName", reinterpret_cast<const void*>(&Event_get_commandName)},
    {"get_keyCode", reinterpret_cast<const void*>(&Event_get_keyCode)},
    {"Internal_SetNativeEvent", reinterpret_cast<const void*>(&Event_Internal_SetNativeEvent)},
    {"set_displayIndex", reinterpret_cast<const void*>(&Event_set_displayIndex)},
    {"Internal_Use", reinterpret_cast<const void*>(&Event_Internal_Use)},
    {"PopEvent", reinterpret_cast<const void*>(&Event_PopEvent)},
};
// Defined below its table because objects of one source file are initialized in the order of their
// definitions.
const InternalCallRegistrar s_EventCalls("VantoEngine.Event", kEventCalls);
} // namespace

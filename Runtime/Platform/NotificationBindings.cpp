// The natives of the scripting API's VantoEngine.iOS.Device, LocalNotification, RemoteNotification and
// NotificationServices. A LocalNotification keeps a LocalNotificationWrapper in its pointer field, a
// RemoteNotification a RemoteNotificationRecord; without one the accessors answer empty values.
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Platform/DeviceInfo.h"
#include "Runtime/Platform/NotificationGlue.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingClasses.h"

namespace
{
// No text becomes a null script string, while empty text becomes an empty string object. The
// length is passed along, so the text isn't cut at an embedded zero.
ScriptingString* ScriptingStringNew(const std::optional<EngineString>& text)
{
    return text ? ScriptingStringNewLen(text->data(), text->size()) : nullptr;
}

// The argument's UTF-8 text, or nothing for a null string.
std::optional<EngineString> TextOf(ICallString text)
{
    if (text.IsNull())
        return std::nullopt;
    return text.ToUTF8();
}

// The pointer borrows from the optional and is valid only as long as it lives. The setters below
// pass a temporary, which lasts until the end of the full expression, so the text must be used or
// copied within that call.
const char* CStringOf(const std::optional<EngineString>& text)
{
    return text ? text->c_str() : nullptr;
}

// ---- Device -------------------------------------------------------------------------------------------

int32_t Device_get_generation()
{
    return GetDeviceGeneration();
}

ScriptingString* Device_GetAdvertisingIdentifier()
{
    return CreateScriptingStringFromCString(GetAdvertisingIdentifier());
}

bool Device_get_advertisingTrackingEnabled()
{
    return IsAdvertisingTrackingEnabled();
}

// Each entry pairs a method name with an untyped function address. The cast drops the signature,
// so the compiler can't notice when a native and its managed declaration disagree; change both
// together.
const InternalCallEntry kDeviceCalls[] = {
    {"get_generation", reinterpret_cast<const void*>(&Device_get_generation)},
    {"GetAdvertisingIdentifier", reinterpret_cast<const void*>(&Device_GetAdvertisingIdentifier)},
    {"get_advertisingTrackingEnabled", reinterpret_cast<const void*>(&Device_get_advertisingTrackingEnabled)},
};
// A static object, so the table is tied to its managed class name during static initialisation,
// with no explicit call.
const InternalCallRegistrar s_DeviceCalls("VantoEngine.iOS.Device", kDeviceCalls);

// ---- LocalNotification --------------------------------------------------------------------------------

LocalNotificationWrapper* WrapperOf(ScriptingObject* self)
{
    // Null for a null self, before InitWrapper and after Destroy. The field is an untyped pointer
    // and the cast isn't checked, so it must hold a LocalNotificationWrapper and nothing else.
    return self != nullptr ? static_cast<LocalNotificationWrapper*>(GetScriptingWrapperPointer(self)) : nullptr;
}

double GetFireDate(ScriptingObject* self)
{
    LocalNotificationWrapper* wrapper = WrapperOf(self);
    // The answer 0.0 can mean either no holder or a stored date of 0.
    return wrapper != nullptr ? GetNotificationFireDate(*wrapper) : 0.0;
}

// Without a holder the value is dropped silently; the other setters of this class do the same.
void SetFireDate(ScriptingObject* self, double seconds)
{
    if (LocalNotificationWrapper* wrapper = WrapperOf(self))
        SetNotificationFireDate(*wrapper, seconds);
}

// Null means either that there is no holder or that no time zone is set.
ScriptingString* get_timeZone(ScriptingObject* self)
{
    LocalNotificationWrapper* wrapper = WrapperOf(self);
    return wrapper != nullptr ? ScriptingStringNew(GetNotificationTimeZone(*wrapper)) : nullptr;
}

void set_timeZone(ScriptingObject* self, ICallString name)
{
    // A null name travels as a null pointer, not as empty text, and clears the time zone.
    if (LocalNotificationWrapper* wrapper = WrapperOf(self))
        SetNotificationTimeZone(*wrapper, CStringOf(TextOf(name)));
}

int32_t get_repeatInterval(ScriptingObject* self)
{
    LocalNotificationWrapper* wrapper = WrapperOf(self);
    return wrapper != nullptr ? static_cast<int32_t>(GetNotificationRepeatInterval(*wrapper)) : 0;
}

// The glue takes the interval as unsigned bits and the getter casts back, so a negative number
// survives the round trip: -1 is passed on as 4294967295 and reads as -1 again.
void set_repeatInterval(ScriptingObject* self, int32_t interval)
{
    if (LocalNotificationWrapper* wrapper = WrapperOf(self))
        SetNotificationRepeatInterval(*wrapper, static_cast<uint32_t>(interval));
}

int32_t get_repeatCalendar(ScriptingObject* self)
{
    // Unlike its neighbours, this hands the pointer on even when it is null; the glue supplies the
    // answer for that case.
    return GetNotificationRepeatCalendar(WrapperOf(self));
}

void set_repeatCalendar(ScriptingObject* self, int32_t number)
{
    // The glue checks the number: after a valid 6, setting 11 leaves 6 in place.
    if (LocalNotificationWrapper* wrapper = WrapperOf(self))
        SetNotificationRepeatCalendar(*wrapper, number);
}

// The text kind is a template argument, not a parameter, so each instantiation has the plain
// accessor signature and an address of its own for the table. A new text property needs an enum
// value and two table entries.
template <NotificationText Which> ScriptingString* GetText(ScriptingObject* self)
{
    LocalNotificationWrapper* wrapper = WrapperOf(self);
    return wrapper != nullptr ? ScriptingStringNew(GetNotificationText(*wrapper, Which)) : nullptr;
}

template <NotificationText Which> void SetText(ScriptingObject* self, ICallString text)
{
    if (LocalNotificationWrapper* wrapper = WrapperOf(self))
        SetNotificationText(*wrapper, Which, CStringOf(TextOf(text)));
}

bool get_hasAction(ScriptingObject* self)
{
    LocalNotificationWrapper* wrapper = WrapperOf(self);
    // The null test short-circuits, so no holder reads as false.
    return wrapper != nullptr && GetNotificationHasAction(*wrapper);
}

void set_hasAction(ScriptingObject* self, bool hasAction)
{
    if (LocalNotificationWrapper* wrapper = WrapperOf(self))
        SetNotificationHasAction(*wrapper, hasAction);
}

int32_t get_applicationIconBadgeNumber(ScriptingObject* self)
{
    LocalNotificationWrapper* wrapper = WrapperOf(self);
    return wrapper != nullptr ? GetNotificationBadgeNumber(*wrapper) : 0;
}

void set_applicationIconBadgeNumber(ScriptingObject* self, int32_t badge)
{
    if (LocalNotificationWrapper* wrapper = WrapperOf(self))
        SetNotificationBadgeNumber(*wrapper, badge);
}

// Takes no self because the managed property is static.
ScriptingString* get_defaultSoundName()
{
    return CreateScriptingStringFromCString(GetDefaultNotificationSoundName());
}

ScriptingObject* get_userInfo(ScriptingObject* self)
{
    LocalNotificationWrapper* wrapper = WrapperOf(self);
    return wrapper != nullptr ? GetNotificationUserInfo(*wrapper) : nullptr;
}

void set_userInfo(ScriptingObject* self, ScriptingObject* dictionary)
{
    // A null dictionary is passed through unchanged.
    if (LocalNotificationWrapper* wrapper = WrapperOf(self))
        SetNotificationUserInfo(*wrapper, dictionary);
}

// The order matters: the glue first lets go of what the wrapper holds, then the wrapper's memory
// is freed, then the field is cleared. With the field null, a second Destroy returns early and the
// accessors see no holder instead of a dangling pointer.
void LocalNotification_Destroy(ScriptingObject* self)
{
    LocalNotificationWrapper* wrapper = WrapperOf(self);
    if (wrapper == nullptr)
        return;
    DestroyLocalNotificationWrapper(*wrapper);
    // The label must match the one used at allocation, as in InitWrapper.
    VantoDelete(wrapper, kMemDefault);
    SetScriptingWrapperPointer(self, nullptr);
}

void InitWrapper(ScriptingObject* self)
{
    // Raised before anything is allocated, since a holder without an object to own it could not be
    // freed.
    RaiseIfNull(self);
    // A second call replaces the holder; the first one's notification is released, not leaked.
    LocalNotification_Destroy(self);
    auto* wrapper = VANTO_NEW(LocalNotificationWrapper, kMemDefault)();
    CreateLocalNotification(*wrapper);
    // The field is set last, once the notification exists, so the object doesn't point at a
    // half-built holder.
    SetScriptingWrapperPointer(self, wrapper);
}

// The four text properties share GetText and SetText, and the rest have functions of their own.
// The names are what the managed declarations are matched against, so a spelling change here
// breaks the binding.
const InternalCallEntry kLocalNotificationCalls[] = {
    {"GetFireDate", reinterpret_cast<const void*>(&GetFireDate)},
    {"SetFireDate", reinterpret_cast<const void*>(&SetFireDate)},
    {"get_timeZone", reinterpret_cast<const void*>(&get_timeZone)},
    {"set_timeZone", reinterpret_cast<const void*>(&set_timeZone)},
    {"get_repeatInterval", reinterpret_cast<const void*>(&get_repeatInterval)},
    {"set_repeatInterval", reinterpret_cast<const void*>(&set_repeatInterval)},
    {"get_repeatCalendar", reinterpret_cast<const void*>(&get_repeatCalendar)},
    {"set_repeatCalendar", reinterpret_cast<const void*>(&set_repeatCalendar)},
    {"get_alertBody", reinterpret_cast<const void*>(&GetText<NotificationText::AlertBody>)},
    {"set_alertBody", reinterpret_cast<const void*>(&SetText<NotificationText::AlertBody>)},
    {"get_alertAction", reinterpret_cast<const void*>(&GetText<NotificationText::AlertAction>)},
    {"set_alertAction", reinterpret_cast<const void*>(&SetText<NotificationText::AlertAction>)},
    {"get_hasAction", reinterpret_cast<const void*>(&get_hasAction)},
    {"set_hasAction", reinterpret_cast<const void*>(&set_hasAction)},
    {"get_alertLaunchImage", reinterpret_cast<const void*>(&GetText<NotificationText::LaunchImage>)},
    {"set_alertLaunchImage", reinterpret_cast<const void*>(&SetText<NotificationText::LaunchImage>)},
    {"get_applicationIconBadgeNumber", reinterpret_cast<const void*>(&get_applicationIconBadgeNumber)},
    {"set_applicationIconBadgeNumber", reinterpret_cast<const void*>(&set_applicationIconBadgeNumber)},
    {"get_soundName", reinterpret_cast<const void*>(&GetText<NotificationText::SoundName>)},
    {"set_soundName", reinterpret_cast<const void*>(&SetText<NotificationText::SoundName>)},
    {"get_defaultSoundName", reinterpret_cast<const void*>(&get_defaultSoundName)},
    {"get_userInfo", reinterpret_cast<const void*>(&get_userInfo)},
    {"set_userInfo", reinterpret_cast<const void*>(&set_userInfo)},
    {"Destroy", reinterpret_cast<const void*>(&LocalNotification_Destroy)},
    {"InitWrapper", reinterpret_cast<const void*>(&InitWrapper)},
};
const InternalCallRegistrar s_LocalNotificationCalls("VantoEngine.iOS.LocalNotification", kLocalNotificationCalls);

// ---- RemoteNotification ---------------------------------------------------------------------------------

RemoteNotificationRecord* RecordOf(ScriptingObject* self)
{
    // Reads the same kind of pointer field as WrapperOf but casts it to the record type. The two
    // classes must not exchange pointers, because neither cast is checked.
    return self != nullptr ? static_cast<RemoteNotificationRecord*>(GetScriptingWrapperPointer(self)) : nullptr;
}

ScriptingString* Remote_get_alertBody(ScriptingObject* self)
{
    RemoteNotificationRecord* record = RecordOf(self);
    // Without a record this gives an empty string, where a LocalNotification without a holder
    // gives null.
    return ScriptingStringNew(record != nullptr ? record->alertBody : EngineString());
}

bool Remote_get_hasAction(ScriptingObject* self)
{
    RemoteNotificationRecord* record = RecordOf(self);
    // The record keeps the flag as a number, and anything other than 0 counts as true.
    return record != nullptr && record->hasAction != 0;
}

int32_t Remote_get_applicationIconBadgeNumber(ScriptingObject* self)
{
    RemoteNotificationRecord* record = RecordOf(self);
    return record != nullptr ? record->badgeNumber : 0;
}

ScriptingString* Remote_get_soundName(ScriptingObject* self)
{
    RemoteNotificationRecord* record = RecordOf(self);
    // The same rule as for the alert body: no record reads as empty text, not null.
    return ScriptingStringNew(record != nullptr ? record->soundName : EngineString());
}

ScriptingObject* Remote_get_userInfo(ScriptingObject* self)
{
    RemoteNotificationRecord* record = RecordOf(self);
    return record != nullptr ? GetRemoteUserInfo(*record) : nullptr;
}

// The record needs no separate release step, unlike the local wrapper. Clearing the field makes a
// repeated call do nothing.
void Remote_Destroy(ScriptingObject* self)
{
    RemoteNotificationRecord* record = RecordOf(self);
    if (record == nullptr)
        return;
    VantoDelete(record, kMemDefault);
    SetScriptingWrapperPointer(self, nullptr);
}

const InternalCallEntry kRemoteNotificationCalls[] = {
    {"get_alertBody", reinterpret_cast<const void*>(&Remote_get_alertBody)},
    {"get_hasAction", reinterpret_cast<const void*>(&Remote_get_hasAction)},
    {"get_applicationIconBadgeNumber", reinterpret_cast<const void*>(&Remote_get_applicationIconBadgeNumber)},
    {"get_soundName", reinterpret_cast<const void*>(&Remote_get_soundName)},
    {"get_userInfo", reinterpret_cast<const void*>(&Remote_get_userInfo)},
    {"Destroy", reinterpret_cast<const void*>(&Remote_Destroy)},
};
const InternalCallRegistrar s_RemoteNotificationCalls("VantoEngine.iOS.RemoteNotification", kRemoteNotificationCalls);

// ---- NotificationServices ----------------------------------------------------------------------------------

int32_t get_localNotificationCount()
{
    return GetLocalNotificationCount();
}

ScriptingObject* GetLocalNotification(int32_t index)
{
    // Valid indices run from 0 to count - 1. With two notifications, -1 and 2 raise while 0 and 1
    // pass; with none, even 0 raises.
    if (index < 0 || index >= GetLocalNotificationCount())
        RaiseVantoException("Index out of bounds.");
    ScriptingClass* klass = FindScriptingClass("VantoEngine.dll", "VantoEngine.iOS", "LocalNotification");
    ScriptingObject* object = klass != nullptr ? CreateScriptingObject(klass) : nullptr;
    // Null is returned when the class isn't found or the object can't be created. No wrapper has
    // been requested yet, so nothing leaks.
    if (object == nullptr)
        return nullptr;
    // The holder is attached directly, without InitWrapper. It is a copy independent of the
    // received list and belongs to the new object, so Destroy on that object frees it.
    SetScriptingWrapperPointer(object, GetLocalNotificationAt(index));
    return object;
}

const InternalCallEntry kNotificationServicesCalls[] = {
    {"get_localNotificationCount", reinterpret_cast<const void*>(&get_localNotificationCount)},
    {"GetLocalNotification", reinterpret_cast<const void*>(&GetLocalNotification)},
};
const InternalCallRegistrar s_NotificationServicesCalls("VantoEngine.iOS.NotificationServices",
                                                        kNotificationServicesCalls);
} // namespace

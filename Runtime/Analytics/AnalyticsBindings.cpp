// The natives of the scripting API's analytics classes (VantoEngine.Analytics.CustomEventData and
// VantoAnalyticsHandler) and of VRSettings.enabled. A CustomEventData owns one UserCustomEvent
// through its pointer field; a handler holds one counted reference to the analytics service of
// manager 21, or nothing when the global managers hold no analytics manager.
#include "Runtime/Analytics/UserCustomEvent.h"
#include "Runtime/Analytics/VantoAnalytics.h"
#include "Runtime/Analytics/VantoAnalyticsManager.h"
#include "Runtime/Core/Interfaces/IVRDevice.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Scripting/NativeBindings.h"

namespace
{
using VantoEngine::Analytics::ResultNoService;
using VantoEngine::Analytics::UserCustomEvent;
using VantoEngine::Analytics::VantoAnalytics;

// The view copies nothing and is valid only as long as the text it was made from. Callers build it
// inside the same full expression that uses it, so even a temporary from ToUTF8() lives until the
// call returns; storing the view in a variable first would break that.
std::string_view View(const EngineString& text)
{
    return std::string_view(text.data(), text.size());
}

// A null object and an object whose pointer field is empty both come back as null, so callers need
// just one test.
UserCustomEvent* EventOf(ScriptingObject* self)
{
    return self != nullptr ? static_cast<UserCustomEvent*>(GetScriptingWrapperPointer(self)) : nullptr;
}

// For the natives that add a parameter, which check the record before they convert the key. The
// dereference after the check relies on RaiseNullException not returning.
UserCustomEvent& RequireEvent(ScriptingObject* self)
{
    UserCustomEvent* event = EventOf(self);
    if (event == nullptr)
        RaiseNullException("UserCustomEvent has already been destroyed");
    return *event;
}

void CustomEventData_InternalCreate(ScriptingObject* self, ICallString name)
{
    RaiseIfNull(self);
    auto* event =
        new (NewWithLabel(sizeof(UserCustomEvent), kMemDefault, 16, "", __LINE__)) UserCustomEvent(View(name.ToUTF8()));
    // A second create replaces the record; the first one is freed rather than left behind.
    VantoDelete(EventOf(self), kMemDefault);
    // The field is set last, after the new record has been built from the name and the old one has
    // been freed through the field's former value.
    SetScriptingWrapperPointer(self, event);
}

void CustomEventData_InternalDestroy(ScriptingObject* self)
{
    UserCustomEvent* event = EventOf(self);
    if (event == nullptr)
        return;
    VantoDelete(event, kMemDefault);
    // Clearing the field makes a second destroy do nothing and a later Add raise, where a stale
    // pointer would lead both to freed memory.
    SetScriptingWrapperPointer(self, nullptr);
}

bool AddString(ScriptingObject* self, ICallString key, ICallString value)
{
    UserCustomEvent& event = RequireEvent(self);
    return event.AddString(View(key.ToUTF8()), View(value.ToUTF8()));
}

bool AddBool(ScriptingObject* self, ICallString key, bool value)
{
    UserCustomEvent& event = RequireEvent(self);
    return event.AddBool(View(key.ToUTF8()), value);
}

// Char, Byte, SByte, Int16, UInt16 and Int32 all travel as 32-bit signed values.
template <class T> bool AddAsInt32(ScriptingObject* self, ICallString key, T value)
{
    UserCustomEvent& event = RequireEvent(self);
    // The cast keeps the value for each of these types: a char16_t of 0xFFFF becomes 65535 and an
    // int8_t of -1 stays -1.
    return event.AddInt32(View(key.ToUTF8()), static_cast<int32_t>(value));
}

// Kept apart from AddAsInt32 because values above 2147483647 do not fit a signed 32-bit integer.
bool AddUInt32(ScriptingObject* self, ICallString key, uint32_t value)
{
    UserCustomEvent& event = RequireEvent(self);
    return event.AddUInt32(View(key.ToUTF8()), value);
}

bool AddInt64(ScriptingObject* self, ICallString key, int64_t value)
{
    UserCustomEvent& event = RequireEvent(self);
    return event.AddInt64(View(key.ToUTF8()), value);
}

// Values from 2^63 upwards turn negative here: 18446744073709551615 is stored as -1 with the kind
// Int64, and can then no longer be told from a real -1.
bool AddUInt64(ScriptingObject* self, ICallString key, uint64_t value)
{
    UserCustomEvent& event = RequireEvent(self);
    return event.AddInt64(View(key.ToUTF8()), static_cast<int64_t>(value)); // the same 64 bits
}

bool AddDouble(ScriptingObject* self, ICallString key, double value)
{
    UserCustomEvent& event = RequireEvent(self);
    return event.AddDouble(View(key.ToUTF8()), value);
}

// The casts erase the signatures, so the compiler cannot notice when a native and its managed
// declaration drift apart. A change to parameters or return type has to be made on both sides.
const InternalCallEntry kCustomEventDataCalls[] = {
    {"InternalCreate", reinterpret_cast<const void*>(&CustomEventData_InternalCreate)},
    {"InternalDestroy", reinterpret_cast<const void*>(&CustomEventData_InternalDestroy)},
    {"AddString", reinterpret_cast<const void*>(&AddString)},
    {"AddBool", reinterpret_cast<const void*>(&AddBool)},
    {"AddChar", reinterpret_cast<const void*>(&AddAsInt32<char16_t>)},
    {"AddByte", reinterpret_cast<const void*>(&AddAsInt32<uint8_t>)},
    {"AddSByte", reinterpret_cast<const void*>(&AddAsInt32<int8_t>)},
    {"AddInt16", reinterpret_cast<const void*>(&AddAsInt32<int16_t>)},
    {"AddUInt16", reinterpret_cast<const void*>(&AddAsInt32<uint16_t>)},
    {"AddInt32", reinterpret_cast<const void*>(&AddAsInt32<int32_t>)},
    {"AddUInt32", reinterpret_cast<const void*>(&AddUInt32)},
    {"AddInt64", reinterpret_cast<const void*>(&AddInt64)},
    {"AddUInt64", reinterpret_cast<const void*>(&AddUInt64)},
    {"AddDouble", reinterpret_cast<const void*>(&AddDouble)},
};
// Objects in one translation unit are initialized in the order of their definitions, so the table
// must stay above the registrar that receives it.
const InternalCallRegistrar s_CustomEventDataCalls("VantoEngine.Analytics.CustomEventData", kCustomEventDataCalls);

// ---- VantoAnalyticsHandler ------------------------------------------------------------------------------

VantoAnalytics* ServiceOf(ScriptingObject* self)
{
    // The cast checks nothing at run time: only handler objects may come here, just as only
    // CustomEventData objects may go to EventOf.
    return self != nullptr ? static_cast<VantoAnalytics*>(GetScriptingWrapperPointer(self)) : nullptr;
}

// Without a manager the field is left as it was and nothing is raised, so a new handler stays
// without a service and its later sends return ResultNoService.
void Handler_InternalCreate(ScriptingObject* self)
{
    RaiseIfNull(self);
    VantoAnalyticsManager* manager = GetVantoAnalyticsManagerPtr();
    if (manager == nullptr)
        return;
    VantoAnalytics& service = manager->GetAnalytics();
    // Taken before the previous reference is released. When both are the same service its count
    // goes from 2 to 3 and back to 2, and can never reach zero in between.
    service.Retain();
    // A second create gives back the reference the first one took.
    if (VantoAnalytics* previous = ServiceOf(self))
        previous->Release();
    SetScriptingWrapperPointer(self, &service);
}

void Handler_InternalDestroy(ScriptingObject* self)
{
    VantoAnalytics* service = ServiceOf(self);
    if (service == nullptr)
        return;
    // The field is emptied before Release, since giving back the last reference may end the
    // service and the handler must not still point to it.
    SetScriptingWrapperPointer(self, nullptr);
    service->Release();
}

int32_t Handler_InternalTransaction(ScriptingObject* self, ICallString productId, double amount, ICallString currency,
                                    ICallString receiptData, ICallString signature, bool usesPurchasingService)
{
    // Both checks come first, whether or not the handler has a service object.
    if (productId.IsNull())
        RaiseNullException("productId is null");
    if (currency.IsNull())
        RaiseNullException("currency is null");
    // A null receipt or signature is allowed and raises nothing. Note the changed order below: the
    // amount comes second from the script but goes last to the service.
    VantoAnalytics* service = ServiceOf(self);
    if (service == nullptr)
        return ResultNoService;
    return service->Transaction(View(productId.ToUTF8()), View(currency.ToUTF8()), View(receiptData.ToUTF8()),
                                View(signature.ToUTF8()), usesPurchasingService, amount);
}

// A null name raises even on a handler that has no service, because the argument is checked first.
int32_t Handler_SendCustomEventName(ScriptingObject* self, ICallString name)
{
    if (name.IsNull())
        RaiseNullException("customEventName is null");
    VantoAnalytics* service = ServiceOf(self);
    if (service == nullptr)
        return ResultNoService;
    return service->SendCustomEventName(View(name.ToUTF8()));
}

// A null eventData and an event that was already destroyed raise the same message, as EventOf
// returns null for both. The record is only lent to the service; eventData still owns it and has
// to destroy it.
int32_t Handler_SendCustomEvent(ScriptingObject* self, ScriptingObject* eventData)
{
    const UserCustomEvent* event = EventOf(eventData);
    if (event == nullptr)
        RaiseNullException("UserCustomEvent is null");
    VantoAnalytics* service = ServiceOf(self);
    if (service == nullptr)
        return ResultNoService;
    return service->SendCustomEvent(*event);
}

const InternalCallEntry kHandlerCalls[] = {
    {"InternalCreate", reinterpret_cast<const void*>(&Handler_InternalCreate)},
    {"InternalDestroy", reinterpret_cast<const void*>(&Handler_InternalDestroy)},
    {"InternalTransaction", reinterpret_cast<const void*>(&Handler_InternalTransaction)},
    {"SendCustomEventName", reinterpret_cast<const void*>(&Handler_SendCustomEventName)},
    {"SendCustomEvent", reinterpret_cast<const void*>(&Handler_SendCustomEvent)},
};
const InternalCallRegistrar s_HandlerCalls("VantoEngine.Analytics.VantoAnalyticsHandler", kHandlerCalls);

// ---- VRSettings -----------------------------------------------------------------------------------------

bool VRSettings_get_enabled()
{
    // Having no device is an ordinary state that reads as false, not an error.
    const IVRDevice* device = GetIVRDevice();
    return device != nullptr && device->GetEnabled();
}

// The property is static, so its native takes no self parameter.
const InternalCallEntry kVRSettingsCalls[] = {
    {"get_enabled", reinterpret_cast<const void*>(&VRSettings_get_enabled)},
};
const InternalCallRegistrar s_VRSettingsCalls("VantoEngine.VR.VRSettings", kVRSettingsCalls);
} // namespace

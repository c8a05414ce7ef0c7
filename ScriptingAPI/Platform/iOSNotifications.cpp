/*
 * Carries the script-visible iOS device and notification classes over to the native platform
 * layer. Static InternalCall objects, each bound to a textual method signature, do the crossing,
 * and most methods pass their arguments straight through them. The exceptions are the fire date,
 * converted between date ticks and seconds, the advertising identifier, whose property also
 * notifies the application, and the array of local notifications, built one element at a time. The
 * registration blocks at the end publish the classes to the script runtime; the one for
 * LocalNotification also stores the reference ticks that both date conversions share, so these
 * force that set-up before reading them.
 */
#include "ScriptingAPI/Platform/iOSNotifications.h"

#include <cmath>

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Logging/Application.h"
#include "Shims/ScriptRuntime/Decimal.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine::iOS
{
namespace
{
using scriptrt::String;

// The text gives the managed class, method and parameter types, while the template argument gives
// the C++ signature. The compiler can't compare the two, so they have to be changed together.
const Binding::InternalCall<DeviceGeneration()> s_DeviceGetGeneration("VantoEngine.iOS.Device::get_generation()");
const Binding::InternalCall<String*()>
    s_DeviceGetAdvertisingIdentifier("VantoEngine.iOS.Device::GetAdvertisingIdentifier()");
const Binding::InternalCall<bool()>
    s_DeviceGetAdvertisingTrackingEnabled("VantoEngine.iOS.Device::get_advertisingTrackingEnabled()");

// Adjacent string literals are joined, so VANTO_LOCAL_NOTIFICATION("Destroy()") becomes
// "VantoEngine.iOS.LocalNotification::Destroy()". The receiver is the first C++ argument of an
// instance call but doesn't appear in the parameter list of the text.
#define VANTO_LOCAL_NOTIFICATION(member) "VantoEngine.iOS.LocalNotification::" member
const Binding::InternalCall<void(LocalNotification*)> s_LocalInitWrapper(VANTO_LOCAL_NOTIFICATION("InitWrapper()"));
const Binding::InternalCall<void(LocalNotification*)> s_LocalDestroy(VANTO_LOCAL_NOTIFICATION("Destroy()"));
// The date crosses as a double of seconds. The capitalised GetFireDate and SetFireDate are these
// raw calls; the get_fireDate and set_fireDate properties wrap them with the conversion.
const Binding::InternalCall<double(LocalNotification*)> s_LocalGetFireDate(VANTO_LOCAL_NOTIFICATION("GetFireDate()"));
const Binding::InternalCall<void(LocalNotification*, double)>
    s_LocalSetFireDate(VANTO_LOCAL_NOTIFICATION("SetFireDate(System.Double)"));
const Binding::InternalCall<String*(LocalNotification*)> s_LocalGetTimeZone(VANTO_LOCAL_NOTIFICATION("get_timeZone()"));
const Binding::InternalCall<void(LocalNotification*, String*)>
    s_LocalSetTimeZone(VANTO_LOCAL_NOTIFICATION("set_timeZone(System.String)"));
const Binding::InternalCall<CalendarUnit(LocalNotification*)>
    s_LocalGetRepeatInterval(VANTO_LOCAL_NOTIFICATION("get_repeatInterval()"));
// The enum is passed by value as its 32-bit integer, and the text spells out its full managed
// name.
const Binding::InternalCall<void(LocalNotification*, CalendarUnit)>
    s_LocalSetRepeatInterval(VANTO_LOCAL_NOTIFICATION("set_repeatInterval(VantoEngine.iOS.CalendarUnit)"));
const Binding::InternalCall<CalendarIdentifier(LocalNotification*)>
    s_LocalGetRepeatCalendar(VANTO_LOCAL_NOTIFICATION("get_repeatCalendar()"));
const Binding::InternalCall<void(LocalNotification*, CalendarIdentifier)>
    s_LocalSetRepeatCalendar(VANTO_LOCAL_NOTIFICATION("set_repeatCalendar(VantoEngine.iOS.CalendarIdentifier)"));
const Binding::InternalCall<String*(LocalNotification*)>
    s_LocalGetAlertBody(VANTO_LOCAL_NOTIFICATION("get_alertBody()"));
const Binding::InternalCall<void(LocalNotification*, String*)>
    s_LocalSetAlertBody(VANTO_LOCAL_NOTIFICATION("set_alertBody(System.String)"));
const Binding::InternalCall<String*(LocalNotification*)>
    s_LocalGetAlertAction(VANTO_LOCAL_NOTIFICATION("get_alertAction()"));
const Binding::InternalCall<void(LocalNotification*, String*)>
    s_LocalSetAlertAction(VANTO_LOCAL_NOTIFICATION("set_alertAction(System.String)"));
const Binding::InternalCall<bool(LocalNotification*)> s_LocalGetHasAction(VANTO_LOCAL_NOTIFICATION("get_hasAction()"));
const Binding::InternalCall<void(LocalNotification*, bool)>
    s_LocalSetHasAction(VANTO_LOCAL_NOTIFICATION("set_hasAction(System.Boolean)"));
const Binding::InternalCall<String*(LocalNotification*)>
    s_LocalGetAlertLaunchImage(VANTO_LOCAL_NOTIFICATION("get_alertLaunchImage()"));
const Binding::InternalCall<void(LocalNotification*, String*)>
    s_LocalSetAlertLaunchImage(VANTO_LOCAL_NOTIFICATION("set_alertLaunchImage(System.String)"));
const Binding::InternalCall<int32_t(LocalNotification*)>
    s_LocalGetBadgeNumber(VANTO_LOCAL_NOTIFICATION("get_applicationIconBadgeNumber()"));
const Binding::InternalCall<void(LocalNotification*, int32_t)>
    s_LocalSetBadgeNumber(VANTO_LOCAL_NOTIFICATION("set_applicationIconBadgeNumber(System.Int32)"));
const Binding::InternalCall<String*(LocalNotification*)>
    s_LocalGetSoundName(VANTO_LOCAL_NOTIFICATION("get_soundName()"));
const Binding::InternalCall<void(LocalNotification*, String*)>
    s_LocalSetSoundName(VANTO_LOCAL_NOTIFICATION("set_soundName(System.String)"));
// Takes no receiver, since the default sound name belongs to no single notification.
const Binding::InternalCall<String*()> s_LocalGetDefaultSoundName(VANTO_LOCAL_NOTIFICATION("get_defaultSoundName()"));
// C++ handles the user info as a plain ManagedObject*, although the setter's text names
// IDictionary.
const Binding::InternalCall<scriptrt::ManagedObject*(LocalNotification*)>
    s_LocalGetUserInfo(VANTO_LOCAL_NOTIFICATION("get_userInfo()"));
const Binding::InternalCall<void(LocalNotification*, scriptrt::ManagedObject*)>
    s_LocalSetUserInfo(VANTO_LOCAL_NOTIFICATION("set_userInfo(System.Collections.IDictionary)"));
#undef VANTO_LOCAL_NOTIFICATION

// A received remote notification is only read and destroyed from here: there is no setter and no
// InitWrapper call.
#define VANTO_REMOTE_NOTIFICATION(member) "VantoEngine.iOS.RemoteNotification::" member
const Binding::InternalCall<String*(RemoteNotification*)>
    s_RemoteGetAlertBody(VANTO_REMOTE_NOTIFICATION("get_alertBody()"));
const Binding::InternalCall<bool(RemoteNotification*)>
    s_RemoteGetHasAction(VANTO_REMOTE_NOTIFICATION("get_hasAction()"));
const Binding::InternalCall<int32_t(RemoteNotification*)>
    s_RemoteGetBadgeNumber(VANTO_REMOTE_NOTIFICATION("get_applicationIconBadgeNumber()"));
const Binding::InternalCall<String*(RemoteNotification*)>
    s_RemoteGetSoundName(VANTO_REMOTE_NOTIFICATION("get_soundName()"));
const Binding::InternalCall<scriptrt::ManagedObject*(RemoteNotification*)>
    s_RemoteGetUserInfo(VANTO_REMOTE_NOTIFICATION("get_userInfo()"));
const Binding::InternalCall<void(RemoteNotification*)> s_RemoteDestroy(VANTO_REMOTE_NOTIFICATION("Destroy()"));
#undef VANTO_REMOTE_NOTIFICATION

// The count and the elements come from separate calls, which get_localNotifications combines.
const Binding::InternalCall<int32_t()>
    s_ServicesGetLocalNotificationCount("VantoEngine.iOS.NotificationServices::get_localNotificationCount()");
const Binding::InternalCall<LocalNotification*(int32_t)>
    s_ServicesGetLocalNotification("VantoEngine.iOS.NotificationServices::GetLocalNotification(System.Int32)");

// One tick is 100 nanoseconds. The constant is a double so that fractions of a second survive the
// multiplication and division.
constexpr double kTicksPerSecond = 10000000.0;
constexpr int64_t kMaxDateTicks = 3155378975999999999; // 9999-12-31 23:59:59.9999999

// Shared by both notification classes. The clean-up comes in as a callable, since each class has
// its own native Destroy call, and it runs before the root finaliser.
template <class Destroy> void FinalizeThenBase(scriptrt::ManagedObject* self, Destroy destroy)
{
    // The root finaliser runs also when the native clean-up raises, which then goes on.
    try
    {
        destroy();
    }
    catch (...)
    {
        // The qualified name switches off virtual dispatch. A plain self->Finalize() would land in
        // the derived override again and recurse without end.
        self->ManagedObject::Finalize();
        // Rethrows the original exception, which is reached only if the root finaliser above
        // didn't raise one itself.
        throw;
    }
    self->ManagedObject::Finalize();
}
} // namespace

// Zero only until the class set-up at the bottom stores the real value, which is 730485 days from
// 0001-01-01 to 2001-01-01 times 864000000000 ticks a day, or 631139040000000000. Read too early,
// it would place fire dates around the year 1.
int64_t LocalNotification::m_NSReferenceDateTicks = 0;

// Scales seconds to ticks and adds them to the reference. For 86400 seconds the offset is
// 864000000000, giving 631139904000000000 ticks, which is 2001-01-02 00:00:00. Negative seconds
// give dates before 2001.
scriptrt::DateTime FireDateFromSeconds(double seconds)
{
    LocalNotification::StaticClass(); // its set-up stores the reference ticks
    // A double holds whole numbers exactly up to 2^53, so beyond roughly 28 years from the
    // reference the last ticks may be rounded. The test below is written as a negated "less than"
    // because every comparison with NaN is false; turned round to "greater or equal", it would let
    // NaN reach the cast.
    const double scaled = seconds * kTicksPerSecond;
    // Out of the 64-bit range (or NaN) is out of the date range too; a cast would be undefined.
    if (!(std::fabs(scaled) < 0x1p63))
        scriptrt::RaiseCoreException("ArgumentOutOfRangeException",
                                     "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    // 0.00000019 seconds scale to 1.9 and become 1 tick; the same amount below zero becomes -1,
    // not -2.
    const int64_t offset = static_cast<int64_t>(scaled); // truncates toward zero
    const int64_t reference = LocalNotification::m_NSReferenceDateTicks;
    // Compares the offset with the room left on either side instead of adding first, because the
    // sum could overflow a signed 64-bit integer. Accepted offsets run from -631139040000000000,
    // which lands on tick 0, to 2524239935999999999, which lands on the last tick of 9999.
    if (offset > kMaxDateTicks - reference || offset < -reference)
        scriptrt::RaiseCoreException("ArgumentOutOfRangeException",
                                     "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    // The ticks are UTC clock time, yet the date isn't marked as UTC. A caller that hands it back
    // to set_fireDate therefore gives DateTimeToUniversal a date without a kind.
    return scriptrt::DateTime::Make(reference + offset, scriptrt::DateTimeKind::Unspecified);
}

// The inverse of FireDateFromSeconds: 2001-01-02 00:00:00 UTC gives 86400.0, and a date before
// 2001 gives a negative number.
double FireDateToSeconds(scriptrt::DateTime value)
{
    // Needed here as well, because this free function may be the first code to use the class.
    LocalNotification::StaticClass();
    const scriptrt::DateTime universal = scriptrt::DateTimeToUniversal(value);
    // Subtracts in 64-bit integers and converts only the difference, which loses less than
    // converting two large tick counts to double first.
    return static_cast<double>(universal.Ticks() - LocalNotification::m_NSReferenceDateTicks) / kTicksPerSecond;
}

// ---- Device ---------------------------------------------------------------------------------------------

DeviceGeneration Device::get_generation()
{
    return s_DeviceGetGeneration();
}

bool Device::get_advertisingTrackingEnabled()
{
    return s_DeviceGetAdvertisingTrackingEnabled();
}

// The raw read, without notifying anyone; the property below builds on it.
String* Device::GetAdvertisingIdentifier()
{
    return s_DeviceGetAdvertisingIdentifier();
}

// Reads the identifier, then the tracking flag, and reports both to Application before returning.
// The callback thus runs inside the getter, and an exception leaving it would deprive the caller
// of the identifier.
String* Device::get_advertisingIdentifier()
{
    String* identifier = GetAdvertisingIdentifier();
    const bool tracking = get_advertisingTrackingEnabled();
    Application::InvokeAdvertisingIdentifierCallback(identifier, tracking);
    return identifier;
}

// ---- LocalNotification ------------------------------------------------------------------------------------

LocalNotification* LocalNotification::New()
{
    // Allocation alone gives an object with no native record behind it.
    auto* made = static_cast<LocalNotification*>(scriptrt::ObjectNew(StaticClass()));
    if (made == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a notification.");
    // Must come before the object is handed out, since the accessors rely on the record that this
    // step requests.
    made->Construct();
    return made;
}

void LocalNotification::Construct()
{
    // Passes the object itself and gets nothing back: no code here assigns notificationWrapper,
    // which is left to the native side.
    s_LocalInitWrapper(this);
}

void LocalNotification::Finalize()
{
    FinalizeThenBase(this, [this] { s_LocalDestroy(this); });
}

scriptrt::DateTime LocalNotification::get_fireDate()
{
    // Raises ArgumentOutOfRangeException if the native seconds fall outside the runtime's dates.
    return FireDateFromSeconds(s_LocalGetFireDate(this));
}
void LocalNotification::set_fireDate(scriptrt::DateTime value)
{
    s_LocalSetFireDate(this, FireDateToSeconds(value));
}
// From here to set_userInfo, the accessors forward directly to their native calls. Nothing is
// cached or checked on this side, so each read fetches the native value afresh and each write
// passes on whatever it is given, null included.
String* LocalNotification::get_timeZone()
{
    return s_LocalGetTimeZone(this);
}
void LocalNotification::set_timeZone(String* value)
{
    s_LocalSetTimeZone(this, value);
}
CalendarUnit LocalNotification::get_repeatInterval()
{
    return s_LocalGetRepeatInterval(this);
}
void LocalNotification::set_repeatInterval(CalendarUnit value)
{
    s_LocalSetRepeatInterval(this, value);
}
CalendarIdentifier LocalNotification::get_repeatCalendar()
{
    return s_LocalGetRepeatCalendar(this);
}
void LocalNotification::set_repeatCalendar(CalendarIdentifier value)
{
    s_LocalSetRepeatCalendar(this, value);
}
String* LocalNotification::get_alertBody()
{
    return s_LocalGetAlertBody(this);
}
void LocalNotification::set_alertBody(String* value)
{
    s_LocalSetAlertBody(this, value);
}
String* LocalNotification::get_alertAction()
{
    return s_LocalGetAlertAction(this);
}
void LocalNotification::set_alertAction(String* value)
{
    s_LocalSetAlertAction(this, value);
}
bool LocalNotification::get_hasAction()
{
    return s_LocalGetHasAction(this);
}
void LocalNotification::set_hasAction(bool value)
{
    s_LocalSetHasAction(this, value);
}
String* LocalNotification::get_alertLaunchImage()
{
    return s_LocalGetAlertLaunchImage(this);
}
void LocalNotification::set_alertLaunchImage(String* value)
{
    s_LocalSetAlertLaunchImage(this, value);
}
int32_t LocalNotification::get_applicationIconBadgeNumber()
{
    return s_LocalGetBadgeNumber(this);
}
void LocalNotification::set_applicationIconBadgeNumber(int32_t value)
{
    s_LocalSetBadgeNumber(this, value);
}
String* LocalNotification::get_soundName()
{
    return s_LocalGetSoundName(this);
}
void LocalNotification::set_soundName(String* value)
{
    s_LocalSetSoundName(this, value);
}
String* LocalNotification::get_defaultSoundName()
{
    return s_LocalGetDefaultSoundName();
}
scriptrt::ManagedObject* LocalNotification::get_userInfo()
{
    return s_LocalGetUserInfo(this);
}
void LocalNotification::set_userInfo(scriptrt::ManagedObject* value)
{
    s_LocalSetUserInfo(this, value);
}

// ---- RemoteNotification -------------------------------------------------------------------------------------

void RemoteNotification::Finalize()
{
    // The same order as for local notifications: native Destroy first, then the root finaliser,
    // even when Destroy raises.
    FinalizeThenBase(this, [this] { s_RemoteDestroy(this); });
}
String* RemoteNotification::get_alertBody()
{
    return s_RemoteGetAlertBody(this);
}
bool RemoteNotification::get_hasAction()
{
    return s_RemoteGetHasAction(this);
}
int32_t RemoteNotification::get_applicationIconBadgeNumber()
{
    return s_RemoteGetBadgeNumber(this);
}
String* RemoteNotification::get_soundName()
{
    return s_RemoteGetSoundName(this);
}
scriptrt::ManagedObject* RemoteNotification::get_userInfo()
{
    return s_RemoteGetUserInfo(this);
}

// ---- NotificationServices ------------------------------------------------------------------------------------

int32_t NotificationServices::get_localNotificationCount()
{
    return s_ServicesGetLocalNotificationCount();
}

// The index goes through without a range check, and the result may be null, which
// get_localNotifications allows for.
LocalNotification* NotificationServices::GetLocalNotification(int32_t index)
{
    return s_ServicesGetLocalNotification(index);
}

// Builds a separate array on each call, sized by a count that is read once: with a count of 3 it
// asks for indexes 0, 1 and 2. The array doesn't follow notifications that come or go afterwards.
scriptrt::TypedArray<LocalNotification*>* NotificationServices::get_localNotifications()
{
    const int32_t count = get_localNotificationCount();
    // Must precede the cast: -1 as a 64-bit size_t would be 18446744073709551615. A count of zero
    // passes and skips the loop.
    if (count < 0)
        scriptrt::RaiseCoreException("OverflowException", "Arithmetic operation resulted in an overflow.");
    auto* notifications = scriptrt::NewArray<LocalNotification*>(static_cast<size_t>(count));
    if (notifications == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making the notification array.");
    for (int32_t i = 0; i < count; ++i)
    {
        LocalNotification* notification = GetLocalNotification(i);
        // The C++ pointer type proves nothing about what the native side returned, so the object's
        // runtime class is checked before it is stored. Null has no class to ask for and is stored
        // as an empty element. One wrong element raises, and the caller then gets no array at all.
        if (notification != nullptr && !scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(notification),
                                                                    LocalNotification::StaticClass(), false))
            scriptrt::RaiseCoreException("ArrayTypeMismatchException",
                                         "Attempted to access an element as a type incompatible with the array.");
        (*notifications)[static_cast<size_t>(i)] = notification;
    }
    return notifications;
}
} // namespace VantoEngine::iOS

// The three enum bodies are empty, as are the C++ enums, so values are handled by number and no
// member names are registered.
SCRIPTRT_ENUM(VantoEngine::iOS::DeviceGeneration, iOSDeviceGeneration, "VantoEngine.dll", "VantoEngine.iOS",
              "DeviceGeneration")
{
}
SCRIPTRT_ENUM(VantoEngine::iOS::CalendarUnit, iOSCalendarUnit, "VantoEngine.dll", "VantoEngine.iOS", "CalendarUnit") {}
SCRIPTRT_ENUM(VantoEngine::iOS::CalendarIdentifier, iOSCalendarIdentifier, "VantoEngine.dll", "VantoEngine.iOS",
              "CalendarIdentifier")
{
}

namespace VantoEngine::iOS
{
// Each entry pairs a C++ member with the name scripts use, and the compiler doesn't compare them.
SCRIPTRT_CLASS(Device, "VantoEngine.dll", "VantoEngine.iOS", "Device", scriptrt::ManagedObject)
{
    c.Sealed();
    c.AddMethod<&Device::get_generation>("get_generation");
    c.AddMethod<&Device::get_advertisingTrackingEnabled>("get_advertisingTrackingEnabled");
    // This entry and the next differ in more than spelling: only the get_ form fires the callback,
    // so swapping them would change what scripts trigger.
    c.AddMethod<&Device::get_advertisingIdentifier>("get_advertisingIdentifier");
    c.AddMethod<&Device::GetAdvertisingIdentifier>("GetAdvertisingIdentifier");
}

// This body is the set-up that a first StaticClass() call relies on, which is why the conversions
// call it before using the reference ticks.
SCRIPTRT_CLASS(LocalNotification, "VantoEngine.dll", "VantoEngine.iOS", "LocalNotification", scriptrt::ManagedObject)
{
    using Self = LocalNotification;
    // The class initialiser's one store, done when the class is first set up.
    Self::m_NSReferenceDateTicks = 631139040000000000;
    c.Sealed();
    // Belongs with the Finalize override, through which the native record is released.
    c.Finalizer();
    // Private to scripts although public in C++.
    c.AddField("notificationWrapper", &Self::notificationWrapper, scriptrt::kFieldPrivate);
    c.AddStaticField("m_NSReferenceDateTicks", &Self::m_NSReferenceDateTicks, scriptrt::kFieldPrivate);
    // Construct is published as the constructor; New, which allocates as well, is for C++ callers
    // and isn't registered.
    c.AddMethod<&Self::Construct>(".ctor");
    // Only the converting accessors are listed, so this table offers scripts the fire date as a
    // date and never as raw seconds.
    c.AddMethod<&Self::get_fireDate>("get_fireDate");
    c.AddMethod<&Self::set_fireDate>("set_fireDate");
    c.AddMethod<&Self::get_timeZone>("get_timeZone");
    c.AddMethod<&Self::set_timeZone>("set_timeZone");
    c.AddMethod<&Self::get_repeatInterval>("get_repeatInterval");
    c.AddMethod<&Self::set_repeatInterval>("set_repeatInterval");
    c.AddMethod<&Self::get_repeatCalendar>("get_repeatCalendar");
    c.AddMethod<&Self::set_repeatCalendar>("set_repeatCalendar");
    c.AddMethod<&Self::get_alertBody>("get_alertBody");
    c.AddMethod<&Self::set_alertBody>("set_alertBody");
    c.AddMethod<&Self::get_alertAction>("get_alertAction");
    c.AddMethod<&Self::set_alertAction>("set_alertAction");
    c.AddMethod<&Self::get_hasAction>("get_hasAction");
    c.AddMethod<&Self::set_hasAction>("set_hasAction");
    c.AddMethod<&Self::get_alertLaunchImage>("get_alertLaunchImage");
    c.AddMethod<&Self::set_alertLaunchImage>("set_alertLaunchImage");
    c.AddMethod<&Self::get_applicationIconBadgeNumber>("get_applicationIconBadgeNumber");
    c.AddMethod<&Self::set_applicationIconBadgeNumber>("set_applicationIconBadgeNumber");
    c.AddMethod<&Self::get_soundName>("get_soundName");
    c.AddMethod<&Self::set_soundName>("set_soundName");
    // A static member among instance ones; AddMethod takes both kinds of pointer.
    c.AddMethod<&Self::get_defaultSoundName>("get_defaultSoundName");
    c.AddMethod<&Self::get_userInfo>("get_userInfo");
    c.AddMethod<&Self::set_userInfo>("set_userInfo");
}

// No .ctor is registered, so this table gives scripts no way to construct a remote notification.
SCRIPTRT_CLASS(RemoteNotification, "VantoEngine.dll", "VantoEngine.iOS", "RemoteNotification", scriptrt::ManagedObject)
{
    using Self = RemoteNotification;
    c.Sealed();
    c.Finalizer();
    c.AddField("notificationWrapper", &Self::notificationWrapper, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_alertBody>("get_alertBody");
    c.AddMethod<&Self::get_hasAction>("get_hasAction");
    c.AddMethod<&Self::get_applicationIconBadgeNumber>("get_applicationIconBadgeNumber");
    c.AddMethod<&Self::get_soundName>("get_soundName");
    c.AddMethod<&Self::get_userInfo>("get_userInfo");
}

SCRIPTRT_CLASS(NotificationServices, "VantoEngine.dll", "VantoEngine.iOS", "NotificationServices",
               scriptrt::ManagedObject)
{
    using Self = NotificationServices;
    // Sealed and abstract together are how the runtime's type system expresses a static class: it
    // can be neither instantiated nor derived from.
    c.Sealed().Abstract();
    c.AddMethod<&Self::get_localNotificationCount>("get_localNotificationCount");
    c.AddMethod<&Self::GetLocalNotification>("GetLocalNotification");
    c.AddMethod<&Self::get_localNotifications>("get_localNotifications");
}
} // namespace VantoEngine::iOS

#pragma once

// VantoEngine.iOS: the device's facts (generation, advertising identifier) and its notifications. Each
// notification object fronts a native record that the platform layer creates and frees; the scripting
// side only converts the fire date between the runtime's dates and the platform's seconds since its
// reference date.

#include <cstdint>

#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine::iOS
{
// Passed to and from the platform as 32-bit integers; their numbering is the platform layer's.
enum class DeviceGeneration : int32_t
{
};
enum class CalendarUnit : int32_t
{
};
enum class CalendarIdentifier : int32_t
{
};
} // namespace VantoEngine::iOS

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::iOS::DeviceGeneration)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::iOS::CalendarUnit)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::iOS::CalendarIdentifier)

namespace VantoEngine::iOS
{
class Device final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Device)
public:
    static DeviceGeneration get_generation();
    static bool get_advertisingTrackingEnabled();
    // Every read fires the application's advertising-identifier callback (identifier, tracking flag).
    static scriptrt::String* get_advertisingIdentifier();
    static scriptrt::String* GetAdvertisingIdentifier();
};

class LocalNotification final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(LocalNotification)
public:
    // 2001-01-01 00:00:00 UTC in the runtime's date ticks; set by the class initialiser.
    static int64_t m_NSReferenceDateTicks;

    static LocalNotification* New();
    void Construct();
    void Finalize() override;

    // The UTC clock time of the fire date, without a kind; ArgumentOutOfRangeException outside the
    // runtime's dates.
    scriptrt::DateTime get_fireDate();
    // The value is taken to universal time first.
    void set_fireDate(scriptrt::DateTime value);
    scriptrt::String* get_timeZone();
    void set_timeZone(scriptrt::String* value);
    CalendarUnit get_repeatInterval();
    void set_repeatInterval(CalendarUnit value);
    CalendarIdentifier get_repeatCalendar();
    void set_repeatCalendar(CalendarIdentifier value);
    scriptrt::String* get_alertBody();
    void set_alertBody(scriptrt::String* value);
    scriptrt::String* get_alertAction();
    void set_alertAction(scriptrt::String* value);
    bool get_hasAction();
    void set_hasAction(bool value);
    scriptrt::String* get_alertLaunchImage();
    void set_alertLaunchImage(scriptrt::String* value);
    int32_t get_applicationIconBadgeNumber();
    void set_applicationIconBadgeNumber(int32_t value);
    scriptrt::String* get_soundName();
    void set_soundName(scriptrt::String* value);
    static scriptrt::String* get_defaultSoundName();
    scriptrt::ManagedObject* get_userInfo();
    void set_userInfo(scriptrt::ManagedObject* value);

    void* notificationWrapper = nullptr; // the native record
};

class RemoteNotification final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RemoteNotification)
public:
    void Finalize() override;

    scriptrt::String* get_alertBody();
    bool get_hasAction();
    int32_t get_applicationIconBadgeNumber();
    scriptrt::String* get_soundName();
    scriptrt::ManagedObject* get_userInfo();

    void* notificationWrapper = nullptr; // the native record
};

class NotificationServices final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NotificationServices)
public:
    static int32_t get_localNotificationCount();
    static LocalNotification* GetLocalNotification(int32_t index);
    // A new array of every received local notification, in order.
    static scriptrt::TypedArray<LocalNotification*>* get_localNotifications();
};

// The fire-date conversions, apart for the tests: seconds since the reference date and back.
scriptrt::DateTime FireDateFromSeconds(double seconds);
double FireDateToSeconds(scriptrt::DateTime value);
} // namespace VantoEngine::iOS

#pragma once

// The native side of the scripting API's notifications: wrappers of the platform's local
// notifications with one accessor per property, the lists of notifications the application
// received (filled by the application delegate), the parser of remote-notification dictionaries,
// and the conversion between property-list values and managed objects (Hashtable, ArrayList,
// strings, DateTime, boxed numbers). Main thread only, no locks.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Shims/OS/LocalNotification.h"
#include "Shims/OS/PropertyList.h"

// One reference to a platform local notification; null when the platform has no such class, and
// then every accessor answers null, 0 or false and every setter does nothing.
struct LocalNotificationWrapper
{
    std::unique_ptr<osshim::LocalNotification> notification;
};

struct RemoteNotificationRecord
{
    EngineString alertBody;
    int32_t hasAction = 1;
    int32_t badgeNumber = 0;
    EngineString soundName;
    std::optional<osshim::PlistValue> userInfo; // a dictionary, made on the first key that is not "aps"
};

// ---- Called by the application delegate --------------------------------------------------------------
void QueueLocalNotification(const osshim::LocalNotification& notification);
void QueueRemoteNotification(const osshim::PlistValue& dictionary);
void StoreDeviceToken(const std::vector<uint8_t>& token);
// Null or empty description: "unknown error".
void StoreRemoteRegistrationError(const char* localizedDescription);

const std::vector<uint8_t>& GetDeviceToken();
const EngineString& GetRemoteRegistrationError();
size_t GetRemoteNotificationCount();
// The record at the index (main thread; the list only grows), or null when out of range.
const RemoteNotificationRecord* GetRemoteNotificationAt(size_t index);
// Empties the received lists, the token and the error (tests).
void ClearReceivedNotifications();

// ---- Local notifications -------------------------------------------------------------------------------
void CreateLocalNotification(LocalNotificationWrapper& wrapper);
void DestroyLocalNotificationWrapper(LocalNotificationWrapper& wrapper);
int32_t GetLocalNotificationCount();
// A new wrapper holding a copy of the received notification; the caller checks the index.
LocalNotificationWrapper* GetLocalNotificationAt(int32_t index);

double GetNotificationFireDate(const LocalNotificationWrapper& wrapper);
void SetNotificationFireDate(LocalNotificationWrapper& wrapper, double secondsSinceReferenceDate);
// Null text (no value) when absent; setting nothing clears. An unknown zone name sets no zone.
std::optional<EngineString> GetNotificationTimeZone(const LocalNotificationWrapper& wrapper);
void SetNotificationTimeZone(LocalNotificationWrapper& wrapper, const char* name);
uint32_t GetNotificationRepeatInterval(const LocalNotificationWrapper& wrapper);
void SetNotificationRepeatInterval(LocalNotificationWrapper& wrapper, uint32_t interval);
// The calendar's number in the calendar table (0..10); the current calendar when there is none.
int32_t GetNotificationRepeatCalendar(const LocalNotificationWrapper* wrapper);
void SetNotificationRepeatCalendar(LocalNotificationWrapper& wrapper, int32_t number);

// The text properties of a local notification.
enum class NotificationText
{
    AlertBody,
    AlertAction,
    LaunchImage,
    SoundName,
};
std::optional<EngineString> GetNotificationText(const LocalNotificationWrapper& wrapper, NotificationText which);
void SetNotificationText(LocalNotificationWrapper& wrapper, NotificationText which, const char* text);
bool GetNotificationHasAction(const LocalNotificationWrapper& wrapper);
void SetNotificationHasAction(LocalNotificationWrapper& wrapper, bool hasAction);
int32_t GetNotificationBadgeNumber(const LocalNotificationWrapper& wrapper);
void SetNotificationBadgeNumber(LocalNotificationWrapper& wrapper, int32_t badge);
const char* GetDefaultNotificationSoundName();
// A new managed Hashtable of the user info; null without a notification or user info.
ScriptingObject* GetNotificationUserInfo(const LocalNotificationWrapper& wrapper);
// A null dictionary clears the user info. Raises "Invalid key/value type." for what cannot convert.
void SetNotificationUserInfo(LocalNotificationWrapper& wrapper, ScriptingObject* dictionary);

// ---- Remote notifications ----------------------------------------------------------------------------------
RemoteNotificationRecord ParseRemoteNotification(const osshim::PlistValue& dictionary);
ScriptingObject* GetRemoteUserInfo(const RemoteNotificationRecord& record);

// ---- Conversions --------------------------------------------------------------------------------------------
// Raise the engine's managed exception "Invalid key/value type." for a non-string dictionary key,
// an unsupported class, or a non-byte element in a byte list.
ScriptingObject* PlatformObjectToManaged(const osshim::PlistValue& value);
ScriptingObject* PlatformDictionaryToManaged(const osshim::PlistValue& dictionary);
// Nothing for a null object.
std::optional<osshim::PlistValue> ManagedObjectToPlatform(ScriptingObject* object);
osshim::PlistValue ManagedDictionaryToPlatform(ScriptingObject* dictionary);

// Ticks of managed DateTime values at the platform's reference date (2001-01-01 00:00 UTC).
inline constexpr int64_t kReferenceDateTicks = 631139040000000000;
inline constexpr int32_t kCalendarCount = 11;

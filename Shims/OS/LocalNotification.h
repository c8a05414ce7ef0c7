#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Shims/OS/PropertyList.h"

// The platform's local notification: a reminder the application schedules, or one it received.
// This system keeps notifications in-process: nothing is delivered by the desktop, and received
// ones are handed to the application delegate by whoever drives it (tests, the headless shell).
namespace osshim
{
struct LocalNotification
{
    std::optional<double> fireDate; // seconds since the reference date (PropertyList.h)
    std::optional<std::string> timeZone;
    uint32_t repeatInterval = 0;               // the platform's calendar-unit bits, kept as given
    std::optional<std::string> repeatCalendar; // a calendar identifier (below)
    std::optional<std::string> alertBody;
    std::optional<std::string> alertAction;
    std::optional<std::string> alertLaunchImage;
    std::optional<std::string> soundName;
    bool hasAction = true;
    int32_t applicationIconBadgeNumber = 0;
    std::optional<PlistValue> userInfo; // a dictionary
};

// A new notification, or null when the platform has no local-notification class. The class exists
// here unless a test removed it.
std::unique_ptr<LocalNotification> NewLocalNotification();
void SetLocalNotificationClassAvailable(bool available);

// The sound the platform plays for a notification that asks for the default one.
inline constexpr const char* kLocalNotificationDefaultSoundName = "UILocalNotificationDefaultSoundName";

// Calendar identifiers the platform knows, and the calendar of the user's locale.
inline constexpr const char* kGregorianCalendar = "NSGregorianCalendar";
inline constexpr const char* kBuddhistCalendar = "NSBuddhistCalendar";
inline constexpr const char* kChineseCalendar = "NSChineseCalendar";
inline constexpr const char* kHebrewCalendar = "NSHebrewCalendar";
inline constexpr const char* kIslamicCalendar = "NSIslamicCalendar";
inline constexpr const char* kIslamicCivilCalendar = "NSIslamicCivilCalendar";
inline constexpr const char* kJapaneseCalendar = "NSJapaneseCalendar";
inline constexpr const char* kRepublicOfChinaCalendar = "NSRepublicOfChinaCalendar";
inline constexpr const char* kPersianCalendar = "NSPersianCalendar";
inline constexpr const char* kIndianCalendar = "NSIndianCalendar";
inline constexpr const char* kISO8601Calendar = "NSISO8601Calendar";
std::string CurrentCalendarIdentifier();

// Whether the system's time-zone database knows the zone (an IANA name such as "Europe/Paris", or
// "UTC"). Names that could leave the database folder are unknown.
bool IsKnownTimeZone(std::string_view name);
} // namespace osshim

#pragma once

// A day of the proleptic Gregorian calendar (the date part of the platform's date-time value). Day
// arithmetic goes through a serial day number, so that month lengths and leap years are right in
// every direction.

#include <cstdint>

namespace Game
{
namespace calendardetail
{
// Days from 1 March of year 0 to the date, by the usual era arithmetic (400-year eras of 146097 days).
constexpr int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra;
}

inline constexpr int64_t kFirstDay = DaysFromCivil(1, 1, 1);
} // namespace calendardetail

struct CalendarDate
{
    int32_t year = 1;
    int32_t month = 1;      // 1..12
    int32_t dayOfMonth = 1; // 1..DaysInMonth

    // Years 1..9999, as the platform's date-time value holds them.
    static constexpr int32_t kMinYear = 1;
    static constexpr int32_t kMaxYear = 9999;

    static bool IsLeapYear(int32_t year);
    static int32_t DaysInMonth(int32_t year, int32_t month); // 0 for a month outside 1..12
    // A date of the range above whose month and day exist.
    static bool IsValid(int32_t year, int32_t month, int32_t dayOfMonth);
    bool IsValid() const { return IsValid(year, month, dayOfMonth); }

    // Days since 1 January of year 1 (that day is 0). Inline: every nation counts the days to its
    // period's end each day.
    int64_t SerialDay() const
    {
        return calendardetail::DaysFromCivil(year, month, dayOfMonth) - calendardetail::kFirstDay;
    }
    static CalendarDate FromSerialDay(int64_t serial);

    CalendarDate AddDays(int64_t days) const { return FromSerialDay(SerialDay() + days); }
    // The same day of the month `months` calendar months on, or the last day of the target month when
    // it is shorter.
    CalendarDate AddMonths(int64_t months) const;
    // Whole days from this date to `other` (negative when `other` lies before).
    int64_t DaysUntil(const CalendarDate& other) const { return other.SerialDay() - SerialDay(); }

    bool operator==(const CalendarDate&) const = default;
};
} // namespace Game

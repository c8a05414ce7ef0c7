/*
 * Turns serial days back into dates and steps by months. FromSerialDay undoes SerialDay by
 * counting years from 1 March, which puts the leap day last in the year. Neither it nor AddMonths
 * checks the year range; IsValid does.
 */
#include "Game/Model/Time/CalendarDate.h"

namespace Game
{
bool CalendarDate::IsLeapYear(int32_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t CalendarDate::DaysInMonth(int32_t year, int32_t month)
{
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool CalendarDate::IsValid(int32_t year, int32_t month, int32_t dayOfMonth)
{
    // A month outside 1..12 has 0 days, so no day passes.
    return year >= kMinYear && year <= kMaxYear && dayOfMonth >= 1 && dayOfMonth <= DaysInMonth(year, month);
}

CalendarDate CalendarDate::FromSerialDay(int64_t serial)
{
    // Serial 0 gives days 306, dayOfYear 306 and shiftedMonth 10, hence 1 January of year 1.
    const int64_t days = serial + calendardetail::kFirstDay;
    // Rounds down for negative days too: -1 falls in era -1, as its day 146096.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day)};
}

CalendarDate CalendarDate::AddMonths(int64_t months) const
{
    // 31 January 2024 plus one month: index 24289, so year 2024, month 2, and day 31 is cut to 29.
    const int64_t index = static_cast<int64_t>(year) * 12 + (month - 1) + months;
    const int64_t targetYear = index >= 0 ? index / 12 : (index - 11) / 12;
    CalendarDate result;
    result.year = static_cast<int32_t>(targetYear);
    result.month = static_cast<int32_t>(index - targetYear * 12 + 1);
    const int32_t last = DaysInMonth(result.year, result.month);
    result.dayOfMonth = dayOfMonth < last ? dayOfMonth : last;
    return result;
}
} // namespace Game

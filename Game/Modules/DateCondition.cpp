/*
 * Decides whether the game's current date satisfies a condition text made of an operator, a year,
 * a month and a day. Evaluate splits the text, parses the numbers into a date, compares the
 * clock's date with it, and lets the operator judge the sign of the result. IsValid uses the same
 * split and parsing but needs no clock and logs nothing. Texts whose date can't be read go through
 * a record shared by all callers and guarded by a mutex, which keeps repeated evaluation from
 * repeating the error.
 */
#include "Game/Modules/DateCondition.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextDictionary.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Time/CalendarDate.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
enum class DateOperator
{
    // Stands for a text that names no known operator: Evaluate then gives false and IsValid
    // rejects the text.
    None,
    Equal,
    After,
    From,
    NotEqual,
    Before,
    Until,
};

struct DateConditionParts
{
    // These views point into the text that was split, so they must not outlive it.
    std::u16string_view parts[4];
    bool fourParts = false;
};

DateConditionParts DateConditionSplit(std::u16string_view text)
{
    DateConditionParts split;
    size_t count = 0;
    size_t start = 0;
    while (true)
    {
        const size_t end = text.find(Keys::kDateSeparator, start);
        // Checked before the write, so a fifth part never lands outside the array. A text with
        // four separators returns here with fourParts still false, just like one with too few.
        // Empty pieces count as parts, so a trailing separator adds an empty one.
        if (count == 4)
            return split;
        split.parts[count++] = text.substr(start, end == std::u16string_view::npos ? end : end - start);
        if (end == std::u16string_view::npos)
            break;
        start = end + 1;
    }
    split.fourParts = count == 4;
    return split;
}

// The match is exact, including case and length. Unlike the numbers, the operator part is not
// trimmed, so a space beside it makes it unknown.
bool DateConditionIs(std::u16string_view part, const char* name)
{
    const std::string_view ascii(name);
    if (part.size() != ascii.size())
        return false;
    for (size_t i = 0; i < part.size(); ++i)
        if (part[i] != static_cast<char16_t>(ascii[i]))
            return false;
    return true;
}

DateOperator DateConditionOperator(std::u16string_view part)
{
    const std::pair<const char*, DateOperator> operators[] = {
        {Keys::kDateEqual, DateOperator::Equal},   {Keys::kDateAfter, DateOperator::After},
        {Keys::kDateFrom, DateOperator::From},     {Keys::kDateNotEqual, DateOperator::NotEqual},
        {Keys::kDateBefore, DateOperator::Before}, {Keys::kDateUntil, DateOperator::Until},
    };
    for (const auto& [name, op] : operators)
        if (DateConditionIs(part, name))
            return op;
    return DateOperator::None;
}

// A decimal 32-bit integer as the runtime's parse reads it: white space around it, an optional sign,
// digits (leading zeros count for nothing); false for anything else or a number out of range.
bool DateConditionParseInt(std::u16string_view part, int32_t& value)
{
    std::u16string_view digits = TrimText(part);
    bool negative = false;
    if (!digits.empty() && (digits.front() == u'-' || digits.front() == u'+'))
    {
        negative = digits.front() == u'-';
        digits.remove_prefix(1);
    }
    if (digits.empty())
        return false;
    int64_t magnitude = 0;
    for (char16_t unit : digits)
    {
        if (unit < u'0' || unit > u'9')
            return false;
        magnitude = magnitude * 10 + (unit - u'0');
        // Checking after each digit keeps the 64-bit magnitude from overflowing on long input. The
        // bound is one above INT32_MAX so that -2147483648 gets through; the check on the signed
        // value below then turns away +2147483648.
        if (magnitude > int64_t{INT32_MAX} + 1)
            return false;
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT32_MAX)
        return false;
    // Written only on success, so a failed parse leaves the caller's value as it was.
    value = static_cast<int32_t>(signedValue);
    return true;
}

// A condition is evaluated every day: each malformed text is logged once. The texts remembered for
// that are bounded (a long run of generated or edited scenarios would otherwise keep every one), the
// oldest forgotten first; one forgotten and met again is logged again.
struct DateConditionLoggedTexts
{
    // Guards both containers, which hold the same texts: the set finds repeats, the deque
    // remembers arrival order. They must change together, or the eviction would miss entries.
    std::mutex guard;
    std::set<std::string> texts;
    std::deque<std::string> order;
};

DateConditionLoggedTexts& DateConditionLogged()
{
    // Created on the first call and shared from then on; the language makes this initialisation
    // thread-safe.
    static DateConditionLoggedTexts logged;
    return logged;
}

void DateConditionLogInvalid(const scriptrt::String* text)
{
    DateConditionLoggedTexts& logged = DateConditionLogged();
    std::string written = scriptrt::StringToUTF8(text);
    {
        std::lock_guard<std::mutex> lock(logged.guard);
        // A failed insert means the text is already remembered, so it returns before reaching the
        // log call. The lock ends with this block, so the error is logged without holding it.
        if (!logged.texts.insert(written).second)
            return;
        logged.order.push_back(written);
        // One text is added per call, so removing a single one is enough to get back to the limit.
        if (logged.order.size() > DateCondition::kLoggedTextsKept)
        {
            logged.texts.erase(logged.order.front());
            logged.order.pop_front();
        }
    }
    GameLog::Error(Keys::kDateInvalidError + ("\"" + written + "\""));
}

int32_t DateConditionOrder(const CalendarDate& a, const CalendarDate& b)
{
    const int64_t difference = a.SerialDay() - b.SerialDay();
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}
} // namespace

bool DateCondition::Evaluate(const scriptrt::String* text)
{
    const DateConditionParts split = DateConditionSplit(TextView(text));
    // A text with the wrong number of parts is simply false and is not logged.
    if (!split.fourParts)
        return false;
    CalendarDate date;
    if (!DateConditionParseInt(split.parts[1], date.year) || !DateConditionParseInt(split.parts[2], date.month) ||
        !DateConditionParseInt(split.parts[3], date.dayOfMonth) || !date.IsValid())
    {
        DateConditionLogInvalid(text);
        return false;
    }
    const GameClock* clock = TimeGroup::GetClock();
    if (clock == nullptr)
        return false;
    // The clock's date is the left operand, so a positive order means the condition's date has
    // passed. One day after it the order is 1, and After, From and NotEqual hold; on the day
    // itself it is 0, and Equal, From and Until hold.
    const int32_t order = DateConditionOrder(clock->GetDate(), date);
    switch (DateConditionOperator(split.parts[0]))
    {
    case DateOperator::Equal:
        return order == 0;
    case DateOperator::After:
        return order > 0;
    case DateOperator::From:
        return order >= 0;
    case DateOperator::NotEqual:
        return order != 0;
    case DateOperator::Before:
        return order < 0;
    case DateOperator::Until:
        return order <= 0;
    default:
        return false;
    }
}

bool DateCondition::IsValid(const scriptrt::String* text)
{
    const DateConditionParts split = DateConditionSplit(TextView(text));
    // Overwritten by each parse, since only success matters. The numbers are not checked against
    // the calendar here, so a month of 13 passes.
    int32_t number = 0;
    return split.fourParts && DateConditionParseInt(split.parts[1], number) &&
           DateConditionParseInt(split.parts[2], number) && DateConditionParseInt(split.parts[3], number) &&
           DateConditionOperator(split.parts[0]) != DateOperator::None;
}
size_t DateCondition::RememberedInvalidTextCount()
{
    DateConditionLoggedTexts& logged = DateConditionLogged();
    // Takes the same lock as the logging, so the count is never read between an insertion and its
    // eviction and stays within the limit.
    std::lock_guard<std::mutex> lock(logged.guard);
    return logged.texts.size();
}
} // namespace Game

/*
 * Fills a year, a month and a day column with items copied from prefabs, and joins the three
 * columns' results into one line of text. Awake makes each item list before the scroller that is
 * given it; until then Update and the step buttons do nothing. Each frame moves the scrollers and
 * rewrites the label. Typed input goes the other way: SetDate turns numbers into list indexes and
 * has the scrollers snap to them, and the label follows from the next Update.
 */
#include "Game/UI/Hud/DatePicker.h"

#include <charconv>
#include <chrono>
#include <string>

#include "Game/Data/Text/TextTable.h"
#include "Packages/UiExtensions/ScrollerItem.h"
#include "Packages/UiExtensions/SnapScroller.h"
#include "Packages/WidgetKit/KitClock.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
bool EndsWith(const std::string& text, const std::string& end)
{
    // The size check has to come first: the subtraction is unsigned and would wrap for a text
    // shorter than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
} // namespace

int32_t DatePicker::CurrentYear()
{
    // The runtime's local date (ticks of 100 ns from the first day of year 1), read as a calendar date.
    constexpr int64_t kTicksPerDay = 864000000000;
    constexpr int64_t kDaysBefore1970 = scriptrt::kDateTimeUnixEpochTicks / kTicksPerDay;
    // The division drops the time of day, and the subtraction moves day 0 from year 1 to 1970,
    // where sys_days starts counting: 0 is 1 January 1970, 19723 is 1 January 2024.
    const int64_t days = scriptrt::DateTimeNow().Ticks() / kTicksPerDay - kDaysBefore1970;
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days}}};
    return static_cast<int32_t>(static_cast<int>(date.year()));
}

void DatePicker::Awake()
{
    // Both end years are included, hence the + 1: counting from 2000, the year 2024 would give 25
    // items. A system date before kFirstYear gives an empty list.
    const int32_t years = CurrentYear() - kFirstYear + 1;
    yearItems = MakeItems(yearItemPrefab, yearPanel, years > 0 ? years : 0, kYearItemPrefix, kFirstYear, false);
    monthItems = MakeItems(monthItemPrefab, monthPanel, kMonths, kMonthItemPrefix, 0, true);
    dayItems = MakeItems(dayItemPrefab, dayPanel, kDays, kDayItemPrefix, 1, false);
    monthScroller = UiExtensions::SnapScroller::New(monthPanel, monthItems, monthCentre);
    yearScroller = UiExtensions::SnapScroller::New(yearPanel, yearItems, yearCentre);
    dayScroller = UiExtensions::SnapScroller::New(dayPanel, dayItems, dayCentre);
    monthScroller->Start();
    yearScroller->Start();
    dayScroller->Start();
}

// List index i stands for the value firstValue + i, which SetDate relies on when it turns typed
// numbers back into indexes. With `months` set, i also indexes kMonthKeys, so count must not
// exceed its entries. A missing prefab or panel gives an empty list, not null.
scriptrt::List<VantoEngine::GameObject*>* DatePicker::MakeItems(VantoEngine::GameObject* prefab,
                                                                VantoEngine::RectTransform* panel, int32_t count,
                                                                const char* prefix, int32_t firstValue, bool months)
{
    auto* made = scriptrt::List<VantoEngine::GameObject*>::New();
    if (!VantoEngine::IsAlive(prefab) || !VantoEngine::IsAlive(panel))
        return made;
    for (int32_t i = 0; i < count; ++i)
    {
        auto* item = VantoEngine::Object::Instantiate<VantoEngine::GameObject>(prefab, panel);
        VantoEngine::Transform* place = item->get_transform();
        // Position, rotation and scale are all set, so nothing of the prefab's own placement
        // carries over; index 3 stands three spacings from the first.
        place->set_localPosition({0.0f, kItemSpacing * static_cast<float>(i), 0.0f});
        place->set_localRotation(VantoEngine::Quaternion::get_identity());
        place->set_localScale({1.0f, 1.0f, 1.0f});
        item->SetActive(true);
        const int32_t value = firstValue + i;
        if (auto* label = item->GetComponentInChildren<VantoEngine::UI::Text>(true); VantoEngine::IsAlive(label))
            label->set_text(months ? TextTable::LookUp(kMonthKeys[i])
                                   : scriptrt::StringNew(std::to_string(value).c_str()));
        item->set_name(scriptrt::StringNew((std::string(prefix) + std::to_string(value)).c_str()));
        item->AddComponent<UiExtensions::ScrollerItem>();
        made->Add(item);
    }
    return made;
}

void DatePicker::Update()
{
    if (monthScroller == nullptr || yearScroller == nullptr || dayScroller == nullptr)
        return;
    const float step = WidgetKit::KitClock::GetDeltaTime();
    // All three move before the text is built, so the label joins results of the same frame.
    monthScroller->Update(step);
    yearScroller->Update(step);
    dayScroller->Update(step);
    if (VantoEngine::IsAlive(dateLabel))
        dateLabel->set_text(DateText(monthScroller->GetResult(), dayScroller->GetResult(), yearScroller->GetResult()));
}

// The first rule that fits wins, and each has one exception. A rule for texts ending in 1 except
// 11 would take 1, 21 and 31, while 11 goes on to the later rules and, if none fits, to the
// general suffix. A null day is treated as empty text.
scriptrt::String* DatePicker::DaySuffix(const scriptrt::String* day)
{
    const std::string text = day != nullptr ? scriptrt::StringToUTF8(day) : std::string();
    for (const SuffixRule& rule : kSuffixRules)
        if (EndsWith(text, rule.endsWith) && text != rule.except)
            return TextTable::LookUp(rule.suffixKey);
    return TextTable::LookUp(kOtherSuffixKey);
}

// A null part leaves its place empty, but both separators and the suffix lookup remain.
scriptrt::String* DatePicker::DateText(scriptrt::String* month, scriptrt::String* day, scriptrt::String* year)
{
    const auto utf8 = [](const scriptrt::String* text)
    { return text != nullptr ? scriptrt::StringToUTF8(text) : std::string(); };
    const std::string line = utf8(month) + kSeparator + utf8(day) + utf8(DaySuffix(day)) + kSeparator + utf8(year);
    return scriptrt::StringNew(line.c_str());
}

// The whole text must be a number, apart from spaces and tabs around it: " +12 " gives 12, "12a"
// fails. On failure `number` may already have changed ("12a" leaves 12), so callers may use it
// only after true.
bool DatePicker::ReadNumber(VantoEngine::UI::InputField* input, int32_t& number)
{
    if (!VantoEngine::IsAlive(input) || input->get_text() == nullptr)
        return false;
    std::string text = scriptrt::StringToUTF8(input->get_text());
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    if (first == std::string::npos)
        return false;
    text = text.substr(first, last - first + 1);
    // from_chars accepts a minus but no plus. A lone plus leaves empty text, which it refuses.
    if (!text.empty() && text.front() == '+')
        text.erase(0, 1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Too large for a whole number: it stands past the far end of any list.
    if (error == std::errc::result_out_of_range && end == text.data() + text.size())
    {
        // from_chars leaves the number unchanged when it overflows, so the sign picks the limit:
        // 3000000000 becomes INT32_MAX, -3000000000 INT32_MIN.
        number = text.front() == '-' ? INT32_MIN : INT32_MAX;
        return true;
    }
    return error == std::errc() && end == text.data() + text.size();
}

void DatePicker::SetDate()
{
    // The subtraction in 64 bits: an extreme input must not wrap round to the other end.
    const auto index = [](int32_t number, int32_t first)
    {
        const int64_t at = static_cast<int64_t>(number) - first;
        // Day 5 gives index 4; INT32_MIN less 1 is held at INT32_MIN. The list's length is not
        // applied here, so SnapToElement can be given an index outside the list.
        return static_cast<int32_t>(at < INT32_MIN ? INT32_MIN : at > INT32_MAX ? INT32_MAX : at);
    };
    int32_t number = 0;
    // Each field stands alone: an empty or unreadable one leaves its index and its scroller as
    // they were.
    if (ReadNumber(dayInput, number))
    {
        dayIndex = index(number, 1);
        if (dayScroller != nullptr)
            dayScroller->SnapToElement(dayIndex);
    }
    if (ReadNumber(monthInput, number))
    {
        // Months are typed from 1 but their items are numbered from 0, so a typed 1 is index 0.
        monthIndex = index(number, 1);
        if (monthScroller != nullptr)
            monthScroller->SnapToElement(monthIndex);
    }
    if (ReadNumber(yearInput, number))
    {
        yearIndex = index(number, kFirstYear);
        if (yearScroller != nullptr)
            yearScroller->SnapToElement(yearIndex);
    }
}

// The step buttons move only the scroller; dayIndex keeps what SetDate last stored, and the label
// catches up in Update.
void DatePicker::DayUp()
{
    if (dayScroller != nullptr)
        dayScroller->ScrollUp();
}

void DatePicker::DayDown()
{
    if (dayScroller != nullptr)
        dayScroller->ScrollDown();
}

void DatePicker::MonthUp()
{
    if (monthScroller != nullptr)
        monthScroller->ScrollUp();
}

void DatePicker::MonthDown()
{
    if (monthScroller != nullptr)
        monthScroller->ScrollDown();
}

void DatePicker::YearUp()
{
    if (yearScroller != nullptr)
        yearScroller->ScrollUp();
}

void DatePicker::YearDown()
{
    if (yearScroller != nullptr)
        yearScroller->ScrollDown();
}

SCRIPTRT_CLASS(DatePicker, "Game.dll", "Game", "DatePicker", VantoEngine::NovaBehaviour)
{
    using Self = DatePicker;
    // The references set from outside are bound here; the lists, scrollers and indexes are left
    // out because Awake and SetDate fill them at run time.
    c.AddField("monthPanel", &Self::monthPanel);
    c.AddField("yearPanel", &Self::yearPanel);
    c.AddField("dayPanel", &Self::dayPanel);
    c.AddField("yearItemPrefab", &Self::yearItemPrefab);
    c.AddField("monthItemPrefab", &Self::monthItemPrefab);
    c.AddField("dayItemPrefab", &Self::dayItemPrefab);
    c.AddField("monthCentre", &Self::monthCentre);
    c.AddField("yearCentre", &Self::yearCentre);
    c.AddField("dayCentre", &Self::dayCentre);
    c.AddField("dayInput", &Self::dayInput);
    c.AddField("monthInput", &Self::monthInput);
    c.AddField("yearInput", &Self::yearInput);
    c.AddField("dateLabel", &Self::dateLabel);
    c.AddMethod<&Self::Awake>("Awake");
    c.AddMethod<&Self::Update>("Update");
    c.AddMethod<&Self::SetDate>("SetDate");
    c.AddMethod<&Self::DayUp>("DayUp");
    c.AddMethod<&Self::DayDown>("DayDown");
    c.AddMethod<&Self::MonthUp>("MonthUp");
    c.AddMethod<&Self::MonthDown>("MonthDown");
    c.AddMethod<&Self::YearUp>("YearUp");
    c.AddMethod<&Self::YearDown>("YearDown");
}
} // namespace Game

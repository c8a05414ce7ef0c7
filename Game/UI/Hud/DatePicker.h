#pragma once

// A day, month and year picker: three snapping lists (days 1 to 31, the twelve months, the years from
// 1900 to the current one) with a date line that follows them, buttons that move each list by one item
// and a way to set all three from three text inputs. The current year is the runtime's local date's.
// Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class RectTransform;
namespace UI
{
class InputField;
class Text;
} // namespace UI
} // namespace VantoEngine

namespace UiExtensions
{
class SnapScroller;
} // namespace UiExtensions

namespace Game
{
class DatePicker : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(DatePicker)
public:
    static constexpr int32_t kFirstYear = 1900;
    static constexpr int32_t kMonths = 12;
    static constexpr int32_t kDays = 31;
    // Items stand this far apart, the later higher.
    static constexpr float kItemSpacing = 80.0f;
    static constexpr const char* kYearItemPrefix = "Year";
    static constexpr const char* kMonthItemPrefix = "Month";
    static constexpr const char* kDayItemPrefix = "Day";
    static constexpr const char* kSeparator = " ";
    // The month names' text keys, in calendar order.
    static constexpr const char* kMonthKeys[kMonths] = {
        "date.month.january",   "date.month.february", "date.month.march",    "date.month.april",
        "date.month.may",       "date.month.june",     "date.month.july",     "date.month.august",
        "date.month.september", "date.month.october",  "date.month.november", "date.month.december"};
    // The day suffixes: a day ending in the pair's first text but not equal to its second takes the
    // pair's suffix, tested in order; no pair: the last suffix.
    struct SuffixRule
    {
        const char* endsWith;
        const char* except;
        const char* suffixKey;
    };
    static constexpr SuffixRule kSuffixRules[3] = {
        {"1", "11", "date.suffix.first"}, {"2", "12", "date.suffix.second"}, {"3", "13", "date.suffix.third"}};
    static constexpr const char* kOtherSuffixKey = "date.suffix.other";

    // Scene data.
    VantoEngine::RectTransform* monthPanel = nullptr;
    VantoEngine::RectTransform* yearPanel = nullptr;
    VantoEngine::RectTransform* dayPanel = nullptr;
    VantoEngine::GameObject* yearItemPrefab = nullptr;
    VantoEngine::GameObject* monthItemPrefab = nullptr;
    VantoEngine::GameObject* dayItemPrefab = nullptr;
    VantoEngine::RectTransform* monthCentre = nullptr;
    VantoEngine::RectTransform* yearCentre = nullptr;
    VantoEngine::RectTransform* dayCentre = nullptr;
    VantoEngine::UI::InputField* dayInput = nullptr;
    VantoEngine::UI::InputField* monthInput = nullptr;
    VantoEngine::UI::InputField* yearInput = nullptr;
    VantoEngine::UI::Text* dateLabel = nullptr;
    // State.
    scriptrt::List<VantoEngine::GameObject*>* monthItems = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* yearItems = nullptr;
    scriptrt::List<VantoEngine::GameObject*>* dayItems = nullptr;
    UiExtensions::SnapScroller* yearScroller = nullptr;
    UiExtensions::SnapScroller* monthScroller = nullptr;
    UiExtensions::SnapScroller* dayScroller = nullptr;
    int32_t dayIndex = 0;
    int32_t monthIndex = 0;
    int32_t yearIndex = 0;

    // The three lists made and their scrollers started.
    void Awake();
    // The scrollers moved on, then the date line written from the texts on their marks.
    void Update();
    // Each list snaps to its input: a number n goes to day n, month n or year n (one past either end
    // goes to that end); an input that is not a whole number leaves its list where it is.
    void SetDate();
    void DayUp();
    void DayDown();
    void MonthUp();
    void MonthDown();
    void YearUp();
    void YearDown();

    // The date line of the three texts: month, separator, day with its suffix, separator, year.
    static scriptrt::String* DateText(scriptrt::String* month, scriptrt::String* day, scriptrt::String* year);
    static scriptrt::String* DaySuffix(const scriptrt::String* day);
    // The year of the runtime's local date (the one clock function; tests set it through the runtime).
    static int32_t CurrentYear();

private:
    scriptrt::List<VantoEngine::GameObject*>* MakeItems(VantoEngine::GameObject* prefab,
                                                        VantoEngine::RectTransform* panel, int32_t count,
                                                        const char* prefix, int32_t firstValue, bool months);
    // The input's whole number, or false for an input that is not one.
    static bool ReadNumber(VantoEngine::UI::InputField* input, int32_t& number);
};
} // namespace Game

// The date picker on a small canvas of its own: the year list follows the runtime's clock (2030 gives
// 131 years), the day suffix table, the date line after the lists snap, the inputs that set them (a
// number past either end goes to that end, anything else leaves its list), and the buttons that move
// a list by one item and let it ease onto its mark.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>

#include "Game/Data/Text/TextTable.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Hud/DatePicker.h"
#include "Packages/UiExtensions/SnapScroller.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "UILibrary/Controls/ControlFactory.h"
#include "UILibrary/Controls/InputField.h"
#include "UILibrary/Controls/ScrollRect.h"
#include "UILibrary/Graphics/Text.h"

namespace datepickertests
{
using Game::DatePicker;
using screentestsupport::Utf8;

// The runtime's local date at the given day and second of the day.
scriptrt::DateTime LocalDate(std::chrono::year_month_day day, int64_t second = 0)
{
    // A tick is 100 nanoseconds, so ten million make a second.
    constexpr int64_t kTicksPerSecond = 10000000;
    // Days are counted from 1 January 1970 and are negative before it: 1 January 1900 gives
    // -25567, which the sum below takes off the epoch's ticks.
    const int64_t days = std::chrono::sys_days{day}.time_since_epoch().count();
    return scriptrt::DateTime::Make(scriptrt::kDateTimeUnixEpochTicks + (days * 86400 + second) * kTicksPerSecond,
                                    scriptrt::DateTimeKind::Local);
}

// Builds a whole picker by hand in place of a scene: three lists, three inputs and the date label,
// wired to the component's fields before it wakes. Each test then drives it through the inputs or
// the buttons and reads back list indexes or the date line.
class DatePickerTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        const scriptrt::DateTime now = LocalDate(std::chrono::year{2030} / std::chrono::June / 15);
        // The clock is fixed before the picker wakes, because the year list is made then and its
        // length comes from the current year: 2030 - 1900 + 1 = 131 items.
        scriptrt::SetDateTimeNowOverride(&now);
        VantoEngine::GameObject* canvas = Keep(Game::Authoring::Canvas("PickerCanvas"));
        VantoEngine::GameObject* root = Game::Authoring::RectObject("Picker", canvas->get_transform());
        // The root sleeps while the component is added and its fields are filled. On an active
        // object Awake would run inside AddComponent, with every panel, centre and prefab still
        // null.
        root->SetActive(false);
        m_Picker = root->AddComponent<DatePicker>();
        // MakeList hangs its objects under the picker's own transform, so m_Picker has to be set
        // before this call. The x values 0, 100 and 200 keep the 80 wide lists apart.
        MakeList("Days", 0.0f, m_Picker->dayPanel, m_Picker->dayCentre, m_Picker->dayItemPrefab);
        MakeList("Months", 100.0f, m_Picker->monthPanel, m_Picker->monthCentre, m_Picker->monthItemPrefab);
        MakeList("Years", 200.0f, m_Picker->yearPanel, m_Picker->yearCentre, m_Picker->yearItemPrefab);
        m_Picker->dayInput = Input("DayInput", root);
        m_Picker->monthInput = Input("MonthInput", root);
        m_Picker->yearInput = Input("YearInput", root);
        m_Picker->dateLabel = Game::Authoring::ValueText("Date", root->get_transform(), {0.0f, 300.0f, 300.0f, 30.0f});
        // Waking the root runs the picker's Awake, so the lists exist by the time a test body
        // starts.
        root->SetActive(true);
    }
    void TearDown() override
    {
        // The override is global to the runtime. Left in place, it would give later tests the year
        // 2030 as well.
        scriptrt::SetDateTimeNowOverride(nullptr);
        ScreenTest::TearDown();
    }

    // A list: a viewport with a scroll rect, the panel of items inside it, the centre mark in its middle,
    // and an asleep item prefab with a text below it.
    void MakeList(const char* name, float x, VantoEngine::RectTransform*& panel, VantoEngine::RectTransform*& centre,
                  VantoEngine::GameObject*& prefab)
    {
        VantoEngine::Transform* root = m_Picker->get_transform();
        VantoEngine::GameObject* viewport = Game::Authoring::RectObject(name, root);
        // A height of 240 holds three items of 80, the picker's item spacing: the one on the mark
        // and a neighbour on either side.
        Game::Authoring::Place(viewport, {x, 0.0f, 80.0f, 240.0f});
        auto* scroll = viewport->AddComponent<VantoEngine::UI::ScrollRect>();
        scroll->set_viewport(Game::Authoring::RectOf(viewport));
        VantoEngine::GameObject* content = Game::Authoring::RectObject("Panel", viewport->get_transform());
        Game::Authoring::Place(content, {0.0f, 0.0f, 80.0f, 80.0f});
        // The panel, centre and prefab parameters are references to the picker's fields, so these
        // assignments do the wiring.
        panel = Game::Authoring::RectOf(content);
        VantoEngine::GameObject* mark = Game::Authoring::RectObject("Centre", viewport->get_transform());
        // The mark covers 80 to 160 of the 240 high viewport, its middle third.
        Game::Authoring::Place(mark, {0.0f, 80.0f, 80.0f, 80.0f});
        centre = Game::Authoring::RectOf(mark);
        prefab = Game::Authoring::RectObject("Item", root);
        Game::Authoring::ValueText("Text", prefab->get_transform(), {0.0f, 0.0f, 80.0f, 80.0f});
        prefab->SetActive(false);
    }
    static VantoEngine::UI::InputField* Input(const char* name, VantoEngine::GameObject* root)
    {
        VantoEngine::GameObject* field =
            VantoEngine::UI::ControlFactory::CreateInputField(Game::Authoring::FactoryResources(nullptr));
        field->set_name(scriptrt::StringNew(name));
        // With false the field keeps its local placement under the new parent instead of its world
        // position.
        field->get_transform()->SetParent(root->get_transform(), false);
        return field->GetComponent<VantoEngine::UI::InputField>();
    }
    // Fills all three inputs before the one SetDate call, so every call sets all three lists. Text
    // that is not a whole number is the way to leave one of them alone.
    void Type(const char* day, const char* month, const char* year)
    {
        m_Picker->dayInput->set_text(scriptrt::StringNew(day));
        m_Picker->monthInput->set_text(scriptrt::StringNew(month));
        m_Picker->yearInput->set_text(scriptrt::StringNew(year));
        m_Picker->SetDate();
    }
    std::string Line()
    {
        // The label is written in Update, so text read straight after Type would still be the old
        // line. One frame and one Update bring it up to date.
        Frame(0.02);
        m_Picker->Update();
        return Utf8(m_Picker->dateLabel->get_text());
    }
    static std::string Lookup(const char* key) { return Utf8(Game::TextTable::LookUp(key)); }
    // The month is an index from 0 while Type takes months from 1, so Type's "6" is matched by 5
    // here. The day and the year are the texts as shown on the items.
    static std::string Expected(int32_t month, const char* day, const char* suffixKey, const char* year)
    {
        return Lookup(DatePicker::kMonthKeys[month]) + " " + day + Lookup(suffixKey) + " " + year;
    }

    DatePicker* m_Picker = nullptr;
};

TEST_F(DatePickerTest, TheYear2030Gives131YearsFrom1900AndTheOtherListsTheirFixedItems)
{
    // The assertions on the pointer and the count end the test before an index into a missing or
    // short list.
    ASSERT_NE(nullptr, m_Picker->yearItems);
    ASSERT_EQ(131, m_Picker->yearItems->Count());
    EXPECT_EQ("Year1900", Utf8((*m_Picker->yearItems)[0]->get_name()));
    EXPECT_EQ("Year2030", Utf8((*m_Picker->yearItems)[130]->get_name()));
    // Item n stands n spacings above the first, so the last year is at 130 * 80 = 10400, which a
    // float holds exactly.
    EXPECT_EQ(80.0f * 130.0f, (*m_Picker->yearItems)[130]->get_transform()->get_localPosition().y);
    ASSERT_EQ(12, m_Picker->monthItems->Count());
    // Month items are named by their index from 0, while day and year items carry the value they
    // show: Day31 is at index 30.
    EXPECT_EQ("Month0", Utf8((*m_Picker->monthItems)[0]->get_name()));
    EXPECT_EQ("Month11", Utf8((*m_Picker->monthItems)[11]->get_name()));
    ASSERT_EQ(31, m_Picker->dayItems->Count());
    EXPECT_EQ("Day31", Utf8((*m_Picker->dayItems)[30]->get_name()));
    EXPECT_EQ(m_Picker->dayPanel, (*m_Picker->dayItems)[0]->get_transform()->get_parent());
    EXPECT_EQ(VantoEngine::UI::ScrollMovement::Unbounded, m_Picker->yearScroller->scrollRect->get_movement());
}

TEST_F(DatePickerTest, TheCurrentYearIsTheRuntimeClocksYearToItsLastSecond)
{
    using namespace std::chrono;
    // Second 86399 is 23:59:59, so the second and third cases lie one second apart on the two
    // sides of a new year. The last is noon on a leap day.
    const std::pair<scriptrt::DateTime, int32_t> cases[] = {
        {LocalDate(year{1900} / January / 1), 1900},
        {LocalDate(year{2030} / December / 31, 86399), 2030},
        {LocalDate(year{2031} / January / 1), 2031},
        {LocalDate(year{2028} / February / 29, 43200), 2028},
    };
    for (const auto& [now, expected] : cases)
    {
        SCOPED_TRACE(expected);
        scriptrt::SetDateTimeNowOverride(&now);
        EXPECT_EQ(expected, DatePicker::CurrentYear());
    }
    // The machine's own clock gives a plausible year.
    scriptrt::SetDateTimeNowOverride(nullptr);
    // Only a lower bound can be tested here, as the real year keeps rising.
    EXPECT_GE(DatePicker::CurrentYear(), 2024);
}

TEST_F(DatePickerTest, TheDaySuffixSkipsAPairWhoseSecondTextTheDayEquals)
{
    // "21" ends in "1" and is not "11", so it takes the first pair's suffix. "11" is that pair's
    // exception and matches no other pair, so it falls to the last suffix, as does the empty text,
    // which has no ending to match.
    const std::pair<const char*, const char*> cases[] = {
        {"1", "date.suffix.first"},  {"21", "date.suffix.first"},  {"31", "date.suffix.first"},
        {"2", "date.suffix.second"}, {"22", "date.suffix.second"}, {"3", "date.suffix.third"},
        {"23", "date.suffix.third"}, {"11", "date.suffix.other"},  {"12", "date.suffix.other"},
        {"13", "date.suffix.other"}, {"4", "date.suffix.other"},   {"30", "date.suffix.other"},
        {"", "date.suffix.other"}};
    for (const auto& [day, key] : cases)
    {
        SCOPED_TRACE(day);
        EXPECT_EQ(Lookup(key), Utf8(DatePicker::DaySuffix(scriptrt::StringNew(day))));
    }
}

TEST_F(DatePickerTest, TheFirstDateSnapsAllThreeListsToTheirFirstItemsAndTheLineFollows)
{
    // The lists are first moved off their first items, so that finding them at index 0 afterwards
    // shows a real move and not a position they never left.
    Type("12", "6", "1990");
    EXPECT_EQ(Expected(5, "12", "date.suffix.other", "1990"), Line());
    Type("1", "1", "1900");
    // The indexes are read with no frame run since Type: SetDate has to put the lists in place at
    // once, unlike the buttons, which ease.
    EXPECT_EQ(0, m_Picker->dayScroller->GetNearestIndex());
    EXPECT_EQ(0, m_Picker->monthScroller->GetNearestIndex());
    EXPECT_EQ(0, m_Picker->yearScroller->GetNearestIndex());
    EXPECT_EQ(Expected(0, "1", "date.suffix.first", "1900"), Line());
    // It stays there frame after frame.
    for (int i = 0; i < 10; ++i)
        Line();
    EXPECT_EQ(Expected(0, "1", "date.suffix.first", "1900"), Line());
}

TEST_F(DatePickerTest, AnInputPastAnEndGoesToThatEndAndOneThatIsNoNumberLeavesItsList)
{
    // Puts the lists at indexes 14, 6 and 50, the places where the first row expects them to stay.
    Type("15", "7", "1950");
    struct Case
    {
        const char* day;
        const char* month;
        const char* year;
        // Expected indexes count from 0: day 22 is 21, month 3 is 2 and the year 1999 is 99.
        int32_t dayAt;
        int32_t monthAt;
        int32_t yearAt;
    };
    // The rows share one picker and their order matters, since a list that stays keeps the row
    // before's index: "2.5" in the last row leaves the month at 2, where "+3" had put it.
    const Case cases[] = {
        {"abc", "", "19x0", 14, 6, 50},                   // no numbers: all three stay
        {"40", "13", "3000", 30, 11, 130},                // past the far ends
        {"0", "-5", "1899", 0, 0, 0},                     // before the first items
        {" 22 ", "+3", "1999", 21, 2, 99},                // spaces and a plus sign are read
        {"99999999999", "2.5", "-99999999999", 30, 2, 0}, // too large for a number: the far end; a fraction stays
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.day) + " / " + c.month + " / " + c.year);
        Type(c.day, c.month, c.year);
        EXPECT_EQ(c.dayAt, m_Picker->dayScroller->GetNearestIndex());
        EXPECT_EQ(c.monthAt, m_Picker->monthScroller->GetNearestIndex());
        EXPECT_EQ(c.yearAt, m_Picker->yearScroller->GetNearestIndex());
    }
}

TEST_F(DatePickerTest, TheButtonsMoveAListByOneItemAndItEasesOntoItsMark)
{
    // Starts at indexes 9, 0 and 100. Two steps up and one down should therefore end at day 11 and
    // year 99.
    Type("10", "1", "2000");
    // No frame runs between the two presses, so the second has to count from the first one's
    // target. Counted from where the list still stands, it would end at 10.
    m_Picker->DayUp();
    m_Picker->DayUp();
    m_Picker->MonthDown(); // already at the first month: stays
    m_Picker->YearDown();
    // The buttons only start a movement, so the lists get many frames to come to rest before
    // anything is checked.
    for (int i = 0; i < 200; ++i)
        Line();
    EXPECT_EQ(11, m_Picker->dayScroller->GetNearestIndex());
    EXPECT_EQ(0, m_Picker->monthScroller->GetNearestIndex());
    EXPECT_EQ(99, m_Picker->yearScroller->GetNearestIndex());
    EXPECT_EQ(Expected(0, "12", "date.suffix.other", "1999"), Line());
    // At rest exactly on the mark, not short of it.
    const float mark = m_Picker->dayCentre->get_position().y;
    // The nearest index alone would accept an item almost 40 off its mark, half the spacing, so
    // the position itself is compared.
    EXPECT_NEAR(mark, (*m_Picker->dayItems)[11]->get_transform()->get_position().y, 0.5f);
}
} // namespace datepickertests

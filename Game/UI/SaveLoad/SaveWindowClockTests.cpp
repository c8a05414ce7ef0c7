// The save window and the clock: no day passes while it is open, so the name it proposes, the slot it
// writes and the game that plays on after it hold one day; a game paused there and saved plays on as
// the game loaded from that save.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Game/Model/Time/DayDriver.h"
#include "Game/UI/Popups/ScenarioEventOptionItem.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "Game/UI/SaveLoad/SaveLoadTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Testing/LogCapture.h"

namespace savewindowclocktests
{
using saveloadtestsupport::SaveLoadWindowTest;

class SaveWindowClockTest : public SaveLoadWindowTest
{
protected:
    // Each day played, then a frame of the screens, and the saved state's hash after it.
    std::vector<uint64_t> PlayAndHash(int32_t days)
    {
        std::vector<uint64_t> hashes;
        for (int32_t day = 0; day < days; ++day)
        {
            m_Game.PlayDays(1);
            Driver().Frame();
            hashes.push_back(Game::DayDriver::ComputeSavedStateHash(*m_Session));
        }
        return hashes;
    }

    // An event the days brought waits in its popup over the window: answered with its first option.
    void AnswerOpenEvent()
    {
        Game::ScenarioEventPopup* popup = Game::ScenarioEventPopupHolder::GetCurrent()->popup;
        if (!popup->IsOpenOrOpening())
            return;
        ASSERT_TRUE(Driver().RunUntil([&] { return popup->GetState() == Game::TweenedWindow::kOpen; }, 60, "open"));
        Driver().Frame();
        Driver().Tap((*popup->optionItems)[0]->get_gameObject());
        ASSERT_TRUE(
            Driver().RunUntil([&] { return popup->GetState() == Game::TweenedWindow::kHidden; }, 60, "answered"));
    }

    std::string DateOf(const Game::GameClock& clock) const
    {
        char date[48];
        std::snprintf(date, sizeof(date), Game::Keys::kSaveLoadDateFormat, clock.GetYear(), clock.GetMonth(),
                      clock.GetDayOfMonth());
        return date;
    }
};

// With the clock's own day loop running, frames move the days until the save window opens; while it is
// open they do not, and the name it proposes carries the day the slot then holds; closed by its save, the
// days move again at the speed they ran.
TEST_F(SaveWindowClockTest, FramesMoveNoDayWhileTheSaveWindowIsOpenAndTheNameAndSlotHoldItsDay)
{
    LogCapture quiet;
    m_Game.PlayDays(3);
    Game::GameClock* clock = m_Session->GetClock();
    clock->SetDriven(false);
    clock->SetSpeed(1);
    const int32_t first = clock->GetDay();
    ASSERT_TRUE(Driver().RunUntil([&] { return clock->GetDay() > first; }, 2000, "a day in frames"));
    const int32_t counted = clock->GetDay();
    int32_t framesPerDay = 0;
    while (clock->GetDay() == counted && framesPerDay < 2000)
    {
        Driver().Frame();
        ++framesPerDay;
    }
    ASSERT_GT(clock->GetDay(), counted) << "the days stopped before the window opened";

    m_Window->OpenSave();
    const int32_t openDay = clock->GetDay();
    const std::string proposed = Typed();
    Driver().Frames(3 * framesPerDay + 2);
    EXPECT_EQ(openDay, clock->GetDay()) << "days passed behind the open save window";
    EXPECT_TRUE(clock->IsPaused());
    EXPECT_NE(std::string::npos, proposed.find(DateOf(*clock))) << proposed;
    Driver().Tap(InWindow("Panel/SaveRow/Save"));
    ASSERT_TRUE(Driver().RunUntil([&] { return !m_Window->IsShown(); }, 20, "the window hides after the save"));
    EXPECT_EQ(openDay, clock->GetDay());
    m_Window->OpenLoad();
    Driver().Frames(2);
    ASSERT_FALSE(Items().empty());
    Game::SaveSlotItem* item = ItemOf(proposed.c_str());
    ASSERT_NE(nullptr, item) << proposed;
    EXPECT_EQ(scriptrt::StringToUTF8(clock->FormatDate(openDay)),
              scriptrt::StringToUTF8(item->GetSlot()->gameDateText));
    m_Window->Hide();
    EXPECT_EQ(1, clock->GetSpeedIndex()) << "the speed that ran before the window";
    ASSERT_TRUE(Driver().RunUntil([&] { return clock->GetDay() > openDay; }, 4 * framesPerDay, "days after"));
    clock->SetSpeed(0);
    clock->SetDriven(true);
}

// Paused by the player while the save window is open and saved there, the game that plays on and the
// game loaded from that save play the same days.
TEST_F(SaveWindowClockTest, AGamePausedInTheSaveWindowPlaysOnAsTheGameLoadedFromItsSave)
{
    constexpr int32_t kDays = 7;
    LogCapture quiet;
    Game::GameClock* clock = m_Session->GetClock();
    clock->SetSpeed(2);
    m_Game.PlayDays(4);
    m_Window->OpenSave();
    Driver().Frames(2);
    clock->Pause();
    Type("paused");
    Driver().Tap(InWindow("Panel/SaveRow/Save"));
    ASSERT_TRUE(Driver().RunUntil([&] { return !m_Window->IsShown(); }, 20, "the window hides after the save"));
    const int32_t savedDay = clock->GetDay();
    const std::vector<uint64_t> played = PlayAndHash(kDays);

    AnswerOpenEvent();
    // The load's clock ran otherwise since (as a fresh process's would): the loaded game runs at the speed
    // its save left, not at whatever the clock last paused from.
    clock->SetSpeed(1);
    clock->Pause();
    clock->Resume();
    m_Window->OpenLoad();
    Driver().Frames(2);
    Game::SaveSlotItem* item = ItemOf("paused");
    ASSERT_NE(nullptr, item);
    Driver().Tap(ItemButton(item, "Action"));
    ASSERT_TRUE(Driver().RunUntil([&] { return clock->GetDay() == savedDay; }, 10, "the loaded game"));
    const std::vector<uint64_t> loaded = PlayAndHash(kDays);
    // The saved state: the ties' shares a load recomputes from its day's world differ from those the game
    // that played on keeps from the first of the month until the next month's recomputation.
    for (size_t day = 0; day < played.size(); ++day)
        ASSERT_EQ(played[day], loaded[day]) << "the saved state, day " << savedDay + 1 + day;
}
} // namespace savewindowclocktests

// The save window and the clock: no day passes while it is open, so the name it proposes, the slot it
// writes and the game that plays on after it hold one day; a game paused there and saved plays on as
// the game loaded from that save.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Game/Data/Saves/SaveGameFile.h"
#include "Game/Model/Base/BinaryStream.h"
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
    for (size_t day = 0; day < played.size(); ++day)
        ASSERT_EQ(played[day], loaded[day]) << "the saved state, day " << savedDay + 1 + day;
}
// The clock's own loops play the days in frames (no day driver); a game paused for a number of frames in
// the middle of an interval is saved there, stays paused as long again, and plays on: the game loaded from
// that save plays the same days. The relations tick in an interval group: a wait that counted the paused
// frames, or began afresh at the load, put the loaded game's relations a tick off the saved game's.
class PausedSaveFramesTest : public SaveWindowClockTest, public ::testing::WithParamInterface<int32_t>
{
protected:
    // The clock's day loop and interval loops run the game from here, as in the player.
    void RunOnTheClocksOwnLoops()
    {
        Game::GameClock* clock = m_Session->GetClock();
        clock->SetDriven(false);
        clock->RememberSpeed();
        clock->Start();
        clock->SetSpeed(1);
    }

    // Frames until `days` more days have begun, with the saved state's hash as each begins.
    std::vector<uint64_t> PlayDaysInFrames(int32_t days)
    {
        const Game::GameClock* clock = m_Session->GetClock();
        std::vector<uint64_t> hashes;
        const int32_t last = clock->GetDay() + days;
        int32_t day = clock->GetDay();
        for (int32_t frame = 0; frame < 200 * days && day < last; ++frame)
        {
            Driver().Frame();
            if (clock->GetDay() != day)
            {
                day = clock->GetDay();
                hashes.push_back(Game::DayDriver::ComputeSavedStateHash(*m_Session));
            }
        }
        EXPECT_EQ(last, day) << "the days stopped";
        return hashes;
    }

    void TearDown() override
    {
        if (m_Session != nullptr && VantoEngine::IsAlive(m_Session->GetClock()))
        {
            m_Session->GetClock()->SetSpeed(0);
            m_Session->GetClock()->SetDriven(true);
        }
        SaveWindowClockTest::TearDown();
    }
};

TEST_P(PausedSaveFramesTest, AGamePausedMidIntervalAndSavedPlaysOnAsTheGameLoadedFromItsSave)
{
    constexpr int32_t kDays = 12;
    const int32_t pausedFrames = GetParam();
    LogCapture quiet;
    m_Game.PlayDays(3);
    RunOnTheClocksOwnLoops();
    Game::GameClock* clock = m_Session->GetClock();
    PlayDaysInFrames(2);
    // Between two of the relations' ticks, and a few frames into the day.
    Driver().Frames(3);
    clock->Pause();
    Driver().Frames(pausedFrames);
    // As the save manager saves: the speed the game resumes to is the one its load starts at.
    clock->RememberSpeed();
    Game::BinaryWriter writer;
    std::string error;
    ASSERT_TRUE(Game::SaveGameFile::Write(*m_Session, {2017, 12, 31, 23, 59, 58}, writer, error)) << error;
    const std::vector<uint8_t> saved(writer.Bytes().begin(), writer.Bytes().end());
    const int32_t savedDay = clock->GetDay();
    Driver().Frames(pausedFrames);
    clock->Resume();
    const std::vector<uint64_t> played = PlayDaysInFrames(kDays);

    AnswerOpenEvent();
    const Game::SaveResult loaded = m_Session->GetSaveGames()->LoadBytes(saved, "paused");
    ASSERT_TRUE(loaded.ok) << loaded.message;
    ASSERT_EQ(savedDay, clock->GetDay());
    EXPECT_FALSE(clock->IsPaused()) << "the loaded game runs at the speed the saved one resumed to";
    const std::vector<uint64_t> replayed = PlayDaysInFrames(kDays);
    ASSERT_EQ(played.size(), replayed.size());
    for (size_t day = 0; day < played.size(); ++day)
        ASSERT_EQ(played[day], replayed[day]) << "the saved state, day " << savedDay + 1 + day;
}

// No pause, a pause shorter than a relations' interval, one of several intervals, and one past a day.
INSTANTIATE_TEST_SUITE_P(PauseLengths, PausedSaveFramesTest, ::testing::Values(0, 5, 40, 130));
} // namespace savewindowclocktests

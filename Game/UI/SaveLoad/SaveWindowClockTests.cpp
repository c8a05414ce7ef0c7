// The save window and the clock: no day passes while it is open, so the name it proposes, the slot it
// writes and the game that plays on after it hold one day; a game paused there and saved plays on as
// the game loaded from that save.

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/Saves/SaveGameFile.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/DayDriver.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/WindowCatalog.h"
#include "Game/UI/Hud/GameHud.h"
#include "Game/UI/Popups/DialogBase.h"
#include "Game/UI/Popups/DialogBuilder.h"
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

// The window over the game menu that already holds the clock, closed twice, leaves it to the menu; the
// window closed by a load gives its hold back once: a pause the player makes afterwards stays.
TEST_F(SaveWindowClockTest, TheWindowGivesTheClockBackOnceOverTheMenuClosedTwiceOrClosedByALoad)
{
    LogCapture quiet;
    Game::GameClock* clock = m_Session->GetClock();
    clock->SetSpeed(2);
    Game::GameWindowBase* menu = Panels()->GetGameMenuWindow();
    ASSERT_NE(nullptr, menu);
    menu->Show();
    Driver().Frames(2);
    ASSERT_TRUE(clock->IsPaused()) << "the menu holds the clock";
    m_Window->OpenSave();
    Driver().Frames(2);
    ASSERT_TRUE(m_Window->IsShown());
    Driver().Tap(InWindow("Panel/Close"));
    Driver().Tap(InWindow("Panel/Close"));
    Driver().Frames(2);
    EXPECT_FALSE(m_Window->IsShown());
    EXPECT_TRUE(clock->IsPaused()) << "the menu still holds the clock";
    menu->Hide();
    Driver().Frames(2);
    EXPECT_EQ(2, clock->GetSpeedIndex()) << "the speed before the menu";

    SaveThroughWindow("atTwo");
    EXPECT_EQ(2, clock->GetSpeedIndex());
    clock->SetSpeed(1);
    m_Window->OpenLoad();
    Driver().Frames(2);
    Game::SaveSlotItem* item = ItemOf("atTwo");
    ASSERT_NE(nullptr, item);
    Driver().Tap(ItemButton(item, "Action"));
    ASSERT_TRUE(Driver().RunUntil([&] { return !m_Window->IsShown(); }, 20, "the load closes the window"));
    Driver().Frames(2);
    EXPECT_EQ(2, clock->GetSpeedIndex()) << "the loaded game runs at its saved speed";
    clock->Pause();
    m_Window->Hide();
    Driver().Frames(2);
    EXPECT_TRUE(clock->IsPaused()) << "the window's hold was given back already";
}

// A window destroyed while it holds the clock (its scene torn down under it) gives its hold back: the
// clock runs again unless it stood before, and the next window to open stops it and lets it go as ever.
// A hold left behind kept the clock stopped for good, whatever window opened and closed after.
// A game the player paused, then a save loaded over it from the load window: the loaded game runs at its
// saved speed once the window is gone, with no hold left on the clock; the old game's pause is not the
// loaded game's.
TEST_F(SaveWindowClockTest, ASaveLoadedOverAPausedGameRunsAtItsSavedSpeedWithNoHoldLeft)
{
    LogCapture quiet;
    Game::GameClock* clock = m_Session->GetClock();
    clock->SetSpeed(2);
    SaveThroughWindow("atTwo");
    clock->SetSpeed(1);
    clock->Pause();
    m_Window->OpenLoad();
    Driver().Frames(2);
    EXPECT_EQ(1, clock->GetHoldCount());
    Game::SaveSlotItem* item = ItemOf("atTwo");
    ASSERT_NE(nullptr, item);
    Driver().Tap(ItemButton(item, "Action"));
    ASSERT_TRUE(Driver().RunUntil([&] { return !m_Window->IsShown(); }, 20, "the load closes the window"));
    Driver().Frames(2);
    EXPECT_EQ(0, clock->GetHoldCount());
    EXPECT_FALSE(clock->IsPaused()) << "the loaded game runs";
    EXPECT_EQ(2, clock->GetSpeedIndex()) << "at its saved speed";
}

class DestroyedHolderTest : public SaveWindowClockTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(DestroyedHolderTest, AWindowDestroyedWhileItHoldsTheClockGivesItsHoldBack)
{
    LogCapture quiet;
    const bool pausedBefore = GetParam();
    Game::GameClock* clock = m_Session->GetClock();
    clock->SetSpeed(2);
    if (pausedBefore)
        clock->Pause();
    Game::GameWindowBase* menu = Panels()->GetGameMenuWindow();
    ASSERT_NE(nullptr, menu);
    menu->Show();
    Driver().Frames(2);
    ASSERT_TRUE(clock->IsPaused());
    ASSERT_EQ(1, clock->GetHoldCount());
    VantoEngine::Object::DestroyImmediate(menu->get_gameObject());
    Driver().Frames(2);
    EXPECT_EQ(0, clock->GetHoldCount());
    EXPECT_EQ(pausedBefore, clock->IsPaused());

    m_Window->OpenSave();
    Driver().Frames(2);
    EXPECT_TRUE(clock->IsPaused()) << "the save window holds the clock";
    m_Window->Hide();
    Driver().Frames(2);
    EXPECT_EQ(pausedBefore, clock->IsPaused()) << "the save window closed";
    EXPECT_EQ(0, clock->GetHoldCount());
    if (!pausedBefore)
    {
        EXPECT_EQ(2, clock->GetSpeedIndex());
    }
}

// The HUD torn down with a pausing dialog up gives the dialog's hold back with it.
TEST_P(DestroyedHolderTest, TheHudDestroyedUnderAPausingDialogGivesTheDialogsHoldBack)
{
    LogCapture quiet;
    const bool pausedBefore = GetParam();
    Game::GameClock* clock = m_Session->GetClock();
    clock->SetSpeed(2);
    if (pausedBefore)
        clock->Pause();
    VantoEngine::Transform* canvas = Panels()->GetMainCanvas()->get_transform();
    auto* dialog = Game::Authoring::WindowRoot<Game::TitledDialog>("Holding dialog", canvas);
    dialog->kind = Game::DialogBase::kUrgent;
    dialog->pausesGameDefault = true;
    dialog->pausesGame = true;
    Game::Authoring::DialogBuilder::Fill(dialog, {320.0f, 200.0f}, m_Hud.flatSprite,
                                         {Game::Keys::kWarPreviewDeclareKey, Game::Keys::kWarPreviewBackKey});
    dialog->Show(scriptrt::StringNew("Holding dialog"));
    Game::GameHud::GetInstance()->EnqueueDialog(dialog);
    ASSERT_TRUE(Driver().RunUntil([&] { return dialog->IsShown(); }, 60, "the dialog shown"));
    Driver().Frames(2);
    ASSERT_TRUE(clock->IsPaused());
    ASSERT_EQ(1, clock->GetHoldCount());

    m_Hud.Destroy();
    Driver().Frames(2);
    EXPECT_EQ(0, clock->GetHoldCount());
    EXPECT_EQ(pausedBefore, clock->IsPaused());
    if (!pausedBefore)
    {
        EXPECT_EQ(2, clock->GetSpeedIndex());
    }
    // A HUD again for the tear-down.
    m_Hud = Game::Authoring::HudBuilder::Build();
    m_Hud.Activate();
    Driver().Frames(2);
}

INSTANTIATE_TEST_SUITE_P(PausedBefore, DestroyedHolderTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? std::string("Paused") : std::string("Running"); });

// One of the game menu and the save window open over the other, and the one beneath closed first (the
// menu by its key): the clock stays stopped while the other is open, and runs at its speed once both close.
TEST_F(SaveWindowClockTest, TheWindowBeneathClosedFirstLeavesTheClockStoppedUntilBothClose)
{
    LogCapture quiet;
    Game::GameClock* clock = m_Session->GetClock();
    Game::GameWindowBase* menu = Panels()->GetGameMenuWindow();
    ASSERT_NE(nullptr, menu);
    for (const bool menuFirst : {true, false})
    {
        clock->SetSpeed(2);
        if (menuFirst)
        {
            Driver().Key(SDLK_F1);
            m_Window->OpenSave();
        }
        else
        {
            m_Window->OpenSave();
            Driver().Frames(2);
            Driver().Key(SDLK_F1);
        }
        Driver().Frames(2);
        ASSERT_TRUE(menu->IsShown()) << menuFirst;
        ASSERT_TRUE(m_Window->IsShown()) << menuFirst;
        if (menuFirst)
            Driver().Key(SDLK_F1);
        else
            m_Window->Hide();
        Driver().Frames(2);
        EXPECT_NE(menu->IsShown(), m_Window->IsShown()) << menuFirst;
        EXPECT_TRUE(clock->IsPaused()) << "the window left open holds the clock, menu first " << menuFirst;
        if (menuFirst)
            m_Window->Hide();
        else
            Driver().Key(SDLK_F1);
        Driver().Frames(2);
        ASSERT_FALSE(menu->IsShown() || m_Window->IsShown()) << menuFirst;
        EXPECT_EQ(2, clock->GetSpeedIndex()) << "the speed before either, menu first " << menuFirst;
    }
}

// The game menu, the save window and a pausing dialog each take one of the clock's holds: opened over
// one another and closed in any order, the clock stays stopped while any is open and runs again, at the
// speed before the first, once the last closes (and stays stopped when it stood before the first).
TEST_F(SaveWindowClockTest, WindowsOpenOverOneAnotherGiveTheClockBackOnceTheLastClosesInAnyOrder)
{
    LogCapture quiet;
    Game::GameClock* clock = m_Session->GetClock();
    Game::GameWindowBase* menu = Panels()->GetGameMenuWindow();
    ASSERT_NE(nullptr, menu);
    Game::GameHud& hud = Game::Checked::Ref(Game::GameHud::GetInstance(), "the HUD");
    enum Window
    {
        kMenu,
        kSave,
        kDialog
    };
    const auto name = [](Window window) { return window == kMenu ? "menu" : window == kSave ? "save" : "dialog"; };
    struct Case
    {
        std::vector<Window> opened;
        std::vector<Window> closed;
        int32_t speedBefore;
    };
    const std::vector<Case> cases = {
        {{kDialog, kMenu}, {kDialog, kMenu}, 2}, // the lower one closed first
        {{kMenu, kDialog}, {kMenu, kDialog}, 2},
        {{kDialog, kMenu}, {kMenu, kDialog}, 2}, // the upper one closed first
        {{kSave, kDialog, kMenu}, {kSave, kMenu, kDialog}, 1},
        {{kDialog, kMenu}, {kDialog, kMenu}, 0}, // paused before: paused after
    };
    for (const Case& c : cases)
    {
        std::string what = "opened";
        for (const Window window : c.opened)
            what += std::string(" ") + name(window);
        what += ", closed";
        for (const Window window : c.closed)
            what += std::string(" ") + name(window);
        what += ", speed " + std::to_string(c.speedBefore);
        clock->SetSpeed(c.speedBefore);
        Game::TitledDialog* dialog = nullptr;
        for (const Window window : c.opened)
        {
            if (window == kMenu)
                Driver().Key(SDLK_F1);
            else if (window == kSave)
                m_Window->OpenSave();
            else
            {
                VantoEngine::Transform* canvas = Panels()->GetMainCanvas()->get_transform();
                dialog = Game::Authoring::WindowRoot<Game::TitledDialog>("Holding dialog", canvas);
                dialog->kind = Game::DialogBase::kUrgent;
                dialog->pausesGameDefault = true;
                dialog->pausesGame = true;
                Game::Authoring::DialogBuilder::Fill(
                    dialog, {320.0f, 200.0f}, m_Hud.flatSprite,
                    {Game::Keys::kWarPreviewDeclareKey, Game::Keys::kWarPreviewBackKey});
                dialog->Show(scriptrt::StringNew("Holding dialog"));
                hud.EnqueueDialog(dialog);
                ASSERT_TRUE(Driver().RunUntil([&] { return dialog->IsShown(); }, 60, "the dialog shown")) << what;
            }
            Driver().Frames(2);
        }
        ASSERT_TRUE(!dialog || dialog->IsShown()) << what;
        EXPECT_TRUE(clock->IsPaused()) << what;
        for (size_t i = 0; i < c.closed.size(); ++i)
        {
            const Window window = c.closed[i];
            if (window == kMenu)
                Driver().Key(SDLK_F1);
            else if (window == kSave)
                m_Window->Hide();
            else
            {
                Driver().Tap(dialog->firstButton);
                ASSERT_TRUE(Driver().RunUntil([&] { return dialog->GetState() == Game::DialogBase::kHidden; }, 60,
                                              "the dialog hidden"))
                    << what;
            }
            Driver().Frames(2);
            if (i + 1 < c.closed.size())
            {
                EXPECT_TRUE(clock->IsPaused()) << what << ": still held after " << name(window);
            }
        }
        ASSERT_FALSE(menu->IsShown() || m_Window->IsShown()) << what;
        EXPECT_EQ(c.speedBefore, clock->GetSpeedIndex()) << what;
        EXPECT_EQ(0, clock->GetHoldCount()) << what;
        if (dialog != nullptr)
            VantoEngine::Object::Destroy(dialog->get_gameObject());
        Driver().Frames(2);
    }
}

// The clock's own loops play the days in frames (no day driver); a game paused for a number of frames in
// the middle of an interval is saved there, stays paused as long again, and plays on: the game loaded from
// that save plays the same days. The relations tick in an interval group: a wait that counted the paused
// frames, or began afresh at the load, put the loaded game's relations a tick off the saved game's.
class ClockLoopsTest : public SaveWindowClockTest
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

    // The saved game's bytes, three frames into a day and between two of the relations' ticks.
    std::vector<uint8_t> SaveMidDay()
    {
        m_Game.PlayDays(3);
        RunOnTheClocksOwnLoops();
        PlayDaysInFrames(2);
        Driver().Frames(3);
        m_Session->GetClock()->RememberSpeed();
        Game::BinaryWriter writer;
        std::string error;
        EXPECT_TRUE(Game::SaveGameFile::Write(*m_Session, {2017, 12, 31, 23, 59, 58}, writer, error)) << error;
        return {writer.Bytes().begin(), writer.Bytes().end()};
    }
};

// The waits, as the clock's record holds them, compared field by field.
std::string SaveClockWaitsText(const Game::ClockWaitsRecord& record)
{
    std::string text = std::to_string(record.day.GetSeconds()) + "/" + std::to_string(record.day.GetElapsed());
    for (const Game::ClockWaitsRecord::Group& group : record.groups)
        text += " " + std::to_string(group.id) + (group.started ? "+" : "-") + std::to_string(group.wait.GetSeconds()) +
                "/" + std::to_string(group.wait.GetElapsed());
    return text;
}

void SaveClockPutDouble(std::vector<uint8_t>& bytes, size_t at, double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    for (size_t i = 0; i < 8; ++i)
        bytes[at + i] = static_cast<uint8_t>(bits >> (8 * i));
}

// The clock's waits end the file. Missing, cut, with a count no file could hold, or with a wait that is no
// number of seconds, the save is refused before anything of it is applied: the game goes on as it was. A
// record naming a group this scene does not have loads, the scene's own group starting afresh.
TEST_F(ClockLoopsTest, ADamagedWaitsRecordRefusesTheLoadAndTheGameGoesOnAsItWas)
{
    LogCapture quiet;
    const std::vector<uint8_t> saved = SaveMidDay();
    Game::GameClock* clock = m_Session->GetClock();
    Game::BinaryWriter waitsWriter;
    clock->WriteWaitsRecord(waitsWriter);
    const std::vector<uint8_t> waits(waitsWriter.Bytes().begin(), waitsWriter.Bytes().end());
    // The day's wait (two doubles), the group count, then per group an id, a flag and two doubles.
    constexpr size_t kCountAt = 16, kGroupAt = 20, kGroupBytes = 21;
    ASSERT_GE(waits.size(), kGroupAt + kGroupBytes) << "the scene has an interval group";
    const size_t bodyEnd = saved.size() - waits.size();
    Driver().Frames(2); // the game moves on from its save
    const auto withWaits = [&](const std::vector<uint8_t>& record)
    {
        std::vector<uint8_t> bytes(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(bodyEnd));
        bytes.insert(bytes.end(), record.begin(), record.end());
        EXPECT_TRUE(Game::SaveGameFile::Seal(bytes));
        return bytes;
    };
    const auto changed = [&waits](size_t at, std::vector<uint8_t> with)
    {
        std::vector<uint8_t> record = waits;
        std::copy(with.begin(), with.end(), record.begin() + static_cast<std::ptrdiff_t>(at));
        return record;
    };
    const auto withDouble = [&waits](size_t at, double value)
    {
        std::vector<uint8_t> record = waits;
        SaveClockPutDouble(record, at, value);
        return record;
    };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> record;
    };
    const Case refused[] = {
        {"missing", {}},
        {"cut in the day's wait", std::vector<uint8_t>(waits.begin(), waits.begin() + 10)},
        {"cut in a group", std::vector<uint8_t>(waits.begin(), waits.end() - 5)},
        {"a count of 2^31", changed(kCountAt, {0x00, 0x00, 0x00, 0x80})},
        {"a count of 2^31 - 1", changed(kCountAt, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"a negative day", withDouble(0, -1.0)},
        {"a day's length that is not a number", withDouble(0, std::nan(""))},
        {"a group's elapsed not a number", withDouble(kGroupAt + 5 + 8, std::nan(""))},
        {"a group's negative wait", withDouble(kGroupAt + 5, -0.25)},
    };
    for (const Case& test : refused)
    {
        const uint64_t hash = Game::DayDriver::ComputeSavedStateHash(*m_Session);
        const std::string before = SaveClockWaitsText(clock->CreateWaitsRecord());
        const int32_t speed = clock->GetSpeedIndex();
        const Game::SaveResult result = m_Session->GetSaveGames()->LoadBytes(withWaits(test.record), "damaged");
        EXPECT_FALSE(result.ok) << test.what;
        EXPECT_NE(std::string::npos, result.message.find("record 20 (GameClock waits) cannot be read"))
            << test.what << ": " << result.message;
        EXPECT_EQ(hash, Game::DayDriver::ComputeSavedStateHash(*m_Session)) << test.what;
        EXPECT_EQ(before, SaveClockWaitsText(clock->CreateWaitsRecord())) << test.what;
        EXPECT_EQ(speed, clock->GetSpeedIndex()) << test.what;
        EXPECT_EQ(Game::GameSession::kStatePlaying, m_Session->GetGameState()) << test.what;
    }
    PlayDaysInFrames(2);

    std::vector<uint8_t> unknown = changed(kGroupAt, {0x39, 0x30, 0x00, 0x00}); // group 12345
    const Game::SaveResult loaded = m_Session->GetSaveGames()->LoadBytes(withWaits(unknown), "unknown group");
    ASSERT_TRUE(loaded.ok) << loaded.message;
    for (const Game::ClockWaitsRecord::Group& group : clock->CreateWaitsRecord().groups)
        EXPECT_NE(12345, group.id);
    PlayDaysInFrames(3);
}

// A game loaded mid-interval and then reset to a new game starts every wait afresh: none of the loaded
// game's waits carry over into the new one.
TEST_F(ClockLoopsTest, ANewGameAfterALoadStartsEveryWaitAfresh)
{
    LogCapture quiet;
    const std::vector<uint8_t> saved = SaveMidDay();
    Game::GameClock* clock = m_Session->GetClock();
    const Game::SaveResult loaded = m_Session->GetSaveGames()->LoadBytes(saved, "mid-day");
    ASSERT_TRUE(loaded.ok) << loaded.message;
    const Game::ClockWaitsRecord restored = clock->CreateWaitsRecord();
    ASSERT_GT(restored.day.GetElapsed(), 0.0) << "the load put the day's wait back part-way";
    // A load whose record was applied but whose game never started (its set-up failed), then a new game.
    clock->ApplyWaitsRecord(restored);
    clock->ResetToScenarioStart();
    clock->Start();
    const Game::ClockWaitsRecord fresh = clock->CreateWaitsRecord();
    EXPECT_EQ(0.0, fresh.day.GetElapsed());
    for (const Game::ClockWaitsRecord::Group& group : fresh.groups)
    {
        EXPECT_EQ(0.0, group.wait.GetElapsed()) << group.id;
        const Game::TimeGroup* scene = clock->FindGroup(group.id);
        ASSERT_NE(nullptr, scene);
        EXPECT_EQ(!scene->startsOnFirstDay, group.started) << "a first-day group waits for the first day";
    }
    PlayDaysInFrames(2);
}

class PausedSaveFramesTest : public ClockLoopsTest, public ::testing::WithParamInterface<std::pair<int32_t, int32_t>>
{
};

TEST_P(PausedSaveFramesTest, AGamePausedMidIntervalAndSavedPlaysOnAsTheGameLoadedFromItsSave)
{
    constexpr int32_t kDays = 12;
    const auto [framesIntoDay, pausedFrames] = GetParam();
    LogCapture quiet;
    m_Game.PlayDays(3);
    RunOnTheClocksOwnLoops();
    Game::GameClock* clock = m_Session->GetClock();
    PlayDaysInFrames(2);
    // Between two of the relations' ticks, a few frames into the day or in the frame it began.
    Driver().Frames(framesIntoDay);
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

// No pause, a pause shorter than a relations' interval, one of several intervals, and one past a day;
// three frames into the day, and in the very frame it began.
INSTANTIATE_TEST_SUITE_P(PauseLengths, PausedSaveFramesTest,
                         ::testing::Values(std::pair{3, 0}, std::pair{3, 5}, std::pair{3, 40}, std::pair{3, 130},
                                           std::pair{0, 0}, std::pair{0, 40}));
} // namespace savewindowclocktests

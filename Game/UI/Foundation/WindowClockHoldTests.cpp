// The windows that stop time, each with one of the clock's holds: a pausing popup message of the window
// queue, the level decision of the period choice, the event report, the unit
// amount window, the province release window and the game menu. Opened over one another and closed in
// several orders, the clock stays stopped while any is open and runs again, at the speed before the
// first, once the last closes; a clock paused before the first stays paused. Destroyed while open, a
// window gives its hold back as its close would have.

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Diplomacy/Events/EventReport.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Foundation/ScreenRegistry.h"
#include "Game/UI/Nation/NationLevelWindow.h"
#include "Game/UI/Popups/EventReportWindow.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Provinces/ProvinceReleaseWindow.h"
#include "Game/UI/SaveLoad/SaveLoadTestSupport.h"
#include "Game/UI/War/UnitAmountWindow.h"
#include "Game/UI/War/UnitDeploymentPanel.h"
#include "Game/UI/War/WarNoticeWindow.h"
#include "Testing/LogCapture.h"

namespace windowclockholdtests
{
// Selects the window in Open, Close and the case lists, and is also the parameter type of the
// destroyed-while-open tests.
enum class Holder
{
    Message,
    Level,
    Report,
    Amount,
    Release,
    Menu
};

// The names go into failure traces and become the last part of the parameterised tests' names, so
// they must stay distinct and hold letters, digits or underscores only, as GoogleTest demands.
const char* HolderName(Holder holder)
{
    switch (holder)
    {
    case Holder::Message:
        return "message";
    case Holder::Level:
        return "level";
    case Holder::Report:
        return "report";
    case Holder::Amount:
        return "amount";
    case Holder::Release:
        return "release";
    case Holder::Menu:
        return "menu";
    }
    // Reached only by a value outside the enumerators; it could not serve as a test name.
    return "?";
}

// The accessors look their window up anew on each call and keep no pointer, because the
// destroyed-while-open test replaces the whole HUD between passes. Open and Close pair up by
// holder and use the accessors' results without a null check, so a test has to know that its
// windows exist first.
class WindowClockHoldTest : public saveloadtestsupport::SaveLoadWindowTest
{
protected:
    Game::PopupWindow* Popup() const { return Panels()->GetPopupWindow(); }
    Game::NationLevelWindow* Level() const
    {
        return dynamic_cast<Game::NationLevelWindow*>(Panels()->GetNationLevelWindow());
    }
    Game::EventReportWindow* Report() const
    {
        return dynamic_cast<Game::EventReportWindow*>(Panels()->GetEventReportWindow());
    }
    Game::UnitAmountWindow* Amount() const
    {
        // The amount window is reached through the war notice window's deployment panel; a missing
        // notice window or panel gives null here, not a crash.
        auto* notice = dynamic_cast<Game::WarNoticeWindow*>(Panels()->GetWarNoticeWindow());
        return notice != nullptr && notice->deploymentPanel != nullptr ? notice->deploymentPanel->amountWindow
                                                                       : nullptr;
    }
    Game::ProvinceReleaseWindow* Release() const
    {
        Game::ScreenRegistry* registry = Game::ScreenRegistry::GetInstance();
        return registry != nullptr ? registry->GetProvinceReleaseWindow() : nullptr;
    }

    // Opened as the game opens it, then up on the screen.
    void Open(Holder holder)
    {
        switch (holder)
        {
        case Holder::Message:
            Game::PopupWindow::ShowMessage(nullptr, scriptrt::StringNew("Held"), scriptrt::StringNew("A message"), 0,
                                           true, nullptr, nullptr);
            // The queue shows a waiting message from its Update, one frame step at a time, so
            // frames have to run before the popup can be up.
            ASSERT_TRUE(Driver().RunUntil([&] { return Popup()->IsShown(); }, 20, "the message shown"));
            break;
        case Holder::Level:
            m_Session->GetPlayerNation()->SetTierPeriodStarted(true);
            Game::Nation::Screens.showPeriodChoice(m_Session->GetPlayerNation());
            ASSERT_TRUE(Driver().RunUntil([&] { return Level()->IsShown(); }, 20, "the period choice shown"));
            break;
        case Holder::Report:
            Report()->ShowReport(Game::EventReport::New(scriptrt::StringNew("Report"), scriptrt::StringNew("Text")),
                                 m_Session->GetPlayerNation());
            ASSERT_TRUE(Driver().RunUntil([&] { return Report()->IsShown(); }, 20, "the report shown"));
            break;
        case Holder::Amount:
            Amount()->Open((*m_Session->GetDefinitionDatabase()->unitTypes)[0], 3, 0, 10, 0, true);
            // No frames are run first: this window has to be shown by the time its Open returns.
            ASSERT_TRUE(Amount()->IsShown());
            break;
        case Holder::Release:
            Release()->Show();
            // Waits for the end of the opening tween, not just for the window to be visible, so a
            // later Cancel starts from a fully open window.
            ASSERT_TRUE(Driver().RunUntil([&] { return Release()->GetState() == Game::TweenedWindow::kOpen; }, 60,
                                          "the release window open"));
            break;
        case Holder::Menu:
            // Its key (which opens no menu over a popup).
            Driver().Key(SDLK_F1);
            ASSERT_TRUE(Driver().RunUntil([&] { return Panels()->GetGameMenuWindow()->IsShown(); }, 20, "the menu"));
            break;
        }
        // Two further frames let the updates that follow an opening run before the caller looks at
        // the clock. A fatal assertion above leaves only this method; the calling test goes on.
        Driver().Frames(2);
    }

    // Closed by its answer (the message by Escape, the menu by its key), then gone from the screen.
    void Close(Holder holder)
    {
        switch (holder)
        {
        case Holder::Message:
            // The queue acts on the release of Escape and looks at the popup before any other
            // window, so this answers the message and leaves the windows beneath it open. It works
            // only for a popup that shows no choice and is not locked against Escape.
            Driver().Key(SDLK_ESCAPE);
            ASSERT_TRUE(Driver().RunUntil([&] { return !Popup()->IsShown(); }, 60, "the message answered"));
            break;
        case Holder::Level:
            Level()->Decline();
            ASSERT_FALSE(Level()->IsShown());
            break;
        case Holder::Report:
            Report()->Confirm();
            ASSERT_FALSE(Report()->IsShown());
            break;
        case Holder::Amount:
            Amount()->Hide();
            break;
        case Holder::Release:
            Release()->Cancel();
            ASSERT_TRUE(Driver().RunUntil([&] { return Release()->GetState() == Game::TweenedWindow::kHidden; }, 60,
                                          "the release window closed"));
            break;
        case Holder::Menu:
            // The key hides a shown menu without the popup check that opening makes. That lets the
            // case opened as menu, level, message close its menu first, from under the message.
            Driver().Key(SDLK_F1);
            ASSERT_TRUE(Driver().RunUntil([&] { return !Panels()->GetGameMenuWindow()->IsShown(); }, 20, "menu"));
            break;
        }
        Driver().Frames(2);
    }
};

// All cases run on one session and one clock, so each has to end with no hold left, or the next
// would start with the clock already held.
TEST_F(WindowClockHoldTest, WindowsOpenOverOneAnotherGiveTheClockBackOnceTheLastClosesInAnyOrder)
{
    LogCapture quiet;
    // Open and Close dereference these windows unchecked, so a missing one ends the test here.
    ASSERT_NE(nullptr, Popup());
    ASSERT_NE(nullptr, Level());
    ASSERT_NE(nullptr, Report());
    ASSERT_NE(nullptr, Amount());
    ASSERT_NE(nullptr, Release());
    Game::GameClock* clock = m_Session->GetClock();
    struct Case
    {
        std::vector<Holder> opened;
        std::vector<Holder> closed;
        int32_t speedBefore;
    };
    // In the first case the speed is 2 and two windows take the hold count to 1, then 2. Closing
    // the amount window leaves 1, so the clock stays stopped; closing the message leaves 0 and
    // index 2 returns. Both lists of a case must name the same holders. The menu has to be opened
    // before a message, since its key opens nothing over a popup.
    const std::vector<Case> cases = {
        {{Holder::Amount, Holder::Message}, {Holder::Amount, Holder::Message}, 2}, // the lower one closed first
        {{Holder::Message, Holder::Amount}, {Holder::Amount, Holder::Message}, 2}, // the upper one closed first
        {{Holder::Menu, Holder::Level, Holder::Message}, {Holder::Menu, Holder::Level, Holder::Message}, 2},
        {{Holder::Release, Holder::Level}, {Holder::Release, Holder::Level}, 1},
        {{Holder::Report, Holder::Amount, Holder::Message}, {Holder::Report, Holder::Message, Holder::Amount}, 2},
        {{Holder::Message, Holder::Report}, {Holder::Message, Holder::Report}, 0},
        {{Holder::Amount, Holder::Release, Holder::Message}, {Holder::Release, Holder::Message, Holder::Amount}, 2},
        {{Holder::Menu, Holder::Level, Holder::Amount}, {Holder::Level, Holder::Menu, Holder::Amount}, 1},
        {{Holder::Message, Holder::Level, Holder::Release}, {Holder::Level, Holder::Release, Holder::Message}, 0},
        {{Holder::Amount, Holder::Menu}, {Holder::Amount, Holder::Menu}, 0}, // paused before: paused after
    };
    for (const Case& c : cases)
    {
        // Gives a failure its case in words, such as "opened amount message, closed amount
        // message, speed 2".
        std::string what = "opened";
        for (const Holder holder : c.opened)
            what += std::string(" ") + HolderName(holder);
        what += ", closed";
        for (const Holder holder : c.closed)
            what += std::string(" ") + HolderName(holder);
        what += ", speed " + std::to_string(c.speedBefore);
        SCOPED_TRACE(what);
        // Set before the first window opens, as this is the speed the last close must bring back.
        // With 0 the clock is paused already, so the paused checks below hold with or without a
        // window's hold.
        clock->SetSpeed(c.speedBefore);
        for (const Holder holder : c.opened)
        {
            Open(holder);
            EXPECT_TRUE(clock->IsPaused()) << "under " << HolderName(holder);
        }
        for (size_t i = 0; i < c.closed.size(); ++i)
        {
            Close(c.closed[i]);
            // The last close is left out, because after it the clock may run again.
            if (i + 1 < c.closed.size())
            {
                EXPECT_TRUE(clock->IsPaused()) << "still held after " << HolderName(c.closed[i]);
            }
        }
        // Compares the index and not just whether the clock runs, so a return at another speed
        // fails too. The hold count then catches a hold left behind in the cases with speed 0,
        // where the clock is paused either way.
        EXPECT_EQ(c.speedBefore, clock->GetSpeedIndex());
        EXPECT_EQ(0, clock->GetHoldCount());
    }
    // Leaves the clock stopped for the tear-down, whatever speed the last case in the list used.
    clock->SetSpeed(0);
}

// Each window destroyed while it is open (its scene torn down under it), running or paused before.
class DestroyedWhileHoldingTest : public WindowClockHoldTest, public ::testing::WithParamInterface<Holder>
{
};

TEST_P(DestroyedWhileHoldingTest, AWindowDestroyedWhileOpenGivesItsHoldBack)
{
    LogCapture quiet;
    const Holder holder = GetParam();
    Game::GameClock* clock = m_Session->GetClock();
    for (const int32_t speedBefore : {2, 0})
    {
        SCOPED_TRACE(speedBefore);
        clock->SetSpeed(speedBefore);
        Open(holder);
        ASSERT_TRUE(clock->IsPaused());
        // The casts give the branches of the conditional a common pointer type. The amount window
        // is the fallback for every holder not named, so adding the message or the menu to the
        // instantiated values needs a branch of its own here.
        VantoEngine::Component* window = holder == Holder::Level     ? static_cast<VantoEngine::Component*>(Level())
                                         : holder == Holder::Report  ? Report()
                                         : holder == Holder::Release ? static_cast<VantoEngine::Component*>(Release())
                                                                     : Amount();
        VantoEngine::Object::DestroyImmediate(window->get_gameObject());
        // If the destroyed window was the queue's current one, the queue notices it and gives the
        // hold back in its next Update, so frames must run before the count is read.
        Driver().Frames(2);
        EXPECT_EQ(0, clock->GetHoldCount());
        EXPECT_EQ(speedBefore, clock->GetSpeedIndex());
        // A HUD again, with the window, for the next pass and the tear-down.
        m_Hud.Destroy();
        // Pointers into the old HUD are dead from here on; the next Open finds the new windows
        // through the accessors.
        m_Hud = Game::Authoring::HudBuilder::Build();
        m_Hud.Activate();
        Driver().Frames(2);
    }
    clock->SetSpeed(0);
}

// The name generator makes names such as
// Windows/DestroyedWhileHoldingTest.AWindowDestroyedWhileOpenGivesItsHoldBack/level, so a single
// window can be run by filter.
INSTANTIATE_TEST_SUITE_P(Windows, DestroyedWhileHoldingTest,
                         ::testing::Values(Holder::Level, Holder::Report, Holder::Amount, Holder::Release),
                         [](const ::testing::TestParamInfo<Holder>& info)
                         { return std::string(HolderName(info.param)); });
} // namespace windowclockholdtests

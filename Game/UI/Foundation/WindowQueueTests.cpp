// The window queue over the built HUD: the queue modes, the lock, the popup messages one at a time
// with the clock and the backdrop, and the Space and Escape keys through the screen driver.

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/GameTestSupport.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/StateToggle.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Controls/Button.h"

namespace windowqueuetests
{
using Game::GameWindowBase;
using Game::PopupWindow;

// The answers append here in the order they run, so a test can check both that an answer ran once
// and where it came in the sequence. The list outlives a single test, which is why SetUp empties
// it.
std::vector<std::string> s_Answers;

// Each N makes a function of its own, so the number of the answer is fixed at compile time and the
// delegate needs no captured state: Answered<2> always records "answer 2".
template <int N> void Answered()
{
    s_Answers.push_back("answer " + std::to_string(N));
}

template <int N> Game::PopupAction* Answer()
{
    return static_cast<Game::PopupAction*>(
        scriptrt::DelegateFromFunction<&Answered<N>>(Game::PopupAction::StaticClass()));
}

// An answer that asks for the next popup itself, as the model's answers do.
void AskAgain()
{
    s_Answers.push_back("asked again");
    // This runs inside the answer of the popup that is just closing, so the request reaches the
    // queue in the middle of that step. The new message carries Answer<2>, so its record can be
    // told from "asked again".
    PopupWindow::ShowMessage(Answer<2>(), scriptrt::StringNew("Again"), scriptrt::StringNew("Text"), 0, true, nullptr,
                             nullptr);
}

class WindowQueueTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        s_Answers.clear();
    }

    static std::string Name(GameWindowBase* window)
    {
        return window != nullptr ? scriptrt::StringToUTF8(window->get_gameObject()->get_name()) : "none";
    }
    // Names of the waiting windows, front of the line first. The current window is not among them
    // unless it was put back to wait.
    std::vector<std::string> Line() const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < Queue()->WaitingWindowCount(); ++i)
            names.push_back(Name((*Queue()->waiting)[i]));
        return names;
    }
    // A queued window of the HUD with the given settings.
    GameWindowBase* Queued(GameWindowBase* window, int32_t mode, bool pauses = false)
    {
        // Both settings are written on every call, so a window used again in a later case or round
        // doesn't keep the mode or the pause of the one before. With the default, the window
        // leaves the clock alone.
        window->queueMode = mode;
        window->pausesGame = pauses;
        return window;
    }
    // Returns the message as soon as it is asked for. It is still waiting then, and the popup
    // shows it in a later frame, so tests run a frame before they look at the popup.
    Game::PopupMessage* Message(Game::PopupAction* answer, bool pauses = true)
    {
        return PopupWindow::ShowMessage(answer, scriptrt::StringNew("Title"), scriptrt::StringNew("Text"), 0, pauses,
                                        nullptr, nullptr);
    }
    // The pause toggle's button stands for the time bar's buttons here; the other buttons are not
    // looked at.
    bool ButtonsEnabled() const { return Bar()->GetPauseToggle()->GetButton()->get_enabled(); }
};

// Each case has a current window, one window of mode 1 already waiting, and then the added window.
// As the table expects, a 1 joins the end of the line, a 2 closes a current 1 or 2 for good, and a
// 3 sends a current 1 back into the line. A current 3 is not displaced by either a 2 or a 3.
TEST_F(WindowQueueTest, TheNewWindowsModeDecidesAgainstTheCurrentOne)
{
    StartHud();
    struct Case
    {
        int32_t current;
        int32_t added;
        // An added window that may overlay opens at once beside the current one and never enters
        // the line, whatever its mode.
        bool overlay;
        bool currentStaysShown;
        // The line expected right after the request, before another frame can take a window out of
        // it.
        std::vector<std::string> line;
    };
    // For example, with current 1 and added 3 the item window is hidden and waits directly behind
    // the interrupting window, ahead of the picker that was there before it. With current 1 and
    // added 2 the item window is missing from the line, since a replaced window does not come
    // back. With 3 on 3 the added window only moves ahead of the picker.
    const Case cases[] = {
        {1, 1, false, true, {"ProvincePickerWindow", "ProvinceChoiceWindow"}},
        {2, 1, false, true, {"ProvincePickerWindow", "ProvinceChoiceWindow"}},
        {3, 3, false, true, {"ProvinceChoiceWindow", "ProvincePickerWindow"}},
        {3, 2, false, true, {"ProvincePickerWindow", "ProvinceChoiceWindow"}},
        {1, 3, false, false, {"ProvinceChoiceWindow", "ItemWindow", "ProvincePickerWindow"}},
        {1, 2, false, false, {"ProvinceChoiceWindow", "ProvincePickerWindow"}},
        {2, 2, false, false, {"ProvinceChoiceWindow", "ProvincePickerWindow"}},
        {1, 2, true, true, {"ProvincePickerWindow"}},
    };
    for (const Case& c : cases)
    {
        const std::string what = "current " + std::to_string(c.current) + ", added " + std::to_string(c.added) +
                                 (c.overlay ? ", may overlay" : "");
        GameWindowBase* current = Queued(Panels()->GetItemWindow(), c.current);
        GameWindowBase* waiting = Queued(Panels()->GetProvincePickerWindow(), 1);
        GameWindowBase* added = Queued(Panels()->GetProvinceChoiceWindow(), c.added);
        added->SetMayOverlay(c.overlay);
        current->Show();
        Driver().Frame();
        ASSERT_EQ(current, Queue()->GetCurrentWindow()) << what;
        // This window is asked for before the added one so that the line shows whether the added
        // window went in front of it or behind it.
        waiting->Show();
        added->Show();
        EXPECT_EQ(c.currentStaysShown, current->IsShown()) << what;
        EXPECT_EQ(c.line, Line()) << what;
        EXPECT_EQ(c.overlay, added->IsShown()) << what << ": only an overlay opens at once";
        // A displaced window leaves no current one behind: the added window still stands in the
        // line and becomes current only in a later frame.
        EXPECT_EQ(c.currentStaysShown ? current : nullptr, Queue()->GetCurrentWindow()) << what;
        // Back to an empty screen for the next case.
        added->SetMayOverlay(false);
        if (added->IsShown())
            added->Hide();
        // The line is emptied before the current window is hidden, so that nothing is left waiting
        // to take the free screen and spill into the next case.
        Queue()->CloseWaitingWindows();
        if (Queue()->HasCurrentWindow())
            Queue()->GetCurrentWindow()->Hide();
        ASSERT_FALSE(Queue()->HasCurrentWindow()) << what;
    }
}

// The interrupted window is not asked for again: it returns from the line, where the interrupt put
// it, once the interrupting window has closed.
TEST_F(WindowQueueTest, AnInterruptedWindowComesBackAfterTheInterruptingOneCloses)
{
    StartHud();
    GameWindowBase* first = Queued(Panels()->GetItemWindow(), 1);
    GameWindowBase* interrupt = Queued(Panels()->GetProvinceChoiceWindow(), 3);
    first->Show();
    Driver().Frame();
    interrupt->Show();
    ASSERT_TRUE(Driver().RunUntil([&] { return Queue()->GetCurrentWindow() == interrupt; }, 3, "the interrupt"));
    EXPECT_FALSE(first->IsShown());
    EXPECT_TRUE(Queue()->IsInterruptShown());
    interrupt->Hide();
    EXPECT_TRUE(Driver().RunUntil([&] { return Queue()->GetCurrentWindow() == first; }, 3, "the first window again"));
    EXPECT_TRUE(first->IsShown());
}

TEST_F(WindowQueueTest, RequestsWhileALockedWindowIsUpAreDroppedWithAWarningNamingTheWindow)
{
    StartHud();
    GameWindowBase* locked = Queued(Panels()->GetItemWindow(), 1);
    locked->locksQueue = true;
    locked->Show();
    Driver().Frame();
    ASSERT_TRUE(Queue()->IsLocked());
    // The capture starts after the locked window is up.
    LogCapture log;
    // Mode 3 is the strongest request, one that would displace a current window of mode 1 if the
    // queue were not locked.
    Queued(Panels()->GetProvinceChoiceWindow(), 3)->Show();
    EXPECT_TRUE(Line().empty()) << "neither queued nor shown";
    EXPECT_TRUE(locked->IsShown());
    EXPECT_TRUE(log.Contains("WindowQueue: locked, the request to show ProvinceChoiceWindow is dropped"));
    locked->Hide();
    EXPECT_FALSE(Queue()->IsLocked()) << "the lock goes with its window";
    // A frame runs before this check because a request that had merely been put off would become
    // current in it.
    Driver().Frame();
    EXPECT_FALSE(Queue()->HasCurrentWindow()) << "the dropped request is not deferred";
}

TEST_F(WindowQueueTest, APausingMessageResumesTheClockOnlyWhenItRanBefore)
{
    StartHud();
    for (const bool pausedBefore : {false, true})
    {
        // In the second round the clock is already stopped before the message takes its hold, so
        // giving back that hold must leave it stopped.
        if (pausedBefore)
            Clock()->Pause();
        Message(Answer<1>());
        Driver().Frame();
        ASSERT_EQ(Queue()->GetCurrentMessage(), Popup()->GetShownMessage());
        EXPECT_TRUE(Popup()->IsShown());
        EXPECT_TRUE(Clock()->IsPaused());
        EXPECT_FALSE(ButtonsEnabled());
        EXPECT_TRUE(Panels()->GetModalBackdrop()->IsShown());
        Popup()->ChooseFirst();
        // Running before: the close starts the clock again. Paused before: it stays paused,
        // although the time bar's buttons come back in both rounds.
        EXPECT_EQ(!pausedBefore, !Clock()->IsPaused()) << (pausedBefore ? "paused before" : "running before");
        EXPECT_TRUE(ButtonsEnabled());
        EXPECT_FALSE(Panels()->GetModalBackdrop()->IsShown());
        EXPECT_FALSE(Queue()->HasCurrentMessage());
        // Undoes the pause of the second round; after the first the clock already runs.
        Clock()->Resume();
    }
    EXPECT_EQ((std::vector<std::string>{"answer 1", "answer 1"}), s_Answers);
}

TEST_F(WindowQueueTest, MessagesOfOneFrameShowOldestFirstEachAfterTheAnswer)
{
    StartHud();
    Game::PopupMessage* first = Message(Answer<1>());
    Game::PopupMessage* second = Message(Answer<2>());
    // Several frames pass without an answer, to show that time alone does not bring the second
    // message up.
    Driver().Frames(3);
    EXPECT_EQ(first, Popup()->GetShownMessage()) << "the second waits for the answer";
    Popup()->ChooseFirst();
    EXPECT_EQ(nullptr, Popup()->GetShownMessage()) << "the next one comes in a later frame";
    Driver().Frame();
    EXPECT_EQ(second, Popup()->GetShownMessage());
    Popup()->ChooseFirst();
    EXPECT_EQ((std::vector<std::string>{"answer 1", "answer 2"}), s_Answers);
    EXPECT_TRUE(Queue()->IsIdle());
}

TEST_F(WindowQueueTest, APopupAnAnswerAsksForComesInALaterFrameWithTheClockPausedAgain)
{
    StartHud();
    Message(
        static_cast<Game::PopupAction*>(scriptrt::DelegateFromFunction<&AskAgain>(Game::PopupAction::StaticClass())));
    Driver().Frame();
    ASSERT_TRUE(Popup()->IsShown());
    Popup()->ChooseFirst();
    EXPECT_FALSE(Popup()->IsShown());
    EXPECT_FALSE(Clock()->IsPaused()) << "the first popup's close ran before its answer";
    // The popup asked for by the answer is in the line but not shown, because no frame has run
    // since. That is also why the clock is seen running between the two popups.
    EXPECT_EQ(1, Queue()->WaitingMessageCount());
    // If the closed popup answered again, AskAgain would run twice, recording a second entry and
    // queueing another message.
    Popup()->ChooseFirst(); // a second tap on the closed popup
    EXPECT_EQ((std::vector<std::string>{"asked again"}), s_Answers) << "the closed popup answers once";
    Driver().Frame();
    ASSERT_TRUE(Popup()->IsShown());
    EXPECT_EQ("Again", scriptrt::StringToUTF8(Popup()->GetShownMessage()->GetTitle()));
    EXPECT_TRUE(Clock()->IsPaused());
    Popup()->ChooseFirst();
    EXPECT_FALSE(Clock()->IsPaused());
    EXPECT_EQ((std::vector<std::string>{"asked again", "answer 2"}), s_Answers);
}

TEST_F(WindowQueueTest, AMessageWaitsThroughFramesThatFindNoPopupWindow)
{
    StartHud();
    Game::PopupMessage* message = Message(Answer<1>());
    // The window is kept in a local so that it can be put back after the reference has been
    // cleared.
    PopupWindow* popup = Popup();
    Panels()->SetPopupWindow(nullptr);
    EXPECT_EQ("NullReferenceException: the popup window is null.", gametestsupport::RaisedBy([&] { Driver().Frame(); }))
        << "the frame's step fails on the missing reference";
    // The failing step must not take the message out of the line before it has found the popup
    // window, or the message would be lost. The count stays 1 and no message is current, so a
    // later frame can simply try again.
    EXPECT_EQ(1, Queue()->WaitingMessageCount()) << "the queue keeps its state";
    EXPECT_FALSE(Queue()->HasCurrentMessage());
    Panels()->SetPopupWindow(popup);
    Driver().Frame();
    EXPECT_EQ(message, popup->GetShownMessage());
    EXPECT_EQ(0, Queue()->WaitingMessageCount());
}

TEST_F(WindowQueueTest, EscapeAnswersAPlainPopupAndLeavesAChoiceOrALockedPopupOpen)
{
    StartHud();
    // Two answers make this a choice. Escape could not tell which one is meant, so only an
    // explicit pick closes it, and the record holds "answer 2" alone.
    PopupWindow::ShowChoice(Answer<1>(), Answer<2>(), scriptrt::StringNew("Q"), nullptr, 0, true, nullptr);
    Driver().Frame();
    ASSERT_TRUE(Popup()->IsChoiceShown());
    Driver().Key(SDLK_ESCAPE);
    EXPECT_TRUE(Popup()->IsShown()) << "a choice ignores Escape";
    Popup()->ChooseSecond();
    EXPECT_EQ((std::vector<std::string>{"answer 2"}), s_Answers);

    // The lock is set before the message is shown and lifted while it is still up, so the same
    // popup is seen first ignoring Escape and then answering to it.
    Popup()->SetEscapeLocked(true);
    Message(Answer<3>());
    Driver().Frame();
    Driver().Key(SDLK_ESCAPE);
    EXPECT_TRUE(Popup()->IsShown()) << "the escape lock keeps it open";
    Popup()->SetEscapeLocked(false);
    Driver().Key(SDLK_ESCAPE);
    EXPECT_FALSE(Popup()->IsShown());
    EXPECT_EQ((std::vector<std::string>{"answer 2", "answer 3"}), s_Answers);
}

TEST_F(WindowQueueTest, SpaceTogglesThePauseExceptWhileAPausingPopupIsUp)
{
    StartHud();
    Driver().Key(SDLK_SPACE);
    EXPECT_TRUE(Clock()->IsPaused());
    Driver().Key(SDLK_SPACE);
    // The speed index is checked, not just the running state, so that a resume at another speed
    // would fail here.
    EXPECT_EQ(1, Clock()->GetSpeedIndex()) << "resumed at the speed before";
    Message(Answer<1>());
    Driver().Frame();
    ASSERT_TRUE(Clock()->IsPaused());
    Driver().Key(SDLK_SPACE);
    EXPECT_TRUE(Clock()->IsPaused()) << "the backdrop is up and the buttons are off";
    Popup()->ChooseFirst();
    EXPECT_FALSE(Clock()->IsPaused());
}

// What is set for the next message is handed over when a message is asked for, not when it is
// shown: no frame runs in this test. The first request takes the sound, the entry and the effects,
// and the second finds them gone.
TEST_F(WindowQueueTest, ThePendingExtrasGoWithTheFirstMessageOnly)
{
    StartHud();
    auto* effects = scriptrt::List<Game::NationActionDefinition*>::New();
    effects->Add(nullptr);
    scriptrt::String* effectText = scriptrt::StringNew("effects");
    Popup()->SetNextSound(scriptrt::StringNew("Click"));
    Game::ItemRegistryEntry* entry = Game::ItemRegistryEntry::New();
    Popup()->SetNextEntry(entry);
    Popup()->SetNextExtras(effects, nullptr, effectText);
    Game::PopupMessage* first = Message(nullptr);
    Game::PopupMessage* second = Message(nullptr);
    EXPECT_NE(nullptr, first->GetSound());
    EXPECT_EQ(entry, first->GetDetail());
    EXPECT_EQ(effects, first->GetEffects());
    EXPECT_EQ(nullptr, second->GetSound());
    EXPECT_EQ(nullptr, second->GetDetail());
    EXPECT_EQ(nullptr, second->GetEffects());
    EXPECT_EQ(effectText, second->GetEffectText()) << "the effect text stays until the effects are set again";
}

// The backdrop counts its openings, so a window that closed it without having opened it would take
// away the message's count: 1 would fall to 0 and the screen would clear under a message that is
// still up.
TEST_F(WindowQueueTest, AWindowClosesTheBackdropOnlyWhenItsShowOpenedIt)
{
    StartHud();
    Game::ModalBackdrop* backdrop = Panels()->GetModalBackdrop();
    // The item window as the scene authors it: queued and pausing, not one of the backdrop's three.
    GameWindowBase* item = Panels()->GetItemWindow();
    ASSERT_EQ(1, item->GetQueueMode());
    ASSERT_TRUE(item->GetPausesGame());
    Message(Answer<1>());
    Driver().Frame();
    ASSERT_EQ(1, backdrop->GetOpenCount()) << "the message's";
    item->Show();
    Driver().Frame();
    ASSERT_EQ(item, Queue()->GetCurrentWindow());
    EXPECT_EQ(1, backdrop->GetOpenCount()) << "the item window does not open it";
    item->Hide();
    EXPECT_EQ(1, backdrop->GetOpenCount()) << "so its close leaves the message's count";
    EXPECT_TRUE(backdrop->IsShown()) << "the message is still up";
    Popup()->ChooseFirst();
    EXPECT_EQ(0, backdrop->GetOpenCount());
    EXPECT_FALSE(backdrop->IsShown());

    // A window of the three counts on its show and closes its own count.
    GameWindowBase* notice = Queued(Panels()->GetProvinceChoiceWindow(), 1, true);
    // Registering the window as the war notice is what makes it one of the three that open the
    // backdrop; the choice window is not one by itself.
    Panels()->SetWarNoticeWindow(notice);
    notice->Show();
    Driver().Frame();
    EXPECT_EQ(1, backdrop->GetOpenCount());
    notice->Hide();
    EXPECT_EQ(0, backdrop->GetOpenCount());
    EXPECT_FALSE(backdrop->IsShown());
}

// A pausing window closed with another pausing window next in line keeps the clock stopped for it (no
// frame of play between the two), and the second's close gives back the stop of a game that ran. When the
// next window turns out not to pause, the kept stop goes back as soon as it shows.
TEST_F(WindowQueueTest, APausingWindowsStopPassesToThePausingWindowNextInLine)
{
    StartHud();
    for (const bool nextPauses : {true, false})
    {
        const std::string what = nextPauses ? "next pauses" : "next does not pause";
        // Also checks the round before: a hold that was not given back would leave the clock
        // stopped here.
        ASSERT_FALSE(Clock()->IsPaused()) << what;
        GameWindowBase* first = Queued(Panels()->GetItemWindow(), 1, true);
        GameWindowBase* next = Queued(Panels()->GetProvinceChoiceWindow(), 1, true);
        first->Show();
        Driver().Frame();
        ASSERT_EQ(first, Queue()->GetCurrentWindow()) << what;
        // The next window must be in the line before the first one hides, since the choice to keep
        // the stop is made at that close.
        next->Show();
        first->Hide();
        EXPECT_TRUE(Clock()->IsPaused()) << what << ": kept for the next window";
        EXPECT_FALSE(ButtonsEnabled()) << what;
        // Changed after the stop was kept but before the frame that shows the window. With false,
        // the clock and the buttons come back in that frame, and the later close has no stop left
        // to give back.
        next->pausesGame = nextPauses;
        Driver().Frame();
        ASSERT_EQ(next, Queue()->GetCurrentWindow()) << what;
        EXPECT_EQ(nextPauses, Clock()->IsPaused()) << what;
        EXPECT_EQ(!nextPauses, ButtonsEnabled()) << what;
        next->Hide();
        EXPECT_FALSE(Clock()->IsPaused()) << what << ": the game ran before the first window";
        EXPECT_TRUE(ButtonsEnabled()) << what;
    }
}
} // namespace windowqueuetests

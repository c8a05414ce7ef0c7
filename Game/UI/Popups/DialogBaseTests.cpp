// The game dialogs over the built HUD, through the screen driver: their four states and close callbacks,
// their answers tapped, context menus, the clock they pause, and the HUD's two dialog queues.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/StateToggle.h"
#include "Game/UI/Foundation/WindowCatalog.h"
#include "Game/UI/Hud/GameHud.h"
#include "Game/UI/Popups/DialogBase.h"
#include "Game/UI/Popups/DialogBuilder.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"

namespace dialogbasetests
{
using Game::DialogBase;

// The log that the callbacks below write to. Those are plain functions named as template arguments
// of Action, so they cannot capture a local list and must share this one, and being static it
// outlives a single test.
std::vector<std::string> s_Heard;
void HeardClose()
{
    s_Heard.emplace_back("closed");
}
void HeardSecondClose()
{
    s_Heard.emplace_back("closed again");
}
void HeardAnswer()
{
    s_Heard.emplace_back("answer");
}

class DialogBaseTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        // Entries left by the previous test would otherwise be counted in this one.
        s_Heard.clear();
        StartHud();
    }

    // Gives a dialog that is filled and has its text but is still hidden: the caller brings it up
    // with Open or through the HUD's queue. Only two answer keys are passed, so Fill builds no
    // third button and thirdButton is not set here.
    Game::TitledDialog* MakeDialog(const char* name, int32_t kind, bool pauses = false)
    {
        VantoEngine::Transform* canvas = Panels()->GetMainCanvas()->get_transform();
        auto* dialog = Game::Authoring::WindowRoot<Game::TitledDialog>(name, canvas);
        dialog->kind = kind;
        // Hide puts pausesGame back to this default, so both are set: with pausesGame alone, a
        // pausing dialog would stop pausing after its first showing.
        dialog->pausesGameDefault = pauses;
        dialog->pausesGame = pauses;
        Game::Authoring::DialogBuilder::Fill(dialog, {320.0f, 200.0f}, m_Hud.flatSprite,
                                             {Game::Keys::kWarPreviewDeclareKey, Game::Keys::kWarPreviewBackKey});
        dialog->Show(scriptrt::StringNew(name));
        return dialog;
    }
    Game::GameHud& Hud() { return *Game::GameHud::GetInstance(); }
    // Opened by the HUD's queue and through its opening tween.
    void Shown(DialogBase* dialog, const char* what)
    {
        // The ASSERT below returns from this helper only. When the 60 frames run out the failure
        // is recorded, but the calling test goes on with its next line.
        Hud().EnqueueDialog(dialog);
        ASSERT_TRUE(Driver().RunUntil([&] { return dialog->IsShown(); }, 60, what));
    }
    void Hidden(DialogBase* dialog, const char* what)
    {
        // Waits for the state rather than the closing call, because Close only starts the slide
        // out and kHidden comes when the tween ends.
        ASSERT_TRUE(Driver().RunUntil([&] { return dialog->GetState() == DialogBase::kHidden; }, 60, what));
    }
    // One button stands for the whole time bar: the tests read the normal speed's toggle.
    bool TimeButtonsEnabled() const { return Bar()->normalToggle->GetButton()->get_enabled(); }
};

TEST_F(DialogBaseTest, HudRegistersItselfAndTheDialogsTakeItsTwoReferences)
{
    ASSERT_NE(nullptr, Game::GameHud::GetInstance()) << "the built HUD";
    Game::TitledDialog* first = MakeDialog("First", DialogBase::kUrgent);
    Game::TitledDialog* second = MakeDialog("Second", DialogBase::kUrgent);
    // Has to be set before RegisterWithHud, which picks the reference by it; the first dialog
    // leaves the flag alone and takes the first one.
    second->useSecondSlot = true;
    first->RegisterWithHud(&Hud());
    second->RegisterWithHud(&Hud());
    EXPECT_EQ(first, Hud().GetFirstDialog());
    EXPECT_EQ(second, Hud().GetSecondDialog());
}

TEST_F(DialogBaseTest, CloseActsOnlyWhileOpeningOrShownAndRunsItsCallbackOnce)
{
    struct Case
    {
        const char* what;
        int32_t state; // reached through the real road before the Close
        // Callbacks expected from the Close calls under test, not from those that set the case up.
        size_t heard;
    };
    const Case cases[] = {{"hidden", DialogBase::kHidden, 0},
                          {"opening", DialogBase::kOpening, 1},
                          {"shown", DialogBase::kShown, 1},
                          {"closing", DialogBase::kClosing, 0}};
    for (const Case& c : cases)
    {
        s_Heard.clear();
        Game::TitledDialog* dialog = MakeDialog(c.what, DialogBase::kUrgent);
        // Opened directly instead of through the queue, so that the test can pass its own close
        // callback. The state is kOpening as soon as the call returns, which is why the "opening"
        // row runs no frame.
        if (c.state != DialogBase::kHidden)
            dialog->Open(DialogBase::Action<&HeardClose>());
        if (c.state == DialogBase::kShown)
        {
            ASSERT_TRUE(Driver().RunUntil([&] { return dialog->IsShown(); }, 60, c.what));
        }
        // The close that brings about this state runs the callback itself, so its entry is
        // dropped. The row then goes: Open, Close (one heard), clear, and two more Close calls
        // that must leave the count at 0.
        if (c.state == DialogBase::kClosing)
        {
            dialog->Close();
            s_Heard.clear();
        }
        ASSERT_EQ(c.state, dialog->GetState()) << c.what;
        dialog->Close();
        EXPECT_EQ(c.heard, s_Heard.size()) << c.what;
        // No frame runs between the two calls, so the tween cannot end and the second one meets a
        // dialog still in kClosing, or in kHidden for the first row.
        dialog->Close();
        EXPECT_EQ(c.heard, s_Heard.size()) << c.what << ": a second close runs nothing";
        // A hidden dialog stays hidden; the other three rows all end in kClosing, since Close
        // never jumps straight to kHidden.
        EXPECT_EQ(c.state == DialogBase::kHidden ? DialogBase::kHidden : DialogBase::kClosing, dialog->GetState())
            << c.what;
    }
}

TEST_F(DialogBaseTest, ASuppressedCloseKeepsItsCallbackAndTheNextShowingRunsTheNewOne)
{
    Game::TitledDialog* dialog = MakeDialog("Suppressed", DialogBase::kUrgent);
    // Kept in a local so that the pointer can be compared after the close.
    Game::DialogAction* first = DialogBase::Action<&HeardClose>();
    dialog->Open(first);
    ASSERT_TRUE(Driver().RunUntil([&] { return dialog->IsShown(); }, 60, "shown"));
    // Covers one close only: the close of the second showing further down runs its callback again.
    dialog->SuppressNextCloseCallback();
    dialog->Close();
    EXPECT_EQ(DialogBase::kClosing, dialog->GetState()) << "the tween still closes it";
    EXPECT_TRUE(s_Heard.empty());
    EXPECT_EQ(first, dialog->closeCallback) << "kept";
    Hidden(dialog, "the closing tween ends");
    EXPECT_FALSE(dialog->get_gameObject()->get_activeSelf());

    dialog->Open(DialogBase::Action<&HeardSecondClose>());
    ASSERT_TRUE(Driver().RunUntil([&] { return dialog->IsShown(); }, 60, "shown again"));
    dialog->Close();
    // The single entry shows two things: the suppressed callback did not run late, and the second
    // Open replaced it instead of adding to it.
    EXPECT_EQ(std::vector<std::string>{"closed again"}, s_Heard);
}

TEST_F(DialogBaseTest, ATappedAnswerClosesFirstAndRunsOnlyWhenSet)
{
    Game::TitledDialog* dialog = MakeDialog("Answers", DialogBase::kNormal);
    // The first argument belongs to the first button and is null here, the second to the second
    // button.
    dialog->Show(nullptr, DialogBase::Action<&HeardAnswer>(), scriptrt::StringNew("Which?"));
    Shown(dialog, "the first showing");
    Driver().Tap(dialog->firstButton);
    EXPECT_EQ(DialogBase::kClosing, dialog->GetState()) << "a null answer only closes";
    EXPECT_TRUE(s_Heard.empty());
    Hidden(dialog, "closed by the null answer");

    dialog->Show(nullptr, DialogBase::Action<&HeardAnswer>(), scriptrt::StringNew("Which?"));
    Shown(dialog, "the second showing");
    Driver().Tap(dialog->secondButton);
    // The answer has already run while the dialog is still sliding out, so an answer does not wait
    // for the closing tween.
    EXPECT_EQ(std::vector<std::string>{"answer"}, s_Heard);
    EXPECT_EQ(DialogBase::kClosing, dialog->GetState());
    // The dialog is of the normal kind, so even while it is closing it does not count as an urgent
    // one.
    EXPECT_TRUE(Hud().HasNoUrgentDialog());

    // A Show that arrives while it is up closes it instead of replacing its content.
    dialog->Show(nullptr, nullptr, scriptrt::StringNew("Third"));
    Shown(dialog, "the third showing");
    dialog->Show(scriptrt::StringNew("Other"));
    EXPECT_EQ(DialogBase::kClosing, dialog->GetState());
    // The body still reads "Third": the request that closed the dialog left no text behind.
    EXPECT_EQ("Third", scriptrt::StringToUTF8(dialog->bodyLabel->get_text()));
}

TEST_F(DialogBaseTest, OpeningClosesTheContextMenusUnlessItsKindKeepsThem)
{
    Game::MapActionMenu* ring = Panels()->GetNationRing();
    ASSERT_NE(nullptr, ring);
    // The rings open in the map's modes 1 to 6.
    if (Game::MapModeController::GetCurrent() == nullptr)
        Game::MapModeController::New(nullptr);
    Game::MapModeController* modes = Game::MapModeController::GetCurrent();
    // The controller is shared through GetCurrent and may outlive this test, so its mode is
    // remembered here and put back at the end.
    const int32_t mode = modes->GetMode();
    modes->SetMode(1);
    struct Case
    {
        int32_t kind;
        bool ringOpen;
    };
    for (const Case c : {Case{DialogBase::kKeepsMenus, true}, Case{DialogBase::kUrgent, false}})
    {
        // Opened anew for each row, as the row before has closed it one way or the other.
        ring->OpenAt(300.0f, 300.0f, 0.0f);
        ASSERT_TRUE(ring->IsOpen());
        Game::TitledDialog* dialog = MakeDialog("Menus", c.kind);
        // Opened directly because the HUD's queue ignores the kKeepsMenus kind, and that row would
        // never open through it.
        dialog->Open(nullptr);
        EXPECT_EQ(c.ringOpen, ring->IsOpen()) << "kind " << c.kind;
        // The kKeepsMenus row leaves the ring open, so it is closed here before the next row
        // starts.
        Game::MapActionMenu::CloseAll();
    }
    modes->SetMode(mode);
}

TEST_F(DialogBaseTest, APausingDialogStopsARunningClockAndResumesOnlyTheClockItStopped)
{
    struct Case
    {
        const char* what;
        bool pausedBefore;
    };
    for (const Case c : {Case{"running", false}, Case{"already paused", true}})
    {
        // Speed 0 is a paused clock and speed 1 a running one.
        Clock()->SetSpeed(c.pausedBefore ? 0 : 1);
        Game::TitledDialog* dialog = MakeDialog(c.what, DialogBase::kUrgent, true);
        Shown(dialog, c.what);
        EXPECT_TRUE(Clock()->IsPaused()) << c.what;
        EXPECT_FALSE(TimeButtonsEnabled()) << c.what << ": the time bar waits for the answer";
        // The dialog remembers how it found the clock, and that decides what closing does. From
        // speed 1 it remembers false and the clock runs again after the answer; from speed 0 it
        // remembers true and the clock stays paused.
        EXPECT_EQ(c.pausedBefore, dialog->WasClockPaused()) << c.what;
        Driver().Tap(dialog->firstButton);
        // The clock and the bar are checked one frame after the tap and before the wait for
        // kHidden, so the game need not wait for the whole slide out.
        Driver().Frame();
        EXPECT_EQ(c.pausedBefore, Clock()->IsPaused()) << c.what;
        // The buttons come back in both rows: a clock that was paused before must still be
        // startable by the player.
        EXPECT_TRUE(TimeButtonsEnabled()) << c.what;
        // Both rows share one urgent queue, so the first dialog has to be gone before the next is
        // queued.
        Hidden(dialog, c.what);
    }
}

TEST_F(DialogBaseTest, HideGivesPausesGameItsDefaultBackAfterACallerSetIt)
{
    Game::TitledDialog* dialog = MakeDialog("Titled", DialogBase::kUrgent, false);
    // The last argument sets pausesGame for this showing only, over the default of false from
    // MakeDialog.
    dialog->ShowTitled(nullptr, scriptrt::StringNew("Body"), scriptrt::StringNew("Title"), true);
    EXPECT_TRUE(dialog->GetPausesGame());
    // The dialog was never opened, so this also shows that Hide resets the flag on a dialog that
    // is already hidden.
    dialog->Hide();
    EXPECT_FALSE(dialog->GetPausesGame());
    EXPECT_EQ(DialogBase::kHidden, dialog->GetState());
}

TEST_F(DialogBaseTest, TwoInFrontDialogsInARowDoNotInterruptEachOther)
{
    DialogBase* a = MakeDialog("A", DialogBase::kUrgentInFront);
    DialogBase* b = MakeDialog("B", DialogBase::kUrgentInFront);
    Shown(a, "the first");
    Hud().EnqueueDialog(b);
    // An in-front dialog pushes back a shown dialog of the plain urgent kind, but not one of its
    // own kind. Otherwise two of them could keep displacing each other.
    EXPECT_EQ(a, Hud().currentUrgent);
    EXPECT_TRUE(a->IsShown());
    // The list holds only the dialogs still waiting. The shown one is in currentUrgent and not in
    // the list, hence 1 and not 2.
    ASSERT_EQ(1u, Hud().GetUrgentDialogs().size());
    EXPECT_EQ(b, Hud().GetUrgentDialogs().front());
    Driver().Tap(a->firstButton);
    ASSERT_TRUE(Driver().RunUntil([&] { return b->IsShown(); }, 60, "the second after the first"));
}

TEST_F(DialogBaseTest, AnUrgentDialogDuringANormalOneShowsBesideIt)
{
    DialogBase* normal = MakeDialog("Normal", DialogBase::kNormal);
    DialogBase* urgent = MakeDialog("Urgent", DialogBase::kUrgent);
    Shown(normal, "the normal one");
    // Would time out if the urgent queue waited for the normal dialog to close.
    Shown(urgent, "the urgent one");
    EXPECT_TRUE(normal->IsShown()) << "each queue shows its own";
    EXPECT_EQ(normal, Hud().currentNormal);
    EXPECT_EQ(urgent, Hud().currentUrgent);
}

TEST_F(DialogBaseTest, AnInFrontDialogPutsTheShownOneBackBehindItAndTheClockRunsAfterBoth)
{
    // Only this one pauses. The clock's state later in the test therefore comes from this dialog
    // and not from the one in front.
    DialogBase* waiting = MakeDialog("Waiting", DialogBase::kUrgent, true);
    DialogBase* front = MakeDialog("Front", DialogBase::kUrgentInFront, false);
    Shown(waiting, "the first");
    ASSERT_TRUE(Clock()->IsPaused());
    Hud().EnqueueDialog(front);
    // Checked without a frame in between: enqueuing hides the shown dialog at once, with no
    // closing tween.
    EXPECT_EQ(DialogBase::kHidden, waiting->GetState());
    // Both are waiting now, as the front one opens only in a later frame. The order decides what
    // follows: index 0 opens next, index 1 comes back after it.
    ASSERT_EQ(2u, Hud().GetUrgentDialogs().size());
    EXPECT_EQ(front, Hud().GetUrgentDialogs()[0]);
    EXPECT_EQ(waiting, Hud().GetUrgentDialogs()[1]) << "right behind it";
    ASSERT_TRUE(Driver().RunUntil([&] { return front->IsShown(); }, 60, "the interrupting one"));
    Driver().Tap(front->firstButton);
    ASSERT_TRUE(Driver().RunUntil([&] { return waiting->IsShown(); }, 60, "the interrupted one again"));
    EXPECT_EQ(DialogBase::kHidden, front->GetState()) << "the next one waits until the last has slid out";
    EXPECT_TRUE(Clock()->IsPaused());
    Driver().Tap(waiting->firstButton);
    Driver().Frame();
    // The waiting dialog has been opened twice. Had it taken its own earlier pause for one that
    // stood before it, the clock would stay stopped here.
    EXPECT_FALSE(Clock()->IsPaused()) << "the clock the first one stopped runs again";
    EXPECT_TRUE(TimeButtonsEnabled());
}

TEST_F(DialogBaseTest, AnInterruptingDialogDiscardsTheShownUrgentOne)
{
    DialogBase* lost = MakeDialog("Lost", DialogBase::kUrgent, true);
    DialogBase* interrupting = MakeDialog("Interrupting", DialogBase::kInterrupting, true);
    Shown(lost, "the first");
    Hud().EnqueueDialog(interrupting);
    // Unlike the in-front kind, this one does not put the displaced dialog back into the queue.
    EXPECT_EQ(DialogBase::kHidden, lost->GetState());
    EXPECT_FALSE(lost->get_gameObject()->get_activeSelf());
    ASSERT_TRUE(Driver().RunUntil([&] { return interrupting->IsShown(); }, 60, "the interrupting one"));
    EXPECT_TRUE(Clock()->IsPaused());
    Driver().Tap(interrupting->firstButton);
    // Time enough for the queue to open another dialog, so a lost one that was still waiting would
    // show up here.
    Driver().Frames(30);
    EXPECT_EQ(DialogBase::kHidden, lost->GetState()) << "lost, never shown again";
    EXPECT_TRUE(Hud().GetUrgentDialogs().empty());
    // Both dialogs pause. The clock runs at the end only if the second did not mistake the first
    // one's pause for one set before either of them.
    EXPECT_FALSE(Clock()->IsPaused());
}

TEST_F(DialogBaseTest, AnAnswerTappedTwiceWhileTheDialogSlidesOutRunsOnce)
{
    Game::TitledDialog* dialog = MakeDialog("Twice", DialogBase::kUrgent);
    dialog->Show(nullptr, DialogBase::Action<&HeardAnswer>(), scriptrt::StringNew("Which?"));
    Shown(dialog, "shown");
    Driver().Tap(dialog->secondButton);
    ASSERT_EQ(DialogBase::kClosing, dialog->GetState());
    // One tap in the same frame as the close and one a frame later, since both can happen while
    // the button is still on the screen.
    Driver().Tap(dialog->secondButton);
    Driver().Frame();
    Driver().Tap(dialog->secondButton);
    EXPECT_EQ(std::vector<std::string>{"answer"}, s_Heard) << "taps on a closing dialog answer nothing";
    Hidden(dialog, "slid out");
}

TEST_F(DialogBaseTest, ADialogClosedInTheFrameItOpensSlidesOutOnceAndGivesTheClockBack)
{
    Game::TitledDialog* dialog = MakeDialog("Brief", DialogBase::kUrgent, true);
    Hud().EnqueueDialog(dialog);
    // A short limit, as the test needs the dialog caught in its opening fade and not after it.
    ASSERT_TRUE(Driver().RunUntil([&] { return dialog->GetState() == DialogBase::kOpening; }, 5, "opening"));
    ASSERT_TRUE(Clock()->IsPaused());
    // Brings a first answer with it, so the tap below would be heard if the refused request had
    // still stored its answers.
    dialog->Show(DialogBase::Action<&HeardAnswer>(), nullptr, scriptrt::StringNew("Gone"));
    EXPECT_EQ(DialogBase::kClosing, dialog->GetState()) << "a second request while it opens closes it";
    Driver().Tap(dialog->firstButton);
    EXPECT_TRUE(s_Heard.empty()) << "a tap on it while it slides out answers nothing";
    Hidden(dialog, "slid out");
    EXPECT_FALSE(dialog->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(Clock()->IsPaused());
    EXPECT_TRUE(TimeButtonsEnabled());
    // Runs on after kHidden because an opening tween that was left running would show the dialog
    // again only in a later frame.
    Driver().Frames(30);
    EXPECT_EQ(DialogBase::kHidden, dialog->GetState()) << "its opening tween does not bring it back";
    EXPECT_TRUE(Hud().HasNoUrgentDialog());
}

TEST_F(DialogBaseTest, APausingDialogDestroyedWhileItSlidesGivesTheClockBackAndTheNextOneShows)
{
    struct Case
    {
        const char* what;
        int32_t state;
    };
    for (const Case c : {Case{"opening", DialogBase::kOpening}, Case{"closing", DialogBase::kClosing}})
    {
        Clock()->SetSpeed(1);
        Game::TitledDialog* doomed = MakeDialog(c.what, DialogBase::kUrgent, true);
        // Does not pause, so a stopped clock after it opens could only be left over from the
        // destroyed dialog.
        Game::TitledDialog* next = MakeDialog("Next", DialogBase::kUrgent);
        Hud().EnqueueDialog(doomed);
        Hud().EnqueueDialog(next);
        ASSERT_TRUE(Driver().RunUntil([&] { return doomed->GetState() == DialogBase::kOpening; }, 5, c.what));
        if (c.state == DialogBase::kClosing)
        {
            // Lets the fade move for one frame, so that the close starts part-way through the
            // opening.
            Driver().Frame();
            doomed->Close();
        }
        ASSERT_EQ(c.state, doomed->GetState()) << c.what;
        // Removes the object at once, in the middle of its tween. No end of the slide will be
        // reported for it, yet the queue has to move on and the clock has to be given back.
        VantoEngine::Object::DestroyImmediate(doomed->get_gameObject());
        ASSERT_TRUE(Driver().RunUntil([&] { return next->IsShown(); }, 60, c.what)) << "the next one follows";
        EXPECT_FALSE(Clock()->IsPaused()) << c.what;
        EXPECT_TRUE(TimeButtonsEnabled()) << c.what;
        // Clears the queue for the second row, which uses the same HUD.
        Driver().Tap(next->firstButton);
        Hidden(next, c.what);
    }
}

TEST_F(DialogBaseTest, AnOpeningDialogInterruptedGivesBackOnlyTheClockItStopped)
{
    struct Case
    {
        const char* what;
        bool pausedBefore;
    };
    for (const Case c : {Case{"running", false}, Case{"already paused", true}})
    {
        Clock()->SetSpeed(c.pausedBefore ? 0 : 1);
        DialogBase* lost = MakeDialog(c.what, DialogBase::kUrgent, true);
        // Does not pause, so every clock check below shows only what the lost dialog left behind.
        DialogBase* interrupting = MakeDialog("Interrupting", DialogBase::kInterrupting, false);
        Hud().EnqueueDialog(lost);
        ASSERT_TRUE(Driver().RunUntil([&] { return lost->GetState() == DialogBase::kOpening; }, 5, c.what));
        // True in both rows, but for different reasons: the dialog stopped the clock in the first,
        // and it stood already in the second.
        ASSERT_TRUE(Clock()->IsPaused());
        Hud().EnqueueDialog(interrupting);
        // The clock is given back within the enqueuing call, before any frame and before the new
        // dialog is up.
        EXPECT_EQ(c.pausedBefore, Clock()->IsPaused()) << c.what;
        ASSERT_TRUE(Driver().RunUntil([&] { return interrupting->IsShown(); }, 60, c.what));
        EXPECT_EQ(c.pausedBefore, Clock()->IsPaused()) << c.what;
        Driver().Tap(interrupting->firstButton);
        Hidden(interrupting, c.what);
        Driver().Frames(30);
        EXPECT_EQ(DialogBase::kHidden, lost->GetState()) << c.what << ": its opening tween does not bring it back";
        EXPECT_EQ(c.pausedBefore, Clock()->IsPaused()) << c.what;
        EXPECT_TRUE(TimeButtonsEnabled()) << c.what;
    }
}

TEST_F(DialogBaseTest, ADialogOfAnUnknownKindIsIgnored)
{
    // DialogBase knows this kind and opens it when asked directly, but neither of the HUD's queues
    // accepts it.
    DialogBase* ignored = MakeDialog("Ignored", DialogBase::kKeepsMenus);
    Hud().EnqueueDialog(ignored);
    // Some frames pass first, so that a dialog taken up late would be noticed.
    Driver().Frames(10);
    EXPECT_TRUE(Hud().GetUrgentDialogs().empty());
    EXPECT_TRUE(Hud().GetNormalDialogs().empty());
    EXPECT_EQ(DialogBase::kHidden, ignored->GetState());
    EXPECT_TRUE(Hud().HasNoUrgentDialog());
}
} // namespace dialogbasetests

// The objectives screens over the played sample, reached as a player does: the HUD's button opens the
// window with one slot per possible active objective and one per goal of the player's set, the empty
// marker only while nothing is shown; a link brings its place into view and moves the camera (a window
// kind it does not know opens nothing); the tracker's rows, counters and appear effect; the completed
// window's queue, its clock and its one payment.

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Goals/GoalManager.h"
#include "Game/Model/Goals/ScenarioGoals.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Objectives/ObjectiveLink.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"
#include "Game/UI/Authoring/ScreenObjects.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/UiNavigator.h"
#include "Game/UI/Foundation/WindowCatalog.h"
#include "Game/UI/Hud/GameHud.h"
#include "Game/UI/Objectives/ObjectiveCompletedWindow.h"
#include "Game/UI/Objectives/ObjectiveTracker.h"
#include "Game/UI/Objectives/ObjectivesTestSupport.h"
#include "Game/UI/Objectives/ObjectivesWindow.h"
#include "Game/UI/Popups/DialogBase.h"
#include "Game/UI/Popups/DialogBuilder.h"
#include "Packages/WidgetKit/KitLabel.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "UILibrary/Graphics/Text.h"

namespace objectiveswindowtests
{
using screentestsupport::Utf8;

// Scene paths for the driver, so renaming an object on the way breaks the tests. "(Clone)" is the
// suffix an instantiated copy gets in its name, here the main canvas.
constexpr const char* kButton = "HudCanvas/ObjectivesButton";
constexpr const char* kConfirm = "MainCanvas(Clone)/ObjectiveCompletedWindow/Root/Panel/Confirm";
constexpr const char* kTrackerButton = "MainCanvas(Clone)/ObjectivesWindow/Root/Panel/Tracker";
// The kind-8 value the sample's first objective asks for, and its second.
constexpr int32_t kEconomyGoal = 600;

// Adds typed access to the windows, the economy module and the goal set. The helpers read the
// running game, so they are for use after StartSample.
class ObjectivesWindowTest : public objectivestestsupport::ObjectivesSampleTest
{
protected:
    Game::ObjectivesWindow* Window() const
    {
        return VantoEngine::CheckedCast<Game::ObjectivesWindow>(Panels()->GetObjectivesWindow());
    }
    Game::ObjectiveCompletedWindow* Completed() const
    {
        return VantoEngine::CheckedCast<Game::ObjectiveCompletedWindow>(Panels()->GetObjectiveCompletedWindow());
    }
    // Opens the window by tapping the HUD's button, so the button's click handler is exercised
    // too. Until asserts inside its own function: a failed wait marks the test as failed, but the
    // caller still runs on.
    void OpenWindow()
    {
        m_Driver->Tap(kButton);
        Until([&] { return Window()->IsShown(); }, "the objectives window shown");
        m_Driver->Frame();
    }
    // Counts by each slot's own active flag, not by its parents', so the slots of a closed window
    // count as well.
    static int32_t ShownCount(scriptrt::List<Game::ObjectiveSlot*>* slots)
    {
        int32_t shown = 0;
        for (int32_t i = 0; i < slots->Count(); ++i)
            shown += Active((*slots)[i]->get_gameObject()) ? 1 : 0;
        return shown;
    }
    // The module is dereferenced at once, so the player's nation must have one of this kind.
    Game::IntValueModule& Economy() const { return *Game::IntValueModule::Of(Player()->GetModuleOfKind(8)); }
    // Null without a goal manager or an active set; the tests guard their goal checks with it.
    static Game::ScenarioGoals* GoalSet()
    {
        Game::GoalManager* goals = Game::GameSession::GetCurrent()->GetGoals();
        return goals != nullptr ? goals->GetActiveGoals() : nullptr;
    }
};

// The pool holds three slots because the fixture raises maxActive before the HUD is built. With
// one active objective, slot 0 is filled and slots 1 and 2 stay hidden.
TEST_F(ObjectivesWindowTest, ThreeSlotsWithOneActiveShowOneAndHideTheEmptyMarker)
{
    StartSample();
    PlayDays(1);
    ASSERT_EQ(1u, Objectives()->GetActive().size()) << "the sample's first objective opens on the first day";
    OpenWindow();
    Game::ObjectivesWindow* window = Window();
    // The list's count is the size of the pool, not the number of shown records.
    ASSERT_EQ(kMaxActive, window->slots->Count());
    EXPECT_EQ(1, ShownCount(window->slots));
    EXPECT_FALSE(Active(window->emptyMarker));
    const Game::ObjectiveSlot* slot = (*window->slots)[0];
    EXPECT_EQ("A Growing Economy", Utf8(slot->titleText->get_text()));
    // The whole line is compared, so this also shows that the other three rewards are zero: a
    // second amount would follow after two spaces.
    EXPECT_EQ("+50", Utf8(slot->rewardText->get_text()));
    // The goal set's slots stand first, one per goal it may hold open.
    if (const Game::ScenarioGoals* set = GoalSet())
    {
        EXPECT_EQ(set->openLimit, window->nationSlots->Count());
        EXPECT_EQ(static_cast<int32_t>(set->GetCurrent().size()), ShownCount(window->nationSlots));
        if (window->nationSlots->Count() > 0)
        {
            // Goal slots are moved to the front of the shared container when they are created,
            // which gives them the lower sibling index.
            EXPECT_LT((*window->nationSlots)[0]->get_transform()->GetSiblingIndex(),
                      (*window->slots)[0]->get_transform()->GetSiblingIndex());
        }
    }
    // The second objective opens the next day and the shown window follows the manager's refresh.
    PlayDays(1);
    EXPECT_EQ(2, ShownCount(window->slots));
}

// No day is played, so neither the first objective nor the first goal has opened. Both lists have
// to be empty, since one entry in either hides the marker.
TEST_F(ObjectivesWindowTest, NothingActiveAndAnEmptyGoalListShowTheEmptyMarker)
{
    StartSample();
    OpenWindow();
    Game::ObjectivesWindow* window = Window();
    ASSERT_TRUE(Objectives()->GetActive().empty());
    EXPECT_EQ(0, ShownCount(window->slots));
    const Game::ScenarioGoals* set = GoalSet();
    const bool goalsOpen = set != nullptr && !set->GetCurrent().empty();
    EXPECT_FALSE(goalsOpen) << "the player's goal set opens its first goal with the first day";
    EXPECT_TRUE(Active(window->emptyMarker));
}

// One link carries all the actions, so a single tap shows that the window kind it cannot match
// stops neither the navigation before it nor the camera move after it.
TEST_F(ObjectivesWindowTest, ALinkOfAnUnknownWindowKindOnlyNavigatesAndMovesTheCameraToTheFallbackTarget)
{
    StartSample();
    PlayDays(1);
    Game::ScenarioObjective* objective = Objectives()->GetActive().front();
    ASSERT_EQ(nullptr, objective->GetTargetProvince()) << "the sample's objective has no drawn province";
    Game::Province* fallback = Player()->GetProvinces().back();
    // Gives the objective a fallback target. With GetTargetProvince null, as just asserted, the
    // click has to take its second lookup.
    objective->conditionProvince = fallback;
    Game::ObjectiveLink* link = Game::ObjectiveLink::New();
    link->interactive = true;
    link->navigates = true;
    link->navigationId = Game::kNavigateToProvinceList;
    link->opensWindow = true;
    // Neither the link's own window (0) nor the war module window (1), so OpenWindow finds nothing
    // to show.
    link->windowKind = 2;
    link->hasTooltip = true;
    link->tooltipText = scriptrt::StringNew("Where the economy grows");
    // Added before the window opens, because link items are made and bound when a slot is filled.
    // The slot's pool then grows from none to one.
    objective->links->Add(link);
    OpenWindow();
    Game::ObjectiveSlot* slot = (*Window()->slots)[0];
    ASSERT_EQ(1, slot->linkItems->Count());
    Game::ObjectiveLinkItem* item = (*slot->linkItems)[0];
    ASSERT_TRUE(item->get_gameObject()->get_activeInHierarchy());
    // Called directly, without hovering: true means that the link's text was written to the
    // tooltip panel.
    EXPECT_TRUE(item->FillTooltip());

    // The live scene in process has no map built: a camera rig of its own.
    if (Game::GameSession::GetLiveMapCamera() == nullptr)
        Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Camera Rig")))
            ->AddComponent<Game::MapCameraController>();
    // Asked again, because the camera may have been added just above.
    Game::MapCameraController* camera = Game::GameSession::GetLiveMapCamera();
    ASSERT_NE(nullptr, camera);
    ASSERT_NE(nullptr, fallback->GetView()) << "the sample's provinces have their views";
    Game::GameWindowBase* warModule = Panels()->GetWarModuleWindow();
    ASSERT_NE(nullptr, warModule);
    // Checked before the tap; otherwise a war module window that was already open would look like
    // one the link had opened.
    ASSERT_FALSE(warModule->IsShown());
    m_Driver->Tap(item->get_gameObject());
    m_Driver->Frames(2);
    Game::NavigationEntry* entry = Game::UiNavigator::GetInstance()->Find(Game::kNavigateToProvinceList);
    ASSERT_NE(nullptr, entry);
    EXPECT_TRUE(entry->get_gameObject()->get_activeInHierarchy()) << "the province list was brought into view";
    EXPECT_FALSE(warModule->IsShown()) << "window kind 2 opens nothing";
    // The destination is compared and not the camera's position, so the test need not wait for the
    // camera to arrive. The height is left out.
    const VantoEngine::Vector3 anchor = fallback->GetView()->GetAnchorPosition();
    EXPECT_FLOAT_EQ(anchor.x, camera->GetDestination().x);
    EXPECT_FLOAT_EQ(anchor.z, camera->GetDestination().z);
    // Not interactive: the click does nothing at all.
    link->interactive = false;
    // Clears the destination left by the first click. Without this the old value would still stand
    // there, and a second move to the same province could not be told from none.
    camera->SetDestination({0.0f, 0.0f, 0.0f});
    item->OnClick();
    EXPECT_FLOAT_EQ(0.0f, camera->GetDestination().x);
}

// Covers the tracker's rows from one objective to two: which rows show, which counters hide, and
// how often each row's appear effect starts.
TEST_F(ObjectivesWindowTest, TheTrackerShowsOneRowPerActiveObjectiveHidesZeroCountersAndPlaysItsEffectOnce)
{
    StartSample();
    Game::ObjectiveTracker* tracker = Game::ObjectiveTracker::GetInstance();
    ASSERT_NE(nullptr, tracker);
    // The rows are a pool sized by maxActive like the window's slots, and they exist before any
    // objective is active.
    ASSERT_EQ(kMaxActive, tracker->rows->Count());
    PlayDays(1);
    Game::ScenarioObjective* objective = Objectives()->GetActive().front();
    // Three distinct cases, set before the tracker opens: 7 for the value label, 0 for the counter
    // that must hide and 4 for the one that must show.
    objective->rewardAmount2 = 7;
    objective->rewardAmount3 = 0;
    objective->rewardAmount4 = 4;
    OpenWindow();
    m_Driver->Tap(kTrackerButton);
    // The tap does not show the tracker at once; the HUD's queue opens it, so the test waits for
    // the state.
    Until([&] { return tracker->GetState() == Game::DialogBase::kShown; }, "the tracker opened by the HUD's queue");
    m_Driver->Frames(2);
    Game::ObjectiveTrackerRow* row = (*tracker->rows)[0];
    EXPECT_TRUE(Active(row->get_gameObject()));
    EXPECT_FALSE(Active((*tracker->rows)[1]->get_gameObject()));
    EXPECT_FALSE(Active((*tracker->rows)[2]->get_gameObject()));
    EXPECT_FALSE(Active(tracker->emptyLabel->get_gameObject()));
    EXPECT_EQ("7", Utf8(row->valueLabel->get_text()));
    EXPECT_FALSE(Active(row->counterObjectA)) << "a counter at 0 is hidden";
    EXPECT_TRUE(Active(row->counterObjectB));
    EXPECT_EQ("4", Utf8(row->counterLabelB->get_text()));
    EXPECT_EQ(1, row->appearCount);
    EXPECT_TRUE(row->appearEffect->get_enabled()) << "the effect is on again a frame after its restart";
    // Kept filled, the row does not replay its effect; the next objective's row plays its own.
    tracker->Refresh();
    PlayDays(1);
    EXPECT_EQ(1, row->appearCount);
    // The second day brings the second objective into row 1, whose count goes from 0 to 1 while
    // row 0 stays at 1 through both refreshes.
    EXPECT_EQ(1, (*tracker->rows)[1]->appearCount);
}

// Two taps on the tracker button while another dialog holds the HUD's queue put the tracker in it once:
// it opens after that dialog and, closed, does not open again.
TEST_F(ObjectivesWindowTest, TwoTapsWhileTheTrackerWaitsInTheQueueOpenItOnce)
{
    StartSample();
    Game::ObjectiveTracker* tracker = Game::ObjectiveTracker::GetInstance();
    Game::GameHud* hud = Game::GameHud::GetInstance();
    auto* blocker =
        Game::Authoring::WindowRoot<Game::TitledDialog>("Blocker", Panels()->GetMainCanvas()->get_transform());
    // The HUD keeps normal and urgent dialogs in separate queues. Taking the tracker's kind puts
    // both dialogs in the same one, so the blocker really stands in its way.
    blocker->kind = tracker->GetKind();
    Game::Authoring::DialogBuilder::Fill(blocker, {320.0f, 200.0f}, nullptr, {Game::Keys::kWarPreviewBackKey});
    blocker->ShowTitled(nullptr, scriptrt::StringNew("Body"), scriptrt::StringNew("Title"), false);
    hud->EnqueueDialog(blocker);
    // The blocker has to be up before the first tap, or the tracker could open ahead of it.
    Until([&] { return blocker->IsShown(); }, "the dialog ahead of the tracker");
    OpenWindow();
    m_Driver->Tap(kTrackerButton);
    m_Driver->Frame();
    m_Driver->Tap(kTrackerButton);
    m_Driver->Frame();
    // Still hidden after two taps, so the tracker has not opened over the blocker.
    EXPECT_EQ(Game::DialogBase::kHidden, tracker->GetState()) << "it waits behind the shown dialog";
    blocker->Close();
    Until([&] { return tracker->GetState() == Game::DialogBase::kShown; }, "the tracker after the dialog");
    tracker->CloseTracker();
    Until([&] { return tracker->GetState() == Game::DialogBase::kHidden; }, "the tracker closed");
    // Thirty frames of 0.02 seconds give 0.6 seconds for a second queue entry to come up; a look
    // straight after closing could miss it.
    m_Driver->Frames(30);
    EXPECT_EQ(Game::DialogBase::kHidden, tracker->GetState()) << "queued once, shown once";
    // Picks the queue by the tracker's kind. Searching the other one would find nothing and prove
    // nothing.
    const auto& queue =
        tracker->GetKind() == Game::DialogBase::kNormal ? hud->GetNormalDialogs() : hud->GetUrgentDialogs();
    EXPECT_EQ(queue.end(), std::find(queue.begin(), queue.end(), tracker));
}

// A second open while the tracker is up (a scene's call; the button ignores taps then) answers the first:
// the tracker goes, and nothing is left in the HUD's queue to bring it back.
TEST_F(ObjectivesWindowTest, OpeningTheShownTrackerAgainClosesItForGood)
{
    StartSample();
    Game::ObjectiveTracker* tracker = Game::ObjectiveTracker::GetInstance();
    Game::GameHud* hud = Game::GameHud::GetInstance();
    OpenWindow();
    m_Driver->Tap(kTrackerButton);
    Until([&] { return tracker->GetState() == Game::DialogBase::kShown; }, "the tracker opened");
    tracker->OpenTracker();
    Until([&] { return tracker->GetState() == Game::DialogBase::kHidden; }, "the tracker closed by the second open");
    // Gives an entry left in the queue time to bring the tracker back before the state is read
    // again.
    m_Driver->Frames(30);
    EXPECT_EQ(Game::DialogBase::kHidden, tracker->GetState()) << "closed, it does not open again";
    const auto& queue =
        tracker->GetKind() == Game::DialogBase::kNormal ? hud->GetNormalDialogs() : hud->GetUrgentDialogs();
    EXPECT_EQ(queue.end(), std::find(queue.begin(), queue.end(), tracker));
}

// Played without a day, so the active list is empty: the rows exist but all stay hidden, and the
// label takes their place.
TEST_F(ObjectivesWindowTest, WithoutActiveObjectivesTheTrackerShowsTheManagersEmptyText)
{
    StartSample();
    Game::ObjectiveTracker* tracker = Game::ObjectiveTracker::GetInstance();
    // Opened directly, without the objectives window or its button, as only the contents matter
    // here.
    tracker->OpenTracker();
    Until([&] { return tracker->GetState() == Game::DialogBase::kShown; }, "the tracker opened");
    for (int32_t i = 0; i < tracker->rows->Count(); ++i)
        EXPECT_FALSE(Active((*tracker->rows)[i]->get_gameObject()));
    EXPECT_TRUE(Active(tracker->emptyLabel->get_gameObject()));
    EXPECT_EQ("No objectives", Utf8(tracker->emptyLabel->get_text()));
}

// Three states in turn: no news, news with the window closed, and the window open. Only the middle
// one may pulse.
TEST_F(ObjectivesWindowTest, TheIndicatorPulsesWhileTheManagerHasNewsAndTheWindowIsClosed)
{
    StartSample();
    auto* indicator = VantoEngine::CheckedCast<Game::ObjectivesIndicator>(
        Game::Testing::ScreenDriver::Find("HudCanvas/ObjectivesButton/Indicator")
            ->GetComponent<Game::ObjectivesIndicator>());
    // The test's frames update only the behaviours listed.
    m_Updated.push_back(static_cast<NovaBehaviour*>(indicator->GetNativePtr()));
    m_Driver->Frames(2);
    // Means something only because the indicator was put on the update list above; a behaviour
    // that is not updated would not blink either.
    EXPECT_FALSE(indicator->IsBlinking()) << "no news yet";
    PlayDays(1);
    // The news has to be there first, or a missing pulse could come from the manager and not from
    // the indicator.
    ASSERT_TRUE(Objectives()->HasContent());
    m_Driver->Frames(2);
    EXPECT_TRUE(indicator->IsBlinking());
    OpenWindow();
    m_Driver->Frames(2);
    EXPECT_FALSE(indicator->IsBlinking()) << "the open window acknowledges the news";
}

// The objectives are handed straight to the hook, so the order and the moment of the two
// completions are fixed and do not depend on the sample's values.
TEST_F(ObjectivesWindowTest, TwoCompletionsShowInTurnPausedMeanwhileAndTheClockRunsAgainAfterTheSecond)
{
    StartSample();
    PlayDays(2);
    ASSERT_EQ(2u, Objectives()->GetActive().size());
    Game::ScenarioObjective* first = Objectives()->GetActive()[0];
    Game::ScenarioObjective* second = Objectives()->GetActive()[1];
    // StartSample leaves the clock at speed 0. It has to run here, or the final check that it runs
    // again could not hold.
    Clock()->SetSpeed(1);
    Game::ObjectiveCompletedWindow* window = Completed();
    // As the manager's completions reach the window, in completion order.
    Game::ObjectiveScreens::Hooks.showCompleted(first, Player());
    Game::ObjectiveScreens::Hooks.showCompleted(second, Player());
    m_Driver->Frame();
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(first, window->GetCurrentObjective());
    // Only the waiting objective counts as pending; the shown one is the current objective.
    EXPECT_EQ(1u, window->GetPendingCount());
    EXPECT_TRUE(Clock()->IsPaused());
    // The flag holds the clock's state from before the window paused it, so false means that the
    // last confirm lets the clock run again.
    EXPECT_FALSE(window->GetClockWasPaused());
    EXPECT_EQ(1000, window->GetSortOrder());
    // At least one and not exactly one, because the backdrop's count is not the completed window's
    // alone.
    EXPECT_GE(Panels()->GetModalBackdrop()->GetOpenCount(), 1);
    m_Driver->Tap(kConfirm);
    m_Driver->Frame();
    // The first confirm moves the waiting objective into the same window, which stays up without
    // the clock running in between.
    EXPECT_EQ(second, window->GetCurrentObjective());
    EXPECT_TRUE(Clock()->IsPaused()) << "the second completion keeps the game stopped";
    m_Driver->Tap(kConfirm);
    m_Driver->Frame();
    EXPECT_FALSE(window->IsShown());
    EXPECT_FALSE(Clock()->IsPaused()) << "it ran before the first window opened";
}

// Escape does not answer a completion: the window stays with its objective (unpaid until confirmed) and
// the next one still waits behind it.
TEST_F(ObjectivesWindowTest, EscapeLeavesACompletionUpUntilItsConfirm)
{
    StartSample();
    PlayDays(2);
    ASSERT_EQ(2u, Objectives()->GetActive().size());
    Game::ScenarioObjective* first = Objectives()->GetActive()[0];
    Game::ScenarioObjective* second = Objectives()->GetActive()[1];
    Game::ObjectiveCompletedWindow* window = Completed();
    Game::ObjectiveScreens::Hooks.showCompleted(first, Player());
    Game::ObjectiveScreens::Hooks.showCompleted(second, Player());
    m_Driver->Frame();
    ASSERT_TRUE(window->IsShown());
    m_Driver->Key(SDLK_ESCAPE);
    // Two frames let the key be handled, so the unchanged state below is not just an early look.
    m_Driver->Frames(2);
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(first, window->GetCurrentObjective());
    // Had Escape advanced the queue, the second objective would be current and this count 0.
    EXPECT_EQ(1u, window->GetPendingCount());
    // The confirm still works after the ignored key and brings up the second objective.
    m_Driver->Tap(kConfirm);
    m_Driver->Frame();
    EXPECT_EQ(second, window->GetCurrentObjective());
}

// The game's windows closed (as a load does) take the shown completion and the waiting ones with them:
// the clock runs again and the next completion shows at once.
TEST_F(ObjectivesWindowTest, ClosingTheGamesWindowsDropsTheShownAndWaitingCompletions)
{
    StartSample();
    PlayDays(2);
    ASSERT_EQ(2u, Objectives()->GetActive().size());
    Game::ScenarioObjective* first = Objectives()->GetActive()[0];
    Game::ScenarioObjective* second = Objectives()->GetActive()[1];
    // Set running so that the later check shows the close releasing the pause, and not a clock
    // that stood still from the start.
    Clock()->SetSpeed(1);
    Game::ObjectiveCompletedWindow* window = Completed();
    Game::ObjectiveScreens::Hooks.showCompleted(first, Player());
    Game::ObjectiveScreens::Hooks.showCompleted(second, Player());
    m_Driver->Frame();
    // One shown and one waiting, so the close has both kinds to drop.
    ASSERT_EQ(1u, window->GetPendingCount());
    Panels()->CloseGameWindows();
    m_Driver->Frame();
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(nullptr, window->GetCurrentObjective());
    EXPECT_EQ(0u, window->GetPendingCount());
    EXPECT_FALSE(Clock()->IsPaused());
    // This objective was dropped while waiting. Asked for again, it must show at once; a current
    // objective left over from before would keep it waiting.
    Game::ObjectiveScreens::Hooks.showCompleted(second, Player());
    m_Driver->Frame();
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(second, window->GetCurrentObjective());
}

// A request that replaces a shown objective whose nation is gone shows in the same window: the backdrop
// is opened once, so the one confirm takes it down and the clock runs again.
TEST_F(ObjectivesWindowTest, ARequestReplacingAnObjectiveWithoutItsNationLeavesNoBackdropAfterTheConfirm)
{
    StartSample();
    PlayDays(2);
    ASSERT_EQ(2u, Objectives()->GetActive().size());
    Game::ScenarioObjective* first = Objectives()->GetActive()[0];
    Game::ScenarioObjective* second = Objectives()->GetActive()[1];
    Clock()->SetSpeed(1);
    Game::ModalBackdrop* backdrop = Panels()->GetModalBackdrop();
    // The starting count is kept and later counts are compared with it, so a backdrop already held
    // by something else does not disturb the test.
    const int32_t opened = backdrop->GetOpenCount();
    Game::ObjectiveCompletedWindow* window = Completed();
    // A null nation puts the window into the state under test: an objective is shown, but there is
    // no player to go with it.
    window->ShowObjective(first, nullptr);
    window->ShowObjective(second, Player());
    m_Driver->Frame();
    EXPECT_EQ(second, window->GetCurrentObjective());
    // The second request took the place of the first and did not queue behind it.
    EXPECT_EQ(0u, window->GetPendingCount());
    // One more than at the start and not two: the replacement must not open the backdrop again,
    // since the single confirm closes it once.
    EXPECT_EQ(opened + 1, backdrop->GetOpenCount());
    // The clock is already paused by the first request when the second arrives. Reading its state
    // again at that point would give true, and the confirm would then leave the game stopped.
    EXPECT_FALSE(window->GetClockWasPaused()) << "the clock ran before the first request";
    m_Driver->Tap(kConfirm);
    m_Driver->Frame();
    EXPECT_FALSE(window->IsShown());
    EXPECT_EQ(opened, backdrop->GetOpenCount());
    EXPECT_FALSE(Clock()->IsPaused());
}

// The counterpart of the running-clock tests: the window must restore the state it found, not
// simply start the clock.
TEST_F(ObjectivesWindowTest, AWindowOpenedWhileThePlayerPausedLeavesTheGamePaused)
{
    StartSample();
    PlayDays(1);
    // Takes the part of the player's own pause, made before the completion arrives.
    Clock()->SetSpeed(0);
    Game::ObjectiveScreens::Hooks.showCompleted(Objectives()->GetActive().front(), Player());
    m_Driver->Frame();
    Game::ObjectiveCompletedWindow* window = Completed();
    ASSERT_TRUE(window->IsShown());
    // True here, so the confirm has no pause of its own to lift.
    EXPECT_TRUE(window->GetClockWasPaused());
    m_Driver->Tap(kConfirm);
    m_Driver->Frame();
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(Clock()->IsPaused());
}

// The player's values after the completion equal those of the same days played without screens, whose
// day driver confirms in the window's stead: the rewards are paid once.
TEST_F(ObjectivesWindowTest, TheConfirmPaysTheRewardsOnceAsTheHeadlessRunDoes)
{
    // Both runs go through this one sequence, so the confirm taps are the only step that differs
    // between them.
    const auto play = [&](bool screens)
    {
        std::vector<float> values;
        PlayDays(1);
        // 600 + 50 = 650 lies above the goal, so the next day played completes the objective.
        Economy().SetValue(kEconomyGoal + 50);
        PlayDays(1);
        if (screens)
        {
            // An EXPECT because the lambda returns a value: a gtest ASSERT returns without one and
            // would not compile here.
            EXPECT_TRUE(Completed()->IsShown()) << "the completion waits for the window";
            m_Driver->Tap(kConfirm);
            m_Driver->Frame();
            // A second tap at the same button must pay nothing more; a double payment would show
            // as a difference from the headless values.
            m_Driver->Tap(kConfirm);
            m_Driver->Frame();
        }
        PlayDays(1);
        // The order of the kinds is fixed, so the two vectors can be compared element by element.
        for (int32_t kind : {2, 6, 1, 4})
            values.push_back(Player()->GetModuleOfKind(kind)->GetValueNumber());
        EXPECT_FALSE(Objectives()->IsCompleted(scriptrt::StringNew("objective.growth")));
        return values;
    };
    StartSample();
    const std::vector<float> withScreens = play(true);
    // The HUD goes before the game, as in TearDown. With its hooks cleared, no window takes the
    // completions of the second run.
    m_Hud.Destroy();
    m_Game.Stop();
    ASSERT_EQ(nullptr, Game::ObjectiveScreens::Hooks.showCompleted) << "the hooks go with the screens";
    // The description, folder and third argument are those StartSample used, so both runs start
    // alike.
    ASSERT_EQ("", m_Game.Start(livegametestsupport::SampleDescription(), livegametestsupport::SampleFolder(), 7,
                               [this] { Frame(kFrameSeconds); }));
    // StartSample would build the HUD again, so its clock and limit settings are repeated by hand.
    Session()->GetClock()->SetSpeed(0);
    Objectives()->maxActive = kMaxActive;
    const std::vector<float> headless = play(false);
    // Exact float equality is intended: both runs do the same steps from the same start, so a
    // tolerance could only hide a small extra payment.
    EXPECT_EQ(headless, withScreens);
}
} // namespace objectiveswindowtests

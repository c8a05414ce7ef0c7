// The integration window opened from the HUD's button over the player's leadership (the second nation):
// the program panel's start gate and its start and stop through the popups, the candidate list's order,
// controls, removal and slot buttons, the map picker begun from a free slot, and the leader list's order
// and shares. Taps go through the real event system; map clicks are raised on the camera's click event.

#include <gtest/gtest.h>

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/LiveGameTestSupport.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/BlocCandidate.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/Blocs/BlocCandidateRow.h"
#include "Game/UI/Blocs/BlocInvitePicker.h"
#include "Game/UI/Blocs/BlocScreenTestSupport.h"
#include "Game/UI/Blocs/IntegrationCandidateList.h"
#include "Game/UI/Blocs/IntegrationLeaderList.h"
#include "Game/UI/Blocs/IntegrationWindow.h"
#include "Game/UI/Foundation/LocalizedText.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Text.h"

namespace integrationwindowtests
{
using screentestsupport::Utf8;

// The path of the popup's first option, the one that confirms. It follows the object names in the
// built scene, so a renamed level of the popup has to be changed here too.
constexpr const char* kPopupFirst = "MainCanvas(Clone)/PopupWindow/Root/Panel/Options/First";

// Starts each test with an inactive player leadership that meets every founding condition; a test
// then takes away the one condition it is about. The accessors look the windows up at the moment
// of the call, so none of them may be used before SetUp has built the HUD.
class IntegrationWindowTest : public blocscreentestsupport::BlocScreenTest
{
protected:
    // Four nations, no bloc; the scoring with leaderships on and a founding cost of 100 cash and 50
    // points; the player (n1) holding 500 points; the map camera over n0 in map mode 7.
    void SetUp() override
    {
        BlocScreenTest::SetUp();
        StartBlocWorld(4, false);
        // The scoring is made and activated first and gets its values afterwards, so nothing that
        // runs on waking can overwrite them.
        NovaBehaviour& native = Make(Game::BlocScoring::StaticClass(), false, "Scoring");
        native.GetGameObject().Activate();
        scoring = static_cast<Game::BlocScoring*>(native.GetInstance());
        scoring->leadershipEnabled = true;
        scoring->candidateCost = 100;
        scoring->foundingCashCost = 100;
        scoring->activationCost = 50;
        leadership = Game::BlocLeadership::OfNation(N(1));
        leadership->SortAndTrimMembers(false);
        // Ten times the founding cost of 50, so a founding leaves 450, and enough for five
        // candidates at 100 each.
        Points(1)->Value = 500;
        camera = AddMapCamera(N(0));
        // A mode that differs from the picker's own, so that a test can see the picker change it
        // and put it back.
        Game::MapModeController::GetCurrent()->SetMode(7);
        m_Driver->Frames(1);
    }

    // Returns the module itself, so a test both reads and sets a nation's points through Value.
    Game::PrimaryModule* Points(int32_t nation) const { return Game::PrimaryModule::Of(N(nation)->GetPrimaryModule()); }
    Game::PopupWindow* Popup() const { return m_Hud.panels->GetPopupWindow(); }
    // The panel manager hands out a more general type, and the static cast checks nothing: it
    // relies on this window being the one registered there.
    Game::IntegrationWindow* Window() const
    {
        return static_cast<Game::IntegrationWindow*>(m_Hud.panels->GetIntegrationWindow());
    }
    Game::IntegrationProgramPanel* Program() const { return Window()->programPanel; }
    Game::IntegrationCandidateList* Candidates() const { return Window()->candidateList; }
    Game::IntegrationLeaderList* Leaders() const { return Window()->leaderList; }
    Game::BlocInvitePicker* Picker() const
    {
        return static_cast<Game::BlocInvitePicker*>(m_Hud.panels->GetBlocInvitePicker());
    }

    // The button is bound to a toggle, so a test calls this once and refreshes the window
    // afterwards. The two frames let the tap and the showing run through. A failed ASSERT leaves
    // this helper but not the test that called it.
    void Open()
    {
        m_Driver->Tap("HudCanvas/IntegrationButton");
        m_Driver->Frames(2);
        ASSERT_TRUE(Window()->IsShown()) << "the HUD's button opens the window";
    }
    // The question may take some frames to appear, so this waits for it, with a limit, before it
    // taps. It must follow an action that asks; without a popup the wait fails and nothing is
    // tapped.
    void Answer()
    {
        ASSERT_TRUE(m_Driver->RunUntil([&] { return Popup()->IsShown(); }, 30, "the question"));
        m_Driver->Tap(kPopupFirst);
        m_Driver->Frames(2);
    }
    // The player's leadership active (its own nation its first candidate) with these nations beside.
    void Lead(std::initializer_list<int32_t> others)
    {
        // Reaches the active state through the model and not through the start button and its
        // popup. The own nation counts as a member too: Lead({0, 2}) gives three members and
        // Lead({}) gives one.
        leadership->BeginLeading(true);
        for (int32_t nation : others)
            leadership->AddMember(N(nation));
    }
    // The index is the place in the list as sorted, not the nation's number, and it is not
    // checked, so tests assert the row count first.
    Game::BlocCandidateRow* Row(int32_t index) const { return (*Candidates()->rows)[index]; }
    std::string RowName(int32_t index) const { return Utf8(Row(index)->nameLabel->get_text()); }
    // Finds a row by its nation, for tests that should not depend on the sort order. It gives null
    // when the nation has no row, and the callers use the result at once, so the nation has to be
    // a candidate.
    Game::BlocCandidateRow* RowOf(int32_t nation) const
    {
        for (int32_t i = 0; i < Candidates()->rows->Count(); ++i)
            if (Row(i)->GetCandidate()->GetNation() == N(nation))
                return Row(i);
        return nullptr;
    }
    // Counts the slots without a candidate, whether free or cooling. With four slots and three
    // members, Slot(0) is the one left over.
    Game::IntegrationSlotButton* Slot(int32_t index) const { return (*Candidates()->slotButtons)[index]; }
    // False also when a parent is asleep. A group inside idle therefore reads as hidden while the
    // program runs, whatever its own switch says.
    static bool Shown(VantoEngine::GameObject* object) { return object->get_activeInHierarchy(); }
    // The name is the one the window builder gave the child, such as StopButton under the running
    // group or Raise in a candidate row. It takes a component, so callers that hold an object pass
    // its Transform.
    void TapChild(VantoEngine::Component* within, const char* name)
    {
        m_Driver->Tap(within->get_transform()->Find(scriptrt::StringNew(name))->get_gameObject());
        m_Driver->Frames(2);
    }

    Game::BlocScoring* scoring = nullptr;
    Game::BlocLeadership* leadership = nullptr;
    Game::MapCameraController* camera = nullptr;
};

// Follows one founding from the grey area of the gate to the running panel, with the cash at 0 and
// the points exactly at the cost.
TEST_F(IntegrationWindowTest, WithoutMoneyButWithThePointsTheStartIsUsableAndTheCashCostIsTakenAnyway)
{
    // Equal to the activation cost, so this also pins the edge of the gate: 50 of 50 is enough and
    // leaves 0, while the next test shows that 49 is not.
    Points(1)->Value = 50;
    Game::TreasuryModule::Of(N(1)->GetStateSet()->GetTreasury())->Value = 0;
    Open();
    EXPECT_TRUE(Shown(Program()->idleGroup));
    EXPECT_FALSE(Shown(Program()->runningGroup));
    EXPECT_FALSE(Shown(Program()->requirementsGroup)) << "no requirement is missing";
    EXPECT_TRUE(Shown(Program()->startGroup));
    // The foundingCashCost from SetUp. The label shows the full cost whatever the treasury holds,
    // and its colour alone tells that the cash is short.
    EXPECT_EQ("100", Utf8(Program()->moneyCostLabel->get_text()));
    EXPECT_EQ(VantoEngine::Color(1.0f, 0.0f, 0.0f, 1.0f), Program()->moneyCostLabel->get_color()) << "short of money";
    EXPECT_EQ(VantoEngine::Color(1.0f, 1.0f, 1.0f, 1.0f), Program()->actionCostLabel->get_color());
    EXPECT_TRUE(Program()->startButton->get_interactable()) << "only the points gate the start";
    EXPECT_FALSE(Shown(Candidates()->get_gameObject())) << "no candidates while inactive";

    m_Driver->Tap(Program()->startButton->get_gameObject());
    m_Driver->Frames(2);
    Answer();
    ASSERT_TRUE(leadership->IsActive());
    EXPECT_EQ(0, Points(1)->Value) << "the points cost taken";
    EXPECT_TRUE(Shown(Program()->runningGroup));
    EXPECT_FALSE(Shown(Program()->idleGroup));
    EXPECT_TRUE(Shown(Candidates()->get_gameObject()));
    ASSERT_EQ(1, Candidates()->rows->Count()) << "the own nation is the first candidate";
    EXPECT_EQ(N(1), Row(0)->GetCandidate()->GetNation());
    // With every total at 0 the share would be 0 divided by 0, so this also checks that the panel
    // shows a plain zero, with two decimals, and no invalid number.
    EXPECT_EQ("0.00%", Utf8(Program()->shareLabel->get_text())) << "every total is 0";
}

// Short of points, or in a scenario whose leaderships are off: a grey start that starts nothing, even
// when the confirmation is reached another way.
TEST_F(IntegrationWindowTest, APlayerShortOfPointsOrWithLeadershipsOffSeesAGreyStartThatStartsNothing)
{
    // Each case breaks one condition and keeps the other: 49 points are one short with leaderships
    // on, while 500 points are plenty with leaderships off.
    const struct
    {
        const char* name;
        int32_t points;
        bool enabled;
    } cases[] = {{"short of points", 49, true}, {"leaderships off", 500, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Points(1)->Value = c.points;
        scoring->leadershipEnabled = c.enabled;
        // The loop variable is a reference into the array, so comparing addresses finds the first
        // case. The window is opened there and stays open; the second case refreshes it to take in
        // the new values.
        if (&c == &cases[0])
            Open();
        else
            Program()->Refresh();
        // Compares two truths: the points label is red exactly when the points are short. In the
        // second case it must not be red, although the button is grey for the other reason.
        EXPECT_EQ(c.points < 50, VantoEngine::Color(1.0f, 0.0f, 0.0f, 1.0f) == Program()->actionCostLabel->get_color());
        EXPECT_FALSE(Program()->startButton->get_interactable());
        m_Driver->Tap(Program()->startButton->get_gameObject());
        m_Driver->Frames(2);
        EXPECT_FALSE(Popup()->IsShown());
        // Goes round the button and the popup, so the refusal has to come from the start itself
        // and not from the grey button.
        Program()->StartProgram();
        EXPECT_FALSE(leadership->IsActive());
        EXPECT_EQ(c.points, Points(1)->Value) << "nothing paid";
    }
}

// With leaderships switched off after the player's one began, every control of the screen that would
// change it asks nothing and changes nothing, also when its confirmation is reached another way: the
// stop, a free slot's pick, a candidate's raise, lower and removal.
TEST_F(IntegrationWindowTest, WithLeadershipsOffTheScreenStopsAddsRaisesAndRemovesNothing)
{
    // Two candidates in different states: n0 stays at level 0 and n2 gets level 1, so that there
    // is a level to lower. Three members on four slots leave one free slot to tap.
    Lead({0, 2});
    leadership->FindCandidate(N(2))->SetLevel(1);
    Open();
    ASSERT_GT(Candidates()->slotButtons->Count(), 0);
    // Switched off after the window has drawn itself and without a refresh, so the controls are
    // still those of an active program and it is their handlers that have to refuse.
    scoring->leadershipEnabled = false;
    const int32_t points = Points(1)->Value;
    // Run after each step against the same expected state, so a change made by one step shows up
    // there under that step's name and not at the end.
    auto unchanged = [&](const char* what)
    {
        SCOPED_TRACE(what);
        EXPECT_FALSE(Popup()->IsShown()) << "nothing asked";
        EXPECT_FALSE(Picker()->IsShown());
        EXPECT_TRUE(leadership->IsActive());
        EXPECT_EQ(3, static_cast<int32_t>(leadership->GetMembers().size()));
        EXPECT_EQ(0, leadership->FindCandidate(N(0))->GetLevel());
        EXPECT_EQ(1, leadership->FindCandidate(N(2))->GetLevel());
        EXPECT_EQ(points, Points(1)->Value) << "nothing paid";
    };
    // The stop button hangs directly under the running group, whose Transform serves as the
    // component that TapChild wants.
    TapChild(Program()->runningGroup->GetComponent<VantoEngine::Transform>(), "StopButton");
    unchanged("stop tapped");
    // From here on, the steps that call a method directly stand for a confirmation that was
    // already open when the switch was turned off.
    Program()->StopProgram();
    unchanged("stop confirmed");
    m_Driver->Tap(Slot(0)->get_gameObject());
    m_Driver->Frames(2);
    unchanged("free slot tapped");
    Candidates()->OpenMapPicker();
    unchanged("picker opened");
    for (const char* control : {"Raise", "Lower", "Remove"})
    {
        TapChild(RowOf(0), control);
        unchanged(control);
    }
    // The raise goes to n0, while the lowering goes to n2, whose level 1 could really drop. On a
    // candidate at level 0 a lowering that did nothing would prove little.
    RowOf(0)->ConfirmRaise();
    unchanged("raise confirmed");
    RowOf(2)->ConfirmLower();
    unchanged("lower confirmed");
    RowOf(2)->ConfirmRemove();
    unchanged("removal confirmed");
}

// One key on the scoring's list, for an item that the player does not have, is enough to replace
// the costs and the start button by its chip.
TEST_F(IntegrationWindowTest, AMissingRequirementShowsOnlyItsChip)
{
    scoring->requirementKeys = scriptrt::List<scriptrt::String*>::New();
    scoring->requirementKeys->Add(scriptrt::StringNew("item.charter"));
    Open();
    EXPECT_TRUE(Shown(Program()->requirementsGroup));
    EXPECT_FALSE(Shown(Program()->startGroup)) << "the costs and the start stay hidden";
    ASSERT_EQ(1, Program()->requirementChips->Count());
    EXPECT_EQ("item.charter", Utf8((*Program()->requirementChips)[0]->get_text())) << "no text table: the key";
    // Met since: the next refresh drops the chip.
    scoring->requirementKeys->Clear();
    // The key list is emptied directly, so the test asks for the refresh itself. It must remove
    // the old chip as well as bring the start group back.
    Window()->RefreshContent();
    EXPECT_EQ(0, Program()->requirementChips->Count());
    EXPECT_TRUE(Shown(Program()->startGroup));
}

// The full round trip by taps, compared with the state of the model: 500 - 50 = 450 points after
// the start, one leadership known to the scoring, and after the stop neither members nor
// leaderships left.
TEST_F(IntegrationWindowTest, StartThenStopThroughTheWindowEqualsTheModelsCalls)
{
    Open();
    m_Driver->Tap(Program()->startButton->get_gameObject());
    m_Driver->Frames(2);
    Answer();
    ASSERT_TRUE(leadership->IsActive());
    EXPECT_EQ(450, Points(1)->Value);
    EXPECT_EQ(1, static_cast<int32_t>(scoring->GetLeaderships().size()));
    TapChild(Program()->runningGroup->GetComponent<VantoEngine::Transform>(), "StopButton");
    Answer();
    EXPECT_FALSE(leadership->IsActive());
    // The own nation goes as well, though it cannot be removed as a single candidate.
    EXPECT_TRUE(leadership->GetMembers().empty());
    EXPECT_TRUE(scoring->GetLeaderships().empty());
    EXPECT_TRUE(Shown(Program()->idleGroup));
    EXPECT_FALSE(Shown(Candidates()->get_gameObject()));
}

// The nations are added as 3, 2, 0 so that a list which merely kept the order of adding would
// fail.
TEST_F(IntegrationWindowTest, RowsGoByScoreThenNameAndTheOwnNationHasNoRemoveOrRaise)
{
    Lead({3, 2, 0});
    // One below the maximum is the first level at which the raise control must be gone.
    leadership->FindCandidate(N(2))->SetLevel(scoring->maxCandidateLevel - 1);
    Open();
    ASSERT_EQ(4, Candidates()->rows->Count());
    // The recount took the scores the scoring keeps: all equal (0) in this world.
    for (int32_t i = 0; i < 4; ++i)
        ASSERT_EQ(0.0f, Row(i)->GetCandidate()->GetScore());
    EXPECT_EQ("n0", RowName(0)) << "equal scores: A to Z, whatever order they were added in";
    EXPECT_EQ("n1", RowName(1));
    EXPECT_EQ("n2", RowName(2));
    EXPECT_EQ("n3", RowName(3));
    // The layout draws children in sibling order, so the rows have to be sorted in the hierarchy
    // too and not just in the list that the test reads.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(i, Row(i)->get_transform()->GetSiblingIndex());
    EXPECT_FALSE(Shown(RowOf(1)->removeControl));
    EXPECT_FALSE(Shown(RowOf(1)->raiseControl));
    EXPECT_TRUE(Shown(RowOf(0)->removeControl));
    EXPECT_TRUE(Shown(RowOf(0)->raiseControl));
    EXPECT_FALSE(Shown(RowOf(2)->raiseControl)) << "at the maximum level less one";
    EXPECT_EQ(1, RowOf(2)->pips->Count());
    EXPECT_EQ(0, Candidates()->slotButtons->Count()) << "four slots, four candidates";
    // The marker tells other nations' rows from the player's own, hence hidden on n1 and shown on
    // n0.
    EXPECT_FALSE(Shown(RowOf(1)->notPlayerMarker));
    EXPECT_TRUE(Shown(RowOf(0)->notPlayerMarker));
}

// Removal turns a candidate's slot into a cooling one: rows go from 3 to 2 and slot buttons from 1
// to 2, as a cooling slot keeps its button.
TEST_F(IntegrationWindowTest, RemovingACandidateCoolsItsSlotWhoseButtonShowsTheDaysAndIgnoresTaps)
{
    Lead({0, 2});
    Open();
    ASSERT_EQ(1, Candidates()->slotButtons->Count());
    EXPECT_TRUE(Shown(Slot(0)->readyGroup));
    EXPECT_EQ("100/100", Utf8(Slot(0)->progressLabel->get_text()));

    TapChild(RowOf(2), "Remove");
    Answer();
    EXPECT_EQ(nullptr, leadership->FindCandidate(N(2)));
    ASSERT_EQ(2, Candidates()->rows->Count()) << "the row went with its record";
    ASSERT_EQ(2, Candidates()->slotButtons->Count());
    // Searched for by its cooldown, because the test makes no assumption about where the cooling
    // slot stands among the buttons.
    Game::IntegrationSlotButton* cooling = nullptr;
    for (int32_t i = 0; i < 2; ++i)
        if (Slot(i)->slot->cooldown > 0)
            cooling = Slot(i);
    ASSERT_NE(nullptr, cooling);
    // The same number has to appear on the label below, as plain text without a unit.
    EXPECT_EQ(7, cooling->slot->cooldown);
    EXPECT_FALSE(Shown(cooling->readyGroup));
    EXPECT_TRUE(Shown(cooling->cooldownGroup));
    EXPECT_EQ("7", Utf8(cooling->cooldownLabel->get_text()));
    // The button itself still receives the tap; it is the slot's state that must make it do
    // nothing, and the window must stay open.
    m_Driver->Tap(cooling->get_gameObject());
    m_Driver->Frames(2);
    EXPECT_FALSE(Picker()->IsShown()) << "a cooling slot opens nothing";
    EXPECT_TRUE(Window()->IsShown());

    // The own nation's remove does nothing, not even ask.
    TapChild(RowOf(1), "Remove");
    EXPECT_FALSE(Popup()->IsShown());
}

// With nothing to pay there is no progress to show, so the ready group goes, yet the slot is not
// cooling either. The tap still works because the click is bound to the row and not to a group.
// Four slots less the own nation make the 3 buttons.
TEST_F(IntegrationWindowTest, APickCostOf0HidesTheReadyGroupButTheSlotStillOpensThePicker)
{
    scoring->candidateCost = 0;
    Lead({});
    Open();
    ASSERT_EQ(3, Candidates()->slotButtons->Count());
    EXPECT_FALSE(Shown(Slot(0)->readyGroup));
    EXPECT_FALSE(Shown(Slot(0)->cooldownGroup));
    m_Driver->Tap(Slot(0)->get_gameObject());
    m_Driver->Frames(2);
    EXPECT_TRUE(Picker()->IsShown());
    EXPECT_FALSE(Window()->IsShown()) << "the window steps aside";
}

TEST_F(IntegrationWindowTest, PicksFromAFreeSlotAreCommittedOnceAndTheClockAndMapModeComeBack)
{
    // Set before the leadership begins. The extra slots leave more free places than the player can
    // pay for, and 500 points at 100 each match the capacity of 5 expected below.
    scoring->extraCandidateSlots = 5;
    Lead({});
    Points(1)->Value = 500;
    Open();
    // The clock has to be running here, otherwise its pause in the picker and its return
    // afterwards would show nothing.
    ASSERT_FALSE(warClock->IsPaused());
    m_Driver->Tap(Slot(0)->get_gameObject());
    m_Driver->Frames(2);
    ASSERT_TRUE(Picker()->IsShown());
    EXPECT_TRUE(warClock->IsPaused());
    EXPECT_EQ(Game::BlocInvitePicker::kPickingMapMode, Game::MapModeController::GetCurrent()->GetMode());
    // The player's own nation, 1, is left out as it is a candidate already. The click event is
    // raised directly with a province of the nation, so the test needs no screen position on the
    // map.
    for (int32_t nation : {0, 2, 3})
    {
        camera->ProvinceClicked.Raise(N(nation)->GetProvinceViews()[0]);
        m_Driver->Frames(1);
    }
    EXPECT_EQ(3, leadership->GetSelectionCount());
    EXPECT_EQ(5, leadership->GetSelectionCapacity());
    m_Driver->Tap(Picker()->confirmButton->get_gameObject());
    m_Driver->Frames(2);
    EXPECT_FALSE(Picker()->IsShown());
    EXPECT_TRUE(Window()->IsShown()) << "the integration window comes back";
    // Three picks and the own nation. Together with the empty selection on the next line this
    // shows that the picks were handed over once and did not stay selected.
    EXPECT_EQ(4, static_cast<int32_t>(leadership->GetMembers().size()));
    EXPECT_EQ(0, leadership->GetSelectionCount());
    EXPECT_EQ(7, Game::MapModeController::GetCurrent()->GetMode());
    EXPECT_FALSE(warClock->IsPaused());
    // Time for the candidate list to take in the leadership's change before its rows are counted.
    m_Driver->Frames(2);
    EXPECT_EQ(4, Candidates()->rows->Count()) << "the list followed the leadership's change";
}

TEST_F(IntegrationWindowTest, LeadersOfEqualKeysGoZToAAndThePlayersOwnRowHasNoCandidateMarker)
{
    // The same economy for all four nations, so that the list's keys are equal and the name alone
    // decides the order.
    for (int32_t i = 0; i < 4; ++i)
        Game::EconomyModule::Of(N(i)->GetStateSet()->GetEconomyModule())->Value = 1000;
    // The other leadership is prepared like the player's own in SetUp, and then takes the player's
    // nation as its candidate; that is what the second row's marker is about.
    Points(0)->Value = 500;
    Game::BlocLeadership::OfNation(N(0))->SortAndTrimMembers(false);
    Game::BlocLeadership::OfNation(N(0))->BeginLeading(true);
    Game::BlocLeadership::OfNation(N(0))->AddMember(N(1));
    leadership->BeginLeading(true);
    Open();
    ASSERT_EQ(2, Leaders()->rows->Count());
    EXPECT_FALSE(Shown(Leaders()->emptyNotice));
    Game::IntegrationLeaderRow* first = (*Leaders()->rows)[0];
    Game::IntegrationLeaderRow* second = (*Leaders()->rows)[1];
    EXPECT_EQ("n1", Utf8(first->nameLabel->get_text())) << "equal share, weight and economy: Z to A";
    EXPECT_EQ("n0", Utf8(second->nameLabel->get_text()));
    EXPECT_FALSE(Shown(first->candidateMarker)) << "the player's own program";
    EXPECT_TRUE(Shown(second->candidateMarker)) << "the player is n0's candidate";
    EXPECT_TRUE(Shown(second->anyMarker));
    EXPECT_EQ("0.00%", Utf8(first->shareLabel->get_text())) << "every total is 0";
    EXPECT_EQ("0.00%", Utf8(second->shareLabel->get_text()));

    // Opting out of n0's program: asked, then the player leaves its candidates.
    TapChild(second, "OptOut");
    Answer();
    // After the opting out, IsPartner is true for that leadership while its candidate record of
    // the player is gone. The row pointer from before the answer is used again here, so the
    // refresh has to keep the row object and update it.
    EXPECT_TRUE(leadership->IsPartner(Game::BlocLeadership::OfNation(N(0))));
    EXPECT_EQ(nullptr, Game::BlocLeadership::OfNation(N(0))->FindCandidate(N(1)));
    EXPECT_TRUE(Shown(second->optedOutMarker));
    EXPECT_FALSE(Shown(second->candidateMarker));
}

// The right column is narrow: a leader row's answers must not cover its figures, nor the list its title.
TEST_F(IntegrationWindowTest, ALeaderRowsButtonsCoverNoneOfItsFiguresAndTheListStartsBelowItsTitle)
{
    // The player's own leadership alone is enough for one row. The test looks at positions and not
    // at which buttons the row would offer.
    leadership->BeginLeading(true);
    Open();
    ASSERT_EQ(1, Leaders()->rows->Count());
    Game::IntegrationLeaderRow* row = (*Leaders()->rows)[0];
    // Screen rectangles, because the parts have different parents and their local rectangles could
    // not be compared.
    const auto rectOf = [](VantoEngine::Component* part)
    { return Game::Testing::ScreenDriver::ScreenRect(part->get_gameObject()); };
    // Strict comparisons, so parts that merely touch do not overlap: for 0 to 10 beside 10 to 20,
    // the test 10 < 10 fails and the result is false.
    const auto overlap = [](VantoEngine::Rect a, VantoEngine::Rect b)
    {
        return a.get_x() < b.get_xMax() && b.get_x() < a.get_xMax() && a.get_y() < b.get_yMax() &&
               b.get_y() < a.get_yMax();
    };
    const VantoEngine::Rect figures[] = {rectOf(row->nameLabel), rectOf(row->shareLabel), rectOf(row->attractionLabel),
                                         rectOf(row->attractionBar),
                                         Game::Testing::ScreenDriver::ScreenRect(row->anyMarker)};
    VantoEngine::Transform* at = row->get_transform();
    // The names given by the window builder. Three buttons against five figures make 15
    // comparisons, and a failure prints the button's name.
    for (const char* button : {"OptOut", "OptIn", "GoTo"})
    {
        const VantoEngine::Rect place =
            Game::Testing::ScreenDriver::ScreenRect(at->Find(scriptrt::StringNew(button))->get_gameObject());
        for (const VantoEngine::Rect& figure : figures)
            EXPECT_FALSE(overlap(place, figure)) << button;
    }
    VantoEngine::Transform* panel =
        Window()->root->GetComponent<VantoEngine::Transform>()->Find(scriptrt::StringNew("Panel"));
    VantoEngine::GameObject* title = nullptr;
    // The caption has no name of its own to search for, so it is found by its text key among the
    // panel's direct children. The key is compared by content, and a caption missing from the
    // panel is reported by the assert after the loop.
    for (int32_t i = 0; i < panel->get_childCount(); ++i)
    {
        VantoEngine::GameObject* child = panel->GetChild(i)->get_gameObject();
        auto* caption = child->GetComponent<Game::LocalizedText>();
        if (caption != nullptr && Utf8(caption->key) == Game::Keys::kIntegrationLeadersKey)
            title = child;
    }
    ASSERT_NE(nullptr, title);
    EXPECT_FALSE(overlap(Game::Testing::ScreenDriver::ScreenRect(title), rectOf(row)));
}

// The start state of the fixture has no active leadership, so opening the window is enough. The
// close button is the panel's child and is tapped through the same helper.
TEST_F(IntegrationWindowTest, WithoutAnyActiveLeadershipTheLeaderListShowsItsNotice)
{
    Open();
    EXPECT_EQ(0, Leaders()->rows->Count());
    EXPECT_TRUE(Shown(Leaders()->emptyNotice));
    TapChild(Window()->root->GetComponent<VantoEngine::Transform>()->Find(scriptrt::StringNew("Panel")), "Close");
    EXPECT_FALSE(Window()->IsShown());
}

// The sample, played: its scenario turns leaderships on and leaves the founding cash cost at its default,
// so the player's founding pays 100 cash and the activation points.
class SampleLeadershipTest : public hudtestsupport::HudTest
{
protected:
    // The game is stopped before the base class takes down the HUD that the game was running with.
    void TearDown() override
    {
        m_Game.Stop();
        HudTest::TearDown();
    }
    livegametestsupport::LiveGame m_Game;
};

// Runs on the sample's own data and not on the fixture's small world, and founds through the model
// without window or popup.
TEST_F(SampleLeadershipTest, ThePlayersFoundingInTheSamplePaysTheDefaultCashCost)
{
    // Start returns an error text that is empty on success, so comparing with "" prints the reason
    // when it fails. The lambda lets the game draw frames through this fixture while it starts.
    ASSERT_EQ("", m_Game.Start(livegametestsupport::SampleDescription(), livegametestsupport::SampleFolder(), 7,
                               [this] { Frame(kFrameSeconds); }));
    const Game::BlocScoring* scoring = Game::BlocScoring::GetInstance();
    ASSERT_NE(nullptr, scoring);
    EXPECT_TRUE(scoring->leadershipEnabled);
    Game::Nation* player = m_Game.GetSession()->GetPlayerNation();
    Game::BlocLeadership* own = Game::BlocLeadership::OfNation(player);
    ASSERT_NE(nullptr, own);
    ASSERT_FALSE(own->IsActive());
    // Both balances are set to known amounts so that the results do not depend on the sample's
    // starting values.
    Game::PrimaryModule::Of(player->GetPrimaryModule())->Value = 500;
    Game::TreasuryModule::Of(player->GetStateSet()->GetTreasury())->Value = 1000;
    own->Found(false, true);
    ASSERT_TRUE(own->IsActive());
    EXPECT_EQ(900, Game::TreasuryModule::Of(player->GetStateSet()->GetTreasury())->Value);
    // The two costs are checked differently: the cash against the literal 1000 - 100 = 900, which
    // pins the default, and the points against the scoring's own cost, which the sample may set.
    EXPECT_EQ(500 - scoring->activationCost, Game::PrimaryModule::Of(player->GetPrimaryModule())->Value);
    // Two more days with the leadership active, so that a failure in the daily work after a
    // founding would show up here as well.
    m_Game.PlayDays(2);
}
} // namespace integrationwindowtests

// The bloc window over the player's bloc, driven through the real event system: its member rows, the
// policy rows' colours and days, the action button's caption, usability and the progress fill through a
// policy's life, a press by a player that does not lead, the close of a bloc left alone, and the debug
// view's extra lines; a new game's policy catalogue takes the rows' place.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/UI/Blocs/BlocMemberRow.h"
#include "Game/UI/Blocs/BlocPolicyRow.h"
#include "Game/UI/Blocs/BlocScreenTestSupport.h"
#include "Game/UI/Blocs/BlocWindow.h"
#include "Game/UI/Blocs/BlocsTheme.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Nation/ActionMessageItem.h"
#include "Game/UI/Nation/QuickAccessWindow.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace blocwindowtests
{
using Game::BlocProject;
using screentestsupport::Utf8;
namespace Theme = Game::Authoring::Theme;

// The helpers look the window up and read its widgets at each call and keep no copies, so a check
// sees what the last refresh left. Nations, bloc, policies and the clock come from the base
// fixture, in which nation 1 is the player.
class BlocWindowTest : public blocscreentestsupport::BlocScreenTest
{
protected:
    void TearDown() override
    {
        // The debug mask is static and would carry over into the next test, also when an assertion
        // has ended this one early.
        Game::DebugOptions::SetMask(0);
        BlocScreenTest::TearDown();
    }

    Game::BlocWindow* Window() const { return static_cast<Game::BlocWindow*>(m_Hud.panels->GetBlocWindow()); }

    // The window opened on the player's bloc, as the quick access window opens it.
    Game::BlocWindow* Open()
    {
        Game::BlocWindow* window = Window();
        // The bloc is set before the window is shown, because showing fills the content from it.
        window->SetBloc(N(1)->GetBloc());
        window->Show();
        m_Driver->Frames(2);
        return window;
    }

    // The index is the policy's place in the catalogue. The pointer holds until the rows are
    // rebuilt for another catalogue.
    Game::BlocPolicyRow* Row(int32_t index) const { return (*Window()->policyRows)[index]; }

    // Goes through the event system at the row's place on the screen instead of calling SelectRow,
    // so it also covers the button's binding. Anything lying over the row would take the tap.
    void Tap(Game::BlocPolicyRow* row)
    {
        m_Driver->Tap(row->get_gameObject());
        m_Driver->Frames(1);
    }

    // Taps whether or not the button is usable, which lets the tests show that a press on a greyed
    // button has no effect.
    void TapAction()
    {
        m_Driver->Tap(Window()->actionButton->get_gameObject());
        m_Driver->Frames(1);
    }

    // The days passed and the window's refresh of the next update.
    void DaysAndRefresh(int32_t count)
    {
        Days(count);
        // Refreshes at once, so the checks do not depend on when the window would next update
        // itself.
        Window()->RefreshItems();
    }

    // The expected captions are the keys themselves, as the texts come out untranslated here.
    std::string Caption() const { return Utf8(Window()->actionLabel->get_text()); }
    bool ActionUsable() const { return Window()->actionButton->get_interactable(); }
    bool ProgressShown() const { return Window()->progressFill->get_gameObject()->get_activeSelf(); }
    float Progress() const { return Window()->progressFill->get_fillAmount(); }
    // This overload reads the days label, while the base's version with a count passes days.
    // Declaring it hides the base's name, which the using declaration brings back.
    std::string Days() const { return Utf8(Window()->daysLabel->get_text()); }
    using BlocScreenTest::Days;

    // The first shown member row; none when none is shown.
    Game::BlocMemberRow* FirstShownMemberRow() const
    {
        // Rows are reused and the surplus stays in the list asleep, so neither the first entry nor
        // the list's count says what is on screen.
        for (int32_t i = 0; i < Window()->memberRows->Count(); ++i)
            if (Game::BlocMemberRow* row = (*Window()->memberRows)[i]; row->get_gameObject()->get_activeSelf())
                return row;
        return nullptr;
    }

    int32_t ShownMemberRows() const
    {
        int32_t shown = 0;
        for (int32_t i = 0; i < Window()->memberRows->Count(); ++i)
            shown += (*Window()->memberRows)[i]->get_gameObject()->get_activeSelf() ? 1 : 0;
        return shown;
    }
};

// Follows the reuse of member rows as the bloc grows from two to three and shrinks again: which
// rows are shown, whom they show and what their objects are called.
TEST_F(BlocWindowTest, ABlocOfTwoShowsOneMemberRowTheMemberNotTheLeader)
{
    // Nation 2 starts outside the bloc so that it can join later.
    StartBlocWorld(3);
    Game::BlocWindow* window = Open();
    ASSERT_TRUE(window->IsShown());
    EXPECT_EQ(1, ShownMemberRows());
    ASSERT_NE(nullptr, FirstShownMemberRow());
    EXPECT_EQ(N(0), FirstShownMemberRow()->GetMember()) << "the leader (the player) has no row";
    EXPECT_EQ("40", Utf8(window->thresholdLabel->get_text()));
    ASSERT_EQ(3, window->policyRows->Count()) << "one row per policy of the catalogue, in its order";
    EXPECT_EQ("roads", Utf8(Row(0)->nameLabel->get_text()));
    EXPECT_EQ(Row(0), window->GetSelectedRow()) << "the first row is selected on opening";

    // Shown rows are named by their nation's key (a script taps them by it); the leader's hidden row is not.
    const auto named = [window](const char* name)
    {
        VantoEngine::Transform* found = window->memberRowParent->Find(scriptrt::StringNew(name));
        // A hidden row counts as not found, since a script could not tap it.
        return found != nullptr && found->get_gameObject()->get_activeSelf() ? found->get_gameObject() : nullptr;
    };
    EXPECT_EQ(FirstShownMemberRow()->get_gameObject(), named("n0"));
    EXPECT_EQ(nullptr, named("n1"));

    bloc->AddMember(N(2), true);
    window->RefreshItems();
    EXPECT_EQ(2, ShownMemberRows()) << "a row is added for a new member";
    ASSERT_NE(nullptr, named("n2"));
    // Nation 0 held the first row, so nation 2 moves up into it and the second row is left over.
    ASSERT_TRUE(blocs->LeaveBloc(N(0), bloc, true));
    window->RefreshItems();
    EXPECT_EQ(1, ShownMemberRows()) << "the surplus row is hidden";
    EXPECT_EQ(nullptr, named("n0"));
    ASSERT_NE(nullptr, named("n2")) << "the member that moved up a row keeps its name on the row it moved to";
    EXPECT_EQ(N(2), named("n2")->GetComponent<Game::BlocMemberRow>()->GetMember());
    // Counts hidden rows too. A lookup by name yields one match and would not reveal a second row
    // still carrying the name.
    int32_t rowsNamedN2 = 0;
    for (int32_t i = 0; i < window->memberRows->Count(); ++i)
        rowsNamedN2 += Utf8((*window->memberRows)[i]->get_gameObject()->get_name()) == "n2" ? 1 : 0;
    EXPECT_EQ(1, rowsNamedN2) << "the row hidden at the end no longer answers to the name of the member it showed";
}

// Takes one policy through its whole life with the action button alone, checking after each step
// that the model's state, the caption, the days and the fill agree.
TEST_F(BlocWindowTest, APolicyThroughStartCancelCompleteEndAndCooldownShowsItsCaptionDaysAndFill)
{
    StartBlocWorld();
    Game::BlocWindow* window = Open();
    EXPECT_EQ(Game::Keys::kBlocPolicyStartKey, Caption()) << "an available policy";
    EXPECT_TRUE(ActionUsable());
    EXPECT_FALSE(ProgressShown());
    // Before the start the label gives the full duration, as nothing has been used up yet.
    EXPECT_EQ(std::to_string(kDuration), Days());

    TapAction();
    ASSERT_EQ(BlocProject::kStateRunning, roads->state) << "the button starts the selected policy";
    EXPECT_EQ(Game::Keys::kBlocPolicyCancelKey, Caption());
    EXPECT_TRUE(ActionUsable());
    // After 15 of the 20 days 5 are left, and both the window's label and the row's show that
    // figure.
    DaysAndRefresh(15);
    EXPECT_EQ("5", Days());
    EXPECT_TRUE(ProgressShown());
    EXPECT_FLOAT_EQ(0.75f, Progress()) << "1 - 5 / 20";
    EXPECT_EQ("5", Utf8(Row(0)->daysLabel->get_text()));
    EXPECT_TRUE(Row(0)->timerIcon->get_activeSelf());

    // Cancelled and started again: the policy runs its whole duration from the new start.
    TapAction();
    EXPECT_TRUE(roads->IsIdle());
    EXPECT_EQ(Game::Keys::kBlocPolicyStartKey, Caption());
    TapAction();
    DaysAndRefresh(kDuration);
    ASSERT_EQ(BlocProject::kStateCompleted, roads->state);
    // The threshold starts at 40 and this policy adds 6. Ending the policy further down has to
    // bring back exactly 40.
    EXPECT_FLOAT_EQ(46.0f, bloc->GetRequiredRelation()) << "the completed policy raises the threshold";
    EXPECT_EQ("46", Utf8(window->thresholdLabel->get_text()));
    EXPECT_EQ(Game::Keys::kBlocPolicyEndKey, Caption());
    EXPECT_TRUE(ActionUsable());
    EXPECT_FALSE(ProgressShown());
    // Nothing counts down while the policy is in force, so the label tells how long the cooldown
    // would last if it were ended.
    EXPECT_EQ(std::to_string(kCooldown), Days()) << "an active policy shows the cooldown length";
    EXPECT_TRUE(Row(0)->activeIcon->get_activeSelf());
    EXPECT_FALSE(Row(0)->timerIcon->get_activeSelf());

    TapAction();
    ASSERT_EQ(BlocProject::kStateRevoked, roads->state) << "the button ends an active policy";
    EXPECT_FLOAT_EQ(40.0f, bloc->GetRequiredRelation()) << "ending takes the change back";
    // With 4 of the 10 cooldown days gone, 6 are left and the fill is 6 / 10 = 0.6. This bar runs
    // down, unlike the one for establishing, which fills up.
    DaysAndRefresh(4);
    // The caption is the same as for a policy in force, so usability is what tells the two states
    // apart.
    EXPECT_EQ(Game::Keys::kBlocPolicyEndKey, Caption());
    EXPECT_FALSE(ActionUsable()) << "a cooling-down policy cannot be pressed";
    EXPECT_TRUE(ProgressShown());
    EXPECT_FLOAT_EQ(0.6f, Progress()) << "6 of 10 cooldown days left";
    // Being selected decides the row's colour here, even though the policy is cooling down.
    EXPECT_EQ(Theme::kBlocPolicySelectedColour, Row(0)->background->get_color());
    TapAction();
    EXPECT_EQ(BlocProject::kStateRevoked, roads->state) << "a tap on the greyed button does nothing";

    // The 4 days before and these 6 make up the 10 of the cooldown, so the policy is free again on
    // exactly this day.
    DaysAndRefresh(6);
    EXPECT_TRUE(roads->IsIdle()) << "the cooldown ended";
    EXPECT_EQ(Game::Keys::kBlocPolicyStartKey, Caption());
    EXPECT_TRUE(ActionUsable());
}

// One policy at a time can be established. The first is started and the second selected, so the
// three rows differ: running, selected and waiting.
TEST_F(BlocWindowTest, WhileOnePolicyIsEstablishedAnotherSelectedShowsAGreyStartAndTheRowsTheirColours)
{
    StartBlocWorld();
    Game::BlocWindow* window = Open();
    TapAction();
    ASSERT_EQ(BlocProject::kStateRunning, roads->state);
    Tap(Row(1));
    ASSERT_EQ(Row(1), window->GetSelectedRow()) << "a tap on a row selects it";
    // The tap changes the selection; the refresh then brings the button and the colours in line
    // with it.
    window->RefreshItems();
    EXPECT_EQ(Game::Keys::kBlocPolicyStartKey, Caption());
    EXPECT_FALSE(ActionUsable()) << "another policy is being established";
    EXPECT_EQ(VantoEngine::Color::get_grey(), window->actionButton->get_targetGraphic()->get_color());
    // The running policy is not blocked itself, so once it is not selected it takes the free
    // colour and not the busy one.
    EXPECT_EQ(Theme::kBlocPolicyFreeColour, Row(0)->background->get_color()) << "the policy being established";
    EXPECT_EQ(Theme::kBlocPolicySelectedColour, Row(1)->background->get_color());
    EXPECT_EQ(Theme::kBlocPolicyBusyColour, Row(2)->background->get_color()) << "waits for the running one";
    // The greyed button is pressed for the second policy, which must stay idle.
    TapAction();
    EXPECT_TRUE(ports->IsIdle());

    // Back on the running policy the button is usable again, now to cancel, and the second row
    // joins those that wait.
    Tap(Row(0));
    window->RefreshItems();
    EXPECT_EQ(Game::Keys::kBlocPolicyCancelKey, Caption());
    EXPECT_TRUE(ActionUsable());
    EXPECT_EQ(VantoEngine::Color::get_white(), window->actionButton->get_targetGraphic()->get_color());
    EXPECT_EQ(Theme::kBlocPolicySelectedColour, Row(0)->background->get_color());
    EXPECT_EQ(Theme::kBlocPolicyBusyColour, Row(1)->background->get_color());
}

// The button is not what stops a player who does not lead: the press goes through to the bloc
// manager, which ignores it.
TEST_F(BlocWindowTest, APressByAPlayerWhoDoesNotLeadChangesNothing)
{
    StartBlocWorld(3);
    // The first nation leads a bloc the player is a member of.
    blocs->DissolveBloc(bloc, true);
    // The first index becomes the leader, so the player, nation 1, is an ordinary member of the
    // new bloc, and that is the bloc Open picks up.
    bloc = MakeBloc({0, 1, 2});
    Game::BlocWindow* window = Open();
    ASSERT_TRUE(window->IsShown());
    // Three members less the leader give two rows; this time the player has one of them.
    EXPECT_EQ(2, ShownMemberRows());
    TapAction();
    EXPECT_TRUE(roads->IsIdle());
    // Checks the manager as well as the policy, so a start recorded in just one of the two would
    // show.
    EXPECT_TRUE(blocs->GetTrackedProjects().empty());
    EXPECT_EQ(Game::Keys::kBlocPolicyStartKey, Caption());
}

// Steps the bloc from three members to two and then to one, to place the limit exactly: two keep
// the window open, one closes it.
TEST_F(BlocWindowTest, TheWindowClosesWhenItsBlocFallsToOneMember)
{
    StartBlocWorld(3);
    bloc->AddMember(N(2), true);
    Game::BlocWindow* window = Open();
    ASSERT_TRUE(blocs->LeaveBloc(N(2), bloc, true));
    window->RefreshItems();
    EXPECT_TRUE(window->IsShown()) << "two members are left";
    // Taken out through the bloc itself and not through the manager's LeaveBloc, to have a bloc
    // that still exists with its leader alone.
    bloc->RemoveMember(N(0), false);
    ASSERT_EQ(1u, bloc->GetMembers().size());
    // The window notices the lone member during a refresh, so the check needs one first.
    window->RefreshItems();
    EXPECT_FALSE(window->IsShown());
}

// Runs the same window with the debug option off, then on, then on under the special mode, and
// compares what is shown each time.
TEST_F(BlocWindowTest, OnlyTheDebugViewShowsRelationsStatusScoreAndTheDebugOnlyEffect)
{
    StartBlocWorld();
    // The two effects have the same kind and differ in their key alone, so a missing line can be
    // put down to the debug-only name.
    Game::NationActionDefinition* plain = Game::NationActionDefinition::New();
    plain->kind = 7;
    plain->key = scriptrt::StringNew("Value");
    Game::NationActionDefinition* debugOnly = Game::NationActionDefinition::New();
    debugOnly->kind = 7;
    debugOnly->key = scriptrt::StringNew(Game::BlocWindow::kDebugOnlyParameter);
    roads->actions->Add(plain);
    roads->actions->Add(debugOnly);
    bloc->SetScore(0.5f);
    Game::BlocWindow* window = Open();
    Game::BlocMemberRow* member = FirstShownMemberRow();
    ASSERT_NE(nullptr, member);
    // Lines are reused like the member rows, so the active ones are counted and not the list.
    auto shownLines = [&]
    {
        int32_t shown = 0;
        for (int32_t i = 0; i < window->effectLines->Count(); ++i)
            shown += (*window->effectLines)[i]->get_gameObject()->get_activeSelf() ? 1 : 0;
        return shown;
    };
    EXPECT_FALSE(window->debugObject->get_activeSelf());
    EXPECT_FALSE(member->relationArea->get_activeSelf());
    EXPECT_FALSE(member->statusObject->get_activeSelf());
    EXPECT_EQ(1, shownLines()) << "the debug-only effect has no line";

    // The option is switched while the window is open; a refresh is enough to bring in the extra
    // parts.
    Game::DebugOptions::SetMask(Game::DebugOptions::kContentApplied);
    window->RefreshItems();
    EXPECT_TRUE(member->relationArea->get_activeSelf());
    // The row shows a whole number, so the expected relation is rounded the same way before it is
    // compared.
    const auto relation = static_cast<int32_t>(std::lround(relations->GetRelation(N(0), N(1))));
    EXPECT_EQ(std::to_string(relation), Utf8(member->relationLabel->get_text()));
    EXPECT_EQ(2, shownLines());
    EXPECT_FLOAT_EQ(0.5f, window->scoreFill->get_fillAmount());
    // The score is a share of 1 and is shown in hundredths: 0.5 gives 50 and the suffix.
    EXPECT_EQ("50%", Utf8(window->scoreLabel->get_text()));
    EXPECT_FALSE(member->statusObject->get_activeSelf()) << "a score below 1";
    bloc->SetScore(1.0f);
    window->RefreshItems();
    EXPECT_TRUE(member->statusObject->get_activeSelf()) << "a score of 1 and no integration project";
    // Beside the status, the member's value: the two annexation curves at its figures, summed and truncated.
    const auto flat = [](float value) { return VantoEngine::AnimationCurve::Linear(-1e9f, value, 1e9f, value); };
    // Flat curves give the same value for any input, so the nation's own figures play no part. The
    // sum is 10.7 + 4.6 = 15.3 and shows as 15, whereas cutting each value first would give 10 + 4
    // = 14.
    blocs->annexationEconomyCurve = flat(10.7f);
    blocs->annexationSecondaryCurve = flat(4.6f);
    window->RefreshItems();
    EXPECT_TRUE(member->valueLabel->get_gameObject()->get_activeSelf()) << "shown with the status";
    EXPECT_EQ("15", Utf8(member->valueLabel->get_text()));
    bloc->SetScore(0.5f);
    window->RefreshItems();
    EXPECT_FALSE(member->valueLabel->get_gameObject()->get_activeSelf()) << "hidden with the status";
    bloc->SetScore(1.0f);

    // The special mode keeps the debug view off whatever the debug option says.
    scriptrt::String* special = scriptrt::StringNew(Game::Keys::kSpecialModePreference);
    VantoEngine::PlayerPrefs::SetInt(special, 1);
    // Closed and opened again, so the preference is met by a fresh showing. The debug mask is
    // still set, which leaves the preference as the reason for the missing parts.
    window->Hide();
    Open();
    EXPECT_FALSE(member->relationArea->get_activeSelf());
    EXPECT_EQ(1, shownLines());
    // Preferences are stored outside the fixture and TearDown resets just the mask, so the key is
    // removed here.
    VantoEngine::PlayerPrefs::DeleteKey(special);
}

// Rows carry their policy's id as object name, and the name leads to the right policy through a
// real tap up to the start.
TEST_F(BlocWindowTest, PolicyRowsAreNamedByPolicyIdAndATapOnTheNamedRowSelectsThatPolicy)
{
    StartBlocWorld();
    Game::BlocWindow* window = Open();
    for (int32_t i = 0; i < window->policyRows->Count(); ++i)
        EXPECT_EQ(Utf8(Row(i)->GetPolicy()->id), Utf8(Row(i)->get_gameObject()->get_name()));
    // A script names the row by id, not by its place in the column.
    VantoEngine::Transform* named = window->policyRowParent->Find(scriptrt::StringNew("ports"));
    ASSERT_NE(nullptr, named);
    m_Driver->Tap(named->get_gameObject());
    m_Driver->Frames(1);
    EXPECT_EQ(ports, window->GetSelectedRow()->GetPolicy());
    // Starting the policy shows that the action button follows the row chosen by name and not the
    // first one selected at opening.
    TapAction();
    EXPECT_EQ(BlocProject::kStateRunning, ports->state);
}

TEST_F(BlocWindowTest, ANewGamesCatalogueReplacesThePolicyRowsAtTheNextOpening)
{
    StartBlocWorld();
    Game::BlocWindow* window = Open();
    ASSERT_EQ(3, window->policyRows->Count());
    // The catalogue is exchanged while the window is closed, so the rows must be rebuilt by the
    // next opening.
    window->Hide();
    // A new game's manager brings a catalogue of its own.
    blocs->projectCatalogue = scriptrt::List<Game::BlocProject*>::New();
    // Has to come after the new list is in place, because the policy is added to the manager's
    // current catalogue.
    Game::BlocProject* farms = Policy("farms", 1.0f);
    m_Driver->Frames(1);
    Open();
    ASSERT_EQ(1, window->policyRows->Count());
    EXPECT_EQ(farms, Row(0)->GetPolicy());
    // A selection kept from before would point to a row and a policy of the old catalogue.
    EXPECT_EQ(Row(0), window->GetSelectedRow()) << "the old selection went with its row";
    // The press reaches the new policy, so the selected policy was replaced along with the
    // selected row.
    TapAction();
    EXPECT_EQ(Game::BlocProject::kStateRunning, farms->state);
}
} // namespace blocwindowtests

namespace blocwindowtests
{
// The row's bar and the window's fill read one rule: running 1 - days left / duration, cooling down days
// left / cooldown; a duration or cooldown of 0 days gives a full or an empty bar and nothing non-finite.
TEST_F(BlocWindowTest, APolicyRowsBarFollowsItsDaysLeftAndADurationOrCooldownOfNoDaysGivesAFullOrEmptyBar)
{
    StartBlocWorld();
    Game::BlocWindow* window = Open();
    struct Case
    {
        const char* what;
        int32_t state;
        int32_t daysLeft;
        int32_t duration;
        int32_t cooldown;
        float progress;
    };
    // The cases write state and end days straight into the policy, counted from today, so no time
    // has to pass and unusual combinations can be set up.
    const int32_t today = warClock->GetDay();
    for (const Case& c : {
             // Running with 3 of 10 days left gives 1 - 3 / 10 = 0.7, and cooling down gives 3 /
             // 10 = 0.3. With 15 days left of 10 the rule yields -0.5, which must be held at 0.
             // Zero lengths would divide 0 by 0, so they have fixed results: full when running,
             // empty when cooling down.
             Case{"running, 3 of 10 days left", BlocProject::kStateRunning, 3, 10, 10, 0.7f},
             Case{"cooling down, 3 of 10 days left", BlocProject::kStateRevoked, 3, 10, 10, 0.3f},
             Case{"running with a duration of 0", BlocProject::kStateRunning, 0, 0, 10, 1.0f},
             Case{"cooling down with a cooldown of 0", BlocProject::kStateRevoked, 0, 10, 0, 0.0f},
             Case{"more days left than the duration", BlocProject::kStateRunning, 15, 10, 10, 0.0f},
             Case{"completed", BlocProject::kStateCompleted, 0, 0, 0, 1.0f},
             Case{"idle", BlocProject::kStateIdle, 0, 10, 10, 0.0f},
         })
    {
        SCOPED_TRACE(c.what);
        blocs->projectDurationDays = c.duration;
        blocs->projectCooldownDays = c.cooldown;
        roads->state = c.state;
        // Both end days are set to the same value, which leaves the state alone to decide which
        // rule applies.
        roads->completionDay = today + c.daysLeft;
        roads->cooldownEndDay = today + c.daysLeft;
        window->RefreshItems();
        const float bar = Row(0)->progressBar->get_fillAmount();
        // Checked on its own, so a division by zero is reported as such and not just as a wrong
        // amount.
        EXPECT_TRUE(std::isfinite(bar));
        EXPECT_NEAR(c.progress, bar, 1e-6f);
        // The window's fill is compared in the two states that count days; in the others the
        // window does not show it.
        if (c.state == BlocProject::kStateRunning || c.state == BlocProject::kStateRevoked)
        {
            EXPECT_NEAR(c.progress, Progress(), 1e-6f) << "the window's fill for the selected policy";
        }
    }
    // Leaves the policy idle again after the states forced on it.
    roads->state = BlocProject::kStateIdle;
}

// A policy made unavailable (another is being established) keeps its days and bar and only turns grey;
// a completed one not selected takes the completed colour.
TEST_F(BlocWindowTest, AnUnavailablePolicyChangesOnlyItsBackgroundAndACompletedOneShowsTheCompletedColour)
{
    StartBlocWorld();
    Game::BlocWindow* window = Open();
    // The row needs a refresh while still available, so that its label holds a text to compare
    // with later.
    window->RefreshItems();
    Game::BlocPolicyRow* second = Row(1);
    const std::string days = Utf8(second->daysLabel->get_text());
    ASSERT_FALSE(days.empty());
    // Starts the first policy, which is the selected one, and thereby makes the second
    // unavailable.
    TapAction();
    ASSERT_EQ(BlocProject::kStateRunning, roads->state);
    ASSERT_FALSE(ports->available) << "the running policy blocks the others";
    DaysAndRefresh(3);
    EXPECT_EQ(Theme::kBlocPolicyBusyColour, second->background->get_color());
    // The text staying the same after three days shows that a blocked row's figures are left
    // alone; the label and the bar are merely hidden.
    EXPECT_EQ(days, Utf8(second->daysLabel->get_text())) << "its last days stay";
    EXPECT_FALSE(second->daysLabel->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(second->progressBar->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(Row(0)->progressBar->get_gameObject()->get_activeSelf());

    // With the 3 days before, this passes the end of the duration, so the first policy is
    // complete.
    DaysAndRefresh(kDuration);
    ASSERT_EQ(BlocProject::kStateCompleted, roads->state);
    // Selected directly: the completion's popup may stand over the window.
    window->SelectRow(second);
    window->RefreshItems();
    ASSERT_EQ(second, window->GetSelectedRow());
    // Another row has to be selected for this check, because the selected colour would cover the
    // completed one.
    EXPECT_EQ(Theme::kBlocPolicyCompletedColour, Row(0)->background->get_color());
    EXPECT_FLOAT_EQ(1.0f, Row(0)->progressBar->get_fillAmount());
}
} // namespace blocwindowtests

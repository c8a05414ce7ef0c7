// The player's bloc: the projects the bloc manager runs for it (starting, completing, revoking, the
// cooldown, the catalogue's availability, the saved states), its integration project, the dated notices
// of members joining and leaving, and the bloc popups the screens are asked to show.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Diplomacy/Blocs/BlocProject.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Diplomacy/Blocs/ProposalDetails.h"
#include "Game/Diplomacy/DiplomacyTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Random.h"

namespace
{
using diplomacytestsupport::DiplomacyWorldTest;
using Game::BlocProject;
using nationtestsupport::Text;
using nationtestsupport::Utf8;

// An integer module the day's rules leave alone in these worlds (the debt).
constexpr int32_t kEffectKind = 7;

// The choice popups and proposal panels the screens were asked to show.
std::vector<Game::ProposalAnswer*> s_BlocChoices;
// Holds pointers, not copies: the manager refills one record, so each entry shows the latest
// figures rather than those of its own request.
std::vector<Game::ProposalDetails*> s_ProposalPanels;

// The notification list of dated reports.
constexpr int32_t kReportKind = 1;

// The bloc popups the screens were asked to show.
struct BlocPopup
{
    std::string first;  // title
    std::string second; // text
    int32_t style = 0;
};
// The hooks installed by WatchScreens capture nothing, so what they record has to live at
// namespace scope. TearDown empties this list and the two above, which lets each test count from
// zero.
std::vector<BlocPopup> s_BlocPopups;

// Fixture for the tests below. Much of what they check is arithmetic on the numbers chosen in
// SetUp: 5 days to run, 7 to cool down, a required relation of 40, and a project worth 6 relation
// points and 5 effect points.
class PlayerBlocTest : public DiplomacyWorldTest
{
protected:
    // Nations n0..n3; the bloc "west" led by n0 with n1; the player n0; a catalogue of two projects.
    void SetUp() override
    {
        DiplomacyWorldTest::SetUp();
        MakeWorld(4);
        relations->Rebuild();
        NovaBehaviour& native = Make(Game::ScenarioDefinition::StaticClass(), false, "Scenario");
        auto* scenario = static_cast<Game::ScenarioDefinition*>(native.GetInstance());
        native.GetGameObject().Activate();
        // The leader n0 also appears in the member list, so the bloc starts with two members. One
        // departure is therefore enough to dissolve it, which several tests use.
        scenario->blocSetups->Add(Game::ScenarioBlocSetup::New("west", "West", "n0", {"n0", "n1"}));
        blocs = MakeBlocManager();
        // The duration and the cooldown differ on purpose: a project that ended its cooldown after
        // 5 days, or completed after 7, would show up in the day counts.
        blocs->projectDurationDays = 5;
        blocs->projectCooldownDays = 7;
        // Completing roads raises the bloc's required relation by 6 and the leader's effect module
        // by 5. With an effect of 0, ports gets no action at all.
        roads = Project("roads", 6.0f, 5.0f);
        ports = Project("ports", 2.0f, 0.0f);
        blocs->CreateScenarioBlocs(scenario);
        // The scenario sets up one bloc, so index 0 is west. The pointer is not refreshed later: a
        // test that clears and restores the manager has to fetch its bloc again.
        west = blocs->GetBlocs()[0];
        // A fixed threshold makes the later sums exact: 40 + 6 = 46 after roads completes, and a
        // relation of 65 lies 25 above it.
        west->SetRequiredRelation(40.0f);
        // Comes last because SetPlayer copies the current value of blocs into the world record;
        // called before MakeBlocManager it would publish a null manager.
        SetPlayer(N(0));
    }

    void TearDown() override
    {
        // The hooks belong to the class, not to one manager, so they would outlive this test and
        // be called by the next one if they were not reset.
        Game::BlocManager::Screens = {};
        s_BlocPopups.clear();
        s_BlocChoices.clear();
        s_ProposalPanels.clear();
        // The world record points at the registry, relations and manager, so it is emptied before
        // the base class tears its world down.
        Game::SetSessionlessModuleWorld({});
        DiplomacyWorldTest::TearDown();
    }

    // Replaces the whole world record, not just the player. It can be called in mid-test to look
    // at the same blocs through another nation's eyes.
    void SetPlayer(Game::Nation* player)
    {
        Game::SessionlessModuleWorld world{nullptr, nullptr, registry, player, nullptr, relations, blocs};
        // Null until WatchScreens has run, so tests that skip that call run without a notification
        // manager in the world record.
        world.notifications = notifications;
        Game::SetSessionlessModuleWorld(world);
    }

    // The screens' popup window and a notification manager for the notices.
    void WatchScreens()
    {
        // The hook checks the flag itself, so each popup of each test that watches the screens is
        // covered without a separate assertion.
        Game::BlocManager::Screens.showMessage =
            [](scriptrt::String* title, scriptrt::String* text, int32_t style, int32_t flag, VantoEngine::Object*)
        {
            EXPECT_EQ(Game::BlocManager::kPopupFlag, flag);
            s_BlocPopups.push_back({Utf8(title), Utf8(text), style});
        };
        // Keeps the answer object instead of answering, so that a test can look at the state
        // before the reply and then call Accept or Decline itself.
        Game::BlocManager::Screens.showChoice =
            [](scriptrt::String*, scriptrt::String* text, int32_t style, int32_t, Game::ProposalAnswer* answer)
        {
            EXPECT_EQ("bloc.proposal.question", Utf8(text));
            EXPECT_EQ(Game::BlocManager::kProposalStyle, style);
            s_BlocChoices.push_back(answer);
        };
        Game::BlocManager::Screens.showProposalPanel = [](Game::ProposalDetails* details)
        { s_ProposalPanels.push_back(details); };
        // The behaviour creates the instance; the fixture keeps the pointer so that tests can read
        // back the newest notice of a kind.
        notifications = static_cast<Game::NotificationManager*>(
            MakeBehaviour(Game::NotificationManager::StaticClass(), "Notifications").GetInstance());
        // Publishes the new notification manager in the world record. It also makes n0 the player
        // again, so a test that wants another player must call SetPlayer after WatchScreens, not
        // before.
        SetPlayer(N(0));
    }

    // The leader's integration of the target: an order of kind 32 preparing for ten days.
    Game::ItemOrder* StartIntegration(Game::Nation* target)
    {
        // The registry entry is built by hand and the order goes straight to the leader's item
        // module. CanStartIntegrationProject is not asked, so a test can start an order whatever
        // the bloc's integration is.
        Game::ItemRegistryEntry* entry = Game::ItemRegistryEntry::New();
        entry->kind = Game::ItemRegistryEntry::kBlocProjectKind;
        entry->name = Text("integration");
        entry->duration = 10;
        return Game::NationItemModule::Of(N(0)->GetItemModule())->StartOrder(entry, target, nullptr, false, -1);
    }

    // Builds a project and appends it to the manager's catalogue. Catalogue order is the order of
    // these calls, which the checks on the tracked list rely on (ports before mines).
    BlocProject* Project(const char* id, float relationChange, float effect)
    {
        BlocProject* project = BlocProject::New();
        project->id = Text(id);
        project->relationChange = relationChange;
        // Without this test a project of effect 0 would carry an action that adds nothing; as it
        // is, its action list stays empty.
        if (effect != 0.0f)
        {
            Game::NationActionDefinition* action = Game::NationActionDefinition::New();
            action->kind = kEffectKind;
            action->operation = Game::kModifierAdd;
            action->amount = effect;
            // Reversed tracking is what the revoking tests depend on: the amount added at
            // completion is taken off again, so +5 is followed by -5.
            action->tracking = Game::NationActionDefinition::kTrackingReversed;
            action->key = Text("Value");
            project->actions->Add(action);
        }
        blocs->projectCatalogue->Add(project);
        return project;
    }

    // Reads the raw value of the module the project actions change. Tests compare it with a value
    // taken beforehand, so the module's starting value does not matter.
    int32_t Effect(int32_t nation) const
    {
        return Game::IntValueModule::Of(N(nation)->GetModuleOfKind(kEffectKind))->GetValue();
    }

    // Searches by pointer, so it finds the catalogue's own project object and not another one with
    // the same id.
    bool Tracked(const BlocProject* project) const
    {
        const auto& tracked = blocs->GetTrackedProjects();
        return std::find(tracked.begin(), tracked.end(), project) != tracked.end();
    }

    // The clock one day on and the manager's tick.
    void Days(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            // The day moves before the tick, so the tick judges the new day. A project started on
            // day s with a duration of 5 completes in the fifth pass, when the clock reads s + 5.
            clock->AdvanceDay();
            blocs->Tick();
        }
    }

    Game::BlocManager* blocs = nullptr;
    // Created by WatchScreens; null in tests that do not call it.
    Game::NotificationManager* notifications = nullptr;
    Game::Bloc* west = nullptr;
    BlocProject* roads = nullptr;
    BlocProject* ports = nullptr;
};

// Takes roads through its whole cycle: idle, running, completed, revoked and idle again. ports
// serves as the witness that the rest of the catalogue stays closed until the cooldown is over.
TEST_F(PlayerBlocTest, AProjectRunsCompletesOnItsDayAndRevokingTakesItsEffectsBackUntilTheCooldownEnds)
{
    // Both starting values are read before the first toggle, since the later expectations are
    // differences from them.
    const int32_t start = clock->GetDay();
    const int32_t effectBefore = Effect(0);
    // One call covers several actions, chosen by the project's state: idle starts it, running
    // cancels it, completed revokes it, and revoked leaves it alone.
    blocs->ToggleProject(roads);
    EXPECT_EQ(BlocProject::kStateRunning, roads->state);
    EXPECT_EQ(west, roads->bloc);
    EXPECT_EQ(start + 5, roads->completionDay);
    EXPECT_EQ(roads, blocs->GetCurrentProject());
    EXPECT_TRUE(Tracked(roads));
    EXPECT_FALSE(ports->available) << "one project at a time";
    blocs->ToggleProject(ports);
    EXPECT_TRUE(ports->IsIdle()) << "refused while another runs";

    // Four of the five days: one short of completion, so a project finishing a day early would
    // fail here.
    Days(4);
    EXPECT_EQ(1, roads->GetDaysRemaining());
    EXPECT_EQ(BlocProject::kStateRunning, roads->state);
    Days(1);
    EXPECT_EQ(BlocProject::kStateCompleted, roads->state);
    EXPECT_EQ(0, roads->GetDaysRemaining());
    // 40 from SetUp plus the 6 of roads.
    EXPECT_FLOAT_EQ(46.0f, west->GetRequiredRelation());
    EXPECT_EQ(effectBefore + 5, Effect(0)) << "the leader's action applied";
    EXPECT_EQ(roads, blocs->GetCurrentProject()) << "completion keeps the current project";
    EXPECT_EQ((Game::GameList<BlocProject*>{roads}), west->GetCompletedProjects());

    blocs->ToggleProject(roads);
    EXPECT_EQ(BlocProject::kStateRevoked, roads->state);
    // The cooldown counts from the day of the revoking, not from the completion day.
    EXPECT_EQ(clock->GetDay() + 7, roads->cooldownEndDay);
    EXPECT_FLOAT_EQ(40.0f, west->GetRequiredRelation()) << "completing then revoking leaves it as it was";
    EXPECT_EQ(effectBefore, Effect(0));
    EXPECT_EQ(nullptr, blocs->GetCurrentProject());
    EXPECT_TRUE(Tracked(roads)) << "tracked until its cooldown ends";
    blocs->ToggleProject(roads);
    EXPECT_EQ(BlocProject::kStateRevoked, roads->state) << "a revoked project is left as it is";

    // Six of the seven cooldown days, with one left. ports must still be closed, because a
    // cooldown blocks the catalogue just as a running project does.
    Days(6);
    EXPECT_EQ(1, roads->GetDaysRemaining());
    EXPECT_FALSE(ports->available);
    Days(1);
    EXPECT_TRUE(roads->IsIdle());
    EXPECT_FALSE(Tracked(roads));
    EXPECT_TRUE(ports->available) << "the reset opens the others again";
}

// Covers who may toggle. The player is moved from leader to plain member to a nation outside
// blocs, with the same project toggled each time.
TEST_F(PlayerBlocTest, CancellingARunningProjectOpensTheOthersAndOnlyALeaderOrANationOutsideBlocsMayToggle)
{
    blocs->ToggleProject(roads);
    // The second toggle finds the project running and cancels it. It goes straight back to idle
    // with no cooldown, unlike the revoking of a completed project.
    blocs->ToggleProject(roads);
    EXPECT_TRUE(roads->IsIdle());
    EXPECT_FALSE(Tracked(roads));
    EXPECT_TRUE(ports->available);
    EXPECT_EQ(nullptr, blocs->GetCurrentProject());

    SetPlayer(N(1)); // a member, not the leader
    // n1 belongs to west without leading it, so the call is refused and the project stays idle.
    blocs->ToggleProject(roads);
    EXPECT_TRUE(roads->IsIdle());

    // A player in no bloc runs the project for no bloc: its completion changes only its state.
    SetPlayer(N(2));
    const int32_t effectBefore = Effect(2);
    blocs->ToggleProject(roads);
    ASSERT_EQ(BlocProject::kStateRunning, roads->state);
    EXPECT_EQ(nullptr, roads->bloc);
    // The duration is the same without a bloc: the tick still completes the project on its fifth
    // day.
    Days(5);
    EXPECT_EQ(BlocProject::kStateCompleted, roads->state);
    // With no bloc there is no leader to apply the action to, so even the player's own module
    // keeps its value.
    EXPECT_EQ(effectBefore, Effect(2));
    EXPECT_FLOAT_EQ(40.0f, west->GetRequiredRelation());
}

TEST_F(PlayerBlocTest, TwoCooldownsEndingOnTheSameTickBothResetAndACooldownStartTracksEveryOtherProject)
{
    // Added after roads and ports, so it stands right behind ports in the catalogue and then in
    // the tracked list.
    BlocProject* mines = Project("mines", 0.0f, 0.0f);
    // The state is set directly, without ToggleProject, so roads is completed but neither tracked
    // nor tied to a bloc.
    roads->state = BlocProject::kStateCompleted;
    // With these arguments each idle project of the catalogue goes into its cooldown and is
    // tracked.
    blocs->SetCatalogueAvailability(nullptr, false, true);
    EXPECT_EQ(BlocProject::kStateCompleted, roads->state) << "a completed project keeps its state";
    EXPECT_EQ(BlocProject::kStateRevoked, ports->state);
    EXPECT_EQ(BlocProject::kStateRevoked, mines->state);
    ASSERT_EQ((Game::GameList<BlocProject*>{ports, mines}), blocs->GetTrackedProjects());
    // Repeated on projects that are already revoked: the list must not grow, or one project would
    // be handled twice per tick.
    blocs->SetCatalogueAvailability(nullptr, false, true);
    ASSERT_EQ((Game::GameList<BlocProject*>{ports, mines}), blocs->GetTrackedProjects()) << "tracked once";
    // Both cooldowns fall due in the same tick and each reset takes an entry out of the tracked
    // list. If removing ports made the walk skip its neighbour, mines would still be revoked here.
    Days(7);
    EXPECT_TRUE(ports->IsIdle());
    EXPECT_TRUE(mines->IsIdle());
    EXPECT_TRUE(blocs->GetTrackedProjects().empty());
}

TEST_F(PlayerBlocTest, SavedProjectStatesComeBackTrackedAndACompletedOneAppliesItsEffectsAgainOnce)
{
    blocs->ToggleProject(roads);
    Days(5); // roads completed
    // Added after roads has completed and never started, so the save also holds an idle project
    // that must come back idle and untracked.
    BlocProject* mines = Project("mines", 0.0f, 0.0f);
    // Read with the 5 of roads already in it. Clearing must bring it down by 5 and restoring must
    // bring it back to exactly this value, not to 5 more.
    const int32_t effectCompleted = Effect(0);
    Game::BinaryWriter saved;
    blocs->WriteSave(saved);

    // Clearing takes the completed project's effects back and leaves every project idle and untracked.
    blocs->ClearAll();
    EXPECT_TRUE(roads->IsIdle());
    EXPECT_TRUE(blocs->GetTrackedProjects().empty());
    EXPECT_EQ(effectCompleted - 5, Effect(0));

    Game::BinaryReader reader(saved.Bytes());
    Game::BlocManagerSaveData* data = Game::BlocManager::ReadSaveData(reader);
    ASSERT_NE(nullptr, data);
    // Nothing may be left over: the reader has to consume just what WriteSave wrote.
    EXPECT_EQ(0u, reader.Remaining());
    // roads, ports and mines: the save lists the idle projects as well as the completed one.
    ASSERT_EQ(3u, data->projects.size());
    data->projects.push_back(BlocProject::New()); // an id the catalogue does not have is skipped
    data->projects.back()->id = Text("gone");
    blocs->RestoreFromSave(*data);
    // Fetched again from the manager, since west was obtained before ClearAll and is not the bloc
    // that the restoring made.
    const Game::Bloc* restored = blocs->GetBlocs()[0];
    EXPECT_EQ(BlocProject::kStateCompleted, roads->state);
    EXPECT_EQ(restored, roads->bloc);
    EXPECT_TRUE(Tracked(roads));
    EXPECT_EQ(effectCompleted, Effect(0)) << "applied again, once";
    // The expectation starts from the manager's default, not from the 40 set in SetUp: the bloc is
    // rebuilt with that default and the completed project then adds its 6.
    EXPECT_FLOAT_EQ(blocs->defaultRequiredRelation + 6.0f, restored->GetRequiredRelation())
        << "the restored bloc's default raised by the completed project";
    EXPECT_FALSE(Tracked(mines));
    Game::BinaryWriter again;
    blocs->WriteSave(again);
    // Saving again must give the same bytes and the same length. The added id "gone" therefore
    // leaves no trace, and nothing is lost or counted twice on the way through.
    EXPECT_TRUE(std::equal(saved.Bytes().begin(), saved.Bytes().end(), again.Bytes().begin(), again.Bytes().end()));
}

TEST_F(PlayerBlocTest, ARunningOrRevokedProjectFromASaveFinishesOnItsSavedDay)
{
    blocs->ToggleProject(roads);
    // Two of the five days are used up before the save, so three must remain after loading rather
    // than a fresh five.
    Days(2);
    Game::BinaryWriter running;
    blocs->WriteSave(running);
    // Clearing first makes sure that what is checked next came from the save and not from state
    // left in the catalogue.
    blocs->ClearAll();
    Game::BinaryReader reader(running.Bytes());
    blocs->RestoreFromSave(*Game::BlocManager::ReadSaveData(reader));
    // The current project is not just a state on the project: the manager has to point at it again
    // after loading.
    EXPECT_EQ(roads, blocs->GetCurrentProject());
    EXPECT_EQ(3, roads->GetDaysRemaining());
    Days(3);
    EXPECT_EQ(BlocProject::kStateCompleted, roads->state);

    blocs->ToggleProject(roads); // revoked, 7 days of cooldown
    // Three of the seven cooldown days pass before the save, which leaves four: three more keep
    // roads revoked and the fourth resets it.
    Days(3);
    Game::BinaryWriter revoked;
    blocs->WriteSave(revoked);
    blocs->ClearAll();
    Game::BinaryReader revokedReader(revoked.Bytes());
    blocs->RestoreFromSave(*Game::BlocManager::ReadSaveData(revokedReader));
    EXPECT_EQ(BlocProject::kStateRevoked, roads->state);
    EXPECT_TRUE(Tracked(roads));
    Days(3);
    EXPECT_EQ(BlocProject::kStateRevoked, roads->state);
    Days(1);
    EXPECT_TRUE(roads->IsIdle());
}

// Works on the raw bytes of a good save, first shortened and then with single fields overwritten.
// In each case ReadSaveData must return null rather than a half-filled record.
TEST_F(PlayerBlocTest, SavedProjectsCutShortWithAnUnknownStateOrTooManyAreRefused)
{
    blocs->ToggleProject(roads);
    Game::BinaryWriter saved;
    blocs->WriteSave(saved);
    const std::vector<uint8_t> bytes(saved.Bytes().begin(), saved.Bytes().end());
    // Tries each shorter length, from empty to one byte less than the whole. The full length is
    // left out because it reads correctly.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        Game::BinaryReader reader(std::span<const uint8_t>(bytes.data(), cut));
        EXPECT_EQ(nullptr, Game::BlocManager::ReadSaveData(reader)) << cut;
    }
    // The project count sits after the one bloc; the first project's state after its id "roads".
    Game::BinaryWriter blocOnly;
    // The bloc is written alone to measure its size, so the offsets below follow the bloc's format
    // if that changes.
    west->Write(blocOnly);
    // 4 bytes for the bloc count, then the one bloc.
    const size_t countAt = 4 + blocOnly.Bytes().size();
    // Past the 4-byte project count, the 1-byte length of the id and its 5 characters, which is
    // where the state of roads begins.
    const size_t stateAt = countAt + 4 + 1 + 5;
    // The state goes first, with a value no project state uses; then the count, with one far above
    // what the remaining bytes could hold. Each forgery starts from a fresh copy, so just one
    // field is wrong at a time.
    for (const auto& [at, value] : {std::pair{stateAt, 4u}, std::pair{countAt, 0x7fffffffu}})
    {
        std::vector<uint8_t> forged = bytes;
        // Overwrites the four bytes with the lowest one first, matching the order in which the
        // save stores its integers.
        for (int shift = 0; shift < 4; ++shift)
            forged[at + static_cast<size_t>(shift)] = static_cast<uint8_t>(value >> (8 * shift));
        Game::BinaryReader reader(forged);
        EXPECT_EQ(nullptr, Game::BlocManager::ReadSaveData(reader)) << at;
    }
}
TEST_F(PlayerBlocTest, ACompletedProjectAsksTheScreensForItsPopupAndARestoredOneDoesNot)
{
    WatchScreens();
    // The popup names the project by its title, not its id, so the helper's untitled project needs
    // one here.
    roads->title = Text("Roads");
    blocs->ToggleProject(roads);
    Days(5);
    ASSERT_EQ(1u, s_BlocPopups.size());
    EXPECT_EQ("bloc.popup.title", s_BlocPopups[0].first);
    EXPECT_EQ("bloc.project.completed Roads", s_BlocPopups[0].second);
    // The save is taken with roads completed, so restoring goes through the same completion
    // effects that showed the popup the first time.
    Game::BinaryWriter saved;
    blocs->WriteSave(saved);
    blocs->ClearAll();
    Game::BinaryReader reader(saved.Bytes());
    blocs->RestoreFromSave(*Game::BlocManager::ReadSaveData(reader));
    EXPECT_EQ(BlocProject::kStateCompleted, roads->state);
    EXPECT_EQ(1u, s_BlocPopups.size()) << "loading shows no popup";
}

TEST_F(PlayerBlocTest, JoiningAndLeavingPostDatedNoticesWithBothNamesAndTheLeaderPostsNone)
{
    WatchScreens();
    ASSERT_TRUE(blocs->JoinBloc(N(2), west));
    auto* joined = static_cast<Game::DatedNotification*>(notifications->GetNewest(kReportKind));
    ASSERT_NE(nullptr, joined);
    EXPECT_EQ("bloc.notice.joined", Utf8(joined->GetTitle()));
    EXPECT_EQ(Utf8(N(2)->GetDisplayName()), Utf8(static_cast<scriptrt::String*>(joined->GetPayload())));
    // The second name is that of the bloc's leader, not the name of the bloc.
    EXPECT_EQ(Utf8(N(0)->GetDisplayName()), Utf8(static_cast<scriptrt::String*>(joined->GetSecondPayload())));
    // The last argument is the silent flag; false lets the notice be posted.
    ASSERT_TRUE(blocs->LeaveBloc(N(2), west, false));
    auto* left = static_cast<Game::DatedNotification*>(notifications->GetNewest(kReportKind));
    // Compared by pointer, so the departure must have posted a notice of its own rather than left
    // the joining notice as the newest.
    ASSERT_NE(joined, left);
    EXPECT_EQ("bloc.notice.left", Utf8(left->GetTitle()));
    // A silent departure posts nothing, and neither does the leader's own removal.
    ASSERT_TRUE(blocs->JoinBloc(N(3), west));
    // This is the notice of n3 joining. Still finding it as the newest at the end proves that
    // neither of the next two steps posted anything.
    Game::Notification* newest = notifications->GetNewest(kReportKind);
    ASSERT_TRUE(blocs->LeaveBloc(N(3), west, true));
    // Called directly, because a leader who really left would dissolve the bloc and the members'
    // departures would post notices of their own.
    west->PostMembershipNotification(Game::Keys::kBlocLeftNoticeKey, N(0));
    EXPECT_EQ(newest, notifications->GetNewest(kReportKind));
}

// Two reasons for a cancellation in turn: the integration value dropping, then the target leaving.
// In both the order moves to CoolingDown and the player sees one popup.
TEST_F(PlayerBlocTest, TheIntegrationProjectIsCancelledWhenIntegrationFallsBelowOneOrItsTargetLeaves)
{
    WatchScreens();
    west->SetIntegration(1.0f);
    EXPECT_TRUE(west->CanStartIntegrationProject());
    Game::ItemOrder* project = StartIntegration(N(1));
    ASSERT_NE(nullptr, project);
    ASSERT_EQ(Game::ItemOrderState::Preparing, project->GetState());
    EXPECT_EQ(project, west->FindIntegrationProject());
    EXPECT_FALSE(west->CanStartIntegrationProject()) << "one project record at a time";
    // Setting the same value runs the check again with an order in preparation, which shows that
    // the limit itself does not cancel.
    west->SetIntegration(1.0f);
    EXPECT_EQ(Game::ItemOrderState::Preparing, project->GetState()) << "exactly 1 counts as reached";
    EXPECT_TRUE(s_BlocPopups.empty());
    // Just under the limit, so the order is cancelled, loses its target and goes into its
    // cooldown.
    west->SetIntegration(0.99f);
    EXPECT_EQ(Game::ItemOrderState::CoolingDown, project->GetState());
    EXPECT_EQ(nullptr, project->targetNation);
    ASSERT_EQ(1u, s_BlocPopups.size());
    EXPECT_EQ("bloc.popup.title", s_BlocPopups[0].first);
    EXPECT_EQ("bloc.integration.cancelled", s_BlocPopups[0].second);
    EXPECT_FALSE(west->CanStartIntegrationProject()) << "the record is still there";

    // The target leaving stops the project the player's bloc runs on it; another member leaving does not.
    Game::NationItemModule::Of(N(0)->GetItemModule())->ClearOrders();
    // Two more members, so that either can leave without the bloc dissolving; n0 and n1 remain in
    // any case.
    ASSERT_TRUE(blocs->JoinBloc(N(2), west));
    ASSERT_TRUE(blocs->JoinBloc(N(3), west));
    Game::ItemOrder* second = StartIntegration(N(2));
    ASSERT_NE(nullptr, second);
    ASSERT_TRUE(blocs->LeaveBloc(N(3), west, true));
    EXPECT_EQ(Game::ItemOrderState::Preparing, second->GetState());
    // The departure itself is silent, yet the cancelled project is still reported: the popup count
    // below goes from 1 to 2.
    ASSERT_TRUE(blocs->LeaveBloc(N(2), west, true));
    EXPECT_EQ(Game::ItemOrderState::CoolingDown, second->GetState());
    EXPECT_EQ(2u, s_BlocPopups.size());
}

TEST_F(PlayerBlocTest, AComputerLeadersIntegrationGoesOnWhenItsTargetLeaves)
{
    WatchScreens();
    // The player is now n3, outside west, so n0 counts as a computer leader. The same departure
    // that cancels the player's project must leave this order preparing.
    SetPlayer(N(3));
    ASSERT_TRUE(blocs->JoinBloc(N(2), west));
    Game::ItemOrder* project = StartIntegration(N(2));
    ASSERT_NE(nullptr, project);
    ASSERT_TRUE(blocs->LeaveBloc(N(2), west, true));
    EXPECT_EQ(Game::ItemOrderState::Preparing, project->GetState());
    EXPECT_TRUE(s_BlocPopups.empty());
}

// The player leads west here and stays in it while the others go one by one.
TEST_F(PlayerBlocTest, ThePlayerInTheBlocHearsOfAnotherMemberLeavingAndOfTheDissolution)
{
    WatchScreens();
    ASSERT_TRUE(blocs->JoinBloc(N(2), west));
    ASSERT_TRUE(blocs->LeaveBloc(N(2), west, false));
    // One popup after a joining and a departure: another nation's joining shows none.
    ASSERT_EQ(1u, s_BlocPopups.size());
    EXPECT_EQ(Game::BlocManager::kMemberLeftStyle, s_BlocPopups[0].style);
    EXPECT_EQ(Utf8(N(2)->GetDisplayName()) + " bloc.memberLeft", s_BlocPopups[0].second);
    ASSERT_TRUE(blocs->LeaveBloc(N(1), west, false)); // the last member: the bloc dissolves
    // One more, not two: when the last member goes, the dissolution popup takes the place of the
    // member-left one.
    ASSERT_EQ(2u, s_BlocPopups.size());
    EXPECT_EQ(Game::BlocManager::kDissolvedStyle, s_BlocPopups[1].style);
    EXPECT_EQ("West bloc.dissolved", s_BlocPopups[1].second);
    EXPECT_TRUE(blocs->GetBlocs().empty());
}

// Unlike a revoking by the player, the end of the bloc sends its project straight to idle, without
// the 7 days of cooldown.
TEST_F(PlayerBlocTest, DissolvingThePlayersBlocRevokesItsProjectsAndOpensTheCatalogueAgain)
{
    const int32_t effectBefore = Effect(0);
    blocs->ToggleProject(roads);
    Days(5);
    ASSERT_EQ(BlocProject::kStateCompleted, roads->state);
    ASSERT_FALSE(ports->available);
    // n1 is the one member besides the leader, so its leaving ends the bloc.
    ASSERT_TRUE(blocs->LeaveBloc(N(1), west, true));
    EXPECT_TRUE(roads->IsIdle());
    EXPECT_TRUE(ports->IsIdle());
    EXPECT_TRUE(ports->available);
    EXPECT_TRUE(blocs->GetTrackedProjects().empty());
    EXPECT_EQ(effectBefore, Effect(0)) << "the completed project's actions taken back";
}

// Follows n2's purse through a series of proposals: 10 to 6 for a founding turned down, 6 to 2 for
// a forced one, and no change when it holds too little to pay.
TEST_F(PlayerBlocTest, AProposalIsPaidBeforeItsDrawAndATurnedDownOneDelaysTheProposerAndTellsThePlayer)
{
    WatchScreens();
    blocs->proposalPrimaryCost = 4;
    blocs->proposalModuleCost = 30;
    blocs->proposalCooldownDays = 20;
    SetIntValue(N(2)->GetPrimaryModule(), 10);
    SetIntValue(N(2)->GetStateSet()->GetTreasury(), 100);
    // The proposer is the player, which is what brings the popup in addition to the notice.
    SetPlayer(N(2));
    // No score curve: every draw above 0 turns the founding down.
    VantoEngine::Random::InitState(11);
    blocs->ExecuteProposal(N(2), N(3), Game::BlocManager::ClassifyPair(N(2), N(3)), false);
    EXPECT_EQ(nullptr, N(2)->GetBloc());
    // The payment is not returned when the draw fails: 10 - 4 here and 100 - 30 in the treasury
    // below.
    EXPECT_EQ(6, Game::IntValueModule::Of(N(2)->GetPrimaryModule())->GetValue());
    EXPECT_EQ(70, Game::IntValueModule::Of(N(2)->GetStateSet()->GetTreasury())->GetValue());
    EXPECT_EQ(clock->GetDay() + 20, N(2)->GetBlocReadyDay());
    EXPECT_FALSE(N(2)->IsDayReached());
    auto* notice = static_cast<Game::DatedNotification*>(notifications->GetNewest(kReportKind));
    ASSERT_NE(nullptr, notice);
    EXPECT_EQ("bloc.rejected.founding", Utf8(notice->GetTitle()));
    ASSERT_EQ(1u, s_BlocPopups.size()) << "the player proposed";
    EXPECT_EQ(0, s_BlocPopups[0].style);

    // Forced, the founding goes through; a proposer who cannot pay does nothing and pays nothing.
    blocs->ExecuteProposal(N(2), N(3), Game::ProposalKind::FormBloc, true);
    ASSERT_NE(nullptr, N(2)->GetBloc());
    EXPECT_EQ(N(2), N(2)->GetBloc()->GetLeader());
    EXPECT_TRUE(N(2)->GetBloc()->HasMember(N(3)));
    // A forced proposal skips the draw, not the price: 6 - 4.
    EXPECT_EQ(2, Game::IntValueModule::Of(N(2)->GetPrimaryModule())->GetValue());
    blocs->ExecuteProposal(N(2), N(1), Game::ProposalKind::ExpelMember, false); // n1 is not in n2's bloc
    EXPECT_EQ(west, N(1)->GetBloc());
    // n2 holds 2, less than the price of 4, and the expulsion still happens, so this kind of
    // proposal does not depend on the proposer's means.
    blocs->ExecuteProposal(N(2), N(3), Game::BlocManager::ClassifyPair(N(2), N(3)), false);
    EXPECT_EQ(nullptr, N(3)->GetBloc()) << "expelling always succeeds";
    EXPECT_EQ(nullptr, N(2)->GetBloc()) << "and leaves the founder alone: dissolved";
    // One below the price. Even with the force flag set, the founding must not happen and the 3
    // must stay untouched.
    SetIntValue(N(2)->GetPrimaryModule(), 3);
    blocs->ExecuteProposal(N(2), N(3), Game::ProposalKind::FormBloc, true);
    EXPECT_EQ(nullptr, N(2)->GetBloc());
    EXPECT_EQ(3, Game::IntValueModule::Of(N(2)->GetPrimaryModule())->GetValue());
}

// Classification looks at the ordered pair: the same two nations give ExpelMember one way and
// LeaveBloc the other. n0 with n1 and n2 with n3 provide both roles in two blocs.
TEST_F(PlayerBlocTest, PairsAreClassifiedByTheirBlocsAndAFoundingNeverPutsANationInTwoBlocs)
{
    using Game::ProposalKind;
    ASSERT_TRUE(blocs->CreateBloc(N(2), N(3), true));
    Game::Bloc* east = N(2)->GetBloc();
    struct Case
    {
        int32_t a;
        int32_t b;
        ProposalKind kind;
    };
    const Case cases[] = {
        {0, 1, ProposalKind::ExpelMember}, // a leader and its member
        {1, 0, ProposalKind::LeaveBloc},   // a member toward its leader
        {0, 2, ProposalKind::Unrelated},   // a leader and another bloc's leader
        {1, 3, ProposalKind::Unrelated},   // members of two blocs
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kind, Game::BlocManager::ClassifyPair(N(c.a), N(c.b))) << c.a << " " << c.b;
    EXPECT_EQ(ProposalKind::None, Game::BlocManager::ClassifyPair(N(0), nullptr));
    // n3 was the one member beside n2, so east dissolves and both nations are free, as the next
    // three lines need.
    ASSERT_TRUE(blocs->LeaveBloc(N(3), east, true));
    EXPECT_EQ(ProposalKind::FormBloc, Game::BlocManager::ClassifyPair(N(2), N(3)));
    // n1 is a plain member, not a leader: the target's bloc decides the kind, whatever the
    // target's role in it.
    EXPECT_EQ(ProposalKind::JoinTheirBloc, Game::BlocManager::ClassifyPair(N(3), N(1)));
    EXPECT_EQ(ProposalKind::InviteToBloc, Game::BlocManager::ClassifyPair(N(0), N(3)));
    EXPECT_TRUE(Game::BlocManager::IsJoiningKind(ProposalKind::InviteToBloc));
    EXPECT_FALSE(Game::BlocManager::IsJoiningKind(ProposalKind::ExpelMember));
    // Either founder in a bloc already: a founding would put it in two.
    EXPECT_FALSE(blocs->CreateBloc(N(3), N(1), true)) << "n1 is in west already";
    EXPECT_FALSE(blocs->CreateBloc(N(1), N(3), true)) << "n1 would lead a second bloc";
    // After both refusals n1 must still belong to west alone and n3 to nothing, so a failed
    // founding leaves no half-made membership.
    EXPECT_EQ(west, N(1)->GetBloc());
    EXPECT_TRUE(west->HasMember(N(1)));
    EXPECT_EQ(nullptr, N(3)->GetBloc());
}

// Checks the score as a sum of separate terms: economy ratio, member count, shared civilisation
// and distance. The first cases leave the last two out and they are added one at a time.
TEST_F(PlayerBlocTest, TheMembershipScoreSumsItsTermsWithinZeroToOneHundred)
{
    // Identity curves, so that each term shows through.
    blocs->gdpRatioCurve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 1000.0f, 1000.0f);
    blocs->memberCountCurve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 10.0f, 10.0f);
    blocs->sameCivilisationPoints = 7.0f;
    struct Case
    {
        int32_t leaderEconomy;
        int32_t candidateEconomy;
        float score;
    };
    // n0 leads west (2 members).
    const Case cases[] = {
        {40, 4, 12.0f},   // ratio 10 + 2 members
        {50, 0, 52.0f},   // a candidate at 0: the leader's value itself is the ratio
        {500, 0, 100.0f}, // and clamped
        {0, 5, 2.0f},
    };
    for (const Case& c : cases)
    {
        SetIntValue(N(0)->GetStateSet()->GetEconomyModule(), c.leaderEconomy);
        SetIntValue(N(2)->GetStateSet()->GetEconomyModule(), c.candidateEconomy);
        EXPECT_NEAR(c.score, blocs->ScoreMembership(N(0), N(2)), 1e-4f) << c.leaderEconomy << " " << c.candidateEconomy;
    }
    // Two matching civilisation entries give the points once.
    auto* north = worldtestsupport::NewRecord<Game::Civilisation>("north");
    // Both nations get two traits of the same civilisation, so there are several matching pairs.
    // The points must still count once: 12 + 7 = 19, not 26.
    for (int32_t nation : {0, 2})
        for (const char* key : {"t1", "t2"})
        {
            Game::NamedDefinition* trait = worldtestsupport::NewRecord<Game::NamedDefinition>(key);
            trait->SetCivilisation(north);
            N(nation)->GetDefinition()->traits.push_back(trait);
        }
    SetIntValue(N(0)->GetStateSet()->GetEconomyModule(), 40);
    SetIntValue(N(2)->GetStateSet()->GetEconomyModule(), 4);
    EXPECT_NEAR(19.0f, blocs->ScoreMembership(N(0), N(2)), 1e-4f);
    // A flat curve gives -200 whatever the distance between the nations, so 19 - 200 falls below 0
    // and is clamped.
    blocs->distanceCurve = VantoEngine::AnimationCurve::Linear(0.0f, -200.0f, 1.0f, -200.0f);
    EXPECT_FLOAT_EQ(0.0f, blocs->ScoreMembership(N(0), N(2))) << "clamped below";

    // A score of 100 always wins the draw.
    blocs->distanceCurve = VantoEngine::AnimationCurve::Linear(0.0f, 200.0f, 1.0f, 200.0f);
    // One draw could win by luck, so fifty different seeds are tried; the score is 19 + 200,
    // clamped to 100.
    for (int32_t seed = 1; seed <= 50; ++seed)
    {
        VantoEngine::Random::InitState(seed);
        EXPECT_TRUE(blocs->RollMembership(N(0), N(2))) << seed;
    }
}

TEST_F(PlayerBlocTest, AcceptanceAndRequiredStrengthFollowTheRelationMarginAndTheWeightedStrengths)
{
    // An identity curve over -1 to 1, so the result is the margin itself: the relation less the
    // threshold, divided by 100.
    blocs->acceptanceCurve = VantoEngine::AnimationCurve::Linear(-1.0f, -1.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(0.0f, blocs->GetAcceptanceChance(*west, 40.0f)) << "at the required relation: the curve at 0";
    // (65 - 40) / 100 = 0.25. The next case gives (10 - 40) / 100 = -0.3, which the clamp lifts to
    // 0.
    EXPECT_FLOAT_EQ(0.25f, blocs->GetAcceptanceChance(*west, 65.0f));
    EXPECT_FLOAT_EQ(0.0f, blocs->GetAcceptanceChance(*west, 10.0f)) << "clamped to 0..1";
    // No target means nothing to be measured against, and so a need of 0.
    EXPECT_EQ(0, blocs->GetRequiredStrength(N(0), nullptr));
    blocs->ownStrengthWeight = 0.5f;
    blocs->memberStrengthWeight = 0.25f;
    // Without capacity every effective strength is 0: the need is 0 and any proposer that may propose
    // passes when the relation reaches the threshold. (The bloc's refresh has run its members' daily
    // capacity steps, so the capacity is taken away by its factor.)
    for (int32_t i = 0; i < 4; ++i)
        if (Game::NationModuleHost* host = N(i)->GetModuleHost(); host != nullptr && host->GetMainState() != nullptr)
            host->GetMainState()->capacityFactor = 0.0f;
    EXPECT_EQ(0, blocs->GetRequiredStrength(N(2), N(0)));
    // Lifts the relation past the threshold of 40, the one condition still open once the strengths
    // are all 0.
    relations->AddAccumulated(N(2), N(0), 100.0f);
    EXPECT_TRUE(blocs->IsProposalAcceptable(N(2), N(0)));
    N(2)->SetBlocReadyDay(clock->GetDay() + 1);
    EXPECT_FALSE(blocs->IsProposalAcceptable(N(2), N(0))) << "the bloc-ready day lies ahead";
    // A ready day equal to today counts as reached, so the next refusal comes from the threshold
    // alone.
    N(2)->SetBlocReadyDay(clock->GetDay());
    west->SetRequiredRelation(101.0f);
    EXPECT_FALSE(blocs->IsProposalAcceptable(N(2), N(0))) << "the target's bloc's threshold";
    blocs->proposalPrimaryCost = 5;
    SetIntValue(N(2)->GetPrimaryModule(), 4);
    EXPECT_FALSE(blocs->CanAffordProposal(N(2)));
    // Exactly the price is enough: 4 of 5 is refused and 5 of 5 accepted.
    SetIntValue(N(2)->GetPrimaryModule(), 5);
    EXPECT_TRUE(blocs->CanAffordProposal(N(2)));
}

// Day sums are held in 32-bit integers. With the largest duration, day + duration would wrap to a
// negative day, and the project would complete at the very next tick.
TEST_F(PlayerBlocTest, HugeDesignerDayCountsAndASaveListingAProjectTwiceStayInRange)
{
    blocs->projectDurationDays = 0x7fffffff;
    blocs->projectCooldownDays = 0x7fffffff;
    blocs->proposalCooldownDays = 0x7fffffff;
    // Moves the clock on, since on day 0 the sum would just fit and the test would show nothing.
    Days(1);
    blocs->ToggleProject(roads);
    EXPECT_EQ(0x7fffffff, roads->completionDay) << "saturated, not wrapped into the past";
    Days(1);
    EXPECT_EQ(BlocProject::kStateRunning, roads->state);
    blocs->ToggleProject(roads); // cancelled
    // The cooldown is a separate sum from the duration, so it is brought to its limit as well.
    blocs->SetCatalogueAvailability(nullptr, false, true);
    EXPECT_EQ(0x7fffffff, ports->cooldownEndDay);

    // A damaged save names the running project twice: it is tracked once.
    Game::BinaryWriter saved;
    blocs->WriteSave(saved);
    Game::BinaryReader reader(saved.Bytes());
    Game::BlocManagerSaveData* data = Game::BlocManager::ReadSaveData(reader);
    ASSERT_NE(nullptr, data);
    // The project list is replaced by two hand-made entries for roads, while the rest of the
    // record stays as it was read.
    data->projects.clear();
    for (int i = 0; i < 2; ++i)
    {
        BlocProject* state = BlocProject::New();
        state->id = Text("roads");
        state->state = BlocProject::kStateRunning;
        state->completionDay = clock->GetDay() + 3;
        data->projects.push_back(state);
    }
    blocs->RestoreFromSave(*data);
    // Two entries for one project would have it handled twice in each tick.
    EXPECT_EQ(1, std::count(blocs->GetTrackedProjects().begin(), blocs->GetTrackedProjects().end(), roads));
}

// The player is n2, in no bloc, while n0, n1 and n3 act as computer nations.
TEST_F(PlayerBlocTest, AComputerProposalAsksAFreePlayerAndIsTakenAtOnceByAComputerNation)
{
    WatchScreens();
    SetPlayer(N(2));
    // A member speaks for no bloc; a leader may ask the player, whose answer comes later.
    blocs->ProposeToNation(N(1), N(2));
    EXPECT_TRUE(s_BlocChoices.empty());
    blocs->ProposeToNation(N(0), N(2));
    ASSERT_EQ(1u, s_BlocChoices.size());
    EXPECT_EQ(nullptr, N(2)->GetBloc()) << "nothing before the answer";
    s_BlocChoices[0]->Decline();
    // The delay falls on the proposer n0, not on the player who declined.
    EXPECT_EQ(clock->GetDay() + blocs->proposalCooldownDays, N(0)->GetBlocReadyDay());
    // The answer object still works after its Decline, so one question serves to check both
    // replies.
    s_BlocChoices[0]->Accept();
    EXPECT_EQ(west, N(2)->GetBloc()) << "accepted without a roll";
    blocs->ProposeToNation(N(0), N(2));
    EXPECT_EQ(1u, s_BlocChoices.size()) << "a player in a bloc is not asked";

    // Between computer nations the proposal is taken at once, founding a bloc; a proposer whose ready
    // day lies ahead proposes nothing.
    SetIntValue(N(3)->GetPrimaryModule(), 100);
    N(3)->SetBlocReadyDay(clock->GetDay() + 5);
    blocs->ProposeToNation(N(3), N(1));
    EXPECT_EQ(west, N(1)->GetBloc());
    // n2 joined above, so west survives with n0 and n2 and n1 becomes free to be asked again.
    ASSERT_TRUE(blocs->LeaveBloc(N(1), west, true));
    N(3)->SetBlocReadyDay(clock->GetDay());
    blocs->ProposeToNation(N(3), N(1));
    ASSERT_NE(nullptr, N(1)->GetBloc());
    EXPECT_EQ(N(3), N(1)->GetBloc()->GetLeader());
}

TEST_F(PlayerBlocTest, TheProposalPanelsRecordLetsLeavingAlwaysProceedAndJoiningOnlyWhenAcceptableAndPaid)
{
    WatchScreens();
    blocs->proposalPrimaryCost = 5;
    blocs->leaderIncomeFactor = 0.5f;
    blocs->economicWeightFactor = 0.25f;
    // An odd figure, so that both factors give fractions and the rounding shows: 4.5 and 2.25.
    SetIntValue(N(2)->GetStateSet()->GetEconomyModule(), 9);
    blocs->ShowProposalDetails(N(1), nullptr, Game::ProposalKind::LeaveBloc);
    blocs->ProposeToNation(nullptr, N(0));
    EXPECT_TRUE(s_ProposalPanels.empty()) << "a missing nation shows nothing";
    blocs->ShowProposalDetails(N(1), N(0), Game::ProposalKind::LeaveBloc);
    ASSERT_EQ(1u, s_ProposalPanels.size());
    // Kept for the rest of the test: each later ShowProposalDetails call refills this same record.
    Game::ProposalDetails* details = s_ProposalPanels[0];
    EXPECT_EQ(details, blocs->GetDetails()) << "one record, reused";
    EXPECT_TRUE(details->canProceed);
    EXPECT_EQ(west, details->targetBloc);
    EXPECT_FLOAT_EQ(40.0f, details->requiredRelation);

    // Inviting n2: the relation toward n2 itself; the costs and the target's figures copied.
    relations->AddAccumulated(N(0), N(2), 20.0f);
    // One below the price of 5, while the relation is already high enough. The refusal below can
    // then come from the cost alone.
    SetIntValue(N(0)->GetPrimaryModule(), 4);
    blocs->ShowProposalDetails(N(0), N(2), Game::ProposalKind::InviteToBloc);
    EXPECT_EQ(static_cast<int32_t>(Game::ProposalKind::InviteToBloc), details->kind);
    EXPECT_FLOAT_EQ(relations->GetRelation(N(0), N(2)), details->relation);
    EXPECT_EQ(5, details->primaryCost);
    EXPECT_EQ(4, details->leaderIncome) << "0.5 x 9 toward zero";
    EXPECT_EQ(2, details->economicWeight) << "0.25 x 9 = 2.25";
    EXPECT_EQ(N(0)->GetBlocReadyDay(), details->proposerReadyDay);
    EXPECT_FALSE(details->canProceed) << "acceptable, not affordable";
    // Raised to exactly the price, with nothing else changed, which is what turns the answer
    // round.
    SetIntValue(N(0)->GetPrimaryModule(), 5);
    blocs->ShowProposalDetails(N(0), N(2), Game::ProposalKind::InviteToBloc);
    EXPECT_TRUE(details->canProceed);
    // The price is still covered here, so this refusal comes from the relation.
    west->SetRequiredRelation(100.0f);
    blocs->ShowProposalDetails(N(0), N(2), Game::ProposalKind::InviteToBloc);
    EXPECT_FALSE(details->canProceed) << "the relation is below the bloc's threshold";
}

// Founding asks more of the proposer than joining: the scoring's required items, its founding threshold
// and, since the founding is paid, its founding cost.
TEST_F(PlayerBlocTest, TheFoundingPanelProceedsOnlyWhenTheProposerCanFound)
{
    WatchScreens();
    // The scoring behaviour is not handed to the manager anywhere in this test; creating it is
    // enough for the panel to take its settings into account.
    auto* scoring =
        static_cast<Game::BlocScoring*>(MakeBehaviour(Game::BlocScoring::StaticClass(), "Scoring").GetInstance());
    // Puts the relation high enough that the five cases depend on the scoring's demands alone.
    relations->AddAccumulated(N(2), N(3), 60.0f);
    // The cases are built around this 30: a demand of 30 is met and one of 31 is missed.
    SetIntValue(N(2)->GetPrimaryModule(), 30);
    struct Case
    {
        const char* name;
        int32_t levelCost, foundingCost;
        const char* required; // null: none
        bool proceeds;
    };
    for (const Case& c : {
             Case{"nothing asked", 0, 0, nullptr, true},
             Case{"the threshold reached", 30, 30, nullptr, true},
             Case{"the threshold missed by one", 31, 0, nullptr, false},
             Case{"the founding cost missed by one", 0, 31, nullptr, false},
             Case{"a required item not held", 0, 0, "charter", false},
         })
    {
        SCOPED_TRACE(c.name);
        scoring->foundingThreshold = c.levelCost;
        scoring->activationCost = c.foundingCost;
        // A new list for each case, so that a key from one case does not carry over into the next.
        scoring->requirementKeys = scriptrt::List<scriptrt::String*>::New();
        if (c.required != nullptr)
            scoring->requirementKeys->Add(Text(c.required));
        blocs->ShowProposalDetails(N(2), N(3), Game::ProposalKind::FormBloc);
        // Stops the test before back() is called on an empty list.
        ASSERT_FALSE(s_ProposalPanels.empty());
        EXPECT_EQ(c.proceeds, s_ProposalPanels.back()->canProceed);
    }
}

// The player may leave the question open for as long as it likes, so the answer object can outlive
// the manager that made it. Both replies must then change nothing.
TEST_F(PlayerBlocTest, AnAnswerArrivingAfterItsManagerIsGoneDoesNothing)
{
    WatchScreens();
    SetPlayer(N(2));
    blocs->ProposeToNation(N(0), N(2));
    ASSERT_EQ(1u, s_BlocChoices.size());
    Game::ProposalAnswer* answer = s_BlocChoices[0];
    // Taken before the manager goes: a Decline that still worked would move this day.
    const int32_t readyDay = N(0)->GetBlocReadyDay();
    // The world record is emptied first, so it holds no pointer to the manager that the next line
    // destroys.
    Game::SetSessionlessModuleWorld({});
    VantoEngine::Object::DestroyImmediate(blocs->get_gameObject());
    answer->Accept();
    answer->Decline();
    EXPECT_EQ(nullptr, N(2)->GetBloc());
    EXPECT_EQ(readyDay, N(0)->GetBlocReadyDay());
}

} // namespace

namespace
{
// Each strength term is rounded on its own, halves to even; a second nation without strength has a
// ratio of 0, never an infinity or NaN.
TEST_F(PlayerBlocTest, StrengthRatiosAndRequiredStrengthsRoundEachTermAndNeverDivideByZero)
{
    struct Strength
    {
        int32_t value, capacity;
    };
    // Value and capacity differ for n0 and n3, so a ratio or need worked out from the wrong one of
    // the two gives a different number.
    const Strength strengths[] = {{12, 5}, {6, 6}, {0, 0}, {3, 7}};
    for (int32_t i = 0; i < 4; ++i)
    {
        // Each nation gets a module host of its own, so the capacity set below is not shared with
        // another nation.
        N(i)->SetModuleHost(Game::NationModuleHost::New(N(i), database, nullptr));
        Game::MainStateModule* state = N(i)->GetModuleHost()->GetMainState();
        ASSERT_NE(nullptr, state);
        state->capacityOffset = strengths[i].capacity;
        SetIntValue(state, strengths[i].value);
    }
    // The ratio uses the values, 12 / 6 = 2; the capacities would give 5 / 6.
    EXPECT_FLOAT_EQ(2.0f, Game::BlocManager::GetStrengthRatio(N(0), N(1)));
    EXPECT_FLOAT_EQ(0.0f, Game::BlocManager::GetStrengthRatio(N(0), N(2))) << "a second value of 0";
    // Here the zero is on top: 0 / 12.
    EXPECT_FLOAT_EQ(0.0f, Game::BlocManager::GetStrengthRatio(N(2), N(0)));

    blocs->ownStrengthWeight = 0.5f;
    blocs->memberStrengthWeight = 0.25f;
    // n3 (capacity 7) toward n0's bloc: its own 3.5 rounds to 4, n1's 1.5 to 2; n0 itself is not counted.
    EXPECT_EQ(4 + 2, blocs->GetRequiredStrength(N(3), N(0)));
    // Toward n2, in no bloc: the own term alone; n0's 2.5 rounds to 2.
    EXPECT_EQ(2, blocs->GetRequiredStrength(N(0), N(2)));
    relations->AddAccumulated(N(0), N(3), 100.0f);
    // With a threshold of 0 and the relation raised, the strength decides the two answers that
    // follow.
    west->SetRequiredRelation(0.0f);
    // n3 proposing to n0 needs n0's own 2.5 -> 2; its strength 3 is enough, 1 is not.
    EXPECT_TRUE(blocs->IsProposalAcceptable(N(3), N(0)));
    SetIntValue(N(3)->GetModuleHost()->GetMainState(), 1);
    EXPECT_FALSE(blocs->IsProposalAcceptable(N(3), N(0)));
}

// The player's decline and a turned-down join both put the bloc's side at today + the cooldown, and a
// joining step that cannot be placed is not paid.
TEST_F(PlayerBlocTest, TurnedDownProposalsWaitTheCooldownFromTodayAndAMisplacedStepCostsNothing)
{
    WatchScreens();
    blocs->proposalCooldownDays = 20;
    SetPlayer(N(2));
    // Moves today away from the starting day, so a cooldown counted from some other day gives a
    // different result.
    Days(12);
    const int32_t today = clock->GetDay();
    // Three days in the past: adding the cooldown to this old day would give today + 17 instead of
    // today + 20.
    N(0)->SetBlocReadyDay(today - 3);
    blocs->ProposeToNation(N(0), N(2));
    ASSERT_EQ(1u, s_BlocChoices.size());
    s_BlocChoices[0]->Decline();
    EXPECT_EQ(today + 20, N(0)->GetBlocReadyDay()) << "from today, not from the old ready day or the date";

    // n3 asks to join west and the draw turns it down (no score curves: a score of 0).
    N(0)->SetBlocReadyDay(today);
    VantoEngine::Random::InitState(5);
    blocs->ExecuteProposal(N(3), N(0), Game::BlocManager::ClassifyPair(N(3), N(0)), false);
    EXPECT_EQ(nullptr, N(3)->GetBloc());
    EXPECT_EQ(today + 20, N(0)->GetBlocReadyDay()) << "the leader waits";
    auto* notice = static_cast<Game::DatedNotification*>(notifications->GetNewest(kReportKind));
    ASSERT_NE(nullptr, notice);
    EXPECT_EQ("bloc.rejected.joining", Utf8(notice->GetTitle()));
    // The rejection notice carries the bloc's name here, where the joining notice carries its
    // leader's.
    EXPECT_EQ("West", Utf8(static_cast<scriptrt::String*>(notice->GetSecondPayload())));
    EXPECT_TRUE(s_BlocPopups.empty()) << "the player proposed nothing";

    // n1 is in west already: joining west, or founding with n3, cannot be placed and is not paid.
    blocs->proposalPrimaryCost = 4;
    blocs->proposalModuleCost = 30;
    // Plenty for both prices, so the unchanged amounts below cannot be explained by n1 being
    // unable to pay.
    SetIntValue(N(1)->GetPrimaryModule(), 10);
    SetIntValue(N(1)->GetStateSet()->GetTreasury(), 100);
    for (Game::ProposalKind kind :
         {Game::ProposalKind::JoinTheirBloc, Game::ProposalKind::FormBloc, Game::ProposalKind::InviteToBloc})
    {
        // Forced, so the draw is out of the picture and the refusal comes from n1's place in west,
        // where it is a member but not the leader.
        blocs->ExecuteProposal(N(1), N(3), kind, true);
        EXPECT_EQ(10, Game::IntValueModule::Of(N(1)->GetPrimaryModule())->GetValue()) << static_cast<int>(kind);
        EXPECT_EQ(100, Game::IntValueModule::Of(N(1)->GetStateSet()->GetTreasury())->GetValue());
        EXPECT_EQ(west, N(1)->GetBloc());
        EXPECT_EQ(nullptr, N(3)->GetBloc());
    }
}

// A nation's founding proposal to itself (the pair classifies as founding) has nobody to found with:
// nothing is paid and no bloc of one is made.
TEST_F(PlayerBlocTest, ANationCannotFoundABlocWithItself)
{
    blocs->proposalPrimaryCost = 4;
    blocs->proposalModuleCost = 30;
    SetIntValue(N(3)->GetPrimaryModule(), 10);
    SetIntValue(N(3)->GetStateSet()->GetTreasury(), 100);
    const size_t before = blocs->GetBlocs().size();
    // The force flag takes the draw away, so it is the pair itself that stops the founding.
    blocs->ExecuteProposal(N(3), N(3), Game::BlocManager::ClassifyPair(N(3), N(3)), true);
    EXPECT_EQ(nullptr, N(3)->GetBloc());
    EXPECT_EQ(before, blocs->GetBlocs().size());
    EXPECT_EQ(10, Game::IntValueModule::Of(N(3)->GetPrimaryModule())->GetValue());
    // The manager's own founding call must refuse too, not just the proposal that leads to it.
    EXPECT_FALSE(blocs->CreateBloc(N(3), N(3), true));
    EXPECT_EQ(nullptr, N(3)->GetBloc());
}

// The leader leaving dissolves the bloc: its members leave from the last, the bloc is gone, and the
// one membership event carries the leader and the bloc.
TEST_F(PlayerBlocTest, TheLeaderLeavingRemovesTheMembersFromTheLastAndAnnouncesItself)
{
    WatchScreens();
    ASSERT_TRUE(blocs->JoinBloc(N(2), west));
    ASSERT_TRUE(blocs->JoinBloc(N(3), west));
    // Static because the handler captures nothing. It therefore keeps its contents if the test
    // runs again in the same process, hence the clear.
    static std::vector<std::pair<Game::Nation*, Game::Bloc*>> s_Changes;
    s_Changes.clear();
    blocs->MembershipChanged.Add(nullptr, [](scriptrt::ManagedObject*, Game::Nation* nation, Game::Bloc* bloc)
                                 { s_Changes.emplace_back(nation, bloc); });
    ASSERT_TRUE(blocs->LeaveBloc(N(0), west, false));
    EXPECT_TRUE(blocs->GetBlocs().empty());
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(nullptr, N(i)->GetBloc()) << i;
    // Three members leave as well, but just the leader's own departure raises the event.
    EXPECT_EQ((std::vector<std::pair<Game::Nation*, Game::Bloc*>>{{N(0), west}}), s_Changes);
    // The reports are newest first: n1's departure is the newest, n3's the oldest.
    std::vector<std::string> left;
    // The same list also holds the notices of n2 and n3 joining, so the entries are picked by
    // title.
    for (Game::Notification* notice : notifications->GetList(kReportKind))
        if (Utf8(notice->GetTitle()) == "bloc.notice.left")
            left.push_back(
                Utf8(static_cast<scriptrt::String*>(static_cast<Game::DatedNotification*>(notice)->GetPayload())));
    EXPECT_EQ((std::vector<std::string>{Utf8(N(1)->GetDisplayName()), Utf8(N(2)->GetDisplayName()),
                                        Utf8(N(3)->GetDisplayName())}),
              left);
}

// The count is simply the due day less today, so it goes below zero if the clock moves without the
// manager.
TEST_F(PlayerBlocTest, DaysRemainingAreZeroIdleOrCompletedAndNegativeOncePastBeforeTheTick)
{
    EXPECT_EQ(0, roads->GetDaysRemaining()) << "idle";
    blocs->ToggleProject(roads);
    EXPECT_EQ(5, roads->GetDaysRemaining());
    // Seven days against a duration of five gives -2.
    for (int32_t i = 0; i < 7; ++i)
        clock->AdvanceDay(); // the manager does not tick
    EXPECT_EQ(-2, roads->GetDaysRemaining());
    // One late tick is enough: the project completes when its day has been passed, not just on the
    // exact day.
    blocs->Tick();
    EXPECT_EQ(0, roads->GetDaysRemaining()) << "completed";
}
} // namespace

namespace
{
// At namespace scope because the sound hook captures nothing. TearDown does not touch it, so the
// test sets it to 0 itself.
int s_AcceptedSounds = 0;

// The player hears a bloc it founds or leads take a nation in; a computer bloc's step is silent.
TEST_F(PlayerBlocTest, ThePlayersBlocTakingANationInPlaysTheAcceptedSound)
{
    s_AcceptedSounds = 0;
    // This is the one hook set here; the popup hooks stay empty, since WatchScreens is not called.
    Game::BlocManager::Screens.playProposalAcceptedSound = [] { ++s_AcceptedSounds; };
    ASSERT_TRUE(blocs->JoinBloc(N(2), west));
    EXPECT_EQ(1, s_AcceptedSounds);
    // The leader leaving dissolves west, which frees n0, n1 and n2 for the two foundings below.
    ASSERT_TRUE(blocs->LeaveBloc(N(0), west, true));
    SetPlayer(N(3));
    ASSERT_TRUE(blocs->CreateBloc(N(0), N(1), true));
    EXPECT_EQ(1, s_AcceptedSounds) << "a computer founder";
    // The founding takes in n2 and counts as one sound, from 1 to 2.
    ASSERT_TRUE(blocs->CreateBloc(N(3), N(2), true));
    EXPECT_EQ(2, s_AcceptedSounds) << "the player founds";
}
} // namespace

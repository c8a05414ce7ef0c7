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
#include "Game/Diplomacy/DiplomacyTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"

namespace
{
using diplomacytestsupport::DiplomacyWorldTest;
using Game::BlocProject;
using nationtestsupport::Text;
using nationtestsupport::Utf8;

// An integer module the day's rules leave alone in these worlds (the debt).
constexpr int32_t kEffectKind = 7;

// The notification list of dated reports.
constexpr int32_t kReportKind = 1;

// The bloc popups the screens were asked to show: title and text.
std::vector<std::pair<std::string, std::string>> s_BlocPopups;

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
        scenario->blocSetups->Add(Game::ScenarioBlocSetup::New("west", "West", "n0", {"n0", "n1"}));
        blocs = MakeBlocManager();
        blocs->projectDurationDays = 5;
        blocs->projectCooldownDays = 7;
        roads = Project("roads", 6.0f, 5.0f);
        ports = Project("ports", 2.0f, 0.0f);
        blocs->CreateScenarioBlocs(scenario);
        west = blocs->GetBlocs()[0];
        west->SetRequiredRelation(40.0f);
        SetPlayer(N(0));
    }

    void TearDown() override
    {
        Game::BlocManager::Screens = {};
        s_BlocPopups.clear();
        Game::SetSessionlessModuleWorld({});
        DiplomacyWorldTest::TearDown();
    }

    void SetPlayer(Game::Nation* player)
    {
        Game::SessionlessModuleWorld world{nullptr, nullptr, registry, player, nullptr, relations, blocs};
        world.notifications = notifications;
        Game::SetSessionlessModuleWorld(world);
    }

    // The screens' popup window and a notification manager for the notices.
    void WatchScreens()
    {
        Game::BlocManager::Screens.showMessage =
            [](scriptrt::String* title, scriptrt::String* text, int32_t style, int32_t flag, VantoEngine::Object*)
        {
            EXPECT_EQ(Game::BlocManager::kPopupStyle, style);
            EXPECT_EQ(Game::BlocManager::kPopupFlag, flag);
            s_BlocPopups.emplace_back(Utf8(title), Utf8(text));
        };
        notifications = static_cast<Game::NotificationManager*>(
            MakeBehaviour(Game::NotificationManager::StaticClass(), "Notifications").GetInstance());
        SetPlayer(N(0));
    }

    // The leader's integration of the target: an order of kind 32 preparing for ten days.
    Game::ItemOrder* StartIntegration(Game::Nation* target)
    {
        Game::ItemRegistryEntry* entry = Game::ItemRegistryEntry::New();
        entry->kind = Game::ItemRegistryEntry::kBlocProjectKind;
        entry->name = Text("integration");
        entry->duration = 10;
        return Game::NationItemModule::Of(N(0)->GetItemModule())->StartOrder(entry, target, nullptr, false, -1);
    }

    BlocProject* Project(const char* id, float relationChange, float effect)
    {
        BlocProject* project = BlocProject::New();
        project->id = Text(id);
        project->relationChange = relationChange;
        if (effect != 0.0f)
        {
            Game::NationActionDefinition* action = Game::NationActionDefinition::New();
            action->kind = kEffectKind;
            action->operation = Game::kModifierAdd;
            action->amount = effect;
            action->tracking = Game::NationActionDefinition::kTrackingReversed;
            action->key = Text("Value");
            project->actions->Add(action);
        }
        blocs->projectCatalogue->Add(project);
        return project;
    }

    int32_t Effect(int32_t nation) const
    {
        return Game::IntValueModule::Of(N(nation)->GetModuleOfKind(kEffectKind))->GetValue();
    }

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
            clock->AdvanceDay();
            blocs->Tick();
        }
    }

    Game::BlocManager* blocs = nullptr;
    Game::NotificationManager* notifications = nullptr;
    Game::Bloc* west = nullptr;
    BlocProject* roads = nullptr;
    BlocProject* ports = nullptr;
};

TEST_F(PlayerBlocTest, AProjectRunsCompletesOnItsDayAndRevokingTakesItsEffectsBackUntilTheCooldownEnds)
{
    const int32_t start = clock->GetDay();
    const int32_t effectBefore = Effect(0);
    blocs->ToggleProject(roads);
    EXPECT_EQ(BlocProject::kStateRunning, roads->state);
    EXPECT_EQ(west, roads->bloc);
    EXPECT_EQ(start + 5, roads->completionDay);
    EXPECT_EQ(roads, blocs->GetCurrentProject());
    EXPECT_TRUE(Tracked(roads));
    EXPECT_FALSE(ports->available) << "one project at a time";
    blocs->ToggleProject(ports);
    EXPECT_TRUE(ports->IsIdle()) << "refused while another runs";

    Days(4);
    EXPECT_EQ(1, roads->GetDaysRemaining());
    EXPECT_EQ(BlocProject::kStateRunning, roads->state);
    Days(1);
    EXPECT_EQ(BlocProject::kStateCompleted, roads->state);
    EXPECT_EQ(0, roads->GetDaysRemaining());
    EXPECT_FLOAT_EQ(46.0f, west->GetRequiredRelation());
    EXPECT_EQ(effectBefore + 5, Effect(0)) << "the leader's action applied";
    EXPECT_EQ(roads, blocs->GetCurrentProject()) << "completion keeps the current project";
    EXPECT_EQ((Game::GameList<BlocProject*>{roads}), west->GetCompletedProjects());

    blocs->ToggleProject(roads);
    EXPECT_EQ(BlocProject::kStateRevoked, roads->state);
    EXPECT_EQ(clock->GetDay() + 7, roads->cooldownEndDay);
    EXPECT_FLOAT_EQ(40.0f, west->GetRequiredRelation()) << "completing then revoking leaves it as it was";
    EXPECT_EQ(effectBefore, Effect(0));
    EXPECT_EQ(nullptr, blocs->GetCurrentProject());
    EXPECT_TRUE(Tracked(roads)) << "tracked until its cooldown ends";
    blocs->ToggleProject(roads);
    EXPECT_EQ(BlocProject::kStateRevoked, roads->state) << "a revoked project is left as it is";

    Days(6);
    EXPECT_EQ(1, roads->GetDaysRemaining());
    EXPECT_FALSE(ports->available);
    Days(1);
    EXPECT_TRUE(roads->IsIdle());
    EXPECT_FALSE(Tracked(roads));
    EXPECT_TRUE(ports->available) << "the reset opens the others again";
}

TEST_F(PlayerBlocTest, CancellingARunningProjectOpensTheOthersAndOnlyALeaderOrANationOutsideBlocsMayToggle)
{
    blocs->ToggleProject(roads);
    blocs->ToggleProject(roads);
    EXPECT_TRUE(roads->IsIdle());
    EXPECT_FALSE(Tracked(roads));
    EXPECT_TRUE(ports->available);
    EXPECT_EQ(nullptr, blocs->GetCurrentProject());

    SetPlayer(N(1)); // a member, not the leader
    blocs->ToggleProject(roads);
    EXPECT_TRUE(roads->IsIdle());

    // A player in no bloc runs the project for no bloc: its completion changes only its state.
    SetPlayer(N(2));
    const int32_t effectBefore = Effect(2);
    blocs->ToggleProject(roads);
    ASSERT_EQ(BlocProject::kStateRunning, roads->state);
    EXPECT_EQ(nullptr, roads->bloc);
    Days(5);
    EXPECT_EQ(BlocProject::kStateCompleted, roads->state);
    EXPECT_EQ(effectBefore, Effect(2));
    EXPECT_FLOAT_EQ(40.0f, west->GetRequiredRelation());
}

TEST_F(PlayerBlocTest, TwoCooldownsEndingOnTheSameTickBothResetAndACooldownStartTracksEveryOtherProject)
{
    BlocProject* mines = Project("mines", 0.0f, 0.0f);
    roads->state = BlocProject::kStateCompleted;
    blocs->SetCatalogueAvailability(nullptr, false, true);
    EXPECT_EQ(BlocProject::kStateCompleted, roads->state) << "a completed project keeps its state";
    EXPECT_EQ(BlocProject::kStateRevoked, ports->state);
    EXPECT_EQ(BlocProject::kStateRevoked, mines->state);
    ASSERT_EQ((Game::GameList<BlocProject*>{ports, mines}), blocs->GetTrackedProjects());
    Days(7);
    EXPECT_TRUE(ports->IsIdle());
    EXPECT_TRUE(mines->IsIdle());
    EXPECT_TRUE(blocs->GetTrackedProjects().empty());
}

TEST_F(PlayerBlocTest, SavedProjectStatesComeBackTrackedAndACompletedOneAppliesItsEffectsAgainOnce)
{
    blocs->ToggleProject(roads);
    Days(5); // roads completed
    BlocProject* mines = Project("mines", 0.0f, 0.0f);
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
    EXPECT_EQ(0u, reader.Remaining());
    ASSERT_EQ(3u, data->projects.size());
    data->projects.push_back(BlocProject::New()); // an id the catalogue does not have is skipped
    data->projects.back()->id = Text("gone");
    blocs->RestoreFromSave(*data);
    const Game::Bloc* restored = blocs->GetBlocs()[0];
    EXPECT_EQ(BlocProject::kStateCompleted, roads->state);
    EXPECT_EQ(restored, roads->bloc);
    EXPECT_TRUE(Tracked(roads));
    EXPECT_EQ(effectCompleted, Effect(0)) << "applied again, once";
    EXPECT_FLOAT_EQ(blocs->defaultRequiredRelation + 6.0f, restored->GetRequiredRelation())
        << "the restored bloc's default raised by the completed project";
    EXPECT_FALSE(Tracked(mines));
    Game::BinaryWriter again;
    blocs->WriteSave(again);
    EXPECT_TRUE(std::equal(saved.Bytes().begin(), saved.Bytes().end(), again.Bytes().begin(), again.Bytes().end()));
}

TEST_F(PlayerBlocTest, ARunningOrRevokedProjectFromASaveFinishesOnItsSavedDay)
{
    blocs->ToggleProject(roads);
    Days(2);
    Game::BinaryWriter running;
    blocs->WriteSave(running);
    blocs->ClearAll();
    Game::BinaryReader reader(running.Bytes());
    blocs->RestoreFromSave(*Game::BlocManager::ReadSaveData(reader));
    EXPECT_EQ(roads, blocs->GetCurrentProject());
    EXPECT_EQ(3, roads->GetDaysRemaining());
    Days(3);
    EXPECT_EQ(BlocProject::kStateCompleted, roads->state);

    blocs->ToggleProject(roads); // revoked, 7 days of cooldown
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

TEST_F(PlayerBlocTest, SavedProjectsCutShortWithAnUnknownStateOrTooManyAreRefused)
{
    blocs->ToggleProject(roads);
    Game::BinaryWriter saved;
    blocs->WriteSave(saved);
    const std::vector<uint8_t> bytes(saved.Bytes().begin(), saved.Bytes().end());
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        Game::BinaryReader reader(std::span<const uint8_t>(bytes.data(), cut));
        EXPECT_EQ(nullptr, Game::BlocManager::ReadSaveData(reader)) << cut;
    }
    // The project count sits after the one bloc; the first project's state after its id "roads".
    Game::BinaryWriter blocOnly;
    west->Write(blocOnly);
    const size_t countAt = 4 + blocOnly.Bytes().size();
    const size_t stateAt = countAt + 4 + 1 + 5;
    for (const auto& [at, value] : {std::pair{stateAt, 4u}, std::pair{countAt, 0x7fffffffu}})
    {
        std::vector<uint8_t> forged = bytes;
        for (int shift = 0; shift < 4; ++shift)
            forged[at + static_cast<size_t>(shift)] = static_cast<uint8_t>(value >> (8 * shift));
        Game::BinaryReader reader(forged);
        EXPECT_EQ(nullptr, Game::BlocManager::ReadSaveData(reader)) << at;
    }
}
TEST_F(PlayerBlocTest, ACompletedProjectAsksTheScreensForItsPopupAndARestoredOneDoesNot)
{
    WatchScreens();
    roads->title = Text("Roads");
    blocs->ToggleProject(roads);
    Days(5);
    ASSERT_EQ(1u, s_BlocPopups.size());
    EXPECT_EQ("bloc.popup.title", s_BlocPopups[0].first);
    EXPECT_EQ("bloc.project.completed Roads", s_BlocPopups[0].second);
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
    EXPECT_EQ(Utf8(N(0)->GetDisplayName()), Utf8(static_cast<scriptrt::String*>(joined->GetSecondPayload())));
    ASSERT_TRUE(blocs->LeaveBloc(N(2), west, false));
    auto* left = static_cast<Game::DatedNotification*>(notifications->GetNewest(kReportKind));
    ASSERT_NE(joined, left);
    EXPECT_EQ("bloc.notice.left", Utf8(left->GetTitle()));
    // A silent departure posts nothing, and neither does the leader's own removal.
    ASSERT_TRUE(blocs->JoinBloc(N(3), west));
    Game::Notification* newest = notifications->GetNewest(kReportKind);
    ASSERT_TRUE(blocs->LeaveBloc(N(3), west, true));
    west->PostMembershipNotification(Game::Keys::kBlocLeftNoticeKey, N(0));
    EXPECT_EQ(newest, notifications->GetNewest(kReportKind));
}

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
    west->SetIntegration(1.0f);
    EXPECT_EQ(Game::ItemOrderState::Preparing, project->GetState()) << "exactly 1 counts as reached";
    EXPECT_TRUE(s_BlocPopups.empty());
    west->SetIntegration(0.99f);
    EXPECT_EQ(Game::ItemOrderState::CoolingDown, project->GetState());
    EXPECT_EQ(nullptr, project->targetNation);
    ASSERT_EQ(1u, s_BlocPopups.size());
    EXPECT_EQ("bloc.popup.title", s_BlocPopups[0].first);
    EXPECT_EQ("bloc.integration.cancelled", s_BlocPopups[0].second);
    EXPECT_FALSE(west->CanStartIntegrationProject()) << "the record is still there";

    // The target leaving stops the project the player's bloc runs on it; another member leaving does not.
    Game::NationItemModule::Of(N(0)->GetItemModule())->ClearOrders();
    ASSERT_TRUE(blocs->JoinBloc(N(2), west));
    ASSERT_TRUE(blocs->JoinBloc(N(3), west));
    Game::ItemOrder* second = StartIntegration(N(2));
    ASSERT_NE(nullptr, second);
    ASSERT_TRUE(blocs->LeaveBloc(N(3), west, true));
    EXPECT_EQ(Game::ItemOrderState::Preparing, second->GetState());
    ASSERT_TRUE(blocs->LeaveBloc(N(2), west, true));
    EXPECT_EQ(Game::ItemOrderState::CoolingDown, second->GetState());
    EXPECT_EQ(2u, s_BlocPopups.size());
}

TEST_F(PlayerBlocTest, AComputerLeadersIntegrationGoesOnWhenItsTargetLeaves)
{
    WatchScreens();
    SetPlayer(N(3));
    ASSERT_TRUE(blocs->JoinBloc(N(2), west));
    Game::ItemOrder* project = StartIntegration(N(2));
    ASSERT_NE(nullptr, project);
    ASSERT_TRUE(blocs->LeaveBloc(N(2), west, true));
    EXPECT_EQ(Game::ItemOrderState::Preparing, project->GetState());
    EXPECT_TRUE(s_BlocPopups.empty());
}

} // namespace

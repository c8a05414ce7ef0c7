// The game session against the engine: start-up from the scene's prefabs, the refused start, the
// scenario choice and rebuild, the player's nation, the autosave option and the preference flags, the
// start of play; the scene flow that starts the session; the scene singleton.

#include <gtest/gtest.h>

#include <limits>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "Game/Data/Achievements/AchievementManager.h"
#include "Game/Data/Achievements/ItemAchievements.h"
#include "Game/Data/GeneratedDefinitions.h"
#include "Game/Data/Keys.h"
#include "Game/Data/NationObjects/NationObject.h"
#include "Game/Data/NationObjects/NationObjectEntry.h"
#include "Game/Data/NationObjects/NationObjectManager.h"
#include "Game/Data/Saves/SaveGameFile.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/ScenarioEnding.h"
#include "Game/Data/SceneFlow.h"
#include "Game/Data/Text/TextTableTestSupport.h"
#include "Game/Data/WorldGenerator.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocProject.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Diplomacy/Events/EventMarkerManager.h"
#include "Game/Diplomacy/Events/RunningEvent.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventDriver.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Rebellions/RebellionManager.h"
#include "Game/Diplomacy/Rebellions/RebellionRules.h"
#include "Game/Diplomacy/Rebellions/RebellionStartContext.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Relations/RelationFactor.h"
#include "Game/Diplomacy/Wars/PeaceTerm.h"
#include "Game/Diplomacy/Wars/SideAction.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarScreens.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/GameTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Goals/GoalManager.h"
#include "Game/Model/Goals/ScenarioGoal.h"
#include "Game/Model/Goals/ScenarioGoals.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationColourPalette.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationSetupRecord.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Construction.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Session/SceneSingleton.h"
#include "Game/Model/Time/DayDriver.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/Time/TimedObject.h"
#include "Game/Model/World/MapExtent.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/ConstructionModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/NationRateModule.h"
#include "Game/Modules/PolicyRateModule.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Modules/ValueBreakdown.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Conditions/NationCondition.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/Rules/Items/ItemNode.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Items/ItemRegistryEntry.h"
#include "Game/Rules/Items/ItemRequest.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceLabel.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationSettingsTable.h"
#include "Game/Rules/Notifications/NotificationTemplate.h"
#include "Game/Rules/Notifications/WarNotification.h"
#include "Game/Rules/Notifications/WarNotificationSource.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Separatism/ProvinceSeparatism.h"
#include "Game/Rules/Separatism/SeparatismLevel.h"
#include "Game/Rules/Separatism/SeparatismManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Runtime/Platform/ScreenManager.h"
#include "ScriptingAPI/Core/Component.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace gamesessiontests
{
using Game::GameSession;
using Game::ScenarioDefinition;
using scriptrt::StringNew;

class SessionSingletonProbe final : public VantoEngine::NovaBehaviour,
                                    public Game::SceneSingleton<SessionSingletonProbe>
{
    SCRIPTRT_MANAGED_CLASS(SessionSingletonProbe)
};

SCRIPTRT_CLASS(SessionSingletonProbe, "Game.dll", "GameTests", "SessionSingletonProbe", VantoEngine::NovaBehaviour) {}

// The first line of each captured message (a message logged from a coroutine carries its stack after
// it), leaving out the engine's reports of API classes it does not have yet.
std::vector<std::string> SessionTestLogLines(const LogCapture& capture)
{
    std::vector<std::string> lines;
    for (const LogCapture::Message& message : capture.Messages())
    {
        const std::string line = message.text.substr(0, message.text.find('\n'));
        if (line.rfind("Unable to find ", 0) != 0)
            lines.push_back(line);
    }
    return lines;
}

// A time-group member whose tick destroys a game object (the session's, in the probe of a day that
// ends the session).
class SessionTestDestroyingMember final : public scriptrt::ManagedObject, public Game::TimedObject
{
    SCRIPTRT_MANAGED_CLASS(SessionTestDestroyingMember)
public:
    VantoEngine::GameObject* target = nullptr;

    static SessionTestDestroyingMember* New(VantoEngine::GameObject* target)
    {
        auto* member = static_cast<SessionTestDestroyingMember*>(scriptrt::ObjectNew(StaticClass()));
        member->target = target;
        return member;
    }

    void Tick() override
    {
        if (VantoEngine::IsAlive(target))
            VantoEngine::Object::DestroyImmediate(target);
    }
};

SCRIPTRT_CLASS(SessionTestDestroyingMember, "Game.dll", "GameTests", "SessionTestDestroyingMember",
               scriptrt::ManagedObject)
{
}

struct SessionTestScenario
{
    const char* id;
    bool hidden = false;
    Game::DefinitionDatabase* database = nullptr; // null: the fixture's database
};

class GameSessionTest : public texttabletestsupport::TextTableEngineTest
{
protected:
    // The session's start-up sets the screen's sleep time-out: the player has a screen manager.
    void SetUp() override
    {
        TextTableEngineTest::SetUp();
        m_SavedScreen = GetScreenManagerPtr();
        SetScreenManager(&m_Screen);
    }

    void TearDown() override
    {
        TextTableEngineTest::TearDown();
        SetScreenManager(m_SavedScreen);
    }

    template <class T> T* Instance(NovaBehaviour& native) { return static_cast<T*>(native.GetInstance()); }

    ScenarioDefinition* MakeScenarioPrefab(const SessionTestScenario& spec)
    {
        NovaBehaviour& native = MakePrefab(ScenarioDefinition::StaticClass(), spec.id, false);
        auto* scenario = Instance<ScenarioDefinition>(native);
        scenario->id = StringNew(spec.id);
        scenario->hidden = spec.hidden;
        scenario->nameKey = StringNew((std::string("scenario.") + spec.id).c_str());
        scenario->definitionDatabase = spec.database != nullptr ? spec.database : m_Database;
        native.GetGameObject().Activate();
        return scenario;
    }

    Game::GameClock* MakeClock()
    {
        NovaBehaviour& native = Make(Game::GameClock::StaticClass(), false, "Clock");
        auto* clock = Instance<Game::GameClock>(native);
        clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
        clock->speeds->Add(Game::SpeedEntry::New("pause", 1.0f));
        clock->speeds->Add(Game::SpeedEntry::New("normal", 0.5f));
        clock->groupPrefabs = scriptrt::List<Game::TimeGroup*>::New();
        for (int32_t id : m_ClockGroupIds)
        {
            auto* group = Instance<Game::TimeGroup>(MakePrefab(Game::TimeGroup::StaticClass(), "Group"));
            group->id = id;
            clock->groupPrefabs->Add(group);
        }
        native.GetGameObject().Activate();
        return clock;
    }

    // A session over the scenarios whose fields are set and whose Awake has run; not started yet.
    GameSession* MakeSession(const std::vector<SessionTestScenario>& scenarios = {{"alpha"}, {"beta"}},
                             const char* name = "Session")
    {
        // The scene's text table, and a small generated world for the definitions.
        if (Game::TextTable::GetInstance() == nullptr)
            MakeTable({MakeEntry("English", {Source("Main", "key\ttext\n")})});
        if (m_Database == nullptr)
        {
            m_Database =
                Instance<Game::DefinitionDatabase>(MakePrefab(Game::DefinitionDatabase::StaticClass(), "Database"));
            Game::WorldDescription world;
            EXPECT_TRUE(Game::WorldGenerator::Generate(7, 2, 3, world));
            Game::FillGeneratedDefinitions(world, *m_Database);
        }
        if (m_Notifications == nullptr)
            m_Notifications = Instance<Game::NotificationManager>(
                MakePrefab(Game::NotificationManager::StaticClass(), "Notifications"));
        if (m_Interface == nullptr)
            m_Interface = Instance<Game::NationModuleTemplates>(
                MakePrefab(Game::NationModuleTemplates::StaticClass(), "Interface"));
        NovaBehaviour& native = Make(GameSession::StaticClass(), false, name);
        auto* session = Instance<GameSession>(native);
        session->clock = MakeClock();
        session->interfaceRoot = m_Interface->get_gameObject();
        session->auxiliaryPrefab = m_Database->get_gameObject();
        session->notificationPrefab = m_Notifications->get_gameObject();
        session->scenarioPrefabs = scriptrt::List<VantoEngine::GameObject*>::New();
        for (const SessionTestScenario& spec : scenarios)
            session->scenarioPrefabs->Add(MakeScenarioPrefab(spec)->get_gameObject());
        native.GetGameObject().Activate();
        return session;
    }

    Game::SceneFlow* MakeSceneFlow(const char* name = "Flow")
    {
        NovaBehaviour& native = Make(Game::SceneFlow::StaticClass(), false, name);
        auto* flow = Instance<Game::SceneFlow>(native);
        flow->menuScene = StringNew("Menu");
        flow->gameScene = StringNew("Game");
        flow->transitionScene = StringNew("Transition");
        native.GetGameObject().Activate();
        return flow;
    }

    // A session started with its scene flow present.
    GameSession* StartSession(const std::vector<SessionTestScenario>& scenarios = {{"alpha"}, {"beta"}})
    {
        if (!Game::SceneFlow::HasInstance())
            MakeSceneFlow();
        GameSession* session = MakeSession(scenarios);
        Frame(); // the engine's Start message starts the start-up
        EXPECT_TRUE(session->IsStartUpComplete());
        return session;
    }

    static VantoEngine::Transform* ParentOf(VantoEngine::Component* component)
    {
        return component->get_transform()->get_parent();
    }

    std::vector<int32_t> m_ClockGroupIds; // the ids of the daily groups of the next clock
    Game::DefinitionDatabase* m_Database = nullptr;
    Game::NotificationManager* m_Notifications = nullptr;
    Game::NationModuleTemplates* m_Interface = nullptr;
    ScreenManager m_Screen;
    ScreenManager* m_SavedScreen = nullptr;
};

TEST_F(GameSessionTest, StartUpBuildsItsObjectsAsChildrenOfTheSession)
{
    GameSession* session = StartSession();
    EXPECT_EQ(session, GameSession::GetCurrent());
    ASSERT_NE(nullptr, session->GetScenarios());
    ASSERT_EQ(2u, session->GetScenarios()->Length());
    VantoEngine::Transform* self = session->get_transform();
    for (size_t i = 0; i < 2; ++i)
    {
        ScenarioDefinition* scenario = (*session->GetScenarios())[i];
        ASSERT_TRUE(VantoEngine::IsAlive(scenario));
        EXPECT_EQ(self, ParentOf(scenario));
    }
    ScenarioDefinition* current = session->GetCurrentScenario();
    EXPECT_EQ("alpha", scriptrt::StringToUTF8(current->GetKey()));
    EXPECT_EQ("scenario.alpha", scriptrt::StringToUTF8(current->displayName)) << "initialised";
    Game::DefinitionDatabase* database = session->GetDefinitionDatabase();
    ASSERT_TRUE(VantoEngine::IsAlive(database));
    EXPECT_NE(m_Database, database) << "an instance of the scenario's prefab";
    EXPECT_EQ(self, ParentOf(database));
    EXPECT_NE(m_Interface->get_gameObject(), session->GetInterfaceRoot());
    EXPECT_EQ(self, session->GetInterfaceRoot()->get_transform()->get_parent());
    EXPECT_NE(nullptr, session->GetModuleTemplates());
    EXPECT_EQ(nullptr, session->GetInputController()) << "no input prefab";
}

// The world index is built over the copy of the scenario's database, and the notification manager is
// made from its prefab: both belong to the session.
TEST_F(GameSessionTest, StartUpBuildsTheWorldIndexAndTheNotificationManager)
{
    GameSession* session = StartSession();
    ASSERT_NE(nullptr, session->GetWorldIndex());
    EXPECT_NE(nullptr, session->GetWorldIndex()->FindByKey(StringNew(Game::GeneratedProvinceKey(0).c_str())));
    ASSERT_TRUE(VantoEngine::IsAlive(session->GetNotifications()));
    EXPECT_NE(m_Notifications, session->GetNotifications()) << "an instance of the prefab";
    EXPECT_EQ(session->get_transform(), ParentOf(session->GetNotifications()));
}

// The registry takes the scenario's nation definitions; a nation that wakes in the session finds the
// registry and its modules come from the interface's templates.
TEST_F(GameSessionTest, StartUpBuildsTheWorldRegistryOverTheScenariosNationsAndTheSessionStateSet)
{
    MakeSceneFlow();
    GameSession* session = MakeSession();
    Game::WorldDescription world;
    ASSERT_TRUE(Game::WorldGenerator::Generate(7, 2, 3, world));
    scriptrt::List<Game::NationDefinition*>* definitions = Game::GeneratedNationDefinitions(world);
    Game::ScenarioDefinition* prefab = (*session->scenarioPrefabs)[0]->GetComponent<ScenarioDefinition>();
    for (int32_t i = 0; i < definitions->Count(); ++i)
        prefab->nationDefinitions->Add((*definitions)[i]);
    session->nationPrefab = Instance<Game::Nation>(MakePrefab(Game::Nation::StaticClass(), "Nation Prefab"));
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    ASSERT_NE(nullptr, registry);
    EXPECT_EQ(2, registry->GetDefinitions().Count());
    Game::NationDefinition* first = registry->FindDefinition(StringNew("n0"));
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, registry->FindDefinitionListing(
                         StringNew(Game::GeneratedProvinceKey(world.nations[0].provinces[0]).c_str())));
    ASSERT_EQ(1u, first->traits.size()) << "resolved through the session's world index";
    EXPECT_EQ(session->GetWorldIndex()->FindByName(first->traits[0]->key), first->traits[0]);

    ASSERT_NE(nullptr, session->GetSessionStateSet());
    EXPECT_EQ(nullptr, session->GetSessionStateSet()->GetOwner());
    Game::Nation* nation = MakeNation();
    EXPECT_EQ(registry, nation->GetWorldRegistry());
    EXPECT_NE(nullptr, nation->GetStateSet()->GetTreasury());
}

// The ranking and the scenario's ending read the running session's registry: the richer nation ranks
// first and the player who is not first has lost; once the session is gone neither reads its nations.
TEST_F(GameSessionTest, TheRankingAndTheEndingReadTheRunningSessionsRegistryOnly)
{
    GameSession* session = StartSession();
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Game::Nation* player = MakeNation("Player");
    Game::Nation* rich = MakeNation("Rich");
    registry->AddNation(player, nullptr);
    registry->AddNation(rich, nullptr);
    session->SetPlayerNation(player);
    Game::IntValueModule::Of(player->GetStateSet()->GetEconomyModule())->SetValue(5);
    Game::IntValueModule::Of(rich->GetStateSet()->GetEconomyModule())->SetValue(9);
    auto* cycle = Instance<Game::WorldCycleManager>(MakePrefab(Game::WorldCycleManager::StaticClass(), "Cycle"));
    cycle->RebuildRanking(true);
    EXPECT_EQ((std::vector<Game::Nation*>{rich, player}),
              std::vector<Game::Nation*>(cycle->GetRankedNations().begin(), cycle->GetRankedNations().end()));

    Game::GameClock* clock = session->GetClock();
    Game::ScenarioEnding* ending = Game::ScenarioEnding::New();
    ending->endYear = clock->GetYear();
    ending->endMonth = clock->GetMonth();
    ending->endDayOfMonth = clock->GetDayOfMonth();
    EXPECT_TRUE(ending->CheckEnd(clock, player));
    EXPECT_FALSE(ending->HasPlayerWon());
    EXPECT_TRUE(player->IsGameOver());
    EXPECT_FALSE(ending->CheckEnd(clock, player)) << "the game ends once";

    VantoEngine::Object::DestroyImmediate(session->get_gameObject());
    EXPECT_FALSE(Game::Nation::IsAlive(player)) << "the destroyed session's registry clears its nations";
    EXPECT_EQ(nullptr, session->GetWorldRegistry());
    cycle->RebuildRanking(true);
    EXPECT_TRUE(cycle->GetRankedNations().empty()) << "the destroyed session's nations are not ranked";
}

// Funds gained by the player's nation are reported; nothing, losses and other nations' gains are not.
TEST_F(GameSessionTest, FundsGainedByThePlayersNationAreReported)
{
    GameSession* session = StartSession();
    Game::Nation* player = MakeNation("Player");
    Game::Nation* other = MakeNation("Other");
    session->SetPlayerNation(player);
    Game::NotificationManager* notifications = session->GetNotifications();
    // Cash that covers the negative amount: an uncovered one would be paid with funds, which are reported.
    Game::IntValueModule::Of(player->GetStateSet()->GetTreasury())->SetValue(100);
    const size_t before = notifications->GetList(Game::kNotificationReport).size();
    player->GetStateSet()->AddFunds(0);
    player->GetStateSet()->AddFunds(-10);
    other->GetStateSet()->AddFunds(25);
    EXPECT_EQ(before, notifications->GetList(Game::kNotificationReport).size()) << "nobody is notified";
    player->GetStateSet()->AddFunds(25);
    ASSERT_EQ(before + 1, notifications->GetList(Game::kNotificationReport).size());
    auto* report = static_cast<Game::DatedNotification*>(notifications->GetNewest(Game::kNotificationReport));
    EXPECT_EQ("25", gametestsupport::Utf8(static_cast<scriptrt::String*>(report->GetSecondPayload())));
}

TEST_F(GameSessionTest, OnlyAnUncheckedLevelChangeOfThePlayersNationIsReported)
{
    MakeSceneFlow();
    GameSession* session = MakeSession();
    session->worldCyclePrefab =
        Instance<Game::WorldCycleManager>(MakePrefab(Game::WorldCycleManager::StaticClass(), "Cycle"))
            ->get_gameObject();
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    Game::WorldCycleManager* cycle = session->GetWorldCycle();
    ASSERT_NE(nullptr, cycle);
    for (int32_t id = 0; id < 3; ++id)
        cycle->entries->Add(Game::KeyedEntry::New(id == 1 ? "level.mid" : "level.other", id));
    Game::Nation* player = MakeNation("Player");
    Game::Nation* other = MakeNation("Other");
    session->SetPlayerNation(player);
    Game::NotificationManager* notifications = session->GetNotifications();
    const size_t before = notifications->GetList(Game::kNotificationReport).size();
    player->GetStateSet()->SetLevelForced(2);
    other->GetStateSet()->SetLevel(0, false);
    other->GetStateSet()->SetLevelForced(1);
    player->GetStateSet()->SetLevel(2, false);
    EXPECT_EQ(before, notifications->GetList(Game::kNotificationReport).size())
        << "forced changes, the same level and other nations are not reported";
    player->GetStateSet()->SetLevel(1, false);
    ASSERT_EQ(before + 1, notifications->GetList(Game::kNotificationReport).size());
    auto* report = static_cast<Game::DatedNotification*>(notifications->GetNewest(Game::kNotificationReport));
    EXPECT_EQ("level.mid", gametestsupport::Utf8(static_cast<scriptrt::String*>(report->GetPayload())))
        << "the new level's title (its key without a text)";
}

// A scenario whose definitions fail the world check is refused before anything is built on it.
TEST_F(GameSessionTest, WorldDataThatFailsTheCheckRefusesTheStart)
{
    MakeSceneFlow();
    m_Database =
        Instance<Game::DefinitionDatabase>(MakePrefab(Game::DefinitionDatabase::StaticClass(), "Empty Database"));
    LogCapture log;
    GameSession* session = MakeSession();
    Frame();
    EXPECT_FALSE(session->IsStartUpComplete());
    EXPECT_EQ(nullptr, session->GetWorldIndex());
    EXPECT_EQ(nullptr, session->GetScenarios()) << "nothing is built";
    EXPECT_NE(session, GameSession::GetCurrent());
    const std::vector<std::string> lines = SessionTestLogLines(log);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("GameSession \"Session\": scenarioPrefabs: entry 0: the world data of scenario \"alpha\" is refused",
              lines[lines.size() - 2]);
    EXPECT_EQ("GameSession \"Session\": the start is refused (1 problem in the scene data)", lines.back());
}

// A day whose first member destroys the session: the clock (its own object here) goes on, and the
// session's map modes leave their group instead of painting a released world every later day.
TEST_F(GameSessionTest, ADayThatDestroysTheSessionTakesItsMapModesOutOfTheirGroup)
{
    m_ClockGroupIds = {0, Game::MapModeController::kTimeGroup};
    GameSession* session = StartSession();
    Game::GameClock* clock = session->GetClock();
    Game::TimeGroup* modes = clock->FindGroup(Game::MapModeController::kTimeGroup);
    ASSERT_NE(nullptr, modes);
    Game::MapModeController* controller = session->GetWorldIndex()->GetMapModeController();
    EXPECT_TRUE(modes->Contains(controller));
    clock->AddToTimeGroup(SessionTestDestroyingMember::New(session->get_gameObject()), 0);
    LogCapture log;
    clock->AdvanceDay();
    EXPECT_EQ(nullptr, GameSession::GetCurrent());
    EXPECT_FALSE(modes->Contains(controller));
    clock->AdvanceDay();
    EXPECT_EQ(2, clock->GetDay());
    EXPECT_EQ(std::vector<std::string>{}, SessionTestLogLines(log)) << "no member fault";
}

// A change to a scenario whose world data is refused leaves nothing of the old world findable; the
// index stays the session's, and changing back fills it again from the new database copy.
TEST_F(GameSessionTest, AChangeToAScenarioWithRefusedWorldDataEmptiesTheIndexUntilTheNextChange)
{
    auto* empty =
        Instance<Game::DefinitionDatabase>(MakePrefab(Game::DefinitionDatabase::StaticClass(), "Empty Database"));
    GameSession* session = StartSession({{"alpha"}, {"beta", false, empty}});
    Game::WorldIndex* index = session->GetWorldIndex();
    scriptrt::String* key = StringNew(Game::GeneratedProvinceKey(0).c_str());
    ASSERT_NE(nullptr, index->FindByKey(key));

    LogCapture log;
    session->SelectScenarioByKey(StringNew("beta"));
    session->ApplyScenarioChange(false);
    const std::vector<std::string> lines = SessionTestLogLines(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ("GameSession \"Session\": the world data of scenario \"beta\" is refused", lines.back());
    EXPECT_EQ(index, session->GetWorldIndex());
    EXPECT_EQ(nullptr, index->FindByKey(key));
    EXPECT_EQ(session->GetDefinitionDatabase(), &index->GetDatabase()) << "not the destroyed copy of alpha's";
    Game::StateHash hash;
    session->AddToStateHash(hash);

    session->SelectScenarioByKey(StringNew("alpha"));
    session->ApplyScenarioChange(false);
    EXPECT_NE(nullptr, index->FindByKey(key));
    EXPECT_EQ(session->GetDefinitionDatabase(), &index->GetDatabase());
}

TEST_F(GameSessionTest, TheInputControllerNeedsThePointerPrefabAndTouchPicksTheTouchPrefab)
{
    MakeSceneFlow();
    auto* pointer = Instance<Game::ScenarioDefinition>(MakePrefab(ScenarioDefinition::StaticClass(), "Pointer"));
    auto* touch = Instance<Game::DefinitionDatabase>(MakePrefab(Game::DefinitionDatabase::StaticClass(), "Touch"));
    struct Case
    {
        bool pointerSet;
        bool touchSet;
        bool touchSimulation;
        const char* made; // the class of the controller's behaviour; null: none
    };
    const Case cases[] = {
        {false, true, true, nullptr},
        // The player reports a mobile platform: touch input then holds without the simulation.
        {true, true, false, GameSession::IsMobilePlatform() ? "DefinitionDatabase" : "ScenarioDefinition"},
        {true, true, true, "DefinitionDatabase"},
        {true, false, true, "ScenarioDefinition"},
    };
    for (const Case& c : cases)
    {
        GameSession* session = MakeSession();
        session->inputPrefab = c.pointerSet ? pointer->get_gameObject() : nullptr;
        session->touchInputPrefab = c.touchSet ? touch->get_gameObject() : nullptr;
        session->touchSimulation = c.touchSimulation;
        Frame();
        ASSERT_TRUE(session->IsStartUpComplete());
        VantoEngine::Component* controller = session->GetInputController();
        if (c.made == nullptr)
            EXPECT_EQ(nullptr, controller);
        else
        {
            ASSERT_TRUE(VantoEngine::IsAlive(controller));
            EXPECT_EQ(c.made, controller->GetClass()->name);
            EXPECT_EQ(session->get_transform(), ParentOf(controller));
        }
    }
}

TEST_F(GameSessionTest, StartUpWaitsForTheSceneFlow)
{
    GameSession* session = MakeSession();
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(session, GameSession::GetCurrent());
    EXPECT_FALSE(session->IsStartUpComplete());
    MakeSceneFlow();
    Frame();
    EXPECT_TRUE(session->IsStartUpComplete());
}

TEST_F(GameSessionTest, ASecondSessionDestroysTheFirst)
{
    GameSession* first = StartSession();
    GameSession* second = MakeSession({{"gamma"}}, "Second");
    Frame();
    EXPECT_FALSE(VantoEngine::IsAlive(first));
    EXPECT_EQ(second, GameSession::GetCurrent());
    EXPECT_EQ("gamma", scriptrt::StringToUTF8(second->GetCurrentScenario()->GetKey()));
}

TEST_F(GameSessionTest, AStartWithBadSceneDataIsRefusedWithEveryProblemNamed)
{
    MakeSceneFlow();
    GameSession* before = GameSession::GetCurrent();
    GameSession* session = MakeSession({{"alpha"}, {"alpha"}});
    ScenarioDefinition* first = (*session->scenarioPrefabs)[0]->GetComponent<ScenarioDefinition>();
    first->definitionDatabase = nullptr;
    first->startMonth = 13;
    auto* skipped = static_cast<Game::ScenarioVariant*>(scriptrt::ObjectNew(Game::ScenarioVariant::StaticClass()));
    skipped->skip = true;
    first->variants->Add(skipped);
    first->nationDefinitions->Add(Game::NationDefinition::New());
    session->clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
    session->auxiliaryPrefab = nullptr;
    session->scenarioPrefabs->Add(m_Database->get_gameObject());
    LogCapture capture;
    Frame();
    const std::vector<std::string> expected = {
        "GameClock \"Clock\": speeds: needs the pause (entry 0) and at least one speed, has 0 entries",
        "GameSession \"Session\": auxiliaryPrefab: the prefab is not set",
        "ScenarioDefinition \"alpha\": startYear, startMonth, startDay: 2000-13-1 is not a calendar date",
        "ScenarioDefinition \"alpha\": definitionDatabase: the prefab is not set",
        "ScenarioDefinition \"alpha\": variants: every entry has the skip flag; one must be choosable",
        "GameSession \"Session\": nationPrefab: is not set, and scenario \"alpha\" lists nations",
        "GameSession \"Session\": scenarioPrefabs: entry 1: id \"alpha\" is used by an earlier scenario",
        "GameSession \"Session\": scenarioPrefabs: entry 2 has no ScenarioDefinition",
        "GameSession \"Session\": the start is refused (8 problems in the scene data)",
    };
    EXPECT_EQ(expected, SessionTestLogLines(capture));
    EXPECT_FALSE(session->IsStartUpComplete());
    EXPECT_EQ(before, GameSession::GetCurrent());
    EXPECT_EQ(0, session->get_transform()->get_childCount()) << "nothing was built";
}

TEST_F(GameSessionTest, SetPlayerNationMovesTheFlagAndTheSameNationChangesNothing)
{
    GameSession* session = StartSession();
    Game::Nation* a = MakeNation("A");
    Game::Nation* b = MakeNation("B");
    session->SetPlayerNation(a);
    EXPECT_TRUE(a->IsPlayer());
    session->SetPlayerNation(b);
    EXPECT_FALSE(a->IsPlayer());
    EXPECT_TRUE(b->IsPlayer());
    EXPECT_EQ(b, session->GetPlayerNation());
    b->SetIsPlayer(false);
    session->SetPlayerNation(b); // the same nation: no flag is touched
    EXPECT_FALSE(b->IsPlayer());
    session->SetPlayerNation(nullptr);
    EXPECT_EQ(nullptr, session->GetPlayerNation());
}

TEST_F(GameSessionTest, SelectScenarioByKeySkipsHiddenAndCurrentScenarios)
{
    GameSession* session = StartSession({{"alpha"}, {"beta", true}, {"gamma"}, {"delta"}});
    struct Case
    {
        const char* key;
        int32_t index;
    };
    const Case cases[] = {{"alpha", 0}, {"beta", 0}, {"delta", 3}, {"gamma", 2}, {"nowhere", 2}, {"alpha", 2}};
    for (const Case& c : cases)
    {
        session->SelectScenarioByKey(StringNew(c.key));
        EXPECT_EQ(c.index, session->GetRequestedScenarioIndex()) << c.key;
    }
    EXPECT_EQ("gamma", scriptrt::StringToUTF8(session->GetRequestedScenarioKey()));
    EXPECT_EQ(0, session->GetCurrentScenarioIndex());
}

TEST_F(GameSessionTest, ApplyScenarioChangeRebuildsOnlyOnAChangeOrWhenForced)
{
    GameSession* session = StartSession();
    Game::DefinitionDatabase* database = session->GetDefinitionDatabase();
    session->ApplyScenarioChange(false);
    EXPECT_EQ(database, session->GetDefinitionDatabase()) << "the same index does nothing";

    session->ApplyScenarioChange(true);
    Game::DefinitionDatabase* rebuilt = session->GetDefinitionDatabase();
    EXPECT_NE(database, rebuilt);
    Frame(); // the old manager's destruction is deferred
    EXPECT_FALSE(VantoEngine::IsAlive(database));
    EXPECT_EQ(session->get_transform(), ParentOf(rebuilt));

    session->SelectScenarioByKey(StringNew("beta"));
    session->ApplyScenarioChange(false);
    EXPECT_EQ(1, session->GetCurrentScenarioIndex());
    EXPECT_EQ("scenario.beta", scriptrt::StringToUTF8(session->GetCurrentScenario()->displayName));
    EXPECT_NE(rebuilt, session->GetDefinitionDatabase());
}

// The world cycle manager is the scenario's fresh copy of its prefab: it joins time group 0 when it
// starts, and a scenario change replaces it, the old one leaving the group.
TEST_F(GameSessionTest, TheWorldCycleManagerIsCopiedAtSetUpAndJoinsTimeGroupZero)
{
    MakeSceneFlow();
    m_ClockGroupIds = {0};
    GameSession* session = MakeSession();
    // Active, as the sample's prefabs are under their inactive holder: the copy is active.
    auto* prefab = Instance<Game::WorldCycleManager>(MakePrefab(Game::WorldCycleManager::StaticClass(), "Cycle"));
    session->worldCyclePrefab = prefab->get_gameObject();
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    Game::WorldCycleManager* cycle = session->GetWorldCycle();
    ASSERT_NE(nullptr, cycle);
    EXPECT_NE(prefab, cycle);
    EXPECT_EQ(session->get_transform(), ParentOf(cycle));
    Frame(); // the copy's Start
    Game::TimeGroup* group = session->GetClock()->FindGroup(0);
    EXPECT_TRUE(group->Contains(cycle));

    session->ApplyScenarioChange(true);
    Game::WorldCycleManager* renewed = session->GetWorldCycle();
    EXPECT_NE(cycle, renewed);
    Frame();
    Frame();
    EXPECT_FALSE(VantoEngine::IsAlive(cycle));
    EXPECT_FALSE(group->Contains(cycle)) << "the old manager left the group";
    EXPECT_TRUE(group->Contains(renewed));
}

TEST_F(GameSessionTest, AWorldCyclePrefabWithFewerAmplitudesThanFrequenciesRefusesTheStart)
{
    MakeSceneFlow();
    LogCapture log;
    GameSession* session = MakeSession();
    auto* prefab =
        Instance<Game::WorldCycleManager>(MakePrefab(Game::WorldCycleManager::StaticClass(), "Cycle", false));
    prefab->cycleFrequencies = scriptrt::List<float>::New();
    prefab->cycleFrequencies->Add(1.0f);
    prefab->cycleAmplitudes = scriptrt::List<float>::New();
    session->worldCyclePrefab = prefab->get_gameObject();
    Frame();
    EXPECT_FALSE(session->IsStartUpComplete());
    const std::vector<std::string> lines = SessionTestLogLines(log);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ("WorldCycleManager \"Cycle\": cycleAmplitudes: has 0 entries for 1 cycleFrequencies",
              lines[lines.size() - 2]);
    EXPECT_EQ("GameSession \"Session\": the start is refused (1 problem in the scene data)", lines.back());
}

// A scenario change shows the map in its political mode and on the layout the new scenario names.
TEST_F(GameSessionTest, AScenarioChangeResetsTheMapModeAndSelectsTheScenariosLayout)
{
    NovaBehaviour& native = Make(Game::MapExtent::StaticClass(), false, "Extent");
    auto* extent = Instance<Game::MapExtent>(native);
    auto marker = [this](const char* name)
    { return Instance<VantoEngine::NovaBehaviour>(Make(Game::Nation::StaticClass(), false, name))->get_transform(); };
    extent->eastEdge = marker("East");
    extent->westEdge = marker("West");
    extent->northEdge = marker("North");
    extent->southEdge = marker("South");
    extent->layoutAnchors = scriptrt::List<VantoEngine::Transform*>::New();
    for (const char* name : {"Anchor 0", "Anchor 1"})
        extent->layoutAnchors->Add(marker(name));
    native.GetGameObject().Activate();
    GameSession* session = StartSession();
    (*session->GetScenarios())[1]->anchorIndex = 1;
    Game::MapModeController* controller = session->GetWorldIndex()->GetMapModeController();
    controller->SetMode(Game::MapModeController::Culture);
    session->ApplyScenarioChange(false);
    EXPECT_EQ(Game::MapModeController::Culture, controller->GetMode()) << "no change, no step";
    EXPECT_EQ(0, extent->GetLayoutIndex());

    session->SelectScenarioByKey(StringNew("beta"));
    session->ApplyScenarioChange(false);
    EXPECT_EQ(Game::MapModeController::Political, controller->GetMode());
    EXPECT_EQ(1, extent->GetLayoutIndex());
}

TEST_F(GameSessionTest, AutosaveOptionsWrapAndAreStored)
{
    scriptrt::String* key = StringNew("game.autosaveIndex");
    VantoEngine::PlayerPrefs::DeleteKey(key);
    GameSession* session = StartSession();
    EXPECT_TRUE(VantoEngine::PlayerPrefs::HasKey(key)) << "loading stores 0 when absent";
    session->NextAutosaveOption(); // no options: nothing
    EXPECT_EQ(nullptr, session->GetAutosaveOption());
    for (int i = 0; i < 3; ++i)
    {
        auto* option = static_cast<Game::AutosaveOption*>(scriptrt::ObjectNew(Game::AutosaveOption::StaticClass()));
        option->intervalMonths = 3 * (i + 1);
        session->autosaveOptions->Add(option);
    }
    VantoEngine::PlayerPrefs::SetInt(key, 9);
    session->NextAutosaveOption(); // nothing selected yet: the first, not stored
    EXPECT_EQ(0, session->GetAutosaveOptionIndex());
    EXPECT_EQ(9, VantoEngine::PlayerPrefs::GetInt(key));
    struct Case
    {
        int32_t from;
        int32_t step;
        int32_t to;
    };
    const Case cases[] = {{2, 1, 0}, {0, -1, 2}, {1, 1, 2}, {1, -1, 0}, {5, -1, 2}, {5, 1, 0}, {-4, -1, 2}};
    for (const Case& c : cases)
    {
        session->SetAutosaveOptionIndex(c.from);
        c.step > 0 ? session->NextAutosaveOption() : session->PreviousAutosaveOption();
        EXPECT_EQ(c.to, session->GetAutosaveOptionIndex()) << c.from << " " << c.step;
        EXPECT_EQ((*session->autosaveOptions)[c.to], session->GetAutosaveOption());
        EXPECT_EQ(c.to, VantoEngine::PlayerPrefs::GetInt(key));
    }
    VantoEngine::PlayerPrefs::SetInt(key, 1);
    session->LoadAutosaveOption();
    EXPECT_EQ(6, session->GetAutosaveOption()->intervalMonths);
    VantoEngine::PlayerPrefs::DeleteKey(key);
}

TEST_F(GameSessionTest, FirstTimeFlagIsTrueOnceThenFollowsTheStoredValue)
{
    scriptrt::String* key = StringNew("sessiontests.firstTime");
    VantoEngine::PlayerPrefs::DeleteKey(key);
    EXPECT_TRUE(GameSession::IsFirstTimeFlag(key));
    EXPECT_EQ(0, VantoEngine::PlayerPrefs::GetInt(key, 7));
    EXPECT_FALSE(GameSession::IsFirstTimeFlag(key));
    GameSession::SetPreferenceFlag(key);
    EXPECT_TRUE(GameSession::IsFirstTimeFlag(key));
    GameSession::ClearPreferenceFlag(key);
    EXPECT_FALSE(GameSession::IsFirstTimeFlag(key));
    VantoEngine::PlayerPrefs::DeleteKey(key);
}

TEST_F(GameSessionTest, StartOfPlayNeedsThePlayersNation)
{
    GameSession* session = StartSession();
    {
        LogCapture capture;
        session->StartPlay(false);
        EXPECT_EQ(std::vector<std::string>{"GameSession \"Session\": the start of play needs the player's nation; "
                                           "not started"},
                  SessionTestLogLines(capture));
    }
    EXPECT_NE(GameSession::kStatePlaying, session->GetGameState());
    EXPECT_FALSE(session->GetClock()->IsRunning());

    session->SetPlayerNation(MakeNation("Player"));
    session->StartPlay(false);
    EXPECT_EQ(GameSession::kStatePlaying, session->GetGameState());
    EXPECT_TRUE(session->GetClock()->IsRunning());
    for (int i = 0; i < 11; ++i)
        Frame();
    EXPECT_GE(session->GetClock()->GetDay(), 1);
}

// A session whose first scenario lists the generated world's two definitions, then a third with the
// first one's key; the scenario's player key names the second.
GameSession* SessionTestNewGameSession(GameSession* session)
{
    Game::WorldDescription world;
    EXPECT_TRUE(Game::WorldGenerator::Generate(7, 2, 3, world));
    scriptrt::List<Game::NationDefinition*>* definitions = Game::GeneratedNationDefinitions(world);
    ScenarioDefinition* prefab = (*session->scenarioPrefabs)[0]->GetComponent<ScenarioDefinition>();
    for (int32_t i = 0; i < definitions->Count(); ++i)
        prefab->nationDefinitions->Add((*definitions)[i]);
    Game::NationDefinition* twin = Game::NationDefinition::New();
    twin->key = StringNew("n0");
    twin->nameKey = StringNew("n0");
    prefab->nationDefinitions->Add(twin);
    (*definitions)[1]->hasOwnStartValues = true;
    (*definitions)[1]->startSlot1Value = 2000000000;
    (*definitions)[1]->startModule13Value = 7;
    prefab->defaultSlot1Value = 77;
    prefab->playerNationKeys->Add(StringNew("n1"));
    return session;
}

TEST_F(GameSessionTest, ANewGameMakesANationPerDefinitionInListOrderWithThePlayersFromTheKeyList)
{
    m_ClockGroupIds = {0, Game::Nation::TimeGroupId};
    MakeSceneFlow();
    GameSession* session = SessionTestNewGameSession(MakeSession());
    session->nationPrefab = Instance<Game::Nation>(MakePrefab(Game::Nation::StaticClass(), "Nation Prefab"));
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    ScenarioDefinition* scenario = session->GetCurrentScenario();
    Game::TimeGroup* daily = session->GetClock()->FindGroup(0);
    const int32_t dailyMembers = daily->GetMemberCount();
    {
        LogCapture quiet;
        session->PrepareForScene(1, nullptr, nullptr);
    }
    EXPECT_EQ(dailyMembers + 1, daily->GetMemberCount()) << "the registry ticks with group 0";
    const Game::GameList<Game::Nation*>& nations = registry->GetNations();
    ASSERT_EQ(3u, nations.size()) << "a key listed twice still makes two nations";
    for (size_t i = 0; i < nations.size(); ++i)
    {
        EXPECT_EQ(static_cast<int32_t>(i), nations[i]->GetIndex());
        EXPECT_EQ((*scenario->nationDefinitions)[static_cast<int32_t>(i)], nations[i]->GetDefinition());
    }
    EXPECT_EQ(nations[0], registry->FindNationByName(StringNew("n0"))) << "the first of the key";
    EXPECT_EQ(nations[1], session->GetPlayerNation());
    EXPECT_TRUE(nations[1]->IsPlayer());
    EXPECT_EQ("Nation " + scriptrt::StringToUTF8(nations[0]->GetDefinition()->displayName),
              scriptrt::StringToUTF8(nations[0]->get_name()));
    // Start values through the modules' setters: the scenario's default, or the definition's own, clamped.
    EXPECT_EQ(77, Game::IntValueModule::Of(nations[0]->GetStateSet()->GetTreasury())->GetValue());
    EXPECT_EQ(Game::IntValueModule::kMaximumValue,
              Game::IntValueModule::Of(nations[1]->GetStateSet()->GetTreasury())->GetValue());
    EXPECT_EQ(7, Game::IntValueModule::Of(nations[1]->GetKind13Module())->GetValue());
    // The definition's two rates: the kind-10 module's value and stored rate, and the policy level
    // within its bounds.
    const Game::NationDefinition* first = nations[0]->GetDefinition();
    const Game::NationRateModule* nationRate = Game::NationRateModule::Of(nations[0]->GetStateSet()->GetKind10Module());
    ASSERT_NE(nullptr, nationRate);
    EXPECT_EQ(first->slot7Rate, nationRate->rate2);
    const Game::PolicyRateModule* policy = Game::PolicyRateModule::Of(nations[0]->GetStateSet()->GetPolicyRate());
    ASSERT_NE(nullptr, policy);
    EXPECT_EQ(std::clamp(first->slot8Rate, policy->GetMinimum(), policy->GetMaximum()), policy->GetLevel());
    EXPECT_EQ(3, session->GetClock()->FindGroup(Game::Nation::TimeGroupId)->GetMemberCount());
    EXPECT_TRUE(registry->IsRankingDirty()) << "the first ranking is due";

    // A second new game without player keys: the first definition's nation is the player's, and the
    // first game's nations are gone instead of staying beside the new ones.
    Game::Nation* old = nations[0];
    scenario->playerNationKeys = scriptrt::List<scriptrt::String*>::New();
    {
        LogCapture quiet;
        session->PrepareForScene(1, nullptr, nullptr);
    }
    ASSERT_EQ(3u, registry->GetNations().size());
    EXPECT_FALSE(Game::Nation::IsAlive(old));
    EXPECT_EQ(0, registry->GetNations()[0]->GetIndex());
    EXPECT_EQ(registry->GetNations()[0], session->GetPlayerNation()) << "the first nation of the key n0";
    EXPECT_FALSE(registry->GetNations()[2]->IsPlayer());
    EXPECT_EQ(3, session->GetClock()->FindGroup(Game::Nation::TimeGroupId)->GetMemberCount());
    EXPECT_EQ(dailyMembers + 1, daily->GetMemberCount());
    EXPECT_EQ(3u, registry->GetRankedNations().size());

    // A change of scenario during the game: the new scenario's nations (beta lists none) replace them.
    Game::Nation* played = registry->GetNations()[0];
    session->SelectScenarioByKey(StringNew("beta"));
    {
        LogCapture quiet;
        session->ApplyScenarioChange(false);
    }
    EXPECT_FALSE(Game::Nation::IsAlive(played));
    EXPECT_TRUE(registry->GetNations().empty());
    EXPECT_TRUE(registry->GetRankedNations().empty());
    EXPECT_EQ(nullptr, registry->FindDefinition(StringNew("n0")));
}

// The player's nation runs the scenario's end check each day: the game ends on the end day, once.
TEST_F(GameSessionTest, ANewGameBuildsTheRelationsAndTheScenariosBlocsAndALostNationLeavesItsBloc)
{
    m_ClockGroupIds = {0, Game::Nation::TimeGroupId, Game::NationRelations::kTimeGroup};
    MakeSceneFlow();
    GameSession* session = SessionTestNewGameSession(MakeSession());
    session->nationPrefab = Instance<Game::Nation>(MakePrefab(Game::Nation::StaticClass(), "Nation Prefab"));
    auto* relationsPrefab =
        Instance<Game::NationRelations>(MakePrefab(Game::NationRelations::StaticClass(), "Relations Prefab"));
    relationsPrefab->sameBlocLeaderAmount = 20.0f;
    session->relationsPrefab = relationsPrefab->get_gameObject();
    ScenarioDefinition* first = (*session->scenarioPrefabs)[0]->GetComponent<ScenarioDefinition>();
    first->blocManagerPrefab =
        Instance<Game::BlocManager>(MakePrefab(Game::BlocManager::StaticClass(), "Bloc Prefab"))->get_gameObject();
    first->blocSetups->Add(Game::ScenarioBlocSetup::New("pact", "Pact", "n1", {"n0", "n1"}));
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    Game::NationRelations* relations = session->GetRelations();
    Game::BlocManager* blocs = session->GetBlocManager();
    ASSERT_NE(nullptr, relations);
    ASSERT_NE(nullptr, blocs);
    EXPECT_NE(relationsPrefab, relations);
    Frame(); // the copies' Start
    EXPECT_TRUE(session->GetClock()->FindGroup(Game::NationRelations::kTimeGroup)->Contains(relations));
    EXPECT_TRUE(session->GetClock()->FindGroup(Game::BlocManager::kTimeGroup)->Contains(blocs));
    {
        LogCapture quiet;
        session->PrepareForScene(1, nullptr, nullptr);
    }
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    ASSERT_EQ(3u, registry->GetNations().size());
    EXPECT_EQ(3, relations->GetPairs().Count());
    ASSERT_EQ(1u, blocs->GetBlocs().size());
    Game::Bloc* pact = blocs->GetBlocs()[0];
    Game::Nation* n0 = registry->GetNationByIndex(0);
    Game::Nation* n1 = registry->GetNationByIndex(1);
    EXPECT_EQ(n1, pact->GetLeader());
    EXPECT_FLOAT_EQ(70.0f, relations->GetRelation(n0, n1));
    // The relations and the blocs join the state hash.
    Game::StateHash before;
    session->AddToStateHash(before);
    relations->AddAccumulated(n0, n1, 1.0f);
    Game::StateHash after;
    session->AddToStateHash(after);
    EXPECT_NE(before.Value(), after.Value());

    // A nation that leaves play leaves its bloc; the bloc of one member is dissolved.
    {
        LogCapture quiet;
        registry->RemoveNation(n0);
    }
    EXPECT_TRUE(blocs->GetBlocs().empty());
    EXPECT_EQ(nullptr, n1->GetBloc());
    EXPECT_FLOAT_EQ(0.0f, relations->FindPairRecord(0, 1)->GetFactor(Game::RelationFactor::SameBloc));
}

// The session's item registry is filled with the scenario's item trees before the nations copy them.
TEST_F(GameSessionTest, ANewGameNumbersTheScenariosItemsAndEveryNationCopiesThem)
{
    m_ClockGroupIds = {0, Game::Nation::TimeGroupId};
    MakeSceneFlow();
    GameSession* session = SessionTestNewGameSession(MakeSession());
    session->nationPrefab = Instance<Game::Nation>(MakePrefab(Game::Nation::StaticClass(), "Nation Prefab"));
    session->itemRegistryPrefab =
        Instance<Game::ItemRegistry>(MakePrefab(Game::ItemRegistry::StaticClass(), "Items Prefab"))->get_gameObject();
    ScenarioDefinition* first = (*session->scenarioPrefabs)[0]->GetComponent<ScenarioDefinition>();
    first->itemData = Game::ScenarioItemData::New();
    first->itemData->slotCount = 4;
    for (const char* key : {"roads", "ports"})
    {
        Game::ItemCategory* category = Game::ItemCategory::New();
        Game::ItemNode* node = Game::ItemNode::New();
        node->key = StringNew(key);
        category->rootNodes->Add(node);
        first->itemData->categories->Add(category);
    }
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    Game::ItemRegistry* items = session->GetItemRegistry();
    ASSERT_NE(nullptr, items);
    ASSERT_NE(nullptr, session->GetCurrentScenario()->itemData);
    EXPECT_EQ(4, items->GetBaseSlotCount());
    ASSERT_NE(nullptr, items->FindTemplateById(2500));
    EXPECT_EQ("ports", scriptrt::StringToUTF8(items->FindTemplateById(2500)->GetName()));
    {
        LogCapture quiet;
        session->PrepareForScene(1, nullptr, nullptr);
    }
    Game::Nation* n0 = session->GetWorldRegistry()->GetNationByIndex(0);
    Game::NationItemModule* module = Game::NationItemModule::Of(n0->GetItemModule());
    ASSERT_NE(nullptr, module);
    EXPECT_EQ(2u, module->entries.size());
    EXPECT_EQ(4, module->GetTotalSlots());
}

// The player's completed items are checked against the item achievements on the day they complete; the
// item-set list only when one of the completed items is unique.
TEST_F(GameSessionTest, ThePlayersCompletedItemsAreCheckedAgainstTheItemAchievements)
{
    m_ClockGroupIds = {0, Game::Nation::TimeGroupId};
    NovaBehaviour& native = Make(Game::AchievementManager::StaticClass(), false, "Achievements");
    native.GetGameObject().Activate();
    auto* achievements = Instance<Game::AchievementManager>(native);
    ASSERT_EQ(achievements, Game::AchievementManager::GetInstance());
    Game::CompletedItemsAchievement* oneCounted = Game::CompletedItemsAchievement::New();
    Game::CompletedItemsAchievement* twoCounted = Game::CompletedItemsAchievement::New();
    twoCounted->threshold = 2;
    Game::ItemSetAchievement* roadsSet = Game::ItemSetAchievement::New();
    roadsSet->itemNames->Add(StringNew("roads"));
    Game::ItemSetAchievement* farmsSet = Game::ItemSetAchievement::New();
    farmsSet->itemNames->Add(StringNew("farms"));
    achievements->itemAchievements->Add(oneCounted);
    achievements->itemAchievements->Add(twoCounted);
    achievements->uniqueItemAchievements->Add(roadsSet);
    achievements->uniqueItemAchievements->Add(farmsSet);

    MakeSceneFlow();
    GameSession* session = SessionTestNewGameSession(MakeSession());
    session->nationPrefab = Instance<Game::Nation>(MakePrefab(Game::Nation::StaticClass(), "Nation Prefab"));
    session->itemRegistryPrefab =
        Instance<Game::ItemRegistry>(MakePrefab(Game::ItemRegistry::StaticClass(), "Items Prefab"))->get_gameObject();
    ScenarioDefinition* first = (*session->scenarioPrefabs)[0]->GetComponent<ScenarioDefinition>();
    first->itemData = Game::ScenarioItemData::New();
    first->itemData->slotCount = 4;
    Game::ItemCategory* category = Game::ItemCategory::New();
    for (const char* key : {"roads", "ports", "farms"})
    {
        Game::ItemNode* node = Game::ItemNode::New();
        node->key = StringNew(key);
        node->flag = std::string(key) == "roads"; // only roads counts as a completed item
        node->unique = std::string(key) == "ports";
        category->rootNodes->Add(node);
    }
    first->itemData->categories->Add(category);
    Frame();
    {
        LogCapture quiet;
        session->PrepareForScene(1, nullptr, nullptr);
        session->StartPlay(false);
    }
    Game::Nation* player = session->GetPlayerNation();
    ASSERT_NE(nullptr, player);
    Game::NationItemModule* items = Game::NationItemModule::Of(player->GetItemModule());
    ASSERT_NE(nullptr, items);
    player->GetDefinition()->startingItemKeys->Add(StringNew("farms"));
    const auto complete = [&](const char* key)
    {
        Game::NationItemEntry* entry = items->FindState(StringNew(key));
        ASSERT_NE(nullptr, entry);
        ASSERT_TRUE(items->StartEntry(entry));
        LogCapture quiet;
        session->GetClock()->AdvanceDay();
        ASSERT_TRUE(items->IsCompleted(entry->GetName())) << key;
    };

    complete("roads");
    ASSERT_EQ(1u, achievements->GetReported().size());
    EXPECT_EQ(oneCounted, achievements->GetReported()[0]);
    complete("farms");
    EXPECT_EQ(1u, achievements->GetReported().size()) << "the item-set list waits for a unique item";

    complete("ports");
    ASSERT_EQ(2u, achievements->GetReported().size()) << "only roads counts; farms is a starting item";
    EXPECT_EQ(roadsSet, achievements->GetReported()[1]);
    EXPECT_FALSE(twoCounted->unlocked);
    EXPECT_FALSE(farmsSet->unlocked);
}

TEST_F(GameSessionTest, ThePlayersDayEndsTheGameOnTheScenariosEndDay)
{
    m_ClockGroupIds = {0, Game::Nation::TimeGroupId};
    MakeSceneFlow();
    GameSession* session = SessionTestNewGameSession(MakeSession());
    session->nationPrefab = Instance<Game::Nation>(MakePrefab(Game::Nation::StaticClass(), "Nation Prefab"));
    Frame();
    ScenarioDefinition* scenario = session->GetCurrentScenario();
    const Game::CalendarDate start = scenario->GetStartDate();
    scenario->ending->endYear = start.year;
    scenario->ending->endMonth = start.month;
    scenario->ending->endDayOfMonth = start.dayOfMonth + 3;
    {
        LogCapture quiet;
        session->PrepareForScene(1, nullptr, nullptr);
        session->StartPlay(false);
    }
    Game::GameClock* clock = session->GetClock();
    LogCapture capture;
    while (clock->GetDay() < 2)
        clock->AdvanceDay();
    EXPECT_FALSE(scenario->ending->HasEnded());
    clock->AdvanceDay();
    EXPECT_TRUE(scenario->ending->HasEnded()) << "day " << clock->GetDay();
    EXPECT_TRUE(session->GetPlayerNation()->IsGameOver());
    clock->AdvanceDay();
    int32_t endLines = 0;
    for (const std::string& line : SessionTestLogLines(capture))
        endLines += line.rfind("ScenarioEnding: the game ends on day", 0) == 0 ? 1 : 0;
    EXPECT_EQ(1, endLines);
}

TEST_F(GameSessionTest, StateHashFollowsTheDayTheSeedAndThePlayer)
{
    GameSession* session = StartSession();
    auto hashOf = [session]
    {
        Game::StateHash hash;
        session->AddToStateHash(hash);
        return hash.Value();
    };
    const uint64_t start = hashOf();
    EXPECT_EQ(start, hashOf()) << "the walk changes nothing";
    session->GetClock()->AdvanceDay();
    const uint64_t nextDay = hashOf();
    EXPECT_NE(start, nextDay);
    gametestsupport::SeedEngineRandom(6);
    const uint64_t otherSeed = hashOf();
    EXPECT_NE(nextDay, otherSeed);
    gametestsupport::SeedEngineRandom(gametestsupport::kGameTestSeed);
    EXPECT_EQ(nextDay, hashOf());
    session->SetPlayerNation(MakeNation("Player"));
    EXPECT_NE(nextDay, hashOf());
}

TEST_F(GameSessionTest, ClockDatesComeFromTheCurrentScenario)
{
    GameSession* session = StartSession();
    ScenarioDefinition* scenario = session->GetCurrentScenario();
    scenario->startYear = 2001;
    scenario->startMonth = 1;
    scenario->startDay = 31;
    Game::GameClock* clock = session->GetClock();
    clock->ResetToScenarioStart();
    EXPECT_EQ(0, clock->GetDay());
    EXPECT_EQ("31.01.2001", scriptrt::StringToUTF8(clock->GetDateText()));
    EXPECT_EQ("28.02.2001", scriptrt::StringToUTF8(clock->FormatDateAfterMonths(1)));
    EXPECT_EQ("01.02.2001", scriptrt::StringToUTF8(clock->FormatDate(1)));
    scenario->startYear = 2004;
    EXPECT_EQ("29.02.2004", scriptrt::StringToUTF8(clock->FormatDateAfterMonths(1)));
}

TEST_F(GameSessionTest, SceneFlowStartsTheSessionByTheLoadedScenesName)
{
    Game::SceneFlow* flow = MakeSceneFlow();
    EXPECT_TRUE(flow->IsSubscribed());
    GameSession* session = MakeSession({{"alpha"}, {"beta"}});
    flow->pendingScenario = StringNew("beta");
    // The game scene loads before the session's start-up: the session is told once it has started.
    flow->gameScene = VantoEngine::SceneManagement::SceneManager::GetActiveScene().get_name();
    flow->OnSceneLoaded(VantoEngine::SceneManagement::SceneManager::GetActiveScene(),
                        VantoEngine::SceneManagement::LoadSceneMode::Single);
    EXPECT_EQ(nullptr, flow->pendingScenario) << "used once";
    Frame();
    EXPECT_EQ(GameSession::kStatePreparing, session->GetGameState());
    EXPECT_EQ(1, session->GetCurrentScenarioIndex());

    flow->gameScene = StringNew("Game");
    flow->menuScene = VantoEngine::SceneManagement::SceneManager::GetActiveScene().get_name();
    flow->OnSceneLoaded(VantoEngine::SceneManagement::SceneManager::GetActiveScene(),
                        VantoEngine::SceneManagement::LoadSceneMode::Single);
    EXPECT_EQ(GameSession::kStateMenu, session->GetGameState());
}

// The notification settings hear whether the current scenario restricts notifications, at the start
// and with every scenario change.
TEST_F(GameSessionTest, TheNotificationSettingsFollowTheCurrentScenariosRestriction)
{
    NovaBehaviour& prefab = MakePrefab(Game::NotificationManager::StaticClass(), "Notifications");
    AddPrefabBehaviour(prefab.GetGameObject(), Game::NotificationSettingsTable::StaticClass());
    m_Notifications = Instance<Game::NotificationManager>(prefab);
    MakeSceneFlow();
    GameSession* session = MakeSession();
    (*session->scenarioPrefabs)[0]->GetComponent<ScenarioDefinition>()->restrictsNotifications = true;
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    auto* settings = session->GetNotifications()->GetComponent<Game::NotificationSettingsTable>();
    ASSERT_NE(nullptr, settings);
    EXPECT_TRUE(settings->ScenarioRestrictsNotifications());
    session->SelectScenarioByKey(StringNew("beta"));
    session->ApplyScenarioChange(false);
    EXPECT_FALSE(settings->ScenarioRestrictsNotifications());
    session->SelectScenarioByKey(StringNew("alpha"));
    session->ApplyScenarioChange(false);
    EXPECT_TRUE(settings->ScenarioRestrictsNotifications());
}

// A language change goes through the transition scene, which loads the texts of the chosen language
// (and moves on to the menu, a scene this test does not have).
TEST_F(GameSessionTest, TheTransitionSceneOfALanguageChangeLoadsTheChosenLanguage)
{
    Game::TextTable* table = MakeTable({MakeEntry("English", {Source("Main", "hello\tHello\n")}),
                                        MakeEntry("German", {Source("Main", "hello\tHallo\n")})});
    Game::SceneFlow* flow = MakeSceneFlow();
    GameSession* session = MakeSession();
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    table->SetLanguage(1);
    EXPECT_EQ("Hello", gametestsupport::Utf8(table->Get(StringNew("hello"))))
        << "a choice takes effect with the next load";

    VantoEngine::SceneManagement::Scene active = VantoEngine::SceneManagement::SceneManager::GetActiveScene();
    flow->transitionScene = active.get_name();
    flow->menuScene = StringNew("Menu");
    LogCapture quiet;
    flow->ReloadForLanguage();
    flow->OnSceneLoaded(active, VantoEngine::SceneManagement::LoadSceneMode::Single);
    EXPECT_EQ(1, table->GetLoadedLanguage());
    EXPECT_EQ("Hallo", gametestsupport::Utf8(table->Get(StringNew("hello"))));
}

TEST_F(GameSessionTest, ASecondSceneFlowGivesWayToTheFirst)
{
    Game::SceneFlow* first = MakeSceneFlow("First");
    Game::SceneFlow* second = MakeSceneFlow("Second");
    EXPECT_FALSE(VantoEngine::IsAlive(second));
    EXPECT_EQ(first, Game::SceneFlow::GetInstance());
}

TEST_F(GameSessionTest, SceneSingletonFindsThenMakesItsInstance)
{
    EXPECT_FALSE(SessionSingletonProbe::HasInstance());
    auto* placed = Instance<SessionSingletonProbe>(MakeBehaviour(SessionSingletonProbe::StaticClass(), "Placed"));
    EXPECT_FALSE(SessionSingletonProbe::HasInstance()) << "nothing searched yet";
    EXPECT_EQ(placed, SessionSingletonProbe::GetInstance());
    EXPECT_TRUE(SessionSingletonProbe::HasInstance());
    VantoEngine::Object::DestroyImmediate(placed->get_gameObject());
    EXPECT_FALSE(SessionSingletonProbe::HasInstance());
    SessionSingletonProbe* made = SessionSingletonProbe::GetInstance();
    ASSERT_TRUE(VantoEngine::IsAlive(made));
    EXPECT_NE(placed, made);
    EXPECT_EQ("SessionSingletonProbe", scriptrt::StringToUTF8(made->get_gameObject()->get_name()));
    EXPECT_EQ(made, SessionSingletonProbe::GetInstance());
    VantoEngine::Object::DestroyImmediate(made->get_gameObject());
    // Adding the component by its class made the class's script asset, which lives until destroyed.
    dynamic_array<Object*> scripts(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::NovaScript, scripts, false);
    for (Object* script : scripts)
    {
        if (static_cast<NovaScript*>(script)->GetScriptClassName() == "SessionSingletonProbe")
            DestroyAndFreeObject(script);
    }
}
} // namespace gamesessiontests

namespace gamesessiontests
{
// A saved game at a fixed wall-clock time, so that two saves of the same state are the same bytes.
constexpr Game::SaveDateTime kSessionTestSavedAt{2017, 12, 31, 23, 59, 58};

std::vector<uint8_t> SessionTestSave(GameSession& session)
{
    Game::BinaryWriter writer;
    std::string error;
    EXPECT_TRUE(Game::SaveGameFile::Write(session, kSessionTestSavedAt, writer, error)) << error;
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

// Parsed whole first; only then the scenario set up again and the file applied. The refusal's text.
std::string SessionTestLoad(GameSession& session, const std::vector<uint8_t>& bytes)
{
    const Game::SaveParseResult parsed = Game::SaveGameFile::Parse(bytes, session.GetWorldIndex(), nullptr);
    if (parsed.contents == nullptr)
        return parsed.error;
    session.SelectScenarioByKey(parsed.contents->header->scenarioId);
    session.ApplyScenarioChange(true);
    session.PrepareLoadedGame();
    Game::SaveGameFile::Apply(session, *parsed.contents);
    if (Game::Nation* player = session.GetWorldRegistry()->GetNationByIndex(parsed.contents->world->playerNationIndex))
        session.SetPlayerNation(player);
    return "";
}

std::string SessionTestProvinceKeys(Game::Nation* nation)
{
    std::string keys;
    for (const Game::Province* province : nation->GetProvinces())
        keys += " " + scriptrt::StringToUTF8(province->GetInfoKey());
    return keys;
}

// Where three counts of a save lie: the registry's nations, the blocs and the relation records.
struct SessionTestCountOffsets
{
    size_t nations = 0;
    size_t blocs = 0;
    size_t relations = 0;
};

SessionTestCountOffsets SessionTestOffsetsOf(const std::vector<uint8_t>& bytes, const Game::WorldIndex* index,
                                             int32_t relationRecords)
{
    SessionTestCountOffsets offsets;
    Game::BinaryReader reader(bytes);
    Game::SaveGameFile::ReadHeader(reader, nullptr);
    Game::GameClock::ReadSaveRecord(reader);
    reader.ReadInt32();
    reader.ReadText();
    offsets.nations = bytes.size() - reader.Remaining();
    Game::BinaryReader world(bytes);
    Game::SaveGameFile::ReadHeader(world, nullptr);
    Game::GameClock::ReadSaveRecord(world);
    Game::WorldRegistry::ReadSave(world, index);
    offsets.blocs = bytes.size() - world.Remaining();
    offsets.relations =
        bytes.size() - 8 - static_cast<size_t>(relationRecords) * Game::NationRelations::kSavedPairBytes;
    return offsets;
}

// Asks for a save into its slot when it wakes, while armed: a copy of the relations made by a load.
class SessionTestSavingProbe final : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(SessionTestSavingProbe)
public:
    struct Request
    {
        bool duringLoad = false;
        Game::SaveResult result;
    };
    static inline std::string s_Slot;          // empty: disarmed
    static inline bool s_AsksForALoad = false; // else a save
    static inline std::vector<Request> s_Requests;

    void Awake()
    {
        GameSession* session = GameSession::GetCurrent();
        if (s_Slot.empty() || session == nullptr)
            return;
        Game::SaveGameManager* saves = session->GetSaveGames();
        const bool loading = saves->IsLoading();
        Game::SaveSlot* slot = saves->FindSlot(s_Slot);
        s_Requests.push_back({loading, s_AsksForALoad ? saves->LoadSlot(slot) : saves->SaveToSlot(slot)});
    }
};

SCRIPTRT_CLASS(SessionTestSavingProbe, "Game.dll", "GameTests", "SessionTestSavingProbe", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&SessionTestSavingProbe::Awake>("Awake");
}

class SaveGameSessionTest : public GameSessionTest
{
protected:
    // A new game of a generated world (seed 3: four nations of four provinces) with relations and a
    // bloc, played for `days` days.
    GameSession* PlayNewGame(int32_t days)
    {
        m_ClockGroupIds = {0, Game::Nation::TimeGroupId, Game::NationRelations::kTimeGroup};
        MakeSceneFlow();
        Game::WorldDescription world;
        EXPECT_TRUE(Game::WorldGenerator::Generate(3, 4, 4, world));
        m_Database =
            Instance<Game::DefinitionDatabase>(MakePrefab(Game::DefinitionDatabase::StaticClass(), "Database"));
        Game::FillGeneratedDefinitions(world, *m_Database);
        GameSession* session = MakeSession();
        scriptrt::List<Game::NationDefinition*>* definitions = Game::GeneratedNationDefinitions(world);
        ScenarioDefinition* scenario = (*session->scenarioPrefabs)[0]->GetComponent<ScenarioDefinition>();
        for (int32_t i = 0; i < definitions->Count(); ++i)
            scenario->nationDefinitions->Add((*definitions)[i]);
        scenario->playerNationKeys->Add((*definitions)[1]->key);
        session->nationPrefab = Instance<Game::Nation>(MakePrefab(Game::Nation::StaticClass(), "Nation Prefab"));
        NovaBehaviour& relations = MakePrefab(Game::NationRelations::StaticClass(), "Relations Prefab");
        session->relationsPrefab = Instance<Game::NationRelations>(relations)->get_gameObject();
        // Woken with every copy of the relations, which a load makes while it runs.
        if (m_WithSavingProbe)
            AddPrefabBehaviour(relations.GetGameObject(), SessionTestSavingProbe::StaticClass());
        scenario->blocManagerPrefab =
            Instance<Game::BlocManager>(MakePrefab(Game::BlocManager::StaticClass(), "Bloc Prefab"))->get_gameObject();
        scenario->blocSetups->Add(Game::ScenarioBlocSetup::New("pact", "Pact", "n1", {"n0", "n1"}));
        if (m_WithEvents)
            AddEventManager(*session);
        if (m_WithStages)
            AddStageTable(*session);
        if (m_WithRatioEvent)
            AddRatioEventCycle(*session);
        if (m_WithRebellions)
            AddRebellions(*scenario);
        if (m_WithNationObjects)
            AddNationObjects(*scenario);
        if (m_SeparatismLevels >= 0)
        {
            auto* separatism = Instance<Game::SeparatismManager>(
                MakePrefab(Game::SeparatismManager::StaticClass(), "Separatism Prefab"));
            for (int32_t i = 0; i < m_SeparatismLevels; ++i)
            {
                Game::SeparatismLevel* level = Game::SeparatismLevel::New();
                level->id = StringNew(("level" + std::to_string(i)).c_str());
                level->daysToNextLevel = 10 + i;
                separatism->levels->Add(level);
            }
            scenario->separatismManagerPrefab = separatism->get_gameObject();
        }
        if (m_WithScoring)
            scenario->blocScoringPrefab =
                Instance<Game::BlocScoring>(MakePrefab(Game::BlocScoring::StaticClass(), "Scoring Prefab"))
                    ->get_gameObject();
        if (m_WithGoals)
            scenario->goalManagerPrefab =
                Instance<Game::GoalManager>(MakePrefab(Game::GoalManager::StaticClass(), "Goal Prefab"))
                    ->get_gameObject();
        Frame();
        EXPECT_TRUE(session->IsStartUpComplete());
        // The map: a view per province at its grid place, with its neighbours.
        std::vector<Game::ProvinceView*> views;
        for (size_t i = 0; i < world.provinces.size(); ++i)
        {
            const int32_t province = static_cast<int32_t>(i);
            NovaBehaviour& native = Make(Game::ProvinceView::StaticClass(), false, "View");
            auto* view = Instance<Game::ProvinceView>(native);
            view->key = StringNew(Game::GeneratedProvinceKey(province).c_str());
            view->boundsCentre = Game::GeneratedProvinceCentre(world, province);
            view->label = Instance<Game::ProvinceLabel>(MakeBehaviour(Game::ProvinceLabel::StaticClass(), "Label"));
            native.GetGameObject().Activate();
            views.push_back(view);
        }
        for (size_t i = 0; i < world.provinces.size(); ++i)
        {
            for (int32_t neighbour : world.provinces[i].neighbours)
                views[i]->AddNeighbour(views[static_cast<size_t>(neighbour)]);
        }
        Frame();
        {
            LogCapture quiet;
            session->PrepareForScene(1, nullptr, nullptr);
        }
        for (Game::Nation* nation : session->GetWorldRegistry()->GetNations())
            EXPECT_FALSE(nation->GetProvinces().empty()) << "every nation starts with its provinces";
        m_Driver.emplace(*session->GetClock());
        PlayDays(days);
        return session;
    }

    void PlayDays(int32_t days)
    {
        LogCapture quiet;
        for (int32_t day = 0; day < days; ++day)
            m_Driver->AdvanceDay();
    }

    // The whole state: a refused load must leave every bit of it as it was.
    static uint64_t HashOf(const GameSession& session) { return Game::DayDriver::ComputeStateHash(session); }

    // The whole state but the fields a saved game leaves out, which the owners skip in this walk: the
    // session's mode and the engine's generator, the registry's ranking flags (a load ranks afresh,
    // unannounced), and the relations' batch cursors and bloc-contact flag (built afresh over the
    // loaded nations).
    static uint64_t SavedStateHashOf(const GameSession& session)
    {
        Game::StateHash hash = Game::StateHash::OfSavedState();
        session.AddToStateHash(hash);
        return hash.Value();
    }

    // Scenario events: every other day an event for a computer nation, resolved at once, whose stage
    // adds 1 to the nation's debt for 25 days; one for the player waits in its popup; a start is pending.
    // Stages from component totals 0, 20 and 40, titled "stage.0" .. "stage.2"; the partner notice's
    // key (its own text without a table) shows the nation and both stages.
    void AddStageTable(GameSession& session)
    {
        auto* table = Instance<Game::NationStageTable>(MakePrefab(Game::NationStageTable::StaticClass(), "Stages"));
        for (int32_t i = 0; i < 3; ++i)
        {
            Game::NationStage* stage = Game::NationStage::New(Game::NationStage::kAdvanceFirstEvent);
            stage->threshold = 20.0f * static_cast<float>(i);
            stage->titleKey = StringNew(("stage." + std::to_string(i)).c_str());
            table->stages->Add(stage);
        }
        table->tierNoticeKey = StringNew("{0}: {1} -> {2}");
        session.stageTablePrefab = table->get_gameObject();
    }

    // A world cycle manager whose ratio event (one stage, no actions) starts above a debt / economy
    // ratio of 1, announced with "is deep in debt".
    void AddRatioEventCycle(GameSession& session)
    {
        auto* cycle = Instance<Game::WorldCycleManager>(MakePrefab(Game::WorldCycleManager::StaticClass(), "Cycle"));
        auto* eventTemplate =
            static_cast<Game::NationEventTemplate*>(scriptrt::ObjectNew(Game::NationEventTemplate::StaticClass()));
        eventTemplate->titleKey = StringNew("ratio.title");
        eventTemplate->stageTitleKey = StringNew("ratio.stage");
        eventTemplate->actions = scriptrt::List<Game::NationActionDefinition*>::New();
        cycle->eventTemplate = eventTemplate;
        cycle->ratioThreshold = 1.0f;
        cycle->ratioNoticeKey = StringNew("is deep in debt");
        session.worldCyclePrefab = cycle->get_gameObject();
    }

    // A war manager and a rebellion manager that tests every nation each day: a province rises when its
    // unhappiness is at least 0.5 (always, with the factor 1); its rebels get a force of the owner's
    // size in the database's first unit kind.
    // A nation-object manager whose current entry gives "coin" and "seal", and whose rebel entry
    // gives "torch".
    void AddNationObjects(ScenarioDefinition& scenario)
    {
        auto* objects = Instance<Game::NationObjectManager>(
            MakePrefab(Game::NationObjectManager::StaticClass(), "Nation Object Manager Prefab"));
        objects->prefab =
            Instance<Game::NationObject>(MakePrefab(Game::NationObject::StaticClass(), "Nation Object Prefab"));
        Game::NationObjectEntry* entry = Game::NationObjectEntry::New();
        entry->firstKeys->Add(StringNew("coin"));
        entry->secondKeys->Add(StringNew("seal"));
        objects->entries = scriptrt::List<Game::NationObjectEntry*>::New();
        objects->entries->Add(entry);
        objects->rebelEntry = Game::NationObjectEntry::New();
        objects->rebelEntry->firstKeys->Add(StringNew("torch"));
        scenario.nationObjectManagerPrefab = objects->get_gameObject();
    }

    void AddRebellions(ScenarioDefinition& scenario)
    {
        scenario.warManagerPrefab =
            Instance<Game::WarManager>(MakePrefab(Game::WarManager::StaticClass(), "War Prefab"))->get_gameObject();
        auto* rebellions =
            Instance<Game::RebellionManager>(MakePrefab(Game::RebellionManager::StaticClass(), "Rebellion Prefab"));
        rebellions->checkIntervalDays = 1;
        rebellions->unhappinessThreshold = 0.5f;
        rebellions->unhappinessFactor = 1.0f;
        rebellions->graceDays = 30;
        rebellions->rebelsCurve = VantoEngine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
        rebellions->rebelUnitKeys->Add((*m_Database->unitTypes)[0]->key);
        rebellions->rebelUnitWeights->Add(1);
        for (auto [field, key] : {std::pair{&Game::RebellionManager::crushedTemplate, "crushed"},
                                  std::pair{&Game::RebellionManager::rebelsWonTemplate, "won"},
                                  std::pair{&Game::RebellionManager::rebelsWonElsewhereTemplate, "won.elsewhere"}})
        {
            Game::RebellionEventTemplate* eventTemplate = Game::RebellionEventTemplate::New();
            eventTemplate->titleKey = StringNew(key);
            eventTemplate->optionKey = StringNew("ok");
            rebellions->*field = eventTemplate;
        }
        scenario.rebellionManagerPrefab = rebellions->get_gameObject();
    }

    void AddEventManager(GameSession& session)
    {
        auto* driver =
            Instance<Game::ScenarioEventDriver>(MakePrefab(Game::ScenarioEventDriver::StaticClass(), "Driver"));
        auto* events =
            Instance<Game::ScenarioEventManager>(MakePrefab(Game::ScenarioEventManager::StaticClass(), "Events"));
        events->scenarioDriver = driver;
        events->poolChance = 100;
        events->poolPeriod = 2;
        events->poolCChance = 0;
        for (int32_t i = 0; i < 3; ++i)
        {
            Game::ScenarioEventDefinition* definition = Game::ScenarioEventDefinition::New();
            definition->eventKey = StringNew(("event" + std::to_string(i)).c_str());
            definition->targetMode =
                i == 2 ? Game::ScenarioEventDefinition::kTargetPlayer : Game::ScenarioEventDefinition::kTargetComputer;
            definition->resolveForComputer = true;
            definition->repeatInterval = 3;
            definition->intervalDays = 4;
            definition->oneShot = i == 2;
            Game::EventStage* stage = Game::EventStage::New();
            stage->stageValue1 = 1;
            stage->stageValue2 = 25;
            Game::NationActionDefinition* action = Game::NationActionDefinition::New();
            action->kind = 7;
            action->operation = Game::kModifierAdd;
            action->amount = 1.0f;
            action->tracking = Game::NationActionDefinition::kTrackingReversed;
            action->key = StringNew("Value");
            stage->actions->Add(action);
            definition->AddStage(stage);
            events->ownEvents->Add(definition);
        }
        session.eventManagerPrefab = events->get_gameObject();
    }

    bool m_WithEvents = false;
    bool m_WithStages = false;
    bool m_WithRatioEvent = false;
    bool m_WithRebellions = false;
    bool m_WithGoals = false;
    bool m_WithNationObjects = false;
    int32_t m_SeparatismLevels = -1; // at 0 or more: a separatism manager with that many levels
    bool m_WithScoring = false;
    bool m_WithSavingProbe = false;
    std::optional<Game::DayDriver> m_Driver;
};

TEST_F(SaveGameSessionTest, SaveLoadSaveIsByteIdenticalWithEventsRunningPendingAndCountingDown)
{
    m_WithEvents = true;
    GameSession* session = PlayNewGame(30);
    Game::ScenarioEventManager* events = session->GetEventManager();
    ASSERT_NE(nullptr, events);
    events->StartEventByKey(StringNew("event0"), 5, false);
    EXPECT_FALSE(events->GetRunningEvents().empty());
    EXPECT_FALSE(events->GetPendingStarts().empty());
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    Game::StateHash before;
    events->AddToStateHash(before);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    events = session->GetEventManager();
    Game::StateHash after;
    events->AddToStateHash(after);
    EXPECT_EQ(before.Value(), after.Value());
    const std::vector<uint8_t> again = SessionTestSave(*session);
    const auto differs = std::mismatch(saved.begin(), saved.end(), again.begin(), again.end());
    EXPECT_EQ(saved, again) << "first difference at byte " << (differs.first - saved.begin());
    PlayDays(30); // the loaded events run on
}

TEST_F(SaveGameSessionTest, ConstructionsBuildingsAndArmyOrdersLoadBackAndSaveToTheSameBytes)
{
    GameSession* session = PlayNewGame(5);
    Game::DefinitionDatabase* database = session->GetDefinitionDatabase();
    auto* mill = static_cast<Game::BuildingDefinition*>(scriptrt::ObjectNew(Game::BuildingDefinition::StaticClass()));
    mill->key = StringNew("mill");
    mill->buildDays = 10;
    auto* dock = static_cast<Game::BuildingDefinition*>(scriptrt::ObjectNew(Game::BuildingDefinition::StaticClass()));
    dock->key = StringNew("dock");
    database->buildings = scriptrt::List<Game::BuildingDefinition*>::New();
    database->buildings->Add(mill);
    database->buildings->Add(dock);
    // A load copies the scenario's database afresh.
    session->GetCurrentScenario()->GetDefinitionDatabasePrefab()->buildings = database->buildings;
    Game::Nation* n0 = session->GetWorldRegistry()->GetNationByIndex(0);
    ASSERT_NE(nullptr, n0);
    ASSERT_GT(n0->GetProvinces().size(), 1u);
    Game::Province* first = n0->GetProvinces()[0];
    Game::Province* second = n0->GetProvinces()[1];
    auto* constructions = Game::ConstructionModule::Of(n0->GetKind27Module());
    ASSERT_NE(nullptr, constructions->StartConstruction(mill, first));
    constructions->GrantBuilding(second->GetInfo()->key, dock);
    auto* army = Game::ArmyModule::Of(n0->GetKind24Module());
    army->unitBudget = 1;
    army->orderDays = 20;
    auto* budget = Game::BudgetModule::Of(n0->GetStateSet()->GetBudget());
    budget->fixedAmount = 100;
    budget->Recalculate();
    army->Order(3);
    ASSERT_EQ(1u, army->orders.size());
    PlayDays(2);
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    n0 = session->GetWorldRegistry()->GetNationByIndex(0);
    ASSERT_NE(nullptr, n0);
    first = n0->FindProvince(first->GetInfo()->key);
    ASSERT_NE(nullptr, first);
    ASSERT_EQ(1u, first->GetConstructions().size());
    EXPECT_EQ(8, first->GetConstructions()[0]->daysLeft);
    EXPECT_TRUE(n0->FindProvince(second->GetInfo()->key)->HasBuilding(scriptrt::StringNew("dock")));
    army = Game::ArmyModule::Of(n0->GetKind24Module());
    ASSERT_EQ(1u, army->orders.size());
    EXPECT_EQ(18, army->orders[0]->daysLeft);
    const std::vector<uint8_t> again = SessionTestSave(*session);
    const auto differs = std::mismatch(saved.begin(), saved.end(), again.begin(), again.end());
    EXPECT_EQ(saved, again) << "first difference at byte " << (differs.first - saved.begin()) << " of " << saved.size();
}

TEST_F(SaveGameSessionTest, ASavedGameKeepsTheProvincesConstructionsAndBuildings)
{
    GameSession* session = PlayNewGame(5);
    // The catalogue of the scenario's database, which a load makes again from its prefab.
    Game::DefinitionDatabase* database = m_Database;
    database->buildings = Game::DefinitionDatabase::RecordList<Game::BuildingDefinition>::New();
    const auto building = [](const char* buildingKey)
    {
        auto* record =
            static_cast<Game::BuildingDefinition*>(scriptrt::ObjectNew(Game::BuildingDefinition::StaticClass()));
        record->key = StringNew(buildingKey);
        return record;
    };
    Game::BuildingDefinition* mill = building("mill");
    mill->buildDays = 10;
    Game::BuildingDefinition* dock = building("dock");
    database->buildings->Add(mill);
    database->buildings->Add(dock);
    session->GetDefinitionDatabase()->buildings = database->buildings;
    Game::Nation* nation = session->GetWorldRegistry()->GetNationByIndex(0);
    ASSERT_NE(nullptr, nation);
    ASSERT_FALSE(nation->GetProvinces().empty());
    scriptrt::String* key = nation->GetProvinces().front()->GetInfo()->key;
    Game::Province* province = nation->FindProvince(key);
    Game::Construction* running = Game::Construction::New(*mill, province);
    running->daysLeft = 7;
    province->AddConstruction(running);
    province->AddBuilding(dock->key);
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    Game::Nation* loaded = session->GetWorldRegistry()->GetNationByIndex(0);
    ASSERT_NE(nullptr, loaded);
    Game::Province* restored = loaded->FindProvince(key);
    ASSERT_NE(nullptr, restored);
    ASSERT_EQ(1u, restored->GetConstructions().size());
    EXPECT_EQ("mill", scriptrt::StringToUTF8(restored->GetConstructions()[0]->definition->key));
    EXPECT_EQ(7, restored->GetConstructions()[0]->daysLeft);
    EXPECT_EQ(restored, restored->GetConstructions()[0]->province);
    EXPECT_TRUE(restored->HasBuilding(StringNew("dock")));
    EXPECT_EQ(saved, SessionTestSave(*session));

    // In the running game the owner's penalties are recomputed: none are charged yet.
    restored->penaltyTotal = 0.4f;
    restored->civilisationPenalty = 0.1f;
    restored->RecomputePenalties();
    EXPECT_EQ(0.0f, restored->GetPenaltyTotal());
    EXPECT_EQ(0.0f, restored->GetCivilisationPenalty());
}

TEST_F(SaveGameSessionTest, ABlocLeadersRatesComeBackFromASaveAndYieldTheSameIncomeAndFee)
{
    GameSession* session = PlayNewGame(5);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    // The pact's leader is n1, with n0; both drawn wholly to n1's leadership.
    const auto leadershipOf = [&](int32_t index)
    { return Game::BlocLeadership::OfNation(registry->GetNationByIndex(index)); };
    const auto drawToTheLeader = [&]
    {
        Game::BlocManager* blocs = session->GetBlocManager();
        blocs->contributionFactor = 0.5f;
        blocs->leadershipFee = 25;
        for (int32_t index : {0, 1})
            leadershipOf(index)->SetAttraction(leadershipOf(1), 1.0f);
    };
    drawToTheLeader();
    ASSERT_TRUE(leadershipOf(1)->IsActive());
    leadershipOf(1)->strengthRate = 0.5f;
    leadershipOf(1)->extraStrengthRate = 0.25f;
    const auto linesOfTheLeader = [&]
    {
        Game::Nation* leader = registry->GetNationByIndex(1);
        Game::ValueBreakdown income;
        Game::TreasuryModule::Of(leader->GetStateSet()->GetTreasury())->GetIncome(&income);
        Game::ValueBreakdown expenses;
        Game::PrimaryModule::Of(leader->GetPrimaryModule())->ComputeExpenses(&expenses);
        return std::vector<float>{income.lines[1], income.lines[2], expenses.lines[4]};
    };
    const std::vector<float> before = linesOfTheLeader();
    EXPECT_GT(before[0], 0.0f);
    EXPECT_EQ(-25.0f, before[2]);
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    const uint64_t savedHash = SavedStateHashOf(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    EXPECT_EQ(0.5f, leadershipOf(1)->strengthRate);
    EXPECT_EQ(0.25f, leadershipOf(1)->extraStrengthRate);
    EXPECT_EQ(savedHash, SavedStateHashOf(*session));
    // Attractions are scored afresh, not saved.
    drawToTheLeader();
    EXPECT_EQ(before, linesOfTheLeader());
    const std::vector<uint8_t> again = SessionTestSave(*session);
    const auto differs = std::mismatch(saved.begin(), saved.end(), again.begin(), again.end());
    EXPECT_EQ(saved, again) << "first difference at byte " << (differs.first - saved.begin());
}

TEST_F(SaveGameSessionTest, SaveLoadSaveGivesTheSameBytesAndTheSameStateAlsoAfterHandOversAndALostNation)
{
    GameSession* session = PlayNewGame(90);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    const std::vector<uint8_t> plain = SessionTestSave(*session);
    const uint64_t plainHash = SavedStateHashOf(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, plain));
    }
    const std::vector<uint8_t> again = SessionTestSave(*session);
    const auto differs = std::mismatch(plain.begin(), plain.end(), again.begin(), again.end());
    EXPECT_EQ(plain, again) << "a plain game; first difference at byte " << (differs.first - plain.begin()) << " of "
                            << plain.size() << " and " << again.size();

    EXPECT_EQ(plainHash, SavedStateHashOf(*session));

    // A capital handed over, and a nation that gave all it had.
    Game::Nation* n0 = registry->GetNationByIndex(0);
    Game::Nation* n2 = registry->GetNationByIndex(2);
    Game::Nation* n3 = registry->GetNationByIndex(3);
    ASSERT_NE(nullptr, n0);
    ASSERT_NE(nullptr, n3);
    ASSERT_GT(n0->GetProvinces().size(), 1u);
    {
        LogCapture quiet;
        n0->TakeProvince(n3, n0->GetCapitalView()->GetProvince(), true, false, false, true);
        n2->GiveAllProvincesTo(n3);
    }
    ASSERT_EQ(nullptr, registry->GetNationByIndex(2));
    PlayDays(10);
    const std::vector<uint8_t> changed = SessionTestSave(*session);
    const uint64_t changedHash = SavedStateHashOf(*session);
    std::vector<std::string> ownersBefore;
    for (Game::Nation* nation : registry->GetNations())
        ownersBefore.push_back(std::to_string(nation->GetIndex()) + ":" + SessionTestProvinceKeys(nation));
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, changed));
    }
    ASSERT_EQ(nullptr, registry->GetNationByIndex(2)) << "the lost nation stays lost";
    std::vector<std::string> ownersAfter;
    for (Game::Nation* nation : registry->GetNations())
        ownersAfter.push_back(std::to_string(nation->GetIndex()) + ":" + SessionTestProvinceKeys(nation));
    EXPECT_EQ(ownersBefore, ownersAfter);
    EXPECT_EQ(changed, SessionTestSave(*session)) << "after hand-overs";
    EXPECT_EQ(changedHash, SavedStateHashOf(*session));

    // Nothing of the state before a load leaks into the game after it: the same save loaded again,
    // with the same draws, plays on to the same whole state.
    const auto playLoaded = [&]
    {
        {
            LogCapture quiet;
            EXPECT_EQ("", SessionTestLoad(*session, changed));
        }
        gametestsupport::SeedEngineRandom(11);
        PlayDays(45);
        return HashOf(*session);
    };
    const uint64_t firstRun = playLoaded();
    PlayDays(17);
    EXPECT_EQ(firstRun, playLoaded());
}

TEST_F(SaveGameSessionTest, RebelNationsAreNumberedApartAndComeBackFromASave)
{
    GameSession* session = PlayNewGame(5);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Game::Nation* first = registry->AddRebelNation(StringNew("rebels.north"));
    Game::Nation* second = registry->AddRebelNation(StringNew("rebels.south"));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(0, first->GetIndex()) << "rebels count from 0 beside main nation 0";
    EXPECT_EQ(1, second->GetIndex());
    EXPECT_TRUE(first->IsRebel());
    EXPECT_EQ("Rebel Nation rebels.north", gametestsupport::Utf8(first->get_name()));
    EXPECT_EQ(first, first->GetDefinition()->GetNation());
    EXPECT_NE(first, registry->GetNationByIndex(0)) << "main nation 0 is found, not the rebel";
    EXPECT_EQ(first, registry->FindRebelNationByIndex(0));
    EXPECT_EQ(nullptr, registry->FindDefinition(StringNew("rebels.north"))) << "rebel definitions stay apart";
    for (Game::Nation* ranked : registry->GetRankedNations())
        EXPECT_FALSE(ranked->IsRebel()) << "rebels are not ranked";

    const std::vector<uint8_t> saved = SessionTestSave(*session);
    registry->RemoveRebelNation(first);
    registry->RemoveRebelNation(second);
    Frame();
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    Game::Nation* loaded = registry->FindRebelNationByIndex(0);
    ASSERT_NE(nullptr, loaded) << "a saved rebel nation is made again";
    EXPECT_EQ("rebels.north", gametestsupport::Utf8(loaded->GetDefinition()->key));
    ASSERT_NE(nullptr, registry->FindRebelNationByIndex(1));
    EXPECT_EQ(saved, SessionTestSave(*session));
    EXPECT_EQ(2, registry->AddRebelNation(StringNew("rebels.east"))->GetIndex()) << "no index is used twice";
}

TEST_F(SaveGameSessionTest, ANationOutsideTheScenarioIsMadeAgainByALoadWithItsSavedRelations)
{
    GameSession* session = PlayNewGame(30);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Game::NationRelations* relations = session->GetRelations();
    Game::Nation* n0 = registry->GetNationByIndex(0);
    // A nation the scenario does not list (as a released one is), with a province of nation 0.
    Game::NationDefinition* definition = Game::NationDefinition::New();
    definition->CopyFrom(*registry->GetNationByIndex(2)->GetDefinition(), nullptr);
    definition->key = StringNew("n9");
    Game::Nation* released = registry->CreateNationFromDefinition(9, definition);
    ASSERT_NE(nullptr, released);
    EXPECT_EQ("Restored Nation n9", gametestsupport::Utf8(released->get_name()));
    EXPECT_EQ(10, registry->GetNextNationIndex()) << "the counter moves past the index";
    {
        LogCapture quiet;
        n0->TakeProvince(released, n0->GetProvinces().back(), true, false, false, true);
    }
    ASSERT_NE(nullptr, relations->FindPairRecord(n0, released)) << "the new nation has its pairs";
    relations->AddAccumulated(n0, released, 42.0f);
    relations->ProcessPairs(true);
    const float saved = relations->GetRelation(n0, released);
    const std::vector<uint8_t> bytes = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, bytes));
    }
    Game::Nation* remade = registry->GetNationByIndex(9);
    ASSERT_NE(nullptr, remade) << "the load makes the nation the scenario does not list";
    EXPECT_EQ(saved, relations->GetRelation(registry->GetNationByIndex(0), remade));
    EXPECT_EQ(bytes, SessionTestSave(*session));
}

// An index far past the others (as high as a save may carry) costs the relations one nation more, in
// play and through a load: their walks go over the nations, not over every index below the largest.
TEST_F(SaveGameSessionTest, ANationWithAHugeIndexLoadsBackAndItsRelationsWalkOnlyTheNationsInPlay)
{
    GameSession* session = PlayNewGame(10);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Game::NationRelations* relations = session->GetRelations();
    Game::Nation* n0 = registry->GetNationByIndex(0);
    constexpr int32_t kHuge = (1 << 30) - 1;
    Game::NationDefinition* definition = Game::NationDefinition::New();
    definition->CopyFrom(*registry->GetNationByIndex(2)->GetDefinition(), nullptr);
    definition->key = StringNew("far");
    Game::Nation* far = registry->CreateNationFromDefinition(kHuge, definition);
    ASSERT_NE(nullptr, far);
    {
        LogCapture quiet;
        n0->TakeProvince(far, n0->GetProvinces().back(), true, false, false, true);
    }
    const int32_t inPlay = static_cast<int32_t>(registry->GetNations().size());
    ASSERT_EQ(inPlay, relations->GetNationCount());
    relations->AddAccumulated(n0, far, 17.0f);
    relations->ProcessPairs(true);
    const float saved = relations->GetRelation(n0, far);
    const std::vector<uint8_t> bytes = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, bytes));
    }
    Game::Nation* remade = registry->GetNationByIndex(kHuge);
    ASSERT_NE(nullptr, remade);
    EXPECT_EQ(kHuge + 1, registry->GetNextNationIndex());
    EXPECT_EQ(inPlay, relations->GetNationCount());
    EXPECT_EQ(saved, relations->GetRelation(registry->GetNationByIndex(0), remade));
    EXPECT_EQ(bytes, SessionTestSave(*session));
}

TEST_F(SaveGameSessionTest, ThePlayerHearsOfABlocPartnersStageChangeAndOfNoOtherNations)
{
    m_WithStages = true;
    GameSession* session = PlayNewGame(2);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Game::Nation* partner = registry->GetNationByIndex(0); // in the player's bloc "pact"
    Game::Nation* stranger = registry->GetNationByIndex(2);
    ASSERT_NE(nullptr, partner->GetBloc());
    ASSERT_EQ(partner->GetBloc(), session->GetPlayerNation()->GetBloc());
    ASSERT_EQ(nullptr, stranger->GetBloc());
    Game::NotificationManager* notifications = session->GetNotifications();
    const auto notices = [&]
    {
        std::vector<std::string> texts;
        for (Game::Notification* notification : notifications->GetList(Game::kNotificationReport))
        {
            const std::string title = gametestsupport::Utf8(notification->GetTitle());
            if (title.find(" -> ") != std::string::npos)
                texts.push_back(title);
        }
        return texts;
    };
    ASSERT_TRUE(notices().empty());
    for (Game::Nation* nation : {partner, stranger})
        for (Game::NationModule* component :
             {nation->GetKind13Module(), nation->GetKind14Module(), nation->GetKind15Module()})
            Game::IntValueModule::Of(component)->SetValue(Game::Nation::ComponentMaximum);
    PlayDays(1);
    EXPECT_EQ(2, partner->GetTierIndex());
    EXPECT_EQ(2, stranger->GetTierIndex());
    const std::vector<std::string> heard = notices();
    ASSERT_EQ(1u, heard.size()) << "the partner only";
    EXPECT_EQ(gametestsupport::Utf8(partner->GetDefinition()->displayName) + ": stage.0 -> stage.2", heard[0]);
    PlayDays(1);
    EXPECT_EQ(1u, notices().size()) << "an unchanged stage is not announced again";

    // A load brings back the stage the save knew: it is no change the next day.
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    for (Game::NationModule* component :
         {partner->GetKind13Module(), partner->GetKind14Module(), partner->GetKind15Module()})
        Game::IntValueModule::Of(component)->SetValue(0);
    PlayDays(1);
    ASSERT_EQ(0, partner->GetTierIndex());
    ASSERT_EQ(2u, notices().size()) << "the fall is announced";
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    const size_t afterLoad = notices().size();
    PlayDays(1);
    EXPECT_EQ(2, registry->GetNationByIndex(0)->GetTierIndex());
    EXPECT_EQ(afterLoad, notices().size()) << "the loaded stage is not announced as a change";
}

TEST_F(SaveGameSessionTest, AComputerNationsRatioEventIsChosenAndAnnouncedOnTheDayItsRatioCrosses)
{
    m_WithEvents = true;
    m_WithRatioEvent = true;
    GameSession* session = PlayNewGame(2);
    Game::Nation* computer = session->GetWorldRegistry()->GetNationByIndex(0);
    ASSERT_FALSE(computer->IsPlayer());
    Game::NationStateSet* set = computer->GetStateSet();
    Game::NotificationManager* notifications = session->GetNotifications();
    const std::string expected = gametestsupport::Utf8(computer->GetDisplayName()) + " is deep in debt";
    const auto heard = [&]
    {
        size_t count = 0;
        for (Game::Notification* notification : notifications->GetList(Game::kNotificationReport))
            count += gametestsupport::Utf8(notification->GetTitle()) == expected ? 1 : 0;
        return count;
    };
    Game::IntValueModule::Of(set->GetDebt())->SetValue(0);
    PlayDays(1);
    ASSERT_LE(set->GetLastRatio(), 1.0f);
    const auto ratioEvents = [&]
    {
        size_t count = 0;
        for (const Game::RunningEvent* event : session->GetEventManager()->GetRunningEvents())
            count += event->nation == computer && event->definition != nullptr &&
                             gametestsupport::Utf8(event->definition->titleKey) == "ratio.title"
                         ? 1
                         : 0;
        return count;
    };
    ASSERT_EQ(0u, ratioEvents());
    Game::IntValueModule::Of(set->GetDebt())
        ->SetValue(100 * std::max(1, Game::IntValueModule::Of(set->GetEconomyModule())->GetValue()));
    PlayDays(1);
    EXPECT_GT(set->GetLastRatio(), 1.0f);
    EXPECT_EQ(1u, heard()) << "announced on the day the ratio crosses";
    EXPECT_EQ(1u, ratioEvents()) << "its first stage chosen";
    PlayDays(1);
    EXPECT_EQ(1u, heard()) << "staying above starts nothing again";
}

TEST_F(SaveGameSessionTest, AClaimAddedOrDroppedReachesTheRelationsOfItsHolder)
{
    GameSession* session = PlayNewGame(1);
    Game::WorldRegistry* registry = session->GetWorldRegistry();
    Game::NationRelations* relations = session->GetRelations();
    relations->claimAmount = -7.0f;
    Game::Nation* claimant = registry->GetNationByIndex(0);
    Game::Nation* holder = registry->GetNationByIndex(3);
    const float before = relations->FindPairRecord(claimant, holder)->GetFactor(Game::RelationFactor::Claims);
    Game::Province* province = nullptr;
    for (Game::Province* owned : holder->GetProvinces())
        if (!claimant->GetDefinition()->Contains(owned->GetInfo()->key))
            province = owned;
    ASSERT_NE(nullptr, province) << "a province of the holder that nation 0 does not claim yet";
    claimant->GetDefinition()->AddClaim(province, holder);
    EXPECT_EQ(before - 7.0f, relations->FindPairRecord(claimant, holder)->GetFactor(Game::RelationFactor::Claims));
    claimant->GetDefinition()->DropClaim(province, holder);
    EXPECT_EQ(before, relations->FindPairRecord(claimant, holder)->GetFactor(Game::RelationFactor::Claims));
}

TEST_F(SaveGameSessionTest, EveryTruncationAndAForgedCountIsRefusedAndTheSessionIsUntouched)
{
    GameSession* session = PlayNewGame(30);
    const std::vector<uint8_t> bytes = SessionTestSave(*session);
    const uint64_t hash = HashOf(*session);
    LogCapture quiet;
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        const std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        ASSERT_NE("", SessionTestLoad(*session, truncated)) << "cut at " << cut << " of " << bytes.size();
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_EQ("1 bytes follow the last record", SessionTestLoad(*session, longer));

    // Counts whose top byte is flipped: more entries than the bytes can hold, or fewer than none.
    const SessionTestCountOffsets offsets =
        SessionTestOffsetsOf(bytes, session->GetWorldIndex(), session->GetRelations()->GetPairs().Count());
    for (const auto& [offset, record] : {std::pair{offsets.nations, std::string("record 2 (WorldRegistry)")},
                                         std::pair{offsets.blocs, std::string("record 3 (BlocManager)")},
                                         std::pair{offsets.relations, std::string("record 16 (NationRelations)")}})
    {
        for (uint8_t flipped : {uint8_t{0x7F}, uint8_t{0xFF}})
        {
            std::vector<uint8_t> forged = bytes;
            forged[offset + 3] = flipped;
            EXPECT_EQ(record + " cannot be read", SessionTestLoad(*session, forged));
        }
    }
    EXPECT_EQ(hash, HashOf(*session)) << "no refusal touched the session";
}

// Nation indices the registry record may not hold: below zero, at or past the counter, and two snapshots
// of one nation (each would be applied over the same live nation).
TEST_F(SaveGameSessionTest, ASaveWhoseNationIndicesAreForgedIsRefused)
{
    GameSession* session = PlayNewGame(10);
    const std::vector<uint8_t> bytes = SessionTestSave(*session);
    const uint64_t hash = HashOf(*session);
    const SessionTestCountOffsets offsets =
        SessionTestOffsetsOf(bytes, session->GetWorldIndex(), session->GetRelations()->GetPairs().Count());
    const size_t firstNation = offsets.nations + 8;
    const auto put = [](std::vector<uint8_t>& into, size_t at, int32_t value)
    {
        for (int32_t i = 0; i < 4; ++i)
            into[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    };
    struct Case
    {
        const char* what;
        size_t offset;
        int32_t value;
    };
    const Case cases[] = {
        {"a nation index below zero", firstNation, -5},
        {"a nation index past the counter", firstNation, 0x7FFFFFFF},
        {"two snapshots of nation 1", firstNation, 1},
        {"a counter past what any game reaches", offsets.nations + 4, (1 << 30) + 1},
    };
    LogCapture quiet;
    for (const Case& forged : cases)
    {
        std::vector<uint8_t> changed = bytes;
        put(changed, forged.offset, forged.value);
        EXPECT_EQ("record 2 (WorldRegistry) cannot be read", SessionTestLoad(*session, changed)) << forged.what;
    }
    EXPECT_EQ(hash, HashOf(*session)) << "no refusal touched the session";
}

std::vector<uint8_t> SessionTestReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST_F(SaveGameSessionTest, TheAutoSaveRunsEveryThreeMonthsKeepsABackupAndLoadsBackWhileACorruptSlotIsRefused)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("autosave"));
    GameSession* session = PlayNewGame(0);
    session->autosaveEnabled = true;
    session->autosaveIntervalMonths = 3;
    Game::SaveGameManager* saves = Game::SaveGameManager::New(folder.GetPath(), "autosave");
    session->SetSaveGames(saves);
    const std::string autosave = folder.GetPath() + "/autosave.sav";
    const std::string backup = folder.GetPath() + "/backup_autosave.sav";
    Game::GameClock* clock = session->GetClock();
    std::vector<int32_t> savedOnMonths;
    // A save is told by the file's bytes (each holds its game date): two saves may share a time stamp,
    // whose resolution is the kernel's tick.
    std::vector<uint8_t> last;
    for (int32_t day = 0; day < 400 && savedOnMonths.size() < 2; ++day)
    {
        PlayDays(1);
        std::vector<uint8_t> now = SessionTestReadFile(autosave);
        if (!now.empty() && now != last)
        {
            last = std::move(now);
            EXPECT_TRUE(clock->HasMonthChanged()) << "on the first day of a month only";
            savedOnMonths.push_back(clock->GetMonthCount());
        }
    }
    EXPECT_EQ((std::vector<int32_t>{3, 6}), savedOnMonths);
    EXPECT_TRUE(std::filesystem::exists(backup)) << "the second auto-save keeps the first as backup";
    saves->ScanSlots();
    ASSERT_TRUE(saves->SlotExists("autosave"));
    ASSERT_TRUE(saves->SlotExists("backup_autosave"));
    EXPECT_EQ("autosave", scriptrt::StringToUTF8(saves->GetSlots()[0]->name)) << "newest first";

    // Load the auto-save: the clock and the nations come back as saved.
    const std::vector<uint8_t> saved = [&]
    {
        std::ifstream file(autosave, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    PlayDays(20);
    Game::SaveResult loaded{};
    {
        LogCapture quiet;
        loaded = saves->LoadSlot(saves->FindSlot("autosave"));
    }
    EXPECT_TRUE(loaded.ok) << loaded.message;
    EXPECT_EQ(6, clock->GetMonthCount());
    EXPECT_NE(nullptr, session->GetPlayerNation());

    // A slot whose registry record is cut short is refused by name, and nothing changes.
    std::vector<uint8_t> cut(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(saved.size() / 3));
    std::ofstream(folder.GetPath() + "/broken.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    saves->ScanSlots();
    ASSERT_TRUE(saves->SlotExists("broken"));
    const uint64_t hash = HashOf(*session);
    Game::SaveResult refused{};
    {
        LogCapture quiet;
        refused = saves->LoadSlot(saves->FindSlot("broken"));
    }
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ("the save \"broken\" is refused: record 2 (WorldRegistry) cannot be read", refused.message);
    EXPECT_EQ(hash, HashOf(*session));
}

// The backup holds the last good auto-save: a broken auto-save file is not copied over it.
TEST_F(SaveGameSessionTest, ABrokenAutoSaveIsNotCopiedOverTheBackup)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("backup"));
    GameSession* session = PlayNewGame(2);
    Game::SaveGameManager* saves = Game::SaveGameManager::New(folder.GetPath(), "autosave");
    session->SetSaveGames(saves);
    const std::string autosave = folder.GetPath() + "/autosave.sav";
    const std::string backup = folder.GetPath() + "/backup_autosave.sav";
    ASSERT_TRUE(saves->AutoSave().ok);
    ASSERT_TRUE(saves->AutoSave().ok);
    const std::vector<uint8_t> good = SessionTestReadFile(backup);
    ASSERT_FALSE(good.empty());

    std::vector<uint8_t> broken = SessionTestReadFile(autosave);
    broken.resize(broken.size() / 2);
    std::ofstream(autosave, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(broken.data()), static_cast<std::streamsize>(broken.size()));
    LogCapture log;
    EXPECT_TRUE(saves->AutoSave().ok);
    EXPECT_EQ(good, SessionTestReadFile(backup));
    EXPECT_TRUE(
        log.Contains("SaveGameManager: the auto-save \"autosave\" cannot be read; the backup is kept as it is"));
    EXPECT_EQ("", SessionTestLoad(*session, SessionTestReadFile(autosave))) << "the new auto-save is whole";
}

// Saved nations the set-up does not make come from the nation prefab; without it the load is refused
// before anything changes instead of leaving them out and reporting success.
TEST_F(SaveGameSessionTest, ALoadThatCannotMakeItsNationsIsRefusedAndNothingChanges)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("noprefab"));
    GameSession* session = PlayNewGame(4);
    Game::SaveGameManager* saves = Game::SaveGameManager::New(folder.GetPath(), "autosave");
    session->SetSaveGames(saves);
    ASSERT_TRUE(saves->SaveToSlot(saves->GetOrCreateSlot("game")).ok);
    PlayDays(2);
    const uint64_t hash = HashOf(*session);
    Game::Nation* prefab = session->nationPrefab;
    session->nationPrefab = nullptr;
    Game::SaveResult refused{};
    {
        LogCapture quiet;
        refused = saves->LoadSlot(saves->FindSlot("game"));
    }
    session->nationPrefab = prefab;
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ("the save \"game\" is refused: the game has no nation prefab to make its nations", refused.message);
    EXPECT_EQ(hash, HashOf(*session));
}

// A save naming a scenario the game does not offer is refused before the session is set up again:
// otherwise its nations would be laid over the current scenario's world.
TEST_F(SaveGameSessionTest, ASaveOfAScenarioNotInTheGameIsRefusedAndNothingChanges)
{
    TemporaryFolder folder;
    ASSERT_TRUE(folder.Create("elsewhere"));
    GameSession* session = PlayNewGame(5);
    Game::SaveGameManager* saves = Game::SaveGameManager::New(folder.GetPath(), "autosave");
    session->SetSaveGames(saves);
    const Game::SaveResult saved = saves->SaveToSlot(saves->GetOrCreateSlot("elsewhere"));
    ASSERT_TRUE(saved.ok) << saved.message;
    const std::string path = folder.GetPath() + "/elsewhere.sav";
    std::vector<uint8_t> bytes = [&]
    {
        std::ifstream file(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }();
    const std::string scenario = scriptrt::StringToUTF8(session->GetCurrentScenario()->GetKey());
    ASSERT_FALSE(scenario.empty());
    ASSERT_LT(scenario.size(), 128u);
    ASSERT_EQ(scenario,
              std::string(bytes.begin() + 2, bytes.begin() + 2 + static_cast<std::ptrdiff_t>(scenario.size())));
    bytes[2] = '#'; // the header's scenario id, after the missions flag and the text's length
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    saves->ScanSlots();
    ASSERT_TRUE(saves->SlotExists("elsewhere"));
    PlayDays(3);
    const uint64_t hash = HashOf(*session);
    Game::SaveResult refused{};
    {
        LogCapture quiet;
        refused = saves->LoadSlot(saves->FindSlot("elsewhere"));
    }
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ("the save \"elsewhere\" is refused: its scenario \"#" + scenario.substr(1) + "\" is not in this game",
              refused.message);
    EXPECT_EQ(hash, HashOf(*session));
}

// A save asked for while a load runs (here by an object the load makes) does nothing: the slot's file
// keeps its bytes, and saving works again once the load is over.
TEST_F(SaveGameSessionTest, ASaveRequestedDuringALoadDoesNothing)
{
    m_WithSavingProbe = true;
    SessionTestSavingProbe::s_Requests.clear();
    GameSession* session = PlayNewGame(6);
    Game::SaveGameManager* saves = session->GetSaveGames();
    ASSERT_EQ(GetSaveFolder(), saves->GetSaveFolder()) << "the session made its manager in the test's folder";
    ASSERT_TRUE(saves->SaveToSlot(saves->GetOrCreateSlot("game")).ok);
    PlayDays(40);
    ASSERT_TRUE(saves->SaveToSlot(saves->GetOrCreateSlot("other")).ok);
    const std::string other = GetSaveFolder() + "/other.sav";
    const std::vector<uint8_t> otherBytes = SessionTestReadFile(other);

    SessionTestSavingProbe::s_Slot = "other";
    Game::SaveResult loaded{};
    {
        LogCapture quiet;
        loaded = saves->LoadSlot(saves->FindSlot("game"));
    }
    SessionTestSavingProbe::s_Slot.clear();
    EXPECT_TRUE(loaded.ok) << loaded.message;
    ASSERT_EQ(1u, SessionTestSavingProbe::s_Requests.size());
    const SessionTestSavingProbe::Request& request = SessionTestSavingProbe::s_Requests[0];
    EXPECT_TRUE(request.duringLoad);
    EXPECT_FALSE(request.result.ok);
    EXPECT_EQ("a load is running", request.result.message);
    EXPECT_EQ(otherBytes, SessionTestReadFile(other)) << "the save during the load wrote nothing";

    EXPECT_FALSE(saves->IsLoading());
    EXPECT_TRUE(saves->SaveToSlot(saves->FindSlot("other")).ok);
    EXPECT_NE(otherBytes, SessionTestReadFile(other));
    SessionTestSavingProbe::s_Requests.clear();
}

// A new game hands its player to the map, which paints itself again half a second of real time after
// the game scene's preparation (the frames of the test loop are a tenth of a second each).
TEST_F(SaveGameSessionTest, ANewGameHandsThePlayerToTheMapAndRepaintsItHalfASecondLater)
{
    GameSession* session = PlayNewGame(0);
    Game::MapModeController* map = session->GetWorldIndex()->GetMapModeController();
    ASSERT_NE(nullptr, session->GetPlayerNation());
    EXPECT_EQ(session->GetPlayerNation(), map->GetPlayerNation());
    for (int frame = 0; frame < 6; ++frame)
        Frame();
    {
        LogCapture quiet;
        session->PrepareForScene(1, nullptr, nullptr);
    }
    EXPECT_EQ(session->GetPlayerNation(), map->GetPlayerNation()) << "the new game's player";
    map->mode = Game::MapModeController::Weight;
    Game::ProvinceView* view = map->GetViews()[0];
    const VantoEngine::Color unpainted{0.1f, 0.2f, 0.3f, 1.0f};
    view->baseColour = unpainted;
    for (int frame = 0; frame < 4; ++frame)
        Frame();
    EXPECT_EQ(unpainted, view->GetBaseColor()) << "not before half a second";
    Frame();
    Frame();
    EXPECT_NE(unpainted, view->GetBaseColor());
}

// A save through the scene flow waits two rendered frames; two in a row write twice, and each caller
// hears its outcome.
std::vector<std::string> s_SessionTestSavesDone;

void SessionTestSaveDone(Game::SaveSlot* slot, const Game::SaveResult& result)
{
    s_SessionTestSavesDone.push_back((slot != nullptr ? gametestsupport::Utf8(slot->name) : std::string("no slot")) +
                                     (result.ok ? " saved" : " refused: " + result.message));
}

TEST_F(SaveGameSessionTest, TheSceneFlowSavesAfterTwoRenderedFrames)
{
    GameSession* session = PlayNewGame(3);
    Game::SceneFlow* flow = Game::SceneFlow::GetInstance();
    Game::SaveGameManager* saves = session->GetSaveGames();
    Game::SaveSlot* slot = saves->GetOrCreateSlot("quick");
    const std::string path = saves->MakePath("quick");
    s_SessionTestSavesDone.clear();
    flow->SaveWithScreenshot(slot, &SessionTestSaveDone);
    flow->SaveWithScreenshot(slot, &SessionTestSaveDone);
    Frame();
    EXPECT_TRUE(s_SessionTestSavesDone.empty()) << "one frame is not enough";
    EXPECT_EQ(0u, std::filesystem::file_size(path)) << "the slot's file is still the empty one made with it";
    Frame();
    EXPECT_EQ((std::vector<std::string>{"quick saved", "quick saved"}), s_SessionTestSavesDone);
    EXPECT_EQ(SessionTestSave(*session).size(), std::filesystem::file_size(path));

    // A refusal reaches the caller too.
    flow->SaveWithScreenshot(nullptr, &SessionTestSaveDone);
    Frame();
    Frame();
    ASSERT_EQ(3u, s_SessionTestSavesDone.size());
    EXPECT_EQ("no slot refused: no slot", s_SessionTestSavesDone[2]);

    // The session destroyed between the two frames: nothing saved, the caller told.
    flow->SaveWithScreenshot(slot, &SessionTestSaveDone);
    Frame();
    VantoEngine::Object::DestroyImmediate(session->get_gameObject());
    LogCapture log;
    Frame();
    ASSERT_EQ(4u, s_SessionTestSavesDone.size());
    EXPECT_EQ("quick refused: no game session", s_SessionTestSavesDone[3]);
    EXPECT_TRUE(std::ranges::any_of(log.Messages(), [](const LogCapture::Message& message)
                                    { return message.text.starts_with("SceneFlow: no game session"); }));
    s_SessionTestSavesDone.clear();
}

// The scenario's start actions reach the player's nation when a new game starts to play, and not
// again when a saved game does (its modules hold what the actions wrote).
TEST_F(SaveGameSessionTest, StartActionsAreStartedOnTheNewGamesPlayerOnly)
{
    GameSession* session = PlayNewGame(0);
    Game::NationActionDefinition* action = Game::NationActionDefinition::New();
    action->kind = 7;
    action->operation = Game::kModifierAdd;
    action->amount = 3.0f;
    action->key = StringNew("Value");
    session->GetCurrentScenario()->startActions->Add(action);
    Game::Nation* player = session->GetPlayerNation();
    ASSERT_NE(nullptr, player);
    Game::IntValueModule* value = Game::IntValueModule::Of(player->GetModuleOfKind(7));
    ASSERT_NE(nullptr, value);
    const int32_t before = value->GetValue();
    LogCapture quiet;
    session->StartPlay(false);
    EXPECT_EQ(before + 3, value->GetValue());
    session->StartPlay(true);
    EXPECT_EQ(before + 3, value->GetValue()) << "a loaded game";
}

// The relations mode blends red to green by the session's relations toward the player's nation.
TEST_F(SaveGameSessionTest, TheRelationsModeReadsTheSessionsRelations)
{
    GameSession* session = PlayNewGame(2);
    Game::MapModeController* map = session->GetWorldIndex()->GetMapModeController();
    Game::Nation* player = session->GetPlayerNation();
    map->SetMode(Game::MapModeController::Relations);
    int checked = 0;
    for (Game::ProvinceView* view : map->GetViews())
    {
        Game::Nation* owner = view->GetProvince() != nullptr ? view->GetProvince()->GetOwner() : nullptr;
        if (owner == nullptr || owner == player)
            continue;
        const float relation = session->GetRelations()->GetRelation(player, owner);
        const VantoEngine::Color expected =
            VantoEngine::Color::Lerp(Game::MapModeController::kRed, Game::MapModeController::kGreen, relation * 0.01f);
        EXPECT_NEAR(expected.r, view->GetBaseColor().r, 1e-5f);
        EXPECT_NEAR(expected.g, view->GetBaseColor().g, 1e-5f);
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

// The map camera wakes into the session and selects the player's capital at the start of play; the
// view it selects names the reference of the relations mode, the labels' focused nation, and is shown
// as selected again after every repaint. The mode reaches the event markers.
TEST_F(SaveGameSessionTest, TheMapCamerasSelectionIsTheReferenceOfTheRelationsMode)
{
    m_WithEvents = true;
    GameSession* session = PlayNewGame(2);
    Game::MapModeController* map = session->GetWorldIndex()->GetMapModeController();
    Game::Nation* player = session->GetPlayerNation();
    auto* camera =
        Instance<Game::MapCameraController>(MakeBehaviour(Game::MapCameraController::StaticClass(), "Camera"));
    EXPECT_EQ(camera, session->GetMapCamera());
    // The start of play glides to the player's capital and selects it half a second later.
    Game::ProvinceView* capital = player->GetCapitalView();
    ASSERT_NE(nullptr, capital);
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    EXPECT_TRUE(camera->IsGliding());
    EXPECT_EQ(capital->GetAnchorPosition().x, camera->GetDestination().x);
    EXPECT_EQ(nullptr, camera->GetSelectedView()) << "not at once";
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_EQ(capital, camera->GetSelectedView());
    EXPECT_EQ(player, camera->GetFocusedNation());
    Game::Nation* other = nullptr;
    for (Game::Nation* nation : session->GetWorldRegistry()->GetNations())
    {
        if (nation != player && nation->GetCapitalView() != nullptr)
            other = nation;
    }
    ASSERT_NE(nullptr, other);
    Game::ProvinceView* selected = other->GetCapitalView();
    camera->SelectProvinceView(selected);
    Game::EventMarkerManager* markers = session->GetEventManager()->GetMarkerManager();
    ASSERT_NE(nullptr, markers);
    markers->GetModes()->Add(Game::MapModeController::Relations);

    selected->Deselect();
    map->SetMode(Game::MapModeController::Relations);
    EXPECT_TRUE(markers->IsVisible());
    EXPECT_TRUE(selected->IsSelected()) << "shown as selected again";
    int checked = 0;
    for (Game::ProvinceView* view : map->GetViews())
    {
        Game::Nation* owner = view->GetProvince() != nullptr ? view->GetProvince()->GetOwner() : nullptr;
        if (owner == other)
            EXPECT_EQ(Game::MapModeController::kBlue, view->GetBaseColor());
        else if (owner == player)
        {
            const VantoEngine::Color expected =
                VantoEngine::Color::Lerp(Game::MapModeController::kRed, Game::MapModeController::kGreen,
                                         session->GetRelations()->GetRelation(other, player) * 0.01f);
            EXPECT_NEAR(expected.g, view->GetBaseColor().g, 1e-5f);
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
    map->UpdateLabels(true);
    EXPECT_EQ(other, selected->GetLabel()->GetFocusedNation());
    map->SetMode(Game::MapModeController::Political);
    EXPECT_FALSE(markers->IsVisible());
}

// Modes 7 and 9 paint the stored war's terms from the player's side: the giving nation's provinces
// that may be handed over are open (green, blue once in the term's list, striped when the receiver
// claims them); the capital, provinces a term of the other kind holds, provinces the giver's item
// orders protect and every other nation's are red.
TEST_F(SaveGameSessionTest, TheWarTermModesPaintWhatTheGivingSideMayHandOver)
{
    GameSession* session = PlayNewGame(2);
    Game::MapModeController* map = session->GetWorldIndex()->GetMapModeController();
    Game::Nation* player = session->GetPlayerNation();
    Game::Nation* enemy = nullptr;
    for (Game::Nation* nation : session->GetWorldRegistry()->GetNations())
    {
        if (nation != player && nation->GetBloc() == nullptr)
            enemy = nation;
    }
    ASSERT_NE(nullptr, enemy);
    std::vector<Game::Province*> own;
    for (Game::Province* province : player->GetProvinces())
    {
        if (!province->IsCapital())
            own.push_back(province);
    }
    ASSERT_GE(own.size(), 3u);
    const auto viewOf = [](const Game::Province* province) { return province->GetView(); };
    const auto key = [](const Game::Province* province) { return province->GetInfo()->key; };

    Game::War* war = Game::War::New();
    war->SetAttacker(enemy);
    war->SetDefender(player);
    war->Begin();
    map->SetWar(war);
    Game::WarSideRecord* side = war->GetSideRecordFor(player);
    ASSERT_EQ(war->GetDefenderSideRecord(), side);
    EXPECT_EQ(war->GetAttackerSideRecord(), war->GetSideRecordFor(enemy));
    const VantoEngine::Color before = viewOf(own[0])->GetBaseColor();
    map->SetMode(Game::MapModeController::CessionTerms);
    EXPECT_EQ(before, viewOf(own[0])->GetBaseColor()) << "no peace state: nothing painted";

    side->SetState(2); // the player gives
    map->Refresh();
    EXPECT_EQ(Game::MapModeController::kRed, viewOf(own[0])->GetBaseColor()) << "a cession needs the claim";
    for (size_t i = 0; i < 3; ++i)
        enemy->GetDefinition()->claimKeys->Add(Game::ProvinceKeyEntry::New(key(own[i])));
    side->GetTermList(2, false)->push_back(own[1]);
    // A protecting order of the player's: registry kind 31, its first kind-22 action on own[2].
    Game::NationItemModule* items = Game::NationItemModule::Of(player->GetItemModule());
    ASSERT_NE(nullptr, items);
    Game::ItemOrder* order = Game::ItemOrder::New();
    order->entry = Game::ItemRegistryEntry::New();
    order->entry->kind = Game::MapModeController::kProtectingEntryKind;
    order->actions = scriptrt::List<Game::NationActionDefinition*>::New();
    for (const auto& [kind, target] : {std::pair{21, own[0]}, std::pair{22, own[2]}, std::pair{22, own[1]}})
    {
        Game::NationActionDefinition* action = Game::NationActionDefinition::New();
        action->kind = kind;
        action->targetText = key(target);
        order->actions->Add(action);
    }
    items->orders.push_back(order);
    EXPECT_TRUE(Game::MapModeController::IsProtectedForPlayer(own[2]));
    EXPECT_FALSE(Game::MapModeController::IsProtectedForPlayer(own[1])) << "only the first kind-22 action";
    EXPECT_FALSE(Game::MapModeController::IsProtectedForPlayer(own[0])) << "not an action of kind 22";
    EXPECT_TRUE(Game::MapModeController::IsProtected(nullptr, own[0]));

    map->Refresh();
    EXPECT_EQ(Game::MapModeController::kGreen, viewOf(own[0])->GetBaseColor()) << "claimed, not yet taken";
    EXPECT_TRUE(viewOf(own[0])->secondaryShown);
    EXPECT_EQ(Game::MapModeController::kBlue, viewOf(own[1])->GetBaseColor()) << "in the cession list";
    EXPECT_EQ(Game::MapModeController::kRed, viewOf(own[2])->GetBaseColor()) << "protected";
    EXPECT_FALSE(viewOf(own[2])->secondaryShown);
    EXPECT_EQ(Game::MapModeController::kRed, player->GetCapitalView()->GetBaseColor());
    EXPECT_EQ(Game::MapModeController::kRed, enemy->GetCapitalView()->GetBaseColor());

    map->SetMode(Game::MapModeController::ReleaseTerms);
    EXPECT_EQ(Game::MapModeController::kRed, viewOf(own[1])->GetBaseColor()) << "held by the cession term";
    EXPECT_EQ(Game::MapModeController::kGreen, viewOf(own[0])->GetBaseColor());
    side->GetTermList(2, true)->push_back(own[0]);
    map->Refresh();
    EXPECT_EQ(Game::MapModeController::kBlue, viewOf(own[0])->GetBaseColor());

    side->SetState(1); // the enemy gives: none of the player's provinces is open
    map->Refresh();
    EXPECT_EQ(Game::MapModeController::kRed, viewOf(own[0])->GetBaseColor());
    EXPECT_FALSE(side->IsInReleaseList(own[0], 1));
    EXPECT_TRUE(side->IsInReleaseList(own[0], 2));
    EXPECT_EQ(nullptr, side->GetTermList(0, true));
}

// The influence mode paints the members of the player's bloc as its own.
TEST_F(SaveGameSessionTest, TheInfluenceModePaintsThePlayersBlocMembersBlue)
{
    GameSession* session = PlayNewGame(0);
    Game::MapModeController* map = session->GetWorldIndex()->GetMapModeController();
    Game::Nation* player = session->GetPlayerNation();
    ASSERT_NE(nullptr, player->GetBloc());
    ASSERT_TRUE(player->GetBloc()->IsLedBy(player));
    map->SetPlayerNation(player);
    map->SetMode(Game::MapModeController::Influence);
    int members = 0;
    for (Game::ProvinceView* view : map->GetViews())
    {
        const Game::Nation* owner = view->GetProvince()->GetOwner();
        const bool inBloc = owner != nullptr && owner->GetBloc() == player->GetBloc();
        members += inBloc && owner != player ? 1 : 0;
        EXPECT_EQ(inBloc, view->GetBaseColor() == Game::MapModeController::kBlue)
            << scriptrt::StringToUTF8(view->GetKey());
    }
    EXPECT_GT(members, 0);
}

// A province's new culture has its owner recompute the penalties of all its provinces, and no other
// nation's.
TEST_F(SaveGameSessionTest, ANewCultureRefreshesEveryProvinceOfTheOwner)
{
    GameSession* session = PlayNewGame(0);
    Game::Nation* player = session->GetPlayerNation();
    std::vector<Game::Province*> all;
    for (Game::Nation* nation : session->GetWorldRegistry()->GetNations())
        all.insert(all.end(), nation->GetProvinces().begin(), nation->GetProvinces().end());
    for (Game::Province* province : all)
        province->penaltyTotal = 5.0f;
    Game::Province* changed = player->GetProvinces().back();
    Game::NamedDefinition* culture = session->GetWorldIndex()->FindByName(changed->GetInfo()->cultureKey);
    ASSERT_NE(nullptr, culture);
    changed->SetCulture(culture);
    for (Game::Province* province : all)
        EXPECT_EQ(province->GetOwner() == player ? 0.0f : 5.0f, province->GetPenaltyTotal());
}

// The template alerts still showing travel with the save; those of the game running when it loads go.
TEST_F(SaveGameSessionTest, TheTemplateAlertsShowingComeBackWithTheLoadedGame)
{
    GameSession* session = PlayNewGame(4);
    Game::NotificationManager* notifications = session->GetNotifications();
    ASSERT_NE(nullptr, notifications);
    for (const char* id : {"war", "famine"})
        notifications->GetTemplates()->Add(Game::NotificationTemplate::New(id, 2, id, id));
    notifications->PostFromTemplate(StringNew("famine"));
    notifications->PostFromTemplate(StringNew("war"));
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    ASSERT_TRUE(notifications->DismissTemplate(StringNew("famine")));
    notifications->PostFromTemplate(StringNew("famine"));
    notifications->PostFromTemplate(StringNew("war"));
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    std::string ids;
    for (const Game::TemplateNotification* active : notifications->GetActiveTemplates())
        ids += gametestsupport::Utf8(active->GetTemplateId()) + " ";
    EXPECT_EQ("famine war ", ids);
    EXPECT_EQ(saved, SessionTestSave(*session));
}

// An object the load instantiates asks for a load of another slot: refused, since it would set the
// session up again under the load still applying; the first load ends as a load of its slot alone.
TEST_F(SaveGameSessionTest, ALoadRequestedDuringALoadIsRefused)
{
    m_WithSavingProbe = true;
    SessionTestSavingProbe::s_Requests.clear();
    GameSession* session = PlayNewGame(6);
    Game::SaveGameManager* saves = session->GetSaveGames();
    ASSERT_TRUE(saves->SaveToSlot(saves->GetOrCreateSlot("game")).ok);
    const uint64_t savedHash = SavedStateHashOf(*session);
    PlayDays(40);
    ASSERT_TRUE(saves->SaveToSlot(saves->GetOrCreateSlot("other")).ok);

    SessionTestSavingProbe::s_Slot = "other";
    SessionTestSavingProbe::s_AsksForALoad = true;
    Game::SaveResult loaded{};
    {
        LogCapture quiet;
        loaded = saves->LoadSlot(saves->FindSlot("game"));
    }
    SessionTestSavingProbe::s_Slot.clear();
    SessionTestSavingProbe::s_AsksForALoad = false;
    EXPECT_TRUE(loaded.ok) << loaded.message;
    ASSERT_EQ(1u, SessionTestSavingProbe::s_Requests.size());
    EXPECT_TRUE(SessionTestSavingProbe::s_Requests[0].duringLoad);
    EXPECT_FALSE(SessionTestSavingProbe::s_Requests[0].result.ok);
    EXPECT_EQ("a load is running", SessionTestSavingProbe::s_Requests[0].result.message);
    EXPECT_FALSE(saves->IsLoading());
    EXPECT_EQ(savedHash, SavedStateHashOf(*session)) << "the game is the first slot's, whole";
    EXPECT_EQ("game", gametestsupport::Utf8(saves->GetCurrentSlot()->name));
    SessionTestSavingProbe::s_Requests.clear();
}

// The save folder named by the environment cannot be made (a file stands in its path): the game
// starts and plays on, and its saves are refused with the reason, naming the slot.
TEST_F(SaveGameSessionTest, ASaveFolderThatCannotBeMadeRefusesSavesAndTheGamePlaysOn)
{
    const std::string blocked = GetSaveFolder() + "/a-file/saves";
    {
        std::ofstream(GetSaveFolder() + "/a-file") << "in the way";
    }
    ScopedEnvironment folder(Game::SaveGameManager::kSaveFolderVariable, blocked.c_str());
    GameSession* session = nullptr;
    {
        LogCapture quiet;
        session = PlayNewGame(3);
    }
    Game::SaveGameManager* saves = session->GetSaveGames();
    ASSERT_NE(nullptr, saves);
    EXPECT_EQ(blocked, saves->GetSaveFolder());
    EXPECT_TRUE(saves->GetSlots().empty());
    Game::SaveResult saved{};
    {
        LogCapture quiet;
        saved = saves->SaveToSlot(saves->GetOrCreateSlot("game"));
    }
    EXPECT_FALSE(saved.ok);
    EXPECT_NE(std::string::npos, saved.message.find("\"game\"")) << saved.message;
    EXPECT_FALSE(std::filesystem::exists(blocked));
    const int32_t day = session->GetClock()->GetDay();
    PlayDays(2);
    EXPECT_EQ(day + 2, session->GetClock()->GetDay()) << "the game plays on";
    EXPECT_FALSE(saves->IsLoading());
}

// The scene flow's saved-game road: through the transition scene while a game runs, then the game
// scene, whose session start loads a copy of the slot and starts play. A refused slot goes back to the
// menu and changes nothing.
TEST_F(SaveGameSessionTest, TheSceneFlowLoadsASavedGameThroughTheTransitionScene)
{
    GameSession* session = PlayNewGame(12);
    Game::SceneFlow* flow = Game::SceneFlow::GetInstance();
    ASSERT_NE(nullptr, flow);
    Game::SaveGameManager* saves = session->GetSaveGames();
    ASSERT_TRUE(saves->SaveToSlot(saves->GetOrCreateSlot("game")).ok);
    const uint64_t savedHash = SavedStateHashOf(*session);
    const int32_t savedDay = session->GetClock()->GetDay();
    PlayDays(25);
    ASSERT_NE(savedHash, SavedStateHashOf(*session));
    saves->ScanSlots();

    VantoEngine::SceneManagement::Scene active = VantoEngine::SceneManagement::SceneManager::GetActiveScene();
    const auto loaded = [&](scriptrt::String* Game::SceneFlow::*scene)
    {
        // Each scene in turn is the active one, so that no scene load starts.
        flow->menuScene = StringNew("Menu");
        flow->gameScene = StringNew("Game");
        flow->transitionScene = StringNew("Transition");
        flow->*scene = active.get_name();
        flow->OnSceneLoaded(active, VantoEngine::SceneManagement::LoadSceneMode::Single);
        Frame();
    };
    {
        LogCapture quiet;
        flow->transitionScene = active.get_name();
        flow->LoadSavedGameViaTransition(saves->FindSlot("game"));
        EXPECT_TRUE(flow->IsLoadingFromSave());
        EXPECT_EQ("game", scriptrt::StringToUTF8(flow->GetPendingSave()->name));
        loaded(&Game::SceneFlow::transitionScene); // on to the game scene, with the slot
        EXPECT_TRUE(flow->IsLoadingFromSave());
        loaded(&Game::SceneFlow::gameScene);
    }
    EXPECT_EQ(GameSession::kStatePlaying, session->GetGameState());
    EXPECT_EQ(savedDay, session->GetClock()->GetDay());
    EXPECT_EQ(savedHash, SavedStateHashOf(*session));
    ASSERT_NE(nullptr, session->GetPlayerNation());
    EXPECT_TRUE(session->GetPlayerNation()->IsPlayer());

    // A slot whose file is cut short: refused by name, back to the menu, nothing changed.
    std::vector<uint8_t> cut = SessionTestReadFile(GetSaveFolder() + "/game.sav");
    cut.resize(cut.size() / 2);
    std::ofstream(GetSaveFolder() + "/broken.sav", std::ios::binary)
        .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    saves->ScanSlots();
    ASSERT_TRUE(saves->SlotExists("broken"));
    PlayDays(3);
    const uint64_t hash = SavedStateHashOf(*session); // the session's mode changes: it is loading
    LogCapture log;
    flow->gameScene = active.get_name();
    flow->LoadSavedGame(saves->FindSlot("broken"));
    loaded(&Game::SceneFlow::gameScene);
    // From the scene flow's routine: the line carries the routine's trace after it.
    EXPECT_TRUE(std::ranges::any_of(log.Messages(),
                                    [](const LogCapture::Message& message)
                                    {
                                        return message.text.starts_with(
                                            "GameSession \"Session\": the save \"broken\" "
                                            "is refused: record 2 (WorldRegistry) cannot be read");
                                    }));
    EXPECT_EQ(GameSession::kStateLoading, session->GetGameState()) << "play did not start; the menu is on its way";
    EXPECT_EQ(hash, SavedStateHashOf(*session));
}
} // namespace gamesessiontests

// The session's council: the scenario's alternate mode and its block on computer-led proposals, and a
// council day that ends the session.
namespace gamesessiontests
{
TEST_F(GameSessionTest, TheCouncilFollowsTheScenariosAlternateModeAndItsBlockOnProposals)
{
    GameSession* session = StartSession();
    ScenarioDefinition* scenario = session->GetCurrentScenario();
    ASSERT_NE(nullptr, scenario);
    auto* council = Instance<Game::ResolutionManager>(MakeBehaviour(Game::ResolutionManager::StaticClass(), "Council"));
    council->VoteDuration = 10;
    council->AlternateVoteDuration = 4;
    Game::ResolutionDefinition* everywhere = Game::ResolutionDefinition::New("everywhere");
    Game::ResolutionDefinition* normalOnly = Game::ResolutionDefinition::New("normal");
    normalOnly->ExcludedInAlternateMode = true;
    council->Definitions->Add(everywhere);
    council->Definitions->Add(normalOnly);

    scenario->flagA = true;
    EXPECT_EQ(4, council->GetVoteDuration());
    ASSERT_EQ(1u, council->GetAvailableDefinitions().size());
    EXPECT_EQ(everywhere, council->GetAvailableDefinitions()[0]);
    EXPECT_EQ(nullptr, council->FindDefinition(StringNew("normal")));
    scenario->flagA = false;
    EXPECT_EQ(10, council->GetVoteDuration());
    EXPECT_EQ(1u, council->GetAvailableDefinitions().size()) << "built once, for the whole game";

    // A blocking scenario holds the proposal countdown where it is; without the block it runs again.
    scenario->blocksCouncilProposals = true;
    council->ProposalCountdown = 0;
    council->TickProposals();
    EXPECT_EQ(0, council->ProposalCountdown);
    scenario->blocksCouncilProposals = false;
    council->TickProposals();
    EXPECT_EQ(council->ProposalInterval, council->ProposalCountdown);
}

TEST_F(GameSessionTest, ACouncilDayThatEndsTheSessionFinishesWithoutAFault)
{
    m_ClockGroupIds = {0};
    GameSession* session = StartSession();
    NovaBehaviour& prefab = MakePrefab(Game::ResolutionManager::StaticClass(), "CouncilPrefab", false);
    session->councilPrefab = Instance<Game::ResolutionManager>(prefab)->get_gameObject();
    session->ApplyScenarioChange(true);
    Game::ResolutionManager* council = session->GetResolutionManager();
    ASSERT_TRUE(VantoEngine::IsAlive(council));
    council->get_gameObject()->SetActive(true);
    Frame(); // the council's copy starts and joins the day
    // The election's handlers run inside the day: this one leaves to the menu.
    static int elections = 0;
    elections = 0;
    council->MembersChanged.Add(nullptr,
                                [](scriptrt::ManagedObject*)
                                {
                                    ++elections;
                                    if (GameSession* current = GameSession::GetCurrent())
                                        VantoEngine::Object::DestroyImmediate(current->get_gameObject());
                                });
    Game::GameClock* clock = session->GetClock();
    LogCapture log;
    clock->AdvanceDay();
    EXPECT_EQ(1, elections);
    EXPECT_EQ(nullptr, GameSession::GetCurrent());
    EXPECT_FALSE(VantoEngine::IsAlive(council));
    clock->AdvanceDay();
    EXPECT_EQ(std::vector<std::string>{}, SessionTestLogLines(log)) << "no member fault";
}

// ---- Rebellions ----

class RebellionSessionTest : public SaveGameSessionTest
{
protected:
    static inline int32_t s_Created = 0;

    // A computer nation outside the player's bloc with an unhappy province that is not its capital.
    void Prepare()
    {
        m_WithRebellions = true;
        session = PlayNewGame(1);
        registry = session->GetWorldRegistry();
        rebellions = session->GetRebellions();
        ASSERT_NE(nullptr, rebellions);
        owner = registry->GetNationByIndex(2);
        ASSERT_NE(nullptr, owner);
        ASSERT_GE(owner->GetProvinces().size(), 2u);
        for (Game::Province* candidate : owner->GetProvinces())
            if (!candidate->IsCapital() && province == nullptr)
                province = candidate;
        ASSERT_NE(nullptr, province);
        // The session's own copy of the database holds the unit kinds the nations stock.
        units = session->GetDefinitionDatabase()->unitTypes;
        infantry = (*units)[0];
        owner->GetModuleHost()->AddStock(infantry, 7, true);
        province->SetUnhappiness(0.75f);
    }

    // The owner's rebel war, or null.
    Game::War* RebelWar() const
    {
        for (Game::War* war : session->GetWarManager()->GetWars())
            if (war->IsRebellionWar() && war->Involves(owner))
                return war;
        return nullptr;
    }

    static bool RebellionLogHas(const LogCapture& log, const char* part)
    {
        for (const LogCapture::Message& message : log.Messages())
            if (message.text.find(part) != std::string::npos)
                return true;
        return false;
    }

    GameSession* session = nullptr;
    Game::WorldRegistry* registry = nullptr;
    Game::RebellionManager* rebellions = nullptr;
    Game::Nation* owner = nullptr;
    Game::Province* province = nullptr;
    Game::UnitType* infantry = nullptr;
    scriptrt::List<Game::UnitType*>* units = nullptr;
};

TEST_F(RebellionSessionTest, AnUnhappyProvinceRisesAsARebelNationAtWarWithItsOwner)
{
    Prepare();
    const size_t notices = session->GetNotifications()->GetNotifications(0).size();
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel) << "the nation's day tested it and the province rose";
    EXPECT_TRUE(rebel->IsRebel());
    EXPECT_TRUE(rebel->IsSpawned());
    EXPECT_EQ(owner, rebel->GetParentNation());
    EXPECT_EQ("Rebels of " + gametestsupport::Utf8(province->GetInfo()->displayName),
              gametestsupport::Utf8(rebel->get_name()));
    EXPECT_EQ(gametestsupport::Utf8(province->GetInfo()->key), gametestsupport::Utf8(rebel->GetDefinition()->key));
    ASSERT_EQ(1u, rebel->GetProvinces().size());
    EXPECT_EQ(province, rebel->GetProvinces()[0]);
    EXPECT_EQ(owner, province->GetOwner()) << "the war decides who holds the province";
    EXPECT_GE(owner->GetModuleHost()->GetMainState()->GetValue(), 7);
    EXPECT_EQ(owner->GetModuleHost()->GetMainState()->GetValue(), rebel->GetModuleHost()->GetTotal(infantry))
        << "a curve of 1 arms the rebels like their owner";
    EXPECT_EQ(1u, registry->GetRebelNations().size()) << "one province per check, the other nations content";
    ASSERT_NE(nullptr, rebellions->GetRebelUnitEntries()) << "built at the manager's start";
    ASSERT_EQ(1, rebellions->GetRebelUnitEntries()->Count());
    EXPECT_EQ(1, (*rebellions->GetRebelUnitEntries())[0]->amount);

    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    EXPECT_EQ(owner, war->GetAttacker());
    EXPECT_EQ(rebel, war->GetDefender());
    ASSERT_NE(nullptr, war->GetLink());
    EXPECT_EQ(Game::FrontState::Mobilising, war->GetLink()->GetState()) << "a computer owner's war begins at once";
    EXPECT_EQ(notices + 1, session->GetNotifications()->GetNotifications(0).size()) << "announced, not a popup";

    PlayDays(3);
    EXPECT_EQ(rebel, owner->GetRebelNation()) << "no second rebellion while one runs";
    EXPECT_EQ(1u, registry->GetRebelNations().size());
    EXPECT_EQ(Game::FrontState::Fighting, war->GetLink()->GetState())
        << "no province path joins the rebels to their owner: the sides meet at once";
}

TEST_F(RebellionSessionTest, TheRebelFrontTouchesHandsTheOwnerItsTermsAndCommitsTheRebelArmy)
{
    Prepare();
    Game::WarManager* wars = session->GetWarManager();
    Game::PeaceTerm* cede = Game::PeaceTerm::New("cede", "term.cede", false);
    Game::PeaceTerm* pay = Game::PeaceTerm::New("pay", "term.pay", false);
    wars->peaceTerms->Add(cede);
    wars->peaceTerms->Add(pay);
    rebellions->rebelTermKeys->Add(StringNew("pay"));
    rebellions->rebelTermKeys->Add(StringNew("no.such.term"));
    rebellions->rebelTermKeys->Add(StringNew("cede"));
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    ASSERT_NE(nullptr, war->GetLink());
    EXPECT_TRUE(war->AreSidesAdjacent()) << "a rebellion is fought inside the owner's land";
    Game::FrontSide* ownerSide = war->GetLink()->GetSideOf(owner);
    Game::FrontSide* rebelSide = war->GetLink()->GetSideOf(rebel);
    ASSERT_NE(nullptr, ownerSide);
    ASSERT_NE(nullptr, rebelSide);
    ASSERT_EQ(2u, ownerSide->GetTerms().size()) << "an unknown key is no term";
    EXPECT_EQ(pay, ownerSide->GetTerms()[0]);
    EXPECT_EQ(cede, ownerSide->GetTerms()[1]);
    EXPECT_TRUE(rebelSide->GetTerms().empty());
    const int32_t army = rebel->GetModuleHost()->GetTotal(infantry);
    ASSERT_GT(army, 0);
    ASSERT_NE(nullptr, rebelSide->GetForces()->FindEntry(infantry));
    EXPECT_EQ(army, rebelSide->GetForces()->FindEntry(infantry)->count) << "the army they rose with";
}

// The start of play sets up the war source for the session's player, then announces the running
// wars: FrontOpened for each with a front, and the alert of one whose side was reinforced.
TEST_F(RebellionSessionTest, TheStartOfPlaySetsUpTheWarSourceAndAnnouncesTheRunningWars)
{
    Prepare();
    PlayDays(1);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    ASSERT_NE(nullptr, war->GetLink());
    war->GetLink()->GetSideOf(owner->GetRebelNation())->SetReinforced(true);
    static int32_t opened;
    opened = 0;
    session->GetWarManager()->FrontOpened.Add(nullptr, [](scriptrt::ManagedObject*, Game::War*) { ++opened; });
    LogCapture quiet;
    session->StartPlay(true);
    Game::WarNotificationSource* source = session->GetNotifications()->GetWarSource();
    ASSERT_NE(nullptr, source);
    EXPECT_EQ(session->GetPlayerNation(), source->GetPlayer());
    EXPECT_EQ(static_cast<int32_t>(session->GetWarManager()->GetWars().size()), opened);
    EXPECT_NE(nullptr, source->FindWarNotification(war)) << "not the player's war, but its rebels were reinforced";
}

TEST_F(RebellionSessionTest, CrushedRebelsLeavePlayAndGiveTheOwnerItsGraceDays)
{
    Prepare();
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    Game::WarFront* front = war->GetLink();
    front->Conclude(front->GetSideOf(owner));
    front->Close();
    EXPECT_EQ(30, owner->GetRebellionCooldown());
    EXPECT_EQ(nullptr, owner->GetRebelNation());
    EXPECT_TRUE(rebel->IsRemoved());
    EXPECT_EQ(nullptr, RebelWar()) << "the war left the running list";
    EXPECT_EQ(owner, province->GetOwner());
    ASSERT_EQ(1u, rebellions->GetOutcomeEvents().size());
    EXPECT_EQ("crushed", gametestsupport::Utf8(rebellions->GetOutcomeEvents()[0]->title));
    EXPECT_EQ(owner, rebellions->GetOutcomeEvents()[0]->nation);

    // Grace: 30 days without a test, then the province may rise again.
    PlayDays(30);
    EXPECT_EQ(nullptr, owner->GetRebelNation());
    PlayDays(1);
    EXPECT_NE(nullptr, owner->GetRebelNation());
}

TEST_F(RebellionSessionTest, RebelsWhoWinBreakTheirProvinceAwayAsANationOfItsOwn)
{
    Prepare();
    PlayDays(1);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    const size_t nations = registry->GetNations().size();
    const int32_t nextIndex = registry->GetNextNationIndex();
    registry->NationCreated.Add(nullptr, [](scriptrt::ManagedObject*, Game::Nation*) { ++s_Created; });
    s_Created = 0;
    Game::WarFront* front = war->GetLink();
    front->Conclude(front->GetSideOf(war->GetDefender()));
    front->Close();

    ASSERT_EQ(nations + 1, registry->GetNations().size());
    EXPECT_EQ(1, s_Created);
    EXPECT_EQ(nextIndex + 1, registry->GetNextNationIndex());
    Game::Nation* freed = registry->GetNations().back();
    EXPECT_EQ(freed, province->GetOwner());
    EXPECT_EQ(freed->GetCapitalView(), province->GetView());
    EXPECT_EQ(owner, freed->GetFormerOwner());
    EXPECT_EQ(owner, freed->GetOriginNation());
    EXPECT_EQ(gametestsupport::Utf8(province->GetInfo()->displayName),
              gametestsupport::Utf8(freed->GetDefinition()->displayName))
        << "a province no scenario nation is named after keeps its own name";
    EXPECT_EQ(-1, freed->GetDefinition()->namePatternIndex);
    EXPECT_TRUE(owner->GetDefinition()->Contains(province->GetInfo()->key)) << "the former owner keeps a claim";
    EXPECT_EQ(nullptr, owner->FindProvince(province->GetInfo()->key));
    EXPECT_EQ(30, owner->GetRebellionCooldown());
    EXPECT_EQ(nullptr, owner->GetRebelNation());
    EXPECT_EQ(nullptr, RebelWar());
    ASSERT_EQ(1u, rebellions->GetOutcomeEvents().size());
    const Game::ScenarioEventDefinition* outcome = rebellions->GetOutcomeEvents()[0];
    EXPECT_EQ("won.elsewhere", gametestsupport::Utf8(outcome->title)) << "the province is held by a third nation";
    EXPECT_EQ(freed, outcome->nation);
    ASSERT_EQ(2, outcome->targets->Count());
    EXPECT_EQ(owner, (*outcome->targets)[0]->nation);
    EXPECT_EQ(freed, (*outcome->targets)[1]->nation);
    PlayDays(2); // the new nation plays its days
}

TEST_F(RebellionSessionTest, TheDrawRisesAtMostAtUnhappinessTimesTheFactor)
{
    Prepare();
    rebellions->unhappinessFactor = 0.1f;
    struct Case
    {
        float unhappiness;
        float draw;
        bool rises;
    };
    for (const Case& c : {Case{1.0f, 0.1f, true}, Case{1.0f, 0.11f, false}, Case{0.5f, 0.0f, true},
                          Case{0.5f, 0.05f, true}, Case{0.5f, 0.06f, false}})
        EXPECT_EQ(c.rises, rebellions->IsRebellionDraw(c.unhappiness, c.draw)) << c.unhappiness << " / " << c.draw;

    // Below the threshold a province takes no part; exactly at it, it draws.
    rebellions->unhappinessFactor = 1.0f;
    province->SetUnhappiness(0.49f);
    EXPECT_FALSE(rebellions->TryStartRebellion(owner, province));
    province->SetUnhappiness(0.5f);
    gametestsupport::SeedEngineRandom(3);
    bool rose = false;
    for (int32_t attempt = 0; attempt < 20 && !rose; ++attempt)
        rose = rebellions->TryStartRebellion(owner, province);
    EXPECT_TRUE(rose);
}

TEST_F(RebellionSessionTest, TheRebelArmyIsTheOwnersForcesSharedByWeightAndRoundedUp)
{
    Prepare();
    Game::UnitType* armour = (*units)[1];
    int32_t held = 0;
    for (int32_t i = 0; i < units->Count(); ++i)
        held += owner->GetModuleHost()->GetTotal((*units)[i]);
    ASSERT_LE(held, 10);
    owner->GetModuleHost()->AddStock(infantry, 10 - held, true);
    rebellions->rebelsCurve = VantoEngine::AnimationCurve::Linear(0.0f, 0.5f, 1.0f, 0.5f);
    rebellions->rebelUnitKeys = scriptrt::List<scriptrt::String*>::New();
    rebellions->rebelUnitKeys->Add(infantry->key);
    rebellions->rebelUnitKeys->Add(StringNew("no.such.unit"));
    rebellions->rebelUnitKeys->Add(armour->key);
    rebellions->rebelUnitWeights = scriptrt::List<int32_t>::New();
    for (int32_t weight : {1, 0, 3})
        rebellions->rebelUnitWeights->Add(weight);
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    ASSERT_EQ(10, owner->GetModuleHost()->GetMainState()->GetValue());
    EXPECT_EQ(2, rebel->GetModuleHost()->GetTotal(infantry)) << "ceil(0.5 x 1/4 x 10)";
    EXPECT_EQ(4, rebel->GetModuleHost()->GetTotal(armour)) << "ceil(0.5 x 3/4 x 10)";
}

TEST_F(RebellionSessionTest, AWeightTableThatCannotBeReadGivesTheRebelsNoArmyButTheyStillRise)
{
    Prepare();
    rebellions->rebelUnitWeights->Add(2); // two weights for one key
    {
        LogCapture log;
        m_Driver->AdvanceDay();
        EXPECT_TRUE(RebellionLogHas(log, "differ in number"));
    }
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    EXPECT_EQ(0, rebel->GetModuleHost()->GetTotal(infantry));
    EXPECT_NE(nullptr, RebelWar()) << "the rebellion runs without its army";

    struct Case
    {
        std::vector<int32_t> weights;
        bool repeatKind;
        const char* message;
    };
    for (const Case& c : {Case{{}, false, "differ in number"}, Case{{1, 1}, true, "is listed twice"}})
    {
        rebellions->rebelUnitKeys = scriptrt::List<scriptrt::String*>::New();
        rebellions->rebelUnitKeys->Add(infantry->key);
        if (c.repeatKind)
            rebellions->rebelUnitKeys->Add(infantry->key);
        rebellions->rebelUnitWeights = scriptrt::List<int32_t>::New();
        for (int32_t weight : c.weights)
            rebellions->rebelUnitWeights->Add(weight);
        Game::Nation* other = registry->AddRebelNation(StringNew(c.message));
        LogCapture log;
        rebellions->EquipRebels(other, owner);
        EXPECT_TRUE(RebellionLogHas(log, c.message)) << c.message;
        EXPECT_EQ(0, other->GetModuleHost()->GetTotal(infantry)) << c.message;
    }
}

TEST_F(RebellionSessionTest, ThePlayersRebellionIsConfirmedWithoutAPopupWindowAndItsBlocPartnerDoesNotRise)
{
    Prepare();
    Game::Nation* player = session->GetPlayerNation();
    Game::Nation* partner = registry->GetNationByIndex(0);
    ASSERT_EQ(player->GetBloc(), partner->GetBloc());
    Game::Province* playerProvince = player->GetProvinces().back();
    Game::Province* partnerProvince = partner->GetProvinces().back();
    province->SetUnhappiness(0.0f);
    playerProvince->SetUnhappiness(1.0f);
    const size_t notices = session->GetNotifications()->GetNotifications(0).size();
    rebellions->CheckNation(player);
    Game::Nation* rebel = player->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    owner = player;
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    EXPECT_TRUE(war->IsPlayerInvolved());
    ASSERT_NE(nullptr, war->GetLink());
    EXPECT_EQ(Game::FrontState::Mobilising, war->GetLink()->GetState()) << "no popup window to wait for";
    EXPECT_EQ(notices, session->GetNotifications()->GetNotifications(0).size()) << "the player is not notified";

    partnerProvince->SetUnhappiness(1.0f);
    rebellions->CheckNation(partner);
    EXPECT_EQ(nullptr, partner->GetRebelNation()) << "no new rebellion in a bloc while one runs";
}

TEST_F(RebellionSessionTest, TheReinforcedOutcomeSizesItsActionsFromTheOwnersEconomy)
{
    Prepare();
    Game::RebellionEventTemplate* eventTemplate = Game::RebellionEventTemplate::New();
    eventTemplate->titleKey = StringNew("{0} held");
    eventTemplate->descriptionKey = StringNew("reinforced");
    for (auto [kind, name] : {std::pair{3, "Value"}, std::pair{5, ""}, std::pair{7, "Other"}})
    {
        Game::NationActionDefinition* action = Game::NationActionDefinition::New();
        action->kind = kind;
        action->name = StringNew(name);
        action->amount = 99.0f;
        eventTemplate->actions->Add(action);
    }
    rebellions->reinforcedRebelsWonTemplate = eventTemplate;
    rebellions->actionRules->rules->Add(Game::RebellionActionRule::New(3, "Value", false, 2.0f));
    rebellions->actionRules->rules->Add(Game::RebellionActionRule::New(5, "", true, 4.0f));
    rebellions->actionRules->rules->Add(Game::RebellionActionRule::New(3, "Value", true, 1.0f));
    PlayDays(1);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    Game::WarFront* front = war->GetLink();
    Game::FrontSide* rebels = front->GetSideOf(war->GetDefender());
    rebels->SetActionEnabled(true);
    front->Conclude(rebels);
    front->Close();
    EXPECT_EQ(nullptr, RebelWar()) << "the closed front ends the war";
    ASSERT_EQ(1u, rebellions->GetOutcomeEvents().size());
    const Game::ScenarioEventDefinition* outcome = rebellions->GetOutcomeEvents()[0];
    const float economy = static_cast<float>(Game::Nation::GetEconomicValue(owner->GetStateSet()->GetEconomyModule()));
    scriptrt::List<Game::NationActionDefinition*>& actions = *outcome->GetStage(0)->actions;
    EXPECT_FLOAT_EQ(economy * 2.0f, actions[0]->amount) << "the first matching rule applies";
    EXPECT_FLOAT_EQ(0.0f, actions[1]->amount);
    EXPECT_FLOAT_EQ(99.0f, actions[2]->amount) << "no rule for it";
    EXPECT_FLOAT_EQ(99.0f, (*eventTemplate->actions)[0]->amount) << "the template keeps its own actions";
    EXPECT_EQ(gametestsupport::Utf8(owner->GetDefinition()->displayName) + " held",
              gametestsupport::Utf8(outcome->title));
    EXPECT_EQ(session->GetPlayerNation(), outcome->nation);
}

TEST_F(RebellionSessionTest, RebelsBeatenWithTheirActionEnabledAreNotCrushed)
{
    Prepare();
    PlayDays(1);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    const int32_t cooldown = owner->GetRebellionCooldown();
    Game::WarFront* front = war->GetLink();
    front->GetSideOf(war->GetDefender())->SetActionEnabled(true);
    front->Conclude(front->GetSideOf(owner));
    front->Close();
    EXPECT_TRUE(rebellions->GetOutcomeEvents().empty()) << "the player answers the rebels' action instead";
    EXPECT_EQ(cooldown, owner->GetRebellionCooldown()) << "no grace days";
    EXPECT_EQ(nullptr, RebelWar());
    EXPECT_EQ(nullptr, owner->GetRebelNation());
}

// What the war screens were asked while a rebellion test ran; the guard takes the hooks down again.
struct RebelScreenLog
{
    std::vector<std::string> calls;
    std::vector<std::string> titles;
    std::vector<std::string> texts;
    std::vector<int32_t> styles;
    std::vector<int32_t> flags;
    std::vector<const void*> objects;
    bool frontScreenShown = false;
    Game::RebellionStartContext* context = nullptr;
};

RebelScreenLog* s_RebelScreens = nullptr;

void RebelScreenRecord(const char* call, const void* object, scriptrt::String* title, scriptrt::String* text,
                       int32_t style, int32_t flag)
{
    s_RebelScreens->calls.emplace_back(call);
    s_RebelScreens->objects.push_back(object);
    s_RebelScreens->titles.push_back(title != nullptr ? gametestsupport::Utf8(title) : std::string());
    s_RebelScreens->texts.push_back(text != nullptr ? gametestsupport::Utf8(text) : std::string());
    s_RebelScreens->styles.push_back(style);
    s_RebelScreens->flags.push_back(flag);
}

class RebelScreens
{
public:
    RebelScreens()
    {
        s_RebelScreens = &log;
        Game::WarScreens& s = Game::WarManager::Screens;
        s = {};
        s.showMessage = [](scriptrt::String* title, scriptrt::String* text, int32_t style, int32_t flag)
        { RebelScreenRecord("showMessage", nullptr, title, text, style, flag); };
        s.showFrontMessage =
            [](Game::WarFront* front, scriptrt::String* title, scriptrt::String* text, int32_t style, int32_t flag)
        { RebelScreenRecord("showFrontMessage", front, title, text, style, flag); };
        s.isFrontScreenShown = [] { return s_RebelScreens->frontScreenShown; };
        s.closeFrontScreen = []
        {
            RebelScreenRecord("closeFrontScreen", nullptr, nullptr, nullptr, 0, 0);
            s_RebelScreens->frontScreenShown = false;
        };
        s.showRebellionConfirmation =
            [](Game::RebellionStartContext* context, scriptrt::String* title, scriptrt::String* text, int32_t style)
        {
            RebelScreenRecord("showRebellionConfirmation", context, title, text, style, 0);
            s_RebelScreens->context = context;
        };
    }
    ~RebelScreens()
    {
        Game::WarManager::Screens = {};
        s_RebelScreens = nullptr;
    }
    RebelScreens(const RebelScreens&) = delete;
    RebelScreens& operator=(const RebelScreens&) = delete;

    int32_t Calls(const char* call) const
    {
        return static_cast<int32_t>(std::count(log.calls.begin(), log.calls.end(), call));
    }
    size_t IndexOf(const char* call) const
    {
        return static_cast<size_t>(std::find(log.calls.begin(), log.calls.end(), call) - log.calls.begin());
    }

    RebelScreenLog log;
};

int32_t s_RebelWarsEnded = 0;

// Rebels beaten while their side's action is enabled are not crushed: the front screen closes, the
// popup (its callback bound to the front) tells of it, and the front's close ends the war once.
TEST_F(RebellionSessionTest, ArmedRebelsBeatenGetTheirPopupAndTheWarEndsOnce)
{
    Prepare();
    PlayDays(1);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    Game::Nation* rebel = war->GetDefender();
    Game::WarFront* front = war->GetLink();
    front->GetSideOf(rebel)->SetActionEnabled(true);
    s_RebelWarsEnded = 0;
    session->GetWarManager()->WarEnded.Add(nullptr, [](scriptrt::ManagedObject*, Game::War*) { ++s_RebelWarsEnded; });
    RebelScreens screens;
    screens.log.frontScreenShown = true;
    front->Conclude(front->GetSideOf(owner));
    front->Close();
    ASSERT_EQ(1, screens.Calls("showFrontMessage"));
    const size_t at = screens.IndexOf("showFrontMessage");
    EXPECT_EQ(front, screens.log.objects[at]);
    EXPECT_LT(screens.IndexOf("closeFrontScreen"), at) << "the screen closes before the popup";
    EXPECT_EQ(Game::Keys::kWarArmedRebelsBeatenTitleKey, screens.log.titles[at]);
    EXPECT_EQ(Game::Keys::kWarArmedRebelsBeatenTextKey, screens.log.texts[at]);
    EXPECT_EQ(Game::WarFront::kArmedRebelsBeatenPopupStyle, screens.log.styles[at]);
    EXPECT_EQ(Game::WarFront::kPopupFlag, screens.log.flags[at]);
    EXPECT_EQ(1, s_RebelWarsEnded);
    EXPECT_EQ(nullptr, RebelWar());
    EXPECT_EQ(nullptr, owner->GetRebelNation());
    EXPECT_TRUE(rebellions->GetOutcomeEvents().empty()) << "not crushed";
}

// A popup that answers inside its own call by ending the war and closing the front leaves one end.
TEST_F(RebellionSessionTest, AnArmedRebelsPopupThatEndsTheWarInsideItsCallLeavesOneEnd)
{
    Prepare();
    PlayDays(1);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    Game::WarFront* front = war->GetLink();
    front->GetSideOf(war->GetDefender())->SetActionEnabled(true);
    s_RebelWarsEnded = 0;
    session->GetWarManager()->WarEnded.Add(nullptr, [](scriptrt::ManagedObject*, Game::War*) { ++s_RebelWarsEnded; });
    RebelScreens screens;
    Game::WarManager::Screens.showFrontMessage =
        [](Game::WarFront* shown, scriptrt::String*, scriptrt::String*, int32_t, int32_t)
    {
        shown->GetWar()->GetManager()->EndWar(shown->GetWar());
        shown->Close();
    };
    front->Conclude(front->GetSideOf(owner));
    front->Close();
    EXPECT_EQ(1, s_RebelWarsEnded);
    EXPECT_EQ(Game::FrontState::Closed, front->GetState());
    EXPECT_EQ(nullptr, RebelWar());
    EXPECT_EQ(nullptr, owner->GetRebelNation());
}

// The player's use of the rebels' action from its war panel: the success or failure message, popup
// style 0 and flag 1, the player paying and the rebels getting the units.
TEST_F(RebellionSessionTest, ThePlayersUseOfTheRebelsActionShowsItsOutcome)
{
    Prepare();
    Game::SideAction* actionTemplate = session->GetWarManager()->actionTemplate;
    ASSERT_NE(nullptr, actionTemplate);
    actionTemplate->successTitleKey = StringNew("action.won.title");
    actionTemplate->successTextKey = StringNew("action.won.text");
    actionTemplate->failureTitleKey = StringNew("action.lost.title");
    actionTemplate->failureTextKey = StringNew("action.lost.text");
    auto* reward = static_cast<Game::ActionReward*>(scriptrt::ObjectNew(Game::ActionReward::StaticClass()));
    reward->key = infantry->key;
    reward->fraction = 1.0f;
    actionTemplate->rewards->Add(reward);
    actionTemplate->cooldownReset = 9;
    PlayDays(1);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    Game::Nation* rebel = war->GetDefender();
    Game::FrontSide* rebels = war->GetLink()->GetSideOf(rebel);
    Game::Nation* player = session->GetPlayerNation();
    ASSERT_NE(nullptr, player);
    ASSERT_EQ(nullptr, war->GetLink()->GetSideOf(player)) << "the player helps rebels it does not fight beside";
    Game::IntValueModule* primary = Game::IntValueModule::Of(player->GetPrimaryModule());
    primary->SetValue(1000000);
    RebelScreens screens;

    rebels->TryAction();
    EXPECT_EQ(0, screens.Calls("showMessage")) << "no action enabled, no use";

    rebels->SetActionEnabled(true);
    Game::SideAction* action = rebels->GetAction();
    action->Rescale(10);
    action->chance = 1.0f;
    const int32_t units = rebel->GetModuleHost()->GetTotal(infantry);
    const int32_t paid = primary->GetValue();
    rebels->TryAction();
    ASSERT_EQ(1, screens.Calls("showMessage"));
    EXPECT_EQ("action.won.title", screens.log.titles.back());
    EXPECT_EQ("action.won.text", screens.log.texts.back());
    EXPECT_EQ(Game::WarFront::kActionPopupStyle, screens.log.styles.back());
    EXPECT_EQ(Game::WarFront::kPopupFlag, screens.log.flags.back());
    EXPECT_EQ(9, action->GetCooldown());
    EXPECT_EQ(paid - action->GetCost1(), primary->GetValue()) << "the player pays";
    EXPECT_EQ(units + action->GetRewardBase(), rebel->GetModuleHost()->GetTotal(infantry)) << "the rebels gain";

    rebels->TryAction(); // cooling down
    action->SetCooldown(0);
    action->chance = -1.0f;
    rebels->TryAction(); // the roll lost
    ASSERT_EQ(3, screens.Calls("showMessage"));
    for (size_t i = 1; i < 3; ++i)
    {
        EXPECT_EQ("action.lost.title", screens.log.titles[i]) << i;
        EXPECT_EQ("action.lost.text", screens.log.texts[i]) << i;
    }
    EXPECT_EQ(9, action->GetCooldown()) << "a lost roll cools down too";
    EXPECT_EQ(units + action->GetRewardBase(), rebel->GetModuleHost()->GetTotal(infantry));
}

// A front screen left up after its front closed: the use is refused with its popup, and the player
// pays nothing for units that no front would take.
TEST_F(RebellionSessionTest, TheRebelsActionOnAClosedFrontCostsNothing)
{
    Prepare();
    Game::SideAction* actionTemplate = session->GetWarManager()->actionTemplate;
    ASSERT_NE(nullptr, actionTemplate);
    auto* reward = static_cast<Game::ActionReward*>(scriptrt::ObjectNew(Game::ActionReward::StaticClass()));
    reward->key = infantry->key;
    reward->fraction = 1.0f;
    actionTemplate->rewards->Add(reward);
    actionTemplate->chance = 1.0f;
    PlayDays(1);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    Game::WarFront* front = war->GetLink();
    Game::FrontSide* rebels = front->GetSideOf(war->GetDefender());
    rebels->SetActionEnabled(true);
    rebels->GetAction()->Rescale(10);
    Game::Nation* player = session->GetPlayerNation();
    Game::IntValueModule* primary = Game::IntValueModule::Of(player->GetPrimaryModule());
    primary->SetValue(1000000);
    front->Close();
    ASSERT_EQ(Game::FrontState::Closed, front->GetState());
    RebelScreens screens;
    rebels->TryAction();
    EXPECT_EQ(1000000, primary->GetValue()) << "nothing paid";
    EXPECT_EQ(0, rebels->GetAction()->GetCooldown()) << "no use started";
    EXPECT_EQ(0, rebels->GetForces()->total) << "no units committed to the closed front";
    EXPECT_EQ(1, screens.Calls("showMessage")) << "the refusal is the failure popup";
}

// The player's own rebellion waits for the popup's confirmation; only that makes and starts the front.
TEST_F(RebellionSessionTest, ThePlayersRebellionStartsOnlyOnConfirmation)
{
    Prepare();
    Game::WarManager* wars = session->GetWarManager();
    Game::PeaceTerm* pay = Game::PeaceTerm::New("pay", "term.pay", false);
    wars->peaceTerms->Add(pay);
    rebellions->rebelTermKeys->Add(StringNew("pay"));
    session->SetPlayerNation(owner);
    RebelScreens screens;
    rebellions->StartRebellion(owner, province);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    ASSERT_EQ(1, screens.Calls("showRebellionConfirmation"));
    Game::RebellionStartContext* context = screens.log.context;
    EXPECT_EQ(war, context->GetWar());
    EXPECT_EQ(nullptr, war->GetLink()) << "the front waits for the answer";
    EXPECT_NE(std::string::npos, screens.log.texts[0].find(gametestsupport::Utf8(province->GetInfo()->displayName)))
        << screens.log.texts[0];

    context->Confirm();
    Game::WarFront* front = war->GetLink();
    ASSERT_NE(nullptr, front);
    EXPECT_EQ(Game::FrontState::Mobilising, front->GetState());
    Game::FrontSide* ownerSide = front->GetSideOf(owner);
    ASSERT_NE(nullptr, ownerSide);
    ASSERT_EQ(1u, ownerSide->GetTerms().size());
    EXPECT_EQ(pay, ownerSide->GetTerms()[0]);
    context->Confirm();
    EXPECT_EQ(front, war->GetLink()) << "a second press makes no second front";
    EXPECT_EQ(1u, ownerSide->GetTerms().size());
}

// The war ended while its confirmation was up: the late answer makes no front.
TEST_F(RebellionSessionTest, AConfirmationAfterItsWarEndedMakesNoFront)
{
    Prepare();
    session->SetPlayerNation(owner);
    RebelScreens screens;
    rebellions->StartRebellion(owner, province);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    ASSERT_NE(nullptr, screens.log.context);
    war->Finish(false, true);
    session->GetWarManager()->EndWar(war);
    ASSERT_EQ(nullptr, RebelWar());
    screens.log.context->Confirm();
    EXPECT_EQ(nullptr, war->GetLink());
}

// A save taken while the confirmation is up holds a rebel war without its front; the loaded game
// neither shows the popup again nor leaves that war standing still.
TEST_F(RebellionSessionTest, ASaveTakenWhileTheConfirmationIsUpLoadsAFightingRebellion)
{
    Prepare();
    session->SetPlayerNation(owner);
    RebelScreens screens;
    rebellions->StartRebellion(owner, province);
    ASSERT_NE(nullptr, RebelWar());
    ASSERT_EQ(nullptr, RebelWar()->GetLink());
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    registry = session->GetWorldRegistry();
    owner = registry->GetNationByIndex(2);
    rebellions = session->GetRebellions();
    Game::War* loaded = RebelWar();
    ASSERT_NE(nullptr, loaded);
    ASSERT_NE(nullptr, loaded->GetLink()) << "the rebellion goes on as confirmed";
    EXPECT_EQ(Game::FrontState::Mobilising, loaded->GetLink()->GetState());
    EXPECT_EQ(owner->GetRebelNation(), loaded->GetDefender());
}

// The popup of the game played before the load is answered after it: the old war gets no front, and
// the loaded rebellion keeps its one.
TEST_F(RebellionSessionTest, AConfirmationOfTheGameBeforeALoadMakesNoFront)
{
    Prepare();
    session->SetPlayerNation(owner);
    RebelScreens screens;
    rebellions->StartRebellion(owner, province);
    Game::War* before = RebelWar();
    ASSERT_NE(nullptr, before);
    Game::RebellionStartContext* context = screens.log.context;
    ASSERT_NE(nullptr, context);
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    registry = session->GetWorldRegistry();
    owner = registry->GetNationByIndex(2);
    rebellions = session->GetRebellions();
    Game::War* loaded = RebelWar();
    ASSERT_NE(nullptr, loaded);
    ASSERT_NE(before, loaded);
    Game::WarFront* front = loaded->GetLink();
    ASSERT_NE(nullptr, front);
    const std::vector<uint8_t> resaved = SessionTestSave(*session);
    context->Confirm();
    EXPECT_EQ(nullptr, before->GetLink());
    EXPECT_EQ(front, loaded->GetLink());
    EXPECT_EQ(resaved, SessionTestSave(*session));
}

// A save taken while the popup of a war declared on the player is up holds that war without its
// front; the loaded game opens the front as the popup's button would, instead of leaving the war
// standing still.
TEST_F(RebellionSessionTest, ASaveTakenWhileTheDeclaredOnPopupIsUpLoadsTheFront)
{
    Prepare();
    session->SetPlayerNation(owner);
    Game::Nation* attacker = registry->GetNationByIndex(1);
    ASSERT_NE(nullptr, attacker);
    ASSERT_NE(owner, attacker);
    static int32_t asked = 0;
    asked = 0;
    Game::WarManager::Screens.showDeclaredOnPlayer = [](Game::War*, scriptrt::String*, scriptrt::String*, int32_t)
    { ++asked; };
    Game::War* war = session->GetWarManager()->StartWar(attacker, owner, false, true);
    ASSERT_NE(nullptr, war);
    ASSERT_EQ(1, asked);
    ASSERT_EQ(nullptr, war->GetLink());
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    Game::WarManager::Screens = {};
    registry = session->GetWorldRegistry();
    owner = registry->GetNationByIndex(2);
    Game::War* loaded = session->GetWarManager()->FindWar(registry->GetNationByIndex(1), owner);
    ASSERT_NE(nullptr, loaded);
    ASSERT_NE(nullptr, loaded->GetLink()) << "the war has its front";
    EXPECT_EQ(Game::FrontState::Created, loaded->GetLink()->GetState()) << "the player starts its own defence";
}

TEST_F(RebellionSessionTest, WithoutAPopupWindowThePlayersRebellionStartsAtOnce)
{
    Prepare();
    session->SetPlayerNation(owner);
    Game::WarManager::Screens = {};
    rebellions->StartRebellion(owner, province);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    ASSERT_NE(nullptr, war->GetLink());
    EXPECT_EQ(Game::FrontState::Mobilising, war->GetLink()->GetState());
}

// A confirmation pressed inside the popup's own call makes the front once.
TEST_F(RebellionSessionTest, AConfirmationAnsweredInsideItsPopupCallMakesOneFront)
{
    Prepare();
    session->SetPlayerNation(owner);
    RebelScreens screens;
    Game::WarManager::Screens.showRebellionConfirmation =
        [](Game::RebellionStartContext* context, scriptrt::String*, scriptrt::String*, int32_t)
    {
        context->Confirm();
        context->Confirm();
    };
    rebellions->StartRebellion(owner, province);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    ASSERT_NE(nullptr, war->GetLink());
    EXPECT_EQ(Game::FrontState::Mobilising, war->GetLink()->GetState());
}

// A computer nation's rebellion is posted with a button that looks at the attacker.
TEST_F(RebellionSessionTest, AComputersRebellionNoticeCarriesTheStartContext)
{
    Prepare();
    RebelScreens screens;
    const size_t notices = session->GetNotifications()->GetNotifications(0).size();
    rebellions->StartRebellion(owner, province);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    EXPECT_NE(nullptr, war->GetLink()) << "started at once";
    EXPECT_EQ(0, screens.Calls("showRebellionConfirmation"));
    const auto& posted = session->GetNotifications()->GetNotifications(0);
    ASSERT_EQ(notices + 1, posted.size());
    const Game::PopupMessage* message = posted.back()->GetPopup();
    ASSERT_NE(nullptr, message);
    auto* context = dynamic_cast<Game::RebellionStartContext*>(message->callback);
    ASSERT_NE(nullptr, context);
    EXPECT_EQ(war, context->GetWar());
    Game::WarFront* front = war->GetLink();
    context->Confirm();
    EXPECT_EQ(front, war->GetLink()) << "a started war's context makes no second front";
}

// The rebels' action is sized each day from the units the owner has in service and cools down a day;
// a load sizes it again without a day passing.
TEST_F(RebellionSessionTest, TheRebelActionCoolsDownDailyAndComesBackFromASave)
{
    Prepare();
    Game::SideAction* actionTemplate = session->GetWarManager()->actionTemplate;
    ASSERT_NE(nullptr, actionTemplate);
    actionTemplate->rewardFactor = 0.5f;
    actionTemplate->cost1PerUnit = 10;
    actionTemplate->cost2PerUnit = 100;
    actionTemplate->cooldownReset = 12;
    PlayDays(1);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    Game::WarFront* front = war->GetLink();
    Game::FrontSide* rebels = front->GetSideOf(war->GetDefender());
    EXPECT_FALSE(rebels->IsActionEnabled());
    rebels->SetActionEnabled(true);
    Game::SideAction* action = rebels->GetAction();
    EXPECT_EQ(12, action->cooldownReset) << "the template's settings";
    EXPECT_NE(actionTemplate, action);
    action->SetCooldown(5);
    EXPECT_EQ(actionTemplate->cooldownReset, 12) << "the template is not the side's";
    const int32_t size = owner->GetModuleHost()->GetMainState()->GetValue();
    ASSERT_GT(size, 0);
    front->Update(false);
    EXPECT_EQ(4, action->GetCooldown());
    const int32_t base = VantoEngine::Mathf::RoundToInt(0.5f * static_cast<float>(size));
    EXPECT_EQ(base, action->GetRewardBase());
    EXPECT_EQ(10 * base, action->GetCost1());
    EXPECT_EQ(100 * base, action->GetCost2());
    EXPECT_FALSE(front->GetSideOf(owner)->IsActionEnabled()) << "only the rebels' side was armed";

    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    registry = session->GetWorldRegistry();
    owner = registry->GetNationByIndex(2);
    Game::War* loaded = RebelWar();
    ASSERT_NE(nullptr, loaded);
    Game::FrontSide* loadedRebels = loaded->GetLink()->GetSideOf(loaded->GetDefender());
    ASSERT_NE(nullptr, loadedRebels);
    ASSERT_TRUE(loadedRebels->IsActionEnabled());
    EXPECT_EQ(4, loadedRebels->GetAction()->GetCooldown()) << "a load is not a day";
    // The template is game data: the loaded session's own.
    const Game::SideAction* loadedTemplate = session->GetWarManager()->actionTemplate;
    EXPECT_EQ(loadedTemplate->cooldownReset, loadedRebels->GetAction()->cooldownReset);
    EXPECT_EQ(VantoEngine::Mathf::RoundToInt(loadedTemplate->rewardFactor * static_cast<float>(size)),
              loadedRebels->GetAction()->GetRewardBase())
        << "sized on load";
    EXPECT_EQ(saved, SessionTestSave(*session));
}

TEST_F(RebellionSessionTest, ANationMadeFromAProvinceIsNamedTakesItsStateAndItsRelationsLinks)
{
    Prepare();
    const size_t nations = registry->GetNations().size();
    EXPECT_EQ(nullptr, registry->CreateNationFromProvince(nullptr, owner, owner, nullptr, false, false, false, false));
    EXPECT_EQ(nullptr,
              registry->CreateNationFromProvince(province, nullptr, owner, nullptr, false, false, false, false));
    EXPECT_EQ(nations, registry->GetNations().size()) << "nothing is made for a missing province or owner";

    // A province named like a scenario nation takes a drawn name pattern, kept for later builds.
    Game::ScenarioNationSetup* historical =
        static_cast<Game::ScenarioNationSetup*>(scriptrt::ObjectNew(Game::ScenarioNationSetup::StaticClass()));
    historical->name = province->GetInfo()->key;
    session->GetCurrentScenario()->nationSetups->Add(historical);
    Game::DefinitionDatabase* database = session->GetDefinitionDatabase();
    database->namePatterns = scriptrt::List<scriptrt::String*>::New();
    database->namePatterns->Add(StringNew("Free {0}"));
    database->namePatterns->Add(StringNew("New {0}"));

    // Released willingly by a third nation (the origin), not hostile to the owner, from a set-up.
    Game::Nation* origin = registry->GetNationByIndex(3);
    Game::NationSetupRecord* setup = Game::NationSetupRecord::New();
    setup->module13Value = 4;
    setup->treasury = 123;
    setup->debt = 5;
    setup->period = 9;
    const int32_t nextIndex = registry->GetNextNationIndex();
    Game::Nation* made = registry->CreateNationFromProvince(province, owner, origin, setup, false, true, false, false);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(nations + 1, registry->GetNations().size());
    EXPECT_EQ(nextIndex, made->GetIndex());
    EXPECT_EQ(nextIndex + 1, registry->GetNextNationIndex());
    EXPECT_EQ(made, province->GetOwner());
    EXPECT_EQ(nullptr, registry->FindDefinition(made->GetDefinition()->key)) << "not a scenario definition";

    const Game::NationDefinition& definition = *made->GetDefinition();
    const int32_t pattern = definition.namePatternIndex;
    ASSERT_TRUE(pattern == 0 || pattern == 1);
    const std::string provinceName = gametestsupport::Utf8(province->GetInfo()->displayName);
    EXPECT_EQ(std::string(pattern == 0 ? "Free " : "New ") + provinceName,
              gametestsupport::Utf8(definition.displayName));
    int32_t again = 7;
    EXPECT_EQ(gametestsupport::Utf8(definition.displayName), gametestsupport::Utf8(Game::WorldRegistry::MakeNationName(
                                                                 province->GetInfo()->key, true, pattern, again)))
        << "the kept index builds the same name without a new draw";
    EXPECT_EQ(-1, again);
    ASSERT_EQ(1u, definition.traits.size());
    EXPECT_EQ(province->GetInfo()->culture, definition.traits[0]);
    EXPECT_FALSE(Game::NationColourPalette::IsCloseTo(definition.colour, origin->GetDefinition()->colour.r,
                                                      origin->GetDefinition()->colour.g,
                                                      origin->GetDefinition()->colour.b));

    EXPECT_EQ(origin, made->GetOriginNation());
    EXPECT_TRUE(made->IsCreatedByOrigin());
    EXPECT_EQ(nullptr, made->GetFormerOwner()) << "released without hostility";
    EXPECT_FALSE(owner->GetDefinition()->Contains(province->GetInfo()->key)) << "no claim recorded";
    EXPECT_EQ(4, Game::IntValueModule::Of(made->GetKind13Module())->GetValue());
    EXPECT_EQ(123, Game::IntValueModule::Of(made->GetStateSet()->GetTreasury())->GetValue());
    EXPECT_EQ(5, Game::IntValueModule::Of(made->GetStateSet()->GetDebt())->GetValue());
    EXPECT_EQ(9, definition.nationPeriod);
    PlayDays(3); // the new nation takes part in the day
    EXPECT_EQ(made, province->GetOwner());
}

TEST_F(RebellionSessionTest, ClearingTheWarsLetsTheRebelsGoEvenWhenOnlyTheOwnersLinkNamesThem)
{
    Prepare();
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    rebel->SetParentNation(nullptr); // as after a load: only the owner's link is kept
    session->GetWarManager()->ClearWars();
    EXPECT_EQ(nullptr, owner->GetRebelNation());
    EXPECT_TRUE(rebel->IsRemoved());
    EXPECT_TRUE(registry->GetRebelNations().empty());
    PlayDays(1);
    EXPECT_NE(nullptr, owner->GetRebelNation()) << "the owner may rise again";
}

TEST_F(RebellionSessionTest, ARunningRebellionComesBackFromASaveAndIsSettledAfterIt)
{
    Prepare();
    PlayDays(1);
    ASSERT_NE(nullptr, owner->GetRebelNation());
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    owner = registry->GetNationByIndex(2);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel) << "the owner's link is restored";
    EXPECT_TRUE(rebel->IsRebel());
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    ASSERT_NE(nullptr, war->GetLink());
    EXPECT_EQ(rebel, war->GetDefender()) << "the war and the owner name the same rebel";
    EXPECT_EQ(1u, registry->GetRebelNations().size());
    Game::WarFront* front = war->GetLink();
    front->Conclude(front->GetSideOf(owner));
    front->Close();
    EXPECT_EQ(nullptr, owner->GetRebelNation());
    EXPECT_TRUE(rebel->IsRemoved());
    EXPECT_EQ(30, owner->GetRebellionCooldown());
    PlayDays(2);
}

TEST_F(RebellionSessionTest, ThePlayersConquestAndItsCrushedRebellionAreAchievementsUnlockedOnce)
{
    NovaBehaviour& native = Make(Game::AchievementManager::StaticClass(), false, "Achievements");
    native.GetGameObject().Activate();
    auto* achievements = Instance<Game::AchievementManager>(native);
    ASSERT_EQ(achievements, Game::AchievementManager::GetInstance());
    achievements->conquest->title = StringNew("Conqueror");
    Prepare();
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    ASSERT_EQ(GameSession::kStatePlaying, session->GetGameState());
    Game::Nation* player = session->GetPlayerNation();

    // A computer nation's gain is no achievement; the player's is, once.
    Game::Nation* other = registry->GetNationByIndex(3);
    owner->TakeProvince(other, owner->GetProvinces().back(), true, false, true, true);
    EXPECT_TRUE(achievements->GetReported().empty());
    LogCapture log;
    owner->TakeProvince(player, owner->GetProvinces().back(), true, false, true, true);
    owner->TakeProvince(player, owner->GetProvinces().back(), true, false, true, true);
    ASSERT_EQ(1u, achievements->GetReported().size());
    EXPECT_EQ(achievements->conquest, achievements->GetReported()[0]);
    EXPECT_TRUE(achievements->conquest->unlocked);
    EXPECT_TRUE(RebellionLogHas(log, "Conqueror"));

    // A rebellion against the player, crushed.
    player->GetProvinces().back()->SetUnhappiness(1.0f);
    province->SetUnhappiness(0.0f);
    rebellions->CheckNation(player);
    owner = player;
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    Game::WarFront* front = war->GetLink();
    front->Conclude(front->GetSideOf(player));
    front->Close();
    ASSERT_EQ(2u, achievements->GetReported().size());
    EXPECT_EQ(achievements->warOutcomeCrushed, achievements->GetReported()[1]);
}

// Only a new resolution the player's nation proposed earns the resolution achievement when it comes into
// force; a computer's and a repeal's do not.
TEST_F(RebellionSessionTest, APassedResolutionOfThePlayerIsTheResolutionAchievementOnce)
{
    NovaBehaviour& native = Make(Game::AchievementManager::StaticClass(), false, "Achievements");
    native.GetGameObject().Activate();
    auto* achievements = Instance<Game::AchievementManager>(native);
    Prepare();
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    Game::Nation* player = session->GetPlayerNation();
    Game::ResolutionDefinition* definition = Game::ResolutionDefinition::New("open");
    const auto enact = [definition](Game::Nation* proposer, bool repeal)
    {
        Game::Resolution* resolution = definition->CreateResolution();
        resolution->Proposer = proposer;
        resolution->IsRepealVote = repeal;
        resolution->Enact();
    };
    LogCapture quiet;
    enact(owner, false);
    enact(player, true);
    enact(nullptr, false);
    EXPECT_TRUE(achievements->GetReported().empty());
    enact(player, false);
    enact(player, false);
    ASSERT_EQ(1u, achievements->GetReported().size());
    EXPECT_EQ(achievements->resolutionPassed, achievements->GetReported()[0]);
}

TEST_F(RebellionSessionTest, AProvinceItsOwnerClaimsWithItsOwnCultureStaysWhenTheRebelsWin)
{
    Prepare();
    Game::NationDefinition* definition = owner->GetDefinition();
    definition->claimKeys->Add(Game::ProvinceKeyEntry::New(province->GetInfo()->key));
    definition->traitKeys->Add(Game::ProvinceKeyEntry::New(province->GetInfo()->cultureKey));
    PlayDays(1);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    const size_t nations = registry->GetNations().size();
    Game::WarFront* front = war->GetLink();
    front->Conclude(front->GetSideOf(war->GetDefender()));
    front->Close();
    EXPECT_EQ(nations, registry->GetNations().size());
    EXPECT_EQ(owner, province->GetOwner());
    ASSERT_EQ(1u, rebellions->GetOutcomeEvents().size());
    EXPECT_EQ("won", gametestsupport::Utf8(rebellions->GetOutcomeEvents()[0]->title)) << "not displaced";
    ASSERT_EQ(1, rebellions->GetOutcomeEvents()[0]->targets->Count());
    EXPECT_EQ(owner, (*rebellions->GetOutcomeEvents()[0]->targets)[0]->nation);
}

TEST_F(RebellionSessionTest, WithoutAWarManagerTheRebelsRiseAndNoWarFollows)
{
    Prepare();
    VantoEngine::Object::DestroyImmediate(session->GetWarManager()->get_gameObject());
    rebellions->CheckNation(owner);
    ASSERT_NE(nullptr, owner->GetRebelNation()) << "the rebel nation and its links remain";
    EXPECT_EQ(province, owner->GetRebelNation()->GetProvinces()[0]);
    PlayDays(2);
}

TEST_F(RebellionSessionTest, EachDayTheProvincesTakeTheirOwnersTerms)
{
    Prepare();
    province->modifier = 99.0f;
    PlayDays(1);
    EXPECT_FLOAT_EQ(Game::Province::ComputeOwnerTerms(*owner).modifier, province->GetModifier());
}

TEST_F(RebellionSessionTest, ASessionDestroyedWithARebellionRunningTearsDownCleanly)
{
    Prepare();
    PlayDays(1);
    ASSERT_NE(nullptr, RebelWar());
    VantoEngine::Object::DestroyImmediate(session->get_gameObject());
    Frame();
    EXPECT_EQ(nullptr, GameSession::GetCurrent());
    EXPECT_EQ(nullptr, Game::RebellionManager::GetCurrent());
}

// The session goes with the war alerts up, the rebellion's confirmation waiting and the rebels' action
// on: the answers and clicks that come after it find no war to act on.
TEST_F(RebellionSessionTest, ASessionDestroyedWithAlertsAndPopupsUpLeavesTheirAnswersHarmless)
{
    Prepare();
    session->SetPlayerNation(owner);
    Game::NotificationManager* notifications = session->GetNotifications();
    ASSERT_NE(nullptr, notifications);
    ASSERT_TRUE(notifications->SetUpSources(GameSession::kStatePlaying, owner, registry));
    RebelScreens screens;
    rebellions->StartRebellion(owner, province);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    Game::RebellionStartContext* context = screens.log.context;
    ASSERT_NE(nullptr, context);
    Game::War* declared = session->GetWarManager()->StartWar(registry->GetNationByIndex(1), owner, false, true);
    ASSERT_NE(nullptr, declared);
    ASSERT_NE(nullptr, declared->GetLink());
    Game::WarNotification* alert = notifications->GetWarSource()->ShowWarNotification(declared);
    ASSERT_NE(nullptr, alert);
    Game::FrontSide* side = declared->GetLink()->GetFirstSide();
    side->SetActionEnabled(true);

    VantoEngine::Object::DestroyImmediate(session->get_gameObject());
    Frame();
    ASSERT_EQ(nullptr, GameSession::GetCurrent());
    context->Confirm();
    EXPECT_EQ(nullptr, war->GetLink());
    EXPECT_FALSE(alert->Activate());
    alert->Update();
    side->TryAction();
    EXPECT_EQ(0, side->GetAction()->GetCooldown());
}

TEST_F(RebellionSessionTest, RebelsWhoWinEndTheirWarOnceAndLeavePlay)
{
    Prepare();
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    static int32_t s_Ended = 0;
    s_Ended = 0;
    session->GetWarManager()->WarEnded.Add(nullptr, [](scriptrt::ManagedObject*, Game::War*) { ++s_Ended; });
    Game::WarFront* front = war->GetLink();
    front->Conclude(front->GetSideOf(rebel));
    front->Close();
    EXPECT_EQ(1, s_Ended);
    EXPECT_EQ(nullptr, owner->GetRebelNation());
    EXPECT_TRUE(rebel->IsRemoved());
    EXPECT_EQ(nullptr, RebelWar());
    EXPECT_FALSE(rebellions->GetOutcomeEvents().empty());
    PlayDays(3);
}

// A listener of the war's end that takes the rebel nation out of the world at once: the settlement
// that is running goes on without it.
TEST_F(RebellionSessionTest, ARebelDestroyedWhileItsWarIsSettledLeavesTheSettlementWhole)
{
    Prepare();
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    static Game::Nation* s_Rebel = nullptr;
    s_Rebel = rebel;
    session->GetWarManager()->WarEnded.Add(nullptr,
                                           [](scriptrt::ManagedObject*, Game::War*)
                                           {
                                               if (VantoEngine::IsAlive(s_Rebel))
                                                   VantoEngine::Object::DestroyImmediate(s_Rebel->get_gameObject());
                                           });
    Game::WarFront* front = war->GetLink();
    const size_t before = rebellions->GetOutcomeEvents().size();
    front->Conclude(front->GetSideOf(rebel));
    front->Close();
    EXPECT_EQ(before + 1, rebellions->GetOutcomeEvents().size());
    EXPECT_EQ(nullptr, owner->GetRebelNation());
    EXPECT_EQ(nullptr, RebelWar());
    PlayDays(3);
    s_Rebel = nullptr;
}

TEST_F(RebellionSessionTest, TheOwnerRemovedWithItsRebellionRunningEndsTheRebelWar)
{
    Prepare();
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    registry->RemoveNation(owner);
    Frame();
    PlayDays(40);
    EXPECT_EQ(nullptr, RebelWar());
    for (Game::War* war : session->GetWarManager()->GetWars())
        EXPECT_FALSE(war->Involves(rebel));
    EXPECT_TRUE(rebel->IsRemoved()) << "a rebel whose owner is gone leaves play with its war";
}

TEST_F(RebellionSessionTest, BothSidesOfARebelFrontGoneTheSameDayCloseIt)
{
    Prepare();
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    Game::War* war = RebelWar();
    ASSERT_NE(nullptr, war);
    Game::WarFront* front = war->GetLink();
    registry->RemoveRebelNation(rebel);
    registry->RemoveNation(owner);
    Frame();
    PlayDays(40);
    EXPECT_EQ(nullptr, RebelWar());
    EXPECT_EQ(Game::FrontState::Closed, front->GetState());
    for (Game::War* running : session->GetWarManager()->GetWars())
        EXPECT_NE(war, running);
}

// The game a load replaces takes its rebels with it: the loaded rebel is made afresh over the loaded
// database, one stock record per unit type, not the old rebel with the old records beside the new.
TEST_F(RebellionSessionTest, ALoadedGameMakesItsRebelsAfreshOverTheLoadedDatabase)
{
    Prepare();
    PlayDays(1);
    Game::Nation* before = owner->GetRebelNation();
    ASSERT_NE(nullptr, before);
    const int32_t armed = before->GetModuleHost()->GetTotal(infantry);
    ASSERT_GT(armed, 0);
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    EXPECT_TRUE(before->IsRemoved());
    ASSERT_EQ(1u, registry->GetRebelNations().size());
    Game::Nation* rebel = registry->GetRebelNations()[0];
    EXPECT_NE(before, rebel);
    scriptrt::List<Game::UnitType*>* loadedUnits = session->GetDefinitionDatabase()->unitTypes;
    EXPECT_EQ(loadedUnits->Count(), rebel->GetModuleHost()->GetRecords().Count());
    EXPECT_EQ(armed, rebel->GetModuleHost()->GetTotal((*loadedUnits)[0]));
}

// A new game after one with a rebellion starts without the old rebels and numbers its own from 0.
TEST_F(RebellionSessionTest, ClearingTheWorldEndsTheRebelNationsToo)
{
    Prepare();
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    registry->Clear();
    EXPECT_TRUE(registry->GetRebelNations().empty());
    EXPECT_TRUE(rebel->IsRemoved());
    EXPECT_EQ(0, registry->GetNextRebelIndex());
}

TEST_F(RebellionSessionTest, ASavedRunningRebellionPlaysOnAsItWouldHaveWithoutTheLoad)
{
    Prepare();
    PlayDays(1);
    ASSERT_NE(nullptr, owner->GetRebelNation());
    const std::vector<uint8_t> saved = SessionTestSave(*session);
    const uint64_t savedHash = SavedStateHashOf(*session);
    // A save leaves the generator out, so the loaded game is given the draws the first run had: the
    // front's battlefield and its next change are drawn from it.
    const VantoEngine::Random::State draws = VantoEngine::Random::get_state();
    PlayDays(12);
    const uint64_t playedHash = SavedStateHashOf(*session);
    const std::vector<uint8_t> played = SessionTestSave(*session);
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(*session, saved));
    }
    VantoEngine::Random::set_state(draws);
    EXPECT_EQ(savedHash, SavedStateHashOf(*session));
    ASSERT_EQ(1u, registry->GetRebelNations().size());
    const Game::NationDefinition* definition = registry->GetRebelNations()[0]->GetDefinition();
    EXPECT_EQ(Game::NationDefinition::kNameOfProvince, definition->nameKind) << "the rebel keeps the name it rose with";
    EXPECT_EQ(gametestsupport::Utf8(province->GetInfo()->key), gametestsupport::Utf8(definition->originKey));
    const std::vector<uint8_t> again = SessionTestSave(*session);
    const auto differs = std::mismatch(saved.begin(), saved.end(), again.begin(), again.end());
    EXPECT_EQ(saved.size(), again.size());
    EXPECT_EQ(saved.end(), differs.first) << "first difference at byte " << (differs.first - saved.begin());
    PlayDays(12);
    EXPECT_EQ(playedHash, SavedStateHashOf(*session));
    EXPECT_EQ(played, SessionTestSave(*session));
}

// The owner's own day ends the war of its vanished rebels, and a listener of that end removes the owner
// while its day is still running: the day finishes and the world goes on without either.
TEST_F(RebellionSessionTest, ANationRemovedDuringItsOwnDayFinishesTheDay)
{
    Prepare();
    PlayDays(1);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    static Game::Nation* s_Owner = nullptr;
    static Game::WorldRegistry* s_Registry = nullptr;
    s_Owner = owner;
    s_Registry = registry;
    session->GetWarManager()->WarEnded.Add(nullptr,
                                           [](scriptrt::ManagedObject*, Game::War*)
                                           {
                                               if (s_Owner != nullptr && !s_Owner->IsRemoved())
                                                   s_Registry->RemoveNation(s_Owner);
                                           });
    VantoEngine::Object::DestroyImmediate(rebel->get_gameObject());
    PlayDays(1);
    EXPECT_TRUE(owner->IsRemoved());
    EXPECT_EQ(nullptr, RebelWar());
    Frame();
    PlayDays(3);
    for (Game::Nation* nation : registry->GetNations())
        EXPECT_NE(owner, nation);
    s_Owner = nullptr;
    s_Registry = nullptr;
}

// ---- Scenario goals ----

class NationObjectSessionTest : public RebellionSessionTest
{
protected:
    static std::vector<std::string> Keys(scriptrt::List<scriptrt::String*>* list)
    {
        std::vector<std::string> keys;
        for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
            keys.push_back(scriptrt::StringToUTF8((*list)[i]));
        return keys;
    }

    // The nation objects directly under the nation's game object.
    static std::vector<Game::NationObject*> ObjectsUnder(Game::Nation* nation)
    {
        std::vector<Game::NationObject*> found;
        scriptrt::TypedArray<Game::NationObject*>* all =
            nation->get_gameObject()->GetComponentsInChildren<Game::NationObject>(true);
        for (size_t i = 0; all != nullptr && i < all->Length(); ++i)
            found.push_back((*all)[i]);
        return found;
    }
};

// A new game gives every nation one object under it, named after it and bound to it, with the current
// entry's keys; the player's nation lists its own, with none shown until a saved choice names one.
TEST_F(NationObjectSessionTest, ANewGameGivesEveryNationItsObjectAndThePlayerListsIts)
{
    m_WithNationObjects = true;
    Prepare();
    Game::NationObjectManager* objects = session->GetNationObjectManager();
    ASSERT_TRUE(VantoEngine::IsAlive(objects));
    EXPECT_EQ(session->get_transform(), ParentOf(objects));
    EXPECT_EQ(session->GetCurrentScenario(), objects->GetScenario());
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    const auto& nations = registry->GetNations();
    EXPECT_EQ(nations.size(), objects->GetObjects().size());
    for (Game::Nation* nation : nations)
    {
        const std::vector<Game::NationObject*> under = ObjectsUnder(nation);
        ASSERT_EQ(1u, under.size()) << scriptrt::StringToUTF8(nation->get_name());
        Game::NationObject* object = under[0];
        EXPECT_EQ(nation, object->GetNation());
        EXPECT_EQ(scriptrt::StringToUTF8(nation->GetDefinition()->displayName),
                  scriptrt::StringToUTF8(object->get_name()));
        EXPECT_EQ(std::vector<std::string>{"coin"}, Keys(object->firstKeys));
        EXPECT_EQ(std::vector<std::string>{"seal"}, Keys(object->secondKeys));
        EXPECT_EQ(nation->IsPlayer() ? 1u : 0u, nation->GetNationObjects().size());
        EXPECT_EQ(nullptr, nation->GetActiveNationObject());
    }
    // The copies' lists are their own.
    (*objects->entries)[0]->firstKeys->Add(StringNew("later"));
    EXPECT_EQ(std::vector<std::string>{"coin"}, Keys(objects->GetObjects()[0]->firstKeys));

    // A saved choice is shown once and consumed.
    Game::Nation* player = session->GetPlayerNation();
    player->SetSavedObjectIndex(0);
    player->CollectNationObjects();
    EXPECT_EQ(ObjectsUnder(player)[0], player->GetActiveNationObject());
    player->CollectNationObjects();
    EXPECT_EQ(nullptr, player->GetActiveNationObject());
}

TEST_F(NationObjectSessionTest, ADisabledManagerOrALoadedGameMakesNoObjects)
{
    m_WithNationObjects = true;
    Prepare();
    LogCapture quiet;
    session->GetNationObjectManager()->StartPlay(session->GetCurrentScenario(), registry, true);
    EXPECT_TRUE(session->GetNationObjectManager()->GetObjects().empty());
    session->GetNationObjectManager()->enabled = false;
    session->StartPlay(false);
    EXPECT_TRUE(session->GetNationObjectManager()->GetObjects().empty());
    for (Game::Nation* nation : registry->GetNations())
        EXPECT_TRUE(ObjectsUnder(nation).empty());
}

TEST_F(NationObjectSessionTest, AnEnabledManagerWithoutACurrentEntryIsANullReference)
{
    m_WithNationObjects = true;
    Prepare();
    session->GetNationObjectManager()->currentIndex = 1;
    EXPECT_EQ(nullptr, session->GetNationObjectManager()->GetCurrentEntry());
    EXPECT_EQ("NullReferenceException: the nation-object manager's current entry is null.",
              gametestsupport::RaisedBy([&] { owner->SpawnNationObject(); }));
    EXPECT_TRUE(ObjectsUnder(owner).empty());
}

// A rebel nation shows the rebel entry's object from its rising; when the rebels are crushed and
// leave play the object is destroyed with them.
TEST_F(NationObjectSessionTest, ARebelNationShowsItsObjectUntilItLeavesPlay)
{
    m_WithNationObjects = true;
    Prepare();
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    Game::NationObjectManager* objects = session->GetNationObjectManager();
    const size_t before = objects->GetObjects().size();
    LogCapture quiet;
    rebellions->CheckNation(owner);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    Game::NationObject* shown = rebel->GetActiveNationObject();
    ASSERT_TRUE(VantoEngine::IsAlive(shown));
    EXPECT_EQ(rebel, shown->GetNation());
    EXPECT_EQ(rebel->get_transform(), ParentOf(shown));
    EXPECT_EQ(std::vector<std::string>{"torch"}, Keys(shown->firstKeys));
    EXPECT_EQ(before + 1, objects->GetObjects().size());

    owner->ReleaseRebelNation();
    EXPECT_EQ(before, objects->GetObjects().size());
    EXPECT_EQ(nullptr, shown->GetNation());
    Frame();
    EXPECT_FALSE(VantoEngine::IsAlive(shown));
}

// An object destroyed on its own before its rebels leave play is let go; a session destroyed with
// the nations' objects and a rebel's object in play tears down cleanly.
TEST_F(NationObjectSessionTest, ObjectsDestroyedEarlyOrWithTheSessionAreLetGoCleanly)
{
    m_WithNationObjects = true;
    m_SeparatismLevels = 2;
    Prepare();
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    Game::NationObjectManager* objects = session->GetNationObjectManager();
    LogCapture quiet;
    rebellions->CheckNation(owner);
    Game::Nation* rebel = owner->GetRebelNation();
    ASSERT_NE(nullptr, rebel);
    Game::NationObject* shown = rebel->GetActiveNationObject();
    VantoEngine::Object::DestroyImmediate(shown->get_gameObject());
    owner->ReleaseRebelNation();
    EXPECT_EQ(nullptr, owner->GetRebelNation());
    EXPECT_EQ(registry->GetNations().size(), objects->GetObjects().size());

    rebellions->CheckNation(owner);
    ASSERT_NE(nullptr, owner->GetRebelNation());
    PlayDays(1);
    VantoEngine::Object::DestroyImmediate(session->get_gameObject());
    Frame();
    EXPECT_EQ(nullptr, GameSession::GetCurrent());
}

class SeparatismSessionTest : public RebellionSessionTest
{
protected:
    // The player's nation shares the culture of its first province only.
    void PrepareSeparatism(int32_t levels)
    {
        m_SeparatismLevels = levels;
        Prepare();
        player = session->GetPlayerNation();
        Game::NationDefinition* definition = player->GetDefinition();
        definition->traitKeys = Game::NationDefinition::KeyList::New();
        definition->traitKeys->Add(Game::ProvinceKeyEntry::New(player->GetProvinces()[0]->GetInfo()->cultureKey));
        separatism = session->GetProvinceManager();
        ASSERT_TRUE(VantoEngine::IsAlive(separatism));
    }

    size_t ForeignProvinces() const
    {
        size_t count = 0;
        const scriptrt::String* own = player->GetProvinces()[0]->GetInfo()->cultureKey;
        for (const Game::Province* province : player->GetProvinces())
            count += scriptrt::StringEquals(province->GetInfo()->cultureKey, own) ? 0 : 1;
        return count;
    }

    Game::Nation* player = nullptr;
    Game::SeparatismManager* separatism = nullptr;
};

// A new game gives each player province of a foreign culture a record at the first level with its
// full countdown; a loaded game waits for its save.
TEST_F(SeparatismSessionTest, ANewGameGivesThePlayersForeignProvincesTheirRecordsAtTheFirstLevel)
{
    PrepareSeparatism(3);
    EXPECT_EQ(session->get_transform(), ParentOf(separatism));
    {
        LogCapture quiet;
        session->StartPlay(true);
    }
    EXPECT_TRUE(separatism->GetRecords().empty());
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    ASSERT_NE(nullptr, separatism->GetFirstLevel());
    EXPECT_EQ("level0", scriptrt::StringToUTF8(separatism->GetFirstLevel()->id));
    EXPECT_EQ(2, separatism->GetFirstLevel()->next->next->index);
    EXPECT_EQ(ForeignProvinces(), separatism->GetRecords().size());
    for (const Game::ProvinceSeparatism* record : separatism->GetRecords())
    {
        EXPECT_FALSE(player->SharesProvinceCulture(record->GetProvince()));
        EXPECT_EQ(record, record->GetProvince()->GetSeparatism());
        EXPECT_EQ(separatism->GetFirstLevel(), record->GetLevel());
        EXPECT_EQ(10, record->daysLeft);
    }
}

TEST_F(SeparatismSessionTest, WithFewerThanTwoLevelsSeparatismIsOff)
{
    PrepareSeparatism(1);
    LogCapture quiet;
    session->StartPlay(false);
    EXPECT_EQ(nullptr, separatism->GetFirstLevel());
    EXPECT_TRUE(separatism->GetRecords().empty());
}

// A rising in the player's nation sends every record back to the first level and clears the alerts;
// one in a computer nation leaves them.
TEST_F(SeparatismSessionTest, ARebellionOfThePlayerResetsEveryRecordAndTheAlerts)
{
    PrepareSeparatism(3);
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    ASSERT_FALSE(separatism->GetRecords().empty());
    Game::SeparatismLevel* top = separatism->GetFirstLevel()->next->next;
    for (Game::ProvinceSeparatism* record : separatism->GetRecords())
    {
        record->level = top;
        record->daysLeft = 3;
    }
    separatism->GetAlerts().push_back(separatism->GetRecords()[0]->GetProvince());
    LogCapture quiet;
    rebellions->CheckNation(owner);
    ASSERT_NE(nullptr, owner->GetRebelNation());
    EXPECT_EQ(top, separatism->GetRecords()[0]->GetLevel());
    EXPECT_EQ(1u, separatism->GetAlerts().size());

    Game::Province* rising = separatism->GetRecords().back()->GetProvince();
    rising->SetUnhappiness(1.0f);
    rebellions->CheckNation(player);
    ASSERT_NE(nullptr, player->GetRebelNation());
    for (const Game::ProvinceSeparatism* record : separatism->GetRecords())
    {
        EXPECT_EQ(separatism->GetFirstLevel(), record->GetLevel());
        EXPECT_EQ(10, record->daysLeft);
    }
    EXPECT_TRUE(separatism->GetAlerts().empty());
}

// A new set-up shuts the old manager down (its records dropped) before it is destroyed.
TEST_F(SeparatismSessionTest, ANewSetUpShutsTheOldManagerDown)
{
    PrepareSeparatism(2);
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    ASSERT_FALSE(separatism->GetRecords().empty());
    Game::Province* linked = separatism->GetRecords()[0]->GetProvince();
    session->SetUp();
    EXPECT_TRUE(separatism->GetRecords().empty());
    EXPECT_EQ(nullptr, linked->GetSeparatism()) << "no province keeps a dropped record";
    EXPECT_NE(separatism, session->GetProvinceManager());
    EXPECT_EQ(nullptr, separatism->get_transform()->get_parent());
}

// The player (n1) leads the scenario's bloc with n0.
class BlocScoringSessionTest : public SaveGameSessionTest
{
protected:
    void SetUp() override
    {
        SaveGameSessionTest::SetUp();
        m_WithScoring = true;
    }
};

TEST_F(BlocScoringSessionTest, TheScenariosScoringJoinsTheClockAndStartPlayDrawsTheBlocTowardItsLeader)
{
    GameSession* session = PlayNewGame(0);
    Game::BlocScoring* scoring = session->GetBlocScoring();
    ASSERT_NE(nullptr, scoring);
    EXPECT_EQ(scoring, Game::BlocScoring::GetInstance());
    EXPECT_EQ(session->GetClock(), scoring->GetClock());
    EXPECT_FALSE(scoring->IsStarted());
    Game::Nation* player = session->GetPlayerNation();
    Game::Nation* member = session->GetWorldRegistry()->GetNationByIndex(0);
    ASSERT_NE(nullptr, member->GetBloc());
    EXPECT_EQ(0, Game::MapModeController::ComputeInfluence(player, member)) << "nothing scored yet";
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    EXPECT_TRUE(scoring->IsStarted());
    ASSERT_EQ(1u, scoring->GetLeaderships().size());
    EXPECT_EQ(Game::BlocLeadership::OfNation(player), scoring->GetLeaderships()[0]);
    const int32_t economy = Game::Nation::GetEconomicValue(member->GetStateSet()->GetEconomyModule());
    ASSERT_GT(economy, 0);
    // The member is drawn only to the player's leadership: its whole economy, by the factor 0.5.
    EXPECT_EQ(economy / 2, Game::MapModeController::ComputeInfluence(player, member));
    EXPECT_GT(scoring->GetTotalEconomy(), economy);
}

TEST_F(BlocScoringSessionTest, TheScoringRecomputesOnTheFirstDayOfEachMonthOnly)
{
    GameSession* session = PlayNewGame(0);
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    Game::GameClock* clock = session->GetClock();
    PlayDays(1);
    ASSERT_NE(1, clock->GetDayOfMonth());
    // A nation that joins the player's bloc mid-month is drawn to it from the next month on.
    Game::Nation* player = session->GetPlayerNation();
    Game::Nation* joining = session->GetWorldRegistry()->GetNationByIndex(2);
    ASSERT_EQ(nullptr, joining->GetBloc());
    player->GetBloc()->AddMember(joining, true);
    const Game::BlocLeadership* leadership = Game::BlocLeadership::OfNation(player);
    const Game::BlocLeadership* own = Game::BlocLeadership::OfNation(joining);
    const float before = own->GetAttractionToward(leadership);
    while (clock->GetDayOfMonth() != 1)
    {
        ASSERT_EQ(before, own->GetAttractionToward(leadership)) << "day " << clock->GetDayOfMonth();
        PlayDays(1);
    }
    EXPECT_FLOAT_EQ(before + 1.0f, own->GetAttractionToward(leadership)) << "the new month added the bloc's points";
}

TEST_F(BlocScoringSessionTest, ASecondSetUpDetachesTheOldScoringBeforeItMakesTheNew)
{
    GameSession* session = PlayNewGame(0);
    Game::BlocScoring* first = session->GetBlocScoring();
    ASSERT_NE(nullptr, first);
    first->Recompute();
    ASSERT_FALSE(first->GetLeaderships().empty());
    {
        LogCapture quiet;
        session->SetUp();
    }
    Frame();
    Game::BlocScoring* second = session->GetBlocScoring();
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->GetLeaderships().empty()) << "the old scoring forgot its leaderships";
    EXPECT_EQ(second, Game::BlocScoring::GetInstance());
    EXPECT_EQ(session->GetClock(), second->GetClock());
}

TEST_F(BlocScoringSessionTest, APlayerLedBlocThatGainsAMemberOrCompletesAProjectChecksTheAchievements)
{
    NovaBehaviour& native = Make(Game::AchievementManager::StaticClass(), false, "Achievements");
    native.GetGameObject().Activate();
    auto* achievements = Instance<Game::AchievementManager>(native);
    GameSession* session = PlayNewGame(0);
    {
        LogCapture quiet;
        session->StartPlay(false);
    }
    EXPECT_TRUE(achievements->GetReported().empty()) << "the scenario's blocs are built silently";
    Game::Nation* player = session->GetPlayerNation();
    Game::Bloc* bloc = player->GetBloc();
    ASSERT_NE(nullptr, bloc);
    Game::Nation* joining = session->GetWorldRegistry()->GetNationByIndex(2);
    ASSERT_EQ(nullptr, joining->GetBloc());
    {
        LogCapture quiet;
        bloc->AddMember(joining, true);
    }
    EXPECT_TRUE(achievements->GetReported().empty()) << "a silent join checks nothing";
    bloc->RemoveMember(joining, false);
    {
        LogCapture quiet;
        bloc->AddMember(joining, false);
    }
    EXPECT_EQ(achievements->GetAll().size(), achievements->GetReported().size());

    // A project completed: every achievement checked again (a fresh one is earned).
    achievements->conquest->unlocked = false;
    const size_t before = achievements->GetReported().size();
    Game::BlocProject* project = Game::BlocProject::New();
    project->bloc = bloc;
    project->itemKey = StringNew("none");
    project->Complete(false);
    ASSERT_EQ(before + 1, achievements->GetReported().size());
    EXPECT_EQ(achievements->conquest, achievements->GetReported().back());
}

TEST_F(SaveGameSessionTest, AnItemResultFocusesTheMapOnTheTargetsCapitalOrTheProjectsProvince)
{
    GameSession* session = PlayNewGame(0);
    Game::ItemRegistryEntry::FocusCapital(session->GetPlayerNation()); // no camera: nothing
    auto* camera =
        Instance<Game::MapCameraController>(MakeBehaviour(Game::MapCameraController::StaticClass(), "Camera"));
    ASSERT_EQ(camera, session->GetMapCamera());
    Game::Nation* target = session->GetWorldRegistry()->GetNationByIndex(2);
    ASSERT_NE(nullptr, target->GetCapitalView());
    Game::Province* province = session->GetWorldRegistry()->GetNationByIndex(3)->GetProvinces().front();
    ASSERT_NE(target->GetCapitalView(), province->GetView());

    Game::ItemRegistryEntry* entry = Game::ItemRegistryEntry::New();
    Game::ItemOrder* order = Game::ItemOrder::New(entry, session->GetPlayerNation(), target, province);
    Game::ItemRegistryEntry::FocusResult(order);
    EXPECT_TRUE(camera->IsGliding());
    EXPECT_EQ(target->GetCapitalView()->GetAnchorPosition().x, camera->GetDestination().x);
    EXPECT_EQ(target->GetCapitalView()->GetAnchorPosition().z, camera->GetDestination().z);

    entry->kind = Game::ItemRegistryEntry::kBlocProjectKind;
    Game::ItemRegistryEntry::FocusResult(order);
    EXPECT_EQ(province->GetView()->GetAnchorPosition().x, camera->GetDestination().x);
    EXPECT_EQ(province->GetView()->GetAnchorPosition().z, camera->GetDestination().z);

    // A request opened now records the province the camera has selected.
    camera->SelectProvinceView(province->GetView());
    auto* items = Instance<Game::ItemRegistry>(MakeBehaviour(Game::ItemRegistry::StaticClass(), "Items"));
    Game::ItemRegistryEntry* secondary = Game::ItemRegistryEntry::New();
    secondary->kind = 14;
    items->secondaryEntries->Add(secondary);
    Game::ItemRequest* request = items->OpenForNationById(session->GetPlayerNation(), target, 14);
    ASSERT_NE(nullptr, request);
    EXPECT_EQ(province, request->GetProvince());

    // A gone target or no order leaves the camera where it was going.
    const VantoEngine::Vector3 before = camera->GetDestination();
    order->entry = nullptr;
    Game::ItemRegistryEntry::FocusResult(order);
    Game::ItemRegistryEntry::FocusResult(nullptr);
    Game::ItemRegistryEntry::FocusCapital(nullptr);
    Game::ItemRegistryEntry::FocusProvince(nullptr);
    EXPECT_EQ(before.x, camera->GetDestination().x);
}

TEST_F(SaveGameSessionTest, EveryProposalThatIsPaidForRepaintsTheMap)
{
    GameSession* session = PlayNewGame(0);
    Game::MapModeController* map = session->GetWorldIndex()->GetMapModeController();
    ASSERT_FALSE(map->GetViews().empty());
    Game::ProvinceView* view = map->GetViews().front();
    Game::Nation* player = session->GetPlayerNation();
    Game::Nation* other = session->GetWorldRegistry()->GetNationByIndex(2);
    Game::BlocManager* blocs = session->GetBlocManager();
    for (const Game::ProposalKind kind : {Game::ProposalKind::Unrelated, Game::ProposalKind::InviteToBloc})
    {
        view->SetBaseColor(0.125f, 0.25f, 0.375f);
        {
            LogCapture quiet;
            blocs->ExecuteProposal(player, other, kind, true);
        }
        EXPECT_NE(0.125f, view->GetBaseColor().r) << static_cast<int32_t>(kind);
    }
    // A proposal the proposer cannot pay for stops before the repaint.
    blocs->proposalPrimaryCost = std::numeric_limits<int32_t>::max();
    view->SetBaseColor(0.125f, 0.25f, 0.375f);
    blocs->ExecuteProposal(session->GetWorldRegistry()->GetNationByIndex(3), other, Game::ProposalKind::FormBloc, true);
    EXPECT_EQ(0.125f, view->GetBaseColor().r);
}

class GoalSessionTest : public SaveGameSessionTest
{
protected:
    // A goal condition on the treasury (module kind 6): greater than the threshold.
    static Game::NationCondition* TreasuryAbove(int32_t threshold)
    {
        Game::NationCondition* condition = Game::NationCondition::New();
        condition->kind = 4;
        condition->comparison = 2;
        condition->intThreshold = threshold;
        return condition;
    }

    static Game::ScenarioGoal* Goal(const char* key, Game::NationCondition* complete)
    {
        Game::ScenarioGoal* goal = Game::ScenarioGoal::New();
        goal->key = StringNew(key);
        goal->titleKey = StringNew(key);
        if (complete != nullptr)
            goal->completeConditions->Add(complete);
        return goal;
    }

    // A new game whose player pursues the goal set, started.
    void Start(Game::ScenarioGoals* set)
    {
        session = PlayNewGame(0);
        player = session->GetPlayerNation();
        set->key = StringNew("main");
        player->GetDefinition()->goalSets->Add(set);
        player->GetDefinition()->goalSetKey = StringNew("main");
        LogCapture quiet;
        session->StartPlay(false);
        goals = session->GetGoals()->GetActiveGoals();
    }

    Game::ScenarioGoals* NewSet()
    {
        goalsPrefab = Instance<Game::ScenarioGoals>(MakePrefab(Game::ScenarioGoals::StaticClass(), "Goal Set"));
        return goalsPrefab;
    }

    void SetTreasury(int32_t value) { Game::IntValueModule::Of(player->GetStateSet()->GetTreasury())->SetValue(value); }

    // The goal manager joins the scenario before the game is made.
    void SetUp() override
    {
        SaveGameSessionTest::SetUp();
        m_WithGoals = true;
    }

    GameSession* session = nullptr;
    Game::Nation* player = nullptr;
    Game::ScenarioGoals* goals = nullptr;
    Game::ScenarioGoals* goalsPrefab = nullptr;
};

// A loaded game makes the player's set again with every goal available (the save holds no goal
// state): it goes on where a new game would, without the start values, and is not won on its first day.
TEST_F(GoalSessionTest, ALoadedGameRestoresTheSetWithEveryGoalAvailableAndGrantsNoStartValues)
{
    Game::ScenarioGoals* set = NewSet();
    set->goals->Add(Goal("first", TreasuryAbove(1000000)));
    set->goals->Add(Goal("second", TreasuryAbove(5000000)));
    set->goals->Add(Goal("first", TreasuryAbove(5000000)));
    set->grantStartSlot1 = true;
    set->startSlot1Value = 777;
    session = PlayNewGame(0);
    player = session->GetPlayerNation();
    set->key = StringNew("main");
    player->GetDefinition()->goalSets->Add(set);
    player->GetDefinition()->goalSetKey = StringNew("main");
    SetTreasury(5);
    {
        LogCapture quiet;
        session->StartPlay(true);
    }
    goals = session->GetGoals()->GetActiveGoals();
    ASSERT_NE(nullptr, goals);
    EXPECT_EQ(3u, goals->GetAvailable().size());
    EXPECT_EQ((*goals->goals)[0], goals->FindGoal(StringNew("first"))) << "the first of a key, without a warning";
    EXPECT_EQ(5, Game::IntValueModule::Of(player->GetStateSet()->GetTreasury())->GetValue());
    EXPECT_GT(goals->GetDeadlineDay(), session->GetClock()->GetDay());

    PlayDays(1);
    EXPECT_EQ(0, goals->GetResult());
    EXPECT_FALSE(player->IsGameOver());
    ASSERT_EQ(1u, goals->GetCurrent().size());
    EXPECT_EQ(goals->FindGoal(StringNew("first")), goals->GetCurrent()[0]);
}

TEST_F(GoalSessionTest, GoalsOpenOneAtATimeAndTheSetIsWonWhenEveryGoalIsCompleted)
{
    Game::ScenarioGoals* set = NewSet();
    set->goals->Add(Goal("first", TreasuryAbove(1000000)));
    set->goals->Add(Goal("second", TreasuryAbove(5000000)));
    set->goals->Add(Goal("first", TreasuryAbove(5000000))); // a repeated key: kept, not found by key
    Start(set);
    ASSERT_NE(nullptr, goals);
    ASSERT_NE(set, goals) << "the manager's own copy";
    EXPECT_EQ(3u, goals->GetAvailable().size());
    const Game::ScenarioGoal* first = goals->FindGoal(StringNew("first"));
    const Game::ScenarioGoal* second = goals->FindGoal(StringNew("second"));
    ASSERT_NE(nullptr, first);
    EXPECT_EQ((*goals->goals)[0], first);

    PlayDays(1);
    ASSERT_EQ(1u, goals->GetCurrent().size());
    EXPECT_EQ(first, goals->GetCurrent()[0]);
    EXPECT_TRUE(first->active);

    SetTreasury(2000000);
    PlayDays(1);
    EXPECT_TRUE(goals->IsGoalCompleted(StringNew("first")));
    EXPECT_FALSE(first->active);
    ASSERT_EQ(1u, goals->GetCurrent().size());
    EXPECT_EQ(second, goals->GetCurrent()[0]) << "the next goal opens in the pass that completed one";
    EXPECT_EQ(0, goals->GetResult());
    EXPECT_FALSE(player->IsGameOver());

    // The third goal is already met when it would open: it is marked completed, not opened.
    SetTreasury(9000000);
    PlayDays(1);
    EXPECT_TRUE(second->completed);
    EXPECT_TRUE((*goals->goals)[2]->completed);
    EXPECT_TRUE(goals->GetCurrent().empty());
    PlayDays(1);
    EXPECT_EQ(1, goals->GetResult()) << "won once every goal is completed";
    EXPECT_TRUE(player->IsGameOver());
}

TEST_F(GoalSessionTest, TheSetsDeadlineIsTheScenariosEndDayAndPassingItLosesTheGame)
{
    Game::ScenarioGoals* set = NewSet();
    set->goals->Add(Goal("never", TreasuryAbove(2000000000)));
    Start(set);
    ASSERT_NE(nullptr, goals);
    const Game::GameClock* clock = session->GetClock();
    goals->endYear = clock->GetYear();
    goals->endMonth = clock->GetMonth();
    goals->endDayOfMonth = clock->GetDayOfMonth();
    goals->Initialise(true);
    session->GetWorldRegistry()->ComputeEndDay();
    EXPECT_EQ(static_cast<float>(goals->GetDeadlineDay()), session->GetWorldRegistry()->GetEndDay());
    PlayDays(1);
    EXPECT_EQ(-1, goals->GetResult());
    EXPECT_TRUE(player->IsGameOver());
}

TEST_F(GoalSessionTest, AGoalsOwnDeadlineLosesTheGameWhenItPassesAndMalformedDeadlinesAreTold)
{
    struct Case
    {
        const char* text;
        bool deadline;
    };
    Game::ScenarioGoals* set = NewSet();
    for (const Case& c : {Case{"date-1-1-1900", true}, Case{"date-1-1", false}, Case{"when-1-1-1900", false},
                          Case{"date-x-1-1900", false}})
    {
        Game::ScenarioGoal* goal = Goal(c.text, TreasuryAbove(2000000000));
        Game::NationCondition* deadline = Game::NationCondition::New();
        deadline->kind = Game::ScenarioGoal::kDeadlineConditionKind;
        deadline->key = StringNew(Game::ScenarioGoal::kDeadlineConditionName);
        deadline->textValue = StringNew(c.text);
        goal->completeConditions->Add(deadline);
        set->goals->Add(goal);
    }
    Start(set);
    ASSERT_NE(nullptr, goals);
    LogCapture log;
    goals->Initialise(true); // the deadlines once more, heard here
    for (int32_t i = 0; i < goals->goals->Count(); ++i)
        EXPECT_EQ(i == 0, (*goals->goals)[i]->hasDeadline) << gametestsupport::Utf8((*goals->goals)[i]->key);
    bool told = false;
    for (const LogCapture::Message& message : log.Messages())
        told = told || message.text.find("\"date-x-1-1900\" is not a date") != std::string::npos;
    EXPECT_TRUE(told);
    PlayDays(1); // the first goal opens
    EXPECT_EQ(0, goals->GetResult());
    PlayDays(1);
    EXPECT_EQ(-1, goals->GetResult()) << "its deadline lies in the past";
}
} // namespace gamesessiontests

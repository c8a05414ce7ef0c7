#pragma once

// What the session tests share: a started session from the scene's prefabs, the saved-game helpers
// (save and load through the save file, province keys, record offsets) and a played new game to save.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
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
#include "Game/Diplomacy/Wars/ProvinceCampaign.h"
#include "Game/Diplomacy/Wars/ProvinceCampaignState.h"
#include "Game/Diplomacy/Wars/SecessionChain.h"
#include "Game/Diplomacy/Wars/SecessionRecord.h"
#include "Game/Diplomacy/Wars/SideAction.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarOption.h"
#include "Game/Diplomacy/Wars/WarScreens.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/GameTestSupport.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Definitions/UnitType.h"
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
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "Game/Rules/Notifications/AlertMonitor.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationSettingsTable.h"
#include "Game/Rules/Notifications/NotificationTemplate.h"
#include "Game/Rules/Notifications/WarNotification.h"
#include "Game/Rules/Notifications/WarNotificationSource.h"
#include "Game/Rules/Objectives/ObjectiveManager.h"
#include "Game/Rules/Programs/ProgramRegistry.h"
#include "Game/Rules/Programs/ProgramTaskSaveData.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Separatism/ProvinceSeparatism.h"
#include "Game/Rules/Separatism/SeparatismLevel.h"
#include "Game/Rules/Separatism/SeparatismManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/UI/Map/ProvinceMarker.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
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

// The first line of each captured message (a message logged from a coroutine carries its stack after
// it), leaving out the engine's reports of API classes it does not have yet.
inline std::vector<std::string> SessionTestLogLines(const LogCapture& capture)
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
        // The start refuses a clock without a group its members join: the test's groups come first, then
        // every other group the session's members may join.
        std::vector<int32_t> ids = m_ClockGroupIds;
        for (int32_t id : {0, Game::AlertMonitor::kTimeGroupId, Game::NationRelations::kTimeGroup,
                           Game::Nation::TimeGroupId, Game::MapModeController::kTimeGroup})
            if (std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        for (int32_t id : ids)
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

    std::vector<int32_t> m_ClockGroupIds; // the first daily groups of the next clock (see MakeClock)
    Game::DefinitionDatabase* m_Database = nullptr;
    Game::NotificationManager* m_Notifications = nullptr;
    Game::NationModuleTemplates* m_Interface = nullptr;
    ShellScreenManager m_Screen;
    ScreenManager* m_SavedScreen = nullptr;
};

// A saved game at a fixed wall-clock time, so that two saves of the same state are the same bytes.
constexpr Game::SaveDateTime kSessionTestSavedAt{2017, 12, 31, 23, 59, 58};

inline std::vector<uint8_t> SessionTestSave(GameSession& session)
{
    Game::BinaryWriter writer;
    std::string error;
    EXPECT_TRUE(Game::SaveGameFile::Write(session, kSessionTestSavedAt, writer, error)) << error;
    return {writer.Bytes().begin(), writer.Bytes().end()};
}

// Through the save manager's load of a file's bytes: parsed whole first; only then the scenario set up
// again and the file applied. The refusal's reason.
inline std::string SessionTestLoad(GameSession& session, const std::vector<uint8_t>& bytes)
{
    const Game::SaveResult loaded = session.GetSaveGames()->LoadBytes(bytes, "test");
    const std::string refused = "the save \"test\" is refused: ";
    if (loaded.ok)
        return "";
    return loaded.message.starts_with(refused) ? loaded.message.substr(refused.size()) : loaded.message;
}

// The whole state but the fields a saved game leaves out, which the owners skip in this walk: the
// session's mode, the registry's ranking flags (a load ranks afresh,
// unannounced), and the relations' batch cursors and bloc-contact flag (built afresh over the
// loaded nations).
inline uint64_t SessionTestSavedStateHash(const GameSession& session)
{
    return Game::DayDriver::ComputeSavedStateHash(session);
}

// The saved bytes loaded, quietly, and saved again: the same bytes (the first difference named).
inline void SessionTestExpectReloadSavesTheSameBytes(GameSession& session, const std::vector<uint8_t>& saved)
{
    {
        LogCapture quiet;
        ASSERT_EQ("", SessionTestLoad(session, saved));
    }
    const std::vector<uint8_t> again = SessionTestSave(session);
    const auto differs = std::mismatch(saved.begin(), saved.end(), again.begin(), again.end());
    EXPECT_EQ(saved, again) << "first difference at byte " << (differs.first - saved.begin());
}

inline std::string SessionTestProvinceKeys(Game::Nation* nation)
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
    size_t projects = 0;
    size_t programTasks = 0;
};

inline SessionTestCountOffsets SessionTestOffsetsOf(const std::vector<uint8_t>& bytes, const Game::WorldIndex* index)
{
    SessionTestCountOffsets offsets;
    Game::BinaryReader reader(bytes);
    Game::SaveGameFile::ReadHeader(reader, nullptr);
    Game::TutorialManager::ReadState(reader);
    Game::GameClock::ReadSaveRecord(reader);
    reader.ReadInt32();
    reader.ReadText();
    offsets.nations = bytes.size() - reader.Remaining();
    Game::BinaryReader world(bytes);
    Game::SaveGameFile::ReadHeader(world, nullptr);
    Game::TutorialManager::ReadState(world);
    Game::GameClock::ReadSaveRecord(world);
    Game::WorldRegistry::ReadSave(world, index);
    offsets.blocs = bytes.size() - world.Remaining();
    // The last records: the national projects' count (none in these games), the generator's four words,
    // the programs' record (empty in these games), its program count first, then the clock's waits (the
    // day's, a count, and an id, a flag and a wait per interval group).
    const Game::SaveParseResult parsed = Game::SaveGameFile::Parse(bytes, index, nullptr);
    Game::BinaryWriter noPrograms;
    Game::ProgramTaskSaveData::New()->Write(noPrograms);
    const size_t waits =
        16 + 4 + (parsed.contents != nullptr ? parsed.contents->clockWaits.groups.size() * (4 + 1 + 16) : 0);
    offsets.programTasks = bytes.size() - waits - noPrograms.Bytes().size();
    offsets.projects = offsets.programTasks - 16 - 4;
    // The relations' record count follows its layout mark.
    offsets.relations =
        offsets.projects - (parsed.contents != nullptr ? parsed.contents->relations->SavedBytes() : 0) + 4;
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

class SaveGameSessionTest : public GameSessionTest
{
protected:
    void TearDown() override
    {
        // The driver's list of interval groups is collector memory that only this fixture holds: it is
        // freed here, while the fixture is scanned, not by the fixture's destructor after the teardown's
        // collection has already taken it.
        m_Driver.reset();
        GameSessionTest::TearDown();
    }

    // A new game of a generated world (seed 3: m_Nations nations of four provinces) with relations and a
    // bloc, played for `days` days.
    GameSession* PlayNewGame(int32_t days)
    {
        m_ClockGroupIds = {0, Game::Nation::TimeGroupId, Game::NationRelations::kTimeGroup};
        MakeSceneFlow();
        Game::WorldDescription world;
        EXPECT_TRUE(Game::WorldGenerator::Generate(3, m_Nations, 4, world));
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
        scenario->controllerBuilderPrefab = m_ControllerBuilderPrefab;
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
        if (m_WithSecessionChain)
        {
            auto* chain =
                Instance<Game::SecessionChain>(MakePrefab(Game::SecessionChain::StaticClass(), "Secession Prefab"));
            chain->key = StringNew("north");
            scenario->secessionChainPrefabs = scriptrt::List<VantoEngine::GameObject*>::New();
            scenario->secessionChainPrefabs->Add(chain->get_gameObject());
        }
        if (m_WithCampaign)
        {
            auto* campaign =
                Instance<Game::ProvinceCampaign>(MakePrefab(Game::ProvinceCampaign::StaticClass(), "Campaign Prefab"));
            campaign->key = StringNew("coast");
            campaign->provinceKeys = scriptrt::List<scriptrt::String*>::New();
            scenario->campaignPrefabs = scriptrt::List<VantoEngine::GameObject*>::New();
            scenario->campaignPrefabs->Add(campaign->get_gameObject());
        }
        if (m_WithScoring)
            scenario->blocScoringPrefab =
                Instance<Game::BlocScoring>(MakePrefab(Game::BlocScoring::StaticClass(), "Scoring Prefab"))
                    ->get_gameObject();
        if (m_WithCouncil)
            session->councilPrefab =
                Instance<Game::ResolutionManager>(MakePrefab(Game::ResolutionManager::StaticClass(), "Council Prefab"))
                    ->get_gameObject();
        if (m_ObjectivesPrefab != nullptr)
            scenario->objectiveManagerPrefab = m_ObjectivesPrefab->get_gameObject();
        scenario->programs = m_Programs;
        if (m_WithGoals)
            scenario->goalManagerPrefab =
                Instance<Game::GoalManager>(MakePrefab(Game::GoalManager::StaticClass(), "Goal Prefab"))
                    ->get_gameObject();
        AddScenarioPrefabs(*scenario);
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
            view->gridColumn = world.provinces[i].x;
            view->gridRow = world.provinces[i].y;
            view->marker = Instance<Game::ProvinceMarker>(MakeBehaviour(Game::ProvinceMarker::StaticClass(), "Marker"));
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

    // A test's own prefabs on the scenario, before the session starts.
    virtual void AddScenarioPrefabs(ScenarioDefinition&) {}

    void PlayDays(int32_t days)
    {
        LogCapture quiet;
        for (int32_t day = 0; day < days; ++day)
        {
            // As the player plays it: a day held in the frame of a load comes in the next frame.
            if (!m_Driver->AdvanceDay())
            {
                Frame();
                EXPECT_TRUE(m_Driver->AdvanceDay()) << "the day after the frame of the load";
            }
        }
    }

    // The whole state: a refused load must leave every bit of it as it was.
    static uint64_t HashOf(const GameSession& session) { return Game::DayDriver::ComputeStateHash(session); }

    static uint64_t SavedStateHashOf(const GameSession& session) { return SessionTestSavedStateHash(session); }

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
        auto* wars = Instance<Game::WarManager>(MakePrefab(Game::WarManager::StaticClass(), "War Prefab"));
        if (m_WarOptionKey != nullptr)
        {
            Game::WarOption* option = Game::WarOption::New(m_WarOptionKey);
            option->secondValue = 4;
            wars->warOptions = scriptrt::List<Game::WarOption*>::New();
            wars->warOptions->Add(option);
        }
        scenario.warManagerPrefab = wars->get_gameObject();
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

    int32_t m_Nations = 4; // of the generated world, four provinces each
    bool m_WithEvents = false;
    bool m_WithStages = false;
    bool m_WithRatioEvent = false;
    bool m_WithRebellions = false;
    bool m_WithGoals = false;
    Game::ObjectiveManager* m_ObjectivesPrefab = nullptr; // the scenario's objective manager when set
    Game::ProgramRegistry* m_Programs = nullptr;          // the scenario's programs when set
    bool m_WithCouncil = false;
    bool m_WithNationObjects = false;
    int32_t m_SeparatismLevels = -1;      // at 0 or more: a separatism manager with that many levels
    bool m_WithSecessionChain = false;    // one secession chain with the key "north", not started
    const char* m_WarOptionKey = nullptr; // with rebellions: the war manager's one war option (values 0, 4)
    bool m_WithCampaign = false;          // one province campaign with the key "coast" and no provinces
    bool m_WithScoring = false;
    VantoEngine::GameObject* m_ControllerBuilderPrefab = nullptr; // the scenario's, when set
    bool m_WithSavingProbe = false;
    std::optional<Game::DayDriver> m_Driver;
};
} // namespace gamesessiontests

#include "Game/Model/Session/GameSession.h"
#include "ScriptingAPI/Math/Random.h"

#include "Game/Data/AvailabilityFilter.h"
#include "Game/Data/FloatSettings.h"
#include "Game/Data/GameAnalytics.h"
#include "Game/Data/Keys.h"
#include "Game/Data/NationObjects/NationObjectManager.h"
#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/ScenarioEnding.h"
#include "Game/Data/SceneFlow.h"
#include "Game/Data/Text/LanguageEntry.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Diplomacy/Events/EventChainRegistry.h"
#include "Game/Diplomacy/Events/ScenarioEventDriver.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Rebellions/RebellionManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Relations/NationRelationsCritical.h"
#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/Diplomacy/Wars/ProvinceCampaign.h"
#include "Game/Diplomacy/Wars/ProvinceCampaignState.h"
#include "Game/Diplomacy/Wars/SecessionChain.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Goals/GoalManager.h"
#include "Game/Model/Goals/ScenarioGoals.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/DebugOptions.h"
#include "Game/Model/Session/HeadlessPlay.h"
#include "Game/Model/Session/NationOptionManager.h"
#include "Game/Model/Session/NewGameTickOrder.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/MapExtent.h"
#include "Game/Model/World/WorldDataCheck.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/Modules/WarModuleHost.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Computer/NationControllerBuilder.h"
#include "Game/Rules/Console/DeveloperKeys.h"
#include "Game/Rules/Content/ContentPack.h"
#include "Game/Rules/Contests/ContestRegistry.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Entries/EntryManager.h"
#include "Game/Rules/Items/ItemCategory.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Map/EffectPool.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Modules/NationModuleTemplates.h"
#include "Game/Rules/Notifications/AlertMonitor.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Game/Rules/Notifications/NotificationSettingsTable.h"
#include "Game/Rules/Objectives/ObjectiveManager.h"
#include "Game/Rules/Programs/ProgramObjectiveManager.h"
#include "Game/Rules/Programs/ProgramRegistry.h"
#include "Game/Rules/Projects/NationProject.h"
#include "Game/Rules/Ranking/RankingManager.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Separatism/SeparatismManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "Game/Rules/Tutorials/TutorialManager.h"
#include "Game/Rules/WorldMeter/WorldMeter.h"
#include "Packages/TextMesh/MeshFontAsset.h"
#include "Packages/TextMesh/MeshFontSet.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Logging/Application.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "ScriptingAPI/Text/Font.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

#include <algorithm>

// Steps of the session that wait for their managers' classes, in one place, with the open issue that
// builds each class. Each joins where its number falls once its class exists (and its prefab joins
// CheckStart):
//   StartUp 19 DebugOptions (206); the notification manager's report sound (FloatSettings; no open
//     issue). Step 11's rule lists are the council (ResolutionManager, GLOSSARY), which SetUp makes
//     from the session's councilPrefab.
//   SetUp 12 PanelEntryBuilder, 17 NationDisplayManager, 18 ThresholdLadder (nothing specifies them
//     beyond one line and no open issue names them).
//   ApplyScenarioChange: display and ladder registration (as above), debug options (206).
//   StartPlay 3 and 13 display and ladder (as above), 7
//     panels (PanelManager, 164), 8 debug (206), 12 the kind-24 module's start step (no operation of
//     ArmyModule is named for it), 15 panel entries (as above), 23 the sound selection (FloatSettings).
//   PrepareForScene: the restored music volume and the sound selection (FloatSettings).
//   OnApplicationPause (autosave on touch devices, which this build never is).

namespace Game
{
namespace
{
// The notification manager counts its timed records down with the clock's group 0.
void JoinNotificationsToTheirTimeGroup(NotificationManager* manager)
{
    if (GameClock* clock = TimeGroup::GetClock())
        clock->AddToTimeGroup(manager, 0);
}

// A report reaching the feed sounds through the current session's sound settings; none without them.
void PlayNotificationReportSound(NotificationManager*)
{
    const GameSession* session = GameSession::GetCurrent();
    if (FloatSettings* settings = session != nullptr ? session->GetFloatSettings() : nullptr)
        settings->PlaySound(settings->GetReportSound());
}

std::string SessionObjectName(VantoEngine::Object* object)
{
    return scriptrt::StringToUTF8(object->get_name());
}

// The ranking and the scenario's ending read the nations of the running session's registry; a destroyed
// session is none (GetCurrent).
// A manager the set-up replaces leaves the clock's groups at once and its object goes at the end of the
// frame: until then the clock would tick both the old manager and its successor.
template <class Manager> void RetireManager(Manager* manager)
{
    if (!VantoEngine::IsAlive(manager))
        return;
    manager->LeaveClock();
    VantoEngine::Object::Destroy(manager->get_gameObject());
}

WorldRegistry* CurrentWorldRegistry()
{
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetWorldRegistry() : nullptr;
}

const GameList<Nation*>* RegistryNations()
{
    WorldRegistry* registry = CurrentWorldRegistry();
    return registry != nullptr ? &registry->GetNations() : nullptr;
}

float NationEconomy(Nation* nation)
{
    NationModule* module = nation->GetStateSet() != nullptr ? nation->GetStateSet()->GetEconomyModule() : nullptr;
    return module != nullptr ? static_cast<float>(Nation::GetEconomicValue(module)) : 0.0f;
}

void RankRegistryNations()
{
    if (WorldRegistry* registry = CurrentWorldRegistry())
        registry->SortRanking();
}

int32_t RankingPosition(Nation* nation)
{
    WorldRegistry* registry = CurrentWorldRegistry();
    if (registry == nullptr)
        return 0;
    const GameList<Nation*>& ranked = registry->GetRankedNations();
    const auto found = std::find(ranked.begin(), ranked.end(), nation);
    return found != ranked.end() ? static_cast<int32_t>(found - ranked.begin()) + 1 : 0;
}

// Every member the session and its prefabs put into the clock's groups, with the object it comes from.
std::vector<TimeGroupJoiner> SessionTimeGroupJoiners(GameSession& session)
{
    std::vector<TimeGroupJoiner> joiners;
    const auto join = [&joiners](VantoEngine::Object* object, int32_t group)
    {
        if (VantoEngine::IsAlive(object))
            joiners.push_back({SessionObjectName(object), group});
    };
    // The registry, the save games, the session's state set and the map modes.
    join(&session, WorldRegistry::kTimeGroup);
    join(&session, MapModeController::kTimeGroup);
    join(session.notificationPrefab, 0);
    join(session.notificationPrefab, AlertMonitor::kTimeGroupId);
    if (VantoEngine::IsAlive(session.relationsPrefab))
    {
        join(session.relationsPrefab, NationRelations::kTimeGroup);
        join(session.relationsPrefab, NationRelationsCritical::kTimeGroup);
    }
    join(session.worldCyclePrefab, WorldCycleManager::kTimeGroup);
    join(session.councilPrefab, ResolutionManager::TimeGroupId);
    join(session.eventManagerPrefab, ScenarioEventManager::TimeGroupId);
    for (int32_t i = 0; session.scenarioPrefabs != nullptr && i < session.scenarioPrefabs->Count(); ++i)
    {
        VantoEngine::GameObject* prefab = (*session.scenarioPrefabs)[i];
        const ScenarioDefinition* scenario =
            VantoEngine::IsAlive(prefab) ? prefab->GetComponent<ScenarioDefinition>() : nullptr;
        if (!VantoEngine::IsAlive(const_cast<ScenarioDefinition*>(scenario)))
            continue;
        join(scenario->blocManagerPrefab, BlocManager::kTimeGroup);
        join(scenario->blocScoringPrefab, BlocScoring::kTimeGroup);
        join(scenario->warManagerPrefab, WarManager::kTimeGroupId);
        join(scenario->controllerBuilderPrefab, NationController::s_TimeGroup);
        join(scenario->rankingManagerPrefab, RankingManager::kTimeGroup);
        join(scenario->contestRegistryPrefab, ContestRegistry::kTimeGroup);
        join(scenario->worldMeterPrefab, WorldMeter::kTimeGroup);
        join(scenario->warModuleHostPrefab, WarModuleHost::kTimeGroup);
        const int32_t nations = scenario->nationDefinitions != nullptr ? scenario->nationDefinitions->Count() : 0;
        if (nations > 0 && Nation::IsAlive(session.nationPrefab))
            join(session.nationPrefab->get_gameObject(), Nation::TimeGroupId);
        for (int32_t n = 0; n < nations; ++n)
        {
            const NationDefinition* definition = (*scenario->nationDefinitions)[n];
            for (int32_t g = 0;
                 definition != nullptr && definition->goalSets != nullptr && g < definition->goalSets->Count(); ++g)
                if (ScenarioGoals* goals = (*definition->goalSets)[g]; VantoEngine::IsAlive(goals))
                    join(goals->get_gameObject(), ScenarioGoals::kTimeGroup);
        }
    }
    return joiners;
}

void WireRegistryInputs()
{
    WorldCycleManager::SetRankingInputs(
        {&RegistryNations, &NationEconomy, [](Nation* nation) { return nation->GetIndex(); }});
    ScenarioEndingInputs ending;
    ending.hasActiveGoals = []
    {
        const GameSession* session = GameSession::GetCurrent();
        return session != nullptr && VantoEngine::IsAlive(session->GetGoals()) &&
               session->GetGoals()->GetActiveGoals() != nullptr;
    };
    ending.isGameOver = [](Nation* player) { return player->IsGameOver(); };
    ending.setGameOver = [](Nation* player) { player->SetGameOver(true); };
    ending.rankNations = &RankRegistryNations;
    ending.rankingPosition = &RankingPosition;
    ScenarioEnding::SetInputs(ending);
    // War actions read and move the session's world meter.
    WarAction::Hooks.getWorldMeter = []
    {
        const GameSession* session = GameSession::GetCurrent();
        const WorldMeter* meter = session != nullptr ? session->GetWorldMeter() : nullptr;
        return VantoEngine::IsAlive(const_cast<WorldMeter*>(meter)) ? meter->GetValue() : 0.0f;
    };
    WarAction::Hooks.setWorldMeter = [](float value)
    {
        const GameSession* session = GameSession::GetCurrent();
        if (WorldMeter* meter = session != nullptr ? session->GetWorldMeter() : nullptr; VantoEngine::IsAlive(meter))
            meter->SetValue(value);
    };
    // And show their effect on the map when the scene has an effect pool.
    WarAction::Hooks.playMapEffect = [](int32_t id, const VantoEngine::Vector3& position)
    {
        if (EffectPool::HasInstance())
            EffectPool::GetInstance()->PlayAt(id, position.x, position.y, position.z);
    };
}
} // namespace

void GameSession::Awake()
{
    if (scenarioPrefabs == nullptr)
        scenarioPrefabs = scriptrt::List<VantoEngine::GameObject*>::New();
    if (autosaveOptions == nullptr)
        autosaveOptions = scriptrt::List<AutosaveOption*>::New();
    if (saveFolderName == nullptr)
        saveFolderName = scriptrt::StringNew(Keys::kSaveFolderName);
    HeadlessPlayOptions options;
    std::string error;
    if (HeadlessPlay::ParseOptions(scriptrt::GetCommandLineArguments(), options, error) && options.debugCheats)
        debugCheats = true;
    if (debugCheats && developerKeys != nullptr)
        developerKeys->enabled = true;
}

void GameSession::Start()
{
    StartCoroutine(StartUp());
}

void GameSession::MakeCurrent()
{
    s_Current = this;
}

bool GameSession::IsMobilePlatform()
{
    const auto platform = static_cast<int32_t>(VantoEngine::Application::get_platform());
    return platform == kPlatformIPhone || platform == kPlatformAndroid;
}

bool GameSession::IsFirstTimeFlag(scriptrt::String* key)
{
    if (VantoEngine::PlayerPrefs::HasKey(key))
        return VantoEngine::PlayerPrefs::GetInt(key) == 1;
    VantoEngine::PlayerPrefs::SetInt(key, 0);
    return true;
}

void GameSession::SetPreferenceFlag(scriptrt::String* key)
{
    VantoEngine::PlayerPrefs::SetInt(key, 1);
}

void GameSession::ClearPreferenceFlag(scriptrt::String* key)
{
    VantoEngine::PlayerPrefs::SetInt(key, 0);
}

std::vector<std::string> GameSession::CheckStart()
{
    std::vector<std::string> problems;
    const std::string self = "GameSession \"" + SessionObjectName(this) + "\": ";
    if (VantoEngine::IsAlive(clock))
    {
        clock->CheckSceneData(problems);
        clock->CheckJoinedGroups(SessionTimeGroupJoiners(*this), problems);
    }
    else
        problems.push_back(self + "clock: is not set");
    TextTable* texts = TextTable::GetInstance();
    if (!VantoEngine::IsAlive(texts) || !texts->HasCurrentLanguageEntry())
        problems.push_back(self + "the scene has no text table with an entry for the loaded language");
    if (!VantoEngine::IsAlive(interfaceRoot))
        problems.push_back(self + "interfaceRoot: the prefab is not set");
    if (!VantoEngine::IsAlive(notificationPrefab) ||
        !VantoEngine::IsAlive(notificationPrefab->GetComponent<NotificationManager>()))
        problems.push_back(self + "notificationPrefab: the prefab with a NotificationManager is not set");
    if (!VantoEngine::IsAlive(auxiliaryPrefab))
        problems.push_back(self + "auxiliaryPrefab: the prefab is not set");
    if (VantoEngine::IsAlive(floatSettingsPrefab) &&
        !VantoEngine::IsAlive(floatSettingsPrefab->GetComponent<FloatSettings>()))
        problems.push_back(self + "floatSettingsPrefab: the prefab has no FloatSettings");
    if (VantoEngine::IsAlive(stageTablePrefab))
    {
        NationStageTable* table = stageTablePrefab->GetComponent<NationStageTable>();
        if (VantoEngine::IsAlive(table))
            table->CheckSceneData(problems);
        else
            problems.push_back(self + "stageTablePrefab: the prefab has no NationStageTable");
    }
    if (VantoEngine::IsAlive(worldCyclePrefab))
    {
        WorldCycleManager* cycle = worldCyclePrefab->GetComponent<WorldCycleManager>();
        if (VantoEngine::IsAlive(cycle))
            cycle->CheckSceneData(problems);
        else
            problems.push_back(self + "worldCyclePrefab: the prefab has no WorldCycleManager");
    }
    if (VantoEngine::IsAlive(relationsPrefab))
    {
        NationRelations* relations = relationsPrefab->GetComponent<NationRelations>();
        if (VantoEngine::IsAlive(relations))
            relations->CheckSceneData(problems);
        else
            problems.push_back(self + "relationsPrefab: the prefab has no NationRelations");
    }
    if (VantoEngine::IsAlive(itemRegistryPrefab) &&
        !VantoEngine::IsAlive(itemRegistryPrefab->GetComponent<ItemRegistry>()))
        problems.push_back(self + "itemRegistryPrefab: the prefab has no ItemRegistry");
    if (VantoEngine::IsAlive(councilPrefab))
    {
        ResolutionManager* council = councilPrefab->GetComponent<ResolutionManager>();
        if (VantoEngine::IsAlive(council))
            council->CheckSceneData(problems);
        else
            problems.push_back(self + "councilPrefab: the prefab has no ResolutionManager");
    }
    if (VantoEngine::IsAlive(eventManagerPrefab))
    {
        ScenarioEventManager* events = eventManagerPrefab->GetComponent<ScenarioEventManager>();
        if (!VantoEngine::IsAlive(events))
            problems.push_back(self + "eventManagerPrefab: the prefab has no ScenarioEventManager");
        else
        {
            if (!VantoEngine::IsAlive(events->scenarioDriver))
                problems.push_back(self + Keys::kEventNoDriverProblem);
            events->CheckDateConditions(problems);
        }
    }
    const int32_t count = scenarioPrefabs != nullptr ? scenarioPrefabs->Count() : 0;
    if (count == 0)
        problems.push_back(self + "scenarioPrefabs: has no scenario");
    std::vector<std::string> keys;
    for (int32_t i = 0; i < count; ++i)
    {
        VantoEngine::GameObject* prefab = (*scenarioPrefabs)[i];
        ScenarioDefinition* scenario =
            VantoEngine::IsAlive(prefab) ? prefab->GetComponent<ScenarioDefinition>() : nullptr;
        if (!VantoEngine::IsAlive(scenario))
        {
            problems.push_back(self + "scenarioPrefabs: entry " + std::to_string(i) +
                               (VantoEngine::IsAlive(prefab) ? " has no ScenarioDefinition" : " is missing"));
            continue;
        }
        scenario->CheckSceneData(problems);
        const std::string key = scriptrt::StringToUTF8(scenario->GetKey());
        // A new game makes each listed nation as an instance of the nation prefab.
        if (scenario->nationDefinitions != nullptr && scenario->nationDefinitions->Count() > 0 &&
            !Nation::IsAlive(nationPrefab))
            problems.push_back(self + "nationPrefab: is not set, and scenario \"" + key + "\" lists nations");
        for (const std::string& seen : keys)
        {
            if (!key.empty() && seen == key)
                problems.push_back(self + "scenarioPrefabs: entry " + std::to_string(i) + ": id \"" + key +
                                   "\" is used by an earlier scenario");
        }
        keys.push_back(key);
    }
    // The starting scenario's world data, from its database prefab: a refused world builds nothing.
    if (problems.empty() && m_CurrentScenarioIndex >= 0 && m_CurrentScenarioIndex < count)
    {
        const ScenarioDefinition* first =
            (*scenarioPrefabs)[m_CurrentScenarioIndex]->GetComponent<ScenarioDefinition>();
        const std::string key = scriptrt::StringToUTF8(first->GetKey());
        if (!CheckWorldData(key.c_str(), WorldSourcesOf(first, first->GetDefinitionDatabasePrefab()),
                            first->nationDefinitions, nullptr, MapExtent::GetInstance()))
            problems.push_back(self + "scenarioPrefabs: entry " + std::to_string(m_CurrentScenarioIndex) +
                               ": the world data of scenario \"" + key + "\" is refused");
    }
    return problems;
}

ScenarioDefinition* GameSession::GetCurrentScenario() const
{
    if (m_Scenarios == nullptr || m_CurrentScenarioIndex < 0 ||
        static_cast<size_t>(m_CurrentScenarioIndex) >= m_Scenarios->Length())
        return nullptr;
    return (*m_Scenarios)[static_cast<size_t>(m_CurrentScenarioIndex)];
}

NationModuleTemplates* GameSession::GetModuleTemplates() const
{
    if (!VantoEngine::IsAlive(interfaceRoot))
        return nullptr;
    return interfaceRoot->GetComponentInChildren<NationModuleTemplates>(true);
}

Nation* GameSession::GetPlayerNationStatic()
{
    return Checked::Ref(GetCurrent(), "the current game session").GetPlayerNation();
}

MapCameraController* GameSession::GetLiveMapCamera()
{
    const GameSession* session = GetCurrent();
    MapCameraController* camera = session != nullptr ? session->GetMapCamera() : nullptr;
    return VantoEngine::IsAlive(camera) ? camera : nullptr;
}

ShownNationInfo* GameSession::GetSelectedNation() const
{
    return VantoEngine::IsAlive(selectedNation) ? selectedNation : ShownNationInfo::GetInstance();
}

ShownNationInfo* GameSession::GetSelectedNationStatic()
{
    GameSession* current = GetCurrent();
    return current != nullptr ? current->GetSelectedNation() : nullptr;
}

bool GameSession::UsesTouchInput() const
{
    return !m_MouseInput && (IsMobilePlatform() || touchSimulation);
}

void GameSession::Adopt(VantoEngine::Transform* transform)
{
    Checked::Ref(transform, "the adopted transform").set_parent(get_transform());
}

VantoEngine::GameObject* GameSession::InstantiateAdopted(VantoEngine::GameObject* prefab)
{
    VantoEngine::GameObject* copy = VantoEngine::Object::Instantiate(prefab);
    Adopt(copy->get_transform());
    return copy;
}

scriptrt::String* GameSession::LookUpText(scriptrt::String* key)
{
    // Without a text table (a scene that never started a session) a display text is its key.
    TextTable* texts = TextTable::GetInstance();
    return VantoEngine::IsAlive(texts) ? texts->Get(key) : key;
}

void GameSession::ApplyLanguageFonts()
{
    TextTable* texts = TextTable::GetInstance();
    if (!VantoEngine::IsAlive(texts) || !texts->HasCurrentLanguageEntry())
        return;
    const LanguageEntry& entry = *texts->GetCurrentLanguageEntry();
    // The scene's font is the default one: the first call keeps it before a language replaces it.
    if (!m_DefaultUiFontKept)
    {
        m_DefaultUiFont = uiFont;
        m_DefaultUiFontKept = true;
    }
    uiFont = VantoEngine::IsAlive(entry.GetFont()) ? entry.GetFont() : m_DefaultUiFont;
    if (!VantoEngine::IsAlive(meshFontSet))
        return;
    meshFontAsset = meshFontSet->GetDefaultFont();
    LanguageEntry::ApplySizeFactor(meshFontSet,
                                   entry.UsesOwnSizeFactor() ? entry.GetSizeFactor() : defaultFontSizeFactor);
}

scriptrt::Enumerator GameSession::StartUp()
{
    const std::vector<std::string> problems = CheckStart();
    if (!problems.empty())
    {
        for (const std::string& problem : problems)
            VantoEngine::Debug::LogError(scriptrt::StringNew(problem.c_str()));
        const std::string refused = "GameSession \"" + SessionObjectName(this) + "\": the start is refused (" +
                                    std::to_string(problems.size()) +
                                    (problems.size() == 1 ? " problem" : " problems") + " in the scene data)";
        VantoEngine::Debug::LogError(scriptrt::StringNew(refused.c_str()));
        co_return;
    }
    // 1. The newest session wins.
    if (s_Current != this && VantoEngine::IsAlive(s_Current))
        VantoEngine::Object::DestroyImmediate(s_Current->get_gameObject());
    s_Current = this;
    // 2.
    while (!SceneFlow::HasInstance())
        co_yield VantoEngine::WaitForEndOfFrame::New();
    // 3.
    VantoEngine::Object::DontDestroyOnLoad(get_gameObject());
    VantoEngine::Screen::set_sleepTimeout(-1);
    VantoEngine::Application::set_runInBackground(true);
    // 4.
    LoadAutosaveOption();
    // 5. The save slots, and the auto-save in the clock's daily group.
    GetSaveGames();
    // 6. The campaigns' save set, over the session's campaign list.
    m_CampaignSaveSet = ProvinceCampaignSaveSet::New(&m_Campaigns);
    // 7. The interface (with the module templates) becomes an instance of its prefab.
    interfaceRoot = InstantiateAdopted(interfaceRoot);
    if (NationModuleTemplates* templates = GetModuleTemplates())
        templates->LocalizeTemplates(&GameSession::LookUpText);
    // 8.
    ApplyLanguageFonts();
    // 9.
    const int32_t scenarioCount = scenarioPrefabs->Count();
    m_Scenarios = scriptrt::NewArray<ScenarioDefinition*>(static_cast<size_t>(scenarioCount));
    for (int32_t i = 0; i < scenarioCount; ++i)
    {
        VantoEngine::GameObject* copy = InstantiateAdopted((*scenarioPrefabs)[i]);
        (*m_Scenarios)[static_cast<size_t>(i)] = copy->GetComponent<ScenarioDefinition>();
    }
    // 10.
    m_AuxiliaryObject = InstantiateAdopted(auxiliaryPrefab)->GetComponent<VantoEngine::NovaBehaviour>();
    // 12.
    m_Notifications = InstantiateAdopted(notificationPrefab)->GetComponent<NotificationManager>();
    m_Notifications->SetTimeGroupJoin(&JoinNotificationsToTheirTimeGroup);
    m_Notifications->SetReportSound(&PlayNotificationReportSound);
    // 13.
    if (VantoEngine::IsAlive(floatSettingsPrefab))
        m_FloatSettings = InstantiateAdopted(floatSettingsPrefab)->GetComponent<FloatSettings>();
    else
    {
        VantoEngine::ObjectArray* arguments = scriptrt::NewArray<scriptrt::ManagedObject*>(1);
        (*arguments)[0] = scriptrt::StringNew(SessionObjectName(this).c_str());
        VantoEngine::Debug::LogWarningFormat(
            scriptrt::StringNew("GameSession \"{0}\": floatSettingsPrefab is not set, no music plays"), arguments);
    }
    // 14. Without the pointer prefab no controller is made, whatever the touch prefab.
    if (VantoEngine::IsAlive(inputPrefab))
    {
        VantoEngine::GameObject* prefab =
            UsesTouchInput() && VantoEngine::IsAlive(touchInputPrefab) ? touchInputPrefab : inputPrefab;
        m_InputController = InstantiateAdopted(prefab)->GetComponent<VantoEngine::NovaBehaviour>();
    }
    // 15.
    if (VantoEngine::IsAlive(extraScenePrefab))
        InstantiateAdopted(extraScenePrefab);
    // 16.
    SetUp();
    // 17. The world index over the scenario's definitions (checked with the scene data).
    m_WorldIndex = WorldIndex::New(GetWorldSources());
    m_WorldIndex->GetMapModeController()->SetPlayerNation(m_PlayerNation);
    // The map outlives the title with the scene flow: when the title comes again with a session of its
    // own, the views that registered with the session before it join this one's map modes, in the order
    // they had there. The search lists the edge provinces' copies before the views they copy; registered
    // in that order a copy would stand for its key, and a loaded game would play on other views' orders
    // and neighbours than the game that was saved.
    scriptrt::TypedArray<ProvinceView*>* found = VantoEngine::Object::FindObjectsOfType<ProvinceView>();
    std::vector<ProvinceView*> views;
    for (size_t i = 0; found != nullptr && i < found->Length(); ++i)
        if (ProvinceView* view = (*found)[i]; view->GetKey() != nullptr && view->GetKey()->Length() > 0)
            views.push_back(view);
    std::stable_sort(views.begin(), views.end(),
                     [](const ProvinceView* a, const ProvinceView* b) { return a->registration < b->registration; });
    for (ProvinceView* view : views)
        m_WorldIndex->GetMapModeController()->RegisterView(view, true);
    Checked::Ref(clock, "the clock")
        .AddToTimeGroup(m_WorldIndex->GetMapModeController(), MapModeController::kTimeGroup);
    // The map's camera woke with the map, before this session was current: it joins it as the views do.
    if (!VantoEngine::IsAlive(mapCamera))
        mapCamera = VantoEngine::Object::FindObjectOfType<MapCameraController>();
    // It took its input mode at wake, when no session could tell it that this one plays by touch.
    if (VantoEngine::IsAlive(mapCamera))
        mapCamera->TakeInputMode(this);
    // 18. The nations' registry over the scenario's nation definitions.
    m_WorldRegistry = WorldRegistry::New();
    WireRegistryInputs();
    m_StartUpComplete = true;
    const std::string started = "GameSession \"" + SessionObjectName(this) + "\": started with scenario \"" +
                                scriptrt::StringToUTF8(GetCurrentScenario()->GetKey()) + "\"";
    VantoEngine::Debug::Log(scriptrt::StringNew(started.c_str()));
}

void GameSession::SetUp()
{
    m_ManagersPlayed = false;
    // 1. The definition database, from the game object of the scenario's database component.
    ScenarioDefinition* scenario = &Checked::Ref(GetCurrentScenario(), "the current scenario");
    if (VantoEngine::IsAlive(m_DefinitionDatabase))
        VantoEngine::Object::Destroy(m_DefinitionDatabase->get_gameObject());
    DefinitionDatabase& prefab = Checked::Ref(scenario->GetDefinitionDatabasePrefab(), "the scenario's database");
    m_DefinitionDatabase =
        &Checked::Ref(InstantiateAdopted(prefab.get_gameObject())->GetComponent<DefinitionDatabase>(),
                      "the database copy's DefinitionDatabase");
    // 3. The scenario's own set-up.
    scenario = &Checked::Ref(GetCurrentScenario(), "the current scenario");
    scenario->Initialise(&GameSession::LookUpText);
    if (VantoEngine::IsAlive(m_Notifications))
    {
        NotificationSettingsTable* settings = m_Notifications->GetComponent<NotificationSettingsTable>();
        if (VantoEngine::IsAlive(settings))
            settings->SetScenarioRestrictsNotifications(scenario->restrictsNotifications);
    }
    // 4. The scenario's nation-object manager, handed the scenario (optional).
    if (VantoEngine::IsAlive(m_NationObjectManager))
        VantoEngine::Object::Destroy(m_NationObjectManager->get_gameObject());
    m_NationObjectManager = nullptr;
    if (VantoEngine::IsAlive(scenario->nationObjectManagerPrefab))
    {
        m_NationObjectManager =
            InstantiateAdopted(scenario->nationObjectManagerPrefab)->GetComponent<NationObjectManager>();
        m_NationObjectManager->SetScenario(scenario);
    }
    // The scenario's builder of the nations' controllers, handed the scenario (optional: without it no
    // computer nation decides anything of its own).
    RetireManager(m_ControllerBuilder);
    m_ControllerBuilder = nullptr;
    if (VantoEngine::IsAlive(scenario->controllerBuilderPrefab))
    {
        m_ControllerBuilder =
            InstantiateAdopted(scenario->controllerBuilderPrefab)->GetComponent<NationControllerBuilder>();
        m_ControllerBuilder->SetScenario(scenario);
    }
    // 5. The relations, a fresh copy that joins time group 2 when it starts (and leaves it when destroyed).
    RetireManager(m_Relations);
    m_Relations = nullptr;
    if (VantoEngine::IsAlive(relationsPrefab))
        m_Relations = InstantiateAdopted(relationsPrefab)->GetComponent<NationRelations>();
    // 6. The scenario's bloc manager, which joins time group 0 when it starts.
    RetireManager(m_BlocManager);
    m_BlocManager = nullptr;
    if (VantoEngine::IsAlive(scenario->blocManagerPrefab))
        m_BlocManager = InstantiateAdopted(scenario->blocManagerPrefab)->GetComponent<BlocManager>();
    // The scenario's war manager: its agreements and fronts count down in time group 0.
    RetireManager(m_WarManager);
    m_WarManager = nullptr;
    if (VantoEngine::IsAlive(scenario->warManagerPrefab))
        m_WarManager = InstantiateAdopted(scenario->warManagerPrefab)->GetComponent<WarManager>();
    // 10. The scenario's rebellion manager (optional: without it no province rises).
    if (VantoEngine::IsAlive(m_Rebellions))
        VantoEngine::Object::Destroy(m_Rebellions->get_gameObject());
    m_Rebellions = nullptr;
    if (VantoEngine::IsAlive(scenario->rebellionManagerPrefab))
        m_Rebellions = InstantiateAdopted(scenario->rebellionManagerPrefab)->GetComponent<RebellionManager>();
    // 15. The scenario's goal manager (optional: without it the ending decides alone).
    RetireManager(m_Goals);
    m_Goals = nullptr;
    if (VantoEngine::IsAlive(scenario->goalManagerPrefab))
        m_Goals = InstantiateAdopted(scenario->goalManagerPrefab)->GetComponent<GoalManager>();
    // The scenario's objective manager (optional), which joins time group 0 when it starts.
    RetireManager(m_ObjectiveManager);
    m_ObjectiveManager = nullptr;
    if (VantoEngine::IsAlive(scenario->objectiveManagerPrefab))
        m_ObjectiveManager = InstantiateAdopted(scenario->objectiveManagerPrefab)->GetComponent<ObjectiveManager>();
    ProgramRegistry::BeginScenario(scenario->programs);
    // 16. The scenario's bloc scoring, on the clock's monthly step.
    if (VantoEngine::IsAlive(m_BlocScoring))
    {
        m_BlocScoring->DetachFromClock();
        VantoEngine::Object::Destroy(m_BlocScoring->get_gameObject());
    }
    m_BlocScoring = nullptr;
    if (VantoEngine::IsAlive(scenario->blocScoringPrefab))
    {
        m_BlocScoring = InstantiateAdopted(scenario->blocScoringPrefab)->GetComponent<BlocScoring>();
        m_BlocScoring->AttachToClock(clock);
    }
    // The item registry, a fresh copy numbered and filled with the scenario's item trees before any
    // nation makes its copies of them.
    if (VantoEngine::IsAlive(m_ItemRegistry))
        VantoEngine::Object::Destroy(m_ItemRegistry->get_gameObject());
    m_ItemRegistry = nullptr;
    if (VantoEngine::IsAlive(itemRegistryPrefab))
    {
        m_ItemRegistry = InstantiateAdopted(itemRegistryPrefab)->GetComponent<ItemRegistry>();
        m_ItemRegistry->Initialize();
        if (const ScenarioItemData* items = scenario->GetItemData())
            items->BuildTrees(*m_ItemRegistry);
        const std::string text = "GameSession \"" + SessionObjectName(this) +
                                 "\": " + std::to_string(m_ItemRegistry->GetItemTemplates()->Count()) +
                                 " item templates, " + std::to_string(m_ItemRegistry->actionEntries->Count()) +
                                 " action entries";
        VantoEngine::Debug::Log(scriptrt::StringNew(text.c_str()));
    }
    // 7. The world cycle manager, a fresh copy that joins time group 0 when it starts (and leaves it
    // when destroyed).
    RetireManager(m_WorldCycle);
    m_WorldCycle = nullptr;
    if (VantoEngine::IsAlive(worldCyclePrefab))
        m_WorldCycle = InstantiateAdopted(worldCyclePrefab)->GetComponent<WorldCycleManager>();
    // The council, a fresh copy that joins time group 0 when it starts; its first day elects the
    // council (a loaded game too, until the council's saved record is read).
    RetireManager(m_ResolutionManager);
    m_ResolutionManager = nullptr;
    if (VantoEngine::IsAlive(councilPrefab))
        m_ResolutionManager = InstantiateAdopted(councilPrefab)->GetComponent<ResolutionManager>();
    // The scenario events, a fresh copy: its definitions registered, then a member of time group 0.
    RetireManager(m_EventManager);
    m_EventManager = nullptr;
    if (VantoEngine::IsAlive(eventManagerPrefab))
    {
        m_EventManager = InstantiateAdopted(eventManagerPrefab)->GetComponent<ScenarioEventManager>();
        m_EventManager->Initialize();
        // The scene's event chains hand the fresh manager their chain events.
        if (EventChainRegistry* chains = EventChainRegistry::GetInstance())
            chains->SetUp(*m_EventManager);
    }
    // 8. The stage table, a fresh copy of the scene's (checked at the start).
    if (VantoEngine::IsAlive(m_StageTable))
        VantoEngine::Object::Destroy(m_StageTable->get_gameObject());
    m_StageTable = nullptr;
    if (VantoEngine::IsAlive(stageTablePrefab))
        m_StageTable = InstantiateAdopted(stageTablePrefab)->GetComponent<NationStageTable>();
    // 11. The session's own state set, made again with each scenario; it steps with time group 0.
    GameClock& sessionClock = Checked::Ref(clock, "the clock");
    if (m_SessionStateSet != nullptr)
        sessionClock.RemoveFromTimeGroup(m_SessionStateSet, 0);
    m_SessionStateSet = NationStateSet::New(nullptr, GetModuleTemplates());
    sessionClock.AddToTimeGroup(m_SessionStateSet, 0);
    // 20. The scenario's separatism manager (optional), the old one shut down and detached first.
    if (VantoEngine::IsAlive(m_ProvinceManager))
    {
        m_ProvinceManager->Shutdown();
        m_ProvinceManager->get_transform()->set_parent(nullptr);
        VantoEngine::Object::Destroy(m_ProvinceManager->get_gameObject());
    }
    m_ProvinceManager = nullptr;
    scenario = &Checked::Ref(GetCurrentScenario(), "the current scenario");
    if (VantoEngine::IsAlive(scenario->separatismManagerPrefab))
        m_ProvinceManager = InstantiateAdopted(scenario->separatismManagerPrefab)->GetComponent<SeparatismManager>();
    // 19. The scenario's ranking periods and its contests, fresh copies that join time group 0 now, and its
    // world meter, which joins it at the start of play.
    RetireManager(m_RankingManager);
    m_RankingManager = nullptr;
    if (VantoEngine::IsAlive(scenario->rankingManagerPrefab))
    {
        m_RankingManager = InstantiateAdopted(scenario->rankingManagerPrefab)->GetComponent<RankingManager>();
        m_RankingManager->Start(true);
    }
    RetireManager(m_ContestRegistry);
    m_ContestRegistry = nullptr;
    if (VantoEngine::IsAlive(scenario->contestRegistryPrefab))
    {
        m_ContestRegistry = InstantiateAdopted(scenario->contestRegistryPrefab)->GetComponent<ContestRegistry>();
        m_ContestRegistry->Start();
    }
    // The events' hooks name programs and contests: checked once both are made.
    if (VantoEngine::IsAlive(m_EventManager))
        (void)m_EventManager->ReportHookProblems();
    RetireManager(m_WorldMeter);
    m_WorldMeter = nullptr;
    if (VantoEngine::IsAlive(scenario->worldMeterPrefab))
        m_WorldMeter = InstantiateAdopted(scenario->worldMeterPrefab)->GetComponent<WorldMeter>();
    // The scenario's war module host, the old one off the clock, detached and destroyed first.
    if (VantoEngine::IsAlive(m_WarModuleHost))
    {
        m_WarModuleHost->LeaveClock();
        m_WarModuleHost->get_transform()->set_parent(nullptr);
        VantoEngine::Object::Destroy(m_WarModuleHost->get_gameObject());
    }
    m_WarModuleHost = nullptr;
    if (VantoEngine::IsAlive(scenario->warModuleHostPrefab))
    {
        m_WarModuleHost = InstantiateAdopted(scenario->warModuleHostPrefab)->GetComponent<WarModuleHost>();
        m_WarModuleHost->Init();
    }
    // The scenario's secession chains, the old ones off the clock and destroyed first.
    for (SecessionChain* chain : m_SecessionChains)
        if (VantoEngine::IsAlive(chain))
        {
            chain->OnDestroy();
            VantoEngine::Object::Destroy(chain->get_gameObject());
        }
    m_SecessionChains.clear();
    for (int32_t i = 0; scenario->secessionChainPrefabs != nullptr && i < scenario->secessionChainPrefabs->Count(); ++i)
        if (VantoEngine::GameObject* prefab = (*scenario->secessionChainPrefabs)[i]; VantoEngine::IsAlive(prefab))
            m_SecessionChains.push_back(InstantiateAdopted(prefab)->GetComponent<SecessionChain>());
    // 13. The scenario's province campaigns, the old ones off the clock and destroyed first.
    for (ProvinceCampaign* campaign : m_Campaigns)
        if (VantoEngine::IsAlive(campaign))
        {
            campaign->OnDestroy();
            VantoEngine::Object::Destroy(campaign->get_gameObject());
        }
    m_Campaigns.clear();
    for (int32_t i = 0; scenario->campaignPrefabs != nullptr && i < scenario->campaignPrefabs->Count(); ++i)
        if (VantoEngine::GameObject* prefab = (*scenario->campaignPrefabs)[i]; VantoEngine::IsAlive(prefab))
            m_Campaigns.push_back(InstantiateAdopted(prefab)->GetComponent<ProvinceCampaign>());
    // Last: the applied content pack's events go to the fresh event manager.
    DebugOptions::RefreshContentEvents();
}

void GameSession::AddContentComponents(scriptrt::List<VantoEngine::GameObject*>* prefabs)
{
    for (int32_t i = 0; prefabs != nullptr && i < prefabs->Count(); ++i)
        if (VantoEngine::GameObject* prefab = (*prefabs)[i]; VantoEngine::IsAlive(prefab))
            InstantiateAdopted(prefab);
}

ProvinceCampaign* GameSession::FindCampaign(const scriptrt::String* key) const
{
    for (ProvinceCampaign* campaign : m_Campaigns)
        if (VantoEngine::IsAlive(campaign) && scriptrt::StringEquals(campaign->key, key))
            return campaign;
    return nullptr;
}

SecessionChain* GameSession::FindSecessionChain(const scriptrt::String* key) const
{
    for (SecessionChain* chain : m_SecessionChains)
        if (VantoEngine::IsAlive(chain) && scriptrt::StringEquals(chain->GetKey(), key))
            return chain;
    return nullptr;
}

void GameSession::StartPlay(bool loaded)
{
    // 1.
    ScenarioDefinition& scenario = Checked::Ref(GetCurrentScenario(), "the current scenario");
    if (!scriptrt::StringEquals(m_RequestedScenarioKey, scenario.GetKey()))
        ApplyScenarioChange(false);
    const bool afterAGame = m_NewGameAfterAGame;
    m_NewGameAfterAGame = false;
    m_ManagersPlayed = true;
    // The camera, the kind-24 module and the analytics of the start need the player's nation: refused
    // before anything of the start happens.
    if (!Nation::IsAlive(m_PlayerNation))
    {
        const std::string text =
            "GameSession \"" + SessionObjectName(this) + "\": the start of play needs the player's nation; not started";
        VantoEngine::Debug::LogError(scriptrt::StringNew(text.c_str()));
        return;
    }
    // Every nation's units' capacity, as its first day would compute it, so that day 0 shows it and what
    // the start reads of it is right; a loaded game's came with its save.
    if (!loaded && m_WorldRegistry != nullptr)
        for (Nation* nation : m_WorldRegistry->GetNations())
            if (Nation::IsAlive(nation) && nation->GetModuleHost() != nullptr)
                if (MainStateModule* state = nation->GetModuleHost()->GetMainState())
                    state->RecomputeBase();
    // 2.
    GameAnalytics::SendGameStart(this);
    // The screens list the building catalogue once per game played.
    if (VantoEngine::IsAlive(m_DefinitionDatabase))
        m_DefinitionDatabase->BuildListPanel();
    // 4. Once per scoring object; it also runs a full relations pass.
    if (VantoEngine::IsAlive(m_BlocScoring))
        m_BlocScoring->Start(loaded);
    // 5.
    if (VantoEngine::IsAlive(m_NationObjectManager))
        m_NationObjectManager->StartPlay(GetCurrentScenario(), m_WorldRegistry, loaded);
    // The computer nations' controllers, the player's own templates among them.
    if (VantoEngine::IsAlive(m_ControllerBuilder))
        m_ControllerBuilder->CreateControllers(GetCurrentScenario(), m_WorldRegistry, loaded);
    // 6.
    for (ProvinceCampaign* campaign : m_Campaigns)
        if (VantoEngine::IsAlive(campaign))
            campaign->StartPlay(m_PlayerNation);
    // 9. A new game's separatism records (a loaded game's come with its save).
    if (VantoEngine::IsAlive(m_ProvinceManager) && !loaded)
        m_ProvinceManager->Init(false);
    // The secession chains that are for the player's nation start ticking.
    for (SecessionChain* chain : m_SecessionChains)
        if (VantoEngine::IsAlive(chain) && !chain->IsStarted())
            chain->StartForPlayer(m_PlayerNation);
    // 10. Screens made since the alerts were filed hear of them.
    if (VantoEngine::IsAlive(m_Notifications))
        m_Notifications->ReannounceAlerts();
    // The map shows the owners of the game now played: the last paint was of the world as set up.
    if (m_WorldIndex != nullptr && m_WorldIndex->GetMapModeController() != nullptr)
        m_WorldIndex->GetMapModeController()->RepaintAll();
    // 11. The map camera selects the player's capital half a second into play.
    MapCameraController* camera = VantoEngine::IsAlive(mapCamera) ? mapCamera : nullptr;
    ProvinceView* capital = m_PlayerNation->GetCapitalView();
    if (camera != nullptr && capital != nullptr)
        camera->SelectAfterDelay(capital, kCapitalSelectionSeconds);
    // 14.
    if (VantoEngine::IsAlive(m_Goals))
        m_Goals->StartPlay(loaded);
    // Its instances are made again for the game now played.
    if (VantoEngine::IsAlive(m_WarModuleHost))
        m_WarModuleHost->Init();
    // The applied content pack's panel content.
    if (DebugOptions* options = DebugOptions::GetInstance())
        options->AddPanelContent();
    // 16.
    Checked::Ref(clock, "the clock").Start();
    // 17. The scenario's start actions, for a new game only: a loaded game's modules hold what they did.
    if (!loaded)
        Checked::Ref(GetCurrentScenario(), "the current scenario").ApplyStartActions(m_PlayerNation);
    // 18.
    m_GameState = kStatePlaying;
    // The world meter's stage on every nation: a loaded game's values hold it, so only its records return.
    if (VantoEngine::IsAlive(m_WorldMeter))
    {
        m_WorldMeter->Start();
        m_WorldMeter->ApplyCurrentStage(loaded);
    }
    // The alert monitor makes this game's producers on its next tick; the wars that run already are
    // announced to the screens.
    if (VantoEngine::IsAlive(m_Notifications) && VantoEngine::IsAlive(m_Notifications->GetSettings()))
        m_Notifications->GetSettings()->Restart();
    if (VantoEngine::IsAlive(m_WarManager))
        m_WarManager->AnnounceWars();
    // 19.
    if (camera != nullptr && capital != nullptr)
        camera->MoveTo(capital->GetAnchorPosition());
    // 20. The game's music; a loaded game whose player fights keeps the war's its fronts started.
    if (VantoEngine::IsAlive(m_FloatSettings))
    {
        if (WarFront::FightsAnOpenFront(m_PlayerNation))
            m_FloatSettings->PlayThirdPlaylist();
        else
            m_FloatSettings->PlaySecondPlaylist();
    }
    // 21. A loaded game keeps the order it was saved with: sorted again on today's values, it would go on
    // from another ranking than the saved game did.
    if (m_WorldRegistry != nullptr && !loaded)
        m_WorldRegistry->SortRanking();
    // 22. A new game's scripted starts (a loaded game has its events from the save).
    if (!loaded && VantoEngine::IsAlive(m_EventManager))
        m_EventManager->StartAutoStartEvents();
    // A new game after a played one ticks as a first new game does (a load's caller does the same once its
    // goals are made).
    if (!loaded && afterAGame)
        RejoinInNewGameOrder(*this);
    // A loaded game's answers still waiting are put before the player again (with the screens up): the
    // period's choice and the event's popup, or nothing would ever ask for them.
    if (loaded)
    {
        if (Nation::IsAlive(m_PlayerNation) && m_PlayerNation->HasPendingChoice())
        {
            if (Nation::Screens.showPeriodChoice != nullptr)
                Nation::Screens.showPeriodChoice(m_PlayerNation);
        }
        else if (Nation::Screens.closePeriodChoice != nullptr)
            Nation::Screens.closePeriodChoice();
        if (VantoEngine::IsAlive(m_EventManager))
            m_EventManager->ShowCurrentAgain();
    }
    // 24. The player's nation is timed from here.
    const NationDefinition* definition = m_PlayerNation->GetDefinition();
    GameAnalytics::BeginNationTime(definition != nullptr ? scriptrt::StringToUTF8(definition->GetOriginalKey())
                                                         : std::string());
}

void GameSession::PrepareForScene(int32_t mode, SaveSlot* saveSlot, scriptrt::String* scenarioKey)
{
    switch (mode)
    {
    case 0:
        m_GameState = kStateMenu;
        StartCoroutine(WaitForSettingsRoutine());
        break;
    case 1:
    {
        m_GameState = kStatePreparing;
        // The map's views have woken by now: a new game starts only on a world that passes the check
        // with them.
        if (!CheckWorldSources())
        {
            m_GameState = kStateMenu;
            break;
        }
        // In this order: the save-game manager's new-game reset (the clock at the scenario's start,
        // then the scenario's nations, the player's among them), the map's refresh, then the scenario
        // the scene asks for, whose change checks its world and restarts the registry over its nations.
        // A game played before this one left its wars, counters and lists in the managers: they are set
        // up afresh as a load sets them up, and their objects start in the next frame, before any day.
        m_NewGameAfterAGame = m_ManagersPlayed;
        if (m_ManagersPlayed)
        {
            // Setting up draws nothing of the game's, and the new-game reset below restarts the registry
            // once: the world draws what a first new game draws.
            const VantoEngine::Random::State draws = VantoEngine::Random::get_state();
            const bool set = SetUpScenario(false, false);
            VantoEngine::Random::set_state(draws);
            if (!set)
            {
                m_GameState = kStateMenu;
                break;
            }
            Checked::Ref(clock, "the clock").HoldDaysThisFrame();
        }
        PrepareNewGame(false);
        StartCoroutine(RefreshMapModeRoutine());
        if (scenarioKey != nullptr)
        {
            SelectScenarioByKey(scenarioKey);
            if (!ApplyScenarioChange(false))
            {
                m_GameState = kStateMenu;
                break;
            }
        }
        const std::string text =
            "GameSession \"" + SessionObjectName(this) + "\": a new game of scenario \"" +
            scriptrt::StringToUTF8(Checked::Ref(GetCurrentScenario(), "the current scenario").GetKey()) +
            "\" is prepared";
        VantoEngine::Debug::Log(scriptrt::StringNew(text.c_str()));
        break;
    }
    case 2:
    {
        m_GameState = kStateLoading;
        // The load sets the saved scenario up again, applies the file, hands the player its nation and
        // starts the loaded game's play.
        const SaveResult loaded = GetSaveGames()->LoadSlot(saveSlot);
        if (!loaded.ok)
        {
            // A refused save changed nothing: back to the menu rather than a game scene without a game.
            const std::string text = "GameSession \"" + SessionObjectName(this) + "\": " + loaded.message;
            VantoEngine::Debug::LogError(scriptrt::StringNew(text.c_str()));
            if (SceneFlow::HasInstance())
                SceneFlow::GetInstance()->GoToMenuAfterRefusedLoad(loaded.message);
            break;
        }
        StartCoroutine(RefreshMapModeRoutine());
        break;
    }
    case 3:
        Checked::Ref(SceneFlow::GetInstance(), "the scene flow").EnterFromTransition(saveSlot);
        break;
    default:
        break;
    }
}

scriptrt::Enumerator GameSession::WaitForSettingsRoutine()
{
    // The menu's music once the settings have made the package's objects (never, without settings).
    while (!VantoEngine::IsAlive(m_FloatSettings) || !m_FloatSettings->IsReady())
        co_yield VantoEngine::WaitForEndOfFrame::New();
    m_FloatSettings->PlayFirstPlaylist();
}

scriptrt::Enumerator GameSession::RefreshMapModeRoutine()
{
    co_yield VantoEngine::WaitRealtimeSeconds::New(kMapModeRefreshSeconds);
    if (m_WorldIndex != nullptr && m_WorldIndex->GetMapModeController() != nullptr)
        m_WorldIndex->GetMapModeController()->Refresh();
}

SaveGameManager* GameSession::GetSaveGames()
{
    if (m_SaveGames == nullptr)
    {
        const std::string folder =
            SaveGameManager::DefaultSaveFolder(Keys::kSaveDataFolder, scriptrt::StringToUTF8(saveFolderName));
        SetSaveGames(SaveGameManager::New(folder, Keys::kAutosaveSlotName));
    }
    return m_SaveGames;
}

void GameSession::SetSaveGames(SaveGameManager* manager)
{
    // One auto-save per day at most: the manager replaced leaves the daily group.
    if (m_SaveGames != nullptr && VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(m_SaveGames, 0);
    m_SaveGames = manager;
    if (manager != nullptr && VantoEngine::IsAlive(clock))
        clock->AddToTimeGroup(manager, 0);
}

void GameSession::PrepareNewGame(bool forLoad)
{
    Checked::Ref(clock, "the clock").ResetToScenarioStart();
    if (m_WorldRegistry != nullptr)
        m_WorldRegistry->StartNewGame(forLoad);
    BuildRelationsAndBlocs();
}

void GameSession::SelectScenarioByKey(scriptrt::String* key)
{
    for (size_t i = 0; m_Scenarios != nullptr && i < m_Scenarios->Length(); ++i)
    {
        const ScenarioDefinition* scenario = (*m_Scenarios)[i];
        if (!VantoEngine::IsAlive(const_cast<ScenarioDefinition*>(scenario)) || scenario->IsHidden())
            continue;
        if (scriptrt::StringEquals(scenario->GetKey(), key) && static_cast<int32_t>(i) != m_CurrentScenarioIndex)
        {
            m_RequestedScenarioKey = key;
            m_RequestedScenarioIndex = static_cast<int32_t>(i);
            return;
        }
    }
}

bool GameSession::ApplyScenarioChange(bool force)
{
    if (m_CurrentScenarioIndex == m_RequestedScenarioIndex && !force)
        return true;
    return SetUpScenario(force, true);
}

bool GameSession::SetUpScenario(bool keepItems, bool restartRegistry)
{
    m_CurrentScenarioIndex = m_RequestedScenarioIndex;
    SetUp();
    if (DebugOptions* options = DebugOptions::GetInstance())
        options->ApplyScenarioVariant(m_CurrentScenarioIndex);
    if (m_WorldIndex == nullptr)
        return true;
    // A scenario whose world data is refused leaves no world behind it.
    if (!CheckWorldSources())
    {
        m_WorldIndex->ReleaseFor(GetWorldSources());
        return false;
    }
    m_WorldIndex->Rebuild(GetWorldSources());
    // The scenario starts at its own date before its nations are made: the registry's end day counts
    // from the clock's date (a load's clock record follows the set-up).
    Checked::Ref(clock, "the clock").ResetToScenarioStart();
    // In this order: the registry restarts (keeping items when forced: a load restores them), the
    // relations and blocs follow it. The set-up has made the event manager and the session's state
    // set anew, initialised and in group 0: their re-initialisation and joining are done.
    if (m_WorldRegistry != nullptr && restartRegistry)
    {
        m_WorldRegistry->Restart(keepItems);
        BuildRelationsAndBlocs();
    }
    m_WorldIndex->GetMapModeController()->SetMode(MapModeController::Political);
    // The check has made sure the map has anchors to choose from.
    if (MapExtent* extent = MapExtent::GetInstance(); VantoEngine::IsAlive(extent))
        extent->SelectLayout(Checked::Ref(GetCurrentScenario(), "the current scenario").anchorIndex);
    return true;
}

void GameSession::BuildRelationsAndBlocs()
{
    if (VantoEngine::IsAlive(m_Relations))
        m_Relations->Rebuild();
    if (VantoEngine::IsAlive(m_BlocManager) && m_WorldRegistry != nullptr)
        m_BlocManager->RecreateScenarioBlocs();
    const std::string text =
        "GameSession \"" + SessionObjectName(this) +
        "\": " + std::to_string(VantoEngine::IsAlive(m_Relations) ? m_Relations->GetPairs().Count() : 0) +
        " relation pairs, " +
        std::to_string(VantoEngine::IsAlive(m_BlocManager) ? m_BlocManager->GetBlocs().size() : 0) + " blocs";
    VantoEngine::Debug::Log(scriptrt::StringNew(text.c_str()));
}

WorldSources GameSession::GetWorldSources() const
{
    return WorldSourcesOf(GetCurrentScenario(), m_DefinitionDatabase);
}

WorldSources GameSession::WorldSourcesOf(const ScenarioDefinition* scenario, DefinitionDatabase* database)
{
    WorldSources sources;
    sources.database = database;
    if (scenario != nullptr)
    {
        scriptrt::List<ProvinceInfo*>* own = scenario->GetOwnProvinces();
        sources.scenarioProvinces = own != nullptr && own->Count() > 0 ? own : nullptr;
    }
    sources.text = &GameSession::LookUpText;
    return sources;
}

bool GameSession::CheckWorldSources() const
{
    const ScenarioDefinition* scenario = GetCurrentScenario();
    const std::string key = scenario != nullptr ? scriptrt::StringToUTF8(scenario->GetKey()) : std::string();
    const MapModeController* controller = m_WorldIndex != nullptr ? m_WorldIndex->GetMapModeController() : nullptr;
    if (CheckWorldData(key.c_str(), GetWorldSources(), scenario != nullptr ? scenario->nationDefinitions : nullptr,
                       controller != nullptr ? &controller->GetViews() : nullptr, MapExtent::GetInstance()))
        return true;
    const std::string refused = "GameSession \"" + SessionObjectName(const_cast<GameSession*>(this)) +
                                "\": the world data of scenario \"" + key + "\" is refused";
    VantoEngine::Debug::LogError(scriptrt::StringNew(refused.c_str()));
    return false;
}

void GameSession::StartPlayAs(Nation* chosen)
{
    SetPlayerNation(chosen);
    Bloc* bloc = Nation::IsAlive(chosen) ? chosen->GetBloc() : nullptr;
    if (bloc != nullptr && bloc->GetLeader() != chosen && VantoEngine::IsAlive(m_BlocManager))
        m_BlocManager->LeaveBloc(chosen, bloc, true);
    StartPlay(false);
}

void GameSession::SetPlayerNation(Nation* nation)
{
    if (nation == m_PlayerNation)
        return;
    if (Nation::IsAlive(m_PlayerNation))
        m_PlayerNation->SetIsPlayer(false);
    m_PlayerNation = nation;
    if (Nation::IsAlive(nation))
        nation->SetIsPlayer(true);
    // The economy mode paints from the player's side.
    if (m_WorldIndex != nullptr)
        m_WorldIndex->GetMapModeController()->SetPlayerNation(nation);
}

void GameSession::LoadAutosaveOption()
{
    scriptrt::String* key = scriptrt::StringNew(Keys::kAutosaveIndexKey);
    if (VantoEngine::PlayerPrefs::HasKey(key))
        m_AutosaveOptionIndex = VantoEngine::PlayerPrefs::GetInt(key);
    else
    {
        m_AutosaveOptionIndex = 0;
        VantoEngine::PlayerPrefs::SetInt(key, 0);
    }
    if (autosaveOptions != nullptr && m_AutosaveOptionIndex >= 0 && m_AutosaveOptionIndex < autosaveOptions->Count())
        m_AutosaveOption = (*autosaveOptions)[m_AutosaveOptionIndex];
}

void GameSession::StepAutosaveOption(int32_t step)
{
    const int32_t count = autosaveOptions != nullptr ? autosaveOptions->Count() : 0;
    if (count == 0)
        return;
    if (m_AutosaveOption == nullptr)
    {
        m_AutosaveOptionIndex = 0;
        m_AutosaveOption = (*autosaveOptions)[0];
        return;
    }
    // Past the last goes to the first, before the first to the last; a stored index beyond the list
    // (a shorter list than when it was stored) lands inside it the same way.
    const int64_t next = static_cast<int64_t>(m_AutosaveOptionIndex) + step;
    if (next >= count)
        m_AutosaveOptionIndex = step > 0 ? 0 : count - 1;
    else if (next < 0)
        m_AutosaveOptionIndex = count - 1;
    else
        m_AutosaveOptionIndex = static_cast<int32_t>(next);
    m_AutosaveOption = (*autosaveOptions)[m_AutosaveOptionIndex];
    VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(Keys::kAutosaveIndexKey), m_AutosaveOptionIndex);
    VantoEngine::PlayerPrefs::Save();
}

void GameSession::AddToStateHash(StateHash& hash) const
{
    hash.AddInt(m_CurrentScenarioIndex);
    // Not saved: how the game was entered (a load is its own mode).
    if (hash.IncludesUnsavedState())
        hash.AddInt(m_GameState);
    hash.AddBool(VantoEngine::IsAlive(clock));
    if (VantoEngine::IsAlive(clock))
        clock->AddToStateHash(hash);
    hash.AddGeneratorState();
    hash.AddBool(m_WorldIndex != nullptr);
    if (m_WorldIndex != nullptr)
        m_WorldIndex->AddToStateHash(hash);
    hash.AddBool(VantoEngine::IsAlive(m_WorldCycle));
    if (VantoEngine::IsAlive(m_WorldCycle))
        m_WorldCycle->AddToStateHash(hash);
    hash.AddBool(m_SessionStateSet != nullptr);
    if (m_SessionStateSet != nullptr)
        m_SessionStateSet->AddToStateHash(hash);
    hash.AddBool(m_WorldRegistry != nullptr);
    if (m_WorldRegistry != nullptr)
        m_WorldRegistry->AddToStateHash(hash);
    hash.AddBool(VantoEngine::IsAlive(m_Relations));
    if (VantoEngine::IsAlive(m_Relations))
        m_Relations->AddToStateHash(hash);
    hash.AddBool(VantoEngine::IsAlive(m_BlocManager));
    if (VantoEngine::IsAlive(m_BlocManager))
        m_BlocManager->AddToStateHash(hash);
    hash.AddBool(VantoEngine::IsAlive(m_WarManager));
    if (VantoEngine::IsAlive(m_WarManager))
        m_WarManager->AddToStateHash(hash);
    hash.AddBool(VantoEngine::IsAlive(m_ResolutionManager));
    if (VantoEngine::IsAlive(m_ResolutionManager))
        m_ResolutionManager->AddToStateHash(hash);
    hash.AddBool(VantoEngine::IsAlive(m_EventManager));
    if (VantoEngine::IsAlive(m_EventManager))
        m_EventManager->AddToStateHash(hash);
    hash.AddBool(VantoEngine::IsAlive(m_ProvinceManager));
    if (VantoEngine::IsAlive(m_ProvinceManager))
        m_ProvinceManager->AddToStateHash(hash);
    hash.AddInt(static_cast<int64_t>(m_SecessionChains.size()));
    for (const SecessionChain* chain : m_SecessionChains)
        if (VantoEngine::IsAlive(const_cast<SecessionChain*>(chain)))
            chain->AddToStateHash(hash);
    hash.AddBool(Nation::IsAlive(m_PlayerNation));
    if (Nation::IsAlive(m_PlayerNation))
        m_PlayerNation->AddModulesToStateHash(hash);
    hash.AddBool(VantoEngine::IsAlive(m_ControllerBuilder));
    if (VantoEngine::IsAlive(m_ControllerBuilder))
        m_ControllerBuilder->AddToStateHash(hash);
    hash.AddBool(VantoEngine::IsAlive(m_RankingManager));
    if (VantoEngine::IsAlive(m_RankingManager))
        m_RankingManager->AddToStateHash(hash);
    hash.AddBool(VantoEngine::IsAlive(m_ContestRegistry));
    if (VantoEngine::IsAlive(m_ContestRegistry))
        m_ContestRegistry->AddToStateHash(hash);
    hash.AddBool(VantoEngine::IsAlive(m_WorldMeter));
    if (VantoEngine::IsAlive(m_WorldMeter))
        m_WorldMeter->AddToStateHash(hash);
    hash.AddBool(VantoEngine::IsAlive(m_ObjectiveManager));
    if (VantoEngine::IsAlive(m_ObjectiveManager))
        m_ObjectiveManager->AddToStateHash(hash);
    // A game without projects hashes as before they existed.
    if (!m_NationProjects.empty())
        hash.AddInt(static_cast<int64_t>(m_NationProjects.size()));
    for (const NationProject* project : m_NationProjects)
        project->AddToStateHash(hash);
    // A game without the content pack hashes as before it existed.
    if (DebugOptions::HasFlag(DebugOptions::kContentApplied))
    {
        hash.AddInt(DebugOptions::GetMask());
        hash.AddBool(ContentPack::IsSwitchedOff());
        if (const ContentPack* pack = ContentPack::GetInstance())
            pack->AddToStateHash(hash);
        if (const ProgramObjectiveManager* tasks = ProgramObjectiveManager::GetCurrent())
            tasks->AddToStateHash(hash);
    }
}

void GameSession::AddNationProject(NationProject* project)
{
    if (project == nullptr ||
        std::find(m_NationProjects.begin(), m_NationProjects.end(), project) != m_NationProjects.end())
        return;
    m_NationProjects.push_back(project);
    if (VantoEngine::IsAlive(clock))
        clock->AddToTimeGroup(project, NationProject::kTimeGroup);
}

void GameSession::OnDestroy()
{
    // A destroyed session pins none of its managers (the collector frees them and their native parts).
    if (s_Current == this)
        s_Current = nullptr;
    if (m_SessionStateSet != nullptr && VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(m_SessionStateSet, 0);
    if (m_WorldRegistry != nullptr && VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(m_WorldRegistry, WorldRegistry::kTimeGroup);
    if (m_SaveGames != nullptr && VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(m_SaveGames, 0);
    if (m_WorldIndex != nullptr)
    {
        // A clock that outlives the session would go on ticking the map modes of a released world.
        if (VantoEngine::IsAlive(clock))
            clock->RemoveFromTimeGroup(m_WorldIndex->GetMapModeController(), MapModeController::kTimeGroup);
        m_WorldIndex->Release();
    }
    m_WorldIndex = nullptr;
    if (m_WorldRegistry != nullptr)
        m_WorldRegistry->Clear();
    m_WorldRegistry = nullptr;
    if (VantoEngine::IsAlive(m_Relations))
        m_Relations->Clear();
    m_Relations = nullptr;
}

void GameSession::OnApplicationQuit()
{
    VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(Keys::kAnalyticsSessionFlagA), 0);
    VantoEngine::PlayerPrefs::SetInt(scriptrt::StringNew(Keys::kAnalyticsSessionFlagB), 0);
    GameAnalytics::SendRunTimes();
}

SCRIPTRT_CLASS(AutosaveOption, "Game.dll", "Game", "AutosaveOption", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("intervalMonths", &AutosaveOption::intervalMonths);
}

SCRIPTRT_CLASS(GameSession, "Game.dll", "Game", "GameSession", VantoEngine::NovaBehaviour)
{
    c.AddField("touchSimulation", &GameSession::touchSimulation);
    c.AddField("availabilityFilter", &GameSession::availabilityFilter);
    c.AddField("scenarioPrefabs", &GameSession::scenarioPrefabs);
    c.AddField("nationPrefab", &GameSession::nationPrefab);
    c.AddField("auxiliaryPrefab", &GameSession::auxiliaryPrefab);
    c.AddField("clock", &GameSession::clock);
    c.AddField("mapCamera", &GameSession::mapCamera);
    c.AddField("selectedNation", &GameSession::selectedNation);
    c.AddField("inputPrefab", &GameSession::inputPrefab);
    c.AddField("touchInputPrefab", &GameSession::touchInputPrefab);
    c.AddField("interfaceRoot", &GameSession::interfaceRoot);
    c.AddField("notificationPrefab", &GameSession::notificationPrefab);
    c.AddField("floatSettingsPrefab", &GameSession::floatSettingsPrefab);
    c.AddField("extraScenePrefab", &GameSession::extraScenePrefab);
    c.AddField("saveFolderName", &GameSession::saveFolderName);
    c.AddField("autosaveEnabled", &GameSession::autosaveEnabled);
    c.AddField("autosaveIntervalMonths", &GameSession::autosaveIntervalMonths);
    c.AddField("autosaveOptions", &GameSession::autosaveOptions);
    c.AddField("stageTablePrefab", &GameSession::stageTablePrefab);
    c.AddField("worldCyclePrefab", &GameSession::worldCyclePrefab);
    c.AddField("relationsPrefab", &GameSession::relationsPrefab);
    c.AddField("itemRegistryPrefab", &GameSession::itemRegistryPrefab);
    c.AddField("councilPrefab", &GameSession::councilPrefab);
    c.AddField("eventManagerPrefab", &GameSession::eventManagerPrefab);
    c.AddField("developerKeys", &GameSession::developerKeys);
    c.AddField("debugCheats", &GameSession::debugCheats);
    c.AddField("uiFont", &GameSession::uiFont);
    c.AddField("uiFontMaterial", &GameSession::uiFontMaterial);
    c.AddField("meshFontAsset", &GameSession::meshFontAsset);
    c.AddField("meshFontSet", &GameSession::meshFontSet);
    c.AddField("defaultFontSizeFactor", &GameSession::defaultFontSizeFactor);
    c.AddField("tutorialManager", &GameSession::tutorialManager);
    c.AddField("entryManager", &GameSession::entryManager);
    c.AddField("optionManager", &GameSession::optionManager);
    c.AddField("provinceMarkerPrefab", &GameSession::provinceMarkerPrefab);
    c.AddMethod<&GameSession::Awake>("Awake");
    c.AddMethod<&GameSession::Start>("Start");
    c.AddMethod<&GameSession::OnApplicationQuit>("OnApplicationQuit");
    c.AddMethod<&GameSession::OnDestroy>("OnDestroy");
}
} // namespace Game

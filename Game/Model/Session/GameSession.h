#pragma once

// The game's central state: one behaviour on an object that survives scene loads, found by the rest
// of the game through GameSession::GetCurrent. It holds the running game's managers, builds the
// scenario-dependent ones from the current scenario (SetUp), starts the application (the StartUp
// coroutine) and the play of a new or loaded game (StartPlay), and keeps the player's nation, the
// scenario list and choice, and the autosave option.

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Model/Base/GameList.h"

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace VantoEngine
{
class Component;
class Font;
class GameObject;
class Material;
class Object;
class Transform;
} // namespace VantoEngine

namespace Packages::TextMesh
{
class MeshFontSet;
} // namespace Packages::TextMesh

namespace Game
{
class AvailabilityFilter;
class BlocManager;
class BlocScoring;
class ContestRegistry;
class GoalManager;
class ObjectiveManager;
class RebellionManager;
class WarManager;
class DefinitionDatabase;
class DeveloperKeys;
class GameClock;
class FloatSettings;
class MapCameraController;
class ShownNationInfo;
class NotificationManager;
class NationRelations;
class NationStageTable;
class ResolutionManager;
class ScenarioEventManager;
class WorldCycleManager;
class WarModuleHost;
class WorldMeter;
class RankingManager;
class Nation;
class NationModuleTemplates;
class NationOptionManager;
class NationProject;
class NationObjectManager;
class NationControllerBuilder;
class SeparatismManager;
class ProvinceCampaign;
class ProvinceCampaignSaveSet;
class SecessionChain;
class NationStateSet;
class SaveGameManager;
class SaveSlot;
class TutorialManager;
class EntryManager;
class ScenarioDefinition;
class StateHash;
class WorldIndex;
class ItemRegistry;
class WorldRegistry;
struct WorldSources;

// An autosave choice: the interval in months (0 or below: no autosave).
class AutosaveOption : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AutosaveOption)
public:
    int32_t intervalMonths = 0;
};

class GameSession : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(GameSession)
public:
    // gameState values.
    static constexpr int32_t kStateMenu = 0;
    static constexpr int32_t kStateLoading = 1;
    static constexpr int32_t kStatePreparing = 2;
    static constexpr int32_t kStatePlaying = 3;

    // Scene data.
    bool touchSimulation = false;
    scriptrt::List<VantoEngine::GameObject*>* scenarioPrefabs = nullptr;
    AvailabilityFilter* availabilityFilter = nullptr; // what the set-up screens offer; none limits nothing
    Nation* nationPrefab = nullptr;                   // the world registry makes every nation as an instance of it
    VantoEngine::GameObject* auxiliaryPrefab = nullptr;
    GameClock* clock = nullptr;
    MapCameraController* mapCamera = nullptr;            // the map camera registers itself when it wakes
    ShownNationInfo* selectedNation = nullptr;           // the scene's shown-nation reader
    VantoEngine::GameObject* inputPrefab = nullptr;      // optional
    VantoEngine::GameObject* touchInputPrefab = nullptr; // optional
    VantoEngine::GameObject* notificationPrefab = nullptr;
    VantoEngine::GameObject* floatSettingsPrefab = nullptr; // optional: without it nothing plays music
    VantoEngine::GameObject* interfaceRoot = nullptr;       // a prefab, replaced by its instance at start-up
    VantoEngine::GameObject* extraScenePrefab = nullptr;    // optional
    scriptrt::String* saveFolderName = nullptr;
    bool autosaveEnabled = true;
    int32_t autosaveIntervalMonths = 60;
    scriptrt::List<AutosaveOption*>* autosaveOptions = nullptr;
    VantoEngine::GameObject* stageTablePrefab = nullptr;     // with a NationStageTable; optional
    VantoEngine::GameObject* worldCyclePrefab = nullptr;     // with a WorldCycleManager; optional
    VantoEngine::GameObject* relationsPrefab = nullptr;      // with a NationRelations; optional
    VantoEngine::GameObject* itemRegistryPrefab = nullptr;   // with an ItemRegistry; optional
    VantoEngine::GameObject* councilPrefab = nullptr;        // with a ResolutionManager; optional
    VantoEngine::GameObject* eventManagerPrefab = nullptr;   // with a ScenarioEventManager; optional
    DeveloperKeys* developerKeys = nullptr;                  // optional; enabled by debugCheats
    bool debugCheats = false;                                // also set by the game option --debug-cheats
    VantoEngine::Font* uiFont = nullptr;                     // the screens' texts; optional
    VantoEngine::Material* uiFontMaterial = nullptr;         // the material of those texts; optional
    VantoEngine::Object* meshFontAsset = nullptr;            // the font asset of the screens' mesh texts; optional
    Packages::TextMesh::MeshFontSet* meshFontSet = nullptr;  // its set, whose default font it becomes; optional
    float defaultFontSizeFactor = 1.0f;                      // for a language without its own factor
    TutorialManager* tutorialManager = nullptr;              // optional
    EntryManager* entryManager = nullptr;                    // optional
    NationOptionManager* optionManager = nullptr;            // optional: without it no nation holds options
    VantoEngine::GameObject* provinceMarkerPrefab = nullptr; // with a ProvinceMarker; optional

    // Engine messages: Awake fills what the scene left empty and enables the developer keys for
    // debugCheats; Start starts the StartUp coroutine.
    void Awake();
    void Start();
    void OnApplicationQuit();
    void OnDestroy();

    // The newest started session; null before one started and once it is destroyed. Inline: the
    // nations' rules ask for it millions of times a game year.
    static GameSession* GetCurrent() { return VantoEngine::IsAlive(s_Current) ? s_Current : nullptr; }
    // This session becomes the current one, as the start-up's first step makes it (the screens' tests
    // run their windows over a session that starts no game).
    void MakeCurrent();
    // The current language's fonts: its UI font (the scene's default one when it has none), the mesh
    // font set's default asset, and the set sized by the language's own factor or the default one.
    // Nothing without a text table entry for the loaded language.
    void ApplyLanguageFonts();
    // The runtime platform codes of the two mobile platforms.
    static constexpr int32_t kPlatformIPhone = 8;
    static constexpr int32_t kPlatformAndroid = 11;
    static bool IsMobilePlatform();
    // True when the preference is absent (which then stores 0) or holds 1.
    static bool IsFirstTimeFlag(scriptrt::String* key);
    static void SetPreferenceFlag(scriptrt::String* key);
    static void ClearPreferenceFlag(scriptrt::String* key);

    // Every problem of the scene and scenario data the session starts from, each naming the object and
    // the field. A start with problems is refused: they are logged and nothing is built.
    std::vector<std::string> CheckStart();

    // Getters; a manager not made yet is null.
    ScenarioDefinition* GetCurrentScenario() const;
    AvailabilityFilter* GetAvailabilityFilter() const { return availabilityFilter; }
    int32_t GetCurrentScenarioIndex() const { return m_CurrentScenarioIndex; }
    int32_t GetRequestedScenarioIndex() const { return m_RequestedScenarioIndex; }
    scriptrt::String* GetRequestedScenarioKey() const { return m_RequestedScenarioKey; }
    scriptrt::TypedArray<ScenarioDefinition*>* GetScenarios() const { return m_Scenarios; }
    DefinitionDatabase* GetDefinitionDatabase() const { return m_DefinitionDatabase; }
    // The building catalogue: the definition database's buildings and building effect kinds.
    DefinitionDatabase* GetBuildingCatalog() const { return m_DefinitionDatabase; }
    // A database given without a scenario's set-up (screens over a world made by hand).
    void SetDefinitionDatabase(DefinitionDatabase* database) { m_DefinitionDatabase = database; }
    DeveloperKeys* GetDeveloperKeys() const { return developerKeys; }
    WorldIndex* GetWorldIndex() const { return m_WorldIndex; }
    WorldRegistry* GetWorldRegistry() const { return m_WorldRegistry; }
    // The session's own state set, made again with each scenario.
    NationStateSet* GetSessionStateSet() const { return m_SessionStateSet; }
    NotificationManager* GetNotifications() const { return m_Notifications; }
    // The manager the start-up made from its prefab; a test's own where the session does not start.
    void SetNotifications(NotificationManager* manager) { m_Notifications = manager; }
    // The music and sound settings, made once per run from their prefab; null without it.
    FloatSettings* GetFloatSettings() const { return m_FloatSettings; }
    void SetFloatSettings(FloatSettings* settings) { m_FloatSettings = settings; }
    // The scenario's copy of the stage table (null when the scene has no stage table prefab).
    NationStageTable* GetStageTable() const { return m_StageTable; }
    // The scenario's world cycle manager (null when the scene has no world cycle prefab).
    WorldCycleManager* GetWorldCycle() const { return m_WorldCycle; }
    // The relations between the nations (null when the scene has no relations prefab).
    NationRelations* GetRelations() const { return m_Relations; }
    // The current scenario's bloc manager (null when the scenario has no bloc-manager prefab).
    BlocManager* GetBlocManager() const { return m_BlocManager; }
    // The current scenario's war manager (null when the scenario has no war-manager prefab).
    WarManager* GetWarManager() const { return m_WarManager; }
    RebellionManager* GetRebellions() const { return m_Rebellions; }
    GoalManager* GetGoals() const { return m_Goals; }
    ObjectiveManager* GetObjectiveManager() const { return m_ObjectiveManager; }
    // The scenario's manager of the nations' scene objects (null when the scenario has no prefab for it).
    NationObjectManager* GetNationObjectManager() const { return m_NationObjectManager; }
    NationControllerBuilder* GetControllerBuilder() const { return m_ControllerBuilder; }
    // The scenario's separatism manager (null when the scenario has no prefab for it).
    SeparatismManager* GetProvinceManager() const { return m_ProvinceManager; }
    // The current scenario's secession chains, in the scenario's order (empty without any).
    const GameList<SecessionChain*>& GetSecessionChains() const { return m_SecessionChains; }
    // The national projects nations build in turns, in the order their progress is saved; each added
    // one counts down with the world's days.
    const GameList<NationProject*>& GetNationProjects() const { return m_NationProjects; }
    void AddNationProject(NationProject* project);
    // The first chain with the key; null without one.
    SecessionChain* FindSecessionChain(const scriptrt::String* key) const;
    // The scenario's province campaigns and the set that saves their states with the wars.
    const GameList<ProvinceCampaign*>& GetCampaigns() const { return m_Campaigns; }
    ProvinceCampaignSaveSet* GetCampaignSaveSet() const { return m_CampaignSaveSet; }
    // The first campaign whose key equals `key`; null when none.
    ProvinceCampaign* FindCampaign(const scriptrt::String* key) const;
    // The current scenario's bloc scoring (null when the scenario has no bloc-scoring prefab).
    BlocScoring* GetBlocScoring() const { return m_BlocScoring; }
    // The council of nations (null when the scene has no council prefab).
    ResolutionManager* GetResolutionManager() const { return m_ResolutionManager; }
    // The scenario events (null when the scene has no event manager prefab).
    ScenarioEventManager* GetEventManager() const { return m_EventManager; }
    // The scenario's ranking periods, contests and world meter (null when the scenario has no prefab).
    RankingManager* GetRankingManager() const { return m_RankingManager; }
    ContestRegistry* GetContestRegistry() const { return m_ContestRegistry; }
    WorldMeter* GetWorldMeter() const { return m_WorldMeter; }
    WarModuleHost* GetWarModuleHost() const { return m_WarModuleHost; }
    // Screens' tests give a session that starts no game its meter.
    void SetWorldMeter(WorldMeter* meter) { m_WorldMeter = meter; }
    // A manager of the caller's instead of the scenario's (tests of the screens that answer it).
    void SetEventManager(ScenarioEventManager* manager) { m_EventManager = manager; }
    void SetWarManager(WarManager* manager) { m_WarManager = manager; }
    void SetStageTable(NationStageTable* table) { m_StageTable = table; }
    void SetBlocManager(BlocManager* manager) { m_BlocManager = manager; }
    void SetWarModuleHost(WarModuleHost* host) { m_WarModuleHost = host; }
    void SetWorldRegistry(WorldRegistry* registry) { m_WorldRegistry = registry; }
    // The item catalogue; the session's set-up gives it (null until then).
    ItemRegistry* GetItemRegistry() const { return m_ItemRegistry; }
    void SetItemRegistry(ItemRegistry* registry) { m_ItemRegistry = registry; }
    void SetRelations(NationRelations* relations) { m_Relations = relations; }
    GameClock* GetClock() const { return clock; }
    // The tutorial entries and their state (null when the scene has none).
    TutorialManager* GetTutorialManager() const { return tutorialManager; }
    EntryManager* GetEntryManager() const { return entryManager; }
    void SetEntryManager(EntryManager* manager) { entryManager = manager; }
    NationOptionManager* GetOptionManager() const { return optionManager; }
    void SetOptionManager(NationOptionManager* manager) { optionManager = manager; }
    void SetTutorialManager(TutorialManager* manager) { tutorialManager = manager; }
    MapCameraController* GetMapCamera() const { return mapCamera; }
    // The current session's map camera while it lives; none without a session or a camera.
    static MapCameraController* GetLiveMapCamera();
    void SetMapCamera(MapCameraController* value) { mapCamera = value; }
    // The save slots and the auto-save, made on first use under the user's data folder; the manager
    // joins the clock's daily group 0 for the auto-save.
    SaveGameManager* GetSaveGames();
    // Another manager (a test's folder, say), joined the same way.
    void SetSaveGames(SaveGameManager* manager);
    Nation* GetPlayerNation() const { return m_PlayerNation; }
    // The current session's player nation; needs a current session.
    static Nation* GetPlayerNationStatic();
    // The scene's shown-nation reader (the field when the scene set it, else the scene's one); not a
    // nation: the screens ask it for the nation they show.
    ShownNationInfo* GetSelectedNation() const;
    // The current session's reader, or null without a session.
    static ShownNationInfo* GetSelectedNationStatic();
    Nation* GetNationPrefab() const { return nationPrefab; }
    VantoEngine::GameObject* GetInterfaceRoot() const { return interfaceRoot; }
    void SetInterfaceRoot(VantoEngine::GameObject* root) { interfaceRoot = root; }
    // The screens' tests give a session that starts no game its world cycle.
    void SetWorldCycle(WorldCycleManager* cycle) { m_WorldCycle = cycle; }
    // The template modules the interface carries (null without an interface or templates).
    NationModuleTemplates* GetModuleTemplates() const;
    VantoEngine::Component* GetAuxiliaryObject() const { return m_AuxiliaryObject; }
    VantoEngine::Component* GetInputController() const { return m_InputController; }
    int32_t GetGameState() const { return m_GameState; }
    // The screens' tests run their windows in a phase without starting a game.
    void SetGameState(int32_t state) { m_GameState = state; }
    AutosaveOption* GetAutosaveOption() const { return m_AutosaveOption; }
    void SetAutosaveOption(AutosaveOption* option) { m_AutosaveOption = option; }
    int32_t GetAutosaveOptionIndex() const { return m_AutosaveOptionIndex; }
    void SetAutosaveOptionIndex(int32_t index) { m_AutosaveOptionIndex = index; }
    bool IsStartUpComplete() const { return m_StartUpComplete; }

    // Touch input: the mobile platform (which this player answers as) or the touch simulation, unless
    // the mouse input mode is set. The mouse mode also stops the mobile timing of the screens (their
    // tooltip countdown), so that the desktop paths run on this player.
    bool UsesTouchInput() const;
    bool UsesMobileTiming() const { return IsMobilePlatform() && !m_MouseInput; }
    void SetMouseInput(bool value) { m_MouseInput = value; }
    void Adopt(VantoEngine::Transform* transform);

    // Rebuilds the scenario-dependent managers from the current scenario.
    void SetUp();
    // The start of play of a new (false) or loaded (true) game; refused with a message without a
    // player nation.
    void StartPlay(bool loaded);
    // The start of a new game with the chosen nation, on screen and headless alike: the nation becomes the
    // player's, leaves a bloc it belongs to without leading it, then play starts.
    void StartPlayAs(Nation* chosen);
    // After a scene has loaded: 0 the menu, 1 a new game, 2 a saved game (the slot, else the save
    // manager's current one; a refused load goes back to the menu), 3 the transition scene.
    void PrepareForScene(int32_t mode, SaveSlot* saveSlot, scriptrt::String* scenarioKey);
    // The save-game manager's new-game reset: the clock at the scenario's start, the scenario's nations
    // made afresh, then the relations and blocs. Before a saved game is applied (`forLoad`) the nations'
    // starting stock is not granted: the save brings it.
    void PrepareNewGame(bool forLoad);
    // Records the first visible scenario with the key that is not the current one.
    void SelectScenarioByKey(scriptrt::String* key);
    // Makes the requested scenario current and rebuilds; the same index does nothing unless forced.
    // False when the new scenario's world data is refused (the world index is left empty).
    bool ApplyScenarioChange(bool force);
    // The old player nation loses the player flag before the new one gets it; the same nation again
    // changes nothing.
    void SetPlayerNation(Nation* nation);
    // The content pack's extra session components, made under the session.
    void AddContentComponents(scriptrt::List<VantoEngine::GameObject*>* prefabs);

    void LoadAutosaveOption();
    void NextAutosaveOption() { StepAutosaveOption(1); }
    void PreviousAutosaveOption() { StepAutosaveOption(-1); }

    // The canonical walk over the running game's state: the scenario and game state, the clock, the
    // engine's generator, the world index, the session's state set, the world registry's nations, then
    // the player nation's modules. Each class that holds model state joins
    // the walk here, in this fixed order, when it arrives.
    void AddToStateHash(StateHash& hash) const;

    // The application's start-up (started by Start).
    scriptrt::Enumerator StartUp();
    // Half a second of real time after a game scene's preparation (the map has drawn its first frames),
    // the map painted again in its mode.
    scriptrt::Enumerator WaitForSettingsRoutine();
    scriptrt::Enumerator RefreshMapModeRoutine();
    static constexpr float kMapModeRefreshSeconds = 0.5f;
    // How long into play the map camera selects the player's capital.
    static constexpr float kCapitalSelectionSeconds = 0.5f;

private:
    // The requested scenario made current, its managers and world index set up afresh, then (when
    // `restartRegistry`) its nations made again, keeping their items for a load, with the relations and
    // blocs. False when its world data is refused.
    bool SetUpScenario(bool keepItems, bool restartRegistry);

    static inline GameSession* s_Current = nullptr;

    void StepAutosaveOption(int32_t step);
    // A new game's or a new scenario's relations built over its nations, then its blocs.
    void BuildRelationsAndBlocs();
    // The scene's text lookup for display texts.
    static scriptrt::String* LookUpText(scriptrt::String* key);
    // What the world index is built from: the database and the current scenario's own lists.
    WorldSources GetWorldSources() const;
    static WorldSources WorldSourcesOf(const ScenarioDefinition* scenario, DefinitionDatabase* database);
    // The world data of the current scenario checked; false (each problem logged) refuses it.
    bool CheckWorldSources() const;
    // Instantiates the prefab and adopts the copy (the engine's instantiate error for a missing one).
    VantoEngine::GameObject* InstantiateAdopted(VantoEngine::GameObject* prefab);

    bool m_StartUpComplete = false;
    bool m_DefaultUiFontKept = false;
    VantoEngine::Font* m_DefaultUiFont = nullptr;
    DefinitionDatabase* m_DefinitionDatabase = nullptr;
    WorldIndex* m_WorldIndex = nullptr;
    WorldRegistry* m_WorldRegistry = nullptr;
    NationStateSet* m_SessionStateSet = nullptr;
    NotificationManager* m_Notifications = nullptr;
    FloatSettings* m_FloatSettings = nullptr;
    NationStageTable* m_StageTable = nullptr;
    WorldCycleManager* m_WorldCycle = nullptr;
    NationRelations* m_Relations = nullptr;
    BlocManager* m_BlocManager = nullptr;
    WarManager* m_WarManager = nullptr;
    RebellionManager* m_Rebellions = nullptr;
    GoalManager* m_Goals = nullptr;
    ObjectiveManager* m_ObjectiveManager = nullptr;
    NationObjectManager* m_NationObjectManager = nullptr;
    NationControllerBuilder* m_ControllerBuilder = nullptr;
    SeparatismManager* m_ProvinceManager = nullptr;
    GameList<SecessionChain*> m_SecessionChains;
    GameList<NationProject*> m_NationProjects;
    GameList<ProvinceCampaign*> m_Campaigns;
    ProvinceCampaignSaveSet* m_CampaignSaveSet = nullptr;
    BlocScoring* m_BlocScoring = nullptr;
    SaveGameManager* m_SaveGames = nullptr;
    ItemRegistry* m_ItemRegistry = nullptr;
    ResolutionManager* m_ResolutionManager = nullptr;
    ScenarioEventManager* m_EventManager = nullptr;
    RankingManager* m_RankingManager = nullptr;
    ContestRegistry* m_ContestRegistry = nullptr;
    WorldMeter* m_WorldMeter = nullptr;
    WarModuleHost* m_WarModuleHost = nullptr;
    scriptrt::TypedArray<ScenarioDefinition*>* m_Scenarios = nullptr;
    VantoEngine::Component* m_AuxiliaryObject = nullptr;
    VantoEngine::Component* m_InputController = nullptr;
    int32_t m_GameState = kStateMenu;
    // Set once a game has played on the managers the last set-up made: a new game then sets them up
    // afresh, as a load does, instead of starting over what that game left in them.
    bool m_ManagersPlayed = false;
    // The new game being prepared follows a played game, whose managers joined the clock in another order.
    bool m_NewGameAfterAGame = false;
    int32_t m_CurrentScenarioIndex = 0;
    int32_t m_RequestedScenarioIndex = 0;
    scriptrt::String* m_RequestedScenarioKey = nullptr;
    AutosaveOption* m_AutosaveOption = nullptr;
    int32_t m_AutosaveOptionIndex = 0;
    Nation* m_PlayerNation = nullptr;
    bool m_MouseInput = false;
};
} // namespace Game

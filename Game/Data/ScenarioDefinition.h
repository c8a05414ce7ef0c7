#pragma once

// One playable scenario, a behaviour whose fields the scene edits: its identifier (saved in every
// save), its name, start date, nation set-ups, variants, fixed texts and the prefabs of the managers
// that depend on it. The session keeps an array of them and builds its managers from the current one.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Game/Model/Time/CalendarDate.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class AnimationCurve;
class GameObject;
class Sprite;
} // namespace VantoEngine

namespace Game
{
class ScenarioEnding;
class ScenarioAssetReference;
class ScenarioItemData;
class ArmySettings;
class DefinitionDatabase;
class DefinitionRecord;
class Nation;
class NationActionDefinition;
class NationDefinition;
class ProgramRegistry;
class ProvinceInfo;

// A nation set-up, looked up by the nation's name when nations are created.
class ScenarioNationSetup : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScenarioNationSetup)
public:
    scriptrt::String* name = nullptr;
    VantoEngine::Object* setup = nullptr;
};

// A fixed text of the scenario: `text` is looked up from `textKey` when the scenario is set up.
class ScenarioText : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScenarioText)
public:
    scriptrt::String* key = nullptr;
    scriptrt::String* textKey = nullptr;
    scriptrt::String* text = nullptr;
};

class ScenarioVariant : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScenarioVariant)
public:
    scriptrt::String* nameKey = nullptr;
    scriptrt::String* displayText = nullptr;
    bool skip = false; // the variant switch passes over this entry
    VantoEngine::Object* variantObject = nullptr;
    // The variant's player-nation keys (the first is the player's nation of a new game).
    scriptrt::List<scriptrt::String*>* playerNationKeys = nullptr;
};

// What the objective-set choice offers for a nation with no set of its own: a title (looked up from its
// key as the scenario takes its texts) and a picture.
class ScenarioDefaultEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScenarioDefaultEntry)
public:
    static ScenarioDefaultEntry* New();

    scriptrt::String* titleKey = nullptr;
    scriptrt::String* title = nullptr;
    VantoEngine::Sprite* picture = nullptr;

    scriptrt::String* GetTitle() const { return title; }
    VantoEngine::Sprite* GetPicture() const { return picture; }
};

// One row of the ranking bands: positions below `bound` (counted from 0) receive `value`.
class RankingBand : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(RankingBand)
public:
    int32_t bound = 0;
    int32_t value = 0;

    static RankingBand* New(int32_t bound, int32_t value);
};

// A relation the scenario sets between two nations, by name: the scenario's first default for kind 1,
// its second otherwise, or the entry's own value when its override is on.
class ScenarioRelation : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScenarioRelation)
public:
    scriptrt::String* firstNation = nullptr;
    scriptrt::String* secondNation = nullptr;
    int32_t kind = 0;
    bool overrideEnabled = false;
    float overrideValue = 0.0f;

    static ScenarioRelation* New(const char* first, const char* second, int32_t kind);
};

// One member entry of a bloc set-up, by nation name.
class ScenarioBlocMember : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScenarioBlocMember)
public:
    scriptrt::String* name = nullptr;
};

// A bloc the scenario starts with: its key, display name, leader and members by nation name (the
// leader may be listed among them, anywhere).
class ScenarioBlocSetup : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScenarioBlocSetup)
public:
    scriptrt::String* key = nullptr;
    scriptrt::String* name = nullptr;
    scriptrt::String* leaderName = nullptr;
    scriptrt::List<ScenarioBlocMember*>* members = nullptr;

    static ScenarioBlocSetup* New(const char* key, const char* name, const char* leader,
                                  std::initializer_list<const char*> members);
    scriptrt::String* GetName() const { return name; }
};

class ScenarioKeyedValue : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ScenarioKeyedValue)
public:
    scriptrt::String* key = nullptr;
    VantoEngine::Object* value = nullptr;
};

class ScenarioDefinition : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ScenarioDefinition)
public:
    // Where display texts come from: the text table's lookup of a key.
    using TextLookup = scriptrt::String* (*)(scriptrt::String* key);

    // Scene data.
    // Alternate mode (also called the scenario's mode flag): the council's alternate vote duration and
    // kinds; no relations action.
    bool flagA = false;
    bool hidden = false;                 // scenario selection passes over a hidden scenario
    bool blocksCouncilProposals = false; // computer-led council members never propose
    bool restrictsNotifications = false; // the notification types set off for such scenarios are not raised
    scriptrt::String* id = nullptr;
    scriptrt::String* displayName = nullptr; // filled by Initialise
    scriptrt::String* nameKey = nullptr;
    int32_t startYear = 2000;
    int32_t startMonth = 1;
    int32_t startDay = 1;
    int32_t anchorIndex = 0;
    scriptrt::List<ScenarioNationSetup*>* nationSetups = nullptr;
    scriptrt::List<ScenarioText*>* texts = nullptr;
    VantoEngine::Object* defaultVariantObject = nullptr;
    scriptrt::List<ScenarioVariant*>* variants = nullptr;
    int32_t selectedVariant = 0;
    scriptrt::List<ScenarioKeyedValue*>* keyedValues = nullptr;
    int32_t variantCursor = 0;
    // The prefab of the scenario's definition database (the session instantiates its game object).
    DefinitionDatabase* definitionDatabase = nullptr;
    // The scenario's own province definitions; when not empty they stand for the database's province
    // list.
    scriptrt::List<ProvinceInfo*>* provinceDefinitions = nullptr;
    // The end date and the end screen's texts (a default ending when the scene gives none).
    ScenarioEnding* ending = nullptr;
    // The scenario's nations, one definition each, in the order the nations are made.
    scriptrt::List<NationDefinition*>* nationDefinitions = nullptr;
    // The first key names the player's nation of a new game; empty: the first nation definition's.
    scriptrt::List<scriptrt::String*>* playerNationKeys = nullptr;
    // The start values of the state set's slot 1 and of the primary module for a definition without
    // its own.
    int32_t defaultSlot1Value = 100;
    int32_t defaultPrimaryValue = 0;
    // The progress factor over the scenario's length (0 at the start, 1 at the end day); none: 1.
    VantoEngine::AnimationCurve* progressCurve = nullptr;
    // In table order; the first band whose bound exceeds a ranking position gives its value.
    scriptrt::List<RankingBand*>* rankingBands = nullptr;
    // Set: no message box when the player's nation changes tier.
    bool suppressTierMessages = false;
    // Set: the windows take their touch layout (moved by their touch offset) with touch input.
    bool touchLayout = false;
    // Set: the nation choice is limited to the scenario's listed nations (map clicks select nothing
    // before play then).
    bool choiceRestricted = false;
    bool IsChoiceRestricted() const { return choiceRestricted; }
    // Set: the guided tutorial (its button shows no year; the nation choice offers it to newcomers; the
    // tutorial manager's hints are off in it).
    bool tutorial = false;
    bool IsTutorial() const { return tutorial; }
    // Set: a campaign scenario, whose won goal set is reported instead of the result screen shown.
    bool campaign = false;
    bool IsCampaign() const { return campaign; }
    // Set: listed but not to be chosen (its entry drawn in the availability filter's locked colours).
    bool unselectable = false;
    bool IsUnselectable() const { return unselectable; }
    // The relations the scenario sets between its nations, and the two defaults their kinds pick.
    scriptrt::List<ScenarioRelation*>* relations = nullptr;
    float relationDefaultFirst = 0.0f;
    float relationDefaultSecond = 0.0f;
    // The blocs a new game starts with, and the prefab of the scenario's bloc manager (optional: without
    // it the manager has a new component's settings).
    scriptrt::List<ScenarioBlocSetup*>* blocSetups = nullptr;
    VantoEngine::GameObject* blocManagerPrefab = nullptr;
    // The prefab of the scenario's war manager (optional: without it no war can be declared).
    VantoEngine::GameObject* warManagerPrefab = nullptr;
    // The prefab of the scenario's rebellion manager (optional: without it no province rises).
    VantoEngine::GameObject* rebellionManagerPrefab = nullptr;
    // The prefab of the scenario's nation-object manager (optional: without it nations have no scene
    // objects).
    VantoEngine::GameObject* nationObjectManagerPrefab = nullptr;
    // The prefab of the scenario's builder of the nations' controllers (optional: without it computer
    // nations have no controllers).
    VantoEngine::GameObject* controllerBuilderPrefab = nullptr;
    // The prefab of the scenario's separatism manager (optional: without it provinces have no
    // separatism).
    VantoEngine::GameObject* separatismManagerPrefab = nullptr;
    // The prefabs of the scenario's secession chains, each with a SecessionChain (optional).
    scriptrt::List<VantoEngine::GameObject*>* secessionChainPrefabs = nullptr;
    // The prefabs of the scenario's province campaigns, each with a ProvinceCampaign (optional).
    scriptrt::List<VantoEngine::GameObject*>* campaignPrefabs = nullptr;
    // The prefab of the scenario's goal manager (optional: without it the ending decides alone).
    VantoEngine::GameObject* goalManagerPrefab = nullptr;
    // The prefab of the scenario's objective manager (optional: without it no objective is offered).
    VantoEngine::GameObject* objectiveManagerPrefab = nullptr;
    // The scenario's national programs (optional).
    ProgramRegistry* programs = nullptr;
    // The prefab of the scenario's bloc scoring (optional: without it no nation is drawn to a leadership).
    VantoEngine::GameObject* blocScoringPrefab = nullptr;
    // The prefabs of the scenario's ranking periods, contests and world meter (each optional: without
    // it there are no rank rewards, no contests, no meter).
    VantoEngine::GameObject* rankingManagerPrefab = nullptr;
    VantoEngine::GameObject* contestRegistryPrefab = nullptr;
    VantoEngine::GameObject* worldMeterPrefab = nullptr;
    VantoEngine::GameObject* warModuleHostPrefab = nullptr;
    // The path of the scenario's item trees and slot count, an asset of their own (optional: without it
    // nations have no items). Made at wake unless scene data gives one, and loaded then.
    ScenarioAssetReference* itemData = nullptr;
    // The item data once loaded; null without it.
    ScenarioItemData* GetItemData() const;
    // The item tree window's pages, one prefab per category each naming its tree id, and its first page (the
    // stage cards, under its own tab; none: the first category's tab first): made by the scene builders.
    scriptrt::List<VantoEngine::GameObject*>* itemPagePrefabs = nullptr;
    VantoEngine::GameObject* itemOverviewPrefab = nullptr;
    scriptrt::String* itemOverviewTitleKey = nullptr;
    // The armies' per-unit numbers and prerequisites (optional: without them armies cost nothing), and
    // the units an army starts with when its nation's definition names no count.
    ArmySettings* armySettings = nullptr;
    int32_t defaultArmyUnits = 0;
    // Started on the player's nation when a new game begins to play.
    scriptrt::List<NationActionDefinition*>* startActions = nullptr;
    // Not zero: confirming an event report after the game has ended starts the scenario again.
    int32_t restartFlags = 0;
    // Made at wake unless scene data gives one.
    ScenarioDefaultEntry* defaultEntry = nullptr;

    // Engine message: the lists start empty and the set-up array with one empty slot, unless scene
    // data filled them.
    void Awake();

    // The problems of the scene data, each naming the scenario and the field (empty when sound).
    void CheckSceneData(std::vector<std::string>& problems);

    // Once the scenario becomes current: the catalogue step, then the texts from the text table (the
    // ending's among them).
    void Initialise(TextLookup lookup);
    // Each start action in order: its records made for the player (no target, no source name), then
    // started.
    void ApplyStartActions(Nation* player);

    // The nation definitions as the scenario gives them, kept the first time it is set up: the nations
    // play on the live ones (their claims, names and capitals change), and every game of the process,
    // once the nations of the one before are gone, starts from them again.
    void KeepNationDefinitions();
    void RestoreNationDefinitions();

    ScenarioDefaultEntry* GetDefaultEntry() const { return defaultEntry; }
    CalendarDate GetStartDate() const { return {startYear, startMonth, startDay}; }
    scriptrt::String* GetKey() const { return id; }
    bool IsHidden() const { return hidden; }
    bool UsesTouchLayout() const { return touchLayout; }
    bool IsAlternateMode() const { return flagA; }
    bool BlocksCouncilProposals() const { return blocksCouncilProposals; }
    DefinitionDatabase* GetDefinitionDatabasePrefab() const { return definitionDatabase; }
    scriptrt::List<ProvinceInfo*>* GetProvinceDefinitions() const { return provinceDefinitions; }
    // The provinces the scenario's world reads in place of the database's: the records of a province
    // list on its object when it holds any, else its own definitions (either may be null or empty).
    scriptrt::List<ProvinceInfo*>* GetOwnProvinces() const;
    // The selected variant's keys when there is a valid selection, else the scenario's own.
    scriptrt::List<scriptrt::String*>* GetPlayerNationKeys() const;
    // The value of the first band whose bound is greater than the position; 0 when none is.
    int32_t GetRankingBandValue(int32_t position) const;

    // The first set-up with exactly that name, else null.
    ScenarioNationSetup* FindNationSetup(scriptrt::String* name) const;
    // The text of the first entry with the key; the key itself when there is none.
    scriptrt::String* GetText(scriptrt::String* key) const;
    // The value of the first entry with the key, else null.
    VantoEngine::Object* FindKeyedValue(scriptrt::String* key) const;
    // The display name of the first bloc set-up with the key; the key itself when none has it.
    scriptrt::String* GetBlocDisplayName(scriptrt::String* key) const;
    // The set-ups' objects in order (the array resized to the set-up count when it differs).
    scriptrt::TypedArray<VantoEngine::Object*>* FillSetupArray();

    // Variants: more than one entry makes a choice.
    bool HasVariants() const;
    // Null without a choice or with the selection outside the list.
    ScenarioVariant* GetSelectedVariant() const;
    // The entry's object for 0 <= index < count, else the default object.
    VantoEngine::Object* GetVariantObject(int32_t index) const;
    VantoEngine::Object* GetVariantObject() const { return GetVariantObject(selectedVariant); }
    void ResetVariant() { selectedVariant = 0; }
    // The next entry without the skip flag, wrapping after the last; the cursor follows. A list with
    // no such entry (refused with the scene data) changes nothing.
    void NextVariant();
    // Cursor 0 or 1 → 2, 2 → 0 (the selection follows); other values change nothing.
    void ToggleVariantMode();

private:
    scriptrt::TypedArray<VantoEngine::Object*>* m_SetupArray = nullptr;
    scriptrt::List<NationDefinition*>* m_KeptNationDefinitions = nullptr;
};
} // namespace Game

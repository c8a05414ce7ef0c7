/*
 * Holds a scenario's setup data and prepares it for play. Awake fills in whatever the data left
 * null and loads the item data; Initialise then reads that item data afresh and turns text keys
 * into display texts, which the lookups return afterwards. CheckSceneData reports faulty data as
 * messages and changes nothing. Variants share one selection, which decides the player nations on
 * offer, and nation definitions can be kept once and restored from that copy. Lists may be null or
 * hold null entries, so the loops here test for both.
 */
#include "Game/Data/ScenarioDefinition.h"

#include "Game/Rules/Items/ItemCategory.h"

#include "Game/Data/Keys.h"
#include "Game/Data/NationObjects/NationObject.h"
#include "Game/Data/NationObjects/NationObjectManager.h"
#include "Game/Data/ScenarioAssetReference.h"
#include "Game/Data/ScenarioEnding.h"
#include "Game/Diplomacy/Wars/ProvinceCampaign.h"
#include "Game/Diplomacy/Wars/SecessionChain.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/DefinitionRecord.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Definitions/ScenarioProvinceList.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Modules/ArmySettings.h"
#include "Game/Modules/WarModuleHost.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Computer/NationControllerBuilder.h"
#include "Game/Rules/Contests/ContestRegistry.h"
#include "Game/Rules/Programs/ProgramRegistry.h"
#include "Game/Rules/Ranking/RankingManager.h"
#include "Game/Rules/Separatism/SeparatismManager.h"
#include "Game/Rules/WorldMeter/WorldMeter.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// A null list counts as empty, so a loop bounded by this needs no null check of its own.
template <class T> int32_t ScenarioCount(scriptrt::List<T*>* list)
{
    return list != nullptr ? list->Count() : 0;
}

bool ScenarioTextIsEmpty(const scriptrt::String* text)
{
    return text == nullptr || text->Length() == 0;
}
} // namespace

// Replaces only null fields, so values that came with the data stay as they are and a second call
// makes no new lists. Item data with a path is loaded at once, which lets GetItemData answer
// before Initialise has run.
void ScenarioDefinition::Awake()
{
    if (nationSetups == nullptr)
        nationSetups = scriptrt::List<ScenarioNationSetup*>::New();
    if (texts == nullptr)
        texts = scriptrt::List<ScenarioText*>::New();
    if (variants == nullptr)
        variants = scriptrt::List<ScenarioVariant*>::New();
    if (keyedValues == nullptr)
        keyedValues = scriptrt::List<ScenarioKeyedValue*>::New();
    if (provinceDefinitions == nullptr)
        provinceDefinitions = scriptrt::List<ProvinceInfo*>::New();
    if (ending == nullptr)
        ending = ScenarioEnding::New();
    if (defaultEntry == nullptr)
        defaultEntry = ScenarioDefaultEntry::New();
    if (itemData == nullptr)
        itemData = ScenarioAssetReference::New();
    if (itemData->HasPath())
        itemData->Load();
    if (itemPagePrefabs == nullptr)
        itemPagePrefabs = scriptrt::List<VantoEngine::GameObject*>::New();
    if (nationDefinitions == nullptr)
        nationDefinitions = scriptrt::List<NationDefinition*>::New();
    if (playerNationKeys == nullptr)
        playerNationKeys = scriptrt::List<scriptrt::String*>::New();
    if (rankingBands == nullptr)
        rankingBands = scriptrt::List<RankingBand*>::New();
    if (relations == nullptr)
        relations = scriptrt::List<ScenarioRelation*>::New();
    if (blocSetups == nullptr)
        blocSetups = scriptrt::List<ScenarioBlocSetup*>::New();
    if (startActions == nullptr)
        startActions = scriptrt::List<NationActionDefinition*>::New();
    // The length of one is only a start: FillSetupArray makes a new array when the number of
    // nation setups differs.
    if (m_SetupArray == nullptr)
        m_SetupArray = scriptrt::NewArray<VantoEngine::Object*>(1);
}

// Takes the copy that RestoreNationDefinitions writes back. Only the first call with a list does
// anything; later calls return early, so definitions changed during play cannot replace the kept
// ones.
void ScenarioDefinition::KeepNationDefinitions()
{
    if (m_KeptNationDefinitions != nullptr || nationDefinitions == nullptr)
        return;
    m_KeptNationDefinitions = scriptrt::List<NationDefinition*>::New();
    for (int32_t i = 0; i < nationDefinitions->Count(); ++i)
    {
        const NationDefinition* live = (*nationDefinitions)[i];
        NationDefinition* kept = nullptr;
        if (live != nullptr)
        {
            kept = live->NewCopy();
            kept->CopyFrom(*live, nullptr);
        }
        // Null entries are added too, which keeps index i of the kept list matched with index i of
        // the live one.
        m_KeptNationDefinitions->Add(kept);
    }
}

// Writes the kept values into the existing definition objects instead of replacing them, so
// pointers to those objects stay valid. Entries are paired by index up to the shorter list: with
// three kept and four live, the fourth is left as it is. The kept copy is not used up and can be
// restored again. Without an earlier KeepNationDefinitions this does nothing.
void ScenarioDefinition::RestoreNationDefinitions()
{
    if (m_KeptNationDefinitions == nullptr || nationDefinitions == nullptr)
        return;
    for (int32_t i = 0; i < nationDefinitions->Count() && i < m_KeptNationDefinitions->Count(); ++i)
    {
        NationDefinition* live = (*nationDefinitions)[i];
        const NationDefinition* kept = (*m_KeptNationDefinitions)[i];
        if (live == nullptr || kept == nullptr)
            continue;
        live->CopyFrom(*kept, nullptr);
        // Assigned separately, so the key matches the kept copy whatever CopyFrom does with that
        // field.
        live->previousKey = kept->previousKey;
    }
}

// Runs the actions in list order, each created for the player and then applied before the next is
// created, so a later action meets the effects of the earlier ones. Null entries are passed over.
void ScenarioDefinition::ApplyStartActions(Nation* player)
{
    static scriptrt::String* const noSource = scriptrt::StringNew("");
    for (int32_t i = 0; startActions != nullptr && i < startActions->Count(); ++i)
    {
        NationActionDefinition* action = (*startActions)[i];
        if (action == nullptr)
            continue;
        // A new record for each action, so nothing set while creating one carries over to the
        // next.
        ActionCreation creation;
        creation.sourceName = noSource;
        action->CreateAction(player, nullptr, creation);
        action->Apply(player, nullptr, nullptr, true);
    }
}

// The first setup with the key wins. An unknown key comes back unchanged, so the caller has the
// key itself to show instead of a name.
scriptrt::String* ScenarioDefinition::GetBlocDisplayName(scriptrt::String* key) const
{
    for (int32_t i = 0; blocSetups != nullptr && i < blocSetups->Count(); ++i)
    {
        const ScenarioBlocSetup* setup = (*blocSetups)[i];
        if (setup != nullptr && scriptrt::StringEquals(setup->key, key))
            return setup->GetName();
    }
    return key;
}

ScenarioRelation* ScenarioRelation::New(const char* first, const char* second, int32_t kind)
{
    auto* entry = static_cast<ScenarioRelation*>(scriptrt::ObjectNew(StaticClass()));
    entry->firstNation = scriptrt::StringNew(first);
    entry->secondNation = scriptrt::StringNew(second);
    entry->kind = kind;
    return entry;
}

// Each member name becomes a record of its own, in the order given. The leader is not added to the
// members, so a caller who wants it among them must list it there as well. With no names the list
// is empty, not null.
ScenarioBlocSetup* ScenarioBlocSetup::New(const char* key, const char* name, const char* leader,
                                          std::initializer_list<const char*> members)
{
    auto* setup = static_cast<ScenarioBlocSetup*>(scriptrt::ObjectNew(StaticClass()));
    setup->key = scriptrt::StringNew(key);
    setup->name = scriptrt::StringNew(name);
    setup->leaderName = scriptrt::StringNew(leader);
    setup->members = scriptrt::List<ScenarioBlocMember*>::New();
    for (const char* member : members)
    {
        auto* entry = static_cast<ScenarioBlocMember*>(scriptrt::ObjectNew(ScenarioBlocMember::StaticClass()));
        entry->name = scriptrt::StringNew(member);
        setup->members->Add(entry);
    }
    return setup;
}

// Adds to the problems already in the list and goes on after each one, so a single run reports
// them all. The definition database is required. The single manager prefabs are optional: one that
// is not set passes, while one that is set must carry its component.
void ScenarioDefinition::CheckSceneData(std::vector<std::string>& problems)
{
    const std::string self = "ScenarioDefinition \"" + scriptrt::StringToUTF8(get_name()) + "\": ";
    if (ScenarioTextIsEmpty(id))
        problems.push_back(self + "id: is empty");
    // The message joins the plain numbers without padding: a rejected year 1950, month 2, day 30
    // reads 1950-2-30.
    if (!CalendarDate::IsValid(startYear, startMonth, startDay))
        problems.push_back(self + "startYear, startMonth, startDay: " + std::to_string(startYear) + "-" +
                           std::to_string(startMonth) + "-" + std::to_string(startDay) + " is not a calendar date");
    if (!VantoEngine::IsAlive(definitionDatabase))
        problems.push_back(self + "definitionDatabase: the prefab is not set");
    // Checked in two steps, the component and then the object prefab it needs. The else keeps the
    // second step from reading through a component that is not there.
    if (VantoEngine::IsAlive(nationObjectManagerPrefab))
    {
        NationObjectManager* objects = nationObjectManagerPrefab->GetComponent<NationObjectManager>();
        if (!VantoEngine::IsAlive(objects))
            problems.push_back(self + "nationObjectManagerPrefab: the prefab has no NationObjectManager");
        else if (!VantoEngine::IsAlive(objects->prefab))
            problems.push_back(self + "nationObjectManagerPrefab: its NationObjectManager has no object prefab");
    }
    if (VantoEngine::IsAlive(controllerBuilderPrefab))
    {
        // The builder checks its own contents; each of its findings is passed on with the scenario
        // and field name in front, so the reader can tell where it came from.
        const NationControllerBuilder* builder = controllerBuilderPrefab->GetComponent<NationControllerBuilder>();
        if (!VantoEngine::IsAlive(const_cast<NationControllerBuilder*>(builder)))
            problems.push_back(self + "controllerBuilderPrefab: the prefab has no NationControllerBuilder");
        else
            for (const std::string& problem : builder->Check())
                problems.push_back(self + "controllerBuilderPrefab: " + problem);
    }
    // The order of the two conditions matters: the component is asked for only once the prefab is
    // known to be alive. The checks below follow the same pattern.
    if (VantoEngine::IsAlive(separatismManagerPrefab) &&
        !VantoEngine::IsAlive(separatismManagerPrefab->GetComponent<SeparatismManager>()))
        problems.push_back(self + "separatismManagerPrefab: the prefab has no SeparatismManager");
    if (VantoEngine::IsAlive(rankingManagerPrefab) &&
        !VantoEngine::IsAlive(rankingManagerPrefab->GetComponent<RankingManager>()))
        problems.push_back(self + "rankingManagerPrefab: the prefab has no RankingManager");
    if (VantoEngine::IsAlive(contestRegistryPrefab) &&
        !VantoEngine::IsAlive(contestRegistryPrefab->GetComponent<ContestRegistry>()))
        problems.push_back(self + "contestRegistryPrefab: the prefab has no ContestRegistry");
    if (VantoEngine::IsAlive(worldMeterPrefab) && !VantoEngine::IsAlive(worldMeterPrefab->GetComponent<WorldMeter>()))
        problems.push_back(self + "worldMeterPrefab: the prefab has no WorldMeter");
    if (VantoEngine::IsAlive(warModuleHostPrefab) &&
        !VantoEngine::IsAlive(warModuleHostPrefab->GetComponent<WarModuleHost>()))
        problems.push_back(self + "warModuleHostPrefab: the prefab has no WarModuleHost");
    // Stricter than the single prefabs: an entry that is not set is a problem too, as a list has
    // no reason to hold an empty place. The message gives the index, counted from zero.
    for (int32_t i = 0; secessionChainPrefabs != nullptr && i < secessionChainPrefabs->Count(); ++i)
        if (VantoEngine::GameObject* prefab = (*secessionChainPrefabs)[i];
            !VantoEngine::IsAlive(prefab) || !VantoEngine::IsAlive(prefab->GetComponent<SecessionChain>()))
            problems.push_back(self + "secessionChainPrefabs[" + std::to_string(i) +
                               "]: the entry is no prefab with a SecessionChain");
    for (int32_t i = 0; campaignPrefabs != nullptr && i < campaignPrefabs->Count(); ++i)
        if (VantoEngine::GameObject* prefab = (*campaignPrefabs)[i];
            !VantoEngine::IsAlive(prefab) || !VantoEngine::IsAlive(prefab->GetComponent<ProvinceCampaign>()))
            problems.push_back(self + "campaignPrefabs[" + std::to_string(i) +
                               "]: the entry is no prefab with a ProvinceCampaign");
    // Missing item data is not reported here; Initialise logs a warning for it. Validate fills a
    // list of its own so that each message can be given the scenario's prefix.
    if (const ScenarioItemData* items = GetItemData())
    {
        std::vector<std::string> itemProblems;
        items->Validate(itemProblems);
        for (const std::string& problem : itemProblems)
            problems.push_back(self + problem);
    }
    if (armySettings != nullptr)
        armySettings->Validate(self, problems);
    // Zero is allowed; only a negative number is reported.
    if (defaultArmyUnits < 0)
        problems.push_back(self + "defaultArmyUnits: " + std::to_string(defaultArmyUnits) +
                           " is negative; it must not be");
    // A scenario without variants passes. Otherwise at least one entry must exist without the skip
    // flag, as NextVariant finds nothing to select among skipped ones. A missing entry does not
    // count as choosable: a list of one null entry gives two problems, the missing entry and the
    // lack of a choice.
    const int32_t variantCount = ScenarioCount(variants);
    bool choosable = false;
    for (int32_t i = 0; i < variantCount; ++i)
    {
        const ScenarioVariant* variant = (*variants)[i];
        if (variant == nullptr)
            problems.push_back(self + "variants: entry " + std::to_string(i) + " is missing");
        else if (!variant->skip)
            choosable = true;
    }
    if (variantCount > 0 && !choosable)
        problems.push_back(self + "variants: every entry has the skip flag; one must be choosable");
}

// Null both when there is no reference and when its asset is not loaded, so callers need only one
// test.
ScenarioItemData* ScenarioDefinition::GetItemData() const
{
    return itemData != nullptr ? itemData->asset : nullptr;
}

// Makes the scenario ready for a new game, using lookup to turn text keys into texts. It may run
// again: the item data is replaced and the texts are overwritten, not added to.
void ScenarioDefinition::Initialise(TextLookup lookup)
{
    // The scenario's item catalogue is its item data, read afresh from its path for each new game, which the
    // session builds into its item registry (numbered by group) once the registry is made. A reference without
    // a path keeps the asset it holds (one made at run time has no file to be read again from).
    if (itemData != nullptr && itemData->HasPath())
    {
        // Unload must come first: Load only drops its pointer to the old asset, and the aim is a
        // fresh object without the changes of the last game.
        itemData->Unload();
        itemData->Load();
    }
    // Only a warning; the rest of the setup goes on without a catalogue.
    if (GetItemData() == nullptr)
        VantoEngine::Debug::LogWarning(scriptrt::StringNew(Keys::kScenarioWithoutCatalogue));
    // The name for a scenario without a key is used as it stands and does not pass through lookup.
    displayName = ScenarioTextIsEmpty(nameKey) ? scriptrt::StringNew(Keys::kScenarioUnnamed) : lookup(nameKey);
    if (ending != nullptr)
        ending->PrepareTexts(lookup);
    for (int32_t i = 0; i < ScenarioCount(texts); ++i)
    {
        // Fills the field that GetText returns, so texts read before this point are whatever the
        // entry held until then.
        if (ScenarioText* entry = (*texts)[i])
            entry->text = lookup(entry->textKey);
    }
    for (int32_t i = 0; i < ScenarioCount(variants); ++i)
    {
        if (ScenarioVariant* variant = (*variants)[i])
            variant->displayText = lookup(variant->nameKey);
    }
    // Scene data without its own entry's key (a loader fills an absent record with empty fields) takes
    // the default title.
    if (defaultEntry != nullptr && ScenarioTextIsEmpty(defaultEntry->titleKey))
        defaultEntry->titleKey = scriptrt::StringNew(Keys::kDefaultObjectiveSetTitleKey);
    // Comes after the key has been filled in above, so the default title is looked up like one
    // from the data.
    if (defaultEntry != nullptr)
        defaultEntry->title = lookup(defaultEntry->titleKey);
}

// Names should be unique, since the first match in list order is returned and a later duplicate is
// not reached. Null means that no setup has the name.
ScenarioNationSetup* ScenarioDefinition::FindNationSetup(scriptrt::String* name) const
{
    for (int32_t i = 0; i < ScenarioCount(nationSetups); ++i)
    {
        ScenarioNationSetup* setup = (*nationSetups)[i];
        if (setup != nullptr && scriptrt::StringEquals(setup->name, name))
            return setup;
    }
    return nullptr;
}

// An unknown key comes back as its own text. A known one gives the entry's text even if that is
// null, without falling back to the key.
scriptrt::String* ScenarioDefinition::GetText(scriptrt::String* key) const
{
    for (int32_t i = 0; i < ScenarioCount(texts); ++i)
    {
        const ScenarioText* entry = (*texts)[i];
        if (entry != nullptr && scriptrt::StringEquals(entry->key, key))
            return entry->text;
    }
    return key;
}

// A null result can mean either that no entry has the key or that the entry found holds null; the
// caller cannot tell the two apart.
VantoEngine::Object* ScenarioDefinition::FindKeyedValue(scriptrt::String* key) const
{
    for (int32_t i = 0; i < ScenarioCount(keyedValues); ++i)
    {
        const ScenarioKeyedValue* entry = (*keyedValues)[i];
        if (entry != nullptr && scriptrt::StringEquals(entry->key, key))
            return entry->value;
    }
    return nullptr;
}

// Places the setup of nation i at index i, with null for a missing entry, so indices agree with
// nationSetups. The array is shared between calls: with three setups the array of one from Awake
// is replaced by one of three, and the next call refills that same array. A caller who needs the
// contents to last must copy them.
scriptrt::TypedArray<VantoEngine::Object*>* ScenarioDefinition::FillSetupArray()
{
    const int32_t count = ScenarioCount(nationSetups);
    if (m_SetupArray == nullptr || m_SetupArray->Length() != static_cast<size_t>(count))
        m_SetupArray = scriptrt::NewArray<VantoEngine::Object*>(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const ScenarioNationSetup* setup = (*nationSetups)[i];
        (*m_SetupArray)[static_cast<size_t>(i)] = setup != nullptr ? setup->setup : nullptr;
    }
    return m_SetupArray;
}

// A single variant offers no choice and counts as none, so GetSelectedVariant then gives null and
// the scenario's own values apply.
bool ScenarioDefinition::HasVariants() const
{
    return ScenarioCount(variants) > 1;
}

ScenarioVariant* ScenarioDefinition::GetSelectedVariant() const
{
    // HasVariants is tested first because it also rules out a null list, which the Count call
    // relies on. The entry returned may still be null.
    if (!HasVariants() || selectedVariant < 0 || selectedVariant >= variants->Count())
        return nullptr;
    return (*variants)[selectedVariant];
}

// The selected variant's list takes the place of the scenario's own and is not merged with it. It
// is returned even when null or empty.
scriptrt::List<scriptrt::String*>* ScenarioDefinition::GetPlayerNationKeys() const
{
    const ScenarioVariant* variant = GetSelectedVariant();
    return variant != nullptr ? variant->playerNationKeys : playerNationKeys;
}

// Returns the value of the first band whose bound lies above the position, so a bound is the first
// position outside its band. With bands (10, 3) and (20, 1), position 9 gives 3, position 10 gives
// 1 and position 20 gives 0. Bounds should rise along the list: a band after one with an equal or
// higher bound is never reached.
int32_t ScenarioDefinition::GetRankingBandValue(int32_t position) const
{
    for (int32_t i = 0; i < ScenarioCount(rankingBands); ++i)
    {
        const RankingBand* band = (*rankingBands)[i];
        if (band != nullptr && band->bound > position)
            return band->value;
    }
    return 0;
}

RankingBand* RankingBand::New(int32_t bound, int32_t value)
{
    auto* band = static_cast<RankingBand*>(scriptrt::ObjectNew(StaticClass()));
    band->bound = bound;
    band->value = value;
    return band;
}

// Works on any index in the list, even with a single variant, unlike GetSelectedVariant. The
// default serves for an index out of range or a missing entry; a variant whose own object is null
// gives null, not the default.
VantoEngine::Object* ScenarioDefinition::GetVariantObject(int32_t index) const
{
    if (index < 0 || index >= ScenarioCount(variants))
        return defaultVariantObject;
    const ScenarioVariant* variant = (*variants)[index];
    return variant != nullptr ? variant->variantObject : defaultVariantObject;
}

// Selects the next variant without the skip flag, going round at the end of the list. The current
// one is visited last, so a sole choosable variant stays selected. If none can be chosen, or the
// list is empty, selection and cursor keep their values.
void ScenarioDefinition::NextVariant()
{
    const int32_t count = ScenarioCount(variants);
    // Each step visits one entry; after `count` steps every entry was seen once.
    int32_t next = selectedVariant;
    for (int32_t step = 0; step < count; ++step)
    {
        // A selection outside the list, such as -1, starts again at 0, as does the last entry.
        // With four variants, 1 selected and 2 skipped, the steps visit 2 and then 3, which is
        // chosen; the next call goes from 3 to 0.
        next = next >= 0 && next < count - 1 ? next + 1 : 0;
        const ScenarioVariant* variant = (*variants)[next];
        if (variant != nullptr && !variant->skip)
        {
            selectedVariant = next;
            // The cursor moves with the selection, because ToggleVariantMode decides by the
            // cursor.
            variantCursor = selectedVariant;
            return;
        }
    }
}

// Switches between variant 2 and the pair 0 and 1. The way back leads to 0: starting from 1, two
// calls give 2 and then 0. Any other cursor value is left alone. The skip flag is not looked at
// here.
void ScenarioDefinition::ToggleVariantMode()
{
    if (variantCursor == 0 || variantCursor == 1)
        variantCursor = selectedVariant = 2;
    else if (variantCursor == 2)
        variantCursor = selectedVariant = 0;
}

// The strings are the names that data uses for the type and its fields, as in a description's
// script and fields entries. A C++ member can be renamed freely, but changing its string cuts it
// off from existing data.
SCRIPTRT_CLASS(ScenarioNationSetup, "Game.dll", "Game", "ScenarioNationSetup", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("name", &ScenarioNationSetup::name);
    c.AddField("setup", &ScenarioNationSetup::setup);
}

SCRIPTRT_CLASS(ScenarioText, "Game.dll", "Game", "ScenarioText", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &ScenarioText::key);
    c.AddField("textKey", &ScenarioText::textKey);
    // Registered like the keys, though Initialise overwrites it with the text found for textKey.
    c.AddField("text", &ScenarioText::text);
}

SCRIPTRT_CLASS(ScenarioVariant, "Game.dll", "Game", "ScenarioVariant", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("nameKey", &ScenarioVariant::nameKey);
    c.AddField("displayText", &ScenarioVariant::displayText);
    c.AddField("skip", &ScenarioVariant::skip);
    c.AddField("variantObject", &ScenarioVariant::variantObject);
    c.AddField("playerNationKeys", &ScenarioVariant::playerNationKeys);
}

// The title stays empty until Initialise looks up the key. No picture is set here.
ScenarioDefaultEntry* ScenarioDefaultEntry::New()
{
    auto* entry = static_cast<ScenarioDefaultEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->titleKey = scriptrt::StringNew(Keys::kDefaultObjectiveSetTitleKey);
    entry->title = scriptrt::StringNew("");
    return entry;
}

SCRIPTRT_CLASS(ScenarioDefaultEntry, "Game.dll", "Game", "ScenarioDefaultEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("titleKey", &ScenarioDefaultEntry::titleKey);
    c.AddField("title", &ScenarioDefaultEntry::title);
    c.AddField("picture", &ScenarioDefaultEntry::picture);
}

SCRIPTRT_CLASS(RankingBand, "Game.dll", "Game", "RankingBand", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("bound", &RankingBand::bound);
    c.AddField("value", &RankingBand::value);
}

SCRIPTRT_CLASS(ScenarioRelation, "Game.dll", "Game", "ScenarioRelation", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("firstNation", &ScenarioRelation::firstNation);
    c.AddField("secondNation", &ScenarioRelation::secondNation);
    c.AddField("kind", &ScenarioRelation::kind);
    c.AddField("overrideEnabled", &ScenarioRelation::overrideEnabled);
    c.AddField("overrideValue", &ScenarioRelation::overrideValue);
}

SCRIPTRT_CLASS(ScenarioBlocMember, "Game.dll", "Game", "ScenarioBlocMember", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("name", &ScenarioBlocMember::name);
}

SCRIPTRT_CLASS(ScenarioBlocSetup, "Game.dll", "Game", "ScenarioBlocSetup", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &ScenarioBlocSetup::key);
    c.AddField("name", &ScenarioBlocSetup::name);
    c.AddField("leaderName", &ScenarioBlocSetup::leaderName);
    c.AddField("members", &ScenarioBlocSetup::members);
}

SCRIPTRT_CLASS(ScenarioKeyedValue, "Game.dll", "Game", "ScenarioKeyedValue", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("key", &ScenarioKeyedValue::key);
    c.AddField("value", &ScenarioKeyedValue::value);
}

// A province list component on the scenario's own object takes precedence, but only when it has
// records; an absent or empty one falls back to the list in the scenario's field. The two are
// never combined.
scriptrt::List<ProvinceInfo*>* ScenarioDefinition::GetOwnProvinces() const
{
    ScenarioProvinceList* list = const_cast<ScenarioDefinition*>(this)->GetComponent<ScenarioProvinceList>();
    if (VantoEngine::IsAlive(list) && list->GetRecords() != nullptr && list->GetRecords()->Count() > 0)
        return list->GetRecords();
    return provinceDefinitions;
}

// Registers the fields that data can set. The kept nation definitions and the setup array are left
// out on purpose of their use: they are working state, built at run time by the methods above. A
// new field that data should fill needs a line here as well as its declaration.
SCRIPTRT_CLASS(ScenarioDefinition, "Game.dll", "Game", "ScenarioDefinition", VantoEngine::NovaBehaviour)
{
    c.AddField("flagA", &ScenarioDefinition::flagA);
    c.AddField("blocksCouncilProposals", &ScenarioDefinition::blocksCouncilProposals);
    c.AddField("hidden", &ScenarioDefinition::hidden);
    c.AddField("restrictsNotifications", &ScenarioDefinition::restrictsNotifications);
    c.AddField("id", &ScenarioDefinition::id);
    c.AddField("displayName", &ScenarioDefinition::displayName);
    c.AddField("nameKey", &ScenarioDefinition::nameKey);
    c.AddField("startYear", &ScenarioDefinition::startYear);
    c.AddField("startMonth", &ScenarioDefinition::startMonth);
    c.AddField("startDay", &ScenarioDefinition::startDay);
    c.AddField("anchorIndex", &ScenarioDefinition::anchorIndex);
    c.AddField("nationSetups", &ScenarioDefinition::nationSetups);
    c.AddField("texts", &ScenarioDefinition::texts);
    c.AddField("defaultVariantObject", &ScenarioDefinition::defaultVariantObject);
    c.AddField("variants", &ScenarioDefinition::variants);
    c.AddField("selectedVariant", &ScenarioDefinition::selectedVariant);
    c.AddField("keyedValues", &ScenarioDefinition::keyedValues);
    c.AddField("variantCursor", &ScenarioDefinition::variantCursor);
    c.AddField("definitionDatabase", &ScenarioDefinition::definitionDatabase);
    c.AddField("provinceDefinitions", &ScenarioDefinition::provinceDefinitions);
    c.AddField("ending", &ScenarioDefinition::ending);
    c.AddField("nationDefinitions", &ScenarioDefinition::nationDefinitions);
    c.AddField("playerNationKeys", &ScenarioDefinition::playerNationKeys);
    c.AddField("defaultSlot1Value", &ScenarioDefinition::defaultSlot1Value);
    c.AddField("defaultPrimaryValue", &ScenarioDefinition::defaultPrimaryValue);
    c.AddField("progressCurve", &ScenarioDefinition::progressCurve);
    c.AddField("rankingBands", &ScenarioDefinition::rankingBands);
    c.AddField("suppressTierMessages", &ScenarioDefinition::suppressTierMessages);
    c.AddField("touchLayout", &ScenarioDefinition::touchLayout);
    c.AddField("choiceRestricted", &ScenarioDefinition::choiceRestricted);
    c.AddField("tutorial", &ScenarioDefinition::tutorial);
    c.AddField("campaign", &ScenarioDefinition::campaign);
    c.AddField("unselectable", &ScenarioDefinition::unselectable);
    c.AddField("relations", &ScenarioDefinition::relations);
    c.AddField("relationDefaultFirst", &ScenarioDefinition::relationDefaultFirst);
    c.AddField("relationDefaultSecond", &ScenarioDefinition::relationDefaultSecond);
    c.AddField("blocSetups", &ScenarioDefinition::blocSetups);
    c.AddField("blocManagerPrefab", &ScenarioDefinition::blocManagerPrefab);
    c.AddField("warManagerPrefab", &ScenarioDefinition::warManagerPrefab);
    c.AddField("rebellionManagerPrefab", &ScenarioDefinition::rebellionManagerPrefab);
    c.AddField("nationObjectManagerPrefab", &ScenarioDefinition::nationObjectManagerPrefab);
    c.AddField("controllerBuilderPrefab", &ScenarioDefinition::controllerBuilderPrefab);
    c.AddField("separatismManagerPrefab", &ScenarioDefinition::separatismManagerPrefab);
    c.AddField("secessionChainPrefabs", &ScenarioDefinition::secessionChainPrefabs);
    c.AddField("campaignPrefabs", &ScenarioDefinition::campaignPrefabs);
    c.AddField("goalManagerPrefab", &ScenarioDefinition::goalManagerPrefab);
    c.AddField("objectiveManagerPrefab", &ScenarioDefinition::objectiveManagerPrefab);
    c.AddField("programs", &ScenarioDefinition::programs);
    c.AddField("blocScoringPrefab", &ScenarioDefinition::blocScoringPrefab);
    c.AddField("itemData", &ScenarioDefinition::itemData);
    c.AddField("itemPagePrefabs", &ScenarioDefinition::itemPagePrefabs);
    c.AddField("itemOverviewPrefab", &ScenarioDefinition::itemOverviewPrefab);
    c.AddField("itemOverviewTitleKey", &ScenarioDefinition::itemOverviewTitleKey);
    c.AddField("armySettings", &ScenarioDefinition::armySettings);
    c.AddField("defaultArmyUnits", &ScenarioDefinition::defaultArmyUnits);
    c.AddField("startActions", &ScenarioDefinition::startActions);
    c.AddField("rankingManagerPrefab", &ScenarioDefinition::rankingManagerPrefab);
    c.AddField("contestRegistryPrefab", &ScenarioDefinition::contestRegistryPrefab);
    c.AddField("worldMeterPrefab", &ScenarioDefinition::worldMeterPrefab);
    c.AddField("warModuleHostPrefab", &ScenarioDefinition::warModuleHostPrefab);
    c.AddField("restartFlags", &ScenarioDefinition::restartFlags);
    c.AddField("defaultEntry", &ScenarioDefinition::defaultEntry);
    // Registered by name so that the engine can call it; the other methods are called from C++ and
    // need no entry.
    c.AddMethod<&ScenarioDefinition::Awake>("Awake");
}
} // namespace Game

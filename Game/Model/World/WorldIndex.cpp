/*
 * Turns the definition lists of a scenario into lookups by key and binds the provinces made from
 * them to the map's views. Build reads m_Sources, logs the empty lists and fills the dictionaries
 * in an order that lets a record link to those filed before it; the Find methods then answer from
 * these dictionaries. The dictionaries hold pointers to the records of the lists, not copies.
 * Release unbinds the views and empties the dictionaries before other sources take over, while the
 * map mode controller and its views live on. CreateProvinces needs a finished build and registered
 * views, and has to run again after a rebuild to bind the views anew.
 */
#include "Game/Model/World/WorldIndex.h"

#include <string>
#include <unordered_map>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceAttributes.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
template <class T> bool IsEmptyDefinitionList(scriptrt::List<T*>* list)
{
    return list == nullptr || list->Count() == 0;
}

template <class T>
T* LookUpInDictionary(const OrderedMap<scriptrt::String*, T*, ManagedStringHash, ManagedStringEqual>& dictionary,
                      scriptrt::String* key, const char* name)
{
    if (key == nullptr)
        Checked::RaiseArgument(std::string("world index: a null key was looked up in ") + name);
    // Find gives the address of the stored pointer, or null for an absent key, so it is followed
    // only when something was found.
    T* const* found = dictionary.Find(key);
    return found != nullptr ? *found : nullptr;
}
} // namespace

WorldIndex* WorldIndex::New(const WorldSources& sources)
{
    auto* index = static_cast<WorldIndex*>(scriptrt::ObjectNew(StaticClass()));
    // The sources and the controller must be in place before Build, which reads the first and
    // passes this index to the linking records. A rebuild does not make the controller again, so
    // registered views survive a scenario change.
    index->m_Sources = sources;
    index->m_MapModes = MapModeController::New(index);
    index->Build();
    return index;
}

scriptrt::List<ProvinceInfo*>* WorldIndex::ProvinceSource() const
{
    // Only null falls back to the database's list. A scenario list that is present but empty is
    // used as it is, giving no provinces and the empty-list error.
    return m_Sources.scenarioProvinces != nullptr ? m_Sources.scenarioProvinces : GetDatabase().provinces;
}

template <class T> void WorldIndex::Add(Dictionary<T>& into, const char* dictionary, T* record)
{
    if (record->key == nullptr)
        Checked::RaiseArgument(std::string("world index: ") + dictionary + ": a record has a null key");
    // The record filed first keeps the key. The second one ends the build here, with the lists
    // after it unfilled.
    if (!into.TryAdd(record->key, record))
        Checked::RaiseArgument(std::string("world index: ") + dictionary + ": the key \"" +
                               scriptrt::StringToUTF8(record->key) + "\" is already present");
}

// Takes each record through its texts, its own initialisation, linking and filing. With linkBefore
// it links while not yet in its own dictionary; with linkAfter it can already be found there,
// along with the records before it in the list. With neither it is never linked here. A null list
// fills nothing.
template <class T>
void WorldIndex::Fill(scriptrt::List<T*>* list, Dictionary<T>& into, const char* name, bool linkBefore, bool linkAfter)
{
    for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
    {
        T& record = Checked::Ref((*list)[i], "a definition list entry");
        record.PrepareTexts(m_Sources.text);
        record.Initialise();
        if (linkBefore)
            record.Link(*this);
        Add(into, name, &record);
        if (linkAfter)
            record.Link(*this);
    }
}

// Unlike Fill, this neither initialises nor links the records, and a taken key costs a warning
// instead of the build. The texts are prepared first because the warning shows the display name.
void WorldIndex::AddEntries(scriptrt::List<DefinitionRecord*>* list, Dictionary<DefinitionRecord>& into,
                            const char* prefix, const char* suffix)
{
    for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
    {
        DefinitionRecord& record = Checked::Ref((*list)[i], "an event or goal entry");
        record.PrepareTexts(m_Sources.text);
        if (record.key == nullptr)
            Checked::RaiseArgument("world index: an event or goal entry has a null key");
        if (!into.TryAdd(record.key, &record))
            GameLog::Warning(prefix + scriptrt::StringToUTF8(record.displayName) + suffix);
    }
}

void WorldIndex::Build()
{
    // Counted before anything is filled, so a lookup remembered from the previous count is already
    // out of date if the build stops halfway.
    ++m_BuildCount;
    DefinitionDatabase& database = GetDatabase();
    const auto check = [](bool empty, const char* text)
    {
        if (empty)
            GameLog::Error(std::string("world index: ") + text);
    };
    // These checks only log. The build goes on, and an empty list leaves an empty dictionary.
    check(IsEmptyDefinitionList(ProvinceSource()), Keys::kEmptyProvinceListText);
    check(IsEmptyDefinitionList(database.attributesA), Keys::kEmptyAttributeAListText);
    check(IsEmptyDefinitionList(database.attributesC), Keys::kEmptyAttributeCListText);
    check(IsEmptyDefinitionList(database.attributesB), Keys::kEmptyAttributeBListText);
    check(IsEmptyDefinitionList(database.namedDefinitions), Keys::kEmptyNamedListText);
    check(IsEmptyDefinitionList(database.civilisations), Keys::kEmptyCivilisationListText);

    // The order matters for linking. Cultures look up their civilisation, so civilisations are
    // filed before namedDefinitions; provinces look up culture, civilisation and population
    // groups, so they come after all of these. Filling provinces earlier would leave their links
    // unresolved.
    Fill(database.attributesA, m_AttributesA, "attributesA", false, false);
    Fill(database.attributesB, m_AttributesB, "attributesB", false, false);
    Fill(database.attributesC, m_AttributesC, "attributesC", false, true);
    Fill(database.civilisations, m_Civilisations, "civilisations", false, false);
    Fill(database.namedDefinitions, m_NamedDefinitions, "namedDefinitions", true, false);
    Fill(ProvinceSource(), m_ProvinceDefinitions, "provinceDefinitions", true, false);
    Fill(database.unitTypes, m_UnitTypes, "unitTypes", false, false);
    database.ResolveIcons();

    AddEntries(m_Sources.events, m_Events, Keys::kDuplicateEventPrefix, Keys::kDuplicateEventSuffix);
    AddEntries(m_Sources.goalEntries, m_GoalEntries, Keys::kDuplicateGoalPrefix, Keys::kDuplicateGoalSuffix);
}

void WorldIndex::Release()
{
    ++m_BuildCount;
    // The provinces belong to the released definitions: no view keeps one into the next build.
    for (ProvinceView* view : m_MapModes->GetViews())
    {
        // Only the view's side is cleared. The province keeps its view, and CreateProvinces uses
        // that to bind the two again.
        if (view != nullptr)
            view->SetProvince(nullptr);
    }
    // Clearing drops pointers and not records: a definition that is still in use elsewhere keeps
    // its province.
    m_ProvinceDefinitions.Clear();
    m_AttributesA.Clear();
    m_NamedDefinitions.Clear();
    m_Civilisations.Clear();
    m_UnitTypes.Clear();
    m_AttributesC.Clear();
    m_AttributesB.Clear();
    m_Events.Clear();
    m_GoalEntries.Clear();
}

void WorldIndex::ReleaseFor(const WorldSources& sources)
{
    Release();
    // No build follows, so until the next one the lookups answer null for any key, and GetDatabase
    // already gives the new database.
    m_Sources = sources;
}

void WorldIndex::Rebuild(const WorldSources& sources)
{
    // Release and Build both raise the count: an index fresh from New stands at 1, and at 3 after
    // one rebuild.
    Release();
    m_Sources = sources;
    Build();
}

ProvinceInfo* WorldIndex::FindByKey(scriptrt::String* key) const
{
    return LookUpInDictionary(m_ProvinceDefinitions, key, "provinceDefinitions");
}
ProvinceAttributeA* WorldIndex::FindAttributeA(scriptrt::String* key) const
{
    return LookUpInDictionary(m_AttributesA, key, "attributesA");
}
NamedDefinition* WorldIndex::FindByName(scriptrt::String* key) const
{
    return LookUpInDictionary(m_NamedDefinitions, key, "namedDefinitions");
}
Civilisation* WorldIndex::FindCivilisation(scriptrt::String* key) const
{
    return LookUpInDictionary(m_Civilisations, key, "civilisations");
}
UnitType* WorldIndex::Find(scriptrt::String* key) const
{
    return LookUpInDictionary(m_UnitTypes, key, "unitTypes");
}
ProvinceAttributeC* WorldIndex::FindAttributeC(scriptrt::String* key) const
{
    return LookUpInDictionary(m_AttributesC, key, "attributesC");
}
ProvinceAttributeB* WorldIndex::FindAttributeB(scriptrt::String* key) const
{
    return LookUpInDictionary(m_AttributesB, key, "attributesB");
}
DefinitionRecord* WorldIndex::FindEvent(scriptrt::String* key) const
{
    return LookUpInDictionary(m_Events, key, "events");
}
DefinitionRecord* WorldIndex::FindGoalEntry(scriptrt::String* key) const
{
    return LookUpInDictionary(m_GoalEntries, key, "goalEntries");
}

void WorldIndex::CreateProvinces(int32_t month)
{
    // The first registered view of each key, found once instead of by a walk per definition.
    std::unordered_map<scriptrt::String*, ProvinceView*, ManagedStringHash, ManagedStringEqual,
                       GameListAllocator<std::pair<scriptrt::String* const, ProvinceView*>>>
        firstViews;
    firstViews.reserve(m_MapModes->GetViews().size());
    for (ProvinceView* view : m_MapModes->GetViews())
    {
        // emplace does nothing when the key is there already, which is what keeps the first
        // registered view. Views without a key cannot match a definition and are passed over.
        if (view != nullptr && view->GetKey() != nullptr)
            firstViews.emplace(view->GetKey(), view);
    }
    // The walk follows the dictionary and uses the hash map for lookups only, so provinces are set
    // up in the same order on each run. Setting one up draws random values, and another order
    // would hand them to other provinces.
    for (const auto& [key, info] : m_ProvinceDefinitions)
    {
        // A definition built again keeps its province, which takes back its view.
        if (info->province != nullptr)
        {
            // Release took the province from the view, so that side is set again. A province that
            // never had a view is passed over without a second message.
            if (ProvinceView* view = info->province->GetView())
                view->SetProvince(info->province);
            continue;
        }
        Province* province = Province::New();
        province->SetUp(*info, *this, month);
        info->province = province;
        const auto found = firstViews.find(key);
        if (found == firstViews.end())
        {
            // The province is already stored in its definition at this point, so it exists without
            // a view and a later call does not make it again.
            GameLog::Error(Keys::kProvinceWithoutViewPrefix + scriptrt::StringToUTF8(key) +
                           Keys::kProvinceWithoutViewSuffix);
            continue;
        }
        found->second->SetProvince(province);
        province->SetView(found->second);
    }
}

void WorldIndex::RelinkProvinceDefinitions(scriptrt::List<ProvinceInfo*>* scenarioProvinces)
{
    // The list given here is used rather than the one in m_Sources, so the values may come from
    // other records than those the index was built from.
    scriptrt::List<ProvinceInfo*>* list = scenarioProvinces != nullptr ? scenarioProvinces : GetDatabase().provinces;
    for (int32_t i = 0; list != nullptr && i < list->Count(); ++i)
    {
        const ProvinceInfo* record = (*list)[i];
        if (record == nullptr || record->key == nullptr)
            continue;
        // Values are copied into the indexed record, so pointers to it held by provinces stay
        // good. Linking follows because the copied keys may name other records. A key that is not
        // indexed is skipped; nothing is added or removed.
        if (ProvinceInfo* const* stored = m_ProvinceDefinitions.Find(record->key))
        {
            (*stored)->CopyFrom(*record);
            (*stored)->Link(*this);
        }
    }
}

void WorldIndex::AddToStateHash(StateHash& hash) const
{
    hash.AddInt(m_ProvinceDefinitions.Count());
    for (const auto& [key, info] : m_ProvinceDefinitions)
    {
        hash.AddText(key);
        // The flag goes in before the values, so a definition without a province is told apart
        // from one that has it.
        hash.AddBool(info->province != nullptr);
        if (info->province != nullptr)
            info->province->AddToStateHash(hash);
    }
}

SCRIPTRT_CLASS(WorldIndex, "Game.dll", "Game", "WorldIndex", scriptrt::ManagedObject) {}
} // namespace Game

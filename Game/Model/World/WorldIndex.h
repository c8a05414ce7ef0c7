#pragma once

// The current scenario's definition lists as lookups by key. Building the index checks that the
// lists are filled, lets every record prepare its display texts, initialise itself and link itself
// to other records, and files it under its key; the index also owns the map's mode controller and
// makes the game's provinces from the province definitions. Built once the session is up, rebuilt on
// every scenario change, released when the session goes. Main thread only.

#include <cstdint>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Model/Base/TextLookup.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Civilisation;
class DefinitionDatabase;
class DefinitionRecord;
class MapModeController;
class NamedDefinition;
class ProvinceAttributeA;
class ProvinceAttributeB;
class ProvinceAttributeC;
class ProvinceInfo;
class StateHash;
class UnitType;

// What one build reads: the scenario's definition database, the scenario's own province list (null
// when it has none: the database's list stands), the event definitions and goal entries (null when
// the session has no such manager) and the text lookup of display texts (null: a key is its text).
struct WorldSources
{
    DefinitionDatabase* database = nullptr;
    scriptrt::List<ProvinceInfo*>* scenarioProvinces = nullptr;
    scriptrt::List<DefinitionRecord*>* events = nullptr;
    scriptrt::List<DefinitionRecord*>* goalEntries = nullptr;
    TextLookup text = nullptr;
};

class WorldIndex : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WorldIndex)
public:
    template <class T> using Dictionary = OrderedMap<scriptrt::String*, T*, ManagedStringHash, ManagedStringEqual>;

    // Makes the dictionaries and the map mode controller, then builds from the sources.
    static WorldIndex* New(const WorldSources& sources);

    void Build();
    // Empties the nine dictionaries and unbinds the views from their provinces; the controller and its
    // views stay.
    void Release();
    // Release, then Build from the new sources (a scenario change).
    void Rebuild(const WorldSources& sources);
    // Release, the new sources kept unbuilt (a scenario whose world data is refused): nothing points
    // at the database copy the scenario change destroyed.
    void ReleaseFor(const WorldSources& sources);

    // Null when the key is absent; a null key is an argument error.
    ProvinceInfo* FindByKey(scriptrt::String* key) const;
    ProvinceAttributeA* FindAttributeA(scriptrt::String* key) const;
    // The terrain records are the attribute A records (the index's second dictionary).
    ProvinceAttributeA* FindTerrain(scriptrt::String* key) const { return FindAttributeA(key); }
    NamedDefinition* FindByName(scriptrt::String* key) const;
    Civilisation* FindCivilisation(scriptrt::String* key) const;
    UnitType* Find(scriptrt::String* key) const;
    ProvinceAttributeC* FindAttributeC(scriptrt::String* key) const;
    ProvinceAttributeB* FindAttributeB(scriptrt::String* key) const;
    DefinitionRecord* FindEvent(scriptrt::String* key) const;
    DefinitionRecord* FindGoalEntry(scriptrt::String* key) const;

    // A province for every definition without one, in dictionary order, bound both ways to the first
    // registered view of its key; a definition without a view is logged and its province left unbound.
    // A definition that has its province binds its view again. `month` is the calendar month (1-12) of
    // the current day.
    void CreateProvinces(int32_t month);
    // Copies each record of the scenario's current province list whose key is indexed into the
    // indexed definition, which then links again.
    void RelinkProvinceDefinitions(scriptrt::List<ProvinceInfo*>* scenarioProvinces);

    MapModeController* GetMapModeController() const { return m_MapModes; }
    // Counts the builds and releases: a lookup remembered at one count answers as the index until the next.
    uint32_t GetBuildCount() const { return m_BuildCount; }
    // Inline: every province's daily steps reach the database's tuning through it.
    DefinitionDatabase& GetDatabase() const
    {
        return Checked::Ref(m_Sources.database, "the world index's definition database");
    }
    const WorldSources& GetSources() const { return m_Sources; }
    const Dictionary<ProvinceInfo>& GetProvinceDefinitions() const { return m_ProvinceDefinitions; }
    // The provinces by key in dictionary order: values, picked events and view bindings.
    void AddToStateHash(StateHash& hash) const;

private:
    scriptrt::List<ProvinceInfo*>* ProvinceSource() const;
    template <class T>
    void Fill(scriptrt::List<T*>* list, Dictionary<T>& into, const char* name, bool linkBefore, bool linkAfter);
    template <class T> static void Add(Dictionary<T>& into, const char* dictionary, T* record);
    void AddEntries(scriptrt::List<DefinitionRecord*>* list, Dictionary<DefinitionRecord>& into, const char* prefix,
                    const char* suffix);

    WorldSources m_Sources;
    uint32_t m_BuildCount = 0;
    Dictionary<ProvinceInfo> m_ProvinceDefinitions;
    Dictionary<ProvinceAttributeA> m_AttributesA;
    Dictionary<NamedDefinition> m_NamedDefinitions;
    Dictionary<Civilisation> m_Civilisations;
    Dictionary<UnitType> m_UnitTypes;
    Dictionary<ProvinceAttributeC> m_AttributesC;
    Dictionary<ProvinceAttributeB> m_AttributesB;
    Dictionary<DefinitionRecord> m_Events;
    Dictionary<DefinitionRecord> m_GoalEntries;
    MapModeController* m_MapModes = nullptr;
};
} // namespace Game

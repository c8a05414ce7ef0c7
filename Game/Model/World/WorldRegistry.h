#pragma once

// The registry of the nations of a running game: the scenario's nation definitions by key (and by
// the home provinces they list), the main nations in creation order with the index each received,
// the rebel nations numbered apart, and the scenario's progress factor. The session makes one when it
// starts and keeps it; every nation holds it. A plain record. Main thread only.

#include <cstdint>

#include "Game/Model/Base/CallbackList.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Nation;
class NationDefinition;
class Province;
class StateHash;
class WorldIndex;

class WorldRegistry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WorldRegistry)
public:
    using DefinitionMap = OrderedMap<scriptrt::String*, NationDefinition*, ManagedStringHash, ManagedStringEqual>;

    // A nation took a province that had no owner; listeners are called in subscription order.
    CallbackList<Province*> ProvinceAcquired;

    // Empty containers; with a current session, the scenario's definitions registered and the end day
    // not computed yet.
    static WorldRegistry* New();

    // The current scenario's definitions over the session's world index.
    void RegisterScenarioDefinitions();
    // In list order, the first definition of a key wins: each is checked, resolved through the index
    // and entered under its key and under each home province it lists (the first definition listing a
    // province keeps it).
    void RegisterDefinitions(scriptrt::List<NationDefinition*>* definitions, WorldIndex* index);

    // Binds nation and definition both ways, gives the nation the next main index and the registry,
    // and appends it to the nations and the ranking.
    void AddNation(Nation* nation, NationDefinition* definition);

    // Destroys every main nation's game object (each leaves its time group as it goes), then empties
    // the nations and the definitions and restarts the main indices at 0. Rebel nations and the
    // ranking stay.
    void Clear();
    // Every main nation's neighbours and border provinces, in list order.
    void RefreshBordersAndFronts();
    // Only a listed rebel nation: out of the lists, marked removed and its game object destroyed.
    void RemoveRebelNation(Nation* nation);
    // Moves the definition of oldKey to newKey; false (nothing changed) when oldKey has none or newKey
    // is taken. The definition's own key is not changed here.
    bool MoveDefinitionKey(scriptrt::String* oldKey, scriptrt::String* newKey);
    void RaiseProvinceAcquired(Province* province);

    // Strongest first: by the kind-1 module's value, then the economy module's value, then the player's
    // nation first, then by index (a strict weak order, so the sort repeats).
    static int32_t CompareNations(const Nation* a, const Nation* b);
    // The ranking sorted and each nation's position (from 1) stored; no event.
    void SortRanking();

    // The first main nation whose own index is `index`; null when none.
    Nation* GetNationByIndex(int32_t index) const;
    // The first rebel nation whose own index is `index`; null when none.
    Nation* FindRebelNationByIndex(int32_t index) const;
    NationDefinition* FindDefinition(scriptrt::String* key) const;
    // The first main nation whose definition has the key; null when none.
    Nation* FindNationByName(const scriptrt::String* key) const;
    // The first province, walking the main nations in order, whose definition key is the key.
    Province* FindProvince(const scriptrt::String* provinceKey) const;
    Nation* FindProvinceOwner(const scriptrt::String* provinceKey) const;
    Province* FindProvinceAmongNations(const scriptrt::String* provinceKey) const;
    // The first definition, in registration order, whose home provinces list the key; null when none.
    NationDefinition* FindDefinitionListing(scriptrt::String* provinceKey) const;

    const GameList<Nation*>& GetNations() const { return nations; }
    const GameList<Nation*>& GetRebelNations() const { return rebelNations; }
    const GameList<Nation*>& GetRankedNations() const { return rankedNations; }
    const DefinitionMap& GetDefinitions() const { return definitionsByKey; }
    WorldIndex* GetWorldIndex() const { return worldIndex; }
    float GetProgressFactor() const { return progressFactor; }
    void SetProgressFactor(float value) { progressFactor = value; }
    float GetEndDay() const { return endDay; }

    // The main nations by index, then the rebel nations.
    void AddToStateHash(StateHash& hash) const;

private:
    DefinitionMap definitionsByKey;
    DefinitionMap definitionsByHomeProvince;
    GameList<Nation*> nations;
    GameList<Nation*> rebelNations;
    float progressFactor = 0.0f;
    float endDay = -1.0f;
    GameList<Nation*> rankedNations;
    int32_t nextNationIndex = 0;
    WorldIndex* worldIndex = nullptr;
};
} // namespace Game

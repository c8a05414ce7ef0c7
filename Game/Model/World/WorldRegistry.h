#pragma once

// The registry of the nations of a running game: the scenario's nation definitions by key (and by
// the home provinces they list), the main nations in creation order with the index each received,
// the rebel nations numbered apart, and the scenario's progress factor. The session makes one when it
// starts and keeps it; every nation holds it. A plain record. Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class Nation;
class NationDefinition;
class StateHash;
class WorldIndex;

class WorldRegistry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WorldRegistry)
public:
    using DefinitionMap = OrderedMap<scriptrt::String*, NationDefinition*, ManagedStringHash, ManagedStringEqual>;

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

    // The first main nation whose own index is `index`; null when none.
    Nation* GetNationByIndex(int32_t index) const;
    // The first rebel nation whose own index is `index`; null when none.
    Nation* FindRebelNationByIndex(int32_t index) const;
    NationDefinition* FindDefinition(scriptrt::String* key) const;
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

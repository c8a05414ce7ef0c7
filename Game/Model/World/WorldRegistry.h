#pragma once

// The registry of the nations of a running game: the scenario's nation definitions by key (and by
// the home provinces they list), the main nations in creation order with the index each received,
// the rebel nations numbered apart, the ranking and the scenario's progress factor. The session makes
// one when it starts and keeps it; every nation holds it. A plain record that ticks with the clock's
// time group 0 once a game has started. Main thread only.

#include <cstdint>
#include <vector>

#include "Game/Model/Base/CallbackList.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Model/Time/TimedObject.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class ControllerState;
class BinaryReader;
class BinaryWriter;
class Nation;
class NationDefinition;
class NationSetupRecord;
class NationTemplate;
class Province;
class ProvinceTransfer;
class StateHash;
class WorldIndex;

// The registry's record in a saved game, read apart from the live registry: the player's index, the
// scenario's key, the two nation lists as snapshots with their counters, the hand-overs in order and
// the map anchor.
class WorldSaveRecord : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WorldSaveRecord)
public:
    static WorldSaveRecord* New();

    int32_t playerNationIndex = -1;
    scriptrt::String* scenarioKey = nullptr;
    int32_t nextNationIndex = 0;
    GameList<NationTemplate*> savedNations;
    int32_t nextRebelIndex = 0;
    GameList<NationTemplate*> savedRebelNations;
    GameList<ProvinceTransfer*> transfers;
    int32_t mapAnchorIndex = 0;
    // The world cycle's ranking, by nation index: sorted only on ranking days, so a load cannot sort it again.
    GameList<int32_t> cycleRanking;
    // The registry's own ranking, by nation index, and its pending re-rank: the nations are ranked when
    // their score changes, not on a load, so a load that ranked them afresh went on from another order
    // (and other item slots).
    GameList<int32_t> registryRanking;
    bool rankingDirty = false;
    bool rankingChanged = false;
    bool firstRankingPending = false;
    // The computer nations' rules, applied once the load has built their controllers.
    GameList<ControllerState*> controllerStates;
    // Each province view's capital link, in the map's view order: the nations compute the links once, at
    // their set-up, and keep them through hand-overs, so a load that computed them afresh went on from
    // other front distances than the saved game did.
    std::vector<bool> capitalLinks;
};

class WorldRegistry : public scriptrt::ManagedObject, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(WorldRegistry)
public:
    using DefinitionMap = OrderedMap<scriptrt::String*, NationDefinition*, ManagedStringHash, ManagedStringEqual>;

    // The clock's group the registry ticks with.
    static constexpr int32_t kTimeGroup = 0;

    // Events; listeners are called in subscription order.
    CallbackList<Nation*> NationCreated;
    CallbackList<Nation*> NationRemoved;
    // A nation took a province that had no owner.
    CallbackList<Province*> ProvinceAcquired;
    CallbackList<> RankingUpdated;

    // Empty containers; with a current session, the scenario's definitions registered and the end day
    // not computed yet.
    static WorldRegistry* New();

    // The current scenario's definitions over the session's world index.
    void RegisterScenarioDefinitions();
    // In list order, the first definition of a key wins: each is checked, resolved through the index
    // and entered under its key and under each home province it lists (the first definition listing a
    // province keeps it).
    void RegisterDefinitions(scriptrt::List<NationDefinition*>* definitions, WorldIndex* index);

    // A new game of the current scenario: its nations from index 0, the registry in time group 0, the
    // first ranking due.
    void StartNewGame(bool keepItems);
    // The scenario changed: the old nations go, the new scenario's definitions and nations come.
    void Restart(bool keepItems);
    // One nation per definition of the current scenario's list (a key registered twice still gets two
    // nations), made from the session's nation prefab, the player's chosen by the scenario's key list;
    // then every nation set up, its territory, borders and geography derived, and the provinces no
    // nation holds made. Needs a current session with a scenario and a nation prefab.
    void CreateScenarioNations(bool keepItems);
    // The tick: the progress factor, then the ranking when one is due.
    void RefreshIfDirty();
    void Tick() override { RefreshIfDirty(); }

    // Binds nation and definition both ways, gives the nation the next main index and the registry,
    // and appends it to the nations and the ranking.
    void AddNation(Nation* nation, NationDefinition* definition);

    // Destroys every main nation's game object (each leaves its time group as it goes), then the rebel
    // nations', empties the nations and the definitions and restarts both indices at 0. The ranking
    // stays.
    void Clear();
    // Every main nation's neighbours and border provinces, in list order; then the front of each of their wars, once.
    void RefreshBordersAndFronts();
    // Only a listed main nation: out of the lists (NationRemoved raised), marked removed, its game
    // object destroyed, the map repainted and the ranking rebuilt. Losing the player's nation is
    // reported.
    void RemoveNation(Nation* nation);
    // Only a listed rebel nation: out of the lists (NationRemoved raised: its controller goes at once,
    // not with its game object at the frame's end), marked removed and its game object destroyed.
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
    // SortRanking, each nation's item module given its ranking band's value, then RankingUpdated.
    void RankNations();
    // A nation's first module changed: the next tick ranks again.
    void MarkRankingDirty() { rankingDirty = true; }
    bool IsRankingDirty() const { return rankingDirty; }
    // While a saved game's nations are put back, their values are half restored: nothing ranks them.
    bool IsApplyingSave() const { return applyingSave; }
    // After a ranking: false for the first ranking of a new game, true afterwards.
    bool HasRankingChanged() const { return rankingChanged; }

    // The scenario's progress curve at today's share of the scenario's length (1 for an end day of 0).
    void UpdateProgressFactor();
    // The end day of the current scenario's ending, from the session's clock.
    void ComputeEndDay();

    // The first main nation whose own index is `index`; null when none.
    Nation* GetNationByIndex(int32_t index) const;
    // (also called FindUprisingNation) The first rebel nation whose own index is `index`; null when none.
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
    // The registered definition `replaced` answers as `replacement` from now on, under its keys and
    // home provinces (a loaded nation's own copy of a scenario definition).
    void ReplaceDefinition(const NationDefinition* replaced, NationDefinition* replacement);

    const GameList<Nation*>& GetNations() const { return nations; }
    // The index the next main nation receives: one past every main index given out, removed or not.
    int32_t GetNextNationIndex() const { return nextNationIndex; }
    const GameList<Nation*>& GetRebelNations() const { return rebelNations; }
    const GameList<Nation*>& GetRankedNations() const { return rankedNations; }
    const DefinitionMap& GetDefinitions() const { return definitionsByKey; }
    WorldIndex* GetWorldIndex() const { return worldIndex; }
    float GetProgressFactor() const { return progressFactor; }
    void SetProgressFactor(float value) { progressFactor = value; }
    float GetEndDay() const { return endDay; }
    void SetEndDay(float value) { endDay = value; }

    // ---- Hand-overs and saved games ----
    // Appended unless an equal hand-over (same giver, receiver and province) is logged already.
    void AddTransfer(ProvinceTransfer* transfer);
    const GameList<ProvinceTransfer*>& GetTransfers() const { return transfers; }
    int32_t GetNextRebelIndex() const { return nextRebelIndex; }
    int32_t GetMapAnchorIndex() const { return mapAnchorIndex; }
    void SetMapAnchorIndex(int32_t value) { mapAnchorIndex = value; }
    const GameList<NationTemplate*>& GetPendingSavedNations() const { return pendingSavedNations; }

    // The record: player index, scenario key, the main nations' snapshots with the next index, the
    // rebel nations' with theirs, the hand-overs, the map anchor and the world cycle's ranking.
    void WriteSave(BinaryWriter& writer, int32_t playerIndex, scriptrt::String* scenarioKey) const;
    // A new record; each nation count is bounded by the bytes left, a failure is the reader's. Each
    // list's indices must lie below its counter, once each, and a counter may not pass 2^30 (no game
    // makes that many nations); the ranking names saved main nations, once each.
    static WorldSaveRecord* ReadSave(BinaryReader& reader, const WorldIndex* index);
    // Restores the registry over the scenario's fresh nations: missing nations made from their saved
    // definitions, the rebel nations restored, every hand-over replayed in order, nations left without
    // provinces removed, the rest holding their capital; then the registry's ranking and the world
    // cycle's ranking as they were saved.
    void CopyFrom(const WorldSaveRecord& source);
    // Every listed nation that is live restores itself from its snapshot, then the claims and views
    // follow.
    void ApplySavedNations();
    // The saved capital links laid on the views, kept from the pending set-ups' computation.
    void RestoreCapitalLinks();
    // Every nation's budget recalculated: the last step of a restored budget, run once the whole saved
    // game is back.
    void RecalculateRestoredBudgets();
    // Every live nation's distances to every capital afresh: a new nation, a nation gone or a moved
    // capital changes them for all (a distance not known reads as 0, next door).
    void ComputeDistances();
    // Every live nation's ties set up afresh (from its saved records after a load), in registry order.
    void SetUpTies();
    // A main nation of the given index from the session's nation prefab, bound to the saved definition,
    // ranked and given its relation pairs with every main nation (the counter moves past the index).
    // Null without a prefab or definition.
    Nation* CreateNationFromDefinition(int32_t index, NationDefinition* definition);
    // A rebel nation with a fresh definition of the key, numbered apart from the main nations (the next
    // rebel index, its stage record bound) and listed among the rebels only. Null without a prefab or
    // key.
    Nation* AddRebelNation(scriptrt::String* key);
    // The same with a given index (a load), the stage record left unbound; the counter moves past it.
    Nation* AddRebelNationAt(int32_t index, scriptrt::String* key);

    // ---- Nations made from a province ----
    // A new main nation named after the province and owning it, modelled on the origin nation (or on
    // the set-up when given), with its definition, flag and relations, announced with NationCreated.
    // Null for a null province or a former owner that is not live.
    Nation* CreateNationFromProvince(Province* province, Nation* formerOwner, Nation* originNation,
                                     const NationSetupRecord* setup, bool addToOrigin, bool releasedByOrigin,
                                     bool hostileToFormer, bool recordClaim);
    // The name of a nation made from the province: the province's key or display name, behind a name
    // pattern when a scenario nation has the key (the pattern drawn once when patternIndex < 0, its index
    // in chosenIndex; -1 when none is needed).
    static scriptrt::String* MakeNationName(scriptrt::String* provinceKey, bool forDisplay, int32_t patternIndex,
                                            int32_t& chosenIndex);
    // A listed main nation of a fresh definition of the key (name kind 1); not in the definition
    // dictionary. Null without a nation prefab.
    Nation* CreateNationForProvince(scriptrt::String* originKey, scriptrt::String* key, int32_t patternIndex);

    // The main nations by index, then the rebel nations.
    void AddToStateHash(StateHash& hash) const;

private:
    Nation* MakeRebelNation(int32_t index, scriptrt::String* key);
    // Each ranked nation's rank is its place in the ranked order.
    void NumberRanks();

    DefinitionMap definitionsByKey;
    DefinitionMap definitionsByHomeProvince;
    GameList<Nation*> nations;
    GameList<Nation*> rebelNations;
    float progressFactor = 0.0f;
    bool rankingDirty = false;
    bool rankingChanged = false;
    float endDay = -1.0f;
    bool firstRankingPending = false;
    bool applyingSave = false;
    GameList<Nation*> rankedNations;
    int32_t nextNationIndex = 0;
    WorldIndex* worldIndex = nullptr;
    int32_t nextRebelIndex = 0;
    GameList<ProvinceTransfer*> transfers;
    GameList<NationTemplate*> pendingSavedNations;
    std::vector<bool> pendingCapitalLinks;
    int32_t mapAnchorIndex = 0;
};
} // namespace Game

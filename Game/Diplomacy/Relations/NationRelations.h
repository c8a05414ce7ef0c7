#pragma once

// The relations between the nations of a running game: one record per unordered pair of nations, each
// holding the twenty factors the game rules write (RelationFactor); a relation is 50 plus the factors
// plus both nations' bonuses, clamped to 0..100. Rules write their own factor (blocs, wars, nation
// creation) or ask for one factor to be recomputed for every pair of a nation. A batch on the clock's
// time group 2 walks the pairs row by row and refreshes the cheap factors; full passes at set-up and
// load recompute everything. An engine component the session makes and keeps. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "Game/Diplomacy/Relations/NationRelationsPair.h"
#include "Game/Diplomacy/Relations/RelationPairKey.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Base/OrderedMap.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class AnimationCurve;
}

namespace Game
{
class BinaryReader;
class BinaryWriter;
class EventStage;
class ModuleCondition;
class Nation;
class NationRelationsCritical;
class NationStageTable;
class ScenarioDefinition;
class ScenarioEventDefinition;
class StateHash;
class WorldRegistry;

// The saved relations: the pair records a load takes values from, the pact cooldown's end day, and
// where the batch walk and the critical set stand, so that a loaded game refreshes the pairs the game
// that carried on would.
class NationRelationsData : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(NationRelationsData)
public:
    // The bytes after the records: the pact day, the two cursors and the critical count.
    static constexpr size_t kTrailingBytes = 4 * 4;
    // The first int of the layout that holds only the pairs whose saved values are not their defaults,
    // each in its short form; a record count (never negative) starts the earlier layout of every pair
    // in full, which is still read.
    static constexpr int32_t kChangedPairsLayout = -2;

    static NationRelationsData* New();

    // The layout mark, the record count, the records (short form), the pact day, the walk's row and
    // column, and the critical pairs (a count and each one's position among the records, in the order
    // they became critical).
    void Write(BinaryWriter& writer) const;
    // Either layout; the list made to hold exactly the records read. A count beyond what the bytes left
    // can hold, a cursor below zero or a critical position that names no record (or one twice) fails
    // the reader.
    void Read(BinaryReader& reader, const WorldRegistry* registry);
    // The bytes the record took as read (or takes as written, when it was not read).
    size_t SavedBytes() const;

    GameList<NationRelationsPair*> records;
    bool fullRecords = false; // read from the earlier layout
    int32_t pactCooldownEndDay = 0;
    int32_t rowCursor = 0;
    int32_t columnCursor = 0;
    GameList<int32_t> criticalPositions;
};

class NationRelations : public VantoEngine::NovaBehaviour, public TimedObject
{
    SCRIPTRT_MANAGED_CLASS(NationRelations)
public:
    // The clock's interval group the batch walks with.
    static constexpr int32_t kTimeGroup = 2;
    // Bytes of one pair record in the earlier saved form of every pair.
    static constexpr size_t kSavedPairBytes = 3 * 4 + 4 + 4 + 12 * 4 + 1 + 3 * 4 + kRelationFactorCount * 4;

    // Scene data (the defaults are a new component's).
    bool labelEmptyProvinces = false;
    float sharedTraitAmount = 0.0f;
    float sharedCivilisationAmount = 0.0f;
    float claimAmount = 0.0f;
    float provinceTotalAStart = 0.0f;
    float provinceTotalBStart = 0.0f;
    float sameBlocLeaderAmount = 0.0f;
    float sameBlocMemberAmount = 0.0f;
    float warEnemiesAmount = 0.0f;
    float warAlliesAmount = 0.0f;
    float lowThreshold = 0.0f;
    float highThreshold = 0.0f;
    int32_t levelThreshold = 15;
    float highLevelAmount = 0.1f;
    float rivalBlocLeadersAmount = 0.0f;
    float blocLeadershipAmount = 0.0f;
    float parentNationAmount = 0.0f;
    float secededAmount = 0.0f;
    int32_t releaseWarmongerChange = -1;
    // What a nation pays for each of its provinces it releases as a new nation (below 0 counts as 0).
    int32_t releaseCostPerProvince = 0;
    int32_t batchSize = 1;
    float attitudeDeadZone = 0.001f;
    // The non-aggression pact's acceptance chance: terms read at the economic ratio, the relation and
    // the proposer's scaled warmonger points (a missing curve adds nothing).
    VantoEngine::AnimationCurve* pactEconomyCurve = nullptr;
    VantoEngine::AnimationCurve* pactRelationCurve = nullptr;
    VantoEngine::AnimationCurve* pactWarmongerCurve = nullptr;
    float pactWarmongerScale = 1.0f;
    // Critical pairs: two computer nations at or below the threshold that both pass the condition chain;
    // the chance curve (by relation) of raising the critical event about one of them, and the days a
    // pair waits after one (the absolute value). The default threshold lets no pair become critical.
    float criticalThreshold = -1.0f;
    VantoEngine::AnimationCurve* criticalChanceCurve = nullptr;
    int32_t criticalCooldownDays = 1500;
    bool listCriticalPairs = false;
    scriptrt::List<scriptrt::String*>* criticalPairTexts = nullptr;
    scriptrt::List<ModuleCondition*>* criticalConditions = nullptr;
    EventStage* criticalEventEntry = nullptr;
    ScenarioEventDefinition* criticalEvent = nullptr;

    // Engine messages: Awake makes the save snapshot and the critical-pair watcher; Start joins time
    // group 2 (the watcher group 0) and gives the critical event its two options; OnDestroy leaves both.
    void Awake();
    void Start();
    // Scene data: a critical event is raised with the entry twice, so one without its entry is refused.
    void CheckSceneData(std::vector<std::string>& problems) const;
    void OnDestroy();
    // Out of the clock's groups at once, as OnDestroy leaves them: a manager the session replaces goes
    // on being ticked until its object is destroyed at the end of the frame.
    void LeaveClock();
    // Time group 2: one batch of the walk.
    void Tick() override { ProcessPairs(false); }

    // The registry and stage table the rules read; unset, the current session's.
    void BindWorld(WorldRegistry* registry, NationStageTable* stageTable);
    WorldRegistry* GetWorldRegistry() const;
    NationStageTable* GetStageTable() const;

    // ---- Records ----
    static RelationPairKey MakePairKey(int32_t a, int32_t b) { return MakeRelationPairKey(a, b); }
    static RelationPairKey MakePairKey(const Nation& a, const Nation& b);
    // None for equal indices; otherwise the record of the two main nations, or none.
    NationRelationsPair* FindPairRecord(int32_t a, int32_t b) const;
    NationRelationsPair* FindPairRecord(const Nation* a, const Nation* b) const;
    const OrderedMap<RelationPairKey, NationRelationsPair*>& GetPairs() const { return pairs; }
    // Changes whenever a record joins or leaves the pairs (never to a value another set of pairs had), so
    // that a reader may keep what it found among them until then.
    uint64_t GetPairsVersion() const { return pairsVersion; }
    // The main nations in play when pairs were last built or a nation was added: the walks go over them
    // in index order, so their cost follows the nations, never how large a (saved) index is.
    int32_t GetNationCount() const { return nationCount; }

    // ---- Queries ----
    // 0 when either nation is missing.
    float GetRelation(const Nation* a, const Nation* b) const;
    // 100 for equal indices, 0 without a record.
    float GetRelationByIndex(int32_t a, int32_t b) const;
    bool IsRelationHigh(const Nation* a, const Nation* b) const;
    bool IsRelationLow(const Nation* a, const Nation* b) const;
    // The relation with one decimal; empty for the same nation.
    scriptrt::String* GetRelationText(const Nation* a, const Nation* b) const;
    // Whether some member of one bloc neighbours some member of the other, as of the last contact pass;
    // out-of-date contacts are recomputed first. False without a record.
    bool AreBlocsInContactCached(const Nation* a, const Nation* b);

    // ---- Changes (no effect for a missing nation or record) ----
    void AddAccumulated(const Nation* a, const Nation* b, float amount);
    // lasting = false: SameBloc := amount; true: LastingBlocEffect += amount.
    void ApplyBlocFactor(const Nation* a, const Nation* b, bool lasting, float amount);
    void AddBlocEffect(const Nation* a, const Nation* b, float amount);
    void ResetBlocEffect(const Nation* a, const Nation* b);
    void MarkBlocContactsDirty(bool dirty) { blocContactsDirty = dirty; }
    bool AreBlocContactsDirty() const { return blocContactsDirty; }
    int32_t GetPactCooldownEndDay() const { return pactCooldownEndDay; }

    // ---- Non-aggression pact (the item entry of kind 30); one cooldown for the whole game ----
    // 0..100 from the economic ratio (the proposer's value itself when the target's is 1 or less), the
    // relation and the proposer's warmonger points; 0 when either nation is missing.
    float GetPactAcceptanceChance(const Nation* proposer, const Nation* target) const;
    // A float draw over 0..100 at most the chance.
    bool RollPactAcceptance(const Nation* proposer, const Nation* target) const;
    // True from the cooldown's end day on.
    bool CanProposePact() const;
    // The cooldown ends today plus the pact entry's duration (its first-phase duration when accepted,
    // its stored one otherwise); without a pact entry it ends today.
    void StartPactCooldown(bool accepted);
    int32_t GetReleaseWarmongerChange() const { return releaseWarmongerChange; }
    int32_t GetReleaseCostPerProvince() const { return releaseCostPerProvince > 0 ? releaseCostPerProvince : 0; }

    // ---- Building ----
    // A record for every pair of the registry's main nations, a full pass, the scenario's relations.
    void BuildAllPairs();
    void Clear();
    void Rebuild();
    // A nation made during play: a record with each nation of the registry, its definition factors set.
    void AddNation(Nation* nation);
    // A nation out of play: its records go (a load, which never makes it again, would not have them).
    void RemoveNation(const Nation* nation);
    // Nothing for the same nation or an existing key; otherwise a new record, with its definition
    // factors when asked.
    void EnsurePair(Nation* a, Nation* b, bool withFactors);
    // The batch walk (full: every row once). Row r is the r-th of the walked nations by index.
    void ProcessPairs(bool full);
    void UpdatePair(NationRelationsPair& record, Nation* first, Nation* second, bool full);
    int32_t GetRowCursor() const { return rowCursor; }
    int32_t GetColumnCursor() const { return columnCursor; }

    // ---- Factor rules: each overwrites its own factors of the record (nothing for a missing nation) ----
    void ComputeDefinitionFactors(Nation* a, Nation* b, NationRelationsPair& record) const;
    void ComputeStageContrast(Nation* a, Nation* b, NationRelationsPair& record) const;
    void ComputeHighLevel(Nation* a, Nation* b, NationRelationsPair& record) const;
    void ComputeRivalBlocLeaders(Nation* a, Nation* b, NationRelationsPair& record) const;
    void ComputeBlocLeadership(Nation* a, Nation* b, NationRelationsPair& record) const;
    void ComputeAttitude(Nation* a, Nation* b, NationRelationsPair& record) const;
    void ComputeOrigin(Nation* a, Nation* b, NationRelationsPair& record) const;
    void ComputeModuleBonus(Nation* a, Nation* b, NationRelationsPair& record) const;
    // The pair enters or leaves the critical set (never with the player's nation or a removed one).
    void UpdateCriticalState(NationRelationsPair& record, Nation* first, Nation* second) const;
    // The condition chain for one nation: each condition joins the result by and, or by or; an empty
    // chain passes. False for a missing or removed nation.
    bool PassesCriticalConditions(Nation* nation) const;
    NationRelationsCritical* GetCritical() const { return critical; }

    using Computation = void (NationRelations::*)(Nation* a, Nation* b, NationRelationsPair& record) const;
    // The computation on every present pair of the nation, by the other nation's index.
    void ForEachPairOf(Nation* nation, Computation computation);
    void RecomputeDefinitionFactorsFor(Nation* nation)
    {
        ForEachPairOf(nation, &NationRelations::ComputeDefinitionFactors);
    }
    void RecomputeHighLevelFor(Nation* nation) { ForEachPairOf(nation, &NationRelations::ComputeHighLevel); }
    void RecomputeStageContrastFor(Nation* nation) { ForEachPairOf(nation, &NationRelations::ComputeStageContrast); }
    void RecomputeRivalBlocLeadersFor(Nation* nation)
    {
        ForEachPairOf(nation, &NationRelations::ComputeRivalBlocLeaders);
    }
    void RecomputeBlocLeadershipFor(Nation* nation) { ForEachPairOf(nation, &NationRelations::ComputeBlocLeadership); }
    void RecomputeAttitudeFor(Nation* nation) { ForEachPairOf(nation, &NationRelations::ComputeAttitude); }
    // Every present pair of a live nation updated in full.
    void RefreshNation(Nation* nation);

    // The current scenario's relation list (the given scenario's in the second form).
    void ApplyScenarioRelations();
    void ApplyScenarioRelations(const ScenarioDefinition* scenario);

    // ---- Claims and bloc contacts ----
    // Some province of `b` whose definition key `a`'s definition claims.
    static bool ClaimsProvinceOf(const Nation* a, const Nation* b);
    void CollectClaimedProvinceHolders(const Nation* nation, GameList<Nation*>& holders) const;
    static bool AreBlocsInContact(const Nation* a, const Nation* b);
    void RecomputeBlocContacts();

    // ---- Saved form ----
    void CaptureSaveData();
    void WriteSaveData(BinaryWriter& writer);
    // A failed read changes nothing live.
    bool ReadSaveData(BinaryReader& reader);
    void ApplySaveData();
    // A saved game's record, read apart and now applied.
    void ApplySaveData(NationRelationsData* data)
    {
        saveData = data;
        ApplySaveData();
    }
    // The pair list form: the live records in the order they were added.
    void WritePairs(BinaryWriter& writer) const;
    // Adds the records read; false (the reader failed, or a key already present) leaves the records
    // read before it in place.
    bool ReadPairs(BinaryReader& reader);
    NationRelationsData* GetSaveData() const { return saveData; }

    // The settings, the cursors, the dirty flag, the pact day and every record in key order.
    void AddToStateHash(StateHash& hash) const;

private:
    // Takes the registry's live main nations, one per index, as the walked nations (and their count);
    // returns them in index order.
    GameList<Nation*> CaptureWalkedNations();

    void PairsChanged() { pairsVersion = ++s_PairsVersions; }

    OrderedMap<RelationPairKey, NationRelationsPair*> pairs;
    uint64_t pairsVersion = 0;
    static inline uint64_t s_PairsVersions = 0;
    int32_t nationCount = 0;
    // The walked nations' indices, ascending; nationCount of them.
    GameList<int32_t> m_WalkedIndices;
    bool blocContactsDirty = false;
    int32_t rowCursor = 0;
    int32_t columnCursor = 0;
    NationRelationsData* saveData = nullptr;
    NationRelationsCritical* critical = nullptr;
    int32_t pactCooldownEndDay = 0;
    WorldRegistry* m_Registry = nullptr;
    NationStageTable* m_StageTable = nullptr;
    bool m_Joined = false;
};
} // namespace Game

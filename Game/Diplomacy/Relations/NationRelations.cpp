/*
 * Keeps the relations between nations as one record per pair in a keyed dictionary, refreshes them
 * in batches, and saves, restores and hashes them. CaptureWalkedNations fixes the sorted indices
 * and the count that ProcessPairs walks, so it has to run again whenever the set of nations
 * changes. A full update recomputes the whole range of computed factors, while a batch tick
 * refreshes just the module bonus and the pair's place in the critical set. That set points at the
 * dictionary's own records, so both are cleared and pruned together. A load copies saved values
 * into pairs that already exist, which means the pairs must be built first.
 */
#include "Game/Diplomacy/Relations/NationRelations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Relations/NationRelationsCritical.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
// ---- Saved relations ----

NationRelationsData* NationRelationsData::New()
{
    return static_cast<NationRelationsData*>(scriptrt::ObjectNew(StaticClass()));
}

void NationRelationsData::Write(BinaryWriter& writer) const
{
    writer.Reserve(SavedBytes());
    // The marker is negative, which is how Read tells this layout from one that opens directly
    // with a count of full records.
    writer.WriteInt32(kChangedPairsLayout);
    writer.WriteInt32(static_cast<int32_t>(records.size()));
    for (const NationRelationsPair* record : records)
        record->WritePersistent(writer);
    writer.WriteInt32(pactCooldownEndDay);
    writer.WriteInt32(rowCursor);
    writer.WriteInt32(columnCursor);
    writer.WriteInt32(static_cast<int32_t>(criticalPositions.size()));
    for (const int32_t position : criticalPositions)
        writer.WriteInt32(position);
}

size_t NationRelationsData::SavedBytes() const
{
    const size_t perRecord = fullRecords ? NationRelations::kSavedPairBytes : NationRelationsPair::kPersistentBytes;
    // The leading 4 bytes are the count alone, the 8 are the marker and the count. Ten changed
    // pairs with three critical ones take 8 + 10 x kPersistentBytes + kTrailingBytes + 12.
    return (fullRecords ? 4 : 8) + records.size() * perRecord + kTrailingBytes + 4 * criticalPositions.size();
}

void NationRelationsData::Read(BinaryReader& reader, const WorldRegistry* registry)
{
    int32_t count = reader.ReadInt32();
    // A first value of 0 or more is itself the count of full records. The marker says that the
    // count follows, and another negative value stays in count and is refused below.
    fullRecords = count >= 0;
    if (count == kChangedPairsLayout)
        count = reader.ReadInt32();
    const size_t perRecord = fullRecords ? NationRelations::kSavedPairBytes : NationRelationsPair::kPersistentBytes;
    // A count the bytes cannot hold is refused before anything is sized by it.
    if (reader.Failed() || count < 0 || static_cast<uint64_t>(count) * perRecord > reader.Remaining())
    {
        reader.MarkFailed();
        return;
    }
    records.assign(static_cast<size_t>(count), nullptr);
    for (NationRelationsPair*& record : records)
    {
        record = NationRelationsPair::NewEmpty();
        if (fullRecords)
            record->Read(reader, registry);
        else
            record->ReadPersistent(reader, registry);
        // Loading takes these values back into the relation, which a NaN or an infinity would poison for good.
        if (!std::isfinite(record->GetFactor(RelationFactor::Accumulated)) ||
            !std::isfinite(record->GetFactor(RelationFactor::BlocEffect)) ||
            !std::isfinite(record->GetFactor(RelationFactor::LastingBlocEffect)))
        {
            reader.MarkFailed();
            return;
        }
    }
    pactCooldownEndDay = reader.ReadInt32();
    rowCursor = reader.ReadInt32();
    columnCursor = reader.ReadInt32();
    const int32_t critical = reader.ReadInt32();
    // The positions are distinct places in the record list, so there cannot be more of them than
    // records.
    if (reader.Failed() || rowCursor < 0 || columnCursor < 0 || critical < 0 || critical > count)
    {
        reader.MarkFailed();
        return;
    }
    // One mark per record refuses a position listed twice: with three records, 0 and 2 are
    // accepted, while 0 and 0 or a 3 fail the read.
    GameList<uint8_t> seen(static_cast<size_t>(count), 0);
    criticalPositions.clear();
    for (int32_t i = 0; i < critical && !reader.Failed(); ++i)
    {
        // A failed last read ends the loop without a return of its own, so the caller has to ask
        // the reader whether it failed.
        const int32_t position = reader.ReadInt32();
        if (position < 0 || position >= count || seen[static_cast<size_t>(position)])
        {
            reader.MarkFailed();
            return;
        }
        seen[static_cast<size_t>(position)] = 1;
        criticalPositions.push_back(position);
    }
}

// ---- Engine messages and world ----

void NationRelations::Awake()
{
    // Each object is made only when missing, so values that scene data has already set are kept.
    // Start hands the watcher to the clock, so it must exist by then.
    if (saveData == nullptr)
        saveData = NationRelationsData::New();
    if (critical == nullptr)
        critical = NationRelationsCritical::New(this);
    if (criticalChanceCurve == nullptr)
        criticalChanceCurve = VantoEngine::AnimationCurve::New();
    if (criticalPairTexts == nullptr)
        criticalPairTexts = scriptrt::List<scriptrt::String*>::New();
    if (criticalConditions == nullptr)
        criticalConditions = scriptrt::List<ModuleCondition*>::New();
}

void NationRelations::Start()
{
    if (GameClock* clock = TimeGroup::GetClock(); VantoEngine::IsAlive(clock))
    {
        clock->AddToTimeGroup(this, kTimeGroup);
        clock->AddToTimeGroup(critical, NationRelationsCritical::kTimeGroup);
        // Remembers that both registrations were made. Without a live clock it stays false, and
        // LeaveClock then has nothing to take back.
        m_Joined = true;
    }
    // The critical event offers the entry twice, once from each side; its interval is at least 2 days.
    if (criticalEvent != nullptr)
    {
        // The list is replaced rather than extended, so entries already in the event do not add to
        // the two sides. The second side gets a clone, which keeps the two stages separate
        // objects.
        criticalEvent->stages = scriptrt::List<EventStage*>::New();
        if (criticalEventEntry != nullptr)
        {
            criticalEvent->AddStage(criticalEventEntry);
            criticalEvent->AddStage(criticalEventEntry->Clone());
        }
        criticalEvent->repeatInterval = std::max(2, criticalEvent->repeatInterval);
        criticalEvent->LoadTexts();
    }
}

void NationRelations::CheckSceneData(std::vector<std::string>& problems) const
{
    // Start would leave such an event with an empty stage list, since it adds stages only when
    // there is an entry.
    if (criticalEvent != nullptr && criticalEventEntry == nullptr)
        problems.push_back("NationRelations \"" +
                           scriptrt::StringToUTF8(const_cast<NationRelations*>(this)->get_name()) +
                           "\": " + Keys::kCriticalEventWithoutOptionsProblem);
}

void NationRelations::OnDestroy()
{
    LeaveClock();
}

void NationRelations::LeaveClock()
{
    // The watcher leaves with its owner: a replaced session's watcher would draw for relations gone.
    if (GameClock* clock = TimeGroup::GetClock(); m_Joined && VantoEngine::IsAlive(clock))
    {
        clock->RemoveFromTimeGroup(this, kTimeGroup);
        clock->RemoveFromTimeGroup(critical, NationRelationsCritical::kTimeGroup);
    }
    // Cleared even when the clock is already gone, so a repeated call does nothing.
    m_Joined = false;
}

void NationRelations::BindWorld(WorldRegistry* registry, NationStageTable* stageTable)
{
    // The two bindings are independent: whichever is null falls back to the current session's
    // object in its getter.
    m_Registry = registry;
    m_StageTable = stageTable;
}

WorldRegistry* NationRelations::GetWorldRegistry() const
{
    if (m_Registry != nullptr)
        return m_Registry;
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetWorldRegistry() : nullptr;
}

NationStageTable* NationRelations::GetStageTable() const
{
    if (m_StageTable != nullptr)
        return m_StageTable;
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr ? session->GetStageTable() : nullptr;
}

// Returns the live nations with an index of 0 or more, one per index in ascending order, and
// stores their indices and number for the walk. A registry listing indices 4, 1, 4 and -1 gives 1
// and the first 4, with nationCount 2. Calling it only for its stored results is normal, as
// AddNation and RemoveNation do.
GameList<Nation*> NationRelations::CaptureWalkedNations()
{
    GameList<Nation*> walked;
    if (WorldRegistry* registry = GetWorldRegistry())
    {
        for (Nation* nation : registry->GetNations())
        {
            if (Nation::IsAlive(nation) && nation->GetIndex() >= 0)
                walked.push_back(nation);
        }
    }
    // Stable, so that of two nations claiming one index the registry's first is kept, as lookups find it.
    std::stable_sort(walked.begin(), walked.end(),
                     [](const Nation* a, const Nation* b) { return a->GetIndex() < b->GetIndex(); });
    walked.erase(std::unique(walked.begin(), walked.end(),
                             [](const Nation* a, const Nation* b) { return a->GetIndex() == b->GetIndex(); }),
                 walked.end());
    m_WalkedIndices.clear();
    for (const Nation* nation : walked)
        m_WalkedIndices.push_back(nation->GetIndex());
    nationCount = static_cast<int32_t>(walked.size());
    return walked;
}

// ---- Records and queries ----

RelationPairKey NationRelations::MakePairKey(const Nation& a, const Nation& b)
{
    // The rebel flag is part of each side, so a rebel nation and a main nation that share an index
    // get different keys.
    return MakeRelationPairKey(RelationPairSide(a.GetIndex(), a.IsRebel()),
                               RelationPairSide(b.GetIndex(), b.IsRebel()));
}

NationRelationsPair* NationRelations::FindPairRecord(int32_t a, int32_t b) const
{
    if (a == b)
        return nullptr;
    NationRelationsPair* const* found = pairs.Find(MakePairKey(a, b));
    return found != nullptr ? *found : nullptr;
}

NationRelationsPair* NationRelations::FindPairRecord(const Nation* a, const Nation* b) const
{
    // Compares the nations themselves, not their indices, because a rebel may share an index with
    // a main nation.
    if (!Nation::IsAlive(a) || !Nation::IsAlive(b) || a == b)
        return nullptr;
    NationRelationsPair* const* found = pairs.Find(MakePairKey(*a, *b));
    return found != nullptr ? *found : nullptr;
}

// A nation's relation with itself is 100, while a dead nation and a pair without a record both
// give 0. The caller cannot tell a missing record from a relation that really is 0, and
// IsRelationLow counts such a pair as low when its threshold is above 0.
float NationRelations::GetRelation(const Nation* a, const Nation* b) const
{
    if (!Nation::IsAlive(a) || !Nation::IsAlive(b))
        return 0.0f;
    if (a == b)
        return 100.0f;
    const NationRelationsPair* record = FindPairRecord(a, b);
    return record != nullptr ? record->GetTotal() : 0.0f;
}

float NationRelations::GetRelationByIndex(int32_t a, int32_t b) const
{
    if (a == b)
        return 100.0f;
    const NationRelationsPair* record = FindPairRecord(a, b);
    return record != nullptr ? record->GetTotal() : 0.0f;
}

bool NationRelations::IsRelationHigh(const Nation* a, const Nation* b) const
{
    // Strict here and in IsRelationLow: a relation exactly at a threshold is neither high nor low.
    return Nation::IsAlive(a) && Nation::IsAlive(b) && GetRelation(a, b) > highThreshold;
}

bool NationRelations::IsRelationLow(const Nation* a, const Nation* b) const
{
    return Nation::IsAlive(a) && Nation::IsAlive(b) && GetRelation(a, b) < lowThreshold;
}

scriptrt::String* NationRelations::GetRelationText(const Nation* a, const Nation* b) const
{
    // A nation against itself shows nothing instead of "100.0". Otherwise one decimal is kept, so
    // 42.26 reads "42.3".
    if (a == b)
        return scriptrt::StringNew("");
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(GetRelation(a, b)));
    return scriptrt::StringNew(text);
}

bool NationRelations::AreBlocsInContactCached(const Nation* a, const Nation* b)
{
    // The flags are brought up to date on demand. Whatever changes pairs or loads blocs only marks
    // them stale, and one recomputation here then serves the queries that follow.
    if (blocContactsDirty)
        RecomputeBlocContacts();
    const NationRelationsPair* record = FindPairRecord(a, b);
    return record != nullptr && record->blocsInContact;
}

void NationRelations::AddAccumulated(const Nation* a, const Nation* b, float amount)
{
    // Without a record the amount is dropped; no pair is created for it.
    if (NationRelationsPair* record = FindPairRecord(a, b))
        record->AddToFactor(RelationFactor::Accumulated, amount);
}

void NationRelations::ApplyBlocFactor(const Nation* a, const Nation* b, bool lasting, float amount)
{
    NationRelationsPair* record = FindPairRecord(a, b);
    if (record == nullptr)
        return;
    // The lasting effect is added at each call, while the other is set, so repeating it does not
    // pile up. Two calls with 5 add 10 in the first case and leave 5 in the second. They also go
    // to different factors.
    if (lasting)
        record->AddToFactor(RelationFactor::LastingBlocEffect, amount);
    else
        record->SetFactor(RelationFactor::SameBloc, amount);
}

void NationRelations::AddBlocEffect(const Nation* a, const Nation* b, float amount)
{
    // Adds up over calls until ResetBlocEffect puts the factor back to 0.
    if (NationRelationsPair* record = FindPairRecord(a, b))
        record->AddToFactor(RelationFactor::BlocEffect, amount);
}

void NationRelations::ResetBlocEffect(const Nation* a, const Nation* b)
{
    if (NationRelationsPair* record = FindPairRecord(a, b))
        record->SetFactor(RelationFactor::BlocEffect, 0.0f);
}

// ---- Building and the walk ----

void NationRelations::BuildAllPairs()
{
    // Fills m_WalkedIndices and nationCount, which the ProcessPairs call below depends on.
    const GameList<Nation*> walked = CaptureWalkedNations();
    for (Nation* a : walked)
    {
        for (Nation* b : walked)
            EnsurePair(a, b, false);
    }
    ProcessPairs(true);
    // Comes after the full pass, in the same order as in ApplySaveData, so the scenario's
    // relations are applied on top of computed factors.
    ApplyScenarioRelations();
    // New records have not looked at their contacts yet.
    blocContactsDirty = true;
}

void NationRelations::Clear()
{
    // The critical set holds records of the dictionary: it refills from the new ones.
    if (critical != nullptr)
        critical->criticalPairs.Clear();
    pairs.Clear();
    // Each change to the dictionary in this code is followed by PairsChanged; a new place that
    // adds or removes pairs needs the call as well.
    PairsChanged();
    rowCursor = 0;
    columnCursor = 0;
}

void NationRelations::Rebuild()
{
    // The old records go with everything accumulated in them; the new ones start from a new pair's
    // values.
    Clear();
    BuildAllPairs();
}

void NationRelations::AddNation(Nation* nation)
{
    // The new nation enters the walk only if the registry already holds it, so register it before
    // this call.
    CaptureWalkedNations();
    if (WorldRegistry* registry = GetWorldRegistry())
    {
        for (Nation* other : registry->GetNations())
        {
            if (Nation::IsAlive(other))
                EnsurePair(nation, other, true);
        }
    }
    blocContactsDirty = true;
}

void NationRelations::RemoveNation(const Nation* nation)
{
    if (nation == nullptr)
        return;
    // The keys are collected first because removing from the dictionary while iterating over it
    // would disturb the loop. Matching by the record's pointers needs nothing from the nation
    // itself, so a nation that is no longer alive can be removed too.
    GameList<RelationPairKey> gone;
    for (const auto& [key, record] : pairs)
        if (record->first == nation || record->second == nation)
            gone.push_back(key);
    for (const RelationPairKey key : gone)
    {
        pairs.Remove(key);
        PairsChanged();
        if (critical != nullptr)
            critical->criticalPairs.Remove(key);
    }
    // A nation still alive in the registry stays in the walk, but its lookups find no record and
    // are passed over.
    CaptureWalkedNations();
}

void NationRelations::EnsurePair(Nation* a, Nation* b, bool withFactors)
{
    if (!Nation::IsAlive(a) || !Nation::IsAlive(b) || a == b)
        return;
    const RelationPairKey key = MakePairKey(*a, *b);
    // An existing record is left as it is, accumulated values included, so building again over
    // existing pairs is harmless to them.
    if (pairs.Contains(key))
        return;
    NationRelationsPair* record = NationRelationsPair::New(a, b);
    pairs.Set(key, record);
    PairsChanged();
    if (withFactors)
        ComputeDefinitionFactors(a, b, *record);
}

// Visits the upper triangle of the walked nations: row is one nation's place, row + k the other's,
// and k = 0 is the nation itself. A full pass takes all rows; a tick starts at rowCursor and takes
// batchSize divided by the nation count, rounded up and held within 0 and the count. A batch of
// 100 over 30 nations gives 4 rows, and over 5 nations 5 instead of 20.
void NationRelations::ProcessPairs(bool full)
{
    const int32_t count = nationCount;
    if (count <= 0)
        return;
    // Clamped to the count before the conversion: a batch near the int range over one nation rounds to
    // 2^31 in float, which no int holds.
    const auto rowsPerTick = static_cast<int32_t>(
        std::clamp(std::ceil(static_cast<double>(static_cast<float>(batchSize) / static_cast<float>(count))), 0.0,
                   static_cast<double>(count)));
    int32_t firstRow = 0;
    int32_t endRow = count;
    if (!full)
    {
        // A column cursor this large at the start comes from outside the loop, such as a count
        // that has shrunk or a loaded save; the row it belonged to is taken as finished.
        if (columnCursor >= count)
        {
            ++rowCursor;
            columnCursor = 0;
        }
        // Past the last row the walk begins again at the first.
        if (rowCursor >= count)
            rowCursor = 0;
        firstRow = rowCursor;
        // The sum is made in 64 bits so that a large cursor cannot overflow. From row 28 with 4
        // rows and 30 nations the tick ends at 30 and does not wrap within itself.
        endRow = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(rowCursor) + rowsPerTick, count));
    }
    for (int32_t row = firstRow; row < endRow; ++row)
    {
        for (int32_t k = 0; row + k < count; ++k)
        {
            if (k > 0)
            {
                NationRelationsPair* record = FindPairRecord(m_WalkedIndices[static_cast<size_t>(row)],
                                                             m_WalkedIndices[static_cast<size_t>(row + k)]);
                if (record != nullptr && record->HasBothNations())
                    UpdatePair(*record, record->first, record->second, full);
            }
            // Counts visited columns, the diagonal included, and is not a position in the row.
            // With 4 nations and one row per tick, row 0 brings it to 4 and the row cursor moves
            // on; row 1 has 3 columns, so it is visited in two ticks before the count is reached.
            ++columnCursor;
        }
        if (columnCursor >= count)
        {
            columnCursor = 0;
            ++rowCursor;
        }
        // Only a batch size of 0 or below stops a walk here.
        if (columnCursor >= std::min(std::min(batchSize, count) + columnCursor, count))
            break;
        // Each row of a full pass counts from 0, so only the first row is long enough to advance
        // rowCursor. A full pass after Clear therefore leaves the cursors at row 1, column 0,
        // which ApplySaveData has to overwrite.
        if (full)
            columnCursor = 0;
    }
}

// The slow factors are recomputed only on a full update. The critical state comes last because it
// reads the record's total, which the computations above change.
void NationRelations::UpdatePair(NationRelationsPair& record, Nation* first, Nation* second, bool full)
{
    if (full)
    {
        ComputeDefinitionFactors(first, second, record);
        ComputeStageContrast(first, second, record);
        ComputeHighLevel(first, second, record);
        ComputeRivalBlocLeaders(first, second, record);
        ComputeBlocLeadership(first, second, record);
        ComputeAttitude(first, second, record);
        ComputeOrigin(first, second, record);
    }
    ComputeModuleBonus(first, second, record);
    UpdateCriticalState(record, first, second);
}

void NationRelations::UpdateCriticalState(NationRelationsPair& record, Nation* first, Nation* second) const
{
    // Relations never fall below 0: with a negative threshold no pair enters, and an empty set has
    // nothing to leave, so the walk pays nothing for the watcher it does not use.
    if (critical == nullptr || (criticalThreshold < 0.0f && critical->criticalPairs.Count() == 0))
        return;
    if (first == second || !Nation::IsAlive(first) || !Nation::IsAlive(second) || first->IsPlayer() ||
        second->IsPlayer() || !record.HasBothNations())
        return;
    const RelationPairKey key = MakePairKey(*first, *second);
    const bool wasCritical = critical->criticalPairs.Contains(key);
    // The threshold itself counts as critical: at a threshold of 10 a total of 10 enters and 10.1
    // leaves. The conditions of the two nations are evaluated only when the total is low enough.
    const bool isCritical =
        record.GetTotal() <= criticalThreshold && PassesCriticalConditions(first) && PassesCriticalConditions(second);
    if (first->IsRemoved() || second->IsRemoved())
    {
        if (wasCritical)
            critical->criticalPairs.Remove(key);
        return;
    }
    // The set is touched only when the state changes, so a pair that stays critical keeps its
    // place.
    if (!wasCritical && isCritical)
        critical->criticalPairs.Set(key, &record);
    else if (wasCritical && !isCritical)
        critical->criticalPairs.Remove(key);
}

// Joins the conditions strictly from left to right, each by its own operator to the result so far,
// without giving AND precedence. A false, then OR true, then AND false gives false, then true,
// then false. An empty or missing list passes a live nation.
bool NationRelations::PassesCriticalConditions(Nation* nation) const
{
    if (!Nation::IsAlive(nation) || nation->IsRemoved())
        return false;
    bool result = true;
    bool seen = false;
    for (int32_t i = 0; criticalConditions != nullptr && i < criticalConditions->Count(); ++i)
    {
        ModuleCondition* condition = (*criticalConditions)[i];
        if (condition == nullptr)
            continue;
        const bool value = condition->Evaluate(nation);
        // Without the seen test a leading OR condition would join the initial true and always
        // pass; with it the first condition's value stands alone whichever operator it has.
        result = condition->JoinsWithOr() ? value || (seen && result) : value && result;
        seen = true;
    }
    return result;
}

// Runs one computation over the nation's pairs. The nations are passed in the record's order, so
// the given nation may be either the first or the second argument.
void NationRelations::ForEachPairOf(Nation* nation, Computation computation)
{
    if (!Nation::IsAlive(nation))
        return;
    for (const int32_t other : m_WalkedIndices)
    {
        if (other == nation->GetIndex())
            continue;
        NationRelationsPair* record = FindPairRecord(other, nation->GetIndex());
        if (record != nullptr && record->HasBothNations())
            (this->*computation)(record->first, record->second, *record);
    }
}

void NationRelations::RefreshNation(Nation* nation)
{
    if (!Nation::IsAlive(nation))
        return;
    // By the walked nations' own indices: a nation's index is not its place among them.
    for (const int32_t other : m_WalkedIndices)
    {
        if (other == nation->GetIndex())
            continue;
        NationRelationsPair* record = FindPairRecord(other, nation->GetIndex());
        // The full form brings all computed factors of the nation's pairs up to date at once,
        // without waiting for a full pass and without moving the cursors.
        if (record != nullptr && record->HasBothNations())
            UpdatePair(*record, record->first, record->second, true);
    }
}

// ---- Saved form ----

void NationRelations::CaptureSaveData()
{
    // A save reads the game and changes none of it: the contact flags go as they stand, a cache whose
    // reader brings it up to date first while it is marked stale.
    if (saveData == nullptr)
        saveData = NationRelationsData::New();
    // Only the pairs a load takes a value from that is not a new pair's: most pairs of a large world
    // never change theirs, and every pair in full grew the file with the square of the nation count.
    saveData->records.clear();
    saveData->fullRecords = false;
    // Maps each saved pair to its place in the list. If B has changed values and C has default
    // ones but is critical, the list is B, C and the critical positions hold 1.
    OrderedMap<RelationPairKey, int32_t> positions;
    for (const auto& [key, record] : pairs)
    {
        const bool isCritical = critical != nullptr && critical->criticalPairs.Contains(key);
        // A critical pair is written even with default values, because the critical set is saved
        // as positions in this list.
        if (record->HasDefaultPersistentValues() && !isCritical)
            continue;
        positions.Set(key, static_cast<int32_t>(saveData->records.size()));
        // These are the live records, not copies, so the data has to be written before the game
        // changes them; WriteSaveData does so directly.
        saveData->records.push_back(record);
    }
    saveData->pactCooldownEndDay = pactCooldownEndDay;
    saveData->rowCursor = rowCursor;
    saveData->columnCursor = columnCursor;
    saveData->criticalPositions.clear();
    // The positions follow the critical set's own order, so a load fills the set in that order
    // again.
    if (critical != nullptr)
        for (const auto& [key, record] : critical->criticalPairs)
            if (const int32_t* at = positions.Find(key))
                saveData->criticalPositions.push_back(*at);
}

void NationRelations::WriteSaveData(BinaryWriter& writer)
{
    CaptureSaveData();
    saveData->Write(writer);
}

bool NationRelations::ReadSaveData(BinaryReader& reader)
{
    // Read into a new object, so a failed read leaves both the current save data and the live
    // pairs as they were.
    NationRelationsData* read = NationRelationsData::New();
    read->Read(reader, GetWorldRegistry());
    if (reader.Failed())
        return false;
    saveData = read;
    ApplySaveData();
    return true;
}

void NationRelations::ApplySaveData()
{
    // A pair the save leaves out had a new pair's values.
    for (const auto& [key, record] : pairs)
        record->ResetPersistentValues();
    // Pairs are matched, not created: a saved pair without a live counterpart is ignored.
    for (const NationRelationsPair* saved : saveData->records)
    {
        // By the saved key: a rebel nation's pair never takes a main pair's values of the same indices.
        if (NationRelationsPair* const* live = pairs.Find(saved->GetKey()); live != nullptr)
            (*live)->CopyPersistentFrom(*saved);
    }
    pactCooldownEndDay = saveData->pactCooldownEndDay;
    // Recomputes the factors that the saved values do not cover, now that the persistent ones are
    // in place. It also refills the critical set and moves the cursors, which the steps below
    // replace.
    ProcessPairs(true);
    ApplyScenarioRelations();
    // The contact flags are a cache the save does not carry: marked stale, their reader brings them up to
    // date over the loaded blocs.
    blocContactsDirty = true;
    // The walk and the critical set go on from where the saved game left them, not from where the full
    // pass of the load leaves them: the game that carried on refreshes the same pairs next.
    rowCursor = saveData->rowCursor;
    columnCursor = saveData->columnCursor;
    if (critical != nullptr)
    {
        critical->criticalPairs.Clear();
        for (const int32_t at : saveData->criticalPositions)
        {
            // Read has already checked that each position lies within the list.
            const NationRelationsPair* saved = saveData->records[static_cast<size_t>(at)];
            if (NationRelationsPair* const* live = pairs.Find(saved->GetKey()); live != nullptr)
                critical->criticalPairs.Set(saved->GetKey(), *live);
        }
    }
}

// Writes the whole dictionary with each pair's indices and rebel flags, unlike the save above,
// which leaves out unchanged pairs. Cursors, pact cooldown and critical set are not part of this
// form.
void NationRelations::WritePairs(BinaryWriter& writer) const
{
    writer.WriteInt32(pairs.Count());
    for (const auto& [key, record] : pairs)
    {
        writer.WriteInt32(record->firstIndex);
        writer.WriteInt32(record->secondIndex);
        writer.WriteInt32(record->rebelFlags);
        record->WriteValues(writer);
    }
}

// Adds to the pairs already present, so reading over a filled dictionary stops at the first key
// they share. Records added before a failure stay in place when false is returned.
bool NationRelations::ReadPairs(BinaryReader& reader)
{
    const int32_t count = reader.ReadInt32();
    if (reader.Failed() || count < 0)
        return false;
    WorldRegistry* registry = GetWorldRegistry();
    for (int32_t i = 0; i < count; ++i)
    {
        NationRelationsPair* record = NationRelationsPair::NewEmpty();
        record->firstIndex = reader.ReadInt32();
        record->secondIndex = reader.ReadInt32();
        record->rebelFlags = reader.ReadInt32();
        // The rebel flag decides which nation an index means, since a rebel and a main nation may
        // share it.
        record->first = NationRelationsPair::ResolveNation(
            registry, record->firstIndex, (record->rebelFlags & NationRelationsPair::kFirstIsRebel) != 0);
        record->second = NationRelationsPair::ResolveNation(
            registry, record->secondIndex, (record->rebelFlags & NationRelationsPair::kSecondIsRebel) != 0);
        record->ReadValues(reader);
        // A cut record or a key already present (the dictionary's error) ends the read.
        if (reader.Failed() || !pairs.TryAdd(record->GetKey(), record))
            return false;
        PairsChanged();
    }
    return true;
}

void NationRelations::AddToStateHash(StateHash& hash) const
{
    hash.AddInt(nationCount);
    hash.AddInt(rowCursor);
    hash.AddInt(columnCursor);
    // Not saved: a load marks the saved contact flags stale, whatever they were.
    if (hash.IncludesUnsavedState())
        hash.AddBool(blocContactsDirty);
    if (critical != nullptr)
    {
        hash.AddInt(critical->criticalPairs.Count());
        // Hashed in the set's own order, so two games with the same critical pairs in another
        // order can differ, which is why the save keeps that order.
        for (const auto& [key, record] : critical->criticalPairs)
            hash.AddInt(static_cast<int64_t>(key));
    }
    hash.AddInt(pactCooldownEndDay);
    GameList<std::pair<RelationPairKey, const NationRelationsPair*>> ordered;
    ordered.reserve(static_cast<size_t>(pairs.Count()));
    for (const auto& [key, record] : pairs)
        ordered.emplace_back(key, record);
    // Sorting by key makes the hash independent of the order in which the pairs were added.
    std::sort(ordered.begin(), ordered.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    hash.AddInt(static_cast<int64_t>(ordered.size()));
    for (const auto& [key, record] : ordered)
    {
        hash.AddInt(static_cast<int64_t>(key));
        record->AddToStateHash(hash);
    }
}

// No fields are registered: the data goes through its own Write and Read.
SCRIPTRT_CLASS(NationRelationsData, "Game.dll", "Game", "NationRelationsData", scriptrt::ManagedObject) {}

// Names the designer's settings for the script runtime. Running state such as the pairs, the
// cursors and the pact cooldown is absent here and travels through the save data.
SCRIPTRT_CLASS(NationRelations, "Game.dll", "Game", "NationRelations", VantoEngine::NovaBehaviour)
{
    c.AddField("labelEmptyProvinces", &NationRelations::labelEmptyProvinces);
    c.AddField("sharedTraitAmount", &NationRelations::sharedTraitAmount);
    c.AddField("sharedCivilisationAmount", &NationRelations::sharedCivilisationAmount);
    c.AddField("claimAmount", &NationRelations::claimAmount);
    c.AddField("provinceTotalAStart", &NationRelations::provinceTotalAStart);
    c.AddField("provinceTotalBStart", &NationRelations::provinceTotalBStart);
    c.AddField("sameBlocLeaderAmount", &NationRelations::sameBlocLeaderAmount);
    c.AddField("sameBlocMemberAmount", &NationRelations::sameBlocMemberAmount);
    c.AddField("warEnemiesAmount", &NationRelations::warEnemiesAmount);
    c.AddField("warAlliesAmount", &NationRelations::warAlliesAmount);
    c.AddField("lowThreshold", &NationRelations::lowThreshold);
    c.AddField("highThreshold", &NationRelations::highThreshold);
    c.AddField("levelThreshold", &NationRelations::levelThreshold);
    c.AddField("highLevelAmount", &NationRelations::highLevelAmount);
    c.AddField("rivalBlocLeadersAmount", &NationRelations::rivalBlocLeadersAmount);
    c.AddField("blocLeadershipAmount", &NationRelations::blocLeadershipAmount);
    c.AddField("parentNationAmount", &NationRelations::parentNationAmount);
    c.AddField("secededAmount", &NationRelations::secededAmount);
    c.AddField("releaseWarmongerChange", &NationRelations::releaseWarmongerChange);
    c.AddField("releaseCostPerProvince", &NationRelations::releaseCostPerProvince);
    c.AddField("batchSize", &NationRelations::batchSize);
    c.AddField("attitudeDeadZone", &NationRelations::attitudeDeadZone);
    c.AddField("pactEconomyCurve", &NationRelations::pactEconomyCurve);
    c.AddField("pactRelationCurve", &NationRelations::pactRelationCurve);
    c.AddField("pactWarmongerCurve", &NationRelations::pactWarmongerCurve);
    c.AddField("pactWarmongerScale", &NationRelations::pactWarmongerScale);
    c.AddField("criticalThreshold", &NationRelations::criticalThreshold);
    c.AddField("criticalChanceCurve", &NationRelations::criticalChanceCurve);
    c.AddField("criticalCooldownDays", &NationRelations::criticalCooldownDays);
    c.AddField("listCriticalPairs", &NationRelations::listCriticalPairs);
    c.AddField("criticalConditions", &NationRelations::criticalConditions);
    c.AddField("criticalEventEntry", &NationRelations::criticalEventEntry);
    c.AddField("criticalEvent", &NationRelations::criticalEvent);
    // The three engine messages are registered by name for the runtime to call.
    c.AddMethod<&NationRelations::Awake>("Awake");
    c.AddMethod<&NationRelations::Start>("Start");
    c.AddMethod<&NationRelations::OnDestroy>("OnDestroy");
}
} // namespace Game

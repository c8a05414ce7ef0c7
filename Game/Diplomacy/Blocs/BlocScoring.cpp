/*
 * Scores how strongly each living nation with a leadership of its own is drawn to the listed bloc
 * leaderships, and totals the leaderships. A recompute reads owners, relations, distances and
 * members once into a ScoringPass (BeginRows, then BeginColumns), rescores the nations against it,
 * then pays or refreshes the leaderships and tells the listeners. Tick runs the paying recompute
 * when the month changes; RescoreNation and ScoreCandidate also serve a single nation or a single
 * pair without the full tables. ScoreInto holds the arithmetic for all of them, so a change of
 * formula belongs there.
 */
#include "Game/Diplomacy/Blocs/BlocScoring.h"

#include <algorithm>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocScoreBreakdown.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Relations/NationRelationsPair.h"
#include "Game/Diplomacy/Relations/RelationPairKey.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Base/CurveValue.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/BlocCandidate.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/ModuleSession.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Set by Awake and cleared by OnDestroy; read it through GetInstance, which also turns a destroyed
// object into null.
BlocScoring* s_BlocScoring = nullptr;

const GameList<Nation*>* ScoringNations()
{
    const WorldRegistry* registry = GetSessionWorldRegistry();
    return registry != nullptr ? &registry->GetNations() : nullptr;
}

float ScoringRelation(const Nation* a, const Nation* b)
{
    const NationRelations* relations = GetSessionRelations();
    return relations != nullptr ? relations->GetRelation(a, b) : 0.0f;
}

// The world's scale, by which a distance is measured on the bloc panels (1 without a registry).
float ScoringWorldScale()
{
    const WorldRegistry* registry = GetSessionWorldRegistry();
    const float scale = registry != nullptr ? registry->GetProgressFactor() : 1.0f;
    // ScoreInto divides by this value, so a scale of 0 or below is replaced by 1.
    return scale > 0.0f ? scale : 1.0f;
}

bool SameCivilisation(const Civilisation* ownerCivilisation, const Civilisation* nationCivilisation)
{
    // Two nations without a civilisation do not match: the null check keeps two nulls from earning
    // the points.
    return ownerCivilisation != nullptr && ownerCivilisation == nationCivilisation;
}

void ScoringWarnMissingLeader(scriptrt::String* name)
{
    VantoEngine::ObjectArray* args = scriptrt::NewArray<scriptrt::ManagedObject*>(1);
    (*args)[0] = name != nullptr ? name : scriptrt::StringNew("");
    VantoEngine::Debug::LogWarningFormat(
        scriptrt::StringNew("Bloc scoring: initial leader \"{0}\" names no nation; it is skipped"), args);
}
} // namespace

BlocScoring* BlocScoring::GetInstance()
{
    return VantoEngine::IsAlive(s_BlocScoring) ? s_BlocScoring : nullptr;
}

bool BlocScoring::LeadershipScreensAct()
{
    const BlocScoring* scoring = GetInstance();
    return scoring != nullptr && scoring->leadershipEnabled;
}

void BlocScoring::Awake()
{
    s_BlocScoring = this;
    // The maxima and sums are worked out once, here, from the fields as they stand; a field
    // changed later does not reach them until Awake runs again. The distance curve is read at 0
    // and the relation curve at 100, the points taken as their best.
    componentMaxima[0] = CurveValueOrZero(distanceCurve, 0.0f);
    componentMaxima[1] = sameCivilisationPoints;
    componentMaxima[2] = CurveValueOrZero(relationCurve, 100.0f);
    componentMaxima[3] = sameBlocPoints;
    componentMaxima[4] = selfPoints;
    componentMaximaSum = 0.0f;
    for (const float maximum : componentMaxima)
        componentMaximaSum += maximum;
    displayWeightSum = relationDisplayWeight + distanceDisplayWeight + civilisationDisplayWeight + blocDisplayWeight;
}

void BlocScoring::OnDestroy()
{
    // Another scoring object may have woken since and taken the pointer; only the current holder
    // clears it.
    if (s_BlocScoring == this)
        s_BlocScoring = nullptr;
    if (clock != nullptr)
        DetachFromClock();
}

void BlocScoring::AttachToClock(GameClock* gameClock)
{
    clock = gameClock;
    if (clock != nullptr)
        clock->AddToTimeGroup(this, kTimeGroup);
    totalEconomy = 0;
}

void BlocScoring::DetachFromClock()
{
    // The scene may have destroyed the clock first.
    if (VantoEngine::IsAlive(clock))
        clock->RemoveFromTimeGroup(this, kTimeGroup);
    // The list goes with the clock: after a detach no leadership is listed until it is added
    // again. The clock pointer itself is kept, which is why IsNewMonth tests that it is alive.
    leaderships.clear();
}

bool BlocScoring::IsNewMonth() const
{
    return VantoEngine::IsAlive(clock) && clock->HasMonthChanged();
}

void BlocScoring::Tick()
{
    if (IsNewMonth())
        Recompute();
}

void BlocScoring::Start(bool resuming)
{
    // A second call is ignored, as it would found the initial leaders and could pay the
    // leaderships again.
    if (started)
        return;
    started = true;
    StartLeaderships(resuming);
    // A loaded game's relations ended their load in a full pass and went back to the walk of the saved
    // game: a second pass here would move the walk and recompute today what the saved game computes later.
    if (NationRelations* relations = GetSessionRelations(); relations != nullptr && !resuming)
        relations->ProcessPairs(true);
}

void BlocScoring::StartLeaderships(bool resuming)
{
    const WorldRegistry* registry = GetSessionWorldRegistry();
    // The leaderships already active (a scenario's bloc leaders, a loaded game's) are listed first, in
    // nation order.
    if (const GameList<Nation*>* nations = ScoringNations())
        for (Nation* nation : *nations)
            if (BlocLeadership* leadership = Nation::IsAlive(nation) ? BlocLeadership::OfNation(nation) : nullptr)
                Register(leadership);
    for (int32_t i = 0; initialLeaders != nullptr && i < initialLeaders->Count(); ++i)
    {
        scriptrt::String* name = (*initialLeaders)[i];
        Nation* nation = registry != nullptr ? registry->FindNationByName(name) : nullptr;
        if (!Nation::IsAlive(nation))
        {
            ScoringWarnMissingLeader(name);
            continue;
        }
        BlocLeadership* leadership = BlocLeadership::OfNation(nation);
        // On resume an initial leader whose leadership is not active is passed over, so a loaded
        // game does not found it again.
        if (leadership == nullptr || (resuming && !leadership->IsActive()))
            continue;
        leadership->Found(true, false);
    }
    // A loaded game's leaderships were paid when it was saved: resuming pays nobody again.
    if (resuming)
        RecomputeTotals();
    else
        Recompute();
}

// Lists an active leadership once; a null, inactive or already listed one changes nothing, so a
// repeated call has no effect.
void BlocScoring::AddLeadership(BlocLeadership* leadership)
{
    if (leadership == nullptr || !leadership->IsActive() ||
        std::find(leaderships.begin(), leaderships.end(), leadership) != leaderships.end())
        return;
    leaderships.push_back(leadership);
    // The first leadership in a game without configured initial leaders starts the system with a
    // full paying recompute. That recompute tells the listeners itself, hence the early return.
    if (leaderships.size() == 1 && (initialLeaders == nullptr || initialLeaders->Count() == 0))
    {
        Recompute();
        return;
    }
    const Nation* owner = leadership->GetNation();
    // For a player's leadership the nations are rescored and the listed leaderships refreshed,
    // with nobody paid; for any other owner only the new leadership's total is added.
    if (owner != nullptr && owner->IsPlayer())
        RecomputeTotals();
    else
        leadership->AddTotalToStateModule(true);
    NotifyListeners();
}

// Same tests as AddLeadership, but with no recompute and no notice: StartLeaderships lists the
// active leaderships this way and runs one recompute at the end.
void BlocScoring::Register(BlocLeadership* leadership)
{
    if (leadership != nullptr && leadership->IsActive() &&
        std::find(leaderships.begin(), leaderships.end(), leadership) == leaderships.end())
        leaderships.push_back(leadership);
}

// Only a leadership that has already ended can be taken off; the call does nothing for one still
// active, so the caller ends it first.
void BlocScoring::RemoveLeadership(BlocLeadership* leadership, bool notify)
{
    if (leadership == nullptr || leadership->IsActive())
        return;
    const auto found = std::find(leaderships.begin(), leaderships.end(), leadership);
    if (found == leaderships.end())
        return;
    leaderships.erase(found);
    if (notify)
        NotifyListeners();
}

void BlocScoring::Unregister(BlocLeadership* leadership, bool refreshAll)
{
    RemoveLeadership(leadership, false);
    if (refreshAll)
        RecomputeTotals();
}

void BlocScoring::Recompute()
{
    Recompute(true);
}

void BlocScoring::RecomputeTotals()
{
    Recompute(false);
}

// Rescores the living nations first, so the attractions are up to date before any leadership is
// paid or refreshed. With payOut false nobody is paid, and firstRecompute stays set for the first
// paying run.
void BlocScoring::Recompute(bool payOut)
{
    totalEconomy = SumEconomies();
    std::erase(leaderships, nullptr);
    // A listener told on the way may end any leadership: the walk goes over the list as it was, one no
    // longer listed is not paid, and the sum is of the leaderships listed at the end (each counted once,
    // also when an ended leadership's own recompute ran inside this one).
    const GameList<BlocLeadership*> listed = leaderships;
    // The index counts down inside the condition because size_t cannot go below 0: with 3 entries
    // it visits 2, 1, 0, and with none the loop does not run.
    for (size_t i = listed.size(); i-- > 0;)
    {
        BlocLeadership* leadership = listed[i];
        if (std::find(leaderships.begin(), leaderships.end(), leadership) == leaderships.end())
            continue;
        if (payOut)
            leadership->AddTotalToStateModule(!firstRecompute);
        else
            leadership->Refresh(false);
    }
    totalLeadershipScore = 0;
    for (BlocLeadership* leadership : leaderships)
        totalLeadershipScore = AddSaturated(totalLeadershipScore, leadership->GetTotal());
    if (payOut)
        firstRecompute = false;
    NotifyListeners();
}

bool BlocScoring::RequiresItem(const scriptrt::String* key) const
{
    for (int32_t i = 0; requirementKeys != nullptr && i < requirementKeys->Count(); ++i)
        if (scriptrt::StringEquals((*requirementKeys)[i], key))
            return true;
    return false;
}

// Does two jobs in one walk of the nations: adds up their economies and rescores each living one.
// Without a nation list it answers 0 and scores nobody. A nation without a state set adds nothing
// to the sum but is still scored.
int32_t BlocScoring::SumEconomies()
{
    const GameList<Nation*>* nations = ScoringNations();
    if (nations == nullptr)
        return 0;
    // The member pass is reused so that its buffers, and the owners' distances read into them,
    // last from one recompute to the next.
    ScoringPass& pass = m_Pass;
    // BeginColumns reads the rows and their owners, so BeginRows comes first.
    BeginRows(pass);
    BeginColumns(*nations, pass);
    int32_t sum = 0;
    for (size_t i = nations->size(); i-- > 0;)
    {
        Nation* nation = (*nations)[i];
        if (!Nation::IsAlive(nation))
            continue;
        if (const NationStateSet* set = nation->GetStateSet())
            sum = AddSaturated(sum, Nation::GetEconomicValue(set->GetEconomyModule()));
        RescoreNation(nation, pass);
    }
    return sum;
}

namespace
{
// GetRelation of two present nations from their pair's record: the pair's total (the bonuses read once
// per pass), 0 without a record.
float PassRelation(const NationRelationsPair* record, const Nation* owner, float ownerBonus, const Nation* nation,
                   float nationBonus)
{
    // The bonuses go in the order of the record's own first and second nation, which may be either
    // way round to owner and nation. A record that fits neither arrangement answers its plain
    // total.
    if (record->GetFirstNation() == owner && record->GetSecondNation() == nation)
        return record->GetTotalWithBonuses(ownerBonus, nationBonus);
    if (record->GetFirstNation() == nation && record->GetSecondNation() == owner)
        return record->GetTotalWithBonuses(nationBonus, ownerBonus);
    return record->GetTotal();
}
} // namespace

// A copy of the current values. Each rescored nation keeps it beside its records, so a breakdown
// made later uses the numbers it was scored with even if a field has changed since.
BlocScoreSettings BlocScoring::CurrentSettings() const
{
    BlocScoreSettings settings;
    settings.sameCivilisationPoints = sameCivilisationPoints;
    settings.sameBlocPoints = sameBlocPoints;
    settings.ownLeadershipPoints = ownLeadershipPoints;
    settings.selfPoints = selfPoints;
    settings.scoreMultiplier = scoreMultiplier;
    settings.civilisationDisplayWeight = civilisationDisplayWeight;
    settings.blocDisplayWeight = blocDisplayWeight;
    settings.displayWeightSum = displayWeightSum;
    std::copy(std::begin(componentMaxima), std::end(componentMaxima), std::begin(settings.componentMaxima));
    settings.componentMaximaSum = componentMaximaSum;
    return settings;
}

// Reads once what is the same for every nation: scale, relations, settings and the facts of each
// leadership. A null leadership keeps its row with default facts, so row numbers stay those of the
// list.
void BlocScoring::BeginRows(ScoringPass& pass) const
{
    pass.worldScale = ScoringWorldScale();
    pass.relations = GetSessionRelations();
    pass.settings = CurrentSettings();
    pass.rows = leaderships;
    const size_t rows = leaderships.size();
    pass.rowFacts.assign(rows, PassRow{});
    for (size_t k = 0; k < rows; ++k)
    {
        const BlocLeadership* leadership = leaderships[k];
        if (leadership == nullptr)
            continue;
        PassRow& row = pass.rowFacts[k];
        row.active = leadership->IsActive();
        row.bonus = leadership->GetAttractionBonus();
        Nation* owner = leadership->GetNation();
        if (!Nation::IsAlive(owner))
            continue;
        row.owner = owner;
        row.civilisation = owner->GetPrimaryCivilisation();
        const Bloc* bloc = owner->GetBloc();
        row.ownerLeadsBloc = bloc != nullptr && bloc->GetLeader() == owner;
    }
    // All null at the start; each RescoreNation fills in its nation's own entries and clears them
    // again, so nothing passes from one nation to the next.
    pass.rowCandidates.assign(rows, nullptr);
    pass.attractionLeaders.resize(rows);
    pass.attractionValues.resize(rows);
    // Bloc membership can change between passes, so the flags are valid for one pass only.
    pass.blocRows.Clear();
    pass.blocRowFlags.clear();
}

void BlocScoring::BeginColumns(const GameList<Nation*>& nations, ScoringPass& pass) const
{
    int32_t largest = -1;
    for (const Nation* nation : nations)
        if (nation != nullptr)
            largest = std::max(largest, nation->GetIndex());
    // Two sides per index, one for each rebel flag: a largest index of 4 gives 10 sides. With no
    // indexed nation largest stays -1 and there are none.
    const size_t sides = 2 * static_cast<size_t>(largest + 1);
    const size_t rows = pass.rows.size();
    // The nation at each pair side (index and rebel flag, as the pair keys hold them) with its relation
    // bonus; a side two nations claim has no column, and their scores take the slow road.
    pass.sideNations.assign(sides, nullptr);
    pass.sideBonuses.assign(sides, 0.0f);
    std::vector<bool> sideClaimed(sides, false);
    for (const Nation* nation : nations)
    {
        if (nation == nullptr || nation->GetIndex() < 0)
            continue;
        const size_t side = RelationPairSide(nation->GetIndex(), nation->IsRebel());
        // The claim is remembered apart from the pointer: a second nation empties the side, and a
        // third must find it claimed rather than free.
        pass.sideNations[side] = sideClaimed[side] ? nullptr : nation;
        sideClaimed[side] = true;
        pass.sideBonuses[side] = NationRelationsPair::GetRelationBonusOf(nation);
    }
    pass.sideColumns.assign(sides, -1);
    int32_t columns = 0;
    // Columns are numbered without gaps over the sides in use: with sides 0, 1 and 4 taken they
    // get columns 0, 1 and 2, and the rest stay -1.
    for (size_t side = 0; side < sides; ++side)
        if (pass.sideNations[side] != nullptr)
            pass.sideColumns[side] = columns++;
    pass.columns = static_cast<size_t>(columns);
    const size_t columnCount = pass.columns;
    // An owner outside the nation list may have an index beyond the table; its row is left
    // unmarked and its relations are asked for one by one.
    for (size_t k = 0; k < rows; ++k)
        if (const Nation* owner = pass.rowFacts[k].owner;
            owner != nullptr && RelationPairSide(owner->GetIndex(), owner->IsRebel()) < sides)
            pass.rowFacts[k].pairRow = true;
    // The owners' distances change with their capitals only: those of the last pass are kept while they
    // hold (a month's recompute then reads none of the owners' maps).
    bool distancesHold = pass.pairs.size() == columnCount * rows && pass.distanceOwners.size() == rows &&
                         pass.distanceColumns == pass.sideColumns;
    // Equal sizes are not enough: each row must have the same owner at the same distances version,
    // or the stored numbers belong to something else. The first mismatch ends the loop.
    for (size_t k = 0; k < rows && distancesHold; ++k)
    {
        const Nation* owner = pass.rowFacts[k].owner;
        distancesHold = pass.distanceOwners[k] == owner &&
                        (owner == nullptr || pass.distanceVersions[k] == owner->GetDistancesVersion());
    }
    if (!distancesHold)
    {
        // Clears relations along with distances, which is why ReadPassRelations is told below
        // whether the table is already zeroed.
        pass.pairs.assign(columnCount * rows, PassPair{});
        pass.distanceOwners.assign(rows, nullptr);
        pass.distanceVersions.assign(rows, 0);
        pass.distanceColumns = pass.sideColumns;
        // Each owner's distances, read from its map once: the map's own walk is cheap, a lookup per nation
        // scored is not. A distance is by nation index, so both sides of an index take it; a nation the
        // map lacks reads 0, as GetDistanceTo answers.
        for (size_t k = 0; k < rows; ++k)
        {
            const Nation* owner = pass.rowFacts[k].owner;
            if (owner == nullptr)
                continue;
            pass.distanceOwners[k] = owner;
            pass.distanceVersions[k] = owner->GetDistancesVersion();
            // A negative index or a side without a column is passed over. The cell is row times
            // column count plus column: with 3 columns, row 2 and column 1 is cell 7.
            for (const auto& [index, distance] : owner->GetDistances())
                for (const bool rebel : {false, true})
                    if (const size_t side = index >= 0 ? RelationPairSide(index, rebel) : sides; side < sides)
                        if (const int32_t column = pass.sideColumns[side]; column >= 0)
                            pass.pairs[k * columnCount + static_cast<size_t>(column)].distance = distance;
        }
    }
    ReadPassRelations(pass, !distancesHold);
    // Each row's member records by the member's column, so that a nation's scoring finds its records
    // without a search of every leadership's members (the first record of a nation, as FindCandidate
    // answers).
    pass.firstMember.assign(static_cast<size_t>(columns), -1);
    pass.members.clear();
    // Rows are walked from the last to the first and each record is put at the head of its
    // nation's chain. If the only member is a nation listed in rows 0 and 2, it gets members[0]
    // for row 2 with next -1, then members[1] for row 0 with next 0, and its firstMember is 1.
    for (size_t k = rows; k-- > 0;)
    {
        const BlocLeadership* leadership = pass.rows[k];
        if (leadership == nullptr)
            continue;
        for (BlocCandidate* record : leadership->GetMembers())
        {
            const Nation* member = record != nullptr ? record->GetNation() : nullptr;
            if (member == nullptr || member->GetIndex() < 0)
                continue;
            const size_t side = RelationPairSide(member->GetIndex(), member->IsRebel());
            if (side >= sides || pass.sideNations[side] != member)
                continue;
            int32_t& first = pass.firstMember[static_cast<size_t>(pass.sideColumns[side])];
            // A nation listed twice by one leadership keeps its first record: a later one for the
            // same row is dropped.
            bool known = false;
            for (int32_t at = first; at >= 0 && !known; at = pass.members[static_cast<size_t>(at)].next)
                known = pass.members[static_cast<size_t>(at)].row == k;
            if (known)
                continue;
            pass.members.push_back({record, static_cast<uint32_t>(k), first});
            first = static_cast<int32_t>(pass.members.size() - 1);
        }
    }
}

// Fills in the relations of the pair table. The search for matching records is kept from the last
// pass when nothing it depends on has changed; the values themselves are read anew in each pass,
// since totals and bonuses are not part of that test.
void BlocScoring::ReadPassRelations(ScoringPass& pass, bool zeroed) const
{
    const size_t rows = pass.rows.size();
    const size_t columns = pass.columns;
    const size_t sides = pass.sideNations.size();
    std::vector<int64_t> ownerSides(rows, -1);
    std::vector<int32_t> firstRowOfSide(sides, -1);
    std::vector<int32_t> nextRowOfSide(rows, -1);
    std::vector<float> ownerBonuses(rows, 0.0f);
    // Rows with the same owner side are chained from low to high: for rows 1 and 3 on side 6,
    // firstRowOfSide[6] is 1, nextRowOfSide[1] is 3 and nextRowOfSide[3] is -1.
    for (size_t k = rows; k-- > 0;)
    {
        const Nation* owner = pass.rowFacts[k].owner;
        if (owner == nullptr || !pass.rowFacts[k].pairRow)
            continue;
        const uint32_t side = RelationPairSide(owner->GetIndex(), owner->IsRebel());
        ownerSides[k] = side;
        ownerBonuses[k] = NationRelationsPair::GetRelationBonusOf(owner);
        nextRowOfSide[k] = firstRowOfSide[side];
        firstRowOfSide[side] = static_cast<int32_t>(k);
    }
    // One walk of the relations' pairs finds each record with an owner on one side; the records are then
    // read in a loop of their own that fetches a few ahead, so that their cache misses overlap instead of
    // coming one at a time inside each nation's scoring. The walk's finds are kept while they hold.
    std::vector<bool> claimedSides(sides, false);
    for (size_t side = 0; side < sides; ++side)
        claimedSides[side] = pass.sideNations[side] != nullptr;
    RelationReads& kept = m_RelationReads;
    // The kept finds hold record pointers with row and side numbers, so they stand only for the
    // same relations object, the same pairs version, the same owner side per row and the same
    // sides in use.
    const bool keptHolds = pass.relations != nullptr && kept.relations == pass.relations &&
                           kept.pairsVersion == pass.relations->GetPairsVersion() && kept.ownerSides == ownerSides &&
                           kept.claimedSides == claimedSides;
    if (!keptHolds)
    {
        kept.relations = pass.relations;
        kept.pairsVersion = pass.relations != nullptr ? pass.relations->GetPairsVersion() : 0;
        kept.ownerSides = ownerSides;
        kept.claimedSides = claimedSides;
        kept.reads.clear();
        // The relations of the last pass stand where it read records that are not read now.
        if (!zeroed)
            for (PassPair& pair : pass.pairs)
                pair.relation = 0.0f;
        if (pass.relations != nullptr)
            for (const auto& [key, record] : pass.relations->GetPairs())
            {
                // The key carries one side in its upper 32 bits and the other in its lower 32:
                // 0x0000000300000008 is the pair of sides 3 and 8.
                const uint64_t low = key >> 32;
                const uint64_t high = key & 0xFFFFFFFFu;
                if (low >= sides || high >= sides)
                    continue;
                // Named apart from the binding: clang 14 cannot capture a structured binding in a lambda.
                const auto& pairRecord = record;
                const auto note = [&](uint64_t ownerSide, uint64_t nationSide)
                {
                    // Nothing is noted unless the first side owns a row and the second has a
                    // column; the read loop uses that column without a test.
                    if (firstRowOfSide[ownerSide] < 0 || pass.sideNations[nationSide] == nullptr)
                        return;
                    for (int32_t k = firstRowOfSide[ownerSide]; k >= 0; k = nextRowOfSide[static_cast<size_t>(k)])
                        kept.reads.push_back({pairRecord, static_cast<uint32_t>(k), static_cast<uint32_t>(nationSide)});
                };
                note(low, high);
                // Both nations of a pair may own leaderships, so the record is tried each way
                // round; a side paired with itself is noted once.
                if (high != low)
                    note(high, low);
            }
    }
    const GameList<RelationRead>& reads = kept.reads;
    constexpr size_t kReadAhead = 16;
    for (size_t r = 0; r < reads.size(); ++r)
    {
        // The memory bus, not the arithmetic, bounds this loop.
        if (r + kReadAhead < reads.size())
            reads[r + kReadAhead].record->PrefetchTotal();
        const RelationRead& read = reads[r];
        const size_t column = static_cast<size_t>(pass.sideColumns[read.nationSide]);
        pass.pairs[read.row * columns + column].relation =
            PassRelation(read.record, pass.rowFacts[read.row].owner, ownerBonuses[read.row],
                         pass.sideNations[read.nationSide], pass.sideBonuses[read.nationSide]);
    }
}

// Answers one flag per row telling whether that row's owner is a member of the bloc, worked out
// for the first nation of the bloc and reused for the others; null for no bloc. The pointer holds
// only until a further bloc is added, because the resize may move the flags. That is why the map
// stores offsets: with 4 rows the first bloc sits at 0, the second at 4.
const uint8_t* BlocScoring::PassBlocRows(ScoringPass& pass, const Bloc* bloc) const
{
    if (bloc == nullptr)
        return nullptr;
    if (const size_t* found = pass.blocRows.Find(bloc))
        return pass.blocRowFlags.data() + *found;
    // Bloc::HasMember of each row's owner: a live owner among the bloc's members.
    const size_t at = pass.blocRowFlags.size();
    const size_t rows = pass.rows.size();
    pass.blocRowFlags.resize(at + rows, 0);
    for (const Nation* member : bloc->GetMembers())
        for (size_t k = 0; k < rows; ++k)
            if (pass.rowFacts[k].owner != nullptr && pass.rowFacts[k].owner == member)
                pass.blocRowFlags[at + k] = 1;
    pass.blocRows.Set(bloc, at);
    return pass.blocRowFlags.data() + at;
}

// Writes one pair's record and answers its score. The record must come in with the accumulated
// bonus of earlier scorings, which is added to; the other fields are overwritten. Components of
// 20, 10 and 15 with a bonus of 5 make a raw sum of 50; level 2 at a levelMultiplier of 0.25 gives
// a factor of 1.5, and a scoreMultiplier of 2 makes the score 150.
inline float BlocScoring::ScoreInto(BlocScoreRecord& record, bool self, const PairFacts& facts, float bonus,
                                    bool leadershipActive) const
{
    uint32_t kinds = BlocScoreRecord::kScored;
    float sum = 0.0f;
    if (!self)
    {
        const float distance = facts.distance;
        const float relation = facts.relation;
        record.distanceComponent = CurveValueOrZero(distanceCurve, distance);
        const float civilisation = facts.sameCivilisation ? sameCivilisationPoints : 0.0f;
        record.relationComponent = CurveValueOrZero(relationCurve, relation);
        const float commonBloc = facts.commonBloc ? sameBlocPoints : 0.0f;
        const float leader = facts.runsLeadership ? ownLeadershipPoints : 0.0f;
        sum = record.distanceComponent + civilisation + record.relationComponent + commonBloc + leader;
        record.relationDisplay = relation / 100.0f * relationDisplayWeight;
        // With a weight of 40, a distance of 25 and a world scale of 100 this is 30; a distance
        // beyond the scale takes it below 0.
        record.distanceDisplay = distanceDisplayWeight * (1.0f - distance / facts.worldScale);
        kinds |= (facts.sameCivilisation ? BlocScoreRecord::kSameCivilisation : 0u) |
                 (facts.commonBloc ? BlocScoreRecord::kCommonBloc : 0u) |
                 (facts.runsLeadership ? BlocScoreRecord::kRunsLeadership : 0u);
    }
    else
    {
        // The owner's own distance counts as 0 and facts.distance is not read. No points are given
        // for running a leadership; the self points come in instead.
        record.distanceComponent = CurveValueOrZero(distanceCurve, 0.0f);
        record.relationComponent = CurveValueOrZero(relationCurve, facts.relation);
        sum = selfPoints + record.distanceComponent + sameCivilisationPoints + record.relationComponent;
        sum += facts.commonBloc ? sameBlocPoints : 0.0f;
        record.relationDisplay = relationDisplayWeight;
        record.distanceDisplay = distanceDisplayWeight;
        kinds |= BlocScoreRecord::kSelf | (facts.commonBloc ? BlocScoreRecord::kCommonBloc : 0u);
    }
    record.accumulatedBonus += bonus;
    sum += bonus;
    record.rawSum = sum;
    record.levelFactor = 1.0f;
    // The level counts only while the leadership is active; level 0 or no candidate leaves the
    // factor at 1.
    if (const BlocCandidate* candidate = leadershipActive ? facts.candidate : nullptr;
        candidate != nullptr && candidate->GetLevel() > 0)
        record.levelFactor = 1.0f + levelMultiplier * static_cast<float>(candidate->GetLevel());
    record.kinds = kinds;
    return record.Score(scoreMultiplier);
}

void BlocScoring::RescoreNation(Nation* nation)
{
    // A pass of its own, so m_Pass and its kept distances are untouched. Without BeginColumns
    // there are no side columns, and pairs and candidates are looked up one by one.
    ScoringPass pass;
    BeginRows(pass);
    RescoreNation(nation, pass);
}

// Scores one nation toward each listed leadership and hands the results to the nation's own
// leadership, which holds its records; a dead nation or one without a leadership is left alone.
// The pass must have been through BeginRows.
void BlocScoring::RescoreNation(Nation* nation, ScoringPass& pass)
{
    BlocLeadership* own = Nation::IsAlive(nation) ? BlocLeadership::OfNation(nation) : nullptr;
    if (own == nullptr)
        return;
    BlocScoreRecords& kept = own->GetScoreRecords();
    // Align makes held breakdowns from the old settings, so the new ones may be stored only after
    // it. It also gives records one entry per row, on which the loop below relies.
    kept.Align(pass.rows, nation);
    kept.settings = pass.settings;
    const size_t rows = pass.rows.size();
    const bool runsLeadership = own->IsActive();
    const Civilisation* civilisation = nation->GetPrimaryCivilisation();
    const uint8_t* blocRows = PassBlocRows(pass, nation->GetBloc());
    // With a column (a full recompute, and a side this nation alone holds) the pairs and member records
    // come from the pass; otherwise each is asked for.
    const int32_t index = nation->GetIndex();
    const size_t side = index >= 0 ? RelationPairSide(index, nation->IsRebel()) : pass.sideColumns.size();
    const int32_t column =
        side < pass.sideColumns.size() && pass.sideNations[side] == nation ? pass.sideColumns[side] : -1;
    // Points at the nation's cell in row 0; adding k times columns reaches the same column in row
    // k.
    const PassPair* pairs = column >= 0 ? pass.pairs.data() + column : nullptr;
    const size_t columns = pass.columns;
    if (column >= 0)
        for (int32_t at = pass.firstMember[static_cast<size_t>(column)]; at >= 0;
             at = pass.members[static_cast<size_t>(at)].next)
            pass.rowCandidates[pass.members[static_cast<size_t>(at)].row] =
                pass.members[static_cast<size_t>(at)].record;
    size_t scored = 0;
    float sum = 0.0f;
    for (size_t k = rows; k-- > 0;)
    {
        BlocLeadership* leadership = pass.rows[k];
        if (leadership == nullptr)
            continue;
        const PassRow& row = pass.rowFacts[k];
        BlocScoreRecord& record = kept.records[k];
        // An inactive leadership starts again from an empty record, which also drops the
        // accumulated bonus; it is still scored if it has an owner.
        if (!row.active)
            record = BlocScoreRecord{};
        BlocCandidate* candidate = column >= 0 ? pass.rowCandidates[k] : leadership->FindCandidate(nation);
        float score = 0.0f;
        if (Nation* owner = row.owner)
        {
            PairFacts facts;
            facts.candidate = candidate;
            facts.runsLeadership = runsLeadership;
            facts.sameCivilisation = SameCivilisation(row.civilisation, civilisation);
            facts.worldScale = pass.worldScale;
            const bool self = nation == owner;
            if (self)
            {
                facts.relation = pass.relations != nullptr ? pass.relations->GetRelation(owner, owner) : 0.0f;
                facts.commonBloc = row.ownerLeadsBloc;
            }
            else
            {
                // The distance is in the table for each row with an owner, the relation only for
                // rows marked pairRow; without session relations the distance alone is needed.
                if (pairs != nullptr && (pass.relations == nullptr || row.pairRow))
                {
                    facts.distance = pairs[k * columns].distance;
                    facts.relation = pass.relations != nullptr ? pairs[k * columns].relation : 0.0f;
                }
                else
                {
                    facts.distance = owner->GetDistanceTo(nation);
                    facts.relation = pass.relations != nullptr ? pass.relations->GetRelation(owner, nation) : 0.0f;
                }
                facts.commonBloc = blocRows != nullptr && blocRows[k] != 0;
            }
            score = ScoreInto(record, self, facts, row.bonus, row.active);
        }
        if (candidate != nullptr)
            candidate->SetScore(score);
        // Counted by scored rather than k, because null leaderships leave no entry; the order is
        // from the last row to the first.
        pass.attractionLeaders[scored] = leadership;
        pass.attractionValues[scored] = score;
        ++scored;
        sum += score;
    }
    // Undoes exactly the entries set above, so the table is all null again at the cost of this
    // nation's chain only.
    if (column >= 0)
        for (int32_t at = pass.firstMember[static_cast<size_t>(column)]; at >= 0;
             at = pass.members[static_cast<size_t>(at)].next)
            pass.rowCandidates[pass.members[static_cast<size_t>(at)].row] = nullptr;
    // The spans look into the pass, whose arrays are overwritten for the next nation, so their
    // contents are good for this call only.
    own->AssignAttractions({pass.attractionLeaders.data(), scored}, {pass.attractionValues.data(), scored}, sum);
    kept.scoreSum = sum;
    kept.ShareHeld(sum);
}

// Gives the part of the nation's economy that its attraction toward the leadership stands for.
// With a factor of 0.5, an attraction of 30 on a scale of 120 and an economy of 1000 this is 0.5 x
// 0.25 x 1000 = 125.
int32_t BlocScoring::GetBuildingScore(const Nation* nation, const BlocLeadership* leadership) const
{
    const BlocLeadership* theirs = BlocLeadership::OfNation(nation);
    const NationStateSet* set = theirs != nullptr ? nation->GetStateSet() : nullptr;
    if (set == nullptr || theirs->GetAttractionScale() == 0.0f)
        return 0;
    const float share = theirs->GetAttractionToward(leadership) / theirs->GetAttractionScale();
    const float value =
        attractedValueFactor * share * static_cast<float>(Nation::GetEconomicValue(set->GetEconomyModule()));
    // Rounded down, then never below 0: 12.9 gives 12, while -0.5 floors to -1 and gives 0.
    return std::max(0, VantoEngine::Mathf::FloorToInt(value));
}

// Scores a single pair from fresh lookups and writes nothing to the nation's kept records,
// attractions or candidate score. A dead or missing side gives 0 and leaves the breakdown
// untouched.
float BlocScoring::ScoreCandidate(Nation* nation, BlocLeadership* leadership, BlocScoreBreakdown* breakdown)
{
    if (leadership == nullptr || !Nation::IsAlive(nation))
        return 0.0f;
    Nation* owner = leadership->GetNation();
    if (!Nation::IsAlive(owner))
        return 0.0f;
    PairFacts facts;
    facts.candidate = leadership->FindCandidate(nation);
    const BlocLeadership* ownLeadership = BlocLeadership::OfNation(nation);
    facts.runsLeadership = ownLeadership != nullptr && ownLeadership->IsActive();
    facts.worldScale = ScoringWorldScale();
    facts.sameCivilisation = SameCivilisation(owner->GetPrimaryCivilisation(), nation->GetPrimaryCivilisation());
    facts.distance = nation != owner ? owner->GetDistanceTo(nation) : 0.0f;
    facts.relation = ScoringRelation(owner, nation);
    if (nation != owner)
    {
        const Bloc* bloc = nation->GetBloc();
        facts.commonBloc = bloc != nullptr && bloc->HasMember(owner);
    }
    else
    {
        const Bloc* bloc = owner->GetBloc();
        facts.commonBloc = bloc != nullptr && bloc->GetLeader() == owner;
    }
    BlocScoreRecord record;
    // Take overwrites the breakdown's accumulated bonus with the record's, so the old total goes
    // into the record first. Each call with the same breakdown therefore adds the bonus once more:
    // 10 with a bonus of 5 becomes 15, then 20.
    if (breakdown != nullptr)
        record.accumulatedBonus = breakdown->accumulatedBonus;
    const float score =
        ScoreInto(record, nation == owner, facts, leadership->GetAttractionBonus(), leadership->IsActive());
    // Take leaves the shares as they were; a caller that needs them runs ComputeShares afterwards.
    if (breakdown != nullptr)
        breakdown->Take(record, CurrentSettings());
    return score;
}

void BlocScoring::Subscribe(BlocScoringListener* listener, bool add)
{
    listeners.Subscribe(listener, add);
}

void BlocScoring::NotifyListeners()
{
    listeners.NotifyLastFirst([](BlocScoringListener& listener) { listener.OnBlocScoresChanged(); });
}

// Each string is the name its member is registered under, apart from the C++ name. The maxima,
// their sum and displayWeightSum are not listed, as Awake derives them from fields that are; those
// fields must have their values by then.
SCRIPTRT_CLASS(BlocScoring, "Game.dll", "Game", "BlocScoring", VantoEngine::NovaBehaviour)
{
    c.AddField("leadershipEnabled", &BlocScoring::leadershipEnabled);
    c.AddField("auxInterval", &BlocScoring::auxInterval);
    c.AddField("auxObject", &BlocScoring::auxObject);
    c.AddField("extraCandidateSlots", &BlocScoring::extraCandidateSlots);
    c.AddField("candidateCost", &BlocScoring::candidateCost);
    c.AddField("slotCooldown", &BlocScoring::slotCooldown);
    c.AddField("scoreMultiplier", &BlocScoring::scoreMultiplier);
    c.AddField("attractedValueFactor", &BlocScoring::attractedValueFactor);
    c.AddField("shareFactor", &BlocScoring::shareFactor);
    c.AddField("worldShareFactor", &BlocScoring::worldShareFactor);
    c.AddField("countShareFactor", &BlocScoring::countShareFactor);
    c.AddField("maxCandidateLevel", &BlocScoring::maxCandidateLevel);
    c.AddField("levelMultiplier", &BlocScoring::levelMultiplier);
    c.AddField("levelUpCost", &BlocScoring::levelUpCost);
    c.AddField("candidateLevelDecay", &BlocScoring::candidateLevelDecay);
    c.AddField("candidateCountdown", &BlocScoring::candidateCountdown);
    c.AddField("candidateNoticeKey", &BlocScoring::candidateNoticeKey);
    c.AddField("distanceCurve", &BlocScoring::distanceCurve);
    c.AddField("relationCurve", &BlocScoring::relationCurve);
    c.AddField("ownLeadershipPoints", &BlocScoring::ownLeadershipPoints);
    c.AddField("sameCivilisationPoints", &BlocScoring::sameCivilisationPoints);
    c.AddField("selfPoints", &BlocScoring::selfPoints);
    c.AddField("sameBlocPoints", &BlocScoring::sameBlocPoints);
    c.AddField("candidateItemKind", &BlocScoring::candidateItemKind);
    c.AddField("enemyItemKind", &BlocScoring::enemyItemKind);
    c.AddField("initialLeaders", &BlocScoring::initialLeaders);
    c.AddField("activationNoticeKey", &BlocScoring::activationNoticeKey);
    c.AddField("activationPopupKey", &BlocScoring::activationPopupKey);
    c.AddField("relationDisplayWeight", &BlocScoring::relationDisplayWeight);
    c.AddField("distanceDisplayWeight", &BlocScoring::distanceDisplayWeight);
    c.AddField("civilisationDisplayWeight", &BlocScoring::civilisationDisplayWeight);
    c.AddField("blocDisplayWeight", &BlocScoring::blocDisplayWeight);
    c.AddField("requirementKeys", &BlocScoring::requirementKeys);
    c.AddField("foundingThreshold", &BlocScoring::foundingThreshold);
    c.AddField("activationCost", &BlocScoring::activationCost);
    c.AddField("primaryBonus", &BlocScoring::primaryBonus);
    c.AddField("foundingCashCost", &BlocScoring::foundingCashCost);
    c.AddField("blocLimit", &BlocScoring::blocLimit);
    c.AddField("economyDivisor", &BlocScoring::economyDivisor);
    c.AddMethod<&BlocScoring::Awake>("Awake");
    c.AddMethod<&BlocScoring::OnDestroy>("OnDestroy");
    c.AddField("playerCounterCurve", &BlocScoring::playerCounterCurve);
    c.AddField("counterCurve", &BlocScoring::counterCurve);
    c.AddField("counterTitleKey", &BlocScoring::counterTitleKey);
    c.AddField("counterMessageKey", &BlocScoring::counterMessageKey);
    c.AddField("counterNoticeKey", &BlocScoring::counterNoticeKey);
    c.AddField("breakdownShown", &BlocScoring::breakdownShown);
    c.AddField("rankIgnoredLowest", &BlocScoring::rankIgnoredLowest);
    c.AddField("rankIgnoredTop", &BlocScoring::rankIgnoredTop);
}
} // namespace Game

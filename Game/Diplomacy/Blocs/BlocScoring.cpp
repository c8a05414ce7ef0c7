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
    return scale > 0.0f ? scale : 1.0f;
}

bool SameCivilisation(const Civilisation* ownerCivilisation, const Civilisation* nationCivilisation)
{
    return ownerCivilisation != nullptr && ownerCivilisation == nationCivilisation;
}

// Asks the cache for every line of an object the scoring is about to read (or write), so that the misses of
// several objects overlap.
template <typename T> void PrefetchWhole(const T* object)
{
    if (object == nullptr)
        return;
    const char* bytes = reinterpret_cast<const char*>(object);
    for (size_t at = 0; at < sizeof(T); at += 64)
        __builtin_prefetch(bytes + at, 1);
    __builtin_prefetch(bytes + sizeof(T) - 1, 1);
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

void BlocScoring::Awake()
{
    s_BlocScoring = this;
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

void BlocScoring::AddLeadership(BlocLeadership* leadership)
{
    if (leadership == nullptr || !leadership->IsActive() ||
        std::find(leaderships.begin(), leaderships.end(), leadership) != leaderships.end())
        return;
    leaderships.push_back(leadership);
    if (leaderships.size() == 1 && (initialLeaders == nullptr || initialLeaders->Count() == 0))
    {
        Recompute();
        return;
    }
    const Nation* owner = leadership->GetNation();
    if (owner != nullptr && owner->IsPlayer())
        RecomputeTotals();
    else
        leadership->AddTotalToStateModule(true);
    NotifyListeners();
}

void BlocScoring::Register(BlocLeadership* leadership)
{
    if (leadership != nullptr && leadership->IsActive() &&
        std::find(leaderships.begin(), leaderships.end(), leadership) == leaderships.end())
        leaderships.push_back(leadership);
}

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

void BlocScoring::Recompute(bool payOut)
{
    totalEconomy = SumEconomies();
    std::erase(leaderships, nullptr);
    // A listener told on the way may end any leadership: the walk goes over the list as it was, one no
    // longer listed is not paid, and the sum is of the leaderships listed at the end (each counted once,
    // also when an ended leadership's own recompute ran inside this one).
    const GameList<BlocLeadership*> listed = leaderships;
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

int32_t BlocScoring::SumEconomies()
{
    const GameList<Nation*>* nations = ScoringNations();
    if (nations == nullptr)
        return 0;
    ScoringPass pass = BeginPass(*nations);
    int32_t sum = 0;
    for (size_t i = nations->size(); i-- > 0;)
    {
        Nation* nation = (*nations)[i];
        if (!Nation::IsAlive(nation))
            continue;
        if (const NationStateSet* set = nation->GetStateSet())
            sum = AddSaturated(sum, Nation::GetEconomicValue(set->GetEconomyModule()));
        RescoreNation(nation, &pass);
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
    if (record->GetFirstNation() == owner && record->GetSecondNation() == nation)
        return record->GetTotalWithBonuses(ownerBonus, nationBonus);
    if (record->GetFirstNation() == nation && record->GetSecondNation() == owner)
        return record->GetTotalWithBonuses(nationBonus, ownerBonus);
    return record->GetTotal();
}
} // namespace

BlocScoring::ScoringPass BlocScoring::BeginPass(const GameList<Nation*>& nations) const
{
    ScoringPass pass;
    pass.worldScale = ScoringWorldScale();
    pass.relations = GetSessionRelations();
    int32_t largest = -1;
    for (const Nation* nation : nations)
        if (nation != nullptr)
            largest = std::max(largest, nation->GetIndex());
    pass.width = static_cast<size_t>(largest + 1);
    pass.listed = leaderships;
    const size_t rows = leaderships.size();
    const size_t sides = 2 * pass.width;
    // The nation at each pair side (index and rebel flag, as the pair keys hold them) with its relation
    // bonus; a side two nations claim has none, and their scores take the slow road.
    pass.sideNations.assign(sides, nullptr);
    std::vector<float> sideBonuses(sides, 0.0f);
    std::vector<bool> sideClaimed(sides, false);
    for (const Nation* nation : nations)
    {
        if (nation == nullptr || nation->GetIndex() < 0)
            continue;
        const size_t side = RelationPairSide(nation->GetIndex(), nation->IsRebel());
        pass.sideNations[side] = sideClaimed[side] ? nullptr : nation;
        sideClaimed[side] = true;
        sideBonuses[side] = NationRelationsPair::GetRelationBonusOf(nation);
    }
    // Each owner's distances, read from its map once: the map's own walk is cheap, a lookup per nation
    // scored is not. A nation the map lacks reads 0, as GetDistanceTo answers.
    pass.distances.assign(pass.width * rows, 0.0f);
    pass.relationsBySide.assign(sides * rows, 0.0f);
    std::vector<int32_t> firstRowOfSide(sides, -1);
    std::vector<int32_t> nextRowOfSide(rows, -1);
    std::vector<float> ownerBonuses(rows, 0.0f);
    std::vector<const Nation*> owners(rows, nullptr);
    pass.pairRows.assign(rows, false);
    pass.ownerCivilisations.assign(rows, nullptr);
    for (size_t k = rows; k-- > 0;)
    {
        BlocLeadership* leadership = leaderships[k];
        const Nation* owner = leadership != nullptr ? leadership->GetNation() : nullptr;
        pass.rowOf[leadership] = k;
        if (!Nation::IsAlive(owner))
            continue;
        owners[k] = owner;
        pass.ownerCivilisations[k] = owner->GetPrimaryCivilisation();
        for (const auto& [index, distance] : owner->GetDistances())
            if (index >= 0 && static_cast<size_t>(index) < pass.width)
                pass.distances[static_cast<size_t>(index) * rows + k] = distance;
        ownerBonuses[k] = NationRelationsPair::GetRelationBonusOf(owner);
        const uint32_t side = RelationPairSide(owner->GetIndex(), owner->IsRebel());
        if (side < sides)
        {
            nextRowOfSide[k] = firstRowOfSide[side];
            firstRowOfSide[side] = static_cast<int32_t>(k);
            pass.pairRows[k] = true;
        }
    }
    // One walk of the relations' pairs finds each record with an owner on one side; the records are then
    // read in a loop of their own that fetches a few ahead, so that their cache misses overlap instead of
    // coming one at a time inside each nation's scoring. The walk's finds are kept while they hold.
    std::vector<int64_t> ownerSides(rows, -1);
    for (size_t k = 0; k < rows; ++k)
        if (pass.pairRows[k])
            ownerSides[k] = RelationPairSide(owners[k]->GetIndex(), owners[k]->IsRebel());
    std::vector<bool> claimedSides(sides, false);
    for (size_t side = 0; side < sides; ++side)
        claimedSides[side] = pass.sideNations[side] != nullptr;
    RelationReads& kept = m_RelationReads;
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
        if (pass.relations != nullptr)
            for (const auto& [key, record] : pass.relations->GetPairs())
            {
                const uint64_t low = key >> 32;
                const uint64_t high = key & 0xFFFFFFFFu;
                if (low >= sides || high >= sides)
                    continue;
                // Named apart from the binding: clang 14 cannot capture a structured binding in a lambda.
                const auto& pairRecord = record;
                const auto note = [&](uint64_t ownerSide, uint64_t nationSide)
                {
                    if (firstRowOfSide[ownerSide] < 0 || pass.sideNations[nationSide] == nullptr)
                        return;
                    for (int32_t k = firstRowOfSide[ownerSide]; k >= 0; k = nextRowOfSide[static_cast<size_t>(k)])
                        kept.reads.push_back({pairRecord, static_cast<uint32_t>(k), static_cast<uint32_t>(nationSide)});
                };
                note(low, high);
                if (high != low)
                    note(high, low);
            }
    }
    const GameList<RelationRead>& reads = kept.reads;
    constexpr size_t kReadAhead = 16;
    for (size_t r = 0; r < reads.size(); ++r)
    {
        if (r + kReadAhead < reads.size())
            PrefetchWhole(reads[r + kReadAhead].record);
        const RelationRead& read = reads[r];
        pass.relationsBySide[read.nationSide * rows + read.row] =
            PassRelation(read.record, owners[read.row], ownerBonuses[read.row], pass.sideNations[read.nationSide],
                         sideBonuses[read.nationSide]);
    }
    // Each row's member records by the member's side, so that a nation's scoring finds its record without a
    // search of every leadership's members (the first record of a nation, as FindCandidate answers).
    pass.candidates.assign(sides * rows, nullptr);
    for (size_t k = rows; k-- > 0;)
    {
        const BlocLeadership* leadership = leaderships[k];
        if (leadership == nullptr)
            continue;
        for (BlocCandidate* record : leadership->GetMembers())
        {
            const Nation* member = record != nullptr ? record->GetNation() : nullptr;
            if (member == nullptr || member->GetIndex() < 0)
                continue;
            const size_t side = RelationPairSide(member->GetIndex(), member->IsRebel());
            if (side < sides && pass.sideNations[side] == member && pass.candidates[side * rows + k] == nullptr)
                pass.candidates[side * rows + k] = record;
        }
    }
    pass.breakdowns.assign(rows, nullptr);
    return pass;
}

void BlocScoring::RescoreNation(Nation* nation)
{
    RescoreNation(nation, nullptr);
}

void BlocScoring::RescoreNation(Nation* nation, ScoringPass* pass)
{
    BlocLeadership* own = Nation::IsAlive(nation) ? BlocLeadership::OfNation(nation) : nullptr;
    if (own == nullptr)
        return;
    own->ClearAttractions();
    // With a pass, the nation's breakdowns by row come from one walk of its own map, which also tells
    // whether an ended leadership's breakdown must go first.
    if (pass == nullptr || FindPassBreakdowns(*own, *pass))
    {
        own->DropEndedBreakdowns();
        if (pass != nullptr)
            FindPassBreakdowns(*own, *pass);
    }
    const bool runsLeadership = own->IsActive();
    const int32_t index = nation->GetIndex();
    const size_t side = index >= 0 ? RelationPairSide(index, nation->IsRebel()) : 0;
    // The pass's columns hold this nation's distances and relations (not those of another at its side).
    const bool inRows =
        pass != nullptr && index >= 0 && static_cast<size_t>(index) < pass->width && pass->sideNations[side] == nation;
    const Civilisation* civilisation = nation->GetPrimaryCivilisation();
    for (size_t i = leaderships.size(); i-- > 0;)
    {
        BlocLeadership* leadership = leaderships[i];
        if (leadership == nullptr)
            continue;
        const bool listedRow = pass != nullptr && i < pass->listed.size() && pass->listed[i] == leadership;
        // The scoring writes every line of a breakdown: the one a few rows on is fetched meanwhile.
        if (constexpr size_t kFetchAhead = 4;
            pass != nullptr && i >= kFetchAhead && i - kFetchAhead < pass->breakdowns.size())
            PrefetchWhole(pass->breakdowns[i - kFetchAhead]);
        BlocScoreBreakdown* breakdown = listedRow ? pass->breakdowns[i] : nullptr;
        if (breakdown == nullptr)
            breakdown = own->FindBreakdown(leadership);
        if (breakdown == nullptr)
        {
            breakdown = BlocScoreBreakdown::New(nation, leadership);
            own->KeepBreakdown(leadership, breakdown);
        }
        BlocCandidate* candidate =
            listedRow && inRows ? pass->candidates[side * pass->listed.size() + i] : leadership->FindCandidate(nation);
        float score = 0.0f;
        if (Nation* owner = leadership->GetNation(); Nation::IsAlive(owner))
        {
            PairFacts facts;
            facts.candidate = candidate;
            facts.runsLeadership = runsLeadership;
            facts.sameCivilisation = SameCivilisation(
                listedRow ? pass->ownerCivilisations[i] : owner->GetPrimaryCivilisation(), civilisation);
            facts.worldScale = pass != nullptr ? pass->worldScale : ScoringWorldScale();
            const NationRelations* relations = pass != nullptr ? pass->relations : GetSessionRelations();
            if (nation == owner)
                facts.relation = relations != nullptr ? relations->GetRelation(owner, owner) : 0.0f;
            else if (listedRow && inRows && (relations == nullptr || pass->pairRows[i]))
            {
                const size_t rows = pass->listed.size();
                facts.distance = pass->distances[static_cast<size_t>(index) * rows + i];
                facts.relation = relations != nullptr ? pass->relationsBySide[side * rows + i] : 0.0f;
            }
            else
            {
                facts.distance = owner->GetDistanceTo(nation);
                facts.relation = relations != nullptr ? relations->GetRelation(owner, nation) : 0.0f;
            }
            score = ScoreWithFacts(nation, owner, leadership, *breakdown, facts);
        }
        if (candidate != nullptr)
        {
            candidate->SetScore(score);
            candidate->SetBreakdown(breakdown);
        }
        own->AppendAttraction(leadership, score);
    }
    const float scoreSum = own->GetScoreSum();
    for (const auto& [leader, kept] : own->GetBreakdowns())
        if (kept != nullptr)
            kept->ComputeShares(scoreSum);
}

bool BlocScoring::FindPassBreakdowns(const BlocLeadership& own, ScoringPass& pass)
{
    std::fill(pass.breakdowns.begin(), pass.breakdowns.end(), nullptr);
    bool ended = false;
    // A nation's map holds its breakdowns in the order they were made, mostly the rows' descending order:
    // the row after the last one found is tried before the lookup.
    size_t next = pass.listed.size();
    for (const auto& [leader, kept] : own.GetBreakdowns())
    {
        if (leader == nullptr || !leader->IsActive())
        {
            ended = true;
            continue;
        }
        size_t row = next > 0 && pass.listed[next - 1] == leader ? next - 1 : pass.listed.size();
        if (row == pass.listed.size())
        {
            const auto found = pass.rowOf.find(leader);
            if (found == pass.rowOf.end())
                continue;
            row = found->second;
        }
        pass.breakdowns[row] = kept;
        next = row;
    }
    return ended;
}

void BlocScoring::FillBreakdownShares(BlocScoreBreakdown& breakdown) const
{
    breakdown.NormaliseDistance(componentMaxima[0]);
    breakdown.NormaliseCivilisation(componentMaxima[1]);
    breakdown.NormaliseRelation(componentMaxima[2]);
    breakdown.NormaliseCommonBloc(componentMaxima[3]);
    breakdown.NormaliseLeader(componentMaxima[4]);
    breakdown.NormaliseTotal(componentMaximaSum);
    breakdown.displayWeightSum = displayWeightSum;
}

int32_t BlocScoring::GetBuildingScore(const Nation* nation, const BlocLeadership* leadership) const
{
    const BlocLeadership* theirs = BlocLeadership::OfNation(nation);
    const NationStateSet* set = theirs != nullptr ? nation->GetStateSet() : nullptr;
    if (set == nullptr || theirs->GetAttractionScale() == 0.0f)
        return 0;
    const float share = theirs->GetAttractionToward(leadership) / theirs->GetAttractionScale();
    const float value =
        attractedValueFactor * share * static_cast<float>(Nation::GetEconomicValue(set->GetEconomyModule()));
    return std::max(0, VantoEngine::Mathf::FloorToInt(value));
}

float BlocScoring::ScoreCandidate(Nation* nation, BlocLeadership* leadership, BlocScoreBreakdown* breakdown)
{
    if (leadership == nullptr || !Nation::IsAlive(nation))
        return 0.0f;
    Nation* owner = leadership->GetNation();
    if (!Nation::IsAlive(owner))
        return 0.0f;
    BlocScoreBreakdown* scratch = breakdown != nullptr ? breakdown : BlocScoreBreakdown::New(nation, leadership);
    PairFacts facts;
    facts.candidate = leadership->FindCandidate(nation);
    const BlocLeadership* ownLeadership = BlocLeadership::OfNation(nation);
    facts.runsLeadership = ownLeadership != nullptr && ownLeadership->IsActive();
    facts.worldScale = ScoringWorldScale();
    facts.sameCivilisation = SameCivilisation(owner->GetPrimaryCivilisation(), nation->GetPrimaryCivilisation());
    facts.distance = nation != owner ? owner->GetDistanceTo(nation) : 0.0f;
    facts.relation = ScoringRelation(owner, nation);
    return ScoreWithFacts(nation, owner, leadership, *scratch, facts);
}

float BlocScoring::ScoreWithFacts(Nation* nation, Nation* owner, BlocLeadership* leadership, BlocScoreBreakdown& b,
                                  const PairFacts& facts)
{
    float sum = 0.0f;
    if (nation != owner)
    {
        const float distance = facts.distance;
        const float relation = facts.relation;
        b.distanceComponent = CurveValueOrZero(distanceCurve, distance);
        b.civilisationComponent = facts.sameCivilisation ? sameCivilisationPoints : 0.0f;
        b.relationComponent = CurveValueOrZero(relationCurve, relation);
        const Bloc* bloc = nation->GetBloc();
        b.commonBlocComponent = bloc != nullptr && bloc->HasMember(owner) ? sameBlocPoints : 0.0f;
        b.leaderComponent = facts.runsLeadership ? ownLeadershipPoints : 0.0f;
        b.ownBlocComponent = 0.0f;
        sum = b.distanceComponent + b.civilisationComponent + b.relationComponent + b.commonBlocComponent +
              b.leaderComponent;
        b.relationDisplay = relation / 100.0f * relationDisplayWeight;
        b.distanceDisplay = distanceDisplayWeight * (1.0f - distance / facts.worldScale);
        b.civilisationDisplay = b.civilisationComponent != 0.0f ? civilisationDisplayWeight : 0.0f;
        b.commonBlocDisplay = b.commonBlocComponent != 0.0f ? blocDisplayWeight : 0.0f;
    }
    else
    {
        b.ownBlocComponent = selfPoints;
        b.distanceComponent = CurveValueOrZero(distanceCurve, 0.0f);
        b.civilisationComponent = sameCivilisationPoints;
        b.relationComponent = CurveValueOrZero(relationCurve, facts.relation);
        b.leaderComponent = 0.0f;
        sum = b.ownBlocComponent + b.distanceComponent + b.civilisationComponent + b.relationComponent;
        const Bloc* bloc = owner->GetBloc();
        b.commonBlocComponent = bloc != nullptr && bloc->GetLeader() == owner ? sameBlocPoints : 0.0f;
        sum += b.commonBlocComponent;
        b.relationDisplay = relationDisplayWeight;
        b.distanceDisplay = distanceDisplayWeight;
        b.civilisationDisplay = civilisationDisplayWeight;
        b.commonBlocDisplay = blocDisplayWeight;
    }
    FillBreakdownShares(b);
    const float bonus = leadership->GetAttractionBonus();
    b.accumulatedBonus += bonus;
    sum += bonus;
    b.rawSum = sum;
    b.levelFactor = 1.0f;
    if (const BlocCandidate* candidate = leadership->IsActive() ? facts.candidate : nullptr;
        candidate != nullptr && candidate->GetLevel() > 0)
        b.levelFactor = 1.0f + levelMultiplier * static_cast<float>(candidate->GetLevel());
    sum *= b.levelFactor;
    b.factor = scoreMultiplier;
    b.score = std::max(0.0f, sum * scoreMultiplier);
    return b.score;
}

void BlocScoring::Subscribe(BlocScoringListener* listener, bool add)
{
    listeners.Subscribe(listener, add);
}

void BlocScoring::NotifyListeners()
{
    listeners.NotifyLastFirst([](BlocScoringListener& listener) { listener.OnBlocScoresChanged(); });
}

SCRIPTRT_CLASS(BlocScoring, "Game.dll", "Game", "BlocScoring", VantoEngine::NovaBehaviour)
{
    c.AddField("extraCandidateSlots", &BlocScoring::extraCandidateSlots);
    c.AddField("candidateCost", &BlocScoring::candidateCost);
    c.AddField("slotCooldown", &BlocScoring::slotCooldown);
    c.AddField("scoreMultiplier", &BlocScoring::scoreMultiplier);
    c.AddField("attractedValueFactor", &BlocScoring::attractedValueFactor);
    c.AddField("shareFactor", &BlocScoring::shareFactor);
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
}
} // namespace Game

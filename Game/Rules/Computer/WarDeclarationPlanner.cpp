/*
 * Decides when a computer-led nation declares war, on whom, and which war item its later peace
 * demands start from. A daily call checks a randomised interval, and a due check builds a
 * candidate list, scores it once on culture, claims and situation and once on warmonger points,
 * and turns the better result into a percentage chance. When the draw succeeds and the war starts,
 * a plan is picked from the table matching the nation's stage. The candidate and claim holder
 * lists are members refilled by each decision, so the scoring steps rely on the build step having
 * run first. Scoring draws random numbers, so the order of candidates and of the two passes
 * affects the outcome.
 */
#include "Game/Rules/Computer/WarDeclarationPlanner.h"

#include <algorithm>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarOption.h"
#include "Game/Model/Base/CurveValue.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/EconomicTierModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/ProvinceAggregateModule.h"
#include "Game/Rules/Computer/NationRuleState.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The alive test comes first, so `IsRemoved` is not called on a nation that fails it.
bool PlannerNationInPlay(const Nation* nation)
{
    return Nation::IsAlive(nation) && !nation->IsRemoved();
}

std::string PlannerName(Nation* nation)
{
    return Nation::IsAlive(nation) ? scriptrt::StringToUTF8(nation->GetDisplayName()) : std::string();
}

bool PlannerListHolds(const GameList<Nation*>& list, const Nation* nation)
{
    return std::find(list.begin(), list.end(), nation) != list.end();
}

// A nation without a stage record counts as category 0, so it decides by that category's rules:
// targets come from claims and warmonger points instead of from the whole world.
int32_t PlannerStageCategory(const Nation* nation)
{
    const NationStage* stage = nation != nullptr ? nation->GetIndexedRecord() : nullptr;
    return stage != nullptr ? stage->category : 0;
}
} // namespace

WarPlanEntry* WarPlanEntry::New(int32_t warItemId, float chance)
{
    auto* entry = static_cast<WarPlanEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->warItemId = warItemId;
    entry->chance = chance;
    return entry;
}

// The entry list is created empty here, so entries can be added to a new table at once.
WarPlanTable* WarPlanTable::New(int32_t category)
{
    auto* table = static_cast<WarPlanTable*>(scriptrt::ObjectNew(StaticClass()));
    table->category = category;
    table->entries = scriptrt::List<WarPlanEntry*>::New();
    return table;
}

WarDeclarationPlanner::WarDeclarationPlanner()
{
    name = scriptrt::StringNew(Keys::kWarDeclarationPlannerRuleName);
    kind = kKind;
    planTables = scriptrt::List<WarPlanTable*>::New();
    debugText = scriptrt::StringNew("");
}

void WarDeclarationPlanner::Init(NationController* owner)
{
    // A war manager set beforehand is kept. `CreateFor` relies on this: it hands its own manager
    // to the copy before calling `Init`.
    if (wars == nullptr)
        wars = GetSessionWarManager();
    SetOwner(owner);
}

void WarDeclarationPlanner::SetOwner(NationController* owner)
{
    SetController(owner);
    // The last check is placed on a random day at or before day 0, so nations do not all come due
    // together. With a draw of 12 the value is -12, and on day 5 the rule already counts 17 days
    // as passed.
    lastCheckDay = -VantoEngine::Random::Range(0, initialSpread);
}

// Curves and plan tables are shared by pointer, so changing one of them through a copy changes it
// for every rule that shares it. The schedule and the chosen plan are not carried over. `Init` has
// to run last because it needs the copied `initialSpread` for its draw and the copied war manager.
WarDeclarationPlanner* WarDeclarationPlanner::CreateFor(NationController* owner) const
{
    auto* copy = NewCopy<WarDeclarationPlanner>();
    copy->enabled = enabled;
    copy->suspended = suspended;
    copy->intervalBase = intervalBase;
    copy->intervalSpread = intervalSpread;
    copy->initialSpread = initialSpread;
    copy->ownWarmongerCurve = ownWarmongerCurve;
    copy->targetWarmongerCurve = targetWarmongerCurve;
    copy->civilisationBonus = civilisationBonus;
    copy->cultureBonus = cultureBonus;
    copy->claimBonus = claimBonus;
    copy->truceAdjustment = truceAdjustment;
    copy->pactAdjustment = pactAdjustment;
    copy->warmongerTargetThreshold = warmongerTargetThreshold;
    copy->relationCurve = relationCurve;
    copy->notNeighbourAdjustment = notNeighbourAdjustment;
    copy->targetAtWarAdjustment = targetAtWarAdjustment;
    copy->strengthRatioCurve = strengthRatioCurve;
    copy->ownWarAdjustment = ownWarAdjustment;
    copy->punitiveMinimumWarmonger = punitiveMinimumWarmonger;
    copy->punitiveCurve = punitiveCurve;
    copy->chanceFactor = chanceFactor;
    copy->randomSpread = randomSpread;
    copy->distanceCurve = distanceCurve;
    copy->warOptionCurve = warOptionCurve;
    copy->categoryBonus0 = categoryBonus0;
    copy->categoryBonus1 = categoryBonus1;
    copy->categoryBonus2 = categoryBonus2;
    copy->provinceMaximumCurve = provinceMaximumCurve;
    copy->rankPlaceCurve = rankPlaceCurve;
    copy->planTables = planTables;
    copy->wars = wars;
    copy->Init(owner);
    return copy;
}

// The order of these four numbers is the format `RestoreState` reads by index, so both methods
// must change together. Settings are not written.
void WarDeclarationPlanner::SaveState(NationRuleState& state) const
{
    state.numbers.push_back(lastCheckDay);
    state.numbers.push_back(nextInterval);
    state.numbers.push_back(planChosen ? 1 : 0);
    state.numbers.push_back(plannedItemId);
}

void WarDeclarationPlanner::RestoreState(const NationRuleState& state)
{
    // A shorter state is ignored as a whole, so the rule keeps its current values instead of a
    // half-restored mix.
    if (state.numbers.size() < 4)
        return;
    lastCheckDay = state.numbers[0];
    nextInterval = state.numbers[1];
    planChosen = state.numbers[2] != 0;
    plannedItemId = state.numbers[3];
}

// Day 0 stands in when there is no war manager or clock.
int32_t WarDeclarationPlanner::Today() const
{
    const GameClock* clock = wars != nullptr ? wars->GetClock() : nullptr;
    return clock != nullptr ? clock->GetDay() : 0;
}

// A missing nation or module reads as 0 points, so callers can compare the result without a check
// of their own.
int32_t WarDeclarationPlanner::WarmongerOf(const Nation* nation)
{
    const IntValueModule* points = nation != nullptr ? IntValueModule::Of(nation->GetKind4Module()) : nullptr;
    return points != nullptr ? points->Value : 0;
}

// ---- Day entry and schedule ----

void WarDeclarationPlanner::OnDay()
{
    // The due check changes the schedule, so it runs only for an enabled rule. It also comes
    // before the tests below: a nation that is a bloc member but not its leader still uses up its
    // interval and waits for the next one.
    if (!enabled || !IsCheckDue())
        return;
    Nation* nation = GetNation();
    if (!PlannerNationInPlay(nation))
        return;
    // Only the leader decides for a bloc. A nation without a bloc decides for itself.
    if (const Bloc* bloc = nation->GetBloc(); bloc != nullptr && !bloc->IsLedBy(nation))
        return;
    Decide(PlannerStageCategory(nation));
}

// Not a pure query: a true interval test rolls the next interval and records today, so a second
// call on the same day normally finds nothing due. A suspended rule returns before either value is
// touched.
bool WarDeclarationPlanner::IsCheckDue()
{
    if (suspended)
        return false;
    const int32_t day = Today();
    // A start day of -12 is replaced by 0 on day 12, so the days counted that day are 12 and not
    // 24.
    if (lastCheckDay == -day)
        lastCheckDay = 0;
    // The subtraction is done in 64 bits, so extreme stored days cannot overflow it.
    if (static_cast<int64_t>(day) - lastCheckDay < nextInterval)
        return false;
    RollNextInterval();
    lastCheckDay = day;
    // The forces are tested after the schedule has moved on, so a nation without any waits a whole
    // new interval instead of testing again tomorrow.
    return !HasNoForces();
}

void WarDeclarationPlanner::RollNextInterval()
{
    nextInterval = intervalBase + RollSpread();
}

int32_t WarDeclarationPlanner::RollSpread() const
{
    return VantoEngine::Random::Range(0, intervalSpread);
}

// Looks through the whole bloc member list for one stock item that is not special and has a total
// of at least 1. The first hit settles it. Members that are not alive or have no module host are
// passed over, and no nation at all counts as no forces.
bool WarDeclarationPlanner::HasNoForces() const
{
    const Nation* nation = GetNation();
    if (nation == nullptr)
        return true;
    for (const Nation* member : nation->GetBlocMemberList())
    {
        const NationModuleHost* host = Nation::IsAlive(member) ? member->GetModuleHost() : nullptr;
        if (host == nullptr)
            continue;
        for (const StockRecord* item : host->GetRecordList())
            if (item != nullptr && item->definition != nullptr && !item->definition->special && item->total >= 1)
                return false;
    }
    return true;
}

// Unlike `HasNoForces`, this looks at the nation alone, at special items only, and at the assigned
// amount instead of the total. While it returns true, targets are limited to nations in contact.
bool WarDeclarationPlanner::LacksMarkedForces() const
{
    const Nation* nation = GetNation();
    const NationModuleHost* host = nation != nullptr ? nation->GetModuleHost() : nullptr;
    if (host == nullptr)
        return true;
    for (const StockRecord* item : host->GetRecordList())
        if (item != nullptr && item->definition != nullptr && item->definition->special && item->assigned >= 1)
            return false;
    return true;
}

bool WarDeclarationPlanner::IsInContact(const Nation* other) const
{
    return NationRelations::AreBlocsInContact(GetNation(), other);
}

bool WarDeclarationPlanner::MatchesStage(const WarPlanTable* table) const
{
    return table != nullptr && table->category == PlannerStageCategory(GetNation());
}

// ---- Decision ----

void WarDeclarationPlanner::Decide(int32_t category)
{
    Nation* nation = GetNation();
    if (!PlannerNationInPlay(nation) || wars == nullptr)
        return;
    debugText = scriptrt::StringNew(Keys::kWarPlannerDebugStart);
    if (debugEnabled)
        debugLines.clear();
    // `list` refers to the `candidates` member, so the warmonger targets added below go into that
    // same list.
    GameList<Nation*>& list = BuildCandidates(category);
    WarCandidate best;
    // The ordinary scoring runs before the list is widened. The nations added for category 0
    // therefore compete only in the punitive pass and never get an ordinary score.
    const bool hasBest = ScoreCandidates(category, list, best);
    if (category == 0)
        AddWarmongerTargets(list);
    WarCandidate punitive;
    const bool hasPunitive = ScorePunitive(list, punitive);
    WarCandidate choice;
    if (!PickBetter(hasPunitive ? &punitive : nullptr, hasBest ? &best : nullptr, choice))
        return;
    Nation* target = choice.nation;
    if (!PlannerNationInPlay(target))
        return;
    // The score becomes a percentage. A score of 50 with a factor of 0.5 gives 25, so a draw of 20
    // goes on to declare and a draw of 40 ends the decision.
    const float chance = choice.score * chanceFactor;
    debugText = scriptrt::StringNew((PlannerName(target) + ": " + std::to_string(chance)).c_str());
    const float draw = VantoEngine::Random::Range(0.0f, 100.0f);
    // For category 0 only, a target at or above the warmonger threshold makes the call below pass
    // true for its cause argument.
    const bool ignoreCause = category == 0 && WarmongerOf(target) >= warmongerTargetThreshold;
    // The comparison is written as a negated `<=` so that a chance that is not a number also ends
    // the decision. The war manager is asked only after the draw has succeeded.
    if (!(draw <= chance) || !wars->CanDeclareWar(nation, target, ignoreCause))
        return;
    War* war = wars->StartWar(nation, target, true, false);
    if (war == nullptr)
        return;
    // The plan is picked only once a war exists, so a refused declaration leaves no plan behind.
    PickPlan();
    // The player's popup opens the front of a war on the player.
    if (target->IsPlayer())
        return;
    if (WarFront* front = war->CreateLink(1))
        front->Start();
}

// Category 0 chooses among holders of provinces the nation claims, the other categories among all
// nations of the registry. The returned reference is to the member list, which the next call
// clears. Without a nation or war manager it is empty.
GameList<Nation*>& WarDeclarationPlanner::BuildCandidates(int32_t category)
{
    candidates.clear();
    Nation* nation = GetNation();
    if (nation == nullptr || wars == nullptr)
        return candidates;
    const NationRelations* relations = wars->GetRelations();
    const WorldRegistry* registry = wars->GetWorldRegistry();
    if (category == 0 && relations != nullptr)
        relations->CollectClaimedProvinceHolders(nation, claimHolders);
    // An empty list that outlives the statement, so `pool` has something to refer to when there is
    // no registry.
    static const GameList<Nation*> none;
    const GameList<Nation*>& pool =
        category != 0 ? (registry != nullptr ? registry->GetNations() : none) : claimHolders;
    // Asked once before the loop, since the answer depends on the deciding nation and not on the
    // candidate.
    const bool needContact = LacksMarkedForces();
    const Bloc* ownBloc = nation->GetBloc();
    for (Nation* other : pool)
    {
        if (!PlannerNationInPlay(other) || other == nation || PlannerListHolds(nation->GetEnemies(), other))
            continue;
        if (ownBloc != nullptr && ownBloc->HasMember(other))
            continue;
        // A bloc is represented by its leader alone, so a bloc of four nations can add at most one
        // candidate.
        if (const Bloc* theirs = other->GetBloc(); theirs != nullptr && !theirs->IsLedBy(other))
            continue;
        if (needContact && !IsInContact(other))
            continue;
        candidates.push_back(other);
    }
    return candidates;
}

// Returns false and leaves `best` untouched for an empty list. `ScoreCulture` reads
// `claimHolders`, so that list must be current before the loop starts.
bool WarDeclarationPlanner::ScoreCandidates(int32_t category, const GameList<Nation*>& list, WarCandidate& best)
{
    Nation* nation = GetNation();
    // Category 0's candidates were just built from the holders, which nothing has changed since.
    if (const NationRelations* relations = wars->GetRelations(); relations != nullptr && category != 0)
        relations->CollectClaimedProvinceHolders(nation, claimHolders);
    const int32_t own = nation->GetStrength();
    // Category 0 passes null for both, which is fine because `ScoreCulture` skips its culture part
    // for that category.
    const Civilisation* civilisation = category != 0 ? nation->GetPrimaryCivilisation() : nullptr;
    const NamedDefinition* culture = category != 0 ? nation->GetDominantCulture() : nullptr;
    const float bonus = GetCategoryBonus();
    bool found = false;
    for (Nation* candidate : list)
    {
        const float score =
            bonus + ScoreCulture(candidate, civilisation, culture, category) + ScoreSituation(candidate, true, own);
        if (debugEnabled)
            debugLines.push_back(
                scriptrt::StringNew((PlannerName(candidate) + ": " + std::to_string(score * chanceFactor)).c_str()));
        // The `found` flag lets a negative score win when it is the highest there is. On equal
        // scores the earlier candidate stays.
        if (!found || score > best.score)
        {
            best = {candidate, score};
            found = true;
        }
    }
    return found;
}

// Nations already in the list are left out, since a second entry would be scored again with a
// fresh random part and so get two chances to win.
void WarDeclarationPlanner::AddWarmongerTargets(GameList<Nation*>& list) const
{
    const Nation* nation = GetNation();
    const WorldRegistry* registry = wars != nullptr ? wars->GetWorldRegistry() : nullptr;
    if (registry == nullptr)
        return;
    const bool needContact = LacksMarkedForces();
    for (Nation* other : registry->GetNations())
        if (PlannerNationInPlay(other) && other != nation && WarmongerOf(other) >= warmongerTargetThreshold &&
            !PlannerListHolds(list, other) && (!needContact || IsInContact(other)))
            list.push_back(other);
}

// Scores only candidates with at least the minimum warmonger points. Culture and claims play no
// part here.
bool WarDeclarationPlanner::ScorePunitive(const GameList<Nation*>& list, WarCandidate& best)
{
    const int32_t own = GetNation()->GetStrength();
    const float bonus = GetCategoryBonus();
    bool found = false;
    for (Nation* candidate : list)
    {
        const int32_t points = WarmongerOf(candidate);
        if (static_cast<float>(points) < punitiveMinimumWarmonger)
            continue;
        // The target's points are already weighed by `punitiveCurve`, so `ScoreSituation` is told
        // to leave its own warmonger term out and they do not count twice.
        const float score =
            bonus + CurveValueOrZero(punitiveCurve, static_cast<float>(points)) + ScoreSituation(candidate, false, own);
        if (debugEnabled)
            debugLines.push_back(
                scriptrt::StringNew((PlannerName(candidate) + ": " + std::to_string(score * chanceFactor)).c_str()));
        if (!found || score > best.score)
        {
            best = {candidate, score};
            found = true;
        }
    }
    return found;
}

// Either pointer may be null, meaning that pass found nobody. With one result that one is taken,
// with none the method returns false and `choice` keeps its value, and an exact tie is settled by
// a draw.
bool WarDeclarationPlanner::PickBetter(const WarCandidate* a, const WarCandidate* b, WarCandidate& choice)
{
    if (a == nullptr || b == nullptr)
    {
        if (a == nullptr && b == nullptr)
            return false;
        choice = a != nullptr ? *a : *b;
        return true;
    }
    if (a->score != b->score)
        choice = a->score > b->score ? *a : *b;
    else
        choice = VantoEngine::Random::Range(0, 2) == 0 ? *a : *b;
    return true;
}

void WarDeclarationPlanner::PickPlan()
{
    const WarPlanTable* table = nullptr;
    if (planTables != nullptr)
        for (int32_t i = 0; i < planTables->Count() && table == nullptr; ++i)
            if (MatchesStage((*planTables)[i]))
                table = (*planTables)[i];
    // A plan already chosen is kept, so a further war does not replace it.
    if (table == nullptr || planChosen || table->entries == nullptr)
        return;
    for (int32_t draw = 0; draw < kPlanDraws && !planChosen; ++draw)
    {
        // One number is drawn per round and tested against the entries in order, so the chances
        // work as rising limits. With entries of 0.3 and 0.8, a draw of 0.2 takes the first, 0.5
        // the second, and 0.9 neither, which leads to another round. An entry whose chance is not
        // above that of an earlier one can never be taken. If every round misses, no plan is set.
        const float r = VantoEngine::Random::Range(0.0f, 1.0f);
        for (int32_t i = 0; i < table->entries->Count(); ++i)
        {
            const WarPlanEntry* entry = (*table->entries)[i];
            if (entry != nullptr && r <= entry->chance)
            {
                plannedItemId = entry->warItemId;
                planChosen = true;
                break;
            }
        }
    }
}

float WarDeclarationPlanner::GetCategoryBonus() const
{
    const Nation* nation = GetNation();
    const NationStateSet* set = nation != nullptr ? nation->GetStateSet() : nullptr;
    const EconomicTierModule* tier = set != nullptr ? EconomicTierModule::Of(set->GetEconomicTier()) : nullptr;
    const EconomicTierRecord* record = tier != nullptr ? tier->GetTierRecord() : nullptr;
    // Any missing link in the chain above gives -1, which falls to the default and adds no bonus.
    switch (record != nullptr ? record->category : -1)
    {
    case 0:
        return categoryBonus0;
    case 1:
        return categoryBonus1;
    case 2:
        return categoryBonus2;
    default:
        return 0.0f;
    }
}

// The list is keyed by nation and not by reason, so a candidate that lacks both civilisation and
// culture is logged once in all. Returns true only when it logged.
bool WarDeclarationPlanner::WarnOnce(Nation* candidate, const char* what)
{
    if (PlannerListHolds(warned, candidate))
        return false;
    warned.push_back(candidate);
    GameLog::Warning(std::string(Keys::kWarPlannerCandidateWarning) + PlannerName(GetNation()) + ": " +
                     PlannerName(candidate) + " " + what);
    return true;
}

// Category 0 and candidates that are not neighbours get the claim bonus at most. For a neighbour
// missing its civilisation or culture the result is 0 straight away, before the claim bonus is
// reached.
float WarDeclarationPlanner::ScoreCulture(Nation* candidate, const Civilisation* civilisation,
                                          const NamedDefinition* culture, int32_t category)
{
    if (!Nation::IsAlive(candidate))
        return 0.0f;
    Nation* nation = GetNation();
    float x = 0.0f;
    if (category != 0 && nation->IsNeighbour(candidate))
    {
        const Civilisation* theirs = candidate->GetPrimaryCivilisation();
        if (theirs == nullptr)
        {
            WarnOnce(candidate, Keys::kWarPlannerNoCivilisation);
            return 0.0f;
        }
        const NamedDefinition* theirCulture = candidate->GetDominantCulture();
        if (theirCulture == nullptr)
        {
            WarnOnce(candidate, Keys::kWarPlannerNoCulture);
            return 0.0f;
        }
        const NationDefinition* definition = candidate->GetDefinition();
        // The bonuses apply only when the candidate's definition includes the nation's primary
        // civilisation. With bonuses of 10 and 5, a candidate led by another civilisation and with
        // another dominant culture gets 15, and one that matches in both gets 0.
        if (definition != nullptr && definition->HasCivilisation(civilisation))
        {
            x = civilisation == theirs ? 0.0f : civilisationBonus;
            if (culture != theirCulture)
                x += cultureBonus;
        }
    }
    return PlannerListHolds(claimHolders, candidate) ? x + claimBonus : x;
}

// Adds up the terms both passes share. The caller must have checked `wars` and both nations, as
// they are used here without a test. The random part is drawn on each call, so a candidate scored
// in both passes gets two independent draws.
float WarDeclarationPlanner::ScoreSituation(Nation* target, bool withTargetWarmonger, int32_t own)
{
    Nation* nation = GetNation();
    const NationRelations* relations = wars->GetRelations();
    float c = CurveValueOrZero(relationCurve, relations != nullptr ? relations->GetRelation(nation, target) : 0.0f);
    if (nation->IsAtWar())
        c += ownWarAdjustment;
    // The target's strength as a percentage of the nation's own: 30 against 60 reads the curve at
    // 50. An own strength of 0 would divide by zero, so the two count as equal at 100.
    const float ratio =
        own != 0 ? static_cast<float>(target->GetStrength()) / static_cast<float>(own) * 100.0f : 100.0f;
    c += CurveValueOrZero(strengthRatioCurve, ratio);
    if (target->IsAtWar())
        c += targetAtWarAdjustment;
    if (withTargetWarmonger)
        c += CurveValueOrZero(targetWarmongerCurve, static_cast<float>(WarmongerOf(target)));
    if (const WarOptionModule* options = target->FindWarOptionModule(); options != nullptr && options->IsReady())
        c += CurveValueOrZero(warOptionCurve, static_cast<float>(options->GetValue()));
    if (!target->IsNeighbour(nation))
        c += notNeighbourAdjustment;
    if (const ProvinceAggregateModule* aggregate = ProvinceAggregateModule::Of(nation->GetKind20Module()))
        c += CurveValueOrZero(provinceMaximumCurve, aggregate->GetProvinceMaximum());
    // Places count from 1 once the registry has ranked the nations; 0 means no ranking yet.
    if (target->GetRank() >= 1)
        c += CurveValueOrZero(rankPlaceCurve, static_cast<float>(target->GetRank()));
    c +=
        VantoEngine::Random::Range(0.0f, randomSpread) + CurveValueOrZero(distanceCurve, nation->GetDistanceTo(target));
    // The truce and pact adjustments are added to the score and do not rule the target out here,
    // so a high enough score can still lead to an attempt, which `CanDeclareWar` then has to
    // allow.
    if (const AgreementRegistry* agreements = wars->GetAgreements())
    {
        if (agreements->Find(nation, target, 0) != nullptr)
            c += truceAdjustment;
        if (agreements->Find(nation, target, 1) != nullptr)
            c += pactAdjustment;
    }
    return c + CurveValueOrZero(ownWarmongerCurve, static_cast<float>(WarmongerOf(nation)));
}

// Registers both fields `PickPlan` needs to draw an entry.
SCRIPTRT_CLASS(WarPlanEntry, "Game.dll", "Game", "WarPlanEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("warItemId", &WarPlanEntry::warItemId);
    c.AddField("chance", &WarPlanEntry::chance);
}

SCRIPTRT_CLASS(WarPlanTable, "Game.dll", "Game", "WarPlanTable", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("category", &WarPlanTable::category);
    c.AddField("entries", &WarPlanTable::entries);
}

// Lists the settings only. The last check day, the interval and the chosen plan are absent because
// they travel through `SaveState` and `RestoreState`. A new setting needs a line here and one in
// `CreateFor`, or copies made for a nation will fall back to its default.
SCRIPTRT_CLASS(WarDeclarationPlanner, "Game.dll", "Game", "WarDeclarationPlanner", NationRule)
{
    c.AddField("enabled", &WarDeclarationPlanner::enabled);
    c.AddField("suspended", &WarDeclarationPlanner::suspended);
    c.AddField("intervalBase", &WarDeclarationPlanner::intervalBase);
    c.AddField("intervalSpread", &WarDeclarationPlanner::intervalSpread);
    c.AddField("initialSpread", &WarDeclarationPlanner::initialSpread);
    c.AddField("ownWarmongerCurve", &WarDeclarationPlanner::ownWarmongerCurve);
    c.AddField("targetWarmongerCurve", &WarDeclarationPlanner::targetWarmongerCurve);
    c.AddField("civilisationBonus", &WarDeclarationPlanner::civilisationBonus);
    c.AddField("cultureBonus", &WarDeclarationPlanner::cultureBonus);
    c.AddField("claimBonus", &WarDeclarationPlanner::claimBonus);
    c.AddField("truceAdjustment", &WarDeclarationPlanner::truceAdjustment);
    c.AddField("pactAdjustment", &WarDeclarationPlanner::pactAdjustment);
    c.AddField("warmongerTargetThreshold", &WarDeclarationPlanner::warmongerTargetThreshold);
    c.AddField("relationCurve", &WarDeclarationPlanner::relationCurve);
    c.AddField("notNeighbourAdjustment", &WarDeclarationPlanner::notNeighbourAdjustment);
    c.AddField("targetAtWarAdjustment", &WarDeclarationPlanner::targetAtWarAdjustment);
    c.AddField("strengthRatioCurve", &WarDeclarationPlanner::strengthRatioCurve);
    c.AddField("ownWarAdjustment", &WarDeclarationPlanner::ownWarAdjustment);
    c.AddField("punitiveMinimumWarmonger", &WarDeclarationPlanner::punitiveMinimumWarmonger);
    c.AddField("punitiveCurve", &WarDeclarationPlanner::punitiveCurve);
    c.AddField("chanceFactor", &WarDeclarationPlanner::chanceFactor);
    c.AddField("randomSpread", &WarDeclarationPlanner::randomSpread);
    c.AddField("distanceCurve", &WarDeclarationPlanner::distanceCurve);
    c.AddField("warOptionCurve", &WarDeclarationPlanner::warOptionCurve);
    c.AddField("categoryBonus0", &WarDeclarationPlanner::categoryBonus0);
    c.AddField("categoryBonus1", &WarDeclarationPlanner::categoryBonus1);
    c.AddField("categoryBonus2", &WarDeclarationPlanner::categoryBonus2);
    c.AddField("provinceMaximumCurve", &WarDeclarationPlanner::provinceMaximumCurve);
    c.AddField("rankPlaceCurve", &WarDeclarationPlanner::rankPlaceCurve);
    c.AddField("planTables", &WarDeclarationPlanner::planTables);
    c.AddField("debugEnabled", &WarDeclarationPlanner::debugEnabled);
}
} // namespace Game

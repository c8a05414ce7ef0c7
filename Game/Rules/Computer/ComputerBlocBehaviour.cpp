/*
 * Decides, once per call of OnDay, whether a nation leaves its bloc, helps the members of a bloc
 * it leads, or brings bloc-less nations in. OnDay is the driver: a due leave check runs first,
 * then the member care, then a due invite step, and the two scheduled parts draw a new period each
 * time they fire. The invite step filters, scores and sorts the other nations into candidates and
 * walks them until its action limit is met. Bloc manager, item registry and ranking are looked up
 * afresh at each use, and a missing one makes that part do nothing. The periods must be drawn by
 * Init before the first day, and a restored state must come after Init, which would overwrite it.
 */
#include "Game/Rules/Computer/ComputerBlocBehaviour.h"

#include <algorithm>
#include <cstddef>
#include <limits>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Rules/Computer/NationRuleState.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The liveness test is separate from the null test because an engine object can be destroyed while
// a pointer to it is still held; callers then need to check only for null.
BlocManager* BlocRuleManager()
{
    GameSession* session = GameSession::GetCurrent();
    BlocManager* blocs = session != nullptr ? session->GetBlocManager() : nullptr;
    return VantoEngine::IsAlive(blocs) ? blocs : nullptr;
}

// Reads the relation as a holds it toward b. A null a gives 0, while b is handed on unchecked.
float BlocRuleRelation(const Nation* a, const Nation* b)
{
    return a != nullptr ? a->GetRelationTo(b) : 0.0f;
}

ItemRegistryEntry* BlocRuleEntry(int32_t kind)
{
    ItemRegistry* items = ItemRegistry::GetCurrent();
    return VantoEngine::IsAlive(items) ? items->FindByKind(kind) : nullptr;
}

// Needs a non-null nation. Whether the order is allowed is not tested here: the callers ask
// CanStartItem first, directly or through WouldCareFor.
void BlocRuleStartItem(Nation* nation, Nation* target, ItemRegistryEntry* entry)
{
    if (NationItemModule* items = NationItemModule::Of(nation->GetItemModule()))
        items->StartOrder(entry, target, nullptr, false, -1);
}
} // namespace

// A null nation is accepted and leaves the name null. Only nation, name and relation are set;
// distance and total stay at -1 until BuildCandidates fills them.
ComputerBlocCandidate* ComputerBlocCandidate::New(Nation* nation, float relation)
{
    auto* candidate = static_cast<ComputerBlocCandidate*>(scriptrt::ObjectNew(StaticClass()));
    candidate->nation = nation;
    const NationDefinition* definition = nation != nullptr ? nation->GetDefinition() : nullptr;
    candidate->name = definition != nullptr ? definition->displayName : nullptr;
    candidate->relation = relation;
    return candidate;
}

ComputerBlocBehaviour::ComputerBlocBehaviour()
{
    name = scriptrt::StringNew(Keys::kBlocBehaviourRuleName);
    kind = kKind;
    candidateDistanceCurve = VantoEngine::AnimationCurve::New();
}

// The invite period is drawn before the leave period; swapping the two calls would hand each the
// other's random number and change a seeded run.
void ComputerBlocBehaviour::Init(NationController* owner)
{
    SetController(owner);
    RerollInvitePeriod();
    RerollLeavePeriod();
}

// A new setting has to be added here as well as in the class registration below, or copies fall
// back to its default.
ComputerBlocBehaviour* ComputerBlocBehaviour::CreateFor(NationController* owner) const
{
    auto* copy = NewCopy<ComputerBlocBehaviour>();
    copy->leaveChanceFactor = leaveChanceFactor;
    copy->topRankLimit = topRankLimit;
    copy->incomeRatioLimit = incomeRatioLimit;
    copy->minMemberAcceptance = minMemberAcceptance;
    copy->minCandidateRelation = minCandidateRelation;
    copy->maxCandidates = maxCandidates;
    copy->leaveCheckDays = leaveCheckDays;
    copy->inviteDays = inviteDays;
    copy->inviteDaysRandom = inviteDaysRandom;
    copy->leaveCheckDaysRandom = leaveCheckDaysRandom;
    copy->maxActionsPerStep = maxActionsPerStep;
    copy->sameCivilisationBonus = sameCivilisationBonus;
    copy->randomBonusMax = randomBonusMax;
    // The curve is shared, not cloned: template and copy point to the same object, so an edit to
    // its keys shows in both.
    copy->candidateDistanceCurve = candidateDistanceCurve;
    copy->targetItemKind = targetItemKind;
    // Runs last because the periods are drawn from the day bounds copied above; earlier, they
    // would come from the defaults.
    copy->Init(owner);
    return copy;
}

// The order is the format: invite period first, leave period second, as RestoreState reads them.
void ComputerBlocBehaviour::SaveState(NationRuleState& state) const
{
    state.numbers = {invitePeriod, leavePeriod};
}

void ComputerBlocBehaviour::RestoreState(const NationRuleState& state)
{
    // A state with too few numbers is ignored whole, so the periods drawn by Init stay in force.
    if (state.numbers.size() < 2)
        return;
    invitePeriod = state.numbers[0];
    leavePeriod = state.numbers[1];
}

// The integer range leaves out its upper bound: with inviteDaysRandom at 3 the jitter is 0, 1 or
// 2, so 7 invite days give a period of 7 to 9.
int32_t ComputerBlocBehaviour::GetInviteJitter() const
{
    return VantoEngine::Random::Range(0, inviteDaysRandom);
}

void ComputerBlocBehaviour::RerollInvitePeriod()
{
    invitePeriod = inviteDays + GetInviteJitter();
}

// With the defaults of 30 and 30 the period lies between 30 and 59 days; a random part of 1 always
// gives exactly 30.
void ComputerBlocBehaviour::RerollLeavePeriod()
{
    leavePeriod = leaveCheckDays + VantoEngine::Random::Range(0, leaveCheckDaysRandom);
}

void ComputerBlocBehaviour::OnDay()
{
    Nation* nation = GetNation();
    const GameClock* clock = TimeGroup::GetClock();
    if (nation == nullptr || clock == nullptr)
        return;
    if (clock->IsEveryNthDay(leavePeriod))
    {
        RerollLeavePeriod();
        CheckLeave(nation->GetBloc());
    }
    // The bloc is read again rather than kept from above, since the leave check may just have
    // taken the nation out of it.
    CareForMembers(nation->GetBloc());
    if (clock->IsEveryNthDay(invitePeriod))
    {
        RerollInvitePeriod();
        InviteStep();
    }
}

void ComputerBlocBehaviour::CheckLeave(Bloc* bloc)
{
    Nation* nation = GetNation();
    if (bloc == nullptr || bloc->IsLedBy(nation))
        return;
    const float relation = BlocRuleRelation(nation, bloc->GetLeader());
    // The comparison is strict: with 60 required, a relation of 60 makes no draw and 59 does.
    if (relation < bloc->GetRequiredRelation())
        DrawLeave(bloc, relation);
}

void ComputerBlocBehaviour::DrawLeave(Bloc* bloc, float relation)
{
    BlocManager* blocs = BlocRuleManager();
    if (blocs == nullptr)
        return;
    const float chance = blocs->GetAcceptanceChance(*bloc, relation);
    // A product of 0 never leaves, as no draw is below 0; a chance of 2 with factor 1 always does,
    // as no draw exceeds 1.
    if (VantoEngine::Random::get_value() < chance * leaveChanceFactor)
        blocs->LeaveBloc(GetNation(), bloc, false);
}

void ComputerBlocBehaviour::CareForMembers(Bloc* bloc)
{
    Nation* nation = GetNation();
    if (bloc == nullptr || !bloc->IsLedBy(nation))
        return;
    ItemRegistryEntry* entry = BlocRuleEntry(targetItemKind);
    // An item started may change the membership, and only that can: the walk reads the members in place
    // and copies the rest just before the first start (most days none starts), then goes on over them.
    const GameList<Nation*>& members = bloc->GetMembers();
    for (size_t i = 0; i < members.size(); ++i)
        if (WouldCareFor(nation, members[i], bloc, entry))
        {
            // For the second of four members (i = 1) this copies the last two. From here on the
            // live list must not be walked, because the start below may shift or remove its
            // entries.
            const GameList<Nation*> rest(members.begin() + static_cast<std::ptrdiff_t>(i) + 1, members.end());
            BlocRuleStartItem(nation, members[i], entry);
            // Each remaining member is tested again just before its own start, so the effect of
            // earlier starts on the item counts. Membership is not tested again: one that has left
            // meanwhile is still considered.
            for (Nation* member : rest)
                CareForMember(nation, member, bloc, entry);
            return;
        }
}

void ComputerBlocBehaviour::CareForMember(Nation* leader, Nation* member, Bloc* bloc, ItemRegistryEntry* entry)
{
    if (WouldCareFor(leader, member, bloc, entry))
        BlocRuleStartItem(leader, member, entry);
}

bool ComputerBlocBehaviour::WouldCareFor(Nation* leader, Nation* member, Bloc* bloc,
                                         const ItemRegistryEntry* entry) const
{
    const BlocManager* blocs = BlocRuleManager();
    // The leader is among the members every day: it never cares for itself, and the relation and the
    // chance are only reads.
    if (blocs == nullptr || member == nullptr || member == leader)
        return false;
    const float chance = blocs->GetAcceptanceChance(*bloc, BlocRuleRelation(leader, member));
    return chance >= minMemberAcceptance && CanStartItem(leader, member, entry);
}

// Null entries in the war list are skipped; the nation itself must not be null. BuildCandidates
// uses this to pass over nations with a decided war.
bool ComputerBlocBehaviour::HasDecidedWar(Nation* nation)
{
    return std::any_of(nation->GetWars().begin(), nation->GetWars().end(),
                       [](const War* war) { return war != nullptr && war->IsDecided(); });
}

bool ComputerBlocBehaviour::CanStartItem(Nation* nation, Nation* target, const ItemRegistryEntry* entry)
{
    const NationItemModule* items = nation != nullptr ? NationItemModule::Of(nation->GetItemModule()) : nullptr;
    return items != nullptr && entry != nullptr && items->CanStart(target, entry);
}

// Compares each view of one nation with each of the other, so the cost is the product of the two
// counts. Views no longer alive are skipped, and if no live pair remains the result is -1, which
// also reaches the distance curve as its input. Both nations must be non-null.
float ComputerBlocBehaviour::GetMinProvinceDistance(Nation* a, Nation* b)
{
    float best = std::numeric_limits<float>::max();
    bool any = false;
    for (ProvinceView* first : a->GetProvinceViews())
        for (ProvinceView* second : b->GetProvinceViews())
        {
            if (!VantoEngine::IsAlive(first) || !VantoEngine::IsAlive(second))
                continue;
            best =
                std::min(best, VantoEngine::Vector3::Distance(first->GetAnchorPosition(), second->GetAnchorPosition()));
            any = true;
        }
    return any ? best : -1.0f;
}

// Distance, civilisation flag and random bonus must be set beforehand. A relation of 80, a curve
// value of 0, a shared civilisation at the default bonus of 10 and no random bonus total 90.
void ComputerBlocBehaviour::ScoreCandidate(ComputerBlocCandidate& candidate) const
{
    candidate.distanceValue =
        candidateDistanceCurve != nullptr ? candidateDistanceCurve->Evaluate(candidate.distance) : 0.0f;
    candidate.total = candidate.relation + candidate.distanceValue +
                      (candidate.sameCivilisation ? sameCivilisationBonus : 0.0f) + candidate.randomBonus;
}

// Must stay a strict order, false for a candidate against itself, because the sort relies on it.
// With equal totals, an unknown distance of -1 goes behind any measured one.
bool ComputerBlocBehaviour::ComesBefore(const ComputerBlocCandidate* a, const ComputerBlocCandidate* b)
{
    if (a->total != b->total)
        return a->total > b->total;
    if (a->distance != b->distance)
        return a->distance > b->distance;
    return a->sameCivilisation && !b->sameCivilisation;
}

GameList<ComputerBlocCandidate*> ComputerBlocBehaviour::BuildCandidates() const
{
    GameList<ComputerBlocCandidate*> built;
    Nation* nation = GetNation();
    GameSession* session = GameSession::GetCurrent();
    const WorldRegistry* registry = session != nullptr ? session->GetWorldRegistry() : nullptr;
    if (nation == nullptr || registry == nullptr)
        return built;
    const Civilisation* own = nation->GetPrimaryCivilisation();
    for (Nation* other : registry->GetNations())
    {
        // Liveness comes first because the tests after it read the nation.
        if (!Nation::IsAlive(other) || other->IsPlayer() || other->GetBloc() != nullptr || other == nation ||
            HasDecidedWar(other))
            continue;
        const float relation = BlocRuleRelation(nation, other);
        if (relation < minCandidateRelation)
            continue;
        ComputerBlocCandidate* candidate = ComputerBlocCandidate::New(other, relation);
        candidate->distance = GetMinProvinceDistance(nation, other);
        // Drawn only for nations that passed the filters, so the number of draws per step follows
        // the number of candidates.
        candidate->randomBonus = VantoEngine::Random::Range(0.0f, randomBonusMax);
        const Civilisation* theirs = other->GetPrimaryCivilisation();
        // Civilisations match by key, not by pointer; if either nation has none, they do not
        // match.
        candidate->sameCivilisation =
            theirs != nullptr && own != nullptr && scriptrt::StringEquals(theirs->key, own->key);
        ScoreCandidate(*candidate);
        built.push_back(candidate);
    }
    // Stable, so candidates equal in all three criteria keep the registry's order.
    std::stable_sort(built.begin(), built.end(), &ComputerBlocBehaviour::ComesBefore);
    // A negative limit keeps everyone and 0 keeps nobody. With 7 built and a limit of 5, the two
    // lowest in the order are dropped.
    if (maxCandidates >= 0 && built.size() > static_cast<size_t>(maxCandidates))
        built.resize(static_cast<size_t>(maxCandidates));
    return built;
}

bool ComputerBlocBehaviour::IsTopRanked() const
{
    const WorldCycleManager* ranking = WorldCycleManager::GetCurrent();
    if (ranking == nullptr)
        return false;
    const GameList<Nation*>& ranked = ranking->GetRankedNations();
    // The limit is raised to at least 0 before the cast, as a negative value would turn into a
    // huge unsigned one and let every ranked nation count as top. With fewer ranked nations than
    // places, all of them count.
    const size_t places = std::min(ranked.size(), static_cast<size_t>(std::max(0, topRankLimit)));
    return std::find(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(places), GetNation()) !=
           ranked.begin() + static_cast<std::ptrdiff_t>(places);
}

void ComputerBlocBehaviour::InviteStep()
{
    Nation* nation = GetNation();
    BlocManager* blocs = BlocRuleManager();
    PrimaryModule* primary = nation != nullptr ? PrimaryModule::Of(nation->GetPrimaryModule()) : nullptr;
    if (blocs == nullptr || primary == nullptr)
        return;
    // The income over the expenses; no expenses give no ratio, and no step.
    const int32_t divisor = primary->ComputeExpenses(nullptr);
    if (divisor <= 0)
        return;
    // The sum is made in 64 bits so that a large income plus the offset cannot overflow.
    const float ratio = static_cast<float>(int64_t{primary->ComputeIncome(nullptr)} + blocs->computerProposalOffset) /
                        static_cast<float>(divisor);
    // The step goes on only below the limit: with no offset and expenses of 100, an income of 80
    // gives 0.8 and passes the default 0.9, while 95 stops here.
    if (!IsTopRanked() || !(ratio < incomeRatioLimit))
        return;
    // Kept in the field so GetCandidates shows the latest list; a step that returns earlier leaves
    // the previous one in place.
    candidates = BuildCandidates();
    ItemRegistryEntry* entry = BlocRuleEntry(targetItemKind);
    const float wanted = blocs->defaultRequiredRelation;
    const NationModuleHost* host = nation->GetModuleHost();
    MainStateModule* main = host != nullptr ? host->GetMainState() : nullptr;
    const int32_t strength = main != nullptr ? main->GetValue() : 0;
    int32_t actions = 0;
    // The count is tested after each candidate, so the first one is always considered.
    for (ComputerBlocCandidate* candidate : candidates)
    {
        Nation* other = candidate->nation;
        // The else belongs to this test, not to the inner one: a candidate that qualifies here but
        // fails on strength, bloc or the roll gets no item either and counts as no action.
        if (candidate->relation >= wanted && primary->GetValue() >= blocs->proposalPrimaryCost)
        {
            // The bloc is tested again because actions for earlier candidates came after the list
            // was built. The roll stands last, so it is made only when the other conditions hold.
            if (blocs->GetRequiredStrength(other, nation) <= strength && other->GetBloc() == nullptr &&
                blocs->RollMembership(nation, other))
            {
                blocs->ProposeToNation(nation, other);
                ++actions;
            }
        }
        else if (CanStartItem(nation, other, entry))
        {
            BlocRuleStartItem(nation, other, entry);
            ++actions;
        }
        // At the default of 1 the first action ends the step. A limit of 0 ends it after the first
        // candidate, whether or not anything was started for it.
        if (actions >= maxActionsPerStep)
            break;
    }
}

SCRIPTRT_CLASS(ComputerBlocCandidate, "Game.dll", "Game", "ComputerBlocCandidate", scriptrt::ManagedObject) {}

// Registers the settings only. The two drawn periods are left out and travel through SaveState and
// RestoreState instead.
SCRIPTRT_CLASS(ComputerBlocBehaviour, "Game.dll", "Game", "ComputerBlocBehaviour", NationRule)
{
    c.AddField("leaveChanceFactor", &ComputerBlocBehaviour::leaveChanceFactor);
    c.AddField("topRankLimit", &ComputerBlocBehaviour::topRankLimit);
    c.AddField("incomeRatioLimit", &ComputerBlocBehaviour::incomeRatioLimit);
    c.AddField("minMemberAcceptance", &ComputerBlocBehaviour::minMemberAcceptance);
    c.AddField("minCandidateRelation", &ComputerBlocBehaviour::minCandidateRelation);
    c.AddField("maxCandidates", &ComputerBlocBehaviour::maxCandidates);
    c.AddField("leaveCheckDays", &ComputerBlocBehaviour::leaveCheckDays);
    c.AddField("inviteDays", &ComputerBlocBehaviour::inviteDays);
    c.AddField("inviteDaysRandom", &ComputerBlocBehaviour::inviteDaysRandom);
    c.AddField("leaveCheckDaysRandom", &ComputerBlocBehaviour::leaveCheckDaysRandom);
    c.AddField("maxActionsPerStep", &ComputerBlocBehaviour::maxActionsPerStep);
    c.AddField("sameCivilisationBonus", &ComputerBlocBehaviour::sameCivilisationBonus);
    c.AddField("randomBonusMax", &ComputerBlocBehaviour::randomBonusMax);
    c.AddField("candidateDistanceCurve", &ComputerBlocBehaviour::candidateDistanceCurve);
    c.AddField("targetItemKind", &ComputerBlocBehaviour::targetItemKind);
}
} // namespace Game

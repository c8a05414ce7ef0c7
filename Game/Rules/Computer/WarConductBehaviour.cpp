/*
 * Conducts a computer nation's running wars: it ends stalemates, makes peace offers and answers
 * those of the other side. DailyStep drives it all; two countdowns start ReviewWars, which hands
 * wars to ConsiderWar, and HandleOffer then either builds an offer or answers one. Decisions turn
 * on the war's score seen from this nation, measured against decisiveScore. Init has to run first,
 * as it finds the war manager and the clock and starts the countdowns. Demands also need the war
 * declaration rule of the same controller, whose plan and tables name the terms.
 */
#include "Game/Rules/Computer/WarConductBehaviour.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Wars/PeaceTerm.h"
#include "Game/Diplomacy/Wars/ProvinceScoreRules.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Base/CurveValue.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Computer/NationRuleState.h"
#include "Game/Rules/Computer/WarDeclarationPlanner.h"
#include "Game/Rules/Stages/NationStageTable.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Searches the side's bloc list, so a bloc member counts as belonging to the side even when the
// war names another nation as attacker or defender. A dead or null side, or a null member, gives
// false.
bool ConductGroupHolds(const Nation* side, const Nation* member)
{
    if (!Nation::IsAlive(side) || member == nullptr)
        return false;
    const GameList<Nation*>& group = side->GetBlocMemberList();
    return std::find(group.begin(), group.end(), member) != group.end();
}

// Brings a module's value to a float whatever its stored type: a float is passed on, anything else
// is read as an integer and converted. A missing module counts as 0.
float ConductModuleValue(NationModule* module)
{
    if (module == nullptr)
        return 0.0f;
    const MemberValue value = module->GetValueObject();
    return value.type == MemberType::Float ? value.floatValue : static_cast<float>(value.intValue);
}
} // namespace

WarConductBehaviour::WarConductBehaviour()
{
    name = scriptrt::StringNew(Keys::kWarConductRuleName);
    kind = kKind;
    // The curves start as fresh objects for the designer to fill; CreateFor replaces those of a
    // copy with the template's.
    durationCurve = VantoEngine::AnimationCurve::New();
    strengthCurve = VantoEngine::AnimationCurve::New();
    conditionCurve = VantoEngine::AnimationCurve::New();
    opponentEconomyCurve = VantoEngine::AnimationCurve::New();
    secondValueCurve = VantoEngine::AnimationCurve::New();
}

void WarConductBehaviour::Init(NationController* owner)
{
    SetController(owner);
    session = GameSession::GetCurrent();
    // CreateFor hands over the template's war manager before calling Init, so a manager already
    // set is kept and the session's is only the fallback.
    if (wars == nullptr)
        wars = GetSessionWarManager();
    levels = session != nullptr ? session->GetWorldRegistry() : nullptr;
    clock = session != nullptr ? session->GetClock() : nullptr;
    decisiveScore = kDecisiveScore;
    demandCountdown = demandCountdownReset;
    // The unfiltered review waits a full period, while countdownB starts at 0 so that the filtered
    // review runs on the very first daily step.
    countdownA = reviewPeriodA;
    countdownB = 0;
}

// Builds a nation's own rule from the designer template. The curves are copied as pointers, so all
// copies share the template's curve objects and a change to one curve reaches every nation. A new
// designer setting has to be added here as well as to the field registration at the end, or copies
// keep its default.
WarConductBehaviour* WarConductBehaviour::CreateFor(NationController* owner) const
{
    auto* copy = NewCopy<WarConductBehaviour>();
    copy->reviewPeriodA = reviewPeriodA;
    copy->reviewPeriodB = reviewPeriodB;
    copy->demandCountdownReset = demandCountdownReset;
    copy->planWindow = planWindow;
    copy->longWarAge = longWarAge;
    copy->conditionThreshold = conditionThreshold;
    copy->lowScoreLimit = lowScoreLimit;
    copy->multiWarConstant = multiWarConstant;
    copy->durationCurve = durationCurve;
    copy->strengthCurve = strengthCurve;
    copy->conditionCurve = conditionCurve;
    copy->opponentEconomyCurve = opponentEconomyCurve;
    copy->secondValueCurve = secondValueCurve;
    copy->opponentKind0 = opponentKind0;
    copy->opponentKind1 = opponentKind1;
    copy->opponentKind2 = opponentKind2;
    copy->ownKind0 = ownKind0;
    copy->ownKind1 = ownKind1;
    copy->ownKind2 = ownKind2;
    copy->wars = wars;
    // Last, because Init loads the countdowns from demandCountdownReset and reviewPeriodA, which
    // must already hold the template's values.
    copy->Init(owner);
    return copy;
}

void WarConductBehaviour::SaveState(NationRuleState& state) const
{
    // The position in the list is the format: RestoreState reads the same four values by index, so
    // the order must not change and a new value belongs at the end.
    state.numbers.push_back(decisiveScore);
    state.numbers.push_back(demandCountdown);
    state.numbers.push_back(countdownA);
    state.numbers.push_back(countdownB);
}

void WarConductBehaviour::RestoreState(const NationRuleState& state)
{
    // A state with fewer than four numbers is ignored as a whole, which leaves the values set by
    // Init; nothing is restored halfway.
    if (state.numbers.size() < 4)
        return;
    decisiveScore = state.numbers[0];
    demandCountdown = state.numbers[1];
    countdownA = state.numbers[2];
    countdownB = state.numbers[3];
}

// Falls back to the war manager's clock when Init found none in the session. The result can still
// be null, and callers check for that.
GameClock* WarConductBehaviour::GetClock() const
{
    if (clock != nullptr)
        return clock;
    return wars != nullptr ? wars->GetClock() : nullptr;
}

WarDeclarationPlanner* WarConductBehaviour::GetWarDeclarationBehaviour()
{
    // Looked up on first use and then kept. A failed search is not remembered, so a planner added
    // to the controller later is still found.
    if (warPlan == nullptr && VantoEngine::IsAlive(GetController()))
        warPlan = dynamic_cast<WarDeclarationPlanner*>(GetController()->FindBehaviour(WarDeclarationPlanner::kKind));
    return warPlan;
}

// ---- Terms ----

int32_t WarConductBehaviour::Strength(const Nation* nation)
{
    if (!Nation::IsAlive(nation))
        return 0;
    // A bloc's strength stands for each of its members, so a small member of a strong bloc is
    // rated as the bloc.
    if (const Bloc* bloc = nation->GetBloc())
        return bloc->GetStrength();
    return MainStateModule::StrengthOf(*nation);
}

// Whoever is not on the attacker's side is taken to be on the defender's, so this is meaningful
// only for a war the nation takes part in.
Nation* WarConductBehaviour::Opponent(const War* war) const
{
    return ConductGroupHolds(war->GetAttacker(), GetNation()) ? war->GetDefender() : war->GetAttacker();
}

// Sorts an offer by what its maker wants. The state is seen from the record's own side, so
// kOpponentGives means that the maker demands something, and an offer without terms is a white
// peace.
int32_t WarConductBehaviour::OfferKind(const WarSideRecord& offer)
{
    switch (offer.GetState())
    {
    case WarSideRecord::kNoTerms:
        return kWhitePeace;
    case WarSideRecord::kOpponentGives:
        return kDemands;
    default:
        return kOtherOffer;
    }
}

// Days since the war began. Without a clock today counts as day 0, so a war begun on day 40 gets
// the age -40.
int32_t WarConductBehaviour::WarAge(const War* war) const
{
    const GameClock* today = GetClock();
    return (today != nullptr ? today->GetDay() : 0) - war->GetStartDay();
}

// The nation's war weariness (its kind-5 value) is its condition; its standing (kind 19) the second value.
float WarConductBehaviour::ConditionValue() const
{
    const Nation* nation = GetNation();
    return nation != nullptr ? ConductModuleValue(nation->GetKind5Module()) : 0.0f;
}

float WarConductBehaviour::SecondValue() const
{
    const Nation* nation = GetNation();
    return nation != nullptr ? ConductModuleValue(nation->GetKind19Module()) : 0.0f;
}

// The category of the nation's stage record; a dead nation or one without a record counts as
// category 0.
int32_t WarConductBehaviour::KindOf(const Nation* nation)
{
    const NationStage* stage = Nation::IsAlive(nation) ? nation->GetIndexedRecord() : nullptr;
    return stage != nullptr ? stage->category : 0;
}

// Picks one of two sets of designer constants by category, one for the opponent and one for the
// nation itself. A category outside 0..2 adds nothing to the acceptance score.
float WarConductBehaviour::KindConstant(int32_t nationKind, bool opponent) const
{
    switch (nationKind)
    {
    case 0:
        return opponent ? opponentKind0 : ownKind0;
    case 1:
        return opponent ? opponentKind1 : ownKind1;
    case 2:
        return opponent ? opponentKind2 : ownKind2;
    default:
        return 0.0f;
    }
}

// ---- Schedule and reviews ----

bool WarConductBehaviour::IsOwnDecisionMaker() const
{
    const Nation* nation = GetNation();
    if (nation == nullptr)
        return false;
    // Within a bloc only the leader conducts the wars; a nation outside any bloc decides for
    // itself.
    const Bloc* bloc = nation->GetBloc();
    return bloc == nullptr || bloc->GetLeader() == nation;
}

void WarConductBehaviour::DailyStep()
{
    // This return also skips the countdowns, so a plain member's schedule stands still until it
    // leads the bloc or leaves it.
    if (!IsOwnDecisionMaker() || wars == nullptr)
        return;
    // Every day, not on the review periods: the stalemate's day is exact. A copy, as a peace ends its war.
    const GameClock* today = GetClock();
    const GameList<War*> running = GetNation()->GetWars();
    for (War* war : running)
        if (war != nullptr && today != nullptr)
            (void)EndStalemate(war, today->GetDay());
    // The countdown is refilled before it is lowered at the end of the same step, so the period is
    // exact: with reviewPeriodB 3 the review runs on steps 1, 4 and 7.
    if (countdownB <= 0)
    {
        countdownB = reviewPeriodB;
        ReviewWars(true);
    }
    // When both reviews fall on one day, a war below the decisive score with special units
    // committed is considered twice, with its score read anew each time.
    if (countdownA <= 0)
    {
        countdownA = reviewPeriodA;
        ReviewWars(false);
    }
    --demandCountdown;
    --countdownA;
    --countdownB;
}

// Offers or accepts a white peace once the front has stood still for kStalematePeaceDays, the day
// that number is reached included. True means that a peace was accepted or that the nation's own
// proposal is now out.
bool WarConductBehaviour::EndStalemate(War* war, int32_t today)
{
    const WarFront* front = war != nullptr ? war->GetLink() : nullptr;
    if (front == nullptr || front->IsEnded() || front->GetStalemateDays(today) < kStalematePeaceDays)
        return false;
    WarSideRecord* own = war->GetSideRecordFor(GetNation());
    if (own == nullptr)
        return false;
    WarSideRecord* theirs =
        own == war->GetAttackerSideRecord() ? war->GetDefenderSideRecord() : war->GetAttackerSideRecord();
    // A white peace already waiting is accepted instead of being met with a second one. When both
    // sides follow this rule, the first to take its step proposes and the other accepts on its own
    // step.
    if (theirs != nullptr && theirs->GetProposalState() == WarSideRecord::kProposed &&
        OfferKind(*theirs) == kWhitePeace)
    {
        theirs->Accept();
        return true;
    }
    // A white peace of one's own that is still out needs no renewal, so the daily call does not
    // propose it again and again.
    const bool ownWhitePeaceOut = own->GetProposalState() == WarSideRecord::kProposed && OfferKind(*own) == kWhitePeace;
    if (ownWhitePeaceOut || own->IsLocked() || !own->CanPropose())
        return false;
    // Takes back whatever offer is still out, such as a demand, so that the white peace takes its
    // place.
    own->Withdraw();
    SubmitWhitePeace(own);
    // Propose reports nothing here, so the record's state is read to see whether the offer really
    // went out.
    return own->GetProposalState() == WarSideRecord::kProposed;
}

void WarConductBehaviour::ReviewWars(bool filter)
{
    Nation* nation = GetNation();
    GameList<War*>& own = nation->GetWars();
    // Walks backwards so that removing the current war does not shift the ones still to come. The
    // decrement inside the condition ends the unsigned index at 0 without wrapping.
    for (size_t i = own.size(); i-- > 0;)
    {
        // A war ended during the walk shortens the list.
        if (i >= own.size() || own[i] == nullptr)
            continue;
        War* war = own[i];
        const int32_t score = war->GetBalanceFor(nation);
        // The two modes select differently. With a decisive score of 80, a war at 85 is taken only
        // by the filtered review, and a war at 30 without special units only by the unfiltered
        // one.
        if (filter ? !IsWorthReviewing(war) : score >= decisiveScore)
            continue;
        ConsiderWar(war, score);
    }
}

// A war passes the filter when its score is decisive or when the nation's side has at least one
// special unit in its forces. A war without a front never passes.
bool WarConductBehaviour::IsWorthReviewing(War* war) const
{
    if (war == nullptr || war->GetLink() == nullptr)
        return false;
    if (war->GetBalanceFor(GetNation()) >= decisiveScore)
        return true;
    // The marked entries are the special units the side has committed.
    const FrontSide* side = war->GetLink()->GetSideOf(GetNation());
    if (side == nullptr || side->GetForces() == nullptr)
        return false;
    for (const auto& [type, entry] : side->GetForces()->entries)
        if (type != nullptr && type->special && entry != nullptr && entry->count > 0)
            return true;
    return false;
}

void WarConductBehaviour::ConsiderWar(War* war, int32_t score)
{
    WarSideRecord* own = war->GetSideRecordFor(GetNation());
    if (own == nullptr)
        return;
    WarSideRecord* theirs =
        own == war->GetAttackerSideRecord() ? war->GetDefenderSideRecord() : war->GetAttackerSideRecord();
    // The other side's offer comes first: accepting it can end the war and make an offer of one's
    // own pointless.
    if (theirs != nullptr)
        HandleOffer(theirs, war, score);
    // Answering may have ended the war.
    if (own->GetWar() != nullptr &&
        std::find(wars->GetWars().begin(), wars->GetWars().end(), war) != wars->GetWars().end())
        HandleOffer(own, war, score);
}

void WarConductBehaviour::HandleOffer(WarSideRecord* offer, War* war, int32_t score)
{
    const Nation* nation = GetNation();
    // Whose record this is decides the role: on the nation's own side it is an offer to make, on
    // the enemy's an offer to answer.
    if (ConductGroupHolds(offer->GetOwnNation(), nation))
    {
        // Fronts are not timed here: no war runs out of time.
        const bool expired = false;
        // The nation asks for something only while the score is above 0; a level or losing war
        // brings no offer from here.
        if (offer->IsLocked() || !(expired || score > 0))
            return;
        // Only a record still being edited is filled, so an offer that is already out is not
        // overwritten while it waits for its answer.
        if (offer->GetProposalState() != WarSideRecord::kEditing || !offer->CanPropose())
            return;
        // MakeOffer uses the planner without testing it, so this check must stay in front. It also
        // means that a nation without that rule makes no offers here, not even a white peace.
        if (GetWarDeclarationBehaviour() == nullptr)
            return;
        MakeOffer(war, score, offer);
        return;
    }
    if (ConductGroupHolds(offer->GetEnemyNation(), nation) && offer->GetProposalState() == WarSideRecord::kProposed)
        RespondToOffer(war, score, offer);
}

void WarConductBehaviour::SubmitWhitePeace(WarSideRecord* offer)
{
    // Clearing the record is all the preparation needed, as an offer without terms is what
    // OfferKind reads as a white peace.
    offer->Reset();
    offer->Propose();
}

void WarConductBehaviour::MakeOffer(War* war, int32_t score, WarSideRecord* offer)
{
    const int32_t age = WarAge(war);
    // All three conditions must hold. With a long-war age of 100, a threshold of 50 and a limit of
    // 10, a war aged 120 at condition 55 and score 8 ends in a white peace offer, while score 11
    // goes on to a demand.
    if (age >= longWarAge && ConditionValue() >= static_cast<float>(conditionThreshold) && score <= lowScoreLimit)
    {
        SubmitWhitePeace(offer);
        return;
    }
    WarDeclarationPlanner* plan = GetWarDeclarationBehaviour();
    if (plan->GetPlanChosen())
    {
        // The planned item is demanded only while the war is younger than planWindow. After that
        // the flag is cleared on the planner itself, so later offers go straight to the random
        // draw.
        if (age < planWindow)
        {
            AddPlannedDemand(war, score, offer);
            return;
        }
        plan->SetPlanChosen(false);
    }
    AddRandomDemand(war, score, offer);
}

void WarConductBehaviour::AddPlannedDemand(War* war, int32_t score, WarSideRecord* offer)
{
    AddDemand(war, score, offer, GetWarDeclarationBehaviour()->GetPlannedItemId());
}

void WarConductBehaviour::AddRandomDemand(War* war, int32_t score, WarSideRecord* offer)
{
    int32_t termId = kDefaultTermId;
    // When no term is drawn nothing is proposed, and the next review can try again.
    if (DrawTerm(termId, offer))
        AddDemand(war, score, offer, termId);
}

// Draws a term from the plan table of the nation's category. The id is written even on failure and
// may then name a term that was drawn but not available, so callers must go by the result.
bool WarConductBehaviour::DrawTerm(int32_t& termId, WarSideRecord* offer)
{
    termId = kDefaultTermId;
    WarDeclarationPlanner* plan = GetWarDeclarationBehaviour();
    if (plan == nullptr || plan->planTables == nullptr)
        return false;
    const int32_t ownKind = KindOf(GetNation());
    const WarPlanTable* table = nullptr;
    // The first table of the nation's category wins; later ones of the same category are not
    // looked at.
    for (int32_t i = 0; i < plan->planTables->Count() && table == nullptr; ++i)
        if (const WarPlanTable* candidate = (*plan->planTables)[i];
            candidate != nullptr && candidate->category == ownKind)
            table = candidate;
    if (table == nullptr || table->entries == nullptr)
        return false;
    // Earlier choices are cleared first so that they cannot affect which terms are available. The
    // offer therefore stays empty when the draw then fails.
    offer->Reset();
    float notTaken = 0.0f;
    for (int32_t round = 0; round < kDrawRounds; ++round)
    {
        // Each entry gets its own roll in table order, so earlier entries have the advantage: with
        // two available entries of chance 0.5, the first round takes the first in half the cases
        // and the second in a quarter.
        for (int32_t i = 0; i < table->entries->Count(); ++i)
        {
            const WarPlanEntry* option = (*table->entries)[i];
            if (option == nullptr)
                continue;
            const float r = VantoEngine::Random::Range(0.0f, 1.0f);
            if (r <= option->chance)
            {
                termId = option->warItemId;
                if (offer->IsTermAvailable(wars->FindTerm(termId), WarSideRecord::kOpponentGives))
                    return true;
            }
            else
                notTaken += option->chance;
        }
        // A sum of 0 means that no entry with a real chance has missed its roll: they were all
        // drawn and found unavailable, or there were none. Another round could not help.
        if (notTaken <= 0.0f)
            return false;
    }
    return false;
}

// Adds one term to the offer and proposes it. Cession and release need a province as well; other
// terms are simply switched on. Each early return leaves the offer unproposed.
void WarConductBehaviour::AddDemand(War* war, int32_t score, WarSideRecord* offer, int32_t termId)
{
    PeaceTerm* term = wars->FindTerm(termId);
    if (term == nullptr)
        return;
    if (term->type != PeaceTerm::kCession && term->type != PeaceTerm::kRelease)
    {
        if (offer->GetTotalCost() > static_cast<float>(score))
            return;
        offer->SetState(WarSideRecord::kOpponentGives);
        // Toggling a term that is already chosen would take it out again, hence the test.
        if (!offer->IsTermChosen(term, WarSideRecord::kOpponentGives))
            offer->ToggleTerm(term, WarSideRecord::kOpponentGives);
    }
    else
    {
        if (offer->IsTermChosen(term, WarSideRecord::kOpponentGives))
            return;
        // The province is picked before the offer's state is touched, so finding none leaves the
        // record as it was.
        Province* province = ChooseProvince(war, score, offer);
        if (province == nullptr)
            return;
        offer->SetState(WarSideRecord::kOpponentGives);
        if (term->type == PeaceTerm::kCession)
            offer->ToggleCession(province, term);
        else
            offer->ToggleRelease(province, term);
    }
    demandCountdown = demandCountdownReset;
    offer->Propose();
}

// ---- Provinces ----

bool WarConductBehaviour::IsProvinceCandidate(const Province* province, const Nation* target, float total,
                                              int32_t score, float& price) const
{
    if (province == nullptr)
        return false;
    const Nation* owner = province->GetOwner();
    // A capital can be taken only when it is its owner's last province.
    if (province->IsCapital() && owner != nullptr && owner->GetProvinces().size() > 1)
        return false;
    const ProvinceScoreRules* rules = wars->GetProvinceScoreRules();
    price = rules != nullptr ? static_cast<float>(rules->ComputeScore(province, target)) : 0.0f;
    // The price comes on top of what the offer already costs, and an exact match is enough: with a
    // total of 20 and a price of 15, a score of 35 passes and 34 does not. Without score rules the
    // price is 0.
    return static_cast<float>(score) >= total + price;
}

Province* WarConductBehaviour::ChooseListedProvince(const Nation* target, float total, int32_t score) const
{
    const NationDefinition* definition = GetNation()->GetDefinition();
    if (definition == nullptr || definition->claimKeys == nullptr)
        return nullptr;
    // The order of the claims is their priority: the first one the target holds and the score
    // covers is taken, even if a later one is worth more.
    for (int32_t i = 0; i < definition->claimKeys->Count(); ++i)
    {
        const ProvinceKeyEntry* claim = (*definition->claimKeys)[i];
        Province* province = claim != nullptr ? target->FindProvince(claim->key) : nullptr;
        float price = 0.0f;
        if (province != nullptr && IsProvinceCandidate(province, target, total, score, price))
            return province;
    }
    return nullptr;
}

Province* WarConductBehaviour::ChooseNearProvince(Nation* target, float total, int32_t score) const
{
    for (Province* province : GetNation()->GetEntriesToward(target))
    {
        float price = 0.0f;
        // An entry toward the target may belong to another nation, so the owner is compared before
        // the price is worked out. The first fit wins here too.
        if (province != nullptr && province->GetOwner() == target &&
            IsProvinceCandidate(province, target, total, score, price))
            return province;
    }
    return nullptr;
}

Province* WarConductBehaviour::ChooseProvince(War* war, int32_t score, const WarSideRecord* offer) const
{
    Nation* target = Opponent(war);
    // In a bloc the leader stands for the whole side, so provinces are sought among the leader's
    // and not those of the member named in the war.
    if (Nation* leader = target != nullptr ? target->GetBlocLeader() : nullptr)
        target = leader;
    if (!Nation::IsAlive(target))
        return nullptr;
    const float total = offer->GetTotalCost();
    // A nation prefers the provinces it claims; it looks at its borders only past its first stage.
    const NationDefinition* definition = GetNation()->GetDefinition();
    if (definition != nullptr && definition->claimKeys != nullptr && definition->claimKeys->Count() > 0)
        if (Province* listed = ChooseListedProvince(target, total, score))
            return listed;
    // Reached also when the nation has claims but none fits. Category 0 stops there, while the
    // others go on to the provinces toward the target.
    return KindOf(GetNation()) != 0 ? ChooseNearProvince(target, total, score) : nullptr;
}

// ---- Answers ----

void WarConductBehaviour::RespondToOffer(War* war, int32_t score, WarSideRecord* offer)
{
    // The other side's advantage: a score of -30 gives 30, and a war the nation is winning gives a
    // negative number.
    const int32_t d = -score;
    const float total = offer->GetTotalCost();
    const bool expired = false;
    const int32_t offerKind = OfferKind(*offer);
    bool accept = false;
    // A white peace is weighed here only while the nation is not decisively beaten; at
    // -decisiveScore or lower it falls through to the cost rules below.
    if (offerKind == kWhitePeace && (expired || score > -decisiveScore))
    {
        const int32_t age = WarAge(war);
        accept =
            expired || (age >= longWarAge && score <= 0 && ConditionValue() >= static_cast<float>(conditionThreshold));
    }
    else
    {
        const auto advantage = static_cast<float>(d);
        const bool eligible = offerKind == kDemands ? (total <= advantage && d < decisiveScore)
                                                    : (total >= advantage && d < decisiveScore);
        // Three ways to accept. With a decisive score of 100 and a score of -40, a demand costing
        // 30 is within the advantage of 40 and passes only if AcceptanceScore reaches 30. An offer
        // of another kind costing 30 is accepted at once by the second rule. At -100 or worse,
        // whatever costs no more than the advantage is accepted.
        accept = (total <= advantage && d >= decisiveScore) ||
                 (total < advantage && score <= 0 && offerKind != kDemands) ||
                 (eligible && AcceptanceScore(war) >= total);
    }
    // Every offer that gets here is answered at once, so none is left waiting for a later review.
    if (accept)
        offer->Accept();
    else
        offer->Reject();
}

// Reads the strength curve at own strength over the opponent's: 300 against 200 gives 1.5. Two
// sides without any strength count as equal, with ratio 1.
float WarConductBehaviour::StrengthTerm(const Nation* owner, const Nation* opponent) const
{
    const int32_t own = Strength(owner);
    const int32_t theirs = Strength(opponent);
    float ratio = 1.0f;
    if (theirs != 0)
        ratio = static_cast<float>(own) / static_cast<float>(theirs);
    else if (own != 0)
    {
        // No finite ratio: the curve's end stands for "far stronger".
        const int32_t keys = strengthCurve != nullptr ? strengthCurve->get_length() : 0;
        ratio = keys > 0 ? strengthCurve->get_Item(keys - 1).m_Time : 1.0f;
    }
    return CurveValueOrZero(strengthCurve, ratio);
}

// Sums the nation's readiness to accept, which RespondToOffer compares directly with the offer's
// total cost. The curves and constants are therefore on the same scale as term costs, and a
// negative one makes the nation more stubborn.
float WarConductBehaviour::AcceptanceScore(War* war) const
{
    Nation* nation = GetNation();
    Nation* opponent = Opponent(war);
    // The constant counts only from the second simultaneous war onward, and it does not grow with
    // further wars.
    const float multiWar = nation->GetWars().size() < 2 ? 0.0f : multiWarConstant;
    return CurveValueOrZero(durationCurve, static_cast<float>(WarAge(war))) + multiWar +
           CurveValueOrZero(conditionCurve, ConditionValue()) +
           CurveValueOrZero(opponentEconomyCurve, PeaceTerm::EconomicSize(opponent)) +
           KindConstant(KindOf(opponent), true) + KindConstant(KindOf(nation), false) + StrengthTerm(nation, opponent) +
           CurveValueOrZero(secondValueCurve, SecondValue());
}

// Registers the designer settings under their field names. The countdowns and decisiveScore are
// absent because they are running state, which SaveState and RestoreState carry.
SCRIPTRT_CLASS(WarConductBehaviour, "Game.dll", "Game", "WarConductBehaviour", NationRule)
{
    c.AddField("reviewPeriodA", &WarConductBehaviour::reviewPeriodA);
    c.AddField("reviewPeriodB", &WarConductBehaviour::reviewPeriodB);
    c.AddField("demandCountdownReset", &WarConductBehaviour::demandCountdownReset);
    c.AddField("planWindow", &WarConductBehaviour::planWindow);
    c.AddField("longWarAge", &WarConductBehaviour::longWarAge);
    c.AddField("conditionThreshold", &WarConductBehaviour::conditionThreshold);
    c.AddField("lowScoreLimit", &WarConductBehaviour::lowScoreLimit);
    c.AddField("multiWarConstant", &WarConductBehaviour::multiWarConstant);
    c.AddField("durationCurve", &WarConductBehaviour::durationCurve);
    c.AddField("strengthCurve", &WarConductBehaviour::strengthCurve);
    c.AddField("conditionCurve", &WarConductBehaviour::conditionCurve);
    c.AddField("opponentEconomyCurve", &WarConductBehaviour::opponentEconomyCurve);
    c.AddField("secondValueCurve", &WarConductBehaviour::secondValueCurve);
    c.AddField("opponentKind0", &WarConductBehaviour::opponentKind0);
    c.AddField("opponentKind1", &WarConductBehaviour::opponentKind1);
    c.AddField("opponentKind2", &WarConductBehaviour::opponentKind2);
    c.AddField("ownKind0", &WarConductBehaviour::ownKind0);
    c.AddField("ownKind1", &WarConductBehaviour::ownKind1);
    c.AddField("ownKind2", &WarConductBehaviour::ownKind2);
}
} // namespace Game

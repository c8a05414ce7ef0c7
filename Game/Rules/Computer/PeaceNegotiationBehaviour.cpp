/*
 * Run passes each of the nation's wars whose front has a controller on both sides to ConsiderLink,
 * which finds the nation's own side record and the opposing one. It then works through three steps
 * in order: the other side's proposal, the nation's own standing proposal, and a possible new one.
 * An acceptance can end the war, so the later steps first check that the same front is still live.
 * All steps use one balance reading, and lastOfferDays, keyed by front, spaces out the demands and
 * is what gets saved. Without a war manager Run does nothing.
 */
#include "Game/Rules/Computer/PeaceNegotiationBehaviour.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Wars/PeaceTerm.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Base/CurveValue.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Computer/NationRuleState.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
bool NegotiationIsOut(const WarSideRecord* record)
{
    return record != nullptr && record->GetProposalState() == WarSideRecord::kProposed;
}

// What a proposal gives one nation: points of its terms, cessions and releases.
int32_t NegotiationPointsFor(const WarSideRecord& offer, int32_t who)
{
    // Each kind is floored at 0 on its own, so a negative count cannot cancel another: 10, -4 and
    // 5 give 15, not 11.
    return std::max(0, offer.GetTermPoints(who)) + std::max(0, offer.GetCessionPoints(who)) +
           std::max(0, offer.GetReleasePoints(who));
}
} // namespace

PeaceNegotiationBehaviour::PeaceNegotiationBehaviour()
{
    name = scriptrt::StringNew(Keys::kPeaceNegotiationRuleName);
    kind = kKind;
    offerCurve = VantoEngine::AnimationCurve::New();
}

void PeaceNegotiationBehaviour::Init(NationController* owner)
{
    // Only a missing manager is looked up, so one set beforehand, as CreateFor does, is kept.
    if (wars == nullptr)
        wars = GetSessionWarManager();
    SetOwner(owner);
}

PeaceNegotiationBehaviour* PeaceNegotiationBehaviour::CreateFor(NationController* owner) const
{
    auto* copy = NewCopy<PeaceNegotiationBehaviour>();
    copy->offerCooldown = offerCooldown;
    copy->acceptanceFactor = acceptanceFactor;
    copy->balanceLimit = balanceLimit;
    // The curve pointer is shared, so a later change to the curve object shows in both rules. The
    // last-offer days are not handed over here.
    copy->offerCurve = offerCurve;
    copy->wars = wars;
    copy->Init(owner);
    return copy;
}

void PeaceNegotiationBehaviour::SaveState(NationRuleState& state) const
{
    if (wars == nullptr)
        return;
    const GameList<War*>& running = wars->GetWars();
    // The numbers are flat pairs of war position and day: fronts at positions 0 and 2 with days 12
    // and 15 give 0, 12, 2, 15. Positions count null entries too, so the war list must have the
    // same order when the state is restored.
    for (size_t i = 0; i < running.size(); ++i)
        if (const int32_t* day = running[i] != nullptr && running[i]->GetLink() != nullptr
                                     ? lastOfferDays.Find(running[i]->GetLink())
                                     : nullptr)
        {
            state.numbers.push_back(static_cast<int32_t>(i));
            state.numbers.push_back(*day);
        }
}

void PeaceNegotiationBehaviour::RestoreState(const NationRuleState& state)
{
    lastOfferDays.Clear();
    if (wars == nullptr)
        return;
    const GameList<War*>& running = wars->GetWars();
    // Testing i + 1 ignores an unpaired last number and is correct for an empty list. The wars
    // must already be loaded, as a position that is out of range or has no front drops its pair.
    for (size_t i = 0; i + 1 < state.numbers.size(); i += 2)
    {
        const int32_t position = state.numbers[i];
        WarFront* front = position >= 0 && static_cast<size_t>(position) < running.size() &&
                                  running[static_cast<size_t>(position)] != nullptr
                              ? running[static_cast<size_t>(position)]->GetLink()
                              : nullptr;
        if (front != nullptr)
            lastOfferDays.Set(front, state.numbers[i + 1]);
    }
}

int32_t PeaceNegotiationBehaviour::Today() const
{
    const GameClock* clock = wars != nullptr ? wars->GetClock() : nullptr;
    return clock != nullptr ? clock->GetDay() : 0;
}

void PeaceNegotiationBehaviour::Run()
{
    Nation* nation = GetNation();
    if (nation == nullptr || wars == nullptr)
        return;
    // A copy: an accepted proposal ends its war and takes it out of the nation's list.
    const GameList<War*> running = nation->GetWars();
    for (War* war : running)
    {
        const WarFront* front = war != nullptr ? war->GetLink() : nullptr;
        if (front == nullptr || front->GetFirstSide()->GetEffectiveController() == nullptr ||
            front->GetSecondSide()->GetEffectiveController() == nullptr)
            continue;
        ConsiderLink(war);
    }
}

void PeaceNegotiationBehaviour::ConsiderLink(War* war)
{
    Nation* nation = GetNation();
    // A nation without a bloc decides for itself; inside a bloc only the leader goes on.
    if (const Bloc* bloc = nation->GetBloc(); bloc != nullptr && bloc->GetLeader() != nation)
        return;
    WarFront* front = war->GetLink();
    if (front->GetState() != FrontState::Fighting)
        return;
    const FrontSide* side = front->GetSideOf(nation);
    if (side == nullptr)
        return;
    // A spawned nation's side with its own action enabled keeps to that action.
    if (nation->IsSpawned() && side->IsActionEnabled())
        return;
    WarSideRecord* own = war->GetSideRecordFor(nation);
    if (own == nullptr)
        return;
    // This may be null; ConsiderOffer then returns at once, because a null record has no proposal
    // out.
    WarSideRecord* other =
        own == war->GetAttackerSideRecord() ? war->GetDefenderSideRecord() : war->GetAttackerSideRecord();
    const int32_t balance = front->GetBalanceFor(side);
    ConsiderOffer(own, other, balance);
    // Passing the own record twice makes ConsiderOffer withdraw instead of accept. Once withdrawn,
    // the proposal no longer counts as out for OwnOfferStep below.
    if (!war->IsDecided() && war->GetLink() == front && !front->IsEnded())
        ConsiderOffer(own, own, balance);
    if (!war->IsDecided() && war->GetLink() == front && !front->IsEnded())
        OwnOfferStep(war, own, balance);
}

void PeaceNegotiationBehaviour::ConsiderOffer(WarSideRecord* own, WarSideRecord* offer, int32_t balance)
{
    // A white peace is the war conduct rule's to answer.
    if (!NegotiationIsOut(offer) || offer->GetState() == WarSideRecord::kNoTerms)
        return;
    // Seen from this nation, whoever proposed: a lead at the limit leaves the proposal alone.
    if (balance >= balanceLimit)
        return;
    const float l = Evaluate(*offer);
    const float r = VantoEngine::Random::Range(0.0f, 1.0f);
    // With a share of 0.25 and a factor of 1, any draw up to 0.75 acts. The comparison includes
    // equality, so a draw of exactly 0 acts even when the share is 1 or the factor is 0.
    if (!(r <= (1.0f - l) * acceptanceFactor))
        return;
    if (offer == own)
        offer->Withdraw();
    else
        offer->Accept();
}

void PeaceNegotiationBehaviour::OwnOfferStep(War* war, WarSideRecord* own, int32_t balance)
{
    WarFront* front = war->GetLink();
    const int32_t today = Today();
    const int32_t* entry = lastOfferDays.Find(front);
    if (entry == nullptr)
        lastOfferDays.Set(front, 0);
    // A front seen for the first time counts as checked on day 0: with a cooldown of 4 it waits on
    // day 2 but is due at once on day 10. The subtraction is done in 64 bits so it cannot
    // overflow.
    const int64_t since = static_cast<int64_t>(today) - (entry != nullptr ? *entry : 0);
    if (since < offerCooldown)
    {
        if (!NegotiationIsOut(own) && own->CanPropose())
        {
            own->Reset();
            own->Propose();
        }
        return;
    }
    // The day is stored before the checks below, so an attempt that finds no term or fails its
    // draw also uses up the cooldown: checked on day 10 with a cooldown of 4, the front is next
    // due on day 14.
    lastOfferDays.Set(front, today);
    // A standing demand stays as it is, while a standing white peace may be replaced by a demand.
    if (NegotiationIsOut(own) && own->GetState() != WarSideRecord::kNoTerms)
        return;
    PeaceTerm* term = ChooseBestTerm(*own, balance);
    if (term == nullptr || !PassesChance(static_cast<float>(balance)))
        return;
    if (NegotiationIsOut(own) && own->IsTermChosen(term, WarSideRecord::kOpponentGives))
        return;
    // Taking the proposal back only when the new one can go out the same day.
    if (!own->IsProposalDayReached())
        return;
    // The order matters: ToggleTerm flips a choice, so the record is cleared first to make sure
    // the term ends up chosen, and Propose comes last, once the demand is complete.
    own->Withdraw();
    own->Reset();
    own->SetState(WarSideRecord::kOpponentGives);
    own->ToggleTerm(term, WarSideRecord::kOpponentGives);
    own->Propose();
}

float PeaceNegotiationBehaviour::Evaluate(const WarSideRecord& offer)
{
    const auto a = static_cast<float>(NegotiationPointsFor(offer, 0));
    const auto b = static_cast<float>(NegotiationPointsFor(offer, 1));
    // Proposer points of 30 against 10 give 0.75. The test on a also keeps 0 / 0 out when the
    // proposal has no points at all.
    return a < 1.0f ? 0.0f : a / (a + b);
}

PeaceTerm* PeaceNegotiationBehaviour::ChooseBestTerm(const WarSideRecord& own, int32_t balance) const
{
    if (wars == nullptr || wars->peaceTerms == nullptr)
        return nullptr;
    PeaceTerm* best = nullptr;
    for (int32_t i = 0; i < wars->peaceTerms->Count(); ++i)
    {
        PeaceTerm* term = (*wars->peaceTerms)[i];
        // Cessions and releases are never demanded by this rule. With a lead of 50 and available
        // values of 20, 50 and 60, the 50 is chosen; on equal values the earlier term stays.
        if (term == nullptr || term->type == PeaceTerm::kCession || term->type == PeaceTerm::kRelease ||
            !own.IsTermAvailable(term, WarSideRecord::kOpponentGives) || term->GetValue() > balance)
            continue;
        if (best == nullptr || term->GetValue() > best->GetValue())
            best = term;
    }
    return best;
}

bool PeaceNegotiationBehaviour::PassesChance(float score) const
{
    // A curve value of 0.3 passes about three draws in ten, and values of 1 or more always pass.
    const float chance = std::clamp(CurveValueOrZero(offerCurve, score), 0.0f, 1.0f);
    return VantoEngine::Random::Range(0.0f, 1.0f) <= chance;
}

SCRIPTRT_CLASS(PeaceNegotiationBehaviour, "Game.dll", "Game", "PeaceNegotiationBehaviour", NationRule)
{
    // Only designer values are registered; the manager and the last-offer days are filled in at
    // run time.
    c.AddField("acceptanceFactor", &PeaceNegotiationBehaviour::acceptanceFactor);
    c.AddField("balanceLimit", &PeaceNegotiationBehaviour::balanceLimit);
    c.AddField("offerCooldown", &PeaceNegotiationBehaviour::offerCooldown);
    c.AddField("offerCurve", &PeaceNegotiationBehaviour::offerCurve);
}
} // namespace Game

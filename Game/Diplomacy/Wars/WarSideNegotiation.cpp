// The peace negotiation of a war's side record: choosing terms and provinces with their running
// totals, the proposal protocol, applying an accepted peace and the negotiation's saved form.

#include <algorithm>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Wars/PeaceTerm.h"
#include "Game/Diplomacy/Wars/ProvinceScoreRules.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Map/MapModeController.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Mathf.h"

namespace Game
{
namespace
{
// Indexes of the points and amount arrays, which are split by who gains or pays. The term,
// province and worth arrays are split by page instead, so the two kinds of index must not be
// mixed.
constexpr int32_t kOwn = 0;
constexpr int32_t kEnemy = 1;
// The state set's slot of a nation's cash, which the amounts of a peace go to.
constexpr int32_t kNegotiationCashSlot = 6;

// Turns a page into an index of the per-page arrays: 0 for what the opponent gives, 1 for what
// this side gives. A result of -1 must be caught before indexing.
int32_t NegotiationPageIndex(int32_t page)
{
    return page == WarSideRecord::kOpponentGives || page == WarSideRecord::kSideGives ? page - 1 : -1;
}

// The sum is made in double and then clamped, so it cannot wrap around: 2147483647 plus 10 stays
// 2147483647. A module that yields no int value is left alone.
void NegotiationAddTo(NationModule* module, int32_t amount)
{
    if (IntValueModule* value = IntValueModule::Of(module); value != nullptr && amount != 0)
        value->SetValue(SaturatingTruncToInt32(static_cast<double>(value->GetValue()) + amount));
}

// Points go to the nation's primary (points) module, amounts to its cash.
void NegotiationAddPoints(Nation* nation, int32_t points)
{
    if (Nation::IsAlive(nation))
        NegotiationAddTo(nation->GetPrimaryModule(), points);
}

void NegotiationAddAmount(Nation* nation, int32_t amount)
{
    if (Nation::IsAlive(nation) && nation->GetStateSet() != nullptr)
        NegotiationAddTo(nation->GetStateSet()->GetSlot(kNegotiationCashSlot), amount);
}

bool NegotiationIsPlayer(const Nation* nation)
{
    const GameSession* session = GameSession::GetCurrent();
    // The nation's own flag and the session's player nation both count, so either one is enough.
    return nation != nullptr && (nation->IsPlayer() || (session != nullptr && session->GetPlayerNation() == nation));
}

bool NegotiationNationLive(const Nation* nation)
{
    return Nation::IsAlive(nation) && !nation->IsRemoved();
}

// A bloc member's peace is settled with its leader. Without a bloc or a leader the nation stands
// for itself, and null stays null.
Nation* NegotiationLeaderOrSelf(Nation* nation)
{
    const Bloc* bloc = nation != nullptr ? nation->GetBloc() : nullptr;
    return bloc != nullptr && bloc->GetLeader() != nullptr ? bloc->GetLeader() : nation;
}
} // namespace

WarManager* WarSideRecord::GetManager() const
{
    // A record without a war, such as one made by ReadNegotiation, falls back on the current
    // manager.
    return war != nullptr ? war->GetManager() : WarManager::Current();
}

int32_t WarSideRecord::Today() const
{
    const WarManager* manager = GetManager();
    return manager != nullptr ? manager->Today() : 0;
}

Nation* WarSideRecord::GetOwnNation() const
{
    // With a war, the side flag decides and the nation field is not read, so the answer follows
    // the war's present attacker and defender.
    if (war == nullptr)
        return nation;
    return attackerSide ? war->GetAttacker() : war->GetDefender();
}

Nation* WarSideRecord::GetEnemyNation() const
{
    if (war == nullptr)
        return nullptr;
    return attackerSide ? war->GetDefender() : war->GetAttacker();
}

bool WarSideRecord::IsPlayerSide() const
{
    return NegotiationIsPlayer(GetOwnNation());
}

int32_t WarSideRecord::GetDaysUntilNextProposal() const
{
    // Clamped at zero once the day has passed: with the next day at 120, day 113 gives 7 and day
    // 125 gives 0.
    return std::max(0, nextAvailableDay - Today());
}

bool WarSideRecord::IsProposalDayReached() const
{
    return Today() >= nextAvailableDay;
}

const GameList<PeaceTerm*>& WarSideRecord::GetTerms(int32_t forState) const
{
    // The method returns a reference, so a page without lists needs an empty list that outlives
    // the call.
    static const GameList<PeaceTerm*> none;
    const int32_t at = NegotiationPageIndex(forState);
    return at >= 0 ? terms[at] : none;
}

// Adds a term's values to the running totals with sign 1 and takes them out with -1. A demanded
// term makes this side the receiver: with receiverPoints 10 and giverPoints -5, own points rise by
// 10 and the enemy's fall by 5; an offered term swaps the two.
void WarSideRecord::AddTermValues(const PeaceTerm* term, bool demand, int32_t sign)
{
    // Province terms are counted once for each province by ChangeProvince; counting them here too
    // would double them.
    if (term->type == PeaceTerm::kCession || term->type == PeaceTerm::kRelease)
        return;
    const Nation* own = GetOwnNation();
    const Nation* enemy = GetEnemyNation();
    totalCost += static_cast<float>(sign * term->GetValue());
    // The receiver's amount follows the receiver's curve at the giver's size, the giver's amount the
    // giver's curve at the receiver's size.
    termAmount[kOwn] += sign * term->GetAmountFor(enemy, !demand);
    termAmount[kEnemy] += sign * term->GetAmountFor(own, demand);
    termPoints[kOwn] += sign * (demand ? term->receiverPoints : term->giverPoints);
    termPoints[kEnemy] += sign * (demand ? term->giverPoints : term->receiverPoints);
}

bool WarSideRecord::IsTermAvailable(const PeaceTerm* term, int32_t page) const
{
    if (term == nullptr)
        return false;
    const Nation* giver = page == kSideGives ? GetOwnNation() : page == kOpponentGives ? GetEnemyNation() : nullptr;
    if (page != kSideGives && page != kOpponentGives)
        return true;
    // This kind of term needs a giver whose bloc leadership is active. The other kinds are
    // available on both pages.
    if (term->type == PeaceTerm::kBlocItems)
    {
        const BlocLeadership* leadership = BlocLeadership::OfNation(giver);
        return leadership != nullptr && leadership->IsActive();
    }
    return true;
}

// A first call lists the term and a second takes it off again, with the totals following each
// time. Province terms are refused, because their place in the list depends on the provinces
// chosen under them.
void WarSideRecord::ToggleTerm(PeaceTerm* term, int32_t page)
{
    const int32_t at = NegotiationPageIndex(page);
    if (proposalState != kEditing || term == nullptr || at < 0 || term->type == PeaceTerm::kCession ||
        term->type == PeaceTerm::kRelease || !IsTermAvailable(term, page))
        return;
    GameList<PeaceTerm*>& list = terms[at];
    const auto found = std::find(list.begin(), list.end(), term);
    if (found != list.end())
    {
        list.erase(found);
        AddTermValues(term, page == kOpponentGives, -1);
        return;
    }
    list.push_back(term);
    AddTermValues(term, page == kOpponentGives, 1);
}

// Unlike ToggleTerm, repeating the call changes nothing: a term already demanded stays in the list
// and is not counted again.
void WarSideRecord::AddDemandedTerm(PeaceTerm* term)
{
    GameList<PeaceTerm*>& list = terms[0];
    if (proposalState != kEditing || term == nullptr || std::find(list.begin(), list.end(), term) != list.end() ||
        !IsTermAvailable(term, kOpponentGives))
        return;
    list.push_back(term);
    AddTermValues(term, true, 1);
}

bool WarSideRecord::IsTermChosen(const PeaceTerm* term, int32_t page) const
{
    const int32_t at = NegotiationPageIndex(page);
    if (at < 0 || term == nullptr)
        return false;
    // Province terms are judged by their province lists, so the answer depends on the term's type
    // and not on which term object is passed.
    if (term->type == PeaceTerm::kRelease)
        return !releases[at].empty();
    if (term->type == PeaceTerm::kCession)
        return !cessions[at].empty();
    return std::find(terms[at].begin(), terms[at].end(), term) != terms[at].end();
}

// The value of one province to the nation that would receive it. A missing definition or province
// info counts as not core, and without a manager the value is 0.
int32_t WarSideRecord::GetCessionValue(const Nation* nation, const Province* province, const WarManager* given)
{
    const WarManager* manager = given != nullptr ? given : WarManager::Current();
    if (manager == nullptr)
        return 0;
    const NationDefinition* definition = nation != nullptr ? nation->GetDefinition() : nullptr;
    const ProvinceInfo* info = province != nullptr ? province->GetInfo() : nullptr;
    const bool core = definition != nullptr && info != nullptr && definition->Contains(info->key);
    return core ? manager->coreCessionValue : manager->otherCessionValue;
}

void WarSideRecord::ToggleCession(Province* province, PeaceTerm* term)
{
    ToggleProvince(province, term, false);
}

void WarSideRecord::ToggleRelease(Province* province, PeaceTerm* term)
{
    ToggleProvince(province, term, true);
}

void WarSideRecord::ToggleProvince(Province* province, PeaceTerm* term, bool release)
{
    // The page comes from the side's current state rather than from the caller, so nothing can be
    // toggled while the state has no terms.
    const int32_t at = NegotiationPageIndex(state);
    if (proposalState != kEditing || province == nullptr || term == nullptr || at < 0 ||
        MapModeController::IsProtectedForPlayer(province))
        return;
    ChangeProvince(province, term, release, at);
}

// Adds the province to its list or removes it if it is there, and moves every total by the same
// sign. The caller has checked the arguments and the index. Example: releasing a demanded province
// worth 40 under a term with points 3 and -2 adds 40 to totalCost and releaseWorth[0], 3 to own
// release points and -2 to the enemy's.
void WarSideRecord::ChangeProvince(Province* province, PeaceTerm* term, bool release, int32_t at)
{
    const bool demand = at == 0;
    Nation* receiver = demand ? GetOwnNation() : GetEnemyNation();
    const WarManager* manager = GetManager();
    const ProvinceScoreRules* rules = manager != nullptr ? manager->GetProvinceScoreRules() : nullptr;
    // The score is taken from the receiver's point of view; without rules the province is worth 0
    // but is still listed.
    const int32_t worth = rules != nullptr ? rules->ComputeScore(province, receiver) : 0;
    GameList<Province*>& provinces = release ? releases[at] : cessions[at];
    const auto found = std::find(provinces.begin(), provinces.end(), province);
    const int32_t sign = found != provinces.end() ? -1 : 1;
    if (sign < 0)
        provinces.erase(found);
    else
        provinces.push_back(province);

    totalCost += static_cast<float>(sign * worth);
    const int32_t receiverSide = demand ? kOwn : kEnemy;
    const int32_t giverSide = demand ? kEnemy : kOwn;
    if (release)
    {
        releaseWorth[at] += static_cast<float>(sign * worth);
        releasePoints[receiverSide] += sign * term->receiverPoints;
        releasePoints[giverSide] += sign * term->giverPoints;
    }
    else
    {
        cessionWorth[at] += static_cast<float>(sign * worth);
        // For a cession the receiver's points depend on whether the province is core to it, so the
        // term's receiverPoints are not used; the giver's points still come from the term.
        cessionPoints[receiverSide] += sign * GetCessionValue(receiver, province, manager);
        cessionPoints[giverSide] += sign * term->giverPoints;
    }
    // The term's amount is counted for each province: three provinces under one term add it three
    // times.
    provinceAmount[kOwn] += sign * term->GetAmountFor(GetEnemyNation(), !demand);
    provinceAmount[kEnemy] += sign * term->GetAmountFor(GetOwnNation(), demand);

    // The province term is listed exactly while its province list is not empty.
    GameList<PeaceTerm*>& list = terms[at];
    // Checked after the province list has changed, so the first province lists the term and
    // removing the last one unlists it.
    const auto listed = std::find(list.begin(), list.end(), term);
    if (provinces.empty() && listed != list.end())
        list.erase(listed);
    else if (!provinces.empty() && listed == list.end())
        list.push_back(term);
}

// Keeps an offered province only if the player nation's definition contains its key and the
// province is not protected. The player may be on either side; if neither side is the player,
// there is no definition and the offered lists are emptied. It does not test proposalState.
void WarSideRecord::DropUnavailableProvinces()
{
    const int32_t offered = NegotiationPageIndex(kSideGives);
    const Nation* player = NegotiationIsPlayer(GetOwnNation())     ? GetOwnNation()
                           : NegotiationIsPlayer(GetEnemyNation()) ? GetEnemyNation()
                                                                   : nullptr;
    const NationDefinition* definition = player != nullptr ? player->GetDefinition() : nullptr;
    for (const bool release : {true, false})
    {
        GameList<Province*>& provinces = release ? releases[offered] : cessions[offered];
        const int32_t type = release ? PeaceTerm::kRelease : PeaceTerm::kCession;
        PeaceTerm* term = nullptr;
        // Looked up before the loop, because ChangeProvince takes the term out of this list when
        // the last province goes, while the pointer is needed for each removal.
        for (PeaceTerm* listed : terms[offered])
            if (listed != nullptr && listed->type == type)
                term = listed;
        // Runs from the end, so erasing entry i does not shift those still to be visited. Testing
        // before the decrement keeps the unsigned index from wrapping on an empty list.
        for (size_t i = provinces.size(); i-- > 0;)
        {
            Province* province = provinces[i];
            const ProvinceInfo* info = province != nullptr ? province->GetInfo() : nullptr;
            if (definition != nullptr && info != nullptr && definition->Contains(info->key) &&
                !MapModeController::IsProtectedForPlayer(province))
                continue;
            // Its worth and points go with it, so the totals keep saying what the proposal holds.
            if (term != nullptr && province != nullptr)
                ChangeProvince(province, term, release, offered);
            else
                provinces.erase(provinces.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Gives up the draft, but leaves nextAvailableDay alone, so a waiting time that has begun keeps
// running.
void WarSideRecord::Reset()
{
    if (proposalState != kEditing)
        return;
    locked = false;
    accepted = false;
    state = kNoTerms;
    ClearTerms();
}

// A side that is not the player's starts from an empty draft each time. The player's draft
// survives reopening unless resetOnOpen asks for one reset, which clears the flag. Before the next
// proposal day nothing is touched, not even that flag.
void WarSideRecord::Open()
{
    if (proposalState != kEditing || locked || !IsProposalDayReached())
        return;
    if (!IsPlayerSide())
    {
        Reset();
        return;
    }
    if (resetOnOpen)
    {
        Reset();
        resetOnOpen = false;
    }
}

// Moves the record from editing to proposed, which freezes the draft: the toggles, SetState, Reset
// and ClearTerms do nothing until Withdraw, Accept or Reject returns it to editing.
void WarSideRecord::Propose()
{
    if (proposalState != kEditing)
        return;
    proposalState = kProposed;
    // Busy until the answer: neither side talks again over a proposal that is still out.
    locked = true;
    const WarManager* manager = GetManager();
    const int32_t delay = manager == nullptr ? 0
                          : IsPlayerSide()   ? manager->playerProposalDelay
                                             : manager->computerProposalDelay;
    // The wait counts from the day of proposing, not of the answer: on day 100 with a delay of 30
    // the next proposal may go out on day 130. Withdraw and Reject do not shorten it.
    nextAvailableDay = Today() + delay;
    // Must come after the state change, since NotifyPlayer queues the offer only when it finds the
    // record proposed.
    NotifyPlayer();
}

// Returns the draft to editing with its terms intact and takes the offer back from the manager's
// agreements.
void WarSideRecord::Withdraw()
{
    if (proposalState != kProposed)
        return;
    proposalState = kEditing;
    locked = false;
    accepted = false;
    if (WarManager* manager = GetManager())
        manager->GetAgreements()->WithdrawOffer(this);
}

// Serves both ends of the exchange by the current proposalState. A player on the enemy side gets
// the proposal queued as an offer; a player on this side is shown the answer. If the enemy is the
// player, the answer screen is never reached.
void WarSideRecord::NotifyPlayer()
{
    if (NegotiationIsPlayer(GetEnemyNation()))
    {
        WarManager* manager = GetManager();
        if (proposalState == kProposed && manager != nullptr)
            manager->GetAgreements()->EnqueueOffer(this);
        return;
    }
    if (IsPlayerSide() && proposalState == kAnswered && WarManager::Screens.showPeaceAnswer != nullptr)
        WarManager::Screens.showPeaceAnswer(this, accepted);
}

void WarSideRecord::Accept()
{
    // Only a proposal that is out can be answered: a second answer would apply the peace twice.
    if (proposalState != kProposed)
        return;
    // A proposal outlives neither its war nor either side: it lapses, and nothing is given.
    if (!IsWarStillOn())
    {
        proposalState = kEditing;
        locked = false;
        accepted = false;
        return;
    }
    // The answered state lasts until the last line, so SetState, ClearTerms and the toggles are
    // refused and the agreed terms stay as they are while they are applied.
    proposalState = kAnswered;
    locked = false;
    accepted = true;
    NotifyPlayer();
    War* ended = war;
    // IsWarStillOn has shown that both the war and the manager exist, so neither is tested again
    // below.
    WarManager* manager = GetManager();
    ended->CloseLink();
    // Runs before the war is finished, because it reads both nations and, for a white peace, the
    // balance from the war.
    ApplyPeace();
    ended->Finish(false, true);
    manager->EndWar(ended);
    proposalState = kEditing;
}

// The war must still be in the manager's list, compared by pointer, and both nations must be alive
// and not removed. Having a war pointer is not enough.
bool WarSideRecord::IsWarStillOn() const
{
    const WarManager* manager = GetManager();
    if (war == nullptr || manager == nullptr || !NegotiationNationLive(GetOwnNation()) ||
        !NegotiationNationLive(GetEnemyNation()))
        return false;
    const GameList<War*>& running = manager->GetWars();
    return std::find(running.begin(), running.end(), war) != running.end();
}

// The answered state is held just long enough for NotifyPlayer to see it. The terms are kept, so
// the same draft can be edited afterwards.
void WarSideRecord::Reject()
{
    if (proposalState != kProposed)
        return;
    proposalState = kAnswered;
    locked = false;
    accepted = false;
    NotifyPlayer();
    proposalState = kEditing;
}

// Carries out the proposal, with bloc leaders standing in for their members. Demanded terms go
// first, then this side's points and cash, then the offered terms and the other side's points and
// cash.
void WarSideRecord::ApplyPeace()
{
    Nation* receiver = NegotiationLeaderOrSelf(GetOwnNation());
    Nation* other = NegotiationLeaderOrSelf(GetEnemyNation());
    releasedNations = false;
    // Without terms this is a white peace: cash alone is settled, from the war's balance, and the
    // term lists are not looked at.
    if (state == kNoTerms)
    {
        NegotiationAddAmount(receiver, GetWhitePeaceAmount(true));
        NegotiationAddAmount(other, GetWhitePeaceAmount(false));
        return;
    }
    // Copies: applying a term may change the lists' provinces' owners but never the lists.
    // The sides stop being partners before the first province changes hands: once per peace, however
    // many province terms it holds.
    bool unlinked = false;
    const GameList<PeaceTerm*> demanded = terms[0];
    for (const PeaceTerm* term : demanded)
    {
        if (term == nullptr)
            continue;
        if (term->type == PeaceTerm::kCession || term->type == PeaceTerm::kRelease)
        {
            if (war != nullptr && !unlinked)
                war->UnlinkSides();
            unlinked = true;
            releasedNations = releasedNations || term->type == PeaceTerm::kRelease;
        }
        term->Apply(term->type, receiver, other, cessions[0], releases[0], GetManager());
    }
    // Own totals already cover both pages, so they are paid once: term points 5, cession points 4
    // and release points -2 add 7.
    NegotiationAddPoints(receiver, termPoints[kOwn] + cessionPoints[kOwn] + releasePoints[kOwn]);
    NegotiationAddAmount(receiver, termAmount[kOwn] + provinceAmount[kOwn]);
    const GameList<PeaceTerm*> offered = terms[1];
    // Giver and receiver swap places here: on this page the other side receives, and the second
    // entry of each province list is used.
    for (const PeaceTerm* term : offered)
        if (term != nullptr)
            term->Apply(term->type, other, receiver, cessions[1], releases[1], GetManager());
    NegotiationAddPoints(other, termPoints[kEnemy] + cessionPoints[kEnemy] + releasePoints[kEnemy]);
    NegotiationAddAmount(other, termAmount[kEnemy] + provinceAmount[kEnemy]);
}

// Scales a side's war balance by a curve read at the opposing nation's economic size. A balance of
// 200 with a curve value of 0.5 gives 100. If that nation is gone or the curve is missing, the
// balance is paid unscaled.
int32_t WarSideRecord::GetWhitePeaceAmount(bool ownSide) const
{
    const WarManager* manager = GetManager();
    const Nation* evaluated = ownSide ? GetEnemyNation() : GetOwnNation();
    const int32_t balance = war == nullptr ? 0 : war->GetBalanceFor(ownSide ? GetOwnNation() : GetEnemyNation());
    VantoEngine::AnimationCurve* curve = manager == nullptr ? nullptr
                                         : ownSide          ? manager->whitePeaceProposerCurve
                                                            : manager->whitePeaceAnswererCurve;
    if (!NegotiationNationLive(evaluated) || curve == nullptr)
        return balance;
    return VantoEngine::Mathf::RoundToInt(curve->Evaluate(PeaceTerm::EconomicSize(evaluated)) *
                                          static_cast<float>(balance));
}

// ---- Saved form ----

namespace
{
// Terms are saved by type, since pointers mean nothing in a later session. A null entry is written
// as -1 to keep the count right.
void NegotiationWriteTerms(BinaryWriter& writer, const GameList<PeaceTerm*>& list)
{
    writer.WriteInt32(static_cast<int32_t>(list.size()));
    for (const PeaceTerm* term : list)
        writer.WriteInt32(term != nullptr ? term->type : -1);
}

// Each type is read even when there is no manager to look it up, because skipping the read would
// shift everything after it. Types the manager does not find are dropped.
void NegotiationReadTerms(BinaryReader& reader, const WarManager* manager, GameList<PeaceTerm*>& list)
{
    const int32_t count = reader.ReadCount(4);
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
        if (PeaceTerm* term =
                manager != nullptr ? manager->FindTerm(reader.ReadInt32()) : (reader.ReadInt32(), nullptr))
            list.push_back(term);
}

} // namespace

// The order and width of these fields are the format: ReadNegotiation must read them in the same
// sequence, so a change here needs the same change there. The peace state and the province lists
// are written by WriteTo instead.
void WarSideRecord::WriteNegotiation(BinaryWriter& writer) const
{
    NegotiationWriteTerms(writer, terms[0]);
    NegotiationWriteTerms(writer, terms[1]);
    writer.WriteFloat(totalCost);
    for (int32_t who : {kOwn, kEnemy})
        writer.WriteInt32(termPoints[who]);
    for (int32_t who : {kOwn, kEnemy})
        writer.WriteInt32(cessionPoints[who]);
    for (int32_t who : {kOwn, kEnemy})
        writer.WriteInt32(releasePoints[who]);
    writer.WriteFloat(cessionWorth[0]);
    writer.WriteFloat(cessionWorth[1]);
    writer.WriteFloat(releaseWorth[0]);
    writer.WriteFloat(releaseWorth[1]);
    writer.WriteInt32(proposalState);
    writer.WriteBool(accepted);
    writer.WriteBool(locked);
    writer.WriteInt32(nextAvailableDay);
    for (int32_t who : {kOwn, kEnemy})
        writer.WriteInt32(termAmount[who]);
    for (int32_t who : {kOwn, kEnemy})
        writer.WriteInt32(provinceAmount[who]);
}

// Fills a temporary record that has no war. Its values reach the real side through
// TakeNegotiation.
WarSideRecord* WarSideRecord::ReadNegotiation(BinaryReader& reader, const WarManager* manager)
{
    WarSideRecord* record = New(nullptr, nullptr);
    NegotiationReadTerms(reader, manager, record->terms[0]);
    NegotiationReadTerms(reader, manager, record->terms[1]);
    record->totalCost = reader.ReadFloat();
    for (int32_t who : {kOwn, kEnemy})
        record->termPoints[who] = reader.ReadInt32();
    for (int32_t who : {kOwn, kEnemy})
        record->cessionPoints[who] = reader.ReadInt32();
    for (int32_t who : {kOwn, kEnemy})
        record->releasePoints[who] = reader.ReadInt32();
    record->cessionWorth[0] = reader.ReadFloat();
    record->cessionWorth[1] = reader.ReadFloat();
    record->releaseWorth[0] = reader.ReadFloat();
    record->releaseWorth[1] = reader.ReadFloat();
    record->proposalState = reader.ReadInt32();
    // An out-of-range value becomes editing; otherwise it would match none of the states the
    // methods test for, and the side could neither edit, propose nor answer.
    if (record->proposalState < kEditing || record->proposalState > kAnswered)
        record->proposalState = kEditing;
    record->accepted = reader.ReadBool();
    record->locked = reader.ReadBool();
    record->nextAvailableDay = reader.ReadInt32();
    for (int32_t who : {kOwn, kEnemy})
        record->termAmount[who] = reader.ReadInt32();
    for (int32_t who : {kOwn, kEnemy})
        record->provinceAmount[who] = reader.ReadInt32();
    return record;
}

// Call this after TakeSaved. TakeSaved clears the totals of a side that is being edited, and on a
// side already marked as proposed its SetState and ClearTerms would do nothing. The state and the
// province lists are not copied here.
void WarSideRecord::TakeNegotiation(const WarSideRecord& saved)
{
    for (int32_t i = 0; i < 2; ++i)
    {
        terms[i] = saved.terms[i];
        termPoints[i] = saved.termPoints[i];
        cessionPoints[i] = saved.cessionPoints[i];
        releasePoints[i] = saved.releasePoints[i];
        termAmount[i] = saved.termAmount[i];
        provinceAmount[i] = saved.provinceAmount[i];
        cessionWorth[i] = saved.cessionWorth[i];
        releaseWorth[i] = saved.releaseWorth[i];
    }
    totalCost = saved.totalCost;
    proposalState = saved.proposalState;
    accepted = saved.accepted;
    locked = saved.locked;
    nextAvailableDay = saved.nextAvailableDay;
}
} // namespace Game

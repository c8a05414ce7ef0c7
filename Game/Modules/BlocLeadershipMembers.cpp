// The member side of a bloc leadership: slots, member records, invitations, partners, member levels,
// and the strength, income and member bonus they yield.

#include <algorithm>
#include <limits>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Blocs/BlocScoring.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/BlocCandidate.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/ModuleSessionTables.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemOrder.h"
#include "Game/Rules/Items/ItemRegistry.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Math/Mathf.h"

namespace Game
{
namespace
{
// Held in 64 bits so the running sums below can pass the 32-bit limit and be capped there instead
// of wrapping.
constexpr int64_t kMembersIntMax = std::numeric_limits<int32_t>::max();

// Caps at both ends of the 32-bit range: 3,000,000,000 becomes 2,147,483,647.
int32_t MembersClampToInt(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), kMembersIntMax));
}

// Null stands for a nation that is not alive, so callers test the result and mostly count a
// missing module as 0 points.
IntValueModule* MembersPoints(const Nation* nation)
{
    return Nation::IsAlive(nation) ? IntValueModule::Of(nation->GetPrimaryModule()) : nullptr;
}

IntValueModule* MembersCash(const Nation* nation)
{
    const NationStateSet* set = Nation::IsAlive(nation) ? nation->GetStateSet() : nullptr;
    return set != nullptr ? IntValueModule::Of(set->GetTreasury()) : nullptr;
}

// The richest first; equal economies by nation index; records without a nation last.
bool MembersRicherFirst(const BlocCandidate* a, const BlocCandidate* b)
{
    const bool aLive = a != nullptr && Nation::IsAlive(a->GetNation());
    const bool bLive = b != nullptr && Nation::IsAlive(b->GetNation());
    // A strict ordering for the sort needs two dead records to compare as equal, so liveness is
    // settled first and the pair of dead ones returns false both ways. Past this point both
    // nations can be dereferenced.
    if (aLive != bLive)
        return aLive;
    if (!aLive)
        return false;
    const int32_t x = a->GetEconomy();
    const int32_t y = b->GetEconomy();
    if (x != y)
        return x > y;
    return a->GetNation()->GetIndex() < b->GetNation()->GetIndex();
}

// Takes out the first match only and does nothing when the value is absent. The lists hold
// pointers here, so the object itself is not destroyed by this call.
template <class T> void MembersErase(GameList<T>& list, const T& value)
{
    const auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end())
        list.erase(found);
}
} // namespace

// One slot is granted whatever the level, plus the level and the scoring's extra slots. Level 3
// with 2 extra gives 6; a sum of -5 is raised to 0 and gives 1. Capping at one below the 32-bit
// maximum leaves room for the final + 1.
int32_t BlocLeadership::GetSlotCount() const
{
    const BlocScoring* scoring = BlocScoring::GetInstance();
    const int64_t extra = static_cast<int64_t>(level) + (scoring != nullptr ? scoring->extraCandidateSlots : 0);
    return static_cast<int32_t>(std::clamp<int64_t>(extra, 0, kMembersIntMax - 1)) + 1;
}

BlocCandidate* BlocLeadership::FindCandidate(const Nation* nation) const
{
    // Without this test a null argument would match a record whose nation is null.
    if (nation == nullptr)
        return nullptr;
    for (BlocCandidate* record : members)
        if (record != nullptr && record->GetNation() == nation)
            return record;
    return nullptr;
}

CandidateSlot* BlocLeadership::FindFreeSlot() const
{
    for (CandidateSlot* slot : slots)
        if (slot != nullptr && slot->IsFree())
            return slot;
    return nullptr;
}

int32_t BlocLeadership::CountFreeSlots() const
{
    return static_cast<int32_t>(std::count_if(
        slots.begin(), slots.end(), [](const CandidateSlot* slot) { return slot != nullptr && slot->IsFree(); }));
}

// The link is written on both ends: RemoveMember goes from the record to its slot, while
// TrimEmptySlots judges a slot by its candidate. Changing one end alone would leave the two
// disagreeing.
void BlocLeadership::BindMember(BlocCandidate* record, CandidateSlot* slot)
{
    record->SetSlot(slot);
    slot->candidate = record;
}

// Asks for a free slot and also for a member count below the slot count, since the slot list can
// be longer than the current level allows. A missing points module counts as 0, which passes only
// if the cost is 0 or less. AddMember repeats these tests but lets the owner in without the cost.
bool BlocLeadership::AcceptsMembers() const
{
    const BlocScoring* scoring = BlocScoring::GetInstance();
    const IntValueModule* points = MembersPoints(owner);
    return active && (points != nullptr ? points->Value : 0) >= (scoring != nullptr ? scoring->candidateCost : 0) &&
           FindFreeSlot() != nullptr && static_cast<int32_t>(members.size()) < GetSlotCount();
}

// Returns null when the nation is refused, otherwise its record. The checks come first, then
// payment, then the record and its links, so a refusal leaves points and lists untouched.
BlocCandidate* BlocLeadership::AddMember(Nation* nation)
{
    if (!active || !Nation::IsAlive(nation))
        return nullptr;
    const BlocScoring* scoring = BlocScoring::GetInstance();
    const int32_t cost = scoring != nullptr ? scoring->candidateCost : 0;
    const bool own = nation == owner;
    IntValueModule* points = MembersPoints(owner);
    const bool affordable = own || (points != nullptr ? points->GetValue() : 0) >= cost;
    CandidateSlot* slot = FindFreeSlot();
    if (!affordable || slot == nullptr || static_cast<int32_t>(members.size()) >= GetSlotCount())
        return nullptr;
    // A nation that is already a member gets its present record back, with no second charge, link
    // item or list entry. The refusals above are tested before this, so null does not prove that
    // the nation is outside the bloc.
    if (BlocCandidate* existing = FindCandidate(nation))
        return existing;
    // The cost is widened before it is negated, because negating the lowest 32-bit value would
    // overflow.
    if (!own && points != nullptr)
        points->SetValue(AddSaturated(points->GetValue(), -static_cast<int64_t>(cost)));
    BlocCandidate* record = BlocCandidate::New(nation, this);
    BindMember(record, slot);
    members.push_back(record);
    // The owner's own record needs no link item from the owner to itself and no notice of joining.
    if (!own)
    {
        StartLinkItem(scoring != nullptr ? scoring->candidateItemKind : 0, nation);
        if (nation->IsPlayer())
        {
            scriptrt::String* format = TextTable::LookUp(Keys::kBlocLeadershipJoinedKey);
            scriptrt::String* name = owner->GetDisplayName();
            BlocManager::PostDatedNotice(
                scriptrt::StringNew(FillTextSlot(scriptrt::StringToUTF8(format), "{0}",
                                                 name != nullptr ? scriptrt::StringToUTF8(name) : std::string())
                                        .c_str()),
                owner, nullptr);
        }
    }
    // The same record is also listed with the joining nation's own leadership, if it has one.
    // LeaveAllBlocs walks that list to find the blocs to leave, so both lists must change
    // together.
    if (BlocLeadership* theirs = OfNation(nation))
        theirs->memberships.push_back(record);
    // There was room before the push, so this is called for the order and to top up the slot list,
    // not to drop members. The totals are recomputed after it, once the lists are settled.
    SortAndTrimMembers(false);
    if (BlocScoring* live = BlocScoring::GetInstance())
        live->RecomputeTotals();
    return record;
}

// Takes the nation out of both lists, its slot and the link item, then recounts. The silent flag
// only spares the slot its cooldown; listeners are told either way. An unknown nation changes
// nothing.
void BlocLeadership::RemoveMember(Nation* nation, bool silent)
{
    BlocCandidate* record = FindCandidate(nation);
    if (record == nullptr)
        return;
    BlocScoring* scoring = BlocScoring::GetInstance();
    if (CandidateSlot* slot = record->GetSlot())
    {
        if (!silent)
            slot->cooldown = scoring != nullptr ? scoring->slotCooldown : 0;
        // The emptied slot stays in the list, unlike in SortAndTrimMembers, where a dropped member
        // takes its slot along.
        slot->candidate = nullptr;
    }
    BlocLeadership* theirs = OfNation(nation);
    if (theirs != nullptr)
        MembersErase(theirs->memberships, record);
    MembersErase(members, record);
    if (nation != owner)
        EndLinkItem(scoring != nullptr ? scoring->candidateItemKind : 0, nation);
    // No notice from the sort, because listeners are told once below, after both leaderships have
    // been recounted.
    SortAndTrimMembers(false);
    RecountMembers();
    // When the owner leaves its own bloc both pointers are the same leadership, which has just
    // been recounted.
    if (theirs != nullptr && theirs != this)
        theirs->RecountMembers();
    NotifyListeners();
    if (scoring != nullptr)
        scoring->NotifyListeners();
}

// RemoveMember erases from this same list while the walk is running. Going from the back keeps the
// lower indexes valid: with three entries the walk visits 2, 1 and 0.
void BlocLeadership::LeaveAllBlocs()
{
    for (size_t i = memberships.size(); i-- > 0;)
    {
        // A removal tells listeners, so the list may have lost more than one entry since the last
        // step.
        if (i >= memberships.size())
            continue;
        BlocCandidate* record = memberships[i];
        // With no leadership to do the removal, the entry has to be erased here or it would stay
        // listed.
        if (BlocLeadership* leader = record != nullptr ? record->GetLeadership() : nullptr)
            leader->RemoveMember(owner, true);
        else
            memberships.erase(memberships.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Sorts the members, then makes the lists fit the slot count. Too few slots are topped up; too
// many members are cut from the back, where the dead and the poorest stand. With 5 members and 3
// slots, the last two that are not the owner go.
void BlocLeadership::SortAndTrimMembers(bool notify)
{
    std::stable_sort(members.begin(), members.end(), MembersRicherFirst);
    const int64_t count = GetSlotCount();
    int64_t excess = static_cast<int64_t>(members.size()) - count;
    if (excess <= 0)
    {
        while (static_cast<int64_t>(slots.size()) < count)
            slots.push_back(CandidateSlot::New());
    }
    else
    {
        for (size_t i = members.size(); i-- > 0 && excess > 0;)
        {
            // The owner keeps its place even when it is the poorest; the cut moves on to the next
            // richer member.
            BlocCandidate* record = members[i];
            if (record != nullptr && record->GetNation() == owner)
                continue;
            members.erase(members.begin() + static_cast<std::ptrdiff_t>(i));
            --excess;
            if (record == nullptr)
                continue;
            // Erasing the slot with the record lets the slot list shrink along with the members,
            // and no cooldown is left behind.
            MembersErase(slots, record->GetSlot());
            if (BlocLeadership* theirs = OfNation(record->GetNation()))
                MembersErase(theirs->memberships, record);
        }
    }
    if (notify)
        NotifyListeners();
}

// Removes at most the surplus, and only slots without a candidate, so occupied ones can keep the
// list above the slot count. With 3 too many and 1 empty, one goes and the other passes find
// nothing. The cooldown plays no part in the choice.
void BlocLeadership::TrimEmptySlots()
{
    for (int64_t n = static_cast<int64_t>(slots.size()) - GetSlotCount(); n > 0; --n)
    {
        const auto empty = std::find_if(slots.begin(), slots.end(),
                                        [](const CandidateSlot* slot) { return slot->candidate == nullptr; });
        if (empty != slots.end())
            slots.erase(empty);
    }
}

// With rescore false the new level stands but nothing is recomputed or announced, which leaves
// that to the caller. Otherwise the nation is rescored before the refresh, and listeners come
// last.
void BlocLeadership::AfterLevelChange(Nation* nation, bool rescore)
{
    if (!rescore)
        return;
    BlocScoring* scoring = BlocScoring::GetInstance();
    if (scoring != nullptr)
        scoring->RescoreNation(nation);
    Refresh(false);
    if (scoring != nullptr)
        scoring->NotifyListeners();
}

// Looks at the points alone. RaiseMemberLevel also requires an active leadership, a scoring
// instance and a level below the maximum, so true here does not promise a raise.
bool BlocLeadership::CanAffordLevel() const
{
    const BlocScoring* scoring = BlocScoring::GetInstance();
    const IntValueModule* points = MembersPoints(owner);
    return points != nullptr && (scoring == nullptr || points->Value >= scoring->levelUpCost);
}

void BlocLeadership::RaiseMemberLevel(Nation* nation, bool rescore)
{
    BlocCandidate* record = FindCandidate(nation);
    const BlocScoring* scoring = BlocScoring::GetInstance();
    IntValueModule* points = MembersPoints(owner);
    if (record == nullptr || !active || scoring == nullptr || points == nullptr)
        return;
    // With a maximum of 5, a cost of 10 and 12 points, a level 4 member rises to 5 and leaves 2
    // points; the next call stops here on both tests.
    if (record->GetLevel() >= scoring->maxCandidateLevel || points->GetValue() < scoring->levelUpCost)
        return;
    record->SetLevel(record->GetLevel() + 1);
    points->SetValue(AddSaturated(points->GetValue(), -static_cast<int64_t>(scoring->levelUpCost)));
    AfterLevelChange(nation, rescore);
}

// Lowering costs no points and refunds none of those paid for the raise.
void BlocLeadership::LowerMemberLevel(Nation* nation, bool rescore)
{
    BlocCandidate* record = FindCandidate(nation);
    if (record == nullptr || !active)
        return;
    record->SetLevel(record->GetLevel() - 1);
    AfterLevelChange(nation, rescore);
}

// The order is started in the owner's item module and aimed at the other nation. If the registry,
// entry or module is missing, nothing starts and the caller is not told.
void BlocLeadership::StartLinkItem(int32_t itemKind, Nation* nation)
{
    const ItemRegistry* registry = Nation::IsAlive(nation) ? GetSessionItemRegistry() : nullptr;
    ItemRegistryEntry* entry = registry != nullptr ? registry->FindByKind(itemKind) : nullptr;
    NationItemModule* items = owner != nullptr ? NationItemModule::Of(owner->GetItemModule()) : nullptr;
    if (entry != nullptr && items != nullptr)
        items->StartOrder(entry, nation, nullptr, true, -1);
}

void BlocLeadership::EndLinkItem(int32_t itemKind, Nation* nation)
{
    NationItemModule* items =
        Nation::IsAlive(nation) && owner != nullptr ? NationItemModule::Of(owner->GetItemModule()) : nullptr;
    // The order is found again by kind and target, so the kind passed here must be the one
    // StartLinkItem was given, or the order keeps running.
    ItemOrder* order = items != nullptr ? items->FindOrderByKindAndTarget(itemKind, nation) : nullptr;
    if (order == nullptr)
        return;
    order->BeginEnding();
    order->Finish();
    items->EnqueueFinished(order);
}

// ---- Invitations ----

int32_t BlocLeadership::GetSelectionCapacity() const
{
    const BlocScoring* scoring = BlocScoring::GetInstance();
    const IntValueModule* primary = MembersPoints(owner);
    // A cost of zero or less yields no capacity at all, which also keeps the division below from
    // dividing by zero.
    if (scoring == nullptr || scoring->candidateCost <= 0 || primary == nullptr)
        return 0;
    // Whichever is smaller, the free slots or the invitations the points can pay for: 100 points
    // at a cost of 30 with 5 free slots give 3. Negative points are raised to 0 because std::clamp
    // needs an upper bound no lower than its lower one.
    return std::clamp(CountFreeSlots(), 0, std::max(0, primary->Value / scoring->candidateCost));
}

// A second call for the same nation withdraws the invitation, and that works even when the
// capacity has since fallen. Nothing is paid until ConfirmSelection.
void BlocLeadership::ToggleSelection(Nation* nation)
{
    if (!Nation::IsAlive(nation))
        return;
    const auto found = std::find(invitations.begin(), invitations.end(), nation);
    if (found != invitations.end())
    {
        invitations.erase(found);
        return;
    }
    // The test is made from the invited nation's side, since AddPartner records a partner only in
    // the leadership it is called on.
    const BlocLeadership* theirs = OfNation(nation);
    if (static_cast<int32_t>(invitations.size()) < GetSelectionCapacity() && FindCandidate(nation) == nullptr &&
        (theirs == nullptr || !theirs->IsPartner(this)))
        invitations.push_back(nation);
}

void BlocLeadership::ConfirmSelection()
{
    if (invitations.empty())
        return;
    // An addition tells the listeners, who may change the invitations: the walk goes over a copy.
    const GameList<Nation*> invited = invitations;
    for (Nation* nation : invited)
    {
        // AddMember checks slots and points anew for each nation, so some invitations may fail.
        // The list is cleared afterwards all the same, and those that failed must be chosen again.
        if (static_cast<int32_t>(members.size()) >= GetSlotCount())
            break;
        // A nation may have left play since its invitation.
        if (Nation::IsAlive(nation) && FindCandidate(nation) == nullptr)
            AddMember(nation);
    }
    invitations.clear();
}

bool BlocLeadership::IsInvited(const Nation* nation) const
{
    return nation != nullptr && std::find(invitations.begin(), invitations.end(), nation) != invitations.end();
}

// ---- Partners ----

void BlocLeadership::AddPartner(BlocLeadership* other, bool startLink)
{
    if (other == nullptr || other == this || IsPartner(other))
        return;
    // The owner cannot stay a member of a bloc whose leadership it lists as a partner. The removal
    // is not silent, so the vacated slot gets its cooldown; if the owner was no member, nothing
    // happens.
    other->RemoveMember(owner, false);
    partners.push_back(other);
    RecountMembers();
    if (startLink)
    {
        const BlocScoring* scoring = BlocScoring::GetInstance();
        StartLinkItem(scoring != nullptr ? scoring->enemyItemKind : 0, other->GetNation());
    }
}

void BlocLeadership::RemovePartner(BlocLeadership* other, bool endLink)
{
    const auto found = std::find(partners.begin(), partners.end(), other);
    if (found == partners.end())
        return;
    partners.erase(found);
    if (endLink)
    {
        const BlocScoring* scoring = BlocScoring::GetInstance();
        // AddPartner does not store null, so a partner found in the list can be asked for its
        // nation here.
        EndLinkItem(scoring != nullptr ? scoring->enemyItemKind : 0, other->GetNation());
    }
}

bool BlocLeadership::IsPartner(const BlocLeadership* other) const
{
    return other != nullptr && std::find(partners.begin(), partners.end(), other) != partners.end();
}

// ---- Strength ----

void BlocLeadership::RecountMembers()
{
    // An inactive leadership keeps the figures of its last recount; they are not reset to 0.
    if (!active)
        return;
    const BlocScoring* scoring = BlocScoring::GetInstance();
    const float incomeFactor = scoring != nullptr ? scoring->shareFactor : 0.0f;
    int64_t income = 0;
    int64_t strength = 0;
    float sum = 0.0f;
    for (size_t i = members.size(); i-- > 0;)
    {
        BlocCandidate* record = members[i];
        if (record == nullptr || !Nation::IsAlive(record->GetNation()))
            continue;
        // The record's attraction is the member's own entry for this leader (0 without one).
        record->SetScore(GetAttractionToward(this, record->GetNation()));
        const float share = record->GetShare();
        const int32_t contribution = record->GetContribution();
        // Rounded up per member before adding: a factor of 0.5 and a share of 7 give 3.5, so 4,
        // and three such members yield 12 rather than 11. A negative product counts as 0.
        income = std::min(kMembersIntMax, income + std::clamp(VantoEngine::Mathf::CeilToInt(incomeFactor * share), 0,
                                                              std::numeric_limits<int32_t>::max()));
        strength = std::min(kMembersIntMax, strength + contribution);
        // This float sum is not capped like the integer strength and serves only the ratio below.
        sum += static_cast<float>(contribution);
    }
    attractionIncome = static_cast<int32_t>(income);
    memberStrength = static_cast<int32_t>(strength);
    const int32_t world = scoring != nullptr ? scoring->GetTotalEconomy() : 0;
    // Divided by the total economy, not by the number of members: contributions of 30 and 20 in a
    // total of 200 give 0.25.
    averageContribution = world != 0 ? sum / static_cast<float>(world) : 0.0f;
}

int32_t BlocLeadership::GetRateComponent() const
{
    using VantoEngine::Mathf;
    const float strength = static_cast<float>(memberStrength);
    // The two products are rounded down separately: a strength of 10 with 0.25 in both places
    // gives 2 + 2 = 4, not 5. The addition is done in 64 bits and then capped.
    return MembersClampToInt(static_cast<int64_t>(Mathf::FloorToInt((strengthRate + strengthBonus) * strength)) +
                             Mathf::FloorToInt(extraStrengthRate * strength));
}

int32_t BlocLeadership::GetCurveComponent(NationModule* drift) const
{
    const BlocManager* settings = GetSettings();
    if (settings == nullptr || settings->strengthCurve == nullptr)
        return 0;
    const IntValueModule* component = IntValueModule::Of(drift);
    // A missing module still evaluates the curve, at 0, so the result need not be 0. Only a
    // missing curve or settings object gives that outright.
    const float x = static_cast<float>(component != nullptr ? component->Value : 0);
    return VantoEngine::Mathf::FloorToInt(settings->strengthCurve->Evaluate(x) * static_cast<float>(memberStrength));
}

int32_t BlocLeadership::GetFirstCurveComponent() const
{
    return owner != nullptr ? GetCurveComponent(owner->GetKind13Module()) : 0;
}

int32_t BlocLeadership::GetSecondCurveComponent() const
{
    return owner != nullptr ? GetCurveComponent(owner->GetKind14Module()) : 0;
}

int32_t BlocLeadership::GetDevelopmentComponent() const
{
    const WorldCycleManager* tiers = GetSessionTierSettings();
    const BlocScoring* scoring = BlocScoring::GetInstance();
    const float development = tiers != nullptr ? tiers->globalGrowth : 0.0f;
    const float factor = scoring != nullptr ? scoring->worldShareFactor : 0.0f;
    return VantoEngine::Mathf::FloorToInt(development * factor * static_cast<float>(memberStrength));
}

int32_t BlocLeadership::GetTotal()
{
    if (!active)
        return 0;
    // The components all read memberStrength, so the recount must come before them. It is also why
    // this method cannot be const.
    RecountMembers();
    // The first term is widened so that the whole sum runs in 64 bits. Negative components can
    // pull the total down, but the result stops at 0.
    const int64_t total = static_cast<int64_t>(memberStrength) + GetRateComponent() + GetFirstCurveComponent() +
                          GetSecondCurveComponent() + GetDevelopmentComponent();
    return static_cast<int32_t>(std::clamp<int64_t>(total, 0, kMembersIntMax));
}

int32_t BlocLeadership::GetMemberBonus()
{
    const int32_t total = GetTotal();
    if (total <= 0)
        return 0;
    const BlocManager* settings = GetSettings();
    const float rate = settings != nullptr ? settings->memberBonusRate : 0.0f;
    return VantoEngine::Mathf::FloorToInt(rate * static_cast<float>(total));
}

// The bonus is worked out once and paid in full to each living member but the owner, not divided
// among them. A rate of 0.25 on a total of 103 gives 25, so three such members receive 75
// together. Nothing is taken from the owner's treasury here.
void BlocLeadership::PayMemberBonus()
{
    const int32_t bonus = GetMemberBonus();
    for (size_t i = members.size(); i-- > 0;)
    {
        const BlocCandidate* record = members[i];
        Nation* nation = record != nullptr ? record->GetNation() : nullptr;
        if (!Nation::IsAlive(nation) || nation == owner)
            continue;
        if (IntValueModule* cash = MembersCash(nation))
            cash->SetValue(AddSaturated(cash->GetValue(), static_cast<int64_t>(bonus)));
    }
}

// Uses the strength of the last recount, as do the other const methods that read it.
int32_t BlocLeadership::ScaleMemberStrength(float x) const
{
    return VantoEngine::Mathf::FloorToInt(static_cast<float>(memberStrength) * x);
}

int32_t BlocLeadership::GetDevelopmentIncome() const
{
    const WorldCycleManager* tiers = GetSessionTierSettings();
    const BlocScoring* scoring = BlocScoring::GetInstance();
    const float development = tiers != nullptr ? tiers->globalGrowth : 0.0f;
    const float factor = scoring != nullptr ? scoring->countShareFactor : 0.0f;
    return VantoEngine::Mathf::FloorToInt(development * factor * static_cast<float>(attractionIncome));
}

int32_t BlocLeadership::GetIncome()
{
    if (!active)
        return 0;
    RecountMembers();
    const WorldRegistry* registry = owner != nullptr ? owner->GetWorldRegistry() : nullptr;
    const float scale = registry != nullptr ? registry->GetProgressFactor() : 1.0f;
    // Rounded up after scaling: an attraction income of 11 plus 2 from development at a scale of
    // 0.5 gives 6.5, so 7. Without a registry the scale is 1.
    return VantoEngine::Mathf::CeilToInt(
        scale * static_cast<float>(static_cast<int64_t>(attractionIncome) + GetDevelopmentIncome()));
}

float BlocLeadership::GetStrengthRatio()
{
    const BlocScoring* scoring = BlocScoring::GetInstance();
    const int32_t sum = scoring != nullptr ? scoring->GetTotalLeadershipScore() : 0;
    if (sum == 0)
        return 0.0f;
    // The clamp keeps the ratio within 0 and 1 even if this freshly computed total exceeds the sum
    // it is divided by.
    return std::clamp(static_cast<float>(GetTotal()) / static_cast<float>(sum), 0.0f, 1.0f);
}

int32_t BlocLeadership::GetUpkeep() const
{
    const BlocManager* settings = active ? GetSettings() : nullptr;
    return settings != nullptr ? settings->leadershipFee : 0;
}

// Adds the members' scores, which RecountMembers sets from their attraction, not their
// contributions. Nothing is recounted here, so the result is as current as the scores.
float BlocLeadership::GetEconomicWeight() const
{
    const BlocScoring* scoring = BlocScoring::GetInstance();
    const int32_t economy = scoring != nullptr ? scoring->GetTotalEconomy() : 0;
    if (!active || economy == 0)
        return 0.0f;
    float sum = 0.0f;
    for (const BlocCandidate* member : members)
        sum += member != nullptr ? member->GetScore() : 0.0f;
    return sum / static_cast<float>(economy);
}
} // namespace Game

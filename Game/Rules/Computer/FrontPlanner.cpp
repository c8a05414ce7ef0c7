/*
 * Spends a computer-led nation's points and money on missing units, then spreads what it holds
 * over its war fronts. Tick drives everything in a fixed order: the security state first, then
 * orders, then sorting of fronts, allocation, and the adding or removing of forces. The steps talk
 * through members: secure and securityShare decide what is held back, frontCount divides the
 * totals, and allocation holds one per-front count for each unit type. Calling a later step alone
 * works on whatever the last Tick left in those members. SaveState keeps only the security base
 * and the two front lists, since the rest is computed again.
 */
#include "Game/Rules/Computer/FrontPlanner.h"

#include <algorithm>
#include <optional>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Rebellions/RebellionManager.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/NationUnhappinessModule.h"
#include "Game/Rules/Computer/NationRuleState.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The nation's unrest, recomputed from its provinces when asked for.
float FrontPlannerUnhappiness(const Nation& nation)
{
    // Without an unhappiness module the nation reads as calm: 0 is below the default
    // troubleThreshold of 0.02, so only a rebel nation can then make it secure.
    const NationUnhappinessModule* unhappiness = nation.GetUnhappinessModule();
    return unhappiness != nullptr ? unhappiness->GetValue() : 0.0f;
}

// A null entry counts as ended, so pruning also clears empty places from the lists.
bool FrontPlannerEnded(const WarFront* front)
{
    return front == nullptr || front->GetState() == FrontState::Closed || front->GetState() == FrontState::Concluded;
}

// Units of the type held by the whole bloc, or by the nation alone when it has none. A leader
// therefore plans with its members' units too, which matches Tick leaving the members' fronts to
// the leader.
int32_t FrontPlannerBlocCount(const Nation& nation, UnitType* type)
{
    if (nation.GetBloc() == nullptr)
        return nation.GetModuleHost() != nullptr ? nation.GetModuleHost()->GetTotal(type) : 0;
    // Summed in 64 bits so that many large member totals cannot overflow before the clamp brings
    // the result back into int32 range.
    int64_t sum = 0;
    for (const Nation* member : nation.GetBloc()->GetMembers())
        if (member != nullptr && member->GetModuleHost() != nullptr)
            sum += member->GetModuleHost()->GetTotal(type);
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
}
} // namespace

FrontPlanner::FrontPlanner()
{
    name = scriptrt::StringNew(Keys::kFrontPlannerRuleName);
    kind = kKind;
}

void FrontPlanner::Init(NationController* owner)
{
    SetController(owner);
}

FrontPlanner* FrontPlanner::CreateFor(NationController* owner) const
{
    // The three list members assigned below are pointers, so the copy reads the same lists as this
    // planner, and a change inside one of them shows in both.
    auto* copy = NewCopy<FrontPlanner>();
    copy->Init(owner);
    copy->economyReserve = economyReserve;
    copy->weights = weights;
    copy->counts = counts;
    copy->reserveCounts = reserveCounts;
    copy->pressThreshold = pressThreshold;
    copy->maxSecurityShare = maxSecurityShare;
    copy->maxCapacity = maxCapacity;
    return copy;
}

void FrontPlanner::Tick()
{
    Nation* nation = GetNation();
    if (nation == nullptr)
        return;
    // 1.-2.
    secure = FrontPlannerUnhappiness(*nation) >= troubleThreshold || nation->GetRebelNation() != nullptr;
    if (secure)
    {
        // Summed once and then kept: -1 marks "not yet summed", because 0 is a valid sum. A base
        // brought back by RestoreState also stops the summing.
        if (securityBase < 0)
        {
            int64_t sum = 0;
            for (int32_t i = 0; reserveCounts != nullptr && i < reserveCounts->Count(); ++i)
                if (const UnitCount* entry = (*reserveCounts)[i])
                    sum += entry->count;
            securityBase = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
        }
        // A negative cap in the data caps at 0 (a clamp whose bounds cross has no answer).
        securityShare = std::clamp(ComputeSecurityShare(), 0.0f, std::max(0.0f, maxSecurityShare));
    }
    else
    {
        securityShare = 0.0f;
    }
    // 3.
    target = GetClampedCapacity(false);
    ComputeDemand();
    OrderForDemand();
    // 4. A member that does not lead leaves its fronts to its leader.
    if (nation->GetBloc() != nullptr && !nation->IsBlocLeader())
        return;
    // 5.
    frontCount = 0;
    // In place, by position: sorting a front only moves it between the planner's own lists.
    const GameList<War*>& wars = nation->GetWars();
    for (size_t i = 0; i < wars.size(); ++i)
    {
        War* war = wars[i];
        WarFront* front = war != nullptr ? war->GetLink() : nullptr;
        FrontSide* side = front != nullptr ? front->GetSideOf(nation) : nullptr;
        // Wars without a front, or with a front this nation has no side in, are not counted, so
        // they do not thin out the per-front share.
        if (side == nullptr)
            continue;
        SortFront(side);
        ++frontCount;
    }
    // 6.
    ComputeAllocation();
    // Allocation must be ready by now, and pressed fronts are served before calm ones. Pruning
    // comes last, so a concluded front still passes through ApplyToFronts once more before it
    // leaves its list.
    ApplyToFronts(pressedFronts);
    ApplyToFronts(calmFronts);
    PruneFronts(pressedFronts);
    PruneFronts(calmFronts);
}

// Besides returning the share, this can switch secure off, so Tick must set secure before the call
// and later steps must read it after. The result is not capped here; Tick clamps it to
// maxSecurityShare.
float FrontPlanner::ComputeSecurityShare()
{
    const Nation* nation = GetNation();
    // A size below 1 gives 0 before the division below, and leaves secure as it was.
    const int32_t size = GetClampedCapacity(true);
    if (nation == nullptr || size < 1)
        return 0.0f;
    RebellionManager* rebellions = RebellionManager::GetCurrent();
    const float curve = rebellions != nullptr && rebellions->rebelsCurve != nullptr
                            ? rebellions->rebelsCurve->Evaluate(FrontPlannerUnhappiness(*nation))
                            : 0.0f;
    // Each rebel unit entry is scaled by the curve and rounded up on its own: a curve value of 0.5
    // with amounts 5 and 8 needs 3 + 4 = 7 units.
    int64_t needed = 0;
    for (int32_t i = 0;
         rebellions != nullptr && rebellions->rebelUnitEntries != nullptr && i < rebellions->rebelUnitEntries->Count();
         ++i)
        if (const ItemAmountEntry* entry = (*rebellions->rebelUnitEntries)[i])
            needed += CeilToInt32(static_cast<double>(curve) * entry->amount);
    // The share covers the full need, not just the part above the base. With a base of 10, a need
    // of 15 and a size of 60 the result is 15 / 60 = 0.25; with a base of 15 the need counts as
    // covered.
    if (securityBase < needed)
        return static_cast<float>(static_cast<double>(needed) / size);
    // With secure off, TakeSecurityShare takes nothing, ComputeComposition applies no reduction,
    // and GetSpare falls back to the fixed reserve counts.
    secure = false;
    return 0.0f;
}

// Walks the demand in its order, so earlier entries get first call on points and money. Each order
// is capped by the smallest of three quantities, and the loop ends as soon as the points run out.
void FrontPlanner::OrderForDemand()
{
    const Nation* nation = GetNation();
    NationModuleHost* host = GetHost();
    if (nation == nullptr || host == nullptr)
        return;
    // Points, money and the host's limits change only when an order is placed: each is read when a type
    // first needs it, and again after each order. Most days none is placed, and most types fail the
    // limits before their price matters. Whether the remembered key resolutions hold is read with the
    // points: the same for every entry, and only an order could change it.
    struct Budget
    {
        int32_t points = 0;
        std::optional<int64_t> spendable;
        std::optional<NationModuleHost::OrderLimits> limits;
        const WorldIndex* remembered = nullptr;
    };
    // The economy and second-slot modules are read here too: nearly every day no type gets this far.
    const auto spendable = [&]
    {
        const NationStateSet* states = nation->GetStateSet();
        NationModule* economy = states != nullptr ? states->GetEconomyModule() : nullptr;
        NationModule* second = states != nullptr ? states->GetSlot(NationStateSet::kSlotKinds[1]) : nullptr;
        int64_t money = GetMoney();
        // The second slot's value is taken off the economy reserve, and only a result of 0 or more
        // is added. With economyReserve 0.2, an economy value of 500 and a second value of 40, 100
        // - 40 = 60 is added; with a second value of 120 the money stays as it is.
        const int64_t reserve = int64_t{RoundHalfEvenToInt32(static_cast<double>(economyReserve) *
                                                             (economy != nullptr ? economy->GetValueNumber() : 0.0f))} -
                                int64_t{RoundHalfEvenToInt32(second != nullptr ? second->GetValueNumber() : 0.0f)};
        if (reserve >= 0)
            money += reserve;
        return money;
    };
    Budget budget{GetActionPoints(), std::nullopt, std::nullopt, GetRememberedIndex()};
    // By position: an order leaves the demand as it is, and a copy would be made every day.
    for (size_t i = 0; i < demand.size(); ++i)
    {
        const UnitDemand entry = demand[i];
        const int32_t points = budget.points;
        if (points <= 0)
            break;
        UnitType* type = FindType(*host, entry, budget.remembered);
        if (type == nullptr)
            continue;
        // A type that costs no points is never bought by points.
        const int64_t byPoints = type->primaryCost == 0    ? 0
                                 : type->primaryCost == -1 ? -static_cast<int64_t>(points)
                                                           : points / type->primaryCost;
        // Zero and negative costs both end here: 0 is handled apart to avoid dividing by it, and a
        // negative cost gives a quantity of 0 or less. With 7 points and a cost of 2, byPoints is
        // 3.
        if (byPoints <= 0)
            continue;
        // An order the host's limits allow none of would be refused: skip its own checks.
        if (!budget.limits)
            budget.limits = host->GetOrderLimits();
        // The limit is used only as a yes or no here; it does not cap the quantity computed below.
        if (budget.limits->MaxOrderable(*type) <= 0 || !CanBuild(*type))
            continue;
        if (!budget.spendable)
            budget.spendable = spendable();
        const int32_t price = NationModuleHost::GetPrice(*type, nation);
        // A price of 0 means money sets no limit. Negative spendable money gives a negative
        // quantity, which the test below rejects.
        const int64_t byMoney = price != 0 ? FloorToInt32(static_cast<double>(*budget.spendable) / price) : INT32_MAX;
        // With 5 missing, 3 affordable by points, and 300 to spend at a price of 80 (floor 3.75 =
        // 3), the order is for 3.
        const int64_t quantity = std::min({static_cast<int64_t>(entry.missing), byPoints, byMoney});
        // A null result means nothing was placed, so the budget already read still holds. After a
        // placed order the whole budget is replaced, and the empty optionals force money and
        // limits to be read again.
        if (quantity > 0 && host->PlaceOrder(type, static_cast<int32_t>(quantity)) != nullptr)
            budget = Budget{GetActionPoints(), std::nullopt, std::nullopt, GetRememberedIndex()};
    }
}

// Keeps a front in at most one of the two lists. A front whose state did not change keeps its
// place, which matters because SaveState records the order.
void FrontPlanner::SortFront(FrontSide* side)
{
    WarFront* front = side != nullptr ? side->GetFront() : nullptr;
    if (front == nullptr)
        return;
    const bool pressed = IsPressed(front);
    GameList<WarFront*>& into = pressed ? pressedFronts : calmFronts;
    GameList<WarFront*>& outOf = pressed ? calmFronts : pressedFronts;
    outOf.erase(std::remove(outOf.begin(), outOf.end(), front), outOf.end());
    if (std::find(into.begin(), into.end(), front) == into.end())
        into.push_back(front);
}

// The balance is read from the nation's own side: negative is bad for the first side, positive for
// the second. At the default threshold of 0.5 a balance of -0.6 presses the first side and leaves
// the second calm. The threshold itself counts as pressed, and a front that is not Fighting is
// calm.
bool FrontPlanner::IsPressed(const WarFront* front) const
{
    const FrontSide* side = front != nullptr ? front->GetSideOf(GetNation()) : nullptr;
    if (side == nullptr || front->GetState() != FrontState::Fighting)
        return false;
    const float balance = static_cast<float>(front->GetBalance());
    return (side == front->GetFirstSide() && balance <= -pressThreshold) ||
           (side == front->GetSecondSide() && balance >= pressThreshold);
}

// Turns the total of each type into a count per front. TakeSecurityShare runs last because it
// lowers these per-front counts, and the counts are written afresh whenever there are fronts, so
// its cuts do not pile up from one Tick to the next.
void FrontPlanner::ComputeAllocation()
{
    const Nation* nation = GetNation();
    const NationModuleHost* host = GetHost();
    if (nation == nullptr || host == nullptr)
        return;
    // The set of types is taken from the host's records on the first call with a host; later calls
    // change the counts only.
    if (!allocationFilled)
    {
        allocationFilled = true;
        for (const StockRecord* record : host->GetRecordList())
            if (record != nullptr && record->definition != nullptr && !record->definition->notPlannable)
                allocation.emplace_back(record->definition, 0);
    }
    // Rounded up, so 10 units over 3 fronts give 4 for each. The test also keeps the division away
    // from 0 fronts.
    if (frontCount > 0)
        for (auto& [type, count] : allocation)
            count = CeilToInt32(static_cast<double>(FrontPlannerBlocCount(*nation, type)) / frontCount);
    TakeSecurityShare();
}

// Lowers the per-front counts until the units freed reach the security share of the army, one unit
// per type and pass, so that the cut is spread over the types instead of emptying the first one.
void FrontPlanner::TakeSecurityShare()
{
    if (!secure)
        return;
    int64_t d = FloorToInt32(static_cast<double>(securityShare) * GetArmyValue(true));
    while (d > 0)
    {
        bool took = false;
        for (auto& entry : allocation)
        {
            if (entry.second <= 0)
                continue;
            --entry.second;
            // A count applies to every front, so lowering it by 1 frees frontCount units. With a
            // share of 0.25, an army value of 40 and 3 fronts, d runs 10, 7, 4, 1, -2: four steps.
            d -= frontCount;
            took = true;
            if (d <= 0)
                break;
        }
        // The reserve is larger than what the allocation holds.
        if (!took)
            break;
    }
}

void FrontPlanner::ApplyToFronts(const GameList<WarFront*>& fronts)
{
    // Most nations are at peace: nothing to copy or walk.
    if (fronts.empty())
        return;
    const Nation* nation = GetNation();
    // A copy: a front's forces changing may touch the lists.
    const GameList<WarFront*> walked = fronts;
    for (size_t i = walked.size(); i-- > 0;)
    {
        WarFront* front = walked[i];
        FrontSide* side = front != nullptr ? front->GetSideOf(nation) : nullptr;
        if (front == nullptr || front->GetState() == FrontState::Closed || side == nullptr)
            continue;
        // The list is looked up again for each front instead of being passed in, so the flag
        // reflects where the front stands at this moment.
        AssignToFront(std::find(pressedFronts.begin(), pressedFronts.end(), front) != pressedFronts.end(), side);
    }
}

// Moves one side toward the allotted counts. A surplus is taken back only from a calm front; a
// pressed one keeps it.
void FrontPlanner::AssignToFront(bool pressed, FrontSide* side)
{
    const WarFront* front = side != nullptr ? side->GetFront() : nullptr;
    const War* war = front != nullptr ? front->GetWar() : nullptr;
    if (side == nullptr || side->GetForces() == nullptr)
        return;
    // In a rebellion war the allotment of war-only types becomes 0, so a calm front also gives
    // back those it already has.
    const bool excluded = war != nullptr && war->IsRebellionWar();
    for (const auto& [type, allotted] : allocation)
    {
        int64_t n = allotted;
        if (excluded && type->kind == UnitType::kWarOnlyKind)
            n = 0;
        if (const ForceEntry* entry = side->GetForces()->FindEntry(type))
        {
            if (type->notPlannable)
                continue;
            const int64_t count = entry->count;
            // Reserved units count only while the front is short, and n on the right is still the
            // allotment. Allotted 10 with 6 present and 3 reserved leaves 10 - 9 = 1 to add;
            // allotted 5 with 8 present gives -3, so 3 are removed and the reserved ones play no
            // part.
            n -= count + (n - count > 0 ? entry->GetReserved() : 0);
        }
        if (n > 0)
            side->AddForces(type, static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX)));
        else if (n < 0 && !pressed)
            side->RemoveForces(type, static_cast<int32_t>(std::min<int64_t>(-n, INT32_MAX)));
    }
}

void FrontPlanner::PruneFronts(GameList<WarFront*>& fronts)
{
    // Walked from the end so that erasing an entry does not shift those still to be checked.
    for (size_t i = fronts.size(); i-- > 0;)
        if (FrontPlannerEnded(fronts[i]))
            fronts.erase(fronts.begin() + static_cast<std::ptrdiff_t>(i));
}

OrderedMap<scriptrt::String*, int32_t> FrontPlanner::ComputeComposition(bool ignoreSecurity) const
{
    const Nation* nation = GetNation();
    // While secure, the composition covers only the part outside the security share, unless the
    // caller asks to ignore it.
    const double factor = ignoreSecurity || !secure ? 1.0 : 1.0 - securityShare;
    const int32_t size = GetArmyValue(nation != nullptr && nation->GetBloc() != nullptr && nation->IsBlocLeader());
    // The inner max keeps the clamp's bounds in order when maxCapacity is negative. An army of 100
    // within capacity and a security share of 0.25 give a total of 75.
    const int32_t total = RoundHalfEvenToInt32(factor * std::clamp(size, 0, std::max(maxCapacity, 0)));
    OrderedMap<scriptrt::String*, int32_t> result;
    // Each count is rounded up by itself, so the counts can add up to more than the total: two
    // shares of 0.5 of 75 give 38 each.
    for (int32_t i = 0; weights != nullptr && i < weights->Count(); ++i)
        if (const UnitShare* entry = (*weights)[i]; entry != nullptr && entry->key != nullptr)
            result.Set(entry->key, CeilToInt32(static_cast<double>(entry->share) * total));
    return result;
}

int32_t FrontPlanner::GetSpare(const scriptrt::String* key, float share) const
{
    const Nation* nation = GetNation();
    // A key without a share entry leaves the record null, so nothing of that type is reported as
    // spare.
    const UnitShare* entry = FindShare(key);
    const NationModuleHost* host = GetHost();
    const StockRecord* record =
        host != nullptr && entry != nullptr ? host->FindItem(const_cast<scriptrt::String*>(key)) : nullptr;
    if (nation == nullptr || record == nullptr || record->definition->notPlannable)
        return 0;
    const int64_t have = FrontPlannerBlocCount(*nation, record->definition);
    const int32_t wanted = CeilToInt32(static_cast<double>(entry->share) * GetClampedCapacity(false));
    int64_t reserve = 0;
    // While secure, the reserve is a part of the wanted count, not of the units held: with 50
    // held, 40 wanted and a share of 0.25, 10 stay back and 40 are spare. Otherwise the first
    // reserve entry with this key decides.
    if (secure)
        reserve = CeilToInt32(static_cast<double>(wanted) * share);
    else
        for (int32_t i = 0; reserveCounts != nullptr && i < reserveCounts->Count(); ++i)
            if (const UnitCount* count = (*reserveCounts)[i];
                count != nullptr && scriptrt::StringEquals(count->key, key))
            {
                reserve = count->count;
                break;
            }
    return static_cast<int32_t>(std::clamp<int64_t>(have - reserve, 0, INT32_MAX));
}

// Fronts are written as the positions of their wars, so the result depends on the war list having
// the same order when it is restored.
void FrontPlanner::SaveState(NationRuleState& state) const
{
    const WarManager* manager = GetSessionWarManager();
    const GameList<War*>* wars = manager != nullptr ? &manager->GetWars() : nullptr;
    const auto positions = [wars](const GameList<WarFront*>& fronts)
    {
        GameList<int32_t> found;
        for (const WarFront* front : fronts)
        {
            if (wars == nullptr || front == nullptr)
                continue;
            // A front whose war has left the list is pruned at the next tick anyway.
            const auto at = std::find(wars->begin(), wars->end(), front->GetWar());
            if (at != wars->end())
                found.push_back(static_cast<int32_t>(at - wars->begin()));
        }
        return found;
    };
    const GameList<int32_t> pressed = positions(pressedFronts);
    const GameList<int32_t> calm = positions(calmFronts);
    // The count comes from the positions found, not from the list's size, so a skipped front
    // cannot shift the border between the lists. A base of 12, pressed wars 4 and 1 and calm war 0
    // give 12, 2, 4, 1, 0.
    state.numbers = {securityBase, static_cast<int32_t>(pressed.size())};
    state.numbers.insert(state.numbers.end(), pressed.begin(), pressed.end());
    state.numbers.insert(state.numbers.end(), calm.begin(), calm.end());
}

// Both lists are emptied even when the state is too short to hold anything; the security base is
// then left alone.
void FrontPlanner::RestoreState(const NationRuleState& state)
{
    pressedFronts.clear();
    calmFronts.clear();
    if (state.numbers.size() < 2)
        return;
    securityBase = std::max(state.numbers[0], -1);
    const WarManager* manager = GetSessionWarManager();
    const size_t pressed = static_cast<size_t>(std::max(state.numbers[1], 0));
    for (size_t i = 2; manager != nullptr && i < state.numbers.size(); ++i)
    {
        const int32_t position = state.numbers[i];
        const GameList<War*>& wars = manager->GetWars();
        WarFront* front = position >= 0 && static_cast<size_t>(position) < wars.size() &&
                                  wars[static_cast<size_t>(position)] != nullptr
                              ? wars[static_cast<size_t>(position)]->GetLink()
                              : nullptr;
        // The split goes by the place in the saved numbers, not by how many fronts were added, so
        // a position that no longer leads to a front does not pull a calm one into the pressed
        // list.
        GameList<WarFront*>& list = i - 2 < pressed ? pressedFronts : calmFronts;
        if (front != nullptr && std::find(list.begin(), list.end(), front) == list.end())
            list.push_back(front);
    }
}

// Run state such as the front lists and the allocation is not registered here; the lists and the
// base travel through SaveState instead.
SCRIPTRT_CLASS(FrontPlanner, "Game.dll", "Game", "FrontPlanner", UnitPlanner)
{
    c.AddField("pressThreshold", &FrontPlanner::pressThreshold);
    c.AddField("maxSecurityShare", &FrontPlanner::maxSecurityShare);
    c.AddField("troubleThreshold", &FrontPlanner::troubleThreshold);
    c.AddField("economyReserve", &FrontPlanner::economyReserve);
}
} // namespace Game

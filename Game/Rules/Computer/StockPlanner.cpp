/*
 * Steers one nation's unit stock toward a target: ticks are counted until the period is used up,
 * then the target is set, the demand list is built from it, and the nation's strength decides
 * between one order and a disband. The target must come first, since the demand multiplies each
 * share by it.
 */
#include "Game/Rules/Computer/StockPlanner.h"

#include "Game/Rules/Computer/NationRuleState.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
StockPlanner::StockPlanner()
{
    name = scriptrt::StringNew(Keys::kStockPlannerRuleName);
    kind = kKind;
}

void StockPlanner::Init(NationController* owner)
{
    SetController(owner);
    share = std::min(share, 1.0f);
}

StockPlanner* StockPlanner::CreateFor(NationController* owner) const
{
    auto* copy = NewCopy<StockPlanner>();
    copy->period = period;
    copy->share = share;
    // The copy points at the same two lists, so an edited entry shows in both planners.
    copy->weights = weights;
    copy->counts = counts;
    copy->maxCapacity = maxCapacity;
    // Last, so that the cap on share works on the copied value.
    copy->Init(owner);
    return copy;
}

int32_t StockPlanner::ComputeTarget() const
{
    // Share 0.5 of a capacity of 45 is 22.5, rounded up to 23; a negative share ends at 0.
    return std::max(0, CeilToInt32(static_cast<double>(share) * GetClampedCapacity(false)));
}

void StockPlanner::Tick()
{
    // With period 5 the counter climbs from 0 to 5 over five ticks, and the sixth acts.
    if (tickCounter < period)
    {
        ++tickCounter;
        return;
    }
    target = ComputeTarget();
    ComputeDemand();
    const int32_t value = GetArmyValue(false);
    if (value < target)
        OrderOne();
    else if (value > target)
        DisbandSurplus();
    tickCounter = 0;
}

void StockPlanner::OrderOne()
{
    NationModuleHost* host = GetHost();
    if (host == nullptr)
        return;
    const int32_t money = GetMoney();
    const int32_t points = GetActionPoints();
    const WorldIndex* remembered = GetRememberedIndex();
    // In place: the walk ends at the first order, and nothing before it touches the demand.
    for (const UnitDemand& entry : demand)
    {
        UnitType* type = FindType(*host, entry, remembered);
        const StockRecord* record = type != nullptr ? host->FindItem(type) : nullptr;
        if (record == nullptr || record->total >= entry.wanted ||
            NationModuleHost::GetPrice(*type, GetNation()) >= money || points < type->primaryCost || !CanBuild(*type))
            continue;
        host->PlaceOrder(type, 1);
        return;
    }
}

void StockPlanner::SaveState(NationRuleState& state) const
{
    state.numbers = {tickCounter};
}

void StockPlanner::RestoreState(const NationRuleState& state)
{
    // An empty list leaves the counter alone; a negative count would lengthen the wait, so it
    // becomes 0.
    if (!state.numbers.empty())
        tickCounter = std::max(state.numbers[0], 0);
}

SCRIPTRT_CLASS(StockPlanner, "Game.dll", "Game", "StockPlanner", UnitPlanner)
{
    c.AddField("period", &StockPlanner::period);
    c.AddField("share", &StockPlanner::share);
}
} // namespace Game

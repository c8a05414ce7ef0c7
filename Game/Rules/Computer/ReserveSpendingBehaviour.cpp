/*
 * Pays a nation's debt out of the cash it holds above a reserve. Init looks up the clock and the
 * economy, treasury and debt modules, and Step returns early if one of those modules is missing.
 * On a due day Step takes a share of net income or of the economy, has LimitToReserve cut it to
 * the spare cash, caps it at the debt and repays.
 */
#include "Game/Rules/Computer/ReserveSpendingBehaviour.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Game/Data/Keys.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/DebtModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// floor(value), saturated to the 32-bit range (no NaN reaches it: the factors and values are finite).
int32_t ReserveFloor(double value)
{
    // The clamp comes before the cast because converting an out-of-range double to an integer is
    // undefined.
    return static_cast<int32_t>(std::clamp(std::floor(value), double{INT32_MIN}, double{INT32_MAX}));
}
} // namespace

ReserveSpendingBehaviour::ReserveSpendingBehaviour()
{
    name = scriptrt::StringNew(Keys::kReserveSpendingRuleName);
    kind = kKind;
}

void ReserveSpendingBehaviour::Init(NationController* owner)
{
    SetController(owner);
    const Nation* nation = GetNation();
    // Returning here leaves the module pointers as they were, so a newly made rule stays idle.
    if (nation == nullptr || TimeGroup::GetClock() == nullptr)
        return;
    clock = TimeGroup::GetClock();
    stateSet = nation->GetStateSet();
    economy = stateSet != nullptr ? EconomyModule::Of(stateSet->GetEconomyModule()) : nullptr;
    cash = stateSet != nullptr ? TreasuryModule::Of(stateSet->GetTreasury()) : nullptr;
    debt = stateSet != nullptr ? DebtModule::Of(stateSet->GetDebt()) : nullptr;
}

ReserveSpendingBehaviour* ReserveSpendingBehaviour::CreateFor(NationController* owner) const
{
    auto* copy = NewCopy<ReserveSpendingBehaviour>();
    // The share spent of a positive income keeps its default.
    copy->intervalDays = intervalDays;
    copy->reserveFraction = reserveFraction;
    copy->fractionWithoutIncome = fractionWithoutIncome;
    copy->Init(owner);
    return copy;
}

void ReserveSpendingBehaviour::Step()
{
    if (!IsDue() || economy == nullptr || cash == nullptr || debt == nullptr || debt->GetValue() <= 0)
        return;
    const int64_t income = int64_t{cash->GetIncome(nullptr)} - cash->GetExpenses(nullptr);
    const bool withIncome = income > 0;
    const double base = withIncome ? static_cast<double>(income) : static_cast<double>(economy->GetValue());
    // A net income of 200 at 0.2 asks for 40; a net of 0 or less with an economy of 1000 asks for
    // 200. Rounding down means a net income of 4 pays nothing.
    const double fraction = withIncome ? fractionWithIncome : fractionWithoutIncome;
    // No more than the debt: the repayment takes nothing when asked for more than is owed.
    const int32_t amount = std::min(LimitToReserve(ReserveFloor(fraction * base)), debt->GetValue());
    // Repay also lowers the treasury's cash, so it is not deducted here.
    debt->Repay(amount);
}

int32_t ReserveSpendingBehaviour::LimitToReserve(int32_t amount) const
{
    if (economy == nullptr || cash == nullptr)
        return 0;
    const int64_t reserve = ReserveFloor(static_cast<double>(reserveFraction) * economy->GetValue());
    const int64_t pool = cash->GetValue();
    const int64_t above = pool > reserve ? pool - reserve : 0;
    // With an economy of 1000, a reserve share of 0.1 and cash of 150, a request for 200 yields
    // 50. A negative request is raised to 0 first, since std::clamp needs an upper bound no lower
    // than its lower one.
    return static_cast<int32_t>(std::clamp<int64_t>(above, 0, std::max(0, amount)));
}

SCRIPTRT_CLASS(ReserveSpendingBehaviour, "Game.dll", "Game", "ReserveSpendingBehaviour", NationRule)
{
    c.AddField("reserveFraction", &ReserveSpendingBehaviour::reserveFraction);
    c.AddField("fractionWithoutIncome", &ReserveSpendingBehaviour::fractionWithoutIncome);
    c.AddField("fractionWithIncome", &ReserveSpendingBehaviour::fractionWithIncome);
    c.AddField("intervalDays", &ReserveSpendingBehaviour::intervalDays);
}
} // namespace Game

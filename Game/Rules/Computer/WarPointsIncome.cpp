/*
 * Tops up a nation's war-action points to a goal derived from its economy. Init looks up the
 * clock, army and economy once, and the daily call works from those kept pointers, doing nothing
 * if one is missing. CreateFor turns a template into a rule for one owner.
 */
#include "Game/Rules/Computer/WarPointsIncome.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Base/Conversions.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Rules/Computer/NationController.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
WarPointsIncome::WarPointsIncome()
{
    name = scriptrt::StringNew(Keys::kWarPointsIncomeRuleName);
    kind = kKind;
}

void WarPointsIncome::Init(NationController* owner)
{
    SetController(owner);
    clock = TimeGroup::GetClock();
    const Nation* nation = GetNation();
    army = nation != nullptr ? ArmyModule::Of(nation->GetKind24Module()) : nullptr;
    economy = nation != nullptr && nation->GetStateSet() != nullptr
                  ? EconomyModule::Of(nation->GetStateSet()->GetEconomyModule())
                  : nullptr;
}

// Only designer settings are carried over; Init then finds the modules of the new owner. A new
// setting has to be added here as well as to the field registration, or copies fall back to its
// default.
WarPointsIncome* WarPointsIncome::CreateFor(NationController* owner) const
{
    auto* copy = NewCopy<WarPointsIncome>();
    copy->intervalDays = intervalDays;
    copy->flatPoints = flatPoints;
    copy->economyFactor = economyFactor;
    copy->Init(owner);
    return copy;
}

void WarPointsIncome::OnDay()
{
    if (clock == nullptr || army == nullptr || economy == nullptr || !clock->IsEveryNthDay(intervalDays) ||
        !army->IsOperational())
        return;
    // The product in single precision: 0.001 x 2500 is 2.5 there and rounds to the even 2, where the
    // double product of the float factor lies just above 2.5.
    const int64_t goal =
        int64_t{VantoEngine::Mathf::RoundToInt(economyFactor * static_cast<float>(economy->GetValue()))} + flatPoints;
    // With an economy of 2500 the goal is 2 + 2 = 4, so a stock of 1 orders 3. A stock at or above
    // the goal is left as it is. The sum is 64-bit so that adding the flat points cannot overflow.
    const int64_t shortfall = goal - army->GetPoints();
    if (shortfall > 0)
        army->AddUnits(AddSaturated(0, shortfall));
}

SCRIPTRT_CLASS(WarPointsIncome, "Game.dll", "Game", "WarPointsIncome", NationRule)
{
    c.AddField("intervalDays", &WarPointsIncome::intervalDays);
    c.AddField("flatPoints", &WarPointsIncome::flatPoints);
    c.AddField("economyFactor", &WarPointsIncome::economyFactor);
}
} // namespace Game

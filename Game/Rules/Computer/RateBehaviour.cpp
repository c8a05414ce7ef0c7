/*
 * Sets a nation's policy rate to a fixed fraction of the way between its bounds on days that fit
 * the period. Init has to come before Tick, as it looks up the clock and the rate module, and
 * CreateFor calls it once the designer values are copied.
 */
#include "Game/Rules/Computer/RateBehaviour.h"

#include "Game/Data/Keys.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Modules/PolicyRateModule.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
RateBehaviour::RateBehaviour()
{
    name = scriptrt::StringNew(Keys::kRateRuleName);
    kind = kKind;
}

void RateBehaviour::Init(NationController* owner)
{
    SetController(owner);
    const Nation* nation = GetNation();
    clock = TimeGroup::GetClock();
    // Without a nation or state set the rate stays null and Tick does nothing.
    rate = nation != nullptr && nation->GetStateSet() != nullptr
               ? PolicyRateModule::Of(nation->GetStateSet()->GetPolicyRate())
               : nullptr;
}

RateBehaviour* RateBehaviour::CreateFor(NationController* owner) const
{
    auto* copy = NewCopy<RateBehaviour>();
    copy->period = period;
    copy->targetFraction = targetFraction;
    copy->Init(owner);
    return copy;
}

void RateBehaviour::Tick()
{
    if (rate == nullptr || !IsDue())
        return;
    const float lower = rate->GetMinimum();
    const float upper = rate->GetMaximum();
    // Bounds of 10 and 30 with a fraction of 0.5 give 20, whatever the level was before.
    rate->SetLevel(lower + (upper - lower) * targetFraction);
}

SCRIPTRT_CLASS(RateBehaviour, "Game.dll", "Game", "RateBehaviour", NationRule)
{
    c.AddField("period", &RateBehaviour::period);
    c.AddField("targetFraction", &RateBehaviour::targetFraction);
}
} // namespace Game

/*
 * Gives rules a shared due-day test and a default copy, made by kind and then bound to its owner.
 */
#include "Game/Rules/Computer/NationRule.h"

#include <algorithm>

#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Computer/NationController.h"
#include "Game/Rules/Computer/NationRuleFactory.h"
#include "ScriptingAPI/Core/Object.h"

namespace Game
{
bool NationRule::IsDueEvery(const GameClock* clock, int32_t intervalDays)
{
    // Without a clock nothing is due; an interval of 0 or -5 becomes 1.
    return clock != nullptr && clock->IsEveryNthDay(std::max(1, intervalDays));
}

NationRule* NationRule::CreateFor(NationController* owner) const
{
    NationRule* copy = NationRuleFactory::Create(kind, nullptr);
    // The factory returns null for a kind it cannot make, such as 17, and so does this copy.
    if (copy != nullptr)
        copy->Init(owner);
    return copy;
}

SCRIPTRT_CLASS(NationRule, "Game.dll", "Game", "NationRule", VantoEngine::NovaBehaviour) {}
} // namespace Game

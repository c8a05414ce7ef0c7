/*
 * Copies animation states to and from flat network records, matched purely by index. GetStates and
 * SetStates both cut the caller's count through UsableCount and then walk the states in the
 * component's order, so sender and receiver must hold the same states in the same order. The one
 * provider is handed out by pointer through the module slot.
 */
#include "Runtime/Animation/AnimationStateNetworkProvider.h"

#include <algorithm>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/LegacyAnimationUpdate.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"

namespace
{
// The networking layer passes the count GetStateCount gave; a larger one would read past the states.
int32_t UsableCount(Animation& animation, int32_t count)
{
    // With 3 states, a count of 5 becomes 3; a zero or negative count passes through and the loops
    // then do nothing.
    return std::min(count, animation.GetStateCount());
}
} // namespace

int32_t AnimationStateNetworkProvider::GetStateCount(Object& animation)
{
    return static_cast<Animation&>(animation).GetStateCount();
}

void AnimationStateNetworkProvider::GetStates(Object& object, AnimationStateNetworkRecord* records, int32_t count)
{
    Animation& animation = static_cast<Animation&>(object);
    count = UsableCount(animation, count);
    for (int32_t i = 0; i < count; ++i)
    {
        const AnimationState& state = *animation.GetStateAtIndex(i);
        records[i].enabled = state.IsEnabled() ? 1 : 0;
        records[i].weight = state.GetWeight();
        records[i].time = state.GetTime();
    }
}

void AnimationStateNetworkProvider::SetStates(Object& object, const AnimationStateNetworkRecord* records, int32_t count)
{
    Animation& animation = static_cast<Animation&>(object);
    count = UsableCount(animation, count);
    // Read once, so that every state switched in this call gets the same time.
    const double now = GetLegacyAnimationModuleTime();
    for (int32_t i = 0; i < count; ++i)
    {
        AnimationState& state = *animation.GetStateAtIndex(i);
        state.SetEnabled(records[i].enabled != 0, now);
        state.SetWeight(records[i].weight);
        // Also wraps the time and asks the event cursor to search again from it.
        state.SetTime(double(records[i].time));
    }
}

void RegisterAnimationStateNetworkProvider()
{
    // Static, because the slot keeps a pointer to it after this function returns.
    static AnimationStateNetworkProvider s_Provider;
    SetAnimationStateNetworkProvider(&s_Provider);
}

#pragma once

#include "Runtime/Core/Interfaces/IAnimationStateNetworkProvider.h"

// The legacy networking's view of an Animation component's states: enabled flag, weight and time per state,
// in the component's state order. Counts beyond the state count are cut to it.
class AnimationStateNetworkProvider final : public IAnimationStateNetworkProvider
{
public:
    int32_t GetStateCount(Object& animation) override;
    void GetStates(Object& animation, AnimationStateNetworkRecord* records, int32_t count) override;
    void SetStates(Object& animation, const AnimationStateNetworkRecord* records, int32_t count) override;
};

// Publishes the process's provider through the module interface slot (animation module start-up).
void RegisterAnimationStateNetworkProvider();

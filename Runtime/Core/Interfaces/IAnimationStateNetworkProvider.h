#pragma once

#include <cstdint>

class Object;

// One legacy animation state as the legacy networking sends it.
struct AnimationStateNetworkRecord
{
    uint8_t enabled = 0;
    float weight = 0.0f;
    float time = 0.0f;
};

// What the legacy networking asks of the animation module to synchronise a legacy Animation component's states;
// the module publishes it through SetAnimationStateNetworkProvider. Both peers use their own component's state
// count and order. Main thread only.
class IAnimationStateNetworkProvider
{
public:
    virtual ~IAnimationStateNetworkProvider() = default;
    // The number of states, after bringing the component's state list up to date.
    virtual int32_t GetStateCount(Object& animation) = 0;
    virtual void GetStates(Object& animation, AnimationStateNetworkRecord* records, int32_t count) = 0;
    // Applies enabled flag, weight and time to each state (the wrapped time follows from the time).
    virtual void SetStates(Object& animation, const AnimationStateNetworkRecord* records, int32_t count) = 0;
};

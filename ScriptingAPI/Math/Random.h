#pragma once

// VantoEngine.Random: the engine's random number generator.

#include <cstdint>

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
// The generator's whole state, to put back later (opaque to callers).
struct RandomState
{
    SCRIPTRT_MANAGED_CLASS(RandomState)
    int32_t s0 = 0;
    int32_t s1 = 0;
    int32_t s2 = 0;
    int32_t s3 = 0;
};

// A generator of its own beside the global one: the engine's xorshift128 over four words, so that a state
// made from a key repeats its draws without disturbing anyone else's (the state must not be all zero).
struct RandomSequence
{
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t z = 0;
    uint32_t w = 0;

    // Steps the generator and returns its next word.
    uint32_t NextUInt();
    // A float in [0, 1] from the next word.
    float NextFloat();
};

class Random final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Random)
public:
    using State = RandomState;

    // Seeds the generator: the same seed gives the same draws.
    static void InitState(int32_t seed);
    static State get_state();
    static void set_state(State value);
    static float Range(float min, float max);
    // From min inclusive to max exclusive, so Range(0, 1) is always 0.
    static int32_t Range(int32_t min, int32_t max);
    static float get_value();
};
} // namespace VantoEngine

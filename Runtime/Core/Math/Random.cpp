/*
 * Expands one 32-bit seed into generator state, for a single generator or four lanes, and holds
 * the global generator.
 */
#include "Runtime/Core/Math/Random.h"

#include <ctime>

namespace
{
constexpr uint32_t kSeedMultiplier = 1812433253u;

Rand MakeTimeSeeded()
{
    Rand state;
    SeedRandom(state, static_cast<uint32_t>(std::time(nullptr)));
    return state;
}

Rand s_GlobalRandom = MakeTimeSeeded();
} // namespace

void SeedRandom(Rand& state, uint32_t seed)
{
    state.x = seed;
    // Adding 1 keeps seed 0 from giving an all-zero state, which xorshift could never leave: y
    // becomes 1.
    state.y = kSeedMultiplier * state.x + 1;
    state.z = kSeedMultiplier * state.y + 1;
    state.w = kSeedMultiplier * state.z + 1;
}

void SeedRandom4(Rand4& state, uint32_t seed)
{
    for (uint32_t lane = 0; lane < 4; ++lane)
    {
        Rand single;
        SeedRandom(single, seed + 367u * lane);
        state.x[lane] = single.x;
        state.y[lane] = single.y;
        state.z[lane] = single.z;
        state.w[lane] = single.w;
    }
}

Rand& GetGlobalRandom()
{
    return s_GlobalRandom;
}

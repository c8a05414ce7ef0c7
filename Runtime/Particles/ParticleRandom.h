#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Random.h"

// Per-particle random values are derived from the particle's seed and a salt of each purpose, never
// stored: the same particle gives the same value for one purpose every time it is asked.

inline constexpr uint32_t kParticleStartSpeedSalt = 0x96AA4DE3u;
inline constexpr uint32_t kParticleInheritVelocitySalt = 3401255u;
inline constexpr uint32_t kParticleGravitySalt = 0xE2B7C3C3u;
inline constexpr uint32_t kParticleRotationDirectionSalt = 0xFF2BB1A4u;

// The generator of one purpose of one particle, before its first step.
inline Rand ParticleRandomState(uint32_t seed, uint32_t salt)
{
    Rand state;
    SeedRandom(state, seed + salt);
    return state;
}

// The first value in [0, 1] of the purpose's generator.
inline float ParticleRandom01(uint32_t seed, uint32_t salt)
{
    Rand state = ParticleRandomState(seed, salt);
    return state.GetFloat();
}

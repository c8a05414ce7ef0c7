#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Random.h"

// The terrain's placement generator: xorshift128 seeded from one word, so that a patch, layer and cell always
// give the same objects.
inline void SeedTerrainRandom(Rand& random, uint32_t seed)
{
    random.x = seed;
    random.y = random.x * 1812433253u + 1u;
    random.z = random.y * 1812433253u + 1u;
    random.w = random.z * 1812433253u + 1u;
}

// 0 … 1 inclusive from the low 23 bits of the next word.
inline float TerrainRandomFraction(Rand& random)
{
    constexpr float kScale = static_cast<float>(1.0 / 8388607.0);
    return static_cast<float>(random.Get() & 0x7FFFFFu) * kScale;
}

// Improved gradient noise at (|x|, |y|, 0): integer parts wrap at 256, fractions are capped at 1. About -0.69 … 0.79.
float PerlinNoise2D(float x, float y);

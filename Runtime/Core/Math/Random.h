#pragma once

#include <cstdint>

// xorshift128 generator state.
struct Rand
{
    uint32_t x;
    uint32_t y;
    uint32_t z;
    uint32_t w;

    // Steps the generator and returns the new w.
    uint32_t Get()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }

    // A float in [0, 1] from the low 23 bits of the next word: the largest of them rounds to
    // exactly 1.0 in single precision.
    float GetFloat() { return static_cast<float>(Get() & 0x7FFFFF) * 1.192093e-7f; }
};

// Four independent xorshift128 lanes, stored word by word so that one vector register holds
// one word of all four lanes.
struct Rand4
{
    uint32_t x[4];
    uint32_t y[4];
    uint32_t z[4];
    uint32_t w[4];

    // Steps every lane once and gives each lane's float as Rand::GetFloat does, written so that the
    // compiler keeps the four lanes in one vector.
    void GetFloats(float out[4])
    {
        for (int lane = 0; lane < 4; ++lane)
        {
            const uint32_t t = x[lane] ^ (x[lane] << 11);
            x[lane] = y[lane];
            y[lane] = z[lane];
            z[lane] = w[lane];
            w[lane] = w[lane] ^ (w[lane] >> 19) ^ t ^ (t >> 8);
            out[lane] = static_cast<float>(w[lane] & 0x7FFFFF) * 1.192093e-7f;
        }
    }
};

void SeedRandom(Rand& state, uint32_t seed);
// Lane k is seeded as SeedRandom with seed + 367 * k.
void SeedRandom4(Rand4& state, uint32_t seed);

// The engine's global generator, seeded with the time in seconds when the program loads.
// It has no lock: one thread at a time steps it.
Rand& GetGlobalRandom();

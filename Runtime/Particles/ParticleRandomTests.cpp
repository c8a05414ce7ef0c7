#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "Runtime/Particles/ParticleRandom.h"

namespace
{
// The generator written out from its definition, to check the shared one against.
struct ParticleReferenceXorshift
{
    uint32_t x, y, z, w;
    explicit ParticleReferenceXorshift(uint32_t s)
        : x(s), y(x * 1812433253u + 1u), z(y * 1812433253u + 1u), w(z * 1812433253u + 1u)
    {
    }
    uint32_t Next()
    {
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};

TEST(ParticleRandom, SeedAndStepsFollowTheFormulaForSeed12345)
{
    Rand state = ParticleRandomState(12345u, 0u);
    ParticleReferenceXorshift reference(12345u);
    EXPECT_EQ(state.x, 12345u);
    EXPECT_EQ(state.y, reference.y);
    EXPECT_EQ(state.z, reference.z);
    EXPECT_EQ(state.w, reference.w);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(state.Get(), reference.Next()) << "output " << i;
}

TEST(ParticleRandom, AFloatIsTheLow23BitsTimesTheFloatJustAboveTwoToTheMinus23)
{
    ParticleReferenceXorshift reference(777u + kParticleStartSpeedSalt);
    const float factor = std::bit_cast<float>(0x34000001u);
    EXPECT_EQ(ParticleRandom01(777u, kParticleStartSpeedSalt),
              static_cast<float>(reference.Next() & 0x7FFFFF) * factor);
    // The largest masked word gives exactly one.
    EXPECT_EQ(static_cast<float>(0x7FFFFF) * factor, 1.0f);
}

TEST(ParticleRandom, PropertiesOfOneParticleDifferByTheirSaltsAndRepeatForTheSameSeed)
{
    for (const uint32_t seed : {0u, 1u, 12345u, 0xFFFFFFFFu})
    {
        const float speed = ParticleRandom01(seed, kParticleStartSpeedSalt);
        const float inherited = ParticleRandom01(seed, kParticleInheritVelocitySalt);
        EXPECT_NE(speed, inherited) << seed;
        EXPECT_EQ(speed, ParticleRandom01(seed, kParticleStartSpeedSalt)) << seed;
        EXPECT_GE(speed, 0.0f);
        EXPECT_LE(speed, 1.0f);
    }
}
} // namespace

#include <gtest/gtest.h>

#include "Runtime/Core/Math/Random.h"

namespace
{
TEST(Random, SeedRandomOfZeroGivesTheDocumentedWords)
{
    Rand state;
    SeedRandom(state, 0);
    EXPECT_EQ(state.x, 0u);
    EXPECT_EQ(state.y, 1u);
    EXPECT_EQ(state.z, 1812433254u);
    EXPECT_EQ(state.w, 1900727103u);
}

// Reference sequences worked out independently of the engine code.
TEST(Random, SequenceFollowsXorshift128)
{
    struct Case
    {
        uint32_t seed;
        uint32_t expected[3];
    };
    const Case cases[] = {
        {0, {1900725526u, 1900725046u, 559298752u}},
        {12345, {692788716u, 3673367756u, 558115199u}},
    };
    for (const Case& c : cases)
    {
        Rand state;
        SeedRandom(state, c.seed);
        for (uint32_t expected : c.expected)
            EXPECT_EQ(state.Get(), expected) << "seed " << c.seed;
    }
}

TEST(Random, GetReturnsTheNewW)
{
    Rand state;
    SeedRandom(state, 99);
    const uint32_t value = state.Get();
    EXPECT_EQ(value, state.w);
}

TEST(Random, FloatsStayWithinZeroAndOne)
{
    // The next word of this state is 0x7FFFF0 ^ (0x7FFFF0 >> 19) = 0x7FFFFF (x = 0 gives
    // t = 0), the largest masked value: it rounds to exactly 1.
    Rand state{0, 0, 0, 0x7FFFF0};
    EXPECT_EQ(state.GetFloat(), 1.0f);

    SeedRandom(state, 7);
    for (int i = 0; i < 10000; ++i)
    {
        const float value = state.GetFloat();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
    }
}

TEST(Random, SeedRandom4SeedsEachLaneWithItsOffset)
{
    // The seed wraps: lane 1 of this seed is the single generator of seed 0.
    const uint32_t seed = 0xFFFFFFFFu - 366u;
    Rand4 lanes;
    SeedRandom4(lanes, seed);
    for (uint32_t lane = 0; lane < 4; ++lane)
    {
        Rand single;
        SeedRandom(single, seed + 367u * lane);
        EXPECT_EQ(lanes.x[lane], single.x);
        EXPECT_EQ(lanes.y[lane], single.y);
        EXPECT_EQ(lanes.z[lane], single.z);
        EXPECT_EQ(lanes.w[lane], single.w);
    }
    EXPECT_EQ(lanes.x[1], 0u);
    EXPECT_EQ(lanes.w[1], 1900727103u);
}

TEST(Random, Rand4DrawStepsEveryLaneLikeItsSingleGenerator)
{
    Rand4 lanes;
    SeedRandom4(lanes, 12345u);
    Rand singles[4];
    for (uint32_t lane = 0; lane < 4; ++lane)
        SeedRandom(singles[lane], 12345u + 367u * lane);
    for (int draw = 0; draw < 3; ++draw)
    {
        float values[4];
        lanes.GetFloats(values);
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_EQ(values[lane], singles[lane].GetFloat()) << "draw " << draw << " lane " << lane;
    }
}

TEST(Random, GlobalGeneratorIsSeededAtLoad)
{
    const Rand& global = GetGlobalRandom();
    // An all-zero xorshift state would only ever produce zeros.
    EXPECT_NE(global.x | global.y | global.z | global.w, 0u);
    EXPECT_EQ(&GetGlobalRandom(), &global);
}
} // namespace

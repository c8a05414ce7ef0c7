/*
 * Checks HashString32 against fixed values and against a separate copy of its final mix, and
 * BitWordCount at its word boundaries.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "Runtime/Core/Utilities/BitWordCount.h"
#include "Runtime/Core/Utilities/HashString32.h"

namespace
{
// The final mix alone, written out from its definition.
uint32_t Finish(uint32_t h)
{
    h = h * 8193u;
    h = h ^ (h >> 7);
    h = h * 9u;
    h = h ^ (h >> 17);
    return h * 33u;
}
} // namespace

TEST(HashString32, MatchesIndependentValuesAndSignExtendsHighBytes)
{
    EXPECT_EQ(0xf9ffccc3u, HashString32("Horizontal"));
    // With no bytes to fold in, the starting value goes straight into the final mix.
    EXPECT_EQ(Finish(2166136261u), HashString32(""));
    EXPECT_EQ(0x5902879eu, HashString32(""));
    // 0xE9 is XORed in as 0xFFFFFFE9, not 0x000000E9.
    EXPECT_EQ(Finish((2166136261u ^ 0xFFFFFFE9u) * 16777619u), HashString32("\xe9"));
    EXPECT_NE(Finish((2166136261u ^ 0x000000E9u) * 16777619u), HashString32("\xe9"));
    EXPECT_EQ(0x4aca278eu, HashString32("\xc3\xa9"));
}

TEST(BitWordCount, RoundsUpToWholeWords)
{
    // These also require BitWordCount to be usable in constant expressions; a wrong value stops
    // the build.
    static_assert(BitWordCount(0) == 0);
    static_assert(BitWordCount(1) == 1);
    static_assert(BitWordCount(32) == 1);
    static_assert(BitWordCount(33) == 2);
    EXPECT_EQ(2u, BitWordCount(64));
}

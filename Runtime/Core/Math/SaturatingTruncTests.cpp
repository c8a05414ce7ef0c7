/*
 * Runs a table of values through SaturatingTruncToInt32, covering both signs, both int32 limits,
 * the infinities and NaN. Float entries widen to double exactly, so they exercise the same
 * function.
 */
#include "Runtime/Core/Math/SaturatingTrunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(SaturatingTrunc, TruncatesTowardZeroAndSaturatesAtTheLimits)
{
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    struct Case
    {
        double value;
        int32_t expected;
    };
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {2147483520.0f, 2147483520}, // the largest float below 2^31 is exact
        {2147483647.5, kMax},
        {2147483648.0f, kMax},
        {-2147483648.0, kMin},
        {-2147483649.0, kMin},
        {std::numeric_limits<double>::infinity(), kMax},
        {-std::numeric_limits<float>::infinity(), kMin},
        {std::nan(""), 0},
        {-std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, SaturatingTruncToInt32(c.value)) << c.value;
    // Evaluated by the compiler, so this also fails to build if the function stops being usable in
    // constant expressions.
    static_assert(SaturatingTruncToInt32(-7.75) == -7);
}

/*
 * Checks the gamma and linear conversions against known values and against each other.
 */
#include <gtest/gtest.h>

#include <utility>

#include "Runtime/Core/Math/ColorSpaceConversion.h"

TEST(ColorSpaceConversion, GammaToLinearFollowsItsFourRanges)
{
    // 0.04045 is the last input of the straight piece; 2 takes the plain power, 2^2.2 = 4.5948.
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f}, {0.04045f, 0.04045f / 12.92f}, {0.5f, 0.21404114f}, {1.0f, 1.0f}, {2.0f, 4.5947938f}};
    for (const auto& [in, out] : cases)
        EXPECT_NEAR(out, GammaToLinearSpace(in), 1e-5f) << in;
}

TEST(ColorSpaceConversion, LinearToGammaUndoesGammaToLinearAndLeavesAlpha)
{
    for (const float value : {0.001f, 0.02f, 0.3f, 0.75f, 1.0f, 1.7f})
        EXPECT_NEAR(value, LinearToGammaSpace(GammaToLinearSpace(value)), 1e-5f) << value;
    // Negative input becomes 0, so the round trip holds only from 0 up.
    EXPECT_EQ(0.0f, LinearToGammaSpace(-0.5f));
    EXPECT_EQ(0.25f, GammaToLinearSpace(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.25f)).a);
}

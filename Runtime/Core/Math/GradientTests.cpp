#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/Math/Gradient.h"

namespace
{
constexpr float kGradientNaN = std::numeric_limits<float>::quiet_NaN();
const ColorRGBA32 kWhite(255, 255, 255, 255);

GradientColorKey ColorKey(float r, float g, float b, float time)
{
    GradientColorKey key;
    key.r = r;
    key.g = g;
    key.b = b;
    key.time = time;
    return key;
}

uint8_t ToByte(float value)
{
    return static_cast<uint8_t>(value * 255.0f + 0.5f);
}

GradientAlphaKey AlphaKey(float alpha, float time)
{
    GradientAlphaKey key;
    key.alpha = alpha;
    key.time = time;
    return key;
}

Gradient MakeGradient(const std::vector<GradientColorKey>& colors, const std::vector<GradientAlphaKey>& alphas,
                      int32_t mode = 0)
{
    Gradient gradient;
    gradient.SetColorKeys(colors.data(), static_cast<int>(colors.size()));
    gradient.SetAlphaKeys(alphas.data(), static_cast<int>(alphas.size()));
    gradient.SetMode(mode);
    return gradient;
}

Gradient BlackToWhite()
{
    return MakeGradient({ColorKey(0, 0, 0, 0), ColorKey(1, 1, 1, 1)}, {AlphaKey(1, 0), AlphaKey(1, 1)});
}

TEST(Gradient, NewGradientIsOpaqueWhite)
{
    Gradient gradient;
    EXPECT_EQ(gradient.GetNumColorKeys(), 2);
    EXPECT_EQ(gradient.GetNumAlphaKeys(), 2);
    EXPECT_EQ(gradient.GetMode(), 0);
    EXPECT_EQ(gradient.GetColorTime(0), 0);
    EXPECT_EQ(gradient.GetColorTime(1), 65535);
    EXPECT_EQ(gradient.GetAlphaTime(1), 65535);
    for (int slot = 2; slot < Gradient::kMaxKeys; ++slot)
    {
        EXPECT_EQ(gradient.GetKey(slot), ColorRGBA32(0, 0, 0, 0));
        EXPECT_EQ(gradient.GetColorTime(slot), 0);
    }
    for (float time : {0.0f, 0.5f, 1.0f})
        EXPECT_EQ(gradient.Evaluate(time), kWhite) << time;
}

struct StoredCase
{
    float component;
    float time;
    uint8_t storedComponent;
    uint16_t storedTime;
};

TEST(Gradient, KeysAreStoredRoundedAndClamped)
{
    const StoredCase cases[] = {
        {0.5f, 0.5f, 128, 32768}, {0.0f, 0.0f, 0, 0},       {1.0f, 1.0f, 255, 65535},
        {-2.0f, -1.0f, 0, 0},     {7.0f, 3.0f, 255, 65535}, {kGradientNaN, kGradientNaN, 0, 0},
        {0.2f, 0.25f, 51, 16384},
    };
    for (const StoredCase& c : cases)
    {
        Gradient gradient;
        const GradientColorKey colors[] = {ColorKey(c.component, c.component, c.component, c.time)};
        const GradientAlphaKey alphas[] = {AlphaKey(c.component, c.time)};
        gradient.SetColorKeys(colors, 1);
        gradient.SetAlphaKeys(alphas, 1);
        EXPECT_EQ(gradient.GetKey(0),
                  ColorRGBA32(c.storedComponent, c.storedComponent, c.storedComponent, c.storedComponent))
            << c.component;
        // A single key is spread over the whole range.
        EXPECT_EQ(gradient.GetKey(1), gradient.GetKey(0));
        EXPECT_EQ(gradient.GetColorTime(0), 0);
        EXPECT_EQ(gradient.GetColorTime(1), 65535);
        EXPECT_EQ(gradient.GetAlphaTime(0), 0);
        EXPECT_EQ(gradient.GetAlphaTime(1), 65535);

        const GradientColorKey timedColors[] = {colors[0], ColorKey(0, 0, 0, 1)};
        const GradientAlphaKey timedAlphas[] = {alphas[0], AlphaKey(0, 1)};
        gradient.SetColorKeys(timedColors, 2);
        gradient.SetAlphaKeys(timedAlphas, 2);
        EXPECT_EQ(gradient.GetColorTime(0), c.storedTime) << c.time;
        EXPECT_EQ(gradient.GetAlphaTime(0), c.storedTime) << c.time;
    }
}

TEST(Gradient, ColorAndAlphaKeysShareSlotsIndependently)
{
    Gradient gradient = MakeGradient({ColorKey(1, 0, 0, 1), ColorKey(0, 1, 0, 0)},
                                     {AlphaKey(0.2f, 0), AlphaKey(0.4f, 0.5f), AlphaKey(0.6f, 1)});
    EXPECT_EQ(gradient.GetNumColorKeys(), 2);
    EXPECT_EQ(gradient.GetNumAlphaKeys(), 3);
    // Colour keys sorted without carrying the alpha bytes along.
    EXPECT_EQ(gradient.GetKey(0), ColorRGBA32(0, 255, 0, 51));
    EXPECT_EQ(gradient.GetKey(1), ColorRGBA32(255, 0, 0, 102));
    EXPECT_EQ(gradient.GetKey(2).a, 153);
    EXPECT_EQ(gradient.GetAlphaTime(1), 32768);
}

TEST(Gradient, SetColorKeysKeepsTheFirstEightSorted)
{
    std::vector<GradientColorKey> keys;
    for (int i = 0; i < 10; ++i)
        keys.push_back(ColorKey(i / 10.0f, 0, 0, 1.0f - i / 10.0f));
    Gradient gradient;
    gradient.SetColorKeys(keys.data(), 10);
    ASSERT_EQ(gradient.GetNumColorKeys(), 8);
    for (int slot = 0; slot < 8; ++slot)
    {
        EXPECT_EQ(gradient.GetKey(slot).r, ToByte((7 - slot) / 10.0f)) << slot;
        if (slot > 0)
        {
            EXPECT_LT(gradient.GetColorTime(slot - 1), gradient.GetColorTime(slot));
        }
    }
}

TEST(Gradient, EqualTimesKeepTheirInputOrder)
{
    Gradient gradient;
    const GradientColorKey keys[] = {ColorKey(1, 0, 0, 0.5f), ColorKey(0, 0, 1, 0.9f), ColorKey(0, 1, 0, 0.5f),
                                     ColorKey(1, 1, 0, 0.1f)};
    gradient.SetColorKeys(keys, 4);
    EXPECT_EQ(gradient.GetKey(0).r, 255);
    EXPECT_EQ(gradient.GetKey(0).g, 255);
    EXPECT_EQ(gradient.GetKey(1).r, 255);
    EXPECT_EQ(gradient.GetKey(1).g, 0);
    EXPECT_EQ(gradient.GetKey(2).g, 255);
    EXPECT_EQ(gradient.GetKey(3).b, 255);
}

TEST(Gradient, BlendStopsOneShortAtTheFullStep)
{
    const Gradient gradient = BlackToWhite();
    EXPECT_EQ(gradient.Evaluate(1.0f), ColorRGBA32(254, 254, 254, 255));
    EXPECT_EQ(gradient.Evaluate(0.0f), ColorRGBA32(0, 0, 0, 255));
    // Outside [0, 1] the ends hold.
    EXPECT_EQ(gradient.Evaluate(-3.0f), gradient.Evaluate(0.0f));
    EXPECT_EQ(gradient.Evaluate(7.0f), gradient.Evaluate(1.0f));
    EXPECT_EQ(gradient.Evaluate(kGradientNaN), gradient.Evaluate(0.0f));
}

TEST(Gradient, BlendFollowsTheTimeWithinTwoSteps)
{
    const Gradient gradient = BlackToWhite();
    int previous = 0;
    for (int i = 0; i <= 1000; ++i)
    {
        const float time = i / 1000.0f;
        const ColorRGBA32 color = gradient.Evaluate(time);
        ASSERT_NEAR(color.r, time * 255.0f, 2.0f) << time;
        ASSERT_GE(color.r, previous) << time;
        ASSERT_EQ(color.g, color.r);
        previous = color.r;
    }
}

TEST(Gradient, BlendsDownwardsAndBetweenInnerKeys)
{
    const Gradient gradient = MakeGradient({ColorKey(1, 0, 0, 0), ColorKey(0, 0, 1, 0.5f), ColorKey(0, 1, 0, 1)},
                                           {AlphaKey(1, 0), AlphaKey(0, 1)});
    const ColorRGBA32 quarter = gradient.Evaluate(0.25f);
    EXPECT_NEAR(quarter.r, 128, 1);
    EXPECT_NEAR(quarter.b, 127, 1);
    EXPECT_EQ(quarter.g, 0);
    EXPECT_NEAR(quarter.a, 191, 1);
    // At a key's time the blend is a full step, one short of the key in either direction.
    EXPECT_EQ(gradient.Evaluate(0.5f), ColorRGBA32(1, 0, 254, 128));
    EXPECT_EQ(gradient.Evaluate(1.0f), ColorRGBA32(0, 254, 1, 1));
}

TEST(Gradient, ColourKeysAloneKeepTheirAlphaBytes)
{
    Gradient gradient = BlackToWhite();
    gradient.GetKey(0).a = 10;
    gradient.GetKey(1).a = 200;
    gradient.SetNumAlphaKeys(1);
    EXPECT_EQ(gradient.Evaluate(0.0f).a, 10);
    EXPECT_EQ(gradient.Evaluate(1.0f).a, 199);
    gradient.SetNumColorKeys(0);
    EXPECT_EQ(gradient.Evaluate(0.5f), kWhite);
}

struct FixedCase
{
    float time;
    ColorRGBA32 expected;
};

TEST(Gradient, FixedHoldsEachKeyUpToItsTime)
{
    const Gradient gradient =
        MakeGradient({ColorKey(1, 0, 0, 0), ColorKey(0, 1, 0, 1)}, {AlphaKey(1, 0), AlphaKey(0.5f, 0.5f)}, 1);
    const FixedCase cases[] = {
        {-1.0f, ColorRGBA32(255, 0, 0, 255)}, {0.0f, ColorRGBA32(0, 255, 0, 128)},
        {0.25f, ColorRGBA32(0, 255, 0, 128)}, {0.5f, ColorRGBA32(0, 255, 0, 128)},
        {0.75f, ColorRGBA32(0, 255, 0, 128)}, {1.0f, ColorRGBA32(0, 255, 0, 128)},
        {4.0f, ColorRGBA32(0, 255, 0, 128)},
    };
    for (const FixedCase& c : cases)
        EXPECT_EQ(gradient.Evaluate(c.time), c.expected) << c.time;

    // Any mode other than 0 is fixed.
    Gradient other = gradient;
    other.SetMode(7);
    EXPECT_EQ(other.Evaluate(0.25f), gradient.Evaluate(0.25f));
}

TEST(Gradient, FourLanesAreIndependent)
{
    for (int32_t mode : {0, 1})
    {
        const Gradient gradient = MakeGradient({ColorKey(1, 0, 0, 0), ColorKey(0, 1, 0, 0.3f), ColorKey(0, 0, 1, 1)},
                                               {AlphaKey(0, 0), AlphaKey(1, 0.6f)}, mode);
        const float times[4] = {0.9f, -1.0f, 0.3f, 0.1f};
        ColorRGBA32 colors[4];
        gradient.EvaluateFour(times, colors);
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_EQ(colors[lane], gradient.Evaluate(times[lane])) << "mode " << mode << " lane " << lane;
    }
}

TEST(Gradient, ValidateRepairsCountsReadFromData)
{
    Gradient gradient = BlackToWhite();
    gradient.GetColorTime(0) = 100;
    gradient.SetNumColorKeys(0);
    gradient.SetNumAlphaKeys(1);
    gradient.ValidateColorKeys();
    gradient.ValidateAlphaKeys();
    EXPECT_EQ(gradient.GetNumColorKeys(), 2);
    EXPECT_EQ(gradient.GetNumAlphaKeys(), 2);
    EXPECT_EQ(gradient.GetColorTime(0), 0);
    EXPECT_EQ(gradient.GetColorTime(1), 65535);
    EXPECT_EQ(gradient.GetKey(1), ColorRGBA32(0, 0, 0, 255));
    EXPECT_EQ(gradient.Evaluate(1.0f), ColorRGBA32(0, 0, 0, 255));

    // More keys than slots would be read past the slots.
    gradient.SetNumColorKeys(200);
    gradient.SetNumAlphaKeys(9);
    gradient.ValidateColorKeys();
    gradient.ValidateAlphaKeys();
    EXPECT_EQ(gradient.GetNumColorKeys(), 8);
    EXPECT_EQ(gradient.GetNumAlphaKeys(), 8);
}

TEST(Gradient, BuildOptimizedMergesAndPadsTheKeyTimes)
{
    const Gradient gradient = MakeGradient({ColorKey(1, 0, 0, 0), ColorKey(0, 1, 0, 0.5f), ColorKey(0, 0, 1, 1)},
                                           {AlphaKey(1, 0), AlphaKey(0.5f, 0.25f), AlphaKey(0, 1)});
    OptimizedGradient optimized;
    gradient.BuildOptimized(optimized);
    ASSERT_EQ(optimized.count, 5);
    const float expectedTimes[8] = {0.0f, 16384 / 65535.0f, 32768 / 65535.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_FLOAT_EQ(optimized.times[i], expectedTimes[i]) << i;
        EXPECT_EQ(optimized.colors[i], gradient.Evaluate(optimized.times[i])) << i;
    }
    for (int i = 1; i < 4; ++i)
        EXPECT_FLOAT_EQ(optimized.inverseDeltas[i], 1.0f / (expectedTimes[i] - expectedTimes[i - 1])) << i;
}

TEST(Gradient, BuildOptimizedFixedSamplesJustBeforeEachKey)
{
    const Gradient gradient =
        MakeGradient({ColorKey(1, 0, 0, 0.25f), ColorKey(0, 1, 0, 0.75f)}, {AlphaKey(1, 0.25f), AlphaKey(1, 0.75f)}, 1);
    OptimizedGradient optimized;
    gradient.BuildOptimized(optimized);
    ASSERT_EQ(optimized.count, 3);
    EXPECT_FLOAT_EQ(optimized.times[0], (16384 - 1) / 65535.0f);
    EXPECT_FLOAT_EQ(optimized.times[1], (49151 - 1) / 65535.0f);
    EXPECT_EQ(optimized.times[2], 1.0f);
    EXPECT_EQ(optimized.colors[0], ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(optimized.colors[1], ColorRGBA32(0, 255, 0, 255));
    EXPECT_EQ(optimized.colors[2], ColorRGBA32(0, 255, 0, 255));
}

TEST(Gradient, BuildOptimizedLimits)
{
    // Every key at one time: one entry plus the closing 1.
    Gradient single =
        MakeGradient({ColorKey(1, 0, 0, 0.5f), ColorKey(0, 1, 0, 0.5f)}, {AlphaKey(1, 0.5f), AlphaKey(1, 0.5f)});
    OptimizedGradient optimized;
    single.BuildOptimized(optimized);
    ASSERT_EQ(optimized.count, 2);
    EXPECT_FLOAT_EQ(optimized.times[0], 32768 / 65535.0f);
    EXPECT_EQ(optimized.times[1], 1.0f);

    // Sixteen distinct times: the last is replaced by 1.
    std::vector<GradientColorKey> colors;
    std::vector<GradientAlphaKey> alphas;
    for (int i = 0; i < 8; ++i)
    {
        colors.push_back(ColorKey(0, 0, 0, i / 16.0f));
        alphas.push_back(AlphaKey(1, (i + 8) / 16.0f));
    }
    const Gradient full = MakeGradient(colors, alphas);
    full.BuildOptimized(optimized);
    ASSERT_EQ(optimized.count, 16);
    for (int i = 0; i < 15; ++i)
        EXPECT_LT(optimized.times[i], optimized.times[i + 1]) << i;
    EXPECT_EQ(optimized.times[15], 1.0f);
}
} // namespace

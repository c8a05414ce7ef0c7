#include <gtest/gtest.h>

#include "Runtime/Particles/MinMaxGradient.h"

namespace
{
// Black at time 0 to white at time 1, blended or held per key.
Gradient BlackToWhite(int32_t mode)
{
    Gradient gradient;
    const GradientColorKey keys[] = {{0.0f, 0.0f, 0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}};
    gradient.SetColorKeys(keys, 2);
    gradient.SetMode(mode);
    return gradient;
}

// Each lane takes its own time and random value, and gets what the state gives for that pair: the four
// lanes of one call agree with four calls that fill every lane with one pair.
TEST(MinMaxGradientGroup, EveryStateEvaluatesEachLaneOnItsOwn)
{
    const int16_t states[] = {kMinMaxGradientConstantColor, kMinMaxGradientSingleGradient, kMinMaxGradientTwoColors,
                              kMinMaxGradientTwoGradients, kMinMaxGradientRandomColor};
    const float t[4] = {0.0f, 0.3f, 0.6f, 1.0f};
    const float r[4] = {1.0f, 0.25f, 0.5f, 0.0f};
    for (const int32_t mode : {0, 1})
        for (const int16_t state : states)
        {
            MinMaxGradient gradient;
            gradient.maxGradient = BlackToWhite(mode);
            gradient.minColor = ColorRGBA32(10, 20, 30, 40);
            gradient.maxColor = ColorRGBA32(200, 150, 100, 250);
            gradient.minMaxState = state;
            ColorRGBA32 group[4];
            gradient.EvaluateGroup(t, r, group);
            for (int lane = 0; lane < 4; ++lane)
            {
                const float oneT[4] = {t[lane], t[lane], t[lane], t[lane]};
                const float oneR[4] = {r[lane], r[lane], r[lane], r[lane]};
                ColorRGBA32 alone[4];
                gradient.EvaluateGroup(oneT, oneR, alone);
                EXPECT_EQ(group[lane], alone[0]) << "state " << state << " mode " << mode << " lane " << lane;
            }
        }
}

TEST(MinMaxGradientGroup, TheStatesGiveTheirColours)
{
    MinMaxGradient gradient;
    gradient.maxGradient = BlackToWhite(0);
    gradient.minColor = ColorRGBA32(0, 0, 0, 0);
    gradient.maxColor = ColorRGBA32(255, 255, 255, 255);
    const float t[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const float r[4] = {0.0f, 0.25f, 0.5f, 1.0f};
    ColorRGBA32 colors[4];

    gradient.minMaxState = kMinMaxGradientConstantColor;
    gradient.EvaluateGroup(t, r, colors);
    for (const ColorRGBA32& color : colors)
        EXPECT_EQ(color, gradient.maxColor);

    // The gradient at each lane's time.
    gradient.minMaxState = kMinMaxGradientSingleGradient;
    gradient.EvaluateGroup(t, r, colors);
    EXPECT_EQ(colors[0], gradient.maxGradient.EvaluateSingle(0.0f));
    EXPECT_EQ(colors[3], gradient.maxGradient.EvaluateSingle(1.0f));
    EXPECT_NE(colors[0], colors[3]);

    // The 8-bit blend of the two colours by r: weights 0, 64, 128 and 255.
    gradient.minMaxState = kMinMaxGradientTwoColors;
    gradient.EvaluateGroup(t, r, colors);
    const uint8_t blended[4] = {0, 64, 128, 255};
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_EQ(colors[lane], ColorRGBA32(blended[lane], blended[lane], blended[lane], blended[lane])) << lane;

    // The gradient at the random time, whatever the lane's time.
    gradient.minMaxState = kMinMaxGradientRandomColor;
    gradient.EvaluateGroup(t, r, colors);
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_EQ(colors[lane], gradient.maxGradient.EvaluateSingle(r[lane])) << lane;
}

// Two gradients blend by r between the minimum's and the maximum's colour at the lane's time.
TEST(MinMaxGradientGroup, TwoGradientsBlendAtTheLanesTime)
{
    MinMaxGradient gradient;
    gradient.minGradient = BlackToWhite(0);
    gradient.minMaxState = kMinMaxGradientTwoGradients;
    const float t[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float r[4] = {0.0f, 0.5f, 1.0f, 0.0f};
    ColorRGBA32 colors[4];
    gradient.EvaluateGroup(t, r, colors);
    // The maximum is the default white gradient; the minimum is black at 0 and white at 1.
    EXPECT_EQ(colors[0], gradient.minGradient.EvaluateSingle(0.0f));
    EXPECT_EQ(colors[1].r, 128);
    EXPECT_EQ(colors[2], ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(colors[3], gradient.minGradient.EvaluateSingle(1.0f));
}
} // namespace

namespace
{
// The 8-bit blend of one particle: weight byte round(255 r), channel (a (255 - w) + b w + 127) / 255.
ColorRGBA32 BlendOne(const ColorRGBA32& a, const ColorRGBA32& b, float r)
{
    const uint32_t w = ColorRGBA32::UnitFloatToByte(r);
    const auto channel = [w](uint8_t from, uint8_t to)
    { return static_cast<uint8_t>((from * (255u - w) + to * w + 127u) / 255u); };
    return ColorRGBA32(channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a));
}

// Three keys, so that a time picks between neighbours.
Gradient ThreeKeys(int32_t mode, const ColorRGBAf& middle)
{
    Gradient gradient;
    const GradientColorKey keys[] = {
        {0.9f, 0.1f, 0.0f, 1.0f, 0.0f}, {middle.r, middle.g, middle.b, middle.a, 0.4f}, {0.0f, 0.3f, 1.0f, 1.0f, 1.0f}};
    gradient.SetColorKeys(keys, 3);
    gradient.SetMode(mode);
    return gradient;
}

// Particles are evaluated in groups of four, the last group padded past the count. For 1, 3 and 5 particles
// in every state and both gradient modes, each particle gets what it would get alone: the state's colour
// from its own time and random value, whatever the padding lanes hold.
TEST(MinMaxGradientGroup, GroupsOfFourMatchOneParticleAtATimeForCountsNotDivisibleByFour)
{
    const float times[] = {0.05f, 0.4f, 0.55f, 0.9f, 1.0f};
    const float randoms[] = {0.7f, 0.0f, 1.0f, 0.33f, 0.5f};
    for (const int32_t mode : {0, 1})
    {
        MinMaxGradient gradient;
        gradient.maxGradient = ThreeKeys(mode, ColorRGBAf(0.2f, 0.8f, 0.4f, 0.6f));
        gradient.minGradient = ThreeKeys(mode, ColorRGBAf(1.0f, 1.0f, 0.0f, 0.1f));
        gradient.minColor = ColorRGBA32(10, 200, 30, 40);
        gradient.maxColor = ColorRGBA32(250, 50, 100, 220);
        for (const int16_t state : {kMinMaxGradientConstantColor, kMinMaxGradientSingleGradient,
                                    kMinMaxGradientTwoColors, kMinMaxGradientTwoGradients, kMinMaxGradientRandomColor})
        {
            gradient.minMaxState = state;
            for (const size_t count : {size_t(1), size_t(3), size_t(5)})
            {
                for (size_t group = 0; group < count; group += 4)
                {
                    // Padding lanes carry values no particle has.
                    float t[4] = {0.77f, 0.77f, 0.77f, 0.77f};
                    float r[4] = {0.11f, 0.11f, 0.11f, 0.11f};
                    for (size_t lane = 0; lane < 4 && group + lane < count; ++lane)
                    {
                        t[lane] = times[group + lane];
                        r[lane] = randoms[group + lane];
                    }
                    ColorRGBA32 colors[4];
                    gradient.EvaluateGroup(t, r, colors);
                    for (size_t lane = 0; lane < 4 && group + lane < count; ++lane)
                    {
                        const size_t i = group + lane;
                        ColorRGBA32 alone;
                        switch (state)
                        {
                        case kMinMaxGradientConstantColor:
                            alone = gradient.maxColor;
                            break;
                        case kMinMaxGradientSingleGradient:
                            alone = gradient.maxGradient.EvaluateSingle(times[i]);
                            break;
                        case kMinMaxGradientTwoColors:
                            alone = BlendOne(gradient.minColor, gradient.maxColor, randoms[i]);
                            break;
                        case kMinMaxGradientTwoGradients:
                            alone = BlendOne(gradient.minGradient.EvaluateSingle(times[i]),
                                             gradient.maxGradient.EvaluateSingle(times[i]), randoms[i]);
                            break;
                        default:
                            alone = gradient.maxGradient.EvaluateSingle(randoms[i]);
                            break;
                        }
                        EXPECT_EQ(colors[lane], alone)
                            << "mode " << mode << " state " << state << " count " << count << " particle " << i;
                    }
                }
            }
        }
    }
}
} // namespace

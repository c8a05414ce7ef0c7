/*
 * Checks that Gradient stores, sorts, evaluates, repairs and resamples its keys to exact byte
 * values, by comparing against hand-worked numbers and against a second, scalar evaluation. Small
 * builders make keys and whole gradients, which the tests then read back through the slot
 * accessors or through EvaluateSingle and Evaluate4. ReferencePass computes one channel at one
 * time in plain arithmetic, and ReferenceEvaluate joins four such passes into a colour. The random
 * test at the end feeds gradients written straight into the slots through both evaluations and
 * demands equal bytes, so a change to the rounding of either one shows up there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "Runtime/Core/Math/Gradient.h"

namespace
{
constexpr float kGradientNaN = std::numeric_limits<float>::quiet_NaN();
const ColorRGBA32 kWhite(255, 255, 255, 255);

// The key's a keeps its default of 1; opacity comes from the alpha keys alone.
GradientColorKey ColorKey(float r, float g, float b, float time)
{
    GradientColorKey key;
    key.r = r;
    key.g = g;
    key.b = b;
    key.time = time;
    return key;
}

// Rounds to the nearest byte, for example 0.5 gives 127.5 + 0.5 = 128. There is no clamp, so value
// has to lie in [0, 1]: converting an out-of-range float to uint8_t is undefined.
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

// Keys may be passed in any time order, since the setters sort them. The mode only selects the
// evaluation and does not change what is stored.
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
    // Slots beyond the two keys are zeroed, so the stored state does not depend on leftover
    // memory.
    for (int slot = 2; slot < Gradient::kMaxKeys; ++slot)
    {
        EXPECT_EQ(gradient.GetKey(slot), ColorRGBA32(0, 0, 0, 0));
        EXPECT_EQ(gradient.GetColorTime(slot), 0);
    }
    // Exact white even at time 1, where a blend can stop one step short: both keys are equal, so
    // there is no difference to scale.
    for (float time : {0.0f, 0.5f, 1.0f})
        EXPECT_EQ(gradient.EvaluateSingle(time), kWhite) << time;
}

// One input pair and its stored form. The component serves as r, g, b and alpha alike, so one row
// covers both setters.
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

        // A lone key loses its own time to the 0 and 65535 spread, so a second key at time 1 is
        // needed to see how c.time is stored. Rows with time 1 or more tie with it at 65535, and
        // slot 0 reads the same whichever key comes first.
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
    // The colour keys arrive in reverse: sorting moves green to slot 0 and red to slot 1, while
    // the alpha bytes 51 and 102 stay where they were.
    Gradient gradient = MakeGradient({ColorKey(1, 0, 0, 1), ColorKey(0, 1, 0, 0)},
                                     {AlphaKey(0.2f, 0), AlphaKey(0.4f, 0.5f), AlphaKey(0.6f, 1)});
    EXPECT_EQ(gradient.GetNumColorKeys(), 2);
    EXPECT_EQ(gradient.GetNumAlphaKeys(), 3);
    // Colour keys sorted without carrying the alpha bytes along.
    EXPECT_EQ(gradient.GetKey(0), ColorRGBA32(0, 255, 0, 51));
    EXPECT_EQ(gradient.GetKey(1), ColorRGBA32(255, 0, 0, 102));
    // Only the a byte is checked, because slot 2 holds an alpha key but no colour key.
    EXPECT_EQ(gradient.GetKey(2).a, 153);
    EXPECT_EQ(gradient.GetAlphaTime(1), 32768);
}

TEST(Gradient, SetColorKeysKeepsTheFirstEightSorted)
{
    // Times fall as i grows, so the first eight keys cover 1.0 down to 0.3. Cutting to eight must
    // come before sorting: sorting all ten first would put key 9, at time 0.1, in slot 0.
    std::vector<GradientColorKey> keys;
    for (int i = 0; i < 10; ++i)
        keys.push_back(ColorKey(i / 10.0f, 0, 0, 1.0f - i / 10.0f));
    Gradient gradient;
    gradient.SetColorKeys(keys.data(), 10);
    ASSERT_EQ(gradient.GetNumColorKeys(), 8);
    for (int slot = 0; slot < 8; ++slot)
    {
        // Sorting reverses the eight kept keys, so slot s holds input key 7 - s; slot 0 has key 7
        // with r = 0.7.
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
    // Sorted, these become yellow (0.1), red (0.5), green (0.5), blue (0.9). Red was given before
    // green, so an unstable sort could swap slots 1 and 2. Yellow and red share r = 255, which is
    // why g is checked too.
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
    // At time 1 the fraction is the full 255, and (255 · 255 + 128) / 256 rounds down to 254.
    // Alpha is 255 at both keys, has nothing to scale and stays exact.
    const Gradient gradient = BlackToWhite();
    EXPECT_EQ(gradient.EvaluateSingle(1.0f), ColorRGBA32(254, 254, 254, 255));
    EXPECT_EQ(gradient.EvaluateSingle(0.0f), ColorRGBA32(0, 0, 0, 255));
    // Outside [0, 1] the ends hold.
    EXPECT_EQ(gradient.EvaluateSingle(-3.0f), gradient.EvaluateSingle(0.0f));
    EXPECT_EQ(gradient.EvaluateSingle(7.0f), gradient.EvaluateSingle(1.0f));
    // NaN fails every comparison, so the result depends on how the clamp is ordered; it has to end
    // at the first key's time, here 0.
    EXPECT_EQ(gradient.EvaluateSingle(kGradientNaN), gradient.EvaluateSingle(0.0f));
}

// Two losses add up: the fraction is rounded down to f in 0..255, then scaled by 255/256. The byte
// equals f up to 128 and f - 1 above it, so it stays less than 2 below time · 255. The run must
// also never step backwards.
TEST(Gradient, BlendFollowsTheTimeWithinTwoSteps)
{
    const Gradient gradient = BlackToWhite();
    int previous = 0;
    for (int i = 0; i <= 1000; ++i)
    {
        const float time = i / 1000.0f;
        const ColorRGBA32 color = gradient.EvaluateSingle(time);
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
    // Time 0.25 is halfway through the first colour segment but only a quarter through the alpha
    // segment, since each kind finds its segment among its own key times.
    const ColorRGBA32 quarter = gradient.EvaluateSingle(0.25f);
    EXPECT_NEAR(quarter.r, 128, 1);
    EXPECT_NEAR(quarter.b, 127, 1);
    EXPECT_EQ(quarter.g, 0);
    EXPECT_NEAR(quarter.a, 191, 1);
    // At a key's time the blend is a full step, one short of the key in either direction.
    EXPECT_EQ(gradient.EvaluateSingle(0.5f), ColorRGBA32(1, 0, 254, 128));
    EXPECT_EQ(gradient.EvaluateSingle(1.0f), ColorRGBA32(0, 254, 1, 1));
}

// A time and the colour expected there, used by the tests of the fixed mode.
struct FixedCase
{
    float time;
    ColorRGBA32 expected;
};

TEST(Gradient, FixedHoldsEachKeyUpToItsTime)
{
    // The last alpha key sits at 0.5, so later times keep its 128 while colour goes on to its own
    // last key at 1.
    const Gradient gradient =
        MakeGradient({ColorKey(1, 0, 0, 0), ColorKey(0, 1, 0, 1)}, {AlphaKey(1, 0), AlphaKey(0.5f, 0.5f)}, 1);
    const FixedCase cases[] = {
        {-1.0f, ColorRGBA32(255, 0, 0, 255)}, {0.0f, ColorRGBA32(255, 0, 0, 255)},
        {0.25f, ColorRGBA32(0, 255, 0, 128)}, {0.5f, ColorRGBA32(0, 255, 0, 128)},
        {0.75f, ColorRGBA32(0, 255, 0, 128)}, {1.0f, ColorRGBA32(0, 255, 0, 128)},
        {4.0f, ColorRGBA32(0, 255, 0, 128)},
    };
    for (const FixedCase& c : cases)
        EXPECT_EQ(gradient.EvaluateSingle(c.time), c.expected) << c.time;

    // Any mode other than 0 is fixed.
    Gradient other = gradient;
    other.SetMode(7);
    EXPECT_EQ(other.EvaluateSingle(0.25f), gradient.EvaluateSingle(0.25f));
}

TEST(Gradient, FourLanesAreIndependent)
{
    for (int32_t mode : {0, 1})
    {
        const Gradient gradient = MakeGradient({ColorKey(1, 0, 0, 0), ColorKey(0, 1, 0, 0.3f), ColorKey(0, 0, 1, 1)},
                                               {AlphaKey(0, 0), AlphaKey(1, 0.6f)}, mode);
        // The lanes are unsorted and need different answers: inside the second colour segment,
        // before the first key, exactly on a key, and inside the first segment. EvaluateSingle
        // repeats one time in all lanes, so a lane that used its neighbour's key would differ from
        // it.
        const float times[4] = {0.9f, -1.0f, 0.3f, 0.1f};
        ColorRGBA32 colors[4];
        gradient.Evaluate4(times, colors);
        for (int lane = 0; lane < 4; ++lane)
            EXPECT_EQ(colors[lane], gradient.EvaluateSingle(times[lane])) << "mode " << mode << " lane " << lane;
    }
}

TEST(Gradient, ValidateRepairsCountsReadFromData)
{
    Gradient gradient = BlackToWhite();
    // A first time other than 0 makes it visible that the repair rewrites the times and not just
    // the count.
    gradient.GetColorTime(0) = 100;
    gradient.SetNumColorKeys(0);
    gradient.SetNumAlphaKeys(1);
    gradient.ValidateColorKeys();
    gradient.ValidateAlphaKeys();
    EXPECT_EQ(gradient.GetNumColorKeys(), 2);
    EXPECT_EQ(gradient.GetNumAlphaKeys(), 2);
    EXPECT_EQ(gradient.GetColorTime(0), 0);
    EXPECT_EQ(gradient.GetColorTime(1), 65535);
    // Slot 1 was white; it now holds a copy of slot 0's black, and its alpha was copied from slot
    // 0 by the alpha repair.
    EXPECT_EQ(gradient.GetKey(1), ColorRGBA32(0, 0, 0, 255));
    EXPECT_EQ(gradient.EvaluateSingle(1.0f), ColorRGBA32(0, 0, 0, 255));

    // More keys than slots would be read past the slots.
    gradient.SetNumColorKeys(200);
    // One count far above the eight slots and one just above, to cover the edge of the limit.
    gradient.SetNumAlphaKeys(9);
    gradient.ValidateColorKeys();
    gradient.ValidateAlphaKeys();
    EXPECT_EQ(gradient.GetNumColorKeys(), 8);
    EXPECT_EQ(gradient.GetNumAlphaKeys(), 8);
}

TEST(Gradient, BuildOptimizedMergesAndPadsTheKeyTimes)
{
    // Colour times 0, 32768, 65535 and alpha times 0, 16384, 65535 merge into four distinct ones.
    // The closing 1 is added even though a key already lies there, which makes count 5.
    const Gradient gradient = MakeGradient({ColorKey(1, 0, 0, 0), ColorKey(0, 1, 0, 0.5f), ColorKey(0, 0, 1, 1)},
                                           {AlphaKey(1, 0), AlphaKey(0.5f, 0.25f), AlphaKey(0, 1)});
    OptimizedGradient optimized;
    gradient.BuildOptimized(optimized);
    ASSERT_EQ(optimized.count, 5);
    // Eight entries are compared because a count of 5 is padded to the next multiple of 4.
    const float expectedTimes[8] = {0.0f, 16384 / 65535.0f, 32768 / 65535.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_FLOAT_EQ(optimized.times[i], expectedTimes[i]) << i;
        EXPECT_EQ(optimized.colors[i], gradient.EvaluateSingle(optimized.times[i])) << i;
    }
    // Stops before entry 4: from there on neighbouring times are both 1, and the expected value
    // would divide by zero.
    for (int i = 1; i < 4; ++i)
        EXPECT_FLOAT_EQ(optimized.inverseDeltas[i], 1.0f / (expectedTimes[i] - expectedTimes[i - 1])) << i;
}

TEST(Gradient, BuildOptimizedFixedSamplesJustBeforeEachKey)
{
    // Times 0.25 and 0.75 are stored as 16384 and 49151. Fixed mode places each entry one unit
    // earlier, and a key's colour still covers that time because it reaches back to the previous
    // key.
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
    // Colour times run from 0 to 7/16 and alpha times from 8/16 to 15/16, so no two merge and all
    // 16 entries are used. With no room for a 17th, the closing 1 takes the place of 15/16.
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

// The evaluation written out lane by lane, straight from its definition: u = t·65535 + 0.5 clamped into
// the keys' times (fixed: rounded down, so t is on the scale key times are rounded to), then the first key
// at or above u (from key 1 when blending) and its segment.
uint8_t ReferencePass(const Gradient& gradient, bool alpha, float time, int channel)
{
    // Needs at least 2 keys: with 1 a blend would read key 1 beyond the count, and with 0 the
    // clamp would ask for key -1.
    const int n = alpha ? gradient.GetNumAlphaKeys() : gradient.GetNumColorKeys();
    auto keyTime = [&](int i)
    { return static_cast<float>(alpha ? gradient.GetAlphaTime(i) : gradient.GetColorTime(i)); };
    // Indexes from r, so it relies on r, g, b, a being adjacent bytes in that order; channel is 0
    // to 3.
    auto keyByte = [&](int i) { return static_cast<int>((&gradient.GetKey(i).r)[channel]); };
    // The added half is the same one used in rounding key times, so a key's original time lands on
    // or just above its stored value.
    float u = time * 65535.0f + 0.5f;
    // The order of arguments matters. std::min and std::max return their first argument when a
    // comparison fails, so NaN passes the min and the max then yields the first key's time. If the
    // times are out of order and the first exceeds the last, the first wins.
    u = std::max(keyTime(0), std::min(u, keyTime(n - 1)));
    const bool blend = gradient.GetMode() == 0;
    // Key times are whole numbers, so u must be whole as well: 0.1234 gives 8087.52, which would
    // already pass the key stored at 8087 and show the next one.
    if (!blend)
        u = std::floor(u);
    // A blend needs a key on its left, so its search starts at 1 to keep j - 1 valid.
    int j = blend ? 1 : 0;
    // Stopping at n - 1 keeps j inside the keys even when times are out of order and no later key
    // reaches u.
    while (j < n - 1 && keyTime(j) < u)
        ++j;
    if (!blend)
        return static_cast<uint8_t>(keyByte(j));
    // Keys at equal or falling times would give a zero or negative span; the small minimum keeps
    // the division finite. When u equals the left key's time, the fraction is then 0 and the left
    // key shows.
    const float span = std::max(keyTime(j) - keyTime(j - 1), 0.00001f);
    // The cap at 1 matters when the span was raised to its minimum and the quotient gets huge; f
    // stays within 0..255.
    const int f = static_cast<int>(std::floor(std::min((u - keyTime(j - 1)) / span, 1.0f) * 255.0f));
    // Adding 128, half of 256, turns the rounding down below into rounding to nearest.
    const int product = f * (keyByte(j) - keyByte(j - 1)) + 128;
    // Rounds towards minus infinity, as an arithmetic shift right by 8 does, whereas C++ division
    // truncates towards zero. Falling from 255 to 0 at f = 255, the product is -64897 and the
    // quotient -254, leaving 1; truncation would give -253 and leave 2.
    const int quotient = product >= 0 ? product / 256 : -((-product + 255) / 256);
    return static_cast<uint8_t>(keyByte(j - 1) + quotient);
}

// Alpha gets its own pass because its key count, times and segment differ from those of the colour
// channels.
ColorRGBA32 ReferenceEvaluate(const Gradient& gradient, float time)
{
    return ColorRGBA32(ReferencePass(gradient, false, time, 0), ReferencePass(gradient, false, time, 1),
                       ReferencePass(gradient, false, time, 2), ReferencePass(gradient, true, time, 3));
}

TEST(Gradient, BlendHalfwayFromBlackToWhiteIs127)
{
    // u is 32768, so f = floor(127.502) = 127 and (127 · 255 + 128) / 256 = 127. The reference is
    // held to the same number, so the two evaluations cannot agree on a wrong midpoint.
    const Gradient gradient = BlackToWhite();
    EXPECT_EQ(gradient.EvaluateSingle(0.5f), ColorRGBA32(127, 127, 127, 255));
    EXPECT_EQ(ReferenceEvaluate(gradient, 0.5f), ColorRGBA32(127, 127, 127, 255));
}

TEST(Gradient, FixedShowsTheKeyAtOrAfterTheTime)
{
    const Gradient gradient = MakeGradient({ColorKey(1, 0, 0, 0), ColorKey(0, 0, 1, 0.5f), ColorKey(0, 1, 0, 1)},
                                           {AlphaKey(1, 0), AlphaKey(1, 1)}, 1);
    // A time at a key's time shows that key (0 the first), a time between two keys the later one.
    const FixedCase cases[] = {
        {-0.1f, ColorRGBA32(255, 0, 0, 255)},
        {0.0f, ColorRGBA32(255, 0, 0, 255)},
        {1.0f / 65535.0f, ColorRGBA32(0, 0, 255, 255)},
        {0.25f, ColorRGBA32(0, 0, 255, 255)},
        {0.5f, ColorRGBA32(0, 0, 255, 255)},
        {0.75f, ColorRGBA32(0, 255, 0, 255)},
        {1.0f, ColorRGBA32(0, 255, 0, 255)},
    };
    for (const FixedCase& c : cases)
        EXPECT_EQ(gradient.EvaluateSingle(c.time), c.expected) << c.time;

    // A key time that the 1/65535 scale rounds down (0.1234 · 65535 = 8087.02, stored as 8087): the key's own
    // time still shows it, the next step of the scale shows the next key.
    const Gradient rounded =
        MakeGradient({ColorKey(1, 0, 0, 0.1234f), ColorKey(0, 1, 0, 1)}, {AlphaKey(1, 0), AlphaKey(1, 1)}, 1);
    // The checks below only mean something if the time was rounded down to 8087, so the test stops
    // here otherwise.
    ASSERT_EQ(rounded.GetColorTime(0), 8087);
    EXPECT_EQ(rounded.EvaluateSingle(0.1234f), ColorRGBA32(255, 0, 0, 255));
    EXPECT_EQ(rounded.EvaluateSingle(8088.0f / 65535.0f), ColorRGBA32(0, 255, 0, 255));
}

TEST(Gradient, TimesOutsideTheKeysTakeTheEndKeys)
{
    // Below the first key the fraction is 0 and the colour is exact. Above the last it is a full
    // step that may stop one short, so those times are compared with the result at 0.75 rather
    // than with the key's bytes.
    const Gradient gradient = MakeGradient({ColorKey(1, 0, 0, 0.25f), ColorKey(0, 0, 1, 0.75f)},
                                           {AlphaKey(0.2f, 0.25f), AlphaKey(0.8f, 0.75f)});
    for (float below : {0.0f, 0.1f, 0.25f})
        EXPECT_EQ(gradient.EvaluateSingle(below), ColorRGBA32(255, 0, 0, 51)) << below;
    for (float above : {0.75f, 0.9f, 1.0f})
        EXPECT_EQ(gradient.EvaluateSingle(above), gradient.EvaluateSingle(0.75f)) << above;
}

TEST(Gradient, EqualKeyTimesBlendFromTheLaterKey)
{
    // Red up to 0.5, then a jump: just after 0.5 the blend runs from green (the later key at 0.5) to blue.
    const Gradient gradient =
        MakeGradient({ColorKey(1, 0, 0, 0), ColorKey(1, 0, 0, 0.5f), ColorKey(0, 1, 0, 0.5f), ColorKey(0, 0, 1, 1)},
                     {AlphaKey(1, 0), AlphaKey(1, 1)});
    // u equals 32768, and the search stops at the first key with that time, so this is still the
    // red-to-red segment.
    EXPECT_EQ(gradient.EvaluateSingle(0.5f), ColorRGBA32(255, 0, 0, 255));
    // Two units later u is 32770, past both keys at 32768, so the search moves on to the
    // green-to-blue segment, where f is still 0.
    const ColorRGBA32 after = gradient.EvaluateSingle(0.5f + 2.0f / 65535.0f);
    EXPECT_EQ(after.r, 0);
    EXPECT_GE(after.g, 254);
    EXPECT_LE(after.b, 1);
    // Every key at one time: a zero-length segment everywhere.
    const Gradient collapsed =
        MakeGradient({ColorKey(1, 0, 0, 0.5f), ColorKey(0, 1, 0, 0.5f)}, {AlphaKey(0, 0.5f), AlphaKey(1, 0.5f)});
    for (float time : {0.0f, 0.5f, 1.0f})
        EXPECT_EQ(collapsed.EvaluateSingle(time), ReferenceEvaluate(collapsed, time)) << time;
}

// A gradient as loaded data may hold it: any key bytes, non-decreasing times (repeats included) and now
// and then times out of order, 2..8 keys of each kind.
Gradient RandomGradient(std::mt19937& random, int32_t mode)
{
    // Slots, times and counts are written through the accessors, because the setters would sort
    // the keys and hide the orders this is meant to produce.
    Gradient gradient;
    // The distribution uses int because the standard does not permit uint8_t as its type.
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> count(2, 8);
    std::uniform_int_distribution<int> time(0, 65535);
    for (int slot = 0; slot < Gradient::kMaxKeys; ++slot)
        gradient.GetKey(slot) = ColorRGBA32(byte(random), byte(random), byte(random), byte(random));
    const int colorCount = count(random);
    const int alphaCount = count(random);
    std::vector<int> colorTimes(colorCount), alphaTimes(alphaCount);
    // About a quarter of the colour times become 0, and likewise of the alpha times 65535, so
    // several keys often share an end of the range.
    for (int& t : colorTimes)
        t = random() % 4 == 0 ? 0 : time(random);
    for (int& t : alphaTimes)
        t = random() % 4 == 0 ? 65535 : time(random);
    std::sort(colorTimes.begin(), colorTimes.end());
    std::sort(alphaTimes.begin(), alphaTimes.end());
    // A later key takes its predecessor's time about once in five, giving zero-length segments in
    // the middle as well. Testing i > 0 first keeps slot 0 from reading index -1.
    for (int i = 0; i < colorCount; ++i)
        gradient.GetColorTime(i) =
            static_cast<uint16_t>(i > 0 && random() % 5 == 0 ? colorTimes[i - 1] : colorTimes[i]);
    for (int i = 1; i < colorCount; ++i)
        gradient.GetColorTime(i) = std::max(gradient.GetColorTime(i), gradient.GetColorTime(i - 1));
    for (int i = 0; i < alphaCount; ++i)
        gradient.GetAlphaTime(i) = static_cast<uint16_t>(alphaTimes[i]);
    // Stored data is not sorted on reading: now and then a pair of alpha times out of order.
    if (random() % 8 == 0)
        std::swap(gradient.GetAlphaTime(0), gradient.GetAlphaTime(alphaCount - 1));
    gradient.SetNumColorKeys(static_cast<uint8_t>(colorCount));
    gradient.SetNumAlphaKeys(static_cast<uint8_t>(alphaCount));
    gradient.SetMode(mode);
    return gradient;
}

TEST(Gradient, RandomGradientsMatchTheReferenceBitForBit)
{
    // The fixed seed makes a failing round repeatable with the same standard library.
    std::mt19937 random(287);
    // Reaches beyond both ends, so clamping is exercised along with the segments.
    std::uniform_real_distribution<float> time(-0.1f, 1.1f);
    for (int round = 0; round < 2000; ++round)
    {
        // One round in three uses fixed mode, the others blend.
        const Gradient gradient = RandomGradient(random, round % 3 == 0 ? 1 : 0);
        float times[4];
        for (float& t : times)
            t = time(random);
        // Key times themselves, where the blend's full step and the fixed boundaries lie.
        if (round % 2 == 0)
            times[round % 4] = gradient.GetColorTime(1) / 65535.0f;
        ColorRGBA32 colors[4];
        gradient.Evaluate4(times, colors);
        for (int lane = 0; lane < 4; ++lane)
        {
            // Bytes must match exactly: a tolerance of one would hide a difference in rounding,
            // which is what this comparison is for.
            ASSERT_EQ(colors[lane], ReferenceEvaluate(gradient, times[lane]))
                << "round " << round << " lane " << lane << " time " << times[lane];
            ASSERT_EQ(colors[lane], gradient.EvaluateSingle(times[lane])) << "round " << round << " lane " << lane;
        }
    }
}
} // namespace

// The float functions' contract on the inputs where a careless implementation differs: ties, NaN,
// negative zero, wrapping angles, saturation and the damping's overshoot.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"

namespace mathffaketests
{
using VantoEngine::Mathf;

constexpr float kMathfNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMathfInfinity = std::numeric_limits<float>::infinity();

// Comparing bits tells -0 from +0, which a float comparison treats as equal.
uint32_t MathfBits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

TEST(MathfTest, RoundTiesToEvenTable)
{
    struct Row
    {
        float in;
        float round;
        int32_t roundToInt;
    };
    // Halves go to the even neighbour. 0.49999997 is the float just below one half; adding 0.5 in
    // single precision would round it up to 1. 8388609 is 2^23 + 1, already whole, and the same
    // addition would move it to 8388610. 3e9 exceeds the int range and saturates.
    const Row rows[] = {{0.5f, 0.0f, 0},          {1.5f, 2.0f, 2},
                        {2.5f, 2.0f, 2},          {3.5f, 4.0f, 4},
                        {-0.5f, -0.0f, 0},        {-1.5f, -2.0f, -2},
                        {-2.5f, -2.0f, -2},       {2.4f, 2.0f, 2},
                        {2.6f, 3.0f, 3},          {-2.6f, -3.0f, -3},
                        {0.49999997f, 0.0f, 0},   {8388609.0f, 8388609.0f, 8388609},
                        {3e9f, 3e9f, 2147483647}, {-3e9f, -3e9f, -2147483647 - 1},
                        {-0.0f, 0.0f, 0},         {-0.3f, -0.0f, 0},
                        {-0.49999997f, -0.0f, 0}, {-8388609.0f, -8388609.0f, -8388609}};
    for (const Row& row : rows)
    {
        EXPECT_EQ(MathfBits(Mathf::Round(row.in)), MathfBits(row.round)) << row.in;
        EXPECT_EQ(Mathf::RoundToInt(row.in), row.roundToInt) << row.in;
    }
    EXPECT_TRUE(std::isnan(Mathf::Round(kMathfNaN)));
    EXPECT_EQ(Mathf::RoundToInt(kMathfNaN), 0);
}

// Every 4099th bit pattern (both signs, all exponents) against the library's rounding in the default
// mode: the nearest whole number, ties to even, with the one sign rule of its own (-0 gives +0).
TEST(MathfTest, RoundMatchesNearestEvenAcrossTheFloats)
{
    // The counter is 64 bits wide because a 32-bit one could never exceed the limit and the loop
    // would not end. The step is odd, so the low bits vary too; about 1.05 million patterns are
    // tried.
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFull; bits += 4099)
    {
        const float f = std::bit_cast<float>(static_cast<uint32_t>(bits));
        if (std::isnan(f))
            continue;
        const float expected = f == 0.0f ? 0.0f : static_cast<float>(std::nearbyint(static_cast<double>(f)));
        // The assertion stops at the first mismatch instead of reporting up to a million.
        ASSERT_EQ(MathfBits(Mathf::Round(f)), MathfBits(expected)) << f;
    }
}

TEST(MathfTest, ConversionsToIntSaturateAndNaNGivesZero)
{
    EXPECT_EQ(Mathf::CeilToInt(3e9f), 2147483647);
    EXPECT_EQ(Mathf::FloorToInt(-3e9f), -2147483647 - 1);
    EXPECT_EQ(Mathf::FloorToInt(kMathfNaN), 0);
    EXPECT_EQ(Mathf::CeilToInt(kMathfInfinity), 2147483647);
    // The ceiling of -0.5 is -0, which becomes the integer 0; the floor is -1.
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    // Negating 0x80000000 in unsigned arithmetic gives 0x80000000 again, so the result stays
    // negative.
    EXPECT_EQ(Mathf::Abs(-2147483647 - 1), -2147483647 - 1);
}

TEST(MathfTest, SignMinMaxAndClampsOnZeroAndNaN)
{
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    // NaN fails `f >= 0`, which leads to the -1 branch.
    EXPECT_EQ(Mathf::Sign(kMathfNaN), -1.0f);
    // b when either is NaN.
    EXPECT_TRUE(std::isnan(Mathf::Min(1.0f, kMathfNaN)));
    EXPECT_EQ(Mathf::Min(kMathfNaN, 1.0f), 1.0f);
    EXPECT_TRUE(std::isnan(Mathf::Max(1.0f, kMathfNaN)));
    EXPECT_EQ(Mathf::Max(kMathfNaN, 1.0f), 1.0f);
    // NaN fails both limit tests, so a clamp hands it back instead of a bound, and Lerp passes it
    // on.
    EXPECT_TRUE(std::isnan(Mathf::Clamp01(kMathfNaN)));
    EXPECT_TRUE(std::isnan(Mathf::Clamp(kMathfNaN, 0.0f, 1.0f)));
    EXPECT_TRUE(std::isnan(Mathf::Lerp(0.0f, 1.0f, kMathfNaN)));
    EXPECT_EQ(Mathf::Clamp01(2.0f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(-2.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
}

TEST(MathfTest, StepsAnglesAndWrapsTable)
{
    struct Row
    {
        const char* name;
        float got;
        float expected;
    };
    // DeltaAngle 10 to 350 is 340, above 180, so 340 - 360 = -20; exactly 180 stays positive.
    // LerpAngle 350 to 10 adds half of 20 and gives 360, not wrapped to 0. PingPong 3 in 2 is 2 -
    // |3 - 2| = 1.
    const Row rows[] = {
        {"MoveTowards 0->10 by 20", Mathf::MoveTowards(0.0f, 10.0f, 20.0f), 10.0f},
        {"MoveTowards 5->5 by 0", Mathf::MoveTowards(5.0f, 5.0f, 0.0f), 5.0f},
        {"MoveTowards 0->10 by 3", Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
        {"MoveTowards 0->-10 by 3", Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f},
        {"DeltaAngle 10->350", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
        {"DeltaAngle 350->10", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
        {"DeltaAngle 0->180", Mathf::DeltaAngle(0.0f, 180.0f), 180.0f},
        {"LerpAngle 350->10 at 0.5", Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
        {"PingPong 3 in 2", Mathf::PingPong(3.0f, 2.0f), 1.0f},
        {"Repeat -1 in 3", Mathf::Repeat(-1.0f, 3.0f), 2.0f},
        {"InverseLerp a == b", Mathf::InverseLerp(2.0f, 2.0f, 7.0f), 0.0f},
        {"InverseLerp beyond b", Mathf::InverseLerp(0.0f, 2.0f, 7.0f), 1.0f},
        {"SmoothStep middle", Mathf::SmoothStep(0.0f, 1.0f, 0.5f), 0.5f},
        {"Log 8 base 2", Mathf::Log(8.0f, 2.0f), 3.0f},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.got, row.expected) << row.name;
    // 1 / 0 is infinity, and infinity times the zero length is NaN.
    EXPECT_TRUE(std::isnan(Mathf::Repeat(1.0f, 0.0f)));
    // ln 1 / ln 0.5 is 0 divided by a negative number, which is -0; Log replaces it by +0.
    EXPECT_EQ(MathfBits(Mathf::Log(1.0f, 0.5f)), MathfBits(0.0f)) << "a quotient of zero is +0";
}

TEST(MathfTest, ApproximatelyUsesRelativeAndAbsoluteTolerance)
{
    // Near zero the absolute part decides: eight times Epsilon is about 9.4e-38, so 1e-37 is too
    // far and 1e-38 is not.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-37f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-38f));
    // At a million the relative part allows a difference of 1, and the two values are 0.0625
    // apart. At 1 it allows only 1e-6, so 1e-5 fails.
    EXPECT_TRUE(Mathf::Approximately(1000000.0f, 1000000.06f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_EQ(Mathf::Epsilon, 1.17549435e-38f);
}

TEST(MathfTest, SmoothDampApproachesAndNeverPassesTheTarget)
{
    float velocity = 0.0f;
    const float step = Mathf::SmoothDamp(0.0f, 10.0f, &velocity, 0.3f, kMathfInfinity, 0.02f);
    EXPECT_GT(step, 0.0f);
    EXPECT_LT(step, 10.0f);
    EXPECT_GT(velocity, 0.0f);

    // A large velocity towards the target would carry it past: the target exactly, velocity 0.
    velocity = 1000.0f;
    // Without the overshoot check the formula would give about 61.
    EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10.0f, &velocity, 0.3f, kMathfInfinity, 0.1f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);

    // The speed limit clamps the change per value.
    velocity = 0.0f;
    // The distance of 1000 is cut to maxSpeed * smoothTime = 1, so the step is about 0.00075.
    // Unlimited it would be about 0.75 and fail the check.
    const float limited = Mathf::SmoothDamp(0.0f, 1000.0f, &velocity, 1.0f, 1.0f, 0.02f);
    EXPECT_LT(limited, 0.1f);

    // At the target with no time passing, 0 / 0 is stored.
    velocity = 0.0f;
    // Neither side of the overshoot test is true here, so they are equal and the branch that
    // recomputes the velocity is taken.
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, &velocity, 0.3f, kMathfInfinity, 0.0f), 3.0f);
    EXPECT_TRUE(std::isnan(velocity));
}

TEST(MathfTest, SmoothDampAngleTakesTheShortWay)
{
    float velocity = 0.0f;
    // The shortest difference from 350 to 10 is +20, so the damping aims at 370 and the angle
    // rises instead of falling through 180.
    const float step = Mathf::SmoothDampAngle(350.0f, 10.0f, &velocity, 0.3f, kMathfInfinity, 0.02f);
    EXPECT_GT(step, 350.0f);
    EXPECT_GT(velocity, 0.0f);
}

// Only the array test creates managed arrays and raises a managed exception, so it alone uses the
// fake-engine fixture.
class MathfFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
};

TEST_F(MathfFakeTest, ArrayMinMaxTakeStrictImprovementsAndEmptyIsZero)
{
    auto* values = scriptrt::NewArray<float>(4);
    values->At<float>(0) = 3.0f;
    values->At<float>(1) = -1.0f;
    values->At<float>(2) = 7.0f;
    // The NaN comes last, where it cannot replace the best value found so far.
    values->At<float>(3) = kMathfNaN;
    EXPECT_EQ(Mathf::Min(values), -1.0f);
    EXPECT_EQ(Mathf::Max(values), 7.0f);
    auto* empty = scriptrt::NewArray<float>(0);
    EXPECT_EQ(Mathf::Min(empty), 0.0f);
    EXPECT_EQ(Mathf::Max(empty), 0.0f);
    EXPECT_EQ(scriptingapitests::Raised([] { Mathf::Min(static_cast<scriptrt::TypedArray<float>*>(nullptr)); }),
              "System.NullReferenceException: Object reference not set to an instance of an object");
}
} // namespace mathffaketests

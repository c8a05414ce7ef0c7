#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"

namespace
{
struct MinMaxCurveShape
{
    const char* name;
    std::vector<Keyframe> keys;
    int32_t wrap;
    bool optimized;
};

AnimationCurve MakeMinMaxTestCurve(const MinMaxCurveShape& shape)
{
    AnimationCurve curve;
    for (const Keyframe& key : shape.keys)
        curve.AddKey(key);
    curve.SetPreInfinity(shape.wrap);
    curve.SetPostInfinity(shape.wrap);
    return curve;
}

const float kHeld = std::numeric_limits<float>::infinity();

// The polynomial form gives what the keys give wherever it can be built; where it cannot, the curve
// is evaluated by its keys.
TEST(MinMaxCurve, ThePolynomialFormFollowsTheKeysAndCurvesItCannotHoldUseTheKeys)
{
    const MinMaxCurveShape shapes[] = {
        {"two sloped keys", {{0.0f, 0.2f, 0.0f, 2.0f}, {1.0f, 1.0f, -1.0f, 0.0f}}, kWrapClamp, true},
        {"three keys",
         {{0.0f, 0.0f, 0.0f, 4.0f}, {0.3f, 1.0f, 0.5f, -0.5f}, {1.0f, 0.25f, 3.0f, 0.0f}},
         kWrapClamp,
         true},
        {"held before the first key", {{0.4f, 2.0f, 0.0f, 1.0f}, {1.0f, 0.0f, -3.0f, 0.0f}}, kWrapClamp, true},
        {"held after the last key", {{0.0f, 1.0f, 0.0f, -1.0f}, {0.6f, 0.5f, 2.0f, 0.0f}}, kWrapClamp, true},
        {"one key", {{0.5f, 0.7f, 0.0f, 0.0f}}, kWrapClamp, true},
        {"keys past the end", {{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 1.0f, 1.0f, 0.0f}}, kWrapRepeat, true},
        {"four keys",
         {{0.0f, 0.0f, 0.0f, 1.0f}, {0.3f, 1.0f, 0.0f, 0.0f}, {0.6f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}},
         kWrapClamp,
         false},
        {"a held step", {{0.0f, 0.0f, 0.0f, kHeld}, {1.0f, 1.0f, 0.0f, 0.0f}}, kWrapClamp, false},
        {"repeating inside the range", {{0.0f, 0.0f, 1.0f, 1.0f}, {0.5f, 1.0f, 1.0f, 1.0f}}, kWrapRepeat, false},
        {"a first key before zero", {{-0.5f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}, kWrapClamp, false},
    };
    for (const MinMaxCurveShape& shape : shapes)
    {
        MinMaxCurve curve;
        curve.minMaxState = kMinMaxCurveCurve;
        curve.scalar = 2.5f;
        curve.maxCurve = MakeMinMaxTestCurve(shape);
        EXPECT_EQ(curve.PrepareCurves(), shape.optimized) << shape.name;
        EXPECT_EQ(curve.isOptimized, shape.optimized) << shape.name;
        for (int step = 0; step <= 40; ++step)
        {
            const float t = static_cast<float>(step) / 40.0f;
            EXPECT_NEAR(curve.Evaluate(t, 0.3f), curve.maxCurve.Evaluate(t) * 2.5f, 1e-4f) << shape.name << " at " << t;
        }
    }
}

TEST(MinMaxCurve, TwoPolynomialCurvesBlendByTheRandomValue)
{
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxCurveTwoCurves;
    curve.scalar = 2.0f;
    curve.maxCurve = AnimationCurve();
    curve.maxCurve.AddKey(Keyframe(0.0f, 1.0f, 0.0f, 1.0f));
    curve.maxCurve.AddKey(Keyframe(1.0f, 3.0f, 1.0f, 0.0f));
    ASSERT_TRUE(curve.PrepareCurves());
    for (const float t : {0.0f, 0.25f, 0.8f, 1.0f})
        for (const float r : {0.0f, 0.4f, 1.0f})
        {
            const float low = curve.minCurve.Evaluate(t) * 2.0f;
            const float high = curve.maxCurve.Evaluate(t) * 2.0f;
            EXPECT_NEAR(curve.Evaluate(t, r), low + r * (high - low), 1e-4f) << t << " " << r;
        }
}

using MinMaxCurveReadTest = particletests::ParticleWorldTest;

// The polynomial forms are not stored: a read of a curve-shaped setting builds them again.
TEST_F(MinMaxCurveReadTest, AReadCurveBuildsItsPolynomialForms)
{
    ParticleSystem& written = MakeDetachedSystem();
    MinMaxCurve& lifetime = written.GetInitialModule().startLifetime;
    lifetime.minMaxState = kMinMaxCurveCurve;
    lifetime.scalar = 4.0f;
    lifetime.maxCurve = AnimationCurve();
    lifetime.maxCurve.AddKey(Keyframe(0.0f, 0.5f, 0.0f, 1.0f));
    lifetime.maxCurve.AddKey(Keyframe(1.0f, 1.0f, 0.0f, 0.0f));
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(written);

    ParticleSystem& read = MakeDetachedSystem();
    ReadObjectBytes(read, bytes);
    const MinMaxCurve& readLifetime = read.GetInitialModule().startLifetime;
    EXPECT_TRUE(readLifetime.isOptimized);
    for (const float t : {0.0f, 0.5f, 1.0f})
        EXPECT_NEAR(readLifetime.Evaluate(t, 0.0f), readLifetime.maxCurve.Evaluate(t) * 4.0f, 1e-4f) << t;
}
} // namespace

namespace
{
// Geometry jobs of several cameras read one system's curves at once: a curve that only key evaluation can give
// answers every thread as it answers one, whatever the others ask at the same time.
TEST(MinMaxCurve, KeyEvaluationFromTwoThreadsAtOnceGivesTheOneThreadValues)
{
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxCurveTwoCurves;
    curve.maxCurve = AnimationCurve();
    curve.minCurve = AnimationCurve();
    for (int k = 0; k <= 8; ++k)
    {
        curve.maxCurve.AddKey(Keyframe(0.125f * static_cast<float>(k), static_cast<float>(k * k)));
        curve.minCurve.AddKey(Keyframe(0.125f * static_cast<float>(k), -static_cast<float>(k)));
    }
    curve.PrepareCurves();
    ASSERT_FALSE(curve.isOptimized);
    constexpr int kTimes = 64;
    std::vector<float> expected(kTimes);
    for (int i = 0; i < kTimes; ++i)
    {
        MinMaxCurve alone = curve; // its own caches
        expected[size_t(i)] = alone.Evaluate(static_cast<float>(i) / kTimes, 0.5f);
    }
    std::atomic<int> wrong{0};
    const auto run = [&](int offset)
    {
        for (int round = 0; round < 2000; ++round)
            for (int i = 0; i < kTimes; ++i)
            {
                const int at = (i * 7 + offset) % kTimes; // the two threads jump between segments differently
                if (curve.Evaluate(static_cast<float>(at) / kTimes, 0.5f) != expected[size_t(at)])
                    wrong.fetch_add(1);
            }
    };
    std::thread other(run, 3);
    run(0);
    other.join();
    EXPECT_EQ(wrong.load(), 0);
}
} // namespace

namespace
{
struct LongCurveCase
{
    const char* name;
    std::vector<Keyframe> keys;
};

// The first and second integral from 0 to t of the curve's key evaluation times the scalar, by Simpson's rule.
void IntegrateKeys(const AnimationCurve& curve, float scalar, float t, double& first, double& second)
{
    constexpr int kSteps = 4000;
    const double h = static_cast<double>(t) / kSteps;
    first = second = 0.0;
    AnimationCurve::Cache cache;
    double previous = curve.Evaluate(0.0f, &cache) * scalar;
    for (int k = 1; k <= kSteps; ++k)
    {
        const double middle = curve.Evaluate(static_cast<float>((k - 0.5) * h), &cache) * scalar;
        const double value = curve.Evaluate(static_cast<float>(k * h), &cache) * scalar;
        const double next = first + h / 6.0 * (previous + 4.0 * middle + value);
        second += 0.5 * (first + next) * h;
        first = next;
        previous = value;
    }
}

// Curves the two-segment form cannot hold: their longer form integrates to what their keys give, including the
// constant pieces before the first key and after the last, a held step and keys closer than the form's spacing.
TEST(PolynomialCurveTest, IntegralsOfTheLongerFormFollowTheKeys)
{
    const LongCurveCase cases[] = {
        {"five keys over [0, 1]",
         {Keyframe(0.0f, 0.0f, 0.0f, 4.0f), Keyframe(0.25f, 1.0f, 0.0f, 0.0f), Keyframe(0.5f, -1.0f, 2.0f, 2.0f),
          Keyframe(0.75f, 0.5f, -1.0f, -1.0f), Keyframe(1.0f, 2.0f, 3.0f, 0.0f)}},
        {"keys inside (0, 1)",
         {Keyframe(0.2f, 1.0f, 0.0f, 1.0f), Keyframe(0.4f, 3.0f, 0.0f, 0.0f), Keyframe(0.6f, -2.0f, 0.0f, 0.0f),
          Keyframe(0.8f, 0.5f, 1.0f, 0.0f)}},
        {"a held step",
         {Keyframe(0.0f, 1.0f, 0.0f, std::numeric_limits<float>::infinity()), Keyframe(0.3f, 4.0f, 0.0f, 0.0f),
          Keyframe(0.6f, 2.0f, 0.0f, 0.0f), Keyframe(1.0f, 0.0f, 0.0f, 0.0f)}},
    };
    for (const LongCurveCase& c : cases)
    {
        AnimationCurve curve;
        for (const Keyframe& key : c.keys)
            curve.AddKey(key);
        ASSERT_TRUE(PolynomialCurve::CanBuild(curve)) << c.name;
        PolynomialCurve form;
        form.Build(curve, 1.5f);
        for (const float t : {0.0f, 0.1f, 0.25f, 0.3f, 0.55f, 0.8f, 0.95f, 1.0f})
        {
            double first = 0.0;
            double second = 0.0;
            IntegrateKeys(curve, 1.5f, t, first, second);
            EXPECT_NEAR(form.EvaluateIntegral(t), first, 2e-3) << c.name << " at " << t;
            EXPECT_NEAR(form.EvaluateDoubleIntegral(t), second, 2e-3) << c.name << " at " << t;
        }
    }

    // At most eight pieces; keys before 0 are left to the steps.
    AnimationCurve tooLong;
    for (int k = 0; k <= 8; ++k)
        tooLong.AddKey(Keyframe(0.1f * static_cast<float>(k), 1.0f));
    EXPECT_FALSE(PolynomialCurve::CanBuild(tooLong)) << "eight pieces and the constant after 0.8";
    AnimationCurve early;
    early.AddKey(Keyframe(-0.5f, 1.0f));
    early.AddKey(Keyframe(1.0f, 2.0f));
    EXPECT_FALSE(PolynomialCurve::CanBuild(early));
    AnimationCurve repeated;
    repeated.AddKey(Keyframe(0.0f, 0.0f));
    repeated.AddKey(Keyframe(0.5f, 1.0f));
    EXPECT_TRUE(PolynomialCurve::CanBuild(repeated));
    repeated.SetPostInfinity(kWrapRepeat);
    EXPECT_FALSE(PolynomialCurve::CanBuild(repeated)) << "past 0.5 the keys repeat, not hold";
    PolynomialCurve none;
    none.Build(tooLong, 1.0f);
    EXPECT_EQ(none.EvaluateIntegral(1.0f), 0.0f) << "a curve that does not fit builds the zero form";
}
} // namespace

/*
 * Tests the curve types of particle settings by comparing their fast polynomial forms with plain
 * evaluation of the same keys. Most tests build an AnimationCurve, let MinMaxCurve or one of the
 * polynomial classes build its form, and check values, integrals and ranges against numeric
 * sampling. Two forms recur: a short one of two segments, which MinMaxCurve evaluates with after
 * PrepareCurves, and a longer one of up to eight pieces, used here for integrals and their ranges.
 * The scalar is built into a form but not into the keys, so expected values multiply it in. Other
 * tests cover reading a stored curve, evaluation from two threads and the cubic root solver.
 */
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
// One row of the table below: the keys of a curve and whether the two-segment form is expected to
// hold it.
struct MinMaxCurveShape
{
    const char* name;
    std::vector<Keyframe> keys;
    // Set both before the first key and after the last, so one value decides how each uncovered
    // end of [0, 1] behaves.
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

// Used as an outgoing slope, this makes a segment hold its left value until the next key. No cubic
// with finite coefficients gives such a jump, so the two-segment form has to refuse it.
const float kHeld = std::numeric_limits<float>::infinity();

// The polynomial form gives what the keys give wherever it can be built; where it cannot, the curve
// is evaluated by its keys.
TEST(MinMaxCurve, ThePolynomialFormFollowsTheKeysAndCurvesItCannotHoldUseTheKeys)
{
    // The form has room for two pieces over [0, 1], and a constant stretch at an end uses one.
    // Keys at 0.4 and 1 make a constant and one cubic, which fits; four keys from 0 to 1 make
    // three cubics, which does not. Repeat wrapping matters just where the keys leave part of the
    // range open: a last key at 2 hides it, a last key at 0.5 does not.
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
        // A scalar other than 1 shows that it is applied exactly once, whether the value comes
        // from the form or from the keys.
        curve.scalar = 2.5f;
        curve.maxCurve = MakeMinMaxTestCurve(shape);
        EXPECT_EQ(curve.PrepareCurves(), shape.optimized) << shape.name;
        EXPECT_EQ(curve.isOptimized, shape.optimized) << shape.name;
        // The 41 times are 0.025 apart and include both ends. The random value 0.3 must have no
        // effect, since this state has a single curve to follow.
        for (int step = 0; step <= 40; ++step)
        {
            const float t = static_cast<float>(step) / 40.0f;
            EXPECT_NEAR(curve.Evaluate(t, 0.3f), curve.maxCurve.Evaluate(t) * 2.5f, 1e-4f) << shape.name << " at " << t;
        }
    }
}

// The random value picks a point between the two curves: 0 gives the min curve, 1 the max curve.
// At t = 1 the max key of 3 with scalar 2 gives 6, so r = 0.4 must land four tenths of the way
// from the min value up to 6.
TEST(MinMaxCurve, TwoPolynomialCurvesBlendByTheRandomValue)
{
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxCurveTwoCurves;
    curve.scalar = 2.0f;
    // A new MinMaxCurve already has a max curve that evaluates to 1, as the constant case further
    // down relies on. It is replaced by an empty curve so that the keys added here are its whole
    // content.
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

    // This system gets none of the settings made above, so the values checked below have to arrive
    // through the bytes.
    ParticleSystem& read = MakeDetachedSystem();
    ReadObjectBytes(read, bytes);
    const MinMaxCurve& readLifetime = read.GetInitialModule().startLifetime;
    // PrepareCurves is not called on the read system in this test, so the flag must have been set
    // by the read itself. The values then run from 0.5 * 4 = 2 at the start to 1 * 4 = 4 at the
    // end, which also shows that the scalar went into the rebuilt form.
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
    // Nine keys make eight segments in each curve, far beyond two, so evaluation has to go through
    // the keys. The values k * k and -k differ from segment to segment, so reading the wrong
    // segment changes the result.
    for (int k = 0; k <= 8; ++k)
    {
        curve.maxCurve.AddKey(Keyframe(0.125f * static_cast<float>(k), static_cast<float>(k * k)));
        curve.minCurve.AddKey(Keyframe(0.125f * static_cast<float>(k), -static_cast<float>(k)));
    }
    curve.PrepareCurves();
    // Without this the test could pass on the polynomial form and say nothing about key
    // evaluation.
    ASSERT_FALSE(curve.isOptimized);
    constexpr int kTimes = 64;
    std::vector<float> expected(kTimes);
    for (int i = 0; i < kTimes; ++i)
    {
        MinMaxCurve alone = curve; // its own caches
        expected[size_t(i)] = alone.Evaluate(static_cast<float>(i) / kTimes, 0.5f);
    }
    // Mismatches are counted across both threads and checked once after the join, which keeps the
    // loop short and the threads overlapping. The counter is atomic because both may add to it.
    std::atomic<int> wrong{0};
    const auto run = [&](int offset)
    {
        for (int round = 0; round < 2000; ++round)
            for (int i = 0; i < kTimes; ++i)
            {
                // 7 and 64 share no factor, so each round visits all 64 times once. One step moves
                // 7/64, about 0.11, nearly a whole segment of 0.125, so a position remembered from
                // the previous call is usually out of date.
                const int at = (i * 7 + offset) % kTimes; // the two threads jump between segments differently
                // The comparison is exact on purpose: the same time on the same keys must give the
                // same float, so even a small difference means that the threads disturbed each
                // other.
                if (curve.Evaluate(static_cast<float>(at) / kTimes, 0.5f) != expected[size_t(at)])
                    wrong.fetch_add(1);
            }
    };
    std::thread other(run, 3);
    run(0);
    // The lambda refers to locals of this test, so the other thread must end before the count is
    // read and before those locals go away.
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
    // At t = 1 a step is 0.00025 wide. The held step in the table jumps from 1 to 4, which is 4.5
    // after the scalar of 1.5, so misplacing it within one step costs at most about 0.0011, inside
    // the tolerance of 2e-3 used by the caller.
    constexpr int kSteps = 4000;
    const double h = static_cast<double>(t) / kSteps;
    first = second = 0.0;
    // The cache belongs to this call, so nothing carries over from another curve. The times passed
    // with it rise steadily.
    AnimationCurve::Cache cache;
    double previous = curve.Evaluate(0.0f, &cache) * scalar;
    for (int k = 1; k <= kSteps; ++k)
    {
        const double middle = curve.Evaluate(static_cast<float>((k - 0.5) * h), &cache) * scalar;
        const double value = curve.Evaluate(static_cast<float>(k * h), &cache) * scalar;
        // Simpson's weights for one step: both ends once and the middle four times, over six. For
        // t = 0 the step width is 0 and both results stay 0.
        const double next = first + h / 6.0 * (previous + 4.0 * middle + value);
        // The second integral needs the first integral at both ends of the step, so it is added
        // before first moves on to next.
        second += 0.5 * (first + next) * h;
        first = next;
        previous = value;
    }
}

// Curves the two-segment form cannot hold: their longer form integrates to what their keys give, including the
// constant pieces before the first key and after the last, a held step and keys closer than the form's spacing.
TEST(PolynomialCurveTest, IntegralsOfTheLongerFormFollowTheKeys)
{
    // Each curve has more than two pieces but no more than eight. The keys from 0.2 to 0.8, for
    // instance, make three cubics and a constant at each end, five pieces in all.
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
        ASSERT_TRUE(PolynomialCurve::IsValidCurve(curve)) << c.name;
        PolynomialCurve form;
        // The scalar goes into the form here, and IntegrateKeys gets the same 1.5 to apply to the
        // keys itself.
        form.BuildCurve(curve, 1.5f);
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
    EXPECT_FALSE(PolynomialCurve::IsValidCurve(tooLong)) << "eight pieces and the constant after 0.8";
    AnimationCurve early;
    early.AddKey(Keyframe(-0.5f, 1.0f));
    early.AddKey(Keyframe(1.0f, 2.0f));
    EXPECT_FALSE(PolynomialCurve::IsValidCurve(early));
    // The same two keys are tried twice, so the wrap after the last key is the one difference
    // between the accepted and the refused curve.
    AnimationCurve repeated;
    repeated.AddKey(Keyframe(0.0f, 0.0f));
    repeated.AddKey(Keyframe(0.5f, 1.0f));
    EXPECT_TRUE(PolynomialCurve::IsValidCurve(repeated));
    repeated.SetPostInfinity(kWrapRepeat);
    EXPECT_FALSE(PolynomialCurve::IsValidCurve(repeated)) << "past 0.5 the keys repeat, not hold";
    PolynomialCurve none;
    none.BuildCurve(tooLong, 1.0f);
    EXPECT_EQ(none.EvaluateIntegral(1.0f), 0.0f) << "a curve that does not fit builds the zero form";
}

// The coefficients of a * x^3 + b * x^2 + c * x + d, with the expected number of real roots.
// firstRoot is the largest root and is not looked at when count is 0.
struct CubicCase
{
    float a, b, c, d;
    int count;
    float firstRoot;
};

TEST(SolveCubicTest, FindsEachRealRootAndDropsVanishingTerms)
{
    // Repeated roots are counted as often as they occur: 2x^3 - 2x^2 is 2x^2(x - 1), so the roots
    // are 1, 0 and 0 and the count is 3. When the leading terms vanish, the solver falls back to a
    // quadratic, then to a line, and reports no root for a constant.
    const CubicCase cases[] = {
        {0.0f, 0.0f, 0.0f, 5.0f, 0, 0.0f},      // a constant: no root
        {1.0f, 0.0f, -1.0f, 0.0f, 3, 1.0f},     // -1, 0, 1: the largest first
        {1.0f, -6.0f, 11.0f, -6.0f, 3, 3.0f},   // 1, 2, 3
        {1.0f, 0.0f, 0.0f, -8.0f, 1, 2.0f},     // one real root, two complex
        {2.0f, -2.0f, 0.0f, 0.0f, 3, 1.0f},     // a double root at 0
        {0.0f, 1.0f, -3.0f, 2.0f, 2, 2.0f},     // a quadratic: 1 and 2
        {0.0f, 0.0f, 2.0f, -4.0f, 1, 2.0f},     // a line
        {0.0f, 1.0f, 0.0f, 1.0f, 0, 0.0f},      // a quadratic with no real root
        {0.00005f, 1.0f, -3.0f, 2.0f, 2, 2.0f}, // the cubic term below 0.0001 is dropped
    };
    for (const CubicCase& c : cases)
    {
        float roots[3] = {};
        const int count = SolveCubic(c.a, c.b, c.c, c.d, roots);
        // A wrong count ends the test here, since the loop below uses it to index the
        // three-element array.
        ASSERT_EQ(count, c.count) << c.a << " " << c.b << " " << c.c << " " << c.d;
        if (count > 0)
        {
            EXPECT_NEAR(roots[0], c.firstRoot, 1e-4f) << c.a << " " << c.b << " " << c.c << " " << c.d;
        }
        for (int i = 0; i < count; ++i)
        {
            const float x = roots[i];
            // Each root is put back into the full polynomial, including a cubic term that the
            // solver dropped. For a = 0.00005 and x = 2 that term leaves 0.00005 * 8 = 0.0004,
            // which the tolerance of 1e-3 allows.
            EXPECT_NEAR(((c.a * x + c.b) * x + c.c) * x + c.d, 0.0f, 1e-3f) << "root " << i << " of " << c.a;
        }
    }
}

// The largest and smallest of the curve's key evaluation, densely sampled.
void SampleCurveRange(const AnimationCurve& curve, float& lower, float& upper)
{
    // The range starts inverted, so the first sample replaces both bounds.
    lower = std::numeric_limits<float>::infinity();
    upper = -lower;
    for (int k = 0; k <= 20000; ++k)
    {
        const float value = curve.Evaluate(static_cast<float>(k) / 20000.0f);
        lower = std::min(lower, value);
        upper = std::max(upper, value);
    }
}

TEST(MinMaxCurve, TheRangeCountsWhereACurveOvershootsItsKeys)
{
    // From 0 to 1, arriving from above: the cubic rises to about 1.157 near t = 5/6, above both keys.
    AnimationCurve bump;
    bump.AddKey(Keyframe(0.0f, 0.0f, 0.0f, 0.0f));
    bump.AddKey(Keyframe(1.0f, 1.0f, -2.0f, 0.0f));
    // FindCurveMinMax widens the range it is given, so the caller starts with an inverted one. The
    // empty curve at the end of this test shows the other side of that rule: its range comes back
    // as it went in.
    float lower = std::numeric_limits<float>::infinity();
    float upper = -lower;
    FindCurveMinMax(bump, lower, upper);
    float sampledLower = 0.0f;
    float sampledUpper = 0.0f;
    SampleCurveRange(bump, sampledLower, sampledUpper);
    ASSERT_GT(sampledUpper, 1.1f) << "the key evaluation overshoots too";
    EXPECT_NEAR(lower, sampledLower, 1e-4f);
    EXPECT_NEAR(upper, sampledUpper, 1e-4f);

    MinMaxCurve curve;
    curve.minMaxState = kMinMaxCurveCurve;
    curve.scalar = 2.0f;
    curve.maxCurve = bump;
    curve.FindMinMax(lower, upper);
    EXPECT_NEAR(lower, 0.0f, 1e-5f);
    EXPECT_NEAR(upper, 2.0f * sampledUpper, 1e-3f);

    // A ramp between 0 and 1 with a scalar of 2, and the blend widens by the min curve; a negative scalar flips.
    curve.SetCurveRamp();
    // The bounds still hold the wider range of the bump, up to about 2.31. Getting 2 back shows
    // that FindMinMax overwrites its outputs, unlike FindCurveMinMax.
    curve.FindMinMax(lower, upper);
    EXPECT_NEAR(lower, 0.0f, 1e-5f);
    EXPECT_NEAR(upper, 2.0f, 1e-5f);
    curve.minMaxState = kMinMaxCurveTwoCurves;
    const Keyframe flat[2] = {Keyframe(0.0f, -1.0f), Keyframe(1.0f, -1.0f)};
    curve.minCurve.Assign(flat, flat + 2);
    // The ramp from 0 to 1 becomes 0 to -2 and the flat -1 becomes 2, so the two together span -2
    // to 2. Scaling by a negative number swaps which end is the lower one.
    curve.scalar = -2.0f;
    curve.FindMinMax(lower, upper);
    EXPECT_NEAR(lower, -2.0f, 1e-5f);
    EXPECT_NEAR(upper, 2.0f, 1e-5f);

    AnimationCurve none;
    lower = upper = 3.0f;
    FindCurveMinMax(none, lower, upper);
    EXPECT_EQ(lower, 3.0f) << "no keys leave the range";
    EXPECT_EQ(upper, 3.0f);
}

// The extremes over [0, 1] of a form's integral (or double integral), sampled at many times.
template <class Form> void SampleIntegratedRange(const Form& form, bool twice, double& lower, double& upper)
{
    // Both integrals are 0 at t = 0, so 0 belongs to the range and is a valid start.
    lower = upper = 0.0;
    // Samples are 0.00001 apart, so a dip 0.01 wide still gets about a thousand of them. Near a
    // turn the integral is almost flat, so missing the exact time by part of a step hardly changes
    // the extreme.
    for (int k = 0; k <= 100000; ++k)
    {
        const float t = static_cast<float>(k) / 100000.0f;
        const double value = twice ? form.EvaluateDoubleIntegral(t) : form.EvaluateIntegral(t);
        lower = std::min(lower, value);
        upper = std::max(upper, value);
    }
}

// A narrow dip between two widely spaced times, which a stepped search steps over: the integral still turns there.
TEST(PolynomialCurveTest, IntegralRangesFindTurnsNarrowerThanAnyStep)
{
    // The integral turns where the curve itself crosses 0, here twice within 0.01 around the key
    // at -100. Even a plain triangle that wide and deep has an area of 0.5, while the rest of the
    // curve adds just 0.01 per unit of time, so missing either turn would spoil the range.
    AnimationCurve dip;
    for (const Keyframe& key : {Keyframe(0.0f, 0.01f), Keyframe(0.5f, 0.01f), Keyframe(0.505f, -100.0f),
                                Keyframe(0.51f, 0.01f), Keyframe(1.0f, 0.01f)})
        dip.AddKey(key);
    ASSERT_TRUE(PolynomialCurve::IsValidCurve(dip));
    PolynomialCurve form;
    form.BuildCurve(dip, 1.0f);
    float lower = 0.0f;
    float upper = 0.0f;
    form.FindMinMaxIntegrated(lower, upper);
    double sampledLower = 0.0;
    double sampledUpper = 0.0;
    SampleIntegratedRange(form, false, sampledLower, sampledUpper);
    ASSERT_LT(sampledLower, -0.1) << "the dip takes the integral below 0";
    EXPECT_NEAR(lower, sampledLower, 1e-5);
    EXPECT_NEAR(upper, sampledUpper, 1e-5);

    // The bounds from the single integral are reused without a reset, so this call has to
    // overwrite them rather than widen them.
    form.FindMinMaxDoubleIntegrated(lower, upper);
    SampleIntegratedRange(form, true, sampledLower, sampledUpper);
    EXPECT_NEAR(lower, sampledLower, 1e-5);
    EXPECT_NEAR(upper, sampledUpper, 1e-5);
}

// Random curves of both forms: the ranges hold every sampled value and reach the sampled extremes.
TEST(PolynomialCurveTest, IntegralRangesOfRandomCurvesMatchDenseSampling)
{
    // A fixed seed gives the same sequence of numbers on every run, so a failing trial number can
    // be looked at again.
    uint32_t state = 12345u;
    const auto next = [&state](float low, float high)
    {
        // The unsigned product wraps modulo 2^32, which is well defined. The top 24 bits fit a
        // float exactly, and dividing by 2^24 gives a fraction in [0, 1): top bits of 8388608 give
        // 0.5, the middle between low and high.
        state = state * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
    };
    for (int trial = 0; trial < 40; ++trial)
    {
        // Even trials have two segments and fit both forms; odd trials have five and fit the
        // longer one alone.
        const int keyCount = trial % 2 == 0 ? 3 : 6;
        AnimationCurve curve;
        for (int k = 0; k < keyCount; ++k)
        {
            // The times are spread evenly with the last one exactly 1, so no constant end piece is
            // added to the count.
            const float time = static_cast<float>(k) / static_cast<float>(keyCount - 1);
            curve.AddKey(Keyframe(time, next(-2.0f, 2.0f), next(-6.0f, 6.0f), next(-6.0f, 6.0f)));
        }
        const float scalar = next(0.5f, 3.0f);
        PolynomialCurve polynomial;
        polynomial.BuildCurve(curve, scalar);
        OptimizedPolynomialCurve optimized;
        const bool hasOptimized = optimized.BuildOptimizedCurve(curve, scalar);
        ASSERT_EQ(hasOptimized, keyCount == 3) << trial;
        for (const bool twice : {false, true})
        {
            float lower = 0.0f;
            float upper = 0.0f;
            double sampledLower = 0.0;
            double sampledUpper = 0.0;
            twice ? polynomial.FindMinMaxDoubleIntegrated(lower, upper) : polynomial.FindMinMaxIntegrated(lower, upper);
            SampleIntegratedRange(polynomial, twice, sampledLower, sampledUpper);
            EXPECT_NEAR(lower, sampledLower, 1e-5) << "trial " << trial << (twice ? " twice" : "");
            EXPECT_NEAR(upper, sampledUpper, 1e-5) << "trial " << trial << (twice ? " twice" : "");
            // A form that was refused has no range to compare, so trials with six keys stop after
            // the longer form.
            if (!hasOptimized)
                continue;
            twice ? optimized.FindMinMaxDoubleIntegrated(lower, upper) : optimized.FindMinMaxIntegrated(lower, upper);
            SampleIntegratedRange(optimized, twice, sampledLower, sampledUpper);
            EXPECT_NEAR(lower, sampledLower, 1e-5) << "trial " << trial << " two segments" << (twice ? " twice" : "");
            EXPECT_NEAR(upper, sampledUpper, 1e-5) << "trial " << trial << " two segments" << (twice ? " twice" : "");
        }
    }
}
// The two-segment form splits at the middle key and integrates a constant exactly; a curve state that never blends
// builds its min form from the max curve, so a long min curve does not cost it the form.
TEST(MinMaxCurve, TheTwoSegmentFormSplitsAtTheMiddleKeyAndIgnoresAnUnusedMinCurve)
{
    AnimationCurve three;
    three.AddKey(Keyframe(0.0f, 0.0f, 0.0f, 1.0f));
    three.AddKey(Keyframe(0.4f, 1.0f, 0.0f, 0.0f));
    three.AddKey(Keyframe(1.0f, 0.5f, 0.0f, 0.0f));
    OptimizedPolynomialCurve form;
    ASSERT_TRUE(form.BuildOptimizedCurve(three, 1.0f));
    EXPECT_EQ(form.split, 0.4f);
    // The coefficients of a segment run from the cubic term down to the constant and take the time
    // since the segment began. At 0.7 that is 0.7 - 0.4 = 0.3. This is halfway from the key at 0.4
    // to the one at 1, and with both slopes 0 the value is the mean of 1 and 0.5, which is 0.75.
    const float* tail = form.segments[1];
    EXPECT_FLOAT_EQ(form.Evaluate(0.7f), ((tail[0] * 0.3f + tail[1]) * 0.3f + tail[2]) * 0.3f + tail[3]);
    EXPECT_NEAR(form.Evaluate(0.7f), three.Evaluate(0.7f), 1e-5f);

    // The max curve is left as created, a constant 1, so with the scalar the form is a constant 2.
    // Its integral to 0.5 is 2 * 0.5 = 1 and its double integral is 2 * 0.5 * 0.5 / 2 = 0.25.
    MinMaxCurve constant;
    constant.minMaxState = kMinMaxCurveCurve;
    constant.scalar = 2.0f;
    ASSERT_TRUE(constant.PrepareCurves());
    EXPECT_FLOAT_EQ(constant.polyMax.EvaluateIntegral(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(constant.polyMax.EvaluateDoubleIntegral(0.5f), 0.25f);

    AnimationCurve tenKeys;
    for (int k = 0; k < 10; ++k)
        tenKeys.AddKey(Keyframe(k / 9.0f, static_cast<float>(k % 2)));
    constant.minCurve = tenKeys;
    // Changing a key curve or the state does not rebuild the forms in this test; PrepareCurves is
    // called again after each change and its answer follows the new setting.
    EXPECT_TRUE(constant.PrepareCurves());
    EXPECT_TRUE(constant.CanBuildDualPolynomialCurve());
    // Nothing but the state changes here, and now the min curve counts. Its nine segments are too
    // many for the two-segment form and for the longer one, so both questions are answered with
    // no.
    constant.minMaxState = kMinMaxCurveTwoCurves;
    EXPECT_FALSE(constant.PrepareCurves());
    EXPECT_FALSE(constant.CanBuildDualPolynomialCurve()) << "nine segments";

    // Inside (0, 1): the held ends add a segment each, 3 + 1 + 1 fit; nine keys from 0.1 to 0.9 need 10.
    AnimationCurve inner;
    for (const float t : {0.2f, 0.4f, 0.6f, 0.8f})
        inner.AddKey(Keyframe(t, t));
    EXPECT_TRUE(PolynomialCurve::IsValidCurve(inner));
    AnimationCurve early;
    early.AddKey(Keyframe(-0.5f, 1.0f));
    early.AddKey(Keyframe(1.0f, 2.0f));
    EXPECT_FALSE(PolynomialCurve::IsValidCurve(early)) << "a key before 0 would start the integrals before 0";

    AnimationCurve nine;
    for (int k = 1; k <= 9; ++k)
        nine.AddKey(Keyframe(k / 10.0f, 1.0f));
    EXPECT_FALSE(PolynomialCurve::IsValidCurve(nine));
    AnimationCurve eight;
    // The last key is at 8/8 = 1, so no constant piece follows it and the count stays at the limit
    // of eight.
    for (int k = 0; k <= 8; ++k)
        eight.AddKey(Keyframe(k / 8.0f, 1.0f));
    EXPECT_TRUE(PolynomialCurve::IsValidCurve(eight)) << "nine keys over [0, 1] are eight segments";
}
// End keys that miss 0 or 1 by less than 0.0001 still give a three-key curve the two-segment form; a miss of 0.001
// does not, and the longer form holds the sliver before the first key.
TEST(MinMaxCurve, EndKeysWithinATenThousandthOfTheEndsKeepTheTwoSegmentForm)
{
    struct EndCase
    {
        float firstTime;
        float lastTime;
        bool optimized;
    };
    // The first two rows miss an end by 0.00005, half the allowed distance, one at each end. The
    // third misses by ten times the limit and needs a constant piece before its two cubics, three
    // in all.
    const EndCase cases[] = {{0.00005f, 1.0f, true}, {0.0f, 0.99995f, true}, {0.001f, 1.0f, false}};
    for (const EndCase& c : cases)
    {
        MinMaxCurve curve;
        curve.minMaxState = kMinMaxCurveCurve;
        curve.maxCurve = AnimationCurve();
        curve.maxCurve.AddKey(Keyframe(c.firstTime, 0.0f, 0.0f, 1.0f));
        curve.maxCurve.AddKey(Keyframe(0.5f, 1.0f, 0.0f, 0.0f));
        curve.maxCurve.AddKey(Keyframe(c.lastTime, 0.5f, -1.0f, 0.0f));
        EXPECT_EQ(curve.PrepareCurves(), c.optimized) << c.firstTime << " " << c.lastTime;
        for (int step = 0; step <= 40; ++step)
        {
            const float t = static_cast<float>(step) / 40.0f;
            EXPECT_NEAR(curve.Evaluate(t, 0.0f), curve.maxCurve.Evaluate(t), 2e-4f) << c.firstTime << " at " << t;
        }
        if (!c.optimized)
        {
            EXPECT_TRUE(PolynomialCurve::IsValidCurve(curve.maxCurve));
            PolynomialCurve longer;
            longer.BuildCurve(curve.maxCurve, 1.0f);
            EXPECT_EQ(longer.count, 3) << "held up to the first key, then two Hermite segments";
            // The first piece is the constant one, and it stops where the first key stands.
            EXPECT_EQ(longer.ends[0], c.firstTime);
        }
    }
}
} // namespace

// Awkward curves scripts can hand in: the longer form must agree with key evaluation and with the integral of it from
// 0, and the ranges must hold every sampled value.
TEST(PolynomialCurveTest, AwkwardCurvesMatchKeyEvaluationAndIntegrateFromZero)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        std::vector<Keyframe> keys;
    };
    // A single key is a constant, here 2.5 everywhere, so its integral at 1 is 2.5. Two keys at
    // the same time make a jump with no width, which must add nothing to the integral and cause no
    // division by a zero length.
    const Case cases[] = {
        {"one key", {Keyframe(0.3f, 2.5f)}},
        {"a key after 1", {Keyframe(0.0f, 1.0f, 0.0f, 2.0f), Keyframe(2.0f, -1.0f, 1.0f, 0.0f)}},
        {"keys inside only", {Keyframe(0.2f, 0.0f, 0.0f, 1.0f), Keyframe(0.5f, 2.0f, 0.0f, 0.0f)}},
        {"a held slope", {Keyframe(0.0f, 1.0f, 0.0f, inf), Keyframe(0.6f, 3.0f), Keyframe(1.0f, 3.0f)}},
        {"two keys at one time",
         {Keyframe(0.0f, 0.0f), Keyframe(0.5f, 1.0f), Keyframe(0.5f, 2.0f), Keyframe(1.0f, 2.0f)}},
    };
    for (const Case& c : cases)
    {
        AnimationCurve curve;
        for (const Keyframe& key : c.keys)
            curve.AddKey(key);
        ASSERT_TRUE(PolynomialCurve::IsValidCurve(curve)) << c.name;
        PolynomialCurve form;
        form.BuildCurve(curve, 1.0f);
        constexpr int kSteps = 20000;
        double integral = 0.0;
        double second = 0.0;
        float lower = 0.0f;
        float upper = 0.0f;
        float lowerTwice = 0.0f;
        float upperTwice = 0.0f;
        form.FindMinMaxIntegrated(lower, upper);
        form.FindMinMaxDoubleIntegrated(lowerTwice, upperTwice);
        for (int step = 0; step < kSteps; ++step)
        {
            const double t0 = static_cast<double>(step) / kSteps;
            const double middle = t0 + 0.5 / kSteps;
            const double value = curve.Evaluate(static_cast<float>(middle));
            // The second integral uses the first one as it was at the start of the step, plus half
            // of what this step adds, so it must be updated before integral is.
            second += (integral + 0.5 * value / kSteps) / kSteps;
            integral += value / kSteps;
            // The end of the step, because the sums above now cover everything up to there.
            const float t = static_cast<float>(t0 + 1.0 / kSteps);
            // Checks run once every 500 steps, at 0.025, 0.05 and so on up to 1, which is 40 times
            // per curve.
            if (step % 500 != 499)
                continue;
            // The samples away from a step, where key evaluation and the form may pick either side.
            if (std::fabs(curve.Evaluate(t) - curve.Evaluate(t - 0.001f)) < 0.1f)
            {
                EXPECT_NEAR(form.Evaluate(t), curve.Evaluate(t), 2e-3f) << c.name << " at " << t;
            }
            EXPECT_NEAR(form.EvaluateIntegral(t), integral, 2e-3) << c.name << " at " << t;
            EXPECT_NEAR(form.EvaluateDoubleIntegral(t), second, 2e-3) << c.name << " at " << t;
            // The slack is the numeric error of the sums, not of the ranges: a bound may equal the
            // true extreme while the sum lands slightly past it.
            EXPECT_LE(lower, integral + 2e-3) << c.name;
            EXPECT_GE(upper, integral - 2e-3) << c.name;
            EXPECT_LE(lowerTwice, second + 2e-3) << c.name;
            EXPECT_GE(upperTwice, second - 2e-3) << c.name;
        }
    }
}

// Non-finite key values never reach a range: the bounds and capacity that read it stay finite.
TEST(MinMaxCurve, TheRangeOfACurveWithNonFiniteKeysStaysFiniteAndOnlyLimitsFit)
{
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxCurveCurve;
    curve.scalar = 2.0f;
    curve.maxCurve = AnimationCurve();
    curve.maxCurve.AddKey(Keyframe(0.0f, 1.0f));
    // The key stands in the middle, so both segments of the curve touch the value that is not a
    // number.
    curve.maxCurve.AddKey(Keyframe(0.5f, std::numeric_limits<float>::quiet_NaN()));
    curve.maxCurve.AddKey(Keyframe(1.0f, 3.0f));
    float lower = 0.0f;
    float upper = 0.0f;
    curve.FindMinMax(lower, upper);
    EXPECT_TRUE(std::isfinite(lower) && std::isfinite(upper)) << lower << " " << upper;

    // Eight segments and a constant at each end make ten pieces, so neither form can hold the
    // curve. The range is still expected from FindMinMax: the values 1 to 9 times the scalar 2
    // give 2 to 18.
    AnimationCurve nine;
    for (int k = 1; k <= 9; ++k)
        nine.AddKey(Keyframe(0.1f * static_cast<float>(k), static_cast<float>(k)));
    EXPECT_FALSE(PolynomialCurve::IsValidCurve(nine));
    curve.maxCurve = nine;
    EXPECT_FALSE(curve.CanBuildDualPolynomialCurve());
    curve.FindMinMax(lower, upper);
    EXPECT_FLOAT_EQ(lower, 2.0f);
    EXPECT_FLOAT_EQ(upper, 18.0f);
}

// The curve's integral ranges cover both blended curves, from the prepared forms or, when those cannot be built, from
// the longer forms; the two paths agree with sampling of the key evaluation.
TEST(MinMaxCurve, IntegralRangesCoverBothBlendedCurvesPreparedOrNot)
{
    // The max curve has two segments in both rounds. The min curve has two in the first round and
    // four in the second, and that alone makes PrepareCurves refuse, since both curves must fit.
    for (const bool longer : {false, true})
    {
        MinMaxCurve curve;
        curve.minMaxState = kMinMaxCurveTwoCurves;
        curve.scalar = 3.0f;
        curve.maxCurve = AnimationCurve();
        curve.minCurve = AnimationCurve();
        curve.maxCurve.AddKey(Keyframe(0.0f, 1.0f, 0.0f, -4.0f));
        curve.maxCurve.AddKey(Keyframe(0.5f, -1.0f));
        curve.maxCurve.AddKey(Keyframe(1.0f, 1.0f));
        curve.minCurve.AddKey(Keyframe(0.0f, -2.0f));
        if (longer)
            curve.minCurve.AddKey(Keyframe(0.3f, 0.5f));
        curve.minCurve.AddKey(Keyframe(0.6f, 0.25f));
        if (longer)
            curve.minCurve.AddKey(Keyframe(0.8f, -0.75f));
        curve.minCurve.AddKey(Keyframe(1.0f, 0.5f));
        ASSERT_EQ(curve.PrepareCurves(), !longer);
        // Index 0 is the max curve and index 1 the min curve, in the order of the curves array
        // below.
        double first[2] = {0.0, 0.0};
        double second[2] = {0.0, 0.0};
        double expected[2][2] = {{0.0, 0.0}, {0.0, 0.0}}; // [twice][lower, upper]
        constexpr int kSteps = 20000;
        for (int step = 0; step < kSteps; ++step)
        {
            const float middle = (static_cast<float>(step) + 0.5f) / kSteps;
            const AnimationCurve* curves[2] = {&curve.maxCurve, &curve.minCurve};
            for (int c = 0; c < 2; ++c)
            {
                // The keys do not contain the scalar, so it is multiplied in here to match the
                // ranges of MinMaxCurve.
                const double value = curves[c]->Evaluate(middle) * curve.scalar;
                second[c] += (first[c] + 0.5 * value / kSteps) / kSteps;
                first[c] += value / kSteps;
                // Both curves widen the same bounds. A blend with a random value from 0 to 1 lies
                // between the two curves, and so do its integrals, so the range over both covers
                // each blend.
                expected[0][0] = std::min(expected[0][0], first[c]);
                expected[0][1] = std::max(expected[0][1], first[c]);
                expected[1][0] = std::min(expected[1][0], second[c]);
                expected[1][1] = std::max(expected[1][1], second[c]);
            }
        }
        float lower = 0.0f;
        float upper = 0.0f;
        curve.FindMinMaxIntegrated(lower, upper);
        EXPECT_NEAR(lower, expected[0][0], 1e-3) << longer;
        EXPECT_NEAR(upper, expected[0][1], 1e-3) << longer;
        curve.FindMinMaxDoubleIntegrated(lower, upper);
        EXPECT_NEAR(lower, expected[1][0], 1e-3) << longer;
        EXPECT_NEAR(upper, expected[1][1], 1e-3) << longer;
    }
}

// The 32 easing curves against the formulas worked in double precision, their ends, clamping and the
// values the curves are known by; and the members that select no curve.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Game/Tween/EaseCurves.h"

namespace easecurvestests
{
using Game::EaseCurveOf;
using Game::EaseKind;

// The formulas of the curves in double precision, written out on their own: what the single-precision
// curves must follow within rounding.
double ReferenceBounceOut(double s, double e, double v)
{
    const double r = e - s;
    if (v < 1 / 2.75)
        return r * 7.5625 * v * v + s;
    if (v < 2 / 2.75)
    {
        const double u = v - 1.5 / 2.75;
        return r * (7.5625 * u * u + 0.75) + s;
    }
    // The bounds here are all in double, while the curve under test compares its first two in
    // float. A v that falls on different sides of a bound still agrees within rounding, because
    // the arcs meet there.
    if (v < 2.5 / 2.75)
    {
        const double u = v - 2.25 / 2.75;
        return r * (7.5625 * u * u + 0.9375) + s;
    }
    const double u = v - 2.625 / 2.75;
    return r * (7.5625 * u * u + 0.984375) + s;
}

// One function serves three curves: variant 0 is the in-curve, 1 the out-curve, and other numbers
// fall through to the in-out curve.
double ReferenceElastic(double s, double e, double v, int variant)
{
    const double r = e - s;
    const double p = 0.3;
    const double q = p / 4;
    const double twoPi = 2 * M_PI;
    // Shared by all three variants, so the exact start is settled before the variant is looked at.
    if (v == 0)
        return s;
    if (variant == 0)
        return v == 1 ? e : s - r * std::pow(2, 10 * (v - 1)) * std::sin((v - 1 - q) * twoPi / p);
    if (variant == 1)
        return v == 1 ? e : r * std::pow(2, -10 * v) * std::sin((v - q) * twoPi / p) + e;
    const double u = 2 * v;
    if (u == 2)
        return e;
    const double t = u - 1;
    if (u < 1)
        return s - 0.5 * r * std::pow(2, 10 * t) * std::sin((t - q) * twoPi / p);
    return 0.5 * r * std::pow(2, -10 * t) * std::sin((t - q) * twoPi / p) + e;
}

using Reference = std::function<double(double s, double e, double v)>;

// In-out curves: the in-curve on the first half, scaled into [s, s + r/2], the out-curve on the second.
Reference InOut(std::function<double(double)> in)
{
    // The shape is captured by value because the returned function outlives this call; a captured
    // reference would dangle.
    return [in](double s, double e, double v)
    {
        const double r = e - s;
        // The second half reads the in-shape backwards from the end. For a square at v = 0.75,
        // in(0.5) = 0.25, so the result is s + r/2 + r/2 * 0.75 = s + 0.875 r, the same as the
        // curve's own algebra gives.
        return v < 0.5 ? s + r / 2 * in(2 * v) : s + r / 2 + r / 2 * (1 - in(2 - 2 * v));
    };
}
Reference In(std::function<double(double)> in)
{
    return [in](double s, double e, double v) { return s + (e - s) * in(v); };
}
Reference Out(std::function<double(double)> in)
{
    // An out-curve is the in-curve turned round in both time and value. For a square at v = 0.5
    // this is 1 - 0.25 = 0.75 of the range.
    return [in](double s, double e, double v) { return s + (e - s) * (1 - in(1 - v)); };
}

// One row of the expected table: the member, a name for failure messages, and the double-precision
// formula its curve must follow.
struct EaseCurveCase
{
    EaseKind kind;
    std::string name;
    Reference reference;
};

// The rows must stand in the order of EaseKind's numbers, because the first test compares a row's
// position with its member's number.
std::vector<EaseCurveCase> EaseCurveCases()
{
    // A function that makes functions: power(3) returns a cube with its exponent copied in. The
    // shapes below all take progress alone; In, Out and InOut add the start and range.
    const auto power = [](int n) { return [n](double v) { return std::pow(v, n); }; };
    const auto sine = [](double v) { return 1 - std::cos(v * M_PI / 2); };
    const auto expo = [](double v) { return std::pow(2, 10 * (v - 1)); };
    const auto circ = [](double v) { return 1 - std::sqrt(1 - v * v); };
    // The overshoot is a parameter because the in-out curve uses a larger one, 1.70158 * 1.525,
    // than the in and out curves.
    const auto back = [](double k) { return [k](double v) { return v * v * ((k + 1) * v - k); }; };
    const auto clamp = [](double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); };
    return {
        {EaseKind::Linear, "Linear", [clamp](double s, double e, double v) { return s + (e - s) * clamp(v); }},
        {EaseKind::Spring, "Spring",
         [clamp](double s, double e, double v)
         {
             const double c = clamp(v);
             const double k =
                 (std::sin(c * M_PI * (0.2 + 2.5 * c * c * c)) * std::pow(1 - c, 2.2) + c) * (1 + 1.2 * (1 - c));
             return s + (e - s) * k;
         }},
        {EaseKind::QuadIn, "QuadIn", In(power(2))},
        {EaseKind::QuadOut, "QuadOut", Out(power(2))},
        {EaseKind::QuadInOut, "QuadInOut", InOut(power(2))},
        {EaseKind::CubicIn, "CubicIn", In(power(3))},
        {EaseKind::CubicOut, "CubicOut", Out(power(3))},
        {EaseKind::CubicInOut, "CubicInOut", InOut(power(3))},
        {EaseKind::QuartIn, "QuartIn", In(power(4))},
        {EaseKind::QuartOut, "QuartOut", Out(power(4))},
        {EaseKind::QuartInOut, "QuartInOut", InOut(power(4))},
        {EaseKind::QuintIn, "QuintIn", In(power(5))},
        {EaseKind::QuintOut, "QuintOut", Out(power(5))},
        {EaseKind::QuintInOut, "QuintInOut", InOut(power(5))},
        {EaseKind::SineIn, "SineIn", In(sine)},
        {EaseKind::SineOut, "SineOut", Out(sine)},
        {EaseKind::SineInOut, "SineInOut", InOut(sine)},
        {EaseKind::ExpoIn, "ExpoIn", In(expo)},
        {EaseKind::ExpoOut, "ExpoOut", Out(expo)},
        {EaseKind::ExpoInOut, "ExpoInOut", InOut(expo)},
        {EaseKind::CircIn, "CircIn", In(circ)},
        {EaseKind::CircOut, "CircOut", Out(circ)},
        {EaseKind::CircInOut, "CircInOut", InOut(circ)},
        {EaseKind::BounceIn, "BounceIn",
         [](double s, double e, double v) { return e - ReferenceBounceOut(0, e - s, 1 - v); }},
        {EaseKind::BounceOut, "BounceOut", &ReferenceBounceOut},
        {EaseKind::BounceInOut, "BounceInOut",
         [](double s, double e, double v)
         {
             // Both halves run the reference from 0 to r at double speed, then halve it. The
             // second adds r/2, so at v = 0.5 it starts from the middle.
             const double r = e - s;
             return v < 0.5 ? (r - ReferenceBounceOut(0, r, 1 - 2 * v)) * 0.5 + s
                            : ReferenceBounceOut(0, r, 2 * v - 1) * 0.5 + r * 0.5 + s;
         }},
        {EaseKind::BackIn, "BackIn", In(back(1.70158))},
        {EaseKind::BackOut, "BackOut", Out(back(1.70158))},
        {EaseKind::BackInOut, "BackInOut", InOut(back(1.70158 * 1.525))},
        {EaseKind::ElasticIn, "ElasticIn", [](double s, double e, double v) { return ReferenceElastic(s, e, v, 0); }},
        {EaseKind::ElasticOut, "ElasticOut", [](double s, double e, double v) { return ReferenceElastic(s, e, v, 1); }},
        {EaseKind::ElasticInOut, "ElasticInOut",
         [](double s, double e, double v) { return ReferenceElastic(s, e, v, 2); }},
    };
}

// A start other than 0 and a range other than 1 expose mix-ups that 0 to 1 would hide: a formula
// that forgot to add s would be off by 2, and one that forgot the range by a factor of 4.
constexpr float kCurveStart = 2.0f;
constexpr float kCurveEnd = 6.0f;
constexpr float kCurveRange = kCurveEnd - kCurveStart;

TEST(EaseCurvesTest, EveryMemberBelowJoltHasItsOwnCurveThatFollowsItsFormula)
{
    const std::vector<EaseCurveCase> cases = EaseCurveCases();
    // A fatal check, since a length mismatch means the rows and the curves no longer pair up and
    // the comparisons below would mean little.
    ASSERT_EQ(static_cast<size_t>(Game::kEaseCurveCount), cases.size());
    std::vector<Game::EaseFunction> seen;
    for (size_t member = 0; member < cases.size(); ++member)
    {
        const EaseCurveCase& curve = cases[member];
        EXPECT_EQ(static_cast<int32_t>(member), static_cast<int32_t>(curve.kind)) << curve.name;
        const Game::EaseFunction function = EaseCurveOf(curve.kind);
        ASSERT_NE(nullptr, function) << curve.name;
        // A function listed twice in the curve table would show up here by name, even if its
        // values happened to pass for both members.
        EXPECT_EQ(seen.end(), std::find(seen.begin(), seen.end(), function)) << curve.name << " is another's curve";
        seen.push_back(function);
        // Inside the range and a quarter beyond either end (the curves but the clamped two extrapolate).
        for (int step = -16; step <= 80; ++step)
        {
            // Sixty-fourths are exact in binary, so the float curve and the double reference
            // receive the same v, and the difference measured comes from the curve. The steps run
            // from -0.25 to 1.25.
            const float v = static_cast<float>(step) / 64.0f;
            const double expected = curve.reference(kCurveStart, kCurveEnd, v);
            // The tolerance grows with the expected value but not below that for 1: an expected 6
            // allows 2.4e-4, an expected 0.5 allows 4e-5. NaN is split off first because it
            // compares as near to nothing, itself included.
            const float eased = function(kCurveStart, kCurveEnd, v);
            if (std::isnan(expected)) // the circular curves outside [0, 1]
                EXPECT_TRUE(std::isnan(eased)) << curve.name << " at " << v;
            else
                EXPECT_NEAR(expected, eased, 4e-5 * std::max(1.0, std::fabs(expected))) << curve.name << " at " << v;
        }
    }
}

TEST(EaseCurvesTest, CurvesStartAtTheStartAndEndAtTheEndButTheExponentialOnesMissByAFraction)
{
    for (const EaseCurveCase& curve : EaseCurveCases())
    {
        const Game::EaseFunction function = EaseCurveOf(curve.kind);
        float atStart = kCurveStart;
        float atEnd = kCurveEnd;
        // 2^-10 is 1/1024, so with a range of 4 the curve starts at 2.00390625 instead of 2.
        if (curve.kind == EaseKind::ExpoIn)
            atStart = kCurveStart + kCurveRange / 1024.0f;
        if (curve.kind == EaseKind::ExpoOut)
            atEnd = kCurveEnd - kCurveRange / 1024.0f;
        // The half-height exponentials miss at both ends, by 4/2048 = 0.001953125.
        if (curve.kind == EaseKind::ExpoInOut)
        {
            atStart = kCurveStart + kCurveRange / 2048.0f;
            atEnd = kCurveEnd - kCurveRange / 2048.0f;
        }
        // Floats near 6 are about 4.8e-7 apart, so this leaves room for a few rounding steps, yet
        // is far below the misses worked out above.
        EXPECT_NEAR(atStart, function(kCurveStart, kCurveEnd, 0.0f), 2e-6f) << curve.name;
        EXPECT_NEAR(atEnd, function(kCurveStart, kCurveEnd, 1.0f), 2e-6f) << curve.name;
    }
}

TEST(EaseCurvesTest, TheCurvesKnownValuesHold)
{
    const auto curve = [](EaseKind kind) { return EaseCurveOf(kind); };
    // Only Linear and Spring clamp; QuadIn goes on to s + 2.25 r.
    EXPECT_EQ(kCurveEnd, curve(EaseKind::Linear)(kCurveStart, kCurveEnd, 1.5f));
    EXPECT_FLOAT_EQ(kCurveEnd, curve(EaseKind::Spring)(kCurveStart, kCurveEnd, 1.5f));
    EXPECT_EQ(kCurveStart, curve(EaseKind::Linear)(kCurveStart, kCurveEnd, -0.5f));
    // Progress 1.5 squared is 2.25, so the value is 2 + 9 = 11, well past the end of 6.
    EXPECT_FLOAT_EQ(kCurveStart + 2.25f * kCurveRange, curve(EaseKind::QuadIn)(kCurveStart, kCurveEnd, 1.5f));
    // BounceOut lands on exactly 1 and is continuous where its first arc hands over to the second.
    EXPECT_EQ(1.0f, curve(EaseKind::BounceOut)(0.0f, 1.0f, 1.0f));
    // Written as the curve writes its own bound, so this exact float fails the less-than test and
    // takes the second arc, while the next float below it takes the first.
    const float handOver = 1.0f / 2.75f;
    EXPECT_NEAR(curve(EaseKind::BounceOut)(0.0f, 1.0f, std::nextafter(handOver, 0.0f)),
                curve(EaseKind::BounceOut)(0.0f, 1.0f, handOver), 1e-6f);
    // BackIn dips below the start before rising; BackOut overshoots the end.
    EXPECT_NEAR(-0.0876975f, curve(EaseKind::BackIn)(0.0f, 1.0f, 0.5f), 1e-7f);
    // The out-curve mirrors the dip: at 0.5 it stands at about 1.0877, as far above the end as
    // BackIn is below the start.
    EXPECT_GT(curve(EaseKind::BackOut)(0.0f, 1.0f, 0.5f), 1.0f);
    // The elastic ends are the equality tests' values, exactly.
    EXPECT_EQ(kCurveStart + kCurveRange, curve(EaseKind::ElasticIn)(kCurveStart, kCurveEnd, 1.0f));
    EXPECT_EQ(kCurveStart + kCurveRange, curve(EaseKind::ElasticOut)(kCurveStart, kCurveEnd, 1.0f));
    EXPECT_EQ(kCurveStart, curve(EaseKind::ElasticInOut)(kCurveStart, kCurveEnd, 0.0f));
    // At the middle the wave is -1, so the second branch gives -2 + 4 + 2 = 4, halfway from 2 to
    // 6.
    EXPECT_FLOAT_EQ(kCurveStart + 0.5f * kCurveRange, curve(EaseKind::ElasticInOut)(kCurveStart, kCurveEnd, 0.5f));
}

TEST(EaseCurvesTest, JoltAndValuesOutsideTheCurvesSelectNone)
{
    // The -1 covers the lower bound, without which the lookup would read in front of the table; 33
    // and 1000 cover the upper one.
    for (int32_t value : {static_cast<int32_t>(EaseKind::Jolt), -1, 33, 1000})
        EXPECT_EQ(nullptr, EaseCurveOf(static_cast<EaseKind>(value))) << value;
}
} // namespace easecurvestests

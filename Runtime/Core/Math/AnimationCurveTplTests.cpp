/*
 * Checks clamped evaluation of vector and quaternion curves against results that can be worked out
 * by hand. Curves with keys are built through Assign and so start with reset caches. Successive
 * evaluations of one curve share its cache unless the test passes its own, so the order of
 * expectations decides whether a cached span or a new search is exercised.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Core/Math/AnimationCurveTpl.h"

namespace
{
constexpr float kCurveTplInf = std::numeric_limits<float>::infinity();

// Goes through Assign, so the listed keys must be in strictly increasing time.
template <typename Curve> Curve MakeCurve(std::initializer_list<typename Curve::Key> keys)
{
    Curve curve;
    curve.Assign(keys.begin(), keys.end());
    return curve;
}

TEST(AnimationCurveVector3f, EmptyAndSingleKey)
{
    AnimationCurveVector3f empty;
    EXPECT_EQ(empty.EvaluateClamp(1.0f), Vector3f::zero);
    EXPECT_EQ(empty.GetRange(), std::make_pair(kCurveTplInf, -kCurveTplInf));

    const Vector3f value(1.0f, 2.0f, 3.0f);
    // The slopes are non-zero on purpose: extending the lone key along them would change the value
    // at -10 and 50.
    auto single = MakeCurve<AnimationCurveVector3f>({KeyframeVector3f(5.0f, value, Vector3f::one, Vector3f::one)});
    for (float time : {-10.0f, 5.0f, 50.0f})
        EXPECT_EQ(single.EvaluateClamp(time), value);
}

TEST(AnimationCurveVector3f, ClampsAndInterpolatesPerComponent)
{
    // x straight line, y stepped, z flat ends (smooth step).
    auto curve = MakeCurve<AnimationCurveVector3f>({
        KeyframeVector3f(0.0f, Vector3f(0.0f, 10.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f),
                         Vector3f(1.0f, kCurveTplInf, 0.0f)),
        KeyframeVector3f(2.0f, Vector3f(2.0f, 20.0f, 4.0f), Vector3f(1.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)),
    });
    EXPECT_EQ(curve.GetRange(), std::make_pair(0.0f, 2.0f));
    // For z, dx = 2 and dy = 4 give a = -1 and b = 3, so u = 0.5 yields 0.25 * (3 - 0.5) = 0.625,
    // which is 4 * 0.15625.
    EXPECT_TRUE(CompareApproximately(curve.EvaluateClamp(0.5f), Vector3f(0.5f, 10.0f, 4.0f * 0.15625f), 1e-5f));
    // Falls inside the span [0, 2) cached by the previous call, so no search takes place.
    EXPECT_TRUE(CompareApproximately(curve.EvaluateClamp(1.0f), Vector3f(1.0f, 10.0f, 2.0f), 1e-5f));
    EXPECT_EQ(curve.EvaluateClamp(-3.0f), Vector3f(0.0f, 10.0f, 0.0f));
    // At the last key's own time the step in y is over and 20 appears.
    EXPECT_EQ(curve.EvaluateClamp(2.0f), Vector3f(2.0f, 20.0f, 4.0f));
    EXPECT_EQ(curve.EvaluateClamp(9.0f), Vector3f(2.0f, 20.0f, 4.0f));
}

TEST(AnimationCurveVector3f, AssignInvalidatesTheCaches)
{
    auto curve =
        MakeCurve<AnimationCurveVector3f>({KeyframeVector3f(0.0f, Vector3f::zero, Vector3f::zero, Vector3f::zero),
                                           KeyframeVector3f(1.0f, Vector3f::zero, Vector3f::zero, Vector3f::zero)});
    // Fills the cache for [0, 1). The replacement keys have the same times, so without
    // invalidation the later call at 0.5 would hit this span and still return zero.
    EXPECT_EQ(curve.EvaluateClamp(0.5f), Vector3f::zero);
    const KeyframeVector3f replaced[] = {KeyframeVector3f(0.0f, Vector3f::one, Vector3f::zero, Vector3f::zero),
                                         KeyframeVector3f(1.0f, Vector3f::one, Vector3f::zero, Vector3f::zero)};
    curve.Assign(replaced, replaced + 2);
    EXPECT_EQ(curve.EvaluateClamp(0.5f), Vector3f::one);
}

TEST(AnimationCurveQuaternionf, StepsAllComponentsTogether)
{
    const Quaternionf zeroSlope(0.0f, 0.0f, 0.0f, 0.0f);
    const Quaternionf from(0.0f, 0.0f, 0.0f, 1.0f);
    const Quaternionf to(0.0f, 1.0f, 0.0f, 0.0f);
    // Only w's slope is infinite, yet the whole rotation holds.
    auto stepped = MakeCurve<AnimationCurveQuaternionf>({
        KeyframeQuaternionf(0.0f, from, zeroSlope, Quaternionf(0.0f, 0.0f, 0.0f, kCurveTplInf)),
        KeyframeQuaternionf(1.0f, to, zeroSlope, zeroSlope),
    });
    // Stepping w alone would give y = 0.5 with w still 1 here, a mix of both rotations.
    EXPECT_EQ(stepped.EvaluateClamp(0.5f), from);
    EXPECT_EQ(stepped.EvaluateClamp(1.0f), to);

    auto smooth = MakeCurve<AnimationCurveQuaternionf>({
        KeyframeQuaternionf(0.0f, from, zeroSlope, zeroSlope),
        KeyframeQuaternionf(1.0f, to, zeroSlope, zeroSlope),
    });
    // Component-wise smooth step, not normalised.
    const Quaternionf half = smooth.EvaluateClamp(0.5f);
    // The length of this result is about 0.707, so a caller that needs a unit rotation has to
    // normalise it.
    EXPECT_TRUE(CompareApproximately(half, Quaternionf(0.0f, 0.5f, 0.0f, 0.5f), 1e-5f));
    EXPECT_EQ(smooth.EvaluateClamp(-1.0f), from);
    EXPECT_EQ(smooth.EvaluateClamp(3.0f), to);

    AnimationCurveQuaternionf empty;
    EXPECT_EQ(empty.EvaluateClamp(0.0f), zeroSlope);
}

TEST(AnimationCurveQuaternionf, CallerCacheIsFilledAndReused)
{
    const Quaternionf zeroSlope(0.0f, 0.0f, 0.0f, 0.0f);
    auto curve = MakeCurve<AnimationCurveQuaternionf>({
        KeyframeQuaternionf(0.0f, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), zeroSlope, zeroSlope),
        KeyframeQuaternionf(1.0f, Quaternionf(1.0f, 0.0f, 0.0f, 0.0f), zeroSlope, zeroSlope),
        KeyframeQuaternionf(2.0f, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), zeroSlope, zeroSlope),
    });
    AnimationCurveQuaternionf::Cache cache;
    curve.EvaluateClamp(1.5f, &cache);
    // The new cache's index 0 is the hint; probing forward from it, the key at 2 is the first one
    // later than 1.5, so the segment starts at key 1.
    EXPECT_EQ(cache.index, 1);
    EXPECT_EQ(cache.time, 1.0f);
    EXPECT_EQ(cache.timeEnd, 2.0f);
    // 0.5 lies outside the cached [1, 2), so the search steps back from index 1 and the cache is
    // refilled with the first segment.
    EXPECT_TRUE(CompareApproximately(curve.EvaluateClamp(0.5f, &cache), Quaternionf(0.5f, 0.0f, 0.0f, 0.5f), 1e-5f));
    EXPECT_EQ(cache.index, 0);
}
} // namespace

/*
 * Tests key editing, wrap modes, steps and caching of the float curve. Expected values come from
 * small curves worked out by hand or from ReferenceInside, a separate double-precision cubic that
 * works on the plain key list. Many tests evaluate with a cold cache, a reused one and the curve's
 * own, because a stale or misplaced cached range gives a plausible but wrong number. The last test
 * shares one const curve among threads that each bring a cache.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "Runtime/Core/Math/AnimationCurve.h"

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using Cache = AnimationCurve::Cache;

// Inserts through AddKey, so the keys may be listed in any order but must have distinct times, or
// the expectation in the loop fails.
AnimationCurve MakeCurve(const std::vector<Keyframe>& keys, int32_t pre = kWrapClamp, int32_t post = kWrapClamp)
{
    AnimationCurve curve;
    for (const Keyframe& key : keys)
        EXPECT_GE(curve.AddKey(key), 0);
    curve.SetPreInfinity(pre);
    curve.SetPostInfinity(post);
    return curve;
}

// Keys (0, 0) and (1, 1) with slopes 1: the straight line value = time inside the range.
AnimationCurve MakeDiagonal(int32_t pre, int32_t post)
{
    return MakeCurve({Keyframe(0.0f, 0.0f, 1.0f, 1.0f), Keyframe(1.0f, 1.0f, 1.0f, 1.0f)}, pre, post);
}

std::vector<float> Times(const AnimationCurve& curve)
{
    std::vector<float> times;
    for (const Keyframe& key : curve.GetKeys())
        times.push_back(key.time);
    return times;
}

// Independent Hermite reference for a time inside the keys' range.
float ReferenceInside(const std::vector<Keyframe>& keys, float time)
{
    // Needs at least two keys. The bound i + 2 stops the search at the last segment, so the final
    // key's own time is computed there with f = 1.
    size_t i = 0;
    while (i + 2 < keys.size() && time >= keys[i + 1].time)
        ++i;
    const Keyframe& l = keys[i];
    const Keyframe& r = keys[i + 1];
    const double dx = r.time - l.time;
    const double f = (time - l.time) / dx;
    // The four Hermite weights. At f = 0 only h00 is 1 and at f = 1 only h01 is, so the segment
    // passes through both of its keys.
    const double h00 = 2 * f * f * f - 3 * f * f + 1;
    const double h10 = f * f * f - 2 * f * f + f;
    const double h01 = -2 * f * f * f + 3 * f * f;
    const double h11 = f * f * f - f * f;
    return static_cast<float>(h00 * l.value + h10 * dx * l.outSlope + h01 * r.value + h11 * dx * r.inSlope);
}

std::vector<Keyframe> RandomKeys(std::mt19937& rng, int count)
{
    // The smallest gap is 0.05, so times strictly increase, AddKey accepts them all, and no
    // segment is short enough to have its length raised.
    std::uniform_real_distribution<float> gap(0.05f, 1.0f);
    std::uniform_real_distribution<float> value(-5.0f, 5.0f);
    std::vector<Keyframe> keys;
    float time = -2.0f;
    for (int i = 0; i < count; ++i)
    {
        keys.emplace_back(time, value(rng), value(rng), value(rng));
        time += gap(rng);
    }
    return keys;
}

TEST(AnimationCurve, NewCurveIsEmptyAndClamped)
{
    AnimationCurve curve;
    EXPECT_EQ(curve.GetKeyCount(), 0);
    EXPECT_EQ(curve.GetKeys().get_label(), kMemDynamicArray);
    EXPECT_EQ(curve.GetPreInfinity(), kWrapClamp);
    EXPECT_EQ(curve.GetPostInfinity(), kWrapClamp);
    EXPECT_EQ(curve.GetRotationOrder(), 4);
    // The range of an empty curve is inverted, with the start above the end.
    EXPECT_EQ(curve.GetRange(), std::make_pair(kInf, -kInf));
    for (float time : {-1.0f, 0.0f, 3.0f})
    {
        EXPECT_EQ(curve.Evaluate(time), 0.0f);
        EXPECT_EQ(curve.EvaluateClamp(time), 0.0f);
    }
}

TEST(AnimationCurve, OneKeyGivesItsValueEverywhere)
{
    // Includes 7, a mode without a name here, since the mode shouldn't matter when there is one
    // key.
    for (int32_t mode : {kWrapPingPong, kWrapRepeat, kWrapClamp, 7})
    {
        AnimationCurve curve = MakeCurve({Keyframe(2.0f, 7.5f, 3.0f, -1.0f)}, mode, mode);
        // Infinity and NaN would spoil any wrapping arithmetic, so they show that the single key
        // is returned before it.
        for (float time : {-100.0f, 1.0f, 2.0f, 2.5f, 1e6f, kInf, kNaN})
        {
            EXPECT_EQ(curve.Evaluate(time), 7.5f) << "mode " << mode << " time " << time;
            EXPECT_EQ(curve.EvaluateClamp(time), 7.5f) << "mode " << mode << " time " << time;
        }
    }
}

// One row of the wrap table: the modes on both sides, a time outside the keys, and the inside time
// it should match.
struct WrapCase
{
    int32_t pre;
    int32_t post;
    float time;
    float sameAs; // the time inside [0, 1] that time maps to
};

TEST(AnimationCurve, WrapModesMapTimesOutsideTheKeys)
{
    // Repeat takes 7.75 to 0.75, and ping-pong takes -1.75 to 0.25. The last two rows use the
    // modes 5 and -3, which have no name here and are expected to repeat.
    const WrapCase cases[] = {
        {kWrapClamp, kWrapClamp, 0.5f, 0.5f},
        {kWrapClamp, kWrapClamp, 3.0f, 1.0f},
        {kWrapClamp, kWrapClamp, -3.0f, 0.0f},
        {kWrapClamp, kWrapRepeat, 1.25f, 0.25f},
        {kWrapClamp, kWrapRepeat, 7.75f, 0.75f},
        {kWrapClamp, kWrapPingPong, 1.25f, 0.75f},
        {kWrapClamp, kWrapPingPong, 2.25f, 0.25f},
        {kWrapRepeat, kWrapClamp, -0.25f, 0.75f},
        {kWrapRepeat, kWrapClamp, -3.5f, 0.5f},
        {kWrapPingPong, kWrapClamp, -0.25f, 0.25f},
        {kWrapPingPong, kWrapClamp, -1.75f, 0.25f},
        {5, kWrapClamp, -0.25f, 0.75f},
        {kWrapClamp, -3, 2.5f, 0.5f},
    };
    for (const WrapCase& c : cases)
    {
        AnimationCurve curve = MakeDiagonal(c.pre, c.post);
        // A fresh clamped curve evaluated inside its keys, where no wrapping takes place.
        const float expected = MakeDiagonal(kWrapClamp, kWrapClamp).Evaluate(c.sameAs);
        EXPECT_NEAR(curve.Evaluate(c.time), expected, 1e-5f)
            << "pre " << c.pre << " post " << c.post << " time " << c.time;
        // An explicit null has to behave like the default argument, to the last bit.
        EXPECT_NEAR(curve.Evaluate(c.time, nullptr), curve.Evaluate(c.time), 0.0f);
    }
    // Checks the yardstick itself: the clamped curve must lie on the line, or the cases above
    // could agree on a wrong value.
    EXPECT_NEAR(MakeDiagonal(kWrapClamp, kWrapClamp).Evaluate(0.5f), 0.5f, 1e-6f);
}

TEST(AnimationCurve, EvaluateClampIgnoresWrapModes)
{
    // At 1 and at 5.5 a repeating curve would give 0 and 0.5, so the results of 1 below show that
    // the mode is ignored.
    AnimationCurve curve = MakeDiagonal(kWrapPingPong, kWrapRepeat);
    EXPECT_EQ(curve.EvaluateClamp(-4.0f), 0.0f);
    EXPECT_EQ(curve.EvaluateClamp(1.0f), 1.0f);
    EXPECT_EQ(curve.EvaluateClamp(5.5f), 1.0f);
    EXPECT_NEAR(curve.EvaluateClamp(0.3f), 0.3f, 1e-6f);
}

TEST(AnimationCurve, ClampedEndsStayCachedFarAway)
{
    AnimationCurve curve = MakeDiagonal(kWrapClamp, kWrapClamp);
    Cache cache;
    EXPECT_EQ(curve.Evaluate(-5.0f, &cache), 0.0f);
    // The cached range starts 1000 before the requested time, -5 - 1000, and ends at the first
    // key.
    EXPECT_EQ(cache.time, -1005.0f);
    EXPECT_EQ(cache.timeEnd, 0.0f);
    // A later time inside the cached range is served without refilling the cache.
    cache.d = 42.0f;
    // The planted value comes back because -500 lies in [-1005, 0). A refill would have returned
    // 0.
    EXPECT_EQ(curve.Evaluate(-500.0f, &cache), 42.0f);

    // Outside the cached range, so the cache is refilled. It now runs from the last key to
    // infinity and also covers the 1e30 below.
    EXPECT_EQ(curve.Evaluate(3.0f, &cache), 1.0f);
    EXPECT_EQ(cache.time, 1.0f);
    EXPECT_EQ(cache.timeEnd, kInf);
    EXPECT_EQ(curve.Evaluate(1e30f, &cache), 1.0f);
}

TEST(AnimationCurve, RepeatCachesTheCurrentRepetition)
{
    AnimationCurve curve = MakeDiagonal(kWrapRepeat, kWrapRepeat);
    Cache cache;
    // Maps to 0.25 in the keys, and the segment 0..1 is stored shifted by 3.
    curve.Evaluate(3.25f, &cache);
    EXPECT_NEAR(cache.time, 3.0f, 1e-6f);
    EXPECT_NEAR(cache.timeEnd, 4.0f, 1e-6f);
    // Still within 3..4, so the filled cache answers.
    EXPECT_NEAR(curve.Evaluate(3.9f, &cache), 0.9f, 1e-5f);
}

// Repeated times can round to just before the first key; they must sample the first segment.
TEST(AnimationCurve, RepeatRoundingBeforeTheFirstKeyStaysInRange)
{
    // With flat slopes at both keys the curve stays between 2 and 3, so a value outside shows that
    // a time before the first key was extrapolated.
    AnimationCurve curve =
        MakeCurve({Keyframe(0.0f, 2.0f, 0.0f, 0.0f), Keyframe(0.1f, 3.0f, 0.0f, 0.0f)}, kWrapRepeat, kWrapRepeat);
    for (float time : {-31.4000015f, -63.0000038f, -55.5000038f})
    {
        // New for each time, so the segment search has to run rather than a cached range
        // answering.
        Cache cache;
        const float value = curve.Evaluate(time, &cache);
        EXPECT_GE(value, 2.0f - 1e-4f) << time;
        EXPECT_LE(value, 3.0f + 1e-4f) << time;
    }
    // Sweeps the uncached path as well, in steps that don't line up with the key times.
    curve.SetPreInfinity(kWrapPingPong);
    for (float time = -40.0f; time < 0.0f; time += 0.0123f)
    {
        const float value = curve.Evaluate(time);
        ASSERT_TRUE(value >= 2.0f - 1e-4f && value <= 3.0f + 1e-4f) << time;
    }
}

TEST(AnimationCurve, PositiveInfiniteSlopeHoldsTheValue)
{
    // Step from the first key, in both the cached path (clamp) and the uncached one (ping-pong).
    for (int32_t post : {kWrapClamp, kWrapPingPong})
    {
        // The step is marked on the left key's outSlope here and on the right key's inSlope in the
        // next curve. Either must hold the left value, 1.
        AnimationCurve byOut =
            MakeCurve({Keyframe(0.0f, 1.0f, 0.0f, kInf), Keyframe(2.0f, 5.0f, 0.0f, 0.0f)}, kWrapClamp, post);
        AnimationCurve byIn =
            MakeCurve({Keyframe(0.0f, 1.0f, 0.0f, 0.0f), Keyframe(2.0f, 5.0f, kInf, 0.0f)}, kWrapClamp, post);
        for (float time : {0.0f, 0.5f, 1.999f})
        {
            EXPECT_EQ(byOut.Evaluate(time), 1.0f) << time;
            EXPECT_EQ(byIn.Evaluate(time), 1.0f) << time;
        }
        // At the second key the step is over and that key's own value applies.
        EXPECT_EQ(byOut.Evaluate(2.0f), 5.0f);
    }
    // Past the end, ping-pong mirrors into the stepped segment without the cache.
    AnimationCurve pingPong =
        MakeCurve({Keyframe(0.0f, 1.0f, 0.0f, kInf), Keyframe(2.0f, 5.0f, 0.0f, 0.0f)}, kWrapClamp, kWrapPingPong);
    // Time 2.5 is 0.5 past the end and mirrors to 1.5, inside the stepped segment.
    EXPECT_EQ(pingPong.Evaluate(2.5f), 1.0f);
}

TEST(AnimationCurve, NegativeInfiniteSlopeIsNotAStep)
{
    // Only positive infinity marks a step, so this segment goes through the cubic and must not
    // return the held value 1.
    AnimationCurve curve = MakeCurve({Keyframe(0.0f, 1.0f, 0.0f, -kInf), Keyframe(2.0f, 5.0f, 0.0f, 0.0f)});
    EXPECT_NE(curve.Evaluate(0.5f), 1.0f);
}

TEST(AnimationCurve, VeryShortSegmentIsComputedAsMinimumLength)
{
    // dx 5e-5 is raised to 1e-4: at u = 2.5e-5 the cubic gives 3f² - 2f³ with f = 0.25.
    AnimationCurve curve = MakeCurve({Keyframe(0.0f, 0.0f), Keyframe(5e-5f, 1.0f)});
    // That is 0.1875 - 0.03125. With the real length f would be 0.5 and the value 0.5, well
    // outside the tolerance.
    EXPECT_NEAR(curve.Evaluate(2.5e-5f), 0.15625f, 1e-3f);
}

TEST(AnimationCurve, NonFiniteEndTimeEvaluatesToZero)
{
    // Only the first time is infinite, yet a time past the finite last key gives 0 too, since both
    // ends are checked.
    AnimationCurve curve = MakeCurve({Keyframe(-kInf, 3.0f), Keyframe(1.0f, 4.0f)});
    EXPECT_EQ(curve.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 0.0f);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrder)
{
    AnimationCurve curve;
    // Inserted out of order on purpose, at the front, at the end and in the middle. The returned
    // index is the position at the moment of insertion.
    EXPECT_EQ(curve.AddKey(Keyframe(2.0f, 0.0f)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(0.0f, 0.0f)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(3.0f, 0.0f)), 2);
    EXPECT_EQ(curve.AddKey(Keyframe(1.0f, 0.0f)), 1);
    // Twenty more keys make the storage grow well beyond the first few.
    for (int i = 0; i < 20; ++i)
        ASSERT_GE(curve.AddKey(Keyframe(10.0f + i, 0.0f)), 0);
    ASSERT_EQ(curve.GetKeyCount(), 24);
    for (int i = 0; i + 1 < curve.GetKeyCount(); ++i)
        EXPECT_LT(curve.GetKey(i).time, curve.GetKey(i + 1).time);
}

TEST(AnimationCurve, AddKeyAtAnExistingTimeIsRefused)
{
    AnimationCurve curve = MakeCurve({Keyframe(0.0f, 1.0f), Keyframe(1.0f, 2.0f)});
    EXPECT_EQ(curve.AddKey(Keyframe(1.0f, 9.0f)), -1);
    ASSERT_EQ(curve.GetKeyCount(), 2);
    // The existing key keeps its value: a refused key doesn't overwrite it.
    EXPECT_EQ(curve.GetKey(1).value, 2.0f);
}

TEST(AnimationCurve, KeyEditsInvalidateTheCaches)
{
    AnimationCurve curve = MakeCurve({Keyframe(0.0f, 0.0f), Keyframe(4.0f, 0.0f)});
    // Fills both caches around time 2 while the curve is flat at 0. If a later edit left them
    // valid, 0 would be returned instead of the new key's value.
    EXPECT_EQ(curve.Evaluate(2.0f), 0.0f);
    EXPECT_EQ(curve.EvaluateClamp(2.0f), 0.0f);

    ASSERT_EQ(curve.AddKey(Keyframe(2.0f, 8.0f)), 1);
    EXPECT_EQ(curve.Evaluate(2.0f), 8.0f);
    EXPECT_EQ(curve.EvaluateClamp(2.0f), 8.0f);

    // The time changes from 2 to 3 but the order doesn't, so the index stays 1.
    ASSERT_EQ(curve.MoveKey(1, Keyframe(3.0f, 6.0f)), 1);
    EXPECT_EQ(curve.Evaluate(3.0f), 6.0f);
    EXPECT_EQ(curve.EvaluateClamp(3.0f), 6.0f);

    // The end is exclusive, so only the key at index 1 goes and the curve is flat again.
    curve.RemoveKeys(1, 2);
    EXPECT_EQ(curve.Evaluate(3.0f), 0.0f);
    EXPECT_EQ(curve.EvaluateClamp(3.0f), 0.0f);

    curve.ScaleTime(2.0f);
    EXPECT_EQ(curve.Evaluate(6.0f), 0.0f);
    // The remaining keys at 0 and 4 are now at 0 and 8, so time 6 above was inside the curve.
    EXPECT_EQ(curve.GetRange(), std::make_pair(0.0f, 8.0f));
}

TEST(AnimationCurve, MoveKeyReordersAndReturnsTheNewIndex)
{
    AnimationCurve curve = MakeCurve({Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f), Keyframe(2.0f, 2.0f)});
    // With the key taken out, 1 and 2 remain, and time 5 goes in after them at index 2.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(5.0f, 10.0f)), 2);
    EXPECT_EQ(Times(curve), (std::vector<float>{1.0f, 2.0f, 5.0f}));
    EXPECT_EQ(curve.GetKey(2).value, 10.0f);
}

TEST(AnimationCurve, MoveKeyOntoAnotherKeyKeepsItsOldTime)
{
    AnimationCurve curve = MakeCurve({Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f), Keyframe(2.0f, 2.0f)});
    // Time 0 is taken, so the key stays at time 1 but still receives the new value.
    EXPECT_EQ(curve.MoveKey(1, Keyframe(0.0f, 7.0f)), 1);
    EXPECT_EQ(Times(curve), (std::vector<float>{0.0f, 1.0f, 2.0f}));
    EXPECT_EQ(curve.GetKey(1).value, 7.0f);
    // Not equal to 2 but only 5e-6 away, within the tolerance of 1e-5, so the old time is kept
    // again.
    EXPECT_EQ(curve.MoveKey(1, Keyframe(2.000005f, 3.0f)), 1);
    EXPECT_EQ(Times(curve), (std::vector<float>{0.0f, 1.0f, 2.0f}));
}

TEST(AnimationCurve, RemoveKeysErasesARange)
{
    AnimationCurve curve;
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(curve.AddKey(Keyframe(float(i), float(i))), i);
    // Removes the keys 1, 2 and 3. The key at index 4 stays.
    curve.RemoveKeys(1, 4);
    EXPECT_EQ(Times(curve), (std::vector<float>{0.0f, 4.0f, 5.0f}));
    // An empty range is allowed and changes nothing.
    curve.RemoveKeys(0, 0);
    EXPECT_EQ(curve.GetKeyCount(), 3);
    curve.RemoveKeys(0, 3);
    EXPECT_EQ(curve.GetKeyCount(), 0);
    // An empty curve holds no key storage at all (the sanitizers' build sees a null copy otherwise).
    AnimationCurve empty;
    empty.RemoveKeys(0, 0);
    EXPECT_EQ(empty.GetKeyCount(), 0);
}

TEST(AnimationCurve, RemoveNonFiniteKeysKeepsTheOthersInOrder)
{
    // One NaN value, one infinite value and one infinite time, spread between good keys so that
    // the remaining ones have to close up.
    AnimationCurve curve = MakeCurve({Keyframe(0.0f, 1.0f), Keyframe(1.0f, kNaN), Keyframe(2.0f, 3.0f),
                                      Keyframe(3.0f, -kInf), Keyframe(4.0f, 5.0f), Keyframe(kInf, 6.0f)});
    curve.RemoveNonFiniteKeys();
    EXPECT_EQ(Times(curve), (std::vector<float>{0.0f, 2.0f, 4.0f}));
    EXPECT_EQ(curve.GetKey(1).value, 3.0f);
}

TEST(AnimationCurve, SetLinearSlopesMakesStraightSegments)
{
    // The slopes of 9 fit neither segment, so any slope that is left alone can be recognised.
    AnimationCurve curve = MakeCurve(
        {Keyframe(0.0f, 0.0f, 9.0f, 9.0f), Keyframe(2.0f, 4.0f, 9.0f, 9.0f), Keyframe(3.0f, 1.0f, 9.0f, 9.0f)});
    curve.SetLinearSlopes();
    // Required before Evaluate, because SetLinearSlopes leaves the caches as they are.
    curve.InvalidateCache();
    // The first inSlope and the last outSlope belong to no segment and keep their 9.
    EXPECT_EQ(curve.GetKey(0).inSlope, 9.0f);
    EXPECT_EQ(curve.GetKey(0).outSlope, 2.0f);
    EXPECT_EQ(curve.GetKey(1).inSlope, 2.0f);
    // The second segment falls from 4 to 1 over one unit of time, hence -3.
    EXPECT_EQ(curve.GetKey(1).outSlope, -3.0f);
    EXPECT_EQ(curve.GetKey(2).inSlope, -3.0f);
    EXPECT_EQ(curve.GetKey(2).outSlope, 9.0f);
    EXPECT_NEAR(curve.Evaluate(0.5f), 1.0f, 1e-5f);
    // Half a unit into the falling segment: 4 - 3 * 0.5 = 2.5.
    EXPECT_NEAR(curve.Evaluate(2.5f), 2.5f, 1e-5f);
}

TEST(AnimationCurve, ScaleTimeKeepsTheShape)
{
    std::mt19937 rng(7);
    const std::vector<Keyframe> keys = RandomKeys(rng, 6);
    AnimationCurve original = MakeCurve(keys);
    AnimationCurve scaled = MakeCurve(keys);
    scaled.ScaleTime(2.5f);
    // Scaled times are compared with the original at the unscaled time. If the slopes weren't
    // divided by the factor, the keys would still match but the values between them wouldn't.
    for (float time = keys.front().time; time < keys.back().time; time += 0.01f)
        ASSERT_NEAR(scaled.Evaluate(time * 2.5f), original.Evaluate(time), 1e-3f) << time;
}

// Whatever the cache's state (cold, warm from a neighbour, far away), the value is the Hermite
// segment's value, and every wrap mode agrees with the clamped evaluation inside the keys.
TEST(AnimationCurve, CachedEvaluationMatchesReference)
{
    std::mt19937 rng(1234);
    const std::vector<Keyframe> keys = RandomKeys(rng, 12);
    const float begin = keys.front().time;
    const float end = keys.back().time;
    std::uniform_real_distribution<float> inside(begin, end);

    std::vector<float> times;
    for (float time = begin; time < end; time += 0.003f)
        times.push_back(time);
    // The backward sweep approaches each segment from its right, so a cache warmed by the later
    // neighbour is tried as well.
    for (float time = end - 0.001f; time > begin; time -= 0.007f)
        times.push_back(time);
    // Random jumps leave the cache far away from the next time.
    for (int i = 0; i < 2000; ++i)
        times.push_back(inside(rng));
    // Exact key times fall on the boundary between two cached ranges.
    for (const Keyframe& key : keys)
        times.push_back(key.time);

    for (int32_t mode : {kWrapPingPong, kWrapRepeat, kWrapClamp})
    {
        AnimationCurve curve = MakeCurve(keys, mode, mode);
        // Lives across all times of one mode, unlike the cold cache made for each time below.
        Cache shared;
        for (float time : times)
        {
            // The last key's time is left out because the modes differ there: repeat goes back to
            // the first key.
            if (time >= end)
                continue;
            const float expected = ReferenceInside(keys, time);
            // Absolute near zero and relative for large values.
            const float tolerance = 1e-4f * (1.0f + std::fabs(expected));
            Cache cold;
            ASSERT_NEAR(curve.Evaluate(time, &cold), expected, tolerance) << time;
            ASSERT_NEAR(curve.Evaluate(time, &shared), expected, tolerance) << time;
            ASSERT_NEAR(curve.Evaluate(time), expected, tolerance) << time;
            ASSERT_NEAR(curve.EvaluateClamp(time), expected, tolerance) << time;
        }
    }
}

// Repeat keeps a cache per repetition, ping-pong evaluates without one: both must land on the same
// values as the mapped time inside the keys.
TEST(AnimationCurve, WrappedEvaluationMatchesReference)
{
    std::mt19937 rng(99);
    const std::vector<Keyframe> keys = RandomKeys(rng, 8);
    const float begin = keys.front().time;
    const float end = keys.back().time;
    const float range = end - begin;
    AnimationCurve repeat = MakeCurve(keys, kWrapRepeat, kWrapRepeat);
    AnimationCurve pingPong = MakeCurve(keys, kWrapPingPong, kWrapPingPong);
    std::uniform_real_distribution<float> outside(-3.0f * range, 3.0f * range);
    for (int i = 0; i < 3000; ++i)
    {
        float time = outside(rng);
        // Moves the time out of the keys: negative draws end up before the first key, the others
        // at or after the last.
        time += time < 0.0f ? begin : end;
        // The expected mapping is done in double, so the float wrapping under test is compared
        // with something more precise.
        const double local = double(time) - begin;
        const double repeated = local - range * std::floor(local / range);
        // Going back and forth is symmetric around the first key, so the sign can be dropped. With
        // range 1, 1.25 becomes 0.75 and -0.25 becomes 0.25.
        const double mirrored = std::fmod(std::fabs(local), 2.0 * range);
        const double bounced = mirrored > range ? 2.0 * range - mirrored : mirrored;
        const float expectRepeat = ReferenceInside(keys, float(begin + repeated));
        const float expectPingPong = ReferenceInside(keys, float(begin + bounced));
        ASSERT_NEAR(repeat.Evaluate(time), expectRepeat, 2e-3f * (1.0f + std::fabs(expectRepeat))) << time;
        ASSERT_NEAR(pingPong.Evaluate(time), expectPingPong, 2e-3f * (1.0f + std::fabs(expectPingPong))) << time;
    }
}

TEST(AnimationCurve, StaleCacheIndexIsNotUsedAsHint)
{
    AnimationCurve curve = MakeDiagonal(kWrapClamp, kWrapClamp);
    // None of these is an index of the two keys, so using one as a starting point would read
    // outside the array.
    for (int32_t index : {-1, 2, 50, -7})
    {
        Cache cache;
        cache.index = index;
        EXPECT_NEAR(curve.Evaluate(0.25f, &cache), 0.25f, 1e-6f) << index;
        // Drops the range cached by the first evaluation, which also covers 0.75 and would answer
        // without a search. The bad index is set again afterwards.
        cache.Invalidate();
        cache.index = index;
        EXPECT_NEAR(curve.EvaluateClamp(0.75f, &cache), 0.75f, 1e-6f) << index;
    }
}

// Threads sharing one curve evaluate through caches of their own.
TEST(AnimationCurve, ConcurrentEvaluationWithOwnCaches)
{
    std::mt19937 rng(5);
    const std::vector<Keyframe> keys = RandomKeys(rng, 16);
    // Shared by all threads and const. Each evaluation passes its own cache, so the curve's
    // internal one isn't used for the result.
    const AnimationCurve curve = MakeCurve(keys, kWrapRepeat, kWrapRepeat);
    std::vector<float> times;
    std::uniform_real_distribution<float> anywhere(-20.0f, 20.0f);
    for (int i = 0; i < 4000; ++i)
        times.push_back(anywhere(rng));
    std::vector<float> expected;
    for (float time : times)
    {
        // A cold cache for each time gives the expected values on one thread, independent of the
        // order of evaluation.
        Cache cache;
        expected.push_back(curve.Evaluate(time, &cache));
    }

    // One thread runs first: a failure there points to cache reuse, while a failure only with four
    // points to sharing.
    for (int threadCount : {1, 4})
    {
        // Each thread writes only its own element, so no lock is needed, and the counts are read
        // after the join.
        std::vector<int> mismatches(threadCount, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < threadCount; ++t)
        {
            // The index is captured by value because the loop changes it while threads already
            // run.
            threads.emplace_back(
                [&, t]
                {
                    // Kept for the whole loop, so every thread works with a warm cache and jumps
                    // between repetitions.
                    Cache cache;
                    for (size_t i = 0; i < times.size(); ++i)
                    {
                        const float value = curve.Evaluate(times[i], &cache);
                        mismatches[t] += std::fabs(value - expected[i]) > 1e-3f * (1.0f + std::fabs(expected[i]));
                    }
                });
        }
        // All threads must finish before their counts are read and before the vectors they refer
        // to go away.
        for (std::thread& thread : threads)
            thread.join();
        for (int t = 0; t < threadCount; ++t)
            EXPECT_EQ(mismatches[t], 0) << "thread " << t << " of " << threadCount;
    }
}
} // namespace

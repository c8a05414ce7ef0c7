#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "Runtime/Animation/Kinetra/ClipRootMotion.h"
#include "Runtime/Animation/Kinetra/Math.h"

namespace
{
using kinetra::ClipTimeInput;
using kinetra::RootMotionOutput;

// A one-second clip whose seven curves are one transform group (motion or root) moving along z from 0 at
// the start to 10 at the stop, without turning; a sideways x can be added per sample.
struct MovingClip
{
    explicit MovingClip(int32_t group)
    {
        for (int32_t i = 0; i < 7; ++i)
            constant.m_IndexArray[group + i] = i;
        deltas[2] = {0.0f, 10.0f};
        deltas[6] = {1.0f, 1.0f};
        constant.m_ValueArrayDeltaCount = 7;
        constant.m_ValueArrayDelta.Set(deltas);
    }

    // The curves sampled at the clip-local point the time reads as (looping, clamping, backwards).
    std::array<float, 7> At(float time, float speed, float x) const
    {
        float t = constant.m_LoopTime ? time - std::floor(time) : std::min(std::max(time, 0.0f), 1.0f);
        if (speed < 0.0f)
            t = 1.0f - t;
        return {x, 0.0f, 10.0f * t, 0.0f, 0.0f, 0.0f, 1.0f};
    }

    RootMotionOutput Motion(float previous, float current, float speed = 1.0f, bool human = false, bool mirror = false,
                            float sideways = 0.0f) const
    {
        ClipTimeInput time;
        time.m_PreviousTime = previous;
        time.m_CurrentTime = current;
        time.m_Speed = speed;
        time.m_Mirror = mirror;
        const auto before = At(previous, speed, 0.0f);
        const auto after = At(current, speed, sideways);
        RootMotionOutput output;
        kinetra::ComputeClipRootMotion(constant, time, before.data(), after.data(), 7, output, human);
        return output;
    }

    kinetra::ClipMuscleConstant constant;
    kinetra::ValueDelta deltas[7];
};

TEST(ClipRootMotion, MotionCurvesGiveTheDeltaOverTheTimeStep)
{
    const MovingClip clip(kinetra::kMotionTransformGroup);
    const RootMotionOutput output = clip.Motion(0.2f, 0.5f);
    EXPECT_FLOAT_EQ(0.3f, output.m_DeltaTime);
    EXPECT_NEAR(10.0f, output.m_Velocity.z, 1e-4f);
    EXPECT_NEAR(0.0f, output.m_AngularVelocity.y, 1e-6f);
    EXPECT_FLOAT_EQ(5.0f, output.m_MotionX.t.z);
    EXPECT_FLOAT_EQ(10.0f, output.m_MotionStopX.t.z);
    EXPECT_EQ(0.0f, output.m_HorizontalMotionWeight) << "motion curves keep no horizontal weight";
}

TEST(ClipRootMotion, NothingMovesWithoutCurvesOrBetweenEqualTimes)
{
    MovingClip none(kinetra::kMotionTransformGroup);
    std::fill(std::begin(none.constant.m_IndexArray), std::end(none.constant.m_IndexArray), -1);
    RootMotionOutput output = none.Motion(0.2f, 0.5f);
    EXPECT_EQ(0.0f, output.m_DeltaTime) << "no motion or root curves on a generic rig: the reset form";
    EXPECT_EQ(kinetra::xform(), output.m_MotionX);

    const MovingClip clip(kinetra::kMotionTransformGroup);
    output = clip.Motion(0.4f, 0.4f);
    EXPECT_EQ(0.0f, output.m_Velocity.z);
    EXPECT_EQ(0.0f, output.m_AngularVelocity.y);
    EXPECT_EQ(0.0f, output.m_DeltaTime);

    output = clip.Motion(1.2f, 1.5f);
    EXPECT_EQ(0.0f, output.m_Velocity.z) << "past the end of a clip that does not loop";
}

TEST(ClipRootMotion, ALoopCrossedInAFrameAddsTheStartToStopDelta)
{
    MovingClip clip(kinetra::kMotionTransformGroup);
    clip.constant.m_LoopTime = true;
    // 0.9 to the stop is 1, then the start to 0.1 another 1: the same speed as inside one cycle.
    const RootMotionOutput output = clip.Motion(0.9f, 1.1f);
    EXPECT_NEAR(0.2f, output.m_DeltaTime, 1e-6f);
    EXPECT_NEAR(10.0f, output.m_Velocity.z, 1e-3f);

    // Back across the seam: from 0.1 of the second cycle to 0.9 of the first is 2 backwards.
    const RootMotionOutput back = clip.Motion(1.1f, 0.9f);
    EXPECT_NEAR(-2.0f, back.m_Velocity.z * back.m_DeltaTime, 1e-4f);
}

TEST(ClipRootMotion, CycleCountsOfDamagedOffsetsStayBounded)
{
    // Offsets come from the clip's file: one that is not a number or absurdly large must not make an
    // undefined conversion or a cycle shift repeated billions of times.
    struct Case
    {
        float time, offset, speed;
        float t;
        int32_t cycles;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {0.5f, nan, 1.0f, nan, 0},      {0.25f, 1e30f, 1.0f, 0.0f, 16777216}, {0.25f, -1e30f, 1.0f, 0.0f, -16777216},
        {-0.25f, 0.0f, 1.0f, 0.75f, 0}, {2.25f, 0.0f, 1.0f, 0.25f, 2},        {0.25f, 0.0f, -0.0f, 0.75f, 0},
    };
    for (const Case& c : cases)
    {
        const kinetra::ClipCycleTime cycle = kinetra::NormalizedClipCycleTime(true, c.time, c.offset, c.speed);
        EXPECT_EQ(c.cycles, cycle.cycles) << c.time << " + " << c.offset;
        if (std::isnan(c.t))
            EXPECT_TRUE(std::isnan(cycle.t));
        else
            EXPECT_FLOAT_EQ(c.t, cycle.t) << c.time << " + " << c.offset;
    }

    MovingClip clip(kinetra::kMotionTransformGroup);
    clip.constant.m_LoopTime = true;
    clip.constant.m_CycleOffset = nan;
    const RootMotionOutput output = clip.Motion(0.2f, 0.5f);
    EXPECT_NEAR(0.3f, output.m_DeltaTime, 1e-6f);
}

TEST(ClipRootMotion, CurvesNamedPastTheSampleAreMissing)
{
    // A damaged clip whose index table names curves it does not have reads them as absent, not past the end.
    MovingClip clip(kinetra::kMotionTransformGroup);
    clip.constant.m_IndexArray[2] = 40;
    clip.constant.m_IndexArray[6] = 1000;
    const RootMotionOutput output = clip.Motion(0.2f, 0.5f);
    EXPECT_EQ(0.0f, output.m_MotionX.t.z);
    EXPECT_EQ(1.0f, output.m_MotionX.q.w);
    EXPECT_EQ(0.0f, output.m_MotionStopX.t.z);
    EXPECT_EQ(0.0f, output.m_Velocity.z);
}

TEST(ClipRootMotion, ABackwardsClipReadsFromItsEnd)
{
    const MovingClip clip(kinetra::kMotionTransformGroup);
    const RootMotionOutput output = clip.Motion(0.2f, 0.25f, -1.0f);
    EXPECT_FLOAT_EQ(7.5f, output.m_MotionX.t.z) << "time 0.25 reads as 0.75";
    EXPECT_NEAR(-10.0f, output.m_Velocity.z, 1e-3f);
}

TEST(ClipRootMotion, RootCurvesMoveTheMotionUnlessItsPositionIsBlended)
{
    MovingClip clip(kinetra::kRootTransformGroup);
    RootMotionOutput output = clip.Motion(0.2f, 0.5f);
    EXPECT_EQ(1.0f, output.m_HorizontalMotionWeight);
    EXPECT_NEAR(10.0f, output.m_Velocity.z, 1e-4f);
    EXPECT_NEAR(0.0f, output.m_RootX.t.z, 1e-5f) << "the body rides on its motion";

    clip.constant.m_LoopBlendPositionXZ = true;
    output = clip.Motion(0.2f, 0.5f);
    EXPECT_EQ(0.0f, output.m_HorizontalMotionWeight);
    EXPECT_EQ(0.0f, output.m_Velocity.z);
    EXPECT_NEAR(5.0f, output.m_RootX.t.z, 1e-5f) << "the body moves away from its motion instead";
}

TEST(ClipRootMotion, ARootTurnedUpsideDownStillMovesTheMotion)
{
    // A half turn about x points the root's up axis straight down, where no shortest arc back up exists.
    MovingClip clip(kinetra::kRootTransformGroup);
    clip.deltas[3] = {1.0f, 1.0f};
    clip.deltas[6] = {0.0f, 0.0f};
    ClipTimeInput time;
    time.m_PreviousTime = 0.2f;
    time.m_CurrentTime = 0.5f;
    const std::array<float, 7> before{0.0f, 0.0f, 2.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    const std::array<float, 7> after{0.0f, 0.0f, 5.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    RootMotionOutput output;
    kinetra::ComputeClipRootMotion(clip.constant, time, before.data(), after.data(), 7, output, false);
    EXPECT_NEAR(10.0f, output.m_Velocity.z, 1e-4f);
    EXPECT_FALSE(std::isnan(output.m_MotionX.q.w));
    EXPECT_FALSE(std::isnan(output.m_RootX.q.x));
}

TEST(ClipRootMotion, OnlyAHumanRigIsMirrored)
{
    const MovingClip clip(kinetra::kMotionTransformGroup);
    const RootMotionOutput generic = clip.Motion(0.2f, 0.5f, 1.0f, false, true, 3.0f);
    EXPECT_FLOAT_EQ(3.0f, generic.m_MotionX.t.x);
    const RootMotionOutput human = clip.Motion(0.2f, 0.5f, 1.0f, true, true, 3.0f);
    EXPECT_FLOAT_EQ(-3.0f, human.m_MotionX.t.x);
    EXPECT_NEAR(-10.0f, human.m_Velocity.x, 1e-4f);
    const RootMotionOutput unmirrored = clip.Motion(0.2f, 0.5f, 1.0f, true, false, 3.0f);
    EXPECT_FLOAT_EQ(3.0f, unmirrored.m_MotionX.t.x);
}

TEST(ClipRootMotion, CycleShiftsRepeatTheStartToStopDelta)
{
    kinetra::xform start;
    start.t = {1.0f, 0.0f, 0.0f};
    kinetra::xform stop;
    stop.t = {0.0f, 0.0f, 10.0f};
    // A quarter turn about y per cycle, so the second step of a repeat goes along x.
    stop.q = {0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)};
    const kinetra::xform twice = kinetra::RepeatDelta(stop, 2);
    EXPECT_NEAR(10.0f, twice.t.z, 1e-4f);
    EXPECT_NEAR(10.0f, twice.t.x, 1e-4f);
    EXPECT_EQ(kinetra::xform(), kinetra::RepeatDelta(stop, -1));

    const auto expectNear = [](const kinetra::xform& expected, const kinetra::xform& actual, const char* what)
    {
        EXPECT_NEAR(expected.t.x, actual.t.x, 1e-4f) << what;
        EXPECT_NEAR(expected.t.z, actual.t.z, 1e-4f) << what;
        EXPECT_NEAR(std::fabs(expected.q.y), std::fabs(actual.q.y), 1e-5f) << what;
    };
    expectNear(stop, kinetra::ShiftByCycles(start, start, stop, 1, 1.0f), "one cycle on carries the start to the stop");
    expectNear(start, kinetra::ShiftByCycles(stop, start, stop, -1, 1.0f), "one cycle back");
    expectNear(start, kinetra::ShiftByCycles(stop, start, stop, 1, -1.0f), "a backwards clip swaps start and stop");
    expectNear(stop, kinetra::ShiftByCycles(stop, start, stop, 0, 1.0f), "no cycles: unchanged");
}

TEST(ClipRootMotion, ALoopPoseClosesTheFeetsSeamAsItClosesTheBodys)
{
    MovingClip clip(kinetra::kRootTransformGroup);
    clip.constant.m_LoopTime = true;
    clip.constant.m_LoopBlend = true;
    // At the stop the left foot stands one unit behind where it stood at the start, in its own frame.
    clip.constant.m_DeltaPose.m_GoalArray[0].m_X.t = {0.0f, 0.0f, 1.0f};
    clip.constant.m_DeltaPose.m_GoalArray[0].m_X.q = kinetra::math::QuatNormalize({0.0f, 0.2f, 0.0f, 1.0f});
    const RootMotionOutput output = clip.Motion(0.25f, 0.5f, 1.0f, true);
    EXPECT_NEAR(0.5f, output.m_LeftFootX.t.z, 1e-6f) << "half the clip played: half the difference";
    EXPECT_NEAR(kinetra::math::QuatWeight(clip.constant.m_DeltaPose.m_GoalArray[0].m_X.q, 0.5f).y,
                output.m_LeftFootX.q.y, 1e-6f);
    EXPECT_EQ(kinetra::xform(), output.m_RightFootX) << "no difference for the right foot";

    clip.constant.m_LoopBlend = false;
    EXPECT_EQ(0.0f, clip.Motion(0.25f, 0.5f, 1.0f, true).m_LeftFootX.t.z);
}

TEST(ClipRootMotion, TheClipLocalTimeLiesInTheClipsRangeWithItsDuration)
{
    const kinetra::ClipLocalTiming looped = kinetra::ClipLocalTime(true, 2.25f, 1.0f, 3.0f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(1.5f, looped.time);
    EXPECT_FLOAT_EQ(2.0f, looped.duration);
    EXPECT_EQ(2, looped.cycle.cycles);
    EXPECT_FLOAT_EQ(2.5f, kinetra::ClipLocalTime(true, 0.25f, 1.0f, 3.0f, 0.0f, -1.0f).time) << "backwards";
    EXPECT_FLOAT_EQ(3.0f, kinetra::ClipLocalTime(false, 1.5f, 1.0f, 3.0f, 0.0f, 1.0f).time) << "clamped";
}

TEST(ClipRootMotion, HeightFromFeetTakesTheStopFootAsTheStartFootUndoneByItsDifference)
{
    // The root stands at 0.5; the left foot starts one unit ahead on the ground, the right one high up.
    MovingClip clip(kinetra::kRootTransformGroup);
    clip.deltas[1] = {0.5f, 0.5f};
    clip.constant.m_HeightFromFeet = true;
    clip.constant.m_KeepOriginalPositionY = false;
    clip.constant.m_LeftFootStartX.t = {0.0f, 0.0f, 1.0f};
    clip.constant.m_RightFootStartX.t = {0.0f, 5.0f, 0.0f};
    // The left foot's difference is a quarter turn about x: applied after the start foot it leaves the foot
    // on the ground; applied before, it would lift the foot to 1 and the stop would keep the root's 0.5.
    clip.constant.m_DeltaPose.m_GoalArray[0].m_X.q = {kinetra::math::RsqrtRefined(2.0f), 0.0f, 0.0f,
                                                      kinetra::math::RsqrtRefined(2.0f)};
    const RootMotionOutput output = clip.Motion(0.2f, 0.5f, 1.0f, true);
    EXPECT_NEAR(0.0f, output.m_MotionStartX.t.y, 1e-6f);
    EXPECT_NEAR(0.0f, output.m_MotionStopX.t.y, 1e-6f);
}
} // namespace

/*
 * Checks the clock's arithmetic frame by frame under a fake time source, then the clamping and the
 * storing of its settings. Frame moves the fake time and runs one Update, and RunFixedSteps plays
 * the part of the frame loop that drains the fixed steps. Many tests open with two frames of zero
 * length: the first uses up the reset and the second takes the nominal step, so game time stands
 * at 0.02 before the part under test begins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Time/TimeSinceStartup.h"

namespace
{
double s_TimeManagerFakeNow = 0.0;
double TimeManagerFakeNow()
{
    return s_TimeManagerFakeNow;
}

// Drives the engine clock by hand for the fixture's lifetime.
class TimeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        s_TimeManagerFakeNow = 100.0;
        SetTimeSinceStartupSource(&TimeManagerFakeNow);
        // Runs after the fake source is installed so that the zero and start times are both 100.0;
        // the constructor had read the earlier source.
        time.ResetTime(true);
    }
    void TearDown() override { SetTimeSinceStartupSource(nullptr); }

    // Advances real time, then runs one frame's update.
    void Frame(double realSeconds)
    {
        s_TimeManagerFakeNow += realSeconds;
        time.Update();
    }

    // Steps until the manager answers false and returns the number of steps. On the way it checks
    // that readers see the fixed clock during each step and the frame clock once the loop ends.
    int RunFixedSteps()
    {
        int steps = 0;
        while (time.StepFixedTime())
        {
            ++steps;
            EXPECT_TRUE(time.IsInFixedStep());
            EXPECT_EQ(time.GetFixedTime(), time.GetCurTime());
            EXPECT_FLOAT_EQ(time.GetFixedDeltaTime(), time.GetDeltaTime());
        }
        EXPECT_FALSE(time.IsInFixedStep());
        EXPECT_EQ(time.GetFrameTime(), time.GetCurTime());
        return steps;
    }

    TimeManager time{kMemTest};
};

TEST_F(TimeManagerTest, FirstFrameKeepsTimeAndSecondTakesTheNominalStep)
{
    // The three real seconds reach the unscaled time but not the game time.
    Frame(3.0);
    EXPECT_EQ(0.0, time.GetCurTime());
    EXPECT_EQ(1, time.GetFrameCount());
    EXPECT_DOUBLE_EQ(3.0, time.GetUnscaledTime());

    time.SetTimeScale(2.0f);
    // The real 7 seconds are ignored in favour of the nominal step, which is still scaled: 0.02 *
    // 2 = 0.04.
    Frame(7.0);
    EXPECT_FLOAT_EQ(0.04f, static_cast<float>(time.GetCurTime()));
    EXPECT_FLOAT_EQ(0.04f, time.GetDeltaTime());
    // The first step after a restart takes the delta unsmoothed.
    EXPECT_FLOAT_EQ(0.04f, time.GetSmoothDeltaTime());
    EXPECT_EQ(2, time.GetFrameCount());
    EXPECT_EQ(2, time.GetRenderFrameCount());
}

TEST_F(TimeManagerTest, ScaleOneFollowsRealTimeExactly)
{
    Frame(0.0);
    Frame(0.0);
    const double start = time.GetCurTime();
    for (int i = 0; i < 100; ++i)
        Frame(0.016);
    // At scale 1 the time comes from subtracting doubles rather than adding up float deltas, so
    // the error stays this small after 100 frames.
    EXPECT_NEAR(start + 1.6, time.GetCurTime(), 1e-9);
}

TEST_F(TimeManagerTest, LongHitchIsClampedAndBoundsTheFixedSteps)
{
    Frame(0.0);
    Frame(0.0);
    // Brings the fixed clock up to 0.02, level with the frame clock, so the count below covers the
    // hitch alone.
    RunFixedSteps();
    const double before = time.GetCurTime();
    Frame(5.0);
    EXPECT_NEAR(before + TimeManager::kDefaultMaximumTimestep, time.GetCurTime(), 1e-6);
    const int steps = RunFixedSteps();
    // The capped third of a second holds 16 whole steps of 0.02, with 17 allowed for rounding.
    // Uncapped, 5 seconds would ask for about 250.
    EXPECT_TRUE(steps == 16 || steps == 17) << steps;
}

// One row of the scale table: a frame of realFrame seconds at this scale, with the delta and
// inverse delta it should give.
struct ScaleCase
{
    float scale;
    double realFrame;
    float expectedDelta;
    float expectedInverse;
};

TEST_F(TimeManagerTest, TimeScaleTable)
{
    // Scale 0 stops the clock and shows the fallback inverse of 1. The others multiply: 0.01 * 2 =
    // 0.02 with inverse 50, and 0.1 * 0.5 = 0.05 with inverse 20.
    const ScaleCase cases[] = {
        {0.0f, 0.01, 0.0f, 1.0f},
        {2.0f, 0.01, 0.02f, 50.0f},
        {0.5f, 0.1, 0.05f, 20.0f},
    };
    for (const ScaleCase& test : cases)
    {
        SCOPED_TRACE(test.scale);
        // ResetTime keeps the time scale, so the two opening frames still run at the previous
        // row's scale. The checks look at the third frame's delta, which that does not affect.
        time.ResetTime(true);
        Frame(0.0);
        Frame(0.0);
        time.SetTimeScale(test.scale);
        const double unscaledBefore = time.GetUnscaledTime();
        Frame(test.realFrame);
        EXPECT_NEAR(test.expectedDelta, time.GetDeltaTime(), 1e-6);
        EXPECT_NEAR(test.expectedInverse, time.GetInvDeltaTime(), 1e-2);
        // Unscaled time follows the real frame whatever the scale.
        EXPECT_NEAR(test.realFrame, time.GetUnscaledTime() - unscaledBefore, 1e-9);
    }
}

TEST_F(TimeManagerTest, NoRealTimeStillAdvancesByTheMinimumStep)
{
    Frame(0.0);
    Frame(0.0);
    const double before = time.GetCurTime();
    // No real time passes here, so the step is the 0.00001 minimum.
    Frame(0.0);
    EXPECT_GT(time.GetCurTime(), before);
    EXPECT_NEAR(0.00001, time.GetCurTime() - before, 1e-9);
}

TEST_F(TimeManagerTest, ExactlyOneFixedStepAtTimeZeroAfterAReset)
{
    Frame(0.0);
    EXPECT_TRUE(time.IsFixedStepDue());
    // This is the pending first step: it runs at time 0 although the frame clock has not moved.
    EXPECT_TRUE(time.StepFixedTime());
    EXPECT_EQ(0.0, time.GetCurTime());
    EXPECT_FALSE(time.StepFixedTime());
    Frame(0.05); // nominal 0.02 after the reset
    EXPECT_EQ(1, RunFixedSteps());
    EXPECT_FLOAT_EQ(0.02f, static_cast<float>(time.GetFixedTime()));
    Frame(0.05);
    // The fixed clock goes from 0.02 to 0.04 and 0.06; the next step, to 0.08, would pass 0.07.
    EXPECT_EQ(2, RunFixedSteps()); // frame time 0.07
    EXPECT_FALSE(time.IsFixedStepDue());
}

TEST_F(TimeManagerTest, LevelLoadRestartsTheFrameClockRelativeOffset)
{
    Frame(0.0);
    Frame(0.0);
    // Half a second is over the cap, so game time is about 0.353 at the load.
    Frame(0.5);
    time.NotifyLevelLoaded();
    // The load raised the reset flag again, so this frame does not advance and the time since the
    // load is exactly 0. The next frame takes the nominal 0.02.
    Frame(1.0);
    EXPECT_EQ(0.0, time.GetTimeSinceLevelLoad());
    Frame(1.0);
    EXPECT_FLOAT_EQ(0.02f, static_cast<float>(time.GetTimeSinceLevelLoad()));
}

TEST_F(TimeManagerTest, PauseMakesTheNextFrameTakeTheNominalStep)
{
    Frame(0.0);
    Frame(0.0);
    const double before = time.GetCurTime();
    time.SetFirstFrameAfterPause();
    Frame(30.0);
    EXPECT_NEAR(before + 0.02, time.GetCurTime(), 1e-6);
    // The paused 30 seconds must not turn up late: this frame advances by its own 0.01.
    Frame(0.01);
    EXPECT_NEAR(0.01f, time.GetDeltaTime(), 1e-6);
}

// One row of settings before CheckConsistency and the values expected after it.
struct ConsistencyCase
{
    float fixed;
    float maximum;
    float expectedFixed;
    float expectedMaximum;
};

TEST_F(TimeManagerTest, ConsistencyClampsTheFixedTimestep)
{
    // In order: a timestep below the lower limit, one above the upper limit that pulls the cap up
    // to 10, a cap below the timestep, and a NaN in either field.
    const ConsistencyCase cases[] = {
        {0.0f, 0.33333334f, 0.0001f, 0.33333334f}, {25.0f, 0.1f, 10.0f, 10.0f},      {0.05f, 0.01f, 0.05f, 0.05f},
        {NAN, 0.33333334f, 0.02f, 0.33333334f},    {0.02f, NAN, 0.02f, 0.33333334f},
    };
    for (const ConsistencyCase& test : cases)
    {
        SCOPED_TRACE(test.fixed);
        time.SetFixedDeltaTime(test.fixed);
        time.SetMaximumTimestep(test.maximum);
        // A cap of 0 is below any allowed timestep, so it must come out equal to the corrected
        // fixed step.
        time.SetMaximumParticleTimestep(0.0f);
        time.CheckConsistency();
        EXPECT_FLOAT_EQ(test.expectedFixed, time.GetFixedDeltaTime());
        EXPECT_FLOAT_EQ(test.expectedMaximum, time.GetMaximumTimestep());
        EXPECT_FLOAT_EQ(test.expectedFixed, time.GetMaximumParticleTimestep());
    }
    // With the fixed step at 0.02, the 0.03 below can come from the default and not from raising
    // the cap to the step.
    time.SetFixedDeltaTime(0.02f);
    time.SetMaximumParticleTimestep(NAN);
    time.CheckConsistency();
    EXPECT_FLOAT_EQ(0.03f, time.GetMaximumParticleTimestep()) << "a NaN particle step takes its default";
}

TEST_F(TimeManagerTest, SettingsRoundTripInEveryReadingForm)
{
    TimeManager written(kMemTest);
    // All four values differ from the defaults, so a field that is not read back shows up.
    written.SetFixedDeltaTime(0.0125f);
    written.SetMaximumTimestep(0.25f);
    written.SetTimeScale(1.5f);
    written.SetMaximumParticleTimestep(0.05f);

    TimeManager streamed(kMemTest);
    ReadObjectBytes(streamed, WriteObjectBytes(written));
    TimeManager checked(kMemTest);
    ASSERT_TRUE(SafeReadObject(written, checked));
    for (TimeManager* read : {&streamed, &checked})
    {
        // Compared exactly, since storing must not change a float at all.
        EXPECT_EQ(0.0125f, read->GetFixedDeltaTime());
        EXPECT_EQ(0.25f, read->GetMaximumTimestep());
        EXPECT_EQ(1.5f, read->GetTimeScale());
        EXPECT_EQ(0.05f, read->GetMaximumParticleTimestep());
    }

    TypeTree tree(kMemTest);
    GenerateTypeTree(written, tree, 0);
    std::vector<std::string> names;
    for (TypeTreeIterator field = tree.Root().FirstChild(); !field.IsNull(); field = field.Next())
        names.push_back(field.GetName());
    // Pins the stored names and their order, and shows that the base class adds no field ahead of
    // them.
    EXPECT_EQ((std::vector<std::string>{"Fixed Timestep", "Maximum Allowed Timestep", "m_TimeScale",
                                        "Maximum Particle Timestep"}),
              names);
}
} // namespace

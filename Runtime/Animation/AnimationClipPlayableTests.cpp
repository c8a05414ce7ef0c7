// The clip playable's clock and event ranges over a looping clip of length 1 with an event at 0, and its
// sampling into the values its curves drive.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationClipPlayable.h"
#include "Runtime/Animation/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/AnimationMixerPlayable.h"
#include "Runtime/Animation/AnimationNodeState.h"
#include "Runtime/Animation/DirectorGraph.h"
#include "Runtime/Animation/Kinetra/RootMotion.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/AnimationClipWriter.h"

namespace
{
// Steps one playable over one looping clip with a hand-made frame clock. The playable refers to
// the clip it was given, so the clip is declared first and destroyed after it.
class AnimationClipPlayableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AnimationClipRecord record;
        record.name = "Loop";
        // A size of 0 would make the clip read back with no muscle clip at all, and the times and
        // loop flag below would not count.
        record.muscleClipSize = 4096;
        record.muscleClip.startTime = 0.0f;
        record.muscleClip.stopTime = 1.0f;
        record.muscleClip.loopTime = true;
        record.events.emplace_back();
        record.events.back().functionName = "Step";
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteAnimationClip(record, false, bytes);
        ReadObjectBytes(m_Clip, bytes);
        m_Clip.AwakeFromLoad(0);
        // Looping comes from the muscle clip, and a clip without one reports that it does not
        // loop, so the wrap test depends on this pointer as much as on the length.
        ASSERT_NE(nullptr, m_Clip.GetMuscleClip());
        ASSERT_FLOAT_EQ(1.0f, m_Clip.GetLength());
        m_Playable.SetClip(&m_Clip);
    }

    // One frame of the graph's clock moving by `delta`, walked from `root`.
    void Frame(Playable& root, float delta)
    {
        m_Frame.frameCounter += 1;
        // The old time has to be saved before the clock moves, so that time less previousTime is
        // `delta`. In the other order the frame would have length 0.
        m_Frame.previousTime = m_Frame.time;
        m_Frame.time += delta;
        PrepareFrameWalk(m_Frame, &root, nullptr);
    }
    // Collects at full weight, where one range is expected. EXPECT_EQ records a failure but does
    // not leave the function, so an empty result is turned into a default range instead of reading
    // past the array.
    AnimationClipEventRange Range()
    {
        dynamic_array<AnimationClipEventRange> ranges(kMemTest);
        m_Playable.CollectEventRanges(ranges, 1.0f);
        EXPECT_EQ(1u, ranges.size());
        return ranges.empty() ? AnimationClipEventRange{} : ranges[0];
    }

    AnimationClip m_Clip{kMemTest};
    AnimationClipPlayable m_Playable;
    DirectorFrameData m_Frame;
};

// The mixer is given the same playable twice, so one walk reaches it by two paths. Counting both
// visits would leave it at 0.2 instead of 0.1.
TEST_F(AnimationClipPlayableTest, TwoPathsToOneClipAdvanceItOnce)
{
    AnimationMixerPlayable mixer;
    ASSERT_TRUE(ConnectPlayables(&m_Playable, &mixer, 0, -1));
    ASSERT_TRUE(mixer.SetInput(&m_Playable, -1));
    Frame(mixer, 0.1f);
    EXPECT_FLOAT_EQ(0.1f, static_cast<float>(m_Playable.GetTime()));
    mixer.DisconnectInput(0);
}

TEST_F(AnimationClipPlayableTest, SpeedScalesTheFrameAndAPausedClipKeepsItsTime)
{
    m_Playable.SetSpeed(2.0f);
    // The three frames take the clip to 0.2, 0.4 and 0.6, short of its end at 1, so no wrap blurs
    // the result.
    for (int frame = 1; frame <= 3; ++frame)
    {
        Frame(m_Playable, 0.1f);
        EXPECT_NEAR(0.2 * frame, m_Playable.GetTime(), 1e-5) << frame;
    }
    // Play state 0 pauses the playable: the graph's clock still goes from 0.3 to 0.4, but the clip
    // stays at 0.6.
    m_Playable.SetPlayState(0);
    Frame(m_Playable, 0.1f);
    EXPECT_NEAR(0.6, m_Playable.GetTime(), 1e-5);
}

// The first moving frame would plainly cover 0 to 0.1. Its start is moved to -1e-6, which puts an
// event at time 0 inside the range. The second frame starts at 0.1, where the first one ended, so
// the two ranges join without a gap or an overlap.
TEST_F(AnimationClipPlayableTest, TheFirstAdvancingFrameOpensTheRangeJustBeforeZero)
{
    Frame(m_Playable, 0.0f);
    EXPECT_EQ(AnimationClipPlayable::kNotAdvanced, m_Playable.GetFirstAdvanceState())
        << "a frame that does not move is not the first";
    Frame(m_Playable, 0.1f);
    EXPECT_EQ(uint32_t(AnimationClipPlayable::kFirstAdvancingFrame), m_Playable.GetEventFlags());
    AnimationClipEventRange first = Range();
    EXPECT_FLOAT_EQ(-1e-6f, first.previousTime) << "so an event at 0 fires on this frame";
    EXPECT_FLOAT_EQ(0.1f, first.currentTime);
    EXPECT_EQ(&m_Clip, first.clip);

    Frame(m_Playable, 0.1f);
    EXPECT_EQ(uint32_t(AnimationClipPlayable::kNoEventFlags), m_Playable.GetEventFlags());
    EXPECT_EQ(AnimationClipPlayable::kAdvancedBefore, m_Playable.GetFirstAdvanceState());
    AnimationClipEventRange second = Range();
    EXPECT_FLOAT_EQ(0.1f, second.previousTime);
    EXPECT_FLOAT_EQ(0.2f, second.currentTime);
}

// The reported end is the wrapped time plus one length for each cycle passed. At speed 10 the clip
// lands on 0.9 again, the very time it set out from, so without the two added lengths the range
// would be empty and the events of two whole cycles would be lost.
TEST_F(AnimationClipPlayableTest, AWrapReportsTheRangePastTheEndByOneLengthPerCycle)
{
    struct Case
    {
        float speed;
        float expectedCurrent;
    };
    // From 0.9, a frame of 0.2 at speed 1 wraps once; at speed 10 it wraps twice (0.9 + 2 = 2.9).
    for (const Case& c : {Case{1.0f, 1.1f}, Case{10.0f, 2.9f}})
    {
        // Each case gets a new playable, so that the time, the speed and the first-advance state
        // of the case before do not carry over.
        AnimationClipPlayable playable;
        playable.SetClip(&m_Clip);
        DirectorFrameData frame;
        frame.frameCounter = 1;
        frame.time = 0.1;
        playable.PrepareFrame(frame); // the first advancing frame
        // The time is set after the first advancing frame has been used up. The measured frame
        // then starts from the real 0.9 and not from the special start just before zero.
        playable.SetTime(0.9);
        playable.SetSpeed(c.speed);
        frame.frameCounter = 2;
        // The clip moves by time less previousTime. Going back to 0 here makes the frame 0.2 long,
        // although the frame before it ended at 0.1.
        frame.previousTime = 0.0;
        frame.time = 0.2;
        playable.PrepareFrame(frame);
        dynamic_array<AnimationClipEventRange> ranges(kMemTest);
        playable.CollectEventRanges(ranges, 1.0f);
        ASSERT_EQ(1u, ranges.size());
        EXPECT_NEAR(0.9f, ranges[0].previousTime, 1e-5f) << c.speed;
        EXPECT_NEAR(c.expectedCurrent, ranges[0].currentTime, 1e-5f) << c.speed;
    }
}

// Two separate reasons give no range: a playable that has not moved yet has no previous time to
// report, and one with weight 0 has no say in the result.
TEST_F(AnimationClipPlayableTest, NoRangeWithoutWeightOrBeforeTheFirstAdvance)
{
    dynamic_array<AnimationClipEventRange> ranges(kMemTest);
    m_Playable.CollectEventRanges(ranges, 1.0f);
    EXPECT_TRUE(ranges.empty()) << "never advanced";
    // Two frames are needed because the weight 0 case is about a playable past its first advancing
    // frame.
    Frame(m_Playable, 0.1f);
    Frame(m_Playable, 0.1f);
    m_Playable.CollectEventRanges(ranges, 0.0f);
    EXPECT_TRUE(ranges.empty()) << "weight 0 past the first frame";
}

TEST_F(AnimationClipPlayableTest, TheDurationIsTheClipsAndCannotBeSet)
{
    EXPECT_DOUBLE_EQ(1.0, m_Playable.GetDuration());
    // The capture starts right before the call under test, so the single message counted below
    // belongs to SetDuration.
    LogCapture log;
    m_Playable.SetDuration(5.0);
    EXPECT_TRUE(
        log.Contains("Cannot set duration on AnimationClipPlayable, the duration is inherited from its AnimationClip"));
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ(kLogModeWarning, log.Messages()[0].mode);
    EXPECT_DOUBLE_EQ(1.0, m_Playable.GetDuration());
    m_Playable.SetClip(nullptr);
    EXPECT_DOUBLE_EQ(0.0, m_Playable.GetDuration());
    EXPECT_NE(0u, m_Playable.GetRestrictionFlags() & Playable::kRestrictInputs) << "scripts cannot give it inputs";
}

TEST(ClipTimeRule, MapsNormalisedTimeIntoTheClip)
{
    struct Case
    {
        float n;
        bool loop;
        float offset;
        // Direction -1 plays from the end: 0.25 becomes 0.75 of the clip, which is time 2.5.
        float direction;
        float expectedTime;
        // Cycles are cut towards zero: -0.25 lands at 0.75 of the clip but counts as 0 cycles, not
        // -1.
        int32_t expectedCycles;
    };
    // Clip range [1, 3].
    const Case cases[] = {
        {0.25f, false, 0.0f, 1.0f, 1.5f, 0},  {1.5f, false, 0.0f, 1.0f, 3.0f, 0}, {-0.5f, false, 0.0f, 1.0f, 1.0f, 0},
        {1.25f, true, 0.0f, 1.0f, 1.5f, 1},   {2.5f, true, 0.25f, 1.0f, 2.5f, 2}, {-0.25f, true, 0.0f, 1.0f, 2.5f, 0},
        {0.25f, false, 0.0f, -1.0f, 2.5f, 0},
    };
    for (const Case& c : cases)
    {
        const ClipTime time = ComputeClipTime(c.n, c.loop, 1.0f, 3.0f, c.offset, c.direction);
        EXPECT_FLOAT_EQ(c.expectedTime, time.time) << c.n << " loop " << c.loop;
        EXPECT_EQ(c.expectedCycles, time.wholeCycles) << c.n << " loop " << c.loop;
    }
}
} // namespace

namespace
{
// A dense clip of two curves over one second: curve 0 from 0 to 1, curve 1 from 10 to 20.
// Two curves over one second: curve 0 from 0 to 1, curve 1 from 10 to 20.
AnimationClipRecord TwoCurveClipRecord()
{
    AnimationClipRecord record;
    record.muscleClipSize = 4096;
    record.muscleClip.stopTime = 1.0f;
    ClipRecord& curves = record.muscleClip.clip;
    curves.denseFrameCount = 2;
    curves.denseCurveCount = 2;
    curves.denseSampleRate = 1.0f;
    // Samples lie frame by frame, one number for each curve: {0, 10} at time 0 and {1, 20} at time
    // 1. A time in between is interpolated, so 0.25 gives 0.25 for curve 0 and 12.5 for curve 1.
    curves.denseSamples = {0.0f, 10.0f, 1.0f, 20.0f};
    // Curve 0 also moves the motion transform forwards by one unit over the clip.
    record.muscleClip.indexArray[2] = 0;
    // Curve 1 is also the first body muscle for a human rig.
    record.muscleClip.indexArray[42] = 1;
    // Each pair is a curve's value at the start and at the end of the clip. It repeats the first
    // and last samples above, so change both together.
    record.muscleClip.valueArrayDelta = {{0.0f, 1.0f}, {10.0f, 20.0f}};
    return record;
}

// Sends the record through its stored form and wakes the clip, which is when the clip works out
// its time range. The clip has no link back to the record, so a later change to the record needs
// another LoadClip.
void LoadClip(AnimationClip& clip, const AnimationClipRecord& record)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteAnimationClip(record, false, bytes);
    ReadObjectBytes(clip, bytes);
    clip.AwakeFromLoad(0);
}

// Binds a clip of two curves to three output values and runs playables straight into one output
// state. A test allocates the tree's memory with m_Bindings, sets times, evaluates and releases
// the memory again. Until that memory is allocated a clip knows no bindings and writes nothing.
// What SetUp creates with m_Allocator is given back to the same allocator in TearDown.
class AnimationClipSamplingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LoadClip(m_Clip, TwoCurveClipRecord());
        ASSERT_NE(nullptr, m_Clip.GetMuscleClip());

        m_Constant.values = kinetra::CreateValueArrayConstant(kinetra::kFloatType, 3, m_Allocator);
        m_Defaults = kinetra::CreateValueArray(m_Constant.values, m_Allocator);
        // The default is 7 so that a value taken from the defaults can be told from a plain 0.
        m_Defaults->m_FloatValues[2] = 7.0f;
        m_Constant.defaultValues = m_Defaults;
        m_Entry.clip = &m_Clip;
        m_Entry.values.m_FloatIndex = m_FloatCurves;
        // The bindings take the constant by assignment, so this comes after the defaults are in
        // place. A test that changes m_Constant later has to assign it here again.
        m_Bindings.constant = m_Constant;
        m_Bindings.clips = &m_Entry;
        m_Bindings.clipCount = 1;
        m_Output = CreateAnimationNodeState(m_Constant, m_Allocator);
    }
    void TearDown() override
    {
        // The state and the defaults go before the constant they were created from.
        DestroyAnimationNodeState(m_Output, m_Allocator);
        kinetra::DestroyValueArray(m_Defaults, m_Allocator);
        // m_Constant holds the array through a pointer to const, but the fixture created it and
        // has to destroy it, hence the cast.
        kinetra::DestroyValueArrayConstant(const_cast<kinetra::ValueArrayConstant*>(m_Constant.values), m_Allocator);
    }
    void Evaluate(AnimationPlayable& root, bool additive = false)
    {
        // The output is reset before each run, so that a value set by an earlier evaluation cannot
        // pass for a result of this one.
        ResetAnimationOutput(*m_Output);
        AnimationEvaluationInput input;
        input.noDefaults = true;
        input.additive = additive;
        root.ProcessAnimation(m_Constant, input, *m_Output);
    }
    // A node state is built to fit the constant it is created with, so setting the flag means
    // destroying the state and creating it anew. Call this before AllocateTreeMemory, which reads
    // the bindings refreshed here.
    void MakeHuman()
    {
        DestroyAnimationNodeState(m_Output, m_Allocator);
        m_Constant.human = true;
        m_Bindings.constant = m_Constant;
        m_Output = CreateAnimationNodeState(m_Constant, m_Allocator);
    }
    float Value(int index) const { return m_Output->values->m_FloatValues[index]; }
    bool IsSet(int index) const { return m_Output->mask->m_FloatValues[index]; }

    kinetra::memory::KinetraAllocator m_Allocator{kMemTest};
    AnimationClip m_Clip{kMemTest};
    AnimationEvaluationConstant m_Constant;
    kinetra::ValueArray* m_Defaults = nullptr;
    // Value 0 is fed by curve 1, value 1 by curve 0; value 2 by none.
    int16_t m_FloatCurves[3] = {1, 0, -1};
    AnimationClipBinding m_Entry;
    AnimationBindingSet m_Bindings;
    AnimationNodeState* m_Output = nullptr;
};

TEST_F(AnimationClipSamplingTest, AClipWritesTheValuesItsCurvesDriveAtItsTime)
{
    AnimationClipPlayable playable;
    playable.SetClip(&m_Clip);
    Evaluate(playable);
    EXPECT_FALSE(IsSet(0) || IsSet(1) || IsSet(2)) << "unbound: nothing written";

    AllocateTreeMemory(&playable, m_Bindings);
    ASSERT_TRUE(playable.IsMemoryAllocated());
    // At 0.25 curve 1 gives 10 + 0.25 * 10 = 12.5, which goes to value 0, and curve 0 gives 0.25,
    // which goes to value 1. The crossed mapping would show up a sampler that ignores it.
    playable.SetTime(0.25);
    Evaluate(playable);
    EXPECT_TRUE(m_Output->written);
    ASSERT_TRUE(IsSet(0) && IsSet(1));
    EXPECT_FLOAT_EQ(12.5f, Value(0));
    EXPECT_FLOAT_EQ(0.25f, Value(1));
    EXPECT_FALSE(IsSet(2)) << "undriven values stay unset";

    playable.SetUndrivenUnset(false);
    Evaluate(playable);
    EXPECT_TRUE(IsSet(2));
    EXPECT_FLOAT_EQ(7.0f, Value(2)) << "or take the default when asked";

    // Given base values (a layer's last output), undriven values take those instead.
    kinetra::ValueArray* base = kinetra::CreateValueArray(m_Constant.values, m_Allocator);
    // Value 1 is driven by curve 0, so this -1 must not appear in the output; the 3 for the
    // undriven value 2 must, in place of its default 7.
    base->m_FloatValues[1] = -1.0f;
    base->m_FloatValues[2] = 3.0f;
    AnimationEvaluationInput layered;
    layered.baseValues = base;
    ResetAnimationOutput(*m_Output);
    playable.ProcessAnimation(m_Constant, layered, *m_Output);
    EXPECT_FLOAT_EQ(3.0f, Value(2));
    EXPECT_FLOAT_EQ(0.25f, Value(1)) << "driven values come from the curves";
    kinetra::DestroyValueArray(base, m_Allocator);

    ReleaseTreeMemory(&playable);
    EXPECT_FALSE(playable.IsMemoryAllocated());
}

TEST_F(AnimationClipSamplingTest, AMixerOfTwoClipsBlendsTheirSamples)
{
    AnimationClipPlayable early;
    AnimationClipPlayable late;
    AnimationMixerPlayable mixer;
    for (AnimationClipPlayable* clip : {&early, &late})
    {
        clip->SetClip(&m_Clip);
        ASSERT_TRUE(ConnectPlayables(clip, &mixer, 0, -1));
    }
    mixer.SetInputWeight(0, 0.5f);
    mixer.SetInputWeight(1, 0.5f);
    early.SetTime(0.0);
    late.SetTime(1.0);
    // The call on the mixer has to reach both clips, so it comes after they are connected.
    AllocateTreeMemory(&mixer, m_Bindings);
    Evaluate(mixer);
    EXPECT_FLOAT_EQ(0.5f * 10.0f + 0.5f * 20.0f, Value(0));
    EXPECT_FLOAT_EQ(0.5f * 0.0f + 0.5f * 1.0f, Value(1));
    ReleaseTreeMemory(&mixer);
    mixer.DisconnectInput(0);
    mixer.DisconnectInput(1);
}

TEST_F(AnimationClipSamplingTest, WithRootMotionAClipReportsHowFarItMovedSinceItsPreviousTime)
{
    // The output state is created anew because the one from SetUp was made for a constant without
    // root motion.
    DestroyAnimationNodeState(m_Output, m_Allocator);
    m_Constant.rootMotion = true;
    m_Bindings.constant = m_Constant;
    m_Output = CreateAnimationNodeState(m_Constant, m_Allocator);
    ASSERT_NE(nullptr, m_Output->rootMotion);

    AnimationClipPlayable walking;
    AnimationClipPlayable standing;
    AnimationMixerPlayable mixer;
    for (AnimationClipPlayable* clip : {&walking, &standing})
    {
        clip->SetClip(&m_Clip);
        ASSERT_TRUE(ConnectPlayables(clip, &mixer, 0, -1));
    }
    AllocateTreeMemory(&mixer, m_Bindings);
    // Each SetTime turns the time before it into the previous time, so two calls make a step.
    // Walking moves from 0.25 to 0.75, a step of 0.5; standing goes from 0.5 to 0.5, a step of 0.
    walking.SetTime(0.25);
    walking.SetTime(0.75);
    standing.SetTime(0.5);
    standing.SetTime(0.5);

    Evaluate(walking);
    EXPECT_FLOAT_EQ(0.5f, m_Output->rootMotion->m_DeltaTime);
    EXPECT_NEAR(1.0f, m_Output->rootMotion->m_Velocity.z, 1e-5f) << "half a unit in half a second";
    EXPECT_FLOAT_EQ(0.75f, m_Output->rootMotion->m_MotionX.t.z);
    EXPECT_FLOAT_EQ(1.0f, m_Output->rootMotion->m_GravityWeight) << "no gravity curve: full gravity";
    EXPECT_FLOAT_EQ(17.5f, Value(0)) << "the values are still sampled at the current time";

    // The weights add up to 0.5, not 1, and the result is divided by that sum: (0.25 * 1 + 0.25 *
    // 0) / 0.5 = 0.5. Without the division the velocity would be 0.25.
    mixer.SetInputWeight(0, 0.25f);
    mixer.SetInputWeight(1, 0.25f);
    Evaluate(mixer);
    EXPECT_NEAR(0.5f, m_Output->rootMotion->m_Velocity.z, 1e-5f) << "the mean of walking and standing";

    ReleaseTreeMemory(&mixer);
    mixer.DisconnectInput(0);
    mixer.DisconnectInput(1);
}

TEST_F(AnimationClipSamplingTest, ForAHumanRigTheClipFillsBothHumanPosesFromItsMuscleCurves)
{
    DestroyAnimationNodeState(m_Output, m_Allocator);
    // Only the human flag is set here, yet the state's root motion is read below, because the
    // human pose takes its body transform from it.
    m_Constant.human = true;
    m_Bindings.constant = m_Constant;
    m_Output = CreateAnimationNodeState(m_Constant, m_Allocator);
    ASSERT_NE(nullptr, m_Output->humanPose);
    ASSERT_NE(nullptr, m_Output->secondHumanPose);

    AnimationClipPlayable playable;
    playable.SetClip(&m_Clip);
    AllocateTreeMemory(&playable, m_Bindings);
    playable.SetTime(0.25);
    playable.SetTime(0.5);
    Evaluate(playable);
    EXPECT_FLOAT_EQ(15.0f, m_Output->humanPose->m_DoFArray[0]) << "the muscle's curve at the current time";
    EXPECT_EQ(0.0f, m_Output->humanPose->m_DoFArray[1]) << "a muscle without a curve";
    EXPECT_EQ(m_Output->rootMotion->m_RootX, m_Output->humanPose->m_RootX) << "the body as the root motion has it";
    EXPECT_FLOAT_EQ(15.0f, m_Output->secondHumanPose->m_DoFArray[0]);

    // Mirrored, the front-back muscle keeps its value; the clip still plays.
    playable.SetRootMirror(true);
    Evaluate(playable);
    EXPECT_FLOAT_EQ(15.0f, m_Output->humanPose->m_DoFArray[0]);

    ReleaseTreeMemory(&playable);
}

TEST_F(AnimationClipSamplingTest, AnAdditiveClipHandsOnItsValuesAndHumanPoseLessItsReferenceAndMovesNoRoot)
{
    MakeHuman();
    AnimationClipRecord record = TwoCurveClipRecord();
    // Curve 1 also turns the root, so that the clip's root differs from the one the reference pose has.
    record.muscleClip.indexArray[7 + 4] = 1;
    // And the left leg's first muscle, which mirroring hands to the right leg.
    record.muscleClip.indexArray[42 + 18] = 1;
    struct Case
    {
        const char* what;
        // Indexed by curve, not by output value: the first number belongs to curve 0 and the
        // second to curve 1. The list may be shorter than the number of curves.
        std::vector<float> referencePose;
        // Curve 1 (value 0 and the first muscle), then curve 0 (value 1), at time 0.5.
        float muscle;
        float value1;
    };
    const Case cases[] = {
        {"the reference pose's value", {0.25f, 12.0f}, 15.0f - 12.0f, 0.5f - 0.25f},
        {"without a reference pose the start value", {}, 15.0f - 10.0f, 0.5f},
        {"a reference pose shorter than the curves reads 0", {0.125f}, 15.0f, 0.5f - 0.125f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        record.muscleClip.valueArrayReferencePose = c.referencePose;
        AnimationClip clip{kMemTest};
        LoadClip(clip, record);
        // The binding names the clip it belongs to, so it has to point at this case's clip before
        // the tree's memory is allocated.
        m_Entry.clip = &clip;
        AnimationClipPlayable playable;
        playable.SetClip(&clip);
        AllocateTreeMemory(&playable, m_Bindings);
        playable.SetTime(0.5);

        Evaluate(playable);
        EXPECT_FLOAT_EQ(15.0f, m_Output->humanPose->m_DoFArray[0]) << "not additive: the clip's pose";
        // Kept as a copy, because the next evaluation overwrites the pose. It is compared with the
        // root motion further down.
        const kinetra::xform root = m_Output->humanPose->m_RootX;
        ASSERT_GT(std::fabs(root.q.y), 1e-3f) << "the fixture turns the root";

        playable.SetUndrivenUnset(false);
        Evaluate(playable, true);
        EXPECT_FLOAT_EQ(c.muscle, Value(0));
        EXPECT_FLOAT_EQ(c.value1, Value(1));
        EXPECT_TRUE(IsSet(2));
        EXPECT_EQ(7.0f, Value(2)) << "an undriven value keeps its default";
        EXPECT_FLOAT_EQ(c.muscle, m_Output->humanPose->m_DoFArray[0]);
        EXPECT_FLOAT_EQ(c.muscle, m_Output->secondHumanPose->m_DoFArray[0]) << "the second pose likewise";
        // A quaternion and its negative are the same rotation, so a w of either 1 or -1 means no
        // turn.
        EXPECT_NEAR(1.0f, std::fabs(m_Output->humanPose->m_RootX.q.w), 1e-6f) << "an additive layer turns no root";
        EXPECT_EQ(kinetra::float3(), m_Output->humanPose->m_RootX.t);
        EXPECT_EQ(root, m_Output->rootMotion->m_RootX) << "the root motion is the clip's own";

        // Mirrored, the reference pose is mirrored with the clip's: the sides change, the difference stays.
        playable.SetRootMirror(true);
        Evaluate(playable, true);
        // The left leg's first muscle is number 18 and the right leg's is 26. Mirroring moves the
        // curve's difference to 26, while 18 receives the right leg's muscle, which has no curve
        // and so reads 0.
        EXPECT_FLOAT_EQ(c.muscle, m_Output->humanPose->m_DoFArray[26]);
        EXPECT_EQ(0.0f, m_Output->humanPose->m_DoFArray[18]);
        ReleaseTreeMemory(&playable);
    }
}

TEST_F(AnimationClipSamplingTest, AnAdditiveLayerOfTheMixerAddsItsClipsMoveFromTheReference)
{
    AnimationClipRecord record = TwoCurveClipRecord();
    record.muscleClip.valueArrayReferencePose = {0.25f, 12.0f};
    AnimationClip additiveClip{kMemTest};
    LoadClip(additiveClip, record);
    // Both entries are copied from m_Entry and so share its curve mapping; only the clip differs.
    // The array is local, which is why m_Bindings is pointed back at m_Entry at the end.
    AnimationClipBinding entries[2];
    entries[0] = m_Entry;
    entries[1] = m_Entry;
    entries[1].clip = &additiveClip;
    m_Bindings.clips = entries;
    m_Bindings.clipCount = 2;

    AnimationClipPlayable base;
    AnimationClipPlayable added;
    base.SetClip(&m_Clip);
    added.SetClip(&additiveClip);
    AnimationLayerMixerPlayable mixer(false);
    ASSERT_TRUE(ConnectPlayables(&base, &mixer, 0, -1));
    ASSERT_TRUE(ConnectPlayables(&added, &mixer, 0, -1));
    mixer.SetInputWeight(0, 1.0f);
    mixer.SetInputWeight(1, 1.0f);
    base.SetTime(0.25);
    added.SetTime(0.5);
    AllocateTreeMemory(&mixer, m_Bindings);

    Evaluate(mixer);
    EXPECT_FLOAT_EQ(15.0f, Value(0)) << "an override layer: the second clip's own values";
    // Value 0 tells the two modes apart: 15 when the layer overrides, 12.5 + 3 = 15.5 when it
    // adds. Value 1 comes to 0.5 either way.
    mixer.GetLayerSettings(1)->additive = true;
    Evaluate(mixer);
    EXPECT_FLOAT_EQ(12.5f + (15.0f - 12.0f), Value(0)) << "the base plus the move from the reference";
    EXPECT_FLOAT_EQ(0.25f + (0.5f - 0.25f), Value(1));
    EXPECT_FALSE(IsSet(2)) << "what neither layer drives stays unset";
    // The weight scales the added move and leaves the base whole: 12.5 + 0.5 * 3 = 14.
    mixer.SetInputWeight(1, 0.5f);
    Evaluate(mixer);
    EXPECT_FLOAT_EQ(12.5f + 0.5f * 3.0f, Value(0));

    ReleaseTreeMemory(&mixer);
    mixer.DisconnectInput(1);
    mixer.DisconnectInput(0);
    m_Bindings.clips = &m_Entry;
    m_Bindings.clipCount = 1;
}

// Without a gravity curve the weight of a human clip follows loopBlendPositionY: 1 when it is set
// and 0 when it is not. The clip in the root motion test, which is not on a human rig, gets 1
// without setting that flag.
TEST_F(AnimationClipSamplingTest, AHumanClipWithoutAGravityCurveLeavesGravityOnlyWhenItKeepsItsHeightOverTheLoop)
{
    MakeHuman();
    for (const bool keepsHeight : {false, true})
    {
        AnimationClipRecord record = TwoCurveClipRecord();
        record.muscleClip.loopTime = true;
        record.muscleClip.loopBlendPositionY = keepsHeight;
        AnimationClip clip{kMemTest};
        LoadClip(clip, record);
        m_Entry.clip = &clip;
        AnimationClipPlayable playable;
        playable.SetClip(&clip);
        AllocateTreeMemory(&playable, m_Bindings);
        playable.SetTime(0.5);
        Evaluate(playable);
        EXPECT_EQ(keepsHeight ? 1.0f : 0.0f, m_Output->rootMotion->m_GravityWeight) << keepsHeight;
        ReleaseTreeMemory(&playable);
    }
}
} // namespace

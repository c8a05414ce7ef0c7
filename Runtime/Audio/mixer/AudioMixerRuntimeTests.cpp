/*
 * Builds small mixer graphs from altered copies of one test constant and checks what the runtime
 * leaves in its state, its messages and the rendered sound. A test edits a constant record, builds
 * it, moves parameters through the runtime functions, and then calls Evaluate, which carries
 * values into fader and meter states. Where sound matters, a render follows that frame. Message
 * captures are opened before the build, because the messages come out during it. The last three
 * tests let the kit mix on its own thread and wait on the host's clock instead of rendering.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <thread>

#include "Runtime/Audio/TestData/MixerTestSupport.h"

namespace
{
using namespace audiotests;
using namespace mixer;
namespace Runtime = mixer::AudioMixerRuntime;

// Follows "Audio effect " and the plug-in's name in the log message, hence the leading space. The
// test compares the whole text, so both pieces must change together with the runtime's wording.
const char* const kNotFoundTail =
    " could not be found. Check that the project contains the correct native audio plugin "
    "libraries and that the importer settings are set up correctly.";

// Adds nothing to the shared fixture; it gives these tests a suite name apart from the threaded
// ones, which override a setting.
class AudioMixerRuntimeTest : public MixerRuntimeTest
{
};

TEST_F(AudioMixerRuntimeTest, TheMasterAlwaysHasAMeterUnitAndAGroupWithAnEmbeddedFaderHasNone)
{
    Build(TestMixerConstant());
    EXPECT_NE(nullptr, m_State->groupMeterUnits[kMasterGroup]);
    EXPECT_NE(nullptr, m_State->groupMeterUnits[kMusicGroup]);
    // The effects group has a fader among its own effects, so no separate meter unit is made for
    // it.
    EXPECT_EQ(nullptr, m_State->groupMeterUnits[kEffectsGroup]);
    // The effects group's gain is its fader's to apply.
    EXPECT_NE(0, m_State->faderStates[kEffectsGroup].flags.load() & kFaderAppliesGain);
    // Only one of a group's two states may carry the gain flag. With the flag on both, the volume
    // could be applied twice.
    EXPECT_EQ(0, m_State->meterStates[kEffectsGroup].flags.load() & kFaderAppliesGain);
    EXPECT_NE(0, m_State->meterStates[kMasterGroup].flags.load() & kFaderMeters);
    // The test constant has three effects: the fader at 0, the duck at 1 and the send at 2. Tests
    // that append an effect therefore find it in slot 3.
    for (uint32_t e = 0; e < 3; ++e)
        EXPECT_NE(nullptr, m_State->effectSlots[e].unit) << e;
    // The send feeds the duck's buffer.
    EXPECT_NE(nullptr, m_State->effectSlots[1].sideChainBuffer);
    // Sender and receiver must hold the same pointer, since the buffer is the only path by which
    // the send's signal reaches the duck.
    EXPECT_EQ(m_State->effectSlots[1].sideChainBuffer, m_State->effectSlots[2].sideChainBuffer);
}

TEST_F(AudioMixerRuntimeTest, ASendWithoutASideChainTargetIsLeftOutSilently)
{
    for (const uint32_t target : {kNoIndex, 0u /* the fader: no buffer */, 7u /* past the effects */})
    {
        AudioMixerConstantRecord record = TestMixerConstant();
        // The send is effect 2. Its slot stays in the array with a null unit, so the indices of
        // the other effects do not shift.
        record.effects[2].sendTarget = target;
        LogCapture log;
        ConsoleCapture console;
        Build(record);
        EXPECT_EQ(nullptr, m_State->effectSlots[2].unit) << target;
        EXPECT_EQ(0u, log.Count()) << target;
        EXPECT_TRUE(console.Lines().empty()) << target;
    }
}

TEST_F(AudioMixerRuntimeTest, AnUnknownPlugInIsReportedOnceAsNotFoundWithoutAnInstantiationMessage)
{
    struct Case
    {
        // Codes from 1000 up index the stored plug-in names: 1000 gives entry 0, "Missing Echo",
        // and 1001 gives entry 1, "Other Missing".
        int32_t type;
        const char* reportedName;
    };
    // Code 0 names no entry of the name buffer.
    for (const Case c : {Case{1000, "Missing Echo"}, Case{1001, "Other Missing"}, Case{0, ""}})
    {
        AudioMixerConstantRecord record = TestMixerConstant();
        record.pluginEffectNames = {"Missing Echo", "Other Missing"};
        MixerEffectRecord plugin;
        plugin.type = c.type;
        plugin.group = kMusicGroup;
        record.effects.push_back(plugin);
        LogCapture log;
        ConsoleCapture console;
        Build(record);
        EXPECT_EQ(nullptr, m_State->effectSlots[3].unit);
        // A total of one together with one exact match shows that the not-found message is the
        // only thing logged.
        EXPECT_EQ(1u, log.Count()) << c.type;
        EXPECT_EQ(1u, log.CountOf(std::string("Audio effect ") + c.reportedName + kNotFoundTail)) << c.type;
        // The instantiation line belongs to kit units that cannot be made, as with type 2 further
        // down; a missing plug-in must not print it as well.
        EXPECT_EQ(0u, console.CountStartingWith("AudioMixer: Instantiation")) << c.type;
    }
}

TEST_F(AudioMixerRuntimeTest, AStoredPlugInNameResolvesToTheMixersOwnEffect)
{
    AudioMixerConstantRecord record = TestMixerConstant();
    record.pluginEffectNames = {"Receive"};
    // There are now two receivers, the duck and the appended effect, and each needs a buffer of
    // its own.
    record.numSideChainBuffers = 2;
    MixerEffectRecord plugin;
    plugin.type = 1000;
    plugin.group = kMusicGroup;
    record.effects.push_back(plugin);
    LogCapture log;
    Build(record);
    EXPECT_NE(nullptr, m_State->effectSlots[3].unit);
    // The definition is flagged as a side-chain target, so it takes the second buffer.
    EXPECT_NE(nullptr, m_State->effectSlots[3].sideChainBuffer);
    // Sharing the duck's buffer would let the send that feeds the duck drive this effect too.
    EXPECT_NE(m_State->effectSlots[1].sideChainBuffer, m_State->effectSlots[3].sideChainBuffer);
    EXPECT_EQ(0u, log.Count());
}

TEST_F(AudioMixerRuntimeTest, AKitTypeThatCannotBeMadeReportsAndPrintsItsType)
{
    AudioMixerConstantRecord record = TestMixerConstant();
    MixerEffectRecord unknown;
    unknown.type = 2; // no kit unit has this type
    unknown.group = kMusicGroup;
    MixerEffectRecord lowPass;
    lowPass.type = 3;
    lowPass.group = kMusicGroup;
    record.effects.push_back(unknown);
    // The low pass comes after the failing effect on purpose: its unit shows that one failure does
    // not end the build of the rest.
    record.effects.push_back(lowPass);
    LogCapture log;
    ConsoleCapture console;
    Build(record);
    EXPECT_EQ(1u, log.CountOf("Could not initialise internal audio effect"));
    // An assertion rather than an expectation, because taking the last line of an empty list would
    // be undefined.
    ASSERT_EQ(1u, console.CountStartingWith("AudioMixer: Instantiation"));
    EXPECT_EQ("AudioMixer: Instantiation of DSP effect of type 2 failed. The target platform does not seem to support "
              "it.\n",
              console.Lines().back());
    EXPECT_EQ(nullptr, m_State->effectSlots[3].unit);
    EXPECT_NE(nullptr, m_State->effectSlots[4].unit);
}

TEST_F(AudioMixerRuntimeTest, AFailedKitCallIsPrintedWithItsSourceLineAndCode)
{
    AudioMixerConstantRecord record = TestMixerConstant();
    // The bad pitch goes into each snapshot, so the result does not depend on which one the mixer
    // starts in.
    for (MixerSnapshotRecord& snapshot : record.snapshots)
        snapshot.values[kMusicPitch] = -1.0f; // the kit refuses a negative pitch
    ConsoleCapture console;
    Build(record);
    // The match stops before the line number, so edits that move the failing call within the
    // runtime do not break the test. The code after the number is checked separately.
    ASSERT_EQ(1u, console.CountStartingWith("FMOD error in Runtime/Audio/mixer/audiomixerruntime line "));
    EXPECT_NE(std::string::npos, console.Lines()[0].find(": code=An invalid parameter was passed. (37)\n"));
}

TEST_F(AudioMixerRuntimeTest, ASteadySourceIntoTheMusicGroupIsScaledByItsVolume)
{
    AudioMixerConstantRecord record = TestMixerConstant();
    // -6.02 dB is a gain of 10^(-6.02/20), about 0.50003, so the steady 0.5 comes out near
    // 0.25002, inside the tolerance of 1e-4.
    record.snapshots[0].values[kMusicVolume] = -6.02f;
    Build(record);
    const float value = 0.5f;
    PlaySteady(kMusicGroup, value);
    Evaluate(0.0f);
    // The first block ramps the fader from silence; the next ones hold its gain.
    Render(BlockLength());
    const std::vector<float> out = Render(BlockLength() * 2);
    // The odd step lands on even and odd samples in turn, which covers both without an assertion
    // for each sample.
    for (size_t i = 0; i < out.size(); i += 97)
        ASSERT_NEAR(0.25f, out[i], 1e-4f) << i;
}

TEST_F(AudioMixerRuntimeTest, AMutedGroupSendsItsSourcesToTheMuteGroup)
{
    AudioMixerConstantRecord record = TestMixerConstant();
    Build(record);
    Runtime::SetGroupMuted(*m_Constant, *m_State, kMusicGroup, true);
    EXPECT_EQ(m_State->muteChannelGroup,
              Runtime::GetGroupChannelGroup(*m_Constant, *m_State, ToMixerGUID(TestGroupGUID(1))));
    EXPECT_EQ(m_State->groupChannelGroups[kEffectsGroup],
              Runtime::GetGroupChannelGroup(*m_Constant, *m_State, ToMixerGUID(TestGroupGUID(2))));
    // An identifier that no group has gives null, not the mute group, so a caller can tell "no
    // such group" from "muted".
    EXPECT_EQ(nullptr, Runtime::GetGroupChannelGroup(*m_Constant, *m_State, ToMixerGUID(TestGroupGUID(9))));
    // The muted group stays in the tree.
    audiokit::ChannelGroup* parent = nullptr;
    m_State->groupChannelGroups[kMusicGroup]->getParentGroup(&parent);
    EXPECT_EQ(m_State->groupChannelGroups[kMasterGroup], parent);

    const float value = 0.5f;
    audiokit::Channel* channel = PlaySteady(kMusicGroup, value);
    // Muting changes what the lookup returns. The channel is moved to that result by hand, as a
    // source joining the group after the mute would be.
    channel->setChannelGroup(Runtime::GetGroupChannelGroup(*m_Constant, *m_State, ToMixerGUID(TestGroupGUID(1))));
    Evaluate(0.0f);
    // The comparison is exact: a muted source must add nothing, which a tolerance for quiet sound
    // would not prove.
    for (float sample : Render(BlockLength() * 2))
        ASSERT_EQ(0.0f, sample);
}

// Stored indices that point past their arrays: the run time refuses to build instead of reaching past
// them.
TEST_F(AudioMixerRuntimeTest, AConstantWithAnIndexPastItsArrayBuildsNoRunTime)
{
    // Each entry spoils one index and leaves the others valid, so a missing check cannot hide
    // behind another one. The 999s go past the parameters and the 7s past the groups.
    const std::function<void(AudioMixerConstantRecord&)> corruptions[] = {
        [](AudioMixerConstantRecord& r) { r.groups[1].volumeIndex = 999; },
        [](AudioMixerConstantRecord& r) { r.groups[2].pitchIndex = 999; },
        [](AudioMixerConstantRecord& r) { r.groups[1].parent = 7; },
        [](AudioMixerConstantRecord& r) { r.effects[0].group = 7; },
        [](AudioMixerConstantRecord& r) { r.effects[2].wetMixLevelIndex = 999; },
        [](AudioMixerConstantRecord& r) { r.effects[1].parameterIndices[3] = 999; },
    };
    for (size_t i = 0; i < std::size(corruptions); ++i)
    {
        AudioMixerConstantRecord record = TestMixerConstant();
        corruptions[i](record);
        mixer::AudioMixerConstant* constant = ReadTestConstant(record, m_Allocator);
        // Calls CreateState directly, since null is the expected answer here. The start snapshot
        // is valid, which leaves the spoiled index as the reason for the refusal.
        mixer::MixerRuntimeState* state =
            mixer::AudioMixerRuntime::CreateState(*constant, System(), m_Allocator, 0, false);
        // Does not stop the test, so the clean-up below still runs when a state is built after
        // all.
        EXPECT_EQ(nullptr, state) << i;
        if (state != nullptr)
            mixer::AudioMixerRuntime::DestroyState(state, *constant, System(), m_Allocator);
        // The constant goes last because DestroyState still takes it as an argument.
        mixer::AudioMixerConstant::Destroy(constant, m_Allocator);
    }
}

// A duration of zero, below zero or not a number completes the transition in the frame.
TEST_F(AudioMixerRuntimeTest, ATransitionOfNoDurationCompletesInTheFrame)
{
    Build(TestMixerConstant());
    for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    {
        Runtime::TransitionToSnapshot(*m_State, 1, duration);
        // No time passes in this frame, so progress can reach 1 only through the handling of the
        // duration, not by adding time.
        Evaluate(0.0f);
        EXPECT_EQ(1.0f, m_State->progress) << duration;
        EXPECT_EQ(-20.0f, Current(kMusicVolume)) << duration;
        // The music group's gain goes to its meter state and the effects group's to its fader
        // state, following which unit applies each. Both sides use the same conversion, so exact
        // equality holds.
        EXPECT_EQ(DecibelsToGain(-20.0f), m_State->meterStates[kMusicGroup].targetGain.load()) << duration;
        EXPECT_EQ(DecibelsToGain(-10.0f), m_State->faderStates[kEffectsGroup].targetGain.load()) << duration;
        // Goes back to the first snapshot, because one state serves the three durations and each
        // pass has to start from 0 dB.
        Runtime::TransitionToSnapshot(*m_State, 0, 0.0f);
        Evaluate(0.0f);
        ASSERT_EQ(0.0f, Current(kMusicVolume));
    }
}

TEST_F(AudioMixerRuntimeTest, ASnapshotWithoutTransitionsMovesEveryParameterLinearly)
{
    Build(TestMixerConstant());
    Runtime::TransitionToSnapshot(*m_State, 1, 2.0f);
    // 0.5 s of 2 s is a quarter: music is at 0.25 * -20 = -5 dB and effects at 0.25 * -10 = -2.5
    // dB.
    Evaluate(0.5f);
    EXPECT_FLOAT_EQ(-5.0f, Current(kMusicVolume));
    EXPECT_FLOAT_EQ(-2.5f, Current(kEffectsVolume));
    Evaluate(0.5f);
    EXPECT_FLOAT_EQ(-10.0f, Current(kMusicVolume));
}

TEST_F(AudioMixerRuntimeTest, AgainToTheRunningTargetOnlyChangesTheDuration)
{
    Build(TestMixerConstant());
    Runtime::TransitionToSnapshot(*m_State, 1, 2.0f);
    Evaluate(1.0f);
    EXPECT_FLOAT_EQ(0.5f, m_State->progress);
    // Progress and start values are kept. The next second adds 1/4 to 0.5, and 0.75 * -20 gives
    // -15 dB; a restart from the current -10 dB would give -12.5 dB.
    Runtime::TransitionToSnapshot(*m_State, 1, 4.0f);
    EXPECT_FLOAT_EQ(0.5f, m_State->progress);
    Evaluate(1.0f);
    EXPECT_FLOAT_EQ(0.75f, m_State->progress);
    EXPECT_FLOAT_EQ(-15.0f, Current(kMusicVolume));
}

TEST_F(AudioMixerRuntimeTest, BlendWeightsAreClampedAndNormalised)
{
    struct Case
    {
        float first, second, musicTarget;
    };
    // Music is 0 dB in the first snapshot and -20 dB in the second.
    for (const Case c : {Case{1, 3, -15.0f}, Case{-2, 1, -20.0f}, Case{0, 0, 0.0f}, Case{std::nanf(""), 1, -20.0f}})
    {
        // Each case gets a fresh state, so that no earlier blend serves as its start.
        Build(TestMixerConstant());
        const int32_t snapshots[2] = {0, 1};
        const float weights[2] = {c.first, c.second};
        Runtime::TransitionToBlend(*m_Constant, *m_State, snapshots, weights, 2, 0.0f);
        // The targets are worked out when the transition is asked for, before a frame runs.
        // Weights 1 and 3 give (1 * 0 + 3 * -20) / 4 = -15. A negative or not-a-number weight
        // counts as 0, and two zero weights give 0 instead of the result of 0/0.
        EXPECT_FLOAT_EQ(c.musicTarget, m_State->blendTargets[kMusicVolume]) << c.first << " " << c.second;
        Evaluate(0.0f);
        EXPECT_FLOAT_EQ(c.musicTarget, Current(kMusicVolume));
    }
    // Every pitch is 1 in both: weights 1 and 3 keep 1.
    Build(TestMixerConstant());
    const int32_t snapshots[2] = {0, 1};
    const float weights[2] = {1, 3};
    Runtime::TransitionToBlend(*m_Constant, *m_State, snapshots, weights, 2, 0.0f);
    // Without the division by the weights' sum this would be 4. A value equal in both snapshots
    // has to come through a blend unchanged.
    EXPECT_FLOAT_EQ(1.0f, m_State->blendTargets[kMusicPitch]);
    // An empty blend moves everything to 0.
    Runtime::TransitionToBlend(*m_Constant, *m_State, nullptr, nullptr, 0, 1.0f);
    // The blend before it was replaced without a frame, so pitch still stands at 1 and half of the
    // second brings it halfway to 0.
    Evaluate(0.5f);
    EXPECT_FLOAT_EQ(0.5f, Current(kMusicPitch));
}

TEST_F(AudioMixerRuntimeTest, EachTransitionTypeShapesItsParameter)
{
    // At a quarter of the way, smooth step gives 3 * 0.0625 - 2 * 0.015625 = 0.15625, so -3.125
    // dB; the square gives 0.0625, so -1.25 dB; the root gives 0.5, so -10 dB. The unknown type 17
    // leaves the parameter at its start value, even at the end.
    struct Case
    {
        uint32_t type;
        float atQuarter, atEnd;
    };
    // Music from 0 to -20 dB; at a quarter of the way.
    const Case cases[] = {{kTransitionLinear, -5.0f, -20.0f},
                          {kTransitionSmoothStep, -3.125f, -20.0f},
                          {kTransitionSquared, -1.25f, -20.0f},
                          {kTransitionSquareRoot, -10.0f, -20.0f},
                          {kTransitionJumpAtStart, -20.0f, -20.0f},
                          {kTransitionJumpAtEnd, 0.0f, -20.0f},
                          {17, 0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        AudioMixerConstantRecord record = TestMixerConstant();
        // Types and indices are parallel lists: a type applies to the parameter at the same
        // position. They sit on the snapshot being moved to, and that one shapes the transition.
        record.snapshots[1].transitionTypes = {c.type};
        record.snapshots[1].transitionIndices = {kMusicVolume};
        Build(record);
        Runtime::TransitionToSnapshot(*m_State, 1, 4.0f);
        Evaluate(1.0f);
        EXPECT_FLOAT_EQ(c.atQuarter, Current(kMusicVolume)) << c.type;
        // Parameters not listed stay linear.
        EXPECT_FLOAT_EQ(-2.5f, Current(kEffectsVolume)) << c.type;
        Evaluate(3.0f);
        EXPECT_FLOAT_EQ(c.atEnd, Current(kMusicVolume)) << c.type;
    }
}

TEST_F(AudioMixerRuntimeTest, AnExposedOverrideWinsUntilCleared)
{
    Build(TestMixerConstant());
    const uint32_t exposed = Runtime::FindExposedParameterIndex(*m_Constant, "MusicVolume");
    ASSERT_EQ(0u, exposed);
    // Names must match in case; a different spelling finds nothing rather than a near match.
    EXPECT_EQ(kNoIndex, Runtime::FindExposedParameterIndex(*m_Constant, "musicvolume"));
    // Takes the position in the list of exposed parameters, as the lookup returned it, not the
    // parameter's own index.
    Runtime::SetExposedParameter(*m_State, exposed, -30.0f);
    Runtime::TransitionToSnapshot(*m_State, 1, 0.0f);
    Evaluate(0.0f);
    EXPECT_EQ(-30.0f, Current(kMusicVolume));
    EXPECT_EQ(-10.0f, Current(kEffectsVolume));
    Runtime::ClearExposedParameter(*m_State, exposed);
    Evaluate(0.0f);
    // The transition went on beneath the override, so clearing it uncovers the second snapshot's
    // -20 dB and not the 0 dB from before.
    EXPECT_EQ(-20.0f, Current(kMusicVolume));
    Runtime::SetExposedParameter(*m_State, exposed, -40.0f);
    // No frame runs between setting and clearing, so the -40 never reaches the current value.
    Runtime::ClearAllExposedParameters(*m_Constant, *m_State);
    Evaluate(0.0f);
    EXPECT_EQ(-20.0f, Current(kMusicVolume));
}

TEST_F(AudioMixerRuntimeTest, SnapshotsAreFoundByTheirNamesHash)
{
    Build(TestMixerConstant());
    EXPECT_EQ(0u, Runtime::FindSnapshotIndex(*m_Constant, "Normal"));
    EXPECT_EQ(1u, Runtime::FindSnapshotIndex(*m_Constant, "Quiet"));
    EXPECT_EQ(kNoIndex, Runtime::FindSnapshotIndex(*m_Constant, "Loud"));
}

TEST_F(AudioMixerRuntimeTest, ANotANumberEffectParameterIsRefusedQuietlyAndOfferedAgain)
{
    AudioMixerConstantRecord record = TestMixerConstant();
    record.snapshots[0].values[kDuckFirst] = std::nanf("");
    ConsoleCapture console;
    Build(record);
    // Unlike the refused pitch in the earlier test, this refusal prints no line; repeated each
    // frame, it would flood the console.
    EXPECT_TRUE(console.Lines().empty());
    Evaluate(0.0f);
    // Not a number compares unequal even to itself, so the value never counts as settled, while
    // its neighbour's flag is down again.
    EXPECT_EQ(1, m_State->changed[kDuckFirst]);
    EXPECT_EQ(0, m_State->changed[kDuckFirst + 1]);
}

TEST_F(AudioMixerRuntimeTest, AnIdleMixerSuspendsBelowItsThresholdAndResumesWhenASourcePlays)
{
    Build(TestMixerConstant(), 0, true);
    EXPECT_TRUE(IsMixerSuspended(*m_State));

    const float value = 0.5f;
    audiokit::Channel* channel = PlaySteady(kMusicGroup, value);
    Evaluate(0.0f);
    EXPECT_FALSE(IsMixerSuspended(*m_State));
    // Resuming a suspended mixer leaves the countdown; the next frame that plays re-arms it.
    EXPECT_EQ(-1, m_State->meterStates[0].suspendCountdown.load());
    Evaluate(0.0f);
    int sampleRate = 0;
    System().getSoftwareFormat(&sampleRate, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The countdown is in samples, so the sample rate stands for one second of sound.
    EXPECT_EQ(sampleRate, m_State->meterStates[0].suspendCountdown.load());
    Render(BlockLength() * 4);

    channel->stop();
    // No block has been rendered since the stop, so neither the measured level nor the countdown
    // has had a chance to fall.
    Evaluate(0.0f, DecibelsToGain(-80.0f));
    EXPECT_FALSE(IsMixerSuspended(*m_State));
    // A second of silence runs the countdown out and lets the level fall below -80 dB.
    Render(unsigned(sampleRate) * 2);
    // The countdown rests at 0 once it has run out. It must not slip to -1, which is the value of
    // a countdown that is not armed.
    EXPECT_EQ(0, m_State->meterStates[0].suspendCountdown.load());
    // The threshold as a power: -80 dB is 10^(-80/10) = 1e-8.
    Evaluate(0.0f, 1e-8f);
    EXPECT_TRUE(IsMixerSuspended(*m_State));
    EXPECT_EQ(-1, m_State->meterStates[0].suspendCountdown.load());
}

TEST_F(AudioMixerRuntimeTest, DestroyingAStateGivesBackEveryBlockAndLeavesTheKitTreeWhole)
{
    Build(TestMixerConstant());
    // Counted after the build, when the mixer's tree already hangs below the manager's group.
    int groupsBefore = 0;
    m_Manager->GetChannelGroup_FX_UseVolume()->getNumGroups(&groupsBefore);
    Destroy();
    EXPECT_EQ(0, m_Allocator.Live());
    int groupsAfter = 0;
    m_Manager->GetChannelGroup_FX_UseVolume()->getNumGroups(&groupsAfter);
    // Exactly one fewer: the mixer joins the manager's group through a single child, and the
    // group's other children must stay.
    EXPECT_EQ(groupsBefore - 1, groupsAfter);
}
// The main thread moving gains, wet levels and suspension while the kit's mixer thread runs the
// faders, the send and the duck over a playing source.
class AudioMixerRuntimeThreadedTest : public MixerRuntimeTest
{
protected:
    // Blocks now go by without a call to Render, so these tests wait for the clock to move.
    bool Threaded() const override { return true; }
};

TEST_F(AudioMixerRuntimeThreadedTest, TransitionsAndSuspensionWhileTheMixerThreadRuns)
{
    AudioMixerConstantRecord record = TestMixerConstant();
    // Gives the snapshots different send levels, so the transitions also move a level that the
    // mixer thread reads.
    record.snapshots[1].values[kSendLevel] = -6.0f;
    Build(record, 0, true);
    const float value = 0.25f;
    PlaySteady(kMusicGroup, value);
    PlaySteady(kEffectsGroup, value);
    const uint64_t startClock = GetAudioHostState().dspClock;
    for (int round = 0; round < 200; ++round)
    {
        Runtime::TransitionToSnapshot(*m_State, round % 2, 0.02f);
        // Three steps of 0.01 s outlast the 0.02 s transition, so each one completes before the
        // next round turns it around.
        for (int step = 0; step < 3; ++step)
        {
            Evaluate(0.01f, DecibelsToGain(-80.0f));
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        // Suspends in rounds 0 and 100 and resumes in rounds 50 and 150. The unconditional resume
        // below ends each round awake, which the last expectation relies on.
        if (round % 50 == 0)
            Runtime::SetSuspended(*m_State, round % 100 == 0);
        Runtime::SetSuspended(*m_State, false);
        // The manager's frame writes the host values the native effects read on the mixer thread.
        m_Manager->Update();
    }
    // Wait for the mixer thread to have run a block since (however slow the machine).
    for (int i = 0; i < 4000 && std::atomic_ref<uint64_t>(GetAudioHostState().dspClock).load() == startClock; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_NE(startClock, std::atomic_ref<uint64_t>(GetAudioHostState().dspClock).load());
    EXPECT_FALSE(IsMixerSuspended(*m_State));
}
TEST_F(AudioMixerRuntimeThreadedTest, DestroyingTheStateWhileItsGroupsPlayLeavesTheSourcesPlayingOn)
{
    Build(TestMixerConstant());
    const float value = 0.25f;
    audiokit::Channel* channel = PlaySteady(kMusicGroup, value);
    // This test never calls the manager's Update, so a moving clock is the sign that the mixer
    // thread has run a block.
    const auto clock = [] { return std::atomic_ref<uint64_t>(GetAudioHostState().dspClock).load(); };
    const uint64_t started = clock();
    // Waits for a block before destroying, so the groups are really in use by the mixer thread at
    // that moment. The pass limit keeps a stalled thread from hanging the test.
    for (int i = 0; i < 4000 && clock() == started; ++i)
    {
        Evaluate(0.01f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Destroy();
    EXPECT_EQ(0, m_Allocator.Live());
    // The source's channel moved up to the manager's group and the mixer thread goes on.
    audiokit::ChannelGroup* group = nullptr;
    ASSERT_EQ(audiokit::kOk, channel->getChannelGroup(&group));
    EXPECT_EQ(m_Manager->GetChannelGroup_FX_UseVolume(), group);
    // Read again after the destruction; a value from before it could pass on blocks that were
    // mixed earlier.
    const uint64_t after = clock();
    for (int i = 0; i < 4000 && clock() == after; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_NE(after, clock());
    bool playing = false;
    EXPECT_EQ(audiokit::kOk, channel->isPlaying(&playing));
    EXPECT_TRUE(playing);
}

// The main thread muting and unmuting a group while the mixer thread runs its plug-in effect: both
// sides write the effect's flags word, the mixer its host bits before each call; the muted bit set
// last is still there after the mixer ran on.
TEST_F(AudioMixerRuntimeThreadedTest, MutingAPlugInsGroupWhileTheMixerThreadRunsIt)
{
    AudioMixerConstantRecord record = TestMixerConstant();
    record.pluginEffectNames = {"Receive"};
    record.numSideChainBuffers = 2;
    MixerEffectRecord plugin;
    plugin.type = 1000;
    plugin.group = kMusicGroup;
    record.effects.push_back(plugin);
    Build(record);
    audiokit::DSP* unit = m_State->effectSlots[3].unit;
    ASSERT_NE(nullptr, unit);
    void* userData = nullptr;
    ASSERT_EQ(audiokit::kOk, unit->getUserData(&userData));
    // The cast from a void pointer is valid only while the unit's user data is this very type, so
    // a change to what the runtime stores there must be made here too.
    auto& pluginState = *static_cast<NativeEffectState*>(userData);
    const float value = 0.25f;
    PlaySteady(kMusicGroup, value);
    const auto clock = [] { return std::atomic_ref<uint64_t>(GetAudioHostState().dspClock).load(); };
    for (int round = 0; round < 400; ++round)
    {
        // Even rounds mute and odd ones unmute. Round 399 unmutes, so the mute after the loop is a
        // real change of the bit.
        Runtime::SetGroupMuted(*m_Constant, *m_State, kMusicGroup, round % 2 == 0);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    Runtime::SetGroupMuted(*m_Constant, *m_State, kMusicGroup, true);
    // Two blocks, however slow the machine: the effect ran after the last write.
    const uint64_t muted = clock();
    // The clock counts samples. A block may already be under way when the bit is written, so the
    // first block to end proves nothing; the second one started after the write.
    for (int i = 0; i < 4000 && clock() < muted + 2 * BlockLength(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_GE(clock(), muted + 2 * BlockLength());
    // If either side wrote back a word it had read earlier, instead of changing its own bits
    // atomically, the muted bit could be lost here.
    EXPECT_NE(0u, std::atomic_ref<uint32_t>(pluginState.flags).load() & 4u);
}
} // namespace

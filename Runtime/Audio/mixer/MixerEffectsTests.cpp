/*
 * Runs the mixer's effects one block at a time through their definitions and checks samples,
 * meters and stored state against values worked out by hand. EffectRun stands in for the host: it
 * builds the effect state, calls create and release where they exist, and feeds interleaved blocks
 * to the process callback. State lives on between blocks of one EffectRun, so the order of the
 * Process calls matters within a test. Faders, slots and side-chain buffers belong to the test and
 * have to outlive the run that borrows them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Audio/mixer/MixerEffects.h"

namespace
{
using namespace mixer;

// The process callback of a kind, run as the wrapper runs it on one block.
struct EffectRun
{
    explicit EffectRun(InternalEffect kind, void* effectData = nullptr, float* sideChain = nullptr)
        : definition(MakeInternalEffectDefinition(kind))
    {
        std::memset(&state, 0, sizeof(state));
        state.sampleRate = 48000;
        // Set before create, because the duck's create replaces it with its own allocation. The
        // other kinds have no create and keep the borrowed pointer.
        state.effectData = effectData;
        state.sideChainBuffer = sideChain;
        if (definition.create != nullptr)
            definition.create(&state);
    }
    ~EffectRun()
    {
        // Only the duck frees anything here; a borrowed fader or slot has no release callback and
        // stays with the test.
        if (definition.release != nullptr)
            definition.release(&state);
    }
    // The callback takes a writable input, so it gets a copy. Its length is in frames, so the
    // sample count has to be a multiple of channels, and a side chain needs at least as many
    // samples as the input.
    std::vector<float> Process(const std::vector<float>& in, int channels)
    {
        std::vector<float> out(in.size());
        std::vector<float> input = in;
        EXPECT_EQ(0, definition.process(&state, input.data(), out.data(), unsigned(in.size() / size_t(channels)),
                                        channels, channels));
        return out;
    }

    NativeEffectDefinition definition;
    NativeEffectState state;
};

std::vector<float> Noise(size_t count)
{
    // A fixed seed repeats the same samples on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> samples(count);
    for (float& sample : samples)
        sample = value(random);
    return samples;
}

TEST(MixerEffects, AFaderAtGainOnePassesItsInputBitForBit)
{
    MixerFaderState fader;
    // Metering is on as well, to show that it leaves the output untouched.
    fader.flags = kFaderAppliesGain | kFaderMeters;
    InitFaderState(fader, 48000.0f);
    fader.targetGain = DecibelsToGain(0.0f);
    fader.currentGain = 1.0f;
    ASSERT_EQ(1.0f, fader.targetGain.load());
    EffectRun run(InternalEffect::kEmbeddedFader, &fader);
    const std::vector<float> in = Noise(2 * 256);
    const std::vector<float> out = run.Process(in, 2);
    EXPECT_EQ(0, std::memcmp(in.data(), out.data(), in.size() * sizeof(float)));
}

TEST(MixerEffects, AFaderRampReachesItsTargetAtTheLastStepOfTheBlock)
{
    MixerFaderState fader;
    fader.flags = kFaderAppliesGain;
    fader.targetGain = 0.0f;
    fader.currentGain = 0.0f;
    EffectRun run(InternalEffect::kVUFader, &fader);
    // Both gains were 0 until now, so this block ramps from 0 to 1 in steps of 1/64.
    fader.targetGain = 1.0f;
    constexpr unsigned kFrames = 64;
    const std::vector<float> out = run.Process(std::vector<float>(kFrames * 2, 1.0f), 2);
    EXPECT_EQ(0.0f, out[0]);
    EXPECT_EQ(0.0f, out[1]);
    // Frame 32 of 64 is halfway; the factor 2 skips over the interleaved channels.
    EXPECT_FLOAT_EQ(0.5f, out[2 * (kFrames / 2)]);
    EXPECT_FLOAT_EQ(float(kFrames - 1) / float(kFrames), out[2 * (kFrames - 1)]);
    EXPECT_EQ(1.0f, fader.currentGain.load());
    // At gain 1 before and after, the next block is a copy.
    const std::vector<float> in(kFrames * 2, 0.3f);
    EXPECT_EQ(in, run.Process(in, 2));
    // Away from gain 1 it ramps down and holds.
    fader.targetGain = 0.5f;
    // This block ramps from 1 to 0.5 and its output is ignored. The next one starts on the target
    // and holds it: 0.3 * 0.5 = 0.15.
    run.Process(in, 2);
    for (float sample : run.Process(in, 2))
        ASSERT_FLOAT_EQ(0.15f, sample);
}

TEST(MixerEffects, TheDecibelConversionIsTheFastPowerOfTwo)
{
    EXPECT_EQ(0.0f, DecibelsToGain(-80.0f));
    EXPECT_EQ(0.0f, DecibelsToGain(-200.0f));
    EXPECT_EQ(1.0f, DecibelsToGain(0.0f));
    // The quadratic is within about 0.3 % of the power.
    EXPECT_NEAR(0.5f, DecibelsToGain(-6.0206f), 2e-4f);
    EXPECT_NEAR(10.0f, DecibelsToGain(20.0f), 3e-2f);
    // Powers of two have a zero mantissa part, so the cubic adds nothing to the exponent.
    EXPECT_NEAR(3.0f, FastLog2(8.0f), 1e-6f);
    EXPECT_NEAR(-1.0f, FastLog2(0.5f), 1e-6f);
}

TEST(MixerEffects, TheFaderCoefficientsFollowTheSampleRate)
{
    MixerFaderState fader;
    InitFaderState(fader, 48000.0f);
    // The fast powers are coarse where the level moves by tiny steps; within a few percent of the rate.
    const double meter = 1.0 - std::pow(0.01, 1.0 / (0.3 * 48000.0));
    EXPECT_NEAR(meter, fader.meterCoefficient, meter * 0.06);
    const double peak = 1.0 - std::pow(0.1, 1.0 / (1.7 * 48000.0));
    // Compared as the loss per frame; the decay factor itself is so close to 1 that a relative
    // tolerance on it would prove little.
    EXPECT_NEAR(peak, 1.0 - fader.peakDecay, peak * 0.06);
    // A factor rounded up to 1 would keep a peak from ever falling.
    EXPECT_LT(fader.peakDecay, 1.0f);
    EXPECT_NEAR(std::pow(10.0, -0.5 / 48000.0), fader.holdDecay, 2e-6);
    EXPECT_EQ(96000, fader.holdTime);
    EXPECT_EQ(1.0f, OnePoleCoefficient(0.5f, 0.0f));
}

TEST(MixerEffects, TheMetersFollowTheOutputAndHoldTheirPeaks)
{
    MixerFaderState fader;
    fader.flags = kFaderMeters;
    InitFaderState(fader, 48000.0f);
    EffectRun run(InternalEffect::kVUFader, &fader);
    std::vector<float> block(2 * 480, 0.0f);
    // One impulse at frame 100 leaves 379 frames of decay. That is far less than the hold time of
    // 96000 frames, so the held peaks have to be exact while the running peak has dropped
    // slightly.
    block[100 * 2] = 0.8f;
    // The negative sample shows that peaks are taken from the absolute value.
    block[100 * 2 + 1] = -0.4f;
    run.Process(block, 2);
    EXPECT_EQ(0.8f, fader.channels[0].heldPeak.load());
    EXPECT_EQ(0.4f, fader.channels[1].heldPeak.load());
    EXPECT_LT(fader.channels[0].peak.load(), 0.8f);
    EXPECT_GT(fader.channels[0].peak.load(), 0.7f);
    EXPECT_EQ(fader.channels[0].heldPeak.load(), fader.totalHeldPeak.load());
    EXPECT_GT(fader.totalMeanSquare.load(), 0.0f);
}

TEST(MixerEffects, TheSuspendCountdownRunsOutAfterASecondOfBlocks)
{
    MixerFaderState fader;
    fader.flags = kFaderSuspendDetector;
    InitFaderState(fader, 48000.0f);
    fader.suspendCountdown = 48000;
    EffectRun run(InternalEffect::kVUFader, &fader);
    const std::vector<float> block(2 * 1000, 0.5f);
    for (int i = 0; i < 47; ++i)
        run.Process(block, 2);
    // 47 blocks of 1000 frames leave 1000 of 48000. Counting samples instead of frames would have
    // run out halfway.
    EXPECT_EQ(1000, fader.suspendCountdown.load());
    run.Process(block, 2);
    EXPECT_EQ(0, fader.suspendCountdown.load());
    // Another block at zero checks that the count neither goes negative nor reaches -1, the
    // suspended mark.
    run.Process(block, 2);
    EXPECT_EQ(0, fader.suspendCountdown.load());
    // The level is a power, so 0.5 settles at 0.25; 49000 frames are well over the 14400 that
    // cover 99 % of the step.
    EXPECT_NEAR(0.25f, fader.suspendLevel.load(), 0.01f);
    // Suspended stays suspended.
    fader.suspendCountdown = -1;
    run.Process(block, 2);
    EXPECT_EQ(-1, fader.suspendCountdown.load());
}

// Ratio 4 is fixed, and the zero attack and release times make the detector follow each sample at
// once, so the last sample of a block shows the settled gain.
void SetDuck(EffectRun& run, float threshold, float makeUp, float knee, float mix)
{
    const float values[kDuckParameterCount] = {threshold, 4.0f, 0.0f, 0.0f, makeUp, knee, mix};
    for (int i = 0; i < kDuckParameterCount; ++i)
        EXPECT_EQ(0, run.definition.setFloatParameter(&run.state, i, values[i]));
    // An index past the parameters is ignored.
    EXPECT_EQ(0, run.definition.setFloatParameter(&run.state, 7, 99.0f));
}

TEST(MixerEffects, TheDuckDetectsItsInputOrItsSideChainByTheMix)
{
    struct Case
    {
        float mix;
        bool inputLoud, sideChainLoud, ducks;
    };
    const Case cases[] = {
        {0.0f, true, false, true}, {0.0f, false, true, false}, {1.0f, true, false, false}, {1.0f, false, true, true}};
    for (const Case& c : cases)
    {
        std::vector<float> sideChain(256, c.sideChainLoud ? 0.9f : 0.001f);
        // A new run per case keeps the detector level of one case out of the next.
        EffectRun run(InternalEffect::kDuckVolume, nullptr, sideChain.data());
        // With no knee the curve bends right at -30 dB. The loud 0.9 has a power of 0.81, a
        // relative level of 810 and a gain of about 0.08; the quiet 0.001 gives 0.001 and stays at
        // gain 1.
        SetDuck(run, -30.0f, 0.0f, 0.0f, c.mix);
        const float x = c.inputLoud ? 0.9f : 0.001f;
        const std::vector<float> out = run.Process(std::vector<float>(256, x), 1);
        const float gain = out.back() / x;
        if (c.ducks)
            EXPECT_LT(gain, 0.5f) << c.mix << c.inputLoud;
        else
            EXPECT_FLOAT_EQ(1.0f, gain) << c.mix << c.inputLoud;
    }
}

TEST(MixerEffects, BelowTheKneeTheDuckAppliesOnlyItsMakeUpGain)
{
    std::vector<float> sideChain(128, 0.01f); // -40 dB, far under the -10 dB threshold's knee
    EffectRun run(InternalEffect::kDuckVolume, nullptr, sideChain.data());
    // The side chain's power of 0.0001 times 10 is 0.001, below the knee's start at 0.1. What
    // remains is the 6 dB make-up gain, 10^0.3 or about 2.
    SetDuck(run, -10.0f, 6.0f, 10.0f, 1.0f);
    const std::vector<float> out = run.Process(std::vector<float>(128, 0.5f), 1);
    EXPECT_FLOAT_EQ(0.5f * std::pow(10.0f, 0.3f), out.back());
    float buffer[2] = {};
    EXPECT_EQ(0, run.definition.getFloatBuffer(&run.state, "", buffer, 2));
    EXPECT_NEAR(6.0f, buffer[1], 1e-4f);
}

TEST(MixerEffects, ASendRampsItsShareIntoTheTargetBufferAcrossOneBlock)
{
    MixerEffectSlot slot;
    std::vector<float> target(8, 0.0f);
    slot.sideChainBuffer = target.data();
    slot.sendLevel = 0.0f;
    slot.wetGain = 1.0f;
    EffectRun run(InternalEffect::kSend, &slot);
    const std::vector<float> in(8, 0.5f);
    EXPECT_EQ(in, run.Process(in, 2));
    // The ramp counts samples, not frames, so the two channels of a frame differ by one step of
    // 1/8.
    for (size_t i = 0; i < target.size(); ++i)
        EXPECT_FLOAT_EQ(0.5f * float(i) / 8.0f, target[i]) << i;
    EXPECT_FLOAT_EQ(1.0f, slot.sendLevel.load());

    // The receiver adds what the senders left.
    EffectRun receive(InternalEffect::kReceive, nullptr, target.data());
    const std::vector<float> received = receive.Process(std::vector<float>(8, 1.0f), 2);
    // The last sample carries 0.5 * 7/8 = 0.4375 from the send on top of its own 1.
    EXPECT_FLOAT_EQ(1.0f + 0.5f * 7.0f / 8.0f, received[7]);
}

TEST(MixerEffects, TheMixersEffectsAreListedAsOneLibrary)
{
    NativeEffectDefinition** definitions = nullptr;
    const int count = GetMixerEffectLibrary(&definitions);
    ASSERT_EQ(5, count);
    EXPECT_STREQ("Duck Volume", definitions[0]->name);
    EXPECT_EQ(uint32_t(kDuckParameterCount), definitions[0]->parameterCount);
    // Index 1 has to be the ratio both here and in DuckVolumeParameter.
    EXPECT_STREQ("Ratio", definitions[0]->parameters[1].name);
    EXPECT_EQ(100.0f, definitions[0]->parameters[6].displayScale);
    EXPECT_EQ(kNativeEffectSideChainTarget, definitions[1]->flags);
    EXPECT_EQ(0u, definitions[2]->flags);
    // These literal sizes pin the layout of the two structs, so an added or resized field that
    // changes them fails here.
    EXPECT_EQ(136u, definitions[3]->structSize);
    EXPECT_EQ(64u, definitions[4]->parameterStructSize);
}
} // namespace

// The kit's own effect units, checked sample by sample on the manually rendered mixer: filters by
// their gain at a frequency, delays by where an impulse comes back, parameters by their ranges.
#include <cmath>
#include <string>

#include "Shims/AudioKit/TestData/AudioKitTestSupport.h"

namespace
{
using namespace audiokit;
using namespace audiokit::testing;

constexpr float kEffectsPi = 3.14159265358979f;

// The peak is 0.5, so the RMS over whole cycles is about 0.354.
std::vector<float> EffectsSine(float hertz, int frames, int rate)
{
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[size_t(i)] = 0.5f * std::sin(2 * kEffectsPi * hertz * float(i) / float(rate));
    return samples;
}

// Needs from to be below the number of samples, or the division has nothing to average over. The
// sum is kept in double because thousands of small squares would lose precision in a float.
float EffectsRms(const std::vector<float>& samples, size_t from)
{
    double sum = 0;
    for (size_t i = from; i < samples.size(); ++i)
        sum += double(samples[i]) * double(samples[i]);
    return float(std::sqrt(sum / double(samples.size() - from)));
}

// Uses EXPECT because ASSERT works only in functions that return void. A failed creation is
// recorded and gives null. On the master group the unit hears everything the test plays.
DSP* EffectOnMaster(ManualSystem& s, DSPType type)
{
    DSP* dsp = nullptr;
    EXPECT_EQ(s.system->createDSPByType(type, &dsp), kOk);
    if (dsp)
    {
        EXPECT_EQ(s.master->addDSP(dsp, nullptr), kOk);
    }
    return dsp;
}

// The gain in dB a unit of `type` gives a sine, measured after the filter settled.
float EffectsGainDb(DSPType type, float cutoff, float hertz)
{
    constexpr int kRate = 48000;
    ManualSystem s(kSpeakerModeMono, 64, kRate);
    DSP* dsp = EffectOnMaster(s, type);
    EXPECT_EQ(dsp->setParameter(0, cutoff), kOk);
    // Half a second gives 24000 frames, and both RMS values use the last 12000. That window holds
    // 25 whole cycles at 100 Hz and 2500 at 10000 Hz, so no partial cycle skews the ratio. An
    // output a tenth as strong as the input comes out as -20 dB.
    const std::vector<float> sine = EffectsSine(hertz, kRate / 2, kRate);
    s.Play(s.Sub(s.Make(FloatSound(sine, 1, kRate))));
    const std::vector<float> out = s.Render(unsigned(sine.size()));
    return 20.0f * std::log10(EffectsRms(out, out.size() / 2) / EffectsRms(sine, sine.size() / 2));
}

TEST(AudioKitEffects, LowPassAndHighPassCutTheOtherSideOfTheirCutoff)
{
    // The test tones lie a decade to either side of the 1000 Hz cut-off: one must fall by more
    // than 20 dB, the other stay within 1 dB.
    EXPECT_LT(EffectsGainDb(kDSPTypeLowPass, 1000, 10000), -20.0f);
    EXPECT_NEAR(EffectsGainDb(kDSPTypeLowPass, 1000, 100), 0.0f, 1.0f);
    EXPECT_LT(EffectsGainDb(kDSPTypeHighPass, 1000, 100), -20.0f);
    EXPECT_NEAR(EffectsGainDb(kDSPTypeHighPass, 1000, 10000), 0.0f, 1.0f);
    // One pole: 6 dB per octave, so a decade above the cut-off falls by about 20 dB.
    EXPECT_LT(EffectsGainDb(kDSPTypeLowPassSimple, 1000, 10000), -12.0f);
    EXPECT_NEAR(EffectsGainDb(kDSPTypeLowPassSimple, 1000, 100), 0.0f, 1.0f);
}

TEST(AudioKitEffects, EchoRepeatsAnImpulseAfterItsDelayScaledByTheDecay)
{
    constexpr int kRate = 44100;
    ManualSystem s(kSpeakerModeMono, 64, kRate);
    DSP* echo = EffectOnMaster(s, kDSPTypeEcho);
    // Parameter 0 is the delay in milliseconds: 100 ms at 44100 Hz is 4410 frames.
    ASSERT_EQ(echo->setParameter(0, 100.0f), kOk);
    ASSERT_EQ(echo->setParameter(3, 0.5f), kOk); // dry
    std::vector<float> impulse(size_t(kRate / 4), 0.0f);
    impulse[0] = 1.0f;
    s.Play(s.Sub(s.Make(FloatSound(impulse, 1, kRate))));
    const std::vector<float> out = s.Render(unsigned(impulse.size()));
    for (size_t i = 0; i < out.size(); ++i)
    {
        // Frame 0 is the impulse times the dry level of 0.5. The first repeat comes at full
        // strength, the second at half, which is the decay the unit starts with as the test never
        // sets it. A third would fall on frame 13230, beyond the 11025 rendered.
        const float expected = i == 0 ? 0.5f : i == 4410 ? 1.0f : i == 8820 ? 0.5f : 0.0f;
        ASSERT_EQ(out[i], expected) << "frame " << i;
    }
}

TEST(AudioKitEffects, EachTypeNamesItselfAndRefusesValuesOutsideItsRanges)
{
    struct Case
    {
        DSPType type;
        const char* name;
        int parameters;
        int index;
        float below, above, initial;
    };
    // Each row gives the parameter count, then one parameter's index, a value just below its
    // range, one just above, and its initial value. For the low pass, 9.9 and 22001 are refused
    // and 5000 is what it starts with.
    const Case cases[] = {
        {kDSPTypeLowPass, "Lowpass", 2, 0, 9.9f, 22001, 5000},
        {kDSPTypeLowPassSimple, "Lowpass Simple", 1, 0, 9.9f, 22001, 5000},
        {kDSPTypeHighPass, "Highpass", 2, 1, 0.9f, 10.1f, 1},
        {kDSPTypeEcho, "Echo", 5, 0, 9, 5001, 500},
        {kDSPTypeDistortion, "Distortion", 1, 0, -0.1f, 1.1f, 0.5f},
        {kDSPTypeChorus, "Chorus", 8, 4, 0.05f, 101, 40},
        {kDSPTypeReverb, "SFX Reverb", 14, kReverbRoom, -10001, 1, -10000},
    };
    ManualSystem s;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        DSP* dsp = nullptr;
        ASSERT_EQ(s.system->createDSPByType(c.type, &dsp), kOk);
        char name[32] = {};
        ASSERT_EQ(dsp->getInfo(name, nullptr, nullptr, nullptr, nullptr), kOk);
        EXPECT_EQ(std::string(name), c.name);
        int count = 0;
        ASSERT_EQ(dsp->getNumParameters(&count), kOk);
        EXPECT_EQ(count, c.parameters);
        float value = 0;
        ASSERT_EQ(dsp->getParameter(c.index, &value, nullptr, 0), kOk);
        EXPECT_EQ(value, c.initial);
        EXPECT_EQ(dsp->setParameter(c.index, c.below), kErrInvalidParam);
        EXPECT_EQ(dsp->setParameter(c.index, c.above), kErrInvalidParam);
        // The kit's own effects answer NaN with kErrInvalidParam from their range check;
        // DSP::setParameter returns kErrInvalidFloat just for a caller's unit.
        EXPECT_EQ(dsp->setParameter(c.index, std::nanf("")), kErrInvalidParam);
        // The count itself is the first index past the end. The read that follows shows that none
        // of the refused calls changed the value.
        EXPECT_EQ(dsp->setParameter(c.parameters, c.initial), kErrInvalidParam);
        ASSERT_EQ(dsp->getParameter(c.index, &value, nullptr, 0), kOk);
        EXPECT_EQ(value, c.initial);
        EXPECT_EQ(dsp->release(), kOk);
    }
    DSP* dsp = nullptr;
    // A type value that the kit makes no unit for must fail and leave the pointer null.
    EXPECT_EQ(s.system->createDSPByType(DSPType(2), &dsp), kErrInvalidParam);
    EXPECT_EQ(dsp, nullptr);
}

// The mixer unit sums; a neutral setting of each shaping effect leaves a constant as it is, and a
// bypassed effect passes it through whatever its setting.
TEST(AudioKitEffects, NeutralSettingsAndBypassPassTheSignalThrough)
{
    struct Case
    {
        DSPType type;
        // Index and value pairs set on top of the unit's initial values; an empty list tests the
        // unit as created.
        std::vector<std::pair<int, float>> parameters;
        float expected;
    };
    const Case cases[] = {
        {kDSPTypeMixer, {}, 0.25f},
        {kDSPTypeDistortion, {{0, 0.0f}}, 0.25f},
        {kDSPTypeChorus, {{0, 1.0f}, {1, 0.0f}, {2, 0.0f}, {3, 0.0f}}, 0.25f},
        {kDSPTypeEcho, {{4, 0.0f}}, 0.25f},
        {kDSPTypeReverb, {{kReverbLevel, -10000}}, 0.25f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.type));
        ManualSystem s;
        DSP* dsp = EffectOnMaster(s, c.type);
        for (const auto& [index, value] : c.parameters)
            ASSERT_EQ(dsp->setParameter(index, value), kOk);
        // The sound has 4800 frames and 2000 are rendered, so its end can't put zeros among the
        // compared samples.
        s.Play(s.Sub(s.Make(FloatSound(std::vector<float>(4800, 0.25f), 1, 48000))));
        for (float sample : s.Render(2000))
            ASSERT_FLOAT_EQ(sample, c.expected);
    }
    ManualSystem s;
    DSP* distortion = EffectOnMaster(s, kDSPTypeDistortion);
    ASSERT_EQ(distortion->setParameter(0, 0.9f), kOk);
    s.Play(s.Sub(s.Make(FloatSound(std::vector<float>(4800, 0.25f), 1, 48000))));
    // Shows first that this setting really changes the signal, from 0.25 to above 0.5. Without
    // that, the bypass check below would pass for an effect that did nothing.
    EXPECT_GT(s.Render(10)[9], 0.5f);
    ASSERT_EQ(distortion->setBypass(true), kOk);
    EXPECT_EQ(s.Render(10)[9], 0.25f);
}

TEST(AudioKitEffects, ReverbRingsOnAfterItsInputStopsForAboutItsDecayTime)
{
    ManualSystem s;
    DSP* reverb = EffectOnMaster(s, kDSPTypeReverb);
    // The room level starts at -10000, as the table of ranges above has it; 0 raises it so that
    // there is a tail to measure.
    ASSERT_EQ(reverb->setParameter(kReverbRoom, 0.0f), kOk);
    ASSERT_EQ(reverb->setParameter(kReverbDecayTime, 0.5f), kOk);
    s.Play(s.Sub(s.Make(FloatSound(EffectsSine(440, 4800, 48000), 1, 48000))));
    // Uses up the whole input, so what is rendered next holds just the reverb's tail.
    s.Render(4800);
    const std::vector<float> early(s.Render(4800));
    s.Render(48000); // a second later: long past the decay time
    const std::vector<float> late(s.Render(4800));
    EXPECT_GT(EffectsRms(early, 0), 0.01f);
    // The late window starts 1.1 seconds after the input stopped, over twice the decay time. A
    // factor of 100 is a fall of 40 dB.
    EXPECT_LT(EffectsRms(late, 0), EffectsRms(early, 0) / 100);
}
} // namespace

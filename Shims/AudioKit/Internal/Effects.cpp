// The kit's own effect units: textbook filters and delays, one state per unit, run by the mixer
// under the system's lock like any unit of the caller's.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Shims/AudioKit/Internal/Kit.h"

using namespace audiokit;
using namespace audiokit::detail;

namespace
{
// Sizes the per-channel state arrays in the filters and the reverb; ReadEffect caps the channel
// count to it before any effect runs.
constexpr int kMaxChannels = 8;
constexpr float kPi = 3.14159265358979f;

// Row i of a table describes values[i], so the order of the rows is the parameter numbering that
// callers use.
struct ParameterRange
{
    float low, high, initial;
};

// The common part of every effect: its rate, its channel count and its parameters.
struct Effect
{
    // Effects are deleted through an Effect pointer, so the delay lines held by the derived
    // structs are freed only because this is virtual.
    virtual ~Effect() = default;
    virtual void Process(const float* in, float* out, unsigned frames, int channels) = 0;
    // Works out the coefficients after a parameter changed.
    virtual void Changed() {}

    // Replaced by the system's sample rate in NewEffectUnit before the first Changed, since the
    // coefficients depend on it.
    float rate = 48000;
    const ParameterRange* ranges = nullptr;
    int count = 0;
    // One array serves all effects, so no range table may have more rows than this.
    float values[kReverbParameterCount] = {};
};

// A direct-form biquad per channel; a low-pass or high-pass by the usual bilinear design.
struct Biquad
{
    // The defaults pass the input through unchanged until Design has run.
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1[kMaxChannels] = {}, x2[kMaxChannels] = {}, y1[kMaxChannels] = {}, y2[kMaxChannels] = {};

    // Sets the coefficients only and keeps the sample history, so a parameter can change in
    // mid-sound without restarting the filter. The low-pass has gain 1 at 0 Hz; the high-pass has
    // gain 0 there and 1 at half the sample rate.
    void Design(bool highPass, float cutoff, float q, float rate)
    {
        // The clamp keeps w below pi: at half the rate sin(w), and with it alpha, would fall to
        // zero. At 44100 Hz a cut-off of 22000 becomes 21609.
        const float w = 2 * kPi * std::min(cutoff, rate * 0.49f) / rate;
        const float alpha = std::sin(w) / (2 * q);
        const float c = std::cos(w);
        // All the coefficients are divided by a0, so Run needs no division per sample.
        const float a0 = 1 + alpha;
        if (highPass)
        {
            b0 = (1 + c) / 2 / a0;
            b1 = -(1 + c) / a0;
        }
        else
        {
            b0 = (1 - c) / 2 / a0;
            b1 = (1 - c) / a0;
        }
        b2 = b0;
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }

    void Run(const float* in, float* out, unsigned frames, int channels)
    {
        for (unsigned i = 0; i < frames; ++i)
            for (int ch = 0; ch < channels; ++ch)
            {
                const size_t at = size_t(i) * size_t(channels) + size_t(ch);
                // Read before out[at] is written, so the filter also works when both pointers name
                // the same buffer.
                const float x = in[at];
                const float y = b0 * x + b1 * x1[ch] + b2 * x2[ch] - a1 * y1[ch] - a2 * y2[ch];
                x2[ch] = x1[ch];
                x1[ch] = x;
                y2[ch] = y1[ch];
                y1[ch] = y;
                out[at] = y;
            }
    }
};

// Resonance 1 is a flat (Butterworth) response; higher values peak at the cut-off.
constexpr float kResonanceQ = 0.70710678f;

// Cut-off in Hz, then resonance. The resonance starts at 1, which keeps the q that Design divides
// by away from zero.
const ParameterRange kPassRanges[] = {{10, 22000, 5000}, {1, 10, 1}};

struct PassEffect final : Effect
{
    explicit PassEffect(bool highPass) : highPass(highPass) {}
    void Changed() override { filter.Design(highPass, values[0], values[1] * kResonanceQ, rate); }
    void Process(const float* in, float* out, unsigned frames, int channels) override
    {
        filter.Run(in, out, frames, channels);
    }
    bool highPass;
    Biquad filter;
};

const ParameterRange kSimpleLowPassRanges[] = {{10, 22000, 5000}};

// One pole: cheap, 6 dB per octave.
struct SimpleLowPassEffect final : Effect
{
    // The share of the gap to the input closed each frame: 5000 Hz at 48000 Hz gives 1 -
    // exp(-0.654), about 0.48. It stays between 0 and 1, so the output never overshoots its input.
    void Changed() override { k = 1 - std::exp(-2 * kPi * values[0] / rate); }
    void Process(const float* in, float* out, unsigned frames, int channels) override
    {
        for (unsigned i = 0; i < frames; ++i)
            for (int ch = 0; ch < channels; ++ch)
            {
                const size_t at = size_t(i) * size_t(channels) + size_t(ch);
                y[ch] += k * (in[at] - y[ch]);
                out[at] = y[ch];
            }
    }
    float k = 1;
    float y[kMaxChannels] = {};
};

// A ring of frames per channel, long enough for the longest delay an effect allows.
struct DelayLine
{
    KitVector<float, kMemoryDSPBuffer> samples;
    size_t length = 0, write = 0;
    int channels = 0;

    // Clears the line as well as sizing it, so any tail still sounding is lost. The extra frame
    // makes a delay of exactly `frames` readable before the current frame is written.
    void Size(size_t frames, int channelCount)
    {
        length = frames + 1;
        channels = channelCount;
        samples.assign(length * size_t(channelCount), 0.0f);
        write = 0;
    }
    // Valid delays run from 1 to length - 1, counted back from the frame about to be written.
    // Adding length first keeps the unsigned subtraction from wrapping: with length 5, write 1 and
    // delay 3 it reads frame 3.
    float Read(size_t delay, int ch) const
    {
        return samples[((write + length - delay) % length) * size_t(channels) + size_t(ch)];
    }
    // Linear interpolation between the two frames around a fractional delay.
    float ReadFraction(float delay, int ch) const
    {
        // A delay of 2.25 frames gives three quarters of the frame 2 back and one quarter of the
        // frame 3 back. Both reads are held within 1 and length - 1.
        const size_t whole = size_t(delay);
        const float fraction = delay - float(whole);
        const float a = Read(std::max<size_t>(whole, 1), ch);
        const float b = Read(std::min(std::max<size_t>(whole + 1, 1), length - 1), ch);
        return a + (b - a) * fraction;
    }
    void Write(float value, int ch) { samples[write * size_t(channels) + size_t(ch)] = value; }
    // To be called once per frame, after every channel is written, because the channels share one
    // write position.
    void Advance() { write = (write + 1) % length; }
};

const ParameterRange kEchoRanges[] = {{10, 5000, 500}, {0, 1, 0.5f}, {0, 16, 0}, {0, 1, 1}, {0, 1, 1}};

// out = dry x + wet d, where the line holds x + decay d: an impulse repeats every delay, scaled by
// the decay each time.
struct EchoEffect final : Effect
{
    // Milliseconds to frames: 500 ms at 48000 Hz is 24000. The minimum of one frame matters
    // because a delay of 0 would read the oldest frame in the ring.
    void Changed() override { delayFrames = std::max<size_t>(1, size_t(std::lround(values[0] * 0.001f * rate))); }
    void Process(const float* in, float* out, unsigned frames, int channels) override
    {
        // The line starts with 0 channels, so the first block allocates it. It is sized for the
        // longest delay, 5 seconds, so moving the delay later needs no new memory and keeps the
        // echoes already in the line.
        if (line.channels != channels)
            line.Size(size_t(5.0f * rate) + 1, channels);
        for (unsigned i = 0; i < frames; ++i)
        {
            for (int ch = 0; ch < channels; ++ch)
            {
                const size_t at = size_t(i) * size_t(channels) + size_t(ch);
                // Must come before the write, since the new frame contains the delayed one scaled
                // by the decay. With decay 0.5 the repeats come back at 1, 0.5 and 0.25 of the wet
                // level.
                const float delayed = line.Read(delayFrames, ch);
                line.Write(in[at] + delayed * values[1], ch);
                out[at] = in[at] * values[3] + delayed * values[4];
            }
            line.Advance();
        }
    }
    size_t delayFrames = 1;
    DelayLine line;
};

const ParameterRange kDistortionRanges[] = {{0, 1, 0.5f}};

// A soft clipper whose knee sharpens with the level.
struct DistortionEffect final : Effect
{
    void Process(const float* in, float* out, unsigned frames, int channels) override
    {
        // Stopping short of 1 keeps the divisor on the next line above zero. Level 0.5 gives k =
        // 2, which lifts an input of 0.5 to 0.75 and leaves 0 and full scale where they are.
        const float level = std::min(values[0], 0.999f);
        const float k = 2 * level / (1 - level);
        for (size_t i = 0, n = size_t(frames) * size_t(channels); i < n; ++i)
            out[i] = (1 + k) * in[i] / (1 + k * std::fabs(in[i]));
    }
};

// In order: dry level, the three tap levels, delay in milliseconds, sweep rate in Hz, sweep depth
// and feedback.
const ParameterRange kChorusRanges[] = {{0, 1, 0.5f},    {0, 1, 0.5f},  {0, 1, 0.5f},  {0, 1, 0.5f},
                                        {0.1f, 100, 40}, {0, 20, 0.8f}, {0, 1, 0.03f}, {0, 1, 0}};

// Three taps around the delay, each swept by the same oscillator a quarter turn apart.
struct ChorusEffect final : Effect
{
    void Process(const float* in, float* out, unsigned frames, int channels) override
    {
        // The longest delay is 100 ms and full depth can double it, hence 0.2 seconds; the spare
        // frames leave room for the interpolation's second read.
        if (line.channels != channels)
            line.Size(size_t(0.2f * rate) + 2, channels);
        const float delay = values[4] * 0.001f * rate;
        const float step = 2 * kPi * values[5] / rate;
        for (unsigned i = 0; i < frames; ++i)
        {
            for (int ch = 0; ch < channels; ++ch)
            {
                const size_t at = size_t(i) * size_t(channels) + size_t(ch);
                float wet = 0;
                for (int tap = 0; tap < 3; ++tap)
                {
                    // Depth scales the delay both ways: 40 ms at 48000 Hz is 1920 frames, and a
                    // depth of 0.03 moves it by about 58 frames either side.
                    const float sweep = 1 + values[6] * std::sin(phase + float(tap) * kPi * 0.5f);
                    // At full depth the sweep reaches zero, so the delay is held at one frame, the
                    // shortest the line can read.
                    wet += values[1 + tap] * line.ReadFraction(std::max(delay * sweep, 1.0f), ch);
                }
                // Dividing by the number of taps keeps the loop gain no higher than the feedback
                // value, even with all three taps at full level.
                line.Write(in[at] + wet * values[7] / 3, ch);
                out[at] = in[at] * values[0] + wet;
            }
            line.Advance();
            // Advances once per frame so that all channels sweep together. Wrapping keeps the
            // phase small, where a float still resolves the step.
            phase = std::fmod(phase + step, 2 * kPi);
        }
    }
    float phase = 0;
    DelayLine line;
};

const ParameterRange kReverbRanges[] = {
    {-10000, 0, 0},         {-10000, 0, -10000}, {-10000, 0, 0},    {0.1f, 20, 1},    {0.1f, 2, 0.5f},
    {-10000, 1000, -10000}, {0, 0.3f, 0.02f},    {-10000, 2000, 0}, {0, 0.1f, 0.04f}, {0, 100, 100},
    {0, 100, 100},          {20, 20000, 5000},   {-10000, 0, 0},    {20, 1000, 250},
};

// Hundredths of a decibel to linear gain: -2000 gives 0.1. The bottom of the range, -10000, gives
// true silence rather than a tiny gain.
float Millibels(float mb)
{
    return mb <= -10000 ? 0.0f : std::pow(10.0f, mb / 2000.0f);
}

// Four parallel combs and two all-passes (Schroeder): the combs' feedback gives the decay time, the
// room and reverb levels the wet gain, a one-pole in each comb the high-frequency ratio.
struct ReverbEffect final : Effect
{
    static constexpr float kCombSeconds[4] = {0.0297f, 0.0371f, 0.0411f, 0.0437f};
    static constexpr float kAllPassSeconds[2] = {0.005f, 0.0017f};

    void Changed() override
    {
        dry = Millibels(values[kReverbDryLevel]);
        // Adding levels multiplies their gains. The quarter offsets the summing of four combs.
        wet = Millibels(values[kReverbRoom] + values[kReverbLevel]) * 0.25f;
        // Each comb must fall by 60 dB, a factor of 0.001, over the decay time whatever its
        // length. For 0.0297 s and a decay of 1 s the gain is about 0.81 per pass, over some 34
        // passes.
        for (int c = 0; c < 4; ++c)
            feedback[c] = std::pow(10.0f, -3.0f * kCombSeconds[c] / values[kReverbDecayTime]);
        // A ratio of 2 gives no damping, 0.5 gives 0.75. The cap below 1 keeps the one-pole
        // following its input.
        damping = std::clamp(1.0f - values[kReverbDecayHFRatio] * 0.5f, 0.0f, 0.95f);
        diffusion = 0.7f * values[kReverbDiffusion] / 100.0f;
    }
    void Process(const float* in, float* out, unsigned frames, int channels) override
    {
        // All six lines are sized together, so the first comb's channel count speaks for the rest.
        if (combs[0].channels != channels)
        {
            for (int c = 0; c < 4; ++c)
                combs[c].Size(size_t(kCombSeconds[c] * rate), channels);
            for (int a = 0; a < 2; ++a)
                allPasses[a].Size(size_t(kAllPassSeconds[a] * rate), channels);
            std::fill(std::begin(lowState), std::end(lowState), 0.0f);
        }
        for (unsigned i = 0; i < frames; ++i)
        {
            for (int ch = 0; ch < channels; ++ch)
            {
                const size_t at = size_t(i) * size_t(channels) + size_t(ch);
                float sum = 0;
                for (int c = 0; c < 4; ++c)
                {
                    // Size adds one frame, so length - 1 is the delay it was asked for.
                    const float delayed = combs[c].Read(combs[c].length - 1, ch);
                    // Laid out with a fixed stride of kMaxChannels, so the index does not depend
                    // on the current channel count.
                    float& low = lowState[c * kMaxChannels + ch];
                    low = delayed * (1 - damping) + low * damping;
                    combs[c].Write(in[at] + low * feedback[c], ch);
                    // Takes the undamped sample: damping acts only on what is fed back, so highs
                    // fade a little more on each pass.
                    sum += delayed;
                }
                // The all-passes run in series, each taking the last one's output through `sum`.
                // They thicken the echoes without changing the level of any frequency.
                for (int a = 0; a < 2; ++a)
                {
                    const float delayed = allPasses[a].Read(allPasses[a].length - 1, ch);
                    const float v = sum + delayed * diffusion;
                    allPasses[a].Write(v, ch);
                    sum = delayed - v * diffusion;
                }
                out[at] = in[at] * dry + sum * wet;
            }
            for (DelayLine& comb : combs)
                comb.Advance();
            for (DelayLine& allPass : allPasses)
                allPass.Advance();
        }
    }
    float dry = 1, wet = 0, damping = 0, diffusion = 0.7f;
    float feedback[4] = {};
    float lowState[4 * kMaxChannels] = {};
    DelayLine combs[4];
    DelayLine allPasses[2];
};

// The void pointer must have been stored as an Effect pointer, as NewEffectUnit does, for this
// cast to hold.
Effect* Of(DSPState* state)
{
    return static_cast<Effect*>(state->pluginData);
}

Result ReadEffect(DSPState* state, float* in, float* out, unsigned length, int inChannels, int)
{
    Of(state)->Process(in, out, length, std::min(inChannels, kMaxChannels));
    return kOk;
}

Result SetEffectParameter(DSPState* state, int index, float value)
{
    Effect& effect = *Of(state);
    const ParameterRange& range = effect.ranges[index];
    // Written as a negated test so that NaN, which fails every comparison, is refused too. A
    // refused value leaves the old one in force; nothing is clamped.
    if (!(value >= range.low && value <= range.high))
        return kErrInvalidParam;
    effect.values[index] = value;
    effect.Changed();
    return kOk;
}

// Either output may be null. The text buffer must hold at least 32 bytes.
Result GetEffectParameter(DSPState* state, int index, float* value, char* valueText)
{
    const float current = Of(state)->values[index];
    if (value)
        *value = current;
    if (valueText)
        std::snprintf(valueText, 32, "%.2f", double(current));
    return kOk;
}

Result ReleaseEffect(DSPState* state)
{
    Delete(Of(state));
    state->pluginData = nullptr;
    return kOk;
}

// Takes the count from the table itself, so the two cannot drift apart. A failed allocation passes
// through as null.
template <size_t N> Effect* Made(Effect* effect, const ParameterRange (&ranges)[N])
{
    if (effect)
    {
        effect->ranges = ranges;
        effect->count = int(N);
    }
    return effect;
}

// Sets the name before allocating, so on a null result the caller can tell a failed allocation
// (name set) from an unknown type (name still null).
Effect* NewEffect(DSPType type, const char** name)
{
    switch (type)
    {
    case kDSPTypeLowPass:
        *name = "Lowpass";
        return Made(New<PassEffect>(false), kPassRanges);
    case kDSPTypeHighPass:
        *name = "Highpass";
        return Made(New<PassEffect>(true), kPassRanges);
    case kDSPTypeLowPassSimple:
        *name = "Lowpass Simple";
        return Made(New<SimpleLowPassEffect>(), kSimpleLowPassRanges);
    case kDSPTypeEcho:
        *name = "Echo";
        return Made(New<EchoEffect>(), kEchoRanges);
    case kDSPTypeDistortion:
        *name = "Distortion";
        return Made(New<DistortionEffect>(), kDistortionRanges);
    case kDSPTypeChorus:
        *name = "Chorus";
        return Made(New<ChorusEffect>(), kChorusRanges);
    case kDSPTypeReverb:
        *name = "SFX Reverb";
        return Made(New<ReverbEffect>(), kReverbRanges);
    default:
        return nullptr;
    }
}
} // namespace

Result audiokit::detail::NewEffectUnit(SystemImpl& system, DSPType type, Unit** made)
{
    if (type == kDSPTypeMixer)
    {
        // A plain summing unit: no read callback, so the mix passes through.
        *made = NewUnit(system, Unit::Kind::kUser, "Mixer");
        return *made ? kOk : kErrMemory;
    }
    const char* name = nullptr;
    Effect* effect = NewEffect(type, &name);
    if (!effect)
        return name ? kErrMemory : kErrInvalidParam;
    Unit* unit = NewUnit(system, Unit::Kind::kUser, name);
    if (!unit)
    {
        // The unit that would have owned the effect was not made, so it has to be freed here.
        Delete(effect);
        return kErrMemory;
    }
    effect->rate = float(system.sampleRate);
    // Fills the values directly, because SetEffectParameter would work out the coefficients once
    // per parameter, from a half-filled set. One Changed call follows when the rate and all values
    // are in place.
    for (int i = 0; i < effect->count; ++i)
        effect->values[i] = effect->ranges[i].initial;
    effect->Changed();
    // Copies at most one byte less than the field, relying on the last byte still being zero from
    // the unit's empty description.
    std::strncpy(unit->description.name, name, sizeof(unit->description.name) - 1);
    unit->description.read = &ReadEffect;
    unit->description.release = &ReleaseEffect;
    unit->description.setParameter = &SetEffectParameter;
    unit->builtInEffect = true;
    unit->description.getParameter = &GetEffectParameter;
    unit->description.numParameters = effect->count;
    // From here the unit's state owns the effect, and ReleaseEffect frees it.
    unit->state.pluginData = effect;
    *made = unit;
    return kOk;
}

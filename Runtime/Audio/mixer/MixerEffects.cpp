/*
 * Processes blocks of interleaved float samples: a side-chain compressor, a send and receive pair,
 * and a fader with meters and a suspend detector. The callbacks are handed out inside effect
 * definitions, and those that keep state reach it through effectData. A send adds its scaled input
 * to a side-chain buffer; a receive or the compressor reads such a buffer, so a send has to run
 * before its reader to count in the same block. The fader applies gain first and meters
 * afterwards, because the meters read the finished output. The fast power and logarithm helpers
 * supply the fader's gain conversion and per-sample coefficients.
 */
#include "Runtime/Audio/mixer/MixerEffects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"

namespace mixer
{
namespace
{
// log2(10) / 20 as the float the decibel conversion has always used.
constexpr float kDecibelToLog2 = 3.3229959f;

float Relaxed(const std::atomic<float>& value)
{
    return value.load(kRelaxed);
}

DuckVolumeState* DuckOf(NativeEffectState* state)
{
    return static_cast<DuckVolumeState*>(state->effectData);
}

int DuckCreate(NativeEffectState* state)
{
    auto* duck = static_cast<DuckVolumeState*>(
        VANTO_MALLOC_ALIGNED(kMemAudio, sizeof(DuckVolumeState), alignof(DuckVolumeState)));
    // Zeroing also covers the parameters. The defaults listed in DuckParameters are not written
    // here, so a value arrives only through DuckSetFloatParameter.
    std::memset(duck, 0, sizeof(*duck));
    state->effectData = duck;
    return 0;
}

int DuckRelease(NativeEffectState* state)
{
    if (state->effectData != nullptr)
        VANTO_FREE(kMemAudio, state->effectData);
    // With the pointer cleared, a second release does nothing and DuckProcess falls back to
    // copying its input.
    state->effectData = nullptr;
    return 0;
}

// An index outside the enum is dropped, yet the call still returns 0. The value is stored as
// given, without clamping to the range in DuckParameters.
int DuckSetFloatParameter(NativeEffectState* state, int index, float value)
{
    DuckVolumeState* duck = DuckOf(state);
    if (duck != nullptr && index >= 0 && index < kDuckParameterCount)
        duck->parameters[index] = value;
    return 0;
}

int DuckGetFloatBuffer(NativeEffectState* state, const char*, float* buffer, int count)
{
    const DuckVolumeState* duck = DuckOf(state);
    if (duck == nullptr || buffer == nullptr || count < 2)
        return 0;
    // The level is a mean square, hence the factor 10; the gain is an amplitude, hence 20. A gain
    // of 0.5 reads as about -6 dB.
    buffer[0] = 10.0f * std::log10(duck->level);
    buffer[1] = 20.0f * std::log10(duck->lastGain);
    return 0;
}

// The attack or release factor of the detector for a time in seconds.
float DetectorCoefficient(float seconds, float samplesPerSecond)
{
    const float n = seconds * samplesPerSecond;
    // After n samples 99 % of the distance to a steady level is covered. A time of zero gives 1,
    // so the level jumps straight to each new value.
    return n > 0.0f ? 1.0f - std::pow(0.00999999f, 1.0f / n) : 1.0f;
}

// Follows one power level across all interleaved samples and turns its distance from the threshold
// into a gain. Each input sample is read before its output is written, so in and out may be the
// same buffer. Level and gain carry over to the next block through the state.
int DuckProcess(NativeEffectState* state, float* in, float* out, unsigned length, int inChannels, int)
{
    DuckVolumeState* duck = DuckOf(state);
    const size_t count = size_t(length) * size_t(inChannels);
    if (duck == nullptr)
    {
        std::memmove(out, in, count * sizeof(float));
        return 0;
    }
    const float* p = duck->parameters;
    // The detector steps once per interleaved sample, not per frame, so the rate includes the
    // channels: 0.1 s of stereo at 48000 Hz is 9600 steps.
    const float perSecond = float(state->sampleRate) * float(inChannels);
    const float attack = DetectorCoefficient(p[kDuckAttackTime], perSecond);
    const float release = DetectorCoefficient(p[kDuckReleaseTime], perSecond);
    const float makeUp = std::pow(10.0f, p[kDuckMakeUpGain] * 0.05f);
    // This is the reciprocal of the threshold as a power, so the loop can multiply instead of
    // divide. For -10 dB it is 10, and a level of 0.1 then gives a relative level of exactly 1.
    const float threshold = std::pow(10.0f, p[kDuckThreshold] * -0.1f);
    const float knee = p[kDuckKnee];
    const float kneeStart = std::pow(10.0f, knee * -0.1f);
    const float kneeEnd = 1.0f / kneeStart;
    // The half turns a power ratio into an amplitude gain. Ratio 4 gives -0.375: at 20 dB over the
    // threshold, relative is 100 and the gain 100^-0.375, or -15 dB, which leaves 5 dB, a quarter
    // of the overshoot.
    const float slope = (1.0f / p[kDuckRatio] - 1.0f) * 0.5f;
    // With a knee of 0 both knee bounds are 1, so the curved branch has no range left; the 1
    // merely keeps its divisor from being zero.
    const float kneeWidth = knee > 0.0f ? knee : 1.0f;
    const float mix = p[kDuckSidechainMix];
    const float* sideChain = state->sideChainBuffer;
    float level = duck->level;
    float gain = duck->lastGain;
    for (size_t i = 0; i < count; ++i)
    {
        const float x = in[i];
        const float s = sideChain != nullptr ? sideChain[i] : 0.0f;
        // A mix of 0 detects the input alone, 1 the side chain alone. Without a side-chain buffer,
        // a mix of 1 detects silence.
        const float detected = x + (s - x) * mix;
        // The small offsets keep the level above zero through silence, so the logarithm below
        // stays finite and the decay does not sink into denormal floats.
        const float v = detected * detected + 1e-11f;
        level = level + (v - level) * (v > level ? attack : release) + 1e-16f;
        const float relative = level * threshold;
        if (relative < kneeStart)
            gain = makeUp;
        else if (relative >= kneeEnd)
            gain = makeUp * std::pow(relative, slope);
        else
        {
            // Here a runs from 0 at the start of the knee to twice the knee at its end. The
            // squared term meets both neighbours: at a = 0 the gain is just the make-up gain, and
            // at a = 2 * knee the exponent is 0.1 * knee * slope, the same as relative^slope
            // there.
            const float a = 10.0f * std::log10(relative) + knee;
            gain = makeUp * std::pow(10.0f, a * a * slope * 0.025f / kneeWidth);
        }
        out[i] = x * gain;
    }
    duck->level = level;
    duck->lastGain = gain;
    return 0;
}

int ReceiveProcess(NativeEffectState* state, float* in, float* out, unsigned length, int inChannels, int)
{
    const size_t count = size_t(length) * size_t(inChannels);
    const float* buffer = state->sideChainBuffer;
    for (size_t i = 0; i < count; ++i)
        out[i] = in[i] + (buffer != nullptr ? buffer[i] : 0.0f);
    return 0;
}

// The input passes through unchanged, and a scaled copy is added to the target buffer. Without a
// target the stored send level stays where it was, so a later ramp starts from there.
int SendProcess(NativeEffectState* state, float* in, float* out, unsigned length, int inChannels, int)
{
    const size_t count = size_t(length) * size_t(inChannels);
    auto* slot = static_cast<MixerEffectSlot*>(state->effectData);
    std::memmove(out, in, count * sizeof(float));
    if (slot == nullptr || slot->sideChainBuffer == nullptr || count == 0)
        return 0;
    float level = Relaxed(slot->sendLevel);
    // The ramp advances per interleaved sample. From 0 to 1 over 8 samples the step is 0.125, so
    // the factors run from 0 to 0.875 and the target is reached for the next block. The early
    // return on an empty block keeps this from dividing by zero.
    const float step = (Relaxed(slot->wetGain) - level) / float(count);
    float* buffer = slot->sideChainBuffer;
    for (size_t i = 0; i < count; ++i)
    {
        // Adding rather than assigning lets several sends share one buffer. Nothing here clears
        // it.
        buffer[i] += level * in[i];
        level += step;
    }
    // The summed level may miss the target by rounding; the next block computes its step from this
    // stored value, so the error does not build up.
    slot->sendLevel.store(level, kRelaxed);
    return 0;
}

// The held value follows a rising level at once and, after its hold time, decays.
void Hold(float value, float& held, int32_t& counter, int32_t holdTime, float holdDecay)
{
    if (held < value)
    {
        held = value;
        counter = holdTime;
        return;
    }
    // The test uses the count before the decrement: with a hold time of 2, two calls leave the
    // held value alone and the third starts the decay.
    if (counter-- <= 0)
        held = held * holdDecay + 1e-16f;
}

// Works on local copies and publishes each value once per block, so a reader sees end-of-block
// values, though not necessarily all from the same block. Channels past kMeteredChannels are left
// out of both the meters and the totals.
void Meter(MixerFaderState& fader, const float* out, unsigned frames, int channels)
{
    const int metered = std::min(channels, kMeteredChannels);
    float totals[4] = {0, 0, 0, 0};
    for (int c = 0; c < metered; ++c)
    {
        ChannelMeter& meter = fader.channels[c];
        float ms = Relaxed(meter.meanSquare), heldMs = Relaxed(meter.heldMeanSquare);
        float peak = Relaxed(meter.peak), heldPeak = Relaxed(meter.heldPeak);
        int32_t msHold = meter.meanSquareHold.load(kRelaxed), peakHold = meter.peakHold.load(kRelaxed);
        for (unsigned f = 0; f < frames; ++f)
        {
            const float x = out[size_t(f) * size_t(channels) + size_t(c)];
            ms = ms + (x * x - ms) * fader.meterCoefficient + 1e-16f;
            Hold(ms, heldMs, msHold, fader.holdTime, fader.holdDecay);
        }
        for (unsigned f = 0; f < frames; ++f)
        {
            const float x = std::fabs(out[size_t(f) * size_t(channels) + size_t(c)]);
            // A peak rises at once and falls by a constant factor per frame, while the mean square
            // above is smoothed in both directions.
            peak = peak > x ? peak * fader.peakDecay + 1e-16f : x;
            Hold(peak, heldPeak, peakHold, fader.holdTime, fader.holdDecay);
        }
        meter.meanSquare.store(ms, kRelaxed);
        meter.heldMeanSquare.store(heldMs, kRelaxed);
        meter.peak.store(peak, kRelaxed);
        meter.heldPeak.store(heldPeak, kRelaxed);
        meter.meanSquareHold.store(msHold, kRelaxed);
        meter.peakHold.store(peakHold, kRelaxed);
        // The totals are the maxima at the block's last frame.
        totals[0] = std::max(totals[0], peak);
        totals[1] = std::max(totals[1], heldPeak);
        totals[2] = std::max(totals[2], ms);
        totals[3] = std::max(totals[3], heldMs);
    }
    fader.totalPeak.store(totals[0], kRelaxed);
    fader.totalHeldPeak.store(totals[1], kRelaxed);
    fader.totalMeanSquare.store(totals[2], kRelaxed);
    fader.totalHeldMeanSquare.store(totals[3], kRelaxed);
}

// Tracks the smoothed power of the loudest channel in each frame, over all channels rather than
// just the metered ones. The level is only published; the countdown runs regardless of it.
void DetectSuspend(MixerFaderState& fader, const float* out, unsigned frames, int channels)
{
    float level = Relaxed(fader.suspendLevel);
    for (unsigned f = 0; f < frames; ++f)
    {
        float loudest = 0.0f;
        for (int c = 0; c < channels; ++c)
            loudest = std::max(loudest, std::fabs(out[size_t(f) * size_t(channels) + size_t(c)]));
        level = level + (loudest * loudest - level) * fader.meterCoefficient + 1e-16f;
    }
    fader.suspendLevel.store(level, kRelaxed);
    // The main thread may set -1 (suspended) or re-arm meanwhile: only a positive count is lowered.
    int32_t countdown = fader.suspendCountdown.load(kRelaxed);
    // A failed exchange reloads countdown, so the loop retries with the other thread's value or
    // stops if that is no longer positive. The clamp ends at 0, never at -1: 500 left and a block
    // of 1000 frames gives 0.
    while (countdown > 0 && !fader.suspendCountdown.compare_exchange_weak(
                                countdown, std::max(0, countdown - int32_t(frames)), kRelaxed, kRelaxed))
    {
    }
}

int FaderProcess(NativeEffectState* state, float* in, float* out, unsigned length, int, int outChannels)
{
    auto* fader = static_cast<MixerFaderState*>(state->effectData);
    const size_t count = size_t(length) * size_t(outChannels);
    if (fader == nullptr)
    {
        std::memmove(out, in, count * sizeof(float));
        return 0;
    }
    // Flags and gains are read once, so a change by the main thread during the block takes effect
    // in the next one.
    const int32_t flags = fader->flags.load(kRelaxed);
    const float target = Relaxed(fader->targetGain);
    const float start = Relaxed(fader->currentGain);
    // Gain 1 before and after copies; a ramp towards or away from gain 1 is applied, so a fade up to 1 ends on it.
    if ((flags & kFaderAppliesGain) != 0 && (std::fabs(target - 1.0f) >= 0.001f || std::fabs(start - 1.0f) >= 0.001f) &&
        length != 0)
    {
        if (start == target)
        {
            // A held gain: one multiply per sample, whatever the channel count.
            for (size_t i = 0; i < count; ++i)
                out[i] = in[i] * target;
        }
        else
        {
            const float step = (target - start) / float(length);
            for (unsigned f = 0; f < length; ++f)
            {
                // All channels of a frame share one gain. The last frame is one step short of the
                // target: from 0 to 1 over 64 frames it gets 63/64, and the next block begins on
                // 1.
                const float gain = start + step * float(f);
                for (int c = 0; c < outChannels; ++c)
                    out[size_t(f) * size_t(outChannels) + size_t(c)] =
                        in[size_t(f) * size_t(outChannels) + size_t(c)] * gain;
            }
        }
        // A whole block's ramp ends on the target.
        fader->currentGain.store(target, kRelaxed);
    }
    else
        std::memmove(out, in, count * sizeof(float));
    // Both detectors read out, so they have to follow the gain and measure the level after the
    // fader.
    if ((flags & kFaderMeters) != 0)
        Meter(*fader, out, length, outChannels);
    if ((flags & kFaderSuspendDetector) != 0)
        DetectSuspend(*fader, out, length, outChannels);
    return 0;
}

NativeEffectParameter DuckParameter(const char* name, const char* unit, const char* description, float min, float max,
                                    float defaultValue, float displayScale, float displayExponent)
{
    NativeEffectParameter parameter = {};
    // The struct starts zeroed and one byte is held back, so a name or unit that is too long is
    // cut but still terminated.
    std::strncpy(parameter.name, name, sizeof(parameter.name) - 1);
    std::strncpy(parameter.unit, unit, sizeof(parameter.unit) - 1);
    // Only the pointer is kept, so the text has to outlive the parameter; the string literals
    // passed below do.
    parameter.description = description;
    parameter.min = min;
    parameter.max = max;
    parameter.defaultValue = defaultValue;
    parameter.displayScale = displayScale;
    parameter.displayExponent = displayExponent;
    return parameter;
}

// The order has to match DuckVolumeParameter, because the same index selects a value in
// DuckSetFloatParameter. The table is built once and shared, so the returned pointer stays valid.
NativeEffectParameter* DuckParameters()
{
    static NativeEffectParameter parameters[kDuckParameterCount] = {
        DuckParameter("Threshold", "dB", "Sidechain threshold above which ducking is applied", -80, 0, -10, 1, 1),
        DuckParameter("Ratio", "%", "Ducking ratio", 0.2f, 10, 2, 1, 1),
        DuckParameter("Attack Time", "s", "Attack time for sidechain level detector", 0, 10, 0.1f, 1, 3),
        DuckParameter("Release Time", "s", "Release time for sidechain level detector", 0, 10, 0.3f, 1, 3),
        DuckParameter("Make-up Gain", "dB", "Make-up gain", -80, 40, 0, 1, 1),
        DuckParameter("Knee", "dB", "Sharpness of compression curve knee", 0, 50, 10, 1, 1),
        DuckParameter("Sidechain Mix", "%",
                      "Sidechain/source mix. If set to 100% the compressor detects level entirely from sidechain "
                      "signal.",
                      0, 1, 1, 100, 1),
    };
    return parameters;
}
} // namespace

// The whole part of v goes straight into the exponent bits, and the quadratic covers the fraction,
// running from 1 to 2 so that neighbouring octaves join. For v = 0.5 it gives about 1.4206 against
// a true 1.4142. At the lower clamp the exponent bits are 0 and so is the result. There is no
// upper clamp: v has to stay below 128.
float FastPow2(float v)
{
    v = std::max(v, -127.0f);
    const float n = std::floor(v);
    const float f = v - n;
    const uint32_t bits = uint32_t(int32_t(n) + 127) << 23;
    float power;
    std::memcpy(&power, &bits, 4);
    return (0.31772992f * f * f + 0.6822701f * f + 1.0f) * power;
}

float FastLog2(float u)
{
    uint32_t bits;
    std::memcpy(&bits, &u, 4);
    const float exponent = float(int32_t((bits >> 23) & 0xFF) - 127);
    // Forcing the exponent field to that of 1.0 leaves a mantissa in [1, 2). For u = 8 the
    // exponent is 3 and m is 0, so powers of two come out exact.
    const uint32_t mantissaBits = (bits & 0x007FFFFFu) | 0x3F800000u;
    float mantissa;
    std::memcpy(&mantissa, &mantissaBits, 4);
    const float m = mantissa - 1.0f;
    return exponent + m * 1.4379071f + m * m * (m * 0.19438113f - 0.6322882f);
}

float DecibelsToGain(float decibels)
{
    // 0 dB gives exactly 1, which lets FaderProcess take its copy path.
    return decibels <= -80.0f ? 0.0f : FastPow2(decibels * 0.05f * kDecibelToLog2);
}

float OnePoleCoefficient(float q, float n)
{
    // A q of 1 would ask for the logarithm of zero, so q has to stay below 1.
    return n > 0.0f ? 1.0f - FastPow2(FastLog2(1.0f - q) / n) : 1.0f;
}

// Has to run before the unit processes, since these fields are plain, not atomic. The mean square
// covers 99 % of a step in about 0.3 s, and a peak loses 90 % in about 1.7 s. Held values stay for
// 2 s, 96000 frames at 48000 Hz, then fall by a factor of about 3.16 per second.
void InitFaderState(MixerFaderState& state, float sampleRate)
{
    state.meterCoefficient = OnePoleCoefficient(0.99f, 0.3f * sampleRate);
    state.peakDecay = 1.0f - OnePoleCoefficient(0.9f, 1.7f * sampleRate);
    state.holdDecay = FastPow2(-0.5f / sampleRate * kDecibelToLog2);
    state.holdTime = int32_t(2.0f * sampleRate);
}

NativeEffectDefinition MakeInternalEffectDefinition(InternalEffect effect)
{
    // Callbacks a kind does not set stay null, so a caller has to test create and release before
    // calling them. The send and both faders rely on the caller to supply effectData.
    NativeEffectDefinition definition = {};
    definition.structSize = sizeof(NativeEffectDefinition);
    definition.parameterStructSize = sizeof(NativeEffectParameter);
    const char* name = "";
    switch (effect)
    {
    case InternalEffect::kDuckVolume:
        name = "Duck Volume";
        definition.flags = kNativeEffectSideChainTarget;
        definition.parameterCount = kDuckParameterCount;
        definition.parameters = DuckParameters();
        definition.create = &DuckCreate;
        definition.release = &DuckRelease;
        definition.process = &DuckProcess;
        definition.setFloatParameter = &DuckSetFloatParameter;
        definition.getFloatBuffer = &DuckGetFloatBuffer;
        break;
    case InternalEffect::kReceive:
        name = "Receive";
        definition.flags = kNativeEffectSideChainTarget;
        definition.process = &ReceiveProcess;
        break;
    case InternalEffect::kSend:
        name = "Send";
        definition.process = &SendProcess;
        break;
    case InternalEffect::kEmbeddedFader:
        name = "EmbeddedFader";
        // Both fader kinds run the same callback and differ here only in name; the flags in
        // MixerFaderState decide what a unit does.
        definition.process = &FaderProcess;
        break;
    case InternalEffect::kVUFader:
        name = "VUFader";
        definition.process = &FaderProcess;
        break;
    }
    std::strncpy(definition.name, name, sizeof(definition.name) - 1);
    return definition;
}

// The records and the pointer table are static, so the caller must not free them. A new kind needs
// an entry in both arrays, as the returned count comes from the pointers alone.
int GetMixerEffectLibrary(NativeEffectDefinition*** definitions)
{
    static NativeEffectDefinition records[] = {MakeInternalEffectDefinition(InternalEffect::kDuckVolume),
                                               MakeInternalEffectDefinition(InternalEffect::kReceive),
                                               MakeInternalEffectDefinition(InternalEffect::kSend),
                                               MakeInternalEffectDefinition(InternalEffect::kEmbeddedFader),
                                               MakeInternalEffectDefinition(InternalEffect::kVUFader)};
    static NativeEffectDefinition* pointers[] = {&records[0], &records[1], &records[2], &records[3], &records[4]};
    *definitions = pointers;
    return int(sizeof(pointers) / sizeof(pointers[0]));
}
} // namespace mixer

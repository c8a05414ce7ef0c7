#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Audio/mixer/NativeEffect.h"

// The mixer's own units, run by the kit on its mixer thread: the fader (a group's "EmbeddedFader"
// effect and its "VUFader" gain and meter unit), "Send" and "Receive" over side-chain buffers, and the
// "Duck Volume" side-chain compressor. The values they share with the main thread are single words
// exchanged without locks; relaxed atomics give the same code with defined behaviour.
namespace mixer
{
inline constexpr std::memory_order kRelaxed = std::memory_order_relaxed;

// 2^v by a quadratic over the fraction, v clamped below at -127.
float FastPow2(float v);
// log2(u) of a positive u from its exponent field and a cubic over the mantissa.
float FastLog2(float u);
// Decibels to linear gain: 0 at -80 dB or below.
float DecibelsToGain(float decibels);
// 1 - (1 - q)^(1/n), the per-sample factor that moves a level by q within n samples; 1 for n <= 0.
float OnePoleCoefficient(float q, float n);

struct ChannelMeter
{
    std::atomic<float> peak{0}, heldPeak{0}, meanSquare{0}, heldMeanSquare{0};
    std::atomic<int32_t> peakHold{0}, meanSquareHold{0};
};

enum MixerFaderFlags : int32_t
{
    kFaderAppliesGain = 1,
    kFaderMeters = 2,
    kFaderSuspendDetector = 4,
};

inline constexpr int kMeteredChannels = 8;

// A fader unit's state: the main thread writes the target gain, the flags and the countdown's -1 and
// re-arm; the mixer thread writes the rest.
struct MixerFaderState
{
    std::atomic<float> targetGain{0}, currentGain{0};
    // Set before the unit exists.
    float meterCoefficient = 0, peakDecay = 0, holdDecay = 0;
    std::atomic<float> suspendLevel{0};
    int32_t holdTime = 0;
    std::atomic<int32_t> flags{0};
    // Samples left before a suspension may happen; -1 while suspended.
    std::atomic<int32_t> suspendCountdown{0};
    ChannelMeter channels[kMeteredChannels];
    std::atomic<float> totalPeak{0}, totalHeldPeak{0}, totalMeanSquare{0}, totalHeldMeanSquare{0};
};

struct MixerEffectSlot
{
    audiokit::DSP* unit = nullptr;
    audiokit::DSPConnection* wetConnection = nullptr;
    audiokit::DSPConnection* dryConnection = nullptr;
    // Written by the main thread; a send ramps to it.
    std::atomic<float> wetGain{0};
    // Written by the send on the mixer thread.
    std::atomic<float> sendLevel{0};
    float* sideChainBuffer = nullptr;
};

enum DuckVolumeParameter : int
{
    kDuckThreshold,
    kDuckRatio,
    kDuckAttackTime,
    kDuckReleaseTime,
    kDuckMakeUpGain,
    kDuckKnee,
    kDuckSidechainMix,
    kDuckParameterCount,
};

struct alignas(16) DuckVolumeState
{
    float level;    // mean square of the detector
    float lastGain; // linear
    float parameters[kDuckParameterCount];
};

enum class InternalEffect
{
    kDuckVolume,
    kReceive,
    kSend,
    kEmbeddedFader,
    kVUFader,
};

// The definition the runtime makes a unit of the kind from.
NativeEffectDefinition MakeInternalEffectDefinition(InternalEffect effect);
// The library the mixer's effects are listed in, so stored plug-in names resolve to them.
int GetMixerEffectLibrary(NativeEffectDefinition*** definitions);

// The meter coefficients of a fader for a sample rate.
void InitFaderState(MixerFaderState& state, float sampleRate);
} // namespace mixer

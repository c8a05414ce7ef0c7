#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Shims/AudioKit/Channel.h"
#include "Shims/AudioKit/ChannelGroup.h"
#include "Shims/AudioKit/DSP.h"
#include "Shims/AudioKit/Sound.h"
#include "Shims/AudioKit/SoundBank.h"
#include "Shims/AudioKit/System.h"

// The audio kit's mixer beside a plain loop doing the same sum: 32 mono voices of one second of
// float samples at 48 kHz, each with its own gain, mixed to one mono output second. The kit's
// voices play at the output's rate (no resampling) through the master group, rendered manually
// in 1024-frame blocks; the loop sums the same buffers with the same gains.
namespace
{
using namespace audiokit;

constexpr int kAudioKitVoices = 32;
constexpr int kAudioKitFrames = 48000;

std::vector<float> AudioKitBenchVoice(int voice)
{
    std::vector<float> samples(static_cast<size_t>(kAudioKitFrames));
    for (int i = 0; i < kAudioKitFrames; ++i)
        samples[size_t(i)] = float((i * (voice + 3)) % 199) / 199.0f - 0.5f;
    return samples;
}

float AudioKitBenchGain(int voice)
{
    return 0.25f + float(voice) / float(4 * kAudioKitVoices);
}

// Every voice's samples, for the plain loops.
std::vector<std::vector<float>> AudioKitBenchVoices()
{
    std::vector<std::vector<float>> voices;
    for (int v = 0; v < kAudioKitVoices; ++v)
        voices.push_back(AudioKitBenchVoice(v));
    return voices;
}

// A mono kit at 48 kHz rendered manually in 1024-frame blocks, with a software channel per voice; null
// when it does not start.
System* StartAudioKitBench()
{
    System* system = nullptr;
    if (System_Create(&system) != kOk)
        return nullptr;
    if (system->setRenderMode(RenderMode::kManual) != kOk || system->setOutput(kOutputNoSound) != kOk ||
        system->setSpeakerMode(kSpeakerModeMono) != kOk || system->setDSPBufferSize(1024, 4) != kOk ||
        system->setSoftwareChannels(kAudioKitVoices) != kOk ||
        system->setSoftwareFormat(48000, kFormatPCMFloat, 0, 8, 1) != kOk || system->init(64, 0, nullptr) != kOk)
    {
        system->release();
        return nullptr;
    }
    return system;
}

// The voice as a looping sound read from an in-memory bank: its container and the sound to play.
bool LoadAudioKitBenchVoice(System& system, int voice, Sound** container, Sound** sound)
{
    const std::vector<float> samples = AudioKitBenchVoice(voice);
    std::vector<uint8_t> bytes(samples.size() * sizeof(float));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    const std::vector<uint8_t> bank =
        WriteSoundBank({{kFormatPCMFloat, 1, 48000, uint32_t(kAudioKitFrames), std::move(bytes)}});
    CreateSoundExInfo info = {};
    info.size = sizeof(info);
    info.length = unsigned(bank.size());
    return system.createSound(reinterpret_cast<const char*>(bank.data()), kOpenMemory | kLoopNormal | kMode2D, &info,
                              container) == kOk &&
           (*container)->getSubSound(0, sound) == kOk;
}

void BM_AudioKitMix32Voices(benchmark::State& state)
{
    System* system = StartAudioKitBench();
    if (system == nullptr)
    {
        state.SkipWithError("the kit did not start");
        return;
    }
    std::vector<Sound*> sounds;
    for (int v = 0; v < kAudioKitVoices; ++v)
    {
        Sound* container = nullptr;
        Sound* sound = nullptr;
        Channel* channel = nullptr;
        if (!LoadAudioKitBenchVoice(*system, v, &container, &sound) ||
            system->playSound(-1, sound, false, &channel) != kOk || channel->setVolume(AudioKitBenchGain(v)) != kOk)
        {
            state.SkipWithError("a voice did not start");
            return;
        }
        sounds.push_back(container);
    }
    std::vector<float> out(static_cast<size_t>(kAudioKitFrames));
    for (auto _ : state)
    {
        system->renderFrames(kAudioKitFrames, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kAudioKitFrames * kAudioKitVoices);
    system->release();
}
BENCHMARK(BM_AudioKitMix32Voices)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopMix32Voices(benchmark::State& state)
{
    const std::vector<std::vector<float>> voices = AudioKitBenchVoices();
    std::vector<float> out(static_cast<size_t>(kAudioKitFrames));
    for (auto _ : state)
    {
        std::fill(out.begin(), out.end(), 0.0f);
        for (int v = 0; v < kAudioKitVoices; ++v)
        {
            const float* voice = voices[size_t(v)].data();
            const float gain = AudioKitBenchGain(v);
            for (int i = 0; i < kAudioKitFrames; ++i)
                out[size_t(i)] += voice[i] * gain;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kAudioKitFrames * kAudioKitVoices);
}
BENCHMARK(BM_PlainLoopMix32Voices)->Unit(benchmark::kMicrosecond);

// The same 32 voices, each through its own low-pass (1 kHz) and echo (100 ms, decay 0.5) as a source's
// filter chain runs them: one group per voice carrying the two units. Beside it the same biquad and
// echo run as plain loops over each voice's buffer before the sum.
constexpr float kAudioKitBenchCutoff = 1000.0f;
constexpr int kAudioKitBenchEchoFrames = 4800;

void BM_AudioKitFilterChains32Voices(benchmark::State& state)
{
    System* system = StartAudioKitBench();
    if (system == nullptr)
    {
        state.SkipWithError("the kit did not start");
        return;
    }
    for (int v = 0; v < kAudioKitVoices; ++v)
    {
        Sound* container = nullptr;
        Sound* sound = nullptr;
        Channel* channel = nullptr;
        ChannelGroup* group = nullptr;
        DSP* lowPass = nullptr;
        DSP* echo = nullptr;
        if (!LoadAudioKitBenchVoice(*system, v, &container, &sound) ||
            system->createChannelGroup("voice", &group) != kOk ||
            system->createDSPByType(kDSPTypeLowPass, &lowPass) != kOk ||
            system->createDSPByType(kDSPTypeEcho, &echo) != kOk ||
            lowPass->setParameter(0, kAudioKitBenchCutoff) != kOk || echo->setParameter(0, 100.0f) != kOk ||
            group->addDSP(lowPass, nullptr) != kOk || group->addDSP(echo, nullptr) != kOk ||
            system->playSound(-1, sound, true, &channel) != kOk || channel->setChannelGroup(group) != kOk ||
            channel->setVolume(AudioKitBenchGain(v)) != kOk || channel->setPaused(false) != kOk)
        {
            state.SkipWithError("a voice did not start");
            return;
        }
    }
    std::vector<float> out(static_cast<size_t>(kAudioKitFrames));
    for (auto _ : state)
    {
        system->renderFrames(kAudioKitFrames, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kAudioKitFrames * kAudioKitVoices);
    system->release();
}
BENCHMARK(BM_AudioKitFilterChains32Voices)->Unit(benchmark::kMicrosecond);

// One voice's filter state: the low-pass biquad (the kit's design at resonance 1) and the echo line.
struct PlainVoiceFilters
{
    float b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    std::vector<float> line = std::vector<float>(size_t(kAudioKitBenchEchoFrames), 0.0f);
    size_t at = 0;

    PlainVoiceFilters()
    {
        const float w = 2.0f * 3.14159265358979f * kAudioKitBenchCutoff / 48000.0f;
        const float alpha = std::sin(w) / (2.0f * 0.70710678f);
        const float c = std::cos(w);
        const float a0 = 1.0f + alpha;
        b0 = (1.0f - c) / 2.0f / a0;
        b1 = (1.0f - c) / a0;
        b2 = b0;
        a1 = -2.0f * c / a0;
        a2 = (1.0f - alpha) / a0;
    }
};

void BM_PlainLoopFilterChains32Voices(benchmark::State& state)
{
    const std::vector<std::vector<float>> voices = AudioKitBenchVoices();
    std::vector<PlainVoiceFilters> filters(static_cast<size_t>(kAudioKitVoices));
    std::vector<float> out(static_cast<size_t>(kAudioKitFrames));
    for (auto _ : state)
    {
        std::fill(out.begin(), out.end(), 0.0f);
        for (int v = 0; v < kAudioKitVoices; ++v)
        {
            const float* voice = voices[size_t(v)].data();
            const float gain = AudioKitBenchGain(v);
            PlainVoiceFilters& f = filters[size_t(v)];
            for (int i = 0; i < kAudioKitFrames; ++i)
            {
                const float x = voice[i] * gain;
                const float y = f.b0 * x + f.b1 * f.x1 + f.b2 * f.x2 - f.a1 * f.y1 - f.a2 * f.y2;
                f.x2 = f.x1;
                f.x1 = x;
                f.y2 = f.y1;
                f.y1 = y;
                const float delayed = f.line[f.at];
                f.line[f.at] = y + delayed * 0.5f;
                f.at = f.at + 1 == f.line.size() ? 0 : f.at + 1;
                out[size_t(i)] += y + delayed;
            }
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kAudioKitFrames * kAudioKitVoices);
}
BENCHMARK(BM_PlainLoopFilterChains32Voices)->Unit(benchmark::kMicrosecond);
} // namespace

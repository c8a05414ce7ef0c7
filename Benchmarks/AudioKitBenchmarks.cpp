#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Shims/AudioKit/Channel.h"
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

void BM_AudioKitMix32Voices(benchmark::State& state)
{
    System* system = nullptr;
    if (System_Create(&system) != kOk || system->setRenderMode(RenderMode::kManual) != kOk ||
        system->setOutput(kOutputNoSound) != kOk || system->setSpeakerMode(kSpeakerModeMono) != kOk ||
        system->setDSPBufferSize(1024, 4) != kOk || system->setSoftwareChannels(kAudioKitVoices) != kOk ||
        system->setSoftwareFormat(48000, kFormatPCMFloat, 0, 8, 1) != kOk || system->init(64, 0, nullptr) != kOk)
    {
        state.SkipWithError("the kit did not start");
        return;
    }
    std::vector<Sound*> sounds;
    for (int v = 0; v < kAudioKitVoices; ++v)
    {
        const std::vector<float> samples = AudioKitBenchVoice(v);
        std::vector<uint8_t> bytes(samples.size() * 4);
        std::memcpy(bytes.data(), samples.data(), bytes.size());
        const std::vector<uint8_t> bank =
            WriteSoundBank({{kFormatPCMFloat, 1, 48000, uint32_t(kAudioKitFrames), std::move(bytes)}});
        CreateSoundExInfo info = {};
        info.size = sizeof(info);
        info.length = unsigned(bank.size());
        Sound* container = nullptr;
        Sound* sound = nullptr;
        Channel* channel = nullptr;
        if (system->createSound(reinterpret_cast<const char*>(bank.data()), kOpenMemory | kLoopNormal | kMode2D, &info,
                                &container) != kOk ||
            container->getSubSound(0, &sound) != kOk || system->playSound(-1, sound, false, &channel) != kOk ||
            channel->setVolume(AudioKitBenchGain(v)) != kOk)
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
    std::vector<std::vector<float>> voices;
    std::vector<float> gains;
    for (int v = 0; v < kAudioKitVoices; ++v)
    {
        voices.push_back(AudioKitBenchVoice(v));
        gains.push_back(AudioKitBenchGain(v));
    }
    std::vector<float> out(static_cast<size_t>(kAudioKitFrames));
    for (auto _ : state)
    {
        std::fill(out.begin(), out.end(), 0.0f);
        for (int v = 0; v < kAudioKitVoices; ++v)
        {
            const float* voice = voices[size_t(v)].data();
            const float gain = gains[size_t(v)];
            for (int i = 0; i < kAudioKitFrames; ++i)
                out[size_t(i)] += voice[i] * gain;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kAudioKitFrames * kAudioKitVoices);
}
BENCHMARK(BM_PlainLoopMix32Voices)->Unit(benchmark::kMicrosecond);
} // namespace

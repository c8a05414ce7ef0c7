/*
 * Times the engine's audio mixer against a hand-written gain-and-sum loop over the same voice
 * signal. The small helpers at the top fix each voice's samples, gain and group, so both cases
 * draw on one definition of the input. The mixer case writes a constant record to bytes, reads it
 * back as the runtime constant, builds the mixer state on a manually rendered system, connects it
 * to the master channel group and then starts the voices. Each timed pass evaluates the mixer once
 * and renders 48000 frames; the plain case does its arithmetic directly on vectors.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Shims/AudioKit/Channel.h"
#include "Shims/AudioKit/ChannelGroup.h"
#include "Shims/AudioKit/DSP.h"
#include "Shims/AudioKit/Sound.h"
#include "Shims/AudioKit/SoundBank.h"
#include "Shims/AudioKit/System.h"
#include "Tools/Serialize/AudioMixerWriter.h"

// A mixer of 8 groups (the master and 7 under it, each of those with its embedded fader, the first with
// a duck fed by a send from the second) mixing 32 mono voices for one second at 48 kHz, rendered by the
// kit in 1024-frame blocks; beside it a plain loop applying the same voice and group gains to the same
// buffers and summing them.
namespace
{
// Also the software channel count given to the system, so each of the 32 voices can be mixed for
// real.
constexpr int kMixerVoices = 32;
constexpr int kMixerFrames = 48000;
constexpr int kMixerGroups = 8;

float MixerBenchSample(int voice, int i)
{
    return float((i * (voice + 3)) % 199) / 199.0f - 0.5f;
}

// Rises by 1/128 per voice, from 0.25 for voice 0 to about 0.492 for voice 31.
float MixerBenchVoiceGain(int voice)
{
    return 0.25f + float(voice) / float(4 * kMixerVoices);
}

// Group 1 gets -2 dB and group 7 gets -8 dB. The master does not use this: both cases give it
// unity gain.
float MixerBenchGroupDecibels(int group)
{
    return -1.0f - float(group);
}

// Deals voices round robin over groups 1 to 7 and leaves the master without direct voices. Voices
// 0 and 7 both land in group 1; with 32 voices, groups 1 to 4 hold five each and groups 5 to 7
// hold four.
int MixerBenchGroupOf(int voice)
{
    return 1 + voice % (kMixerGroups - 1);
}

// Parameters: each group's volume and pitch, the duck's seven, the send's level.
AudioMixerConstantRecord MixerBenchConstant()
{
    AudioMixerConstantRecord record;
    std::vector<float> values;
    for (uint32_t g = 0; g < kMixerGroups; ++g)
    {
        MixerGroupRecord group;
        group.name = "Group";
        group.parent = g == 0 ? -1 : 0;
        // Indices point into the values vector, so they must match the order of the two push_back
        // calls below: group 3 has its volume at 6 and its pitch at 7.
        group.volumeIndex = 2 * g;
        group.pitchIndex = 2 * g + 1;
        // All groups share one name, so the guid, with first words 1 to 8, is what tells them
        // apart.
        group.guid = {g + 1, 0, 0, 0};
        record.groups.push_back(group);
        values.push_back(g == 0 ? 0.0f : MixerBenchGroupDecibels(int(g)));
        values.push_back(1.0f);
        if (g == 0)
            continue;
        MixerEffectRecord fader;
        // The seven faders take effect slots 0 to 6, for groups 1 to 7.
        fader.type = -2;
        fader.group = g;
        record.effects.push_back(fader);
    }
    MixerEffectRecord duck;
    duck.type = -5;
    duck.group = 1;
    const float duckValues[7] = {-10.0f, 2.0f, 0.1f, 0.3f, 0.0f, 10.0f, 1.0f};
    // Each index is taken just before its value is appended. The groups fill slots 0 to 15, so the
    // duck's parameters land in 16 to 22.
    for (float value : duckValues)
    {
        duck.parameterIndices.push_back(uint32_t(values.size()));
        values.push_back(value);
    }
    record.effects.push_back(duck);
    MixerEffectRecord send;
    send.type = -3;
    send.group = 2;
    // The target is an index into the effects list, read while the duck is still the last entry: 7
    // here, after the seven faders. Pushing another effect between the duck and this line would
    // aim the send at the wrong one.
    send.sendTarget = uint32_t(record.effects.size() - 1);
    send.wetMixLevelIndex = uint32_t(values.size());
    values.push_back(-80.0f);
    record.effects.push_back(send);
    record.numSideChainBuffers = 1;
    // The snapshot takes the whole value table, so it has to be built after the last parameter is
    // appended; all indices above refer to this table, which ends with the send's level at slot
    // 23.
    record.snapshots = {{"Snapshot", values, {}, {}, {}}};
    return record;
}

// Goes through the serialized form instead of filling the runtime constant by hand, so the case
// uses the same reading path as loaded data. The caller must hand the result back to Destroy with
// the same allocator.
mixer::AudioMixerConstant* ReadMixerBenchConstant(mixer::MixerAllocator& allocator)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteAudioMixerConstant(MixerBenchConstant(), false, bytes);
    mixer::AudioMixerConstant* constant = mixer::AudioMixerConstant::Create(allocator);
    MemoryCacheReader cache(bytes);
    StreamReader reader(0, kMemTempAlloc);
    // Gives the transfer access to the allocator that created the constant; it has to be set
    // before Transfer runs.
    reader.SetUserData(&allocator);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    constant->Transfer(reader);
    return constant;
}

// The voice's second as a looping sound read from an in-memory bank (at the output's rate, so the kit
// copies it sample for sample): its container and the sound to play.
bool LoadMixerBenchVoice(audiokit::System& system, int voice, audiokit::Sound** container, audiokit::Sound** sound)
{
    std::vector<uint8_t> bytes(size_t(kMixerFrames) * sizeof(float));
    for (int i = 0; i < kMixerFrames; ++i)
    {
        const float sample = MixerBenchSample(voice, i);
        std::memcpy(bytes.data() + size_t(i) * sizeof(float), &sample, sizeof(float));
    }
    const std::vector<uint8_t> bank =
        audiokit::WriteSoundBank({{audiokit::kFormatPCMFloat, 1, 48000, uint32_t(kMixerFrames), std::move(bytes)}});
    audiokit::CreateSoundExInfo info = {};
    info.size = sizeof(info);
    // The length is in bytes and is the size of the whole bank, headers included, since a bare
    // memory pointer carries no size.
    info.length = unsigned(bank.size());
    // The subsound is asked for only once the container exists; on a failed create the && stops
    // before the container pointer is dereferenced.
    return system.createSound(reinterpret_cast<const char*>(bank.data()),
                              audiokit::kOpenMemory | audiokit::kLoopNormal | audiokit::kMode2D, &info,
                              container) == audiokit::kOk &&
           (*container)->getSubSound(0, sound) == audiokit::kOk;
}

void BM_AudioMixer8Groups32Voices(benchmark::State& state)
{
    audiokit::System* system = nullptr;
    // Everything up to setSoftwareFormat configures the system and has to come before init. Manual
    // rendering means that audio advances when renderFrames is called, on the benchmark's own
    // thread, and the no-sound output needs no device. The || chain stops at the first call that
    // fails.
    if (audiokit::System_Create(&system) != audiokit::kOk || system->setRenderMode(audiokit::RenderMode::kManual) ||
        system->setOutput(audiokit::kOutputNoSound) || system->setSpeakerMode(audiokit::kSpeakerModeMono) ||
        system->setDSPBufferSize(1024, 4) || system->setSoftwareChannels(kMixerVoices) ||
        system->setSoftwareFormat(48000, audiokit::kFormatPCMFloat, 0, 8, 1) || system->init(64, 0, nullptr))
    {
        state.SkipWithError("the kit did not start");
        return;
    }
    kinetra::memory::KinetraAllocator allocator(kMemAudio);
    mixer::AudioMixerConstant* constant = ReadMixerBenchConstant(allocator);
    mixer::MixerRuntimeState* mixerState =
        mixer::AudioMixerRuntime::CreateState(*constant, *system, allocator, 0, false);
    audiokit::ChannelGroup* master = nullptr;
    system->getMasterChannelGroup(&master);
    if (mixerState == nullptr || master == nullptr)
    {
        state.SkipWithError("the mixer did not build");
        return;
    }
    // Joins the mixer's output to the system's master group, which is what renderFrames delivers.
    mixer::AudioMixerRuntime::ConnectOutput(*constant, *mixerState, *master);
    for (int v = 0; v < kMixerVoices; ++v)
    {
        audiokit::Sound* container = nullptr;
        audiokit::Sound* sound = nullptr;
        audiokit::Channel* channel = nullptr;
        // The voice starts paused so that its group and volume are in place before it can produce
        // a sample; unpausing is the last step.
        if (!LoadMixerBenchVoice(*system, v, &container, &sound) ||
            system->playSound(-1, sound, true, &channel) != audiokit::kOk ||
            channel->setChannelGroup(mixerState->groupChannelGroups[MixerBenchGroupOf(v)]) != audiokit::kOk ||
            channel->setVolume(MixerBenchVoiceGain(v)) != audiokit::kOk || channel->setPaused(false) != audiokit::kOk)
        {
            state.SkipWithError("a voice did not start");
            return;
        }
    }
    std::vector<float> out(static_cast<size_t>(kMixerFrames));
    for (auto _ : state)
    {
        // Parameter evaluation runs once per iteration, while the render below covers a full
        // second of audio, so the measured time is almost all signal processing.
        mixer::AudioMixerRuntime::Evaluate(*constant, *mixerState, *system, 1.0f / 60.0f, 0.0f);
        system->renderFrames(kMixerFrames, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Counts voice samples, 48000 * 32 = 1536000 per iteration, as the plain loop does, so the two
    // rates compare directly.
    state.SetItemsProcessed(state.iterations() * kMixerFrames * kMixerVoices);
    // Tear down in reverse: destroying the state still needs the constant, the system and the
    // allocator, so the constant and the system go after it.
    mixer::AudioMixerRuntime::DestroyState(mixerState, *constant, *system, allocator);
    mixer::AudioMixerConstant::Destroy(constant, allocator);
    system->release();
}
BENCHMARK(BM_AudioMixer8Groups32Voices)->Unit(benchmark::kMicrosecond);

void BM_PlainLoopGroupGains32Voices(benchmark::State& state)
{
    // Samples are generated before the timed loop, which leaves only the mixing to be measured.
    std::vector<std::vector<float>> voices(kMixerVoices, std::vector<float>(size_t(kMixerFrames)));
    for (int v = 0; v < kMixerVoices; ++v)
        for (int i = 0; i < kMixerFrames; ++i)
            voices[size_t(v)][size_t(i)] = MixerBenchSample(v, i);
    std::vector<std::vector<float>> groups(kMixerGroups, std::vector<float>(size_t(kMixerFrames)));
    float groupGains[kMixerGroups];
    // Decibels become linear factors once, up front: group 1 at -2 dB gives about 0.794 and group
    // 7 at -8 dB about 0.398.
    for (int g = 0; g < kMixerGroups; ++g)
        groupGains[g] = g == 0 ? 1.0f : std::pow(10.0f, MixerBenchGroupDecibels(g) / 20.0f);
    std::vector<float> out(static_cast<size_t>(kMixerFrames));
    for (auto _ : state)
    {
        // The group buffers accumulate with +=, so without this reset each iteration would add to
        // the previous one's mix.
        for (std::vector<float>& group : groups)
            std::fill(group.begin(), group.end(), 0.0f);
        for (int v = 0; v < kMixerVoices; ++v)
        {
            const float* voice = voices[size_t(v)].data();
            float* group = groups[size_t(MixerBenchGroupOf(v))].data();
            const float gain = MixerBenchVoiceGain(v);
            for (int i = 0; i < kMixerFrames; ++i)
                group[i] += voice[i] * gain;
        }
        std::fill(out.begin(), out.end(), 0.0f);
        // Starts at 1 because no voice is routed to group 0; the output buffer plays the master's
        // part.
        for (int g = 1; g < kMixerGroups; ++g)
        {
            const float* group = groups[size_t(g)].data();
            for (int i = 0; i < kMixerFrames; ++i)
                out[size_t(i)] += group[i] * groupGains[g];
        }
        // Makes the output count as used, so the compiler cannot drop the mixing as dead work.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kMixerFrames * kMixerVoices);
}
BENCHMARK(BM_PlainLoopGroupGains32Voices)->Unit(benchmark::kMicrosecond);
} // namespace

#pragma once

// Mixers for the tests: a constant of master, music and effects groups with two snapshots, read from
// the tools' stream form into an allocator that counts what is still held, and the runtime built from
// it over the manager's manually rendered kit.
#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationTransferTestSupport.h"
#include "Runtime/Audio/TestData/AudioManagerTestSupport.h"
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Shims/AudioKit/Channel.h"
#include "Shims/AudioKit/ChannelGroup.h"
#include "Shims/AudioKit/DSP.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/AudioMixerWriter.h"

namespace audiotests
{
// The heap, with a count of the blocks not yet given back.
class CountingMixerAllocator final : public mixer::MixerAllocator
{
public:
    void* Allocate(size_t size, size_t alignment) override
    {
        void* block = m_Heap.Allocate(size, alignment);
        if (block != nullptr)
            ++m_Live;
        return block;
    }
    void Deallocate(void* pointer) override
    {
        --m_Live;
        m_Heap.Deallocate(pointer);
    }
    int Live() const { return m_Live; }

private:
    kinetra::memory::KinetraAllocator m_Heap{kMemAudio};
    int m_Live = 0;
};

// Parameters of the test mixer.
enum TestMixerParameter : uint32_t
{
    kMasterVolume,
    kMasterPitch,
    kMusicVolume,
    kMusicPitch,
    kEffectsVolume,
    kEffectsPitch,
    kDuckFirst, // the duck's seven parameters
    kSendLevel = kDuckFirst + 7,
    kTestMixerParameterCount,
};

enum TestMixerGroup : uint32_t
{
    kMasterGroup,
    kMusicGroup,
    kEffectsGroup,
};

inline MixerGUIDRecord TestGroupGUID(uint32_t group)
{
    return {0x1000u + group, 0x2000u, 0x3000u, 0x4000u};
}

inline mixer::MixerGUID ToMixerGUID(const MixerGUIDRecord& record)
{
    return {{record[0], record[1], record[2], record[3]}};
}

// "Normal": everything at 0 dB; "Quiet": music at -20 dB, effects at -10 dB. The effects group carries
// an embedded fader and a send into the music group's duck.
inline AudioMixerConstantRecord TestMixerConstant()
{
    AudioMixerConstantRecord record;
    record.groups = {{"Master", -1, kMasterVolume, kMasterPitch, false, false, false, TestGroupGUID(0)},
                     {"Music", 0, kMusicVolume, kMusicPitch, false, false, false, TestGroupGUID(1)},
                     {"Effects", 0, kEffectsVolume, kEffectsPitch, false, false, false, TestGroupGUID(2)}};
    MixerEffectRecord fader;
    fader.type = -2;
    fader.group = kEffectsGroup;
    MixerEffectRecord duck;
    duck.type = -5;
    duck.group = kMusicGroup;
    for (uint32_t i = 0; i < 7; ++i)
        duck.parameterIndices.push_back(kDuckFirst + i);
    MixerEffectRecord send;
    send.type = -3;
    send.group = kEffectsGroup;
    send.sendTarget = 1;
    send.wetMixLevelIndex = kSendLevel;
    send.previousEffect = 0;
    record.effects = {fader, duck, send};
    record.numSideChainBuffers = 1;
    std::vector<float> normal(kTestMixerParameterCount, 0.0f);
    normal[kMasterPitch] = normal[kMusicPitch] = normal[kEffectsPitch] = 1.0f;
    // Threshold, ratio, attack, release, make-up, knee, side-chain mix.
    const float duckValues[7] = {-10.0f, 2.0f, 0.1f, 0.3f, 0.0f, 10.0f, 1.0f};
    for (uint32_t i = 0; i < 7; ++i)
        normal[kDuckFirst + i] = duckValues[i];
    std::vector<float> quiet = normal;
    quiet[kMusicVolume] = -20.0f;
    quiet[kEffectsVolume] = -10.0f;
    record.snapshots = {{"Normal", normal, {}, {}, {1, 1, 1, 1}}, {"Quiet", quiet, {}, {}, {2, 2, 2, 2}}};
    record.exposed = {{"MusicVolume", kMusicVolume}};
    return record;
}

// Console lines printed while alive.
class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        s_Lines = &m_Lines;
        m_Saved = SetConsolePrintOverride(&Record);
    }
    ~ConsoleCapture()
    {
        SetConsolePrintOverride(m_Saved);
        s_Lines = nullptr;
    }
    const std::vector<std::string>& Lines() const { return m_Lines; }
    size_t CountStartingWith(const std::string& prefix) const
    {
        size_t count = 0;
        for (const std::string& line : m_Lines)
            count += line.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }

private:
    static bool Record(int, const char* format, va_list args)
    {
        char text[1024];
        std::vsnprintf(text, sizeof(text), format, args);
        if (s_Lines != nullptr)
            s_Lines->push_back(text);
        return true;
    }
    static inline std::vector<std::string>* s_Lines = nullptr;
    std::vector<std::string> m_Lines;
    ConsolePrintOverride m_Saved = nullptr;
};

// A constant read from its stored bytes into `allocator`, as a mixer reads it.
inline mixer::AudioMixerConstant* ReadTestConstant(const AudioMixerConstantRecord& record,
                                                   mixer::MixerAllocator& allocator)
{
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteAudioMixerConstant(record, false, bytes);
    mixer::AudioMixerConstant* constant = mixer::AudioMixerConstant::Create(allocator);
    EXPECT_TRUE(ReadAnimationRecord<StreamReader>(bytes, *constant, &allocator));
    return constant;
}

// Whether the mixer is suspended: its master group's head unit is inactive.
inline bool IsMixerSuspended(const mixer::MixerRuntimeState& state)
{
    audiokit::DSP* head = nullptr;
    bool active = true;
    if (state.groupChannelGroups[0]->getDSPHead(&head) == audiokit::kOk && head != nullptr)
        head->getActive(&active);
    return !active;
}

// A unit of the test's own that writes one value into every sample: a steady source to play into a
// group.
inline audiokit::Result SteadyRead(audiokit::DSPState* state, float*, float* out, unsigned length, int, int outChannels)
{
    void* userData = nullptr;
    state->instance->getUserData(&userData);
    const float value = *static_cast<const float*>(userData);
    for (size_t i = 0; i < size_t(length) * size_t(outChannels); ++i)
        out[i] = value;
    return audiokit::kOk;
}

// The runtime of a constant over the manager's kit, its master under the manager's output group.
class MixerRuntimeTest : public AudioManagerTest
{
protected:
    void SetUp() override
    {
        AudioManagerTest::SetUp();
        if (Threaded())
            audiokit::SetDefaultRenderMode(audiokit::RenderMode::kThreaded);
        Load(AudioManagerRecord{});
    }

    // The kit's own mixer thread (the null output paced in real time) instead of manual rendering.
    virtual bool Threaded() const { return false; }

    void TearDown() override
    {
        for (audiokit::Channel* channel : m_Channels)
            channel->stop();
        for (audiokit::DSP* unit : m_Sources)
            unit->release();
        Destroy();
        AudioManagerTest::TearDown();
        EXPECT_EQ(0, m_Allocator.Live());
    }

    void Build(const AudioMixerConstantRecord& record, int startSnapshot = 0, bool suspend = false)
    {
        Destroy();
        m_Constant = ReadTestConstant(record, m_Allocator);
        m_State = mixer::AudioMixerRuntime::CreateState(*m_Constant, System(), m_Allocator, startSnapshot, suspend);
        ASSERT_NE(nullptr, m_State);
        mixer::AudioMixerRuntime::ConnectOutput(*m_Constant, *m_State, *m_Manager->GetChannelGroup_FX_UseVolume());
    }

    void Destroy()
    {
        if (m_State != nullptr)
            mixer::AudioMixerRuntime::DestroyState(m_State, *m_Constant, System(), m_Allocator);
        m_State = nullptr;
        mixer::AudioMixerConstant::Destroy(m_Constant, m_Allocator);
        m_Constant = nullptr;
    }

    void Evaluate(float deltaTime, float thresholdPower = 0.0f)
    {
        mixer::AudioMixerRuntime::Evaluate(*m_Constant, *m_State, System(), deltaTime, thresholdPower);
    }

    float Current(uint32_t parameter) const { return m_State->currentValues[parameter]; }

    // Plays `value` in every sample into the group.
    audiokit::Channel* PlaySteady(uint32_t group, const float& value)
    {
        audiokit::DSPDescription description = {};
        std::snprintf(description.name, sizeof(description.name), "Steady");
        description.read = &SteadyRead;
        description.userData = const_cast<float*>(&value);
        audiokit::DSP* unit = nullptr;
        EXPECT_EQ(audiokit::kOk, System().createDSP(&description, &unit));
        audiokit::Channel* channel = nullptr;
        EXPECT_EQ(audiokit::kOk, System().playDSP(-1, unit, true, &channel));
        EXPECT_EQ(audiokit::kOk, channel->setChannelGroup(m_State->groupChannelGroups[group]));
        EXPECT_EQ(audiokit::kOk, channel->setPaused(false));
        m_Sources.push_back(unit);
        m_Channels.push_back(channel);
        return channel;
    }

    // Renders `frames` frames and gives the output's samples.
    std::vector<float> Render(unsigned frames)
    {
        int channels = 0;
        System().getSoftwareFormat(nullptr, nullptr, &channels, nullptr, nullptr, nullptr);
        std::vector<float> out(size_t(frames) * size_t(channels));
        EXPECT_EQ(audiokit::kOk, System().renderFrames(frames, out.data()));
        return out;
    }

    unsigned BlockLength()
    {
        unsigned length = 0;
        int count = 0;
        System().getDSPBufferSize(&length, &count);
        return length;
    }

    CountingMixerAllocator m_Allocator;
    mixer::AudioMixerConstant* m_Constant = nullptr;
    mixer::MixerRuntimeState* m_State = nullptr;
    std::vector<audiokit::DSP*> m_Sources;
    std::vector<audiokit::Channel*> m_Channels;
};
} // namespace audiotests

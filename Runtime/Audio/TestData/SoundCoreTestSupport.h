#pragma once

// The sound core's tests: the audio manager of AudioManagerTestSupport.h started on the no-sound
// output, sounds of known samples written as files the kit opens by path, and recording stand-ins
// for the clips and sources that use the core.
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/TestData/AudioManagerTestSupport.h"
#include "Runtime/Audio/sound/SampleClip.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundChannelOwner.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Threads/ThreadId.h"
#include "Shims/AudioKit/Channel.h"
#include "Shims/AudioKit/Sound.h"
#include "Shims/AudioKit/SoundBank.h"
#include "Testing/LogCapture.h"
#include "Testing/TemporaryFolder.h"

namespace audiotests
{
// A ramp of `frames` mono float samples, sample i being (i + 1) / 65536: every output sample tells
// which input sample it came from.
inline std::vector<float> SoundCoreRamp(int frames)
{
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[size_t(i)] = float(i + 1) / 65536.0f;
    return samples;
}

// The kit's container of one mono PCM float sub-sound at 48 kHz (the no-sound output's rate).
inline std::vector<uint8_t> SoundCoreBank(const std::vector<float>& samples)
{
    std::vector<uint8_t> bytes(samples.size() * sizeof(float));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return audiokit::WriteSoundBank(
        {{audiokit::kFormatPCMFloat, 1, 48000, uint32_t(samples.size()), std::move(bytes)}});
}

// A bare RIFF/WAVE file of `frames` mono 16-bit samples at 48 kHz.
inline std::vector<uint8_t> SoundCoreWav(int frames)
{
    std::vector<uint8_t> out;
    auto text = [&](const char* word) { out.insert(out.end(), word, word + 4); };
    auto number = [&](uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out.push_back(uint8_t(value >> (8 * i)));
    };
    const uint32_t dataBytes = uint32_t(frames) * 2;
    text("RIFF");
    number(36 + dataBytes, 4);
    text("WAVE");
    text("fmt ");
    number(16, 4);
    number(1, 2);
    number(1, 2);
    number(48000, 4);
    number(96000, 4);
    number(2, 2);
    number(16, 2);
    text("data");
    number(dataBytes, 4);
    for (int i = 0; i < frames; ++i)
        number(uint32_t(uint16_t(int16_t(i * 100))), 2);
    return out;
}

// Whether a captured message holds the text (report lines carry their line number before it).
inline bool SoundCoreLogHas(const LogCapture& log, const std::string& text)
{
    for (const LogCapture::Message& message : log.Messages())
    {
        if (message.text.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// A clip as the sound core sees it, with its resource.
class SoundCoreClip final : public SampleClip
{
public:
    int32_t GetSampleClipInstanceID() const override { return instanceID; }
    const StreamedResource& GetResource() const override { return resource; }
    int32_t GetCompressionFormat() const override { return compressionFormat; }
    float GetLengthSeconds() const override { return lengthSeconds; }
    int32_t GetFrequency() const override { return frequency; }
    void ReleaseSoundIfSame(const SoundHandle& other) override
    {
        if (handle == other)
            handle.Release();
    }

    int32_t instanceID = 4242;
    StreamedResource resource;
    int32_t compressionFormat = 0;
    float lengthSeconds = 0;
    int32_t frequency = 48000;
    SoundHandle handle;
};

// A source as a channel sees it: counts what it is told.
class SoundCoreOwner final : public SoundChannelOwner
{
public:
    void OnChannelStopped(SoundChannelInstance&) override { ++stopped; }
    void UpdateEffectsActive(bool) override { ++effectsUpdates; }
    float GetDistanceAttenuation(float) const override { return attenuation; }

    int stopped = 0;
    int effectsUpdates = 0;
    float attenuation = 1.0f;
};

// The audio manager running over the manual kit, with a folder for the sound files.
class SoundCoreTest : public AudioManagerTest
{
protected:
    void SetUp() override
    {
        CurrentThread::SetMainThreadID(CurrentThread::GetID());
        AudioManagerTest::SetUp();
        ASSERT_TRUE(m_Folder.Create("vanto-sound-core"));
        Load(AudioManagerRecord());
        ASSERT_NE(nullptr, Sounds());
    }

    SoundManager* Sounds() { return m_Manager->GetSoundManager(); }

    // Writes the bytes as a file and answers the resource that names all of it.
    StreamedResource WriteResource(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = m_Folder.GetPath() + "/" + name;
        FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(nullptr, file);
        if (file != nullptr)
        {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        StreamedResource resource;
        resource.m_Source = path.c_str();
        resource.m_Size = bytes.size();
        return resource;
    }

    // One audio frame as the update hook runs it, mixing `frames` output frames.
    void AudioFrame(unsigned frames = 0)
    {
        EXPECT_EQ(audiokit::kOk, System().setManualUpdateFrames(frames));
        m_Module.Update();
    }

    // The next `frames` output frames, left channel of the stereo mix.
    std::vector<float> RenderLeft(unsigned frames)
    {
        std::vector<float> out(size_t(frames) * 2);
        EXPECT_EQ(audiokit::kOk, System().renderFrames(frames, out.data()));
        std::vector<float> left(frames);
        for (unsigned i = 0; i < frames; ++i)
            left[i] = out[size_t(i) * 2];
        return left;
    }

    AudioModule m_Module;
    TemporaryFolder m_Folder;
};
} // namespace audiotests

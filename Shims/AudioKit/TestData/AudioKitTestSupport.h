#pragma once

// The kit's tests' system: manually rendered on the null output, with helpers to make, play and
// render sounds (their bytes come from SoundBytes.h).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Shims/AudioKit/Channel.h"
#include "Shims/AudioKit/ChannelGroup.h"
#include "Shims/AudioKit/DSP.h"
#include "Shims/AudioKit/Sound.h"
#include "Shims/AudioKit/SoundBank.h"
#include "Shims/AudioKit/System.h"
#include "Shims/AudioKit/TestData/SoundBytes.h"

namespace audiokit::testing
{
// A manually rendered system on the null output: 48 kHz unless asked, the speaker mode asked, 256-frame
// blocks.
class ManualSystem
{
public:
    explicit ManualSystem(int speakerMode = kSpeakerModeMono, int maxChannels = 64, int rate = 48000)
    {
        EXPECT_EQ(System_Create(&system), kOk);
        EXPECT_EQ(system->setRenderMode(RenderMode::kManual), kOk);
        EXPECT_EQ(system->setOutput(kOutputNoSound), kOk);
        EXPECT_EQ(system->setSpeakerMode(speakerMode), kOk);
        EXPECT_EQ(system->setDSPBufferSize(256, 4), kOk);
        EXPECT_EQ(system->setSoftwareFormat(rate, kFormatPCMFloat, 0, 8, 1), kOk);
        EXPECT_EQ(system->init(maxChannels, 0, nullptr), kOk);
        EXPECT_EQ(system->getMasterChannelGroup(&master), kOk);
        channels = SpeakerModeChannels(speakerMode);
    }
    ~ManualSystem() { EXPECT_EQ(system->release(), kOk); }
    ManualSystem(const ManualSystem&) = delete;
    ManualSystem& operator=(const ManualSystem&) = delete;

    Sound* Make(const std::vector<uint8_t>& bytes, unsigned mode = kLoopOff | kMode2D, Result expected = kOk)
    {
        CreateSoundExInfo info = {};
        info.size = sizeof(info);
        info.length = unsigned(bytes.size());
        Sound* sound = nullptr;
        EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(bytes.data()), mode | kOpenMemory, &info, &sound),
                  expected);
        return sound;
    }

    // The sound a container holds at `index` (its only sub-sound by default).
    Sound* Sub(Sound* container, int index = 0)
    {
        Sound* sub = nullptr;
        EXPECT_EQ(container->getSubSound(index, &sub), kOk);
        return sub;
    }

    Channel* Play(Sound* sound, bool paused = false)
    {
        Channel* channel = nullptr;
        EXPECT_EQ(system->playSound(-1, sound, paused, &channel), kOk);
        return channel;
    }

    std::vector<float> Render(unsigned frames)
    {
        std::vector<float> out(size_t(frames) * size_t(channels));
        EXPECT_EQ(system->renderFrames(frames, out.data()), kOk);
        return out;
    }

    uint64_t Clock()
    {
        unsigned hi = 0, lo = 0;
        EXPECT_EQ(system->getDSPClock(&hi, &lo), kOk);
        return uint64_t(hi) << 32 | lo;
    }

    System* system = nullptr;
    ChannelGroup* master = nullptr;
    int channels = 1;
};
} // namespace audiokit::testing

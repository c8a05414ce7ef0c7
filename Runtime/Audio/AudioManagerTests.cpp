/*
 * Checks the audio manager against a running kit system: how its settings are read, written and
 * clamped, how start-up builds the channel groups, and when a changed setting restarts the kit.
 * Most tests fill a record, change a few fields and pass it to the fixture's Load, then compare
 * the manager's getters with what the kit itself reports. Settings tests skip Load and put the
 * record's bytes straight into a manager. Failure paths are checked through captured log messages
 * as well as state, so the message texts are part of what is tested. The last test needs no
 * manager and covers the error report that kit calls go through.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/Audio/AudioKitReport.h"
#include "Runtime/Audio/TestData/AudioManagerTestSupport.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Shims/AudioKit/ChannelGroup.h"
#include "Shims/AudioKit/DSP.h"
#include "Testing/LogCapture.h"

namespace
{
using audiotests::AudioManagerTest;

std::string AudioGroupName(audiokit::ChannelGroup* group)
{
    // The zeroed buffer makes a failed call yield an empty name instead of reading uninitialised
    // memory; the expectation below still records the failure.
    char name[64] = {};
    EXPECT_EQ(audiokit::kOk, group->getName(name, sizeof(name)));
    return name;
}

float AudioGroupVolume(audiokit::ChannelGroup* group)
{
    // Starts at -1, which no test expects as a volume, so a call that fails without writing cannot
    // pass for a match.
    float volume = -1.0f;
    EXPECT_EQ(audiokit::kOk, group->getVolume(&volume));
    return volume;
}

TEST_F(AudioManagerTest, TheWritersBytesReadInBothByteOrdersAndWriteBackTheSame)
{
    // Each value differs from the manager's own default (volume 1, speaker mode 2, 512 virtual
    // voices and so on), so a field that the transfer skips shows up as a mismatch.
    AudioManagerRecord record;
    record.volume = 0.5f;
    record.rolloffScale = 2.0f;
    record.dopplerFactor = 3.0f;
    record.defaultSpeakerMode = 5;
    record.sampleRate = 44100;
    record.dspBufferSize = 1024;
    record.virtualVoiceCount = 100;
    record.realVoiceCount = 16;
    record.spatializerPlugin = "Spatial";
    record.disableAudio = true;
    record.virtualizeEffects = false;
    for (const bool bigEndian : {false, true})
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteAudioManager(record, bigEndian, bytes);
        // A fresh manager for each byte order keeps values read in the first pass from hiding a
        // field missed in the second.
        AudioManager* read = MakeManager();
        MemoryCacheReader cache(bytes);
        if (bigEndian)
        {
            // Bytes in the other order go through the swapping reader, which has to be pointed at
            // the whole array before the transfer starts.
            SwappedStreamReader reader(TransferFlags::SwapEndianness, kMemTest);
            reader.GetCachedReader().InitRead(cache, 0, bytes.size());
            read->TransferSwappedRead(reader);
        }
        else
        {
            ReadObjectBytes(*read, bytes);
        }
        EXPECT_EQ(0.5f, read->GetVolume());
        EXPECT_EQ(2.0f, read->GetRolloffScale());
        EXPECT_EQ(3.0f, read->GetDopplerFactor());
        EXPECT_EQ(5, read->GetSpeakerMode());
        EXPECT_EQ(44100, read->GetSampleRate());
        EXPECT_EQ(1024, read->GetDSPBufferSize());
        EXPECT_EQ(100, read->GetVirtualVoiceCount());
        EXPECT_EQ(16, read->GetRealVoiceCount());
        EXPECT_EQ("Spatial", std::string(read->GetSpatializerPlugin().c_str()));
        EXPECT_TRUE(read->IsAudioDisabled());
        EXPECT_FALSE(read->GetVirtualizeEffects());
        // The write-back is compared only with the little-endian bytes. Sizes are compared first,
        // so memcmp cannot run past the end of a shorter result.
        if (!bigEndian)
        {
            const dynamic_array<uint8_t> written = WriteObjectBytes(*read);
            EXPECT_TRUE(written.size() == bytes.size() && std::memcmp(written.data(), bytes.data(), bytes.size()) == 0);
        }
        DestroyAndFreeObject(read);
    }
}

TEST_F(AudioManagerTest, CheckConsistencyClampsEverySettingToItsRange)
{
    struct Case
    {
        AudioManagerRecord stored;
        AudioManagerRecord clamped;
    };
    // Every number here lies below its range. Together with the high record it pins the limits:
    // volume 0 to 1, rolloff and Doppler 0 to 10, speaker mode 1 to 7, sample rate 0 to 96000,
    // buffer 0 to 8192, virtual voices 1 to 4095 and real voices 1 to 255.
    AudioManagerRecord low;
    low.volume = -1.0f;
    low.rolloffScale = -1.0f;
    low.dopplerFactor = -3.0f;
    low.defaultSpeakerMode = 0;
    low.sampleRate = -5;
    low.dspBufferSize = -1;
    low.virtualVoiceCount = 0;
    low.realVoiceCount = 0;
    // Copied from the stored record, so only the fields assigned below are expected to change.
    AudioManagerRecord lowClamped = low;
    lowClamped.volume = 0.0f;
    lowClamped.rolloffScale = 0.0f;
    lowClamped.dopplerFactor = 0.0f;
    lowClamped.defaultSpeakerMode = 1;
    lowClamped.sampleRate = 0;
    lowClamped.dspBufferSize = 0;
    lowClamped.virtualVoiceCount = 1;
    lowClamped.realVoiceCount = 1;
    AudioManagerRecord high;
    high.volume = 2.0f;
    high.rolloffScale = 11.0f;
    high.dopplerFactor = 20.0f;
    high.defaultSpeakerMode = 9;
    high.sampleRate = 200000;
    high.dspBufferSize = 10000;
    high.virtualVoiceCount = 5000;
    high.realVoiceCount = 300;
    AudioManagerRecord highClamped = high;
    highClamped.volume = 1.0f;
    highClamped.rolloffScale = 10.0f;
    highClamped.dopplerFactor = 10.0f;
    highClamped.defaultSpeakerMode = 7;
    highClamped.sampleRate = 96000;
    highClamped.dspBufferSize = 8192;
    highClamped.virtualVoiceCount = 4095;
    highClamped.realVoiceCount = 255;
    // A damaged file's float that is not a number is as low as it gets; an infinite one as high.
    AudioManagerRecord notNumbers;
    notNumbers.volume = NAN;
    notNumbers.rolloffScale = NAN;
    notNumbers.dopplerFactor = INFINITY;
    AudioManagerRecord notNumbersClamped;
    notNumbersClamped.volume = 0.0f;
    notNumbersClamped.rolloffScale = 0.0f;
    notNumbersClamped.dopplerFactor = 10.0f;
    // The last pair is an untouched record on both sides: the defaults must already be in range
    // and come through unchanged.
    const Case cases[] = {{low, lowClamped},
                          {high, highClamped},
                          {notNumbers, notNumbersClamped},
                          {AudioManagerRecord(), AudioManagerRecord()}};
    for (const Case& test : cases)
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteAudioManager(test.stored, false, bytes);
        // One manager serves all the cases, as each read replaces the settings left by the case
        // before. A NaN left unclamped would fail below, because NaN equals nothing.
        ReadObjectBytes(*m_Manager, bytes);
        m_Manager->CheckConsistency();
        EXPECT_EQ(test.clamped.volume, m_Manager->GetVolume());
        EXPECT_EQ(test.clamped.rolloffScale, m_Manager->GetRolloffScale());
        EXPECT_EQ(test.clamped.dopplerFactor, m_Manager->GetDopplerFactor());
        EXPECT_EQ(test.clamped.defaultSpeakerMode, m_Manager->GetSpeakerMode());
        EXPECT_EQ(test.clamped.sampleRate, m_Manager->GetSampleRate());
        EXPECT_EQ(test.clamped.dspBufferSize, m_Manager->GetDSPBufferSize());
        EXPECT_EQ(test.clamped.virtualVoiceCount, m_Manager->GetVirtualVoiceCount());
        EXPECT_EQ(test.clamped.realVoiceCount, m_Manager->GetRealVoiceCount());
    }
}

TEST_F(AudioManagerTest, StartUpWithoutADeviceRunsOnTheNoSoundOutputWithTheGroupTree)
{
    AudioManagerRecord record;
    // A volume other than 1 tells the groups that follow the setting (0.25) from those that ignore
    // it (1.0).
    record.volume = 0.25f;
    LogCapture log;
    Load(record);
    // Running without a device must be a normal start, so neither the manager's own messages nor a
    // reported kit call may appear in the log.
    for (const LogCapture::Message& message : log.Messages())
        EXPECT_TRUE(message.text.find("FMOD") == std::string::npos &&
                    message.text.find("Error executing") == std::string::npos)
            << message.text;
    ASSERT_NE(nullptr, m_Manager->GetFMODSystem());
    EXPECT_FALSE(m_Manager->IsAudioDisabled());
    int output = -1;
    EXPECT_EQ(audiokit::kOk, System().getOutput(&output));
    EXPECT_EQ(audiokit::kOutputNoSound, output);

    audiokit::ChannelGroup* master = m_Manager->GetChannelGroup_FMODMaster();
    ASSERT_NE(nullptr, master);
    int count = 0;
    EXPECT_EQ(audiokit::kOk, master->getNumGroups(&count));
    // Only the two IgnoreVol groups hang directly under the master; each UseVol group sits one
    // level lower, inside its IgnoreVol group.
    ASSERT_EQ(2, count);
    struct Hang
    {
        audiokit::ChannelGroup* group;
        const char* name;
        audiokit::ChannelGroup* parent;
        float volume;
    };
    // The parent column fixes the nesting. Because the volume is set on the inner UseVol groups, a
    // sound placed directly in an IgnoreVol group keeps its level.
    const Hang tree[] = {
        {m_Manager->GetChannelGroup_FX_IgnoreVolume(), "FX_IgnoreVol", master, 1.0f},
        {m_Manager->GetChannelGroup_FX_UseVolume(), "FX_UseVol", m_Manager->GetChannelGroup_FX_IgnoreVolume(), 0.25f},
        {m_Manager->GetChannelGroup_NoFX_IgnoreVolume(), "NoFX_IgnoreVol", master, 1.0f},
        {m_Manager->GetChannelGroup_NoFX_UseVolume(), "NoFX_UseVol", m_Manager->GetChannelGroup_NoFX_IgnoreVolume(),
         0.25f},
    };
    for (const Hang& hang : tree)
    {
        ASSERT_NE(nullptr, hang.group) << hang.name;
        EXPECT_EQ(hang.name, AudioGroupName(hang.group));
        audiokit::ChannelGroup* parent = nullptr;
        EXPECT_EQ(audiokit::kOk, hang.group->getParentGroup(&parent));
        EXPECT_EQ(hang.parent, parent) << hang.name;
        EXPECT_EQ(hang.volume, AudioGroupVolume(hang.group)) << hang.name;
    }

    // The master group's head is the unit that counts the DSP clock.
    audiokit::DSP* head = nullptr;
    EXPECT_EQ(audiokit::kOk, master->getDSPHead(&head));
    EXPECT_EQ(m_Manager->GetMasterDSP(), head);
    char name[32] = {};
    EXPECT_EQ(audiokit::kOk, head->getInfo(name, nullptr, nullptr, nullptr, nullptr));
    EXPECT_STREQ("MasterDSP", name);
    // The clock is compared with its value before the render, since earlier tests or start-up may
    // have moved it. Rendering 512 frames must advance it by exactly 512.
    const uint64_t before = GetAudioHostState().dspClock;
    EXPECT_EQ(audiokit::kOk, System().renderFrames(512, nullptr));
    EXPECT_EQ(before + 512, GetAudioHostState().dspClock);
    EXPECT_EQ(48000, GetAudioHostState().sampleRate);
}

TEST_F(AudioManagerTest, SetVolumeClampsAndReachesBothVolumeGroups)
{
    Load(AudioManagerRecord());
    // The three checks read different groups on purpose: the clamped 0 from the FX branch, 0.75
    // from the NoFX branch, and an IgnoreVolume group that must stay at 1.
    m_Manager->SetVolume(-1.0f);
    EXPECT_EQ(0.0f, AudioGroupVolume(m_Manager->GetChannelGroup_FX_UseVolume()));
    m_Manager->SetVolume(0.75f);
    EXPECT_EQ(0.75f, AudioGroupVolume(m_Manager->GetChannelGroup_NoFX_UseVolume()));
    EXPECT_EQ(1.0f, AudioGroupVolume(m_Manager->GetChannelGroup_NoFX_IgnoreVolume()));

    LogCapture log;
    // NaN has no place in the range to be clamped to, so the call is dropped with one message and
    // the earlier 0.75 stays.
    m_Manager->SetVolume(std::nanf(""));
    EXPECT_EQ(1u, log.CountOf("Attempt to set volume to NaN value in AudioManager::SetVolume ignored!"));
    EXPECT_EQ(0.75f, AudioGroupVolume(m_Manager->GetChannelGroup_FX_UseVolume()));
}

TEST_F(AudioManagerTest, ARefusedOutputSetUpLeavesTheGameRunningWithAudioDisabled)
{
    AudioManagerRecord record;
    record.dspBufferSize = 8; // within the settings' range, below what the kit mixes
    LogCapture log;
    Load(record);
    EXPECT_EQ(nullptr, m_Manager->GetFMODSystem());
    // The record did not ask for disabled audio; the failed start turned the flag on, and that is
    // what makes the later calls return early.
    EXPECT_TRUE(m_Manager->IsAudioDisabled());
    EXPECT_TRUE(log.Contains(std::string("FMOD failed to set DSP Buffer size ... ") +
                             audiokit::ErrorString(audiokit::kErrInvalidParam)));
    EXPECT_EQ(audiokit::kErrInvalidParam, m_Manager->GetLastFMODErrorCode());
    // Later loads and volume changes do nothing and ask nothing of the kit.
    m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    // Must not touch a channel group, as there is none after the failed start.
    m_Manager->SetVolume(0.5f);
    EXPECT_EQ(nullptr, m_Manager->GetFMODSystem());
    EXPECT_FALSE(m_Manager->InitFMOD());
}

TEST_F(AudioManagerTest, ADisabledProjectNeverMakesAKitSystem)
{
    AudioManagerRecord record;
    record.disableAudio = true;
    Load(record);
    EXPECT_EQ(nullptr, m_Manager->GetFMODSystem());
    // No group may exist either, so callers of the group getters have to expect null in a project
    // with audio disabled.
    EXPECT_EQ(nullptr, m_Manager->GetChannelGroup_FMODMaster());
    EXPECT_FALSE(m_Manager->InitFMOD());
}

TEST_F(AudioManagerTest, ARateTheKitRefusesFallsBackToTheCurrentRate)
{
    AudioManagerRecord record;
    record.sampleRate = 4000;
    Load(record);
    ASSERT_NE(nullptr, m_Manager->GetFMODSystem());
    int rate = 0;
    EXPECT_EQ(audiokit::kOk, System().getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(48000, rate);
    // The active configuration keeps the rate that was asked for, 4000, while the kit runs at
    // 48000. Code that needs the real rate has to ask the kit.
    EXPECT_EQ(4000, m_Manager->GetActiveConfiguration().sampleRate);
}

TEST_F(AudioManagerTest, OnlyDeviceSettingsRestartTheKit)
{
    AudioManagerRecord record;
    Load(record);
    ASSERT_NE(nullptr, m_Manager->GetFMODSystem());
    // Kept to detect a restart: the same pointer after a load means the groups were not rebuilt.
    // It is not used again once the kit has restarted below.
    audiokit::ChannelGroup* firstGroup = m_Manager->GetChannelGroup_FX_UseVolume();

    record.virtualizeEffects = false;
    Load(record);
    EXPECT_EQ(firstGroup, m_Manager->GetChannelGroup_FX_UseVolume());
    // The new value still reaches the active configuration although nothing was restarted.
    EXPECT_FALSE(m_Manager->GetActiveConfiguration().virtualizeEffects);

    record.sampleRate = 44100;
    record.defaultSpeakerMode = 7; // kept although the driver reports fewer speakers
    Load(record);
    ASSERT_NE(nullptr, m_Manager->GetFMODSystem());
    int rate = 0;
    EXPECT_EQ(audiokit::kOk, System().getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(44100, rate);
    int speakerMode = 0;
    EXPECT_EQ(audiokit::kOk, System().getSpeakerMode(&speakerMode));
    EXPECT_EQ(7, speakerMode);
    EXPECT_EQ(44100, m_Manager->GetActiveConfiguration().sampleRate);
    // Fetched again through the manager, because the restart builds new groups; the volume has to
    // be applied to them as well.
    EXPECT_EQ(1.0f, AudioGroupVolume(m_Manager->GetChannelGroup_FX_UseVolume()));
}

TEST(AudioKitReportTest, AFailedCallIsReportedWithItsFileLineCallAndKitText)
{
    LogCapture log;
    // Success is handed back and logs nothing, so the report can wrap any call without changing
    // its result.
    EXPECT_EQ(audiokit::kOk, ReportAudioKitResult(audiokit::kOk, "Runtime/Audio/AudioManager", 7, "x->y()"));
    EXPECT_EQ(0u, log.Count());
    EXPECT_EQ(audiokit::kErrInvalidParam,
              ReportAudioKitResult(audiokit::kErrInvalidParam, "Runtime/Audio/AudioManager", 12, "x->y()"));
    EXPECT_EQ(1u, log.CountOf(std::string("Runtime/Audio/AudioManager(12) : Error executing x->y() (") +
                              audiokit::ErrorString(audiokit::kErrInvalidParam) + ")"));
    // 200 is not a code the kit has a text for, so the message falls back to the kit's generic
    // one.
    ReportAudioKitResult(audiokit::Result(200), "Runtime/Audio/sound/SoundManager", 3, "c()");
    EXPECT_EQ(1u, log.CountOf("Runtime/Audio/sound/SoundManager(3) : Error executing c() (Unknown error.)"));
}
} // namespace

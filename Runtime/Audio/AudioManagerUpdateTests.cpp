#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Audio/TestData/SoundCoreTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
using audiotests::SoundCoreTest;

std::vector<std::string> s_AudioUpdateLog;

// Stand-ins for the components the manager drives; each records what it is asked, by name.
class RecordingSource final : public AudioSourceMember
{
public:
    explicit RecordingSource(std::string name) : m_Name(std::move(name)) {}
    void FixedUpdateSource() override { Note("fixed"); }
    void UpdateSource() override { Note("update"); }
    void UpdateChannels() override { Note("channels"); }
    void ApplyPauseState() override
    {
        Note("pause");
        if (channel.IsValid())
            channel->SetPaused(GetAudioManager().IsPausedFor(false));
    }
    void UpdateEffectsActive(bool force) override { Note(force ? "effects!" : "effects"); }
    SoundChannelInstance* GetScheduledChannel() override { return channel.Get(); }
    void SetHasScheduledStart() override { Note("scheduled"); }
    void ReleaseAudioResources() override { Note("release"); }
    void RebuildAfterReset() override { Note("rebuild"); }

    SoundChannel channel;

private:
    void Note(const char* what) { s_AudioUpdateLog.push_back(m_Name + ":" + what); }
    std::string m_Name;
};

class RecordingListener final : public AudioListenerMember
{
public:
    void FixedUpdateListener() override { s_AudioUpdateLog.push_back("listener:fixed"); }
    void UpdateListener() override { s_AudioUpdateLog.push_back("listener:update"); }
    void ApplyFilters() override { s_AudioUpdateLog.push_back("listener:filters"); }
    void Cleanup() override { s_AudioUpdateLog.push_back("listener:cleanup"); }
};

class RecordingMixer final : public AudioMixerMember
{
public:
    explicit RecordingMixer(int mode) : m_Mode(mode) {}
    int GetUpdateMode() const override { return m_Mode; }
    void UpdateMixer(float) override { s_AudioUpdateLog.push_back("mixer:" + std::to_string(m_Mode)); }
    void ReleaseRuntime() override { s_AudioUpdateLog.push_back("mixer:release"); }

private:
    int m_Mode;
};

class RecordingClip final : public AudioClipMember
{
public:
    void ResetSoundSystem() override { s_AudioUpdateLog.push_back("clip:reset"); }
    void ReleaseSound() override { s_AudioUpdateLog.push_back("clip:release"); }
};

class AudioManagerUpdateTest : public SoundCoreTest
{
protected:
    void SetUp() override
    {
        SoundCoreTest::SetUp();
        s_AudioUpdateLog.clear();
        GetAudioConfigurationChangedCallbacks().Register(&CountConfigurationChange);
        s_ConfigurationChanges = 0;
    }
    void TearDown() override
    {
        GetAudioConfigurationChangedCallbacks().Unregister(&CountConfigurationChange);
        SoundCoreTest::TearDown();
    }

    static void CountConfigurationChange() { ++s_ConfigurationChanges; }

    // A paused channel of 1 s of samples, as a source holds before its start.
    SoundChannel PausedChannel()
    {
        const StreamedResource resource =
            WriteResource("ramp.snd", audiotests::SoundCoreBank(audiotests::SoundCoreRamp(48000)));
        m_Sound = Sounds()->GetHandle(resource, 0, audiokit::kCreateSample, SoundHandle::kShareable, nullptr, false);
        return m_Sound.CreateChannel(true);
    }

    static inline int s_ConfigurationChanges = 0;
    SoundHandle m_Sound;
};

TEST_F(AudioManagerUpdateTest, TheUpdateRunsMixersScheduledStartsListenersAndSourcesInThatOrder)
{
    RecordingMixer scaled(0), unscaled(1);
    RecordingListener listener;
    RecordingSource active("active"), scheduled("scheduled");
    m_Manager->AddMixer(scaled);
    m_Manager->AddMixer(unscaled);
    m_Manager->AddListener(listener);
    m_Manager->AddActiveSource(active);
    m_Manager->AddScheduledSource(scheduled, 0);
    m_Manager->Update();
    const std::vector<std::string> expected = {"mixer:0",         "mixer:1",         "scheduled:channels",
                                               "scheduled:pause", "listener:update", "active:update",
                                               "scheduled:update"};
    EXPECT_EQ(expected, s_AudioUpdateLog);
    EXPECT_EQ(0u, m_Manager->GetScheduledSourceCount());
    EXPECT_EQ(2u, m_Manager->GetActiveSourceCount());
    EXPECT_EQ(1u, GetAudioHostState().stateWord & 1u);

    s_AudioUpdateLog.clear();
    m_Manager->FixedUpdate();
    EXPECT_EQ((std::vector<std::string>{"listener:fixed", "active:fixed", "scheduled:fixed"}), s_AudioUpdateLog);
    EXPECT_EQ(&listener, m_Manager->GetFirstListener());
    m_Manager->RemoveSource(active);
    EXPECT_EQ(1u, m_Manager->GetActiveSourceCount());
}

TEST_F(AudioManagerUpdateTest, ScheduledStartsAreNowAnAbsoluteDSPTimeOrADelay)
{
    struct Case
    {
        const char* what;
        double value;
        uint64_t start; // given the clock at the update and the paused ticks
        bool delayed;
    };
    const double rate = 48000.0;
    AudioFrame(4800); // the clock moves to 4800 frames
    const uint64_t clock = m_Manager->GetDSPClock();
    ASSERT_EQ(4800u, clock);
    const Case cases[] = {
        {"now", 0.0, 0, false},
        {"absolute", 2.0, uint64_t(2.0 * rate), true},
        {"delay", -0.5, clock + uint64_t(0.5 * rate), true},
        // A script's undefined or infinite time neither overflows nor wraps the clock.
        {"not a number", NAN, clock, true},
        {"never", INFINITY, UINT64_MAX, true},
        {"endless delay", -INFINITY, UINT64_MAX, true},
        {"too far", 1e300, UINT64_MAX, true},
    };
    for (const Case& test : cases)
    {
        RecordingSource source(test.what);
        source.channel = PausedChannel();
        m_Manager->AddScheduledSource(source, test.value);
        m_Manager->ProcessScheduledSources();
        unsigned high = 0, low = 0;
        source.channel->getDelay(audiokit::kDelayTypeDSPClockStart, &high, &low);
        EXPECT_EQ(test.start, uint64_t(high) << 32 | low) << test.what;
        bool paused = true;
        EXPECT_EQ(audiokit::kOk, source.channel->GetFMODChannel()->getPaused(&paused));
        EXPECT_FALSE(paused) << test.what;
        const bool marked = std::find(s_AudioUpdateLog.begin(), s_AudioUpdateLog.end(),
                                      std::string(test.what) + ":scheduled") != s_AudioUpdateLog.end();
        EXPECT_EQ(test.delayed, marked) << test.what;
        m_Manager->RemoveSource(source);
        source.channel->Stop();
    }
}

TEST_F(AudioManagerUpdateTest, DSPTimeStandsStillUnderEitherPauseAndGoesOnFromTheSameValue)
{
    AudioFrame(4800);
    EXPECT_DOUBLE_EQ(0.1, m_Manager->GetDSPTime());
    for (const bool listener : {true, false})
    {
        const double before = m_Manager->GetDSPTime();
        listener ? m_Manager->SetListenerPause(true) : m_Manager->SetApplicationPause(true);
        EXPECT_TRUE(m_Manager->IsPausedFor(false));
        EXPECT_EQ(!listener, m_Manager->IsPausedFor(true));
        AudioFrame(9600);
        EXPECT_DOUBLE_EQ(before, m_Manager->GetDSPTime());
        listener ? m_Manager->SetListenerPause(false) : m_Manager->SetApplicationPause(false);
        EXPECT_DOUBLE_EQ(before, m_Manager->GetDSPTime());
        AudioFrame(4800);
        EXPECT_DOUBLE_EQ(before + 0.1, m_Manager->GetDSPTime());
    }
    // A positive scheduled time is DSP time, so the ticks spent paused are added back.
    RecordingSource source("absolute");
    source.channel = PausedChannel();
    m_Manager->AddScheduledSource(source, 1.0);
    m_Manager->ProcessScheduledSources();
    unsigned high = 0, low = 0;
    source.channel->getDelay(audiokit::kDelayTypeDSPClockStart, &high, &low);
    EXPECT_EQ(48000u + 2u * 9600u, low);
    m_Manager->RemoveSource(source);
}

// The clock reads 0 until the first mix: a pause from then on must still hold the time.
TEST_F(AudioManagerUpdateTest, APauseBeforeTheFirstMixHoldsTheDSPTimeAtZero)
{
    ASSERT_EQ(0u, m_Manager->GetDSPClock());
    m_Manager->SetApplicationPause(true);
    AudioFrame(4800);
    EXPECT_DOUBLE_EQ(0.0, m_Manager->GetDSPTime());
    m_Manager->SetApplicationPause(false);
    AudioFrame(4800);
    EXPECT_DOUBLE_EQ(0.1, m_Manager->GetDSPTime());
}

// A reset starts the kit's clock again; ticks paused before it must not be taken from the new count.
TEST_F(AudioManagerUpdateTest, AResetStartsTheDSPTimeAgainWithTheKitsClock)
{
    for (const bool pausedAcross : {false, true})
    {
        AudioFrame(4800);
        m_Manager->SetListenerPause(true);
        AudioFrame(9600);
        if (!pausedAcross)
            m_Manager->SetListenerPause(false);
        AudioFrame(0);
        m_Manager->ResetSoundSystem();
        ASSERT_EQ(0u, m_Manager->GetDSPClock());
        EXPECT_DOUBLE_EQ(0.0, m_Manager->GetDSPTime()) << pausedAcross;
        AudioFrame(4800);
        EXPECT_DOUBLE_EQ(pausedAcross ? 0.0 : 0.1, m_Manager->GetDSPTime()) << pausedAcross;
        m_Manager->SetListenerPause(false);
        AudioFrame(4800);
        EXPECT_DOUBLE_EQ(pausedAcross ? 0.1 : 0.2, m_Manager->GetDSPTime()) << pausedAcross;
    }
}

TEST_F(AudioManagerUpdateTest, AHandlerThatChangesTheConfigurationAgainRecursesTwiceThenLogs)
{
    static AudioManager* s_Manager = nullptr;
    s_Manager = m_Manager;
    auto resetAgain = [] { s_Manager->ResetSoundSystem(); };
    GetAudioConfigurationChangedCallbacks().Register(resetAgain);
    LogCapture log;
    m_Manager->ResetSoundSystem();
    GetAudioConfigurationChangedCallbacks().Unregister(resetAgain);
    EXPECT_EQ(2, s_ConfigurationChanges);
    EXPECT_EQ(1u, log.CountOf("It appears that OnAudioConfigurationChanged is being called recursively and therefore "
                              "the calls have been aborted after two recursions. Use the deviceWasChanged argument to "
                              "only call AudioSettings.SetConfiguration in response to device changes."));
    ASSERT_NE(nullptr, m_Manager->GetFMODSystem());
    EXPECT_NE(nullptr, m_Manager->GetSoundManager());
}

TEST_F(AudioManagerUpdateTest, AResetReleasesAndRebuildsTheComponentsKitStateInOrder)
{
    RecordingClip clip;
    RecordingSource source("source");
    RecordingListener listener;
    RecordingMixer mixer(0);
    m_Manager->AddLoadedClip(clip);
    m_Manager->AddLoadedSource(source);
    m_Manager->AddLoadedListener(listener);
    m_Manager->AddListener(listener);
    m_Manager->AddMixer(mixer);
    m_Manager->ResetSoundSystem();
    const std::vector<std::string> expected = {"source:release", "listener:cleanup", "mixer:release",   "clip:release",
                                               "clip:reset",     "source:rebuild",   "listener:filters"};
    EXPECT_EQ(expected, s_AudioUpdateLog);
    EXPECT_EQ(1, s_ConfigurationChanges);
}

TEST_F(AudioManagerUpdateTest, OutputDevicesAnUnknownOneFailsAndKeepsTheDriver)
{
    int driver = -1;
    ASSERT_EQ(audiokit::kOk, System().getDriver(&driver));
    AudioDeviceGUID unknown;
    unknown.bytes[3] = 0x7F;
    EXPECT_FALSE(m_Manager->SetOutputDevice(&unknown));
    int after = -1;
    EXPECT_EQ(audiokit::kOk, System().getDriver(&after));
    EXPECT_EQ(driver, after);
    EXPECT_TRUE(m_Manager->SetOutputDevice(nullptr));
    EXPECT_EQ(audiokit::kOk, System().getDriver(&after));
    EXPECT_EQ(0, after);
    EXPECT_TRUE(m_Manager->GetCurrentDeviceGUID().IsZero());
    EXPECT_EQ(m_Manager->GetNumOutputDevices() >= 0, true);

    m_Manager->SetRequestedDeviceGUID(&unknown);
    EXPECT_EQ(unknown, m_Manager->GetRequestedDeviceGUID());
    m_Manager->SetRequestedDeviceGUID(nullptr);
    EXPECT_TRUE(m_Manager->GetRequestedDeviceGUID().IsZero());
}

TEST_F(AudioManagerUpdateTest, TheSystemCallbackFollowsADeviceListChangeAndTheNextUpdateTellsOfIt)
{
    int drivers = 0;
    ASSERT_EQ(audiokit::kOk, System().getNumDrivers(&drivers));
    int flag = 1;
    EXPECT_EQ(audiokit::kErrInvalidParam, AudioManager::SystemCallback(&System(), 7, nullptr, &flag));
    EXPECT_EQ(audiokit::kOk, AudioManager::SystemCallback(&System(), 7, nullptr, nullptr));
    EXPECT_EQ(audiokit::kOk, AudioManager::SystemCallback(&System(), 3, nullptr, nullptr));
    EXPECT_EQ(audiokit::kOk,
              AudioManager::SystemCallback(&System(), audiokit::kSystemCallbackDeviceListChanged, nullptr, nullptr));
    m_Manager->Update();
    // With a device the default is chosen again and the update delivers the change; without one the
    // callback has nothing to follow.
    EXPECT_EQ(drivers > 0 ? 1 : 0, s_ConfigurationChanges);
    EXPECT_FALSE(m_Manager->IsResetRequested());
}
} // namespace

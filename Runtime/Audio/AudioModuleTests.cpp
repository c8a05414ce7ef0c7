#include <string>
#include <vector>

#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/TestData/AudioManagerTestSupport.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Testing/LogCapture.h"

namespace
{
using audiotests::AudioManagerTest;

int s_AudioModuleListenerCalls = 0;

class AudioModuleListener final : public AudioListenerMember
{
public:
    void FixedUpdateListener() override { ++s_AudioModuleListenerCalls; }
    void UpdateListener() override { ++s_AudioModuleListenerCalls; }
    void ApplyFilters() override { ++s_AudioModuleListenerCalls; }
    void Cleanup() override { ++s_AudioModuleListenerCalls; }
};

TEST_F(AudioManagerTest, TheModuleFillsTheThreeAudioSlotsAndEmptiesThemAgain)
{
    IAudio* previous = GetIAudio();
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    const PlayerLoopSlots saved = slots;
    SetIAudio(nullptr);
    AudioModule::Initialize();
    ASSERT_NE(nullptr, GetIAudio());
    EXPECT_NE(nullptr, slots.frame[kAudioFixedUpdate]);
    EXPECT_NE(nullptr, slots.frame[kAudioUpdate]);
    EXPECT_NE(nullptr, slots.frame[kAudioBeforeRender]);

    Load(AudioManagerRecord());
    AudioModuleListener listener;
    m_Manager->AddListener(listener);
    s_AudioModuleListenerCalls = 0;
    // Outside a playing frame the fixed hook does nothing; the update hook still runs.
    ASSERT_FALSE(IsWorldPlayingThisFrame());
    slots.frame[kAudioFixedUpdate]();
    EXPECT_EQ(0, s_AudioModuleListenerCalls);
    slots.frame[kAudioUpdate]();
    EXPECT_EQ(1, s_AudioModuleListenerCalls);
    slots.frame[kAudioBeforeRender]();
    EXPECT_FALSE(GetIAudio()->IsAudioDisabled());
    EXPECT_GE(GetIAudio()->GetNumOutputDevices(), 0);

    AudioModule::Cleanup();
    EXPECT_EQ(nullptr, GetIAudio());
    EXPECT_EQ(nullptr, slots.frame[kAudioFixedUpdate]);
    EXPECT_EQ(nullptr, slots.frame[kAudioUpdate]);
    EXPECT_EQ(nullptr, slots.frame[kAudioBeforeRender]);
    slots = saved;
    SetIAudio(previous);
}

TEST_F(AudioManagerTest, WithAudioDisabledEveryOperationAnswersAtOnceAndTouchesNoKit)
{
    AudioManagerRecord record;
    record.disableAudio = true;
    AudioModule audio;
    LogCapture log;
    Load(record);
    AudioModuleListener listener;
    m_Manager->AddListener(listener);
    m_Manager->AddLoadedListener(listener);
    s_AudioModuleListenerCalls = 0;

    audio.SetPause(true);
    audio.SetListenerPause(true);
    audio.FixedUpdate();
    audio.Update();
    audio.AwakeAudioManager(kDefaultAwakeFromLoad);
    const uint8_t device[16] = {1};
    EXPECT_FALSE(audio.SetOutputDevice(device));
    EXPECT_FALSE(audio.SetOutputDevice(nullptr));
    audio.SetRequestedDeviceGUID(device);
    EXPECT_EQ(0, audio.GetNumOutputDevices());
    EXPECT_TRUE(audio.IsAudioDisabled());
    audio.Quit();
    m_Manager->ResetSoundSystem();
    m_Manager->Update();
    m_Manager->FixedUpdate();

    EXPECT_EQ(0, s_AudioModuleListenerCalls);
    EXPECT_EQ(nullptr, m_Manager->GetFMODSystem());
    EXPECT_EQ(nullptr, m_Manager->GetSoundManager());
    EXPECT_EQ(nullptr, GetSoundManager());
    EXPECT_EQ(0.0, m_Manager->GetDSPTime());
    EXPECT_EQ(0u, m_Manager->GetDSPClock());
    EXPECT_TRUE(m_Manager->GetRequestedDeviceGUID().IsZero());
    EXPECT_EQ(0u, log.Count());
}

TEST_F(AudioManagerTest, WithoutAnAudioManagerTheModuleAnswersDisabled)
{
    SetManagerByIndex(ManagerContext::kAudioManager, nullptr);
    AudioModule audio;
    EXPECT_TRUE(audio.IsAudioDisabled());
    EXPECT_EQ(0, audio.GetNumOutputDevices());
    EXPECT_FALSE(audio.SetOutputDevice(nullptr));
    audio.Update();
    audio.SetPause(true);
    SetManagerByIndex(ManagerContext::kAudioManager, m_Manager);
}
} // namespace

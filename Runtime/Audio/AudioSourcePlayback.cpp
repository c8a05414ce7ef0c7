/*
 * Starts, pauses, stops and seeks the sounds of a source. Play sets up the one main channel in
 * m_Channel and leaves its start to the manager's schedule, while PlayOneShot starts a channel of
 * its own at once and records it in m_OneShots. Without a clip the main channel plays a custom
 * filter's unit instead, held in m_PlayingDSP. Every pause and resume goes through
 * ApplyPauseState, which joins m_Paused with the manager's pause. A channel that ends comes back
 * through OnChannelStopped, which drops its handle or record.
 */
#include <algorithm>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioKitReport.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/GameObject.h"
#include "Shims/AudioKit/Channel.h"
#include "Shims/AudioKit/DSP.h"
#include "Shims/AudioKit/System.h"

namespace
{
// The manager that plays sound, or null while audio is disabled or absent.
AudioManager* PlayingAudioManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && !manager->IsAudioDisabled() && manager->GetFMODSystem() != nullptr ? manager : nullptr;
}

// The kit keeps the 64-bit clock as two 32-bit halves. They are joined before the addition so that
// a carry reaches the upper half: high 0 and low 0xFFFFFFFF plus 1 tick gives high 1 and low 0.
void ShiftDelay(SoundChannelInstance& channel, int type, uint64_t ticks)
{
    unsigned high = 0, low = 0;
    channel.getDelay(type, &high, &low);
    const uint64_t shifted = ((uint64_t(high) << 32) | low) + ticks;
    AUDIOKIT_REPORT(kAudioSourceSourcePath, channel.setDelay(type, unsigned(shifted >> 32), unsigned(shifted)));
}
} // namespace

// Resumes a paused main channel, or else replaces it and schedules the new one. The manager reads
// the delay at its next audio update: -0.5 starts half a second after that update, 0.25 at that
// absolute DSP time.
void AudioSource::Play(double delay)
{
    AudioManager* manager = PlayingAudioManager();
    if (manager == nullptr)
        return;
    if (!IsAddedToManager())
    {
        WarningStringObject("Can not play a disabled audio source", GetInstanceID());
        return;
    }
    // Comes before any use of m_DryGroup below.
    SetupGroups();
    AudioClip* clip = GetAudioClip();
    if (clip != nullptr && clip->GetLoadState() == SoundHandle::kLoadNone)
        clip->LoadAudioData();
    if (SoundChannelInstance* channel = m_Channel.Get())
    {
        AUDIOKIT_REPORT(kAudioSourceSourcePath, channel->setChannelGroup(m_DryGroup));
        if (channel->IsPaused())
        {
            // A paused source resumes where it was; it is not scheduled again.
            ApplyAllProperties();
            // Clearing the flag is not enough to be heard: ApplyPauseState keeps the channel
            // paused while the manager's pause applies to this source.
            m_Paused = false;
            ApplyPauseState();
            return;
        }
        // A main channel that is not paused starts over. One-shots are left running, hence false.
        Stop(false);
    }
    if (clip != nullptr)
    {
        m_Channel = clip->CreateChannel(true, 0);
        if (SoundChannelInstance* channel = m_Channel.Get())
            channel->SetOwner(this);
    }
    else
        PlayScriptFilter();
    // Still empty if the clip gave no channel or PlayScriptFilter gave up; there is then nothing
    // to schedule.
    SoundChannelInstance* channel = m_Channel.Get();
    if (channel == nullptr)
        return;
    AUDIOKIT_REPORT(kAudioSourceSourcePath, channel->setChannelGroup(m_DryGroup));
    ApplyFilterChain();
    ApplyAllProperties();
    m_Paused = false;
    // Play begins at the frame stored by SetTime or SetTimeSamples: 1.5 seconds at 44100 Hz is
    // frame 66150.
    AUDIOKIT_REPORT(kAudioSourceSourcePath, channel->SetPositionPCM(m_StartSample));
    // Scheduling comes last, once the channel has its group, filters, properties and position.
    manager->AddScheduledSource(*this, delay);
}

// Plays beside the main channel and never replaces it. Each call gets its own channel and volume
// scale, and skips the schedule.
void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale)
{
    AudioManager* manager = PlayingAudioManager();
    if (manager == nullptr)
        return;
    if (!IsAddedToManager())
    {
        WarningStringObject("Can not play a disabled audio source", GetInstanceID());
        return;
    }
    SetupGroups();
    if (clip.GetLoadState() == SoundHandle::kLoadNone)
        clip.LoadAudioData();
    SoundChannel channel = clip.CreateChannel(true, 0);
    SoundChannelInstance* instance = channel.Get();
    if (instance == nullptr)
        return;
    // The record belongs to m_OneShots once its node is linked, and OnChannelStopped frees it
    // under the same memory label.
    OneShot* oneShot = VANTO_NEW(OneShot, kMemAudio)();
    oneShot->channel = channel;
    instance->SetOneShotVolumeScale(volumeScale);
    // A one-shot plays through once, even on a looping source.
    AUDIOKIT_REPORT(kAudioSourceSourcePath, instance->SetLoop(false));
    instance->SetOwner(this);
    ApplyFilterChain();
    if (m_DryGroup != nullptr)
        AUDIOKIT_REPORT(kAudioSourceSourcePath, instance->setChannelGroup(m_DryGroup));
    const Vector3f position = GetWorldPosition();
    const audiokit::Vector kitPosition{position.x, position.y, position.z};
    AUDIOKIT_REPORT(kAudioSourceSourcePath, instance->set3DAttributes(&kitPosition, nullptr));
    // The record must be in the list before the calls below, since they reach one-shots through
    // it.
    m_OneShots.PushBack(oneShot->node);
    ApplyAllProperties();
    UpdateChannel(channel);
    manager->AddActiveSource(*this);
    // The pause flag belongs to the whole source, so a one-shot also resumes a paused main
    // channel.
    m_Paused = false;
    ApplyPauseState();
}

void AudioSource::Stop(bool stopOneShots)
{
    m_HasScheduledStart = false;
    if (m_Channel.IsValid())
    {
        // m_Channel is emptied before the stop, and the local copy keeps the handle. If the
        // channel reports back during Stop, OnChannelStopped no longer takes it for the main
        // channel.
        SoundChannel channel = m_Channel;
        m_Channel = SoundChannel();
        if (SoundChannelInstance* instance = channel.Get())
            instance->Stop();
    }
    if (stopOneShots)
    {
        // A stopped channel may report back at once, freeing its records: each distinct channel is
        // stopped once, and only while a record still holds it.
        dynamic_array<SoundChannelInstance*> channels(kMemTempAlloc);
        m_OneShots.ForEach(
            [&](OneShot& oneShot)
            {
                SoundChannelInstance* instance = oneShot.channel.Get();
                if (instance != nullptr && std::find(channels.begin(), channels.end(), instance) == channels.end())
                    channels.push_back(instance);
            });
        for (SoundChannelInstance* instance : channels)
        {
            bool held = false;
            m_OneShots.ForEach([&](OneShot& oneShot) { held = held || oneShot.channel.Get() == instance; });
            if (held)
                instance->Stop();
        }
    }
    // Takes the unit out of the kit's graph and clears the filter's claim, so that the unit can be
    // played or chained again.
    if (m_PlayingDSP != nullptr)
    {
        AUDIOKIT_REPORT(kAudioSourceSourcePath, m_PlayingDSP->remove());
        if (AudioCustomFilter* filter = AudioCustomFilter::OfUnit(m_PlayingDSP))
            filter->m_PlayingSource = nullptr;
        m_PlayingDSP = nullptr;
    }
    // One-shots that go on still need the filter units and the manager's updates, so both are kept
    // until the list is empty.
    if (m_OneShots.IsEmpty())
    {
        RemoveFilterDSPs();
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->RemoveSource(*this);
    }
}

// The unit plays on a channel of its own, looping, at the output's rate; an empty sound handle stands
// for the clip.
void AudioSource::PlayScriptFilter()
{
    dynamic_array<audiokit::DSP*> units(kMemTempAlloc);
    if (!CollectFilterDSPs(units, true))
        return;
    // Only the first collected unit is played, and it has to belong to a custom filter.
    audiokit::DSP* dsp = units[0];
    AudioCustomFilter* filter = AudioCustomFilter::OfUnit(dsp);
    if (filter == nullptr)
    {
        const GameObject* gameObject = GetGameObjectPtr();
        WarningString(Format("Only custom filters can be played. Please add a custom filter or an audioclip to the "
                             "audiosource (%s).",
                             gameObject != nullptr ? gameObject->GetName() : "")
                          .c_str());
        return;
    }
    if (filter->m_Listener != nullptr)
    {
        WarningStringObject(
            "GameObject has both an AudioSource and an AudioListener attached. While built-in filters like lowpass "
            "are instantiated separately, the custom script DSP filter components may only be used by either the "
            "AudioSource or AudioListener at a time. In this case it was attached to the AudioListener first, so "
            "it remains connected to this.",
            GetInstanceID());
        return;
    }
    // The manager is used without a null check: Play calls this only after PlayingAudioManager has
    // found one with a running system.
    AudioManager* manager = GetAudioManagerPtr();
    // The claim is made before the unit plays, and a failure below takes it back.
    filter->m_PlayingSource = this;
    m_PlayingDSP = dsp;
    // Detaches the unit from any chain it is in before it becomes the source of its own channel.
    AUDIOKIT_REPORT(kAudioSourceSourcePath, m_PlayingDSP->remove());
    audiokit::Channel* kitChannel = nullptr;
    const audiokit::Result result = manager->GetFMODSystem()->playDSP(-1, m_PlayingDSP, true, &kitChannel);
    if (result != audiokit::kOk)
    {
        // Nothing plays the unit: it is free again for this source's chain or a listener's.
        filter->m_PlayingSource = nullptr;
        m_PlayingDSP = nullptr;
        // Running out of channels is only a warning; other results are logged as errors with the
        // kit's text.
        if (result == audiokit::kErrChannelAlloc)
            WarningString("Ran out of virtual channels. Sound will not be played.");
        else
            ErrorStringObject(
                Format("Sound could not be played. FMOD Error: %s", audiokit::ErrorString(result)).c_str(),
                GetInstanceID());
        return;
    }
    AUDIOKIT_REPORT(kAudioSourceSourcePath,
                    kitChannel->setMode(audiokit::kSoftware | audiokit::k3D | audiokit::kLoopNormal));
    AUDIOKIT_REPORT(kAudioSourceSourcePath, kitChannel->setFrequency(float(GetAudioHostState().sampleRate)));
    m_Channel = SoundChannel::Create(SoundHandle(), true);
    if (SoundChannelInstance* instance = m_Channel.Get())
    {
        instance->SetFMODChannel(kitChannel);
        instance->SetOwner(this);
    }
}

void AudioSource::Pause()
{
    m_Paused = true;
    ApplyPauseState();
}

// m_PauseStartClock holds the DSP clock at which the manager's pause began, with 0 for none. The
// clock runs on during the pause, so a scheduled start is moved by the time that passed: paused at
// 100 and resumed at 88300, it moves 88200 ticks. A pause of the source alone does not move it.
void AudioSource::ApplyPauseState()
{
    AudioManager* manager = GetAudioManagerPtr();
    const bool globalPause = manager != nullptr && manager->IsPausedFor(m_IgnoreListenerPause);
    if (manager != nullptr)
    {
        const uint64_t now = manager->GetDSPClock();
        if (globalPause && m_PauseStartClock == 0)
            m_PauseStartClock = now;
        else if (!globalPause && m_PauseStartClock != 0)
        {
            if (m_HasScheduledStart)
                ShiftScheduledDelays(now - m_PauseStartClock);
            m_PauseStartClock = 0;
        }
    }
    // A channel runs only when neither the manager nor the source holds it.
    ForEachChannel([&](SoundChannelInstance& channel, bool) { channel.SetPaused(globalPause || m_Paused); });
    UpdateEffectsActive(false);
}

// Start and end move by the same amount, which keeps the scheduled length.
void AudioSource::ShiftScheduledDelays(uint64_t ticks)
{
    SoundChannelInstance* channel = m_Channel.Get();
    if (channel == nullptr)
        return;
    if (m_HasScheduledStart)
        ShiftDelay(*channel, audiokit::kDelayTypeDSPClockStart, ticks);
    if (m_HasScheduledEnd)
        ShiftDelay(*channel, audiokit::kDelayTypeDSPClockEnd, ticks);
}

// A scheduled source counts as playing before anything is heard. The first two tests look at
// m_Paused alone, while the last asks the channel, which also reflects the manager's pause.
bool AudioSource::IsPlaying() const
{
    if (m_ScheduledNode.IsInList() && !m_Paused)
        return true;
    if (!m_OneShots.IsEmpty() && !m_Paused)
        return true;
    SoundChannelInstance* channel = m_Channel.Get();
    if (channel == nullptr)
        return false;
    // Without a kit channel, the sound counts as playing only while it waits in a pending list.
    if (channel->GetFMODChannel() == nullptr)
        return channel->m_PendingNode.IsInList();
    return channel->isPlaying() && !channel->IsPaused();
}

// A main channel that ends also leaves the schedule, so the manager does not try to start it
// later.
void AudioSource::OnChannelStopped(SoundChannelInstance& channel)
{
    if (m_Channel.Get() == &channel)
    {
        m_Channel = SoundChannel();
        m_HasScheduledStart = false;
        if (AudioManager* manager = GetAudioManagerPtr())
            manager->RemoveScheduledSource(*this);
        return;
    }
    // Records are deleted during the walk, so ForEach must allow the visited element to go.
    m_OneShots.ForEach(
        [&](OneShot& oneShot)
        {
            if (oneShot.channel.Get() == &channel)
                VantoDelete(oneShot.self, kMemAudio);
        });
}

// A live channel answers in whole milliseconds. Otherwise the stored start frame is converted,
// 66150 / 44100 = 1.5, and a clip with a frequency of 0 gives 0.
float AudioSource::GetTime() const
{
    if (SoundChannelInstance* channel = m_Channel.Get())
        return float(channel->GetPositionMS()) * 0.001f;
    const AudioClip* clip = GetAudioClip();
    if (clip != nullptr && clip->GetFrequency() != 0)
        return float(m_StartSample) / float(clip->GetFrequency());
    return 0.0f;
}

void AudioSource::SetTime(float seconds)
{
    const AudioClip* clip = GetAudioClip();
    // Without a clip there is no rate to turn seconds into frames, so the start goes back to 0.
    if (clip == nullptr)
    {
        m_StartSample = 0;
        return;
    }
    // Out-of-range times land on the nearest frame: -1 and NaN give 0, 1e12 gives UINT32_MAX.
    const uint32_t position = SampleFrameAt(seconds, float(clip->GetFrequency()));
    if (SoundChannelInstance* channel = m_Channel.Get())
        AUDIOKIT_REPORT(kAudioSourceSourcePath, channel->SetPositionPCM(position));
    // Stored even while a channel plays, so the next Play starts here too.
    m_StartSample = position;
}

uint32_t AudioSource::GetTimeSamples() const
{
    if (SoundChannelInstance* channel = m_Channel.Get())
        return channel->GetPositionPCM();
    return m_StartSample;
}

// Needs no clip, because the value is already in frames; it is stored as given.
void AudioSource::SetTimeSamples(uint32_t samples)
{
    if (SoundChannelInstance* channel = m_Channel.Get())
        AUDIOKIT_REPORT(kAudioSourceSourcePath, channel->SetPositionPCM(samples));
    m_StartSample = samples;
}

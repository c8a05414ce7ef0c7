#pragma once

#include "Runtime/Audio/sound/AudioList.h"
#include "Runtime/Core/Math/Vector3f.h"

class SoundChannelInstance;
class AudioMixerMember;

// What the audio manager asks of the components that live inside the kit system. Each kind joins the
// manager's lists through the manager's list operations: loaded members are released before the kit
// closes and rebuilt after it restarts; active ones are updated every frame.

// An audio source.
class AudioSourceMember
{
public:
    virtual void FixedUpdateSource() = 0;
    virtual void UpdateSource() = 0;
    virtual void UpdateChannels() = 0;
    virtual void ApplyPauseState() = 0;
    virtual void UpdateEffectsActive(bool force) = 0;
    // The channel a scheduled start is given to (null when the source has none).
    virtual SoundChannelInstance* GetScheduledChannel() = 0;
    virtual void SetHasScheduledStart() = 0;
    virtual void ReleaseAudioResources() = 0;
    // Runs the source's awake again after the kit restarted.
    virtual void RebuildAfterReset() = 0;
    // Joins its output again when that output is a group of the mixer (which has just connected).
    virtual void RerouteIfOutputOf(const AudioMixerMember&) {}

    AudioListNode<AudioSourceMember> m_ActiveNode{this};
    AudioListNode<AudioSourceMember> m_ScheduledNode{this};
    AudioListNode<AudioSourceMember> m_LoadedNode{this};
    // The scheduled start: 0 now, a positive value an absolute DSP time, a negative one a delay (s).
    double m_ScheduledValue = 0;

protected:
    ~AudioSourceMember() = default;
};

// An audio listener.
class AudioListenerMember
{
public:
    virtual void FixedUpdateListener() = 0;
    virtual void UpdateListener() = 0;
    virtual void ApplyFilters() = 0;
    virtual void Cleanup() = 0;

    AudioListNode<AudioListenerMember> m_ListenerNode{this};
    AudioListNode<AudioListenerMember> m_LoadedNode{this};
    // World position and velocity as of the listener's last update; sources measure against them.
    Vector3f m_Position = Vector3f::zero;
    Vector3f m_Velocity = Vector3f::zero;

protected:
    ~AudioListenerMember() = default;
};

// An audio mixer asset with its run time.
class AudioMixerMember
{
public:
    // Update mode 0 follows scaled time, any other unscaled time.
    virtual int GetUpdateMode() const = 0;
    virtual void UpdateMixer(float deltaTime) = 0;
    virtual void ReleaseRuntime() = 0;
    // The mixer this one plays into (null: the manager's output), and the release of its run time and
    // constant when that mixer unloads.
    virtual AudioMixerMember* GetOutputMixer() const { return nullptr; }
    virtual void Unload() {}

    AudioListNode<AudioMixerMember> m_MixerNode{this};

protected:
    ~AudioMixerMember() = default;
};

// An audio clip.
class AudioClipMember
{
public:
    // Reloads a persistent clip's sound after the kit restarted.
    virtual void ResetSoundSystem() = 0;
    virtual void ReleaseSound() = 0;

    AudioListNode<AudioClipMember> m_LoadedNode{this};

protected:
    ~AudioClipMember() = default;
};

// A reverb zone: no component of this engine is one, but the manager keeps the list and its steps.
class AudioReverbZoneMember
{
public:
    virtual void UpdateZone() = 0;
    virtual void RefreshZone() = 0;
    virtual void ReleaseReverb() = 0;

    AudioListNode<AudioReverbZoneMember> m_ZoneNode{this};

protected:
    ~AudioReverbZoneMember() = default;
};

#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioManagerMembers.h"
#include "Runtime/Audio/mixer/AudioMixerReferences.h"
#include "Runtime/Audio/sound/AudioList.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundChannelOwner.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Serialize/PPtr.h"

class AudioClip;
class AudioMixerGroup;
namespace audiokit
{
class DSP;
}

// The source path the source's failed kit calls are reported under.
inline constexpr const char* kAudioSourceSourcePath = "Runtime/Audio/AudioSource";

enum AudioRolloffMode : int32_t
{
    kRolloffLogarithmic = 0,
    kRolloffLinear = 1,
    kRolloffCustom = 2,
};

// The scene component that plays sound: one clip reference and the settings saved with the scene,
// and at run time one main channel plus any number of one-shot channels. Channels start paused and
// are unpaused by the audio manager's next update once everything about them is set. Each audio
// update pushes the 3D state into every channel; the kit asks the source for its distance attenuation
// through the rolloff callback, on the main thread. Main thread only.
class AudioSource final : public Behaviour, public AudioSourceMember, public SoundChannelOwner
{
public:
    explicit AudioSource(MemLabelIdentifier label);
    ~AudioSource() override;

    static const char* GetClassStringStatic() { return "AudioSource"; }
    static void InitializeClass();
    const TypeRecord* GetType() const override;
    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    VANTO_DECLARE_TRANSFERS;

    // Properties; setters apply to the main channel and then every one-shot channel.
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetPitch() const { return m_Pitch; }
    void SetPitch(float pitch);
    int32_t GetPriority() const { return m_Priority; }
    void SetPriority(int32_t priority);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);
    int32_t GetRolloffMode() const { return m_RolloffMode; }
    void SetRolloffMode(int32_t mode) { m_RolloffMode = mode; }
    float GetDopplerLevel() const { return m_DopplerLevel; }
    void SetDopplerLevel(float level);
    bool GetLoop() const { return m_Loop; }
    void SetLoop(bool loop);
    bool GetMute() const { return m_Mute; }
    void SetMute(bool mute);
    float GetStereoPan() const { return m_StereoPan; }
    void SetStereoPan(float pan) { m_StereoPan = pan; }
    // The first key of the spatial-blend curve.
    float GetSpatialBlend() const;
    void SetSpatialBlend(float blend);
    bool GetPlayOnAwake() const { return m_PlayOnAwake; }
    void SetPlayOnAwake(bool playOnAwake) { m_PlayOnAwake = playOnAwake; }
    bool GetBypassReverbZones() const { return m_BypassReverbZones; }
    void SetBypassReverbZones(bool bypass) { m_BypassReverbZones = bypass; }
    bool GetIgnoreListenerPause() const { return m_IgnoreListenerPause; }
    void SetIgnoreListenerPause(bool ignore) { m_IgnoreListenerPause = ignore; }
    AudioClip* GetAudioClip() const;
    void SetAudioClip(AudioClip* clip);
    int32_t GetOutputAudioMixerGroupID() const { return m_OutputGroup.GetInstanceID(); }
    // Joins the group's mixer at once when the source has its groups.
    void SetOutputAudioMixerGroupID(int32_t group)
    {
        m_OutputGroup.SetInstanceID(group);
        ApplyOutputRouting();
    }

    AnimationCurve& GetRolloffCurve() { return m_RolloffCurve; }
    AnimationCurve& GetSpatialBlendCurve() { return m_SpatialBlendCurve; }
    AnimationCurve& GetSpreadCurve() { return m_SpreadCurve; }
    AnimationCurve& GetReverbZoneMixCurve() { return m_ReverbZoneMixCurve; }
    bool NeedsUpgrade() const { return m_NeedsUpgrade; }

    void ApplyAllProperties();
    // Rebuilds the rolloff curve from the oldest data's rolloff factor and volume limits.
    void ConvertLegacyRolloff(float rolloffFactor, float minVolume, float maxVolume);

    // Playback. A delay of 0 plays at the manager's next update, a negative one |delay| seconds after
    // it, a positive one at that absolute DSP time.
    void Play(double delay);
    void PlayOneShot(AudioClip& clip, float volumeScale);
    void Stop(bool stopOneShots);
    void Pause();
    bool IsPlaying() const;
    float GetTime() const;
    void SetTime(float seconds);
    uint32_t GetTimeSamples() const;
    void SetTimeSamples(uint32_t samples);
    void ShiftScheduledDelays(uint64_t ticks);
    const SoundChannel& GetMainChannel() const { return m_Channel; }
    size_t GetOneShotCount() const;
    bool HasScheduledStart() const { return m_HasScheduledStart; }

    // Routing: the channels mix into a dry group under a wet group that carries the filters of the
    // game object, under the output target; bypassing effects puts the dry group under the target.
    void SetupGroups();
    void ApplyOutputRouting();
    void ApplyFilterChain();
    // The units of the game object's filters in component order; script filters' units are made only
    // when `create` is set. True when there is any.
    bool CollectFilterDSPs(dynamic_array<audiokit::DSP*>& units, bool create) const;
    bool GetSpatialize() const { return m_Spatialize; }
    void SetSpatialize(bool spatialize);
    bool GetSpatializePostEffects() const { return m_SpatializePostEffects; }
    void SetSpatializePostEffects(bool post) { m_SpatializePostEffects = post; }
    bool GetBypassEffects() const { return m_BypassEffects; }
    void SetBypassEffects(bool bypass);
    bool GetBypassListenerEffects() const { return m_BypassListenerEffects; }
    void SetBypassListenerEffects(bool bypass);
    void RefreshConeOrientation();
    audiokit::ChannelGroup* GetDryGroup() const { return m_DryGroup; }
    audiokit::ChannelGroup* GetWetGroup() const { return m_WetGroup; }
    // The script filter's unit the source plays in place of a clip, or null.
    audiokit::DSP* GetPlayingDSP() const { return m_PlayingDSP; }

    // 3D.
    void Update() override;
    void FixedUpdate() override;
    void UpdateChannel(const SoundChannel& channel);
    float GetRolloffAttenuation(float distance) const;
    // The cut-off (Hz) of a low-pass filter whose level curve is `levelCurve`, at `distance` from the listener.
    float GetDistanceLowPassCutoff(const AnimationCurve& levelCurve, float distance) const;
    // The attenuation at the current distance to the active listener.
    float ComputeAttenuation() const;
    int32_t GetVelocityUpdateMode() const { return m_VelocityUpdateMode; }

    // AudioSourceMember.
    void FixedUpdateSource() override { FixedUpdate(); }
    void UpdateSource() override { Update(); }
    void UpdateChannels() override;
    void ApplyPauseState() override;
    void UpdateEffectsActive(bool force) override;
    bool IsVirtual();
    SoundChannelInstance* GetScheduledChannel() override { return m_Channel.Get(); }
    void SetHasScheduledStart() override { m_HasScheduledStart = true; }
    void ReleaseAudioResources() override;
    void RebuildAfterReset() override;
    void RerouteIfOutputOf(const AudioMixerMember& mixer) override;

    // SoundChannelOwner.
    void OnChannelStopped(SoundChannelInstance& channel) override;
    float GetDistanceAttenuation(float distance) const override;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    struct OneShot
    {
        AudioListNode<OneShot> node{this};
        OneShot* self = this;
        SoundChannel channel;
    };

    // Every live channel, one-shots first, then the main one.
    template <class F> void ForEachChannel(F&& f);
    // The group the source's wet group (or, bypassing effects, its dry group) mixes into.
    audiokit::ChannelGroup* GetOutputTarget() const;
    // Without a clip: plays the first script filter of the game object as the sound.
    void PlayScriptFilter();
    void RemoveFilterDSPs();
    void ApplyVolume(SoundChannelInstance& channel) const;
    // True, with the warning, when value is NaN (the setter then keeps its stored value).
    bool RefuseNaN(float value, const char* property, const char* setter) const;
    void ApplyMinMaxDistance();
    void UpdateVelocityMode();
    Vector3f GetWorldPosition() const;
    Vector3f ComputeVelocity(const Vector3f& position) const;
    void UpdateChannelWith(SoundChannelInstance& channel, const Vector3f& position, const Vector3f& velocity);
    float DistanceToListener(const Vector3f& position) const;
    float EvaluateDistanceCurve(const AnimationCurve& curve, float distance) const;
    void ApplyDistanceLowPass(float distance);
    void ApplySpatialParameters(SoundChannelInstance& channel, float distance);
    void ApplyReverbZoneMix(SoundChannelInstance& channel, float distance);
    void ApplyDopplerPitch(SoundChannelInstance& channel, const Vector3f& position, const Vector3f& velocity,
                           float distance);

    AnimationCurve m_SpatialBlendCurve;
    AnimationCurve m_ReverbZoneMixCurve;
    AnimationCurve m_SpreadCurve;
    AnimationCurve m_RolloffCurve;
    int32_t m_Priority = 128;
    float m_DopplerLevel = 1.0f;
    float m_MinDistance = 1.0f;
    float m_MaxDistance = 500.0f;
    float m_StereoPan = 0.0f;
    float m_Pitch = 1.0f;
    float m_Volume = 1.0f;
    int32_t m_RolloffMode = kRolloffLogarithmic;
    bool m_Loop = false;
    bool m_Mute = false;
    bool m_Spatialize = false;
    bool m_SpatializePostEffects = false;
    bool m_BypassEffects = false;
    bool m_BypassListenerEffects = false;
    bool m_BypassReverbZones = false;
    bool m_IgnoreListenerPause = false;
    AudioList<OneShot> m_OneShots;
    PPtr<AudioClip> m_Clip;
    PPtr<AudioMixerGroup> m_OutputGroup;
    SoundChannel m_Channel;
    audiokit::ChannelGroup* m_DryGroup = nullptr;
    audiokit::ChannelGroup* m_WetGroup = nullptr;
    audiokit::DSP* m_PlayingDSP = nullptr;
    bool m_IgnoreListenerVolume = false;
    bool m_PlayOnAwake = true;
    bool m_HasScheduledStart = false;
    bool m_HasScheduledEnd = false;
    int32_t m_VelocityUpdateMode = 0;
    Vector3f m_LastPosition = Vector3f::zero;
    uint64_t m_PauseStartClock = 0;
    uint32_t m_StartSample = 0;
    bool m_Paused = true;
    bool m_NeedsUpgrade = false;
};

template <class F> void AudioSource::ForEachChannel(F&& f)
{
    m_OneShots.ForEach(
        [&](OneShot& oneShot)
        {
            if (SoundChannelInstance* instance = oneShot.channel.Get())
                f(*instance, true);
        });
    if (SoundChannelInstance* instance = m_Channel.Get())
        f(*instance, false);
}

/*
 * Holds a sound source's saved settings, brings them into range, reads older data layouts and
 * passes changes on to playing channels. Transfer reads the fields and marks data of another
 * version, CheckConsistency repairs values and fills empty curves, and AwakeFromLoad pushes the
 * settings out through the setters if the source is already with its manager. Setters that reach
 * the channels store the value first, so with nothing playing it is just kept.
 */
#include "Runtime/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioKitReport.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/StoredSettingClamp.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Shims/AudioKit/ChannelGroup.h"

namespace
{
constexpr int32_t kAudioSourceVersion = 4;
constexpr int32_t kMaxPriority = 256;
constexpr float kMaxPitch = 3.0f;
constexpr float kMaxDopplerLevel = 5.0f;
// Added to the minimum distance for the lower bound of the maximum: with a minimum of 0 the bound
// is 1e-6, which keeps distance / maxDistance from dividing by zero.
constexpr float kMaxDistanceMargin = 1e-6f;
constexpr float kMaxReverbZoneMix = 1.1f;

// An empty curve gets its default keys; a single key is clamped to [0, highest].
void EnsureCurve(AnimationCurve& curve, const Keyframe* defaults, int count, float highest)
{
    // A curve with two or more keys is left as it is, values out of range included. A lone key of
    // 1.5 with a highest of 1 becomes 1 and keeps its time.
    if (curve.GetKeyCount() == 0)
    {
        for (int i = 0; i < count; ++i)
            curve.AddKey(defaults[i]);
    }
    else if (curve.GetKeyCount() == 1)
    {
        Keyframe key = curve.GetKey(0);
        key.value = std::clamp(key.value, 0.0f, highest);
        curve.Assign(&key, &key + 1);
    }
}

void SetSingleKey(AnimationCurve& curve, float value)
{
    const Keyframe key(0.0f, value);
    curve.Assign(&key, &key + 1);
}

// Sets the first key's value, keeping its time and slopes.
void SetFirstKeyValue(AnimationCurve& curve, float value)
{
    if (curve.GetKeyCount() == 0)
        return;
    dynamic_array<Keyframe> keys(curve.GetKeys());
    keys[0].value = value;
    curve.Assign(keys.begin(), keys.end());
}
} // namespace

AudioSource::AudioSource(MemLabelIdentifier label) : Behaviour(label)
{
    // Version 1 data has none of these three curves, so a source loaded from it straight after
    // construction keeps these keys. Reset leads to a blend of 0 instead.
    SetSingleKey(m_SpatialBlendCurve, 1.0f);
    SetSingleKey(m_ReverbZoneMixCurve, 1.0f);
    SetSingleKey(m_SpreadCurve, 0.0f);
}

AudioSource::~AudioSource()
{
    // Taken out of the lists before anything is torn down, so a walk over one of them can't reach
    // a half-destroyed source.
    m_ScheduledNode.Unlink();
    m_ActiveNode.Unlink();
    m_LoadedNode.Unlink();
    // A channel still ending must not report to a source that is gone.
    ForEachChannel([](SoundChannelInstance& channel, bool) { channel.SetOwner(nullptr); });
    m_Channel = SoundChannel();
    // The loop ends because destroying a OneShot takes its node off the list; Front then gives the
    // next one, or null when none is left.
    while (OneShot* oneShot = m_OneShots.Front())
        VantoDelete(oneShot, kMemAudio);
}

const TypeRecord* AudioSource::GetType() const
{
    return &TypeOf::AudioSource;
}

void AudioSource::Reset()
{
    Behaviour::Reset();
    m_Priority = 128;
    m_DopplerLevel = 1.0f;
    m_MinDistance = 1.0f;
    m_MaxDistance = 500.0f;
    m_StereoPan = 0.0f;
    m_Pitch = 1.0f;
    m_Volume = 1.0f;
    m_RolloffMode = kRolloffLogarithmic;
    m_Loop = m_Mute = m_Spatialize = m_SpatializePostEffects = false;
    m_BypassEffects = m_BypassListenerEffects = m_BypassReverbZones = false;
    m_IgnoreListenerPause = false;
    m_PlayOnAwake = true;
    // Emptying the curves is what makes CheckConsistency put the default keys in: rolloff from 1
    // down to 0, blend 0, spread 0, reverb mix 1.
    for (AnimationCurve* curve : {&m_RolloffCurve, &m_SpatialBlendCurve, &m_SpreadCurve, &m_ReverbZoneMixCurve})
        curve->RemoveKeys(0, curve->GetKeyCount());
    CheckConsistency();
}

void AudioSource::CheckConsistency()
{
    Behaviour::CheckConsistency();
    m_Volume = ClampStoredSetting(m_Volume, 0.0f, 1.0f);
    m_Priority = std::clamp(m_Priority, 0, kMaxPriority);
    // The lowest pitch would play backwards and the lowest pan from the left: a pitch or a pan that is not
    // a number is the neutral one.
    m_Pitch = std::isnan(m_Pitch) ? 1.0f : std::clamp(m_Pitch, -kMaxPitch, kMaxPitch);
    m_DopplerLevel = ClampStoredSetting(m_DopplerLevel, 0.0f, kMaxDopplerLevel);
    m_MinDistance = ClampStoredSetting(m_MinDistance, 0.0f, std::numeric_limits<float>::infinity());
    // Follows the minimum's own clamp, since its lower bound is built from the repaired minimum.
    m_MaxDistance =
        ClampStoredSetting(m_MaxDistance, m_MinDistance + kMaxDistanceMargin, std::numeric_limits<float>::infinity());
    m_StereoPan = std::isnan(m_StereoPan) ? 0.0f : std::clamp(m_StereoPan, -1.0f, 1.0f);

    const Keyframe rolloff[] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 0.0f)};
    const Keyframe zero[] = {Keyframe(0.0f, 0.0f)};
    const Keyframe one[] = {Keyframe(0.0f, 1.0f)};
    EnsureCurve(m_RolloffCurve, rolloff, 2, 1.0f);
    EnsureCurve(m_SpatialBlendCurve, zero, 1, 1.0f);
    EnsureCurve(m_SpreadCurve, zero, 1, 1.0f);
    EnsureCurve(m_ReverbZoneMixCurve, one, 1, kMaxReverbZoneMix);

    // Older data of a 2D clip stays 2D, without a reverb send.
    if (!m_NeedsUpgrade || m_SpatialBlendCurve.GetKeyCount() != 1)
        return;
    const AudioClip* clip = GetAudioClip();
    if (clip == nullptr || clip->IsLegacy3D())
        return;
    SetFirstKeyValue(m_SpatialBlendCurve, 0.0f);
    SetFirstKeyValue(m_ReverbZoneMixCurve, 0.0f);
}

// Can run more than once for the same source, RebuildAfterReset being one caller, so the loaded
// list is joined only when the node isn't in a list yet.
void AudioSource::AwakeFromLoad(int32_t awakeMode)
{
    if (IsAddedToManager())
    {
        ApplyAllProperties();
        if ((awakeMode & (1 | 4 | 8)) != 0)
            m_LastPosition = GetWorldPosition();
    }
    Behaviour::AwakeFromLoad(awakeMode);
    if (AudioManager* manager = GetAudioManagerPtr(); manager != nullptr && !m_LoadedNode.IsInList())
        manager->AddLoadedSource(*this);
}

void AudioSource::RebuildAfterReset()
{
    AwakeFromLoad(kDefaultAwakeFromLoad);
}

void AudioSource::AddToManager()
{
    if (m_PlayOnAwake && IsWorldPlaying())
        Play(0);
}

void AudioSource::RemoveFromManager()
{
    Stop(true);
    ReleaseAudioResources();
}

size_t AudioSource::GetOneShotCount() const
{
    return m_OneShots.GetCount();
}

void AudioSource::ApplyVolume(SoundChannelInstance& channel) const
{
    channel.SetSourceVolume(m_Volume);
}

// NaN passes every clamp (each comparison is false), so the setters refuse it before clamping, as the pitch
// does; the stored value stays the last good one.
bool AudioSource::RefuseNaN(float value, const char* property, const char* setter) const
{
    if (!std::isnan(value))
        return false;
    WarningStringObject(Format("Attempt to set %s to NaN value in AudioSource::%s ignored!", property, setter).c_str(),
                        GetInstanceID());
    return true;
}

void AudioSource::SetVolume(float volume)
{
    if (RefuseNaN(volume, "volume", "SetVolume"))
        return;
    m_Volume = std::clamp(volume, 0.0f, 1.0f);
    // No spatializer unit can exist (no plug-in is ever registered), so its attenuation gain is 1: the
    // channels take the volume itself and the dry group is fully audible.
    constexpr float kSpatializerGain = 1.0f;
    if (m_DryGroup != nullptr)
        AUDIOKIT_REPORT(kAudioSourceSourcePath, m_DryGroup->setAudibilityFactor(kSpatializerGain));
    ForEachChannel([&](SoundChannelInstance& channel, bool) { ApplyVolume(channel); });
}

// Refused values leave the stored pitch and the channels as they were. With no clip a negative
// pitch is accepted, as there is no format to rule it out. There is no clamp here: 5 is stored as
// 5, where CheckConsistency would bring it to 3.
void AudioSource::SetPitch(float pitch)
{
    if (std::isinf(pitch))
    {
        WarningStringObject("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!",
                            GetInstanceID());
        return;
    }
    if (std::isnan(pitch))
    {
        WarningStringObject("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!", GetInstanceID());
        return;
    }
    const AudioClip* clip = GetAudioClip();
    if (pitch < 0.0f && clip != nullptr && clip->GetCompressionFormat() != 0 &&
        clip->GetLoadType() != kDecompressOnLoad)
    {
        WarningStringObject("Attempt to set pitch to a negative value in AudioSource::SetPitch ignored! This is only "
                            "supported for AudioClips which are stored in an uncompressed format or will be "
                            "decompressed at load time.",
                            GetInstanceID());
        return;
    }
    m_Pitch = pitch;
    ForEachChannel([&](SoundChannelInstance& channel, bool) { channel.SetPitch(m_Pitch); });
}

void AudioSource::SetPriority(int32_t priority)
{
    m_Priority = std::clamp(priority, 0, kMaxPriority);
    ForEachChannel([&](SoundChannelInstance& channel, bool)
                   { AUDIOKIT_REPORT(kAudioSourceSourcePath, channel.setPriority(m_Priority)); });
}

void AudioSource::ApplyMinMaxDistance()
{
    ForEachChannel(
        [&](SoundChannelInstance& channel, bool)
        { AUDIOKIT_REPORT(kAudioSourceSourcePath, channel.set3DMinMaxDistance(m_MinDistance, m_MaxDistance)); });
}

void AudioSource::SetMinDistance(float distance)
{
    if (RefuseNaN(distance, "minDistance", "SetMinDistance"))
        return;
    // Negative distances become 0. The maximum isn't moved along, so the minimum can pass it until
    // SetMaxDistance is next called.
    m_MinDistance = distance > 0.0f ? distance : 0.0f;
    ApplyMinMaxDistance();
}

void AudioSource::SetMaxDistance(float distance)
{
    if (RefuseNaN(distance, "maxDistance", "SetMaxDistance"))
        return;
    // With a minimum of 10, a request for 4 stores 10.
    m_MaxDistance = std::max(distance, m_MinDistance);
    ApplyMinMaxDistance();
}

void AudioSource::SetDopplerLevel(float level)
{
    if (RefuseNaN(level, "dopplerLevel", "SetDopplerLevel"))
        return;
    m_DopplerLevel = std::clamp(level, 0.0f, kMaxDopplerLevel);
    ForEachChannel([&](SoundChannelInstance& channel, bool)
                   { AUDIOKIT_REPORT(kAudioSourceSourcePath, channel.set3DDopplerLevel(m_DopplerLevel)); });
}

void AudioSource::SetLoop(bool loop)
{
    m_Loop = loop;
    // One-shots are told false whatever the setting, so they play once and can end.
    ForEachChannel([&](SoundChannelInstance& channel, bool oneShot)
                   { AUDIOKIT_REPORT(kAudioSourceSourcePath, channel.SetLoop(!oneShot && m_Loop)); });
}

void AudioSource::SetMute(bool mute)
{
    m_Mute = mute;
    ForEachChannel([&](SoundChannelInstance& channel, bool)
                   { AUDIOKIT_REPORT(kAudioSourceSourcePath, channel.setMute(m_Mute)); });
}

float AudioSource::GetSpatialBlend() const
{
    return m_SpatialBlendCurve.GetKeyCount() != 0 ? m_SpatialBlendCurve.GetKey(0).value : 0.0f;
}

void AudioSource::SetSpatialBlend(float blend)
{
    // The whole curve becomes one key at time 0, so a blend that varied with distance is lost. The
    // clamp lets NaN through; once RemoveNonFiniteKeys has dropped such a key the curve is empty
    // and GetSpatialBlend reads 0.
    SetSingleKey(m_SpatialBlendCurve, std::clamp(blend, 0.0f, 1.0f));
    m_SpatialBlendCurve.RemoveNonFiniteKeys();
    m_SpatialBlendCurve.InvalidateCache();
}

AudioClip* AudioSource::GetAudioClip() const
{
    return m_Clip.IsNull() ? nullptr : m_Clip.Resolve();
}

void AudioSource::SetAudioClip(AudioClip* clip)
{
    // IDs are compared, so the current clip needn't be resolved, and setting the same clip again
    // doesn't interrupt playback. A null clip has ID 0. Stop runs while the old clip is still the
    // stored one.
    const int32_t id = clip != nullptr ? clip->GetInstanceID() : 0;
    if (id == m_Clip.GetInstanceID())
        return;
    Stop(true);
    m_Clip.SetInstanceID(id);
}

void AudioSource::ApplyAllProperties()
{
    // Goes through the setters, so the stored values pass their checks again on the way to the
    // channels. The minimum precedes the maximum: a minimum of 600 over a maximum of 500 raises
    // the maximum to 600.
    SetDopplerLevel(m_DopplerLevel);
    SetPitch(m_Pitch);
    SetPriority(m_Priority);
    SetMinDistance(m_MinDistance);
    SetMaxDistance(m_MaxDistance);
    // SetStereoPan stores its value unclamped, so the range is applied here before the channels
    // are updated.
    m_StereoPan = std::clamp(m_StereoPan, -1.0f, 1.0f);
    UpdateChannels();
    SetVolume(m_Volume);
    SetLoop(m_Loop);
    SetMute(m_Mute);
}

void AudioSource::ConvertLegacyRolloff(float rolloffFactor, float minVolume, float maxVolume)
{
    // The old falloff is volume / (1 + factor * (d - 1)), held between the limits. With volume 1,
    // factor 0.1 and limits 0 and 1, d = 11 gives 1 / 2 = 0.5, while d = 0 gives 1 / 0.9, clamped
    // to 1. A large factor can make the denominator zero or negative below d = 1; the gain is then
    // 1.
    auto volumeAt = [&](float d)
    {
        const float denominator = (d - 1.0f) * rolloffFactor + 1.0f;
        const float v = m_Volume * (denominator > 0.0f ? 1.0f / denominator : 1.0f);
        // The inner max keeps the upper limit from falling below the lower one, which std::clamp
        // requires.
        return std::clamp(v, minVolume, std::max(minVolume, maxVolume));
    };
    m_RolloffCurve.RemoveKeys(0, m_RolloffCurve.GetKeyCount());
    m_RolloffCurve.AddKey(Keyframe(0.0f, volumeAt(0.0f)));
    // Keys sit at doubling distances, close together near the source. For a maximum of 500 they
    // run 0.1, 0.2, 0.4 up to 409.6, which is 13 keys, plus the ones at 0 and 500.
    for (float d = 0.1f; d < m_MaxDistance; d *= 2.0f)
    {
        // The slopes are difference quotients over a tenth of the distance, one to each side, so a
        // key can be flat on one side and sloping on the other.
        const float step = d / 10.0f;
        const float v = volumeAt(d);
        m_RolloffCurve.AddKey(Keyframe(d, v, (v - volumeAt(d - step)) / step, (volumeAt(d + step) - v) / step));
    }
    m_RolloffCurve.AddKey(Keyframe(m_MaxDistance, volumeAt(m_MaxDistance)));
}

template <class TransferFunction> void AudioSource::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    // The order of the fields and the Align calls set the serialized layout, so a change to either
    // needs a new version and a branch that reads the old one.
    transfer.SetVersion(kAudioSourceVersion);
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        if (!transfer.IsCurrentVersion())
            m_NeedsUpgrade = true;
        if (transfer.IsVersion(1))
        {
            float minVolume = 0.0f, maxVolume = 1.0f, rolloffFactor = 0.1f;
            transfer.Transfer(m_Clip, "m_audioClip");
            transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake");
            transfer.Transfer(m_Volume, "m_Volume");
            transfer.Transfer(m_Pitch, "m_Pitch");
            transfer.Transfer(minVolume, "m_MinVolume");
            transfer.Transfer(maxVolume, "m_MaxVolume");
            transfer.Transfer(rolloffFactor, "m_RolloffFactor");
            transfer.Transfer(m_Loop, "Loop");
            // Needs the volume read above, since volumeAt multiplies by it. The maximum distance
            // isn't read in this branch: the value the source already has is used, 500 after
            // construction or Reset.
            ConvertLegacyRolloff(rolloffFactor, minVolume, maxVolume);
            m_RolloffMode = kRolloffCustom;
            // Run time reads every curve over distance / maxDistance, the converted one too.
            if (m_MaxDistance > 0.0f)
                m_RolloffCurve.ScaleTime(1.0f / m_MaxDistance);
            return;
        }
    }
    transfer.Transfer(m_OutputGroup, "OutputAudioMixerGroup");
    transfer.Transfer(m_Clip, "m_audioClip");
    transfer.Transfer(m_PlayOnAwake, "m_PlayOnAwake");
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.Transfer(m_Loop, "Loop");
    transfer.Transfer(m_Mute, "Mute");
    transfer.Transfer(m_Spatialize, "Spatialize");
    transfer.Transfer(m_SpatializePostEffects, "SpatializePostEffects");
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_StereoPan, "Pan2D");
    transfer.Transfer(m_RolloffMode, "rolloffMode");
    transfer.Transfer(m_BypassEffects, "BypassEffects");
    transfer.Transfer(m_BypassListenerEffects, "BypassListenerEffects");
    transfer.Transfer(m_BypassReverbZones, "BypassReverbZones");
    transfer.Align();
    // Curves hold no references: the remapper has nothing to visit in them.
    if constexpr (!std::is_same_v<TransferFunction, ReferenceRemapper>)
    {
        transfer.Transfer(m_RolloffCurve, "rolloffCustomCurve");
        transfer.Transfer(m_SpatialBlendCurve, "panLevelCustomCurve");
        transfer.Transfer(m_SpreadCurve, "spreadCustomCurve");
        transfer.Transfer(m_ReverbZoneMixCurve, "reverbZoneMixCustomCurve");
    }
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        // Curves stored over absolute distance become curves over distance / maxDistance.
        if (transfer.IsVersion(2) && m_MaxDistance > 0.0f)
        {
            // A key at distance 250 with a maximum of 500 moves to 0.5. This has to wait until the
            // maximum has been read, and a maximum of 0 leaves the times alone.
            m_RolloffCurve.ScaleTime(1.0f / m_MaxDistance);
            m_SpatialBlendCurve.ScaleTime(1.0f / m_MaxDistance);
            m_SpreadCurve.ScaleTime(1.0f / m_MaxDistance);
        }
    }
}

VANTO_IMPLEMENT_TRANSFERS(AudioSource);

namespace
{
void AudioSourceOnDidAddComponent(Object* receiver, int, const MessageData&)
{
    // The added component may be a filter, so the chain is applied again. The cast holds because
    // the callback is registered for this type.
    static_cast<AudioSource*>(receiver)->ApplyFilterChain();
}
} // namespace

void AudioSource::InitializeClass()
{
    GetMessageHandler().RegisterMessageCallback(&TypeOf::AudioSource, kOnDidAddComponent, &AudioSourceOnDidAddComponent,
                                                nullptr);
}

VANTO_REGISTER_CLASS_WITH_CALLBACKS(AudioSource, AudioSource, &AudioSource::InitializeClass, nullptr);

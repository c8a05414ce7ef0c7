// The natives of VantoEngine.AudioClip, VantoEngine.AudioSource, VantoEngine.AudioSettings,
// VantoEngine.AudioLowPassFilter, VantoEngine.Audio.AudioMixer and VantoEngine.Audio.AudioMixerSnapshot.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/BuiltInAudioFilters.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingObject.h"

namespace
{
// Scripts count Play's delay in samples of a 44.1 kHz clock.
constexpr double kScriptDelayRate = 44100.0;

// Turns a script's self into the native clip for the clip natives below. A self with no native
// object behind it raises, so the callers use the result without a check of their own.
AudioClip* ClipSelf(ScriptingObject* self)
{
    return RequireNativeObject<AudioClip>(self);
}

// The source natives rely on the same rule. Work that must happen even when self cannot be
// resolved, such as a warning or the test for a usable clip, has to come before this call.
AudioSource* SourceSelf(ScriptingObject* self)
{
    return RequireNativeObject<AudioSource>(self);
}

// Unlike ClipSelf, a missing clip is no error here: null comes back and the caller decides. The
// clip setter passes the null on, which takes the clip off the source, while PlayOneShot does
// nothing.
AudioClip* ClipArgument(ScriptingObject* clip)
{
    return NativeArgumentOfType<AudioClip>(clip, &TypeOf::AudioClip);
}

float AudioClip_get_length(ScriptingObject* self)
{
    return ClipSelf(self)->GetLength();
}

// Narrowed to the signed 32-bit integer of the native's signature. A one-second clip at 44100 Hz
// gives 44100 here and 1.0 from get_length.
int32_t AudioClip_get_samples(ScriptingObject* self)
{
    return int32_t(ClipSelf(self)->GetSampleCount());
}

int32_t AudioClip_get_frequency(ScriptingObject* self)
{
    return ClipSelf(self)->GetFrequency();
}

int32_t AudioClip_get_loadType(ScriptingObject* self)
{
    return ClipSelf(self)->GetLoadType();
}

bool AudioClip_UnloadAudioData(ScriptingObject* self)
{
    return ClipSelf(self)->UnloadAudioData();
}

bool AudioClip_get_preloadAudioData(ScriptingObject* self)
{
    return ClipSelf(self)->GetPreloadAudioData();
}

// Entries hold the method name without its class, next to an untyped address. The cast to const
// void* drops the signature, so the compiler cannot notice when a native's parameters change and
// its callers' do not.
const InternalCallEntry kAudioClipCalls[] = {
    {"get_length", reinterpret_cast<const void*>(&AudioClip_get_length)},
    {"get_samples", reinterpret_cast<const void*>(&AudioClip_get_samples)},
    {"get_frequency", reinterpret_cast<const void*>(&AudioClip_get_frequency)},
    {"get_loadType", reinterpret_cast<const void*>(&AudioClip_get_loadType)},
    {"UnloadAudioData", reinterpret_cast<const void*>(&AudioClip_UnloadAudioData)},
    {"get_preloadAudioData", reinterpret_cast<const void*>(&AudioClip_get_preloadAudioData)},
};
// The class name given here completes the lookup key: with the entry get_length it resolves as
// "VantoEngine.AudioClip::get_length". Being a file-scope object, the registrar is constructed
// without any call from this code.
const InternalCallRegistrar s_AudioClipCalls("VantoEngine.AudioClip", kAudioClipCalls);

float AudioSource_get_volume(ScriptingObject* self)
{
    return SourceSelf(self)->GetVolume();
}
// The value goes on as it came; the clamp to 0..1 lies behind SetVolume, so a script that writes
// 2.0 reads back 1.0.
void AudioSource_set_volume(ScriptingObject* self, float value)
{
    SourceSelf(self)->SetVolume(value);
}
float AudioSource_get_pitch(ScriptingObject* self)
{
    return SourceSelf(self)->GetPitch();
}
// The source's instance ID when self resolves, else 0, for warnings given before self is required.
int32_t SourceInstanceIDOrZero(ScriptingObject* self)
{
    // Uses the plain lookup and not SourceSelf, because the warning must still be logged when
    // there is no source to name.
    const Object* source = ScriptingObjectToNativePtr(self);
    return source != nullptr ? source->GetInstanceID() : 0;
}

// A value that is not finite is refused before self is resolved: a null self then raises nothing.
void AudioSource_set_pitch(ScriptingObject* self, float value)
{
    // True for both signs, so negative infinity gets this same warning.
    if (std::isinf(value))
    {
        // The instance ID ties the log entry to the offending source; 0 stands for no source.
        WarningStringObject("Attempt to set pitch to infinite value from script ignored!",
                            SourceInstanceIDOrZero(self));
        // Leaving here keeps the pitch the source had: after 1.5, an infinite value still reads
        // back as 1.5.
        return;
    }
    // NaN needs its own test, since isinf is false for it and an ordinary range comparison would
    // not single it out.
    if (std::isnan(value))
    {
        WarningStringObject("Attempt to set pitch to NaN value from script ignored!", SourceInstanceIDOrZero(self));
        return;
    }
    // Only finite values get this far, and from here on a null self raises as in the other
    // setters.
    SourceSelf(self)->SetPitch(value);
}
float AudioSource_get_time(ScriptingObject* self)
{
    return SourceSelf(self)->GetTime();
}
// Seconds on the same playback position that the timeSamples pair counts in samples: 0.5 set here
// on a 44100 Hz clip reads as 22050 there.
void AudioSource_set_time(ScriptingObject* self, float value)
{
    SourceSelf(self)->SetTime(value);
}
int32_t AudioSource_get_timeSamples(ScriptingObject* self)
{
    return int32_t(SourceSelf(self)->GetTimeSamples());
}
void AudioSource_set_timeSamples(ScriptingObject* self, int32_t value)
{
    SourceSelf(self)->SetTimeSamples(uint32_t(value));
}
ScriptingObject* AudioSource_get_clip(ScriptingObject* self)
{
    // A source without a clip returns a null reference, so a wrapper is requested only for a clip
    // that exists.
    AudioClip* clip = SourceSelf(self)->GetAudioClip();
    return clip != nullptr ? GetOrCreateScriptingWrapper(clip) : nullptr;
}
void AudioSource_set_clip(ScriptingObject* self, ScriptingObject* value)
{
    SourceSelf(self)->SetAudioClip(ClipArgument(value));
}
void AudioSource_set_outputAudioMixerGroup(ScriptingObject* self, ScriptingObject* value)
{
    // A value that has no native object, or whose object is not an AudioMixerGroup, becomes ID 0
    // instead of raising. The source is handed an instance ID, not a pointer to the group.
    Object* group = ScriptingObjectToNativePtr(value);
    SourceSelf(self)->SetOutputAudioMixerGroupID(
        group != nullptr && group->IsDerivedFrom(&TypeOf::AudioMixerGroup) ? group->GetInstanceID() : 0);
}
// Turns true as soon as Play returns, before an audio frame has run, so a script can test it right
// after starting a source.
bool AudioSource_get_isPlaying(ScriptingObject* self)
{
    return SourceSelf(self)->IsPlaying();
}
bool AudioSource_get_loop(ScriptingObject* self)
{
    return SourceSelf(self)->GetLoop();
}
void AudioSource_set_loop(ScriptingObject* self, bool value)
{
    SourceSelf(self)->SetLoop(value);
}
bool AudioSource_get_playOnAwake(ScriptingObject* self)
{
    return SourceSelf(self)->GetPlayOnAwake();
}
void AudioSource_set_playOnAwake(ScriptingObject* self, bool value)
{
    SourceSelf(self)->SetPlayOnAwake(value);
}
float AudioSource_get_spatialBlend(ScriptingObject* self)
{
    return SourceSelf(self)->GetSpatialBlend();
}
// The value ends up as a curve with a single key, clamped on the way: 1.5 is stored as 1.0.
void AudioSource_set_spatialBlend(ScriptingObject* self, float value)
{
    SourceSelf(self)->SetSpatialBlend(value);
}
// The clamp to 0..256 happens behind SetPriority: 300 is stored as 256 and -5 as 0.
void AudioSource_set_priority(ScriptingObject* self, int32_t value)
{
    SourceSelf(self)->SetPriority(value);
}
void AudioSource_set_mute(ScriptingObject* self, bool value)
{
    SourceSelf(self)->SetMute(value);
}
float AudioSource_get_minDistance(ScriptingObject* self)
{
    return SourceSelf(self)->GetMinDistance();
}
float AudioSource_get_maxDistance(ScriptingObject* self)
{
    return SourceSelf(self)->GetMaxDistance();
}
int32_t AudioSource_get_rolloffMode(ScriptingObject* self)
{
    return SourceSelf(self)->GetRolloffMode();
}
void AudioSource_Play(ScriptingObject* self, uint64_t delay)
{
    // The warning comes before self is resolved, so a delayed call on a null self is logged with
    // ID 0 before it raises.
    if (delay != 0)
        WarningStringObject("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed "
                            "instead!",
                            SourceInstanceIDOrZero(self));
    // The sign tells the two kinds of start apart: negative is a delay in seconds from now, zero
    // is at once, positive is a time on the audio clock. A delay of 22050 samples becomes -0.5.
    // The conversion to double must precede the minus, because negating the unsigned delay would
    // wrap to a huge positive number.
    SourceSelf(self)->Play(delay != 0 ? -double(delay) / kScriptDelayRate : 0.0);
}
void AudioSource_PlayScheduled(ScriptingObject* self, double time)
{
    // Negative times are raised to 0 because Play would read them as a relative delay: -3.0 starts
    // the source at once, not in three seconds.
    SourceSelf(self)->Play(std::max(time, 0.0));
}
void AudioSource_Stop(ScriptingObject* self)
{
    SourceSelf(self)->Stop(true);
}
void AudioSource_INTERNAL_CALL_Pause(ScriptingObject* self)
{
    SourceSelf(self)->Pause();
}
// Without a usable clip nothing happens, not even the resolution of self.
void AudioSource_PlayOneShot(ScriptingObject* self, ScriptingObject* clip, float volumeScale)
{
    // The clip is tested first on purpose; resolving self earlier would make a null clip raise on
    // a destroyed source.
    if (AudioClip* played = ClipArgument(clip))
        SourceSelf(self)->PlayOneShot(*played, volumeScale);
}

// Builds an entry from one word, so the table name and the function cannot drift apart: Stop gives
// "Stop" and AudioSource_Stop. A new native must therefore be called AudioSource_ plus the name
// scripts look up.
#define AUDIO_SOURCE_CALL(name)                                                                                        \
    {                                                                                                                  \
#name, reinterpret_cast < const void*>(&AudioSource_##name)                                                    \
    }
// A function left out of this list still compiles but cannot be found by name. INTERNAL_CALL_Pause
// is registered with its prefix, since the macro takes the whole word.
const InternalCallEntry kAudioSourceCalls[] = {
    AUDIO_SOURCE_CALL(get_volume),
    AUDIO_SOURCE_CALL(set_volume),
    AUDIO_SOURCE_CALL(get_pitch),
    AUDIO_SOURCE_CALL(set_pitch),
    AUDIO_SOURCE_CALL(get_time),
    AUDIO_SOURCE_CALL(set_time),
    AUDIO_SOURCE_CALL(get_timeSamples),
    AUDIO_SOURCE_CALL(set_timeSamples),
    AUDIO_SOURCE_CALL(get_clip),
    AUDIO_SOURCE_CALL(set_clip),
    AUDIO_SOURCE_CALL(set_outputAudioMixerGroup),
    AUDIO_SOURCE_CALL(get_isPlaying),
    AUDIO_SOURCE_CALL(get_loop),
    AUDIO_SOURCE_CALL(set_loop),
    AUDIO_SOURCE_CALL(get_playOnAwake),
    AUDIO_SOURCE_CALL(set_playOnAwake),
    AUDIO_SOURCE_CALL(get_spatialBlend),
    AUDIO_SOURCE_CALL(set_spatialBlend),
    AUDIO_SOURCE_CALL(set_priority),
    AUDIO_SOURCE_CALL(set_mute),
    AUDIO_SOURCE_CALL(get_minDistance),
    AUDIO_SOURCE_CALL(get_maxDistance),
    AUDIO_SOURCE_CALL(get_rolloffMode),
    AUDIO_SOURCE_CALL(Play),
    AUDIO_SOURCE_CALL(PlayScheduled),
    AUDIO_SOURCE_CALL(Stop),
    AUDIO_SOURCE_CALL(INTERNAL_CALL_Pause),
    AUDIO_SOURCE_CALL(PlayOneShot),
};
#undef AUDIO_SOURCE_CALL
const InternalCallRegistrar s_AudioSourceCalls("VantoEngine.AudioSource", kAudioSourceCalls);

double AudioSettings_get_dspTime()
{
    // Takes no self, as the clock belongs to the manager. Without a manager the time is 0.0 and
    // nothing raises.
    const AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr ? manager->GetDSPTime() : 0.0;
}

const InternalCallEntry kAudioSettingsCalls[] = {
    {"get_dspTime", reinterpret_cast<const void*>(&AudioSettings_get_dspTime)},
};
const InternalCallRegistrar s_AudioSettingsCalls("VantoEngine.AudioSettings", kAudioSettingsCalls);

// Hertz become the single level (hz - 10) / 21990, so scripts reach 10 to 22000 Hz.
void AudioLowPassFilter_set_cutoffFrequency(ScriptingObject* self, float hertz)
{
    // Plain hertz are passed on; the conversion and its clamp lie behind SetCutoffFrequency. For
    // example 11005 Hz gives 10995 / 21990 = 0.5, and 5 Hz gives 0.
    RequireNativeObject<AudioLowPassFilter>(self)->SetCutoffFrequency(hertz);
}

const InternalCallEntry kAudioLowPassFilterCalls[] = {
    {"set_cutoffFrequency", reinterpret_cast<const void*>(&AudioLowPassFilter_set_cutoffFrequency)},
};
const InternalCallRegistrar s_AudioLowPassFilterCalls("VantoEngine.AudioLowPassFilter", kAudioLowPassFilterCalls);
// The snapshots must be this mixer's, one weight each; the first offending element decides.
void AudioMixer_TransitionToSnapshots(ScriptingObject* self, ScriptingArray* snapshots, ScriptingArray* weights,
                                      float timeToReach)
{
    // Resolved first because the error messages below need the mixer's name and the ownership test
    // its ID.
    AudioMixer* mixer = RequireNativeObject<AudioMixer>(self);
    // A null array counts as empty, here and for the weights, so two null arrays match in length
    // and reach the mixer with a count of 0.
    const size_t count = snapshots != nullptr ? GetScriptingArrayLength(snapshots) : 0;
    dynamic_array<int32_t> identifiers(kMemTempAlloc);
    // The elements start without values; the next loop writes every one of them before any is
    // read.
    identifiers.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
        identifiers[i] = ScriptingObjectToInstanceID(GetScriptingArrayElement(snapshots, i));
    for (const int32_t identifier : identifiers)
    {
        // The cast yields null both for an ID with no object and for an object of another class,
        // so both get the "null Snapshot" message. The code after the check dereferences snapshot
        // and so depends on the raise not returning.
        const auto* snapshot = dynamic_cast<const AudioMixerSnapshot*>(FindObjectInRegistry(identifier));
        if (snapshot == nullptr)
            RaiseArgumentException("null Snapshot passed to AudioMixer.TransitionToSnapshots of AudioMixer '%s'",
                                   mixer->GetName());
        // Compares instance IDs, so a snapshot of another mixer is refused even if the two mixers
        // share a name.
        if (snapshot->GetAudioMixerInstanceID() != mixer->GetInstanceID())
            RaiseArgumentException(
                "Snapshot '%s' passed to AudioMixer.TransitionToSnapshots is not a snapshot from AudioMixer '%s'",
                snapshot->GetName(), mixer->GetName());
    }
    const size_t weightCount = weights != nullptr ? GetScriptingArrayLength(weights) : 0;
    // Checked after the snapshots: with a foreign snapshot and a wrong number of weights, the
    // script sees the snapshot error.
    if (weightCount != count)
        RaiseArgumentException("Number of items in name and weight lists don't match!");
    // With a count of 0 the weights array may be null, so its start is not asked for. With any
    // other count the length test has proved it non-null. The identifiers live in a temporary
    // array that ends with this call.
    mixer->TransitionToSnapshots(identifiers.data(), count != 0 ? GetScriptingArrayStart<float>(weights) : nullptr,
                                 count, timeToReach);
}

const InternalCallEntry kAudioMixerCalls[] = {
    {"TransitionToSnapshots", reinterpret_cast<const void*>(&AudioMixer_TransitionToSnapshots)},
};
const InternalCallRegistrar s_AudioMixerCalls("VantoEngine.Audio.AudioMixer", kAudioMixerCalls);

ScriptingObject* AudioMixerSnapshot_get_audioMixer(ScriptingObject* self)
{
    return GetOrCreateScriptingWrapper(RequireNativeObject<AudioMixerSnapshot>(self)->GetAudioMixer());
}

const InternalCallEntry kAudioMixerSnapshotCalls[] = {
    {"get_audioMixer", reinterpret_cast<const void*>(&AudioMixerSnapshot_get_audioMixer)},
};
const InternalCallRegistrar s_AudioMixerSnapshotCalls("VantoEngine.Audio.AudioMixerSnapshot", kAudioMixerSnapshotCalls);
} // namespace

/*
 * Implements the audio source component as thin stubs over engine natives. Each accessor or
 * playback method passes `this` and its arguments to a slot declared at the top, and the slot
 * finds its native by signature on the first successful call. No playback state is kept on this
 * side, so every getter asks the engine again. The short overloads of Play and PlayOneShot fill in
 * a default and go through the full ones. The registrations at the end describe the classes and
 * the enum to the script runtime.
 */
#include "ScriptingAPI/Audio/AudioSource.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
// The two shapes shared by most slots: the native takes the source first, then the value if there
// is one. T must match the managed type in the signature string, as float does System.Single and
// int32_t does System.Int32, because the native pointer is cast to this type unchecked.
template <class T> using AudioSourceGetter = Binding::InternalCall<T(AudioSource*)>;
template <class T> using AudioSourceSetter = Binding::InternalCall<void(AudioSource*, T)>;

const AudioSourceGetter<float> s_AudioSourceGetVolume("VantoEngine.AudioSource::get_volume()");
const AudioSourceSetter<float> s_AudioSourceSetVolume("VantoEngine.AudioSource::set_volume(System.Single)");
const AudioSourceGetter<float> s_AudioSourceGetPitch("VantoEngine.AudioSource::get_pitch()");
const AudioSourceSetter<float> s_AudioSourceSetPitch("VantoEngine.AudioSource::set_pitch(System.Single)");
const AudioSourceGetter<float> s_AudioSourceGetTime("VantoEngine.AudioSource::get_time()");
const AudioSourceSetter<float> s_AudioSourceSetTime("VantoEngine.AudioSource::set_time(System.Single)");
const AudioSourceGetter<int32_t> s_AudioSourceGetTimeSamples("VantoEngine.AudioSource::get_timeSamples()");
const AudioSourceSetter<int32_t> s_AudioSourceSetTimeSamples("VantoEngine.AudioSource::set_timeSamples(System.Int32)");
const AudioSourceGetter<AudioClip*> s_AudioSourceGetClip("VantoEngine.AudioSource::get_clip()");
const AudioSourceSetter<AudioClip*> s_AudioSourceSetClip("VantoEngine.AudioSource::set_clip(VantoEngine.AudioClip)");
// The group's managed name includes the Audio namespace, unlike AudioClip's; the key has to spell
// it in full to match the registered name.
const AudioSourceSetter<Audio::AudioMixerGroup*> s_AudioSourceSetOutputAudioMixerGroup(
    "VantoEngine.AudioSource::set_outputAudioMixerGroup(VantoEngine.Audio.AudioMixerGroup)");
const AudioSourceGetter<bool> s_AudioSourceGetIsPlaying("VantoEngine.AudioSource::get_isPlaying()");
const AudioSourceGetter<bool> s_AudioSourceGetLoop("VantoEngine.AudioSource::get_loop()");
const AudioSourceSetter<bool> s_AudioSourceSetLoop("VantoEngine.AudioSource::set_loop(System.Boolean)");
const AudioSourceGetter<bool> s_AudioSourceGetPlayOnAwake("VantoEngine.AudioSource::get_playOnAwake()");
const AudioSourceSetter<bool> s_AudioSourceSetPlayOnAwake("VantoEngine.AudioSource::set_playOnAwake(System.Boolean)");
const AudioSourceGetter<float> s_AudioSourceGetSpatialBlend("VantoEngine.AudioSource::get_spatialBlend()");
const AudioSourceSetter<float> s_AudioSourceSetSpatialBlend("VantoEngine.AudioSource::set_spatialBlend(System.Single)");
// Priority, mute and the mixer group can only be written through this class, while the playing
// state, the distances and the rolloff mode can only be read.
const AudioSourceSetter<int32_t> s_AudioSourceSetPriority("VantoEngine.AudioSource::set_priority(System.Int32)");
const AudioSourceSetter<bool> s_AudioSourceSetMute("VantoEngine.AudioSource::set_mute(System.Boolean)");
const AudioSourceGetter<float> s_AudioSourceGetMinDistance("VantoEngine.AudioSource::get_minDistance()");
const AudioSourceGetter<float> s_AudioSourceGetMaxDistance("VantoEngine.AudioSource::get_maxDistance()");
// The enum has int32_t as its underlying type, so the native's integer comes back as the enum with
// no conversion table.
const AudioSourceGetter<AudioRolloffMode> s_AudioSourceGetRolloffMode("VantoEngine.AudioSource::get_rolloffMode()");
// Not a property, but a call with one argument after the source has the same shape as a setter, so
// the alias is reused here and for PlayScheduled.
const AudioSourceSetter<uint64_t> s_AudioSourcePlay("VantoEngine.AudioSource::Play(System.UInt64)");
const AudioSourceSetter<double> s_AudioSourcePlayScheduled("VantoEngine.AudioSource::PlayScheduled(System.Double)");
const Binding::InternalCall<void(AudioSource*)> s_AudioSourceStop("VantoEngine.AudioSource::Stop()");
// This key names an INTERNAL_CALL_ method that lists the source as an explicit parameter, whereas
// Stop has an empty list. The C++ call is the same for both, but the strings are not
// interchangeable.
const Binding::InternalCall<void(AudioSource*)>
    s_AudioSourcePause("VantoEngine.AudioSource::INTERNAL_CALL_Pause(VantoEngine.AudioSource)");
const Binding::InternalCall<void(AudioSource*, AudioClip*, float)>
    s_AudioSourcePlayOneShot("VantoEngine.AudioSource::PlayOneShot(VantoEngine.AudioClip,System.Single)");
} // namespace

// The pattern of all the accessors below: the slot supplies the native and calls it with this
// source. If the name is not registered, the missing-method error leaves the accessor, so a caller
// never gets a made-up default.
float AudioSource::get_volume()
{
    return s_AudioSourceGetVolume(this);
}
void AudioSource::set_volume(float value)
{
    // The value is handed over unclamped, as in the other setters; any range limit is up to the
    // native.
    s_AudioSourceSetVolume(this, value);
}
float AudioSource::get_pitch()
{
    return s_AudioSourceGetPitch(this);
}
void AudioSource::set_pitch(float value)
{
    s_AudioSourceSetPitch(this, value);
}
float AudioSource::get_time()
{
    return s_AudioSourceGetTime(this);
}
void AudioSource::set_time(float value)
{
    s_AudioSourceSetTime(this, value);
}
int32_t AudioSource::get_timeSamples()
{
    return s_AudioSourceGetTimeSamples(this);
}
void AudioSource::set_timeSamples(int32_t value)
{
    s_AudioSourceSetTimeSamples(this, value);
}
AudioClip* AudioSource::get_clip()
{
    return s_AudioSourceGetClip(this);
}
void AudioSource::set_clip(AudioClip* value)
{
    // A null clip is not filtered out here; it reaches the native like any other value.
    s_AudioSourceSetClip(this, value);
}
void AudioSource::set_outputAudioMixerGroup(Audio::AudioMixerGroup* value)
{
    s_AudioSourceSetOutputAudioMixerGroup(this, value);
}
bool AudioSource::get_isPlaying()
{
    return s_AudioSourceGetIsPlaying(this);
}
bool AudioSource::get_loop()
{
    return s_AudioSourceGetLoop(this);
}
void AudioSource::set_loop(bool value)
{
    s_AudioSourceSetLoop(this, value);
}
bool AudioSource::get_playOnAwake()
{
    return s_AudioSourceGetPlayOnAwake(this);
}
void AudioSource::set_playOnAwake(bool value)
{
    s_AudioSourceSetPlayOnAwake(this, value);
}
float AudioSource::get_spatialBlend()
{
    return s_AudioSourceGetSpatialBlend(this);
}
void AudioSource::set_spatialBlend(float value)
{
    s_AudioSourceSetSpatialBlend(this, value);
}
void AudioSource::set_priority(int32_t value)
{
    s_AudioSourceSetPriority(this, value);
}
void AudioSource::set_mute(bool value)
{
    s_AudioSourceSetMute(this, value);
}
float AudioSource::get_minDistance()
{
    return s_AudioSourceGetMinDistance(this);
}
float AudioSource::get_maxDistance()
{
    return s_AudioSourceGetMaxDistance(this);
}
AudioRolloffMode AudioSource::get_rolloffMode()
{
    return s_AudioSourceGetRolloffMode(this);
}

void AudioSource::Play()
{
    // Both overloads end in the same native: Play() becomes Play(0), which calls it with this
    // source and a delay of 0.
    Play(0);
}

void AudioSource::Play(uint64_t delay)
{
    s_AudioSourcePlay(this, delay);
}

void AudioSource::PlayScheduled(double time)
{
    // The time stays a double all the way, the type that AudioSettings::get_dspTime also returns;
    // narrowing it to float would lose precision as the value grows.
    s_AudioSourcePlayScheduled(this, time);
}

void AudioSource::Stop()
{
    s_AudioSourceStop(this);
}

void AudioSource::Pause()
{
    s_AudioSourcePause(this);
}

void AudioSource::PlayOneShot(AudioClip* clip)
{
    // Supplies the neutral scale, so PlayOneShot(clip) reaches the native as (this, clip, 1.0f).
    // The clip set on the source is not touched here.
    PlayOneShot(clip, 1.0f);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale)
{
    s_AudioSourcePlayOneShot(this, clip, volumeScale);
}

// The empty body adds no members; the registration gives AudioSource its parent and links that
// parent to Behaviour.
SCRIPTRT_CLASS(AudioBehaviour, "VantoEngine.dll", "VantoEngine", "AudioBehaviour", Behaviour) {}

SCRIPTRT_CLASS(AudioSource, "VantoEngine.dll", "VantoEngine", "AudioSource", AudioBehaviour)
{
    using Self = AudioSource;
    c.Sealed();
    c.AddMethod<&Self::get_volume>("get_volume");
    c.AddMethod<&Self::set_volume>("set_volume");
    c.AddMethod<&Self::get_pitch>("get_pitch");
    c.AddMethod<&Self::set_pitch>("set_pitch");
    c.AddMethod<&Self::get_time>("get_time");
    c.AddMethod<&Self::set_time>("set_time");
    c.AddMethod<&Self::get_timeSamples>("get_timeSamples");
    c.AddMethod<&Self::set_timeSamples>("set_timeSamples");
    c.AddMethod<&Self::get_clip>("get_clip");
    c.AddMethod<&Self::set_clip>("set_clip");
    c.AddMethod<&Self::set_outputAudioMixerGroup>("set_outputAudioMixerGroup");
    c.AddMethod<&Self::get_isPlaying>("get_isPlaying");
    c.AddMethod<&Self::get_loop>("get_loop");
    c.AddMethod<&Self::set_loop>("set_loop");
    c.AddMethod<&Self::get_playOnAwake>("get_playOnAwake");
    c.AddMethod<&Self::set_playOnAwake>("set_playOnAwake");
    c.AddMethod<&Self::get_spatialBlend>("get_spatialBlend");
    c.AddMethod<&Self::set_spatialBlend>("set_spatialBlend");
    c.AddMethod<&Self::set_priority>("set_priority");
    c.AddMethod<&Self::set_mute>("set_mute");
    c.AddMethod<&Self::get_minDistance>("get_minDistance");
    c.AddMethod<&Self::get_maxDistance>("get_maxDistance");
    c.AddMethod<&Self::get_rolloffMode>("get_rolloffMode");
    // The cast picks one overload, since the bare name would be ambiguous as a template argument.
    // Both are registered under the same name and differ only in their parameters.
    c.AddMethod<static_cast<void (Self::*)()>(&Self::Play)>("Play");
    c.AddMethod<static_cast<void (Self::*)(uint64_t)>(&Self::Play)>("Play");
    c.AddMethod<&Self::PlayScheduled>("PlayScheduled");
    c.AddMethod<&Self::Stop>("Stop");
    c.AddMethod<&Self::Pause>("Pause");
    // Both overloads are registered too, so a script can call either the short or the full form.
    c.AddMethod<static_cast<void (Self::*)(AudioClip*)>(&Self::PlayOneShot)>("PlayOneShot");
    c.AddMethod<static_cast<void (Self::*)(AudioClip*, float)>(&Self::PlayOneShot)>("PlayOneShot");
}
} // namespace VantoEngine

// Placed outside the namespace, hence the qualified type name. The body lists no enumerators, in
// line with the empty enum in the header.
SCRIPTRT_ENUM(VantoEngine::AudioRolloffMode, AudioRolloffMode, "VantoEngine.dll", "VantoEngine", "AudioRolloffMode") {}

#pragma once

// VantoEngine.AudioSource: the component that plays clips, with volume, pitch, looping, 3D blend and
// scheduling. VantoEngine.AudioBehaviour is its base, a behaviour that adds nothing here.

#include <cstdint>

#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Audio/AudioMixer.h"
#include "ScriptingAPI/Core/Behaviour.h"

namespace VantoEngine
{
// VantoEngine.AudioRolloffMode, passed as its integer; the engine numbers it.
enum class AudioRolloffMode : int32_t
{
};

class AudioBehaviour : public Behaviour
{
    SCRIPTRT_MANAGED_CLASS(AudioBehaviour)
};

class AudioSource final : public AudioBehaviour
{
    SCRIPTRT_MANAGED_CLASS(AudioSource)
public:
    float get_volume();
    void set_volume(float value);
    float get_pitch();
    void set_pitch(float value);
    float get_time();
    void set_time(float value);
    int32_t get_timeSamples();
    void set_timeSamples(int32_t value);
    AudioClip* get_clip();
    void set_clip(AudioClip* value);
    void set_outputAudioMixerGroup(Audio::AudioMixerGroup* value);
    bool get_isPlaying();
    bool get_loop();
    void set_loop(bool value);
    bool get_playOnAwake();
    void set_playOnAwake(bool value);
    float get_spatialBlend();
    void set_spatialBlend(float value);
    void set_priority(int32_t value);
    void set_mute(bool value);
    float get_minDistance();
    float get_maxDistance();
    AudioRolloffMode get_rolloffMode();

    void Play(); // no delay
    void Play(uint64_t delay);
    void PlayScheduled(double time);
    void Stop();
    void Pause();
    void PlayOneShot(AudioClip* clip); // volume scale 1
    void PlayOneShot(AudioClip* clip, float volumeScale);
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::AudioRolloffMode)

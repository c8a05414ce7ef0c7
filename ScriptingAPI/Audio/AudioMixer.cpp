/*
 * Passes mixer calls straight to engine natives and describes the mixer classes to the script
 * runtime. The arrays go through as they come, with no null check or length comparison on this
 * side.
 */
#include "ScriptingAPI/Audio/AudioMixer.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine::Audio
{
namespace
{
// The string is the lookup key and spells the managed parameter types, while the template argument
// fixes the C++ call; a change to one needs the same change in the other.
const Binding::InternalCall<void(AudioMixer*, scriptrt::TypedArray<AudioMixerSnapshot*>*, scriptrt::TypedArray<float>*,
                                 float)>
    s_AudioMixerTransitionToSnapshots("VantoEngine.Audio.AudioMixer::TransitionToSnapshots("
                                      "VantoEngine.Audio.AudioMixerSnapshot[],System.Single[],System.Single)");
const Binding::InternalCall<AudioMixer*(AudioMixerSnapshot*)>
    s_AudioMixerSnapshotGetAudioMixer("VantoEngine.Audio.AudioMixerSnapshot::get_audioMixer()");
} // namespace

void AudioMixer::TransitionToSnapshots(scriptrt::TypedArray<AudioMixerSnapshot*>* snapshots,
                                       scriptrt::TypedArray<float>* weights, float timeToReach)
{
    s_AudioMixerTransitionToSnapshots(this, snapshots, weights, timeToReach);
}

AudioMixer* AudioMixerSnapshot::get_audioMixer()
{
    return s_AudioMixerSnapshotGetAudioMixer(this);
}

SCRIPTRT_CLASS(AudioMixer, "VantoEngine.dll", "VantoEngine.Audio", "AudioMixer", Object)
{
    c.Sealed();
    c.AddMethod<&AudioMixer::TransitionToSnapshots>("TransitionToSnapshots");
}

SCRIPTRT_CLASS(AudioMixerSnapshot, "VantoEngine.dll", "VantoEngine.Audio", "AudioMixerSnapshot", Object)
{
    c.Sealed();
    c.AddMethod<&AudioMixerSnapshot::get_audioMixer>("get_audioMixer");
}

// No methods are bound; the class serves as the parameter type of
// AudioSource::set_outputAudioMixerGroup.
SCRIPTRT_CLASS(AudioMixerGroup, "VantoEngine.dll", "VantoEngine.Audio", "AudioMixerGroup", Object)
{
    c.Sealed();
}
} // namespace VantoEngine::Audio

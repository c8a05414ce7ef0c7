#pragma once

// VantoEngine.Audio.AudioMixer, AudioMixerSnapshot and AudioMixerGroup: mixer assets, with timed
// transitions between weighted snapshots.

#include "ScriptingAPI/Core/Object.h"

namespace VantoEngine::Audio
{
class AudioMixerSnapshot;

class AudioMixer final : public Object
{
    SCRIPTRT_MANAGED_CLASS(AudioMixer)
public:
    // One weight per snapshot; the blend takes timeToReach seconds.
    void TransitionToSnapshots(scriptrt::TypedArray<AudioMixerSnapshot*>* snapshots,
                               scriptrt::TypedArray<float>* weights, float timeToReach);
};

class AudioMixerSnapshot final : public Object
{
    SCRIPTRT_MANAGED_CLASS(AudioMixerSnapshot)
public:
    AudioMixer* get_audioMixer();
};

class AudioMixerGroup final : public Object
{
    SCRIPTRT_MANAGED_CLASS(AudioMixerGroup)
};
} // namespace VantoEngine::Audio

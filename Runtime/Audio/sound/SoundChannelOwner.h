#pragma once

class SoundChannelInstance;

// What a channel asks of the component that plays it (the audio source): to forget a channel that
// stopped or ended, to re-decide its effects when the channel changed, and its distance attenuation
// for the kit's 3D rolloff.
class SoundChannelOwner
{
public:
    virtual void OnChannelStopped(SoundChannelInstance& channel) = 0;
    virtual void UpdateEffectsActive(bool force) = 0;
    virtual float GetDistanceAttenuation(float distance) const = 0;

protected:
    ~SoundChannelOwner() = default;
};

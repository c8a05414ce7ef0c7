#pragma once

#include <cstdint>

class AudioCustomFilter;
class AudioDSP;
class NovaBehaviour;

// What the player runtime asks of the audio module; the module implements it and publishes it
// through SetIAudio.
class IAudio
{
public:
    virtual ~IAudio() = default;
    virtual void SetPause(bool paused) = 0;
    // Stops all sound when the application quits.
    virtual void Quit() = 0;

    // The filter through which a scripted behaviour's OnAudioFilterRead processes sound; owned by the
    // behaviour, destroyed through DestroyAudioCustomFilter (which ignores null).
    virtual AudioCustomFilter* CreateAudioCustomFilter(NovaBehaviour* /*behaviour*/) { return nullptr; }
    virtual void DestroyAudioCustomFilter(AudioCustomFilter* /*filter*/) {}
    // The filter's effect unit, created on first use.
    virtual AudioDSP* GetOrCreateFilterDSP(AudioCustomFilter* /*filter*/) { return nullptr; }
    // The filter's effect unit, never created here.
    virtual AudioDSP* GetFilterDSP(AudioCustomFilter* /*filter*/) { return nullptr; }
    // The audio kit's result code; 0 is success.
    virtual int32_t SetDSPBypass(AudioDSP* /*dsp*/, bool /*bypass*/) { return 0; }
};

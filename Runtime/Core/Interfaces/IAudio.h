#pragma once

#include <cstdint>

class AudioCustomFilter;
class AudioDSP;
class IWWWStream;
class NovaBehaviour;
class Object;

// What the rest of the engine asks of the audio module; the module implements it and publishes it
// through SetIAudio. Every call answers at once, doing nothing, while the project disables audio.
class IAudio
{
public:
    virtual ~IAudio() = default;
    // The listener's pause (scripts pause every source that does not ignore it).
    virtual void SetListenerPause(bool /*paused*/) {}
    // The player's pause: the player's pause handling calls it whenever its state changes.
    virtual void SetPause(bool paused) = 0;
    // Stops all sound when the application quits.
    virtual void Quit() = 0;
    // Once per fixed step while the world plays, and once per frame.
    virtual void FixedUpdate() {}
    virtual void Update() {}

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

    // The audio settings' awake with the given awake mode.
    virtual void AwakeAudioManager(int32_t /*awakeMode*/) {}
    // 16-byte device identifiers; null or all zero is the system default.
    virtual bool SetOutputDevice(const uint8_t* /*deviceGUID*/) { return false; }
    virtual void SetRequestedDeviceGUID(const uint8_t* /*deviceGUID*/) {}
    virtual int GetNumOutputDevices() { return 0; }
    virtual bool IsAudioDisabled() { return true; }
    // A new audio clip reading its sound from the download stream, which it then owns; on failure the
    // stream is destroyed and null answered.
    virtual Object* CreateAudioClipFromWWW(IWWWStream* /*stream*/, const char* /*url*/, bool /*streamed*/,
                                           bool /*compressed*/, int32_t /*audioType*/)
    {
        return nullptr;
    }
    // Whether the file name or URL names a type of sound the module plays.
    virtual bool IsFormatSupported(const char* /*url*/) { return false; }
};

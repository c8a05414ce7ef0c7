#pragma once

#include "Runtime/Core/Interfaces/IAudio.h"

// The audio module's face to the rest of the engine: forwards to the audio manager in manager slot 3
// (read at every call) and its sound manager. Installed with the three audio frame hooks at start-up.
class AudioModule final : public IAudio
{
public:
    void SetListenerPause(bool paused) override;
    void SetPause(bool paused) override;
    void Quit() override;
    void FixedUpdate() override;
    void Update() override;
    AudioCustomFilter* CreateAudioCustomFilter(NovaBehaviour* behaviour) override;
    void DestroyAudioCustomFilter(AudioCustomFilter* filter) override;
    AudioDSP* GetOrCreateFilterDSP(AudioCustomFilter* filter) override;
    AudioDSP* GetFilterDSP(AudioCustomFilter* filter) override;
    int32_t SetDSPBypass(AudioDSP* dsp, bool bypass) override;
    void AwakeAudioManager(int32_t awakeMode) override;
    bool SetOutputDevice(const uint8_t* deviceGUID) override;
    void SetRequestedDeviceGUID(const uint8_t* deviceGUID) override;
    int GetNumOutputDevices() override;
    bool IsAudioDisabled() override;
    Object* CreateAudioClipFromWWW(IWWWStream* stream, const char* url, bool streamed, bool compressed,
                                   int32_t audioType) override;
    bool IsFormatSupported(const char* url) override;

    static void RegisterModuleCallbacks();
    static void Initialize();
    static void Cleanup();
};

#pragma once

#include <cstdint>

#include "Runtime/Audio/AudioManagerMembers.h"
#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/GameManager.h"
#include "Shims/AudioKit/Types.h"

class AudioScriptBuffers;
class NativeEffectHandle;
class GameObject;
class SoundManager;

// The source path the manager's failed kit calls are reported under.
inline constexpr const char* kAudioManagerSourcePath = "Runtime/Audio/AudioManager";

// The settings the running kit system was started with.
struct AudioConfiguration
{
    int32_t speakerMode = 2;
    int32_t sampleRate = 0;
    int32_t dspBufferSize = 0;
    int32_t virtualVoiceCount = 512;
    int32_t realVoiceCount = 32;
    bool virtualizeEffects = true;
};

// Values other audio code reads without the manager: the DSP clock the master unit counts on the
// mixer's thread, and the output's rate and block length.
struct AudioHostState
{
    uint64_t dspClock = 0;
    int32_t sampleRate = 0;
    uint32_t dspBufferLength = 0;
    // Bit 0: the manager has run an update; bit 1: the player is paused.
    uint32_t stateWord = 0;
};
AudioHostState& GetAudioHostState();

// Engine code told when the audio configuration changed (a device switch or a reset); scripts hear
// of it after them, with deviceWasChanged.
CallbackArray<>& GetAudioConfigurationChangedCallbacks();

// A 16-byte output device identifier; all zero names the system default.
struct AudioDeviceGUID
{
    uint8_t bytes[16] = {};
    bool IsZero() const;
    bool operator==(const AudioDeviceGUID& other) const;
};

// The project's audio settings and the kit system they start: entry 3 of the manager table, read
// from the global managers file. The first AwakeFromLoad starts the kit (a failed output set-up
// leaves the game running with audio disabled); later ones push the volume and 3D settings and
// restart the kit when a device-relevant setting changed. Every sound mixes through the channel
// groups hung under the master group; the master group carries the unit that counts the DSP clock.
// Main thread only; the master unit's read callback runs on the mixer's thread.
class AudioManager final : public GlobalGameManager
{
public:
    explicit AudioManager(MemLabelIdentifier label);
    ~AudioManager() override;

    const TypeRecord* GetType() const override;
    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void CleanupBeforeDestroy() override;
    VANTO_DECLARE_TRANSFERS;

    // Start-up over the kit; fails (doing nothing) while audio is disabled.
    bool InitFMOD();
    void CloseFMOD();
    void ResetSoundSystem();

    // Per frame and per fixed step (from the audio hooks); nothing while no kit system runs.
    void Update();
    void FixedUpdate();
    void ProcessScheduledSources();
    void SetListenerPause(bool paused);
    void SetApplicationPause(bool paused);
    bool IsPausedFor(bool ignoreListenerPause) const;
    double GetDSPTime() const;
    uint64_t GetDSPClock() const;
    int GetNumOutputDevices() const;
    bool SetOutputDevice(const AudioDeviceGUID* device);
    void SetRequestedDeviceGUID(const AudioDeviceGUID* device);
    const AudioDeviceGUID& GetRequestedDeviceGUID() const { return m_RequestedDevice; }
    const AudioDeviceGUID& GetCurrentDeviceGUID() const { return m_CurrentDevice; }
    void DeliverConfigurationChanged();
    // The kit's system callback: a changed device list switches to the chosen device again.
    static audiokit::Result SystemCallback(audiokit::System* system, int type, void* data1, void* data2);
    bool IsResetRequested() const { return m_ResetRequested; }

    // Component lists (an entry is unlinked before it is linked again).
    void AddActiveSource(AudioSourceMember& source);
    void RemoveSource(AudioSourceMember& source);
    void AddScheduledSource(AudioSourceMember& source, double value);
    void RemoveScheduledSource(AudioSourceMember& source);
    void AddLoadedSource(AudioSourceMember& source) { m_LoadedSources.PushBack(source.m_LoadedNode); }
    void AddListener(AudioListenerMember& listener) { m_Listeners.PushBack(listener.m_ListenerNode); }
    void AddLoadedListener(AudioListenerMember& listener) { m_LoadedListeners.PushBack(listener.m_LoadedNode); }
    AudioListenerMember* GetFirstListener() const { return m_Listeners.Back(); }
    // How a source or listener on the game object measures its velocity: 1 in fixed steps when it or
    // an ancestor has a rigid body (it moves in physics steps), else 2 per frame.
    static int32_t GetAutomaticUpdateMode(const GameObject* gameObject);
    void AddMixer(AudioMixerMember& mixer) { m_Mixers.PushBack(mixer.m_MixerNode); }
    // Every active source that outputs into a group of the mixer routes again.
    void RerouteMixerSources(const AudioMixerMember& mixer);
    // Unloads every listed mixer that plays into the mixer, and theirs in turn.
    void UnloadDependentMixers(const AudioMixerMember& mixer);
    void AddLoadedClip(AudioClipMember& clip) { m_LoadedClips.PushBack(clip.m_LoadedNode); }
    void AddReverbZone(AudioReverbZoneMember& zone) { m_ReverbZones.PushBack(zone.m_ZoneNode); }
    size_t GetActiveSourceCount() const { return m_ActiveSources.GetCount(); }
    size_t GetScheduledSourceCount() const { return m_ScheduledSources.GetCount(); }

    SoundManager* GetSoundManager() const { return m_SoundManager; }
    // The script filters' buffers, made on first use.
    AudioScriptBuffers& GetScriptBuffers();
    void RouteReverbIntoMasterGroup();
    // The native effect definitions (refreshed by GetNativeEffectDefinitions).
    dynamic_array<NativeEffectHandle*>& GetEffectDefinitionList() { return m_EffectDefinitions; }

    audiokit::System* GetFMODSystem() const { return m_FMODSystem; }
    audiokit::ChannelGroup* GetChannelGroup_FMODMaster() const { return m_ChannelGroup_FMODMaster; }
    audiokit::ChannelGroup* GetChannelGroup_FX_IgnoreVolume() const { return m_ChannelGroup_FX_IgnoreVolume; }
    audiokit::ChannelGroup* GetChannelGroup_FX_UseVolume() const { return m_ChannelGroup_FX_UseVolume; }
    audiokit::ChannelGroup* GetChannelGroup_NoFX_IgnoreVolume() const { return m_ChannelGroup_NoFX_IgnoreVolume; }
    audiokit::ChannelGroup* GetChannelGroup_NoFX_UseVolume() const { return m_ChannelGroup_NoFX_UseVolume; }
    audiokit::DSP* GetMasterDSP() const { return m_MasterDSP; }

    bool IsAudioDisabled() const { return m_DisableAudio; }
    float GetVolume() const { return m_Volume; }
    void SetVolume(float volume);
    float GetRolloffScale() const { return m_RolloffScale; }
    float GetDopplerFactor() const { return m_DopplerFactor; }
    int32_t GetSpeakerMode() const { return m_SpeakerMode; }
    int32_t GetSampleRate() const { return m_SampleRate; }
    int32_t GetDSPBufferSize() const { return m_DSPBufferSize; }
    int32_t GetVirtualVoiceCount() const { return m_VirtualVoiceCount; }
    int32_t GetRealVoiceCount() const { return m_RealVoiceCount; }
    const EngineString& GetSpatializerPlugin() const { return m_SpatializerPlugin; }
    bool GetVirtualizeEffects() const { return m_VirtualizeEffects; }
    bool HasSpatializerPlugin() const { return !m_SpatializerPlugin.empty(); }

    const AudioConfiguration& GetActiveConfiguration() const { return m_ActiveConfiguration; }
    int32_t GetDriverSpeakerMode() const { return m_DriverSpeakerMode; }
    const EngineString& GetLastFMODErrorString() const { return m_LastErrorString; }
    int32_t GetLastFMODErrorCode() const { return m_LastErrorCode; }

private:
    AudioConfiguration ConfiguredSettings() const;
    bool SetupOutput();
    bool CreateChannelGroups();
    void CreateMasterDSP();
    void ApplyPauseState();
    static void OnUnusedAssetsUnloaded(void* manager);
    void ReleaseComponentsKitState();
    void RebuildComponentsKitState();
    // Passes a kit result of 0; otherwise keeps it as the last error and logs the step's message
    // followed by the kit's text.
    bool CheckFMODResult(int result, const char* message);

    // Serialized settings.
    float m_Volume = 1.0f;
    float m_RolloffScale = 1.0f;
    float m_DopplerFactor = 1.0f;
    int32_t m_SpeakerMode = 2;
    int32_t m_SampleRate = 0;
    int32_t m_DSPBufferSize = 0;
    int32_t m_VirtualVoiceCount = 512;
    int32_t m_RealVoiceCount = 32;
    EngineString m_SpatializerPlugin;
    bool m_DisableAudio = false;
    bool m_VirtualizeEffects = true;

    float m_AppliedVolume = 1.0f;
    audiokit::System* m_FMODSystem = nullptr;
    audiokit::ChannelGroup* m_ChannelGroup_FMODMaster = nullptr;
    audiokit::ChannelGroup* m_ChannelGroup_FX_IgnoreVolume = nullptr;
    audiokit::ChannelGroup* m_ChannelGroup_FX_UseVolume = nullptr;
    audiokit::ChannelGroup* m_ChannelGroup_NoFX_IgnoreVolume = nullptr;
    audiokit::ChannelGroup* m_ChannelGroup_NoFX_UseVolume = nullptr;
    audiokit::DSP* m_MasterDSP = nullptr;
    uint32_t m_DriverCaps = 0;
    int32_t m_DriverSpeakerMode = 2;
    AudioConfiguration m_ActiveConfiguration;
    EngineString m_LastErrorString;
    int32_t m_LastErrorCode = 0;
    int32_t m_DefaultDSPBufferLength = 0;

    bool m_ListenerPause = false;
    bool m_ApplicationPause = false;
    uint64_t m_PausedDSPTicks = 0;
    uint64_t m_PauseStartClock = 0;
    // Whether a pause start is recorded: the clock is 0 until the first mix, so 0 cannot say it.
    bool m_PauseClockRecorded = false;
    SoundManager* m_SoundManager = nullptr;
    bool m_ConfigurationChangedPending = false;
    bool m_DeviceWasChanged = false;
    bool m_ResetRequested = false;
    int m_ConfigurationCallbackDepth = 0;
    AudioDeviceGUID m_RequestedDevice;
    AudioDeviceGUID m_CurrentDevice;
    AudioScriptBuffers* m_ScriptBuffers = nullptr;
    dynamic_array<NativeEffectHandle*> m_EffectDefinitions{kMemAudio};

    AudioList<AudioSourceMember> m_ActiveSources;
    AudioList<AudioSourceMember> m_ScheduledSources;
    AudioList<AudioSourceMember> m_LoadedSources;
    AudioList<AudioListenerMember> m_Listeners;
    AudioList<AudioListenerMember> m_LoadedListeners;
    AudioList<AudioMixerMember> m_Mixers;
    AudioList<AudioClipMember> m_LoadedClips;
    AudioList<AudioReverbZoneMember> m_ReverbZones;
};

AudioManager* GetAudioManagerPtr();
AudioManager& GetAudioManager();

/*
 * Owns the audio kit's system object and everything made directly on it: output settings, the
 * master unit, four channel groups and the sound manager. AwakeFromLoad compares the stored
 * settings with those last requested and creates the kit, rebuilds it or just reapplies volume and
 * rolloff. A rebuild runs CloseFMOD, InitFMOD and RebuildComponentsKitState in that order, because
 * components hold kit objects that do not survive the close. The registered lists of clips,
 * sources, listeners, zones and mixers are how the manager reaches those components. The mixing
 * callback shares only the host state with the main thread, through an atomic clock.
 */
#include "Runtime/Audio/AudioManager.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>

#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioKitDeferral.h"
#include "Runtime/Audio/AudioKitGlue.h"
#include "Runtime/Audio/AudioKitReport.h"
#include "Runtime/Audio/AudioScriptBuffers.h"
#include "Runtime/Audio/StoredSettingClamp.h"
#include "Runtime/Audio/mixer/NativeEffect.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Shims/AudioKit/ChannelGroup.h"
#include "Shims/AudioKit/DSP.h"
#include "Shims/AudioKit/System.h"

namespace
{
// The stream buffer's size is counted in raw file bytes.
constexpr unsigned kStreamBufferRawBytes = 8;

// Static rather than a manager member, because the master unit's callback is given no manager, and
// a deferred kit shutdown may let it run after the manager has gone.
AudioHostState s_AudioHostState;

// The master unit passes its input through and counts the frames it mixed: the DSP clock that
// scheduled starts and pause accounting read on the main thread.
audiokit::Result MasterDSPRead(audiokit::DSPState*, float* in, float* out, unsigned length, int inChannels, int)
{
    // The copy covers every channel of every frame, while the clock below counts frames only: 1024
    // stereo frames copy 2048 floats but advance the clock by 1024.
    std::memcpy(out, in, sizeof(float) * size_t(length) * size_t(inChannels));
    // Relaxed order is enough because the counter publishes no other data; the atomic add only
    // keeps a reader from seeing a torn 64-bit value.
    std::atomic_ref<uint64_t>(s_AudioHostState.dspClock).fetch_add(length, std::memory_order_relaxed);
    return audiokit::kOk;
}

// What the output's platform layer is told of the audio session; the kit does not read it.
struct AudioPlatformData
{
    int32_t sessionCategory;
    // Keeps mixWithOthers at its byte offset. SetupOutput fills the struct by position, so the
    // middle 0 of {1, 0, 1} lands here.
    uint8_t reserved;
    uint8_t mixWithOthers;
};
} // namespace

// Hands out the one shared instance by reference. While the kit is mixing, dspClock must be
// accessed through std::atomic_ref, as MasterDSPRead does; a plain read would race with it.
AudioHostState& GetAudioHostState()
{
    return s_AudioHostState;
}

AudioManager::AudioManager(MemLabelIdentifier label) : GlobalGameManager(label)
{
    // The callback list keeps a raw pointer to this manager, so the destructor has to unregister
    // with the same function and the same pointer.
    GetEngineCallbacks().unusedAssetsUnloaded.Register(nullptr, &AudioManager::OnUnusedAssetsUnloaded, this);
}

AudioManager::~AudioManager()
{
    GetEngineCallbacks().unusedAssetsUnloaded.Unregister(&AudioManager::OnUnusedAssetsUnloaded, this);
    ReleaseNativeEffectDefinitions(m_EffectDefinitions);
}

// A scene load makes the script filters' buffers again, sized for the running mixer.
void AudioManager::OnUnusedAssetsUnloaded(void* manager)
{
    // This runs whether or not the kit exists, because GetScriptBuffers makes the object when it
    // is first asked for.
    static_cast<AudioManager*>(manager)->GetScriptBuffers().Initialize();
}

AudioScriptBuffers& AudioManager::GetScriptBuffers()
{
    // Made on first use and owned by the manager until CleanupBeforeDestroy, which either deletes
    // it or hands it to the deferred kit shutdown.
    if (m_ScriptBuffers == nullptr)
        m_ScriptBuffers = VANTO_NEW(AudioScriptBuffers, kMemAudio)();
    return *m_ScriptBuffers;
}

const TypeRecord* AudioManager::GetType() const
{
    return &TypeOf::AudioManager;
}

// A sample rate or buffer size of 0 means "not chosen": SetupOutput then takes the kit's current
// rate and the buffer length it first reported.
void AudioManager::Reset()
{
    GlobalGameManager::Reset();
    m_Volume = 1.0f;
    m_RolloffScale = 1.0f;
    m_DopplerFactor = 1.0f;
    m_SpeakerMode = 2;
    m_SampleRate = 0;
    m_DSPBufferSize = 0;
    m_VirtualVoiceCount = 512;
    m_RealVoiceCount = 32;
    m_SpatializerPlugin.clear();
    m_DisableAudio = false;
    m_VirtualizeEffects = true;
}

// Brings loaded values into the ranges the kit calls are given; SetupOutput runs it before using
// any of them. The lower bound of 0 lets "not chosen" pass for the rate and buffer size, while
// voice counts need at least 1: a stored real voice count of 0 becomes 1, and 300 becomes 255.
void AudioManager::CheckConsistency()
{
    m_Volume = ClampStoredSetting(m_Volume, 0.0f, 1.0f);
    m_RolloffScale = ClampStoredSetting(m_RolloffScale, 0.0f, 10.0f);
    m_DopplerFactor = ClampStoredSetting(m_DopplerFactor, 0.0f, 10.0f);
    m_SpeakerMode = ClampStoredSetting(m_SpeakerMode, 1, 7);
    m_SampleRate = ClampStoredSetting(m_SampleRate, 0, 96000);
    m_DSPBufferSize = ClampStoredSetting(m_DSPBufferSize, 0, 8192);
    m_VirtualVoiceCount = ClampStoredSetting(m_VirtualVoiceCount, 1, 4095);
    m_RealVoiceCount = ClampStoredSetting(m_RealVoiceCount, 1, 255);
}

void AudioManager::SetVolume(float volume)
{
    // NaN compares false with both bounds, so a clamp by comparison cannot be relied on to stop
    // it. The previous volume stays in force.
    if (std::isnan(volume))
    {
        WarningString("Attempt to set volume to NaN value in AudioManager::SetVolume ignored!");
        return;
    }
    m_Volume = ClampStoredSetting(volume, 0.0f, 1.0f);
    // The new value is already stored here, so a volume set before the kit exists is not lost:
    // AwakeFromLoad calls SetVolume(m_Volume) once the kit is running.
    if (m_DisableAudio || m_FMODSystem == nullptr)
        return;
    m_AppliedVolume = m_Volume;
    // Only the two "UseVol" groups are scaled. They are children of the "IgnoreVol" groups, so
    // sounds played directly in a parent keep their level.
    if (m_ChannelGroup_FX_UseVolume != nullptr)
        AUDIOKIT_REPORT(kAudioManagerSourcePath, m_ChannelGroup_FX_UseVolume->setVolume(m_Volume));
    if (m_ChannelGroup_NoFX_UseVolume != nullptr)
        AUDIOKIT_REPORT(kAudioManagerSourcePath, m_ChannelGroup_NoFX_UseVolume->setVolume(m_Volume));
}

AudioConfiguration AudioManager::ConfiguredSettings() const
{
    return {m_SpeakerMode, m_SampleRate, m_DSPBufferSize, m_VirtualVoiceCount, m_RealVoiceCount, m_VirtualizeEffects};
}

// Turns a kit result into a bool, so that setup steps can be chained. A failure is logged with the
// message in front of the kit's own text and is kept as the last error; a later success does not
// clear it.
bool AudioManager::CheckFMODResult(int result, const char* message)
{
    if (result == audiokit::kOk)
        return true;
    m_LastErrorString = audiokit::ErrorString(result);
    m_LastErrorCode = result;
    ErrorString((EngineString(message) + m_LastErrorString).c_str());
    return false;
}

// Brings the kit from nothing, or from a closed system, to a running mixer. The order matters:
// callbacks and output settings come before the system's init inside SetupOutput, and the master
// group, the clock, the master unit and the channel groups come after it. When SetupOutput fails,
// the system is released and m_FMODSystem becomes null, which is what AwakeFromLoad tests instead
// of the return value.
bool AudioManager::InitFMOD()
{
    if (m_DisableAudio)
        return false;

    unsigned debugLevel = 0;
    if (audiokit::Debug_GetLevel(&debugLevel) == audiokit::kOk && debugLevel != 0 &&
        audiokit::Debug_SetLevel(0) == audiokit::kErrUnsupported)
        ErrorString("This version of FMOD does not support debug output. Please rebuild Vanto with the Debug (-D "
                    "postfixed) version of the FMOD libraries, or turn off the FMOD logging switches.");

    // After CloseFMOD the system object still exists and is used again, so the hooks are installed
    // once per created system. The memory hook has to precede creation, which already allocates;
    // the file hook needs the system it is installed on.
    if (m_FMODSystem == nullptr)
    {
        InstallAudioKitMemory();
        if (!CheckFMODResult(audiokit::System_Create(&m_FMODSystem), "FMOD failed to initialize ... "))
        {
            m_FMODSystem = nullptr;
            return false;
        }
        AUDIOKIT_REPORT(kAudioManagerSourcePath, InstallAudioKitFileSystem(*m_FMODSystem));
    }

    unsigned version = 0;
    AUDIOKIT_REPORT(kAudioManagerSourcePath, m_FMODSystem->getVersion(&version));

    // 64000 bytes of file data last longer the more the file is compressed: a 128 kbit/s stream
    // uses 16000 bytes a second, so the buffer holds about 4 seconds.
    if (!CheckFMODResult(m_FMODSystem->setStreamBufferSize(64000, kStreamBufferRawBytes),
                         "FMOD failed to initialize ... ") ||
        !CheckFMODResult(m_FMODSystem->setCallback(&AudioManager::SystemCallback),
                         "FMOD failed to setup system callbacks ... ") ||
        !CheckFMODResult(m_FMODSystem->set3DRolloffCallback(&SoundChannelInstance::RolloffCallback),
                         "FMOD failed to setup channel callbacks ... "))
        return false;

    if (!SetupOutput())
    {
        // CloseFMOD accepts a half-built state, since it skips null groups and a null master unit.
        // Setting m_DisableAudio afterwards makes later InitFMOD and AwakeFromLoad calls return
        // early while it stays set, so a failing device is not tried again each time.
        CloseFMOD();
        AUDIOKIT_REPORT(kAudioManagerSourcePath, m_FMODSystem->release());
        m_FMODSystem = nullptr;
        m_DisableAudio = true;
        return false;
    }

    if (!CheckFMODResult(m_FMODSystem->getMasterChannelGroup(&m_ChannelGroup_FMODMaster),
                         "FMOD failed to setup channel groups ... "))
        return false;
    int sampleRate = 0;
    audiokit::SoundFormat format = audiokit::kFormatNone;
    int outputChannels = 0, inputChannels = 0, resampler = 0, bits = 0;
    AUDIOKIT_REPORT(kAudioManagerSourcePath, m_FMODSystem->getSoftwareFormat(&sampleRate, &format, &outputChannels,
                                                                             &inputChannels, &resampler, &bits));
    unsigned bufferLength = 0;
    int bufferCount = 0;
    AUDIOKIT_REPORT(kAudioManagerSourcePath, m_FMODSystem->getDSPBufferSize(&bufferLength, &bufferCount));
    unsigned clockHi = 0, clockLo = 0;
    AUDIOKIT_REPORT(kAudioManagerSourcePath, m_FMODSystem->getDSPClock(&clockHi, &clockLo));
    s_AudioHostState.sampleRate = sampleRate;
    s_AudioHostState.dspBufferLength = bufferLength;
    // The kit gives its clock as two 32-bit halves: high 1 and low 5 make 4294967301. The store
    // comes before CreateMasterDSP, so the master unit counts on from this value.
    std::atomic_ref<uint64_t>(s_AudioHostState.dspClock).store(uint64_t(clockHi) << 32 | clockLo);
    // A started kit counts its clock from the start again: the pause accounting restarts with it.
    m_PausedDSPTicks = 0;
    // If the kit restarts during a pause, that pause is taken to begin at the new clock. A start
    // value from the old clock could lie ahead of the new one and make the unsigned difference
    // wrap.
    m_PauseClockRecorded = m_ListenerPause || m_ApplicationPause;
    m_PauseStartClock = m_PauseClockRecorded ? uint64_t(clockHi) << 32 | clockLo : 0;

    // The master unit must be in place before the reverb is routed, because
    // RouteReverbIntoMasterGroup finds its way from the head unit of the master group.
    CreateMasterDSP();
    if (!CreateChannelGroups())
        return false;
    RouteReverbIntoMasterGroup();

    // Records what was requested, replacing any speaker mode SetupOutput lowered to suit the
    // device. AwakeFromLoad compares against these values; with the lowered mode kept, every load
    // on such a device would look like a change and restart the kit.
    m_ActiveConfiguration = ConfiguredSettings();
    m_SoundManager = VANTO_NEW(SoundManager, kMemAudio)(*m_FMODSystem);
    return true;
}

// Chooses the output and applies the settings, ending with the system's init. The speaker mode,
// buffer size, software format and channel count all have to be set before init. An unusable
// device leads to the silent output rather than to failure, so the rest of the audio code still
// has a running system.
bool AudioManager::SetupOutput()
{
    CheckConsistency();
    audiokit::System& system = *m_FMODSystem;

    int driverCount = 0;
    const int driversResult = system.getNumDrivers(&driverCount);
    if (!CheckFMODResult(driversResult, "FMOD failed to get number of drivers ... ") || driverCount == 0 ||
        m_DisableAudio)
    {
        if (!CheckFMODResult(system.setOutput(audiokit::kOutputNoSound),
                             "FMOD failed to initialize nosound device ... "))
            return false;
    }

    int driver = 0;
    AUDIOKIT_REPORT(kAudioManagerSourcePath, system.getDriver(&driver));
    if (!CheckFMODResult(system.getDriverCaps(driver, &m_DriverCaps, nullptr, &m_DriverSpeakerMode),
                         "FMOD failed to get driver capabilities ... "))
        return false;

    // Modes are compared as numbers: with 5 stored and a device reporting 2, mode 2 is requested.
    // The stored setting itself is untouched, so it applies again on a device that supports it.
    m_ActiveConfiguration = ConfiguredSettings();
    // Pro-logic is kept even where the device has fewer speakers: it downmixes itself.
    if (m_DriverSpeakerMode < m_ActiveConfiguration.speakerMode &&
        m_ActiveConfiguration.speakerMode != audiokit::kSpeakerModeProLogic)
        m_ActiveConfiguration.speakerMode = m_DriverSpeakerMode;

    if (system.setSpeakerMode(m_ActiveConfiguration.speakerMode) != audiokit::kOk)
    {
        WarningString("FMOD could not set speaker mode to the one specified in the project settings. Falling back to "
                      "stereo.");
        if (!CheckFMODResult(system.setSpeakerMode(audiokit::kSpeakerModeStereo),
                             "FMOD failed to set speaker mode ... "))
            return false;
    }

    unsigned bufferLength = 0;
    int bufferCount = 0;
    if (!CheckFMODResult(system.getDSPBufferSize(&bufferLength, &bufferCount),
                         "FMOD failed to get number of DSP buffers"))
        return false;
    // Remembered on the first setup only, because later the kit may report a length set here. If
    // the kit starts at 1024, the setting goes to 256 and then back to 0, a fresh query could give
    // 256, while this value still gives 1024.
    if (m_DefaultDSPBufferLength == 0)
        m_DefaultDSPBufferLength = int32_t(bufferLength);
    const unsigned wantedLength = m_DSPBufferSize != 0 ? unsigned(m_DSPBufferSize) : unsigned(m_DefaultDSPBufferLength);
    if (!CheckFMODResult(system.setDSPBufferSize(wantedLength, bufferCount), "FMOD failed to set DSP Buffer size ... "))
        return false;

    int currentRate = 0;
    audiokit::SoundFormat format = audiokit::kFormatNone;
    int resampler = 0;
    if (!CheckFMODResult(system.getSoftwareFormat(&currentRate, &format, nullptr, nullptr, &resampler, nullptr),
                         "FMOD failed to get driver capabilities ... "))
        return false;
    const int wantedRate = m_SampleRate != 0 ? m_SampleRate : currentRate;
    // A rate refused as an invalid parameter is tried once more with the kit's current rate. Other
    // errors are not retried and fail the setup below.
    int formatResult = system.setSoftwareFormat(wantedRate, format, 0, 8, resampler);
    if (formatResult == audiokit::kErrInvalidParam)
        formatResult = system.setSoftwareFormat(currentRate, format, 0, 8, resampler);
    if (!CheckFMODResult(formatResult, "FMOD failed to get driver capabilities ... "))
        return false;

    // This is the number of voices really mixed; the virtual count goes to init as the number of
    // channels that can play at once. With the defaults, 512 sounds may be playing while at most
    // 32 are mixed.
    if (!CheckFMODResult(system.setSoftwareChannels(m_RealVoiceCount),
                         "FMOD failed to set software channel count ... "))
        return false;

    AudioPlatformData platform = {1, 0, 1};
    if (const PlayerSettings* settings = GetPlayerSettingsPtr())
    {
        // Recording takes precedence for the category, while mixing depends on the mute setting
        // alone: with both set the block holds category 4 and mixWithOthers 0.
        platform.sessionCategory = settings->prepareIOSForRecording ? 4 : (settings->muteOtherAudioSources ? 2 : 1);
        platform.mixWithOthers = settings->muteOtherAudioSources ? 0 : 1;
    }
    // The device may refuse to open even though every setting was accepted. Init is then repeated
    // on the silent output with the same settings, and only a second failure ends the setup.
    if (system.init(m_VirtualVoiceCount, 0, &platform) != audiokit::kOk)
    {
        ErrorString("FMOD failed to initialize the output device, attempting to initialize the null output.");
        AUDIOKIT_REPORT(kAudioManagerSourcePath, system.setOutput(audiokit::kOutputNoSound));
        if (!CheckFMODResult(system.init(m_VirtualVoiceCount, 0, &platform), "FMOD failed to initialize ... "))
            return false;
    }
    return true;
}

void AudioManager::CreateMasterDSP()
{
    audiokit::DSPDescription description = {};
    // The description starts zeroed and the copy stops one byte short of the array, so the name is
    // terminated whatever its length.
    std::strncpy(description.name, "MasterDSP", sizeof(description.name) - 1);
    description.read = &MasterDSPRead;
    AUDIOKIT_REPORT(kAudioManagerSourcePath, m_FMODSystem->createDSP(&description, &m_MasterDSP));
    if (m_MasterDSP != nullptr)
        AUDIOKIT_REPORT(kAudioManagerSourcePath, m_ChannelGroup_FMODMaster->addDSP(m_MasterDSP, NULL));
}

// Builds two branches under the master group: "FX_IgnoreVol" holding "FX_UseVol", and
// "NoFX_IgnoreVol" holding "NoFX_UseVol". Because of the nesting, a filter on "FX_IgnoreVol" also
// processes sounds in "FX_UseVol", while the "NoFX" branch bypasses it. The chain stops at the
// first failure, so no group is attached before all four have been made.
bool AudioManager::CreateChannelGroups()
{
    const char* kMessage = "FMOD failed to setup channel groups ... ";
    audiokit::System& system = *m_FMODSystem;
    return CheckFMODResult(system.createChannelGroup("FX_IgnoreVol", &m_ChannelGroup_FX_IgnoreVolume), kMessage) &&
           CheckFMODResult(system.createChannelGroup("FX_UseVol", &m_ChannelGroup_FX_UseVolume), kMessage) &&
           CheckFMODResult(system.createChannelGroup("NoFX_IgnoreVol", &m_ChannelGroup_NoFX_IgnoreVolume), kMessage) &&
           CheckFMODResult(system.createChannelGroup("NoFX_UseVol", &m_ChannelGroup_NoFX_UseVolume), kMessage) &&
           CheckFMODResult(m_ChannelGroup_FMODMaster->addGroup(m_ChannelGroup_FX_IgnoreVolume), kMessage) &&
           CheckFMODResult(m_ChannelGroup_FX_IgnoreVolume->addGroup(m_ChannelGroup_FX_UseVolume), kMessage) &&
           CheckFMODResult(m_ChannelGroup_FMODMaster->addGroup(m_ChannelGroup_NoFX_IgnoreVolume), kMessage) &&
           CheckFMODResult(m_ChannelGroup_NoFX_IgnoreVolume->addGroup(m_ChannelGroup_NoFX_UseVolume), kMessage);
}

// Reverb units the kit hangs on the output are moved below the master unit, so that they are mixed,
// paused and clocked with everything else.
void AudioManager::RouteReverbIntoMasterGroup()
{
    AUDIOKIT_REPORT(kAudioManagerSourcePath, m_FMODSystem->update());
    audiokit::DSP* dspMaster = nullptr;
    if (AUDIOKIT_REPORT(kAudioManagerSourcePath, m_ChannelGroup_FMODMaster->getDSPHead(&dspMaster)) != audiokit::kOk)
        return;
    // The unit the master feeds is where the kit's reverb units hang, beside the master; its
    // inputs are the candidates to move.
    audiokit::DSP* dspMasterParent = nullptr;
    if (AUDIOKIT_REPORT(kAudioManagerSourcePath, dspMaster->getOutput(0, &dspMasterParent, NULL)) != audiokit::kOk)
        return;
    // The target lies two steps below the master unit, the first input of its first input, so
    // whatever is connected there passes through the master unit on its way out.
    audiokit::DSP* dspTarget = nullptr;
    if (AUDIOKIT_REPORT(kAudioManagerSourcePath, dspMaster->getInput(0, &dspTarget, NULL)) != audiokit::kOk ||
        AUDIOKIT_REPORT(kAudioManagerSourcePath, dspTarget->getInput(0, &dspTarget, NULL)) != audiokit::kOk)
        return;
    int numInputs = 0;
    if (AUDIOKIT_REPORT(kAudioManagerSourcePath, dspMasterParent->getNumInputs(&numInputs)) != audiokit::kOk)
        return;
    for (int n = 0; n < numInputs; ++n)
    {
        audiokit::DSP* dspToBeRerouted = nullptr;
        if (AUDIOKIT_REPORT(kAudioManagerSourcePath, dspMasterParent->getInput(n, &dspToBeRerouted, NULL)) !=
            audiokit::kOk)
            continue;
        char namebuf[32] = {};
        if (AUDIOKIT_REPORT(kAudioManagerSourcePath, dspToBeRerouted->getInfo(namebuf, NULL, NULL, NULL, NULL)) !=
                audiokit::kOk ||
            std::strcmp(namebuf, "SFX Reverb") != 0)
            continue;
        // Cuts the outputs only (inputs false, outputs true), so the reverb keeps the signals sent
        // to it. With the old output left connected, it would also reach the device around the
        // master unit.
        AUDIOKIT_REPORT(kAudioManagerSourcePath, dspToBeRerouted->disconnectAll(false, true));
        AUDIOKIT_REPORT(kAudioManagerSourcePath, dspTarget->addInput(dspToBeRerouted, NULL));
    }
}

void AudioManager::AwakeFromLoad(int32_t awakeMode)
{
    GlobalGameManager::AwakeFromLoad(awakeMode);
    if (m_DisableAudio)
        return;
    if (m_FMODSystem == nullptr)
    {
        InitFMOD();
        if (m_FMODSystem == nullptr)
            return;
    }
    // A reference, not a copy: it shows the values the last InitFMOD recorded. Effect
    // virtualization is left out of the comparison below because the sources can apply it
    // themselves, without the audible break of a kit restart.
    const AudioConfiguration& active = m_ActiveConfiguration;
    if (active.sampleRate == m_SampleRate && active.dspBufferSize == m_DSPBufferSize &&
        active.speakerMode == m_SpeakerMode && active.virtualVoiceCount == m_VirtualVoiceCount &&
        active.realVoiceCount == m_RealVoiceCount)
    {
        if (active.virtualizeEffects != m_VirtualizeEffects)
        {
            m_ActiveConfiguration.virtualizeEffects = m_VirtualizeEffects;
            m_ActiveSources.ForEach([](AudioSourceMember& source) { source.UpdateEffectsActive(true); });
        }
    }
    else
    {
        ResetSoundSystem();
        if (m_FMODSystem == nullptr)
            return;
    }
    // Needed on every path, since newly made channel groups do not carry the stored volume and the
    // load may have changed it.
    SetVolume(m_Volume);
    // The first argument is the kit's own doppler scale; 0 keeps the kit from shifting pitch
    // itself. The distance factor of 1 makes one scene unit one metre to the kit.
    AUDIOKIT_REPORT(kAudioManagerSourcePath, m_FMODSystem->set3DSettings(0.0f, 1.0f, m_RolloffScale));
}

// Restarts the kit on the same system object to apply settings that are only accepted before init.
// The change is announced last, after the components have been told to rebuild what they lost.
void AudioManager::ResetSoundSystem()
{
    if (m_FMODSystem == nullptr)
        return;
    CloseFMOD();
    InitFMOD();
    RebuildComponentsKitState();
    m_ConfigurationChangedPending = true;
    DeliverConfigurationChanged();
}

// What lived inside the kit is made again, clips first, so that sources find their sounds.
void AudioManager::RebuildComponentsKitState()
{
    m_LoadedClips.ForEach([](AudioClipMember& clip) { clip.ResetSoundSystem(); });
    m_LoadedSources.ForEach([](AudioSourceMember& source) { source.RebuildAfterReset(); });
    AudioCustomFilter::RestoreAllAfterReset();
    // Runs after InitFMOD has made the new "FX_IgnoreVol" group, because that is the group
    // listeners put their filter units into.
    m_Listeners.ForEach([](AudioListenerMember& listener) { listener.ApplyFilters(); });
    m_ReverbZones.ForEach([](AudioReverbZoneMember& zone) { zone.RefreshZone(); });
}

// Script filters save their bypass before anything releases their units; filters on no source or
// listener release theirs too.
void AudioManager::ReleaseComponentsKitState()
{
    AudioCustomFilter::SaveAndReleaseAll();
    AudioFilter::ReleaseAllDSPs();
    m_LoadedSources.ForEach([](AudioSourceMember& source) { source.ReleaseAudioResources(); });
    // This goes through the loaded listeners, not just the enabled ones, because a disabled
    // listener's filters stay in the group and have to be let go too.
    m_LoadedListeners.ForEach([](AudioListenerMember& listener) { listener.Cleanup(); });
    m_ReverbZones.ForEach([](AudioReverbZoneMember& zone) { zone.ReleaseReverb(); });
    m_Mixers.ForEach([](AudioMixerMember& mixer) { mixer.ReleaseRuntime(); });
}

// Stops the kit but keeps the system object, so InitFMOD can start it again; whoever wants it gone
// releases it afterwards. Calling it without a system does nothing.
void AudioManager::CloseFMOD()
{
    if (m_FMODSystem == nullptr)
        return;
    ReleaseComponentsKitState();
    // The loop takes the addresses of the members so that it can null them. Each is nulled even
    // when its release reports an error, so no stale group is used after the restart.
    for (audiokit::ChannelGroup** group : {&m_ChannelGroup_FX_IgnoreVolume, &m_ChannelGroup_NoFX_IgnoreVolume,
                                           &m_ChannelGroup_FX_UseVolume, &m_ChannelGroup_NoFX_UseVolume})
    {
        if (*group != nullptr)
            AUDIOKIT_REPORT(kAudioManagerSourcePath, (*group)->release());
        *group = nullptr;
    }
    if (m_MasterDSP != nullptr)
        AUDIOKIT_REPORT(kAudioManagerSourcePath, m_MasterDSP->release());
    m_MasterDSP = nullptr;
    // The master group belongs to the kit, so the pointer is dropped without a release.
    m_ChannelGroup_FMODMaster = nullptr;
    // Clip sounds go only after ReleaseComponentsKitState has had the sources release what they
    // play, so no source still depends on a sound being freed.
    m_LoadedClips.ForEach([](AudioClipMember& clip) { clip.ReleaseSound(); });
    VantoDelete(m_SoundManager, kMemAudio);
    m_SoundManager = nullptr;
    AUDIOKIT_REPORT(kAudioManagerSourcePath, m_FMODSystem->close());
}

// Final shutdown, as opposed to the restartable CloseFMOD. The lists are emptied without calling
// the components, and the kit's objects are handed to work that may run later.
void AudioManager::CleanupBeforeDestroy()
{
    for (auto* list : {&m_ActiveSources, &m_ScheduledSources, &m_LoadedSources})
        list->Clear();
    m_Listeners.Clear();
    m_LoadedListeners.Clear();
    m_Mixers.Clear();
    m_LoadedClips.Clear();
    m_ReverbZones.Clear();
    if (m_FMODSystem != nullptr)
    {
        // Under the registry's lock the kit's shutdown waits until the lock is released; it holds
        // the kit's objects, not the manager, and the script buffers a filter call may still use.
        audiokit::ChannelGroup* groups[] = {m_ChannelGroup_FX_IgnoreVolume, m_ChannelGroup_NoFX_IgnoreVolume,
                                            m_ChannelGroup_FX_UseVolume, m_ChannelGroup_NoFX_UseVolume};
        // The pointers are captured by value because the members are nulled right below, possibly
        // before this work runs. It must not touch the manager, which may be destroyed by then.
        DeferAudioKitWork(
            [system = m_FMODSystem, groups = std::to_array(groups), master = m_MasterDSP, sounds = m_SoundManager,
             scriptBuffers = m_ScriptBuffers]()
            {
                AudioCustomFilter::SaveAndReleaseAll();
                AudioFilter::ReleaseAllDSPs();
                for (audiokit::ChannelGroup* group : groups)
                {
                    if (group != nullptr)
                        AUDIOKIT_REPORT(kAudioManagerSourcePath, group->release());
                }
                if (master != nullptr)
                    AUDIOKIT_REPORT(kAudioManagerSourcePath, master->release());
                VantoDelete(sounds, kMemAudio);
                AUDIOKIT_REPORT(kAudioManagerSourcePath, system->close());
                AUDIOKIT_REPORT(kAudioManagerSourcePath, system->release());
                // Deleted last: until the system is closed and released, a script filter's
                // callback may still be using these buffers.
                VantoDelete(scriptBuffers, kMemAudio);
            });
        m_ChannelGroup_FX_IgnoreVolume = m_ChannelGroup_NoFX_IgnoreVolume = nullptr;
        m_ChannelGroup_FX_UseVolume = m_ChannelGroup_NoFX_UseVolume = nullptr;
        m_ChannelGroup_FMODMaster = nullptr;
        m_MasterDSP = nullptr;
        m_SoundManager = nullptr;
        m_FMODSystem = nullptr;
    }
    else
    {
        // With no kit there is no mixing to wait for, so the buffers can be deleted at once.
        VantoDelete(m_ScriptBuffers, kMemAudio);
        m_ScriptBuffers = nullptr;
    }
    GlobalGameManager::CleanupBeforeDestroy();
}

// The names and their order are the stored format, including the names with spaces; changing one
// stops existing data from loading into its field. The Align calls restore alignment after the
// string and after the two bools, whose sizes would otherwise shift what follows.
template <class TransferFunction> void AudioManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_RolloffScale, "Rolloff Scale");
    transfer.Transfer(m_DopplerFactor, "Doppler Factor");
    transfer.Transfer(m_SpeakerMode, "Default Speaker Mode");
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
    transfer.Transfer(m_VirtualVoiceCount, "m_VirtualVoiceCount");
    transfer.Transfer(m_RealVoiceCount, "m_RealVoiceCount");
    transfer.TransferString(m_SpatializerPlugin, "m_SpatializerPlugin");
    transfer.Align();
    transfer.Transfer(m_DisableAudio, "m_DisableAudio");
    transfer.Transfer(m_VirtualizeEffects, "m_VirtualizeEffects");
    transfer.Align();
}

VANTO_IMPLEMENT_TRANSFERS(AudioManager);

VANTO_REGISTER_CLASS(AudioManager, AudioManager);

// Gives null while no audio manager is set in the manager table, so code that can run that early
// should use this form and test the result.
AudioManager* GetAudioManagerPtr()
{
    return static_cast<AudioManager*>(GetManagerByIndex(ManagerContext::kAudioManager));
}

// For callers that know the manager exists: the pointer is dereferenced without a test.
AudioManager& GetAudioManager()
{
    return *GetAudioManagerPtr();
}

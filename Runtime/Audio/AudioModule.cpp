#include "Runtime/Audio/AudioModule.h"

#include <cstring>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Networking/WebRequest/WWWAudio.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Shims/AudioKit/ChannelGroup.h"
#include "Shims/AudioKit/DSP.h"

namespace
{
AudioModule* s_AudioModule = nullptr;

// Null while audio is disabled: then no call reaches the kit.
AudioManager* RunningAudioManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && !manager->IsAudioDisabled() ? manager : nullptr;
}

void AudioRegistered() {}

void AudioFixedUpdateHook()
{
    if (!IsWorldPlayingThisFrame())
        return;
    if (IAudio* audio = GetIAudio())
        audio->FixedUpdate();
}

void AudioUpdateHook()
{
    if (IAudio* audio = GetIAudio())
        audio->Update();
}

// The media players keep no audio of their own in this engine; the hook keeps its place in the frame
// so that the late audio work runs only in frames the device draws.
void AudioLateMediaHook()
{
    if (!IsRenderingEnabled() || !IsGfxDeviceCreated() || !GetGfxDevice().IsInsideFrame())
        return;
}

const StaticModuleRegistrar s_AudioModuleRegistrar(&AudioModule::RegisterModuleCallbacks, 0);

AudioDeviceGUID DeviceFromBytes(const uint8_t* bytes)
{
    AudioDeviceGUID device;
    if (bytes != nullptr)
        std::memcpy(device.bytes, bytes, sizeof(device.bytes));
    return device;
}
} // namespace

void AudioModule::SetListenerPause(bool paused)
{
    if (AudioManager* manager = RunningAudioManager())
        manager->SetListenerPause(paused);
}

void AudioModule::SetPause(bool paused)
{
    if (AudioManager* manager = RunningAudioManager())
        manager->SetApplicationPause(paused);
}

// Quitting silences everything at once: the master group stops mixing.
void AudioModule::Quit()
{
    if (AudioManager* manager = RunningAudioManager())
    {
        if (audiokit::ChannelGroup* master = manager->GetChannelGroup_FMODMaster())
            master->setPaused(true);
    }
}

void AudioModule::FixedUpdate()
{
    if (AudioManager* manager = RunningAudioManager())
        manager->FixedUpdate();
}

void AudioModule::Update()
{
    AudioManager* manager = RunningAudioManager();
    if (manager == nullptr)
        return;
    manager->Update();
    if (SoundManager* sounds = manager->GetSoundManager())
        sounds->Update();
}

AudioCustomFilter* AudioModule::CreateAudioCustomFilter(NovaBehaviour* behaviour)
{
    return VANTO_NEW(AudioCustomFilter, kMemAudio)(behaviour);
}

void AudioModule::DestroyAudioCustomFilter(AudioCustomFilter* filter)
{
    if (filter != nullptr)
        VantoDelete(filter, kMemAudio);
}

// The engine's opaque unit is the kit's.
AudioDSP* AudioModule::GetOrCreateFilterDSP(AudioCustomFilter* filter)
{
    return reinterpret_cast<AudioDSP*>(filter->GetOrCreateDSP());
}

AudioDSP* AudioModule::GetFilterDSP(AudioCustomFilter* filter)
{
    return reinterpret_cast<AudioDSP*>(filter->GetDSP());
}

int32_t AudioModule::SetDSPBypass(AudioDSP* dsp, bool bypass)
{
    return reinterpret_cast<audiokit::DSP*>(dsp)->setBypass(bypass);
}

void AudioModule::AwakeAudioManager(int32_t awakeMode)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AwakeFromLoad(awakeMode);
}

bool AudioModule::SetOutputDevice(const uint8_t* deviceGUID)
{
    AudioManager* manager = RunningAudioManager();
    if (manager == nullptr)
        return false;
    const AudioDeviceGUID device = DeviceFromBytes(deviceGUID);
    return manager->SetOutputDevice(&device);
}

void AudioModule::SetRequestedDeviceGUID(const uint8_t* deviceGUID)
{
    if (AudioManager* manager = RunningAudioManager())
    {
        const AudioDeviceGUID device = DeviceFromBytes(deviceGUID);
        manager->SetRequestedDeviceGUID(&device);
    }
}

int AudioModule::GetNumOutputDevices()
{
    AudioManager* manager = RunningAudioManager();
    return manager != nullptr ? manager->GetNumOutputDevices() : 0;
}

bool AudioModule::IsAudioDisabled()
{
    return RunningAudioManager() == nullptr;
}

Object* AudioModule::CreateAudioClipFromWWW(IWWWStream* stream, const char* url, bool streamed, bool compressed,
                                            int32_t audioType)
{
    auto* clip = static_cast<AudioClip*>(Object::AssignNewInstanceID(VANTO_NEW(AudioClip, kMemAudio)(kMemAudio)));
    clip->Reset();
    if (clip->InitDownloadStream(stream, url, streamed, compressed, audioType))
        return clip;
    // The clip does not own the stream until it accepted it.
    VantoDelete(stream, kMemAudio);
    DestroyAndFreeObject(clip);
    return nullptr;
}

bool AudioModule::IsFormatSupported(const char* url)
{
    return IsAudioFormatSupported(url);
}

void AudioModule::RegisterModuleCallbacks()
{
    GlobalCallbackRegistry& callbacks = GetGlobalCallbacks();
    callbacks.registered.Register(&AudioRegistered);
    callbacks.initialized.Register(&AudioModule::Initialize);
    callbacks.cleanup.Register(&AudioModule::Cleanup);
}

void AudioModule::Initialize()
{
    if (s_AudioModule != nullptr)
        return;
    s_AudioModule = VANTO_NEW(AudioModule, kMemAudio)();
    SetIAudio(s_AudioModule);
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    slots.frame[kAudioFixedUpdate] = &AudioFixedUpdateHook;
    slots.frame[kAudioUpdate] = &AudioUpdateHook;
    slots.frame[kAudioBeforeRender] = &AudioLateMediaHook;
}

void AudioModule::Cleanup()
{
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    slots.frame[kAudioFixedUpdate] = nullptr;
    slots.frame[kAudioUpdate] = nullptr;
    slots.frame[kAudioBeforeRender] = nullptr;
    if (GetIAudio() == s_AudioModule)
        SetIAudio(nullptr);
    VantoDelete(s_AudioModule, kMemAudio);
    s_AudioModule = nullptr;
}

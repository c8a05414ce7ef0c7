// The audio manager's per-frame and event-driven work: the frame update, scheduled starts, the two
// pause sources with the DSP time that stands still under them, output devices and the
// configuration-changed notification.
#include <atomic>
#include <cstring>

#include "Runtime/Animation/Kinetra/ModuleScriptingClasses.h"
#include "Runtime/Audio/AudioKitDeferral.h"
#include "Runtime/Audio/AudioKitReport.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundChannel.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/PlayerPause.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Time/TimeManager.h"
#include "Shims/AudioKit/System.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// Shared by the whole program through the getter below and invoked from
// DeliverConfigurationChanged, before scripts are told.
CallbackArray<> s_ConfigurationChangedCallbacks;

// Nothing until the engine assembly is loaded.
void InvokeScriptAudioConfigurationChanged(bool deviceWasChanged)
{
    // The runtime is checked first, so the engine image is looked up only once scripting has been
    // initialised.
    if (!scriptrt::IsInitialized() || GetEngineScriptingImage() == nullptr)
        return;
    const AudioScriptingClasses* audio = GetAudioScriptingClasses();
    if (audio == nullptr || audio->audioSettingsInvokeOnAudioConfigurationChanged.IsNull())
        return;
    ScriptingInvocation invocation(audio->audioSettingsInvokeOnAudioConfigurationChanged);
    invocation.arguments.AddBoolean(deviceWasChanged);
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
}

AudioDeviceGUID GUIDFromKit(const audiokit::Guid& guid)
{
    AudioDeviceGUID device;
    // The copy below takes as many bytes as the device holds, so a kit identifier of another size
    // has to stop the build.
    static_assert(sizeof(device.bytes) == sizeof(guid));
    std::memcpy(device.bytes, &guid, sizeof(device.bytes));
    return device;
}

// Seconds as DSP clock ticks at the rate: a time too far to count is the last tick, one that is not a
// number none, so that a script's infinite or undefined time cannot overflow the clock.
uint64_t DSPTicks(double seconds, double rate)
{
    const double ticks = seconds * rate;
    // Written as a negated comparison because NaN compares false with everything: NaN, zero and
    // negative times all give 0 ticks. 1.5 s at 48000 gives 72000.
    if (!(ticks > 0))
        return 0;
    // The literal is 2 to the power 64, the first double that no longer fits. Converting it or
    // anything larger to uint64_t would be undefined, so the limit is tested before the cast.
    return ticks >= 18446744073709551616.0 ? UINT64_MAX : uint64_t(ticks);
}

uint64_t SaturatingAdd(uint64_t a, uint64_t b)
{
    // Compares with the room left instead of adding first, since an unsigned sum would wrap to a
    // small value. With a five below the maximum and b = 10, the result is the maximum.
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// The identifier of driver `index`; false when the kit cannot say.
bool DriverGUID(audiokit::System& system, int index, AudioDeviceGUID& device)
{
    char name[64] = {};
    audiokit::Guid guid = {};
    // On failure the caller's device is left as it was; the name is fetched only because the call
    // takes a buffer for it.
    if (system.getDriverInfo(index, name, sizeof(name), &guid) != audiokit::kOk)
        return false;
    device = GUIDFromKit(guid);
    return true;
}
} // namespace

CallbackArray<>& GetAudioConfigurationChangedCallbacks()
{
    return s_ConfigurationChangedCallbacks;
}

bool AudioDeviceGUID::IsZero() const
{
    for (uint8_t byte : bytes)
    {
        if (byte != 0)
            return false;
    }
    return true;
}

bool AudioDeviceGUID::operator==(const AudioDeviceGUID& other) const
{
    return std::memcmp(bytes, other.bytes, sizeof(bytes)) == 0;
}

// Runs one frame in a fixed order: mixers, scheduled starts, listeners, sources, zones, then the
// kit's own update, and last a requested reset and the change notification. The deferred work
// comes before the check for a system, so it is run even while no kit is open.
void AudioManager::Update()
{
    // Kit work of objects a script filter destroyed inside a block.
    RunDeferredAudioKitWork();
    if (m_FMODSystem == nullptr)
        return;
    const TimeManager* time = GetTimeManagerPtr();
    // Without a time manager both steps are 0, so mixers are still updated but no time passes for
    // them.
    const float unscaled = time != nullptr ? float(time->GetUnscaledDeltaTime()) : 0.0f;
    const float scaled = time != nullptr ? time->GetDeltaTime() : 0.0f;
    m_Mixers.ForEach([&](AudioMixerMember& mixer)
                     { mixer.UpdateMixer(mixer.GetUpdateMode() != 0 ? unscaled : scaled); });
    // Comes before the source updates, so a source that becomes active here is updated in the same
    // frame.
    ProcessScheduledSources();
    // Listeners go before sources, because sources measure against the position and velocity
    // stored by the listener's last update.
    m_Listeners.ForEach([](AudioListenerMember& listener) { listener.UpdateListener(); });
    m_ActiveSources.ForEach([](AudioSourceMember& source) { source.UpdateSource(); });
    m_ReverbZones.ForEach([](AudioReverbZoneMember& zone) { zone.UpdateZone(); });

    // The fields are plain integers that other threads read, hence the atomic stores; relaxed
    // order is enough as each value stands alone. A failed rate query keeps the previous rate. The
    // state word becomes 1 while running and 3 while the player is paused.
    AudioHostState& host = GetAudioHostState();
    int sampleRate = 0;
    if (m_FMODSystem->getSoftwareFormat(&sampleRate, nullptr, nullptr, nullptr, nullptr, nullptr) == audiokit::kOk)
        std::atomic_ref<int32_t>(host.sampleRate).store(sampleRate, std::memory_order_relaxed);
    // Native effects read both on the mixer's thread.
    std::atomic_ref<uint32_t>(host.stateWord)
        .store(1u | (GetPlayerPause() != kPlayerRunning ? 2u : 0u), std::memory_order_relaxed);

    AUDIOKIT_REPORT(kAudioManagerSourcePath, m_FMODSystem->update());
    // SystemCallback only raises this flag; the restart waits until update() has returned, so the
    // kit is not closed inside its own callback. Clearing the flag first lets a request made
    // during the reset survive to the next frame.
    if (m_ResetRequested)
    {
        m_ResetRequested = false;
        ResetSoundSystem();
    }
    DeliverConfigurationChanged();
}

void AudioManager::RerouteMixerSources(const AudioMixerMember& mixer)
{
    // Each source decides for itself whether its output belongs to the mixer. Sources not in the
    // active list are not asked.
    m_ActiveSources.ForEach([&](AudioSourceMember& source) { source.RerouteIfOutputOf(mixer); });
}

void AudioManager::UnloadDependentMixers(const AudioMixerMember& mixer)
{
    m_Mixers.ForEach(
        [&](AudioMixerMember& dependent)
        {
            if (dependent.GetOutputMixer() == &mixer)
                dependent.Unload();
        });
}

// The physics-step counterpart of Update. It keeps the listener-before-source order but leaves
// mixers, scheduled starts and the kit's update to the frame.
void AudioManager::FixedUpdate()
{
    if (m_FMODSystem == nullptr)
        return;
    m_Listeners.ForEach([](AudioListenerMember& listener) { listener.FixedUpdateListener(); });
    m_ActiveSources.ForEach([](AudioSourceMember& source) { source.FixedUpdateSource(); });
}

void AudioManager::ProcessScheduledSources()
{
    // Read once before the loop, so sources scheduled with the same delay get the same start tick.
    const uint64_t clock = GetDSPClock();
    m_ScheduledSources.ForEach(
        [&](AudioSourceMember& source)
        {
            const double value = source.m_ScheduledValue;
            if (value != 0)
            {
                const double rate = double(GetAudioHostState().sampleRate);
                // An absolute time is on the GetDSPTime scale, which leaves out paused ticks, so
                // they are added back to reach the kit's clock: 10 s at 48000 with 24000 paused
                // ticks starts at 504000. A delay counts from the current clock: -0.5 at clock
                // 96000 starts at 120000. NaN takes the delay branch with 0 ticks and starts now.
                const uint64_t start = value > 0 ? SaturatingAdd(DSPTicks(value, rate), m_PausedDSPTicks)
                                                 : SaturatingAdd(clock, DSPTicks(-value, rate));
                // The kit takes the 64-bit tick as two 32-bit halves, high half first. Without a
                // channel the delay is skipped, but the source is still marked and activated.
                if (SoundChannelInstance* channel = source.GetScheduledChannel())
                    channel->setDelay(audiokit::kDelayTypeDSPClockStart, unsigned(start >> 32), unsigned(start));
                source.SetHasScheduledStart();
            }
            // The source joins the active list before leaving the scheduled one. Its channels are
            // updated after the delay is set, and the pause state comes last so that a start
            // during a pause is held.
            m_ActiveSources.PushBack(source.m_ActiveNode);
            source.m_ScheduledNode.Unlink();
            source.UpdateChannels();
            source.ApplyPauseState();
        });
    m_ScheduledSources.Clear();
}

void AudioManager::SetListenerPause(bool paused)
{
    if (m_ListenerPause == paused)
        return;
    // Stored before ApplyPauseState, which works out the combined pause from both flags.
    m_ListenerPause = paused;
    ApplyPauseState();
}

void AudioManager::SetApplicationPause(bool paused)
{
    if (m_ApplicationPause == paused)
        return;
    m_ApplicationPause = paused;
    ApplyPauseState();
}

bool AudioManager::IsPausedFor(bool ignoreListenerPause) const
{
    // Ignoring the listener pause does not exempt a source from the application pause.
    return m_ApplicationPause || (m_ListenerPause && !ignoreListenerPause);
}

// Measures the time during which at least one pause holds, not each pause separately. If the
// listener pauses at tick 1000, the application at 2000, the listener resumes at 3000 and the
// application at 5000, then 4000 ticks are added once, at the end.
void AudioManager::ApplyPauseState()
{
    if (m_FMODSystem == nullptr)
        return;
    const uint64_t clock = GetDSPClock();
    const bool paused = m_ListenerPause || m_ApplicationPause;
    if (paused && !m_PauseClockRecorded)
    {
        m_PauseStartClock = clock;
        m_PauseClockRecorded = true;
    }
    else if (!paused && m_PauseClockRecorded)
    {
        m_PausedDSPTicks += clock - m_PauseStartClock;
        m_PauseStartClock = 0;
        m_PauseClockRecorded = false;
    }
    // Sources are told even when the combined state stays the same, because one that ignores the
    // listener pause reacts to only one of the two flags.
    m_ActiveSources.ForEach([](AudioSourceMember& source) { source.ApplyPauseState(); });
}

uint64_t AudioManager::GetDSPClock() const
{
    if (m_FMODSystem == nullptr)
        return 0;
    unsigned hi = 0, lo = 0;
    AUDIOKIT_REPORT(kAudioManagerSourcePath, m_FMODSystem->getDSPClock(&hi, &lo));
    // The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined. hi
    // = 1 and lo = 5 give 4294967301.
    return uint64_t(hi) << 32 | lo;
}

double AudioManager::GetDSPTime() const
{
    // A rate of 0 means none has been published yet; returning 0 then also avoids the division by
    // zero.
    const int rate = GetAudioHostState().sampleRate;
    if (m_FMODSystem == nullptr || rate == 0)
        return 0;
    // During a pause the clock is read as of its start, so the time stands still. Resuming adds
    // the same span to the paused ticks, so it goes on without a jump: (144000 - 48000) / 48000 is
    // 2 s before and just after.
    const uint64_t clock = m_PauseClockRecorded ? m_PauseStartClock : GetDSPClock();
    return double(clock - m_PausedDSPTicks) / double(rate);
}

int AudioManager::GetNumOutputDevices() const
{
    if (m_FMODSystem == nullptr)
        return 0;
    int numDrivers = 0;
    AUDIOKIT_REPORT(kAudioManagerSourcePath, m_FMODSystem->getNumDrivers(&numDrivers));
    return numDrivers;
}

void AudioManager::SetRequestedDeviceGUID(const AudioDeviceGUID* device)
{
    // Only records the choice, with null stored as the all-zero identifier; the output is not
    // switched here.
    m_RequestedDevice = device != nullptr ? *device : AudioDeviceGUID();
}

bool AudioManager::SetOutputDevice(const AudioDeviceGUID* device)
{
    if (m_DisableAudio || m_FMODSystem == nullptr)
        return false;
    audiokit::System& system = *m_FMODSystem;
    // The default is taken to be driver 0. This path marks no configuration change, so a caller
    // that needs the notification has to mark it, as SystemCallback does.
    if (device == nullptr || device->IsZero())
    {
        m_CurrentDevice = AudioDeviceGUID();
        return system.setDriver(0) == audiokit::kOk;
    }
    int count = 0, current = 0;
    if (system.getNumDrivers(&count) != audiokit::kOk || system.getDriver(&current) != audiokit::kOk)
        return false;
    AudioDeviceGUID currentGUID;
    // When the wanted device is already playing, nothing is switched and no notification is
    // raised.
    if (DriverGUID(system, current, currentGUID) && currentGUID == *device)
        return true;
    // The device is looked up by identifier on every call, since a driver index is only a position
    // in the current list. Drivers whose identifier cannot be read are passed over.
    for (int index = 0; index < count; ++index)
    {
        AudioDeviceGUID candidate;
        if (!DriverGUID(system, index, candidate) || !(candidate == *device))
            continue;
        const int result = system.setDriver(index);
        if (result == audiokit::kOk)
        {
            // Only marks the change; the callbacks run later, from DeliverConfigurationChanged.
            m_ConfigurationChangedPending = true;
            m_DeviceWasChanged = true;
            m_CurrentDevice = *device;
            return true;
        }
        // The device was found but would not open, so the previous driver is selected again and
        // the search ends. After other errors the loop goes on with the remaining drivers.
        if (result == audiokit::kErrOutputInit)
        {
            AUDIOKIT_REPORT(kAudioManagerSourcePath, system.setDriver(current));
            return false;
        }
    }
    return false;
}

audiokit::Result AudioManager::SystemCallback(audiokit::System* system, int type, void*, void* data2)
{
    if (type == 7)
        return data2 != nullptr ? audiokit::kErrInvalidParam : audiokit::kOk;
    if (type != audiokit::kSystemCallbackDeviceListChanged)
        return audiokit::kOk;
    int numDrivers = 0;
    AudioManager* manager = GetAudioManagerPtr();
    // With no driver left there is nothing to switch to, and the chosen device is kept for the
    // next change of the list.
    if (system->getNumDrivers(&numDrivers) != audiokit::kOk || numDrivers == 0 || manager == nullptr)
        return audiokit::kOk;
    // A copy, because SetOutputDevice assigns m_CurrentDevice while it works with the identifier
    // passed in.
    const AudioDeviceGUID device = manager->m_CurrentDevice;
    if (manager->SetOutputDevice(&device))
    {
        // Marked here as well, because SetOutputDevice can succeed without marking: for the
        // default device and for one already in use.
        manager->m_ConfigurationChangedPending = true;
        manager->m_DeviceWasChanged = true;
        return audiokit::kOk;
    }
    WarningString(Format("Default audio device was changed, but the audio system failed to initialize it (%s). "
                         "Attempting to reset sound system.",
                         audiokit::ErrorString(audiokit::kErrOutputInit))
                      .c_str());
    manager->m_ResetRequested = true;
    return audiokit::kOk;
}

void AudioManager::DeliverConfigurationChanged()
{
    if (!m_ConfigurationChangedPending)
        return;
    // Both flags are taken and cleared before anyone is called, so a change made by a callback
    // raises a new notification instead of being wiped out afterwards.
    const bool deviceWasChanged = m_DeviceWasChanged;
    m_ConfigurationChangedPending = false;
    m_DeviceWasChanged = false;
    // Counts nested deliveries: the outermost sees 0 and one nested inside it sees 1, and both
    // run. A third level sees 2 and only logs the error, which ends the recursion.
    const int previousDepth = m_ConfigurationCallbackDepth++;
    if (previousDepth < 2)
    {
        s_ConfigurationChangedCallbacks.Invoke();
        InvokeScriptAudioConfigurationChanged(deviceWasChanged);
    }
    else
        ErrorString("It appears that OnAudioConfigurationChanged is being called recursively and therefore the calls "
                    "have been aborted after two recursions. Use the deviceWasChanged argument to only call "
                    "AudioSettings.SetConfiguration in response to device changes.");
    --m_ConfigurationCallbackDepth;
}

void AudioManager::AddActiveSource(AudioSourceMember& source)
{
    m_ActiveSources.PushBack(source.m_ActiveNode);
}

void AudioManager::RemoveSource(AudioSourceMember& source)
{
    // A source may be waiting in the scheduled list or playing in the active one, so both links
    // are dropped. Its entry in the loaded list stays.
    source.m_ActiveNode.Unlink();
    source.m_ScheduledNode.Unlink();
}

void AudioManager::AddScheduledSource(AudioSourceMember& source, double value)
{
    // The value stays on the source until ProcessScheduledSources reads it, so scheduling again
    // before then replaces the earlier start.
    source.m_ScheduledValue = value;
    m_ScheduledSources.PushBack(source.m_ScheduledNode);
}

void AudioManager::RemoveScheduledSource(AudioSourceMember& source)
{
    source.m_ScheduledNode.Unlink();
}

int32_t AudioManager::GetAutomaticUpdateMode(const GameObject* gameObject)
{
    // The walk begins at the object's own transform and climbs to the root, so a rigid body at any
    // level above counts. A null object, or one without a transform, skips the loop and gets the
    // per-frame mode.
    for (const Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
         transform != nullptr; transform = transform->GetParent())
    {
        const GameObject* owner = transform->GetGameObjectPtr();
        if (owner != nullptr && owner->QueryComponentByType(&TypeOf::Rigidbody) != nullptr)
            return 1;
    }
    return 2;
}

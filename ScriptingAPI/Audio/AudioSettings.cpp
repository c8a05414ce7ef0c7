/*
 * Reads the audio clock from an engine native and passes configuration changes on to script
 * handlers. The handlers sit in one static delegate field, which InvokeOnAudioConfigurationChanged
 * reads at each notification.
 */
#include "ScriptingAPI/Audio/AudioSettings.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<double()> s_AudioSettingsGetDspTime("VantoEngine.AudioSettings::get_dspTime()");
} // namespace

AudioSettings::AudioConfigurationChangedHandler* AudioSettings::OnAudioConfigurationChanged = nullptr;

double AudioSettings::get_dspTime()
{
    return s_AudioSettingsGetDspTime();
}

void AudioSettings::InvokeOnAudioConfigurationChanged(bool deviceWasChanged)
{
    // One read into a local, so the null test and the call use the same delegate; with no handler
    // nothing happens.
    if (AudioConfigurationChangedHandler* handler = OnAudioConfigurationChanged; handler != nullptr)
        scriptrt::DelegateCall(handler, deviceWasChanged);
}

using AudioConfigurationChangedHandler = AudioSettings::AudioConfigurationChangedHandler;

SCRIPTRT_CLASS(AudioConfigurationChangedHandler, "VantoEngine.dll", "", "AudioConfigurationChangedHandler",
               scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<void(bool)>::Add(c);
}

SCRIPTRT_CLASS(AudioSettings, "VantoEngine.dll", "VantoEngine", "AudioSettings", scriptrt::ManagedObject)
{
    using Self = AudioSettings;
    c.Sealed();
    c.Nested(AudioConfigurationChangedHandler::StaticClass());
    // Registered by address, so the runtime and the C++ code share the same storage.
    c.AddStaticField("OnAudioConfigurationChanged", &Self::OnAudioConfigurationChanged);
    c.AddMethod<&Self::get_dspTime>("get_dspTime");
    c.AddMethod<&Self::InvokeOnAudioConfigurationChanged>("InvokeOnAudioConfigurationChanged");
}
} // namespace VantoEngine

#pragma once

// VantoEngine.AudioSettings: the audio clock, and the event that tells scripts the audio output
// configuration changed. The engine calls InvokeOnAudioConfigurationChanged by name on the main thread;
// it allows two nested notifications (a handler that changes the configuration again) and logs its own
// recursion error instead of a third.

#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
class AudioSettings final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AudioSettings)
public:
    // AudioSettings.AudioConfigurationChangedHandler(bool deviceWasChanged).
    class AudioConfigurationChangedHandler final : public scriptrt::Delegate
    {
        SCRIPTRT_MANAGED_CLASS(AudioConfigurationChangedHandler)
    };

    static double get_dspTime();
    // Invokes the handler chain, in the order of combination, when there is one.
    static void InvokeOnAudioConfigurationChanged(bool deviceWasChanged);

    static AudioConfigurationChangedHandler* OnAudioConfigurationChanged; // main thread only
};
} // namespace VantoEngine

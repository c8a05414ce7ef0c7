/*
 * Forwards the cutoff setter to an engine native, which is looked up by its signature string on
 * first use, and describes the class and that setter to the script runtime.
 */
#include "ScriptingAPI/Audio/AudioLowPassFilter.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void(AudioLowPassFilter*, float)>
    s_AudioLowPassFilterSetCutoffFrequency("VantoEngine.AudioLowPassFilter::set_cutoffFrequency(System.Single)");
} // namespace

void AudioLowPassFilter::set_cutoffFrequency(float value)
{
    s_AudioLowPassFilterSetCutoffFrequency(this, value);
}

SCRIPTRT_CLASS(AudioLowPassFilter, "VantoEngine.dll", "VantoEngine", "AudioLowPassFilter", Behaviour)
{
    c.Sealed();
    c.AddMethod<&AudioLowPassFilter::set_cutoffFrequency>("set_cutoffFrequency");
}
} // namespace VantoEngine

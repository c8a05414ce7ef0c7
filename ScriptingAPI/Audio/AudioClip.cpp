/*
 * Forwards the clip's queries and its unload request to engine natives, and carries the engine's
 * sample requests the other way, into script delegates. The natives are bound by the name strings
 * at the top; the callbacks are reached through the two Invoke entries, which the class
 * registration exposes by name. The rest describes the clip, its two delegate types and the audio
 * enums to the script runtime.
 */
#include "ScriptingAPI/Audio/AudioClip.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
// Each binding pairs a native's full name with its C++ signature, the clip being the explicit
// first argument. The text is matched at run time, so the compiler cannot catch a misspelt name or
// a signature that differs from the native's.
const Binding::InternalCall<float(AudioClip*)> s_AudioClipGetLength("VantoEngine.AudioClip::get_length()");
const Binding::InternalCall<int32_t(AudioClip*)> s_AudioClipGetSamples("VantoEngine.AudioClip::get_samples()");
const Binding::InternalCall<int32_t(AudioClip*)> s_AudioClipGetFrequency("VantoEngine.AudioClip::get_frequency()");
const Binding::InternalCall<AudioClipLoadType(AudioClip*)>
    s_AudioClipGetLoadType("VantoEngine.AudioClip::get_loadType()");
const Binding::InternalCall<bool(AudioClip*)> s_AudioClipUnloadAudioData("VantoEngine.AudioClip::UnloadAudioData()");
const Binding::InternalCall<bool(AudioClip*)>
    s_AudioClipGetPreloadAudioData("VantoEngine.AudioClip::get_preloadAudioData()");
} // namespace

float AudioClip::get_length()
{
    return s_AudioClipGetLength(this);
}

int32_t AudioClip::get_samples()
{
    return s_AudioClipGetSamples(this);
}

int32_t AudioClip::get_frequency()
{
    return s_AudioClipGetFrequency(this);
}

AudioClipLoadType AudioClip::get_loadType()
{
    return s_AudioClipGetLoadType(this);
}

// The result is the native's own answer, passed on unchanged.
bool AudioClip::UnloadAudioData()
{
    return s_AudioClipUnloadAudioData(this);
}

bool AudioClip::get_preloadAudioData()
{
    return s_AudioClipGetPreloadAudioData(this);
}

void AudioClip::InvokePCMReaderCallback_Internal(scriptrt::TypedArray<float>* data)
{
    // The field is copied once and the copy is both tested and called. Reading it twice would let
    // another thread clear it between the test and the call.
    if (PCMReaderCallback* callback = m_PCMReaderCallback; callback != nullptr)
        scriptrt::DelegateCall(callback, data);
}

void AudioClip::InvokePCMSetPositionCallback_Internal(int32_t position)
{
    // Same single read as in the reader entry; without a callback the position is dropped.
    if (PCMSetPositionCallback* callback = m_PCMSetPositionCallback; callback != nullptr)
        scriptrt::DelegateCall(callback, position);
}

using PCMReaderCallback = AudioClip::PCMReaderCallback;
using PCMSetPositionCallback = AudioClip::PCMSetPositionCallback;

// The namespace is empty because this is a nested type, attached to AudioClip by c.Nested below.
SCRIPTRT_CLASS(PCMReaderCallback, "VantoEngine.dll", "", "PCMReaderCallback", scriptrt::Delegate)
{
    c.Sealed();
    // The signature must agree with what InvokePCMReaderCallback_Internal passes to DelegateCall:
    // one float array and no result.
    scriptrt::DelegateSignature<void(scriptrt::TypedArray<float>*)>::Add(c);
}

SCRIPTRT_CLASS(PCMSetPositionCallback, "VantoEngine.dll", "", "PCMSetPositionCallback", scriptrt::Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<void(int32_t)>::Add(c);
}

SCRIPTRT_CLASS(AudioClip, "VantoEngine.dll", "VantoEngine", "AudioClip", Object)
{
    using Self = AudioClip;
    c.Sealed();
    c.Nested(PCMReaderCallback::StaticClass());
    c.Nested(PCMSetPositionCallback::StaticClass());
    // Private to scripts, though public in C++, where callers set the delegates directly.
    c.AddField("m_PCMReaderCallback", &Self::m_PCMReaderCallback, scriptrt::kFieldPrivate);
    c.AddField("m_PCMSetPositionCallback", &Self::m_PCMSetPositionCallback, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_length>("get_length");
    c.AddMethod<&Self::get_samples>("get_samples");
    c.AddMethod<&Self::get_frequency>("get_frequency");
    c.AddMethod<&Self::get_loadType>("get_loadType");
    c.AddMethod<&Self::UnloadAudioData>("UnloadAudioData");
    c.AddMethod<&Self::get_preloadAudioData>("get_preloadAudioData");
    c.AddMethod<&Self::InvokePCMReaderCallback_Internal>("InvokePCMReaderCallback_Internal");
    c.AddMethod<&Self::InvokePCMSetPositionCallback_Internal>("InvokePCMSetPositionCallback_Internal");
}

} // namespace VantoEngine

// No named values are registered; the enum travels as its integer.
SCRIPTRT_ENUM(VantoEngine::AudioClipLoadType, AudioClipLoadType, "VantoEngine.dll", "VantoEngine", "AudioClipLoadType")
{
}
SCRIPTRT_ENUM(VantoEngine::AudioType, AudioType, "VantoEngine.dll", "VantoEngine", "AudioType") {}

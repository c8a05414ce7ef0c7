/*
 * Keeps two garbage-collected float arrays alive through GC handles and lends one out when the
 * requested length matches, otherwise handing back a fresh copy. Initialize sizes them from the
 * audio system and Replace swaps them in; while nothing is held, Get allocates on each call. The
 * accessors take no lock themselves.
 */
#include "Runtime/Audio/AudioScriptBuffers.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Shims/AudioKit/System.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

AudioScriptBuffers::AudioScriptBuffers()
{
    Initialize();
}

AudioScriptBuffers::~AudioScriptBuffers()
{
    ScriptingGCHandleFree(m_Samples.handle);
    ScriptingGCHandleFree(m_Filter.handle);
}

void AudioScriptBuffers::Replace(HeldArray& held, int32_t count)
{
    ScriptingGCHandleFree(held.handle);
    held.array = CreateScriptingArray(scriptrt::ClassFor<float>(), sizeof(float), size_t(count));
    held.handle = ScriptingGCHandleNew(held.array);
    // A failed allocation records 0, so the count matches what is really held.
    held.count = held.array != nullptr ? count : 0;
}

void AudioScriptBuffers::Initialize()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled() || !scriptrt::IsInitialized())
        return;
    // The filter lock comes first and the sample lock second; code that needs both must keep this
    // order or the two can deadlock.
    m_FilterLock.Lock();
    m_SampleLock.Lock();
    unsigned bufferLength = 0;
    int outputChannels = 0, maxInputChannels = 0;
    if (audiokit::System* system = manager->GetFMODSystem())
    {
        int bufferCount = 0;
        (void)system->getDSPBufferSize(&bufferLength, &bufferCount);
        (void)system->getSoftwareFormat(nullptr, nullptr, &outputChannels, &maxInputChannels, nullptr, nullptr);
    }
    Replace(m_Samples, kSampleArrayLength);
    // With a 1024-sample buffer, 2 outputs and 6 inputs this is 1024 * 6 = 6144 floats; without a
    // system it is 0.
    Replace(m_Filter, int32_t(bufferLength) * std::max(outputChannels, maxInputChannels));
    m_SampleLock.Unlock();
    m_FilterLock.Unlock();
}

ScriptingArray* AudioScriptBuffers::Get(const HeldArray& held, size_t length)
{
    if (held.array != nullptr && length == size_t(held.count))
        return held.array;
    ScriptingArray* array = CreateScriptingArray(scriptrt::ClassFor<float>(), sizeof(float), length);
    if (array != nullptr && held.array != nullptr)
        std::memcpy(GetScriptingArrayStart<float>(array), GetScriptingArrayStart<float>(held.array),
                    std::min(length, size_t(held.count)) * sizeof(float));
    return array;
}

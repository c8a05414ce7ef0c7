#include "Runtime/Audio/AudioCustomFilter.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Audio/AudioKitReport.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioScriptBuffers.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/ThreadId.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingThreads.h"
#include "Shims/AudioKit/DSP.h"
#include "Shims/AudioKit/System.h"

namespace
{
// Every script filter alive, for the kit's restart (main thread only).
dynamic_array<AudioCustomFilter*>& LiveCustomFilters()
{
    static dynamic_array<AudioCustomFilter*> filters(kMemAudio);
    return filters;
}

// The filter whose script this thread is running: a script may destroy its own behaviour, and with
// it the filter, inside the call.
thread_local AudioCustomFilter* t_FilterInScript = nullptr;

AudioManager* CustomFilterAudioManager()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && !manager->IsAudioDisabled() ? manager : nullptr;
}

// Holds a thread the engine did not start attached to the runtime for one callback.
class MixerThreadAttachment
{
public:
    explicit MixerThreadAttachment(scriptrt::Domain* domain)
    {
        if (CurrentThread::IsMainThread())
            m_State = kNotNeeded;
        else
            m_State = AttachCurrentThreadToScripting(domain) != nullptr ? kAttached : kRefused;
    }
    ~MixerThreadAttachment()
    {
        if (m_State == kAttached)
            DetachCurrentThreadFromScripting();
    }
    MixerThreadAttachment(const MixerThreadAttachment&) = delete;
    MixerThreadAttachment& operator=(const MixerThreadAttachment&) = delete;
    bool CanCallScripts() const { return m_State != kRefused; }

private:
    enum
    {
        kNotNeeded,
        kAttached,
        kRefused,
    } m_State;
};
} // namespace

AudioCustomFilter::AudioCustomFilter(NovaBehaviour* behaviour) : m_Behaviour(behaviour)
{
    LiveCustomFilters().push_back(this);
    Init();
}

AudioCustomFilter::~AudioCustomFilter()
{
    if (t_FilterInScript == this)
        t_FilterInScript = nullptr;
    Cleanup();
    dynamic_array<AudioCustomFilter*>& filters = LiveCustomFilters();
    if (AudioCustomFilter** entry = std::find(filters.begin(), filters.end(), this); entry != filters.end())
        filters.erase(entry);
}

void AudioCustomFilter::Init()
{
    AudioManager* manager = CustomFilterAudioManager();
    if (manager == nullptr)
        return;
    if (m_DSP == nullptr)
    {
        audiokit::System* system = manager->GetFMODSystem();
        if (system == nullptr)
            return;
        // The mixer's callbacks find the buffers made; they never make them.
        manager->GetScriptBuffers();
        audiokit::DSPDescription dspdesc = {};
        dspdesc.read = &AudioCustomFilter::ReadCallback;
        dspdesc.userData = this;
        if (AUDIOKIT_REPORT(kAudioCustomFilterSourcePath, system->createDSP(&dspdesc, &m_DSP)) != audiokit::kOk)
        {
            m_DSP = nullptr;
            return;
        }
        m_DSP->setBypass(true);
    }
    m_ScriptingDomain = ScriptingDomainGet();
}

audiokit::DSP* AudioCustomFilter::GetOrCreateDSP()
{
    if (m_DSP == nullptr)
        Init();
    return m_DSP;
}

void AudioCustomFilter::Cleanup()
{
    if (m_DSP == nullptr)
        return;
    if (m_PlayingSource != nullptr)
        m_PlayingSource->Stop(true);
    AUDIOKIT_REPORT(kAudioCustomFilterSourcePath, m_DSP->release());
    m_DSP = nullptr;
    m_PlayingSource = nullptr;
}

void AudioCustomFilter::SaveBypassState()
{
    if (m_DSP != nullptr)
        AUDIOKIT_REPORT(kAudioCustomFilterSourcePath, m_DSP->getBypass(&m_SavedBypassState));
}

void AudioCustomFilter::RestoreAfterReset()
{
    audiokit::DSP* dsp = GetOrCreateDSP();
    if (dsp == nullptr)
        return;
    AudioCustomFilter* customFilter = nullptr;
    if (AUDIOKIT_REPORT(kAudioCustomFilterSourcePath, dsp->getUserData(reinterpret_cast<void**>(&customFilter))) ==
            audiokit::kOk &&
        customFilter != nullptr)
        AUDIOKIT_REPORT(kAudioCustomFilterSourcePath, dsp->setBypass(customFilter->m_SavedBypassState));
    else
        AUDIOKIT_REPORT(kAudioCustomFilterSourcePath, dsp->setBypass(!m_Behaviour->GetEnabled()));
}

void AudioCustomFilter::SaveAndReleaseAll()
{
    for (AudioCustomFilter* filter : LiveCustomFilters())
    {
        filter->SaveBypassState();
        filter->Cleanup();
    }
}

void AudioCustomFilter::RestoreAllAfterReset()
{
    for (AudioCustomFilter* filter : LiveCustomFilters())
        filter->RestoreAfterReset();
}

// On the mixer's thread. The block is length x inChannels interleaved floats; a script that throws or a
// behaviour without a managed object leave the output unwritten. A disabled behaviour's unit is bypassed
// (switched under the kit's lock, which this call runs under), so its enabled flag, written by the main
// thread without a lock, is not read here. A script that
// destroyed its behaviour took the filter with it: nothing of the filter is touched after the call
// (the kit keeps the released unit until the block ends).
audiokit::Result AudioCustomFilter::ReadCallback(audiokit::DSPState* state, float* in, float* out, unsigned length,
                                                 int inChannels, int)
{
    AudioCustomFilter* filter = nullptr;
    static_cast<audiokit::DSP*>(state->instance)->getUserData(reinterpret_cast<void**>(&filter));
    AudioManager* manager = GetAudioManagerPtr();
    if (filter == nullptr || manager == nullptr)
        return audiokit::kOk;
    filter->m_InScriptCallback = 1;
    {
        MixerThreadAttachment attachment(filter->m_ScriptingDomain);
        AudioScriptBuffers& buffers = manager->GetScriptBuffers();
        buffers.GetFilterLock().Lock();
        const size_t count = size_t(length) * size_t(std::max(inChannels, 0));
        ScriptingObject* instance = filter->m_Behaviour->GetInstance();
        const ScriptingMethod method = filter->m_Behaviour->GetAudioFilterReadMethod();
        if (attachment.CanCallScripts() && instance != nullptr && !method.IsNull())
        {
            ScriptingArray* array = buffers.GetFilterArray(count);
            float* data = GetScriptingArrayStart<float>(array);
            std::memcpy(data, in, count * sizeof(float));
            ScriptingInvocation invocation = ScriptingInvocation::ScriptingInvocationWithTarget(instance, method);
            invocation.instanceID = filter->m_Behaviour->GetInstanceID();
            invocation.arguments.AddArray(array);
            invocation.arguments.AddInt(inChannels);
            ScriptingObject* exception = nullptr;
            t_FilterInScript = filter;
            invocation.Invoke(&exception);
            if (t_FilterInScript == nullptr)
                filter = nullptr;
            t_FilterInScript = nullptr;
            if (exception == nullptr)
                std::memcpy(out, data, count * sizeof(float));
        }
        buffers.GetFilterLock().Unlock();
    }
    if (filter != nullptr)
        filter->m_InScriptCallback = 0;
    return audiokit::kOk;
}

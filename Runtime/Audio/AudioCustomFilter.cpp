#include "Runtime/Audio/AudioCustomFilter.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "Runtime/Audio/AudioKitDeferral.h"
#include "Runtime/Audio/AudioKitReport.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioScriptBuffers.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/ThreadId.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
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

// Before a destruction takes the registry's lock: a script filter of the object (a behaviour, or one of
// a game object's) stops being reached and its calls on other threads end here, since such a call may
// itself take that lock. Under the lock the filter then finds no call in flight.
void LetFilterCallsEndBeforeDestruction(Object& object)
{
    if (auto* behaviour = dynamic_cast<NovaBehaviour*>(&object))
    {
        if (AudioCustomFilter* filter = behaviour->GetAudioCustomFilter())
            filter->LetCallsEnd();
    }
    else if (auto* gameObject = dynamic_cast<GameObject*>(&object))
    {
        for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
            LetFilterCallsEndBeforeDestruction(gameObject->GetComponentAtIndex(i));
    }
}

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

// Counts the threads inside the unit's read callback; the count is raised before the filter is read,
// so a filter that goes sees every call that may still use it.
struct AudioCustomFilter::UnitGate
{
    explicit UnitGate(AudioCustomFilter* owner) : filter(owner) {}
    std::atomic<AudioCustomFilter*> filter;
    std::atomic<int32_t> calls{0};
};

AudioCustomFilter* AudioCustomFilter::OfUnit(audiokit::DSP* dsp)
{
    UnitGate* gate = nullptr;
    if (dsp == nullptr || dsp->getUserData(reinterpret_cast<void**>(&gate)) != audiokit::kOk || gate == nullptr)
        return nullptr;
    return gate->filter.load();
}

AudioCustomFilter::AudioCustomFilter(NovaBehaviour* behaviour) : m_Behaviour(behaviour)
{
    LiveCustomFilters().push_back(this);
    Init();
}

AudioCustomFilter::~AudioCustomFilter()
{
    HandOverUnit();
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
        SetObjectDestructionStartingHook(&LetFilterCallsEndBeforeDestruction);
        m_Gate = VANTO_NEW(UnitGate, kMemAudio)(this);
        dspdesc.userData = m_Gate;
        if (AUDIOKIT_REPORT(kAudioCustomFilterSourcePath, system->createDSP(&dspdesc, &m_DSP)) != audiokit::kOk)
        {
            m_DSP = nullptr;
            VantoDelete(m_Gate, kMemAudio);
            m_Gate = nullptr;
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
    // A script deactivating its own game object releases the unit inside the unit's call, which still
    // ends on the gate.
    m_Gate->filter.store(nullptr);
    DeferAudioKitWork([gate = m_Gate]() { VantoDelete(gate, kMemAudio); });
    m_Gate = nullptr;
    m_PlayingSource = nullptr;
}

void AudioCustomFilter::LetCallsEnd()
{
    if (m_Gate == nullptr || t_FilterInScript == this)
        return;
    m_Gate->filter.store(nullptr);
    while (m_Gate->calls.load() != 0)
        std::this_thread::yield();
}

// The filter goes (its behaviour is destroyed, mostly under the object registry's lock): the mixer
// stops reaching it at once, and the source playing the unit stops and the unit is released as kit
// work outside that lock. A call of the unit on another thread is waited for; one of this thread is
// the script destroying its own behaviour, which touches nothing of the filter after the call.
void AudioCustomFilter::HandOverUnit()
{
    const bool inOwnCall = t_FilterInScript == this;
    if (inOwnCall)
        t_FilterInScript = nullptr;
    if (m_DSP == nullptr)
        return;
    m_Gate->filter.store(nullptr);
    if (!inOwnCall)
    {
        while (m_Gate->calls.load() != 0)
            std::this_thread::yield();
    }
    const int32_t sourceID = m_PlayingSource != nullptr ? m_PlayingSource->GetInstanceID() : 0;
    DeferAudioKitWork(
        [dsp = m_DSP, gate = m_Gate, sourceID]()
        {
            if (AudioSource* source = dynamic_cast<AudioSource*>(FindObjectInRegistry(sourceID)))
                source->Stop(true);
            AUDIOKIT_REPORT(kAudioCustomFilterSourcePath, dsp->release());
            VantoDelete(gate, kMemAudio);
        });
    m_DSP = nullptr;
    m_Gate = nullptr;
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
    if (AudioCustomFilter* customFilter = OfUnit(dsp))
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
    UnitGate* gate = nullptr;
    static_cast<audiokit::DSP*>(state->instance)->getUserData(reinterpret_cast<void**>(&gate));
    if (gate == nullptr)
        return audiokit::kOk;
    gate->calls.fetch_add(1);
    const struct CallEnd
    {
        UnitGate& gate;
        ~CallEnd() { gate.calls.fetch_sub(1); }
    } callEnd{*gate};
    AudioCustomFilter* filter = gate->filter.load();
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
            {
                const ScriptFilterCallScope scope;
                invocation.Invoke(&exception);
            }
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

#include "Runtime/Audio/AudioFilter.h"

#include <utility>

#include "Runtime/Audio/AudioKitDeferral.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Shims/AudioKit/DSP.h"
#include "Shims/AudioKit/System.h"

namespace
{
// The manager's kit system, or null while audio is disabled or not running.
audiokit::System* AudioFilterSystem()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager != nullptr && !manager->IsAudioDisabled() ? manager->GetFMODSystem() : nullptr;
}

bool AudioFilterAudioDisabled()
{
    const AudioManager* manager = GetAudioManagerPtr();
    return manager == nullptr || manager->IsAudioDisabled();
}
} // namespace

AudioFilter::AudioFilter(MemLabelIdentifier label, int32_t dspType) : Behaviour(label), m_DSPType(dspType) {}

// Filters are made on loading threads too, so no list of them is kept: the registry has every one that
// can hold a unit (a filter a loading thread made gets its unit only once registered and awake).
void AudioFilter::ReleaseAllDSPs()
{
    dynamic_array<Object*> filters(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeOf::AudioFilter, filters, false);
    for (Object* filter : filters)
        static_cast<AudioFilter*>(filter)->ReleaseDSP();
}

const TypeRecord* AudioFilter::GetType() const
{
    return &TypeOf::AudioFilter;
}

// Results of the unit calls are not reported: a filter without a unit behaves as with audio disabled.
void AudioFilter::CreateDSP()
{
    if (AudioFilterAudioDisabled() || m_DSP != nullptr || m_DSPType == kNoUnit)
        return;
    audiokit::System* system = AudioFilterSystem();
    if (system == nullptr || system->createDSPByType(audiokit::DSPType(m_DSPType), &m_DSP) != audiokit::kOk)
    {
        m_DSP = nullptr;
        return;
    }
    m_DSP->setBypass(!GetEnabled());
}

audiokit::DSP* AudioFilter::GetOrCreateDSP()
{
    if (m_DSP == nullptr)
        CreateDSP();
    return m_DSP;
}

void AudioFilter::ReleaseDSP()
{
    if (m_DSP != nullptr)
        m_DSP->release();
    m_DSP = nullptr;
}

void AudioFilter::AddToManager()
{
    if (AudioFilterAudioDisabled())
        return;
    if (m_DSP == nullptr)
        CreateDSP();
    UpdateParameters();
    if (m_DSP != nullptr)
        m_DSP->setBypass(false);
}

void AudioFilter::RemoveFromManager()
{
    // The unit stays in its owner's chain with its parameters; it only stops processing.
    if (m_DSP != nullptr)
        m_DSP->setBypass(true);
}

// Under the object registry's lock the unit's release waits until the lock is released (the unit
// carries nothing of the filter).
void AudioFilter::CleanupBeforeDestroy()
{
    if (m_DSP != nullptr)
        DeferAudioKitWork([dsp = std::exchange(m_DSP, nullptr)]() { dsp->release(); });
    Behaviour::CleanupBeforeDestroy();
}

void AudioFilter::AwakeFromLoad(int32_t awakeMode)
{
    Behaviour::AwakeFromLoad(awakeMode);
    UpdateParameters();
}

void AudioFilter::SendParameter(int index, float value) const
{
    if (m_DSP != nullptr)
        m_DSP->setParameter(index, value);
}

template <class TransferFunction> void AudioFilter::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(AudioFilter);

VANTO_REGISTER_ABSTRACT_CLASS(AudioFilter, AudioFilter);

#include "Runtime/Audio/AudioFilter.h"

#include <algorithm>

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

// Every filter alive (main thread only).
dynamic_array<AudioFilter*>& LiveAudioFilters()
{
    static dynamic_array<AudioFilter*> filters(kMemAudio);
    return filters;
}

bool AudioFilterAudioDisabled()
{
    const AudioManager* manager = GetAudioManagerPtr();
    return manager == nullptr || manager->IsAudioDisabled();
}
} // namespace

AudioFilter::AudioFilter(MemLabelIdentifier label, int32_t dspType) : Behaviour(label), m_DSPType(dspType)
{
    LiveAudioFilters().push_back(this);
}

AudioFilter::~AudioFilter()
{
    dynamic_array<AudioFilter*>& filters = LiveAudioFilters();
    if (AudioFilter** entry = std::find(filters.begin(), filters.end(), this); entry != filters.end())
        filters.erase(entry);
}

void AudioFilter::ReleaseAllDSPs()
{
    for (AudioFilter* filter : LiveAudioFilters())
        filter->ReleaseDSP();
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

void AudioFilter::CleanupBeforeDestroy()
{
    ReleaseDSP();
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

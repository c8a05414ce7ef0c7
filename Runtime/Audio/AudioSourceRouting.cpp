// The source's two channel groups, its filter chain and where they mix into.
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioKitReport.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/FilterUnits.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Shims/AudioKit/ChannelGroup.h"
#include "Shims/AudioKit/DSP.h"
#include "Shims/AudioKit/System.h"

// A source with an output group mixes into that group of its mixer (the mixer's mute group while the
// group is muted); without one, or when the group's mixer has no run time, into one of the manager's
// four groups.
audiokit::ChannelGroup* AudioSource::GetOutputTarget() const
{
    // With no manager there is no target, and ApplyOutputRouting then leaves both groups under
    // whatever parent they have.
    const AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return nullptr;
    // Each nested test falls through on null, so a group without a mixer, or a mixer that returns
    // no channel group for the ID, ends at the manager's groups below instead of yielding null.
    if (const AudioMixerGroup* group = m_OutputGroup)
        if (AudioMixer* mixer = group->GetAudioMixer())
            if (audiokit::ChannelGroup* target = mixer->GetGroupChannelGroup(group->GetGroupID()))
                return target;
    if (m_BypassListenerEffects)
        return m_IgnoreListenerVolume ? manager->GetChannelGroup_NoFX_IgnoreVolume()
                                      : manager->GetChannelGroup_NoFX_UseVolume();
    return m_IgnoreListenerVolume ? manager->GetChannelGroup_FX_IgnoreVolume()
                                  : manager->GetChannelGroup_FX_UseVolume();
}

// Creates whichever of the two groups is missing, then routes them and updates the channels.
// Groups that exist are kept, so repeated calls, such as those from SetSpatialize, do not build a
// second pair.
void AudioSource::SetupGroups()
{
    AudioManager* manager = GetAudioManagerPtr();
    audiokit::System* system = manager != nullptr ? manager->GetFMODSystem() : nullptr;
    if (system == nullptr)
        return;
    // A failed creation resets the pointer to null. ApplyOutputRouting relies on that to skip a
    // half-built pair, and the next SetupGroups tries again.
    if (m_DryGroup == nullptr &&
        AUDIOKIT_REPORT(kAudioSourceSourcePath, system->createChannelGroup("ASrcDryGroup", &m_DryGroup)) !=
            audiokit::kOk)
        m_DryGroup = nullptr;
    if (m_WetGroup == nullptr &&
        AUDIOKIT_REPORT(kAudioSourceSourcePath, system->createChannelGroup("ASrcWetGroup", &m_WetGroup)) !=
            audiokit::kOk)
        m_WetGroup = nullptr;
    // No spatializer plug-in can be registered here: a named one is never found.
    if (m_Spatialize && manager->HasSpatializerPlugin())
        WarningStringObject("Audio source failed to initialize audio spatializer. An audio spatializer is specified "
                            "in the audio project settings, but the associated plugin was not found or initialized "
                            "properly. Please make sure that the selected spatializer is compatible with the target.",
                            GetInstanceID());
    ApplyOutputRouting();
    UpdateChannels();
}

// Places the wet group under the target, and the dry group under the wet group or, with effects
// bypassed, directly under the target. It may be called after any change of flag or mixer: a group
// whose parent is already right is not added again.
void AudioSource::ApplyOutputRouting()
{
    if (m_DryGroup == nullptr || m_WetGroup == nullptr)
        return;
    audiokit::ChannelGroup* target = GetOutputTarget();
    if (target == nullptr)
        return;
    audiokit::ChannelGroup* parentGroup = nullptr;
    // The filters sit on the wet group, so hanging the dry group on the target takes the sound
    // past them without taking the chain apart.
    audiokit::ChannelGroup* newParentGroup = m_BypassEffects ? target : m_WetGroup;
    AUDIOKIT_REPORT(kAudioSourceSourcePath, m_DryGroup->getParentGroup(&parentGroup));
    if (parentGroup != newParentGroup)
        AUDIOKIT_REPORT(kAudioSourceSourcePath, newParentGroup->addGroup(m_DryGroup));
    // Cleared again so that a failed query reads as having no parent, and leads to addGroup,
    // instead of comparing against the dry group's parent.
    parentGroup = nullptr;
    newParentGroup = target;
    AUDIOKIT_REPORT(kAudioSourceSourcePath, m_WetGroup->getParentGroup(&parentGroup));
    if (parentGroup != newParentGroup)
        AUDIOKIT_REPORT(kAudioSourceSourcePath, newParentGroup->addGroup(m_WetGroup));
    ApplyFilterChain();
    UpdateEffectsActive(false);
}

// Mixers are compared by address, so a source whose group belongs to another mixer, or that has no
// group, keeps its routing.
void AudioSource::RerouteIfOutputOf(const AudioMixerMember& mixer)
{
    const AudioMixerGroup* group = m_OutputGroup;
    if (group != nullptr && group->GetAudioMixer() == &mixer)
        ApplyOutputRouting();
}

// Appends the filter units in component order. With create false, FilterUnitOf is asked only for
// units that exist already. The result tells whether the array holds anything afterwards, so
// callers pass an empty one.
bool AudioSource::CollectFilterDSPs(dynamic_array<audiokit::DSP*>& units, bool create) const
{
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return false;
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
        if (audiokit::DSP* dsp = FilterUnitOf(gameObject->GetComponentAtIndex(i), create))
            units.push_back(dsp);
    return !units.empty();
}

// addDSP puts each unit at the head of the chain, so every later filter runs after the earlier ones.
void AudioSource::ApplyFilterChain()
{
    if (m_WetGroup == nullptr)
        return;
    dynamic_array<audiokit::DSP*> units(kMemTempAlloc);
    CollectFilterDSPs(units, true);
    for (audiokit::DSP* dsp : units)
    {
        // The unit the source is playing stays where it is; moving it to the wet group would take
        // it out of its present place.
        if (dsp == m_PlayingDSP)
            continue;
        // Detaching first lets a unit from an earlier pass be moved instead of added twice.
        // Filters A and B, in component order, end with B at the head, and the sound passes A and
        // then B.
        AUDIOKIT_REPORT(kAudioSourceSourcePath, dsp->remove());
        AUDIOKIT_REPORT(kAudioSourceSourcePath, m_WetGroup->addDSP(dsp, 0));
    }
}

void AudioSource::RemoveFilterDSPs()
{
    dynamic_array<audiokit::DSP*> units(kMemTempAlloc);
    CollectFilterDSPs(units, false);
    for (audiokit::DSP* dsp : units)
        AUDIOKIT_REPORT(kAudioSourceSourcePath, dsp->remove());
}

void AudioSource::SetSpatialize(bool spatialize)
{
    // Compared before the member is overwritten. Turning the flag on refreshes the cones even when
    // it was on already, while turning it off does so only on a real change.
    const bool changed = spatialize != m_Spatialize;
    m_Spatialize = spatialize;
    // Without a spatializer unit, turning it on asks for one.
    if (spatialize)
        SetupGroups();
    if (changed || spatialize)
        RefreshConeOrientation();
}

void AudioSource::SetBypassEffects(bool bypass)
{
    m_BypassEffects = bypass;
    ApplyOutputRouting();
}

void AudioSource::SetBypassListenerEffects(bool bypass)
{
    // Stored first, because GetOutputTarget reads the flag to choose between the FX and NoFX
    // groups.
    m_BypassListenerEffects = bypass;
    ApplyOutputRouting();
}

// Reads each channel's cone orientation and writes the same vector back. The vector starts at
// zero, so after a failed read zero is what gets written.
void AudioSource::RefreshConeOrientation()
{
    ForEachChannel(
        [](SoundChannelInstance& channel, bool)
        {
            audiokit::Vector vec = {};
            AUDIOKIT_REPORT(kAudioSourceSourcePath, channel.get3DConeOrientation(&vec));
            AUDIOKIT_REPORT(kAudioSourceSourcePath, channel.set3DConeOrientation(&vec));
        });
}

// One real channel is enough to make the result false, and the channels after it are no longer
// asked.
bool AudioSource::IsVirtual()
{
    bool isVirtual = true;
    ForEachChannel([&](SoundChannelInstance& channel, bool) { isVirtual = isVirtual && channel.isVirtual(); });
    return isVirtual;
}

// Script filters are the behaviours' own to switch.
void AudioSource::UpdateEffectsActive(bool force)
{
    const AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr)
        return;
    // When effects are virtualised, the filters follow whether a channel is real. Otherwise the
    // flags are written only when forced, with active left true, so that bypassing alone can
    // switch the filters off.
    bool active = true;
    if (manager->GetVirtualizeEffects())
        active = !IsVirtual();
    else if (!force)
        return;
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
        if (auto* filter = dynamic_cast<AudioFilter*>(&gameObject->GetComponentAtIndex(i)))
            if (audiokit::DSP* dsp = filter->GetOrCreateDSP())
                AUDIOKIT_REPORT(kAudioSourceSourcePath, dsp->setActive(active && !m_BypassEffects));
}

void AudioSource::ReleaseAudioResources()
{
    // Channels stop before the groups they play through are released, and the filter units go
    // before the wet group that carries them.
    Stop(true);
    if (const GameObject* gameObject = GetGameObjectPtr())
        ReleaseFilterUnits(*gameObject);
    if (m_DryGroup != nullptr)
        AUDIOKIT_REPORT(kAudioSourceSourcePath, m_DryGroup->release());
    if (m_WetGroup != nullptr)
        AUDIOKIT_REPORT(kAudioSourceSourcePath, m_WetGroup->release());
    // Null pointers make the routing methods return early and let SetupGroups create new groups
    // when the source is used again.
    m_DryGroup = nullptr;
    m_WetGroup = nullptr;
}

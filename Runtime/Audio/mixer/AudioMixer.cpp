/*
 * Implements the stored mixer objects (groups, snapshots and the mixer) and ties a mixer's two
 * forms of data together. Transfer fills a constant, and the first call that needs sound builds a
 * runtime state from it through EnsureRuntime. Parameter changes, snapshot transitions, routing
 * and the per-frame Update then act on that state. The state depends on its constant, so it has to
 * be destroyed first. Mixers can feed groups of other mixers, so routing or waking one may also
 * build the runtimes of those it plays into.
 */
#include "Runtime/Audio/mixer/AudioMixer.h"

#include <cstring>
#include <utility>

#include "Runtime/Audio/AudioKitDeferral.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Strings/UUID.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"

namespace
{
namespace Runtime = mixer::AudioMixerRuntime;

// Counts a missing manager or missing kit system as disabled too. Once this gives false, callers
// may dereference GetAudioManager().GetFMODSystem() without checking again.
bool IsAudioDisabled()
{
    const AudioManager* manager = GetAudioManagerPtr();
    return manager == nullptr || manager->IsAudioDisabled() || manager->GetFMODSystem() == nullptr;
}

void FreshGUID(mixer::MixerGUID& guid)
{
    uint8_t bytes[kUUIDByteCount];
    CreateUUID(bytes);
    // Copies as many bytes as the GUID's words hold, so kUUIDByteCount must not be smaller than
    // that.
    std::memcpy(guid.data, bytes, sizeof(guid.data));
}

const char* const kNotInitialized = "Mixer is not initialized";
} // namespace

const TypeRecord* AudioMixerGroup::GetType() const
{
    return &TypeOf::AudioMixerGroup;
}

void AudioMixerGroup::AwakeFromLoad(int32_t awakeMode)
{
    NamedObject::AwakeFromLoad(awakeMode);
    // Objects made by instantiation or from code get an ID of their own, since a copy would
    // otherwise share its source's. A group that was merely loaded keeps its stored ID, which
    // ConnectOutput uses to find it in the parent mixer's constant.
    if ((awakeMode & kInstantiateOrCreateFromCodeAwakeFromLoad) != 0)
        FreshGUID(m_GroupID);
}

AudioMixer* AudioMixerGroup::GetAudioMixer() const
{
    return m_AudioMixer;
}

// The order of these calls is the order of the fields in the binary stream, so moving one changes
// how stored data is read.
template <class TransferFunction> void AudioMixerGroup::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_AudioMixer, "m_AudioMixer");
    transfer.Transfer(m_GroupID, "m_GroupID");
    transfer.TransferSTLStyleArray(m_Children, "m_Children");
}

VANTO_IMPLEMENT_TRANSFERS(AudioMixerGroup);
VANTO_REGISTER_CLASS(AudioMixerGroup, AudioMixerGroup);

const TypeRecord* AudioMixerSnapshot::GetType() const
{
    return &TypeOf::AudioMixerSnapshot;
}

void AudioMixerSnapshot::AwakeFromLoad(int32_t awakeMode)
{
    NamedObject::AwakeFromLoad(awakeMode);
    // Same rule as for groups. The mixer code here finds snapshots by name, however, so a new ID
    // does not affect those lookups.
    if ((awakeMode & kInstantiateOrCreateFromCodeAwakeFromLoad) != 0)
        FreshGUID(m_SnapshotID);
}

AudioMixer* AudioMixerSnapshot::GetAudioMixer() const
{
    return m_AudioMixer;
}

template <class TransferFunction> void AudioMixerSnapshot::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_AudioMixer, "m_AudioMixer");
    transfer.Transfer(m_SnapshotID, "m_SnapshotID");
}

VANTO_IMPLEMENT_TRANSFERS(AudioMixerSnapshot);
VANTO_REGISTER_CLASS(AudioMixerSnapshot, AudioMixerSnapshot);

AudioMixer::AudioMixer(MemLabelIdentifier label) : NamedObject(label) {}

AudioMixer::~AudioMixer()
{
    // Harmless after CleanupBeforeDestroy has already unloaded: both pointers are null by then and
    // the second pass has no state or constant to free.
    Unload();
    m_MixerNode.Unlink();
}

const TypeRecord* AudioMixer::GetType() const
{
    return &TypeOf::AudioMixer;
}

void AudioMixer::AwakeFromLoad(int32_t awakeMode)
{
    NamedObject::AwakeFromLoad(awakeMode);
    // Awaking can happen more than once, so the node leaves its list before the manager adds the
    // mixer again.
    m_MixerNode.Unlink();
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AddMixer(*this);
}

void AudioMixer::CleanupBeforeDestroy()
{
    Unload();
    m_MixerNode.Unlink();
    NamedObject::CleanupBeforeDestroy();
}

void AudioMixer::CheckConsistency()
{
    NamedObject::CheckConsistency();
    // With no snapshots at all the start snapshot stays null, and GetSnapshotIndex turns that into
    // index 0.
    if (static_cast<AudioMixerSnapshot*>(m_StartSnapshot) == nullptr && !m_Snapshots.empty())
        m_StartSnapshot = m_Snapshots[0];
}

void AudioMixer::Reset()
{
    NamedObject::Reset();
    m_SuspendThreshold = -80.0f;
    m_EnableSuspend = true;
}

template <class TransferFunction> void AudioMixer::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_OutputGroup, "m_OutputGroup");
    transfer.Transfer(m_MasterGroup, "m_MasterGroup");
    transfer.TransferSTLStyleArray(m_Snapshots, "m_Snapshots");
    transfer.Transfer(m_StartSnapshot, "m_StartSnapshot");
    transfer.Transfer(m_SuspendThreshold, "m_SuspendThreshold");
    transfer.Transfer(m_EnableSuspend, "m_EnableSuspend");
    transfer.Align();
    transfer.Transfer(m_UpdateMode, "m_UpdateMode");
    transfer.Align();
    // Remapping references ends before the constant, so it neither creates one nor walks through
    // it.
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        return;
    else
    {
        // No editor here generates a constant: a mixer without one is written empty.
        if constexpr (std::is_same_v<TransferFunction, StreamWriter>)
            if (m_Constant == nullptr)
                ErrorString(
                    Format("Unable to generate valid runtime data for serialization of AudioMixer: %s.", GetName())
                        .c_str());
        // Reading needs an object to fill and writing needs one to write, so the error above does
        // not stop the transfer: an empty constant is created and written.
        if (m_Constant == nullptr)
            m_Constant = mixer::AudioMixerConstant::Create(m_Allocator);
        // The constant's nested data is allocated through the transfer's user data. It must be
        // this mixer's kind of allocator, because the constant is later freed with the same kind.
        // User data is an untyped pointer, hence the cast to the base class first, and the
        // previous value is put back for whatever is transferred next.
        void* const previous = transfer.GetUserData();
        transfer.SetUserData(static_cast<mixer::MixerAllocator*>(&m_Allocator));
        transfer.Transfer(*m_Constant, "m_MixerConstant");
        transfer.SetUserData(previous);
        transfer.Align();
    }
}

VANTO_IMPLEMENT_TRANSFERS(AudioMixer);
VANTO_REGISTER_CLASS(AudioMixer, AudioMixer);

AudioMixerGroup* AudioMixer::GetOutputGroup() const
{
    return m_OutputGroup;
}

// Null both when the mixer has no output group and when that group belongs to no mixer.
AudioMixerMember* AudioMixer::GetOutputMixer() const
{
    const AudioMixerGroup* group = GetOutputGroup();
    return group != nullptr ? group->GetAudioMixer() : nullptr;
}

// Builds the runtime on first use; later calls return early. False means audio is disabled, no
// constant has been transferred or the state could not be created. Nothing records a failure, so
// the next call tries again.
bool AudioMixer::EnsureRuntime()
{
    if (IsAudioDisabled())
        return false;
    if (m_Runtime != nullptr)
        return true;
    if (m_Constant == nullptr)
        return false;
    m_Runtime = Runtime::CreateState(*m_Constant, *GetAudioManager().GetFMODSystem(), m_Allocator,
                                     GetStartSnapshotIndex(), m_EnableSuspend);
    if (m_Runtime == nullptr)
        return false;
    // m_Runtime must be set before this call. Applying mutes ends in RouteOutputs and
    // ConnectOutput, which calls EnsureRuntime again; finding the state already there is what
    // stops the recursion.
    ApplyMuteAndSolo();
    Runtime::ApplyBypass(*m_Constant, *m_Runtime);
    return true;
}

// A soloed group silences every group outside its own line (ancestors and descendants); without a
// solo, a group is muted when it or an ancestor is.
void AudioMixer::ApplyMuteAndSolo()
{
    // Needs both the constant and the runtime, and so runs only after the state exists.
    const mixer::AudioMixerConstant& constant = *m_Constant;
    bool anySolo = false;
    for (uint32_t g = 0; g < constant.groupCount; ++g)
        anySolo = anySolo || constant.groups[g].solo;
    // Tests the group itself and then each ancestor for the given flag.
    const auto lineHas = [&](uint32_t group, bool mixer::GroupConstant::*flag)
    {
        // The tree is rooted at group 0; the count bounds a walk over data that loops.
        for (uint32_t steps = 0; group < constant.groupCount && steps <= constant.groupCount; ++steps)
        {
            if (constant.groups[group].*flag)
                return true;
            // The root's parent is -1, which becomes 4294967295 as unsigned. That fails the test
            // against groupCount and ends the walk.
            group = uint32_t(constant.groups[group].parentConstantIndex);
        }
        return false;
    };
    for (uint32_t g = 0; g < constant.groupCount; ++g)
    {
        bool muted = false;
        if (anySolo)
        {
            // Take Master (0) with children Music (1) and Effects (2), and solo Music. Music finds
            // its own flag. Master finds none above it, but the walk from Music goes 1, 0 and
            // reaches it, so it stays audible. Effects finds none on 2, 0 and is not on Music's
            // walk, so it is muted.
            bool soloLine = lineHas(g, &mixer::GroupConstant::solo);
            // A soloed descendant keeps its ancestors audible.
            for (uint32_t d = 0; d < constant.groupCount && !soloLine; ++d)
            {
                if (!constant.groups[d].solo)
                    continue;
                for (uint32_t a = d, steps = 0; a < constant.groupCount && steps <= constant.groupCount; ++steps)
                {
                    if (a == g)
                    {
                        soloLine = true;
                        break;
                    }
                    a = uint32_t(constant.groups[a].parentConstantIndex);
                }
            }
            // While any group is soloed the mute flags are not consulted, so a group that is both
            // soloed and muted is heard.
            muted = !soloLine;
        }
        else
            muted = lineHas(g, &mixer::GroupConstant::mute);
        Runtime::SetGroupMuted(constant, *m_Runtime, g, muted);
    }
    RouteOutputs();
}

bool AudioMixer::SetFloat(const char* name, float value)
{
    if (IsAudioDisabled())
        return false;
    // Disabled audio is a quiet no-op, while a runtime that cannot be built although audio works
    // is reported as an error.
    if (!EnsureRuntime())
    {
        ErrorString(kNotInitialized);
        return false;
    }
    // A refusal here gives false without a message, unlike an unknown name.
    if (!CanChangeParameters())
        return false;
    const uint32_t index = Runtime::FindExposedParameterIndex(*m_Constant, name);
    if (index == mixer::kNoIndex)
    {
        WarningStringObject(Format("Exposed name does not exist: %s", name).c_str(), GetInstanceID());
        return false;
    }
    Runtime::SetExposedParameter(*m_Runtime, index, value);
    return true;
}

bool AudioMixer::ClearFloat(const char* name)
{
    if (IsAudioDisabled())
        return false;
    if (!EnsureRuntime())
    {
        ErrorString(kNotInitialized);
        return false;
    }
    const uint32_t index = Runtime::FindExposedParameterIndex(*m_Constant, name);
    if (index == mixer::kNoIndex)
    {
        WarningStringObject(Format("Exposed name does not exist: %s", name).c_str(), GetInstanceID());
        return false;
    }
    Runtime::ClearExposedParameter(*m_Runtime, index);
    return true;
}

void AudioMixer::ClearAllFloats()
{
    // Does not build a runtime: without one, no exposed value has been set that would need
    // clearing.
    if (m_Runtime != nullptr)
        Runtime::ClearAllExposedParameters(*m_Constant, *m_Runtime);
}

// Takes instance IDs with a parallel array of weights. Each ID is resolved to a snapshot's name
// and the name to an index in the constant. The blend starts only after the whole list resolves;
// one unknown entry reports an error and leaves the current state as it was.
void AudioMixer::TransitionToSnapshots(const int32_t* snapshots, const float* weights, size_t count, float time)
{
    if (IsAudioDisabled())
        return;
    if (!EnsureRuntime())
    {
        ErrorString(kNotInitialized);
        return;
    }
    if (!CanChangeParameters())
        return;
    dynamic_array<int32_t> indices(kMemTempAlloc);
    // Left uninitialized because the loop either fills each entry or returns before the array is
    // read.
    indices.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
    {
        const auto* snapshot = dynamic_cast<const AudioMixerSnapshot*>(FindObjectInRegistry(snapshots[i]));
        const char* name = snapshot != nullptr ? snapshot->GetName() : "";
        const uint32_t index = Runtime::FindSnapshotIndex(*m_Constant, name);
        if (index == mixer::kNoIndex)
        {
            ErrorString(Format("Snapshot name does not exist: %s", name).c_str());
            return;
        }
        indices[i] = int32_t(index);
    }
    Runtime::TransitionToBlend(*m_Constant, *m_Runtime, indices.data(), weights, count, time);
}

void AudioMixer::JumpToSnapshot(const AudioMixerSnapshot* snapshot)
{
    if (IsAudioDisabled())
        return;
    if (!EnsureRuntime())
    {
        ErrorString(kNotInitialized);
        return;
    }
    // A transition time of zero makes this a jump. A null or unknown snapshot resolves to index 0.
    Runtime::TransitionToSnapshot(*m_Runtime, GetSnapshotIndex(snapshot), 0.0f);
}

void AudioMixer::ResetToStartSnapshot()
{
    // No runtime means nothing to reset, as EnsureRuntime creates the state at the start snapshot
    // anyway.
    if (m_Runtime == nullptr)
        return;
    ClearAllFloats();
    Runtime::TransitionToSnapshot(*m_Runtime, GetStartSnapshotIndex(), 0.0f);
}

// Matches by name, not by ID or pointer. Null input or a missing constant gives 0 silently, while
// an unknown name gives 0 with an error, so callers receive a usable index instead of kNoIndex.
int AudioMixer::GetSnapshotIndex(const AudioMixerSnapshot* snapshot)
{
    if (m_Constant == nullptr || snapshot == nullptr)
        return 0;
    const uint32_t index = Runtime::FindSnapshotIndex(*m_Constant, snapshot->GetName());
    if (index == mixer::kNoIndex)
    {
        ErrorString(Format("Snapshot name does not exist: %s", snapshot->GetName()).c_str());
        return 0;
    }
    return int(index);
}

int AudioMixer::GetStartSnapshotIndex()
{
    return GetSnapshotIndex(m_StartSnapshot);
}

// May build this mixer's runtime as a side effect, which is how a child mixer connecting to one of
// its groups brings the parent up.
audiokit::ChannelGroup* AudioMixer::GetGroupChannelGroup(const mixer::MixerGUID& group)
{
    if (IsAudioDisabled())
        return nullptr;
    if (!EnsureRuntime())
    {
        ErrorString(kNotInitialized);
        return nullptr;
    }
    return Runtime::GetGroupChannelGroup(*m_Constant, *m_Runtime, group);
}

// Resumes this mixer and then each mixer it plays into, since a child's sound passes through its
// parents and a suspended one would hold it back. A mixer that cannot be built ends the walk,
// leaving those above it untouched.
void AudioMixer::WakeUp()
{
    // Output chains do not loop; the bound stops data that does.
    AudioMixer* mixer = this;
    for (size_t steps = 0; mixer != nullptr && steps < 1024; ++steps)
    {
        if (IsAudioDisabled())
            return;
        if (!mixer->EnsureRuntime())
        {
            ErrorString(kNotInitialized);
            return;
        }
        Runtime::SetSuspended(*mixer->m_Runtime, false);
        const AudioMixerGroup* output = mixer->GetOutputGroup();
        mixer = output != nullptr ? output->GetAudioMixer() : nullptr;
    }
}

void AudioMixer::Update(float deltaTime)
{
    if (IsAudioDisabled())
        return;
    if (!EnsureRuntime())
    {
        ErrorString(kNotInitialized);
        return;
    }
    // Turns the threshold from decibels into power as a power of two: dB / 10 times about
    // log2(10). The default of -80 gives -8 * 3.323 = -26.6, and 2^-26.6 is about 1e-8. The
    // exponent is held at -127 or above, a limit reached near -382 dB. With suspending off, 0 is
    // passed instead.
    const float thresholdPower =
        m_EnableSuspend ? mixer::FastPow2(std::max(m_SuspendThreshold * 0.1f * 3.3229959f, -127.0f)) : 0.0f;
    Runtime::Evaluate(*m_Constant, *m_Runtime, *GetAudioManager().GetFMODSystem(), deltaTime, thresholdPower);
}

// Connects the parent's output before this mixer's own, so the path above is in place when this
// one joins it. It goes up a single level; a parent whose runtime is first built here routes
// itself in turn.
void AudioMixer::RouteOutputs()
{
    if (const AudioMixerGroup* output = GetOutputGroup())
        if (AudioMixer* parent = output->GetAudioMixer())
            parent->ConnectOutput();
    ConnectOutput();
}

void AudioMixer::ConnectOutput()
{
    if (IsAudioDisabled())
        return;
    if (!EnsureRuntime())
    {
        ErrorString(kNotInitialized);
        return;
    }
    AudioManager& manager = GetAudioManager();
    // The manager's group is the default target and also the fallback when the output group cannot
    // be resolved, so a bad output setting is reported but the mixer can still be heard.
    audiokit::ChannelGroup* target = manager.GetChannelGroup_FX_UseVolume();
    if (const AudioMixerGroup* output = GetOutputGroup())
    {
        AudioMixer* parent = output->GetAudioMixer();
        audiokit::ChannelGroup* group =
            parent != nullptr ? parent->GetGroupChannelGroup(output->GetGroupID()) : nullptr;
        if (group != nullptr)
            target = group;
        else
            ErrorString(
                Format("Invalid AudioMixerGroup output for mixer: %s, routing directly to device output.", GetName())
                    .c_str());
    }
    if (target != nullptr)
        Runtime::ConnectOutput(*m_Constant, *m_Runtime, *target);
    // Comes after the connection, so the sources are rerouted against the new output.
    manager.RerouteMixerSources(*this);
}

// Drops the state but keeps the constant, so the next EnsureRuntime can build it again. Unload
// gives up both.
void AudioMixer::ReleaseRuntime()
{
    if (m_Runtime == nullptr)
        return;
    AudioManager* manager = GetAudioManagerPtr();
    if (manager != nullptr && manager->GetFMODSystem() != nullptr)
        Runtime::DestroyState(m_Runtime, *m_Constant, *manager->GetFMODSystem(), m_Allocator);
    m_Runtime = nullptr;
}

void AudioMixer::Unload()
{
    // Unloading dependents below may lead back to this mixer; the flag turns such a nested call
    // into a no-op.
    if (m_Unloading)
        return;
    m_Unloading = true;
    // A mixer destroyed under the object registry's lock: the run time's kit work waits until the lock
    // is released, taking the state and the constant it was built from (the allocator keeps nothing).
    AudioManager* manager = GetAudioManagerPtr();
    // The exchanges clear both members at once, so the mixer holds nothing while the work is
    // pending and the lambda is the sole owner. The system pointer is likewise taken now, not when
    // the work runs.
    DeferAudioKitWork(
        [state = std::exchange(m_Runtime, nullptr), constant = std::exchange(m_Constant, nullptr),
         system = manager != nullptr ? manager->GetFMODSystem() : nullptr]()
        {
            // A local allocator, because the mixer and its m_Allocator may be gone when this runs.
            kinetra::memory::KinetraAllocator allocator{kMemAudio};
            // State first: destroying it still needs the constant.
            if (state != nullptr && system != nullptr)
                Runtime::DestroyState(state, *constant, *system, allocator);
            mixer::AudioMixerConstant::Destroy(constant, allocator);
        });
    // By now this mixer has no constant, so EnsureRuntime fails and a dependent that reaches back
    // for a group cannot revive it.
    if (manager != nullptr)
        manager->UnloadDependentMixers(*this);
    m_Unloading = false;
}

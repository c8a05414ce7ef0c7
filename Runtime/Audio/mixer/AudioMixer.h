#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"
#include "Runtime/Audio/AudioManagerMembers.h"
#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/AudioMixerReferences.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/NamedObject.h"

namespace audiokit
{
class ChannelGroup;
}
namespace mixer
{
struct MixerRuntimeState;
}

// One group of a mixer as an asset: what a source or a child mixer names as its output. Found inside
// its mixer's run time by its identifier.
class AudioMixerGroup final : public NamedObject
{
public:
    explicit AudioMixerGroup(MemLabelIdentifier label) : NamedObject(label) {}
    static const char* GetClassStringStatic() { return "AudioMixerGroup"; }
    const TypeRecord* GetType() const override;
    // Created at run time (awake mode bit 4): a fresh identifier.
    void AwakeFromLoad(int32_t awakeMode) override;
    VANTO_DECLARE_TRANSFERS;

    AudioMixer* GetAudioMixer() const;
    const mixer::MixerGUID& GetGroupID() const { return m_GroupID; }

private:
    dynamic_array<PPtr<AudioMixerGroup>> m_Children{kMemAudio};
    PPtr<AudioMixer> m_AudioMixer;
    mixer::MixerGUID m_GroupID;
};

// One snapshot of a mixer as an asset: scripts pass it to the mixer's transitions, which find it by
// the CRC-32 of its name.
class AudioMixerSnapshot final : public NamedObject
{
public:
    explicit AudioMixerSnapshot(MemLabelIdentifier label) : NamedObject(label) {}
    static const char* GetClassStringStatic() { return "AudioMixerSnapshot"; }
    const TypeRecord* GetType() const override;
    void AwakeFromLoad(int32_t awakeMode) override;
    VANTO_DECLARE_TRANSFERS;

    AudioMixer* GetAudioMixer() const;
    int32_t GetAudioMixerInstanceID() const { return m_AudioMixer.GetInstanceID(); }
    const mixer::MixerGUID& GetSnapshotID() const { return m_SnapshotID; }

private:
    PPtr<AudioMixer> m_AudioMixer;
    mixer::MixerGUID m_SnapshotID;
};

// A mixing desk as an asset: the stored constant describes its groups, effects, snapshots and exposed
// parameters; the first use builds the run time over the audio manager's kit, which the manager then
// updates every frame. Main thread only.
class AudioMixer final : public NamedObject, public AudioMixerMember
{
public:
    explicit AudioMixer(MemLabelIdentifier label);
    ~AudioMixer() override;

    static const char* GetClassStringStatic() { return "AudioMixer"; }
    const TypeRecord* GetType() const override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void CleanupBeforeDestroy() override;
    void CheckConsistency() override;
    void Reset() override;
    VANTO_DECLARE_TRANSFERS;

    // The manager's side.
    int GetUpdateMode() const override { return m_UpdateMode; }
    void UpdateMixer(float deltaTime) override { Update(deltaTime); }
    void ReleaseRuntime() override;
    AudioMixerMember* GetOutputMixer() const override;
    void Unload() override;

    // True when the run time exists or can be built now.
    bool EnsureRuntime();
    bool SetFloat(const char* name, float value);
    bool ClearFloat(const char* name);
    void ClearAllFloats();
    // Snapshots of this mixer (instance identifiers) and one weight each.
    void TransitionToSnapshots(const int32_t* snapshots, const float* weights, size_t count, float time);
    void JumpToSnapshot(const AudioMixerSnapshot* snapshot);
    void ResetToStartSnapshot();
    int GetSnapshotIndex(const AudioMixerSnapshot* snapshot);
    int GetStartSnapshotIndex();
    // Where a source or child mixer that outputs into the group attaches; null for none.
    audiokit::ChannelGroup* GetGroupChannelGroup(const mixer::MixerGUID& group);
    void WakeUp();
    void Update(float deltaTime);
    void ConnectOutput();
    void RouteOutputs();

    AudioMixerGroup* GetOutputGroup() const;
    const mixer::AudioMixerConstant* GetConstant() const { return m_Constant; }
    mixer::MixerRuntimeState* GetRuntime() const { return m_Runtime; }

private:
    bool CanChangeParameters() const { return true; }
    void ApplyMuteAndSolo();

    kinetra::memory::KinetraAllocator m_Allocator{kMemAudio};
    PPtr<AudioMixerGroup> m_MasterGroup;
    dynamic_array<PPtr<AudioMixerSnapshot>> m_Snapshots{kMemAudio};
    PPtr<AudioMixerSnapshot> m_StartSnapshot;
    mixer::AudioMixerConstant* m_Constant = nullptr;
    mixer::MixerRuntimeState* m_Runtime = nullptr;
    PPtr<AudioMixerGroup> m_OutputGroup;
    float m_SuspendThreshold = -80.0f;
    bool m_EnableSuspend = true;
    // Set while Unload runs: stored outputs may loop back into this mixer.
    bool m_Unloading = false;
    int32_t m_UpdateMode = 0;
};

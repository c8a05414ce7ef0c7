#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Audio/mixer/MixerEffects.h"

// The live graph of one mixer over the kit: a channel group per mixer group arranged as the group tree,
// each group's effects as units on its channel group, a fader and meter unit per group, wet and dry
// connections around effects with a wet level, and side-chain buffers between sends and receivers; and
// the per-frame movement of its parameters (snapshot transitions, exposed overrides, suspension).
// Main thread only; the units run on the kit's mixer thread and share the fader states, the slots' wet
// gains and send levels and the side-chain area with it.

// The source path the runtime's failed kit calls are reported under.
inline constexpr const char* kAudioMixerRuntimeSourcePath = "Runtime/Audio/mixer/audiomixerruntime";

namespace mixer
{
struct MixerRuntimeState
{
    uint32_t groupCount = 0;
    uint32_t effectCount = 0;
    audiokit::ChannelGroup** groupChannelGroups = nullptr;
    audiokit::DSP** groupMeterUnits = nullptr;
    MixerFaderState* faderStates = nullptr;
    MixerFaderState* meterStates = nullptr;
    MixerEffectSlot* effectSlots = nullptr;
    size_t parameterCount = 0;
    float* startValues = nullptr;
    float* currentValues = nullptr;
    float* appliedValues = nullptr;
    uint8_t* changed = nullptr;
    float* exposedOverrides = nullptr;
    float progress = 1.0f;
    float duration = 0.0f;
    float* blendTargets = nullptr;
    bool blendMode = false;
    int32_t targetSnapshot = 0;
    uint8_t* groupMuted = nullptr;
    audiokit::ChannelGroup* muteChannelGroup = nullptr;
    float* sideChainBuffers = nullptr;
    const AudioMixerConstant* constant = nullptr;
};

namespace AudioMixerRuntime
{
MixerRuntimeState* CreateState(const AudioMixerConstant& constant, audiokit::System& system, MixerAllocator& allocator,
                               int startSnapshot, bool suspendEnabled);
void DestroyState(MixerRuntimeState* state, const AudioMixerConstant& constant, audiokit::System& system,
                  MixerAllocator& allocator);

// All ones when no group has the identifier.
uint32_t FindGroupIndex(const AudioMixerConstant& constant, const MixerGUID& guid);
// Where a source or child mixer joins a group: the mute group while the group is muted; null for none.
audiokit::ChannelGroup* GetGroupChannelGroup(const AudioMixerConstant& constant, const MixerRuntimeState& state,
                                             const MixerGUID& guid);
void ConnectOutput(const AudioMixerConstant& constant, MixerRuntimeState& state, audiokit::ChannelGroup& target);
void SetGroupMuted(const AudioMixerConstant& constant, MixerRuntimeState& state, uint32_t group, bool muted);
void ApplyBypass(const AudioMixerConstant& constant, MixerRuntimeState& state);
const char* GetPluginEffectName(const AudioMixerConstant& constant, int32_t type);
// The registered definition of that name, or null.
NativeEffectHandle* FindEffectDefinition(const char* name);

void Evaluate(const AudioMixerConstant& constant, MixerRuntimeState& state, audiokit::System& system, float deltaTime,
              float thresholdPower);
void TransitionToSnapshot(MixerRuntimeState& state, int32_t snapshot, float duration);
void TransitionToBlend(const AudioMixerConstant& constant, MixerRuntimeState& state, const int32_t* snapshots,
                       const float* weights, size_t count, float duration);
uint32_t FindSnapshotIndex(const AudioMixerConstant& constant, const char* name);
uint32_t FindExposedParameterIndex(const AudioMixerConstant& constant, const char* name);
void SetExposedParameter(MixerRuntimeState& state, uint32_t index, float value);
void ClearExposedParameter(MixerRuntimeState& state, uint32_t index);
void ClearAllExposedParameters(const AudioMixerConstant& constant, MixerRuntimeState& state);
bool IsAnyChannelPlaying(audiokit::ChannelGroup& group);
void SetSuspended(MixerRuntimeState& state, bool suspend);
} // namespace AudioMixerRuntime
} // namespace mixer

/*
 * Builds a mixer's audio graph from its stored constant and keeps it in step with the parameters.
 * CreateState makes the channel groups, effect units, faders and dry paths, then runs a first
 * Evaluate. Later calls only record a wish in the state, such as a transition or an exposed
 * override, and the next Evaluate turns it into values and sends the changed ones to the kit.
 * Gains reach the units through atomics in slots and fader states that the units point to, so
 * DestroyState releases the units before it frees that memory.
 */
#include "Runtime/Audio/mixer/AudioMixerRuntime.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "Runtime/Audio/AudioKitReport.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Shims/AudioKit/Channel.h"
#include "Shims/AudioKit/ChannelGroup.h"
#include "Shims/AudioKit/DSP.h"
#include "Shims/AudioKit/System.h"

#define MIXER_CALL(call) AUDIOKIT_PRINT(kAudioMixerRuntimeSourcePath, call)

namespace mixer
{
namespace
{
// Marks an exposed parameter with no override, and also an applied value that has never been sent.
constexpr float kNoOverride = -std::numeric_limits<float>::infinity();

// T() value-initialises, so pointer arrays start null and float arrays at 0; the null tests in
// CreateState and DestroyState count on it. A count of 0 gives null, which FreeArray accepts.
template <typename T> T* NewArray(MixerAllocator& allocator, size_t count)
{
    if (count == 0)
        return nullptr;
    T* elements = static_cast<T*>(allocator.Allocate(count * sizeof(T), alignof(T)));
    if (elements != nullptr)
        for (size_t i = 0; i < count; ++i)
            new (elements + i) T();
    return elements;
}

template <typename T> void FreeArray(MixerAllocator& allocator, T* elements)
{
    // No destructors are run, so only types that need none may be stored this way.
    static_assert(std::is_trivially_destructible_v<T>);
    if (elements != nullptr)
        allocator.Deallocate(elements);
}

// Decides who gets a slice of the side chain memory: duck volume, receive, and plug-ins whose
// definition carries the side chain target flag.
bool TakesSideChain(const AudioMixerConstant& constant, const EffectConstant& effect)
{
    if (effect.type == kEffectDuckVolume || effect.type == kEffectReceive)
        return true;
    if (effect.type != 0 && effect.type < kEffectFirstPlugin)
        return false;
    const NativeEffectHandle* handle =
        AudioMixerRuntime::FindEffectDefinition(AudioMixerRuntime::GetPluginEffectName(constant, effect.type));
    return handle != nullptr && (handle->GetDefinition()->flags & kNativeEffectSideChainTarget) != 0;
}

// A unit of the mixer's own: a handle made for the one creation, the unit keeping its own reference.
audiokit::DSP* CreateInternalUnit(audiokit::System& system, InternalEffect kind, void* effectData,
                                  float* sideChainBuffer)
{
    NativeEffectHandle handle;
    handle.Create(MakeInternalEffectDefinition(kind));
    audiokit::DSP* unit = handle.CreateDSP(system, effectData, sideChainBuffer);
    handle.Reset();
    return unit;
}

// Does nothing when the unit or the group could not be made, so a failed creation costs one effect
// and not the whole mixer. The bypass is set before the unit joins the group, so it never runs
// there unbypassed.
void AddUnit(audiokit::ChannelGroup* group, audiokit::DSP* unit, bool bypassed)
{
    if (unit == nullptr || group == nullptr)
        return;
    if (bypassed)
        MIXER_CALL(unit->setBypass(true));
    MIXER_CALL(group->addDSP(unit, nullptr));
}

// When the current state cannot be read, the new one is set anyway.
void SetBypassIfDifferent(audiokit::DSP* unit, bool bypass)
{
    bool current = false;
    if (MIXER_CALL(unit->getBypass(&current)) == audiokit::kOk && current == bypass)
        return;
    MIXER_CALL(unit->setBypass(bypass));
}

// Kit units and plug-ins are bypassed for any of three reasons: wet gain 0, the group's switch or
// their own. A send is bypassed for its wet gain alone. The mixer's other units are left as they
// are.
void ApplyEffectBypass(const AudioMixerConstant& constant, const EffectConstant& effect, const MixerEffectSlot& slot)
{
    if (slot.unit == nullptr)
        return;
    const float wet = slot.wetGain.load(kRelaxed);
    if (effect.type >= 0)
    {
        const GroupConstant& group = constant.groups[effect.groupConstantIndex];
        SetBypassIfDifferent(slot.unit, wet == 0.0f || group.bypassEffects || effect.bypass);
    }
    else if (effect.type == kEffectSend)
        SetBypassIfDifferent(slot.unit, wet == 0.0f);
}

// Creates the unit of one effect and adds it to its group. On failure slot.unit stays null, which
// the other functions read as an absent effect. The slot's side chain buffer must already be
// assigned.
void MakeEffect(const AudioMixerConstant& constant, MixerRuntimeState& state, audiokit::System& system, uint32_t e,
                float sampleRate)
{
    const EffectConstant& effect = constant.effects[e];
    MixerEffectSlot& slot = state.effectSlots[e];
    audiokit::ChannelGroup* group = state.groupChannelGroups[effect.groupConstantIndex];
    int reportedType = 1;
    switch (effect.type)
    {
    case kEffectDuckVolume:
        slot.unit = CreateInternalUnit(system, InternalEffect::kDuckVolume, &slot, slot.sideChainBuffer);
        AddUnit(group, slot.unit, true);
        break;
    case kEffectReceive:
        slot.unit = CreateInternalUnit(system, InternalEffect::kReceive, &slot, slot.sideChainBuffer);
        AddUnit(group, slot.unit, true);
        break;
    case kEffectSend:
    {
        const uint32_t target = effect.sendTargetEffectIndex;
        // A send with nowhere to feed is left out of the graph.
        if (target >= state.effectCount || state.effectSlots[target].sideChainBuffer == nullptr)
            return;
        // The send borrows its target's buffer, so both work on the same memory and the send owns
        // none.
        slot.sideChainBuffer = state.effectSlots[target].sideChainBuffer;
        slot.unit = CreateInternalUnit(system, InternalEffect::kSend, &slot, nullptr);
        AddUnit(group, slot.unit, true);
        break;
    }
    case kEffectEmbeddedFader:
    {
        const uint32_t g = effect.groupConstantIndex;
        InitFaderState(state.faderStates[g], sampleRate);
        state.faderStates[g].flags.fetch_or(kFaderAppliesGain, kRelaxed);
        // The effect now applies the group's gain, not the group's own fader.
        state.meterStates[g].flags.fetch_and(~kFaderAppliesGain, kRelaxed);
        slot.unit = CreateInternalUnit(system, InternalEffect::kEmbeddedFader, &state.faderStates[g], nullptr);
        AddUnit(group, slot.unit, true);
        break;
    }
    default:
        // The pass-through code -1 becomes the kit's mixer unit, and codes 1 to 999 are passed on
        // as kit types. Code 0 and codes from 1000 take the plug-in branch, where 0 has an empty
        // name and finds no definition.
        if (effect.type < 0 || (effect.type < kEffectFirstPlugin && effect.type != 0))
        {
            const audiokit::DSPType type = effect.type < 0 ? audiokit::kDSPTypeMixer : audiokit::DSPType(effect.type);
            reportedType = int(type);
            if (system.createDSPByType(type, &slot.unit) != audiokit::kOk)
            {
                slot.unit = nullptr;
                ErrorString("Could not initialise internal audio effect");
            }
        }
        else
        {
            reportedType = 0;
            const char* name = AudioMixerRuntime::GetPluginEffectName(constant, effect.type);
            const NativeEffectHandle* handle = AudioMixerRuntime::FindEffectDefinition(name);
            if (handle == nullptr)
            {
                ErrorString(Format("Audio effect %s could not be found. Check that the project contains the correct "
                                   "native audio plugin libraries and that the importer settings are set up correctly.",
                                   name)
                                .c_str());
                return;
            }
            slot.unit = handle->CreateDSP(system, nullptr, slot.sideChainBuffer);
            if (slot.unit == nullptr)
            {
                const char* found = handle->GetDefinition()->name;
                ErrorString(Format("Audio effect %.*s could not be found. Check that the project contains the correct "
                                   "native audio plugin libraries and that the importer settings are set up correctly.",
                                   int(strnlen(found, sizeof(handle->GetDefinition()->name))), found)
                                .c_str());
            }
        }
        AddUnit(group, slot.unit, false);
        break;
    }
    if (slot.unit == nullptr)
        PrintfConsole("AudioMixer: Instantiation of DSP effect of type %d failed. The target platform does not seem to "
                      "support it.\n",
                      reportedType);
}

// Every parameter towards snapshot `s` (or the blend targets) at progress t.
void Interpolate(const AudioMixerConstant& constant, MixerRuntimeState& state, float t)
{
    const size_t count = state.parameterCount;
    // A blend moves each parameter in a straight line; the transition types stored in the
    // snapshots play no part.
    if (state.blendMode)
    {
        for (size_t i = 0; i < count; ++i)
        {
            const float start = state.startValues[i], target = state.blendTargets[i];
            state.currentValues[i] = start == target ? target : start + t * (target - start);
        }
        return;
    }
    const SnapshotConstant& snapshot = constant.snapshots[state.targetSnapshot];
    // From -80 to 0 at t = 0.25 the linear type gives -60, smooth step -67.5, squared -75 and
    // square root -40. The jumps hold one end: at this t, jump at start is already at 0 and jump
    // at end still at -80.
    const auto transition = [&](uint32_t type, float start, float target)
    {
        // Equal ends skip the arithmetic. With both at minus infinity the difference would not be
        // a number.
        if (start == target)
            return target;
        const float d = target - start;
        const float u = std::clamp(t, 0.0f, 1.0f);
        switch (type)
        {
        case kTransitionLinear:
            return start + t * d;
        case kTransitionSmoothStep:
            return start + (3.0f * u * u - 2.0f * u * u * u) * d;
        case kTransitionSquared:
            return start + t * t * d;
        case kTransitionSquareRoot:
            return start + std::sqrt(t) * d;
        case kTransitionJumpAtStart:
            return t > 1e-9f ? target : start;
        case kTransitionJumpAtEnd:
            return t < 1.0f ? start : target;
        default:
            return 0.0f;
        }
    };
    // The parameter count comes from snapshot 0, so another snapshot may hold fewer values.
    // Parameters beyond them keep their current value.
    const size_t values = std::min<size_t>(count, snapshot.valueCount);
    for (size_t i = 0; i < values; ++i)
        state.currentValues[i] = transition(snapshot.defaultTransitionType, state.startValues[i], snapshot.values[i]);
    // Runs after the default pass and starts again from the start values, so a listed parameter is
    // replaced and not moved twice.
    for (uint32_t k = 0; k < snapshot.transitionCount; ++k)
    {
        const uint32_t i = snapshot.transitionIndices[k];
        if (i < values)
            state.currentValues[i] = transition(snapshot.transitionTypes[k], state.startValues[i], snapshot.values[i]);
    }
}

int SampleRateOf(audiokit::System& system)
{
    int sampleRate = 0;
    MIXER_CALL(system.getSoftwareFormat(&sampleRate, nullptr, nullptr, nullptr, nullptr, nullptr));
    return sampleRate;
}
// Stored indices the run time follows without further checks: each must lie inside its array.
bool IndicesAreInRange(const AudioMixerConstant& constant)
{
    // Send targets, previous effects, and the exposed and transition indices are not covered here;
    // they are tested where they are used. With three groups a parent may be -1 to 2. With no
    // parameters even volume index 0 is out of range, so an accepted constant has at least one.
    const uint32_t parameters = constant.GetParameterCount();
    for (uint32_t g = 0; g < constant.groupCount; ++g)
    {
        const GroupConstant& group = constant.groups[g];
        if (group.parentConstantIndex < -1 || group.parentConstantIndex >= int32_t(constant.groupCount) ||
            group.volumeIndex >= parameters || group.pitchIndex >= parameters)
            return false;
    }
    for (uint32_t e = 0; e < constant.effectCount; ++e)
    {
        const EffectConstant& effect = constant.effects[e];
        if (effect.groupConstantIndex >= constant.groupCount ||
            (effect.wetMixLevelIndex != kNoIndex && effect.wetMixLevelIndex >= parameters))
            return false;
        for (uint32_t k = 0; k < effect.parameterCount; ++k)
            if (effect.parameterIndices[k] >= parameters)
                return false;
    }
    return true;
}

} // namespace

namespace AudioMixerRuntime
{
// Builds in a fixed order: groups and their tree, side chain slices, effects, faders, dry paths,
// then values. Returns null for a constant that has no groups or snapshots, or whose indices fail
// the check.
MixerRuntimeState* CreateState(const AudioMixerConstant& constant, audiokit::System& system, MixerAllocator& allocator,
                               int startSnapshot, bool suspendEnabled)
{
    // Group 0 is used as the master and snapshot 0 gives the parameter count, so each must exist.
    if (constant.groupCount == 0 || constant.snapshotCount == 0 || !IndicesAreInRange(constant))
        return nullptr;
    // With two snapshots, 5 becomes 1 and -1 becomes 0.
    startSnapshot = std::clamp(startSnapshot, 0, int(constant.snapshotCount) - 1);
    MixerRuntimeState* state = NewArray<MixerRuntimeState>(allocator, 1);
    const uint32_t groups = constant.groupCount, effects = constant.effectCount;
    // Only the address is kept, so the constant must outlive the state.
    state->constant = &constant;
    state->groupCount = groups;
    state->effectCount = effects;
    state->parameterCount = constant.GetParameterCount();
    state->groupChannelGroups = NewArray<audiokit::ChannelGroup*>(allocator, groups);
    state->groupMeterUnits = NewArray<audiokit::DSP*>(allocator, groups);
    state->faderStates = NewArray<MixerFaderState>(allocator, groups);
    state->meterStates = NewArray<MixerFaderState>(allocator, groups);
    state->groupMuted = NewArray<uint8_t>(allocator, groups);
    state->effectSlots = NewArray<MixerEffectSlot>(allocator, effects);
    const size_t parameters = state->parameterCount;
    state->startValues = NewArray<float>(allocator, parameters);
    state->currentValues = NewArray<float>(allocator, parameters);
    state->appliedValues = NewArray<float>(allocator, parameters);
    state->changed = NewArray<uint8_t>(allocator, parameters);
    state->blendTargets = NewArray<float>(allocator, parameters);
    state->exposedOverrides = NewArray<float>(allocator, constant.exposedCount);

    // This muted group is where a muted group's sources are sent. If it cannot be made the pointer
    // is null, and the later steps test for that.
    if (MIXER_CALL(system.createChannelGroup("MuteGroup", &state->muteChannelGroup)) == audiokit::kOk)
        MIXER_CALL(state->muteChannelGroup->setMute(true));
    else
        state->muteChannelGroup = nullptr;

    int sampleRate = 0, outputChannels = 0;
    MIXER_CALL(system.getSoftwareFormat(&sampleRate, nullptr, &outputChannels, nullptr, nullptr, nullptr));
    if (sampleRate == 0)
        sampleRate = 48000;
    if (outputChannels == 0)
        outputChannels = 8;
    unsigned bufferLength = 0;
    int bufferCount = 0;
    MIXER_CALL(system.getDSPBufferSize(&bufferLength, &bufferCount));

    for (uint32_t g = 0; g < groups; ++g)
    {
        const char* name = GetBufferName(constant.groupNameBuffer.Get(), constant.groupNameBufferSize, g);
        if (MIXER_CALL(system.createChannelGroup(name, &state->groupChannelGroups[g])) != audiokit::kOk)
            state->groupChannelGroups[g] = nullptr;
        // Only the master meters, because suspending is decided from its level alone.
        if (g == 0)
        {
            InitFaderState(state->meterStates[0], float(sampleRate));
            state->meterStates[0].flags.fetch_or(kFaderMeters, kRelaxed);
        }
        state->meterStates[g].flags.fetch_or(kFaderAppliesGain, kRelaxed);
    }
    // The master starts under the muted group, where it stays until ConnectOutput adds it to a
    // real target.
    if (state->muteChannelGroup != nullptr && state->groupChannelGroups[0] != nullptr)
        MIXER_CALL(state->muteChannelGroup->addGroup(state->groupChannelGroups[0]));
    // Linked in a second pass because a parent may have a higher index than its child. The master
    // is left out, so a parent stored for group 0 has no effect.
    for (uint32_t g = 1; g < groups; ++g)
    {
        const int32_t parent = constant.groups[g].parentConstantIndex;
        if (parent >= 0 && uint32_t(parent) < groups && state->groupChannelGroups[parent] != nullptr &&
            state->groupChannelGroups[g] != nullptr)
            MIXER_CALL(state->groupChannelGroups[parent]->addGroup(state->groupChannelGroups[g]));
    }

    // One slice holds a full mix block: 1024 samples on 6 channels are 6144 floats, so the third
    // slice starts at 12288. If the block length is unknown the size is 0, the array null, and no
    // effect gets a buffer.
    const size_t slotLength = size_t(bufferLength) * size_t(outputChannels);
    state->sideChainBuffers = NewArray<float>(allocator, slotLength * constant.numSideChainBuffers);
    uint32_t nextSlot = 0;
    for (uint32_t e = 0; e < effects; ++e)
    {
        // Stored data with fewer slots than takers leaves the extra takers without a buffer.
        if (TakesSideChain(constant, constant.effects[e]) && nextSlot < constant.numSideChainBuffers &&
            state->sideChainBuffers != nullptr)
            state->effectSlots[e].sideChainBuffer = state->sideChainBuffers + slotLength * nextSlot++;
    }

    // All slices are handed out before the first unit is made, so a send can feed an effect that
    // comes later in the list.
    for (uint32_t e = 0; e < effects; ++e)
        MakeEffect(constant, *state, system, e, float(sampleRate));

    for (uint32_t g = 0; g < groups; ++g)
    {
        MixerFaderState& meter = state->meterStates[g];
        // A group whose gain moved to an embedded fader has neither flag left and needs no unit
        // here. The master has the meter flag and gets one even then.
        if ((meter.flags.load(kRelaxed) & (kFaderAppliesGain | kFaderMeters)) == 0)
            continue;
        state->groupMeterUnits[g] = CreateInternalUnit(system, InternalEffect::kVUFader, &meter, nullptr);
        AddUnit(state->groupChannelGroups[g], state->groupMeterUnits[g], true);
    }

    // Gives each mixable effect two ways through: its own output connection carries the wet
    // signal, and a new connection from its input straight to its output carries the dry one. This
    // waits until all units are in place, because adding another unit would change the neighbours.
    for (uint32_t e = 0; e < effects; ++e)
    {
        const EffectConstant& effect = constant.effects[e];
        MixerEffectSlot& slot = state->effectSlots[e];
        slot.wetGain.store(slot.unit != nullptr ? 1.0f : 0.0f, kRelaxed);
        // These three keep both connections null. Their level stays in wetGain of the slot they
        // were given as data.
        if (slot.unit == nullptr || effect.wetMixLevelIndex == kNoIndex || effect.type == kEffectDuckVolume ||
            effect.type == kEffectReceive || effect.type == kEffectSend)
            continue;
        audiokit::DSP* input = nullptr;
        audiokit::DSP* output = nullptr;
        if (MIXER_CALL(slot.unit->getInput(0, &input, nullptr)) != audiokit::kOk ||
            MIXER_CALL(slot.unit->getOutput(0, &output, &slot.wetConnection)) != audiokit::kOk)
            continue;
        if (MIXER_CALL(output->addInput(input, &slot.dryConnection)) != audiokit::kOk)
            slot.dryConnection = nullptr;
    }

    // The start values come from snapshot 0 whichever snapshot is chosen. With progress at 1 the
    // first evaluation goes straight to the target snapshot's values.
    const SnapshotConstant& start = constant.snapshots[0];
    for (size_t i = 0; i < parameters; ++i)
    {
        state->startValues[i] = i < start.valueCount ? start.values[i] : 0.0f;
        // Differs from any ordinary value, so the first evaluation counts the parameter as changed
        // and sends it.
        state->appliedValues[i] = kNoOverride;
    }
    for (uint32_t i = 0; i < constant.exposedCount; ++i)
        state->exposedOverrides[i] = kNoOverride;
    state->progress = 1.0f;
    state->duration = 0.0f;
    state->blendMode = false;
    state->targetSnapshot = startSnapshot;

    // The mixer's own units were added bypassed and are let through only now that the graph is
    // complete.
    for (uint32_t e = 0; e < effects; ++e)
        if (state->effectSlots[e].unit != nullptr)
            MIXER_CALL(state->effectSlots[e].unit->setBypass(false));
    for (uint32_t g = 0; g < groups; ++g)
        if (state->groupMeterUnits[g] != nullptr)
            MIXER_CALL(state->groupMeterUnits[g]->setBypass(false));
    // Without this flag Evaluate never suspends the mixer, however quiet it is.
    if (suspendEnabled)
        state->meterStates[0].flags.fetch_or(kFaderSuspendDetector, kRelaxed);

    // No time passes, but each value is sent once. The threshold of 10000 lets practically any
    // level count as quiet, so a mixer with the detector on, no playing channel and a countdown of
    // 0 starts out suspended.
    Evaluate(constant, *state, system, 0.0f, 10000.0f);
    return state;
}

// Accepts null, and copes with a state in which some units or groups were never made.
void DestroyState(MixerRuntimeState* state, const AudioMixerConstant&, audiokit::System& system,
                  MixerAllocator& allocator)
{
    if (state == nullptr)
        return;
    for (uint32_t e = 0; e < state->effectCount; ++e)
        if (state->effectSlots[e].unit != nullptr)
            MIXER_CALL(state->effectSlots[e].unit->release());
    for (uint32_t g = 0; g < state->groupCount; ++g)
    {
        if (state->groupMeterUnits[g] != nullptr)
            MIXER_CALL(state->groupMeterUnits[g]->release());
        if (state->groupChannelGroups[g] != nullptr)
            MIXER_CALL(state->groupChannelGroups[g]->release());
    }
    if (state->muteChannelGroup != nullptr)
        MIXER_CALL(state->muteChannelGroup->release());
    // The units hold pointers to the slots, fader states and side chain buffers, so the kit gets
    // an update after the releases and before that memory is freed.
    MIXER_CALL(system.update());
    FreeArray(allocator, state->groupMuted);
    FreeArray(allocator, state->meterStates);
    FreeArray(allocator, state->faderStates);
    FreeArray(allocator, state->groupChannelGroups);
    FreeArray(allocator, state->groupMeterUnits);
    FreeArray(allocator, state->effectSlots);
    FreeArray(allocator, state->startValues);
    FreeArray(allocator, state->currentValues);
    FreeArray(allocator, state->appliedValues);
    FreeArray(allocator, state->changed);
    FreeArray(allocator, state->blendTargets);
    FreeArray(allocator, state->exposedOverrides);
    FreeArray(allocator, state->sideChainBuffers);
    FreeArray(allocator, state);
}

// Returns the first match, or kNoIndex when no group has the identifier.
uint32_t FindGroupIndex(const AudioMixerConstant& constant, const MixerGUID& guid)
{
    for (uint32_t g = 0; g < constant.groupCount; ++g)
        if (constant.groupGUIDs[g] == guid)
            return g;
    return kNoIndex;
}

// For a muted group the caller gets the silent group instead, so sound attached there is not
// heard. An unknown identifier gives null, as does a group the kit could not create.
audiokit::ChannelGroup* GetGroupChannelGroup(const AudioMixerConstant& constant, const MixerRuntimeState& state,
                                             const MixerGUID& guid)
{
    const uint32_t g = FindGroupIndex(constant, guid);
    if (g == kNoIndex)
        return nullptr;
    return state.groupMuted[g] != 0 ? state.muteChannelGroup : state.groupChannelGroups[g];
}

void ConnectOutput(const AudioMixerConstant&, MixerRuntimeState& state, audiokit::ChannelGroup& target)
{
    if (state.groupChannelGroups[0] != nullptr)
        MIXER_CALL(target.addGroup(state.groupChannelGroups[0]));
}

// Records the mute and tells the group's plug-ins. The channel group itself is not touched; the
// change shows when GetGroupChannelGroup is next asked.
void SetGroupMuted(const AudioMixerConstant& constant, MixerRuntimeState& state, uint32_t group, bool muted)
{
    state.groupMuted[group] = muted ? 1 : 0;
    for (uint32_t e = 0; e < constant.effectCount; ++e)
    {
        const EffectConstant& effect = constant.effects[e];
        audiokit::DSP* unit = state.effectSlots[e].unit;
        if (effect.groupConstantIndex != group || effect.type < 0 || unit == nullptr)
            continue;
        void* userData = nullptr;
        // A unit without user data has no plug-in state to tell.
        if (MIXER_CALL(unit->getUserData(&userData)) != audiokit::kOk || userData == nullptr)
            continue;
        auto* pluginState = static_cast<NativeEffectState*>(userData);
        // The mixer thread rewrites the host bits of this word before each call.
        std::atomic_ref<uint32_t> flags(pluginState->flags);
        if (muted)
            flags.fetch_or(4u, kRelaxed);
        else
            flags.fetch_and(~4u, kRelaxed);
    }
}

// Evaluate refreshes the bypass only for effects whose wet level changed, so a change to a bypass
// switch in the constant needs this call.
void ApplyBypass(const AudioMixerConstant& constant, MixerRuntimeState& state)
{
    for (uint32_t e = 0; e < constant.effectCount; ++e)
        ApplyEffectBypass(constant, constant.effects[e], state.effectSlots[e]);
}

// Code 1001 gives index 1, the second name in the buffer. An index past the last name reads as
// empty, and FindEffectDefinition then finds nothing.
const char* GetPluginEffectName(const AudioMixerConstant& constant, int32_t type)
{
    // Code 0 names no entry of the buffer: it finds nothing.
    if (type < kEffectFirstPlugin)
        return "";
    return GetBufferName(constant.pluginEffectNameBuffer.Get(), constant.pluginEffectNameBufferSize,
                         uint32_t(type - kEffectFirstPlugin));
}

NativeEffectHandle* FindEffectDefinition(const char* name)
{
    if (name == nullptr || name[0] == 0)
        return nullptr;
    size_t count = 0;
    NativeEffectHandle** handles = GetNativeEffectDefinitions(&count);
    for (size_t i = 0; i < count; ++i)
    {
        const NativeEffectDefinition* definition = handles[i]->GetDefinition();
        // A name filling the field matches only a stored name that ends there.
        if (definition != nullptr && strncmp(definition->name, name, sizeof(definition->name)) == 0 &&
            name[strnlen(definition->name, sizeof(definition->name))] == 0)
            return handles[i];
    }
    return nullptr;
}

// One step of the mixer: advance the transition, compute all parameters, lay the overrides on top,
// send what changed, then decide on suspending. The constant must be the one the state was created
// from, since its indices are used here without another check.
void Evaluate(const AudioMixerConstant& constant, MixerRuntimeState& state, audiokit::System&, float deltaTime,
              float thresholdPower)
{
    // With a duration of 2, a step of 0.5 adds 0.25. A duration of 0 or less finishes at once and
    // also avoids the division.
    state.progress = state.duration > 0.0f ? state.progress + deltaTime / state.duration : 1.0f;
    state.progress = std::min(state.progress, 1.0f);
    Interpolate(constant, state, state.progress);

    // Runs after the interpolation so that an override wins over any snapshot. The transition
    // carries on underneath, and a cleared parameter returns to it in the next evaluation.
    for (uint32_t i = 0; i < constant.exposedCount; ++i)
        if (state.exposedOverrides[i] != kNoOverride && constant.exposedParameterIndices[i] < state.parameterCount)
            state.currentValues[constant.exposedParameterIndices[i]] = state.exposedOverrides[i];

    // Written as a negated equality so that a value that is not a number, which equals nothing,
    // counts as changed every time.
    for (size_t i = 0; i < state.parameterCount; ++i)
        state.changed[i] = !(state.currentValues[i] == state.appliedValues[i]);

    for (uint32_t g = 0; g < state.groupCount; ++g)
    {
        const GroupConstant& group = constant.groups[g];
        audiokit::ChannelGroup* channelGroup = state.groupChannelGroups[g];
        if (state.changed[group.volumeIndex])
        {
            const float gain = DecibelsToGain(state.currentValues[group.volumeIndex]);
            // The flag marks the fader that carries this group's gain, its own or the embedded
            // one. Setting both would risk applying the volume twice.
            for (MixerFaderState* fader : {&state.meterStates[g], &state.faderStates[g]})
            {
                if ((fader->flags.load(kRelaxed) & kFaderAppliesGain) == 0)
                    continue;
                fader->targetGain.store(gain, kRelaxed);
                if (channelGroup != nullptr)
                    MIXER_CALL(channelGroup->setAudibilityFactor(gain));
            }
        }
        if (state.changed[group.pitchIndex] && channelGroup != nullptr)
            MIXER_CALL(channelGroup->setPitch(state.currentValues[group.pitchIndex]));
    }

    for (uint32_t e = 0; e < state.effectCount; ++e)
    {
        const EffectConstant& effect = constant.effects[e];
        MixerEffectSlot& slot = state.effectSlots[e];
        if (slot.unit == nullptr)
            continue;
        if (effect.wetMixLevelIndex != kNoIndex && state.changed[effect.wetMixLevelIndex])
        {
            const float wet = DecibelsToGain(state.currentValues[effect.wetMixLevelIndex]);
            // Stored even without connections, because a send reads its level from the slot and
            // ApplyEffectBypass tests it below.
            slot.wetGain.store(wet, kRelaxed);
            if (slot.wetConnection != nullptr)
                MIXER_CALL(slot.wetConnection->setMix(wet));
            if (slot.dryConnection != nullptr)
            {
                // The dry path of an effect after another with its own dry path makes up for the level that
                // effect's wet gain took away, up to about 1 dB.
                float k = 1.0f;
                const uint32_t previous = effect.prevEffectIndex;
                if (previous < state.effectCount && state.effectSlots[previous].dryConnection != nullptr)
                    k = std::clamp(state.effectSlots[previous].wetGain.load(kRelaxed), 1.0f, 1.12f);
                // With a wet gain of 0.25 and the previous effect at 1, the dry mix is 0.75. A
                // previous gain of 2 is held at 1.12 and gives 0.84, while one of 0.5 leaves the
                // factor at 1.
                MIXER_CALL(slot.dryConnection->setMix((1.0f - wet) * k));
            }
            ApplyEffectBypass(constant, effect, slot);
        }
        for (uint32_t k = 0; k < effect.parameterCount; ++k)
        {
            const uint32_t index = effect.parameterIndices[k];
            if (!state.changed[index])
                continue;
            const audiokit::Result result = slot.unit->setParameter(int(k), state.currentValues[index]);
            // A value that is not a number is refused quietly and offered again next frame.
            if (result != audiokit::kErrInvalidFloat)
                PrintAudioKitResult(result, kAudioMixerRuntimeSourcePath, __LINE__);
        }
    }

    // Comes after all sends, as the record of what the kit was last given and the basis for the
    // next comparison.
    std::copy_n(state.currentValues, state.parameterCount, state.appliedValues);

    audiokit::ChannelGroup* master = state.groupChannelGroups[0];
    MixerFaderState& meter = state.meterStates[0];
    // A playing channel wakes the mixer whatever its level. Suspending takes all of these: nothing
    // playing, the detector on, a level below the threshold and a countdown that has reached 0.
    if (master != nullptr && IsAnyChannelPlaying(*master))
        SetSuspended(state, false);
    else if ((meter.flags.load(kRelaxed) & kFaderSuspendDetector) != 0 &&
             meter.suspendLevel.load(kRelaxed) < thresholdPower && meter.suspendCountdown.load(kRelaxed) == 0)
    {
        // At -1 the test for 0 fails, so the mixer is not suspended again each frame. SetSuspended
        // loads a new countdown once sound is back.
        meter.suspendCountdown.store(-1, kRelaxed);
        SetSuspended(state, true);
    }
}

// Only records the transition; the values move in the following evaluations. The index must be
// valid, as Interpolate uses it unchecked.
void TransitionToSnapshot(MixerRuntimeState& state, int32_t snapshot, float duration)
{
    // Asking again for the same target keeps the progress and changes just the duration: halfway
    // through 2 seconds, a new duration of 1 leaves 0.5 seconds to go. After a blend the
    // transition does start over.
    if (snapshot != state.targetSnapshot || state.blendMode)
    {
        // Starts from where the parameters are now, so breaking off a running transition causes no
        // jump.
        std::copy_n(state.currentValues, state.parameterCount, state.startValues);
        state.progress = 0.0f;
        state.blendMode = false;
        state.targetSnapshot = snapshot;
    }
    state.duration = duration;
}

// Mixes the snapshots into one set of targets by weight and starts a linear move towards it. Each
// entry of snapshots must be a valid index.
void TransitionToBlend(const AudioMixerConstant& constant, MixerRuntimeState& state, const int32_t* snapshots,
                       const float* weights, size_t count, float duration)
{
    std::fill_n(state.blendTargets, state.parameterCount, 0.0f);
    float sum = 0.0f;
    for (size_t i = 0; i < count; ++i)
        sum += weights[i] > 0.0f ? weights[i] : 0.0f;
    // Weights need not add up to 1: weights 1 and 3 give shares of 0.25 and 0.75, so values of -20
    // and 0 blend to -5. Negative weights count as 0, and with no positive weight the targets are
    // all 0.
    const float factor = sum > 0.0f ? 1.0f / sum : 0.0f;
    for (size_t i = 0; i < count; ++i)
    {
        const float weight = weights[i] > 0.0f ? weights[i] : 0.0f;
        const SnapshotConstant& snapshot = constant.snapshots[snapshots[i]];
        const size_t values = std::min<size_t>(state.parameterCount, snapshot.valueCount);
        for (size_t p = 0; p < values; ++p)
            state.blendTargets[p] += factor * weight * snapshot.values[p];
    }
    std::copy_n(state.currentValues, state.parameterCount, state.startValues);
    state.progress = 0.0f;
    state.blendMode = true;
    state.duration = duration;
}

// Only hashes are compared, so if two snapshots share a name the first one is found.
uint32_t FindSnapshotIndex(const AudioMixerConstant& constant, const char* name)
{
    const uint32_t hash = CRC32OfText(name);
    for (uint32_t s = 0; s < constant.snapshotCount; ++s)
        if (constant.snapshots[s].nameHash == hash)
            return s;
    return kNoIndex;
}

// Returns a position in the exposed list, not a parameter index; Evaluate makes that second step.
// Callers must test for kNoIndex before they pass the result on.
uint32_t FindExposedParameterIndex(const AudioMixerConstant& constant, const char* name)
{
    const uint32_t hash = CRC32OfText(name);
    for (uint32_t i = 0; i < constant.exposedCount; ++i)
        if (constant.exposedParameterNames[i] == hash)
            return i;
    return kNoIndex;
}

// The value is stored here and heard after the next Evaluate. The index must lie below the exposed
// count, since it is not checked.
void SetExposedParameter(MixerRuntimeState& state, uint32_t index, float value)
{
    state.exposedOverrides[index] = value;
}

void ClearExposedParameter(MixerRuntimeState& state, uint32_t index)
{
    state.exposedOverrides[index] = kNoOverride;
}

void ClearAllExposedParameters(const AudioMixerConstant& constant, MixerRuntimeState& state)
{
    std::fill_n(state.exposedOverrides, constant.exposedCount, kNoOverride);
}

// Searches the group's own channels first and then its child groups, depth first, and stops at the
// first one playing. A call that fails is not reported; that channel or child simply counts as
// silent.
bool IsAnyChannelPlaying(audiokit::ChannelGroup& group)
{
    int channels = 0;
    if (group.getNumChannels(&channels) == audiokit::kOk)
    {
        for (int i = 0; i < channels; ++i)
        {
            audiokit::Channel* channel = nullptr;
            bool playing = false;
            if (group.getChannel(i, &channel) == audiokit::kOk && channel != nullptr &&
                channel->isPlaying(&playing) == audiokit::kOk && playing)
                return true;
        }
    }
    int groups = 0;
    if (group.getNumGroups(&groups) != audiokit::kOk)
        return false;
    for (int i = 0; i < groups; ++i)
    {
        audiokit::ChannelGroup* child = nullptr;
        if (group.getGroup(i, &child) == audiokit::kOk && child != nullptr && IsAnyChannelPlaying(*child))
            return true;
    }
    return false;
}

// Switches the unit at the head of the master group on or off, which stops or resumes the mixer's
// processing as a whole.
void SetSuspended(MixerRuntimeState& state, bool suspend)
{
    audiokit::ChannelGroup* master = state.groupChannelGroups[0];
    audiokit::DSP* head = nullptr;
    if (master == nullptr || MIXER_CALL(master->getDSPHead(&head)) != audiokit::kOk || head == nullptr)
        return;
    bool active = false;
    MIXER_CALL(head->getActive(&active));
    // Evaluate calls this every frame while a channel plays. The call that wakes the mixer still
    // finds the head inactive and leaves the countdown at -1; the next one finds it active and
    // loads one second of samples, such as 48000. The countdown is therefore kept full for as long
    // as something plays.
    if (active && !suspend)
    {
        audiokit::System* system = nullptr;
        if (MIXER_CALL(head->getSystemObject(&system)) == audiokit::kOk && system != nullptr)
            state.meterStates[0].suspendCountdown.store(SampleRateOf(*system), kRelaxed);
    }
    MIXER_CALL(head->setActive(!suspend));
}
} // namespace AudioMixerRuntime
} // namespace mixer

/*
 * Wraps native effect definitions as kit effects and keeps the list of those on offer.
 * GetNativeEffectDefinitions asks the libraries what they provide and makes a handle with an entry
 * for each new name; a handle's CreateDSP allocates one state per unit and passes it to the kit
 * through the entry's description. The adapters in the anonymous namespace get that state back
 * from the unit, refresh the host values where the effect needs them and call the definition. The
 * entry is counted by its handle and by each state, so a definition can leave the list while its
 * units still run.
 */
#include "Runtime/Audio/mixer/NativeEffect.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "Runtime/Audio/mixer/MixerEffects.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Shims/AudioKit/DSP.h"
#include "Shims/AudioKit/System.h"

namespace
{
// Asks the unit itself for its state. The answer is null for a missing unit, a failed query or a
// unit with no user data, and the adapters turn that into kErrInvalidHandle before touching the
// effect.
NativeEffectState* StateOf(audiokit::DSPState* dspState)
{
    void* userData = nullptr;
    if (dspState == nullptr || dspState->instance == nullptr ||
        dspState->instance->getUserData(&userData) != audiokit::kOk)
        return nullptr;
    return static_cast<NativeEffectState*>(userData);
}

// An effect reports success as 0. Any other number becomes the same kit error, so the effect's own
// code is not passed on.
audiokit::Result FromEffect(int result)
{
    return result == 0 ? audiokit::kOk : audiokit::kErrUnsupported;
}

// The host values an effect sees, copied before each callback that reads them: the clock is advanced on
// the mixer's thread by the master unit.
void Refresh(NativeEffectState& state)
{
    const AudioHostState& host = *state.hostState;
    const uint32_t hostFlags = std::atomic_ref<const uint32_t>(host.stateWord).load(std::memory_order_relaxed);
    // The main thread sets and clears the muted bit of the same word: only the two host bits change here.
    std::atomic_ref<uint32_t> flags(state.flags);
    uint32_t seen = flags.load(std::memory_order_relaxed);
    // A failed exchange reloads `seen`, so a bit changed in between is kept on the next try; a
    // plain store would lose it. For example, flags 9 with host bits 2 give (9 & ~3) | 2 = 10.
    while (!flags.compare_exchange_weak(seen, (seen & ~3u) | (hostFlags & 3u), std::memory_order_relaxed))
    {
    }
    state.currentTick = std::atomic_ref<const uint64_t>(host.dspClock).load(std::memory_order_relaxed);
    state.sampleRate = uint32_t(std::atomic_ref<const int32_t>(host.sampleRate).load(std::memory_order_relaxed));
    state.dspBufferSize = std::atomic_ref<const uint32_t>(host.dspBufferLength).load(std::memory_order_relaxed);
}

const NativeEffectDefinition& DefinitionOf(const NativeEffectState& state)
{
    return state.entry->definition;
}

// Used by the release adapter and by CreateDSP when the kit refuses the unit. The entry must be
// released before the state that points to it is freed, and that release may delete the entry. The
// side-chain buffer and effectData stay with the caller.
void FreeState(NativeEffectState* state)
{
    if (state->spatializerData != nullptr)
        VANTO_FREE(kMemAudio, state->spatializerData);
    state->entry->Release();
    VANTO_FREE(kMemAudio, state);
}

audiokit::Result NativeEffect_Create(audiokit::DSPState* dspState)
{
    NativeEffectState* state = StateOf(dspState);
    if (state == nullptr)
        return audiokit::kErrInvalidHandle;
    // Done before the effect's create callback runs, so that it can already read the sample rate,
    // block size and clock.
    Refresh(*state);
    state->unit = dspState->instance;
    const NativeEffectDefinition& definition = DefinitionOf(*state);
    if ((definition.flags & kNativeEffectSpatializer) != 0)
    {
        auto* data = static_cast<NativeSpatializerData*>(
            VANTO_MALLOC_ALIGNED(kMemAudio, sizeof(NativeSpatializerData), alignof(NativeSpatializerData)));
        std::memset(data, 0, sizeof(*data));
        // Indices 0, 5, 10 and 15 are the diagonal of a 4 by 4 matrix: both matrices start as
        // identity rather than all zero.
        for (int i = 0; i < 4; ++i)
            data->listenerMatrix[i * 5] = data->sourceMatrix[i * 5] = 1.0f;
        // Stored before the create callback, which may use the block, and read by CreateDSP once
        // the kit returns.
        state->spatializerData = data;
    }
    const int result = definition.create != nullptr ? definition.create(state) : 0;
    dspState->pluginData = state;
    return FromEffect(result);
}

audiokit::Result NativeEffect_Release(audiokit::DSPState* dspState)
{
    NativeEffectState* state = StateOf(dspState);
    if (state == nullptr)
        return audiokit::kErrInvalidHandle;
    // From here StateOf finds nothing on this unit, so a later callback gets an invalid handle
    // instead of freed memory.
    dspState->instance->setUserData(nullptr);
    const NativeEffectDefinition& definition = DefinitionOf(*state);
    // The effect's release runs while its state is still whole. Its result is kept in a local
    // because FreeState may delete the entry that holds `definition`.
    const int result = definition.release != nullptr ? definition.release(state) : 0;
    FreeState(state);
    return FromEffect(result);
}

audiokit::Result NativeEffect_Process(audiokit::DSPState* dspState, float* inBuffer, float* outBuffer, unsigned length,
                                      int inChannels, int outChannels)
{
    NativeEffectState* state = StateOf(dspState);
    if (state == nullptr)
        return audiokit::kErrInvalidHandle;
    Refresh(*state);
    // A target's senders fill its buffer during one block: kept for the block that follows at once, else
    // stale and dropped first.
    bool clearAfter = false;
    if (state->sideChainBuffer != nullptr && (std::atomic_ref<uint32_t>(state->flags).load(std::memory_order_relaxed) &
                                              kNativeEffectStateSideChainTarget) != 0)
    {
        // With a length of 32 and a previous tick of 32, tick 64 differs by one block and the data
        // is kept; tick 160 differs by 128 and it is dropped. A repeated tick differs by 0 and is
        // dropped too. The buffer must hold length * inChannels floats.
        if (state->currentTick - state->previousTick == length)
            clearAfter = true;
        else
            std::fill_n(state->sideChainBuffer, size_t(length) * size_t(inChannels), 0.0f);
    }
    const NativeEffectDefinition& definition = DefinitionOf(*state);
    const int result = definition.process != nullptr
                           ? definition.process(state, inBuffer, outBuffer, length, inChannels, outChannels)
                           : 0;
    // Updated even when the effect fails, so one bad block does not look like a gap to the next.
    state->previousTick = state->currentTick;
    // The effect has read the senders' data by now; clearing it keeps this block's sum out of the
    // next one.
    if (clearAfter)
        std::fill_n(state->sideChainBuffer, size_t(length) * size_t(inChannels), 0.0f);
    return FromEffect(result);
}

// Index and value reach the effect unchecked, and the host values are not refreshed for this call.
// An effect without a setter counts as success.
audiokit::Result NativeEffect_SetFloatParameter(audiokit::DSPState* dspState, int index, float value)
{
    NativeEffectState* state = StateOf(dspState);
    if (state == nullptr)
        return audiokit::kErrInvalidHandle;
    const NativeEffectDefinition& definition = DefinitionOf(*state);
    return FromEffect(definition.setFloatParameter != nullptr ? definition.setFloatParameter(state, index, value) : 0);
}

audiokit::Result NativeEffect_GetFloatParameter(audiokit::DSPState* dspState, int index, float* value, char* valueText)
{
    NativeEffectState* state = StateOf(dspState);
    if (state == nullptr)
        return audiokit::kErrInvalidHandle;
    const NativeEffectDefinition& definition = DefinitionOf(*state);
    return FromEffect(
        definition.getFloatParameter != nullptr ? definition.getFloatParameter(state, index, value, valueText) : 0);
}

// Always ends the copy with a zero and never reads past the source field, which may lack one. With
// both sizes 16 and a 16-character name, 15 characters are copied. `capacity` must be at least 1.
void CopyName(char* to, size_t capacity, const char* from, size_t fromCapacity)
{
    std::memset(to, 0, capacity);
    const size_t length = strnlen(from, std::min(capacity - 1, fromCapacity));
    std::memcpy(to, from, length);
}

// Returns the entry with a reference count of 0: the caller has to retain it. The library's record
// is copied, and the kit's description is filled from it.
NativeEffectEntry* NewEntry(const NativeEffectDefinition& definition)
{
    auto* entry = VANTO_NEW(NativeEffectEntry, kMemAudio)();
    entry->description = {};
    entry->definition = definition;
    CopyName(entry->description.name, sizeof(entry->description.name), definition.name, sizeof(definition.name));
    // The copy keeps all 32 characters, as the list and the stored mixers compare them; the kit's name is a
    // zero-terminated text.
    std::memset(entry->definition.name, 0, sizeof(entry->definition.name));
    std::memcpy(entry->definition.name, definition.name, strnlen(definition.name, sizeof(definition.name)));
    // A definition without a parameter array is treated as having none, whatever count it states.
    const uint32_t count = definition.parameters != nullptr ? definition.parameterCount : 0;
    entry->definition.parameterCount = count;
    entry->description.numParameters = int(count);
    entry->description.create = &NativeEffect_Create;
    entry->description.release = &NativeEffect_Release;
    entry->description.read = &NativeEffect_Process;
    entry->description.setParameter = &NativeEffect_SetFloatParameter;
    entry->description.getParameter = &NativeEffect_GetFloatParameter;
    entry->parameters.assign(definition.parameters, definition.parameters + count);
    entry->kitParameters.resize_initialized(count, audiokit::DSPParameterDescription{});
    for (uint32_t i = 0; i < count; ++i)
    {
        const NativeEffectParameter& parameter = entry->parameters[i];
        audiokit::DSPParameterDescription& kit = entry->kitParameters[i];
        kit.min = parameter.min;
        kit.max = parameter.max;
        kit.defaultValue = parameter.defaultValue;
        CopyName(kit.name, sizeof(kit.name), parameter.name, sizeof(parameter.name));
        CopyName(kit.label, sizeof(kit.label), parameter.unit, sizeof(parameter.unit));
        kit.description = nullptr;
        if (parameter.description != nullptr)
        {
            const size_t length = std::strlen(parameter.description);
            char* text = static_cast<char*>(VANTO_MALLOC(kMemAudio, length + 1));
            std::memcpy(text, parameter.description, length + 1);
            // The kit's record owns this copy, and the entry's Release frees it. The record in
            // `parameters` still points to the library's text.
            kit.description = text;
        }
    }
    // Both arrays have their final size here. Resizing either one later would leave these pointers
    // dangling.
    entry->definition.parameters = entry->parameters.data();
    entry->description.parameters = entry->kitParameters.data();
    return entry;
}

dynamic_array<NativeEffectLibrary>& Libraries()
{
    static dynamic_array<NativeEffectLibrary> libraries(kMemAudio);
    return libraries;
}
} // namespace

// The count is a plain integer, so retains and releases of one entry must not overlap on different
// threads. Nothing may use the entry after the last release.
void NativeEffectEntry::Release()
{
    if (--referenceCount > 0)
        return;
    for (audiokit::DSPParameterDescription& parameter : kitParameters)
        if (parameter.description != nullptr)
            VANTO_FREE(kMemAudio, const_cast<char*>(parameter.description));
    VantoDelete(this, kMemAudio);
}

void NativeEffectHandle::Create(const NativeEffectDefinition& definition)
{
    NativeEffectEntry* entry = NewEntry(definition);
    entry->Retain();
    // The old entry goes only after the new one is built, so `definition` may belong to the entry
    // this handle already holds.
    Reset();
    m_Entry = entry;
    m_Provided = true;
    m_BuiltInType = 0;
}

void NativeEffectHandle::Reset()
{
    if (m_Entry != nullptr)
        m_Entry->Release();
    m_Entry = nullptr;
}

// `spatializerData` is written only when a spatializer unit was made; otherwise the caller's
// pointer keeps its old value. A built-in type ignores the other arguments and gets no state.
audiokit::DSP* NativeEffectHandle::CreateDSP(audiokit::System& system, void* effectData, float* sideChainBuffer,
                                             NativeSpatializerData** spatializerData) const
{
    audiokit::DSP* unit = nullptr;
    if (m_BuiltInType != 0)
        return system.createDSPByType(audiokit::DSPType(m_BuiltInType), &unit) == audiokit::kOk ? unit : nullptr;
    if (m_Entry == nullptr)
        return nullptr;
    auto* state = static_cast<NativeEffectState*>(
        VANTO_MALLOC_ALIGNED(kMemAudio, sizeof(NativeEffectState), alignof(NativeEffectState)));
    std::memset(state, 0, sizeof(*state));
    // The size covers the fields up to `entry`, the part meant for the effect; the engine's own
    // fields after it are not counted.
    state->structSize = 80;
    state->effectData = effectData;
    state->sideChainBuffer = sideChainBuffer;
    state->hostState = &GetAudioHostState();
    state->hostVersion = kNativeEffectHostVersion;
    if ((m_Entry->definition.flags & kNativeEffectSideChainTarget) != 0)
        state->flags |= kNativeEffectStateSideChainTarget;
    // This reference belongs to the state and is given back by FreeState, on failure as well as on
    // release.
    m_Entry->Retain();
    state->entry = m_Entry;
    // The kit hands the description's user data to the new unit, so two creations of one entry must not
    // overlap: every caller instantiates on the main thread.
    m_Entry->description.userData = state;
    const audiokit::Result result = system.createDSP(&m_Entry->description, &unit);
    // The description is shared by all units of the entry, so it must not keep pointing to the
    // state of one of them.
    m_Entry->description.userData = nullptr;
    if (result != audiokit::kOk || unit == nullptr)
    {
        FreeState(state);
        return nullptr;
    }
    if (spatializerData != nullptr && state->spatializerData != nullptr)
        *spatializerData = state->spatializerData;
    return unit;
}

void RegisterNativeEffectLibrary(NativeEffectLibrary library)
{
    dynamic_array<NativeEffectLibrary>& libraries = Libraries();
    if (std::find(libraries.begin(), libraries.end(), library) == libraries.end())
        libraries.push_back(library);
}

void UnregisterNativeEffectLibrary(NativeEffectLibrary library)
{
    dynamic_array<NativeEffectLibrary>& libraries = Libraries();
    // Walking backwards keeps the indices still to be visited valid when an erase shifts the later
    // elements down.
    for (size_t i = libraries.size(); i-- > 0;)
        if (libraries[i] == library)
            libraries.erase(libraries.begin() + i);
}

// Marks and sweeps: handles are first marked as not provided, the libraries mark or add theirs,
// and the unmarked ones are deleted. The returned array is the manager's own, so a later call may
// change it or delete handles taken from it.
NativeEffectHandle** GetNativeEffectDefinitions(size_t* count)
{
    *count = 0;
    AudioManager* manager = GetAudioManagerPtr();
    if (manager == nullptr || manager->IsAudioDisabled())
        return nullptr;
    dynamic_array<NativeEffectHandle*>& list = manager->GetEffectDefinitionList();
    if (list.capacity() < 1024)
        list.reserve(1024);
    for (NativeEffectHandle* handle : list)
        handle->m_Provided = handle->m_BuiltInType != 0;

    // The mixer's own library is always linked in, ahead of any other.
    const auto visit = [&](NativeEffectLibrary library)
    {
        NativeEffectDefinition** definitions = nullptr;
        const int provided = library(&definitions);
        for (int d = 0; d < provided; ++d)
        {
            const NativeEffectDefinition& definition = *definitions[d];
            // Compares at most 32 characters, which also suits a name without a closing zero.
            // Built-in handles have no definition and are skipped.
            const auto found = std::find_if(list.begin(), list.end(),
                                            [&](const NativeEffectHandle* handle)
                                            {
                                                const NativeEffectDefinition* listed = handle->GetDefinition();
                                                return listed != nullptr && strncmp(listed->name, definition.name,
                                                                                    sizeof(definition.name)) == 0;
                                            });
            // The first definition listed under a name stays, even if its library is gone and
            // another one now provides that name.
            if (found != list.end())
            {
                (*found)->m_Provided = true;
                continue;
            }
            auto* handle = VANTO_NEW(NativeEffectHandle, kMemAudio)();
            handle->Create(definition);
            list.push_back(handle);
        }
    };
    visit(&mixer::GetMixerEffectLibrary);
    for (NativeEffectLibrary library : Libraries())
        visit(library);

    for (size_t i = 0; i < list.size();)
    {
        if (list[i]->m_Provided)
        {
            ++i;
            continue;
        }
        VantoDelete(list[i], kMemAudio);
        // The last handle fills the gap and `i` stays, so that handle is checked next: [A, B, C]
        // without A becomes [C, B]. The list's order is not kept.
        list[i] = list.back();
        list.pop_back();
    }
    *count = list.size();
    return list.empty() ? nullptr : list.data();
}

// Deleting a handle drops only its own reference, so entries with living units remain until those
// are released.
void ReleaseNativeEffectDefinitions(dynamic_array<NativeEffectHandle*>& list)
{
    for (NativeEffectHandle* handle : list)
        VantoDelete(handle, kMemAudio);
    list.clear_dealloc();
}

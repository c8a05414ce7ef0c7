/*
 * Gives a mixer's stored description its memory handling. Create and Destroy bracket the life of
 * the record, and Destroy hands back each nested array before the array that holds it. The two
 * MoveRecord overloads carry an effect or a snapshot from one array to another when a shared count
 * changes, and GetBufferName reads the packed name buffers. All memory must go back to the
 * allocator it came from.
 */
#include "Runtime/Audio/mixer/AudioMixerConstant.h"

#include <new>

namespace mixer
{
namespace detail
{
// Null is accepted, so fields that were never filled can be released without a test at the call.
void ReleaseArray(MixerAllocator& allocator, void* elements)
{
    if (elements != nullptr)
        allocator.Deallocate(elements);
}

// Frees only what the records own; the block of records itself is still held and must be freed
// after this.
void ReleaseEffectArrays(MixerAllocator& allocator, EffectConstant* effects, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        ReleaseArray(allocator, effects[i].parameterIndices.Get());
}

void ReleaseSnapshotArrays(MixerAllocator& allocator, SnapshotConstant* snapshots, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        ReleaseArray(allocator, snapshots[i].values.Get());
        ReleaseArray(allocator, snapshots[i].transitionTypes.Get());
        ReleaseArray(allocator, snapshots[i].transitionIndices.Get());
    }
}

// The array goes through Get and Set because its offset counts from the field: a field at 100 with
// offset 40 means 140, but the same offset copied to a field at 500 would mean 540.
void MoveRecord(EffectConstant& to, EffectConstant& from)
{
    to.type = from.type;
    to.groupConstantIndex = from.groupConstantIndex;
    to.sendTargetEffectIndex = from.sendTargetEffectIndex;
    to.wetMixLevelIndex = from.wetMixLevelIndex;
    to.prevEffectIndex = from.prevEffectIndex;
    to.bypass = from.bypass;
    to.parameterCount = from.parameterCount;
    to.parameterIndices.Set(from.parameterIndices.Get());
    // Emptying the source leaves one owner for the array, so it cannot be given back twice.
    from.parameterCount = 0;
    from.parameterIndices.Set(nullptr);
}

void MoveRecord(SnapshotConstant& to, SnapshotConstant& from)
{
    to.nameHash = from.nameHash;
    to.valueCount = from.valueCount;
    to.values.Set(from.values.Get());
    to.defaultTransitionType = from.defaultTransitionType;
    to.transitionCount = from.transitionCount;
    to.transitionTypes.Set(from.transitionTypes.Get());
    to.transitionIndices.Set(from.transitionIndices.Get());
    from.valueCount = 0;
    from.transitionCount = 0;
    from.values.Set(nullptr);
    from.transitionTypes.Set(nullptr);
    from.transitionIndices.Set(nullptr);
}
} // namespace detail

AudioMixerConstant* AudioMixerConstant::Create(MixerAllocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(AudioMixerConstant), alignof(AudioMixerConstant));
    return memory != nullptr ? new (memory) AudioMixerConstant() : nullptr;
}

void AudioMixerConstant::Destroy(AudioMixerConstant* constant, MixerAllocator& allocator)
{
    if (constant == nullptr)
        return;
    using detail::ReleaseArray;
    AudioMixerConstant& c = *constant;
    ReleaseArray(allocator, c.groups.Get());
    detail::ReleaseElements(allocator, c.effects.Get(), c.effectCount);
    ReleaseArray(allocator, c.effectGUIDs.Get());
    ReleaseArray(allocator, c.groupGUIDs.Get());
    detail::ReleaseElements(allocator, c.snapshots.Get(), c.snapshotCount);
    ReleaseArray(allocator, c.groupNameBuffer.Get());
    ReleaseArray(allocator, c.pluginEffectNameBuffer.Get());
    ReleaseArray(allocator, c.exposedParameterNames.Get());
    ReleaseArray(allocator, c.exposedParameterIndices.Get());
    ReleaseArray(allocator, c.snapshotNameBuffer.Get());
    ReleaseArray(allocator, c.snapshotGUIDs.Get());
    // The record was built by placement new, so its destructor is called by hand before the memory
    // goes back.
    constant->~AudioMixerConstant();
    allocator.Deallocate(constant);
}

// In "a", NUL, "bc", NUL, index 1 skips one NUL, starts at 2 and returns "bc"; index 2 runs to the
// end and returns "".
const char* GetBufferName(const char* buffer, uint32_t size, uint32_t index)
{
    uint32_t at = 0;
    for (; index > 0 && at < size; ++at)
        if (buffer[at] == 0)
            --index;
    // A last name without its NUL is not read past the buffer: it reads as empty.
    for (uint32_t end = at; end < size; ++end)
        if (buffer[end] == 0)
            return buffer + at;
    return "";
}
} // namespace mixer

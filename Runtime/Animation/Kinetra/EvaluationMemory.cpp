/*
 * Creates and destroys the state that evaluation keeps between frames, and copies that state into
 * a blob, one block that holds the record and everything nested in it. The records come in two
 * forms: the creates allocate each nested array and record separately, while CopyMemoryBlob writes
 * the whole tree to a temporary buffer and copies it into a single allocation. Each form has its
 * own destroy function, and the two must not be mixed. For every record type GetBlobSize and
 * WriteBlob describe the same fields in the same order, so a change to one needs the same change
 * in the other.
 */
#include "Runtime/Animation/Kinetra/EvaluationMemory.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Animation/Kinetra/ControllerConstant.h"
#include "Runtime/Animation/Kinetra/StateMachineConstant.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/BlobWrite.h"

namespace kinetra
{
namespace
{
// Memory blobs are laid out for the running machine: native byte order, 64-bit offsets.
constexpr int kRunningPlatform = -2;
// The largest alignment a record here asks for, that of the vectors and transforms, so one block
// alignment suits every root record.
constexpr size_t kBlobBlockAlignment = 16;

// Rounds up by integer division, so the alignment must not be 0. For alignment 8, 13 gives 20 / 8
// * 8 = 16, and 16 stays 16.
size_t AlignUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// The record sizes by the blob rules: each field at its own alignment, a nested record aligned before
// and after.
struct BlobSizeCounter
{
    // End of the last field added. It includes the padding in front of fields but none after the
    // last one.
    size_t size = 0;
    // Pads first, then adds: a Word ends at 4, and an Offset after it starts at 8 and ends at 16.
    void Add(size_t bytes, size_t alignment) { size = AlignUp(size, alignment) + bytes; }
    void Word() { Add(4, 4); }
    void Flag() { Add(1, 1); }
    void Offset() { Add(8, 8); }
    void Vector() { Add(16, 16); }
    void Transform() { Add(48, 16); }
};

// Every scalar goes through here under one name, so the order of the calls and the type T fix the
// layout. A field passed with another type would move those behind it.
template <typename T> void WriteValue(::BlobWrite& writer, T value)
{
    writer.Transfer(value, "data");
}
void WriteVector(::BlobWrite& writer, const float4& value)
{
    WriteValue(writer, value.x);
    WriteValue(writer, value.y);
    WriteValue(writer, value.z);
    WriteValue(writer, value.w);
}
// The unused lane is written as well, so that a float3 fills the 16 bytes that Vector() counts.
void WriteVector(::BlobWrite& writer, const float3& value)
{
    WriteValue(writer, value.x);
    WriteValue(writer, value.y);
    WriteValue(writer, value.z);
    WriteValue(writer, value.unusedLane);
}
// Three vectors of 16 bytes, the 48 that Transform() counts.
void WriteTransform(::BlobWrite& writer, const xform& value)
{
    WriteVector(writer, value.t);
    WriteVector(writer, value.q);
    WriteVector(writer, value.s);
}

// The WriteElement overloads let WriteArray pick the writing by element type. They have to stand
// before that template, because for built-in types such as float a template finds only the
// overloads declared ahead of it.
void WriteElement(::BlobWrite& writer, const float& value)
{
    WriteValue(writer, value);
}
void WriteElement(::BlobWrite& writer, const int32_t& value)
{
    WriteValue(writer, value);
}
void WriteElement(::BlobWrite& writer, const bool& value)
{
    WriteValue(writer, value);
}
void WriteElement(::BlobWrite& writer, const float3& value)
{
    WriteVector(writer, value);
}
void WriteElement(::BlobWrite& writer, const float4& value)
{
    WriteVector(writer, value);
}

// The offset field of an array and, when it has elements, the array appended after everything so far.
template <typename T> void WriteArray(::BlobWrite& writer, uint32_t count, const OffsetPtr<T>& elements)
{
    constexpr size_t alignment = alignof(T);
    const bool present = count != 0 && !elements.IsNull();
    // The offset field is written in either case, so the parent record has the same size with or
    // without the array; an absent array leaves it null.
    writer.WriteOffsetPtr(present, nullptr, alignment);
    if (!present)
        return;
    // Three floats, for instance, push 12 bytes at alignment 4. Until Pop, writes go into the
    // array; after it they continue with the parent's next field, so the two calls must stay
    // paired.
    writer.Push(size_t(count) * sizeof(T), elements.Get(), alignment);
    for (uint32_t i = 0; i < count; ++i)
        WriteElement(writer, elements[i]);
    writer.Pop();
}

// The offset field of one record and, when it has one, the record appended (8-aligned) and written whole.
template <typename T> void WriteRecord(::BlobWrite& writer, const T* record)
{
    writer.WriteOffsetPtr(record != nullptr, nullptr, 8);
    if (record == nullptr)
        return;
    // The pushed size has to match what WriteBlob then writes, or the fields and the reserved
    // space drift apart.
    writer.Push(GetBlobSize(*record), record, 8);
    WriteBlob(*record, writer);
    writer.Pop();
}

// Writes the root record and, through WriteBlob, everything it refers to. GetBlobSize covers the
// root record alone, as nested data is pushed separately.
template <typename T> void WriteRootBlob(const T& memory, size_t alignment, dynamic_array<uint8_t>& buffer)
{
    ::BlobWrite writer(buffer, 0, kRunningPlatform);
    writer.SetReduceCopies(false);
    writer.Push(GetBlobSize(memory), &memory, alignment);
    WriteBlob(memory, writer);
    writer.Pop();
}

// The returned pointer is the start of the block, read directly as a T, so the blob layout has to
// agree with the layout of T in memory. Nested data lies in the same block and must not be freed
// by itself.
template <typename T> T* CopyRootBlob(const T& memory, size_t alignment, memory::Allocator& allocator)
{
    dynamic_array<uint8_t> buffer(kMemAnimation);
    WriteRootBlob(memory, alignment, buffer);
    // Rounded up to the block alignment so that the root record can be read whole even when its blob
    // ends in the record's tail padding.
    const size_t size = AlignUp(std::max(buffer.size(), sizeof(T)), kBlobBlockAlignment);
    void* block = allocator.Allocate(size, kBlobBlockAlignment);
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, buffer.data(), buffer.size());
    // Clears the part that the rounding added, so the end of the block never holds leftover bytes.
    std::memset(static_cast<uint8_t*>(block) + buffer.size(), 0, size - buffer.size());
    return static_cast<T*>(block);
}

// Finds the size by writing the whole blob and discarding it, so it costs nearly as much as a
// copy. The rounding must stay the same as in CopyRootBlob for the two to agree.
template <typename T> size_t RootBlobSize(const T& memory, size_t alignment)
{
    dynamic_array<uint8_t> buffer(kMemAnimation);
    WriteRootBlob(memory, alignment, buffer);
    return AlignUp(std::max(buffer.size(), sizeof(T)), kBlobBlockAlignment);
}
} // namespace

// The weight array is a separate allocation and is left null for 0 motion sets. A failure there
// gives the record back, so the caller gets either a complete memory or null.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator)
{
    void* record = allocator.Allocate(sizeof(StateMachineMemory), 8);
    if (record == nullptr)
        return nullptr;
    StateMachineMemory* memory = new (record) StateMachineMemory();
    memory->m_CurrentStateIndex = constant.m_DefaultState;
    if (constant.m_MotionSetCount != 0)
    {
        float* weights = static_cast<float*>(allocator.Allocate(constant.m_MotionSetCount * sizeof(float), 4));
        if (weights == nullptr)
        {
            allocator.Deallocate(record);
            return nullptr;
        }
        std::fill_n(weights, constant.m_MotionSetCount, 0.0f);
        // Count and pointer are set together after the allocation succeeded, so the count never
        // describes an array that is not there.
        memory->m_MotionSetCount = constant.m_MotionSetCount;
        memory->m_MotionSetAutoWeightArray.Set(weights);
    }
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    if (!memory->m_MotionSetAutoWeightArray.IsNull())
        allocator.Deallocate(memory->m_MotionSetAutoWeightArray.Get());
    allocator.Deallocate(memory);
}

// Allocates in steps: machine slots, layer weights, parameter values, then each machine's memory.
// Each step runs only if those before it succeeded, and a failure hands the partly filled record
// to DestroyControllerMemory.
ControllerMemory* CreateControllerMemory(const ControllerConstant& constant, memory::Allocator& allocator)
{
    void* record = allocator.Allocate(sizeof(ControllerMemory), 8);
    if (record == nullptr)
        return nullptr;
    ControllerMemory* memory = new (record) ControllerMemory();
    bool complete = true;
    if (constant.m_StateMachineCount != 0)
    {
        void* slots = allocator.Allocate(constant.m_StateMachineCount * sizeof(OffsetPtr<StateMachineMemory>), 8);
        complete = slots != nullptr;
        if (complete)
        {
            auto* machines = static_cast<OffsetPtr<StateMachineMemory>*>(slots);
            // The slots are raw memory until constructed here. Cleanup after a failure reads all
            // of them, so they must be null before the first machine is created.
            for (uint32_t m = 0; m < constant.m_StateMachineCount; ++m)
                new (machines + m) OffsetPtr<StateMachineMemory>();
            memory->m_StateMachineCount = constant.m_StateMachineCount;
            memory->m_StateMachineMemory.Set(machines);
        }
    }
    if (complete && constant.m_LayerCount != 0)
    {
        float* weights = static_cast<float*>(allocator.Allocate(constant.m_LayerCount * sizeof(float), 4));
        complete = weights != nullptr;
        if (complete)
        {
            for (uint32_t layer = 0; layer < constant.m_LayerCount; ++layer)
                weights[layer] = constant.m_LayerArray[layer]->m_DefaultWeight;
            memory->m_LayerCount = constant.m_LayerCount;
            memory->m_LayerWeights.Set(weights);
        }
    }
    if (complete)
    {
        ValueArray* values = CreateValueArray(constant.m_Values.Get(), allocator);
        complete = values != nullptr;
        if (complete)
        {
            // Defaults are optional; without them the values stay as CreateValueArray left them.
            if (!constant.m_DefaultValues.IsNull())
                CopyValueArray(*constant.m_DefaultValues, *values);
            memory->m_Values.Set(values);
        }
    }
    for (uint32_t m = 0; complete && m < memory->m_StateMachineCount; ++m)
    {
        StateMachineMemory* machine = CreateStateMachineMemory(*constant.m_StateMachineArray[m], allocator);
        complete = machine != nullptr;
        // Stores null when the create failed. DestroyStateMachineMemory skips that slot and the
        // untouched ones behind it.
        memory->m_StateMachineMemory[m].Set(machine);
    }
    if (!complete)
    {
        DestroyControllerMemory(memory, allocator);
        return nullptr;
    }
    return memory;
}

// Works from the inside out, because the slots must be read before their array is freed and the
// record last of all. It is for memory made by CreateControllerMemory; in a blob the nested parts
// are not allocations of their own.
void DestroyControllerMemory(ControllerMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    if (!memory->m_StateMachineMemory.IsNull())
    {
        for (uint32_t m = 0; m < memory->m_StateMachineCount; ++m)
            DestroyStateMachineMemory(memory->m_StateMachineMemory[m].Get(), allocator);
        allocator.Deallocate(memory->m_StateMachineMemory.Get());
    }
    DestroyValueArray(memory->m_Values.Get(), allocator);
    if (!memory->m_LayerWeights.IsNull())
        allocator.Deallocate(memory->m_LayerWeights.Get());
    allocator.Deallocate(memory);
}

// One block with nothing nested, so the allocation of the record is the only thing that can fail.
AvatarMemory* CreateAvatarMemory(memory::Allocator& allocator)
{
    void* record = allocator.Allocate(sizeof(AvatarMemory), alignof(AvatarMemory));
    if (record == nullptr)
        return nullptr;
    AvatarMemory* memory = new (record) AvatarMemory();
    memory->m_AvatarX = xform();
    memory->m_LeftFootX = xform();
    memory->m_RightFootX = xform();
    memory->m_Pivot = float4();
    memory->m_PivotWeight = 0.5f;
    memory->m_FirstEval = true;
    memory->m_SkeletonPoseOutputReady = false;
    return memory;
}

void DestroyAvatarMemory(AvatarMemory* memory, memory::Allocator& allocator)
{
    if (memory != nullptr)
        allocator.Deallocate(memory);
}

// The transforms end at 48, 96 and 144, the vector at 160, the word at 164 and the flags at 166.
// Rounding to the record's alignment of 16 gives 176.
size_t GetBlobSize(const AvatarMemory&)
{
    BlobSizeCounter counter;
    counter.Transform();
    counter.Transform();
    counter.Transform();
    counter.Vector();
    counter.Word();
    counter.Flag();
    counter.Flag();
    return AlignUp(counter.size, 16);
}

// The fields end at 4, 16, 20, 32, 40, 44 and 45. The end is not rounded here; CopyRootBlob makes
// up for the tail padding. The size does not depend on the values, since arrays and nested records
// count only as offsets.
size_t GetBlobSize(const ControllerMemory&)
{
    BlobSizeCounter counter;
    counter.Word();
    counter.Offset();
    counter.Word();
    counter.Offset();
    counter.Offset();
    counter.Word();
    counter.Flag();
    return counter.size;
}

// The count and the offset end at 16, the 18 words at 88 and the 7 flags at 95. Adding a field to
// WriteBlob means raising the matching loop count here.
size_t GetBlobSize(const StateMachineMemory&)
{
    BlobSizeCounter counter;
    counter.Word();
    counter.Offset();
    for (int i = 0; i < 18; ++i)
        counter.Word();
    for (int i = 0; i < 7; ++i)
        counter.Flag();
    return counter.size;
}

// Each group is a 4-byte count, 4 bytes of padding and an 8-byte offset, so six groups take 96
// bytes.
size_t GetBlobSize(const ValueArray&)
{
    BlobSizeCounter counter;
    for (int group = 0; group < 6; ++group)
    {
        counter.Word();
        counter.Offset();
    }
    return counter.size;
}

void WriteBlob(const AvatarMemory& memory, ::BlobWrite& writer)
{
    WriteTransform(writer, memory.m_AvatarX);
    WriteTransform(writer, memory.m_LeftFootX);
    WriteTransform(writer, memory.m_RightFootX);
    WriteVector(writer, memory.m_Pivot);
    WriteValue(writer, memory.m_PivotWeight);
    WriteValue(writer, memory.m_FirstEval);
    WriteValue(writer, memory.m_SkeletonPoseOutputReady);
}

// Every count comes right before the offset of its array, as in GetBlobSize. Nested data is
// appended behind what was already written, while the record's own fields stay together.
void WriteBlob(const ControllerMemory& memory, ::BlobWrite& writer)
{
    WriteValue(writer, memory.m_StateMachineCount);
    const bool machines = memory.m_StateMachineCount != 0 && !memory.m_StateMachineMemory.IsNull();
    writer.WriteOffsetPtr(machines, nullptr, 8);
    if (machines)
    {
        // The array holds one 8-byte offset per machine: two machines take 16 bytes of slots, with
        // their records appended after them. A null machine leaves a null offset in its slot.
        writer.Push(size_t(memory.m_StateMachineCount) * 8, memory.m_StateMachineMemory.Get(), 8);
        for (uint32_t i = 0; i < memory.m_StateMachineCount; ++i)
            WriteRecord(writer, memory.m_StateMachineMemory[i].Get());
        writer.Pop();
    }
    WriteValue(writer, memory.m_LayerCount);
    WriteArray(writer, memory.m_LayerCount, memory.m_LayerWeights);
    WriteRecord(writer, memory.m_Values.Get());
    WriteValue(writer, memory.m_FirstEval);
    WriteValue(writer, memory.m_InPlayback);
}

// After the weight array come eighteen 4-byte fields and then seven flags. Keeping the flags at
// the end avoids padding between the fields.
void WriteBlob(const StateMachineMemory& memory, ::BlobWrite& writer)
{
    WriteValue(writer, memory.m_MotionSetCount);
    WriteArray(writer, memory.m_MotionSetCount, memory.m_MotionSetAutoWeightArray);
    WriteValue(writer, memory.m_CurrentStateIndex);
    WriteValue(writer, memory.m_NextStateIndex);
    WriteValue(writer, memory.m_ExitStateIndex);
    WriteValue(writer, memory.m_TransitionIndex);
    WriteValue(writer, memory.m_TransitionSourceStateIndex);
    WriteValue(writer, memory.m_TransitionType);
    WriteValue(writer, memory.m_CurrentStatePreviousTime);
    WriteValue(writer, memory.m_NextStatePreviousTime);
    WriteValue(writer, memory.m_CurrentStateDuration);
    WriteValue(writer, memory.m_NextStateDuration);
    WriteValue(writer, memory.m_ExitStateDuration);
    WriteValue(writer, memory.m_CurrentStateSpeedModifier);
    WriteValue(writer, memory.m_NextStateSpeedModifier);
    WriteValue(writer, memory.m_ExitStateSpeedModifier);
    WriteValue(writer, memory.m_TransitionStartTime);
    WriteValue(writer, memory.m_TransitionTime);
    WriteValue(writer, memory.m_TransitionDuration);
    WriteValue(writer, memory.m_TransitionOffset);
    WriteValue(writer, memory.m_InInterruptedTransition);
    WriteValue(writer, memory.m_InTransition);
    WriteValue(writer, memory.m_InDynamicTransition);
    WriteValue(writer, memory.m_ActiveGotoState);
    WriteValue(writer, memory.m_FixedTransition);
    WriteValue(writer, memory.m_CleanAfterTransition);
    WriteValue(writer, memory.m_ResetPlayableGraph);
}

// The groups have the same shape but not the same alignment: vector arrays are placed by the
// alignment of their element type, bools one after the other.
void WriteBlob(const ValueArray& values, ::BlobWrite& writer)
{
    WriteValue(writer, values.m_PositionCount);
    WriteArray(writer, values.m_PositionCount, values.m_PositionValues);
    WriteValue(writer, values.m_QuaternionCount);
    WriteArray(writer, values.m_QuaternionCount, values.m_QuaternionValues);
    WriteValue(writer, values.m_ScaleCount);
    WriteArray(writer, values.m_ScaleCount, values.m_ScaleValues);
    WriteValue(writer, values.m_FloatCount);
    WriteArray(writer, values.m_FloatCount, values.m_FloatValues);
    WriteValue(writer, values.m_IntCount);
    WriteArray(writer, values.m_IntCount, values.m_IntValues);
    WriteValue(writer, values.m_BoolCount);
    WriteArray(writer, values.m_BoolCount, values.m_BoolValues);
}

// The root needs alignment 16 because it begins with a transform.
AvatarMemory* CopyMemoryBlob(const AvatarMemory& memory, memory::Allocator& allocator)
{
    return CopyRootBlob(memory, 16, allocator);
}

// Alignment 8 is enough for the root, whose widest fields are offsets; arrays that need more get
// it from their own push.
ControllerMemory* CopyMemoryBlob(const ControllerMemory& memory, memory::Allocator& allocator)
{
    return CopyRootBlob(memory, 8, allocator);
}

// One deallocation frees the root and all nested data, because they share the block. The type does
// not matter, so this serves both kinds of blob.
void DestroyMemoryBlob(void* blob, memory::Allocator& allocator)
{
    if (blob != nullptr)
        allocator.Deallocate(blob);
}

// Gives the byte count that CopyMemoryBlob would request for the same memory, rounding included.
size_t MemoryBlobSize(const AvatarMemory& memory)
{
    return RootBlobSize(memory, 16);
}

// Depends on the content as well as the type: more machines, layers or parameters make the blob
// larger, so a size kept from earlier holds only while those counts stay the same.
size_t MemoryBlobSize(const ControllerMemory& memory)
{
    return RootBlobSize(memory, 8);
}
} // namespace kinetra

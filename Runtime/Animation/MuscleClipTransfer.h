#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"

namespace MuscleClipTransferDetail
{
// What a muscle constant read from `storedBytes` bytes can occupy at most: its elements take as many bytes
// in memory as in the stream, plus the records themselves and their alignment. A stored size above it
// reserves only this much, so a damaged size cannot make the reader reserve more than the data can fill.
inline size_t MaximumMuscleClipBytes(size_t storedBytes)
{
    constexpr size_t kRecords = sizeof(kinetra::ClipMuscleConstant) + sizeof(kinetra::Clip) +
                                sizeof(kinetra::ValueArrayConstant) + 8 * alignof(kinetra::ClipMuscleConstant);
    return storedBytes + kRecords;
}

template <typename TransferFunction> size_t StoredBytesLeft(TransferFunction& transfer)
{
    if constexpr (requires { transfer.GetCachedReader(); })
        return transfer.GetCachedReader().GetBytesLeft();
    else
        return SIZE_MAX - MaximumMuscleClipBytes(0);
}
} // namespace MuscleClipTransferDetail

// A clip without a muscle constant gets a default one, first reserving `reservedBytes` in the chain so that
// the constant and the blobs read into it share one block. Null when the heap fails.
inline kinetra::ClipMuscleConstant* CreateMuscleClip(kinetra::memory::ChainedAllocator& allocator, size_t reservedBytes)
{
    allocator.Reserve(reservedBytes);
    void* memory = allocator.Allocate(sizeof(kinetra::ClipMuscleConstant), 16);
    return memory != nullptr ? new (memory) kinetra::ClipMuscleConstant() : nullptr;
}

// The clip's "m_MuscleClipSize" (the byte size of the constant with its blobs, as the clip was built) and
// "m_MuscleClip". Reading and writing give a clip without a constant a default one from its chain; the
// constant's offset pointers and blob arrays are allocated from the same chain, which the transfer carries
// as its user data for the duration. The remapper visits neither field.
template <typename TransferFunction>
void TransferMuscleClip(TransferFunction& transfer, uint32_t& muscleClipSize, kinetra::ClipMuscleConstant*& muscleClip,
                        kinetra::memory::ChainedAllocator& allocator)
{
    using namespace MuscleClipTransferDetail;
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        return;
    transfer.Transfer(muscleClipSize, "m_MuscleClipSize");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeGenerator>)
    {
        kinetra::ClipMuscleConstant generated;
        transfer.Transfer(generated, "m_MuscleClip");
    }
    else
    {
        void* const previousUserData = transfer.GetUserData();
        transfer.SetUserData(&allocator);
        if (muscleClip == nullptr)
        {
            const size_t bound = MaximumMuscleClipBytes(StoredBytesLeft(transfer));
            muscleClip = CreateMuscleClip(allocator, muscleClipSize < bound ? muscleClipSize : bound);
        }
        if (muscleClip != nullptr)
            transfer.Transfer(*muscleClip, "m_MuscleClip");
        else
        {
            kinetra::ClipMuscleConstant scratch;
            transfer.Transfer(scratch, "m_MuscleClip");
        }
        transfer.SetUserData(previousUserData);
    }
}

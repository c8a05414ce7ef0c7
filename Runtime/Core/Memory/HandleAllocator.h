#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"

// Hands out 32-bit handles: a 24-bit index and, above it, an 8-bit version that changes
// each time the index is reused, so that a stale handle can be told from a live one.
// Index 0 is reserved, so handle 0 is never valid. Freed indices are reused last in,
// first out. Not locked: one owner thread at a time.
class HandleAllocator
{
public:
    static constexpr uint32_t kIndexBits = 24;
    static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;

    explicit HandleAllocator(MemLabelIdentifier label);
    HandleAllocator(const HandleAllocator&) = delete;
    HandleAllocator& operator=(const HandleAllocator&) = delete;
    ~HandleAllocator();

    uint32_t Allocate();
    // Allocate without the version bits.
    uint32_t AllocateIndex() { return Allocate() & kIndexMask; }
    // The handle or index must be live.
    void Free(uint32_t handle);
    void FreeIndex(uint32_t index);
    bool IsValid(uint32_t handle) const;
    // Frees every live index, in increasing order.
    void FreeAll();

private:
    // Per index: while allocated, the index itself in the low 24 bits; while free, the next
    // free index. The top 8 bits hold the version.
    dynamic_array<uint32_t> m_Slots;
    // The first free index; equal to the slot count when none is free.
    uint32_t m_FreeHead;
};

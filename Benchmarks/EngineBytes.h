#pragma once

// Bytes the engine's allocators have handed out since start-up, all labels together (cumulative, so
// freed memory counts too): what a benchmarked loop allocates is the difference around it.

#include <cstdint>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

inline uint64_t EngineBytesAllocated()
{
    const MemoryManager& memory = GetMemoryManager();
    uint64_t total = 0;
    for (int i = 0; i < memory.GetRegisteredAllocatorCount(); ++i)
    {
        if (const BaseAllocator* allocator = memory.GetRegisteredAllocator(i))
            total += allocator->GetCumulativeAllocatedBytes();
    }
    return total;
}

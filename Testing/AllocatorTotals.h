#pragma once

#include <cstddef>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

// One measure of the allocators (bytes allocated now, or at the peak) summed over every registered one.
inline size_t SumOverAllocators(size_t (BaseAllocator::*measure)() const)
{
    size_t total = 0;
    MemoryManager& manager = GetMemoryManager();
    for (int i = 0; i < manager.GetRegisteredAllocatorCount(); ++i)
        total += (manager.GetRegisteredAllocator(i)->*measure)();
    return total;
}

/*
 * Supplies what the allocators share: a process-wide identifier, default conditional freeing and
 * moving reallocation built on the virtual calls, and the counters behind the memory overview.
 */
#include "Runtime/Core/Memory/BaseAllocator.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace
{
std::atomic<uint32_t> s_NextAllocatorIdentifier{16};
}

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name), m_AllocatorIdentifier(s_NextAllocatorIdentifier.fetch_add(1) + 1)
{
}

bool BaseAllocator::TryDeallocate(void* p)
{
    if (!Contains(p))
        return false;
    Deallocate(p);
    return true;
}

void* BaseAllocator::ReallocateByMoving(void* p, size_t oldSize, size_t size, int align)
{
    void* moved = Allocate(size, align);
    if (moved == nullptr)
        return nullptr;
    // Copying the smaller size keeps both blocks in bounds: shrinking from 100 to 40 bytes copies
    // 40.
    std::memcpy(moved, p, std::min(oldSize, size));
    Deallocate(p);
    return moved;
}

void BaseAllocator::RegisterAllocation(size_t allocatedBytes, size_t overheadBytes)
{
    ++m_NumAllocations;
    m_TotalAllocatedBytes += allocatedBytes;
    m_CumulativeAllocatedBytes += allocatedBytes;
    m_BookKeepingMemoryUsage += overheadBytes;
    m_PeakAllocatedBytes = std::max(m_PeakAllocatedBytes, m_TotalAllocatedBytes);
}

// Takes the same two sizes that were registered, or the unsigned totals drift or wrap; peak and
// cumulative bytes stay as they are.
void BaseAllocator::RegisterDeallocation(size_t allocatedBytes, size_t overheadBytes)
{
    --m_NumAllocations;
    m_TotalAllocatedBytes -= allocatedBytes;
    m_BookKeepingMemoryUsage -= overheadBytes;
}

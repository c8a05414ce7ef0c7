/*
 * Serves temporaries from one fixed region by advancing a free position, and passes what does not
 * fit to the overflow label's allocator. Allocation tries the region first; freeing, resizing and
 * size queries choose the path by whether the address lies in the region. Overflow blocks
 * therefore need no record here and do not enter this allocator's counters.
 */
#include "Runtime/Core/Memory/StackAllocator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
// The overflow allocators expect what the memory manager would pass them.
int OverflowAlignment(int align)
{
    // Rounds a power of two up to at least 16: 4 gives (3 | 15) + 1 = 16, while 64 gives (63 | 15)
    // + 1 = 64.
    return static_cast<int>(((static_cast<size_t>(align) - 1) | 15) + 1);
}
} // namespace

StackAllocator::StackAllocator(size_t size, MemLabelIdentifier overflowLabel, const char* name)
    : BaseAllocator(name), m_Region(static_cast<char*>(LowLevelAllocator::Malloc(size))),
      m_RegionSize(m_Region != nullptr ? size : 0), m_ConfiguredSize(size), m_OverflowLabel(overflowLabel),
      m_FreePosition(m_Region)
{
    m_TotalReservedBytes = m_RegionSize;
}

StackAllocator::~StackAllocator()
{
    LowLevelAllocator::Free(m_Region);
}

BaseAllocator* StackAllocator::GetOverflowAllocator() const
{
    return GetMemoryManager().GetAllocator(m_OverflowLabel);
}

void* StackAllocator::Allocate(size_t size, int align)
{
    if (void* p = AllocateInRegion(size, static_cast<size_t>(align)))
        return p;
    return GetOverflowAllocator()->Allocate(size, OverflowAlignment(align));
}

void* StackAllocator::Reallocate(void* p, size_t size, int align)
{
    if (p == nullptr)
        return Allocate(size, align);
    if (!InRegion(p))
        return GetOverflowAllocator()->Reallocate(p, size, OverflowAlignment(align));

    size_t oldSize = BlockSize(p);
    size_t freeAfterTop = static_cast<size_t>(m_Region + m_RegionSize - GetFreePosition());
    bool aligned = (reinterpret_cast<uintptr_t>(p) & (static_cast<uintptr_t>(align) - 1)) == 0;
    // The top block may grow in place; a lower one may not, as its neighbour follows it. The last
    // test is strict: in a 1024-byte region, a lone 64-byte block at offset 16 has 944 bytes after
    // it, so 1007 stays and 1008 moves.
    if ((oldSize >= size || p == m_Top) && aligned && oldSize + freeAfterTop > size)
    {
        Header* header = HeaderOf(p);
        header->sizeAndFreed = static_cast<uint32_t>(size << 1) | (header->sizeAndFreed & kFreedBit);
        if (p == m_Top)
            m_FreePosition = static_cast<char*>(p) + size;
        m_TotalAllocatedBytes = m_TotalAllocatedBytes - oldSize + size;
        m_PeakAllocatedBytes = std::max(m_PeakAllocatedBytes, m_TotalAllocatedBytes);
        return p;
    }

    return ReallocateByMoving(p, oldSize, size, align);
}

void StackAllocator::Deallocate(void* p)
{
    if (p == nullptr || DeallocateInRegion(p))
        return;
    GetOverflowAllocator()->Deallocate(p);
}

bool StackAllocator::TryDeallocate(void* p)
{
    Deallocate(p);
    return true;
}

bool StackAllocator::Contains(const void* p) const
{
    if (m_Top != nullptr && InRegion(p))
        return true;
    return GetOverflowAllocator()->Contains(p);
}

size_t StackAllocator::GetPtrSize(const void* p) const
{
    return InRegion(p) ? BlockSize(p) : GetOverflowAllocator()->GetPtrSize(p);
}

void StackAllocator::FrameMaintenance(bool /*cleanup*/)
{
    // Resizing may move the region, which would leave m_Top and the previousTop links pointing
    // into the old one, so it waits until no block is live.
    if (m_Top != nullptr || m_RegionSize == m_ConfiguredSize)
        return;
    if (void* region = LowLevelAllocator::Realloc(m_Region, m_ConfiguredSize))
    {
        m_Region = static_cast<char*>(region);
        m_FreePosition = m_Region;
        m_RegionSize = m_ConfiguredSize;
        m_TotalReservedBytes = m_RegionSize;
    }
}

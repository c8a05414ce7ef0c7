#include "Runtime/Core/Memory/StackAllocator.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
struct StackHeader
{
    char* previousTop;
    uint32_t sizeAndFreed; // requested size << 1, bit 0 set once freed
    uint32_t padding;
};
constexpr size_t kHeaderSize = 16;
static_assert(sizeof(StackHeader) == kHeaderSize);

constexpr uint32_t kFreedBit = 1;
// The header keeps the size in 31 bits.
constexpr size_t kMaxBlockSize = 0x7FFFFFFF;

StackHeader* HeaderOf(const void* p)
{
    return reinterpret_cast<StackHeader*>(static_cast<char*>(const_cast<void*>(p)) - kHeaderSize);
}

size_t BlockSize(const void* p)
{
    return HeaderOf(p)->sizeAndFreed >> 1;
}

uintptr_t AlignUp(uintptr_t value, size_t align)
{
    return (value + align - 1) & ~static_cast<uintptr_t>(align - 1);
}

// The overflow allocators expect what the memory manager would pass them.
int OverflowAlignment(int align)
{
    return static_cast<int>(((static_cast<size_t>(align) - 1) | 15) + 1);
}
} // namespace

StackAllocator::StackAllocator(size_t size, MemLabelIdentifier overflowLabel, const char* name)
    : BaseAllocator(name), m_Region(static_cast<char*>(LowLevelAllocator::Malloc(size))),
      m_RegionSize(m_Region != nullptr ? size : 0), m_ConfiguredSize(size), m_OverflowLabel(overflowLabel)
{
    m_TotalReservedBytes = m_RegionSize;
}

StackAllocator::~StackAllocator()
{
    LowLevelAllocator::Free(m_Region);
}

bool StackAllocator::InRegion(const void* p) const
{
    const char* c = static_cast<const char*>(p);
    return c >= m_Region && c < m_Region + m_RegionSize;
}

BaseAllocator* StackAllocator::GetOverflowAllocator() const
{
    return GetMemoryManager().GetAllocator(m_OverflowLabel);
}

const char* StackAllocator::GetFreePosition() const
{
    return m_Top != nullptr ? m_Top + BlockSize(m_Top) : m_Region;
}

void* StackAllocator::Allocate(size_t size, int align)
{
    size_t alignment = static_cast<size_t>(align);
    size_t headerSpace = AlignUp(kHeaderSize, alignment);
    if (m_Region != nullptr && size <= kMaxBlockSize)
    {
        uintptr_t alignedFree = AlignUp(reinterpret_cast<uintptr_t>(GetFreePosition()), alignment);
        uintptr_t end = reinterpret_cast<uintptr_t>(m_Region + m_RegionSize);
        if (alignedFree < end && end - alignedFree >= AlignUp(size + headerSpace, alignment))
        {
            char* user = reinterpret_cast<char*>(alignedFree + headerSpace);
            StackHeader* header = HeaderOf(user);
            header->previousTop = m_Top;
            header->sizeAndFreed = static_cast<uint32_t>(size << 1);
            m_Top = user;
            RegisterAllocation(size, kHeaderSize);
            return user;
        }
    }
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
    if ((oldSize >= size || p == m_Top) && aligned && oldSize + freeAfterTop > size)
    {
        StackHeader* header = HeaderOf(p);
        header->sizeAndFreed = static_cast<uint32_t>(size << 1) | (header->sizeAndFreed & kFreedBit);
        m_TotalAllocatedBytes = m_TotalAllocatedBytes - oldSize + size;
        m_PeakAllocatedBytes = std::max(m_PeakAllocatedBytes, m_TotalAllocatedBytes);
        return p;
    }

    return ReallocateByMoving(p, oldSize, size, align);
}

void StackAllocator::Deallocate(void* p)
{
    if (p == nullptr)
        return;
    if (!InRegion(p))
    {
        GetOverflowAllocator()->Deallocate(p);
        return;
    }
    RegisterDeallocation(BlockSize(p), kHeaderSize);
    HeaderOf(p)->sizeAndFreed |= kFreedBit;
    if (p != m_Top)
        return;
    // Fall back below every block already freed out of order.
    while (m_Top != nullptr && (HeaderOf(m_Top)->sizeAndFreed & kFreedBit) != 0)
        m_Top = HeaderOf(m_Top)->previousTop;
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
    if (m_Top != nullptr || m_RegionSize == m_ConfiguredSize)
        return;
    if (void* region = LowLevelAllocator::Realloc(m_Region, m_ConfiguredSize))
    {
        m_Region = static_cast<char*>(region);
        m_RegionSize = m_ConfiguredSize;
        m_TotalReservedBytes = m_RegionSize;
    }
}

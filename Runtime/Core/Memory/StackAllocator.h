#pragma once

#include <cstdint>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemLabel.h"

// A per-thread last-in-first-out region for short-lived temporaries (label 1). Used only
// by its own thread, so it takes no lock. Each block has a 16-byte header right before
// its user pointer: the previous top, then the requested size shifted left by one with
// bit 0 set once the block is freed. Blocks freed out of order are reclaimed when the
// blocks above them are freed. What the region cannot hold goes to the overflow label.
class StackAllocator : public BaseAllocator
{
public:
    StackAllocator(size_t size, MemLabelIdentifier overflowLabel, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* p, size_t size, int align) override;
    void Deallocate(void* p) override;
    // Always true: blocks outside the region are handed to the overflow label's allocator.
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) const override;
    // Blocks outside the region are asked of the overflow label's allocator.
    size_t GetPtrSize(const void* p) const override;
    // With the stack empty, a region whose size differs from the configured one (its
    // system allocation failed) is brought back to the configured size.
    void FrameMaintenance(bool cleanup) override;

    // The region part of Allocate and Deallocate, inline for the memory manager's label-1
    // path: null (nothing changed) when the region cannot hold the block; false (nothing
    // changed) for a pointer outside the region.
    void* AllocateInRegion(size_t size, size_t align);
    bool DeallocateInRegion(void* p);

    MemLabelIdentifier GetOverflowLabel() const { return m_OverflowLabel; }
    // Where the next block would start: the end of the top block, or the region start.
    const char* GetFreePosition() const { return m_FreePosition; }
    bool IsEmpty() const { return m_Top == nullptr; }

private:
    struct Header
    {
        char* previousTop;
        uint32_t sizeAndFreed; // requested size << 1, bit 0 set once freed
        uint32_t padding;
    };
    static constexpr size_t kHeaderSize = 16;
    static constexpr uint32_t kFreedBit = 1;
    // The header keeps the size in 31 bits.
    static constexpr size_t kMaxBlockSize = 0x7FFFFFFF;

    static Header* HeaderOf(const void* p)
    {
        return reinterpret_cast<Header*>(static_cast<char*>(const_cast<void*>(p)) - kHeaderSize);
    }
    static size_t BlockSize(const void* p) { return HeaderOf(p)->sizeAndFreed >> 1; }
    static uintptr_t AlignUp(uintptr_t value, size_t align) { return (value + align - 1) & ~uintptr_t(align - 1); }

    bool InRegion(const void* p) const
    {
        const char* c = static_cast<const char*>(p);
        return c >= m_Region && c < m_Region + m_RegionSize;
    }
    BaseAllocator* GetOverflowAllocator() const;

    char* m_Region;
    size_t m_RegionSize;
    size_t m_ConfiguredSize;
    MemLabelIdentifier m_OverflowLabel;
    // User pointer of the most recent live block; null when the stack is empty.
    char* m_Top = nullptr;
    // Always the end of the top block, or the region start when the stack is empty; kept
    // so that allocation need not read the top block's header.
    char* m_FreePosition;
};

inline void* StackAllocator::AllocateInRegion(size_t size, size_t align)
{
    static_assert(sizeof(Header) == kHeaderSize);
    const size_t headerSpace = AlignUp(kHeaderSize, align);
    const uintptr_t alignedFree = AlignUp(reinterpret_cast<uintptr_t>(m_FreePosition), align);
    const uintptr_t end = reinterpret_cast<uintptr_t>(m_Region + m_RegionSize);
    // An empty (failed) region has end 0, so the first test refuses it.
    if (size > kMaxBlockSize || alignedFree >= end || end - alignedFree < AlignUp(size + headerSpace, align))
        return nullptr;
    char* user = reinterpret_cast<char*>(alignedFree + headerSpace);
    Header* header = HeaderOf(user);
    header->previousTop = m_Top;
    header->sizeAndFreed = static_cast<uint32_t>(size << 1);
    m_Top = user;
    m_FreePosition = user + size;
    ++m_NumAllocations;
    m_TotalAllocatedBytes += size;
    m_BookKeepingMemoryUsage += kHeaderSize;
    if (m_TotalAllocatedBytes > m_PeakAllocatedBytes)
        m_PeakAllocatedBytes = m_TotalAllocatedBytes;
    return user;
}

inline bool StackAllocator::DeallocateInRegion(void* p)
{
    if (!InRegion(p))
        return false;
    Header* header = HeaderOf(p);
    --m_NumAllocations;
    m_TotalAllocatedBytes -= header->sizeAndFreed >> 1;
    m_BookKeepingMemoryUsage -= kHeaderSize;
    header->sizeAndFreed |= kFreedBit;
    if (p != m_Top)
        return true;
    // Fall back below every block already freed out of order.
    char* top = header->previousTop;
    while (top != nullptr && (HeaderOf(top)->sizeAndFreed & kFreedBit) != 0)
        top = HeaderOf(top)->previousTop;
    m_Top = top;
    m_FreePosition = top != nullptr ? top + BlockSize(top) : m_Region;
    return true;
}

#pragma once

#include <cstddef>
#include <cstdint>

// The interface every allocator of the memory manager implements. Statistics are kept
// by each allocator itself, under its own lock where it has one.
class BaseAllocator
{
public:
    // The name is a constant text printed in the memory overview; it is not copied.
    explicit BaseAllocator(const char* name);
    virtual ~BaseAllocator() = default;

    BaseAllocator(const BaseAllocator&) = delete;
    BaseAllocator& operator=(const BaseAllocator&) = delete;

    // Alignment is a power of two; null when the request cannot be served.
    virtual void* Allocate(size_t size, int align) = 0;
    virtual void* Reallocate(void* p, size_t size, int align) = 0;
    virtual void Deallocate(void* p) = 0;
    // Deallocates when the block is this allocator's; false (and nothing changed) otherwise.
    virtual bool TryDeallocate(void* p);
    virtual bool Contains(const void* p) const = 0;
    // The size requested for the block.
    virtual size_t GetPtrSize(const void* p) const = 0;
    // Only the per-thread allocator answers false (when the calling thread owns no stack).
    virtual bool IsAssigned() const { return true; }
    virtual bool CheckIntegrity() { return true; }

    virtual size_t GetAllocatedMemorySize() const { return m_TotalAllocatedBytes; }
    virtual size_t GetReservedMemorySize() const { return m_TotalReservedBytes; }
    virtual size_t GetPeakAllocatedMemorySize() const { return m_PeakAllocatedBytes; }
    virtual size_t GetOverheadMemorySize() const { return m_BookKeepingMemoryUsage; }
    virtual uint32_t GetNumberOfAllocations() const { return m_NumAllocations; }
    // Every byte ever handed out, freed or not: what a stretch of work allocated is a difference of two.
    virtual uint64_t GetCumulativeAllocatedBytes() const { return m_CumulativeAllocatedBytes; }

    virtual void ThreadInitialize(BaseAllocator* /*allocator*/) {}
    virtual void ThreadCleanup() {}
    virtual void FrameMaintenance(bool /*cleanup*/) {}

    const char* GetName() const { return m_Name; }
    // From a process-wide counter; the first allocator created gets 17.
    uint32_t GetAllocatorIdentifier() const { return m_AllocatorIdentifier; }

protected:
    // Reallocation by moving: a new block from this allocator, the smaller of the two sizes
    // copied, the old block freed. Null (old block kept) when the new block cannot be had.
    void* ReallocateByMoving(void* p, size_t oldSize, size_t size, int align);

    void RegisterAllocation(size_t allocatedBytes, size_t overheadBytes);
    void RegisterDeallocation(size_t allocatedBytes, size_t overheadBytes);

    const char* m_Name;
    uint32_t m_AllocatorIdentifier;
    uint32_t m_NumAllocations = 0;
    size_t m_TotalAllocatedBytes = 0;
    size_t m_TotalReservedBytes = 0;
    size_t m_PeakAllocatedBytes = 0;
    size_t m_BookKeepingMemoryUsage = 0;
    uint64_t m_CumulativeAllocatedBytes = 0;
};

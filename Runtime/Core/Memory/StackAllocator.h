#pragma once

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

    MemLabelIdentifier GetOverflowLabel() const { return m_OverflowLabel; }
    // Where the next block would start: the end of the top block, or the region start.
    const char* GetFreePosition() const;
    bool IsEmpty() const { return m_Top == nullptr; }

private:
    bool InRegion(const void* p) const;
    BaseAllocator* GetOverflowAllocator() const;

    char* m_Region;
    size_t m_RegionSize;
    size_t m_ConfiguredSize;
    MemLabelIdentifier m_OverflowLabel;
    // User pointer of the most recent live block; null when the stack is empty.
    char* m_Top = nullptr;
};

#pragma once

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/OwnerBiasedLock.h"

// A pooled heap over LowLevelAllocator: large pools from the system heap carved by a
// TLSF allocator (one instance per pool); requests too large for a pool get a direct
// system block with a small header. The memory manager's bootstrap heap is one.
// Built with VANTO_SYSTEM_HEAP (sanitizer builds) every block is a direct block, so the
// sanitizers see each one.
class DynamicHeapAllocator : public BaseAllocator
{
public:
    // Requests whose adjusted size is below smallPoolLimit use the small-pool list
    // (0 sends everything to the large-pool list). With useLocking every operation
    // holds the lock, which costs no atomic instruction on the constructing thread until
    // another thread first takes it.
    DynamicHeapAllocator(size_t poolSize, size_t smallPoolLimit, bool useLocking, const char* name);
    // Returns every pool; direct blocks are left to the system.
    ~DynamicHeapAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* p, size_t size, int align) override;
    void Deallocate(void* p) override;
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;
    // Verifies every pool's free lists and block chain; false when a pool is damaged.
    bool CheckIntegrity() override;

private:
    // Lists are circular through a sentinel link.
    struct PoolLink
    {
        PoolLink* prev;
        PoolLink* next;
    };
    struct PoolElement;
    struct LargeAllocation;

    // The pools behind the front one, oldest first, then a new pool; null when none serves.
    void* AllocateFromOtherPools(PoolLink& list, size_t size, int align);
    void* AllocateFromPool(PoolElement& pool, size_t size, int align);
    void* AllocateLarge(size_t size, int align);
    PoolElement* FindPool(const void* p) const;
    void ReleaseFromPool(PoolElement& pool, void* p);
    void ReleasePool(PoolElement& pool);
    static void LinkFront(PoolLink& list, PoolLink& link);
    static void Unlink(PoolLink& link);

    size_t m_SmallPoolLimit;
    PoolLink m_SmallPools;
    PoolLink m_LargePools;
    mutable OwnerBiasedLock m_Lock; // without atomics for the thread that made the heap
    bool m_UseLocking;
    size_t m_PoolSize;
    LargeAllocation* m_LargeAllocations = nullptr; // newest first
};

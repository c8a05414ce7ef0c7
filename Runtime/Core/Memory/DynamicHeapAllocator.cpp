/*
 * Routes each request to a TLSF pool or to a direct system block and keeps the statistics for
 * both. Allocate first tries the front pool of the list chosen by size, then the older pools, then
 * a new pool, and last a direct block. A release searches the pool address ranges first and the
 * direct-block records second, and a pool whose last block goes is handed back at once. The lists,
 * records and statistics are shared by all operations, so the private helpers rely on the public
 * method that called them to hold the lock where one is needed.
 */
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/Tlsf.h"
#include "Runtime/Core/Threads/ThreadId.h"

// Both records come from the system heap so that the allocator never depends on itself.
struct DynamicHeapAllocator::PoolElement : PoolLink
{
    tlsf_t control;
    char* memory;
    // The real size in bytes, which can be smaller than the configured one when the system heap
    // was short of memory.
    uint32_t size;
    uint32_t count; // live blocks; the pool is returned to the system when it drops to 0
};

// Kept apart from the block it describes, so a lookup can compare an unknown pointer with userPtr
// without reading memory the heap may not own.
struct DynamicHeapAllocator::LargeAllocation
{
    LargeAllocation* next;
    // The address the system heap returned, which is the one to free; userPtr lies at least 8
    // bytes further on.
    void* block;
    void* userPtr;
    size_t blockSize;
    size_t size;
};

namespace
{
// In front of a direct block's user pointer: the requested size shifted left by one, bit 0
// set when a gap of 0xAA bytes precedes it (its length is then in the 4 bytes before).
constexpr size_t kLargeHeaderSize = 8;
// Retries after the first failed attempt. The waits before them are 50, 100, 150 and 200 ms, so a
// request that fails for good takes at least half a second.
constexpr int kLargeAllocationProbes = 4;

// Remembers the decision as a pointer, null for no locking, so the destructor undoes exactly what
// the constructor did even on an early return.
class ConditionalLock
{
public:
    ConditionalLock(OwnerBiasedLock& heapLock, bool lock) : m_Lock(lock ? &heapLock : nullptr)
    {
        if (m_Lock != nullptr)
            m_Lock->Lock();
    }
    ~ConditionalLock()
    {
        if (m_Lock != nullptr)
            m_Lock->Unlock();
    }
    ConditionalLock(const ConditionalLock&) = delete;
    ConditionalLock& operator=(const ConditionalLock&) = delete;

private:
    OwnerBiasedLock* m_Lock;
};

// Needs a power of two as alignment and a sum that does not wrap. For 100 and 16, 115 with its low
// four bits cleared gives 112.
size_t AlignHeapSize(size_t value, size_t align)
{
    return (value + align - 1) & ~(align - 1);
}

// Rounds the request to the alignment and, above 32 bytes, up to the start of its next
// TLSF second-level class so that a block of the found list always fits. False when the
// request (or the direct block it may become) cannot be represented.
bool AdjustRequestSize(size_t size, size_t align, size_t& adjusted)
{
    size_t largeBlockSize;
    // Tests the very sum that AllocateLarge later forms without a check. Passing it also means
    // that the rounding to the alignment below cannot wrap.
    if (__builtin_add_overflow(size, align - 1 + kLargeHeaderSize, &largeBlockSize))
        return false;
    adjusted = AlignHeapSize(size, align);
    if (adjusted > 32)
    {
        // Each power-of-two range is split into 32 classes. For 5000 at alignment 16, adjusted is
        // 5008, its top bit is 12 and the mask is 127, so the result is 5120. Values up to 32 skip
        // this because the shift count would turn negative below 32.
        const size_t classMask = (size_t(1) << (63 - __builtin_clzll(adjusted) - 5)) - 1;
        // Can still wrap for a huge request that passed the first test, since the mask may be as
        // large as 2^58 - 1.
        if (__builtin_add_overflow(adjusted, classMask, &adjusted))
            return false;
        adjusted &= ~classMask;
    }
    return true;
}

// Valid for direct blocks alone, because a pool block has no such header. The copy avoids a
// misaligned read when the alignment is below 8, and the shift drops the gap flag.
size_t LargeRequestedSize(const void* p)
{
    uint64_t header;
    std::memcpy(&header, static_cast<const char*>(p) - kLargeHeaderSize, sizeof(header));
    return static_cast<size_t>(header >> 1);
}
} // namespace

// Both sentinels start out linked to themselves, which is the empty list. No pool is reserved
// until a request needs one.
DynamicHeapAllocator::DynamicHeapAllocator(size_t poolSize, size_t smallPoolLimit, bool useLocking, const char* name)
    : BaseAllocator(name),
      m_SmallPoolLimit(smallPoolLimit), m_SmallPools{&m_SmallPools, &m_SmallPools}, m_LargePools{&m_LargePools,
                                                                                                 &m_LargePools},
      m_UseLocking(useLocking), m_PoolSize(poolSize)
{
    // PoolElement stores its size in 32 bits.
    VANTO_ASSERT(poolSize <= UINT32_MAX);
}

DynamicHeapAllocator::~DynamicHeapAllocator()
{
    for (PoolLink* list : {&m_SmallPools, &m_LargePools})
    {
        // ReleasePool unlinks the element, so reading list->next again advances the loop. Blocks
        // still live in the pool go with it.
        while (list->next != list)
            ReleasePool(*static_cast<PoolElement*>(list->next));
    }
}

// Makes the link the first pool that Allocate will try. The old first link is reached through
// list.next, so that field has to be overwritten last.
void DynamicHeapAllocator::LinkFront(PoolLink& list, PoolLink& link)
{
    link.prev = &list;
    link.next = list.next;
    list.next->prev = &link;
    list.next = &link;
}

// The sentinel guarantees a neighbour on both sides, so no end of the list needs a special case.
// The link's own pointers stay stale until it is linked again.
void DynamicHeapAllocator::Unlink(PoolLink& link)
{
    link.prev->next = link.next;
    link.next->prev = link.prev;
}

// Inline: every pooled allocation is one of these, and the call cost more than the bookkeeping.
[[gnu::always_inline]] inline void* DynamicHeapAllocator::AllocateFromPool(PoolElement& pool, size_t size, int align)
{
    void* p = tlsf_allocate_aligned(pool.control, static_cast<size_t>(align), size);
    if (p == nullptr)
        return nullptr;
    ++pool.count;
    // Counts the usable size, not the request: one byte may count as 24. ReleaseFromPool subtracts
    // the same measure, which keeps the totals balanced.
    RegisterAllocation(tlsf_usable_size(p), 0);
    return p;
}

void* DynamicHeapAllocator::Allocate(size_t size, int align)
{
    VANTO_ASSERT(align > 0 && (align & (align - 1)) == 0);
    ConditionalLock lock(m_Lock, m_UseLocking);
    size_t adjusted;
    if (!AdjustRequestSize(size, static_cast<size_t>(align), adjusted))
    {
        ReportLogMessage("Size overflow in allocator.", 0, "", 96, kLogModeAllocatorError, 0, 0, 0);
        return nullptr;
    }
#if !defined(VANTO_SYSTEM_HEAP)
    // TLSF serves no empty block; such requests go straight to a direct block.
    if (adjusted != 0 && adjusted < m_PoolSize)
    {
        // The adjusted size decides, so a request slightly under the limit can round up into the
        // large-pool list.
        PoolLink& list = adjusted < m_SmallPoolLimit ? m_SmallPools : m_LargePools;
        // The most recently successful pool, tried here: nearly every request ends in it.
        if (list.next != &list)
        {
            if (void* p = AllocateFromPool(*static_cast<PoolElement*>(list.next), adjusted, align))
                return p;
        }
        if (void* p = AllocateFromOtherPools(list, adjusted, align))
            return p;
    }
#endif
    // Gets the original size, so the header and statistics of a direct block show exactly what was
    // asked for. Requests that no pool could serve also end here.
    return AllocateLarge(size, align);
}

void* DynamicHeapAllocator::AllocateFromOtherPools(PoolLink& list, size_t size, int align)
{
    // From a quarter of the pool size on, a request gets no search and no new pool: with 64 KiB
    // pools, 16384 bytes either fit the front pool or become a direct block.
    if (size >= m_PoolSize / 4)
        return nullptr;

    // Oldest first: older pools tend to be fuller, which lets younger ones drain and go.
    PoolLink* front = list.next;
    // Stops before the front pool, which Allocate has already tried. In an empty list both ends
    // are the sentinel and the loop does not run.
    for (PoolLink* link = list.prev; link != front; link = link->prev)
    {
        PoolElement& pool = *static_cast<PoolElement*>(link);
        if (void* p = AllocateFromPool(pool, size, align))
        {
            // Relinking during the walk is fine because the function returns right after it.
            Unlink(pool);
            LinkFront(list, pool);
            return p;
        }
    }

    size_t poolSize = m_PoolSize;
    void* memory = LowLevelAllocator::Malloc(poolSize);
    // Settles for a smaller pool while half the size still exceeds twice the request. For 1000
    // bytes the last size tried from 64 KiB down is 2048.
    while (memory == nullptr && poolSize / 2 > 2 * size)
    {
        poolSize /= 2;
        memory = LowLevelAllocator::Malloc(poolSize);
    }
    if (memory == nullptr)
        return nullptr;
    const tlsf_t control = tlsf_create(memory, poolSize);
    PoolElement* pool =
        control != nullptr ? static_cast<PoolElement*>(LowLevelAllocator::Malloc(sizeof(PoolElement))) : nullptr;
    if (pool == nullptr)
    {
        // Reached when either the control or the record could not be made. The pool is not yet
        // linked or counted, so the memory is all there is to undo.
        LowLevelAllocator::Free(memory);
        return nullptr;
    }
    pool->control = control;
    pool->memory = static_cast<char*>(memory);
    // Must be the size really obtained, because FindPool uses it as the range and ReleasePool
    // subtracts it from the reserved total.
    pool->size = static_cast<uint32_t>(poolSize);
    pool->count = 0;
    m_TotalReservedBytes += poolSize;
    // Linked before the first allocation because ReleasePool, called below on failure, unlinks it.
    LinkFront(list, *pool);

    void* p = AllocateFromPool(*pool, size, align);
    // A pool halved below what the request needs would otherwise stay empty forever.
    if (p == nullptr)
        ReleasePool(*pool);
    return p;
}

void* DynamicHeapAllocator::AllocateLarge(size_t size, int align)
{
    // Cannot wrap, since AdjustRequestSize has tested the same sum. The slack of align - 1 leaves
    // room to align the user pointer behind the header wherever the block starts.
    const size_t blockSize = size + static_cast<size_t>(align - 1) + kLargeHeaderSize;
    void* block = LowLevelAllocator::Malloc(blockSize);
    for (int probe = 1; block == nullptr && probe <= kLargeAllocationProbes; ++probe)
    {
        PrintfConsole(
            "DynamicHeapAllocator allocation probe %d failed - Could not get memory for large allocation %llu.\n",
            probe, static_cast<unsigned long long>(size));
        std::this_thread::sleep_for(std::chrono::milliseconds(50 * probe));
        block = LowLevelAllocator::Malloc(blockSize);
    }
    LargeAllocation* record =
        block != nullptr ? static_cast<LargeAllocation*>(LowLevelAllocator::Malloc(sizeof(LargeAllocation))) : nullptr;
    if (record == nullptr)
    {
        LowLevelAllocator::Free(block);
        PrintfConsole("DynamicHeapAllocator out of memory - Could not get memory for large allocation %llu!\n",
                      static_cast<unsigned long long>(size));
        return nullptr;
    }

    char* start = static_cast<char*>(block);
    // With alignment 64 and a block at 0x1010, start plus header is 0x1018, so user becomes
    // 0x1040, the header sits at 0x1038 and the gap is 40 bytes.
    char* user = reinterpret_cast<char*>(
        AlignHeapSize(reinterpret_cast<uintptr_t>(start + kLargeHeaderSize), static_cast<size_t>(align)));
    const size_t gap = static_cast<size_t>(user - kLargeHeaderSize - start);
    std::memset(start, 0xAA, gap);
    if (gap != 0)
    {
        // The length replaces the last 4 filler bytes, so a gap must be at least 4 long. That
        // holds for system blocks at multiples of 8, where the gap is zero or a multiple of 8.
        const uint32_t gapLength = static_cast<uint32_t>(gap);
        std::memcpy(user - kLargeHeaderSize - sizeof(gapLength), &gapLength, sizeof(gapLength));
    }
    // For 300000 bytes behind a gap the stored value is 600001.
    const uint64_t header = (static_cast<uint64_t>(size) << 1) | (gap != 0 ? 1u : 0u);
    std::memcpy(user - kLargeHeaderSize, &header, sizeof(header));

    record->next = m_LargeAllocations;
    record->block = block;
    record->userPtr = user;
    record->blockSize = blockSize;
    record->size = size;
    m_LargeAllocations = record;

    // Reserved grows by the request alone; header and slack are reported as overhead, 23 bytes at
    // alignment 16.
    m_TotalReservedBytes += size;
    RegisterAllocation(size, blockSize - size);
    return user;
}

// Matches any address inside a pool's range, not just the start of a live block. The search is
// linear over both lists.
DynamicHeapAllocator::PoolElement* DynamicHeapAllocator::FindPool(const void* p) const
{
    const char* address = static_cast<const char*>(p);
    for (const PoolLink* list : {&m_SmallPools, &m_LargePools})
    {
        for (PoolLink* link = list->next; link != list; link = link->next)
        {
            PoolElement* pool = static_cast<PoolElement*>(link);
            if (address >= pool->memory && address < pool->memory + pool->size)
                return pool;
        }
    }
    return nullptr;
}

[[gnu::always_inline]] inline void DynamicHeapAllocator::ReleaseFromPool(PoolElement& pool, void* p)
{
    // The size has to be read while the block is still allocated.
    RegisterDeallocation(tlsf_usable_size(p), 0);
    tlsf_release(pool.control, p);
    // The pool and its record may be gone after this, so callers must not touch them again.
    if (--pool.count == 0)
        ReleasePool(pool);
}

// Frees the record last, because the list links, the size and the memory pointer are all read from
// it.
void DynamicHeapAllocator::ReleasePool(PoolElement& pool)
{
    Unlink(pool);
    m_TotalReservedBytes -= pool.size;
    LowLevelAllocator::Free(pool.memory);
    LowLevelAllocator::Free(&pool);
}

void DynamicHeapAllocator::Deallocate(void* p)
{
    // Called outside the assertion so that the release happens whatever the macro does with its
    // argument.
    const bool released = TryDeallocate(p);
    VANTO_ASSERT(released);
}

bool DynamicHeapAllocator::TryDeallocate(void* p)
{
    if (p == nullptr)
        return true;
    ConditionalLock lock(m_Lock, m_UseLocking);
    if (PoolElement* pool = FindPool(p))
    {
        ReleaseFromPool(*pool, p);
        return true;
    }

    // Walks the address of each link, so removing the newest record works like removing one
    // further down. Only the exact user pointer matches.
    LargeAllocation** link = &m_LargeAllocations;
    while (*link != nullptr && (*link)->userPtr != p)
        link = &(*link)->next;
    LargeAllocation* record = *link;
    if (record == nullptr)
        return false;
    *link = record->next;
    // Mirrors the figures AllocateLarge added, taken from the record and not from the header in
    // the block.
    m_TotalReservedBytes -= record->size;
    RegisterDeallocation(record->size, record->blockSize - record->size);
    LowLevelAllocator::Free(record->block);
    LowLevelAllocator::Free(record);
    return true;
}

void* DynamicHeapAllocator::Reallocate(void* p, size_t size, int align)
{
    // This case and the zero-size one are settled before the lock is taken here, as Allocate and
    // Deallocate take it themselves.
    if (p == nullptr)
        return Allocate(size, align);
    if (size == 0)
    {
        Deallocate(p);
        return nullptr;
    }
    VANTO_ASSERT(align > 0 && (align & (align - 1)) == 0);
    ConditionalLock lock(m_Lock, m_UseLocking);
    size_t oldSize;
    if (PoolElement* pool = FindPool(p))
    {
        // Read before the resize, which changes what the block reports.
        oldSize = tlsf_usable_size(p);
        size_t alignedSize;
        // An overflow skips the resize and leaves the outcome to the moving path, which gets the
        // unrounded size.
        if (!__builtin_add_overflow(size, static_cast<size_t>(align - 1), &alignedSize))
        {
            alignedSize &= ~static_cast<size_t>(align - 1);
            if (void* resized = tlsf_resize(pool->control, p, static_cast<size_t>(align), alignedSize))
            {
                // Adds the new size before taking off the old one, so the peak counts both for a
                // moment: growing a lone block from 112 to 208 usable bytes records a peak of 320.
                // The number of allocations stays the same.
                m_TotalAllocatedBytes += tlsf_usable_size(resized);
                m_PeakAllocatedBytes = std::max(m_PeakAllocatedBytes, m_TotalAllocatedBytes);
                m_TotalAllocatedBytes -= oldSize;
                return resized;
            }
        }
    }
    else
    {
        // Direct blocks are not resized in place, not even to shrink. The header is read
        // unchecked, so p must belong to this heap.
        oldSize = LargeRequestedSize(p);
    }

    return ReallocateByMoving(p, oldSize, size, align);
}

bool DynamicHeapAllocator::Contains(const void* p) const
{
    // With locking turned off, a caller outside the main thread still takes the lock here and in
    // GetPtrSize.
    ConditionalLock lock(m_Lock, m_UseLocking || !CurrentThread::IsMainThread());
    if (FindPool(p) != nullptr)
        return true;
    for (const LargeAllocation* record = m_LargeAllocations; record != nullptr; record = record->next)
    {
        if (record->userPtr == p)
            return true;
    }
    return false;
}

// Gives the usable size for a pool block, which may exceed the request, and the exact request for
// a direct block. A pointer the heap does not own is not detected.
size_t DynamicHeapAllocator::GetPtrSize(const void* p) const
{
    ConditionalLock lock(m_Lock, m_UseLocking || !CurrentThread::IsMainThread());
    if (FindPool(p) != nullptr)
        return tlsf_usable_size(p);
    return LargeRequestedSize(p);
}

namespace
{
// Carries the pool's bounds in and the findings out through the untyped user pointer of
// tlsf_walk_blocks.
struct PoolWalk
{
    const char* begin;
    const char* end;
    uint32_t usedBlocks;
    bool inside;
};

void CheckPoolBlock(void* ptr, size_t size, bool used, void* user)
{
    PoolWalk& walk = *static_cast<PoolWalk*>(user);
    const char* start = static_cast<const char*>(ptr);
    // Once false, the flag stays false for the rest of the walk.
    walk.inside = walk.inside && start >= walk.begin && start + size <= walk.end;
    if (used)
        ++walk.usedBlocks;
}
} // namespace

bool DynamicHeapAllocator::CheckIntegrity()
{
    ConditionalLock lock(m_Lock, m_UseLocking);
    bool intact = true;
    for (PoolLink* list : {&m_SmallPools, &m_LargePools})
    {
        for (PoolLink* link = list->next; link != list; link = link->next)
        {
            PoolElement& pool = *static_cast<PoolElement*>(link);
            if (tlsf_verify(pool.control) != 0)
            {
                intact = false;
                // A pool that failed verification is not walked, since the walk depends on the
                // same block chain; the remaining pools are still checked.
                continue;
            }
            PoolWalk walk{pool.memory, pool.memory + pool.size, 0, true};
            tlsf_walk_blocks(pool.control, CheckPoolBlock, &walk);
            // The count catches a mismatch between the heap's own bookkeeping and the blocks
            // marked as used, which the TLSF check has no knowledge of.
            intact = intact && walk.inside && walk.usedBlocks == pool.count;
        }
    }
    return intact;
}

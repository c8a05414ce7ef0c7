#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

// Job temporaries (label 2) from any thread: lock-free bump allocation inside fixed
// blocks, each block recycled once every allocation in it is freed. No allocation may
// live longer than four frames. What the blocks cannot serve goes to label 3.
class ThreadsafeLinearAllocator : public BaseAllocator
{
public:
    ThreadsafeLinearAllocator(size_t blockSize, int maxBlocks, const char* name);
    // Frees every block and the table.
    ~ThreadsafeLinearAllocator() override;

    void* Allocate(size_t size, int align) override;
    // In place when the block is large enough and aligned; otherwise moved.
    void* Reallocate(void* p, size_t size, int align) override;
    // A pointer that is not a live block of this allocator (foreign, or freed already) is
    // reported and left alone.
    void Deallocate(void* p) override;
    // Always true.
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;
    // Sum of the used bytes of the blocks that have users.
    size_t GetAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;

    // Advances the frame index and warns about allocations made four frame advances ago
    // that are still live; with `cleanup` (at shutdown) also about any block still in use.
    void FrameMaintenance(bool cleanup) override;

    // Makes a block without users, or a new block, current; false when every block is in
    // use and no more may be made. The caller holds the mutex.
    bool SelectFreeBlock();

    int GetBlockCount() const { return m_BlockCount.load(); }
    int GetCurrentBlockIndex() const { return m_CurrentBlock.load(); }
    int GetOverflowCount() const { return m_OverflowCount.load(); }

private:
    // The used offset (low 32 bits) and the user count (high 32 bits) share one atomic word,
    // so that reserving space and becoming a user is a single atomic step.
    struct Block
    {
        char* memory;
        std::atomic<uint64_t> state;
    };
    static constexpr uint64_t kOneUser = uint64_t(1) << 32;
    static uint32_t UsedOffsetOf(uint64_t state) { return static_cast<uint32_t>(state); }
    static uint32_t UserCountOf(uint64_t state) { return static_cast<uint32_t>(state >> 32); }
    // Resets a block without users to offset 0; false when a user arrived meanwhile.
    static bool RestartIfUnused(Block& block);

    static constexpr int kFrameCount = 4;

    // Drops one user of the block; a block that empties while none is current becomes current.
    void ReleaseUser(int index);
    // Where `size` bytes at `align` start inside `reserved`, with the header written.
    void* PlaceAllocation(char* reserved, size_t size, size_t align, uint64_t blockIndex, bool overflowed);

    Block* m_Blocks;
    std::atomic<int32_t> m_CurrentBlock{-1};
    std::atomic<int32_t> m_BlockCount{0};
    // Live allocations that went to label 3.
    std::atomic<int32_t> m_OverflowCount{0};
    uint32_t m_BlockSize;
    int32_t m_MaxBlocks;
    // Serialises switching blocks and re-activating an emptied one.
    Mutex m_Mutex;
    // Written only by the frame maintenance (main thread); read by every allocation.
    std::atomic<uint32_t> m_FrameIndex{0};
    // Live allocations by the frame index at their allocation: the sum of this shared row
    // and every thread's own row. A thread changes only its own row (no atomic read-modify-
    // write); blocks freed on another thread simply count down there. Threads beyond the
    // table, or all of them when the table could not be had, use the shared row.
    struct FrameCounts
    {
        std::atomic<int32_t> live[kFrameCount] = {};
        // Keeps the rows of different threads off each other's cache lines.
        char padding[48];
    };
    void CountFrameAllocation(uint64_t frame, int32_t delta);
    int32_t LiveAllocationsOfFrame(uint32_t frame) const;
    std::atomic<int32_t> m_FrameAllocations[kFrameCount] = {};
    FrameCounts* m_ThreadFrameCounts = nullptr;
};

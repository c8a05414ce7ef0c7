#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

// Job temporaries (label 2) from any thread: lock-free bump allocation inside fixed
// blocks, each block recycled once every allocation in it is freed. Small requests come from
// a run of the block that the thread reserved for itself, without any atomic step. No allocation may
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

    // Drops users of the block; a block that empties while none is current becomes current.
    void ReleaseUsers(int index, uint64_t users);
    // Moves on from a full block (or finds none current); the next index to try.
    int32_t SwitchFromFullBlock(int32_t index);
    friend struct ThreadsafeLinearAllocatorThreadExit;
    // Serves a request from label 3.
    void* AllocateOverflow(size_t size, size_t alignment, size_t need);
    // Where `size` bytes at `align` start inside `reserved`, with the header written.
    // `counts` is the calling thread's row, null for the shared one.
    struct FrameCounts;
    void* PlaceAllocation(FrameCounts* counts, char* reserved, size_t size, size_t align, uint64_t blockIndex,
                          bool overflowed);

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
    // A stretch of one block reserved by a thread with one atomic step, then handed out by
    // plain bumps. While the run lasts its block carries kRunUsers users in place of the
    // allocations made from it; retiring the run swaps them for the allocations still live.
    struct ThreadRun
    {
        // The block's memory, kept here so that bumping never reads the block table's line,
        // which other threads write.
        char* memory = nullptr;
        int32_t block = -1;
        uint32_t begin = 0;
        uint32_t cursor = 0;
        uint32_t end = 0;
        // Made from this run and not yet freed on this thread.
        int32_t live = 0;
        // Other allocations of the block freed on this thread while the run lasted.
        uint32_t released = 0;
        // Every allocation of the run is back: it starts over at `begin` and may be reclaimed
        // by the frame maintenance until this thread takes it up again.
        bool parked = false;
    };
    struct FrameCounts
    {
        std::atomic<int32_t> live[kFrameCount] = {};
        ThreadRun run;
        // The run used up before `run`, kept until its allocations are back (or the next run is
        // used up), so that freeing them on this thread takes no atomic step on a shared block.
        // Once they are back it is parked: the next run this thread needs is this one again,
        // whose memory is still in this thread's cache, not a stretch another thread last wrote.
        ThreadRun previous;
        // While a run is parked: its block index above 32 bits, the users it holds below; 0
        // otherwise. Whoever exchanges it for 0 first (the thread or the maintenance) has it.
        std::atomic<uint64_t> parkedRun{0};
        std::atomic<uint64_t> parkedPrevious{0};
        // Keeps the rows of different threads off each other's cache lines.
        char padding[16];
    };
    static_assert(sizeof(FrameCounts) == 128);
    // Reserves a fresh run from the current block; false when no block can give one.
    bool StartRun(ThreadRun& run);
    void RetireRun(ThreadRun& run);
    // Counts the free of an allocation in the block of one of the thread's runs privately;
    // false for any other block.
    bool FreeInOwnRuns(FrameCounts& counts, int index, const void* p);
    // The calling thread's own row: retires its runs, parked or not.
    void RetireOwnRun(FrameCounts& counts);
    // A run without live allocations, with the slot of the row that records it while parked.
    static void ParkRun(ThreadRun& run, std::atomic<uint64_t>& slot);
    // False when the maintenance reclaimed the run meanwhile; the run is then gone.
    static bool UnparkRun(ThreadRun& run, std::atomic<uint64_t>& slot);
    // From any thread: gives back the users of a parked run, if the slot has one.
    void ReclaimParkedRun(std::atomic<uint64_t>& slot);
    // A run of the row, parked or not, is given back.
    void RetireOrReclaim(ThreadRun& run, std::atomic<uint64_t>& slot);
    // The users that parked runs hold on the block.
    uint32_t ParkedUsersOf(int block) const;
    // The calling thread's row; null when it has none (the shared row counts for it).
    FrameCounts* CurrentThreadCounts();

    void CountFrameAllocation(FrameCounts* counts, uint64_t frame, int32_t delta);
    int32_t LiveAllocationsOfFrame(uint32_t frame) const;
    std::atomic<int32_t> m_FrameAllocations[kFrameCount] = {};
    FrameCounts* m_ThreadFrameCounts = nullptr;
    void* m_ThreadFrameCountsMemory = nullptr;
    // Requests of at most this many reserved bytes come from the thread's run.
    uint32_t m_RunLimit;
    uint32_t m_RunSize;
    // Instances alive, so that an exiting thread retires its runs in each of them.
    ThreadsafeLinearAllocator* m_NextLive = nullptr;
};

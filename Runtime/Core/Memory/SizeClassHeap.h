#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

// Small blocks carved from 64 KB pages of one reserved address range, in size classes of
// up to kLargestSlot bytes. Each thread allocates from pages of its own ThreadHeap without
// any lock or atomic read-modify-write; a block freed on another thread goes back through
// its heap's lock-free return list. Every page keeps one presence byte per slot, so
// "is this a live block of ours" is a range check, a page lookup and a byte test.
//
// A thread's heap is handed to the next thread that needs one when its thread exits; the
// blocks it left alive stay valid and are freed from anywhere. Pages whose last block goes
// return to a shared pool under a lock; committed pages are kept for reuse.
class SizeClassHeap
{
public:
    static constexpr size_t kPageSize = 64 * 1024;
    static constexpr size_t kSlotAlignment = 16;
    static constexpr size_t kLargestSlot = 4096;

    // Single-writer figures of one thread's work, summed on read by the owner of the heap.
    // A row can go negative (a block freed on another thread than the one that made it).
    struct CounterRow
    {
        std::atomic<int64_t> count{0};
        std::atomic<int64_t> bytes{0};
        std::atomic<uint64_t> cumulativeBytes{0};
        // Headers and presence bytes of the pages holding blocks, kept by the heap itself.
        std::atomic<int64_t> pageBytes{0};

        // Only the row's owner writes it, so a plain store of the new value is enough.
        static void Bump(std::atomic<int64_t>& field, int64_t delta)
        {
            field.store(field.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
        }
        void Add(int64_t countDelta, int64_t bytesDelta, uint64_t cumulativeDelta)
        {
            Bump(count, countDelta);
            Bump(bytes, bytesDelta);
            cumulativeBytes.store(cumulativeBytes.load(std::memory_order_relaxed) + cumulativeDelta,
                                  std::memory_order_relaxed);
        }
    };

    struct Totals
    {
        int64_t count = 0;
        int64_t bytes = 0;
        uint64_t cumulativeBytes = 0;
        int64_t pageBytes = 0;
    };

    // How a page serving slots of at least `bytes` bytes is laid out.
    struct PageLayout
    {
        uint32_t slotSize;
        uint32_t slotCount;
        // Header and presence bytes come first.
        uint32_t firstSlot;
    };
    static PageLayout LayoutFor(size_t bytes);

    class ThreadHeap;

    SizeClassHeap();
    // Returns the address range when no slot is live; otherwise the pages stay mapped for
    // the blocks that outlive their allocator.
    ~SizeClassHeap();
    SizeClassHeap(const SizeClassHeap&) = delete;
    SizeClassHeap& operator=(const SizeClassHeap&) = delete;

    // The calling thread's heap, made (or adopted from an exited thread) on first use. Null
    // while the thread is exiting or when no heap object can be had.
    ThreadHeap* CurrentThreadHeap()
    {
        for (const ThreadHeapEntry& entry : t_ThreadHeaps)
        {
            if (entry.serial == m_Serial)
                return entry.heap;
        }
        return AttachThreadHeap();
    }
    static CounterRow& RowOf(ThreadHeap& heap);

    // A slot of at least `bytes` (at most kLargestSlot) bytes, 16-byte aligned, recorded as live
    // with its user block `userOffset` bytes in (a multiple of 8 up to 2040). Null when no page
    // can be had.
    char* Allocate(ThreadHeap& heap, size_t bytes, size_t userOffset);
    // `user` must be a live block of this heap; `heap` may be null (the calling thread has none).
    void Free(ThreadHeap* heap, const void* user);

    // Whether the address lies in a page of this heap; never dereferences it.
    bool Owns(const void* p) const
    {
        return reinterpret_cast<uintptr_t>(p) - m_Base < m_CommittedBytes.load(std::memory_order_acquire);
    }
    // True only for the user address of a live block.
    bool IsLiveBlock(const void* user) const;
    // Bytes of the slot holding the live block `user`.
    size_t SlotBytes(const void* user) const;
    // Moves the record of a live block whose user address changed inside its slot.
    void MoveUserOffset(const void* user, size_t newUserOffset);
    // Whether a block of `bytes` would take a slot of the same size as the live block `user` has.
    bool SameSlotClass(const void* user, size_t bytes) const;

    // The figures of every thread heap together.
    Totals SumRows() const;

private:
    struct Page;
    struct FreeSlot;
    struct SlotRef;

    struct ThreadHeapEntry
    {
        uint64_t serial;
        ThreadHeap* heap;
    };
    static constexpr int kCachedHeaps = 8;
    // Trivially destructible, so reaching it costs nothing; the exit hook is a separate object.
    static thread_local ThreadHeapEntry t_ThreadHeaps[kCachedHeaps];
    friend struct SizeClassHeapThreadExit;

    ThreadHeap* AttachThreadHeap();
    // The thread let go of the heap (it exited, or its cache evicted it).
    void Orphan(ThreadHeap* heap);
    Page* AcquirePage(ThreadHeap& heap, unsigned sizeClass);
    void ReleasePage(Page* page);
    bool CommitMorePages();
    void LocalFree(ThreadHeap& heap, Page* page, FreeSlot* slot);
    bool CollectReturnedSlots(ThreadHeap& heap);
    SlotRef FindLiveSlot(const void* user) const;
    Page* PageOf(const void* p) const;

    const uint64_t m_Serial;
    uintptr_t m_Base = 0;
    std::atomic<size_t> m_CommittedBytes{0};
    // Guards the page pool, the commit frontier and the orphaned heaps.
    std::mutex m_Mutex;
    Page* m_FreePages = nullptr;
    size_t m_PagesHandedOut = 0;
    ThreadHeap* m_Orphans = nullptr;
    // Every heap ever made for this instance; new ones are pushed at the front.
    std::atomic<ThreadHeap*> m_Heaps{nullptr};
    SizeClassHeap* m_NextLive = nullptr;
};

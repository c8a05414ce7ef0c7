#pragma once

#include <array>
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
// return to a shared pool under a lock; a page still in the pool after a whole frame gives its
// memory back to the system (FrameMaintenance) and stays reserved for reuse.
namespace SizeClassTables
{
// 16-byte steps up to 256, then four classes per doubling up to 4096.
constexpr std::array<uint32_t, 32> MakeSlotSizes()
{
    std::array<uint32_t, 32> sizes{};
    unsigned i = 0;
    for (uint32_t size = 16; size <= 256; size += 16)
        sizes[i++] = size;
    for (uint32_t base = 256; base < 4096; base *= 2)
    {
        for (uint32_t step = 1; step <= 4; ++step)
            sizes[i++] = base + step * base / 4;
    }
    return sizes;
}

constexpr std::array<uint8_t, 4096 / 16 + 1> MakeClassTable()
{
    constexpr std::array<uint32_t, 32> slotSizes = MakeSlotSizes();
    std::array<uint8_t, 4096 / 16 + 1> table{};
    unsigned sizeClass = 0;
    for (unsigned i = 0; i < table.size(); ++i)
    {
        while (slotSizes[sizeClass] < i * 16)
            ++sizeClass;
        table[i] = static_cast<uint8_t>(sizeClass);
    }
    return table;
}
} // namespace SizeClassTables

class SizeClassHeap
{
public:
    static constexpr size_t kPageSize = 64 * 1024;
    static constexpr size_t kSlotAlignment = 16;
    static constexpr size_t kLargestSlot = 4096;
    static constexpr unsigned kSizeClassCount = 32;
    // A page's header sits this many cache lines into it, by the page's number modulo
    // kHeaderColors: headers at one offset of 64 KB-aligned pages would all share one cache set.
    static constexpr size_t kHeaderColors = 16;
    static constexpr size_t kHeaderColorStep = 64;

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
    struct Page;
    struct FreeSlot
    {
        FreeSlot* next;
    };

    // Address space reserved for the pages of a heap made without a limit of its own.
    static constexpr size_t kDefaultReservedBytes = size_t{256} << 20;

    // Reserves address space for `reservedBytes` of pages (rounded up to whole commit steps); once
    // they are all in use, Allocate answers null and the caller takes the system heap.
    explicit SizeClassHeap(size_t reservedBytes = kDefaultReservedBytes);
    // Returns the address range when no slot is live; otherwise the pages stay mapped for
    // the blocks that outlive their allocator.
    ~SizeClassHeap();
    SizeClassHeap(const SizeClassHeap&) = delete;
    SizeClassHeap& operator=(const SizeClassHeap&) = delete;

    // The calling thread's heap, made (or adopted from an exited thread) on first use. Null
    // while the thread is exiting or when no heap object can be had.
    ThreadHeap* CurrentThreadHeap()
    {
        if (ThreadHeap* heap = AttachedThreadHeap())
            return heap;
        return AttachThreadHeap();
    }
    // The calling thread's heap when it has one attached already; null otherwise.
    ThreadHeap* AttachedThreadHeap() const
    {
        for (const ThreadHeapEntry& entry : t_ThreadHeaps)
        {
            if (entry.serial == m_Serial)
                return entry.heap;
        }
        return nullptr;
    }
    static CounterRow& RowOf(ThreadHeap& heap);

    // A slot of at least `bytes` (at most kLargestSlot) bytes, 16-byte aligned, recorded as live
    // with its user block `userOffset` bytes in (a multiple of 8 up to 2040). Null when no page
    // can be had.
    char* Allocate(ThreadHeap& heap, size_t bytes, size_t userOffset);
    // `user` must be a live block of this heap; `heap` may be null (the calling thread has none).
    void Free(ThreadHeap* heap, const void* user);
    // Frees `user` when it is the user address of a live block of this heap, in one lookup,
    // calling `beforeFree` once the block is known live and before its slot can be reused;
    // false (and nothing called or changed) otherwise.
    template <typename BeforeFree> bool FreeIfLive(ThreadHeap* heap, const void* user, BeforeFree beforeFree);
    // The allocation and release of the common case, which never leave the calling thread's heap
    // (no call, no lock): a slot from the first page of its class, or the release of a live block
    // of a page of `heap` that keeps other blocks. `before` runs once the block qualifies and may
    // still refuse. Null or false, with nothing changed, when the full path has to do it.
    char* AllocateFromFirstPage(ThreadHeap& heap, size_t bytes, size_t userOffset);
    template <typename BeforeFree> bool FreeLocalIfLive(ThreadHeap& heap, const void* user, BeforeFree before);
    static unsigned SizeClassOf(size_t bytes) { return kClassOfSixteenths[(bytes + 15) >> 4]; }

    // Whether the address lies in a page of this heap; never dereferences it.
    bool Owns(const void* p) const
    {
        return reinterpret_cast<uintptr_t>(p) - m_Base < m_CommittedBytes.load(std::memory_order_acquire);
    }
    // True only for the user address of a live block.
    bool IsLiveBlock(const void* user) const { return FindLiveSlot(user).page != nullptr; }
    // Bytes of the slot holding the live block `user`.
    size_t SlotBytes(const void* user) const;
    // Moves the record of a live block whose user address changed inside its slot.
    void MoveUserOffset(const void* user, size_t newUserOffset);
    // Whether a block of `bytes` would take a slot of the same size as the live block `user` has.
    bool SameSlotClass(const void* user, size_t bytes) const;

    // End of a frame: pages that were already in the pool at the previous call and are still
    // unused give their memory back to the system; with `cleanup`, every pooled page does.
    void FrameMaintenance(bool cleanup);
    size_t GetReservedBytes() const { return m_ReservedBytes; }

    // The figures of every thread heap together.
    Totals SumRows() const;
    // Every heap ever made for this instance, including those of exited threads.
    template <typename Visit> void ForEachThreadHeap(Visit visit) const;

private:
    struct SlotRef
    {
        Page* page;
        uint32_t index;
    };

    static constexpr std::array<uint32_t, kSizeClassCount> kSlotSizes = SizeClassTables::MakeSlotSizes();
    static_assert(kSlotSizes[kSizeClassCount - 1] == kLargestSlot);
    // Class of a slot of at least n bytes, indexed by n rounded up to 16, over 16.
    static constexpr std::array<uint8_t, kLargestSlot / 16 + 1> kClassOfSixteenths = SizeClassTables::MakeClassTable();

    static Page* PageAt(uintptr_t pageStart)
    {
        return reinterpret_cast<Page*>(pageStart + (pageStart / kPageSize % kHeaderColors) * kHeaderColorStep);
    }
    static Page* PageOf(const void* p) { return PageAt(reinterpret_cast<uintptr_t>(p) & ~(kPageSize - 1)); }
    // A free or untouched slot of the page, recorded live; null when the page is full.
    static char* TakeSlot(ThreadHeap& heap, Page& page, size_t userOffset);
    void LocalFree(ThreadHeap& heap, Page& page, FreeSlot* slot);
    char* AllocateSlow(ThreadHeap& heap, size_t bytes, size_t userOffset);
    // The page gained its first free slot (it goes back in its list) or lost its last block.
    void RelistPage(ThreadHeap& heap, Page* page);
    static void ReturnToOwner(Page& page, FreeSlot* slot);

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
    static void BeforeFork();
    static void AfterFork();
    // The thread let go of the heap (it exited, or its cache evicted it).
    void Orphan(ThreadHeap* heap);
    Page* AcquirePage(ThreadHeap& heap, unsigned sizeClass);
    void ReleasePage(Page* page);
    bool CommitMorePages();
    bool CollectReturnedSlots(ThreadHeap& heap);
    SlotRef FindLiveSlot(const void* user) const;

    const uint64_t m_Serial;
    const size_t m_ReservedBytes;
    uintptr_t m_Base = 0;
    std::atomic<size_t> m_CommittedBytes{0};
    // Guards the page pools, the commit frontier and the orphaned heaps.
    std::mutex m_Mutex;
    // The pool by age: pages freed since the last frame maintenance, pages that were free then
    // too (returned at the next one unless taken first), and pages whose memory went back.
    Page* m_FreePages = nullptr;
    Page* m_AgedPages = nullptr;
    Page* m_ReturnedPages = nullptr;
    size_t m_PagesHandedOut = 0;
    ThreadHeap* m_Orphans = nullptr;
    // Every heap ever made for this instance; new ones are pushed at the front.
    std::atomic<ThreadHeap*> m_Heaps{nullptr};
    SizeClassHeap* m_NextLive = nullptr;
};

// The first bytes of every page; the presence bytes follow, then the slots. Fields read by
// other threads' ownership tests are atomics; the rest belong to the owning heap's thread.
struct SizeClassHeap::Page
{
    ThreadHeap* owner;
    FreeSlot* freeSlots;
    Page* previous;
    Page* next;
    uint32_t slotsTouched;
    uint32_t used;
    uint32_t sizeClass;
    bool listed;
    std::atomic<uint32_t> slotCount;
    std::atomic<uint32_t> slotSize;
    std::atomic<uint32_t> firstSlot;
    // Ceil(2^32 / slot size): offset × it >> 32 is the slot index for every offset in a page.
    std::atomic<uint32_t> slotReciprocal;

    uint8_t* Presence() { return reinterpret_cast<uint8_t*>(this + 1); }
    const uint8_t* Presence() const { return reinterpret_cast<const uint8_t*>(this + 1); }
    char* Base() { return reinterpret_cast<char*>(this); }
    size_t IndexOf(const void* p) const
    {
        const size_t offset = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(this) -
                              firstSlot.load(std::memory_order_relaxed);
        return (offset * slotReciprocal.load(std::memory_order_relaxed)) >> 32;
    }
    void SetPresence(size_t index, uint8_t value)
    {
        std::atomic_ref<uint8_t>(Presence()[index]).store(value, std::memory_order_relaxed);
    }
};

class SizeClassHeap::ThreadHeap
{
public:
    Page* classes[kSizeClassCount] = {};
    CounterRow row;
    // Slots freed on other threads, waiting for the owner.
    alignas(64) std::atomic<FreeSlot*> returned{nullptr};
    ThreadHeap* nextHeap = nullptr;
    ThreadHeap* nextOrphan = nullptr;
    // For the owner of the SizeClassHeap, which keeps a total over all threads: set while this
    // heap's thread updates it, and how often it did so while the total was shared.
    alignas(64) std::atomic<uint32_t> inTotalUpdate{0};
    std::atomic<uint64_t> sharedTotalUpdates{0};
    // Updates of the shared total since the thread last looked at the other threads' counts.
    uint32_t sharedRun = 0;
    uint64_t othersSeen = 0;
};

template <typename Visit> void SizeClassHeap::ForEachThreadHeap(Visit visit) const
{
    for (ThreadHeap* heap = m_Heaps.load(std::memory_order_acquire); heap != nullptr; heap = heap->nextHeap)
        visit(*heap);
}

inline SizeClassHeap::CounterRow& SizeClassHeap::RowOf(ThreadHeap& heap)
{
    return heap.row;
}

inline char* SizeClassHeap::TakeSlot(ThreadHeap& heap, Page& page, size_t userOffset)
{
    char* slot;
    if (FreeSlot* free = page.freeSlots)
    {
        page.freeSlots = free->next;
        slot = reinterpret_cast<char*>(free);
    }
    else if (page.slotsTouched < page.slotCount.load(std::memory_order_relaxed))
    {
        slot = page.Base() + page.firstSlot.load(std::memory_order_relaxed) +
               size_t{page.slotsTouched} * kSlotSizes[page.sizeClass];
        ++page.slotsTouched;
    }
    else
        return nullptr;
    if (page.used++ == 0)
        CounterRow::Bump(heap.row.pageBytes, page.firstSlot.load(std::memory_order_relaxed));
    page.SetPresence(page.IndexOf(slot), static_cast<uint8_t>(userOffset / 8));
    return slot;
}

inline char* SizeClassHeap::Allocate(ThreadHeap& heap, size_t bytes, size_t userOffset)
{
    if (Page* page = heap.classes[SizeClassOf(bytes)])
    {
        if (char* slot = TakeSlot(heap, *page, userOffset))
            return slot;
    }
    return AllocateSlow(heap, bytes, userOffset);
}

inline void SizeClassHeap::LocalFree(ThreadHeap& heap, Page& page, FreeSlot* slot)
{
    slot->next = page.freeSlots;
    page.freeSlots = slot;
    --page.used;
    if (!page.listed || page.used == 0)
        RelistPage(heap, &page);
}

inline void SizeClassHeap::Free(ThreadHeap* heap, const void* user)
{
    Page& page = *PageOf(user);
    const size_t index = page.IndexOf(user);
    // Cleared before the slot can be handed out again, by whichever thread that is.
    page.SetPresence(index, 0);
    auto* slot = reinterpret_cast<FreeSlot*>(page.Base() + page.firstSlot.load(std::memory_order_relaxed) +
                                             index * kSlotSizes[page.sizeClass]);
    if (page.owner == heap)
        LocalFree(*heap, page, slot);
    else
        ReturnToOwner(page, slot);
}

template <typename BeforeFree>
inline bool SizeClassHeap::FreeIfLive(ThreadHeap* heap, const void* user, BeforeFree beforeFree)
{
    const SlotRef ref = FindLiveSlot(user);
    if (ref.page == nullptr)
        return false;
    beforeFree();
    Page& page = *ref.page;
    page.SetPresence(ref.index, 0);
    auto* slot = reinterpret_cast<FreeSlot*>(page.Base() + page.firstSlot.load(std::memory_order_relaxed) +
                                             size_t{ref.index} * kSlotSizes[page.sizeClass]);
    if (page.owner == heap)
        LocalFree(*heap, page, slot);
    else
        ReturnToOwner(page, slot);
    return true;
}

inline char* SizeClassHeap::AllocateFromFirstPage(ThreadHeap& heap, size_t bytes, size_t userOffset)
{
    Page* page = heap.classes[SizeClassOf(bytes)];
    return page != nullptr ? TakeSlot(heap, *page, userOffset) : nullptr;
}

// Inline in its caller: the free's common case then makes no call at all.
template <typename BeforeFree>
[[gnu::always_inline]] inline bool SizeClassHeap::FreeLocalIfLive(ThreadHeap& heap, const void* user, BeforeFree before)
{
    const SlotRef ref = FindLiveSlot(user);
    Page* page = ref.page;
    if (page == nullptr || page->owner != &heap || !page->listed || page->used <= 1 || !before())
        return false;
    page->SetPresence(ref.index, 0);
    auto* slot = reinterpret_cast<FreeSlot*>(page->Base() + page->firstSlot.load(std::memory_order_relaxed) +
                                             size_t{ref.index} * kSlotSizes[page->sizeClass]);
    slot->next = page->freeSlots;
    page->freeSlots = slot;
    --page->used;
    return true;
}

inline SizeClassHeap::SlotRef SizeClassHeap::FindLiveSlot(const void* user) const
{
    if (!Owns(user))
        return {nullptr, 0};
    Page* page = PageOf(user);
    const uint32_t count = page->slotCount.load(std::memory_order_acquire);
    // Before the header is the page's unused colour gap.
    const intptr_t offset = reinterpret_cast<intptr_t>(user) - reinterpret_cast<intptr_t>(page);
    const uint32_t firstSlot = page->firstSlot.load(std::memory_order_relaxed);
    if (count == 0 || offset < static_cast<intptr_t>(firstSlot))
        return {nullptr, 0};
    const size_t index =
        ((static_cast<size_t>(offset) - firstSlot) * page->slotReciprocal.load(std::memory_order_relaxed)) >> 32;
    if (index >= count)
        return {nullptr, 0};
    const uint8_t presence = std::atomic_ref<uint8_t>(page->Presence()[index]).load(std::memory_order_relaxed);
    const size_t slotStart = firstSlot + index * page->slotSize.load(std::memory_order_relaxed);
    if (presence == 0 || slotStart + size_t{presence} * 8 != static_cast<size_t>(offset))
        return {nullptr, 0};
    return {page, static_cast<uint32_t>(index)};
}

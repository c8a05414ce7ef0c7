#include "Runtime/Core/Memory/SizeClassHeap.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include <pthread.h>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"

namespace
{
// Address space is reserved for a heap's pages up front; only what is used is committed.
constexpr size_t kCommitStep = 16 * SizeClassHeap::kPageSize;

size_t WholeCommitSteps(size_t bytes)
{
    const size_t steps = bytes / kCommitStep + (bytes % kCommitStep != 0 ? 1 : 0);
    return std::max<size_t>(steps, 1) * kCommitStep;
}

// Pops every page of a pool list.
SizeClassHeap::Page* TakeAllPages(SizeClassHeap::Page*& list)
{
    return std::exchange(list, nullptr);
}

std::atomic<uint64_t> s_NextSerial{1};

// Instances alive, so that an exiting thread hands its heaps only to allocators that still exist.
std::mutex s_LiveMutex;
SizeClassHeap* s_LiveHeaps = nullptr;
} // namespace

thread_local SizeClassHeap::ThreadHeapEntry SizeClassHeap::t_ThreadHeaps[SizeClassHeap::kCachedHeaps];

namespace
{
// Set once the exit hook has run: the thread attaches no heap any more.
thread_local bool t_SizeClassHeapThreadExiting = false;
} // namespace

// Hands the exiting thread's heaps to their allocators, if those still exist.
struct SizeClassHeapThreadExit
{
    bool armed = false;
    ~SizeClassHeapThreadExit()
    {
        t_SizeClassHeapThreadExiting = true;
        std::lock_guard<std::mutex> lock(s_LiveMutex);
        for (SizeClassHeap::ThreadHeapEntry& entry : SizeClassHeap::t_ThreadHeaps)
        {
            for (SizeClassHeap* live = s_LiveHeaps; live != nullptr && entry.heap != nullptr; live = live->m_NextLive)
            {
                if (live->m_Serial == entry.serial)
                    live->Orphan(entry.heap);
            }
            // A serial no instance carries: the thread never attaches again.
            entry = {~uint64_t{0}, nullptr};
        }
    }
};

namespace
{
thread_local SizeClassHeapThreadExit t_SizeClassHeapThreadExit;
} // namespace

// A child has only the forking thread, so no lock may be held by another thread across a fork.
void SizeClassHeap::BeforeFork()
{
    s_LiveMutex.lock();
    for (SizeClassHeap* live = s_LiveHeaps; live != nullptr; live = live->m_NextLive)
        live->m_Mutex.lock();
}

void SizeClassHeap::AfterFork()
{
    for (SizeClassHeap* live = s_LiveHeaps; live != nullptr; live = live->m_NextLive)
        live->m_Mutex.unlock();
    s_LiveMutex.unlock();
}

SizeClassHeap::SizeClassHeap(size_t reservedBytes)
    : m_Serial(s_NextSerial.fetch_add(1)), m_ReservedBytes(WholeCommitSteps(reservedBytes))
{
    static const bool forkHandlers =
        pthread_atfork(&SizeClassHeap::BeforeFork, &SizeClassHeap::AfterFork, &SizeClassHeap::AfterFork) == 0;
    VANTO_ASSERT(forkHandlers);
    std::lock_guard<std::mutex> lock(s_LiveMutex);
    m_NextLive = s_LiveHeaps;
    s_LiveHeaps = this;
}

SizeClassHeap::~SizeClassHeap()
{
    {
        std::lock_guard<std::mutex> lock(s_LiveMutex);
        for (SizeClassHeap** link = &s_LiveHeaps; *link != nullptr; link = &(*link)->m_NextLive)
        {
            if (*link == this)
            {
                *link = m_NextLive;
                break;
            }
        }
    }
    ThreadHeap* heap = m_Heaps.load(std::memory_order_acquire);
    for (ThreadHeap* h = heap; h != nullptr; h = h->nextHeap)
        CollectReturnedSlots(*h);
    bool anyLive = false;
    for (size_t offset = 0; offset < m_PagesHandedOut * kPageSize; offset += kPageSize)
    {
        const Page* page = PageAt(m_Base + offset);
        if (page->slotCount.load(std::memory_order_relaxed) != 0 && page->used != 0)
            anyLive = true;
    }
    if (!anyLive)
    {
        if (m_Base != 0)
            LowLevelAllocator::ReleaseAddressRange(reinterpret_cast<void*>(m_Base), m_ReservedBytes);
        while (heap != nullptr)
        {
            ThreadHeap* next = heap->nextHeap;
            heap->~ThreadHeap();
            LowLevelAllocator::Free(heap);
            heap = next;
        }
    }
}

SizeClassHeap::PageLayout SizeClassHeap::LayoutFor(size_t bytes)
{
    const uint32_t slotSize = kSlotSizes[SizeClassOf(bytes)];
    // As many slots as fit after the header and one presence byte each, behind the widest colour gap.
    constexpr size_t kRoom = kPageSize - (kHeaderColors - 1) * kHeaderColorStep;
    uint32_t slotCount = static_cast<uint32_t>((kRoom - sizeof(Page)) / (slotSize + 1));
    auto firstSlotFor = [](uint32_t count)
    { return static_cast<uint32_t>((sizeof(Page) + count + kSlotAlignment - 1) & ~(kSlotAlignment - 1)); };
    while (firstSlotFor(slotCount) + size_t{slotCount} * slotSize > kRoom)
        --slotCount;
    return {slotSize, slotCount, firstSlotFor(slotCount)};
}

SizeClassHeap::ThreadHeap* SizeClassHeap::AttachThreadHeap()
{
    if (t_SizeClassHeapThreadExiting)
        return nullptr;
    ThreadHeap* heap;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        heap = m_Orphans;
        if (heap != nullptr)
            m_Orphans = heap->nextOrphan;
    }
    if (heap == nullptr)
    {
        void* memory = LowLevelAllocator::Malloc(sizeof(ThreadHeap));
        if (memory == nullptr)
            return nullptr;
        heap = new (memory) ThreadHeap();
        heap->nextHeap = m_Heaps.load(std::memory_order_relaxed);
        while (
            !m_Heaps.compare_exchange_weak(heap->nextHeap, heap, std::memory_order_release, std::memory_order_relaxed))
        {
        }
    }

    // Arms the exit hook on the thread's first heap.
    t_SizeClassHeapThreadExit.armed = true;
    ThreadHeapEntry* slot = nullptr;
    for (ThreadHeapEntry& entry : t_ThreadHeaps)
    {
        if (entry.heap == nullptr)
        {
            slot = &entry;
            break;
        }
    }
    if (slot == nullptr)
    {
        // An entry of an instance destroyed since is free again; only when every entry is of a
        // live instance does the first one let go of its heap.
        std::lock_guard<std::mutex> lock(s_LiveMutex);
        auto liveWithSerial = [](uint64_t serial)
        {
            SizeClassHeap* live = s_LiveHeaps;
            while (live != nullptr && live->m_Serial != serial)
                live = live->m_NextLive;
            return live;
        };
        for (ThreadHeapEntry& entry : t_ThreadHeaps)
        {
            if (liveWithSerial(entry.serial) == nullptr)
            {
                slot = &entry;
                break;
            }
        }
        if (slot == nullptr)
        {
            slot = &t_ThreadHeaps[0];
            liveWithSerial(slot->serial)->Orphan(slot->heap);
        }
    }
    *slot = {m_Serial, heap};
    return heap;
}

void SizeClassHeap::Orphan(ThreadHeap* heap)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    heap->nextOrphan = m_Orphans;
    m_Orphans = heap;
}

bool SizeClassHeap::CommitMorePages()
{
    if (m_Base == 0)
    {
        void* range = LowLevelAllocator::ReserveAddressRange(m_ReservedBytes, kPageSize);
        if (range == nullptr)
            return false;
        m_Base = reinterpret_cast<uintptr_t>(range);
    }
    const size_t committed = m_CommittedBytes.load(std::memory_order_relaxed);
    if (committed + kCommitStep > m_ReservedBytes ||
        !LowLevelAllocator::CommitPages(reinterpret_cast<void*>(m_Base + committed), kCommitStep))
        return false;
    m_CommittedBytes.store(committed + kCommitStep, std::memory_order_release);
    return true;
}

SizeClassHeap::Page* SizeClassHeap::AcquirePage(ThreadHeap& heap, unsigned sizeClass)
{
    Page* page;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The most recently used first: its memory is the likeliest to be still in the caches.
        Page** pool = m_FreePages != nullptr ? &m_FreePages : m_AgedPages != nullptr ? &m_AgedPages : &m_ReturnedPages;
        page = *pool;
        if (page != nullptr)
            *pool = page->next;
        else
        {
            if ((m_PagesHandedOut + 1) * kPageSize > m_CommittedBytes.load(std::memory_order_relaxed) &&
                !CommitMorePages())
                return nullptr;
            page = PageAt(m_Base + m_PagesHandedOut * kPageSize);
            ++m_PagesHandedOut;
        }
    }

    const PageLayout layout = LayoutFor(kSlotSizes[sizeClass]);
    const uint32_t slotSize = layout.slotSize;
    const uint32_t slotCount = layout.slotCount;
    const size_t firstSlot = layout.firstSlot;
    std::memset(page->Presence(), 0, slotCount);

    page->owner = &heap;
    page->freeSlots = nullptr;
    page->previous = nullptr;
    page->next = nullptr;
    page->slotsTouched = 0;
    page->used = 0;
    page->sizeClass = sizeClass;
    page->listed = false;
    page->slotSize.store(slotSize, std::memory_order_relaxed);
    page->firstSlot.store(static_cast<uint32_t>(firstSlot), std::memory_order_relaxed);
    page->slotReciprocal.store(static_cast<uint32_t>(((uint64_t{1} << 32) + slotSize - 1) / slotSize),
                               std::memory_order_relaxed);
    page->slotCount.store(slotCount, std::memory_order_release);
    return page;
}

void SizeClassHeap::ReleasePage(Page* page)
{
    page->slotCount.store(0, std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(m_Mutex);
    page->next = m_FreePages;
    m_FreePages = page;
}

void SizeClassHeap::FrameMaintenance(bool cleanup)
{
    Page* giveBack;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        giveBack = TakeAllPages(m_AgedPages);
        if (cleanup)
        {
            for (Page* page = TakeAllPages(m_FreePages); page != nullptr;)
            {
                Page* next = page->next;
                page->next = giveBack;
                giveBack = page;
                page = next;
            }
        }
        else
            m_AgedPages = TakeAllPages(m_FreePages);
    }
    if (giveBack == nullptr)
        return;
    // Outside the lock: no other thread can take these pages meanwhile. The system page holding the
    // header (and the pool link) stays; the rest reads as zeros when it is touched again.
    const size_t systemPage = LowLevelAllocator::GetSystemPageSize();
    Page* last = giveBack;
    for (Page* page = giveBack; page != nullptr; page = page->next)
    {
        const uintptr_t start = reinterpret_cast<uintptr_t>(page) & ~(kPageSize - 1);
        if (systemPage < kPageSize)
            LowLevelAllocator::ReturnPages(reinterpret_cast<void*>(start + systemPage), kPageSize - systemPage);
        last = page;
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    last->next = m_ReturnedPages;
    m_ReturnedPages = giveBack;
}

char* SizeClassHeap::AllocateSlow(ThreadHeap& heap, size_t bytes, size_t userOffset)
{
    const unsigned sizeClass = SizeClassOf(bytes);
    for (;;)
    {
        Page* page = heap.classes[sizeClass];
        if (page != nullptr)
        {
            if (char* slot = TakeSlot(heap, *page, userOffset))
                return slot;
            // Full: out of the list until one of its slots comes back.
            heap.classes[sizeClass] = page->next;
            if (page->next != nullptr)
                page->next->previous = nullptr;
            page->next = nullptr;
            page->listed = false;
            continue;
        }
        if (CollectReturnedSlots(heap))
            continue;
        page = AcquirePage(heap, sizeClass);
        if (page == nullptr)
            return nullptr;
        page->listed = true;
        heap.classes[sizeClass] = page;
    }
}

void SizeClassHeap::RelistPage(ThreadHeap& heap, Page* page)
{
    Page*& head = heap.classes[page->sizeClass];
    if (!page->listed)
    {
        // Behind the page in use, so that page stays the one allocated from.
        page->listed = true;
        if (head == nullptr)
            head = page;
        else
        {
            page->previous = head;
            page->next = head->next;
            if (head->next != nullptr)
                head->next->previous = page;
            head->next = page;
        }
    }
    if (page->used == 0)
    {
        CounterRow::Bump(heap.row.pageBytes, -static_cast<int64_t>(page->firstSlot.load(std::memory_order_relaxed)));
        if (page != head)
        {
            page->previous->next = page->next;
            if (page->next != nullptr)
                page->next->previous = page->previous;
            ReleasePage(page);
        }
    }
}

bool SizeClassHeap::CollectReturnedSlots(ThreadHeap& heap)
{
    FreeSlot* slot = heap.returned.exchange(nullptr, std::memory_order_acquire);
    if (slot == nullptr)
        return false;
    // The returned slots are one chain through memory other threads wrote last: walked as it is, each
    // step waits for the previous one's miss. Blocks tend to be freed in the order they were made, kinds
    // taking turns (an object, its name, its part), so the slots of one size class come back a fixed
    // step apart; the slot some steps on in the same class is fetched now. A wrong guess costs a needless
    // fetch, never a fault.
    constexpr uintptr_t kStepsAhead = 8;
    uintptr_t lastOfClass[kSizeClassCount] = {};
    while (slot != nullptr)
    {
        Page& page = *PageOf(slot);
        const uintptr_t here = reinterpret_cast<uintptr_t>(slot);
        uintptr_t& last = lastOfClass[page.sizeClass];
        if (last != 0)
            __builtin_prefetch(reinterpret_cast<const void*>(here + kStepsAhead * (here - last)), 1);
        last = here;
        FreeSlot* next = slot->next;
        LocalFree(heap, page, slot);
        slot = next;
    }
    return true;
}

size_t SizeClassHeap::SlotBytes(const void* user) const
{
    return PageOf(user)->slotSize.load(std::memory_order_relaxed);
}

bool SizeClassHeap::SameSlotClass(const void* user, size_t bytes) const
{
    return bytes <= kLargestSlot && SizeClassOf(bytes) == PageOf(user)->sizeClass;
}

void SizeClassHeap::MoveUserOffset(const void* user, size_t newUserOffset)
{
    const SlotRef ref = FindLiveSlot(user);
    std::atomic_ref<uint8_t>(ref.page->Presence()[ref.index])
        .store(static_cast<uint8_t>(newUserOffset / 8), std::memory_order_relaxed);
}

void SizeClassHeap::ReturnToOwner(Page& page, FreeSlot* slot)
{
    ThreadHeap* owner = page.owner;
    slot->next = owner->returned.load(std::memory_order_relaxed);
    while (
        !owner->returned.compare_exchange_weak(slot->next, slot, std::memory_order_release, std::memory_order_relaxed))
    {
    }
}

SizeClassHeap::Totals SizeClassHeap::SumRows() const
{
    Totals totals;
    for (const ThreadHeap* heap = m_Heaps.load(std::memory_order_acquire); heap != nullptr; heap = heap->nextHeap)
    {
        totals.count += heap->row.count.load(std::memory_order_relaxed);
        totals.bytes += heap->row.bytes.load(std::memory_order_relaxed);
        totals.cumulativeBytes += heap->row.cumulativeBytes.load(std::memory_order_relaxed);
        totals.pageBytes += heap->row.pageBytes.load(std::memory_order_relaxed);
    }
    return totals;
}

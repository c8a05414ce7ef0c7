#include "Runtime/Core/Memory/VantoDefaultAllocator.h"

#include "Runtime/Core/Math/PowerOfTwo.h"

#include <algorithm>
#include <cstring>

#if defined(__linux__)
#include <linux/membarrier.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"

namespace
{
constexpr size_t kDefaultHeaderSize = 8;
constexpr unsigned char kGapFill = 0xAA;
// Statistics charge every live block its header plus the widest gap of a 16-byte alignment.
constexpr size_t kDefaultBlockOverhead = 23;

constexpr int kSystemBlockAlignment = 16;

#if defined(VANTO_SYSTEM_HEAP)
constexpr bool kOwnPages = false;
#else
constexpr bool kOwnPages = true;
#endif

constexpr uint32_t kMostQuietUpdatesToOwn = 1u << 20;

void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// A full memory barrier executed by every running thread of the process: the heavy side of the
// total's hand-over, which lets the owner's side do without any fence. Registered once.
bool RegisterProcessBarrier()
{
#if defined(__linux__)
    return syscall(__NR_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
#else
    return false;
#endif
}

bool ProcessBarrierAvailable()
{
    static const bool available = RegisterProcessBarrier();
    return available;
}

// Only called once ProcessBarrierAvailable said yes (a total is never owned otherwise).
void ProcessBarrier()
{
#if defined(__linux__)
    if (syscall(__NR_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) == 0)
        return;
    // On kernels where a forked child does not inherit the registration, it registers again.
    [[maybe_unused]] const bool registered = RegisterProcessBarrier();
    [[maybe_unused]] const long result = syscall(__NR_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0);
    VANTO_ASSERT(registered && result == 0);
#endif
}

// What the owner word holds while the total is being handed back from its owner: no thread's heap,
// so every update takes the locked path.
SizeClassHeap::ThreadHeap s_TotalBeingHandedBack;

// The live instances, for the fork handlers; guarded by s_InstancesMutex.
std::mutex s_InstancesMutex;
VantoDefaultAllocator* s_Instances = nullptr;

// Blocks that fit a size-class slot: the 16-byte slots give the gap of up to 16-byte alignments.
bool FitsSlot(size_t size, int align)
{
    return kOwnPages && align <= 16 && size <= SizeClassHeap::kLargestSlot - 16;
}

size_t SlotGapFor(int align)
{
    return align == 16 ? 8 : 0;
}

// The user block must start inside its slot, even when it is empty.
size_t SlotBytesFor(size_t size, int align)
{
    return std::max<size_t>(size, 1) + SlotGapFor(align) + kDefaultHeaderSize;
}

// The gap that puts raw + gap + header on the alignment.
size_t GapFor(const char* raw, size_t align)
{
    return (align - 1) & (0 - (reinterpret_cast<uintptr_t>(raw) + kDefaultHeaderSize));
}

// Lays out gap, gap length and header in front of the user block; returns the user block.
char* WriteBlock(char* raw, size_t size, size_t gap)
{
    if (gap == 8)
    {
        // The usual case (a 16-byte aligned request on the system heap's 16-byte blocks),
        // written as two stores: four fill bytes, then the gap length.
        const uint64_t fillAndLength = 0xAAAAAAAAu | (uint64_t{8} << 32);
        std::memcpy(raw, &fillAndLength, sizeof(fillAndLength));
    }
    else
    {
        std::memset(raw, kGapFill, gap);
        if (gap != 0)
        {
            const uint32_t gapLength = static_cast<uint32_t>(gap);
            std::memcpy(raw + gap - sizeof(gapLength), &gapLength, sizeof(gapLength));
        }
    }
    const uint64_t header = (static_cast<uint64_t>(size) << 1) | (gap != 0 ? 1u : 0u);
    std::memcpy(raw + gap, &header, sizeof(header));
    return raw + gap + kDefaultHeaderSize;
}

// WriteBlock for a slot, whose gap is 0 or 8 bytes.
char* WriteSlotBlock(char* slot, size_t size, size_t gap)
{
    if (gap != 0)
    {
        const uint64_t fillAndLength = 0xAAAAAAAAu | (uint64_t{8} << 32);
        std::memcpy(slot, &fillAndLength, sizeof(fillAndLength));
    }
    const uint64_t header = (static_cast<uint64_t>(size) << 1) | (gap != 0 ? 1u : 0u);
    std::memcpy(slot + gap, &header, sizeof(header));
    return slot + gap + kDefaultHeaderSize;
}

struct BlockInfo
{
    size_t size;
    size_t gap;
};

BlockInfo ReadBlock(const void* p)
{
    const char* block = static_cast<const char*>(p);
    uint64_t header;
    std::memcpy(&header, block - kDefaultHeaderSize, sizeof(header));
    uint32_t gap = 0;
    if ((header & 1) != 0)
        std::memcpy(&gap, block - kDefaultHeaderSize - sizeof(gap), sizeof(gap));
    return {static_cast<size_t>(header >> 1), gap};
}

size_t ReadSize(const void* p)
{
    uint64_t header;
    std::memcpy(&header, static_cast<const char*>(p) - kDefaultHeaderSize, sizeof(header));
    return static_cast<size_t>(header >> 1);
}

// False when the system block size does not fit in size_t.
bool RawSizeFor(size_t size, size_t gapRoom, size_t& rawSize)
{
    return !__builtin_add_overflow(size, gapRoom + kDefaultHeaderSize, &rawSize);
}
} // namespace

VantoDefaultAllocator::VantoDefaultAllocator(const char* name, PeakTracking peakTracking, size_t pageBytes)
    : BaseAllocator(name), m_Pages(pageBytes), m_TrackPeak(peakTracking == PeakTracking::Exact)
{
#if defined(__linux__)
    static const bool forkHandlers =
        pthread_atfork(&VantoDefaultAllocator::BeforeFork, &VantoDefaultAllocator::AfterForkInParent,
                       &VantoDefaultAllocator::AfterForkInChild) == 0;
    VANTO_ASSERT(forkHandlers);
#endif
    std::lock_guard<std::mutex> lock(s_InstancesMutex);
    m_NextInstance = s_Instances;
    s_Instances = this;
}

VantoDefaultAllocator::~VantoDefaultAllocator()
{
    std::lock_guard<std::mutex> lock(s_InstancesMutex);
    for (VantoDefaultAllocator** link = &s_Instances; *link != nullptr; link = &(*link)->m_NextInstance)
    {
        if (*link == this)
        {
            *link = m_NextInstance;
            break;
        }
    }
}

// A child has only the forking thread: every lock another thread held at the fork would stay
// held there for good, so none is held across it.
void VantoDefaultAllocator::BeforeFork()
{
    s_InstancesMutex.lock();
    for (VantoDefaultAllocator* allocator = s_Instances; allocator != nullptr; allocator = allocator->m_NextInstance)
    {
        allocator->m_TotalMutex.lock();
        allocator->m_Mutex.lock();
    }
}

void VantoDefaultAllocator::AfterForkInParent()
{
    for (VantoDefaultAllocator* allocator = s_Instances; allocator != nullptr; allocator = allocator->m_NextInstance)
    {
        allocator->m_Mutex.unlock();
        allocator->m_TotalMutex.unlock();
    }
    s_InstancesMutex.unlock();
}

void VantoDefaultAllocator::AfterForkInChild()
{
    // Whatever another thread was doing to the total was cut off with it; the forking thread
    // itself is in no update.
    for (VantoDefaultAllocator* allocator = s_Instances; allocator != nullptr; allocator = allocator->m_NextInstance)
    {
        allocator->m_TotalOwner.store(nullptr, std::memory_order_relaxed);
        allocator->m_Pages.ForEachThreadHeap([](SizeClassHeap::ThreadHeap& heap)
                                             { heap.inTotalUpdate.store(0, std::memory_order_relaxed); });
        allocator->m_Mutex.unlock();
        allocator->m_TotalMutex.unlock();
    }
    s_InstancesMutex.unlock();
}

[[gnu::always_inline]] inline void VantoDefaultAllocator::AddToRow(SizeClassHeap::ThreadHeap* heap, int64_t count,
                                                                   int64_t bytes, uint64_t cumulative)
{
    if (heap != nullptr)
    {
        SizeClassHeap::RowOf(*heap).Add(count, bytes, cumulative);
        return;
    }
    AddToSharedRow(count, bytes, cumulative);
}

void VantoDefaultAllocator::AddToSharedRow(int64_t count, int64_t bytes, uint64_t cumulative)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_SharedRow.Add(count, bytes, cumulative);
}

// Raises the heap's update flag and reads the owner; the owner's own update then needs no call.
[[gnu::always_inline]] inline SizeClassHeap::ThreadHeap*
VantoDefaultAllocator::BeginTotalUpdate(SizeClassHeap::ThreadHeap& heap)
{
    heap.inTotalUpdate.store(1, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    return m_TotalOwner.load(std::memory_order_relaxed);
}

[[gnu::always_inline]] inline void VantoDefaultAllocator::EndOwnedTotalUpdate(SizeClassHeap::ThreadHeap& heap,
                                                                              int64_t bytes)
{
    const size_t live = m_LiveBytes.load(std::memory_order_relaxed) + static_cast<size_t>(bytes);
    m_LiveBytes.store(live, std::memory_order_relaxed);
    if (live > m_PeakBytes.load(std::memory_order_relaxed))
        m_PeakBytes.store(live, std::memory_order_relaxed);
    heap.inTotalUpdate.store(0, std::memory_order_release);
}

// True when the total needs no update or this thread owns it and updated it; false, with nothing
// changed, when the full path has to.
[[gnu::always_inline]] inline bool VantoDefaultAllocator::FollowOwnedTotal(SizeClassHeap::ThreadHeap& heap,
                                                                           int64_t bytes)
{
    if (!m_TrackPeak)
        return true;
    if (BeginTotalUpdate(heap) != &heap) [[unlikely]]
    {
        heap.inTotalUpdate.store(0, std::memory_order_release);
        return false;
    }
    EndOwnedTotalUpdate(heap, bytes);
    return true;
}

// The total and its peak have one owner thread, or none. The owner updates them with plain
// stores between raising and lowering its heap's update flag; everyone else goes through the
// mutex, which hands the total back to shared atomic updates first. A hand-over is the
// two-sided handshake of a flag and an ownership word, whose fence on the owner's side is the
// process-wide barrier the taking side issues: the owner's fast path has no locked step at all.
[[gnu::always_inline]] inline void VantoDefaultAllocator::FollowTotal(SizeClassHeap::ThreadHeap* heap, int64_t bytes)
{
    if (!m_TrackPeak)
        return;
    if (heap == nullptr) [[unlikely]]
    {
        FollowTotalLocked(bytes);
        return;
    }
    SizeClassHeap::ThreadHeap* owner = BeginTotalUpdate(*heap);
    if (owner == heap) [[likely]]
    {
        EndOwnedTotalUpdate(*heap, bytes);
        return;
    }
    if (owner == nullptr)
    {
        AddToSharedTotal(bytes);
        heap->inTotalUpdate.store(0, std::memory_order_release);
        CountSharedUpdate(*heap);
        return;
    }
    heap->inTotalUpdate.store(0, std::memory_order_release);
    FollowTotalLocked(bytes);
}

void VantoDefaultAllocator::AddToSharedTotal(int64_t bytes)
{
    const size_t live =
        m_LiveBytes.fetch_add(static_cast<size_t>(bytes), std::memory_order_relaxed) + static_cast<size_t>(bytes);
    if (bytes <= 0)
        return;
    size_t peak = m_PeakBytes.load(std::memory_order_relaxed);
    while (live > peak && !m_PeakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed))
    {
    }
}

void VantoDefaultAllocator::FollowTotalLocked(int64_t bytes)
{
    std::lock_guard<std::mutex> lock(m_TotalMutex);
    ReleaseTotalOwner();
    AddToSharedTotal(bytes);
}

void VantoDefaultAllocator::CountSharedUpdate(SizeClassHeap::ThreadHeap& heap)
{
    const uint64_t mine = heap.sharedTotalUpdates.load(std::memory_order_relaxed) + 1;
    heap.sharedTotalUpdates.store(mine, std::memory_order_relaxed);
    if (++heap.sharedRun < m_QuietUpdatesToOwn.load(std::memory_order_relaxed))
        return;
    heap.sharedRun = 0;
    uint64_t all = 0;
    m_Pages.ForEachThreadHeap([&all](SizeClassHeap::ThreadHeap& h)
                              { all += h.sharedTotalUpdates.load(std::memory_order_relaxed); });
    const uint64_t others = all - mine;
    if (others != heap.othersSeen)
    {
        heap.othersSeen = others;
        return;
    }
    TryToOwnTotal(heap);
}

void VantoDefaultAllocator::TryToOwnTotal(SizeClassHeap::ThreadHeap& heap)
{
    if (!ProcessBarrierAvailable())
        return;
    std::lock_guard<std::mutex> lock(m_TotalMutex);
    if (m_TotalOwner.load(std::memory_order_relaxed) != nullptr)
        return;
    m_TotalOwner.store(&heap, std::memory_order_relaxed);
    // Every thread that read "shared" before this store has its flag up by now; wait for those
    // updates to end. Threads without a heap update under the mutex, which is held.
    ProcessBarrier();
    m_Pages.ForEachThreadHeap(
        [&heap](SizeClassHeap::ThreadHeap& other)
        {
            if (&other == &heap)
                return;
            while (other.inTotalUpdate.load(std::memory_order_acquire) != 0)
                CpuRelax();
        });
}

void VantoDefaultAllocator::ReleaseTotalOwner()
{
    SizeClassHeap::ThreadHeap* owner = m_TotalOwner.load(std::memory_order_relaxed);
    if (owner == nullptr)
        return;
    // Not "shared" yet: a third thread reading that could add to the total between the owner's load
    // and store of it, and the owner's store would drop the add. The hand-back mark sends everyone
    // to the mutex (held here) until the owner's last update has ended.
    m_TotalOwner.store(&s_TotalBeingHandedBack, std::memory_order_relaxed);
    ProcessBarrier();
    while (owner->inTotalUpdate.load(std::memory_order_acquire) != 0)
        CpuRelax();
    m_TotalOwner.store(nullptr, std::memory_order_release);
    const uint32_t quiet = m_QuietUpdatesToOwn.load(std::memory_order_relaxed);
    if (quiet < kMostQuietUpdatesToOwn)
        m_QuietUpdatesToOwn.store(quiet * 2, std::memory_order_relaxed);
}

[[gnu::always_inline]] inline void VantoDefaultAllocator::CountAllocation(SizeClassHeap::ThreadHeap* heap, size_t size)
{
    AddToRow(heap, 1, static_cast<int64_t>(size), size);
    FollowTotal(heap, static_cast<int64_t>(size));
}

[[gnu::always_inline]] inline void VantoDefaultAllocator::CountDeallocation(SizeClassHeap::ThreadHeap* heap,
                                                                            size_t size)
{
    AddToRow(heap, -1, -static_cast<int64_t>(size), 0);
    FollowTotal(heap, -static_cast<int64_t>(size));
}

// The old block's bytes leave before the new ones arrive, so a resize never counts both.
inline void VantoDefaultAllocator::CountResize(SizeClassHeap::ThreadHeap* heap, size_t oldSize, size_t newSize)
{
    AddToRow(heap, 0, static_cast<int64_t>(newSize) - static_cast<int64_t>(oldSize), newSize);
    FollowTotal(heap, static_cast<int64_t>(newSize) - static_cast<int64_t>(oldSize));
}

char* VantoDefaultAllocator::AllocateRaw(SizeClassHeap::ThreadHeap* heap, size_t size, int align, size_t& gap)
{
    if (heap != nullptr && FitsSlot(size, align))
    {
        gap = SlotGapFor(align);
        if (char* slot = m_Pages.Allocate(*heap, SlotBytesFor(size, align), gap + kDefaultHeaderSize))
            return slot;
    }
    // System blocks keep their user pointers on 16 bytes, so that the address map, one bit per 16
    // bytes, tells a block from a pointer into it.
    align = std::max(align, kSystemBlockAlignment);
    size_t rawSize;
    if (!RawSizeFor(size, static_cast<size_t>(align) - 1, rawSize))
        return nullptr;
    char* raw = static_cast<char*>(LowLevelAllocator::Malloc(rawSize));
    if (raw == nullptr)
        return nullptr;
    VANTO_ASSERT((reinterpret_cast<uintptr_t>(raw) & 7) == 0);
    gap = GapFor(raw, static_cast<size_t>(align));
    RecordSystemBlock(reinterpret_cast<uintptr_t>(raw + gap + kDefaultHeaderSize));
    return raw;
}

// The common case of the three entry points below stays within the thread's heap, without a call,
// so that it also saves no registers; anything else takes the full path.
void* VantoDefaultAllocator::Allocate(size_t size, int align)
{
    SizeClassHeap::ThreadHeap* heap = m_Pages.AttachedThreadHeap();
    if (heap != nullptr && FitsSlot(size, align) && IsPowerOfTwo(align)) [[likely]]
    {
        const size_t slotGap = SlotGapFor(align);
        // The slot is taken inside the owner's update: should the total not be this thread's,
        // nothing has changed yet.
        if (!m_TrackPeak || BeginTotalUpdate(*heap) == heap) [[likely]]
        {
            if (char* slot = m_Pages.AllocateFromFirstPage(*heap, SlotBytesFor(size, align),
                                                           slotGap + kDefaultHeaderSize)) [[likely]]
            {
                if (m_TrackPeak)
                    EndOwnedTotalUpdate(*heap, static_cast<int64_t>(size));
                SizeClassHeap::RowOf(*heap).Add(1, static_cast<int64_t>(size), size);
                return WriteSlotBlock(slot, size, slotGap);
            }
        }
        if (m_TrackPeak)
            heap->inTotalUpdate.store(0, std::memory_order_release);
    }
    return AllocateFully(size, align);
}

void* VantoDefaultAllocator::AllocateFully(size_t size, int align)
{
    VANTO_ASSERT(IsPowerOfTwo(align));
    SizeClassHeap::ThreadHeap* heap = m_Pages.CurrentThreadHeap();
    if (heap != nullptr && FitsSlot(size, align)) [[likely]]
    {
        const size_t slotGap = SlotGapFor(align);
        if (char* slot = m_Pages.Allocate(*heap, SlotBytesFor(size, align), slotGap + kDefaultHeaderSize)) [[likely]]
        {
            // The shared total first: its locked step then waits on fewer of this call's stores.
            FollowTotal(heap, static_cast<int64_t>(size));
            char* block = WriteBlock(slot, size, slotGap);
            AddToRow(heap, 1, static_cast<int64_t>(size), size);
            return block;
        }
    }
    size_t gap;
    char* raw = AllocateRaw(heap, size, align, gap);
    if (raw == nullptr)
        return nullptr;
    char* block = WriteBlock(raw, size, gap);
    CountAllocation(heap, size);
    return block;
}

void* VantoDefaultAllocator::Reallocate(void* p, size_t size, int align)
{
    if (p == nullptr)
        return Allocate(size, align);
    VANTO_ASSERT(IsPowerOfTwo(align));

    SizeClassHeap::ThreadHeap* heap = m_Pages.CurrentThreadHeap();
    const BlockInfo old = ReadBlock(p);
    char* oldRaw = static_cast<char*>(p) - kDefaultHeaderSize - old.gap;
    if (m_Pages.Owns(p))
    {
        // In place when the new block takes a slot of the same size.
        if (FitsSlot(size, align) && m_Pages.SameSlotClass(p, SlotBytesFor(size, align)))
        {
            const size_t gap = SlotGapFor(align);
            if (gap != old.gap)
            {
                std::memmove(oldRaw + gap + kDefaultHeaderSize, p, std::min(size, old.size));
                m_Pages.MoveUserOffset(p, gap + kDefaultHeaderSize);
            }
            char* block = WriteBlock(oldRaw, size, gap);
            CountResize(heap, old.size, size);
            return block;
        }
        size_t gap;
        char* raw = AllocateRaw(heap, size, align, gap);
        if (raw == nullptr)
            return nullptr;
        std::memcpy(raw + gap + kDefaultHeaderSize, p, std::min(size, old.size));
        char* block = WriteBlock(raw, size, gap);
        m_Pages.Free(heap, p);
        CountResize(heap, old.size, size);
        return block;
    }

    if (FitsSlot(size, align) && heap != nullptr)
    {
        // A system block shrinking into a slot moves there.
        size_t gap;
        char* raw = AllocateRaw(heap, size, align, gap);
        if (raw == nullptr)
            return nullptr;
        std::memcpy(raw + gap + kDefaultHeaderSize, p, std::min(size, old.size));
        char* block = WriteBlock(raw, size, gap);
        ReleaseSystemBlock(p, old.gap);
        CountResize(heap, old.size, size);
        return block;
    }

    align = std::max(align, kSystemBlockAlignment);
    // Room for the data still sitting behind the old gap, which may be wider than the new
    // alignment needs, until it is moved into place.
    size_t rawSize;
    if (!RawSizeFor(size, std::max(static_cast<size_t>(align) - 1, old.gap), rawSize))
        return nullptr;
    // Unrecorded before the resize: once the system heap has released the old address it
    // may hand it to another thread, whose block must not find it still marked.
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        const size_t nodeBytes = m_SystemBlocks.GetNodeBytes();
        m_SystemBlocks.Unregister(reinterpret_cast<uintptr_t>(p));
        m_MapNodeBytes.fetch_sub(nodeBytes - m_SystemBlocks.GetNodeBytes(), std::memory_order_relaxed);
    }
    char* raw = static_cast<char*>(LowLevelAllocator::Realloc(oldRaw, rawSize));
    if (raw == nullptr)
    {
        RecordSystemBlock(reinterpret_cast<uintptr_t>(p));
        return nullptr;
    }
    VANTO_ASSERT((reinterpret_cast<uintptr_t>(raw) & 7) == 0);

    const size_t gap = GapFor(raw, static_cast<size_t>(align));
    if (gap != old.gap)
        std::memmove(raw + gap + kDefaultHeaderSize, raw + old.gap + kDefaultHeaderSize, std::min(size, old.size));
    char* block = WriteBlock(raw, size, gap);
    RecordSystemBlock(reinterpret_cast<uintptr_t>(block));
    CountResize(heap, old.size, size);
    return block;
}

// The bytes leave the total before the slot can be taken again.
[[gnu::always_inline]] inline bool VantoDefaultAllocator::FreeLocalSlot(void* p)
{
    SizeClassHeap::ThreadHeap* heap = m_Pages.AttachedThreadHeap();
    if (heap == nullptr || !m_Pages.Owns(p)) [[unlikely]]
        return false;
    size_t size = 0;
    if (!m_Pages.FreeLocalIfLive(*heap, p,
                                 [&]
                                 {
                                     size = ReadSize(p);
                                     return FollowOwnedTotal(*heap, -static_cast<int64_t>(size));
                                 })) [[unlikely]]
        return false;
    SizeClassHeap::RowOf(*heap).Add(-1, -static_cast<int64_t>(size), 0);
    return true;
}

void VantoDefaultAllocator::Deallocate(void* p)
{
    if (!FreeLocalSlot(p))
        DeallocateFully(p);
}

bool VantoDefaultAllocator::TryDeallocate(void* p)
{
    return FreeLocalSlot(p) || TryDeallocateFully(p);
}

void VantoDefaultAllocator::DeallocateFully(void* p)
{
    if (p == nullptr)
        return;
    SizeClassHeap::ThreadHeap* heap = m_Pages.CurrentThreadHeap();
    if (m_Pages.Owns(p)) [[likely]]
    {
        const size_t size = ReadSize(p);
        FollowTotal(heap, -static_cast<int64_t>(size));
        m_Pages.Free(heap, p);
        AddToRow(heap, -1, -static_cast<int64_t>(size), 0);
        return;
    }
    const BlockInfo info = ReadBlock(p);
    ReleaseSystemBlock(p, info.gap);
    CountDeallocation(heap, info.size);
}

bool VantoDefaultAllocator::TryDeallocateFully(void* p)
{
    if (m_Pages.Owns(p)) [[likely]]
    {
        SizeClassHeap::ThreadHeap* heap = m_Pages.CurrentThreadHeap();
        size_t size = 0;
        // The bytes leave the total before the slot can be taken again, as in Deallocate.
        if (!m_Pages.FreeIfLive(heap, p,
                                [&]
                                {
                                    size = ReadSize(p);
                                    FollowTotal(heap, -static_cast<int64_t>(size));
                                }))
            return false;
        AddToRow(heap, -1, -static_cast<int64_t>(size), 0);
        return true;
    }
    if ((reinterpret_cast<uintptr_t>(p) & (kSystemBlockAlignment - 1)) != 0)
        return false;
    BlockInfo info;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        const size_t nodeBytes = m_SystemBlocks.GetNodeBytes();
        if (!m_SystemBlocks.Unregister(reinterpret_cast<uintptr_t>(p)))
            return false;
        m_MapNodeBytes.fetch_sub(nodeBytes - m_SystemBlocks.GetNodeBytes(), std::memory_order_relaxed);
        // Recorded, so the header is ours to read; the block is returned only below.
        info = ReadBlock(p);
    }
    LowLevelAllocator::Free(static_cast<char*>(p) - kDefaultHeaderSize - info.gap);
    CountDeallocation(m_Pages.CurrentThreadHeap(), info.size);
    return true;
}

bool VantoDefaultAllocator::Contains(const void* p) const
{
    if (m_Pages.Owns(p))
        return m_Pages.IsLiveBlock(p);
    if ((reinterpret_cast<uintptr_t>(p) & (kSystemBlockAlignment - 1)) != 0)
        return false;
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_SystemBlocks.Contains(reinterpret_cast<uintptr_t>(p));
}

size_t VantoDefaultAllocator::GetPtrSize(const void* p) const
{
    VANTO_ASSERT(p != nullptr);
    return ReadBlock(p).size;
}

void VantoDefaultAllocator::ReleaseSystemBlock(void* p, size_t gap)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        const size_t nodeBytes = m_SystemBlocks.GetNodeBytes();
        m_SystemBlocks.Unregister(reinterpret_cast<uintptr_t>(p));
        m_MapNodeBytes.fetch_sub(nodeBytes - m_SystemBlocks.GetNodeBytes(), std::memory_order_relaxed);
    }
    LowLevelAllocator::Free(static_cast<char*>(p) - kDefaultHeaderSize - gap);
}

void VantoDefaultAllocator::RecordSystemBlock(uintptr_t address)
{
    AddressPresenceMap::RegisterResult result;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        const size_t nodeBytes = m_SystemBlocks.GetNodeBytes();
        result = m_SystemBlocks.Register(address);
        m_MapNodeBytes.fetch_add(m_SystemBlocks.GetNodeBytes() - nodeBytes, std::memory_order_relaxed);
    }
    // An unrecorded block stays fully usable and counted; only Contains cannot vouch for it.
    if (result == AddressPresenceMap::RegisterResult::NoRegion)
        ReportLogMessage("Using memoryadresses from more that 16GB of memory", 0, "", __LINE__, kLogModeError, 0, 0, 0);
}

void VantoDefaultAllocator::RegisterBlock(const void* p, size_t size)
{
    RecordSystemBlock(reinterpret_cast<uintptr_t>(p));
    CountAllocation(m_Pages.CurrentThreadHeap(), size);
}

void VantoDefaultAllocator::UnregisterBlock(const void* p, size_t size)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        const size_t nodeBytes = m_SystemBlocks.GetNodeBytes();
        m_SystemBlocks.Unregister(reinterpret_cast<uintptr_t>(p));
        m_MapNodeBytes.fetch_sub(nodeBytes - m_SystemBlocks.GetNodeBytes(), std::memory_order_relaxed);
    }
    CountDeallocation(m_Pages.CurrentThreadHeap(), size);
}

size_t VantoDefaultAllocator::GetAllocatedMemorySize() const
{
    return static_cast<size_t>(m_Pages.SumRows().bytes + m_SharedRow.bytes.load(std::memory_order_relaxed));
}

uint32_t VantoDefaultAllocator::GetNumberOfAllocations() const
{
    return static_cast<uint32_t>(m_Pages.SumRows().count + m_SharedRow.count.load(std::memory_order_relaxed));
}

uint64_t VantoDefaultAllocator::GetCumulativeAllocatedBytes() const
{
    return m_Pages.SumRows().cumulativeBytes + m_SharedRow.cumulativeBytes.load(std::memory_order_relaxed);
}

size_t VantoDefaultAllocator::GetReservedMemorySize() const
{
    return GetAllocatedMemorySize() + kDefaultBlockOverhead * GetNumberOfAllocations();
}

size_t VantoDefaultAllocator::GetPeakAllocatedMemorySize() const
{
    return m_PeakBytes.load(std::memory_order_relaxed);
}

size_t VantoDefaultAllocator::GetOverheadMemorySize() const
{
    const SizeClassHeap::Totals totals = m_Pages.SumRows();
    const int64_t count = totals.count + m_SharedRow.count.load(std::memory_order_relaxed);
    return static_cast<size_t>(count) * kDefaultBlockOverhead + static_cast<size_t>(totals.pageBytes) +
           m_MapNodeBytes.load(std::memory_order_relaxed);
}

void VantoDefaultAllocator::FrameMaintenance(bool cleanup)
{
    m_Pages.FrameMaintenance(cleanup);
}

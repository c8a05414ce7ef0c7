#include "Runtime/Core/Memory/ThreadsafeLinearAllocator.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/LowLevelAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
// The 16 bytes before each user pointer: the requested size, then the header word.
struct LinearHeader
{
    uint64_t size;
    uint64_t word;
};
constexpr size_t kHeaderSize = sizeof(LinearHeader);
static_assert(kHeaderSize == 16);

// Header word: bits 0-7 block index, bit 8 overflowed to label 3, bits 9-31 distance from
// the reserved start to the user pointer, bits 32-59 marker, bits 60-63 frame index.
constexpr uint64_t kBlockIndexMask = 0xFF;
constexpr uint64_t kOverflowBit = uint64_t(1) << 8;
constexpr int kDistanceShift = 9;
constexpr uint64_t kDistanceMask = 0x7FFFFF;
constexpr int kMarkerShift = 32;
constexpr uint64_t kMarkerMask = 0xFFFFFFF;
constexpr uint64_t kLiveMarker = 0xD06F00D;
constexpr uint64_t kFreedMarker = 0xDCDCDCD;
constexpr int kFrameShift = 60;

// The header word is replaced atomically on free, so user pointers keep 16-byte alignment.
constexpr size_t kMinAlignment = 16;

LinearHeader* LinearHeaderOf(const void* p)
{
    return reinterpret_cast<LinearHeader*>(static_cast<char*>(const_cast<void*>(p)) - kHeaderSize);
}

uint64_t MarkerOf(uint64_t word)
{
    return (word >> kMarkerShift) & kMarkerMask;
}

// A run stands for this many users of its block until it is retired: more than it can ever
// hand out, so frees on other threads never bring the count to 0 under it.
constexpr uint64_t kRunUsers = uint64_t(1) << 20;
// Runs are an eighth of a block, at most 32 KB; requests of up to a 128th of a block, at most
// 2 KB, use them.
constexpr uint32_t kLargestRun = 32768;
constexpr uint32_t kLargestRunRequest = 2048;
constexpr uintptr_t kCacheLine = 64;

// Each live thread that allocates job temporaries owns one row index of every allocator's
// frame-count table; an exiting thread hands its index back, and its counts stay behind
// for the next owner to add to (only the sums mean anything).
constexpr int kThreadRowCount = 64;
constexpr int kNoThreadRow = -1;
static_assert(kThreadRowCount == 64, "the taken rows are one 64-bit mask");
std::atomic<uint64_t> s_TakenThreadRows{0};
constinit thread_local int t_ThreadRow = kNoThreadRow;
constinit thread_local bool t_ThreadRowTried = false;

std::mutex s_LiveAllocatorsMutex;
ThreadsafeLinearAllocator* s_LiveAllocators = nullptr;
void RetireThreadRuns(int row);

struct ThreadRowRelease
{
    ~ThreadRowRelease()
    {
        const int row = t_ThreadRow;
        if (row != kNoThreadRow)
            RetireThreadRuns(row);
        // Frees later on this thread go to the shared row.
        t_ThreadRow = kNoThreadRow;
        if (row != kNoThreadRow)
            s_TakenThreadRows.fetch_and(~(uint64_t(1) << row));
    }
};

[[gnu::noinline]] int TakeThreadRow()
{
    t_ThreadRowTried = true;
    uint64_t taken = s_TakenThreadRows.load();
    while (taken != ~uint64_t(0))
    {
        const int row = __builtin_ctzll(~taken);
        if (s_TakenThreadRows.compare_exchange_weak(taken, taken | (uint64_t(1) << row)))
        {
            thread_local ThreadRowRelease release;
            static_cast<void>(release);
            t_ThreadRow = row;
            return row;
        }
    }
    return kNoThreadRow;
}

int CurrentThreadRow()
{
    if (t_ThreadRow == kNoThreadRow && !t_ThreadRowTried) [[unlikely]]
        return TakeThreadRow();
    return t_ThreadRow;
}
} // namespace

// Retires the runs of an exiting thread's row in every allocator, so that the blocks they
// held can be recycled once the allocations left alive are freed.
struct ThreadsafeLinearAllocatorThreadExit
{
    static void Retire(int row)
    {
        std::lock_guard<std::mutex> lock(s_LiveAllocatorsMutex);
        for (ThreadsafeLinearAllocator* live = s_LiveAllocators; live != nullptr; live = live->m_NextLive)
        {
            if (live->m_ThreadFrameCounts != nullptr)
                live->RetireOwnRun(live->m_ThreadFrameCounts[row]);
        }
    }
};

namespace
{
void RetireThreadRuns(int row)
{
    ThreadsafeLinearAllocatorThreadExit::Retire(row);
}
} // namespace

ThreadsafeLinearAllocator::ThreadsafeLinearAllocator(size_t blockSize, int maxBlocks, const char* name)
    : BaseAllocator(name), m_BlockSize(static_cast<uint32_t>(blockSize)), m_MaxBlocks(maxBlocks),
      m_RunLimit(std::min<uint32_t>(kLargestRunRequest, static_cast<uint32_t>(blockSize / 128))),
      m_RunSize(std::min<uint32_t>(kLargestRun, static_cast<uint32_t>(blockSize / 8)) & ~15u)
{
    VANTO_ASSERT(maxBlocks > 0 && maxBlocks <= static_cast<int>(kBlockIndexMask) + 1);
    // A full block's offset runs past its end by at most one request per racing thread;
    // it must stay clear of the user count above it.
    VANTO_ASSERT(blockSize <= (size_t(1) << 26));
    m_Blocks = static_cast<Block*>(LowLevelAllocator::Malloc(sizeof(Block) * static_cast<size_t>(maxBlocks)));
    if (m_Blocks == nullptr)
        m_MaxBlocks = 0; // everything goes to label 3
    // Without the table every thread counts in the shared row.
    // Each row on a cache line of its own: a thread writes its row at every allocation.
    m_ThreadFrameCountsMemory = LowLevelAllocator::Malloc(sizeof(FrameCounts) * kThreadRowCount + kCacheLine - 1);
    if (m_ThreadFrameCountsMemory != nullptr)
    {
        const auto address = reinterpret_cast<uintptr_t>(m_ThreadFrameCountsMemory);
        m_ThreadFrameCounts = reinterpret_cast<FrameCounts*>((address + kCacheLine - 1) & ~(kCacheLine - 1));
        for (int row = 0; row < kThreadRowCount; ++row)
            new (&m_ThreadFrameCounts[row]) FrameCounts;
    }
    {
        Mutex::AutoLock lock(m_Mutex);
        static_cast<void>(SelectFreeBlock());
    }
    std::lock_guard<std::mutex> lock(s_LiveAllocatorsMutex);
    m_NextLive = s_LiveAllocators;
    s_LiveAllocators = this;
}

ThreadsafeLinearAllocator::~ThreadsafeLinearAllocator()
{
    {
        std::lock_guard<std::mutex> lock(s_LiveAllocatorsMutex);
        for (ThreadsafeLinearAllocator** link = &s_LiveAllocators; *link != nullptr; link = &(*link)->m_NextLive)
        {
            if (*link == this)
            {
                *link = m_NextLive;
                break;
            }
        }
    }
    Mutex::AutoLock lock(m_Mutex);
    for (int i = 0; i < m_BlockCount.load(); ++i)
    {
        LowLevelAllocator::Free(m_Blocks[i].memory);
        m_Blocks[i].~Block();
    }
    LowLevelAllocator::Free(m_Blocks);
    LowLevelAllocator::Free(m_ThreadFrameCountsMemory);
}

inline void ThreadsafeLinearAllocator::CountFrameAllocation(FrameCounts* counts, uint64_t frame, int32_t delta)
{
    if (counts == nullptr)
    {
        m_FrameAllocations[frame].fetch_add(delta);
        return;
    }
    // Only this thread writes its row; the frame maintenance reads it.
    std::atomic<int32_t>& count = counts->live[frame];
    count.store(count.load(std::memory_order_relaxed) + delta, std::memory_order_relaxed);
}

int32_t ThreadsafeLinearAllocator::LiveAllocationsOfFrame(uint32_t frame) const
{
    int32_t live = m_FrameAllocations[frame].load();
    if (m_ThreadFrameCounts != nullptr)
    {
        for (int row = 0; row < kThreadRowCount; ++row)
            live += m_ThreadFrameCounts[row].live[frame].load(std::memory_order_relaxed);
    }
    return live;
}

bool ThreadsafeLinearAllocator::RestartIfUnused(Block& block)
{
    uint64_t state = block.state.load();
    // A thread still holding an old index may become a user at any moment: the reset must
    // not swallow it.
    while (UserCountOf(state) == 0)
    {
        if (block.state.compare_exchange_weak(state, 0))
            return true;
    }
    return false;
}

bool ThreadsafeLinearAllocator::SelectFreeBlock()
{
    int count = m_BlockCount.load();
    int current = m_CurrentBlock.load();
    for (int i = 0; i < count; ++i)
    {
        if (i != current && RestartIfUnused(m_Blocks[i]))
        {
            m_CurrentBlock.store(i);
            return true;
        }
    }
    if (count >= m_MaxBlocks)
        return false;
    char* memory = static_cast<char*>(LowLevelAllocator::Malloc(m_BlockSize));
    if (memory == nullptr)
        return false;
    Block* block = new (&m_Blocks[count]) Block;
    block->memory = memory;
    block->state.store(0);
    m_BlockCount.store(count + 1);
    m_CurrentBlock.store(count);
    return true;
}

void ThreadsafeLinearAllocator::ReleaseUsers(int index, uint64_t users)
{
    if (UserCountOf(m_Blocks[index].state.fetch_sub(users * kOneUser)) != users || m_CurrentBlock.load() != -1)
        return;
    Mutex::AutoLock lock(m_Mutex);
    // Checked again under the lock: meanwhile the block may have come back into use.
    if (m_CurrentBlock.load() == -1 && RestartIfUnused(m_Blocks[index]))
        m_CurrentBlock.store(index);
}

inline void* ThreadsafeLinearAllocator::PlaceAllocation(FrameCounts* counts, char* reserved, size_t size, size_t align,
                                                        uint64_t blockIndex, bool overflowed)
{
    uintptr_t start = reinterpret_cast<uintptr_t>(reserved) + kHeaderSize;
    char* user = reinterpret_cast<char*>((start + align - 1) & ~static_cast<uintptr_t>(align - 1));
    uint64_t frame = m_FrameIndex.load(std::memory_order_relaxed);
    LinearHeader* header = LinearHeaderOf(user);
    header->size = size;
    header->word = blockIndex | (overflowed ? kOverflowBit : 0) |
                   (static_cast<uint64_t>(user - reserved) << kDistanceShift) | (kLiveMarker << kMarkerShift) |
                   (frame << kFrameShift);
    CountFrameAllocation(counts, frame, 1);
    return user;
}

int32_t ThreadsafeLinearAllocator::SwitchFromFullBlock(int32_t index)
{
    Block& block = m_Blocks[index];
    Mutex::AutoLock lock(m_Mutex);
    // Only the full block is switched away from: when another thread has recycled it
    // meanwhile it is fresh and stays current. A block that is not current is then
    // always full, so a thread still holding its old index can never reserve space
    // in it that a later recycling would hand out again.
    if (m_CurrentBlock.load() == index && UsedOffsetOf(block.state.load()) > m_BlockSize && !SelectFreeBlock())
    {
        m_CurrentBlock.store(-1);
        // Every allocation in it may have been freed while this thread held it; no
        // later free would then bring it back, so it is recycled here.
        if (RestartIfUnused(block))
            m_CurrentBlock.store(index);
    }
    return m_CurrentBlock.load();
}

inline ThreadsafeLinearAllocator::FrameCounts* ThreadsafeLinearAllocator::CurrentThreadCounts()
{
    const int row = CurrentThreadRow();
    if (row == kNoThreadRow || m_ThreadFrameCounts == nullptr)
        return nullptr;
    return &m_ThreadFrameCounts[row];
}

bool ThreadsafeLinearAllocator::StartRun(ThreadRun& run)
{
    int32_t index = m_CurrentBlock.load();
    while (index != -1)
    {
        Block& block = m_Blocks[index];
        const uint32_t end = UsedOffsetOf(block.state.fetch_add(kRunUsers * kOneUser + m_RunSize)) + m_RunSize;
        if (end <= m_BlockSize)
        {
            run = {block.memory, index, end - m_RunSize, end - m_RunSize, end, 0, 0};
            return true;
        }
        ReleaseUsers(index, kRunUsers);
        index = SwitchFromFullBlock(index);
    }
    return false;
}

void ThreadsafeLinearAllocator::RetireRun(ThreadRun& run)
{
    if (run.block == -1)
        return;
    const int index = run.block;
    const uint64_t users = kRunUsers - static_cast<uint64_t>(run.live) + run.released;
    run = ThreadRun{};
    ReleaseUsers(index, users);
}

void ThreadsafeLinearAllocator::RetireOrReclaim(ThreadRun& run, std::atomic<uint64_t>& slot)
{
    if (!run.parked)
    {
        RetireRun(run);
        return;
    }
    run = ThreadRun{};
    ReclaimParkedRun(slot);
}

void ThreadsafeLinearAllocator::RetireOwnRun(FrameCounts& counts)
{
    RetireOrReclaim(counts.previous, counts.parkedPrevious);
    RetireOrReclaim(counts.run, counts.parkedRun);
}

// An emptied run is kept rather than retired: the thread's next allocations reuse its bytes,
// still in cache, instead of reserving a cold run with an atomic step on the shared block.
void ThreadsafeLinearAllocator::ParkRun(ThreadRun& run, std::atomic<uint64_t>& slot)
{
    run.cursor = run.begin;
    run.parked = true;
    const uint64_t users = kRunUsers + run.released;
    slot.store((static_cast<uint64_t>(run.block) << 32) | users, std::memory_order_release);
}

bool ThreadsafeLinearAllocator::UnparkRun(ThreadRun& run, std::atomic<uint64_t>& slot)
{
    run.parked = false;
    if (slot.exchange(0, std::memory_order_acq_rel) != 0)
        return true;
    run = ThreadRun{};
    return false;
}

void ThreadsafeLinearAllocator::ReclaimParkedRun(std::atomic<uint64_t>& slot)
{
    if (slot.load(std::memory_order_relaxed) == 0)
        return;
    const uint64_t parked = slot.exchange(0, std::memory_order_acq_rel);
    if (parked != 0)
        ReleaseUsers(static_cast<int>(parked >> 32), static_cast<uint32_t>(parked));
}

namespace
{
template <typename Run> bool InRun(const Run& run, const void* p)
{
    const uintptr_t offset = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(run.memory);
    return offset >= run.begin && offset < run.cursor;
}
} // namespace

// Nothing else lies in a run's range while it lasts, so an allocation found there was made
// from the run. A run whose allocations are all back is parked, a previous one retired.
[[gnu::always_inline]] inline bool ThreadsafeLinearAllocator::FreeInOwnRuns(FrameCounts& counts, int index,
                                                                            const void* p)
{
    ThreadRun& run = counts.run;
    ThreadRun& previous = counts.previous;
    // A parked run's range is empty (its cursor is back at its start).
    if (run.block == index && InRun(run, p))
    {
        if (--run.live == 0)
            ParkRun(run, counts.parkedRun);
        return true;
    }
    if (previous.block == index && InRun(previous, p))
    {
        if (--previous.live == 0)
            ParkRun(previous, counts.parkedPrevious);
        return true;
    }
    // Another allocation of a run's block: the run keeps the block in use anyway, so its user
    // goes when the run is retired.
    const bool wasParked = run.parked;
    if (run.block == index && (!wasParked || UnparkRun(run, counts.parkedRun)))
    {
        ++run.released;
        if (wasParked)
            ParkRun(run, counts.parkedRun);
        return true;
    }
    const bool previousWasParked = previous.parked;
    if (previous.block == index && (!previousWasParked || UnparkRun(previous, counts.parkedPrevious)))
    {
        ++previous.released;
        if (previousWasParked)
            ParkRun(previous, counts.parkedPrevious);
        return true;
    }
    return false;
}

uint32_t ThreadsafeLinearAllocator::ParkedUsersOf(int block) const
{
    uint32_t users = 0;
    if (m_ThreadFrameCounts == nullptr)
        return 0;
    for (int row = 0; row < kThreadRowCount; ++row)
    {
        for (const std::atomic<uint64_t>* slot :
             {&m_ThreadFrameCounts[row].parkedRun, &m_ThreadFrameCounts[row].parkedPrevious})
        {
            const uint64_t parked = slot->load(std::memory_order_acquire);
            if (parked != 0 && static_cast<int>(parked >> 32) == block)
                users += static_cast<uint32_t>(parked);
        }
    }
    return users;
}

void* ThreadsafeLinearAllocator::Allocate(size_t size, int align)
{
    size_t alignment = std::max(static_cast<size_t>(align), kMinAlignment);
    // The distance to the user pointer must fit its 23 header bits.
    VANTO_ASSERT(alignment + kHeaderSize <= kDistanceMask);
    size_t need = size + alignment + 15;

    FrameCounts* counts = CurrentThreadCounts();
    if (need <= m_RunLimit && counts != nullptr)
    {
        ThreadRun& run = counts->run;
        if (run.parked) [[unlikely]]
            static_cast<void>(UnparkRun(run, counts->parkedRun));
        if (run.block == -1 || run.end - run.cursor < need) [[unlikely]]
        {
            ThreadRun& previous = counts->previous;
            if (run.block != -1)
            {
                // The emptied previous run, if this thread still has it, takes over.
                ThreadRun usedUp = run;
                if (previous.parked && UnparkRun(previous, counts->parkedPrevious))
                    run = previous;
                else
                {
                    RetireRun(previous);
                    run = ThreadRun{};
                }
                previous = usedUp;
            }
            if (run.block == -1 && !StartRun(run))
                return AllocateOverflow(size, alignment, need);
        }
        char* reserved = run.memory + run.cursor;
        run.cursor += static_cast<uint32_t>(need);
        ++run.live;
        return PlaceAllocation(counts, reserved, size, alignment, static_cast<uint64_t>(run.block), false);
    }

    int32_t index = need < m_BlockSize ? m_CurrentBlock.load() : -1;
    while (index != -1)
    {
        Block& block = m_Blocks[index];
        uint32_t end = UsedOffsetOf(block.state.fetch_add(kOneUser + need)) + static_cast<uint32_t>(need);
        if (end <= m_BlockSize)
            return PlaceAllocation(counts, block.memory + end - need, size, alignment, static_cast<uint64_t>(index),
                                   false);

        // Full: its offset stays past the end until the block is reused.
        ReleaseUsers(index, 1);
        index = SwitchFromFullBlock(index);
    }
    return AllocateOverflow(size, alignment, need);
}

void* ThreadsafeLinearAllocator::AllocateOverflow(size_t size, size_t alignment, size_t need)
{
    m_OverflowCount.fetch_add(1);
    char* reserved = static_cast<char*>(AllocateWithLabel(need, 16, kMemTempOverflow, kAllocateOptionNone, "", 177));
    if (reserved == nullptr)
    {
        m_OverflowCount.fetch_sub(1);
        return nullptr;
    }
    return PlaceAllocation(CurrentThreadCounts(), reserved, size, alignment, 0, true);
}

void* ThreadsafeLinearAllocator::Reallocate(void* p, size_t size, int align)
{
    if (p == nullptr)
        return Allocate(size, align);
    size_t oldSize = GetPtrSize(p);
    if (oldSize >= size && (reinterpret_cast<uintptr_t>(p) & (static_cast<uintptr_t>(align) - 1)) == 0)
        return p;
    return ReallocateByMoving(p, oldSize, size, align);
}

void ThreadsafeLinearAllocator::Deallocate(void* p)
{
    if (p == nullptr)
        return;
    uint64_t word = 0;
    bool live = (reinterpret_cast<uintptr_t>(p) & (kMinAlignment - 1)) == 0;
    if (live)
    {
        // A test and a plain store, not a locked exchange: a block is freed by the one thread
        // that holds it, so a second free comes after the first and finds the freed marker.
        // Two threads freeing one block at the same instant is a race in the caller that
        // this does not referee. The accesses stay atomic so that such a race is no
        // undefined behaviour here.
        std::atomic_ref<uint64_t> headerWord(LinearHeaderOf(p)->word);
        word = headerWord.load(std::memory_order_relaxed);
        live = MarkerOf(word) == kLiveMarker;
        if (live)
            headerWord.store((word & ~(kMarkerMask << kMarkerShift)) | (kFreedMarker << kMarkerShift),
                             std::memory_order_relaxed);
    }
    if (!live)
    {
        ReportLogMessage("Invalid memory pointer was detected in ThreadsafeLinearAllocator::Deallocate!", 0, "", 223,
                         kLogModeError, 0, 0, 0);
        return;
    }

    FrameCounts* counts = CurrentThreadCounts();
    CountFrameAllocation(counts, (word >> kFrameShift) % kFrameCount, -1);
    if ((word & kOverflowBit) != 0)
    {
        char* reserved = static_cast<char*>(p) - ((word >> kDistanceShift) & kDistanceMask);
        FreeWithLabel(reserved, kMemTempOverflow);
        m_OverflowCount.fetch_sub(1);
        return;
    }
    const int index = static_cast<int>(word & kBlockIndexMask);
    if (counts != nullptr && FreeInOwnRuns(*counts, index, p))
        return;
    // A block that empties while none is current becomes current again; one that empties
    // while another is current waits for SelectFreeBlock.
    ReleaseUsers(index, 1);
}

bool ThreadsafeLinearAllocator::TryDeallocate(void* p)
{
    Deallocate(p);
    return true;
}

bool ThreadsafeLinearAllocator::Contains(const void* p) const
{
    const char* c = static_cast<const char*>(p);
    int count = m_BlockCount.load();
    for (int i = 0; i < count; ++i)
    {
        if (c >= m_Blocks[i].memory && c < m_Blocks[i].memory + m_BlockSize)
            return true;
    }
    return m_OverflowCount.load() > 0 && GetMemoryManager().GetAllocator(kMemTempOverflow)->Contains(p);
}

size_t ThreadsafeLinearAllocator::GetPtrSize(const void* p) const
{
    return static_cast<size_t>(LinearHeaderOf(p)->size);
}

size_t ThreadsafeLinearAllocator::GetAllocatedMemorySize() const
{
    size_t used = 0;
    int count = m_BlockCount.load();
    for (int i = 0; i < count; ++i)
    {
        // A full block's offset runs past its end. A block that only parked runs hold is unused.
        const uint64_t state = m_Blocks[i].state.load();
        if (UserCountOf(state) > ParkedUsersOf(i))
            used += std::min(UsedOffsetOf(state), m_BlockSize);
    }
    return used;
}

size_t ThreadsafeLinearAllocator::GetReservedMemorySize() const
{
    return static_cast<size_t>(m_BlockSize) * static_cast<size_t>(m_BlockCount.load());
}

void ThreadsafeLinearAllocator::FrameMaintenance(bool cleanup)
{
    uint32_t next = (m_FrameIndex.load() + 1) % kFrameCount;
    // The counter is read, not reset: the old blocks still decrement it when they are
    // freed, and a reset would leave it below zero, hiding later leaks of that frame index.
    if (LiveAllocationsOfFrame(next) > 0)
        ReportLogMessage("Internal: JobTempAlloc has allocations that are more than 4 frames old - this is not allowed "
                         "and likely a leak",
                         0, "", 370, kLogModeWarning, 0, 0, 0);
    m_FrameIndex.store(next);

    // Idle threads hold no block from being recycled for longer than a frame.
    if (m_ThreadFrameCounts != nullptr)
    {
        for (int row = 0; row < kThreadRowCount; ++row)
        {
            ReclaimParkedRun(m_ThreadFrameCounts[row].parkedRun);
            ReclaimParkedRun(m_ThreadFrameCounts[row].parkedPrevious);
        }
    }
    if (!cleanup)
        return;
    // At shutdown only this thread still allocates; runs of rows no thread owns are retired too.
    if (m_ThreadFrameCounts != nullptr)
    {
        const int ownRow = CurrentThreadRow();
        const uint64_t taken = s_TakenThreadRows.load();
        for (int row = 0; row < kThreadRowCount; ++row)
        {
            if (row == ownRow || (taken & (uint64_t(1) << row)) == 0)
                RetireOwnRun(m_ThreadFrameCounts[row]);
        }
    }
    int count = m_BlockCount.load();
    for (int i = 0; i < count; ++i)
    {
        if (UserCountOf(m_Blocks[i].state.load()) > 0)
        {
            ReportLogMessage("Internal: There are remaining Allocations on the JobTempAlloc. This is a leak, and will "
                             "impact performance",
                             0, "", 382, kLogModeWarning, 0, 0, 0);
            return;
        }
    }
}

#pragma once

#include <atomic>
#include <mutex>

#include "Runtime/Core/Memory/AddressPresenceMap.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/SizeClassHeap.h"

// The general heap behind "ALLOC_DEFAULT", "ALLOC_GAMEOBJECT", "ALLOC_GFX" and
// "ALLOC_PROFILER". Every block has an 8-byte header (and a 0xAA-filled alignment gap before
// it). Blocks of up to 4 KB with an alignment of at most 16 come from the size classes of its
// own pages, whose presence bytes are the record of live blocks; larger ones are system-heap
// blocks recorded in an address bitmap. Either way Contains answers exactly for any pointer.
// Shared by all threads: the counts are kept in per-thread rows summed on read; the peak
// follows one total over all threads. While a single thread is the only one changing that total
// it owns it and updates it with plain stores; another thread's first update takes it back to
// shared, atomic updates (see FollowTotal).
// Built with VANTO_SYSTEM_HEAP (sanitizer builds) every block is a system-heap block, so the
// sanitizers see each one.
class VantoDefaultAllocator : public BaseAllocator
{
public:
    enum class PeakTracking
    {
        Exact,
        // Only for measuring what the exact peak costs: the peak then stays 0.
        Off,
    };

    // `pageBytes`: the address space reserved for the pages of small blocks, the most they may take
    // together; past it, small blocks come from the system heap too.
    explicit VantoDefaultAllocator(const char* name, PeakTracking peakTracking = PeakTracking::Exact,
                                   size_t pageBytes = SizeClassHeap::kDefaultReservedBytes);
    VantoDefaultAllocator(const char* name, size_t pageBytes)
        : VantoDefaultAllocator(name, PeakTracking::Exact, pageBytes)
    {
    }
    ~VantoDefaultAllocator() override;
    VantoDefaultAllocator(const VantoDefaultAllocator&) = delete;
    VantoDefaultAllocator& operator=(const VantoDefaultAllocator&) = delete;

    void* Allocate(size_t size, int align) override;
    // A failed resize returns null and leaves the old block as it was.
    void* Reallocate(void* p, size_t size, int align) override;
    void Deallocate(void* p) override;
    // The ownership test and the release in one step.
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;

    size_t GetAllocatedMemorySize() const override;
    // The requested bytes plus the per-block charge of every live block.
    size_t GetReservedMemorySize() const override;
    size_t GetPeakAllocatedMemorySize() const override;
    // The per-block charge plus the pages' headers and the address bitmap's nodes.
    size_t GetOverheadMemorySize() const override;
    uint32_t GetNumberOfAllocations() const override;
    uint64_t GetCumulativeAllocatedBytes() const override;
    // Small-block pages left empty since the previous maintenance give their memory back.
    void FrameMaintenance(bool cleanup) override;

protected:
    // Statistics and address map of a system-heap block only; they never touch the block, so
    // tests drive them with addresses anywhere in the address space.
    void RegisterBlock(const void* p, size_t size);
    void UnregisterBlock(const void* p, size_t size);

private:
    [[gnu::noinline]] void* AllocateFully(size_t size, int align);
    [[gnu::noinline]] void DeallocateFully(void* p);
    [[gnu::noinline]] bool TryDeallocateFully(void* p);
    // Frees a live slot of the calling thread's pages while it owns the total (or none is kept)
    // without any call; false, with nothing changed, otherwise.
    bool FreeLocalSlot(void* p);
    char* AllocateRaw(SizeClassHeap::ThreadHeap* heap, size_t size, int align, size_t& gap);
    void ReleaseSystemBlock(void* p, size_t gap);
    // By address: the block's bytes are not read (they may not be written yet).
    void RecordSystemBlock(uintptr_t address);
    void CountAllocation(SizeClassHeap::ThreadHeap* heap, size_t size);
    void CountDeallocation(SizeClassHeap::ThreadHeap* heap, size_t size);
    void CountResize(SizeClassHeap::ThreadHeap* heap, size_t oldSize, size_t newSize);
    void AddToRow(SizeClassHeap::ThreadHeap* heap, int64_t count, int64_t bytes, uint64_t cumulative);
    void AddToSharedRow(int64_t count, int64_t bytes, uint64_t cumulative);
    void FollowTotal(SizeClassHeap::ThreadHeap* heap, int64_t bytes);
    SizeClassHeap::ThreadHeap* BeginTotalUpdate(SizeClassHeap::ThreadHeap& heap);
    void EndOwnedTotalUpdate(SizeClassHeap::ThreadHeap& heap, int64_t bytes);
    bool FollowOwnedTotal(SizeClassHeap::ThreadHeap& heap, int64_t bytes);
    void AddToSharedTotal(int64_t bytes);
    void FollowTotalLocked(int64_t bytes);
    void CountSharedUpdate(SizeClassHeap::ThreadHeap& heap);
    void TryToOwnTotal(SizeClassHeap::ThreadHeap& heap);
    // The caller holds m_TotalMutex.
    void ReleaseTotalOwner();
    // Around fork: no lock is held and no hand-over half done when the process is copied, and the
    // child, which has only the forking thread, forgets the owner and the update flags of threads
    // it does not have.
    static void BeforeFork();
    static void AfterForkInParent();
    static void AfterForkInChild();

    SizeClassHeap m_Pages;
    const bool m_TrackPeak;
    std::atomic<size_t> m_LiveBytes{0};
    std::atomic<size_t> m_PeakBytes{0};
    // The thread heap whose thread alone updates the total, or null while it is shared.
    std::atomic<SizeClassHeap::ThreadHeap*> m_TotalOwner{nullptr};
    // Shared updates a thread makes, with no other thread updating, before it takes the total;
    // doubled each time an owner has to give it back, so threads that take turns stay shared.
    std::atomic<uint32_t> m_QuietUpdatesToOwn{1024};
    // Serialises hand-overs of the total and the updates of threads that have no heap.
    std::mutex m_TotalMutex;
    // The next live instance, for the fork handlers.
    VantoDefaultAllocator* m_NextInstance = nullptr;
    // Guards the address map and the counter row of threads that have no heap of their own.
    // Not recursive: a child process must be able to release it after a fork.
    mutable std::mutex m_Mutex;
    AddressPresenceMap m_SystemBlocks;
    std::atomic<size_t> m_MapNodeBytes{0};
    SizeClassHeap::CounterRow m_SharedRow;
};

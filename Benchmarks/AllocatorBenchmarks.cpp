// Allocation throughput with random sizes of 16 to 256 bytes, each engine path beside the
// system heap in the same program: the label-routed memory manager (default and new/delete
// labels), the general heap and the TLSF-pooled heap on their own, the per-thread stack (label 1, last in first
// out) and the job-temporary allocator (label 2, in a window of live blocks and last in first out). The reference calls
// ::malloc and ::free directly, never the engine's operator new; where the system has mimalloc, it runs the same
// patterns as a second reference. The heap's lock runs alone beside the standard recursive mutex. Each case repeats
// five times and reports its median and its best (min) time.
//
// glibc's thresholds are fixed by the benchmark main, so the 1 MB pools, 1 MB stack region and
// 256 KB job blocks always come from the heap proper.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Runtime/Core/Memory/VantoDefaultAllocator.h"
#include "Runtime/Core/Threads/RecursiveLock.h"
#include "Runtime/Core/Threads/ThreadId.h"

namespace
{
constexpr int kLiveBlocks = 1024;
// Job temporaries live briefly: a small window of live blocks.
constexpr int kLiveJobBlocks = 64;
// Depth of the nested temporaries of the last-in-first-out pattern.
constexpr int kStackDepth = 16;

std::vector<size_t> RandomSizes(int seed, int count)
{
    std::mt19937 random(static_cast<unsigned>(seed));
    std::uniform_int_distribution<size_t> size(16, 256);
    std::vector<size_t> sizes(static_cast<size_t>(count));
    for (size_t& s : sizes)
        s = size(random);
    return sizes;
}

// Both the total and the per-thread rate of allocate+free pairs.
void ReportPairs(benchmark::State& state, int64_t pairsPerIteration)
{
    const double pairs = static_cast<double>(state.iterations() * pairsPerIteration);
    state.SetItemsProcessed(state.iterations() * pairsPerIteration);
    state.counters["pairs_per_thread"] = benchmark::Counter(pairs, benchmark::Counter::kAvgThreadsRate);
}

// Each iteration frees and reallocates every slot of a window of live blocks, so the heap
// sees a steady mix of sizes rather than a stack pattern.
template <typename Allocate, typename Free>
void Churn(benchmark::State& state, int liveBlocks, Allocate allocate, Free release)
{
    std::vector<size_t> sizes = RandomSizes(state.thread_index() + 1, liveBlocks);
    std::vector<void*> blocks(static_cast<size_t>(liveBlocks));
    for (int i = 0; i < liveBlocks; ++i)
        blocks[i] = allocate(sizes[i]);
    for (auto _ : state)
    {
        for (int i = 0; i < liveBlocks; ++i)
        {
            int slot = (i * 7919) % liveBlocks;
            release(blocks[slot]);
            blocks[slot] = allocate(sizes[(i + slot) % liveBlocks]);
        }
        benchmark::ClobberMemory();
    }
    for (void* block : blocks)
        release(block);
    ReportPairs(state, liveBlocks);
}

// Nested temporaries: kStackDepth blocks taken, then freed in reverse order.
template <typename Allocate, typename Free>
void LastInFirstOut(benchmark::State& state, Allocate allocate, Free release)
{
    std::vector<size_t> sizes = RandomSizes(state.thread_index() + 1, 256);
    void* blocks[kStackDepth];
    size_t next = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kStackDepth; ++i)
        {
            blocks[i] = allocate(sizes[next]);
            next = (next + 1) & 255;
        }
        benchmark::ClobberMemory();
        for (int i = kStackDepth - 1; i >= 0; --i)
            release(blocks[i]);
    }
    ReportPairs(state, kStackDepth);
}

// Benchmark threads other than the main one are not engine threads; give them the
// per-thread stack an engine thread would own, so label 1 is measured, not its overflow.
class EngineThreadScope
{
public:
    EngineThreadScope() : m_Owns(TLSAllocator::GetCurrentThreadAllocator() == nullptr && !CurrentThread::IsMainThread())
    {
        if (m_Owns)
            GetMemoryManager().ThreadInitialize(64 * 1024);
    }
    ~EngineThreadScope()
    {
        if (m_Owns)
            GetMemoryManager().ThreadCleanup();
    }
    EngineThreadScope(const EngineThreadScope&) = delete;
    EngineThreadScope& operator=(const EngineThreadScope&) = delete;

private:
    bool m_Owns;
};

void* SystemMalloc(size_t size)
{
    return ::malloc(size);
}

void SystemFree(void* p)
{
    ::free(p);
}

// mimalloc loaded privately (RTLD_LOCAL), so that it replaces nothing else in the program; null when
// the system has none.
struct MimallocFunctions
{
    void* (*allocate)(size_t);
    void (*release)(void*);
};

const MimallocFunctions* Mimalloc()
{
    static const MimallocFunctions* functions = []() -> const MimallocFunctions*
    {
        void* library = dlopen("libmimalloc.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return nullptr;
        static MimallocFunctions loaded{reinterpret_cast<void* (*)(size_t)>(dlsym(library, "mi_malloc")),
                                        reinterpret_cast<void (*)(void*)>(dlsym(library, "mi_free"))};
        return loaded.allocate != nullptr && loaded.release != nullptr ? &loaded : nullptr;
    }();
    return functions;
}

template <typename Pattern> void RunOnMimalloc(benchmark::State& state, Pattern pattern)
{
    const MimallocFunctions* mimalloc = Mimalloc();
    if (mimalloc == nullptr)
    {
        state.SkipWithError("libmimalloc.so.2 is not installed");
        for (auto _ : state)
        {
        }
        return;
    }
    pattern([mimalloc](size_t size) { return mimalloc->allocate(size); },
            [mimalloc](void* p) { mimalloc->release(p); });
}

void BM_MemoryManagerDefaultLabel(benchmark::State& state)
{
    Churn(
        state, kLiveBlocks, [](size_t size) { return VANTO_MALLOC(kMemDefault, size); },
        [](void* p) { VANTO_FREE(kMemDefault, p); });
}

void BM_MemoryManagerNewDeleteLabel(benchmark::State& state)
{
    Churn(
        state, kLiveBlocks, [](size_t size) { return VANTO_MALLOC(kMemNewDelete, size); },
        [](void* p) { VANTO_FREE(kMemNewDelete, p); });
}

// Locking on, as in the bootstrap heap. The one-thread case runs on a heap of its own, made by the thread
// that measures it (the lock biased to it), whatever the other cases did before. The shared heap is made
// by the main thread, which runs the one-thread cases and the first of the four threads, and its bias was
// revoked by another thread's lock before its first use, as a heap's is once a second thread touches it.
// The foreign heap was made by a thread that has ended: its lock is never biased to the thread using it.
DynamicHeapAllocator& OwnTlsfHeap()
{
    static DynamicHeapAllocator heap(0x100000, 0, true, "BENCH_TLSF");
    return heap;
}

DynamicHeapAllocator& SharedTlsfHeap()
{
    static DynamicHeapAllocator* const heap = []
    {
        auto* shared = new DynamicHeapAllocator(0x100000, 0, true, "BENCH_TLSF_SHARED");
        std::thread([shared] { shared->Deallocate(shared->Allocate(16, 16)); }).join();
        return shared;
    }();
    return *heap;
}

DynamicHeapAllocator& ForeignTlsfHeap()
{
    static DynamicHeapAllocator* const heap = []
    {
        DynamicHeapAllocator* foreign = nullptr;
        std::thread([&foreign] { foreign = new DynamicHeapAllocator(0x100000, 0, true, "BENCH_TLSF_FOREIGN"); }).join();
        return foreign;
    }();
    return *heap;
}

// Made before any case runs, on the main thread.
[[maybe_unused]] const bool kTlsfHeapsMade = (SharedTlsfHeap(), ForeignTlsfHeap(), true);

// The general heap on its own, with and without the shared total that keeps the peak exact:
// the difference is the price of the exact peak.
VantoDefaultAllocator& SharedDefaultHeap(VantoDefaultAllocator::PeakTracking peak)
{
    static VantoDefaultAllocator exact("BENCH_DEFAULT", VantoDefaultAllocator::PeakTracking::Exact);
    static VantoDefaultAllocator withoutPeak("BENCH_DEFAULT_NO_PEAK", VantoDefaultAllocator::PeakTracking::Off);
    return peak == VantoDefaultAllocator::PeakTracking::Exact ? exact : withoutPeak;
}

void BM_DefaultHeap(benchmark::State& state)
{
    VantoDefaultAllocator& heap = SharedDefaultHeap(VantoDefaultAllocator::PeakTracking::Exact);
    Churn(
        state, kLiveBlocks, [&heap](size_t size) { return heap.Allocate(size, 16); },
        [&heap](void* p) { heap.Deallocate(p); });
}

void BM_DefaultHeapWithoutPeak(benchmark::State& state)
{
    VantoDefaultAllocator& heap = SharedDefaultHeap(VantoDefaultAllocator::PeakTracking::Off);
    Churn(
        state, kLiveBlocks, [&heap](size_t size) { return heap.Allocate(size, 16); },
        [&heap](void* p) { heap.Deallocate(p); });
}

void BM_TlsfHeap(benchmark::State& state)
{
    DynamicHeapAllocator& heap = state.threads() == 1 ? OwnTlsfHeap() : SharedTlsfHeap();
    Churn(
        state, kLiveBlocks, [&heap](size_t size) { return heap.Allocate(size, 16); },
        [&heap](void* p) { heap.Deallocate(p); });
}

// One thread, the maker, on the heap whose bias another thread revoked: the recursive lock on every
// operation until the maker has worked alone on it for a run, then the owner's path again.
void BM_TlsfHeapSharedLock(benchmark::State& state)
{
    DynamicHeapAllocator& heap = SharedTlsfHeap();
    Churn(
        state, kLiveBlocks, [&heap](size_t size) { return heap.Allocate(size, 16); },
        [&heap](void* p) { heap.Deallocate(p); });
}

// One thread on a heap some other thread made: the recursive lock's uncontended path on every operation.
void BM_TlsfHeapForeignLock(benchmark::State& state)
{
    DynamicHeapAllocator& heap = ForeignTlsfHeap();
    Churn(
        state, kLiveBlocks, [&heap](size_t size) { return heap.Allocate(size, 16); },
        [&heap](void* p) { heap.Deallocate(p); });
}

// One thread, no lock: the TLSF carving itself, with 16-byte and 8-byte alignment.
template <int Align> void BM_TlsfHeapUnlocked(benchmark::State& state)
{
    static DynamicHeapAllocator heap(0x100000, 0, false, "BENCH_TLSF_UNLOCKED");
    Churn(
        state, kLiveBlocks, [](size_t size) { return heap.Allocate(size, Align); },
        [](void* p) { heap.Deallocate(p); });
}

void BM_SystemMalloc(benchmark::State& state)
{
    Churn(state, kLiveBlocks, SystemMalloc, SystemFree);
}

void BM_TempLabelLastInFirstOut(benchmark::State& state)
{
    EngineThreadScope engineThread;
    LastInFirstOut(
        state, [](size_t size) { return VANTO_MALLOC(kMemTempAlloc, size); },
        [](void* p) { VANTO_FREE(kMemTempAlloc, p); });
}

void BM_SystemMallocLastInFirstOut(benchmark::State& state)
{
    LastInFirstOut(state, SystemMalloc, SystemFree);
}

void BM_TempJobLabel(benchmark::State& state)
{
    Churn(
        state, kLiveJobBlocks, [](size_t size) { return VANTO_MALLOC(kMemTempJobAlloc, size); },
        [](void* p) { VANTO_FREE(kMemTempJobAlloc, p); });
}

// Nested job temporaries, against BM_SystemMallocLastInFirstOut.
void BM_TempJobLabelLastInFirstOut(benchmark::State& state)
{
    LastInFirstOut(
        state, [](size_t size) { return VANTO_MALLOC(kMemTempJobAlloc, size); },
        [](void* p) { VANTO_FREE(kMemTempJobAlloc, p); });
}

void BM_SystemMallocJobPattern(benchmark::State& state)
{
    Churn(state, kLiveJobBlocks, SystemMalloc, SystemFree);
}
void BM_Mimalloc(benchmark::State& state)
{
    RunOnMimalloc(state, [&state](auto allocate, auto release) { Churn(state, kLiveBlocks, allocate, release); });
}

void BM_MimallocLastInFirstOut(benchmark::State& state)
{
    RunOnMimalloc(state, [&state](auto allocate, auto release) { LastInFirstOut(state, allocate, release); });
}

void BM_MimallocJobPattern(benchmark::State& state)
{
    RunOnMimalloc(state, [&state](auto allocate, auto release) { Churn(state, kLiveJobBlocks, allocate, release); });
}

// The heap's lock on its own, beside the recursive mutex a user would otherwise take: a short
// critical section of a heap operation's size (a few dependent updates of shared words), taken
// nested as the heap's reallocation does, uncontended and by four threads at once.
struct LockedWork
{
    uint64_t words[8] = {};
};

template <typename Lockable> void LockedChurn(benchmark::State& state, Lockable& lock)
{
    static LockedWork shared;
    constexpr int kSectionsPerIteration = 1024;
    for (auto _ : state)
    {
        for (int i = 0; i < kSectionsPerIteration; ++i)
        {
            lock.lock();
            lock.lock();
            for (uint64_t& word : shared.words)
                word = word * 31 + static_cast<uint64_t>(i);
            lock.unlock();
            lock.unlock();
        }
    }
    benchmark::DoNotOptimize(shared.words[0]);
    state.SetItemsProcessed(state.iterations() * kSectionsPerIteration);
}

// The same calls on both sides.
struct EngineRecursiveLock
{
    RecursiveLock inner;
    void lock() { inner.Lock(); }
    void unlock() { inner.Unlock(); }
};

void BM_RecursiveLock(benchmark::State& state)
{
    static EngineRecursiveLock lock;
    LockedChurn(state, lock);
}

void BM_StdRecursiveMutex(benchmark::State& state)
{
    static std::recursive_mutex lock;
    LockedChurn(state, lock);
}

double Fastest(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

// Wall time (the threads share the heaps), five repetitions, with the best run beside the median.
void Repeated(benchmark::internal::Benchmark* benchmark)
{
    benchmark->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true)->ComputeStatistics("min", Fastest);
}

void OneAndFourThreads(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Threads(1)->Threads(4);
    Repeated(benchmark);
}
} // namespace

BENCHMARK(BM_MemoryManagerDefaultLabel)->Apply(OneAndFourThreads);
BENCHMARK(BM_MemoryManagerNewDeleteLabel)->Apply(OneAndFourThreads);
BENCHMARK(BM_DefaultHeap)->Apply(OneAndFourThreads);
BENCHMARK(BM_DefaultHeapWithoutPeak)->Apply(OneAndFourThreads);
BENCHMARK(BM_TlsfHeap)->Apply(OneAndFourThreads);
BENCHMARK(BM_TlsfHeapSharedLock)->Apply(Repeated);
BENCHMARK(BM_TlsfHeapForeignLock)->Apply(Repeated);
BENCHMARK(BM_TlsfHeapUnlocked<16>)->Apply(Repeated);
BENCHMARK(BM_TlsfHeapUnlocked<8>)->Apply(Repeated);
BENCHMARK(BM_SystemMalloc)->Apply(OneAndFourThreads);
BENCHMARK(BM_RecursiveLock)->Apply(OneAndFourThreads);
BENCHMARK(BM_StdRecursiveMutex)->Apply(OneAndFourThreads);
BENCHMARK(BM_Mimalloc)->Apply(OneAndFourThreads);
BENCHMARK(BM_TempLabelLastInFirstOut)->Apply(OneAndFourThreads);
BENCHMARK(BM_SystemMallocLastInFirstOut)->Apply(OneAndFourThreads);
BENCHMARK(BM_MimallocLastInFirstOut)->Apply(OneAndFourThreads);
BENCHMARK(BM_TempJobLabel)->Apply(OneAndFourThreads);
BENCHMARK(BM_TempJobLabelLastInFirstOut)->Apply(OneAndFourThreads);
BENCHMARK(BM_SystemMallocJobPattern)->Apply(OneAndFourThreads);
BENCHMARK(BM_MimallocJobPattern)->Apply(OneAndFourThreads);

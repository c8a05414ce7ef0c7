// Allocation throughput with random sizes of 16 to 256 bytes: the label-routed memory
// manager, the TLSF-pooled heap on its own, and the system malloc, on 1 and 4 threads.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
constexpr int kLiveBlocks = 1024;

std::vector<size_t> RandomSizes(int seed)
{
    std::mt19937 random(static_cast<unsigned>(seed));
    std::uniform_int_distribution<size_t> size(16, 256);
    std::vector<size_t> sizes(kLiveBlocks);
    for (size_t& s : sizes)
        s = size(random);
    return sizes;
}

// Each iteration frees and reallocates every slot of a window of live blocks, so the
// heap sees a steady mix of sizes rather than a stack pattern.
template <typename Allocate, typename Free>
void Churn(benchmark::State& state, Allocate allocate, Free release)
{
    std::vector<size_t> sizes = RandomSizes(state.thread_index() + 1);
    std::vector<void*> blocks(kLiveBlocks);
    for (int i = 0; i < kLiveBlocks; ++i)
        blocks[i] = allocate(sizes[i]);
    for (auto _ : state)
    {
        for (int i = 0; i < kLiveBlocks; ++i)
        {
            int slot = (i * 7919) % kLiveBlocks;
            release(blocks[slot]);
            blocks[slot] = allocate(sizes[(i + slot) % kLiveBlocks]);
        }
        benchmark::ClobberMemory();
    }
    for (void* block : blocks)
        release(block);
    state.SetItemsProcessed(state.iterations() * kLiveBlocks);
}

void BM_MemoryManagerDefaultLabel(benchmark::State& state)
{
    Churn(
        state, [](size_t size) { return VANTO_MALLOC(kMemDefault, size); },
        [](void* p) { VANTO_FREE(kMemDefault, p); });
}

void BM_MemoryManagerNewDeleteLabel(benchmark::State& state)
{
    Churn(
        state, [](size_t size) { return VANTO_MALLOC(kMemNewDelete, size); },
        [](void* p) { VANTO_FREE(kMemNewDelete, p); });
}

DynamicHeapAllocator& SharedTlsfHeap()
{
    static DynamicHeapAllocator heap(0x100000, 0, true, "BENCH_TLSF");
    return heap;
}

void BM_TlsfHeap(benchmark::State& state)
{
    DynamicHeapAllocator& heap = SharedTlsfHeap();
    Churn(
        state, [&heap](size_t size) { return heap.Allocate(size, 16); }, [&heap](void* p) { heap.Deallocate(p); });
}

void BM_SystemMalloc(benchmark::State& state)
{
    Churn(
        state, [](size_t size) { return std::malloc(size); }, [](void* p) { std::free(p); });
}
}

BENCHMARK(BM_MemoryManagerDefaultLabel)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_MemoryManagerNewDeleteLabel)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_TlsfHeap)->Threads(1)->Threads(4)->UseRealTime();
BENCHMARK(BM_SystemMalloc)->Threads(1)->Threads(4)->UseRealTime();

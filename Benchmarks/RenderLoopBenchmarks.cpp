/*
 * Measures two parts of the render loop: sorting render entries, with std::sort as the yardstick,
 * and feeding nodes through RenderNodeBatcher. Both sorts get the same seeded entries and the same
 * comparator, and start each iteration from a fresh unsorted copy. The batcher benchmark puts a
 * null device in place of the current one for its duration, and its draw callbacks do nothing but
 * count nodes.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "Runtime/Camera/RenderLoops/RenderNodeBatcher.h"
#include "Runtime/Camera/RenderLoops/RenderSort.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/BaseRenderer.h"

namespace
{
// A forward-loop-sized entry: the sort moves whole records.
struct BenchEntry
{
    uint32_t objectIndex;
    int32_t queue;
    uint32_t sortingKey;
    int32_t materialID;
    float distanceKey;
    // Brings the record to 32 bytes, which sets how much each move in the sort costs; the
    // comparator does not read it.
    uint32_t pad[3];
};

// Orders by queue, then material, then distance key, then index. MakeEntries gives each entry its
// own index, so no two compare equal and both sorts must arrive at the same order, stable or not.
struct BenchLess
{
    bool operator()(const BenchEntry& a, const BenchEntry& b) const
    {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.materialID != b.materialID)
            return a.materialID < b.materialID;
        // Larger keys go first. The keys are negated distances, so -1.5 comes before -7 and nearer
        // entries lead.
        if (a.distanceKey != b.distanceKey)
            return a.distanceKey > b.distanceKey;
        return a.objectIndex < b.objectIndex;
    }
};

// Entries as a camera produces them: a few queues, a few hundred materials, random distances.
std::vector<BenchEntry> MakeEntries(size_t count)
{
    std::mt19937 random(17);
    std::vector<BenchEntry> entries(count);
    for (size_t i = 0; i < count; ++i)
    {
        // Braced initialisers are evaluated left to right, so the draws go to queue, material and
        // distance in that order. Distance keys run from 0 down to -999.99.
        entries[i] = {static_cast<uint32_t>(i),
                      random() % 4 == 0 ? 2450 : 2000,
                      0x80008000u,
                      static_cast<int32_t>(random() % 300),
                      -static_cast<float>(random() % 100000) * 0.01f,
                      {}};
    }
    return entries;
}

void BM_SortRenderEntries(benchmark::State& state)
{
    const std::vector<BenchEntry> source = MakeEntries(static_cast<size_t>(state.range(0)));
    std::vector<BenchEntry> entries;
    for (auto _ : state)
    {
        state.PauseTiming();
        // The previous iteration left the array sorted; without this copy, later iterations would
        // time sorting sorted data. The timer is paused so that the copy does not count.
        entries = source;
        state.ResumeTiming();
        SortRenderEntries(entries.data(), entries.data() + entries.size(), static_cast<int64_t>(entries.size()),
                          BenchLess());
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortRenderEntries)->Arg(10000)->Arg(100000);

// The reference: the standard library's sort with the same comparator on the same entries.
void BM_StdSortRenderEntries(benchmark::State& state)
{
    const std::vector<BenchEntry> source = MakeEntries(static_cast<size_t>(state.range(0)));
    std::vector<BenchEntry> entries;
    for (auto _ : state)
    {
        state.PauseTiming();
        entries = source;
        state.ResumeTiming();
        std::sort(entries.begin(), entries.end(), BenchLess());
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdSortRenderEntries)->Arg(10000)->Arg(100000);

// The callbacks are plain functions with no context argument, so they count into a global.
int64_t gBenchDrawnNodes = 0;

void BenchSingleDraw(const RenderNode*, int, const uint32_t*, int)
{
    ++gBenchDrawnNodes;
}

void BenchBatchDraw(const RenderNode*, const RenderNodeBatch& batch, const uint32_t*)
{
    gBenchDrawnNodes += batch.count;
}

// 1000 nodes of one material drawn under one pass: batchable nodes against nodes that may not join a batch.
void BM_RenderNodeBatcherDraws(benchmark::State& state)
{
    const bool batchable = state.range(0) != 0;
    NullGfxDevice device;
    GfxDevice* previous = GetUncheckedGfxDevice();
    // The device is a local of this function, so the previous one has to be put back before
    // returning.
    SetGfxDevice(&device);
    RenderNodeQueue queue;
    constexpr int kNodes = 1000;
    for (int i = 0; i < kNodes; ++i)
    {
        RenderNode& node = queue.GetNode(queue.AddNode());
        node.drawCallback = &BenchSingleDraw;
        node.batchedDrawCallback = &BenchBatchDraw;
        node.batchFlags = batchable ? 1 : 0;
    }
    const uint32_t channels[1] = {0x9};
    uint64_t draws = 0;
    uint64_t frames = 0;
    for (auto _ : state)
    {
        // A new batcher for each iteration stands for one frame, so its construction is timed as
        // well.
        RenderNodeBatcher batcher(nullptr, queue, true, false);
        LODFadeSetter lodFade(batcher);
        LightmapSTSetter lightmap(batcher);
        batcher.SetAppliedPass(channels, false, kShaderBatchingAllowed);
        for (int i = 0; i < kNodes; ++i)
        {
            const RenderNode& node = queue.GetNode(i);
            // The per-node values are set before the node is added, since they belong to the node
            // about to join.
            lodFade.Set(node.lodFade);
            lightmap.Set(node);
            batcher.Add({static_cast<uint32_t>(i), 0});
        }
        // Flushed before the count is read, so that draws still pending are included in it.
        batcher.Flush();
        draws += batcher.GetDrawCallCount();
        ++frames;
    }
    state.counters["draws_per_frame"] = static_cast<double>(draws) / static_cast<double>(frames);
    state.SetItemsProcessed(state.iterations() * kNodes);
    SetGfxDevice(previous);
}
BENCHMARK(BM_RenderNodeBatcherDraws)->Arg(1)->Arg(0);
} // namespace

/*
 * Measures what the job system costs at different worker counts: empty jobs in separate groups,
 * empty jobs in one group, the delay from scheduling to completion, and a real workload split into
 * blocks. Each benchmark opens a ScopedJobSystem sized by its argument, so a queue exists for just
 * as long as the run. Inside the timed loop jobs are scheduled against a JobFence, and the fence
 * is waited on before the next iteration reuses its data. Rates use wall-clock time, since the
 * work happens on other threads.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "Runtime/Core/Jobs/JobBlockRanges.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Threads/ProcessorCount.h"

namespace
{
void EmptyJob(void*) {}

class ScopedJobSystem
{
public:
    explicit ScopedJobSystem(int workers) { CreateWorkerJobQueue("Benchmark Jobs", "Worker Thread", workers); }
    ~ScopedJobSystem() { DestroyJobSystem(); }
};

// Leaves one processor for the thread that schedules and waits, and returns at least 1 on a
// single-processor machine.
int MaxWorkers()
{
    return std::max(GetProcessorCountAlias() - 1, 1);
}

void WorkerCounts(benchmark::internal::Benchmark* benchmark)
{
    // Doubles up to the maximum, then adds the maximum itself once. With 12 processors MaxWorkers
    // is 11 and the counts are 1, 2, 4, 8, 11; the strict comparison keeps a power-of-two maximum
    // from appearing twice.
    for (int workers = 1; workers < MaxWorkers(); workers *= 2)
        benchmark->Arg(workers);
    benchmark->Arg(MaxWorkers());
}

// Empty single-job groups scheduled and completed per second, in waves of 256.
void BM_EmptyJobs(benchmark::State& state, int flags)
{
    ScopedJobSystem jobs(static_cast<int>(state.range(0)));
    std::vector<JobFence> fences(256);
    for (auto _ : state)
    {
        for (JobFence& fence : fences)
            ScheduleJob(fence, &EmptyJob, nullptr, flags);
        // Every fence is waited on before the next wave schedules into it again.
        for (JobFence& fence : fences)
            SyncFence(fence);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(fences.size()));
}
BENCHMARK_CAPTURE(BM_EmptyJobs, Queued, kJobScheduleQueued)->Apply(WorkerCounts)->UseRealTime();
BENCHMARK_CAPTURE(BM_EmptyJobs, Immediate, kJobScheduleImmediate)->Apply(WorkerCounts)->UseRealTime();

// Empty jobs of one for-each group: the cost per job without the per-group overhead.
void BM_EmptyForEachJobs(benchmark::State& state)
{
    ScopedJobSystem jobs(static_cast<int>(state.range(0)));
    constexpr int kJobs = 1024;
    for (auto _ : state)
    {
        JobFence fence;
        ScheduleJobForEach(
            fence, [](void*, unsigned) {}, nullptr, kJobs, nullptr, kJobScheduleImmediate);
        SyncFence(fence);
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
}
BENCHMARK(BM_EmptyForEachJobs)->Apply(WorkerCounts)->UseRealTime();

// From scheduling one job to seeing its fence complete, the scheduling thread only
// watching (a worker runs the job).
void BM_ScheduleToCompleteLatency(benchmark::State& state)
{
    ScopedJobSystem jobs(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        JobFence fence;
        ScheduleJob(fence, &EmptyJob, nullptr, kJobScheduleImmediate);
        // Spins without sleeping, so no wake-up of this thread is added to the measured delay.
        while (!IsFenceDone(fence))
        {
        }
        fence.Clear();
    }
}
BENCHMARK(BM_ScheduleToCompleteLatency)->Arg(1)->Arg(4)->UseRealTime();

struct ForEachWork
{
    std::vector<float> values;
    JobBlockRange blocks[kMaxJobBlockCount];

    static void Run(void* userData, unsigned index)
    {
        // The index selects a block and not an item. Jobs write to the shared array without a
        // lock, which relies on the blocks not overlapping.
        ForEachWork* work = static_cast<ForEachWork*>(userData);
        const JobBlockRange& block = work->blocks[index];
        for (uint64_t i = block.startIndex; i < block.startIndex + block.count; ++i)
        {
            float value = work->values[i];
            // Each step needs the previous result. Values approach about 1.618, so they stay
            // finite however many iterations reuse the array.
            for (int step = 0; step < 16; ++step)
                value = std::sqrt(value * 1.0001f + 1.0f);
            work->values[i] = value;
        }
    }
};

// A for-each over a million items split into job blocks, from 1 to N workers.
void BM_ForEachScaling(benchmark::State& state)
{
    ScopedJobSystem jobs(static_cast<int>(state.range(0)));
    constexpr size_t kItems = 1 << 20;
    ForEachWork work;
    work.values.assign(kItems, 1.0f);
    for (auto _ : state)
    {
        int blocks = SplitRangeIntoJobBlocks(work.blocks, kItems, 4096);
        JobFence fence;
        ScheduleJobForEach(fence, &ForEachWork::Run, &work, blocks, nullptr, kJobScheduleImmediate);
        // The jobs read work.blocks through the user pointer, so they must finish before the next
        // iteration splits the range into the same array.
        SyncFence(fence);
    }
    benchmark::DoNotOptimize(work.values.data());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kItems));
}
BENCHMARK(BM_ForEachScaling)->Apply(WorkerCounts)->UseRealTime();
} // namespace

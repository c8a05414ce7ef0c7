// One frame of 100 animation graphs, each a mixer over two clip playables of one dense 16-curve clip:
// the prepare walk that advances the clips and the mixer's evaluation, inline on one thread and spread
// over the job system's workers, against the same sampling and weighted sum written as a plain loop.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationClipPlayable.h"
#include "Runtime/Animation/AnimationMixerPlayable.h"
#include "Runtime/Animation/AnimationNodeState.h"
#include "Runtime/Animation/DirectorGraph.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"
#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"
#include "Runtime/Core/Jobs/JobBlockRanges.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Tools/Serialize/AnimationClipWriter.h"

namespace
{
// Sets how many graphs are built, the range split into job blocks and the items counted per
// iteration, so a change here alters all three together.
constexpr int kGraphCount = 100;
// Also sizes the `map` array and the plain loop's `values`, which are both indexed by curve
// number.
constexpr uint32_t kCurveCount = 16;
constexpr int kFrameCount = 30;
constexpr float kFrameTime = 1.0f / 60.0f;

// The mixer is connected to the clips by address, so a Graph must not move once it is wired up.
// `output` is created and destroyed by PlayableBench, not here.
struct Graph
{
    AnimationClipPlayable clips[2];
    AnimationMixerPlayable mixer;
    AnimationNodeState* output = nullptr;
};

// The clip, the tree layout and the 100 bound graphs, made once.
struct PlayableBench
{
    // Order matters: the clip is loaded first, then the value layout and bindings that refer to
    // it, and only then the graphs that use all of them.
    PlayableBench()
    {
        AnimationClipRecord record;
        record.muscleClipSize = 1 << 16;
        record.muscleClip.stopTime = 1.0f;
        record.muscleClip.loopTime = true;
        ClipRecord& curves = record.muscleClip.clip;
        curves.denseFrameCount = kFrameCount;
        curves.denseCurveCount = kCurveCount;
        // 30 samples leave 29 intervals, so at 29 samples per second the curves cover exactly the
        // one second of stopTime.
        curves.denseSampleRate = static_cast<float>(kFrameCount - 1);
        // Samples are stored frame by frame with all 16 curves side by side. Frame 10 of curve 3
        // is 10 * 0.1 + 3 = 4.0, at index 10 * 16 + 3 = 163.
        for (int frame = 0; frame < kFrameCount; ++frame)
            for (uint32_t curve = 0; curve < kCurveCount; ++curve)
                curves.denseSamples.push_back(static_cast<float>(frame) * 0.1f + static_cast<float>(curve));
        // The record is written to bytes and read back, so the clip is filled by object loading
        // and not by hand.
        dynamic_array<uint8_t> bytes(kMemDefault);
        WriteAnimationClip(record, false, bytes);
        ReadObjectBytes(clip, bytes);
        clip.AwakeFromLoad(0);

        constant.values = kinetra::CreateValueArrayConstant(kinetra::kFloatType, kCurveCount, allocator);
        defaults = kinetra::CreateValueArray(constant.values, allocator);
        constant.defaultValues = defaults;
        // An identity map: curve i of the clip drives float value i of the output.
        for (uint32_t curve = 0; curve < kCurveCount; ++curve)
            map[curve] = static_cast<int16_t>(curve);
        // The binding points at members of this object, `clip`, `map` and `entry`, so a
        // PlayableBench must stay at one address while its graphs live.
        entry.clip = &clip;
        entry.values.m_FloatIndex = map;
        // Assigned only now because both the value layout and the defaults have to be in
        // `constant` first.
        bindings.constant = constant;
        bindings.clips = &entry;
        bindings.clipCount = 1;

        for (int g = 0; g < kGraphCount; ++g)
        {
            // Held by pointer so that growth of the vector leaves the connected playables where
            // they are.
            auto graph = std::make_unique<Graph>();
            for (int c = 0; c < 2; ++c)
            {
                graph->clips[c].SetClip(&clip);
                // Spreads the start times: graph 40 starts its clips at 0.4 and 0.7 s. Graph 99
                // starts its second clip at 1.29 s, past the one-second end, so looping matters
                // from the first frame.
                graph->clips[c].SetTime(0.3 * c + 0.01 * g);
                if (!ConnectPlayables(&graph->clips[c], &graph->mixer, 0, -1))
                    abort();
                // Relies on connection c having landed on input c. The two weights add up to 1.
                graph->mixer.SetInputWeight(c, 0.5f);
            }
            // Only the mixer is passed, so both clips must be connected before this call.
            AllocateTreeMemory(&graph->mixer, bindings);
            graph->output = CreateAnimationNodeState(constant, allocator);
            graphs.push_back(std::move(graph));
        }
    }
    ~PlayableBench()
    {
        for (auto& graph : graphs)
        {
            // Tree memory is released while the inputs are still connected, the reverse of the
            // order in which it was set up.
            ReleaseTreeMemory(&graph->mixer);
            graph->mixer.DisconnectInput(0);
            graph->mixer.DisconnectInput(1);
            DestroyAnimationNodeState(graph->output, allocator);
        }
        graphs.clear();
        // `constant.defaultValues` is the same array as `defaults`, so it is freed once, through
        // this pointer.
        kinetra::DestroyValueArray(defaults, allocator);
        kinetra::DestroyValueArrayConstant(const_cast<kinetra::ValueArrayConstant*>(constant.values), allocator);
    }

    // Writes only to the graph at `index`, while `frame` and `constant` are shared. Different
    // indices can therefore run on different workers as long as nobody calls NextFrame meanwhile.
    void EvaluateGraph(int index)
    {
        Graph& graph = *graphs[static_cast<size_t>(index)];
        PrepareFrameWalk(frame, &graph.mixer, nullptr);
        ResetAnimationOutput(*graph.output);
        graph.mixer.ProcessAnimation(constant, AnimationEvaluationInput{true}, *graph.output);
    }
    void NextFrame()
    {
        frame.frameCounter += 1;
        // Must come before the addition below, or the previous and current times would be equal
        // and the frame would have no length.
        frame.previousTime = frame.time;
        frame.time += kFrameTime;
    }

    // Declared first so that it is destroyed last, after everything allocated from it.
    kinetra::memory::KinetraAllocator allocator{kMemAnimation};
    AnimationClip clip{kMemAnimation};
    AnimationEvaluationConstant constant;
    kinetra::ValueArray* defaults = nullptr;
    int16_t map[kCurveCount];
    AnimationClipBinding entry;
    AnimationBindingSet bindings;
    std::vector<std::unique_ptr<Graph>> graphs;
    DirectorFrameData frame;
};

// Contiguous blocks of graphs, a job each, as the director spreads its prepare walks.
struct GraphBlocks
{
    PlayableBench* bench;
    JobBlockRange blocks[kMaxJobBlockCount];
};

// `index` picks a block, not a graph: a block with startIndex 25 and count 25 evaluates graphs 25
// to 49.
void EvaluateGraphBlockJob(void* userData, unsigned index)
{
    const auto& work = *static_cast<const GraphBlocks*>(userData);
    const JobBlockRange& block = work.blocks[index];
    for (uint64_t g = block.startIndex; g < block.startIndex + block.count; ++g)
        work.bench->EvaluateGraph(static_cast<int>(g));
}

// Arg 0: inline on the calling thread; otherwise blocks of graphs on that many workers (-1: one fewer than
// the processors).
void BM_PlayableMixerGraphs(benchmark::State& state)
{
    // Any nonzero argument counts, so -1 also takes the job path.
    const bool workers = state.range(0) != 0;
    // A queue that already exists is used as it is and left running at the end. Its thread count
    // may then differ from the argument, which is why the counter below asks the queue.
    const bool ownJobSystem = workers && !HasJobQueue();
    if (ownJobSystem)
        CreateWorkerJobQueue("Bench Jobs", "Worker Thread", static_cast<int>(state.range(0)));
    {
        // The inner scope destroys the bench before the job system is shut down.
        PlayableBench bench;
        GraphBlocks work{&bench, {}};
        const int blocks = workers ? SplitRangeIntoJobBlocks(work.blocks, kGraphCount, 1) : 0;
        for (auto _ : state)
        {
            // Advances the shared frame data before any job is scheduled, since the jobs read it.
            bench.NextFrame();
            if (workers)
            {
                JobFence fence;
                ScheduleJobForEach(fence, &EvaluateGraphBlockJob, &work, blocks, nullptr);
                // The wait ends the iteration: the next NextFrame writes what the jobs read, and
                // `work` is on this stack.
                SyncFence(fence);
            }
            else
                for (int g = 0; g < kGraphCount; ++g)
                    bench.EvaluateGraph(g);
            benchmark::DoNotOptimize(bench.graphs[0]->output->values->m_FloatValues[0]);
        }
        state.counters["workers"] = workers ? static_cast<double>(GetJobQueueThreadCount()) : 0.0;
    }
    if (ownJobSystem)
        DestroyJobSystem();
    state.SetItemsProcessed(state.iterations() * kGraphCount);
}
BENCHMARK(BM_PlayableMixerGraphs)->Arg(0)->Arg(1)->Arg(-1)->Unit(benchmark::kMicrosecond);

// The same frame without playables: two clocks, two samples and the weighted sum per graph.
void BM_PlainLoopMixer(benchmark::State& state)
{
    // Supplies the same clip data and the allocator; its graphs are built but not evaluated here.
    PlayableBench bench;
    const kinetra::Clip& clip = *bench.clip.GetMuscleClip()->m_Clip;
    struct Plain
    {
        float times[2];
        kinetra::ClipOutput* samples[2];
        kinetra::StreamedClipCache* caches[2];
        float values[kCurveCount];
    };
    std::vector<Plain> plain(kGraphCount);
    for (int g = 0; g < kGraphCount; ++g)
        for (int c = 0; c < 2; ++c)
        {
            // The same start times as the playables get, in single precision.
            plain[g].times[c] = 0.3f * c + 0.01f * g;
            plain[g].samples[c] = kinetra::CreateClipOutput(clip, bench.allocator);
            plain[g].caches[c] = kinetra::CreateStreamedClipCache(clip, bench.allocator);
        }
    for (auto _ : state)
    {
        for (Plain& graph : plain)
        {
            for (int c = 0; c < 2; ++c)
            {
                graph.times[c] += kFrameTime;
                // Keeps the fractional part, so 1.29 samples at 0.29. This is a loop only because
                // the clip lasts exactly one second and the times are not negative; the stored
                // time itself keeps growing.
                const float t = graph.times[c] - static_cast<float>(static_cast<int>(graph.times[c]));
                kinetra::SampleClip(clip, t, *graph.caches[c], *graph.samples[c]);
            }
            for (uint32_t i = 0; i < kCurveCount; ++i)
                graph.values[i] = 0.5f * graph.samples[0]->m_Values[i] + 0.5f * graph.samples[1]->m_Values[i];
        }
        benchmark::DoNotOptimize(plain[0].values[0]);
    }
    // Outputs and caches came from the bench's allocator, so they go back before `bench` leaves
    // scope.
    for (Plain& graph : plain)
        for (int c = 0; c < 2; ++c)
        {
            kinetra::DestroyClipOutput(graph.samples[c], bench.allocator);
            kinetra::DestroyStreamedClipCache(graph.caches[c], bench.allocator);
        }
    state.SetItemsProcessed(state.iterations() * kGraphCount);
}
BENCHMARK(BM_PlainLoopMixer)->Unit(benchmark::kMicrosecond);
} // namespace

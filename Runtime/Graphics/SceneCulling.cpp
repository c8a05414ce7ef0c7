// The scene-culling jobs: the five renderer lists of a camera's culling parameters tested in parallel blocks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/Core/Jobs/JobBlockRanges.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Graphics/SceneNodeCulling.h"

namespace
{
constexpr size_t kSceneCullMinimumBlockSize = 256;
// A source is split into at most kMaxJobBlockCount ranges, so this leaves room for every source
// being split to the full.
constexpr int kSceneCullMaxBlocks = kRendererSourceCount * kMaxJobBlockCount;

struct SceneCullBlock
{
    int source;
    // Start of the block both in the source's entries and in the output's index array. Blocks of
    // one source cover separate ranges, so they can write at the same time without a lock.
    int first;
    int count;
    int survivors;
};

// One record for all lists of one cull; the parameters are copied so the caller's may change meanwhile.
struct SceneCullJobData
{
    SceneCullingParameters parameters;
    SceneCullBlock blocks[kSceneCullMaxBlocks];
    int blockCount;
};

void SceneCullBlockJob(void* userData, unsigned index)
{
    auto& data = *static_cast<SceneCullJobData*>(userData);
    SceneCullBlock& block = data.blocks[index];
    const SceneCullingParameters& parameters = data.parameters;
    const RendererSource& source = parameters.sources[block.source];
    // A block cannot have more survivors than entries, so its writes stay within its own `count`
    // slots from `first` on.
    int* out = parameters.sceneCullOutput->lists[block.source].indices + block.first;
    int survivors = CullNodesBasic(parameters, source.entries, block.first, block.first + block.count, out);
    if (parameters.useOcclusionCulling != 0 && parameters.occlusionData != nullptr)
        CullNodeListByOcclusion(parameters, source.bounds, out, survivors);
    else
        CullNodeListByPlanes(source.bounds, parameters.optimizedPlanes, parameters.planeBlockCount, out, survivors);
    CullNodeListByLayerDistance(parameters, source.entries, source.bounds, out, survivors);
    // Runs last, so the callback sees nodes that passed the other tests. It is called once per
    // block, possibly on several threads at once, and shortens the count itself.
    if (parameters.cullFilter != nullptr)
        parameters.cullFilter(source.entries, source.bounds, out, survivors, parameters.cullFilterUserData);
    block.survivors = survivors;
}

void SceneCullCombineJob(void* userData)
{
    auto* data = static_cast<SceneCullJobData*>(userData);
    SceneCullOutput& output = *data->parameters.sceneCullOutput;
    for (VisibleIndices& list : output.lists)
        list.count = 0;
    // Blocks of one list are in order: each block's survivors move down behind the previous ones.
    for (int b = 0; b < data->blockCount; ++b)
    {
        const SceneCullBlock& block = data->blocks[b];
        VisibleIndices& list = output.lists[block.source];
        // Source and target may overlap, which memmove allows. With two blocks of 300 entries and
        // 120 and 50 survivors, the second block's indices move from slot 300 to slot 120 and the
        // list ends with 170.
        if (list.count != block.first)
            std::memmove(list.indices + list.count, list.indices + block.first,
                         static_cast<size_t>(block.survivors) * sizeof(int));
        list.count += block.survivors;
    }
    // The record was built with placement new, so its destructor is called by hand before the
    // memory is freed. Nothing may use the record after this.
    data->~SceneCullJobData();
    VANTO_FREE(kMemTempJobAlloc, data);
}
} // namespace

// The output, its index arrays and the source arrays are reached through copied pointers, so they
// must stay alive and unmoved until the returned fence has completed.
JobFence ScheduleSceneCullingJobs(const SceneCullingParameters& parameters, const JobFence& dependency)
{
    JobFence fence;
    SceneCullOutput* output = parameters.sceneCullOutput;
    if (output == nullptr)
        return fence;
    void* memory = VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(SceneCullJobData), 16);
    auto* data = new (memory) SceneCullJobData();
    data->parameters = parameters;
    data->blockCount = 0;
    for (int source = 0; source < kRendererSourceCount; ++source)
    {
        const int count = std::min(parameters.sources[source].count, output->lists[source].capacity);
        // Reset here as well, because a skipped list gets no block, and a cull without any block
        // runs no combine step.
        output->lists[source].count = 0;
        if (count <= 0 || output->lists[source].indices == nullptr)
            continue;
        JobBlockRange ranges[kMaxJobBlockCount];
        const int blocks = SplitRangeIntoJobBlocks(ranges, static_cast<size_t>(count), kSceneCullMinimumBlockSize);
        for (int b = 0; b < blocks; ++b)
            data->blocks[data->blockCount++] = {source, static_cast<int>(ranges[b].startIndex),
                                                static_cast<int>(ranges[b].count), 0};
    }
    // No combine step will run to release the record, so it is released here.
    if (data->blockCount == 0)
    {
        data->~SceneCullJobData();
        VANTO_FREE(kMemTempJobAlloc, data);
        return fence;
    }
    if (!HasJobQueue())
    {
        for (int b = 0; b < data->blockCount; ++b)
            SceneCullBlockJob(data, static_cast<unsigned>(b));
        SceneCullCombineJob(data);
        return fence;
    }
    ScheduleJobForEachWithCombine(fence, &SceneCullBlockJob, data, data->blockCount, dependency, &SceneCullCombineJob);
    return fence;
}

void ScheduleOcclusionQueryJobs(CullResults&, const SceneCullingParameters&, void*)
{
    // Only an occlusion module could answer a query; none is registered in this system.
}

/*
 * Turns the visible renderers of a cull into render nodes in a queue, with the work split into
 * blocks that jobs fill side by side. BeginBuildRenderNodes empties and sizes the queue, then
 * starts the blocks; each hands runs of equal kind to a registered builder, which writes nodes or
 * defers renderers. A combine step closes the gaps between blocks. EndBuildRenderNodes waits,
 * builds the deferred renderers on its own thread behind the finished nodes, adds projectors and
 * frees the shared state. Between the two calls the queue, the culling data and the builder table
 * must stay as they are.
 */
#include "Runtime/Graphics/RenderNodePreparation.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "Runtime/Core/Jobs/JobBlockRanges.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/LODGroupManager.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/RendererScene.h"

namespace
{
// Kinds are folded into this many slots by remainder, so kind 18 uses slot 2 for its builders and
// for its context.
constexpr int kRenderNodeBuilderSlots = 16;
constexpr size_t kRenderNodeMinimumBlockSize = 128;
constexpr uint32_t kRenderNodeBlockPageSize = PageAllocatorBuffer::kFirstPageSize;

// The functions of one slot. A job function counts only when a main-thread function is there too;
// otherwise the slot's renderers are deferred. Deferred renderers go to the main-thread function,
// or to DefaultAddNodes when there is none.
struct RenderNodeBuilderEntry
{
    RenderNodeBuilderFunction mainThread = nullptr;
    RenderNodeBuilderFunction job = nullptr;
    RenderNodeCreateContextFunction createContext = nullptr;
    RenderNodeDestroyContextFunction destroyContext = nullptr;
};
RenderNodeBuilderEntry s_RenderNodeBuilders[kRenderNodeBuilderSlots];

// A renderer destroyed by a script after the cull leaves its entry pending removal with a freed pointer: the
// entry's flag is read before the renderer ever is.
bool RenderNodeRemovalPendingAt(const RenderNodePreparationBlock& block, int position)
{
    // A position is a place in the visible list; the index stored there leads to the scene entry.
    // With indices {4, 9}, position 1 reads entry 9.
    const RendererSceneEntry& entry = block.entries[block.indices[position]];
    return (entry.flags & RendererSceneEntry::kRemovalPending) != 0 || entry.renderer == nullptr;
}

// A renderer pending removal cannot be asked for its kind, so it yields slot 0. Both callers pass
// over such entries before they come here.
uint32_t RenderNodeKindAt(const RenderNodePreparationBlock& block)
{
    if (RenderNodeRemovalPendingAt(block, block.positionCursor))
        return 0;
    return block.GetRendererAtCursor()->GetKind() % kRenderNodeBuilderSlots;
}

// The merging thread reads the cursor: the position moves on with a full barrier (a sequentially
// consistent store rather than fences, which the thread sanitizer cannot follow).
void PublishCursorPosition(RenderNodePreparationBlock& block, int position)
{
    std::atomic_ref<int>(block.positionCursor).store(position, std::memory_order_seq_cst);
}
} // namespace

namespace
{
ProjectorNodeHook s_ProjectorNodeHook = nullptr;
} // namespace

void SetProjectorNodeHook(ProjectorNodeHook hook)
{
    s_ProjectorNodeHook = hook;
}

// Everything one build shares between its begin, its jobs and its end. The blocks point back to
// it, so it stays at one address until EndBuildRenderNodes destroys it.
struct RenderNodePreparation
{
    RenderNodeQueue* queue = nullptr;
    RenderNodeCullingData culling;
    uint32_t flags = 0;
    const LightProbes* lightProbes = nullptr;
    // The queue's prepared count before it was emptied; the end of the build compares the new node
    // count with it.
    int preparedAtStart = 0;
    int visibleCount = 0;
    // One context per slot, null where the slot has no create function. All blocks share it, so
    // jobs of the same kind may use it at the same time.
    void* contexts[kRenderNodeBuilderSlots] = {};
    JobFence fence;
    int blockCount = 0;
    RenderNodePreparationBlock blocks[kMaxJobBlockCount];
};

// The end of the run that starts at the cursor, exclusive and never past runEnd. Kinds 2, 2, 2, 5
// from position 3 give 6. An entry pending removal ends a run, and at the cursor it forms a run of
// its own, so the result is always past the cursor.
int RenderNodePreparationBlock::GetKindRunEnd() const
{
    if (RenderNodeRemovalPendingAt(*this, positionCursor))
        return positionCursor + 1;
    // Compared on the whole kind field: kinds sharing a hook slot are still different kinds.
    const uint32_t kind = GetRendererAtCursor()->GetKind();
    int end = positionCursor + 1;
    while (end < runEnd && !RenderNodeRemovalPendingAt(*this, end) && entries[indices[end]].renderer->GetKind() == kind)
        ++end;
    return end;
}

bool RenderNodePreparationBlock::IsRemovalPendingAt(int position) const
{
    return RenderNodeRemovalPendingAt(*this, position);
}

uint32_t RenderNodePreparationBlock::GetFlags() const
{
    return preparation->flags;
}

float RenderNodePreparationBlock::GetLODFadeAtCursor() const
{
    const RendererSceneEntry& entry = GetEntryAtCursor();
    const RenderNodeCullingData& culling = preparation->culling;
    // Group index 0 means that the renderer has no LOD group. Table and group indices are checked
    // against their counts before they are used, and a missing record gives a fade of 0 as well.
    if (entry.lodGroupIndex == 0 || culling.lodData == nullptr || entry.lodTable >= culling.lodDataCount)
        return 0.0f;
    const LODDataRecord& record = culling.lodData[entry.lodTable];
    if (record.activeLODMasks == nullptr || record.fades == nullptr || entry.lodGroupIndex >= record.groupCount)
        return 0.0f;
    return CalculateLODFade(record.activeLODMasks[entry.lodGroupIndex], entry.lodMask,
                            record.fades[entry.lodGroupIndex]);
}

const LightProbes* RenderNodePreparationBlock::GetLightProbes() const
{
    return preparation->lightProbes;
}

void* RenderNodePreparationBlock::GetKindContext(uint32_t kind) const
{
    // Folded the same way as the builder lookup, so a builder gets the context made for its own
    // slot.
    return preparation->contexts[kind % kRenderNodeBuilderSlots];
}

void DeferRenderNode(RenderNodePreparationBlock& block)
{
    // Notes the list and the position rather than the renderer, so that the end of the build can
    // look at the removal flag again first. Each block has its own list, which lets jobs append
    // without a lock.
    block.deferred.push_back({block.listIndex, block.positionCursor});
}

// Serves the slots without a usable job function: it asks nothing of the renderers but their kind,
// and leaves filling the nodes to the thread that ends the build.
void DefaultCollectNodes(CollectionCursor& cursor)
{
    const int end = cursor.GetKindRunEnd();
    for (; cursor.positionCursor < end; ++cursor.positionCursor)
        if (!cursor.IsRemovalPendingAt(cursor.positionCursor))
            DeferRenderNode(cursor);
}

// A refused page leaves the node without its data: it is dropped with what it holds, and the block stops.
void DefaultAddNodes(CollectionCursor& cursor)
{
    const int end = cursor.GetKindRunEnd();
    // For shadow casters a renderer that casts none gets no node, but the cursor still moves past
    // it.
    const bool shadowCasters = (cursor.GetFlags() & kRenderNodePrepareShadowCasters) != 0;
    while (cursor.positionCursor < end && !cursor.pageRefused)
    {
        BaseRenderer* renderer =
            cursor.IsRemovalPendingAt(cursor.positionCursor) ? nullptr : cursor.GetRendererAtCursor();
        if (renderer != nullptr && (!shadowCasters || renderer->GetCastShadows() != 0))
        {
            if (cursor.allocator.data == nullptr)
            {
                cursor.pageRefused = true;
                break;
            }
            // The queue's nodes were sized without being constructed, so the slot has to be
            // constructed before the renderer fills it.
            new (&cursor.nodes[cursor.outputCursor]) RenderNode();
            RenderNodeCullEntry entry;
            entry.renderer = renderer;
            entry.lodFade = cursor.GetLODFadeAtCursor();
            entry.nodeIndex = static_cast<uint32_t>(cursor.outputCursor);
            entry.scratch = &cursor.allocator;
            entry.lightProbes = cursor.GetLightProbes();
            const int written = renderer->FillRenderNode(*cursor.queue, entry);
            if (cursor.allocator.data == nullptr)
            {
                // The output cursor has not moved past this node, so nobody would release its
                // references later. Setting pageRefused afterwards tells CallRenderNodeBuilder
                // that the cleaning up is done.
                if (written != -1)
                    cursor.queue->ReleaseNodeReferences(written);
                cursor.pageRefused = true;
                break;
            }
            // FillRenderNode returns the index of the node it wrote, or -1 for none; after -1 the
            // next renderer reuses the slot.
            if (written != -1)
                cursor.outputCursor = written + 1;
        }
        PublishCursorPosition(cursor, cursor.positionCursor + 1);
    }
    // Reached after a refused page too: the cursor then jumps to the end of the run. The maximum
    // keeps it from ever moving backwards.
    PublishCursorPosition(cursor, std::max(cursor.positionCursor, end));
}

// Not to be called while a build is under way: its end looks up the main-thread and destroy
// functions here, and the contexts already made would be left undestroyed.
void ClearRenderNodeBuilders()
{
    for (RenderNodeBuilderEntry& entry : s_RenderNodeBuilders)
        entry = RenderNodeBuilderEntry();
}

void RegisterRenderNodeBuilders(uint32_t kind, RenderNodeBuilderFunction mainThread, RenderNodeBuilderFunction job,
                                RenderNodeCreateContextFunction createContext,
                                RenderNodeDestroyContextFunction destroyContext)
{
    // A kind of 16 or more is ignored rather than folded, so it cannot replace the functions of a
    // lower kind. Registering a valid kind again replaces all four functions, null ones included.
    if (kind >= kRenderNodeBuilderSlots)
        return;
    s_RenderNodeBuilders[kind] = {mainThread, job, createContext, destroyContext};
}

RenderNodeCullingData MakeRenderNodeCullingData(const CullResults& results)
{
    RenderNodeCullingData data;
    for (int i = 0; i < kRendererSourceCount; ++i)
    {
        data.sources[i] = results.cullingParameters.sources[i];
        data.visible[i] = results.sceneCullOutput.lists[i].indices;
        data.visibleCounts[i] = results.sceneCullOutput.lists[i].count;
    }
    // The LOD records are passed on by pointer and read up to the end of the build, so they must
    // stay alive until then.
    data.lodData = results.cullingParameters.lodData;
    data.lodDataCount = results.cullingParameters.lodDataCount;
    return data;
}

namespace
{
// Points the block at one of the visible lists. Cursor positions count within that list, so the
// list has to be set before a position is read.
void SetRenderNodeList(RenderNodePreparationBlock& block, const RenderNodeCullingData& culling, int list)
{
    block.listIndex = list;
    block.indices = culling.visible[list];
    block.entries = culling.sources[list].entries;
    block.bounds = culling.sources[list].bounds;
}

// A function that met a refused page without noticing may have left nodes without their data: the nodes of that
// call go, and the block stops.
void CallRenderNodeBuilder(RenderNodeBuilderFunction function, RenderNodePreparationBlock& block)
{
    const int outputBefore = block.outputCursor;
    function(block);
    // Nothing to undo when the block still has a page, or when the function noticed the refusal
    // and cleaned up itself. Otherwise, with the cursor gone from 130 to 133, nodes 130 to 132 are
    // released and it returns to 130.
    if (block.allocator.data != nullptr || block.pageRefused)
        return;
    for (int i = outputBefore; i < block.outputCursor; ++i)
        block.queue->ReleaseNodeReferences(i);
    block.outputCursor = outputBefore;
    block.pageRefused = true;
}

// Fills one block. Its range counts through the visible lists laid end to end, so it may cross
// from one list into the next. With lists of 200 and 100 and a block of 128 starting at 128, it
// takes positions 128 to 199 of the first list and 0 to 55 of the second.
void RenderNodeBlockJob(void* userData, unsigned index)
{
    auto& preparation = *static_cast<RenderNodePreparation*>(userData);
    RenderNodePreparationBlock& block = preparation.blocks[index];
    // Such a block keeps its output cursor at its first position, so the combine step counts no
    // nodes for it.
    if (block.pageRefused)
        return;
    RenderNodeBuilderFunction table[kRenderNodeBuilderSlots];
    for (int kind = 0; kind < kRenderNodeBuilderSlots; ++kind)
    {
        const RenderNodeBuilderEntry& entry = s_RenderNodeBuilders[kind];
        // Both functions are needed because a job function may itself defer renderers, and those
        // are built by the main-thread one.
        table[kind] = entry.mainThread != nullptr && entry.job != nullptr ? entry.job : &DefaultCollectNodes;
    }
    const int blockEnd = block.firstPosition + block.count;
    int listStart = 0;
    for (int list = 0; list < kRendererSourceCount && listStart < blockEnd; ++list)
    {
        const int listEnd = listStart + preparation.culling.visibleCounts[list];
        if (listEnd > block.firstPosition && preparation.culling.visibleCounts[list] > 0)
        {
            SetRenderNodeList(block, preparation.culling, list);
            block.positionCursor = std::max(block.firstPosition, listStart) - listStart;
            block.runEnd = std::min(blockEnd, listEnd) - listStart;
            while (block.positionCursor < block.runEnd && !block.pageRefused)
            {
                if (block.IsRemovalPendingAt(block.positionCursor))
                {
                    ++block.positionCursor;
                    continue;
                }
                const int before = block.positionCursor;
                CallRenderNodeBuilder(table[RenderNodeKindAt(block)], block);
                // A builder that leaves the cursor where it was would be called for the same
                // renderer without end; it is moved on by one.
                if (block.positionCursor <= before)
                    block.positionCursor = before + 1;
            }
        }
        listStart = listEnd;
    }
}

// Runs once all blocks are done. If the first block wrote 100 nodes of its 128 and the second
// wrote 50 from position 128, those 50 move down to 100 and the total is 150.
void RenderNodeCombineJob(void* userData)
{
    auto& preparation = *static_cast<RenderNodePreparation*>(userData);
    RenderNode* nodes = preparation.blocks[0].nodes;
    int total = 0;
    // Each block wrote from its first position on; what it wrote moves down behind the previous block's nodes.
    for (int b = 0; b < preparation.blockCount; ++b)
    {
        const RenderNodePreparationBlock& block = preparation.blocks[b];
        const int written = block.outputCursor - block.firstPosition;
        // Source and target can overlap, as in moving 128 to 177 down to 100, so memmove is
        // needed. The nodes are moved as bytes, with no constructor or destructor run. Without a
        // gap nothing is moved.
        if (written > 0 && total != block.firstPosition)
            std::memmove(static_cast<void*>(nodes + total), nodes + block.firstPosition,
                         static_cast<size_t>(written) * sizeof(RenderNode));
        total += std::max(written, 0);
    }
    preparation.queue->SetPreparedCount(total);
}
} // namespace

RenderNodePreparation* BeginBuildRenderNodes(RenderNodeQueue& queue, const RenderNodeCullingData& culling,
                                             uint32_t flags)
{
    int visible = 0;
    for (int list = 0; list < kRendererSourceCount; ++list)
        visible += std::max(culling.visibleCounts[list], 0);
    // With nothing visible the queue is left untouched, and the null result makes
    // EndBuildRenderNodes return false.
    if (visible == 0)
        return nullptr;
    void* memory = VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(RenderNodePreparation), 16);
    auto* preparation = new (memory) RenderNodePreparation();
    preparation->queue = &queue;
    preparation->culling = culling;
    preparation->flags = flags;
    preparation->lightProbes = ::GetLightProbes();
    preparation->visibleCount = visible;
    // Contexts are made here, before any job can ask for one, and handed to the destroy functions
    // after the last builder has run.
    for (int kind = 0; kind < kRenderNodeBuilderSlots; ++kind)
        if (s_RenderNodeBuilders[kind].createContext != nullptr)
            preparation->contexts[kind] = s_RenderNodeBuilders[kind].createContext(flags);

    preparation->preparedAtStart = queue.GetPreparedCount();
    // The queue is rebuilt from its first slot: what it held goes first, with its references.
    queue.Clear();
    // Projectors add no nodes of their own here, so the capacity is the visible count.
    queue.ResizeNodesUninitialized(visible);

    JobBlockRange ranges[kMaxJobBlockCount];
    preparation->blockCount =
        SplitRangeIntoJobBlocks(ranges, static_cast<size_t>(visible), kRenderNodeMinimumBlockSize);
    for (int b = 0; b < preparation->blockCount; ++b)
    {
        RenderNodePreparationBlock& block = preparation->blocks[b];
        block.queue = &queue;
        block.nodes = queue.GetNodes();
        block.preparation = preparation;
        block.firstPosition = static_cast<int>(ranges[b].startIndex);
        block.count = static_cast<int>(ranges[b].count);
        // Each block writes from the node slot that matches its first position. Blocks therefore
        // stay out of each other's slots as long as a builder writes no more nodes than it has
        // renderers.
        block.outputCursor = block.firstPosition;
        block.allocator.allocator = &queue.GetPageAllocator();
        // Every block gets a page of its own before the jobs start. One that is refused its page
        // takes no part in the build, while the others go on.
        PageAllocator::BeginBlock(block.allocator, kRenderNodeBlockPageSize);
        block.pageRefused = block.allocator.data == nullptr;
    }
    if (HasJobQueue())
        ScheduleJobForEachWithCombine(preparation->fence, &RenderNodeBlockJob, preparation, preparation->blockCount,
                                      JobFence(), &RenderNodeCombineJob);
    else
    {
        // Without a job queue the same steps run here in the same order, and the fence keeps its
        // initial state for the later wait.
        for (int b = 0; b < preparation->blockCount; ++b)
            RenderNodeBlockJob(preparation, static_cast<unsigned>(b));
        RenderNodeCombineJob(preparation);
    }
    return preparation;
}

// Must be called once for each non-null preparation, which is gone afterwards.
bool EndBuildRenderNodes(RenderNodePreparation* preparation)
{
    if (preparation == nullptr)
        return false;
    SyncFence(preparation->fence);
    RenderNodeQueue& queue = *preparation->queue;
    RenderNodeBuilderFunction table[kRenderNodeBuilderSlots];
    for (int kind = 0; kind < kRenderNodeBuilderSlots; ++kind)
        table[kind] =
            s_RenderNodeBuilders[kind].mainThread != nullptr ? s_RenderNodeBuilders[kind].mainThread : &DefaultAddNodes;
    int prepared = queue.GetPreparedCount();
    for (int b = 0; b < preparation->blockCount; ++b)
    {
        RenderNodePreparationBlock& block = preparation->blocks[b];
        // The cursor now counts from the end of the combined nodes instead of the block's own
        // range. With 150 combined and three nodes from the first block's deferred renderers, the
        // second block goes on at 153.
        block.outputCursor = prepared;
        for (size_t d = 0; d < block.deferred.size() && !block.pageRefused; ++d)
        {
            SetRenderNodeList(block, preparation->culling, block.deferred[d].listIndex);
            block.positionCursor = block.deferred[d].position;
            // A run of one, so that a builder handles just this renderer: the position after it
            // may already have its node from the job.
            block.runEnd = block.positionCursor + 1;
            // Checked a second time, since a renderer may have been destroyed between its deferral
            // and this point.
            if (block.IsRemovalPendingAt(block.positionCursor))
                continue;
            CallRenderNodeBuilder(table[RenderNodeKindAt(block)], block);
        }
        prepared = block.outputCursor;
    }
    queue.SetPreparedCount(prepared);
    // The queue was sized for every visible renderer; this cuts it down to the nodes really
    // written, before the projector hook adds to it.
    queue.ResizeNodesUninitialized(prepared);
    const bool projectors = (preparation->flags & kRenderNodePrepareProjectors) != 0 && s_ProjectorNodeHook != nullptr;
    queue.SetProjectorCount(projectors ? s_ProjectorNodeHook(queue) : 0);

    for (int kind = 0; kind < kRenderNodeBuilderSlots; ++kind)
        if (s_RenderNodeBuilders[kind].destroyContext != nullptr)
            s_RenderNodeBuilders[kind].destroyContext(preparation->contexts[kind]);
    // Compares counts, not contents: ten nodes replaced by ten others give false.
    const bool changed = queue.GetNodeCount() != preparation->preparedAtStart;
    // The object was constructed in memory taken from the allocator, so its destructor is called
    // by hand before that memory goes back.
    preparation->~RenderNodePreparation();
    VANTO_FREE(kMemTempJobAlloc, preparation);
    return changed;
}

// Begins and ends the build in one call, so it returns only when the queue is complete; the
// calling thread waits for the jobs.
bool BuildRenderNodes(const RenderNodeCullingData& culling, uint32_t flags, RenderNodeQueue& queue)
{
    return EndBuildRenderNodes(BeginBuildRenderNodes(queue, culling, flags));
}

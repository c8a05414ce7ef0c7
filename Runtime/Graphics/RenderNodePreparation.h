#pragma once

#include <cstdint>
#include <new>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Memory/PageAllocator.h"
#include "Runtime/Graphics/CullResults.h"
#include "Runtime/Graphics/RendererScene.h"

class BaseRenderer;
class LightProbes;
class RenderNodeQueue;
struct RenderNode;
struct RenderNodePreparation;

// The visible renderers to prepare: the five visible lists with the scene arrays they index.
struct RenderNodeCullingData
{
    RendererSource sources[kRendererSourceCount];
    const int* visible[kRendererSourceCount] = {};
    int visibleCounts[kRendererSourceCount] = {};
    // The cull's per-camera LOD group arrays, by the entries' lodTable.
    const LODDataRecord* lodData = nullptr;
    int lodDataCount = 0;
};
// The visible lists of a finished cull.
RenderNodeCullingData MakeRenderNodeCullingData(const CullResults& results);

enum RenderNodePreparationFlags : uint32_t
{
    kRenderNodePrepareProjectors = 1,
    kRenderNodePrepareShadowCasters = 4,
    kRenderNodePrepareCamera = 3,
};

// One block of visible renderers as a builder function sees it. A function prepares one or more consecutive
// renderers from positionCursor (all of the kind at the cursor), writes their nodes at outputCursor and moves
// both cursors on; a renderer it cannot prepare on a worker goes to DeferRenderNode.
struct RenderNodePreparationBlock
{
    RenderNodeQueue* queue = nullptr;
    RenderNode* nodes = nullptr;
    const RenderNodePreparation* preparation = nullptr;
    PageAllocatorBuffer allocator;
    int firstPosition = 0;
    int count = 0;
    int outputCursor = 0;
    int positionCursor = 0;
    int runEnd = 0;
    int listIndex = 0;
    const int* indices = nullptr;
    const RendererSceneEntry* entries = nullptr;
    const AABB* bounds = nullptr;
    // (list index, position) of renderers left to the main thread.
    struct Deferred
    {
        int listIndex;
        int position;
    };
    dynamic_array<Deferred> deferred{kMemTempJobAlloc};
    // A page was refused: the rest of this block produces no node.
    bool pageRefused = false;

    BaseRenderer* GetRendererAtCursor() const { return entries[indices[positionCursor]].renderer; }
    const RendererSceneEntry& GetEntryAtCursor() const { return entries[indices[positionCursor]]; }
    // The end of the run of renderers of the cursor's kind within the current run; a renderer pending removal
    // (destroyed since the cull) ends it and is never read.
    int GetKindRunEnd() const;
    bool IsRemovalPendingAt(int position) const;
    uint32_t GetFlags() const;
    // The shader's LOD fade of the renderer at the cursor: 0 outside LOD groups.
    float GetLODFadeAtCursor() const;
    // The scene's light probes, resolved once on the main thread before the jobs start.
    const LightProbes* GetLightProbes() const;
    void* GetKindContext(uint32_t kind) const;
};

void DeferRenderNode(RenderNodePreparationBlock& block);

// Appends the extra nodes of the enabled projectors after a camera's nodes are prepared, answering how many;
// installed by the projectors' class set-up.
using ProjectorNodeHook = int (*)(RenderNodeQueue& queue);
void SetProjectorNodeHook(ProjectorNodeHook hook);

// Writes the node of `renderer`, the one at the block's cursor, at the block's output cursor, as every kind's
// builder does: `fillCommon(node)` writes what the kind copies from the renderer, the materials follow (the
// job-safe fill on a worker), then `fillKind(node)` the kind's draw data, false when it met a refused page. A
// renderer whose materials are not ready yet goes to the main thread; a refused page leaves no node behind and
// ends the block.
template <typename FillCommon, typename FillKind>
void PrepareRendererNode(RenderNodePreparationBlock& block, BaseRenderer& renderer, bool onJob, FillCommon&& fillCommon,
                         FillKind&& fillKind)
{
    if (block.allocator.data == nullptr)
    {
        block.pageRefused = true;
        return;
    }
    const int index = block.outputCursor;
    RenderNode& node = *new (&block.nodes[index]) RenderNode();
    fillCommon(node);
    const bool filled = onJob ? BaseRenderer::FillNodeMaterialsIfReady(renderer, block.allocator, node)
                              : BaseRenderer::FillNodeMaterials(renderer, block.allocator, node);
    if (block.allocator.data == nullptr || (filled && !fillKind(node)))
    {
        block.queue->ReleaseNodeReferences(index);
        block.pageRefused = true;
        return;
    }
    if (!filled)
    {
        block.queue->ReleaseNodeReferences(index);
        DeferRenderNode(block);
        return;
    }
    block.outputCursor = index + 1;
}
// The block as a per-kind hook sees it while the visible renderers are collected and turned into nodes.
using CollectionCursor = RenderNodePreparationBlock;

// The hooks of a kind that registered none, over the run of entries of the cursor's kind (the low six bits of
// the renderer's flags) from the cursor on; both stop at the first entry of another kind.
// Collection (on a worker): every entry not pending removal is deferred to the main thread.
void DefaultCollectNodes(CollectionCursor& cursor);
// Adding (main thread): each renderer fills its node, except that a shadow-caster preparation skips renderers
// that cast no shadows. The cursor's position and next free node index are published with full barriers.
void DefaultAddNodes(CollectionCursor& cursor);

// Prepares `count`-limited runs: see RenderNodePreparationBlock.
using RenderNodeBuilderFunction = void (*)(RenderNodePreparationBlock& block);
using RenderNodeCreateContextFunction = void* (*)(uint32_t flags);
using RenderNodeDestroyContextFunction = void (*)(void* context);
// Kinds are the low six bits of a renderer's flags; the table has 16 entries. A job member is used only with a
// main-thread member.
void RegisterRenderNodeBuilders(uint32_t kind, RenderNodeBuilderFunction mainThread, RenderNodeBuilderFunction job,
                                RenderNodeCreateContextFunction createContext,
                                RenderNodeDestroyContextFunction destroyContext);

// Every kind back to the default hooks.
void ClearRenderNodeBuilders();

// Counts, sizes the queue, creates the kinds' contexts and schedules the block jobs; null when nothing is
// visible (the queue keeps what it has).
RenderNodePreparation* BeginBuildRenderNodes(RenderNodeQueue& queue, const RenderNodeCullingData& culling,
                                             uint32_t flags);
// Waits, prepares deferred renderers on this thread, sizes the queue and frees the record; true when the node
// count changed from the prepared count at the start. False for null.
bool EndBuildRenderNodes(RenderNodePreparation* preparation);
bool BuildRenderNodes(const RenderNodeCullingData& culling, uint32_t flags, RenderNodeQueue& queue);

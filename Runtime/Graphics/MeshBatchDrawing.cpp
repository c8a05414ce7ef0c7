/*
 * Draws a batch of mesh nodes by walking its items in order and grouping neighbours that can share
 * device state. An instanced batch is handed over whole; otherwise each step of the walk takes the
 * item at the front, tries to extend a static or dynamic run from it, draws that run and resumes
 * at the first item left out. The two Extend functions decide where a run ends without drawing
 * anything, so the draw that follows can use the first node's property block, buffers and channels
 * for the whole run. Items are not reordered, so batches come out largest when compatible nodes
 * are adjacent.
 */
#include "Runtime/Graphics/MeshBatchDrawing.h"

#include <algorithm>
#include <bit>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/DynamicMeshBatching.h"
#include "Runtime/Graphics/InstancedDrawing.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/TransformHierarchy.h"

namespace
{
// Tessellating programs draw strips from their triangle-list copies and quads as authored.
constexpr int kBatchHullStage = 4;
constexpr int kBatchDomainStage = 5;
constexpr uint32_t kBatchCopiedChannelBits = 0x7Cu; // colour and UV sets 0-3
constexpr size_t kStaticBatchStackRangeBytes = 2015;
// Whole ranges that fit in the byte budget, the remainder being dropped; longer runs move to
// temporary heap memory in DrawStaticBatch.
constexpr int kStaticBatchStackRanges = int(kStaticBatchStackRangeBytes / sizeof(DrawBuffersRange));

// Every colour and UV bit between the lowest and the highest asked for: meshes of one run then carry the same
// block of channels whichever of them a mesh lacks.
uint32_t WidenChannelMask(uint32_t mask)
{
    const uint32_t copied = mask & kBatchCopiedChannelBits;
    // Without a copied channel there is no span to fill, and the bit scans below would yield a
    // shift by -1.
    if (copied == 0)
        return mask;
    const int low = std::countr_zero(copied);
    const int high = 31 - std::countl_zero(copied);
    // Asking for bits 2 and 4 gives copied = 0x14, low = 2 and high = 4, so the span is 0x1F &
    // ~0x3 = 0x1C and bit 3 is added. Bits outside the copied group pass through unchanged.
    const uint32_t span = ((2u << high) - 1u) & ~((1u << low) - 1u);
    return mask | span;
}

// Gives null both for a node without custom data and for handles without mesh data, so callers can
// dereference meshData after a single test.
const SharedMeshHandles* MeshHandles(const RenderNode& node)
{
    const auto* handles = static_cast<const SharedMeshHandles*>(node.customData);
    return handles != nullptr && handles->meshData != nullptr ? handles : nullptr;
}

const SubMesh* ItemSubMesh(const SharedMeshHandles& handles, uint32_t index)
{
    const dynamic_array<SubMesh>& subMeshes = handles.meshData->subMeshes;
    // An empty list must be caught first, because size() - 1 would wrap around. Past the end the
    // index is clamped: index 5 in a mesh of three sub-meshes selects sub-mesh 2.
    if (subMeshes.empty())
        return nullptr;
    return &subMeshes[std::min<size_t>(index, subMeshes.size() - 1)];
}

uint32_t AvailableChannels(const SharedMeshHandles& handles)
{
    return handles.renderingData != nullptr && handles.renderingData->vertexFormat != nullptr
               ? handles.renderingData->vertexFormat->GetAvailableChannels()
               : 0;
}

// What a run's index total grows by: a strip may take a joint and an odd-length repeat.
uint32_t RunIndexCost(const SubMesh& subMesh)
{
    // A strip of five indices is counted as 8, a triangle list of six as 6. The strip figure is an
    // upper bound, so a run may stop slightly early but does not outgrow its limit.
    return subMesh.topology == kPrimitiveTriangleStrip ? subMesh.indexCount + 3 : subMesh.indexCount;
}

// A run draws under one node's property block: it takes in only nodes whose blocks hold the same values.
bool SamePropertyBlock(const RenderNode& a, const RenderNode& b)
{
    // Equal pointers, including two nulls, match without hashing. A node with a block does not
    // match one without, and two distinct blocks are compared by their hashes.
    if (a.settings.propertyBlock == b.settings.propertyBlock)
        return true;
    return a.settings.propertyBlock != nullptr && b.settings.propertyBlock != nullptr &&
           a.GetPropertyBlockHash() == b.GetPropertyBlockHash();
}

bool IsOddNegativeScale(const RenderNode& node)
{
    return (node.transformType & kOddNegativeScaleTransform) != 0;
}

// The CPU path reads the mesh's own index and vertex data, so both must be present and every index
// of the sub-mesh must be there. The vertex source is looked up just to learn whether it can be
// had; its contents are dropped.
bool CanBatchOnCPU(const SharedMeshHandles& handles, const SubMesh& subMesh, uint32_t mask)
{
    const SharedMeshData& mesh = *handles.meshData;
    const DynamicBatchMeshInfo info{!mesh.indexBuffer.empty(), mesh.vertexData.IsBatchable()};
    BatchVertexSource source;
    return GfxDevice::CanDynamicBatchMesh(info, mask, subMesh.vertexCount) && mesh.HasAllIndices(subMesh) &&
           GetBatchVertexSource(mesh, mask, source);
}

// Same format and dimension in every widened colour and UV channel.
bool SameCopiedFormats(const VertexData& a, const VertexData& b, uint32_t mask)
{
    for (int channel = kVertexChannelColor; channel <= kVertexChannelTexCoord3; ++channel)
    {
        if ((mask & (1u << channel)) == 0)
            continue;
        // A channel missing from both meshes counts as equal, while one present in a single mesh
        // ends the comparison.
        if (a.HasChannel(channel) != b.HasChannel(channel))
            return false;
        if (!a.HasChannel(channel))
            continue;
        const ChannelInfo& x = a.GetChannel(channel);
        const ChannelInfo& y = b.GetChannel(channel);
        if (x.format != y.format || x.dimension != y.dimension)
            return false;
    }
    return true;
}

// The end of the static run that starts at `start`.
int ExtendStaticRun(const RenderNode* nodes, const RenderNodeBatch& batch, int start, const SharedMeshHandles& handles,
                    const SubMesh& subMesh, const MeshDrawBuffers& buffers, uint32_t mask)
{
    const RenderNode& node = nodes[batch.items[start].nodeIndex];
    // Requested channels that the first mesh really has. Later items must provide exactly the same
    // set, since one draw has one vertex declaration.
    const uint32_t provided = mask & AvailableChannels(handles);
    // The first item is counted without a limit test, so the run holds at least one item and the
    // caller's walk moves forward even when that sub-mesh alone exceeds the limit.
    uint32_t total = RunIndexCost(subMesh);
    int end = start + 1;
    for (; end < batch.count; ++end)
    {
        const RenderNode& other = nodes[batch.items[end].nodeIndex];
        const SharedMeshHandles* otherHandles = MeshHandles(other);
        if (otherHandles == nullptr || other.meshID != node.meshID || otherHandles->meshData != handles.meshData ||
            !SamePropertyBlock(node, other))
            break;
        const SubMesh* otherSubMesh = ItemSubMesh(*otherHandles, batch.items[end].subMeshIndex);
        if (otherSubMesh == nullptr || otherSubMesh->topology != subMesh.topology)
            break;
        // Sharing mesh data is not enough: the draw binds a single index buffer, so the buffers
        // are resolved for each candidate and compared with the first item's.
        MeshDrawBuffers otherBuffers;
        if (!SetupMeshDrawBuffers(*otherHandles, mask, otherBuffers, false) ||
            otherBuffers.indexBuffer != buffers.indexBuffer || (mask & AvailableChannels(*otherHandles)) != provided)
            break;
        const uint32_t next = total + RunIndexCost(*otherSubMesh);
        // The limit itself is allowed: a total of 40000 plus a sub-mesh of 9152 makes 49152 and
        // still fits, one more triangle does not.
        if (next > kStaticBatchMaxIndices)
            break;
        total = next;
    }
    return end;
}

// The end of the dynamic run that starts at `start`, and its vertex and index totals.
int ExtendDynamicRun(const RenderNode* nodes, const RenderNodeBatch& batch, int start, const SharedMeshHandles& handles,
                     const SubMesh& subMesh, uint32_t mask, uint32_t& vertices, uint32_t& indices)
{
    const RenderNode& node = nodes[batch.items[start].nodeIndex];
    const uint32_t provided = mask & AvailableChannels(handles);
    vertices = subMesh.vertexCount;
    indices = RunIndexCost(subMesh);
    int end = start + 1;
    for (; end < batch.count; ++end)
    {
        const RenderNode& other = nodes[batch.items[end].nodeIndex];
        const SharedMeshHandles* otherHandles = MeshHandles(other);
        // Static nodes, mirrored nodes and nodes with additional mesh data end the run here,
        // matching the tests DrawMeshBatch makes on the first item.
        if (otherHandles == nullptr || other.settings.staticBatchInfo.subMeshCount != 0 || IsOddNegativeScale(other) ||
            otherHandles->additionalMeshData != nullptr || !SamePropertyBlock(node, other))
            break;
        const SubMesh* otherSubMesh = ItemSubMesh(*otherHandles, batch.items[end].subMeshIndex);
        if (otherSubMesh == nullptr || otherSubMesh->topology != subMesh.topology ||
            !CanBatchOnCPU(*otherHandles, *otherSubMesh, mask))
            break;
        const uint32_t nextVertices = vertices + otherSubMesh->vertexCount;
        const uint32_t nextIndices = indices + RunIndexCost(*otherSubMesh);
        // The two limits differ at the edge: 65535 vertices are the most a run can hold, while
        // exactly 32000 indices are accepted.
        if (nextVertices >= kDynamicBatchMaxVertices || nextIndices > kDynamicBatchMaxIndices)
            break;
        MeshDrawBuffers otherBuffers;
        if (!SetupMeshDrawBuffers(*otherHandles, mask, otherBuffers, false) ||
            !SameCopiedFormats(handles.meshData->vertexData, otherHandles->meshData->vertexData,
                               mask & kBatchCopiedChannelBits) ||
            (mask & AvailableChannels(*otherHandles)) != provided)
            break;
        // Totals are stored after the last test has passed, so on a break they describe just the
        // items before `end`.
        vertices = nextVertices;
        indices = nextIndices;
    }
    return end;
}
} // namespace

void DrawStaticBatch(GfxDevice& device, const Matrix4x4f& worldMatrix, const SubMesh* subMeshes, uint32_t subMeshCount,
                     const MeshDrawBuffers& buffers, const RenderNodeReference* items, int count)
{
    // Leaves before any device state is touched. A sub-mesh count of zero would also make the
    // clamp below wrap around.
    if (count <= 0 || subMeshCount == 0)
        return;
    device.SetBatchingHint(1);
    // One matrix serves all items, and type 0 has no odd-negative-scale bit set.
    device.SetWorldMatrixAndType(worldMatrix, 0);
    const bool tessellation = device.IsShaderActive(kBatchHullStage) || device.IsShaderActive(kBatchDomainStage);

    DrawBuffersRange stackRanges[kStaticBatchStackRanges];
    dynamic_array<DrawBuffersRange> heapRanges(kMemTempAlloc);
    DrawBuffersRange* ranges = stackRanges;
    if (count > kStaticBatchStackRanges)
    {
        // Sized for the worst case of one range per item, when nothing merges, so the writes
        // through `ranges` need no bounds check.
        heapRanges.resize_initialized(size_t(count), DrawBuffersRange());
        ranges = heapRanges.data();
    }
    int used = 0;
    for (int i = 0; i < count; ++i)
    {
        const SubMesh& subMesh = subMeshes[std::min(items[i].subMeshIndex, subMeshCount - 1)];
        const DrawBuffersRange drawn = subMesh.MakeDrawRange(tessellation);
        // Ranges are merged as drawn: quads by their triangle-list copies, strips never.
        DrawBuffersRange* last = used > 0 ? &ranges[used - 1] : nullptr;
        // Only the range stored last is a merge candidate, so items must come in index-buffer
        // order to join. firstIndex advances by two per index: a range at 0 with 6 indices is
        // continued by one at 12, and the merged 12 indices by one at 24.
        if (last != nullptr && drawn.topology == kPrimitiveTriangles && last->topology == kPrimitiveTriangles &&
            drawn.firstIndex == last->firstIndex + 2 * last->indexCount)
        {
            // The end must be taken before firstVertex is lowered. With vertices 4 to 7 stored and
            // 0 to 3 arriving, end is 8, firstVertex becomes 0 and vertexCount 8; lowering first
            // would give an end of 4 and cut off the upper vertices.
            const uint32_t end = std::max(last->firstVertex + last->vertexCount, drawn.firstVertex + drawn.vertexCount);
            last->indexCount += drawn.indexCount;
            last->firstVertex = std::min(last->firstVertex, drawn.firstVertex);
            last->vertexCount = end - last->firstVertex;
            continue;
        }
        ranges[used++] = drawn;
    }
    device.DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, ranges, used, buffers.declaration,
                       nullptr);
    // Put back so that later draws do not inherit the batching hint.
    device.SetBatchingHint(0);
}

void DrawMeshBatch(const RenderNode* nodes, const RenderNodeBatch& batch, const uint32_t* channels)
{
    if (batch.count <= 0)
        return;
    if (batch.instancing != nullptr)
    {
        DrawInstancedBatch(*batch.instancing, nodes, batch.items, batch.count, channels);
        return;
    }
    GfxDevice& device = GetGfxDevice();
    // Only the first channel mask is widened, and a null pointer counts as an empty mask. The
    // widened mask serves the run tests and buffer setup; callbacks still receive the caller's
    // `channels`.
    const uint32_t mask = WidenChannelMask(channels != nullptr ? channels[0] : 0);

    int i = 0;
    while (i < batch.count)
    {
        const RenderNodeReference& item = batch.items[i];
        const RenderNode& node = nodes[item.nodeIndex];
        const SharedMeshHandles* handles = MeshHandles(node);
        MeshDrawBuffers buffers;
        const SubMesh* subMesh = handles != nullptr ? ItemSubMesh(*handles, item.subMeshIndex) : nullptr;
        // An item without mesh data, sub-meshes or usable buffers is skipped undrawn, and the walk
        // goes on behind it.
        if (subMesh == nullptr || !SetupMeshDrawBuffers(*handles, mask, buffers, false))
        {
            ++i;
            continue;
        }

        // A non-zero count marks a static node. It takes this path even as a run of one, so its
        // draw callback is not used.
        if (node.settings.staticBatchInfo.subMeshCount != 0)
        {
            const int end = ExtendStaticRun(nodes, batch, i, *handles, *subMesh, buffers, mask);
            const dynamic_array<SubMesh>& subMeshes = handles->meshData->subMeshes;
            // Set once from the first node, which is enough because ExtendStaticRun admits equal
            // blocks only.
            if (node.settings.propertyBlock != nullptr)
                device.SetShaderPropertiesShared(node.settings.propertyBlock);
            DrawStaticBatch(device, node.worldMatrix, subMeshes.data(), uint32_t(subMeshes.size()), buffers,
                            batch.items + i, end - i);
            i = end;
            continue;
        }

        // This pre-check adds one for a strip, whereas the run total adds three. A strip of 31998
        // indices passes here, but its total starts at 32001, so nothing can join it and it is
        // drawn alone.
        const uint32_t indexCount = subMesh->indexCount + (subMesh->topology == kPrimitiveTriangleStrip ? 1u : 0u);
        if (buffers.indexBuffer != nullptr && handles->additionalMeshData == nullptr &&
            subMesh->topology != kPrimitiveLineStrip && indexCount < kDynamicBatchMaxIndices && batch.dynamicBatching &&
            !IsOddNegativeScale(node) && CanBatchOnCPU(*handles, *subMesh, mask))
        {
            uint32_t vertices = 0;
            uint32_t indices = 0;
            const int end = ExtendDynamicRun(nodes, batch, i, *handles, *subMesh, mask, vertices, indices);
            // A run of one gains nothing from CPU transformation and falls through to the node's
            // callback. So does a run with an empty total; then one item is drawn and the walk
            // tries again from the next.
            if (end - i > 1 && vertices != 0 && indices != 0)
            {
                DynamicBatchRenderersWithJobs(device, nodes, batch.items + i, end - i, channels,
                                              mask & AvailableChannels(*handles), subMesh->topology);
                i = end;
                continue;
            }
        }

        // The callback draws with the matrix already on the device, so this has to come first.
        SetWorldMatrixAndTypeOnDevice(node.worldMatrix, node.transformType);
        if (node.drawCallback != nullptr)
            node.drawCallback(nodes, int(item.nodeIndex), channels, int(item.subMeshIndex));
        ++i;
    }
}

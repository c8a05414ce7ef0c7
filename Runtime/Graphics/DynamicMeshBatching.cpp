/*
 * Merges runs of meshes into shared dynamic vertex and index chunks, so that each group costs one
 * draw. The calling thread walks the render nodes, packs usable meshes into jobs and copies the
 * job descriptions into one block that it hands to the device. Each job then transforms its
 * vertices to world space and rebases its indices in its own part of the chunk. Chunk sizes are
 * fixed before the jobs write, so the counting and writing functions must agree exactly.
 */
#include "Runtime/Graphics/DynamicMeshBatching.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/TransformHierarchy.h"

namespace
{
constexpr uint32_t kBatchCopiedChannels = 0x7Cu; // colour and UV sets 0-3
constexpr uint32_t kBatchNormalBit = 1u << kVertexChannelNormal;
constexpr uint32_t kBatchTangentBit = 1u << kVertexChannelTangent;

uint32_t ChannelBytes(const ChannelInfo& channel)
{
    return GetVertexFormatSize(channel.format) * channel.dimension;
}

// Colour and UV channels the batch copies: those asked for that the mesh has.
uint32_t CopiedChannels(const VertexData& data, uint32_t channelMask)
{
    return channelMask & data.GetChannelMask() & kBatchCopiedChannels;
}

// An index past the end falls back to the last submesh: index 5 in a mesh with three submeshes
// gives submesh 2. A mesh without submeshes gives null.
const SubMesh* BatchSubMesh(const SharedMeshData& mesh, uint32_t index)
{
    if (mesh.subMeshes.empty())
        return nullptr;
    return &mesh.subMeshes[std::min<size_t>(index, mesh.subMeshes.size() - 1)];
}

// Header, items and jobs share one allocation, so a single free releases them all. Offsets round
// up to 16 bytes, for instance 40 to 48. The items are constructed here, but the job slots stay
// raw memory until the caller copies jobs into them.
DynamicBatchJobBlock* AllocateJobBlock(int jobCount)
{
    const size_t itemsOffset = (sizeof(DynamicBatchJobBlock) + 15) & ~size_t(15);
    const size_t jobsOffset = (itemsOffset + sizeof(DynamicVBOGeometryJobItem) * size_t(jobCount) + 15) & ~size_t(15);
    const size_t bytes = jobsOffset + sizeof(DynamicBatchJob) * size_t(jobCount);
    auto* memory = static_cast<uint8_t*>(VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, bytes, 16));
    auto* block = new (memory) DynamicBatchJobBlock();
    block->header.items = reinterpret_cast<DynamicVBOGeometryJobItem*>(memory + itemsOffset);
    for (int i = 0; i < jobCount; ++i)
        new (&block->header.items[i]) DynamicVBOGeometryJobItem();
    block->jobs = reinterpret_cast<DynamicBatchJob*>(memory + jobsOffset);
    block->jobCount = jobCount;
    return block;
}
} // namespace

// Gives the number of indices WriteBatchMeshIndices will write for the same arguments. Ten quad
// indices hold two whole quads and give 12. A strip of 5 at a nonzero base gives 5 + 1 for padding
// + 2 for the joint = 8.
uint32_t CountBatchMeshIndices(uint32_t indexCount, int topology, uint32_t base)
{
    if (topology == kPrimitiveQuads)
        return indexCount / 4 * 6;
    if (topology != kPrimitiveTriangleStrip || indexCount == 0)
        return indexCount;
    // Padding to an even length makes every strip start at an even position, which keeps the
    // winding of its triangles.
    return indexCount + (indexCount % 2) + (base != 0 ? 2 : 0);
}

// Writes one mesh's indices, moved from its own vertex numbering to that of the group, and returns
// the position after the last one written. previousLast matters only for strips that follow
// earlier vertices.
uint16_t* WriteBatchMeshIndices(uint16_t* out, const uint16_t* indices, uint32_t indexCount, int topology,
                                uint32_t base, uint32_t firstVertex, uint16_t previousLast)
{
    // 16-bit arithmetic: the run's vertex total is kept below 65536.
    const auto offset = static_cast<uint16_t>(base - firstVertex);
    // The offset may wrap below zero and wraps back when added. With base 10 and first vertex 100
    // it is 65446, and index 103 becomes 65549 - 65536 = 13, the same as 103 - 100 + 10.
    const auto rebased = [offset](uint16_t index) { return static_cast<uint16_t>(index + offset); };
    if (topology == kPrimitiveQuads)
    {
        // A quad a b c d becomes the triangles a b c and a c d. Up to three leftover indices are
        // dropped, as in the count.
        for (uint32_t q = 0; q + 4 <= indexCount; q += 4)
        {
            const uint16_t* in = indices + q;
            const uint16_t a = rebased(in[0]), b = rebased(in[1]), c = rebased(in[2]), d = rebased(in[3]);
            *out++ = a;
            *out++ = b;
            *out++ = c;
            *out++ = a;
            *out++ = c;
            *out++ = d;
        }
        return out;
    }
    const bool strip = topology == kPrimitiveTriangleStrip && indexCount != 0;
    // Repeating the last index of the previous strip and the first of this one joins them through
    // triangles without area. Strips 0 1 2 3 and 4 5 6 7 become 0 1 2 3 3 4 4 5 6 7.
    if (strip && base != 0)
    {
        *out++ = previousLast;
        *out++ = rebased(indices[0]);
    }
    for (uint32_t i = 0; i < indexCount; ++i)
        *out++ = rebased(indices[i]);
    if (strip && indexCount % 2 != 0)
    {
        *out = out[-1];
        ++out;
    }
    return out;
}

// Describes where a mesh's vertex data lies for the transform step, or returns false when its
// layout cannot be read that way. On false, out may be partly filled and must not be used.
bool GetBatchVertexSource(const SharedMeshData& mesh, uint32_t channelMask, BatchVertexSource& out)
{
    const VertexData& data = mesh.vertexData;
    const uint8_t* position = data.GetChannelPointer(kVertexChannelPosition);
    if (position == nullptr)
        return false;
    const ChannelInfo& positionChannel = data.GetChannel(kVertexChannelPosition);
    out = BatchVertexSource();
    out.positions = position;
    out.stride = data.GetChannelStride(kVertexChannelPosition);
    const auto inPositionStream = [&](int channel)
    { return data.GetChannel(channel).stream == positionChannel.stream; };
    // The difference is signed because a channel may precede the position: a normal at 0 with the
    // position at 12 gives -12.
    const auto offsetFromPosition = [&](int channel)
    { return int32_t(data.GetChannel(channel).offset) - int32_t(positionChannel.offset); };

    if ((channelMask & kBatchNormalBit) != 0 && data.HasChannel(kVertexChannelNormal))
    {
        // Normals and tangents are found by an offset from the position pointer, which works only
        // within the same stream.
        if (!inPositionStream(kVertexChannelNormal))
            return false;
        out.normalOffset = offsetFromPosition(kVertexChannelNormal);
    }
    if ((channelMask & kBatchTangentBit) != 0 && data.HasChannel(kVertexChannelTangent))
    {
        if (!inPositionStream(kVertexChannelTangent))
            return false;
        out.tangentOffset = offsetFromPosition(kVertexChannelTangent);
    }
    const uint32_t copied = CopiedChannels(data, channelMask);
    if (copied == 0)
        return true;
    // The copied channels travel as one block: they must follow each other in one stream.
    const int first = std::countr_zero(copied);
    const ChannelInfo& firstChannel = data.GetChannel(first);
    // Copied channels may live in a second stream, but only if its stride equals that of the
    // position stream.
    if (firstChannel.stream != positionChannel.stream && data.GetChannelStride(first) != out.stride)
        return false;
    uint32_t bytes = 0;
    for (int channel = first; channel <= kVertexChannelTexCoord3; ++channel)
    {
        if ((copied & (1u << channel)) == 0)
            continue;
        // Each channel must begin where the previous one ended. A 4-byte colour at offset 12 must
        // be followed by a UV at 16; a gap or another stream refuses the mesh.
        const ChannelInfo& info = data.GetChannel(channel);
        if (info.stream != firstChannel.stream || info.offset != firstChannel.offset + bytes)
            return false;
        bytes += ChannelBytes(info);
    }
    // The block's size must be a multiple of four bytes, so a total of 6 is refused.
    if (bytes % 4 != 0)
        return false;
    out.extras = data.GetChannelPointer(first);
    out.extraBytes = bytes;
    out.extraStride = data.GetChannelStride(first);
    return true;
}

// Describes the vertices the jobs write: position, normal, colour and UVs, then tangent. With a
// 4-byte colour and one two-float UV the offsets are 0, 12, 24, 28 and 36. Positions, normals and
// tangents are declared as floats whatever the source format, while copied channels keep theirs.
// This order must match what TransformBatchVertices produces.
ChannelInfoArray GetBatchOutputLayout(const SharedMeshData& mesh, uint32_t channelMask)
{
    const VertexData& data = mesh.vertexData;
    ChannelInfoArray layout{};
    layout[kVertexChannelPosition] = {0, 0, kElementFloat32, 3};
    uint32_t offset = 12;
    if ((channelMask & kBatchNormalBit) != 0 && data.HasChannel(kVertexChannelNormal))
    {
        layout[kVertexChannelNormal] = {0, uint8_t(offset), kElementFloat32, 3};
        offset += 12;
    }
    const uint32_t copied = CopiedChannels(data, channelMask);
    for (int channel = kVertexChannelColor; channel <= kVertexChannelTexCoord3; ++channel)
    {
        if ((copied & (1u << channel)) == 0)
            continue;
        const ChannelInfo& info = data.GetChannel(channel);
        layout[channel] = {0, uint8_t(offset), info.format, info.dimension};
        offset += ChannelBytes(info);
    }
    if ((channelMask & kBatchTangentBit) != 0 && data.HasChannel(kVertexChannelTangent))
        layout[kVertexChannelTangent] = {0, uint8_t(offset), kElementFloat32, 4};
    return layout;
}

// Builds one job's share of the chunk. The starting vertex base and previous last index come
// precomputed in the job, so jobs need nothing from each other and can run in any order. Without
// destination memory it writes nothing.
void BuildDynamicBatchJob(void* data, unsigned jobIndex)
{
    const auto& block = *static_cast<const DynamicBatchJobBlock*>(data);
    const DynamicVBOGeometryJobItem& item = block.header.items[jobIndex];
    const DynamicBatchJob& job = block.jobs[jobIndex];
    if (item.vertexPointer == nullptr || item.indexPointer == nullptr || job.meshCount == 0)
        return;
    auto* vertices = static_cast<uint8_t*>(item.vertexPointer);
    uint16_t* indices = item.indexPointer;
    uint32_t base = job.destinationVertexBase;
    uint16_t last = job.previousLastIndex;
    for (int m = 0; m < job.meshCount; ++m)
    {
        uint16_t* end = WriteBatchMeshIndices(indices, job.indices[m], job.indexCounts[m], job.topology, base,
                                              job.firstVertices[m], last);
        // A mesh that wrote no indices leaves the last index as it was, so the next strip still
        // joins to the right vertex.
        if (end != indices)
            last = end[-1];
        indices = end;

        BatchVertexSource source = job.sources[m];
        // Only the submesh's own vertices are copied, starting at its first vertex. The index
        // rebasing subtracts that same first vertex, so the two must stay in step.
        const size_t skip = size_t(job.firstVertices[m]) * source.stride;
        source.positions = static_cast<const uint8_t*>(source.positions) + skip;
        if (source.extras != nullptr)
            source.extras =
                static_cast<const uint8_t*>(source.extras) + size_t(job.firstVertices[m]) * source.extraStride;
        TransformBatchVertices(vertices, job.worldMatrices[m], job.vertexCounts[m], source, job.transformFlags[m]);
        vertices += size_t(job.vertexCounts[m]) * job.destinationStride;
        base += job.vertexCounts[m];
    }
}

// Releases the memory without running destructors, so nothing stored in the block may own a
// resource.
void FreeDynamicBatchJobData(void* block)
{
    VANTO_FREE(kMemTempJobAlloc, block);
}

// Draws the items in order, in as many groups as the limits require. The vertex declaration comes
// from the first item's mesh and serves the whole run, so all items must share its output layout.
// If that first item has no mesh data, nothing is drawn.
void DynamicBatchRenderersWithJobs(GfxDevice& device, const RenderNode* nodes, const RenderNodeReference* items,
                                   int count, const uint32_t* channels, uint32_t channelMask, int topology)
{
    const auto* firstHandles =
        count > 0 ? static_cast<const SharedMeshHandles*>(nodes[items[0].nodeIndex].customData) : nullptr;
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (firstHandles == nullptr || firstHandles->meshData == nullptr || vbo == nullptr)
        return;
    // Set only after the early return, so every path that sets the hint also reaches the reset at
    // the end.
    device.SetBatchingHint(2);
    VertexFormat& format =
        GetVertexFormatCache().GetOrCreate(GetBatchOutputLayout(*firstHandles->meshData, channelMask));
    VertexDeclaration* declaration = format.GetVertexDeclaration(device, channelMask);
    // The index writer turns quads into triangles, so the chunk must be drawn as triangles.
    const int chunkTopology = topology == kPrimitiveQuads ? kPrimitiveTriangles : topology;
    // Spreads a full group over the job threads without making jobs too small to be worthwhile.
    // The inner maximum avoids a division by zero when there are no threads.
    const uint32_t jobIndices = std::max(
        kDynamicBatchMinJobIndices, kDynamicBatchGroupMaxIndices / uint32_t(std::max(1, GetJobQueueThreadCount())));

    // The meshes stay alive until the device has run the jobs, which a threaded device does later.
    dynamic_array<SharedMeshData*> held(kMemTempAlloc);
    dynamic_array<DynamicBatchJob> jobs(kMemTempAlloc);
    int next = 0;
    // Each pass fills and draws one group. Leaving the inner loop by break does not advance next,
    // so the mesh that did not fit opens the following group.
    while (next < count)
    {
        jobs.clear();
        uint32_t groupIndices = 0;
        uint32_t groupVertices = 0;
        uint32_t jobIndexTotal = 0;
        uint32_t stride = 0;
        uint16_t lastIndex = 0;
        uint32_t meshes = 0;
        const RenderNode* first = nullptr;
        for (; next < count; ++next)
        {
            const RenderNode& node = nodes[items[next].nodeIndex];
            const auto* handles = static_cast<const SharedMeshHandles*>(node.customData);
            if (handles == nullptr || handles->meshData == nullptr)
                continue;
            const SharedMeshData& mesh = *handles->meshData;
            const SubMesh* subMesh = BatchSubMesh(mesh, items[next].subMeshIndex);
            BatchVertexSource source;
            if (subMesh == nullptr || !mesh.HasAllIndices(*subMesh) || !GetBatchVertexSource(mesh, channelMask, source))
                continue;
            const uint32_t indexCount = CountBatchMeshIndices(subMesh->indexCount, topology, groupVertices);
            // The first mesh with indices is accepted even if it reaches the limit alone;
            // otherwise the outer loop would never get past it.
            if (groupIndices != 0 && groupIndices + indexCount >= kDynamicBatchGroupMaxIndices)
                break;
            // The index target is tested before the mesh is added, so a job can exceed it by its
            // last mesh.
            const bool newJob =
                jobs.empty() || jobs.back().meshCount == kDynamicBatchJobMaxMeshes || jobIndexTotal >= jobIndices;
            if (newJob)
            {
                if (jobs.size() == size_t(kDynamicBatchGroupMaxJobs))
                    break;
                jobs.push_back(DynamicBatchJob());
                DynamicBatchJob& job = jobs.back();
                job.topology = topology;
                job.destinationVertexBase = groupVertices;
                job.channelMask = channelMask;
                job.meshCount = 0;
                // Recording the last index of the preceding job here lets a strip join across the
                // job boundary without waiting for that job.
                job.previousLastIndex = lastIndex;
                jobIndexTotal = 0;
            }
            if (first == nullptr)
                first = &node;
            DynamicBatchJob& job = jobs.back();
            const int m = job.meshCount++;
            // Under non-uniform scale the world matrix would tilt normals off their surface, so
            // they need its inverse transpose. Without normals the extra work is skipped.
            const bool inverseTranspose =
                (channelMask & kBatchNormalBit) != 0 && (node.transformType & kNonUniformScaleTransform) != 0;
            job.transformFlags[m] = inverseTranspose ? uint32_t(kBatchInverseTranspose) : 0u;
            job.worldMatrices[m] = node.worldMatrix;
            job.sources[m] = source;
            job.indices[m] = mesh.GetSubMeshIndexData(*subMesh);
            job.indexCounts[m] = subMesh->indexCount;
            job.firstVertices[m] = subMesh->firstVertex;
            job.vertexCounts[m] = subMesh->vertexCount;
            stride = GetBatchVertexStride(source, 0);
            job.destinationStride = stride;
            // Computes the value the job will write last, and so must run before groupVertices
            // grows. Index 103 with first vertex 100 and 10 vertices before it gives 13. Padding
            // an odd strip only repeats this value.
            if (subMesh->indexCount != 0)
                lastIndex = static_cast<uint16_t>(job.indices[m][subMesh->indexCount - 1] + groupVertices -
                                                  subMesh->firstVertex);
            groupIndices += indexCount;
            jobIndexTotal += indexCount;
            groupVertices += subMesh->vertexCount;
            ++meshes;
            // One reference is taken per use, so a mesh that appears twice is held twice and
            // released twice.
            const_cast<SharedMeshData&>(mesh).AddRef();
            held.push_back(const_cast<SharedMeshData*>(&mesh));
        }
        // No jobs means that every remaining item was skipped, so next has reached count and the
        // outer loop ends.
        if (jobs.empty())
            continue;

        DynamicBatchJobBlock* block = AllocateJobBlock(static_cast<int>(jobs.size()));
        uint32_t vertexTotal = 0;
        for (size_t j = 0; j < jobs.size(); ++j)
        {
            DynamicBatchJob& job = jobs[j];
            DynamicVBOGeometryJobItem& item = block->header.items[j];
            item.vertexStride = stride;
            for (int m = 0; m < job.meshCount; ++m)
            {
                // The vertex count already includes this mesh when its base is computed, hence the
                // subtraction. With a job base of 10 and meshes of 4 and 6 vertices, the second
                // base is 10 + 10 - 6 = 14, the same value the job reaches.
                item.vertexCount += job.vertexCounts[m];
                item.indexCount += CountBatchMeshIndices(
                    job.indexCounts[m], topology, job.destinationVertexBase + item.vertexCount - job.vertexCounts[m]);
            }
            vertexTotal += item.vertexCount;
            new (&block->jobs[j]) DynamicBatchJob(job);
        }
        block->header.jobHandle = device.AllocateGeometryJobHandle();
        // The handle is copied out first because the block may already be freed once the jobs are
        // scheduled.
        const unsigned handle = block->header.jobHandle;
        DynamicVBOChunkHandle chunk;
        // From here the jobs own the block, and the combine step frees it.
        device.ScheduleDynamicVBOGeometryJobs(&BuildDynamicBatchJob, &FreeDynamicBatchJobData, block,
                                              static_cast<int>(jobs.size()), chunkTopology, &chunk);
        device.EndGeometryJob(handle);
        // One draw has one set of properties, so the first mesh's property block applies to the
        // whole group.
        if (first != nullptr && first->settings.propertyBlock != nullptr)
            device.SetShaderPropertiesShared(first->settings.propertyBlock);
        // The jobs already put the vertices in world space; any other world matrix would transform
        // them twice.
        device.SetWorldMatrixAndType(Matrix4x4f::identity, 0);
        // The range covers the whole chunk. groupIndices equals the sum of the items' index counts
        // because both use the same base for each mesh.
        const DynamicVBOChunkRange range{stride, 0, vertexTotal, 0, groupIndices};
        vbo->DrawChunk(chunk, channels, format.GetAvailableChannels(), declaration, &range, 1);

        GfxDeviceStats::DrawCounters& draws = device.GetFrameStats().draws;
        ++draws.dynamicBatches;
        draws.dynamicBatchedMeshes += static_cast<int32_t>(meshes);
        draws.dynamicBatchedVertices += static_cast<int32_t>(vertexTotal);
    }
    for (SharedMeshData* mesh : held)
        device.ReleaseSharedMeshData(mesh);
    device.SetBatchingHint(0);
}

// The particle renderer's render nodes and their draws from the chunk the geometry jobs filled.
#include <algorithm>
#include <new>

#include "Runtime/Core/Memory/PageAllocator.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/ParticleTrailJob.h"

namespace
{
constexpr uint32_t kParticleNodeDataBytes = (sizeof(ParticleRenderNodeData) + 7) & ~uint32_t(7);
constexpr int kParticleSubMeshParticles = 0;
constexpr int kParticleSubMeshTrails = 1;

const ParticleRenderNodeData* ParticleNodeData(const RenderNode& node)
{
    return static_cast<const ParticleRenderNodeData*>(node.customData);
}

bool DrawsParticles(const ParticleRenderNodeData* data)
{
    return data != nullptr && data->renderMode != kParticleRenderNone && data->particleCount > 0 &&
           data->vertexFormat != nullptr && data->stride > 0;
}
} // namespace

int ParticleSystemRenderer::FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry)
{
    return FillRenderNodeWith(queue, entry,
                              [this](RenderNode& node, PageAllocatorBuffer& allocator)
                              {
                                  void* memory = ReservePageBufferBytes(allocator, kParticleNodeDataBytes);
                                  if (memory == nullptr)
                                      return false;
                                  auto* data = new (memory) ParticleRenderNodeData();
                                  const Camera* camera = GetRenderManager().GetCurrentCamera();
                                  data->worldToCamera =
                                      camera != nullptr ? camera->GetWorldToCameraMatrix() : Matrix4x4f::identity;
                                  const ParticleRendererFrameCache& cache = m_FrameCache;
                                  data->particleChunk = cache.particleChunk;
                                  data->vertexByteOffset = cache.vertexByteOffset;
                                  data->indexByteOffset = cache.indexByteOffset;
                                  data->particleCount = cache.particleCount;
                                  data->particleToWorld = cache.particleToWorld;
                                  data->meshBatches = cache.meshBatches;
                                  data->vertexFormat = cache.vertexFormat;
                                  data->stride = cache.stride;
                                  data->mirrored = cache.mirrored;
                                  data->trailChunk = cache.trailChunk;
                                  data->trailVertexCount = cache.trailVertexCount;
                                  data->trailVertexOffset = cache.trailVertexOffset;
                                  data->trailVertexFormat = cache.trailVertexFormat;
                                  data->renderMode = m_Settings.renderMode;
                                  node.customData = data;
                                  node.distanceOffset = m_Settings.sortingFudge;
                                  const bool meshes = m_Settings.renderMode == kParticleRenderMesh;
                                  node.drawCallback = meshes ? &DrawParticleMeshNode : &DrawParticleRenderNode;
                                  node.batchedDrawCallback = meshes ? &DrawParticleMeshNodes : &DrawParticleRenderNodes;
                                  // Nodes of one stream layout draw together.
                                  node.batchFlags = meshes ? 1 : m_Settings.vertexStreamMask * 65536 + 1;
                                  return true;
                              });
}

int BuildParticleDrawRanges(const ParticleRenderNodeData& data, DynamicVBOChunkRange* ranges, int capacity)
{
    int written = 0;
    auto remaining = static_cast<uint32_t>(std::max(data.particleCount, 0));
    auto offset = static_cast<uint32_t>(data.vertexByteOffset);
    const auto stride = static_cast<uint32_t>(data.stride);
    while (remaining > 0 && written < capacity)
    {
        const uint32_t quads = std::min(remaining, kMaxParticleQuadsPerDraw);
        ranges[written++] = {stride, offset, 4 * quads, 0, 6 * quads};
        offset += 4 * quads * stride;
        remaining -= quads;
    }
    return written;
}

int BuildParticleMeshDrawRanges(const ParticleRenderNodeData& data, DynamicVBOChunkRange* ranges)
{
    const ParticleMeshBatches& batches = data.meshBatches;
    const auto stride = static_cast<uint32_t>(data.stride);
    uint32_t vertices = 0;
    uint32_t indices = 0;
    for (int j = 0; j < batches.batchCount; ++j)
    {
        const auto endVertex = static_cast<uint32_t>(batches.batchEndVertex[j]);
        const auto endIndex = static_cast<uint32_t>(batches.batchEndIndex[j]);
        ranges[j] = {stride, uint32_t(data.vertexByteOffset) + stride * vertices, endVertex - vertices,
                     uint32_t(data.indexByteOffset) + 2 * indices, endIndex - indices};
        vertices = endVertex;
        indices = endIndex;
    }
    return batches.batchCount;
}

void DrawParticleMeshNodes(const RenderNode* nodes, const RenderNodeBatch& batch, const uint32_t* channels)
{
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr)
        return;
    const uint32_t requested = channels != nullptr ? channels[0] : 0;
    for (int n = 0; n < batch.count; ++n)
    {
        const RenderNode& node = nodes[batch.items[n].nodeIndex];
        const ParticleRenderNodeData* data = ParticleNodeData(node);
        if (batch.items[n].subMeshIndex == uint32_t(kParticleSubMeshTrails) && data != nullptr)
        {
            if (node.settings.propertyBlock != nullptr)
                device.SetShaderPropertiesShared(node.settings.propertyBlock);
            DrawParticleTrails(*data, channels);
            continue;
        }
        if (batch.items[n].subMeshIndex != uint32_t(kParticleSubMeshParticles))
            continue;
        if (!DrawsParticles(data) || !vbo->IsHandleValid(data->particleChunk))
            continue;
        // Mesh copies are written in particle space.
        SetWorldMatrixAndTypeOnDevice(data->particleToWorld, data->mirrored ? int(kOddNegativeScaleTransform) : 0);
        if (node.settings.propertyBlock != nullptr)
            device.SetShaderPropertiesShared(node.settings.propertyBlock);
        DynamicVBOChunkRange ranges[kParticleMaxMeshBatches];
        const int batches = BuildParticleMeshDrawRanges(*data, ranges);
        vbo->DrawChunk(data->particleChunk, channels, data->vertexFormat->GetAvailableChannels(),
                       data->vertexFormat->GetVertexDeclaration(device, requested), ranges, batches);
    }
}

void DrawParticleMeshNode(const RenderNode* nodes, int nodeIndex, const uint32_t* channels, int subMesh)
{
    const RenderNodeReference item{uint32_t(nodeIndex), uint32_t(subMesh)};
    RenderNodeBatch batch;
    batch.items = &item;
    batch.count = 1;
    DrawParticleMeshNodes(nodes, batch, channels);
}

void DrawParticleRenderNodes(const RenderNode* nodes, const RenderNodeBatch& batch, const uint32_t* channels)
{
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr)
        return;
    SetWorldMatrixAndTypeOnDevice(Matrix4x4f::identity, 0);
    const ParticleRenderNodeData* first = nullptr;
    dynamic_array<DynamicVBOChunkRange> ranges(kMemTempAlloc);
    for (int n = 0; n < batch.count; ++n)
    {
        const RenderNode& node = nodes[batch.items[n].nodeIndex];
        const ParticleRenderNodeData* data = ParticleNodeData(node);
        if (batch.items[n].subMeshIndex == uint32_t(kParticleSubMeshTrails) && data != nullptr)
        {
            if (node.settings.propertyBlock != nullptr)
                device.SetShaderPropertiesShared(node.settings.propertyBlock);
            DrawParticleTrails(*data, channels);
            SetWorldMatrixAndTypeOnDevice(Matrix4x4f::identity, 0);
            continue;
        }
        if (batch.items[n].subMeshIndex != uint32_t(kParticleSubMeshParticles))
            continue;
        if (!DrawsParticles(data) || !vbo->IsHandleValid(data->particleChunk))
            continue;
        if (first == nullptr)
        {
            first = data;
            if (node.settings.propertyBlock != nullptr)
                device.SetShaderPropertiesShared(node.settings.propertyBlock);
        }
        const int needed =
            static_cast<int>((uint32_t(data->particleCount) + kMaxParticleQuadsPerDraw - 1) / kMaxParticleQuadsPerDraw);
        const size_t start = ranges.size();
        ranges.resize_uninitialized(start + static_cast<size_t>(needed));
        BuildParticleDrawRanges(*data, ranges.data() + start, needed);
    }
    if (first == nullptr)
        return;
    const uint32_t requested = channels != nullptr ? channels[0] : 0;
    vbo->DrawChunk(first->particleChunk, channels, first->vertexFormat->GetAvailableChannels(),
                   first->vertexFormat->GetVertexDeclaration(device, requested), ranges.data(),
                   static_cast<int>(ranges.size()));
}

void DrawParticleTrails(const ParticleRenderNodeData& data, const uint32_t* channels)
{
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr || data.trailVertexCount <= 0 || data.trailVertexFormat == nullptr ||
        !vbo->IsHandleValid(data.trailChunk))
        return;
    // Trail vertices are written in world space.
    SetWorldMatrixAndTypeOnDevice(Matrix4x4f::identity, 0);
    const uint32_t requested = channels != nullptr ? channels[0] : 0;
    const DynamicVBOChunkRange range{kParticleTrailVertexStride, uint32_t(data.trailVertexOffset),
                                     uint32_t(data.trailVertexCount), 0, 0};
    vbo->DrawChunk(data.trailChunk, channels, data.trailVertexFormat->GetAvailableChannels(),
                   data.trailVertexFormat->GetVertexDeclaration(device, requested), &range, 1);
}

void DrawParticleRenderNode(const RenderNode* nodes, int nodeIndex, const uint32_t* channels, int subMesh)
{
    const RenderNodeReference item{uint32_t(nodeIndex), uint32_t(subMesh)};
    RenderNodeBatch batch;
    batch.items = &item;
    batch.count = 1;
    DrawParticleRenderNodes(nodes, batch, channels);
}

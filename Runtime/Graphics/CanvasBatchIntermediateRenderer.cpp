/*
 * Draws a canvas's batches through the render node queue, all from one shared vertex buffer and
 * one index buffer. Create places a renderer in a fixed block pool and adds it to a camera's list
 * or the global one, and AddBatch then gives it ranges to draw. FillRenderNode copies this into
 * scratch memory with references of its own, and leaves a draw and a cleanup callback on the node.
 * The pool has to be created before the first renderer and must outlast the last one.
 */
#include "Runtime/Graphics/CanvasBatchIntermediateRenderer.h"

#include <new>

#include "Runtime/Core/Memory/FixedBlockPool.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/Mesh/SharedGfxBuffer.h"

namespace
{
constexpr uint32_t kCanvasBatchPoolChunkBytes = 65536;
FixedBlockPool* s_CanvasBatchPool = nullptr;

// What a node draws, in the frame's scratch pages: it holds its own references, so it outlives the renderer.
struct CanvasBatchNodeData
{
    // These are raw pointers in scratch memory, where no destructor runs. FillRenderNode takes the
    // references by hand and ReleaseCanvasBatchNodeData gives them back.
    SharedGfxBuffer* vertexBuffer;
    SharedGfxBuffer* indexBuffer;
    int32_t stride;
    // No reference is taken on the declaration, so it must stay alive until the node has been
    // drawn.
    VertexDeclaration* declaration;
    int32_t batchCount;
    CanvasBatchIntermediateRenderer::BatchRecord* batches;
};

void DrawCanvasBatchNode(const RenderNode* nodes, int nodeIndex, const uint32_t*, int)
{
    const auto* data = static_cast<const CanvasBatchNodeData*>(nodes[nodeIndex].customData);
    if (data == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    const VertexStreamSource stream{data->vertexBuffer->GetBuffer(), static_cast<uint32_t>(data->stride)};
    for (int32_t i = 0; i < data->batchCount; ++i)
    {
        const CanvasBatchIntermediateRenderer::BatchRecord& batch = data->batches[i];
        if (batch.properties != nullptr)
            device.SetShaderPropertiesCopied(*batch.properties);
        // Each batch is one draw of one range; the buffers, stride and declaration are the same
        // for all of them.
        device.DrawBuffers(data->indexBuffer->GetBuffer(), &stream, 1, &batch.range, 1, data->declaration, nullptr);
    }
}

void ReleaseCanvasBatchNodeData(RenderNode* nodes, int nodeIndex)
{
    auto* data = static_cast<CanvasBatchNodeData*>(nodes[nodeIndex].customData);
    if (data == nullptr)
        return;
    data->vertexBuffer->Release();
    data->indexBuffer->Release();
    for (int32_t i = 0; i < data->batchCount; ++i)
        if (data->batches[i].properties != nullptr)
            data->batches[i].properties->Release();
    // With the pointer cleared, a second cleanup returns at the null check instead of releasing
    // twice. The scratch memory itself is not freed here.
    nodes[nodeIndex].customData = nullptr;
}
} // namespace

CanvasBatchIntermediateRenderer::CanvasBatchIntermediateRenderer() : m_Batches(kMemDynamicArray) {}

CanvasBatchIntermediateRenderer::~CanvasBatchIntermediateRenderer()
{
    ReleaseBatches();
}

CanvasBatchIntermediateRenderer* CanvasBatchIntermediateRenderer::Create(
    AssetUserList& canvasUsers, SharedGfxBuffer* vertexBuffer, VertexDeclaration* declaration, int32_t stride,
    SharedGfxBuffer* indexBuffer, const Matrix4x4f& matrix, uint16_t sequence, const AABB& localBounds,
    int32_t material, int layer, int castShadows, bool receiveShadows, Camera* camera)
{
    // Without a pool or a free block, Create returns null before it has linked or referenced
    // anything.
    void* block = s_CanvasBatchPool != nullptr ? s_CanvasBatchPool->Allocate() : nullptr;
    if (block == nullptr)
        return nullptr;
    auto* renderer = new (block) CanvasBatchIntermediateRenderer();
    canvasUsers.push_back(renderer->GetAssetUserNode());
    // The buffers are taken as a pair. If either is missing both members stay null, and
    // FillRenderNode then draws nothing.
    if (vertexBuffer != nullptr && indexBuffer != nullptr)
    {
        vertexBuffer->AddRef();
        indexBuffer->AddRef();
        renderer->m_VertexBuffer = vertexBuffer;
        renderer->m_IndexBuffer = indexBuffer;
    }
    renderer->m_Stride = stride;
    renderer->m_Declaration = declaration;
    renderer->m_Sequence = sequence;
    renderer->Initialize(matrix, localBounds, material, layer, castShadows, receiveShadows);
    (camera != nullptr ? camera->GetIntermediateRenderers() : GetGlobalIntermediateRenderers()).Add(*renderer);
    return renderer;
}

// Each batch holds its own reference, so a sheet used by two batches is counted twice. A null
// sheet is allowed.
void CanvasBatchIntermediateRenderer::AddBatch(const DrawBuffersRange& range, ShaderPropertySheet* properties)
{
    if (properties != nullptr)
        properties->AddRef();
    m_Batches.push_back(BatchRecord{range, properties});
}

void CanvasBatchIntermediateRenderer::ReleaseBatches()
{
    for (BatchRecord& batch : m_Batches)
        if (batch.properties != nullptr)
            batch.properties->Release();
    m_Batches.clear_dealloc();
    if (m_VertexBuffer != nullptr)
        m_VertexBuffer->Release();
    if (m_IndexBuffer != nullptr)
        m_IndexBuffer->Release();
    // Clearing the pointers, like emptying the batch list, lets the destructor run this again
    // without releasing anything twice.
    m_VertexBuffer = nullptr;
    m_IndexBuffer = nullptr;
}

int CanvasBatchIntermediateRenderer::FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry)
{
    // Returning here, before the base class adds a node, leaves the queue untouched.
    if (m_Batches.empty() || m_VertexBuffer == nullptr || m_IndexBuffer == nullptr)
        return -1;
    const int index = BaseRenderer::FillRenderNode(queue, entry);
    RenderNode& node = queue.GetNode(index);
    PageAllocatorBuffer& scratch = entry.scratch != nullptr ? *entry.scratch : queue.GetScratch();
    const uint32_t batchBytes = static_cast<uint32_t>(m_Batches.size() * sizeof(BatchRecord));
    auto* data = static_cast<CanvasBatchNodeData*>(ReservePageBufferBytes(scratch, sizeof(CanvasBatchNodeData)));
    // The second block is requested only if the first was obtained, so the one null check below
    // covers both failures.
    auto* batches = data != nullptr ? static_cast<BatchRecord*>(ReservePageBufferBytes(scratch, batchBytes)) : nullptr;
    if (batches == nullptr)
    {
        // The base class has already filled the node, so its references must be returned. This
        // renderer's own are taken only after this point and need no undoing.
        queue.ReleaseNodeReferences(index);
        return -1;
    }
    m_VertexBuffer->AddRef();
    m_IndexBuffer->AddRef();
    for (size_t i = 0; i < m_Batches.size(); ++i)
    {
        // Copying a record copies just the sheet pointer, hence the AddRef. Three batches, two of
        // them with sheets, give the node four references, counting the two buffers.
        batches[i] = m_Batches[i];
        if (batches[i].properties != nullptr)
            batches[i].properties->AddRef();
    }
    *data = CanvasBatchNodeData{
        m_VertexBuffer, m_IndexBuffer, m_Stride, m_Declaration, static_cast<int32_t>(m_Batches.size()), batches};
    node.customData = data;
    node.kindData = m_Sequence;
    node.drawCallback = &DrawCanvasBatchNode;
    node.cleanupCallback = &ReleaseCanvasBatchNodeData;
    return index;
}

void CanvasBatchIntermediateRenderer::Destroy()
{
    // The object was built in a pool block by placement new, so it is destroyed explicitly and its
    // block then goes back to the pool; delete would use the wrong allocator.
    this->~CanvasBatchIntermediateRenderer();
    s_CanvasBatchPool->Deallocate(this);
}

void CanvasBatchIntermediateRenderer::CreatePool()
{
    if (s_CanvasBatchPool == nullptr)
        s_CanvasBatchPool = VANTO_NEW(FixedBlockPool, kMemPoolAlloc)("CanvasBatchIntermediateRenderer",
                                                                     sizeof(CanvasBatchIntermediateRenderer),
                                                                     kCanvasBatchPoolChunkBytes, kMemPoolAlloc, 16);
}

// Renderers live in the pool's blocks and Destroy returns them there, so all of them must be
// destroyed first.
void CanvasBatchIntermediateRenderer::DestroyPool()
{
    if (s_CanvasBatchPool == nullptr)
        return;
    VantoDelete(s_CanvasBatchPool, kMemPoolAlloc);
    // Null makes Create fail cleanly and lets CreatePool build a new pool.
    s_CanvasBatchPool = nullptr;
}

FixedBlockPool* CanvasBatchIntermediateRenderer::GetPool()
{
    return s_CanvasBatchPool;
}

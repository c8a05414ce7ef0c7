/*
 * Draws one terrain quadtree patch as an intermediate renderer whose memory comes from a shared
 * pool. Create registers the renderer with a camera or the global list, and FillRenderNode later
 * turns it into a render node with its own buffer references, drawn and released through two
 * callbacks. The terrain renderer is reached through a counted link that can be cut, so a patch
 * renderer still alive after the cut yields no node. The pool has to be created before the first
 * Create and must outlast the renderers made from it.
 */
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"

#include <new>

#include "Runtime/Core/Memory/FixedBlockPool.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/Mesh/SharedGfxBuffer.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Terrain/TerrainRenderer.h"

namespace
{
FixedBlockPool* s_QuadTreeNodePool = nullptr;

// What a render node draws, in the frame's scratch pages, with a reference held on each buffer.
struct PatchNodeData
{
    // Borrowed from the terrain renderer with no reference taken, unlike the two buffers.
    VertexFormat* format;
    SharedGfxBuffer* vertexBuffer;
    SharedGfxBuffer* indexBuffer;
    uint32_t stride;
    uint32_t indexCount;
};

// Runs from the copied node data alone and does not go back to the quadtree node or the patch
// renderer. A missing device buffer or an index count of 0 draws nothing.
void DrawPatchNode(const RenderNode* nodes, int nodeIndex, const uint32_t* channels, int)
{
    const RenderNode& node = nodes[nodeIndex];
    const auto* data = static_cast<const PatchNodeData*>(node.customData);
    if (data == nullptr || data->format == nullptr)
        return;
    GfxBuffer* vertices = data->vertexBuffer->GetBuffer();
    GfxBuffer* indices = data->indexBuffer->GetBuffer();
    if (vertices == nullptr || indices == nullptr || data->indexCount == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    if (node.settings.propertyBlock != nullptr)
        device.SetShaderPropertiesShared(node.settings.propertyBlock);
    // Without a channel array the declaration is requested with an empty channel mask.
    VertexDeclaration* declaration = data->format->GetVertexDeclaration(device, channels != nullptr ? channels[0] : 0);
    const VertexStreamSource stream{vertices, data->stride};
    DrawBuffersRange range;
    range.topology = kPrimitiveTriangles;
    range.firstIndex = 0;
    range.indexCount = data->indexCount;
    range.baseVertex = 0;
    range.vertexCount = TerrainRenderer::kPatchVertexCount;
    device.DrawBuffers(indices, &stream, 1, &range, 1, declaration, nullptr);
}

// Gives back the two references taken in FillRenderNode. Clearing customData makes a second call
// on the same node do nothing.
void ReleasePatchNode(RenderNode* nodes, int nodeIndex)
{
    auto* data = static_cast<PatchNodeData*>(nodes[nodeIndex].customData);
    if (data == nullptr)
        return;
    data->vertexBuffer->Release();
    data->indexBuffer->Release();
    nodes[nodeIndex].customData = nullptr;
}
} // namespace

// The link is deleted when it has neither holders nor a renderer, whichever goes last. With two
// holders, Cut leaves the link alive, the first Release lowers the count to 1 and the second
// deletes it. While the renderer is still set, a count of 0 keeps the link for later holders.
void TerrainRendererLink::Release()
{
    if (--m_Holders == 0 && m_Renderer == nullptr)
        VantoDelete(this, kMemTerrain);
}

// With no holders left the link is deleted here, so the caller must not use it afterwards.
void TerrainRendererLink::Cut()
{
    m_Renderer = nullptr;
    if (m_Holders == 0)
        VantoDelete(this, kMemTerrain);
}

// Returns null when there is no pool or it gives no block, so callers have to check the result.
QuadTreeNodeRenderer* QuadTreeNodeRenderer::Create(const Settings& settings)
{
    void* block = s_QuadTreeNodePool != nullptr ? s_QuadTreeNodePool->Allocate() : nullptr;
    if (block == nullptr)
        return nullptr;
    auto* renderer = new (block) QuadTreeNodeRenderer();
    renderer->Initialize(settings.matrix, settings.localBounds, settings.material, settings.layer, settings.castShadows,
                         true);
    renderer->SetReflectionProbeUsage(settings.reflectionProbeUsage);
    renderer->SetProbeAnchor(settings.probeAnchor);
    // Two 16-bit indices packed in one value, the low half for slot 0: 0x00020001 gives 1 for slot
    // 0 and 2 for slot 1.
    renderer->SetLightmapIndex(0, static_cast<int>(settings.lightmapIndices & 0xFFFFu));
    renderer->SetLightmapIndex(1, static_cast<int>(settings.lightmapIndices >> 16));
    renderer->SetLightmapST(0, settings.lightmapST[0]);
    renderer->SetLightmapST(1, settings.lightmapST[1]);
    renderer->SetPropertyBlock(settings.propertyBlock);
    renderer->m_Link = settings.link;
    // Matched by the Release in Destroy; the hold keeps the link readable after the terrain
    // renderer has cut it.
    if (renderer->m_Link != nullptr)
        renderer->m_Link->Retain();
    renderer->m_Node = settings.node;
    (settings.camera != nullptr ? settings.camera->GetIntermediateRenderers() : GetGlobalIntermediateRenderers())
        .Add(*renderer);
    return renderer;
}

// Returns the node's index, or -1 when there is nothing to draw. The quadtree node is touched only
// after the link has yielded a terrain renderer.
int QuadTreeNodeRenderer::FillRenderNode(RenderNodeQueue& queue, RenderNodeCullEntry& entry)
{
    TerrainRenderer* terrainRenderer = m_Link != nullptr ? m_Link->Get() : nullptr;
    if (terrainRenderer == nullptr || m_Node == nullptr)
        return -1;
    // Must come before the buffers are read, since the update may set or replace them on the node.
    terrainRenderer->UpdateNodeBuffers(*m_Node);
    SharedGfxBuffer* vertices = m_Node->vertexBuffer;
    SharedGfxBuffer* indices = m_Node->indexBuffer;
    if (vertices == nullptr || indices == nullptr)
        return -1;
    const int index = BaseRenderer::FillRenderNode(queue, entry);
    RenderNode& node = queue.GetNode(index);
    auto* data = static_cast<PatchNodeData*>(ReserveNodeDrawData(queue, entry, index, sizeof(PatchNodeData)));
    if (data == nullptr)
        return -1;
    // References are taken only once the draw data is reserved, so the early returns above have
    // nothing to give back. They keep the buffers alive until the cleanup callback, even if the
    // quadtree node drops them.
    vertices->AddRef();
    indices->AddRef();
    // Indices are 16 bits wide, so 3072 bytes make 1536 indices. A missing device buffer gives 0,
    // which the draw callback skips.
    const size_t indexBytes = indices->GetBuffer() != nullptr ? indices->GetBuffer()->size : 0;
    *data = PatchNodeData{terrainRenderer->GetVertexFormat(), vertices, indices,
                          static_cast<uint32_t>(TerrainRenderer::kVertexStride), static_cast<uint32_t>(indexBytes / 2)};
    node.customData = data;
    node.drawCallback = &DrawPatchNode;
    node.cleanupCallback = &ReleasePatchNode;
    return index;
}

// The object was built by placement new in a pool block, so its destructor is called by hand and
// the block then goes back to the pool. The object must not be used after this call.
void QuadTreeNodeRenderer::Destroy()
{
    if (m_Link != nullptr)
        m_Link->Release();
    this->~QuadTreeNodeRenderer();
    s_QuadTreeNodePool->Deallocate(this);
}

// A repeated call keeps the existing pool.
void QuadTreeNodeRenderer::CreatePool()
{
    if (s_QuadTreeNodePool == nullptr)
        s_QuadTreeNodePool = VANTO_NEW(FixedBlockPool, kMemTerrain)(
            "QuadTreeNodeRenderer", sizeof(QuadTreeNodeRenderer), 16 * sizeof(QuadTreeNodeRenderer), kMemTerrain, 16);
}

void QuadTreeNodeRenderer::DestroyPool()
{
    if (s_QuadTreeNodePool == nullptr)
        return;
    VantoDelete(s_QuadTreeNodePool, kMemTerrain);
    // With the pointer reset, Create returns null again and CreatePool can build a new pool.
    s_QuadTreeNodePool = nullptr;
}

FixedBlockPool* QuadTreeNodeRenderer::GetPool()
{
    return s_QuadTreeNodePool;
}

/*
 * Issues draws directly on the current graphics device: meshes, procedural geometry without vertex
 * buffers, and render nodes holding mesh or dynamic geometry. The whole-mesh calls go through
 * DrawMeshNowWithType, which sets the world matrix for the draw and puts the old one back, and on
 * to DrawSubMeshNow, which asks the mesh for buffers and a range. Calling DrawSubMeshNow directly
 * uses whatever matrix the device has. Render nodes carry their draw data in customData, and a
 * node without it draws nothing. Dynamic nodes share one vertex format and channel mask kept in
 * file-level state.
 */
#include "Runtime/Graphics/ImmediateDraw.h"

#include <algorithm>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/MeshRenderer.h"

namespace
{
constexpr int kTransformUniformScale = 1;
constexpr int kTransformNoScale = 0;
constexpr int kHullStage = 4;
constexpr int kDomainStage = 5;
// Must match the layout in DynamicGeometryFormat: the UVs start at byte 16 and take 8.
constexpr uint32_t kDynamicVertexStride = 24;

// Dynamic geometry vertices: position (3 floats), colour (4 bytes), first UV set (2 floats): 24 bytes.
constexpr uint32_t kDynamicGeometryChannels =
    (1u << kVertexChannelPosition) | (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0);
constinit uint32_t s_DynamicGeometryChannels = kDynamicGeometryChannels;
constinit VertexFormat* s_DynamicGeometryFormat = nullptr;

VertexFormat& DynamicGeometryFormat()
{
    // Built on first use, or again after the format was set to null. The channel mask is reset
    // with it, so that mask and layout describe the same vertices.
    if (s_DynamicGeometryFormat == nullptr)
    {
        ChannelInfoArray layout{};
        layout[kVertexChannelPosition] = {0, 0, kElementFloat32, 3};
        layout[kVertexChannelColor] = {0, 12, kElementUNorm8, 4};
        layout[kVertexChannelTexCoord0] = {0, 16, kElementFloat32, 2};
        s_DynamicGeometryFormat = &GetVertexFormatCache().GetOrCreate(layout);
        s_DynamicGeometryChannels = kDynamicGeometryChannels;
    }
    return *s_DynamicGeometryFormat;
}

// A null pointer requests no channels; otherwise only the first word is read.
uint32_t RequestedMask(const uint32_t* channels)
{
    return channels != nullptr ? channels[0] : 0;
}

// Reads customData unchecked, so callers must skip nodes without it first.
DynamicVBOChunkRange DynamicNodeRange(const RenderNode& node)
{
    const auto* data = static_cast<const DynamicRenderNodeData*>(node.customData);
    return {kDynamicVertexStride, data->vertexByteOffset, data->vertexCount, 0, 0};
}

VertexDeclaration* DynamicGeometryDeclaration(GfxDevice& device, const uint32_t* channels)
{
    return DynamicGeometryFormat().GetVertexDeclaration(device, RequestedMask(channels));
}
} // namespace

// Only the pointer is kept, so the format must outlive the draws that use it.
void SetDynamicGeometryVertexFormat(uint32_t availableChannels, VertexFormat* format)
{
    s_DynamicGeometryChannels = availableChannels;
    s_DynamicGeometryFormat = format;
}

namespace Graphics
{
void DrawMeshNow(const uint32_t* channels, Mesh& mesh, const Matrix4x4f& matrix, int subMesh)
{
    DrawMeshNowWithType(channels, mesh, matrix, subMesh, kTransformUniformScale);
}

void DrawMeshNowAt(const uint32_t* channels, Mesh& mesh, const Vector3f& position, const Quaternionf& rotation,
                   int subMesh)
{
    // The matrix is made from rotation and position alone, which is why the no-scale type can be
    // passed with it.
    Matrix4x4f matrix;
    QuaternionToMatrix(rotation, matrix);
    matrix.SetPosition(position);
    DrawMeshNowWithType(channels, mesh, matrix, subMesh, kTransformNoScale);
}

void DrawMeshNowWithType(const uint32_t* channels, Mesh& mesh, const Matrix4x4f& matrix, int subMesh, int transformType)
{
    GfxDevice& device = GetGfxDevice();
    // A copy, because the next call replaces the device's matrix.
    const Matrix4x4f kept = device.GetWorldMatrix();
    SetWorldMatrixAndTypeOnDevice(matrix, transformType);
    // Here -1 means every submesh; a mesh with none then draws nothing.
    if (subMesh == -1)
    {
        const int count = static_cast<int>(mesh.GetSubMeshCount());
        for (int i = 0; i < count; ++i)
            DrawSubMeshNow(channels, mesh, i, nullptr);
    }
    else
        DrawSubMeshNow(channels, mesh, subMesh, nullptr);
    device.SetWorldMatrix(kept);
}

void DrawSubMeshNow(const uint32_t* channels, Mesh& mesh, int subMesh, Mesh* additional)
{
    MeshDrawBuffers buffers;
    if (!mesh.GetMeshBuffers(buffers, RequestedMask(channels), additional))
        return;
    if (buffers.indexBuffer == nullptr)
        return;
    const uint32_t count = mesh.GetSubMeshCount();
    // The cast turns a negative number into a huge one, so it is clamped to the last submesh: -2
    // on a mesh with three gives 2. For the same reason -1 passed straight to this function draws
    // the last submesh, not all of them.
    const uint32_t index = std::min(static_cast<uint32_t>(subMesh), count == 0 ? 0u : count - 1);
    GfxDevice& device = GetGfxDevice();
    // Either tessellation stage being active is enough to change the range the mesh makes.
    const bool tessellation = device.IsShaderActive(kHullStage) || device.IsShaderActive(kDomainStage);
    const DrawBuffersRange range = mesh.MakeDrawRange(index, tessellation);
    if (range.vertexCount == 0)
        return;
    device.DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, &range, 1, buffers.declaration,
                       nullptr);
}

void DrawFirstSubMeshNow(const uint32_t* channels, Mesh& mesh)
{
    DrawSubMeshNow(channels, mesh, 0, nullptr);
}

void DrawProcedural(int topology, int vertexCount, int instanceCount)
{
    // Counts of 0 and 1 pass without instancing support.
    if (instanceCount >= 2 && !GetGraphicsCaps().hasInstancing)
    {
        ErrorString("Can't do instanced Graphics.DrawProcedural");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.DrawNullGeometry(topology, vertexCount, instanceCount);
    GfxDeviceStats::DrawCounters& draws = device.GetFrameStats().draws;
    // Six vertices in three instances add 18 to the counters; an instance count of 0 is counted as
    // one. The primitive counters take the same vertex total, whatever the topology.
    const int32_t vertices = vertexCount * std::max(instanceCount, 1);
    ++draws.calls;
    ++draws.ranges;
    draws.primitives += vertices;
    draws.primitivesAgain += vertices;
    draws.vertices += vertices;
}

void DrawProceduralIndirect(int topology, int32_t argumentBuffer, uint32_t argumentOffset)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasInstancing || !caps.supportsComputeShaders)
    {
        ErrorString("Can't do indirect Graphics.DrawProcedural");
        return;
    }
    if (argumentBuffer == 0)
    {
        ErrorString("Graphics.DrawProcedural with invalid buffer");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    device.DrawNullGeometryIndirect(topology, static_cast<ComputeBufferID>(argumentBuffer), argumentOffset);
    GfxDeviceStats::DrawCounters& draws = device.GetFrameStats().draws;
    ++draws.calls;
    ++draws.ranges;
    // The real counts are in the argument buffer on the GPU and are not known here, so each
    // counter goes up by one.
    ++draws.primitives;
    ++draws.primitivesAgain;
    ++draws.vertices;
}
} // namespace Graphics

void DrawMeshRenderNode(const RenderNode* nodes, int nodeIndex, const uint32_t* channels, int subMesh)
{
    const RenderNode& node = nodes[nodeIndex];
    const auto* handles = static_cast<const SharedMeshHandles*>(node.customData);
    if (handles == nullptr)
        return;
    MeshDrawBuffers buffers;
    MeshDrawRange range;
    if (!GetSubMeshDrawRange(*handles, RequestedMask(channels), subMesh, buffers, range, false))
        return;
    // No world matrix is set here, unlike for dynamic nodes, so the one already on the device
    // applies.
    GfxDevice& device = GetGfxDevice();
    if (node.settings.propertyBlock != nullptr)
        device.SetShaderPropertiesShared(node.settings.propertyBlock);
    device.DrawBuffers(buffers.indexBuffer, buffers.streams, buffers.streamCount, &range, 1, buffers.declaration,
                       nullptr);
}

void ReleaseMeshRenderNodeData(RenderNode* nodes, int nodeIndex)
{
    // The node keeps its pointer after the release, so a second call for the same node would
    // release the handles again.
    if (auto* handles = static_cast<SharedMeshHandles*>(nodes[nodeIndex].customData))
        SharedMeshHandles::Release(*handles);
}

void DrawDynamicRenderNode(const RenderNode* nodes, int nodeIndex, const uint32_t* channels)
{
    const RenderNode& node = nodes[nodeIndex];
    if (node.customData == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // No matrix of the node's own is applied, so the vertices in the chunk must already be in
    // world space.
    SetWorldMatrixAndTypeOnDevice(Matrix4x4f::identity, 0);
    if (node.settings.propertyBlock != nullptr)
        device.SetShaderPropertiesShared(node.settings.propertyBlock);
    const auto* data = static_cast<const DynamicRenderNodeData*>(node.customData);
    const DynamicVBOChunkRange range = DynamicNodeRange(node);
    device.GetDynamicVBO()->DrawChunk(*data->chunk, channels, s_DynamicGeometryChannels,
                                      DynamicGeometryDeclaration(device, channels), &range, 1);
}

void DrawDynamicRenderNodesBatched(const RenderNode* nodes, const int* nodeIndices, int count, const uint32_t* channels)
{
    if (count <= 0)
        return;
    GfxDevice& device = GetGfxDevice();
    SetWorldMatrixAndTypeOnDevice(Matrix4x4f::identity, 0);
    DynamicVBOChunkRange stackRanges[kMaxStackDynamicRanges];
    // Declared outside the branch, so that the memory behind ranges lasts until the draw at the
    // end.
    dynamic_array<DynamicVBOChunkRange> heapRanges(kMemTempAlloc);
    DynamicVBOChunkRange* ranges = stackRanges;
    if (count > kMaxStackDynamicRanges)
    {
        heapRanges.resize_initialized(static_cast<size_t>(count), DynamicVBOChunkRange());
        ranges = heapRanges.data();
    }
    int used = 0;
    const DynamicRenderNodeData* first = nullptr;
    for (int i = 0; i < count; ++i)
    {
        const RenderNode& node = nodes[nodeIndices[i]];
        if (node.customData == nullptr)
            continue;
        // The chunk of the first node with data serves the whole batch, so all nodes in it must
        // have their vertices in that same chunk.
        if (first == nullptr)
            first = static_cast<const DynamicRenderNodeData*>(node.customData);
        // The single draw comes after the loop, so every block is set before anything is drawn and
        // no range gets its own. Nodes batched together should therefore agree on their
        // properties.
        if (node.settings.propertyBlock != nullptr)
            device.SetShaderPropertiesShared(node.settings.propertyBlock);
        // Skipped nodes leave no gap: five nodes, one of them without data, give four ranges.
        ranges[used++] = DynamicNodeRange(node);
    }
    // Every node was skipped, so there is no chunk to draw from.
    if (first == nullptr)
        return;
    device.GetDynamicVBO()->DrawChunk(*first->chunk, channels, s_DynamicGeometryChannels,
                                      DynamicGeometryDeclaration(device, channels), ranges, used);
}

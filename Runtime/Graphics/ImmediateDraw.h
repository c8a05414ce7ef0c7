#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"

class Mesh;
struct RenderNode;

// Draws at once with the pass applied last on the device, outside the render loops' batching. `channels` is
// what the pass apply returned: its first value is the mask of channels the pass reads.
namespace Graphics
{
// Sub-mesh -1 draws every sub-mesh in order. The device's world matrix is restored afterwards.
void DrawMeshNow(const uint32_t* channels, Mesh& mesh, const Matrix4x4f& matrix, int subMesh);
void DrawMeshNowAt(const uint32_t* channels, Mesh& mesh, const Vector3f& position, const Quaternionf& rotation,
                   int subMesh);
void DrawMeshNowWithType(const uint32_t* channels, Mesh& mesh, const Matrix4x4f& matrix, int subMesh,
                         int transformType);
void DrawSubMeshNow(const uint32_t* channels, Mesh& mesh, int subMesh, Mesh* additional);
void DrawFirstSubMeshNow(const uint32_t* channels, Mesh& mesh);
void DrawProcedural(int topology, int vertexCount, int instanceCount);
void DrawProceduralIndirect(int topology, int32_t argumentBuffer, uint32_t argumentOffset);
} // namespace Graphics

// Render-node callbacks of mesh nodes (custom data: SharedMeshHandles); their batch callback is DrawMeshBatch.
void DrawMeshRenderNode(const RenderNode* nodes, int nodeIndex, const uint32_t* channels, int subMesh);
void ReleaseMeshRenderNodeData(RenderNode* nodes, int nodeIndex);

// Render-node callbacks of dynamic geometry (trails): custom data is DynamicRenderNodeData, 24-byte vertices.
struct DynamicRenderNodeData
{
    struct DynamicVBOChunkHandle* chunk = nullptr; // shared by the nodes drawn together
    uint32_t vertexByteOffset = 0;
    uint32_t vertexCount = 0;
};
void DrawDynamicRenderNode(const RenderNode* nodes, int nodeIndex, const uint32_t* channels);
void DrawDynamicRenderNodesBatched(const RenderNode* nodes, const int* nodeIndices, int count,
                                   const uint32_t* channels);
// Batched dynamic draws build their ranges on the stack up to this many nodes.
constexpr int kMaxStackDynamicRanges = 99;

// The vertex layout of dynamic geometry: the available channel mask and the declaration for the requested mask.
void SetDynamicGeometryVertexFormat(uint32_t availableChannels, class VertexFormat* format);

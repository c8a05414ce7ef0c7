#pragma once

#include <cstdint>

class GfxDevice;
class Matrix4x4f;
struct MeshDrawBuffers;
struct RenderNode;
struct RenderNodeBatch;
struct RenderNodeReference;
struct SubMesh;

// A static run stops before the item that would take its index total past this.
constexpr uint32_t kStaticBatchMaxIndices = 0xC000;
// A dynamic run: below this many indices per mesh, at most this many in all, and fewer vertices than 65536.
constexpr uint32_t kDynamicBatchMaxIndices = 32000;
constexpr uint32_t kDynamicBatchMaxVertices = 65536;

// The batch-draw callback of mesh nodes (custom data: SharedMeshHandles). Item by item it draws a run instanced
// when the pass has an instancing layout, as one merged static batch, as one CPU-transformed dynamic batch, or
// node by node.
void DrawMeshBatch(const RenderNode* nodes, const RenderNodeBatch& batch, const uint32_t* channels);

// Draws consecutive sub-meshes of one combined mesh under one world matrix, merging each triangle or quad range
// that starts where the one before it ended into it: one DrawBuffers call for the run.
void DrawStaticBatch(GfxDevice& device, const Matrix4x4f& worldMatrix, const SubMesh* subMeshes, uint32_t subMeshCount,
                     const MeshDrawBuffers& buffers, const RenderNodeReference* items, int count);

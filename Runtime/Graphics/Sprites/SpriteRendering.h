#pragma once

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Matrix4x4f.h"

class SharedSpriteRenderData;
class VertexFormat;
struct RenderNode;
struct RenderNodeBatch;
struct SpriteVertex;

// What a sprite render node draws: the sprite's mesh with a reference held (null draws nothing), the flips
// and the tint, copied from the renderer when the node was prepared.
struct SpriteRenderNodeData
{
    SharedSpriteRenderData* renderData = nullptr;
    uint8_t flipX = 0;
    uint8_t flipY = 0;
    ColorRGBAf color{1.0f, 1.0f, 1.0f, 1.0f};
};
constexpr uint32_t kSpriteRenderNodeDataBytes = 32;
static_assert(sizeof(SpriteRenderNodeData) <= kSpriteRenderNodeDataBytes);

// Sprite vertices carry position, colour and UV0, plus the normal and the tangent when the pass reads them:
// four layouts in the default element types, one stream, picked by 2 × (tangent read) + (normal read).
constexpr int kSpriteVertexFormatCount = 4;
int GetSpriteVertexFormatIndex(uint32_t requestedChannels);
uint32_t GetSpriteVertexChannels(int formatIndex);
uint32_t GetSpriteVertexStride(int formatIndex);
// Null until graphics start-up resolved the static vertex formats.
VertexFormat* GetSpriteVertexFormat(int formatIndex);

// The tint as vertex bytes: converted to linear first (alpha excepted) in a linear colour space.
ColorRGBA32 PackSpriteColor(const ColorRGBAf& color, bool linearColorSpace);

// Writes `vertexCount` sprite vertices in the layout of `channels` (one of the four) and copies the indices,
// each plus `indexOffset`. Positions go through `matrix`; the normal is its negated z axis, the tangent its x
// axis with w -1.
void WriteSpriteVertices(uint8_t* vertexOut, uint16_t* indexOut, uint32_t channels, const Matrix4x4f& matrix,
                         const SpriteVertex* vertices, uint32_t vertexCount, const uint16_t* indices,
                         uint32_t indexCount, ColorRGBA32 color, uint32_t indexOffset);

// Batched draws gather the sprites of a run into chunks, one fill job each, for as long as the draw stays within
// these limits; a sprite that would pass one starts the next draw.
constexpr int kMaxSpriteBatchChunks = 128;
constexpr int kMaxSpritesPerBatchChunk = 64;
constexpr uint32_t kMaxSpriteBatchIndices = 31999;
// Indices are 16 bits wide and offset into the whole draw.
constexpr uint32_t kMaxSpriteBatchVertices = 65536;

// Render-node callbacks of sprite nodes (custom data: SpriteRenderNodeData). A single node is written in the
// sprite's own space, the device applying the node's matrix; a batch is transformed to world space on the CPU
// and drawn under the identity, in as many draws as the limits and the nodes' property overrides ask for.
void DrawSpriteRenderNode(const RenderNode* nodes, int nodeIndex, const uint32_t* channels, int subMesh);
void DrawSpriteRenderNodesBatched(const RenderNode* nodes, const RenderNodeBatch& batch, const uint32_t* channels);
void ReleaseSpriteRenderNodeData(RenderNode* nodes, int nodeIndex);

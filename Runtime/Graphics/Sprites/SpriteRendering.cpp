/*
 * Turns sprite render nodes into vertices and indices in the device's dynamic vertex buffer and
 * draws them, either one node at a time or many nodes per draw. Both paths use the channels the
 * pass requests to pick one of four vertex layouts, and both write through WriteSpriteVertices.
 * The single path fills its chunk on the spot. The batched path first gathers nodes into one block
 * of job memory, then schedules a fill job per chunk and issues the draw. The mesh data is shared
 * and reference counted, and a node's reference is dropped by the release callback.
 */
#include "Runtime/Graphics/Sprites/SpriteRendering.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/Sprites/Sprite.h"

namespace
{
constexpr uint32_t kSpriteBaseChannels =
    (1u << kVertexChannelPosition) | (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0);
constexpr uint32_t kSpriteNormalChannel = 1u << kVertexChannelNormal;
constexpr uint32_t kSpriteTangentChannel = 1u << kVertexChannelTangent;
// Indexed by the value GetSpriteVertexFormatIndex returns, so the order is fixed: plain, normal,
// tangent, both. The format table below follows the same order.
constexpr uint32_t kSpriteFormatChannels[kSpriteVertexFormatCount] = {
    kSpriteBaseChannels, kSpriteBaseChannels | kSpriteNormalChannel, kSpriteBaseChannels | kSpriteTangentChannel,
    kSpriteBaseChannels | kSpriteNormalChannel | kSpriteTangentChannel};

StaticVertexFormat s_SpriteVertexFormats[kSpriteVertexFormatCount] = {
    StaticVertexFormat(kSpriteFormatChannels[0]), StaticVertexFormat(kSpriteFormatChannels[1]),
    StaticVertexFormat(kSpriteFormatChannels[2]), StaticVertexFormat(kSpriteFormatChannels[3])};

// Only the first mask is read. A null array counts as no request, which leads to layout 0 with
// position, colour and UV0.
uint32_t SpriteRequestedChannels(const uint32_t* channels)
{
    return channels != nullptr ? channels[0] : 0;
}

// A non-null result guarantees a non-null renderData, so callers dereference the mesh without
// checking again.
const SpriteRenderNodeData* SpriteNodeData(const RenderNode& node)
{
    const auto* data = static_cast<const SpriteRenderNodeData*>(node.customData);
    return data != nullptr && data->renderData != nullptr ? data : nullptr;
}

// The node's matrix with its x and y axes mirrored by the flips.
Matrix4x4f FlippedSpriteMatrix(const Matrix4x4f& matrix, const SpriteRenderNodeData& data)
{
    // Negating columns 0 and 1 mirrors the sprite in its own space, before the rest of the matrix
    // applies. The translation column stays, so the mirroring is about the sprite's origin: with
    // the identity and flipX set, the point (2, 3, 0) lands at (-2, 3, 0).
    Matrix4x4f flipped = matrix;
    for (int row = 0; row < 4; ++row)
    {
        if (data.flipX != 0)
            flipped.Get(row, 0) = -flipped.Get(row, 0);
        if (data.flipY != 0)
            flipped.Get(row, 1) = -flipped.Get(row, 1);
    }
    return flipped;
}

// Advances the caller's pointer past what it wrote, so consecutive calls lay the channels out back
// to back.
void AppendSpriteFloats(uint8_t*& out, const float* values, size_t count)
{
    std::memcpy(out, values, count * sizeof(float));
    out += count * sizeof(float);
}

// ---- Batches ----

struct SpriteBatchSprite
{
    // Borrowed from the node's data. The batch takes no reference of its own, so the mesh has to
    // outlive the fill jobs that read it.
    const SharedSpriteRenderData* renderData;
    // Already holds the flips, so the fill job uses it as it is.
    Matrix4x4f matrix;
    ColorRGBAf color;
};

// The part of the draw that one fill job covers, paired by index with the entry in items. With 130
// sprites of 4 vertices, the third chunk has firstVertex 512, firstSprite 128 and spriteCount 2.
struct SpriteBatchChunk
{
    uint32_t firstVertex;
    uint32_t firstSprite;
    uint32_t spriteCount;
};

// One draw's fill jobs, in one block of job memory: the header the device reads first, then the chunks'
// items and records, then the sprites. The combining step frees it.
struct SpriteBatchJobData
{
    DynamicVBOGeometryJobData header;
    uint32_t channels;
    uint8_t linearColorSpace;
    DynamicVBOGeometryJobItem* items;
    SpriteBatchChunk* chunks;
    SpriteBatchSprite* sprites;
};

SpriteBatchJobData* AllocateSpriteBatch(int spriteCapacity, uint32_t channels)
{
    // Rounds up, so a partly filled last chunk still gets its record: 130 sprites need (130 + 63)
    // / 64 = 3 chunks.
    const int chunkCapacity =
        std::min(kMaxSpriteBatchChunks, (spriteCapacity + kMaxSpritesPerBatchChunk - 1) / kMaxSpritesPerBatchChunk);
    // Offsets are rounded up to multiples of 16 to match the alignment of the block itself, for
    // example 100 becomes 112.
    const size_t itemsOffset = (sizeof(SpriteBatchJobData) + 15) & ~size_t(15);
    const size_t chunksOffset = itemsOffset + sizeof(DynamicVBOGeometryJobItem) * size_t(chunkCapacity);
    const size_t spritesOffset = (chunksOffset + sizeof(SpriteBatchChunk) * size_t(chunkCapacity) + 15) & ~size_t(15);
    const size_t bytes = spritesOffset + sizeof(SpriteBatchSprite) * size_t(spriteCapacity);
    auto* block = static_cast<uint8_t*>(VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, bytes, 16));
    // Only the leading struct is constructed. The item, chunk and sprite arrays stay uninitialised
    // until the gathering loop assigns each entry it uses.
    auto* batch = new (block) SpriteBatchJobData();
    batch->channels = channels;
    // Read once here, so the chunks of one draw all pack their colours the same way.
    batch->linearColorSpace = IsActiveColorSpaceLinear() ? 1 : 0;
    batch->items = reinterpret_cast<DynamicVBOGeometryJobItem*>(block + itemsOffset);
    batch->chunks = reinterpret_cast<SpriteBatchChunk*>(block + chunksOffset);
    batch->sprites = reinterpret_cast<SpriteBatchSprite*>(block + spritesOffset);
    batch->header.items = batch->items;
    return batch;
}

void FreeSpriteBatchJobData(void* data)
{
    VANTO_FREE(kMemTempJobAlloc, data);
}

// One chunk's sprites into the chunk's part of the draw, their indices offset to where their vertices land.
void FillSpriteBatchVertices(void* data, unsigned chunkIndex)
{
    const auto& batch = *static_cast<const SpriteBatchJobData*>(data);
    const DynamicVBOGeometryJobItem& item = batch.items[chunkIndex];
    // Without memory to write to, the job leaves its chunk unfilled.
    if (item.vertexPointer == nullptr || item.indexPointer == nullptr)
        return;
    const SpriteBatchChunk& chunk = batch.chunks[chunkIndex];
    auto* vertexOut = static_cast<uint8_t*>(item.vertexPointer);
    uint16_t* indexOut = item.indexPointer;
    // Counts vertices from the start of the whole draw, not of the chunk. In a chunk starting at
    // vertex 256, a first sprite with 4 vertices has its indices 0 to 3 written as 256 to 259, and
    // the next sprite starts at 260.
    uint32_t firstVertex = chunk.firstVertex;
    for (uint32_t s = 0; s < chunk.spriteCount; ++s)
    {
        const SpriteBatchSprite& sprite = batch.sprites[chunk.firstSprite + s];
        const SharedSpriteRenderData& mesh = *sprite.renderData;
        const auto vertexCount = static_cast<uint32_t>(mesh.vertices.size());
        const auto indexCount = static_cast<uint32_t>(mesh.indices.size());
        WriteSpriteVertices(vertexOut, indexOut, batch.channels, sprite.matrix, mesh.vertices.data(), vertexCount,
                            mesh.indices.data(), indexCount, PackSpriteColor(sprite.color, batch.linearColorSpace != 0),
                            firstVertex);
        // WriteSpriteVertices takes its pointers by value, so they are advanced here. The stride
        // has to equal the bytes it writes per vertex, or the sprites after the first would be
        // misplaced.
        vertexOut += size_t(vertexCount) * item.vertexStride;
        indexOut += indexCount;
        firstVertex += vertexCount;
    }
}

// Whether two nodes draw with the same per-renderer overrides: a draw applies one node's.
bool SameSpriteOverrides(const RenderNode& a, const RenderNode& b)
{
    // Also covers two nodes without any overrides, where both pointers are null.
    if (a.settings.propertyBlock == b.settings.propertyBlock)
        return true;
    // Separate blocks match when their hashes are equal. A node with a block never matches one
    // without.
    return a.settings.propertyBlock != nullptr && b.settings.propertyBlock != nullptr &&
           a.GetPropertyBlockHash() == b.GetPropertyBlockHash();
}

// Draws one filled batch: the device reserves its chunks, the jobs fill them, and the whole is one draw.
void DrawSpriteBatch(GfxDevice& device, SpriteBatchJobData* batch, int chunkCount, uint32_t vertexTotal,
                     uint32_t indexTotal, const RenderNode& first, const uint32_t* channels, int formatIndex)
{
    batch->header.jobHandle = device.AllocateGeometryJobHandle();
    // Copied out because the block may already be freed by the time EndGeometryJob needs the
    // handle.
    const unsigned jobHandle = batch->header.jobHandle;
    DynamicVBOChunkHandle chunk;
    // From here the jobs own the block, and the last of them frees it.
    device.ScheduleDynamicVBOGeometryJobs(&FillSpriteBatchVertices, &FreeSpriteBatchJobData, batch, chunkCount,
                                          kPrimitiveTriangles, &chunk);
    device.EndGeometryJob(jobHandle);
    if (first.settings.propertyBlock != nullptr)
        device.SetShaderPropertiesShared(first.settings.propertyBlock);
    DynamicVBO* vbo = device.GetDynamicVBO();
    VertexFormat* format = GetSpriteVertexFormat(formatIndex);
    if (vbo == nullptr || format == nullptr)
        return;
    const uint32_t stride = GetSpriteVertexStride(formatIndex);
    // One range spans the whole draw, since the jobs have already offset the indices across chunk
    // boundaries.
    const DynamicVBOChunkRange range{stride, 0, vertexTotal, 0, indexTotal};
    vbo->DrawChunk(chunk, channels, format->GetAvailableChannels(),
                   format->GetVertexDeclaration(device, SpriteRequestedChannels(channels)), &range, 1);
}
} // namespace

// The tangent adds 2 and the normal adds 1, so a pass that reads both gets layout 3. Other
// requested channels do not affect the choice.
int GetSpriteVertexFormatIndex(uint32_t requestedChannels)
{
    return ((requestedChannels & kSpriteTangentChannel) != 0 ? 2 : 0) +
           ((requestedChannels & kSpriteNormalChannel) != 0 ? 1 : 0);
}

uint32_t GetSpriteVertexChannels(int formatIndex)
{
    return kSpriteFormatChannels[formatIndex];
}

// Has to agree with what WriteSpriteVertices emits for the same layout, because buffer space is
// reserved and stepped through with this value.
uint32_t GetSpriteVertexStride(int formatIndex)
{
    return CalculateChannelOffsets(kSpriteFormatChannels[formatIndex], GetDefaultVertexFormats());
}

VertexFormat* GetSpriteVertexFormat(int formatIndex)
{
    return s_SpriteVertexFormats[formatIndex].GetFormat();
}

ColorRGBA32 PackSpriteColor(const ColorRGBAf& color, bool linearColorSpace)
{
    return ColorRGBA32(linearColorSpace ? GammaToLinearSpace(color) : color);
}

void WriteSpriteVertices(uint8_t* vertexOut, uint16_t* indexOut, uint32_t channels, const Matrix4x4f& matrix,
                         const SpriteVertex* vertices, uint32_t vertexCount, const uint16_t* indices,
                         uint32_t indexCount, ColorRGBA32 color, uint32_t indexOffset)
{
    const bool normal = (channels & kSpriteNormalChannel) != 0;
    const bool tangent = (channels & kSpriteTangentChannel) != 0;
    const Vector3f axisZ = matrix.GetAxisZ();
    const Vector3f axisX = matrix.GetAxisX();
    // Normal and tangent depend only on the matrix, so they are computed once and repeated for
    // every vertex of the sprite.
    const float normalValue[3] = {-axisZ.x, -axisZ.y, -axisZ.z};
    const float tangentValue[4] = {axisX.x, axisX.y, axisX.z, -1.0f};
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        // The write order is position, normal, colour, UV0, tangent, with absent channels skipped.
        // It has to match the channel offsets of the vertex layout.
        const Vector3f position = matrix.MultiplyPoint3(vertices[v].pos);
        AppendSpriteFloats(vertexOut, &position.x, 3);
        if (normal)
            AppendSpriteFloats(vertexOut, normalValue, 3);
        std::memcpy(vertexOut, &color, sizeof color);
        vertexOut += sizeof color;
        AppendSpriteFloats(vertexOut, &vertices[v].uv.x, 2);
        if (tangent)
            AppendSpriteFloats(vertexOut, tangentValue, 4);
    }
    // With no offset the indices are copied unchanged, as for a single node or the first sprite of
    // a batch.
    if (indexOffset == 0)
    {
        std::memcpy(indexOut, indices, size_t(indexCount) * sizeof(uint16_t));
        return;
    }
    // The sum has to fit in 16 bits. In batches, the limit of 65536 vertices keeps the highest
    // index at 65535.
    for (uint32_t i = 0; i < indexCount; ++i)
        indexOut[i] = static_cast<uint16_t>(indices[i] + indexOffset);
}

void DrawSpriteRenderNode(const RenderNode* nodes, int nodeIndex, const uint32_t* channels, int)
{
    const RenderNode& node = nodes[nodeIndex];
    const SpriteRenderNodeData* data = SpriteNodeData(node);
    if (data == nullptr)
        return;
    const int formatIndex = GetSpriteVertexFormatIndex(SpriteRequestedChannels(channels));
    VertexFormat* format = GetSpriteVertexFormat(formatIndex);
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (format == nullptr || vbo == nullptr)
        return;
    const SharedSpriteRenderData& mesh = *data->renderData;
    const auto vertexCount = static_cast<uint32_t>(mesh.vertices.size());
    const auto indexCount = static_cast<uint32_t>(mesh.indices.size());
    DynamicVBOChunkHandle chunk;
    if (!vbo->GetChunk(GetSpriteVertexStride(formatIndex), vertexCount, indexCount, kPrimitiveTriangles, chunk))
        return;
    // Only the flips go into the vertices here. The node's world matrix is left to the device, and
    // applying it here too would transform the sprite twice.
    WriteSpriteVertices(static_cast<uint8_t*>(chunk.vertexPointer), chunk.indexPointer,
                        GetSpriteVertexChannels(formatIndex), FlippedSpriteMatrix(Matrix4x4f::identity, *data),
                        mesh.vertices.data(), vertexCount, mesh.indices.data(), indexCount,
                        PackSpriteColor(data->color, IsActiveColorSpaceLinear()), 0);
    // The chunk is released with the counts written, after filling and before it is drawn.
    vbo->ReleaseChunk(chunk, vertexCount, indexCount);
    if (node.settings.propertyBlock != nullptr)
        device.SetShaderPropertiesShared(node.settings.propertyBlock);
    vbo->DrawChunk(chunk, channels, format->GetAvailableChannels(),
                   format->GetVertexDeclaration(device, SpriteRequestedChannels(channels)), nullptr, 0);
}

void DrawSpriteRenderNodesBatched(const RenderNode* nodes, const RenderNodeBatch& run, const uint32_t* channels)
{
    const int count = run.count;
    GfxDevice& device = GetGfxDevice();
    // The batched vertices are already in world space, so one identity matrix serves all the draws
    // of the run.
    SetWorldMatrixAndTypeOnDevice(Matrix4x4f::identity, 0);
    const int formatIndex = GetSpriteVertexFormatIndex(SpriteRequestedChannels(channels));
    const uint32_t formatChannels = GetSpriteVertexChannels(formatIndex);
    const uint32_t stride = GetSpriteVertexStride(formatIndex);
    int cursor = 0;
    while (cursor < count)
    {
        // Caps a draw at 128 × 64 = 8192 sprites. A run of 10000 therefore takes at least two
        // draws.
        const int capacity = std::min(count - cursor, kMaxSpriteBatchChunks * kMaxSpritesPerBatchChunk);
        SpriteBatchJobData* batch = AllocateSpriteBatch(capacity, formatChannels);
        // The first sprite accepted into this draw. Its property block is the one applied, and
        // later nodes are compared with it.
        const RenderNode* first = nullptr;
        int chunkCount = 0;
        int spriteCount = 0;
        uint32_t vertexTotal = 0;
        uint32_t indexTotal = 0;
        // The cursor carries over between draws. A node that ends a draw through the break is not
        // passed over, so it is looked at again as the first of the next one.
        for (; cursor < count && spriteCount < capacity; ++cursor)
        {
            const RenderNode& node = nodes[run.items[cursor].nodeIndex];
            const SpriteRenderNodeData* data = SpriteNodeData(node);
            // Nodes with nothing to draw are passed over without taking a sprite slot or splitting
            // the draw.
            if (data == nullptr)
                continue;
            const auto vertexCount = static_cast<uint32_t>(data->renderData->vertices.size());
            const auto indexCount = static_cast<uint32_t>(data->renderData->indices.size());
            SpriteBatchChunk* chunk = chunkCount > 0 ? &batch->chunks[chunkCount - 1] : nullptr;
            const bool chunkFull = chunk == nullptr || chunk->spriteCount == uint32_t(kMaxSpritesPerBatchChunk);
            // The limits are tested only once the draw has a sprite, so each draw accepts at least
            // one and the outer loop moves on. With 6 indices per sprite, 5333 sprites give 31998
            // indices and fit, while one more would give 32004 and starts a new draw.
            if (first != nullptr &&
                (!SameSpriteOverrides(*first, node) || indexTotal + indexCount > kMaxSpriteBatchIndices ||
                 vertexTotal + vertexCount > kMaxSpriteBatchVertices ||
                 (chunkFull && chunkCount == kMaxSpriteBatchChunks)))
                break;
            if (first == nullptr)
                first = &node;
            if (chunkFull)
            {
                // Records where the chunk begins before the current sprite is added to the totals.
                chunk = &batch->chunks[chunkCount];
                *chunk = {vertexTotal, uint32_t(spriteCount), 0};
                // Starts with null pointers and zero counts. The counts grow with each sprite
                // below and have to be complete before the jobs are scheduled.
                batch->items[chunkCount] = {nullptr, nullptr, 0, 0, stride, 0};
                ++chunkCount;
            }
            batch->sprites[spriteCount++] = {data->renderData, FlippedSpriteMatrix(node.worldMatrix, *data),
                                             data->color};
            ++chunk->spriteCount;
            DynamicVBOGeometryJobItem& item = batch->items[chunkCount - 1];
            item.vertexCount += vertexCount;
            item.indexCount += indexCount;
            vertexTotal += vertexCount;
            indexTotal += indexCount;
        }
        // Reached when the remaining nodes had nothing to draw. No job was scheduled to free the
        // block, so it is freed here.
        if (chunkCount == 0)
        {
            FreeSpriteBatchJobData(batch);
            continue;
        }
        // Hands the block over to the jobs, so it must not be touched after this call.
        DrawSpriteBatch(device, batch, chunkCount, vertexTotal, indexTotal, *first, channels, formatIndex);
    }
}

void ReleaseSpriteRenderNodeData(RenderNode* nodes, int nodeIndex)
{
    auto* data = static_cast<SpriteRenderNodeData*>(nodes[nodeIndex].customData);
    // Gives back the node's reference to the mesh.
    if (data != nullptr && data->renderData != nullptr)
        data->renderData->Release();
    // Clearing the pointer makes a repeated release do nothing and makes the draw callbacks skip
    // the node.
    if (data != nullptr)
        data->renderData = nullptr;
}

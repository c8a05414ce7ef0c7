#pragma once

#include <cstdint>

class GfxBuffer;

// One vertex stream of a draw: a vertex buffer and its vertex size in bytes.
struct VertexStreamSource
{
    GfxBuffer* buffer = nullptr;
    uint32_t stride = 0;
};

// One range of a DrawBuffers call.
struct DrawBuffersRange
{
    int32_t topology = 0;    // GfxPrimitiveType
    uint32_t firstIndex = 0; // byte offset into the index buffer
    uint32_t indexCount = 0;
    int32_t baseVertex = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t instanceCount = 0; // 0 draws one instance
    uint32_t reserved = 0;
};
static_assert(sizeof(DrawBuffersRange) == 32);

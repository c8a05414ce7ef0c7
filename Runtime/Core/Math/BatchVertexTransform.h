#pragma once

#include <cstdint>

class Matrix4x4f;

// One mesh's vertices as the CPU batcher reads them. The normal and tangent are read in the position's
// stream at their byte offsets from the position (-1: none); the extras (colour, UV sets) are whole 32-bit
// words copied unchanged, in their own stream (null: none).
struct BatchVertexSource
{
    const void* positions = nullptr;
    uint32_t stride = 0;
    int32_t normalOffset = -1;
    int32_t tangentOffset = -1;
    const void* extras = nullptr;
    uint32_t extraBytes = 0; // a multiple of 4
    uint32_t extraStride = 0;
};

// What the batch needs beyond what the mesh has.
enum BatchTransformFlags : uint32_t
{
    kBatchWriteNormal = 1,       // no source normal: the direction matrix's z axis, not normalised
    kBatchWriteWhiteColor = 2,   // 0xFFFFFFFF before the extras
    kBatchWriteZeroUV = 4,       // (0, 0) before the extras
    kBatchWriteTangent = 8,      // no source tangent: the world matrix's x axis with w = 1
    kBatchInverseTranspose = 16, // directions by the inverse-transpose of the 3x3 part
};

// Transforms `vertexCount` vertices to world space into `destination`, packed in the order position,
// normal, colour, zero UV, extras, tangent (each only when present or asked for). Directions are not
// normalised and a tangent's w is kept. Returns the destination past the last vertex.
uint8_t* TransformBatchVertices(uint8_t* destination, const Matrix4x4f& matrix, uint32_t vertexCount,
                                const BatchVertexSource& source, uint32_t flags);

// The path every layout can take, one branch per flag; the specialised loops must give its bytes.
uint8_t* TransformBatchVerticesGeneral(uint8_t* destination, const Matrix4x4f& matrix, uint32_t vertexCount,
                                       const BatchVertexSource& source, uint32_t flags);

// Bytes one output vertex takes.
uint32_t GetBatchVertexStride(const BatchVertexSource& source, uint32_t flags);

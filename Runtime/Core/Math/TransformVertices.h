#pragma once

#include <cstdint>

class Matrix4x4f;

// Vertex stream transforms for dynamic batching. Positions are transformed as M * (p, 1), normals
// and tangents as M * (d, 0) without renormalising; a tangent's w (its sign) is copied unchanged.
//
// Arguments: the input stream holds one record per vertex at `stride` bytes, the position first and,
// for the kinds with normals, the normal right after it. The extra stream (opaque bytes copied
// unchanged) and the tangent stream have their own starts and advance by the same stride. One vertex
// is done per `stride` bytes between inStart and inEnd; an empty range writes nothing. The output is
// packed: position, [normal], [extra block], [tangent], and nothing is written past its last vertex.
// Each vertex is read whole before it is written, so the output may overlay the input when its stride
// is not larger than the input's.
using TransformVerticesFunc = void (*)(const void* inStart, const void* inEnd, const void* extra,
                                       const Matrix4x4f& matrix, void* output, int stride, const void* tangent);

enum TransformVerticesKind
{
    kTransformVerticesPosition = 0,
    kTransformVerticesPositionNormal = 1,
    kTransformVerticesPositionNormalTangent = 2
};

// Extra blocks of 0, 4, 8, 12, 16 or 20 bytes for each kind.
constexpr int kTransformVerticesMaxExtraBytes = 20;
constexpr int kTransformVerticesTableSize = 18;

constexpr int GetTransformVerticesIndex(int kind, int extraBytes)
{
    return extraBytes / 4 + 6 * kind;
}
// Bytes per output vertex of a kind with an extra block.
constexpr int GetTransformVerticesOutputStride(int kind, int extraBytes)
{
    return 12 + (kind >= kTransformVerticesPositionNormal ? 12 : 0) + extraBytes +
           (kind == kTransformVerticesPositionNormalTangent ? 16 : 0);
}

// Indexed by GetTransformVerticesIndex.
extern const TransformVerticesFunc TransformVerticesTable[kTransformVerticesTableSize];

// Sprite vertices: packed 20-byte source vertices (position, texture coordinate) between inStart and
// inEnd, one output vertex per whole source vertex. The normal written is the matrix's -Z axis and the
// tangent its X axis with w = -1; `colour` is copied into every vertex.
// Output: position, colour, texture coordinate (24 bytes).
void TransformSpriteVertices(const void* inStart, const void* inEnd, const Matrix4x4f& matrix, void* output,
                             uint32_t colour);
// Output: position, normal, colour, texture coordinate (36 bytes).
void TransformSpriteVerticesNormal(const void* inStart, const void* inEnd, const Matrix4x4f& matrix, void* output,
                                   uint32_t colour);
// Output: position, normal, colour, texture coordinate, tangent (52 bytes).
void TransformSpriteVerticesNormalTangent(const void* inStart, const void* inEnd, const Matrix4x4f& matrix,
                                          void* output, uint32_t colour);

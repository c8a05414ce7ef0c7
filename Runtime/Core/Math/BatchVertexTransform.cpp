/*
 * Transforms vertices into a packed output of position, normal, white colour, zero UV, extra words
 * and tangent, leaving out what is neither supplied nor requested. TransformBatchVertices uses a
 * specialised loop from a table when the source layout and flags allow it, and the general loop
 * otherwise. GetBatchVertexStride has to agree with what both loops write, because the end pointer
 * after a specialised loop is computed from it.
 */
#include "Runtime/Core/Math/BatchVertexTransform.h"

#include <cstring>

#include "Runtime/Core/Math/Float4.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/TransformVertices.h"

namespace
{
constexpr uint32_t kWhiteColorWord = 0xFFFFFFFFu;
// The specialised loops take up to five extra words.
constexpr uint32_t kFastPathExtraBytesLimit = 24;
constexpr int32_t kNormalAfterPosition = 12;

// Both conditions count: a null pointer with a byte count left over, or a pointer with zero bytes,
// means no extras.
bool HasExtras(const BatchVertexSource& source)
{
    return source.extras != nullptr && source.extraBytes != 0;
}

// The columns directions are multiplied by: the world matrix's, or its 3x3 part's inverse transposed (a
// singular part gives zeros).
Float4Matrix DirectionMatrix(const Matrix4x4f& matrix, uint32_t flags)
{
    Float4Matrix m = LoadFloat4Matrix(matrix);
    if ((flags & kBatchInverseTranspose) == 0)
        return m;
    Matrix3x3f part(matrix);
    (void)part.InvertTranspose();
    // A scale of (2, 1, 1) turns the x column into (0.5, 0, 0), which keeps normals perpendicular
    // to the stretched surface. The columns are not normalised here.
    const float* d = part.GetPtr();
    m.c0 = float4{d[0], d[1], d[2], 0.0f};
    m.c1 = float4{d[3], d[4], d[5], 0.0f};
    m.c2 = float4{d[6], d[7], d[8], 0.0f};
    m.c3 = float4{0.0f, 0.0f, 0.0f, 0.0f};
    return m;
}

// The specialised loop for this source, or none when only the general path handles it.
TransformVerticesFunc FindFastPath(const BatchVertexSource& source, uint32_t flags)
{
    // Flags add generated outputs or change the direction matrix, and the table is indexed only by
    // vertex kind and extra size.
    if (flags != 0)
        return nullptr;
    const bool extras = HasExtras(source);
    // The specialised call takes a single stride, so extras must advance in step with the
    // vertices. 20 extra bytes qualify; 24 are too many and 6 are not whole words.
    if (extras && (source.extraStride != source.stride || source.extraBytes >= kFastPathExtraBytesLimit ||
                   source.extraBytes % 4 != 0))
        return nullptr;
    const bool normal = source.normalOffset >= 0;
    const bool tangent = source.tangentOffset >= 0;
    // No normal offset is passed to the specialised loop, so the normal has to follow the position
    // directly.
    if (normal && source.normalOffset != kNormalAfterPosition)
        return nullptr;
    if (tangent && !normal)
        return nullptr;
    const int kind = tangent ? kTransformVerticesPositionNormalTangent
                             : (normal ? kTransformVerticesPositionNormal : kTransformVerticesPosition);
    return TransformVerticesTable[GetTransformVerticesIndex(kind, extras ? int(source.extraBytes) : 0)];
}
} // namespace

uint32_t GetBatchVertexStride(const BatchVertexSource& source, uint32_t flags)
{
    uint32_t stride = 12;
    if (source.normalOffset >= 0 || (flags & kBatchWriteNormal) != 0)
        stride += 12;
    if ((flags & kBatchWriteWhiteColor) != 0)
        stride += 4;
    if ((flags & kBatchWriteZeroUV) != 0)
        stride += 8;
    // Drops a partial trailing word, as the general loop does: 10 extra bytes count as 8. With
    // position, normal and tangent the stride is then 12 + 12 + 8 + 16 = 48.
    if (HasExtras(source))
        stride += source.extraBytes / 4 * 4;
    if (source.tangentOffset >= 0 || (flags & kBatchWriteTangent) != 0)
        stride += 16;
    return stride;
}

// Handles any mix of inputs and flags, one vertex at a time, and returns the address just past the
// last byte written; with no vertices that is the destination itself.
uint8_t* TransformBatchVerticesGeneral(uint8_t* destination, const Matrix4x4f& matrix, uint32_t vertexCount,
                                       const BatchVertexSource& source, uint32_t flags)
{
    const Float4Matrix world = LoadFloat4Matrix(matrix);
    const Float4Matrix direction = DirectionMatrix(matrix, flags);
    const bool sourceNormal = source.normalOffset >= 0;
    const bool sourceTangent = source.tangentOffset >= 0;
    const bool writeNormal = sourceNormal || (flags & kBatchWriteNormal) != 0;
    const bool writeTangent = sourceTangent || (flags & kBatchWriteTangent) != 0;
    const uint32_t extraWords = HasExtras(source) ? source.extraBytes / 4 : 0;
    // Without source data, the normal is the local +z axis taken from the direction matrix and the
    // tangent the local +x axis from the world matrix with w = 1. Neither depends on the vertex,
    // so both are prepared before the loop.
    const float4 synthesisedNormal = direction.c2;
    float4 synthesisedTangent = world.c0;
    synthesisedTangent[3] = 1.0f;

    const auto* in = static_cast<const uint8_t*>(source.positions);
    const auto* extrasIn = static_cast<const uint8_t*>(source.extras);
    uint8_t* out = destination;
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        Float4Store3(out, Float4TransformPoint(world, Float4Load3(in)));
        out += 12;
        if (writeNormal)
        {
            const float4 normal = sourceNormal
                                      ? Float4TransformDirection(direction, Float4Load3(in + source.normalOffset))
                                      : synthesisedNormal;
            Float4Store3(out, normal);
            out += 12;
        }
        if ((flags & kBatchWriteWhiteColor) != 0)
        {
            std::memcpy(out, &kWhiteColorWord, 4);
            out += 4;
        }
        if ((flags & kBatchWriteZeroUV) != 0)
        {
            std::memset(out, 0, 8);
            out += 8;
        }
        for (uint32_t w = 0; w < extraWords; ++w)
        {
            // Copying through memcpy puts no alignment demand on the extras or on the output.
            uint32_t word;
            std::memcpy(&word, extrasIn + 4 * w, 4);
            std::memcpy(out, &word, 4);
            out += 4;
        }
        if (writeTangent)
        {
            float4 tangent = synthesisedTangent;
            if (sourceTangent)
            {
                const float4 t = Float4Load(in + source.tangentOffset);
                tangent = Float4TransformDirection(direction, t);
                // The fourth component is carried over from the source unchanged; only x, y and z
                // take the transformed direction.
                tangent[3] = t[3];
            }
            Float4Store(out, tangent);
            out += 16;
        }
        in += source.stride;
        // Extras advance by their own stride, so they may lie in a separate buffer from the
        // positions.
        if (extrasIn != nullptr)
            extrasIn += source.extraStride;
    }
    return out;
}

uint8_t* TransformBatchVertices(uint8_t* destination, const Matrix4x4f& matrix, uint32_t vertexCount,
                                const BatchVertexSource& source, uint32_t flags)
{
    const TransformVerticesFunc fast = FindFastPath(source, flags);
    // A specialised loop is told where to stop by an end address. With stride 0 that equals the
    // start and the count would be lost, while the general loop counts vertices and repeats the
    // one source vertex.
    if (fast == nullptr || source.stride == 0)
        return TransformBatchVerticesGeneral(destination, matrix, vertexCount, source, flags);
    const auto* in = static_cast<const uint8_t*>(source.positions);
    const auto* tangent = source.tangentOffset >= 0 ? in + source.tangentOffset : nullptr;
    fast(in, in + size_t(vertexCount) * source.stride, HasExtras(source) ? source.extras : nullptr, matrix, destination,
         int(source.stride), tangent);
    // For 100 vertices with position and normal only, this is destination + 100 * 24 bytes.
    return destination + size_t(vertexCount) * GetBatchVertexStride(source, flags);
}

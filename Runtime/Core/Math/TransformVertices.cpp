/*
 * Transforms vertex records from a byte stream into a packed output, one record at a time. One
 * template covers the stream kinds and is instantiated per kind and extra size for
 * TransformVerticesTable; a second covers the sprite layouts behind three plain functions. Both
 * count whole records first, load the matrix once, then read a record completely before storing
 * it. Stores run front to back because a 16-byte store spills four bytes into the next element,
 * which must be written afterwards.
 */
#include "Runtime/Core/Math/TransformVertices.h"

#include <cstddef>
#include <cstring>

#include "Runtime/Core/Math/Float4.h"
#include "Runtime/Core/Math/Matrix4x4f.h"

namespace
{
// 12 bytes of position followed by 8 bytes of texture coordinate.
constexpr int kSpriteSourceStride = 20;

// Whole records between start and end; a reversed range or zero stride gives none.
size_t RecordCount(const void* start, const void* end, int stride)
{
    const ptrdiff_t bytes = static_cast<const uint8_t*>(end) - static_cast<const uint8_t*>(start);
    // Tested while the difference is still signed: a negative one cast to size_t would become a
    // huge count. A trailing partial record is dropped, so 50 bytes at stride 20 give 2.
    if (stride <= 0 || bytes <= 0)
        return 0;
    return size_t(bytes) / size_t(stride);
}

// Each element but the record's last is written with a 16-byte store whose fourth lane the next
// element overwrites; the last one is written at its exact width, so nothing lands past the record.
template <int kKind, int kExtraBytes>
void TransformVerticesStream(const void* inStart, const void* inEnd, const void* extra, const Matrix4x4f& matrix,
                             void* output, int stride, const void* tangent)
{
    constexpr bool kNormal = kKind >= kTransformVerticesPositionNormal;
    constexpr bool kTangent = kKind == kTransformVerticesPositionNormalTangent;
    constexpr int kOutputStride = GetTransformVerticesOutputStride(kKind, kExtraBytes);
    // These two pick the element that needs the exact 12-byte store. With an extra block or a
    // tangent behind it, neither position nor normal is last.
    constexpr bool kPositionIsLast = !kNormal && kExtraBytes == 0;
    constexpr bool kNormalIsLast = kNormal && !kTangent && kExtraBytes == 0;

    const size_t count = RecordCount(inStart, inEnd, stride);
    const Float4Matrix m = LoadFloat4Matrix(matrix);
    const auto* in = static_cast<const uint8_t*>(inStart);
    const auto* extraIn = static_cast<const uint8_t*>(extra);
    const auto* tangentIn = static_cast<const uint8_t*>(tangent);
    auto* out = static_cast<uint8_t*>(output);

    for (size_t i = 0; i < count; ++i)
    {
        // Every read of this record comes before the first store. When output overlays input, the
        // position store alone would already damage the source normal at offset 12.
        const float4 position = Float4TransformPoint(m, Float4Load3(in));
        float4 normal = {};
        if constexpr (kNormal)
            normal = Float4TransformDirection(m, Float4Load3(in + 12));
        // Held in a local copy for the same overlay reason. The size falls back to 1 because an
        // array of zero length is not allowed.
        uint8_t block[kExtraBytes > 0 ? kExtraBytes : 1];
        if constexpr (kExtraBytes > 0)
            std::memcpy(block, extraIn, kExtraBytes);
        float4 tangentOut = {};
        if constexpr (kTangent)
        {
            const float4 t = Float4Load(tangentIn);
            tangentOut = Float4TransformDirection(m, t);
            // Puts the source w back over whatever the matrix product left in lane 3, so a sign of
            // -1 stays -1.
            tangentOut[3] = t[3];
        }

        uint8_t* dst = out;
        if constexpr (kPositionIsLast)
            Float4Store3(dst, position);
        else
            Float4Store(dst, position);
        // Advances by 12, not by the 16 bytes stored, so the next element covers the spilled lane.
        dst += 12;
        if constexpr (kNormal)
        {
            if constexpr (kNormalIsLast)
                Float4Store3(dst, normal);
            else
                Float4Store(dst, normal);
            dst += 12;
        }
        if constexpr (kExtraBytes > 0)
        {
            std::memcpy(dst, block, kExtraBytes);
            dst += kExtraBytes;
        }
        // A tangent really is 16 bytes wide, so the full store ends exactly at the record's end.
        if constexpr (kTangent)
            Float4Store(dst, tangentOut);

        in += stride;
        // Without an extra block the pointer is neither read nor advanced, so callers may pass
        // null; the same holds for the tangent stream.
        if constexpr (kExtraBytes > 0)
            extraIn += stride;
        if constexpr (kTangent)
            tangentIn += stride;
        out += kOutputStride;
    }
}

template <bool kNormal, bool kTangent>
void TransformSprite(const void* inStart, const void* inEnd, const Matrix4x4f& matrix, void* output, uint32_t colour)
{
    const size_t count = RecordCount(inStart, inEnd, kSpriteSourceStride);
    const Float4Matrix m = LoadFloat4Matrix(matrix);
    // Normal and tangent depend on the matrix alone, so they are worked out once per call and
    // repeated for each vertex.
    const float4 normal = -m.c2;
    float4 tangent = m.c0;
    tangent[3] = -1.0f;
    const auto* in = static_cast<const uint8_t*>(inStart);
    auto* out = static_cast<uint8_t*>(output);

    for (size_t i = 0; i < count; ++i)
    {
        const float4 position = Float4TransformPoint(m, Float4Load3(in));
        uint8_t uv[8];
        std::memcpy(uv, in + 12, sizeof(uv));

        uint8_t* dst = out;
        Float4Store(dst, position); // lane 3 is overwritten by the normal or the colour
        dst += 12;
        if constexpr (kNormal)
        {
            // Lane 3 spills into the colour's place, so the colour has to be written after this.
            Float4Store(dst, normal);
            dst += 12;
        }
        std::memcpy(dst, &colour, sizeof(colour));
        dst += sizeof(colour);
        std::memcpy(dst, uv, sizeof(uv));
        dst += sizeof(uv);
        if constexpr (kTangent)
        {
            Float4Store(dst, tangent);
            dst += 16;
        }

        in += kSpriteSourceStride;
        // The stride is the sum of what was written, for example 12 + 12 + 4 + 8 + 16 = 52. Even
        // the smallest, 24, exceeds the 20-byte source, so running in place would overwrite
        // records not yet read.
        out = dst;
    }
}
} // namespace

// The order must follow GetTransformVerticesIndex, since nothing else ties an entry to its
// arguments: kind 1 with 8 extra bytes is 8 / 4 + 6 = 8, the third entry of the second kind.
const TransformVerticesFunc TransformVerticesTable[kTransformVerticesTableSize] = {
    TransformVerticesStream<0, 0>,  TransformVerticesStream<0, 4>,  TransformVerticesStream<0, 8>,
    TransformVerticesStream<0, 12>, TransformVerticesStream<0, 16>, TransformVerticesStream<0, 20>,
    TransformVerticesStream<1, 0>,  TransformVerticesStream<1, 4>,  TransformVerticesStream<1, 8>,
    TransformVerticesStream<1, 12>, TransformVerticesStream<1, 16>, TransformVerticesStream<1, 20>,
    TransformVerticesStream<2, 0>,  TransformVerticesStream<2, 4>,  TransformVerticesStream<2, 8>,
    TransformVerticesStream<2, 12>, TransformVerticesStream<2, 16>, TransformVerticesStream<2, 20>,
};

void TransformSpriteVertices(const void* inStart, const void* inEnd, const Matrix4x4f& matrix, void* output,
                             uint32_t colour)
{
    TransformSprite<false, false>(inStart, inEnd, matrix, output, colour);
}

void TransformSpriteVerticesNormal(const void* inStart, const void* inEnd, const Matrix4x4f& matrix, void* output,
                                   uint32_t colour)
{
    TransformSprite<true, false>(inStart, inEnd, matrix, output, colour);
}

void TransformSpriteVerticesNormalTangent(const void* inStart, const void* inEnd, const Matrix4x4f& matrix,
                                          void* output, uint32_t colour)
{
    TransformSprite<true, true>(inStart, inEnd, matrix, output, colour);
}

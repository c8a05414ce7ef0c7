/*
 * Transforms packed vertex records by blended bone matrices on the CPU. Each public routine only
 * picks a record layout through Skin's two flags, while its influence type selects the BlendBones
 * overload. Skin then walks the input and output together, one stride at a time: blend, load and
 * transform everything, then store. That order, and the order of the stores, is what lets the
 * output be the input.
 */
#include "Runtime/Core/Math/SkinVertices.h"

#include <cstddef>

#include "Runtime/Core/Math/Float4.h"
#include "Runtime/Core/Math/Matrix4x4f.h"

namespace
{
// One bone per vertex has no weight: its matrix is used whole.
Float4Matrix BlendBones(const Matrix4x4f* bones, uint32_t influence)
{
    return LoadFloat4Matrix(bones[influence]);
}

Float4Matrix BlendBones(const Matrix4x4f* bones, const BoneInfluence2& influence)
{
    const Float4Matrix a = LoadFloat4Matrix(bones[influence.boneIndex[0]]);
    const Float4Matrix b = LoadFloat4Matrix(bones[influence.boneIndex[1]]);
    const float w0 = influence.weight[0], w1 = influence.weight[1];
    return {a.c0 * w0 + b.c0 * w1, a.c1 * w0 + b.c1 * w1, a.c2 * w0 + b.c2 * w1, a.c3 * w0 + b.c3 * w1};
}

// All four matrices are loaded even where a weight is 0, so unused slots still need a valid bone
// index.
Float4Matrix BlendBones(const Matrix4x4f* bones, const BoneInfluence4& influence)
{
    // Must start at zero because the loop only adds to it.
    Float4Matrix r = {};
    for (int k = 0; k < 4; ++k)
    {
        const Float4Matrix m = LoadFloat4Matrix(bones[influence.boneIndex[k]]);
        const float w = influence.weight[k];
        r.c0 += m.c0 * w;
        r.c1 += m.c1 * w;
        r.c2 += m.c2 * w;
        r.c3 += m.c3 * w;
    }
    return r;
}

// As the vertex stream transforms: 16-byte stores inside a record, the record's last element at its
// exact width, and every vertex read whole before it is written so the output may be the input.
template <bool kNormal, bool kTangent, typename Influence>
void Skin(const Matrix4x4f* bones, const void* inStart, const void* inEnd, const Influence* influences, void* output)
{
    static_assert(kNormal || !kTangent, "a tangent needs a normal");
    // 12, 24 or 40 bytes; the offsets 12 and 24 used below follow from the same layout.
    constexpr size_t kStride = 12 + (kNormal ? 12 : 0) + (kTangent ? 16 : 0);

    const ptrdiff_t bytes = static_cast<const uint8_t*>(inEnd) - static_cast<const uint8_t*>(inStart);
    // An empty or reversed range gives 0, and a trailing partial record is dropped: 50 bytes at
    // stride 24 are 2 vertices.
    const size_t count = bytes > 0 ? size_t(bytes) / kStride : 0;
    const auto* in = static_cast<const uint8_t*>(inStart);
    auto* out = static_cast<uint8_t*>(output);

    for (size_t i = 0; i < count; ++i)
    {
        const Float4Matrix b = BlendBones(bones, influences[i]);
        const float4 position = Float4TransformPoint(b, Float4Load3(in));
        float4 normal = {};
        if constexpr (kNormal)
            normal = Float4TransformDirection(b, Float4Load3(in + 12));
        float4 tangent = {};
        if constexpr (kTangent)
        {
            const float4 t = Float4Load(in + 24);
            tangent = Float4TransformDirection(b, t);
            // Puts back the input's w, which is carried through and not transformed.
            tangent[3] = t[3];
        }

        if constexpr (kNormal)
        {
            // Covers bytes 0 to 15 and so spills into the normal at 12; the normal must be stored
            // afterwards.
            Float4Store(out, position);
            if constexpr (kTangent)
            {
                // Covers bytes 12 to 27, spilling into the tangent, which the next store
                // overwrites. That one ends at byte 40, exactly the stride.
                Float4Store(out + 12, normal);
                Float4Store(out + 24, tangent);
            }
            else
            {
                // The normal is last here. A 16-byte store would reach byte 27 of a 24-byte record
                // and, in place, damage the next vertex before it is read.
                Float4Store3(out + 12, normal);
            }
        }
        else
        {
            // With a 12-byte stride the position is the last element, so it too needs the exact
            // width.
            Float4Store3(out, position);
        }
        in += kStride;
        out += kStride;
    }
}
} // namespace

void SkinPosition1(const Matrix4x4f* bones, const void* inStart, const void* inEnd, const uint32_t* influences,
                   void* output)
{
    Skin<false, false>(bones, inStart, inEnd, influences, output);
}

void SkinPositionNormal1(const Matrix4x4f* bones, const void* inStart, const void* inEnd, const uint32_t* influences,
                         void* output)
{
    Skin<true, false>(bones, inStart, inEnd, influences, output);
}

void SkinPositionNormalTangent1(const Matrix4x4f* bones, const void* inStart, const void* inEnd,
                                const uint32_t* influences, void* output)
{
    Skin<true, true>(bones, inStart, inEnd, influences, output);
}

void SkinPosition2(const Matrix4x4f* bones, const void* inStart, const void* inEnd, const BoneInfluence2* influences,
                   void* output)
{
    Skin<false, false>(bones, inStart, inEnd, influences, output);
}

void SkinPositionNormal2(const Matrix4x4f* bones, const void* inStart, const void* inEnd,
                         const BoneInfluence2* influences, void* output)
{
    Skin<true, false>(bones, inStart, inEnd, influences, output);
}

void SkinPositionNormalTangent2(const Matrix4x4f* bones, const void* inStart, const void* inEnd,
                                const BoneInfluence2* influences, void* output)
{
    Skin<true, true>(bones, inStart, inEnd, influences, output);
}

void SkinPosition4(const Matrix4x4f* bones, const void* inStart, const void* inEnd, const BoneInfluence4* influences,
                   void* output)
{
    Skin<false, false>(bones, inStart, inEnd, influences, output);
}

void SkinPositionNormal4(const Matrix4x4f* bones, const void* inStart, const void* inEnd,
                         const BoneInfluence4* influences, void* output)
{
    Skin<true, false>(bones, inStart, inEnd, influences, output);
}

void SkinPositionNormalTangent4(const Matrix4x4f* bones, const void* inStart, const void* inEnd,
                                const BoneInfluence4* influences, void* output)
{
    Skin<true, true>(bones, inStart, inEnd, influences, output);
}

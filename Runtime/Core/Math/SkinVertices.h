#pragma once

#include <cstdint>

class Matrix4x4f;

// Per-vertex bone influences. Weights are used as stored, never renormalised.
struct BoneInfluence2
{
    float weight[2];
    uint32_t boneIndex[2];
};

struct BoneInfluence4
{
    float weight[4];
    uint32_t boneIndex[4];
};

static_assert(sizeof(BoneInfluence2) == 16 && sizeof(BoneInfluence4) == 32, "influence records are packed");

// CPU skinning. The input holds packed position, [normal], [tangent] records (12, 24 or 40 bytes)
// between inStart and inEnd, with one influence record per vertex; the output has the same layout.
// Each vertex's bone matrices are blended by its weights (all sixteen elements), then the position is
// transformed as B * (p, 1), the normal and the tangent's xyz as B * (d, 0), the tangent's w copied.
// An empty range writes nothing; nothing is written past the last vertex, and the output may be the
// input itself. A tangent without a normal has no routine.
void SkinPosition1(const Matrix4x4f* bones, const void* inStart, const void* inEnd, const uint32_t* influences,
                   void* output);
void SkinPositionNormal1(const Matrix4x4f* bones, const void* inStart, const void* inEnd, const uint32_t* influences,
                         void* output);
void SkinPositionNormalTangent1(const Matrix4x4f* bones, const void* inStart, const void* inEnd,
                                const uint32_t* influences, void* output);
void SkinPosition2(const Matrix4x4f* bones, const void* inStart, const void* inEnd, const BoneInfluence2* influences,
                   void* output);
void SkinPositionNormal2(const Matrix4x4f* bones, const void* inStart, const void* inEnd,
                         const BoneInfluence2* influences, void* output);
void SkinPositionNormalTangent2(const Matrix4x4f* bones, const void* inStart, const void* inEnd,
                                const BoneInfluence2* influences, void* output);
void SkinPosition4(const Matrix4x4f* bones, const void* inStart, const void* inEnd, const BoneInfluence4* influences,
                   void* output);
void SkinPositionNormal4(const Matrix4x4f* bones, const void* inStart, const void* inEnd,
                         const BoneInfluence4* influences, void* output);
void SkinPositionNormalTangent4(const Matrix4x4f* bones, const void* inStart, const void* inEnd,
                                const BoneInfluence4* influences, void* output);

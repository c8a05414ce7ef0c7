#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Graphics/Mesh/BlendShapeData.h"
#include "Runtime/Graphics/Mesh/BoneInfluence.h"
#include "Runtime/Graphics/Renderer.h"

class Mesh;
class SharedMeshData;
class Transform;
class SkinnedMeshRenderer;

// A copy of a skinned renderer's pose for one job. It holds a reference on the mesh's shared data, so the mesh may
// change on the main thread while a job reads the skin.
struct SkinningSnapshot
{
    // One per bind pose: bone world matrix times bind pose, relative to the matrix the snapshot was taken with.
    dynamic_array<Matrix4x4f> bones{kMemTempJobAlloc};
    // 1, 2 or 4.
    int bonesPerVertex = 4;
    // The mesh's skin, one entry per vertex (null without one), read with bonesPerVertex influences: the first
    // bone alone, the first two weights scaled to sum to 1, or all four.
    const BoneInfluence* skin = nullptr;
    uint32_t skinCount = 0;
    // Trailing weights of 0.0001 or less are dropped; the shapes are copied only when a weight is left.
    dynamic_array<float> blendShapeWeights{kMemTempJobAlloc};
    BlendShapeData blendShapes;
    SharedMeshData* sharedMesh = nullptr;

    // Adds the weighted blend-shape deltas to four vertices; positions and normals are the four x, y, then z.
    void ApplyBlendShapes(const uint32_t indices[4], float positions[12], float normals[12]) const;
    // The vertex skinned by its bones: the point and the normal (without translation). A bone index past the
    // bones counts as none.
    void SkinVertex(uint32_t vertex, Vector3f& position, Vector3f& normal) const;
    // Frees the snapshot and its reference on the mesh data; null is ignored.
    static void Free(SkinningSnapshot* snapshot);
};

// The animation module's skinning routine: poses the bones of a renderer whose animator has no transform hierarchy.
// Null until that module sets it at start-up; it clears it at shutdown.
using SkinningPoseFunction = bool (*)(SkinnedMeshRenderer& renderer, Matrix4x4f* boneWorldMatrices, int boneCount);
extern SkinningPoseFunction SkinningPoseCallback;

// A renderer of a mesh posed by bones and blend-shape weights. It does not draw yet.
class SkinnedMeshRenderer final : public Renderer
{
public:
    explicit SkinnedMeshRenderer(MemLabelIdentifier label);
    const TypeRecord* GetType() const override;
    static const char* GetClassStringStatic() { return "SkinnedMeshRenderer"; }
    VANTO_DECLARE_TRANSFERS;

    void AwakeFromLoad(int32_t awakeMode) override;
    // The mesh's own box, as bound: the pose does not move it.
    void UpdateLocalAABB() override;

    // The mesh of the mesh reference, null when none resolves.
    Mesh* GetMesh() const;
    void SetMeshID(int32_t meshID)
    {
        m_Mesh = meshID;
        SetTransformDirty();
    }
    void SetBones(const std::vector<int32_t>& transformIDs) { m_Bones = transformIDs; }
    const std::vector<int32_t>& GetBones() const { return m_Bones; }
    void SetRootBone(int32_t transformID) { m_RootBone = transformID; }
    int32_t GetQuality() const { return m_Quality; }
    void SetQuality(int32_t quality) { m_Quality = quality; }
    void SetBlendShapeWeights(const std::vector<float>& weights) { m_BlendShapeWeights = weights; }
    // The root bone when it is set and alive, otherwise the transform used for batching.
    Transform& GetRootTransform() const;
    // Influences per vertex: the renderer's own quality, or the current quality level's when that is 0.
    int GetBonesPerVertex() const;

    // The current pose relative to `relativeTo`, made with job-temporary memory; null without a mesh.
    SkinningSnapshot* CreateSkinningSnapshot(const Matrix4x4f& relativeTo) const;

private:
    int32_t m_Mesh = 0;
    std::vector<int32_t> m_Bones;
    int32_t m_RootBone = 0;
    int32_t m_Quality = 0;
    std::vector<float> m_BlendShapeWeights;
};

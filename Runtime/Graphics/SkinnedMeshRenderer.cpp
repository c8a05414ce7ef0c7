/*
 * Builds a self-contained copy of a skinned renderer's pose and evaluates vertices from it.
 * CreateSkinningSnapshot resolves the mesh and bone IDs, takes a reference on the shared mesh
 * data, and combines bone matrices with bind poses. ApplyBlendShapes and SkinVertex then work from
 * the snapshot alone, without going back to the renderer. Each snapshot must end in
 * SkinningSnapshot::Free, which gives the reference back. Objects are stored as instance IDs and
 * resolved on use, so a destroyed mesh or bone turns into a fallback, not a dangling pointer.
 */
#include "Runtime/Graphics/SkinnedMeshRenderer.h"

#include <algorithm>

#include "Runtime/Core/Math/MatrixArrayMath.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Mesh/BlendShapes.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/PPtr.h"

SkinningPoseFunction SkinningPoseCallback = nullptr;

namespace
{
constexpr float kNegligibleBlendWeight = 0.0001f;

// Null for ID 0, for an ID that no longer resolves, and for an object that is not a Transform.
Transform* ResolveTransform(int32_t id)
{
    return id != 0 ? dynamic_cast<Transform*>(ResolvePPtr(id)) : nullptr;
}

// Rounds a setting down to a supported count: 3 gives 2, anything above 4 gives 4, and 0 or less
// gives 1.
int BonesPerVertexOf(int32_t setting)
{
    return setting >= 4 ? 4 : (setting >= 2 ? 2 : 1);
}
} // namespace

// ---- SkinningSnapshot ----

void SkinningSnapshot::ApplyBlendShapes(const uint32_t indices[4], float positions[12], float normals[12]) const
{
    // Without weights the snapshot's shapes were never filled in, so the samples stay as they are.
    if (blendShapeWeights.empty())
        return;
    BlendShapeInput input;
    input.vertexCount = sharedMesh != nullptr ? sharedMesh->vertexData.GetVertexCount() : 0;
    input.hasNormals = true;
    input.weights = blendShapeWeights.data();
    input.weightCount = static_cast<uint32_t>(blendShapeWeights.size());
    input.shapes = &blendShapes;
    BlendShapes::ApplyToSamples(input, indices, positions, normals);
}

// Without a skin entry the vertex keeps its position and normal. With one, both are replaced by
// the weighted sum, so a vertex whose influences are all skipped ends at zero.
void SkinningSnapshot::SkinVertex(uint32_t vertex, Vector3f& position, Vector3f& normal) const
{
    if (skin == nullptr || vertex >= skinCount)
        return;
    const BoneInfluence& influence = skin[vertex];
    float weights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    int count = 1;
    if (bonesPerVertex == 2)
    {
        // Dropping two influences loses weight, so the rest is rescaled: 0.5 and 0.25 sum to 0.75
        // and become 2/3 and 1/3. A zero sum gives zero weights instead of a division by zero.
        const float sum = influence.weight[0] + influence.weight[1];
        const float scale = sum > 0.0f ? 1.0f / sum : 0.0f;
        weights[0] = influence.weight[0] * scale;
        weights[1] = influence.weight[1] * scale;
        count = 2;
    }
    else if (bonesPerVertex == 4)
    {
        // All four weights are used as stored, without rescaling.
        std::copy(influence.weight, influence.weight + 4, weights);
        count = 4;
    }
    // Sums go into locals because each bone must transform the original position and normal.
    Vector3f skinnedPosition = Vector3f::zero;
    Vector3f skinnedNormal = Vector3f::zero;
    for (int i = 0; i < count; ++i)
    {
        const int32_t bone = influence.boneIndex[i];
        if (weights[i] == 0.0f || bone < 0 || static_cast<size_t>(bone) >= bones.size())
            continue;
        const Matrix4x4f& m = bones[static_cast<size_t>(bone)];
        skinnedPosition += m.MultiplyPoint3(position) * weights[i];
        skinnedNormal += m.MultiplyVector3(normal) * weights[i];
    }
    position = skinnedPosition;
    normal = skinnedNormal;
}

void SkinningSnapshot::Free(SkinningSnapshot* snapshot)
{
    if (snapshot == nullptr)
        return;
    // The skin pointer points into this shared data, so it must not be read after the release.
    if (snapshot->sharedMesh != nullptr)
        snapshot->sharedMesh->Release();
    VantoDelete(snapshot, kMemTempJobAlloc);
}

// ---- SkinnedMeshRenderer ----

SkinnedMeshRenderer::SkinnedMeshRenderer(MemLabelIdentifier label) : Renderer(label) {}

const TypeRecord* SkinnedMeshRenderer::GetType() const
{
    return &TypeOf::SkinnedMeshRenderer;
}

// IDs are wrapped in PPtr for the transfer and copied back afterwards, so one body serves both
// directions: a read takes the new IDs, a write stores the same ones again.
template <class TransferFunction> void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    transfer.Transfer(m_Quality, "m_Quality");
    transfer.Align();
    PPtr<Mesh> mesh(m_Mesh);
    transfer.Transfer(mesh, "m_Mesh");
    m_Mesh = mesh.GetInstanceID();
    std::vector<PPtr<Transform>> bones;
    bones.reserve(m_Bones.size());
    for (int32_t id : m_Bones)
        bones.emplace_back(id);
    transfer.TransferSTLStyleArray(bones, "m_Bones");
    m_Bones.clear();
    for (const PPtr<Transform>& bone : bones)
        m_Bones.push_back(bone.GetInstanceID());
    transfer.TransferSTLStyleArray(m_BlendShapeWeights, "m_BlendShapeWeights");
    PPtr<Transform> rootBone(m_RootBone);
    transfer.Transfer(rootBone, "m_RootBone");
    m_RootBone = rootBone.GetInstanceID();
}

VANTO_IMPLEMENT_TRANSFERS(SkinnedMeshRenderer);

void SkinnedMeshRenderer::AwakeFromLoad(int32_t awakeMode)
{
    Renderer::AwakeFromLoad(awakeMode);
    // Nothing draws a skinned mesh yet: the renderer stays out of the scene.
    UpdateRendererState(false);
}

void SkinnedMeshRenderer::UpdateLocalAABB()
{
    const Mesh* mesh = GetMesh();
    m_LocalAABB = mesh != nullptr ? mesh->GetBounds() : AABB::zero;
}

Mesh* SkinnedMeshRenderer::GetMesh() const
{
    return m_Mesh != 0 ? dynamic_cast<Mesh*>(ResolvePPtr(m_Mesh)) : nullptr;
}

Transform& SkinnedMeshRenderer::GetRootTransform() const
{
    if (Transform* root = ResolveTransform(m_RootBone))
        return *root;
    return GetTransformForBatching();
}

// Falls back to four influences when there are no quality settings.
int SkinnedMeshRenderer::GetBonesPerVertex() const
{
    if (m_Quality != 0)
        return BonesPerVertexOf(m_Quality);
    const QualitySettings* quality = GetQualitySettingsPtr();
    return BonesPerVertexOf(quality != nullptr ? quality->GetCurrent().blendWeights : 4);
}

SkinningSnapshot* SkinnedMeshRenderer::CreateSkinningSnapshot(const Matrix4x4f& relativeTo) const
{
    Mesh* mesh = GetMesh();
    if (mesh == nullptr)
        return nullptr;
    SkinningSnapshot* snapshot = VANTO_NEW(SkinningSnapshot, kMemTempJobAlloc)();
    // This reference is what keeps the borrowed skin pointer valid; Free releases it.
    snapshot->sharedMesh = mesh->AcquireSharedMeshData();
    const SharedMeshData& shared = *snapshot->sharedMesh;
    snapshot->bonesPerVertex = GetBonesPerVertex();
    // A skin that does not match the vertex count is left out, so SkinVertex leaves those vertices
    // unposed.
    if (!shared.skin.empty() && shared.skin.size() == shared.vertexData.GetVertexCount())
    {
        snapshot->skin = shared.skin.data();
        snapshot->skinCount = static_cast<uint32_t>(shared.skin.size());
    }
    // The bind poses set the bone count: surplus entries in m_Bones are ignored, and absent ones
    // count as missing bones.
    const size_t boneCount = shared.bindPoses.size();
    if (boneCount > 0)
    {
        // A bone that is missing or gone stays where the bind pose put it.
        snapshot->bones.resize_uninitialized(boneCount);
        for (size_t i = 0; i < boneCount; ++i)
        {
            const Transform* bone = i < m_Bones.size() ? ResolveTransform(m_Bones[i]) : nullptr;
            snapshot->bones[i] = bone != nullptr ? bone->GetLocalToWorldMatrix() : Matrix4x4f::identity;
        }
        // Each result is relativeTo × bone world × bind pose, written over the world matrix it was
        // computed from.
        MultiplyMatrixArrayWithBase4x4(relativeTo, snapshot->bones.data(), shared.bindPoses.data(),
                                       snapshot->bones.data(), static_cast<int>(boneCount));
    }
    // Only the tail is trimmed, since a weight's index selects its channel: {50, 0, 0.00005} keeps
    // one weight, but {0, 25} keeps both. The negated comparison also trims a trailing NaN.
    size_t weights = m_BlendShapeWeights.size();
    while (weights > 0 && !(m_BlendShapeWeights[weights - 1] > kNegligibleBlendWeight))
        --weights;
    if (weights > 0)
    {
        snapshot->blendShapeWeights.assign(m_BlendShapeWeights.data(), m_BlendShapeWeights.data() + weights);
        snapshot->blendShapes = mesh->GetBlendShapeData();
    }
    return snapshot;
}

VANTO_REGISTER_CLASS(SkinnedMeshRenderer, SkinnedMeshRenderer);

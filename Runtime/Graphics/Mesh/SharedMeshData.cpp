#include "Runtime/Graphics/Mesh/SharedMeshData.h"

#include "Runtime/Core/Memory/MemoryManager.h"

SharedMeshData* SharedMeshData::Clone() const
{
    SharedMeshData* copy = VANTO_NEW(SharedMeshData, kMemVertexData)();
    copy->vertexData.CopyWithChannels(vertexData, vertexData.GetChannelMask());
    copy->indexBuffer.assign(indexBuffer.begin(), indexBuffer.end());
    copy->subMeshes.assign(subMeshes.begin(), subMeshes.end());
    copy->skin.assign(skin.begin(), skin.end());
    copy->bindPoses.assign(bindPoses.begin(), bindPoses.end());
    copy->skin2.assign(skin2.begin(), skin2.end());
    copy->skin1.assign(skin1.begin(), skin1.end());
    return copy;
}

const uint16_t* SharedMeshData::GetSubMeshIndexData(const SubMesh& subMesh) const
{
    if (indexBuffer.empty() || subMesh.firstByte >= indexBuffer.size())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(indexBuffer.data() + subMesh.firstByte);
}

bool SharedMeshData::HasAllIndices(const SubMesh& subMesh) const
{
    return uint64_t(subMesh.firstByte) + uint64_t(subMesh.indexCount) * 2 <= indexBuffer.size();
}

const void* SharedMeshData::GetBoneWeights(int bonesPerVertex)
{
    if (skin.empty())
        return nullptr;
    switch (bonesPerVertex)
    {
    case 4:
        return skin.data();
    case 2:
        if (skin2.empty())
        {
            skin2.resize_uninitialized(skin.size());
            for (size_t v = 0; v < skin.size(); ++v)
            {
                const BoneInfluence& influence = skin[v];
                const float sum = influence.weight[0] + influence.weight[1];
                BoneWeights2& pair = skin2[v];
                // A vertex whose first two bones weigh nothing follows its first bone rather than a NaN.
                pair.weight[0] = sum != 0.0f ? influence.weight[0] / sum : 1.0f;
                pair.weight[1] = sum != 0.0f ? influence.weight[1] / sum : 0.0f;
                pair.boneIndex[0] = influence.boneIndex[0];
                pair.boneIndex[1] = influence.boneIndex[1];
            }
        }
        return skin2.data();
    case 1:
        if (skin1.empty())
        {
            skin1.resize_uninitialized(skin.size());
            for (size_t v = 0; v < skin.size(); ++v)
                skin1[v] = skin[v].boneIndex[0];
        }
        return skin1.data();
    default:
        return nullptr;
    }
}

void SharedMeshData::ClearBoneWeightForms()
{
    skin2.clear_dealloc();
    skin1.clear_dealloc();
}

SharedMeshRenderingData* SharedMeshRenderingData::Clone() const
{
    SharedMeshRenderingData* copy = VANTO_NEW(SharedMeshRenderingData, kMemVertexData)();
    copy->indexBuffer = indexBuffer;
    copy->indexBufferBytes = indexBufferBytes;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        copy->streams[s] = streams[s];
    copy->vertexFormat = vertexFormat;
    return copy;
}

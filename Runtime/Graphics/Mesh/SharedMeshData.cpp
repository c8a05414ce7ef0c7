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

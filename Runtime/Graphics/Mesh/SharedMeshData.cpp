/*
 * Implements the two reference-counted halves of a mesh: the CPU arrays and the device buffers
 * made from them. Cloning the CPU half copies the arrays, while cloning the device half only adds
 * a reference to each buffer. In the device half, each raw pointer that draws read is set and
 * cleared together with the owner that keeps its buffer alive.
 */
#include "Runtime/Graphics/Mesh/SharedMeshData.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Mesh/SharedGfxBuffer.h"

SharedMeshData* SharedMeshData::Clone() const
{
    SharedMeshData* copy = VANTO_NEW(SharedMeshData, kMemVertexData)();
    // Passing the source's whole channel mask keeps every channel, in its own stream and format.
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
    // Only the start is checked: with 12 bytes of indices, firstByte 6 gives a pointer and 12
    // gives none. HasAllIndices checks the end.
    if (indexBuffer.empty() || subMesh.firstByte >= indexBuffer.size())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(indexBuffer.data() + subMesh.firstByte);
}

bool SharedMeshData::HasAllIndices(const SubMesh& subMesh) const
{
    // The sum is taken in 64 bits because indexCount * 2 could wrap in 32 and pass the test. With
    // 12 bytes, firstByte 6 fits 3 indices (6 + 6) but not 4 (6 + 8).
    return uint64_t(subMesh.firstByte) + uint64_t(subMesh.indexCount) * 2 <= indexBuffer.size();
}

// The first request for 2 or 1 bones writes to this object, so it is not a plain read. A built
// form is not compared with skin again: call ClearBoneWeightForms after changing skin, which also
// ends the use of pointers handed out for those forms.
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
                // Dropping two bones leaves a sum below 1, so the kept pair is scaled back up:
                // weights 0.5 and 0.3 become 0.625 and 0.375.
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
    copy->m_IndexBuffer = m_IndexBuffer;
    copy->m_IndexOwner = m_IndexOwner;
    // The copy's destructor releases this owner, so it needs a reference of its own.
    if (m_IndexOwner != nullptr)
        m_IndexOwner->AddRef();
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        copy->m_Streams[s] = m_Streams[s];
        copy->m_StreamOwners[s] = m_StreamOwners[s];
        if (m_StreamOwners[s] != nullptr)
            m_StreamOwners[s]->AddRef();
    }
    copy->indexBufferBytes = indexBufferBytes;
    copy->vertexFormat = vertexFormat;
    return copy;
}

SharedMeshRenderingData::~SharedMeshRenderingData()
{
    ReleaseBuffers();
}

GfxBuffer* SharedMeshRenderingData::GetOrCreateIndexBuffer()
{
    if (m_IndexOwner == nullptr)
    {
        m_IndexOwner = SharedGfxBuffer::Create(true);
        m_IndexBuffer = m_IndexOwner != nullptr ? m_IndexOwner->GetBuffer() : nullptr;
    }
    return m_IndexBuffer;
}

GfxBuffer* SharedMeshRenderingData::GetOrCreateStreamBuffer(int stream, uint32_t stride)
{
    // A reference to the array slot, so that a newly created owner is stored in the record.
    SharedGfxBuffer*& owner = m_StreamOwners[stream];
    if (owner == nullptr)
        owner = SharedGfxBuffer::Create(false);
    // The stride is written on every call, so an existing buffer can take vertices of another
    // size. Without a buffer the stream is reset as well.
    m_Streams[stream] = owner != nullptr ? VertexStreamSource{owner->GetBuffer(), stride} : VertexStreamSource();
    return m_Streams[stream].buffer;
}

void SharedMeshRenderingData::ReleaseIndexBuffer()
{
    if (m_IndexOwner != nullptr)
        m_IndexOwner->Release();
    m_IndexOwner = nullptr;
    m_IndexBuffer = nullptr;
    indexBufferBytes = 0;
}

void SharedMeshRenderingData::ReleaseStreamBuffer(int stream)
{
    if (m_StreamOwners[stream] != nullptr)
        m_StreamOwners[stream]->Release();
    m_StreamOwners[stream] = nullptr;
    m_Streams[stream] = {};
}

void SharedMeshRenderingData::ReleaseBuffers()
{
    ReleaseIndexBuffer();
    for (int s = 0; s < kMaxVertexStreams; ++s)
        ReleaseStreamBuffer(s);
}

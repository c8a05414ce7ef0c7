#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Threads/ThreadSharedObject.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/Graphics/Mesh/BoneInfluence.h"
#include "Runtime/Graphics/Mesh/SubMesh.h"
#include "Runtime/Graphics/Mesh/VertexData.h"

class GfxBuffer;
class SharedGfxBuffer;
class VertexFormat;

// A mesh's CPU data, shared by reference with the draws that still read it. Whoever holds a reference
// reads it; only the mesh writes, and only while it holds the sole reference (it copies first otherwise).
class SharedMeshData : public ThreadSharedObject
{
public:
    SharedMeshData() : ThreadSharedObject(kMemVertexData) {}
    // A deep copy with a reference count of 1.
    SharedMeshData* Clone() const;

    VertexData vertexData;
    dynamic_array<uint8_t> indexBuffer{kMemVertexData};
    dynamic_array<SubMesh> subMeshes{kMemGeometry};
    // Empty, or one entry per vertex.
    dynamic_array<BoneInfluence> skin{kMemVertexData};
    // One per bone.
    dynamic_array<Matrix4x4f> bindPoses{kMemVertexData};
    // The skin in its two- and one-bone forms, built on first request.
    dynamic_array<BoneWeights2> skin2{kMemVertexData};
    dynamic_array<int32_t> skin1{kMemVertexData};

    uint32_t GetIndexCount() const { return static_cast<uint32_t>(indexBuffer.size() / 2); }
    // The sub-mesh's first index; none when the buffer is empty or firstByte lies beyond it.
    const uint16_t* GetSubMeshIndexData(const SubMesh& subMesh) const;
    // Whether all of the sub-mesh's indices lie inside the buffer.
    bool HasAllIndices(const SubMesh& subMesh) const;
    // The skin with 4 bones per vertex (BoneInfluence), 2 (BoneWeights2) or 1 (the first bone index); none
    // for another count or without a skin. The 2- and 1-bone forms stay until ClearBoneWeightForms.
    const void* GetBoneWeights(int bonesPerVertex);
    void ClearBoneWeightForms();
};

// What the device made of the CPU data. A copy shares the device buffers with the record it was copied from, each
// buffer held by reference: the mesh lets go of its record's buffers when it deletes or destroys them, and a
// buffer is deleted when the last record holding it goes, so a draw record taken earlier never points at a
// deleted buffer.
class SharedMeshRenderingData : public ThreadSharedObject
{
public:
    SharedMeshRenderingData() : ThreadSharedObject(kMemVertexData) {}
    // A copy with a reference count of 1, holding one more reference on each buffer.
    SharedMeshRenderingData* Clone() const;

    GfxBuffer* GetIndexBuffer() const { return m_IndexBuffer; }
    const VertexStreamSource& GetStream(int stream) const { return m_Streams[stream]; }

    // The mesh's side, on a record it alone holds. The buffer, made on the current device when missing; none
    // when the device makes none.
    GfxBuffer* GetOrCreateIndexBuffer();
    GfxBuffer* GetOrCreateStreamBuffer(int stream, uint32_t stride);
    // This record lets go of the buffer (the stream's stride becomes 0).
    void ReleaseIndexBuffer();
    void ReleaseStreamBuffer(int stream);
    void ReleaseBuffers();

    // Bytes the device index buffer holds: draw ranges are checked against them.
    uint32_t indexBufferBytes = 0;
    // The layout of the uploaded vertices; none before the first vertex upload.
    VertexFormat* vertexFormat = nullptr;

protected:
    ~SharedMeshRenderingData() override;

private:
    // The buffers as draws read them, and the references that keep them alive.
    GfxBuffer* m_IndexBuffer = nullptr;
    VertexStreamSource m_Streams[kMaxVertexStreams];
    SharedGfxBuffer* m_IndexOwner = nullptr;
    SharedGfxBuffer* m_StreamOwners[kMaxVertexStreams] = {};
};

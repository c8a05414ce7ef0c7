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

// What the device made of the CPU data: buffers that a copy shares with the record it was copied from. The
// record never deletes them; the mesh does.
class SharedMeshRenderingData : public ThreadSharedObject
{
public:
    SharedMeshRenderingData() : ThreadSharedObject(kMemVertexData) {}
    SharedMeshRenderingData* Clone() const;

    GfxBuffer* indexBuffer = nullptr;
    // Bytes the device index buffer holds: draw ranges are checked against them.
    uint32_t indexBufferBytes = 0;
    VertexStreamSource streams[kMaxVertexStreams];
    // The layout of the uploaded vertices; none before the first vertex upload.
    VertexFormat* vertexFormat = nullptr;
};

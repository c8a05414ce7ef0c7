#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/Graphics/CollisionMeshData.h"
#include "Runtime/Graphics/Mesh/BlendShapeData.h"
#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/MeshCombine.h"
#include "Runtime/Graphics/Mesh/SharedMeshData.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Scripting/ScriptingObject.h"

class GfxDevice;
struct VertexDeclaration;

// What a draw of a mesh needs: the index buffer, the vertex streams and the declaration of their layout.
struct MeshDrawBuffers
{
    GfxBuffer* indexBuffer = nullptr;
    int streamCount = 0;
    VertexStreamSource streams[kMaxVertexStreams];
    VertexDeclaration* declaration = nullptr;
};

// A link on a mesh's list of users (renderers drawing it): the mesh calls `notify` when its bounds or
// contents change and when it goes, so users drop or refresh what they cached of it.
struct MeshUserNode
{
    enum Event
    {
        kModified = 0,
        kBoundsModified = 1,
        kDeleted = 2,
    };
    MeshUserNode* next = nullptr;
    MeshUserNode* prev = nullptr;
    class Mesh* mesh = nullptr;
    void* owner = nullptr;
    void (*notify)(void* owner, int event) = nullptr;

    bool IsLinked() const { return mesh != nullptr; }
};

// The engine's geometry asset: vertex channels and one 16-bit index buffer split into sub-meshes, held in a
// reference-counted record that pending draws may share; device buffers in a second one. Main thread only;
// every writer copies a record that someone else holds before changing it.
class Mesh : public NamedObject
{
public:
    // Flag bits.
    enum : uint32_t
    {
        kVerticesDirty = 1u << 0,
        kIndicesDirty = 1u << 1,
        kDynamic = 1u << 2,
        kDeviceHint = 1u << 3,
        kColorOrder = 1u << 4,
    };
    // SetTriangles options.
    enum : uint32_t
    {
        kIndicesAre16Bit = 1,
        kMarkCollisionStale = 4,
        kReserveOnly = 8,
        kWholeMeshRange = 0x10,
        kSkipSubMeshBounds = 0x20,
    };
    static constexpr uint32_t kMaxVertexCount = 65535;

    explicit Mesh(MemLabelIdentifier label);
    static const char* GetClassStringStatic() { return "Mesh"; }
    ~Mesh() override;
    const TypeRecord* GetType() const override;
    VANTO_DECLARE_TRANSFERS;
    // Deletes the device buffers and drops both records; draws that still hold a record keep it alive.
    void CleanupBeforeDestroy() override;
    // Uploads (dropping the CPU data a non-readable mesh does not keep) and takes the render handle.
    void AwakeFromLoad(int32_t awakeMode) override;
    // A small number unique among live meshes (0 before the first awake): renderers batch by it.
    uint32_t GetRenderHandle() const { return m_RenderHandle; }

    bool CanAccess() const { return m_IsReadable; }
    // 0 stores the mesh as it is, 1 to 3 packs it (CompressedMesh) when it is written.
    int GetMeshCompression() const { return m_MeshCompression; }
    void SetMeshCompression(int level)
    {
        m_MeshCompression = static_cast<uint8_t>(std::clamp(level, 0, kMaxMeshCompression));
    }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    uint32_t GetFlags() const { return m_Flags; }
    // The device buffers are rewritten often (generated meshes): the upload passes the hint on.
    void SetDeviceHint() { m_Flags |= kDeviceHint; }

    // Vertices.
    uint32_t GetVertexCount() const { return m_Shared->vertexData.GetVertexCount(); }
    uint32_t GetChannelMask() const { return m_Shared->vertexData.GetChannelMask(); }
    bool HasChannel(int channel) const { return channel >= 0 && m_Shared->vertexData.HasChannel(channel); }
    const VertexData& GetVertexData() const { return m_Shared->vertexData; }
    void SetVertexCount(uint32_t count, uint32_t mask);
    void ResizeVertices(uint32_t count, uint32_t mask, uint32_t alwaysReformat, const VertexChannelFormats& formats,
                        const VertexStreamMasks& streams);
    void AddChannel(int channel);
    void AddChannelWithFormat(int channel, int format, int dimension);
    void RemoveChannel(int channel);
    VertexStreamMasks GetStreamLayout() const;

    bool SetVertices(const Vector3f* positions, uint32_t count);
    void SetNormals(const Vector3f* normals, uint32_t count);
    void SetTangents(const Vector4f* tangents, uint32_t count);
    void SetUv(int uv, const float* values, int dimension, uint32_t count);
    void SetColors32(const uint8_t* rgba, uint32_t count);
    void SetColors(const float* rgba, uint32_t count);
    // `count` entries of the channel converted to `format` x `dimension` (zeros where the channel is missing).
    void GetChannel(int channel, VertexFormatPair format, void* out) const;
    void GetVertices(Vector3f* out) const { GetChannel(kVertexChannelPosition, {kElementFloat32, 3}, out); }
    // The channel's first element and stride when it is stored as `format` with at least `dimension`
    // components; none otherwise, also once the CPU vertices were released.
    std::pair<uint8_t*, uint32_t> GetChannelIterator(int channel, int format, int dimension);
    void GetColors32(uint8_t* rgba) const { GetChannel(kVertexChannelColor, {kElementUNorm8, 4}, rgba); }
    void GetColors(float* rgba) const { GetChannel(kVertexChannelColor, {kElementFloat32, 4}, rgba); }

    // Managed arrays (MeshScriptingArrays.cpp). A script's element is `dimension` floats, or for
    // kElementUNorm8 with dimension 1 one packed 32-bit colour; other shapes are refused.
    void SetChannelFromArray(int channel, int format, int dimension, ScriptingArray* values, int count);
    ScriptingArray* GetChannelArray(int channel, int format, int dimension) const;
    // Sub-mesh -1: the triangles of all sub-meshes.
    ScriptingArray* GetTrianglesArray(int subMesh) const;
    ScriptingArray* GetIndicesArray(int subMesh) const;
    // Sub-mesh -1 first leaves one sub-mesh and sets that.
    void SetIndicesFromArray(int subMesh, int topology, ScriptingArray* values, int count, bool calculateBounds);

    void Clear(bool keepVertexLayout);
    void MarkDynamic();
    void SetChannelsDirty(uint32_t channels, bool indices);
    // Channels the device cannot read (halves without half-float vertices) become floats; normals 3 floats.
    void ConvertUnsupportedChannelFormats();
    void UploadAndReleaseCpuData(bool markNoLongerReadable);

    // Indices, sub-meshes, bounds and normals.
    uint32_t GetSubMeshCount() const { return static_cast<uint32_t>(m_Shared->subMeshes.size()); }
    const SubMesh& GetSubMesh(uint32_t index) const { return m_Shared->subMeshes[index]; }
    bool SetIndices(const uint32_t* indices, uint32_t count, uint32_t subMesh, int topology, bool calculateBounds);
    bool SetIndices16(const uint16_t* indices, uint32_t count, uint32_t subMesh, int topology, bool calculateBounds);
    bool SetTriangles(const void* indices, uint32_t count, uint32_t subMesh, int topology, uint32_t options);
    void GetTriangles(std::vector<uint32_t>& out) const;
    void GetSubMeshTriangles(uint32_t subMesh, std::vector<uint32_t>& out) const;
    void GetIndices(uint32_t subMesh, std::vector<uint32_t>& out) const;
    const uint16_t* GetSubMeshIndexData(uint32_t subMesh) const;
    const dynamic_array<uint8_t>& GetIndexBuffer() const { return m_Shared->indexBuffer; }
    void SetSubMeshCount(uint32_t count, bool recalculateBounds);
    const AABB& GetBounds() const { return m_LocalAABB; }
    void SetBounds(const AABB& bounds);
    void RecalculateBounds();
    void RecalculateSubMeshBoundsAndNotify(uint32_t subMesh);
    void RecalculateNormals();
    uint32_t GetPrimitiveCount() const;
    DrawBuffersRange MakeDrawRange(uint32_t subMesh, bool tessellation) const;
    void SwapIndexBytes();

    // Users: linked at the head; unlinking clears the node.
    void AddUser(MeshUserNode& node);
    static void RemoveUser(MeshUserNode& node);
    void NotifyUsers(int event);
    bool HasUsers() const { return m_Users != nullptr; }
    // The object this mesh was made private for by InstantiateMeshForOwner; 0 for any other mesh.
    int32_t GetInstantiationOwner() const { return m_InstantiationOwner; }
    void SetInstantiationOwner(int32_t owner) { m_InstantiationOwner = owner; }
    // Blend shapes (MeshBlendShapes.cpp). Setting them re-lays the vertices out in the stream layout they ask.
    const BlendShapeData& GetBlendShapeData() const { return m_Shapes; }
    void SetBlendShapeData(const BlendShapeData& shapes);
    // The CPU deformation of the vertex stream holding the positions (with the normals and tangents that share
    // it): the stream copied into `output` (stride x vertex count bytes) with the blend shapes added at
    // `weights`, one per channel. False, with `output` empty, when the positions are not 3 floats at the start
    // of their stream or the CPU vertices were released.
    bool ApplyBlendShapes(const float* weights, uint32_t weightCount, dynamic_array<uint8_t>& output) const;
    const dynamic_array<BoneInfluence>& GetSkin() const { return m_Shared->skin; }
    // None, or one entry per vertex: other counts are refused.
    bool SetSkin(const BoneInfluence* influences, uint32_t count);
    // True when every bone index of the skin is below `boneCount`. The answer is cached until the skin's caches
    // are cleared; a negative bone index answers false until then.
    bool CheckBoneIndices(int boneCount);
    // The skin with 4, 2 or 1 bones per vertex (SharedMeshData::GetBoneWeights); none without a skin.
    const void* GetBoneWeights(int bonesPerVertex) { return m_Shared->GetBoneWeights(bonesPerVertex); }
    // The skin in that form as a static device vertex buffer (32, 16 or 4 bytes per vertex), made once; none
    // without a skin or while the mesh has no device buffers.
    GfxBuffer* GetSkinBuffer(int bonesPerVertex);
    void ReleaseSkinBuffers();
    const dynamic_array<Matrix4x4f>& GetBindPoses() const { return m_Shared->bindPoses; }
    void SetBindPoses(const Matrix4x4f* poses, uint32_t count);
    const dynamic_array<uint32_t>& GetBoneNameHashes() const { return m_BoneNameHashes; }
    void SetBoneNameHashes(const uint32_t* hashes, uint32_t count) { m_BoneNameHashes.assign(hashes, hashes + count); }
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    void SetRootBoneNameHash(uint32_t hash) { m_RootBoneNameHash = hash; }

    // The physics module's meshes of this one, made on first request and again after the positions or
    // indices changed.
    void* GetConvexCollisionMesh() { return m_CollisionMesh.GetConvexMesh(*this); }
    void* GetTriangleCollisionMesh() { return m_CollisionMesh.GetTriangleMesh(*this); }
    const CollisionMeshData& GetCollisionMeshData() const { return m_CollisionMesh; }
    int32_t GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int32_t flags) { m_MeshUsageFlags = flags; }
    // Builds the collision meshes the usage flags ask for.
    void AfterDataRead() override;

    // Combining (MeshCombine.cpp): the selected sub-meshes of `inputs` into this readable mesh, as one
    // sub-mesh or one per input, each placed by its matrix when `useMatrices`.
    void CombineMeshes(const CombineInstance* inputs, size_t count, bool mergeSubMeshes, bool useMatrices);
    // This mesh becomes `source` transformed by `matrix` (bind poses and blend shapes are not taken).
    void CopyTransformedFrom(const Mesh& source, const Matrix4x4f& matrix);

    // 8-bit colours are transferred in their stored order and used in the device's; the flag says which they
    // are in. The device order is the stored one on every back-end here, so only the flag moves.
    void RestoreCanonicalColorOrder(bool convert);
    void ApplyDeviceColorOrder(bool convert);

    // Shared records and the device.
    void UnshareMeshData();
    void UnshareRenderingData();
    // One more reference to the CPU data; the caller gives it back with Release.
    SharedMeshData* AcquireSharedMeshData();
    // Same for the device buffers, as a draw record takes them.
    SharedMeshRenderingData* AcquireSharedRenderingData();
    void UploadToDevice();
    // True when the output holds an index buffer or a stream.
    // The streams of `additionalStreams` (another mesh of as many vertices) follow this mesh's in the record and
    // in its declaration.
    bool GetMeshBuffers(MeshDrawBuffers& out, uint32_t requiredChannels, Mesh* additionalStreams = nullptr,
                        bool skipIndexAndDeclaration = false);
    void ReleaseDeviceBuffers();
    // After the device lost its context (its buffers hold zeros): uploads the CPU data again, or, when the
    // mesh no longer has it, gives the buffers up so that the mesh draws nothing.
    void ReloadDeviceBuffers();

private:
    friend class CompressedMesh;

    // Drops what was derived from the skin: its 2- and 1-bone forms, the largest bone index, the skin buffers.
    void ClearSkinCaches();
    void ComputeBounds();
    void RecalculateSubMeshBounds(uint32_t subMesh);
    void RecalculateSubMeshVertexRange(SubMesh& subMesh) const;
    void AppendSubMeshTriangles(uint32_t subMesh, std::vector<uint32_t>& out) const;
    // Shared part of the channel setters: re-lays the channel out when needed and copies the values in.
    bool SetChannelValues(int channel, VertexFormatPair format, const void* values, uint32_t count,
                          uint32_t elementBytes);
    bool CheckChannelCount(int channel, uint32_t count) const;
    void CombineVertices(const std::vector<CombineInstance>& inputs, bool useMatrices);
    void CombineIndices(const std::vector<CombineInstance>& inputs, bool mergeSubMeshes);

    SharedMeshData* m_Shared;
    SharedMeshRenderingData* m_Rendering;
    void ReadOldVertexLayout(TypeTreeSafeReader& transfer);
    // After a read: drops stored vertices a 16-bit index cannot reach and a skin that is not one per vertex.
    void CheckReadVertices();

    BlendShapeData m_Shapes;
    dynamic_array<uint32_t> m_BoneNameHashes{kMemVertexData};
    uint32_t m_RootBoneNameHash = 0;
    uint8_t m_MeshCompression = 0;
    int32_t m_MeshUsageFlags = 0;
    CollisionMeshData m_CollisionMesh;
    // -1 not computed, -2 a negative bone index was seen, else the largest bone index of the skin.
    int32_t m_MaxBoneIndex = -1;
    // For 4, 2 and 1 bones per vertex.
    GfxBuffer* m_SkinBuffers[3] = {};
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    uint32_t m_Flags = kVerticesDirty | kIndicesDirty;
    AABB m_LocalAABB = AABB::zero;
    MeshUserNode* m_Users = nullptr;
    uint32_t m_RenderHandle = 0;
    int32_t m_InstantiationOwner = 0;
};

// The owner's private mesh (what MeshFilter.mesh hands out): `mesh` itself when it already is the owner's,
// else a copy named "<name> Instance" when `mesh` has CPU vertices, else a reset mesh named after the owner
// (a new one when `mesh` is null). Outside play mode the copy is reported as a leak.
Mesh* InstantiateMeshForOwner(Mesh* mesh, Object& owner);

// Whole-mesh upload and draw helpers shared with the benchmarks: the index list a device receives, the
// authored indices followed by a triangle-list copy of every strip and quad sub-mesh, whose copy position
// is recorded in the sub-mesh. Empty when no sub-mesh needs a copy.
void BuildUploadIndices(const dynamic_array<uint8_t>& indexBuffer, dynamic_array<SubMesh>& subMeshes,
                        dynamic_array<uint16_t>& out);

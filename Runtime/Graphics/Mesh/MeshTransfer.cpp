/*
 * Moves a mesh to and from its serialized form with one template, so the order of the calls in
 * Mesh::Transfer is the order of the fields in the stream. Geometry travels either as plain index,
 * skin and vertex arrays or inside a CompressedMesh record, and the unused form is still present
 * but empty. A read first gives the mesh data of its own, fills it, corrects the byte order, and
 * then has CheckReadVertices drop what does not fit together. Layouts up to version 5 are rebuilt
 * from separate arrays by ReadOldVertexLayout.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/TransferKindTraits.h"

namespace
{
constexpr int kMeshVersion = 8;
// Every mesh field is hidden from inspection.
constexpr uint32_t kMeshFieldMeta = TransferMetaFlags::HideInEditor;

// Copies the first min(count, vertices) values into a channel laid out in its default format.
template <typename Value> void CopyOldMeshChannel(Mesh& mesh, int channel, const dynamic_array<Value>& values)
{
    // The copy below moves sizeof(Value) bytes per vertex, so Value has to be as large as the
    // channel's default format.
    const VertexFormatPair format = GetDefaultVertexFormats()[channel];
    const auto [at, stride] = mesh.GetChannelIterator(channel, format.format, format.dimension);
    // An array shorter than the mesh fills just the first vertices: two UVs for four vertices
    // write entries 0 and 1 and leave 2 and 3 as they were. A missing channel yields a null
    // pointer and the loop does not run.
    const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(values.size()), mesh.GetVertexCount());
    for (uint32_t v = 0; at != nullptr && v < count; ++v)
        std::memcpy(at + size_t(v) * stride, &values[v], sizeof(Value));
}

void ReportTooManyStoredMeshVertices(uint32_t count, int instanceID)
{
    ErrorStringObject(
        Format("Stored mesh of %u vertices exceeds the 65535 a mesh can index; the vertices are dropped", count)
            .c_str(),
        instanceID);
}
} // namespace

template <class TransferFunction> void Mesh::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    // A mesh holds no object references.
    if constexpr (std::is_same_v<TransferFunction, ReferenceRemapper>)
        return;
    constexpr bool kReading = kIsReadingTransfer<TransferFunction>;
    transfer.SetVersion(kMeshVersion);
    // Draw records may still hold the current data, so a read must not write into it. This has to
    // come before the reference to *m_Shared is taken below, because unsharing can replace that
    // object.
    if constexpr (kReading)
        UnshareMeshData();
    // Colours travel in their stored order.
    const bool deviceColorOrder = (m_Flags & kColorOrder) != 0;
    RestoreCanonicalColorOrder(true);

    SharedMeshData& shared = *m_Shared;
    transfer.TransferSTLStyleArray(shared.subMeshes, "m_SubMeshes", kMeshFieldMeta);
    transfer.Transfer(m_Shapes, "m_Shapes", kMeshFieldMeta);
    transfer.TransferSTLStyleArray(shared.bindPoses, "m_BindPose", kMeshFieldMeta);
    transfer.TransferSTLStyleArray(m_BoneNameHashes, "m_BoneNameHashes", kMeshFieldMeta);
    transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash", kMeshFieldMeta);
    // Read into a local first, so that an unknown level never reaches m_MeshCompression. It starts
    // from the current level, which therefore stands when a checked read finds no such field.
    uint8_t compression = m_MeshCompression;
    transfer.Transfer(compression, "m_MeshCompression", kMeshFieldMeta);
    transfer.Transfer(m_IsReadable, "m_IsReadable", kMeshFieldMeta);
    transfer.Transfer(m_KeepVertices, "m_KeepVertices", kMeshFieldMeta);
    transfer.Transfer(m_KeepIndices, "m_KeepIndices", kMeshFieldMeta);
    transfer.Align();
    // Levels past the last have no bit sizes: such a record is corrupt, and what it stores is not taken.
    const bool knownLevel = compression <= kMaxMeshCompression;
    if (knownLevel)
        m_MeshCompression = compression;
    // With this flag even a mesh that has a compression level stores its plain arrays. Reader and
    // writer must agree on it, since the stream's level alone does not tell which form was used.
    const bool raw = transfer.IsFlagSet(TransferFlags::IgnoreGameObjectLink);
    // Level 0 is plain, level 1 is compressed, and level 3 with the raw flag is plain again. An
    // unknown level such as 4 also counts as compressed, which keeps the stored arrays out of the
    // mesh.
    const bool compressed = compression > 0 && !raw;

    // A compressed mesh stores these three empty and carries them in the compressed record instead.
    dynamic_array<uint8_t> emptyIndices(kMemTempAlloc);
    dynamic_array<BoneInfluence> emptySkin(kMemTempAlloc);
    VertexData emptyVertices;
    const bool intoMesh = !compressed;
    // The temporaries keep the fields in place in both forms. On a read they also take in whatever
    // a compressed mesh has stored here, without touching the mesh's own indices.
    transfer.TransferSTLStyleArray(intoMesh ? shared.indexBuffer : emptyIndices, "m_IndexBuffer", kMeshFieldMeta);
    transfer.Align();
    // The answer concerns the field just transferred, so it must be taken before m_Skin goes
    // through.
    const bool readIndices = DidReadLastField(transfer);
    transfer.TransferSTLStyleArray(intoMesh ? shared.skin : emptySkin, "m_Skin", kMeshFieldMeta);
    bool oldVertexLayout = false;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        oldVertexLayout = intoMesh && transfer.IsVersionAtMost(5);
    bool readVertices = false;
    if (oldVertexLayout)
    {
        if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
            ReadOldVertexLayout(transfer);
    }
    else
    {
        transfer.Transfer(intoMesh ? shared.vertexData : emptyVertices, "m_VertexData", kMeshFieldMeta);
        readVertices = DidReadLastField(transfer);
    }
    transfer.Align();
    if constexpr (kReading)
    {
        // Indices and vertices travel as plain bytes, which a swapping reader cannot put in order
        // by itself. An array that was not read still holds native values and would be spoiled by
        // a swap, hence the two conditions.
        if (intoMesh && IsSwappedTransfer(transfer))
        {
            if (readIndices)
                SwapIndexBytes();
            if (readVertices)
                shared.vertexData.SwapByteOrder();
        }
    }

    CompressedMesh record;
    if constexpr (!kReading)
    {
        if (compressed)
            record.Compress(*this, compression);
    }
    // Transferred in both forms, so an uncompressed mesh carries an empty record here and the
    // fields after it keep their place.
    transfer.Transfer(record, "m_CompressedMesh", kMeshFieldMeta);
    if constexpr (kReading)
    {
        // A checked read may find no record. The mesh then keeps the vertices it had and is not
        // decompressed from an empty record.
        if (compressed && DidReadLastField(transfer))
        {
            if (knownLevel)
                record.Decompress(*this);
            else
                ErrorStringObject("Corrupt compressed mesh", GetInstanceID());
        }
        // Runs after both the swap and the decompression, since before them the indices and counts
        // are not yet the final ones.
        CheckReadVertices();
        m_Flags |= kVerticesDirty | kIndicesDirty;
    }
    // Undoes the canonical order set at the start, after a write as well as after a read. An early
    // return between the two would leave the mesh in the wrong colour order.
    if (deviceColorOrder)
        ApplyDeviceColorOrder(true);

    transfer.Transfer(m_LocalAABB, "m_LocalAABB", kMeshFieldMeta);
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", kMeshFieldMeta);
    // Cooked physics meshes are read and handed over, never written.
    std::vector<uint8_t> convex;
    std::vector<uint8_t> triangle;
    // On a write both arrays are empty and store a zero count each. On a read they are consumed
    // even without a physics module, which just means nobody receives them.
    transfer.TransferSTLStyleArray(convex, "m_BakedConvexCollisionMesh", kMeshFieldMeta);
    transfer.Align();
    transfer.TransferSTLStyleArray(triangle, "m_BakedTriangleCollisionMesh", kMeshFieldMeta);
    transfer.Align();
    if constexpr (kReading)
    {
        if (GetIPhysics() != nullptr)
            m_CollisionMesh.ReadCooked(convex, triangle);
    }
}

// Collects the separate arrays first, then builds the vertex channels from those that are not
// empty. The number of positions sets the vertex count, so without positions the mesh gets none,
// whatever the other arrays hold.
void Mesh::ReadOldVertexLayout(TypeTreeSafeReader& transfer)
{
    dynamic_array<Vector3f> positions(kMemTempAlloc);
    dynamic_array<Vector2f> uv0(kMemTempAlloc);
    dynamic_array<Vector2f> uv1(kMemTempAlloc);
    dynamic_array<Vector4f> tangents(kMemTempAlloc);
    dynamic_array<Vector3f> normals(kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    transfer.TransferSTLStyleArray(positions, "m_Vertices", kMeshFieldMeta);
    transfer.TransferSTLStyleArray(uv0, "m_UV", kMeshFieldMeta);
    transfer.TransferSTLStyleArray(uv1, "m_UV1", kMeshFieldMeta);
    transfer.TransferSTLStyleArray(tangents, "m_Tangents", kMeshFieldMeta);
    transfer.TransferSTLStyleArray(normals, "m_Normals", kMeshFieldMeta);
    transfer.TransferSTLStyleArray(colors, "m_Colors", kMeshFieldMeta);

    const auto count = static_cast<uint32_t>(positions.size());
    // Nothing has been changed yet, so the mesh keeps its former vertices here, unlike in
    // CheckReadVertices, which empties them.
    if (count > kMaxVertexCount)
    {
        ReportTooManyStoredMeshVertices(count, GetInstanceID());
        return;
    }
    uint32_t mask = 0;
    const auto add = [&mask](bool present, int channel) { mask |= present ? 1u << channel : 0u; };
    add(!positions.empty(), kVertexChannelPosition);
    add(!normals.empty(), kVertexChannelNormal);
    add(!colors.empty(), kVertexChannelColor);
    add(!uv0.empty(), kVertexChannelTexCoord0);
    add(!uv1.empty(), kVertexChannelTexCoord1);
    add(!tangents.empty(), kVertexChannelTangent);
    // Vertices of this count and set are kept only when every channel is in its default format: the copies
    // below write through those.
    bool keep = GetVertexCount() == count && GetChannelMask() == mask;
    for (int channel = 0; keep && channel < kVertexChannelCount; ++channel)
    {
        const ChannelInfo& info = GetVertexData().GetChannel(channel);
        const VertexFormatPair format = GetDefaultVertexFormats()[channel];
        keep = !HasChannel(channel) || (info.format == format.format && info.dimension == format.dimension);
    }
    if (!keep)
        ResizeVertices(count, mask, mask, GetDefaultVertexFormats(), GetStreamLayout());
    CopyOldMeshChannel(*this, kVertexChannelPosition, positions);
    CopyOldMeshChannel(*this, kVertexChannelNormal, normals);
    CopyOldMeshChannel(*this, kVertexChannelColor, colors);
    CopyOldMeshChannel(*this, kVertexChannelTexCoord0, uv0);
    CopyOldMeshChannel(*this, kVertexChannelTexCoord1, uv1);
    CopyOldMeshChannel(*this, kVertexChannelTangent, tangents);
}

// The order matters: dropping the vertices makes the count zero, and the skin and indices are then
// measured against that new count and go as well.
void Mesh::CheckReadVertices()
{
    const uint32_t count = GetVertexCount();
    if (count > kMaxVertexCount)
    {
        ReportTooManyStoredMeshVertices(count, GetInstanceID());
        VertexData empty;
        m_Shared->vertexData.Swap(empty);
    }
    const size_t skin = m_Shared->skin.size();
    // An empty skin is valid for any vertex count. Otherwise there must be exactly one entry per
    // vertex.
    if (skin != 0 && skin != GetVertexCount())
    {
        ErrorStringObject(Format("Stored mesh skin of %zu entries does not match its %u vertices; the skin is dropped",
                                 skin, GetVertexCount())
                              .c_str(),
                          GetInstanceID());
        m_Shared->skin.clear();
    }
    // The setter keeps every index below the vertex count; stored ones are not held to it, and a draw would
    // fetch past the vertex buffers with them.
    const dynamic_array<uint8_t>& indexBuffer = m_Shared->indexBuffer;
    // Steps through 16-bit indices held as bytes. A cut record can leave an odd byte at the end,
    // and the at + 1 test keeps the copy from running past it.
    for (size_t at = 0; at + 1 < indexBuffer.size(); at += 2)
    {
        uint16_t index = 0;
        std::memcpy(&index, indexBuffer.data() + at, sizeof index);
        if (index < GetVertexCount())
            continue;
        ErrorStringObject(
            Format("Stored mesh indices reference vertex %u of %u; the indices are dropped", index, GetVertexCount())
                .c_str(),
            GetInstanceID());
        m_Shared->indexBuffer.clear();
        // The sub-meshes are emptied but not removed, so their number stays while none of them
        // points into the cleared buffer.
        for (SubMesh& subMesh : m_Shared->subMeshes)
            subMesh = SubMesh();
        // One bad index settles the matter for the whole buffer, which is empty now.
        break;
    }
}

VANTO_IMPLEMENT_TRANSFERS(Mesh);

/*
 * Checks the stored form of a mesh by writing it, reading it back and looking at individual bytes
 * in between. WriteMeshBytes and ReadMeshStream make the round trip, with the reader type choosing
 * native or swapped byte order. BigEndianMeshBytes builds a foreign-endian stream by hand, and
 * StoredOldMesh goes through a generated type tree to stand for an older layout. The remaining
 * cases damage, cut or strip the stored data and expect a mesh whose parts still agree with each
 * other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Graphics/Mesh/CompressedMesh.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/StreamWriter.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/MeshWriter.h"

namespace
{
using MeshTransferTest = MeshDeviceTest;

// The reader type selects the entry point, TransferRead for native bytes and TransferSwappedRead
// for reversed ones. The flags must match those used for the write: bytes written raw need
// IgnoreGameObjectLink here, or a compressed level sends the read to the record.
template <typename Reader> void ReadMeshStream(Mesh& mesh, const dynamic_array<uint8_t>& bytes, uint32_t flags = 0)
{
    MemoryCacheReader cache(bytes);
    Reader reader(flags, kMemDefault);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    if constexpr (std::is_same_v<Reader, StreamReader>)
        mesh.TransferRead(reader);
    else
        mesh.TransferSwappedRead(reader);
    reader.GetCachedReader().End();
}

// With raw set, a mesh that has a compression level stores its plain arrays, and the bytes then
// have to be read with the matching flag.
dynamic_array<uint8_t> WriteMeshBytes(Mesh& mesh, bool raw = false)
{
    dynamic_array<uint8_t> bytes(kMemDefault);
    WriteMesh(mesh, raw, bytes);
    return bytes;
}

// A cube with colours, a skin, a second (strip) sub-mesh, bind poses and bone hashes.
void FillTransferTestMesh(Mesh& mesh)
{
    MakePrimitiveMesh(mesh, PrimitiveMeshKind::Cube);
    std::vector<uint8_t> colors(mesh.GetVertexCount() * 4);
    // Steps of 11 wrap at 256, so byte 24 is 264 - 256 = 8. Neighbouring bytes differ, which makes
    // a swapped colour component show up.
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = static_cast<uint8_t>(i * 11);
    mesh.SetColors32(colors.data(), mesh.GetVertexCount());
    std::vector<BoneInfluence> skin(mesh.GetVertexCount());
    for (uint32_t v = 0; v < skin.size(); ++v)
    {
        // Two weights that sum to one, with the first bone alternating between 0 and 1 by vertex,
        // so a shifted or shortened skin can be recognised from a single entry.
        skin[v].weight[0] = 0.75f;
        skin[v].weight[1] = 0.25f;
        skin[v].boneIndex[0] = int32_t(v % 2);
        skin[v].boneIndex[1] = 2;
    }
    mesh.SetSkin(skin.data(), mesh.GetVertexCount());
    // The second sub-mesh has to exist before the strip can be put into it. False is also what the
    // other tests pass here.
    mesh.SetSubMeshCount(2, false);
    const uint32_t strip[] = {0, 1, 2, 3};
    mesh.SetIndices(strip, 4, 1, kPrimitiveTriangleStrip, true);
}

// Compares two meshes exactly, down to the vertex and skin bytes, so it suits plain round trips
// and not compressed ones, which round their values. The sizes are asserted before each memcmp,
// because the comparison uses one mesh's length for both.
void ExpectSameMesh(const Mesh& read, const Mesh& written)
{
    ASSERT_EQ(read.GetVertexCount(), written.GetVertexCount());
    EXPECT_EQ(read.GetChannelMask(), written.GetChannelMask());
    const VertexData& a = read.GetVertexData();
    const VertexData& b = written.GetVertexData();
    ASSERT_EQ(a.GetDataSize(), b.GetDataSize());
    EXPECT_EQ(0, std::memcmp(a.GetDataPtr(), b.GetDataPtr(), a.GetDataSize()));
    EXPECT_EQ(std::vector<uint8_t>(read.GetIndexBuffer().begin(), read.GetIndexBuffer().end()),
              std::vector<uint8_t>(written.GetIndexBuffer().begin(), written.GetIndexBuffer().end()));
    ASSERT_EQ(read.GetSubMeshCount(), written.GetSubMeshCount());
    for (uint32_t s = 0; s < read.GetSubMeshCount(); ++s)
    {
        EXPECT_EQ(read.GetSubMesh(s).firstByte, written.GetSubMesh(s).firstByte);
        EXPECT_EQ(read.GetSubMesh(s).indexCount, written.GetSubMesh(s).indexCount);
        EXPECT_EQ(read.GetSubMesh(s).topology, written.GetSubMesh(s).topology);
        EXPECT_EQ(read.GetSubMesh(s).vertexCount, written.GetSubMesh(s).vertexCount);
    }
    ASSERT_EQ(read.GetSkin().size(), written.GetSkin().size());
    EXPECT_EQ(
        0, std::memcmp(read.GetSkin().data(), written.GetSkin().data(), read.GetSkin().size() * sizeof(BoneInfluence)));
    EXPECT_EQ(read.GetBounds().m_Center, written.GetBounds().m_Center);
    EXPECT_EQ(read.GetBounds().m_Extent, written.GetBounds().m_Extent);
    EXPECT_EQ(read.CanAccess(), written.CanAccess());
    EXPECT_EQ(read.GetMeshCompression(), written.GetMeshCompression());
}

// Where the four flag bytes start in a mesh with no name, one sub-mesh and no shapes, poses or hashes.
constexpr size_t kMeshTransferFlagsAt = 4 + (4 + 44) + 16 + 4 + 4 + 4;

// Big-endian stream bytes, built field by field.
class BigEndianMeshBytes
{
public:
    // Appends the highest byte first, with shifts of 24, 16, 8 and 0, so 258 becomes 00 00 01 02
    // on any machine. Like its siblings it returns the builder, which lets a record be written as
    // one chain.
    BigEndianMeshBytes& U32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            m_Bytes.push_back(static_cast<uint8_t>(value >> (24 - 8 * i)));
        return *this;
    }
    // Takes the bit pattern of the float and sends it through U32, so 1.0f is stored as 3F 80 00
    // 00.
    BigEndianMeshBytes& F32(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return U32(bits);
    }
    // Appends bytes as given. The builder does not align anything, so the caller has to supply the
    // padding.
    BigEndianMeshBytes& Bytes(std::initializer_list<uint8_t> bytes)
    {
        m_Bytes.insert(m_Bytes.end(), bytes);
        return *this;
    }
    BigEndianMeshBytes& Zeros(size_t count)
    {
        m_Bytes.insert(m_Bytes.end(), count, 0);
        return *this;
    }
    // Copies the bytes into the array type the readers take. The builder keeps its own and could
    // go on growing.
    dynamic_array<uint8_t> Get() const
    {
        dynamic_array<uint8_t> bytes(kMemDefault);
        bytes.assign(m_Bytes.data(), m_Bytes.data() + m_Bytes.size());
        return bytes;
    }

private:
    std::vector<uint8_t> m_Bytes;
};

// Mesh data as an older writer stored it: version 5 keeps separate vertex arrays, version-1 sub-meshes a
// strip flag. Only the fields a test needs; a checked read leaves the others alone.
struct StoredOldSubMesh
{
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    uint32_t isTriStrip = 0;
    static const char* GetTypeString() { return "SubMesh"; }
    // The field names are what a checked read matches on, so they have to be spelled as the
    // reading side knows them. Version 1 marks the form with a strip flag in place of a topology.
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        transfer.Transfer(isTriStrip, "isTriStrip");
    }
};

struct StoredOldMesh
{
    // Variable so that the same fields can be presented under another version: 5 makes the reader
    // take the separate arrays, 8 makes it expect the current layout.
    int version = 5;
    std::vector<StoredOldSubMesh> subMeshes;
    uint8_t compression = 0;
    std::vector<uint8_t> indexBuffer;
    std::vector<Vector3f> vertices;
    std::vector<Vector2f> uv;
    static const char* GetTypeString() { return "Mesh"; }
    // Runs once on a generator and once on a writer, and both passes must visit the same fields in
    // the same order, or the type tree would not describe the bytes.
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        EngineString name("old");
        transfer.TransferString(name, "m_Name");
        transfer.Align();
        transfer.SetVersion(version);
        transfer.TransferSTLStyleArray(subMeshes, "m_SubMeshes");
        transfer.Transfer(compression, "m_MeshCompression");
        // The level is a single byte, so the stream is padded before the count of the index array.
        transfer.Align();
        transfer.TransferSTLStyleArray(indexBuffer, "m_IndexBuffer");
        transfer.Align();
        transfer.TransferSTLStyleArray(vertices, "m_Vertices");
        transfer.TransferSTLStyleArray(uv, "m_UV");
    }
};

// Describes the stored struct in a type tree, writes it with the same Transfer, then lets a
// checked reader match the two by field name against the current Mesh. Fields of Mesh that the
// tree lacks keep their values. The struct must not be altered between the two passes.
void ReadStoredOldMesh(Mesh& mesh, StoredOldMesh& stored)
{
    TypeTree tree(kMemTest);
    tree.Init();
    {
        TypeTreeGenerator generator(0, tree, &stored, sizeof(stored));
        generator.BeginTransfer("Base", "Mesh", &stored, 0);
        stored.Transfer(generator);
        generator.EndTransfer();
    }
    dynamic_array<uint8_t> bytes(kMemDefault);
    {
        MemoryCacheWriter cache(bytes);
        StreamWriter writer(0);
        writer.GetCachedWriter().InitWrite(cache);
        stored.Transfer(writer);
        ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
    }
    MemoryCacheReader cache(bytes);
    // The reader works from the cache over these bytes and from the tree's root, so both have to
    // live until ReadObject returns.
    TypeTreeSafeReader reader(0, kMemDefault, cache, 0, bytes.size(), tree.Root());
    EXPECT_TRUE(reader.ReadObject(mesh));
}
} // namespace

TEST_F(MeshTransferTest, WrittenThenReadEqualsTheSource)
{
    Mesh& written = MakeMesh();
    FillTransferTestMesh(written);
    Mesh& read = MakeMesh();
    // Both sides use the default flags and the mesh has no compression level, so the geometry goes
    // through the plain arrays.
    ReadMeshStream<StreamReader>(read, WriteMeshBytes(written));
    ExpectSameMesh(read, written);
    EXPECT_EQ(read.GetSubMesh(1).topology, kPrimitiveTriangleStrip);

    // A compressed mesh written with the raw-data flag keeps its vertices exactly, and reads them back so.
    written.SetMeshCompression(3);
    Mesh& raw = MakeMesh();
    // The flag is needed on both sides. The level itself still travels, so ExpectSameMesh also
    // finds 3 in the mesh that was read.
    ReadMeshStream<StreamReader>(raw, WriteMeshBytes(written, true), TransferFlags::IgnoreGameObjectLink);
    ExpectSameMesh(raw, written);
}

TEST_F(MeshTransferTest, CompressedMeshTravelsInItsRecord)
{
    Mesh& written = MakeMesh();
    FillTransferTestMesh(written);
    written.SetMeshCompression(1);
    const dynamic_array<uint8_t> bytes = WriteMeshBytes(written);
    // The raw index buffer and skin are stored empty (the second sub-mesh moves the flags by 44 bytes).
    uint32_t counts[2] = {1, 1};
    // For a single sub-mesh the flags start at byte 80. The second one and the four flag bytes
    // move this to 80 + 44 + 4 = 128, where the index count stands, directly followed by the skin
    // count because an empty index array has no bytes.
    std::memcpy(counts, bytes.data() + kMeshTransferFlagsAt + 44 + 4, 8);
    EXPECT_EQ(counts[0], 0u);
    EXPECT_EQ(counts[1], 0u);
    EXPECT_LT(bytes.size(), WriteMeshBytes(written, true).size());

    Mesh& read = MakeMesh();
    ReadMeshStream<StreamReader>(read, bytes);
    EXPECT_EQ(read.GetChannelMask(), written.GetChannelMask());
    // Compression rounds positions and weights but must give the indices back exactly, since an
    // index that is off by one names another vertex.
    EXPECT_EQ(std::vector<uint8_t>(read.GetIndexBuffer().begin(), read.GetIndexBuffer().end()),
              std::vector<uint8_t>(written.GetIndexBuffer().begin(), written.GetIndexBuffer().end()));
    std::vector<Vector3f> a(read.GetVertexCount()), b(written.GetVertexCount());
    read.GetVertices(a.data());
    written.GetVertices(b.data());
    // One step of 20 bits over a range of 1 is about 0.00000095, so the tolerance leaves room for
    // no more than a single step.
    for (size_t v = 0; v < a.size(); ++v)
    {
        // 20 bits over a range of 1.
        EXPECT_NEAR(a[v].x, b[v].x, 1e-6f);
        EXPECT_NEAR(a[v].z, b[v].z, 1e-6f);
    }
    ASSERT_EQ(read.GetSkin().size(), written.GetSkin().size());
    // The stored weight has 31 steps: 0.75 * 31 = 23.25, which becomes 23, so the value comes back
    // as 23/31 and not as 0.75.
    EXPECT_NEAR(read.GetSkin()[3].weight[0], 23.0f / 31, 1e-6f);
}

TEST_F(MeshTransferTest, AResizedMeshWritesItsSkinAtTheNewVertexCountIntoTheCompressedRecord)
{
    Mesh& written = MakeMesh();
    FillTransferTestMesh(written);
    std::vector<Vector3f> fewer(5, Vector3f(1, 1, 1));
    // Both sub-meshes have to give up their indices first. The cube's refer to vertices beyond the
    // fifth, and SetVertices would refuse to shrink below them.
    written.SetIndices(nullptr, 0, 0, kPrimitiveTriangles, false);
    written.SetIndices(nullptr, 0, 1, kPrimitiveTriangles, false);
    ASSERT_TRUE(written.SetVertices(fewer.data(), 5));
    written.SetMeshCompression(2);
    LogCapture log;
    Mesh& read = MakeMesh();
    ReadMeshStream<StreamReader>(read, WriteMeshBytes(written));
    // A skin still holding the cube's 24 entries against 5 vertices would be reported and dropped
    // by the check after the read, so an empty log shows that the sizes agree.
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(read.GetVertexCount(), 5u);
    // The skin followed the positions to five entries, the first five of the original's.
    ASSERT_EQ(read.GetSkin().size(), 5u);
    EXPECT_NEAR(read.GetSkin()[3].weight[0], 0.75f, 1.0f / 31);
    // The first bone is the vertex number modulo 2, so vertex 3 must have bone 1. Any shift by one
    // entry would give 0 here.
    EXPECT_EQ(read.GetSkin()[3].boneIndex[0], 1);
    EXPECT_EQ(read.GetSkin()[4].boneIndex[1], 2);

    // Clear takes the skin with the vertices.
    written.Clear(false);
    EXPECT_TRUE(written.GetSkin().empty());
}

TEST_F(MeshTransferTest, EveryCutOfAStoredMeshReadsIntoAConsistentMesh)
{
    Mesh& written = MakeMesh();
    FillTransferTestMesh(written);
    // Level 0 exercises the plain arrays and level 2 the compressed record, because a cut hits
    // different fields in each.
    for (int level : {0, 2})
    {
        written.SetMeshCompression(level);
        const dynamic_array<uint8_t> whole = WriteMeshBytes(written);
        // Steps of 3 start with an empty stream and also end inside four-byte values, so counts
        // and floats get cut in the middle.
        for (size_t length = 0; length <= whole.size(); length += 3)
        {
            dynamic_array<uint8_t> cut(kMemDefault);
            cut.assign(whole.begin(), whole.begin() + length);
            // Complaints about damaged data are expected here and are not counted. The test looks
            // at the state of the mesh alone.
            LogCapture log;
            // The swapped pass misreads native bytes on purpose. On a little-endian machine a
            // count of 24 turns into 402653184, so it also tries absurd array lengths.
            for (bool swapped : {false, true})
            {
                Mesh& read = MakeMesh();
                if (swapped)
                    ReadMeshStream<SwappedStreamReader>(read, cut);
                else
                    ReadMeshStream<StreamReader>(read, cut);
                ASSERT_LE(read.GetVertexCount(), Mesh::kMaxVertexCount);
                ASSERT_TRUE(read.GetSkin().empty() || read.GetSkin().size() == read.GetVertexCount());
                // Bounds and triangles walk the vertices and the index buffer, so inconsistent
                // sizes left by a cut would show here as reads out of range.
                read.RecalculateBounds();
                std::vector<uint32_t> triangles;
                read.GetTriangles(triangles);
            }
        }
    }
}

TEST_F(MeshTransferTest, FlagBytesFollowEachOtherAndTheMeshEndsWithEmptyCollisionArrays)
{
    Mesh& mesh = MakeMesh();
    const Vector3f position(1, 2, 3);
    mesh.SetVertices(&position, 1);
    mesh.SetMeshCompression(2);
    mesh.SetKeepIndices(true);
    const dynamic_array<uint8_t> bytes = WriteMeshBytes(mesh);
    // In stream order these are the compression level 2, readable 1, keep-vertices 0 and
    // keep-indices 1, one byte each. Together they fill four bytes, so the alignment after them
    // adds nothing.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + kMeshTransferFlagsAt, bytes.begin() + kMeshTransferFlagsAt + 4),
              (std::vector<uint8_t>{2, 1, 0, 1}));
    // No padding: the empty index buffer's count follows straight away.
    uint32_t indexCount = 7;
    // The variable starts at 7, so the zero checked next must have come from the stream.
    std::memcpy(&indexCount, bytes.data() + kMeshTransferFlagsAt + 4, 4);
    EXPECT_EQ(indexCount, 0u);
    // The last eight bytes are the zero counts of the convex and the triangle collision arrays,
    // which are present even though a write never fills them.
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 8, bytes.end()), std::vector<uint8_t>(8, 0));

    CompressedMesh empty;
    dynamic_array<uint8_t> record(kMemDefault);
    MemoryCacheWriter cache(record);
    StreamWriter writer(0);
    writer.GetCachedWriter().InitWrite(cache);
    empty.Transfer(writer);
    ASSERT_TRUE(writer.GetCachedWriter().CompleteWriting());
    // The big-endian test stands in 164 zero bytes for this record, so a change to its size has to
    // be carried over there.
    EXPECT_EQ(record.size(), 164u);
}

TEST_F(MeshTransferTest, UnknownCompressionLevelIsCorruptAndLeavesTheMesh)
{
    Mesh& written = MakeMesh();
    FillTransferTestMesh(written);
    // One sub-mesh brings the flags back to the plain offset, without the extra 44 bytes, so the
    // next write to the byte array hits the compression level.
    written.SetSubMeshCount(1, false);
    written.SetMeshCompression(1);
    dynamic_array<uint8_t> bytes = WriteMeshBytes(written);
    // Level 4 is above the highest known one. It is patched into the bytes because the test needs
    // a stream with a level the reader does not know.
    bytes[kMeshTransferFlagsAt] = 4;

    Mesh& target = MakeMesh();
    // The target has geometry of its own, so the test can tell untouched data from data that was
    // merely left empty.
    MakePrimitiveMesh(target, PrimitiveMeshKind::Quad);
    const std::vector<uint8_t> before(target.GetVertexData().GetDataPtr(),
                                      target.GetVertexData().GetDataPtr() + target.GetVertexData().GetDataSize());
    const std::vector<uint8_t> indicesBefore(target.GetIndexBuffer().begin(), target.GetIndexBuffer().end());
    LogCapture log;
    ReadMeshStream<StreamReader>(target, bytes);
    EXPECT_EQ(log.CountOf("Corrupt compressed mesh"), 1u);
    // The unknown level must not be adopted either, so the target keeps its own level of 0.
    EXPECT_EQ(target.GetMeshCompression(), 0);
    ASSERT_EQ(target.GetVertexData().GetDataSize(), before.size());
    EXPECT_EQ(0, std::memcmp(target.GetVertexData().GetDataPtr(), before.data(), before.size()));
    EXPECT_EQ(std::vector<uint8_t>(target.GetIndexBuffer().begin(), target.GetIndexBuffer().end()), indicesBefore);
}

TEST_F(MeshTransferTest, BigEndianFileSwapsIndicesAndVertices)
{
    // The calls below follow the field order of Mesh::Transfer one by one, padding included. A
    // field added or moved there has to be added or moved here at the same place.
    BigEndianMeshBytes bytes;
    bytes.U32(0);                                    // name
    bytes.U32(1).U32(0).U32(2).U32(0).U32(0).U32(1); // one sub-mesh: 0, 2, triangles, vertex 0, 1 vertex
    bytes.Zeros(24);                                 // its bounds
    bytes.Zeros(16).U32(0).U32(0).U32(0);            // shapes, poses, hashes, root hash
    bytes.Bytes({0, 1, 0, 0});                       // flags
    bytes.U32(2).Bytes({0x00, 0x01, 0, 0});          // index buffer (1; 256 unswapped), padded
    bytes.U32(0);                                    // skin
    bytes.U32(1).U32(2).U32(8).Bytes({0, 0, 0, 3});  // positions only, two vertices
    bytes.Zeros(7 * 4);                              // the other seven channels
    bytes.U32(24).F32(1.0f).F32(2.0f).F32(-3.0f);    // the vertices
    bytes.F32(4.0f).F32(5.0f).F32(6.0f);
    bytes.Zeros(164);                                   // empty compressed record
    bytes.F32(1).F32(2).F32(3).F32(0.5f).F32(0).F32(0); // bounds
    bytes.U32(0).U32(0).U32(0);                         // usage, collision arrays

    Mesh& mesh = MakeMesh();
    ReadMeshStream<SwappedStreamReader>(mesh, bytes.Get());
    // The stored index bytes 00 01 mean 1. Left unswapped they would read as 256, which is beyond
    // the two vertices, and the check after the read would have emptied the buffer.
    ASSERT_EQ(mesh.GetIndexBuffer().size(), 2u);
    uint16_t index = 0;
    std::memcpy(&index, mesh.GetIndexBuffer().data(), 2);
    EXPECT_EQ(index, 1);
    ASSERT_EQ(mesh.GetVertexCount(), 2u);
    Vector3f positions[2];
    mesh.GetVertices(positions);
    // The vertex block travels as bytes and is swapped separately from the indices, so its floats
    // are checked on their own.
    EXPECT_EQ(positions[0], Vector3f(1, 2, -3));
    EXPECT_EQ(positions[1], Vector3f(4, 5, 6));
    EXPECT_EQ(mesh.GetBounds().m_Extent, Vector3f(0.5f, 0, 0));
}

TEST_F(MeshTransferTest, OldLayoutsReadThroughTheirTypeTree)
{
    StoredOldMesh stored;
    // The first sub-mesh starts at byte 0 with its strip flag set. The second starts at byte 6,
    // after three indices of two bytes, and is an ordinary triangle.
    stored.subMeshes = {{0, 3, 1}, {6, 3, 0}};
    stored.indexBuffer = {0, 0, 1, 0, 2, 0, 1, 0, 2, 0, 3, 0};
    stored.vertices = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)};
    // Two UVs for four vertices on purpose, to see what happens to the vertices the array does not
    // reach.
    stored.uv = {Vector2f(0.25f, 0.5f), Vector2f(0.75f, 1)};
    Mesh& mesh = MakeMesh();
    ReadStoredOldMesh(mesh, stored);
    EXPECT_STREQ(mesh.GetName(), "old");
    ASSERT_EQ(mesh.GetSubMeshCount(), 2u);
    EXPECT_EQ(mesh.GetSubMesh(0).topology, kPrimitiveTriangleStrip);
    EXPECT_EQ(mesh.GetSubMesh(1).topology, kPrimitiveTriangles);
    ASSERT_EQ(mesh.GetVertexCount(), 4u);
    // The arrays that were not stored must not turn into channels, so the mask has just the two
    // bits for positions and the first UV set.
    EXPECT_EQ(mesh.GetChannelMask(), (1u << kVertexChannelPosition) | (1u << kVertexChannelTexCoord0));
    std::vector<float> uv(8);
    mesh.GetChannel(kVertexChannelTexCoord0, {kElementFloat32, 2}, uv.data());
    // The first two UVs come from the file and the other two vertices are left at zero.
    EXPECT_EQ(uv, (std::vector<float>{0.25f, 0.5f, 0.75f, 1, 0, 0, 0, 0}));
    std::vector<Vector3f> positions(4);
    mesh.GetVertices(positions.data());
    EXPECT_EQ(positions[2], Vector3f(1, 1, 0));
}

TEST_F(MeshTransferTest, CompressedMeshWithoutItsRecordKeepsItsVertices)
{
    Mesh& mesh = MakeMesh();
    MakePrimitiveMesh(mesh, PrimitiveMeshKind::Quad);
    const uint32_t mask = mesh.GetChannelMask();
    StoredOldMesh stored;
    // Under version 8 with level 1 the reader expects a compressed record, which this tree does
    // not have. The index 5 and the position (9, 9, 9) are bait that must not end up in the mesh.
    stored.version = 8;
    stored.compression = 1;
    stored.indexBuffer = {5, 0};
    stored.vertices = {Vector3f(9, 9, 9)};
    LogCapture log;
    ReadStoredOldMesh(mesh, stored);
    EXPECT_EQ(log.Count(), 0u);
    EXPECT_EQ(mesh.GetVertexCount(), 4u);
    EXPECT_EQ(mesh.GetChannelMask(), mask);
    // The quad's six indices of two bytes each are still there. The stored array of two bytes went
    // into a temporary.
    EXPECT_EQ(mesh.GetIndexBuffer().size(), 12u);
}

TEST_F(MeshTransferTest, PrimitivesFaceOutwardWithUnitNormals)
{
    struct Case
    {
        PrimitiveMeshKind kind;
        uint32_t vertices;
        uint32_t indices;
    };
    // The cube has 6 faces of 4 vertices and 6 indices, which gives 24 and 36. The plane has 11 *
    // 11 = 121 vertices and 10 * 10 cells of 6 indices, which gives 600.
    for (const Case& c : {Case{PrimitiveMeshKind::Cube, 24, 36}, Case{PrimitiveMeshKind::Quad, 4, 6},
                          Case{PrimitiveMeshKind::Plane, 121, 600}})
    {
        Mesh& mesh = MakeMesh();
        MakePrimitiveMesh(mesh, c.kind);
        ASSERT_EQ(mesh.GetVertexCount(), c.vertices);
        std::vector<uint32_t> triangles;
        mesh.GetTriangles(triangles);
        ASSERT_EQ(triangles.size(), c.indices);
        std::vector<Vector3f> positions(c.vertices), normals(c.vertices);
        mesh.GetVertices(positions.data());
        mesh.GetChannel(kVertexChannelNormal, {kElementFloat32, 3}, normals.data());
        for (size_t t = 0; t < triangles.size(); t += 3)
        {
            const Vector3f& a = positions[triangles[t]];
            const Vector3f& b = positions[triangles[t + 1]];
            const Vector3f& d = positions[triangles[t + 2]];
            const Vector3f e1(b.x - a.x, b.y - a.y, b.z - a.z), e2(d.x - a.x, d.y - a.y, d.z - a.z);
            // Clockwise seen from the front in left-handed space: e1 × e2 points along the normal.
            const Vector3f cross(e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x);
            // The normal of the triangle's first corner stands for the whole face. A positive dot
            // product with the cross product means that winding and normal agree on the front
            // side.
            const Vector3f& n = normals[triangles[t]];
            EXPECT_GT(cross.x * n.x + cross.y * n.y + cross.z * n.z, 0.0f);
            EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1.0f, 1e-6f);
            if (c.kind == PrimitiveMeshKind::Cube)
            {
                // This relies on the cube being centred on the origin: a corner then lies on the
                // same side as the normal of its face.
                EXPECT_GT(a.x * n.x + a.y * n.y + a.z * n.z, 0.0f); // outward
            }
        }
        std::vector<float> uv(c.vertices * 2);
        mesh.GetChannel(kVertexChannelTexCoord0, {kElementFloat32, 2}, uv.data());
        EXPECT_EQ(*std::max_element(uv.begin(), uv.end()), 1.0f);
    }
}

// A mesh that gave its CPU vertices to the device stores its layout and count without bytes; reading that back
// is the same state, not a damaged record.
TEST_F(MeshTransferTest, AMeshWithoutCpuVerticesKeepsItsLayoutAndCountThroughAWriteAndRead)
{
    Mesh& written = MakeMesh();
    MakePrimitiveMesh(written, PrimitiveMeshKind::Cube);
    // Passing true drops the CPU copy, so what is written afterwards is a layout and a vertex
    // count with no bytes behind them.
    written.UploadAndReleaseCpuData(true);
    ASSERT_EQ(nullptr, written.GetVertexData().GetDataPtr());
    LogCapture log;
    Mesh& read = MakeMesh();
    ReadMeshStream<StreamReader>(read, WriteMeshBytes(written));
    EXPECT_EQ(0u, log.Count());
    // The check after a read goes by the stored count and not by the presence of bytes, so the 24
    // vertices are accepted without data.
    EXPECT_EQ(written.GetVertexCount(), read.GetVertexCount());
    EXPECT_EQ(written.GetChannelMask(), read.GetChannelMask());
    EXPECT_EQ(nullptr, read.GetVertexData().GetDataPtr());
    // The readable flag travels with the mesh, so the copy refuses CPU access just as its source
    // does.
    EXPECT_FALSE(read.CanAccess());
}

// Indices come from the file unchecked by the setter; one past the vertices would make the device fetch beyond
// its vertex buffers. Such indices are dropped, leaving the sub-meshes empty.
TEST_F(MeshTransferTest, StoredIndicesBeyondTheVerticesAreDropped)
{
    Mesh& written = MakeMesh();
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    written.SetVertices(positions, 3);
    const uint32_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(written.SetIndices(triangle, 3, 0, kPrimitiveTriangles, true));
    dynamic_array<uint8_t> bytes = WriteMeshBytes(written);
    // The index buffer: its byte count, then indices 0, 1, 2.
    const uint8_t stored[] = {6, 0, 0, 0, 0, 0, 1, 0, 2, 0};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(stored), std::end(stored));
    // Guards the two writes below, which would otherwise go past the end of the array if the
    // pattern were not found.
    ASSERT_NE(bytes.end(), at);
    // Bytes 8 and 9 of the pattern are the third index, stored low byte first: 0xEA60 is 60000,
    // which fits in 16 bits but is far beyond three vertices.
    at[8] = 0x60;
    at[9] = 0xEA; // 60000

    LogCapture log;
    Mesh& read = MakeMesh();
    ReadMeshStream<StreamReader>(read, bytes);
    EXPECT_EQ(1u, log.CountOf("Stored mesh indices reference vertex 60000 of 3; the indices are dropped"));
    EXPECT_EQ(3u, read.GetVertexCount());
    // The sub-mesh itself stays, emptied, so its number is the same as before the damage.
    ASSERT_EQ(1u, read.GetSubMeshCount());
    EXPECT_EQ(0u, read.GetSubMesh(0).indexCount);
    EXPECT_TRUE(read.GetIndexBuffer().empty());
    // Carries the repaired mesh as far as the device, where the absence of an index buffer shows
    // that none of the dropped indices can reach a draw.
    read.UploadToDevice();
    MeshDrawBuffers buffers;
    read.GetMeshBuffers(buffers, 0x01);
    EXPECT_EQ(nullptr, buffers.indexBuffer);
}

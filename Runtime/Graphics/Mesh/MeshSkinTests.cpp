/*
 * Checks what a mesh derives from its skin, the list of four weights and bone indices per vertex:
 * the cached bone index check, the reduced two-bone and one-bone forms, and the device buffers
 * made from them. The forms and buffers are built on request and reused until an upload, a new
 * skin, a resize or a clear makes them stale. The tests therefore ask twice, change something, and
 * ask again. The recording device supplies the uploaded bytes and the number of deleted buffers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"

namespace
{
using MeshSkinTest = MeshDeviceTest;

// The third weight takes what the first two leave, so the four add up to 1: 0.6 and 0.2 leave 0.2.
// The fourth weight keeps its default.
BoneInfluence MeshSkinInfluence(float w0, float w1, int32_t b0, int32_t b1, int32_t b2 = 0, int32_t b3 = 0)
{
    BoneInfluence influence;
    influence.weight[0] = w0;
    influence.weight[1] = w1;
    influence.weight[2] = 1.0f - w0 - w1;
    influence.boneIndex[0] = b0;
    influence.boneIndex[1] = b1;
    influence.boneIndex[2] = b2;
    influence.boneIndex[3] = b3;
    return influence;
}

// A triangle with positions, normals and one skin entry per vertex.
Mesh& MakeMeshSkinTriangle(Mesh& mesh, const std::vector<BoneInfluence>& skin)
{
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const Vector3f normals[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    // Vertices come first: the indices are checked against their count, and the skin has one entry
    // for each.
    mesh.SetVertices(positions, 3);
    mesh.SetNormals(normals, 3);
    const uint32_t indices[3] = {0, 1, 2};
    mesh.SetIndices(indices, 3, 0, kPrimitiveTriangles, true);
    EXPECT_TRUE(mesh.SetSkin(skin.data(), static_cast<uint32_t>(skin.size())));
    return mesh;
}
} // namespace

TEST_F(MeshSkinTest, BoneIndicesAreCheckedAgainstTheBoneCountAndTheAnswerIsCached)
{
    // The largest index is 5, in the second vertex, so 5 bones are one too few and 6 are just
    // enough.
    Mesh& mesh = MakeMeshSkinTriangle(MakeMesh(), {MeshSkinInfluence(1, 0, 0, 1), MeshSkinInfluence(0.5f, 0.5f, 2, 5),
                                                   MeshSkinInfluence(1, 0, 3, 0)});
    EXPECT_FALSE(mesh.CheckBoneIndices(5));
    EXPECT_TRUE(mesh.CheckBoneIndices(6));
    EXPECT_FALSE(mesh.CheckBoneIndices(0));

    // Without a skin the largest index counts as 0.
    Mesh& bare = MakeMesh();
    EXPECT_TRUE(bare.CheckBoneIndices(1));
    EXPECT_FALSE(bare.CheckBoneIndices(0));
}

TEST_F(MeshSkinTest, ANegativeBoneIndexAnswersFalseUntilTheSkinCachesAreCleared)
{
    // The -1 sits in the last slot of the middle vertex, so the check has to look at all four
    // indices of each vertex.
    Mesh& mesh = MakeMeshSkinTriangle(MakeMesh(), {MeshSkinInfluence(1, 0, 0, 0), MeshSkinInfluence(1, 0, 0, 0, 0, -1),
                                                   MeshSkinInfluence(1, 0, 1, 0)});
    EXPECT_FALSE(mesh.CheckBoneIndices(100));
    EXPECT_FALSE(mesh.CheckBoneIndices(100));
    // Mended in place: the cached answer stands until an upload clears the caches.
    BoneInfluence* skin = const_cast<BoneInfluence*>(mesh.GetSkin().data());
    skin[1].boneIndex[3] = 0;
    EXPECT_FALSE(mesh.CheckBoneIndices(100));
    mesh.UploadAndReleaseCpuData(false);
    EXPECT_TRUE(mesh.CheckBoneIndices(100));
    // New influences are checked afresh.
    const std::vector<BoneInfluence> negative(3, MeshSkinInfluence(1, 0, -4, 0));
    // The same count as before: setting the skin has to drop the cached true even when no size
    // changes.
    mesh.SetSkin(negative.data(), 3);
    EXPECT_FALSE(mesh.CheckBoneIndices(100));
}

TEST_F(MeshSkinTest, WeightFormsForFourTwoAndOneBones)
{
    Mesh& mesh = MakeMeshSkinTriangle(MakeMesh(), {MeshSkinInfluence(0.6f, 0.2f, 4, 7), MeshSkinInfluence(1, 0, 2, 3),
                                                   MeshSkinInfluence(0.25f, 0.25f, 1, 0)});
    // The four-bone form is the skin's own storage, not a copy.
    EXPECT_EQ(static_cast<const void*>(mesh.GetSkin().data()), mesh.GetBoneWeights(4));
    const auto* two = static_cast<const BoneWeights2*>(mesh.GetBoneWeights(2));
    ASSERT_NE(nullptr, two);
    // The first two weights are scaled to add up to 1: 0.6 / (0.6 + 0.2) = 0.75 and 0.2 / 0.8 =
    // 0.25. The third weight is left out.
    EXPECT_FLOAT_EQ(0.75f, two[0].weight[0]);
    EXPECT_FLOAT_EQ(0.25f, two[0].weight[1]);
    EXPECT_EQ(4, two[0].boneIndex[0]);
    EXPECT_EQ(7, two[0].boneIndex[1]);
    EXPECT_FLOAT_EQ(0.5f, two[2].weight[0]);
    EXPECT_EQ(two, mesh.GetBoneWeights(2)); // built once
    const auto* one = static_cast<const int32_t*>(mesh.GetBoneWeights(1));
    ASSERT_NE(nullptr, one);
    // The one-bone form has no weights, just the first bone index of each vertex.
    EXPECT_EQ((std::vector<int32_t>{4, 2, 1}), std::vector<int32_t>(one, one + 3));
    // Only 4, 2 and 1 have a form; a count between them is refused, not rounded.
    EXPECT_EQ(nullptr, mesh.GetBoneWeights(3));
    EXPECT_EQ(nullptr, MakeMesh().GetBoneWeights(4));

    // Clearing the mesh frees the skin and its forms.
    mesh.Clear(true);
    EXPECT_EQ(nullptr, mesh.GetBoneWeights(2));
}

TEST_F(MeshSkinTest, TwoBoneWeightsOfAVertexWhoseFirstBonesWeighNothingFollowTheFirstBone)
{
    // All weight is on the third bone, so the first two add up to 0 and scaling by their sum would
    // give 0 / 0. The form then puts full weight on the first bone.
    BoneInfluence unbound;
    unbound.weight[2] = 1.0f;
    unbound.boneIndex[0] = 3;
    Mesh& mesh = MakeMeshSkinTriangle(MakeMesh(), {unbound, unbound, unbound});
    const auto* two = static_cast<const BoneWeights2*>(mesh.GetBoneWeights(2));
    ASSERT_NE(nullptr, two);
    EXPECT_EQ(1.0f, two[0].weight[0]);
    EXPECT_EQ(0.0f, two[0].weight[1]);
    EXPECT_FALSE(std::isnan(two[1].weight[0]));
}

TEST_F(MeshSkinTest, SkinBuffersHoldEachFormOnceAndGoWithEveryUpload)
{
    Mesh& mesh = MakeMeshSkinTriangle(MakeMesh(), {MeshSkinInfluence(0.6f, 0.2f, 4, 7), MeshSkinInfluence(1, 0, 2, 3),
                                                   MeshSkinInfluence(0.25f, 0.25f, 1, 0)});
    struct Case
    {
        int bones;
        size_t bytes;
    };
    // For three vertices: 4 floats and 4 indices are 32 bytes each, two of both are 16, and a lone
    // index is 4.
    for (const Case& c : {Case{4, 96}, Case{2, 48}, Case{1, 12}})
    {
        GfxBuffer* buffer = mesh.GetSkinBuffer(c.bones);
        ASSERT_NE(nullptr, buffer) << c.bones;
        EXPECT_EQ(0, buffer->usage);
        // ASSERT, because the memcmp below would read past the end of a shorter buffer.
        ASSERT_EQ(c.bytes, m_Device.contents.at(buffer).size()) << c.bones;
        EXPECT_EQ(0, std::memcmp(mesh.GetBoneWeights(c.bones), m_Device.contents.at(buffer).data(), c.bytes));
        EXPECT_EQ(buffer, mesh.GetSkinBuffer(c.bones));
    }
    EXPECT_EQ(nullptr, mesh.GetSkinBuffer(3));

    // A new upload deletes them; the next request makes them again.
    const int deletes = m_Device.deletes;
    // The same vertex count, so the skin stays valid and only the upload can cause the deletions.
    const Vector3f moved[3] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    mesh.SetVertices(moved, 3);
    mesh.UploadToDevice();
    // Exactly the three skin buffers made in the loop go.
    EXPECT_EQ(deletes + 3, m_Device.deletes);
    EXPECT_NE(nullptr, mesh.GetSkinBuffer(4));

    // No skin, no buffer.
    Mesh& bare = MakeMesh();
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    bare.SetVertices(positions, 3);
    EXPECT_EQ(nullptr, bare.GetSkinBuffer(4));
}

TEST_F(MeshSkinTest, ASkinnedMeshKeepsItsCpuVerticesAndUsesTheFixedStreamLayout)
{
    Mesh& mesh = MakeMesh();
    const std::vector<BoneInfluence> skin(3, MeshSkinInfluence(1, 0, 0, 0));
    MakeMeshSkinTriangle(mesh, skin);
    // Colours and UVs added after the skin go to the second stream.
    const uint8_t colors[12] = {};
    mesh.SetColors32(colors, 3);
    const float uv[6] = {};
    mesh.SetUv(0, uv, 2, 3);
    const VertexStreamMasks layout = mesh.GetStreamLayout();
    // 0x83 is bits 0, 1 and 7, and 0x7C is bits 2 to 6. The masks share no bit and together make
    // 0xFF, so each of the eight channels has one stream.
    EXPECT_EQ(0x83u, layout[0]);
    EXPECT_EQ(0x7Cu, layout[1]);
    // The stream itself holds only those channels of the layout that the mesh really has.
    EXPECT_EQ(0x7Cu & mesh.GetChannelMask(), mesh.GetVertexData().GetStream(1).channelMask);

    mesh.UploadAndReleaseCpuData(true);
    EXPECT_FALSE(mesh.CanAccess());
    // The mesh is closed to reading, yet its vertices and indices stay in memory because it has a
    // skin.
    EXPECT_NE(nullptr, mesh.GetVertexData().GetDataPtr());
    EXPECT_FALSE(mesh.GetIndexBuffer().empty());
}

TEST_F(MeshSkinTest, ACopyOfTheDataKeepsTheWeightFormsItWasMadeWith)
{
    Mesh& mesh = MakeMeshSkinTriangle(MakeMesh(), std::vector<BoneInfluence>(3, MeshSkinInfluence(0.5f, 0.5f, 1, 2)));
    // Built before the record is acquired, so that the held record contains the form.
    const auto* two = static_cast<const BoneWeights2*>(mesh.GetBoneWeights(2));
    ASSERT_NE(nullptr, two);
    SharedMeshData* held = mesh.AcquireSharedMeshData();
    // Clearing the caches while a draw holds the record leaves the draw's forms alone.
    mesh.UploadAndReleaseCpuData(false);
    // The same address, not just equal values: the record's storage was neither freed nor rebuilt.
    EXPECT_EQ(static_cast<const void*>(two), held->skin2.data());
    EXPECT_FLOAT_EQ(0.5f, held->skin2[0].weight[0]);
    SharedMeshData* now = mesh.AcquireSharedMeshData();
    // The mesh has moved on to a record of its own, as the old one was still held.
    EXPECT_NE(now, held);
    // Each acquire is matched by one release; the checks above are EXPECTs, so a failure still
    // reaches both.
    now->Release();
    held->Release();
}

TEST_F(MeshSkinTest, ResizingTheVerticesResizesTheSkinAndRebuildsItsForms)
{
    Mesh& mesh = MakeMeshSkinTriangle(MakeMesh(), std::vector<BoneInfluence>(3, MeshSkinInfluence(0.5f, 0.5f, 1, 2)));
    // Makes the form and its buffer for three vertices first, so that the resize has something
    // stale to replace.
    ASSERT_NE(nullptr, mesh.GetSkinBuffer(2));
    const Vector3f positions[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 2, 0}};
    mesh.SetVertices(positions, 5);
    ASSERT_EQ(5u, mesh.GetSkin().size());
    // Vertices added by the resize get zero weights and bone 0.
    EXPECT_EQ(0.0f, mesh.GetSkin()[4].weight[0]);
    EXPECT_EQ(0, mesh.GetSkin()[4].boneIndex[0]);
    // The skin buffer of the new count holds the old vertices' forms and the new ones'.
    GfxBuffer* buffer = mesh.GetSkinBuffer(2);
    ASSERT_NE(nullptr, buffer);
    const std::vector<uint8_t>& bytes = m_Device.contents.at(buffer);
    // The size is settled first, since the copy below starts four elements into the bytes.
    ASSERT_EQ(5 * sizeof(BoneWeights2), bytes.size());
    BoneWeights2 last;
    std::memcpy(&last, bytes.data() + 4 * sizeof(BoneWeights2), sizeof(last));
    // The new vertex's weights are all zero in the skin, so its two-bone form falls back to full
    // weight on the first bone.
    EXPECT_EQ(1.0f, last.weight[0]);
    BoneWeights2 first;
    std::memcpy(&first, bytes.data(), sizeof(first));
    EXPECT_EQ(0.5f, first.weight[0]);
    EXPECT_EQ(2, first.boneIndex[1]);
}

/*
 * Checks combining and transformed copying on small quads whose results can be worked out by hand.
 * The fixture builds the quads and reads triangles and channels back in a chosen format, so each
 * test compares plain numbers. Inputs land in the target in order, four vertices per quad, which
 * is why the expected values are found at offsets such as vertex 4 or 8. Tests of refused or
 * skipped inputs also capture the log and compare the messages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
float CombineTestLength(const Vector3f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Scales along the axes, then moves along x. The elements are given row by row, so tx ends the
// first row.
Matrix4x4f CombineTestMatrix(float sx, float sy, float sz, float tx)
{
    return Matrix4x4f(sx, 0, 0, tx, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1);
}

class MeshCombineTest : public MeshDeviceTest
{
protected:
    // A unit quad in the xy plane, 4 vertices, 6 indices; normals along +z with a tilted one at vertex 3.
    Mesh& MakeQuad(const char* name, bool normals = true)
    {
        Mesh& mesh = MakeMesh();
        mesh.SetName(name);
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        mesh.SetVertices(positions, 4);
        if (normals)
        {
            // About 0.7071 on x and z gives a unit normal. Its tilt is what lets the scale tests
            // see a change, since a normal along +z keeps its direction under any scale on x.
            const float s = std::sqrt(0.5f);
            const Vector3f n[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {s, 0, s}};
            mesh.SetNormals(n, 4);
        }
        // Two triangles that share the diagonal from vertex 0 to vertex 2.
        const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
        mesh.SetIndices(indices, 6, 0, kPrimitiveTriangles, true);
        return mesh;
    }
    std::vector<uint32_t> Triangles(const Mesh& mesh, uint32_t subMesh)
    {
        std::vector<uint32_t> out;
        mesh.GetSubMeshTriangles(subMesh, out);
        return out;
    }
    template <typename T> std::vector<T> Channel(const Mesh& mesh, int channel, VertexFormatPair format)
    {
        // The size is worked out in bytes and then divided by the element type: 4 vertices of
        // three 4-byte floats are 48 bytes, or 12 floats.
        std::vector<T> out(mesh.GetVertexCount() * (GetVertexFormatSize(format.format) * format.dimension) / sizeof(T));
        mesh.GetChannel(channel, format, out.data());
        return out;
    }
};
} // namespace

TEST_F(MeshCombineTest, TwoQuadsMergeIntoOneSubMeshWithTheSecondsIndicesRaised)
{
    Mesh& a = MakeQuad("a");
    Mesh& b = MakeQuad("b");
    Mesh& target = MakeMesh();
    const CombineInstance inputs[2] = {{&a, nullptr, 0, Matrix4x4f::identity},
                                       {&b, nullptr, 0, CombineTestMatrix(1, 1, 1, 5)}};
    LogCapture log;
    target.CombineMeshes(inputs, 2, true, true);
    EXPECT_EQ(0u, log.Count());
    ASSERT_EQ(8u, target.GetVertexCount());
    ASSERT_EQ(1u, target.GetSubMeshCount());
    // The second quad follows 4 vertices, so its 0 1 2, 0 2 3 turns into 4 5 6, 4 6 7.
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}), Triangles(target, 0));
    std::vector<Vector3f> positions(8);
    target.GetVertices(positions.data());
    // Vertex 6 is the second quad's vertex 2 at (1, 1, 0), moved by 5 along x.
    EXPECT_FLOAT_EQ(6.0f, positions[6].x);
    EXPECT_FLOAT_EQ(1.0f, positions[6].y);
    EXPECT_FLOAT_EQ(0.0f, target.GetBounds().GetMin().x);
    EXPECT_FLOAT_EQ(6.0f, target.GetBounds().GetMax().x);
    EXPECT_TRUE(target.CanAccess());
}

TEST_F(MeshCombineTest, SubMeshesStaySeparateWithoutMerge)
{
    Mesh& a = MakeQuad("a");
    Mesh& target = MakeMesh();
    // The same mesh may appear several times among the inputs; only the target itself may not.
    const CombineInstance inputs[3] = {{&a, nullptr, 0, Matrix4x4f::identity},
                                       {&a, nullptr, 0, CombineTestMatrix(1, 1, 1, 2)},
                                       {&a, nullptr, 0, CombineTestMatrix(1, 1, 1, 4)}};
    target.CombineMeshes(inputs, 3, false, false);
    ASSERT_EQ(3u, target.GetSubMeshCount());
    EXPECT_EQ(12u, target.GetVertexCount());
    // Two quads come before the third, so its indices are raised by 8.
    EXPECT_EQ((std::vector<uint32_t>{8, 9, 10, 8, 10, 11}), Triangles(target, 2));
    // Without matrices the positions are copied as they are.
    std::vector<Vector3f> positions(12);
    target.GetVertices(positions.data());
    // Vertex 9 is vertex 1 of the third quad. It stays at x = 1, where its matrix would have moved
    // it to 5.
    EXPECT_FLOAT_EQ(1.0f, positions[9].x);
}

TEST_F(MeshCombineTest, NoValidInputLeavesNoSubMeshOrOneEmpty)
{
    // The target starts out filled, so the zero counts below show that it was really emptied.
    Mesh& target = MakeQuad("target");
    const CombineInstance none[1] = {{nullptr, nullptr, 0, Matrix4x4f::identity}};
    target.CombineMeshes(none, 1, false, true);
    EXPECT_EQ(0u, target.GetSubMeshCount());
    EXPECT_EQ(0u, target.GetVertexCount());
    // Merging always asks for one sub-mesh, even with nothing to put in it.
    target.CombineMeshes(none, 1, true, true);
    ASSERT_EQ(1u, target.GetSubMeshCount());
    EXPECT_EQ(0u, target.GetSubMesh(0).indexCount);
}

TEST_F(MeshCombineTest, AMirroredInputHasItsIndicesReversed)
{
    Mesh& a = MakeQuad("a");
    Mesh& target = MakeMesh();
    // The winding depends on the matrix alone, so the reversed list is expected whether or not the
    // positions are transformed. The second round also combines into a target that already holds a
    // result.
    for (bool useMatrices : {true, false})
    {
        const CombineInstance inputs[1] = {{&a, nullptr, 0, CombineTestMatrix(-1, 1, 1, 0)}};
        target.CombineMeshes(inputs, 1, true, useMatrices);
        EXPECT_EQ((std::vector<uint32_t>{3, 2, 0, 2, 1, 0}), Triangles(target, 0)) << useMatrices;
    }
}

TEST_F(MeshCombineTest, MissingChannelsAreFilled)
{
    // Has only positions and UV 0, so each other channel of its vertices 0 to 3 has to be filled
    // in. The full quad supplies vertices 4 to 7.
    Mesh& plain = MakeQuad("plain", false);
    const float uv0[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    plain.SetUv(0, uv0, 2, 4);
    Mesh& full = MakeQuad("full");
    const float uv1[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    full.SetUv(0, uv0, 2, 4);
    // Three components here against two in UV 0 make the combined UV 1 three wide.
    full.SetUv(1, uv1, 3, 4);
    const uint8_t colors[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    full.SetColors32(colors, 4);
    const Vector4f tangents[4] = {{0, 1, 0, -1}, {0, 1, 0, -1}, {0, 1, 0, -1}, {0, 1, 0, -1}};
    full.SetTangents(tangents, 4);
    Mesh& target = MakeMesh();
    const CombineInstance inputs[2] = {{&plain, nullptr, 0, Matrix4x4f::identity},
                                       {&full, nullptr, 0, Matrix4x4f::identity}};
    target.CombineMeshes(inputs, 2, true, true);
    ASSERT_EQ(8u, target.GetVertexCount());
    EXPECT_EQ(3, target.GetVertexData().GetChannel(kVertexChannelTexCoord1).dimension);

    // Three floats per vertex: elements 6 to 8 are vertex 2, from the plain quad, and 12 to 14 are
    // vertex 4, the full quad's first.
    const std::vector<float> targetUv1 = Channel<float>(target, kVertexChannelTexCoord1, {kElementFloat32, 3});
    // The plain input's UV 1 comes from its UV 0, the third component 0.
    EXPECT_EQ((std::vector<float>{1, 1, 0}), std::vector<float>(targetUv1.begin() + 6, targetUv1.begin() + 9));
    EXPECT_EQ((std::vector<float>{1, 2, 3}), std::vector<float>(targetUv1.begin() + 12, targetUv1.begin() + 15));

    const std::vector<uint8_t> targetColors = Channel<uint8_t>(target, kVertexChannelColor, {kElementUNorm8, 4});
    EXPECT_EQ((std::vector<uint8_t>{255, 255, 255, 255}),
              std::vector<uint8_t>(targetColors.begin(), targetColors.begin() + 4));
    // Bytes 20 to 23 are vertex 5, the full quad's second, whose colours must arrive unchanged
    // beside the white fill.
    EXPECT_EQ((std::vector<uint8_t>{5, 6, 7, 8}),
              std::vector<uint8_t>(targetColors.begin() + 20, targetColors.begin() + 24));

    const std::vector<float> normals = Channel<float>(target, kVertexChannelNormal, {kElementFloat32, 3});
    // The fill for a missing normal is +Y, although the quad itself faces along z.
    EXPECT_EQ((std::vector<float>{0, 1, 0}), std::vector<float>(normals.begin(), normals.begin() + 3));
    EXPECT_EQ((std::vector<float>{0, 0, 1}), std::vector<float>(normals.begin() + 12, normals.begin() + 15));

    const std::vector<float> targetTangents = Channel<float>(target, kVertexChannelTangent, {kElementFloat32, 4});
    EXPECT_EQ((std::vector<float>{1, 0, 0, 1}), std::vector<float>(targetTangents.begin(), targetTangents.begin() + 4));
    // Vertex 4 keeps its own tangent, including the -1 in the fourth component.
    EXPECT_EQ((std::vector<float>{0, 1, 0, -1}),
              std::vector<float>(targetTangents.begin() + 16, targetTangents.begin() + 20));
}

TEST_F(MeshCombineTest, ScaledNormalsKeepTheirLengthWhereTheScaleAsksForIt)
{
    Mesh& a = MakeQuad("a");
    Mesh& target = MakeMesh();
    struct ScaleCase
    {
        Matrix4x4f matrix;
        Vector3f tiltedNormal;
    };
    const float s = std::sqrt(0.5f);
    // (2, 1, 1): the inverse transpose halves x, then the normal is made unit again.
    const float nx = 0.5f * s / std::sqrt(0.25f * 0.5f + 0.5f);
    // With (2, 1, 1) the tilted normal becomes about (0.447, 0, 0.894); multiplying by the plain
    // matrix would swap the two numbers. With (2, 2, 2) the direction must not change at all, only
    // the added length has to go.
    const ScaleCase cases[] = {
        {CombineTestMatrix(2, 1, 1, 0), {nx, 0, s / std::sqrt(0.25f * 0.5f + 0.5f)}},
        {CombineTestMatrix(2, 2, 2, 0), {s, 0, s}},
    };
    for (const ScaleCase& c : cases)
    {
        const CombineInstance inputs[1] = {{&a, nullptr, 0, c.matrix}};
        target.CombineMeshes(inputs, 1, true, true);
        const std::vector<float> normals = Channel<float>(target, kVertexChannelNormal, {kElementFloat32, 3});
        // Elements 9 to 11 are vertex 3, the tilted normal.
        const Vector3f tilted(normals[9], normals[10], normals[11]);
        EXPECT_NEAR(1.0f, CombineTestLength(tilted), 1e-5f);
        EXPECT_NEAR(c.tiltedNormal.x, tilted.x, 1e-5f);
        EXPECT_NEAR(c.tiltedNormal.z, tilted.z, 1e-5f);
    }
}

TEST_F(MeshCombineTest, TheTargetAmongItsInputsIsRefusedAndUnchanged)
{
    Mesh& a = MakeQuad("a");
    Mesh& target = MakeQuad("target");
    // The target comes second, behind a usable input, so the test also shows that nothing is
    // written before the whole list has been checked.
    const CombineInstance inputs[2] = {{&a, nullptr, 0, Matrix4x4f::identity},
                                       {&target, nullptr, 0, Matrix4x4f::identity}};
    LogCapture log;
    target.CombineMeshes(inputs, 2, true, true);
    EXPECT_EQ(1u, log.CountOf("Cannot combine into a mesh that is also in the CombineInstances input: target"));
    EXPECT_EQ(4u, target.GetVertexCount());
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 2, 3}), Triangles(target, 0));
}

TEST_F(MeshCombineTest, InvalidInputsAreSkippedWithTheirMessage)
{
    Mesh& good = MakeQuad("good");
    Mesh& locked = MakeQuad("locked");
    // Makes the mesh unreadable, so it serves first as a refused input and at the end as a refused
    // target.
    locked.UploadAndReleaseCpuData(true);
    Mesh& empty = MakeMesh();
    Mesh& target = MakeMesh();
    // In order: no mesh, a sub-mesh index too high, a negative one, an unreadable mesh, an empty
    // mesh, and additional streams with 0 vertices against the mesh's 4. Only the last entry can
    // be used.
    const CombineInstance inputs[] = {
        {nullptr, nullptr, 0, Matrix4x4f::identity}, {&good, nullptr, 1, Matrix4x4f::identity},
        {&good, nullptr, -1, Matrix4x4f::identity},  {&locked, nullptr, 0, Matrix4x4f::identity},
        {&empty, nullptr, 0, Matrix4x4f::identity},  {&good, &empty, 0, Matrix4x4f::identity},
        {&good, nullptr, 0, Matrix4x4f::identity},
    };
    LogCapture log;
    target.CombineMeshes(inputs, std::size(inputs), false, true);
    EXPECT_EQ(1u, log.CountOf("Combine mesh instance 0 is null."));
    EXPECT_EQ(1u, log.CountOf("Submesh index 1 is invalid for mesh good."));
    EXPECT_EQ(1u, log.CountOf("Submesh index -1 is invalid for mesh good."));
    EXPECT_EQ(1u, log.CountOf("Cannot combine mesh that does not allow access: locked"));
    EXPECT_EQ(1u, log.CountOf("Cannot combine mesh: good"));
    // Six inputs are dropped but only five messages appear, because the empty mesh is skipped
    // silently.
    EXPECT_EQ(5u, log.Count());
    EXPECT_EQ(1u, target.GetSubMeshCount());
    EXPECT_EQ(4u, target.GetVertexCount());

    log.Clear();
    // Passes just the seventh entry, which is valid, so the message can only be about the target.
    locked.CombineMeshes(inputs + 6, 1, true, true);
    EXPECT_EQ(1u, log.CountOf("Cannot combine into mesh that does not allow access: locked"));
}

TEST_F(MeshCombineTest, MoreVerticesThanAnIndexReachesAreRefused)
{
    Mesh& big = MakeMesh();
    big.SetName("big");
    // Each mesh fits the limit alone; together they reach 80000 vertices, above 65535.
    std::vector<Vector3f> positions(40000, Vector3f(0, 0, 0));
    big.SetVertices(positions.data(), 40000);
    Mesh& target = MakeQuad("target");
    const CombineInstance inputs[2] = {{&big, nullptr, 0, Matrix4x4f::identity},
                                       {&big, nullptr, 0, Matrix4x4f::identity}};
    LogCapture log;
    target.CombineMeshes(inputs, 2, true, true);
    EXPECT_EQ(1u, log.CountOf("Cannot combine 80000 vertices into mesh target: a mesh can index at most 65535 "
                              "vertices."));
    // The four vertices of the original quad show that the refusal came before the target was
    // cleared.
    EXPECT_EQ(4u, target.GetVertexCount());
}

// An input's indices raised by the vertices before it are checked before they are stored as 16 bits: one past
// 65535 must be refused, not wrapped onto one of the first input's vertices.
TEST_F(MeshCombineTest, AnOffsetIndexPastSixteenBitsIsRefusedRatherThanWrapped)
{
    Mesh& big = MakeMesh();
    // With the three vertices added later the total is 65533. That passes the vertex limit, so the
    // bad indices have to be caught by the index check itself.
    std::vector<Vector3f> positions(65530, Vector3f(0, 0, 0));
    big.SetVertices(positions.data(), 65530);
    const uint32_t first[3] = {0, 1, 2};
    ASSERT_TRUE(big.SetIndices(first, 3, 0, kPrimitiveTriangles, true));
    // A triangle left naming vertices its mesh no longer has once it was cut to three.
    Mesh& cut = MakeMesh();
    cut.SetName("cut");
    std::vector<Vector3f> nine(9, Vector3f(0, 0, 0));
    cut.SetVertices(nine.data(), 9);
    // Raised by 65530 they are 65536 to 65538, which as 16 bits would name vertices 0 to 2.
    const uint32_t far[3] = {6, 7, 8};
    // Accepted here because the mesh still has nine vertices at this point; it is cut down only
    // afterwards.
    ASSERT_TRUE(cut.SetIndices(far, 3, 0, kPrimitiveTriangles, true));
    cut.SetVertexCount(3, cut.GetChannelMask());
    Mesh& target = MakeMesh();
    const CombineInstance inputs[2] = {{&big, nullptr, 0, Matrix4x4f::identity},
                                       {&cut, nullptr, 0, Matrix4x4f::identity}};
    LogCapture log;
    target.CombineMeshes(inputs, 2, true, false);
    // Both triangles are counted, 3 + 3 indices, since merging hands them to the setter in one
    // call.
    EXPECT_EQ(1u, log.CountOf("Failed setting triangles. Some indices are referencing out of bounds vertices. "
                              "IndexCount: 6, VertexCount: 65533"));
    EXPECT_EQ(65533u, target.GetVertexCount());
    // The good triangle of the first input is dropped too: the merged list is refused as a whole,
    // while the combined vertices stay.
    EXPECT_TRUE(Triangles(target, 0).empty());
}

TEST_F(MeshCombineTest, BoneIndicesOfLaterInputsAreRaisedByTheBindPosesBefore)
{
    Mesh& a = MakeQuad("a");
    Mesh& b = MakeQuad("b");
    std::vector<BoneInfluence> skin(4);
    for (BoneInfluence& influence : skin)
    {
        influence.weight[0] = 1.0f;
        // Every vertex follows bone 1 of its own mesh, so any shift in the combined mesh comes
        // from the bind poses placed before it.
        influence.boneIndex[0] = 1;
    }
    const Matrix4x4f poses[3] = {Matrix4x4f::identity, CombineTestMatrix(2, 2, 2, 0), CombineTestMatrix(1, 1, 1, 3)};
    const uint32_t hashes[2] = {11, 12};
    a.SetSkin(skin.data(), 4);
    a.SetBindPoses(poses, 2);
    a.SetBoneNameHashes(hashes, 2);
    a.SetRootBoneNameHash(7);
    b.SetSkin(skin.data(), 4);
    // Three poses and no hashes, unlike the first quad, which has one hash for each of its two
    // poses.
    b.SetBindPoses(poses, 3);
    Mesh& plain = MakeQuad("plain");
    Mesh& target = MakeMesh();
    // The quad without skin sits in the middle. It adds vertices 4 to 7 but no poses, so it must
    // not disturb the bone numbers after it.
    const CombineInstance inputs[3] = {{&a, nullptr, 0, Matrix4x4f::identity},
                                       {&plain, nullptr, 0, Matrix4x4f::identity},
                                       {&b, nullptr, 0, Matrix4x4f::identity}};
    target.CombineMeshes(inputs, 3, true, true);
    ASSERT_EQ(12u, target.GetSkin().size());
    EXPECT_EQ(1, target.GetSkin()[0].boneIndex[0]);
    // Vertices of the unskinned quad carry no weight.
    EXPECT_EQ(0.0f, target.GetSkin()[4].weight[0]);
    // Vertex 8 is the last quad's first: bone 1 raised by the 2 poses of the first quad.
    EXPECT_EQ(3, target.GetSkin()[8].boneIndex[0]);
    // Unused slots are raised as well, from 0 to 2, even though they have no weight.
    EXPECT_EQ(2, target.GetSkin()[8].boneIndex[1]);
    ASSERT_EQ(5u, target.GetBindPoses().size());
    // The last of the 2 + 3 poses is the third pose of the last quad.
    EXPECT_TRUE(CompareApproximately(poses[2], target.GetBindPoses()[4]));
    // The quad without hashes is given a zero for each pose, so both lists stay the same length.
    EXPECT_EQ((std::vector<uint32_t>{11, 12, 0, 0, 0}),
              std::vector<uint32_t>(target.GetBoneNameHashes().begin(), target.GetBoneNameHashes().end()));
    EXPECT_EQ(7u, target.GetRootBoneNameHash());
}

TEST_F(MeshCombineTest, ATransformedCopyTakesTheWholeMesh)
{
    Mesh& source = MakeQuad("source");
    const uint8_t colors[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    source.SetColors32(colors, 4);
    // Built without normals or colours, so the copy has to add channels the target did not have.
    Mesh& target = MakeQuad("target", false);
    target.CopyTransformedFrom(source, CombineTestMatrix(2, 1, 1, 3));
    ASSERT_EQ(4u, target.GetVertexCount());
    std::vector<Vector3f> positions(4);
    target.GetVertices(positions.data());
    // Vertex 2 starts at x = 1, is doubled and then moved by 3.
    EXPECT_FLOAT_EQ(5.0f, positions[2].x);
    const std::vector<float> normals = Channel<float>(target, kVertexChannelNormal, {kElementFloat32, 3});
    // Elements 9 to 11 are the tilted normal, which the uneven scale would leave shorter than 1
    // without normalising.
    EXPECT_NEAR(1.0f, CombineTestLength(Vector3f(normals[9], normals[10], normals[11])), 1e-5f);
    EXPECT_EQ((std::vector<uint8_t>(colors, colors + 16)),
              Channel<uint8_t>(target, kVertexChannelColor, {kElementUNorm8, 4}));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 2, 3}), Triangles(target, 0));
}

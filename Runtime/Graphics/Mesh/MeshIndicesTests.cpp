/*
 * Exercises how a mesh stores, validates and reads back its index lists, and what it derives from
 * them: sub-mesh offsets, vertex ranges, primitive counts, draw ranges, bounds and normals. The
 * lists of all sub-meshes sit one behind another in a single byte buffer at two bytes per index,
 * so a change to one list shifts the offsets of those after it. Most tests set a list, then
 * compare both the getters' output and the sub-mesh record. Refused calls are observed through
 * captured log messages, and the mesh is read again to show that it kept its state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
// Gives each test a mesh with 16 vertices and no indices. Valid indices are therefore 0 to 15.
class MeshIndicesTest : public MeshDeviceTest
{
protected:
    void SetUp() override
    {
        // The base class installs the recording device, so it runs before the mesh is made and
        // filled.
        MeshDeviceTest::SetUp();
        // Borrowed pointer: MakeMesh enters the mesh in the base fixture's list, and TearDown
        // destroys it.
        m_Mesh = &MakeMesh();
        std::vector<Vector3f> positions;
        // The formula spreads the points over all three axes; i = 4, for example, gives (4, 1,
        // -1).
        for (int i = 0; i < 16; ++i)
            positions.emplace_back(float(i), float(i * i % 5), -float(i % 3));
        m_Mesh->SetVertices(positions.data(), 16);
    }
    Mesh* m_Mesh = nullptr;
};

// The parentheses of this call shield the commas of the list from the EXPECT_EQ macro, which would
// split a bare braced list into several arguments.
std::vector<uint32_t> MeshIndexList(std::initializer_list<uint32_t> list)
{
    return std::vector<uint32_t>(list);
}
} // namespace

TEST_F(MeshIndicesTest, QuadsAreTakenAndReadBackAsTriangles)
{
    const uint32_t quad[4] = {0, 1, 2, 3};
    LogCapture log;
    // Four is no multiple of 3, so the list is refused as triangles; the very same list is then
    // accepted as one quad.
    EXPECT_FALSE(m_Mesh->SetIndices(quad, 4, 0, kPrimitiveTriangles, true));
    EXPECT_EQ(1u, log.CountOf("Failed setting triangles. The number of supplied triangle indices must be a multiple "
                              "of 3."));
    ASSERT_TRUE(m_Mesh->SetIndices(quad, 4, 0, kPrimitiveQuads, true));
    std::vector<uint32_t> triangles;
    m_Mesh->GetTriangles(triangles);
    // A quad a, b, c, d splits into a, b, c and a, c, d, so both triangles start at its first
    // corner.
    EXPECT_EQ(MeshIndexList({0, 1, 2, 0, 2, 3}), triangles);
    std::vector<uint32_t> indices;
    m_Mesh->GetIndices(0, indices);
    // GetIndices returns the list as it was set, in the sub-mesh's own topology, and not the
    // triangles made from it.
    EXPECT_EQ(MeshIndexList({0, 1, 2, 3}), indices);
}

// A mesh that never had indices has no index storage: setting none on it (a UI mesh filled with no
// triangles does) moves nothing and touches no memory (the sanitizer build checks the null buffer).
TEST_F(MeshIndicesTest, NoIndicesOnAMeshWithoutIndexStorageLeaveItEmpty)
{
    for (const bool reserveOnly : {false, true})
    {
        // A new mesh per pass, so that the second call also meets one that never had indices.
        Mesh& fresh = MakeMesh();
        ASSERT_TRUE(reserveOnly
                        ? fresh.SetTriangles(nullptr, 0, 0, kPrimitiveTriangles, Mesh::kReserveOnly)
                        : fresh.SetIndices(static_cast<const uint32_t*>(nullptr), 0, 0, kPrimitiveTriangles, true));
        // The 7 shows that the getter replaces what the vector held; an append would leave it
        // there.
        std::vector<uint32_t> indices{7};
        fresh.GetIndices(0, indices);
        EXPECT_TRUE(indices.empty());
    }
}

TEST_F(MeshIndicesTest, RefusalsLeaveTheMeshUnchangedAndNameIt)
{
    const uint32_t good[3] = {0, 1, 2};
    ASSERT_TRUE(m_Mesh->SetIndices(good, 3, 0, kPrimitiveTriangles, true));
    // 16 is the first index past the last vertex, so it tests the exact edge of the range check.
    const uint32_t outside[3] = {0, 1, 16};
    struct Case
    {
        const uint32_t* indices;
        uint32_t count;
        uint32_t subMesh;
        const char* message;
        // The default lets the rows that test something else leave the topology out.
        int topology = kPrimitiveTriangles;
    };
    // Each row breaks one rule and keeps the rest valid, so its message can be tied to that rule.
    // A null pointer is refused here because the count is 3; with a count of 0 it is accepted.
    const Case cases[] = {
        {nullptr, 3, 0, "failed setting triangles. triangles is NULL"},
        {good, 3, 1, "Failed setting triangles. Submesh index is out of bounds."},
        {outside, 3, 0,
         "Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: 3, VertexCount: "
         "16"},
        // Scripts pass the topology as a number; the draw indexes a table of the six known ones with it.
        {good, 3, 0, "Failed setting triangles. Unknown topology 6.", kPrimitivePoints + 1},
        {good, 3, 0, "Failed setting triangles. Unknown topology -1.", -1},
    };
    for (const Case& c : cases)
    {
        // Made anew for each row, so that the first captured message belongs to this row.
        LogCapture log;
        EXPECT_FALSE(m_Mesh->SetIndices(c.indices, c.count, c.subMesh, c.topology, true));
        // ASSERT stops the test here when nothing was logged, before Messages()[0] is read from an
        // empty list.
        ASSERT_EQ(1u, log.CountOf(c.message)) << c.message;
        EXPECT_EQ(m_Mesh->GetInstanceID(), log.Messages()[0].instanceID);
        std::vector<uint32_t> indices;
        m_Mesh->GetIndices(0, indices);
        // All rows share one mesh, so anything a refused call changed would show against the list
        // set before the loop.
        EXPECT_EQ(MeshIndexList({0, 1, 2}), indices);
        EXPECT_EQ(kPrimitiveTriangles, m_Mesh->GetSubMesh(0).topology);
    }
}

TEST_F(MeshIndicesTest, LinesGiveNoTrianglesButKeepTheirIndices)
{
    const uint32_t lines[4] = {0, 1, 1, 2};
    ASSERT_TRUE(m_Mesh->SetIndices(lines, 4, 0, kPrimitiveLines, true));
    LogCapture log;
    std::vector<uint32_t> triangles{7};
    m_Mesh->GetSubMeshTriangles(0, triangles);
    EXPECT_TRUE(triangles.empty());
    EXPECT_EQ(1u, log.CountOf("Failed getting triangles. Submesh topology is lines or points."));
    std::vector<uint32_t> indices;
    m_Mesh->GetIndices(0, indices);
    EXPECT_EQ(MeshIndexList({0, 1, 1, 2}), indices);
    // Sub-mesh 0 is the only one, so 3 is out of bounds. Each getter words its message
    // differently, which lets one log count both.
    m_Mesh->GetIndices(3, indices);
    EXPECT_EQ(1u, log.CountOf("Failed getting indices. Submesh index is out of bounds."));
    m_Mesh->GetSubMeshTriangles(3, triangles);
    EXPECT_EQ(1u, log.CountOf("Failed getting triangles. Submesh index is out of bounds."));
}

TEST_F(MeshIndicesTest, StripsReadBackWithoutDegenerateTriangles)
{
    // Six strip indices give four candidate triangles: (0, 1, 2), (1, 2, 2), (2, 2, 3) and (2, 3,
    // 4). The middle two repeat an index and are dropped. The last one is at position 3, and
    // dropping the others does not change that position, so it is still treated as odd.
    const uint32_t strip[6] = {0, 1, 2, 2, 3, 4};
    ASSERT_TRUE(m_Mesh->SetIndices(strip, 6, 0, kPrimitiveTriangleStrip, true));
    std::vector<uint32_t> triangles;
    m_Mesh->GetTriangles(triangles);
    // The second triangle sits at an odd strip position: its first two indices swap to keep the winding.
    EXPECT_EQ(MeshIndexList({0, 1, 2, 3, 2, 4}), triangles);
}

TEST_F(MeshIndicesTest, ALongerSubMeshMovesTheNextOneBehindIt)
{
    // The sub-meshes have to exist before their indices are set, since SetIndices refuses a
    // sub-mesh index that is out of bounds.
    m_Mesh->SetSubMeshCount(3, false);
    const uint32_t a[3] = {0, 1, 2}, b[6] = {3, 4, 5, 6, 7, 8}, c[3] = {9, 10, 11};
    m_Mesh->SetIndices(a, 3, 0, kPrimitiveTriangles, true);
    m_Mesh->SetIndices(b, 6, 1, kPrimitiveTriangles, true);
    m_Mesh->SetIndices(c, 3, 2, kPrimitiveTriangles, true);
    // Three 2-byte indices put sub-mesh 1 at byte 6; its six take 12 more bytes and put sub-mesh 2
    // at 18.
    EXPECT_EQ(6u, m_Mesh->GetSubMesh(1).firstByte);
    EXPECT_EQ(18u, m_Mesh->GetSubMesh(2).firstByte);

    const uint32_t longer[9] = {0, 1, 2, 2, 1, 3, 3, 1, 4};
    m_Mesh->SetIndices(longer, 9, 0, kPrimitiveTriangles, true);
    // Sub-mesh 0 now takes 9 * 2 = 18 bytes, 12 more than before, so both later offsets grow by
    // 12: 6 to 18 and 18 to 30.
    EXPECT_EQ(18u, m_Mesh->GetSubMesh(1).firstByte);
    EXPECT_EQ(30u, m_Mesh->GetSubMesh(2).firstByte);
    std::vector<uint32_t> indices;
    m_Mesh->GetIndices(1, indices);
    EXPECT_EQ(MeshIndexList({3, 4, 5, 6, 7, 8}), indices);
    m_Mesh->GetIndices(2, indices);
    EXPECT_EQ(MeshIndexList({9, 10, 11}), indices);
    // The vertex range runs from the lowest index to the highest: 3 to 8 is a first vertex of 3
    // and a count of 6. Moving the bytes must not alter it.
    EXPECT_EQ(3u, m_Mesh->GetSubMesh(1).firstVertex);
    EXPECT_EQ(6u, m_Mesh->GetSubMesh(1).vertexCount);

    // A null list with a count of 0 empties the sub-mesh, and the later ones close the gap.
    m_Mesh->SetIndices(nullptr, 0, 0, kPrimitiveTriangles, true);
    EXPECT_EQ(0u, m_Mesh->GetSubMesh(1).firstByte);
    m_Mesh->GetIndices(2, indices);
    EXPECT_EQ(MeshIndexList({9, 10, 11}), indices);
}

TEST_F(MeshIndicesTest, SubMeshCountCutsAppendsAndEmpties)
{
    m_Mesh->SetSubMeshCount(2, false);
    const uint32_t a[3] = {0, 1, 2}, b[3] = {3, 4, 5};
    m_Mesh->SetIndices(a, 3, 0, kPrimitiveTriangles, true);
    m_Mesh->SetIndices(b, 3, 1, kPrimitiveTriangles, true);
    m_Mesh->SetSubMeshCount(1, false);
    // Cutting sub-mesh 1 also cuts its 6 bytes off the buffer; the 6 left belong to sub-mesh 0.
    EXPECT_EQ(6u, m_Mesh->GetIndexBuffer().size());
    m_Mesh->SetSubMeshCount(3, true);
    // Appended sub-meshes are empty and start at the end of the buffer, which is still byte 6.
    EXPECT_EQ(6u, m_Mesh->GetSubMesh(2).firstByte);
    m_Mesh->SetSubMeshCount(0, false);
    EXPECT_EQ(0u, m_Mesh->GetSubMeshCount());
    EXPECT_TRUE(m_Mesh->GetIndexBuffer().empty());
    // Clearing brings back one sub-mesh, even from a count of 0.
    m_Mesh->Clear(true);
    EXPECT_EQ(1u, m_Mesh->GetSubMeshCount());
}

TEST_F(MeshIndicesTest, PrimitiveCountsFollowEachTopology)
{
    m_Mesh->SetSubMeshCount(2, false);
    const uint32_t six[6] = {0, 1, 2, 3, 4, 5};
    const uint32_t eight[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    m_Mesh->SetIndices(six, 6, 0, kPrimitiveTriangles, true);
    m_Mesh->SetIndices(eight, 8, 1, kPrimitiveQuads, true);
    // Quads count as the triangles they split into: 6 / 3 = 2 for the first sub-mesh plus 2 * (8 /
    // 4) = 4 for the second.
    EXPECT_EQ(6u, m_Mesh->GetPrimitiveCount());
    m_Mesh->SetIndices(eight, 8, 1, kPrimitiveTriangleStrip, true);
    // A strip of n indices has n - 2 triangles, repeats included: 2 + 6.
    EXPECT_EQ(8u, m_Mesh->GetPrimitiveCount());
    m_Mesh->SetIndices(eight, 8, 1, kPrimitiveLineStrip, true);
    // A line strip of n indices has n - 1 lines: 2 + 7.
    EXPECT_EQ(9u, m_Mesh->GetPrimitiveCount());
    m_Mesh->SetIndices(eight, 8, 1, kPrimitivePoints, true);
    EXPECT_EQ(10u, m_Mesh->GetPrimitiveCount());
    m_Mesh->SetIndices(six, 1, 1, kPrimitiveTriangleStrip, true);
    // One index is too short for a strip and must count as 0. A bare unsigned 1 - 2 would wrap to
    // 4294967295.
    EXPECT_EQ(2u, m_Mesh->GetPrimitiveCount());
}

TEST_F(MeshIndicesTest, DrawRangesUseTheTriangleCopyOfQuadsAndTessellatedStrips)
{
    // Every field gets its own value, so a range filled from the wrong field shows. The 8 quad
    // indices are two quads, hence 2 * 2 * 3 = 12 indices in the triangle copy.
    SubMesh quads;
    quads.topology = kPrimitiveQuads;
    quads.firstByte = 4;
    quads.indexCount = 8;
    quads.triangleListFirstByte = 40;
    quads.triangleListIndexCount = 12;
    quads.firstVertex = 2;
    quads.vertexCount = 5;
    const DrawBuffersRange plain = quads.MakeDrawRange(false);
    EXPECT_EQ(kPrimitiveTriangles, plain.topology);
    // The range's firstIndex carries the stored byte offset unchanged; it is not divided by the
    // index size.
    EXPECT_EQ(40u, plain.firstIndex);
    EXPECT_EQ(12u, plain.indexCount);
    EXPECT_EQ(2u, plain.firstVertex);
    // With true the quads stay quads, so here the flag, and not the topology alone, decides which
    // list is drawn.
    EXPECT_EQ(kPrimitiveQuads, quads.MakeDrawRange(true).topology);
    SubMesh strip = quads;
    strip.topology = kPrimitiveTriangleStrip;
    // Strips go the other way round: false draws the strip's own list at byte 4, true the triangle
    // copy at byte 40.
    EXPECT_EQ(4u, strip.MakeDrawRange(false).firstIndex);
    EXPECT_EQ(40u, strip.MakeDrawRange(true).firstIndex);
}

// A sub-mesh whose firstByte lies beyond the index buffer (as stored data may hold) has no indices: its bounds
// and vertex range are recomputed without reading past the buffer and come out empty.
TEST_F(MeshIndicesTest, ASubMeshBeyondTheIndexBufferReadsNothing)
{
    m_Mesh->SetSubMeshCount(2, false);
    const uint32_t a[3] = {0, 1, 2};
    m_Mesh->SetIndices(a, 3, 0, kPrimitiveTriangles, true);
    // Forge the stored state a file could give: sub-mesh 1 claims 3 indices starting far past the end, and a
    // second case where it starts inside but runs past it.
    for (uint32_t firstByte : {4000u, 4u})
    {
        // The cast writes straight into the mesh's record, past SetIndices, which would check the
        // list and pack the offset itself.
        SubMesh& forged = const_cast<SubMesh&>(m_Mesh->GetSubMesh(1));
        // The buffer holds 6 bytes. An offset of 4000 lies wholly outside, while at 4 the three
        // indices would end at byte 10.
        forged.firstByte = firstByte;
        forged.indexCount = 3;
        forged.firstVertex = 7;
        forged.vertexCount = 7;
        // A box that is not zero, so the zero box expected below can only come from the
        // recomputation.
        forged.localAABB = AABB(Vector3f(1.0f, 1.0f, 1.0f), Vector3f(1.0f, 1.0f, 1.0f));
        m_Mesh->RecalculateBounds();
        EXPECT_EQ(AABB::zero.m_Center, m_Mesh->GetSubMesh(1).localAABB.m_Center);
        EXPECT_EQ(AABB::zero.m_Extent, m_Mesh->GetSubMesh(1).localAABB.m_Extent);
        std::vector<uint32_t> indices{1};
        m_Mesh->GetIndices(1, indices);
        EXPECT_TRUE(indices.empty());
        std::vector<uint32_t> triangles;
        m_Mesh->GetTriangles(triangles);
        // The triangles of all sub-meshes are joined, and the forged one adds none to those of
        // sub-mesh 0.
        EXPECT_EQ(MeshIndexList({0, 1, 2}), triangles);
        // The upload builder gets copies, so turning the forged sub-mesh into quads leaves the
        // mesh alone.
        dynamic_array<uint8_t> buffer(kMemTest);
        buffer.assign(m_Mesh->GetIndexBuffer().begin(), m_Mesh->GetIndexBuffer().end());
        dynamic_array<SubMesh> subMeshes(kMemTest);
        subMeshes.push_back(m_Mesh->GetSubMesh(0));
        subMeshes.push_back(m_Mesh->GetSubMesh(1));
        // Quads also need a triangle copy at upload, a second place where the forged range could
        // be read.
        subMeshes[1].topology = kPrimitiveQuads;
        subMeshes[1].indexCount = 4;
        dynamic_array<uint16_t> upload(kMemTest);
        BuildUploadIndices(buffer, subMeshes, upload);
        // Just the three indices of sub-mesh 0 arrive: no forged index and no triangle copy.
        EXPECT_EQ(3u, upload.size());
    }
    // Setting the sub-mesh's indices again packs it right behind sub-mesh 0, whose indices stay.
    const uint32_t b[3] = {3, 4, 5};
    ASSERT_TRUE(m_Mesh->SetIndices(b, 3, 1, kPrimitiveTriangles, true));
    std::vector<uint32_t> first;
    m_Mesh->GetIndices(0, first);
    EXPECT_EQ(MeshIndexList({0, 1, 2}), first);
    EXPECT_EQ(6u, m_Mesh->GetSubMesh(1).firstByte);
    EXPECT_EQ(3u, m_Mesh->GetSubMesh(1).firstVertex);
    EXPECT_EQ(3u, m_Mesh->GetSubMesh(1).vertexCount);
}

// Bounds and normals against a direct computation on random meshes.
TEST_F(MeshIndicesTest, BoundsAndNormalsMatchADirectComputation)
{
    // A fixed seed gives the same numbers on each run, so a failing round can be repeated.
    std::mt19937 random(83);
    std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
    for (int round = 0; round < 8; ++round)
    {
        // 3 to 62 vertices, and below 1 to 40 triangles.
        const uint32_t count = 3 + random() % 60;
        std::vector<Vector3f> positions(count);
        for (Vector3f& p : positions)
            p = Vector3f(coordinate(random), coordinate(random), coordinate(random));
        std::vector<uint32_t> indices(3 * (1 + random() % 40));
        // Indices may repeat within a triangle, and some vertices may go unused; both cases matter
        // for the normals below.
        for (uint32_t& index : indices)
            index = random() % count;
        // The mesh is reused with another vertex count each round, so the previous round's data
        // goes first.
        m_Mesh->Clear(false);
        ASSERT_TRUE(m_Mesh->SetVertices(positions.data(), count));
        ASSERT_TRUE(
            m_Mesh->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, kPrimitiveTriangles, true));

        Vector3f low = positions[0], high = positions[0];
        for (const Vector3f& p : positions)
        {
            low = Min(low, p);
            high = Max(high, p);
        }
        // The mesh's bounds cover all vertices, including those that no index names.
        EXPECT_EQ((low + high) * 0.5f, m_Mesh->GetBounds().m_Center);
        EXPECT_EQ((high - low) * 0.5f, m_Mesh->GetBounds().m_Extent);
        // The sub-mesh's box covers only the vertices its indices name, so it may be smaller than
        // the mesh's.
        Vector3f subLow = positions[indices[0]], subHigh = positions[indices[0]];
        for (uint32_t index : indices)
        {
            subLow = Min(subLow, positions[index]);
            subHigh = Max(subHigh, positions[index]);
        }
        EXPECT_EQ((subHigh - subLow) * 0.5f, m_Mesh->GetSubMesh(0).localAABB.m_Extent);

        m_Mesh->RecalculateNormals();
        std::vector<Vector3f> expected(count, Vector3f(0.0f, 0.0f, 0.0f));
        for (size_t t = 0; t < indices.size(); t += 3)
        {
            const Vector3f& p0 = positions[indices[t]];
            // The cross product is left at its own length, twice the triangle's area, so larger
            // triangles weigh more in a shared vertex's normal.
            const Vector3f face = Cross(positions[indices[t + 1]] - p0, positions[indices[t + 2]] - p0);
            for (int k = 0; k < 3; ++k)
                expected[indices[t + k]] = expected[indices[t + k]] + face;
        }
        std::vector<Vector3f> normals(count);
        m_Mesh->GetChannel(kVertexChannelNormal, {kElementFloat32, 3}, normals.data());
        for (uint32_t v = 0; v < count; ++v)
        {
            const float length = Magnitude(expected[v]);
            // A vertex without any triangle has a zero sum; it keeps the zero vector, as dividing
            // by its length would give NaN.
            const Vector3f want = length > 0.0f ? expected[v] / length : expected[v];
            EXPECT_NEAR(want.x, normals[v].x, 1e-5f);
            EXPECT_NEAR(want.y, normals[v].y, 1e-5f);
            EXPECT_NEAR(want.z, normals[v].z, 1e-5f);
        }
    }
}

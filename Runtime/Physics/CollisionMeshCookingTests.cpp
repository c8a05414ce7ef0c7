/*
 * Exercises the way from a mesh's positions and indices to a cooked collision mesh at two levels.
 * Extract runs the extraction alone, so strips, welding and refusals can be checked on plain
 * vectors, while the cooking tests go through GetIPhysics() and look at the kit mesh or the bytes
 * that come back. Several tests share one square whose two triangles face up, which makes counts
 * and normals easy to predict. Tests that look at messages open their LogCapture after the mesh is
 * built, so that only the calls under test are counted.
 */
#include "Runtime/Physics/CollisionMeshCooking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Physics/TestData/MeshColliderTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Shims/PhysicsKit/Meshes.h"
#include "Testing/LogCapture.h"

namespace
{
class CollisionMeshCookingTest : public physicstests::MeshPhysicsTest
{
protected:
    struct Extracted
    {
        bool ok = false;
        std::vector<Vector3f> vertices;
        std::vector<uint16_t> triangles;
    };

    // The output arrays are copied out even when extraction fails, so `ok` alone tells whether the
    // vertices and triangles mean anything. The remap table is needed for the call but is not
    // handed on.
    Extracted Extract(const Mesh& mesh)
    {
        dynamic_array<Vector3f> vertices(kMemTest);
        dynamic_array<uint16_t> triangles(kMemTest);
        dynamic_array<int> remap(kMemTest);
        Extracted out;
        out.ok = ExtractCollisionData(mesh, vertices, triangles, remap);
        out.vertices.assign(vertices.begin(), vertices.end());
        out.triangles.assign(triangles.begin(), triangles.end());
        return out;
    }

    // Corners in the plane y = 0, in strip order. Triangles 0, 1, 2 and 2, 1, 3 both wind so that
    // (b - a) x (c - a) points along +y.
    const std::vector<Vector3f> m_Square = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}};
};

TEST_F(CollisionMeshCookingTest, StripsBecomeTrianglesWithoutTheDegenerateOnes)
{
    // Four strip indices make 4 - 2 = 2 triangles, so 6 list indices.
    const Extracted two = Extract(MakeMesh(m_Square, {0, 1, 2, 3}, kPrimitiveTriangleStrip));
    ASSERT_TRUE(two.ok);
    EXPECT_EQ(two.triangles.size(), 6u);
    // Both triangles of this strip, 0, 1, 1 and 1, 1, 2, repeat an index and are dropped. An empty
    // list still counts as success, not as a refusal.
    const Extracted none = Extract(MakeMesh(m_Square, {0, 1, 1, 2}, kPrimitiveTriangleStrip));
    ASSERT_TRUE(none.ok);
    EXPECT_TRUE(none.triangles.empty());
}

TEST_F(CollisionMeshCookingTest, OtherTopologiesAreRefusedByName)
{
    struct Case
    {
        int topology;
        std::vector<uint32_t> indices;
        std::string message;
    };
    // The ending of each message: nothing stands before the comma, where an owner's path would go,
    // and the asset path is empty.
    const std::string description = " , Mesh asset path \"\" Mesh name \"Test mesh\"";
    const Case cases[] = {
        {kPrimitiveQuads,
         {0, 1, 3, 2},
         "Failed to extract collision data: Submesh 0 uses unsupported primitive type \"Quads\". Please use either "
         "\"TriangleStrip\" or \"Triangles\". Please make sure you have unchecked \"Keep Quads\" on your model's "
         "Import Settings."},
        {kPrimitiveLines,
         {0, 1, 2, 3},
         "Failed to extract collision data: Submesh 0 uses unsupported primitive type \"Lines\". Please use either "
         "\"TriangleStrip\" or \"Triangles\"."},
    };
    for (const Case& test : cases)
    {
        Mesh& mesh = MakeMesh(m_Square, test.indices, test.topology);
        LogCapture log;
        EXPECT_FALSE(Extract(mesh).ok);
        // The count is read before CookMesh runs, so it covers the direct extraction alone.
        EXPECT_EQ(log.CountOf(test.message + description), 1u) << test.topology;
        EXPECT_EQ(GetIPhysics()->CookMesh(mesh, IPhysics::kTriangleMesh, false, Matrix4x4f::identity, 0, 0.0f),
                  nullptr);
    }
}

TEST_F(CollisionMeshCookingTest, EqualPositionsWeldAndPositionsOneBitApartStay)
{
    // The next float above 1, larger by 2^-23: too close for a tolerance to tell apart, yet not
    // equal.
    const float nextToOne = std::nextafter(1.0f, 2.0f);
    const Extracted welded =
        Extract(MakeMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {0, 1, 2, 3, 4, 5}));
    ASSERT_TRUE(welded.ok);
    EXPECT_EQ(welded.vertices.size(), 4u);
    // Position 3 repeats 2 and position 4 repeats 1, so indices 3 and 4 become 2 and 1. Position 5
    // is the fourth distinct one and moves down to index 3.
    EXPECT_EQ(welded.triangles, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    const Extracted apart = Extract(
        MakeMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {nextToOne, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {0, 1, 2, 3, 4, 5}));
    // Now only position 4 has an equal, which leaves 6 - 1 = 5 vertices.
    EXPECT_EQ(apart.vertices.size(), 5u);
}

TEST_F(CollisionMeshCookingTest, ANonFiniteVertexRefusesTheMeshNamingIt)
{
    std::vector<Vector3f> positions = m_Square;
    positions[2].y = std::numeric_limits<float>::quiet_NaN();
    Mesh& mesh = MakeMesh(positions, {0, 1, 2, 2, 1, 3});
    LogCapture log;
    EXPECT_FALSE(Extract(mesh).ok);
    const std::vector<LogCapture::Message> messages = log.Messages();
    ASSERT_EQ(messages.size(), 1u);
    // rfind with start 0 can match only at the beginning, so this tests the prefix and leaves the
    // mesh description after it open.
    EXPECT_EQ(messages[0].text.rfind("Failed extracting collision mesh because vertex at index 2 contains a non-finite "
                                     "value (1.000000, nan, 0.000000).",
                                     0),
              0u)
        << messages[0].text;
    EXPECT_EQ(messages[0].instanceID, mesh.GetInstanceID());
}

TEST_F(CollisionMeshCookingTest, TheSameMeshCooksToTheSameBytesAndTheyReadBack)
{
    Mesh& mesh = MakeMapMesh();
    for (const IPhysics::MeshKind kind : {IPhysics::kTriangleMesh, IPhysics::kConvexMesh})
    {
        dynamic_array<uint8_t> first(kMemTest);
        dynamic_array<uint8_t> second(kMemTest);
        GetIPhysics()->CookMeshToBytes(mesh, kind, false, 0, first);
        GetIPhysics()->CookMeshToBytes(mesh, kind, false, 0, second);
        ASSERT_FALSE(first.empty()) << kind;
        EXPECT_EQ(physicstests::ByteList(first), physicstests::ByteList(second)) << kind;
        void* read = GetIPhysics()->CreateMeshFromCookedData(first.data(), first.size(), kind);
        ASSERT_NE(read, nullptr) << kind;
        if (kind == IPhysics::kTriangleMesh)
        {
            EXPECT_EQ(static_cast<physkit::TriangleMesh*>(read)->GetNbTriangles(), 32u);
            GetIPhysics()->ReleaseTriangleMesh(read);
        }
        else
            GetIPhysics()->ReleaseConvexMesh(read);
    }
    dynamic_array<uint8_t> failed(kMemTest);
    // The byte put in beforehand shows that the failed cook clears the array; an array that began
    // empty would prove nothing.
    failed.push_back(1);
    GetIPhysics()->CookMeshToBytes(MakeMesh(m_Square, {0, 1, 3, 2}, kPrimitiveQuads), IPhysics::kTriangleMesh, false, 0,
                                   failed);
    EXPECT_TRUE(failed.empty()) << "a failed cook empties the bytes";
}

TEST_F(CollisionMeshCookingTest, CookedBytesOfAnotherFormatCookAgainFromTheGeometry)
{
    Mesh& source = MakeMapMesh();
    // The flag is set on the source only, so the reading mesh can know of it only through the
    // copy.
    source.SetMeshUsageFlags(CollisionMeshData::kUsageTriangle);
    Mesh& read = MakeMapMesh();
    CopySerialized(source, read);
    // The other format's bytes are refused quietly: the mesh has its own geometry to cook from.
    const std::vector<uint8_t> foreign = {'N', 'X', 'S', 0, 'M', 'E', 'S', 'H', 1, 2, 3, 4, 5, 6, 7, 8};
    LogCapture log;
    EXPECT_EQ(GetIPhysics()->CreateMeshFromCookedData(foreign.data(), foreign.size(), IPhysics::kTriangleMesh),
              nullptr);
    // A separate data object given only the foreign bytes has no geometry to fall back on, so its
    // cache stays null.
    CollisionMeshData data;
    data.ReadCooked({}, foreign);
    EXPECT_EQ(data.GetCachedTriangleMesh(), nullptr);
    read.AfterDataRead();
    void* cooked = read.GetCollisionMeshData().GetCachedTriangleMesh();
    ASSERT_NE(cooked, nullptr) << "cooked from the geometry after the read";
    EXPECT_EQ(static_cast<physkit::TriangleMesh*>(cooked)->GetNbTriangles(), 32u);
    // The capture has been open since before the first refusal, so neither the refused bytes nor
    // the new cook may log anything.
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(CollisionMeshCookingTest, TheTransformMovesTheVerticesOnlyWhenItsTypeIsSetAndOddNegativeScaleFlipsNormals)
{
    Mesh& mesh = MakeMesh(m_Square, {0, 1, 2, 2, 1, 3});
    Matrix4x4f mirror = Matrix4x4f::identity;
    // Scaling x alone by a negative number makes one negative axis, the odd case that turns the
    // winding round.
    mirror.Get(0, 0) = -2.0f;
    auto* untouched = static_cast<physkit::TriangleMesh*>(
        GetIPhysics()->CookMesh(mesh, IPhysics::kTriangleMesh, false, mirror, 0, 0.0f));
    ASSERT_NE(untouched, nullptr);
    // Vertex 2 is (1, 0, 0). Type 0 ignores the matrix and x stays 1; with a type set it becomes 1
    // * -2 = -2. Reading it by index relies on cooking keeping the vertex order.
    EXPECT_EQ(untouched->GetVertices()[2].x, 1.0f);
    auto* flipped = static_cast<physkit::TriangleMesh*>(
        GetIPhysics()->CookMesh(mesh, IPhysics::kTriangleMesh, false, mirror, 2 | 4, 0.0f));
    ASSERT_NE(flipped, nullptr);
    EXPECT_EQ(flipped->GetVertices()[2].x, -2.0f);
    // Mirrored along x the triangles would face down; flipped they face up again.
    const physkit::Vec3* v = flipped->GetVertices();
    const uint32_t* t = flipped->GetTriangles();
    // For corners (0, 0, 0), (0, 0, 1) and (-2, 0, 0) the old winding gives (0, -2, 0); with two
    // corners swapped it is (0, 2, 0).
    const physkit::Vec3 normal = (v[t[1]] - v[t[0]]).Cross(v[t[2]] - v[t[0]]);
    EXPECT_GT(normal.y, 0.0f);
    // Meshes returned by CookMesh belong to the caller, so the test releases both.
    untouched->Release();
    flipped->Release();
}
} // namespace

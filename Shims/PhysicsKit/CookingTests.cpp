/*
 * Cooks small shapes into in-memory streams, has the physics object read them back, and judges the
 * result by vertex and polygon counts, error reports and ray hits. The fixture gives each test a
 * fresh world and a cooking object made from that world's foundation; CookCube and CookHull fill a
 * stream and RayDistance measures the placed shape. Tests release their mesh right after a shape
 * has been made from it, so the rays that follow also depend on the shape keeping the mesh alive.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "Shims/PhysicsKit/Cooking.h"
#include "Shims/PhysicsKit/Meshes.h"
#include "Shims/PhysicsKit/TestData/KitTestSupport.h"

namespace
{
using namespace physkit;
using physkit::testing::ByteStream;
using physkit::testing::KitWorld;

class CookingTestsWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cooking = CreateCooking(kVersion, *world.foundation, CookingParams(world.physics->GetTolerancesScale()));
    }
    // Runs before the world member is destroyed, so the foundation still exists when its child
    // count is lowered.
    void TearDown() override { cooking->Release(); }

    // A cube of half size 1 as 8 corners and 12 triangles facing out.
    static const std::vector<Vec3>& Corners()
    {
        static const std::vector<Vec3> corners = {Vec3(-1, -1, -1), Vec3(1, -1, -1), Vec3(1, 1, -1), Vec3(-1, 1, -1),
                                                  Vec3(-1, -1, 1),  Vec3(1, -1, 1),  Vec3(1, 1, 1),  Vec3(-1, 1, 1)};
        return corners;
    }
    bool CookCube(ByteStream& stream)
    {
        // Two triangles per side, wound counter-clockwise seen from outside. The first, 0 2 1,
        // lies at z = -1 and its cross product points to -z.
        static const uint16_t triangles[] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                             3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
        TriangleMeshDesc desc;
        desc.points = {8, sizeof(Vec3), Corners().data()};
        desc.triangles = {12, 3 * sizeof(uint16_t), triangles};
        desc.flags = kMesh16BitIndices;
        return cooking->CookTriangleMesh(desc, stream);
    }
    // The points are passed by address and read during the call, so a temporary vector is fine
    // here.
    bool CookHull(const std::vector<Vec3>& points, ByteStream& stream, uint16_t flags = kConvexComputeConvex,
                  uint16_t limit = 256)
    {
        ConvexMeshDesc desc;
        desc.points = {uint32_t(points.size()), sizeof(Vec3), points.data()};
        desc.flags = flags;
        desc.vertexLimit = limit;
        return cooking->CookConvexMesh(desc, stream);
    }
    // Gives -1 when nothing is hit within 100 units, so a negative result stands for a miss.
    float RayDistance(const Vec3& origin, const Vec3& direction)
    {
        RaycastBuffer hit;
        return world.scene->Raycast(origin, direction, 100, hit) ? hit.block.distance : -1;
    }

    KitWorld world;
    Cooking* cooking = nullptr;
};

TEST_F(CookingTestsWorld, CookedMeshesGiveTheRayHitsOfTheShapeTheyDescribe)
{
    ByteStream triangles, hull;
    ASSERT_TRUE(CookCube(triangles));
    ASSERT_TRUE(CookHull(Corners(), hull));
    TriangleMesh* mesh = world.physics->CreateTriangleMesh(triangles);
    ConvexMesh* convex = world.physics->CreateConvexMesh(hull);
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(convex, nullptr);
    EXPECT_EQ(mesh->GetNbTriangles(), 12u);
    EXPECT_EQ(convex->GetNbVertices(), 8u);
    // Six polygons, not twelve: coplanar triangles of a side must have been merged into one face.
    EXPECT_EQ(convex->GetNbPolygons(), 6u);
    world.AddStatic(TriangleMeshGeometry(mesh), Transform(Vec3(0, 0, 0)));
    // The scale stretches the cooked cube to half sizes 2, 1 and 1, the same as the box placed at
    // x = 20, which serves as the reference.
    world.AddStatic(ConvexMeshGeometry(convex, MeshScale(Vec3(2, 1, 1), Quat())), Transform(Vec3(10, 0, 0)));
    world.AddStatic(BoxGeometry(Vec3(2, 1, 1)), Transform(Vec3(20, 0, 0)));
    mesh->Release();
    convex->Release();
    const Vec3 direction = Vec3(1, 0.2f, 0.1f).GetNormalized();
    // The near face is at x = -1, 4 units along x from the origin, so the slanted path is 4 /
    // direction.x, about 4.1. The ray arrives at y = 0.8 and z = 0.4, inside the face.
    EXPECT_NEAR(RayDistance(Vec3(-5, 0, 0), direction), 4.0f / direction.x, 1e-4f);
    // Both rays start 5 units before their shape's centre and meet a face 3 units on, at x = 8 and
    // x = 18.
    EXPECT_NEAR(RayDistance(Vec3(5, 0, 0), direction), RayDistance(Vec3(15, 0, 0), direction), 1e-5f);
}

TEST_F(CookingTestsWorld, ForeignOrDamagedBytesGiveNull)
{
    ByteStream good;
    ASSERT_TRUE(CookCube(good));
    ByteStream hull;
    ASSERT_TRUE(CookHull(Corners(), hull));
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    std::vector<uint8_t> wrongMagic = good.bytes;
    wrongMagic[0] ^= 0xFF;
    std::vector<uint8_t> newerVersion = good.bytes;
    // The version is the second 32-bit word, little-endian, so byte 4 is its low byte.
    newerVersion[4] = 2;
    // One byte less cuts into the last triangle index, which the reader must notice before using
    // it.
    std::vector<uint8_t> shortened(good.bytes.begin(), good.bytes.end() - 1);
    std::vector<uint8_t> badIndex = good.bytes;
    const uint32_t outOfRange = 9;
    // Byte 32 + 8 * 12 = 128 comes after the eight 12-byte vertices and is where the first
    // triangle index starts. The cube has vertices 0 to 7, so 9 is out of range.
    std::memcpy(&badIndex[32 + 8 * 12], &outOfRange, 4);
    const std::vector<Case> cases = {
        {"foreign", std::vector<uint8_t>(64, 0x5A), "The bytes are not a mesh cooked by this kit"},
        {"wrong magic", wrongMagic, "The bytes are not a mesh cooked by this kit"},
        {"newer version", newerVersion, "Cooked mesh data of format version 2 cannot be read (this kit reads 1)"},
        {"short", shortened, "Cooked triangle mesh data ends inside its triangles"},
        {"bad index", badIndex, "Cooked triangle mesh names vertex 9 of 8"},
        {"convex bytes", hull.bytes, "Cooked mesh data holds a convex mesh, not a triangle mesh"},
        {"empty", {}, "Cooked mesh data is shorter than its header"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        ByteStream stream;
        stream.bytes = test.bytes;
        EXPECT_EQ(world.physics->CreateTriangleMesh(stream), nullptr);
        const auto errors = world.errors.Take();
        // Each failure must give exactly one report. Take also has to empty the list, or the
        // counts would add up from case to case.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].message, test.message);
    }
    // The reverse mix-up: valid triangle bytes offered to the convex reader, read from the first
    // byte.
    good.readPosition = 0;
    EXPECT_EQ(world.physics->CreateConvexMesh(good), nullptr);
    EXPECT_EQ(world.errors.Take().size(), 1u);
}

TEST_F(CookingTestsWorld, HullsKeepToTheVertexLimit)
{
    std::vector<Vec3> cloud;
    for (int index = 0; index < 2000; ++index)
    {
        // Points on a sphere, spread by the golden angle.
        const float y = 1 - 2 * (index + 0.5f) / 2000, r = std::sqrt(1 - y * y), phi = 2.39996323f * index;
        // y falls in even steps of 0.001 from 0.9995 to -0.9995, so r never reaches zero. All the
        // points lie on the sphere, which gives the hull far more corners than the limits allow.
        cloud.push_back(Vec3(r * std::cos(phi), y, r * std::sin(phi)));
    }
    // 256 covers the clamp to 255; 32 and 8 are applied as given.
    for (uint16_t limit : {uint16_t(256), uint16_t(32), uint16_t(8)})
    {
        SCOPED_TRACE(limit);
        ByteStream stream;
        ASSERT_TRUE(CookHull(cloud, stream, kConvexComputeConvex, limit));
        ConvexMesh* mesh = world.physics->CreateConvexMesh(stream);
        ASSERT_NE(mesh, nullptr);
        EXPECT_LE(mesh->GetNbVertices(), std::min<uint32_t>(limit, 255));
        // The lower bound catches a reduction that throws away far more corners than the limit
        // asks for.
        EXPECT_GE(mesh->GetNbVertices(), std::min<uint32_t>(limit, 255) / 2);
        mesh->Release();
    }
    ByteStream flat;
    // Four points are enough for the description to be valid, but all have y = 0, so the failure
    // comes from the hull step.
    EXPECT_FALSE(CookHull({Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 1)}, flat));
    EXPECT_EQ(world.errors.Take().size(), 1u);
}

TEST_F(CookingTestsWorld, InflationMovesEveryFaceOutBySkinWidth)
{
    // Starts from the current values so that the skin width is the one setting that differs.
    CookingParams params = cooking->GetParams();
    params.skinWidth = 0.1f;
    cooking->SetParams(params);
    ByteStream stream;
    ASSERT_TRUE(CookHull(Corners(), stream, kConvexComputeConvex | kConvexInflateConvex));
    ConvexMesh* mesh = world.physics->CreateConvexMesh(stream);
    ASSERT_NE(mesh, nullptr);
    world.AddStatic(ConvexMeshGeometry(mesh), Transform());
    mesh->Release();
    // The face at 1 moves to 1.1, so a ray from 5 units away travels 3.9. The second ray checks
    // the same along y.
    EXPECT_NEAR(RayDistance(Vec3(-5, 0.3f, 0.2f), Vec3(1, 0, 0)), 5 - 1.1f, 1e-4f);
    EXPECT_NEAR(RayDistance(Vec3(0.3f, 5, 0.2f), Vec3(0, -1, 0)), 5 - 1.1f, 1e-4f);
}

TEST_F(CookingTestsWorld, FlippedTrianglesFaceTheOtherWay)
{
    // Edge (0, 0, 2) crossed with edge (2, 0, 1) gives (0, 4, 0), hence up before flipping.
    const Vec3 points[] = {Vec3(-1, 0, -1), Vec3(-1, 0, 1), Vec3(1, 0, 0)}; // faces up
    const uint32_t triangle[] = {0, 1, 2};
    TriangleMeshDesc desc;
    desc.points = {3, sizeof(Vec3), points};
    desc.triangles = {1, sizeof(triangle), triangle};
    // Without kMesh16BitIndices the triangle list is read as 32-bit indices, matching the array
    // above.
    desc.flags = kMeshFlipNormals;
    ByteStream stream;
    ASSERT_TRUE(cooking->CookTriangleMesh(desc, stream));
    TriangleMesh* mesh = world.physics->CreateTriangleMesh(stream);
    ASSERT_NE(mesh, nullptr);
    world.AddStatic(TriangleMeshGeometry(mesh), Transform());
    mesh->Release();
    // From above the ray now meets a back face, which does not count as a hit, so the helper
    // returns -1.
    EXPECT_LT(RayDistance(Vec3(0, 5, 0), Vec3(0, -1, 0)), 0) << "the flipped front faces down";
    EXPECT_NEAR(RayDistance(Vec3(0, -5, 0), Vec3(0, 1, 0)), 5, 1e-5f);
}
} // namespace

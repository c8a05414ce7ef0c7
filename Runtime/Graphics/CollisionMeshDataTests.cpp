/*
 * Checks when collision meshes are cooked, reused, dropped and given back, by counting the calls
 * that reach a fake physics module. The first fixture drives a bare CollisionMeshData, the last
 * one goes through real Mesh objects, and one test in between runs with no module set. Both
 * fixtures put their fake in the global IPhysics slot and empty it again, which the test without
 * physics depends on.
 */
#include "Runtime/Graphics/CollisionMeshData.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Graphics/Mesh/MeshTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"

namespace
{
// Records the kinds asked for; answers null while `fail` is set.
class FakePhysics : public IPhysics
{
public:
    // The kind is recorded before `fail` is looked at, so a failed attempt counts in `cooked` as
    // well.
    void* CookMesh(Object&, MeshKind kind, bool, const Matrix4x4f&, int32_t, float) override
    {
        cooked.push_back(kind);
        return fail ? nullptr : &meshes[kind];
    }
    // Ignores `fail`: only cooking from geometry can be made to fail.
    void* CreateMeshFromCookedData(const uint8_t*, size_t, MeshKind kind) override
    {
        fromBytes.push_back(kind);
        return &meshes[kind];
    }
    // Both release calls write to one list, which lets the tests check the order across kinds.
    void ReleaseTriangleMesh(void* mesh) override { released.push_back(mesh); }
    void ReleaseConvexMesh(void* mesh) override { released.push_back(mesh); }
    scriptrt::ManagedObject* CreateCollisionScriptingObject(const void*) override { return nullptr; }
    std::vector<MeshKind> cooked;
    std::vector<MeshKind> fromBytes;
    std::vector<void*> released;
    bool fail = false;
    // The address of an element stands for the mesh of that kind. A mesh made again therefore has
    // the same address as before, and tests must look at `cooked` and `released` to see that it
    // was remade.
    int meshes[2] = {};
};

class CollisionMeshDataTest : public testing::Test
{
protected:
    void SetUp() override { SetIPhysics(&physics); }
    void TearDown() override { SetIPhysics(nullptr); }

    // The fake module never looks at the mesh.
    Object& Mesh() { return *reinterpret_cast<Object*>(storage); }

    FakePhysics physics;
    alignas(16) char storage[64] = {};
};

TEST_F(CollisionMeshDataTest, UsageFlagsPickTheMeshesToCook)
{
    struct Case
    {
        uint32_t flags;
        std::vector<IPhysics::MeshKind> cooked;
    };
    const Case cases[] = {
        {0, {}},
        {2, {IPhysics::kConvexMesh}},
        {4, {IPhysics::kTriangleMesh}},
        {6, {IPhysics::kTriangleMesh, IPhysics::kConvexMesh}},
    };
    // One fake serves all the cases, so its record is emptied for each; the cache is new each
    // time.
    for (const Case& c : cases)
    {
        physics.cooked.clear();
        CollisionMeshData data;
        data.PrepareAfterRead(Mesh(), c.flags);
        EXPECT_EQ(physics.cooked, c.cooked) << c.flags;
    }
}

TEST_F(CollisionMeshDataTest, CookedBytesAreNotCookedAgainAndFailuresRetry)
{
    CollisionMeshData data;
    data.ReadCooked({1, 2, 3}, {});
    EXPECT_EQ(physics.fromBytes, std::vector<IPhysics::MeshKind>{IPhysics::kConvexMesh});
    physics.fail = true;
    // Flags 6 ask for both kinds, but the convex slot is already filled from bytes, so only the
    // triangle mesh is tried.
    data.PrepareAfterRead(Mesh(), 6);
    EXPECT_EQ(physics.cooked, std::vector<IPhysics::MeshKind>{IPhysics::kTriangleMesh});
    EXPECT_EQ(data.GetCachedTriangleMesh(), nullptr);
    physics.fail = false;
    EXPECT_EQ(data.GetTriangleMesh(Mesh()), &physics.meshes[IPhysics::kTriangleMesh]);
    EXPECT_EQ(data.GetConvexMesh(Mesh()), &physics.meshes[IPhysics::kConvexMesh]);
    // Two cooks: the triangle mesh that failed and its retry. The convex mesh was never cooked.
    EXPECT_EQ(physics.cooked.size(), 2u);
}
} // namespace

TEST_F(CollisionMeshDataTest, ReleaseGivesBothMeshesBackAndAStaleCacheMakesThemAgain)
{
    CollisionMeshData data;
    data.MarkStale();
    EXPECT_FALSE(data.IsStale()); // nothing to be stale about
    void* triangle = data.GetTriangleMesh(Mesh());
    void* convex = data.GetConvexMesh(Mesh());
    data.MarkStale();
    EXPECT_TRUE(data.IsStale());
    // Equal only because the fake reuses its addresses; the release list below shows that the old
    // meshes went back.
    EXPECT_EQ(triangle, data.GetTriangleMesh(Mesh()));
    EXPECT_EQ((std::vector<void*>{triangle, convex}), physics.released);
    EXPECT_FALSE(data.IsStale());
    EXPECT_EQ(nullptr, data.GetCachedConvexMesh()); // made again only on request
    // Triangle, convex, then the triangle again after the cache went stale.
    EXPECT_EQ(3u, physics.cooked.size());
    data.Release();
    // Two from the stale drop plus the remade triangle mesh; the convex slot was null and adds
    // nothing.
    EXPECT_EQ(3u, physics.released.size());
    EXPECT_EQ(nullptr, data.GetCachedTriangleMesh());
}

TEST_F(CollisionMeshDataTest, CookedBytesReadAgainReplaceTheMeshesTheyMadeBefore)
{
    CollisionMeshData data;
    data.ReadCooked({1}, {2});
    data.ReadCooked({1}, {});
    // The second read has convex bytes only, so the convex mesh is replaced and the triangle mesh
    // stays.
    EXPECT_EQ((std::vector<void*>{&physics.meshes[IPhysics::kConvexMesh]}), physics.released);
    data.Release();
}

TEST(CollisionMeshDataWithoutPhysics, NothingIsMadeAndNothingBreaks)
{
    // Stops here if an earlier test left its module in the slot, since the rest would prove
    // nothing.
    ASSERT_EQ(nullptr, GetIPhysics());
    alignas(16) char storage[64] = {};
    Object& mesh = *reinterpret_cast<Object*>(storage);
    CollisionMeshData data;
    data.ReadCooked({1, 2}, {3});
    data.PrepareAfterRead(mesh, 6);
    EXPECT_EQ(nullptr, data.GetTriangleMesh(mesh));
    EXPECT_EQ(nullptr, data.GetConvexMesh(mesh));
    data.Release();
}

namespace
{
class MeshCollisionTest : public MeshDeviceTest
{
protected:
    void SetUp() override
    {
        MeshDeviceTest::SetUp();
        SetIPhysics(&physics);
    }
    void TearDown() override
    {
        // The base teardown runs while the module is still set, so a mesh destroyed there can give
        // its collision meshes back.
        MeshDeviceTest::TearDown();
        SetIPhysics(nullptr);
    }
    FakePhysics physics;
};

// Returns its argument so that it can wrap MakeMesh() in one expression.
Mesh& MeshCollisionTriangle(Mesh& mesh)
{
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.SetVertices(positions, 3);
    const uint32_t indices[3] = {0, 1, 2};
    mesh.SetIndices(indices, 3, 0, kPrimitiveTriangles, true);
    return mesh;
}
} // namespace

TEST_F(MeshCollisionTest, PositionAndIndexChangesMakeTheCollisionMeshesAgainAndDestructionGivesThemBack)
{
    Mesh& mesh = MeshCollisionTriangle(MakeMesh());
    void* triangle = mesh.GetTriangleCollisionMesh();
    EXPECT_EQ(triangle, mesh.GetTriangleCollisionMesh());
    // The second request was answered from the cache.
    EXPECT_EQ(1u, physics.cooked.size());

    // Other channels leave the collision mesh as it is.
    const Vector3f normals[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    mesh.SetNormals(normals, 3);
    EXPECT_FALSE(mesh.GetCollisionMeshData().IsStale());
    const Vector3f moved[3] = {{0, 0, 2}, {1, 0, 2}, {0, 1, 2}};
    mesh.SetVertices(moved, 3);
    EXPECT_TRUE(mesh.GetCollisionMeshData().IsStale());
    mesh.GetTriangleCollisionMesh();
    EXPECT_EQ(2u, physics.cooked.size());
    // The same triangle wound the other way: the positions stay, so only the index change can make
    // the cache stale.
    const uint32_t flipped[3] = {0, 2, 1};
    mesh.SetIndices(flipped, 3, 0, kPrimitiveTriangles, true);
    EXPECT_TRUE(mesh.GetCollisionMeshData().IsStale());

    // The cache is stale here, so this request first gives the triangle mesh back and then cooks
    // the convex one alone. The count is taken after that, which leaves exactly one mesh for the
    // destruction to release.
    mesh.GetConvexCollisionMesh();
    const size_t released = physics.released.size();
    // Taken off the fixture's list before it is destroyed, so the list does not keep a dead mesh.
    m_Meshes.pop_back();
    DestroyAndFreeObject(&mesh);
    EXPECT_EQ(released + 1, physics.released.size());
}

TEST_F(MeshCollisionTest, ReadingAMeshBuildsTheCollisionMeshesItsUsageFlagsAskFor)
{
    Mesh& source = MeshCollisionTriangle(MakeMesh());
    source.SetMeshUsageFlags(CollisionMeshData::kUsageTriangle);
    Mesh& read = MakeMesh();
    CopySerialized(source, read);
    EXPECT_EQ(CollisionMeshData::kUsageTriangle, static_cast<uint32_t>(read.GetMeshUsageFlags()));
    read.AfterDataRead();
    // One cook in all: setting the flag on the source and copying the data cook nothing, only
    // AfterDataRead on the copy does.
    EXPECT_EQ(std::vector<IPhysics::MeshKind>{IPhysics::kTriangleMesh}, physics.cooked);
    EXPECT_NE(nullptr, read.GetCollisionMeshData().GetCachedTriangleMesh());
    EXPECT_EQ(nullptr, read.GetCollisionMeshData().GetCachedConvexMesh());
}

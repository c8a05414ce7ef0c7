#include "Runtime/Graphics/CollisionMeshData.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"

namespace
{
// Records the kinds asked for; answers null while `fail` is set.
class FakePhysics : public IPhysics
{
public:
    void* CookMesh(Object&, MeshKind kind, bool, const Matrix4x4f&, int32_t, float) override
    {
        cooked.push_back(kind);
        return fail ? nullptr : &meshes[kind];
    }
    void* CreateMeshFromCookedData(const uint8_t*, size_t, MeshKind kind) override
    {
        fromBytes.push_back(kind);
        return &meshes[kind];
    }
    scriptrt::ManagedObject* CreateCollisionScriptingObject(const void*) override { return nullptr; }
    std::vector<MeshKind> cooked;
    std::vector<MeshKind> fromBytes;
    bool fail = false;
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
    data.PrepareAfterRead(Mesh(), 6);
    EXPECT_EQ(physics.cooked, std::vector<IPhysics::MeshKind>{IPhysics::kTriangleMesh});
    EXPECT_EQ(data.GetCachedTriangleMesh(), nullptr);
    physics.fail = false;
    EXPECT_EQ(data.GetTriangleMesh(Mesh()), &physics.meshes[IPhysics::kTriangleMesh]);
    EXPECT_EQ(data.GetConvexMesh(Mesh()), &physics.meshes[IPhysics::kConvexMesh]);
    EXPECT_EQ(physics.cooked.size(), 2u);
}
} // namespace

/*
 * Drives terrain colliders through real ray casts: a terrain data gets a known slope, a collider
 * is made for it, and rays report where the solid surface is. SetUp publishes its own physics,
 * terrain-manager and terrain-physics modules in the global slots, and TearDown puts the previous
 * ones back. MakeSlope has to come before MakeCollider, since the collider's shape rests on the
 * height field that the heightmap builds on awake. The tests then change one thing, such as the
 * transform, the samples, the tree flag or a stored field name, and look at the shape, the tree
 * actors, the log or the next ray.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/TestData/PhysicsWorldTestSupport.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TerrainPhysicsModule.h"
#include "Runtime/Terrain/TerrainTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
// The physics world with the terrain manager and the physics and terrain-physics modules published.
class TerrainColliderTest : public physicstests::PhysicsWorldTest
{
protected:
    void SetUp() override
    {
        PhysicsWorldTest::SetUp();
        TerrainCollider::InitializeClass();
        // Resolving follows InitializeClass so that the "OnTerrainChanged" handler registered
        // there is among the callbacks.
        GetMessageHandler().ResolveCallbacks();
        // Each slot is remembered and emptied before its module's Initialize, so the test runs on
        // modules of its own and TearDown can restore what was there.
        m_PreviousPhysics = GetIPhysics();
        SetIPhysics(nullptr);
        PhysicsModule::Initialize();
        m_PreviousManager = GetITerrainManager();
        SetITerrainManager(nullptr);
        TerrainManager::Initialize();
        m_PreviousTerrainPhysics = GetITerrainPhysics();
        SetITerrainPhysics(nullptr);
        TerrainPhysicsModule::Initialize();
    }
    void TearDown() override
    {
        // The data's height field goes before the kit stops; its colliders let go of their shapes first.
        for (const int32_t id : m_Objects)
            if (Object* object = FindObjectInRegistry(id))
                DestroyAndFreeObject(object);
        PhysicsWorldTest::TearDown();
        // The modules stop in the reverse of the order SetUp started them, and each slot gets its
        // remembered pointer back after the Cleanup.
        TerrainPhysicsModule::Cleanup();
        SetITerrainPhysics(m_PreviousTerrainPhysics);
        TerrainManager::Cleanup();
        SetITerrainManager(m_PreviousManager);
        PhysicsModule::Cleanup();
        SetIPhysics(m_PreviousPhysics);
    }

    // The slope with a bump, 64 x 96 units, its physics field built as loading builds it.
    TerrainData& MakeSlope()
    {
        TerrainData& data = MakeTerrainData();
        m_Objects.push_back(data.GetInstanceID());
        FillSlopeWithBump(data.GetHeightmap());
        data.GetHeightmap().AwakeFromLoad();
        return data;
    }

    // Puts the collider on a new game object at the position, through the published
    // terrain-physics module, so SetUp must have run.
    TerrainCollider& MakeCollider(TerrainData& data, const Vector3f& position)
    {
        GameObject& gameObject = MakeObject("Terrain", position);
        TerrainCollider* collider = GetITerrainPhysics()->CreateTerrainCollider(gameObject, &data);
        EXPECT_NE(nullptr, collider);
        return *collider;
    }

    // The height the terrain collider is hit at straight below (x, z) from high above; NaN for no hit.
    float HitHeight(float x, float z, Collider** hitCollider = nullptr)
    {
        // The ray starts at y 2000 and is 5000 long, so it reaches down to y -3000. On a miss
        // hitCollider is left as it was.
        RaycastHit hit;
        if (!GetPhysicsManager().Raycast(Vector3f(x, 2000.0f, z), Vector3f(0.0f, -1.0f, 0.0f), 5000.0f, -1, 0, hit))
            return std::numeric_limits<float>::quiet_NaN();
        if (hitCollider != nullptr)
            *hitCollider = hit.collider;
        return hit.point.y;
    }

    // Identifiers, not pointers: TearDown looks each one up and passes over those that no longer
    // exist.
    std::vector<int32_t> m_Objects;
    IPhysics* m_PreviousPhysics = nullptr;
    ITerrainManager* m_PreviousManager = nullptr;
    ITerrainPhysics* m_PreviousTerrainPhysics = nullptr;
};

TEST(TerrainColliderGrid, TheTreeGridHasOneCellPerSixtyFourTreesAndClampsItsCells)
{
    struct Size
    {
        size_t trees;
        int side;
    };
    // The sizes sit on both sides of each step: 64 trees give sqrt(1) = 1, while 65 give about
    // 1.008, which rounds up to 2. Likewise 256 give exactly 2 and 257 give 3. No trees give a
    // side of 0.
    for (const Size& c : {Size{0, 0}, Size{1, 1}, Size{64, 1}, Size{65, 2}, Size{256, 2}, Size{257, 3}})
        EXPECT_EQ(c.side, TerrainCollider::TreeGridSize(c.trees)) << c.trees;
    struct Cell
    {
        float x, z;
        int t, cell;
    };
    // Cells are numbered along x first, then z. (0.2, 0.7) in a 3 x 3 grid is column 0 of row 2,
    // so cell 2 * 3 + 0 = 6. (1, 1) in a 2 x 2 grid would fall at column 2 of row 2 and is clamped
    // to column 1 of row 1, cell 3.
    for (const Cell& c :
         {Cell{1.0f, 1.0f, 2, 3}, Cell{0.6f, 0.2f, 2, 1}, Cell{0.2f, 0.7f, 3, 6}, Cell{0.0f, 0.0f, 1, 0}})
        EXPECT_EQ(c.cell, TerrainCollider::TreeGridCell(c.x, c.z, c.t)) << c.x << "," << c.z;
}

TEST_F(TerrainColliderTest, ARayOntoTheColliderHitsAtTheHeightmapsInterpolatedHeight)
{
    TerrainData& data = MakeSlope();
    // An origin with three different non-zero parts shows an offset that is left out or applied to
    // the wrong axis.
    const Vector3f origin(10.0f, 5.0f, 20.0f);
    TerrainCollider& collider = MakeCollider(data, origin);
    ASSERT_NE(nullptr, collider.GetShape());
    EXPECT_EQ(&collider, data.GetHeightmap().GetColliders().back());
    EXPECT_FLOAT_EQ(1.0f / 64.0f, collider.GetReciprocalSize().x);
    const Heightmap& heightmap = data.GetHeightmap();
    const Vector3f size = heightmap.GetSize();
    // On the plane, across the bump's cells, and near the far corner.
    for (const auto& uv : {std::array<float, 2>{0.1f, 0.2f}, {0.52f, 0.53f}, {0.55f, 0.5f}, {0.97f, 0.93f}})
    {
        Collider* hit = nullptr;
        const float y = HitHeight(origin.x + uv[0] * size.x, origin.z + uv[1] * size.z, &hit);
        // InterpolateHeight is relative to the terrain, so the origin's height of 5 is added
        // before comparing with the world-space hit.
        EXPECT_NEAR(origin.y + heightmap.InterpolateHeight(uv[0], uv[1]), y, 1e-3f) << uv[0] << "," << uv[1];
        EXPECT_EQ(&collider, hit);
    }

    // The shape follows the transform's position but not its rotation.
    Transform& transform = *collider.GetGameObject().QueryTransform();
    // Moves the terrain 20 units along x and turns it about y in one call. Were the turn applied
    // to the shape, the ray at 10% and 20% of the size would meet another part of the slope.
    transform.SetPositionAndRotation(Vector3f(30.0f, 5.0f, 20.0f),
                                     EulerToQuaternion(Vector3f(0.0f, 1.2f, 0.0f), kOrderZXY));
    EXPECT_NEAR(5.0f + heightmap.InterpolateHeight(0.1f, 0.2f), HitHeight(30.0f + 0.1f * size.x, 20.0f + 0.2f * size.z),
                1e-3f);
    EXPECT_TRUE(std::isnan(HitHeight(5.0f, 21.0f))) << "the old place is empty";
}

TEST_F(TerrainColliderTest, SettingTriggerOnlyWarnsAndTheColliderStaysSolid)
{
    TerrainData& data = MakeSlope();
    TerrainCollider& collider = MakeCollider(data, Vector3f(0.0f, 0.0f, 0.0f));
    LogCapture log;
    collider.SetIsTrigger(true);
    EXPECT_EQ(1u, log.CountOf("TerrainColliders can no longer act as triggers since Vanto 5.0"));
    // The warning names the collider as its object, so the log entry leads back to the component.
    EXPECT_EQ(collider.GetInstanceID(), log.Messages()[0].instanceID);
    EXPECT_FALSE(collider.GetIsTrigger());
    // Setting false asks for what already holds and logs nothing: the count stays at the one
    // warning from before.
    collider.SetIsTrigger(false);
    EXPECT_EQ(1u, log.Count());
    EXPECT_FALSE(std::isnan(HitHeight(10.0f, 10.0f)));
}

TEST_F(TerrainColliderTest, AHeightmapRebuildMakesItsCollidersAgainAndTheDatasEndRemovesThem)
{
    TerrainData& data = MakeSlope();
    TerrainCollider& collider = MakeCollider(data, Vector3f(0.0f, 0.0f, 0.0f));
    const float before = HitHeight(20.0f, 30.0f);
    Heightmap& heightmap = data.GetHeightmap();
    // Raising every sample by the same amount keeps the slope's form, so the hit must rise by
    // exactly 3000 / kMaxSample of the vertical scale wherever the ray falls.
    for (int16_t& sample : heightmap.m_Heights)
        sample = static_cast<int16_t>(sample + 3000);
    heightmap.AwakeFromLoad();
    ASSERT_NE(nullptr, collider.GetShape());
    EXPECT_NEAR(before + 3000.0f / Heightmap::kMaxSample * heightmap.m_Scale.y, HitHeight(20.0f, 30.0f), 1e-2f);
    // Still one entry: making the shape again must not list the collider twice.
    EXPECT_EQ(1u, heightmap.GetColliders().size());

    collider.GetGameObject().SendMessageAny(kOnTerrainChanged,
                                            MessageData(static_cast<int32_t>(kTerrainHeightsUpdated), &TypeOf::Int));
    EXPECT_NE(nullptr, collider.GetShape()) << "other changes arrive through the collider list";
    // Only the message is sent here; the data itself lives on, so its collider list can still be
    // inspected for the unlinking.
    collider.GetGameObject().SendMessageAny(kOnTerrainChanged,
                                            MessageData(static_cast<int32_t>(kTerrainDataDestroyed), &TypeOf::Int));
    EXPECT_EQ(nullptr, collider.GetShape());
    EXPECT_TRUE(heightmap.GetColliders().empty());
    EXPECT_TRUE(std::isnan(HitHeight(20.0f, 30.0f)));
}

TEST_F(TerrainColliderTest, TreePrefabCollidersBecomeShapesInAGridThatReportTheTerrainCollider)
{
    TerrainData& data = MakeSlope();
    // A prefab with a box trunk two units high above its root, and a child's mesh collider, which is not supported.
    GameObject& prefab = MakeObject("Tree", Vector3f(500.0f, 0.0f, 500.0f));
    BoxCollider& trunk = Add<BoxCollider>(prefab, TypeOf::BoxCollider);
    trunk.SetSize(Vector3f(1.0f, 2.0f, 1.0f));
    trunk.SetCenter(Vector3f(0.0f, 1.0f, 0.0f));
    GameObject& crown = MakeObject("Crown", Vector3f(500.0f, 3.0f, 500.0f), prefab.QueryTransform());
    Add<Collider>(crown, TypeOf::MeshCollider);
    TreeDatabase& trees = data.GetTreeDatabase();
    TreePrototype prototype;
    prototype.prefab = PPtr<GameObject>(prefab.GetInstanceID());
    trees.m_Prototypes.push_back(prototype);
    // Nine columns by up to eight rows, all positions below 1. Columns 0 to 4 and rows 0 to 3 lie
    // under 0.5 and the others above, so each of the four cells receives trees.
    for (int i = 0; i < 65; ++i)
    {
        TreeInstance tree;
        tree.position = Vector3f((i % 9) / 9.0f + 0.05f, 0.5f, (i / 9) / 8.0f + 0.03f);
        tree.widthScale = 1.0f;
        tree.heightScale = 2.0f;
        trees.m_Instances.push_back(tree);
    }
    LogCapture log;
    TerrainCollider& collider = MakeCollider(data, Vector3f(0.0f, 0.0f, 0.0f));
    // One warning for the unsupported child collider, although 65 trees use the prefab.
    EXPECT_EQ(1u, log.CountOf("TerrainCollider: MeshCollider is not supported on terrain at the moment."));
    ASSERT_EQ(4u, collider.GetTreeActors().size()) << "65 trees: 2 x 2 cells";
    for (physkit::RigidStatic* actor : collider.GetTreeActors())
        EXPECT_NE(nullptr, actor);

    // The first tree stands at (0.05, 0.5, 0.03) of the 64 x 600 x 96 terrain: its trunk (scaled by 2 in
    // height) spans y 300..304.
    RaycastHit hit;
    // The ray runs along x at the first tree's z of 2.88 and at y 302, half way up its trunk. It
    // ends at x 90, well short of the prefab itself at x 500.
    ASSERT_TRUE(GetPhysicsManager().Raycast(Vector3f(-10.0f, 302.0f, 0.03f * 96.0f), Vector3f(1.0f, 0.0f, 0.0f), 100.0f,
                                            -1, 0, hit));
    EXPECT_EQ(&collider, hit.collider);
    // The trunk is centred on x 0.05 * 64 = 3.2 and is one unit wide, so its near face is at 2.7.
    EXPECT_NEAR(0.05f * 64.0f - 0.5f, hit.point.x, 1e-3f);

    // Turning the flag off drops the tree actors at once but leaves the height-field shape in
    // place.
    collider.SetEnableTreeColliders(false);
    EXPECT_TRUE(collider.GetTreeActors().empty());
    EXPECT_NE(nullptr, collider.GetShape());
}

TEST_F(TerrainColliderTest, DataStoredWithTheOlderTreeFlagNameTurnsTreeCollidersOff)
{
    TerrainData& data = MakeSlope();
    TerrainCollider& stored = MakeCollider(data, Vector3f(0.0f, 0.0f, 0.0f));
    stored.SetEnableTreeColliders(false);
    TypeTree tree(kMemTest);
    GenerateTypeTree(stored, tree, 0);
    TypeTreeNode* flag = nullptr;
    for (TypeTreeNode& node : tree.GetNodes())
        if (std::strcmp(tree.GetString(node.m_NameStrOffset), "m_EnableTreeColliders") == 0)
            flag = &node;
    ASSERT_NE(nullptr, flag);
    // Only the name in the type tree changes, not the bytes, which makes the data look as if it
    // had been written under the older name.
    tree.SetString(flag->m_NameStrOffset, "m_CreateTreeColliders");
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(stored);

    auto& read =
        *static_cast<TerrainCollider*>(Object::Produce(&TypeOf::TerrainCollider, 0, kMemTest, kCreateObjectDefault));
    m_Objects.push_back(read.GetInstanceID());
    // A new collider starts with the flag on, so finding it off after the read proves that the
    // stored value arrived through the older name.
    ASSERT_TRUE(read.GetEnableTreeColliders());
    ASSERT_TRUE(SafeReadObjectBytes(tree, bytes, read));
    EXPECT_FALSE(read.GetEnableTreeColliders());
    EXPECT_EQ(data.GetInstanceID(), read.GetTerrainDataID());
}
} // namespace

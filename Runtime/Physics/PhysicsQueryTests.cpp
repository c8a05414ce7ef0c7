/*
 * Checks rays, sweeps, overlaps, collider searches and batched particle queries against small
 * worlds of boxes whose distances can be worked out by hand. Most cases build their boxes through
 * the fixture and query its manager directly; the particle cases and the game object lookup go
 * through the raycast interface instead. One case runs without a scene and makes its own manager,
 * to show that queries then find nothing. The expected distances follow from a box's centre, half
 * its size and the radius of what is cast.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/TestData/PhysicsWorldTestSupport.h"
#include "Shims/PhysicsKit/Meshes.h"
#include "Shims/PhysicsKit/Physics.h"
#include "Shims/PhysicsKit/Scene.h"
#include "Tools/Serialize/PhysicsManagerWriter.h"

namespace
{
constexpr float kQueryTestFar = std::numeric_limits<float>::infinity();
constexpr int32_t kAllLayers = -1;

class PhysicsQueryTest : public physicstests::PhysicsWorldTest
{
protected:
    // The settings as a loaded manager has them, with triggers hit by queries or not.
    void SetQueriesHitTriggers(bool hit)
    {
        // Goes through the serialized form rather than a setter: a record is written to bytes and
        // the manager reads it back. All the other settings take the record's defaults, so a call
        // resets them too. The bytes must be complete before the reader is set up, as it is given
        // their final size.
        PhysicsManagerRecord record;
        record.queriesHitTriggers = hit;
        dynamic_array<uint8_t> bytes(kMemTest);
        WritePhysicsManager(record, false, bytes);
        MemoryCacheReader cache(bytes);
        StreamReader reader(0, kMemTest);
        reader.GetCachedReader().InitRead(cache, 0, bytes.size());
        m_Manager->TransferRead(reader);
    }

    // The distance is unlimited, so a miss comes from the filter or the direction and not from the
    // reach. As the trigger case below shows, rule 0 follows the manager's setting, 1 ignores
    // triggers and 2 hits them.
    bool RayHits(const Vector3f& origin, const Vector3f& direction, int32_t mask, int32_t rule, RaycastHit& hit)
    {
        return m_Manager->Raycast(origin, direction, kQueryTestFar, mask, rule, hit);
    }
};

TEST_F(PhysicsQueryTest, ARayStartingInsideABoxMissesItAndHitsTheNextOne)
{
    // This box spans -1 to 1 around the ray's origin. The next one spans 4 to 6 on x, so its near
    // face gives the distance 4 and the normal pointing back along the ray.
    MakeBox("Inside", Vector3f::zero, Vector3f(2.0f, 2.0f, 2.0f));
    BoxCollider& next = MakeBox("Next", Vector3f(5.0f, 0.0f, 0.0f), Vector3f(2.0f, 2.0f, 2.0f));
    RaycastHit hit;
    ASSERT_TRUE(RayHits(Vector3f::zero, Vector3f::xAxis, kAllLayers, 0, hit));
    EXPECT_EQ(&next, hit.collider);
    EXPECT_FLOAT_EQ(4.0f, hit.distance);
    ExpectNearVector(Vector3f(4.0f, 0.0f, 0.0f), hit.point);
    ExpectNearVector(Vector3f(-1.0f, 0.0f, 0.0f), hit.normal);
    EXPECT_EQ(-1, hit.faceID);
    EXPECT_TRUE(m_Manager->RaycastTest(Vector3f::zero, Vector3f::xAxis, kQueryTestFar, kAllLayers, 0));
    // The near face at 4 lies beyond 3.5, and the box around the origin must not count as a hit in
    // its place.
    EXPECT_FALSE(m_Manager->RaycastTest(Vector3f::zero, Vector3f::xAxis, 3.5f, kAllLayers, 0)) << "out of reach";
}

TEST_F(PhysicsQueryTest, TheLayerMaskSelectsByTheGameObjectsLayer)
{
    BoxCollider& box = MakeBox("Far", Vector3f(5.0f, 0.0f, 0.0f));
    // Layer 31 is the sign bit of the signed mask, so this also checks that a negative mask is
    // read as plain bits.
    box.GetGameObject().SetLayer(31);
    struct Case
    {
        int32_t mask;
        bool hits;
    };
    const Case cases[] = {{0, false},
                          {static_cast<int32_t>(1u << 31), true},
                          {~static_cast<int32_t>(1u << 31), false},
                          {kAllLayers, true}};
    for (const Case& test : cases)
    {
        RaycastHit hit;
        EXPECT_EQ(test.hits, RayHits(Vector3f::zero, Vector3f::xAxis, test.mask, 0, hit)) << test.mask;
    }
}

TEST_F(PhysicsQueryTest, TriggersAreHitByTheSettingOrTheQuerysRule)
{
    BoxCollider& trigger = MakeBox("Trigger", Vector3f(3.0f, 0.0f, 0.0f));
    trigger.SetIsTrigger(true);
    BoxCollider& wall = MakeBox("Wall", Vector3f(6.0f, 0.0f, 0.0f));
    struct Case
    {
        bool setting;
        int32_t rule;
        bool hitsTrigger;
    };
    // Rule 0 repeats the setting in both halves of the table, while rules 1 and 2 give the same
    // answer whatever the setting is.
    const Case cases[] = {{true, 0, true},   {true, 1, false},  {true, 2, true},
                          {false, 0, false}, {false, 1, false}, {false, 2, true}};
    for (const Case& test : cases)
    {
        SetQueriesHitTriggers(test.setting);
        RaycastHit hit;
        // The ray must hit something in every case: the trigger stands in front of the wall, so
        // when it is passed over the wall behind it is reported instead of a miss.
        ASSERT_TRUE(RayHits(Vector3f::zero, Vector3f::xAxis, kAllLayers, test.rule, hit));
        EXPECT_EQ(test.hitsTrigger ? static_cast<Collider*>(&trigger) : &wall, hit.collider)
            << "setting " << test.setting << " rule " << test.rule;
    }
}

TEST_F(PhysicsQueryTest, RaycastAllReportsEveryBoxWithItsOwnDistance)
{
    std::vector<Collider*> boxes;
    // The boxes are centred at 2, 3 and 4 and are 2 wide, so they overlap, with near faces at 1, 2
    // and 3. A box whose face lies inside another one must still be reported with its own
    // distance.
    for (int i = 0; i < 3; ++i)
        boxes.push_back(
            &MakeBox("Box", Vector3f(2.0f + static_cast<float>(i), 0.0f, 0.0f), Vector3f(2.0f, 2.0f, 2.0f)));
    const dynamic_array<RaycastHit>& hits =
        m_Manager->RaycastAll(Vector3f::zero, Vector3f::xAxis, kQueryTestFar, kAllLayers, 0);
    ASSERT_EQ(3u, hits.size());
    std::vector<std::pair<float, Collider*>> found;
    for (const RaycastHit& hit : hits)
        found.emplace_back(hit.distance, hit.collider);
    // Sorting makes the check independent of the order in which the hits are reported. The
    // distances differ, so the collider pointers never decide the order.
    std::sort(found.begin(), found.end());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(1.0f + static_cast<float>(i), found[static_cast<size_t>(i)].first);
        EXPECT_EQ(boxes[static_cast<size_t>(i)], found[static_cast<size_t>(i)].second);
    }
    // All the boxes start at x = 1 or beyond, so the opposite direction has nothing to meet.
    EXPECT_TRUE(m_Manager->RaycastAll(Vector3f::zero, -Vector3f::xAxis, kQueryTestFar, kAllLayers, 0).empty());
}

TEST_F(PhysicsQueryTest, ACapsuleCastWithOnePointIsASphereCast)
{
    BoxCollider& box = MakeBox("Box", Vector3f(5.0f, 0.0f, 0.0f), Vector3f(2.0f, 2.0f, 2.0f));
    RaycastHit hit;
    // With both points equal the capsule has no length and is a sphere of radius 0.5. The near
    // face is at 5 - 1 = 4, so the sphere's centre travels 4 - 0.5 = 3.5 before touching. The
    // texture coordinates of a swept hit are expected to be zero.
    ASSERT_TRUE(
        m_Manager->CapsuleCast(Vector3f::zero, Vector3f::zero, 0.5f, Vector3f::xAxis, 100.0f, kAllLayers, 0, hit));
    EXPECT_EQ(&box, hit.collider);
    EXPECT_NEAR(3.5f, hit.distance, 1e-4f);
    EXPECT_EQ(Vector2f(0.0f, 0.0f), hit.uv);
    // A capsule across the ray's way meets the box as early.
    ASSERT_TRUE(m_Manager->CapsuleCast(Vector3f(0.0f, -2.0f, 0.0f), Vector3f(0.0f, 2.0f, 0.0f), 0.5f, Vector3f::xAxis,
                                       100.0f, kAllLayers, 0, hit));
    EXPECT_NEAR(3.5f, hit.distance, 1e-4f);
}

TEST_F(PhysicsQueryTest, TheMapsSphereCastPicksTheNearerBoxOutsideTheIgnoredLayer)
{
    BoxCollider& near = MakeBox("Near", Vector3f(0.0f, 0.0f, 10.0f));
    MakeBox("Far", Vector3f(0.0f, 0.0f, 20.0f));
    BoxCollider& ignored = MakeBox("Ignored", Vector3f(0.0f, 0.0f, 5.0f));
    ignored.GetGameObject().SetLayer(8);
    // A camera at the origin looking along z, its ray through the screen's centre.
    const Vector3f origin(0.0f, 0.02f, -1.0f);
    RaycastHit hit;
    // The mask -257 has every bit set except bit 8 (256), the layer of the nearest box, so that
    // one is passed over. The near face of the box at 10 is at 9.5, and the centre starts at -1
    // with radius 0.04: 9.5 + 1 - 0.04 = 10.46.
    ASSERT_TRUE(m_Manager->CapsuleCast(origin, origin, 0.04f, Vector3f::zAxis, 100.0f, -257, 0, hit));
    EXPECT_EQ(&near, hit.collider);
    EXPECT_NEAR(10.46f, hit.distance, 1e-3f);
    // The mask 256 holds bit 8 alone, so the same cast now finds the box it passed over before.
    ASSERT_TRUE(m_Manager->CapsuleCast(origin, origin, 0.04f, Vector3f::zAxis, 100.0f, 256, 0, hit));
    EXPECT_EQ(&ignored, hit.collider);
}

// On the first collider it hears, destroys two of the others, disables two and moves the last away.
class RearrangingOverlapCallback final : public IPhysics::OverlapCallback
{
public:
    // The identifier is recorded first, so the size is 1 during the first call alone, and later
    // calls just record. The rearranging needs at least five other boxes in the list. Two of its
    // pointers dangle afterwards, which is harmless because later calls return before walking the
    // list.
    void OnOverlap(Vanto::Component& collider) override
    {
        seen.push_back(collider.GetInstanceID());
        if (seen.size() != 1)
            return;
        std::vector<BoxCollider*> others;
        for (BoxCollider* box : boxes)
            if (box != &collider)
                others.push_back(box);
        DestroyGameObjectHierarchy(others[0]->GetGameObject());
        DestroyGameObjectHierarchy(others[1]->GetGameObject());
        others[2]->SetEnabled(false);
        others[3]->SetEnabled(false);
        others[4]->GetGameObject().QueryTransform()->SetPosition(Vector3f(100.0f, 0.0f, 0.0f));
        moved = others[4]->GetInstanceID();
    }

    std::vector<BoxCollider*> boxes;
    std::vector<int32_t> seen;
    int32_t moved = 0;
};

TEST_F(PhysicsQueryTest, ABoxOverlapCallbackMayDestroyDisableOrMoveTheOtherColliders)
{
    RearrangingOverlapCallback callback;
    // The centres run from 0 to 1 on x and the query is centred at 0.5, so all six boxes overlap
    // it and any of them may be heard first.
    for (int i = 0; i < 6; ++i)
        callback.boxes.push_back(&MakeBox("Crowd", Vector3f(0.2f * static_cast<float>(i), 0.0f, 0.0f)));
    m_Manager->OverlapBox(Vector3f(0.5f, 0.0f, 0.0f), Vector3f::one, Quaternionf::identity(), kAllLayers, 0, callback);
    // The destroyed and disabled ones are passed over; the moved one was found where it stood.
    ASSERT_EQ(2u, callback.seen.size());
    EXPECT_EQ(callback.moved, callback.seen[1]);
}

TEST_F(PhysicsQueryTest, CollidersInChildrenLeaveOutTheDisabledByMovingTheLastForward)
{
    GameObject& root = MakeObject("Root");
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 4; ++i)
        boxes.push_back(&MakeBox("Child", Vector3f::zero, Vector3f::one, root.QueryTransform()));
    boxes[1]->SetEnabled(false);
    PhysicsModule module;
    dynamic_array<Vanto::Component*> found(kMemTest);
    // The disabled box in slot 1 is replaced by the last entry, so 0, 1, 2, 3 becomes 0, 3, 2.
    // Removal does not keep the order, and callers must not rely on it.
    module.GetCollidersInChildren(root, false, false, found);
    ASSERT_EQ(3u, found.size());
    EXPECT_EQ(boxes[0], found[0]);
    EXPECT_EQ(boxes[3], found[1]);
    EXPECT_EQ(boxes[2], found[2]);
    found.clear();
    // With the last flag set the disabled collider is kept as well, giving all four.
    module.GetCollidersInChildren(root, false, true, found);
    EXPECT_EQ(4u, found.size());
}

TEST_F(PhysicsQueryTest, TheRaycastInterfaceNamesTheGameObjectOfTheBodyOrTheCollider)
{
    IRaycast* raycast = GetIRaycast();
    ASSERT_NE(nullptr, raycast);
    GameObject& bodyObject = MakeObject("Body", Vector3f(0.0f, 0.0f, 5.0f));
    AddBody(bodyObject).SetIsKinematic(true);
    // The collider sits on a child of the body's object, so the two game objects differ and the
    // lookup has to choose the body's. The wall has no body, and its own object is the answer.
    MakeBox("Part", Vector3f::zero, Vector3f::one, bodyObject.QueryTransform());
    BoxCollider& wall = MakeBox("Wall", Vector3f(5.0f, 0.0f, 0.0f));
    RaycastHit hit;
    ASSERT_TRUE(raycast->Raycast(Ray(Vector3f::zero, Vector3f::zAxis), kAllLayers, 0, hit, 100.0f));
    EXPECT_EQ(&bodyObject, raycast->GetHitGameObject(hit));
    ASSERT_TRUE(raycast->Raycast(Ray(Vector3f::zero, Vector3f::xAxis), kAllLayers, 0, hit, 100.0f));
    EXPECT_EQ(&wall.GetGameObject(), raycast->GetHitGameObject(hit));
    // A hit that was never filled in names no object, so the lookup has to cope with an empty one.
    EXPECT_EQ(nullptr, raycast->GetHitGameObject(RaycastHit()));

    dynamic_array<RaycastHit> all(kMemTest);
    // An entry put in beforehand shows that the results are added after it, which is why the wall
    // is expected at index 1.
    all.push_back(RaycastHit());
    raycast->RaycastAll(Ray(Vector3f::zero, Vector3f::xAxis), kAllLayers, 0, all, 100.0f);
    ASSERT_EQ(2u, all.size()) << "appended to what the caller had";
    EXPECT_EQ(&wall, all[1].collider);
}

// Particles moving along x at height y, four to a group, indices from `first`.
CollisionRay ParticleRays(int32_t first, float y, float fromX, float toX, float radius)
{
    CollisionRay group{};
    for (int lane = 0; lane < 4; ++lane)
    {
        group.index[lane] = first + lane;
        group.startX[lane] = fromX;
        group.endX[lane] = toX;
        group.startY[lane] = group.endY[lane] = y;
        // The lanes are spread over z = 0, 3, 6 and 9, so a box has to be long in z to stand in
        // the way of all four.
        group.startZ[lane] = group.endZ[lane] = static_cast<float>(lane) * 3.0f;
        group.radius[lane] = radius;
    }
    return group;
}

TEST_F(PhysicsQueryTest, ParticlesCollideWithTheCollidersOnTheirWay)
{
    // The wall reaches from -0.5 to 9.5 in z, which covers every lane, and its near face is at x =
    // 4.5.
    BoxCollider& wall = MakeBox("Wall", Vector3f(5.0f, 0.0f, 4.5f), Vector3f(1.0f, 2.0f, 10.0f));
    IRaycast& raycast = *GetIRaycast();
    const CollisionRay groups[] = {ParticleRays(0, 0.0f, 0.0f, 10.0f, 0.25f),
                                   ParticleRays(4, 50.0f, 0.0f, 10.0f, 0.25f)};
    dynamic_array<ParticleCollisionInfo> infos(kMemTest);
    // The end index 3 is exclusive: lanes 0, 1 and 2 of the first group are reported, lane 3 is
    // not. The second group flies at y = 50, far above the wall.
    raycast.BatchIntersect(groups, 2, 3, infos, kAllLayers, false, 8, 0, false);
    ASSERT_EQ(3u, infos.size()) << "lanes from the end index on and the group far above give nothing";
    for (size_t i = 0; i < infos.size(); ++i)
    {
        const ParticleCollisionInfo& info = infos[i];
        EXPECT_EQ(static_cast<int32_t>(i), info.index);
        EXPECT_EQ(wall.GetInstanceID(), info.colliderId);
        EXPECT_EQ(wall.GetInstanceID(), info.otherId);
        // The path is 10 long, yet the expected velocity has length 1.
        ExpectNearVector(Vector3f(1.0f, 0.0f, 0.0f), info.velocity);
        ExpectNearVector(Vector3f(-1.0f, 0.0f, 0.0f), info.normal, 1e-4f);
        // The contact is where the particle's centre is when its surface touches, one radius
        // before the face: 4.5 - 0.25 = 4.25.
        EXPECT_NEAR(4.5f - 0.25f, info.contact.x, 1e-3f);
    }
    infos.clear();
    raycast.BatchIntersect(groups, 2, 8, infos, kAllLayers, false, 0, 0, false);
    EXPECT_TRUE(infos.empty()) << "no candidates without a budget";
    raycast.BatchIntersect(groups, 2, 8, infos, 0, false, 8, 0, false);
    EXPECT_TRUE(infos.empty()) << "no layer in the mask";
}

TEST_F(PhysicsQueryTest, HeightFieldsKeepTheirPlaceWhenTheCandidateBudgetRunsOut)
{
    // A flat height field of 4 × 4 samples one unit apart below the particles, and a box in their way.
    BoxCollider& box = MakeBox("Box", Vector3f(2.0f, 1.0f, 1.5f), Vector3f(0.5f, 2.0f, 4.0f));
    // A disabled box far away lends its identity to the height field: the shape's user data points
    // to it, so hits on the field are reported under its identifier, while the box itself takes no
    // part in the query.
    BoxCollider& ground = MakeBox("GroundStandIn", Vector3f(50.0f, 50.0f, 50.0f));
    ground.SetEnabled(false);
    uint32_t samples[16] = {};
    PhysicsModule module;
    IPhysics::HeightFieldDescription description;
    description.rows = 4;
    description.columns = 4;
    description.samples = samples;
    auto* field = static_cast<physkit::HeightField*>(module.CreateHeightField(description));
    ASSERT_NE(nullptr, field);
    physkit::RigidStatic* actor = GetPhysicsObject()->CreateRigidStatic(physkit::Transform());
    physkit::Shape* shape =
        actor->CreateShape(physkit::HeightFieldGeometry(field, 0, 1.0f, 1.0f, 1.0f), *GetPhysicsSDK().defaultMaterial);
    shape->userData = &ground;
    GetPhysicsScene()->AddActor(*actor);

    // Lanes that fall onto the field, and lanes that fly into the box.
    CollisionRay group = ParticleRays(0, 0.5f, 0.5f, 0.5f, 0.1f);
    // Lanes 0 and 1 drop from y = 0.5 to -0.5 through the field at height 0. Lanes 2 and 3 stay at
    // 0.5, clear of the field with their radius of 0.1, and fly from x = 0.5 to 3 through the box,
    // which spans 1.75 to 2.25.
    for (int lane = 0; lane < 4; ++lane)
    {
        group.startZ[lane] = group.endZ[lane] = 1.5f;
        group.endY[lane] = lane < 2 ? -0.5f : 0.5f;
        group.endX[lane] = lane < 2 ? 0.5f : 3.0f;
    }
    IRaycast& raycast = *GetIRaycast();
    dynamic_array<ParticleCollisionInfo> infos(kMemTest);
    // A budget of one candidate has room for one collider, and the height field must get it ahead
    // of the box. Lanes 2 and 3 then report nothing, although the box is in their way.
    raycast.BatchIntersect(&group, 1, 4, infos, kAllLayers, false, 1, 0, false);
    ASSERT_EQ(2u, infos.size()) << "only the height field was a candidate";
    EXPECT_EQ(ground.GetInstanceID(), infos[0].colliderId);
    EXPECT_EQ(ground.GetInstanceID(), infos[1].colliderId);
    infos.clear();
    // With room for two, the box is a candidate too and the remaining lanes hit it. The results
    // are expected in lane order, the field's first.
    raycast.BatchIntersect(&group, 1, 4, infos, kAllLayers, false, 2, 0, false);
    ASSERT_EQ(4u, infos.size());
    EXPECT_EQ(box.GetInstanceID(), infos[2].colliderId);
    EXPECT_EQ(box.GetInstanceID(), infos[3].colliderId);

    // The actor goes first, because its shape still refers to the height field.
    actor->Release();
    module.ReleaseHeightField(field);
}

TEST_F(PhysicsQueryTest, TheTriggerTestMarksTheParticlesInsideTheColliders)
{
    BoxCollider& zone = MakeBox("Zone", Vector3f::zero, Vector3f(2.0f, 2.0f, 2.0f));
    BoxCollider& elsewhere = MakeBox("Elsewhere", Vector3f(0.0f, 40.0f, 0.0f));
    ParticleTriggerQuery groups[2] = {};
    for (int lane = 0; lane < 4; ++lane)
    {
        // Lanes 0 and 1 end inside the zone, 2 passes through it, 3 stays beside it.
        const float x = lane == 3 ? 5.0f : (lane == 2 ? -5.0f : 0.5f);
        groups[0].previousX[lane] = x;
        groups[0].currentX[lane] = lane == 2 ? 5.0f : x;
        groups[0].radius[lane] = 0.1f;
        // The 7 is neither answer of the test, so it tells a word that was written from one left
        // alone. Lane 3 of the first group must change to 0, while the second group, at y = -30
        // and far from both colliders, must still hold 7.
        groups[0].result[lane] = 7;
        groups[1].previousY[lane] = groups[1].currentY[lane] = -30.0f;
        groups[1].result[lane] = 7;
    }
    Vanto::Component* colliders[] = {&zone, &elsewhere};
    GetIRaycast()->BatchTriggerTest(groups, 2, colliders, 2);
    EXPECT_EQ((std::vector<uint32_t>{1, 1, 1, 0}), std::vector<uint32_t>(groups[0].result, groups[0].result + 4));
    EXPECT_EQ((std::vector<uint32_t>{7, 7, 7, 7}), std::vector<uint32_t>(groups[1].result, groups[1].result + 4))
        << "a group near no collider keeps its words";
}

TEST(PhysicsQueriesWithoutScene, NothingIsHitAndNothingIsReported)
{
    EnsureGameObjectClassesInitialized();
    ASSERT_EQ(nullptr, GetPhysicsScene());
    ASSERT_EQ(nullptr, GetIRaycast()) << "published only while the physics class runs";
    // The manager is made and registered by hand, and no scene exists. Each query has to answer
    // with a miss or an empty list instead of reaching for the scene.
    auto* manager =
        static_cast<PhysicsManager*>(Object::Produce(&TypeOf::PhysicsManager, 0, kMemTest, kCreateObjectDefault));
    SetManagerByIndex(ManagerContext::kPhysicsManager, manager);
    RaycastHit hit;
    EXPECT_FALSE(manager->Raycast(Vector3f::zero, Vector3f::xAxis, 10.0f, kAllLayers, 0, hit));
    EXPECT_FALSE(manager->RaycastTest(Vector3f::zero, Vector3f::xAxis, 10.0f, kAllLayers, 0));
    EXPECT_TRUE(manager->RaycastAll(Vector3f::zero, Vector3f::xAxis, 10.0f, kAllLayers, 0).empty());
    EXPECT_FALSE(
        manager->CapsuleCast(Vector3f::zero, Vector3f::zero, 1.0f, Vector3f::xAxis, 10.0f, kAllLayers, 0, hit));
    // Its list of boxes stays empty, which is fine since the callback must not be called at all.
    RearrangingOverlapCallback callback;
    manager->OverlapBox(Vector3f::zero, Vector3f::one, Quaternionf::identity(), kAllLayers, 0, callback);
    EXPECT_TRUE(callback.seen.empty());
    DestroyAndFreeObject(manager);
    // Destroying the manager must also clear its registration, or later callers would get a
    // dangling pointer.
    EXPECT_EQ(nullptr, GetPhysicsManagerPtr());
}
} // namespace

namespace
{
// Thirty boxes in a row (more than are tested without binning): each particle falling onto one is reported with
// that box, particles falling between them with none, as when every group is tested against every box.
TEST_F(PhysicsQueryTest, ParticlesAmongManyCollidersMeetTheOneUnderThem)
{
    std::vector<int32_t> boxes;
    for (int k = 0; k < 30; ++k)
        boxes.push_back(MakeBox("Box", Vector3f(3.0f * static_cast<float>(k), 0.0f, 0.0f)).GetInstanceID());
    // Lane l of group g falls at x = 1.5 g + 0.1 l: over box g / 2 for even g, between two boxes for odd g.
    std::vector<CollisionRay> groups(60);
    // Group 2 falls at x = 3.0 to 3.3, over box 1, which spans 2.5 to 3.5. Group 1 falls at 1.5 to
    // 1.8 and, with a radius of 0.2, stays clear of box 0 ending at 0.5 and box 1 starting at 2.5.
    for (size_t g = 0; g < groups.size(); ++g)
        for (int lane = 0; lane < 4; ++lane)
        {
            CollisionRay& ray = groups[g];
            ray.index[lane] = static_cast<int32_t>(g * 4 + size_t(lane));
            ray.startX[lane] = ray.endX[lane] = 1.5f * static_cast<float>(g) + 0.1f * static_cast<float>(lane);
            ray.startY[lane] = 2.0f;
            // The tops are at 0.5, so a particle of radius 0.2 touches at a height of 0.7, before
            // the end of its path.
            ray.endY[lane] = 0.4f;
            ray.startZ[lane] = ray.endZ[lane] = 0.0f;
            ray.radius[lane] = 0.2f;
        }
    dynamic_array<ParticleCollisionInfo> infos(kMemTest);
    // The end index 240 is 60 groups of 4, so no lane is cut off, and a budget of 64 exceeds the
    // 30 boxes.
    GetIRaycast()->BatchIntersect(groups.data(), groups.size(), 240, infos, kAllLayers, false, 64, 0, false);
    ASSERT_EQ(30u * 4u, infos.size());
    for (const ParticleCollisionInfo& info : infos)
    {
        // The particle index is group times 4 plus lane, so dividing by 4 gives back the group:
        // index 9 is lane 1 of group 2, which belongs to box 1.
        const size_t g = size_t(info.index) / 4;
        ASSERT_EQ(0u, g % 2) << info.index;
        EXPECT_EQ(boxes[g / 2], info.colliderId) << info.index;
        ExpectNearVector(Vector3f(0.0f, 1.0f, 0.0f), info.normal, 1e-4f);
    }
}
} // namespace

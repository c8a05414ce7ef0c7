// Particles bouncing off planes and off colliders reached through the physics interfaces: reflection, bounce,
// damping, energy loss, kill speeds, the ray window of the cheaper qualities, and the 2D path.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "Runtime/Core/Interfaces/IPhysics2D.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"

namespace
{
using particletests::AddParticles;
using particletests::ParticleWorldTest;

// The age of a particle killed by a collision, as bits: the very next float above 100, the end of
// a life. Comparing bits, or a float made from them, tells this mark from an age of exactly 100.
constexpr uint32_t kKilledBits = 0x42C80001u;

// Answers every ray with a hit on the floor y = 0 when it ends below it, and records the windows it was asked.
class FloorRaycast final : public IRaycast
{
public:
    // Each lane is one particle's ray with its radius. A hit means that the ray's end brings the
    // centre closer to the floor than that radius, and one call adds one entry to windows even
    // when nothing is hit.
    void BatchIntersect(const CollisionRay* groups, size_t groupCount, int32_t endIndex,
                        dynamic_array<ParticleCollisionInfo>& out, int32_t, bool, int32_t maxCandidates, int32_t,
                        bool) override
    {
        std::vector<int32_t> indices;
        for (size_t g = 0; g < groupCount; ++g)
            for (int lane = 0; lane < 4; ++lane)
            {
                const CollisionRay& ray = groups[g];
                // Lanes that pad the last group carry indices from endIndex on and must not count
                // as particles.
                if (ray.index[lane] >= endIndex)
                    continue;
                // Recorded before the hit test, so a window lists the rays asked for and not just
                // the ones that hit.
                indices.push_back(ray.index[lane]);
                const float r = ray.radius[lane];
                if (maxCandidates < 1 || !(ray.endY[lane] < r))
                    continue;
                const Vector3f start(ray.startX[lane], ray.startY[lane], ray.startZ[lane]);
                const Vector3f end(ray.endX[lane], ray.endY[lane], ray.endZ[lane]);
                // Fraction of the way at which the centre is one radius above the floor. From 1.5
                // down to -0.5 with radius 0.5 it is (1.5 - 0.5) / 2 = 0.5, which puts the centre
                // at 0.5.
                const float t = (start.y - r) / (start.y - end.y);
                out.push_back({ray.index[lane], start, Normalize(end - start), Vector3f(0.0f, 1.0f, 0.0f),
                               start + (end - start) * t, colliderId, colliderId});
            }
        windows.push_back(indices);
    }
    void BatchTriggerTest(ParticleTriggerQuery*, size_t, Vanto::Component* const*, size_t) override {}
    bool Raycast(const Ray&, int32_t, int32_t, RaycastHit&, float) override { return false; }
    void RaycastAll(const Ray&, int32_t, int32_t, dynamic_array<RaycastHit>&, float) override {}
    GameObject* GetHitGameObject(const RaycastHit&) override { return nullptr; }

    int32_t colliderId = 77;
    std::vector<std::vector<int32_t>> windows;
};

// A 2D scene of one wall x = 2 facing -x.
class WallPhysics2D final : public IPhysics2D
{
public:
    scriptrt::ManagedObject* CreateCollision2DScriptingObject(const void*) override { return nullptr; }
    // z is left at 0 and the hit test runs on x alone: the centre may go no further than 2 - r. A
    // ray from 1.4 to 1.7 with radius 0.5 gives t = 0.1 / 0.3, a third of the way, and a contact
    // at 1.5.
    void CollideParticles(const dynamic_array<CollisionRay>& groups, int32_t endIndex,
                          dynamic_array<ParticleCollisionInfo>& out, int32_t) override
    {
        for (size_t g = 0; g < groups.size(); ++g)
            for (int lane = 0; lane < 4; ++lane)
            {
                const CollisionRay& ray = groups[g];
                const float r = ray.radius[lane];
                if (ray.index[lane] >= endIndex || !(ray.endX[lane] > 2.0f - r))
                    continue;
                const Vector3f start(ray.startX[lane], ray.startY[lane], 0.0f);
                const Vector3f end(ray.endX[lane], ray.endY[lane], 0.0f);
                const float t = (2.0f - r - start.x) / (end.x - start.x);
                out.push_back({ray.index[lane], start, Normalize(end - start), Vector3f(-1.0f, 0.0f, 0.0f),
                               start + (end - start) * t, 91, 91});
            }
        ++calls;
    }
    int calls = 0;
};

// Tests place particles by hand, run the collision module through Collide or a whole step, and
// read the outcome back from the store.
class ParticleCollisionTest : public ParticleWorldTest
{
protected:
    void TearDown() override
    {
        // The fakes are locals of the test body and are gone by now, so the old interfaces go back
        // before the base class tears down the world.
        SetIRaycast(m_PreviousRaycast);
        SetIPhysics2D(m_PreviousPhysics2D);
        ParticleWorldTest::TearDown();
    }

    // Keeps one earlier interface only: call it once in a test, or the second call would save the
    // first fake as the one to restore.
    void UseRaycast(IRaycast* raycast)
    {
        m_PreviousRaycast = GetIRaycast();
        SetIRaycast(raycast);
    }
    void UsePhysics2D(IPhysics2D* physics)
    {
        m_PreviousPhysics2D = GetIPhysics2D();
        SetIPhysics2D(physics);
    }

    // A world-space system, not emitting, with a floor plane through the origin (a transform at rest) and the
    // given particles: position and velocity each, size 1 (radius 0.5).
    ParticleSystem& MakeFloorSystem(std::initializer_list<std::pair<Vector3f, Vector3f>> particles)
    {
        ParticleSystem& system = MakeSystem();
        system.Stop(kParticleStopEmittingAndClear);
        system.GetEmissionModule().enabled = false;
        system.GetSettings().moveWithTransform = kParticleWorldSpace;
        CollisionModule& collision = system.GetCollisionModule();
        collision.enabled = true;
        collision.planes[2] = &Make("Floor");
        system.Play();
        AddParticles(system, particles.size(), 100.0f);
        size_t i = 0;
        for (const auto& [position, velocity] : particles)
        {
            SetParticle(system, i++, position, velocity);
        }
        return system;
    }

    static void SetParticle(ParticleSystem& system, size_t i, const Vector3f& position, const Vector3f& velocity)
    {
        ParticleStore& store = system.GetStore();
        store.positionX[i] = position.x, store.positionY[i] = position.y, store.positionZ[i] = position.z;
        store.velocityX[i] = velocity.x, store.velocityY[i] = velocity.y, store.velocityZ[i] = velocity.z;
    }
    static Vector3f PositionOf(const ParticleSystem& system, size_t i)
    {
        const ParticleStore& store = system.GetStore();
        return Vector3f(store.positionX[i], store.positionY[i], store.positionZ[i]);
    }
    static Vector3f VelocityOf(const ParticleSystem& system, size_t i)
    {
        const ParticleStore& store = system.GetStore();
        return Vector3f(store.velocityX[i], store.velocityY[i], store.velocityZ[i]);
    }
    // The collision module alone over the system's particles after a step of dt.
    static void Collide(ParticleSystem& system, float dt)
    {
        ParticleSystemPlayState& state = system.GetPlayState();
        CollisionModule& collision = system.GetCollisionModule();
        // The order matters: PreparePlanes fills the play state that Update reads, and FreePlanes
        // releases it afterwards. Nothing moves the particles here, so a test's positions stand
        // for where the step of dt has ended.
        if (collision.type == CollisionModule::kPlanes)
            collision.PreparePlanes(state);
        dynamic_array<int32_t> collided(kMemTest);
        collision.Update(system.GetSettings(), state, system.GetStore(), 0, dt, collided);
        CollisionModule::FreePlanes(state);
    }

    IRaycast* m_PreviousRaycast = GetIRaycast();
    IPhysics2D* m_PreviousPhysics2D = GetIPhysics2D();
};

// The part of the velocity along the normal is turned round and multiplied by bounce, then the
// whole is multiplied by 1 - dampen. In the third case (2, -4) becomes (2, 4) and then (1, 2).
TEST_F(ParticleCollisionTest, BounceAndDampenShapeTheSpeedOffAFloor)
{
    struct Case
    {
        float bounce;
        float dampen;
        Vector3f velocity;
        Vector3f expected;
    };
    const Case cases[] = {
        {1.0f, 0.0f, {0.0f, -5.0f, 0.0f}, {0.0f, 5.0f, 0.0f}}, // mirrored, same speed
        {0.0f, 0.0f, {3.0f, -4.0f, 0.0f}, {3.0f, 0.0f, 0.0f}}, // only the tangent kept
        {1.0f, 0.5f, {2.0f, -4.0f, 0.0f}, {1.0f, 2.0f, 0.0f}}, // half the speed lost
        {0.5f, 0.0f, {0.0f, -4.0f, 1.0f}, {0.0f, 2.0f, 1.0f}}, // half the normal speed kept
    };
    for (const Case& c : cases)
    {
        // Just under the contact height (the radius), moving down.
        ParticleSystem& system = MakeFloorSystem({{Vector3f(0.0f, 0.45f, 0.0f), c.velocity}});
        system.GetCollisionModule().bounce.SetConstant(c.bounce);
        system.GetCollisionModule().dampen.SetConstant(c.dampen);
        Collide(system, 0.01f);
        const Vector3f v = VelocityOf(system, 0);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(c.expected[axis], v[axis], 1e-5f) << c.bounce << " " << c.dampen << " axis " << axis;
        DestroyGameObjectHierarchy(system.GetGameObject());
    }
}

TEST_F(ParticleCollisionTest, AParticleBehindThePlaneEndsTouchingItWithoutBounce)
{
    ParticleSystem& system = MakeFloorSystem({{Vector3f(1.0f, -0.5f, 2.0f), Vector3f(0.0f, -1.0f, 0.0f)}});
    // The centre is 1 below the contact height of 0.5. With bounce 0 nothing is mirrored back over
    // that height, so it ends exactly there, and x and z stay because the velocity has no part
    // along the plane.
    system.GetCollisionModule().bounce.SetConstant(0.0f);
    Collide(system, 0.1f);
    const Vector3f p = PositionOf(system, 0);
    EXPECT_NEAR(0.5f, p.y, 1e-5f) << "its centre one radius in front";
    EXPECT_NEAR(1.0f, p.x, 1e-5f);
    EXPECT_NEAR(2.0f, p.z, 1e-5f);
    EXPECT_NEAR(0.0f, VelocityOf(system, 0).y, 1e-6f);
}

TEST_F(ParticleCollisionTest, ASlowParticleBelowTheKillSpeedIsReflectedAndMarkedDead)
{
    ParticleSystem& system = MakeFloorSystem({{Vector3f(0.0f, 0.4f, 0.0f), Vector3f(0.0f, -3.0f, 0.0f)},
                                              {Vector3f(5.0f, 0.4f, 0.0f), Vector3f(0.0f, -6.0f, 0.0f)}});
    // Speeds 3 and 6 lie on either side of the limit. The kill only marks the age: the particle
    // stays in the store, with its reflected velocity, until a step removes it.
    system.GetCollisionModule().minKillSpeed = 5.0f;
    Collide(system, 0.01f);
    EXPECT_EQ(kKilledBits, std::bit_cast<uint32_t>(system.GetStore().age[0]));
    EXPECT_NEAR(3.0f, VelocityOf(system, 0).y, 1e-5f) << "still reflected in this update";
    EXPECT_LT(system.GetStore().age[1], 100.0f) << "fast enough to live";
    // The next pass removes it.
    system.Step(0, 0.001f);
    EXPECT_EQ(1u, system.GetParticleCount());
}

TEST_F(ParticleCollisionTest, EnergyLossAgesEachCollisionUntilTheThirdKills)
{
    ParticleSystem& system = MakeFloorSystem({{Vector3f(0.0f, 0.4f, 0.0f), Vector3f(0.0f, -3.0f, 0.0f)}});
    // Energy loss is a share of the whole life, and ages run from 0 to 100, so 0.25 adds 25 at
    // each collision. 30 becomes 55, then 80; the third would reach 105, past the end, and the
    // kill mark is written in its place.
    system.GetCollisionModule().energyLossOnCollision.SetConstant(0.25f);
    system.GetStore().age[0] = 30.0f;
    const float expected[] = {55.0f, 80.0f, std::bit_cast<float>(kKilledBits)};
    for (float age : expected)
    {
        // A collision turns the particle round and lifts it off the floor, so it is put back to
        // make the next call collide too.
        SetParticle(system, 0, Vector3f(0.0f, 0.4f, 0.0f), Vector3f(0.0f, -3.0f, 0.0f));
        Collide(system, 0.01f);
        EXPECT_EQ(age, system.GetStore().age[0]);
    }
}

TEST_F(ParticleCollisionTest, MissingPlanesAreSkippedAndNoneLeavesTheParticlesAlone)
{
    ParticleSystem& system = MakeFloorSystem({{Vector3f(0.0f, -2.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f)}});
    CollisionModule& collision = system.GetCollisionModule();
    // Slot 2 loses the floor that MakeFloorSystem set, and slot 4 gets an id meant to match no
    // transform. At y = -2 the particle would be pushed out if the floor were still there, so
    // unchanged values show that both slots were skipped.
    collision.planes[2] = PPtr<Transform>();
    collision.planes[4] = PPtr<Transform>(123456789);
    Collide(system, 0.1f);
    EXPECT_EQ(Vector3f(0.0f, -2.0f, 0.0f), PositionOf(system, 0));
    EXPECT_EQ(Vector3f(0.0f, -1.0f, 0.0f), VelocityOf(system, 0));
}

TEST_F(ParticleCollisionTest, PlanesOfATurnedLocalSpaceSystemMeetItsParticlesWhereTheyAreInTheWorld)
{
    // The emitter stands 3 up and lies on its side: its local x points down the world's y.
    ParticleSystem& system = MakeFloorSystem({{Vector3f(2.6f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)}});
    system.GetSettings().moveWithTransform = kParticleLocalSpace;
    Transform& emitter = *system.GetGameObject().QueryTransform();
    emitter.SetLocalPosition(Vector3f(0.0f, 3.0f, 0.0f));
    // A quarter turn about z takes local x to world -y, so the floor's normal, world +y, is -x in
    // the emitter's space.
    emitter.SetLocalRotation(AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), -1.5707964f));
    system.GetCollisionModule().bounce.SetConstant(1.0f);
    // The transform has changed since the system was made, so the play state is brought up to date
    // before the module uses it.
    system.PrepareUpdate(0.0f);
    Collide(system, 0.01f);
    // World height 3 - 2.6 = 0.4 is inside the radius: reflected upward in the world, -x locally.
    EXPECT_NEAR(-1.0f, VelocityOf(system, 0).x, 1e-4f);
    EXPECT_NEAR(0.0f, VelocityOf(system, 0).y, 1e-4f);
}

TEST_F(ParticleCollisionTest, WorldCollisionsGoThroughTheRaycastInterfaceAndRecordTheirEvents)
{
    FloorRaycast floor;
    UseRaycast(&floor);
    ParticleSystem& system = MakeFloorSystem({{Vector3f(0.0f, 0.3f, 0.0f), Vector3f(0.0f, -2.0f, 0.0f)},
                                              {Vector3f(1.0f, 4.0f, 0.0f), Vector3f(0.0f, -2.0f, 0.0f)}});
    CollisionModule& collision = system.GetCollisionModule();
    collision.type = CollisionModule::kWorld;
    collision.collisionMessages = true;
    system.GetStore().SetRecordsCollisionEvents(true);
    Collide(system, 0.1f);
    ASSERT_EQ(1u, floor.windows.size());
    EXPECT_EQ((std::vector<int32_t>{0, 1}), floor.windows[0]) << "high quality: every particle, padding left out";
    EXPECT_NEAR(2.0f, VelocityOf(system, 0).y, 1e-5f);
    EXPECT_NEAR(-2.0f, VelocityOf(system, 1).y, 1e-5f);
    // collisionEvents is a buffer of bytes: one event means a size of exactly one struct, which
    // memcpy then copies out so that the bytes are read as a proper object.
    ASSERT_EQ(sizeof(ParticleCollisionEvent), system.GetStore().collisionEvents.size());
    ParticleCollisionEvent event;
    std::memcpy(&event, system.GetStore().collisionEvents.data(), sizeof event);
    EXPECT_EQ(77, event.colliderInstanceID);
    EXPECT_EQ(event.colliderInstanceID, event.otherInstanceID)
        << "a collider without a rigid body is its own hit object";
    EXPECT_EQ(1.0f, event.normal[1]);
    EXPECT_EQ(-2.0f, event.velocity[1]) << "the velocity before the response";

    collision.maxCollisionShapes = 0;
    // The first collision left the particle moving up, so it is put back; otherwise it would no
    // longer be falling into the floor.
    SetParticle(system, 0, Vector3f(0.0f, 0.3f, 0.0f), Vector3f(0.0f, -2.0f, 0.0f));
    Collide(system, 0.1f);
    EXPECT_EQ(-2.0f, VelocityOf(system, 0).y) << "no colliders considered";
    // SetIRaycast is called directly, since UseRaycast would save the fake as the interface to
    // restore.
    SetIRaycast(nullptr);
    Collide(system, 0.1f);
    EXPECT_EQ(-2.0f, VelocityOf(system, 0).y) << "no interface: no world collisions";
}

TEST_F(ParticleCollisionTest, AMediumQualityRayWindowWalksThroughTheParticlesWithinItsBudget)
{
    FloorRaycast floor;
    UseRaycast(&floor);
    std::initializer_list<std::pair<Vector3f, Vector3f>> none{};
    ParticleSystem& system = MakeFloorSystem(none);
    AddParticles(system, 20, 100.0f);
    for (size_t i = 0; i < 20; ++i)
        SetParticle(system, i, Vector3f(static_cast<float>(i), 3.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f));
    CollisionModule& collision = system.GetCollisionModule();
    collision.type = CollisionModule::kWorld;
    collision.quality = CollisionModule::kQualityMedium;
    std::vector<uint64_t> left;
    for (int frame = 0; frame < 3; ++frame)
    {
        // Collide uses the budget up, so it is refilled for each frame. A window starts where the
        // last one ended: 0 to 7, 8 to 15, then 16 to 19, where the particles run out. It does not
        // wrap round, and 8 - 4 = 4 rays are left over.
        system.GetPlayState().raycastBudgetRounded = 8;
        Collide(system, 0.1f);
        left.push_back(system.GetPlayState().raycastBudgetRounded);
    }
    ASSERT_EQ(3u, floor.windows.size());
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7}), floor.windows[0]);
    EXPECT_EQ((std::vector<int32_t>{8, 9, 10, 11, 12, 13, 14, 15}), floor.windows[1]);
    EXPECT_EQ((std::vector<int32_t>{16, 17, 18, 19}), floor.windows[2]);
    EXPECT_EQ((std::vector<uint64_t>{0, 0, 4}), left);
}

TEST_F(ParticleCollisionTest, ParticlesOutsideTheWindowBounceOffTheCachedContact)
{
    FloorRaycast floor;
    UseRaycast(&floor);
    // Two particles in the same cell falling the same way; only the first casts a ray.
    ParticleSystem& system = MakeFloorSystem({{Vector3f(0.1f, 0.3f, 0.1f), Vector3f(0.0f, -2.0f, 0.0f)},
                                              {Vector3f(0.2f, 0.3f, 0.2f), Vector3f(0.0f, -2.0f, 0.0f)}});
    CollisionModule& collision = system.GetCollisionModule();
    collision.type = CollisionModule::kWorld;
    collision.quality = CollisionModule::kQualityLow;
    // A budget of 1 ends the window after index 0, though both particles sit in the same group of
    // four. Particle 1 can then only bounce off the contact that particle 0 left in the cache.
    system.GetPlayState().raycastBudgetRounded = 1;
    Collide(system, 0.1f);
    ASSERT_EQ(1u, floor.windows.size());
    EXPECT_EQ((std::vector<int32_t>{0}), floor.windows[0]);
    EXPECT_NEAR(2.0f, VelocityOf(system, 0).y, 1e-5f);
    EXPECT_NEAR(2.0f, VelocityOf(system, 1).y, 1e-5f) << "found in the cache";
    // Both went 0.2 past the contact height 0.5 and are mirrored back over it.
    EXPECT_NEAR(0.7f, PositionOf(system, 0).y, 1e-4f);
    EXPECT_NEAR(0.7f, PositionOf(system, 1).y, 1e-4f);
}

TEST_F(ParticleCollisionTest, TwoDimensionalCollisionsGoThroughThe2DPhysicsInterface)
{
    FloorRaycast floor;
    UseRaycast(&floor);
    WallPhysics2D wall;
    UsePhysics2D(&wall);
    // Both interfaces are set, so a call to the wrong one would show. The centre ends at 1.7, past
    // the 1.5 where a radius of 0.5 meets the wall at 2, and comes back to 1.5 - 0.2 = 1.3.
    ParticleSystem& system = MakeFloorSystem({{Vector3f(1.7f, 5.0f, 0.0f), Vector3f(3.0f, 0.0f, 0.0f)}});
    CollisionModule& collision = system.GetCollisionModule();
    collision.type = CollisionModule::kWorld;
    collision.collisionMode = CollisionModule::kCollision2D;
    Collide(system, 0.1f);
    EXPECT_EQ(1, wall.calls);
    EXPECT_TRUE(floor.windows.empty()) << "the 3D interface is not asked";
    EXPECT_NEAR(-3.0f, VelocityOf(system, 0).x, 1e-5f);
    EXPECT_NEAR(1.3f, PositionOf(system, 0).x, 1e-4f) << "0.2 past the contact at 1.5, mirrored";
}

TEST_F(ParticleCollisionTest, AStepRunsTheModuleAfterTheMoveAndCleansUpItsPlanes)
{
    // Before the move the centre is at 0.55, clear of the contact height 0.5; the step takes it to
    // 0.55 - 0.1 = 0.45. It can only bounce if the module runs after the move, and mirroring
    // brings it back to 0.55.
    ParticleSystem& system = MakeFloorSystem({{Vector3f(0.0f, 0.55f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f)}});
    system.Step(0, 0.1f);
    EXPECT_NEAR(1.0f, VelocityOf(system, 0).y, 1e-5f);
    EXPECT_GT(PositionOf(system, 0).y, 0.45f);
    EXPECT_TRUE(system.GetPlayState().collisionPlanes.empty());
}
} // namespace

namespace
{
// A 2D scene whose one trigger, the shape a system names, holds everything left of x = 0.
class LeftHalfTrigger2D final : public IPhysics2D
{
public:
    scriptrt::ManagedObject* CreateCollision2DScriptingObject(const void*) override { return nullptr; }
    // Packs the matches at the front of out and returns their number, so ids that match nothing
    // leave no gaps.
    int32_t GetCollidersByInstanceID(const int32_t* instanceIDs, Vanto::Component** out, int32_t count) override
    {
        int32_t written = 0;
        for (int32_t i = 0; i < count; ++i)
            if (instanceIDs[i] == shape->GetInstanceID())
                out[written++] = shape;
        return written;
    }
    void TestParticlesInside(dynamic_array<ParticleTriggerQuery>& groups, Vanto::Component* const* colliders,
                             int32_t colliderCount) override
    {
        ASSERT_EQ(1, colliderCount);
        EXPECT_EQ(shape, colliders[0]);
        // The inside bit is OR-ed in, which keeps what a lane already held. x = 0 counts as
        // outside, and padding lanes are answered as well.
        for (size_t g = 0; g < groups.size(); ++g)
            for (int lane = 0; lane < 4; ++lane)
                groups[g].result[lane] |= groups[g].currentX[lane] < 0.0f ? 1u : 0u;
    }
    // Not owned, and to be set before the first query, since the id lookup reads through it.
    Vanto::Component* shape = nullptr;
};

TEST_F(ParticleCollisionTest, TriggerShapesOfThe2DPhysicsAreTestedWithoutA3DInterface)
{
    UseRaycast(nullptr);
    LeftHalfTrigger2D physics;
    UsePhysics2D(&physics);
    ParticleSystem& system = MakeFloorSystem({{Vector3f(-2.0f, 5.0f, 0.0f), Vector3f::zero},
                                              {Vector3f(3.0f, 5.0f, 0.0f), Vector3f::zero},
                                              {Vector3f(-0.5f, 5.0f, 0.0f), Vector3f::zero}});
    system.GetCollisionModule().enabled = false;
    physics.shape = system.GetGameObject().QueryTransform();
    TriggerModule& trigger = system.GetTriggerModule();
    trigger.enabled = true;
    trigger.shapes[1] = physics.shape;
    const float steps[4] = {0.1f, 0.1f, 0.1f, 0.1f};
    trigger.Update(system.GetSettings(), system.GetPlayState(), system.GetStore(), 0, steps);
    const ParticleStore& store = system.GetStore();
    // The particles inside, at x = -2 and -0.5, end with an age of exactly 100, not with the mark
    // a collision kill leaves; the one at x = 3 lives on.
    EXPECT_EQ(100.0f, store.age[0]);
    EXPECT_LT(store.age[1], 100.0f);
    EXPECT_EQ(100.0f, store.age[2]);
}
} // namespace

namespace
{
TEST_F(ParticleCollisionTest, EachCollisionFiresTheCollisionSubEmittersFirstBurst)
{
    // The two low particles go from 0.52 to 0.52 - 3 / 30 = 0.42, under the contact height 0.5;
    // the one at 9 stays clear.
    ParticleSystem& parent = MakeFloorSystem({{Vector3f(0.0f, 0.52f, 0.0f), Vector3f(0.0f, -3.0f, 0.0f)},
                                              {Vector3f(2.0f, 0.52f, 0.0f), Vector3f(0.0f, -3.0f, 0.0f)},
                                              {Vector3f(4.0f, 9.0f, 0.0f), Vector3f(0.0f, -3.0f, 0.0f)}});
    ParticleSystem& child = MakeSystem("Child");
    child.Stop(kParticleStopEmittingAndClear);
    // With no rate, and burstCount and burstCountMax both 3, the child's particles come from the
    // burst alone, exactly three each time it fires: 2 * 3 = 6.
    child.GetEmissionModule().rateOverTime.scalar = 0.0f;
    child.GetEmissionModule().burstCountInUse = 1;
    child.GetEmissionModule().burstCount[0] = 3;
    child.GetEmissionModule().burstCountMax[0] = 3;
    parent.GetSubModule().enabled = true;
    parent.GetSubModule().subEmitters.push_back(
        SubEmitterData{PPtr<ParticleSystem>(child.GetInstanceID()), kSubEmitterCollision, 0});
    RunFrame(1.0f / 30.0f);
    EXPECT_EQ(6u, child.GetParticleCount()) << "three for each of the two particles that met the floor";
}
} // namespace

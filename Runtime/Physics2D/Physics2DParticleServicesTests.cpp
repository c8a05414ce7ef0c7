/*
 * Checks the particle services of the 2D manager at two levels. The first fixture builds four-lane
 * groups by hand, passes them to the manager and compares the records, flags and velocities that
 * come back. The second runs real particle systems against the same kind of world, so that a
 * bounce or an inherited velocity shows the services and the particle code working together. Both
 * take their world and object helpers from a shared base fixture, and the particle fixture adds
 * the setup and cleanup of the particle class around it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"
#include "Runtime/Physics2D/TestData/Physics2DWorldTestSupport.h"

namespace
{
using physics2dtests::Physics2DWorldTest;

// Calls the manager directly, without a particle system, so each expected value can be worked out
// from the lanes alone.
class Physics2DParticleServicesTest : public Physics2DWorldTest
{
protected:
    // Four lanes from their starts by the same movement.
    static CollisionRay Group(const int32_t (&indices)[4], const Vector2f (&starts)[4], const Vector2f& movement,
                              float radius = 0.1f)
    {
        CollisionRay group{};
        for (int lane = 0; lane < 4; ++lane)
        {
            group.index[lane] = indices[lane];
            group.startX[lane] = starts[lane].x;
            group.startY[lane] = starts[lane].y;
            // The start and end depths differ, 2 against 9, so a test can tell which of them a
            // record took.
            group.startZ[lane] = 2.0f;
            group.endX[lane] = starts[lane].x + movement.x;
            group.endY[lane] = starts[lane].y + movement.y;
            group.endZ[lane] = 9.0f;
            group.radius[lane] = radius;
        }
        return group;
    }

    // Runs one group through CollideParticles into a fresh array, so the size found is the number
    // of lanes that hit. The mask of -1 has all bits set and lets every layer through.
    dynamic_array<ParticleCollisionInfo> Collide(const CollisionRay& group, int32_t particleCount)
    {
        dynamic_array<CollisionRay> groups(kMemTest);
        groups.push_back(group);
        dynamic_array<ParticleCollisionInfo> found(kMemTest);
        m_Manager->CollideParticles(groups, particleCount, found, -1);
        return found;
    }
};

TEST_F(Physics2DParticleServicesTest, LanesAtOrPastTheParticleCountAreSkipped)
{
    MakeBox("floor", Vector3f(0, -0.5f, 0), Vector2f(20, 1));
    // The circles sink from y = 2 to y = -1 through the floor's top at 0, so all four would hit.
    // Index 3 equals the count passed below and is the one left out.
    const CollisionRay group =
        Group({0, 1, 2, 3}, {Vector2f(-3, 2), Vector2f(-1, 2), Vector2f(1, 2), Vector2f(3, 2)}, Vector2f(0, -3));
    const dynamic_array<ParticleCollisionInfo> found = Collide(group, 3);
    // Asserted rather than expected, because the loop would otherwise read past the end of a
    // shorter array.
    ASSERT_EQ(3u, found.size());
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(i, found[i].index);
}

TEST_F(Physics2DParticleServicesTest, AHitRecordLiesJustOffTheContactCentreAlongTheNormal)
{
    BoxCollider2D& floor = MakeBox("floor", Vector3f(0, -0.5f, 0), Vector2f(20, 1));
    // Gives the floor a rigid body, so that otherId and colliderId must come out as two different
    // identifiers.
    Rigidbody2D& body = AddBody(floor.GetGameObject());
    body.SetBodyType(Rigidbody2D::kKinematic);
    // Index 7 is past the count of 1, which leaves lane 0 as the only one cast.
    const CollisionRay group =
        Group({0, 7, 7, 7}, {Vector2f(1, 2), Vector2f(), Vector2f(), Vector2f()}, Vector2f(0, -4), 0.25f);
    const dynamic_array<ParticleCollisionInfo> found = Collide(group, 1);
    ASSERT_EQ(1u, found.size());
    const ParticleCollisionInfo& hit = found[0];
    RaycastHit2D cast;
    // The same cast made by hand: from (1, 2) to (1, -2) is direction (0, -1) over length 4. With
    // equal arguments the results can be compared exactly, without a tolerance.
    ASSERT_EQ(1, m_Manager->CircleCast(Vector2f(1, 2), Vector2f(0, -1), -1, nullptr, false, &cast, 1, 0.25f, 4.0f,
                                       -INFINITY, INFINITY));
    EXPECT_EQ(Vector3f(1, 2, 2), hit.position);
    EXPECT_EQ(Vector3f(0, -1, 0), hit.velocity);
    EXPECT_EQ(Vector3f(cast.normal.x, cast.normal.y, 0), hit.normal);
    EXPECT_EQ(cast.centroid.y + cast.normal.y * 0.000001f, hit.contact.y);
    // Shows that the lift survives rounding; at a centre height of about 0.25 a step of 0.000001
    // is well within single precision.
    EXPECT_NE(cast.centroid.y, hit.contact.y);
    EXPECT_EQ(2.0f, hit.contact.z) << "the start's depth";
    EXPECT_EQ(floor.GetInstanceID(), hit.colliderId);
    EXPECT_EQ(body.GetInstanceID(), hit.otherId);
}

// A movement of squared length 0.00001 or less is cast with no direction: only what the particle already
// overlaps is met.
TEST_F(Physics2DParticleServicesTest, AParticleThatHardlyMovesMeetsOnlyWhatItOverlaps)
{
    BoxCollider2D& floor = MakeBox("floor", Vector3f(0, -0.5f, 0), Vector2f(20, 1));
    struct Case
    {
        const char* what;
        float startY;
        float moveY;
        bool hits;
        float directionY;
    };
    // The radius is 0.1 and the floor's top is at 0. From 0.2 the circle's lower edge is 0.1 above
    // the floor; from 0.05 it is already 0.05 deep. A move of 0.003 squares to 0.000009, under the
    // limit, while 0.2 squares to 0.04 and brings the centre down to 0.
    const Case cases[] = {
        {"still, apart", 0.2f, -0.003f, false, 0.0f},
        {"still, overlapping", 0.05f, -0.003f, true, 0.0f},
        {"moving just enough", 0.2f, -0.2f, true, -1.0f},
    };
    for (const Case& test : cases)
    {
        const CollisionRay group = Group({0, 1, 1, 1}, {Vector2f(0, test.startY), Vector2f(), Vector2f(), Vector2f()},
                                         Vector2f(0, test.moveY));
        const dynamic_array<ParticleCollisionInfo> found = Collide(group, 1);
        ASSERT_EQ(test.hits ? 1u : 0u, found.size()) << test.what;
        if (test.hits)
        {
            // Zero for the overlapping particle, as a movement under the limit leaves no direction
            // to record.
            EXPECT_EQ(test.directionY, found[0].velocity.y) << test.what;
            EXPECT_EQ(floor.GetInstanceID(), found[0].colliderId) << test.what;
            EXPECT_EQ(floor.GetInstanceID(), found[0].otherId) << "no rigid body: the collider's own";
        }
    }
}

TEST_F(Physics2DParticleServicesTest, AParticleInsideOrCrossingATriggerIsFlagged)
{
    // The box spans -1 to 1 on both axes, which decides the four paths below.
    BoxCollider2D& box = MakeBox("trigger", Vector3f(0, 0, 0), Vector2f(2, 2));
    box.SetIsTrigger(true);
    // Zeroed, since TestParticlesInside writes only ones; the last lane's expected 0 is this
    // initial value.
    ParticleTriggerQuery group{};
    // Lane 0 ends inside, lane 1 crosses from side to side with both ends outside, lane 2 starts
    // inside and leaves, and lane 3 stays at y = 5, above the box.
    const Vector2f previous[4] = {Vector2f(-5, 0), Vector2f(-5, 0), Vector2f(0.5f, 0.5f), Vector2f(-5, 5)};
    const Vector2f current[4] = {Vector2f(0, 0), Vector2f(5, 0), Vector2f(8, 8), Vector2f(5, 5)};
    for (int lane = 0; lane < 4; ++lane)
    {
        group.index[lane] = lane;
        group.previousX[lane] = previous[lane].x;
        group.previousY[lane] = previous[lane].y;
        group.currentX[lane] = current[lane].x;
        group.currentY[lane] = current[lane].y;
    }
    dynamic_array<ParticleTriggerQuery> groups(kMemTest);
    groups.push_back(group);
    Vanto::Component* colliders[1] = {&box};
    m_Manager->TestParticlesInside(groups, colliders, 1);
    EXPECT_EQ(1u, groups[0].result[0]) << "moved in";
    EXPECT_EQ(1u, groups[0].result[1]) << "passed through";
    EXPECT_EQ(1u, groups[0].result[2]) << "started inside";
    EXPECT_EQ(0u, groups[0].result[3]) << "passed by";
}

TEST_F(Physics2DParticleServicesTest, CollidersByIdentifierSkipWhatIsGoneAndPackTheRest)
{
    BoxCollider2D& first = MakeBox("first", Vector3f(0, 0, 0));
    BoxCollider2D& gone = MakeBox("gone", Vector3f(3, 0, 0));
    GameObject& holder = MakeObject("holder");
    Rigidbody2D& body = AddBody(holder); // a component whose game object also has a collider
    BoxCollider2D& held = AddBox(holder);
    GameObject& bare = MakeObject("bare");
    Transform& noCollider = *bare.QueryTransform();
    // Read before the object is destroyed, as the reference must not be used afterwards.
    const int32_t goneID = gone.GetInstanceID();
    DestroyObjectWithChecks(&gone.GetGameObject());
    // One identifier for each way through the lookup: a collider, a destroyed object, a component
    // beside a collider, a component without one, and zero.
    const int32_t ids[5] = {first.GetInstanceID(), goneID, body.GetInstanceID(), noCollider.GetInstanceID(), 0};
    Vanto::Component* out[5] = {};
    EXPECT_EQ(2, m_Manager->GetCollidersByInstanceID(ids, out, 5));
    EXPECT_EQ(&first, out[0]);
    EXPECT_EQ(&held, out[1]);
    // Only two entries were written, so the third keeps the null it was initialised with.
    EXPECT_EQ(nullptr, out[2]);
}

TEST_F(Physics2DParticleServicesTest, ARigidBodysVelocityLeavesOutStaticBodiesAndOneStepMoves)
{
    GameObject& gameObject = MakeObject("body");
    AddBox(gameObject);
    Rigidbody2D& body = AddBody(gameObject);
    // Written straight to the solver's body, so no simulation step is needed to get it moving.
    body.GetBody()->m_LinearVelocity = b2Vector2(2, 1);
    EXPECT_EQ(Vector2f(2, 1), m_Manager->GetRigidbodyVelocity(body));
    // Leaves a one-step move pending; the manager then answers with the velocity put aside for
    // after it, not with one that would carry the body 40 units.
    body.MovePosition(Vector2f(40, 0));
    EXPECT_EQ(Vector2f(2, 1), m_Manager->GetRigidbodyVelocity(body)) << "its own velocity from before the move";
    EXPECT_FALSE(m_Manager->IsRigidbodyKinematic(body));
    body.SetBodyType(Rigidbody2D::kKinematic);
    EXPECT_TRUE(m_Manager->IsRigidbodyKinematic(body));
    body.SetBodyType(Rigidbody2D::kStatic);
    // The static type alone decides this, whatever velocity the solver's body holds.
    EXPECT_EQ(Vector2f::zero, m_Manager->GetRigidbodyVelocity(body));
    EXPECT_FALSE(m_Manager->IsRigidbodyKinematic(body));
}
} // namespace

namespace
{
// A particle system colliding with the 2D world through its collision module, against the real manager.
class Physics2DParticleBounceTest : public physics2dtests::Physics2DWorldTest
{
protected:
    // The base fixture goes first, so the world exists before the particle class is initialised
    // and the message callbacks are resolved.
    void SetUp() override
    {
        Physics2DWorldTest::SetUp();
        ParticleSystem::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
    }

    // Particle jobs are synced before the world they may query is torn down; the class-wide
    // cleanup comes last, after the base fixture's teardown.
    void TearDown() override
    {
        ParticleSystem::SyncJobs(true);
        Physics2DWorldTest::TearDown();
        ParticleSystem::CleanupClass();
    }
};

TEST_F(Physics2DParticleBounceTest, AParticleSystemBouncesOffA2DBox)
{
    MakeBox("floor", Vector3f(0, -0.5f, 0), Vector2f(20, 1));
    GameObject& emitter = MakeObject("particles");
    EngineString error;
    auto* system =
        static_cast<ParticleSystem*>(AddComponentInternal(emitter, TypeOf::ParticleSystem.persistentTypeID, &error));
    ASSERT_NE(nullptr, system) << error.c_str();
    // Cleared and with emission off, the system holds only the two particles placed by hand, so
    // indices 0 and 1 are known.
    system->Stop(kParticleStopEmittingAndClear);
    system->GetEmissionModule().enabled = false;
    // In world space the positions written to the store below are world positions, whatever the
    // emitter's transform.
    system->GetSettings().moveWithTransform = kParticleWorldSpace;
    CollisionModule& collision = system->GetCollisionModule();
    collision.enabled = true;
    collision.type = CollisionModule::kWorld;
    collision.collisionMode = CollisionModule::kCollision2D;
    system->Play();
    particletests::AddParticles(*system, 2, 100.0f);
    ParticleStore& store = system->GetStore();
    // One falls onto the box; one beside it falls past.
    const float xs[2] = {0.0f, 30.0f};
    // At speed 1 a step of 0.1 takes the centre from 0.55 to 0.45, still above the box's top at 0,
    // so it is the particle's radius that has to reach the box. The box ends at x = 10, far from
    // the second particle at 30.
    for (size_t i = 0; i < 2; ++i)
    {
        store.positionX[i] = xs[i], store.positionY[i] = 0.55f, store.positionZ[i] = 0.0f;
        store.velocityX[i] = 0.0f, store.velocityY[i] = -1.0f, store.velocityZ[i] = 0.0f;
    }
    system->Step(0, 0.1f);
    EXPECT_GT(store.velocityY[0], 0.0f) << "bounced off the box";
    // 0.45 is where an unhindered fall would have ended.
    EXPECT_GT(store.positionY[0], 0.45f);
    EXPECT_LT(store.velocityY[1], 0.0f) << "nothing there";
}
} // namespace

namespace
{
TEST_F(Physics2DParticleBounceTest, AnEmitterOnADynamic2DBodyInheritsItsVelocity)
{
    struct Case
    {
        const char* what;
        Rigidbody2D::BodyType type;
        Vector3f inherited;
    };
    // GetRigidbodyVelocity would report (3, 0) for the kinematic body too, so that case shows the
    // particle system leaving it out. Physics is never stepped here, so the carrier's transform
    // stays still and contributes nothing.
    const Case cases[] = {
        {"dynamic", Rigidbody2D::kDynamic, Vector3f(3, 0, 0)},
        {"kinematic: its transform's motion only", Rigidbody2D::kKinematic, Vector3f::zero},
        {"static", Rigidbody2D::kStatic, Vector3f::zero},
    };
    for (const Case& test : cases)
    {
        GameObject& carrier = MakeObject(test.what);
        Rigidbody2D& body = AddBody(carrier);
        body.SetGravityScale(0.0f);
        body.SetBodyType(test.type);
        // Set after the body type, because a change to static clears a solver body's velocity.
        body.GetBody()->m_LinearVelocity = b2Vector2(3, 0);
        // The emitter is a child without a body of its own; the velocity has to come from the body
        // on its parent.
        GameObject& emitter = MakeObject("particles", Vector3f::zero, carrier.QueryTransform());
        EngineString error;
        auto* system = static_cast<ParticleSystem*>(
            AddComponentInternal(emitter, TypeOf::ParticleSystem.persistentTypeID, &error));
        ASSERT_NE(nullptr, system) << error.c_str();
        system->GetSettings().moveWithTransform = kParticleWorldSpace;
        system->Step(0, 0.1f);
        system->Step(0, 0.1f);
        EXPECT_EQ(test.inherited, system->GetPlayState().emitterVelocity) << test.what;
        // Synced before the carrier and its child emitter are destroyed, so no particle job is
        // left working on them.
        ParticleSystem::SyncJobs(true);
        DestroyObjectWithChecks(&carrier);
    }
}
} // namespace

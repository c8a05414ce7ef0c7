// Particles in a scene of the physics module's colliders: bouncing off a box and telling both game objects, and
// trigger boxes that kill or list the particles inside them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/TestData/ParticleWorldTestSupport.h"
#include "Runtime/Physics/TestData/PhysicsWorldTestSupport.h"

namespace
{
using particletests::AddParticles;

// Hears "OnParticleCollision" on its game object; it poses as a class these tests never make otherwise.
class ParticleHitProbe final : public Vanto::Component
{
public:
    explicit ParticleHitProbe(MemLabelIdentifier label) : Component(label) {}
    // This must be the type that Register uses, because callbacks are registered by type.
    // OnCollision casts its receiver without a check, so no real component of this type may
    // receive the message in these tests.
    const TypeRecord* GetType() const override { return &TypeOf::Projector; }

    static void Attach(GameObject& gameObject)
    {
        auto* probe = VANTO_NEW(ParticleHitProbe, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(probe);
        gameObject.AttachComponent(*probe);
    }
    static void Register(MessageHandler& handler)
    {
        handler.RegisterMessageCallback(&TypeOf::Projector, kOnParticleCollision, &OnCollision, &TypeOf::GameObject);
        handler.ResolveCallbacks();
    }
    // The list is a function-local static and outlives each test, so the fixture clears it in
    // SetUp.
    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> s_Log;
        return s_Log;
    }

private:
    static void OnCollision(Object* receiver, int, const MessageData& data)
    {
        const auto& probe = *static_cast<ParticleHitProbe*>(receiver);
        const GameObject* other = data.GetData<GameObject*>();
        // An entry reads receiver, arrow, other object, as in "Wall<-Particles". A message without
        // an object is logged as "null" rather than dereferenced.
        Log().push_back(std::string(probe.GetGameObject().GetName()) + "<-" + (other ? other->GetName() : "null"));
    }
};

// Adds the particle system's class set-up and the collision probe to the physics world, so
// particle tests run against real colliders.
class ParticlePhysicsWorldTest : public physicstests::PhysicsWorldTest
{
protected:
    void SetUp() override
    {
        PhysicsWorldTest::SetUp();
        ParticleSystem::InitializeClass();
        ParticleHitProbe::Register(GetMessageHandler());
        ParticleHitProbe::Log().clear();
    }
    void TearDown() override
    {
        // Particle jobs are finished before the base class takes down the world they work on.
        // CleanupClass comes last, when that world is gone.
        ParticleSystem::SyncJobs(true);
        PhysicsWorldTest::TearDown();
        ParticleSystem::CleanupClass();
    }

    // A world-space system, not emitting, with particles at the given positions moving with the given velocity.
    ParticleSystem& MakeParticles(const std::vector<Vector3f>& positions, const Vector3f& velocity)
    {
        ParticleSystem& system = Add<ParticleSystem>(MakeObject("Particles"), TypeOf::ParticleSystem);
        system.Stop(kParticleStopEmittingAndClear);
        system.GetEmissionModule().enabled = false;
        system.GetSettings().moveWithTransform = kParticleWorldSpace;
        system.GetInitialModule().maxNumParticles = 1000;
        system.Play();
        // The particles are added first and their values overwritten below, index by index, so
        // particle i is positions[i] in the checks.
        AddParticles(system, positions.size(), 100.0f);
        ParticleStore& store = system.GetStore();
        for (size_t i = 0; i < positions.size(); ++i)
        {
            store.positionX[i] = positions[i].x, store.positionY[i] = positions[i].y;
            store.positionZ[i] = positions[i].z;
            store.velocityX[i] = velocity.x, store.velocityY[i] = velocity.y, store.velocityZ[i] = velocity.z;
            // A size of 0.2 means a radius of 0.1. A particle therefore touches a face at x = 4.5
            // when its centre is at 4.4, the limit the bounce tests use.
            store.sizeX[i] = 0.2f;
        }
        return system;
    }
    // World collisions at the particles' own radius, with collision messages.
    static void CollideWithTheWorldTellingOfHits(ParticleSystem& system)
    {
        CollisionModule& collision = system.GetCollisionModule();
        collision.enabled = true;
        collision.type = CollisionModule::kWorld;
        collision.collisionMessages = true;
        collision.radiusScale = 1.0f;
    }
};

TEST_F(ParticlePhysicsWorldTest, ParticlesBounceOffABoxColliderAndBothGameObjectsHearOfItOnce)
{
    // A wall whose face x = 4.5 meets three particles flying along +x; a fourth flies above it.
    BoxCollider& wall = MakeBox("Wall", Vector3f(5.0f, 0.0f, 0.0f), Vector3f(1.0f, 4.0f, 4.0f));
    // The fourth particle flies at y = 9, while the wall ends at y = 2, so it has the same speed
    // and step but nothing to hit.
    ParticleSystem& system =
        MakeParticles({{4.36f, 0.0f, 0.0f}, {4.37f, 1.0f, 0.0f}, {4.38f, -1.0f, 1.0f}, {4.37f, 9.0f, 0.0f}},
                      Vector3f(2.0f, 0.0f, 0.0f));
    ParticleHitProbe::Attach(system.GetGameObject());
    ParticleHitProbe::Attach(wall.GetGameObject());
    CollideWithTheWorldTellingOfHits(system);
    // One step of 0.02 s: each of the three moves 0.04 and reaches past the contact at 4.4.
    system.Step(0, 0.02f);
    const ParticleStore& store = system.GetStore();
    for (size_t i = 0; i < 3; ++i)
    {
        // The speed comes back whole with its sign turned: the collision settings left at their
        // defaults take nothing away in the bounce.
        EXPECT_NEAR(-2.0f, store.velocityX[i], 1e-3f) << i;
        EXPECT_LE(store.positionX[i], 4.4f + 1e-4f) << i;
    }
    EXPECT_EQ(2.0f, store.velocityX[3]) << "the one passing above goes on";
    // The store keeps the events as raw bytes, so the number of hits is the size divided by the
    // size of one event.
    ASSERT_EQ(3u, store.collisionEvents.size() / sizeof(ParticleCollisionEvent));
    for (size_t k = 0; k < 3; ++k)
    {
        ParticleCollisionEvent event;
        // The event is copied out of the byte buffer instead of being read through a cast pointer,
        // which would depend on the buffer's alignment.
        std::memcpy(&event, store.collisionEvents.data() + k * sizeof event, sizeof event);
        EXPECT_EQ(wall.GetInstanceID(), event.colliderInstanceID);
        EXPECT_NEAR(-1.0f, event.normal[0], 1e-4f);
    }
    // Three hits lead to one message for each game object, and the system's own object hears of
    // them before the wall does.
    const std::vector<std::string> expected = {"Particles<-Wall", "Wall<-Particles"};
    EXPECT_EQ(expected, ParticleHitProbe::Log());
}

// Two colliders of one rigid body are one hit object: its game object and the system's hear of the hits once each.
TEST_F(ParticlePhysicsWorldTest, ParticlesHittingTwoCollidersOfOneBodyTellTheBodyOnce)
{
    GameObject& body = MakeObject("Body", Vector3f(5.0f, 0.0f, 0.0f));
    AddBody(body).SetUseGravity(false);
    // Both boxes are children of the body and placed relative to it, so their faces are at x =
    // 4.5. Upper covers y from 0.5 to 2.5 and Lower from -2.5 to -0.5.
    BoxCollider& upper =
        MakeBox("Upper", Vector3f(0.0f, 1.5f, 0.0f), Vector3f(1.0f, 2.0f, 4.0f), body.QueryTransform());
    MakeBox("Lower", Vector3f(0.0f, -1.5f, 0.0f), Vector3f(1.0f, 2.0f, 4.0f), body.QueryTransform());
    // The first and third particles, at y = 1.5 and 1, hit Upper and the second hits Lower. Each
    // moves 0.04 and so passes the contact at 4.4.
    ParticleSystem& system =
        MakeParticles({{4.37f, 1.5f, 0.0f}, {4.37f, -1.5f, 0.0f}, {4.38f, 1.0f, 1.0f}}, Vector3f(2.0f, 0.0f, 0.0f));
    ParticleHitProbe::Attach(system.GetGameObject());
    ParticleHitProbe::Attach(body);
    // Upper gets a probe too, so a message sent to the collider's own object would add a line to
    // the log and fail the final comparison.
    ParticleHitProbe::Attach(upper.GetGameObject());
    CollideWithTheWorldTellingOfHits(system);
    system.Step(0, 0.02f);
    const ParticleStore& store = system.GetStore();
    ASSERT_EQ(3u, store.collisionEvents.size() / sizeof(ParticleCollisionEvent));
    ParticleCollisionEvent event;
    std::memcpy(&event, store.collisionEvents.data(), sizeof event);
    EXPECT_NE(event.colliderInstanceID, event.otherInstanceID) << "the hit object is the body, not its collider";
    const std::vector<std::string> expected = {"Particles<-Body", "Body<-Particles"};
    EXPECT_EQ(expected, ParticleHitProbe::Log());
}

TEST_F(ParticlePhysicsWorldTest, ABouncedParticleIsNotTurnedBackByTheSweepThatStartsAtTheWall)
{
    // Four steps of 0.025 s: after the bounce the next step's sweep begins touching the face, moving away.
    MakeBox("Wall", Vector3f(5.0f, 0.0f, 0.0f), Vector3f(1.0f, 4.0f, 4.0f));
    // The gaps to the contact at 4.4 are 0.2, 0.1 and 0.15, and a step covers 0.05. The particles
    // thus arrive after about four, two and three steps, and the second has steps left in which a
    // further sweep could turn it again.
    ParticleSystem& system =
        MakeParticles({{4.2f, 0.0f, 0.0f}, {4.3f, 1.0f, 0.0f}, {4.25f, -1.0f, 1.0f}}, Vector3f(2.0f, 0.0f, 0.0f));
    system.GetCollisionModule().enabled = true;
    system.GetCollisionModule().type = CollisionModule::kWorld;
    system.Step(0, 0.1f);
    for (size_t i = 0; i < 3; ++i)
    {
        // A second turn would bring the velocity back to +2, so the sign alone tells one bounce
        // from two.
        EXPECT_NEAR(-2.0f, system.GetStore().velocityX[i], 1e-3f) << i;
        EXPECT_LE(system.GetStore().positionX[i], 4.4f + 1e-4f) << i;
    }
}

TEST_F(ParticlePhysicsWorldTest, TheBoxsNormalReachesTheCollisionEvent)
{
    // The box is 2 high and centred at y = -1, so its top face lies at y = 0. Without the floor
    // the particle would go from 0.05 to -0.05 in this update.
    BoxCollider& floor = MakeBox("Floor", Vector3f(0.0f, -1.0f, 0.0f), Vector3f(10.0f, 2.0f, 10.0f));
    ParticleSystem& system = MakeParticles({{0.0f, 0.05f, 0.0f}}, Vector3f(0.0f, -1.0f, 0.0f));
    CollisionModule& collision = system.GetCollisionModule();
    collision.enabled = true;
    collision.type = CollisionModule::kWorld;
    collision.collisionMessages = true;
    // The three phases of an update are called one by one here, with the job's part run directly,
    // and the event is examined before FinishUpdate closes the update.
    system.PrepareUpdate(0.1f);
    system.UpdateJob(0, 1000, 0.1f);
    const ParticleStore& store = system.GetStore();
    ASSERT_EQ(sizeof(ParticleCollisionEvent), store.collisionEvents.size());
    ParticleCollisionEvent event;
    std::memcpy(&event, store.collisionEvents.data(), sizeof event);
    EXPECT_EQ(floor.GetInstanceID(), event.colliderInstanceID);
    EXPECT_NEAR(1.0f, event.normal[1], 1e-4f);
    // The event reports where the particle's centre was on contact, not the point on the surface,
    // which would be at y = 0.
    EXPECT_NEAR(0.1f, event.intersection[1], 1e-3f) << "the centre one radius above the top face";
    system.FinishUpdate();
}

// Particles at x = -3 .. 3 against a trigger box around the origin.
class ParticleTriggerWorldTest : public ParticlePhysicsWorldTest
{
protected:
    // Particle i sits at x = i - 3 and the box spans -1 to 1, so indices 2, 3 and 4 are inside,
    // two of them with their centres right on a face. The index lists in the tests below follow
    // from this.
    ParticleSystem& MakeRow()
    {
        m_Zone = &MakeBox("Zone", Vector3f::zero, Vector3f(2.0f, 2.0f, 2.0f));
        m_Zone->SetIsTrigger(true);
        std::vector<Vector3f> positions;
        for (int i = -3; i <= 3; ++i)
            positions.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
        ParticleSystem& system = MakeParticles(positions, Vector3f::zero);
        TriggerModule& trigger = system.GetTriggerModule();
        trigger.enabled = true;
        trigger.shapes[0] = m_Zone;
        return system;
    }
    static std::vector<float> Xs(const ParticleSystem& system)
    {
        const ParticleStore& store = system.GetStore();
        return std::vector<float>(store.positionX.begin(), store.positionX.end());
    }
    // Runs the trigger module alone, without a step. Particles it marks for killing stay in the
    // store, so indices hold until a test steps the system.
    static void Trigger(ParticleSystem& system)
    {
        const float steps[4] = {0.1f, 0.1f, 0.1f, 0.1f};
        system.GetTriggerModule().Update(system.GetSettings(), system.GetPlayState(), system.GetStore(), 0, steps);
    }
    BoxCollider* m_Zone = nullptr;
};

TEST_F(ParticleTriggerWorldTest, InsideKillRemovesTheParticlesInTheBoxAtTheNextAgingStep)
{
    ParticleSystem& system = MakeRow();
    Trigger(system);
    EXPECT_EQ(7u, system.GetParticleCount()) << "marked, not removed yet";
    system.Step(0, 0.01f);
    std::vector<float> xs = Xs(system);
    // Removal may change the order of the remaining particles, so the positions are sorted before
    // they are compared.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ((std::vector<float>{-3.0f, -2.0f, 2.0f, 3.0f}), xs);
}

TEST_F(ParticleTriggerWorldTest, AResetModuleWithoutShapesKillsNothing)
{
    ParticleSystem& system = MakeRow();
    TriggerModule& trigger = system.GetTriggerModule();
    trigger.Reset();
    // Reset may change the enabled flag, so it is set again; otherwise a disabled module could
    // pass the test without doing anything.
    trigger.enabled = true;
    trigger.shapes[0] = PPtr<Vanto::Component>();
    // Two steps are needed because a kill only marks the particle and the following step removes
    // it. After one step a wrong kill would not show in the count yet.
    system.Step(0, 0.01f);
    system.Step(0, 0.01f);
    EXPECT_EQ(7u, system.GetParticleCount());
}

TEST_F(ParticleTriggerWorldTest, EnterListsAParticleOnceAndExitWhenItLeavesOrTheShapeGoes)
{
    ParticleSystem& system = MakeRow();
    TriggerModule& trigger = system.GetTriggerModule();
    // MakeRow leaves the inside action at killing, which would end the particles' lives while the
    // test still follows them.
    trigger.inside = kParticleTriggerIgnore;
    trigger.enter = kParticleTriggerCallback;
    trigger.exit = kParticleTriggerCallback;
    ParticleStore& store = system.GetStore();
    // No particle has a history yet, so all those inside count as entering on the first pass.
    Trigger(system);
    EXPECT_EQ((std::vector<int32_t>{2, 3, 4}),
              std::vector<int32_t>(store.triggerEnter.begin(), store.triggerEnter.end()));
    // The test empties each list itself, so that the next check sees only what the following pass
    // adds.
    store.triggerEnter.clear();
    store.positionX[2] = -2.5f; // particle 2 leaves
    Trigger(system);
    EXPECT_TRUE(store.triggerEnter.empty()) << "still inside: not entering again";
    EXPECT_EQ((std::vector<int32_t>{2}), std::vector<int32_t>(store.triggerExit.begin(), store.triggerExit.end()));
    store.triggerExit.clear();
    trigger.shapes[0] = PPtr<Vanto::Component>();
    Trigger(system);
    // Particles 3 and 4 have not moved. They are listed because they were inside on the previous
    // pass and no shape contains them now.
    EXPECT_EQ((std::vector<int32_t>{3, 4}), std::vector<int32_t>(store.triggerExit.begin(), store.triggerExit.end()))
        << "with no shape left, whoever was inside has left";
    store.triggerExit.clear();
    Trigger(system);
    EXPECT_TRUE(store.triggerExit.empty()) << "the history was cleared";
}

TEST_F(ParticleTriggerWorldTest, InsideAndOutsideCallbacksAndTheLargestOfThreeSizes)
{
    ParticleSystem& system = MakeRow();
    TriggerModule& trigger = system.GetTriggerModule();
    trigger.inside = kParticleTriggerCallback;
    trigger.outside = kParticleTriggerCallback;
    ParticleStore& store = system.GetStore();
    // Separate sizes for y and z have to be set up before those arrays are written. All start at
    // 0.2, like x, so only particle 5 stands out.
    store.EnsureSize3D();
    for (size_t i = 0; i < store.GetCount(); ++i)
        store.sizeY[i] = store.sizeZ[i] = 0.2f;
    store.sizeZ[5] = 2.2f; // x = 2, reaching 1.1 toward the box's face at 1
    Trigger(system);
    // Particle 5 is 1 away from the face and counts as inside because the radius is half the
    // largest size, 2.2 / 2 = 1.1. Its x size alone would give 0.1 and leave it outside.
    EXPECT_EQ((std::vector<int32_t>{2, 3, 4, 5}),
              std::vector<int32_t>(store.triggerInside.begin(), store.triggerInside.end()));
    EXPECT_EQ((std::vector<int32_t>{0, 1, 6}),
              std::vector<int32_t>(store.triggerOutside.begin(), store.triggerOutside.end()));
}

TEST_F(ParticleTriggerWorldTest, WithoutAPhysicsInterfaceNothingIsInside)
{
    ParticleSystem& system = MakeRow();
    // The outside callback tells an untested particle from one found outside: had the pass treated
    // the missing interface as a miss, all seven would be listed.
    system.GetTriggerModule().outside = kParticleTriggerCallback;
    IRaycast* raycast = GetIRaycast();
    SetIRaycast(nullptr);
    Trigger(system);
    // The interface is global, so it is put back before anything else runs.
    SetIRaycast(raycast);
    EXPECT_TRUE(system.GetStore().triggerOutside.empty()) << "nothing is tested";
    // A single step removes what the pass above might have marked. Kills marked by this step
    // itself, with the interface back, would take effect only in a later one.
    system.Step(0, 0.01f);
    EXPECT_EQ(7u, system.GetParticleCount()) << "and nothing killed";
}
} // namespace

namespace
{
TEST_F(ParticleTriggerWorldTest, ALocalSpaceSystemIsTestedWhereItsParticlesAreInTheWorld)
{
    ParticleSystem& system = MakeRow();
    system.GetSettings().moveWithTransform = kParticleLocalSpace;
    system.GetTriggerModule().inside = kParticleTriggerCallback;
    // The emitter moves 2 along x: the particles at local x -3 .. -1 are now in the box, 0 and 1 no longer.
    system.GetGameObject().QueryTransform()->SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
    // Trigger hands the module the play state, not the transform, so the update is prepared after
    // the move for the new position to count.
    system.PrepareUpdate(0.0f);
    Trigger(system);
    const ParticleStore& store = system.GetStore();
    // World x is local x plus 2, so indices 0, 1 and 2 lie at -1, 0 and 1. Testing the stored
    // local positions instead would list 2, 3 and 4.
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2}),
              std::vector<int32_t>(store.triggerInside.begin(), store.triggerInside.end()));
    system.FinishUpdate();
}
} // namespace

/*
 * Checks how a body's mass, type, activity and flags behave when edited, through small worlds
 * built from shared scene helpers. The mass tests attach a settable mass source, add shapes
 * without a mass reset and then call RecomputeMass themselves, so one known update is measured.
 * The others step a world and watch contacts, sleep and position. The last calls the body and
 * world from inside a contact callback, where the world is locked.
 */
#include <gtest/gtest.h>

#include "Runtime/Physics2D/Solver/TestData/b2WorldTestScenes.h"

namespace
{
// A rigid body's mass settings as the tests set them.
struct TestMassSource final : b2BodyMassSource
{
    bool UsesAutoMass() const override { return autoMass; }
    float GetMass() const override { return mass; }
    // Overwrites the configured mass, which lets a test see what the body reported back.
    void SetAutoMass(float value) override { mass = value; }
    // The value is written even when the answer is false; RecomputeMass then ignores it.
    bool GetExplicitInertia(float* value) const override
    {
        *value = inertia;
        return hasInertia;
    }
    bool GetExplicitCenterOfMass(b2Vector2* value) const override
    {
        *value = center;
        return hasCenter;
    }
    bool FreezesRotation() const override { return freezeRotation; }

    bool autoMass = true;
    float mass = 1.0f;
    bool hasInertia = false;
    float inertia = 0.0f;
    bool hasCenter = false;
    b2Vector2 center;
    bool freezeRotation = false;
};

b2PhysicsBody* EmptyDynamicBody(b2PhysicsWorld& world, b2BodyMassSource* source)
{
    b2PhysicsBodyDef def;
    def.type = b2_dynamicBody;
    b2PhysicsBody* body = world.CreateBody(def);
    // Attached after the body exists, so the mass update in the constructor ran without the
    // source.
    body->SetMassSource(source);
    return body;
}

void AddShape(b2PhysicsBody* body, const b2Shape& shape, float density, bool sensor = false)
{
    b2BodyShapeDef def;
    def.shape = &shape;
    def.density = density;
    def.sensor = sensor;
    // False leaves the mass update to the test's own RecomputeMass call.
    body->CreateShape(def, false);
}

TEST(b2PhysicsBody, ShapesWithoutMassGiveMassOneAndInertiaOne)
{
    // Covers both ways a shape is left out of the sums: a density of 0, and a sensor that does
    // have density.
    for (const bool sensor : {false, true})
    {
        SCOPED_TRACE(sensor);
        b2PhysicsWorld world({0.0f, 0.0f});
        TestMassSource source;
        // Differs from the expected 1, so the check below proves that the automatic mass was
        // written back.
        source.mass = 5.0f;
        b2PhysicsBody* body = EmptyDynamicBody(world, &source);
        AddShape(body, SceneBoxShape(1.0f, 1.0f), sensor ? 1.0f : 0.0f, sensor);
        body->RecomputeMass();
        EXPECT_EQ(body->GetMass(), 1.0f);
        EXPECT_EQ(source.mass, 1.0f);
        EXPECT_EQ(body->GetInertia(), 1.0f);
    }
}

TEST(b2PhysicsBody, AutomaticMassIsClampedToItsRange)
{
    struct Case
    {
        float density; // of a 1 × 1 box
        float mass;
    };
    // One case below the range, one above it and one inside. The box has area 1, so density and
    // unclamped mass are the same number.
    for (const Case& c : {Case{0.00001f, 0.0001f}, Case{2000000.0f, 1000000.0f}, Case{3.0f, 3.0f}})
    {
        SCOPED_TRACE(c.density);
        b2PhysicsWorld world({0.0f, 0.0f});
        TestMassSource source;
        b2PhysicsBody* body = EmptyDynamicBody(world, &source);
        AddShape(body, SceneBoxShape(0.5f, 0.5f), c.density);
        body->RecomputeMass();
        EXPECT_FLOAT_EQ(body->GetMass(), c.mass);
        EXPECT_FLOAT_EQ(source.mass, c.mass);
    }
}

TEST(b2PhysicsBody, WithoutAutomaticMassTheInertiaScalesToTheOwnersMass)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    TestMassSource source;
    // The owner's mass of 1 is kept instead of being replaced by the shapes' 2.
    source.autoMass = false;
    source.mass = 1.0f;
    b2PhysicsBody* body = EmptyDynamicBody(world, &source);
    // Mass 2 and inertia 4 about its centre: radius 2, density 1/(2π).
    b2CircleShape circle;
    circle.m_Radius = 2.0f;
    // Area 4π times 1/(2π) is mass 2, and half of mass times radius squared is 4.
    AddShape(body, circle, 1.0f / (2.0f * b2_pi));
    body->RecomputeMass();
    EXPECT_FLOAT_EQ(body->GetMass(), 1.0f);
    // Inertia 4 scaled by the mass ratio 1 / 2.
    EXPECT_FLOAT_EQ(body->GetInertia(), 2.0f);

    source.hasInertia = true;
    // An explicit inertia is taken as it is, without scaling by the mass ratio.
    source.inertia = 7.0f;
    source.hasCenter = true;
    source.center = {0.5f, 0.0f};
    body->RecomputeMass();
    EXPECT_EQ(body->GetInertia(), 7.0f);
    EXPECT_EQ(body->GetLocalCenter(), b2Vector2(0.5f, 0.0f));
}

TEST(b2PhysicsBody, FixedRotationZeroesSpinAndInertiaAndClearingItRestoresThem)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    b2PhysicsBody* body = SceneBox(world, b2_dynamicBody, {0.0f, 0.0f}, 0.5f, 0.5f);
    const float inertia = body->GetInertia();
    ASSERT_GT(inertia, 0.0f);
    // Gives the body a spin, so that clearing it can be seen.
    body->m_AngularVelocity = 2.0f;

    body->SetFixedRotation(true);
    EXPECT_EQ(body->m_AngularVelocity, 0.0f);
    EXPECT_EQ(body->GetInertia(), 0.0f);
    EXPECT_EQ(body->m_InvI, 0.0f);

    body->SetFixedRotation(false);
    // The inertia comes back because it is summed from the shapes again, not because it was
    // remembered. The spin stays 0.
    EXPECT_FLOAT_EQ(body->GetInertia(), inertia);

    // An owner that freezes rotation sets the flag through the mass update.
    TestMassSource source;
    source.freezeRotation = true;
    body->SetMassSource(&source);
    // The spin is set again, since the owner's freeze has to clear it through a different path
    // from SetFixedRotation.
    body->m_AngularVelocity = 2.0f;
    body->RecomputeMass();
    EXPECT_TRUE(body->IsFixedRotation());
    EXPECT_EQ(body->m_AngularVelocity, 0.0f);
    EXPECT_EQ(body->GetInertia(), 0.0f);
}

TEST(b2PhysicsBody, ChangingTheTypeUpdatesMassVelocitiesSleepAndContacts)
{
    b2PhysicsWorld world({0.0f, -10.0f});
    SceneGround(world);
    b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 0.5f}, 0.5f, 0.5f, {2.0f, 0.6f, 0.0f});
    // The box has to touch the ground first, so that the type change has a contact to remove.
    StepScene(world, 2);
    ASSERT_EQ(world.GetContactCount(), 1);
    EXPECT_FLOAT_EQ(box->GetMass(), 2.0f);

    box->m_LinearVelocity = {1.0f, 1.0f};
    box->SetType(b2_staticBody);
    // A static body's mass is reset to 0; the density stays on the shape, which is how 2 returns
    // further down.
    EXPECT_EQ(box->GetMass(), 0.0f);
    EXPECT_EQ(box->m_LinearVelocity, b2Vector2(0.0f, 0.0f));
    EXPECT_FALSE(box->IsAwake());
    EXPECT_EQ(world.GetContactCount(), 0);
    // Two static bodies never make a contact again.
    StepScene(world, 2);
    EXPECT_EQ(world.GetContactCount(), 0);

    box->SetType(b2_dynamicBody);
    EXPECT_TRUE(box->IsAwake());
    EXPECT_FLOAT_EQ(box->GetMass(), 2.0f);
    // A single step is enough because SetType marks the proxies as moved, although the box itself
    // has not.
    StepScene(world, 1);
    EXPECT_EQ(world.GetContactCount(), 1);
}

TEST(b2PhysicsBody, AStaticBodyStaysAsleepWhateverWakesIt)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    b2PhysicsBody* ground = SceneGround(world);
    ground->SetAwake(true);
    EXPECT_FALSE(ground->IsAwake());
    // The bottom of the box is at -0.1, so it overlaps the ground and a contact is certain to
    // form.
    SceneBox(world, b2_dynamicBody, {0.0f, 0.4f}, 0.5f, 0.5f);
    StepScene(world, 1);
    EXPECT_EQ(world.GetContactCount(), 1);
    // Neither the explicit call nor a contact with an awake body wakes it.
    EXPECT_FALSE(ground->IsAwake());
    EXPECT_EQ(ground->m_LinearVelocity, b2Vector2(0.0f, 0.0f));
}

TEST(b2PhysicsBody, DeactivatingRemovesProxiesAndContactsAndReactivatingBringsThemBack)
{
    b2PhysicsWorld world({0.0f, -10.0f});
    SceneGround(world);
    b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 0.5f}, 0.5f, 0.5f);
    StepScene(world, 1);
    ASSERT_EQ(world.GetContactCount(), 1);
    const int32_t proxies = world.GetContactManager().m_BroadPhase.GetProxyCount();

    box->SetActive(false);
    EXPECT_EQ(world.GetContactCount(), 0);
    // The shape itself stays on the body; only its proxies are gone.
    EXPECT_EQ(box->GetShapeList()->m_ProxyCount, 0);
    // A box has one child and therefore one proxy.
    EXPECT_EQ(world.GetContactManager().m_BroadPhase.GetProxyCount(), proxies - 1);
    // An inactive body is not simulated.
    const b2Vector2 position = box->GetPosition();
    // With its contact gone, nothing would hold the box against gravity if it were still
    // simulated.
    StepScene(world, 10);
    EXPECT_EQ(box->GetPosition(), position);

    box->SetActive(true);
    EXPECT_EQ(world.GetContactManager().m_BroadPhase.GetProxyCount(), proxies);
    StepScene(world, 1);
    EXPECT_EQ(world.GetContactCount(), 1);
}

TEST(b2PhysicsBody, AShapeWithoutDensityLeavesTheMassAlone)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    b2PhysicsBody* body = SceneBox(world, b2_dynamicBody, {0.0f, 0.0f}, 0.5f, 0.5f, {3.0f, 0.6f, 0.0f});
    // Large enough, at 8 × 8, that counting it by mistake would change the mass plainly.
    const b2PolygonShape offset = SceneBoxShape(4.0f, 4.0f);
    b2BodyShapeDef def;
    def.shape = &offset;
    def.density = 0.0f;
    // The mass reset is asked for, yet a density of 0 skips it.
    body->CreateShape(def, true);
    EXPECT_FLOAT_EQ(body->GetMass(), 3.0f);
    EXPECT_EQ(body->m_ShapeCount, 2);
}

TEST(b2PhysicsBody, ADynamicBodyWhoseOnlyShapeHasNoDensityStillLandsOnTheGround)
{
    b2PhysicsWorld world({0.0f, -10.0f});
    SceneGround(world);
    SceneMaterial weightless;
    weightless.density = 0.0f;
    // Starts 0.1 above its resting height, so it has to fall and then be stopped by the contact.
    b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 0.6f}, 0.5f, 0.5f, weightless);
    EXPECT_EQ(box->GetMass(), 1.0f);
    EXPECT_EQ(box->GetInertia(), 1.0f);
    StepScene(world, 120);
    // An immovable or sinking body would end well outside this tolerance around half the box's
    // height.
    EXPECT_NEAR(box->GetPosition().y, 0.5f, 0.03f);
}

TEST(b2PhysicsBody, StructuralCallsFromInsideTheStepAreIgnored)
{
    struct MeddlingListener final : b2ContactListener
    {
        // Runs during the step, while the world is locked. Results are stored here and checked
        // after the step, and type and position are read straight after the calls that try to
        // change them.
        void BeginContact(b2Contact*) override
        {
            b2PhysicsBody* body = target;
            b2PhysicsWorld* world = body->GetWorld();
            const b2PolygonShape box = SceneBoxShape(1.0f, 1.0f);
            b2BodyShapeDef def;
            def.shape = &box;
            shapeMade = body->CreateShape(def, true);
            b2PhysicsBodyDef bodyDef;
            bodyMade = world->CreateBody(bodyDef);
            body->SetPose({100.0f, 100.0f}, 1.0f);
            body->SetType(b2_kinematicBody);
            type = body->GetType();
            position = body->GetPosition();
            locked = world->IsLocked();
        }
        // Both pointers start non-null, so a null afterwards shows that the call was made and
        // refused. They are never dereferenced.
        b2BodyShape* shapeMade = reinterpret_cast<b2BodyShape*>(1);
        b2PhysicsBody* bodyMade = reinterpret_cast<b2PhysicsBody*>(1);
        b2PhysicsBody* target = nullptr;
        b2PhysicsBodyType type = b2_staticBody;
        b2Vector2 position;
        bool locked = false;
    };
    b2PhysicsWorld world({0.0f, 0.0f});
    MeddlingListener listener;
    world.SetContactListener(&listener);
    SceneBox(world, b2_staticBody, {0.0f, 0.0f}, 0.5f, 0.5f);
    // The centres are 0.9 apart and the half heights add up to 1, so the boxes overlap by 0.1 and
    // the callback fires in the first step.
    b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 0.9f}, 0.5f, 0.5f);
    listener.target = box;
    StepScene(world, 1);

    EXPECT_TRUE(listener.locked);
    EXPECT_EQ(listener.shapeMade, nullptr);
    EXPECT_EQ(listener.bodyMade, nullptr);
    EXPECT_EQ(listener.type, b2_dynamicBody);
    // Still the starting position, as it was recorded in the callback right after the refused
    // teleport.
    EXPECT_EQ(listener.position, b2Vector2(0.0f, 0.9f));
    EXPECT_EQ(world.GetBodyCount(), 2);
    EXPECT_EQ(box->m_ShapeCount, 1);
    // The lock lasts only as long as the step.
    EXPECT_FALSE(world.IsLocked());
}
} // namespace

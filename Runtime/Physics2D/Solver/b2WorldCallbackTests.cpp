#include <gtest/gtest.h>

#include "Runtime/Physics2D/Solver/TestData/b2WorldTestScenes.h"

// What a contact listener may still do while the world steps: destroying is ignored, refiltering is taken
// up by the next collide pass.

namespace
{
// Tries to tear down a body, its shape and its joint from inside every event the step reports.
struct DestroyingListener final : b2ContactListener
{
    void BeginContact(b2Contact*) override { Meddle(begins); }
    void EndContact(b2Contact*) override { Meddle(ends); }
    void PreSolve(b2Contact*, const b2ContactManifold*) override { Meddle(preSolves); }
    void PostSolve(b2Contact*, const b2ImpulseReport*) override { Meddle(postSolves); }

    void Meddle(int& count)
    {
        ++count;
        b2PhysicsWorld* world = victim->GetWorld();
        world->DestroyJoint(joint);
        victim->DestroyShape(victim->GetShapeList(), true);
        world->DestroyBody(victim);
    }

    b2PhysicsBody* victim = nullptr;
    b2Joint* joint = nullptr;
    int begins = 0;
    int ends = 0;
    int preSolves = 0;
    int postSolves = 0;
};

TEST(b2WorldCallbacks, DestroyingFromInsideAnyEventOfTheStepIsIgnored)
{
    b2PhysicsWorld world({0.0f, -10.0f});
    DestroyingListener listener;
    world.SetContactListener(&listener);
    SceneGround(world);
    // A box landing on the ground, joined to a second box.
    b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 0.6f}, 0.5f, 0.5f);
    b2PhysicsBody* partner = SceneBox(world, b2_dynamicBody, {3.0f, 0.5f}, 0.5f, 0.5f);
    // A bullet reaching the ground inside the time-of-impact pass.
    b2PhysicsBody* bullet = SceneCircle(world, b2_dynamicBody, {-5.0f, 3.0f}, 0.1f);
    bullet->SetBullet(true);
    bullet->m_LinearVelocity = {0.0f, -300.0f};
    // A trigger sweeping over the partner: its begin and end come from the sensor refresh.
    SceneMaterial sensor;
    sensor.sensor = true;
    b2PhysicsBody* trigger = SceneBox(world, b2_kinematicBody, {6.0f, 0.5f}, 0.25f, 0.25f, sensor);
    trigger->m_LinearVelocity = {-6.0f, 0.0f};
    listener.victim = box;
    listener.joint = Join(world, box, partner, true);

    StepScene(world, 30);
    box->m_LinearVelocity = {0.0f, 8.0f}; // leaves the ground: its contact ends
    StepScene(world, 30);

    EXPECT_GT(listener.begins, 0);
    EXPECT_GT(listener.ends, 0);
    EXPECT_GT(listener.preSolves, 0);
    EXPECT_GT(listener.postSolves, 0);
    EXPECT_EQ(world.GetBodyCount(), 5);
    EXPECT_EQ(world.GetJointCount(), 1);
    EXPECT_EQ(box->m_ShapeCount, 1);
    EXPECT_NE(box->GetShapeList(), nullptr);
    EXPECT_EQ(box->GetJointList()->joint, listener.joint);

    // Between steps the same calls take effect.
    world.SetContactListener(b2GetDefaultContactListener());
    world.DestroyBody(box);
    EXPECT_EQ(world.GetBodyCount(), 4);
    EXPECT_EQ(world.GetJointCount(), 0);
    EXPECT_EQ(partner->GetJointList(), nullptr);
    for (b2Contact* c = world.GetContactList(); c != nullptr; c = c->GetNext())
    {
        EXPECT_NE(c->GetShapeA()->GetBody(), box);
        EXPECT_NE(c->GetShapeB()->GetBody(), box);
    }
    StepScene(world, 5);
}

// Turns its shape's mask off the first time the shape begins a contact, as a collider changing layers
// while the step runs would.
struct RefilteringListener final : b2ContactListener
{
    void BeginContact(b2Contact*) override
    {
        if (++begins > 1)
            return;
        shape->m_Filter.maskBits = 0;
        shape->Refilter();
        refilteredInStep = shape->GetBody()->GetWorld()->IsLocked();
    }
    void EndContact(b2Contact*) override { ++ends; }

    b2BodyShape* shape = nullptr;
    int begins = 0;
    int ends = 0;
    bool refilteredInStep = false;
};

TEST(b2WorldCallbacks, AShapeRefilteredInsideTheStepLosesItsContactOnTheNextCollideAndRegainsIt)
{
    b2PhysicsWorld world({0.0f, -10.0f});
    RefilteringListener listener;
    world.SetContactListener(&listener);
    SceneGround(world);
    b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 0.52f}, 0.5f, 0.5f);
    listener.shape = box->GetShapeList();

    // The new shape's pair is found as the first step starts and begins touching in its collide pass.
    StepScene(world, 1);
    ASSERT_TRUE(listener.refilteredInStep);
    EXPECT_EQ(listener.begins, 1);
    EXPECT_EQ(world.GetContactCount(), 1);

    // The next collide pass ends and drops it, and the refused pair is not made again.
    StepScene(world, 1);
    EXPECT_EQ(listener.ends, 1);
    EXPECT_EQ(world.GetContactCount(), 0);
    StepScene(world, 3);
    EXPECT_EQ(world.GetContactCount(), 0);
    EXPECT_LT(box->GetPosition().y, 0.5f);

    // Restored between steps, the still overlapping pair is offered again and touches.
    listener.shape->m_Filter.maskBits = 0xFFFF;
    listener.shape->Refilter();
    StepScene(world, 2);
    EXPECT_EQ(world.GetContactCount(), 1);
    EXPECT_EQ(listener.begins, 2);
}
// Disables every contact it is asked to pre-solve, as the engine does for a pair it lets pass.
struct DisablingListener final : b2ContactListener
{
    void PreSolve(b2Contact* contact, const b2ContactManifold*) override
    {
        ++preSolves;
        contact->SetEnabled(false);
    }
    int preSolves = 0;
};

TEST(b2WorldCallbacks, ABulletWhoseContactThePreSolveDisablesPassesTheWallItWouldStopAt)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    DisablingListener listener;
    world.SetContactListener(&listener);
    SceneBox(world, b2_staticBody, {5.0f, 0.0f}, 0.05f, 2.0f);
    b2PhysicsBody* ball = SceneCircle(world, b2_dynamicBody, {0.0f, 0.0f}, 0.1f);
    ball->SetBullet(true);
    ball->m_LinearVelocity = {600.0f, 0.0f};

    // The impact is found, its update disables the pair, and the pass gives the ball its full sweep back.
    StepScene(world, 2);
    EXPECT_GT(listener.preSolves, 0);
    EXPECT_GT(ball->GetPosition().x, 15.0f);
    EXPECT_EQ(ball->m_LinearVelocity, b2Vector2(600.0f, 0.0f));
}
TEST(b2WorldCallbacks, AWorldDestroyedWithContactsJointsAndTriggersLiveCallsNoListener)
{
    RecordingListener listener;
    {
        b2PhysicsWorld world({0.0f, -10.0f});
        world.SetContactListener(&listener);
        SceneGround(world);
        b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 0.5f}, 0.5f, 0.5f);
        b2PhysicsBody* other = SceneBox(world, b2_dynamicBody, {1.0f, 0.5f}, 0.5f, 0.5f);
        SceneMaterial sensor;
        sensor.sensor = true;
        SceneBox(world, b2_staticBody, {0.5f, 0.5f}, 2.0f, 2.0f, sensor);
        b2PhysicsBody* parked = SceneBox(world, b2_dynamicBody, {5.0f, 0.5f}, 0.5f, 0.5f);
        Join(world, box, other, false);
        StepScene(world, 3);
        parked->SetActive(false);
        ASSERT_GT(world.GetContactCount(), 3);
        ASSERT_GT(listener.begun.size(), 3u);
        listener.begun.clear();
        listener.ended.clear();
    }
    EXPECT_TRUE(listener.begun.empty());
    EXPECT_TRUE(listener.ended.empty());
}
} // namespace

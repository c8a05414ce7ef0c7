/*
 * Checks contacts as they are created, updated and ended: which shape becomes A, how materials
 * mix, what sensors report, and when the enabled state and stored impulses survive an update. Most
 * tests let a world make the contact, often with a step of zero length that finds overlaps without
 * moving anything. They then change the contact's fields directly and call Update to see what it
 * keeps and what it resets.
 */
#include <gtest/gtest.h>

#include "Runtime/Physics2D/Solver/TestData/b2WorldTestScenes.h"
#include "Runtime/Physics2D/Solver/b2CapsuleShape.h"
#include "Runtime/Physics2D/Solver/b2EdgeShape.h"

namespace
{
// Returns a pointer to one of the caller's own shapes, so nothing is allocated and the shapes must
// outlive its use. A type not listed in the switch yields the capsule.
b2Shape* MakeShape(b2ShapeType type, b2CircleShape& circle, b2EdgeShape& edge, b2PolygonShape& polygon,
                   b2CapsuleShape& capsule)
{
    switch (type)
    {
    case b2_circleShape:
        return &circle;
    case b2_edgeShape:
        return &edge;
    case b2_polygonShape:
        return &polygon;
    default:
        return &capsule;
    }
}

TEST(b2Contact, EachShapePairGetsItsKindWithTheKindsFirstShapeAsA)
{
    struct Case
    {
        b2ShapeType first;
        b2ShapeType second;
        bool made;
        b2ShapeType expectedA;
    };
    // Several rows name the shape that should become A second, which shows that the order of the
    // arguments does not decide it. Two edges are the pair for which no contact is made.
    const Case cases[] = {
        {b2_circleShape, b2_polygonShape, true, b2_polygonShape},
        {b2_polygonShape, b2_circleShape, true, b2_polygonShape},
        {b2_circleShape, b2_edgeShape, true, b2_edgeShape},
        {b2_polygonShape, b2_edgeShape, true, b2_edgeShape},
        {b2_capsuleShape, b2_polygonShape, true, b2_polygonShape},
        {b2_circleShape, b2_capsuleShape, true, b2_capsuleShape},
        {b2_capsuleShape, b2_edgeShape, true, b2_edgeShape},
        {b2_capsuleShape, b2_capsuleShape, true, b2_capsuleShape},
        {b2_edgeShape, b2_edgeShape, false, b2_edgeShape},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.first << " with " << c.second);
        b2PhysicsWorld world({0.0f, 0.0f});
        b2CircleShape circle;
        circle.m_Radius = 0.5f;
        b2EdgeShape edge;
        edge.m_Vertex1 = {-1.0f, 0.0f};
        edge.m_Vertex2 = {1.0f, 0.0f};
        b2PolygonShape polygon = SceneBoxShape(0.5f, 0.5f);
        b2CapsuleShape capsule;
        capsule.m_Vertex1 = {-0.5f, 0.0f};
        capsule.m_Vertex2 = {0.5f, 0.0f};
        capsule.m_Radius = 0.25f;

        b2PhysicsBody* first =
            SceneBody(world, b2_dynamicBody, {0.0f, 0.0f}, *MakeShape(c.first, circle, edge, polygon, capsule));
        // Only 0.1 from the first body, so that each shape pair overlaps and its evaluation has
        // points to find.
        b2PhysicsBody* second =
            SceneBody(world, b2_staticBody, {0.0f, 0.1f}, *MakeShape(c.second, circle, edge, polygon, capsule));
        // Made directly, without stepping the world, so the test owns the contact and has to
        // destroy it below with the same allocator.
        b2Contact* contact =
            b2Contact::Create(first->GetShapeList(), 0, second->GetShapeList(), 0, world.GetBlockAllocator());
        // Checked before the null test, so a missing contact fails the test unless the row expects
        // none.
        ASSERT_EQ(contact != nullptr, c.made);
        if (contact == nullptr)
            continue;
        EXPECT_EQ(contact->GetShapeA()->GetShape()->m_Type, c.expectedA);
        // Every kind collides through its evaluation: the overlapping pair gets points.
        contact->Update(nullptr);
        EXPECT_TRUE(contact->IsTouching());
        EXPECT_GT(contact->GetManifold().pointCount, 0);
        b2Contact::Destroy(contact, world.GetBlockAllocator());
    }
}

TEST(b2Contact, MaterialsMixByRootForFrictionAndByTheLargerForRestitution)
{
    // The root of 0.4 * 0.9 = 0.36 is 0.6, compared with a tolerance because the root is rounded.
    // Restitution just picks one of its inputs, so it can be compared exactly, and it is tried in
    // both orders.
    EXPECT_FLOAT_EQ(b2MixFriction(0.4f, 0.9f), 0.6f);
    EXPECT_EQ(b2MixRestitution(0.2f, 0.5f), 0.5f);
    EXPECT_EQ(b2MixRestitution(0.5f, 0.2f), 0.5f);

    b2PhysicsWorld world({0.0f, 0.0f});
    b2PhysicsBody* a = SceneBox(world, b2_dynamicBody, {0.0f, 0.0f}, 0.5f, 0.5f, {1.0f, 0.4f, 0.2f});
    b2PhysicsBody* b = SceneBox(world, b2_dynamicBody, {0.5f, 0.0f}, 0.5f, 0.5f, {1.0f, 0.9f, 0.5f});
    // The boxes overlap by 0.5, so a step of zero length is enough to create the contact and give
    // it the mixed values.
    world.Step(0.0f, 8, 3);
    ASSERT_EQ(world.GetContactCount(), 1);
    const b2Contact* contact = world.GetContactList();
    EXPECT_FLOAT_EQ(contact->m_Friction, 0.6f);
    EXPECT_EQ(contact->m_Restitution, 0.5f);
    (void)a;
    (void)b;
}

TEST(b2Contact, ASensorPairBeginsAndEndsByOverlapWithoutPointsOrPreSolve)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    RecordingListener listener;
    world.SetContactListener(&listener);
    SceneMaterial trigger;
    trigger.sensor = true;
    SceneBox(world, b2_staticBody, {0.0f, 0.0f}, 1.0f, 1.0f, trigger);
    b2PhysicsBody* ball = SceneCircle(world, b2_dynamicBody, {-2.0f, 0.0f}, 0.25f);
    // The ball starts to overlap when its centre reaches -1.25 and leaves at 1.25, so at speed 6
    // the contact begins after about 0.13 seconds and ends after about 0.54. The steps below have
    // to run past that for the end to be reported.
    ball->m_LinearVelocity = {6.0f, 0.0f};

    StepScene(world, 60);
    EXPECT_EQ(listener.begun.size(), 1u);
    EXPECT_EQ(listener.ended.size(), 1u);
    EXPECT_EQ(listener.preSolves, 0);
    // It passed through untouched.
    EXPECT_EQ(ball->m_LinearVelocity, b2Vector2(6.0f, 0.0f));
}

TEST(b2Contact, AContactDisabledUntilItEndsStaysDisabledThroughUpdates)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    SceneBox(world, b2_staticBody, {0.0f, 0.0f}, 0.5f, 0.5f);
    SceneBox(world, b2_dynamicBody, {0.0f, 0.9f}, 0.5f, 0.5f);
    world.Step(0.0f, 8, 3);
    ASSERT_EQ(world.GetContactCount(), 1);
    b2Contact* contact = world.GetContactList();
    EXPECT_TRUE(contact->IsEnabled());

    // The flag keeps a disabled contact disabled but does not disable it, so both calls are
    // needed.
    contact->m_Flags |= b2Contact::kDisabledUntilEndFlag;
    contact->SetEnabled(false);
    for (int i = 0; i < 3; ++i)
    {
        contact->Update(nullptr);
        EXPECT_FALSE(contact->IsEnabled());
    }
    // With the flag gone, the next Update enables the contact again. SetEnabled(false) on its own
    // therefore lasts only until the following update.
    contact->m_Flags &= ~b2Contact::kDisabledUntilEndFlag;
    contact->Update(nullptr);
    EXPECT_TRUE(contact->IsEnabled());
}

TEST(b2Contact, APointKeepsItsImpulsesOnlyWhileItsFeatureKeySurvives)
{
    b2PhysicsWorld world({0.0f, -10.0f});
    SceneGround(world);
    SceneBox(world, b2_dynamicBody, {0.0f, 0.5f}, 0.5f, 0.5f);
    StepScene(world, 30);
    ASSERT_EQ(world.GetContactCount(), 1);
    b2Contact* contact = world.GetContactList();
    ASSERT_EQ(contact->GetManifold().pointCount, 2);

    // Hand-set values in place of the solver's, so anything carried over can be recognised. All
    // three are exact in binary, which allows exact comparison after Update.
    contact->m_Manifold.points[0].normalImpulse = 0.25f;
    contact->m_Manifold.points[0].tangentImpulse = 0.125f;
    contact->m_Manifold.points[1].normalImpulse = 0.5f;
    // Point 1 had other features: its impulse is not carried over.
    contact->m_Manifold.points[1].id.indexA = 7;
    // Rebuilds the points and copies impulses from old points with the same id. Point 0 still
    // matches and keeps both impulses; the changed id of point 1 matches no new point, so that one
    // starts from 0.
    contact->Update(nullptr);
    EXPECT_EQ(contact->GetManifold().points[0].normalImpulse, 0.25f);
    EXPECT_EQ(contact->GetManifold().points[0].tangentImpulse, 0.125f);
    EXPECT_EQ(contact->GetManifold().points[1].normalImpulse, 0.0f);
}
} // namespace

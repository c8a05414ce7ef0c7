/*
 * Checks the contact solver both directly and through whole world steps. The direct tests let a
 * world find real contacts, copy the body state into arrays through SolverScene, and run chosen
 * solver calls on those copies. This makes it possible to inspect a single pass, or to set a
 * velocity or impulse by hand between the calls. The other tests step a world and look at the
 * resulting motion and the impulses reported to a listener.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Physics2D/Solver/TestData/b2WorldTestScenes.h"
#include "Runtime/Physics2D/Solver/b2ContactSolver.h"

namespace
{
// The world's contacts with their two bodies at island indices 0 and 1, in the arrays the solver reads.
struct SolverScene
{
    // The order of the list decides the island indices, so the tests address bodies by their place
    // in it. List both bodies of every touching contact, because the solver indexes the arrays
    // with those bodies' m_IslandIndex.
    explicit SolverScene(b2PhysicsWorld& w, std::vector<b2PhysicsBody*> bodies) : world(w), bodies(std::move(bodies))
    {
        world.Step(0.0f, 8, 3); // contacts found and evaluated, nothing moved
        // The parameter hides the member of the same name and has been moved from, so this-> is
        // needed to reach the filled list.
        for (size_t i = 0; i < this->bodies.size(); ++i)
        {
            b2PhysicsBody* b = this->bodies[i];
            b->m_IslandIndex = int32_t(i);
            // Copies, so what the solver does shows up in these vectors and not in the bodies.
            positions.push_back({b->m_Sweep.c, b->m_Sweep.a});
            velocities.push_back({b->m_LinearVelocity, b->m_AngularVelocity});
        }
        for (b2Contact* c = world.GetContactList(); c != nullptr; c = c->GetNext())
            if (c->IsTouching())
                contacts.push_back(c);
    }

    // Hands out raw pointers into the vectors, so they must not grow while a solver built from
    // this setup is in use. A dtRatio of 1 passes stored impulses on unscaled, which lets a test
    // compare them exactly.
    b2ContactSolverSetup Setup(bool warmStarting)
    {
        b2ContactSolverSetup setup;
        setup.step.dt = kSceneStep;
        setup.step.inv_dt = 1.0f / kSceneStep;
        setup.step.dtRatio = 1.0f;
        setup.step.velocityIterations = 8;
        setup.step.positionIterations = 3;
        setup.step.warmStarting = warmStarting;
        setup.contacts = contacts.data();
        setup.count = int32_t(contacts.size());
        setup.positions = positions.data();
        setup.velocities = velocities.data();
        setup.allocator = world.GetStackAllocator();
        return setup;
    }

    b2PhysicsWorld& world;
    std::vector<b2PhysicsBody*> bodies;
    std::vector<b2PositionEntry> positions;
    std::vector<b2VelocityEntry> velocities;
    std::vector<b2Contact*> contacts;
};

TEST(b2ContactSolver, WarmStartingOffStartsEveryPointAtZeroImpulse)
{
    b2PhysicsWorld world({0.0f, -10.0f});
    b2PhysicsBody* ground = SceneGround(world);
    b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 0.5f}, 0.5f, 0.5f);
    // Lets the box settle, so that the manifold holds nonzero impulses; otherwise both settings
    // would start at zero and the test would prove nothing.
    StepScene(world, 30);
    const b2Contact* contact = world.GetContactList();
    ASSERT_NE(contact, nullptr);
    ASSERT_EQ(contact->GetManifold().pointCount, 2);
    ASSERT_GT(contact->GetManifold().points[0].normalImpulse, 0.0f);

    SolverScene scene(world, {ground, box});
    // Building a solver only reads the manifolds, so the first round leaves the impulses intact
    // for the second. Each solver is destroyed at the end of its round, returning its arrays
    // before the next one allocates.
    for (const bool warm : {false, true})
    {
        SCOPED_TRACE(warm);
        b2ContactConstraintSolver solver(scene.Setup(warm));
        const b2VelocityConstraint& vc = solver.GetVelocityConstraints()[0];
        for (int j = 0; j < 2; ++j)
        {
            EXPECT_EQ(vc.points[j].normalImpulse, warm ? contact->GetManifold().points[j].normalImpulse : 0.0f);
            EXPECT_EQ(vc.points[j].tangentImpulse, warm ? contact->GetManifold().points[j].tangentImpulse : 0.0f);
        }
    }
}

TEST(b2ContactSolver, ImpactsBelowTheVelocityThresholdDoNotBounce)
{
    struct Case
    {
        float speed;
        bool bounces;
    };
    // Gravity is zero and both materials have restitution 1, so the speed after impact comes from
    // the contact alone. At 3.0 the bias is 1 * 3.0 and the ball leaves as fast as it came; 0.9
    // lies under the threshold, gets no bias and stops.
    for (const Case& c : {Case{0.9f, false}, Case{3.0f, true}})
    {
        SCOPED_TRACE(c.speed);
        b2PhysicsWorld world({0.0f, 0.0f});
        SceneGround(world, {0.0f, 0.6f, 1.0f});
        b2PhysicsBody* ball = SceneCircle(world, b2_dynamicBody, {0.0f, 0.6f}, 0.5f, {1.0f, 0.6f, 1.0f});
        ball->m_LinearVelocity = {0.0f, -c.speed};
        StepScene(world, 30);
        if (c.bounces)
            EXPECT_NEAR(ball->m_LinearVelocity.y, c.speed, 0.05f);
        else
            EXPECT_NEAR(ball->m_LinearVelocity.y, 0.0f, 1e-4f);
    }
}

TEST(b2ContactSolver, PositionsAreCorrectedOnlyBeyondTheSlopAndConvergeWithinThreeSlops)
{
    struct Case
    {
        float separation;
        bool moved;
        bool converged;
    };
    // Circles: the separation is exactly the gap between them.
    const Case cases[] = {{-0.004f, false, true}, {-0.005f, false, true}, {-0.014f, true, true}, {-0.05f, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.separation);
        b2PhysicsWorld world({0.0f, 0.0f});
        b2PhysicsBody* a = SceneCircle(world, b2_staticBody, {0.0f, 0.0f}, 0.5f);
        b2PhysicsBody* b = SceneCircle(world, b2_dynamicBody, {0.0f, 1.0f + c.separation}, 0.5f);
        SolverScene scene(world, {a, b});
        ASSERT_EQ(scene.contacts.size(), 1u);
        const b2Vector2 before = scene.positions[1].c;
        // PrepareVelocityConstraints is not called, since the position solve reads only what the
        // constructor fills in.
        b2ContactConstraintSolver solver(scene.Setup(false));
        EXPECT_EQ(solver.SolvePositionConstraints(), c.converged);
        EXPECT_EQ(scene.positions[1].c.y != before.y, c.moved);
    }
}

TEST(b2ContactSolver, AnIllConditionedPairOfPointsSolvesOnlyTheFirst)
{
    // A thin box standing on its end: the two points are nearly one, so K is nearly singular.
    b2PhysicsWorld world({0.0f, -10.0f});
    b2PhysicsBody* ground = SceneGround(world);
    // The lever arms of the two points are about 0.003 either way on a box 10 tall, so k11 and k12
    // differ by only about two parts in a million.
    b2PhysicsBody* stick = SceneBox(world, b2_dynamicBody, {0.0f, 5.0f}, 0.003f, 5.0f);
    SolverScene scene(world, {ground, stick});
    ASSERT_EQ(scene.contacts.size(), 1u);
    b2Contact* contact = scene.contacts[0];
    ASSERT_EQ(contact->GetManifold().pointCount, 2);
    // A marker value: the solve leaves the second point out, so StoreImpulses must not overwrite
    // it. Warm starting is off below, which keeps it out of the solve as well.
    contact->m_Manifold.points[1].normalImpulse = 0.75f;
    scene.velocities[1].v = {0.0f, -1.0f}; // moving into the ground

    b2ContactConstraintSolver solver(scene.Setup(false));
    solver.PrepareVelocityConstraints();
    EXPECT_EQ(solver.GetVelocityConstraints()[0].pointCount, 1);
    solver.SolveVelocityConstraints();
    solver.StoreImpulses();
    EXPECT_GT(contact->GetManifold().points[0].normalImpulse, 0.0f);
    EXPECT_EQ(contact->GetManifold().points[1].normalImpulse, 0.75f);
}

TEST(b2ContactSolver, WithoutFrictionABoxSlidesOnAndNoTangentImpulseGrows)
{
    b2PhysicsWorld world({0.0f, -10.0f});
    // Friction mixes by root, so a zero on either side gives zero. The friction limit is then 0
    // and the tangent impulse is clamped to exactly 0, which is why it is compared without a
    // tolerance.
    SceneGround(world, {0.0f, 0.0f, 0.0f});
    b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 0.51f}, 0.5f, 0.5f, {1.0f, 0.0f, 0.0f});
    box->m_LinearVelocity = {2.0f, 0.0f};
    RecordingListener listener;
    world.SetContactListener(&listener);
    StepScene(world, 60);
    EXPECT_FLOAT_EQ(box->m_LinearVelocity.x, 2.0f);
    // Guards the checks below: lastImpulse means something only after a post-solve call has been
    // recorded.
    ASSERT_GT(listener.postSolves, 0);
    EXPECT_EQ(listener.lastImpulse.tangentImpulses[0], 0.0f);
    EXPECT_EQ(listener.lastImpulse.tangentImpulses[1], 0.0f);
    EXPECT_GT(listener.lastImpulse.normalImpulses[0], 0.0f);
}

TEST(b2ContactSolver, TheImpactPositionSolveMovesOnlyTheImpactPair)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    b2PhysicsBody* a = SceneCircle(world, b2_dynamicBody, {0.0f, 0.0f}, 0.5f);
    // Three circles in a row, each overlapping the next by 0.05. The middle one touches both
    // others, so the solver also meets a contact with one body inside the impact pair and one
    // outside it.
    b2PhysicsBody* b = SceneCircle(world, b2_dynamicBody, {0.95f, 0.0f}, 0.5f);
    b2PhysicsBody* third = SceneCircle(world, b2_dynamicBody, {1.9f, 0.0f}, 0.5f);
    SolverScene scene(world, {a, b, third});
    ASSERT_EQ(scene.contacts.size(), 2u);
    const b2Vector2 thirdBefore = scene.positions[2].c;
    const b2Vector2 aBefore = scene.positions[0].c;

    b2ContactConstraintSolver solver(scene.Setup(false));
    // The work is done in the condition: passes repeat until one reports convergence, and the
    // limit of 20 ends the loop if none does.
    for (int i = 0; i < 20 && !solver.SolveTimeOfImpactPositions(0, 1); ++i)
    {
    }
    EXPECT_EQ(scene.positions[2].c, thirdBefore);
    EXPECT_NE(scene.positions[0].c, aBefore);
}
} // namespace

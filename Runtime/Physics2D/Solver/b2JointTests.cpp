/*
 * Builds a small world for each joint kind, steps it and compares the motion with what the joint
 * should allow. Most scenes hang a box or a circle on a body from Anchor, which serves as the
 * fixed end, and their expected numbers count 60 steps as one second. Two tests also call the
 * solver methods directly: they fill a b2SolverState by hand and set each body's m_IslandIndex to
 * its slot in the arrays. Checks on a drift usually keep the worst value over all steps, so that a
 * short slip in the middle of a run is caught too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Runtime/Physics2D/Solver/TestData/b2WorldTestScenes.h"
#include "Runtime/Physics2D/Solver/b2DistanceJoint.h"
#include "Runtime/Physics2D/Solver/b2FrictionJoint.h"
#include "Runtime/Physics2D/Solver/b2GearJoint.h"
#include "Runtime/Physics2D/Solver/b2MotorJoint.h"
#include "Runtime/Physics2D/Solver/b2MouseJoint.h"
#include "Runtime/Physics2D/Solver/b2PrismaticJoint.h"
#include "Runtime/Physics2D/Solver/b2PulleyJoint.h"
#include "Runtime/Physics2D/Solver/b2RevoluteJoint.h"
#include "Runtime/Physics2D/Solver/b2RopeJoint.h"
#include "Runtime/Physics2D/Solver/b2WeldJoint.h"
#include "Runtime/Physics2D/Solver/b2WheelJoint.h"

namespace
{
// A joint needs two bodies, so a fixed point of the world has to be a body as well. The definition
// is left at its defaults, and the tests count on the result staying where it is.
b2PhysicsBody* Anchor(b2PhysicsWorld& world)
{
    b2PhysicsBodyDef def;
    return world.CreateBody(def);
}

// The freeze-position joint as rigid bodies make it: from the anchor body through the body's centre.
b2Joint* FreezeAlong(b2PhysicsWorld& world, b2PhysicsBody* anchor, b2PhysicsBody* body, b2Vector2 axis)
{
    b2WheelJointDef def;
    // The anchor is the centre of mass in world space, not the body's position, so the joint's
    // push has no lever arm and leaves the body free to turn. The axis is the direction that stays
    // free: {0, 1} holds x.
    def.Initialize(anchor, body, b2Transform(body->GetPose(), body->GetLocalCenter()), axis);
    def.collideConnected = true;
    // Zero frequency means no spring, so nothing resists the slide along the axis.
    def.frequencyHz = 0.0f;
    def.dampingRatio = 0.7f;
    return world.CreateJoint(def);
}

TEST(b2WheelJoint, ABodyFrozenInXFallsStraightDownKeepingItsX)
{
    b2PhysicsWorld world({0.0f, -10.0f});
    b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {1.5f, 10.0f}, 0.5f, 0.5f);
    box->m_LinearVelocity = {4.0f, 0.0f}; // the joint must take the sideways push out
    ASSERT_NE(FreezeAlong(world, Anchor(world), box, {0.0f, 1.0f}), nullptr);
    for (int i = 0; i < 60; ++i)
        world.Step(kSceneStep, 8, 3);
    // Unheld, 4 m/s for one second would have carried the box from 1.5 to x = 5.5.
    EXPECT_NEAR(box->GetPosition().x, 1.5f, 0.01f);
    EXPECT_LT(box->GetPosition().y, 6.0f); // about 5 m after a second of free fall
}

// The contact pushes along x, the one direction the joint blocks, so turning is the only way left
// for the box to answer the hit.
TEST(b2WheelJoint, ABodyFrozenInXStillTurnsWhenHitOffCentre)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 5.0f}, 0.5f, 0.5f);
    // Its centre passes 0.4 above the box's, which gives the hit a lever arm. The gap between the
    // surfaces is 3 - 0.5 - 0.2 = 2.3 m, covered in about 0.23 s, so the contact falls well inside
    // the 90 steps.
    FreezeAlong(world, Anchor(world), box, {0.0f, 1.0f});
    // A ball coming from the left meets the box above its centre.
    b2PhysicsBody* ball = SceneCircle(world, b2_dynamicBody, {-3.0f, 5.4f}, 0.2f);
    ball->m_LinearVelocity = {10.0f, 0.0f};
    float largestSpin = 0.0f;
    for (int i = 0; i < 90; ++i)
    {
        world.Step(kSceneStep, 8, 3);
        // The peak is kept because the spin may have changed again by the last step.
        largestSpin = std::max(largestSpin, std::abs(box->m_AngularVelocity));
        ASSERT_NEAR(box->GetPosition().x, 0.0f, 0.01f) << "step " << i;
    }
    EXPECT_GT(largestSpin, 0.5f);
}

TEST(b2WheelJoint, FreezingBothAxesLeavesTheBodyOnlyTurning)
{
    b2PhysicsWorld world({0.0f, -10.0f});
    b2PhysicsBody* anchor = Anchor(world);
    b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {2.0f, 3.0f}, 1.0f, 0.25f);
    FreezeAlong(world, anchor, box, {0.0f, 1.0f});
    // The first joint leaves y free and this one leaves x free; together they take away both
    // directions, against gravity as well as the starting velocity.
    FreezeAlong(world, anchor, box, {1.0f, 0.0f});
    EXPECT_EQ(world.GetJointCount(), 2);
    box->m_LinearVelocity = {3.0f, -2.0f};
    box->m_AngularVelocity = 2.0f;
    for (int i = 0; i < 120; ++i)
        world.Step(kSceneStep, 8, 3);
    // The joints hold the centre of mass, so that is the point to compare while the body turns.
    const b2Vector2 centre = b2Transform(box->GetPose(), box->GetLocalCenter());
    EXPECT_NEAR(centre.x, 2.0f, 0.01f);
    EXPECT_NEAR(centre.y, 3.0f, 0.01f);
    EXPECT_GT(std::abs(box->GetAngle()), 1.0f); // about 4 rad less the angular drag
}

// After a step under gravity the joint holds a point-to-line impulse; a fresh prepare with warm starting
// on must put it back into the velocities only when the joint has a spring or a motor.
TEST(b2WheelJoint, OnlyAJointWithASpringOrAMotorWarmStarts)
{
    struct Case
    {
        const char* name;
        float frequencyHz;
        bool motor;
        bool warmStarts;
    };
    const Case cases[] = {
        {"neither", 0.0f, false, false},
        {"motor", 0.0f, true, true},
        {"spring", 4.0f, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        b2PhysicsWorld world({0.0f, -10.0f});
        b2PhysicsBody* anchor = Anchor(world);
        b2PhysicsBody* wheel = SceneCircle(world, b2_dynamicBody, {0.0f, 1.0f}, 0.5f);
        b2WheelJointDef def;
        // The axis along x: gravity pulls across it, so the point-to-line row carries the weight.
        def.Initialize(anchor, wheel, {0.0f, 1.0f}, {1.0f, 0.0f});
        def.frequencyHz = c.frequencyHz;
        def.dampingRatio = 0.7f;
        def.enableMotor = c.motor;
        // Speed and torque are set in all three cases; enableMotor alone decides whether they
        // count.
        def.motorSpeed = 5.0f;
        def.maxMotorTorque = 100.0f;
        auto* joint = static_cast<b2WheelJoint*>(world.CreateJoint(def));
        world.Step(kSceneStep, 8, 3);
        // Without a stored impulse the prepare below would have nothing to put back, and the first
        // case would pass for no reason.
        ASSERT_GT(std::abs(joint->GetImpulse()), 0.0f);

        // Fresh velocities start at zero, so whatever the prepare leaves in them came from warm
        // starting. Slot 0 keeps its defaults, which suits an anchor at the origin.
        b2PositionEntry positions[2];
        b2VelocityEntry velocities[2];
        // The step may have numbered the bodies otherwise; these must match the two arrays.
        anchor->m_IslandIndex = 0;
        wheel->m_IslandIndex = 1;
        positions[1].c = b2Transform(wheel->GetPose(), wheel->GetLocalCenter());
        positions[1].a = wheel->GetAngle();
        b2SolverState state;
        state.step.dt = kSceneStep;
        state.step.inv_dt = 1.0f / kSceneStep;
        state.step.dtRatio = 1.0f;
        state.step.warmStarting = true;
        state.positions = positions;
        state.velocities = velocities;
        joint->PrepareVelocityConstraints(state);
        // Either part counts, since an impulse can show up as linear velocity or as spin.
        const bool moved = velocities[1].v.LengthSquared() > 0.0f || velocities[1].w != 0.0f;
        EXPECT_EQ(moved, c.warmStarts);
        if (!c.warmStarts)
        {
            // The impulse must be dropped and not just held back, or the next solve would add to a
            // total that was never applied.
            EXPECT_EQ(joint->GetImpulse(), 0.0f);
        }
    }
}

TEST(b2Joints, ARevoluteAndADistancePendulumHoldTheirAnchorsOver600Steps)
{
    b2PhysicsWorld world({0.0f, -10.0f});
    b2PhysicsBody* pivot = Anchor(world);
    b2PhysicsBody* bob = SceneBox(world, b2_dynamicBody, {2.0f, 10.0f}, 0.5f, 0.1f);
    b2RevoluteJointDef hinge;
    // The hinge lies outside the box, 2 m from its centre, so gravity swings the box about it.
    hinge.Initialize(pivot, bob, {0.0f, 10.0f});
    auto* revolute = world.CreateJoint(hinge);
    b2PhysicsBody* ball = SceneCircle(world, b2_dynamicBody, {-3.0f, 10.0f}, 0.25f);
    b2DistanceJointDef rod;
    // The rod takes its length from the two points: 3 m, the value the loop compares with.
    rod.Initialize(pivot, ball, {0.0f, 10.0f}, {-3.0f, 10.0f});
    auto* distance = world.CreateJoint(rod);
    ASSERT_NE(revolute, nullptr);
    ASSERT_NE(distance, nullptr);

    float worstHinge = 0.0f, worstRod = 0.0f, lowest = 10.0f;
    for (int i = 0; i < 600; ++i)
    {
        world.Step(kSceneStep, 8, 3);
        // The hinge's two anchors should coincide, so their distance is itself the error; for the
        // rod it is the difference from 3.
        worstHinge = std::max(worstHinge, b2Distance(revolute->GetAnchorA(), revolute->GetAnchorB()));
        worstRod = std::max(worstRod, std::abs(b2Distance(distance->GetAnchorA(), distance->GetAnchorB()) - 3.0f));
        lowest = std::min(lowest, ball->GetPosition().y);
    }
    EXPECT_LT(worstHinge, 0.02f);
    EXPECT_LT(worstRod, 0.02f);
    // The rod starts level at y = 10, so the bottom of the swing is at 10 - 3 = 7.
    EXPECT_LT(lowest, 7.5f); // it swung down rather than being held in place
}

TEST(b2RevoluteJoint, BoundsCloserThanFourDegreesHoldTheAngle)
{
    b2PhysicsWorld world({0.0f, -10.0f});
    b2PhysicsBody* pivot = Anchor(world);
    b2PhysicsBody* arm = SceneBox(world, b2_dynamicBody, {1.0f, 5.0f}, 1.0f, 0.1f);
    b2RevoluteJointDef def;
    def.Initialize(pivot, arm, {0.0f, 5.0f});
    def.enableLimit = true;
    // The bounds are 0.04 rad apart, about 2.3 degrees. The arm's centre is 1 m from the pivot, so
    // gravity keeps pushing it towards the lower one.
    def.lowerAngle = -0.02f;
    def.upperAngle = 0.02f;
    auto* joint = static_cast<b2RevoluteJoint*>(world.CreateJoint(def));
    for (int i = 0; i < 300; ++i)
        world.Step(kSceneStep, 8, 3);
    // Bounds this close count as one fixed angle, so the state is neither lower nor upper even
    // though the load comes from one side.
    EXPECT_EQ(joint->GetLimitState(), b2_equalLimits);
    EXPECT_NEAR(arm->GetAngle(), 0.0f, b2_angularSlop);
}

TEST(b2DistanceJoint, ASoftJointNeverCorrectsPositions)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    b2PhysicsBody* pivot = Anchor(world);
    b2PhysicsBody* ball = SceneCircle(world, b2_dynamicBody, {5.0f, 0.0f}, 0.25f);
    b2DistanceJointDef def;
    def.Initialize(pivot, ball, {0.0f, 0.0f}, {5.0f, 0.0f});
    // Set after Initialize, which would have made it 5. The ball is now 4 m too far out, an error
    // that a position correction could not miss.
    def.length = 1.0f;
    def.frequencyHz = 2.0f;
    b2Joint* joint = world.CreateJoint(def);
    b2PositionEntry positions[2];
    b2VelocityEntry velocities[2];
    pivot->m_IslandIndex = 0;
    ball->m_IslandIndex = 1;
    positions[1].c = ball->GetPosition();
    b2SolverState state;
    state.step.dt = kSceneStep;
    state.positions = positions;
    state.velocities = velocities;
    // Must come first, as the position solve relies on what the prepare has cached.
    joint->PrepareVelocityConstraints(state);
    EXPECT_TRUE(joint->SolvePositionConstraints(state));
    // Compared exactly: even a tiny correction would be a failure.
    EXPECT_EQ(positions[1].c, b2Vector2(5.0f, 0.0f));
}

// A ball on a 3 m rope from a pivot 1 m away falls freely until the rope is taut, then hangs from it.
TEST(b2RopeJoint, ASlackRopeExertsNothingAndATautOneHoldsItsLength)
{
    b2PhysicsWorld world({0.0f, -10.0f});
    b2PhysicsBody* pivot = Anchor(world);
    b2PhysicsBody* ball = SceneCircle(world, b2_dynamicBody, {1.0f, 0.0f}, 0.1f);
    b2RopeJointDef def;
    def.bodyA = pivot;
    def.bodyB = ball;
    def.localAnchorA = {0.0f, 0.0f};
    def.localAnchorB = {0.0f, 0.0f};
    // The ball starts 1 m to the side, so it falls straight until 1 + y² = 9, at about y = -2.83.
    def.maxLength = 3.0f;
    auto* rope = static_cast<b2RopeJoint*>(world.CreateJoint(def));
    world.Step(kSceneStep, 8, 3);
    EXPECT_EQ(0.0f, rope->GetImpulse()) << "slack";
    EXPECT_NEAR(1.0f, ball->GetPosition().x, 1e-6f);
    float longest = 0.0f;
    for (int i = 0; i < 600; ++i)
    {
        world.Step(kSceneStep, 8, 3);
        longest = std::max(longest, ball->GetPosition().Length());
    }
    EXPECT_LT(rope->GetImpulse(), 0.0f) << "taut: it pulls";
    EXPECT_LT(longest, 3.0f + 0.02f);
    // The lower bound shows that the rope was really stretched out; without it, a rope that
    // stopped the ball too early would pass as well.
    EXPECT_GT(longest, 3.0f - 0.02f);
}

// Top-down friction against a fixed anchor: the slide and the spin each lose at most h × the limit per step.
TEST(b2FrictionJoint, SlowsTheBodyByNoMoreThanItsForceAndTorqueAllow)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    b2PhysicsBody* ground = Anchor(world);
    b2PhysicsBody* puck = SceneCircle(world, b2_dynamicBody, {0.0f, 0.0f}, 0.5f);
    b2FrictionJointDef def;
    def.bodyA = ground;
    def.bodyB = puck;
    def.maxForce = puck->GetMass() * 2.0f;     // 2 m/s² of deceleration
    def.maxTorque = puck->GetInertia() * 1.0f; // 1 rad/s² of spin-down
    world.CreateJoint(def);
    puck->m_LinearVelocity = {3.0f, 0.0f};
    puck->m_AngularVelocity = 2.0f;
    for (int i = 0; i < 30; ++i)
        world.Step(kSceneStep, 8, 3);
    // 30 steps are half a second: the slide loses 2 × 0.5 = 1 and ends at 2, the spin loses 1 ×
    // 0.5 and ends at 1.5.
    EXPECT_NEAR(3.0f - 2.0f * 0.5f, puck->m_LinearVelocity.x, 0.01f);
    EXPECT_NEAR(2.0f - 1.0f * 0.5f, puck->m_AngularVelocity, 0.01f);
    // Two more seconds are more than enough, as the slide needs 1 s to stop and the spin 1.5 s. In
    // the time left over, friction must not push the puck backwards.
    for (int i = 0; i < 120; ++i)
        world.Step(kSceneStep, 8, 3);
    EXPECT_NEAR(0.0f, puck->m_LinearVelocity.x, 1e-4f) << "held still once stopped";
    EXPECT_NEAR(0.0f, puck->m_AngularVelocity, 1e-4f);
}

TEST(b2MotorJoint, DrivesTheBodyToItsOffsetsFromTheOther)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    b2PhysicsBody* ground = Anchor(world);
    b2PhysicsBody* puck = SceneBox(world, b2_dynamicBody, {0.0f, 0.0f}, 0.5f, 0.5f);
    b2MotorJointDef def;
    def.bodyA = ground;
    def.bodyB = puck;
    // The anchor sits unturned at the origin, so these offsets are also the world position and
    // angle checked at the end.
    def.linearOffset = {2.0f, 1.0f};
    def.angularOffset = 0.5f;
    def.maxForce = 100.0f;
    def.maxTorque = 100.0f;
    world.CreateJoint(def);
    for (int i = 0; i < 300; ++i)
        world.Step(kSceneStep, 8, 3);
    EXPECT_NEAR(2.0f, puck->GetPosition().x, 0.01f);
    EXPECT_NEAR(1.0f, puck->GetPosition().y, 0.01f);
    EXPECT_NEAR(0.5f, puck->GetAngle(), 0.01f);
}

// A beam welded to a fixed anchor at one end holds out level under gravity; a soft weld sags and turns.
TEST(b2WeldJoint, ARigidWeldHoldsTheBeamAndASoftOneLetsItTurn)
{
    for (const float frequencyHz : {0.0f, 1.0f})
    {
        SCOPED_TRACE(frequencyHz);
        b2PhysicsWorld world({0.0f, -10.0f});
        b2PhysicsBody* wall = Anchor(world);
        b2PhysicsBody* beam = SceneBox(world, b2_dynamicBody, {1.0f, 5.0f}, 1.0f, 0.1f);
        b2WeldJointDef def;
        // The beam reaches 1 m to each side of its centre at x = 1, so this point is its left end.
        def.Initialize(wall, beam, {0.0f, 5.0f});
        def.frequencyHz = frequencyHz;
        def.dampingRatio = 0.7f;
        b2Joint* weld = world.CreateJoint(def);
        float worstGap = 0.0f;
        for (int i = 0; i < 300; ++i)
        {
            world.Step(kSceneStep, 8, 3);
            worstGap = std::max(worstGap, b2Distance(weld->GetAnchorA(), weld->GetAnchorB()));
        }
        // Holds for both frequencies: softness gives way in the angle only, never at the anchor
        // point.
        EXPECT_LT(worstGap, 0.02f);
        if (frequencyHz == 0.0f)
        {
            EXPECT_NEAR(0.0f, beam->GetAngle(), 0.01f);
        }
        else
        {
            // Negative, because the beam's weight hangs to the right of the weld and turns it
            // clockwise.
            EXPECT_LT(beam->GetAngle(), -0.05f);
        }
    }
}

TEST(b2MouseJoint, PullsTheBodyToTheTargetOnlyAsHardAsItsForceAllows)
{
    struct Case
    {
        float maxForceOverWeight;
        bool reaches;
    };
    for (const Case& c : {Case{20.0f, true}, Case{0.5f, false}})
    {
        SCOPED_TRACE(c.maxForceOverWeight);
        b2PhysicsWorld world({0.0f, -10.0f});
        b2PhysicsBody* ground = Anchor(world);
        b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 0.0f}, 0.5f, 0.5f);
        b2MouseJointDef def;
        def.bodyA = ground;
        def.bodyB = box;
        def.target = {3.0f, 4.0f};
        // The weight is mass × 10, so the limit is 20 times the weight in one case and half of it
        // in the other, too little even to hold the box up.
        def.maxForce = c.maxForceOverWeight * 10.0f * box->GetMass();
        world.CreateJoint(def);
        for (int i = 0; i < 300; ++i)
            world.Step(kSceneStep, 8, 3);
        const float distance = b2Distance(box->GetPosition(), b2Vector2(3.0f, 4.0f));
        // Checked both ways: the weak pull has to miss the target, which shows that the limit is
        // applied.
        EXPECT_EQ(c.reaches, distance < 0.05f) << distance;
    }
}

// Two weights over a pulley at a 1:2 ratio: the side four times as heavy falls, the other rises twice as
// slowly, and length A + 2 × length B stays as made.
TEST(b2PulleyJoint, KeepsTheWeightedSumOfItsRopeLengths)
{
    b2PhysicsWorld world({0.0f, -10.0f});
    b2PhysicsBody* left = SceneBox(world, b2_dynamicBody, {-2.0f, 5.0f}, 0.5f, 0.5f, {4.0f});
    b2PhysicsBody* right = SceneBox(world, b2_dynamicBody, {2.0f, 5.0f}, 0.5f, 0.5f);
    b2PulleyJointDef def;
    def.bodyA = left;
    def.bodyB = right;
    def.groundAnchorA = {-2.0f, 10.0f};
    def.groundAnchorB = {2.0f, 10.0f};
    def.localAnchorA = {0.0f, 0.0f};
    def.localAnchorB = {0.0f, 0.0f};
    // The rope lengths match the scene: each box hangs 5 m straight below its ground anchor, so
    // the sum to keep is 5 + 2 × 5 = 15.
    def.lengthA = 5.0f;
    def.lengthB = 5.0f;
    def.ratio = 2.0f;
    b2Joint* pulley = world.CreateJoint(def);
    float worst = 0.0f;
    // The run is kept short: in 0.75 s even free fall covers only about 2.8 m, so the right box
    // rises by less than 1.5 of its 5 m and stays clear of its ground anchor.
    for (int i = 0; i < 45; ++i)
    {
        world.Step(kSceneStep, 8, 3);
        const float a = b2Distance(pulley->GetAnchorA(), def.groundAnchorA);
        const float b = b2Distance(pulley->GetAnchorB(), def.groundAnchorB);
        worst = std::max(worst, std::abs(a + 2.0f * b - 15.0f));
    }
    EXPECT_LT(worst, 0.02f);
    EXPECT_LT(left->GetPosition().y, 4.5f);
    // With the left box down to y = 3, the right one belongs at 5 + 2 / 2 = 6.
    EXPECT_NEAR(5.0f + (5.0f - left->GetPosition().y) / 2.0f, right->GetPosition().y, 0.02f);
}

// A slider on a diagonal rail under gravity: it keeps to the rail and its angle and stops at the lower
// limit; a motor drives it up to the upper one instead.
TEST(b2PrismaticJoint, ASliderKeepsToItsRailAndStopsAtItsLimits)
{
    for (const bool motor : {false, true})
    {
        SCOPED_TRACE(motor ? "motor" : "gravity");
        b2PhysicsWorld world({0.0f, -10.0f});
        b2PhysicsBody* ground = Anchor(world);
        b2PhysicsBody* slider = SceneBox(world, b2_dynamicBody, {0.0f, 0.0f}, 0.5f, 0.25f);
        b2PrismaticJointDef def;
        def.bodyA = ground;
        def.bodyB = slider;
        def.localAxisA = {3.0f, 3.0f}; // normalised by the joint
        def.enableLimit = true;
        def.lowerTranslation = -2.0f;
        def.upperTranslation = 1.0f;
        def.enableMotor = motor;
        // At 2 m/s the 1 m to the upper limit takes about half a second of the five.
        def.motorSpeed = 2.0f;
        def.maxMotorForce = 100.0f;
        world.CreateJoint(def);
        float worstOffRail = 0.0f;
        for (int i = 0; i < 300; ++i)
        {
            world.Step(kSceneStep, 8, 3);
            // The rail is the line x = y through the origin, so the difference of the two is zero
            // on it.
            worstOffRail = std::max(worstOffRail, std::abs(slider->GetPosition().x - slider->GetPosition().y));
        }
        // The position projected on the unit axis: at the lower limit x and y are both about
        // -1.41, which gives -2.
        const float along = (slider->GetPosition().x + slider->GetPosition().y) / std::sqrt(2.0f);
        EXPECT_LT(worstOffRail, 0.02f);
        EXPECT_NEAR(0.0f, slider->GetAngle(), 0.01f);
        EXPECT_NEAR(motor ? 1.0f : -2.0f, along, 0.02f);
    }
}

// Two wheels on axles geared 1:2: spinning one turns the other half as far the other way.
TEST(b2GearJoint, KeepsTheWeightedSumOfTheTwoJointsAngles)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    b2PhysicsBody* ground = Anchor(world);
    b2PhysicsBody* first = SceneCircle(world, b2_dynamicBody, {0.0f, 0.0f}, 1.0f);
    b2PhysicsBody* second = SceneCircle(world, b2_dynamicBody, {3.0f, 0.0f}, 0.5f);
    b2RevoluteJointDef axle;
    axle.Initialize(ground, first, {0.0f, 0.0f});
    b2Joint* axle1 = world.CreateJoint(axle);
    // The same definition serves again, since Initialize replaces the bodies and the anchor.
    axle.Initialize(ground, second, {3.0f, 0.0f});
    b2Joint* axle2 = world.CreateJoint(axle);
    b2GearJointDef def;
    def.bodyA = first;
    def.bodyB = second;
    def.joint1 = axle1;
    def.joint2 = axle2;
    def.ratio = 2.0f;
    ASSERT_NE(nullptr, world.CreateJoint(def));
    // Only the first wheel is spun, so any turning of the second comes through the gear.
    first->m_AngularVelocity = 3.0f;
    for (int i = 0; i < 60; ++i)
        world.Step(kSceneStep, 8, 3);
    // Keeps the next check from passing with both wheels at rest, where the sum would be zero as
    // well.
    EXPECT_GT(std::abs(first->GetAngle()), 0.5f);
    // A first wheel at 2.8 rad asks for a second one at -1.4.
    EXPECT_NEAR(0.0f, first->GetAngle() + 2.0f * second->GetAngle(), 0.01f);
}

// A gear reads its joints' reference bodies every step: it goes with either joint, whether that is
// destroyed itself or with one of its bodies, and the world steps on without it.
TEST(b2GearJoint, GoesWithEitherOfItsJoints)
{
    enum class Destroyed
    {
        Ground,
        FirstAxle,
        FirstWheel,
        SecondWheel
    };
    struct Case
    {
        const char* name;
        Destroyed destroyed;
        int32_t jointsLeft;
    };
    // The gear goes in each case. The ground takes both axles with it, a wheel takes its own axle,
    // and one axle is left whenever the ground stays.
    const Case cases[] = {
        {"the ground both axles turn on", Destroyed::Ground, 0},
        {"the first axle", Destroyed::FirstAxle, 1},
        {"the first wheel", Destroyed::FirstWheel, 1},
        {"the second wheel", Destroyed::SecondWheel, 1},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        b2PhysicsWorld world({0.0f, -10.0f});
        b2PhysicsBody* ground = Anchor(world);
        b2PhysicsBody* first = SceneCircle(world, b2_dynamicBody, {0.0f, 0.0f}, 1.0f);
        b2PhysicsBody* second = SceneCircle(world, b2_dynamicBody, {3.0f, 0.0f}, 0.5f);
        b2RevoluteJointDef axle;
        axle.Initialize(ground, first, {0.0f, 0.0f});
        b2Joint* axle1 = world.CreateJoint(axle);
        axle.Initialize(ground, second, {3.0f, 0.0f});
        b2Joint* axle2 = world.CreateJoint(axle);
        b2GearJointDef def;
        def.bodyA = first;
        def.bodyB = second;
        def.joint1 = axle1;
        def.joint2 = axle2;
        def.ratio = 2.0f;
        ASSERT_NE(nullptr, world.CreateJoint(def));
        ASSERT_EQ(3, world.GetJointCount());
        // Lets the gear solve once with all its bodies in place before one of them goes.
        world.Step(kSceneStep, 8, 3);
        if (test.destroyed == Destroyed::Ground)
            world.DestroyBody(ground);
        else if (test.destroyed == Destroyed::FirstAxle)
            world.DestroyJoint(axle1);
        else
            world.DestroyBody(test.destroyed == Destroyed::FirstWheel ? first : second);
        EXPECT_EQ(test.jointsLeft, world.GetJointCount());
        // The count alone could not tell a surviving axle from a surviving gear.
        for (b2Joint* joint = world.GetJointList(); joint != nullptr; joint = joint->GetNext())
            EXPECT_NE(b2_gearJoint, joint->m_Type);
        // Stepping on would bring out a link or a body pointer that was left behind.
        for (int i = 0; i < 10; ++i)
            world.Step(kSceneStep, 8, 3);
    }
}

TEST(b2Joint, DumpPrintsTheDefinitionAsSourceEndingWithItsCreation)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    b2PhysicsBody* ground = Anchor(world);
    b2PhysicsBody* wheel = SceneCircle(world, b2_dynamicBody, {1.0f, 2.0f}, 0.5f);
    // Set by hand because the dump prints these as the slots in bodies[].
    ground->m_IslandIndex = 0;
    wheel->m_IslandIndex = 1;
    b2WheelJointDef def;
    def.Initialize(ground, wheel, {1.0f, 2.0f}, {0.0f, 1.0f});
    def.collideConnected = true;
    def.enableMotor = true;
    def.motorSpeed = 2.5f;
    def.maxMotorTorque = 10.0f;
    def.dampingRatio = 0.75f;
    b2Joint* joint = world.CreateJoint(def);
    testing::internal::CaptureStdout();
    joint->Dump();
    // The ground is at the origin, so the world anchor {1, 2} is also its local anchor, while on
    // the wheel it is the centre. Each parameter is printed, including the frequency that was
    // never set.
    EXPECT_EQ("  b2WheelJointDef jd;\n"
              "  jd.bodyA = bodies[0];\n"
              "  jd.bodyB = bodies[1];\n"
              "  jd.collideConnected = bool(1);\n"
              "  jd.localAnchorA.Set(1.000000000000000e+00f, 2.000000000000000e+00f);\n"
              "  jd.localAnchorB.Set(0.000000000000000e+00f, 0.000000000000000e+00f);\n"
              "  jd.localAxisA.Set(0.000000000000000e+00f, 1.000000000000000e+00f);\n"
              "  jd.enableMotor = bool(1);\n"
              "  jd.motorSpeed = 2.500000000000000e+00f;\n"
              "  jd.maxMotorTorque = 1.000000000000000e+01f;\n"
              "  jd.frequencyHz = 0.000000000000000e+00f;\n"
              "  jd.dampingRatio = 7.500000000000000e-01f;\n"
              "  joints[0] = m_world->CreateJoint(&jd);\n",
              testing::internal::GetCapturedStdout());

    b2MouseJointDef mouse;
    mouse.bodyA = ground;
    mouse.bodyB = wheel;
    b2Joint* pull = world.CreateJoint(mouse);
    testing::internal::CaptureStdout();
    pull->Dump();
    // A mouse joint prints this line alone, without the head and tail lines of the others.
    EXPECT_EQ("Mouse joint dumping is not supported.\n", testing::internal::GetCapturedStdout());
}

TEST(b2Joint, KindsOutsideTheBuiltOnesMakeNoJoint)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    b2JointDef def;
    def.bodyA = Anchor(world);
    def.bodyB = Anchor(world);
    // The unknown kind, the first value past b2_motorJoint and a negative one. Both bodies exist,
    // so the type is the only reason to refuse.
    for (int32_t type : {0, 12, -1})
    {
        def.type = type;
        EXPECT_EQ(world.CreateJoint(def), nullptr) << type;
    }
    // A refused definition must not leave an entry in the world either.
    EXPECT_EQ(world.GetJointCount(), 0);
}
} // namespace

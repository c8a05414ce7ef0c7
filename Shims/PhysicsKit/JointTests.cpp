/*
 * Checks distance joints by running small worlds in steps of 0.02 s and comparing distances,
 * speeds and reported forces with values worked out by hand. A test builds its own world, joins a
 * body to a world point or to another actor, sets the range, spring and flags, then steps until
 * the body has fallen, settled, swung or broken loose; the last test takes no steps and looks at
 * refused input. The joint sits in a handle declared after the world, so reverse destruction order
 * releases it first. Errors and break events pile up in the world, where the tests read them.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Shims/PhysicsKit/Joints.h"
#include "Shims/PhysicsKit/TestData/KitTestSupport.h"

namespace
{
using namespace physkit;
using physkit::testing::KitWorld;

// A joint that is released before the world it lives in.
class JointTestsHandle
{
public:
    // Takes over the caller's claim on the joint. Null is accepted, so a refused creation can
    // still be wrapped and tested with get().
    explicit JointTestsHandle(DistanceJoint* joint) : m_Joint(joint) {}
    ~JointTestsHandle()
    {
        if (m_Joint)
            m_Joint->Release();
    }
    // A copy would release the same joint twice. Handles are still returned by value, which works
    // because the returned temporary is built directly in the caller's variable.
    JointTestsHandle(const JointTestsHandle&) = delete;
    JointTestsHandle& operator=(const JointTestsHandle&) = delete;
    DistanceJoint* operator->() const { return m_Joint; }
    DistanceJoint* get() const { return m_Joint; }

private:
    DistanceJoint* m_Joint;
};

// A unit-mass ball hanging from a world point 10 m up.
JointTestsHandle JointTestsHangBall(KitWorld& world, RigidDynamic*& ball, const Vec3& start)
{
    ball = world.AddDynamic(SphereGeometry(0.25f), Transform(start));
    // With no first actor, the first frame is a world pose; the ball's own frame is its centre, so
    // the joint's distance is that from (0, 10, 0) to the centre.
    return JointTestsHandle(DistanceJointCreate(*world.physics, nullptr, Transform(Vec3(0, 10, 0)), ball, Transform()));
}

TEST(PhysicsKitJoints, ASpringHoldsAHangingBallWhereItsPullMatchesTheWeight)
{
    KitWorld world;
    RigidDynamic* ball = nullptr;
    JointTestsHandle joint = JointTestsHangBall(world, ball, Vec3(0, 9, 0));
    joint->SetMaxDistance(1.0f);
    joint->SetStiffness(100.0f);
    joint->SetDamping(5.0f);
    joint->SetDistanceJointFlag(kDistanceJointSpringEnabled, true);
    // 6 s of simulation: with unit mass and damping 5 the swing dies off as exp(-2.5 t), so
    // nothing measurable of it is left.
    for (int step = 0; step < 300; ++step)
        world.Step(0.02f);
    // k (d - max) = m g.
    EXPECT_NEAR(1.0f + 9.81f / 100.0f, joint->GetDistance(), 0.005f);
    // The stretch is 9.81 / 100 = 0.0981 m, so the ball hangs at 10 - 1.0981 = 8.9019.
    EXPECT_NEAR(8.9019f, ball->GetGlobalPose().p.y, 0.005f);
    Vec3 linear, angular;
    joint->GetConstraintForce(linear, angular);
    // The force belongs to the last step, so it is compared with the weight only while the ball is
    // awake.
    if (!ball->IsSleeping())
    {
        EXPECT_NEAR(9.81f, linear.Magnitude(), 0.1f) << "the last step's pull";
    }
    EXPECT_TRUE(world.errors.Take().empty());
}

TEST(PhysicsKitJoints, InsideItsRangeAJointLeavesTheBallAlone)
{
    KitWorld world;
    RigidDynamic* ball = nullptr;
    JointTestsHandle joint = JointTestsHangBall(world, ball, Vec3(0, 8, 0));
    joint->SetMinDistance(1.0f);
    joint->SetMaxDistance(3.0f);
    joint->SetStiffness(1000.0f);
    joint->SetDamping(50.0f);
    for (DistanceJointFlag flag :
         {kDistanceJointMaxDistanceEnabled, kDistanceJointMinDistanceEnabled, kDistanceJointSpringEnabled})
        joint->SetDistanceJointFlag(flag, true);
    // The ball starts 2 m below the anchor and falls freely for the first 0.2 s.
    for (int step = 0; step < 10; ++step)
        world.Step(0.02f);
    // Ten steps make 0.2 s, so the speed is 1.962 m/s. The ball has dropped about 0.2 m by then,
    // to a distance near 2.2, still well inside the range of 1 to 3.
    EXPECT_NEAR(-9.81f * 0.2f, ball->GetLinearVelocity().y, 0.02f);
    Vec3 linear, angular;
    joint->GetConstraintForce(linear, angular);
    EXPECT_EQ(Vec3(), linear);
    // Below the range a stiff spring catches it; its stretch for the weight, 1 cm, is within the
    // tolerance, so the ball rests where the joint starts to act.
    for (int step = 0; step < 200; ++step)
        world.Step(0.02f);
    EXPECT_GE(joint->GetDistance(), 3.0f);
    EXPECT_LE(joint->GetDistance(), 3.0f + joint->GetTolerance() + 0.005f);
}

TEST(PhysicsKitJoints, ABallInsideTheMinimumIsPushedBackOut)
{
    KitWorld world;
    RigidDynamic* ball = nullptr;
    // Standing half a metre above the anchor: gravity presses it in, the minimum holds it up.
    JointTestsHandle joint = JointTestsHangBall(world, ball, Vec3(0, 10.5f, 0));
    joint->SetMinDistance(2.0f);
    joint->SetMaxDistance(4.0f);
    joint->SetStiffness(200.0f);
    joint->SetDamping(30.0f);
    for (DistanceJointFlag flag : {kDistanceJointMinDistanceEnabled, kDistanceJointSpringEnabled})
        joint->SetDistanceJointFlag(flag, true);
    // The damping of 30 is just above critical for unit mass, 2 × sqrt(200) = 28.3, so the ball
    // rises from 0.5 m without bouncing. It starts exactly above the anchor, so neither gravity
    // nor the spring tips it sideways.
    for (int step = 0; step < 200; ++step)
        world.Step(0.02f);
    // k (min - d) = m g.
    EXPECT_NEAR(2.0f - 9.81f / 200.0f, joint->GetDistance(), 0.005f);
    EXPECT_GT(ball->GetGlobalPose().p.y, 11.9f) << "pushed up, away from the anchor";
}

TEST(PhysicsKitJoints, WithoutTheSpringTheRangeIsHeldByImpulses)
{
    KitWorld world;
    RigidDynamic* ball = nullptr;
    // Held out sideways at the full length: it swings, the line stays 2 m long.
    JointTestsHandle joint = JointTestsHangBall(world, ball, Vec3(2, 10, 0));
    // No flag is set here: the maximum is enabled by default, and with the spring off it acts as a
    // hard limit.
    joint->SetMaxDistance(2.0f);
    float longest = 0;
    float lowest = 10;
    for (int step = 0; step < 100; ++step)
    {
        world.Step(0.02f);
        // The length is sampled after every step, since a stretch in mid-swing would not show at
        // the end.
        longest = std::max(longest, joint->GetDistance());
        lowest = std::min(lowest, ball->GetGlobalPose().p.y);
    }
    EXPECT_LT(longest, 2.0f + 0.1f);
    EXPECT_GT(joint->GetDistance(), 1.9f);
    EXPECT_NEAR(8.0f, lowest, 0.1f) << "it swung through the bottom";
}

TEST(PhysicsKitJoints, AJointPulledPastItsBreakForceBreaksOnceAndLetsGo)
{
    KitWorld world;
    RigidDynamic* ball = nullptr;
    JointTestsHandle joint = JointTestsHangBall(world, ball, Vec3(0, 10, 0));
    joint->userData = &world;
    // The ball starts on the anchor, so any fall is a stretch. With the default tolerance of 0.025
    // m the spring's first pull is about 1000 × 0.025 = 25 N, well over the limit of 5.
    joint->SetMaxDistance(0.0f);
    joint->SetStiffness(1000.0f);
    joint->SetDistanceJointFlag(kDistanceJointSpringEnabled, true);
    // The torque limit is out of reach, so only the force can break the joint.
    joint->SetBreakForce(5.0f, std::numeric_limits<float>::max());
    for (int step = 0; step < 40; ++step)
        world.Step(0.02f);
    // Has to stop the test on failure, because the next line reads element 0.
    ASSERT_EQ(1u, world.events.brokenConstraints.size());
    const ConstraintInfo& info = world.events.brokenConstraints[0];
    EXPECT_EQ(joint.get(), info.externalReference);
    EXPECT_EQ(kDistanceJointType, info.type);
    EXPECT_EQ(&world, static_cast<DistanceJoint*>(info.externalReference)->userData);
    EXPECT_NE(0, joint->GetConstraintFlags() & kConstraintBroken);
    // It broke on the first step it pulled, so the ball fell freely all along.
    EXPECT_NEAR(-9.81f * 0.8f, ball->GetLinearVelocity().y, 0.05f);
    Vec3 linear, angular;
    joint->GetConstraintForce(linear, angular);
    EXPECT_EQ(Vec3(), linear);
}

TEST(PhysicsKitJoints, TheBreakStepsForceIsReadUntilTheNextStep)
{
    KitWorld world;
    RigidDynamic* ball = nullptr;
    JointTestsHandle joint = JointTestsHangBall(world, ball, Vec3(0, 9, 0));
    joint->SetMaxDistance(0.5f);
    joint->SetStiffness(100.0f);
    joint->SetDistanceJointFlag(kDistanceJointSpringEnabled, true);
    joint->SetBreakForce(20.0f, std::numeric_limits<float>::max());
    // One step only: the stretch of 0.5 m pulls with 50 N, over the limit of 20, and a further
    // step would replace that force with zero.
    world.Step(0.02f);
    ASSERT_EQ(1u, world.events.brokenConstraints.size());
    Vec3 linear, angular;
    joint->GetConstraintForce(linear, angular);
    EXPECT_NEAR(50.0f, linear.Magnitude(), 0.5f) << "100 × (1 - 0.5)";
}

TEST(PhysicsKitJoints, JointedActorsCollideOnlyWhenTheJointAllowsIt)
{
    for (const bool collide : {false, true})
    {
        KitWorld world;
        RigidStatic* ground = world.AddStatic(BoxGeometry(Vec3(5, 0.5f, 5)), Transform(Vec3(0, 0, 0)));
        RigidDynamic* box = world.AddDynamic(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), Transform(Vec3(0, 2, 0)));
        JointTestsHandle joint(DistanceJointCreate(*world.physics, ground, Transform(), box, Transform()));
        // Far longer than the fall to the ground, so the joint stays slack and the collision flag
        // alone decides the outcome. The ground's top is at 0.5 and the box's half height is 0.5,
        // hence rest at 1.
        joint->SetMaxDistance(100.0f);
        joint->SetConstraintFlag(kConstraintCollisionEnabled, collide);
        for (int step = 0; step < 100; ++step)
            world.Step(0.02f);
        if (collide)
            EXPECT_NEAR(1.0f, box->GetGlobalPose().p.y, 0.02f);
        else
            EXPECT_LT(box->GetGlobalPose().p.y, -5.0f) << "it fell through the ground";
    }
}

TEST(PhysicsKitJoints, AReleasedActorLeavesItsSlotJoinedToTheWorldWhereTheFrameStood)
{
    KitWorld world;
    world.scene->SetGravity(Vec3());
    RigidDynamic* a = world.AddDynamic(SphereGeometry(0.25f), Transform(Vec3(0, 0, 0)));
    RigidDynamic* b = world.AddDynamic(SphereGeometry(0.25f), Transform(Vec3(3, 0, 0)));
    JointTestsHandle joint(DistanceJointCreate(*world.physics, a, Transform(), b, Transform(Vec3(0, 1, 0))));
    world.Forget(b);
    b->Release();
    RigidActor* actor0 = nullptr;
    RigidActor* actor1 = nullptr;
    joint->GetActors(actor0, actor1);
    EXPECT_EQ(a, actor0);
    EXPECT_EQ(nullptr, actor1);
    // The frame stood at (0, 1, 0) on a body at (3, 0, 0); with the body gone, the local pose is
    // that point in world space.
    EXPECT_EQ(Vec3(3, 1, 0), joint->GetLocalPose(1).p);
    // Equal limits turn the range into a fixed length. The maximum is already enabled by default,
    // so only the minimum's flag is added below; the distance starts at sqrt(10), about 3.16.
    joint->SetMinDistance(1.0f);
    joint->SetMaxDistance(1.0f);
    joint->SetStiffness(50.0f);
    joint->SetDamping(10.0f);
    joint->SetDistanceJointFlag(kDistanceJointMinDistanceEnabled, true);
    joint->SetDistanceJointFlag(kDistanceJointSpringEnabled, true);
    for (int step = 0; step < 200; ++step)
        world.Step(0.02f);
    EXPECT_NEAR(1.0f, joint->GetDistance(), 0.05f) << "pulled towards where b's frame was";
    EXPECT_TRUE(world.errors.Take().empty());
}

TEST(PhysicsKitJoints, JointsRefuseWhatTheyCannotTake)
{
    KitWorld world;
    RigidDynamic* ball = world.AddDynamic(SphereGeometry(0.25f), Transform());
    // Refused in turn: no actor at all, the same actor on both sides, and a frame whose quaternion
    // has length 3. Creation then returns null and reports one error.
    EXPECT_EQ(nullptr, DistanceJointCreate(*world.physics, nullptr, Transform(), nullptr, Transform()));
    EXPECT_EQ(nullptr, DistanceJointCreate(*world.physics, ball, Transform(), ball, Transform()));
    EXPECT_EQ(nullptr,
              DistanceJointCreate(*world.physics, ball, Transform(Vec3(), Quat(0, 0, 0, 3)), nullptr, Transform()));
    // Take also empties the list, which is why the later count is 4 and not 7.
    EXPECT_EQ(3u, world.errors.Take().size());

    JointTestsHandle joint(DistanceJointCreate(*world.physics, ball, Transform(), nullptr, Transform()));
    ASSERT_NE(nullptr, joint.get());
    EXPECT_EQ(kDistanceJointMaxDistanceEnabled, joint->GetDistanceJointFlags());
    EXPECT_EQ(0.025f, joint->GetTolerance());
    // A valid value goes in first, so that the check below can tell a refused call from one that
    // changed the limit.
    joint->SetMaxDistance(2.0f);
    joint->SetMaxDistance(-1.0f);
    joint->SetStiffness(std::numeric_limits<float>::quiet_NaN());
    joint->SetBreakForce(-1.0f, 1.0f);
    // The broken flag is a result of the simulation; setting it by hand is reported as an error
    // and leaves it clear.
    joint->SetConstraintFlag(kConstraintBroken, true);
    EXPECT_EQ(4u, world.errors.Take().size());
    EXPECT_EQ(2.0f, joint->GetMaxDistance());
    EXPECT_EQ(0, joint->GetConstraintFlags() & kConstraintBroken);
}
} // namespace

/*
 * Runs small scenes through KitWorld and compares poses, velocities, events of the task system and
 * reported errors with values worked out by hand. Most tests place bodies, step by 0.02 s and read
 * the result after the fetch, when no step is running. Two of them look at the threading: one
 * waits for a completion task, the other checks that memory and errors are used from the worker.
 * Actors made directly through `physics` are released by the test itself, before the world's
 * destructor releases the physics object.
 */
#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

#include <gtest/gtest.h>

#include "Shims/PhysicsKit/TestData/KitTestSupport.h"

namespace
{
using namespace physkit;
using physkit::testing::KitWorld;

// For a unit quaternion w is the cosine of half the angle, so w = 0.7071 gives 2 × 45 = 90
// degrees. The absolute value treats q and -q as the same rotation, and the cap at 1 keeps
// rounding from making acos return NaN.
float SimulationTestsAngleDegrees(const Quat& q)
{
    return 2.0f * std::acos(std::min(1.0f, std::fabs(q.w))) * 57.2957795f;
}

TEST(PhysicsKitSimulation, DroppedBoxComesToRestOnItsFaceAndSleeps)
{
    KitWorld world;
    world.AddStatic(BoxGeometry(Vec3(5, 0.5f, 5)), Transform(Vec3(0, 0, 0)));
    // The falling box's bottom starts 2 m above the ground's top (0.5).
    RigidDynamic* box = world.AddDynamic(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), Transform(Vec3(0, 3.0f, 0)));
    int steps = 0;
    // 150 steps of 0.02 s are 3 s. The 2 m fall takes about 0.64 s, or 32 steps, which leaves the
    // rest for settling and falling asleep.
    while (!box->IsSleeping() && steps < 150)
    {
        world.Step(0.02f);
        ++steps;
    }
    EXPECT_TRUE(box->IsSleeping()) << "still awake after 3 s";
    const Transform pose = box->GetGlobalPose();
    // Ground top 0.5 plus the box's half height 0.5.
    EXPECT_NEAR(pose.p.y, 1.0f, 0.01f);
    EXPECT_NEAR(pose.p.x, 0.0f, 0.01f);
    EXPECT_NEAR(pose.p.z, 0.0f, 0.01f);
    EXPECT_LT(SimulationTestsAngleDegrees(pose.q), 1.0f);
    EXPECT_TRUE(world.errors.Take().empty());
}

TEST(PhysicsKitSimulation, GravityAndDampingMoveAFreeBodyAsTheKitDescribes)
{
    KitWorld world;
    RigidDynamic* falling = world.AddDynamic(SphereGeometry(0.5f), Transform(Vec3(0, 10, 0)));
    RigidDynamic* damped = world.AddDynamic(SphereGeometry(0.5f), Transform(Vec3(10, 10, 0)));
    // Without gravity, damping is the only thing that changes this body's velocity, so x can be
    // checked against a closed formula and y must stay zero.
    damped->SetActorFlag(kActorDisableGravity, true);
    damped->SetLinearDamping(5.0f);
    damped->SetLinearVelocity(Vec3(1, 0, 0));
    for (int step = 0; step < 10; ++step)
        world.Step(0.02f);
    // v = g t after 0.2 s, whatever the integrator.
    EXPECT_NEAR(falling->GetLinearVelocity().y, -9.81f * 0.2f, 0.02f);
    // Each step scales the velocity by 1 / (1 + 5 × 0.02).
    EXPECT_NEAR(damped->GetLinearVelocity().x, std::pow(1.0f / 1.1f, 10.0f), 1e-3f);
    EXPECT_NEAR(damped->GetLinearVelocity().y, 0.0f, 1e-6f);
}

class SimulationTestsCompletion final : public LightCpuTask
{
public:
    // The release store pairs with the acquire load in the waiting test, so what the worker did
    // before it is visible once `done` reads true.
    void Run() override { done.store(true, std::memory_order_release); }
    const char* GetName() const override { return "completion"; }
    std::atomic<bool> done{false};
};

TEST(PhysicsKitSimulation, CompletionTaskRunsOnceTheStepHasEnded)
{
    SimulationTestsCompletion completion; // outlives the dispatcher, which releases it after running it
    KitWorld world(2);
    RigidDynamic* ball = world.AddDynamic(SphereGeometry(0.5f), Transform(Vec3(0, 10, 0)));
    // Sets the count to 1, a reference the test itself holds. This keeps the task from being
    // dispatched until RemoveReference below, even if the step ends first; whichever side drops
    // the last reference submits the task.
    completion.SetContinuation(*world.scene->GetTaskManager(), nullptr);
    ASSERT_TRUE(world.scene->Simulate(0.02f, &completion));
    completion.RemoveReference();
    while (!completion.done.load(std::memory_order_acquire))
        std::this_thread::yield();
    // The continuation is handed on just before the step reads as done (nothing of the scene is touched
    // after that), so the caller fetches blocking, as the engine does.
    EXPECT_TRUE(world.scene->CheckResults(true));
    ASSERT_TRUE(world.scene->FetchResults(false));
    EXPECT_LT(ball->GetGlobalPose().p.y, 10.0f);
}

TEST(PhysicsKitSimulation, StepsAreRefusedWhileOneRunsOrForBadTimes)
{
    KitWorld world;
    world.AddDynamic(SphereGeometry(0.5f), Transform(Vec3(0, 10, 0)));
    // Fetching without a step answers false but reports nothing, which is why the first recorded
    // error below is about the elapsed time.
    EXPECT_FALSE(world.scene->FetchResults(true)) << "no step was started";
    EXPECT_FALSE(world.scene->Simulate(0.0f));
    EXPECT_FALSE(world.scene->Simulate(std::numeric_limits<float>::infinity()));
    ASSERT_TRUE(world.scene->Simulate(0.02f));
    EXPECT_FALSE(world.scene->Simulate(0.02f));
    // Creating an actor during a step is allowed; only adding it to the scene is refused, so it
    // still has no scene and the test must release it.
    RigidDynamic* late = world.physics->CreateRigidDynamic(Transform());
    world.scene->AddActor(*late);
    EXPECT_EQ(late->GetScene(), nullptr);
    EXPECT_TRUE(world.scene->FetchResults(true));
    late->Release();
    const auto errors = world.errors.Take();
    // One each for the zero time, the infinite time, the second Simulate and AddActor.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].message, "Scene::Simulate: the elapsed time must be finite and above zero");
    EXPECT_EQ(errors[2].message, "Scene::Simulate: a step is running; fetch its results first");
    EXPECT_EQ(errors[3].message, "Scene::AddActor: not allowed while the scene simulates");
}

// The step runs on the dispatcher's worker: the kit's memory and its reports come from there.
TEST(PhysicsKitSimulation, AllocatorAndErrorCallbacksServeTheWorkerDuringTheStep)
{
    KitWorld world(1);
    world.AddStatic(BoxGeometry(Vec3(5, 0.5f, 5)), Transform());
    RigidDynamic* runaway = world.AddDynamic(SphereGeometry(0.5f), Transform(Vec3(0, 5, 0)));
    runaway->SetMass(1e-3f);
    // The force is finite, but 3e38 / 1e-3 = 3e41 is beyond the float maximum of about 3.4e38, so
    // the motion overflows inside the step and not at this call.
    runaway->AddForce(Vec3(3e38f, 0, 0));
    world.Step(0.02f);
    const auto errors = world.errors.Take();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].code, kInvalidOperation);
    EXPECT_TRUE(errors[0].offThread);
    EXPECT_EQ(errors[0].message,
              "A body's motion became non-finite in the step; it was put back where the step started and stopped");
    // Exact equality is meant: the pose is restored from the start of the step, not integrated.
    EXPECT_EQ(runaway->GetGlobalPose().p, Vec3(0, 5, 0));
    EXPECT_TRUE(world.allocator.AllocatedOffThread());
    // The world goes on: the body falls onto the ground.
    for (int step = 0; step < 100; ++step)
        world.Step(0.02f);
    EXPECT_NEAR(runaway->GetGlobalPose().p.y, 1.0f, 0.02f);
}

TEST(PhysicsKitSimulation, KinematicTargetPushesABodyInItsWay)
{
    KitWorld world;
    RigidDynamic* pusher = world.physics->CreateRigidDynamic(Transform(Vec3(-2, 0.5f, 0)));
    // Made kinematic before it gets its shape and joins the scene, which AddDynamic would not
    // allow.
    pusher->SetRigidBodyFlag(kRigidBodyKinematic, true);
    pusher->CreateShape(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), *world.material);
    world.scene->AddActor(*pusher);
    world.AddStatic(BoxGeometry(Vec3(10, 0.5f, 10)), Transform(Vec3(0, -0.5f, 0)));
    RigidDynamic* crate = world.AddDynamic(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)), Transform(Vec3(0, 0.5f, 0)));
    for (int step = 1; step <= 50; ++step)
    {
        // Moves 0.05 m a step, ending at -2 + 50 × 0.05 = 0.5. The gap between the faces is 1 m,
        // so contact comes after about 20 steps. At the end the pusher's front face is at 1.0,
        // which puts a pushed crate's centre near 1.5; 0.9 leaves slack, and an untouched crate
        // would still be at 0.
        pusher->SetKinematicTarget(Transform(Vec3(-2 + 0.05f * step, 0.5f, 0)));
        Transform target;
        EXPECT_TRUE(pusher->GetKinematicTarget(target));
        world.Step(0.02f);
    }
    Transform target;
    EXPECT_FALSE(pusher->GetKinematicTarget(target)) << "the step used the target";
    EXPECT_NEAR(pusher->GetGlobalPose().p.x, 0.5f, 1e-4f);
    EXPECT_GT(crate->GetGlobalPose().p.x, 0.9f);
    world.Forget(pusher);
    pusher->Release();
}

TEST(PhysicsKitSimulation, MassPropertiesFollowTheShapes)
{
    KitWorld world;
    RigidDynamic* body = world.physics->CreateRigidDynamic(Transform());
    body->CreateShape(BoxGeometry(Vec3(1, 0.5f, 0.5f)), *world.material)->SetLocalPose(Transform(Vec3(1, 0, 0)));
    ASSERT_TRUE(RigidBodyExt::SetMassAndUpdateInertia(*body, 6.0f));
    EXPECT_FLOAT_EQ(body->GetMass(), 6.0f);
    const Transform frame = body->GetCMassLocalPose();
    EXPECT_NEAR(frame.p.x, 1.0f, 1e-5f);
    // A box of 2 × 1 × 1: I = m (b² + c²) / 12 about each axis, in some order of the principal axes.
    const Vec3 inertia = body->GetMassSpaceInertiaTensor();
    // The sum does not depend on the order of the axes: 1 + 2.5 + 2.5 = 6. The inertia is taken
    // about the centre of mass, so the shape's offset of 1 adds nothing.
    const float sum = inertia.x + inertia.y + inertia.z;
    EXPECT_NEAR(sum, 6.0f / 12.0f * (2 * (4 + 1) + 2), 1e-4f);
    EXPECT_FALSE(RigidBodyExt::SetMassAndUpdateInertia(*body, 0.0f));
    body->Release();
    world.errors.Take();
}
} // namespace

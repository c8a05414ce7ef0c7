/*
 * Checks character controllers by moving them through small scenes of boxes and comparing the end
 * position, the collision flags and the reported hits with values worked out from the sizes. The
 * fixture lays a ground with its top at y = 0 and makes capsules that rest on it with their skin,
 * so a test adds just the obstacles it needs. One hit log and one set of filters serve all the
 * controllers of a test.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Shims/PhysicsKit/Controller.h"
#include "Shims/PhysicsKit/TestData/KitTestSupport.h"

namespace
{
using namespace physkit;
using physkit::testing::KitWorld;

// A capsule of radius 0.3 and cylinder 1.4 standing with its skin (0.08) on a ground whose top is y = 0.
constexpr float kControllerRestHeight = 0.3f + 0.7f + 0.08f;

// Keeps hits in the order they are reported, repeats included, and is not emptied between moves.
class ControllerHitLog final : public UserControllerHitReport
{
public:
    void OnShapeHit(const ControllerShapeHit& hit) override { shapes.push_back(hit.shape); }
    void OnControllerHit(const ControllersHit& hit) override { controllers.push_back(hit.other); }
    void OnObstacleHit(const ControllerObstacleHit&) override {}
    std::vector<Shape*> shapes;
    std::vector<Controller*> controllers;
};

// Answering false makes the move's prefilter pass over the other capsule.
class KeepControllersApart final : public ControllerFilterCallback
{
public:
    bool Filter(const Controller&, const Controller&) override { return false; }
};

class ControllerTest : public ::testing::Test
{
protected:
    ControllerTest()
    {
        manager = CreateControllerManager(*world.physics, *world.scene);
        // Boxes are given by half extents, so a half height of 0.5 centred at y = -0.5 puts the
        // top at 0.
        world.AddStatic(BoxGeometry(Vec3(20, 0.5f, 20)), Transform(Vec3(0, -0.5f, 0)));
    }
    // The manager goes in the destructor's body, while `world` and its scene still exist for the
    // controllers' actors to leave.
    ~ControllerTest() override { manager->Release(); }

    // Takes the point on the ground below the capsule; the description wants the centre, 1.08
    // higher. The manager owns the result, so tests need not release it.
    Controller* MakeController(const Vec3& feet = Vec3())
    {
        CapsuleControllerDesc desc;
        desc.position = ExtendedVec3(feet.x, feet.y + kControllerRestHeight, feet.z);
        desc.radius = 0.3f;
        desc.height = 1.4f;
        desc.contactOffset = 0.08f;
        desc.stepOffset = 0.3f;
        // The limit is a cosine: 45 degrees gives about 0.707.
        desc.slopeLimit = std::cos(45.0f * 3.1415927f / 180.0f);
        desc.material = world.material;
        desc.reportCallback = &hits;
        return manager->CreateController(desc);
    }

    static Vec3 Position(const Controller& controller)
    {
        const ExtendedVec3 p = controller.GetPosition();
        return Vec3(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
    }

    KitWorld world;
    ControllerManager* manager = nullptr;
    ControllerHitLog hits;
    ControllerFilters filters;
};

TEST_F(ControllerTest, ItSlidesAlongAWallAndReportsTheSideAndTheGround)
{
    // The wall's near face is at x = 1.5 - 0.5 = 1.
    RigidStatic* wall = world.AddStatic(BoxGeometry(Vec3(0.5f, 2, 20)), Transform(Vec3(1.5f, 2, 0)));
    Controller* controller = MakeController();
    ASSERT_NE(controller, nullptr);
    // The side motion (1, 0, 1) is stopped at x = 0.62, and the 0.38 left along z carries on
    // beside the wall.
    const ControllerCollisionFlags flags = controller->Move(Vec3(1, -0.1f, 1), 0.001f, 0.0f, filters);
    EXPECT_EQ(flags, kCollisionSides | kCollisionDown);
    const Vec3 end = Position(*controller);
    EXPECT_NEAR(end.x, 1.0f - 0.3f - 0.08f, 0.01f) << "stopped by the wall, skin kept";
    EXPECT_NEAR(end.z, 1.0f, 0.01f) << "the blocked part of the motion slid along the wall";
    EXPECT_NEAR(end.y, kControllerRestHeight, 0.01f);
    // Looks for the wall anywhere in the log, because the ground is reported as well.
    EXPECT_NE(std::find(hits.shapes.begin(), hits.shapes.end(), world.FirstShape(wall)), hits.shapes.end());
}

TEST_F(ControllerTest, ADisplacementTooLongToSweepLeavesItWhereItIs)
{
    world.AddStatic(BoxGeometry(Vec3(0.5f, 2, 20)), Transform(Vec3(1.5f, 2, 0)));
    Controller* controller = MakeController();
    const Vec3 start = Position(*controller);
    // Every component is a finite float, but the squares overflow: 1e20 squared is 1e40, beyond
    // the float range of about 3.4e38. The length is then infinite and Move returns before
    // sweeping.
    for (const Vec3& displacement : {Vec3(1e20f, 0, 0), Vec3(0, -1e30f, 0), Vec3(3e38f, 3e38f, 3e38f)})
    {
        EXPECT_EQ(controller->Move(displacement, 0.001f, 0.0f, filters), 0) << displacement.x;
        EXPECT_EQ(Position(*controller), start) << "not through the wall or the ground: " << displacement.x;
    }
}

TEST_F(ControllerTest, ItClimbsALedgeBelowTheStepOffset)
{
    // The ledge begins at x = 0.5 and its top is at y = 0.2, below the step offset of 0.3.
    world.AddStatic(BoxGeometry(Vec3(2, 0.1f, 2)), Transform(Vec3(2.5f, 0.1f, 0)));
    Controller* controller = MakeController();
    // The capsule goes up 0.3, across 1.5 and then down by at most 0.35, landing after 0.1 on the
    // ledge.
    const ControllerCollisionFlags flags = controller->Move(Vec3(1.5f, -0.05f, 0), 0.001f, 0.0f, filters);
    EXPECT_TRUE(flags & kCollisionDown);
    const Vec3 end = Position(*controller);
    EXPECT_NEAR(end.x, 1.5f, 0.01f);
    EXPECT_NEAR(end.y, 0.2f + kControllerRestHeight, 0.01f) << "standing on the ledge";
}

TEST_F(ControllerTest, ALedgeAboveTheStepOffsetStopsIt)
{
    // The top is at y = 0.5. Ending up there would be a rise of 0.5, more than the 0.3 step plus
    // 0.001 that Move accepts, so the move is run again without the step.
    world.AddStatic(BoxGeometry(Vec3(2, 0.25f, 2)), Transform(Vec3(2.5f, 0.25f, 0)));
    Controller* controller = MakeController();
    const ControllerCollisionFlags flags = controller->Move(Vec3(1.5f, -0.05f, 0), 0.001f, 0.0f, filters);
    EXPECT_EQ(flags, kCollisionSides | kCollisionDown);
    const Vec3 end = Position(*controller);
    // The ledge's face at 0.5 less the radius 0.3 and the skin 0.08.
    EXPECT_NEAR(end.x, 0.5f - 0.38f, 0.01f);
    EXPECT_NEAR(end.y, kControllerRestHeight, 0.01f);
}

TEST_F(ControllerTest, ASlopeSteeperThanTheLimitStopsItAndAGentleOneIsWalkedUp)
{
    struct Case
    {
        float degrees;
        bool climbs;
    };
    // The cosines are 0.5 and 0.866, one on each side of the 0.707 limit.
    const Case cases[] = {{60.0f, false}, {30.0f, true}};
    for (const Case& test : cases)
    {
        // The ramp's surface meets the ground at x = 1 and rises away from the controller.
        const float angle = test.degrees * 3.1415927f / 180.0f;
        // Leans towards -x, so the surface gets higher as x grows.
        const Vec3 normal(-std::sin(angle), std::cos(angle), 0);
        const Quat turn(0, 0, std::sin(angle / 2), std::cos(angle / 2));
        // The centre lies 3, the box's half extent, behind the surface along the normal, which
        // makes the turned top face pass through (1, 0, 0).
        RigidStatic* ramp = world.AddStatic(BoxGeometry(Vec3(3, 3, 3)), Transform(Vec3(1, 0, 0) - normal * 3, turn));
        Controller* controller = MakeController();
        ControllerCollisionFlags flags = 0;
        // Twenty moves ask for 2 along x, well past the foot of the ramp. The flags checked
        // afterwards are those of the last move.
        for (int step = 0; step < 20; ++step)
            flags = controller->Move(Vec3(0.1f, -0.05f, 0), 0.001f, 0.02f, filters);
        const Vec3 end = Position(*controller);
        EXPECT_TRUE(flags & kCollisionDown) << test.degrees << ": grounded";
        if (test.climbs)
            EXPECT_GT(end.y, kControllerRestHeight + 0.3f) << test.degrees;
        else
        {
            EXPECT_NEAR(end.y, kControllerRestHeight, 0.02f) << test.degrees;
            EXPECT_LT(end.x, 1.0f) << test.degrees;
        }
        // Both cases use the same spot, so the controller and ramp of this one have to be gone
        // before the next is built.
        controller->Release();
        world.Forget(ramp);
        world.scene->RemoveActor(*ramp);
        ramp->Release();
    }
}

TEST_F(ControllerTest, ControllersMeetUnlessTheirFilterKeepsThemApart)
{
    Controller* mover = MakeController();
    Controller* other = MakeController(Vec3(2, 0, 0));
    mover->Move(Vec3(3, 0, 0), 0.001f, 0.0f, filters);
    // The centres stay two radii (0.6) and one skin (0.08) apart, which leaves the mover at 1.32.
    EXPECT_NEAR(Position(*mover).x, 2.0f - 0.6f - 0.08f, 0.01f);
    EXPECT_EQ(hits.controllers, std::vector<Controller*>{other});

    KeepControllersApart apart;
    filters.controllerFilter = &apart;
    // Back to the start, so that the second move has to cross the other capsule's place to reach x
    // = 3.
    mover->SetPosition(ExtendedVec3(0, kControllerRestHeight, 0));
    mover->Move(Vec3(3, 0, 0), 0.001f, 0.0f, filters);
    EXPECT_NEAR(Position(*mover).x, 3.0f, 0.01f) << "passed through";
}

TEST_F(ControllerTest, ItsActorFollowsAndInvalidDescriptionsAreRefused)
{
    Controller* controller = MakeController();
    // 0.0005 is shorter than the minimum of 0.001, so nothing is swept and no flag is set.
    EXPECT_EQ(controller->Move(Vec3(0.0005f, 0, 0), 0.001f, 0.0f, filters), 0) << "below the minimum distance";
    controller->Move(Vec3(0, 0, 2), 0.001f, 0.0f, filters);
    EXPECT_NEAR(controller->GetActor()->GetGlobalPose().p.z, 2.0f, 1e-4f);
    EXPECT_TRUE(controller->GetActor()->GetRigidBodyFlags() & kRigidBodyKinematic);

    CapsuleControllerDesc desc;
    desc.material = world.material;
    desc.radius = 0.3f;
    desc.height = 1.4f;
    // The whole capsule is 2 × 0.3 + 1.4 = 2.0 high.
    desc.stepOffset = 3.0f;
    EXPECT_FALSE(desc.IsValid()) << "step offset above the whole capsule";
    EXPECT_EQ(manager->CreateController(desc), nullptr);
    desc.stepOffset = 0.3f;
    desc.material = nullptr;
    EXPECT_FALSE(desc.IsValid());
    desc.material = world.material;
    EXPECT_TRUE(desc.IsValid());
    // Only the first controller counts; the refused description added nothing to the list.
    EXPECT_EQ(manager->GetNbControllers(), 1u);
    world.errors.Take();
}
} // namespace

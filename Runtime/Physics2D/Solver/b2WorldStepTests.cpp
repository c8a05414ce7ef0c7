/*
 * Builds small scenes, steps them and checks what comes out: where bodies rest, when they sleep
 * and wake, what bullets hit and which contact events arrive. Each test makes its own worlds, so
 * none depends on what another left behind. Expected heights and times are worked out from the
 * scene and the tuning values, with a tolerance where the solver leaves a remainder. The last test
 * is stricter and compares whole pyramid runs bit for bit, on one thread and on several.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "Runtime/Physics2D/Solver/TestData/b2WorldTestScenes.h"
#include "Runtime/Physics2D/Solver/b2CapsuleShape.h"
#include "Runtime/Physics2D/Solver/b2EdgeShape.h"
#include "Runtime/Physics2D/Solver/b2Joint.h"
#include "Runtime/Physics2D/Solver/b2Tuning.h"

namespace
{
// With 10 downwards, a fall of h units takes sqrt(h / 5) seconds, the base of the timings below.
const b2Vector2 kGravity{0.0f, -10.0f};

// Steps until the body sleeps; returns the simulated seconds, or -1 if it never does within the limit.
float SecondsUntilAsleep(b2PhysicsWorld& world, const b2PhysicsBody* body, int maxSteps, int positionIterations = 3)
{
    // The world is stepped before the body is looked at, so even a body asleep on entry reports
    // one step. A real result is therefore above zero and cannot be confused with the -1.
    for (int i = 0; i < maxSteps; ++i)
    {
        world.Step(kSceneStep, 8, positionIterations);
        if (!body->IsAwake())
            return float(i + 1) * kSceneStep;
    }
    return -1.0f;
}

TEST(b2WorldStep, AFallingBoxRestsOnTheGroundAndSleepsAfterTheTimeToSleep)
{
    b2PhysicsWorld world(kGravity);
    SceneGround(world);
    b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 2.0f}, 0.5f, 0.5f);

    // The bottom starts at 1.5, so the fall takes sqrt(1.5 / 5), about 0.55 s. The 600 steps allow
    // ten seconds.
    const float asleepAt = SecondsUntilAsleep(world, box, 600);
    ASSERT_GT(asleepAt, 0.0f);
    // It falls for about 0.55 s, then must stay still for the whole time to sleep.
    EXPECT_GT(asleepAt, 0.55f + b2GetTuning().timeToSleep);
    // Resting on its face: both polygons' skins, less the slop the solver leaves.
    EXPECT_NEAR(box->GetPosition().y, 0.5f + 2.0f * b2GetTuning().polygonRadius - b2_linearSlop, 0.002f);
    EXPECT_NEAR(box->GetAngle(), 0.0f, 1e-3f);
    // Compared exactly: falling asleep clears the velocity instead of leaving a small remainder.
    EXPECT_EQ(box->m_LinearVelocity, b2Vector2(0.0f, 0.0f));
}

// Each pairing runs in a world of its own and must come to rest upright, centred and at the height
// worked out from both surfaces.
TEST(b2WorldStep, EveryShapeKindComesToRestOnEveryGroundKind)
{
    b2CircleShape circle;
    circle.m_Radius = 0.5f;
    const b2PolygonShape box = SceneBoxShape(0.5f, 0.25f);
    b2CapsuleShape capsule;
    capsule.m_Vertex1 = {-0.5f, 0.0f};
    capsule.m_Vertex2 = {0.5f, 0.0f};
    capsule.m_Radius = 0.25f;
    b2EdgeShape edge;
    edge.m_Vertex1 = {-20.0f, 0.0f};
    edge.m_Vertex2 = {20.0f, 0.0f};
    const b2PolygonShape slab = SceneBoxShape(20.0f, 0.5f); // top at 0 when placed at y = -0.5

    struct Faller
    {
        const b2Shape* shape;
        float lowest; // from the body origin to the bottom of its core
    };
    // The circle and the capsule rest on their own radius, while the box adds its thin skin to its
    // half height.
    const Faller fallers[] = {{&circle, 0.5f}, {&box, 0.25f + box.m_Radius}, {&capsule, 0.25f}};
    struct Ground
    {
        const b2Shape* shape;
        float y;
    };
    const Ground grounds[] = {{&edge, 0.0f}, {&slab, -0.5f}, {&capsule, 0.0f}};

    for (const Ground& ground : grounds)
    {
        for (const Faller& faller : fallers)
        {
            SCOPED_TRACE(testing::Message() << "shape " << faller.shape->m_Type << " on " << ground.shape->m_Type);
            if (ground.shape == &capsule)
            {
                // A capsule ground is narrow: only the circle is dropped on it, centred.
                if (faller.shape != &circle)
                    continue;
            }
            b2PhysicsWorld world(kGravity);
            SceneBody(world, b2_staticBody, {0.0f, ground.y}, *ground.shape);
            b2PhysicsBody* body = SceneBody(world, b2_dynamicBody, {0.0f, 2.0f}, *faller.shape);
            const float asleepAt = SecondsUntilAsleep(world, body, 600);
            EXPECT_GT(asleepAt, 0.0f);
            // The height of the surface above y = 0: 0.25 for the capsule, the skin for the edge
            // and the slab. A circle on the capsule thus rests at 0.5 + 0.25 less the slop.
            const float groundTop = ground.shape == &capsule ? capsule.m_Radius : ground.shape->m_Radius;
            EXPECT_NEAR(body->GetPosition().y, faller.lowest + groundTop - b2_linearSlop, 0.006f);
            EXPECT_NEAR(body->GetPosition().x, 0.0f, 0.01f);
            EXPECT_NEAR(body->GetAngle(), 0.0f, 0.01f);
        }
    }
}

TEST(b2WorldStep, AStackOfTenBoxesStandsAndSleeps)
{
    b2PhysicsWorld world(kGravity);
    SceneGround(world);
    std::vector<b2PhysicsBody*> boxes;
    // Centres at 0.5, 1.5 and so on up to 9.5 make the faces meet exactly, so the skins overlap
    // from the start and the solver has to push the stack apart without toppling it.
    for (int i = 0; i < 10; ++i)
        boxes.push_back(SceneBox(world, b2_dynamicBody, {0.0f, 0.5f + 1.0f * float(i)}, 0.5f, 0.5f));

    StepScene(world, 600);
    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(boxes[i]->GetPosition().x, 0.0f, 0.01f);
        // Each box stands on the one below: two skins apart less what the weight above presses in.
        const float below = i == 0 ? -0.5f : boxes[i - 1]->GetPosition().y;
        // For the lowest box, below is -0.5, the centre of an imagined box under the ground, so
        // the same two bounds serve for all ten.
        EXPECT_GT(boxes[i]->GetPosition().y - below, 1.0f);
        EXPECT_LT(boxes[i]->GetPosition().y - below, 1.0f + 2.0f * b2GetTuning().polygonRadius);
        EXPECT_FALSE(boxes[i]->IsAwake());
    }
}

// Each way of removing the support must itself wake the box. The solver starts no island from a
// sleeping body, so a box left asleep would hang in the air.
TEST(b2WorldStep, ABoxSleepingOnGroundThatIsTakenAwayWakesAndFalls)
{
    enum class Removal
    {
        DestroyBody,
        DestroyShape,
        Deactivate,
        MakeDynamic,
    };
    for (const Removal removal :
         {Removal::DestroyBody, Removal::DestroyShape, Removal::Deactivate, Removal::MakeDynamic})
    {
        SCOPED_TRACE(int(removal));
        b2PhysicsWorld world(kGravity);
        b2PhysicsBody* ground = SceneGround(world);
        b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 0.5f}, 0.5f, 0.5f);
        ASSERT_GT(SecondsUntilAsleep(world, box, 600), 0.0f);

        switch (removal)
        {
        case Removal::DestroyBody:
            world.DestroyBody(ground);
            break;
        case Removal::DestroyShape:
            ground->DestroyShape(ground->GetShapeList(), true);
            break;
        case Removal::Deactivate:
            ground->SetActive(false);
            break;
        case Removal::MakeDynamic:
            ground->SetType(b2_dynamicBody);
            break;
        }
        EXPECT_TRUE(box->IsAwake());
        // Half a second of free fall is 10 * 0.5 * 0.5 / 2 = 1.25 units, which takes the centre
        // from 0.5 to about -0.75.
        StepScene(world, 30);
        EXPECT_LT(box->GetPosition().y, 0.0f);
    }
}

TEST(b2WorldStep, OneMovingBodyKeepsItsIslandAwake)
{
    b2PhysicsWorld world(kGravity);
    SceneGround(world);
    b2PhysicsBody* bottom = SceneBox(world, b2_dynamicBody, {0.0f, 0.5f}, 0.5f, 0.5f);
    b2PhysicsBody* top = SceneBox(world, b2_dynamicBody, {0.0f, 1.5f}, 0.2f, 0.5f, {1.0f, 0.0f, 0.0f});
    // A lone box with the same start falls asleep meanwhile.
    b2PhysicsBody* alone = SceneBox(world, b2_dynamicBody, {10.0f, 0.5f}, 0.5f, 0.5f);

    for (int i = 0; i < 180; ++i)
    {
        // Set again before each step, so that the solver cannot bring it under the tolerance for
        // good. Over 180 steps the top box slides only 0.15 units and stays on the one beneath.
        top->m_LinearVelocity.x = 0.05f; // above the sleep tolerance, sliding without friction
        world.Step(kSceneStep, 8, 3);
    }
    EXPECT_FALSE(alone->IsAwake());
    EXPECT_TRUE(bottom->IsAwake());
    EXPECT_TRUE(top->IsAwake());
}

TEST(b2WorldStep, ABodyThatMayNotSleepKeepsItsIslandAwake)
{
    b2PhysicsWorld world(kGravity);
    SceneGround(world);
    b2PhysicsBody* bottom = SceneBox(world, b2_dynamicBody, {0.0f, 0.5f}, 0.5f, 0.5f);
    b2PhysicsBody* top = SceneBox(world, b2_dynamicBody, {0.0f, 1.5f}, 0.5f, 0.5f);
    // Cleared on the top box alone; the bottom one must stay awake just because their contact puts
    // both in one island.
    top->m_Flags &= ~b2PhysicsBody::kAutoSleepFlag;

    StepScene(world, 300);
    EXPECT_TRUE(bottom->IsAwake());
    EXPECT_TRUE(top->IsAwake());
}

// Links two bodies without holding them; enough for the islands to walk it.
class LinkJoint final : public b2Joint
{
public:
    explicit LinkJoint(const b2JointDef& def) : b2Joint(def) {}
    // The joint lives in a block from the world's allocator, so this has to name the same size as
    // the Allocate call in the test.
    int32_t GetAllocationSize() const override { return sizeof(LinkJoint); }
    // Counts the solves of the island that holds the joint.
    void PrepareVelocityConstraints(const b2SolverState&) override { ++prepared; }
    void SolveVelocityConstraints(const b2SolverState&) override {}
    // True reports the joint as satisfied; false would tell the island that its positions are not
    // solved yet, and that holds off sleep.
    bool SolvePositionConstraints(const b2SolverState&) override { return true; }
    int prepared = 0;
};

TEST(b2WorldStep, AJointPutsTwoApartBodiesInOneIsland)
{
    b2PhysicsWorld world(kGravity);
    SceneGround(world);
    b2PhysicsBody* restless = SceneBox(world, b2_dynamicBody, {0.0f, 0.5f}, 0.5f, 0.5f);
    // This box may not sleep, and the other touches nothing but the ground. Since a static body
    // does not carry an island further, the joint is the only way the first can keep the second
    // awake.
    restless->m_Flags &= ~b2PhysicsBody::kAutoSleepFlag;
    b2PhysicsBody* linked = SceneBox(world, b2_dynamicBody, {5.0f, 0.5f}, 0.5f, 0.5f);
    b2JointDef def;
    def.bodyA = restless;
    def.bodyB = linked;
    LinkJoint* joint = static_cast<LinkJoint*>(
        world.AddJoint(new (world.GetBlockAllocator()->Allocate(sizeof(LinkJoint))) LinkJoint(def)));

    StepScene(world, 120);
    EXPECT_TRUE(linked->IsAwake());
    // One preparation a step: the joint is reachable from both bodies but is added to the island
    // once.
    EXPECT_EQ(joint->prepared, 120);

    // Without the joint the linked box is in an island of its own again and may fall asleep.
    world.DestroyJoint(joint);
    StepScene(world, 120);
    EXPECT_FALSE(linked->IsAwake());
}

// An island may sleep only once its position solve has reported success, which it cannot do with
// no iterations.
TEST(b2WorldStep, WithoutPositionIterationsNothingSleeps)
{
    b2PhysicsWorld world(kGravity);
    SceneGround(world);
    b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 0.5f}, 0.5f, 0.5f);
    // Below zero means the helper's -1: not asleep within the 300 steps.
    EXPECT_LT(SecondsUntilAsleep(world, box, 300, 0), 0.0f);

    // The same box with position iterations sleeps.
    b2PhysicsWorld other(kGravity);
    SceneGround(other);
    b2PhysicsBody* sleeper = SceneBox(other, b2_dynamicBody, {0.0f, 0.5f}, 0.5f, 0.5f);
    EXPECT_GT(SecondsUntilAsleep(other, sleeper, 300, 3), 0.0f);
}

TEST(b2WorldStep, ABulletStopsAtAThinWallWhereAPlainBodyPassesThrough)
{
    struct Case
    {
        bool bullet;
        bool stopsBeforeTheWall;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}})
    {
        SCOPED_TRACE(c.bullet);
        b2PhysicsWorld world({0.0f, 0.0f});
        // The wall spans x from 4.95 to 5.05. At 10 units a step the plain ball goes from 0 to 10
        // and no step ends on the wall, so only the impact search can notice it.
        SceneBox(world, b2_staticBody, {5.0f, 0.0f}, 0.05f, 2.0f);
        b2PhysicsBody* ball = SceneCircle(world, b2_dynamicBody, {0.0f, 0.0f}, 0.1f);
        ball->SetBullet(c.bullet);
        ball->m_LinearVelocity = {600.0f, 0.0f}; // 10 units a step

        StepScene(world, 2);
        const float x = ball->GetPosition().x;
        if (c.stopsBeforeTheWall)
        {
            // The near face at 4.95 less the ball's radius of 0.1, with 0.01 to spare: 4.86. The
            // lower bound shows that the ball did reach the wall.
            EXPECT_LT(x, 5.0f - 0.05f - 0.1f + 0.01f);
            EXPECT_GT(x, 4.0f);
        }
        else
        {
            // Two unhindered steps end near 20.
            EXPECT_GT(x, 15.0f);
        }
    }
}

// All nine pairings of shape and wall are run, as the sweep query has to work from the proxy of
// each shape kind.
TEST(b2WorldStep, ABulletOfEveryShapeKindStopsAtAThinWallOfEveryKind)
{
    b2CircleShape circle;
    circle.m_Radius = 0.1f;
    const b2PolygonShape box = SceneBoxShape(0.1f, 0.1f);
    b2CapsuleShape capsule;
    capsule.m_Vertex1 = {0.0f, -0.1f};
    capsule.m_Vertex2 = {0.0f, 0.1f};
    capsule.m_Radius = 0.1f;
    const b2Shape* bullets[] = {&circle, &box, &capsule};

    const b2PolygonShape slab = SceneBoxShape(0.05f, 2.0f);
    b2EdgeShape edge;
    edge.m_Vertex1 = {0.0f, -2.0f};
    edge.m_Vertex2 = {0.0f, 2.0f};
    b2CapsuleShape rail;
    rail.m_Vertex1 = {0.0f, -2.0f};
    rail.m_Vertex2 = {0.0f, 2.0f};
    rail.m_Radius = 0.05f;
    const b2Shape* walls[] = {&slab, &edge, &rail};

    for (const b2Shape* wall : walls)
    {
        for (const b2Shape* shape : bullets)
        {
            SCOPED_TRACE(testing::Message() << "bullet " << shape->m_Type << " at wall " << wall->m_Type);
            b2PhysicsWorld world({0.0f, 0.0f});
            SceneBody(world, b2_staticBody, {5.0f, 0.0f}, *wall);
            b2PhysicsBody* bullet = SceneBody(world, b2_dynamicBody, {0.0f, 0.0f}, *shape);
            bullet->SetBullet(true);
            bullet->m_LinearVelocity = {600.0f, 0.0f};
            StepScene(world, 2);
            // The edge has no thickness of its own, so its limit of 4.9 is the loosest and serves
            // for the other walls too, whose faces stand at 4.95.
            EXPECT_LT(bullet->GetPosition().x, 5.0f - 0.1f);
            EXPECT_GT(bullet->GetPosition().x, 4.0f);
        }
    }
}

TEST(b2WorldStep, ABulletHitsAThinDynamicPlankInsteadOfPassingIt)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    b2PhysicsBody* plank = SceneBox(world, b2_dynamicBody, {5.0f, 0.0f}, 0.05f, 2.0f);
    b2PhysicsBody* ball = SceneCircle(world, b2_dynamicBody, {0.0f, 0.0f}, 0.1f, {10.0f, 0.6f, 0.0f});
    ball->SetBullet(true);
    ball->m_LinearVelocity = {600.0f, 0.0f};

    StepScene(world, 1);
    // Measured against the plank's new position, since the blow drives the plank along x as well.
    EXPECT_LT(ball->GetPosition().x, plank->GetPosition().x);
    // The blow went into the plank.
    EXPECT_GT(plank->m_LinearVelocity.x, 0.0f);
    EXPECT_LT(ball->m_LinearVelocity.x, 600.0f);
}

TEST(b2WorldStep, ABulletLandingFlatOnMoreShapesThanTheImpactIslandHoldsStillStopsOnThem)
{
    // Forty posts under a wide plank: at the impact every post touches it, more than an impact island's
    // thirty-two contacts.
    b2PhysicsWorld world({0.0f, 0.0f});
    std::vector<b2PhysicsBody*> posts;
    // Centres run from -9.75 to 9.75 and the tops are at 0.2, all under a plank that reaches from
    // -10 to 10.
    for (int i = 0; i < 40; ++i)
        posts.push_back(SceneCircle(world, b2_staticBody, {-9.75f + 0.5f * float(i), 0.0f}, 0.2f));
    // The underside starts at 0.95. A step at 110 units a second covers about 1.83, so without an
    // impact the centre would end near -0.83, below the posts.
    b2PhysicsBody* plank = SceneBox(world, b2_dynamicBody, {0.0f, 1.0f}, 10.0f, 0.05f);
    plank->SetBullet(true);
    plank->m_LinearVelocity = {0.0f, -110.0f}; // the translation limit per step, all in the first step

    StepScene(world, 1);
    EXPECT_EQ(world.GetContactCount(), 40);
    // A plank lying on the posts has its centre at 0.2 + 0.05 = 0.25, give or take skin and slop.
    EXPECT_GT(plank->GetPosition().y, 0.2f);
    EXPECT_LT(plank->GetPosition().y, 0.3f);
    StepScene(world, 10);
    EXPECT_GT(plank->GetPosition().y, 0.2f);
    EXPECT_NEAR(plank->GetAngle(), 0.0f, 1e-3f);
}

TEST(b2WorldStep, ASleepingBodyHitByAFallingOneWakesAndSleepsAgainOnlyAfterTheTimeToSleep)
{
    b2PhysicsWorld world(kGravity);
    RecordingListener listener;
    world.SetContactListener(&listener);
    SceneGround(world);
    b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 0.5f}, 0.5f, 0.5f);
    ASSERT_GT(SecondsUntilAsleep(world, box, 600), 0.0f);
    // The box's own landing is recorded already, so only a count above this one means that the
    // ball has hit.
    const size_t begunBefore = listener.begun.size();

    b2PhysicsBody* ball = SceneCircle(world, b2_dynamicBody, {0.0f, 3.0f}, 0.25f);
    int hitStep = -1;
    int asleepStep = -1;
    bool woken = false;
    for (int i = 0; i < 900 && asleepStep < 0; ++i)
    {
        world.Step(kSceneStep, 8, 3);
        woken = woken || box->IsAwake();
        if (hitStep < 0 && listener.begun.size() > begunBefore)
            hitStep = i;
        // Asks for the hit first, because the box is also asleep while the ball is still falling.
        if (hitStep >= 0 && !box->IsAwake() && !ball->IsAwake())
            asleepStep = i;
    }
    ASSERT_GE(hitStep, 0);
    ASSERT_GE(asleepStep, 0);
    EXPECT_TRUE(woken);
    // Counting the step of the blow, the pair stays still for the whole time to sleep before it sleeps.
    EXPECT_GE(float(asleepStep - hitStep + 1) * kSceneStep, b2GetTuning().timeToSleep - 1e-4f);
    // Resting on the box puts the ball's centre near 1.25; had it rolled off to the ground it
    // would be near 0.25.
    EXPECT_GT(ball->GetPosition().y, 1.0f);
}

TEST(b2WorldStep, AnEmptyWorldAndAWorldOfStaticBodiesStep)
{
    b2PhysicsWorld empty(kGravity);
    StepScene(empty, 3);
    EXPECT_EQ(empty.GetContactCount(), 0);

    b2PhysicsWorld still(kGravity);
    SceneGround(still);
    // The block stands right on the ground, yet two static bodies must make no contact.
    b2PhysicsBody* block = SceneBox(still, b2_staticBody, {0.0f, 0.5f}, 0.5f, 0.5f);
    StepScene(still, 3);
    EXPECT_EQ(still.GetContactCount(), 0);
    EXPECT_EQ(block->GetPosition(), b2Vector2(0.0f, 0.5f));
}

TEST(b2WorldStep, AStepOfZeroChangesNoPoseOrVelocity)
{
    b2PhysicsWorld world(kGravity);
    SceneGround(world);
    b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 0.6f}, 0.5f, 0.5f);
    b2PhysicsBody* ball = SceneCircle(world, b2_dynamicBody, {3.0f, 4.0f}, 0.5f);
    ball->m_LinearVelocity = {1.0f, -2.0f};
    ball->m_AngularVelocity = 3.0f;
    // Leaves one box near the ground and a ball in flight, so that the zero step meets moving
    // bodies rather than a fresh world.
    StepScene(world, 3);

    const b2Pose boxPose = box->GetPose();
    const b2Pose ballPose = ball->GetPose();
    const b2Vector2 ballVelocity = ball->m_LinearVelocity;
    const float ballSpin = ball->m_AngularVelocity;
    // Both solvers are skipped for a dt of zero, which is why the values below are compared
    // exactly.
    world.Step(0.0f, 8, 3);

    EXPECT_EQ(box->GetPose().p, boxPose.p);
    EXPECT_EQ(box->GetPose().q.s, boxPose.q.s);
    EXPECT_EQ(ball->GetPose().p, ballPose.p);
    EXPECT_EQ(ball->GetPose().q.c, ballPose.q.c);
    EXPECT_EQ(ball->m_LinearVelocity, ballVelocity);
    EXPECT_EQ(ball->m_AngularVelocity, ballSpin);
}

TEST(b2WorldStep, ABodyFasterThanTheTranslationLimitMovesTheLimitAndKeepsHalfItsSpeed)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    b2PhysicsBodyDef def;
    def.type = b2_dynamicBody;
    b2PhysicsBody* body = world.CreateBody(def);
    body->RecomputeMass();
    const float limit = b2GetTuning().maxTranslation;
    // Twice what one step may cover. The solver scales the velocity by a half, and the reduced
    // speed then covers the limit exactly.
    body->m_LinearVelocity = {2.0f * limit / kSceneStep, 0.0f};

    world.Step(kSceneStep, 8, 3);
    EXPECT_FLOAT_EQ(body->GetPosition().x, limit);
    EXPECT_FLOAT_EQ(body->m_LinearVelocity.x, limit / kSceneStep);
}

TEST(b2WorldStep, ABodySpinningFasterThanTheRotationLimitTurnsTheLimitAndKeepsHalfItsSpin)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    b2PhysicsBodyDef def;
    def.type = b2_dynamicBody;
    b2PhysicsBody* body = world.CreateBody(def);
    const float limit = b2GetTuning().maxRotation;
    // Negative, to show that the limit goes by size and keeps the direction of the spin.
    body->m_AngularVelocity = -2.0f * limit / kSceneStep;

    world.Step(kSceneStep, 8, 3);
    EXPECT_FLOAT_EQ(body->GetAngle(), -limit);
    EXPECT_FLOAT_EQ(body->m_AngularVelocity, -limit / kSceneStep);
}

// Neither body is dynamic, so their contact is updated and reported but does not enter an island.
TEST(b2WorldStep, AKinematicBodyOnAStaticOneStaysOutOfIslandsButReportsItsContact)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    RecordingListener listener;
    world.SetContactListener(&listener);
    SceneBox(world, b2_staticBody, {0.0f, 0.0f}, 0.5f, 0.5f);
    b2PhysicsBody* mover = SceneBox(world, b2_kinematicBody, {-3.0f, 0.0f}, 0.5f, 0.5f);
    // The front reaches the block's face at -0.5 after 2 units and the back leaves the other at
    // 0.5 after 4. At 3 units a second that is about 0.67 s and 1.33 s, so one begin and one end
    // both fall within the two seconds.
    mover->m_LinearVelocity = {3.0f, 0.0f};

    StepScene(world, 120);
    EXPECT_EQ(listener.begun.size(), 1u);
    EXPECT_EQ(listener.ended.size(), 1u);
    EXPECT_EQ(listener.postSolves, 0); // never solved
    EXPECT_EQ(mover->m_LinearVelocity, b2Vector2(3.0f, 0.0f));
}

TEST(b2WorldStep, AKinematicPusherWakesASleepingBoxAndShovesItWithoutSlowing)
{
    b2PhysicsWorld world(kGravity);
    SceneGround(world);
    b2PhysicsBody* box = SceneBox(world, b2_dynamicBody, {0.0f, 0.5f}, 0.5f, 0.5f);
    ASSERT_GT(SecondsUntilAsleep(world, box, 600), 0.0f);

    b2PhysicsBody* pusher = SceneBox(world, b2_kinematicBody, {-3.0f, 1.0f}, 0.5f, 1.0f);
    pusher->m_LinearVelocity = {2.0f, 0.0f};
    StepScene(world, 120); // two seconds: the pusher's front goes from -2.5 to 1.5
    EXPECT_TRUE(box->IsAwake());
    // The front ends at 1.5 and the box's half width is 0.5, so its centre must be near 2 or
    // beyond; 0.05 allows for overlap.
    EXPECT_GT(box->GetPosition().x, 1.5f + 0.5f - 0.05f);
    // Exact, because contact impulses must not change the velocity of a kinematic body.
    EXPECT_EQ(pusher->m_LinearVelocity, b2Vector2(2.0f, 0.0f));
    EXPECT_NEAR(pusher->GetPosition().x, 1.0f, 1e-3f);
}

TEST(b2WorldStep, ATriggerBeginsInTheStepItMovesOntoAShape)
{
    b2PhysicsWorld world({0.0f, 0.0f});
    RecordingListener listener;
    world.SetContactListener(&listener);
    SceneBox(world, b2_staticBody, {0.0f, 0.0f}, 0.5f, 0.5f);
    SceneMaterial trigger;
    trigger.sensor = true;
    // Its fat box already overlaps the box's, so the contact exists before the trigger touches.
    b2PhysicsBody* probe = SceneCircle(world, b2_dynamicBody, {-0.77f, 0.0f}, 0.2f, trigger);
    probe->m_LinearVelocity = {6.0f, 0.0f}; // 0.1 a step: the gap of 0.07 closes inside the first step

    world.Step(kSceneStep, 8, 3);
    // The right side goes from -0.57 to about -0.47, past the block's face at -0.5.
    ASSERT_GT(probe->GetPosition().x + 0.2f, -0.5f);
    // The contact update at the start of the step still saw the gap, so this begin comes from the
    // pass over triggers at the end of Step.
    EXPECT_EQ(listener.begun.size(), 1u);
    // Trigger contacts are kept out of the solvers, so nothing is about to be solved.
    EXPECT_EQ(listener.preSolves, 0);
}

TEST(b2WorldStep, APyramidOfTwentyRowsStandsAndFallsAsleep)
{
    b2PhysicsWorld world(kGravity);
    SceneGround(world);
    std::vector<b2PhysicsBody*> boxes;
    // Rows of 20 boxes down to 1 make 210. Each row is shifted by half the spacing of 1.05, so a
    // box stands over the gap between two below.
    for (int row = 0; row < 20; ++row)
        for (int i = 0; i < 20 - row; ++i)
            boxes.push_back(SceneBox(world, b2_dynamicBody,
                                     {float(i) * 1.05f + 0.525f * float(row), 0.5f + float(row) * 1.0f}, 0.5f, 0.5f));
    StepScene(world, 600);
    const b2PhysicsBody* top = boxes.back();
    EXPECT_NEAR(top->GetPosition().x, 19.0f * 0.525f, 0.05f);
    // The last box starts at 19.5, and the skins between the rows lift it a little above that.
    EXPECT_GT(top->GetPosition().y, 19.5f);
    int awake = 0;
    for (const b2PhysicsBody* box : boxes)
        awake += box->IsAwake() ? 1 : 0;
    EXPECT_EQ(awake, 0);
}

// A pyramid that exercises contacts, islands, warm starting and sleep; every pose ends bit for bit alike.
std::vector<float> RunPyramid(int rows, int steps)
{
    // The world is local to the call, so runs on different threads each step their own.
    b2PhysicsWorld world(kGravity);
    SceneGround(world);
    std::vector<b2PhysicsBody*> boxes;
    for (int row = 0; row < rows; ++row)
        for (int i = 0; i < rows - row; ++i)
            boxes.push_back(SceneBox(world, b2_dynamicBody,
                                     {float(i) * 1.05f + 0.525f * float(row), 0.5f + float(row) * 1.0f}, 0.5f, 0.5f));
    StepScene(world, steps);
    // Five floats a box, in the order of creation, so that equal indices in two runs mean the same
    // value of the same box.
    std::vector<float> state;
    for (const b2PhysicsBody* box : boxes)
    {
        state.push_back(box->GetPosition().x);
        state.push_back(box->GetPosition().y);
        state.push_back(box->GetAngle());
        state.push_back(box->m_LinearVelocity.x);
        state.push_back(box->m_LinearVelocity.y);
    }
    return state;
}

TEST(b2WorldStep, APyramidEndsTheSameOnOneThreadAndOnSeveralAtOnce)
{
    const std::vector<float> alone = RunPyramid(8, 240);
    // Repeats the run on this thread first, so that a difference further down points at the
    // threads and not at something left over from an earlier run.
    EXPECT_EQ(RunPyramid(8, 240), alone);

    constexpr int kThreads = 4;
    // Sized before the threads start, so it does not reallocate while they run, and each thread
    // writes only its own element.
    std::vector<std::vector<float>> results(kThreads);
    std::vector<std::thread> threads;
    // The index is captured by value, because the loop goes on changing it while the threads run.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&results, t] { results[t] = RunPyramid(8, 240); });
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
    {
        // Must hold before the comparison below, which reads as many bytes from both.
        ASSERT_EQ(results[t].size(), alone.size());
        // Compares the bits, so even 0 and -0 count as different, which == on floats would let
        // pass.
        EXPECT_EQ(std::memcmp(results[t].data(), alone.data(), alone.size() * sizeof(float)), 0) << t;
    }
}
} // namespace

/*
 * Checks what the 2D physics manager hands on to transforms, bodies, joints and the world. One
 * fixture calls the manager's fixed step and interpolation directly, so the clock stands still and
 * a test picks the moment of each call. The other runs the player loop on a clock the test
 * advances, so fixed steps and interpolation come in frame order. Where a state is hard to reach
 * by simulation, tests write it straight into the solver body or the body's step record, then step
 * once and compare. Table-driven tests share one world between cases, and a test that destroys the
 * 2D state creates it again before it ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Solver/TestData/b2WorldTestScenes.h"
#include "Runtime/Physics2D/TestData/Physics2DWorldTestSupport.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Tools/Serialize/Physics2DSettingsWriter.h"

namespace
{
using physics2dtests::Physics2DWorldTest;

// As a break force or torque this is a limit no reaction exceeds, so a TestJoint left at its
// defaults holds.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class Physics2DManagerTest : public Physics2DWorldTest
{
protected:
    // Runs the fixed steps back to back without an Interpolate call, so transforms read afterwards
    // show the write-back alone.
    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
            m_Manager->FixedUpdate();
    }

    static Vector2f BodyPosition(const Rigidbody2D& body) { return FromSolver(body.GetBody()->GetPosition()); }

    // Takes the position in the space the solver uses, so a child under a moving parent can be
    // compared directly with its own body. Depth is dropped because the solver has none.
    static Vector2f TransformPosition(const Rigidbody2D& body)
    {
        const Vector3f p = body.GetGameObject().QueryTransform()->GetPosition();
        return {p.x, p.y};
    }
};

TEST_F(Physics2DManagerTest, TheStateFillsTheTwoLoopSlotsAndClearsThemWhenItGoes)
{
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    EXPECT_NE(nullptr, slots.frame[kPhysics2DFixedStep]);
    EXPECT_NE(nullptr, slots.frame[kPhysics2DAfterFixedSteps]);
    // The world is never without this body. Other tests that count bodies therefore start from 1,
    // not 0.
    EXPECT_EQ(1, World().GetBodyCount()) << "the ground body";
    EXPECT_EQ(b2_staticBody, GetGroundBody()->GetType());
    EXPECT_FALSE(GetGroundBody()->IsAwake());
    // After this the loop slots must be null, or the next frame would call into a world that no
    // longer exists.
    Physics2DState::Destroy();
    EXPECT_EQ(nullptr, slots.frame[kPhysics2DFixedStep]);
    EXPECT_EQ(nullptr, slots.frame[kPhysics2DAfterFixedSteps]);
    EXPECT_EQ(nullptr, GetPhysics2DWorld());
    // Leaves a live state behind, as the fixture had set up before the test began.
    Physics2DState::Create();
}

// The child is made first and its body first, so link order alone would write it before its parent; its
// transform then ends off its body by the parent's move of the step.
TEST_F(Physics2DManagerTest, ADeeperBodyIsWrittenBackAfterItsParentWhateverTheCreationOrder)
{
    // The extra root pushes the parent to depth 1 and the child to depth 2, which are the list
    // indices checked below.
    Transform& root = *MakeObject("root").QueryTransform();
    GameObject& parent = MakeObject("parent", Vector3f(0, 5, 0), &root);
    GameObject& child = MakeObject("child", Vector3f(3, 0, 0), parent.QueryTransform());
    AddBox(child);
    Rigidbody2D& childBody = AddBody(child);
    AddBox(parent);
    Rigidbody2D& parentBody = AddBody(parent);
    EXPECT_TRUE(m_Manager->IsInDepthList(parentBody, 1));
    EXPECT_TRUE(m_Manager->IsInDepthList(childBody, 2));

    Step(10);
    // Both must really have moved: with a parent that stands still, either order of writing gives
    // the child the same pose and the test would prove nothing.
    EXPECT_LT(BodyPosition(parentBody).y, 5.0f - 0.01f) << "both fall";
    EXPECT_LT(BodyPosition(childBody).y, 5.0f - 0.01f);
    // Writing the parent carries the child's transform along with it; the child's own write must
    // come later to set it onto its body again.
    EXPECT_TRUE(CompareApproximately(BodyPosition(parentBody), TransformPosition(parentBody), 1e-5f));
    EXPECT_TRUE(CompareApproximately(BodyPosition(childBody), TransformPosition(childBody), 1e-5f))
        << TransformPosition(childBody).y << " vs " << BodyPosition(childBody).y;
}

TEST_F(Physics2DManagerTest, OnlyAwakeBodiesAndStaticBodiesUnderAParentAreWrittenBack)
{
    struct Case
    {
        const char* what;
        bool underParent;
        Rigidbody2D::BodyType type;
        bool asleep;
        bool writtenBack;
    };
    // The last two cases differ only in the parent: a static body is skipped on a root and written
    // under a parent, though it does not move by itself.
    const Case cases[] = {
        {"an awake dynamic body", false, Rigidbody2D::kDynamic, false, true},
        {"a sleeping dynamic body", false, Rigidbody2D::kDynamic, true, false},
        {"a static body on a root", false, Rigidbody2D::kStatic, false, false},
        {"a static body under a parent", true, Rigidbody2D::kStatic, false, true},
    };
    Transform& parent = *MakeObject("parent").QueryTransform();
    float x = 0.0f;
    for (const Case& test : cases)
    {
        // Apart, so no contact wakes a sleeper.
        x += 10.0f;
        GameObject& gameObject = MakeObject(test.what, Vector3f(x, 2, 0), test.underParent ? &parent : nullptr);
        AddBox(gameObject);
        Rigidbody2D& body = AddBody(gameObject);
        body.SetBodyType(test.type);
        if (test.asleep)
            body.GetBody()->SetAwake(false);
        // The body moved without its transform (the teleport leaves a sleeper asleep).
        body.GetBody()->SetPose(b2Vector2(x + 5, 7), 0.0f);
        // The body now stands 5 to the right of and 5 above its transform, far beyond the
        // tolerance of 1e-4, so a transform that was left alone cannot pass as following.
        Step();
        // The body's position is read after the step, so whatever an awake dynamic body fell
        // during it is on both sides of the comparison.
        const bool followsBody = CompareApproximately(TransformPosition(body), BodyPosition(body), 1e-4f);
        EXPECT_EQ(test.writtenBack, followsBody) << test.what;
    }
}

TEST_F(Physics2DManagerTest, ATiltAboutXSurvivesTheWriteBackAndOnlyTheTwistFollowsTheBody)
{
    GameObject& gameObject = MakeObject("tilted", Vector3f(0, 0, 2));
    const Quaternionf tilt = AxisAngleToQuaternion(Vector3f::xAxis, 30.0f * 3.14159265f / 180.0f);
    gameObject.QueryTransform()->SetRotation(tilt);
    AddBox(gameObject);
    Rigidbody2D& body = AddBody(gameObject);
    body.GetBody()->SetPose(b2Vector2(0, 0), 0.5f);
    Step();

    // The turn stands on the left, so it is about the world's z axis and comes after the tilt. The
    // reverse product would turn the object about its own tilted axis.
    const Quaternionf expected = TurnAboutZ(body.GetBody()->GetAngle()) * tilt;
    // A quaternion and its negation are the same rotation, so the sign is settled before comparing
    // component by component; the expected w is positive already.
    const Quaternionf written = WithNonNegativeW(gameObject.QueryTransform()->GetRotation());
    EXPECT_NEAR(expected.x, written.x, 1e-5f);
    EXPECT_NEAR(expected.y, written.y, 1e-5f);
    EXPECT_NEAR(expected.z, written.z, 1e-5f);
    EXPECT_NEAR(expected.w, written.w, 1e-5f);
    // The tilt scales z and w by the same cosine of 15 degrees. Their ratio, and with it the twist
    // about z, is still that of a plain turn by 0.5.
    EXPECT_NEAR(0.5f, ZAngle(written), 1e-4f);
    EXPECT_NEAR(2.0f, gameObject.QueryTransform()->GetPosition().z, 1e-6f) << "z is the transform's";
}

TEST(Physics2DInterpolationAlpha, IsTheShareOfTheFixedStepHeldWithinZeroAndOne)
{
    struct Case
    {
        float elapsed;
        float fixedDeltaTime;
        float alpha;
    };
    // 0.005 / 0.02 is 0.25, and 0.05 / 0.02 is 2.5, held at 1. With a fixed step of zero, 0 / 0 is
    // not a number and gives 0, while 0.01 / 0 is infinite and gives 1.
    const Case cases[] = {
        {0.005f, 0.02f, 0.25f}, {0.0f, 0.02f, 0.0f}, {-0.001f, 0.02f, 0.0f},
        {0.05f, 0.02f, 1.0f},   {0.0f, 0.0f, 0.0f},  {0.01f, 0.0f, 1.0f},
    };
    for (const Case& test : cases)
        EXPECT_FLOAT_EQ(test.alpha, InterpolationAlpha(test.elapsed, test.fixedDeltaTime))
            << test.elapsed << " of " << test.fixedDeltaTime;
}

// The time manager here stands at the latest fixed step, so alpha is 0: the previous pose.
TEST_F(Physics2DManagerTest, AnInterpolatedBodyIsPlacedBetweenItsLastTwoPosesAndKeepsItsDepth)
{
    GameObject& gameObject = MakeObject("interpolated", Vector3f(0, 10, 4));
    AddBox(gameObject);
    Rigidbody2D& body = AddBody(gameObject);
    body.SetInterpolation(Rigidbody2D::kInterpolate);
    // A second body without interpolation shows that the count below is of the bodies that ask for
    // it, not of every registered body.
    GameObject& plain = MakeObject("plain", Vector3f(5, 10, 0));
    AddBox(plain);
    AddBody(plain);
    Step(3);
    EXPECT_EQ(1u, m_Manager->GetInterpolationCount()) << "only the body that asks";
    const Rigidbody2DStepRecord& record = body.m_StepRecord;
    ASSERT_TRUE(record.previousPoseValid);
    // The two poses must differ, otherwise the checks below could not tell the previous pose from
    // the current one.
    ASSERT_LT(record.currentPosition.y, record.previousPosition.y);

    m_Manager->Interpolate();
    const Vector3f placed = gameObject.QueryTransform()->GetPosition();
    // With alpha 0 the blend is the previous pose alone, so the transform steps back up to where
    // the body was one step earlier.
    EXPECT_FLOAT_EQ(record.previousPosition.y, placed.y);
    EXPECT_FLOAT_EQ(4.0f, placed.z);
    // The record also notes the pose given to the transform, separately from the simulated poses
    // it blends.
    EXPECT_FLOAT_EQ(placed.y, record.writtenPosition.y);
    EXPECT_LT(record.currentPosition.y, placed.y) << "the current pose is kept for the next step";

    body.SetInterpolation(Rigidbody2D::kNoInterpolation);
    Step();
    EXPECT_EQ(0u, m_Manager->GetInterpolationCount());
}

TEST_F(Physics2DManagerTest, AWorldLeftWithOnlyTheGroundIsMadeAgainWithTheSettingsGravity)
{
    Physics2DSettingsRecord record;
    record.gravity = {1.0f, -3.0f};
    dynamic_array<uint8_t> bytes(kMemTest);
    WritePhysics2DSettings(record, false, bytes);
    // Reading the bytes only fills the settings object; AwakeFromLoad is then called as after a
    // real load, and the gravity is checked in the world that already exists.
    ReadObjectBytes(*m_Settings, bytes);
    m_Settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(-3.0f, World().GetGravity().y) << "loaded gravity reaches the world";

    GameObject& gameObject = MakeObject("box");
    AddBox(gameObject);
    AddBody(gameObject);
    const b2PhysicsWorld* before = GetPhysics2DWorld();
    // Zero gravity marks this world. One made anew would take -3 from the settings, so finding 0
    // after the reset shows that it was kept, which an equal address alone would not prove.
    World().SetGravity(b2Vector2(0, 0));
    Physics2DState::ResetWorldIfEmpty();
    EXPECT_EQ(before, GetPhysics2DWorld()) << "a body remains";
    EXPECT_EQ(0.0f, World().GetGravity().y);

    DestroyObjectWithChecks(&gameObject);
    ASSERT_EQ(1, World().GetBodyCount());
    // With the box gone only the ground body is left, so this event has the world made again. The
    // settings' gravity of (1, -3) replaces the zero that was set by hand.
    GetEngineCallbacks().unusedAssetsUnloaded.Invoke();
    EXPECT_EQ(1, World().GetBodyCount());
    EXPECT_EQ(1.0f, World().GetGravity().x);
    EXPECT_EQ(-3.0f, World().GetGravity().y);
}

// The kinds of pair the engine's filter refuses.
TEST_F(Physics2DManagerTest, LoadedGravityWakesTheSleepingDynamicBodiesItPulls)
{
    struct Case
    {
        const char* name;
        Rigidbody2D::BodyType type;
        float gravityScale;
        bool wokenByGravity;
    };
    const Case cases[] = {
        {"dynamic", Rigidbody2D::kDynamic, 1.0f, true},
        {"weightless", Rigidbody2D::kDynamic, 0.0f, false},
        {"kinematic", Rigidbody2D::kKinematic, 1.0f, false},
    };
    // The solver bodies are kept across both passes, so the same three bodies meet first a gravity
    // of zero and then a pull.
    std::vector<b2PhysicsBody*> bodies;
    for (const Case& c : cases)
    {
        GameObject& gameObject = MakeObject(c.name);
        AddBox(gameObject);
        Rigidbody2D& rigidbody = AddBody(gameObject);
        rigidbody.SetBodyType(c.type);
        bodies.push_back(rigidbody.GetBody());
        // The scale is set on the solver body itself, after the body type, so the weightless case
        // differs from the dynamic one in this value alone.
        bodies.back()->m_GravityScale = c.gravityScale;
    }
    // Loading zero gravity must wake nobody. Loading -4 must wake the dynamic body with scale 1,
    // and neither the one with scale 0 nor the kinematic one.
    for (const Vector2f gravity : {Vector2f(0.0f, 0.0f), Vector2f(0.0f, -4.0f)})
    {
        // Bodies may be awake from their creation or from the pass before, so each pass puts them
        // to sleep first. No step runs in this test, so only the load can wake them.
        for (b2PhysicsBody* body : bodies)
            body->SetAwake(false);
        Physics2DSettingsRecord record;
        record.gravity = {gravity.x, gravity.y};
        dynamic_array<uint8_t> bytes(kMemTest);
        WritePhysics2DSettings(record, false, bytes);
        ReadObjectBytes(*m_Settings, bytes);
        m_Settings->AwakeFromLoad(kDefaultAwakeFromLoad);
        for (size_t i = 0; i < bodies.size(); ++i)
            EXPECT_EQ(gravity.y != 0.0f && cases[i].wokenByGravity, bodies[i]->IsAwake())
                << cases[i].name << " under gravity " << gravity.y;
    }
}

TEST_F(Physics2DManagerTest, TheContactFilterRefusesPairsOfNonDynamicBodiesDisabledCollidersAndIgnoredPairs)
{
    struct Case
    {
        const char* what;
        Rigidbody2D::BodyType typeA; // kStatic with no body: the ground
        bool bodyA;
        bool fullKinematicA;
        bool triggerB;
        bool disableB;
        bool ignorePair;
        bool collides;
    };
    // A pair needs a dynamic side, a kinematic side with full contacts, or a trigger met by a
    // kinematic body. A disabled collider or an ignored pair refuses even the dynamic body that
    // would otherwise collide.
    const Case cases[] = {
        {"two static colliders", Rigidbody2D::kStatic, false, false, false, false, false, false},
        {"kinematic against static", Rigidbody2D::kKinematic, true, false, false, false, false, false},
        {"kinematic with full contacts", Rigidbody2D::kKinematic, true, true, false, false, false, true},
        {"kinematic against a static trigger", Rigidbody2D::kKinematic, true, false, true, false, false, true},
        {"dynamic against static", Rigidbody2D::kDynamic, true, false, false, false, false, true},
        {"a disabled collider", Rigidbody2D::kDynamic, true, false, false, true, false, false},
        {"an ignored pair", Rigidbody2D::kDynamic, true, false, false, false, true, false},
    };
    ContactFilter2D filter;
    for (const Case& test : cases)
    {
        BoxCollider2D& a = MakeBox("a", Vector3f(0, 0, 0));
        // Without a body of its own the collider's shape sits on the ground body, which makes it a
        // static collider.
        if (test.bodyA)
        {
            Rigidbody2D& body = AddBody(a.GetGameObject());
            body.SetBodyType(test.typeA);
            body.SetUseFullKinematicContacts(test.fullKinematicA);
        }
        BoxCollider2D& b = MakeBox("b", Vector3f(0.5f, 0, 0));
        b.SetIsTrigger(test.triggerB);
        ASSERT_EQ(1u, a.GetShapes().size()) << test.what;
        ASSERT_EQ(1u, b.GetShapes().size()) << test.what;
        b2BodyShape* shapeB = b.GetShapes()[0];
        if (test.disableB)
            b.SetEnabled(false);
        // The pair is given as b, a and asked for below as a, b: the order of the two colliders
        // must not matter.
        if (test.ignorePair)
            m_Manager->IgnoreCollision(b, a);
        EXPECT_EQ(test.collides, filter.ShouldCollide(a.GetShapes()[0], shapeB)) << test.what;
        EXPECT_EQ(test.ignorePair, m_Manager->IsCollisionIgnored(&a, &b)) << test.what;
        // Both colliders go before the next case, so each case starts with only the pair it makes
        // itself.
        DestroyObjectWithChecks(&a.GetGameObject());
        DestroyObjectWithChecks(&b.GetGameObject());
    }
}

// The set is keyed by collider addresses. A pair left behind could refuse contact to an unrelated
// collider that is later made at the same address.
TEST_F(Physics2DManagerTest, AColliderThatLeavesTakesItsIgnoredPairsWithIt)
{
    BoxCollider2D& a = MakeBox("a", Vector3f(0, 0, 0));
    BoxCollider2D& b = MakeBox("b", Vector3f(3, 0, 0));
    BoxCollider2D& c = MakeBox("c", Vector3f(6, 0, 0));
    // The leaving collider is given once as the first and once as the second of a pair, so its
    // removal has to look at both places.
    m_Manager->IgnoreCollision(a, b);
    m_Manager->IgnoreCollision(c, a);
    m_Manager->IgnoreCollision(b, c);
    EXPECT_FALSE(m_Manager->IsCollisionIgnored(&a, &a));
    EXPECT_FALSE(m_Manager->IsCollisionIgnored(&a, nullptr));
    // Deactivating rather than destroying keeps the collider's memory valid, so the manager can
    // still be asked about it.
    a.GetGameObject().Deactivate(kNormalDeactivate);
    EXPECT_FALSE(m_Manager->IsCollisionIgnored(&a, &b));
    EXPECT_FALSE(m_Manager->IsCollisionIgnored(&c, &a));
    // Only pairs that name the leaving collider are dropped. The pair of the other two stays and
    // is found in the reverse order as well.
    EXPECT_TRUE(m_Manager->IsCollisionIgnored(&c, &b));
}

// A joint component as a joint kind would link it: its reaction is set by the test.
class TestJoint final : public Joint2DBreakable
{
public:
    // The component and the core joint are borrowed; neither is destroyed by this object.
    TestJoint(Vanto::Component& component, b2Joint* core) : m_Component(component), m_Core(core) {}
    float GetBreakForce() const override { return breakForce; }
    float GetBreakTorque() const override { return breakTorque; }
    b2Joint* GetCoreJoint() const override { return m_Core; }
    // The step rate is ignored, so the reaction is the value the test set, whatever the step
    // length. Any dependence on a tiny step must come from the manager.
    Vector2f GetReactionForce(float) const override { return reactionForce; }
    float GetReactionTorque(float) const override { return reactionTorque; }
    Vanto::Component& GetComponent() override { return m_Component; }
    // The core joint stays as it is; the joint test resets no body's pose.
    void RecreateCoreJoint() override {}

    float breakForce = kInfinity;
    float breakTorque = kInfinity;
    Vector2f reactionForce = Vector2f::zero;
    float reactionTorque = 0.0f;

private:
    Vanto::Component& m_Component;
    b2Joint* m_Core;
};

TEST_F(Physics2DManagerTest, AJointBreaksWhenItsReactionExceedsItsLimitAndIsDestroyed)
{
    struct Case
    {
        const char* what;
        float fixedDeltaTime;
        float breakForce;
        float breakTorque;
        Vector2f reactionForce;
        float reactionTorque;
        bool breaks;
    };
    // (3, 4) has length 5 and holds at a limit of 5, while (3, 4.1) has about 5.08 and breaks.
    // Torque is compared with its sign, so -5 does not exceed 1. At a step of 0.00005 s the
    // reaction counts as zero: 0 is not above 1, but it is above -1.
    const Case cases[] = {
        {"unbreakable", 0.02f, kInfinity, kInfinity, {100, 100}, 100.0f, false},
        {"force above its limit", 0.02f, 5.0f, kInfinity, {3, 4.1f}, 0.0f, true},
        {"force at its limit", 0.02f, 5.0f, kInfinity, {3, 4}, 0.0f, false},
        {"torque above its limit", 0.02f, kInfinity, 1.0f, {0, 0}, 1.5f, true},
        {"a negative torque is no excess", 0.02f, kInfinity, 1.0f, {0, 0}, -5.0f, false},
        {"a tiny step measures nothing", 0.00005f, 1.0f, 1.0f, {10, 10}, 10.0f, false},
        {"a tiny step breaks a negative limit", 0.00005f, -1.0f, kInfinity, {0, 0}, 0.0f, true},
    };
    for (const Case& test : cases)
    {
        m_Time->SetFixedDeltaTime(test.fixedDeltaTime);
        GameObject& gameObject = MakeObject(test.what);
        Rigidbody2D& body = AddBody(gameObject);
        BoxCollider2D& component = AddBox(gameObject);
        // The step may destroy the component, so its ID is kept. The lookup afterwards goes
        // through the registry and never touches the possibly freed component.
        const int32_t componentID = component.GetInstanceID();
        b2Joint* core = Join(World(), GetGroundBody(), body.GetBody(), false);
        TestJoint joint(component, core);
        joint.breakForce = test.breakForce;
        joint.breakTorque = test.breakTorque;
        joint.reactionForce = test.reactionForce;
        joint.reactionTorque = test.reactionTorque;
        m_Manager->LinkJoint(joint);
        Step();
        // Breaking is seen by the component being gone from the registry. The game object is not
        // destroyed with it and is removed at the end of the pass.
        EXPECT_EQ(test.breaks, FindObjectInRegistry(componentID) == nullptr) << test.what;
        // The joint is a local of this pass, so its link must be out of the manager's list before
        // it goes out of scope; the next step would otherwise walk into a dead object.
        joint.link.RemoveFromList();
        DestroyObjectWithChecks(&gameObject);
    }
}
// The world ends before its scene: the components let go of its bodies and shapes, and leave later without
// touching its freed memory.
TEST_F(Physics2DManagerTest, ComponentsOutlivingTheWorldLeaveWithoutTouchingIt)
{
    GameObject& parent = MakeObject("parent");
    Rigidbody2D& body = AddBody(parent);
    // One collider has its shape on the parent's body and the other on the ground body, so both
    // kinds of owner are covered when the world goes.
    BoxCollider2D& onBody = MakeBox("onBody", Vector3f(1, 0, 0), Vector2f::one, 0, parent.QueryTransform());
    BoxCollider2D& onGround = MakeBox("onGround", Vector3f(5, 0, 0));
    // Puts the body into the interpolation list, which must no longer hold it once the world is
    // gone.
    body.SetInterpolation(Rigidbody2D::kInterpolate);
    Step();
    Physics2DState::Destroy();
    EXPECT_EQ(nullptr, body.GetBody());
    EXPECT_TRUE(onBody.GetShapes().empty());
    EXPECT_TRUE(onGround.GetShapes().empty());
    EXPECT_EQ(0u, m_Manager->GetInterpolationCount());
    // These changes would normally alter shapes in the world. Here they have to get by with no
    // world and no shapes.
    onBody.SetSize(Vector2f(2, 2));
    onGround.SetEnabled(false);
    DestroyObjectWithChecks(&parent);
    // The manager outlives the world, so its step and its interpolation must both cope with there
    // being none.
    m_Manager->FixedUpdate();
    m_Manager->Interpolate();
    Physics2DState::Create();
}
TEST_F(Physics2DManagerTest, AnExtrapolatedBodyRunsAheadByItsVelocitiesOrThePendingOnes)
{
    struct Case
    {
        const char* what;
        Vector2f velocity;
        float angularVelocity;
        bool pending;
        Vector2f pendingVelocity;
        float pendingAngularVelocity;
        Vector2f moved;
        float turned;
    };
    // All cases look 0.01 s ahead. A velocity of 2 moves the body 0.02, and a spin of 1 turns it
    // 0.01. With pending values, 3 and -2 give 0.03 and -0.02, and the body's own 2 and 1 play no
    // part.
    const Case cases[] = {
        {"no spin keeps the rotation", {2, 0}, 0.0f, false, {}, 0.0f, {0.02f, 0}, 0.0f},
        {"1 rad/s for 0.01 s", {0, 0}, 1.0f, false, {}, 0.0f, {0, 0}, 0.01f},
        {"pending velocities first", {2, 0}, 1.0f, true, {0, 3}, -2.0f, {0, 0.03f}, -0.02f},
    };
    for (const Case& test : cases)
    {
        GameObject& gameObject = MakeObject(test.what, Vector3f(0, 0, 3));
        Rigidbody2D& body = AddBody(gameObject);
        body.SetInterpolation(Rigidbody2D::kExtrapolate);
        Step(2);
        b2PhysicsBody& core = *body.GetBody();
        // Set after the steps and directly on the solver body, so the fall gathered during the
        // steps is overwritten and the expected move depends on the table alone.
        core.m_LinearVelocity = ToSolver(test.velocity);
        core.m_AngularVelocity = test.angularVelocity;
        Rigidbody2DStepRecord& record = body.m_StepRecord;
        record.linearVelocityPending = record.angularVelocityPending = test.pending;
        record.pendingLinearVelocity = test.pendingVelocity;
        record.pendingAngularVelocity = test.pendingAngularVelocity;
        // Copied beforehand because the record is a live reference; the expected pose must not
        // follow a change made by the call under test.
        const Vector3f current = record.currentPosition;
        const float currentAngle = ZAngle(record.currentRotation);

        // The elapsed time is passed in since the clock of this fixture stands at the latest fixed
        // step, where extrapolation would add nothing.
        m_Manager->InterpolateAt(0.01f, 0.02f);
        const Transform& transform = *gameObject.QueryTransform();
        EXPECT_NEAR(current.x + test.moved.x, transform.GetPosition().x, 1e-5f) << test.what;
        EXPECT_NEAR(current.y + test.moved.y, transform.GetPosition().y, 1e-5f) << test.what;
        EXPECT_FLOAT_EQ(3.0f, transform.GetPosition().z) << test.what;
        EXPECT_NEAR(currentAngle + test.turned, ZAngle(transform.GetRotation()), 1e-5f) << test.what;
        EXPECT_EQ(current.y, record.currentPosition.y) << "the current pose stays for the next step";
        record.linearVelocityPending = record.angularVelocityPending = false;
        DestroyObjectWithChecks(&gameObject);
    }
}

// A one-step move's saved velocities come back after the step, with the drag the move had lifted; a
// static body keeps still and a body with fixed rotation does not spin.
TEST_F(Physics2DManagerTest, PendingVelocitiesAreGivenBackAfterTheStep)
{
    struct Case
    {
        const char* what;
        Rigidbody2D::BodyType type;
        bool fixedRotation;
        Vector2f velocity;
        float angularVelocity;
    };
    // Every case holds back the same velocity (4, 1) and spin 2. The columns are what the solver
    // body should have after the step: nothing for a static body, no spin with frozen rotation.
    const Case cases[] = {
        {"dynamic", Rigidbody2D::kDynamic, false, {4, 1}, 2.0f},
        {"static", Rigidbody2D::kStatic, false, {0, 0}, 0.0f},
        {"fixed rotation", Rigidbody2D::kDynamic, true, {4, 1}, 0.0f},
    };
    for (const Case& test : cases)
    {
        GameObject& gameObject = MakeObject(test.what);
        Rigidbody2D& body = AddBody(gameObject);
        body.SetBodyType(test.type);
        b2PhysicsBody& core = *body.GetBody();
        body.SetConstraints(test.fixedRotation ? Rigidbody2D::kFreezeRotation : 0);
        // Both dampings are lifted by hand, as during a one-step move, so that the drag found
        // after the step was put back by it.
        core.m_LinearDamping = 0.0f;
        core.m_AngularDamping = 0.0f;
        Rigidbody2DStepRecord& record = body.m_StepRecord;
        record.linearVelocityPending = record.angularVelocityPending = true;
        record.pendingLinearVelocity = Vector2f(4, 1);
        record.pendingAngularVelocity = 2.0f;
        Step();
        EXPECT_FALSE(record.linearVelocityPending) << test.what;
        EXPECT_FALSE(record.angularVelocityPending) << test.what;
        // The comparison is exact because the held velocity goes on after the world's step, so
        // neither gravity nor drag of that step has changed it.
        EXPECT_EQ(test.velocity, FromSolver(core.m_LinearVelocity)) << test.what;
        EXPECT_EQ(test.angularVelocity, core.m_AngularVelocity) << test.what;
        EXPECT_EQ(body.GetLinearDrag(), core.m_LinearDamping) << test.what;
        EXPECT_EQ(body.GetAngularDrag(), core.m_AngularDamping) << test.what;
        DestroyObjectWithChecks(&gameObject);
    }
}

TEST_F(Physics2DManagerTest, ABodyWhosePoseIsNoLongerFiniteIsPutBackAtTheOriginAtRest)
{
    GameObject& gameObject = MakeObject("lost", Vector3f(4, 4, 1));
    Rigidbody2D& body = AddBody(gameObject);
    b2PhysicsBody& core = *body.GetBody();
    // Only x is not a number; y and the angle are finite. One bad coordinate is enough to have the
    // whole pose put back.
    core.SetPose(b2Vector2(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0.3f);
    core.m_AngularVelocity = 5.0f;
    Step();
    EXPECT_EQ(0.0f, gameObject.QueryTransform()->GetPosition().x);
    // The solver knows no depth, so the object's own z of 1 survives the reset.
    EXPECT_FLOAT_EQ(1.0f, gameObject.QueryTransform()->GetPosition().z);
    // The spin of 5 set above is gone. Had it been kept, the recovered body would start turning
    // again at once.
    EXPECT_EQ(0.0f, core.m_AngularVelocity);
    EXPECT_EQ(0.0f, core.m_LinearVelocity.x);
    // Checks the solver body as well as the transform, since a body that stayed lost would spoil
    // the next write-back.
    EXPECT_TRUE(std::isfinite(core.GetPosition().y));
}
} // namespace

namespace
{
// Kept outside the fixture because the time source is a plain function, which has no access to a
// fixture's members.
double s_PlayedNow = 0.0;
double PlayedNow()
{
    return s_PlayedNow;
}

// Frames through the frame loop itself, with only the frame clock's slot beside the two the 2D state fills.
class Physics2DPlayedFrameTest : public Physics2DManagerTest
{
protected:
    void SetUp() override
    {
        Physics2DManagerTest::SetUp();
        // Saved after the base set-up, when the 2D state has already filled its two slots. Those
        // two functions are copied out before the table is emptied and then put back.
        m_SavedSlots = GetPlayerLoopSlots();
        PlayerLoopSlots& slots = GetPlayerLoopSlots();
        const PlayerLoopFunction fixedStep = slots.frame[kPhysics2DFixedStep];
        const PlayerLoopFunction afterFixedSteps = slots.frame[kPhysics2DAfterFixedSteps];
        slots = PlayerLoopSlots{};
        slots.frame[kUpdateFrameTime] = [] { GetTimeManager().Update(); };
        slots.frame[kPhysics2DFixedStep] = fixedStep;
        slots.frame[kPhysics2DAfterFixedSteps] = afterFixedSteps;
        // The clock gets its start value before it becomes the time source, so the reset below
        // counts from 1 and not from where an earlier test left it.
        s_PlayedNow = 1.0;
        SetTimeSinceStartupSource(&PlayedNow);
        m_Time->ResetTime(true);
    }

    void TearDown() override
    {
        SetTimeSinceStartupSource(nullptr);
        PlayerLoopSlots& slots = GetPlayerLoopSlots();
        // The two 2D entries are taken from the present table, not from the saved one, so the
        // restore does not bring back entries older than the state's latest.
        m_SavedSlots.frame[kPhysics2DFixedStep] = slots.frame[kPhysics2DFixedStep];
        m_SavedSlots.frame[kPhysics2DAfterFixedSteps] = slots.frame[kPhysics2DAfterFixedSteps];
        slots = m_SavedSlots;
        Physics2DManagerTest::TearDown();
    }

    // The clock moves before the loop runs, because the frame reads the time once at its start.
    // The default of 0.02 s matches the fixed step, which gives about one step a frame.
    void Play(int frames, double frameSeconds = 0.02)
    {
        for (int i = 0; i < frames; ++i)
        {
            s_PlayedNow += frameSeconds;
            PlayerLoop();
        }
    }

private:
    PlayerLoopSlots m_SavedSlots;
};

// The floor lives on the ground body; every change to it is made between frames, as a script would.
TEST_F(Physics2DPlayedFrameTest, AFallingBoxRestsWhereverTheFloorsOffsetSizeAndTransformPutItAndFallsWhenItGoes)
{
    // The floor's top is at 0.5, and the crate's centre rests half its height above that, at 1.0.
    // Each wait of 90 frames is 1.8 s, enough to fall and settle.
    BoxCollider2D& floor = MakeBox("floor", Vector3f::zero, Vector2f(10.0f, 1.0f));
    GameObject& crate = MakeObject("crate", Vector3f(0.0f, 3.0f, 0.0f));
    AddBox(crate);
    AddBody(crate);
    const Transform& crateTransform = *crate.QueryTransform();

    Play(90);
    EXPECT_NEAR(1.0f, crateTransform.GetPosition().y, 0.05f) << "on the floor's top at 0.5";

    // The centre moves to -2 and the top to -1.5, so the crate rests at -1. The crate may be
    // asleep by now, and must be woken to notice that its support is gone.
    floor.SetOffset(Vector2f(0.0f, -2.0f));
    Play(90);
    EXPECT_NEAR(-1.0f, crateTransform.GetPosition().y, 0.05f) << "the resting crate was woken and fell 2";

    // Position and offset add up: -3 and -2 put the floor's centre at -5 and its top at -4.5, so
    // the crate rests at -4.
    floor.GetGameObject().QueryTransform()->SetPosition(Vector3f(0.0f, -3.0f, 0.0f));
    Play(90);
    EXPECT_NEAR(-4.0f, crateTransform.GetPosition().y, 0.05f) << "the floor's move rebuilt it";

    // The centre stays at -5 but half the height is now 0.1. The top drops to -4.9 and the crate
    // to -4.4.
    floor.SetSize(Vector2f(10.0f, 0.2f));
    Play(90);
    EXPECT_NEAR(-4.4f, crateTransform.GetPosition().y, 0.05f) << "a thinner floor";

    floor.SetEnabled(false);
    Play(30);
    EXPECT_LT(crateTransform.GetPosition().y, -5.0f) << "nothing holds it";
}

// Frames of 0.03 s against fixed steps of 0.02 s leave the frame between two steps every other frame.
TEST_F(Physics2DPlayedFrameTest, AFrameBetweenFixedStepsPlacesAFallingBodyByItsMode)
{
    for (const Rigidbody2D::Interpolation mode : {Rigidbody2D::kInterpolate, Rigidbody2D::kExtrapolate})
    {
        GameObject& crate = MakeObject("crate", Vector3f(0.0f, 3.0f, 2.0f));
        AddBox(crate);
        Rigidbody2D& rigidbody = AddBody(crate);
        rigidbody.SetInterpolation(mode);
        const Transform& transform = *crate.QueryTransform();
        // Counts the frames that really end between two steps. With elapsed time always zero both
        // formulas below would be met without testing the blend.
        int between = 0;
        for (int frame = 0; frame < 8; ++frame)
        {
            Play(1, 0.03);
            const Rigidbody2DStepRecord& record = rigidbody.m_StepRecord;
            const float elapsed = static_cast<float>(m_Time->GetCurTime()) - static_cast<float>(m_Time->GetFixedTime());
            // Until a previous pose is recorded there is nothing to blend, so these first frames
            // are not compared.
            if (!record.previousPoseValid)
                continue;
            between += elapsed > 0.0f ? 1 : 0;
            const float alpha = elapsed / 0.02f;
            // Halfway, with 0.01 s elapsed, alpha is 0.5. Interpolation gives the mean of the last
            // two poses, and extrapolation gives the current pose moved on by 0.01 times the
            // velocity.
            const float expected = mode == Rigidbody2D::kInterpolate
                                       ? alpha * record.currentPosition.y + (1.0f - alpha) * record.previousPosition.y
                                       : record.currentPosition.y + elapsed * rigidbody.GetBody()->m_LinearVelocity.y;
            EXPECT_NEAR(expected, transform.GetPosition().y, 1e-5f) << "mode " << mode << ", frame " << frame;
            EXPECT_EQ(2.0f, transform.GetPosition().z);
            EXPECT_EQ(BodyPosition(rigidbody).y, record.currentPosition.y) << "the step's pose stays the body's";
        }
        EXPECT_GE(between, 3) << "mode " << mode;
        // The crate must have fallen, since for a body at rest both modes would place it at the
        // same spot.
        EXPECT_LT(transform.GetPosition().y, 3.0f - 0.01f);
        // The next mode starts at the same place, so this crate has to be gone or the two would
        // collide.
        DestroyObjectWithChecks(&crate);
    }
}

// Between frames a touching collider changes body, a body changes type and an interpolating body goes with
// a collider under it; every following frame steps only what is left.
TEST_F(Physics2DPlayedFrameTest, BodiesAndCollidersChangedBetweenFramesLeaveTheFollowingFramesSound)
{
    MakeBox("floor", Vector3f::zero, Vector2f(20.0f, 1.0f));
    GameObject& left = MakeObject("left", Vector3f(-3.0f, 1.0f, 0.0f));
    AddBox(left);
    Rigidbody2D& leftBody = AddBody(left);
    leftBody.SetInterpolation(Rigidbody2D::kInterpolate);
    GameObject& right = MakeObject("right", Vector3f(3.0f, 1.0f, 0.0f));
    // This body has no collider of its own. The child's box supplies its only shape, so moving
    // that child away later leaves the body without any.
    Rigidbody2D& rightBody = AddBody(right);
    BoxCollider2D& limb = MakeBox("limb", Vector3f::zero, Vector2f::one, 0, right.QueryTransform());
    Play(20, 0.03);
    ASSERT_EQ(rightBody.GetBody(), limb.GetShapesBody());
    // The change of body below has to happen while a contact exists, as that contact refers to the
    // shape that is about to leave.
    ASSERT_NE(nullptr, rightBody.GetBody()->GetContactList()) << "the limb rests on the floor";

    // The shape changes body at once, during the change of parent and before any step.
    ASSERT_TRUE(limb.GetGameObject().QueryTransform()->SetParent(left.QueryTransform()));
    EXPECT_EQ(leftBody.GetBody(), limb.GetShapesBody());
    Play(20, 0.03);
    // The limb keeps its world place when it changes parent: 3 against the left body's -3. That
    // distance of 6 must hold while both move as one body.
    EXPECT_NEAR(leftBody.GetBody()->GetPosition().x + 6.0f, limb.GetGameObject().QueryTransform()->GetPosition().x,
                0.01f)
        << "the limb goes with its new body";

    rightBody.SetBodyType(Rigidbody2D::kStatic);
    // Takes away a body that is in the interpolation list, together with the limb that is now its
    // child.
    DestroyObjectWithChecks(&left);
    EXPECT_EQ(2, World().GetBodyCount()) << "the ground and the right body";
    // These frames must neither step nor interpolate the destroyed body, and the remaining one has
    // just become static and has no shapes.
    Play(20, 0.03);
    EXPECT_EQ(b2_staticBody, rightBody.GetBody()->GetType());
    EXPECT_EQ(2, World().GetBodyCount());
}
} // namespace

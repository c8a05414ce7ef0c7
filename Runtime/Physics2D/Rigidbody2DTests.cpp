#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "Runtime/Animation/AnimatorMoveData.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Solver/b2Joint.h"
#include "Runtime/Physics2D/TestData/Physics2DWorldTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
using physics2dtests::Physics2DWorldTest;

constexpr float kStep = 0.02f; // the fixture's fixed step
constexpr float kDegrees = 0.017453292f;

class Rigidbody2DTest : public Physics2DWorldTest
{
protected:
    void Step(int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
            m_Manager->FixedUpdate();
    }

    Rigidbody2D& MakeBody(const char* name, const Vector3f& position = Vector3f::zero)
    {
        GameObject& gameObject = MakeObject(name, position);
        AddBox(gameObject);
        return AddBody(gameObject);
    }

    static Rigidbody2D& Produce()
    {
        return *static_cast<Rigidbody2D*>(Object::Produce(&TypeOf::Rigidbody2D, 0, kMemTest, kCreateObjectDefault));
    }

    static void Rename(TypeTree& tree, const char* from, const char* to)
    {
        const TypeTreeIterator node = TypeTreeIterator(&tree, 0).FindByPath(from);
        ASSERT_FALSE(node.IsNull()) << from;
        dynamic_array<char>& strings = tree.GetStringBuffer();
        tree.GetNodes()[node.GetPosition()].m_NameStrOffset = static_cast<uint32_t>(strings.size());
        for (const char c : std::string(to))
            strings.push_back(c);
        strings.push_back('\0');
    }
};

TEST_F(Rigidbody2DTest, ANewBodyHasTheDefaults)
{
    Rigidbody2D& body = Produce();
    body.Reset();
    EXPECT_EQ(1.0f, body.GetMass());
    EXPECT_EQ(0.0f, body.GetLinearDrag());
    EXPECT_EQ(0.05f, body.GetAngularDrag());
    EXPECT_EQ(1.0f, body.GetGravityScale());
    EXPECT_TRUE(body.GetSimulated());
    EXPECT_EQ(Rigidbody2D::kStartAwake, body.GetSleepingMode());
    EXPECT_EQ(0, body.GetCollisionDetection());
    EXPECT_EQ(Rigidbody2D::kDynamic, body.GetBodyType());
    EXPECT_EQ(0, body.GetConstraints());
    EXPECT_FALSE(body.GetUseAutoMass());
    DestroyAndFreeObject(&body);
}

TEST_F(Rigidbody2DTest, AStoredBodyReadsBackWithItsSettings)
{
    Rigidbody2D& stored = Produce();
    stored.Reset();
    stored.SetBodyType(Rigidbody2D::kKinematic);
    stored.SetMass(3.5f);
    stored.SetGravityScale(-2.0f);
    stored.SetConstraints(Rigidbody2D::kFreezePositionY | Rigidbody2D::kFreezeRotation);
    stored.SetSleepMode(Rigidbody2D::kStartAsleep);
    Rigidbody2D& read = Produce();
    read.Reset();
    ReadObjectBytes(read, WriteObjectBytes(stored));
    EXPECT_EQ(Rigidbody2D::kKinematic, read.GetBodyType());
    EXPECT_EQ(3.5f, read.GetMass());
    EXPECT_EQ(-2.0f, read.GetGravityScale());
    EXPECT_EQ(Rigidbody2D::kFreezePositionY | Rigidbody2D::kFreezeRotation, read.GetConstraints());
    EXPECT_EQ(Rigidbody2D::kStartAsleep, read.GetSleepingMode());
    DestroyAndFreeObject(&stored);
    DestroyAndFreeObject(&read);
}

// Older layouts held two bools where version 4 has the auto-mass and full-contacts flags: the same bytes
// under a tree whose nodes carry the old names at the old version.
TEST_F(Rigidbody2DTest, OlderStoredBodiesTakeTheirKinematicAndFixedAngleFlags)
{
    struct Case
    {
        int version;
        bool flag; // stored in both bools
        bool renameKinematic;
        bool renameFixedAngle;
        Rigidbody2D::BodyType type;
        bool rotationFrozen;
    };
    const Case cases[] = {
        {3, true, true, false, Rigidbody2D::kKinematic, true},
        {3, false, true, false, Rigidbody2D::kDynamic, true},
        {1, true, true, true, Rigidbody2D::kKinematic, true},
        {1, false, true, true, Rigidbody2D::kDynamic, false},
        // Without the old fields: dynamic, rotation free, whatever the stored type and constraints.
        {1, true, false, false, Rigidbody2D::kDynamic, false},
        {3, true, false, false, Rigidbody2D::kDynamic, true},
        // Version 2 is past the fixed-angle conversion but not the kinematic one.
        {2, false, true, true, Rigidbody2D::kDynamic, true},
        {2, true, true, true, Rigidbody2D::kKinematic, true},
        // Version 4 reads the new fields as they are.
        {4, true, false, false, Rigidbody2D::kStatic, true},
    };
    Rigidbody2D& stored = Produce();
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "version " << test.version << " flag " << test.flag);
        stored.Reset();
        stored.SetBodyType(Rigidbody2D::kStatic);
        stored.SetConstraints(Rigidbody2D::kFreezeRotation);
        // The two bools the old names are put on.
        stored.SetUseFullKinematicContacts(test.flag);
        stored.SetUseAutoMass(test.flag);
        TypeTree tree(kMemTest);
        GenerateTypeTree(stored, tree, 0);
        tree.GetNodes()[0].m_Version = test.version;
        if (test.renameKinematic)
            Rename(tree, "m_UseAutoMass", "m_IsKinematic");
        if (test.renameFixedAngle)
            Rename(tree, "m_UseFullKinematicContacts", "m_FixedAngle");
        Rigidbody2D& read = Produce();
        read.Reset();
        ASSERT_TRUE(SafeReadObjectBytes(tree, WriteObjectBytes(stored), read));
        EXPECT_EQ(test.type, read.GetBodyType());
        EXPECT_EQ(test.rotationFrozen, (read.GetConstraints() & Rigidbody2D::kFreezeRotation) != 0);
        DestroyAndFreeObject(&read);
    }
    DestroyAndFreeObject(&stored);
}

// Stored bytes cut anywhere, in the current form or the oldest one, fail the checked read and leave the
// body within its limits.
TEST_F(Rigidbody2DTest, AStoredBodyCutAnywhereFailsTheCheckedRead)
{
    Rigidbody2D& stored = Produce();
    stored.Reset();
    stored.SetMass(3.0f);
    stored.SetConstraints(Rigidbody2D::kFreezeRotation);
    const dynamic_array<uint8_t> whole = WriteObjectBytes(stored);
    for (const int version : {4, 1})
    {
        TypeTree tree(kMemTest);
        GenerateTypeTree(stored, tree, 0);
        tree.GetNodes()[0].m_Version = version;
        if (version == 1)
        {
            Rename(tree, "m_UseAutoMass", "m_IsKinematic");
            Rename(tree, "m_UseFullKinematicContacts", "m_FixedAngle");
        }
        for (size_t kept = 0; kept < whole.size(); ++kept)
        {
            SCOPED_TRACE(testing::Message() << "version " << version << " kept " << kept);
            dynamic_array<uint8_t> cut(kMemTest);
            cut.assign(whole.begin(), whole.begin() + kept);
            Rigidbody2D& read = Produce();
            read.Reset();
            {
                LogCapture quiet;
                EXPECT_FALSE(SafeReadObjectBytes(tree, cut, read));
            }
            read.CheckConsistency();
            EXPECT_GE(read.GetMass(), 0.0001f);
            EXPECT_LE(read.GetMass(), 1000000.0f);
            DestroyAndFreeObject(&read);
        }
    }
    DestroyAndFreeObject(&stored);
}

TEST_F(Rigidbody2DTest, ConsistencyRepairsStoredValuesOutOfRange)
{
    Rigidbody2D& stored = Produce();
    stored.Reset();
    stored.SetMass(2.0f);
    stored.SetGravityScale(5.0f);
    dynamic_array<uint8_t> bytes = WriteObjectBytes(stored);
    auto replace = [&bytes](float from, float to)
    {
        for (size_t i = 0; i + 4 <= bytes.size(); ++i)
            if (std::memcmp(&bytes[i], &from, 4) == 0)
            {
                std::memcpy(&bytes[i], &to, 4);
                return true;
            }
        return false;
    };
    ASSERT_TRUE(replace(2.0f, 0.0f));  // mass
    ASSERT_TRUE(replace(0.05f, 3e6f)); // angular drag
    ASSERT_TRUE(replace(5.0f, -5e6f)); // gravity scale
    Rigidbody2D& read = Produce();
    ReadObjectBytes(read, bytes);
    read.CheckConsistency();
    EXPECT_EQ(0.0001f, read.GetMass());
    EXPECT_EQ(1000000.0f, read.GetAngularDrag());
    EXPECT_EQ(-1000000.0f, read.GetGravityScale());
    DestroyAndFreeObject(&stored);
    DestroyAndFreeObject(&read);
}

TEST_F(Rigidbody2DTest, MassIsHeldWithinItsLimitsAndRefusedUnderAutoMass)
{
    Rigidbody2D& body = MakeBody("body");
    for (const auto& [given, kept] : {std::pair{0.0f, 0.0001f}, {5e6f, 1e6f}, {-3.0f, 0.0001f}, {2.5f, 2.5f}})
    {
        body.SetMass(given);
        EXPECT_EQ(kept, body.GetMass()) << given;
        EXPECT_FLOAT_EQ(kept, body.GetBody()->GetMass()) << given;
    }
    body.SetUseAutoMass(true);
    body.GetBody()->RecomputeMass(); // the box's area at density 1
    const float autoMass = body.GetMass();
    LogCapture log;
    body.SetMass(9.0f);
    EXPECT_EQ(1u, log.CountOf("Mass cannot be set on the rigid-body when it is using auto-mass."));
    EXPECT_EQ(autoMass, body.GetMass());
}

TEST_F(Rigidbody2DTest, MoveRotationTakesTheShortWayAndLandsAtTheNextStep)
{
    Rigidbody2D& body = MakeBody("body");
    body.SetGravityScale(0.0f);
    body.GetBody()->SetPose(body.GetBody()->GetPosition(), 170.0f * kDegrees);
    body.GetBody()->m_AngularVelocity = 0.5f;
    body.MoveRotation(-170.0f);
    EXPECT_NEAR(20.0f * kDegrees / kStep, body.GetBody()->m_AngularVelocity, 1e-3f) << "+20 degrees, not -340";
    EXPECT_EQ(0.0f, body.GetBody()->m_AngularDamping);
    Step();
    EXPECT_NEAR(190.0f * kDegrees, body.GetBody()->GetAngle(), 1e-3f);
    EXPECT_EQ(0.5f, body.GetBody()->m_AngularVelocity) << "the spin from before the move comes back";
    EXPECT_EQ(body.GetAngularDrag(), body.GetBody()->m_AngularDamping);
}

TEST_F(Rigidbody2DTest, MovePositionIsReachedAtTheNextStepAndTheFirstSavedVelocityComesBack)
{
    Rigidbody2D& body = MakeBody("body", Vector3f(1, 1, 0));
    body.SetGravityScale(0.0f);
    body.GetBody()->m_LinearVelocity = b2Vector2(0.25f, 0.0f);
    body.MovePosition(Vector2f(9, 9)); // replaced below: only the first saved velocity counts
    body.MovePosition(Vector2f(3, -2));
    Step();
    EXPECT_NEAR(3.0f, body.GetBody()->GetPosition().x, 1e-4f);
    EXPECT_NEAR(-2.0f, body.GetBody()->GetPosition().y, 1e-4f);
    EXPECT_EQ(b2Vector2(0.25f, 0.0f), body.GetBody()->m_LinearVelocity);
    const Vector3f written = body.GetGameObject().QueryTransform()->GetPosition();
    EXPECT_NEAR(3.0f, written.x, 1e-4f);
}

TEST_F(Rigidbody2DTest, AStaticBodyRefusesToBeMoved)
{
    Rigidbody2D& body = MakeBody("body", Vector3f(1, 1, 0));
    body.SetBodyType(Rigidbody2D::kStatic);
    LogCapture log;
    body.MovePosition(Vector2f(5, 5));
    body.MoveRotation(45.0f);
    EXPECT_EQ(1u, log.CountOf("Cannot use 'MovePosition' on a static body."));
    EXPECT_EQ(1u, log.CountOf("Cannot use 'MoveRotation' on a static body."));
    EXPECT_FALSE(body.m_StepRecord.linearVelocityPending);
    EXPECT_FALSE(body.m_StepRecord.angularVelocityPending);
}

TEST_F(Rigidbody2DTest, ConstraintsFreezeTheAxesTheyName)
{
    struct Case
    {
        const char* what;
        int32_t constraints;
        int joints;
        bool movesInX, movesInY, turns;
    };
    const Case cases[] = {
        {"x", Rigidbody2D::kFreezePositionX, 1, false, true, true},
        {"x and y", Rigidbody2D::kFreezePositionX | Rigidbody2D::kFreezePositionY, 2, false, false, true},
        {"rotation", Rigidbody2D::kFreezeRotation, 0, true, true, false},
        {"none", 0, 0, true, true, true},
    };
    float x = 0.0f;
    for (const Case& test : cases)
    {
        x += 20.0f;
        Rigidbody2D& body = MakeBody(test.what, Vector3f(x, 10, 0));
        body.SetConstraints(test.constraints);
        EXPECT_EQ(test.joints, int(body.GetFreezeJointX() != nullptr) + int(body.GetFreezeJointY() != nullptr))
            << test.what;
        body.GetBody()->m_LinearVelocity = b2Vector2(3.0f, 0.0f);
        body.MoveRotation(30.0f);
        Step(25);
        const b2Vector2 p = body.GetBody()->GetPosition();
        EXPECT_EQ(test.movesInX, std::abs(p.x - x) > 0.1f) << test.what << " x " << p.x;
        EXPECT_EQ(test.movesInY, std::abs(p.y - 10.0f) > 0.1f) << test.what << " y " << p.y;
        EXPECT_EQ(test.turns, std::abs(body.GetBody()->GetAngle()) > 0.1f) << test.what;
        // The transform follows the body.
        EXPECT_NEAR(p.x, body.GetGameObject().QueryTransform()->GetPosition().x, 1e-4f) << test.what;
    }
}

// The joint is made again at every mass reset, so it holds the centre of mass the colliders give, not the
// body's origin: stopping a sideways slide then turns nothing.
TEST_F(Rigidbody2DTest, TheFreezeJointHoldsTheCentreOfMassOfTheCollidersAddedLater)
{
    GameObject& gameObject = MakeObject("body", Vector3f(0, 10, 0));
    Rigidbody2D& body = AddBody(gameObject);
    body.SetConstraints(Rigidbody2D::kFreezePositionX);
    BoxCollider2D& box = AddBox(gameObject);
    box.SetOffset(Vector2f(1, 0));
    const b2Vector2 centre = b2Transform(body.GetBody()->GetPose(), body.GetBody()->GetLocalCenter());
    ASSERT_NEAR(1.0f, centre.x, 1e-5f);
    body.GetBody()->m_LinearVelocity = b2Vector2(3.0f, 0.0f);
    Step(25);
    const b2Vector2 after = b2Transform(body.GetBody()->GetPose(), body.GetBody()->GetLocalCenter());
    EXPECT_NEAR(1.0f, after.x, 0.01f);
    EXPECT_NEAR(0.0f, body.GetBody()->GetAngle(), 0.01f);
}

TEST_F(Rigidbody2DTest, ChangingTheTypeKeepsTheFreezeJointsOnlyForMovingBodies)
{
    Rigidbody2D& body = MakeBody("body");
    body.SetConstraints(Rigidbody2D::kFreezePositionX | Rigidbody2D::kFreezePositionY);
    EXPECT_EQ(2, World().GetJointCount());
    body.SetBodyType(Rigidbody2D::kStatic);
    EXPECT_EQ(0, World().GetJointCount());
    body.SetBodyType(Rigidbody2D::kKinematic);
    EXPECT_EQ(2, World().GetJointCount());
    DestroyObjectWithChecks(&body.GetGameObject());
    EXPECT_EQ(0, World().GetJointCount());
}

TEST_F(Rigidbody2DTest, MovingTheTransformTeleportsTheBodyButTheInterpolationsOwnWritesDoNot)
{
    Rigidbody2D& body = MakeBody("body", Vector3f(0, 5, 0));
    Transform& transform = *body.GetGameObject().QueryTransform();
    transform.SetPosition(Vector3f(4, 6, 0));
    EXPECT_EQ(b2Vector2(4, 6), body.GetBody()->GetPosition());
    transform.SetRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.5f));
    EXPECT_NEAR(0.5f, body.GetBody()->GetAngle(), 1e-5f);

    body.SetInterpolation(Rigidbody2D::kInterpolate);
    Step(3);
    const b2Vector2 simulated = body.GetBody()->GetPosition();
    // What the interpolation writes: the pose it last wrote, within its tolerance.
    const Vector3f written = body.m_StepRecord.writtenPosition;
    transform.SetPosition(Vector3f(written.x + 0.00005f, written.y, 0));
    EXPECT_EQ(simulated, body.GetBody()->GetPosition());
}

// Root motion reaches the body through the animator's message: a kinematic body is placed, a dynamic one
// turned over the next step, a static one left alone and the record left for the animator.
TEST_F(Rigidbody2DTest, RootMotionMovesKinematicAndDynamicBodiesAndLeavesStaticOnes)
{
    struct Case
    {
        Rigidbody2D::BodyType type;
        bool handled;
    };
    float x = 0.0f;
    for (const Case& test :
         {Case{Rigidbody2D::kKinematic, true}, Case{Rigidbody2D::kDynamic, true}, Case{Rigidbody2D::kStatic, false}})
    {
        SCOPED_TRACE(test.type);
        x += 10.0f;
        Rigidbody2D& body = MakeBody("body", Vector3f(x, 1, 0));
        body.SetBodyType(test.type);
        AnimatorMoveData move;
        move.deltaPosition = Vector3f(0.5f, -0.25f, 0);
        move.rotation = AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.4f);
        body.SendMessageAny(kOnAnimatorMoveBuiltin, MessageData(&move, &TypeOf::RootMotionData));
        EXPECT_EQ(test.handled, move.handled);
        const b2PhysicsBody& core = *body.GetBody();
        if (test.type == Rigidbody2D::kKinematic)
        {
            EXPECT_NEAR(x + 0.5f, core.GetPosition().x, 1e-5f);
            EXPECT_NEAR(0.75f, core.GetPosition().y, 1e-5f);
            EXPECT_NEAR(0.4f, core.GetAngle(), 1e-5f);
        }
        if (test.type == Rigidbody2D::kDynamic)
        {
            EXPECT_NEAR(0.4f / kStep, core.m_AngularVelocity, 1e-3f) << "turned over the next step";
            EXPECT_TRUE(body.m_StepRecord.angularVelocityPending);
        }
        if (test.type == Rigidbody2D::kStatic)
        {
            EXPECT_EQ(b2Vector2(x, 1), core.GetPosition());
        }
    }
}

TEST_F(Rigidbody2DTest, GravityScaleAndNeverSleepingWakeTheBody)
{
    Rigidbody2D& body = MakeBody("body");
    body.SetSleeping(true);
    body.SetGravityScale(0.0f);
    EXPECT_FALSE(body.GetBody()->IsAwake());
    body.SetGravityScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(body.GetBody()->IsAwake()) << "not a number wakes nothing";
    body.SetGravityScale(2e6f);
    EXPECT_EQ(1e6f, body.GetGravityScale());
    EXPECT_TRUE(body.GetBody()->IsAwake());
    body.SetSleeping(true);
    body.SetSleepMode(Rigidbody2D::kStartAsleep);
    EXPECT_FALSE(body.GetBody()->IsAwake()) << "other modes leave the awake state alone";
    body.SetSleepMode(Rigidbody2D::kNeverSleep);
    EXPECT_TRUE(body.GetBody()->IsAwake());
}
} // namespace

namespace
{
// A kinematic body's freeze joints meet a body of no mass on both ends: they push nothing, so the body
// goes where it is moved, its rotation held only by the fixed-rotation flag, and nothing turns NaN.
TEST_F(Rigidbody2DTest, AKinematicBodyUnderFreezeConstraintsMovesWhereToldButDoesNotTurn)
{
    Rigidbody2D& body = MakeBody("kinematic", Vector3f(1, 2, 0));
    body.SetBodyType(Rigidbody2D::kKinematic);
    body.SetConstraints(Rigidbody2D::kFreezePositionX | Rigidbody2D::kFreezeRotation);
    EXPECT_EQ(1, World().GetJointCount());
    body.MovePosition(Vector2f(4, 2));
    body.MoveRotation(90.0f);
    Step();
    const b2Vector2 position = body.GetBody()->GetPosition();
    EXPECT_NEAR(4.0f, position.x, 1e-4f) << "the freeze joint cannot hold a body of no mass";
    EXPECT_NEAR(2.0f, position.y, 1e-4f);
    EXPECT_EQ(0.0f, body.GetBody()->GetAngle()) << "a frozen rotation takes no turn";
    Step(20);
    EXPECT_TRUE(std::isfinite(body.GetBody()->GetPosition().x));
    EXPECT_TRUE(std::isfinite(body.GetBody()->GetAngle()));
    EXPECT_NEAR(4.0f, body.GetBody()->GetPosition().x, 1e-4f) << "the one-step move does not keep going";
}
} // namespace

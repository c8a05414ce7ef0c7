/*
 * Drives a Rigidbody through a test physics world and compares up to three views of it: the values
 * the body stores, the kit actor behind it and the Transform it is written back to. The fixture
 * helpers build objects that carry a body and a box collider. The tests then change the body and
 * read the outcome, either at once or after stepping the world with FixedUpdate. A setter can
 * update the stored value and still leave the actor stale, which is why several tests read both.
 * OldRigidbody supplies data in an earlier stored layout, so that reading it into a present body
 * can be checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Physics/TestData/PhysicsWorldTestSupport.h"
#include "Testing/LogCapture.h"

namespace
{
class RigidbodyTest : public physicstests::PhysicsWorldTest
{
protected:
    // Adds the body before the box, so the collider finds a Rigidbody on its object from the
    // start. With a parent given, the new object hangs below it, which the tests on nested bodies
    // rely on.
    Rigidbody& MakeBoxBody(const char* name, const Vector3f& position, Transform* parent = nullptr)
    {
        GameObject& holder = MakeObject(name, position, parent);
        Rigidbody& body = AddBody(holder);
        Add<BoxCollider>(holder, TypeOf::BoxCollider);
        return body;
    }

    // Expects a box on the body's own object, as MakeBoxBody puts there, because the query result
    // is dereferenced without a null check. The lookup goes through the body, so a test that
    // destroys the body has to fetch the box first.
    static BoxCollider& BoxOf(const Rigidbody& body)
    {
        return *static_cast<BoxCollider*>(body.GetGameObject().QueryComponentByType(&TypeOf::BoxCollider));
    }

    // Reads the actor's pose and not the Transform, so a test can tell where the simulation has
    // the body from what was written back.
    static Vector3f ActorPosition(const Rigidbody& body) { return FromKit(body.GetActor()->GetGlobalPose().p); }
};

TEST_F(RigidbodyTest, MassIsHeldWithinItsBounds)
{
    Rigidbody& body = MakeBoxBody("Body", Vector3f::zero);
    struct Case
    {
        float given;
        float kept;
    };
    // Not-a-number has a row of its own because it compares false with both bounds, so a plain
    // pair of comparisons would let it through. It has to land on the lower bound like 0 and -3,
    // while 5e9 is cut to 1e9 and 2.5 is kept.
    const Case cases[] = {
        {0.0f, 1e-7f}, {-3.0f, 1e-7f}, {std::numeric_limits<float>::quiet_NaN(), 1e-7f}, {5e9f, 1e9f}, {2.5f, 2.5f}};
    for (const Case& test : cases)
    {
        body.SetMass(test.given);
        EXPECT_EQ(test.kept, body.GetMass()) << test.given;
        EXPECT_FLOAT_EQ(test.kept, body.GetActor()->GetMass()) << test.given;
    }
}

// A body as the first layout stored it: one switch for all three rotation axes.
class OldRigidbody final : public Object
{
public:
    OldRigidbody(MemLabelIdentifier label, bool freezeRotation) : Object(label), m_FreezeRotation(freezeRotation) {}
    // Reports the Rigidbody type although the class derives straight from Object, so that what it
    // writes counts as the data of a Rigidbody.
    const TypeRecord* GetType() const override { return &TypeOf::Rigidbody; }
    // The type tree and the written bytes both come from the one Transfer template, so the
    // described layout cannot drift from the data.
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "Rigidbody", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

private:
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        float mass = 2.0f;
        transfer.Transfer(mass, "m_Mass");
        bool useGravity = true;
        transfer.Transfer(useGravity, "m_UseGravity");
        // Padding after the one-byte bool is part of the stored layout; without it
        // m_FreezeRotation would sit at another offset.
        transfer.Align();
        transfer.Transfer(m_FreezeRotation, "m_FreezeRotation");
    }
    bool m_FreezeRotation;
};

TEST_F(RigidbodyTest, TheOldFreezeRotationSwitchReadsAsTheThreeRotationBits)
{
    for (const bool freeze : {true, false})
    {
        OldRigidbody old(kMemTest, freeze);
        Rigidbody& body = AddBody(MakeObject("Old"));
        // Sets a bit beforehand that the old data does not hold. Expecting exactly 0x70 or 0
        // afterwards proves that the read replaces the constraints and does not merge into them.
        body.SetConstraints(Rigidbody::kFreezePositionX);
        ASSERT_TRUE(SafeReadObject(old, body));
        // 0x70 is 0x10, 0x20 and 0x40 together, one bit for each rotation axis.
        EXPECT_EQ(freeze ? 0x70 : 0, body.GetConstraints()) << freeze;
        EXPECT_EQ(2.0f, body.GetMass());
    }
}

TEST_F(RigidbodyTest, ForceModesBecomeKitForcesScaledByTheStoredMass)
{
    struct Case
    {
        int32_t mode;
        float scale;
        int32_t kitMode;
    };
    // With a mass of 4 and a y of 2, a velocity change becomes an impulse of 8 and an acceleration
    // a force of 8, since both have to be multiplied by mass. Force and impulse keep their 2. The
    // unknown mode 7 falls back to an unscaled force.
    const Case cases[] = {{Rigidbody::kForce, 1.0f, static_cast<int32_t>(physkit::ForceMode::kForce)},
                          {Rigidbody::kImpulse, 1.0f, static_cast<int32_t>(physkit::ForceMode::kImpulse)},
                          {Rigidbody::kVelocityChange, 4.0f, static_cast<int32_t>(physkit::ForceMode::kImpulse)},
                          {Rigidbody::kAcceleration, 4.0f, static_cast<int32_t>(physkit::ForceMode::kForce)},
                          {7, 1.0f, static_cast<int32_t>(physkit::ForceMode::kForce)}};
    for (const Case& test : cases)
    {
        const Rigidbody::KitForce force = Rigidbody::ConvertForceMode(Vector3f(1.0f, 2.0f, 3.0f), test.mode, 4.0f);
        EXPECT_EQ(test.kitMode, force.kitMode) << test.mode;
        EXPECT_FLOAT_EQ(2.0f * test.scale, force.vector.y) << test.mode;
    }
}

TEST_F(RigidbodyTest, EqualConstraintsDoNotWakeAndAClearedBitDoes)
{
    Rigidbody& body = MakeBoxBody("Body", Vector3f::zero);
    body.SetConstraints(Rigidbody::kFreezePositionX);
    // Put to sleep after the first call, so that a wake caused by that call cannot hide what the
    // second, equal one does.
    body.GetActor()->PutToSleep();
    body.SetConstraints(Rigidbody::kFreezePositionX);
    EXPECT_TRUE(body.GetActor()->IsSleeping());
    body.SetConstraints(0);
    EXPECT_FALSE(body.GetActor()->IsSleeping());
    // The old single switch is all three rotation bits.
    body.SetFreezeRotation(true);
    EXPECT_EQ(0x70, body.GetConstraints());
    body.SetFreezeRotation(false);
    EXPECT_EQ(0, body.GetConstraints());
}

TEST_F(RigidbodyTest, ABodyAddedAtRunTimeTakesTheExistingColliderAtOnce)
{
    BoxCollider& box = MakeBox("Holder", Vector3f::zero);
    // Guards the premise: before the body exists, the collider's shape sits on an actor that is
    // not dynamic.
    ASSERT_FALSE(box.GetShape()->GetActor()->IsRigidDynamic());
    Rigidbody& body = AddBody(box.GetGameObject());
    // No step runs between adding the body and this check, so the shape has to move to the new
    // actor during AddBody itself.
    EXPECT_EQ(body.GetActor(), box.GetShape()->GetActor());
    EXPECT_EQ(&body, box.GetAttachedRigidbody());
}

TEST_F(RigidbodyTest, DestroyingAChildsBodyMovesItsCollidersToTheParentsBodyElseToAStaticActor)
{
    Rigidbody& parent = MakeBoxBody("Parent", Vector3f::zero);
    Rigidbody& child = MakeBoxBody("Child", Vector3f(0.0f, 3.0f, 0.0f), parent.GetGameObject().QueryTransform());
    BoxCollider& childBox = BoxOf(child);
    ASSERT_EQ(child.GetActor(), childBox.GetShape()->GetActor());
    // The reference child must not be used from here on. childBox stays usable because it is a
    // component of the object, which outlives the body.
    DestroyObjectWithChecks(&child);
    ASSERT_NE(nullptr, childBox.GetShape());
    EXPECT_EQ(parent.GetActor(), childBox.GetShape()->GetActor());

    // Fetched while the parent's body still exists, since BoxOf reaches the box through it.
    BoxCollider& parentBox = BoxOf(parent);
    DestroyObjectWithChecks(&parent);
    ASSERT_NE(nullptr, parentBox.GetShape());
    EXPECT_FALSE(parentBox.GetShape()->GetActor()->IsRigidDynamic());
    ASSERT_NE(nullptr, childBox.GetShape());
    EXPECT_FALSE(childBox.GetShape()->GetActor()->IsRigidDynamic());
}

TEST_F(RigidbodyTest, DeactivatingAndReactivatingKeepsVelocityAndMass)
{
    Rigidbody& body = MakeBoxBody("Body", Vector3f::zero);
    body.SetUseGravity(false);
    body.SetMass(3.0f);
    body.SetVelocity(Vector3f(1.0f, 2.0f, 3.0f));
    // Takes the body out of the scene, so the velocity and mass read after reactivation must have
    // been carried across that gap.
    body.GetGameObject().SetActive(false);
    EXPECT_FALSE(body.IsInScene());
    body.GetGameObject().SetActive(true);
    ASSERT_TRUE(body.IsInScene());
    EXPECT_FLOAT_EQ(2.0f, body.GetVelocity().y);
    EXPECT_FLOAT_EQ(3.0f, body.GetMass());
    EXPECT_FLOAT_EQ(3.0f, body.GetActor()->GetMass());
}

TEST_F(RigidbodyTest, ABodyOfTriggersOnlyHasItsCentreOfMassAtTheOrigin)
{
    Rigidbody& body = MakeBoxBody("Body", Vector3f::zero);
    BoxCollider& box = BoxOf(body);
    box.SetCenter(Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(1.0f, body.GetCenterOfMass().x, 1e-5f) << "a solid shape places it";
    // The box still sits at x = 1, but as a trigger it no longer counts, and with no solid shape
    // left the centre falls back to zero.
    box.SetIsTrigger(true);
    EXPECT_EQ(Vector3f::zero, body.GetCenterOfMass());
}

TEST_F(RigidbodyTest, AnInertiaTensorNotAboveZeroIsRefused)
{
    Rigidbody& body = MakeBoxBody("Body", Vector3f::zero);
    const physkit::Vec3 before = body.GetActor()->GetMassSpaceInertiaTensor();
    LogCapture log;
    // One zero component is enough to refuse the whole vector, so y has to keep the value read
    // before the call.
    body.SetInertiaTensor(Vector3f(1.0f, 0.0f, 1.0f));
    EXPECT_EQ(1u, log.CountOf("Inertia tensor must be larger then zero in all coordinates."));
    EXPECT_EQ(before.y, body.GetActor()->GetMassSpaceInertiaTensor().y);
    body.SetInertiaTensor(Vector3f(2.0f, 3.0f, 4.0f));
    EXPECT_FLOAT_EQ(3.0f, body.GetActor()->GetMassSpaceInertiaTensor().y);
}

TEST_F(RigidbodyTest, AKinematicMoveIsReachedAtTheNextStepNotBefore)
{
    Rigidbody& body = MakeBoxBody("Body", Vector3f::zero);
    body.SetIsKinematic(true);
    Transform& transform = *body.GetGameObject().QueryTransform();
    // For a kinematic body this sets a target for the next step; neither the Transform nor the
    // actor may have moved when the two checks below run.
    body.MovePosition(Vector3f(0.0f, 0.0f, 4.0f));
    EXPECT_EQ(0.0f, transform.GetPosition().z);
    EXPECT_EQ(0.0f, ActorPosition(body).z);
    // A dynamic body in the scene keeps the scene stepping.
    MakeBoxBody("Other", Vector3f(20.0f, 0.0f, 0.0f));
    m_Manager->FixedUpdate();
    EXPECT_FLOAT_EQ(4.0f, ActorPosition(body).z);
    EXPECT_FLOAT_EQ(4.0f, transform.GetPosition().z) << "written back once the move is the body's own";
}

TEST_F(RigidbodyTest, ANonUnitRotationIsRefused)
{
    Rigidbody& body = MakeBoxBody("Body", Vector3f::zero);
    LogCapture log;
    // This quaternion has length 2. It must be refused and not normalised, so the log entry is
    // checked as well as the unchanged rotation.
    body.MoveRotation(Quaternionf(0.0f, 0.0f, 0.0f, 2.0f));
    EXPECT_EQ(1u, log.CountOf("Rotation quaternions must be unit length."));
    EXPECT_FLOAT_EQ(1.0f, body.GetRotation().w);
}

TEST_F(RigidbodyTest, FrozenAxesStayWhereTheTransformHadThem)
{
    Rigidbody& body = MakeBoxBody("Body", Vector3f(0.0f, 2.0f, 0.0f));
    body.SetConstraints(Rigidbody::kFreezePositionY | Rigidbody::kFreezeRotation);
    body.SetVelocity(Vector3f(1.0f, 5.0f, 0.0f));
    EXPECT_EQ(0.0f, body.GetVelocity().y) << "a frozen axis takes no velocity";
    body.SetAngularVelocity(Vector3f(3.0f, 3.0f, 3.0f));
    for (int step = 0; step < 10; ++step)
        m_Manager->FixedUpdate();
    const Transform& transform = *body.GetGameObject().QueryTransform();
    EXPECT_NEAR(2.0f, transform.GetPosition().y, 1e-4f) << "gravity does not move a frozen axis";
    // The x axis is free, so the body has to travel along it; this shows that the steps really ran
    // and that the freeze is per axis.
    EXPECT_GT(transform.GetPosition().x, 0.1f);
    // The absolute value is taken because a quaternion and its negative describe the same
    // rotation.
    EXPECT_NEAR(1.0f, std::fabs(transform.GetRotation().w), 1e-4f);
}

TEST_F(RigidbodyTest, TheWriteBackPlacesParentsBeforeTheirChildren)
{
    Rigidbody& parent = MakeBoxBody("Parent", Vector3f(0.0f, 10.0f, 0.0f));
    Rigidbody& child = MakeBoxBody("Child", Vector3f(5.0f, 0.0f, 0.0f), parent.GetGameObject().QueryTransform());
    // The two bodies move along different axes. The child has no velocity in z, so motion wrongly
    // taken over from the parent would show up there.
    parent.SetVelocity(Vector3f(0.0f, 0.0f, 3.0f));
    child.SetVelocity(Vector3f(-2.0f, 0.0f, 0.0f));
    for (int step = 0; step < 5; ++step)
    {
        m_Manager->FixedUpdate();
        // A child written before its parent would be carried off its own simulated pose by the parent's.
        const Vector3f shown = child.GetGameObject().QueryTransform()->GetPosition();
        const Vector3f simulated = ActorPosition(child);
        EXPECT_NEAR(simulated.x, shown.x, 1e-4f) << step;
        EXPECT_NEAR(simulated.z, shown.z, 1e-4f) << step;
    }
}

TEST_F(RigidbodyTest, ExtrapolationKeepsTheRotationOfABodyThatDoesNotTurn)
{
    Rigidbody& body = MakeBoxBody("Body", Vector3f::zero);
    body.SetUseGravity(false);
    // A turn of 45 degrees about y: the sine and cosine of 22.5 degrees. A rotation other than
    // identity is needed to notice when extrapolation resets it.
    body.GetGameObject().QueryTransform()->SetRotation(Quaternionf(0.0f, 0.38268343f, 0.0f, 0.92387953f));
    body.SetInterpolation(Rigidbody::kExtrapolate);
    body.SetVelocity(Vector3f(1.0f, 0.0f, 0.0f));
    body.SetAngularVelocity(Vector3f::zero);
    m_Manager->FixedUpdate();
    m_Manager->Interpolate();
    const Quaternionf rotation = body.GetGameObject().QueryTransform()->GetRotation();
    EXPECT_NEAR(0.38268343f, rotation.y, 1e-5f);
    EXPECT_NEAR(0.92387953f, rotation.w, 1e-5f);
    // With no angular velocity there is no turning axis to normalise, and a division by that zero
    // length would give not-a-number. The checks above cover y and w; this one covers x.
    EXPECT_FALSE(std::isnan(rotation.x));
}
} // namespace

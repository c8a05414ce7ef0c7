/*
 * Puts character controllers into a small physics world, moves them and checks the result in three
 * places: the transform, the kit's controller and the captured log or messages. The fixture lays
 * one ground box, and each test adds the walls, riders or layers it needs. Most expected positions
 * are worked out from a box face minus the capsule's reach. Since the setters of the controller
 * only store their value, tests that change the radius, step or slope must build the controller
 * afterwards for the value to count.
 */
#include "Runtime/Physics/CharacterController.h"

#include <gtest/gtest.h>

#include "Runtime/Animation/AnimatorMoveData.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Physics/TestData/PhysicsWorldTestSupport.h"
#include "Runtime/Serialize/TypeTreeGenerator.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Shims/PhysicsKit/Controller.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/PhysicsManagerWriter.h"

namespace
{
// A new controller without a renderer (height 2, radius 0.5, skin 0.08) resting on a ground at y = 0.
constexpr float kCharacterRestHeight = 1.08f;
// How near the capsule's axis gets to an upright face: radius plus skin, 0.58. A wall whose face
// is at x = 1 therefore stops the character at x = 0.42.
constexpr float kCharacterReach = 0.5f + 0.08f;

// Lives at namespace scope so that the lambda given as time source can read it without a capture.
double s_CharacterControllerClock = 0.0;

class CharacterControllerTest : public physicstests::PhysicsWorldTest
{
protected:
    // The base fixture is set up first, then the class registers its message callbacks, and only
    // then are they resolved. The ground box is 1 high around y = -0.5, which puts its top at y =
    // 0.
    void SetUp() override
    {
        PhysicsWorldTest::SetUp();
        CharacterController::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        MakeBox("Ground", Vector3f(0, -0.5f, 0), Vector3f(40, 1, 40));
    }

    // The object is active, so the kit's controller already exists when this returns and tests can
    // use it at once.
    CharacterController& MakeCharacter(const char* name, const Vector3f& position)
    {
        return Add<CharacterController>(MakeObject(name, position), TypeOf::CharacterController);
    }
};

TEST_F(CharacterControllerTest, AStepOffsetAboveTheCapsuleIsRefusedWithItsMessage)
{
    GameObject& object = MakeObject("Tall step", Vector3f(0, kCharacterRestHeight, 0));
    // With the object inactive, adding the component builds no controller, so the bad settings are
    // in place before Activate makes the first attempt.
    object.Deactivate(kNormalDeactivate);
    auto& character = Add<CharacterController>(object, TypeOf::CharacterController);
    character.SetRadius(0.3f);
    // The limit here is the whole capsule: a cylinder of 2 - 2 * 0.3 = 1.4 plus 0.3 * 2 gives 2.0,
    // and 3.0 is above it.
    character.SetStepOffset(3.0f);
    LogCapture log;
    object.Activate();
    EXPECT_EQ(character.GetController(), nullptr);
    EXPECT_EQ(character.GetShape(), nullptr);
    const std::vector<LogCapture::Message> messages = log.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Step Offset must be less or equal to <scaled Height> + <scaled Radius> * 2");
    EXPECT_EQ(messages[0].instanceID, character.GetInstanceID());
    EXPECT_EQ(character.Move(Vector3f(1, 0, 0)), 0u) << "no controller, no move";
}

TEST_F(CharacterControllerTest, ASlopeLimitAboveNinetyClampsItsCosineAndStaysValid)
{
    CharacterController& character = MakeCharacter("Steep", Vector3f(0, kCharacterRestHeight, 0));
    LogCapture log;
    character.SetSlopeLimit(120.0f);
    // The setter has only stored the angle; this second Create replaces the controller made with
    // 45 degrees.
    character.Create(nullptr);
    ASSERT_NE(character.GetController(), nullptr);
    // The kit holds the cosine of the limit. That of 120 degrees is -0.5, which is raised to 0.
    EXPECT_EQ(character.GetController()->GetSlopeLimit(), 0.0f);
    EXPECT_EQ(log.Count(), 0u) << "only an invalid description shows the slope messages";
    float radius = 0.0f;
    float height = 0.0f;
    character.GetScaledRadiusAndHeight(radius, height);
    EXPECT_FLOAT_EQ(radius, 0.5f);
    // The kit's height leaves out the two caps: 2 - 2 * 0.5 = 1.
    EXPECT_FLOAT_EQ(height, 1.0f);
}

// A controller as class version 1 stored it.
class OldCharacterController final : public Object
{
public:
    explicit OldCharacterController(MemLabelIdentifier label) : Object(label) {}
    // Answers with the record of the real class, so that what this stand-alone object writes is
    // read as a CharacterController.
    const TypeRecord* GetType() const override { return &TypeOf::CharacterController; }
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "CharacterController", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

private:
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // The version goes into the stream before the field. The slope is the one field written,
        // so a reader finds none of the others.
        transfer.SetVersion(1);
        float slope = 60.0f;
        transfer.Transfer(slope, "m_SlopeLimit");
    }
};

TEST_F(CharacterControllerTest, AVersionOneSlopeLimitLoadsAtMostFortyFive)
{
    CharacterController& character = MakeCharacter("Old", Vector3f(0, kCharacterRestHeight, 0));
    OldCharacterController old(kMemTest);
    ASSERT_TRUE(SafeReadObject(old, character));
    // The stored 60 is cut to 45 because of the version alone; the same 60 written by the current
    // class below comes through whole.
    EXPECT_EQ(character.GetSlopeLimit(), 45.0f);
    character.SetSlopeLimit(60.0f);
    CharacterController& copy = MakeCharacter("Copy", Vector3f(5, kCharacterRestHeight, 0));
    ASSERT_TRUE(SafeReadObject(character, copy));
    EXPECT_EQ(copy.GetSlopeLimit(), 60.0f) << "the current version keeps its slope";
}

TEST_F(CharacterControllerTest, AMoveSlidesAlongAWallMovesTheTransformAndReportsTheGround)
{
    MakeBox("Wall", Vector3f(1.5f, 2, 0), Vector3f(1, 4, 40));
    CharacterController& character = MakeCharacter("Walker", Vector3f(0, kCharacterRestHeight, 0));
    // The wall's near face is at x = 1, so x ends at 1 - 0.58 = 0.42 while z runs its full 1. The
    // slight downward part presses the capsule on the ground, which is what earns the down flag.
    const uint32_t flags = character.Move(Vector3f(1, -0.1f, 1));
    EXPECT_EQ(flags, physkit::kCollisionSides | physkit::kCollisionDown);
    EXPECT_TRUE(character.IsGrounded());
    const Vector3f position = character.GetGameObject().QueryTransform()->GetPosition();
    EXPECT_NEAR(position.x, 1.0f - kCharacterReach, 0.01f);
    EXPECT_NEAR(position.z, 1.0f, 0.01f);
    EXPECT_NEAR(position.y, kCharacterRestHeight, 0.01f);
    const physkit::ExtendedVec3 kit = character.GetController()->GetPosition();
    EXPECT_NEAR(kit.x, position.x, 1e-5);
    // 0.5 + 1.0 / 2 = 1.0; the skin is not part of the bounds.
    EXPECT_NEAR(character.GetBounds().m_Extent.y, 1.0f, 1e-5f) << "radius + cylinder / 2";
}

TEST_F(CharacterControllerTest, ItPassesThroughColliderOnItsOwnChildren)
{
    CharacterController& character = MakeCharacter("Carrier", Vector3f(0, kCharacterRestHeight, 0));
    // Stands in the way of the move along x, but as a child of the character it must not block it.
    MakeBox("Carried", Vector3f(1, 0, 0), Vector3f(0.5f, 0.5f, 0.5f), character.GetGameObject().QueryTransform());
    MakeBox("Other", Vector3f(2, kCharacterRestHeight, 3), Vector3f(1, 1, 1));
    character.Move(Vector3f(2, 0, 0));
    EXPECT_NEAR(character.GetGameObject().QueryTransform()->GetPosition().x, 2.0f, 0.01f) << "through its child";
    character.Move(Vector3f(0, 0, 3));
    // The box is 1 deep around z = 3, so its near face is at 2.5 and the character stops at 1.92.
    EXPECT_NEAR(character.GetGameObject().QueryTransform()->GetPosition().z, 2.5f - kCharacterReach, 0.01f)
        << "stopped by someone else's box";
}

TEST_F(CharacterControllerTest, SettingThePositionResetsTheFallSpeedAndTurningLeavesTheCapsule)
{
    SetTimeSinceStartupSource([] { return s_CharacterControllerClock; });
    s_CharacterControllerClock = 10.0;
    m_Time->ResetTime(true);
    m_Time->Update();
    s_CharacterControllerClock += 0.1;
    m_Time->Update();
    // Read back from the time manager instead of taken as 0.1, so the expected values follow the
    // step it really made.
    const float dt = m_Time->GetDeltaTime();
    ASSERT_GT(dt, 0.0f);

    CharacterController& character = MakeCharacter("Falling", Vector3f(0, 20, 0));
    struct Case
    {
        float gravityWeight;
        float fallFactor; // of dt × fall speed in the vertical move
    };
    // At weight 1 gravity alone moves the character: with dt = 0.1 the fall speed is -0.981 and y
    // becomes 20 - 0.0981. Weight 2 gives the same, so the weight counts as at most 1. At weight 0
    // the animator's 0.5 is used and y becomes 20.5, yet the fall speed still builds up.
    for (const Case& test : {Case{1.0f, 1.0f}, Case{2.0f, 1.0f}, Case{0.0f, 0.0f}})
    {
        // Undoes the previous case: a position set from outside clears the fall speed as well.
        character.GetGameObject().QueryTransform()->SetPosition(Vector3f(0, 20, 0));
        EXPECT_EQ(character.GetFallSpeed(), 0.0f);
        AnimatorMoveData data;
        data.gravityWeight = test.gravityWeight;
        data.deltaPosition = Vector3f(0, 0.5f, 0);
        data.rotation = Quaternionf::identity();
        character.ApplyAnimatorMove(data);
        EXPECT_TRUE(data.handled);
        const float fall = dt * -9.81f;
        EXPECT_FLOAT_EQ(character.GetFallSpeed(), fall);
        const float expected = 20.0f + test.fallFactor * dt * fall + (1.0f - test.fallFactor) * 0.5f;
        EXPECT_NEAR(character.GetGameObject().QueryTransform()->GetPosition().y, expected, 1e-4f) << test.gravityWeight;
    }
    character.GetGameObject().QueryTransform()->SetRotation(AxisAngleToQuaternion(Vector3f::zAxis, 1.0f));
    EXPECT_NE(character.GetFallSpeed(), 0.0f) << "turning keeps the fall";
    const physkit::ExtendedVec3 kit = character.GetController()->GetPosition();
    EXPECT_NEAR(kit.y, character.GetGameObject().QueryTransform()->GetPosition().y, 1e-5);
    character.GetGameObject().QueryTransform()->SetPosition(Vector3f(3, 10, 0));
    EXPECT_EQ(character.GetFallSpeed(), 0.0f);
    EXPECT_NEAR(character.GetController()->GetPosition().x, 3.0, 1e-5);
    SetTimeSinceStartupSource(nullptr);
}

TEST_F(CharacterControllerTest, NoControllerHearsTheTransformMovesAMoveMakes)
{
    CharacterController& carrier = MakeCharacter("Carrier", Vector3f(0, kCharacterRestHeight, 0));
    // The rider is a child with a controller of its own, so the carrier's move shifts its
    // transform without any call on the rider.
    GameObject& riderObject = MakeObject("Rider", Vector3f(0, 5, 0), carrier.GetGameObject().QueryTransform());
    auto& rider = Add<CharacterController>(riderObject, TypeOf::CharacterController);
    ASSERT_NE(rider.GetController(), nullptr);
    carrier.Move(Vector3f(1, 0, 0));
    EXPECT_NEAR(carrier.GetController()->GetPosition().x, 1.0, 1e-4);
    EXPECT_NEAR(riderObject.QueryTransform()->GetPosition().x, 1.0f, 1e-4f) << "the child's transform goes along";
    EXPECT_NEAR(rider.GetController()->GetPosition().x, 0.0, 1e-6) << "its capsule stays where it was";
    // The capsule catches up with the whole world position, so x jumps to 1 although this call
    // changes only the local z.
    riderObject.QueryTransform()->SetLocalPosition(Vector3f(0, 5, 1));
    EXPECT_NEAR(rider.GetController()->GetPosition().x, 1.0, 1e-4) << "a move of its own transform is heard";
}

TEST_F(CharacterControllerTest, EachHitIsToldAndAReceiverThatEndsTheControllerEndsTheDelivery)
{
    MakeBox("Wall", Vector3f(1.5f, 2, 0), Vector3f(1, 4, 40));
    CharacterController& character = MakeCharacter("Walker", Vector3f(0, kCharacterRestHeight, 0));
    std::vector<std::string> log;
    auto& probe = physicstests::PhysicsMessageProbe::Attach(character.GetGameObject(), "Walker", -1, log);
    character.Move(Vector3f(1, -0.1f, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"Walker:OnControllerColliderHit:", "Walker:OnControllerColliderHit:"}))
        << "the wall and the ground";

    log.clear();
    // Setting the position brings the capsule back too, so the next move meets the same wall and
    // ground.
    character.GetGameObject().QueryTransform()->SetPosition(Vector3f(0, kCharacterRestHeight, 0));
    // Disabling the component destroys the controller in the middle of Move. The flags are still
    // returned, but the second hit is not sent and the transform is not written.
    probe.onControllerHit = [&] { character.SetEnabled(false); };
    EXPECT_EQ(character.Move(Vector3f(1, -0.1f, 0)), physkit::kCollisionSides | physkit::kCollisionDown);
    EXPECT_EQ(log.size(), 1u) << "the rest of the move's hits are dropped";
    EXPECT_EQ(character.GetController(), nullptr);
    EXPECT_EQ(character.GetGameObject().QueryTransform()->GetPosition().x, 0.0f) << "the transform stays";
}

TEST_F(CharacterControllerTest, ControllersOnLayersThatDoNotCollidePassThroughEachOther)
{
    PhysicsManagerRecord record;
    // Both halves of the matrix are cleared, so the pair is off whichever layer is looked up
    // first.
    record.layerCollisionMatrix[8] &= ~(1u << 9);
    record.layerCollisionMatrix[9] &= ~(1u << 8);
    dynamic_array<uint8_t> bytes(kMemTest);
    WritePhysicsManager(record, false, bytes);
    ReadObjectBytes(*m_Manager, bytes);

    CharacterController& mover = MakeCharacter("Mover", Vector3f(0, kCharacterRestHeight, 0));
    CharacterController& other = MakeCharacter("Other", Vector3f(3, kCharacterRestHeight, 0));
    mover.Move(Vector3f(4, 0, 0));
    // Two radii and one skin lie between the axes, 3 - 1 - 0.08 = 1.92: the skin of the standing
    // character does not count.
    EXPECT_NEAR(mover.GetGameObject().QueryTransform()->GetPosition().x, 3.0f - 1.0f - 0.08f, 0.01f) << "blocked";

    mover.GetGameObject().SetLayer(8);
    other.GetGameObject().SetLayer(9);
    mover.GetGameObject().QueryTransform()->SetPosition(Vector3f(0, kCharacterRestHeight, 0));
    mover.Move(Vector3f(4, 0, 0));
    EXPECT_NEAR(mover.GetGameObject().QueryTransform()->GetPosition().x, 4.0f, 0.01f) << "passed through";
}

TEST_F(CharacterControllerTest, AControllerIsNeverATriggerNorABody)
{
    CharacterController& character = MakeCharacter("Solid", Vector3f(0, kCharacterRestHeight, 0));
    LogCapture log;
    character.SetIsTrigger(true);
    EXPECT_FALSE(character.GetIsTrigger());
    EXPECT_EQ(log.CountOf("A Character Controller cannot be a trigger."), 1u);
    // The controller's actor is kinematic, but no Rigidbody component stands behind it.
    EXPECT_EQ(character.GetAttachedRigidbody(), nullptr);
    RaycastHit hit;
    // The ray starts outside the capsule and runs through its middle.
    ASSERT_TRUE(m_Manager->Raycast(Vector3f(-5, kCharacterRestHeight, 0), Vector3f(1, 0, 0), 10.0f, -1, 0, hit));
    EXPECT_EQ(hit.collider, &character) << "queries find its capsule";
}
} // namespace

// The thin physics, light and navigation component handles over fake natives that record what reaches
// them: value arguments by address, zero-filled results, and the fixed force mode.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "ScriptingAPI/AI/NavMeshAgent.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Physics/BoxCollider.h"
#include "ScriptingAPI/Physics/CharacterController.h"
#include "ScriptingAPI/Physics/Joint.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "ScriptingAPI/Physics2D/BoxCollider2D.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"

namespace physicscomponentsfaketests
{
using scriptingapifakes::ScriptingApiFakeTest;
using VantoEngine::Bounds;
using VantoEngine::BoxCollider;
using VantoEngine::BoxCollider2D;
using VantoEngine::CharacterController;
using VantoEngine::Collider;
using VantoEngine::CollisionFlags;
using VantoEngine::Color;
using VantoEngine::ForceMode;
using VantoEngine::Joint;
using VantoEngine::Light;
using VantoEngine::LightShadows;
using VantoEngine::Quaternion;
using VantoEngine::Rigidbody;
using VantoEngine::Vector2;
using VantoEngine::Vector3;
using VantoEngine::AI::NavMeshAgent;

// What the component natives were given, in call order, and what they answer. Getters write their
// answer only while `write` is set, so a result the engine leaves alone shows as zero.
struct PhysicsComponentFakes
{
    // Filled by the fakes that go through PhysicsComponentNote or PhysicsComponentAnswer and by
    // the rotation fake. Getters that return by value, such as get_drag, add nothing, so an exact
    // comparison of this list says nothing about them.
    std::vector<std::string> calls;
    // The handle given to the last fake that recorded a call. By-value getters leave it alone, so
    // it still names the handle of the recording call before them.
    scriptrt::ManagedObject* self = nullptr;
    // One slot shared by every Vector3 native here: setters store into it and getters answer from
    // it. Each setter overwrites the one before, so a test has to check it right after the call it
    // is about.
    Vector3 vector3;
    Vector2 vector2;
    Quaternion quaternion;
    Color color;
    Bounds bounds;
    // Serves three natives: the flags that Move returns, the mode that AddForce was given and the
    // number that set_shadows was given. It starts at -1, so a recorded zero differs from nothing
    // recorded.
    int32_t enumValue = -1;
    // Shared by drag, angular drag and light intensity. A round trip shows that the value crossed
    // in both directions, not that the three properties are stored apart.
    float scalar = 0.0f;
    // Shared by every bool native here in the same way, so a check on it only means something when
    // the call before it left the opposite value.
    bool flag = false;
    Rigidbody* body = nullptr;
    // Read by PhysicsComponentAnswer alone. By-value getters and the rotation fake answer whatever
    // it holds.
    bool write = false;
};
// Global because the natives are plain functions registered by address, with no room for a context
// argument. The fixture resets it on both sides of a test.
PhysicsComponentFakes s_PhysicsComponentFakes;

// Records a setter or an action. The value comes in by address so that natives taking a pointer
// and natives taking a plain bool or float share one path, and it is copied at once because the
// caller's argument may be a temporary. T is deduced from both pointers, so the value and the
// field must have exactly the same type.
template <class T> void PhysicsComponentNote(const char* name, scriptrt::ManagedObject* self, const T* value, T* field)
{
    s_PhysicsComponentFakes.calls.emplace_back(name);
    s_PhysicsComponentFakes.self = self;
    *field = *value;
}
// Records a getter that returns through a pointer. With `write` unset the result is not touched at
// all, so whatever the caller sees then is what the binding put there before the call.
template <class T>
void PhysicsComponentAnswer(const char* name, scriptrt::ManagedObject* self, T* result, const T& answer)
{
    s_PhysicsComponentFakes.calls.emplace_back(name);
    s_PhysicsComponentFakes.self = self;
    if (s_PhysicsComponentFakes.write)
        *result = answer;
}

// The bool arrives by value, so the address handed on is that of this parameter. It is valid only
// until the return, which is enough because the value is copied inside the call.
void FakeColliderSetEnabled(Collider* self, bool value)
{
    PhysicsComponentNote("Collider.set_enabled", self, &value, &s_PhysicsComponentFakes.flag);
}
// Returns the shared flag without recording the call, which keeps the call list to setters,
// actions and struct getters.
bool FakeColliderGetEnabled(Collider*)
{
    return s_PhysicsComponentFakes.flag;
}
void FakeColliderSetIsTrigger(Collider* self, bool value)
{
    PhysicsComponentNote("Collider.set_isTrigger", self, &value, &s_PhysicsComponentFakes.flag);
}
void FakeColliderGetBounds(Collider* self, Bounds* bounds)
{
    PhysicsComponentAnswer("Collider.bounds", self, bounds, s_PhysicsComponentFakes.bounds);
}
// Answers from the same slot that set_center fills, so a set followed by a get is a round trip
// once `write` is on.
void FakeBoxColliderGetCenter(BoxCollider* self, Vector3* center)
{
    PhysicsComponentAnswer("BoxCollider.get_center", self, center, s_PhysicsComponentFakes.vector3);
}
void FakeBoxColliderSetCenter(BoxCollider* self, const Vector3* center)
{
    PhysicsComponentNote("BoxCollider.set_center", self, center, &s_PhysicsComponentFakes.vector3);
}
void FakeBoxColliderSetSize(BoxCollider* self, const Vector3* size)
{
    PhysicsComponentNote("BoxCollider.set_size", self, size, &s_PhysicsComponentFakes.vector3);
}
void FakeCollider2DSetIsTrigger(VantoEngine::Collider2D* self, bool value)
{
    PhysicsComponentNote("Collider2D.set_isTrigger", self, &value, &s_PhysicsComponentFakes.flag);
}
void FakeCollider2DSetOffset(VantoEngine::Collider2D* self, const Vector2* offset)
{
    PhysicsComponentNote("Collider2D.set_offset", self, offset, &s_PhysicsComponentFakes.vector2);
}
void FakeBoxCollider2DSetSize(BoxCollider2D* self, const Vector2* size)
{
    PhysicsComponentNote("BoxCollider2D.set_size", self, size, &s_PhysicsComponentFakes.vector2);
}
// The motion is recorded and the answer is whatever number the test put in enumValue beforehand.
// The cast lets a test use a combination of bits as well as a single flag.
CollisionFlags FakeCharacterControllerMove(CharacterController* self, const Vector3* motion)
{
    PhysicsComponentNote("CharacterController.Move", self, motion, &s_PhysicsComponentFakes.vector3);
    return static_cast<CollisionFlags>(s_PhysicsComponentFakes.enumValue);
}
bool FakeCharacterControllerIsGrounded(CharacterController*)
{
    return s_PhysicsComponentFakes.flag;
}
void FakeCharacterControllerGetVelocity(CharacterController* self, Vector3* velocity)
{
    PhysicsComponentAnswer("CharacterController.velocity", self, velocity, s_PhysicsComponentFakes.vector3);
}
float FakeRigidbodyGetDrag(Rigidbody*)
{
    return s_PhysicsComponentFakes.scalar;
}
void FakeRigidbodySetDrag(Rigidbody* self, float value)
{
    PhysicsComponentNote("Rigidbody.set_drag", self, &value, &s_PhysicsComponentFakes.scalar);
}
float FakeRigidbodyGetAngularDrag(Rigidbody*)
{
    return s_PhysicsComponentFakes.scalar;
}
void FakeRigidbodySetAngularDrag(Rigidbody* self, float value)
{
    PhysicsComponentNote("Rigidbody.set_angularDrag", self, &value, &s_PhysicsComponentFakes.scalar);
}
void FakeRigidbodySetUseGravity(Rigidbody* self, bool value)
{
    PhysicsComponentNote("Rigidbody.set_useGravity", self, &value, &s_PhysicsComponentFakes.flag);
}
bool FakeRigidbodyGetIsKinematic(Rigidbody*)
{
    return s_PhysicsComponentFakes.flag;
}
void FakeRigidbodySetIsKinematic(Rigidbody* self, bool value)
{
    PhysicsComponentNote("Rigidbody.set_isKinematic", self, &value, &s_PhysicsComponentFakes.flag);
}
void FakeRigidbodySetFreezeRotation(Rigidbody* self, bool value)
{
    PhysicsComponentNote("Rigidbody.set_freezeRotation", self, &value, &s_PhysicsComponentFakes.flag);
}
void FakeRigidbodyGetCenterOfMass(Rigidbody* self, Vector3* center)
{
    PhysicsComponentAnswer("Rigidbody.centerOfMass", self, center, s_PhysicsComponentFakes.vector3);
}
// Writes x and w only, as a native that fills part of the record would.
void FakeRigidbodyGetRotation(Rigidbody* self, Quaternion* rotation)
{
    // Records by hand instead of through PhysicsComponentAnswer, which would copy the whole
    // quaternion. It also ignores `write`, so x and w arrive even in a test that never sets it.
    s_PhysicsComponentFakes.calls.emplace_back("Rigidbody.rotation");
    s_PhysicsComponentFakes.self = self;
    rotation->x = s_PhysicsComponentFakes.quaternion.x;
    rotation->w = s_PhysicsComponentFakes.quaternion.w;
}
// The helper records one value per call, so the mode is stored separately as its number, where a
// test can compare it with zero.
void FakeRigidbodyAddForce(Rigidbody* self, const Vector3* force, ForceMode mode)
{
    PhysicsComponentNote("Rigidbody.AddForce", self, force, &s_PhysicsComponentFakes.vector3);
    s_PhysicsComponentFakes.enumValue = static_cast<int32_t>(mode);
}
void FakeRigidbodyMovePosition(Rigidbody* self, const Vector3* position)
{
    PhysicsComponentNote("Rigidbody.MovePosition", self, position, &s_PhysicsComponentFakes.vector3);
}
void FakeRigidbodyMoveRotation(Rigidbody* self, const Quaternion* rotation)
{
    PhysicsComponentNote("Rigidbody.MoveRotation", self, rotation, &s_PhysicsComponentFakes.quaternion);
}
Rigidbody* FakeJointGetConnectedBody(Joint*)
{
    return s_PhysicsComponentFakes.body;
}
void FakeJointSetConnectedBody(Joint* self, Rigidbody* body)
{
    // Passes the address of the pointer parameter, so T is Rigidbody* and the pointer itself is
    // what gets copied. A null body is therefore recorded as null and is never followed.
    PhysicsComponentNote("Joint.set_connectedBody", self, &body, &s_PhysicsComponentFakes.body);
}
void FakeJointSetAnchor(Joint* self, const Vector3* anchor)
{
    PhysicsComponentNote("Joint.set_anchor", self, anchor, &s_PhysicsComponentFakes.vector3);
}
void FakeLightGetColor(Light* self, Color* color)
{
    PhysicsComponentAnswer("Light.get_color", self, color, s_PhysicsComponentFakes.color);
}
void FakeLightSetColor(Light* self, const Color* color)
{
    PhysicsComponentNote("Light.set_color", self, color, &s_PhysicsComponentFakes.color);
}
float FakeLightGetIntensity(Light*)
{
    return s_PhysicsComponentFakes.scalar;
}
void FakeLightSetIntensity(Light* self, float value)
{
    PhysicsComponentNote("Light.set_intensity", self, &value, &s_PhysicsComponentFakes.scalar);
}
void FakeLightSetShadows(Light* self, LightShadows value)
{
    // Converted first because the helper needs the value and the field to be of one type, and
    // enumValue is an int32_t rather than a LightShadows.
    const auto number = static_cast<int32_t>(value);
    PhysicsComponentNote("Light.set_shadows", self, &number, &s_PhysicsComponentFakes.enumValue);
}
// As the engine answers for an agent that is not on a navigation mesh.
float FakeNavMeshAgentRemainingDistance(NavMeshAgent*)
{
    // A constant that depends on none of the shared state, so the test for it has nothing to
    // prepare.
    return std::numeric_limits<float>::infinity();
}

// Registers the fakes under the names of the engine's natives and hands every test a freshly reset
// record. Tests then make handles with Handle, call the public API on them and look in the record
// for what came through.
class PhysicsComponentsFakeTest : public ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        // The base sets up the shared fake engine first, and the component natives are added on
        // top of it.
        ScriptingApiFakeTest::SetUp();
        // Generic because each fake has its own signature. The cast to void* drops that signature,
        // so the compiler can't notice a fake whose parameters differ from what the binding
        // passes; they have to be kept in step by hand.
        const auto add = [](const char* name, auto function)
        { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
        add("VantoEngine.Collider::get_enabled", &FakeColliderGetEnabled);
        add("VantoEngine.Collider::set_enabled", &FakeColliderSetEnabled);
        add("VantoEngine.Collider::set_isTrigger", &FakeColliderSetIsTrigger);
        // The names starting with INTERNAL_ belong to natives that pass a struct by address, so
        // their fakes take a Vector3*, Vector2*, Quaternion*, Color* or Bounds*. The others pass
        // bools, floats, enums and object pointers directly.
        add("VantoEngine.Collider::INTERNAL_get_bounds", &FakeColliderGetBounds);
        add("VantoEngine.BoxCollider::INTERNAL_get_center", &FakeBoxColliderGetCenter);
        add("VantoEngine.BoxCollider::INTERNAL_set_center", &FakeBoxColliderSetCenter);
        add("VantoEngine.BoxCollider::INTERNAL_set_size", &FakeBoxColliderSetSize);
        // Trigger and offset are registered under the base class Collider2D and size under
        // BoxCollider2D. A BoxCollider2D handle reaches both sets, which the call list in the box
        // test shows.
        add("VantoEngine.Collider2D::set_isTrigger", &FakeCollider2DSetIsTrigger);
        add("VantoEngine.Collider2D::INTERNAL_set_offset", &FakeCollider2DSetOffset);
        add("VantoEngine.BoxCollider2D::INTERNAL_set_size", &FakeBoxCollider2DSetSize);
        add("VantoEngine.CharacterController::INTERNAL_CALL_Move", &FakeCharacterControllerMove);
        add("VantoEngine.CharacterController::get_isGrounded", &FakeCharacterControllerIsGrounded);
        add("VantoEngine.CharacterController::INTERNAL_get_velocity", &FakeCharacterControllerGetVelocity);
        add("VantoEngine.Rigidbody::get_drag", &FakeRigidbodyGetDrag);
        add("VantoEngine.Rigidbody::set_drag", &FakeRigidbodySetDrag);
        add("VantoEngine.Rigidbody::get_angularDrag", &FakeRigidbodyGetAngularDrag);
        add("VantoEngine.Rigidbody::set_angularDrag", &FakeRigidbodySetAngularDrag);
        add("VantoEngine.Rigidbody::set_useGravity", &FakeRigidbodySetUseGravity);
        add("VantoEngine.Rigidbody::get_isKinematic", &FakeRigidbodyGetIsKinematic);
        add("VantoEngine.Rigidbody::set_isKinematic", &FakeRigidbodySetIsKinematic);
        add("VantoEngine.Rigidbody::set_freezeRotation", &FakeRigidbodySetFreezeRotation);
        add("VantoEngine.Rigidbody::INTERNAL_get_centerOfMass", &FakeRigidbodyGetCenterOfMass);
        add("VantoEngine.Rigidbody::INTERNAL_get_rotation", &FakeRigidbodyGetRotation);
        add("VantoEngine.Rigidbody::INTERNAL_CALL_AddForce", &FakeRigidbodyAddForce);
        add("VantoEngine.Rigidbody::INTERNAL_CALL_MovePosition", &FakeRigidbodyMovePosition);
        add("VantoEngine.Rigidbody::INTERNAL_CALL_MoveRotation", &FakeRigidbodyMoveRotation);
        add("VantoEngine.Joint::get_connectedBody", &FakeJointGetConnectedBody);
        add("VantoEngine.Joint::set_connectedBody", &FakeJointSetConnectedBody);
        add("VantoEngine.Joint::INTERNAL_set_anchor", &FakeJointSetAnchor);
        add("VantoEngine.Light::INTERNAL_get_color", &FakeLightGetColor);
        add("VantoEngine.Light::INTERNAL_set_color", &FakeLightSetColor);
        add("VantoEngine.Light::get_intensity", &FakeLightGetIntensity);
        add("VantoEngine.Light::set_intensity", &FakeLightSetIntensity);
        add("VantoEngine.Light::set_shadows", &FakeLightSetShadows);
        add("VantoEngine.AI.NavMeshAgent::get_remainingDistance", &FakeNavMeshAgentRemainingDistance);
        // Starts each test with `write` off, enumValue at -1 and an empty call list, whatever the
        // previous test left.
        s_PhysicsComponentFakes = PhysicsComponentFakes{};
    }
    void TearDown() override
    {
        // Drops the handles held in `self` and `body` before the base tears down, so the record
        // doesn't keep pointing at objects of a finished test.
        s_PhysicsComponentFakes = PhysicsComponentFakes{};
        ScriptingApiFakeTest::TearDown();
    }

    // Only its address is used. Two handles in one test may claim it, as the 3D and 2D boxes do,
    // because the fakes record the handle and not the native address.
    int m_Native = 0; // the address live handles claim
};

// Compares with exact equality, which is right here because the values are only copied and never
// computed with. Passing {} as the expected value means the zero vector, and `where` labels a
// failure with the call it came from.
void ExpectSameVector3InComponent(Vector3 expected, Vector3 actual, const char* where)
{
    EXPECT_EQ(expected.x, actual.x) << where;
    EXPECT_EQ(expected.y, actual.y) << where;
    EXPECT_EQ(expected.z, actual.z) << where;
}

// The box as the engine wrote it: centre first, then extents; zeros where the engine wrote nothing.
TEST_F(PhysicsComponentsFakeTest, ColliderBoundsAreTheBoxTheEngineWrote)
{
    // `write` is still off here, so the fake leaves the Bounds alone and the zeros read back come
    // from the binding's own initialisation.
    auto* collider = Handle<Collider>(&m_Native);
    const Bounds unwritten = collider->get_bounds();
    ExpectSameVector3InComponent({}, unwritten.m_Center, "unwritten centre");
    ExpectSameVector3InComponent({}, unwritten.m_Extents, "unwritten extents");

    s_PhysicsComponentFakes.write = true;
    // The extents differ from the centre in every component, so swapping the two halves would
    // show.
    s_PhysicsComponentFakes.bounds = Bounds{{1.0f, 2.0f, 3.0f}, {0.5f, 4.0f, 6.0f}};
    const Bounds bounds = collider->get_bounds();
    ExpectSameVector3InComponent({1.0f, 2.0f, 3.0f}, bounds.m_Center, "centre");
    ExpectSameVector3InComponent({0.5f, 4.0f, 6.0f}, bounds.m_Extents, "extents");
    EXPECT_EQ(collider, s_PhysicsComponentFakes.self);

    collider->set_enabled(true);
    EXPECT_TRUE(collider->get_enabled());
    // The flag is true from set_enabled at this point, so reading false proves that this call
    // arrived. Starting from the default false it would prove nothing.
    collider->set_isTrigger(false);
    EXPECT_FALSE(s_PhysicsComponentFakes.flag);
}

TEST_F(PhysicsComponentsFakeTest, BoxShapesPassTheirVectorsWhole)
{
    auto* box = Handle<BoxCollider>(&m_Native);
    box->set_center({1.0f, -2.0f, 3.5f});
    // Needed for the round trip: set_center has stored the vector, but without this the getter
    // would leave its result at zero.
    s_PhysicsComponentFakes.write = true;
    ExpectSameVector3InComponent({1.0f, -2.0f, 3.5f}, box->get_center(), "centre round trip");
    box->set_size({4.0f, 5.0f, 6.0f});
    ExpectSameVector3InComponent({4.0f, 5.0f, 6.0f}, s_PhysicsComponentFakes.vector3, "size");

    // x then y, neither dropped nor swapped.
    auto* box2D = Handle<BoxCollider2D>(&m_Native);
    // 2D sizes and offsets go to the separate vector2 slot, so the 3D size recorded just before
    // can't stand in for them.
    box2D->set_size({2.0f, 7.0f});
    EXPECT_EQ(2.0f, s_PhysicsComponentFakes.vector2.x);
    EXPECT_EQ(7.0f, s_PhysicsComponentFakes.vector2.y);
    // Both boxes claim the same native address, so this check holds only if the 2D handle itself
    // was passed.
    EXPECT_EQ(box2D, s_PhysicsComponentFakes.self);
    // Overwrites the 2 and 7 left by set_size in the same slot, so both components have to change
    // for the next two checks to hold.
    box2D->set_offset({-1.0f, 0.25f});
    EXPECT_EQ(-1.0f, s_PhysicsComponentFakes.vector2.x);
    EXPECT_EQ(0.25f, s_PhysicsComponentFakes.vector2.y);
    box2D->set_isTrigger(true);
    EXPECT_TRUE(s_PhysicsComponentFakes.flag);
    // The full list, in order and without extras: each API call reached one recorded native, once.
    // It also pins which class's native served it, with the size on BoxCollider2D and the offset
    // and trigger on Collider2D.
    EXPECT_EQ((std::vector<std::string>{"BoxCollider.set_center", "BoxCollider.get_center", "BoxCollider.set_size",
                                        "BoxCollider2D.set_size", "Collider2D.set_offset", "Collider2D.set_isTrigger"}),
              s_PhysicsComponentFakes.calls);
}

TEST_F(PhysicsComponentsFakeTest, TheControllerMovesByItsMotionAndReturnsTheEnginesFlags)
{
    auto* controller = Handle<CharacterController>(&m_Native);
    // 5 is 1 | 4, a combination of bits rather than a single one, so the return value has to come
    // back as a whole number with neither bit lost.
    s_PhysicsComponentFakes.enumValue = 5; // two sides at once
    EXPECT_EQ(static_cast<CollisionFlags>(5), controller->Move({0.0f, -0.5f, 2.0f}));
    EXPECT_EQ(controller, s_PhysicsComponentFakes.self);
    ExpectSameVector3InComponent({0.0f, -0.5f, 2.0f}, s_PhysicsComponentFakes.vector3, "motion");
    EXPECT_FALSE(controller->get_isGrounded());
    // The shared vector still holds the motion (0, -0.5, 2), but `write` is off, so zero here
    // shows that the result was cleared and not filled from somewhere else.
    ExpectSameVector3InComponent({}, controller->get_velocity(), "unwritten velocity");
}

TEST_F(PhysicsComponentsFakeTest, AddForcePassesModeZeroAndTheMovesTheirTargets)
{
    auto* body = Handle<Rigidbody>(&m_Native);
    // A value planted to be overwritten. If AddForce passed no mode on, the 7 would still be there
    // when zero is expected.
    s_PhysicsComponentFakes.enumValue = 7;
    body->AddForce({0.0f, 10.0f, 0.0f});
    EXPECT_EQ(0, s_PhysicsComponentFakes.enumValue);
    // Ties the name to the number: Force has to be the enumerator whose value is 0, since the
    // native receives the number.
    EXPECT_EQ(ForceMode::Force, static_cast<ForceMode>(s_PhysicsComponentFakes.enumValue));
    ExpectSameVector3InComponent({0.0f, 10.0f, 0.0f}, s_PhysicsComponentFakes.vector3, "force");
    EXPECT_EQ(body, s_PhysicsComponentFakes.self);

    // Goes into the slot that held the force (0, 10, 0). The three components differ, so a changed
    // order would show.
    body->MovePosition({3.0f, 2.0f, 1.0f});
    ExpectSameVector3InComponent({3.0f, 2.0f, 1.0f}, s_PhysicsComponentFakes.vector3, "position");
    body->MoveRotation(Quaternion{0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(0.5f, s_PhysicsComponentFakes.quaternion.y);

    // Drag and angular drag share one slot in the record, so they are given different values. If
    // set_angularDrag did nothing, the second read would give 0.25 instead of 0.75.
    body->set_drag(0.25f);
    EXPECT_EQ(0.25f, body->get_drag());
    body->set_angularDrag(0.75f);
    EXPECT_EQ(0.75f, body->get_angularDrag());
    body->set_isKinematic(true);
    EXPECT_TRUE(body->get_isKinematic());
    // Puts the flag back to false after set_isKinematic(true), so that the true read at the end
    // has to come from set_freezeRotation.
    body->set_useGravity(false);
    body->set_freezeRotation(true);
    EXPECT_TRUE(s_PhysicsComponentFakes.flag);
}

// The quaternion the stub wrote; components it left alone read as zero, not as the identity.
TEST_F(PhysicsComponentsFakeTest, BodyRotationAndCentreOfMassAreZeroFilledBeforeTheEngineWrites)
{
    auto* body = Handle<Rigidbody>(&m_Native);
    // The 9s in y and z are bait: the fake copies x and w only. Reading 0 in y and z shows that
    // the result was cleared before the call, and an identity start would not show in w, which is
    // overwritten with 0.75.
    s_PhysicsComponentFakes.quaternion = Quaternion{0.25f, 9.0f, 9.0f, 0.75f};
    const Quaternion rotation = body->get_rotation();
    EXPECT_EQ(0.25f, rotation.x);
    EXPECT_EQ(0.0f, rotation.y);
    EXPECT_EQ(0.0f, rotation.z);
    EXPECT_EQ(0.75f, rotation.w);
    ExpectSameVector3InComponent({}, body->get_centerOfMass(), "unwritten centre of mass");
    // Same getter, now with the fake answering: the 0.5 has to replace the zero that the binding
    // starts from.
    s_PhysicsComponentFakes.write = true;
    s_PhysicsComponentFakes.vector3 = {0.0f, 0.5f, 0.0f};
    ExpectSameVector3InComponent({0.0f, 0.5f, 0.0f}, body->get_centerOfMass(), "centre of mass");
}

TEST_F(PhysicsComponentsFakeTest, AJointsBodyMayBeNullAndItsAnchorPassesByAddress)
{
    auto* joint = Handle<Joint>(&m_Native);
    // Any handle will do as the answer; the test compares pointers and never calls a member on
    // this body.
    s_PhysicsComponentFakes.body = Handle<Rigidbody>(&m_Native);
    EXPECT_EQ(s_PhysicsComponentFakes.body, joint->get_connectedBody());
    // Replaces the handle stored above with null, so the getter that follows answers null from the
    // same slot.
    joint->set_connectedBody(nullptr);
    EXPECT_EQ(nullptr, s_PhysicsComponentFakes.body);
    EXPECT_EQ(nullptr, joint->get_connectedBody());
    // Has one entry although get_connectedBody ran twice, because that fake records nothing. It is
    // checked before set_anchor adds its own entry.
    EXPECT_EQ((std::vector<std::string>{"Joint.set_connectedBody"}), s_PhysicsComponentFakes.calls);
    joint->set_anchor({0.0f, 1.0f, -1.0f});
    ExpectSameVector3InComponent({0.0f, 1.0f, -1.0f}, s_PhysicsComponentFakes.vector3, "anchor");
}

// The four floats as the engine wrote them, with no clamping; zeros where it wrote nothing.
TEST_F(PhysicsComponentsFakeTest, ALightsColourIsTheEnginesUnclamped)
{
    auto* light = Handle<Light>(&m_Native);
    // Nothing has been set and `write` is off, so this reads the binding's cleared result.
    const Color unwritten = light->get_color();
    EXPECT_EQ(0.0f, unwritten.r);
    EXPECT_EQ(0.0f, unwritten.a);
    // Three components lie outside 0 to 1 on purpose. Clamping on the way in or out would turn
    // 2.5, -1 and 7 into 1, 0 and 1, while the 0.5 would pass either way.
    light->set_color(Color{2.5f, -1.0f, 0.5f, 7.0f});
    s_PhysicsComponentFakes.write = true;
    const Color color = light->get_color();
    EXPECT_EQ(2.5f, color.r);
    EXPECT_EQ(-1.0f, color.g);
    EXPECT_EQ(0.5f, color.b);
    EXPECT_EQ(7.0f, color.a);

    light->set_intensity(3.0f);
    EXPECT_EQ(3.0f, light->get_intensity());
    // Given as a number, so that the check is on what crosses to the native and not on an
    // enumerator's name. The slot held -1 before, so the 2 can only come from this call.
    light->set_shadows(static_cast<LightShadows>(2));
    EXPECT_EQ(2, s_PhysicsComponentFakes.enumValue);
}

TEST_F(PhysicsComponentsFakeTest, AnAgentOffTheMeshHasInfiniteDistanceLeft)
{
    // Infinity compares equal to itself, so exact equality works; a difference with a tolerance
    // would give NaN.
    EXPECT_EQ(std::numeric_limits<float>::infinity(), Handle<NavMeshAgent>(&m_Native)->get_remainingDistance());
}
} // namespace physicscomponentsfaketests

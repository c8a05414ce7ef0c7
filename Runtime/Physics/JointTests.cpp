/*
 * Exercises the joint base through SpringJoint in a simulated physics world. The fixture builds
 * game objects with a message probe, a body and a box collider; each test adds a joint, then
 * compares its fields with what the kit joint received or steps the manager and looks at the
 * outcome. Values without a setter are patched into the joint's serialized bytes and loaded back,
 * so those tests also depend on the order in which the fields are transferred.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <limits>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Physics/TestData/PhysicsWorldTestSupport.h"
#include "Shims/PhysicsKit/Joints.h"
#include "Testing/LogCapture.h"

namespace
{
using physicstests::PhysicsMessageProbe;

// Stored values the joint has no setter for, as a file would hold them.
struct SpringJointStored
{
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float breakForce = std::numeric_limits<float>::infinity();
};

// A renderer with given local bounds, as a mesh renderer is to the bounds queries.
class JointTestRenderer final : public Renderer
{
public:
    explicit JointTestRenderer(MemLabelIdentifier label) : Renderer(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::MeshRenderer; }
};

class JointTest : public physicstests::PhysicsWorldTest
{
protected:
    // The body is added here, before a test adds its joint, because a joint creates its kit joint
    // only if its game object already has a Rigidbody.
    GameObject& MakeHanging(const char* name, const Vector3f& position)
    {
        GameObject& holder = MakeObject(name, position);
        PhysicsMessageProbe::Attach(holder, name, 0, m_Log);
        AddBody(holder);
        Add<BoxCollider>(holder, TypeOf::BoxCollider);
        return holder;
    }

    // The joint's stored minimum, maximum and break force replaced, read back as a load reads it, and
    // awoken again.
    static void ReadStoredValues(Vanto::SpringJoint& joint, const SpringJointStored& stored)
    {
        // The damper is a marker: the distances, tolerance and break limits follow it.
        constexpr float kMarker = 8.5f;
        joint.SetDamper(kMarker);
        dynamic_array<uint8_t> bytes = WriteObjectBytes(joint);
        size_t at = 0;
        // Steps by four because the floats lie on four-byte boundaries. The first match is taken,
        // so no earlier field may hold 8.5.
        for (; at + 4 <= bytes.size(); at += 4)
        {
            float value = 0.0f;
            std::memcpy(&value, bytes.data() + at, 4);
            if (value == kMarker)
                break;
        }
        // Also catches a marker that was not found: `at` then ends within three bytes of the size
        // or beyond, and adding 24 passes it.
        ASSERT_LT(at + 24, bytes.size());
        // From the damper, the minimum is at +4, the maximum at +8, the tolerance at +12 and the
        // break force at +16. The tolerance is left as written.
        std::memcpy(bytes.data() + at + 4, &stored.minDistance, 4);
        std::memcpy(bytes.data() + at + 8, &stored.maxDistance, 4);
        std::memcpy(bytes.data() + at + 16, &stored.breakForce, 4);
        ReadObjectBytes(joint, bytes);
        // Reading fills only the fields; awakening runs Create, which hands them to the kit joint.
        joint.AwakeFromLoad(kDefaultAwakeFromLoad);
    }

    std::vector<std::string> m_Log;
};

TEST_F(JointTest, ANewJointAnchorsOnTopOfItsRenderersBounds)
{
    GameObject& holder = MakeHanging("Cube", Vector3f::zero);
    auto* renderer = VANTO_NEW(JointTestRenderer, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(renderer);
    // The renderer and its bounds must be in place before the joint is added, since the anchor is
    // chosen at that moment.
    holder.AttachComponent(*renderer);
    renderer->SetLocalAABB(AABB(Vector3f::zero, Vector3f(0.5f, 0.5f, 0.5f)));
    auto& joint = Add<Vanto::SpringJoint>(holder, TypeOf::SpringJoint);
    // The centre's y of 0 plus the extent of 0.5 gives 0.5. The object stands at the origin, so
    // local and world anchors agree.
    EXPECT_EQ(Vector3f(0.0f, 0.5f, 0.0f), joint.GetAnchor());
    EXPECT_EQ(Vector3f::xAxis, joint.GetAxis());
    EXPECT_TRUE(joint.GetAutoConfigureConnectedAnchor());
    // Joined to the world, the connected anchor is where the own anchor stands, and the kit's frames
    // have the anchors the reset gave.
    EXPECT_EQ(Vector3f(0.0f, 0.5f, 0.0f), joint.GetConnectedAnchor());
    ASSERT_NE(nullptr, joint.GetKitJoint());
    EXPECT_FLOAT_EQ(0.5f, joint.GetKitJoint()->GetLocalPose(0).p.y);
    EXPECT_FLOAT_EQ(0.5f, joint.GetKitJoint()->GetLocalPose(1).p.y);

    GameObject& plain = MakeHanging("Plain", Vector3f(4.0f, 0.0f, 0.0f));
    // With no renderer there are no bounds, and the anchor stays at the object's origin.
    EXPECT_EQ(Vector3f::zero, Add<Vanto::SpringJoint>(plain, TypeOf::SpringJoint).GetAnchor());
}

TEST_F(JointTest, AnUnbreakableJointReachesTheKitWithTheLargestFloat)
{
    GameObject& holder = MakeHanging("Hanging", Vector3f::zero);
    auto& joint = Add<Vanto::SpringJoint>(holder, TypeOf::SpringJoint);
    ASSERT_NE(nullptr, joint.GetKitJoint());
    float force = 0.0f;
    float torque = 0.0f;
    joint.GetKitJoint()->GetBreakForce(force, torque);
    // The literal is FLT_MAX written out; the stored limit is infinity, which KitBreakLimit
    // replaces.
    EXPECT_EQ(3.4028235e38f, force);
    EXPECT_EQ(FLT_MAX, torque);
    // The stiffness and tolerance are those a spring joint has when nothing sets them.
    EXPECT_EQ(10.0f, joint.GetKitJoint()->GetStiffness());
    EXPECT_EQ(0.025f, joint.GetKitJoint()->GetTolerance());
}

TEST_F(JointTest, TheSmallerStoredDistanceIsTheKitsMinimumAndTheFieldsAreKept)
{
    GameObject& holder = MakeHanging("Hanging", Vector3f::zero);
    auto& joint = Add<Vanto::SpringJoint>(holder, TypeOf::SpringJoint);
    SpringJointStored stored;
    stored.minDistance = 3.0f;
    stored.maxDistance = 1.0f;
    ReadStoredValues(joint, stored);
    ASSERT_NE(nullptr, joint.GetKitJoint());
    // The stored pair is 3 and 1: the kit gets them in ascending order, while the getters still
    // return them as stored.
    EXPECT_EQ(1.0f, joint.GetKitJoint()->GetMinDistance());
    EXPECT_EQ(3.0f, joint.GetKitJoint()->GetMaxDistance());
    EXPECT_EQ(3.0f, joint.GetMinDistance());
    EXPECT_EQ(1.0f, joint.GetMaxDistance());
}

TEST_F(JointTest, StoredValuesAreHeldWithinRange)
{
    GameObject& holder = MakeHanging("Hanging", Vector3f::zero);
    auto& joint = Add<Vanto::SpringJoint>(holder, TypeOf::SpringJoint);
    joint.SetSpring(-4.0f);
    EXPECT_EQ(0.0f, joint.GetSpring());
    joint.SetMaxDistance(FLT_MAX);
    // The limit is the float just below FLT_MAX, so even the largest finite input is lowered by
    // one step.
    EXPECT_EQ(3.4028233e38f, joint.GetMaxDistance());
    EXPECT_EQ(3.4028233e38f, joint.GetKitJoint()->GetMaxDistance());
}

TEST_F(JointTest, AJointPulledPastItsBreakForceHearsOnJointBreakOnceAndIsGone)
{
    GameObject& holder = MakeHanging("Hanging", Vector3f::zero);
    auto& joint = Add<Vanto::SpringJoint>(holder, TypeOf::SpringJoint);
    // Set before the stored values are replaced, so the stiff spring is part of the bytes that are
    // written and read back. It lets the pull exceed 5 after a small stretch.
    joint.SetSpring(1000.0f);
    SpringJointStored stored;
    stored.breakForce = 5.0f;
    ReadStoredValues(joint, stored);
    // Taken before the steps because the break destroys the joint, after which the reference may
    // not be used.
    const int32_t jointID = joint.GetInstanceID();
    // Gravity pulls the body away from where the joint holds it in the world.
    for (int step = 0; step < 60; ++step)
        m_Manager->FixedUpdate();
    // The log entry begins with the name given to the probe in MakeHanging. Exactly one entry
    // shows that later steps do not report the break again.
    EXPECT_EQ(1, std::count(m_Log.begin(), m_Log.end(), "Hanging:OnJointBreak:"));
    EXPECT_EQ(nullptr, FindObjectInRegistry(jointID));
    // The probe is found under the FlareLayer type, hence the cast.
    auto& probe = *static_cast<PhysicsMessageProbe*>(holder.QueryComponentByType(&TypeOf::FlareLayer));
    EXPECT_GT(probe.lastBreakForce, 5.0f);
}

TEST_F(JointTest, AHeldBodyStaysWithinTheJointsRange)
{
    GameObject& holder = MakeHanging("Hanging", Vector3f::zero);
    auto& joint = Add<Vanto::SpringJoint>(holder, TypeOf::SpringJoint);
    joint.SetSpring(2000.0f);
    joint.SetDamper(50.0f);
    joint.SetMaxDistance(1.0f);
    for (int step = 0; step < 200; ++step)
        m_Manager->FixedUpdate();
    const float y = holder.QueryTransform()->GetPosition().y;
    // The joint holds the origin with a range of 1, so the body should settle near -1. The limits
    // leave 0.1 for stopping short and 0.2 for the spring's stretch.
    EXPECT_LT(y, -0.9f) << "it fell to the end of its range";
    EXPECT_GT(y, -1.2f) << "and the spring holds it there";
    EXPECT_NE(nullptr, FindObjectInRegistry(joint.GetInstanceID()));
}

TEST_F(JointTest, AJointWithoutABodyMakesNoKitJointAndSaysSoOnce)
{
    GameObject& holder = MakeObject("Plain");
    LogCapture log;
    auto& joint = Add<Vanto::SpringJoint>(holder, TypeOf::SpringJoint);
    EXPECT_EQ(nullptr, joint.GetKitJoint());
    // The identifier is already 0, but the call still runs Create, so the missing body is met a
    // second time while the log count stays at one.
    joint.SetConnectedBody(0);
    EXPECT_EQ(nullptr, joint.GetKitJoint());
    EXPECT_EQ(1u, log.CountOf("A joint needs a Rigidbody on its game object: it joins nothing without one."));
}

TEST_F(JointTest, AJointRefusesToConnectItsOwnBody)
{
    GameObject& holder = MakeHanging("Hanging", Vector3f::zero);
    auto& joint = Add<Vanto::SpringJoint>(holder, TypeOf::SpringJoint);
    const auto* own = static_cast<Rigidbody*>(holder.QueryComponentByType(&TypeOf::Rigidbody));
    LogCapture log;
    joint.SetConnectedBody(own->GetInstanceID());
    EXPECT_EQ(1u, log.CountOf("A joint can't connect the body to itself."));
    // The refused identifier was not stored: the field keeps its initial 0, which resolves to no
    // body.
    EXPECT_EQ(nullptr, joint.GetConnectedBody());
}
} // namespace

namespace
{
// A body made at run time is known only to the object registry; the joint finds it there and joins it.
TEST_F(JointTest, AJointConnectedToABodyMadeAtRunTimeJoinsItsActor)
{
    GameObject& holder = MakeHanging("Hanging", Vector3f::zero);
    GameObject& anchor = MakeHanging("Anchor", Vector3f(0.0f, 3.0f, 0.0f));
    auto& joint = Add<Vanto::SpringJoint>(holder, TypeOf::SpringJoint);
    auto* other = static_cast<Rigidbody*>(anchor.QueryComponentByType(&TypeOf::Rigidbody));
    joint.SetConnectedBody(other->GetInstanceID());
    EXPECT_EQ(other, joint.GetConnectedBody());
    ASSERT_NE(nullptr, joint.GetKitJoint());
    physkit::RigidActor* actors[2] = {nullptr, nullptr};
    joint.GetKitJoint()->GetActors(actors[0], actors[1]);
    // The connected body is expected in slot 1, the own body taking slot 0. The cast brings both
    // pointers to the same base type for the comparison.
    EXPECT_EQ(static_cast<physkit::RigidActor*>(other->GetActor()), actors[1]);
}
} // namespace

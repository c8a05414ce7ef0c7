#include <gtest/gtest.h>

#include <limits>

#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Physics/TestData/PhysicsWorldTestSupport.h"
#include "Shims/PhysicsKit/Scene.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/ColliderWriter.h"

namespace
{

// A component whose game object thereby handles the collision messages it names (it poses as a class no
// physics test makes otherwise).
class CollisionMessageHandlerStandIn final : public Vanto::Component
{
public:
    CollisionMessageHandlerStandIn(MemLabelIdentifier label, int32_t messages) : Component(label), m_Messages(messages)
    {
    }
    const TypeRecord* GetType() const override { return &TypeOf::NetworkView; }
    int32_t GetSupportedMessages() override { return m_Messages; }

    // The instance ID is assigned before the component is attached, so the game object is never
    // given a component without one. Nothing here deletes the component; after this call it
    // belongs to its game object.
    static void Attach(GameObject& gameObject, int32_t messages)
    {
        auto* component = VANTO_NEW(CollisionMessageHandlerStandIn, kMemBaseObject)(kMemBaseObject, messages);
        Object::AssignNewInstanceID(component);
        gameObject.AttachComponent(*component);
    }

private:
    int32_t m_Messages;
};

class ColliderTest : public physicstests::PhysicsWorldTest
{
protected:
    uint32_t StaticActorCount() const { return GetPhysicsScene()->GetNbActors(physkit::kActorTypeRigidStatic); }
};

TEST_F(ColliderTest, AGrandparentsBodyCarriesTheShapeAtItsPoseWithoutScale)
{
    GameObject& top = MakeObject("Top", Vector3f(0.0f, 5.0f, 0.0f), nullptr, Vector3f(2.0f, 2.0f, 2.0f));
    // A quarter turn about y takes +x to -z. With the top's scale of 2, the middle object at local
    // (1, 0, 0) therefore stands at (0, 5, -2) in the world.
    top.QueryTransform()->SetLocalRotation(AxisAngleToQuaternion(Vector3f::yAxis, 1.5707964f));
    Rigidbody& body = AddBody(top);
    GameObject& middle = MakeObject("Middle", Vector3f(1.0f, 0.0f, 0.0f), top.QueryTransform());
    GameObject& leaf = MakeObject("Leaf", Vector3f(0.0f, 1.0f, 0.0f), middle.QueryTransform());
    BoxCollider& box = Add<BoxCollider>(leaf, TypeOf::BoxCollider);

    ASSERT_NE(nullptr, box.GetShape());
    EXPECT_EQ(&body, box.GetAttachedRigidbody());
    EXPECT_EQ(static_cast<physkit::RigidActor*>(body.GetActor()), box.GetShape()->GetActor());
    // The leaf stands at (0, 5, 0) + 2 × rotated (1, 1, 0) = (0, 7, -2); seen from the top's transform without
    // its scale that is (2, 2, 0).
    ExpectNearVector(Vector3f(0.0f, 7.0f, -2.0f), leaf.QueryTransform()->GetPosition(), 1e-5f);
    ExpectNearVector(Vector3f(2.0f, 2.0f, 0.0f), FromKit(box.GetShape()->GetLocalPose().p), 1e-5f);
    // The shape must hang on the body alone, with no static actor left beside it.
    EXPECT_EQ(0u, StaticActorCount());
}

TEST_F(ColliderTest, DisablingReleasesTheShapeOnceAndEnablingMakesItAgain)
{
    BoxCollider& box = MakeBox("Box", Vector3f::zero);
    ASSERT_NE(nullptr, box.GetShape());
    EXPECT_EQ(1u, StaticActorCount());
    box.SetEnabled(false);
    EXPECT_EQ(nullptr, box.GetShape());
    EXPECT_EQ(0u, StaticActorCount());
    // Disabling a second time must change nothing: the shape is already gone and the count stays
    // at 0.
    box.SetEnabled(false);
    EXPECT_EQ(0u, StaticActorCount());
    box.SetEnabled(true);
    EXPECT_NE(nullptr, box.GetShape());
    EXPECT_EQ(1u, StaticActorCount());

    // Deactivating the game object is a second way to lose the shape. The component's own enabled
    // flag stays true, which is why activation alone brings the shape back.
    box.GetGameObject().Deactivate(kNormalDeactivate);
    EXPECT_EQ(nullptr, box.GetShape());
    box.GetGameObject().Activate();
    EXPECT_NE(nullptr, box.GetShape());
    EXPECT_EQ(1u, StaticActorCount());
}

TEST_F(ColliderTest, TriggerShapesOnlyQueryAndOthersAlsoSimulate)
{
    BoxColliderRecord record;
    // The trigger flag is already set in the stored data, so it has to take effect when the shape
    // is first made; the second half of the test changes it on an existing shape.
    record.collider.isTrigger = true;
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteBoxCollider(record, false, bytes);
    BoxCollider& trigger = ReadStored<BoxCollider>(TypeOf::BoxCollider, bytes, false);
    MakeObject("Trigger").AttachComponent(trigger);
    ASSERT_NE(nullptr, trigger.GetShape());
    // 14 is 2 + 4 + 8: scene query, trigger and visualisation. An ordinary shape has 11, which is
    // 1 + 2 + 8, with simulation in place of trigger.
    EXPECT_EQ(14, trigger.GetShape()->GetFlags());

    GameObject& holder = MakeObject("Body");
    AddBody(holder);
    BoxCollider& box = Add<BoxCollider>(holder, TypeOf::BoxCollider);
    box.SetIsTrigger(true);
    EXPECT_EQ(14, box.GetShape()->GetFlags());
    box.SetIsTrigger(false);
    EXPECT_EQ(11, box.GetShape()->GetFlags());
}

TEST_F(ColliderTest, ALayerChangeReplacesTheLowByteOfBothFilterWords)
{
    GameObject& holder = MakeObject("Layered");
    // The handler is attached before the box, so the shape is made with the report bits in both
    // filter words. That is why the query word also ends as 0x21C09 below.
    CollisionMessageHandlerStandIn::Attach(holder, kHasCollisionStay);
    BoxCollider& box = Add<BoxCollider>(holder, TypeOf::BoxCollider);
    ASSERT_NE(nullptr, box.GetShape());
    EXPECT_EQ(0x21C00u, box.GetShape()->GetSimulationFilterData().word0);
    EXPECT_EQ(1u, box.GetShape()->GetSimulationFilterData().word2) << "a static actor";
    holder.SetLayer(9);
    EXPECT_EQ(0x21C09u, box.GetShape()->GetSimulationFilterData().word0);
    EXPECT_EQ(0x21C09u, box.GetShape()->GetQueryFilterData().word0);
}

TEST_F(ColliderTest, AHandlerOfCollisionMessagesAskedForLaterChangesOnlyTheSimulationWord)
{
    struct Case
    {
        int32_t messages;
        uint32_t word0;
    };
    // The low byte is layer 3 and the rest are report bits. Handling stay messages adds 0x800 to
    // what enter and exit need (0x21C03 against 0x21403), and a component that handles nothing
    // leaves the bare layer.
    const Case cases[] = {{kHasCollisionStay, 0x21C03u}, {kHasCollisionEnterExit, 0x21403u}, {0, 3u}};
    for (const Case& test : cases)
    {
        GameObject& holder = MakeObject("Static");
        holder.SetLayer(3);
        BoxCollider& box = Add<BoxCollider>(holder, TypeOf::BoxCollider);
        EXPECT_EQ(3u, box.GetShape()->GetSimulationFilterData().word0);
        CollisionMessageHandlerStandIn::Attach(holder, test.messages);
        EXPECT_EQ(test.word0, box.GetShape()->GetSimulationFilterData().word0) << test.messages;
        EXPECT_EQ(3u, box.GetShape()->GetQueryFilterData().word0) << test.messages;
    }
}

TEST_F(ColliderTest, AColliderWithoutShapeHasBoundsOfNoSizeAtItsPosition)
{
    BoxCollider& box = MakeBox("Box", Vector3f(1.0f, 2.0f, 3.0f), Vector3f(4.0f, 4.0f, 4.0f));
    // Extents are half sizes, so a box 4 units wide reports 2.
    ExpectNearVector(Vector3f(2.0f, 2.0f, 2.0f), box.GetBounds().m_Extent, 1e-4f);
    box.SetEnabled(false);
    const AABB bounds = box.GetBounds();
    ExpectNearVector(Vector3f(1.0f, 2.0f, 3.0f), bounds.m_Center);
    ExpectNearVector(Vector3f::zero, bounds.m_Extent);
}

TEST_F(ColliderTest, AColliderLeftByItsBodyMovesToAStaticActor)
{
    GameObject& holder = MakeObject("Holder", Vector3f(0.0f, 2.0f, 0.0f));
    Rigidbody& body = AddBody(holder);
    BoxCollider& box = Add<BoxCollider>(holder, TypeOf::BoxCollider);
    ASSERT_EQ(&body, box.GetAttachedRigidbody());
    // The collider outlives its body on the same game object. Its shape is read again afterwards,
    // as moving to another actor may make a new one.
    DestroyObjectWithChecks(&body);
    ASSERT_NE(nullptr, box.GetShape());
    EXPECT_EQ(nullptr, box.GetAttachedRigidbody());
    EXPECT_EQ(1u, StaticActorCount());
    ExpectNearVector(Vector3f(0.0f, 2.0f, 0.0f), FromKit(box.GetShape()->GetActor()->GetGlobalPose().p));
}

TEST_F(ColliderTest, ANonFiniteRelativePoseIsReportedWithTheHierarchyPath)
{
    GameObject& top = MakeObject("Body");
    AddBody(top);
    GameObject& child = MakeObject("Child", Vector3f::zero, top.QueryTransform());
    BoxCollider& box = Add<BoxCollider>(child, TypeOf::BoxCollider);
    // The capture starts after the set-up, so the single message counted below comes from the
    // move.
    LogCapture log;
    child.QueryTransform()->SetLocalPosition(Vector3f(std::numeric_limits<float>::infinity(), 0.0f, 0.0f));
    EXPECT_EQ(1u, log.CountOf("Infinity or NaN floating point numbers appear when calculating the transform matrix "
                              "for a Collider. Scene hierarchy path \"Body/Child\""));
    EXPECT_NE(nullptr, box.GetShape()) << "the shape keeps its previous pose";
    // The infinite position must be stopped before it reaches the kit, so the pose still held
    // there is a valid one.
    EXPECT_TRUE(box.GetShape()->GetLocalPose().IsValid());
}
} // namespace

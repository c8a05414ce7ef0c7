/*
 * Checks that box, sphere and capsule colliders turn their stored sizes and their transform's
 * scale into the right kit shapes, and that their serialized forms read and write correctly.
 * Colliders are either added to a game object and changed through setters, or read from bytes made
 * by the collider writers and then attached. The tests then read the geometry and pose back from
 * the kit shape, not from the component. The warning tests also step the physics manager, since
 * the negative-size message is printed in its fixed update.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Physics/TestData/PhysicsWorldTestSupport.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Shims/PhysicsKit/Geometry.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/ColliderWriter.h"

namespace
{

class PrimitiveColliderTest : public physicstests::PhysicsWorldTest
{
protected:
    // The collider must already have a shape, as the pointer is not checked here. A shape of
    // another kind fails the test, but the helper still returns a box.
    static physkit::BoxGeometry BoxOf(const Collider& collider)
    {
        physkit::BoxGeometry box;
        EXPECT_TRUE(collider.GetShape()->GetBoxGeometry(box));
        return box;
    }

    // The shape's world pose: its actor's pose after its own.
    static physkit::Transform WorldPoseOf(const Collider& collider)
    {
        return collider.GetShape()->GetActor()->GetGlobalPose() * collider.GetShape()->GetLocalPose();
    }

    // The game object gets its scale before the capsule is attached, so the shape is created with
    // the scale in effect and not refitted afterwards.
    CapsuleCollider& MakeCapsule(const Vector3f& scale, float radius, float height, int32_t direction)
    {
        // The direction is a stored field only: the capsule arrives as a loaded one does.
        CapsuleColliderRecord record;
        record.radius = radius;
        record.height = height;
        record.direction = direction;
        dynamic_array<uint8_t> bytes(kMemTest);
        WriteCapsuleCollider(record, false, bytes);
        CapsuleCollider& capsule = ReadStored<CapsuleCollider>(TypeOf::CapsuleCollider, bytes, false);
        MakeObject("Capsule", Vector3f::zero, nullptr, scale).AttachComponent(capsule);
        return capsule;
    }
};

TEST_F(PrimitiveColliderTest, BoxHalfExtentsAndCentreFollowTheTransformScale)
{
    GameObject& holder = MakeObject("Box", Vector3f(5.0f, 0.0f, 0.0f), nullptr, Vector3f(1.0f, 3.0f, 1.0f));
    BoxCollider& box = Add<BoxCollider>(holder, TypeOf::BoxCollider);
    box.SetSize(Vector3f(2.0f, 1.0f, 1.0f));
    box.SetCenter(Vector3f(0.0f, 1.0f, 0.0f));
    // Half of size times scale on each axis: (2, 1, 1) times (1, 3, 1) is (2, 3, 1), halved to (1,
    // 1.5, 0.5).
    ExpectNearVector(Vector3f(1.0f, 1.5f, 0.5f), FromKit(BoxOf(box).halfExtents));
    // The centre is scaled too: 1 on y becomes 3, added to the object's position (5, 0, 0).
    ExpectNearVector(Vector3f(5.0f, 3.0f, 0.0f), FromKit(WorldPoseOf(box).p));

    // A new scale refits the existing shape.
    holder.QueryTransform()->SetLocalScale(Vector3f(2.0f, 1.0f, 1.0f));
    // Size (2, 1, 1) times scale (2, 1, 1) gives (4, 1, 1), halved to (2, 0.5, 0.5); the centre's
    // y is back to 1.
    ExpectNearVector(Vector3f(2.0f, 0.5f, 0.5f), FromKit(BoxOf(box).halfExtents));
    ExpectNearVector(Vector3f(5.0f, 1.0f, 0.0f), FromKit(WorldPoseOf(box).p));
}

TEST_F(PrimitiveColliderTest, NegativeBoxScaleWarnsOnlyAfterALaterChangeAtTheNextFixedStep)
{
    // Loaded, so that nothing but its creation has computed its size yet.
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteBoxCollider(BoxColliderRecord(), false, bytes);
    BoxCollider& box = ReadStored<BoxCollider>(TypeOf::BoxCollider, bytes, false);
    MakeObject("Mirrored", Vector3f::zero, nullptr, Vector3f(-1.0f, 1.0f, 1.0f)).AttachComponent(box);
    ExpectNearVector(Vector3f(0.5f, 0.5f, 0.5f), FromKit(BoxOf(box).halfExtents));
    LogCapture log;
    m_Manager->FixedUpdate();
    EXPECT_EQ(0u, log.Count()) << "the shape was made with the size made positive, silently";

    // The setter computes the size again with the scale still at -1 on x. This second computation
    // is the one that leaves a warning pending.
    box.SetSize(Vector3f(2.0f, 2.0f, 2.0f));
    EXPECT_EQ(0u, log.Count()) << "held back until the fixed step";
    m_Manager->FixedUpdate();
    const std::vector<LogCapture::Message> messages = log.Messages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("BoxColliders does not support negative scale or size.\nThe effective box size has been forced positive "
              "and is likely to give unexpected collision geometry.\nIf you absolutely need to use negative scaling "
              "you can use the convex MeshCollider. Scene hierarchy path \"Mirrored\"",
              messages[0].text);
    // The message carries the collider's instance ID as well as the hierarchy path in its text.
    EXPECT_EQ(box.GetInstanceID(), messages[0].instanceID);
    m_Manager->FixedUpdate();
    EXPECT_EQ(1u, log.Count()) << "reported once";
}

// Colliders a log listener switches off; a script's log handler may do so while physics prints.
std::vector<Collider*> s_CollidersSwitchedOffByLog;

// The log callback takes no user data, so the colliders to switch off come from the static list
// above; the message itself is ignored.
void SwitchCollidersOffOnLog(const char*, const char*, LogType, bool)
{
    for (Collider* collider : s_CollidersSwitchedOffByLog)
        collider->SetEnabled(false);
}

TEST_F(PrimitiveColliderTest, ALogListenerMaySwitchOffTheCollidersWhoseWarningsArePrinted)
{
    std::vector<Collider*> boxes;
    for (const char* name : {"MirroredA", "MirroredB"})
    {
        BoxCollider& box = Add<BoxCollider>(MakeObject(name, Vector3f::zero, nullptr, Vector3f(-1.0f, 1.0f, 1.0f)),
                                            TypeOf::BoxCollider);
        // Each box gets a pending warning here, before the listener is registered, so both are
        // waiting when the fixed step begins.
        box.SetSize(Vector3f(2.0f, 2.0f, 2.0f));
        boxes.push_back(&box);
    }
    s_CollidersSwitchedOffByLog = boxes;
    GetEngineCallbacks().logMessage.Register(&SwitchCollidersOffOnLog);
    LogCapture log;
    m_Manager->FixedUpdate();
    GetEngineCallbacks().logMessage.Unregister(&SwitchCollidersOffOnLog);
    // The list holds raw pointers to this test's colliders, so it is emptied before they are gone.
    s_CollidersSwitchedOffByLog.clear();

    // Printing the first warning runs the listener, which disables both boxes. The second box has
    // lost its shape by the time its turn comes, so 1 message is logged and not 2.
    EXPECT_EQ(1u, log.Count()) << "a collider switched off has no geometry left to warn about";
    for (const Collider* box : boxes)
        EXPECT_EQ(nullptr, box->GetShape());
    m_Manager->FixedUpdate();
    EXPECT_EQ(1u, log.Count());
}

TEST_F(PrimitiveColliderTest, SphereRadiusTakesTheLargestScaleAxis)
{
    GameObject& holder = MakeObject("Sphere", Vector3f::zero, nullptr, Vector3f(1.0f, 2.0f, 3.0f));
    SphereCollider& sphere = Add<SphereCollider>(holder, TypeOf::SphereCollider);
    physkit::SphereGeometry geometry;
    ASSERT_TRUE(sphere.GetShape()->GetSphereGeometry(geometry));
    // The radius of 0.5 is multiplied by the largest axis of (1, 2, 3), giving 1.5; the sphere
    // stays a sphere under uneven scale.
    EXPECT_FLOAT_EQ(1.5f, geometry.radius);
    const AABB bounds = sphere.GetBounds();
    ExpectNearVector(Vector3f(1.5f, 1.5f, 1.5f), bounds.m_Extent);

    // A negative radius is taken by its size.
    sphere.SetRadius(-0.5f);
    ASSERT_TRUE(sphere.GetShape()->GetSphereGeometry(geometry));
    EXPECT_FLOAT_EQ(1.5f, geometry.radius);
}

// One row of input for a capsule and the kit dimensions expected from it. The kit's half height
// covers the cylinder only, without the round caps, while the collider's height includes them.
struct CapsuleCase
{
    Vector3f scale;
    float radius;
    float height;
    int32_t direction;
    float expectedRadius;
    float expectedHalfHeight;
};

TEST_F(PrimitiveColliderTest, CapsuleDimensionsFollowItsAxisAndScale)
{
    // Half height is (height times axis scale, less two radii) / 2. Row two: (3 - 1) / 2 = 1. Row
    // three: radius 0.5 times 2 is 1, so (4 - 2) / 2 = 1. Last row: the length along x is 2 times
    // 3 = 6, so (6 - 1) / 2 = 2.5. In the first row nothing is left of the cylinder and its length
    // takes the floor of 1e-5, halved.
    const CapsuleCase cases[] = {
        {Vector3f::one, 0.5f, 1.0f, 1, 0.5f, 0.5e-5f}, // the cylinder vanishes, floored
        {Vector3f::one, 0.5f, 3.0f, 1, 0.5f, 1.0f},
        {Vector3f(2.0f, 1.0f, 1.0f), 0.5f, 4.0f, 2, 1.0f, 1.0f}, // across max(2, 1), along z
        {Vector3f::one, -0.5f, 2.0f, 1, 1e-5f, 1.0f - 1e-5f},    // a negative radius takes the floor
        {Vector3f(3.0f, 1.0f, 1.0f), 0.5f, 2.0f, 7, 0.5f, 2.5f}, // out of range: measured along x
    };
    for (const CapsuleCase& test : cases)
    {
        SCOPED_TRACE(test.direction);
        CapsuleCollider& capsule = MakeCapsule(test.scale, test.radius, test.height, test.direction);
        physkit::CapsuleGeometry geometry;
        ASSERT_TRUE(capsule.GetShape()->GetCapsuleGeometry(geometry));
        // The tolerances are tighter than the floors of 1e-5 and 0.5e-5, so a radius or half
        // height of zero would fail.
        EXPECT_NEAR(test.expectedRadius, geometry.radius, 1e-7f);
        EXPECT_NEAR(test.expectedHalfHeight, geometry.halfHeight, 1e-6f);
    }
}

TEST_F(PrimitiveColliderTest, CapsuleAlongYStandsUpInTheWorld)
{
    CapsuleCollider& capsule = MakeCapsule(Vector3f::one, 0.5f, 3.0f, 1);
    const AABB bounds = capsule.GetBounds();
    // The full height of 3 gives 1.5 on y, caps included; the radius gives 0.5 on x and z.
    ExpectNearVector(Vector3f(0.5f, 1.5f, 0.5f), bounds.m_Extent);
    // The kit's x-lying capsule is turned onto y.
    const physkit::Vec3 axis = WorldPoseOf(capsule).q.Rotate(physkit::Vec3(1.0f, 0.0f, 0.0f));
    // A capsule is symmetric along its axis, so turning onto +y or -y is equally right.
    EXPECT_NEAR(1.0f, std::fabs(axis.y), 1e-6f);
}

// A box as an old layout stored it: half its size as "m_Extents", or no size at all.
class OldBoxCollider final : public Object
{
public:
    OldBoxCollider(MemLabelIdentifier label, bool withExtents) : Object(label), m_WithExtents(withExtents) {}
    // Claims the box collider's type, so the old data is read as an earlier layout of that same
    // class.
    const TypeRecord* GetType() const override { return &TypeOf::BoxCollider; }
    // The type tree and the data both come from the one Transfer below, so the described layout
    // matches the written bytes.
    void TransferTypeTree(TypeTreeGenerator& transfer) override
    {
        transfer.BeginTransfer("Base", "BoxCollider", this, 0);
        Transfer(transfer);
        transfer.EndTransfer();
    }
    void TransferWrite(StreamWriter& transfer) override { Transfer(transfer); }

private:
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        bool enabled = true;
        transfer.Transfer(enabled, "m_Enabled");
        // The flag takes a single byte; the padding brings the floats after it back to an aligned
        // offset.
        transfer.Align();
        Vector3f extents(0.5f, 0.5f, 0.5f);
        if (m_WithExtents)
            transfer.Transfer(extents, "m_Extents");
    }
    bool m_WithExtents;
};

TEST_F(PrimitiveColliderTest, AnOldBoxLayoutReadsItsExtentsAsHalfTheSize)
{
    OldBoxCollider old(kMemTest, true);
    // The starting size differs from the expected one, so a read that changed nothing would be
    // noticed.
    BoxCollider& box = MakeBox("Old", Vector3f::zero, Vector3f(7.0f, 7.0f, 7.0f));
    ASSERT_TRUE(SafeReadObject(old, box));
    // Extents of 0.5 are doubled to a size of 1 on each axis.
    ExpectNearVector(Vector3f::one, box.GetSize());

    // Without the field the size stays as it was, not doubled.
    OldBoxCollider none(kMemTest, false);
    ASSERT_TRUE(SafeReadObject(none, box));
    ExpectNearVector(Vector3f::one, box.GetSize());
}

TEST_F(PrimitiveColliderTest, TheWritersBytesAreTheCollidersOwnStreamForm)
{
    for (const bool bigEndian : {false, true})
    {
        SCOPED_TRACE(bigEndian);
        BoxColliderRecord boxRecord;
        // The values set here differ between fields and axes, so exchanged fields or a missed byte
        // swap show up in the checks below.
        boxRecord.collider.isTrigger = true;
        boxRecord.size = {1.0f, 2.0f, 3.0f};
        boxRecord.center = {4.0f, 5.0f, 6.0f};
        SphereColliderRecord sphereRecord;
        sphereRecord.radius = 2.5f;
        sphereRecord.center = {0.0f, 1.0f, 0.0f};
        CapsuleColliderRecord capsuleRecord;
        capsuleRecord.collider.enabled = false;
        capsuleRecord.direction = 2;
        capsuleRecord.height = 4.0f;

        dynamic_array<uint8_t> boxBytes(kMemTest);
        dynamic_array<uint8_t> sphereBytes(kMemTest);
        dynamic_array<uint8_t> capsuleBytes(kMemTest);
        WriteBoxCollider(boxRecord, bigEndian, boxBytes);
        WriteSphereCollider(sphereRecord, bigEndian, sphereBytes);
        WriteCapsuleCollider(capsuleRecord, bigEndian, capsuleBytes);
        BoxCollider& box = ReadStored<BoxCollider>(TypeOf::BoxCollider, boxBytes, bigEndian);
        SphereCollider& sphere = ReadStored<SphereCollider>(TypeOf::SphereCollider, sphereBytes, bigEndian);
        CapsuleCollider& capsule = ReadStored<CapsuleCollider>(TypeOf::CapsuleCollider, capsuleBytes, bigEndian);
        EXPECT_TRUE(box.GetIsTrigger());
        ExpectNearVector(Vector3f(1.0f, 2.0f, 3.0f), box.GetSize());
        ExpectNearVector(Vector3f(4.0f, 5.0f, 6.0f), box.GetCenter());
        // Exact comparison is fine: 2.5 and 4 have exact float forms and are only copied.
        EXPECT_EQ(2.5f, sphere.GetRadius());
        ExpectNearVector(Vector3f(0.0f, 1.0f, 0.0f), sphere.GetCenter());
        EXPECT_FALSE(capsule.GetEnabled());
        EXPECT_EQ(2, capsule.GetDirection());
        EXPECT_EQ(4.0f, capsule.GetHeight());
        // WriteObjectBytes is given no byte order, so its output is compared in the little-endian
        // pass only.
        if (!bigEndian)
        {
            // Written back by the classes themselves, the bytes are the same.
            EXPECT_EQ(physicstests::ByteList(boxBytes), physicstests::ByteList(WriteObjectBytes(box)));
            EXPECT_EQ(physicstests::ByteList(sphereBytes), physicstests::ByteList(WriteObjectBytes(sphere)));
            EXPECT_EQ(physicstests::ByteList(capsuleBytes), physicstests::ByteList(WriteObjectBytes(capsule)));
        }
    }
}
} // namespace

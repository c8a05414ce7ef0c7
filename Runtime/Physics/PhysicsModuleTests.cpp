/*
 * Checks the memory stream, the routing of kit errors, the module's place in the interface slot
 * and its answers about colliders, bodies and cooked meshes. The fixture tests build real
 * components in a physics world and call a module object of their own, so they don't depend on the
 * slot. Many expectations read the kit's actor or shape directly, which shows that a call reached
 * the simulation and not just the component. The slot test needs an empty slot at its start and
 * leaves it empty at its end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysicsKitGlue.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/TestData/PhysicsWorldTestSupport.h"
#include "Shims/PhysicsKit/Cooking.h"
#include "Shims/PhysicsKit/Meshes.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/ColliderWriter.h"

namespace
{
TEST(PhysicsMemoryStream, AnOwnedStreamGrowsByAPageOrByTwiceALargeWrite)
{
    // A null block of size 0 makes the stream allocate and own its memory, which is what lets it
    // grow.
    MemoryStream stream(nullptr, 0);
    const std::vector<uint8_t> small(10, 1);
    EXPECT_EQ(10u, stream.Write(small.data(), 10));
    // Ten bytes need far less than a page, so the first growth is the 4096 minimum.
    EXPECT_EQ(4096u, stream.GetCapacity());
    const std::vector<uint8_t> large(5000, 2);
    EXPECT_EQ(5000u, stream.Write(large.data(), 5000));
    // The second write needs 10 + 5000 = 5010 bytes, more than the 4096 there are, so the capacity
    // grows by twice the write: 4096 + 10000 = 14096.
    EXPECT_EQ(4096u + 10000u, stream.GetCapacity());
    ASSERT_EQ(5010u, stream.GetLength());
    // Bytes 9 and 10 are the seam between the two writes: growing must keep the old content, and
    // the new must follow without a gap.
    EXPECT_EQ(1, stream.GetData()[9]);
    EXPECT_EQ(2, stream.GetData()[10]);
    EXPECT_EQ(2, stream.GetData()[5009]);
}

TEST(PhysicsMemoryStream, AReadStopsAtTheEndOfTheBlock)
{
    // With 120 bytes each value equals its index, so a value read back tells the position it came
    // from.
    std::vector<uint8_t> block(120);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>(i);
    MemoryStream stream(block.data(), 120);
    std::vector<uint8_t> read(100);
    EXPECT_EQ(90u, stream.Read(read.data(), 90));
    // Only 120 - 90 = 30 bytes are left, so the read is cut short and returns the count it
    // delivered.
    EXPECT_EQ(30u, stream.Read(read.data(), 100));
    // The second read continues at position 90 but fills its target from the start, so read[0] is
    // 90 and read[29] is 119.
    EXPECT_EQ(90, read[0]);
    EXPECT_EQ(119, read[29]);
    EXPECT_EQ(0u, stream.Read(read.data(), 1));
}

TEST(PhysicsKitErrors, DebugInformationIsLoggedAndReportedWhileWarningsAreDropped)
{
    LogCapture log;
    KitErrorStream& errors = GetKitErrorStream();
    errors.ReportError(physkit::kDebugWarning, "warning", "Kit.cpp", 1);
    errors.ReportError(physkit::kPerfWarning, "slow", "Kit.cpp", 2);
    EXPECT_EQ(0u, log.Count());
    errors.ReportError(physkit::kDebugInfo, "info", "Kit.cpp", 3);
    errors.ReportError(physkit::kInvalidParameter, "bad", "Kit.cpp", 4);
    const std::vector<LogCapture::Message> messages = log.Messages();
    // Two reports give three messages: debug information appears once as a log and once as an
    // error, the invalid parameter only as an error.
    ASSERT_EQ(3u, messages.size());
    EXPECT_EQ("info", messages[0].text);
    EXPECT_EQ(kLogModeLog, messages[0].mode);
    EXPECT_EQ("info", messages[1].text);
    EXPECT_EQ(kLogModeError, messages[1].mode);
    // The line passed with the report, not one inside the error stream, reaches the message.
    EXPECT_EQ(3, messages[1].line);
    EXPECT_EQ("bad", messages[2].text);
    EXPECT_EQ(kLogModeError, messages[2].mode);
}

TEST(PhysicsModuleSlot, TheModuleIsPublishedByItsStartUpEntryAndWithdrawnAtShutdown)
{
    // Initialize leaves an occupied slot alone, so the rest of the test means something only if
    // the slot starts empty.
    ASSERT_EQ(nullptr, GetIPhysics());
    // Its entries are in the lists the engine's start-up and shutdown invoke.
    GlobalCallbackRegistry& callbacks = GetGlobalCallbacks();
    EXPECT_TRUE(callbacks.initialized.Contains(&PhysicsModule::Initialize));
    EXPECT_TRUE(callbacks.cleanup.Contains(&PhysicsModule::Cleanup));
    // Called directly instead of through the callback lists, which would also run any other
    // entries in them.
    PhysicsModule::Initialize();
    IPhysics* module = GetIPhysics();
    ASSERT_NE(nullptr, module);
    EXPECT_EQ(Vector3f::zero, module->GetGravity()) << "no settings read yet";
    PhysicsModule::Cleanup();
    EXPECT_EQ(nullptr, GetIPhysics());
}

class PhysicsModuleTest : public physicstests::PhysicsWorldTest
{
protected:
    // Works without Initialize because the module object has no state of its own.
    PhysicsModule m_Module;
};

TEST_F(PhysicsModuleTest, ACapsuleLyingAlongXIsDescribedTurnedFromUpOntoX)
{
    // A height of 3 with radius 0.5 leaves a cylinder of 3 - 2 * 0.5 = 2 between the round ends.
    CapsuleColliderRecord record;
    record.direction = 0;
    record.radius = 0.5f;
    record.height = 3.0f;
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteCapsuleCollider(record, false, bytes);
    CapsuleCollider& capsule = ReadStored<CapsuleCollider>(TypeOf::CapsuleCollider, bytes, false);
    GameObject& holder = MakeObject("Capsule", Vector3f(1.0f, 2.0f, 3.0f));
    // A turned holder makes the test cover the transform's rotation together with the capsule's
    // own turn.
    holder.QueryTransform()->SetLocalRotation(AxisAngleToQuaternion(Vector3f::zAxis, 0.5f));
    holder.AttachComponent(capsule);

    IPhysics::ColliderDescription description;
    ASSERT_TRUE(m_Module.DescribeCollider(capsule, description));
    EXPECT_EQ(IPhysics::kColliderCapsule, description.kind);
    ExpectNearVector(Vector3f(1.0f, 2.0f, 3.0f), description.center);
    // The length of 3 stands in y although the capsule lies along x, because the rotation carries
    // the direction.
    ExpectNearVector(Vector3f(1.0f, 3.0f, 1.0f), description.size);
    // The description's up axis is the capsule's axis: the transform's own x.
    const Vector3f up = RotateVectorByQuat(description.rotation, Vector3f::yAxis);
    ExpectNearVector(RotateVectorByQuat(holder.QueryTransform()->GetRotation(), Vector3f::xAxis), up);
}

TEST_F(PhysicsModuleTest, BoxesAndSpheresAreDescribedInWorldSizes)
{
    // The negative y scale separates sizes, which must stay positive, from positions, which must
    // follow the sign.
    GameObject& holder = MakeObject("Scaled", Vector3f::zero, nullptr, Vector3f(2.0f, -3.0f, 1.0f));
    BoxCollider& box = Add<BoxCollider>(holder, TypeOf::BoxCollider);
    box.SetCenter(Vector3f(0.0f, 1.0f, 0.0f));
    IPhysics::ColliderDescription description;
    ASSERT_TRUE(m_Module.DescribeCollider(box, description));
    EXPECT_EQ(IPhysics::kColliderBox, description.kind);
    ExpectNearVector(Vector3f(2.0f, 3.0f, 1.0f), description.size);
    // The center does follow the mirrored axis: 1 * -3 = -3.
    ExpectNearVector(Vector3f(0.0f, -3.0f, 0.0f), description.center);

    SphereCollider& sphere =
        Add<SphereCollider>(MakeObject("Round", Vector3f::zero, nullptr, Vector3f(1, 4, 2)), TypeOf::SphereCollider);
    ASSERT_TRUE(m_Module.DescribeCollider(sphere, description));
    EXPECT_EQ(IPhysics::kColliderSphere, description.kind);
    // A sphere stays round under uneven scale and takes the largest axis: a diameter of 1 times 4,
    // on all three axes.
    ExpectNearVector(Vector3f(4.0f, 4.0f, 4.0f), description.size);
    // A transform is a component but no collider, so it has no description.
    EXPECT_FALSE(m_Module.DescribeCollider(*holder.QueryTransform(), description));
}

TEST_F(PhysicsModuleTest, BodiesAndSettingsAreAnsweredThroughTheInterface)
{
    GameObject& holder = MakeObject("Body", Vector3f(0.0f, 3.0f, 0.0f));
    Rigidbody& body = AddBody(holder);
    Add<BoxCollider>(holder, TypeOf::BoxCollider);
    // Set on the kit's actor, past the component, so the answers have to come from the simulation.
    body.GetActor()->SetLinearVelocity(physkit::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), m_Module.GetBodyVelocity(body));
    IPhysics::BodyState state;
    m_Module.GetBodyState(body, state);
    EXPECT_EQ(Vector3f(0.0f, 3.0f, 0.0f), state.position);
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), state.velocity);
    EXPECT_FALSE(m_Module.IsBodyKinematic(body));
    body.SetIsKinematic(true);
    EXPECT_TRUE(m_Module.IsBodyKinematic(body));
    EXPECT_EQ(Vector3f(0.0f, -9.81f, 0.0f), m_Module.GetGravity());
    EXPECT_EQ(Vector3f::zero, m_Module.GetBodyVelocity(holder)) << "not a body";

    CapsuleCollider& capsule = Add<CapsuleCollider>(MakeObject("Capsule"), TypeOf::CapsuleCollider);
    m_Module.SetCapsuleHeight(capsule, 5.0f);
    physkit::CapsuleGeometry geometry;
    ASSERT_TRUE(capsule.GetShape()->GetCapsuleGeometry(geometry));
    // The kit's half height excludes the round ends: with a radius of 0.5, (5 - 2 * 0.5) / 2 = 2.
    EXPECT_FLOAT_EQ(2.0f, geometry.halfHeight);
}

TEST_F(PhysicsModuleTest, ABodysStateSetThroughTheInterfaceRoundTrips)
{
    GameObject& holder = MakeObject("Body");
    Rigidbody& body = AddBody(holder);
    Add<BoxCollider>(holder, TypeOf::BoxCollider);
    IPhysics::BodyState given;
    given.position = Vector3f(1.0f, 2.0f, 3.0f);
    given.rotation = AxisAngleToQuaternion(Vector3f::yAxis, 0.5f);
    given.velocity = Vector3f(0.0f, 4.0f, 0.0f);
    given.angularVelocity = Vector3f(0.0f, 0.0f, 1.0f);
    m_Module.SetBodyState(body, given);
    IPhysics::BodyState read;
    m_Module.GetBodyState(body, read);
    ExpectNearVector(given.position, read.position);
    // A turn about y leaves x and z at zero, so y, sin(0.25) or about 0.247, shows the angle.
    EXPECT_NEAR(given.rotation.y, read.rotation.y, 1e-6f);
    ExpectNearVector(given.velocity, read.velocity);
    ExpectNearVector(given.angularVelocity, read.angularVelocity);

    // A kinematic body is placed at once and also targeted there for the next step.
    body.SetIsKinematic(true);
    given.position = Vector3f(-5.0f, 0.0f, 0.0f);
    m_Module.SetBodyState(body, given);
    physkit::Transform target;
    // Having a target at all shows that the kinematic path was taken.
    ASSERT_TRUE(body.GetActor()->GetKinematicTarget(target));
    EXPECT_FLOAT_EQ(-5.0f, target.p.x);
    // No simulation step has run, so the pose can have changed only through the immediate
    // placement.
    EXPECT_FLOAT_EQ(-5.0f, FromKit(body.GetActor()->GetGlobalPose().p).x);
}

TEST_F(PhysicsModuleTest, CookedBytesMakePhysicsMeshesAndOtherBytesNone)
{
    // A tetrahedron, the smallest closed solid: four corners and four triangles, which serve as
    // mesh and as hull.
    const physkit::Vec3 corners[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const uint16_t triangles[] = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    MemoryStream triangleBytes(nullptr, 0);
    physkit::TriangleMeshDesc mesh;
    mesh.points = {4, sizeof(physkit::Vec3), corners};
    mesh.triangles = {4, 3 * sizeof(uint16_t), triangles};
    // Has to match the uint16_t indices and their stride, or the cooker would read them as 32-bit
    // values.
    mesh.flags = physkit::kMesh16BitIndices;
    ASSERT_TRUE(GetPhysicsSDK().cooking->CookTriangleMesh(mesh, triangleBytes));
    MemoryStream hullBytes(nullptr, 0);
    physkit::ConvexMeshDesc hull;
    hull.points = {4, sizeof(physkit::Vec3), corners};
    // The hull description has only points, so the kit must work out the faces itself.
    hull.flags = physkit::kConvexComputeConvex;
    ASSERT_TRUE(GetPhysicsSDK().cooking->CookConvexMesh(hull, hullBytes));

    void* triangleMesh =
        m_Module.CreateMeshFromCookedData(triangleBytes.GetData(), triangleBytes.GetLength(), IPhysics::kTriangleMesh);
    ASSERT_NE(nullptr, triangleMesh);
    EXPECT_EQ(4u, static_cast<physkit::TriangleMesh*>(triangleMesh)->GetNbTriangles());
    void* convexMesh =
        m_Module.CreateMeshFromCookedData(hullBytes.GetData(), hullBytes.GetLength(), IPhysics::kConvexMesh);
    ASSERT_NE(nullptr, convexMesh);
    m_Module.ReleaseTriangleMesh(triangleMesh);
    m_Module.ReleaseConvexMesh(convexMesh);

    LogCapture log;
    // The remaining 13 bytes are zero, and the whole carries no header of the kit's cooked format.
    const uint8_t garbage[16] = {1, 2, 3};
    EXPECT_EQ(nullptr, m_Module.CreateMeshFromCookedData(garbage, sizeof(garbage), IPhysics::kTriangleMesh));
    // A size other than zero with a null pointer must be refused before the bytes are looked at.
    EXPECT_EQ(nullptr, m_Module.CreateMeshFromCookedData(nullptr, 64, IPhysics::kConvexMesh));
    EXPECT_EQ(nullptr, m_Module.CreateMeshFromCookedData(triangleBytes.GetData(), triangleBytes.GetLength(),
                                                         IPhysics::kConvexMesh))
        << "the bytes of the other kind";
}
} // namespace

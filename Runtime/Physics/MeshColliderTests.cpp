/*
 * Puts mesh colliders into a physics scene and checks which shape each one ends up with. The
 * helpers read the mesh and the scale back from the kit shape, so the tests see what the
 * simulation was given and not merely the collider's fields. The cases cover the limits on concave
 * meshes, the choice between a shared and a baked mesh, the mesh's change and delete messages, and
 * the stored fields. Log text is compared through LogCapture, which has to exist before the call
 * that is expected to log.
 */
#include "Runtime/Physics/MeshCollider.h"

#include <gtest/gtest.h>

#include "Runtime/Core/Math/QuaternionMath.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Physics/TestData/MeshColliderTestSupport.h"
#include "Shims/PhysicsKit/Geometry.h"
#include "Shims/PhysicsKit/Meshes.h"
#include "Shims/PhysicsKit/Shape.h"
#include "Testing/LogCapture.h"

namespace
{
class MeshColliderTest : public physicstests::MeshPhysicsTest
{
protected:
    // Goes straight through GetShape, so the collider must have a shape when this is called.
    static physkit::Vec3 MeshScaleOf(const MeshCollider& collider)
    {
        const physkit::GeometryHolder geometry = collider.GetShape()->GetGeometry();
        return geometry.GetType() == physkit::GeometryType::kConvexMesh ? geometry.ConvexMesh().scale.scale
                                                                        : geometry.TriangleMesh().scale.scale;
    }
    // Returned untyped so that a hull or a triangle mesh can be compared by address with the
    // mesh's shared one.
    static const void* KitMeshOf(const MeshCollider& collider)
    {
        const physkit::GeometryHolder geometry = collider.GetShape()->GetGeometry();
        return geometry.GetType() == physkit::GeometryType::kConvexMesh
                   ? static_cast<const void*>(geometry.ConvexMesh().convexMesh)
                   : static_cast<const void*>(geometry.TriangleMesh().triangleMesh);
    }
};

TEST_F(MeshColliderTest, TheCamerasSphereCastPicksTheRaisedProvinceAndItsTriangle)
{
    MeshCollider& map = AddMeshCollider(MakeObject("Map"), MakeMapMesh());
    ASSERT_NE(map.GetShape(), nullptr);
    EXPECT_EQ(map.GetShape()->GetGeometryType(), physkit::GeometryType::kTriangleMesh);
    // A camera up and to the side looking at a point of quad (1, 1), whose first triangle is 10.
    const Vector3f target(1.4f, 0.5f, 1.3f);
    const Vector3f camera(1.4f, 8.0f, -3.0f);
    // The offset is (0, -7.5, 4.3), about 8.6 long, well inside the cast's 100.
    const Vector3f direction = Normalize(target - camera);
    RaycastHit hit;
    // A capsule whose two ends coincide is a sphere, here of radius 0.04. The mask -257 has every
    // bit set but bit 8, so layer 0 is included.
    ASSERT_TRUE(m_Manager->CapsuleCast(camera, camera, 0.04f, direction, 100.0f, -257, 0, hit));
    EXPECT_EQ(hit.collider, &map);
    EXPECT_EQ(hit.faceID, 10);
    EXPECT_NEAR(hit.point.y, 0.5f, 0.01f);
    // 256 is bit 8 alone, the one layer the first mask left out.
    EXPECT_FALSE(m_Manager->CapsuleCast(camera, camera, 0.04f, direction, 100.0f, 256, 0, hit))
        << "the map is on layer 0, outside the mask";
}

TEST_F(MeshColliderTest, AConcaveColliderOnABodyTheSimulationMovesHasNoShapeAndSaysSoAtTheNextStep)
{
    GameObject& object = MakeObject("Concave");
    Rigidbody& body = AddBody(object);
    // Kinematic before the collider is added, so the concave mesh starts out with a shape that can
    // then be lost.
    body.SetIsKinematic(true);
    MeshCollider& collider = AddMeshCollider(object, MakeMapMesh());
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetShape()->GetGeometryType(), physkit::GeometryType::kTriangleMesh);
    EXPECT_EQ(collider.GetAttachedRigidbody(), &body);

    LogCapture log;
    body.SetIsKinematic(false);
    // Changing the body makes its watching colliders anew, and CreateWithMesh now refuses the
    // shape.
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_FALSE(body.GetIsKinematic());
    EXPECT_EQ(log.Count(), 0u) << "deferred";
    // The step sends out the reports that were put off.
    m_Manager->FixedUpdate();
    // The collider's message is followed by the hierarchy path of the object it names.
    EXPECT_EQ(log.CountOf("Non-convex MeshCollider with non-kinematic Rigidbody is no longer supported in Vanto 5.\nIf "
                          "you want to use a non-convex mesh either make the Rigidbody kinematic or remove the "
                          "Rigidbody component. Scene hierarchy path \"Concave\""),
              1u);
    // The collider stayed on the body's watcher list while it had no shape, which is how it gets
    // one back here.
    body.SetIsKinematic(true);
    EXPECT_NE(collider.GetShape(), nullptr) << "the body's watchers are made again";
}

TEST_F(MeshColliderTest, AConcaveColliderRefusesToBeATrigger)
{
    MeshCollider& collider = AddMeshCollider(MakeObject("Concave"), MakeMapMesh());
    LogCapture log;
    // First refusal: the collider is still concave.
    collider.SetIsTrigger(true);
    EXPECT_FALSE(collider.GetIsTrigger());
    collider.SetConvex(true);
    collider.SetIsTrigger(true);
    // Second refusal, from the other side: it is a trigger by now, so it may not turn concave.
    // Together they make the two messages counted below.
    collider.SetConvex(false);
    EXPECT_TRUE(collider.GetConvex()) << "a convex trigger stays convex";
    EXPECT_EQ(log.CountOf("Triggers on concave MeshColliders are not supported"), 2u);
}

TEST_F(MeshColliderTest, ScalesAMeshScaleCarriesUseTheSharedMeshAndOthersBakeACopy)
{
    Mesh& cube = MakeCubeMesh();
    MeshCollider& uniform =
        AddMeshCollider(MakeObject("Uniform", Vector3f::zero, nullptr, Vector3f(2, 2, 2)), cube, true);
    ASSERT_NE(uniform.GetShape(), nullptr);
    EXPECT_TRUE(uniform.UsesSharedMesh());
    // The same address shows that nothing was cooked for this collider.
    EXPECT_EQ(KitMeshOf(uniform), cube.GetConvexCollisionMesh());
    EXPECT_EQ(MeshScaleOf(uniform), physkit::Vec3(2, 2, 2));

    // The parent stretches along its own x axis and the child is turned by 0.5 radians about y, so
    // the stretch no longer runs along the child's axes: that is skew.
    Transform& parent = *MakeObject("Stretched", Vector3f::zero, nullptr, Vector3f(2, 1, 1)).QueryTransform();
    GameObject& child = MakeObject("Turned", Vector3f::zero, &parent);
    child.QueryTransform()->SetLocalRotation(AxisAngleToQuaternion(Vector3f::yAxis, 0.5f));
    MeshCollider& skewed = AddMeshCollider(child, cube, true);
    ASSERT_NE(skewed.GetShape(), nullptr);
    EXPECT_FALSE(skewed.UsesSharedMesh());
    EXPECT_NE(KitMeshOf(skewed), cube.GetConvexCollisionMesh());
    // The skew sits in the cooked vertices, which leaves the shape's own scale at one.
    EXPECT_EQ(MeshScaleOf(skewed), physkit::Vec3(1, 1, 1));

    MeshCollider& inflated = AddMeshCollider(MakeObject("Inflated"), cube, true);
    // At scale one and not yet inflated, it starts on the shared mesh, so the change below comes
    // from inflating alone.
    EXPECT_TRUE(inflated.UsesSharedMesh());
    inflated.SetInflateMesh(true);
    EXPECT_FALSE(inflated.UsesSharedMesh()) << "inflating always bakes";
    const physkit::Bounds3 bounds = static_cast<const physkit::ConvexMesh*>(KitMeshOf(inflated))->GetLocalBounds();
    // The cube reaches 0.5 from its centre and the default skin is 0.01, so the hull should end
    // near 0.51.
    EXPECT_NEAR(bounds.maximum.x, 0.5f + inflated.GetSkinWidth(), 1e-3f);

    // Back to a scale the shared mesh carries: the baked copy goes.
    uniform.GetGameObject().QueryTransform()->SetLocalScale(Vector3f(3, 1, 1));
    // Non-uniform but neither skewed nor mirrored, so the shape's scale can carry it.
    EXPECT_TRUE(uniform.UsesSharedMesh());
    EXPECT_EQ(MeshScaleOf(uniform), physkit::Vec3(3, 1, 1));
    uniform.GetGameObject().QueryTransform()->SetLocalScale(Vector3f(-3, 1, 1));
    // One negative axis is enough to need a copy.
    EXPECT_FALSE(uniform.UsesSharedMesh());
    EXPECT_EQ(MeshScaleOf(uniform), physkit::Vec3(1, 1, 1));
}

TEST_F(MeshColliderTest, AMirroredNonUniformScaleBakesACopyThatStillFacesUp)
{
    MeshCollider& map =
        AddMeshCollider(MakeObject("Mirrored", Vector3f(4, 0, 0), nullptr, Vector3f(-1, 2, 1)), MakeMapMesh());
    ASSERT_NE(map.GetShape(), nullptr);
    EXPECT_FALSE(map.UsesSharedMesh());
    RaycastHit hit;
    // The middle of local quad (1, 1), on the province, at world x 4 - 1.5 and height 2 × 0.5.
    ASSERT_TRUE(m_Manager->Raycast(Vector3f(2.5f, 5, 1.5f), Vector3f(0, -1, 0), 10.0f, -1, 0, hit));
    // Mirroring one axis turns the winding of the triangles round; were the copy not to allow for
    // it, the ray from above would meet back faces.
    EXPECT_GT(hit.normal.y, 0.99f) << "hit on its front face, from above";
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    EXPECT_FALSE(m_Manager->Raycast(Vector3f(2.5f, -5, 1.5f), Vector3f(0, 1, 0), 10.0f, -1, 0, hit))
        << "from below the back face is not hit";
}

TEST_F(MeshColliderTest, SkinWidthIsHeldAboveZero)
{
    MeshCollider& collider = AddMeshCollider(MakeObject("Skin"), MakeCubeMesh(), true);
    // Zero and negative widths both end at the minimum, since the setter clamps.
    collider.SetSkinWidth(0.0f);
    EXPECT_EQ(collider.GetSkinWidth(), 1e-20f);
    collider.SetSkinWidth(-5.0f);
    EXPECT_EQ(collider.GetSkinWidth(), 1e-20f);
}

TEST_F(MeshColliderTest, DestroyingTheMeshDropsTheShapeAndAChangedMeshIsBuiltAgain)
{
    Mesh& mesh = MakeMapMesh();
    MeshCollider& collider = AddMeshCollider(MakeObject("Map"), mesh);
    ASSERT_NE(collider.GetShape(), nullptr);
    // A single triangle, so the count below can only come from the new indices.
    const std::vector<uint32_t> one = {0, 1, 5};
    mesh.SetIndices(one.data(), 3, 0, kPrimitiveTriangles, true);
    // The identifier is unchanged; the rebuild happens because the mesh told its users of the new
    // indices.
    collider.SetMesh(mesh.GetInstanceID());
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(static_cast<const physkit::TriangleMesh*>(KitMeshOf(collider))->GetNbTriangles(), 1u);

    DestroyAndFreeObject(&mesh);
    EXPECT_EQ(collider.GetShape(), nullptr);
    RaycastHit hit;
    EXPECT_FALSE(m_Manager->Raycast(Vector3f(0.2f, 5, 0.2f), Vector3f(0, -1, 0), 10.0f, -1, 0, hit));
}

TEST_F(MeshColliderTest, ItHandlesTheMeshMessagesSentToItsGameObject)
{
    Mesh& mesh = MakeMapMesh();
    MeshCollider& collider = AddMeshCollider(MakeObject("Map"), mesh);
    ASSERT_NE(collider.GetShape(), nullptr);
    GameObject& gameObject = collider.GetGameObject();
    EXPECT_TRUE(gameObject.WillHandleMessage(kOnDidModifyMesh));
    // Sent by hand while the mesh is still alive, so losing the shape is the handler's work and
    // not that of a missing mesh.
    gameObject.SendMessageAny(kOnDidModifyMeshDelete, MessageData(static_cast<Object*>(&mesh), &TypeOf::Mesh));
    EXPECT_EQ(collider.GetShape(), nullptr);
    collider.SetMesh(mesh.GetInstanceID());
    // Cleanup lowered the changed flag and the identifier equals the one last built, so SetMesh
    // returns early.
    EXPECT_EQ(collider.GetShape(), nullptr) << "the same mesh, unchanged";
    gameObject.SendMessageAny(kOnDidModifyMesh, MessageData());
    collider.SetMesh(mesh.GetInstanceID());
    EXPECT_NE(collider.GetShape(), nullptr) << "a changed mesh is built again";
}

TEST_F(MeshColliderTest, ItsFieldsRoundTripAndTheModuleNamesItsMesh)
{
    Mesh& mesh = MakeCubeMesh();
    MeshCollider& source = AddMeshCollider(MakeObject("Source"), mesh, true);
    source.SetInflateMesh(true);
    source.SetSkinWidth(0.25f);
    MeshCollider& read = Add<MeshCollider>(MakeObject("Read"), TypeOf::MeshCollider);
    ReadObjectBytes(read, WriteObjectBytes(source));
    EXPECT_TRUE(read.GetConvex());
    EXPECT_TRUE(read.GetInflateMesh());
    // 0.25 has an exact float form, so exact equality is fair.
    EXPECT_EQ(read.GetSkinWidth(), 0.25f);
    EXPECT_EQ(read.GetMesh(), mesh.GetInstanceID());
    EXPECT_EQ(GetIPhysics()->GetMeshColliderMesh(read), mesh.GetInstanceID());

    IPhysics::ColliderDescription description;
    read.GetGameObject().QueryTransform()->SetLocalScale(Vector3f(1, 2, 3));
    ASSERT_TRUE(GetIPhysics()->DescribeCollider(read, description));
    EXPECT_EQ(description.kind, IPhysics::kColliderMesh);
    EXPECT_EQ(description.mesh, &mesh);
    // For a mesh the description's size is the object's scale.
    ExpectNearVector(Vector3f(1, 2, 3), description.size);
    // Identifier 0 stands for no mesh.
    read.SetMesh(0);
    EXPECT_FALSE(GetIPhysics()->DescribeCollider(read, description)) << "without a mesh";
}
} // namespace

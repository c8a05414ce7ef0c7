/*
 * Turns the data of a Mesh into a kit shape and keeps that shape in step with the collider's
 * settings, the transform's scale and the mesh's own life. Create and ScaleChanged both get their
 * kit mesh from PrepareCollisionMesh, which takes the mesh's shared one or cooks a copy; Create
 * then makes a new shape through CreateWithMesh, while ScaleChanged refits the present one. The
 * setters store their value first and then call Create, which reads the fields. A cooked copy
 * belongs to the collider through m_BakedMesh and m_BakedConvex, and Cleanup gives it back after
 * the shape has gone.
 */
#include "Runtime/Physics/MeshCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformHierarchy.h"
#include "Runtime/Physics/PhysicsKitConversions.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/PPtr.h"
#include "Shims/PhysicsKit/Geometry.h"
#include "Shims/PhysicsKit/Meshes.h"
#include "Shims/PhysicsKit/Shape.h"

namespace
{
constexpr int kMeshColliderVersion = 2;
// Off-diagonal scale terms up to this size are taken for rounding, not skew.
constexpr float kSkewTolerance = 0.01f;

const char* const kConcaveTriggerRefused = "Triggers on concave MeshColliders are not supported";
const char* const kConcaveOnDynamicBody =
    "Non-convex MeshCollider with non-kinematic Rigidbody is no longer supported in Vanto 5.\nIf you want to use a "
    "non-convex mesh either make the Rigidbody kinematic or remove the Rigidbody component.";
const char* const kConcaveTrigger =
    "Non-convex MeshCollider cannot be used as a trigger in Vanto 5.\nIf you want to use this mesh as a trigger you "
    "have to make the MeshCollider convex.";
const char* const kMeshNotReadable =
    "This MeshCollider requires the mesh to be marked as readable in order to be usable with the given transform.";
const char* const kScaleFailed = "Setting scale failed, ignoring request. Please check all scaling axes are non-zero.";

// A mirrored axis or skew under a non-uniform scale is beyond what a mesh scale along the mesh's own axes
// can carry; a NaN counts as skew.
bool NeedsBakedScale(uint32_t transformType, const Matrix3x3f& scale)
{
    // Without the non-uniform flag no element is looked at and the answer is no.
    if ((transformType & kNonUniformScaleTransform) == 0)
        return false;
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            const float value = scale.Get(row, column);
            // Diagonal terms are tested for sign, the others for size: an off-diagonal 0.005
            // passes, 0.02 asks for a baked copy. The test is written as a negated "<=" because a
            // NaN fails every comparison and so ends up as true.
            if (row == column ? value < 0.0f : !(std::fabs(value) <= kSkewTolerance))
                return true;
        }
    }
    return false;
}

float ClampSkinWidth(float skinWidth)
{
    return std::clamp(skinWidth, MeshCollider::kMinimumSkinWidth, MeshCollider::kMaximumSkinWidth);
}

void MeshColliderOnDidModifyMesh(Object* receiver, int, const MessageData&)
{
    // The downcast holds because InitializeClass registers this callback for the MeshCollider type
    // alone.
    static_cast<MeshCollider*>(receiver)->MeshDidChange();
}

void MeshColliderOnDidModifyMeshDelete(Object* receiver, int, const MessageData&)
{
    static_cast<MeshCollider*>(receiver)->Cleanup();
}
} // namespace

MeshCollider::MeshCollider(MemLabelIdentifier label) : Collider(label)
{
    m_MeshUser.owner = this;
    m_MeshUser.notify = &MeshCollider::OnMeshEvent;
}

MeshCollider::~MeshCollider()
{
    // The report is a member that may still be linked into the physics manager's list; left there,
    // the list would point into freed memory.
    m_ConcaveReport.node.RemoveFromList();
}

const TypeRecord* MeshCollider::GetType() const
{
    return &TypeOf::MeshCollider;
}

void MeshCollider::Reset()
{
    Collider::Reset();
    // A collider that already names a mesh keeps it; one without takes over the mesh of the
    // MeshFilter beside it.
    if (const GameObject* gameObject = GetGameObjectPtr(); gameObject != nullptr && m_Mesh == 0)
    {
        const auto* filter = static_cast<const MeshFilter*>(gameObject->QueryComponentByType(&TypeOf::MeshFilter));
        if (filter != nullptr && filter->GetSharedMeshID() != m_Mesh)
        {
            m_Mesh = filter->GetSharedMeshID();
            if (gameObject->IsActive())
                Create(nullptr);
        }
    }
    m_Convex = false;
    m_InflateMesh = false;
    m_SkinWidth = 0.01f;
    // Makes the next SetMesh build again even when it is given the same mesh.
    m_MeshChanged = true;
}

void MeshCollider::CheckConsistency()
{
    Collider::CheckConsistency();
    m_SkinWidth = ClampSkinWidth(m_SkinWidth);
}

void MeshCollider::AwakeFromLoad(int32_t awakeMode)
{
    if (GetShape() != nullptr)
    {
        // Loading writes m_Convex directly, so an existing shape may still be of the other kind;
        // SetConvex builds it anew.
        if (m_Convex != (GetShape()->GetGeometryType() == physkit::GeometryType::kConvexMesh))
            SetConvex(m_Convex);
        // Asked again because the rebuild above may have ended without a shape, as for a concave
        // mesh on a moving body.
        if (GetShape() != nullptr)
        {
            SetMesh(m_Mesh);
            SetSkinWidth(m_SkinWidth);
        }
    }
    Collider::AwakeFromLoad(awakeMode);
}

void MeshCollider::CleanupBeforeDestroy()
{
    UnlinkAll();
    Collider::CleanupBeforeDestroy();
}

void MeshCollider::UnlinkAll()
{
    if (m_MeshUser.IsLinked())
        Mesh::RemoveUser(m_MeshUser);
    m_WatcherNode.RemoveFromList();
    m_ConcaveReport.node.RemoveFromList();
}

void MeshCollider::SetIsTrigger(bool trigger)
{
    if (trigger && !m_Convex)
    {
        ErrorStringObject(kConcaveTriggerRefused, GetInstanceID());
        return;
    }
    Collider::SetIsTrigger(trigger);
}

void MeshCollider::SetConvex(bool convex)
{
    // Keeps the rule from the other side: while the collider is a trigger it has to stay convex,
    // so m_Convex is left as it was.
    if (!convex && GetIsTrigger())
    {
        ErrorStringObject(kConcaveTriggerRefused, GetInstanceID());
        return;
    }
    m_Convex = convex;
    if (GetGameObjectPtr() != nullptr && GetGameObject().IsActive())
        Create(nullptr);
}

void MeshCollider::SetMesh(int32_t meshInstanceID)
{
    // Compared with the mesh of the last Create, not with m_Mesh: loading has already overwritten
    // m_Mesh, and AwakeFromLoad passes that very field in.
    if (meshInstanceID == m_MeshAtCreation && !m_MeshChanged)
        return;
    m_Mesh = meshInstanceID;
    if (GetGameObjectPtr() != nullptr && GetGameObject().IsActive())
        Create(nullptr);
}

void MeshCollider::SetInflateMesh(bool inflate)
{
    m_InflateMesh = inflate;
    if (GetGameObjectPtr() != nullptr && GetGameObject().IsActive())
        Create(nullptr);
}

void MeshCollider::SetSkinWidth(float skinWidth)
{
    m_SkinWidth = ClampSkinWidth(skinWidth);
    // The skin width counts only in an inflated hull, and m_SkinWidthUsed is the width the last
    // inflated build took. With 0.01 used, setting 0.25 builds again, and setting 0.25 once more
    // does nothing.
    if (m_Convex && m_InflateMesh && m_SkinWidth != m_SkinWidthUsed && GetGameObjectPtr() != nullptr &&
        GetGameObject().IsActive())
        Create(nullptr);
}

Mesh* MeshCollider::ResolveMesh() const
{
    Object* object = m_Mesh != 0 ? FindObjectInRegistry(m_Mesh) : nullptr;
    // An identifier that names nothing, or an object of another type, counts as no mesh.
    return object != nullptr && object->IsDerivedFrom(&TypeOf::Mesh) ? static_cast<Mesh*>(object) : nullptr;
}

void MeshCollider::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    handler.RegisterMessageCallback(&TypeOf::MeshCollider, kOnDidModifyMesh, &MeshColliderOnDidModifyMesh, nullptr);
    handler.RegisterMessageCallback(&TypeOf::MeshCollider, kOnDidModifyMeshDelete, &MeshColliderOnDidModifyMeshDelete,
                                    &TypeOf::Mesh);
}

void MeshCollider::OnMeshEvent(void* owner, int event)
{
    // The mesh's news reach the collider as the messages its class handles.
    auto* collider = static_cast<MeshCollider*>(owner);
    const uint32_t classIndex = TypeOf::MeshCollider.runtimeTypeIndex;
    // A change carries no payload; a deletion carries the mesh, typed as InitializeClass
    // registered it.
    if (event == MeshUserNode::kModified)
        GetMessageHandler().SendMessageIfSupported(collider, classIndex, kOnDidModifyMesh, MessageData());
    else if (event == MeshUserNode::kDeleted)
        GetMessageHandler().SendMessageIfSupported(
            collider, classIndex, kOnDidModifyMeshDelete,
            MessageData(static_cast<Object*>(collider->m_MeshUser.mesh), &TypeOf::Mesh));
}

physkit::GeometryHolder MeshCollider::MakeShapeGeometry()
{
    // Never asked: this kind makes and refits its shape itself (Create, ScaleChanged).
    return physkit::GeometryHolder();
}

void MeshCollider::ReleaseBakedMesh(void* bakedMesh, bool convex)
{
    if (bakedMesh == nullptr)
        return;
    // The pointer has lost its type, so the caller passes the kind noted when the copy was cooked.
    // m_Convex will not do: SetConvex changes it before Create releases the old copy.
    if (convex)
        static_cast<physkit::ConvexMesh*>(bakedMesh)->Release();
    else
        static_cast<physkit::TriangleMesh*>(bakedMesh)->Release();
}

bool MeshCollider::PrepareCollisionMesh(void*& kitMesh, Vector3f& meshScale)
{
    kitMesh = nullptr;
    Mesh* mesh = ResolveMesh();
    IPhysics* physics = GetIPhysics();
    // A mesh without vertices or primitives gives no shape, just as a missing one does.
    if (mesh == nullptr || physics == nullptr || mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() == 0)
        return false;
    const Transform& transform = *GetGameObject().QueryTransform();
    const uint32_t transformType = transform.GetTransformType();
    const Matrix3x3f scale = transform.GetWorldScale();
    if (m_InflateMesh)
        m_SkinWidthUsed = m_SkinWidth;
    // Noted before m_BakedMesh is overwritten, so that the former copy can be released once its
    // successor exists.
    void* noted = m_BakedMesh;
    const bool notedConvex = m_BakedConvex;
    if (m_InflateMesh || NeedsBakedScale(transformType, scale))
    {
        // Cooking reads the mesh's own data, which has to be readable; the shared branch below
        // does not ask for this.
        if (!mesh->CanAccess())
        {
            ErrorStringObject(kMeshNotReadable, GetInstanceID());
            return false;
        }
        m_UsesSharedMesh = false;
        kitMesh = physics->CookMesh(*mesh, m_Convex ? IPhysics::kConvexMesh : IPhysics::kTriangleMesh, m_InflateMesh,
                                    Matrix4x4f(scale), static_cast<int32_t>(transformType), m_SkinWidth);
        // The scale is already in the cooked vertices, so applying it again in the shape would
        // count it twice.
        meshScale = Vector3f::one;
        if (kitMesh != nullptr)
        {
            m_BakedMesh = kitMesh;
            m_BakedConvex = m_Convex;
        }
    }
    else
    {
        // Only the diagonal is carried: a scale of (3, 1, 1) becomes the mesh scale (3, 1, 1),
        // while (-3, 1, 1) takes the branch above.
        meshScale = Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
        m_UsesSharedMesh = true;
        kitMesh = m_Convex ? mesh->GetConvexCollisionMesh() : mesh->GetTriangleCollisionMesh();
        // Without a shared mesh the old copy stays owned, because the present shape may still be
        // using it.
        if (kitMesh != nullptr)
            m_BakedMesh = nullptr;
    }
    // Shapes hold their own reference: the copy the old shape used may go now.
    if (kitMesh != nullptr && noted != nullptr && noted != kitMesh)
        ReleaseBakedMesh(noted, notedConvex);
    return kitMesh != nullptr;
}

void MeshCollider::Create(const Rigidbody* ignoredBody)
{
    if (GetShape() != nullptr)
        Cleanup();
    // Noted before the mesh is prepared, so it tells which mesh was last tried even when no shape
    // comes of it.
    m_MeshAtCreation = m_Mesh;
    m_InflateAtCreation = m_InflateMesh;
    void* kitMesh = nullptr;
    Vector3f meshScale = Vector3f::one;
    if (!PrepareCollisionMesh(kitMesh, meshScale))
        return;
    // The node can still be linked although there is no shape: an earlier Create may have refused
    // a concave one after joining the mesh's users.
    if (m_MeshUser.IsLinked())
        Mesh::RemoveUser(m_MeshUser);
    // ResolveMesh cannot be null here, since PrepareCollisionMesh has just succeeded with the same
    // mesh.
    ResolveMesh()->AddUser(m_MeshUser);
    CreateWithMesh(kitMesh, ignoredBody, meshScale);
    m_MeshChanged = false;
}

void MeshCollider::CreateWithMesh(void* kitMesh, const Rigidbody* ignoredBody, const Vector3f& meshScale)
{
    // Withdraws a report still waiting from an earlier attempt, so a collider that gets its shape
    // before the next step does not complain.
    m_ConcaveReport.node.RemoveFromList();
    const physkit::MeshScale scale(ToKit(meshScale), physkit::Quat());
    if (m_Convex)
    {
        CreateShape(physkit::ConvexMeshGeometry(static_cast<physkit::ConvexMesh*>(kitMesh), scale), ignoredBody);
        return;
    }
    Rigidbody* body = FindNewAttachedRigidbody(ignoredBody);
    // Linked before the kinematic test, so that a collider refused a shape is still found when the
    // body turns kinematic.
    if (body != nullptr)
        body->AddMeshColliderWatcher(m_WatcherNode);
    const char* report = nullptr;
    // The body is asked first: a concave trigger on a moving body reports only the body's message.
    if (body != nullptr && !body->GetIsKinematic())
        report = kConcaveOnDynamicBody;
    else if (GetIsTrigger())
        report = kConcaveTrigger;
    if (report == nullptr)
    {
        CreateShape(physkit::TriangleMeshGeometry(static_cast<physkit::TriangleMesh*>(kitMesh), scale, 0), ignoredBody);
        return;
    }
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
    {
        m_ConcaveReport.message = report;
        m_ConcaveReport.object = this;
        m_ConcaveReport.warning = false;
        manager->AddDeferredReport(m_ConcaveReport);
    }
}

void MeshCollider::ScaleChanged()
{
    if (GetShape() == nullptr)
        return;
    void* kitMesh = nullptr;
    Vector3f meshScale = Vector3f::one;
    if (!PrepareCollisionMesh(kitMesh, meshScale))
    {
        WarningStringObject(kScaleFailed, GetInstanceID());
        return;
    }
    if (m_Convex)
    {
        // The present geometry is read first and only its mesh and scale replaced, so its other
        // settings survive the refit.
        physkit::ConvexMeshGeometry geometry;
        GetShape()->GetConvexMeshGeometry(geometry);
        geometry.convexMesh = static_cast<physkit::ConvexMesh*>(kitMesh);
        geometry.scale.scale = ToKit(meshScale);
        GetShape()->SetGeometry(geometry);
        return;
    }
    physkit::TriangleMeshGeometry geometry;
    GetShape()->GetTriangleMeshGeometry(geometry);
    geometry.triangleMesh = static_cast<physkit::TriangleMesh*>(kitMesh);
    geometry.scale.scale = ToKit(meshScale);
    GetShape()->SetGeometry(geometry);
}

void MeshCollider::Cleanup()
{
    UnlinkAll();
    // The copy is noted and the field cleared first, but the release waits until the base class
    // has dropped the shape that uses it.
    void* baked = m_BakedMesh;
    const bool bakedConvex = m_BakedConvex;
    m_BakedMesh = nullptr;
    Collider::Cleanup();
    ReleaseBakedMesh(baked, bakedConvex);
    // With the flag down and m_MeshAtCreation kept, a SetMesh with the same mesh does nothing
    // until the mesh reports a change.
    m_MeshChanged = false;
}

void MeshCollider::TransformChanged(uint32_t changeFlags)
{
    Collider::TransformChanged(changeFlags);
    // A collider left without a shape tries again on each transform change, for instance after a
    // scale that could not be cooked.
    if (GetShape() == nullptr && GetGameObject().IsActive() && GetEnabled())
        Create(nullptr);
}

template <class TransferFunction> void MeshCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.SetVersion(kMeshColliderVersion);
    transfer.Transfer(m_Convex, "m_Convex");
    transfer.Transfer(m_InflateMesh, "m_InflateMesh");
    // Two bools come before this; aligning puts the float that follows on its boundary in the
    // stream.
    transfer.Align();
    transfer.Transfer(m_SkinWidth, "m_SkinWidth");
    PPtr<Mesh> mesh(m_Mesh);
    transfer.Transfer(mesh, "m_Mesh");
    // Needed for reading, where the transfer fills the local PPtr. It goes round SetMesh, so the
    // shape catches up in AwakeFromLoad.
    m_Mesh = mesh.GetInstanceID();
}

VANTO_IMPLEMENT_TRANSFERS(MeshCollider);

VANTO_REGISTER_CLASS_WITH_CALLBACKS(MeshCollider, MeshCollider, &MeshCollider::InitializeClass, nullptr);

/*
 * Turns a stored centre and size into the box shape the physics kit collides with, and keeps shape
 * and fields in step. SetSize and SetCenter store a value and then pass the change on, while
 * loading writes the fields directly and AwakeFromLoad replays them onto a shape that already
 * exists. The shape and the world-size query share one calculation of the half extents, so they
 * agree. Two report members carry warnings to the physics manager and have to leave its list
 * before the collider goes.
 */
#include "Runtime/Physics/BoxCollider.h"

#include <algorithm>
#include <type_traits>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Graphics/RendererBounds.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/PhysicsKitConversions.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Shims/PhysicsKit/Geometry.h"

namespace
{
constexpr int kBoxColliderVersion = 2;
// The smallest half extent a box shape gets: 2^-23.
constexpr float kMinimumBoxHalfExtent = 1.1920929e-7f;

const char* const kNegativeBoxSizeWarning =
    "BoxColliders does not support negative scale or size.\nThe effective box size has been forced positive and is "
    "likely to give unexpected collision geometry.\nIf you absolutely need to use negative scaling you can use the "
    "convex MeshCollider.";
const char* const kStaticallyCombinedWarning =
    "BoxColliders created at Runtime does not work well with Statically Combined meshes.\nStatically Combined meshes "
    "cannot be expected to have the same size as the original Mesh.\nPlease either add the BoxColliders in the Editor "
    "or avoid setting the GameObject to Static.";

// Size (2, 1, 4) at scale (1, -3, 0.5) gives (1, 1.5, 1) and sets `negative`. The flag is raised
// here but not cleared, so callers start it at false.
Vector3f BoxHalfExtents(const Vector3f& size, const Vector3f& scale, bool& negative)
{
    Vector3f half;
    for (int axis = 0; axis < 3; ++axis)
    {
        float extent = size[axis] * scale[axis] * 0.5f;
        // The sign of the product decides: size -2 at scale -1 gives +1 and raises no flag.
        if (extent < 0.0f)
        {
            negative = true;
            extent = -extent;
        }
        // A zero size or scale would make a flat box, so each axis keeps at least the floor.
        half[axis] = std::max(extent, kMinimumBoxHalfExtent);
    }
    return half;
}

bool IsStaticallyCombined(const GameObject& gameObject)
{
    const auto* renderer = static_cast<const Renderer*>(gameObject.QueryComponentByType(&TypeOf::Renderer));
    return renderer != nullptr && renderer->GetStaticBatchInfo().subMeshCount != 0;
}

void LinkWarning(PhysicsDeferredReport& report, const char* message, const Object& collider)
{
    // Without a physics manager there is no list to hold the report, and the warning is dropped.
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr)
        return;
    // The report keeps plain pointers, so the message has to be a lasting string and the collider
    // must unlink the report before it is destroyed.
    report.message = message;
    report.object = &collider;
    report.warning = true;
    manager->AddDeferredReport(report);
}
} // namespace

BoxCollider::BoxCollider(MemLabelIdentifier label) : Collider(label) {}

BoxCollider::~BoxCollider() = default;

const TypeRecord* BoxCollider::GetType() const
{
    return &TypeOf::BoxCollider;
}

void BoxCollider::Reset()
{
    Collider::Reset();
    m_Center = Vector3f::zero;
    m_Size = Vector3f::one;
}

void BoxCollider::ResetFromContext()
{
    Collider::ResetFromContext();
    AABB bounds;
    if (!GetRendererLocalAABB(GetGameObject(), bounds))
    {
        SetSize(Vector3f::one);
        SetCenter(Vector3f::zero);
        return;
    }
    // Bounds hold half sizes, so an extent of (1, 2, 3) becomes a size of (2, 4, 6).
    SetSize(bounds.m_Extent * 2.0f);
    SetCenter(bounds.m_Center);
    // The report has a single list node, so it is unlinked before a repeated fit may link it
    // again.
    m_StaticCombineReport.node.RemoveFromList();
    if (GetShape() != nullptr && IsStaticallyCombined(GetGameObject()))
        LinkWarning(m_StaticCombineReport, kStaticallyCombinedWarning, *this);
}

void BoxCollider::AwakeFromLoad(int32_t awakeMode)
{
    // Loading changes the fields behind the shape's back. Passing them through their own setters
    // brings the existing shape up to date before the base class awakes.
    if (GetShape() != nullptr)
    {
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Collider::AwakeFromLoad(awakeMode);
}

void BoxCollider::CleanupBeforeDestroy()
{
    // The list nodes are part of this object, so they must be out of the manager's list before its
    // memory goes.
    m_NegativeSizeReport.node.RemoveFromList();
    m_StaticCombineReport.node.RemoveFromList();
    Collider::CleanupBeforeDestroy();
}

void BoxCollider::Cleanup()
{
    m_NegativeSizeReport.node.RemoveFromList();
    m_StaticCombineReport.node.RemoveFromList();
    Collider::Cleanup();
}

physkit::GeometryHolder BoxCollider::MakeShapeGeometry()
{
    // Unlinking first withdraws a warning that no longer applies once the size is positive again,
    // and keeps the node from being linked twice.
    m_NegativeSizeReport.node.RemoveFromList();
    bool negative = false;
    const Vector3f half = BoxHalfExtents(m_Size, GetGameObject().QueryTransform()->GetLossyScale(), negative);
    if (negative && GetShape() != nullptr)
        LinkWarning(m_NegativeSizeReport, kNegativeBoxSizeWarning, *this);
    return physkit::GeometryHolder(physkit::BoxGeometry(ToKit(half)));
}

Vector3f BoxCollider::GetWorldHalfExtents() const
{
    // The flag is thrown away here, so asking for the size raises no warning.
    bool negative = false;
    return BoxHalfExtents(m_Size, GetGameObject().QueryTransform()->GetLossyScale(), negative);
}

void BoxCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    GetCenteredShapeWorldPose(m_Center, Quaternionf::identity(), position, rotation);
}

void BoxCollider::SetSize(const Vector3f& size)
{
    // MakeShapeGeometry reads m_Size, so the new value is stored before the refit.
    m_Size = size;
    RefitShapeGeometry();
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    CenterChanged();
}

template <class TransferFunction> void BoxCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.SetVersion(kBoxColliderVersion);
    transfer.Align();
    bool readOldExtents = false;
    // Just the type tree reader can meet data of another version; the other transfers use the
    // current layout.
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        readOldExtents = !transfer.IsVersion(kBoxColliderVersion);
    if (readOldExtents)
    {
        // Old layouts stored half the size.
        transfer.Transfer(m_Size, "m_Extents");
        // Doubled when the field was really read, so a stored 0.5 becomes 1. If it was absent,
        // m_Size keeps its earlier value, which is already a full size.
        if (DidReadLastField(transfer))
            m_Size = m_Size * 2.0f;
    }
    else
        transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_Center, "m_Center");
}

VANTO_IMPLEMENT_TRANSFERS(BoxCollider);

VANTO_REGISTER_CLASS(BoxCollider, BoxCollider);

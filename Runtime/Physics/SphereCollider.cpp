/*
 * Radius and centre are stored in local units and become world units only when geometry, a pose or
 * bounds are asked for, so the transform's scale is read anew by each such request. Setters write
 * the field first and then call the base's hook, which takes no argument. Once a sphere shape
 * exists, GetBounds takes its size from that shape, not from the fields.
 */
#include "Runtime/Physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Graphics/RendererBounds.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/SerializeMathTypes.h"
#include "Shims/PhysicsKit/Geometry.h"
#include "Shims/PhysicsKit/Shape.h"

namespace
{
constexpr int kSphereColliderVersion = 2;
constexpr float kMinimumSphereRadius = 1e-5f;

} // namespace

SphereCollider::SphereCollider(MemLabelIdentifier label) : Collider(label) {}

SphereCollider::~SphereCollider() = default;

const TypeRecord* SphereCollider::GetType() const
{
    return &TypeOf::SphereCollider;
}

void SphereCollider::Reset()
{
    Collider::Reset();
    m_Radius = 0.5f;
    m_Center = Vector3f::zero;
}

void SphereCollider::ResetFromContext()
{
    Collider::ResetFromContext();
    AABB bounds;
    // Without renderer bounds the values are those of Reset, but they go through the setters so
    // that the base's hooks run.
    if (!GetRendererLocalAABB(GetGameObject(), bounds))
    {
        SetRadius(0.5f);
        SetCenter(Vector3f::zero);
        return;
    }
    // The largest half-extent wins: (0.5, 2, 1) gives radius 2, which reaches the farthest faces
    // but leaves the box's corners, about 2.29 away, outside.
    SetRadius(std::max(bounds.m_Extent.x, std::max(bounds.m_Extent.y, bounds.m_Extent.z)));
    SetCenter(bounds.m_Center);
}

void SphereCollider::AwakeFromLoad(int32_t awakeMode)
{
    // A load writes the fields without the setters, so an existing shape is brought up to date by
    // setting each field to its own value.
    if (GetShape() != nullptr)
    {
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Collider::AwakeFromLoad(awakeMode);
}

float SphereCollider::GetScaledRadius() const
{
    const Vector3f scale = GetGameObject().QueryTransform()->GetLossyScale();
    // Mirrored axes count by size: radius 0.5 under scale (-2, 1, 0.5) gives 1.
    return m_Radius * std::max(std::fabs(scale.x), std::max(std::fabs(scale.y), std::fabs(scale.z)));
}

float SphereCollider::GetWorldRadius() const
{
    // The sign is dropped before the floor applies, so radius 0 or a zero scale gives 1e-5.
    return std::max(std::fabs(GetScaledRadius()), kMinimumSphereRadius);
}

physkit::GeometryHolder SphereCollider::MakeShapeGeometry()
{
    return physkit::GeometryHolder(physkit::SphereGeometry(GetWorldRadius()));
}

AABB SphereCollider::GetBounds() const
{
    physkit::SphereGeometry sphere;
    if (GetShape() == nullptr || !GetShape()->GetSphereGeometry(sphere))
        return Collider::GetBounds();
    Vector3f position;
    Quaternionf rotation;
    GetShapeWorldPose(position, rotation);
    // A sphere fills the same box however it is turned, so the rotation is not used.
    return AABB(position, Vector3f(sphere.radius, sphere.radius, sphere.radius));
}

void SphereCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    GetCenteredShapeWorldPose(m_Center, Quaternionf::identity(), position, rotation);
}

void SphereCollider::SetRadius(float radius)
{
    m_Radius = radius;
    RefitShapeGeometry();
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    CenterChanged();
}

template <class TransferFunction> void SphereCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.SetVersion(kSphereColliderVersion);
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Center, "m_Center");
}

VANTO_IMPLEMENT_TRANSFERS(SphereCollider);

VANTO_REGISTER_CLASS(SphereCollider, SphereCollider);

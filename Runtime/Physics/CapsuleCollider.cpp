/*
 * Turns a radius, an end-to-end height, an axis and a centre into the kit's capsule, which is
 * described by a radius and half a cylinder. GetWorldDimensions does the scaling for the shape and
 * for outside callers, and each of the two size setters copies one of its results into the
 * existing shape. The cylinder depends on the radius as well as the height, so when both change
 * the radius is set first and the height second. A change of axis is passed on through
 * TransformChanged.
 */
#include "Runtime/Physics/CapsuleCollider.h"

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
constexpr float kMinimumCapsuleDimension = 1e-5f;

// Turns the kit's x-lying capsule onto the collider's axis.
Quaternionf CapsuleAxisRotation(int32_t direction)
{
    // A quarter turn about z takes x to -y, and the one below about y takes x to -z. Both ends of
    // a capsule are alike, so the sign makes no difference.
    if (direction == 1)
        return Quaternionf(0.0f, 0.0f, -0.70710677f, 0.70710677f);
    if (direction == 2)
        return Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    return Quaternionf::identity();
}
} // namespace

CapsuleCollider::CapsuleCollider(MemLabelIdentifier label) : Collider(label) {}

CapsuleCollider::~CapsuleCollider() = default;

const TypeRecord* CapsuleCollider::GetType() const
{
    return &TypeOf::CapsuleCollider;
}

void CapsuleCollider::Reset()
{
    Collider::Reset();
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
    m_Center = Vector3f::zero;
}

void CapsuleCollider::ResetFromContext()
{
    Collider::ResetFromContext();
    AABB bounds;
    if (GetRendererLocalAABB(GetGameObject(), bounds))
    {
        // The capsule stands on y, so the wider of x and z gives the radius: extents (0.3, 1, 0.5)
        // give radius 0.5 and height 2.
        SetRadius(std::max(bounds.m_Extent.x, bounds.m_Extent.z));
        SetHeight(bounds.m_Extent.y * 2.0f);
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetRadius(0.5f);
        SetHeight(1.0f);
        SetCenter(Vector3f::zero);
    }
    // The direction has no setter of its own, so the change is announced through TransformChanged.
    m_Direction = 1;
    TransformChanged(kColliderChanged);
}

void CapsuleCollider::AwakeFromLoad(int32_t awakeMode)
{
    // Loaded fields have not reached an existing shape yet. Both sizes are already stored by now,
    // so each setter computes from the new pair.
    if (GetShape() != nullptr)
    {
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        TransformChanged(kColliderChanged);
    }
    Collider::AwakeFromLoad(awakeMode);
}

int CapsuleCollider::MeasuredAxis() const
{
    return m_Direction >= 0 && m_Direction <= 2 ? m_Direction : 0;
}

void CapsuleCollider::GetWorldDimensions(float& radius, float& cylinderLength) const
{
    const Vector3f scale = GetGameObject().QueryTransform()->GetLossyScale();
    const int axis = MeasuredAxis();
    const float length = std::max(std::fabs(m_Height * scale[axis]), kMinimumCapsuleDimension);
    // The remainders pick the two axes across the capsule: for y (1) they are z (2) and x (0).
    // With radius 0.5, height 2 and scale (1, 2, 3) along y, the length is 4, the radius 1.5 and
    // the cylinder 1.
    const float across = std::max(std::fabs(scale[(axis + 1) % 3]), std::fabs(scale[(axis + 2) % 3]));
    // The floor works on the signed radius: a negative one gives the smallest capsule.
    radius = std::max(m_Radius * across, kMinimumCapsuleDimension);
    // The caps take one radius at each end. The default height 1 with radius 0.5 leaves no
    // cylinder, so the floor applies and the shape is nearly a sphere.
    cylinderLength = std::max(length - 2.0f * radius, kMinimumCapsuleDimension);
}

physkit::CapsuleGeometry CapsuleCollider::MakeGeometry() const
{
    float radius = 0.0f;
    float cylinder = 0.0f;
    GetWorldDimensions(radius, cylinder);
    return physkit::CapsuleGeometry(radius, cylinder * 0.5f);
}

physkit::GeometryHolder CapsuleCollider::MakeShapeGeometry()
{
    return physkit::GeometryHolder(MakeGeometry());
}

AABB CapsuleCollider::GetBounds() const
{
    physkit::CapsuleGeometry capsule;
    // The size comes from the shape itself; without a capsule shape the base class answers.
    if (GetShape() == nullptr || !GetShape()->GetCapsuleGeometry(capsule))
        return Collider::GetBounds();
    Vector3f position;
    Quaternionf rotation;
    GetShapeWorldPose(position, rotation);
    Vector3f axis = Vector3f::zero;
    axis[MeasuredAxis()] = capsule.halfHeight;
    // The bounds are the centre line's reach along each world axis plus the radius. Half height 1
    // and radius 0.5, leaning 45 degrees in the xy plane, give about (1.21, 1.21, 0.5).
    const Vector3f reach = GetGameObject().QueryTransform()->TransformDirection(axis);
    const Vector3f extents(std::fabs(reach.x) + capsule.radius, std::fabs(reach.y) + capsule.radius,
                           std::fabs(reach.z) + capsule.radius);
    return AABB(position, extents);
}

void CapsuleCollider::GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    GetCenteredShapeWorldPose(m_Center, CapsuleAxisRotation(m_Direction), position, rotation);
}

void CapsuleCollider::SetRadius(float radius)
{
    m_Radius = radius;
    physkit::Shape* shape = GetShape();
    physkit::CapsuleGeometry capsule;
    if (shape == nullptr || !shape->GetCapsuleGeometry(capsule))
        return;
    // Just the radius is replaced. The half height still reflects the old radius until SetHeight
    // runs.
    capsule.radius = MakeGeometry().radius;
    shape->SetGeometry(capsule);
    UpdateRigidbodyMass();
}

void CapsuleCollider::SetHeight(float height)
{
    m_Height = height;
    physkit::Shape* shape = GetShape();
    physkit::CapsuleGeometry capsule;
    if (shape == nullptr || !shape->GetCapsuleGeometry(capsule))
        return;
    // MakeGeometry uses the stored radius too, so a radius set just before is already taken off
    // the cylinder here.
    capsule.halfHeight = MakeGeometry().halfHeight;
    shape->SetGeometry(capsule);
    UpdateRigidbodyMass();
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    CenterChanged();
}

template <class TransferFunction> void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Collider::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center");
}

VANTO_IMPLEMENT_TRANSFERS(CapsuleCollider);

VANTO_REGISTER_CLASS(CapsuleCollider, CapsuleCollider);

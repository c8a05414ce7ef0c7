/*
 * Checks geometries and copies them into GeometryHolder, choosing the concrete type by the stored
 * tag because Geometry has no virtual functions. IsValidGeometry casts by that tag and calls the
 * matching IsValid, so a tag must agree with the object's real type. GeometryHolder::Store writes
 * one union member and Any picks it again by the same tag, so m_Type and the union must change
 * together.
 */
#include "Shims/PhysicsKit/Geometry.h"

#include <cmath>

namespace physkit
{
namespace
{
bool IsPositiveFinite(float value)
{
    return std::isfinite(value) && value > 0;
}

bool IsValidMeshScale(const MeshScale& scale)
{
    // Negative factors pass, which allows mirrored meshes. A zero factor would flatten the mesh
    // and is refused.
    return scale.scale.IsFinite() && scale.scale.x != 0 && scale.scale.y != 0 && scale.scale.z != 0 &&
           scale.rotation.IsUnit();
}
} // namespace

bool BoxGeometry::IsValid() const
{
    return IsPositiveFinite(halfExtents.x) && IsPositiveFinite(halfExtents.y) && IsPositiveFinite(halfExtents.z);
}

bool SphereGeometry::IsValid() const
{
    return IsPositiveFinite(radius);
}

bool CapsuleGeometry::IsValid() const
{
    // A half height of 0 is allowed: the segment shrinks to a point and the capsule to a sphere.
    return IsPositiveFinite(radius) && std::isfinite(halfHeight) && halfHeight >= 0;
}

bool ConvexMeshGeometry::IsValid() const
{
    return convexMesh != nullptr && IsValidMeshScale(scale);
}

bool TriangleMeshGeometry::IsValid() const
{
    // The rotation must be the identity because CreateBulletShape passes only the scale vector on
    // to Bullet, so any other rotation would be lost.
    return triangleMesh != nullptr && IsValidMeshScale(scale) && scale.rotation == Quat();
}

bool HeightFieldGeometry::IsValid() const
{
    // Row and column scales may be negative, but the height scale must be positive; this keeps the
    // scaled minimum height at or below the scaled maximum in CreateBulletShape.
    return heightField != nullptr && IsPositiveFinite(heightScale) && std::isfinite(rowScale) && rowScale != 0 &&
           std::isfinite(columnScale) && columnScale != 0;
}

bool IsValidGeometry(const Geometry& geometry)
{
    switch (geometry.GetType())
    {
    case GeometryType::kBox:
        return static_cast<const BoxGeometry&>(geometry).IsValid();
    case GeometryType::kSphere:
        return static_cast<const SphereGeometry&>(geometry).IsValid();
    case GeometryType::kCapsule:
        return static_cast<const CapsuleGeometry&>(geometry).IsValid();
    case GeometryType::kConvexMesh:
        return static_cast<const ConvexMeshGeometry&>(geometry).IsValid();
    case GeometryType::kTriangleMesh:
        return static_cast<const TriangleMeshGeometry&>(geometry).IsValid();
    case GeometryType::kHeightField:
        return static_cast<const HeightFieldGeometry&>(geometry).IsValid();
    case GeometryType::kInvalid:
        break;
    }
    // Reached for kInvalid and also for a tag outside the enum.
    return false;
}

bool GeometryHolder::Store(const Geometry& geometry)
{
    m_Type = geometry.GetType();
    switch (m_Type)
    {
    case GeometryType::kBox:
        m_Box = static_cast<const BoxGeometry&>(geometry);
        return true;
    case GeometryType::kSphere:
        m_Sphere = static_cast<const SphereGeometry&>(geometry);
        return true;
    case GeometryType::kCapsule:
        m_Capsule = static_cast<const CapsuleGeometry&>(geometry);
        return true;
    case GeometryType::kConvexMesh:
        m_Convex = static_cast<const ConvexMeshGeometry&>(geometry);
        return true;
    case GeometryType::kTriangleMesh:
        m_TriangleMesh = static_cast<const TriangleMeshGeometry&>(geometry);
        return true;
    case GeometryType::kHeightField:
        m_HeightField = static_cast<const HeightFieldGeometry&>(geometry);
        return true;
    case GeometryType::kInvalid:
        break;
    }
    // An unknown tag was copied in above, so it is replaced here. The union goes back to an empty
    // box, which Any returns for kInvalid, so nothing from an earlier Store shows through.
    m_Type = GeometryType::kInvalid;
    m_Box = BoxGeometry();
    return false;
}

const Geometry& GeometryHolder::Any() const
{
    switch (m_Type)
    {
    case GeometryType::kSphere:
        return m_Sphere;
    case GeometryType::kCapsule:
        return m_Capsule;
    case GeometryType::kConvexMesh:
        return m_Convex;
    case GeometryType::kTriangleMesh:
        return m_TriangleMesh;
    case GeometryType::kHeightField:
        return m_HeightField;
    case GeometryType::kBox:
    case GeometryType::kInvalid:
        break;
    }
    return m_Box;
}
} // namespace physkit

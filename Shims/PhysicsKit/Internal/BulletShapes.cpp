/*
 * Builds Bullet collision shapes from kit geometries and derives filter attributes and body
 * membership from a kit shape's flags, actor and geometry type. CreateBulletShape returns a new
 * shape for the caller to hand back to DestroyBulletShape, plus an offset that places it in the
 * kit's frame and is set only for height fields. Triangle mesh and height field shapes point into
 * the kit mesh's data, so that mesh must outlive them. The geometry must already be valid, its
 * mesh pointer included.
 */
#include <algorithm>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "Shims/PhysicsKit/Internal/Objects.h"

namespace physkit::detail
{
namespace
{
// Bullet keeps a margin inside boxes for its contact generation; small boxes get a small one.
float BoxMargin(const Vec3& halfExtents)
{
    // Half extents (1, 0.1, 1) give a margin of 0.025, and (1, 1, 1) give the cap of 0.04. The
    // margin thus stays below the smallest half extent, and the box left inside it keeps a
    // positive size.
    const float smallest = std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    return std::min(0.04f, 0.25f * smallest);
}

btConvexHullShape* CreateHullShape(const ConvexMeshGeometry& geometry)
{
    const auto* mesh = static_cast<const ConvexMeshImpl*>(geometry.convexMesh);
    auto* hull = new btConvexHullShape();
    const Quat& axes = geometry.scale.rotation;
    for (const Vec3& vertex : mesh->vertices)
    {
        // Turns the vertex into the scale's axes, scales it there and turns it back. With a
        // quarter turn about z and a scale of (2, 1, 1), the point (0, 1, 0) becomes (0, 2, 0).
        const Vec3 scaled = axes.Rotate(axes.RotateInv(vertex).Multiply(geometry.scale.scale));
        hull->addPoint(ToBt(scaled), false);
    }
    // The points were added without updating the bounds, so one pass here does it for the whole
    // hull; without it the bounds would not match the points.
    hull->recalcLocalAabb();
    // Bullet would otherwise grow the hull outwards by its default margin.
    hull->setMargin(0);
    return hull;
}
} // namespace

btCollisionShape* CreateBulletShape(const Geometry& geometry, btTransform& offset)
{
    offset.setIdentity();
    btCollisionShape* shape = nullptr;
    switch (geometry.GetType())
    {
    case GeometryType::kBox:
    {
        const auto& box = static_cast<const BoxGeometry&>(geometry);
        auto* bulletBox = new btBoxShape(ToBt(box.halfExtents));
        bulletBox->setMargin(BoxMargin(box.halfExtents));
        shape = bulletBox;
        break;
    }
    case GeometryType::kSphere:
        shape = new btSphereShape(static_cast<const SphereGeometry&>(geometry).radius);
        break;
    case GeometryType::kCapsule:
    {
        const auto& capsule = static_cast<const CapsuleGeometry&>(geometry);
        // Bullet takes the whole distance between the cap centres: a half height of 1.5 becomes 3.
        shape = new btCapsuleShapeX(capsule.radius, 2 * capsule.halfHeight);
        break;
    }
    case GeometryType::kConvexMesh:
        shape = CreateHullShape(static_cast<const ConvexMeshGeometry&>(geometry));
        break;
    case GeometryType::kTriangleMesh:
    {
        const auto& mesh = static_cast<const TriangleMeshGeometry&>(geometry);
        // The scale lives in this wrapper, so shapes of different scales can share the mesh's one
        // bvh.
        shape = new btScaledBvhTriangleMeshShape(static_cast<TriangleMeshImpl*>(mesh.triangleMesh)->bvh,
                                                 ToBt(mesh.scale.scale));
        break;
    }
    case GeometryType::kHeightField:
    {
        const auto& field = static_cast<const HeightFieldGeometry&>(geometry);
        const auto* data = static_cast<const HeightFieldImpl*>(field.heightField);
        // The middle of this range enters the offset below. Heights 0 to 10 at scale 0.5, with 5
        // rows at scale 2 and 3 columns at scale 1, give the offset (4, 2.5, 1).
        const float low = data->minHeight * field.heightScale, high = data->maxHeight * field.heightScale;
        auto* terrain =
            new btHeightfieldTerrainShape(int(data->rows), int(data->columns), data->columnMajorHeights.data(),
                                          field.heightScale, low, high, 1, data->diagonalFromFirstSample);
        // Y stays at 1 because the constructor already took heightScale; scaling here too would
        // apply it twice.
        terrain->setLocalScaling(btVector3(field.rowScale, 1, field.columnScale));
        // Bullet centres the field on its box; the kit's frame starts at sample (0, 0).
        offset.setOrigin(btVector3(0.5f * (data->rows - 1) * field.rowScale, 0.5f * (low + high),
                                   0.5f * (data->columns - 1) * field.columnScale));
        shape = terrain;
        break;
    }
    case GeometryType::kInvalid:
        break;
    }
    return shape;
}

void DestroyBulletShape(btCollisionShape* shape)
{
    // The bvh and height samples a shape points to are not deleted with it; they stay with the
    // kit's mesh objects.
    delete shape;
}

ShapeImpl* ShapeOfBulletShape(const btCollisionShape* shape)
{
    // Relies on the user pointer having been set to the ShapeImpl; a shape without one gives null.
    return shape ? static_cast<ShapeImpl*>(shape->getUserPointer()) : nullptr;
}

FilterObjectAttributes AttributesOf(const ShapeImpl& shape)
{
    FilterObjectAttributes attributes = kFilterObjectRigidStatic;
    if (shape.actor->IsDynamic())
        attributes = kFilterObjectRigidDynamic | (shape.actor->IsKinematic() ? uint32_t(kFilterObjectKinematic) : 0u);
    if (shape.flags & kTriggerShape)
        attributes |= kFilterObjectTrigger;
    return attributes;
}

// A triangle mesh or height field gives false even with kSimulationShape set, and so does any
// trigger.
bool ShapeImpl::IsBodyShape() const
{
    if ((flags & kSimulationShape) == 0 || (flags & kTriggerShape) != 0)
        return false;
    const GeometryType type = geometry.GetType();
    return type == GeometryType::kBox || type == GeometryType::kSphere || type == GeometryType::kCapsule ||
           type == GeometryType::kConvexMesh;
}
} // namespace physkit::detail

/*
 * Reads and changes the state of one shape, which lives in the ShapeImpl that Impl(this) reaches.
 * The getters copy fields out. The setters that affect Bullet objects or scene pairs refuse bad
 * input and a scene that is not idle before they change anything, so a refused call leaves the
 * shape as it was. A shape is either part of its actor's body, where a change means RebuildBody,
 * or has Bullet objects of its own, which are detached and attached again. References to geometry
 * and materials are counted, and new ones are taken before old ones are dropped.
 */
#include "Shims/PhysicsKit/Shape.h"

#include <cmath>

#include "Shims/PhysicsKit/Internal/Objects.h"
#include "Shims/PhysicsKit/Internal/SceneImpl.h"

namespace physkit
{
namespace detail
{
void AttachShapeObjects(ActorCore& actor, ShapeImpl& shape);
void DetachShapeObjects(ActorCore& actor, ShapeImpl& shape);

namespace
{
// An actor outside a scene has no step to disturb, so the answer is then true. Otherwise the scene
// decides, and `operation` names the refused call.
bool SceneIdle(const ShapeImpl& shape, const char* operation)
{
    return !shape.actor->scene || shape.actor->scene->RequireIdle(operation);
}

// Moves the shape between the body and an object of its own when a change calls for it.
void ReplaceShapeObjects(ShapeImpl& shape, bool wasBodyShape)
{
    // The caller must read wasBodyShape before it changes the shape, because IsBodyShape here
    // already answers for the new state. The body is rebuilt if the shape was or now is part of
    // it: leaving the body needs a rebuild as much as joining it. Only a shape outside the body
    // then gets objects of its own.
    ActorCore& actor = *shape.actor;
    DetachShapeObjects(actor, shape);
    if (wasBodyShape || shape.IsBodyShape())
        actor.RebuildBody();
    if (!shape.IsBodyShape())
        AttachShapeObjects(actor, shape);
}

// The type check is what makes the downcast valid, so T and `type` must name the same geometry.
template <typename T> bool GetTyped(const ShapeImpl& shape, GeometryType type, T& out)
{
    if (shape.geometry.GetType() != type)
        return false;
    out = static_cast<const T&>(shape.geometry.Any());
    return true;
}
} // namespace
} // namespace detail

using namespace detail;

RigidActor* Shape::GetActor() const
{
    return Impl(this)->actor->face;
}

GeometryType Shape::GetGeometryType() const
{
    return Impl(this)->geometry.GetType();
}

GeometryHolder Shape::GetGeometry() const
{
    return Impl(this)->geometry;
}

bool Shape::GetBoxGeometry(BoxGeometry& out) const
{
    return GetTyped(*Impl(this), GeometryType::kBox, out);
}
bool Shape::GetSphereGeometry(SphereGeometry& out) const
{
    return GetTyped(*Impl(this), GeometryType::kSphere, out);
}
bool Shape::GetCapsuleGeometry(CapsuleGeometry& out) const
{
    return GetTyped(*Impl(this), GeometryType::kCapsule, out);
}
bool Shape::GetConvexMeshGeometry(ConvexMeshGeometry& out) const
{
    return GetTyped(*Impl(this), GeometryType::kConvexMesh, out);
}
bool Shape::GetTriangleMeshGeometry(TriangleMeshGeometry& out) const
{
    return GetTyped(*Impl(this), GeometryType::kTriangleMesh, out);
}
bool Shape::GetHeightFieldGeometry(HeightFieldGeometry& out) const
{
    return GetTyped(*Impl(this), GeometryType::kHeightField, out);
}

void Shape::SetGeometry(const Geometry& geometry)
{
    ShapeImpl& shape = *Impl(this);
    if (geometry.GetType() != shape.geometry.GetType() || !IsValidGeometry(geometry))
    {
        PHYSKIT_REPORT(kInvalidParameter, "Shape::SetGeometry: the geometry is not valid or of another type");
        return;
    }
    if (!SceneIdle(shape, "Shape::SetGeometry"))
        return;
    // Retain comes before release because both geometries may share one mesh; in the other order
    // its last reference could go while the new geometry still needs it.
    Retain(geometry);
    ReleaseReference(shape.geometry.Any());
    shape.geometry.Store(geometry);
    ActorCore& actor = *shape.actor;
    const bool bodyShape = shape.IsBodyShape();
    DetachShapeObjects(actor, shape);
    // The old Bullet shape is kept until the rebuild or attach below has put the new one in its
    // place, and is destroyed last, so the body is never rebuilt while it refers to a freed shape.
    btCollisionShape* previous = shape.bulletShape;
    shape.bulletShape = CreateBulletShape(geometry, shape.bulletOffset);
    // Leads from the Bullet shape back to this shape; every newly created Bullet shape needs it
    // set again.
    shape.bulletShape->setUserPointer(&shape);
    if (bodyShape)
        actor.RebuildBody();
    else
        AttachShapeObjects(actor, shape);
    DestroyBulletShape(previous);
}

void Shape::SetLocalPose(const Transform& pose)
{
    ShapeImpl& shape = *Impl(this);
    if (!pose.IsValid())
    {
        PHYSKIT_REPORT(kInvalidParameter, "Shape::SetLocalPose: the pose is not valid");
        return;
    }
    if (!SceneIdle(shape, "Shape::SetLocalPose"))
        return;
    // The rotation is stored normalised, so GetLocalPose can differ slightly from the pose passed
    // in.
    shape.localPose = Transform(pose.p, pose.q.GetNormalized());
    // A pose inside the body is baked in by a rebuild, while a shape with its own objects only
    // needs them placed again from the actor's current pose.
    if (shape.IsBodyShape())
        shape.actor->RebuildBody();
    else
        shape.actor->PlaceBulletObjects(shape.actor->GlobalPose(), false);
}

Transform Shape::GetLocalPose() const
{
    return Impl(this)->localPose;
}

void Shape::SetFlags(ShapeFlags flags)
{
    ShapeImpl& shape = *Impl(this);
    if ((flags & kSimulationShape) && (flags & kTriggerShape))
    {
        PHYSKIT_REPORT(kInvalidParameter, "Shape::SetFlags: a shape cannot be both a simulation shape and a trigger");
        return;
    }
    const GeometryType type = shape.geometry.GetType();
    // Kinematic and static actors pass this test, so they may simulate meshes and height fields.
    if ((flags & kSimulationShape) && shape.actor->IsDynamic() && !shape.actor->IsKinematic() &&
        (type == GeometryType::kTriangleMesh || type == GeometryType::kHeightField))
    {
        PHYSKIT_REPORT(kInvalidParameter,
                       "Shape::SetFlags: triangle meshes and height fields cannot simulate on a dynamic body");
        return;
    }
    // Unchanged flags return before the idle check, so setting the same value again during a step
    // is not refused.
    if (flags == shape.flags || !SceneIdle(shape, "Shape::SetFlags"))
        return;
    const bool wasBodyShape = shape.IsBodyShape();
    const ShapeFlags pairing = kSimulationShape | kTriggerShape;
    // Pairs are forgotten while the shape still has its old flags, and only when the simulation or
    // trigger bit changes. Going from 3 to 11 adds kVisualization alone: both values give 1 under
    // the mask, and the pairs stay.
    if (shape.actor->scene && (flags & pairing) != (shape.flags & pairing))
        shape.actor->scene->ForgetShapePairs(shape, false, true);
    shape.flags = flags;
    ReplaceShapeObjects(shape, wasBodyShape);
}

void Shape::SetFlag(ShapeFlag flag, bool value)
{
    // Goes through SetFlags, so its refusals apply to each single change. With flags 3, turning on
    // kTriggerShape asks for 7 and is refused; clear kSimulationShape first, or pass both changes
    // to SetFlags at once.
    const ShapeFlags flags = Impl(this)->flags;
    SetFlags(value ? ShapeFlags(flags | flag) : ShapeFlags(flags & ~flag));
}

ShapeFlags Shape::GetFlags() const
{
    return Impl(this)->flags;
}

void Shape::SetSimulationFilterData(const FilterData& data)
{
    ShapeImpl& shape = *Impl(this);
    if (data == shape.simulationFilter || !SceneIdle(shape, "Shape::SetSimulationFilterData"))
        return;
    shape.simulationFilter = data;
    if (shape.actor->scene)
        shape.actor->scene->RefilterShape(shape);
}

FilterData Shape::GetSimulationFilterData() const
{
    return Impl(this)->simulationFilter;
}

void Shape::SetQueryFilterData(const FilterData& data)
{
    Impl(this)->queryFilter = data;
}

FilterData Shape::GetQueryFilterData() const
{
    return Impl(this)->queryFilter;
}

void Shape::SetMaterials(Material* const* materials, uint16_t count)
{
    ShapeImpl& shape = *Impl(this);
    if (count == 0 || !materials)
    {
        PHYSKIT_REPORT(kInvalidParameter, "Shape::SetMaterials: a shape needs at least one material");
        return;
    }
    for (uint16_t index = 0; index < count; ++index)
    {
        if (!materials[index])
        {
            PHYSKIT_REPORT(kInvalidParameter, "Shape::SetMaterials: a material is null");
            return;
        }
        Retain(static_cast<MaterialImpl*>(materials[index]));
    }
    // Every new material already holds its reference here, so one that is in both the old and the
    // new list cannot drop to zero in between.
    for (MaterialImpl* material : shape.materials)
        ReleaseReference(material);
    shape.materials.clear();
    for (uint16_t index = 0; index < count; ++index)
        shape.materials.push_back(static_cast<MaterialImpl*>(materials[index]));
}

uint16_t Shape::GetNbMaterials() const
{
    return static_cast<uint16_t>(Impl(this)->materials.size());
}

uint32_t Shape::GetMaterials(Material** buffer, uint32_t bufferSize) const
{
    // Copies as many pointers as fit and adds no references; GetNbMaterials tells how large a
    // buffer holds them all.
    const auto& materials = Impl(this)->materials;
    uint32_t count = 0;
    for (; count < materials.size() && count < bufferSize; ++count)
        buffer[count] = materials[count];
    return count;
}

void Shape::SetContactOffset(float offset)
{
    ShapeImpl& shape = *Impl(this);
    // The two offsets must stay strictly ordered after each call, so the order of calls matters.
    // To go from rest 0 and contact 0.02 to rest 0.05 and contact 0.1, raise the contact offset
    // first; to go back, lower the rest offset first.
    if (!(std::isfinite(offset) && offset > shape.restOffset))
    {
        PHYSKIT_REPORT(kInvalidParameter,
                       "Shape::SetContactOffset: the offset must be finite and above the rest offset");
        return;
    }
    shape.contactOffset = offset;
}

float Shape::GetContactOffset() const
{
    return Impl(this)->contactOffset;
}

void Shape::SetRestOffset(float offset)
{
    ShapeImpl& shape = *Impl(this);
    if (!(std::isfinite(offset) && offset < shape.contactOffset))
    {
        PHYSKIT_REPORT(kInvalidParameter,
                       "Shape::SetRestOffset: the offset must be finite and below the contact offset");
        return;
    }
    shape.restOffset = offset;
}

float Shape::GetRestOffset() const
{
    return Impl(this)->restOffset;
}
} // namespace physkit

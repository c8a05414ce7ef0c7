/*
 * Maps the kit's rigid actors onto Bullet objects. An actor's state sits in an ActorCore, which
 * the public methods reach through Core(). Shapes for which IsBodyShape() holds are merged into
 * the actor's one Bullet body by RebuildBody, while the others get a collision object of their
 * own; PlaceBulletObjects moves them all together from one actor pose. Setters check their input
 * first, then store the value on the core, and where Bullet needs it an Apply method derives
 * Bullet's form from the stored one. Because the stored values stay the source, they survive
 * kinematic switches and body rebuilds. Changes to the set of shapes also need the scene to be
 * idle.
 */
#include "Shims/PhysicsKit/Actors.h"

#include <algorithm>
#include <cmath>

#include "Shims/PhysicsKit/Internal/JointImpl.h"
#include "Shims/PhysicsKit/Internal/Objects.h"
#include "Shims/PhysicsKit/Internal/SceneImpl.h"

namespace physkit
{
namespace detail
{
namespace
{
// True when the offset is shorter than 1e-6 (its square is compared with 1e-12) and there is
// practically no rotation. The inner fabs is needed because q and -q are the same rotation, so w
// near -1 counts as identity too.
bool IsIdentityPose(const btTransform& pose)
{
    const btQuaternion rotation = pose.getRotation();
    return pose.getOrigin().length2() < 1e-12f && std::fabs(std::fabs(rotation.w()) - 1.0f) < 1e-6f;
}

// Bullet damps by (1 - d)^step; the kit by 1 / (1 + damping × step).
float BulletDamping(float damping, float step)
{
    // Solving (1 - d)^step = 1 / (1 + step × damping) for d gives this line. With damping 0.5 and
    // step 0.02, d = 1 - 1.01^-50, about 0.392, and 0.608^0.02 is about 0.990, which is 1 / 1.01.
    // The result holds for this one step length.
    return damping > 0 ? 1.0f - std::pow(1.0f + step * damping, -1.0f / step) : 0.0f;
}

// Builds the separate collision object of a shape that is not part of the body. The caller owns
// the result and still has to add it to the scene and place it.
btCollisionObject* CreateOwnObject(ActorCore& actor, ShapeImpl& shape)
{
    auto* object = new btCollisionObject();
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // On a dynamic actor the object is moved by code along with the actor, so it is kinematic to
    // Bullet rather than static.
    flags |= actor.IsDynamic() ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    // Without the simulation flag the object can still be found as overlapping, but the solver
    // does not push anything away from it.
    if ((shape.flags & kSimulationShape) == 0)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setCollisionShape(shape.bulletShape);
    shape.ownInfo.actor = &actor;
    shape.ownInfo.shape = &shape;
    // The user pointer leads from the Bullet object back to the actor and shape. It points into
    // the shape, so the object must be deleted before the shape is.
    object->setUserPointer(&shape.ownInfo);
    return object;
}
} // namespace

// The core lives in the concrete class, so the type tag decides the cast. Release relies on the
// same split when it deletes the actor.
ActorCore& Core(RigidActor* actor)
{
    return actor->GetType() == ActorType::kRigidStatic ? static_cast<StaticActorImpl*>(actor)->core
                                                       : static_cast<DynamicActorImpl*>(actor)->core;
}

const ActorCore& Core(const RigidActor* actor)
{
    return Core(const_cast<RigidActor*>(actor));
}

// The body stands at actor pose × bodyFrame, so a dynamic actor's pose is the body transform times
// the inverse frame. A static actor returns its stored pose, which stays exact when RebuildBody
// picks another bodyFrame.
Transform ActorCore::GlobalPose() const
{
    if (!IsDynamic())
        return staticPose;
    return FromBt(body->getWorldTransform()) * bodyFrame.GetInverse();
}

// Moves the body and the separate shape objects to fit the given actor pose. With teleport the
// interpolation transforms jump along, so the move does not look like motion from the old place;
// without it they are left as they were.
void ActorCore::PlaceBulletObjects(const Transform& pose, bool teleport)
{
    if (!IsDynamic())
        staticPose = pose;
    const btTransform bodyPose = ToBt(pose * bodyFrame);
    body->setWorldTransform(bodyPose);
    if (teleport)
        body->setInterpolationWorldTransform(bodyPose);
    // Bullet keeps the inverse inertia in world axes, so it has to follow the new orientation.
    if (btRigidBody* rigid = RigidBody())
        rigid->updateInertiaTensor();
    for (ShapeImpl* shape : shapes)
    {
        if (!shape->ownObject)
            continue;
        // The offset comes last because it is expressed in the shape's own space: it corrects
        // between the kit's geometry and the Bullet shape that stands for it.
        const btTransform shapePose = ToBt(pose * shape->localPose) * shape->bulletOffset;
        shape->ownObject->setWorldTransform(shapePose);
        if (teleport)
            shape->ownObject->setInterpolationWorldTransform(shapePose);
        // Refreshes the broadphase bounds right away, so the object can be found at its new place
        // before another step runs.
        if (scene)
            scene->world->updateSingleAabb(shape->ownObject);
    }
    if (scene)
        scene->world->updateSingleAabb(body);
}

// Chooses the body's collision shape anew from the current shape list. One body shape that
// coincides with the body frame is used directly, several or an offset one go into a compound, and
// none gives an empty shape. Call it after the list or bodyFrame has changed.
void ActorCore::RebuildBody()
{
    // Read before anything changes, so the actor can be put back at the same pose at the end.
    const Transform pose = GlobalPose();
    ShapeImpl* single = nullptr;
    bodyShapeCount = 0;
    for (ShapeImpl* shape : shapes)
    {
        // -1 means the shape is no child of a compound; the compound branch below fills in real
        // indices.
        shape->childIndex = -1;
        if (shape->IsBodyShape())
        {
            single = shape;
            ++bodyShapeCount;
        }
    }
    // A static body has no mass centre to respect, so its frame may move onto a lone shape. With
    // one box at local (0, 2, 0) the frame becomes (0, 2, 0), the relative pose becomes identity,
    // and the box needs no compound unless its bulletOffset is not identity.
    if (!IsDynamic())
        bodyFrame = bodyShapeCount == 1 ? single->localPose : Transform();

    // The old shape is kept until the body has been given its new one, as the body still points to
    // it. Deleting an old compound leaves its children alone; those belong to the ShapeImpl
    // objects.
    btCollisionShape* previous = ownedBodyShape;
    ownedBodyShape = nullptr;
    const Transform toBody = bodyFrame.GetInverse();
    if (bodyShapeCount == 1 && IsIdentityPose(ToBt(toBody * single->localPose) * single->bulletOffset))
    {
        body->setCollisionShape(single->bulletShape);
    }
    else if (bodyShapeCount > 0)
    {
        // The first argument turns on the compound's bounding tree, here from nine children up;
        // the second reserves room for the children.
        auto* compound = new btCompoundShape(bodyShapeCount > 8, bodyShapeCount);
        for (ShapeImpl* shape : shapes)
        {
            if (!shape->IsBodyShape())
                continue;
            shape->childIndex = compound->getNumChildShapes();
            compound->addChildShape(ToBt(toBody * shape->localPose) * shape->bulletOffset, shape->bulletShape);
        }
        ownedBodyShape = compound;
        body->setCollisionShape(compound);
    }
    else
    {
        ownedBodyShape = new btEmptyShape();
        body->setCollisionShape(ownedBodyShape);
    }
    // Cached pairs hold collision algorithms and contacts made for the previous shape and its
    // child indices, so they are dropped and built afresh.
    if (scene && body->getBroadphaseHandle())
        scene->broadphase->getOverlappingPairCache()->cleanProxyFromPairs(body->getBroadphaseHandle(),
                                                                          scene->dispatcher);
    delete previous;
    // A static actor's bodyFrame may have changed above, so the body is placed again for the saved
    // pose. This is no teleport, and the interpolation transforms stay.
    PlaceBulletObjects(pose, false);
    ApplyCcd();
}

// Passes the stored mass and inertia to Bullet, or zeros while the actor is kinematic. The core's
// own values are untouched, so leaving kinematic mode restores them.
void ActorCore::ApplyMassProperties()
{
    btRigidBody* rigid = RigidBody();
    if (!rigid)
        return;
    int flags = rigid->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (IsKinematic())
    {
        rigid->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid->setMassProps(0, btVector3(0, 0, 0));
        rigid->setLinearVelocity(btVector3(0, 0, 0));
        rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
    else
    {
        rigid->setCollisionFlags(flags);
        // Has to follow setCollisionFlags: zero mass made Bullet mark the body static, the flags
        // read above still carry that mark, and setMassProps with a mass above zero clears it.
        rigid->setMassProps(mass, ToBt(inertia));
    }
    // setMassProps changes just the local inverse inertia; the world-space one needs this call.
    rigid->updateInertiaTensor();
}

void ActorCore::ApplyDamping(float step)
{
    if (btRigidBody* rigid = RigidBody())
        rigid->setDamping(BulletDamping(linearDamping, step), BulletDamping(angularDamping, step));
}

void ActorCore::ApplySleepThreshold()
{
    if (btRigidBody* rigid = RigidBody())
    {
        // Treats the threshold as kinetic energy per unit of mass, v² / 2, and turns it into a
        // speed: 0.005 gives sqrt(0.01) = 0.1. The same number serves as linear and angular limit.
        const float speed = std::sqrt(2.0f * sleepThreshold);
        rigid->setSleepingThresholds(speed, speed);
    }
}

void ActorCore::ApplyGravityFlag()
{
    btRigidBody* rigid = RigidBody();
    if (!rigid)
        return;
    // Both steps below are needed. The flag keeps the Bullet world from writing its gravity into
    // the body, and setGravity replaces the value the body already holds.
    const bool disabled = (actorFlags & kActorDisableGravity) != 0;
    rigid->setFlags(disabled ? (rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY)
                             : (rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY));
    rigid->setGravity(disabled || !scene ? btVector3(0, 0, 0) : scene->world->getGravity());
}

// Derives the continuous collision settings from the current shape, so it has to run again after a
// change of shape, scene or CCD flag. A radius of 0 turns the feature off in Bullet.
void ActorCore::ApplyCcd()
{
    btRigidBody* rigid = RigidBody();
    if (!rigid)
        return;
    const bool enabled =
        scene && (scene->desc.flags & kSceneEnableCcd) && (rigidBodyFlags & kRigidBodyEnableCcd) && bodyShapeCount > 0;
    float radius = 0;
    if (enabled)
    {
        btVector3 low, high;
        rigid->getCollisionShape()->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 size = high - low;
        // Half the thinnest side of the bounds: a 2 × 1 × 4 box gives 0.5. Bullet then sweeps the
        // body when it moves more than 0.5 in a step, using a sphere of radius 0.25.
        radius = 0.5f * std::min({size.x(), size.y(), size.z()});
    }
    rigid->setCcdMotionThreshold(radius);
    rigid->setCcdSweptSphereRadius(0.5f * radius);
}

// Expects the shape to be in actor.shapes already, because RebuildBody and PlaceBulletObjects find
// it by walking that list.
void AttachShapeObjects(ActorCore& actor, ShapeImpl& shape)
{
    if (shape.IsBodyShape())
    {
        actor.RebuildBody();
        return;
    }
    shape.ownObject = CreateOwnObject(actor, shape);
    // Adding comes before placing, since PlaceBulletObjects updates the object's bounds through
    // the scene's world.
    if (actor.scene)
        actor.scene->AddBulletObject(shape.ownObject, false);
    actor.PlaceBulletObjects(actor.GlobalPose(), true);
}

// Takes the shape's Bullet objects out; the caller rebuilds the body when the shape was on it.
void DetachShapeObjects(ActorCore& actor, ShapeImpl& shape)
{
    if (!shape.ownObject)
        return;
    // The Bullet world keeps plain pointers to its objects, so the object leaves the scene before
    // it is deleted.
    if (actor.scene)
        actor.scene->RemoveBulletObject(shape.ownObject, false);
    delete shape.ownObject;
    shape.ownObject = nullptr;
}

// Gives back the references CreateShape took, then frees the Bullet shape and the shape itself. By
// now no body, compound or collision object may still use the Bullet shape.
void DestroyShape(ShapeImpl* shape)
{
    ReleaseReference(shape->geometry.Any());
    for (MaterialImpl* material : shape->materials)
        ReleaseReference(material);
    DestroyBulletShape(shape->bulletShape);
    Delete(shape);
}
} // namespace detail

using namespace detail;

Scene* RigidActor::GetScene() const
{
    return Core(this).scene;
}

Transform RigidActor::GetGlobalPose() const
{
    return Core(this).GlobalPose();
}

void RigidActor::SetGlobalPose(const Transform& pose, bool autowake)
{
    ActorCore& core = Core(this);
    if (!pose.IsValid())
    {
        PHYSKIT_REPORT(kInvalidParameter, "RigidActor::SetGlobalPose: the pose is not valid");
        return;
    }
    if (core.scene && !core.scene->RequireIdle("RigidActor::SetGlobalPose"))
        return;
    // The rotation is normalized so that small length errors in the caller's quaternion do not
    // reach Bullet. Velocities are not changed by the move.
    core.PlaceBulletObjects(Transform(pose.p, pose.q.GetNormalized()), true);
    if (autowake && core.scene && core.IsDynamic() && !core.IsKinematic())
        core.body->activate(true);
}

Shape* RigidActor::CreateShape(const Geometry& geometry, const Material& material, ShapeFlags flags)
{
    Material* materials[] = {const_cast<Material*>(&material)};
    return CreateShape(geometry, materials, 1, flags);
}

// The checks come before the allocation, so a refused call returns null with the actor unchanged.
// On success the actor owns the shape until DetachShape or Release.
Shape* RigidActor::CreateShape(const Geometry& geometry, Material* const* materials, uint16_t materialCount,
                               ShapeFlags flags)
{
    ActorCore& core = Core(this);
    if (!IsValidGeometry(geometry))
    {
        PHYSKIT_REPORT(kInvalidParameter, "RigidActor::CreateShape: the geometry is not valid");
        return nullptr;
    }
    if (materialCount == 0 || !materials ||
        std::find(materials, materials + materialCount, nullptr) != materials + materialCount)
    {
        PHYSKIT_REPORT(kInvalidParameter, "RigidActor::CreateShape: a shape needs at least one material");
        return nullptr;
    }
    if ((flags & kSimulationShape) && (flags & kTriggerShape))
    {
        PHYSKIT_REPORT(kInvalidParameter,
                       "RigidActor::CreateShape: a shape cannot be both a simulation shape and a trigger");
        return nullptr;
    }
    const GeometryType type = geometry.GetType();
    // Kinematic bodies may carry these types. SetRigidBodyFlag guards the other direction by
    // refusing to make such a body non-kinematic.
    if ((flags & kSimulationShape) && core.IsDynamic() && !core.IsKinematic() &&
        (type == GeometryType::kTriangleMesh || type == GeometryType::kHeightField))
    {
        PHYSKIT_REPORT(kInvalidParameter,
                       "RigidActor::CreateShape: triangle meshes and height fields cannot simulate on a dynamic body");
        return nullptr;
    }
    if (type == GeometryType::kHeightField && !core.physics->heightFieldsRegistered)
    {
        PHYSKIT_REPORT(kInvalidOperation, "RigidActor::CreateShape: height fields are not registered");
        return nullptr;
    }
    if (core.scene && !core.scene->RequireIdle("RigidActor::CreateShape"))
        return nullptr;
    auto* shape = PHYSKIT_NEW(ShapeImpl);
    if (!shape)
        return nullptr;
    shape->actor = &core;
    shape->id = core.physics->nextShapeId++;
    shape->geometry.Store(geometry);
    Retain(geometry);
    shape->flags = flags;
    for (uint16_t index = 0; index < materialCount; ++index)
    {
        shape->materials.push_back(static_cast<MaterialImpl*>(materials[index]));
        // One reference is taken per array entry, so a material listed twice is retained twice;
        // DestroyShape releases it the same number of times.
        Retain(shape->materials.back());
    }
    shape->bulletShape = CreateBulletShape(geometry, shape->bulletOffset);
    shape->bulletShape->setUserPointer(shape);
    core.shapes.push_back(shape);
    AttachShapeObjects(core, *shape);
    return shape;
}

// Removes the shape from the actor and destroys it, so the caller's reference is dead after a
// successful call.
void RigidActor::DetachShape(Shape& shape, bool wakeOnLostTouch)
{
    ActorCore& core = Core(this);
    ShapeImpl* impl = Impl(&shape);
    auto found = std::find(core.shapes.begin(), core.shapes.end(), impl);
    if (found == core.shapes.end())
    {
        PHYSKIT_REPORT(kInvalidParameter, "RigidActor::DetachShape: the shape is not on this actor");
        return;
    }
    if (core.scene)
    {
        if (!core.scene->RequireIdle("RigidActor::DetachShape"))
            return;
        // Pairs are forgotten while the shape and its Bullet objects still exist.
        core.scene->ForgetShapePairs(*impl, true, wakeOnLostTouch);
    }
    DetachShapeObjects(core, *impl);
    const bool wasBodyShape = impl->IsBodyShape();
    // Erase, rebuild, destroy, in that order: the rebuild must no longer see the shape, and until
    // it has run the body may still point to the shape's Bullet shape.
    core.shapes.erase(found);
    if (wasBodyShape)
        core.RebuildBody();
    DestroyShape(impl);
}

uint32_t RigidActor::GetNbShapes() const
{
    return static_cast<uint32_t>(Core(this).shapes.size());
}

// Copies a window of the shape list and returns how many pointers were written. With 5 shapes,
// startIndex 3 and room for 4, it writes 2; a start beyond the end writes none.
uint32_t RigidActor::GetShapes(Shape** buffer, uint32_t bufferSize, uint32_t startIndex) const
{
    const auto& shapes = Core(this).shapes;
    uint32_t count = 0;
    for (size_t index = startIndex; index < shapes.size() && count < bufferSize; ++index)
        buffer[count++] = shapes[index];
    return count;
}

void RigidActor::SetActorFlag(ActorFlag flag, bool value)
{
    ActorCore& core = Core(this);
    core.actorFlags = value ? (core.actorFlags | flag) : (core.actorFlags & ~flag);
    // Runs for any flag and recomputes gravity from the stored flags, so repeating a call does no
    // harm; without a rigid body it does nothing.
    core.ApplyGravityFlag();
}

ActorFlags RigidActor::GetActorFlags() const
{
    return Core(this).actorFlags;
}

void RigidActor::Release()
{
    ActorCore& core = Core(this);
    if (core.scene)
        core.scene->RemoveActor(*this, true);
    if (core.scene)
        return; // refused while a step runs
    // Its joints stay, joined to the world where their frames on it stood.
    KitVector<JointImpl*> joints;
    // The list is emptied first, so the loop is not disturbed if a joint touches core.joints while
    // it lets go of the actor.
    joints.swap(core.joints);
    for (JointImpl* joint : joints)
        joint->ForgetActor(core);
    for (ShapeImpl* shape : core.shapes)
    {
        DetachShapeObjects(core, *shape);
        shape->childIndex = -1;
    }
    KitVector<ShapeImpl*> shapes;
    // With the list emptied, RebuildBody gives the body an empty shape. That frees it from the
    // shapes destroyed next.
    shapes.swap(core.shapes);
    core.RebuildBody();
    for (ShapeImpl* shape : shapes)
        DestroyShape(shape);
    // The body goes before ownedBodyShape, which it still points to.
    delete core.body;
    delete core.ownedBodyShape;
    // The core dies with the actor, so the physics pointer is copied out for the count below.
    PhysicsImpl* physics = core.physics;
    if (core.IsDynamic())
        Delete(static_cast<DynamicActorImpl*>(this));
    else
        Delete(static_cast<StaticActorImpl*>(this));
    physics->children.fetch_sub(1);
}

// Dynamic actors.

void RigidDynamic::SetMass(float mass)
{
    ActorCore& core = Core(this);
    // Written as a negated condition so that NaN is refused as well. On a kinematic body the mass
    // is stored and takes effect once the body stops being kinematic.
    if (!(std::isfinite(mass) && mass > 0))
    {
        PHYSKIT_REPORT(kInvalidParameter, "RigidDynamic::SetMass: the mass must be finite and above zero");
        return;
    }
    core.mass = mass;
    core.ApplyMassProperties();
}

float RigidDynamic::GetMass() const
{
    return Core(this).mass;
}

void RigidDynamic::SetMassSpaceInertiaTensor(const Vec3& tensor)
{
    ActorCore& core = Core(this);
    // Zero is allowed: Bullet gives that axis an inverse inertia of 0, so torque cannot turn the
    // body about it.
    if (!tensor.IsFinite() || tensor.x < 0 || tensor.y < 0 || tensor.z < 0)
    {
        PHYSKIT_REPORT(kInvalidParameter,
                       "RigidDynamic::SetMassSpaceInertiaTensor: components must be finite and not negative");
        return;
    }
    core.inertia = tensor;
    core.ApplyMassProperties();
}

Vec3 RigidDynamic::GetMassSpaceInertiaTensor() const
{
    return Core(this).inertia;
}

// Moves the mass centre within the actor while the actor itself stays where it is. The shapes on
// the body are then expressed anew relative to the shifted frame.
void RigidDynamic::SetCMassLocalPose(const Transform& pose)
{
    ActorCore& core = Core(this);
    if (!pose.IsValid())
    {
        PHYSKIT_REPORT(kInvalidParameter, "RigidDynamic::SetCMassLocalPose: the pose is not valid");
        return;
    }
    // Has to be read before bodyFrame changes, because GlobalPose is computed from it.
    const Transform actorPose = core.GlobalPose();
    const btVector3 linear = core.RigidBody()->getLinearVelocity();
    core.bodyFrame = Transform(pose.p, pose.q.GetNormalized());
    // Must come before RebuildBody, which reads the pose through the new frame. With the actor at
    // x = 10 and the frame going from 0 to 1, the body moves to 11 and GlobalPose gives 11 - 1 =
    // 10; with the body left at 10 it would give 9.
    core.PlaceBulletObjects(actorPose, false);
    core.RebuildBody();
    core.RigidBody()->setLinearVelocity(linear);
}

Transform RigidDynamic::GetCMassLocalPose() const
{
    return Core(this).bodyFrame;
}

void RigidDynamic::SetLinearDamping(float damping)
{
    ActorCore& core = Core(this);
    if (!(std::isfinite(damping) && damping >= 0))
    {
        PHYSKIT_REPORT(kInvalidParameter,
                       "RigidDynamic::SetLinearDamping: the damping must be finite and not negative");
        return;
    }
    core.linearDamping = damping;
    // Bullet's damping value depends on the step length. Outside a scene 0.02 stands in for it.
    core.ApplyDamping(core.scene ? core.scene->dampingStep : 0.02f);
}

float RigidDynamic::GetLinearDamping() const
{
    return Core(this).linearDamping;
}

void RigidDynamic::SetAngularDamping(float damping)
{
    ActorCore& core = Core(this);
    if (!(std::isfinite(damping) && damping >= 0))
    {
        PHYSKIT_REPORT(kInvalidParameter,
                       "RigidDynamic::SetAngularDamping: the damping must be finite and not negative");
        return;
    }
    core.angularDamping = damping;
    core.ApplyDamping(core.scene ? core.scene->dampingStep : 0.02f);
}

float RigidDynamic::GetAngularDamping() const
{
    return Core(this).angularDamping;
}

Vec3 RigidDynamic::GetLinearVelocity() const
{
    return FromBt(Core(this).RigidBody()->getLinearVelocity());
}

void RigidDynamic::SetLinearVelocity(const Vec3& velocity, bool autowake)
{
    ActorCore& core = Core(this);
    if (!velocity.IsFinite())
    {
        PHYSKIT_REPORT(kInvalidParameter, "RigidDynamic::SetLinearVelocity: the velocity is not finite");
        return;
    }
    // A kinematic body ignores the call without a report. A body in no scene does take the
    // velocity, but is not woken.
    if (core.IsKinematic())
        return;
    core.RigidBody()->setLinearVelocity(ToBt(velocity));
    if (autowake && core.scene)
        core.body->activate(true);
}

Vec3 RigidDynamic::GetAngularVelocity() const
{
    return FromBt(Core(this).RigidBody()->getAngularVelocity());
}

void RigidDynamic::SetAngularVelocity(const Vec3& velocity, bool autowake)
{
    ActorCore& core = Core(this);
    if (!velocity.IsFinite())
    {
        PHYSKIT_REPORT(kInvalidParameter, "RigidDynamic::SetAngularVelocity: the velocity is not finite");
        return;
    }
    if (core.IsKinematic())
        return;
    core.RigidBody()->setAngularVelocity(ToBt(velocity));
    if (autowake && core.scene)
        core.body->activate(true);
}

void RigidDynamic::SetMaxAngularVelocity(float value)
{
    // The limit is kept on the core and not handed to Bullet here.
    if (std::isfinite(value) && value >= 0)
        Core(this).maxAngularVelocity = value;
    else
        PHYSKIT_REPORT(kInvalidParameter,
                       "RigidDynamic::SetMaxAngularVelocity: the value must be finite and not negative");
}

float RigidDynamic::GetMaxAngularVelocity() const
{
    return Core(this).maxAngularVelocity;
}

void RigidDynamic::SetMaxDepenetrationVelocity(float value)
{
    // NaN fails this comparison and is reported, while infinity passes.
    if (value > 0)
        Core(this).maxDepenetrationVelocity = value;
    else
        PHYSKIT_REPORT(kInvalidParameter, "RigidDynamic::SetMaxDepenetrationVelocity: the value must be above zero");
}

float RigidDynamic::GetMaxDepenetrationVelocity() const
{
    return Core(this).maxDepenetrationVelocity;
}

void RigidDynamic::AddForce(const Vec3& force, ForceMode mode, bool autowake)
{
    ActorCore& core = Core(this);
    if (!force.IsFinite())
    {
        PHYSKIT_REPORT(kInvalidParameter, "RigidDynamic::AddForce: the force is not finite");
        return;
    }
    if (!core.scene || core.IsKinematic())
    {
        PHYSKIT_REPORT(kInvalidOperation, "RigidDynamic::AddForce: the body is kinematic or in no scene");
        return;
    }
    btRigidBody* rigid = core.RigidBody();
    switch (mode)
    {
    case ForceMode::kForce:
        // Forces add up in the body until a step applies them; the impulse and velocity modes
        // below change the velocity at once.
        rigid->applyCentralForce(ToBt(force));
        break;
    case ForceMode::kImpulse:
        rigid->applyCentralImpulse(ToBt(force));
        break;
    case ForceMode::kVelocityChange:
        rigid->setLinearVelocity(rigid->getLinearVelocity() + ToBt(force));
        break;
    case ForceMode::kAcceleration:
        // Scaled by mass so that Bullet's division by mass cancels out: acceleration 3 on mass 4
        // becomes force 12, and 12 / 4 = 3.
        rigid->applyCentralForce(ToBt(force * core.mass));
        break;
    }
    if (autowake)
        rigid->activate(true);
}

// Records where the actor should go without moving it here. A later call replaces the target.
void RigidDynamic::SetKinematicTarget(const Transform& destination)
{
    ActorCore& core = Core(this);
    if (!destination.IsValid())
    {
        PHYSKIT_REPORT(kInvalidParameter, "RigidDynamic::SetKinematicTarget: the pose is not valid");
        return;
    }
    if (!core.IsKinematic() || !core.scene)
    {
        PHYSKIT_REPORT(kInvalidOperation, "RigidDynamic::SetKinematicTarget: the body is not kinematic or in no scene");
        return;
    }
    core.hasKinematicTarget = true;
    core.kinematicTarget = Transform(destination.p, destination.q.GetNormalized());
    // The argument true forces activation; without it Bullet's activate skips kinematic bodies.
    core.body->activate(true);
}

bool RigidDynamic::GetKinematicTarget(Transform& target) const
{
    const ActorCore& core = Core(this);
    if (!core.hasKinematicTarget)
        return false;
    target = core.kinematicTarget;
    return true;
}

void RigidDynamic::SetRigidBodyFlag(RigidBodyFlag flag, bool value)
{
    ActorCore& core = Core(this);
    const RigidBodyFlags flags = value ? (core.rigidBodyFlags | flag) : (core.rigidBodyFlags & ~flag);
    // An unchanged flag ends here, so setting kinematic again does not discard a pending target.
    if (flags == core.rigidBodyFlags)
        return;
    // Leaving kinematic mode would make these shapes simulate on a moving body, which CreateShape
    // refuses too. The check precedes any change, so a refusal leaves the flags as they were.
    if (flag == kRigidBodyKinematic && !value)
    {
        for (ShapeImpl* shape : core.shapes)
        {
            const GeometryType type = shape->geometry.GetType();
            if ((shape->flags & kSimulationShape) &&
                (type == GeometryType::kTriangleMesh || type == GeometryType::kHeightField))
            {
                PHYSKIT_REPORT(kInvalidOperation, "RigidDynamic::SetRigidBodyFlag: a body with simulation shapes of "
                                                  "triangle meshes or height fields must stay kinematic");
                return;
            }
        }
    }
    if (core.scene && !core.scene->RequireIdle("RigidDynamic::SetRigidBodyFlag"))
        return;
    core.rigidBodyFlags = flags;
    if (flag == kRigidBodyKinematic)
    {
        // A target from an earlier kinematic phase must not be picked up in a later one.
        core.hasKinematicTarget = false;
        core.ApplyMassProperties();
        if (core.scene)
        {
            // Drops contacts and algorithms cached while the body was in its other mode; waking it
            // then lets the change take effect.
            core.scene->broadphase->getOverlappingPairCache()->cleanProxyFromPairs(core.body->getBroadphaseHandle(),
                                                                                   core.scene->dispatcher);
            core.body->activate(true);
        }
    }
    core.ApplyCcd();
}

RigidBodyFlags RigidDynamic::GetRigidBodyFlags() const
{
    return Core(this).rigidBodyFlags;
}

// An actor in no scene counts as sleeping.
bool RigidDynamic::IsSleeping() const
{
    const ActorCore& core = Core(this);
    return !core.scene || core.body->getActivationState() == ISLAND_SLEEPING;
}

void RigidDynamic::WakeUp()
{
    ActorCore& core = Core(this);
    if (core.scene)
        core.body->activate(true);
}

void RigidDynamic::PutToSleep()
{
    ActorCore& core = Core(this);
    if (!core.scene)
        return;
    btRigidBody* rigid = core.RigidBody();
    // Motion and pending forces are cleared first, so the body does not resume its old movement
    // when it is woken.
    rigid->setLinearVelocity(btVector3(0, 0, 0));
    rigid->setAngularVelocity(btVector3(0, 0, 0));
    rigid->clearForces();
    rigid->setActivationState(ISLAND_SLEEPING);
}

void RigidDynamic::SetSleepThreshold(float threshold)
{
    ActorCore& core = Core(this);
    if (!(std::isfinite(threshold) && threshold >= 0))
    {
        PHYSKIT_REPORT(kInvalidParameter,
                       "RigidDynamic::SetSleepThreshold: the threshold must be finite and not negative");
        return;
    }
    core.sleepThreshold = threshold;
    core.ApplySleepThreshold();
}

float RigidDynamic::GetSleepThreshold() const
{
    return Core(this).sleepThreshold;
}

void RigidDynamic::SetSolverIterationCounts(uint32_t positionIterations, uint32_t velocityIterations)
{
    ActorCore& core = Core(this);
    if (positionIterations < 1 || positionIterations > 255 || velocityIterations < 1 || velocityIterations > 255)
    {
        PHYSKIT_REPORT(kInvalidParameter, "RigidDynamic::SetSolverIterationCounts: counts must be 1..255");
        return;
    }
    core.positionIterations = positionIterations;
    core.velocityIterations = velocityIterations;
    // Tells the scene that the counts of one of its actors have changed; the values themselves
    // stay on the core.
    if (core.scene)
        core.scene->iterationsDirty = true;
}

void RigidDynamic::GetSolverIterationCounts(uint32_t& positionIterations, uint32_t& velocityIterations) const
{
    const ActorCore& core = Core(this);
    positionIterations = core.positionIterations;
    velocityIterations = core.velocityIterations;
}
} // namespace physkit

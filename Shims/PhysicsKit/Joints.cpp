// The distance joint. Bullet's constraints hold no radial range, so the kit holds it itself: before
// each step integrates, a joint out of its range pushes its bodies back along the line between its
// frames, with a spring and a damper or, without the spring, with the impulse that takes the error
// out over a few steps. The break test is made on the force that step would apply.
#include <algorithm>
#include <cmath>

#include "Shims/PhysicsKit/Internal/JointImpl.h"
#include "Shims/PhysicsKit/Internal/SceneImpl.h"

namespace physkit
{
namespace detail
{
namespace
{
// The share of the distance error the impulse of a joint without spring removes in one step.
constexpr float kJointErrorReduction = 0.2f;
// At or below this length, apart / distance has no dependable direction and at zero would divide
// by zero, so Apply takes the x axis instead.
constexpr float kShortestJointLine = 1e-6f;

// Null (the world), static and kinematic actors count as immovable: they add no inverse mass in
// InverseMassAlong, and Apply gives them no force.
bool IsMovedByJoint(const ActorCore* actor)
{
    return actor && actor->IsDynamic() && !actor->IsKinematic();
}

// NaN and infinity fail isfinite, so the setters built on this refuse them along with negative
// values; zero passes.
bool IsNonNegativeFinite(float value)
{
    return std::isfinite(value) && value >= 0;
}

// The point's velocity on the actor: zero for the world and static actors.
btVector3 VelocityAt(const ActorCore* actor, const btVector3& point)
{
    const btRigidBody* body = actor ? actor->RigidBody() : nullptr;
    // getVelocityInLocalPoint takes the offset from the centre of mass in world axes, not a point
    // in the body's frame, so a plain difference of world points is right here.
    return body ? body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition()) : btVector3(0, 0, 0);
}

// How much one unit of impulse along the line at the point changes the point's speed along it.
float InverseMassAlong(const ActorCore* actor, const btVector3& point, const btVector3& line)
{
    // Zero stands for infinite mass, so in the sum Apply makes, the other actor alone decides how
    // easily the line's length changes.
    if (!IsMovedByJoint(actor))
        return 0;
    const btRigidBody* body = actor->RigidBody();
    // An off-centre impulse also turns the body, which makes the point easier to move. With
    // inverse mass 0.5, an arm of length 1 square to the line and inverse inertia 0.5, the result
    // is 0.5 + 0.5 = 1. A line through the centre gives a zero arm and leaves the inverse mass
    // alone.
    const btVector3 arm = (point - body->getCenterOfMassPosition()).cross(line);
    return body->getInvMass() + arm.dot(body->getInvInertiaTensorWorld() * arm);
}

// The point torques are taken about: the body's centre of mass, the pose's position for an actor
// without a body, or the origin for the world.
btVector3 CentreOf(const ActorCore* actor)
{
    if (!actor)
        return btVector3(0, 0, 0);
    if (const btRigidBody* body = actor->RigidBody())
        return body->getCenterOfMassPosition();
    return ToBt(actor->GlobalPose().p);
}

bool IsOwnedBy(const PhysicsImpl& physics, const RigidActor* actor)
{
    // Null passes because it stands for the world, which belongs to every physics object.
    return !actor || Core(actor).physics == &physics;
}

bool AcceptsActors(const PhysicsImpl& physics, const RigidActor* actor0, const RigidActor* actor1, const char* what)
{
    // One null is allowed. With two there would be nothing to move, and one actor in both slots
    // would only be pushed against itself.
    if ((!actor0 && !actor1) || actor0 == actor1 || !IsOwnedBy(physics, actor0) || !IsOwnedBy(physics, actor1))
    {
        PHYSKIT_REPORT(kInvalidParameter, "%s: a joint needs one or two different actors of its physics object", what);
        return false;
    }
    return true;
}
} // namespace

// The one scene that may simulate this joint. A world slot is ignored, but an actor outside any
// scene, or two actors in different scenes, gives null, and ApplySceneJoints then passes the joint
// over.
SceneImpl* JointImpl::ActiveScene() const
{
    SceneImpl* scene = nullptr;
    for (const ActorCore* actor : actors)
    {
        if (!actor)
            continue;
        if (!actor->scene || (scene && actor->scene != scene))
            return nullptr;
        scene = actor->scene;
    }
    return scene;
}

// Asks the scene of each actor in turn, since the two may be in different scenes; the first
// refusal ends the search. Actors outside a scene, and the world, raise no objection.
bool JointImpl::RequireIdle(const char* operation) const
{
    for (const ActorCore* actor : actors)
    {
        if (actor && actor->scene && !actor->scene->RequireIdle(operation))
            return false;
    }
    return true;
}

// The local frame is applied first, then the actor's pose. For a null actor the local pose is
// already a world pose, which ForgetActor relies on.
Transform JointImpl::WorldFrame(int slot) const
{
    return actors[slot] ? actors[slot]->GlobalPose() * localPoses[slot] : localPoses[slot];
}

void JointImpl::Apply(SceneImpl& scene, float step)
{
    // Cleared before the early returns below, so that a call which applies nothing reports zero
    // instead of the force of an earlier step.
    lastForce = Vec3();
    lastTorque = Vec3();
    if (IsBroken() || (!IsMovedByJoint(actors[0]) && !IsMovedByJoint(actors[1])))
        return;
    // One active movable body is enough for the joint to act. If both are asleep it does nothing;
    // otherwise the activate call at the end would keep waking a resting pair.
    const bool awake = (IsMovedByJoint(actors[0]) && actors[0]->body->isActive()) ||
                       (IsMovedByJoint(actors[1]) && actors[1]->body->isActive());
    if (!awake)
        return;
    const btVector3 point0 = ToBt(WorldFrame(0).p);
    const btVector3 point1 = ToBt(WorldFrame(1).p);
    const btVector3 apart = point1 - point0;
    const float distance = apart.length();
    // Points that coincide have no direction between them. The fixed axis keeps NaN out of the
    // forces and still lets a minimum distance push the bodies apart.
    const btVector3 line = distance > kShortestJointLine ? apart / distance : btVector3(1, 0, 0);

    // Positive: too far apart; negative: too close.
    float error = 0;
    // The tolerance only decides whether the joint acts; the error is measured from the limit
    // itself. With maximum 2 and tolerance 0.025, a distance of 2.02 gives no error, while 2.1
    // gives 0.1, not 0.075. The maximum is tested first, so it wins where both limits are
    // exceeded.
    if ((distanceFlags & kDistanceJointMaxDistanceEnabled) && distance > maxDistance + tolerance)
        error = distance - maxDistance;
    else if ((distanceFlags & kDistanceJointMinDistanceEnabled) && distance < minDistance - tolerance)
        error = distance - minDistance;
    // An exact comparison is enough, because error keeps its initial 0 unless one of the branches
    // above set it.
    if (error == 0)
        return;
    // Positive while the points move apart, since the line runs from point 0 to point 1.
    const float separationSpeed = (VelocityAt(actors[1], point1) - VelocityAt(actors[0], point0)).dot(line);

    // The pull along the line on actor 0 towards actor 1 (negative: a push apart), one-sided as the
    // range is: a joint too far apart never pushes, one too close never pulls.
    float pull = 0;
    // The spring ignores mass and step length. With stiffness 100, error 0.1, damping 10 and a
    // separation speed of 0.5, the pull is 10 + 5 = 15.
    if (distanceFlags & kDistanceJointSpringEnabled)
        pull = stiffness * error + damping * separationSpeed;
    else
    {
        const float inverseMass = InverseMassAlong(actors[0], point0, line) + InverseMassAlong(actors[1], point1, line);
        // The speed along the line that would take out a fifth of the error in this step, negative
        // to close a gap. Error 0.1 and step 0.02 give -1.
        const float wantedSpeed = -kJointErrorReduction * error / step;
        // The first division turns the change of speed into an impulse, the second spreads it over
        // the step as a force. From rest with a summed inverse mass of 2, a wanted speed of -1
        // gives impulse 0.5 and, at step 0.02, a pull of 25. A zero inverse mass gives no pull.
        pull = inverseMass > 0 ? (separationSpeed - wantedSpeed) / inverseMass / step : 0;
    }
    // Damping or a fast approach can turn the sign: error 0.1 at stiffness 100 with damping 10 and
    // speed -2 gives 10 - 20 = -10, which becomes 0.
    pull = error > 0 ? std::max(pull, 0.0f) : std::min(pull, 0.0f);

    const btVector3 force0 = line * pull;
    // Kept for the break test and for GetConstraintForce only. The body gets its torque from
    // applyForce, which works it out from the same offset, so this must not be applied as well.
    const btVector3 torque0 = actors[0] ? (point0 - CentreOf(actors[0])).cross(force0) : btVector3(0, 0, 0);
    lastForce = FromBt(force0);
    lastTorque = FromBt(torque0);
    // A force equal to the limit still holds, and an infinite limit is never exceeded. The test
    // comes before the force is applied, so the step that breaks the joint records the force but
    // does not move the bodies with it.
    if (force0.length() > breakForce || torque0.length() > breakTorque)
    {
        constraintFlags |= kConstraintBroken;
        // Queued once per joint, because the broken flag just set makes later calls return at the
        // top. The cast makes the reference the same DistanceJoint pointer that
        // DistanceJointCreate handed out.
        ConstraintInfo info;
        info.constraint = this;
        info.externalReference = static_cast<DistanceJoint*>(this);
        info.type = kDistanceJointType;
        scene.brokenConstraints.push_back(info);
        return;
    }
    for (int slot = 0; slot < 2; ++slot)
    {
        if (!IsMovedByJoint(actors[slot]))
            continue;
        btRigidBody* body = actors[slot]->RigidBody();
        // Equal and opposite forces at the two points. An immovable partner simply gets no share.
        const btVector3 force = slot == 0 ? force0 : -force0;
        const btVector3 point = slot == 0 ? point0 : point1;
        body->applyForce(force, point - body->getCenterOfMassPosition());
        // Wakes a sleeping partner and restarts its sleep timer, so bodies stay awake while their
        // joint is acting on them.
        body->activate(true);
    }
}

// Fills both slots and enters the joint in each actor's own list, which JointedWithoutCollision
// searches. Slots already in use must go through UnlinkActors first, or the former actors would
// keep a pointer to this joint.
void JointImpl::LinkActors(ActorCore* actor0, ActorCore* actor1)
{
    actors[0] = actor0;
    actors[1] = actor1;
    for (ActorCore* actor : actors)
    {
        if (actor)
            actor->joints.push_back(this);
    }
}

// The reverse of LinkActors: takes the joint out of both actors' lists and leaves both slots null.
// Its callers hold jointsMutex, so it must not lock that itself.
void JointImpl::UnlinkActors()
{
    for (ActorCore*& actor : actors)
    {
        if (actor)
            std::erase(actor->joints, this);
        actor = nullptr;
    }
}

// Joins the actor's slot to the world without moving the frame. It leaves the actor's own list of
// joints alone.
void JointImpl::ForgetActor(const ActorCore& actor)
{
    std::lock_guard<std::mutex> lock(physics->jointsMutex);
    for (int slot = 0; slot < 2; ++slot)
    {
        if (actors[slot] != &actor)
            continue;
        // Must come before the slot is cleared, because from then on WorldFrame reads the local
        // pose as a world pose. An unrotated actor at x = 5 with its frame at x = 1 leaves a world
        // frame at x = 6.
        localPoses[slot] = actor.GlobalPose() * localPoses[slot];
        actors[slot] = nullptr;
    }
}

// Searching the list of a is enough, as LinkActors enters a joint with both its actors. Either
// slot order matches, and one unbroken joint without the collision flag suffices; once that joint
// breaks it no longer counts.
bool JointedWithoutCollision(const ActorCore& a, const ActorCore& b)
{
    for (const JointImpl* joint : a.joints)
    {
        if ((joint->constraintFlags & kConstraintCollisionEnabled) == 0 && !joint->IsBroken() &&
            ((joint->actors[0] == &a && joint->actors[1] == &b) || (joint->actors[0] == &b && joint->actors[1] == &a)))
            return true;
    }
    return false;
}

// The joint list spans the whole physics object, so each joint is matched to this scene first. The
// mutex is held for the entire walk, which keeps joints from being added, relinked or deleted
// meanwhile; nothing called from Apply may lock it again.
void ApplySceneJoints(SceneImpl& scene, float step)
{
    std::lock_guard<std::mutex> lock(scene.physics.jointsMutex);
    for (JointImpl* joint : scene.physics.joints)
    {
        if (joint->ActiveScene() == &scene)
            joint->Apply(scene, step);
    }
}
} // namespace detail

using namespace detail;

DistanceJoint* DistanceJointCreate(Physics& physics, RigidActor* actor0, const Transform& localFrame0,
                                   RigidActor* actor1, const Transform& localFrame1)
{
    auto& owner = static_cast<PhysicsImpl&>(physics);
    if (!AcceptsActors(owner, actor0, actor1, "DistanceJointCreate"))
        return nullptr;
    if (!localFrame0.IsValid() || !localFrame1.IsValid())
    {
        PHYSKIT_REPORT(kInvalidParameter, "DistanceJointCreate: the frames are not valid");
        return nullptr;
    }
    ActorCore* core0 = actor0 ? &Core(actor0) : nullptr;
    ActorCore* core1 = actor1 ? &Core(actor1) : nullptr;
    for (const ActorCore* core : {core0, core1})
    {
        // Checked before anything is allocated or linked, so a refusal leaves nothing to undo.
        if (core && core->scene && !core->scene->RequireIdle("DistanceJointCreate"))
            return nullptr;
    }
    auto* joint = PHYSKIT_NEW(JointImpl);
    if (!joint)
        return nullptr;
    joint->physics = &owner;
    joint->localPoses[0] = localFrame0;
    joint->localPoses[1] = localFrame1;
    joint->LinkActors(core0, core1);
    {
        // Listed only after frames and actors are set, so a scene stepping on another thread never
        // meets a half-filled joint.
        std::lock_guard<std::mutex> lock(owner.jointsMutex);
        owner.joints.push_back(joint);
    }
    // Balanced by the fetch_sub in Release.
    owner.children.fetch_add(1);
    return joint;
}

void DistanceJoint::SetActors(RigidActor* actor0, RigidActor* actor1)
{
    JointImpl* self = Impl(this);
    // This covers the scenes of the present actors; the loop below asks those of the new ones,
    // which may be different.
    if (!AcceptsActors(*self->physics, actor0, actor1, "DistanceJoint::SetActors") ||
        !self->RequireIdle("DistanceJoint::SetActors"))
        return;
    ActorCore* core0 = actor0 ? &Core(actor0) : nullptr;
    ActorCore* core1 = actor1 ? &Core(actor1) : nullptr;
    for (const ActorCore* core : {core0, core1})
    {
        if (core && core->scene && !core->scene->RequireIdle("DistanceJoint::SetActors"))
            return;
    }
    // Held across both calls so that no scene's walk sees the slots empty or half replaced. A
    // broken joint stays broken with its new actors.
    std::lock_guard<std::mutex> lock(self->physics->jointsMutex);
    self->UnlinkActors();
    self->LinkActors(core0, core1);
}

void DistanceJoint::GetActors(RigidActor*& actor0, RigidActor*& actor1) const
{
    const JointImpl* self = Impl(this);
    actor0 = self->actors[0] ? self->actors[0]->face : nullptr;
    actor1 = self->actors[1] ? self->actors[1]->face : nullptr;
}

void DistanceJoint::SetLocalPose(uint32_t slot, const Transform& pose)
{
    JointImpl* self = Impl(this);
    if (slot > 1 || !pose.IsValid())
    {
        PHYSKIT_REPORT(kInvalidParameter, "DistanceJoint::SetLocalPose: the slot or the pose is not valid");
        return;
    }
    // IsValid accepts a quaternion whose length is off by up to 0.001, so it is normalised before
    // it is stored.
    if (self->RequireIdle("DistanceJoint::SetLocalPose"))
        self->localPoses[slot] = Transform(pose.p, pose.q.GetNormalized());
}

Transform DistanceJoint::GetLocalPose(uint32_t slot) const
{
    // A slot above 1 gives the identity pose, without a report.
    return slot <= 1 ? Impl(this)->localPoses[slot] : Transform();
}

void DistanceJoint::SetBreakForce(float force, float torque)
{
    JointImpl* self = Impl(this);
    // NaN needs its own test, since NaN < 0 is false. Infinity is let through on purpose, as the
    // limit that never breaks, so IsNonNegativeFinite would be too strict here.
    if (std::isnan(force) || std::isnan(torque) || force < 0 || torque < 0)
    {
        PHYSKIT_REPORT(kInvalidParameter, "DistanceJoint::SetBreakForce: the limits must not be negative");
        return;
    }
    if (!self->RequireIdle("DistanceJoint::SetBreakForce"))
        return;
    self->breakForce = force;
    self->breakTorque = torque;
}

void DistanceJoint::GetBreakForce(float& force, float& torque) const
{
    force = Impl(this)->breakForce;
    torque = Impl(this)->breakTorque;
}

void DistanceJoint::SetConstraintFlag(ConstraintFlag flag, bool value)
{
    JointImpl* self = Impl(this);
    // Refused for clearing as well as setting, so a caller cannot revive a broken joint.
    if (flag == kConstraintBroken)
    {
        PHYSKIT_REPORT(kInvalidParameter, "DistanceJoint::SetConstraintFlag: only a step breaks a joint");
        return;
    }
    if (self->RequireIdle("DistanceJoint::SetConstraintFlag"))
        self->constraintFlags = value ? (self->constraintFlags | flag) : (self->constraintFlags & ~flag);
}

ConstraintFlags DistanceJoint::GetConstraintFlags() const
{
    return Impl(this)->constraintFlags;
}

void DistanceJoint::SetMinResponseThreshold(float threshold)
{
    if (IsNonNegativeFinite(threshold))
        Impl(this)->minResponseThreshold = threshold;
    else
        PHYSKIT_REPORT(kInvalidParameter, "DistanceJoint::SetMinResponseThreshold: the value must be finite and not "
                                          "negative");
}

float DistanceJoint::GetMinResponseThreshold() const
{
    return Impl(this)->minResponseThreshold;
}

void DistanceJoint::GetConstraintForce(Vec3& linear, Vec3& angular) const
{
    linear = Impl(this)->lastForce;
    angular = Impl(this)->lastTorque;
}

float DistanceJoint::GetDistance() const
{
    const JointImpl* self = Impl(this);
    // Worked out from the actors' present poses rather than taken from the last step.
    return (self->WorldFrame(1).p - self->WorldFrame(0).p).Magnitude();
}

namespace
{
// Stores a distance setting of the joint: finite and not negative, and not while its scene steps.
void SetJointValue(DistanceJoint& joint, float JointImpl::*field, float value, const char* operation)
{
    JointImpl* self = Impl(&joint);
    if (!IsNonNegativeFinite(value))
    {
        PHYSKIT_REPORT(kInvalidParameter, "%s: the value must be finite and not negative", operation);
        return;
    }
    // The member pointer lets the distance, tolerance and spring setters share one set of checks.
    // The value is tested first, so a bad one is reported as such even during a step.
    if (self->RequireIdle(operation))
        self->*field = value;
}
} // namespace

void DistanceJoint::SetMinDistance(float distance)
{
    SetJointValue(*this, &JointImpl::minDistance, distance, "DistanceJoint::SetMinDistance");
}

float DistanceJoint::GetMinDistance() const
{
    return Impl(this)->minDistance;
}

void DistanceJoint::SetMaxDistance(float distance)
{
    SetJointValue(*this, &JointImpl::maxDistance, distance, "DistanceJoint::SetMaxDistance");
}

float DistanceJoint::GetMaxDistance() const
{
    return Impl(this)->maxDistance;
}

void DistanceJoint::SetTolerance(float tolerance)
{
    SetJointValue(*this, &JointImpl::tolerance, tolerance, "DistanceJoint::SetTolerance");
}

float DistanceJoint::GetTolerance() const
{
    return Impl(this)->tolerance;
}

// Read by Apply only while the spring flag is set, as is the damping; without the flag both are
// kept but have no effect.
void DistanceJoint::SetStiffness(float stiffness)
{
    SetJointValue(*this, &JointImpl::stiffness, stiffness, "DistanceJoint::SetStiffness");
}

float DistanceJoint::GetStiffness() const
{
    return Impl(this)->stiffness;
}

void DistanceJoint::SetDamping(float damping)
{
    SetJointValue(*this, &JointImpl::damping, damping, "DistanceJoint::SetDamping");
}

float DistanceJoint::GetDamping() const
{
    return Impl(this)->damping;
}

void DistanceJoint::SetDistanceJointFlag(DistanceJointFlag flag, bool value)
{
    JointImpl* self = Impl(this);
    if (self->RequireIdle("DistanceJoint::SetDistanceJointFlag"))
        self->distanceFlags = value ? (self->distanceFlags | flag) : (self->distanceFlags & ~flag);
}

DistanceJointFlags DistanceJoint::GetDistanceJointFlags() const
{
    return Impl(this)->distanceFlags;
}

void DistanceJoint::Release()
{
    JointImpl* self = Impl(this);
    if (!self->RequireIdle("DistanceJoint::Release"))
        return;
    // Taken before the joint is deleted, because the mutex and the child count are still needed
    // through it.
    PhysicsImpl& physics = *self->physics;
    {
        std::lock_guard<std::mutex> lock(physics.jointsMutex);
        // Both the actors' lists and the physics object's list must drop the joint before Delete,
        // or a later step or collision query would follow a dangling pointer.
        self->UnlinkActors();
        std::erase(physics.joints, self);
    }
    Delete(self);
    physics.children.fetch_sub(1);
}
} // namespace physkit

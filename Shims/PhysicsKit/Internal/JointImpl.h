#pragma once

#include <cfloat>
#include <cstdint>

#include "Shims/PhysicsKit/Internal/Objects.h"
#include "Shims/PhysicsKit/Joints.h"

namespace physkit::detail
{
struct SceneImpl;

// A distance joint. Its actors list it (ActorCore::joints) and the physics object holds every joint,
// which the scenes' steps walk under the physics object's joint lock.
struct JointImpl final : DistanceJoint
{
    PhysicsImpl* physics = nullptr;
    ActorCore* actors[2] = {nullptr, nullptr};
    Transform localPoses[2];
    float breakForce = FLT_MAX, breakTorque = FLT_MAX;
    ConstraintFlags constraintFlags = 0;
    float minResponseThreshold = 0;
    Vec3 lastForce, lastTorque;
    float minDistance = 0, maxDistance = 0, tolerance = 0.025f, stiffness = 0, damping = 0;
    DistanceJointFlags distanceFlags = kDistanceJointMaxDistanceEnabled;

    bool IsBroken() const { return (constraintFlags & kConstraintBroken) != 0; }
    // The scene of its actors; null while one of them is in no scene or they are in different ones.
    SceneImpl* ActiveScene() const;
    // False (reported, naming the operation) while the joint's scene simulates.
    bool RequireIdle(const char* operation) const;
    // The frames' world poses.
    Transform WorldFrame(int slot) const;
    // One step's spring, damper or impulse, applied before the step integrates; the break test on it.
    void Apply(SceneImpl& scene, float step);
    void LinkActors(ActorCore* actor0, ActorCore* actor1);
    void UnlinkActors();
    // The actor is going: its slot joins the world where the frame stood.
    void ForgetActor(const ActorCore& actor);
};

inline JointImpl* Impl(DistanceJoint* joint)
{
    return static_cast<JointImpl*>(joint);
}
inline const JointImpl* Impl(const DistanceJoint* joint)
{
    return static_cast<const JointImpl*>(joint);
}

// True when a joint between the two actors keeps their shapes from colliding.
bool JointedWithoutCollision(const ActorCore& a, const ActorCore& b);
// The step's joints of the scene, before it integrates (from the step's pre-tick).
void ApplySceneJoints(SceneImpl& scene, float step);
} // namespace physkit::detail

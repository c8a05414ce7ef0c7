#pragma once

#include <cstdint>

#include "Shims/PhysicsKit/Math.h"

// Joints: constraints between two actors, or between an actor and the world (a null actor). Each
// actor slot has a local frame; the joint works on the frames' world poses. The kit has one kind, the
// distance joint, which keeps the distance between the two frames' origins within a range.
//
// A joint is simulated by the scene its dynamic actors are in; it breaks when the force (or the
// torque about actor 0's centre of mass) it applies in a step exceeds its break limits. A broken
// joint applies nothing and is reported once to the scene's simulation event callback
// (OnConstraintBreak, the joint as both constraint and external reference) at the next fetch; it
// stays until released. Releasing an actor leaves its joints in place, joined to the world in that
// slot. Changes are refused (reported) while a scene of the joint's actors simulates.
namespace physkit
{
class Physics;
class RigidActor;

enum ConstraintFlag : uint16_t
{
    kConstraintBroken = 1,                   // read only: set when the joint breaks
    kConstraintCollisionEnabled = 8,         // the two actors' shapes still collide with each other
    kConstraintVisualization = 0x20,         // kept; the kit has no visual debugger
    kConstraintDisablePreprocessing = 0x200, // kept; the kit's joint needs no preprocessing
};
using ConstraintFlags = uint16_t;

enum DistanceJointFlag : uint8_t
{
    kDistanceJointMaxDistanceEnabled = 2,
    kDistanceJointMinDistanceEnabled = 4,
    // The range is held by a spring and a damper; without it, by an impulse each step.
    kDistanceJointSpringEnabled = 8,
};
using DistanceJointFlags = uint8_t;

// What OnConstraintBreak's type names.
constexpr uint32_t kDistanceJointType = 1;

class DistanceJoint
{
public:
    // The caller's pointer; the kit never reads it.
    void* userData = nullptr;

    // Either actor may be null (the world), not both and not the same one twice; actors must be
    // rigid bodies or static actors of this joint's physics object.
    void SetActors(RigidActor* actor0, RigidActor* actor1);
    void GetActors(RigidActor*& actor0, RigidActor*& actor1) const;
    // The frame of slot 0 or 1 in its actor's frame (in the world for a null actor).
    void SetLocalPose(uint32_t slot, const Transform& pose);
    Transform GetLocalPose(uint32_t slot) const;

    // Not negative; infinity never breaks.
    void SetBreakForce(float force, float torque);
    void GetBreakForce(float& force, float& torque) const;
    void SetConstraintFlag(ConstraintFlag flag, bool value);
    ConstraintFlags GetConstraintFlags() const;
    // Kept for the caller; the kit's joint has no response threshold.
    void SetMinResponseThreshold(float threshold);
    float GetMinResponseThreshold() const;
    // The force applied to actor 0 in the last step and its torque about actor 0's centre of mass
    // (for the step that broke the joint, the force that broke it); zero in a step the joint did not
    // act and in the steps after it broke.
    void GetConstraintForce(Vec3& linear, Vec3& angular) const;

    // The distance between the two frames' origins now.
    float GetDistance() const;
    // Distances, the tolerance, the spring's stiffness (force per unit of distance out of the range)
    // and its damping (force per unit of speed along the line): finite and not negative.
    void SetMinDistance(float distance);
    float GetMinDistance() const;
    void SetMaxDistance(float distance);
    float GetMaxDistance() const;
    // How far the distance may leave the range before the joint acts.
    void SetTolerance(float tolerance);
    float GetTolerance() const;
    void SetStiffness(float stiffness);
    float GetStiffness() const;
    void SetDamping(float damping);
    float GetDamping() const;
    void SetDistanceJointFlag(DistanceJointFlag flag, bool value);
    DistanceJointFlags GetDistanceJointFlags() const;

    void Release();

protected:
    DistanceJoint() = default;
    ~DistanceJoint() = default;
};

// A distance joint with the maximum distance 0 enabled, tolerance 0.025 and no spring; null (reported)
// for actors or frames the joint cannot take.
[[nodiscard]] DistanceJoint* DistanceJointCreate(Physics& physics, RigidActor* actor0, const Transform& localFrame0,
                                                 RigidActor* actor1, const Transform& localFrame1);
} // namespace physkit

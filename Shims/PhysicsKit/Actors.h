#pragma once

#include <cstdint>

#include "Shims/PhysicsKit/Math.h"
#include "Shims/PhysicsKit/Shape.h"

// Actors: static ones that never move by simulation, and dynamic ones (rigid bodies), which may be
// kinematic (moved only by their caller, pushing what they meet). An actor is made by the physics
// object and joins a scene with Scene::AddActor.
namespace physkit
{
class Geometry;
class Material;
class Scene;

enum class ActorType : uint8_t
{
    kRigidStatic,
    kRigidDynamic,
};

enum ActorFlag : uint8_t
{
    kActorVisualization = 1,
    kActorDisableGravity = 2,
};
using ActorFlags = uint8_t;

enum RigidBodyFlag : uint8_t
{
    kRigidBodyKinematic = 1,
    kRigidBodyEnableCcd = 4,
};
using RigidBodyFlags = uint8_t;

enum class ForceMode : uint8_t
{
    kForce = 0,          // mass × distance / s², over the next step
    kImpulse = 1,        // mass × distance / s, at once
    kVelocityChange = 2, // distance / s, at once, whatever the mass
    kAcceleration = 3,   // distance / s², over the next step, whatever the mass
};

class RigidActor
{
public:
    // The caller's pointer; the kit never reads it.
    void* userData = nullptr;

    ActorType GetType() const { return m_ActorType; }
    bool IsRigidDynamic() const { return GetType() == ActorType::kRigidDynamic; }
    // The scene the actor is in, or null.
    Scene* GetScene() const;

    Transform GetGlobalPose() const;
    // Moves the actor at once (a teleport); a non-finite pose or a rotation that is not a unit
    // quaternion is refused (reported).
    void SetGlobalPose(const Transform& pose, bool autowake = true);

    // A new shape on this actor, or null (reported) for an invalid geometry, no material or bad
    // flags. Flags default to visualisation, scene query and simulation.
    Shape* CreateShape(const Geometry& geometry, const Material& material,
                       ShapeFlags flags = kVisualization | kSceneQueryShape | kSimulationShape);
    Shape* CreateShape(const Geometry& geometry, Material* const* materials, uint16_t materialCount,
                       ShapeFlags flags = kVisualization | kSceneQueryShape | kSimulationShape);
    // Removes and releases the shape; pairs it touched report touch lost at the next fetch.
    void DetachShape(Shape& shape, bool wakeOnLostTouch = true);
    uint32_t GetNbShapes() const;
    // Copies up to `bufferSize` shapes from `startIndex` on; returns how many were copied.
    uint32_t GetShapes(Shape** buffer, uint32_t bufferSize, uint32_t startIndex = 0) const;

    void SetActorFlag(ActorFlag flag, bool value);
    ActorFlags GetActorFlags() const;

    // Leaves the scene, releases the shapes and frees the actor.
    void Release();

protected:
    explicit RigidActor(ActorType type) : m_ActorType(type) {}
    ~RigidActor() = default;

private:
    ActorType m_ActorType;
};

class RigidStatic : public RigidActor
{
protected:
    RigidStatic() : RigidActor(ActorType::kRigidStatic) {}
    ~RigidStatic() = default;
};

class RigidDynamic : public RigidActor
{
public:
    // Mass above zero; the inertia tensor is along the axes of the mass frame, and a zero component
    // is infinite inertia (the body cannot turn about that axis).
    void SetMass(float mass);
    float GetMass() const;
    void SetMassSpaceInertiaTensor(const Vec3& tensor);
    Vec3 GetMassSpaceInertiaTensor() const;
    // The mass frame (centre of mass and principal axes) in the actor's frame.
    void SetCMassLocalPose(const Transform& pose);
    Transform GetCMassLocalPose() const;

    // Velocities decay by 1 / (1 + damping × step) each step.
    void SetLinearDamping(float damping);
    float GetLinearDamping() const;
    void SetAngularDamping(float damping);
    float GetAngularDamping() const;

    Vec3 GetLinearVelocity() const;
    void SetLinearVelocity(const Vec3& velocity, bool autowake = true);
    Vec3 GetAngularVelocity() const;
    void SetAngularVelocity(const Vec3& velocity, bool autowake = true);
    // Angular speed is held at or below this after every step (7 by default).
    void SetMaxAngularVelocity(float value);
    float GetMaxAngularVelocity() const;
    // Kept for the caller; this kit's solver does not limit how fast bodies separate.
    void SetMaxDepenetrationVelocity(float value);
    float GetMaxDepenetrationVelocity() const;

    // Ignored (reported) on a kinematic body or outside a scene.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::kForce, bool autowake = true);

    // A kinematic body moves to the target during the next step, pushing dynamic bodies on the way.
    void SetKinematicTarget(const Transform& destination);
    // True and the target while one is set for the next step.
    bool GetKinematicTarget(Transform& target) const;

    void SetRigidBodyFlag(RigidBodyFlag flag, bool value);
    RigidBodyFlags GetRigidBodyFlags() const;

    bool IsSleeping() const;
    void WakeUp();
    void PutToSleep();
    // The mass-normalised kinetic energy below which the body may fall asleep.
    void SetSleepThreshold(float threshold);
    float GetSleepThreshold() const;
    // Position iterations 1..255, velocity iterations 1..255; the step uses the largest counts.
    void SetSolverIterationCounts(uint32_t positionIterations, uint32_t velocityIterations = 1);
    void GetSolverIterationCounts(uint32_t& positionIterations, uint32_t& velocityIterations) const;

protected:
    RigidDynamic() : RigidActor(ActorType::kRigidDynamic) {}
    ~RigidDynamic() = default;
};

namespace RigidBodyExt
{
// Gives the body `mass` and the centre of mass and inertia of its simulation shapes (all shapes
// with `includeNonSimShapes`) at uniform density; with `massLocalPose` the centre of mass is put
// there instead. Bodies without such shapes get the centre at the origin and a unit tensor.
// False (reported) for a mass that is not above zero.
bool SetMassAndUpdateInertia(RigidDynamic& body, float mass, const Vec3* massLocalPose = nullptr,
                             bool includeNonSimShapes = false);
} // namespace RigidBodyExt
} // namespace physkit

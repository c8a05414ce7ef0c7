#pragma once

#include <cstdint>

#include "Shims/PhysicsKit/Filtering.h"
#include "Shims/PhysicsKit/Geometry.h"
#include "Shims/PhysicsKit/Math.h"
#include "Shims/PhysicsKit/Physics.h"
#include "Shims/PhysicsKit/Queries.h"

// A scene: actors that simulate together and answer queries together. Each scene is one Bullet
// world stepped with a fixed internal step equal to the step asked for (no interpolation).
//
// Threads: every call is made from one thread at a time. Simulate hands the step to the scene's
// CPU dispatcher as one task; until FetchResults has returned, the caller touches neither the scene
// nor its actors and shapes (the kit refuses scene changes and queries in that time, reported).
namespace physkit
{
class BaseTask;
class CpuDispatcher;
class RigidActor;
class SimulationEventCallback;
class TaskManager;

enum SceneFlag : uint32_t
{
    kSceneEnableCcd = 4,      // bodies with kRigidBodyEnableCcd sweep against fast motion
    kSceneAdaptiveForce = 16, // kept; this kit's solver has no such mode
    kSceneEnablePcm = 512,    // kept; this kit has one contact generation
};
using SceneFlags = uint32_t;

struct SceneDesc
{
    Vec3 gravity;
    FilterShader filterShader = &DefaultSimulationFilterShader;
    const void* filterShaderData = nullptr; // copied into the scene
    uint32_t filterShaderDataSize = 0;
    SimulationEventCallback* simulationEventCallback = nullptr;
    CpuDispatcher* cpuDispatcher = nullptr; // required
    SceneFlags flags = 0;
    float bounceThresholdVelocity;      // below this approach speed contacts do not bounce
    float wakeCounterResetValue = 0.4f; // seconds a body must stay below its sleep threshold

    explicit SceneDesc(const TolerancesScale& scale) : bounceThresholdVelocity(0.2f * scale.speed) {}
    // A dispatcher and a shader, finite gravity, positive thresholds, shader data with its size.
    bool IsValid() const;
};

enum ActorTypeFlag : uint32_t
{
    kActorTypeRigidStatic = 1,
    kActorTypeRigidDynamic = 2,
};
using ActorTypeFlags = uint32_t;

struct SimulationStatistics
{
    uint32_t nbActiveConstraints = 0;
    uint32_t nbActiveDynamicBodies = 0;
    uint32_t nbActiveKinematicBodies = 0;
    uint32_t nbStaticBodies = 0;
    uint32_t nbDynamicBodies = 0; // kinematic ones included
};

class Scene
{
public:
    // An actor is in at most one scene; adding it twice is refused (reported).
    void AddActor(RigidActor& actor);
    // Pairs of the actor's shapes that were touching report touch lost at the next fetch.
    void RemoveActor(RigidActor& actor, bool wakeOnLostTouch = true);
    uint32_t GetNbActors(ActorTypeFlags types) const;
    uint32_t GetActors(ActorTypeFlags types, RigidActor** buffer, uint32_t bufferSize, uint32_t startIndex = 0) const;

    void SetGravity(const Vec3& gravity);
    Vec3 GetGravity() const;
    void SetBounceThresholdVelocity(float velocity);
    float GetBounceThresholdVelocity() const;
    SceneFlags GetFlags() const;
    void SetSimulationEventCallback(SimulationEventCallback* callback);
    SimulationEventCallback* GetSimulationEventCallback() const;
    TaskManager* GetTaskManager() const;
    void GetSimulationStatistics(SimulationStatistics& statistics) const;

    // Starts one step of `elapsedTime` seconds (finite, above zero). The completion task, when
    // given, is dispatched once the step has ended. Scratch memory is not needed by this kit.
    // False (reported) while a step is running or for a bad time.
    bool Simulate(float elapsedTime, BaseTask* completionTask = nullptr, void* scratchMemory = nullptr,
                  uint32_t scratchMemorySize = 0, bool controlSimulation = true);
    // Whether the running step has ended (waiting for it with `block`).
    bool CheckResults(bool block = false);
    // Ends the step: waits for it with `block`, delivers its events to the simulation event
    // callback on this thread and makes the results visible. False when no step has ended.
    bool FetchResults(bool block = false, uint32_t* errorState = nullptr);

    // The direction must be a unit vector and the distance finite and not negative. True when
    // anything was hit; the hits are in `hitCall`.
    bool Raycast(const Vec3& origin, const Vec3& unitDir, float distance, RaycastCallback& hitCall,
                 HitFlags hitFlags = kHitDefault, const QueryFilterData& filterData = QueryFilterData(),
                 QueryFilterCallback* filterCall = nullptr) const;
    // Sweeps a sphere, capsule, box or convex mesh from `pose` along the direction.
    bool Sweep(const Geometry& geometry, const Transform& pose, const Vec3& unitDir, float distance,
               SweepCallback& hitCall, HitFlags hitFlags = kHitDefault,
               const QueryFilterData& filterData = QueryFilterData(), QueryFilterCallback* filterCall = nullptr,
               float inflation = 0.0f) const;
    // Every shape that overlaps the geometry at the pose; overlaps are touches unless the filter
    // says otherwise.
    bool Overlap(const Geometry& geometry, const Transform& pose, OverlapCallback& hitCall,
                 const QueryFilterData& filterData = QueryFilterData(),
                 QueryFilterCallback* filterCall = nullptr) const;

    // Releases the scene; its actors leave it but live on.
    void Release();

protected:
    Scene() = default;
    ~Scene() = default;
};
} // namespace physkit

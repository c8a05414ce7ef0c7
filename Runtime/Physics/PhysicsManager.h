#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ListNode.h"
#include "Shims/PhysicsKit/Queries.h"

class Rigidbody;

// A warning or error a collider holds back until the next fixed step, which reports it once with the
// object's hierarchy path. The collider owns the record and unlinks it when the warning no longer
// applies, on clean-up and on destruction.
struct PhysicsDeferredReport
{
    ListNode<PhysicsDeferredReport> node{this};
    const char* message = nullptr; // a literal
    const Object* object = nullptr;
    bool warning = true;
};

// The project's 3D physics settings and the one scene they drive: entry 9 of the manager table, read
// from the global managers file. The fixed step simulates the scene (only while it holds dynamic
// bodies) and writes the bodies' poses back into their transforms by hierarchy depth, parents first;
// the frame interpolates the bodies that ask for it. The scene queries are the manager's too. The kit's
// objects are made at class initialisation (PhysicsSDK.h); without them the settings are still read and
// kept, deferred reports still printed, and everything else does nothing. Main thread only, but for
// GetIgnoreCollision, which the simulation's threads ask while the main thread waits for the step.
class PhysicsManager final : public GlobalGameManager
{
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kDepthBucketCount = 64;
    // Trigger rules of the queries.
    enum QueryTriggerInteraction : int32_t
    {
        kUseGlobalTriggerSetting = 0,
        kIgnoreTriggers = 1,
        kHitTriggers = 2,
    };

    explicit PhysicsManager(MemLabelIdentifier label);
    ~PhysicsManager() override;

    const TypeRecord* GetType() const override;
    // With the kit: gravity, bounce threshold, solver iterations and the layer matrix to their defaults.
    void Reset() override;
    // With the kit: gravity, bounce threshold and the default material reach the scene.
    void AwakeFromLoad(int32_t awakeMode) override;
    void CleanupBeforeDestroy() override;
    VANTO_DECLARE_TRANSFERS;

    // Registered with the class: the kit's objects, the raycast interface, the frame loop's entries and
    // the scene reset after unused assets are unloaded; undone in reverse by CleanupClass.
    static void InitializeClass();
    static void CleanupClass();

    const Vector3f& GetGravity() const { return m_Gravity; }
    float GetBounceThreshold() const { return m_BounceThreshold; }
    float GetSleepThreshold() const { return m_SleepThreshold; }
    float GetDefaultContactOffset() const { return m_DefaultContactOffset; }
    // Without the kit nothing; an offset not above zero is refused with an error.
    void SetDefaultContactOffset(float offset);
    int32_t GetDefaultSolverIterations() const { return m_DefaultSolverIterations; }
    int32_t GetDefaultSolverVelocityIterations() const { return m_DefaultSolverVelocityIterations; }
    bool GetQueriesHitBackfaces() const { return m_QueriesHitBackfaces; }
    bool GetQueriesHitTriggers() const { return m_QueriesHitTriggers; }
    bool GetEnableAdaptiveForce() const { return m_EnableAdaptiveForce; }
    bool GetEnablePCM() const { return m_EnablePCM; }
    int32_t GetDefaultMaterial() const { return m_DefaultMaterial; }
    // True when bit b of word a of the matrix is clear. Layers outside 0..31 are reported and collide.
    bool GetIgnoreCollision(int layerA, int layerB) const;

    // Reported at the start of the next fixed step; a record already linked moves to the front.
    void AddDeferredReport(PhysicsDeferredReport& report);

    // Files the body under its hierarchy depth for the write-back; depths from 63 on are reported and
    // share the last bucket.
    void SetRigidbodyDepth(Rigidbody& body, int depth);

    // One fixed step: deferred reports, the previous poses of interpolated bodies, the simulation and
    // the write-back. A scene without dynamic bodies is not simulated.
    void FixedUpdate();
    // Before the fixed steps of a frame: interpolated bodies take the simulated poses again.
    void ResetInterpolatedTransforms();
    // After the fixed steps: interpolated bodies between the last two steps, extrapolated ones ahead.
    void Interpolate();
    // While off, the colliders do not hear their transforms move, so the write-back and interpolation
    // do not push the poses they write back into the scene.
    void SetColliderTransformMessagesEnabled(bool enabled);
    bool GetColliderTransformMessagesEnabled() const { return m_ColliderTransformMessagesEnabled; }

    // Scene queries (PhysicsQueries.cpp). Directions are unit vectors; the trigger rule is a
    // QueryTriggerInteraction; a ray or sweep that starts inside a collider does not report it. Without
    // a scene nothing is hit.
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float maxDistance, int32_t layerMask,
                 int32_t triggerInteraction, RaycastHit& hit);
    bool RaycastTest(const Vector3f& origin, const Vector3f& direction, float maxDistance, int32_t layerMask,
                     int32_t triggerInteraction);
    // Every hit in the kit's order, in the manager's list, which the next call overwrites.
    const dynamic_array<RaycastHit>& RaycastAll(const Vector3f& origin, const Vector3f& direction, float maxDistance,
                                                int32_t layerMask, int32_t triggerInteraction);
    // The capsule between the two points with the radius, swept along the direction.
    bool CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                     float maxDistance, int32_t layerMask, int32_t triggerInteraction, RaycastHit& hit);
    // Each collider overlapping the box is handed to the callback once the query has ended; colliders a
    // callback destroyed or took out of the scene before their turn are passed over.
    void OverlapBox(const Vector3f& center, const Vector3f& halfExtents, const Quaternionf& rotation, int32_t layerMask,
                    int32_t triggerInteraction, IPhysics::OverlapCallback& callback);

    // The unused-asset unload's hook: a scene that holds no actors any more is made again, so that its
    // flags follow the settings.
    static void ResetSceneIfEmpty();

private:
    friend class Rigidbody;

    void ApplyDefaultMaterial();
    void WriteBackBodyPoses();

    Vector3f m_Gravity{0.0f, -9.81f, 0.0f};
    int32_t m_DefaultMaterial = 0;
    float m_BounceThreshold = 2.0f;
    float m_SleepThreshold = 0.005f;
    float m_DefaultContactOffset = 0.01f;
    int32_t m_DefaultSolverIterations = 6;
    int32_t m_DefaultSolverVelocityIterations = 1;
    bool m_QueriesHitBackfaces = false;
    bool m_QueriesHitTriggers = true;
    bool m_EnableAdaptiveForce = false;
    bool m_EnablePCM = true;
    uint32_t m_LayerCollisionMatrix[kLayerCount];

    bool m_ColliderTransformMessagesEnabled = true;
    List<PhysicsDeferredReport> m_DeferredReports;
    List<Rigidbody> m_DepthBuckets[kDepthBucketCount];
    List<Rigidbody> m_InterpolatedBodies;
    dynamic_array<RaycastHit> m_RaycastAllHits;
    dynamic_array<physkit::RaycastHit> m_RaycastTouches; // the kit's batches of raycast-all touches
};

// Null before the global managers are read.
PhysicsManager* GetPhysicsManagerPtr();
PhysicsManager& GetPhysicsManager();

#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "Shims/PhysicsKit/Queries.h"
#include "Shims/PhysicsKit/SimulationEvents.h"

class Collider;
class MessageIdentifier;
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
// bodies), writes the bodies' poses back into their transforms by hierarchy depth, parents first, and
// then delivers what the step reported: trigger, collision and joint-break messages to the game objects
// (PhysicsContactReports.cpp). The frame interpolates the bodies that ask for it. The scene queries are
// the manager's too. The kit's objects are made at class initialisation (PhysicsSDK.h); without them the
// settings are still read and kept, deferred reports still printed, and everything else does nothing.
// Main thread only, but for GetIgnoreCollision, which the simulation's threads ask while the main thread
// waits for the step; the kit calls the event operations on the main thread, inside the fetch.
// Solver iteration counts, the manager's defaults and a body's own alike, are held within [1, 255].
inline int32_t ClampSolverIterations(int32_t count)
{
    return count < 1 ? 1 : (count > 255 ? 255 : count);
}

class PhysicsManager final : public GlobalGameManager, public physkit::SimulationEventCallback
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
    // With the kit: gravity, bounce threshold, solver iterations and the layer matrix to their defaults;
    // the trigger pairs are forgotten.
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

    // One fixed step: deferred reports, the previous poses of interpolated bodies, the simulation, the
    // write-back (frozen axes first; bodies whose transform drives them left alone; "OnDidVelocityChange"
    // to those that ask) and the step's messages. A scene without dynamic bodies is not simulated.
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

    // ---- Contact and trigger reports (PhysicsContactReports.cpp) --------------------------------------------
    // The kit's report operations, called inside the step's fetch: they only collect.
    void OnConstraintBreak(physkit::ConstraintInfo* constraints, uint32_t count) override;
    void OnWake(physkit::RigidActor** actors, uint32_t count) override;
    void OnSleep(physkit::RigidActor** actors, uint32_t count) override;
    void OnContact(const physkit::ContactPairHeader& header, const physkit::ContactPair* pairs,
                   uint32_t count) override;
    void OnTrigger(physkit::TriggerPair* pairs, uint32_t count) override;
    // After the write-back: trigger enter and exit, trigger stay, collision enter, exit and stay, then
    // joint breaks, with immediate destruction held off while scripts hear them.
    void ProcessEvents();
    // The last step: pairs flagged removed in this step leave their sets.
    void EraseRemovedTriggerPairs();
    // The collider's (or the body's colliders') touching trigger pairs also hear "OnTriggerStay" from
    // now on (its game object came to handle it).
    void UpdateTriggerStayForCollider(const Collider& collider);
    void UpdateTriggerStayForRigidbody(const Rigidbody& body);
    // Its trigger pairs are dropped without a message (disabled or leaving the scene).
    void ForgetTriggerPairsOfCollider(const Collider& collider);
    void ForgetTriggerPairsOfRigidbody(const Rigidbody& body);
    // Every trigger pair and erase list emptied (reset, and a scene made again).
    void ClearTriggerPairs();

private:
    friend class Rigidbody;

    void ApplyDefaultMaterial();
    void WriteBackBodyPoses();
    // The scene's event callback is this manager (at construction and after the scene is made again).
    void ListenToScene();

    void ProcessTriggerEvents();
    void SendTriggerStay();
    void ProcessContacts();
    void ProcessJointBreaks();
    void FlagTriggerPairRemoved(TriggerPairSet& set, dynamic_array<TriggerPairKey>& erase, const TriggerPairKey& key);
    // Flags the live entries the test picks in both sets.
    template <class Test> void ForgetTriggerPairsWhere(const Test& test);
    // Copies the live plain entries the test picks into the stay set, under their colliders' shapes now.
    template <class Test> void StartTriggerStayWhere(const Test& test);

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

    // One step's reports, in arrival order, emptied by its dispatch.
    dynamic_array<TriggerEvent> m_TriggerEvents;
    dynamic_array<CollisionRecord> m_CollisionRecords;
    dynamic_array<CollisionContact> m_CollisionContacts;
    dynamic_array<int32_t> m_BrokenJoints;
    dynamic_array<physkit::ContactPairPoint> m_ContactPointScratch;
    // Touching trigger pairs: those that hear "OnTriggerStay" each step and the others, each with the
    // keys flagged removed in this step.
    TriggerPairSet m_TriggerStayPairs;
    TriggerPairSet m_TriggerPairs;
    dynamic_array<TriggerPairKey> m_TriggerStayErase;
    dynamic_array<TriggerPairKey> m_TriggerErase;
};

// Null before the global managers are read.
PhysicsManager* GetPhysicsManagerPtr();
PhysicsManager& GetPhysicsManager();

#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ListNode.h"

struct AnimatorMoveData;
class MeshCollider;
namespace physkit
{
class RigidDynamic;
}

// The body the colliders attach to: one dynamic kit actor that carries the shapes of the colliders on
// its game object and below it (down to the next body). The component keeps the body's stored settings
// and gives them to the actor; the actor is made when the body wakes, lives in the scene while the game
// object is active and is replaced by an equivalent one outside the scene when it leaves (the new
// actor carries the old one's velocities, explicit mass properties and solver settings). A body added
// to an active game object takes the colliders below it onto its actor; one that goes sends them back
// to a static actor or a body further up.
//
// The pose lives in two places, the transform and the actor: Rigidbody.cpp holds the settings and the
// actor's life, RigidbodyMotion.cpp the forces, moves, transform changes, root motion and the frozen
// axes. The physics manager writes the simulated pose back after every step by hierarchy depth and
// interpolates bodies that ask for it. Setters store the field first and reach the actor when there is
// one; the engine calls them only on awakened bodies. Main thread only.
class Rigidbody final : public Vanto::Component
{
public:
    enum Interpolation : uint8_t
    {
        kNoInterpolation = 0,
        kInterpolate = 1, // between the last two simulated poses
        kExtrapolate = 2, // from the last simulated pose along the velocities
    };
    // Bits of the constraints: positions along world axes, rotations about the axes of the mass frame.
    enum Constraint : int32_t
    {
        kFreezePositionX = 0x02,
        kFreezePositionY = 0x04,
        kFreezePositionZ = 0x08,
        kFreezeRotationX = 0x10,
        kFreezeRotationY = 0x20,
        kFreezeRotationZ = 0x40,
        kFreezeRotation = 0x70,
    };
    // Engine force modes (the scripting API's ForceMode).
    enum ForceMode : int32_t
    {
        kForce = 0,
        kImpulse = 1,
        kVelocityChange = 2,
        kAcceleration = 5,
    };
    // What a force of an engine mode becomes for the kit.
    struct KitForce
    {
        Vector3f vector;
        int32_t kitMode; // physkit::ForceMode
    };

    static constexpr float kMinimumMass = 1e-7f;
    static constexpr float kMaximumMass = 1e9f;

    explicit Rigidbody(MemLabelIdentifier label);
    ~Rigidbody() override;

    static const char* GetClassStringStatic() { return "Rigidbody"; }
    const TypeRecord* GetType() const override;
    // Registers the handlers of "OnTransformChanged" and "OnAnimatorMoveBuiltin".
    static void InitializeClass();
    void Reset() override;
    // A stored mass not above 1e-7 is raised to it.
    void CheckConsistency() override;
    // The actor (in the scene when the game object is active); unless read from a file, the settings
    // reach it again; the pose comes from the transform; an activation takes the colliders below.
    void AwakeFromLoad(int32_t awakeMode) override;
    // Its trigger pairs are forgotten; unless the whole game object goes, the actor leaves the scene and
    // its colliders move to a static actor or a body further up.
    void Deactivate(DeactivateOperation operation) override;
    void CleanupBeforeDestroy() override;
    // The shapes' contact-report bits follow the game object's messages.
    void SupportedMessagesDidChange(int32_t supportedMessages) override;
    VANTO_DECLARE_TRANSFERS;

    // ---- Settings (Rigidbody.cpp) ------------------------------------------------------------------------
    // Held within [1e-7, 1e9].
    void SetMass(float mass);
    float GetMass() const { return m_Mass; }
    // The actor's damping; the stored values without an actor.
    void SetDrag(float drag);
    float GetDrag() const;
    void SetAngularDrag(float drag);
    float GetAngularDrag() const;
    // Switching gravity on wakes the body.
    void SetUseGravity(bool useGravity);
    bool GetUseGravity() const { return m_UseGravity; }
    // Concave mesh colliders watching the body are made again around the change: on a body the
    // simulation moves they keep no shape (reported), on a kinematic one they get theirs back.
    void SetIsKinematic(bool kinematic);
    // Links a concave mesh collider into the body's watchers (unlinking it from wherever it was).
    void AddMeshColliderWatcher(ListNode<MeshCollider>& node) { m_MeshColliderWatchers.push_back(node); }
    bool GetIsKinematic() const { return m_IsKinematic; }
    // Equal flags change nothing; a cleared bit wakes the body.
    void SetConstraints(int32_t constraints);
    int32_t GetConstraints() const { return m_Constraints; }
    void SetFreezeRotation(bool freeze);
    // 0 discrete, 1 continuous, 2 continuous dynamic; a change makes the body's shapes again.
    void SetCollisionDetectionMode(int32_t mode);
    int32_t GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetDetectCollisions(bool detect);
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    // Explicit mass properties, in the body's frame; from then on the shapes no longer decide them.
    void SetCenterOfMass(const Vector3f& center);
    Vector3f GetCenterOfMass() const;
    // Refused, reported, unless every component is above the float epsilon.
    void SetInertiaTensor(const Vector3f& tensor);
    void SetInertiaTensorRotation(const Quaternionf& rotation);
    Interpolation GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(Interpolation interpolation);
    void WakeUp();

    // ---- The actor (Rigidbody.cpp) --------------------------------------------------------------------------
    physkit::RigidDynamic* GetActor() const { return m_Actor; }
    bool IsInScene() const { return m_Actor != nullptr && m_InScene; }
    // Makes sure the body has an actor whose place in the scene is `addToScene`: a new one, or a
    // replacement that carries the old one's state. Nothing while the kit is not running.
    void CreateActor(bool addToScene);
    // The colliders on the actor lose their shapes and the actor goes; with `recreateColliders` each
    // collider makes its shape again without this body.
    void ReleaseActor(bool recreateColliders);
    // Mass, centre of mass and inertia from the simulation shapes, for what is not explicit.
    void UpdateMassDistribution();
    // In the manager's interpolation list while interpolating or extrapolating in the scene.
    void UpdateInterpolationRegistration();
    // Files the body in the manager's bucket for its hierarchy depth, while in the scene.
    void UpdateDepthRegistration();

    // ---- Motion (RigidbodyMotion.cpp) -------------------------------------------------------------------
    static KitForce ConvertForceMode(const Vector3f& vector, int32_t mode, float mass);
    // Nothing outside the scene, on a kinematic body or for a zero vector.
    void AddForce(const Vector3f& vector, int32_t mode);
    // Frozen components are zeroed; both wake the body.
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    // A kinematic body goes there in the next step (pushing what it meets); a dynamic one is teleported.
    void MovePosition(const Vector3f& position);
    // Refused, reported, for a rotation that is not a unit quaternion.
    void MoveRotation(const Quaternionf& rotation);
    // Only in the scene: from the current kinematic target (else the pose), with the part replaced.
    void SetKinematicTargetPosition(const Vector3f& position);
    void SetKinematicTargetRotation(const Quaternionf& rotation);
    // Root motion's placing steps: a kinematic body is targeted and placed at once; a dynamic one is
    // placed and shown uninterpolated until the next step.
    void SetPositionFromAnimation(const Vector3f& position);
    void SetRotationFromAnimation(const Quaternionf& rotation);
    // The actor takes the transform's pose (a kinematic body as its target too, and the transform
    // becomes its authority).
    void SyncPoseFromTransform();
    Quaternionf GetRotation() const;
    // The handler of "OnTransformChanged".
    void OnTransformChanged(int32_t changeFlags);
    // The handler of "OnAnimatorMoveBuiltin".
    void ApplyAnimatorMove(AnimatorMoveData& data);
    // Pins the frozen position axes where the transform had them and locks the frozen rotation axes.
    void EnforceConstraints();
    // Set while a kinematic body's pose comes from its transform: the write-back leaves it alone.
    bool IsPoseDrivenByTransform() const { return (m_BodyFlags & kPoseDrivenByTransform) != 0; }

private:
    friend class PhysicsManager;

    enum BodyFlag : uint32_t
    {
        kPoseDrivenByTransform = 1,
    };

    // The pose after the step before the last one, for interpolation; `skip` holds the body's
    // interpolation back until the next step (set when a dynamic body is teleported).
    struct InterpolationRecord
    {
        Vector3f previousPosition = Vector3f::zero;
        Quaternionf previousRotation = Quaternionf::identity();
        bool skip = true;
    };

    void ClearPoseDrivenByTransform() { m_BodyFlags &= ~kPoseDrivenByTransform; }
    void SkipInterpolationUntilNextStep();
    // Every collider with a shape on the actor makes it anew (a detection setting changed).
    void RecreateAttachedColliders();

    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    Interpolation m_Interpolate = kNoInterpolation;
    int32_t m_Constraints = 0;
    int32_t m_CollisionDetection = 0;

    physkit::RigidDynamic* m_Actor = nullptr;
    bool m_InScene = false;
    bool m_ImplicitInertiaTensor = true;
    bool m_ImplicitCenterOfMass = true;
    int32_t m_AppliedCollisionDetection = 0;
    bool m_DetectCollisions = true;
    bool m_AppliedDetectCollisions = true;
    uint32_t m_BodyFlags = 0;
    ListNode<Rigidbody> m_DepthNode{this};
    // In the manager's interpolation list while the body has a record.
    ListNode<Rigidbody> m_InterpolationNode{this};
    InterpolationRecord m_InterpolationRecord;
    List<MeshCollider> m_MeshColliderWatchers;
};

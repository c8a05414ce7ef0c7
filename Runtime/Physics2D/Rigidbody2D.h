#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ListNode.h"
#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"

class b2Joint;
class Collider2D;
class Rigidbody2D;
struct AnimatorMoveData;

// What the 2D physics manager keeps of one rigid body between fixed steps: the poses it interpolates
// between, the pose it last wrote, and the velocities a one-step move replaced.
struct Rigidbody2DStepRecord
{
    explicit Rigidbody2DStepRecord(Rigidbody2D* owner) : interpolationLink(owner) {}

    ListNode<Rigidbody2D> interpolationLink;
    Vector3f previousPosition = Vector3f::zero;
    Quaternionf previousRotation = Quaternionf::identity();
    Vector3f writtenPosition = Vector3f::zero;
    Quaternionf writtenRotation = Quaternionf::identity();
    Vector3f currentPosition = Vector3f::zero;
    Quaternionf currentRotation = Quaternionf::identity();
    Vector2f pendingLinearVelocity = Vector2f::zero;
    float pendingAngularVelocity = 0.0f;
    bool writingTransform = false;
    bool previousPoseValid = false;
    bool linearVelocityPending = false;
    bool angularVelocityPending = false;
};

// The component that gives a game object a body in the 2D world; the colliders on it and below it put
// their shapes on that body. It holds the settings the body is made from and the manager's step record,
// and keeps the body while the game object is active. Main thread only.
class Rigidbody2D final : public Vanto::Component, public b2BodyMassSource
{
public:
    enum BodyType : int32_t
    {
        kDynamic = 0,
        kKinematic = 1,
        kStatic = 2,
    };
    enum Interpolation : int32_t
    {
        kNoInterpolation = 0,
        kInterpolate = 1,
        kExtrapolate = 2,
    };
    static constexpr int32_t kFreezePositionX = 1;
    static constexpr int32_t kFreezePositionY = 2;
    static constexpr int32_t kFreezeRotation = 4;
    enum SleepMode : int32_t
    {
        kNeverSleep = 0,
        kStartAwake = 1,
        kStartAsleep = 2,
    };
    enum ForceMode : int32_t
    {
        kForce = 0,
        kImpulse = 1,
    };

    explicit Rigidbody2D(MemLabelIdentifier label);
    ~Rigidbody2D() override;

    const TypeRecord* GetType() const override;
    // Makes the body when the game object is active and there is none yet, then pushes the settings into it.
    void AwakeFromLoad(int32_t awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    // The body goes, its colliders moving to the next body up or to the ground body.
    void Deactivate(DeactivateOperation operation) override;
    void CleanupBeforeDestroy() override;
    VANTO_DECLARE_TRANSFERS;

    // Hears "OnTransformChanged", "OnLayersChanged" and the animator's root motion.
    static void InitializeClass();

    b2PhysicsBody* GetBody() const { return m_Body; }
    // The world went with the body in it: the rigid body holds none and leaves the manager's lists.
    void ForgetBody();
    BodyType GetBodyType() const { return m_BodyType; }
    // A new type (or `force`) rebuilds the colliders' shapes with exit reports and retypes the body.
    void SetBodyType(BodyType type, bool force = false);
    // Refused (an error) while the mass comes from the colliders; held within [0.0001, 1000000].
    void SetMass(float mass);
    void SetGravityScale(float scale);
    void SetSleepMode(SleepMode mode);
    // True puts the body to sleep, false wakes it.
    void SetSleeping(bool sleep);
    void SetMaterial(int32_t materialInstanceID);
    void SetConstraints(int32_t constraints);
    // Moves a non-static body to the world position (or angle, degrees) over the next fixed step.
    void MovePosition(const Vector2f& position);
    void MoveRotation(float degrees);
    void AddForce(const Vector2f& force, ForceMode mode);
    // Appends the colliders with shapes on the body, by address without duplicates; returns how many.
    int32_t GetAttachedColliders(dynamic_array<Collider2D*>& out) const;
    // Fixed rotation and the freeze-position joints against the ground body after a mass, type or pose change.
    void ApplyConstraints(bool removeOnly);
    // Enabled colliders on the game object and below are made again without exit reports.
    void RecreateColliders();
    void ApplyRootMotion(AnimatorMoveData& move);
    b2Joint* GetFreezeJointX() const { return m_FreezeJointX; }
    b2Joint* GetFreezeJointY() const { return m_FreezeJointY; }

    // b2BodyMassSource.
    bool UsesAutoMass() const override { return m_UseAutoMass; }
    float GetMass() const override { return m_Mass; }
    void SetAutoMass(float mass) override { m_Mass = mass; }
    bool GetExplicitInertia(float*) const override { return false; }
    bool GetExplicitCenterOfMass(b2Vector2*) const override { return false; }
    bool FreezesRotation() const override { return (m_Constraints & kFreezeRotation) != 0; }
    // The freeze joints follow the new centre of mass.
    void MassWasReset() override { ApplyConstraints(false); }
    Interpolation GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(Interpolation mode);
    bool GetSimulated() const { return m_Simulated; }
    float GetLinearDrag() const { return m_LinearDrag; }
    float GetAngularDrag() const { return m_AngularDrag; }
    float GetGravityScale() const { return m_GravityScale; }
    int32_t GetConstraints() const { return m_Constraints; }
    int32_t GetCollisionDetection() const { return m_CollisionDetection; }
    SleepMode GetSleepingMode() const { return m_SleepingMode; }
    bool GetUseFullKinematicContacts() const { return m_UseFullKinematicContacts; }
    void SetUseFullKinematicContacts(bool value) { m_UseFullKinematicContacts = value; }
    bool GetUseAutoMass() const { return m_UseAutoMass; }
    // On: the mass follows the colliders' densities from the next mass reset.
    void SetUseAutoMass(bool value);
    int32_t GetMaterial() const { return m_Material; }

    Rigidbody2DStepRecord m_StepRecord;
    ListNode<Rigidbody2D> m_DepthLink;

private:
    void CreateBody();
    void DestroyBody(DeactivateOperation operation);
    void RecreateAttachedColliders(const Rigidbody2D* ignored);
    // After a change that affects the body's contacts: its colliders' shapes are filtered again and the
    // bodies that touch it woken.
    void RefreshContacts();
    void TransformChanged(uint32_t changeFlags);
    void ResetPoses();
    friend struct Rigidbody2DMessages;

    b2PhysicsBody* m_Body = nullptr;
    b2Joint* m_FreezeJointX = nullptr;
    b2Joint* m_FreezeJointY = nullptr;
    float m_Mass = 1.0f;
    BodyType m_BodyType = kDynamic;
    Interpolation m_Interpolate = kNoInterpolation;
    bool m_Simulated = true;
    bool m_UseFullKinematicContacts = false;
    bool m_UseAutoMass = false;
    float m_LinearDrag = 0.0f;
    float m_AngularDrag = 0.05f;
    float m_GravityScale = 1.0f;
    int32_t m_Constraints = 0;
    int32_t m_CollisionDetection = 0;
    SleepMode m_SleepingMode = kStartAwake;
    int32_t m_Material = 0;
};

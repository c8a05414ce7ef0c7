#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ListNode.h"

class b2PhysicsBody;
class Rigidbody2D;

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
class Rigidbody2D final : public Vanto::Component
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
    static constexpr int32_t kFreezeRotation = 4;

    explicit Rigidbody2D(MemLabelIdentifier label);
    ~Rigidbody2D() override;

    const TypeRecord* GetType() const override;
    // Makes the body when the game object is active and there is none yet.
    void AwakeFromLoad(int32_t awakeMode) override;
    // The body goes, its colliders moving to the next body up or to the ground body.
    void Deactivate(DeactivateOperation operation) override;
    void CleanupBeforeDestroy() override;
    VANTO_DECLARE_TRANSFERS;

    // Hears "OnTransformChanged": a new parent moves it to its new depth list.
    static void InitializeClass();

    b2PhysicsBody* GetBody() const { return m_Body; }
    // The world went with the body in it: the rigid body holds none and leaves the manager's lists.
    void ForgetBody();
    BodyType GetBodyType() const { return m_BodyType; }
    // Makes the body again with the new type, so its colliders' masses and contacts follow.
    void SetBodyType(BodyType type);
    Interpolation GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(Interpolation mode);
    bool GetSimulated() const { return m_Simulated; }
    float GetLinearDrag() const { return m_LinearDrag; }
    float GetAngularDrag() const { return m_AngularDrag; }
    float GetGravityScale() const { return m_GravityScale; }
    int32_t GetConstraints() const { return m_Constraints; }
    int32_t GetCollisionDetection() const { return m_CollisionDetection; }
    int32_t GetSleepingMode() const { return m_SleepingMode; }
    bool GetUseFullKinematicContacts() const { return m_UseFullKinematicContacts; }
    void SetUseFullKinematicContacts(bool value) { m_UseFullKinematicContacts = value; }
    bool GetUseAutoMass() const { return m_UseAutoMass; }
    int32_t GetMaterial() const { return m_Material; }

    Rigidbody2DStepRecord m_StepRecord;
    ListNode<Rigidbody2D> m_DepthLink;

private:
    void CreateBody();
    void DestroyBody();
    void RecreateBody();
    void RecreateAttachedColliders(const Rigidbody2D* ignored);
    // After a change that affects the body's contacts: its colliders' shapes are filtered again and the
    // bodies that touch it woken.
    void RefreshContacts();
    void TransformChanged(uint32_t changeFlags);
    friend struct Rigidbody2DMessages;

    b2PhysicsBody* m_Body = nullptr;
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
    int32_t m_SleepingMode = 1;
    int32_t m_Material = 0;
};

#pragma once

#include <cstdint>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/ListNode.h"

namespace physkit
{
class RigidDynamic;
}

// The body the colliders attach to: one dynamic kit actor that carries the shapes of the colliders on
// its game object and below it (down to the next body). The actor is made when the body wakes on an
// active game object, which tells the colliders below to move their shapes onto it, and released when
// it leaves, which sends them back to a static actor or a body further up. The physics manager writes
// the actor's pose back into the transform after every step, by hierarchy depth. Only the component's
// own part is stored so far. Main thread only.
class Rigidbody final : public Vanto::Component
{
public:
    enum Interpolation : int32_t
    {
        kNoInterpolation = 0,
        kInterpolate = 1,
        kExtrapolate = 2,
    };

    explicit Rigidbody(MemLabelIdentifier label);
    ~Rigidbody() override;

    static const char* GetClassStringStatic() { return "Rigidbody"; }
    const TypeRecord* GetType() const override;
    void Reset() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    void Deactivate(DeactivateOperation operation) override;
    void CleanupBeforeDestroy() override;

    physkit::RigidDynamic* GetActor() const { return m_Actor; }
    // Makes the actor at the transform's pose when there is none (and the kit is running); with
    // addToScene it joins the scene.
    void CreateActor(bool addToScene);
    // The colliders on the actor lose their shapes, the actor goes, and each collider makes its shape
    // again without this body.
    void ReleaseActor();
    // The actor's mass frame from its simulation shapes.
    void UpdateMassDistribution();

    float GetMass() const { return m_Mass; }
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetIsKinematic(bool kinematic);
    // 0 discrete, 1 continuous, 2 continuous dynamic.
    int32_t GetCollisionDetectionMode() const { return m_CollisionDetection; }
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    Interpolation GetInterpolation() const { return m_Interpolate; }
    // Interpolated and extrapolated bodies join the manager's interpolation list.
    void SetInterpolation(Interpolation interpolation);
    // Zero without an actor.
    Vector3f GetVelocity() const;
    Vector3f GetAngularVelocity() const;

private:
    friend class PhysicsManager;

    // The pose the actor had after the step before the last one, for interpolation.
    struct InterpolationRecord
    {
        Vector3f previousPosition;
        Quaternionf previousRotation;
        bool skip = false;
    };

    void UpdateInterpolationMembership();

    physkit::RigidDynamic* m_Actor = nullptr;
    float m_Mass = 1.0f;
    bool m_IsKinematic = false;
    bool m_DetectCollisions = true;
    int32_t m_CollisionDetection = 0;
    Interpolation m_Interpolate = kNoInterpolation;
    InterpolationRecord m_InterpolationRecord;
    ListNode<Rigidbody> m_DepthNode{this};
    ListNode<Rigidbody> m_InterpolationNode{this};
};

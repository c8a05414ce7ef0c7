#pragma once

#include "Runtime/Physics/Collider.h"

namespace physkit
{
class Controller;
}
struct AnimatorMoveData;

// A collider that moves its game object as an upright capsule: Move sweeps the kit's controller through
// the scene (sliding, stepping up to the step offset, stopped by slopes above the slope limit), then moves
// the transform, keeps the collision flags and velocity and sends "OnControllerColliderHit" for each
// collider it ran into. Its kinematic actor is not a rigid body. Main thread only.
class CharacterController final : public Collider
{
public:
    explicit CharacterController(MemLabelIdentifier label);
    ~CharacterController() override;

    static const char* GetClassStringStatic() { return "CharacterController"; }
    const TypeRecord* GetType() const override;
    void Reset() override;
    // Fits radius and height to the renderer's local bounds.
    void ResetFromContext() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    VANTO_DECLARE_TRANSFERS;

    static void InitializeClass();

    bool SupportsTrigger() const override { return false; }
    // A controller is never a trigger (reported when asked).
    void SetIsTrigger(bool trigger) override;
    AABB GetBounds() const override;
    void Create(const Rigidbody* ignoredBody) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void TransformChanged(uint32_t changeFlags) override;

    // The collision flags of the move (0 without a controller).
    uint32_t Move(const Vector3f& displacement);
    bool IsGrounded() const { return (m_CollisionFlags & 0x4) != 0; }
    const Vector3f& GetVelocity() const { return m_Velocity; }
    void ApplyAnimatorMove(AnimatorMoveData& data);
    // Reports each setting out of range; false when one makes the capsule impossible.
    bool ValidateSettings() const;
    // Radius and cylinder height under the transform's scale, as the kit takes them.
    void GetScaledRadiusAndHeight(float& radius, float& height) const;

    physkit::Controller* GetController() const { return m_Controller; }
    float GetFallSpeed() const { return m_FallSpeed; }
    double GetLastMoveTime() const { return m_LastMoveTime; }
    float GetSlopeLimit() const { return m_SlopeLimit; }
    void SetSlopeLimit(float degrees) { m_SlopeLimit = degrees; }
    void SetStepOffset(float offset) { m_StepOffset = offset; }
    void SetHeight(float height) { m_Height = height; }
    void SetRadius(float radius) { m_Radius = radius; }
    void SetSkinWidth(float width) { m_SkinWidth = width; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    float GetStepOffset() const { return m_StepOffset; }

private:
    physkit::GeometryHolder MakeShapeGeometry() override;
    void ApplyScaledSize();

    float m_MinMoveDistance = 0.001f;
    float m_SkinWidth = 0.08f;
    float m_SlopeLimit = 45.0f;
    float m_StepOffset = 0.3f;
    float m_Height = 2.0f;
    float m_Radius = 0.3f;
    Vector3f m_Center{0.0f, 0.0f, 0.0f};
    physkit::Controller* m_Controller = nullptr;
    bool m_DetectCollisions = true;
    float m_FallSpeed = 0.0f;
    Vector3f m_Velocity{0.0f, 0.0f, 0.0f};
    uint32_t m_CollisionFlags = 0;
    double m_LastMoveTime = 0.0;
};

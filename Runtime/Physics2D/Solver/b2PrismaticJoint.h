/*
 * Declares the joint's definition and the joint itself. The joint holds three kinds of state:
 * settings copied from the definition, impulses that carry over from step to step for warm
 * starting, and values that PrepareVelocityConstraints refreshes for the solver passes.
 */
#pragma once

#include "Runtime/Physics2D/Solver/b2Joint.h"
#include "Runtime/Physics2D/Solver/b2RevoluteJoint.h"

struct b2PrismaticJointDef : b2JointDef
{
    b2PrismaticJointDef() { type = b2_prismaticJoint; }

    b2Vector2 localAnchorA;
    b2Vector2 localAnchorB;
    // In A's frame; the joint normalizes it, so its length does not scale the translations.
    b2Vector2 localAxisA = b2Vector2(1.0f, 0.0f);
    // The angle of B minus the angle of A that the joint holds.
    float referenceAngle = 0.0f;
    bool enableLimit = false;
    float lowerTranslation = 0.0f;
    float upperTranslation = 0.0f;
    bool enableMotor = false;
    float maxMotorForce = 0.0f;
    float motorSpeed = 0.0f;
};

// Lets B slide only along an axis fixed in A, at a fixed relative angle; the slide may be limited and
// driven by a motor.
class b2PrismaticJoint final : public b2Joint
{
public:
    explicit b2PrismaticJoint(const b2PrismaticJointDef& def);

    int32_t GetAllocationSize() const override { return int32_t(sizeof(b2PrismaticJoint)); }
    b2Vector2 GetAnchorA() const override;
    b2Vector2 GetAnchorB() const override;
    b2Vector2 GetReactionForce(float inverseDt) const override;
    float GetReactionTorque(float inverseDt) const override { return inverseDt * m_Impulse.y; }
    void Dump() override;
    void PrepareVelocityConstraints(const b2SolverState& state) override;
    void SolveVelocityConstraints(const b2SolverState& state) override;
    bool SolvePositionConstraints(const b2SolverState& state) override;

    b2LimitState GetLimitState() const { return m_LimitState; }

private:
    friend class b2GearJoint; // reads the coordinate it drives
    b2Vector2 m_LocalAnchorA;
    b2Vector2 m_LocalAnchorB;
    b2Vector2 m_LocalXAxisA;
    b2Vector2 m_LocalYAxisA;
    float m_ReferenceAngle;
    bool m_EnableLimit;
    float m_LowerTranslation;
    float m_UpperTranslation;
    bool m_EnableMotor;
    float m_MaxMotorForce;
    float m_MotorSpeed;

    // x acts across the axis, y on the relative angle, z along the axis for the limit.
    b2Vector3 m_Impulse;
    // Kept apart from the limit's impulse because it is clamped to a different range.
    float m_MotorImpulse = 0.0f;
    b2LimitState m_LimitState = b2_inactiveLimit;
    int32_t m_IndexA = 0;
    int32_t m_IndexB = 0;
    b2Vector2 m_LocalCenterA;
    b2Vector2 m_LocalCenterB;
    float m_InvMassA = 0.0f;
    float m_InvMassB = 0.0f;
    float m_InvIA = 0.0f;
    float m_InvIB = 0.0f;
    // World directions of A's local axes.
    b2Vector2 m_Axis;
    b2Vector2 m_Perp;
    // Lever arms of A and B about the perpendicular, then about the axis.
    float m_S1 = 0.0f, m_S2 = 0.0f;
    float m_A1 = 0.0f, m_A2 = 0.0f;
    b2Matrix33 m_K;
    float m_MotorMass = 0.0f;
};

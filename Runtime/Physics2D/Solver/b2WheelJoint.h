#pragma once

#include "Runtime/Physics2D/Solver/b2Joint.h"

struct b2WheelJointDef : b2JointDef
{
    b2WheelJointDef() { type = b2_wheelJoint; }
    // Bodies, the anchor in each body's frame and the axis in A's frame; the axis keeps its length.
    void Initialize(b2PhysicsBody* a, b2PhysicsBody* b, const b2Vector2& anchor, const b2Vector2& axis);

    b2Vector2 localAnchorA;
    b2Vector2 localAnchorB;
    b2Vector2 localAxisA = b2Vector2(1.0f, 0.0f);
    bool enableMotor = false;
    float maxMotorTorque = 0.0f;
    float motorSpeed = 0.0f;
    float frequencyHz = 0.0f;
    float dampingRatio = 0.7f;
};

// Keeps B's anchor on the line through A's anchor along an axis fixed in A, with an optional spring along
// the axis and a rotational motor; rotation is otherwise free.
class b2WheelJoint final : public b2Joint
{
public:
    explicit b2WheelJoint(const b2WheelJointDef& def);

    int32_t GetAllocationSize() const override { return int32_t(sizeof(b2WheelJoint)); }
    b2Vector2 GetAnchorA() const override;
    b2Vector2 GetAnchorB() const override;
    b2Vector2 GetReactionForce(float inverseDt) const override;
    float GetReactionTorque(float inverseDt) const override;
    void Dump() override;
    void PrepareVelocityConstraints(const b2SolverState& state) override;
    void SolveVelocityConstraints(const b2SolverState& state) override;
    bool SolvePositionConstraints(const b2SolverState& state) override;

    float GetImpulse() const { return m_Impulse; }

private:
    b2Vector2 m_LocalAnchorA;
    b2Vector2 m_LocalAnchorB;
    b2Vector2 m_LocalXAxisA;
    b2Vector2 m_LocalYAxisA;
    bool m_EnableMotor;
    float m_MaxMotorTorque;
    float m_MotorSpeed;
    float m_FrequencyHz;
    float m_DampingRatio;

    float m_Impulse = 0.0f;
    float m_MotorImpulse = 0.0f;
    float m_SpringImpulse = 0.0f;
    float m_Mass = 0.0f;
    float m_MotorMass = 0.0f;
    float m_SpringMass = 0.0f;
    float m_Bias = 0.0f;
    float m_Gamma = 0.0f;

    int32_t m_IndexA = 0;
    int32_t m_IndexB = 0;
    b2Vector2 m_LocalCenterA;
    b2Vector2 m_LocalCenterB;
    float m_InvMassA = 0.0f;
    float m_InvMassB = 0.0f;
    float m_InvIA = 0.0f;
    float m_InvIB = 0.0f;
    b2Vector2 m_Ax;
    b2Vector2 m_Ay;
    float m_SAx = 0.0f;
    float m_SBx = 0.0f;
    float m_SAy = 0.0f;
    float m_SBy = 0.0f;
};

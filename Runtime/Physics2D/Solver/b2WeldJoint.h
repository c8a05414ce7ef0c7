#pragma once

#include "Runtime/Physics2D/Solver/b2Joint.h"

struct b2WeldJointDef : b2JointDef
{
    b2WeldJointDef() { type = b2_weldJoint; }
    // Both anchors at one world point; the reference angle is the bodies' present relative angle.
    void Initialize(b2PhysicsBody* a, b2PhysicsBody* b, const b2Vector2& anchor);

    b2Vector2 localAnchorA;
    b2Vector2 localAnchorB;
    float referenceAngle = 0.0f;
    float frequencyHz = 0.0f;
    float dampingRatio = 0.0f;
};

// Holds the anchors together and the relative angle at its reference; the angle may be a spring.
class b2WeldJoint final : public b2Joint
{
public:
    explicit b2WeldJoint(const b2WeldJointDef& def);

    int32_t GetAllocationSize() const override { return int32_t(sizeof(b2WeldJoint)); }
    b2Vector2 GetAnchorA() const override;
    b2Vector2 GetAnchorB() const override;
    b2Vector2 GetReactionForce(float inverseDt) const override;
    float GetReactionTorque(float inverseDt) const override { return inverseDt * m_Impulse.z; }
    void Dump() override;
    void PrepareVelocityConstraints(const b2SolverState& state) override;
    void SolveVelocityConstraints(const b2SolverState& state) override;
    bool SolvePositionConstraints(const b2SolverState& state) override;

private:
    b2Vector2 m_LocalAnchorA;
    b2Vector2 m_LocalAnchorB;
    float m_ReferenceAngle;
    float m_FrequencyHz;
    float m_DampingRatio;

    b2Vector3 m_Impulse;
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
    b2Vector2 m_RA;
    b2Vector2 m_RB;
    b2Matrix33 m_Mass;
};

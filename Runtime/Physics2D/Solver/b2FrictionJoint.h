/*
 * Declares a joint that carries two local anchors and the limits of a force and a torque. The
 * accumulated impulses stay in members after a step, which is what lets the reaction getters
 * answer later. Those getters hold no step length, so the caller passes the inverse dt.
 */
#pragma once

#include "Runtime/Physics2D/Solver/b2Joint.h"

struct b2FrictionJointDef : b2JointDef
{
    b2FrictionJointDef() { type = b2_frictionJoint; }

    b2Vector2 localAnchorA;
    b2Vector2 localAnchorB;
    float maxForce = 0.0f;
    float maxTorque = 0.0f;
};

// Resists the relative motion of the bodies at the anchors, up to a force and a torque.
class b2FrictionJoint final : public b2Joint
{
public:
    explicit b2FrictionJoint(const b2FrictionJointDef& def);

    int32_t GetAllocationSize() const override { return int32_t(sizeof(b2FrictionJoint)); }
    b2Vector2 GetAnchorA() const override;
    b2Vector2 GetAnchorB() const override;
    // Impulse over time is force: an accumulated 0.5 at an inverse dt of 60 reads as 30.
    b2Vector2 GetReactionForce(float inverseDt) const override { return inverseDt * m_LinearImpulse; }
    float GetReactionTorque(float inverseDt) const override { return inverseDt * m_AngularImpulse; }
    void Dump() override;
    void PrepareVelocityConstraints(const b2SolverState& state) override;
    void SolveVelocityConstraints(const b2SolverState& state) override;
    // There is no target pose, so no position error to correct.
    bool SolvePositionConstraints(const b2SolverState&) override { return true; }

private:
    b2Vector2 m_LocalAnchorA;
    b2Vector2 m_LocalAnchorB;
    float m_MaxForce;
    float m_MaxTorque;

    b2Vector2 m_LinearImpulse;
    float m_AngularImpulse = 0.0f;
    int32_t m_IndexA = 0;
    int32_t m_IndexB = 0;
    float m_InvMassA = 0.0f;
    float m_InvMassB = 0.0f;
    float m_InvIA = 0.0f;
    float m_InvIB = 0.0f;
    b2Vector2 m_RA;
    b2Vector2 m_RB;
    b2Matrix22 m_LinearMass;
    float m_AngularMass = 0.0f;
};

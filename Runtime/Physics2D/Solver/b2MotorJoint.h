/*
 * Declares a joint that drives two bodies through impulses it accumulates while solving. Reaction
 * force and torque are derived from those accumulated impulses. The position pass has nothing to
 * do here, so every correction has to come from the velocity pass, working on the values cached
 * per step.
 */
#pragma once

#include "Runtime/Physics2D/Solver/b2Joint.h"

struct b2MotorJointDef : b2JointDef
{
    b2MotorJointDef() { type = b2_motorJoint; }

    b2Vector2 linearOffset; // B's position in A's frame
    float angularOffset = 0.0f;
    float maxForce = 1.0f;
    float maxTorque = 1.0f;
    float correctionFactor = 0.3f;
};

// Drives B towards a position and angle relative to A, within a force and a torque.
class b2MotorJoint final : public b2Joint
{
public:
    explicit b2MotorJoint(const b2MotorJointDef& def);

    int32_t GetAllocationSize() const override { return int32_t(sizeof(b2MotorJoint)); }
    // Both anchors are the bodies' origins, not their centres of mass.
    b2Vector2 GetAnchorA() const override { return m_BodyA->GetPosition(); }
    b2Vector2 GetAnchorB() const override { return m_BodyB->GetPosition(); }
    // Impulse is force times time: an impulse of 0.5 at inverseDt 50 reads as a force of 25.
    b2Vector2 GetReactionForce(float inverseDt) const override { return inverseDt * m_LinearImpulse; }
    float GetReactionTorque(float inverseDt) const override { return inverseDt * m_AngularImpulse; }
    void Dump() override;
    void PrepareVelocityConstraints(const b2SolverState& state) override;
    void SolveVelocityConstraints(const b2SolverState& state) override;
    // True reports that no position error is left, so this joint never asks for more position
    // iterations.
    bool SolvePositionConstraints(const b2SolverState&) override { return true; }

private:
    b2Vector2 m_LinearOffset;
    float m_AngularOffset;
    float m_MaxForce;
    float m_MaxTorque;
    float m_CorrectionFactor;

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
    b2Vector2 m_LinearError;
    float m_AngularError = 0.0f;
    b2Matrix22 m_LinearMass;
    float m_AngularMass = 0.0f;
};

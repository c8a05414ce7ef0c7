/*
 * Declares the joint and its definition. The settings stay fixed apart from the target, which may
 * move between steps; the remaining fields are solver state that the prepare call refills and the
 * solve call reads.
 */
#pragma once

#include "Runtime/Physics2D/Solver/b2Joint.h"

struct b2MouseJointDef : b2JointDef
{
    b2MouseJointDef() { type = b2_mouseJoint; }

    b2Vector2 target;       // in world space
    b2Vector2 localAnchorB; // on body B
    // At the default of 0 the clamp removes every impulse, so the joint pulls only once a force is
    // set.
    float maxForce = 0.0f;
    float frequencyHz = 5.0f;
    float dampingRatio = 0.7f;
};

// Pulls body B's anchor softly towards a world target, within a force.
class b2MouseJoint final : public b2Joint
{
public:
    explicit b2MouseJoint(const b2MouseJointDef& def);

    int32_t GetAllocationSize() const override { return int32_t(sizeof(b2MouseJoint)); }
    b2Vector2 GetAnchorA() const override { return m_Target; }
    b2Vector2 GetAnchorB() const override;
    b2Vector2 GetReactionForce(float inverseDt) const override { return inverseDt * m_Impulse; }
    void Dump() override;
    void PrepareVelocityConstraints(const b2SolverState& state) override;
    void SolveVelocityConstraints(const b2SolverState& state) override;
    bool SolvePositionConstraints(const b2SolverState&) override { return true; }

    // Takes effect at the next prepare call, where the error is measured.
    void SetTarget(const b2Vector2& target) { m_Target = target; }

private:
    b2Vector2 m_Target;
    b2Vector2 m_LocalAnchorB;
    float m_MaxForce;
    float m_FrequencyHz;
    float m_DampingRatio;

    // Accumulated over the iterations and kept for warm starting the next step.
    b2Vector2 m_Impulse;
    float m_Beta = 0.0f;
    float m_Gamma = 0.0f;
    int32_t m_IndexB = 0;
    float m_InvMassB = 0.0f;
    float m_InvIB = 0.0f;
    b2Vector2 m_RB;
    // Position error already multiplied by m_Beta.
    b2Vector2 m_C;
    b2Matrix22 m_Mass;
};

/*
 * Declares the rope's settings and its joint. Settings are copied at construction, the impulse
 * carries over between steps, and the remaining members are filled by PrepareVelocityConstraints
 * for the solver steps after it.
 */
#pragma once

#include "Runtime/Physics2D/Solver/b2Joint.h"

struct b2RopeJointDef : b2JointDef
{
    b2RopeJointDef() { type = b2_ropeJoint; }

    b2Vector2 localAnchorA = b2Vector2(-1.0f, 0.0f);
    b2Vector2 localAnchorB = b2Vector2(1.0f, 0.0f);
    // The default of 0 leaves no slack, so a real rope needs its length set.
    float maxLength = 0.0f;
};

// Keeps the anchors at most a length apart: it only pulls, and only when the rope would pass its length.
class b2RopeJoint final : public b2Joint
{
public:
    explicit b2RopeJoint(const b2RopeJointDef& def);

    int32_t GetAllocationSize() const override { return int32_t(sizeof(b2RopeJoint)); }
    b2Vector2 GetAnchorA() const override;
    b2Vector2 GetAnchorB() const override;
    b2Vector2 GetReactionForce(float inverseDt) const override;
    void Dump() override;
    void PrepareVelocityConstraints(const b2SolverState& state) override;
    void SolveVelocityConstraints(const b2SolverState& state) override;
    bool SolvePositionConstraints(const b2SolverState& state) override;

    // Zero or negative after a velocity solve, as pulling counts as negative; zero means the rope
    // did not pull.
    float GetImpulse() const { return m_Impulse; }

private:
    b2Vector2 m_LocalAnchorA;
    b2Vector2 m_LocalAnchorB;
    float m_MaxLength;

    float m_Impulse = 0.0f;
    // Measured once per step and not updated between velocity iterations.
    float m_Length = 0.0f;
    int32_t m_IndexA = 0;
    int32_t m_IndexB = 0;
    b2Vector2 m_LocalCenterA;
    b2Vector2 m_LocalCenterB;
    float m_InvMassA = 0.0f;
    float m_InvMassB = 0.0f;
    float m_InvIA = 0.0f;
    float m_InvIB = 0.0f;
    b2Vector2 m_U;
    b2Vector2 m_RA;
    b2Vector2 m_RB;
    float m_Mass = 0.0f;
};

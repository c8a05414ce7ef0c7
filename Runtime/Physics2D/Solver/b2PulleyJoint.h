/*
 * Defines a pulley's settings and the joint class that keeps anchors, lengths and ratio beside the
 * solver's working values. The members from m_GroundAnchorA to m_Constant have no initialiser
 * here, so setting them falls to the constructor; the accumulated impulse starts at zero.
 */
#pragma once

#include "Runtime/Physics2D/Solver/b2Joint.h"

struct b2PulleyJointDef : b2JointDef
{
    b2PulleyJointDef()
    {
        type = b2_pulleyJoint;
        // Set here in the constructor, so a caller who wants the joined bodies to pass through
        // each other must clear it after construction.
        collideConnected = true;
    }

    b2Vector2 groundAnchorA = b2Vector2(-1.0f, 1.0f);
    b2Vector2 groundAnchorB = b2Vector2(1.0f, 1.0f);
    b2Vector2 localAnchorA = b2Vector2(-1.0f, 0.0f);
    b2Vector2 localAnchorB = b2Vector2(1.0f, 0.0f);
    float lengthA = 0.0f;
    float lengthB = 0.0f;
    float ratio = 1.0f;
};

// Two ropes over fixed ground anchors: length A + ratio × length B stays what it was made with.
class b2PulleyJoint final : public b2Joint
{
public:
    explicit b2PulleyJoint(const b2PulleyJointDef& def);

    int32_t GetAllocationSize() const override { return int32_t(sizeof(b2PulleyJoint)); }
    b2Vector2 GetAnchorA() const override;
    b2Vector2 GetAnchorB() const override;
    // Turns the impulse into a force along m_UB alone, with nothing from m_UA: an impulse of 0.5
    // at an inverseDt of 60 gives a force of 30.
    b2Vector2 GetReactionForce(float inverseDt) const override { return (inverseDt * m_Impulse) * m_UB; }
    void Dump() override;
    void PrepareVelocityConstraints(const b2SolverState& state) override;
    void SolveVelocityConstraints(const b2SolverState& state) override;
    bool SolvePositionConstraints(const b2SolverState& state) override;

private:
    b2Vector2 m_GroundAnchorA;
    b2Vector2 m_GroundAnchorB;
    b2Vector2 m_LocalAnchorA;
    b2Vector2 m_LocalAnchorB;
    float m_LengthA;
    float m_LengthB;
    float m_Ratio;
    float m_Constant;

    float m_Impulse = 0.0f;
    int32_t m_IndexA = 0;
    int32_t m_IndexB = 0;
    b2Vector2 m_LocalCenterA;
    b2Vector2 m_LocalCenterB;
    float m_InvMassA = 0.0f;
    float m_InvMassB = 0.0f;
    float m_InvIA = 0.0f;
    float m_InvIB = 0.0f;
    b2Vector2 m_UA;
    b2Vector2 m_UB;
    b2Vector2 m_RA;
    b2Vector2 m_RB;
    float m_Mass = 0.0f;
};

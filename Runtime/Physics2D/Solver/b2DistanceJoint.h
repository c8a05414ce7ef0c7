/*
 * Declares the settings of a distance joint and the joint itself, which copies them at
 * construction, so later edits to the definition don't reach it. The joint also holds the per-step
 * values its prepare pass hands to the solve passes.
 */
#pragma once

#include "Runtime/Physics2D/Solver/b2Joint.h"

struct b2DistanceJointDef : b2JointDef
{
    b2DistanceJointDef() { type = b2_distanceJoint; }
    // Anchors at two world points, the length their present distance.
    void Initialize(b2PhysicsBody* a, b2PhysicsBody* b, const b2Vector2& anchorA, const b2Vector2& anchorB);

    b2Vector2 localAnchorA;
    b2Vector2 localAnchorB;
    float length = 1.0f;
    // Zero keeps the joint rigid; anything above selects the spring.
    float frequencyHz = 0.0f;
    // Read only when there is a frequency; 1 is critical damping.
    float dampingRatio = 0.0f;
};

// Keeps the anchors at a distance, rigidly or (with a frequency) as a spring.
class b2DistanceJoint final : public b2Joint
{
public:
    explicit b2DistanceJoint(const b2DistanceJointDef& def);

    int32_t GetAllocationSize() const override { return int32_t(sizeof(b2DistanceJoint)); }
    b2Vector2 GetAnchorA() const override;
    b2Vector2 GetAnchorB() const override;
    b2Vector2 GetReactionForce(float inverseDt) const override;
    void Dump() override;
    void PrepareVelocityConstraints(const b2SolverState& state) override;
    void SolveVelocityConstraints(const b2SolverState& state) override;
    bool SolvePositionConstraints(const b2SolverState& state) override;

private:
    b2Vector2 m_LocalAnchorA;
    b2Vector2 m_LocalAnchorB;
    float m_Length;
    float m_FrequencyHz;
    float m_DampingRatio;

    // Accumulated along m_U and kept between steps; positive pushes the anchors apart.
    float m_Impulse = 0.0f;
    float m_Gamma = 0.0f;
    float m_Bias = 0.0f;

    // Places in the solver state's arrays, refreshed by each prepare pass.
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
    // Effective mass along m_U, softened for a spring.
    float m_Mass = 0.0f;
};

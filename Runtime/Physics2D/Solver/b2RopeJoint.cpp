/*
 * Pulls two anchors back when their distance would exceed a maximum, along the line between them.
 * PrepareVelocityConstraints measures length and direction and caches the effective mass, so it
 * has to come first. SolveVelocityConstraints then works with that fixed geometry, while
 * SolvePositionConstraints measures afresh but reuses the cached mass.
 */
#include "Runtime/Physics2D/Solver/b2RopeJoint.h"

#include <algorithm>

#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"
#include "Runtime/Physics2D/Solver/b2Tuning.h"

b2RopeJoint::b2RopeJoint(const b2RopeJointDef& def)
    : b2Joint(def), m_LocalAnchorA(def.localAnchorA), m_LocalAnchorB(def.localAnchorB), m_MaxLength(def.maxLength)
{
}

b2Vector2 b2RopeJoint::GetAnchorA() const
{
    return b2Transform(m_BodyA->GetPose(), m_LocalAnchorA);
}

b2Vector2 b2RopeJoint::GetAnchorB() const
{
    return b2Transform(m_BodyB->GetPose(), m_LocalAnchorB);
}

b2Vector2 b2RopeJoint::GetReactionForce(float inverseDt) const
{
    return (inverseDt * m_Impulse) * m_U;
}

void b2RopeJoint::PrepareVelocityConstraints(const b2SolverState& state)
{
    m_IndexA = m_BodyA->m_IslandIndex;
    m_IndexB = m_BodyB->m_IslandIndex;
    m_LocalCenterA = m_BodyA->GetLocalCenter();
    m_LocalCenterB = m_BodyB->GetLocalCenter();
    m_InvMassA = m_BodyA->m_InvMass;
    m_InvMassB = m_BodyB->m_InvMass;
    m_InvIA = m_BodyA->m_InvI;
    m_InvIB = m_BodyB->m_InvI;
    const float mA = m_InvMassA, mB = m_InvMassB, iA = m_InvIA, iB = m_InvIB;

    const b2Vector2 cA = state.positions[m_IndexA].c;
    const b2Vector2 cB = state.positions[m_IndexB].c;
    m_RA = b2Rotate(b2Rotation(state.positions[m_IndexA].a), m_LocalAnchorA - m_LocalCenterA);
    m_RB = b2Rotate(b2Rotation(state.positions[m_IndexB].a), m_LocalAnchorB - m_LocalCenterB);
    m_U = cB + m_RB - cA - m_RA;
    m_Length = m_U.Length();
    // Anchors on top of each other give no direction to pull along.
    if (m_Length <= b2_linearSlop)
    {
        // Zero mass makes both later solvers compute a zero impulse, so the early return leaves
        // the joint idle for this step.
        m_U = b2Vector2();
        m_Mass = 0.0f;
        m_Impulse = 0.0f;
        return;
    }
    m_U = (1.0f / m_Length) * m_U;
    const float crA = b2Cross(m_RA, m_U);
    const float crB = b2Cross(m_RB, m_U);
    // Inverse of the mass felt along the rope, turning included: inverse masses of 1 and 1 with no
    // lever arm give 2, so m_Mass is 0.5. Two immovable bodies give 0, kept as 0 to avoid
    // dividing.
    const float invMass = mA + iA * crA * crA + mB + iB * crB * crB;
    m_Mass = invMass != 0.0f ? 1.0f / invMass : 0.0f;

    if (state.step.warmStarting)
    {
        m_Impulse *= state.step.dtRatio;
        const b2Vector2 P = m_Impulse * m_U;
        state.velocities[m_IndexA].v -= mA * P;
        state.velocities[m_IndexA].w -= iA * b2Cross(m_RA, P);
        state.velocities[m_IndexB].v += mB * P;
        state.velocities[m_IndexB].w += iB * b2Cross(m_RB, P);
    }
    else
    {
        m_Impulse = 0.0f;
    }
}

void b2RopeJoint::SolveVelocityConstraints(const b2SolverState& state)
{
    const float mA = m_InvMassA, mB = m_InvMassB, iA = m_InvIA, iB = m_InvIB;
    b2Vector2 vA = state.velocities[m_IndexA].v;
    float wA = state.velocities[m_IndexA].w;
    b2Vector2 vB = state.velocities[m_IndexB].v;
    float wB = state.velocities[m_IndexB].w;

    const b2Vector2 vpA = vA + b2Cross(wA, m_RA);
    const b2Vector2 vpB = vB + b2Cross(wB, m_RB);
    const float C = m_Length - m_MaxLength;
    float Cdot = b2Dot(m_U, vpB - vpA);
    // While slack, only an approach fast enough to pass the length within the step is resisted.
    if (C < 0.0f)
        Cdot += state.step.inv_dt * C;
    // With 0.1 of slack at 60 steps a second, 6 is taken off Cdot: parting at 4 leaves -2 and,
    // with no impulse stored yet, no pull after the clamp, while parting at 9 leaves 3, which is
    // cancelled.
    float impulse = -m_Mass * Cdot;
    const float oldImpulse = m_Impulse;
    // Negative impulses draw the anchors together, so capping the total at zero lets the rope pull
    // but not push; an increment may still be positive to undo an earlier pull.
    m_Impulse = std::min(0.0f, m_Impulse + impulse);
    impulse = m_Impulse - oldImpulse;
    const b2Vector2 P = impulse * m_U;
    vA -= mA * P;
    wA -= iA * b2Cross(m_RA, P);
    vB += mB * P;
    wB += iB * b2Cross(m_RB, P);

    state.velocities[m_IndexA].v = vA;
    state.velocities[m_IndexA].w = wA;
    state.velocities[m_IndexB].v = vB;
    state.velocities[m_IndexB].w = wB;
}

bool b2RopeJoint::SolvePositionConstraints(const b2SolverState& state)
{
    const float mA = m_InvMassA, mB = m_InvMassB, iA = m_InvIA, iB = m_InvIB;
    b2Vector2 cA = state.positions[m_IndexA].c;
    float aA = state.positions[m_IndexA].a;
    b2Vector2 cB = state.positions[m_IndexB].c;
    float aB = state.positions[m_IndexB].a;

    const b2Vector2 rA = b2Rotate(b2Rotation(aA), m_LocalAnchorA - m_LocalCenterA);
    const b2Vector2 rB = b2Rotate(b2Rotation(aB), m_LocalAnchorB - m_LocalCenterB);
    b2Vector2 u = cB + rB - cA - rA;
    const float length = u.Normalize();
    // A slack rope gives 0 here, and a large overshoot is worked off in bounded portions over
    // several passes.
    const float C = std::clamp(length - m_MaxLength, 0.0f, b2GetTuning().maxLinearCorrection);
    const float impulse = -m_Mass * C;
    const b2Vector2 P = impulse * u;
    cA -= mA * P;
    aA -= iA * b2Cross(rA, P);
    cB += mB * P;
    aB += iB * b2Cross(rB, P);

    state.positions[m_IndexA].c = cA;
    state.positions[m_IndexA].a = aA;
    state.positions[m_IndexB].c = cB;
    state.positions[m_IndexB].a = aB;
    // Uses the length before this pass's correction, so a rope just pulled back is confirmed on
    // the following call.
    return length - m_MaxLength < b2_linearSlop;
}

void b2RopeJoint::Dump()
{
    DumpHead("b2RopeJointDef");
    DumpVector("localAnchorA", m_LocalAnchorA);
    DumpVector("localAnchorB", m_LocalAnchorB);
    DumpFloat("maxLength", m_MaxLength);
    DumpTail();
}

/*
 * Holds two anchor points at a set distance by applying one impulse along the line between them.
 * PrepareVelocityConstraints runs first in a step: it copies the bodies' mass data and derives the
 * axis, the arms, the effective mass and the spring terms. SolveVelocityConstraints works from
 * those members on the shared state arrays, and SolvePositionConstraints takes its arms afresh
 * from the current angles but still relies on the prepared masses. The impulse is accumulated over
 * the iterations and carried into the next step as its starting guess.
 */
#include "Runtime/Physics2D/Solver/b2DistanceJoint.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"
#include "Runtime/Physics2D/Solver/b2Tuning.h"

// The anchors are converted with the poses the bodies have at this call. Moving a body before the
// joint is created moves its world anchor, while the stored length stays as measured here.
void b2DistanceJointDef::Initialize(b2PhysicsBody* a, b2PhysicsBody* b, const b2Vector2& anchorA,
                                    const b2Vector2& anchorB)
{
    bodyA = a;
    bodyB = b;
    localAnchorA = b2InverseTransform(a->GetPose(), anchorA);
    localAnchorB = b2InverseTransform(b->GetPose(), anchorB);
    length = b2Distance(anchorA, anchorB);
}

b2DistanceJoint::b2DistanceJoint(const b2DistanceJointDef& def)
    : b2Joint(def), m_LocalAnchorA(def.localAnchorA), m_LocalAnchorB(def.localAnchorB), m_Length(def.length),
      m_FrequencyHz(def.frequencyHz), m_DampingRatio(def.dampingRatio)
{
}

b2Vector2 b2DistanceJoint::GetAnchorA() const
{
    return b2Transform(m_BodyA->GetPose(), m_LocalAnchorA);
}

b2Vector2 b2DistanceJoint::GetAnchorB() const
{
    return b2Transform(m_BodyB->GetPose(), m_LocalAnchorB);
}

// Impulse over time is force: an accumulated impulse of 0.5 with an inverseDt of 60 gives 30 along
// m_U, as felt by body B.
b2Vector2 b2DistanceJoint::GetReactionForce(float inverseDt) const
{
    return (inverseDt * m_Impulse) * m_U;
}

void b2DistanceJoint::PrepareVelocityConstraints(const b2SolverState& state)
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
    b2Vector2 vA = state.velocities[m_IndexA].v;
    float wA = state.velocities[m_IndexA].w;
    b2Vector2 vB = state.velocities[m_IndexB].v;
    float wB = state.velocities[m_IndexB].w;

    // The arms run from the centre of mass, not the body's origin, because the solver's positions
    // are centres.
    m_RA = b2Rotate(b2Rotation(state.positions[m_IndexA].a), m_LocalAnchorA - m_LocalCenterA);
    m_RB = b2Rotate(b2Rotation(state.positions[m_IndexB].a), m_LocalAnchorB - m_LocalCenterB);
    m_U = cB + m_RB - cA - m_RA;
    // The true length is kept before m_U is normalised, since the spring's error below needs it.
    const float length = m_U.Length();
    // Anchors on top of each other give no direction to push along.
    m_U = length > b2_linearSlop ? (1.0f / length) * m_U : b2Vector2();

    const float crAu = b2Cross(m_RA, m_U);
    const float crBu = b2Cross(m_RB, m_U);
    // How much the anchors' relative speed along the axis changes per unit of impulse. With
    // inverse masses of 0.5 each and both arms parallel to the axis, the sum is 1. If neither body
    // can respond it is 0, and the mass stays 0 so that no impulse arises.
    float invMass = mA + iA * crAu * crAu + mB + iB * crBu * crBu;
    m_Mass = invMass != 0.0f ? 1.0f / invMass : 0.0f;

    if (m_FrequencyHz > 0.0f)
    {
        const float C = length - m_Length;
        const float omega = 6.2831855f * m_FrequencyHz;
        // Damping and stiffness need the rigid mass computed above, so they must be read before
        // m_Mass is softened below.
        const float damping = 2.0f * m_Mass * m_DampingRatio * omega;
        const float stiffness = m_Mass * omega * omega;
        const float h = state.step.dt;
        // Turns the spring into a softened constraint. With mass 1, 1 Hz, a damping ratio of 0.5
        // and h = 0.1, damping is 6.28 and stiffness 39.5. Gamma is then 1 / (0.1 * (6.28 + 3.95))
        // = 0.98, and the softened mass 1 / 1.98 = 0.51.
        m_Gamma = h * (damping + h * stiffness);
        m_Gamma = m_Gamma != 0.0f ? 1.0f / m_Gamma : 0.0f;
        m_Bias = C * h * stiffness * m_Gamma;
        invMass += m_Gamma;
        m_Mass = invMass != 0.0f ? 1.0f / invMass : 0.0f;
    }
    else
    {
        // With both terms at zero the velocity solver's one formula acts as a rigid constraint.
        m_Gamma = 0.0f;
        m_Bias = 0.0f;
    }

    if (state.step.warmStarting)
    {
        // The last impulse is rescaled for a changed step length, then applied at once so the
        // iterations start near their answer.
        m_Impulse *= state.step.dtRatio;
        const b2Vector2 P = m_Impulse * m_U;
        vA -= mA * P;
        wA -= iA * b2Cross(m_RA, P);
        vB += mB * P;
        wB += iB * b2Cross(m_RB, P);
    }
    else
    {
        m_Impulse = 0.0f;
    }
    state.velocities[m_IndexA].v = vA;
    state.velocities[m_IndexA].w = wA;
    state.velocities[m_IndexB].v = vB;
    state.velocities[m_IndexB].w = wB;
}

void b2DistanceJoint::SolveVelocityConstraints(const b2SolverState& state)
{
    const float mA = m_InvMassA, mB = m_InvMassB, iA = m_InvIA, iB = m_InvIB;
    b2Vector2 vA = state.velocities[m_IndexA].v;
    float wA = state.velocities[m_IndexA].w;
    b2Vector2 vB = state.velocities[m_IndexB].v;
    float wB = state.velocities[m_IndexB].w;

    const b2Vector2 vpA = vA + b2Cross(wA, m_RA);
    const b2Vector2 vpB = vB + b2Cross(wB, m_RB);
    const float Cdot = b2Dot(m_U, vpB - vpA);
    // The gamma term uses the total impulse so far, so a spring yields more the harder it already
    // pushes. When rigid, a Cdot of 2 with mass 0.5 gives -1. There is no clamp on the sign: the
    // joint both pulls and pushes.
    const float impulse = -m_Mass * (Cdot + m_Bias + m_Gamma * m_Impulse);
    m_Impulse += impulse;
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

bool b2DistanceJoint::SolvePositionConstraints(const b2SolverState& state)
{
    // A spring gives way by design: there is no position error to remove.
    if (m_FrequencyHz > 0.0f)
        return true;
    const float mA = m_InvMassA, mB = m_InvMassB, iA = m_InvIA, iB = m_InvIB;
    b2Vector2 cA = state.positions[m_IndexA].c;
    float aA = state.positions[m_IndexA].a;
    b2Vector2 cB = state.positions[m_IndexB].c;
    float aB = state.positions[m_IndexB].a;

    const b2Vector2 rA = b2Rotate(b2Rotation(aA), m_LocalAnchorA - m_LocalCenterA);
    const b2Vector2 rB = b2Rotate(b2Rotation(aB), m_LocalAnchorB - m_LocalCenterB);
    b2Vector2 u = cB + rB - cA - rA;
    const float length = u.Normalize();
    const float maxCorrection = b2GetTuning().maxLinearCorrection;
    // Limits how far one call may move the bodies. If the anchors are 0.5 too far apart and the
    // limit is 0.2, this call corrects 0.2 and leaves the rest to later calls.
    const float C = std::clamp(length - m_Length, -maxCorrection, maxCorrection);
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
    // Tests the error found before this correction, so success is reported only by a call that
    // began within the slop.
    return std::abs(C) < b2_linearSlop;
}

void b2DistanceJoint::Dump()
{
    DumpHead("b2DistanceJointDef");
    DumpVector("localAnchorA", m_LocalAnchorA);
    DumpVector("localAnchorB", m_LocalAnchorB);
    DumpFloat("length", m_Length);
    DumpFloat("frequencyHz", m_FrequencyHz);
    DumpFloat("dampingRatio", m_DampingRatio);
    DumpTail();
}

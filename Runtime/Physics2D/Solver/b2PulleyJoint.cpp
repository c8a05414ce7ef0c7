/*
 * Keeps the length of rope A plus the ratio times the length of rope B constant, using a single
 * scalar impulse for both bodies. Preparation caches rope directions, lever arms and the effective
 * mass and applies the warm start; the velocity pass uses them and accumulates into m_Impulse. The
 * position pass measures the ropes afresh and moves the bodies directly.
 */
#include "Runtime/Physics2D/Solver/b2PulleyJoint.h"

#include <cmath>

#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"

namespace
{
// A rope shorter than this has no direction.
constexpr float kShortestRope = 10.0f * b2_linearSlop;

// The zero vector returned for a very short rope avoids dividing by almost nothing, and that side
// then receives no impulse.
b2Vector2 RopeDirection(const b2Vector2& rope)
{
    const float length = rope.Length();
    return length > kShortestRope ? (1.0f / length) * rope : b2Vector2();
}
} // namespace

// The constant is fixed here: lengths 4 and 3 with ratio 2 give 10, so rope A growing by 2 means
// rope B shrinking by 1.
b2PulleyJoint::b2PulleyJoint(const b2PulleyJointDef& def)
    : b2Joint(def), m_GroundAnchorA(def.groundAnchorA), m_GroundAnchorB(def.groundAnchorB),
      m_LocalAnchorA(def.localAnchorA), m_LocalAnchorB(def.localAnchorB), m_LengthA(def.lengthA),
      m_LengthB(def.lengthB), m_Ratio(def.ratio), m_Constant(def.lengthA + def.ratio * def.lengthB)
{
}

b2Vector2 b2PulleyJoint::GetAnchorA() const
{
    return b2Transform(m_BodyA->GetPose(), m_LocalAnchorA);
}

b2Vector2 b2PulleyJoint::GetAnchorB() const
{
    return b2Transform(m_BodyB->GetPose(), m_LocalAnchorB);
}

void b2PulleyJoint::PrepareVelocityConstraints(const b2SolverState& state)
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
    // Points from the ground anchor to the body's anchor, the direction in which the rope
    // lengthens.
    m_UA = RopeDirection(cA + m_RA - m_GroundAnchorA);
    m_UB = RopeDirection(cB + m_RB - m_GroundAnchorB);
    const float ruA = b2Cross(m_RA, m_UA);
    const float ruB = b2Cross(m_RB, m_UB);
    // The ratio scales both B's speed in the constraint and the impulse B receives, hence its
    // square. Two bodies of inverse mass 1 without rotation and a ratio of 2 give 1 + 4 = 5, so a
    // mass of 0.2.
    const float invMass = mA + iA * ruA * ruA + m_Ratio * m_Ratio * (mB + iB * ruB * ruB);
    m_Mass = invMass > 0.0f ? 1.0f / invMass : 0.0f;

    if (state.step.warmStarting)
    {
        m_Impulse *= state.step.dtRatio;
        // A positive impulse pulls each body toward its ground anchor.
        const b2Vector2 PA = -m_Impulse * m_UA;
        const b2Vector2 PB = (-m_Ratio * m_Impulse) * m_UB;
        state.velocities[m_IndexA].v += mA * PA;
        state.velocities[m_IndexA].w += iA * b2Cross(m_RA, PA);
        state.velocities[m_IndexB].v += mB * PB;
        state.velocities[m_IndexB].w += iB * b2Cross(m_RB, PB);
    }
    else
    {
        m_Impulse = 0.0f;
    }
}

void b2PulleyJoint::SolveVelocityConstraints(const b2SolverState& state)
{
    b2Vector2 vA = state.velocities[m_IndexA].v;
    float wA = state.velocities[m_IndexA].w;
    b2Vector2 vB = state.velocities[m_IndexB].v;
    float wB = state.velocities[m_IndexB].w;

    const b2Vector2 vpA = vA + b2Cross(wA, m_RA);
    const b2Vector2 vpB = vB + b2Cross(wB, m_RB);
    // The rate at which the constant exceeds the weighted lengths. If A moves outward at speed 1
    // while B rests, Cdot is -1, the impulse is positive and A is pulled back.
    const float Cdot = -b2Dot(m_UA, vpA) - m_Ratio * b2Dot(m_UB, vpB);
    const float impulse = -m_Mass * Cdot;
    // The total is not clamped, so the joint resists shortening as well as lengthening.
    m_Impulse += impulse;
    const b2Vector2 PA = -impulse * m_UA;
    const b2Vector2 PB = (-m_Ratio * impulse) * m_UB;
    vA += m_InvMassA * PA;
    wA += m_InvIA * b2Cross(m_RA, PA);
    vB += m_InvMassB * PB;
    wB += m_InvIB * b2Cross(m_RB, PB);

    state.velocities[m_IndexA].v = vA;
    state.velocities[m_IndexA].w = wA;
    state.velocities[m_IndexB].v = vB;
    state.velocities[m_IndexB].w = wB;
}

bool b2PulleyJoint::SolvePositionConstraints(const b2SolverState& state)
{
    const float mA = m_InvMassA, mB = m_InvMassB, iA = m_InvIA, iB = m_InvIB;
    b2Vector2 cA = state.positions[m_IndexA].c;
    float aA = state.positions[m_IndexA].a;
    b2Vector2 cB = state.positions[m_IndexB].c;
    float aB = state.positions[m_IndexB].a;

    const b2Vector2 rA = b2Rotate(b2Rotation(aA), m_LocalAnchorA - m_LocalCenterA);
    const b2Vector2 rB = b2Rotate(b2Rotation(aB), m_LocalAnchorB - m_LocalCenterB);
    const b2Vector2 ropeA = cA + rA - m_GroundAnchorA;
    const b2Vector2 ropeB = cB + rB - m_GroundAnchorB;
    const float lengthA = ropeA.Length();
    const float lengthB = ropeB.Length();
    const b2Vector2 uA = RopeDirection(ropeA);
    const b2Vector2 uB = RopeDirection(ropeB);
    const float ruA = b2Cross(rA, uA);
    const float ruB = b2Cross(rB, uB);
    const float invMass = mA + iA * ruA * ruA + m_Ratio * m_Ratio * (mB + iB * ruB * ruB);
    const float mass = invMass > 0.0f ? 1.0f / invMass : 0.0f;
    // Negative when the ropes are too long: a constant of 10 with lengths 5 and 3 and ratio 2
    // gives -1, and the positive impulse draws both bodies in.
    const float C = m_Constant - lengthA - m_Ratio * lengthB;
    const float impulse = -mass * C;
    const b2Vector2 PA = -impulse * uA;
    const b2Vector2 PB = (-m_Ratio * impulse) * uB;
    cA += mA * PA;
    aA += iA * b2Cross(rA, PA);
    cB += mB * PB;
    aB += iB * b2Cross(rB, PB);

    state.positions[m_IndexA].c = cA;
    state.positions[m_IndexA].a = aA;
    state.positions[m_IndexB].c = cB;
    state.positions[m_IndexB].a = aB;
    // C was measured before the correction above, so true means the lengths already matched on
    // entry.
    return std::abs(C) < b2_linearSlop;
}

void b2PulleyJoint::Dump()
{
    DumpHead("b2PulleyJointDef");
    DumpVector("groundAnchorA", m_GroundAnchorA);
    DumpVector("groundAnchorB", m_GroundAnchorB);
    DumpVector("localAnchorA", m_LocalAnchorA);
    DumpVector("localAnchorB", m_LocalAnchorB);
    // The constant is not written, since it follows from the two lengths and the ratio.
    DumpFloat("lengthA", m_LengthA);
    DumpFloat("lengthB", m_LengthB);
    DumpFloat("ratio", m_Ratio);
    DumpTail();
}

/*
 * Resists relative sliding and turning at a pair of anchors, up to a maximum force and torque. The
 * prepare pass must come first: it stores the arms and effective masses and applies the last
 * step's impulses. The solve pass then drives relative velocity towards zero on the shared state,
 * limiting the accumulated impulses.
 */
#include "Runtime/Physics2D/Solver/b2FrictionJoint.h"

#include <algorithm>

#include "Runtime/Physics2D/Solver/b2PhysicsBody.h"

b2FrictionJoint::b2FrictionJoint(const b2FrictionJointDef& def)
    : b2Joint(def), m_LocalAnchorA(def.localAnchorA), m_LocalAnchorB(def.localAnchorB), m_MaxForce(def.maxForce),
      m_MaxTorque(def.maxTorque)
{
}

b2Vector2 b2FrictionJoint::GetAnchorA() const
{
    return b2Transform(m_BodyA->GetPose(), m_LocalAnchorA);
}

b2Vector2 b2FrictionJoint::GetAnchorB() const
{
    return b2Transform(m_BodyB->GetPose(), m_LocalAnchorB);
}

void b2FrictionJoint::PrepareVelocityConstraints(const b2SolverState& state)
{
    m_IndexA = m_BodyA->m_IslandIndex;
    m_IndexB = m_BodyB->m_IslandIndex;
    m_InvMassA = m_BodyA->m_InvMass;
    m_InvMassB = m_BodyB->m_InvMass;
    m_InvIA = m_BodyA->m_InvI;
    m_InvIB = m_BodyB->m_InvI;
    const float mA = m_InvMassA, mB = m_InvMassB, iA = m_InvIA, iB = m_InvIB;

    m_RA = b2Rotate(b2Rotation(state.positions[m_IndexA].a), m_LocalAnchorA - m_BodyA->GetLocalCenter());
    m_RB = b2Rotate(b2Rotation(state.positions[m_IndexB].a), m_LocalAnchorB - m_BodyB->GetLocalCenter());
    const b2Vector2 rA = m_RA, rB = m_RB;
    b2Matrix22 K;
    // Maps an impulse at the anchors to the change in their relative velocity. The matrix is
    // symmetric, so one off-diagonal entry is copied. With zero arms and inverse masses of 1, the
    // diagonal is 2 and its inverse 0.5.
    K.ex.x = mA + mB + iA * rA.y * rA.y + iB * rB.y * rB.y;
    K.ex.y = -iA * rA.x * rA.y - iB * rB.x * rB.y;
    K.ey.x = K.ex.y;
    K.ey.y = mA + mB + iA * rA.x * rA.x + iB * rB.x * rB.x;
    m_LinearMass = K.GetInverse();
    // Holds the inverse first. If neither body can turn it stays 0, which also keeps the angular
    // impulse at 0.
    m_AngularMass = iA + iB;
    if (m_AngularMass > 0.0f)
        m_AngularMass = 1.0f / m_AngularMass;

    if (state.step.warmStarting)
    {
        m_LinearImpulse *= state.step.dtRatio;
        m_AngularImpulse *= state.step.dtRatio;
        const b2Vector2 P = m_LinearImpulse;
        state.velocities[m_IndexA].v -= mA * P;
        state.velocities[m_IndexA].w -= iA * (b2Cross(rA, P) + m_AngularImpulse);
        state.velocities[m_IndexB].v += mB * P;
        state.velocities[m_IndexB].w += iB * (b2Cross(rB, P) + m_AngularImpulse);
    }
    else
    {
        m_LinearImpulse = b2Vector2();
        m_AngularImpulse = 0.0f;
    }
}

void b2FrictionJoint::SolveVelocityConstraints(const b2SolverState& state)
{
    const float mA = m_InvMassA, mB = m_InvMassB, iA = m_InvIA, iB = m_InvIB;
    b2Vector2 vA = state.velocities[m_IndexA].v;
    float wA = state.velocities[m_IndexA].w;
    b2Vector2 vB = state.velocities[m_IndexB].v;
    float wB = state.velocities[m_IndexB].w;
    const float h = state.step.dt;

    {
        const float Cdot = wB - wA;
        float impulse = -m_AngularMass * Cdot;
        const float oldImpulse = m_AngularImpulse;
        const float maxImpulse = h * m_MaxTorque;
        // The limit applies to the total, and only the difference is applied. With a limit of 1
        // and 0.8 accumulated, a wanted 0.5 becomes 0.2. Later iterations can also take back what
        // earlier ones gave.
        m_AngularImpulse = std::clamp(m_AngularImpulse + impulse, -maxImpulse, maxImpulse);
        impulse = m_AngularImpulse - oldImpulse;
        wA -= iA * impulse;
        wB += iB * impulse;
    }
    {
        // Uses the angular velocities just changed above, so the linear part sees the result of
        // the angular part.
        const b2Vector2 Cdot = vB + b2Cross(wB, m_RB) - vA - b2Cross(wA, m_RA);
        const b2Vector2 solved(m_LinearMass.ex.x * Cdot.x + m_LinearMass.ey.x * Cdot.y,
                               m_LinearMass.ex.y * Cdot.x + m_LinearMass.ey.y * Cdot.y);
        const b2Vector2 oldImpulse = m_LinearImpulse;
        m_LinearImpulse -= solved;
        const float maxImpulse = h * m_MaxForce;
        // Limits the length, not each axis, so friction is equal in every direction: a total of
        // (3, 4) with a limit of 2.5 becomes (1.5, 2).
        if (m_LinearImpulse.LengthSquared() > maxImpulse * maxImpulse)
        {
            m_LinearImpulse.Normalize();
            m_LinearImpulse *= maxImpulse;
        }
        const b2Vector2 impulse = m_LinearImpulse - oldImpulse;
        vA -= mA * impulse;
        wA -= iA * b2Cross(m_RA, impulse);
        vB += mB * impulse;
        wB += iB * b2Cross(m_RB, impulse);
    }

    state.velocities[m_IndexA].v = vA;
    state.velocities[m_IndexA].w = wA;
    state.velocities[m_IndexB].v = vB;
    state.velocities[m_IndexB].w = wB;
}

// Writes the settings only; the accumulated impulses are left out.
void b2FrictionJoint::Dump()
{
    DumpHead("b2FrictionJointDef");
    DumpVector("localAnchorA", m_LocalAnchorA);
    DumpVector("localAnchorB", m_LocalAnchorB);
    DumpFloat("maxForce", m_MaxForce);
    DumpFloat("maxTorque", m_MaxTorque);
    DumpTail();
}
